// The windows' side of the Desktop Manager's commands: the main frame's
// states and posted commands, the application's file commands, the About,
// tip and open-location dialogs, the pop-up menus of the panels, the one
// message box and the desktop's opener; and the key filter on the
// application.

#include "desktop/app/DesktopCommandUi.h"
#include "desktop/web/ui/DlgRasConnect.h"

#include "desktop/app/BrowserTraces.h"
#include "desktop/app/DesktopApp.h"
#include "desktop/app/DlgProgress.h"
#include "desktop/app/ZR_MainFrame.h"
#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/browser/ShellMenuHost.h"
#include "desktop/browser/ui/DropDownFrame.h"
#include "desktop/content/ContentServices.h"
#include "desktop/content/ZR_PathResolver.h"
#include "desktop/controls/DlgAbout.h"
#include "desktop/controls/DlgOpenLocation.h"
#include "desktop/controls/DlgSendLinks.h"
#include "desktop/controls/DlgTipOfTheDay.h"
#include "desktop/controls/DropTargets.h"
#include "desktop/controls/MailSender.h"
#include "desktop/controls/SmallPrompts.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/manager/DesktopKeyFilter.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/panels/ZR_PanelView.h"
#include "desktop/pidl/PidlHelpers.h"
#include "desktop/requests/DesktopRequests.h"
#include "desktop/states/ui/DlgCleanupSystem.h"
#include "desktop/states/ui/StateUi.h"
#include "desktop/toolbars/QXH_AddressBar.h"
#include "desktop/toolbars/UrlHistoryDropDown.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "desktop/toolbars/ui/AddressBarEdit.h"
#include "desktop/toolbars/ui/MainFrameBars.h"
#include "desktop/toolbars/ui/UrlHistoryPopup.h"
#include "desktop/web/mail/MailLinks.h"
#include "desktop/wizard/browser/DefaultBrowser.h"
#include "platform/dnd/DataHelpers.h"
#include "platform/dnd/DataObject.h"
#include "platform/dnd/ui/DragDrop.h"
#include "platform/registry/Profile.h"
#include "platform/shell/gui/Execute.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageBoxPrompts.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Commands.h"
#include "strings/VrDesktop.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QStatusBar>
#include <QThread>
#include <QTimer>

namespace {

// Runs the work once every menu and dialog loop has returned: a command run
// from a menu has the menu's bar on the stack, and a reload rebuilds the bars.
void whenNoLoopIsNested(QObject *context, std::function<void()> work)
{
    // Level 1 is the thread's main loop and anything above it is a nested one. Work asked for
    // inside a nested loop is tried again every 50 ms, other work at the next turn of the loop.
    const int wait = QThread::currentThread()->loopLevel() > 1 ? 50 : 0;
    QTimer::singleShot(wait, context, [context, work = std::move(work)]() mutable {
        // The timer can fire inside a nested loop, so the level is tested again here and the work
        // is moved on into a new wait. The context object ends the wait if it is destroyed.
        if (QThread::currentThread()->loopLevel() > 1)
            return whenNoLoopIsNested(context, std::move(work));
        work();
    });
}

} // namespace

