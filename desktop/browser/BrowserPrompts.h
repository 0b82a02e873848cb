#pragma once
// The dialogs the engine's menus and view verbs open, installed on the
// engine by the widget layer: the "Rename" dialog of item menus and the
// "Create New Folder" dialog of the list views.

class CShellBrowserEngine;

void InstallBrowserPrompts(CShellBrowserEngine *engine);
