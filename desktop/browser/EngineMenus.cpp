// The engine's item context menus and verbs: the shell's menu of an item
// with the program's changes ("&Explore" for archives, no "open" on
// folders, the panel view's own entries), the commands chosen from it, the
// view verbs of a list, the default action of a list item, single verbs and
// renames through the item's folder.

#include "desktop/browser/IBrowserMenuView.h"
#include "desktop/browser/IShellEngineHost.h"
#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/pidl/PidlHelpers.h"
#include "platform/com/ComPtr.h"
#include "platform/shell/IContextMenu.h"
#include "platform/shell/IShellFolder.h"
#include "platform/shell/IShellView.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/Shell.h"
#include "platform/shell/views/IViewCommands.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QFile>
#include <QFileInfo>

using namespace pf;
using namespace pf::shell;
using pf::ui::Menu;

namespace {

// Menus of a view's selection are queried without INCLUDESTATIC, menus of single items with it.
// RunMenuCommand also leaves it out when it fills a second menu to look up a verb.
constexpr u32 kQueryExploreRenameStatic = cmf::EXPLORE | cmf::CANRENAME | cmf::INCLUDESTATIC; // 0x54
constexpr u32 kQueryExploreStatic = cmf::EXPLORE | cmf::INCLUDESTATIC; // 0x44
constexpr u32 kQueryExploreRename = cmf::EXPLORE | cmf::CANRENAME; // 0x14
// Added to the zero-based verb offset, not to the menu id, before a rename or delete goes to the
// view: offset 0x12 is sent as 0x7012.
constexpr u32 kInPlaceRenameBase = 0x7000;
constexpr u32 kDesktopMenuNotice = 0x409;

// A null menu, a failed lookup and an entry without a verb all give an empty array, so callers
// compare the result without checking first. Longer verbs are cut to 260 bytes.
QByteArray commandVerb(IContextMenu *menu, u32 offset)
{
    QByteArray verb;
    if (!menu || failed(menu->GetCommandString(offset, gcs::VERBA, &verb)))
        return {};
    return verb.left(260);
}

// Leading, trailing and doubled separators go.
void removeRedundantSeparators(Menu &menu)
{
    // Starting as true makes a leading separator count as a doubled one. For sep, A, sep, sep, B,
    // sep the loop leaves A, sep, B, sep, and the second loop then takes the last one.
    bool lastWasSeparator = true;
    for (int i = 0; i < menu.count();) {
        const bool sep = menu.itemAt(i)->isSeparator();
        if (sep && lastWasSeparator) {
            // The index stays where it is, because the next item has moved into this position.
            menu.deleteAt(i);
            continue;
        }
        lastWasSeparator = sep;
        ++i;
    }
    // The count is tested first, so a menu that held only separators ends empty without an index
    // of -1.
    while (menu.count() && menu.itemAt(menu.count() - 1)->isSeparator())
        menu.deleteAt(menu.count() - 1);
}

// The position of the entry whose shell verb is `verb` (case-insensitive), or -1.
int findVerb(IContextMenu *cm, const Menu &menu, u32 firstId, const QByteArray &verb, bool caseSensitive)
{
    for (int i = 0; i < menu.count(); ++i) {
        const Menu::Item *it = menu.itemAt(i);
        // Ids below firstId are not the shell's. Subtracting firstId from one would wrap the
        // unsigned offset to a huge number.
        if (it->isSeparator() || it->subMenu || it->id < firstId)
            continue;
        const QByteArray v = commandVerb(cm, it->id - firstId);
        if (caseSensitive ? v == verb : v.compare(verb, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// `last` must be relative to `parent`, as BindPidl returns the pair. The result is null on any
// failure; otherwise adopt takes over the reference that GetUIObjectOf handed out, without adding
// another.
ComPtr<IContextMenu> menuOfList(IShellFolder *parent, QWidget *window, const IdList &last)
{
    IContextMenu *raw = nullptr;
    const u8 *items[] = { last.data() };
    if (!parent || last.isNull()
        || failed(parent->GetUIObjectOf(window, 1, items, IID_IContextMenu, reinterpret_cast<void **>(&raw)))
        || !raw)
        return {};
    return ComPtr<IContextMenu>::adopt(raw);
}

// The temporary ComPtr is there only to ask for the second interface. The caller's pointer stays
// its own, and a null menu gives a null result.
ComPtr<IContextMenu2> secondMenu(IContextMenu *cm)
{
    ComPtr<IContextMenu2> cm2;
    if (cm)
        ComPtr<IContextMenu>(cm).queryInterface(IID_IContextMenu2, cm2);
    return cm2;
}

// Null means there is nothing to act on: no view, or a view that gives no menu for its selection.
// Callers decide for themselves whether that is an error.
ComPtr<IContextMenu> selectionMenu(IShellView *view)
{
    IContextMenu *raw = nullptr;
    if (!view
        || failed(view->GetItemObject(svgio::SELECTION, IID_IContextMenu, reinterpret_cast<void **>(&raw)))
        || !raw)
        return {};
    return ComPtr<IContextMenu>::adopt(raw);
}

// A null view, a view without IViewCommands and a command that failed all answer false, so the
// caller cannot tell them apart.
bool sendViewCommand(IShellView *view, u32 id)
{
    ComPtr<IViewCommands> cmds;
    if (!view || failed(ComPtr<IShellView>(view).queryInterface(IID_IViewCommands, cmds)) || !cmds)
        return false;
    return succeeded(cmds->execCommand(id));
}

} // namespace

QByteArray CEngineMenus::MenuCommandVerb(IContextMenu *menu, u32 offset)
{
    return commandVerb(menu, offset);
}

void CEngineMenus::TidyMenuSeparators(Menu &menu)
{
    removeRedundantSeparators(menu);
}

// Works in two ways. With an empty verb it builds and tracks the popup and runs what was chosen;
// with a verb it shows nothing and runs that verb at once. The root item and items without data
// are refused.
bool CEngineMenus::ShowItemContextMenu(
    IBrowserMenuView *view, QWidget *window, int x, int y, HTREEITEM item, const QByteArray &verb)
{
    if (!m_engine.m_tree || !item || item == m_engine.m_tree->GetRootItem()
        || !m_engine.m_tree->GetItemData(item))
        return false;
    ComPtr<IContextMenu> cm;
    {
        IContextMenu *raw = nullptr;
        if (m_engine.GetItemUIObject(window, item, IID_IContextMenu, reinterpret_cast<void **>(&raw)) && raw)
            cm = ComPtr<IContextMenu>::adopt(raw);
    }
    // GetMenuHelpText reads these members while the popup is tracked, so they are set before
    // tracking, and each return from here on clears them.
    m_menuCM = cm;
    m_menuCM2 = secondMenu(cm.get());
    Menu popup;
    // An item without a shell menu is no failure: the query is skipped and the popup can still
    // show the view's own entries.
    if (cm
        && failed(cm->QueryContextMenu(
            &popup, 0, kFirstShellCommand, kLastShellCommand, kQueryExploreRenameStatic))) {
        m_menuCM = {};
        m_menuCM2 = {};
        return false;
    }
    u32 command = 0;
    if (verb.isEmpty()) {
        const u8 *list = m_engine.GetItemPidl(item);
        const auto path = list ? pathOfList(list) : std::nullopt;
        if ((m_engine.archives().m_archivesShown || m_engine.archives().m_archiveClassUsable) && path
            && m_engine.itemTests().IsArchiveFile(QFile::decodeName(*path), true)) {
            // The shell's entry must go before the program's is inserted. RemoveMenuVerb looks
            // only at the first three entries, and an insert at the top would push a match in
            // third place out of its reach.
            RemoveMenuVerb(cm.get(), &popup, "explore", 0, kFirstShellCommand);
            popup.insert(0, ui::mf::STRING, kExploreArchiveCommand, pf::loadString(IDS_EXPLORE_ARCHIVE));
            popup.setDefaultItem(kExploreArchiveCommand);
        } else if (m_engine.GetItemKind(item) != KindFile) {
            // "openas" is tried only when no "open" was removed, so one entry goes at most.
            if (!RemoveMenuVerb(cm.get(), &popup, "open", 0, kFirstShellCommand))
                RemoveMenuVerb(cm.get(), &popup, "openas", 0, kFirstShellCommand);
        }
        if (view)
            view->AddOwnMenuItems(item, &popup, kFirstViewCommand, kLastViewCommand);
        if (view && view->IsViewRootItem(item)) {
            // The shown root cannot be deleted from its own menu.
            for (int i = 0; i < popup.count(); ++i) {
                const Menu::Item *it = popup.itemAt(i);
                if (!it->isSeparator() && it->id >= kFirstShellCommand && it->id <= kLastShellCommand
                    && commandVerb(cm.get(), it->id - kFirstShellCommand) == "delete")
                    popup.setFlags(it->id, ui::mf::GRAYED, ui::mf::GRAYED);
            }
        }
        // Runs after all removals and additions, since either can leave separators side by side or
        // at an end.
        removeRedundantSeparators(popup);
        // The host is told before and after the tracking call. The two calls must stay paired,
        // with no return between them.
        if (m_engine.m_host)
            m_engine.m_host->MenuTracking(true);
        command = ui::trackPopupMenu(popup, ui::tpm::RETURNCMD | ui::tpm::RIGHTBUTTON, x, y, window);
        if (m_engine.m_host)
            m_engine.m_host->MenuTracking(false);
    }
    // byName is true just when a verb was given. A verb the item lacks then fails, except
    // "Explore", which RunMenuCommand still passes on as text.
    const bool ok = RunMenuCommand(
        view, window, cm.get(), command, kFirstShellCommand, kLastShellCommand, verb, !verb.isEmpty(), item);
    // The view has already carried out its own entries in RunOwnMenuItem, so they are left out of
    // the "cut" check below.
    const bool ownEntry = command >= kFirstViewCommand && command <= kLastViewCommand;
    if (ok && !ownEntry && view) {
        // The verb is the caller's or is looked up from the chosen id. An id outside the shell
        // range gives an empty verb, and nothing is marked.
        const QByteArray v = !verb.isEmpty() ? verb
            : command >= kFirstShellCommand && command <= kLastShellCommand
            ? commandVerb(cm.get(), command - kFirstShellCommand)
            : QByteArray();
        if (v == "cut")
            view->MarkAsCut(item);
    }
    m_menuCM = {};
    m_menuCM2 = {};
    return ok;
}

// Tries the receivers in a fixed order: the view's own entries and verbs, the archive paste, then
// the shell menu. The shell part turns the choice into an offset or a verb text, lets the view
// take over rename and Explore, and invokes the rest.
bool CEngineMenus::RunMenuCommand(IBrowserMenuView *view, QWidget *window, IContextMenu *cm, u32 command,
    u32 firstId, u32 lastId, const QByteArray &verb, bool byName, HTREEITEM item)
{
    // The owner windows keep and give back their own focus (widget layer).
    if (!window || (command < firstId && verb.isEmpty()))
        return false;
    // This comes before the test for a null `cm`, so the view's entries also work for an item that
    // has no shell menu.
    if (view) {
        if ((command >= kFirstViewCommand && command <= kLastViewCommand)
            || (!verb.isEmpty() && view->HandlesVerb(verb)))
            return view->RunOwnMenuItem(command, kFirstViewCommand, verb);
        if (command == kPasteArchiveCommand || verb == "PasteArchive") {
            // The headless engine sees widgets only declared; QObject is
            // QWidget's first base, so the address is the same.
            m_engine.archives().PasteIntoFolder(item, reinterpret_cast<QObject *>(window));
            return true;
        }
    }
    if (!cm)
        return false;
    // The archive entry's id is the program's own and means nothing to the shell, so it is looked
    // up by the name "Explore" instead.
    QByteArray text = command == kExploreArchiveCommand ? QByteArrayLiteral("Explore") : verb;
    bool found = true;
    // With a firstId of 1, command 5 becomes offset 4. Callers that pass a verb may pass command
    // 0; the offset is then held at 0 instead of wrapping, and the search by name replaces it.
    u32 offset = command >= firstId ? command - firstId : 0;
    if (!text.isEmpty()) {
        // The search uses a newly filled menu, not the popup that was shown, because the popup may
        // have lost its "explore" entry to RemoveMenuVerb. Both are filled from the same firstId,
        // so the offsets are counted alike.
        Menu fresh;
        if (failed(cm->QueryContextMenu(&fresh, 0, firstId, lastId, kQueryExploreRename)))
            return false;
        const int pos = findVerb(cm, fresh, firstId, text, false);
        if (pos < 0) {
            // A named verb that is missing ends here. "Explore" goes on without an offset, since
            // the view may still handle it or the shell may accept it as text.
            if (byName && text.compare("Explore", Qt::CaseInsensitive) != 0)
                return false;
            found = false;
        } else {
            offset = fresh.itemAt(pos)->id - firstId;
        }
    } else {
        // The verb of a command chosen by id is looked up too, because rename, Explore, open and
        // delete get special treatment below.
        if (command > lastId)
            return false;
        text = commandVerb(cm, offset);
    }
    if (text == "rename" && view) {
        Menu fresh;
        const bool filled = succeeded(cm->QueryContextMenu(&fresh, 0, firstId, lastId, kQueryExploreRename));
        // The view edits the name in place and the shell's own rename is not invoked. The returned
        // value tells only whether the menu could be filled, not how the edit ended.
        view->StartInPlaceRename(offset + kInPlaceRenameBase);
        return filled;
    }
    // If the view declines to explore in place, the command goes on to the shell.
    if (text.compare("Explore", Qt::CaseInsensitive) == 0 && view && view->ExploreInPlace())
        return true;
    CmInvokeCommandInfo info;
    info.owner = window;
    // Just one of the two is set: the offset when the entry was found, the text when it was not.
    if (found)
        info.verbOffset = offset;
    else
        info.verb = text;
    QString folder;
    if (text == "open" && view && view->GetOpenFolder(&folder))
        info.directory = folder;
    info.show = 1;
    const bool ok = succeeded(cm->InvokeCommand(info));
    // The view is told after a delete whether or not InvokeCommand succeeded; the result is
    // returned separately.
    if (text == "delete" && view)
        view->AfterDelete();
    return ok;
}

// A verb takes one of three ways: a fixed view command from the table, the new folder command, or
// a search by name in the menu of the selection. The first two need no selection.
bool CEngineMenus::RunViewCommand(IBrowserMenuView *view, IShellView *shellView, IShellFolder *folder,
    QWidget *window, const QByteArray &verb, HTREEITEM shownItem)
{
    Q_UNUSED(folder);
    if (verb.isEmpty())
        return false;
    struct Plain
    {
        const char *verb;
        u32 id;
    };
    static const Plain plain[]
        = { { "ViewLargeIcons", viewcmd::ICONS }, { "ViewSmallIcons", viewcmd::SMALL_ICONS },
              { "ViewList", viewcmd::LIST }, { "ViewDetails", viewcmd::DETAILS }, { "undo", viewcmd::UNDO } };
    for (const Plain &p : plain)
        if (verb.compare(p.verb, Qt::CaseInsensitive) == 0) {
            // A match counts as handled: true is returned even if the view did not carry out the
            // command.
            sendViewCommand(shellView, p.id);
            return true;
        }
    if (verb.compare("NewFolder", Qt::CaseInsensitive) == 0) {
        // The engine's own dialog has the first try. Only when it answers false does the view
        // create the folder.
        if (!m_engine.views().NewFolderDialog(window, shownItem, shellView))
            sendViewCommand(shellView, viewcmd::NEW_FOLDER);
        return true;
    }
    ComPtr<IContextMenu> cm = selectionMenu(shellView);
    if (!cm) {
        // "find" is not offered here and fails quietly; any other verb has
        // nothing to act on, which the user hears.
        if (verb.compare("find", Qt::CaseInsensitive) != 0 && m_engine.m_uiHooks.m_refusalBeep)
            m_engine.m_uiHooks.m_refusalBeep();
        return false;
    }
    Menu popup;
    if (failed(cm->QueryContextMenu(&popup, 0, kFirstShellCommand, kLastShellCommand, kQueryExploreRename)))
        return true;
    m_menuCM = cm;
    m_menuCM2 = secondMenu(cm.get());
    // Command 0 leaves the choice to the verb alone, and byName makes an unknown verb fail.
    const bool ok
        = RunMenuCommand(view, window, cm.get(), 0, kFirstShellCommand, kLastShellCommand, verb, true);
    m_menuCM = {};
    m_menuCM2 = {};
    return ok;
}

// Runs the default action of the first selected item. False does not have to mean an error: it is
// also the answer for plain files and for disk folders, where nothing is invoked here.
bool CEngineMenus::InvokeSelectionDefault(IBrowserMenuView *view, IShellView *shellView, QWidget *window)
{
    ComPtr<IContextMenu> cm = selectionMenu(shellView);
    if (!cm)
        return false;
    Menu popup;
    if (failed(cm->QueryContextMenu(&popup, 0, kFirstShellCommand, kLastShellCommand, kQueryExploreRename)))
        return false;
    // Kept signed and wide so that a negative value can mean "no default entry"; it is tested
    // before the cast to u32 below.
    const i64 def = popup.defaultItem();
    IdList selected = GetShellViewSelItem(shellView, 0, true);
    if (selected.isNull())
        return false;
    u32 attrs = sfgao::LINK | sfgao::FOLDER | sfgao::STREAM;
    attrs = GetPidlAttributesOf(selected.data(), attrs);
    // A shortcut is judged by its target, so a link to a folder counts as a folder. The menu in
    // `cm` still belongs to the shortcut itself, and if the target cannot be resolved the
    // shortcut's own attributes stand.
    if (attrs & sfgao::LINK) {
        const QString target = GetShortcutPidlTarget(selected.data());
        if (!target.isEmpty()) {
            IdList t = listFromPath(QFile::encodeName(target));
            if (!t.isNull()) {
                selected = std::move(t);
                attrs = GetPidlAttributesOf(selected.data(), sfgao::FOLDER | sfgao::STREAM);
            }
        }
    }
    m_menuCM = cm;
    m_menuCM2 = secondMenu(cm.get());
    bool ok = false;
    const auto path = pathOfList(selected.data());
    const QString p = path ? QFile::decodeName(*path) : QString();
    // isFile keeps a directory with an archive's name, such as a folder called "a.zip", out of
    // this branch; it is then judged as a folder below.
    if ((m_engine.archives().m_archivesShown || m_engine.archives().m_archiveClassUsable) && path
        && QFileInfo(p).isFile() && m_engine.archives().ArchiveKindOfPath(p, false) != KindFile) {
        // No verb is needed: RunMenuCommand turns this id into "Explore".
        ok = RunMenuCommand(
            view, window, cm.get(), kExploreArchiveCommand, kFirstShellCommand, kLastShellCommand, {}, false);
    } else if (((attrs & sfgao::FOLDER) && !(attrs & sfgao::STREAM)) && path) {
        // A folder of the disk opens in the view itself (its own default):
        // the shell's "open" would hand it to another program.
        ok = false;
    } else if (((attrs & sfgao::FOLDER) || IsArchiveFolderPidl(selected.data())) && def >= 0) {
        ok = RunMenuCommand(
            view, window, cm.get(), u32(def), kFirstShellCommand, kLastShellCommand, {}, false);
    }
    m_menuCM = {};
    m_menuCM2 = {};
    return ok;
}

// Runs a verb on an item without showing a menu and without a view, so rename and Explore get no
// special treatment. The verb must match in case, unlike in RunMenuCommand.
bool CEngineMenus::InvokeVerb(QWidget *window, const u8 *list, const QByteArray &verb)
{
    ComPtr<IShellFolder> parent;
    IdList last;
    if (!list || verb.isEmpty() || !m_engine.BindPidl(list, parent.put(), &last))
        return false;
    ComPtr<IContextMenu> cm = menuOfList(parent.get(), window, last);
    if (!cm)
        return false;
    Menu popup;
    // The first id is 0 here, so menu ids are the shell's offsets already and are used below
    // without a subtraction.
    if (failed(cm->QueryContextMenu(&popup, 0, 0, 0x7FFF, kQueryExploreRenameStatic)))
        return false;
    // Walking from the bottom means that the last entry wins if two have the same verb.
    for (int i = popup.count() - 1; i >= 0; --i) {
        const Menu::Item *it = popup.itemAt(i);
        if (it->isSeparator() || it->subMenu)
            continue;
        if (commandVerb(cm.get(), it->id) == verb) {
            CmInvokeCommandInfo info;
            info.owner = window;
            info.verbOffset = it->id;
            info.show = 1;
            return succeeded(cm->InvokeCommand(info));
        }
    }
    return false;
}

bool CEngineMenus::FindInItem(QWidget *, HTREEITEM)
{
    // "find" is not offered on this system: there is no search of the disk
    // behind it, so the command is disabled and this answers false.
    return false;
}

bool CEngineMenus::HasContextMenu(const u8 *list)
{
    // A list that is already at its end names no child item, so there is nothing to ask a parent
    // folder for.
    if (!list || isListEnd(list))
        return false;
    ComPtr<IShellFolder> parent;
    IdList last;
    if (!m_engine.BindPidl(list, parent.put(), &last))
        return false;
    if (!m_engine.itemTests().CheckFolderAccess(nullptr, list, m_engine.GetPidlKind(list)))
        return false;
    // Only the menu object is created, and it is released again at once. No entries are filled in,
    // so true does not promise that the menu has any.
    return bool(menuOfList(parent.get(), nullptr, last));
}

// Works only while another method here has m_menuCM set, which is while it tracks a menu or runs a
// command from one. The id range decides who supplies the text: the shell, the string table or the
// view.
bool CEngineMenus::GetMenuHelpText(IBrowserMenuView *view, u32 command, QString *text)
{
    if (!text)
        return false;
    text->clear();
    if (!m_menuCM)
        return false;
    if (command >= kFirstShellCommand && command <= kLastShellCommand) {
        QByteArray help;
        if (failed(m_menuCM->GetCommandString(command - kFirstShellCommand, gcs::HELPTEXTA, &help)))
            return false;
        *text = QString::fromUtf8(help.left(260));
    } else if (command == kExploreArchiveCommand) {
        *text = pf::loadString(IDS_EXPLORE_ARCHIVE_HELP);
    } else if (command == kPasteArchiveCommand) {
        *text = pf::loadString(IDS_PASTE_ARCHIVE_HELP);
    } else if (view && command >= kFirstViewCommand && command <= kLastViewCommand) {
        view->GetOwnMenuHelpText(kFirstViewCommand, command, text);
    }
    // An empty text counts as no help, whichever source it came from.
    return !text->isEmpty();
}

// Returns 0 when no menu could be shown and 1 once one was, even if nothing was chosen or the
// command failed. `newList` is emptied at the start and filled only when the rename prompt returns
// a list.
int CEngineMenus::TrackItemContextMenu(
    QWidget *window, int x, int y, const u8 *list, bool allowRename, IdList *newList)
{
    if (newList)
        *newList = {};
    if (!list || !window)
        return 0;
    ComPtr<IShellFolder> parent;
    IdList last;
    if (!m_engine.BindPidl(list, parent.put(), &last))
        return 0;
    // GetAttributesOf reads this as the set of bits to ask for and overwrites it with those the
    // item has. After a failure it must be 0, or the requested bits would pass for real
    // attributes.
    u32 attrs = sfgao::FILESYSTEM | sfgao::FOLDER | sfgao::STREAM;
    {
        const u8 *items[] = { last.data() };
        if (failed(parent->GetAttributesOf(1, items, &attrs)))
            attrs = 0;
    }
    ComPtr<IContextMenu> cm = menuOfList(parent.get(), window, last);
    if (!cm)
        return 0;
    m_menuCM = cm;
    m_menuCM2 = secondMenu(cm.get());
    // Each return after this point goes through `done`, so that no menu outlives the call in the
    // members.
    auto done = [this](int r) {
        m_menuCM = {};
        m_menuCM2 = {};
        return r;
    };
    Menu popup;
    if (failed(cm->QueryContextMenu(&popup, 0, kFirstShellCommand, kLastShellCommand,
            allowRename ? kQueryExploreRenameStatic : kQueryExploreStatic)))
        return done(0);
    const auto path = pathOfList(list);
    if ((m_engine.archives().m_archivesShown || m_engine.archives().m_archiveClassUsable)
        && (attrs & sfgao::FILESYSTEM) && path
        && m_engine.itemTests().IsArchiveFile(QFile::decodeName(*path), true)) {
        popup.insert(0, ui::mf::STRING, kExploreArchiveCommand, pf::loadString(IDS_EXPLORE_ARCHIVE));
        popup.setDefaultItem(kExploreArchiveCommand);
    }
    if (m_engine.m_host)
        m_engine.m_host->MenuTracking(true);
    const u32 command = ui::trackPopupMenu(popup, ui::tpm::RETURNCMD | ui::tpm::RIGHTBUTTON, x, y, window);
    if (m_engine.m_host)
        m_engine.m_host->MenuTracking(false);
    if (command < kFirstShellCommand)
        return done(1);
    const QByteArray verb = command == kExploreArchiveCommand
        ? QByteArrayLiteral("Explore")
        : commandVerb(cm.get(), command - kFirstShellCommand);
    // There is no view here to edit the name in place, so the prompt hook does the rename. Without
    // a hook the choice has no effect.
    if (verb == "rename") {
        if (m_engine.m_uiHooks.m_renamePrompt) {
            bool ok = false;
            const QString name = GetPidlName(list, shgdn::NORMAL, &ok).left(2048);
            IdList renamed = m_engine.m_uiHooks.m_renamePrompt(window, list, name);
            if (!renamed.isNull() && newList)
                *newList = std::move(renamed);
        }
        return done(1);
    }
    const bool folder = (attrs & sfgao::FOLDER) && !(attrs & sfgao::STREAM);
    // Folders open in the current panel rather than through the shell. An archive with FOLDER and
    // STREAM both set is not a `folder` here: its "open" goes to the shell, while "Explore" still
    // browses to it.
    if (verb.compare("Explore", Qt::CaseInsensitive) == 0
        || (folder && verb.compare("open", Qt::CaseInsensitive) == 0)) {
        if (m_engine.m_host)
            m_engine.m_host->BrowseCurrentPanelTo(list);
        return done(1);
    }
    CmInvokeCommandInfo info;
    info.owner = window;
    if (command == kExploreArchiveCommand)
        info.verb = verb;
    else
        info.verbOffset = command - kFirstShellCommand;
    info.show = 1;
    cm->InvokeCommand(info);
    return done(1);
}

// Shows the menu of the selection in a list. 0 means no menu was shown, 1 that one was, whatever
// came of the choice. A null selection menu is allowed, and the popup then starts empty.
int CEngineMenus::TrackViewContextMenu(IBrowserMenuView *view, IShellView *shellView, int x, int y,
    QWidget *window, HTREEITEM shownItem, bool goOnWithoutSelection)
{
    ComPtr<IContextMenu> cm = selectionMenu(shellView);
    m_menuCM = cm;
    m_menuCM2 = secondMenu(cm.get());
    auto done = [this](int r) {
        m_menuCM = {};
        m_menuCM2 = {};
        return r;
    };
    Menu popup;
    if (cm
        && failed(
            cm->QueryContextMenu(&popup, 0, kFirstShellCommand, kLastShellCommand, kQueryExploreRename)))
        return done(0);
    const int kind = m_engine.GetItemKind(shownItem);
    // The archive test is a range, so it depends on the order of the enumeration: any kind placed
    // between KindZip and KindWar counts as an archive here.
    const bool examined = kind == KindVirtualFolder || kind == KindFileSystemFolder
        || kind == KindArchiveSubfolder || (kind >= KindZip && kind <= KindWar);
    if (examined) {
        const IdList selected = GetShellViewSelItem(shellView, 0, true);
        u32 attrs = 0;
        bool isArchive = false;
        const int r = selected.isNull()
            ? 0
            : AddArchiveMenuItems(cm.get(), &popup, selected.data(), kFirstShellCommand, &attrs, &isArchive);
        // AddArchiveMenuItems answers 0 for a plain file. With goOnWithoutSelection false, such a
        // file gets no menu from here, just as an empty selection gets none.
        if ((selected.isNull() || !r) && !goOnWithoutSelection)
            return done(0);
        // The LINK bit is kept even when the shortcut was resolved to its target, so a shortcut to
        // a folder does not get the view's folder entries.
        if (!selected.isNull() && !(attrs & sfgao::LINK)
            && ((attrs & (sfgao::FILESYSTEM | sfgao::FOLDER)) || isArchive) && view)
            view->AddOwnMenuItems(shownItem, &popup, kFirstViewCommand, kLastViewCommand);
    }
    removeRedundantSeparators(popup);
    if (m_engine.m_host)
        m_engine.m_host->MenuTracking(true);
    const u32 command = ui::trackPopupMenu(popup, ui::tpm::RETURNCMD | ui::tpm::RIGHTBUTTON, x, y, window);
    if (m_engine.m_host)
        m_engine.m_host->MenuTracking(false);
    if (command >= kFirstShellCommand) {
        // Rename goes to the view, which renames in place; so does delete,
        // which the view trashes itself so that its undo can bring it back.
        const QByteArray verb = command <= kLastShellCommand
            ? commandVerb(cm.get(), command - kFirstShellCommand)
            : QByteArray();
        if (verb == "rename" || verb == "delete")
            sendViewCommand(shellView, command - kFirstShellCommand + kInPlaceRenameBase);
        else
            RunMenuCommand(
                view, window, cm.get(), command, kFirstShellCommand, kLastShellCommand, {}, false, shownItem);
    }
    return done(1);
}

// Answers 1 for folders and usable zip files, 0 for the rest, and adapts the popup on the way.
// `attributes` and `isArchive` are filled before the test for a null menu, so the call can also
// serve as a mere question.
int CEngineMenus::AddArchiveMenuItems(
    IContextMenu *cm, Menu *popup, const u8 *list, u32 firstId, u32 *attributes, bool *isArchive)
{
    if (isArchive)
        *isArchive = false;
    if (!list)
        return 0;
    const u32 mask = sfgao::LINK | sfgao::FOLDER | sfgao::FILESYSTEM | sfgao::STREAM;
    u32 attrs = GetPidlAttributesOf(list, mask);
    // Saved apart because `attrs` is replaced by the target's attributes below. For a shortcut to
    // a disk folder the caller gets FOLDER and FILESYSTEM from the target and LINK from the
    // shortcut.
    const u32 linkBit = attrs & sfgao::LINK;
    IdList target = IdList::copyOf(list);
    if (linkBit) {
        const QString t = GetShortcutPidlTarget(list);
        IdList resolved = t.isEmpty() ? IdList() : listFromPath(QFile::encodeName(t));
        if (!resolved.isNull()) {
            target = std::move(resolved);
            attrs = GetPidlAttributesOf(target.data(), mask);
        }
    }
    const auto path = pathOfList(target.data());
    const QString p = path ? QFile::decodeName(*path).left(2048) : QString();
    const bool zip = !p.isEmpty() && p.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive)
        && m_engine.archives().zipClassUsable()
        && (m_engine.archives().m_archivesShown || m_engine.archives().m_archiveClassUsable)
        && (attrs & sfgao::FILESYSTEM);
    // A zip file is reported through `isArchive` either way; its menu entry is replaced only if
    // IsArchiveFile also accepts it. Otherwise the popup stays as the shell filled it and the
    // answer is still 1.
    bool shownAsFolder = false;
    if (zip) {
        if (isArchive)
            *isArchive = true;
        shownAsFolder = m_engine.itemTests().IsArchiveFile(p, false);
    }
    if (attributes)
        *attributes = attrs | linkBit;
    const bool folder = (attrs & sfgao::FOLDER) && !(attrs & sfgao::STREAM);
    if (!folder && !zip)
        return 0;
    if (!cm || !popup)
        return 1;
    if (zip) {
        if (shownAsFolder) {
            // Removed before the insert below, while the shell's entry is still among the first
            // three.
            RemoveMenuVerb(cm, popup, "Explore", 0, firstId);
            popup->insert(
                0, ui::mf::STRING, kExploreArchiveCommand, pf::loadString(IDS_EXPLORE_ARCHIVE).left(64));
            popup->setDefaultItem(kExploreArchiveCommand);
        }
    } else if (!RemoveMenuVerb(cm, popup, "open", 0, firstId)) {
        RemoveMenuVerb(cm, popup, "openas", 0, firstId);
    }
    return 1;
}

// With a verb it removes the first match among the shell's entries; with an empty verb it deletes
// by commandId, which must lie from 1 to 0xFFFF. The result is 1 only if an entry went.
int CEngineMenus::RemoveMenuVerb(
    IContextMenu *cm, Menu *popup, const QByteArray &verb, u32 commandId, u32 firstId)
{
    if (!popup)
        return 0;
    if (verb.isEmpty())
        return commandId && commandId < 0x10000 && popup->deleteCommand(commandId) ? 1 : 0;
    // Only the first three entries are looked at.
    for (int i = 0; i < std::min(3, popup->count()); ++i) {
        const Menu::Item *it = popup->itemAt(i);
        // Id 0 is tested on its own because a firstId of 0 would let it through.
        if (it->isSeparator() || !it->id || it->id < firstId)
            continue;
        if (commandVerb(cm, it->id - firstId).compare(verb, Qt::CaseInsensitive) == 0)
            return popup->deleteAt(i) ? 1 : 0;
    }
    return 0;
}

// Takes either a menu id or a verb; a verb that is not empty overrides the id. The id counts from
// kFirstShellCommand, as in a shown menu, and is not the bare offset.
int CEngineMenus::InvokeItemVerb(QWidget *window, const u8 *list, u32 commandId, const QByteArray &verb)
{
    ComPtr<IShellFolder> parent;
    IdList last;
    if (!list || !m_engine.BindPidl(list, parent.put(), &last))
        return 0;
    ComPtr<IContextMenu> cm = menuOfList(parent.get(), window, last);
    if (!cm)
        return 0;
    Menu popup;
    if (failed(cm->QueryContextMenu(
            &popup, 0, kFirstShellCommand, kLastShellCommand, kQueryExploreRenameStatic)))
        return 0;
    u32 id = commandId;
    if (!verb.isEmpty()) {
        id = 0;
        // The loop stops at the first match, so the upper of two entries with the same verb is
        // used. Case must match.
        for (int i = 0; i < popup.count() && !id; ++i) {
            const Menu::Item *it = popup.itemAt(i);
            if (!it->isSeparator() && it->id >= kFirstShellCommand && it->id <= 0x7FFF
                && commandVerb(cm.get(), it->id - kFirstShellCommand) == verb)
                id = it->id;
        }
        if (!id)
            return 0;
    }
    // Keeps the subtraction below from wrapping when the caller passed no verb and too small an
    // id.
    if (id < kFirstShellCommand)
        return 0;
    // A busy worker refresh only reads: the command does not wait for it.
    CmInvokeCommandInfo info;
    info.owner = window;
    info.verbOffset = id - kFirstShellCommand;
    info.show = 1;
    return succeeded(cm->InvokeCommand(info)) ? 1 : 0;
}

// Lists the verbs in menu order. Entries without a verb are left out, submenus are not entered,
// and a verb that occurs twice is listed twice. An empty list can also mean that the menu could
// not be built.
QList<QByteArray> CEngineMenus::ContextMenuVerbs(const u8 *list)
{
    ComPtr<IShellFolder> parent;
    IdList last;
    if (!list || !m_engine.BindPidl(list, parent.put(), &last))
        return {};
    ComPtr<IContextMenu> cm = menuOfList(parent.get(), nullptr, last);
    if (!cm)
        return {};
    Menu popup;
    // Command ids from 1: an id of 0 is no command.
    if (failed(cm->QueryContextMenu(&popup, 0, 1, 0x7FFF, kQueryExploreRenameStatic)))
        return {};
    QList<QByteArray> verbs;
    for (int i = 0; i < popup.count(); ++i) {
        const Menu::Item *it = popup.itemAt(i);
        // The menu was filled from id 1, so the offset is the id less 1: entry 1 is offset 0.
        if (!it->isSeparator() && it->id >= 1 && it->id <= 0x7FFF)
            if (QByteArray verb = commandVerb(cm.get(), it->id - 1); !verb.isEmpty())
                verbs.push_back(std::move(verb));
    }
    return verbs;
}

// Builds the item's whole menu for each question and compares with case, so "Open" does not find
// "open".
int CEngineMenus::HasContextVerb(const u8 *list, const QByteArray &verb)
{
    return ContextMenuVerbs(list).contains(verb) ? 1 : 0;
}

int CEngineMenus::InvokeNetworkCommand(QWidget *, bool)
{
    // Map and Disconnect Network Drive are not offered: there are no drive
    // letters to map here, and the commands are disabled.
    return 0;
}

// Renames through the parent folder first and touches the tree only after that succeeded, so a
// refused name leaves the item as it was.
int CEngineMenus::RenameTreeItem(QWidget *window, HTREEITEM item, const QString &name)
{
    const u8 *list = m_engine.GetItemPidl(item);
    ComPtr<IShellFolder> parent;
    IdList last;
    if (!list || !m_engine.BindPidl(list, parent.put(), &last))
        return 0;
    IdList newRel;
    if (failed(parent->SetNameOf(window, last.data(), name.left(260), shgdn::NORMAL, &newRel)))
        return 0;
    // The folder did the rename but gave no new id, so there is nothing to update the tree or the
    // listeners with. It still counts as success.
    if (newRel.isNull())
        return 1;
    // `list` belongs to the item, and UpdateItemPidl gives the item a new one. The copy keeps the
    // old list usable for the parent path and for the notices below.
    const IdList oldList = IdList::copyOf(list);
    m_engine.refresh().UpdateItemPidl(item, newRel.data());
    // The new name may belong at another place among its siblings.
    m_engine.refresh().SortChildren(m_engine.m_tree->GetParentItem(item));
    const IdList newList = oldList.parent().concat(newRel);
    if (m_engine.m_host)
        m_engine.m_host->UpdateLinksAfterRename(oldList.data(), newList.data());
    // Listeners are told last, when the tree already has the new list and its order and the host
    // has updated its links.
    for (ChangeListener *l : m_engine.dispatch().listeners())
        l->ItemRenamed(item, oldList.data(), newList.data());
    return 1;
}

// Renames without a tree item: nothing in the tree is updated and no listener is told, so that is
// left to the caller. An empty result stands both for a failure and for a rename that returned no
// new id, which RenameTreeItem reports as success.
IdList CEngineMenus::RenamePidl(QWidget *window, const u8 *list, const QString &name)
{
    ComPtr<IShellFolder> parent;
    IdList last;
    if (!list || !m_engine.BindPidl(list, parent.put(), &last))
        return {};
    IdList newRel;
    if (failed(parent->SetNameOf(window, last.data(), name.left(260), shgdn::NORMAL, &newRel))
        || newRel.isNull())
        return {};
    // The new last id is relative to the parent, so the full list is the old one without its last
    // id plus the new id.
    return IdList::copyOf(list).parent().concat(newRel);
}