QString ShowUrlHistoryUnder(CZRO_DesktopManager *manager, QWidget *anchor)
{
    // Gives an empty string when there is no manager, history or anchor, so the caller need not
    // test them first.
    CUrlHistoryDropDown *history = manager ? manager->managers().urlHistory() : nullptr;
    if (!history || !anchor)
        return {};
    // The popup gets the anchor's edges in screen coordinates. QRect counts the last pixel in: an
    // anchor at x 100 that is 200 wide gives right 299.
    const QRect box(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    return history->TrackPopup(anchor, box.left(), box.top(), box.right(), box.bottom());
}

void StartAddressDrag(CZRO_DesktopManager *manager, QWidget *source)
{
    CZR_PanelApp *panel = manager ? manager->GetActivePanel() : nullptr;
    if (!panel)
        return;
    QString location;
    CDesktopAddressBar::PanelLocation(panel, &location);
    pf::ComPtr<pf::dnd::IDataObject> data;
    // Kind 2 is dragged as a shell item made from a path and kind 3 as an address shortcut. For
    // the other kinds no drag begins.
    switch (manager->addressBar().locationKind()) {
    case 2: {
        if (location.startsWith(QLatin1String("file:///")))
            location = location.mid(8).prepend(QLatin1Char('/'));
        const IdList item = PidlFromPath(location);
        if (item.isNull())
            return;
        data = pf::ComPtr<pf::dnd::IDataObject>::adopt(GetPidlDataObject(item.data()));
        break;
    }
    case 3:
        data = pf::ComPtr<pf::dnd::IDataObject>(MakeAddressShortcutData(location, panel->GetLocationTitle()));
        break;
    default:
        return;
    }
    if (!data)
        return;
    auto dropSource = pf::ComPtr<CCtrlDropSource>(new CCtrlDropSource);
    // The drop source is told which button holds the drag. The left one is assumed unless the
    // right one is down at this moment.
    const Qt::MouseButton button
        = QGuiApplication::mouseButtons() & Qt::RightButton ? Qt::RightButton : Qt::LeftButton;
    // The source needs the start position and button before DoDragDrop begins to ask it.
    dropSource->OnBeginDrag(QCursor::pos(), button);
    pf::u32 effect = 0;
    // A link is the one effect offered, so a target cannot move or copy the item. The effect that
    // comes back is not used.
    pf::dnd::DoDragDrop(data.get(), dropSource.get(), pf::dnd::DROPEFFECT_LINK, &effect, source);
}

CDesktopCommandUi::CDesktopCommandUi(CDesktopApp *app)
    : m_app(app)
{
}

void CDesktopCommandUi::attach(CZR_MainFrame *frame)
{
    // The mark is set even for a null frame. Methods that test m_attached then behave as part of
    // the running program and leave their stand-alone answers.
    m_frame = frame;
    m_attached = true;
}

CCtrlXPAddressBarEdit *CDesktopCommandUi::edit() const
{
    // Looked up anew for each call and null without a frame or its bars. Don't keep the pointer,
    // since a reload rebuilds the bars.
    return m_frame && m_frame->bars() ? m_frame->bars()->addressEdit() : nullptr;
}

CShellBrowserEngine *CDesktopCommandUi::engine() const
{
    // Null until both a frame was attached and a manager is served. The engine methods below turn
    // that into false, -1 or no action.
    return m_attached && m_manager ? m_manager->namespaceEngine() : nullptr;
}

// ---- the main frame

void CDesktopCommandUi::postCommand(unsigned id, qintptr lParam)
{
    // The command runs from the event loop, after the caller has returned. The QPointer drops it
    // when the frame is destroyed before then, and lParam is narrowed to int on the way.
    QPointer<CZR_MainFrame> f = m_frame;
    QTimer::singleShot(0, f, [f, id, lParam] {
        if (f)
            f->OnCommand(id, int(lParam));
    });
}

void CDesktopCommandUi::postSystemCommand(unsigned command)
{
    QPointer<CZR_MainFrame> f = m_frame;
    QTimer::singleShot(0, f, [f, command] {
        if (!f)
            return;
        // Every command other than scClose and scMaximize ends in showNormal.
        if (command == scClose)
            f->close();
        else if (command == scMaximize)
            f->showMaximized();
        else
            f->showNormal();
    });
}

CDesktopCommandUi::~CDesktopCommandUi()
{
    delete m_waitNotice.data();
}

void CDesktopCommandUi::showWaitNotice(const QString &text)
{
    // An empty text takes the notice away. The next text makes a new one, which relies on
    // m_waitNotice reading as null once its object is deleted.
    if (text.isEmpty()) {
        delete m_waitNotice.data();
        return;
    }
    if (!m_waitNotice)
        m_waitNotice = new CDlgNotifyText(m_frame);
    // The text has to be in place before CreateNotify, which is also called again when the notice
    // is already there.
    m_waitNotice->m_strText = text;
    m_waitNotice->CreateNotify(m_frame, 0);
}

void CDesktopCommandUi::raiseFrame()
{
    // Posted, so that the frame comes up after the window changes of the current event are done.
    QPointer<CZR_MainFrame> f = m_frame;
    QTimer::singleShot(0, f, [f] {
        if (f)
            f->raise();
    });
}

int CDesktopCommandUi::frameState() const
{
    const CZR_MainFrame *f = m_frame;
    // Minimised is tested first because a Qt window can carry both states at once: a maximised
    // window that was minimised counts as Minimised. No frame counts as Normal.
    return !f ? Normal : f->isMinimized() ? Minimised : f->isMaximized() ? Maximised : Normal;
}

bool CDesktopCommandUi::isFullScreen() const
{
    return m_frame && m_frame->isFullScreenMode();
}

void CDesktopCommandUi::setFullScreen(bool on)
{
    // Goes through the application's placement object instead of the frame, the same way
    // setFramePlacement does, so both share one full-screen state.
    if (m_app)
        m_app->placement().SetFullScreen(on);
}

bool CDesktopCommandUi::isStatusBarVisible() const
{
    // Qt reports a child of a hidden window as not visible, so this is false while the frame
    // itself is hidden, whatever was set for the bar.
    return m_frame && m_frame->statusBar()->isVisible();
}

void CDesktopCommandUi::showStatusBar(bool show)
{
    if (m_frame)
        m_frame->statusBar()->setVisible(show);
}

// The states' window placement and bar layout.
QRect CDesktopCommandUi::frameNormalGeometry() const
{
    const CZR_MainFrame *f = m_frame;
    if (!f)
        return QRect();
    // In the special states the rectangle to return to is given: an 800x600 window maximised on a
    // 1920x1080 screen still yields 800x600.
    return f->isMaximized() || f->isMinimized() || f->isFullScreen() ? f->normalGeometry() : f->geometry();
}

void CDesktopCommandUi::setFramePlacement(const QRect &rect, int showState)
{
    CZR_MainFrame *f = m_frame;
    if (!f || !m_app)
        return;
    // showState is read as 1 normal, 2 minimised, 3 maximised and 4 full screen. The placement
    // object hears of the change before the window itself is touched.
    m_app->placement().adoptWindowPlacement(rect, showState == 3);
    // Full screen is left before the geometry is set, so that the rectangle is applied to an
    // ordinary window.
    if (showState != 4 && f->isFullScreenMode())
        m_app->placement().SetFullScreen(false);
    // A minimised or maximised window is restored first, so that the rectangle below becomes its
    // visible place.
    if (showState == 1 && (f->isMaximized() || f->isMinimized()))
        f->showNormal();
    // A rectangle from a damaged or foreign record is not taken.
    if (rect.isValid())
        f->setGeometry(rect);
    // These states come after setGeometry, so that the rectangle stays as the one the window
    // returns to. State 4 is skipped when the frame is in full screen already.
    if (showState == 2)
        f->showMinimized();
    else if (showState == 3)
        f->showMaximized();
    else if (showState == 4 && !f->isFullScreenMode())
        m_app->placement().SetFullScreen(true);
}

bool CDesktopCommandUi::isFrameVisible() const
{
    return m_frame && m_frame->isVisible();
}

void CDesktopCommandUi::setFrameUpdatesEnabled(bool on)
{
    if (!m_frame)
        return;
    m_frame->setUpdatesEnabled(on);
    // Turning updates back on merely schedules a paint. repaint draws at once, before the caller
    // goes on.
    if (on)
        m_frame->repaint();
}

QByteArray CDesktopCommandUi::saveFrameDockState(int version) const
{
    return m_frame ? m_frame->saveState(version) : QByteArray();
}

bool CDesktopCommandUi::restoreFrameDockState(const QByteArray &state, int version)
{
    // Qt refuses a state saved under another version number, so this must be the number given to
    // saveFrameDockState. False also stands for a missing frame.
    return m_frame && m_frame->restoreState(state, version);
}

QString CDesktopCommandUi::frameTitle() const
{
    return m_frame ? m_frame->windowTitle() : QString();
}

void CDesktopCommandUi::setFrameTitle(const QString &title)
{
    if (m_frame)
        m_frame->setWindowTitle(title);
}

QWidget *CDesktopCommandUi::popupOwner() const
{
    return m_frame;
}

void CDesktopCommandUi::runMenuCommand(unsigned id)
{
    // The frame comes first. The manager takes the command directly only when no frame was ever
    // attached, so once a frame was attached and is gone the command is dropped.
    if (m_frame)
        m_frame->OnCommand(id, 0);
    else if (!m_attached && m_manager)
        m_manager->OnCommand(id, 0);
}

QWidget *CDesktopCommandUi::statusWindow() const
{
    return m_frame ? m_frame->statusBar() : nullptr;
}

bool CDesktopCommandUi::modalRunning() const
{
    // Qt knows just its own modal windows, so the depth kept by pf::ui is asked as well. Either
    // one is enough.
    return QApplication::activeModalWidget() != nullptr || pf::ui::ownerModalDepth() > 0;
}

bool CDesktopCommandUi::popupOpen() const
{
    return QApplication::activePopupWidget() != nullptr;
}

bool CDesktopCommandUi::clipboardOffers(const QString &mimeType) const
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // The clipboard may have no data object at all, which counts as not offering the type.
    return data && data->hasFormat(mimeType);
}

