/*
 * Fills the viewer's menus with items from the shell view and from shell context menus.
 * InsertMenusSB prepares a shared menu for the view and SetMenuSB receives it; ShowPopup then
 * replaces the placeholders of an opening popup with copies of its items, while File prefers a
 * context menu made for the current folder or selection. m_subMenus records the menus that were
 * met, so that a sub-menu is filled only when it opens. RunCommand sends an id of the File context
 * menu back to that menu. Reset drops all this, and IdleStep delays it until the popups are gone.
 */
#include "archive-viewer/ShellMenuMerger.h"

#include "archive-viewer/ArchiveFolderTree.h"
#include "archive-viewer/ArchiveTreeLabelEdit.h"
#include "archive-viewer/ViewerCommands.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataObject.h"
#include "platform/shell/IContextMenu.h"
#include "platform/shell/IShellView.h"
#include "platform/shell/IdListArray.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/views/IViewCommands.h"
#include "platform/ui/menu/MenuUtilities.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrAViewer.h"

#include <QWidget>

using namespace pf;
using namespace pf::shell;
namespace mf = pf::ui::mf;

namespace {

// The groups of the shared menu and the placeholders they fill.
struct Group
{
    u32 placeholder;
    u32 id;
    int textId;
};
// The order here is the order in the shared menu, and the widths that InsertMenusSB reports count
// on it.
constexpr Group kGroups[] = {
    { avcmd::FILE_INSERT_POINT, menugroup::FILE, IDS_GROUP_FILE },
    { avcmd::EDIT_INSERT_POINT, menugroup::EDIT, IDS_GROUP_EDIT },
    { avcmd::VIEW_INSERT_POINT, menugroup::VIEW, IDS_GROUP_VIEW },
    { avcmd::TOOLS_INSERT_POINT, menugroup::TOOLS, IDS_GROUP_TOOLS },
    { avcmd::HELP_INSERT_POINT, menugroup::HELP, IDS_GROUP_HELP },
};

// The context menu flags the viewer asks with: explore, can rename and the
// static verbs.
constexpr u32 kMenuFlags = cmf::EXPLORE | cmf::CANRENAME | cmf::INCLUDESTATIC;

// Gives an item's verb, or an empty array when the menu is null or the call fails. Empty equals
// none of the verbs tested in this code, so such items are left as they are. The offset counts
// from the first id given to QueryContextMenu.
QByteArray verbOf(IContextMenu *menu, u32 offset)
{
    QByteArray verb;
    if (!menu || failed(menu->GetCommandString(offset, gcs::VERBA, &verb)))
        return {};
    return verb.left(260);
}

bool sameVerb(const QByteArray &verb, const char *text, bool ignoreCase)
{
    return ignoreCase ? verb.compare(text, Qt::CaseInsensitive) == 0 : verb == text;
}

} // namespace

CShellMenuMerger::CShellMenuMerger(CArchiveFolderTree *tree)
    : m_tree(tree)
{
}

CShellMenuMerger::~CShellMenuMerger() = default;

// Adds an empty sub-menu for each group. The widths tell how these are shared out among the
// frame's slots: 2 for File and Edit, 2 for View and Tools, 1 for Help, 5 in all. The odd slots
// are the view's to fill and stay untouched.
HResult CShellMenuMerger::InsertMenusSB(ui::Menu *shared, int widths[6])
{
    if (!shared)
        return E_FAIL;
    int pos = 0;
    for (const Group &g : kGroups)
        shared->insert(pos++, mf::POPUP, g.id, pf::loadString(g.textId), std::make_unique<ui::Menu>());
    if (widths) {
        widths[0] = 2;
        widths[2] = 2;
        widths[4] = 1;
    }
    return S_OK;
}

HResult CShellMenuMerger::SetMenuSB(ui::Menu *shared, QWidget *)
{
    // Reset comes first, since registrations and the announced menu may point into the old shared
    // menu. The new one is not owned here, and a null one leaves the groups without a source.
    Reset();
    m_shared = shared;
    return S_OK;
}

