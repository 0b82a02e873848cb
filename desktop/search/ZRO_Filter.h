#pragma once
// A filter: four lists of wildcard masks (files to include and exclude,
// folders to include and exclude) and two options, deciding which items a
// panel's folder view lists. The All filter (reserved GUID -1) passes
// everything. Filters keep a registry of their users (the panels), each
// held once, and the groups that contain them (the groups keep that list).
//
// Threading: the main thread only. Errors: the record reader throws the
// archive's exceptions.

#include "desktop/objects/ZRO_BaseObject.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CCtrlTab2DDlg;
class CZRO_Filter;
class CZRO_FilterGroup;
class CZRO_FilterManager;

namespace pf::shell {
class IShellFolder;
}

// An object that uses a filter or a filter group and hears of its changes.
class IFilterUser
{
public:
    // Events of the used object.
    enum Event { GroupChanged = 1, GroupDeleted = 2, FilterChanged = 3, FilterDeleted = 4 };
    virtual int OnUsedObjectChanged(CZRO_BaseObject *object, int code) = 0;

protected:
    ~IFilterUser() = default;
};

// What a filter looks at of a shell item (the attribute and name queries'
// answers), so the rules can be tested without a folder.
struct FilterItemFacts
{
    pf::u32 attributes = 0;
    bool hasParsingPath = false;
    QString parsingPath;
    bool hasInFolderName = false;
    QString inFolderName;
    bool hasNormalName = false;
    QString normalName;
    // For a file-system folder: the path is no directory but an existing
    // file that is no archive the engine shows as a folder.
    bool folderIsPlainFile = false;
};

// The filter's pages of the object-manager window (Files, Folders, and the
// groups that use it); the UI makes them.
class IFilterPages
{
public:
    virtual ~IFilterPages() = default;
    // The controls show the filter's values again (Cancel, another filter).
    virtual void refresh(CZRO_Filter *filter) = 0;
    // The groups' list again.
    virtual void refreshReferences() = 0;
    virtual void removeFromDialog(CCtrlTab2DDlg *dialog) = 0;
};

// The status text of a filter or group: the string's "%s" made its display
// name, followed by its comment, or else its tooltip when that says more.
QString FilterObjectDescription(const CZRO_BaseObject &object, int stringId);

class CZRO_Filter : public CZRO_BaseObject
{
public:
    static constexpr int maskBufferSize = 1040;
    using PagesFactory
        = std::function<std::unique_ptr<IFilterPages>(CZRO_Filter *filter, CCtrlTab2DDlg *dialog)>;
    // The UI's maker of the pages (none in a program without windows).
    static void setPagesFactory(PagesFactory factory);

    explicit CZRO_Filter(CZRO_BaseObject *parent = nullptr, bool isTemplate = false);
    ~CZRO_Filter() override;

    bool isTemplate() const { return m_template; }
    // The filter whose GUID is the reserved identifier -1.
    bool isAllFilter() const;
    void setOwner(CZRO_FilterManager *owner) { m_owner = owner; }
    CZRO_FilterManager *owner() const { return m_owner; }

    // ---- masks
    // Splits at ';' up to the first empty piece into the file include list
    // (and the folder include list with alsoFolders); 0 without text.
    int ParseMaskList(const QString &text, bool alsoFolders, bool clearFirst);
    // The chosen list joined with ';'; whether it is non-empty.
    bool GetMaskText(QString &text, bool folders, bool exclude) const;
    void CopySettings(const CZRO_Filter &other);
    // The base values (GUID included), then the settings.
    void CopyValues(const CZRO_Filter &other);
    QStringList &fileIncludes() { return m_fileInclude; }
    QStringList &fileExcludes() { return m_fileExclude; }
    QStringList &folderIncludes() { return m_folderInclude; }
    QStringList &folderExcludes() { return m_folderExclude; }
    bool showFolders() const { return m_showFolders != 0; }
    void setShowFolders(bool on) { m_showFolders = on ? 1 : 0; }
    bool filterShortcutTargets() const { return m_filterShortcutTargets != 0; }
    void setFilterShortcutTargets(bool on) { m_filterShortcutTargets = on ? 1 : 0; }

