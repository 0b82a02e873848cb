#pragma once
// A folder set up with its absolute list (IPersistFolder). A second
// Initialize on a root means the folder was renamed.

#include "platform/com/IUnknown.h"
#include "platform/shell/ShellIids.h"

namespace pf::shell {

class IPersistFolder : public IUnknown
{
public:
    virtual HResult GetClassID(Guid *clsid) = 0;
    virtual HResult Initialize(const u8 *absoluteList) = 0;

protected:
    ~IPersistFolder() = default;
};

} // namespace pf::shell
