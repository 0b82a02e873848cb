#include "desktop/web/ui/BrowserWindowList.h"

#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/panels/PageOptions.h"
#include "desktop/panels/Previewer.h"
#include "desktop/web/browser/BrowserRules.h"
#include "desktop/web/browser/WebViewInterfaces.h"
#include "desktop/web/ui/WB_MainFrame.h"
#include "desktop/web/ui/WB_View.h"
#include "desktop/web/ui/WebShellView.h"
#include "platform/com/ComPtr.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>

namespace {

struct Entry
{
    QPointer<CWB_MainFrame> frame;
    // The list's reference (a view with a parent is never deleted by its
    // count: it goes with its window).
    pf::ComPtr<CWB_View> view;
};

QList<Entry> &windowList()
{
    static QList<Entry> list;
    return list;
}

QSet<CVelunorHTMLView *> &hookedViews()
{
    static QSet<CVelunorHTMLView *> views;
    return views;
}

// The page options in the order of the request's source bits.
std::array<bool, 6> sourceOptions(const CPageOptions *o)
{
    if (!o)
        return {};
    return { o->newPageFromAddressBar != 0, o->newPageFromLinkCommand != 0, o->newPageFromShortcut != 0,
        o->newPageFromAutoPopup != 0, o->newPageFromPopupCommand != 0, o->newPageFromNewPopupCommand != 0 };
}

CVelunorHTMLView *viewOf(QObject *object)
{
    for (QObject *o = object; o; o = o->parent()) {
        if (auto *view = qobject_cast<CVelunorHTMLView *>(o))
            return hookedViews().contains(view) ? view : nullptr;
    }
    return nullptr;
}

// The input hooks: clicks and key presses for the views' user-action
// record; side buttons and media keys as application commands.
class InputHooks : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: {
            CVelunorHTMLView *view = viewOf(watched);
            if (!view)
                break;
            auto *mouse = static_cast<QMouseEvent *>(event);
            const bool press = event->type() == QEvent::MouseButtonPress;
            if (mouse->button() == Qt::LeftButton) {
                view->RecordUserAction(press ? browserrules::kLeftDown : browserrules::kLeftUp, watched,
                    mouse->globalPosition().toPoint());
            } else if (press && (mouse->button() == Qt::BackButton || mouse->button() == Qt::ForwardButton)) {
                return view->OnAppCommand(mouse->button() == Qt::BackButton ? 1 : 2);
            }
            break;
        }
        case QEvent::KeyPress: {
            CVelunorHTMLView *view = viewOf(watched);
            if (!view)
                break;
            auto *key = static_cast<QKeyEvent *>(event);
            switch (key->key()) {
            case Qt::Key_Enter:
            case Qt::Key_Return:
                view->RecordUserAction(browserrules::kKeyDown, watched, {});
                break;
            case Qt::Key_Back:
                return view->OnAppCommand(1);
            case Qt::Key_Forward:
                return view->OnAppCommand(2);
            case Qt::Key_Refresh:
                return view->OnAppCommand(3);
            case Qt::Key_Stop:
                return view->OnAppCommand(4);
            case Qt::Key_Search:
                return view->OnAppCommand(5);
            case Qt::Key_HomePage:
                return view->OnAppCommand(7);
            default:
                break;
            }
            break;
        }
        default:
            break;
        }
        return false;
    }
};

void installInputHooks()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    qApp->installEventFilter(new InputHooks(qApp));
}

CWB_MainFrame *createFrame()
{
    installInputHooks();
    auto *frame = new CWB_MainFrame();
    windowList().append({ frame, pf::ComPtr<CWB_View>(frame->GetBrowserView()) });
    return frame;
}

