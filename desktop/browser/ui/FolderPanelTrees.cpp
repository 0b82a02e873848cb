// The folder section's tree pane: the section tree in front of the panel's
// lent trees, which tree the list follows, and what each last showed.

#include "desktop/browser/ui/FolderPanelTrees.h"

#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/browser/ui/CtrlBrowserTree.h"
#include "desktop/browser/ui/FolderPanelDragDrop.h"
#include "desktop/browser/ui/FolderPanelView.h"
#include "desktop/browser/ui/Wnd_PageCtrl.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZR_Link.h"
#include "desktop/looks/BuiltInPictures.h"
#include "desktop/panels/ZR_Panel.h"
#include "platform/image/ImageList.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/Shell.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QGuiApplication>
#include <QScreen>

using namespace pf;
using namespace pf::shell;

namespace {

// Guards the subtraction that indexes the five-slot arrays: Desktop (2) gives slot 0 and Cabinets
// (6) slot 4, while Section (1) would give -1.
bool lentKind(int kind)
{
    return kind >= browsertree::Desktop && kind <= browsertree::Cabinets;
}

} // namespace

// One static record serves all views and is handed out by reference, so a change made through it
// applies from the next tab switch on and lasts until the program ends.
CFolderPanelTrees::TabSettings &CFolderPanelTrees::tabSettings()
{
    // Deferred: ListFollowsTreeTabs and SyncTreesOnTabSwitch kept with the desktop settings, whose
    // record (a byte and the base record) has no place for them yet (the desktop settings' stored switches).
    static TabSettings settings;
    return settings;
}

QIcon CFolderPanelTrees::pageIcon(int kind)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || screen->depth() <= 16 || kind < browsertree::Section || kind > browsertree::Cabinets)
        return {};
    using pf::image::ImageList;
    ImageList pictures(16, 16, ImageList::color24 | ImageList::mask, 0, 1);
    // Magenta marks the transparent pixels.
    pictures.addMasked(BuiltInPictures::Bitmap(BuiltInPictures::treePanesId), 0x00FF00FF);
    // The pictures stand in the order of the kinds: Section takes picture 0, Cabinets picture 5.
    return QIcon(QPixmap::fromImage(pictures.icon(kind - browsertree::Section)));
}

// May be called again while trees are lent: a filled slot is skipped, so only trees not lent yet
// are added, and the tree of the given kind is brought to the front again.
void CFolderPanelTrees::attach(CCtrlBrowserTree *bookmark, CCtrlBrowserTree *desktop,
    CCtrlBrowserTree *history, CCtrlBrowserTree *favorites, CCtrlBrowserTree *cabinets, int kind)
{
    CFolderPanelView &view = m_folderView;
    if (!view.m_treePane)
        return;
    struct Shared
    {
        CCtrlBrowserTree *tree;
        int kind;
        int caption;
    };
    // The pages are added in this order, which is not the order of the parameters.
    const Shared order[] = { { desktop, browsertree::Desktop, IDS_DESKTOP_TREE },
        { bookmark, browsertree::Bookmarks, IDS_BOOKMARK_TREE },
        { history, browsertree::History, IDS_HISTORY_TREE },
        { favorites, browsertree::Favorites, IDS_FAVORITES_TREE },
        { cabinets, browsertree::Cabinets, IDS_CABINETS_TREE } };
    for (const Shared &t : order) {
        QPointer<CCtrlBrowserTree> &slot = m_shared[t.kind - browsertree::Desktop];
        if (!t.tree || slot)
            continue;
        slot = t.tree;
        // The cabinets tree shows desktop objects: its menus stay the panel's.
        if (t.kind != browsertree::Cabinets)
            t.tree->SetOwner(&view);
        const int page = view.m_treePane->AddPage(loadString(t.caption), t.tree, quintptr(t.kind));
        view.m_treePane->SetPageIcon(page, pageIcon(t.kind));
        // This array is indexed by kind - 1, because entry 0 belongs to the section tree; the
        // slots of lent trees use kind - 2.
        m_remembered[t.kind - 1] = t.tree->GetCaret();
        // The folder trees take drops as the section tree does; the cabinets tree holds no folders.
        if (t.kind != browsertree::Cabinets && view.m_engine) {
            auto drops = pf::ComPtr<CFolderTreeDrops>(new CFolderTreeDrops(t.tree, view.m_engine));
            drops->setOptions(view.m_dragDrop->treeDropOptions());
            // Drops are kept only when registered, so detach revokes nothing that was never in
            // force.
            if (drops->Register())
                m_sharedDrops[t.kind - browsertree::Desktop] = drops;
        }
    }
    if (lentKind(kind))
        if (CCtrlBrowserTree *front = m_shared[kind - browsertree::Desktop]) {
            // Its own selection stands: brought to the front without being synchronised.
            view.m_treeKind = kind;
            // With m_treeKind set first, the tab callbacks find the kind unchanged and return
            // before they select a folder or update the list.
            view.m_treePane->SelectPageOfWindow(front);
        }
}

