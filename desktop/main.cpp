#include "desktop/app/DesktopApp.h"
#include "desktop/app/DesktopManagerDocument.h"
#include "desktop/controls/SmallPrompts.h"
#include "platform/dnd/ClipboardVerbs.h"
#include "platform/dnd/ShellDataObjects.h"

int main(int argc, char **argv)
{
    // Folders hand out data objects and take drops; "cut", "copy" and
    // "paste" reach the clipboard, asking before a file is replaced.
    pf::dnd::installShellDataObjects();
    pf::dnd::installClipboardVerbs();
    installReplacePrompt();
    DesktopAppEnvironment environment;
    environment.documentFactory = CDesktopManagerDocument::programFactory();
    return CDesktopApp::run(argc, argv, std::move(environment));
}
