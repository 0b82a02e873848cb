#pragma once
// Enumeration of a folder's items (IEnumIDList). Next hands out one
// relative list per call: S_OK with an item, S_FALSE at the end.

#include "platform/com/IUnknown.h"
#include "platform/shell/IdList.h"
#include "platform/shell/ShellIids.h"

namespace pf::shell {

class IEnumIDList : public IUnknown
{
public:
    virtual HResult Next(IdList *item) = 0;
    virtual HResult Skip(u32 count) = 0;
    virtual HResult Reset() = 0;
    // E_NOTIMPL for ours.
    virtual HResult Clone(IEnumIDList **out) = 0;

protected:
    ~IEnumIDList() = default;
};

} // namespace pf::shell
