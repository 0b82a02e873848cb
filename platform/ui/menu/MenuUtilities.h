#pragma once
// Utilities on menus: count, renumber and collect command ids, find a free
// id range, find sub-menus by command, by path or by parent, and tidy
// separators. Positions count from 0. Null menus give the "not found"
// answer of each function; nothing throws or shows a message.

#include "platform/ui/menu/Menu.h"

#include <vector>

namespace pf::ui {

// Items at any depth that are neither separators nor pop-ups, with an id.
int CountMenuCommands(const Menu *menu);
// Gives the command items the ids base + 1, base + 2, ... walking from the
// last item to the first (sub-menus depth first); `oldIds` receives the old
// ids in walk order. `running` = -1 starts a walk. Answers how many items
// were renumbered at this level and below.
int RenumberMenuCommands(Menu *menu, std::vector<u32> &oldIds, u32 base, int *running);
// Adds the distinct command ids of the menu tree to the ascending `ids`;
// answers the number of top-level items.
int CollectMenuCommandIds(const Menu *menu, std::vector<u32> &ids);
// The longest run of unused ids in first..last between used ids (never
// starting on a used id); false when an id of the menu lies outside the
// range. A menu without ids gives last = first - 1 (an empty range the
// caller must check).
bool FindFreeCommandRange(const Menu *menu, u32 *first, u32 *last);
Menu *FindSubMenuWithCommand(Menu *menu, u32 id);
Menu *FindParentMenu(Menu *menu, const Menu *subMenu);
Menu *GetSubMenuByCommand(Menu *menu, u32 id);
int FindMenuItemByCommand(const Menu *menu, u32 id);
// Each 4 bits of the low 16 bits of `path` is the ordinal (1-based) of an
// item with a sub-menu, innermost last; `position` gets the found item's
// position in its parent (-1 when none).
Menu *GetSubMenuByPath(Menu *menu, u32 path, int *position);
int GetSubMenuPosition(const Menu *menu, const Menu *subMenu);
bool IsMenuSeparator(const Menu *menu, int position);
bool MenuContainsSubMenu(const Menu *menu, const Menu *subMenu, bool directOnly);
// Deletes doubled separators and those at either end.
void RemoveRedundantMenuSeparators(Menu *menu);

} // namespace pf::ui