bool CDesktopCommandUi::inDialogWindow(QObject *target) const
{
    // The target may be an object that is no widget, which gives false. For a widget its top-level
    // window decides, so a button deep inside a dialog counts too.
    auto *widget = qobject_cast<QWidget *>(target);
    return widget && qobject_cast<QDialog *>(widget->window()) != nullptr;
}

// ---- the address bar's box

QString CDesktopCommandUi::addressText() const
{
    return edit() ? edit()->text() : QString();
}

void CDesktopCommandUi::setAddressText(const QString &text)
{
    if (CCtrlXPAddressBarEdit *e = edit())
        e->setText(text);
}

bool CDesktopCommandUi::addressTyped() const
{
    return edit() && edit()->isTyped();
}

void CDesktopCommandUi::clearAddressTyped()
{
    if (CCtrlXPAddressBarEdit *e = edit())
        e->setTyped(false);
}

void CDesktopCommandUi::markAddressTyped()
{
    if (CCtrlXPAddressBarEdit *e = edit())
        e->setTyped(true);
}

void CDesktopCommandUi::selectAddress()
{
    if (CCtrlXPAddressBarEdit *e = edit()) {
        e->setFocus();
        e->selectAll();
    }
}

bool CDesktopCommandUi::addressBarVisible() const
{
    return edit() && edit()->isVisible();
}

