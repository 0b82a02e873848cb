#pragma once
// Which panel view each cell of the desktop view's 2 x 2 splitter shows:
// four entries, Left-Top, Right-Top, Left-Bottom, Right-Bottom (pane number
// = row x 2 + column), each a view index 0..2 of a panel (0 first, 1
// second, -1 the cell is empty). Stored as four pairs of a 16-bit view and
// a signed 16-bit panel.
//
// Threading: the main thread only. Errors: the archive's exceptions.

#include "platform/core/Types.h"

#include <array>

namespace pf {
class Archive;
}

struct PaneEntry
{
    pf::u16 view = 0;
    pf::i16 panel = -1;

    bool occupied() const { return panel >= 0; }
    bool operator==(const PaneEntry &) const = default;
};

class CDesktopPaneTable
{
public:
    enum Pane { LeftTop, RightTop, LeftBottom, RightBottom, paneCount };

    // A new Desktop Manager's layout: the first panel's view 0 top left,
    // its view 1 bottom right.
    CDesktopPaneTable() { SetNewDefaults(); }

    void SetNewDefaults();
    // Every occupied cell takes its fixed default (both panels' views 0 and
    // 1 on the top and bottom rows); empty cells stay empty.
    void SetResetDefaults();
    // Panel 0 becomes 1 and 1 becomes 0; empty cells stay empty.
    void SwapPanels();
    int OccupiedCount() const;
    // The cell showing view `view` of `panel`, or -1.
    int FindCell(int panel, int view) const;
    // A table a stored record gives is taken only when every entry names a
    // view 0..2 of panel 0 or 1, or is empty, and no view shows twice.
    static bool IsValid(const std::array<PaneEntry, paneCount> &entries);

    void Write(pf::Archive &ar) const;
    // An invalid stored table leaves the present one.
    void Read(pf::Archive &ar);

    std::array<PaneEntry, paneCount> entries;
    PaneEntry &operator[](int pane) { return entries[pane & 3]; }
    const PaneEntry &operator[](int pane) const { return entries[pane & 3]; }
    bool operator==(const CDesktopPaneTable &other) const { return entries == other.entries; }
};
