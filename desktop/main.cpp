#include "desktop/app/DesktopApp.h"
#include "desktop/app/DesktopManagerDocument.h"
#include "desktop/browser/ui/BrowserPrompts.h"
#include "desktop/content/ui/ContentUi.h"
#include "desktop/controls/DesktopPrompts.h"
#include "desktop/controls/SmallPrompts.h"
#include "desktop/web/ui/BrowserWindowList.h"
#include "platform/dnd/ShellDataObjects.h"
#include "platform/dnd/ui/ClipboardVerbs.h"
#include "platform/shell/views/FolderView.h"
#include "platform/ui/MenuPopup.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    // The web engine's views need it before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Folders hand out data objects and take drops; "cut", "copy" and
    // "paste" reach the clipboard, asking before a file is replaced.
    static CDesktopPrompts filePrompts;
    pf::dnd::installShellDataObjects();
    pf::dnd::installClipboardVerbs(filePrompts);
    // "open", "properties" and deleting for good from the folders' menus.
    InstallShellVerbWindows(filePrompts);
    // Folders show the platform's folder view; menus pop up as QMenus.
    pf::shell::installFolderViews();
    pf::ui::installMenuTracker();
    // The content's menus, choosers and questions get their widgets.
    installContentUi();
    // The internal web browser's windows for the desktop's commands.
    InstallBrowserWindows();
    DesktopAppEnvironment environment;
    environment.documentFactory = CDesktopManagerDocument::programFactory();
    return CDesktopApp::run(argc, argv, std::move(environment));
}
