#include "platform/ui/menu/MenuUtilities.h"

#include <algorithm>

namespace pf::ui {

namespace {
bool isCommand(const Menu::Item &it)
{
    return !it.isSeparator() && !it.subMenu && normalizeCommandId(it.id) != 0;
}

int renumber(Menu *menu, std::vector<u32> &oldIds, u32 base, int &running)
{
    int n = 0;
    for (int pos = menu->count() - 1; pos >= 0; --pos) {
        Menu::Item *it = menu->itemAt(pos);
        if (it->subMenu) {
            n += renumber(it->subMenu.get(), oldIds, base, running);
            continue;
        }
        if (!isCommand(*it))
            continue;
        if (size_t(running) >= oldIds.size())
            oldIds.resize(size_t(running) + 1);
        oldIds[size_t(running)] = it->id;
        ++running;
        it->id = base + u32(running);
        ++n;
    }
    return n;
}
} // namespace

int CountMenuCommands(const Menu *menu)
{
    if (!menu)
        return 0;
    int n = 0;
    for (int pos = 0; pos < menu->count(); ++pos) {
        const Menu::Item *it = menu->itemAt(pos);
        if (it->subMenu)
            n += CountMenuCommands(it->subMenu.get());
        else if (isCommand(*it))
            ++n;
    }
    return n;
}

int RenumberMenuCommands(Menu *menu, std::vector<u32> &oldIds, u32 base, int *running)
{
    if (!menu || !running)
        return 0;
    if (*running == -1) {
        const int total = CountMenuCommands(menu);
        oldIds.assign(size_t(total), 0);
        if (total == 0)
            return 0;
        *running = 0;
    }
    return renumber(menu, oldIds, base, *running);
}

int CollectMenuCommandIds(const Menu *menu, std::vector<u32> &ids)
{
    if (!menu)
        return 0;
    for (int pos = 0; pos < menu->count(); ++pos) {
        const Menu::Item *it = menu->itemAt(pos);
        const u32 id = normalizeCommandId(it->id);
        if (id != 0 && !it->isSeparator()) {
            const auto at = std::lower_bound(ids.begin(), ids.end(), id);
            if (at == ids.end() || *at != id)
                ids.insert(at, id);
        }
        if (it->subMenu)
            CollectMenuCommandIds(it->subMenu.get(), ids);
    }
    return menu->count();
}

bool FindFreeCommandRange(const Menu *menu, u32 *first, u32 *last)
{
    if (!menu || !first || !last || *first >= *last)
        return false;
    std::vector<u32> ids;
    CollectMenuCommandIds(menu, ids);
    bool ok = true;
    // A gap runs between two used ids and holds neither of them.
    u32 previous = *first;
    bool previousUsed = false;
    u32 bestStart = *first, bestEnd = *first; // [start, end)
    for (const u32 c : ids) {
        if (c < *first) {
            ok = false;
            continue;
        }
        if (c > *last) {
            ok = false;
            break;
        }
        const u32 start = previousUsed ? previous + 1 : previous;
        if (c > start && c - start > bestEnd - bestStart) {
            bestStart = start;
            bestEnd = c;
        }
        previous = c;
        previousUsed = true;
    }
    *first = bestStart;
    *last = bestEnd - 1;
    return ok;
}

Menu *FindSubMenuWithCommand(Menu *menu, u32 id)
{
    if (!menu)
        return nullptr;
    for (int pos = menu->count() - 1; pos >= 0; --pos)
        if (menu->itemAt(pos)->id == id && !menu->itemAt(pos)->isSeparator())
            return menu;
    for (int pos = menu->count() - 1; pos >= 0; --pos)
        if (Menu *sub = menu->subMenu(pos))
            if (Menu *found = FindSubMenuWithCommand(sub, id))
                return found;
    return nullptr;
}

Menu *FindParentMenu(Menu *menu, const Menu *subMenu)
{
    if (!menu || !subMenu || menu == subMenu)
        return nullptr;
    for (int pos = menu->count() - 1; pos >= 0; --pos) {
        Menu *sub = menu->subMenu(pos);
        if (!sub)
            continue;
        if (sub == subMenu)
            return menu;
        if (Menu *found = FindParentMenu(sub, subMenu))
            return found;
    }
    return nullptr;
}

Menu *GetSubMenuByCommand(Menu *menu, u32 id)
{
    // The pop-up item that carries the id (menu bars give their group
    // pop-ups ids); findCommand passes pop-ups over, so they are walked here.
    if (!menu)
        return nullptr;
    for (int pos = 0; pos < menu->count(); ++pos) {
        Menu *sub = menu->subMenu(pos);
        if (!sub)
            continue;
        if (menu->itemAt(pos)->id == id)
            return sub;
        if (Menu *found = GetSubMenuByCommand(sub, id))
            return found;
    }
    return nullptr;
}

int FindMenuItemByCommand(const Menu *menu, u32 id)
{
    if (!menu)
        return -1;
    for (int pos = menu->count() - 1; pos >= 0; --pos)
        if (menu->itemAt(pos)->id == id && !menu->itemAt(pos)->isSeparator())
            return pos;
    return -1;
}

Menu *GetSubMenuByPath(Menu *menu, u32 path, int *position)
{
    if (position)
        *position = -1;
    path &= 0xFFFF;
    Menu *current = menu;
    while (current) {
        const u32 ordinal = path & 0xF;
        if (ordinal == 0)
            return nullptr;
        u32 seen = 0;
        Menu *found = nullptr;
        for (int pos = 0; pos < current->count(); ++pos) {
            if (Menu *sub = current->subMenu(pos)) {
                if (++seen == ordinal) {
                    found = sub;
                    if (position)
                        *position = pos;
                    break;
                }
            }
        }
        if (!found || path <= 0xF)
            return found;
        current = found;
        path >>= 4;
    }
    return nullptr;
}

int GetSubMenuPosition(const Menu *menu, const Menu *subMenu)
{
    if (!menu || !subMenu)
        return -1;
    for (int pos = menu->count() - 1; pos >= 0; --pos)
        if (menu->subMenu(pos) == subMenu)
            return pos;
    return -1;
}

bool IsMenuSeparator(const Menu *menu, int position)
{
    const Menu::Item *it = menu ? menu->itemAt(position) : nullptr;
    return it && it->isSeparator();
}

bool MenuContainsSubMenu(const Menu *menu, const Menu *subMenu, bool directOnly)
{
    if (!menu || !subMenu)
        return false;
    for (int pos = 0; pos < menu->count(); ++pos) {
        const Menu *sub = menu->subMenu(pos);
        if (!sub)
            continue;
        if (sub == subMenu || (!directOnly && MenuContainsSubMenu(sub, subMenu, false)))
            return true;
    }
    return false;
}

void RemoveRedundantMenuSeparators(Menu *menu)
{
    if (!menu)
        return;
    bool nextIsSeparator = false;
    for (int pos = menu->count() - 1; pos >= 1; --pos) {
        const bool sep = IsMenuSeparator(menu, pos);
        if (sep && (nextIsSeparator || pos == menu->count() - 1)) {
            menu->deleteAt(pos);
            continue; // the item behind stays what it was
        }
        nextIsSeparator = sep;
    }
    while (menu->count() > 0 && IsMenuSeparator(menu, 0))
        menu->deleteAt(0);
}

} // namespace pf::ui
