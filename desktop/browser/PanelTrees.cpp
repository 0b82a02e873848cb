/*
 * Keeps up to five browser trees, one slot for each row of kTrees, and makes or deletes them to
 * match the bits of a setting. UpdateTrees compares the setting with the trees that exist, then
 * goes slot by slot: make creates the widget and fillRoot gives it content. Shell trees get a root
 * folder through the engine, while the object tree is filled by walking down from m_cabinets.
 * Slots of m_trees and rows of kTrees share one index, so their order must agree.
 */
#include "desktop/browser/PanelTrees.h"

#include "desktop/browser/CtrlBrowserTree.h"
#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/objects/ZRO_BaseObject.h"
#include "platform/shell/ShellTypes.h"
#include "platform/ui/Menu.h"
#include "platform/ui/StringTable.h"
#include "strings/PanelDrops.h"

namespace {

struct TreeKind
{
    pf::u32 bit;
    int kind;
    pf::u32 flags;
    // Becomes the widget's object name as decimal text, such as "1004".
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

// Recurses depth first. A child without a tree kind is skipped together with everything below it.
// Each node's data is the address of its object, which the tree does not own.
void fillObjects(CCtrlBrowserTree *tree, CZRO_BaseObject *object, quintptr parent)
{
    for (CZRO_BaseObject *child : object->children()) {
        if (CPanelTrees::GetObjectTreeKind(child) < 0)
            continue;
        const quintptr node = tree->InsertItemText(child->GetDisplayName(), child->GetImageIndex(false),
            child->GetImageIndex(true), quintptr(child), child->children().empty() ? 0 : 1, parent,
            tvi::LAST);
        if (node)
            fillObjects(tree, child, node);
    }
}

} // namespace

CPanelTrees::CPanelTrees(CShellBrowserEngine *engine, QWidget *parent, CZRO_BaseObject *cabinets)
    : m_engine(engine)
    , m_parent(parent)
    , m_cabinets(cabinets)
{
}

CPanelTrees::~CPanelTrees()
{
    for (auto &t : m_trees)
        delete t.data();
}

// Serves both as the filter for the tree and as the menu selector. Null counts as type code 0 and
// so gives -1; code 19 gives 1.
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
    auto *tree
        = new CCtrlBrowserTree(nullptr, k.bit == ObjectTree ? nullptr : m_engine, k.kind, k.flags, m_parent);
    tree->setObjectName(QString::number(k.id));
    tree->resize(20, 20);
    return tree;
}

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
    // Emptied first, so that filling again does not add a second root.
    tree->DeleteAllItems();
    // History has no folder here: its tree stays empty.
    int csidl = -1;
    if (bit == DesktopTree || bit == StartFolderTree)
        csidl = pf::shell::csidl::DESKTOP;
    else if (bit == FavoritesTree)
        csidl = pf::shell::csidl::FAVORITES;
    if (csidl < 0)
        return;
    const pf::shell::IdList root = m_engine->GetSpecialFolderPidl(csidl);
    if (!root.isNull())
        m_engine->AddBrowserRoot(tree, root.data());
}

bool CPanelTrees::FillObjectTree()
{
    // Slot 4 is the ObjectTree row of kTrees. Without cabinets the tree is still emptied before
    // false is returned.
    CCtrlBrowserTree *tree = m_trees[4];
    if (!tree)
        return false;
    tree->DeleteAllItems();
    if (!m_cabinets)
        return false;
    fillObjects(tree, m_cabinets, tvi::ROOT);
    return true;
}

void CPanelTrees::UpdateTrees(pf::u32 setting)
{
    // A setting bit that no row has makes this test fail each time, but the loop then finds
    // nothing to change.
    if (GetTreeBits() == setting)
        return;
    for (int slot = 0; slot < int(m_trees.size()); ++slot) {
        // A tree that is wanted and already there keeps its content and expansion.
        const bool wanted = setting & kTrees[slot].bit;
        if (wanted && !m_trees[slot]) {
            m_trees[slot] = make(slot);
            fillRoot(slot);
        } else if (!wanted && m_trees[slot]) {
            delete m_trees[slot].data();
            m_trees[slot] = nullptr;
        }
    }
}

pf::u32 CPanelTrees::GetTreeBits() const
{
    pf::u32 bits = 0;
    for (int slot = 0; slot < int(m_trees.size()); ++slot)
        if (m_trees[slot])
            bits |= kTrees[slot].bit;
    return bits;
}

// Null means either an unknown bit or a tree that is not made at present.
CCtrlBrowserTree *CPanelTrees::tree(Bit bit) const
{
    for (int slot = 0; slot < int(m_trees.size()); ++slot)
        if (kTrees[slot].bit == bit)
            return m_trees[slot];
    return nullptr;
}

// A collapsed object of kind 3 with children gets 51087, 51323, 51326 and 51327, in that order.
// Kind 0 without children appends nothing, yet the answer is true.
bool CPanelTrees::ObjectTreeMenu(const CZRO_BaseObject *object, bool expanded, pf::ui::Menu *menu)
{
    const int kind = GetObjectTreeKind(object);
    // Null objects leave here too, as their kind is -1; the code below relies on that.
    if (kind < 0)
        return false;
    using pf::StringTable;
    if (kind != 0)
        menu->append(pf::ui::mf::STRING, 51087, StringTable::text(IDS_OBJECT_TREE_CUSTOMIZE));
    if (kind == 1 || kind == 2 || kind == 3)
        menu->append(pf::ui::mf::STRING, 51323, StringTable::text(IDS_OBJECT_TREE_SWITCH_TO));
    if (kind == 3)
        menu->append(pf::ui::mf::STRING, 51326, StringTable::text(IDS_OBJECT_TREE_SHOW_CONTENT));
    if (!object->children().empty()) {
        if (expanded)
            menu->append(pf::ui::mf::STRING, 51328, StringTable::text(IDS_OBJECT_TREE_COLLAPSE));
        else
            menu->append(pf::ui::mf::STRING, 51327, StringTable::text(IDS_OBJECT_TREE_EXPAND));
    }
    return true;
}