    // Cleans (when clean) and checks a mask text: 0 when it is good, else
    // the id of the message that says why (forbidden character, ";;").
    static unsigned CheckFilterText(QString &text, bool clean);
    // The shell's wildcard test: '*' any run, '?' one character, case
    // ignored; "*.*" matches every name, as the shell's test does.
    static bool MatchSpec(const QString &name, const QString &mask);

    // ---- matching (true: listed)
    bool MatchFileName(const QString &name) const;
    bool MatchFolderName(const QString &name) const;
    // 0 show, 1 hide, or the failing status of the attribute query.
    // archiveExtensions: the suffixes (".zip") the engine shows as folders.
    pf::HResult TestShellItem(
        pf::shell::IShellFolder *folder, const pf::u8 *item, const QStringList &archiveExtensions) const;
    // The rules of TestShellItem over the answers already gathered (the
    // shortcut already resolved when the option asks for it).
    int TestItemFacts(const FilterItemFacts &facts, const QStringList &archiveExtensions) const;
    // 0 show, 1 hide by the item's name against the file masks.
    int TestNamedItem(const QString &name) const;

    // ---- users and groups
    bool AddUser(IFilterUser *user);
    bool ReleaseUser(IFilterUser *user);
    bool HasUser(IFilterUser *user) const;
    int userCount() const { return int(m_users.size()); }
    void NotifyUsers(int event);
    void AddGroupRef(CZRO_FilterGroup *group);
    void RemoveGroupRef(CZRO_FilterGroup *group);
    bool IsReferencedBy(const CZRO_FilterGroup *group) const;
    const std::vector<CZRO_FilterGroup *> &groupRefs() const { return m_groupRefs; }
    // Every group lets this filter go (and tells its users); true when no
    // reference is left.
    bool DetachFromGroups();

    // ---- object operations
    void Serialize(pf::Archive &ar) override;
    QString GetName(int variant = 0) const override;
    int CompareName(const CZRO_BaseObject *other) const override;
    bool CanRename() const override { return true; }
    void CopyFrom(const CZRO_BaseObject *other) override;
    CZRO_BaseObject *Clone() const override;
    // Deleting asks while the program-wide "Delete Filter" switch is on.
    void SetConfirmDelete(bool ask) override { s_confirmDelete = ask; }
    bool GetConfirmDelete() const override { return s_confirmDelete; }
    static bool &confirmDeleteSwitch() { return s_confirmDelete; }
    CGuid GetDefaultIconGuid() const override;
    int GetImageIndex(bool selected) const override;
    QString GetDescription() const override;
    QString GetKindName() const override;
    QString GetTitle() const override;
    // The All filter's fixed values and masks.
    void MakeAllFilter();

    // ---- the object-manager window's pages. The pages edit the mask lists
    // in place; Apply keeps the edits, Cancel puts the kept state back.
    void CreatePropertyPages(CCtrlTab2DDlg *dialog, CZRO_BaseObject *previous) override;
    void ReleasePropertyPages(CCtrlTab2DDlg *dialog, bool pagesRemoved) override;
    bool SaveEditState(int reserved) override;
    void RestoreEditState(CZR_ObjectManager *manager) override;
    IFilterPages *pages() const { return m_pages.get(); }

private:
    static inline bool s_confirmDelete = true;
    CZRO_FilterManager *m_owner = nullptr;
    std::vector<IFilterUser *> m_users;
    std::vector<CZRO_FilterGroup *> m_groupRefs;
    QStringList m_fileInclude;
    QStringList m_fileExclude;
    QStringList m_folderInclude;
    QStringList m_folderExclude;
    pf::u32 m_showFolders = 1;
    pf::u32 m_filterShortcutTargets = 0;
    std::unique_ptr<IFilterPages> m_pages;
    struct EditState
    {
        QStringList lists[4];
        pf::u32 showFolders = 1;
        pf::u32 filterShortcutTargets = 0;
    };
    std::optional<EditState> m_saved;
    bool m_template;
};
