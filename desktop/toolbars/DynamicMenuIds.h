#include "commands/CommandIds.h"
#pragma once
// Command ids of the generated menus: which commands open a generated
// sub-menu and with which placeholder, which menu buttons are split buttons
// (a click runs the command, the arrow opens the list), and the reserved
// ranges.

namespace dynmenu {

constexpr unsigned userCommandFirst = ID_USER_COMMAND_FIRST, userCommandLast = ID_USER_COMMAND_LAST;
constexpr unsigned stateFirst = ID_STATE_FIRST, stateLast = ID_STATE_LAST;
constexpr unsigned cabinetFirst = ID_CABINET_FIRST, cabinetLast = ID_CABINET_LAST;
constexpr unsigned drawerFirst = ID_DRAWER_FIRST, drawerLast = ID_DRAWER_LAST;
constexpr unsigned sectionFirst = ID_SECTION_FIRST, sectionLast = ID_SECTION_LAST;
constexpr unsigned userToolbarCommandFirst = ID_USER_TOOLBAR_COMMAND_FIRST,
                   userToolbarCommandLast = ID_USER_TOOLBAR_COMMAND_LAST;
constexpr unsigned sectionsPlaceholder = ID_SECTIONS_PLACEHOLDER_FIRST; // + drawer index
constexpr unsigned drawersPlaceholder = ID_DRAWERS_PLACEHOLDER_FIRST; // + cabinet index

// The placeholder item of a command's generated sub-menu; 0 for none.
unsigned GetPlaceholderItemId(unsigned command);
// The six split-button commands.
bool IsHistoryMenuCommand(unsigned command);
// Insertion points that only menus may hold.
bool IsPlaceholderCommand(unsigned command);

} // namespace dynmenu

using dynmenu::GetPlaceholderItemId;
using dynmenu::IsHistoryMenuCommand;
