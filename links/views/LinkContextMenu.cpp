/*
 * Builds the pop-up menus of the link views and carries out the commands picked from them. An item
 * menu starts as the full table for its type; QueryContextMenu then removes or grays what the
 * selection, the clipboard, the feeds and read-only mode rule out and merges the rest into the
 * caller's menu. The picked entry comes back to InvokeCommand as an offset, which is the id used
 * in the tables, and is passed on to the folder, the first selected node or a view. The root has a
 * menu object of its own along the same lines, sharing the tables and help texts.
 */
#include "links/views/LinkContextMenu.h"

#include "links/core/HostStorage.h"
#include "links/core/ILinkView.h"
#include "links/core/LinkItemId.h"
#include "links/core/LinkLibrary.h"
#include "links/core/LinkMenus.h"
#include "links/core/LinkPidl.h"
#include "links/core/LinkUtilities.h"
#include "links/core/NodeTypes.h"
#include "links/core/SF_Node.h"
#include "links/core/SF_Top.h"
#include "links/views/HeadlineMailDialogs.h"
#include "links/views/LinkViewCommands.h"
#include "links/views/SV_Folder.h"
#include "platform/com/ComPtr.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/ui/ClipboardAccess.h"
#include "platform/shell/IShellFolder.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/menu/MenuUtilities.h"

#include <QHash>
#include <QWidget>

using pf::shell::IdList;
using pf::ui::Menu;
namespace mf = pf::ui::mf;

namespace {

// These ids share one number space with the linkcmd ids: both kinds stand in the same menus and in
// the same switch of InvokeCommand, so a new id must differ from each of them and stay below
// 0x7FFF, where InvokeCommand stops listening.
constexpr pf::u32 kStopUpdating = 191;
constexpr pf::u32 kUpdateAll = 192;
constexpr pf::u32 kFeedProperties = 210;
constexpr pf::u32 kRemoveOld = 271;
// The remove dialog with its scope buttons.
constexpr int kRemoveOldDialog = 3042;
constexpr pf::u32 kMailHeadlines = 273;
constexpr pf::u32 kExportContainer = 278;
constexpr pf::u32 kCfHdrop = 15;
// Zero marks a separator in the tables, so no command placed in one may have the id 0.
constexpr pf::u32 kSeparator = 0;
constexpr pf::u32 kNewMenu = 0xFFFFFFFF; // the "&New" sub-menu's place in a table

// One line of a menu table. The text is not read for kSeparator and kNewMenu, which is why those
// entries carry nullptr.
struct Entry
{
    pf::u32 id;
    const char16_t *text;
};

// Declared ahead because fill and newMenu call each other: a kNewMenu entry makes fill build the
// sub-menu, and newMenu fills that through fill again. It ends there, as the sub-menu's own table
// holds no kNewMenu.
void fill(Menu *menu, std::initializer_list<Entry> entries);

std::unique_ptr<Menu> newMenu()
{
    auto menu = std::make_unique<Menu>();
    fill(menu.get(),
        { { linkcmd::newBookmark, u"&Bookmark" }, { linkcmd::newFeed, u"&RSS Feed" },
            { linkcmd::newContainer, u"RSS &Container" }, { linkcmd::newQuery, u"Quenzo RSS &Query" },
            { linkcmd::newVirtualFolder, u"Desktop Shortcut (&VFolder)" } });
    return menu;
}

void fill(Menu *menu, std::initializer_list<Entry> entries)
{
    for (const Entry &e : entries) {
        if (e.id == kSeparator)
            menu->appendSeparator();
        else if (e.id == kNewMenu)
            menu->append(mf::POPUP, 0, QStringLiteral("&New"), newMenu());
        else
            menu->append(mf::STRING, e.id, QString::fromUtf16(e.text));
    }
}

// Entries that several tables share. popupOf also looks up its texts here by id, so a changed text
// shows in the item menus and in the folder view's pop-ups alike.
constexpr Entry kExplore { linkcmd::explore, u"&Explore" };
constexpr Entry kOpen { linkcmd::open, u"&Open" };
constexpr Entry kCut { linkcmd::cut, u"Cu&t" };
constexpr Entry kCopy { linkcmd::copy, u"&Copy" };
constexpr Entry kPaste { linkcmd::paste, u"&Paste" };
constexpr Entry kPasteShortcut { linkcmd::pasteShortcut, u"Paste &Shortcut" };
constexpr Entry kDelete { linkcmd::remove, u"&Delete" };
constexpr Entry kRename { linkcmd::rename, u"Rena&me" };
constexpr Entry kImportExport { linkcmd::importExport, u"Import/E&xport..." };
constexpr Entry kProperties { linkcmd::properties, u"P&roperties" };
constexpr Entry kSep { kSeparator, nullptr };
constexpr Entry kUpdate { kUpdateAll, u"&Update All Feeds..." };
constexpr Entry kRemoveOldEntry { kRemoveOld, u"Remove Old &Headlines..." };
constexpr Entry kMail { kMailHeadlines, u"&Send Headlines by Mail..." };
constexpr Entry kRssProperties { kFeedProperties, u"RSS P&roperties" };

bool isFeedType(pf::u16 type)
{
    return links::isFeedType(type);
}

// The verbs of GetCommandString kind 0.
const char *verbOf(pf::u32 id)
{
    // A command without a verb answers nullptr, and GetCommandString then leaves the caller's text
    // as it is.
    switch (id) {
    case linkcmd::remove:
        return "delete";
    case linkcmd::properties:
        return "properties";
    case linkcmd::cut:
        return "cut";
    case linkcmd::copy:
        return "copy";
    case linkcmd::paste:
        return "paste";
    case linkcmd::rename:
        return "rename";
    case linkcmd::explore:
        return "Explore";
    case linkcmd::open:
        return "open";
    default:
        return nullptr;
    }
}

// The help texts by command (GetCommandString kind 1).
QString helpOf(pf::u32 id)
{
    // Both the item menu and the root menu take their help from here. An id that is not listed,
    // such as kUpdateAll, gives an empty string.
    switch (id) {
    case linkcmd::newBookmark:
        return QStringLiteral("Creates a new bookmark.");
    case linkcmd::newFeed:
        return QStringLiteral("Creates a new RSS Feed.");
    case linkcmd::newContainer:
        return QStringLiteral("Creates a new RSS Container.");
    case linkcmd::newQuery:
        return QStringLiteral("Creates a new Quenzo RSS query.");
    case linkcmd::importExport:
        return QStringLiteral("Run Import/Export Wizard.");
    case linkcmd::properties:
        return QStringLiteral("Displays the properties of the selected items.");
    case linkcmd::remove:
        return QStringLiteral("Deletes the selected items.");
    case linkcmd::cut:
        return QStringLiteral("Removes the selected items and copies them onto the Clipboard.");
    case linkcmd::copy:
        return QStringLiteral("Copies the selected items to the Clipboard");
    case linkcmd::paste:
        return QStringLiteral("Insert an items from the Clipboard into the selected location.");
    case linkcmd::rename:
        return QStringLiteral("Renames the selected item.");
    case linkcmd::explore:
        return QStringLiteral("Explore");
    case linkcmd::open:
        return QStringLiteral("Open");
    case kFeedProperties:
        return QStringLiteral("Displays the properties of the selected RSS folder.");
    case kRemoveOld:
        return QStringLiteral("Removes old headlines.");
    case kMailHeadlines:
        return QStringLiteral("Sends selected headlines by mail.");
    case kExportContainer:
        return QStringLiteral("Exports contents of RSS container to RSS Feed XML file.");
    default:
        return {};
    }
}

void removeCommand(Menu *menu, pf::u32 id)
{
    // Repeats until nothing more is found, so an id that occurs twice is gone completely.
    while (menu->deleteCommand(id)) { }
}

} // namespace

