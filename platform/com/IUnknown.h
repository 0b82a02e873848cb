#pragma once
// The root of the COM-style interfaces that cross library boundaries
// (desktop objects handed to the links library and the previewer, class
// factories, shell folders).
//
// Rules every implementation keeps (queryInterfaceTable() applies them):
// - QueryInterface with a null out pointer answers E_INVALIDARG;
// - an IID the object does not answer gives E_NOINTERFACE and sets *out to
//   null, always;
// - a successful QueryInterface adds one reference for the caller.
// Objects are used on the thread that made them unless their header says more.

#include "platform/core/Guid.h"
#include "platform/core/HResult.h"
#include "platform/core/Types.h"

#include <initializer_list>

namespace pf {

// {00000000-0000-0000-C000-000000000046}
inline constexpr Guid IID_IUnknown { 0x00000000, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x46 };

class IUnknown
{
public:
    virtual HResult QueryInterface(const Guid &iid, void **out) = 0;
    // Both answer the new count.
    virtual u32 AddRef() = 0;
    virtual u32 Release() = 0;

protected:
    // Objects end through Release or through their owner, never through an
    // interface pointer.
    ~IUnknown() = default;
};

// One row of an object's interface table: the IID and the interface pointer
// as the caller will cast it back (static_cast<Interface *>(this)).
struct InterfaceEntry
{
    Guid iid;
    void *pointer;
};

template <class Interface> InterfaceEntry interfaceEntry(const Guid &iid, Interface *self)
{
    return { iid, static_cast<void *>(self) };
}

// QueryInterface by table: IID_IUnknown answers `self` (the object's one
// identity), each row answers its pointer; a hit adds a reference through
// `self`. Several tables of one object share its single count.
HResult queryInterfaceTable(
    IUnknown *self, const Guid &iid, void **out, std::initializer_list<InterfaceEntry> table);

} // namespace pf
