#pragma once
// Filters, filter groups and their two lists in the Desktop Management
// window: each item's context menu and keys on the object tree, the lists'
// Children pages (numbered rows with New, Delete, Move Up, Move Down and
// Create Copy), and the Filter Manager's list of its two lists.
//
// The All filter stays first and is never deleted or moved; templates offer
// only Undo Changes. UI thread only.

#include "desktop/content/ui/DP_Object_Children.h"
#include "desktop/content/ui/DP_Object_Tabs.h"
#include "desktop/content/ui/ObjectEditor.h"
#include "desktop/objects/ChildPosition.h"

#include <utility>

class CZRO_Filter;
class CZRO_FilterGroup;
class CZRO_FilterGroupList;
class CZRO_FilterList;
class CZR_ObjectManager;

// The commands of the tree menus, by the ids the menus carry.
namespace filtercmd {
enum : unsigned {
    NewFilter = 51000,
    InsertFilter = 51001,
    MoveUp = 51002,
    MoveDown = 51003,
    Delete = 51004,
    Rename = 51008,
    SortFilters = 51010,
    RestoreFilter = 51011,
    NewGroup = 51012,
    SortGroups = 51013,
    RestoreGroup = 51014,
    CreateCopy = 51022,
    InsertGroup = 51036,
    UndoChanges = 51037,
    AddFilter = 51046,
    AddGroup = 51049,
};
} // namespace filtercmd

// A filter or a group: the Description page with the object's own pages
// after it (they edit it in place), and the item's menu and keys.
class CFilterEditor : public CObjectEditor
{
public:
    using CObjectEditor::CObjectEditor;
    void CreatePages(CCtrlTab2DDlg *dialog) override;
    void TakeOverPages(CObjectEditor *previous) override;
    void ReleasePages(CCtrlTab2DDlg *dialog) override;
    bool ApplyPage(CCtrlTab2DDlgPage *page) override;
    bool SaveEditState() override;
    void RestoreEditState() override;

    void OnPageNotify(CCtrlTab2DDlgPage *page, bool activated) override;
    bool OnObjectKey(unsigned message, unsigned key, bool ctrl, bool shift) override;
    void ShowContextMenu(QWidget *owner, QPoint global) override;
    // false when refused (the caller beeps for keys).
    bool runCommand(unsigned command);

    // The (row, tab) the filters' pages open on: the one shown when a
    // filter's pages were last closed, back to the first once no filter is
    // in the window's tree.
    static std::pair<int, int> rememberedTab();
    static void OnFilterItemsGone();
    // A filter's Tabs row (the filter's tab in the panels' filter bar).
    CDP_Object_Tabs *tabsPage() const { return m_tabs; }

private:
    bool remembersTab() const;
    bool isGroup() const;
    bool isTemplate() const;
    // The enabled state of Delete, Move Up and Move Down.
    bool canDelete() const;
    bool canMove(int delta) const;

    CDP_Object_Tabs *m_tabs = nullptr;
    TabLooks m_savedTabs;
};

// The filter list or the filter-group list.
class CFilterListEditor : public CObjectEditor, public IChildListOwner
{
public:
    CFilterListEditor(CZR_ObjectManagerWindow *window, CZRO_BaseObject *list);

    void CreatePages(CCtrlTab2DDlg *dialog) override;
    void TakeOverPages(CObjectEditor *previous) override;
    void ReleasePages(CCtrlTab2DDlg *dialog) override;
    void RestoreEditState() override { }
    bool AllowDefaultReturn() override;
    void OnPageNotify(CCtrlTab2DDlgPage *page, bool activated) override;
    bool OnObjectKey(unsigned message, unsigned key, bool ctrl, bool shift) override;
    void ShowContextMenu(QWidget *owner, QPoint global) override;

    void UpdateChildListButtons(
        CZRO_BaseObject *child, bool oneSelected, QToolBar *toolbar, bool listHasFocus) override;
    bool ExecuteChildListCommand(unsigned command, CZRO_BaseObject *child) override;
    bool OnChildListKey(CZRO_BaseObject *child, bool ctrl, bool shift, bool alt, unsigned key) override;
    void ShowChildListMenu(CZRO_BaseObject *child, QPoint at) override;

    CDP_Object_Children *listPage() const { return m_page; }
    void RefreshListPage();

private:
    bool isGroups() const { return m_groups != nullptr; }
    int limit() const;
    int count() const;
    // A new item (from the template, or a copy of source) at the end.
    CZRO_BaseObject *create(CZRO_BaseObject *source, CZR_ObjectManager *view, unsigned flags);
    bool restore();
    void sort();

    CZRO_FilterList *m_filters = nullptr;
    CZRO_FilterGroupList *m_groups = nullptr;
    CDP_Object_Children *m_page = nullptr;
    // A Delete from the page is under way: the page renumbers itself after.
    bool m_deleting = false;
};

// A new filter or group copied from source (the Template Manager's template
// when null) into the item's list at the position.
CZRO_BaseObject *createFilterObject(CZRO_BaseObject *list, ChildPosition position, CZRO_BaseObject *source,
    CZR_ObjectManager *view, unsigned flags);

// The Desktop Management window's editors of the filters' kinds (and the
// Search Manager's count of its tree rows).
void RegisterFilterEditors();
