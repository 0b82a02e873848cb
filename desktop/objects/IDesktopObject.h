#pragma once
// The COM-style face of a desktop object for the companion libraries (the
// links library, the previewer): name, identity, icon, children, parent and
// a kind test over a subtree.
//
// Reference rules: the object starts with one reference, its owner's in the
// tree. A client that got the interface from QueryInterface, or kept it with
// AddRef, gives that reference back with Release. Pointers handed out by
// GetChild and GetParent are borrowed (no reference added): they stay valid
// while the objects stay in the tree, and a client that keeps one beyond the
// call takes a reference of its own. An object whose owner lets go while a
// client still holds a reference leaves the tree and lives on, parentless,
// until that client's Release.
//
// Threading: the main thread only; the count is not a lock.
// Errors: HRESULTs as each operation says; nothing throws across it.

#include "platform/com/IUnknown.h"
#include "platform/core/Guid.h"
#include "platform/core/HResult.h"
#include "platform/core/Types.h"

// {EB82B283-6F59-11D2-BBD3-00A0247CA574}
inline constexpr pf::Guid IID_IDesktopObject { 0xEB82B283, 0x6F59, 0x11D2, 0xBB, 0xD3, 0x00, 0xA0, 0x24, 0x7C,
    0xA5, 0x74 };

class IDesktopObject : public pf::IUnknown
{
public:
    // The name as UTF-8 with its terminator; S_OK for a name that is not
    // empty and fits, else E_FAIL.
    virtual pf::HResult GetName(char *buffer, pf::i32 size) = 0;
    // E_INVALIDARG for a null out pointer.
    virtual pf::HResult GetGuid(pf::Guid *out) = 0;
    // The icon the object shows: its kind's default icon while it uses that.
    virtual pf::HResult GetIconGuid(pf::Guid *out) = 0;
    virtual pf::i32 GetChildCount() = 0;
    // Borrowed; null and E_FAIL outside 0..count-1.
    virtual pf::HResult GetChild(pf::i32 index, IDesktopObject **out) = 0;
    // Borrowed; null and E_FAIL at the top, E_INVALIDARG for a null out.
    virtual pf::HResult GetParent(IDesktopObject **out) = 0;
    // The top 12 bits name a category, the low 20 bits kinds within it.
    virtual pf::u32 GetKindFlags() = 0;
    // Non-zero when neither the object nor any descendant has the category
    // of the mask and one of its kind bits.
    virtual pf::i32 HasNoneOfKind(pf::u32 mask) = 0;

protected:
    ~IDesktopObject() = default;
};
