#pragma once
// The archive viewer's command ids, menu placeholders and control ids. The
// numbers are the program's resource numbers; the shell view's own commands
// come from pf::shell::viewcmd.

#include "platform/core/Types.h"

namespace avcmd {
using pf::u32;
constexpr u32 TOGGLE_TOOLBAR = 32768;
constexpr u32 TOGGLE_FOLDERS = 32769;
constexpr u32 TOGGLE_ADDRESS = 32770;
constexpr u32 TOGGLE_STATUSBAR = 32771;
constexpr u32 UP = 32772;
constexpr u32 EXTRACT = 32773;
constexpr u32 PROPERTIES = 32774;
constexpr u32 VIEW_TYPE = 32775;
constexpr u32 COPY = 32776;
constexpr u32 PASTE = 32777;
constexpr u32 CUT = 32778;
constexpr u32 DELETE_ITEMS = 32779;
constexpr u32 CLOSE = 32780;
constexpr u32 ABOUT = 32781;
constexpr u32 NEW_FOLDER = 32782;
constexpr u32 MAIL_TO_SUPPORT = 32783;
constexpr u32 EXPLORE = 32807;
// The root's own "Explore" item in its context menu.
constexpr u32 EXPLORE_ITEM = 0x8000;
// The last id a command of the tree or a merged shell menu may have.
constexpr u32 LAST_SHELL_ID = 0x7FFF;

// Placeholders of the main menu that the shell view's groups replace.
constexpr u32 FILE_INSERT_POINT = 40960;
constexpr u32 EDIT_INSERT_POINT = 40961;
constexpr u32 VIEW_INSERT_POINT = 40962;
constexpr u32 TOOLS_INSERT_POINT = 40963;
constexpr u32 HELP_INSERT_POINT = 40964;
constexpr u32 TOOLBARS_INSERT_POINT = 40965;
constexpr u32 VIEW_TYPE_DUMMY = 40966;
// Sub-menus registered while a menu loop runs: 41000 + their index.
constexpr u32 SUBMENU_FIRST = 41000;
constexpr u32 SUBMENU_LAST = 41063;
// The frame's idle prompt.
constexpr u32 IDLE_MESSAGE = 57345;
} // namespace avcmd

// The shell view's commands the viewer sends (WM_COMMAND ids).
namespace avview {
using pf::u32;
constexpr u32 DELETE_ITEMS = 28689;
constexpr u32 PROPERTIES = 28691;
constexpr u32 CUT = 28696;
constexpr u32 COPY = 28697;
constexpr u32 PASTE = 28698;
constexpr u32 NEW_FOLDER = 29281;
} // namespace avview

namespace avctl {
constexpr int TREE = 1;
constexpr int TOOLBAR = 59392;
constexpr int STATUS_BAR = 59393;
constexpr int ADDRESS_COMBO = 59393;
constexpr int FOLDERS_BAR = 59394;
constexpr int REBAR = 59396;
constexpr int MENU_BAR = 59398;
constexpr int VIEW_HOST = 59648;
} // namespace avctl
