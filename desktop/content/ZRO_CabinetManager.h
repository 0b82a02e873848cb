#pragma once
// The Duzeved Oruzoza: the root of the content tree. It owns the cabinets
// (each owns its drawers, each drawer its sections), keeps the tree's limits
// (128 cabinets, 30 drawers a cabinet, 30 sections a drawer), finds objects
// by GUID, passes the tree's change notices on to both panels, and writes
// its records (the desktop file's "ZR PortalsRep", export files' "ZR
// Portals"). It merges imported cabinets (MergeFrom) and answers the section
// service.
//
// Record (version 2 when stored): byte version; the base record; int32
// count; count 16-byte cabinet GUIDs (each cabinet's content is in its own
// stream). Version 1 records hold whole cabinet records instead; version 0
// holds nothing. Loading makes one cabinet per entry as it is read, so a
// count larger than the data ends in an archive exception (endOfFile)
// without allocating for it; a negative count is genericException. After
// loading, the name is the manager's again and nothing is marked modified.
//
// Export record (version 1): byte 1; int32 count of the cabinets taken into
// the export; their records.
//
// Notices pass only once the manager is attached to its parent, and only
// for attached cabinets (a merge detaches them and counts instead).
//
// Threading: the main thread only.

#include "desktop/content/ContentServices.h"
#include "desktop/content/IDesktopSectionService.h"
#include "desktop/linkclient/LinkLibClient.h"
#include "desktop/objects/ManagerObject.h"

#include <QStringList>

class CChildIntake;
class CDesktopFileStorage;
class CProgressSink;
class CZRO_Cabinet;
class CZRO_Drawer;
class CZRO_Section;
class QWidget;

// Where the cabinets live in the desktop file: their storage, its index
// stream (the manager's record) with its version text, and the progress
// texts "Loading Cabinet %d of %d" and its saving twin.
struct CabinetStreamNames
{
    const char *storage;
    const char *index;
    const char *version;
    int loadText;
    int saveText;
};

class CZRO_CabinetManager : public CManagerObject, public ContentServicesHolder, public ISectionDirectory
{
public:
    static constexpr pf::u8 storedVersion = 2;
    static constexpr pf::u8 exportVersion = 1;
    static constexpr int cabinetLimit = 128;
    static constexpr int drawerLimit = 30;
    static constexpr int sectionLimit = 30;

    // The services are not owned (null: nothing is shown).
    explicit CZRO_CabinetManager(const DesktopServices &services);
    ~CZRO_CabinetManager() override;

    void Serialize(pf::Archive &ar) override;
    void OnChildModified(CZRO_BaseObject *child) override;
    // Cabinets go only through DeleteCabinet.
    bool DeleteChild(CZRO_BaseObject *child) override;
    bool UndoRemoveChild(CZR_ObjectManager *manager) override;
    int GetImageIndex(bool selected) const override;
    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    virtual bool DeleteCabinet(CZRO_Cabinet *cabinet, bool silent, QWidget *window = nullptr);

    // Becomes the parent's last child, makes the default cabinet when there
    // is none and turns the notices on; the answer is CreateDefaultCabinet's.
    bool AttachToParent(CZRO_BaseObject *parent);
    // "Private" with "System" and its Home section when there is no
    // cabinet; false when cabinets exist.
    bool CreateDefaultCabinet();
    CZRO_Cabinet *InsertCabinet(ChildPosition position, CZRO_Cabinet *source, CZR_ObjectManager *manager,
        unsigned flags, QWidget *window = nullptr);
    // True when the container (manager, cabinet or drawer) may take one
    // more child; else the warning goes to the window when one is named.
    static bool CheckCapacity(const CZRO_BaseObject *container, QWidget *window);
    // Deletes every cabinet, last first.
    void Clear(CProgressSink *progress);
    // Index of the cabinet with that GUID (searched from the end), or -1.
    int FindCabinet(const CGuid &guid) const;
    int FindDrawer(const CGuid &guid, int &cabinetIndex) const;
    // The section's index in its drawer, or -1. The cabinet and drawer
    // indexes are hints on the way in (tried first) and the place found on
    // the way out (-1 each when nothing matched).
    int FindSection(const CGuid &guid, int &cabinetIndex, int &drawerIndex) const;
    bool SectionExists(const QString &category, const QString &guidText) const;
    // The second panel's answer, or 0 when nothing was passed on.
    int NotifyViews(
        CZRO_Cabinet *cabinet, int code, CZRO_BaseObject *object, qintptr argument1, qintptr argument2);
    int WriteExportRecord(pf::Archive &ar);
    int ReadExportRecord(pf::Archive &ar);
    // Brings the chosen objects of an imported tree in; the number taken,
    // -1 without a source.
    int MergeFrom(const CZRO_CabinetManager *source);

