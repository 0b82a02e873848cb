#pragma once
// Filling and refreshing an item's children: the first fill of an item,
// the refreshes that compare a folder's entries with the tree's children
// (insert, remove, rename, reparent), their sort, and the listeners' notice
// of a refresh.

#include "desktop/browser/EngineWatch.h"
#include "desktop/browser/ShellItemData.h"
#include "platform/core/Types.h"
#include "platform/shell/IdList.h"

#include <optional>
#include <vector>

class QObject;
class QWidget;
class CShellBrowserEngine;
namespace pf {
class CancelToken;
}
namespace pf::shell {
class IShellFolder;
} // namespace pf::shell

class CEngineRefresh
{
public:
    explicit CEngineRefresh(CShellBrowserEngine &owner)
        : m_engine(owner)
    {
    }
    CEngineRefresh(const CEngineRefresh &) = delete;
    CEngineRefresh &operator=(const CEngineRefresh &) = delete;

    // --- Filling and refreshing an item's children ---
    int FillChildren(HTREEITEM item, ShellItemData *data);
    bool RefreshItemChildren(
        HTREEITEM item, bool checkAccess, const bool *keepGoing, int mode, QWidget *window);
    bool RefreshItem(HTREEITEM item, QWidget *window);
    bool CheckArchiveItem(QObject *frame, HTREEITEM item);
    bool ItemExists(const pf::u8 *list);

    // --- The tree's children ---
    HTREEITEM InsertChildItem(HTREEITEM parent, const pf::u8 *relative, pf::shell::IShellFolder *parentFolder,
        const pf::u8 *parentAbsolute, pf::u32 attributes, int kind, pf::u32 flags, pf::u64 device = 0,
        pf::u64 inode = 0);
    void SortChildren(HTREEITEM item);
    void ResetItemExpansion(HTREEITEM item, bool hasChildren);
    void UpdateItemPidl(HTREEITEM item, const pf::u8 *newRelative);
    void ReparentSubtree(pf::shell::IShellFolder *folder, HTREEITEM item, const pf::u8 *newAbsolute);
    void RefreshItemAttributes(ShellItemData *data);
    void RefreshTreeItem(HTREEITEM item, bool notify);
    void RefreshTreeItemOfPidl(const pf::u8 *list, bool notify);
    int NotifyListenersRefresh(pf::i64 v1, pf::i64 v2, pf::i64 v3);

private:
    friend class CShellBrowserEngine;
    friend class CEngineWatch;
    friend class CEngineDispatch;
    friend class CEngineArchives;
    // InsertChildItem for a one-item list the caller hands over.
    // `holds`, when known, is what fsFolderHasEntries answers for it.
    HTREEITEM insertChild(HTREEITEM parent, pf::shell::IdList relative, pf::shell::IShellFolder *parentFolder,
        const pf::u8 *parentAbsolute, pf::u32 attributes, int kind, pf::u32 flags, pf::u64 device,
        pf::u64 inode, std::optional<bool> holds = std::nullopt);
    void insertSorted(HTREEITEM item);
    bool lessChild(HTREEITEM a, HTREEITEM b);
    void addArchiveFiles(HTREEITEM item, ShellItemData *data, pf::shell::IShellFolder *folder,
        bool listsFiles, std::vector<pf::shell::IdList> *found);
    int childFlagsFor(const ShellItemData *parent, pf::u32 attributes) const;
    bool applySnapshot(
        HTREEITEM item, CEngineWatch::Snapshot &snap, int mode, bool deep, std::vector<HTREEITEM> *recurse);
    bool takeSnapshot(const ShellItemData *data, pf::shell::IShellFolder *folder,
        CEngineWatch::Snapshot *snap, const pf::CancelToken *token);
    void notifyRenamed(HTREEITEM item, const pf::u8 *oldList, const pf::u8 *newList, bool retarget);
    void removeChildren(HTREEITEM parent, const std::vector<HTREEITEM> &children);

    CShellBrowserEngine &m_engine;
};
