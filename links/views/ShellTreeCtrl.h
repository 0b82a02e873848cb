#pragma once
// CShellTreeCtrl: a tree of shell folders filled level by level as the user
// opens them. Every item keeps its parent folder (a reference) and its
// absolute list; the owner may set a filter that leaves items out. The
// location pages and the wizards' folder choosers start it with
// InitShellTree and fill the first level with FillShellTree.
//
// Threading: the GUI thread. Filling asks the folders on that thread; only
// opened levels are ever read.

#include "platform/com/ComPtr.h"
#include "platform/shell/IShellFolder.h"
#include "platform/shell/IdList.h"

#include <QTreeWidget>

#include <functional>

// The record of one tree item.
class CShellTreeItem : public QTreeWidgetItem
{
public:
    pf::ComPtr<pf::shell::IShellFolder> parentFolder;
    pf::shell::IdList absolute;
    bool filled = false;
};

class CShellTreeCtrl : public QTreeWidget
{
    Q_OBJECT

public:
    // Asked with the item's absolute list; false leaves the item out.
    using Filter = std::function<bool(void *userValue, const pf::u8 *absolute)>;

    explicit CShellTreeCtrl(QWidget *parent = nullptr);

    void SetFilter(Filter filter, void *userValue);

    // The system's small icons; false when the system gives none.
    bool InitShellTree();
    // Inserts the sub-folders of the folder under the parent item (null: the
    // tree's root), or only those whose name equals `name` (case-insensitive)
    // when one is given; then sorts the parent's children.
    void FillShellTree(QTreeWidgetItem *parentItem, const pf::u8 *folderList, const QString &name = {});
    // The first child of the parent item whose list equals the given one.
    CShellTreeItem *FindShellTreeItem(QTreeWidgetItem *parentItem, const pf::u8 *absolute) const;
    // One item for the list under the parent item, its name from the parent
    // folder; null when it cannot be named.
    CShellTreeItem *AddShellTreeItem(
        pf::shell::IShellFolder *parentFolder, const pf::u8 *absolute, QTreeWidgetItem *parentItem);
    void SetShellTreeItemHasChildren(QTreeWidgetItem *item);
    void SortShellTreeChildren(QTreeWidgetItem *item);

    static CShellTreeItem *recordOf(QTreeWidgetItem *item) { return dynamic_cast<CShellTreeItem *>(item); }
    // The list of the current item (null without one).
    pf::shell::IdList currentList() const;

private:
    CShellTreeItem *makeItem(pf::shell::IShellFolder *parentFolder, const pf::u8 *relative,
        const pf::shell::IdList &absolute, const QString &text);
    void onExpanding(QTreeWidgetItem *item);

    Filter m_filter;
    void *m_filterValue = nullptr;
};
