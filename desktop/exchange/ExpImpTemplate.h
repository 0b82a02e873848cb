#pragma once
// Export and import templates: what the user chose to carry between desktops
// (a selection tree of cabinets, drawers and sections, and entries for skins,
// filters, filter groups, images and bitmaps with their use counts) and how
// (link-kind options, the used-images and used-skins flags, the export's
// destinations and RSS channel texts).
//
// Object kinds are bit values: 1 cabinets, 2 drawers, 4 sections, 8 skins,
// 16 filters, 32 filter groups, 64 images, 128 bitmaps.
//
// Records. The base (version 4): byte 4; name, comment; int32 link-kind
// options 7, 3, 2, 1, 6, 5, 4; int32 used-images, used-skins; the pruned
// tree; the exported skins (uid, name, image uid, int32 selected, use count),
// filters (the same), filter groups (uid, name, image uid), images and
// bitmaps (uid, int32 selected, use count), each list ended by 16 zero
// bytes; int32 options 8, 9, 10 (from versions 2, 3, 4). The export
// template (version 2): byte 2; five int32 reserved; the base; the
// destination files as a count and texts (version 2 only). CGuidListMap:
// int32 key count; per key its uid, int32 n and n uids.
//
// Errors: Serialize throws pf::ArchiveException; a record that fails leaves
// the caller to reset the template (the stream's reset path). Untrusted
// input: entries and list items are made one at a time as they are read.
//
// Threading: the main thread only.

#include "desktop/exchange/ExpImpNode.h"
#include "desktop/text/Guid.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class CExportFile;
class CProgressSink;
class CZRO_BaseObject;
class CZRO_CabinetManager;
class CZRO_ExportImportManager;
class CZRO_FilterManager;
class CZRO_SkinManager;
class CZR_BMPManager;
class CZR_Images;
class QWidget;

namespace pf {
class Archive;
class IUserPrompts;
} // namespace pf

// The open desktop's stores as the engine reads and marks them; none owned.
struct ExchangeDesktop
{
    CZRO_CabinetManager *cabinets = nullptr;
    CZRO_SkinManager *skins = nullptr;
    CZRO_FilterManager *filters = nullptr;
    CZR_Images *images = nullptr;
    CZR_BMPManager *bitmaps = nullptr;
    // Makes the program-wide accessors answer an import's own stores while
    // it reads or merges (null: the desktop's again).
    std::function<void(CZR_Images *, CZR_BMPManager *, CZRO_SkinManager *)> setImportStores;
    // Sets the application's busy state (commands dropped while it is on),
    // answering the state before.
    std::function<bool(bool busy)> setBusy;
    // After an import: the panels and bars show the new objects and the
    // desktop gets its autosave occasion.
    std::function<void()> importDone;
    // What the links library says of the item an absolute list names: its
    // item kind (with the has-location flag) and its target text; false when
    // the item is none of its folders.
    std::function<bool(const pf::u8 *list, pf::u32 *kind, QString *target)> linkFolder;
    // The shell engine's folder tree dropped under a page's folder edit
    // (`height` high, the engine's folder-kind flags, `current` chosen): the
    // chosen folder, empty when none. Unset: the pages offer none.
    std::function<QString(QWidget *anchor, const QString &current, int height, pf::u32 flags)> folderDropDown
        = {};
};

// A section's links-library item as the export pages weigh it: found when
// the library knows the item; url the Internet address its target leads
// to (placeholders expanded, a ".url" file followed), empty when the target
// is none or a file-system path.
struct LinkFolderTarget
{
    bool found = false;
    pf::u32 kind = 0;
    QString url;
};
LinkFolderTarget LinkFolderTargetOf(const ExchangeDesktop &desktop, const CExpImpNode &node);

namespace ExchangeKind {
enum : int {
    Cabinets = 1,
    Drawers = 2,
    Sections = 4,
    Skins = 8,
    Filters = 16,
    FilterGroups = 32,
    Images = 64,
    Bitmaps = 128,
};
}

// Result codes of export and import steps.
namespace ExchangeResult {
enum : int {
    Done = 1,
    Failed = 0,
    WrongVersion = -1,
    BadChecksum = -4,
    Cancelled = -3,
    NothingChosen = -241,
};
}

struct CExpImpObjectEntry
{
    CGuid uid;
    CGuid imageUid;
    QString name;
    CZRO_BaseObject *object = nullptr;
    int selected = 0;
    int useCount = 0;
    int importFlag = 0;
};

struct CExpImpStoreEntry
{
    int index = -1;
    CGuid uid;
    int selected = 0;
    int useCount = 0;
    int reserved = 0;
};

