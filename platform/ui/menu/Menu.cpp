/*
 * Holds a menu as a tree: each menu owns its items, and an item may own a submenu. Editing by
 * command id goes through findCommand, which searches the whole tree and yields the menu and
 * position to change; editing by position concerns one level. The end of the file keeps three
 * replaceable callbacks for the program, through which popups are shown and their opening is
 * reported. With no callback set, the calls to them do nothing.
 */
#include "platform/ui/menu/Menu.h"

#include <algorithm>

namespace pf::ui {

// Submenus are cloned in turn, so the copy shares no Menu or Item with the source.
std::unique_ptr<Menu> Menu::clone() const
{
    auto m = std::make_unique<Menu>();
    for (const auto &it : m_items) {
        auto c = std::make_unique<Item>();
        c->id = it->id;
        c->text = it->text;
        c->flags = it->flags;
        c->data = it->data;
        c->isDefault = it->isDefault;
        c->object = it->object;
        c->image = it->image;
        if (it->subMenu)
            c->subMenu = it->subMenu->clone();
        m->m_items.push_back(std::move(c));
    }
    return m;
}

const Menu::Item *Menu::itemAt(int pos) const
{
    return pos >= 0 && pos < count() ? m_items[size_t(pos)].get() : nullptr;
}

Menu::Item *Menu::itemAt(int pos)
{
    return pos >= 0 && pos < count() ? m_items[size_t(pos)].get() : nullptr;
}

void Menu::insert(int pos, u32 flags, u32 id, const QString &text, std::unique_ptr<Menu> subMenu)
{
    auto it = std::make_unique<Item>();
    it->flags = flags;
    // A separator's id is forced to 0, whatever the caller passes.
    it->id = (flags & mf::SEPARATOR) ? 0 : normalizeCommandId(id);
    it->text = text;
    it->subMenu = std::move(subMenu);
    // The popup flag follows from the submenu, so callers need not pass it.
    if (it->subMenu)
        it->flags |= mf::POPUP;
    it->isDefault = (flags & mf::DEFAULT) != 0;
    if (pos < 0 || pos > count())
        pos = count();
    m_items.insert(m_items.begin() + pos, std::move(it));
}

// Hands the submenu to the caller, where deleteAt destroys it with the item. An empty result means
// either a bad position or an item without a submenu.
std::unique_ptr<Menu> Menu::removeAt(int pos)
{
    if (!itemAt(pos))
        return {};
    auto sub = std::move(m_items[size_t(pos)]->subMenu);
    m_items.erase(m_items.begin() + pos);
    return sub;
}

bool Menu::deleteAt(int pos)
{
    if (!itemAt(pos))
        return false;
    m_items.erase(m_items.begin() + pos);
    return true;
}

bool Menu::deleteCommand(u32 id)
{
    Menu *m = nullptr;
    int pos = -1;
    // m and pos are set only when the search succeeds, so the order of the two calls matters.
    return findCommand(id, &m, &pos) && m->deleteAt(pos);
}

// Depth first, and the first match wins. An item with a submenu is searched but never matched by
// its own id. menu and pos are left alone when nothing is found; the menu returned still belongs
// to the tree.
bool Menu::findCommand(u32 id, Menu **menu, int *pos)
{
    for (int i = 0; i < count(); ++i) {
        Item &it = *m_items[size_t(i)];
        if (it.subMenu) {
            if (it.subMenu->findCommand(id, menu, pos))
                return true;
        } else if (!it.isSeparator() && it.id == id) {
            *menu = this;
            *pos = i;
            return true;
        }
    }
    return false;
}

// Looks at this level only and, unlike findCommand, also matches the id of an item with a submenu.
int Menu::positionOf(u32 id) const
{
    for (int i = 0; i < count(); ++i)
        if (!m_items[size_t(i)]->isSeparator() && m_items[size_t(i)]->id == id)
            return i;
    return -1;
}

Menu *Menu::subMenu(int pos) const
{
    const Item *it = itemAt(pos);
    return it ? it->subMenu.get() : nullptr;
}

bool Menu::setCommandId(int pos, u32 id)
{
    Item *it = itemAt(pos);
    if (!it)
        return false;
    it->id = normalizeCommandId(id);
    return true;
}

bool Menu::setText(u32 id, const QString &text)
{
    Menu *m = nullptr;
    int pos = -1;
    if (!findCommand(id, &m, &pos))
        return false;
    m->itemAt(pos)->text = text;
    return true;
}

bool Menu::setFlags(u32 id, u32 mask, u32 flags)
{
    Menu *m = nullptr;
    int pos = -1;
    if (!findCommand(id, &m, &pos))
        return false;
    Item *it = m->itemAt(pos);
    // Only bits in mask change: flags 5 with mask 1 and new flags 0 become 4.
    it->flags = (it->flags & ~mask) | (flags & mask);
    return true;
}

bool Menu::setDefaultItem(u32 id)
{
    // 0xFFFFFFFF clears the default and counts as success. An unknown id also clears the old
    // default, but returns false. Submenus are not searched.
    bool found = id == 0xFFFFFFFFu;
    for (auto &it : m_items) {
        it->isDefault = !it->isSeparator() && it->id == id && id != 0xFFFFFFFFu;
        found = found || it->isDefault;
    }
    return found;
}

// The 64-bit result keeps -1 apart from the id 0xFFFFFFFF.
i64 Menu::defaultItem() const
{
    for (const auto &it : m_items)
        if (it->isDefault)
            return it->id;
    return -1;
}

// Inserts copies of other's items from pos on, with offset added to command ids, and returns one
// more than the highest id given. Offset 100 with ids 1 and 5 gives 101 and 105 and returns 106;
// with limit 104 the second is left out and 102 is returned. If no command is copied, the result
// is offset. other must not be this menu, as its items are walked during the inserts.
u32 Menu::merge(const Menu &other, int pos, u32 offset, u32 limit)
{
    u32 next = offset;
    if (pos < 0 || pos > count())
        pos = count();
    for (const auto &src : other.m_items) {
        const bool command = !src->isSeparator() && !src->subMenu;
        if (command && src->id + offset > limit)
            continue;
        auto c = std::make_unique<Item>();
        c->text = src->text;
        c->flags = src->flags;
        c->data = src->data;
        c->isDefault = src->isDefault;
        c->object = src->object;
        c->image = src->image;
        // Separators and submenu items keep their ids; only commands are shifted.
        c->id = command ? src->id + offset : src->id;
        if (src->subMenu) {
            c->subMenu = std::make_unique<Menu>();
            // The commands below may have the highest id, so their result counts towards next.
            const u32 n = c->subMenu->merge(*src->subMenu, 0, offset, limit);
            next = std::max(next, n);
        }
        if (command)
            next = std::max(next, c->id + 1);
        m_items.insert(m_items.begin() + pos, std::move(c));
        ++pos;
    }
    return next;
}

namespace {
PopupTracker &tracker()
{
    // A static inside the function is made on first use, so a tracker can be set even while other
    // globals are being built.
    static PopupTracker t;
    return t;
}
} // namespace

void setPopupTracker(PopupTracker t)
{
    tracker() = std::move(t);
}

u32 trackPopupMenu(const Menu &menu, u32 flags, int x, int y, QWidget *owner)
{
    // Without a tracker no menu is shown and the result is 0.
    return tracker() ? tracker()(menu, flags, x, y, owner) : 0;
}

namespace {
std::function<void(bool)> &popupNotice()
{
    static std::function<void(bool)> notice;
    return notice;
}
} // namespace

void setPopupMenuNotice(std::function<void(bool open)> notice)
{
    popupNotice() = std::move(notice);
}

void notifyPopupMenu(bool open)
{
    if (const auto &notice = popupNotice())
        notice(open);
}

namespace {
SubMenuOpening &subMenuOpening()
{
    static SubMenuOpening listener;
    return listener;
}
} // namespace

// Returns the previous listener so that a caller can put it back when done.
SubMenuOpening setSubMenuOpening(SubMenuOpening listener)
{
    SubMenuOpening previous = std::move(subMenuOpening());
    subMenuOpening() = std::move(listener);
    return previous;
}

void notifySubMenuOpening(const Menu &subMenu)
{
    if (const auto &listener = subMenuOpening())
        listener(subMenu);
}

} // namespace pf::ui
