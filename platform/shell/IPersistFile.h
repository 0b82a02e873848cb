#pragma once
// An object bound to one file (IPersistFile): a drop handler learns its
// target file through Load.

#include "platform/com/IUnknown.h"

#include <QString>

namespace pf::shell {

// {0000010B-0000-0000-C000-000000000046}
inline constexpr Guid IID_IPersistFile { 0x0000010B, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x46 };

class IPersistFile : public IUnknown
{
public:
    virtual HResult GetClassID(Guid *clsid) = 0;
    virtual HResult IsDirty() = 0;
    virtual HResult Load(const QString &fileName, u32 mode) = 0;
    virtual HResult Save(const QString &fileName, bool remember) = 0;
    virtual HResult SaveCompleted(const QString &fileName) = 0;
    virtual HResult GetCurFile(QString *fileName) = 0;

protected:
    ~IPersistFile() = default;
};

} // namespace pf::shell