bool CDesktopCommandUi::addressHasFocus() const
{
    // The class is asked and not this frame's edit, so the answer does not depend on m_frame.
    return CCtrlXPAddressBarEdit::addressHasFocus();
}

QWidget *CDesktopCommandUi::addressEdit(QRect *box) const
{
    // A hidden bar's edit has no place to drop anything from.
    CCtrlXPAddressBarEdit *e = edit();
    if (e && !e->isVisible())
        return nullptr;
    // The box is in screen coordinates. It stays untouched when null is returned, so test the
    // pointer before using it.
    if (e && box)
        *box = QRect(e->mapToGlobal(QPoint(0, 0)), e->size());
    return e;
}

void CDesktopCommandUi::addressDropEnded()
{
    if (CCtrlXPAddressBarEdit *e = edit())
        e->EndDropped();
}

void CDesktopCommandUi::showAddress(const QString &text, int kind)
{
    CCtrlXPAddressBarEdit *e = edit();
    if (!e || !e->bar())
        return;
    CQXH_AddressBar::Address address;
    address.text = text;
    // Kind 1 and an empty text are shown without an icon of their own. The bar's current address
    // and the edit are both set below, so that the two agree.
    if (kind != 1 && !text.isEmpty()) {
        address.icon = AddressIcon(text);
        address.image = 0;
    }
    e->bar()->setCurrentAddress(address);
    e->ShowAddress(text, address.icon);
}