class CGuidListMap
{
public:
    CGuidListMap(CExpImpTemplate *owner, int kind)
        : m_owner(owner)
        , m_kind(kind)
    {
    }

    bool Add(const CGuid &key, const std::vector<CGuid> &list);
    int GetCount(const CGuid &key) const;
    CGuid GetAt(const CGuid &key, int i) const;
    bool Contains(const CGuid &key, const CGuid &uid) const;
    int CountMappedUses(const CGuid &uid) const;
    void CopyFrom(const CGuidListMap &other);
    void RemoveAll();
    void Serialize(pf::Archive &ar);

    int keyCount() const { return int(m_keys.size()); }
    const std::vector<CGuid> &keys() const { return m_keys; }
    const std::vector<CGuid> *listOf(const CGuid &key) const;

private:
    int find(const CGuid &key) const;

    CExpImpTemplate *m_owner;
    int m_kind;
    std::vector<CGuid> m_keys;
    std::vector<std::vector<CGuid>> m_lists;
};

class CExpImpTemplate
{
public:
    static constexpr pf::u8 baseVersion = 4;
    static constexpr int linkKindCount = 10;
    // The records' order of the first seven link-kind options.
    static constexpr int storedOptionOrder[7] = { 7, 3, 2, 1, 6, 5, 4 };

    CExpImpTemplate();
    virtual ~CExpImpTemplate();
    CExpImpTemplate(const CExpImpTemplate &) = delete;
    CExpImpTemplate &operator=(const CExpImpTemplate &) = delete;

    // ---- virtual operations
    virtual bool HasSelection(bool skipTree) const;
    virtual void Clear();
    virtual bool GetExportUsedImages() const { return m_exportUsedImages != 0; }
    virtual bool GetExportUsedSkins() const { return m_exportUsedSkins != 0; }
    virtual bool GetRuleFlag(int) const { return false; }
    virtual int CountObjects(int kind, bool selectedOnly) const;
    virtual bool AttachToManager(CZRO_ExportImportManager *manager);
    virtual bool IsImportTemplate() const { return false; }
    virtual bool IsObjectImported(int, const CGuid &) const { return false; }
    virtual bool IsModified() const { return m_settingsChanged || m_selectionChanged; }
    virtual void SetFilterSelected(int index, bool selected);
    virtual void SetFilterGroupSelected(int index, bool selected);
    virtual void SetSkinSelected(int index, bool selected);
    virtual void Serialize(pf::Archive &ar);

    // ---- texts and options
    QString GetName() const { return m_name; }
    QString GetComment() const { return m_comment; }
    void SetName(const QString &name) { m_name = name; }
    void SetComment(const QString &comment) { m_comment = comment; }
    int GetLinkTypeOption(int n) const;
    void SetLinkTypeOption(int n, int value);
    void SetExportUsedImages(bool flag);
    void SetExportUsedSkins(bool flag);

    CExpImpTemplate &CopyFrom(const CExpImpTemplate &other);
    bool IsSameAs(const CExpImpTemplate &other) const;
    void ClearSelection();
    void ResetOptions();
    void RebuildImageIndex();
    bool BuildTreeFromDesktop(CZRO_BaseObject *cabinetManager);

    // ---- lookups
    CExpImpStoreEntry *FindBitmapEntry(const CGuid &uid);
    CExpImpStoreEntry *FindImageEntry(const CGuid &uid);
    int FindImageIndex(const CGuid &uid) const;
    int GetSkinRule(const CGuid &uid) const;
    int GetFilterRule(const CGuid &uid) const;
    int GetFilterGroupRule(const CGuid &uid) const;
    int GetFilterRuleAt(int index) const;
    int GetFilterGroupRuleAt(int index) const;
    bool IsFilterMarked(const CGuid &uid) const;
    bool IsSkinMarked(const CGuid &uid) const;
    bool HasAnySelection() const;

    // The exported test of each kind.
    bool IsSkinExported(const CExpImpObjectEntry &e) const;
    static bool IsFilterExported(const CExpImpObjectEntry &e) { return e.selected || e.useCount > 0; }
    static bool IsFilterGroupExported(const CExpImpObjectEntry &e) { return e.selected != 0; }
    bool IsImageExported(const CExpImpStoreEntry &e) const;
    static bool IsBitmapExported(const CExpImpStoreEntry &e) { return e.selected || e.useCount > 0; }