// Graying keeps an entry visible but out of reach, for commands that are barred at the moment;
// removeCommand is for those that make no sense for the selection.
void GrayMenuCommands(Menu *menu, std::initializer_list<pf::u32> ids)
{
    for (pf::u32 id : ids)
        menu->setFlags(id, mf::GRAYED | mf::DISABLED, mf::GRAYED);
}

// Gives the untrimmed menu of an item type, the low byte of the item's type number. Types 65, 66
// and 74 are 1, 2 and 10 with 0x40 added and get shorter menus without cut, copy, delete or
// rename. The clipboard, the feeds and read-only mode are not looked at here; QueryContextMenu
// does that afterwards. A type that is not listed gives an empty menu, not null.
std::unique_ptr<Menu> LinkItemMenu(pf::u16 type)
{
    auto menu = std::make_unique<Menu>();
    switch (type) {
    case 0:
    case 1:
    case 2:
    case 7:
    case 9:
    case 10:
        fill(menu.get(),
            { kExplore, kOpen, kSep, kCut, kCopy, kPaste, kPasteShortcut, kSep, kDelete, kRename, kSep,
                { kNewMenu, nullptr }, kSep, kUpdate, { kStopUpdating, u"&Stop Updating Headlines" },
                kRemoveOldEntry, kMail, kSep, kImportExport, kSep, kProperties });
        break;
    case 3:
    case 6:
        fill(menu.get(),
            { kExplore, kOpen, kSep, kCut, kCopy, kPaste, kPasteShortcut, kSep, kDelete, kRename, kSep,
                kImportExport, kSep, kProperties });
        break;
    case 65:
    case 74:
        fill(menu.get(),
            { kUpdate, { kStopUpdating, u"Sto&p Updating Headlines" }, kRemoveOldEntry, kMail, kSep,
                kRssProperties });
        break;
    case 66:
        fill(menu.get(),
            { kPasteShortcut, kSep, kUpdate, { kStopUpdating, u"&Stop Updating Headlines" }, kRemoveOldEntry,
                kMail, kSep, { kExportContainer, u"&Export RSS Container" }, kSep, kRssProperties });
        break;
    default:
        // A type without a menu of its own (a run-time foreign item) offers
        // nothing to act on here.
        break;
    }
    return menu;
}

