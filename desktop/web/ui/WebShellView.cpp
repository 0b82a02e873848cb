/*
 * Hosts a previewer inside a shell browser as a shell view. CreateViewWindow builds a frame
 * widget, obtains a previewer for it and opens the view's path. From then on the frame passes size
 * and focus to the previewer's window, while key presses arrive through TranslateAccelerator. The
 * frame holds a plain pointer back to the view, so releaseAll cuts that link before the previewer
 * and browser are dropped. DestroyViewWindow ends the cycle by handing the previewer to the
 * Desktop Manager.
 */
#include "desktop/web/ui/WebShellView.h"

#include "desktop/manager/ZRO_DesktopManager.h"
#include "interfaces/IHostBrowser.h"
#include "platform/shell/IShellBrowser.h"
#include "platform/shell/ShellIids.h"

#include <QCoreApplication>
#include <QKeyEvent>

using namespace pf;

// The frame window: the previewer fills it, it takes the focus for the
// previewer and tells the browser its view became active.
class WebShellFrame : public QWidget
{
public:
    WebShellFrame(CWebShellView *view, QWidget *parent)
        : QWidget(parent)
        , m_view(view)
    {
        setObjectName(QStringLiteral("VD_WebShellFrame"));
        setFocusPolicy(Qt::StrongFocus);
    }
    // After this the frame finds neither a view nor a previewer, so late resize and focus events
    // do nothing.
    void detach() { m_view = nullptr; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        if (QWidget *w = previewerWindow())
            w->setGeometry(0, 0, width(), height());
    }
    void focusInEvent(QFocusEvent *) override
    {
        if (!m_view)
            return;
        // The browser hears of the activation before the focus moves on to the previewer's window.
        if (m_view->m_browser)
            m_view->m_browser->OnViewWindowActive(m_view);
        if (QWidget *w = previewerWindow())
            w->setFocus();
    }

private:
    QWidget *previewerWindow() const
    {
        return m_view && m_view->m_previewer.previewer()
            ? previewer_ops::Window(m_view->m_previewer.previewer())
            : nullptr;
    }
    CWebShellView *m_view;
};

CWebShellView::~CWebShellView()
{
    // Runs before the frame is deleted, so events raised during its destruction can't reach a
    // half-destroyed view.
    releaseAll();
    delete m_frame.data();
}

HResult CWebShellView::QueryInterface(const Guid &iid, void **out)
{
    // IShellView2 and everything else are refused.
    return queryInterfaceTable(static_cast<shell::IShellView *>(this), iid, out,
        { interfaceEntry<shell::IShellView>(shell::IID_IShellView, this),
            interfaceEntry<IPreviewerHolder>(IID_IPreviewerHolder, this) });
}

u32 CWebShellView::Release()
{
    // The count is unsigned: decrementing 0 would wrap to the largest value instead of ending the
    // object's life.
    if (m_cRef == 0)
        return 0;
    // Kept in a local because the member is gone after the delete. With a count of 1, left becomes
    // 0, the view is deleted and 0 is returned.
    const u32 left = --m_cRef;
    if (left == 0)
        delete this;
    return left;
}

// Gives the previewer's own window, not the frame that CreateViewWindow returns; E_FAIL with a
// null result while there is none.
HResult CWebShellView::GetWindow(QWidget **window)
{
    if (!window)
        return E_INVALIDARG;
    *window = m_previewer.previewer() ? previewer_ops::Window(m_previewer.previewer()) : nullptr;
    return *window ? S_OK : E_FAIL;
}

HResult CWebShellView::TranslateAccelerator(QKeyEvent *key)
{
    if (!key || key->type() != QEvent::KeyPress || !m_previewer.previewer())
        return S_FALSE;
    QWidget *window = previewer_ops::Window(m_previewer.previewer());
    if (!window)
        return S_FALSE;
    // sendEvent delivers before it returns, so the copy's accepted flag tells whether the
    // previewer used the key. The caller's event keeps its own flag, and S_FALSE leaves the key to
    // the caller.
    QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
    QCoreApplication::sendEvent(window, &copy);
    return copy.isAccepted() ? S_OK : S_FALSE;
}

HResult CWebShellView::UIActivate(u32 state)
{
    // The state is recorded even though the call reports E_NOTIMPL.
    m_uiState = state;
    return E_NOTIMPL;
}

