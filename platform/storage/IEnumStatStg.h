#pragma once
// The list of a storage's elements (IEnumSTATSTG), taken when EnumElements
// was called: later changes to the storage do not show. Reference counted
// like IStream; errors as HResults.

#include "platform/core/HResult.h"
#include "platform/storage/StorageTypes.h"

namespace pf {

class IEnumStatStg
{
public:
    virtual HResult QueryInterface(const Guid &iid, void **object) = 0;
    virtual u32 AddRef() = 0;
    virtual u32 Release() = 0;

    // Fills up to count entries; S_OK when all count were given, else S_FALSE.
    virtual HResult Next(u32 count, StatStg *items, u32 *fetched) = 0;
    // S_FALSE when fewer than count entries were left.
    virtual HResult Skip(u32 count) = 0;
    virtual HResult Reset() = 0;
    virtual HResult Clone(IEnumStatStg **enumerator) = 0;

protected:
    virtual ~IEnumStatStg() = default;
};

} // namespace pf