    // ---- use counts
    int AddImageUse(const CGuid &uid);
    int ReleaseImageUse(const CGuid &uid);
    void UpdateImageUse(const CGuid &uid, bool add);
    void ReplaceImageUse(const CGuid &oldUid, const CGuid &newUid);
    int SetSkinRule(const CGuid &uid, bool selected);
    int SetFilterRule(const CGuid &uid, bool selected);
    int SetFilterGroupRule(const CGuid &uid, bool selected);
    bool SetImageRule(const CGuid &uid, bool selected);
    bool SetBitmapRule(const CGuid &uid, bool selected);
    bool ApplySelectionTree(const CExpImpNode &pageTree);
    int CountSelectedCabinetsWithSkin(const CGuid &skin) const;
    int CountSelectedGroupsWithFilter(const CGuid &filter) const;
    int CountSkinBitmapUse(const CGuid &bitmap) const;
    int CountMappedBitmapUse(const CGuid &bitmap) const { return skinBitmaps.CountMappedUses(bitmap); }
    void RecountSkinUses();
    void RecountBitmapUses();

    // ---- the open desktop
    bool SyncWithDesktop();
    bool IsValidForDesktop();
    // Import: every node's status and desktop object from the open desktop.
    void MatchWithDesktop(CProgressSink *progress);
    void SerializeSkinBitmapMap(pf::Archive &ar);
    void SerializeGroupFilterMap(pf::Archive &ar);

    void setDesktop(const ExchangeDesktop &desktop) { m_desktop = desktop; }
    const ExchangeDesktop &desktop() const { return m_desktop; }

    // ---- fields the engine and the wizard pages reach
    QString exportPath;
    QString description;
    int passwordProtection = 0;
    QString password;

    CExpImpNode *root() const { return m_root.get(); }
    // Gives up the tree (the caller owns it) / takes one.
    std::unique_ptr<CExpImpNode> takeRoot() { return std::move(m_root); }
    void setRoot(std::unique_ptr<CExpImpNode> root) { m_root = std::move(root); }
    CZRO_ExportImportManager *manager() const { return m_manager; }

    std::vector<CExpImpObjectEntry> skins;
    std::vector<CExpImpObjectEntry> filters;
    std::vector<CExpImpObjectEntry> filterGroups;
    std::vector<CExpImpStoreEntry> images;
    std::vector<CExpImpStoreEntry> bitmaps;
    CGuidListMap skinBitmaps { this, ExchangeKind::Skins };
    CGuidListMap groupFilters { this, ExchangeKind::FilterGroups };

    bool settingsChanged() const { return m_settingsChanged != 0; }
    bool selectionChanged() const { return m_selectionChanged != 0; }
    void setChangeFlags(bool settings, bool selection)
    {
        m_settingsChanged = settings;
        m_selectionChanged = selection;
    }

protected:
    void serializeBase(pf::Archive &ar);
    bool ensureRoot();

    CZRO_ExportImportManager *m_manager = nullptr;
    std::unique_ptr<CExpImpNode> m_root;
    QString m_name;
    QString m_comment;
    int m_exportUsedImages = 1;
    int m_exportUsedSkins = 1;
    int m_settingsChanged = 0;
    int m_selectionChanged = 0;
    // Options 1 to 10 by number (the record keeps its own order).
    int m_linkOptions[linkKindCount] = { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 };
    QHash<QString, int> m_imageIndex;
    ExchangeDesktop m_desktop;

private:
    bool syncImages();
    bool syncBitmaps();
    bool syncTree();
    bool syncSkins();
    bool syncFilters();
    std::vector<CGuid> liveGroupFilters(const CExpImpObjectEntry &group) const;
};

class CExportTemplate : public CExpImpTemplate
{
public:
    static constexpr pf::u8 exportVersion = 2;
    static constexpr const char *templateStreamName = "ZR_ExportTemplate";
    static constexpr const char *templateVersionText = "ExportTemplate Ver.1.01";

    CExportTemplate() = default;

    void Serialize(pf::Archive &ar) override;
    CExportTemplate &CopyFrom(const CExportTemplate &other);
    bool IsSameAs(const CExportTemplate &other) const;
    void Reset();
    // The "ZR_ExportTemplate" stream of an export file; a result code.
    int StreamTemplate(CExportFile &file, bool loading, CProgressSink *progress);

    int copyToDestinationList = 1;
    int saveAsFile = 0;
    int sendByMail = 0;
    QStringList destinationFiles;
    // title, link, description, language, copyright, webMaster, category
    QString rssTexts[7];
    int reserved[5] = { 0, 0, 0, 0, 0 };

    // ---- run state of a copy to the destination files
    CProgressSink *progress = nullptr;
    int copyCancelled = 0;
    int copied = 0;
    int failed = 0;
    int folderMissing = 0;
    int skipped = 0;
};
