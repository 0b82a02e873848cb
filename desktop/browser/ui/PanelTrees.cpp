/*
 * Makes the optional trees of a panel, fills them, and keeps the object tree in step with the
 * desktop's objects. CPanelTrees holds the trees in slots that run parallel to the table of tree
 * kinds, and object nodes carry the object's address as their data, by which they are found again.
 * CPanelTreesSet wraps it for a panel: the trees wait in a hidden frame, are lent to one folder
 * view at a time, and are taken back before they are rebuilt or that view goes. After a rebuild
 * the new trees must be handed to the content view again, since the old pointers are gone.
 */
#include "desktop/browser/ui/PanelTrees.h"

#include "commands/CommandIds.h"
#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/browser/ui/CtrlBrowserTree.h"
#include "desktop/browser/ui/FolderPanelTrees.h"
#include "desktop/browser/ui/FolderPanelView.h"
#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZR_Link.h"
#include "desktop/objects/ZRO_BaseObject.h"
#include "desktop/panels/IPanelCommandHost.h"
#include "desktop/panels/IPanelOwner.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "platform/image/ImageList.h"
#include "platform/shell/Shell.h"
#include "platform/shell/ShellTypes.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Commands.h"
#include "strings/PanelDrops.h"

#include <QPixmap>

#include <functional>
#include <optional>

namespace {

// One row for each slot of m_trees: the bit in the setting, the kind and flags for the tree's
// constructor, and the control number that becomes its object name. The row order is binding,
// because the object tree is reached directly as slot 4.
struct TreeKind
{
    pf::u32 bit;
    int kind;
    pf::u32 flags;
    int id;
};
// In the order the trees are made.
constexpr TreeKind kTrees[] = {
    { CPanelTrees::DesktopTree, browsertree::Desktop, 0, 1004 },
    { CPanelTrees::StartFolderTree, browsertree::Bookmarks, 0, 1001 },
    { CPanelTrees::HistoryTree, browsertree::History, 4, 1003 },
    { CPanelTrees::FavoritesTree, browsertree::Favorites, 4, 1002 },
    { CPanelTrees::ObjectTree, browsertree::Cabinets, 0, 1005 },
};

// Adds the children of an object below a node, depth first and in their own order. A child whose
// type has no tree kind is left out together with all it contains. The kind doubles as the image
// index.
void fillObjects(CCtrlBrowserTree *tree, CZRO_BaseObject *object, quintptr parent)
{
    for (CZRO_BaseObject *child : object->children()) {
        if (CPanelTrees::GetObjectTreeKind(child) < 0)
            continue;
        const int image = CPanelTrees::GetObjectTreeKind(child);
        const quintptr node = tree->InsertItemText(child->GetDisplayName(), image, image, quintptr(child),
            child->children().empty() ? 0 : 1, parent, tvi::LAST);
        // Without a node there is nothing to hang the branch on, so the child's own children are
        // passed over.
        if (node)
            fillObjects(tree, child, node);
    }
}

} // namespace

CPanelTrees::CPanelTrees(
    CShellBrowserEngine *engine, QWidget *parent, CZRO_BaseObject *cabinets, ObjectImages objectImages)
    : m_engine(engine)
    , m_parent(parent)
    , m_cabinets(cabinets)
    , m_objectImages(std::move(objectImages))
{
}

CPanelTrees::~CPanelTrees()
{
    // The slots are guarded pointers: a tree already deleted with its parent widget reads as null
    // here, and deleting null does nothing.
    for (auto &t : m_trees)
        delete t.data();
}

// The result is both the image index and the choice of menu entries. As 0 is a real kind, callers
// must test for a negative value; a null object gives -1 like an unknown type.
int CPanelTrees::GetObjectTreeKind(const CZRO_BaseObject *object)
{
    switch (object ? object->GetTypeCode() : 0) {
    case 6:
        return 0;
    case 19:
        return 1;
    case 11:
        return 2;
    case 9:
        return 3;
    default:
        return -1;
    }
}