// ---- the shell engine and the desktop's opener

// Locating a folder starts with the engine finding it in its tree: an
// archive shown as a folder is one too, whatever the address bar typed.
bool CDesktopCommandUi::engineSelectFolder(const QString &folder)
{
    // Without the program a folder is found when it exists.
    if (!m_attached)
        return QFileInfo(folder).isDir();
    // The engine searches by id list and not by text. A path that yields no list ends as "not
    // found".
    CShellBrowserEngine *e = engine();
    const pf::shell::IdList list = PidlFromPath(folder);
    if (!e || list.isNull())
        return false;
    return e->FindTreeItem(list.data(), true, true, false) != 0;
}

bool CDesktopCommandUi::engineInvokeVerb(const pf::u8 *list, const QByteArray &verb)
{
    CShellBrowserEngine *e = engine();
    return e && e->menus().InvokeVerb(nullptr, list, verb);
}

void CDesktopCommandUi::engineRefreshFolder(const QString &folder)
{
    CShellBrowserEngine *e = engine();
    const pf::shell::IdList list = PidlFromPath(folder);
    if (e && !list.isNull())
        e->refresh().RefreshTreeItemOfPidl(list.data(), true);
}

void CDesktopCommandUi::engineRefreshTree()
{
    if (CShellBrowserEngine *e = engine())
        e->refresh().RefreshTreeItemOfPidl(pf::shell::IdList::empty().data(), true);
}

int CDesktopCommandUi::engineViewSetting(int n) const
{
    // Reading goes to the static options and works without an engine, with -1 for "no frame
    // attached". Writing needs the engine and is silently dropped without one.
    if (!m_attached)
        return -1;
    return CEngineOptions::GetExplorerOption(n);
}

void CDesktopCommandUi::setEngineViewSetting(int n, int value)
{
    if (CShellBrowserEngine *e = engine())
        e->options().SetExplorerOption(n, value);
}

bool CDesktopCommandUi::engineArchiveType(int type) const
{
    CShellBrowserEngine *e = engine();
    // False covers both a type that is switched off and a missing engine.
    return e && e->archives().IsExtensionEnabled(type);
}

bool CDesktopCommandUi::setEngineArchiveType(int type, bool shown)
{
    CShellBrowserEngine *e = engine();
    return e && e->archives().SetExtensionEnabled(type, shown, false);
}

bool CDesktopCommandUi::engineArchiveWatching() const
{
    CShellBrowserEngine *e = engine();
    return e && e->archives().fileOption() != 0;
}

bool CDesktopCommandUi::setEngineArchiveWatching(bool on)
{
    CShellBrowserEngine *e = engine();
    return e && e->archives().SetFileOption(on ? 1 : 0, false);
}

void CDesktopCommandUi::engineApplyArchiveOptions()
{
    if (CShellBrowserEngine *e = engine())
        e->archives().ApplyArchiveOptions();
}

// Busy while the engine's workers run a job.
bool CDesktopCommandUi::engineBusy() const
{
    const CShellBrowserEngine *e = engine();
    return e && e->watch().isBusy();
}

bool CDesktopCommandUi::openWithDesktop(const QString &target)
{
    return pf::shell::openWithDesktop(target, m_app ? &m_app->prompts() : nullptr);
}

// ---- the application's desktop-file commands

// The portable read-only mode; a read-only file can still be saved
// elsewhere, and Save offers just that.
bool CDesktopCommandUi::isReadOnly() const
{
    return m_app && m_app->session().workingCopiesOff();
}

void CDesktopCommandUi::saveDesktop()
{
    if (m_app)
        m_app->SaveDesktopFile(QString(), true, false);
}

void CDesktopCommandUi::openDesktop()
{
    if (m_app)
        m_app->OnOpenDesktop();
}

void CDesktopCommandUi::saveDesktopAs()
{
    if (m_app)
        m_app->SaveDesktopAs();
}

