/*
 * Decides which entries of a loaded import file come in, and holds and stores the rules behind
 * that. An entry comes in because it was selected or because something uses it, unless a
 * no-replace rule or mark keeps the desktop's own copy. The tests by index make that decision for
 * skins and filters, and the counts and the lookup by uid go through them, so their answers agree.
 */
#include "desktop/exchange/ImportTemplate.h"

#include "platform/serial/Archive.h"

#include <algorithm>

void CImportTemplate::Clear()
{
    CExpImpTemplate::Clear();
    releaseManagers();
    loadedFile.clear();
    m_settingsChanged = 0;
}

// Numbers 1 to 11 are a window onto rules 6 to 16: n = 1 reads m_rules[5], NewSections, and n = 11
// reads m_rules[15], ExistingSkins. Adding or moving a rule in that range shifts what each n
// means.
bool CImportTemplate::GetRuleFlag(int n) const
{
    return n >= 1 && n <= 11 ? m_rules[NewSections - 1 + n - 1] != 0 : false;
}

// A selection wins over the rules. Otherwise the entry must be used, and one the desktop already
// has is held back by either the rule or its own mark. Skins also need the used-skins option,
// filters do not.
bool CImportTemplate::importedByUse(const CExpImpObjectEntry &e, int noReplaceRule, bool needUsedFlag) const
{
    if (e.selected)
        return true;
    if (e.useCount < 1 || (needUsedFlag && !GetExportUsedSkins()))
        return false;
    const bool exists = e.object != nullptr;
    return !(exists && (rule(noReplaceRule) || e.importFlag));
}

bool CImportTemplate::IsSkinImported(int index) const
{
    if (index < 0 || index >= int(skins.size()))
        return false;
    return importedByUse(skins[size_t(index)], NoReplaceSkins, true);
}

bool CImportTemplate::IsFilterImported(int index) const
{
    if (index < 0 || index >= int(filters.size()))
        return false;
    return importedByUse(filters[size_t(index)], NoReplaceFilters, false);
}

int CImportTemplate::CountObjects(int kind, bool selectedOnly) const
{
    if (!selectedOnly || kind == ExchangeKind::Cabinets || kind == ExchangeKind::Drawers
        || kind == ExchangeKind::Sections || kind == ExchangeKind::FilterGroups)
        return CExpImpTemplate::CountObjects(kind, selectedOnly);
    int count = 0;
    switch (kind) {
    case ExchangeKind::Skins:
        for (int i = 0; i < int(skins.size()); ++i)
            count += IsSkinImported(i) ? 1 : 0;
        return count;
    case ExchangeKind::Filters:
        for (int i = 0; i < int(filters.size()); ++i)
            count += IsFilterImported(i) ? 1 : 0;
        return count;
    case ExchangeKind::Images:
        return int(std::count_if(images.begin(), images.end(), [this](const CExpImpStoreEntry &e) {
            return e.selected
                || (GetExportUsedImages() && e.useCount > 0 && (!rule(NoReplaceImages) || !e.reserved));
        }));
    // Used bitmaps need no option, unlike used images. With useCount 2, reserved 1 and the
    // no-replace rule set, an unselected bitmap is left out; with reserved 0 it counts.
    case ExchangeKind::Bitmaps:
        return int(std::count_if(bitmaps.begin(), bitmaps.end(), [this](const CExpImpStoreEntry &e) {
            return e.selected || (e.useCount > 0 && (!rule(NoReplaceBitmaps) || !e.reserved));
        }));
    default:
        return 0;
    }
}

// Searches from the end, so when a uid occurs twice the later entry decides.
bool CImportTemplate::IsObjectImported(int kind, const CGuid &uid) const
{
    if (kind != ExchangeKind::Skins)
        return false;
    for (int i = int(skins.size()) - 1; i >= 0; --i)
        if (skins[size_t(i)].uid == uid)
            return IsSkinImported(i);
    return false;
}

int CImportTemplate::FindFilterIndex(const CGuid &uid) const
{
    for (int i = int(filters.size()) - 1; i >= 0; --i)
        if (filters[size_t(i)].uid == uid)
            return i;
    return -1;
}

int CImportTemplate::CountSelectedGroupsListingFilter(const CGuid &uid) const
{
    int count = 0;
    for (const CExpImpObjectEntry &g : filterGroups)
        if (g.selected && groupFilters.Contains(g.uid, uid))
            ++count;
    return count;
}

// The four no-replace rules go to 1 as well, so skins, filters, images and bitmaps the desktop has
// are then kept unless selected.
void CImportTemplate::ResetRules()
{
    ResetOptions();
    std::fill(std::begin(m_rules), std::end(m_rules), 1);
    std::fill(std::begin(methodsChanged), std::end(methodsChanged), 0);
}

void CImportTemplate::ClearSelectionAndRules()
{
    ClearSelection();
    ResetRules();
}

void CImportTemplate::CopySettings(const CImportTemplate &other)
{
    if (&other == this)
        return;
    m_name = other.m_name;
    m_comment = other.m_comment;
    m_settingsChanged = other.m_settingsChanged;
    m_selectionChanged = other.m_selectionChanged;
    std::copy(std::begin(other.m_linkOptions), std::end(other.m_linkOptions), m_linkOptions);
    m_exportUsedImages = other.m_exportUsedImages;
    m_exportUsedSkins = other.m_exportUsedSkins;
    std::copy(std::begin(other.m_rules), std::end(other.m_rules), m_rules);
}

bool CImportTemplate::IsSameSettings(const CImportTemplate &other) const
{
    return m_name == other.m_name && m_comment == other.m_comment
        && std::equal(std::begin(m_linkOptions), std::end(m_linkOptions), std::begin(other.m_linkOptions))
        && std::equal(std::begin(m_rules), std::end(m_rules), std::begin(other.m_rules));
}

void CImportTemplate::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << importVersion << m_name << m_comment;
        for (int r : m_rules)
            ar << pf::i32(r);
        for (int n : storedOptionOrder)
            ar << pf::i32(m_linkOptions[n - 1]);
        ar << pf::i32(m_linkOptions[7]) << pf::i32(m_linkOptions[8]) << pf::i32(m_linkOptions[9]);
        return;
    }
    pf::u8 version = 0;
    ar >> version;
    if (version == 0)
        return;
    auto readI32 = [&ar] {
        pf::i32 v = 0;
        ar >> v;
        return int(v);
    };
    ar >> m_name >> m_comment;
    for (int &r : m_rules)
        r = readI32();
    for (int n : storedOptionOrder)
        m_linkOptions[n - 1] = readI32();
    // A version 3 record passes 3 >= 2 and 3 >= 3, then stops at 3 >= 4, so option 10 keeps the
    // value it had before the read.
    for (int n = 8; n <= 10 && version >= n - 6; ++n)
        m_linkOptions[n - 1] = readI32();
}