CCtrlBrowserTree *CPanelTrees::make(int slot)
{
    const TreeKind &k = kTrees[slot];
    // The object tree gets no engine, as its nodes stand for objects and not for shell folders.
    auto *tree
        = new CCtrlBrowserTree(nullptr, k.bit == ObjectTree ? nullptr : m_engine, k.kind, k.flags, m_parent);
    tree->setObjectName(QString::number(k.id));
    tree->resize(20, 20);
    if (k.bit == ObjectTree && m_objectImages)
        tree->SetImageSource([images = m_objectImages](int image) {
            // The list is fetched anew at each call, so a changed image list is picked up. An
            // index outside it gives an empty icon: with four images, 0 to 3 are valid.
            const pf::image::ImageList *list = images();
            return list && image >= 0 && image < list->count() ? QIcon(QPixmap::fromImage(list->icon(image)))
                                                               : QIcon();
        });
    return tree;
}

// Fills a tree that is already stored in its slot. The object tree is handled before the engine is
// asked for, so it fills without one.
void CPanelTrees::fillRoot(int slot)
{
    CCtrlBrowserTree *tree = m_trees[slot];
    if (!tree)
        return;
    const pf::u32 bit = kTrees[slot].bit;
    if (bit == ObjectTree) {
        FillObjectTree();
        return;
    }
    if (!m_engine)
        return;
    tree->DeleteAllItems();
    // History has no folder here: its tree stays empty.
    int csidl = -1;
    if (bit == DesktopTree || bit == StartFolderTree)
        csidl = pf::shell::csidl::DESKTOP;
    else if (bit == FavoritesTree)
        csidl = pf::shell::csidl::FAVORITES;
    if (csidl < 0)
        return;
    // The start folder tree shows the links library's root; without the
    // library, the desktop.
    const pf::shell::IdList start
        = bit == StartFolderTree ? m_engine->options().StartFolderPidl() : pf::shell::IdList();
    // For the start folder tree the desktop chosen above is only the fallback, used when the
    // engine's options give no start folder. For the others `start` is null and the special folder
    // is taken.
    const pf::shell::IdList root = !start.isNull() ? start : m_engine->options().GetSpecialFolderPidl(csidl);
    if (!root.isNull())
        m_engine->views().AddBrowserRoot(tree, root.data());
}

// False means there was no tree or nothing to show. Without cabinets the tree has still been
// emptied by then.
bool CPanelTrees::FillObjectTree()
{
    CCtrlBrowserTree *tree = m_trees[4];
    if (!tree)
        return false;
    tree->DeleteAllItems();
    if (!m_cabinets)
        return false;
    // The root object gets no node of its own; its children become the top level of the tree.
    fillObjects(tree, m_cabinets, tvi::ROOT);
    return true;
}

// Three kinds of answer: 0 for no node, tvi::ROOT for the root object, else a real node. Callers
// that delete or change a node must sort out tvi::ROOT first, since no item stands behind it.
quintptr CPanelTrees::nodeOf(const CZRO_BaseObject *object, quintptr start) const
{
    CCtrlBrowserTree *tree = m_trees[4];
    if (!tree || !object)
        return 0;
    if (object == m_cabinets)
        return tvi::ROOT;
    return tree->FindItemByData(quintptr(object), start);
}

void CPanelTrees::removeNode(const CZRO_BaseObject *object)
{
    CCtrlBrowserTree *tree = m_trees[4];
    const quintptr node = nodeOf(object);
    if (!tree || !node || node == tvi::ROOT)
        return;
    // The parent has to be read before the deletion, as the node can't be asked afterwards.
    const quintptr parent = tree->GetParentItem(node);
    tree->DeleteItem(node);
    // When the last child is gone the parent loses its mark for children, so it no longer offers
    // to expand.
    if (parent && parent != tvi::ROOT && !tree->GetChildItem(parent))
        tree->SetItemHasChildren(parent, false);
}