void CDesktopCommandUi::newDesktop()
{
    if (m_app)
        m_app->NewDesktop(false);
}

void CDesktopCommandUi::openRecentDesktop(int index)
{
    if (m_app)
        m_app->OpenRecentDesktop(index);
}

bool CDesktopCommandUi::buildRecentDesktops(pf::ui::Menu *menu, pf::u32 first, pf::u32 last)
{
    return m_app && m_app->BuildRecentDesktopsMenu(menu, first, last);
}

void CDesktopCommandUi::saveIfModified()
{
    if (m_app)
        m_app->SaveDesktopIfModified(1);
}

bool CDesktopCommandUi::setBusy(bool busy)
{
    if (!m_app)
        return false;
    // The former state is returned for the caller to put back. With two nested users the inner one
    // gets true and restores true, so the busy state lasts until the outer one restores false.
    const bool before = m_app->IsBusy();
    m_app->SetBusy(busy);
    return before;
}

void CDesktopCommandUi::reloadDesktop()
{
    CDesktopApp *app = m_app;
    if (!app)
        return;
    // A reload rebuilds the bars, so it waits until the menu that asked for it has returned. With
    // the frame as context the wait ends if the frame is destroyed.
    whenNoLoopIsNested(m_frame, [app] {
        // The file is read when the work runs, as another desktop may be current by then. A
        // desktop without a file is not reloaded, and a failed save stops the reload before
        // unsaved changes are lost.
        const QString file = app->session().currentFile();
        if (!file.isEmpty() && app->SaveDesktopFile(QString(), true, false))
            app->OpenDesktopFile(file, false, true, true, false);
    });
}

QString CDesktopCommandUi::desktopName() const
{
    return m_app ? m_app->session().title() : QString();
}

pf::u32 CDesktopCommandUi::defaultBrowserState(pf::u32 mask) const
{
    // The object is made for this one call, so the state is asked afresh each time and not kept.
    return pf::u32(DefaultBrowser(pf::Profile::program()).GetDefaultBrowserState(mask));
}

void CDesktopCommandUi::registerDefaultBrowser(pf::u32 word, pf::u32 changed)
{
    DefaultBrowser(pf::Profile::program()).SetDefaultBrowser(word, changed, QString());
}

bool CDesktopCommandUi::desktopProtected() const
{
    return m_app && m_app->session().password().hasPassword;
}

void CDesktopCommandUi::setDesktopPassword(const QString &password)
{
    if (!m_app)
        return;
    // This is a reference, so the lines below change the session itself. An empty password takes
    // the protection off; recordDue is set in either case, and nothing is written to a file here.
    DesktopPasswordState &p = m_app->session().password();
    p.password = password;
    p.hasPassword = !password.isEmpty();
    p.recordDue = true;
}

std::pair<int, int> CDesktopCommandUi::autosave() const
{
    // Without an application the answer is mode 0 with 10 minutes.
    return m_app ? std::pair { m_app->session().autosave().mode(), m_app->session().autosave().minutes() }
                 : std::pair { 0, 10 };
}

void CDesktopCommandUi::setAutosave(int mode, int minutes)
{
    if (m_app)
        m_app->session().SetAutosave(mode, minutes);
}

int CDesktopCommandUi::handOverPage(const QString &text, bool toLinks)
{
    pf::ipc::InstanceManager *instance = m_app ? m_app->instanceManager() : nullptr;
    if (!instance)
        return 2;
    // The result is 0 for posted and 1 for a text that is too long. Any other outcome, a missing
    // instance manager included, is 2.
    switch (pf::ipc::postPageHandOver(*instance, text, toLinks)) {
    case pf::ipc::RequestResult::Posted:
        return 0;
    case pf::ipc::RequestResult::TooLong:
        return 1;
    default:
        return 2;
    }
}

// ---- the dialogs

