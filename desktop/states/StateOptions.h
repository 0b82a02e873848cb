#pragma once
// Which components of the desktop a state holds: 98 values, eight main ones,
// then 45 per panel. In each value the low 16 bits are the check state (on =
// bit 0), bit 16 greys the value in the option tree (0x10001: always on).
// Whole-value tests compare the low 16 bits, so a greyed value that is on
// counts as on.
//
// Stored forms: a panel block is a version byte (3) and 45 int32; a whole
// record is the marker 0x80000001, the eight main int32 and two panel
// blocks. An older record (first int below the marker, 78 ints) is mapped
// onto the current layout; the marker 0x80000000 alone leaves the record as
// it was. Errors: the archive's exceptions (endOfFile for a short record).

#include "platform/core/Types.h"

#include <array>

namespace pf {
class Archive;
}

// Indexes of the main values.
namespace stateoption {
constexpr int windowPlacement = 1;
constexpr int toolbarVisibility = 2;
constexpr int toolbarLayout = 3;
constexpr int captions = 5;
constexpr int viewLayout = 6;
} // namespace stateoption

// Indexes within a panel block.
namespace paneloption {
constexpr int skinId = 2;
constexpr int useCabinetSkin = 3;
constexpr int listViewType = 4;
constexpr int listViewExtended = 5;
constexpr int selection = 7;
constexpr int folder = 8;
constexpr int listItem = 9;
constexpr int itemAction = 10;
constexpr int filterBarVisible = 12;
constexpr int filtersActive = 13;
constexpr int filterMode = 14;
constexpr int filterTab = 15;
constexpr int filterBarPosition = 16;
constexpr int filterExpression = 17;
// Style, size and visibility of the six tab bars, in the record's order
// (tree drawers, tree sections, list drawers, list sections, filters, page
// tabs); the filter tabs have no visibility value.
constexpr int tabStyle[6] = { 21, 25, 30, 34, 38, 41 };
constexpr int tabSize[6] = { 22, 26, 31, 35, 39, 42 };
constexpr int tabVisible[5] = { 23, 27, 32, 36, 43 };
constexpr int pageTabsEnabled = 44;
} // namespace paneloption

struct PanelStateOptions
{
    static constexpr int count = 45;
    static constexpr pf::u8 storedVersion = 3;
    std::array<pf::i32, count> v {};

    pf::i32 &operator[](int i) { return v[size_t(i)]; }
    pf::i32 operator[](int i) const { return v[size_t(i)]; }
    bool isOn(int i) const { return (v[size_t(i)] & 1) != 0; }
    bool operator==(const PanelStateOptions &) const = default;

    // The low halves become 1, the high halves stay.
    void SetAll();
    void Serialize(pf::Archive &ar);
    // No applicable value has bit 0 set.
    bool IsEmpty() const;
    // Each applicable value ANDed with the other's; group values and r1 stay.
    void Intersect(const PanelStateOptions &other);
    // The applicable values (those that govern a stored component).
    static bool isApplicable(int index);
};

struct StateOptions
{
    static constexpr int mainCount = 8;
    static constexpr int count = mainCount + 2 * PanelStateOptions::count;
    static constexpr pf::u32 marker = 0x80000001u;
    static constexpr pf::u32 skipMarker = 0x80000000u;

    std::array<pf::i32, mainCount> main {};
    std::array<PanelStateOptions, 2> panel {};

    // All 98 values by their record index.
    pf::i32 &at(int index);
    pf::i32 at(int index) const;
    bool isOn(int mainIndex) const { return (main[size_t(mainIndex)] & 1) != 0; }
    bool operator==(const StateOptions &) const = default;

    // All low halves 1, then the toolbar visibility off: a new state's.
    void SetDefaults();
    // The whole record as the State Manager stores it.
    void Serialize(pf::Archive &ar);
    // At least one applicable value (main 1, 2, 3, 5, 6 and the panels'
    // applicable ones) has bit 0 set.
    bool ContainsOptions() const;
    void SwapPanels() { std::swap(panel[0], panel[1]); }

    // The rules after the user toggled a value (record index): the
    // selection, folder and item chain greys and clears what depends on it;
    // toolbar visibility and positions exclude each other. The indexes whose
    // values changed besides the toggled one go to `changed` (up to 3).
    int UpdateDependencies(int index, int changed[3]);

    // The components a history code marks (panel codes in both panels);
    // 0x180000 and 0x190000 copy the whole source record.
    void MarkAction(pf::u32 code, const StateOptions &source);
    // A history state's options from the 31 event flags.
    void FromHistoryEvents(const std::array<pf::i32, 31> &events);

    // Whether two records agree in every value option-set matching compares
    // (groups and r1 left out), by their low 16 bits: a greyed value that is
    // on matches one that is on.
    static bool MatchesForOptionSet(const StateOptions &a, const StateOptions &b);
};