// Forgets what was gathered for the open menus but keeps m_shared. The registrations are cleared
// before m_fileMenu is freed, as they may point into it. The view hears that the menu loop ended
// only if it was told of a start.
void CShellMenuMerger::Reset()
{
    m_menuClosed = false;
    m_subMenus.clear();
    if (m_inLoop) {
        if (IViewCommands *view = viewCommands())
            view->menuLoop(false);
        m_inLoop = false;
    }
    m_announced = nullptr;
    m_fileMenu.reset();
    m_fileContext = nullptr;
    m_fileFirst = m_fileLast = 0;
}

// A command can arrive after its menu has closed, and RunCommand then still needs m_fileContext.
// So the reset waits for a tick with no popup open.
void CShellMenuMerger::IdleStep(bool popupOpen)
{
    if (m_menuClosed && !popupOpen)
        Reset();
}

IViewCommands *CShellMenuMerger::viewCommands() const
{
    IShellView *view = m_tree ? m_tree->shellView() : nullptr;
    // The view holds it: the interface's own reference goes at once.
    return queryInterface<IViewCommands>(view, IID_IViewCommands).get();
}

const ui::Menu *CShellMenuMerger::groupMenu(u32 groupId) const
{
    return m_shared ? ui::GetSubMenuByCommand(m_shared, groupId) : nullptr;
}

// Finds a menu by its address, not its content, and gives -1 when it is not known. For a sub-menu
// the index is also the offset of its placeholder's id from SUBMENU_FIRST.
int CShellMenuMerger::registered(const ui::Menu *menu) const
{
    for (size_t i = 0; i < m_subMenus.size(); ++i)
        if (m_subMenus[i].menu == menu)
            return int(i);
    return -1;
}

// Tells the view that one of its menus is about to open, so that it can bring the items up to
// date. It therefore has to come before the items are read or copied.
void CShellMenuMerger::announce(const ui::Menu *menu, int position)
{
    IViewCommands *view = viewCommands();
    if (!view || !menu)
        return;
    // The loop of the previous group ends before the next one's starts.
    if (m_announced || m_inLoop)
        view->menuLoop(false);
    view->menuLoop(true);
    m_inLoop = true;
    view->initMenuPopup(const_cast<ui::Menu *>(menu), position);
    m_announced = menu;
}

void CShellMenuMerger::ShowPopup(ui::Menu *popup)
{
    if (!popup)
        return;
    // A reset still due from the last menu is done now, before new registrations are made; done
    // later it would clear the ones in use.
    if (m_menuClosed)
        Reset();
    if (popup->positionOf(avcmd::VIEW_TYPE_DUMMY) >= 0)
        FillViewTypes(popup, popup->positionOf(avcmd::VIEW_TYPE_DUMMY));
    bool any = false;
    for (const Group &g : kGroups)
        if (popup->positionOf(g.placeholder) >= 0) {
            fillPlaceholder(popup, g.placeholder);
            any = true;
        }
    // A sub-menu holder is made with a single placeholder, so the search ends at the first one
    // found.
    for (u32 id = avcmd::SUBMENU_FIRST; id <= avcmd::SUBMENU_LAST; ++id)
        if (popup->positionOf(id) >= 0) {
            fillPlaceholder(popup, id);
            return;
        }
    if (!any)
        ui::RemoveRedundantMenuSeparators(popup);
}

