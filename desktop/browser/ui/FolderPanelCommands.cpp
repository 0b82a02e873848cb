// The folder panel view's side of the panel's commands: shell verbs for the
// tree or the list pane, navigation, refresh, the Edit menu and the tree
// pane's keys. The work itself is the engine's (its item menus and the list
// runner) or the hosted shell view's.

#include "desktop/browser/ui/FolderPanelCommands.h"
#include "desktop/browser/ui/FolderPanelTrees.h"
#include "desktop/browser/ui/FolderPanelView.h"

#include "commands/CommandIds.h"
#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/browser/ui/BrowserTreeUpkeep.h"
#include "desktop/browser/ui/WndBrowserFrame.h"
#include "desktop/browser/ui/Wnd_PageCtrl.h"
#include "desktop/panels/IPanelCommandHost.h"
#include "desktop/panels/IPanelOwner.h"
#include "desktop/panels/PanelViewCommands.h"
#include "desktop/panels/Previewer.h"
#include "desktop/panels/ZR_Panel.h"
#include "desktop/pidl/PidlHelpers.h"
#include "interfaces/ILinkFolder.h"
#include "interfaces/ILinkItemAccess.h"
#include "links/core/ILinkView.h"
#include "platform/com/ComPtr.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/ui/ClipboardAccess.h"
#include "platform/shell/IContextMenu.h"
#include "platform/shell/Shell.h"
#include "platform/shell/SpecialFolders.h"
#include "platform/shell/views/FolderModel.h"
#include "platform/shell/views/FolderView.h"
#include "platform/shell/views/IViewCommands.h"
#include "platform/ui/menu/Menu.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QShortcut>

using namespace pf;
using namespace pf::shell;

