#include "desktop/browser/LinksPageHost.h"

using namespace pf;
using namespace pf::shell;

int CLinksPageHost::Init(IShellFolder *folder, IShellView *view, IHostBrowser *ownerView, QWidget *frame)
{
    m_folder = ComPtr<IShellFolder>(folder);
    m_view = ComPtr<IShellView>(view);
    m_ownerView = ComPtr<IHostBrowser>(ownerView);
    m_frame = frame;
    return 1;
}

HResult CLinksPageHost::QueryInterface(const Guid &iid, void **out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    if (iid == IID_IUnknown || iid == IID_IShellBrowser)
        *out = static_cast<IShellBrowser *>(this);
    else if (iid == IID_IHostBrowser || iid == IID_IHostBrowser2)
        *out = static_cast<IHostBrowser *>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

u32 CLinksPageHost::Release()
{
    if (m_refs == 0)
        return 0;
    const u32 left = --m_refs;
    if (left == 0)
        delete this; // the members let the view and the folder go
    return left;
}

IBrowserStatusBar *CLinksPageHost::statusWindow() const
{
    return m_statusHolder ? m_status : nullptr;
}

void CLinksPageHost::SetStatusWindow(IBrowserStatusBar *statusWindow, QObject *holder)
{
    if (!holder)
        statusWindow = nullptr;
    if (statusWindow == m_status && (!statusWindow || m_statusHolder == holder))
        return;
    if (IBrowserStatusBar *old = this->statusWindow())
        old->setSimple(true);
    m_status = statusWindow;
    m_statusHolder = statusWindow ? holder : nullptr;
    if (!statusWindow)
        return;
    // Out of simple mode too: the list pane's status bar is handed from
    // page to page, and the page it was taken from left it simple.
    statusWindow->setSimple(false);
    statusWindow->setParts({ -1 });
    statusWindow->setText(0, QString());
    // The view writes its texts again into the new window.
    if (m_view)
        m_view->UIActivate(2);
}

void CLinksPageHost::Close()
{
    if (m_view)
        m_view->DestroyViewWindow();
    // The status window is the list pane's, shared by every page: it is
    // only forgotten here, never destroyed.
    m_status = nullptr;
    m_statusHolder = nullptr;
}

HResult CLinksPageHost::GetWindow(QWidget **window)
{
    if (!window)
        return E_INVALIDARG;
    *window = m_frame;
    return S_OK;
}

HResult CLinksPageHost::GetViewStateStream(bool, IStream **out)
{
    if (out)
        *out = nullptr;
    return E_NOTIMPL;
}

HResult CLinksPageHost::QueryActiveShellView(IShellView **out)
{
    if (out)
        *out = nullptr;
    return E_NOTIMPL;
}

HResult CLinksPageHost::ForwardToFirstPanel(i64 value1, i64 value2)
{
    return m_ownerView ? m_ownerView->ForwardToFirstPanel(value1, value2) : E_FAIL;
}

HResult CLinksPageHost::ItemChanged(u8 *list, u32 mode)
{
    Q_UNUSED(mode);
    // The caller handed the list over; nobody here takes it.
    shellFree(list);
    return E_NOTIMPL;
}

HResult CLinksPageHost::GetPreviewer(QWidget *, IUnknown **previewer)
{
    if (previewer)
        *previewer = nullptr;
    return E_NOTIMPL;
}

HResult CLinksPageHost::QueryService(const Guid &, void **out)
{
    if (out)
        *out = nullptr;
    return E_NOTIMPL;
}
