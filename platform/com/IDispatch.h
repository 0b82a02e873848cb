#pragma once
// Late binding by member number (IDispatch), as far as the objects of ours
// that scripts call need it: names to numbers, and one call by number with
// its arguments and result as variants. No type information is offered
// (GetTypeInfoCount answers 0).
//
// Invoke's flags say what the call is: a method, a property read or a
// property write (whose value is the one argument). Errors are the results
// COM gives: DISP_E_UNKNOWNNAME for a name the object lacks,
// DISP_E_MEMBERNOTFOUND for a number or a kind of call it does not answer,
// DISP_E_BADPARAMCOUNT and DISP_E_TYPEMISMATCH for wrong arguments.

#include "platform/com/IUnknown.h"

#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace pf {

// {00020400-0000-0000-C000-000000000046}
inline constexpr Guid IID_IDispatch { 0x00020400, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x46 };

using DispId = i32;
inline constexpr DispId DISPID_UNKNOWN = -1;

inline constexpr u16 DISPATCH_METHOD = 0x1;
inline constexpr u16 DISPATCH_PROPERTYGET = 0x2;
inline constexpr u16 DISPATCH_PROPERTYPUT = 0x4;

constexpr HResult DISP_E_UNKNOWNINTERFACE = hr(0x80020001);
constexpr HResult DISP_E_MEMBERNOTFOUND = hr(0x80020003);
constexpr HResult DISP_E_TYPEMISMATCH = hr(0x80020005);
constexpr HResult DISP_E_UNKNOWNNAME = hr(0x80020006);
constexpr HResult DISP_E_BADPARAMCOUNT = hr(0x8002000E);

class IDispatch : public IUnknown
{
public:
    virtual HResult GetTypeInfoCount(u32 *count) = 0;
    // One number per name (case-insensitive, as scripts look names up);
    // DISP_E_UNKNOWNNAME leaves DISPID_UNKNOWN for the names not known.
    virtual HResult GetIDsOfNames(const QStringList &names, DispId *ids) = 0;
    virtual HResult Invoke(DispId member, u16 flags, const QVariantList &arguments, QVariant *result) = 0;

protected:
    ~IDispatch() = default;
};

} // namespace pf
