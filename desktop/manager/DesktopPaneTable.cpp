#include "desktop/manager/DesktopPaneTable.h"

#include "platform/serial/Archive.h"

void CDesktopPaneTable::SetNewDefaults()
{
    entries = { PaneEntry { 0, 0 }, PaneEntry { 0, -1 }, PaneEntry { 0, -1 }, PaneEntry { 1, 0 } };
}

void CDesktopPaneTable::SetResetDefaults()
{
    static constexpr PaneEntry fixed[paneCount] = { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } };
    for (int pane = 0; pane < paneCount; ++pane)
        if (entries[pane].occupied())
            entries[pane] = fixed[pane];
}

void CDesktopPaneTable::SwapPanels()
{
    for (PaneEntry &e : entries)
        if (e.panel == 0)
            e.panel = 1;
        else if (e.panel == 1)
            e.panel = 0;
}

int CDesktopPaneTable::OccupiedCount() const
{
    int n = 0;
    for (const PaneEntry &e : entries)
        n += e.occupied() ? 1 : 0;
    return n;
}

int CDesktopPaneTable::FindCell(int panel, int view) const
{
    for (int pane = 0; pane < paneCount; ++pane)
        if (entries[pane].panel == panel && entries[pane].view == view)
            return pane;
    return -1;
}

bool CDesktopPaneTable::IsValid(const std::array<PaneEntry, paneCount> &table)
{
    int occupied = 0;
    for (int pane = 0; pane < paneCount; ++pane) {
        const PaneEntry &e = table[pane];
        if (e.panel == -1)
            continue;
        if (e.panel < 0 || e.panel > 1 || e.view > 2)
            return false;
        ++occupied;
        for (int other = 0; other < pane; ++other)
            if (table[other] == e)
                return false;
    }
    return occupied > 0;
}

void CDesktopPaneTable::Write(pf::Archive &ar) const
{
    for (const PaneEntry &e : entries)
        ar << e.view << e.panel;
}

void CDesktopPaneTable::Read(pf::Archive &ar)
{
    std::array<PaneEntry, paneCount> read;
    for (PaneEntry &e : read)
        ar >> e.view >> e.panel;
    // A damaged table would leave the window without a usable pane.
    if (IsValid(read))
        entries = read;
}