int CDesktopCommandUi::mailLinksDialog(MailLinkNode &root, int dialog, int includeComment)
{
    // Both branches return -1 when the dialog is not accepted, else 0 or 1 for the comment choice.
    // Here the link's texts go in as copies and that choice is all that comes back.
    if (dialog == 799) {
        CDlgSendSectionLink box(m_frame);
        box.m_name = root.name;
        box.m_link = root.address;
        box.m_comment = root.comment;
        box.m_includeComment = includeComment != 0;
        return box.DoModal() == 1 ? int(box.m_includeComment) : -1;
    }
    CZRO_DesktopManager *manager = m_manager;
    // The dialog fetches its icons through this callback. Without a manager or an icon store it
    // gets an empty icon.
    CDlgSendDrawerLinks box(m_frame, [manager](const CGuid &id) {
        const CZR_Images *icons = manager ? manager->iconStore() : nullptr;
        return icons ? QIcon(QPixmap::fromImage(icons->GetIcon(id, true))) : QIcon();
    });
    // The dialog works on the caller's own tree through this pointer, so root has to stay alive
    // until DoModal returns.
    box.m_root = &root;
    box.m_includeComment = includeComment != 0;
    return box.DoModal() == 1 ? int(box.m_includeComment) : -1;
}

bool CDesktopCommandUi::sendMail(const QString &subject, const QString &text)
{
    return SendMailAsync(subject, text, QString());
}

bool CDesktopCommandUi::canSendMail() const
{
    return m_attached;
}

int CDesktopCommandUi::aboutDialog()
{
    CDlgAbout dialog(m_frame);
    return dialog.DoModal();
}

void CDesktopCommandUi::tipOfTheDay(bool forced)
{
    CDlgTipOfTheDay dialog(QStringLiteral("VDTips.tip"), m_frame);
    // The dialog object is built first because it holds the start-up choice tested here. A forced
    // call shows the tip even when that choice is off.
    if (!forced && !dialog.m_bStartup)
        return;
    dialog.DoModal();
}

bool CDesktopCommandUi::dialUpConnect(
    DialUpChoice &choice, const std::function<bool(const QString &)> &settings)
{
    return RunRasConnectDialog(choice, settings, m_frame);
}

QString CDesktopCommandUi::openLocation()
{
    CDlgOpenLocation dialog(m_frame, GetPathResolver());
    // An empty string stands for a dialog that was not accepted.
    return dialog.DoModal() == 1 ? dialog.result() : QString();
}

QString CDesktopCommandUi::folderDropDown(
    QWidget *anchor, const QString &root, const QString &current, int *width, int *height)
{
    return ShowFolderPathDropDown(engine(), anchor, root, current, width, height);
}

QString CDesktopCommandUi::folderTreeDropDown(
    QWidget *anchor, const QString &current, int height, unsigned flags)
{
    return ShowEngineFolderDropDown(engine(), anchor, current, height, flags);
}

