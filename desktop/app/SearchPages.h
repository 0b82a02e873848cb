#pragma once
// The windows of the desktop's search pages, installed for every panel.

// A search page's window is a search frame over the page (its pane with
// the panel's cabinets and the engine's folder chooser).
void InstallSearchPages();