// Deletes the object's node, if there is one, and inserts a fresh one. The same steps thus serve
// for a new object, a moved one and one whose name changed.
void CPanelTrees::placeNode(CZRO_BaseObject *object)
{
    CCtrlBrowserTree *tree = m_trees[4];
    CZRO_BaseObject *parent = object ? object->parentObject() : nullptr;
    if (!tree || !parent || GetObjectTreeKind(object) < 0)
        return;
    // A parent without a node isn't shown, so the object has no place in the tree either.
    const quintptr parentNode = nodeOf(parent);
    if (!parentNode)
        return;
    // What the old node showed: expanded, the selection in its branch.
    const quintptr old = nodeOf(object, parentNode);
    bool expanded = false, selected = false, selectedInside = false;
    if (old) {
        // Expansion and selection must be read before the node is deleted, because its whole
        // branch goes with it.
        expanded = tree->IsExpanded(old);
        const quintptr caret = tree->GetCaret();
        selected = caret == old;
        selectedInside = caret && !selected && tree->IsItemInBranch(caret, old);
        tree->DeleteItem(old);
    }
    // After the sibling before it that the tree shows, else first.
    quintptr after = tvi::FIRST;
    // With children A, B, C and B to be placed, the loop takes A's node and stops at B, so B lands
    // behind A. A sibling that has no node leaves `after` at the one before it; if none has one,
    // the node goes first.
    for (CZRO_BaseObject *sibling : parent->children()) {
        if (sibling == object)
            break;
        if (const quintptr n = GetObjectTreeKind(sibling) >= 0 ? nodeOf(sibling, parentNode) : 0)
            after = n;
    }
    const int image = GetObjectTreeKind(object);
    const quintptr node = tree->InsertItemText(object->GetDisplayName(), image, image, quintptr(object),
        object->children().empty() ? 0 : 1, parentNode, after);
    if (!node)
        return;
    // The branch is built again from the objects, and only the node's own expansion is put back
    // below.
    fillObjects(tree, object, node);
    if (parentNode != tvi::ROOT)
        tree->SetItemHasChildren(parentNode, true);
    if (expanded)
        tree->Expand(node, tve::EXPAND);
    // If the selection was deeper in the branch, the node that had it no longer exists, so the
    // object's own node takes it over.
    if (selected || selectedInside)
        tree->SelectItem(node);
}

// Drops the nodes below an object and builds them again, while the object's own node stays and
// keeps its place.
void CPanelTrees::refillChildren(CZRO_BaseObject *object)
{
    CCtrlBrowserTree *tree = m_trees[4];
    const quintptr node = nodeOf(object);
    if (!tree || !node)
        return;
    // The root object has no node to work below, so the whole tree is filled again.
    if (node == tvi::ROOT) {
        FillObjectTree();
        return;
    }
    const bool expanded = tree->IsExpanded(node);
    // Asks for the first child again after each deletion, so no handle to a deleted node is used.
    while (const quintptr child = tree->GetChildItem(node))
        tree->DeleteItem(child);
    fillObjects(tree, object, node);
    // Set from the objects both ways: the mark comes back when children arrived and goes when none
    // are left.
    tree->SetItemHasChildren(node, !object->children().empty());
    if (expanded)
        tree->Expand(node, tve::EXPAND);
}

// Turns a change notice into the smallest update of the tree. Inserted, changed and moved objects
// all go through placeNode, which reads the object's current place from its parent; the notice
// must therefore come after the objects have changed.
void CPanelTrees::OnObjectTreeChange(
    CZRO_BaseObject *cabinet, int code, CZRO_BaseObject *object, qintptr other, qintptr)
{
    if (!m_trees[4])
        return;
    // The second object a cabinet's notice names (a section of a drawer).
    auto *second = reinterpret_cast<CZRO_BaseObject *>(other);
    switch (code) {
    case 1: // a cabinet's properties
    case 8: // a drawer's
    case 2: // a cabinet inserted
    case 7: // a drawer inserted
    case 4: // a cabinet moved
    case 11: // a drawer moved
        placeNode(object);
        break;
    case 12: // a section inserted into the drawer
    case 13: // a section changed
    case 18: // a section moved in its drawer
        // A section is placed only if its drawer, the first object of the notice, has a node.
        if (second && nodeOf(object))
            placeNode(second);
        break;
    case 3: // a cabinet removed
    case 9: // a drawer removed
        removeNode(object);
        break;
    case 16: // a section removed from the drawer
        removeNode(second);
        break;
    case 5: // a cabinet's drawers again
        refillChildren(object ? object : cabinet);
        break;
    case 6: // the contents rearranged
        // Without a cabinet the notice concerns the root object, which leads to a full refill.
        refillChildren(cabinet ? cabinet : m_cabinets);
        break;
    default:
        break;
    }
}