// Picks the source for the placeholder, copies its items in behind it and then removes it. For
// File the context menu comes first, and the view's own File group is the fallback when none can
// be built.
void CShellMenuMerger::fillPlaceholder(ui::Menu *popup, u32 placeholder)
{
    const ui::Menu *source = nullptr;
    u32 groupId = 0;
    for (const Group &g : kGroups)
        if (g.placeholder == placeholder)
            groupId = g.id;
    // A group id of 0 means a sub-menu placeholder, whose offset from SUBMENU_FIRST is its index
    // in m_subMenus: SUBMENU_FIRST + 2 means entry 2. An index past the end leaves no source, and
    // the placeholder is just removed.
    if (groupId == menugroup::FILE)
        source = buildFileMenu() ? m_fileMenu.get() : groupMenu(groupId);
    else if (groupId)
        source = groupMenu(groupId);
    else if (const size_t n = placeholder - avcmd::SUBMENU_FIRST; n < m_subMenus.size())
        source = m_subMenus[n].menu;
    int at = popup->positionOf(placeholder);
    if (at < 0)
        return;
    if (source) {
        // On first use the source is registered. The File context menu was built here and is not
        // the view's, so it is not announced; a group of the shared menu is, before its items are
        // copied.
        if (registered(source) < 0) {
            if (source == m_fileMenu.get()) {
                m_subMenus.push_back({ source, 0, true });
            } else {
                const int position = ui::FindMenuItemByCommand(m_shared, groupId);
                announce(source, position);
                m_subMenus.push_back({ source, position, true });
            }
        } else if (!(m_fileMenu && ui::MenuContainsSubMenu(m_fileMenu.get(), source, false))
            && source != m_announced) {
            // A sub-menu of the File context menu needs no announcement:
            // our menu model brings its items already.
            announce(source, m_subMenus[size_t(registered(source))].position);
        }
        CopyItems(source, popup, at + 1);
    }
    // The placeholder goes even when nothing was copied, so that its text is not shown to the
    // user.
    popup->deleteAt(popup->positionOf(placeholder));
}

// Walks the source from the end and inserts at one fixed place, which keeps the order without
// counting. lastWasSeparator drops repeated separators: for A, separator, separator, B the popup
// gets B, then one separator before it, then nothing for the second, then A on top.
void CShellMenuMerger::CopyItems(const ui::Menu *source, ui::Menu *popup, int at)
{
    if (!source || !popup)
        return;
    const ui::Menu::Item *before = at > 0 ? popup->itemAt(at - 1) : nullptr;
    bool lastWasSeparator = at == 0 || (before && before->isSeparator());
    for (int i = source->count() - 1; i >= 0; --i) {
        const ui::Menu::Item *item = source->itemAt(i);
        if (item->isSeparator()) {
            if (!lastWasSeparator)
                popup->insert(at, mf::SEPARATOR, 0, QString());
            lastWasSeparator = true;
            continue;
        }
        // The flags are rebuilt for the copy: disabled and grayed both become grayed, and the
        // radio mark is kept only on a checked item.
        u32 flags = mf::STRING;
        if (item->flags & (mf::GRAYED | mf::DISABLED))
            flags |= mf::GRAYED;
        if (item->flags & mf::CHECKED)
            flags |= mf::CHECKED | (item->flags & mf::RADIOCHECK);
        if (item->subMenu) {
            // The sub-menu is filled when it opens, from its own registration.
            auto holder = std::make_unique<ui::Menu>();
            // The placeholder's id must match the index the sub-menu gets just below: with three
            // entries present it is SUBMENU_FIRST + 3 and the new entry lands at index 3. So the
            // id is made before the push, and entries must not be removed one by one.
            holder->append(mf::STRING, avcmd::SUBMENU_FIRST + u32(m_subMenus.size()),
                QStringLiteral("System Popup Items Dummy"));
            m_subMenus.push_back({ item->subMenu.get(), i, false });
            popup->insert(
                at, flags | mf::POPUP, item->id ? item->id : 0xFFFFFFFF, item->text, std::move(holder));
        } else {
            popup->insert(at, flags, item->id, item->text);
        }
        if (item->isDefault)
            popup->itemAt(at)->isDefault = true;
        lastWasSeparator = false;
    }
    // The walk can leave a separator on top. It is removed when it would open the popup or follow
    // another separator.
    const ui::Menu::Item *top = popup->itemAt(at);
    const ui::Menu::Item *above = at > 0 ? popup->itemAt(at - 1) : nullptr;
    if (top && top->isSeparator() && (at == 0 || (above && above->isSeparator())))
        popup->deleteAt(at);
}

