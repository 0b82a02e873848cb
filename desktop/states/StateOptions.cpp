/*
 * Keeps a set of choices, eight main values and two panels of 45, and loads, stores, compares and
 * edits them. A value's low word holds the choice and bit 0x10000 marks it greyed, so many steps
 * touch just one half. Group values carry no choice of their own, and the tests for emptiness and
 * equality pass over them. The two toolbar values exclude each other; SetDefaults, loading and
 * UpdateDependencies each apply that rule.
 */
#include "desktop/states/StateOptions.h"

#include "platform/serial/Archive.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr pf::i32 low(pf::i32 v)
{
    return v & 0xFFFF;
}

// Group values and the reserved r1: no stored component of their own.
constexpr bool isPanelGroup(int r)
{
    for (int g : { 0, 1, 6, 11, 18, 19, 20, 24, 28, 29, 33, 37, 40 })
        if (g == r)
            return true;
    return false;
}

constexpr bool isApplicableMain(int i)
{
    // The values left out, 0, 4 and 7, are the headings of the three main groups.
    return i == 1 || i == 2 || i == 3 || i == 5 || i == 6;
}

void markPanels(StateOptions &o, std::initializer_list<int> indexes)
{
    // Overwrites the whole value, so a greyed 0x10000 becomes a plain 1. Values not listed keep
    // what earlier calls gave them.
    for (PanelStateOptions &p : o.panel)
        for (int r : indexes)
            p[r] = 1;
}

} // namespace

bool PanelStateOptions::isApplicable(int index)
{
    // r0, r6, r11, ... are groups; r1 is reserved. The rest govern a value,
    // r2 and r3 included although the tree does not show them.
    return index >= 0 && index < count && !isPanelGroup(index);
}

void PanelStateOptions::SetAll()
{
    // Replaces the low word only, so a greyed value stays greyed: 0x10000 becomes 0x10001. Group
    // values are set too.
    for (pf::i32 &x : v)
        x = pf::i32((pf::u32(x) & 0xFFFF0000u) | 1u);
}

void PanelStateOptions::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << storedVersion;
        for (pf::i32 x : v)
            ar << x;
        return;
    }
    pf::u8 version = 0;
    ar >> version;
    // Version 1 carries 40 values, version 2 carries 44 and version 3 carries 45, each adding at
    // the end, so the reads must run in this order. Version 0 carries none and leaves the first 40
    // as they were.
    if (version >= 1)
        for (int i = 0; i < 40; ++i)
            ar >> v[size_t(i)];
    // Cleared before the version test so that a shorter record does not leave values from an
    // earlier use of the object.
    for (int i = 40; i < 44; ++i)
        v[size_t(i)] = 0;
    if (version >= 2)
        for (int i = 40; i < 44; ++i)
            ar >> v[size_t(i)];
    v[44] = 0;
    if (version >= 3)
        ar >> v[44];
}

bool PanelStateOptions::IsEmpty() const
{
    // A panel in which only group values or r1 are on counts as empty.
    for (int i = 0; i < count; ++i)
        if (isApplicable(i) && isOn(i))
            return false;
    return true;
}

void PanelStateOptions::Intersect(const PanelStateOptions &other)
{
    // The AND covers all 32 bits, so the greyed bit survives only where both sides have it:
    // 0x10001 with 1 gives 1. Group values stay as they are.
    for (int i = 0; i < count; ++i)
        if (isApplicable(i))
            v[size_t(i)] &= other.v[size_t(i)];
}

pf::i32 &StateOptions::at(int index)
{
    // The index must lie in 0 to 97. Index 53 leaves 45 after the main values, which is panel 1,
    // r0; index 97 leaves 89, which is panel 1, r44.
    if (index < mainCount)
        return main[size_t(index)];
    index -= mainCount;
    return panel[size_t(index / PanelStateOptions::count)][index % PanelStateOptions::count];
}

pf::i32 StateOptions::at(int index) const
{
    // The cast lets one index calculation serve both forms; nothing is written, and the caller
    // gets a copy.
    return const_cast<StateOptions *>(this)->at(index);
}

void StateOptions::SetDefaults()
{
    for (pf::i32 &x : main)
        x = pf::i32((pf::u32(x) & 0xFFFF0000u) | 1u);
    panel[0].SetAll();
    panel[1].SetAll();
    // Has to follow the loop, which turned on both toolbar values; of the two, toolbarLayout stays
    // on.
    main[stateoption::toolbarVisibility]
        = pf::i32(pf::u32(main[stateoption::toolbarVisibility]) & 0xFFFF0000u);
}