// The menu for the list itself rather than for an item. The sub-menus are built first because
// append takes them over. The icon modes and sort orders count on neighbouring ids: menuLargeIcons
// + 1 is small icons and + 2 the list, sortByName + 1 is by link and + 2 by date, so renumbering
// these commands must keep the runs together.
std::unique_ptr<Menu> LinkListMenu()
{
    auto view = std::make_unique<Menu>();
    fill(view.get(),
        { { linkcmd::webMode, u"&WEB Mode" }, kSep, { linkcmd::menuLargeIcons, u"Lar&ge Icons" },
            { linkcmd::menuLargeIcons + 1, u"S&mall Icons" }, { linkcmd::menuLargeIcons + 2, u"&List" },
            { linkcmd::menuDetails, u"&Details" } });
    auto arrange = std::make_unique<Menu>();
    fill(arrange.get(),
        { { linkcmd::sortByName, u"by &Name" }, { linkcmd::sortByName + 1, u"by &Link" },
            { linkcmd::sortByName + 2, u"by &Date" }, { linkcmd::sortByComment, u"by &Comment" }, kSep,
            { linkcmd::autoArrange, u"&Auto Arrange" } });
    auto menu = std::make_unique<Menu>();
    menu->append(mf::POPUP, 0, QStringLiteral("&View"), std::move(view));
    menu->append(mf::POPUP, 0, QStringLiteral("Arrange &Icons"), std::move(arrange));
    fill(menu.get(),
        { { linkcmd::lineUpIcons, u"Line &Up Icons" }, kSep, { linkcmd::refresh, u"Re&fresh" }, kSep, kPaste,
            kPasteShortcut, kSep, { kNewMenu, nullptr }, kSep, kImportExport, kSep, kProperties });
    return menu;
}

LinkClipboardOffers CurrentClipboardOffers()
{
    LinkClipboardOffers offers;
    pf::dnd::ClipboardAccess &clipboard = pf::dnd::systemClipboard();
    // A clipboard that cannot be opened leaves the offers at their defaults. Once it is open, the
    // function must reach close below, so do not add a return in between.
    if (!clipboard.open())
        return offers;
    offers.folder = clipboard.hasFormat(pf::dnd::registerFormat(QStringLiteral("VrLink:FolderFormat")));
    offers.headlines = clipboard.hasFormat(pf::dnd::registerFormat(QStringLiteral("VrLink:HeadlinesFormat")));
    // Either format will do for a shortcut: a described group of files or a plain list of dropped
    // files.
    offers.shortcut = clipboard.hasFormat(pf::dnd::registerFormat(QStringLiteral("FileGroupDescriptor")))
        || clipboard.hasFormat(kCfHdrop);
    clipboard.close();
    return offers;
}

// Joins the folder's absolute id list with each child id, so m_items holds absolute lists that no
// longer depend on the caller's arrays. With no folder, no items or a null first item the list
// stays empty; QueryContextMenu then answers E_UNEXPECTED and InvokeCommand does nothing.
CI_ContextMenu::CI_ContextMenu(CSF_Node *folder, pf::u32 count, const pf::u8 *const *items)
    : pf::RefCounted(0)
    , m_folder(folder)
{
    // Comes before the early return, because the destructor calls DllRelease in any case and the
    // two have to balance.
    DllAddRef();
    const IdList self = m_folder ? m_folder->GetAbsoluteIdList() : IdList();
    if (self.isNull() || !items || !count || !items[0])
        return;
    for (pf::u32 i = 0; i < count; ++i) {
        // Null entries after the first are passed over, so m_items can be shorter than count.
        if (items[i])
            m_items.push_back(ConcatPidls(self.data(), items[i]));
    }
}

CI_ContextMenu::~CI_ContextMenu()
{
    // The folder is let go before the count taken in the constructor is given back.
    m_folder = nullptr;
    DllRelease();
}

pf::HResult CI_ContextMenu::QueryInterface(const pf::Guid &iid, void **out)
{
    return pf::queryInterfaceTable(static_cast<pf::shell::IContextMenu *>(this), iid, out,
        { pf::interfaceEntry<pf::shell::IContextMenu>(pf::shell::IID_IContextMenu, this),
            pf::interfaceEntry<ILinkMenuTarget>(IID_ILinkMenuTarget, this) });
}

// Sets a place that explore opens instead of the selected items; null takes it away again. The
// list is copied, so the caller may free its own.
void CI_ContextMenu::SetExploreTarget(const pf::u8 *absolute)
{
    m_exploreTarget = absolute ? IdList::copyOf(absolute) : IdList();
}

// Answers the node behind the first selected item, which is the one most single-node commands act
// on even when several items are selected. It binds through the folder with the last part of the
// absolute list. The result is a plain pointer without a reference, so use it at once and do not
// store it. Null means an empty selection, a failed bind or an object that is not a CSF_Node, so
// callers have to be ready for that.
CSF_Node *CI_ContextMenu::boundFirst() const
{
    if (m_items.empty())
        return nullptr;
    void *p = nullptr;
    if (pf::failed(m_folder->BindToObject(
            pf::shell::lastItem(m_items.front().data()), pf::shell::IID_IShellFolder, &p))
        || !p)
        return nullptr;
    // The tree holds the node once the bound reference goes.
    const auto folder = pf::ComPtr<pf::shell::IShellFolder>::adopt(static_cast<pf::shell::IShellFolder *>(p));
    return dynamic_cast<CSF_Node *>(folder.get());
}