// Drops are revoked while the slots still hold their trees, and the slots are emptied last. A
// second call finds them empty and does no harm.
void CFolderPanelTrees::detach()
{
    CFolderPanelView &view = m_folderView;
    for (pf::ComPtr<CFolderTreeDrops> &drops : m_sharedDrops) {
        if (drops)
            drops->Revoke();
        drops = {};
    }
    if (view.m_listKind != browsertree::Section) {
        // The list's node goes with its tree; the folder stays shown.
        view.m_listNode = 0;
        view.m_listKind = browsertree::Section;
    }
    // Starting at Desktop leaves entry 0, the section tree's own node, as it was.
    for (int k = browsertree::Desktop; k <= browsertree::Cabinets; ++k)
        m_remembered[k - 1] = 0;
    for (QPointer<CCtrlBrowserTree> &slot : m_shared) {
        // An owner other than this view is left alone, as with the cabinets tree, whose owner
        // attach does not change.
        if (slot && slot->owner() == &view)
            slot->SetOwner(nullptr);
        if (slot && view.m_treePane)
            view.m_treePane->RemovePageOfWindow(slot);
        // The trees are the panel's: they must outlive this view's tree pane.
        if (slot) {
            slot->hide();
            // A Qt widget deletes its children, so a tree still parented to the pane would be
            // destroyed with it.
            slot->setParent(nullptr);
        }
        slot = nullptr;
    }
}

// A lent kind also gives null once its tree has been destroyed, so callers check the result.
CCtrlBrowserTree *CFolderPanelTrees::tree(int kind) const
{
    if (lentKind(kind))
        return m_shared[kind - browsertree::Desktop];
    return m_folderView.m_tree;
}

// A null window counts as the section tree too, which frontKind relies on when there is no pane.
int CFolderPanelTrees::kindOf(const QWidget *tree) const
{
    for (int k = 0; k < 5; ++k)
        if (tree && m_shared[k] == tree)
            return k + browsertree::Desktop;
    return browsertree::Section;
}

// Unlike kindOf, answers 0 when the page has no window; both tab callbacks then do nothing.
int CFolderPanelTrees::kindOfPage(int index) const
{
    CWnd_PageCtrl *pane = m_folderView.m_treePane;
    QWidget *page = pane ? pane->GetPageWindow(index) : nullptr;
    return page ? kindOf(page) : 0;
}

int CFolderPanelTrees::frontKind() const
{
    CWnd_PageCtrl *pane = m_folderView.m_treePane;
    // Index -1 asks for the page in front. The pane itself is asked, not m_treeKind, which
    // tabChanged updates only after a switch.
    return kindOf(pane ? pane->GetPageWindow(-1) : nullptr);
}

CCtrlBrowserTree *CFolderPanelTrees::frontFolderTree() const
{
    const int kind = m_folderView.m_treeKind;
    return kind == browsertree::Cabinets ? nullptr : tree(kind);
}

// The node pointer must not be null. The section tree's node is passed on unchecked; a lent tree's
// must still be held by that tree, or 0 is written. The tree returned may itself be null.
CCtrlBrowserTree *CFolderPanelTrees::listTree(quintptr *node) const
{
    const CFolderPanelView &view = m_folderView;
    CCtrlBrowserTree *t = tree(view.m_listKind);
    *node = t && view.m_listNode && (view.m_listKind == browsertree::Section || t->HoldsNode(view.m_listNode))
        ? view.m_listNode
        : 0;
    return t;
}

// A node that is gone is answered with 0 but stays noted; updateListOfKind then falls back to the
// tree's caret.
quintptr CFolderPanelTrees::rememberedNode(int kind) const
{
    if (kind < browsertree::Section || kind > browsertree::Cabinets)
        return 0;
    const quintptr node = m_remembered[kind - 1];
    CCtrlBrowserTree *t = tree(kind);
    return t && t->HoldsNode(node) ? node : 0;
}