void StateOptions::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << marker;
        for (pf::i32 x : main)
            ar << x;
        panel[0].Serialize(ar);
        panel[1].Serialize(ar);
        return;
    }
    pf::u32 k = 0;
    ar >> k;
    // The first word decides the form. With skipMarker nothing more is read and the object keeps
    // its values; a smaller word is itself the first value of the older form, and a larger one
    // only announces the current form.
    if (k == skipMarker)
        return;
    if (k < skipMarker) {
        // The older form: k is value 0, then the old values 1 to 77.
        ar.requireBytes(77, 4);
        // The 78 values are 8 main ones and 35 for each panel, so the panels start at 8 and 43.
        // Value 0 has already been consumed as k, which leaves 77 to read.
        std::array<pf::i32, 78> old {};
        old[0] = pf::i32(k);
        for (int i = 1; i < 78; ++i)
            ar >> old[size_t(i)];
        for (int i = 0; i < mainCount; ++i)
            main[size_t(i)] = old[size_t(i)];
        auto mapPanel = [&old](PanelStateOptions &p, int first) {
            // r0..r21, then the tab values without their sizes (new then).
            for (int r = 0; r <= 21; ++r)
                p[r] = old[size_t(first + r)];
            // From here o walks the old values without gaps while r skips the sizes. For the first
            // panel r23 takes old value 30 and r38 takes 42, just before the second panel's start
            // at 43.
            int o = first + 22;
            p[22] = 0;
            for (int r : { 23, 24, 25 })
                p[r] = old[size_t(o++)];
            p[26] = 0;
            for (int r : { 27, 28, 29, 30 })
                p[r] = old[size_t(o++)];
            p[31] = 0;
            for (int r : { 32, 33, 34 })
                p[r] = old[size_t(o++)];
            p[35] = 0;
            for (int r : { 36, 37, 38 })
                p[r] = old[size_t(o++)];
            p[39] = 0;
        };
        mapPanel(panel[0], 8);
        mapPanel(panel[1], 43);
    } else {
        for (pf::i32 &x : main)
            ar >> x;
        panel[0].Serialize(ar);
        panel[1].Serialize(ar);
    }
    // Visibility and positions of the toolbars exclude each other.
    if (isOn(stateoption::toolbarVisibility) && isOn(stateoption::toolbarLayout))
        main[stateoption::toolbarVisibility] &= pf::i32(0xFFFF0000u);
}

bool StateOptions::ContainsOptions() const
{
    for (int i = 0; i < mainCount; ++i)
        if (isApplicableMain(i) && isOn(i))
            return true;
    return !panel[0].IsEmpty() || !panel[1].IsEmpty();
}

// Call it after the value at index has been changed. It adjusts the values that depend on it and
// returns how many it altered, their flat indexes being in the first entries of changed. Main
// values other than the two toolbar ones, and indexes from count up, alter nothing and give 0.
int StateOptions::UpdateDependencies(int index, int changed[3])
{
    int n = 0;
    auto note = [&](int i) {
        if (n < 3)
            changed[n++] = i;
    };
    // Sets greyed and off together; a value already in that state is not reported.
    auto greyClear = [&](int i) {
        if (at(i) != 0x10000) {
            at(i) = 0x10000;
            note(i);
        }
    };
    // Lifts the greyed bit only, so a value that greyClear turned off becomes available but stays
    // off.
    auto ungrey = [&](int i) {
        const pf::i32 was = at(i);
        at(i) = pf::i32(pf::u32(was) & ~0x10000u);
        if (at(i) != was)
            note(i);
    };
    if (index == stateoption::toolbarVisibility || index == stateoption::toolbarLayout) {
        const int other = index == stateoption::toolbarVisibility ? stateoption::toolbarLayout
                                                                  : stateoption::toolbarVisibility;
        // The value just turned on wins and the other is turned off; turning one off leaves the
        // other alone.
        if (isOn(index) && isOn(other)) {
            main[size_t(other)] &= pf::i32(0xFFFF0000u);
            note(other);
        }
        return n;
    }
    if (index < mainCount || index >= count)
        return n;
    const int base
        = index < mainCount + PanelStateOptions::count ? mainCount : mainCount + PanelStateOptions::count;
    const int r = index - base;
    const bool on = (at(index) & 1) != 0;
    if (r == paneloption::selection) {
        at(index) = pf::i32(pf::u32(at(index)) & ~0x10000u);
        // The chain is selection, folder, listItem, itemAction. Turning a link on frees just the
        // next one, while turning it off clears all those below. Selection off with folder and
        // listItem on and itemAction already 0x10000 reports two changes; three is the most
        // possible.
        if (on) {
            ungrey(base + paneloption::folder);
        } else {
            greyClear(base + paneloption::folder);
            greyClear(base + paneloption::listItem);
            greyClear(base + paneloption::itemAction);
        }
    } else if (r == paneloption::folder) {
        if (on) {
            ungrey(base + paneloption::listItem);
        } else {
            greyClear(base + paneloption::listItem);
            greyClear(base + paneloption::itemAction);
        }
    } else if (r == paneloption::listItem) {
        if (on)
            ungrey(base + paneloption::itemAction);
        else
            greyClear(base + paneloption::itemAction);
    }
    return n;
}

