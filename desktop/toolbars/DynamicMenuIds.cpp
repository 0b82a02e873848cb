/*
 * Classifies menu command ids by fixed lookups that share no state, so the functions can be called
 * in any order. One searches a table of pairs, one tests a fixed set and one tests two id ranges.
 * The six commands of the fixed set are also keys of the table.
 */
#include "desktop/toolbars/DynamicMenuIds.h"
#include "commands/CommandIds.h"

#include <utility>

namespace dynmenu {

unsigned GetPlaceholderItemId(unsigned command)
{
    static constexpr std::pair<unsigned, unsigned> table[] = { { ID_DESKTOP_BACK, ID_HISTORY_BACK_DUMMY },
        { ID_DESKTOP_FORWARD, ID_HISTORY_FORWARD_DUMMY }, { ID_VIEW_TYPE, ID_VIEW_MODE_DUMMY },
        { ID_WEB_BACK, ID_WEB_BACK_DUMMY }, { ID_WEB_FORWARD, ID_WEB_FORWARD_DUMMY },
        { ID_WEB_ENCODING, ID_ENCODING_DUMMY }, { ID_FIND_SUBMENU, ID_FIND_DUMMY },
        { ID_TOOLBARS_SUBMENU, ID_TOOLBARS_DUMMY }, { ID_DUMMY_SUBMENU, ID_DUMMY_ITEM },
        { ID_SELECT_STATE_SUBMENU, ID_SELECT_STATE_DUMMY }, { ID_SELECT_CABINET_SUBMENU, ID_CABINET_DUMMY },
        { ID_SELECT_DRAWER_SUBMENU, ID_SELECT_DRAWER_DUMMY },
        { ID_SECTION_IN_CABINET_SUBMENU, ID_SECTION_IN_CABINET_DUMMY },
        { ID_SECTION_IN_DRAWER_SUBMENU, ID_SECTION_IN_DRAWER_DUMMY },
        { ID_SELECT_SKIN_SUBMENU, ID_SELECT_SKIN_DUMMY }, { ID_PREVIEW_SUBMENU, ID_PREVIEW_DUMMY },
        { ID_CHANGE_TO_FILTER_SUBMENU, ID_CHANGE_TO_FILTER_DUMMY },
        { ID_RECENT_DESKTOPS_SUBMENU, ID_RECENT_DESKTOPS_DUMMY },
        { ID_SELECT_FILTER_SUBMENU, ID_SELECT_FILTER_DUMMY },
        { ID_CHANGE_TO_FILTER_GROUP_SUBMENU, ID_CHANGE_TO_FILTER_GROUP_DUMMY },
        { ID_SELECT_PAGE_TAB_SUBMENU, ID_SELECT_PAGE_TAB_DUMMY }, { ID_LOGIN_SUBMENU, ID_LOGIN_DUMMY },
        { ID_LOGOUT_SUBMENU, ID_LOGOUT_DUMMY }, { ID_BOOKMARK_SUBMENU, ID_BOOKMARK_DUMMY } };
    // The first match wins, so a command listed twice would give its earlier placeholder.
    for (const auto &[cmd, placeholder] : table)
        if (cmd == command)
            return placeholder;
    // Callers read 0 as "no generated sub-menu", so no placeholder id may be 0.
    return 0;
}

bool IsHistoryMenuCommand(unsigned command)
{
    switch (command) {
    case ID_DESKTOP_BACK:
    case ID_DESKTOP_FORWARD:
    case ID_VIEW_TYPE:
    case ID_WEB_BACK:
    case ID_WEB_FORWARD:
    case ID_WEB_ENCODING:
        return true;
    default:
        return false;
    }
}

bool IsPlaceholderCommand(unsigned command)
{
    // Both ends of each range count, and so does any id numbered between them: a new id placed
    // inside a range becomes a placeholder without a change here.
    return (command >= ID_SYSTEM_FILE_ITEMS && command <= ID_SYSTEM_ITEMS_LAST)
        || (command >= ID_WEB_FILE_ITEMS && command <= ID_WEB_ITEMS_LAST);
}

} // namespace dynmenu
