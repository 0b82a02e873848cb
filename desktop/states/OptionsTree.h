#pragma once
// What the desktop options page shows of the options block: the groups of
// its tree (a label, a bitmap, a parent group) and its items, each a check
// box or a radio button over one slot of the block. An item's label is
// string 56000 + 2 x index, its description the string after it. Radio
// items of one group share their slot, which holds the number of the item
// chosen.
//
// Threading: any (constant tables).

#include <span>

struct OptionsTreeGroup
{
    int labelId;
    int bitmapId;
    // Index in the group table; -1 at the top.
    int parent;
};

struct OptionsTreeItem
{
    int group;
    int index;
    int slot;
    // 0 for a check item; else the size of its radio group and its number.
    int radioCount;
    int number;
    // The index of a check item it hangs under; -1 for the group itself.
    int parentItem;

    int labelId() const;
    int descriptionId() const;
    // The id an option tree gives it: index, radio count, number.
    unsigned id() const { return unsigned(index) << 16 | unsigned(radioCount) << 8 | unsigned(number); }
};

std::span<const OptionsTreeGroup> optionsTreeGroups();
std::span<const OptionsTreeItem> optionsTreeItems();