// Noting 0 forgets the node; a kind out of range is ignored.
void CFolderPanelTrees::remember(int kind, quintptr node)
{
    if (kind >= browsertree::Section && kind <= browsertree::Cabinets)
        m_remembered[kind - 1] = node;
}

// The flag covers only callbacks that run inside SelectTreeKind. It holds back tabChanging's
// synchronising, not tabChanged.
void CFolderPanelTrees::selectKindUnsynced(int kind)
{
    m_noTabSync = true;
    m_folderView.SelectTreeKind(kind);
    m_noTabSync = false;
}

// Runs before the switch, while m_treeKind still names the tree being left. Only a change from the
// section tree to the desktop or bookmark tree carries the folder over.
void CFolderPanelTrees::tabChanging(int index)
{
    CFolderPanelView &view = m_folderView;
    const int kind = kindOfPage(index);
    if (!kind || kind == view.m_treeKind || view.m_treeKind != browsertree::Section || !view.m_tree
        || !view.m_engine)
        return;
    CZR_Link *link = view.section() ? view.section()->link() : nullptr;
    if (!tabSettings().syncTreesOnTabSwitch || m_noTabSync || !link
        || (link->resolvedKind() & LinkKind::LinkLibraryMask))
        return;
    if (kind != browsertree::Desktop && kind != browsertree::Bookmarks)
        return;
    CCtrlBrowserTree *target = m_shared[kind - browsertree::Desktop];
    const quintptr node = view.m_tree->GetCaret();
    HTREEITEM item = node ? view.m_tree->GetItemData(node) : 0;
    if (!target || !item)
        return;
    // A file's row: its folder is the one to show.
    if (!(view.m_engine->GetItemAttributes(item) & sfgao::FOLDER))
        if (const quintptr parent = view.m_tree->GetParentItem(node))
            item = view.m_tree->GetItemData(parent);
    const pf::u8 *list = view.m_engine->GetItemPidl(item);
    if (!list)
        return;
    // A folder outside the links root is not looked for in the bookmark tree, which keeps its own
    // selection.
    if (kind == browsertree::Bookmarks && !view.m_engine->itemTests().IsUnderLinksRoot(list))
        return;
    const quintptr theirs = target->GetCaret();
    // Both trees carry the engine's item handles, so equal handles mean the folder is already
    // selected there.
    if (theirs && target->GetItemData(theirs) == item)
        return;
    target->IgnoreNextSelection();
    if (const quintptr root = target->GetRootItem()) {
        target->CollapseBranch(root, true);
        target->Expand(root, tve::EXPAND);
    }
    // The list follows the tree coming to the front: the folder shown stays, now as that tree's node.
    const IdList path = IdList::copyOf(list);
    // SelectPathInTree leaves the tabs alone, as the pane is already switching, and makes the new
    // tree the list's. If the list shows this very folder, updateListOfKind only takes over the
    // node and does not build the view again.
    view.SelectPathInTree(path.data(),
        kind == browsertree::Desktop ? CFolderPanelView::InDesktopTree : CFolderPanelView::InBookmarkTree,
        view.m_listKind, false);
}

// Notes the kind first, so m_treeKind is right even when the list does not follow.
void CFolderPanelTrees::tabChanged(int index)
{
    CFolderPanelView &view = m_folderView;
    const int kind = kindOfPage(index);
    if (!kind || kind == view.m_treeKind)
        return;
    view.m_treeKind = kind;
    if (!tabSettings().listFollowsTreeTabs || kind > browsertree::Bookmarks)
        return;
    // The list shows the folder chosen in the tree now in front.
    view.m_listNode = 0;
    // The list node was cleared because updateListOfKind returns early when kind and node both
    // match. CurrentTree means the tree in front only while m_listFollows is set, otherwise the
    // section tree.
    view.RequestListUpdate(0, 0, CFolderPanelView::CurrentTree);
}

// Without a link the list is null, and the callers then add no root to the tree.
IdList CFolderPanelTrees::sectionRoot() const
{
    const CFolderPanelView &view = m_folderView;
    CZR_Link *link = view.section() ? view.section()->link() : nullptr;
    if (!link)
        return {};
    if (link->kind() == LinkKind::Web)
        return view.m_engine ? view.m_engine->options().GetSpecialFolderPidl(csidl::INTERNET) : IdList();
    return link->GetItemIdList(false, true);
}
