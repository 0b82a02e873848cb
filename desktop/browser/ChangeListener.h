#pragma once
// What the engine tells its registered views (the folder panel views) when
// its item tree changes. The engine calls the listeners in registration
// order, all on the user-interface thread; lists handed in are valid only
// during the call. The defaults do nothing, so a view answers only what it
// shows.

#include "desktop/browser/ShellItemData.h"

// One child in an added-items notice.
struct AddedItem
{
    HTREEITEM item = 0;
    ShellItemData *data = nullptr;
    pf::u32 hasSubfolders = 0; // 0 or 0x80000000
};

class ChangeListener
{
public:
    virtual ~ChangeListener() = default;

    virtual void ItemChanged(HTREEITEM item) { }
    virtual void ItemsAdded(HTREEITEM parent, int count, const AddedItem *items) { }
    // Before the children are deleted from the tree.
    virtual void ItemsRemoved(HTREEITEM parent, int count, const HTREEITEM *items, const pf::u8 *const *lists)
    {
    }
    virtual void ShellChange(HTREEITEM item, const pf::u8 *list, int flag) { }
    // After the item was given its new lists.
    virtual void ItemRenamed(HTREEITEM item, const pf::u8 *oldList, const pf::u8 *newList) { }
    virtual void ItemReset(HTREEITEM item) { }
    virtual bool ShowsItem(HTREEITEM item) { return false; }
    virtual void ItemRefilled(HTREEITEM item) { }
    virtual void Refresh(pf::i64 value1, pf::i64 value2, pf::i64 value3) { }
    virtual void FolderState(HTREEITEM item, bool hasFolders, bool hasFiles) { }
    virtual void ArchiveOperationDone(int value) { }
    virtual void DriveStateChanged(HTREEITEM item, const pf::u8 *newList, bool missing) { }
    virtual void ItemUpdated(HTREEITEM item, const pf::u8 *list) { }
    virtual void ItemsKept(HTREEITEM parent) { }
    virtual bool CanRefreshView(int value) { return false; }
    virtual bool RefreshView(int value1, int value2, int value3) { return true; }
};
