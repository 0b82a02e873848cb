#pragma once
// A namespace folder (IShellFolder), in the Windows slot order. Lists passed
// in are trusted raw lists relative to this folder (one item, as a rule);
// lists handed out are IdLists the caller owns.
//
// Results are the Windows ones: CompareIDs answers a success HResult whose
// low 16 bits are the signed order (equal is exactly S_OK); a name that does
// not parse is E_INVALIDARG or HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND); an
// item the folder cannot bind is E_FAIL.
// Threads: parsing, enumeration, names and attributes may run on any thread;
// each folder object is used by one thread at a time.

#include "platform/com/IUnknown.h"
#include "platform/shell/IEnumIDList.h"
#include "platform/shell/IdList.h"
#include "platform/shell/ShellIids.h"
#include "platform/shell/ShellTypes.h"

#include <QString>

class QWidget;

namespace pf::shell {

class IShellFolder : public IUnknown
{
public:
    // `eaten` gets the characters used; `attributes` (may be null) asks for
    // bits on the way in and gets them on the way out.
    virtual HResult ParseDisplayName(
        QWidget *owner, const QString &name, u32 *eaten, IdList *out, u32 *attributes)
        = 0;
    virtual HResult EnumObjects(QWidget *owner, u32 shcontf, IEnumIDList **out) = 0;
    virtual HResult BindToObject(const u8 *list, const Guid &iid, void **out) = 0;
    virtual HResult BindToStorage(const u8 *list, const Guid &iid, void **out) = 0;
    // lParam: the sort column (0 the name).
    virtual HResult CompareIDs(i64 lParam, const u8 *a, const u8 *b) = 0;
    virtual HResult CreateViewObject(QWidget *owner, const Guid &iid, void **out) = 0;
    virtual HResult GetAttributesOf(u32 count, const u8 *const *lists, u32 *inOut) = 0;
    virtual HResult GetUIObjectOf(
        QWidget *owner, u32 count, const u8 *const *lists, const Guid &iid, void **out)
        = 0;
    virtual HResult GetDisplayNameOf(const u8 *list, u32 shgdn, StrRet *name) = 0;
    virtual HResult SetNameOf(QWidget *owner, const u8 *list, const QString &name, u32 shgdn, IdList *out)
        = 0;

protected:
    ~IShellFolder() = default;
};

// CompareIDs' answer for a signed order.
constexpr HResult compareResult(int order)
{
    return HResult(u16(i16(order < 0 ? -1 : order > 0 ? 1 : 0)));
}
// The signed order out of a CompareIDs answer.
constexpr int compareOrder(HResult r)
{
    return i16(u16(u32(r) & 0xFFFF));
}

} // namespace pf::shell
