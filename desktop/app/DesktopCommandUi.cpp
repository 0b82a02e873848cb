// The windows' side of the Desktop Manager's commands: the main frame's
// states and posted commands, the application's file commands, the About,
// tip and open-location dialogs, the pop-up menus of the panels, the one
// message box and the desktop's opener; and the key filter on the
// application.

#include "desktop/app/DesktopCommandUi.h"

#include "desktop/app/DesktopApp.h"
#include "desktop/app/ZR_MainFrame.h"
#include "desktop/browser/ShellMenuHost.h"
#include "desktop/content/ZR_PathResolver.h"
#include "desktop/controls/DlgAbout.h"
#include "desktop/controls/DlgOpenLocation.h"
#include "desktop/controls/DlgTipOfTheDay.h"
#include "desktop/manager/DesktopKeyFilter.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "platform/shell/Execute.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/StringTable.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>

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
    hooks.frameState = [f] {
        return !f              ? 0
            : f->isMinimized() ? int(DesktopCommandHooks::Minimised)
            : f->isMaximized() ? int(DesktopCommandHooks::Maximised)
                               : int(DesktopCommandHooks::Normal);
    };
    hooks.isFullScreen = [f] { return f && f->isFullScreenMode(); };
    hooks.setFullScreen = [app](bool on) { app->SetFullScreen(on); };
    hooks.isStatusBarVisible = [f] { return f && f->statusBar()->isVisible(); };
    hooks.showStatusBar = [f](bool show) {
        if (f)
            f->statusBar()->setVisible(show);
    };
    hooks.updateTitle = [app, f] {
        if (f)
            f->setWindowTitle(app->title() + QStringLiteral(" - Velunor Desktop"));
    };
    hooks.isReadOnly = [app] { return app->isReadOnlyUse(); };
    hooks.saveDesktop = [app] { app->SaveDesktopFile(QString(), true, false); };
    hooks.openDesktop = [app] { app->OnOpenDesktop(); };
    hooks.saveDesktopAs = [app] { app->SaveDesktopAs(); };
    hooks.newDesktop = [app] { app->NewDesktop(false); };
    hooks.openRecentDesktop = [app](int index) { app->OpenRecentDesktop(index); };
    hooks.saveIfModified = [app] { app->SaveDesktopIfModified(1); };
    hooks.messageBox = [f](const QString &text, const QString &caption, unsigned style) {
        return pf::ui::messageBox(f, text, caption, style);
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
    hooks.popupOwner = [f]() -> QWidget * { return f; };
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
    hooks.openWithDesktop = [](const QString &target) { return pf::shell::openWithDesktop(target); };
    manager->setCommandHooks(std::move(hooks));
    // The panels' shell views merge their menus into the bars' menus, those
    // of the desktop open when they call.
    auto bars = [] {
        CZRO_DesktopManager *current = GetDesktopManager();
        return current ? current->toolbarManager() : nullptr;
    };
    ShellMenuHost &menus = ShellMenuHost::instance();
    menus.insertMenus = [bars](pf::ui::Menu *shared, int widths[6]) {
        CZRO_ToolbarManager *toolbars = bars();
        return toolbars ? toolbars->InsertMenus(shared, widths) : pf::E_FAIL;
    };
    menus.setMenu = [bars](pf::ui::Menu *shared, QObject *window, pf::shell::IViewCommands *view) {
        CZRO_ToolbarManager *toolbars = bars();
        return toolbars ? toolbars->SetMenu(shared, window, view) : pf::E_FAIL;
    };
    menus.removeMenus = [bars](pf::ui::Menu *shared) {
        CZRO_ToolbarManager *toolbars = bars();
        return toolbars ? toolbars->RemoveMenus(shared) : pf::E_FAIL;
    };
    // The keys reach the Desktop Manager before the focus widget.
    auto *filter = new CDesktopKeyFilter(manager, frame);
    qApp->installEventFilter(filter);
    return filter;
}
