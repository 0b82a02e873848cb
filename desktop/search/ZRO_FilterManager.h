#pragma once
// The Filter Manager: owns the filter list (at most 128 filters, the All
// filter always first) and the filter-group list (at most 64 groups), finds
// filters by GUID, deletes them telling their users, and fills the panels'
// filter and filter-group menus.
//
// Ownership: the lists are the manager's children, the filters and groups
// the lists'. Threading: the main thread only.

#include "desktop/objects/ManagerObject.h"

class CProgressSink;
class CZR_ObjectManager;
class CZRO_Filter;
class CZRO_FilterGroup;
class CZRO_FilterManager;

namespace pf::ui {
class Menu;
}

// The filter list and the filter-group list under the manager.
class CZRO_FilterList : public CZRO_BaseObject
{
public:
    static constexpr int maxFilters = 128;
    explicit CZRO_FilterList(CZRO_BaseObject *parent = nullptr);
    int GetImageIndex(bool) const override { return 14; }
    // The filters that are included in the save; a filter that cannot be
    // added (its GUID or name taken) aborts the load.
    void Serialize(pf::Archive &ar) override;
    // A copy of source (a blank template when null: the caller
    // passes the Template Manager's) at the position; with
    // a view, PasteSelect selects it and PasteEditLabel starts its label
    // edit. Null when the list is full (the view's user is told) or the copy
    // failed.
    CZRO_Filter *CreateFilter(
        ChildPosition position, const CZRO_Filter *source, CZR_ObjectManager *view, unsigned flags);
    // Never the All filter; a filter some groups hold goes only on the
    // user's Yes, and leaves those groups. Held for UndoRemoveChild.
    bool DeleteChild(CZRO_BaseObject *child) override;
    // A deleted filter can be restored only while the list is shown: the
    // one held goes for good when the list's row leaves the tree.
    void OnRemovedFromTree() override;
    bool holdsRemovedChild() const { return m_heldChild != nullptr; }
    CZRO_FilterManager *manager() const;
};

class CZRO_FilterGroupList : public CZRO_BaseObject
{
public:
    static constexpr int maxGroups = 64;
    explicit CZRO_FilterGroupList(CZRO_BaseObject *parent = nullptr);
    int GetImageIndex(bool) const override { return 15; }
    // As the filter list; a group read attaches itself to its filters.
    void Serialize(pf::Archive &ar) override;
    // As the filter list's; a group without filters gets the All filter.
    CZRO_FilterGroup *CreateGroup(
        ChildPosition position, const CZRO_FilterGroup *source, CZR_ObjectManager *view, unsigned flags);
    // On the user's Yes (when asked); the group leaves its filters and is
    // held for UndoRemoveChild, which links it to them again.
    bool DeleteChild(CZRO_BaseObject *child) override;
    bool UndoRemoveChild(CZR_ObjectManager *manager) override;
    // As the filter list's.
    void OnRemovedFromTree() override;
    bool holdsRemovedChild() const { return m_heldChild != nullptr; }
    CZRO_FilterManager *manager() const;
};

class CZRO_FilterManager : public CManagerObject
{
public:
    // The group index of FillFilterMenu that means every filter.
    static constexpr int allFiltersIndex = 64;
    // The submenu placeholders of FillGroupSubmenuMenu are
    // ID_FILTER_GROUP_PLACEHOLDER_FIRST + group, + allFiltersIndex for all
    // filters.

    explicit CZRO_FilterManager(const DesktopServices &services);
    ~CZRO_FilterManager() override;

    // Makes the All filter, then joins the parent: a new desktop holds
    // exactly the All filter, so its first save stores it and a reopened
    // desktop need not make it again (which would mark it changed).
    bool Attach(CZRO_BaseObject *parent) override;

    // The record of the "ZR Filters" stream: the manager, its filters, then
    // its groups (which find their filters by GUID).
    void Serialize(pf::Archive &ar) override;

    // Empties the filter and filter-group lists, showing IDS_CLEANING_FILTERS.
    void Clear(CProgressSink *progress);
    // Makes the All filter (for "*.*") at the front unless it is there.
    bool CreateDefaultFilter();
    bool hasDefaultFilter() const { return FindAllFilter() != nullptr; }

    CZRO_FilterList *filterList() const { return m_filters; }
    CZRO_FilterGroupList *groupList() const { return m_groups; }
    CZRO_Filter *FindFilter(const CGuid &guid) const;
    CZRO_Filter *FindAllFilter() const;
    CZRO_FilterGroup *FindGroup(const CGuid &guid) const;
    int filterCount() const;
    int groupCount() const;
    CZRO_Filter *filterAt(int index) const;
    CZRO_FilterGroup *groupAt(int index) const;
    int indexOfFilter(const CGuid &guid) const;

    // A new filter (group) at the end, owned by its list; null when the list
    // is full. The group starts with the All filter.
    CZRO_Filter *AddFilter(const QString &name);
    CZRO_FilterGroup *AddGroup(const QString &name);
    // Deletes without asking: the groups let the filter go, its users hear
    // event 4 (the All filter is never deleted). A group's users hear 2.
    bool RemoveFilter(CZRO_Filter *filter);
    bool RemoveGroup(CZRO_FilterGroup *group);

    // ---- an import's filters and groups (those whose include code is set)
    // The source's included filters come in by GUID: a new one is added (a
    // taken name gets a unique one; none beyond the list's limit), an
    // existing one takes the source's settings when overwrite is set and
    // its users hear of the change. Returns how many came in.
    int MergeFilters(CZRO_FilterList *target, const CZRO_FilterList *source, bool overwrite);
    // As MergeFilters for groups, after the filters: a group keeps only the
    // filters the target's manager holds (the All filter when none is left).
    int MergeFilterGroups(CZRO_FilterGroupList *target, const CZRO_FilterGroupList *source, bool overwrite);

    // ---- the panels' menus (1 when filled, 0 without a menu)
    int FillGroupMenu(
        pf::ui::Menu *menu, unsigned first, unsigned last, const CGuid &current, bool disableEmpty) const;
    int FillFilterMenu(
        pf::ui::Menu *menu, unsigned first, unsigned last, const CGuid &current, int groupIndex) const;
    int FillGroupSubmenuMenu(pf::ui::Menu *menu, unsigned first, unsigned last, const CGuid &current) const;

private:
    CZRO_FilterList *m_filters;
    CZRO_FilterGroupList *m_groups;
};