// Brings the trees in line with the setting and leaves those alone that stay. Going from 34 to 36,
// the desktop tree (2) is deleted, the start folder tree (4) is made and filled, and the object
// tree (32) keeps its nodes and expansion.
void CPanelTrees::UpdateTrees(pf::u32 setting)
{
    if (GetTreeBits() == setting)
        return;
    for (int slot = 0; slot < int(m_trees.size()); ++slot) {
        const bool wanted = setting & kTrees[slot].bit;
        if (wanted && !m_trees[slot]) {
            // The tree must be in its slot before fillRoot runs, since fillRoot looks it up there.
            m_trees[slot] = make(slot);
            fillRoot(slot);
        } else if (!wanted && m_trees[slot]) {
            delete m_trees[slot].data();
            m_trees[slot] = nullptr;
        }
    }
}

// Counted from the trees that exist, not from a stored setting, so a tree deleted along with its
// parent widget drops out by itself.
pf::u32 CPanelTrees::GetTreeBits() const
{
    pf::u32 bits = 0;
    for (int slot = 0; slot < int(m_trees.size()); ++slot)
        if (m_trees[slot])
            bits |= kTrees[slot].bit;
    return bits;
}

// Takes one bit, not a combination: the comparison is for equality, so several bits together find
// nothing.
CCtrlBrowserTree *CPanelTrees::tree(Bit bit) const
{
    for (int slot = 0; slot < int(m_trees.size()); ++slot)
        if (kTrees[slot].bit == bit)
            return m_trees[slot];
    return nullptr;
}

// Adds entries only for an object with a tree kind; otherwise the menu is left as it came and the
// result is false.
bool CPanelTrees::ObjectTreeMenu(const CZRO_BaseObject *object, bool expanded, pf::ui::Menu *menu)
{
    const int kind = GetObjectTreeKind(object);
    if (kind < 0)
        return false;
    using pf::StringTable;
    // The root too: its window opens with no title string of a type.
    menu->append(pf::ui::mf::STRING, ID_OBJECT_TREE_CUSTOMIZE, StringTable::text(IDS_OBJECT_TREE_CUSTOMIZE));
    if (kind == 1 || kind == 2 || kind == 3)
        menu->append(
            pf::ui::mf::STRING, ID_OBJECT_TREE_SWITCH_TO, StringTable::text(IDS_OBJECT_TREE_SWITCH_TO));
    if (kind == 3)
        menu->append(
            pf::ui::mf::STRING, ID_OBJECT_TREE_SHOW_CONTENT, StringTable::text(IDS_OBJECT_TREE_SHOW_CONTENT));
    // Just one of the two entries appears, by the state of the node, and neither for an object
    // without children.
    if (!object->children().empty()) {
        if (expanded)
            menu->append(
                pf::ui::mf::STRING, ID_OBJECT_TREE_COLLAPSE, StringTable::text(IDS_OBJECT_TREE_COLLAPSE));
        else
            menu->append(
                pf::ui::mf::STRING, ID_OBJECT_TREE_EXPAND, StringTable::text(IDS_OBJECT_TREE_EXPAND));
    }
    return true;
}

CZRO_BaseObject *CPanelTrees::objectOf(quintptr node) const
{
    // Node 0 must be turned away here: nodeOf answers 0 for an object without a node, so the walk
    // below would take such an object for a match.
    if (!node || !m_trees[4] || !m_cabinets)
        return nullptr;
    // The nodes keep the objects as their data; the walk finds the one.
    std::function<CZRO_BaseObject *(CZRO_BaseObject *)> find = [&](CZRO_BaseObject *parent) {
        // Compares each shown child's node with the one wanted, then goes into that child's
        // branch. The walk begins at the children of the root object, so the root object itself is
        // not a result.
        for (CZRO_BaseObject *child : parent->children()) {
            if (GetObjectTreeKind(child) < 0)
                continue;
            if (nodeOf(child) == node)
                return child;
            if (CZRO_BaseObject *inner = find(child))
                return inner;
        }
        return static_cast<CZRO_BaseObject *>(nullptr);
    };
    return find(m_cabinets);
}

