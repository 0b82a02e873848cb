// The windows' side of the Desktop Manager's commands: the main frame's
// states and posted commands, the application's file commands, the About,
// tip and open-location dialogs, the pop-up menus of the panels, the one
// message box and the desktop's opener; and the key filter on the
// application.

#include "desktop/app/DesktopCommandUi.h"

#include "desktop/app/BrowserTraces.h"
#include "desktop/app/DesktopApp.h"
#include "desktop/app/DlgProgress.h"
#include "desktop/app/ZR_MainFrame.h"
#include "desktop/browser/DropDownFrame.h"
#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/browser/ShellMenuHost.h"
#include "desktop/content/ContentServices.h"
#include "desktop/content/ZR_PathResolver.h"
#include "desktop/controls/DlgAbout.h"
#include "desktop/controls/DlgOpenLocation.h"
#include "desktop/controls/DlgSendLinks.h"
#include "desktop/controls/DlgTipOfTheDay.h"
#include "desktop/controls/DropTargets.h"
#include "desktop/controls/MailSender.h"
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
#include "platform/dnd/DragDrop.h"
#include "platform/registry/Profile.h"
#include "platform/shell/Execute.h"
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
    const int wait = QThread::currentThread()->loopLevel() > 1 ? 50 : 0;
    QTimer::singleShot(wait, context, [context, work = std::move(work)]() mutable {
        if (QThread::currentThread()->loopLevel() > 1)
            return whenNoLoopIsNested(context, std::move(work));
        work();
    });
}

// The address bar's box as the Desktop Manager's commands see it.
void InstallAddressBarHooks(DesktopCommandHooks &hooks, QPointer<CZR_MainFrame> f)
{
    auto edit
        = [f]() -> CCtrlXPAddressBarEdit * { return f && f->bars() ? f->bars()->addressEdit() : nullptr; };
    hooks.addressText = [edit] { return edit() ? edit()->text() : QString(); };
    hooks.setAddressText = [edit](const QString &text) {
        if (CCtrlXPAddressBarEdit *e = edit())
            e->setText(text);
    };
    hooks.addressTyped = [edit] { return edit() && edit()->isTyped(); };
    hooks.clearAddressTyped = [edit] {
        if (CCtrlXPAddressBarEdit *e = edit())
            e->setTyped(false);
    };
    hooks.markAddressTyped = [edit] {
        if (CCtrlXPAddressBarEdit *e = edit())
            e->setTyped(true);
    };
    hooks.selectAddress = [edit] {
        if (CCtrlXPAddressBarEdit *e = edit()) {
            e->setFocus();
            e->selectAll();
        }
    };
    hooks.addressBarVisible = [edit] { return edit() && edit()->isVisible(); };
    hooks.addressHasFocus = [] { return CCtrlXPAddressBarEdit::addressHasFocus(); };
    hooks.addressEdit = [edit](QRect *box) -> QWidget * {
        // A hidden bar's edit has no place to drop anything from.
        CCtrlXPAddressBarEdit *e = edit();
        if (e && !e->isVisible())
            return nullptr;
        if (e && box)
            *box = QRect(e->mapToGlobal(QPoint(0, 0)), e->size());
        return e;
    };
    hooks.addressDropEnded = [edit] {
        if (CCtrlXPAddressBarEdit *e = edit())
            e->EndDropped();
    };
    hooks.showAddress = [edit](const QString &text, int kind) {
        CCtrlXPAddressBarEdit *e = edit();
        if (!e || !e->bar())
            return;
        CQXH_AddressBar::Address address;
        address.text = text;
        if (kind != 1 && !text.isEmpty()) {
            address.icon = AddressIcon(text);
            address.image = 0;
        }
        e->bar()->setCurrentAddress(address);
        e->ShowAddress(text, address.icon);
    };
}

} // namespace

QString ShowUrlHistoryUnder(CZRO_DesktopManager *manager, QWidget *anchor)
{
    CUrlHistoryDropDown *history = manager ? manager->managers().urlHistory() : nullptr;
    if (!history || !anchor)
        return {};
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
    case 3: {
        const CZR_PanelView *view = panel->activeView();
        data = pf::ComPtr<pf::dnd::IDataObject>(
            MakeAddressShortcutData(location, view ? view->sectionName() : QString()));
        break;
    }
    default:
        return;
    }
    if (!data)
        return;
    auto dropSource = pf::ComPtr<CCtrlDropSource>(new CCtrlDropSource);
    const Qt::MouseButton button
        = QGuiApplication::mouseButtons() & Qt::RightButton ? Qt::RightButton : Qt::LeftButton;
    dropSource->OnBeginDrag(QCursor::pos(), button);
    pf::u32 effect = 0;
    pf::dnd::DoDragDrop(data.get(), dropSource.get(), pf::dnd::DROPEFFECT_LINK, &effect, source);
}

