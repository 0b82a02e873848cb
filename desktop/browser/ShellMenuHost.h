#pragma once
// Where the panels' shell views merge their menus into the program's: the
// program hands over the Toolbar Manager's merging (desktop/app). Empty
// hooks: a view merges nothing.
//
// Threading: the UI thread only.

#include "platform/core/HResult.h"

#include <functional>

class QObject;
namespace pf::ui {
class Menu;
}
namespace pf::shell {
class IViewCommands;
}

struct ShellMenuHost
{
    std::function<pf::HResult(pf::ui::Menu *shared, int widths[6])> insertMenus;
    // The view's window and commands come with the menu; a null menu takes
    // the view's menus away.
    std::function<pf::HResult(pf::ui::Menu *shared, QObject *window, pf::shell::IViewCommands *view)> setMenu;
    std::function<pf::HResult(pf::ui::Menu *shared)> removeMenus;

    static ShellMenuHost &instance()
    {
        static ShellMenuHost host;
        return host;
    }
};