void CPanelTrees::ShowObjectTreeMenu(quintptr node, int x, int y, CZR_PanelApp *panel)
{
    CCtrlBrowserTree *tree = m_trees[4];
    CZRO_BaseObject *object = objectOf(node);
    pf::ui::Menu menu;
    if (!tree || !object || !ObjectTreeMenu(object, tree->IsExpanded(node), &menu))
        return;
    // Lives to the end of the function, so it covers both the open menu and the command that
    // follows.
    const pf::ui::PopupMenuNotice notice;
    // The chosen id goes straight to the command; an id without a case there does nothing.
    RunObjectTreeCommand(pf::ui::trackPopupMenu(menu, 258, x, y, tree), node, panel);
}

// Looks the object up from the node again instead of taking it from the menu. If the node no
// longer belongs to an object, the command ends without effect.
void CPanelTrees::RunObjectTreeCommand(unsigned id, quintptr node, CZR_PanelApp *panel)
{
    CCtrlBrowserTree *tree = m_trees[4];
    CZRO_BaseObject *object = objectOf(node);
    if (!tree || !object)
        return;
    switch (id) {
    case ID_OBJECT_TREE_CUSTOMIZE: { // Customize
        // Customize needs the whole chain of panel, owner and command host; if one of them is
        // absent, nothing opens.
        IPanelCommandHost *host = panel && panel->owner() ? panel->owner()->commandHost() : nullptr;
        if (!host)
            return;
        const int kind = GetObjectTreeKind(object);
        const int title = kind == 3 ? IDS_CUSTOMIZE_SECTION
            : kind == 2             ? IDS_CUSTOMIZE_DRAWER
            : kind == 1             ? IDS_CUSTOMIZE_CABINET
                                    : 0;
        host->showObjectManager(host->root(IPanelCommandHost::CabinetsRoot), object, -1, -1, title);
        break;
    }
    case ID_OBJECT_TREE_SWITCH_TO: // Switch To
        if (panel)
            panel->ShowObject(object);
        break;
    case ID_OBJECT_TREE_SHOW_CONTENT: // Show Content
        ShowContent(panel, object);
        break;
    case ID_OBJECT_TREE_EXPAND:
        tree->Expand(node, tve::EXPAND);
        break;
    case ID_OBJECT_TREE_COLLAPSE:
        tree->Expand(node, tve::COLLAPSE);
        break;
    default:
        break;
    }
}

void CPanelTrees::ShowContent(CZR_PanelApp *panel, CZRO_BaseObject *object)
{
    // The cast gives null for a null object as well as for one that is not a section, so both end
    // at the check for the link.
    auto *section = dynamic_cast<CZRO_Section *>(object);
    CZR_Link *link = section ? section->link() : nullptr;
    IPanelCommandHost *host = panel && panel->owner() ? panel->owner()->commandHost() : nullptr;
    if (!link || !panel)
        return;
    // The search options come from the host when there is one, else the fixed value stands in; a
    // missing host does not stop the command.
    const int search = host ? host->searchOptions() : 0x1F;
    // A kind not known yet (or a plain item) is taken from the target and kept.
    const pf::u32 kind = link->resolvedKind();
    const pf::shell::IdList list = link->GetItemIdList(false, false);
    constexpr pf::u32 folders = LinkKind::VirtualFolder | LinkKind::Folder | LinkKind::AliasVirtualFolder
        | LinkKind::AliasFolder | LinkKind::AliasArchiveFile | LinkKind::AliasArchiveItem
        | LinkKind::ArchiveFile | LinkKind::ArchiveItem;
    // The kinds are tried in turn: folders and archives, files, then web addresses. A branch that
    // matches returns even if its target is empty, so a folder link without an id list is not
    // tried as a file or an address. A kind in none of the groups opens nothing.
    if (kind & folders) {
        if (!list.isNull())
            panel->LocateFolder(list.data(), search, CZR_PanelApp::browseDefault);
        return;
    }
    if (kind & (LinkKind::File | LinkKind::AliasFile)) {
        const QString path = link->GetDisplayPath(true, false);
        if (!path.isEmpty())
            panel->OpenPath(path, search, 5, false);
        return;
    }
    if (kind & LinkKind::Web) {
        const QString address = link->GetAddressOrPath();
        if (!address.isEmpty())
            panel->OpenPath(address, search, 5, false);
    }
}

