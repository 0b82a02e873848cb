#pragma once
// The menu model (HMENU's role): items with a command id, a text, MF_ flags,
// an optional sub-menu, item data and a default mark. Headless: menus are
// built, merged and changed here and drawn by a QMenu only when shown.
//
// Positions are 0-based; lookups "by command" search sub-menus too, as
// Windows does. Id 0 is a separator's; an id read as 0xFFFF counts as 0.
// Errors: operations answer false for a position or command that is not
// there; nothing throws. One thread at a time.

#include "platform/core/Guid.h"
#include "platform/core/Types.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace pf::ui {

namespace mf {
constexpr u32 STRING = 0x0;
constexpr u32 GRAYED = 0x1;
constexpr u32 DISABLED = 0x2;
constexpr u32 CHECKED = 0x8;
constexpr u32 POPUP = 0x10;
constexpr u32 MENUBARBREAK = 0x20; // also the tear-off mark of the bar kit
constexpr u32 MENUBREAK = 0x40;
constexpr u32 OWNERDRAW = 0x100;
constexpr u32 RADIOCHECK = 0x200;
constexpr u32 SEPARATOR = 0x800;
constexpr u32 DEFAULT = 0x1000;
constexpr u32 BYPOSITION = 0x400;
} // namespace mf

class Menu
{
public:
    struct Item
    {
        u32 id = 0;
        QString text;
        u32 flags = mf::STRING;
        std::unique_ptr<Menu> subMenu;
        quintptr data = 0;
        bool isDefault = false;
        // An item made for an object of the program: the object it stays
        // bound to and the icon-store image it shows (null: none).
        Guid object;
        Guid image;

        bool isSeparator() const { return (flags & mf::SEPARATOR) != 0; }
    };

    Menu() = default;
    Menu(const Menu &) = delete;
    Menu &operator=(const Menu &) = delete;
    // A deep copy (sub-menus included).
    std::unique_ptr<Menu> clone() const;

    int count() const { return int(m_items.size()); }
    const Item *itemAt(int pos) const;
    Item *itemAt(int pos);

    // Inserts before `pos` (pos = -1 or count(): at the end). A sub-menu is
    // taken over; a separator gets id 0.
    void insert(int pos, u32 flags, u32 id, const QString &text, std::unique_ptr<Menu> subMenu = {});
    void append(u32 flags, u32 id, const QString &text, std::unique_ptr<Menu> subMenu = {})
    {
        insert(-1, flags, id, text, std::move(subMenu));
    }
    void appendSeparator() { insert(-1, mf::SEPARATOR, 0, QString()); }
    // RemoveMenu: the item goes, its sub-menu is handed back.
    std::unique_ptr<Menu> removeAt(int pos);
    // DeleteMenu: the item and its sub-menu go.
    bool deleteAt(int pos);
    bool deleteCommand(u32 id);

    // The menu and position holding the command, sub-menus searched depth first.
    bool findCommand(u32 id, Menu **menu, int *pos);
    int positionOf(u32 id) const; // in this menu only; -1 when absent
    Menu *subMenu(int pos) const;

    bool setCommandId(int pos, u32 id);
    bool setText(u32 id, const QString &text);
    bool setFlags(u32 id, u32 mask, u32 flags); // enable, check ...
    bool setDefaultItem(u32 id); // -1 (0xFFFFFFFF) clears
    // The default item's id, or -1 when there is none.
    i64 defaultItem() const;

    // Appends the items of `other` (copies) at `pos`, each command id raised
    // by `offset`; ids that would pass `limit` are left out. Answers the
    // highest id used plus one (offset when nothing was added).
    u32 merge(const Menu &other, int pos, u32 offset, u32 limit);

    void clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<Item>> m_items;
};

// A command id as the menu kit stores it: 0xFFFF reads as 0.
constexpr u32 normalizeCommandId(u32 id)
{
    return id == 0xFFFF ? 0 : id;
}

// Showing a pop-up menu (TrackPopupMenu). The widget layer installs the
// tracker that shows a QMenu (installMenuTracker in MenuPopup.h); tests
// install their own that answers. Without one nothing is shown: 0.
namespace tpm {
constexpr u32 RIGHTBUTTON = 0x2;
constexpr u32 NONOTIFY = 0x80;
constexpr u32 RETURNCMD = 0x100;
} // namespace tpm
using PopupTracker = std::function<u32(const Menu &menu, u32 flags, int x, int y, QWidget *owner)>;
void setPopupTracker(PopupTracker tracker);
// The chosen command's id, 0 when the menu was dismissed.
u32 trackPopupMenu(const Menu &menu, u32 flags, int x, int y, QWidget *owner);

// Who hears that a sub-menu of a tracked menu opens, with that sub-menu's
// model (the panels' lists of another cabinet's drawers act on the cabinet
// whose sub-menu the user opened). Returns the previous listener.
using SubMenuOpening = std::function<void(const Menu &subMenu)>;
SubMenuOpening setSubMenuOpening(SubMenuOpening listener);
void notifySubMenuOpening(const Menu &subMenu);

// Who hears that a context menu is tracked (true before, false after): the
// open desktop tells its main frame. Without a listener nothing happens.
void setPopupMenuNotice(std::function<void(bool open)> notice);
void notifyPopupMenu(bool open);
// Brackets a tracked context menu with the notice, early returns included.
class PopupMenuNotice
{
public:
    PopupMenuNotice() { notifyPopupMenu(true); }
    ~PopupMenuNotice() { notifyPopupMenu(false); }
    PopupMenuNotice(const PopupMenuNotice &) = delete;
    PopupMenuNotice &operator=(const PopupMenuNotice &) = delete;
};

} // namespace pf::ui
