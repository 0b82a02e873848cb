#pragma once
// The content's folder picker (ContentUiHooks::folderPicker) as a dialog
// panel's folder tree over the program's engine, so that pages such as the
// Desktop Wizard's New Section page place a tree beside their controls.
// A desktop's hooks get it; a null engine clears the hook (before the engine goes).

class CShellBrowserEngine;
struct ContentUiHooks;

void InstallDialogFolderPicker(ContentUiHooks &ui, CShellBrowserEngine *engine);
