#pragma once
// What a panel's commands ask of the Desktop Manager: its windows and
// dialogs, the deletion and moving of objects, posted commands, the search
// options, the shell-browser engine's folder calls and the prompts the
// panels tell and ask the user through. The Desktop Manager gives one
// through IPanelOwner::commandHost(); tests bring a recording one. Every
// default does nothing and answers "no"; the prompts have none.
//
// Threading: the main thread only.

#include "commands/CommandIds.h"
#include "desktop/content/ZR_LinkLibraryHost.h"
#include "desktop/objects/MessageDialogs.h"
#include "interfaces/ILinkItemAccess.h"
#include "platform/core/IUserPrompts.h"
#include "platform/shell/IdList.h"

#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>

class CGuid;
class CZRO_BaseObject;
class CZRO_Skin;
class ISkinPanel;
class CZR_Panel;
class IPreviewer;
QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE
class CPageOptions;
class CZRO_CabinetManager;
class CZRO_FilterManager;
struct MailLinkNode;

namespace pf::ui {
class Menu;
}

// The "Login" and "Logout" menus' command ids.
inline constexpr unsigned kFirstLoginCommand = ID_LOGIN_FIRST, kLastLoginCommand = ID_LOGIN_LAST;
inline constexpr unsigned kFirstLogoutCommand = ID_LOGOUT_FIRST, kLastLogoutCommand = ID_LOGOUT_LAST;

class IPanelCommandHost
{
public:
    // The objects the Desktop Management window opens over.
    enum Root { CabinetsRoot, CurrentDesktopRoot, SkinsRoot, FiltersRoot };

    virtual ~IPanelCommandHost() = default;

    // The Duzeved Oruzoza (null without one).
    virtual CZRO_CabinetManager *cabinets() const { return nullptr; }
    virtual CZRO_BaseObject *root(Root) const { return nullptr; }
    // The Desktop Management window over the root with `select` chosen, its
    // page at (row, tab) unless -1, titled with the string id.
    virtual void showObjectManager(CZRO_BaseObject *, CZRO_BaseObject *, int, int, int) { }
    // Deletes the object after asking the user; true when it went.
    virtual bool deleteObject(CZRO_BaseObject *) { return false; }
    // Moves the object among its siblings (+1 towards the end).
    virtual bool moveObject(CZRO_BaseObject *, int) { return false; }
    virtual void saveIfModified() { }
    // Queues the command to the main frame's command road.
    virtual void postCommand(unsigned, qintptr) { }
    // Runs the call once the shell-browser engine has no job running (at
    // once when it is idle).
    virtual void whenEngineIdle(std::function<void()> call) { call(); }
    virtual bool isEngineBusy() const { return false; }
    // The Desktop Manager's search options (the usual LocateFolder flags).
    virtual int searchOptions() const { return 0x1F; }
    // The engine selects the folder in its tree; false when it cannot.
    virtual bool engineSelectFolder(const QString &) { return false; }
    virtual void engineRefreshFolder(const QString &) { }
    virtual void engineRefreshTree() { }
    // The engine runs the verb of the item's context menu ("properties").
    virtual bool engineInvokeVerb(const pf::u8 *, const QByteArray &) { return false; }
    // How the panels tell and ask the user (the Desktop Manager's prompts).
    virtual pf::IUserPrompts &prompts() = 0;
    // The panels' question: Yes/No in the program's message dialog with
    // "Don't show this dialog again" (ticked: *dontAsk), titled "Velunor
    // Desktop Warning"; true for Yes.
    bool askQuestion(int textId, const QString &text, bool *dontAsk);
    // The information with the same box: false when the user ticked it.
    bool showDontShowMessage(int textId, const QString &text);
    // Status notices of the Desktop Manager are held while true.
    virtual void silenceStatus(bool) { }
    // Whether a blocking operation runs, or a pop-up of the bar kit is open.
    virtual bool isBlocked() const { return false; }
    // Whether the open desktop may be changed (not while it is used read-only).
    virtual bool desktopEditingAllowed() const { return true; }
    // A command id the panel put into a menu, made known to the bar kit.
    virtual void knowMenuCommand(unsigned) { }
    // The program-wide "Panel Extended Menu" value (-1: not read yet).
    virtual int extendedMenuSetting() const { return 0; }
    // The desktop-wide page-tab settings (null without).
    virtual CPageOptions *pageOptions() const { return nullptr; }
    // The automatic preview of the desktop.
    virtual bool autoPreview() const { return false; }
    // The Desktop Manager's own items of a background menu (kind 1).
    virtual void addDesktopItems(pf::ui::Menu *, int, int) { }
    // The menu text of a command of the command catalogue; empty for none.
    virtual QString commandText(unsigned) const { return {}; }
    // Shows a pop-up menu of the panel at the screen point; its command
    // comes back through the command road.
    virtual void showPopupMenu(const pf::ui::Menu &, int, int, int) { }
    // A command whose subsystem's manager (filters, search, web tools)
    // carries it out; its stand-in answers that it cannot (false).
    virtual bool managerCommand(unsigned, qintptr) { return false; }
    // The Login Manager's: whether the desktop has one; login or logout
    // command `id` played in the previewer; a link's login (by id) played
    // in the previewer; the "Login" or "Logout" menu
    // filled (false: no manager); the login recorded for a URL's site (null
    // for none); a new link that uses a login.
    virtual bool hasLoginManager() const { return false; }
    virtual bool loginCommand(unsigned, IPreviewer *) { return false; }
    virtual bool playLogin(const QUuid &, IPreviewer *) { return false; }
    virtual bool fillLoginMenu(pf::ui::Menu *, unsigned, unsigned, bool) { return false; }
    virtual QUuid findLoginForUrl(const QString &) const { return {}; }
    // The web tools' mail sender: its dialog (799 one section, 800 a tree)
    // over the records, which the user's choices mark, then the mail; false
    // when it cannot.
    virtual bool sendMailLinks(MailLinkNode &, int) { return false; }
    // Whether that sender and its dialogs are there.
    virtual bool canSendMailLinks() const { return false; }
    virtual bool canManagerCommand(unsigned) const { return false; }
    // The desktop history's step back (or forward): whether it can be taken,
    // and with `run` taking it.
    virtual bool desktopHistoryStep(bool /*forward*/, bool /*run*/) { return false; }
    // Whether the clipboard holds data of the MIME type.
    virtual bool clipboardOffers(const QString &) const { return false; }

