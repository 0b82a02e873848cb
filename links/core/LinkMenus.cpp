/*
 * Finds separators in menus and merges one menu into another. MergeMenus settles the position,
 * lets copyItems copy the entries and sub-menus recursively with shifted ids, then adds separators
 * at the seams. The id it returns can serve as the offset of a following merge, which keeps the
 * two id ranges apart.
 */
#include "links/core/LinkMenus.h"

int FindLastMenuSeparator(const pf::ui::Menu *menu)
{
    if (!menu)
        return -1;
    for (int i = menu->count() - 1; i >= 0; --i) {
        if (menu->itemAt(i)->isSeparator())
            return i;
    }
    return -1;
}

namespace {

// Copies the items in; answers the highest id used plus one.
pf::u32 copyItems(pf::ui::Menu *target, const pf::ui::Menu *source, int position, pf::u32 idOffset,
    pf::u32 idLimit, pf::u32 flags, int *inserted)
{
    pf::u32 next = idOffset;
    for (int i = 0; i < source->count(); ++i) {
        const pf::ui::Menu::Item *item = source->itemAt(i);
        std::unique_ptr<pf::ui::Menu> sub;
        pf::u32 id = item->id;
        if (item->isSeparator()) {
            id = 0;
        } else if (item->subMenu) {
            sub = std::make_unique<pf::ui::Menu>();
            int subInserted = 0;
            next = std::max(
                next, copyItems(sub.get(), item->subMenu.get(), 0, idOffset, idLimit, flags, &subInserted));
            // Without mergeSubMenuIds the opening item gets id 0 and is never dropped for the
            // limit. With it, an id past idLimit drops the item together with its copied sub-menu.
            if (flags & mergeSubMenuIds) {
                id = item->id + idOffset;
                if (id > idLimit)
                    continue;
                next = std::max(next, id + 1);
            } else {
                id = 0;
            }
        } else {
            id = item->id + idOffset;
            if (id > idLimit)
                continue;
            next = std::max(next, id + 1);
        }
        target->insert(position++, item->flags, id, item->text, std::move(sub));
        ++*inserted;
    }
    return next;
}

} // namespace

pf::u32 MergeMenus(pf::ui::Menu *target, const pf::ui::Menu *source, int position, pf::u32 idOffset,
    pf::u32 idLimit, pf::u32 flags)
{
    if (!target || !source)
        return idOffset;
    if (position < 0 || position > target->count())
        position = target->count();
    const int start = position;
    int inserted = 0;
    const pf::u32 next = copyItems(target, source, position, idOffset, idLimit, flags, &inserted);
    if ((flags & mergeAddSeparator) && inserted > 0) {
        // The end seam is handled first because inserting at start would shift end by one. Two
        // items merged at position 1 of a three-item menu give start 1 and end 3: a separator goes
        // in at 3, then one at 1.
        const int end = start + inserted;
        // After the merged items when target items follow, before them when
        // target items stand ahead.
        if (end < target->count() && !target->itemAt(end)->isSeparator()
            && !target->itemAt(end - 1)->isSeparator())
            target->insert(end, pf::ui::mf::SEPARATOR, 0, QString());
        if (start > 0 && !target->itemAt(start - 1)->isSeparator() && !target->itemAt(start)->isSeparator())
            target->insert(start, pf::ui::mf::SEPARATOR, 0, QString());
    }
    return next;
}
