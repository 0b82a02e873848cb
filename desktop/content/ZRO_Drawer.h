#pragma once
// A drawer: the middle level of the desktop tree, in a cabinet, holding up
// to 30 sections. It writes and reads its sections inside the cabinet's
// record and inserts, copies, moves and deletes sections, telling the panels
// through its cabinet (codes 12, 16, 17, 18). A drawer template (type 18)
// lives in the Template Manager and tells nobody.
//
// Record (version 1): byte 1; the base record; i32 count of the sections
// taken into saves; their records. Version 0 holds nothing. A loaded section
// without a link gets the desktop folder; one whose GUID another section of
// the drawer has gets a fresh GUID, one whose name is taken a unique name
// (both logged), so a damaged file loses no section.
//
// Threading: the main thread only.

#include "desktop/content/ContentContainer.h"

class CZRO_Cabinet;
class CZRO_Section;

class CZRO_Drawer : public CContentContainer
{
public:
    static constexpr pf::u8 storedVersion = 1;
    // Flag of the insert operations: tell nobody.
    static constexpr unsigned noNotify = 4;

    explicit CZRO_Drawer(CZRO_BaseObject *parent = nullptr, bool isTemplate = false);

    void Serialize(pf::Archive &ar) override;
    CZRO_BaseObject *Clone() const override;
    bool DeleteChild(CZRO_BaseObject *child) override;
    CGuid GetDefaultIconGuid() const override;
    int GetImageIndex(bool selected) const override;
    QString GetDescription() const override;
    QString GetKindName() const override;
    QString GetTitle() const override;
    int MoveChild(CZRO_BaseObject *child, int delta) override;
    void OnAttach() override;
    bool UndoRemoveChild(CZR_ObjectManager *manager) override;
    void SetConfirmDelete(bool ask) override;
    bool GetConfirmDelete() const override;
    // The program-wide "Delete ..." switch of the kind (the Options page's).
    static bool &confirmDeleteSwitch() { return s_confirmDelete; }
    pf::u32 GetKindFlags() override;

    // A copy of the source (null: the section template) at the position;
    // null when refused (the warning goes to the window when one is named).
    CZRO_Section *InsertSection(ChildPosition position, CZRO_Section *source, CZR_ObjectManager *manager,
        unsigned flags, QWidget *window = nullptr);
    bool CopySection(CZRO_Section *section, CZRO_Drawer *target, ChildPosition position, unsigned flags,
        CZR_ObjectManager *manager = nullptr, QWidget *window = nullptr);
    // The section itself moves (GUID and link kept). The Home rescue of a
    // cabinet passes ignoreLimit: a cabinet never loses its Home section.
    bool MoveSection(CZRO_Section *section, CZRO_Drawer *target, ChildPosition position,
        QWidget *window = nullptr, bool ignoreLimit = false);
    void Assign(const CZRO_Drawer &other);
    // Index of the last Home section, -1 when none.
    int FindHomeSection() const;
    CZRO_Section *sectionAt(int index) const;

    bool holdsRemovedSection() const { return m_heldChild != nullptr; }
    int homeSectionIndex() const { return m_homeIndex; }
    void setHomeSectionIndex(int index) { m_homeIndex = index; }
    pf::u32 importFlags() const { return m_importFlags; }
    void setImportFlags(pf::u32 flags) { m_importFlags = flags; }
    CZRO_Cabinet *cabinet() const;
    void NotifyViews(int code, qintptr argument1, qintptr argument2);

private:
    int m_homeIndex = -1;
    pf::u32 m_importFlags = 0;
    static bool s_confirmDelete;
};