    // Reads or writes the cabinets in the desktop file: the index stream and
    // one stream a cabinet (named by its GUID). A load drops a cabinet whose
    // stream is missing or damaged (listed in droppedCabinets and told to the
    // user), makes the default cabinet when none is left and fails on a
    // cabinet that fails while it is read. A save writes the cabinets changed
    // since the last save (all of them into an older file) and then the
    // index; the first failure decides the answer. A code of StreamResult;
    // Failed without a manager or file.
    static int StreamCabinets(CZRO_CabinetManager *manager, CDesktopFileStorage *file,
        const CabinetStreamNames &names, bool load, bool verify, CProgressSink *progress);
    // The cabinets the last load dropped ("Cabinet k of n {GUID}").
    const QStringList &droppedCabinets() const { return m_droppedCabinets; }

    CZRO_Cabinet *cabinetAt(int index) const;
    bool holdsRemovedCabinet() const { return m_heldChild != nullptr; }
    bool notifyEnabled() const { return m_notifyEnabled; }
    IDesktopSectionService *sectionService() { return &m_service; }

    const CZRO_BaseObject *SectionCabinets() const override { return this; }
    int FindSectionPlace(const CGuid &section, int &cabinetIndex, int &drawerIndex) const override
    {
        return FindSection(section, cabinetIndex, drawerIndex);
    }

    // The Desktop Wizard over the cabinet: the drawers it makes go there. The
    // sheet's own result is not used; what it made stays made.
    void RunDesktopWizard(const CGuid &cabinet, QWidget *parent = nullptr);
    // A new object whose properties dialog is open, not yet kept: its
    // changes raise no notices (the views have not heard of it yet).
    static void SetNotificationHold(const CZRO_BaseObject *object, bool hold);
    static bool HasNotificationHold(const CZRO_BaseObject *object);
    // The wizard's state for one run: the cabinet, the drawer last made
    // (null until one is) and the section row to select again.
    const CGuid &wizardCabinet() const { return m_wizardSelection[0]; }
    const CGuid &wizardDrawer() const { return m_wizardSelection[1]; }
    const CGuid &wizardSection() const { return m_wizardSelection[2]; }
    void setWizardDrawer(const CGuid &drawer) { m_wizardSelection[1] = drawer; }
    void setWizardSection(const CGuid &section) { m_wizardSelection[2] = section; }

protected:
    // The cabinet objects the manager makes (loading, default cabinet).
    virtual CZRO_Cabinet *NewCabinet();

private:
    class SectionService : public IDesktopSectionService
    {
    public:
        explicit SectionService(CZRO_CabinetManager *owner)
            : m_owner(owner)
        {
        }
        pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
        pf::u32 AddRef() override;
        pf::u32 Release() override;
        pf::HResult GetCurrentSection(
            IDesktopObject **cabinet, IDesktopObject **drawer, IDesktopObject **section) override;
        pf::HResult GetDefaultSectionLook(DefaultSectionLook *look) override;
        pf::HResult AddSection(IDesktopObject *cabinet, IDesktopObject *drawer, qintptr position,
            const NewSectionRecord *record) override;

    private:
        CZRO_CabinetManager *m_owner;
    };

    void readCabinetInto(pf::Archive &ar, CChildIntake &intake);
    CZRO_Cabinet *fallbackDefaultCabinet();

    SectionService m_service { this };
    QStringList m_droppedCabinets;
    CGuid m_wizardSelection[3];
    bool m_notifyEnabled = false;
};
