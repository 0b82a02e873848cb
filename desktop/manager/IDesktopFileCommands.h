#pragma once
// What the Desktop Manager's commands need of the application: the desktop
// file's commands (save, open, new, recent files, reload), its name,
// read-only state, password and autosave, the busy state, the default-browser
// registration and the hand-over of a page to the running instance. The
// program implements it (desktop/app); tests give recording fakes.
//
// Ownership: the program owns the implementation and keeps it alive as long
// as the Desktop Manager it handed it to.
// Threading: the main thread only.

#include "platform/core/Types.h"

#include <QString>

#include <utility>

namespace pf::ui {
class Menu;
}

class IDesktopFileCommands
{
public:
    virtual ~IDesktopFileCommands() = default;

    virtual bool isReadOnly() const = 0;
    virtual void saveDesktop() = 0;
    virtual void openDesktop() = 0;
    virtual void saveDesktopAs() = 0;
    virtual void newDesktop() = 0;
    virtual void openRecentDesktop(int index) = 0;
    // The recent desktops as menu items with the ids from first to last;
    // false when there are none.
    virtual bool buildRecentDesktops(pf::ui::Menu *menu, pf::u32 first, pf::u32 last) = 0;
    virtual void saveIfModified() = 0;
    // Sets the application's busy state (its commands wait), answering the
    // state before.
    virtual bool setBusy(bool busy) = 0;
    // Saves the desktop and, when that worked, opens its file again (after
    // the window that called it has gone).
    virtual void reloadDesktop() = 0;
    // The desktop's name (its file's title).
    virtual QString desktopName() const = 0;
    // The default-browser registration: the state's bits of the mask, and
    // registering the types of the changed bits as the word says.
    virtual pf::u32 defaultBrowserState(pf::u32 mask) const = 0;
    virtual void registerDefaultBrowser(pf::u32 word, pf::u32 changed) = 0;
    // The desktop file's password: protected or not; a new password (empty:
    // no protection) is written with the next save.
    virtual bool desktopProtected() const = 0;
    virtual void setDesktopPassword(const QString &password) = 0;
    // The autosave (mode, minutes); setting it writes and restarts it only
    // when it changed.
    virtual std::pair<int, int> autosave() const = 0;
    virtual void setAutosave(int mode, int minutes) = 0;
    // A page's hand-over text into the instance's shared block, then the
    // registered message to the main window: 0 posted, 1 the text does not
    // fit the block, 2 failed.
    virtual int handOverPage(const QString &text, bool toLinks) = 0;
};
