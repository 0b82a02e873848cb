/*
 * Builds a flat list that describes a tree: eight fixed main rows, then the same block of 42 rows
 * for each of two panels. Rows link to their parent by record index, not by position in the
 * vector. The list is made afresh on each call and returned by value, so a caller may change its
 * copy.
 */
#include "desktop/states/StateOptionTree.h"

std::vector<StateOptionEntry> StateOptionTreeEntries(int orientation)
{
    // In these rows index and position agree. In the panel blocks they part: the tenth row of the
    // list is r4 of the first panel, with index 12.
    std::vector<StateOptionEntry> e {
        { 0, QStringLiteral("Main Window Settings"), -1 },
        { 1, QStringLiteral("State, size and position"), 0 },
        { 2, QStringLiteral("Toolbar Visibility"), 0 },
        { 3, QStringLiteral("Toolbar Positions (from snapshot)"), 0 },
        { 4, QStringLiteral("View Settings"), -1 },
        { 5, QStringLiteral("Caption visibility changes"), 4 },
        { 6, QStringLiteral("View size, visibility and position changes"), 4 },
        { 7, QStringLiteral("Panel Settings"), -1 },
    };
    const QString style = QStringLiteral("Tab style and position");
    const QString size = QStringLiteral("Tab Size");
    const QString visibility = QStringLiteral("Tab visibility changes");
    for (int p = 0; p < 2; ++p) {
        // Turns a number within the block into a record index: 6 becomes 14 for the first panel
        // and 59 for the second, and 44 of the second becomes 97, the last of the 98.
        const auto at = [p](int r) { return PanelOptionIndex(p, r); };
        // Any orientation other than 1 gets the numbered names, counted from 1.
        const QString name = orientation == 1
            ? (p == 0 ? QStringLiteral("Active (Focused) Panel") : QStringLiteral("Inactive (Other) Panel"))
            : QStringLiteral("Panel #%1").arg(p + 1);
        // The values r1 to r3 get no row, so the numbers jump from 0 to 4. Each parent stands
        // above its children, which lets a tree be filled in one pass. The numbers used as parents
        // within the block are, together with r1, those that isPanelGroup in StateOptions.cpp
        // lists, so a new group has to be entered in both places.
        const std::vector<StateOptionEntry> block {
            { at(0), name, 7 },
            { at(4), QStringLiteral("ListView type"), at(0) },
            { at(5), QStringLiteral("ListView Extended Mode"), at(0) },
            { at(6), QStringLiteral("Selection"), at(0) },
            { at(7), QStringLiteral("Cabinet, Drawer, Section..."), at(6) },
            { at(8), QStringLiteral("Selected folder in TreeView"), at(6) },
            { at(9), QStringLiteral("Selected item in ListView"), at(6) },
            { at(10), QStringLiteral("Action for the selected item in the ListView"), at(6) },
            { at(11), QStringLiteral("Filter setup changes"), at(0) },
            { at(12), QStringLiteral("Visibility"), at(11) },
            { at(13), QStringLiteral("Filters enabled/disabled"), at(11) },
            { at(14), QStringLiteral("Mode selection"), at(11) },
            { at(15), QStringLiteral("Tab selection"), at(11) },
            { at(16), QStringLiteral("Filter Bar position in Manual Mode"), at(11) },
            { at(17), QStringLiteral("Expression for Manual Mode"), at(11) },
            { at(18), QStringLiteral("Tab setup changes"), at(0) },
            { at(19), QStringLiteral("TreeView"), at(18) },
            { at(20), QStringLiteral("Drawers"), at(19) },
            { at(21), style, at(20) },
            { at(22), size, at(20) },
            { at(23), visibility, at(20) },
            { at(24), QStringLiteral("Sections"), at(19) },
            { at(25), style, at(24) },
            { at(26), size, at(24) },
            { at(27), visibility, at(24) },
            { at(28), QStringLiteral("ListView"), at(18) },
            { at(29), QStringLiteral("Drawers"), at(28) },
            { at(30), style, at(29) },
            { at(31), size, at(29) },
            { at(32), visibility, at(29) },
            { at(33), QStringLiteral("Sections"), at(28) },
            { at(34), style, at(33) },
            { at(35), size, at(33) },
            { at(36), visibility, at(33) },
            { at(37), QStringLiteral("Filters"), at(28) },
            { at(38), style, at(37) },
            { at(39), size, at(37) },
            { at(40), QStringLiteral("Page-Tabs"), at(28) },
            { at(41), style, at(40) },
            { at(42), size, at(40) },
            { at(43), visibility, at(40) },
            { at(44), QStringLiteral("Page-Tabs Enable/Disable"), at(40) },
        };
        e.insert(e.end(), block.begin(), block.end());
    }
    return e;
}