// ---- the trees of a main-window panel

// The owner of the object tree: its context menu.
// Deferred: the double click's Show Content or Switch To, chosen by the program-wide double-click setting
// that the Desktop Manager's settings load sets (its program-wide panel settings); until then a double
// click expands or collapses the node.
class CPanelTreesSet::ObjectTreeOwner : public IBrowserTreeOwner
{
public:
    explicit ObjectTreeOwner(CPanelTreesSet *set)
        : m_set(set)
    {
    }
    void ShowTreeItemMenu(quintptr node, int x, int y) override
    {
        m_set->m_trees.ShowObjectTreeMenu(node, x, y, m_set->m_panel);
    }

private:
    // Not owned. The set owns this object, so the pointer holds for as long as the object lives.
    CPanelTreesSet *m_set;
};

// The frame is declared before the trees because it is passed to them as parent; on the way out
// the trees are therefore deleted before the frame. The images are asked of the panel at the time
// of drawing. A panel that is not a CZR_PanelApp leaves m_panel null, and the object menu then
// offers only what the tree can do alone.
CPanelTreesSet::CPanelTreesSet(CZR_Panel *panel, CShellBrowserEngine *engine, CZRO_BaseObject *cabinets)
    : m_engine(engine)
    , m_treeFrame(std::make_unique<QWidget>())
    , m_trees(engine, m_treeFrame.get(), cabinets, [panel] { return panel ? panel->smallImages() : nullptr; })
    , m_contentView(std::make_unique<CZR_PanelTreesView>(panel, engine))
    , m_panel(dynamic_cast<CZR_PanelApp *>(panel))
{
    // The trees wait here, never shown, while no view has them.
    m_treeFrame->setObjectName(QStringLiteral("treeFrame"));
    m_treeFrame->hide();
}

CPanelTreesSet::~CPanelTreesSet()
{
    // The trees must come back to the frame first, so that no view still holds them when they are
    // deleted.
    TakeBackTrees();
    m_contentView->Detach();
    // The owners go before the trees: no tree may call them on its way out.
    for (CPanelTrees::Bit bit : { CPanelTrees::DesktopTree, CPanelTrees::StartFolderTree,
             CPanelTrees::HistoryTree, CPanelTrees::FavoritesTree, CPanelTrees::ObjectTree })
        if (CCtrlBrowserTree *t = m_trees.tree(bit))
            t->SetOwner(nullptr);
}

// Has to run after each rebuild of the trees. A tree whose bit is not set is passed as null.
void CPanelTreesSet::handTreesToContentView()
{
    // The start folder, desktop, history and favourites trees, in that order.
    m_contentView->SetTrees(m_trees.tree(CPanelTrees::StartFolderTree),
        m_trees.tree(CPanelTrees::DesktopTree), m_trees.tree(CPanelTrees::HistoryTree),
        m_trees.tree(CPanelTrees::FavoritesTree));
    // The view the folder trees are lent to lets go of a folder of theirs that goes or is renamed;
    // the other views show their section trees' folders and hear of them themselves.
    m_contentView->setNodeGoing([this](CCtrlBrowserTree *tree, quintptr node) {
        // m_host is read when the call comes, not when it is set up, so the handlers follow the
        // trees from view to view. While the trees are lent to nobody the cast gives null and
        // nothing happens.
        if (auto *view = dynamic_cast<CFolderPanelView *>(m_host))
            view->trees().sharedNodeGoing(tree, node);
    });
    m_contentView->setItemShown([this](HTREEITEM item) {
        if (auto *view = dynamic_cast<CFolderPanelView *>(m_host))
            view->trees().sharedItemRenamed(item);
    });
    if (CCtrlBrowserTree *objects = m_trees.tree(CPanelTrees::ObjectTree)) {
        // The owner is made once and kept across rebuilds, but a newly made object tree has to be
        // given it again.
        if (!m_objectOwner)
            m_objectOwner = std::make_unique<ObjectTreeOwner>(this);
        objects->SetOwner(m_objectOwner.get());
    }
    // The folder trees answer to the view they are lent to (none while they wait here).
}