pf::HResult CI_ContextMenu::QueryContextMenu(
    Menu *menu, pf::u32 index, pf::u32 idFirst, pf::u32 idLast, pf::u32)
{
    if (m_items.empty() || !menu)
        return pf::E_UNEXPECTED;
    // The first item alone decides the type and so the table, even in a mixed selection. The last
    // part of its absolute list is the item itself, and the mask keeps the low byte: 0x0142 would
    // count as 0x42, type 66.
    const pf::u8 *first = pf::shell::lastItem(m_items.front().data());
    const pf::u16 type = GetItemType(first) & 0xFF;
    std::unique_ptr<Menu> own = LinkItemMenu(type);
    // Mail needs one feed whose store holds headlines.
    bool mail = false;
    // Three outcomes for the mail entry: with several items, or one that is neither feed nor
    // container, it is removed; with one such item that has no headlines, or whose node is not
    // found, it is grayed; otherwise it stays live.
    if (m_items.size() == 1 && (isFeedType(type) || links::isContainerType(type))) {
        CSF_Node *child = CSF_Node::fromData(m_folder->FindChildByName(GetItemName(first)));
        int headlines = 0, fresh = 0, unread = 0, old = 0, important = 0;
        if (child)
            headlines = child->GetFeedCounts(&fresh, &unread, &old, &important);
        if (headlines <= 0)
            GrayMenuCommands(own.get(), { kMailHeadlines });
        mail = true;
    }
    if (!mail)
        removeCommand(own.get(), kMailHeadlines);
    // The clipboard is looked at each time the menu opens, and the type decides which of its
    // offers count. Type 2 takes headlines as well as folders, 7 takes folders but no shortcuts,
    // and 66 takes shortcuts alone. Types under default, such as 3 or 65, lose both paste entries
    // whatever the clipboard holds.
    const LinkClipboardOffers offers = CurrentClipboardOffers();
    bool paste = false, shortcut = false;
    switch (type) {
    case 0:
    case 1:
    case 9:
    case 10:
        paste = offers.folder;
        shortcut = offers.shortcut;
        break;
    case 2:
        paste = offers.folder || offers.headlines;
        shortcut = offers.shortcut;
        break;
    case 7:
        paste = offers.folder;
        break;
    case 66:
        shortcut = offers.shortcut;
        break;
    default:
        break;
    }
    if (!paste)
        removeCommand(own.get(), linkcmd::paste);
    if (!shortcut)
        removeCommand(own.get(), linkcmd::pasteShortcut);
    if (CSF_Node *node = boundFirst()) {
        int feeds = 0;
        node->CountItems(false, nullptr, nullptr, nullptr, &feeds);
        // A feed keeps its update entries even if the count below it is 0; other nodes need at
        // least one feed beneath them. Without a bound node the block is skipped and the entries
        // stay as the table has them.
        if (feeds > 0 || isFeedType(type)) {
            // Stopping makes sense while a refresh is running, so the entry is shown gray at other
            // times.
            if (!IsRefreshingAllFeeds())
                GrayMenuCommands(own.get(), { kStopUpdating });
        } else {
            removeCommand(own.get(), kRemoveOld);
            removeCommand(own.get(), kUpdateAll);
            removeCommand(own.get(), kStopUpdating);
        }
    }
    // Has to follow the removals above, which can leave two separators side by side or one at an
    // end, and to precede the merge, after which the caller's own entries would be in the menu
    // too.
    pf::ui::RemoveRedundantMenuSeparators(own.get());
    // Read-only mode bars what would change the tree, including the entries of the New sub-menu.
    // Copy, open, explore and properties are left alone.
    if (linkLibrary().g_bReadOnly)
        GrayMenuCommands(own.get(),
            { linkcmd::cut, linkcmd::paste, linkcmd::pasteShortcut, linkcmd::remove, linkcmd::rename,
                linkcmd::importExport, linkcmd::newBookmark, linkcmd::newFeed, linkcmd::newContainer,
                linkcmd::newQuery, linkcmd::newVirtualFolder });
    // MergeMenus moves the ids into the caller's range from idFirst up and answers the next free
    // one.
    const pf::u32 next = MergeMenus(menu, own.get(), int(index), idFirst, idLast, 0);
    // The top entry becomes the default, as with Explore in the tables for types 0 or 3. Types 65,
    // 66 and 74 are left out because their tables begin with updating or pasting. The entry is
    // taken from the merged menu, so with an index above 0 it can be one that the caller put
    // there.
    if (type != 65 && type != 66 && type != 74 && menu->count() > 0) {
        const Menu::Item *top = menu->itemAt(0);
        if (top && !top->isSeparator())
            menu->setDefaultItem(top->id);
    }
    // The caller expects the size of the id range used: with idFirst 100 and next 379 the answer
    // is 279. If nothing was merged, it is 0 and not a negative number, which would read as a
    // failure.
    return pf::HResult(next > idFirst ? next - idFirst : 0);
}

