#pragma once
// A filter group: an ordered selection of filters of one Filter Manager,
// named by their GUIDs; the first is the one a panel applies when it picks
// the group. Users of the group are users of each of its filters too, and
// every filter it names lists the group among its references while the
// group is attached. Removing the last filter puts the All filter in.
//
// Threading: the main thread only. Errors: the record reader throws the
// archive's exceptions.

#include "desktop/objects/ZRO_BaseObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CCtrlTab2DDlg;
class CZRO_Filter;
class CZRO_FilterGroup;
class CZRO_FilterManager;
class IFilterUser;

// The group's Filters page of the object-manager window; the UI makes it.
class IFilterGroupPages
{
public:
    virtual ~IFilterGroupPages() = default;
    virtual void refresh(CZRO_FilterGroup *group) = 0;
    virtual void removeFromDialog(CCtrlTab2DDlg *dialog) = 0;
};

class CZRO_FilterGroup : public CZRO_BaseObject
{
public:
    using PagesFactory
        = std::function<std::unique_ptr<IFilterGroupPages>(CZRO_FilterGroup *group, CCtrlTab2DDlg *dialog)>;
    // The UI's maker of the page (none in a program without windows).
    static void setPagesFactory(PagesFactory factory);

    explicit CZRO_FilterGroup(CZRO_BaseObject *parent = nullptr, bool isTemplate = false);
    ~CZRO_FilterGroup() override;

    bool isTemplate() const { return m_template; }
    void setOwner(CZRO_FilterManager *owner) { m_owner = owner; }
    CZRO_FilterManager *owner() const { return m_owner; }

    // ---- membership
    void AddFilter(const CGuid &guid);
    void RemoveFilter(const CGuid &guid);
    CZRO_Filter *GetFilter(int index) const;
    int IndexOfFilter(const CGuid &guid) const;
    bool ContainsFilter(const CGuid &guid) const { return IndexOfFilter(guid) >= 0; }
    CZRO_Filter *GetNextFilter(const CGuid &guid) const;
    // Swaps the filter at the index with its neighbour (delta -1 or 1);
    // false when there is none.
    bool MoveFilter(int index, int delta);
    int filterCount() const { return int(m_filters.size()); }
    const std::vector<CGuid> &filterGuids() const { return m_filters; }
    // Takes the list in place of its filters, moving references and users
    // (the All filter when the list is empty).
    void SetFilters(std::vector<CGuid> guids);
    // The masks of its filters but the All filter, joined and cleaned.
    bool GetCombinedMaskText(QString &text, bool folders, bool exclude) const;
    // Every filter it names lists it again (after inserting or loading).
    void AttachReferences();
    // Every filter it names forgets it.
    void DetachReferences();

    // ---- users
    bool AddUser(IFilterUser *user);
    bool ReleaseUser(IFilterUser *user);
    bool HasUser(IFilterUser *user) const;
    void NotifyUsers(int event);

    // ---- object operations
    void Serialize(pf::Archive &ar) override;
    QString GetName(int variant = 0) const override;
    bool CanRename() const override { return true; }
    void CopyFrom(const CZRO_BaseObject *other) override;
    CZRO_BaseObject *Clone() const override;
    // Deleting asks while the program-wide "Delete Filter Group" switch is on.
    void SetConfirmDelete(bool ask) override { s_confirmDelete = ask; }
    bool GetConfirmDelete() const override { return s_confirmDelete; }
    static bool &confirmDeleteSwitch() { return s_confirmDelete; }
    CGuid GetDefaultIconGuid() const override;
    int GetImageIndex(bool selected) const override;
    QString GetDescription() const override;
    QString GetKindName() const override;
    QString GetTitle() const override;

    // ---- the object-manager window's page. It edits the membership in
    // place; Apply tells the users, Cancel puts the kept membership back.
    void CreatePropertyPages(CCtrlTab2DDlg *dialog, CZRO_BaseObject *previous) override;
    void ReleasePropertyPages(CCtrlTab2DDlg *dialog, bool pagesRemoved) override;
    bool SaveEditState(int reserved) override;
    void RestoreEditState(CZR_ObjectManager *manager) override;
    IFilterGroupPages *pages() const { return m_pages.get(); }

private:
    static inline bool s_confirmDelete = true;
    CZRO_FilterManager *m_owner = nullptr;
    std::vector<CGuid> m_filters;
    std::vector<IFilterUser *> m_users;
    bool m_template;
    std::unique_ptr<IFilterGroupPages> m_pages;
    std::optional<std::vector<CGuid>> m_saved;
};
