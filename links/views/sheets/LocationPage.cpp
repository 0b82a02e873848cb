/*
 * Shows the folders of the links namespace in a tree, adds new ones, and makes the picked folder
 * the parent of a new node. Absolute item lists link the parts: each tree record carries one, the
 * page keeps the last picked in m_pidlChosen, and LinkFolderOfList turns it back into a node when
 * one is needed. Filling the tree selects an item, so OnSelectionChanged sets the choice and the
 * buttons without a click. CreateNode needs both that choice and m_pSheet, which is set from
 * outside.
 */
#include "links/views/sheets/LocationPage.h"

#include "links/core/LinkItemId.h"
#include "links/core/LinkLibrary.h"
#include "links/core/NodeTypes.h"
#include "links/core/SF_Node.h"
#include "links/views/ShellTreeCtrl.h"
#include "links/views/sheets/FolderSheet.h"
#include "platform/shell/Shell.h"
#include "platform/shell/ShellIids.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using pf::shell::IdList;

namespace {

constexpr int kNewFolderButton = 7;

} // namespace

pf::ComPtr<CSF_Node> LinkFolderOfList(const IdList &absolute)
{
    if (absolute.isNull() || absolute.isEmpty())
        return nullptr;
    // Binding goes through the desktop because the list is absolute.
    auto desktop = pf::ComPtr<pf::shell::IShellFolder>::adopt(pf::shell::desktopFolder());
    void *raw = nullptr;
    if (!desktop || pf::failed(desktop->BindToObject(absolute.data(), pf::shell::IID_IShellFolder, &raw))
        || !raw)
        return nullptr;
    const auto folder
        = pf::ComPtr<pf::shell::IShellFolder>::adopt(static_cast<pf::shell::IShellFolder *>(raw));
    // The cast tells this library's own folders from other shell folders, for which the result is
    // null. `folder` gives up its reference on return, so the result is constructed, not adopted,
    // to hold one of its own.
    return pf::ComPtr<CSF_Node>(dynamic_cast<CSF_Node *>(folder.get()));
}

bool LinkFolderCanHold(const IdList &absolute)
{
    // The last item alone decides for a link item. The root is no link item, so it is recognised
    // by comparing the whole list; a list that is neither is refused.
    const pf::u8 *last = pf::shell::lastItem(absolute.data());
    if (last && IsLinkItemId(last))
        return !links::isVirtualType(GetItemType(last));
    return absolute == LinksRootIdList();
}

IdList FillLinksFolderTree(CShellTreeCtrl *tree, const pf::u8 *absolute)
{
    // The namespace's root is a desktop item here: it is the one item taken
    // from the desktop.
    const IdList root = LinksRootIdList();
    tree->FillShellTree(nullptr, IdList::empty().data(), QString::fromUtf16(links::rootName));
    CShellTreeItem *at = tree->FindShellTreeItem(nullptr, root.data());
    // Without the root's item nothing is opened or selected, and the caller gets back its own
    // list, or a null one, instead of the root's.
    if (!at)
        return absolute ? IdList::copyOf(absolute) : IdList();
    at->setExpanded(true);
    const IdList target = absolute ? IdList::copyOf(absolute) : root;
    if (target.startsWith(root.data())) {
        // Opening an item reads its level, so each folder is expanded before the next is looked
        // up. With a root of 1 item and a target of 3, the prefixes of 2 and 3 items are searched
        // in turn. If one is missing, the deepest folder found stays selected.
        for (int n = root.count() + 1; n <= target.count(); ++n) {
            const IdList prefix = target.first(n);
            CShellTreeItem *next = tree->FindShellTreeItem(at, prefix.data());
            if (!next)
                break;
            next->setExpanded(true);
            at = next;
        }
    }
    tree->setCurrentItem(at);
    tree->scrollToItem(at);
    return root;
}