// Opens the items in the browser of a view on this folder. The view that owns the asking window is
// preferred, then the last one in the list; with no view nothing happens.
void CI_ContextMenu::explore(QWidget *owner, bool open)
{
    Q_UNUSED(open);
    // The folder's view whose window asked opens the items in its browser.
    ILinkNodeView *view = nullptr;
    for (ILinkNodeView *v : m_folder->views()) {
        if (v->OwnsWindow(owner))
            view = v;
    }
    if (!view && !m_folder->views().empty())
        view = m_folder->views().back();
    if (!view)
        return;
    // An explore target stands in for the whole selection, so there is one jump and not one for
    // each item.
    if (!m_exploreTarget.isNull()) {
        view->BrowseTo(m_exploreTarget.data());
        return;
    }
    for (const IdList &item : m_items)
        view->BrowseTo(item.data());
}

pf::HResult CI_ContextMenu::InvokeCommand(const pf::shell::CmInvokeCommandInfo &info)
{
    // Verbs given as text are not honoured (as before); only offsets act.
    if (!info.verb.isEmpty() || info.verbOffset >= 0x7FFF || m_items.empty())
        return pf::S_OK;
    // The offset counts from the idFirst given to QueryContextMenu, which makes it the id from the
    // tables again.
    const pf::u32 id = info.verbOffset;
    QWidget *owner = info.owner;
    switch (id) {
    case linkcmd::newVirtualFolder:
    case linkcmd::newBookmark:
    case linkcmd::newFeed:
    case linkcmd::newContainer:
    case linkcmd::newQuery:
        if (CSF_Node *node = boundFirst()) {
            // Maps the command to the type of the new item by its distance from newVirtualFolder,
            // so the five ids must follow one another in the order of the cases above. For
            // example, newContainer lies 3 higher and picks type 2, and newQuery lies 4 higher and
            // picks type 10. A gap or a new id in the middle would create the wrong type or read
            // past the table.
            static constexpr pf::u16 kinds[] = { 3, 0, 1, 2, 10 };
            node->CreateNewItem(kinds[id - linkcmd::newVirtualFolder], owner, {}, {}, {}, {}, 1);
        }
        break;
    case linkcmd::importExport:
        if (CSF_Node *node = boundFirst())
            node->OpenImportExportWizard(-1);
        break;
    case linkcmd::remove: {
        // The menu stays while the folder works, whoever lets it go meanwhile.
        const pf::ComPtr<CI_ContextMenu> self(this);
        // The folder wants its children's ids and not absolute lists, so just the last part of
        // each is copied: from folder A, B and item C, the C remains.
        std::vector<IdList> relative;
        for (const IdList &item : m_items)
            relative.push_back(IdList::copyFirst(pf::shell::lastItem(item.data()), 1));
        m_folder->RemoveItems(relative, owner, true);
        break;
    }
    case linkcmd::rename:
        // The view edits the label itself; without an open view there is nothing to edit in and
        // the command has no effect.
        if (!m_folder->views().empty())
            m_folder->views().back()->EditLabel();
        break;
    case linkcmd::explore:
    case linkcmd::open:
        explore(owner, id == linkcmd::open);
        break;
    // Both commands open the properties of the same node; the flag tells it which of the two was
    // asked for.
    case linkcmd::properties:
    case kFeedProperties:
        if (CSF_Node *node = boundFirst())
            node->ShowNodeProperties(owner, id == kFeedProperties);
        break;
    case linkcmd::cut:
    case linkcmd::copy:
    case linkcmd::paste:
    case linkcmd::pasteShortcut: {
        // Holds a reference for the same reason as in the remove case: the object must outlive the
        // folder's work, which goes on using this menu's members.
        const pf::ComPtr<CI_ContextMenu> self(this);
        std::vector<IdList> relative;
        for (const IdList &item : m_items)
            relative.push_back(IdList::copyFirst(pf::shell::lastItem(item.data()), 1));
        if (id == linkcmd::cut)
            m_folder->CutToClipboard(relative);
        else if (id == linkcmd::copy)
            m_folder->CopyToClipboard(relative, false);
        else if (relative.empty())
            m_folder->PasteFromClipboard(owner);
        else
            m_folder->PasteIntoChildren(relative, owner);
        break;
    }
    case kStopUpdating:
        if (CSF_Node *node = boundFirst())
            node->StopFeedUpdates(owner, true, true);
        break;
    case kUpdateAll:
        if (CSF_Node *node = boundFirst())
            node->UpdateFeeds(owner, true, true, false, true);
        break;
    case kRemoveOld:
        if (CSF_Node *node = boundFirst())
            node->RemoveOldHeadlines(owner, false, kRemoveOldDialog, -1);
        break;
    // No check for null is needed here, because MailNodeHeadlines turns a missing node away
    // itself. Its answer is dropped, so a cancelled dialog still counts as handled.
    case kMailHeadlines:
        MailNodeHeadlines(owner, boundFirst());
        break;
    case kExportContainer:
        // The wizard's container export, every headline ticked.
        if (CSF_Node *node = boundFirst())
            node->ExportContainerHeadlines(nullptr);
        break;
    default:
        break;
    }
    // Reached by unknown ids and by commands that found no node as well, so S_OK does not tell the
    // caller that something was done.
    return pf::S_OK;
}

