#include "commands/CommandIds.h"
#pragma once
// The program's menus as data. The built-in command menu (490, the command
// catalogue's source) is a text file in the resources; the main menu (128)
// and the web pages' context menu (737) are composed from its categories,
// its generated sub-menus and their placeholders included.
//
// The text form: `POPUP "text"` ... `END`, `SEPARATOR`, or a command id with
// an optional "text"; an item without a text takes the menu text (part 2)
// of the command's string. `#` starts a comment line.
// Errors: a text that does not parse gives null and the line's error.

#include <QString>

#include <memory>

namespace pf::ui {
class Menu;
}

namespace menures {

constexpr int commandMenu = 490;
constexpr int mainMenu = 128;
constexpr int webPageMenu = 737;
// The texts of the menu groups offered to a shell view (File, Edit, View,
// Tools, Help).
constexpr int shellGroupMenu = 255;
// The sub-menu commands that stand for the main menu's own pop-ups.
constexpr unsigned firstMainSubMenu = ID_FILE_SUBMENU, lastMainSubMenu = ID_HELP_SUBMENU;

std::unique_ptr<pf::ui::Menu> ParseMenuText(const QString &text, QString *error = nullptr);
// One of the menus above; null for another id.
std::unique_ptr<pf::ui::Menu> LoadMenuResource(int id);
// The main menu's pop-up that a main sub-menu command stands for (its
// position: 0, 1, 2, 3, 4, 5, 6, 8, 10); -1 for another command.
int MainSubMenuPosition(unsigned command);

} // namespace menures
