#pragma once
// The factory of a class created by CLSID.

#include "platform/com/IUnknown.h"

namespace pf {

// {00000001-0000-0000-C000-000000000046}
inline constexpr Guid IID_IClassFactory { 0x00000001, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x46 };

class IClassFactory : public IUnknown
{
public:
    // A new object answering `iid`; *out is null on failure. A non-null
    // `outer` (aggregation) is refused with CLASS_E_NOAGGREGATION.
    virtual HResult CreateInstance(IUnknown *outer, const Guid &iid, void **out) = 0;
    virtual HResult LockServer(bool lock) = 0;

protected:
    ~IClassFactory() = default;
};

} // namespace pf
