#pragma once
// The import template: the content of an export or library file being
// imported (the base's tree and entries) and the import rules.
//
// Entries in an import template: an object entry's object is the desktop's
// object with the same uid (null when the desktop lacks it) and its import
// flag the do-not-replace mark; a store entry's reserved value is 1 when the
// desktop holds the image or bitmap.
//
// Record (version 4): byte 4; name, comment; the 20 rule flags as int32; the
// link-kind options 7, 3, 2, 1, 6, 5, 4 and then 8, 9, 10 as far as the
// version has them (from versions 2, 3, 4). Version 1 and later read.
//
// Threading: the main thread only.

#include "desktop/exchange/ExpImpTemplate.h"

#include <QStringList>

class CContentLinkLibrary;
class CContentShell;
class CLibraryFile;
class CZRO_LinkManager;
struct ContentServices;
class DesktopServices;

#include <functional>
#include <memory>

class CImportTemplate : public CExpImpTemplate
{
public:
    static constexpr pf::u8 importVersion = 4;
    static constexpr int ruleCount = 20;
    // Rule flags by number (1-based).
    enum Rule : int {
        NewCabinets = 1,
        ExistingCabinets,
        NewDrawers,
        ExistingDrawers,
        MovedDrawers,
        NewSections,
        ExistingSections,
        MovedSections,
        NewBitmaps,
        ExistingBitmaps,
        NewFilters,
        ExistingFilters,
        NewImages,
        ExistingImages,
        NewSkins,
        ExistingSkins,
        NoReplaceSkins,
        NoReplaceFilters,
        NoReplaceImages,
        NoReplaceBitmaps,
    };

    CImportTemplate();
    ~CImportTemplate() override;

    void Clear() override;
    bool IsModified() const override { return settingsChanged(); }
    bool IsImportTemplate() const override { return true; }
    bool GetRuleFlag(int n) const override;
    int CountObjects(int kind, bool selectedOnly) const override;
    bool IsObjectImported(int kind, const CGuid &uid) const override;
    void Serialize(pf::Archive &ar) override;

    int rule(int n) const { return n >= 1 && n <= ruleCount ? m_rules[n - 1] : 0; }
    void setRule(int n, int value)
    {
        if (n >= 1 && n <= ruleCount)
            m_rules[n - 1] = value;
    }
    bool IsSkinImported(int index) const;
    bool IsFilterImported(int index) const;
    int FindFilterIndex(const CGuid &uid) const;
    int CountSelectedGroupsListingFilter(const CGuid &uid) const;
    void ResetRules();
    void ClearSelectionAndRules();

    // ---- the user's choices object by object; every change keeps the
    // image uses in step with what will come in
    void SetFilterSelected(int index, bool selected) override;
    void SetFilterGroupSelected(int index, bool selected) override;
    void SetSkinSelected(int index, bool selected) override;
    // The do-not-replace mark of a filter or skin the desktop has; false
    // when it did not change.
    bool SetFilterNoReplace(int index, bool value);
    bool SetSkinNoReplace(int index, bool value);
    // The no-replace-filters rule.
    void SetFilterSource(bool value);
    // The methods-changed flags by kind group (1, 2, 4, 8, 16; 31 any).
    bool GetKindRule(int group) const;
    void SetKindRule(int group, bool value);

    // ---- the rules carried over to the loaded file's objects
    // Asks (through ui) before overwriting methods the user changed; with
    // such changes and no ui nothing happens.
    void ApplyTemplateRules(pf::IUserPrompts *ui);
    // The children of node (the root when null).
    void ApplyTreeRules(CExpImpNode *node);
    void ApplySkinRules(bool resolve);
    void ApplyFilterRules(bool resolve);
    void ApplyFilterGroupRules(bool resolve);
    void ApplyImageRules(bool resolve);
    void ApplyBitmapRules(bool resolve);
    // Takes the states of a tree of the same shape (the wizard's edit); true
    // when anything changed.
    bool TakeTreeStates(const CExpImpNode &otherRoot);
    void CountSkinUses();
    void CountBitmapUses();
    // Every image's use count anew: the objects that will come in.
    void RecountImageUses();
    void CopySettings(const CImportTemplate &other);
    bool IsSameSettings(const CImportTemplate &other) const;

    // ---- the import run (the template's path field names the file), for
    // the desktop whose services are given: their prompts ask, and the
    // import's own managers are made with them.
    int LoadImportFile(const DesktopServices &services, CProgressSink *progress);
    int RunImport(const DesktopServices &services, CProgressSink *progress);
    int LoadLibraryFile(CLibraryFile &codec, CProgressSink *progress);
    int ImportLibraryFile(const DesktopServices &services, CLibraryFile &codec, CProgressSink *progress);
    int ReadSkinsStream(const DesktopServices &services, CExportFile &file, CProgressSink *progress);
    int ReadCabinetsStream(const DesktopServices &services, CExportFile &file, CProgressSink *progress);
    int ReadFiltersStream(const DesktopServices &services, CExportFile &file, CProgressSink *progress);
    int ReadImagesStream(CExportFile &file, CProgressSink *progress);
    int ReadBitmapsStream(const DesktopServices &services, CExportFile &file, CProgressSink *progress);
    int MarkImagesForImport();
    int MarkBitmapsForImport();
    int MarkFiltersForImport();
    int MarkFilterGroupsForImport();
    int MarkSkinsForImport();
    int MarkCabinetsForImport();
    void ResolveImageIndexes();
    void ResolveBitmapIndexes();
    void SelectAllEntries();
    // Whether the desktop holds the image, bitmap, skin (by uid).
    void MarkExistingEntries();

    CZR_Images *importIcons() const { return m_icons.get(); }
    CZR_BMPManager *importBitmaps() const { return m_bitmaps.get(); }
    CZRO_CabinetManager *importCabinets() const { return m_cabinets; }
    CZRO_SkinManager *importSkins() const { return m_skinManager; }
    CZRO_FilterManager *importFilters() const { return m_filterManager; }

    // Asks for a library file's password (the wizard's dialog).
    std::function<bool(const QString &prompt, QString *password)> passwordAsker;
    QString loadedFile;
    int methodsChanged[5] = { 0, 0, 0, 0, 0 };

private:
    void releaseManagers();
    // New cabinets for the import to read into, made with the desktop's
    // services; their sections share their links in a link manager of the
    // import's own, kept as long as the template.
    CZRO_CabinetManager *newImportCabinets(const DesktopServices &services);
    int readStream(CExportFile &file, const char *stream, QStringList versions, const QString &action,
        CProgressSink *progress, const std::function<void(pf::Archive &)> &body);

    std::unique_ptr<CZR_Images> m_icons;
    std::unique_ptr<CZR_BMPManager> m_bitmaps;
    CZRO_CabinetManager *m_cabinets = nullptr;
    CZRO_SkinManager *m_skinManager = nullptr;
    CZRO_FilterManager *m_filterManager = nullptr;
    std::unique_ptr<ContentServices> m_importContent;
    std::unique_ptr<CContentShell> m_importShell;
    std::unique_ptr<CContentLinkLibrary> m_importLibrary;
    CZRO_LinkManager *m_importLinks = nullptr;

    bool importedByUse(const CExpImpObjectEntry &e, int noReplaceRule, bool needUsedFlag) const;
    // Runs the change and moves the entry's image use when it changed
    // whether the entry comes in.
    template <typename Change> void keepFilterImageUse(int index, Change change);
    template <typename Change> void keepSkinImageUse(int index, Change change);
    void updateNodeImages(const CExpImpNode &node, bool add);

    int m_rules[ruleCount] = { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 };
};
