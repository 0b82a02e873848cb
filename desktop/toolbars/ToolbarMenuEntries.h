#pragma once
// The Toolbar Manager's entries of generated folder lists and their items:
// each entry carries a key in its item data; choosing one makes its item
// the one commands 32858 and 37680 open. The frame forgets the keys when
// its pop-up has closed. Also the images and the shell context menus of the
// pop-ups' user-command entries. The manager owns one.
// Threading: the main thread only.

#include "desktop/pidl/PidlHelpers.h"

#include <QIcon>
#include <QPoint>

#include <vector>

class CGuid;
class CZRO_ToolbarManager;
class QWidget;

class CToolbarMenuEntries
{
public:
    explicit CToolbarMenuEntries(CZRO_ToolbarManager &manager)
        : m_manager(manager)
    {
    }
    CToolbarMenuEntries(const CToolbarMenuEntries &) = delete;
    CToolbarMenuEntries &operator=(const CToolbarMenuEntries &) = delete;

    // The key of a new entry for the item (a copy is kept).
    quintptr addMenuItem(pidl_t item);
    pidl_t menuItem(quintptr key) const;
    void SetItemToOpen(quintptr key);
    pidl_t itemToOpen() const { return m_itemToOpen.isNull() ? nullptr : m_itemToOpen.data(); }
    void ForgetMenuItems() { m_menuItems.clear(); }
    // The entries and the item to open name items of a desktop that is gone.
    void ForgetAll()
    {
        ForgetMenuItems();
        m_itemToOpen = IdList();
    }
    // The image a pop-up's entry shows for a command the kit has no image
    // of: a user tool's icon, a state's or a section's; none for others.
    QIcon MenuImage(unsigned id) const;
    // A 16-pixel picture of an icon-store image; null for none.
    static QIcon IconStoreImage(const CGuid &guid);
    // A right click on an entry of an open pop-up: for a user command or a
    // folder list's entry (not a Favorites one) the shell context menu of
    // its item; false when the entry has none.
    bool OnMenuEntryContextMenu(unsigned id, quintptr key, QPoint globalPos, QWidget *owner);
    // An open pop-up's entry with this command is a user command's button
    // (a user command or a folder list's entry, Favorites aside).
    static bool IsUserCommandEntry(unsigned id);

private:
    CZRO_ToolbarManager &m_manager;
    std::vector<IdList> m_menuItems;
    IdList m_itemToOpen;
};
