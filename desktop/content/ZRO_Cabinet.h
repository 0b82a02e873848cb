#pragma once
// A cabinet: the top level of the user's content, a child of the Duzeved
// Oruzoza owning up to 30 drawers. Besides the common data it keeps a
// display block (the icons and captions of the tree, list and preview panes
// and the skin whose look it takes). Every cabinet has exactly one Home
// section, which never leaves it: deleting or moving away the drawer that
// holds it moves the Home section to the first drawer (the move is exempt
// from the section limit, so the cabinet never loses or doubles it).
//
// Changes are told to the panels through NotifyViews; while the cabinet is
// detached (a merge, a new drawer's dialog) they are only counted.
//
// Record (version 3): byte 3; the base record; the display block (byte 2;
// tree, list, preview icon and skin GUIDs; the three captions); i32 count of
// the drawers taken into saves; their records. Version 2 lacks a Home
// section (one is added at the front of the first drawer), version 1 holds
// an ignored i32 before the count and display block 1 (an older inline look
// that is skipped, captions as i32 length and bytes), version 0 nothing.
//
// Threading: the main thread only.
// Errors: Serialize throws pf::ArchiveException; a drawer that fails to
// read is deleted and the exception passes on.

#include "desktop/content/ContentContainer.h"

class CZRO_Drawer;
class CZRO_Section;

class CZRO_Cabinet : public CContentContainer
{
public:
    static constexpr pf::u8 storedVersion = 3;
    static constexpr pf::u8 displayVersion = 2;
    // Pane codes of the panel.
    enum Pane { TreePane = 0x9000, ListPane = 0xA000, PreviewPane = 0xD000 };

    explicit CZRO_Cabinet(CZRO_BaseObject *parent = nullptr, bool isTemplate = false);
    ~CZRO_Cabinet() override;

    void Serialize(pf::Archive &ar) override;
    void CopyFrom(const CZRO_BaseObject *other) override;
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

    CZRO_Drawer *InsertDrawer(ChildPosition position, CZRO_Drawer *source, CZR_ObjectManager *manager,
        unsigned flags, QWidget *window = nullptr);
    CZRO_Drawer *AddNewDrawer(ChildPosition position, const QString &name, const QString &caption,
        const QString &tooltip, const QString &comment, const CGuid &icon, QWidget *window = nullptr);
    bool CopyDrawer(CZRO_Drawer *drawer, CZRO_Cabinet *target, ChildPosition position, unsigned flags,
        CZR_ObjectManager *manager = nullptr, QWidget *window = nullptr);
    bool MoveDrawer(
        CZRO_Drawer *drawer, CZRO_Cabinet *target, ChildPosition position, QWidget *window = nullptr);
    void NotifyViews(int code, CZRO_BaseObject *object, qintptr argument1, qintptr argument2);
    CZRO_Section *FindHomeSection(int *drawerIndex = nullptr, int *sectionIndex = nullptr) const;
    bool FindSectionByNumber(int first, int number, int &drawerIndex, int &sectionIndex) const;
    CZRO_Section *GetSectionAt(int drawerIndex, int sectionIndex) const;
    CZRO_Drawer *drawerAt(int index) const;
    // Back to the skin's looks: what 1 colours, 2 icon alignment, 3 both;
    // where 1 drawers, 2 sections, 3 both. Each changed drawer raises code
    // 8, each changed section code 13. The number of objects changed.
    int ResetDrawersAndSections(int what, int where);
    bool SetSkin(const CGuid &skin);
    void Assign(const CZRO_Cabinet &other);
    bool MakeDefaultContent();
    bool EnsureSkinAndContent();
    int CopyLinkLibraryData(const CZRO_Cabinet *source);
    bool CanRestoreDrawer() const { return m_heldChild != nullptr; }
    bool CanRestoreSection() const;
    bool RestoreSection();
    // A Home section at the front of the drawer, cloned from the Home
    // template; the section limit does not hold for it.
    CZRO_Section *AddHomeSection(CZRO_Drawer *drawer);

    // Panels that show the cabinet; answers the count (RemovePanel -1 when
    // the panel was not there).
    int AddPanel(void *panel);
    int RemovePanel(void *panel);
    bool isActive() const { return !m_panels.empty(); }

    bool isAttached() const { return m_attached; }
    void setAttached(bool attached) { m_attached = attached; }
    int pendingChanges() const { return m_pending; }
    void setPendingChanges(int count) { m_pending = count; }
    pf::u32 importFlags() const { return m_importFlags; }
    void setImportFlags(pf::u32 flags) { m_importFlags = flags; }

    CGuid paneIcon(int pane) const;
    void setPaneIcon(int pane, const CGuid &icon);
    const CGuid &skinGuid() const { return m_skin; }
    void setSkinGuid(const CGuid &skin) { m_skin = skin; }
    QString paneCaption(int pane) const;
    void setPaneCaption(int pane, const QString &caption);

    bool homeHints() const;

private:
    void serializeDisplay(pf::Archive &ar);
    void settleSkin();
    void copyDisplay(const CZRO_Cabinet &other);
    // textId: the text's string id, 0 for a text of its own.
    void hint(QWidget *window, const QString &text, int textId = 0) const;
    // The Home section goes to the front of the first drawer, or the second
    // when `leaving` is the first.
    void rescueHome(CZRO_Drawer *leaving);

    std::vector<void *> m_panels;
    bool m_attached = true;
    int m_pending = 0;
    CGuid m_treeIcon;
    CGuid m_listIcon;
    CGuid m_previewIcon;
    CGuid m_skin;
    QString m_treeCaption;
    QString m_listCaption;
    QString m_previewCaption;
    pf::u32 m_importFlags = 0;
    static bool s_confirmDelete;
};
