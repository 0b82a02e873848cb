#pragma once
// The open views of both panels that the Desktop Manager hands to the Panel
// Views dialog: first the two panels' current viewers, then every open
// section view. Each entry closes its view through the panel that holds it.
//
// Threading: the main thread only; an entry's close must not outlive its view.

#include <QString>

#include <functional>
#include <vector>

class CZRO_BaseObject;

struct PanelViewEntry
{
    // 1 or 2 for the panel showing it, 0 for none.
    int panel = 0;
    // The section's drawer and the section, for their names and icons (none
    // on the panel rows).
    const CZRO_BaseObject *drawer = nullptr;
    const CZRO_BaseObject *section = nullptr;
    QString drawerName;
    QString sectionName;
    // The address of a web view, else the view's path.
    QString content;
    QString viewer;
    int pageTabs = 0;
    // The view is its panel's current one.
    bool current = false;
    // A panel row closes the panel's current view, a view row that view.
    std::function<void()> close;
};

struct CPanelViewList
{
    // The two panel rows, first panel first.
    std::vector<PanelViewEntry> panels;
    std::vector<PanelViewEntry> views;
};
