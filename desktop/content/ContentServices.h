#pragma once
// What the content objects need of the rest of the program, in one place:
// the managers they share (links, templates, aliases, the Duzeved Oruzoza),
// the shell-browser engine's calls (CContentShell), the links library
// (CContentLinkLibrary), the two panels that hear of changes, the skin
// lookups, and the prompts a warning reaches the user through. The Desktop
// Manager fills it when it makes its managers; tests fill it with fakes.
//
// Model code shows a warning only when the caller names a window (the
// prompt's owner).
//
// Threading: the main thread only.

#include "desktop/text/Guid.h"
#include "platform/core/Types.h"
#include "platform/shell/IdList.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

QT_BEGIN_NAMESPACE
namespace pf {
class IUserPrompts;
}

class QWidget;
QT_END_NAMESPACE

namespace pf::ui {
class Menu;
}
namespace pf::shell {
class IVerbHandler;
}

class CLinkLibClient;
class CZR_Link;
class ILinkUser;
class CZRO_AliasManager;
class CZR_ObjectManager;
class CZRO_BaseObject;
class CZRO_Cabinet;
class CZRO_CabinetManager;
class CZRO_LinkManager;
class CZRO_Section;
class CZRO_TemplateManager;

using pf::shell::IdList;

struct ContentUiHooks;

// The reserved identifier of a built-in object or icon: first 32-bit word
// the code, the other twelve bytes all ones.
CGuid reservedGuid(pf::i32 code);

// The shell-browser engine's calls the content makes, over platform/shell;
// the engine takes them over later.
class CContentShell
{
public:
    virtual ~CContentShell() = default;
    // The widget layer's hooks the menus and icons below go through (not
    // owned).
    void setUi(const ContentUiHooks *ui) { m_ui = ui; }
    // What the verbs of the items' menus do (not owned); without one the
    // file-system menus fail them.
    void setVerbHandler(pf::shell::IVerbHandler *verbs) { m_verbs = verbs; }
    // A file the engine browses as an archive (by its extension).
    virtual bool IsArchiveFile(const QString &path);
    // The list of a path, also of a path into an archive; null when none.
    virtual IdList PidlFromArchivePath(const QString &path);
    // Whether the item is there; a hung mount counts as not there.
    virtual bool IsItemAvailable(QWidget *window, const pf::u8 *list);
    virtual bool IsPidlUnder(const pf::u8 *folder, const pf::u8 *list);
    // The parsing name of an item inside an archive.
    virtual QString ArchiveParsingName(const pf::u8 *list);
    virtual bool IsInternetItem(const pf::u8 *list);
    // The list of a special folder (0 the desktop).
    virtual IdList SpecialFolder(int csidl);
    // A list that begins with the links library's root item, on the root's
    // present place.
    virtual IdList RebaseLinkLibraryPidl(const IdList &list);
    // Whether the list lies at or below the links library's root.
    virtual bool IsUnderLinkLibrary(const pf::u8 *list);
    // What the links library's folder of the item says of it: its item kind
    // (with 0x10000 when it has children; 0 when the item is none of its
    // folders) and its location text (empty when none).
    virtual pf::u32 LinkFolderKind(const pf::u8 *list);
    virtual QString LinkFolderLocation(const pf::u8 *list);

    // The item's shell context menu and its verbs ("properties", "open").
    virtual bool HasContextMenu(const pf::u8 *list);
    virtual bool HasVerb(const pf::u8 *list, const QByteArray &verb);
    // The verb's answer; false when the item has no such verb.
    virtual bool InvokeVerb(QWidget *window, const pf::u8 *list, const QByteArray &verb);
    // Shows the item's menu at the screen point and runs the chosen command.
    virtual bool TrackItemContextMenu(QWidget *window, const pf::u8 *list, int x, int y);
    // The small system icon of an item, and of a file by its name alone;
    // -1 when no icon source is given.
    virtual int GetIconIndex(const pf::u8 *list);
    virtual int GetFileIconIndex(const QString &name);

private:
    const ContentUiHooks &ui() const;

    const ContentUiHooks *m_ui = nullptr;
    pf::shell::IVerbHandler *m_verbs = nullptr;
};

