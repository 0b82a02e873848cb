#pragma once
// The right click and the context-menu key over a panel's windows: a tab
// control's drawer or section tab, its strips, a pane frame or the preview
// pane open the application panel's context menu for what was hit.

class CZR_PanelApp;

// Watches the panel's frames and tab controls (once its windows are
// attached); the watcher goes with the first frame.
void InstallPanelContextMenus(CZR_PanelApp *panel);
