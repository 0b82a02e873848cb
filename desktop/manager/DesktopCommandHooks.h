#pragma once
// What the Desktop Manager's commands need of the program's windows: the
// main frame (its state, posted commands, the status bar, full screen), the
// application's desktop-file commands, the dialogs and the one message box,
// the address bar's edit and the desktop's opener of files and addresses.
// The program fills it (desktop/app); tests give recording fakes. An empty
// hook makes its command do nothing, and the command says so in the log.
//
// Threading: the main thread only.

#include "platform/core/Types.h"

#include <QString>

#include <QByteArray>
#include <QRect>

#include <functional>
#include <utility>

class QObject;
class QWidget;
struct MailLinkNode;
namespace pf::ui {
class Menu;
}

struct DesktopCommandHooks
{
    // The frame's window states.
    enum FrameState { Normal = 0, Maximised = 1, Minimised = 2 };
    // System commands posted to the frame.
    static constexpr unsigned scClose = 0xF060;
    static constexpr unsigned scMaximize = 0xF030;
    static constexpr unsigned scRestore = 0xF120;

    // ---- the main frame
    // A queued call of the frame's OnCommand (posted commands, the second
    // pass of the Desktop Wizard, the page-bar gestures).
    std::function<void(unsigned id, qintptr lParam)> postCommand;
    std::function<void(unsigned systemCommand)> postSystemCommand;
    std::function<int()> frameState;
    // The frame brought to the top (after the posted system commands),
    // neither moved, sized nor activated.
    std::function<void()> raiseFrame;
    std::function<bool()> isFullScreen;
    std::function<void(bool on)> setFullScreen;
    std::function<bool()> isStatusBarVisible;
    // The frame's normal (restored) rectangle, and its placement: the
    // rectangle with show state 1 normal, 2 minimised, 3 maximised, 4 full
    // screen.
    std::function<QRect()> frameNormalGeometry;
    std::function<void(const QRect &rect, int showState)> setFramePlacement;
    std::function<bool()> isFrameVisible;
    // The frame and its children stop painting (false) or paint again at
    // once (true).
    std::function<void(bool on)> setFrameUpdatesEnabled;
    // The frame's dock layout of its bars, and its restore (false when the
    // block does not fit).
    std::function<QByteArray(int version)> saveFrameDockState;
    std::function<bool(const QByteArray &state, int version)> restoreFrameDockState;
    std::function<void(bool show)> showStatusBar;
    // The desktop's name (its file's title) and the main frame's title.
    std::function<QString()> desktopName;
    std::function<QString()> frameTitle;
    std::function<void(const QString &title)> setFrameTitle;
    // ---- the application's desktop-file commands
    std::function<bool()> isReadOnly;
    std::function<void()> saveDesktop;
    std::function<void()> openDesktop;
    std::function<void()> saveDesktopAs;
    std::function<void()> newDesktop;
    std::function<void(int index)> openRecentDesktop;
    // The recent desktops as menu items with the ids from first to last.
    std::function<bool(pf::ui::Menu *menu, pf::u32 first, pf::u32 last)> buildRecentDesktops;
    std::function<void()> saveIfModified;
    // Sets the application's busy state (its commands wait), answering the
    // state before.
    std::function<bool(bool busy)> setBusy;
    // Saves the desktop and, when that worked, opens its file again (after
    // the window that called it has gone).
    std::function<void()> reloadDesktop;
    // ---- dialogs
    // The mail dialogs (799 one section, 800 a tree) over the records,
    // whose choices they mark, started with the include-comment choice:
    // the choice taken, -1 when cancelled.
    std::function<int(MailLinkNode &root, int dialog, int includeComment)> mailLinksDialog;
    // The program's mail sender (subject and text, no attachment).
    std::function<bool(const QString &subject, const QString &text)> sendMail;
    // The About dialog's result (9: its web-site link was used).
    std::function<int()> aboutDialog;
    std::function<void(bool forced)> tipOfTheDay;
    // The open-location dialog: the address, empty when cancelled.
    std::function<QString()> openLocation;
    // The window the panels' pop-up menus belong to and the road of their
    // chosen command (the frame's); without them no owner and OnCommand.
    std::function<QWidget *()> popupOwner;
    std::function<void(unsigned id)> runMenuCommand;
    // The main window's status window as previewers take it (a widget that
    // carries its sink, platform/shell/StatusWindow.h); none without it.
    std::function<QWidget *()> statusWindow;
    // Whether a modal dialog or a pop-up menu of the bar kit runs.
    std::function<bool()> modalRunning;
    std::function<bool()> popupOpen;
    // Whether the clipboard holds data of the MIME type (none: nothing).
    std::function<bool(const QString &mimeType)> clipboardOffers;
    // Whether the key's target is in a dialog window, which keeps its keys
    // (none: no target is).
    std::function<bool(QObject *target)> inDialogWindow;
    // ---- the address bar's edit (none: empty text, nothing selected)
    std::function<QString()> addressText;
    std::function<void(const QString &text)> setAddressText;
    std::function<bool()> addressTyped;
    std::function<void()> clearAddressTyped;
    // Selects the whole text, scrolls the caret into view, takes the focus.
    std::function<void()> selectAddress;
    std::function<bool()> addressBarVisible;
    std::function<bool()> addressHasFocus;
    // The box itself (for the history pop-up under it) and its screen
    // rectangle; null without an address bar.
    std::function<QWidget *(QRect *globalRect)> addressEdit;
    // Marks the box's text as typed by the user (so it reaches the history).
    std::function<void()> markAddressTyped;
    // The box's drop-down closed (its dropped look ends).
    std::function<void()> addressDropEnded;
    // Shows a location as the bar's current address (kind 1 nothing, 2 a
    // file-system or shell item, 3 a web address), all selected; Escape
    // brings it back.
    std::function<void(const QString &text, int kind)> showAddress;
    // ---- the shell-browser engine (none: a folder is selectable when it
    // exists, nothing is refreshed, the engine is never busy)
    std::function<bool(const QString &folder)> engineSelectFolder;
    std::function<void(const QString &folder)> engineRefreshFolder;
    std::function<void()> engineRefreshTree;
    // Runs a shell verb on an item's context menu; false when it has none.
    std::function<bool(const pf::u8 *list, const QByteArray &verb)> engineInvokeVerb;
    // The file browser's view settings 1..4 (-1: cannot be read), the
    // archive types shown as folders (1..10) and the watching of archive
    // files; the setters answer whether anything changed and leave the
    // folders as they are until engineApplyArchiveOptions.
    std::function<int(int n)> engineViewSetting;
    std::function<void(int n, int value)> setEngineViewSetting;
    std::function<bool(int type)> engineArchiveType;
    std::function<bool(int type, bool shown)> setEngineArchiveType;
    std::function<bool()> engineArchiveWatching;
    std::function<bool(bool on)> setEngineArchiveWatching;
    std::function<void()> engineApplyArchiveOptions;
    // ---- the default-browser registration: the state's bits of the mask,
    // and registering the types of the changed bits as the word says.
    std::function<pf::u32(pf::u32 mask)> defaultBrowserState;
    std::function<void(pf::u32 word, pf::u32 changed)> registerDefaultBrowser;
    // ---- the desktop file's password: protected or not; a new password
    // (empty: no protection) is written with the next save.
    std::function<bool()> desktopProtected;
    std::function<void(const QString &password)> setDesktopPassword;
    // ---- the application's autosave (mode, minutes); setting it writes and
    // restarts it only when it changed.
    std::function<std::pair<int, int>()> autosave;
    std::function<void(int mode, int minutes)> setAutosave;
    std::function<bool()> engineBusy;
    // ---- the folder drop-down: the folders from `root` (empty: the shell
    // desktop) with `current` chosen, hanging from the anchor at the size
    // given, which comes back as the user left it; the chosen folder, empty
    // when none.
    std::function<QString(
        QWidget *anchor, const QString &root, const QString &current, int *width, int *height)>
        folderDropDown;
    // ---- the desktop's opener (pf::shell::execute): a file goes as one
    // file: URL, a mailto: or web address as it is; a program is never run.
    std::function<bool(const QString &target)> openWithDesktop;

    // ---- the panels' page tabs
    // A page's hand-over text into the instance's shared block, then the
    // registered message to the main window: 0 posted, 1 the text does not
    // fit the block, 2 failed.
    std::function<int(const QString &text, bool toLinks)> handOverPage;
};
