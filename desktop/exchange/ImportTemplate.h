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

    CImportTemplate() = default;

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

    QString loadedFile;
    int methodsChanged[5] = { 0, 0, 0, 0, 0 };

private:
    bool importedByUse(const CExpImpObjectEntry &e, int noReplaceRule, bool needUsedFlag) const;

    int m_rules[ruleCount] = { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 };
};