    // ---- filters
    virtual CZRO_FilterManager *filterManager() const { return nullptr; }
    // The desktop search's options and remembered criteria.
    virtual class CZRO_SearchManager *searchManager() const { return nullptr; }
    // The Desktop Manager's filter history (newest first).
    virtual QStringList filterHistory() const { return {}; }
    virtual void addFilterHistory(const QString &) { }
    // The Desktop Manager's preview settings (the defaults of its reset).
    struct PreviewSettings
    {
        bool onSelect = true;
        int delay = 1000;
        bool onActivate = false;
        bool isBrowser = true;
        int clearMode = 2;
        bool keepContent = true;
        bool suspended = false;
        // 0 none, 1 on activation, 2 always.
        int mode = 2;
    };
    virtual PreviewSettings previewSettings() const { return {}; }
    // The page's hand-over text into the shared block and the registered
    // message to the main window (the links library's for toLinks): 0
    // posted, 1 the text does not fit, 2 failed.
    virtual int handOverPage(const QString &, bool) { return 2; }
    virtual bool isClosing() const { return false; }
    // The program runs as the portable edition (or from a removable drive).
    virtual bool isPortableEdition() const { return false; }
    // The Desktop Manager's two viewer values (zoom per cent, its mode).
    struct ViewerValues
    {
        int first = 100;
        int second = 0;
    };
    virtual ViewerValues viewerValues() const { return {}; }
    // The web tools' site-icon loader for the previewer's page; its answer
    // comes back through the panel's OnSiteIcons. False when none started.
    virtual bool loadSiteIcons(CZR_Panel *, IPreviewer *) { return false; }
    // A preview loads (true) or is done.
    virtual void setPreviewLoading(bool) { }
    // The window previewers take as their frame (the main window's).
    virtual QWidget *previewerWindow() const { return nullptr; }
    // The main window's status window as previewers take it for their
    // status parts; none without one.
    virtual QWidget *previewerStatusWindow() const { return nullptr; }
    // The address bar's edit box holds the focus.
    virtual bool addressBarHasFocus() const { return false; }
    // The main window restored when minimised and brought to the top,
    // neither moved, sized nor activated.
    virtual void raiseMainWindow() { }
    // A small wait window with the text over the main window while a long
    // step runs (a cabinet switch); an empty text takes it away.
    virtual void showWaitNotice(const QString &) { }
    // The panel's skin changed: its panes' captions in the desktop view
    // follow.
    virtual void paneLooksChanged(CZR_Panel *) { }
    // The open desktop file's side of a links-library host (it lives as
    // long as the host); null without a desktop file.
    virtual const CZR_LinkLibraryHost::Application *linkLibraryApplication() const { return nullptr; }
    // The links library's root while the desktop is attached to it.
    virtual pf::ComPtr<ILinkItemAccess> linksRoot() const { return {}; }
    // The item list of the links library's root folder; null without one.
    virtual pf::shell::IdList linksRootList() const { return {}; }
    // The panel-skin manager's skin with the id; the first skin for the
    // null id with firstWhenNull; else null.
    virtual CZRO_Skin *findSkin(const CGuid &, bool) const { return nullptr; }
    // The skin lists the panel among those it is shown in (told of its
    // changes), or no longer.
    virtual void listPanelInSkin(CZRO_Skin *, ISkinPanel *, bool) { }
};