// The widget layer's parts of the content, given by the content's UI target
// (installContentUi) and by tests; each empty one makes its caller do
// nothing.
// The open flags of the Desktop Management window.
namespace omflag {
constexpr unsigned TreeShown = 0x1;
constexpr unsigned Modal = 0x2;
constexpr unsigned EnterCloses = 0x4;
constexpr unsigned EscapeCancels = 0x8;
constexpr unsigned TreeFixed = 0x20;
// The selected object was made for the window: any ending but OK takes it
// away again.
constexpr unsigned NewObject = 0x40;
} // namespace omflag

// A folder tree placed on a page (the file browser's dialog panel): its
// frame window, owned by the parent it was made in, and the chosen folder.
class IFolderPicker
{
public:
    virtual ~IFolderPicker() = default;
    virtual QWidget *frame() const = 0;
    // A copy of the chosen folder's list; null when none is chosen.
    virtual IdList chosenFolder() const = 0;
};

struct ContentUiHooks
{
    // Shows the menu at the screen point; the chosen command id, 0 for none.
    std::function<pf::u32(QWidget *window, const pf::ui::Menu &menu, int x, int y)> popupMenu;
    // The system image list's index for an item, or for a file name alone
    // (null list).
    std::function<int(const pf::u8 *list, const QString &fileName)> iconIndex;
    // The folder chooser (files too when `files`) anchored at the window,
    // starting at the list; null when cancelled.
    std::function<IdList(QWidget *anchor, const pf::u8 *start, bool files)> chooseItem;
    // A folder picker tree in `parent` rooted at `start` (null: the shell
    // desktop); `changed` hears each new choice. Null when none can be made.
    std::function<std::unique_ptr<IFolderPicker>(
        QWidget *parent, const pf::u8 *start, std::function<void(const pf::u8 *)> changed)>
        folderPicker;
    // The Modify Link dialog over the holder's link: true on OK, with the
    // link the holder holds afterwards.
    std::function<bool(CZRO_LinkManager *manager, CZR_Link *current, ILinkUser *user, CZR_Link **result)>
        modifyLink;
    // An open-file dialog for an existing file, starting at the path; empty
    // when cancelled.
    std::function<QString(QWidget *window, const QString &start)> openFile;
    // The Desktop Management window over `top` with `select` chosen (its page
    // at row and tab unless -1) and the open flags (omflag); a modal one
    // answers the object chosen when it ends with OK. A window already open
    // only selects the object. Null when the window is not modal.
    std::function<CZRO_BaseObject *(QWidget *parent, CZRO_BaseObject *top, CZRO_BaseObject *select, int row,
        int tab, const QString &title, unsigned flags)>
        showObjectManager;
    // The Link Modification dialog over an unreachable section's target:
    // 1 when it is reachable afterwards, else 0.
    std::function<int(CZRO_Section *section, QWidget *parent)> checkLinkAvailability;
    // The Desktop Wizard's sheet over the Duzeved Oruzoza, run modally.
    std::function<void(CZRO_CabinetManager *cabinets, QWidget *parent)> desktopWizard;
    // The typed-URL history dropped down under the widget (the address
    // bar's); the address chosen, empty when cancelled or without one.
    std::function<QString(QWidget *anchor)> urlHistory;
    // Puts a web or feed address at the top of that history.
    std::function<void(const QString &address)> addToUrlHistory;
};

// The links library's calls the content makes; without a client every call
// answers "not attached".
class CContentLinkLibrary
{
public:
    virtual ~CContentLinkLibrary() = default;
    void SetClient(CLinkLibClient *client) { m_client = client; }
    CLinkLibClient *client() const { return m_client; }
    // 1 web address, 2 feed, other answers unknown.
    virtual int ClassifyAddress(const QString &address);
    // The title the library keeps for the address; empty when none.
    virtual QString GetAddressTitle(const QString &address);
    // 0 when the library took it; kind 1 feed, 2 container, 3 query.
    virtual int RegisterSection(int kind, const CGuid &section, const QString &address, const QString &name);
    virtual int UpdateSection(const CGuid &section, int kind, const QString &address, const QString &name);
    virtual int RemoveSection(const CGuid &section);
    virtual int CopyContainer(const CGuid &from, const CGuid &to);
    // The library's news query wizard over the owner, for the section (none
    // while it is made), starting from *text; 0 with the query in *text when
    // it finished, nonzero when cancelled or without a library.
    virtual int RunQueryWizard(QWidget *owner, const CGuid *section, QString *text);
    // Whether the library holds the section's feed, container or query.
    virtual bool IsRegistered(const CGuid &section);
    // The library's properties dialog of the section's feed side.
    virtual int ShowProperties(QWidget *owner, const CGuid &section);

private:
    CLinkLibClient *m_client = nullptr;
};

