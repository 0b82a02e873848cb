#pragma once
// The entries of a state's option tree ("Select components to save"): each
// names one of the 98 option values by its record index, its caption and
// the entry it hangs under. The two panel blocks are named by the state's
// orientation.
//
// Threading: any (constant tables).

#include <QString>

#include <vector>

struct StateOptionEntry
{
    // Index into the 98 values (StateOptions::at).
    int index;
    QString caption;
    // The record index of the parent entry; -1 at the top.
    int parent;
};

// In the tree's order: the three main groups with their children, then
// each panel's block. Orientation 1 names the panels "Active (Focused)
// Panel" and "Inactive (Other) Panel", else "Panel #1" and "Panel #2".
std::vector<StateOptionEntry> StateOptionTreeEntries(int orientation);

// The record index of a panel block's entry.
inline int PanelOptionIndex(int panel, int r)
{
    return 8 + 45 * panel + r;
}