HResult CWebShellView::CreateViewWindow(shell::IShellView *previous, const shell::FolderSettings &settings,
    shell::IShellBrowser *browser, const QRect &rect, QWidget **window)
{
    if (!window || !browser)
        return E_INVALIDARG;
    *window = nullptr;
    m_settings = settings;
    m_browser = ComPtr<shell::IShellBrowser>(browser);
    QWidget *parent = nullptr;
    browser->GetWindow(&parent);
    auto *frame = new WebShellFrame(this, parent);
    // A provisional size, which the Desktop Manager receives as 0, 0, 200, 200; the caller's rect
    // is applied once the previewer is ready.
    frame->setGeometry(0, 0, 200, 200);
    m_frame = frame;
    // A previous view's settings take precedence over those passed in.
    if (previous)
        previous->GetCurrentInfo(&m_settings);
    // The previewer the browser's host gives (reporting to it), else the
    // Desktop Manager's in the frame, else one of its own.
    pf::ComPtr<IPreviewer> given;
    if (const auto host = pf::queryInterface<IHostBrowser>(browser, IID_IHostBrowser)) {
        pf::ComPtr<pf::IUnknown> object;
        if (pf::succeeded(host->GetPreviewer(frame, object.put())))
            given = object.queryInterface<IPreviewer>(IID_IPreviewer);
    }
    CZRO_DesktopManager *manager = GetDesktopManager();
    if (!given && manager)
        given = manager->GetPreviewerForWindow(
            frame, PreviewerRect { 0, 0, frame->width(), frame->height() }, nullptr);
    // A previewer that was given is attached; Create runs only when neither the host nor the
    // manager supplied one.
    if (!(given ? m_previewer.Attach(given.get()) : m_previewer.Create())) {
        delete frame;
        releaseAll();
        return E_FAIL;
    }
    IPreviewer *previewer = m_previewer.previewer();
    // A previewer that already has a window keeps it; only one without gets a window created in
    // the frame.
    if (!previewer_ops::Window(previewer) && !previewer_ops::CreateWindow(previewer, frame, 0x4000)) {
        delete frame;
        releaseAll();
        return E_FAIL;
    }
    // Defaults are set only on a previewer without viewers, so one that arrives already set up
    // keeps its own.
    if (previewer->GetViewerCount() == 0)
        previewer_ops::SetDefaultViewers(previewer);
    *window = frame;
    frame->setGeometry(rect);
    frame->show();
    if (QWidget *w = previewer_ops::Window(previewer)) {
        // Fitted explicitly to the frame's final size, as the window may have been created at the
        // provisional one.
        w->setGeometry(0, 0, frame->width(), frame->height());
        w->show();
    }
    previewer_ops::WebCommand(previewer, 4659, 0);
    previewer_ops::WebCommand(previewer, 4664, 0);
    if (!m_path.isEmpty())
        previewer_ops::Open(previewer, m_path);
    return S_OK;
}

void CWebShellView::releaseAll()
{
    // Detaching comes first, so the frame can't ask the view for a previewer that is being reset.
    if (auto *frame = dynamic_cast<WebShellFrame *>(m_frame.data()))
        frame->detach();
    m_previewer.reset();
    m_browser = nullptr;
}

HResult CWebShellView::DestroyViewWindow()
{
    // The previewer goes back to the Desktop Manager, which retires it once
    // its page is done.
    if (CZRO_DesktopManager *manager = GetDesktopManager(); manager && m_previewer.previewer())
        manager->ReleasePreviewer(pf::ComPtr<IPreviewer>(m_previewer.previewer()));
    // Must follow the hand-over above, since it resets the previewer that the manager is given.
    releaseAll();
    delete m_frame.data();
    return S_OK;
}

HResult CWebShellView::GetCurrentInfo(shell::FolderSettings *settings)
{
    if (!settings)
        return E_INVALIDARG;
    *settings = m_settings;
    return S_OK;
}

HResult CWebShellView::GetItemObject(u32, const Guid &, void **out)
{
    // Cleared so that a caller ignoring the result doesn't use a stale pointer.
    if (out)
        *out = nullptr;
    return E_NOTIMPL;
}

HResult CWebShellView::GetPreviewer(IPreviewer **previewer)
{
    if (!previewer)
        return E_INVALIDARG;
    *previewer = m_previewer.previewer();
    // The reference added below belongs to the caller, who must release it; on E_FAIL the result
    // is null and nothing is owed.
    if (!*previewer)
        return E_FAIL;
    (*previewer)->AddRef();
    return S_OK;
}

shell::IShellView *CreateWebShellView(const QString &path)
{
    // The caller gets a bare pointer and gives it up through Release, not delete.
    return new CWebShellView(path);
}
