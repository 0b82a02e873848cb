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

class CLibraryFile;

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
    void CopySettings(const CImportTemplate &other);
    bool IsSameSettings(const CImportTemplate &other) const;

    // ---- the import run (the template's path field names the file)
    int LoadImportFile(pf::IUserPrompts &ui, CProgressSink *progress);
    int RunImport(pf::IUserPrompts &ui, CProgressSink *progress);
    int LoadLibraryFile(CLibraryFile &codec, CProgressSink *progress);
    int ImportLibraryFile(pf::IUserPrompts &ui, CLibraryFile &codec, CProgressSink *progress);
    int ReadSkinsStream(CExportFile &file, CProgressSink *progress);
    int ReadCabinetsStream(CExportFile &file, CProgressSink *progress);
    int ReadFiltersStream(CExportFile &file, CProgressSink *progress);
    int ReadImagesStream(CExportFile &file, CProgressSink *progress);
    int ReadBitmapsStream(CExportFile &file, CProgressSink *progress);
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
    int readStream(CExportFile &file, const char *stream, QStringList versions, const QString &action,
        CProgressSink *progress, const std::function<void(pf::Archive &)> &body);

    std::unique_ptr<CZR_Images> m_icons;
    std::unique_ptr<CZR_BMPManager> m_bitmaps;
    CZRO_CabinetManager *m_cabinets = nullptr;
    CZRO_SkinManager *m_skinManager = nullptr;
    CZRO_FilterManager *m_filterManager = nullptr;

    bool importedByUse(const CExpImpObjectEntry &e, int noReplaceRule, bool needUsedFlag) const;

    int m_rules[ruleCount] = { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 };
};
