/*
 * Menu, status text and activation calls report success without doing anything, while navigation,
 * view state and active view queries report E_NOTIMPL. The reference count comes from RefCounted,
 * and the one piece of state kept here is the window, which is also what GetWindow hands out.
 */
#pragma once
// A shell browser that hosts a view under test in a plain window and answers
// every call it does not care about; tests and benches override what they
// watch.

#include "platform/com/RefCounted.h"
#include "platform/shell/IShellBrowser.h"

#include <QWidget>

namespace vrtest {

class StubShellBrowser : public pf::shell::IShellBrowser, public pf::RefCounted
{
public:
    explicit StubShellBrowser(QSize size = QSize(640, 480))
        : RefCounted(1)
    {
        // Sizes the window without showing it; a test that needs it visible shows it itself.
        window.resize(size);
    }
    virtual ~StubShellBrowser() = default;

    // A member by value, so it goes with this object and, as Qt parents do, deletes the child
    // widgets it still has.
    QWidget window;

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override
    {
        return pf::queryInterfaceTable(static_cast<pf::shell::IShellBrowser *>(this), iid, out,
            { pf::interfaceEntry<pf::shell::IShellBrowser>(pf::shell::IID_IShellBrowser, this) });
    }
    pf::u32 AddRef() override { return addRef(); }
    pf::u32 Release() override { return release(); }
    // Lends a pointer to the member: the caller must not delete it or use it after this object is
    // gone.
    pf::HResult GetWindow(QWidget **w) override
    {
        *w = &window;
        return pf::S_OK;
    }
    pf::HResult InsertMenusSB(pf::ui::Menu *, int *) override { return pf::S_OK; }
    pf::HResult SetMenuSB(pf::ui::Menu *, QWidget *) override { return pf::S_OK; }
    pf::HResult RemoveMenusSB(pf::ui::Menu *) override { return pf::S_OK; }
    pf::HResult SetStatusTextSB(const QString &) override { return pf::S_OK; }
    pf::HResult BrowseObject(const pf::u8 *, pf::u32) override { return pf::E_NOTIMPL; }
    // Clears the result before refusing, so a caller that looks only at the pointer finds null.
    pf::HResult GetViewStateStream(bool, pf::IStream **out) override
    {
        *out = nullptr;
        return pf::E_NOTIMPL;
    }
    pf::shell::IBrowserStatusBar *statusBar() override { return nullptr; }
    pf::HResult QueryActiveShellView(pf::shell::IShellView **out) override
    {
        *out = nullptr;
        return pf::E_NOTIMPL;
    }
    pf::HResult OnViewWindowActive(pf::shell::IShellView *) override { return pf::S_OK; }
};

} // namespace vrtest