CDesktopKeyFilter *InstallDesktopCommandUi(
    CZRO_DesktopManager *manager, CZR_MainFrame *frame, CDesktopApp *app)
{
    QPointer<CZR_MainFrame> f(frame);
    DesktopCommandHooks hooks;
    hooks.postCommand = [f](unsigned id, qintptr lParam) {
        QTimer::singleShot(0, f, [f, id, lParam] {
            if (f)
                f->OnCommand(id, int(lParam));
        });
    };
    hooks.postSystemCommand = [f](unsigned command) {
        QTimer::singleShot(0, f, [f, command] {
            if (!f)
                return;
            if (command == DesktopCommandHooks::scClose)
                f->close();
            else if (command == DesktopCommandHooks::scMaximize)
                f->showMaximized();
            else
                f->showNormal();
        });
    };
    hooks.raiseFrame = [f] {
        QTimer::singleShot(0, f, [f] {
            if (f)
                f->raise();
        });
    };
    hooks.frameState = [f] {
        return !f              ? 0
            : f->isMinimized() ? int(DesktopCommandHooks::Minimised)
            : f->isMaximized() ? int(DesktopCommandHooks::Maximised)
                               : int(DesktopCommandHooks::Normal);
    };
    hooks.isFullScreen = [f] { return f && f->isFullScreenMode(); };
    hooks.setFullScreen = [app](bool on) { app->placement().SetFullScreen(on); };
    hooks.isStatusBarVisible = [f] { return f && f->statusBar()->isVisible(); };
    hooks.showStatusBar = [f](bool show) {
        if (f)
            f->statusBar()->setVisible(show);
    };
    // The states' window placement and bar layout.
    hooks.frameNormalGeometry = [f] {
        if (!f)
            return QRect();
        return f->isMaximized() || f->isMinimized() || f->isFullScreen() ? f->normalGeometry()
                                                                         : f->geometry();
    };
    hooks.setFramePlacement = [f, app](const QRect &rect, int showState) {
        if (!f)
            return;
        app->placement().adoptWindowPlacement(rect, showState == 3);
        if (showState != 4 && f->isFullScreenMode())
            app->placement().SetFullScreen(false);
        if (showState == 1 && (f->isMaximized() || f->isMinimized()))
            f->showNormal();
        // A rectangle from a damaged or foreign record is not taken.
        if (rect.isValid())
            f->setGeometry(rect);
        if (showState == 2)
            f->showMinimized();
        else if (showState == 3)
            f->showMaximized();
        else if (showState == 4 && !f->isFullScreenMode())
            app->placement().SetFullScreen(true);
    };
    hooks.isFrameVisible = [f] { return f && f->isVisible(); };
    hooks.setFrameUpdatesEnabled = [f](bool on) {
        if (!f)
            return;
        f->setUpdatesEnabled(on);
        if (on)
            f->repaint();
    };
    hooks.saveFrameDockState = [f](int version) { return f ? f->saveState(version) : QByteArray(); };
    hooks.restoreFrameDockState
        = [f](const QByteArray &state, int version) { return f && f->restoreState(state, version); };
    hooks.desktopName = [app] { return app->session().title(); };
    hooks.frameTitle = [f] { return f ? f->windowTitle() : QString(); };
    hooks.setFrameTitle = [f](const QString &title) {
        if (f)
            f->setWindowTitle(title);
    };
    // The portable read-only mode; a read-only file can still be saved
    // elsewhere, and Save offers just that.
    hooks.isReadOnly = [app] { return app->session().workingCopiesOff(); };
    hooks.saveDesktop = [app] { app->SaveDesktopFile(QString(), true, false); };
    hooks.openDesktop = [app] { app->OnOpenDesktop(); };
    hooks.saveDesktopAs = [app] { app->SaveDesktopAs(); };
    hooks.newDesktop = [app] { app->NewDesktop(false); };
    hooks.openRecentDesktop = [app](int index) { app->OpenRecentDesktop(index); };
    hooks.buildRecentDesktops = [app](pf::ui::Menu *menu, pf::u32 first, pf::u32 last) {
        return app->BuildRecentDesktopsMenu(menu, first, last);
    };
    hooks.saveIfModified = [app] { app->SaveDesktopIfModified(1); };
    hooks.setBusy = [app](bool busy) {
        const bool before = app->IsBusy();
        app->SetBusy(busy);
        return before;
    };
    hooks.reloadDesktop = [app, f] {
        whenNoLoopIsNested(f, [app] {
            const QString file = app->session().currentFile();
            if (!file.isEmpty() && app->SaveDesktopFile(QString(), true, false))
                app->OpenDesktopFile(file, false, true, true, false);
        });
    };
    hooks.aboutDialog = [f] {
        CDlgAbout dialog(f);
        return dialog.DoModal();
    };
    hooks.tipOfTheDay = [f](bool forced) {
        CDlgTipOfTheDay dialog(QStringLiteral("VDTips.tip"), f);
        if (!forced && !dialog.m_bStartup)
            return;
        dialog.DoModal();
    };
    hooks.openLocation = [f] {
        CDlgOpenLocation dialog(f, GetPathResolver());
        return dialog.DoModal() == 1 ? dialog.result() : QString();
    };
    hooks.mailLinksDialog = [f, manager](MailLinkNode &root, int dialog, int includeComment) {
        if (dialog == 799) {
            CDlgSendSectionLink box(f);
            box.m_name = root.name;
            box.m_link = root.address;
            box.m_comment = root.comment;
            box.m_includeComment = includeComment != 0;
            return box.DoModal() == 1 ? int(box.m_includeComment) : -1;
        }
        CDlgSendDrawerLinks box(f, [manager](const CGuid &id) {
            const CZR_Images *icons = manager->iconStore();
            return icons ? QIcon(QPixmap::fromImage(icons->GetIcon(id, true))) : QIcon();
        });
        box.m_root = &root;
        box.m_includeComment = includeComment != 0;
        return box.DoModal() == 1 ? int(box.m_includeComment) : -1;
    };
    hooks.sendMail
        = [](const QString &subject, const QString &text) { return SendMailAsync(subject, text, QString()); };
    hooks.clipboardOffers = [](const QString &mimeType) {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        return data && data->hasFormat(mimeType);
    };
    hooks.folderDropDown
        = [manager](QWidget *anchor, const QString &root, const QString &current, int *width, int *height) {
              return ShowFolderPathDropDown(manager->namespaceEngine(), anchor, root, current, width, height);
          };
    hooks.popupOwner = [f]() -> QWidget * { return f; };
    hooks.statusWindow = [f]() -> QWidget * { return f ? f->statusBar() : nullptr; };
    hooks.runMenuCommand = [f](unsigned id) {
        if (f)
            f->OnCommand(id, 0);
    };
    hooks.modalRunning
        = [] { return QApplication::activeModalWidget() != nullptr || pf::ui::ownerModalDepth() > 0; };
    hooks.popupOpen = [] { return QApplication::activePopupWidget() != nullptr; };
    hooks.inDialogWindow = [](QObject *target) {
        auto *widget = qobject_cast<QWidget *>(target);
        return widget && qobject_cast<QDialog *>(widget->window()) != nullptr;
    };
    hooks.openWithDesktop = [app](const QString &target) {
        return pf::shell::openWithDesktop(target, app ? &app->prompts() : nullptr);
    };
    hooks.handOverPage = [app](const QString &text, bool toLinks) {
        pf::ipc::InstanceManager *instance = app ? app->instanceManager() : nullptr;
        if (!instance)
            return 2;
        switch (pf::ipc::postPageHandOver(*instance, text, toLinks)) {
        case pf::ipc::RequestResult::Posted:
            return 0;
        case pf::ipc::RequestResult::TooLong:
            return 1;
        default:
            return 2;
        }
    };
    // The shell engine's view and archive settings.
    const auto engine = [manager] { return manager ? manager->namespaceEngine() : nullptr; };
    // Locating a folder starts with the engine finding it in its tree: an
    // archive shown as a folder is one too, whatever the address bar typed.
    hooks.engineSelectFolder = [engine](const QString &folder) {
        CShellBrowserEngine *e = engine();
        const pf::shell::IdList list = PidlFromPath(folder);
        if (!e || list.isNull())
            return false;
        return e->FindTreeItem(list.data(), true, true, false) != 0;
    };
    hooks.engineInvokeVerb = [engine](const pf::u8 *list, const QByteArray &verb) {
        CShellBrowserEngine *e = engine();
        return e && e->menus().InvokeVerb(nullptr, list, verb);
    };
    hooks.engineRefreshFolder = [engine](const QString &folder) {
        CShellBrowserEngine *e = engine();
        const pf::shell::IdList list = PidlFromPath(folder);
        if (e && !list.isNull())
            e->refresh().RefreshTreeItemOfPidl(list.data(), true);
    };
    hooks.engineRefreshTree = [engine] {
        if (CShellBrowserEngine *e = engine())
            e->refresh().RefreshTreeItemOfPidl(pf::shell::IdList::empty().data(), true);
    };
    hooks.engineViewSetting = [](int n) { return CEngineOptions::GetExplorerOption(n); };
    hooks.setEngineViewSetting = [engine](int n, int value) {
        if (CShellBrowserEngine *e = engine())
            e->options().SetExplorerOption(n, value);
    };
    hooks.engineArchiveType = [engine](int type) {
        CShellBrowserEngine *e = engine();
        return e && e->archives().IsExtensionEnabled(type);
    };
    hooks.setEngineArchiveType = [engine](int type, bool shown) {
        CShellBrowserEngine *e = engine();
        return e && e->archives().SetExtensionEnabled(type, shown, false);
    };
    hooks.engineArchiveWatching = [engine] {
        CShellBrowserEngine *e = engine();
        return e && e->archives().fileOption() != 0;
    };
    hooks.setEngineArchiveWatching = [engine](bool on) {
        CShellBrowserEngine *e = engine();
        return e && e->archives().SetFileOption(on ? 1 : 0, false);
    };
    hooks.engineApplyArchiveOptions = [engine] {
        if (CShellBrowserEngine *e = engine())
            e->archives().ApplyArchiveOptions();
    };
    hooks.defaultBrowserState = [](pf::u32 mask) {
        return pf::u32(DefaultBrowser(pf::Profile::program()).GetDefaultBrowserState(mask));
    };
    hooks.registerDefaultBrowser = [](pf::u32 word, pf::u32 changed) {
        DefaultBrowser(pf::Profile::program()).SetDefaultBrowser(word, changed, QString());
    };
    hooks.desktopProtected = [app] { return app && app->session().password().hasPassword; };
    hooks.setDesktopPassword = [app](const QString &password) {
        if (!app)
            return;
        DesktopPasswordState &p = app->session().password();
        p.password = password;
        p.hasPassword = !password.isEmpty();
        p.recordDue = true;
    };
    hooks.autosave = [app] {
        return app ? std::pair { app->session().autosaveMode(), app->session().autosaveMinutes() }
                   : std::pair { 0, 10 };
    };
    hooks.setAutosave = [app](int mode, int minutes) {
        if (app)
            app->session().SetAutosave(mode, minutes);
    };
    InstallAddressBarHooks(hooks, f);
    manager->wiring().setCommandHooks(std::move(hooks));
    // One user interface of the states for the program; it follows the frame.
    static CStateUi stateUi;
    stateUi.setOwner(frame);
    manager->states().setStateUi(&stateUi);
    manager->states().stateContext().beep = [] { pf::ui::messageBeep(pf::ui::MB_OK); };
    // The Internet cleanup: the web profile's traces, "Cleanup System" over
    // the frame and the "Internet Cleanup" window of a run.
    static std::unique_ptr<CBrowserTraces> traces;
    static std::unique_ptr<CCleanupUi> cleanupUi;
    traces = std::make_unique<CBrowserTraces>([manager] {
        if (CUrlHistoryDropDown *typed = manager->managers().urlHistory())
            typed->Load();
    });
    cleanupUi = std::make_unique<CCleanupUi>(frame);
    manager->wiring().setCleanupHost(
        { traces.get(), cleanupUi.get(), [frame]() -> std::unique_ptr<CProgressSink> {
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
    manager->states().setStatePrompts(&statePrompts);
    // The panels' shell views merge their menus into the bars' menus, those
    // of the desktop open when they call.
    auto bars = [] {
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
    qApp->installEventFilter(filter);
    // The boxes' completion offers the typed addresses of the URL history
    // while this desktop lives (its owner deletes the filter first).
    CCtrlXPAddressBarEdit::setHistorySource([manager, alive = QPointer<CDesktopKeyFilter>(filter)] {
        CUrlHistoryDropDown *history = alive ? manager->managers().urlHistory() : nullptr;
        return history ? history->entries() : QStringList();
    });
    CCtrlXPAddressBarEdit::setDragCallback(
        [manager, alive = QPointer<CDesktopKeyFilter>(filter)](QWidget *source) {
            if (alive)
                StartAddressDrag(manager, source);
        });
    contentServices().ui.urlHistory
        = [manager, alive = QPointer<CDesktopKeyFilter>(filter)](
              QWidget *anchor) { return alive ? ShowUrlHistoryUnder(manager, anchor) : QString(); };
    return filter;
}
