#pragma once
// What the desktop program installs before it starts (its main, and the
// start-up bench that starts the program's own document the same way).

#include "desktop/browser/ui/BrowserPrompts.h"
#include "desktop/content/ui/ContentUi.h"
#include "desktop/controls/DesktopPrompts.h"
#include "desktop/web/ui/BrowserWindowList.h"
#include "platform/dnd/ShellDataObjects.h"
#include "platform/dnd/ui/ClipboardVerbs.h"
#include "platform/shell/views/FolderView.h"
#include "platform/ui/MenuPopup.h"

inline void installProgramServices()
{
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
}