// Builds m_fileMenu from the context menu of the current folder when the tree has the focus,
// otherwise from that of the view's selection. The members are set only at the end, so a failure
// after the old menu was dropped leaves none: the popup then shows the view's File group and
// RunCommand refuses the id.
bool CShellMenuMerger::buildFileMenu()
{
    ui::Menu *file = m_shared ? ui::GetSubMenuByCommand(m_shared, menugroup::FILE) : nullptr;
    if (!file)
        return false;
    if (m_fileMenu) {
        m_fileMenu.reset();
        m_fileContext = nullptr;
    } else {
        // The view's own shortcut, delete, rename and properties items give
        // way to the selection's verbs.
        for (u32 id = 28688; id <= 28691; ++id)
            file->deleteCommand(id);
    }
    // The context menu needs ids that the shared menu does not use, or a chosen id could mean two
    // items. The search starts from 0 to LAST_SHELL_ID and an empty result ends the attempt.
    u32 first = 0;
    u32 last = avcmd::LAST_SHELL_ID;
    if (!ui::FindFreeCommandRange(m_shared, &first, &last) || last < first)
        return false;
    const bool tree = m_tree->treeHasFocus();
    ComPtr<IContextMenu> context;
    bool folder = false;
    if (tree) {
        ArchiveTreeItem *item = m_tree->currentFolderItem();
        if (!item || !item->parentFolder)
            return false;
        // The parent folder is asked for the menu, by the item's id list relative to it. The
        // returned pointer already carries a reference, which adopt() takes over without adding
        // another.
        const u8 *items[] = { item->relative.data() };
        void *out = nullptr;
        if (failed(item->parentFolder->GetUIObjectOf(m_tree, 1, items, IID_IContextMenu, &out)) || !out)
            return false;
        context = ComPtr<IContextMenu>::adopt(static_cast<IContextMenu *>(out));
        folder = true;
    } else {
        IShellView *view = m_tree->shellView();
        void *out = nullptr;
        if (!view || failed(view->GetItemObject(svgio::SELECTION, IID_IContextMenu, &out)) || !out)
            return false;
        context = ComPtr<IContextMenu>::adopt(static_cast<IContextMenu *>(out));
        // Whether the first selected item is a folder: from the selection's lists.
        out = nullptr;
        if (succeeded(view->GetItemObject(svgio::SELECTION, dnd::IID_IDataObject, &out)) && out) {
            const auto data = ComPtr<dnd::IDataObject>::adopt(static_cast<dnd::IDataObject *>(out));
            QByteArray block;
            IdListArray lists;
            // The first format that yields a non-empty list wins. The lists are cleared after a
            // failed try, so that half-read data is not taken for a result.
            for (const char *format : { "Shell IDList Array", "Velunor Archive IDList Array" }) {
                if (succeeded(
                        data->GetData(dnd::formatEtcFor(dnd::registerFormat(QLatin1String(format))), &block))
                    && readIdListArray(block, &lists) && !lists.items.isEmpty())
                    break;
                lists = {};
            }
            if (!lists.items.isEmpty()) {
                if (ComPtr<IShellFolder> parent = m_tree->bindFolder(m_tree->currentFolderItem())) {
                    const u8 *items[] = { lists.items.first().data() };
                    // attrs is both question and answer: it goes in as the mask of attributes
                    // asked for and comes back with those that hold.
                    u32 attrs = sfgao::FOLDER;
                    if (succeeded(parent->GetAttributesOf(1, items, &attrs)))
                        folder = attrs & sfgao::FOLDER;
                }
            }
        }
    }
    auto menu = std::make_unique<ui::Menu>();
    if (failed(context->QueryContextMenu(menu.get(), 0, first, last, kMenuFlags)))
        return false;
    // The loop runs from the end, so deleting an item does not shift those still to be visited. A
    // selection's menu loses cut, copy and paste, the tree's menu only paste. On the root folder
    // delete, rename and cut stay visible but grayed.
    const bool root = tree && m_tree->currentIsRoot();
    for (int i = menu->count() - 1; i >= 0; --i) {
        const ui::Menu::Item *item = menu->itemAt(i);
        if (item->isSeparator() || item->id < first || item->id > last)
            continue;
        // The context menu counts its commands from the first id it was given: with first at 100,
        // id 103 is offset 3.
        const QByteArray verb = verbOf(context.get(), item->id - first);
        if (!tree && (verb == "cut" || verb == "copy" || verb == "paste")) {
            menu->deleteAt(i);
        } else if (tree && verb == "paste") {
            menu->deleteAt(i);
        } else if (root
            && (sameVerb(verb, "delete", true) || sameVerb(verb, "rename", true)
                || sameVerb(verb, "cut", false))) {
            menu->setFlags(item->id, mf::GRAYED, mf::GRAYED);
        }
    }
    // At most one item goes: the first "open", or the first "openas" when there is no "open". The
    // loop only notes the indices, and with a single deletion they stay valid.
    if (folder) {
        int open = -1;
        int openAs = -1;
        for (int i = 0; i < menu->count(); ++i) {
            const ui::Menu::Item *item = menu->itemAt(i);
            if (item->isSeparator() || item->id < first || item->id > last)
                continue;
            const QByteArray verb = verbOf(context.get(), item->id - first);
            if (verb == "open" && open < 0)
                open = i;
            else if (verb == "openas" && openAs < 0)
                openAs = i;
        }
        if (open >= 0)
            menu->deleteAt(open);
        else if (openAs >= 0)
            menu->deleteAt(openAs);
    }
    ui::RemoveRedundantMenuSeparators(menu.get());
    m_fileMenu = std::move(menu);
    m_fileContext = context;
    m_fileFirst = first;
    m_fileLast = last;
    return true;
}

