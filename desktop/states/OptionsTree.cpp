/*
 * Supplies two constant tables, option groups and the option items in them, as spans from which a
 * tree can be built. Both tables name a group by its row number, while an item names another item
 * by its index value. An item's text ids are not stored but computed from that index, so the index
 * has to agree with the numbering of the strings. Nothing changes at run time, and the spans stay
 * valid for the life of the program.
 */
#include "desktop/states/OptionsTree.h"

#include "strings/Options.h"

// The groups in the page's order of building; labels and bitmaps by id.

namespace {

// A row's position is its identity: the parent field here and the first field of an item both
// count these rows from 0. Inserting or moving a row shifts the numbers after it, and both tables
// must follow. Each parent stands above its children, so one pass from top to bottom can create
// the tree. Row 16, PreView, has parent 13, Caption; that has parent 12, Panel #1, which hangs
// under row 11, Panel.
constexpr OptionsTreeGroup groupTable[] = {
    { IDS_OPTION_GROUP_DIALOGS, 28037, -1 }, // Dialogs
    { IDS_OPTION_GROUP_CONFIRM, 286, 0 }, // Confirmation Dialogs
    { IDS_OPTION_GROUP_CREATION, 28036, 0 }, // Creation Dialogs
    { IDS_OPTION_GROUP_WARNING, 481, 0 }, // Warning Dialogs
    { IDS_OPTION_GROUP_SYSTEM, 289, -1 }, // System
    { IDS_OPTION_GROUP_FILES, 290, 4 }, // Files and Folders
    { IDS_OPTION_GROUP_HIDDEN, 290, 5 }, // Hidden System files
    { IDS_OPTION_GROUP_DESKTOP, 299, -1 }, // Desktop Options
    { IDS_OPTION_GROUP_SEARCH, 602, -1 }, // Folder Search Order
    { IDS_OPTION_GROUP_ARCHIVE, 291, -1 }, // Archive Files
    { IDS_OPTION_GROUP_ARCHTYPES, 292, 9 }, // Archive Types shown in TreeView as Directories:
    { IDS_OPTION_GROUP_PANEL, 293, -1 }, // Panel
    { IDS_OPTION_GROUP_P1, 294, 11 }, // Panel #1
    { IDS_OPTION_GROUP_P1CAP, 295, 12 }, // Caption
    { IDS_OPTION_GROUP_P1TREE, 296, 13 }, // TreeView
    { IDS_OPTION_GROUP_P1LIST, 297, 13 }, // ListView
    { IDS_OPTION_GROUP_P1PREV, 298, 13 }, // PreView
    { IDS_OPTION_GROUP_P2, 294, 11 }, // Panel #2
    { IDS_OPTION_GROUP_P2CAP, 295, 17 }, // Caption
    { IDS_OPTION_GROUP_P2TREE, 296, 18 }, // TreeView
    { IDS_OPTION_GROUP_P2LIST, 297, 18 }, // ListView
    { IDS_OPTION_GROUP_P2PREV, 298, 18 }, // PreView
    { IDS_OPTION_GROUP_BOOKMARK, 28041, -1 }, // Velunor Bookmark
    { IDS_OPTION_GROUP_ADDRESS, 28034, 22 }, // Address bar Functionality
    { IDS_OPTION_GROUP_MISC, 623, -1 }, // Miscellaneous
    { IDS_OPTION_GROUP_OPENING, 624, 24 }, // Opening files using the toolbar or the address bar
    { IDS_OPTION_GROUP_FILTERS, 696, 24 }, // Automatically activate/de-activate Filters
    { IDS_OPTION_GROUP_RECORDER, 28053, -1 }, // Zero Dazivezo
};

// Items 8, 9 and 10 share slot 55 as numbers 0, 1 and 2 of 3, so the value 1 in that slot means
// item 9. Items 107 and 207 hang under items 106 and 206, which stand in earlier rows. The second
// panel's rows repeat the first panel's with index plus 100 and slot plus 13: 107 has slot 99, 207
// has slot 112. Neither index nor slot follows the row order, so a row has to be found by value.
constexpr OptionsTreeItem itemTable[] = {
    { 1, 1, 0, 0, 0, -1 },
    { 1, 2, 1, 0, 0, -1 },
    { 1, 3, 2, 0, 0, -1 },
    { 1, 4, 3, 0, 0, -1 },
    { 1, 5, 4, 0, 0, -1 },
    { 1, 6, 5, 0, 0, -1 },
    { 1, 33, 6, 0, 0, -1 },
    { 1, 34, 7, 0, 0, -1 },
    { 1, 7, 8, 0, 0, -1 },
    { 1, 22, 9, 0, 0, -1 },
    { 1, 23, 10, 0, 0, -1 },
    { 1, 25, 11, 0, 0, -1 },
    { 1, 40, 12, 0, 0, -1 },
    { 1, 41, 13, 0, 0, -1 },
    { 1, 42, 14, 0, 0, -1 },
    { 1, 43, 15, 0, 0, -1 },
    { 1, 48, 18, 0, 0, -1 },
    { 1, 50, 20, 0, 0, -1 },
    { 1, 32, 32, 0, 0, -1 },
    { 1, 49, 19, 0, 0, -1 },
    { 1, 37, 33, 0, 0, -1 },
    { 1, 64, 16, 0, 0, -1 },
    { 1, 47, 17, 0, 0, -1 },
    { 1, 72, 24, 0, 0, -1 },
    { 1, 77, 25, 0, 0, -1 },
    { 1, 73, 26, 0, 0, -1 },
    { 1, 74, 27, 0, 0, -1 },
    { 1, 85, 28, 0, 0, -1 },
    { 1, 86, 29, 0, 0, -1 },
    { 1, 87, 30, 0, 0, -1 },
    { 1, 89, 34, 0, 0, -1 },
    { 1, 90, 35, 0, 0, -1 },
    { 1, 91, 36, 0, 0, -1 },
    { 1, 92, 37, 0, 0, -1 },
    { 1, 83, 38, 0, 0, -1 },
    { 1, 84, 39, 0, 0, -1 },
    { 1, 81, 40, 0, 0, -1 },
    { 1, 82, 41, 0, 0, -1 },
    { 1, 78, 42, 0, 0, -1 },
    { 1, 65, 43, 0, 0, -1 },
    { 1, 68, 44, 0, 0, -1 },
    { 1, 69, 45, 0, 0, -1 },
    { 2, 45, 22, 0, 0, -1 },
    { 2, 46, 23, 0, 0, -1 },
    { 3, 38, 50, 0, 0, -1 },
    { 3, 35, 51, 0, 0, -1 },
    { 3, 36, 52, 0, 0, -1 },
    { 3, 39, 53, 0, 0, -1 },
    { 3, 75, 54, 0, 0, -1 },
    { 3, 44, 21, 0, 0, -1 },
    { 5, 11, 56, 0, 0, -1 },
    { 5, 12, 57, 0, 0, -1 },
    { 5, 13, 58, 0, 0, -1 },
    { 6, 8, 55, 3, 0, -1 },
    { 6, 9, 55, 3, 1, -1 },
    { 6, 10, 55, 3, 2, -1 },
    { 7, 21, 69, 0, 0, -1 },
    { 7, 61, 70, 0, 0, -1 },
    { 7, 28, 71, 0, 0, -1 },
    { 7, 29, 72, 0, 0, -1 },
    { 8, 51, 73, 0, 0, -1 },
    { 8, 62, 74, 0, 0, -1 },
    { 8, 52, 75, 0, 0, -1 },
    { 8, 53, 76, 0, 0, -1 },
    { 8, 54, 77, 0, 0, -1 },
    { 9, 14, 59, 0, 0, -1 },
    { 10, 15, 60, 0, 0, -1 },
    { 10, 17, 62, 0, 0, -1 },
    { 10, 18, 63, 0, 0, -1 },
    { 10, 19, 64, 0, 0, -1 },
    { 10, 20, 65, 0, 0, -1 },
    { 10, 63, 66, 0, 0, -1 },
    { 10, 66, 67, 0, 0, -1 },
    { 10, 67, 68, 0, 0, -1 },
    { 14, 112, 89, 0, 0, -1 },
    { 14, 100, 92, 0, 0, -1 },
    { 14, 103, 95, 0, 0, -1 },
    { 15, 113, 90, 0, 0, -1 },
    { 15, 101, 93, 0, 0, -1 },
    { 15, 102, 94, 0, 0, -1 },
    { 15, 104, 96, 0, 0, -1 },
    { 15, 106, 98, 0, 0, -1 },
    { 15, 107, 99, 0, 0, 106 },
    { 16, 114, 91, 0, 0, -1 },
    { 16, 105, 97, 0, 0, -1 },
    { 12, 108, 100, 0, 0, -1 },
    { 19, 212, 102, 0, 0, -1 },
    { 19, 200, 105, 0, 0, -1 },
    { 19, 203, 108, 0, 0, -1 },
    { 20, 213, 103, 0, 0, -1 },
    { 20, 201, 106, 0, 0, -1 },
    { 20, 202, 107, 0, 0, -1 },
    { 20, 204, 109, 0, 0, -1 },
    { 20, 206, 111, 0, 0, -1 },
    { 20, 207, 112, 0, 0, 206 },
    { 21, 214, 104, 0, 0, -1 },
    { 21, 205, 110, 0, 0, -1 },
    { 17, 208, 113, 0, 0, -1 },
    { 23, 55, 88, 2, 0, -1 },
    { 23, 56, 88, 2, 1, -1 },
    { 25, 57, 46, 4, 0, -1 },
    { 25, 58, 46, 4, 1, -1 },
    { 25, 59, 46, 4, 2, -1 },
    { 25, 60, 46, 4, 3, -1 },
    { 26, 79, 47, 0, 0, -1 },
    { 26, 80, 48, 0, 0, -1 },
    { 27, 76, 49, 0, 0, -1 },
};

} // namespace

std::span<const OptionsTreeGroup> optionsTreeGroups()
{
    return groupTable;
}

std::span<const OptionsTreeItem> optionsTreeItems()
{
    return itemTable;
}

// An item's label and description are the pair of texts at its index.
int OptionsTreeItem::labelId() const
{
    // Labels and descriptions alternate, hence the step of 2; taking 1 off makes index 1 land on
    // the base id itself. Index 8 gives IDS_OPTION_ITEM_1 + 14.
    return IDS_OPTION_ITEM_1 + 2 * (index - 1);
}

int OptionsTreeItem::descriptionId() const
{
    // The same step from the first description keeps both ids of an item paired: index 8 gives
    // IDS_OPTION_ITEM_1_TIP + 14.
    return IDS_OPTION_ITEM_1_TIP + 2 * (index - 1);
}
