#pragma once
// The content's folder picker (ContentUiHooks::folderPicker) as a dialog
// panel's folder tree over the program's engine, so that pages such as the
// Desktop Wizard's New Section page place a tree beside their controls.
// Null clears the hook (before the engine goes).

class CShellBrowserEngine;

void InstallDialogFolderPicker(CShellBrowserEngine *engine);
