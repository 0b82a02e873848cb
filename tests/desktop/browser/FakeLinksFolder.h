/*
 * Lets tests follow the life of a shell folder and its view through one Counts record that the
 * test owns. The folder's CreateViewObject hands the record, the window maker and the link number
 * to each new view, which keeps no tie to the folder and may outlive it. Both write through a
 * plain pointer, so the record must outlive them. A view reaches a status bar only between a
 * successful CreateViewWindow, or setBrowser, and DestroyViewWindow.
 */
#pragma once
// A stand-in for a links library folder and its view, counting what is done
// to them: references, activations, window destruction. The view makes its
// window through `makeWindow` (none: the window cannot be made), keeps its
// browser while it has a window, and writes "<n> link(s)" into the
// browser's status bar whenever it is activated.

#include "platform/com/ComPtr.h"
#include "platform/com/RefCounted.h"
#include "platform/shell/IShellBrowser.h"
#include "platform/shell/IShellFolder.h"
#include "platform/shell/IShellView.h"

#include <QString>

#include <functional>
#include <vector>

namespace linkstest {

using namespace pf;
using namespace pf::shell;

// The two alive counts rise in the constructors and fall in the destructors, so a value above 0 at
// the end of a test means a reference is still held. The other two only grow.
struct Counts
{
    int viewsAlive = 0;
    int foldersAlive = 0;
    std::vector<u32> activations;
    int windowsDestroyed = 0;
};

// Starts with one reference, which belongs to whoever created it. The private destructor rules out
// objects on the stack, so a view ends through Release.
class FakeLinksView final : public IShellView, public RefCounted
{
public:
    FakeLinksView(Counts *counts, std::function<QWidget *(QWidget *)> makeWindow, int links)
        : RefCounted(1)
        , m_counts(counts)
        , m_make(std::move(makeWindow))
        , m_links(links)
    {
        ++m_counts->viewsAlive;
    }
    HResult QueryInterface(const Guid &iid, void **out) override
    {
        return queryInterfaceTable(this, iid, out, { interfaceEntry<IShellView>(IID_IShellView, this) });
    }
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }
    HResult GetWindow(QWidget **window) override
    {
        *window = m_window;
        return m_window ? S_OK : E_FAIL;
    }
    HResult TranslateAccelerator(QKeyEvent *) override { return S_FALSE; }
    HResult UIActivate(u32 state) override
    {
        // Recorded before any test of the state, so deactivations (0) and calls without a browser
        // are in the list too.
        m_counts->activations.push_back(state);
        // Deactivating writes nothing, and both the browser and its status bar may be absent. With
        // 3 links, part 0 of the bar reads "3 link(s)".
        if (state != 0 && m_browser)
            if (IBrowserStatusBar *bar = m_browser->statusBar())
                bar->setText(0, QStringLiteral("%1 link(s)").arg(m_links));
        return S_OK;
    }
    HResult Refresh() override { return S_OK; }
    HResult CreateViewWindow(IShellView *, const FolderSettings &, IShellBrowser *browser, const QRect &,
        QWidget **window) override
    {
        *window = nullptr;
        // Leaves before anything is stored, so a refused call does not touch an existing window or
        // browser.
        if (!m_make || !browser)
            return E_FAIL;
        // Stays null if the browser gives no window, and the maker is then called with a null
        // parent.
        QWidget *parent = nullptr;
        browser->GetWindow(&parent);
        m_window = m_make(parent);
        if (!m_window)
            return E_FAIL;
        // Taken only once the window exists: a failed creation must not keep a reference to the
        // browser.
        m_browser = ComPtr<IShellBrowser>(browser);
        *window = m_window;
        return S_OK;
    }
    HResult DestroyViewWindow() override
    {
        // Counts calls, not windows, so a second call or one without a window is counted as well.
        // The widget is not deleted here; only the pointer to it is dropped.
        ++m_counts->windowsDestroyed;
        m_window = nullptr;
        // The view lets its browser go with its window, as real views do.
        m_browser = nullptr;
        return S_OK;
    }
    HResult GetCurrentInfo(FolderSettings *) override { return E_NOTIMPL; }
    HResult SaveViewState() override { return S_OK; }
    HResult SelectItem(const u8 *, u32) override { return E_NOTIMPL; }
    HResult GetItemObject(u32, const Guid &, void **out) override
    {
        *out = nullptr;
        return E_NOTIMPL;
    }
    // Lends the pointer without adding a reference.
    IShellBrowser *browser() const { return m_browser.get(); }
    // Without a window (tests without a display).
    void setBrowser(IShellBrowser *browser) { m_browser = ComPtr<IShellBrowser>(browser); }

private:
    ~FakeLinksView() override { --m_counts->viewsAlive; }
    Counts *m_counts;
    std::function<QWidget *(QWidget *)> m_make;
    int m_links;
    QWidget *m_window = nullptr;
    ComPtr<IShellBrowser> m_browser;
};

class FakeLinksFolder final : public IShellFolder, public RefCounted
{
public:
    // Without a maker the folder still creates views, but their CreateViewWindow returns E_FAIL.
    FakeLinksFolder(Counts *counts, std::function<QWidget *(QWidget *)> makeWindow = {}, int links = 3)
        : RefCounted(1)
        , m_counts(counts)
        , m_make(std::move(makeWindow))
        , m_links(links)
    {
        ++m_counts->foldersAlive;
    }
    HResult QueryInterface(const Guid &iid, void **out) override
    {
        return queryInterfaceTable(this, iid, out, { interfaceEntry<IShellFolder>(IID_IShellFolder, this) });
    }
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }
    HResult ParseDisplayName(QWidget *, const QString &, u32 *, IdList *, u32 *) override
    {
        return E_NOTIMPL;
    }
    HResult EnumObjects(QWidget *, u32, IEnumIDList **out) override
    {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HResult BindToObject(const u8 *, const Guid &, void **out) override
    {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HResult BindToStorage(const u8 *, const Guid &, void **out) override
    {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HResult CompareIDs(i64, const u8 *, const u8 *) override { return E_NOTIMPL; }
    HResult CreateViewObject(QWidget *, const Guid &iid, void **out) override
    {
        *out = nullptr;
        // Exactly the view interface is accepted; the output is already null when another is
        // refused. The new view's first reference passes to the caller, so no AddRef is needed.
        // The cast matters because the class has two bases and a void pointer must hold the
        // address of the interface part.
        if (iid != IID_IShellView)
            return E_NOINTERFACE;
        *out = static_cast<IShellView *>(new FakeLinksView(m_counts, m_make, m_links));
        return S_OK;
    }
    HResult GetAttributesOf(u32, const u8 *const *, u32 *) override { return E_NOTIMPL; }
    HResult GetUIObjectOf(QWidget *, u32, const u8 *const *, const Guid &, void **out) override
    {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HResult GetDisplayNameOf(const u8 *, u32, StrRet *) override { return E_NOTIMPL; }
    HResult SetNameOf(QWidget *, const u8 *, const QString &, u32, IdList *) override { return E_NOTIMPL; }

private:
    ~FakeLinksFolder() override { --m_counts->foldersAlive; }
    Counts *m_counts;
    std::function<QWidget *(QWidget *)> m_make;
    int m_links;
};

} // namespace linkstest