// False means that the id is not from the File context menu and the caller may try elsewhere.
// Inside the range the answer is true even when the command fails, because the id was taken from a
// free range and has no other owner.
bool CShellMenuMerger::RunCommand(u32 id)
{
    if (!m_fileMenu || !m_fileContext || id < m_fileFirst || id > m_fileLast)
        return false;
    const QByteArray verb = verbOf(m_fileContext.get(), id - m_fileFirst);
    // Rename is not sent to the context menu; the label is edited in the tree instead.
    if (sameVerb(verb, "rename", true)) {
        m_tree->labelEdit().begin(m_tree->currentFolderItem());
        return true;
    }
    CmInvokeCommandInfo info;
    info.owner = m_tree->window();
    info.verbOffset = id - m_fileFirst;
    // The menu may be reset while the command runs: keep it.
    const ComPtr<IContextMenu> context = m_fileContext;
    // The folder is marked only after the command succeeded, so a failed cut leaves the tree as it
    // was.
    if (succeeded(context->InvokeCommand(info)) && sameVerb(verb, "cut", true))
        m_tree->markCut(m_tree->currentFolderItem());
    return true;
}

// Works out cut, copy and delete together, and UpdateCommand reuses the answers while m_computed
// is set, without asking the view for a data object again. With the focus in the tree the folder's
// own attributes count, otherwise only whether the view has a selection.
void CShellMenuMerger::computeState()
{
    m_computed = true;
    m_canCut = m_canCopy = m_canDelete = false;
    u32 attrs = 0;
    if (m_tree->treeHasFocus()) {
        if (ArchiveTreeItem *item = m_tree->currentFolderItem())
            attrs = item->attributes;
    } else if (IShellView *view = m_tree->shellView()) {
        void *out = nullptr;
        if (succeeded(view->GetItemObject(svgio::SELECTION, dnd::IID_IDataObject, &out)) && out) {
            // Only whether there is a selection counts.
            ComPtr<dnd::IDataObject>::adopt(static_cast<dnd::IDataObject *>(out));
            attrs = m_tree->isReadOnly() ? 0x01 : 0x123;
        }
    }
    // For a selection, 0x123 becomes 0x23 here while the 0x01 of a read-only archive stays 0x01,
    // so one bit at most is left for the three tests below.
    attrs &= 0x23;
    m_canCut = attrs & sfgao::CANMOVE;
    m_canCopy = attrs & sfgao::CANCOPY;
    m_canDelete = attrs & sfgao::CANDELETE;
    // The drop target is judged by the current folder, whichever pane has the focus.
    ArchiveTreeItem *current = m_tree->currentFolderItem();
    m_dropTarget = current && (current->attributes & sfgao::DROPTARGET);
}