// Answers the verb or the help text of a command. The cut to 259 comes after the conversion to
// UTF-8, so it counts bytes and not characters. A command without a verb leaves the text untouched
// and still gives S_OK, while one without a help text sets it to empty.
pf::HResult CI_ContextMenu::GetCommandString(pf::u32 offset, pf::u32 type, QByteArray *text)
{
    if (!text)
        return pf::E_INVALIDARG;
    switch (type) {
    case pf::shell::gcs::VERBA:
        if (const char *verb = verbOf(offset))
            *text = QByteArray(verb).left(259);
        return pf::S_OK;
    case pf::shell::gcs::HELPTEXTA:
        *text = helpOf(offset).toUtf8().left(259);
        return pf::S_OK;
    case pf::shell::gcs::VALIDATEA:
        return pf::E_NOTIMPL;
    default:
        return pf::E_INVALIDARG;
    }
}

// ---- the root's own menu

namespace {

// Ids used by the root's menu alone; its other entries reuse the ids above, so that the shared
// tables and help texts fit them.
constexpr pf::u32 kClearTree = 28;
constexpr pf::u32 kCleanupIcons = 29;
constexpr pf::u32 kRootProperties = 30;

// Builds the root's full menu afresh for each query, so the caller may remove and gray entries
// freely. It is filled in two steps because the Maintenance sub-menu has to be complete before
// append takes it over.
std::unique_ptr<Menu> rootMenu()
{
    auto menu = std::make_unique<Menu>();
    fill(menu.get(),
        { { kNewMenu, nullptr }, { kSeparator, nullptr }, { kUpdateAll, u"&Update All Feeds..." },
            { kStopUpdating, u"&Stop Updating Headlines" }, { kRemoveOld, u"Remove Old &Headlines..." },
            { kSeparator, nullptr } });
    auto maintenance = std::make_unique<Menu>();
    fill(maintenance.get(), { { kClearTree, u"&Clear Tree" }, { kCleanupIcons, u"Cleanup &Icons" } });
    menu->append(mf::POPUP, 0, QStringLiteral("&Maintenance"), std::move(maintenance));
    fill(menu.get(),
        { { kSeparator, nullptr }, { linkcmd::importExport, u"Import/E&xport..." }, { kSeparator, nullptr },
            { kRootProperties, u"P&roperties" } });
    return menu;
}

} // namespace

// Takes the root as it is at this moment. If there is none yet, the object stays without one:
// QueryContextMenu then answers E_UNEXPECTED and InvokeCommand E_NOTIMPL.
CI_RootContextMenu::CI_RootContextMenu()
    : RefCounted(0)
    , m_root(linkLibrary().g_pRoot)
{
    DllAddRef();
}

CI_RootContextMenu::~CI_RootContextMenu()
{
    m_root = nullptr;
    DllRelease();
}

pf::HResult CI_RootContextMenu::QueryInterface(const pf::Guid &iid, void **out)
{
    return pf::queryInterfaceTable(static_cast<pf::shell::IShellExtInit *>(this), iid, out,
        { pf::interfaceEntry<pf::shell::IShellExtInit>(pf::shell::IID_IShellExtInit, this),
            pf::interfaceEntry<pf::shell::IContextMenu>(pf::shell::IID_IContextMenu, this) });
}

// The arguments are not needed, since the menu acts on the library's root whatever was selected.
pf::HResult CI_RootContextMenu::Initialize(const pf::u8 *, pf::dnd::IDataObject *, void *)
{
    return pf::S_OK;
}

pf::HResult CI_RootContextMenu::QueryContextMenu(
    Menu *menu, pf::u32 index, pf::u32 idFirst, pf::u32 idLast, pf::u32)
{
    if (!IsHostAttached() || !m_root)
        return pf::E_UNEXPECTED;
    if (!menu)
        return pf::E_INVALIDARG;
    std::unique_ptr<Menu> own = rootMenu();
    // Without feeds the three feed commands go, which leaves the separators before and after them
    // side by side, hence the tidying in this branch. With feeds nothing is removed, and just the
    // stop command is grayed while no refresh runs.
    int feeds = 0;
    m_root->CountItems(false, nullptr, nullptr, nullptr, &feeds);
    if (feeds == 0) {
        removeCommand(own.get(), kUpdateAll);
        removeCommand(own.get(), kStopUpdating);
        removeCommand(own.get(), kRemoveOld);
        pf::ui::RemoveRedundantMenuSeparators(own.get());
    } else if (!IsRefreshingAllFeeds()) {
        GrayMenuCommands(own.get(), { kStopUpdating });
    }
    // The two maintenance commands are barred along with creating and importing; updating and
    // properties stay within reach.
    if (linkLibrary().g_bReadOnly)
        GrayMenuCommands(own.get(),
            { linkcmd::newBookmark, linkcmd::newFeed, linkcmd::newContainer, linkcmd::newQuery,
                linkcmd::newVirtualFolder, linkcmd::importExport, kClearTree, kCleanupIcons });
    const pf::u32 next = MergeMenus(menu, own.get(), int(index), idFirst, idLast, 0);
    return pf::HResult(next > idFirst ? next - idFirst : 0);
}