class DesktopBrowserWindows final : public IBrowserWindows
{
public:
    bool OpenNewBrowserWindow(bool show) override { return ::OpenNewBrowserWindow(show) != nullptr; }
    bool OpenAddressWindow(const QString &address) override
    {
        CWB_MainFrame *frame = ::OpenNewBrowserWindow(true);
        if (!frame)
            return false;
        frame->GetBrowserView()->Navigate2(address);
        return true;
    }
    QString WebPage(bool search) override
    {
        CZRO_DesktopManager *dm = GetDesktopManager();
        return dm ? dm->values().webPage(search) : QStringLiteral("about:blank");
    }
    bool OfferCommandToFocusedFrame(unsigned id) override
    {
        CWB_MainFrame *frame = FindFocusedBrowserFrame();
        return frame && frame->OnCommand(int(id));
    }
    bool HasFocusedBrowserFrame() override { return FindFocusedBrowserFrame() != nullptr; }
    bool FocusAddressBarOfFocusedFrame() override
    {
        CWB_MainFrame *frame = FindFocusedBrowserFrame();
        if (frame)
            frame->FocusAddressBar();
        return frame != nullptr;
    }
    int GetBrowserWindowCount() override { return ::GetBrowserWindowCount(); }
    int QueryCloseBrowserWindows() override { return ::QueryCloseBrowserWindows(); }
    bool CloseAllBrowserWindows() override { return ::CloseAllBrowserWindows(); }
    int OpenBrowserRequest(
        QWidget *requesting, int mode, std::uint32_t flags, int *event, pf::IUnknown **target) override
    {
        if (target)
            *target = nullptr;
        CWB_View *view = nullptr;
        // The previewer comes with the caller's reference; without a caller
        // to take it, the request gives it back to the Desktop Manager.
        pf::ComPtr<IPreviewer> previewer;
        const int r
            = ::OpenBrowserRequest(requesting, mode, flags, event, &view, target ? previewer.put() : nullptr);
        if (!target)
            return r;
        if (r == 1 && view)
            *target = pf::ComPtr<pf::IUnknown>(static_cast<IWebView *>(view)).detach();
        else if (r == 2)
            *target = previewer.detach();
        return r;
    }
    int CreatePageContent(IPreviewer *, QWidget *hostWindow, IPreviewerSite *site, std::uint32_t flags,
        IPreviewer **previewer) override
    {
        if (!previewer)
            return 0;
        *previewer = nullptr;
        CZRO_DesktopManager *manager = GetDesktopManager();
        if (!(flags & kPageContentPreviewer) || !manager)
            return 0;
        const PreviewerRect client = hostWindow
            ? PreviewerRect { 0, 0, hostWindow->width(), hostWindow->height() }
            : PreviewerRect {};
        *previewer = manager->GetPreviewerForWindow(hostWindow, client, site).detach();
        return *previewer ? 2 : 0;
    }
};

} // namespace

CWB_MainFrame *OpenNewBrowserWindow(bool show)
{
    CWB_MainFrame *frame = createFrame();
    CZRO_DesktopManager *dm = GetDesktopManager();
    frame->GetBrowserView()->Navigate2(dm && CDesktopAddressBar::newWebWindowsShowHome()
            ? dm->values().webPage(false)
            : QStringLiteral("about:blank"));
    if (show) {
        frame->ShowBars(true, true, true, true);
        frame->ActivateFrame();
    }
    return frame;
}

CWB_View *CreatePopupBrowserWindow(int *event)
{
    const int requested = event ? *event : 0;
    bool checked = false;
    if (browserrules::IsPopupEvent(requested)) {
        checked = true;
        if (!popupBlocker()->CheckEvent(requested & 0xFF)) {
            if (event)
                *event = 0;
            return nullptr;
        }
    } else if (event) {
        *event = 0;
    }
    if (GetOwnPopupWindowSetting() == 0) {
        if (event)
            *event = 0;
        return nullptr;
    }
    CWB_View *view = createFrame()->GetBrowserView();
    view->setPopupChecks(checked);
    return view;
}

