#pragma once
// Where an item's icon comes from (IExtractIconA). Extract answers S_FALSE
// when the caller extracts the icon from the location itself.

#include "platform/com/IUnknown.h"
#include "platform/shell/ShellIids.h"

#include <QString>

namespace pf::shell {

namespace gil {
constexpr u32 OPENICON = 0x1;
constexpr u32 FORSHELL = 0x2;
constexpr u32 DONTCACHE = 0x10;
constexpr u32 SIMULATEDOC = 0x1;
constexpr u32 PERINSTANCE = 0x2;
constexpr u32 PERCLASS = 0x4;
constexpr u32 NOTFILENAME = 0x8;
} // namespace gil

class IExtractIconA : public IUnknown
{
public:
    virtual HResult GetIconLocation(u32 flags, QString *location, int *index, u32 *outFlags) = 0;
    // Icons are handed out as opaque handles of the icon kit (QIcon *).
    virtual HResult Extract(const QString &location, u32 index, void **large, void **small, u32 sizes) = 0;

protected:
    ~IExtractIconA() = default;
};

} // namespace pf::shell