// A panel's ear for the tree's changes: (cabinet, code, object, argument1,
// argument2), the codes of CZRO_CabinetManager::NotifyViews.
class IContentViews
{
public:
    virtual int OnContentChanged(
        CZRO_Cabinet *cabinet, int code, CZRO_BaseObject *object, qintptr argument1, qintptr argument2)
        = 0;

protected:
    ~IContentViews() = default;
};

struct ContentServices
{
    CZRO_LinkManager *linkManager = nullptr;
    CZRO_TemplateManager *templates = nullptr;
    CZRO_AliasManager *aliases = nullptr;
    CZRO_CabinetManager *cabinets = nullptr;
    CContentShell *shell = nullptr; // never null once wired
    CContentLinkLibrary *linkLibrary = nullptr; // likewise
    IContentViews *panels[2] = { nullptr, nullptr };
    // The window a refusal is shown over when the caller names none but the
    // Part says "the main window"; null in tests.
    QWidget *mainWindow = nullptr;
    // The Desktop Manager's prompts (not owned); null until it sets them.
    pf::IUserPrompts *prompts = nullptr;
    // Skins: the first skin's GUID (null when none), whether one has the
    // GUID, and the users of a skin.
    std::function<CGuid()> firstSkin;
    std::function<bool(const CGuid &)> hasSkin;
    std::function<void(const CGuid &, CZRO_BaseObject *)> addSkinUser;
    std::function<void(const CGuid &, CZRO_BaseObject *)> removeSkinUser;
    // While the desktop file is read, paths are not contracted.
    std::function<bool()> desktopLoading;
    // The toolbars follow the cabinets.
    std::function<void()> rebuildToolbars;
    // A modal window of the content opens (true) or has closed: the
    // program holds its idle work meanwhile.
    std::function<void(bool)> modalScope;
    // The desktop saved as the autosave would, when it changed.
    std::function<void()> saveIfModified;
    // The cabinet the active panel shows with its current drawer and
    // section indexes; false without an active panel.
    std::function<bool(CZRO_Cabinet *&cabinet, int &drawer, int &section)> currentPlace;
    // Whether the three Home hints still show (the class-wide option).
    bool homeHints = true;
    ContentUiHooks ui;
    // The Desktop Management window opened or closed (null): the Desktop
    // Manager answers it to the tree's GetObjectManager.
    std::function<void(CZR_ObjectManager *)> setObjectManager;

    // The prompts above; unset ones are a wiring fault (the program stops).
    pf::IUserPrompts &userPrompts() const;
    // Shows a warning over the window when there is one; nothing otherwise.
    void warning(QWidget *window, const QString &text) const;
};

// What holds the content services at the root of a content tree: the
// Desktop Manager, a content manager made with its own, or a test's
// fixture. Null: ask the parent.
class IContentServicesOwner
{
public:
    virtual ContentServices *ownContentServices() const = 0;

protected:
    ~IContentServicesOwner() = default;
};

// A content manager's own services, handed in by its maker; without them
// it asks its parent.
class ContentServicesHolder : public IContentServicesOwner
{
public:
    void setContentServices(ContentServices *services) { m_content = services; }
    ContentServices *ownContentServices() const override { return m_content; }

protected:
    ~ContentServicesHolder() = default;

private:
    ContentServices *m_content = nullptr;
};

// What a content object out of every tree (a copy not placed yet, one held
// for undo or being deleted) falls back on: the services of the tree it
// was last seen in or copied from.
class ContentServicesMemory
{
public:
    // None (a tree without services) keeps what it knew.
    void rememberContentServices(ContentServices *services) const
    {
        if (services)
            m_remembered = services;
    }
    ContentServices *rememberedContentServices() const { return m_remembered; }

protected:
    ~ContentServicesMemory() = default;

private:
    mutable ContentServices *m_remembered = nullptr;
};

// The services of the tree the object belongs to: the nearest owner's at or
// above it, else the ones it remembers; null for an object no tree ever
// held. contentOf stops the program for such an object (a wiring fault).
ContentServices *findContentServices(const CZRO_BaseObject *object);
ContentServices &contentOf(const CZRO_BaseObject *object);
