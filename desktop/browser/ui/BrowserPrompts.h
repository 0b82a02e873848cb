#pragma once
// The dialogs the engine's menus and view verbs open, installed on the
// engine by the widget layer: the "Rename" dialog of item menus and the
// "Create New Folder" dialog of the list views; the desktop's icon store
// and its "Select Image" chooser for the links library's items; the icons
// of its items; and the system clipboard its pastes read.

class CShellBrowserEngine;

namespace pf {
class IUserPrompts;
}

void InstallBrowserPrompts(CShellBrowserEngine *engine);
// The file-system menus' verbs that need the desktop: "open" starts the
// item with the desktop's opener (a program runs), "properties" shows the
// properties window, and deleting for good asks first. The clipboard verbs
// are the drag-and-drop layer's. An opener that fails is told through
// prompts, which must live as long as the program.
void InstallShellVerbWindows(pf::IUserPrompts &prompts);
// The engine's icon indexes are those of the program's file icons: files
// by their extension alone, archive folders and ZIP files by the archive
// library's icons (a folder's and the file's own without them).
void InstallBrowserIconSource(CShellBrowserEngine *engine);
// The index InstallBrowserIconSource gives the engine for an item.
int browserIconIndex(const unsigned char *list, bool open, int kind);