pf::HResult CI_RootContextMenu::InvokeCommand(const pf::shell::CmInvokeCommandInfo &info)
{
    if (!m_root)
        return pf::E_NOTIMPL;
    if (!info.verb.isEmpty() || info.verbOffset >= 0x7FFF)
        return pf::S_OK;
    // The menu can be invoked before the tree has been loaded, so the tree is loaded first and its
    // item ids are built next, before a command touches the root. A failed load ends the command
    // with E_UNEXPECTED.
    if (!EnsureTreeLoaded())
        return pf::E_UNEXPECTED;
    if (!m_root->IsItemListBuilt())
        m_root->RebuildItemIds(true);
    QWidget *owner = info.owner;
    const pf::u32 id = info.verbOffset;
    switch (id) {
    case linkcmd::newVirtualFolder:
    case linkcmd::newBookmark:
    case linkcmd::newFeed:
    case linkcmd::newContainer:
    case linkcmd::newQuery: {
        // The same table as in the item menu, with the same need for five ids in a row; keep the
        // two alike.
        static constexpr pf::u16 kinds[] = { 3, 0, 1, 2, 10 };
        m_root->CreateNewItem(kinds[id - linkcmd::newVirtualFolder], owner, {}, {}, {}, {}, 1);
        break;
    }
    case linkcmd::importExport:
        m_root->OpenImportExportWizard(-1);
        break;
    case kClearTree:
        m_root->ClearTree(owner);
        break;
    case kCleanupIcons:
        PurgeUnusedIcons(owner);
        break;
    case kRootProperties:
        m_root->ShowNodeProperties(owner, false);
        break;
    case kStopUpdating:
        m_root->StopFeedUpdates(owner, true, true);
        break;
    case kUpdateAll:
        // Updating waits for the answer 2 from the connection check; with another answer it is
        // skipped, and the call still ends in S_OK.
        if (CheckNodeConnection(owner, m_root.get()) == 2)
            m_root->UpdateFeeds(owner, true, true, false, true);
        break;
    case kRemoveOld:
        m_root->RemoveOldHeadlines(owner, false, kRemoveOldDialog, -1);
        break;
    default:
        break;
    }
    return pf::S_OK;
}

pf::HResult CI_RootContextMenu::GetCommandString(pf::u32 offset, pf::u32 type, QByteArray *text)
{
    if (!text)
        return pf::E_INVALIDARG;
    // Just two commands have a verb here; for others the text is left untouched with S_OK.
    if (type == pf::shell::gcs::VERBA) {
        if (offset == kRootProperties)
            *text = "properties";
        else if (offset == linkcmd::paste)
            *text = "paste";
        return pf::S_OK;
    }
    if (type == pf::shell::gcs::HELPTEXTA) {
        *text = helpOf(offset).toUtf8().left(259);
        return pf::S_OK;
    }
    return type == pf::shell::gcs::VALIDATEA ? pf::E_NOTIMPL : pf::E_INVALIDARG;
}

// The result is cleared first, so the caller does not go on holding an old pointer if the
// interface asked for is not available.
pf::HResult CreateLinkRootMenu(const pf::Guid &iid, void **out)
{
    if (!out)
        return pf::E_INVALIDARG;
    *out = nullptr;
    return pf::answerNewObject(new CI_RootContextMenu, iid, out);
}

// ---- the folder view's own pop-ups

namespace {

// Placeholders like kNewMenu, counted down from the top of the range so that they stay clear of
// real command ids. popupOf replaces them with sub-menus; they do not end up as ids in a menu.
constexpr pf::u32 kSelectMenu = 0xFFFFFFFE; // the headlines' "&Select" sub-menu
constexpr pf::u32 kAddMenu = 0xFFFFFFFD; // the headline link's "Add" sub-menu
constexpr pf::u32 kArrangeMenu = 0xFFFFFFFC; // "Arrange &Icons"

// A pop-up of ids: the link commands' texts, else the headline commands'.
std::unique_ptr<Menu> popupOf(std::initializer_list<pf::u32> ids, bool container)
{
    // Sub-menus are made by calling popupOf again. Their lists hold plain ids and no placeholders,
    // so this goes one level deep. The container flag is handed down because it changes the
    // selection list and the text of 256.
    auto menu = std::make_unique<Menu>();
    for (const pf::u32 id : ids) {
        switch (id) {
        case kSeparator:
            menu->appendSeparator();
            break;
        case kNewMenu:
            menu->append(mf::POPUP, 0, QStringLiteral("&New"), newMenu());
            break;
        case kSelectMenu: {
            // The container's list is the feed's without 268 and 265.
            auto sub = container ? popupOf({ 263, 266, 269, 264, 270, 267 }, container)
                                 : popupOf({ 263, 268, 265, 266, 269, 264, 270, 267 }, container);
            menu->append(mf::POPUP, 0, QStringLiteral("&Select Headlines"), std::move(sub));
            break;
        }
        case kAddMenu:
            menu->append(mf::POPUP, 0, QStringLiteral("Add"), popupOf({ 258, 259 }, container));
            break;
        case kArrangeMenu: {
            auto arrange = std::make_unique<Menu>();
            fill(arrange.get(),
                { { linkcmd::sortByName, u"by &Name" }, { linkcmd::sortByName + 1, u"by &Link" },
                    { linkcmd::sortByName + 2, u"by &Date" }, { linkcmd::sortByComment, u"by &Comment" },
                    kSep, { linkcmd::autoArrange, u"&Auto Arrange" } });
            menu->append(mf::POPUP, 0, QStringLiteral("Arrange &Icons"), std::move(arrange));
            break;
        }
        case 256:
            menu->append(mf::STRING, id,
                container ? QStringLiteral("&Open as new Page Tab") : QStringLiteral("&Open Headline Link"));
            break;
        default: {
            // The text is looked for in three places, and the first hit wins: the shared entries,
            // the table below, then the headline commands. A link command therefore keeps its text
            // even if the headline commands should know the same number.
            QString text;
            for (const Entry &e : { kExplore, kOpen, kCut, kCopy, kPaste, kPasteShortcut, kDelete, kRename,
                     kImportExport, kProperties })
                if (e.id == id)
                    text = QString::fromUtf16(e.text);
            // Static, so the table is built on the first call and reused after that.
            static const QHash<pf::u32, const char16_t *> more { { linkcmd::selectAll, u"Select &All" },
                { linkcmd::invertSelection, u"&Invert Selection" }, { linkcmd::webMode, u"&WEB Mode" },
                { linkcmd::menuLargeIcons, u"Lar&ge Icons" },
                { linkcmd::menuLargeIcons + 1, u"S&mall Icons" }, { linkcmd::menuLargeIcons + 2, u"&List" },
                { linkcmd::menuDetails, u"&Details" }, { linkcmd::lineUpIcons, u"Line &Up Icons" } };
            if (text.isEmpty() && more.contains(id))
                text = QString::fromUtf16(more.value(id));
            if (text.isEmpty())
                text = HeadlineCommandText(int(id));
            menu->append(mf::STRING, id, text);
            break;
        }
        }
    }
    return menu;
}

} // namespace