// False means that the id is none of these three and *enabled was not touched, so the caller has
// to decide.
bool CShellMenuMerger::UpdateCommand(u32 id, bool *enabled)
{
    if (!m_computed)
        computeState();
    switch (id) {
    case avcmd::COPY:
        *enabled = m_canCopy;
        return true;
    case avcmd::CUT:
        *enabled = m_canCut;
        return true;
    case avcmd::DELETE_ITEMS:
        *enabled = m_canDelete;
        return true;
    default:
        return false;
    }
}

// Moves on to the view mode after the checked one. The menu is announced before its flags are
// read, so that the view can update its check marks first. Without a checked mode nothing happens.
void CShellMenuMerger::ViewTypeClick()
{
    const ui::Menu *view = groupMenu(menugroup::VIEW);
    if (!view)
        return;
    announce(view, ui::GetSubMenuPosition(m_shared, view));
    // The first run of at least three plain items holds the view modes.
    int start = -1;
    int end = -1;
    // Example: with A, B, separator, C, D, E, F the separator at 2 ends a run of only two, so
    // start is cleared. The next run starts at 3 and reaches the end of the menu, so the check
    // after the loop sets end to 7.
    for (int i = 0; i < view->count(); ++i) {
        const ui::Menu::Item *item = view->itemAt(i);
        const bool plain = !item->isSeparator() && !item->subMenu;
        if (!plain) {
            if (start >= 0 && i - start >= 3) {
                end = i;
                break;
            }
            start = -1;
            continue;
        }
        if (start < 0)
            start = i;
    }
    if (start >= 0 && end < 0 && view->count() - start >= 3)
        end = view->count();
    if (start < 0 || end < 0)
        return;
    for (int i = start; i < end; ++i) {
        if (!(view->itemAt(i)->flags & mf::CHECKED))
            continue;
        // After the last mode comes the first: in a run from 3 up to 7, a check at 6 leads back to
        // 3.
        const int next = i + 1 < end ? i + 1 : start;
        const u32 id = view->itemAt(next)->id;
        // Queued on the tree, so the click is finished before the mode changes, and the call is
        // dropped if the tree is destroyed first.
        QMetaObject::invokeMethod(
            m_tree, [tree = m_tree, id] { tree->OnCommand(id); }, Qt::QueuedConnection);
        return;
    }
}

void CShellMenuMerger::FillViewTypes(ui::Menu *popup, int at)
{
    const ui::Menu *view = groupMenu(menugroup::VIEW);
    // The dummy goes first, even when there is no View group, so it is not shown. The copies then
    // take its place, with `at` moving on after each.
    popup->deleteAt(at);
    if (!view)
        return;
    announce(view, ui::GetSubMenuPosition(m_shared, view));
    // Counts the items since the last separator. For A, separator, B, C, separator, D the first
    // separator follows one item and is copied, the second follows two and ends the loop, so D is
    // left out.
    int group = 0;
    for (int i = 0; i < view->count(); ++i) {
        const ui::Menu::Item *item = view->itemAt(i);
        if (item->isSeparator()) {
            // The view modes end at the first separator after two of them.
            if (group >= 2)
                break;
            popup->insert(at++, mf::SEPARATOR, 0, QString());
            group = 0;
            continue;
        }
        u32 flags = mf::STRING;
        if (item->flags & (mf::GRAYED | mf::DISABLED))
            flags |= mf::GRAYED;
        if (item->flags & mf::CHECKED)
            flags |= mf::CHECKED | (item->flags & mf::RADIOCHECK);
        popup->insert(at++, flags, item->id, item->text);
        ++group;
    }
}