namespace {

// Sends one command id to a shell view. A view that is null or does not offer IViewCommands gives
// false, the same answer as a command that failed, so callers cannot tell the cases apart.
bool viewCommand(IShellView *view, u32 id)
{
    ComPtr<IViewCommands> commands;
    if (!view || failed(ComPtr<IShellView>(view).queryInterface(IID_IViewCommands, commands)) || !commands)
        return false;
    return succeeded(commands->execCommand(id));
}

// Matches the whole verb without regard to case, so "Paste" and "paste" are one verb but
// "pasteLink" is neither.
bool isOneOf(const QByteArray &verb, std::initializer_list<const char *> verbs)
{
    for (const char *v : verbs)
        if (verb.compare(v, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// For the tree pane this is the folder selected in the tree in front, which may differ from the
// one listed. With no folder tree in front, or for a folder without a file system path, the result
// is empty.
QString CFolderPanelView::CurrentFolder(int pane) const
{
    if (pane != TreePaneId)
        return folderPath();
    const HTREEITEM item = m_commands->paneFolderItem(TreePaneId);
    const u8 *list = item ? m_engine->GetItemPidl(item) : nullptr;
    const auto path = list ? pathOfList(list) : std::nullopt;
    return path ? QFile::decodeName(*path) : QString();
}

bool CFolderPanelView::BrowseToFolder(const QString &folder, unsigned flags)
{
    // Only absolute paths are taken; a relative one such as "docs/a" is refused before any list is
    // built from it.
    if (!folder.startsWith(QLatin1Char('/')))
        return false;
    const IdList list = listFromPath(QFile::encodeName(folder));
    return !list.isNull() && m_commands->browseTo(list.data(), flags);
}

bool CFolderPanelView::BrowseToList(const u8 *list, unsigned flags)
{
    return m_commands->browseTo(list, flags);
}

// Looks for the name, as displayed and without regard to case, first on the folder shown and then
// on its direct children. The first match wins, and deeper levels are not searched.
bool CFolderPanelView::BrowseToNamedItem(const QString &name)
{
    if (!m_engine || !m_listItem || name.isEmpty())
        return false;
    auto named = [&](HTREEITEM item) {
        QString shown;
        return m_engine->names().GetItemName(item, pf::shell::shgdn::NORMAL, &shown)
            && shown.compare(name, Qt::CaseInsensitive) == 0;
    };
    HTREEITEM found = named(m_listItem) ? m_listItem : 0;
    // When the folder shown matched, the loop starts with 0 and does not run, so a child of the
    // same name cannot replace it.
    for (HTREEITEM c = found ? 0 : m_engine->GetFirstChild(m_listItem, 0); c && !found;
         c = m_engine->GetNextSibling(c, 0))
        if (named(c))
            found = c;
    const u8 *list = found ? m_engine->GetItemPidl(found) : nullptr;
    if (!list)
        return false;
    // The shell's Internet folder stands for the engine's own web item.
    const pf::shell::IdList internet = pf::shell::specialFolderList(pf::shell::csidl::INTERNET);
    // Both lists must exist before the swap: without the shell's there is nothing to compare with,
    // and without the engine's the list found is kept as it is.
    const pf::shell::IdList web = m_engine->options().GetSpecialFolderPidl(pf::shell::csidl::INTERNET);
    if (!internet.isNull() && !web.isNull() && PidlIsEqualBinary(list, internet.data(), true))
        list = web.data();
    return m_commands->browseTo(list, InAnyTree);
}

bool CFolderPanelView::HoldsWebPage() const
{
    return bool(m_view.queryInterface<IPreviewerHolder>(IID_IPreviewerHolder));
}

// The pointer is borrowed: callers must not release it or keep it past a change of m_view. It is
// null when the view is not a link view.
ILinkView *CFolderPanelView::HostedLinkView() const
{
    // The view lives as long as m_view holds it.
    return m_view.queryInterface<ILinkView>(IID_ILinkView).get();
}

bool CFolderPanelView::RunFeedCommand(pf::u32 code, qintptr argument)
{
    // The links folder shown runs the command on its own view.
    pf::ComPtr<ILinkItemAccess> items;
    // This test also sorts out ordinary folders: one that does not offer ILinkItemAccess gives
    // false and the command is not run.
    if (!m_folder || !m_view || pf::failed(m_folder.queryInterface(IID_ILinkItemAccess, items)) || !items)
        return false;
    return pf::succeeded(items->DoCommand(code, m_view.get(), pf::i64(argument)));
}

// Asks the links folder in the same way as RunFeedCommand. When there is no such folder, it
// returns before the two outputs are written, so callers should set them beforehand.
bool CFolderPanelView::FeedCommandState(pf::u32 code, bool *enabled, bool *checked) const
{
    pf::ComPtr<ILinkItemAccess> items;
    if (!m_folder || !m_view || pf::failed(m_folder.queryInterface(IID_ILinkItemAccess, items)) || !items)
        return false;
    return pf::succeeded(items->QueryCommandState(code, m_view.get(), enabled, checked));
}

// Selects the section tree's root and then updates the list from that tree, even when the root was
// already selected. SelectRootFolder below skips the update in that case.
bool CFolderPanelView::GoSectionHome()
{
    const quintptr root = m_tree ? m_tree->GetRootItem() : 0;
    if (!root)
        return false;
    m_tree->SelectItem(root);
    return UpdateList(1, 1, SectionTree) != 0;
}

bool CFolderPanelView::SelectRootFolder()
{
    // The front tree can be null while the cabinets tree is showing; the section tree then stands
    // in, and it may itself be null, which ends in false.
    CCtrlBrowserTree *tree = m_trees->frontFolderTree() ? m_trees->frontFolderTree() : m_tree.data();
    const quintptr root = tree ? tree->GetRootItem() : 0;
    if (!root)
        return false;
    // An unchanged selection needs no list update, yet the call still returns true: the result
    // says that a root exists, not that anything moved.
    if (tree->GetCaret() != root) {
        tree->SelectItem(root);
        updateListOfKind(1, 1, m_trees->kindOf(tree));
    }
    return true;
}

// Kind 2 refreshes the web page shown, kinds 1 and 4 the folder tree and the hosted view, and
// other kinds do nothing. With skipTree the tree is left alone but the hosted view is still
// refreshed; a tree without a root stops both.
void CFolderPanelView::RefreshView(int kind, bool skipTree)
{
    if (kind == 2) {
        // The page shown refreshes through its previewer; the folder page holds none.
        if (CPreviewerLink *link = GetPageLink(currentPage()); link && link->previewer())
            previewer_ops::WebCommand(link->previewer(), web_command::Refresh, 0);
        return;
    }
    // The root of the tree in front is read again (the section tree's behind the cabinets tree).
    CCtrlBrowserTree *tree = m_trees->frontFolderTree() ? m_trees->frontFolderTree() : m_tree.data();
    if ((kind != 1 && kind != 4) || !m_engine || !tree)
        return;
    const quintptr root = tree->GetRootItem();
    if (!root)
        return;
    if (!skipTree)
        if (const HTREEITEM item = tree->GetItemData(root))
            m_engine->refresh().RefreshTreeItem(item, true);
    RefreshHostedView();
}

// Runs a verb or a numeric command for a pane. The order of the tests matters: numbers,
// NextViewType, paste and the view verbs are handled before the pane is used to choose a target,
// so they never reach the pane branches below.
bool CFolderPanelView::InvokeVerb(int pane, const QString &text)
{
    if (!m_engine || text.isEmpty())
        return false;
    bool number = false;
    // Text that parses as a whole number is a command id: "30" goes to the view as id 30 whichever
    // pane was named, while "delete" fails to parse and goes on as a verb.
    const uint id = text.toUInt(&number);
    if (number) {
        // The shell view's own command ids, from its items in the desktop's menus.
        return m_view && viewCommand(m_view.get(), id);
    }
    QByteArray verb = text.toLatin1();
    if (verb.compare("NextViewType", Qt::CaseInsensitive) == 0) {
        NextViewMode();
        // The result only tells whether there is a view, not whether its mode changed.
        return m_view != nullptr;
    }
    if (isOneOf(verb, { "paste", "PasteArchive" })) {
        // An archive folder takes its paste through the hosted view, and the answer is true
        // whatever that view returned.
        if (m_listItem && m_engine->IsArchiveItem(m_listItem)) {
            // Into a folder of an archive: the archive's own view pastes.
            viewCommand(m_view.get(), viewcmd::PASTE);
            return true;
        }
        dnd::ClipboardAccess *clip = m_engine->environment().clipboard();
        // Archive data on the clipboard turns a plain "paste" into "PasteArchive". Without that
        // format the verb stays as the caller gave it.
        if (clip && clip->hasFormat(dnd::registerFormat(QStringLiteral("Velunor Archive HDROP Format"))))
            verb = "PasteArchive";
        if (!m_listItem || !m_tree)
            return false;
        // The command's node: the selection of the tree in front, or the list's own node.
        quintptr listNode = 0;
        CCtrlBrowserTree *list = m_trees->listTree(&listNode);
        // The tree and node are noted for the length of the call so that commandTarget can find
        // them. A pane that is neither tree nor list leaves both empty, and commandTarget then
        // falls back to the list's tree.
        m_commandTree = pane == TreePaneId ? m_trees->frontFolderTree() : pane == ListPaneId ? list : nullptr;
        m_commandNode = !m_commandTree ? 0 : pane == TreePaneId ? m_commandTree->GetCaret() : listNode;
        QWidget *anchor = pane == TreePaneId ? static_cast<QWidget *>(m_treePane.data())
                                             : static_cast<QWidget *>(m_listFrame.data());
        // The verb runs on the folder shown in the list, whichever pane asked; the pane decides
        // only the anchor and the noted node.
        const bool ok = m_engine->menus().ShowItemContextMenu(this, anchor, 0, 0, m_listItem, verb);
        // Both marks are cleared once the call is over, or a later commandTarget would answer with
        // the node of a finished command.
        m_commandNode = 0;
        m_commandTree = nullptr;
        return ok;
    }
    if (isOneOf(verb, { "ViewLargeIcons", "ViewSmallIcons", "ViewList", "ViewDetails", "NewFolder" })) {
        if (!m_view)
            return false;
        // A view of a panel that is not the active one is woken for the call.
        CZR_Panel *owner = panel();
        // Waking is needed only when this view is the active one of its panel while another panel
        // is active in the owner. The flag is kept so that the matching UIActivate(0) runs only if
        // the view was woken here.
        const bool wake = isActive() && owner && owner->owner() && !owner->owner()->isActivePanel(owner);
        if (wake)
            m_view->UIActivate(1);
        const bool ok = m_engine->menus().RunViewCommand(
            this, m_view.get(), m_folder.get(), m_listFrame, verb, m_listItem);
        if (wake)
            m_view->UIActivate(0);
        return ok;
    }
    if (pane == TreePaneId) {
        // The selection of the tree in front; the cabinets tree holds no folders.
        CCtrlBrowserTree *tree = m_trees->frontFolderTree();
        const quintptr node = tree ? tree->GetCaret() : 0;
        if (!node)
            return false;
        // A tree's root (the section's own folder) is neither deleted nor renamed
        // from its tree: its menu greys both and the Delete key leaves it.
        if (isOneOf(verb, { "delete", "rename" }) && !m_commands->selectedNonRoot())
            return false;
        return m_commands->runOnNode(tree, node, verb, m_treePane);
    }
    if (pane == ListPaneId) {
        if (verb.compare("properties", Qt::CaseInsensitive) == 0 && !m_commands->listHasSelection()) {
            // Nothing selected: the properties of the folder shown.
            if (m_listItem && m_engine->IsArchiveItem(m_listItem)) {
                viewCommand(m_view.get(), viewcmd::PROPERTIES);
                return false;
            }
            quintptr listNode = 0;
            CCtrlBrowserTree *tree = m_trees->listTree(&listNode);
            // The list's own node stands for the folder shown, so its properties appear even if
            // the tree in front has something else selected.
            return m_commands->runOnNode(tree, listNode, verb, m_treePane);
        }
        return m_view
            && m_engine->menus().RunViewCommand(
                this, m_view.get(), m_folder.get(), m_listFrame, verb, m_listItem);
    }
    return false;
}

// Fills the menu with the context menu of the tree's selection or of the list's selected items,
// trimmed for use as an Edit menu. Ids must lie in firstId to lastId. The context menu is handed
// out only on success, and the caller needs it to run a chosen id; a failure after the argument
// check leaves menuOut empty.
bool CFolderPanelView::BuildEditMenu(
    int pane, ui::Menu *menu, u32 firstId, u32 lastId, ComPtr<IContextMenu> *menuOut)
{
    if (!menu || !menuOut || !m_engine || firstId > lastId)
        return false;
    *menuOut = {};
    ComPtr<IContextMenu> cm;
    IdList list;
    const bool tree = pane == TreePaneId;
    if (tree) {
        const HTREEITEM item = m_commands->paneFolderItem(TreePaneId);
        IContextMenu *raw = nullptr;
        if (!item
            || !m_engine->GetItemUIObject(m_treePane, item, IID_IContextMenu, reinterpret_cast<void **>(&raw))
            || !raw)
            return false;
        // The call above hands out a raw pointer; adopt takes over that reference, so it is
        // released on every return below.
        cm = ComPtr<IContextMenu>::adopt(raw);
        if (const u8 *pidl = m_engine->GetItemPidl(item))
            list = IdList::copyOf(pidl);
    } else {
        IContextMenu *raw = nullptr;
        if (!m_view
            || failed(
                m_view->GetItemObject(svgio::SELECTION, IID_IContextMenu, reinterpret_cast<void **>(&raw)))
            || !raw)
            return false;
        cm = ComPtr<IContextMenu>::adopt(raw);
        list = m_engine->views().GetSelectedItemPidl(m_listFrame, m_view.get(), false);
    }
    if (failed(cm->QueryContextMenu(
            menu, 0, firstId, lastId, cmf::EXPLORE | cmf::CANRENAME | cmf::INCLUDESTATIC)))
        return false;
    const bool onRoot = tree && !m_commands->selectedNonRoot();
    // Runs from the last item to the first because deleting shifts the positions after it:
    // removing item 2 of 5 leaves items 0 and 1, still to be visited, where they were.
    for (int i = menu->count() - 1; i >= 0; --i) {
        const ui::Menu::Item *it = menu->itemAt(i);
        // Separators and ids outside the range did not come from this context menu and have no
        // verb to ask for.
        if (!it || it->isSeparator() || it->id < firstId || it->id > lastId)
            continue;
        // The context menu counts its commands from zero: with firstId 100, the item with id 103
        // is asked for as command 3.
        const QByteArray verb = CEngineMenus::MenuCommandVerb(cm.get(), it->id - firstId);
        // Paste is dropped for both panes, cut and copy only for the list. On a tree's root,
        // delete and rename stay visible but greyed.
        if (verb == "paste" || (!tree && (verb == "cut" || verb == "copy")))
            menu->deleteAt(i);
        else if (onRoot && (verb == "delete" || verb == "rename"))
            menu->setFlags(it->id, ui::mf::GRAYED, ui::mf::GRAYED);
    }
    // With no item list, as when nothing is selected, the archive items are left out and the rest
    // of the menu still stands.
    if (!list.isNull()) {
        u32 attributes = 0;
        bool isArchive = false;
        m_engine->menus().AddArchiveMenuItems(cm.get(), menu, list.data(), firstId, &attributes, &isArchive);
    }
    // Done last, since both the deletions and the added archive items can change which separators
    // are still needed.
    CEngineMenus::TidyMenuSeparators(*menu);
    *menuOut = std::move(cm);
    return true;
}

// True means the key was used up, even when its command failed; false leaves it to the tree's
// normal handling. While the view is busy no key is taken.
bool CFolderPanelView::OnTreeKey(QKeyEvent *key)
{
    // The keys act on the selection of the tree in front; the cabinets tree has keys of its own.
    CCtrlBrowserTree *tree = m_trees->frontFolderTree();
    if (!key || key->type() != QEvent::KeyPress || m_busy || !tree)
        return false;
    // Other modifier bits are masked off, so that Alt+Enter on the keypad, which also carries the
    // keypad bit, still equals plain Alt in the tests below.
    const Qt::KeyboardModifiers mods
        = key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    QByteArray verb;
    switch (key->key()) {
    case Qt::Key_Insert:
        if (mods == Qt::ControlModifier)
            verb = "copy";
        else if (mods == Qt::ShiftModifier)
            verb = "paste";
        break;
    case Qt::Key_Delete:
        // Ctrl or Alt with Delete is passed on, but Shift+Delete is treated like Delete alone. On
        // a tree's root the key is used up without posting anything.
        if (mods & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        // The desktop's Delete command takes it, so menus and keys agree.
        if (m_commands->selectedNonRoot())
            m_commands->postToMainWindow(ID_DELETE);
        return true;
    case Qt::Key_C:
        if (mods == Qt::ControlModifier)
            verb = "copy";
        break;
    case Qt::Key_V:
        if (mods == Qt::ControlModifier)
            verb = "paste";
        break;
    case Qt::Key_X:
        if (mods == Qt::ControlModifier)
            verb = "cut";
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (mods == Qt::AltModifier)
            verb = "properties";
        break;
    default:
        break;
    }
    // Reached by other keys and by the wrong modifiers: Ctrl+Shift+C is not equal to Ctrl alone,
    // so it names no verb and is passed on.
    if (verb.isEmpty())
        return false;
    const quintptr node = tree->GetCaret();
    // A missing selection and a verb that did not run both beep, and the key still counts as
    // handled.
    if (!node || !m_commands->runOnNode(tree, node, verb, m_treePane))
        QApplication::beep();
    return true;
}

// Takes Ctrl+V or Shift+Insert only when the clipboard holds archive data and the folder shown is
// not inside an archive. In other cases false leaves the key to the hosted view's own paste.
bool CFolderPanelView::OnListPasteKey(QKeyEvent *key)
{
    if (!key || m_busy || !m_engine || !m_listItem || m_engine->IsArchiveItem(m_listItem))
        return false;
    const Qt::KeyboardModifiers mods
        = key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const bool paste = (key->key() == Qt::Key_V && mods == Qt::ControlModifier)
        || (key->key() == Qt::Key_Insert && mods == Qt::ShiftModifier);
    dnd::ClipboardAccess *clip = m_engine->environment().clipboard();
    if (!paste || !clip
        || !clip->hasFormat(dnd::registerFormat(QStringLiteral("Velunor Archive HDROP Format"))))
        return false;
    if (!InvokeVerb(ListPaneId, QStringLiteral("paste")))
        QApplication::beep();
    return true;
}

// Gives a file's path only when exactly one item is selected. Folders, items outside the file
// system and views that are not a FolderView give an empty string.
QString CFolderPanelView::GetSelectedItemPath() const
{
    auto *view = dynamic_cast<FolderView *>(m_view.get());
    if (!view || !m_folder)
        return {};
    const QList<int> rows = view->selectedRows();
    if (rows.size() != 1)
        return {};
    const u8 *item = view->model()->row(rows.front()).item.data();
    // The value works both ways: it goes in as the attributes asked about and comes back with
    // those the item has.
    u32 attributes = sfgao::FILESYSTEM | sfgao::FOLDER | sfgao::LINK;
    StrRet name;
    if (!item || failed(m_folder->GetAttributesOf(1, &item, &attributes))
        || failed(m_folder->GetDisplayNameOf(item, shgdn::FORPARSING, &name)))
        return {};
    const QString path = strRetToString(name, item).left(2048);
    if (attributes & sfgao::LINK) {
        // A link that leads nowhere is shown as itself; one to a folder not at all.
        const QFileInfo target(QFileInfo(path).symLinkTarget());
        if (target.filePath().isEmpty() || !target.exists())
            return path;
        return target.isDir() ? QString() : target.absoluteFilePath();
    }
    return (attributes & sfgao::FILESYSTEM) && !(attributes & sfgao::FOLDER) ? path : QString();
}

// The cached command states depend on the selection, so they are dropped for any change; the
// preview follows only when this view is the panel's active one.
void CFolderPanelView::ListChanged()
{
    CZR_Panel *owner = panel();
    if (!owner)
        return;
    owner->viewCommands().invalidate();
    if (owner->activeView() == this)
        owner->UpdatePreview();
}

// Gives 0 for three cases callers treat alike: no folder tree in front, no selection, and the root
// selected.
quintptr CFolderPanelCommands::selectedNonRoot() const
{
    CCtrlBrowserTree *tree = m_folderView.m_trees->frontFolderTree();
    const quintptr node = tree ? tree->GetCaret() : 0;
    return node && node != tree->GetRootItem() ? node : 0;
}

// Runs a verb on a tree node's item through the engine's item menu. Node and tree are noted first,
// because commandTarget is how code running during the call learns what the command is about.
bool CFolderPanelCommands::runOnNode(
    CCtrlBrowserTree *tree, quintptr node, const QByteArray &verb, QWidget *anchor)
{
    if (!m_folderView.m_engine || !tree || !node)
        return false;
    const HTREEITEM item = tree->GetItemData(node);
    if (!item)
        return false;
    m_folderView.m_commandNode = node;
    m_folderView.m_commandTree = tree;
    const bool ok
        = m_folderView.m_engine->menus().ShowItemContextMenu(&m_folderView, anchor, 0, 0, item, verb);
    m_folderView.m_commandNode = 0;
    m_folderView.m_commandTree = nullptr;
    return ok;
}

CCtrlBrowserTree *CFolderPanelCommands::commandTarget(quintptr *node) const
{
    // A shared tree's node only while that tree still holds it.
    if (m_folderView.m_commandNode && m_folderView.m_commandTree
        && m_folderView.m_commandTree->HoldsNode(m_folderView.m_commandNode)) {
        *node = m_folderView.m_commandNode;
        return m_folderView.m_commandTree;
    }
    // No command is running, or its node has left the tree: the list's own tree and node are the
    // target.
    return m_folderView.m_trees->listTree(node);
}

bool CFolderPanelCommands::listHasSelection() const
{
    return m_folderView.m_engine && m_folderView.m_view && m_folderView.m_listFrame
        && !m_folderView.m_engine->views()
                .GetSelectedItemPidl(m_folderView.m_listFrame, m_folderView.m_view.get(), false)
                .isNull();
}

// The command is posted through the owner's command host; without a panel, owner or host it is
// silently dropped.
void CFolderPanelCommands::postToMainWindow(unsigned id)
{
    CZR_Panel *owner = m_folderView.panel();
    if (IPanelCommandHost *h = owner && owner->owner() ? owner->owner()->commandHost() : nullptr)
        h->postCommand(id, 0);
}

// Shared end of the BrowseTo methods. A null list fails at once, and flags outside InAnyTree are
// masked off before the trees are chosen.
bool CFolderPanelCommands::browseTo(const u8 *list, unsigned flags)
{
    // The section tree is tried whatever the flags name: the links library's root, the home
    // page's folder, may be the section's own.
    const int trees = int(flags & CFolderPanelView::InAnyTree) | CFolderPanelView::InSectionTree;
    const HResult r = list ? selectPathOrReadAgain(list, trees, true) : E_FAIL;
    // S_FALSE still counts as success in the return below, but it is the one outcome for which the
    // list is updated here.
    if (r == S_FALSE)
        m_folderView.UpdateList(0, 1, CFolderPanelView::OwnKind);
    return succeeded(r);
}

void CFolderPanelCommands::installKeys()
{
    // The lambda refers to the view itself, not to this local name, so it stays valid after the
    // method returns. Each shortcut and its connection belong to the pane, so the view must
    // outlive both panes, and both must exist before this is called.
    CFolderPanelView &view = m_folderView;
    // Backspace goes up in both panes; an open label editor keeps it.
    for (QWidget *pane :
        { static_cast<QWidget *>(view.m_treePane.data()), static_cast<QWidget *>(view.m_listFrame.data()) }) {
        auto *up = new QShortcut(QKeySequence(Qt::Key_Backspace), pane);
        // Works while the focus is in the pane or one of its children, which also keeps the two
        // Backspace shortcuts from competing.
        up->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(up, &QShortcut::activated, pane, [&view] {
            if (!view.m_busy && !view.GoUp())
                QApplication::beep();
        });
    }
}

// For the tree pane, the item behind the selection, or 0 with no folder tree in front; for any
// other pane id, the folder shown in the list.
HTREEITEM CFolderPanelCommands::paneFolderItem(int pane) const
{
    const CFolderPanelView &view = m_folderView;
    if (pane == CFolderPanelView::TreePaneId) {
        CCtrlBrowserTree *tree = view.m_trees->frontFolderTree();
        return tree && view.m_engine ? tree->GetItemData(tree->GetCaret()) : 0;
    }
    return view.m_listItem;
}

bool CFolderPanelCommands::listShowsLinkedFolder() const
{
    const CFolderPanelView &view = m_folderView;
    pf::ComPtr<ILinkFolder> links;
    if (!view.m_engine || !view.m_listItem || !view.m_folder
        || failed(view.m_folder.queryInterface(IID_ILinkFolder, links)))
        return false;
    // Only the low 16 bits hold the kind: 0x20003 would be compared as 3.
    const u32 kind = links->GetItemKind() & 0xFFFF;
    return kind == linkfolder::kindVirtual || kind == linkfolder::kindForeign;
}

// Tries the path up to three times, each time after a stronger re-read of its parent. The caller
// must pass a non-null list, as browseTo does.
HResult CFolderPanelCommands::selectPathOrReadAgain(const u8 *list, int trees, bool switchTab)
{
    CFolderPanelView &view = m_folderView;
    HResult r = view.SelectPathInTree(list, trees, view.m_listKind, switchTab);
    if (succeeded(r))
        return r;
    // A folder the tree does not know yet (made outside the program): its
    // parent is read again, then the path is tried once more; a parent that
    // still does not show it forgets its children and reads them anew.
    const IdList parent = IdList::copyOf(list).parent();
    CCtrlBrowserTree *tree = view.GetPaneTree(CFolderPanelView::ListPaneId);
    const qintptr parentNode = tree && !parent.isNull()
        ? view.m_engine->views().FindBrowserNode(tree, parent.data(), true, tvi::ROOT)
        : 0;
    // The node is kept signed so that both "not found" and a negative answer stop here; the first
    // attempt's error is then returned.
    if (parentNode <= 0)
        return r;
    if (const HTREEITEM parentItem = tree->GetItemData(quintptr(parentNode)))
        view.m_engine->refresh().RefreshTreeItem(parentItem, true);
    // The retries keep only these three of the trees asked for, and they switch the tab whatever
    // the caller passed.
    const int again = trees
        & (CFolderPanelView::InSectionTree | CFolderPanelView::InKindTree | CFolderPanelView::InDesktopTree);
    r = view.SelectPathInTree(list, again, view.m_listKind, true);
    // Reading the parent again may have removed its node, so the tree is asked before its children
    // are deleted through that node.
    if (succeeded(r) || !tree->HoldsNode(quintptr(parentNode)))
        return r;
    CBrowserTreeUpkeep upkeep(view.m_engine, tree);
    upkeep.deleteChildren(quintptr(parentNode));
    // The children must be gone and the node reset before the last try, so that the path is looked
    // up among newly read children and not the old ones.
    upkeep.collapseReset(quintptr(parentNode), true);
    return view.SelectPathInTree(list, again, view.m_listKind, true);
}
