/*
 * Answers QueryInterface from a table of rows, clearing the out pointer before the search so that
 * a miss leaves null.
 */
#include "platform/com/IUnknown.h"

namespace pf {

HResult queryInterfaceTable(
    IUnknown *self, const Guid &iid, void **out, std::initializer_list<InterfaceEntry> table)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    void *found = nullptr;
    if (iid == IID_IUnknown) {
        found = self;
    } else {
        for (const InterfaceEntry &e : table) {
            if (e.iid == iid) {
                found = e.pointer;
                break;
            }
        }
    }
    if (!found)
        return E_NOINTERFACE;
    // Counted first, so the caller is not handed an uncounted pointer.
    self->AddRef();
    *out = found;
    return S_OK;
}

} // namespace pf