void CPanelTreesSet::UpdateTrees(pf::u32 setting)
{
    if (m_trees.GetTreeBits() == setting)
        return;
    // Before trees are deleted the view they are lent to must let go of them. This also clears
    // m_host, so a later LendTrees for the same view is not turned away as already done.
    TakeBackTrees();
    m_trees.UpdateTrees(setting);
    handTreesToContentView();
}

void CPanelTreesSet::FillTreeRoots()
{
    // The bits are kept first, because the update to 0 deletes every tree and with them the record
    // of what was set. The second update makes the same trees anew with filled roots.
    const pf::u32 bits = m_trees.GetTreeBits();
    TakeBackTrees();
    m_trees.UpdateTrees(0);
    m_trees.UpdateTrees(bits);
    handTreesToContentView();
}

void CPanelTreesSet::LendTrees(CZR_PanelView *view, int value)
{
    // The view already has the trees; lending again would only detach and attach them.
    if (view == m_host)
        return;
    auto *folderView = dynamic_cast<CFolderPanelView *>(view);
    // A view that can't show the trees is refused before anything is taken back, so the present
    // host keeps them.
    if (!folderView || !folderView->treePane())
        return;
    // Must come before the attach: it stores the tree kind the previous view showed in
    // m_savedValue, which is passed on below when `value` is not 0.
    TakeBackTrees();
    m_host = view;
    folderView->AttachSharedTrees(m_trees.tree(CPanelTrees::StartFolderTree),
        m_trees.tree(CPanelTrees::DesktopTree), m_trees.tree(CPanelTrees::HistoryTree),
        m_trees.tree(CPanelTrees::FavoritesTree), m_trees.tree(CPanelTrees::ObjectTree),
        value ? m_savedValue : 0);
}

// Can be called at any time, also with no host: the saved kind then stays as it was, and trees
// already in the frame are not touched.
void CPanelTreesSet::TakeBackTrees()
{
    if (auto *folderView = dynamic_cast<CFolderPanelView *>(m_host)) {
        // Read before the detach, while the view still has the shared trees to answer for.
        m_savedValue = folderView->currentTreeKind();
        folderView->DetachSharedTrees();
    }
    m_host = nullptr;
    for (CPanelTrees::Bit bit : { CPanelTrees::DesktopTree, CPanelTrees::StartFolderTree,
             CPanelTrees::HistoryTree, CPanelTrees::FavoritesTree, CPanelTrees::ObjectTree })
        if (CCtrlBrowserTree *t = m_trees.tree(bit); t && t->parentWidget() != m_treeFrame.get()) {
            t->hide();
            // Back under the frame a tree no longer depends on the view, whose deletion would
            // otherwise delete it as a child widget.
            t->setParent(m_treeFrame.get());
        }
}

void CPanelTreesSet::OnObjectTreeChange(
    CZRO_Cabinet *cabinet, int code, CZRO_BaseObject *object, qintptr other, qintptr count)
{
    m_trees.OnObjectTreeChange(cabinet, code, object, other, count);
}

void CPanelTreesSet::ViewGoing(CZR_PanelView *view)
{
    // Has to be called while the view still exists, since taking the trees back calls into it.
    // Other views hold none of the trees and need nothing.
    if (view == m_host)
        TakeBackTrees();
}

void InstallPanelTrees()
{
    CPanelAppTrees::setTreesMaker(
        [](CZR_PanelApp *panel, CShellBrowserEngine *engine) -> std::unique_ptr<IPanelTrees> {
            // The panel's content is read only if it has an owner; otherwise the set gets no
            // cabinets and its object tree stays empty.
            return std::make_unique<CPanelTreesSet>(
                panel, engine, panel && panel->owner() ? panel->content().cabinets : nullptr);
        });
}
