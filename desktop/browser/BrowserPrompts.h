#pragma once
// The dialogs the engine's menus and view verbs open, installed on the
// engine by the widget layer: the "Rename" dialog of item menus and the
// "Create New Folder" dialog of the list views; and the icons of its items.

class CShellBrowserEngine;

void InstallBrowserPrompts(CShellBrowserEngine *engine);
// The engine's icon indexes are those of the program's file icons.
void InstallBrowserIconSource(CShellBrowserEngine *engine);