// Builds the set of pop-ups for a folder view as one menu whose entries are found by their titles,
// with variants such as "&File <Focus>" beside the plain ones. The set depends first on web mode
// and then on the type: outside web mode the type plays no part, and in it feeds, containers and
// other types each get their own. File, File with focus, Edit and View exist in each case, if need
// be empty.
std::unique_ptr<Menu> LinkFolderViewMenus(bool webMode, pf::u16 type)
{
    // The low byte decides, as in QueryContextMenu: 1, 10 and their 0x40 forms 74 and 65 are
    // feeds, 2 and 66 containers.
    const pf::u16 t = type & 0xFF;
    const bool feed = t == 1 || t == 10 || t == 65 || t == 74;
    const bool container = t == 2 || t == 66;
    auto menu = std::make_unique<Menu>();
    const auto add = [&](const char *title, std::unique_ptr<Menu> popup) {
        menu->append(mf::POPUP, 0, QString::fromLatin1(title), std::move(popup));
    };
    // The web mode command stands in the View pop-up of each case, so the mode can be changed from
    // there whatever the type.
    const pf::u32 view = linkcmd::webMode;
    if (!webMode) {
        add("&File", popupOf({ kNewMenu, kSeparator, linkcmd::importExport }, false));
        add("&File <Focus>",
            popupOf({ linkcmd::explore, linkcmd::open, kSeparator, kNewMenu, kSeparator, linkcmd::remove,
                        linkcmd::rename, kSeparator, linkcmd::importExport, kSeparator, linkcmd::properties },
                false));
        add("&Edit",
            popupOf({ linkcmd::cut, linkcmd::copy, linkcmd::paste, linkcmd::pasteShortcut, kSeparator,
                        linkcmd::selectAll, linkcmd::invertSelection },
                false));
        add("&View",
            popupOf({ view, kSeparator, linkcmd::menuLargeIcons, linkcmd::menuLargeIcons + 1,
                        linkcmd::menuLargeIcons + 2, linkcmd::menuDetails, kSeparator, kArrangeMenu,
                        linkcmd::lineUpIcons },
                false));
    } else if (feed) {
        add("&File", popupOf({ 249, 271 }, false));
        add("&File <Focus>", popupOf({ 256, 273, 257, kAddMenu, kSeparator, 249, 271 }, false));
        add("&Edit", popupOf({ 254, 255, kSeparator, kSelectMenu }, false));
        add("&Edit <Headline Selected>",
            popupOf(
                { 276, 277, 261, kSeparator, 250, 251, 252, 253, 254, 255, kSeparator, kSelectMenu }, false));
        add("&View", popupOf({ view }, false));
    } else if (container) {
        add("&File", popupOf({ 274 }, true));
        add("&File <Focus>", popupOf({ 256, 273, 274, 275, 257, kAddMenu }, true));
        add("&Edit", popupOf({ 254, 255, kSeparator, kSelectMenu }, true));
        add("&Edit <Headline Selected>",
            popupOf({ 276, 277, 261, kSeparator, 250, 251, 252, 253, 254, 255 }, true));
        add("&View", popupOf({ view }, true));
    } else {
        // Other types have no headline commands, so these pop-ups stay empty but keep their
        // places.
        add("&File", std::make_unique<Menu>());
        add("&File <Focus>", std::make_unique<Menu>());
        add("&Edit", std::make_unique<Menu>());
        add("&View", popupOf({ view }, false));
    }
    // Added empty in each case, so the menu ends with the same two titles whatever was chosen
    // above.
    add("&Tools", std::make_unique<Menu>());
    add("&Help", std::make_unique<Menu>());
    return menu;
}