int OpenBrowserRequest(
    QWidget *requesting, int mode, std::uint32_t flags, int *event, CWB_View **view, IPreviewer **previewer)
{
    if (view)
        *view = nullptr;
    if (previewer)
        *previewer = nullptr;
    if (browserrules::GoesToBrowserWindow(flags, sourceOptions(GetPageOptions()))) {
        CWB_View *created = CreatePopupBrowserWindow(event);
        if (!created)
            return 0;
        if (view)
            *view = created;
        return 1;
    }
    bool checked = false;
    if (event && browserrules::IsPopupEvent(*event)) {
        checked = true;
        if (!popupBlocker()->CheckEvent(*event & 0xFF)) {
            *event = 0;
            return 0;
        }
    } else if (event) {
        *event = 0;
    }
    // A previewer inside the requesting window, its web viewer ready for the page.
    Q_UNUSED(mode);
    CZRO_DesktopManager *manager = GetDesktopManager();
    pf::ComPtr<IPreviewer> found = manager
        ? manager->GetPreviewerForWindow(requesting,
            requesting ? PreviewerRect { 0, 0, requesting->width(), requesting->height() } : PreviewerRect {},
            nullptr)
        : nullptr;
    if (!found)
        return 0;
    void *p = nullptr;
    if (pf::failed(found->QueryInterface(IID_IPreviewerBrowser, &p)) || !p) {
        manager->ReleasePreviewer(std::move(found));
        return 0;
    }
    const auto web = pf::ComPtr<IPreviewerBrowser>::adopt(static_cast<IPreviewerBrowser *>(p));
    if (pf::failed(web->Navigate(""))) {
        manager->ReleasePreviewer(std::move(found));
        return 0;
    }
    web->ExecWebCommand(web_command::FirstAddressIsHome, 1);
    if (checked)
        web->ExecWebCommand(web_command::PopupCheck, 1);
    if (previewer)
        *previewer = found.detach();
    else
        manager->ReleasePreviewer(std::move(found));
    return 2;
}

CWB_MainFrame *FindFocusedBrowserFrame()
{
    QWidget *focus = QApplication::focusWidget();
    QWidget *top = focus ? focus->window() : QApplication::activeWindow();
    const QList<Entry> &list = windowList();
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        if (list[i].frame && list[i].frame == top)
            return list[i].frame;
    }
    return nullptr;
}

int GetBrowserWindowCount()
{
    return int(windowList().size());
}

CWB_MainFrame *GetBrowserWindowFrame(int index)
{
    return index >= 0 && index < windowList().size() ? windowList()[index].frame.data() : nullptr;
}

QString GetBrowserWindowUrl(int index)
{
    CWB_MainFrame *frame = GetBrowserWindowFrame(index);
    return frame && frame->GetBrowserView() ? frame->GetBrowserView()->location() : QString();
}

QString GetBrowserWindowTitle(int index)
{
    CWB_MainFrame *frame = GetBrowserWindowFrame(index);
    return frame && frame->GetBrowserView() ? frame->GetBrowserView()->GetPageTitle() : QString();
}

bool RemoveBrowserWindow(CWB_MainFrame *frame)
{
    QList<Entry> &list = windowList();
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        if (list[i].frame == frame || (!list[i].frame && frame == nullptr)) {
            list.removeAt(i);
            return true;
        }
    }
    return false;
}

int QueryCloseBrowserWindows()
{
    int refusing = 0;
    const QList<Entry> list = windowList();
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        if (list[i].frame && !list[i].frame->CanCloseNow())
            ++refusing;
    }
    return refusing;
}

bool CloseAllBrowserWindows()
{
    const int attempts = 3 * GetBrowserWindowCount();
    for (int n = 0; n < attempts && GetBrowserWindowCount() > 0; ++n) {
        CWB_MainFrame *first = GetBrowserWindowFrame(0);
        if (!first) {
            RemoveBrowserWindow(nullptr);
            continue;
        }
        QMetaObject::invokeMethod(first, &CWB_MainFrame::RequestClose, Qt::QueuedConnection);
        // Let the close and the window's destruction run (at most 100 events,
        // as the message pump did).
        for (int i = 0; i < 100 && GetBrowserWindowFrame(0) == first; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return GetBrowserWindowCount() == 0;
}

void InstallBrowserWindows()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    static DesktopBrowserWindows windows;
    setBrowserWindows(&windows);
    CEngineViews::setWebShellViewFactory(&CreateWebShellView);
    // The input hooks go in with the first window (the application object
    // may not exist yet).
}

void AddHookedView(CVelunorHTMLView *view)
{
    hookedViews().insert(view);
}

void RemoveHookedView(CVelunorHTMLView *view)
{
    hookedViews().remove(view);
}