void NewLinkFolderInTree(CShellTreeCtrl *tree, QWidget *owner, pf::u16 type)
{
    QTreeWidgetItem *item = tree->currentItem();
    const IdList chosen = tree->currentList();
    const pf::ComPtr<CSF_Node> folder = LinkFolderOfList(chosen);
    if (!folder || !item)
        return;
    const std::size_t before = folder->children().size();
    const int made = folder->CreateNewItem(type, owner, {}, {}, {}, {}, 0);
    // The new child is taken from the end of the list, so the list must have grown as well as the
    // call reporting 1.
    if (made == 1 && folder->children().size() > before) {
        const IdList child = chosen.concat(CSF_Node::fromData(folder->children().back())->GetItemId());
        CShellTreeItem *record = CShellTreeCtrl::recordOf(item);
        // A level already read gets the new folder added by hand. One not yet read is only marked
        // as having children, and the expansion below reads it with the new folder in it.
        if (record && record->filled) {
            tree->AddShellTreeItem(static_cast<pf::shell::IShellFolder *>(folder.get()), child.data(), item);
        } else {
            tree->SetShellTreeItemHasChildren(item);
        }
        item->setExpanded(true);
        if (CShellTreeItem *added = tree->FindShellTreeItem(item, child.data()))
            tree->setCurrentItem(added);
    }
}

CPPF_LocationCommon::CPPF_LocationCommon(QWidget *parent)
    : pf::ui::PropertyPage(QStringLiteral("Location"), parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select the location of the new folder:"), this));
    m_tree = new CShellTreeCtrl(this);
    pf::ui::setControlId(m_tree, 3000);
    layout->addWidget(m_tree, 1);
    m_newFolder = new QPushButton(QStringLiteral("New &Folder"), this);
    pf::ui::setControlId(m_newFolder, kNewFolderButton);
    m_newFolder->setAutoDefault(false);
    layout->addWidget(m_newFolder, 0, Qt::AlignLeft);
    // Connected before the tree is filled, so the first selection made by OnInitDialog also
    // reaches OnSelectionChanged.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { OnSelectionChanged(); });
    connect(m_newFolder, &QPushButton::clicked, this, [this] { OnNewFolder(); });
}

IdList CPPF_LocationCommon::FillTree(const pf::u8 *absolute)
{
    return FillLinksFolderTree(m_tree, absolute);
}

pf::ComPtr<CSF_Node> CPPF_LocationCommon::ChosenFolder() const
{
    return LinkFolderOfList(m_pidlChosen);
}

void CPPF_LocationCommon::OnSelectionChanged()
{
    CShellTreeItem *item = CShellTreeCtrl::recordOf(m_tree->currentItem());
    if (!item)
        return;
    // The choice is recorded even when the folder cannot hold nodes; it is the disabled OK and
    // "New Folder" buttons that hold the user back.
    m_pidlChosen = item->absolute;
    const bool canHold = LinkFolderCanHold(m_pidlChosen);
    if (m_pSheet && m_pSheet->button(pf::ui::IDOK))
        m_pSheet->button(pf::ui::IDOK)->setEnabled(canHold);
    m_newFolder->setEnabled(canHold);
}

void CPPF_LocationCommon::OnNewFolder()
{
    NewLinkFolderInTree(m_tree, this);
}

bool CPPF_LocationCommon::CreateNode()
{
    const pf::ComPtr<CSF_Node> folder = ChosenFolder();
    if (!folder || !m_pSheet)
        return false;
    // Here 0 means success, unlike CreateNewItem, which reports 1.
    return m_pSheet->CreateChildFromSheet(folder.get(), this, m_pSheet->GetNodeType()) == 0;
}

CPPF_Location::CPPF_Location(QWidget *parent)
    : CPPF_LocationCommon(parent)
{
}

void CPPF_Location::OnInitDialog()
{
    m_tree->InitShellTree();
    // A folder chosen before the page first opens wins over the sheet's node, and the root is the
    // last resort.
    if (!m_pidlChosen.isNull()) {
        FillTree(m_pidlChosen.data());
    } else if (m_pSheet && m_pSheet->m_pNode) {
        const IdList self = m_pSheet->m_pNode->GetAbsoluteIdList();
        FillTree(self.isNull() ? nullptr : self.data());
    } else {
        FillTree(nullptr);
    }
}
