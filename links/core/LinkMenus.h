#pragma once
// Menu helpers of the links library's views and context menus, on the
// headless menu model.

#include "platform/ui/menu/Menu.h"

// The position of the last separator; -1 when there is none.
int FindLastMenuSeparator(const pf::ui::Menu *menu);

enum MergeMenuFlag : pf::u32 {
    mergeAddSeparator = 1, // a separator between the merged and the target's items where none is
    mergeSubMenuIds = 2, // items that open sub-menus keep (shifted) ids too
};

// Inserts the items of `source` (sub-menus copied recursively) into `target`
// before `position` (at the end past the last item), every command id raised
// by idOffset and items whose new id would pass idLimit left out. One more
// than the highest id used (idOffset when none).
pf::u32 MergeMenus(pf::ui::Menu *target, const pf::ui::Menu *source, int position, pf::u32 idOffset,
    pf::u32 idLimit, pf::u32 flags);
