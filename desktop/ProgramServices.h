#pragma once
// What the desktop program installs before it starts (its main, and the
// start-up bench that starts the program's own document the same way).

#include "desktop/browser/ui/DesktopVerbs.h"
#include "desktop/content/ui/ContentUi.h"
#include "desktop/controls/DesktopPrompts.h"
#include "desktop/web/ui/BrowserWindowList.h"
#include "platform/dnd/ShellDataObjects.h"
#include "platform/dnd/ui/ClipboardVerbs.h"
#include "platform/shell/views/FolderView.h"
#include "platform/ui/MenuPopup.h"

// The handler of the verbs of the folders' menus it returns lives as long as
// the program.
inline pf::shell::IVerbHandler &installProgramServices()
{
    // Folders hand out data objects and take drops, asking before a file
    // is replaced.
    static CDesktopPrompts filePrompts;
    pf::dnd::installShellDataObjects();
    pf::dnd::installFolderDropTargets(filePrompts);
    // "open", "properties", deleting for good, "cut", "copy" and "paste"
    // from the folders' menus.
    static CDesktopVerbs verbs(filePrompts);
    // Folders show the platform's folder view; menus pop up as QMenus.
    pf::shell::installFolderViews();
    pf::ui::installMenuTracker();
    // The content's menus, choosers and questions get their widgets.
    installContentUi();
    // The internal web browser's windows for the desktop's commands.
    InstallBrowserWindows();
    return verbs;
}
