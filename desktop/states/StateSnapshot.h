#pragma once
// The captured desktop of a state: per panel its tab bars, skin, selection,
// folder, list item, list mode and filter bar; the main window's place, the
// bars and their dock layout, the view layout of the splitter.
//
// Stored forms (little-endian): the panel record version 4, the snapshot
// version 2 (the window rectangle written left, right, top, bottom; toolbar
// pairs visible first). Item ID lists are an int32 byte count (0 for none)
// and the bytes. Untrusted input: every count and length is checked against
// the bytes the archive still holds before anything is allocated, and a
// stored item ID list must be a whole, well-formed list of exactly its
// length; otherwise the archive's exception (endOfFile or genericException)
// ends the read.

#include "desktop/text/Guid.h"
#include "platform/core/Types.h"
#include "platform/shell/IdList.h"

#include <QByteArray>
#include <QRect>
#include <QString>

#include <array>
#include <vector>

namespace pf {
class Archive;
}

struct ToolbarVisibilityEntry
{
    // The status bar's id, always entry 0; its visible value is the style
    // bit 0x10000000 or 0, a toolbar's 1 or 0.
    static constexpr pf::i32 statusBarId = 59393;
    static constexpr pf::i32 statusBarVisible = 0x10000000;
    pf::i32 barId = 0;
    pf::i32 visible = 0;
    bool operator==(const ToolbarVisibilityEntry &) const = default;
};

struct PanelStateRecord
{
    static constexpr pf::u8 storedVersion = 4;
    // Style, size and visibility of the six tab bars (tree drawers, tree
    // sections, list drawers, list sections, filters, page tabs); the
    // filter tabs' visibility is not kept (index 4 unused).
    std::array<pf::i32, 6> tabStyle {};
    std::array<pf::i32, 6> tabSize {};
    std::array<pf::i32, 6> tabVisible {};
    pf::i32 useCabinetSkin = 1;
    CGuid skinId, cabinetId, drawerId, sectionId;
    pf::shell::IdList folder;
    pf::shell::IdList listItem;
    // 0 nothing, 1 "open", 2 "find", 3 "copy", 4 "rename", 5 "properties".
    pf::i32 itemAction = 0;
    pf::i32 listViewType = 0;
    pf::i32 listViewExtended = 0;
    pf::i32 pageTabsEnabled = 0;
    pf::i32 filterBarVisible = 0;
    pf::i32 filtersActive = 0;
    pf::i32 filterMode = 0;
    pf::i32 filterBarPosition = 3;
    CGuid filterId, filterGroupId, groupFilterId;
    QString filterExpression;
    std::array<pf::i32, 3> expressionFlags { 1, 0, 0 };

    void Serialize(pf::Archive &ar);
    bool operator==(const PanelStateRecord &) const = default;
};

struct StateSnapshot
{
    static constexpr pf::u8 storedVersion = 2;
    std::array<PanelStateRecord, 2> panels;
    // The main window's normal (restored) rectangle.
    QRect windowRect;
    // 1 normal, 2 minimized, 3 maximized, 4 full screen.
    pf::i32 showState = 0;
    std::vector<ToolbarVisibilityEntry> toolbars;
    pf::i32 toolbarLayoutVersion = 0;
    // The frame's dock state as the Toolbar Manager writes it; empty for none.
    QByteArray toolbarLayout;
    pf::i32 captionsVisible = 1;
    // Per splitter cell: the view kind in the low 16 bits, the panel in the
    // high 16 bits.
    std::array<pf::u32, 4> viewSlots {};
    pf::i32 maximizedPane = -1;
    // Bits 1, 2, 4, 8 the cells held, 256 the splitter keeps proportions.
    pf::i32 paneFlags = 0;
    std::array<double, 4> proportions {};

    void Serialize(pf::Archive &ar);
    bool operator==(const StateSnapshot &) const = default;
};

// The stored rectangle order: left, right, top, bottom.
void WriteStateRect(pf::Archive &ar, const QRect &rect);
QRect ReadStateRect(pf::Archive &ar);
