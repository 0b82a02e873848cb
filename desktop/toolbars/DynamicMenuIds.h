#pragma once
// Command ids of the generated menus: which commands open a generated
// sub-menu and with which placeholder, which menu buttons are split buttons
// (a click runs the command, the arrow opens the list), and the reserved
// ranges.

namespace dynmenu {

constexpr unsigned userCommandFirst = 32868, userCommandLast = 32995;
constexpr unsigned stateFirst = 32996, stateLast = 33123;
constexpr unsigned cabinetFirst = 34809, cabinetLast = 34936;
constexpr unsigned drawerFirst = 35065, drawerLast = 35094;
constexpr unsigned sectionFirst = 35095, sectionLast = 36118;
constexpr unsigned userToolbarCommandFirst = 33124, userToolbarCommandLast = 33379;
constexpr unsigned sectionsPlaceholder = 38934; // + drawer index
constexpr unsigned drawersPlaceholder = 38994; // + cabinet index
constexpr unsigned emptyItem = 54513; // the disabled "Empty" item

// The placeholder item of a command's generated sub-menu; 0 for none.
unsigned GetPlaceholderItemId(unsigned command);
// The six split-button commands.
bool IsHistoryMenuCommand(unsigned command);
// Insertion points that only menus may hold.
bool IsPlaceholderCommand(unsigned command);

} // namespace dynmenu

using dynmenu::GetPlaceholderItemId;
using dynmenu::IsHistoryMenuCommand;