CDesktopKeyFilter *InstallDesktopCommandUi(
    CDesktopCommandUi &ui, CZRO_DesktopManager *manager, CZR_MainFrame *frame)
{
    // The manager is used without a test from here on, so it must not be null. Each call for a new
    // desktop points the static helpers below to the new manager and frame.
    ui.serve(manager);
    ui.attach(frame);
    // One user interface of the states for the program; it follows the frame.
    static CStateUi stateUi;
    stateUi.setOwner(frame);
    manager->states().setStateUi(&stateUi);
    manager->states().stateContext().beep = [] { pf::ui::messageBeep(pf::ui::MB_OK); };
    // The Internet cleanup: the web profile's traces, "Cleanup System" over
    // the frame and the "Internet Cleanup" window of a run.
    static std::unique_ptr<CBrowserTraces> traces;
    static std::unique_ptr<CCleanupUi> cleanupUi;
    // The cleanup host below gets bare pointers to this object and to the window helper. The
    // statics keep both alive until the next call replaces them.
    traces = std::make_unique<CBrowserTraces>([manager] {
        if (CUrlHistoryDropDown *typed = manager->managers().urlHistory())
            typed->Load();
    });
    cleanupUi = std::make_unique<CCleanupUi>(frame);
    manager->wiring().setCleanupHost(
        { traces.get(), cleanupUi.get(), [frame]() -> std::unique_ptr<CProgressSink> {
             // Each run gets a window of its own, and whoever calls the factory owns it. It is
             // fully set up before it is shown.
             auto window = std::make_unique<CDlgProgress>(frame, nullptr, false);
             window->setObjectName(QStringLiteral("423"));
             window->setWindowTitle(pf::loadString(IDS_INTERNET_CLEANUP));
             window->SetOperation(pf::loadString(IDS_CLEANUP_PLEASE_WAIT));
             // It repaints between the steps.
             window->SetYield(true);
             window->show();
             return window;
         } });
    // Their messages over the active window.
    static pf::ui::MessageBoxPrompts statePrompts(pf::StringTable::text(IDS_VELUNOR_DESKTOP_WARNING));
    // The object is static, so its text is loaded on the first call and kept for later desktops.
    manager->states().setStatePrompts(&statePrompts);
    // The panels' shell views merge their menus into the bars' menus, those
    // of the desktop open when they call.
    auto bars = [] {
        // No manager is captured here: the menu host is one shared object and its callbacks can
        // outlast this desktop. With no desktop open they answer E_FAIL.
        CZRO_DesktopManager *current = GetDesktopManager();
        return current ? current->managers().toolbarManager() : nullptr;
    };
    ShellMenuHost &menus = ShellMenuHost::instance();
    menus.insertMenus = [](pf::ui::Menu *shared, int widths[6]) {
        CZRO_DesktopManager *current = GetDesktopManager();
        return current ? current->InsertSharedMenus(shared, widths) : pf::E_FAIL;
    };
    menus.setMenu = [bars](pf::ui::Menu *shared, QObject *window, pf::shell::IViewCommands *view) {
        CZRO_ToolbarManager *toolbars = bars();
        return toolbars ? toolbars->SetMenu(shared, window, view) : pf::E_FAIL;
    };
    menus.removeMenus = [](pf::ui::Menu *shared) {
        CZRO_DesktopManager *current = GetDesktopManager();
        return current ? current->RemoveSharedMenus(shared) : pf::E_FAIL;
    };
    // The keys reach the Desktop Manager before the focus widget.
    auto *filter = new CDesktopKeyFilter(manager, frame);
    // A filter on the application sees events for the widgets of every window before they do. Qt
    // takes it out by itself when the filter is deleted.
    qApp->installEventFilter(filter);
    // The boxes' completion offers the typed addresses of the URL history
    // while this desktop lives (its owner deletes the filter first).
    CCtrlXPAddressBarEdit::setHistorySource([manager, alive = QPointer<CDesktopKeyFilter>(filter)] {
        // The QPointer turns null with the filter's deletion and is the one guard for the bare
        // manager pointer. The filter must therefore go before the manager, or this call would
        // reach a dead object.
        CUrlHistoryDropDown *history = alive ? manager->managers().urlHistory() : nullptr;
        return history ? history->entries() : QStringList();
    });
    CCtrlXPAddressBarEdit::setDragCallback(
        [manager, alive = QPointer<CDesktopKeyFilter>(filter)](QWidget *source) {
            // The drag callback belongs to the edit class and not to one edit, so it can be called
            // after this desktop is closed; then it does nothing.
            if (alive)
                StartAddressDrag(manager, source);
        });
    // The content's hooks follow the same rule: once the filter is gone, this one gives an empty
    // string and the next one drops the address.
    manager->managers().content().ui.urlHistory
        = [manager, alive = QPointer<CDesktopKeyFilter>(filter)](
              QWidget *anchor) { return alive ? ShowUrlHistoryUnder(manager, anchor) : QString(); };
    manager->managers().content().ui.addToUrlHistory
        = [manager, alive = QPointer<CDesktopKeyFilter>(filter)](const QString &address) {
              if (CUrlHistoryDropDown *history = alive ? manager->managers().urlHistory() : nullptr)
                  history->AddUrl(address);
          };
    // The caller takes over the filter. Deleting it ends the key handling and silences the four
    // callbacks that hold a QPointer to it.
    return filter;
}