// Adds the values that belong to one action code to those already marked, in both panels alike.
// The codes 0x180000 and 0x190000 instead replace the whole set with source, and an unlisted code
// changes nothing.
void StateOptions::MarkAction(pf::u32 code, const StateOptions &source)
{
    namespace po = paneloption;
    switch (code) {
    case 0x10000:
    case 0x10001:
    case 0x10002:
    case 0x10003:
    case 0x10004:
        main[stateoption::windowPlacement] = 1;
        return;
    case 0x30000:
        main[stateoption::toolbarVisibility] = 1;
        main[stateoption::toolbarLayout] = 1;
        return;
    case 0x40000:
    case 0x40001:
        main[stateoption::captions] = 1;
        return;
    case 0x50000:
        main[stateoption::viewLayout] = 1;
        return;
    case 0x60000:
        return markPanels(*this, { po::skinId });
    case 0x70000:
        return markPanels(*this, { po::useCabinetSkin });
    case 0x80000:
        return markPanels(*this, { po::listViewType });
    case 0x90000:
        return markPanels(*this, { po::listViewExtended });
    case 0xA0000:
    case 0xB0000:
    case 0xC0000:
        return markPanels(*this, { po::selection });
    // Marks the links above folder as well, since UpdateDependencies keeps a link available only
    // while the one above it is on.
    case 0xD0000:
        return markPanels(*this, { po::selection, po::folder });
    case 0xE0000:
        return markPanels(*this, { po::selection, po::folder, po::listItem });
    // These are the tab visibility values of the option tree plus r44, the enabling of the page
    // tabs; the next case takes the tab style values.
    case 0xF0000:
        return markPanels(*this, { 23, 27, 32, 36, 43, 44 });
    case 0x100000:
        return markPanels(*this, { 21, 25, 30, 34, 38, 41 });
    case 0x110000:
    case 0x110001:
        return markPanels(*this, { po::filterBarVisible });
    case 0x120000:
    case 0x120001:
        return markPanels(*this, { po::filtersActive });
    // The low word matters here: 0x140001 belongs with the filter mode, while 0x140000 marks the
    // filter tab.
    case 0x130000:
    case 0x140001:
        return markPanels(*this, { po::filterMode });
    case 0x140000:
    case 0x150000:
        return markPanels(*this, { po::filterTab });
    case 0x160000:
        return markPanels(*this, { po::filterBarPosition });
    case 0x170000:
        return markPanels(*this, { po::filterExpression });
    case 0x180000:
    case 0x190000:
        *this = source;
        return;
    case 0x1A0000:
        // The filter tabs' size (39) too: the history states take it from
        // the same event flag, so Back restores it with the others.
        return markPanels(*this, { 22, 26, 31, 35, 39, 42 });
    default:
        return;
    }
}

// Translates the 31 event flags into choices, keeping only their low words. Both panels receive
// the same values, because the flags do not tell them apart. Group values, r1 and toolbarLayout
// are not written and keep their contents.
void StateOptions::FromHistoryEvents(const std::array<pf::i32, 31> &e)
{
    auto f = [&e](int i) { return low(e[size_t(i)]); };
    main[stateoption::windowPlacement] = f(1);
    main[stateoption::toolbarVisibility] = f(2);
    main[stateoption::captions] = f(4);
    main[stateoption::viewLayout] = f(5);
    for (PanelStateOptions &p : panel) {
        p[2] = f(8);
        p[3] = f(9);
        p[4] = f(11);
        p[5] = f(12);
        p[7] = f(27);
        p[8] = f(28);
        p[9] = f(13);
        p[10] = 0;
        p[12] = f(19);
        p[13] = f(20);
        p[14] = f(21);
        // Two events feed this one value, so either is enough: flags 0 and 0x10001 give 1.
        p[15] = f(22) | f(23);
        p[16] = f(24);
        p[17] = f(25);
        for (int r : paneloption::tabStyle)
            p[r] = f(17);
        for (int r : paneloption::tabSize)
            p[r] = f(16);
        for (int r : paneloption::tabVisible)
            p[r] = f(15);
        p[paneloption::pageTabsEnabled] = f(15);
    }
}

// Compares full values, the greyed bit included, so 0 and 0x10000 differ. The group values and r1
// may differ without breaking the match.
bool StateOptions::MatchesForOptionSet(const StateOptions &a, const StateOptions &b)
{
    for (int i = 0; i < mainCount; ++i)
        if (i != 0 && i != 4 && i != 7 && a.main[size_t(i)] != b.main[size_t(i)])
            return false;
    for (int p = 0; p < 2; ++p)
        for (int r = 0; r < PanelStateOptions::count; ++r)
            if (!isPanelGroup(r) && a.panel[size_t(p)][r] != b.panel[size_t(p)][r])
                return false;
    return true;
}
