/*
 * Holds what the user chose to export or import as a selection tree plus flat lists of skins,
 * filters, filter groups, images and bitmaps, and stores it as a template record. Choices feed use
 * counts: selected sections, drawers, cabinets, skins, filters and groups add a use to the images
 * they show, selected cabinets to skins, selected groups to filters, and exported skins to
 * bitmaps. Image counts are adjusted step by step as choices change, while skin and bitmap counts
 * can be recounted from scratch. Images are found through an index of list positions, which has to
 * be rebuilt whenever the list is replaced. Synchronising with the desktop refreshes images before
 * anything that changes their counts, and the tree before the skins counted from it.
 */
#include "desktop/exchange/ExpImpTemplate.h"

#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/exchange/ExchangeLogging.h"
#include "desktop/file/DesktopStream.h"
#include "desktop/file/ExportFile.h"
#include "desktop/file/ProgressSink.h"
#include "desktop/looks/ZRO_Skin.h"
#include "desktop/looks/ZRO_SkinManager.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/search/ZRO_Filter.h"
#include "desktop/search/ZRO_FilterGroup.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "platform/serial/Archive.h"

#include <algorithm>

namespace {

// Program-wide cursor of FindImageEntry.
size_t g_imageCursor = 0;

// Searches from the end, so of two entries with the same uid the later one is found; -1 when there
// is none.
template <typename E> int findLast(const std::vector<E> &list, const CGuid &uid)
{
    for (int i = int(list.size()) - 1; i >= 0; --i)
        if (list[size_t(i)].uid == uid)
            return i;
    return -1;
}

// Ends a list in the stream. The reading loops in serializeBase stop at the first null uid, so a
// list needs no stored count, but an entry whose own uid is null would cut its list short.
void writeNullUid(pf::Archive &ar)
{
    CGuid zero;
    zero.Serialize(ar);
}

pf::i32 readI32(pf::Archive &ar)
{
    pf::i32 v = 0;
    ar >> v;
    return v;
}

// A partly checked cabinet counts as selected. The state is compared as a whole, so a value
// carrying the CheckDisabled bit, such as 4 or 5, does not count.
bool checkedOrMixed(const CExpImpNode &node)
{
    const int s = node.GetCheckState();
    return s == CExpImpNode::CheckAll || s == CExpImpNode::CheckMixed;
}

// A section that is checked but disabled counts as off, and so does a checked value other than 1.
bool sectionOn(const CExpImpNode &n)
{
    return n.checked == 1 && n.disabled == 0;
}

} // namespace

// ---- CGuidListMap

int CGuidListMap::find(const CGuid &key) const
{
    // Searching backwards makes the later list win if a loaded stream holds one key twice: Add
    // replaces the list of a known key, but Serialize appends keys without looking for an earlier
    // one.
    for (int i = int(m_keys.size()) - 1; i >= 0; --i)
        if (m_keys[size_t(i)] == key)
            return i;
    return -1;
}

// The pointer leads into m_lists, so it is good only until the map is next changed. Null means an
// unknown key, which GetCount reports as 0, the same as an empty list.
const std::vector<CGuid> *CGuidListMap::listOf(const CGuid &key) const
{
    const int i = find(key);
    return i < 0 ? nullptr : &m_lists[size_t(i)];
}

bool CGuidListMap::Add(const CGuid &key, const std::vector<CGuid> &list)
{
    const int i = find(key);
    if (i >= 0) {
        m_lists[size_t(i)] = list;
        return true;
    }
    // Keys and lists are matched by position, so both vectors must grow and be cleared together.
    m_keys.push_back(key);
    m_lists.push_back(list);
    return true;
}

int CGuidListMap::GetCount(const CGuid &key) const
{
    const auto *list = listOf(key);
    return list ? int(list->size()) : 0;
}

// An unknown key or an index out of range gives the null uid instead of failing.
CGuid CGuidListMap::GetAt(const CGuid &key, int i) const
{
    const auto *list = listOf(key);
    return list && i >= 0 && i < int(list->size()) ? (*list)[size_t(i)] : CGuid();
}

bool CGuidListMap::Contains(const CGuid &key, const CGuid &uid) const
{
    const auto *list = listOf(key);
    return list && std::find(list->begin(), list->end(), uid) != list->end();
}

// Adds up how often the uid occurs in the lists of those keys the owner reports as imported.
// Repeats within a list count: with imported keys holding {A, B, A} and {A}, the result for A is
// 3. Without an owner it is 0.
int CGuidListMap::CountMappedUses(const CGuid &uid) const
{
    int sum = 0;
    for (int i = int(m_keys.size()) - 1; i >= 0; --i)
        if (m_owner && m_owner->IsObjectImported(m_kind, m_keys[size_t(i)]))
            sum += int(std::count(m_lists[size_t(i)].begin(), m_lists[size_t(i)].end(), uid));
    return sum;
}

void CGuidListMap::CopyFrom(const CGuidListMap &other)
{
    // The own lists are emptied before the copy starts, so the other map must not be this one. The
    // owner and the kind of this map stay as they are.
    RemoveAll();
    for (size_t i = 0; i < other.m_keys.size(); ++i)
        Add(other.m_keys[i], other.m_lists[i]);
}

void CGuidListMap::RemoveAll()
{
    m_keys.clear();
    m_lists.clear();
}

// Stored as an int32 key count, then for each key its uid, an int32 list length and the uids of
// the list.
void CGuidListMap::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << pf::i32(m_keys.size());
        for (size_t i = 0; i < m_keys.size(); ++i) {
            m_keys[i].Serialize(ar);
            ar << pf::i32(m_lists[i].size());
            for (CGuid uid : m_lists[i])
                uid.Serialize(ar);
        }
        return;
    }
    RemoveAll();
    const pf::i32 keys = readI32(ar);
    if (keys < 0)
        throw pf::ArchiveException(pf::ArchiveException::genericException);
    // Nothing is reserved from the stored counts; the lists grow as uids are read. A key is added
    // only once its whole list has been read, so when a read throws, m_keys and m_lists still
    // match and hold the keys completed so far.
    for (pf::i32 k = 0; k < keys; ++k) {
        CGuid key;
        key.Serialize(ar);
        const pf::i32 n = readI32(ar);
        if (n < 0)
            throw pf::ArchiveException(pf::ArchiveException::genericException);
        std::vector<CGuid> list;
        for (pf::i32 i = 0; i < n; ++i) {
            CGuid uid;
            uid.Serialize(ar);
            list.push_back(uid);
        }
        m_keys.push_back(key);
        m_lists.push_back(std::move(list));
    }
}

// ---- CExpImpTemplate: the virtual operations

CExpImpTemplate::CExpImpTemplate() = default;
CExpImpTemplate::~CExpImpTemplate() = default;

// Looks at the user's own ticks and ignores use counts in the lists, so a skin that is merely used
// by a cabinet does not count here, while HasAnySelection may count it. With skipTree the sections
// are left out of the answer.
bool CExpImpTemplate::HasSelection(bool skipTree) const
{
    auto anySelected = [](const auto &list) {
        return std::any_of(list.begin(), list.end(), [](const auto &e) { return e.selected != 0; });
    };
    if (anySelected(filterGroups) || anySelected(filters) || anySelected(skins) || anySelected(bitmaps)
        || anySelected(images))
        return true;
    if (skipTree)
        return false;
    return m_root && m_root->CountNodes(CExpImpNode::Section, true) > 0;
}

// Empties the tree but keeps the root node, so pointers to the root stay good. The options, name,
// comment and the two uid maps are not touched, which lets serializeBase read the options first
// and call this afterwards.
void CExpImpTemplate::Clear()
{
    if (m_root)
        m_root->DeleteChildren();
    skins.clear();
    filters.clear();
    filterGroups.clear();
    images.clear();
    m_imageIndex.clear();
    bitmaps.clear();
}

// Use alone is enough only while the option is on: an unselected skin with a use count of 2 is
// exported with the option set and left out without it.
bool CExpImpTemplate::IsSkinExported(const CExpImpObjectEntry &e) const
{
    return e.selected || (e.useCount > 0 && GetExportUsedSkins());
}

bool CExpImpTemplate::IsImageExported(const CExpImpStoreEntry &e) const
{
    return e.selected || (e.useCount > 0 && GetExportUsedImages());
}

// With selectedOnly the count follows the export rules, so items that go along because they are
// used can be included; without it the plain list size is returned. An unknown kind gives 0.
int CExpImpTemplate::CountObjects(int kind, bool selectedOnly) const
{
    auto count = [selectedOnly](const auto &list, auto exported) {
        if (!selectedOnly)
            return int(list.size());
        return int(std::count_if(list.begin(), list.end(), exported));
    };
    switch (kind) {
    case ExchangeKind::Cabinets:
    case ExchangeKind::Drawers:
    case ExchangeKind::Sections:
        // The kind is handed on unchanged, so these three ExchangeKind values have to agree with
        // the node kinds 1, 2 and 4.
        return m_root ? m_root->CountNodes(kind, selectedOnly) : 0;
    case ExchangeKind::Skins:
        return count(skins, [this](const CExpImpObjectEntry &e) { return IsSkinExported(e); });
    case ExchangeKind::Filters:
        return count(filters, [](const CExpImpObjectEntry &e) { return IsFilterExported(e); });
    case ExchangeKind::FilterGroups:
        return count(filterGroups, [](const CExpImpObjectEntry &e) { return IsFilterGroupExported(e); });
    case ExchangeKind::Images:
        return count(images, [this](const CExpImpStoreEntry &e) { return IsImageExported(e); });
    case ExchangeKind::Bitmaps:
        return count(bitmaps, [](const CExpImpStoreEntry &e) { return IsBitmapExported(e); });
    default:
        return 0;
    }
}

// Leaves an empty tree, not merely an existing one: a root that is already there loses its
// children. Callers that want to keep the tree test m_root first, as serializeBase does.
bool CExpImpTemplate::ensureRoot()
{
    if (m_root) {
        m_root->DeleteChildren();
        return true;
    }
    try {
        m_root = std::make_unique<CExpImpNode>(this, nullptr);
    } catch (const std::bad_alloc &) {
        m_root.reset();
        return false;
    }
    return true;
}

// Setting the manager also empties the selection tree, while the lists keep their contents.
bool CExpImpTemplate::AttachToManager(CZRO_ExportImportManager *manager)
{
    m_manager = manager;
    return ensureRoot();
}

// ---- options and copies

int CExpImpTemplate::GetLinkTypeOption(int n) const
{
    // Options are numbered from 1 while the array starts at 0; a number out of range reads as 0,
    // the same as an option that is off.
    return n >= 1 && n <= linkKindCount ? m_linkOptions[n - 1] : 0;
}

void CExpImpTemplate::SetLinkTypeOption(int n, int value)
{
    if (n < 1 || n > linkKindCount)
        return;
    // The change flag is raised only when the value differs, so setting an option to what it
    // already is does not mark the template as edited.
    if (m_linkOptions[n - 1] != value)
        m_settingsChanged = 1;
    m_linkOptions[n - 1] = value;
}

// Image use counts are kept whether this option is on or off, and IsImageExported reads the option
// when asked, so no count has to change here. SetExportUsedSkins differs, because there the option
// decides whether a used skin's image is counted.
void CExpImpTemplate::SetExportUsedImages(bool flag)
{
    if (GetExportUsedImages() == flag)
        return;
    m_exportUsedImages = flag ? 1 : 0;
    m_settingsChanged = 1;
}

// Takes over the choices, the options and the change flags, but leaves m_manager and m_desktop
// alone, so the copy stays tied to its own desktop. The early return for self-copy matters because
// ensureRoot would otherwise empty the tree that is about to be copied.
CExpImpTemplate &CExpImpTemplate::CopyFrom(const CExpImpTemplate &other)
{
    if (&other == this)
        return *this;
    m_name = other.m_name;
    m_comment = other.m_comment;
    m_settingsChanged = other.m_settingsChanged;
    m_selectionChanged = other.m_selectionChanged;
    std::copy(std::begin(other.m_linkOptions), std::end(other.m_linkOptions), m_linkOptions);
    m_exportUsedImages = other.m_exportUsedImages;
    m_exportUsedSkins = other.m_exportUsedSkins;
    if (ensureRoot() && other.m_root)
        m_root->CopyFrom(*other.m_root);
    skins = other.skins;
    filters = other.filters;
    filterGroups = other.filterGroups;
    images = other.images;
    bitmaps = other.bitmaps;
    // The index holds positions in the image list, so the old one would point at wrong entries
    // after the assignment.
    RebuildImageIndex();
    skinBitmaps.CopyFrom(other.skinBitmaps);
    groupFilters.CopyFrom(other.groupFilters);
    return *this;
}

bool CExpImpTemplate::IsSameAs(const CExpImpTemplate &other) const
{
    // The change flags take part in the comparison, so a template whose option was switched off
    // and on again differs from an untouched copy although the options are equal.
    if (m_name != other.m_name || m_comment != other.m_comment || m_settingsChanged != other.m_settingsChanged
        || m_selectionChanged != other.m_selectionChanged
        || !std::equal(std::begin(m_linkOptions), std::end(m_linkOptions), std::begin(other.m_linkOptions))
        || m_exportUsedImages != other.m_exportUsedImages || m_exportUsedSkins != other.m_exportUsedSkins)
        return false;
    if (bool(m_root) != bool(other.m_root) || (m_root && !m_root->IsSameTree(*other.m_root, true, true)))
        return false;
    // Lists are compared position by position, so the same entries in another order count as
    // different. Names, icon uids and live object pointers are not compared, and neither are the
    // two uid maps.
    auto same = [](const auto &a, const auto &b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].uid != b[i].uid || a[i].selected != b[i].selected || a[i].useCount != b[i].useCount)
                return false;
        return true;
    };
    return same(skins, other.skins) && same(filters, other.filters) && same(filterGroups, other.filterGroups)
        && same(images, other.images) && same(bitmaps, other.bitmaps);
}

// Switches every link option and both used-item options on, and marks the template as unedited.
void CExpImpTemplate::ResetOptions()
{
    m_settingsChanged = 0;
    m_selectionChanged = 0;
    std::fill(std::begin(m_linkOptions), std::end(m_linkOptions), 1);
    m_exportUsedImages = 1;
    m_exportUsedSkins = 1;
}

// Keeps the nodes and list entries and resets only the choices on them. Use counts go to zero
// together with the selections, since they count selected users and would otherwise keep
// unselected items in the export.
void CExpImpTemplate::ClearSelection()
{
    ResetOptions();
    if (m_root) {
        m_root->ClearChecked();
        m_root->ClearDisabled();
    }
    auto clear = [](auto &list) {
        for (auto &e : list) {
            e.selected = 0;
            e.useCount = 0;
        }
    };
    clear(skins);
    clear(filters);
    clear(filterGroups);
    clear(images);
    clear(bitmaps);
    m_settingsChanged = 0;
    m_selectionChanged = 0;
}

// Must run after the image list is replaced, before the next FindImageIndex. Positions are stored
// rather than pointers, so a reallocation of the vector alone does no harm.
void CExpImpTemplate::RebuildImageIndex()
{
    m_imageIndex.clear();
    for (size_t i = 0; i < images.size(); ++i)
        m_imageIndex.insert(images[i].uid.Format(), int(i));
}

bool CExpImpTemplate::BuildTreeFromDesktop(CZRO_BaseObject *cabinetManager)
{
    if (!cabinetManager)
        return false;
    try {
        // The new tree is built on the side and takes the place of m_root only when complete, so a
        // failure leaves the earlier tree in use.
        auto root = std::make_unique<CExpImpNode>(this, nullptr);
        if (!root->BuildFromObject(cabinetManager))
            return false;
        m_root = std::move(root);
        return true;
    } catch (const std::bad_alloc &) {
        return false;
    }
}

// ---- lookups

CExpImpStoreEntry *CExpImpTemplate::FindBitmapEntry(const CGuid &uid)
{
    const int i = findLast(bitmaps, uid);
    return i < 0 ? nullptr : &bitmaps[size_t(i)];
}

// Starts after the last hit, which makes lookups in list order cheap. The cursor is shared by all
// templates and is only a starting hint: the search wraps round the whole list. With 5 images and
// the cursor at 3 it tries 3, 4, 0, 1, 2; a hit at 4 leaves the cursor at 5, which the next call
// resets to 0. The returned pointer is good until the list changes.
CExpImpStoreEntry *CExpImpTemplate::FindImageEntry(const CGuid &uid)
{
    if (images.empty())
        return nullptr;
    if (g_imageCursor >= images.size())
        g_imageCursor = 0;
    const size_t start = g_imageCursor;
    size_t i = start;
    do {
        if (images[i].uid == uid) {
            g_imageCursor = i + 1;
            return &images[i];
        }
        i = (i + 1) % images.size();
    } while (i != start);
    return nullptr;
}

// The null uid stands for "no image" and is answered with -1 before the index is asked. The
// position found is right only while the index matches the list.
int CExpImpTemplate::FindImageIndex(const CGuid &uid) const
{
    if (uid == CGuid())
        return -1;
    return m_imageIndex.value(uid.Format(), -1);
}

// Returns 0 for an uid that is not in the list as well as for an unselected skin, so the two cases
// cannot be told apart here.
int CExpImpTemplate::GetSkinRule(const CGuid &uid) const
{
    const int i = findLast(skins, uid);
    return i < 0 ? 0 : skins[size_t(i)].selected;
}

int CExpImpTemplate::GetFilterRule(const CGuid &uid) const
{
    const int i = findLast(filters, uid);
    return i < 0 ? 0 : filters[size_t(i)].selected;
}

int CExpImpTemplate::GetFilterGroupRule(const CGuid &uid) const
{
    const int i = findLast(filterGroups, uid);
    return i < 0 ? 0 : filterGroups[size_t(i)].selected;
}

int CExpImpTemplate::GetFilterRuleAt(int index) const
{
    return index >= 0 && index < int(filters.size()) ? filters[size_t(index)].selected : 0;
}

int CExpImpTemplate::GetFilterGroupRuleAt(int index) const
{
    return index >= 0 && index < int(filterGroups.size()) ? filterGroups[size_t(index)].selected : 0;
}

// Marked means used by a selected group, whether or not the user also ticked the filter itself.
bool CExpImpTemplate::IsFilterMarked(const CGuid &uid) const
{
    const int i = findLast(filters, uid);
    return i >= 0 && filters[size_t(i)].useCount > 0;
}

// Unlike filters, skins are marked by use only while used skins are exported.
bool CExpImpTemplate::IsSkinMarked(const CGuid &uid) const
{
    const int i = findLast(skins, uid);
    return GetExportUsedSkins() && i >= 0 && skins[size_t(i)].useCount > 0;
}

// Goes by CountObjects, so skins and images that go along only because they are used count too, as
// far as the options allow.
bool CExpImpTemplate::HasAnySelection() const
{
    return CountObjects(ExchangeKind::Skins, true) > 0 || CountObjects(ExchangeKind::Filters, true) > 0
        || CountObjects(ExchangeKind::FilterGroups, true) > 0 || CountObjects(ExchangeKind::Images, true) > 0
        || CountObjects(ExchangeKind::Bitmaps, true) > 0
        || (m_root && m_root->CountNodes(CExpImpNode::Section, true) > 0);
}

// ---- use counts

int CExpImpTemplate::AddImageUse(const CGuid &uid)
{
    // An object without an image is no error: the result is 1 and nothing is counted. Otherwise
    // the new count is returned, or -1 for an image that is not in the list.
    if (uid == CGuid())
        return 1;
    const int i = FindImageIndex(uid);
    if (i < 0 || i >= int(images.size()))
        return -1;
    return ++images[size_t(i)].useCount;
}

// Nothing stops the count at zero, so a release must match an earlier AddImageUse. The null uid
// gives -1, because FindImageIndex rejects it.
int CExpImpTemplate::ReleaseImageUse(const CGuid &uid)
{
    const int i = FindImageIndex(uid);
    if (i < 0 || i >= int(images.size()))
        return -1;
    return --images[size_t(i)].useCount;
}

void CExpImpTemplate::UpdateImageUse(const CGuid &uid, bool add)
{
    if (add)
        AddImageUse(uid);
    else
        ReleaseImageUse(uid);
}

void CExpImpTemplate::ReplaceImageUse(const CGuid &oldUid, const CGuid &newUid)
{
    if (oldUid == CGuid())
        return;
    if (FindImageIndex(oldUid) >= 0)
        ReleaseImageUse(oldUid);
    if (FindImageIndex(newUid) >= 0)
        AddImageUse(newUid);
}

void CExpImpTemplate::SetSkinSelected(int index, bool selected)
{
    // Asking for the state the skin already has must end here, since the image count below would
    // otherwise move twice for one choice.
    if (index < 0 || index >= int(skins.size()) || (skins[size_t(index)].selected != 0) == selected)
        return;
    CExpImpObjectEntry &e = skins[size_t(index)];
    e.selected = selected ? 1 : 0;
    m_selectionChanged = 1;
    // A skin adds one use to its image, whether it is selected, used or both. With the option on
    // and two cabinets using the skin, its image is already counted, so ticking or unticking
    // changes nothing; with the option off the tick itself adds or removes the use.
    if (!(GetExportUsedSkins() && e.useCount > 0))
        UpdateImageUse(e.imageUid, selected);
}

void CExpImpTemplate::SetFilterSelected(int index, bool selected)
{
    if (index < 0 || index >= int(filters.size()) || (filters[size_t(index)].selected != 0) == selected)
        return;
    CExpImpObjectEntry &e = filters[size_t(index)];
    e.selected = selected ? 1 : 0;
    m_selectionChanged = 1;
    // A filter in use by a selected group already holds its image, so the tick moves the image
    // count only when no group uses the filter. Filters have no option to consult, unlike skins.
    if (e.useCount == 0)
        UpdateImageUse(e.imageUid, selected);
}

// An import takes the members from the map stored in the template; an export asks the desktop
// group itself. An unknown group gives an empty list, so callers then change or count nothing.
std::vector<CGuid> CExpImpTemplate::liveGroupFilters(const CExpImpObjectEntry &group) const
{
    if (IsImportTemplate()) {
        const auto *list = groupFilters.listOf(group.uid);
        return list ? *list : std::vector<CGuid>();
    }
    auto *live = dynamic_cast<CZRO_FilterGroup *>(group.object);
    // The entry may carry no object, for instance after loading, since object pointers are not
    // stored; the group is then looked up by uid.
    if (!live && m_desktop.filters)
        live = m_desktop.filters->FindGroup(group.uid);
    return live ? live->filterGuids() : std::vector<CGuid>();
}

void CExpImpTemplate::SetFilterGroupSelected(int index, bool selected)
{
    if (index < 0 || index >= int(filterGroups.size())
        || (filterGroups[size_t(index)].selected != 0) == selected)
        return;
    CExpImpObjectEntry &g = filterGroups[size_t(index)];
    g.selected = selected ? 1 : 0;
    m_selectionChanged = 1;
    UpdateImageUse(g.imageUid, selected);
    // Every member filter gains or loses a use, but its image count changes only when the filter
    // starts or stops being used. If two groups holding an unticked filter are selected in turn,
    // its count goes 0, 1, 2 and the image gains one use at the first step; the image gets it back
    // when both groups are off again. Members missing from the filter list are skipped.
    for (const CGuid &uid : liveGroupFilters(g)) {
        const int f = findLast(filters, uid);
        if (f < 0)
            continue;
        CExpImpObjectEntry &e = filters[size_t(f)];
        const bool usedBefore = e.useCount > 0;
        e.useCount += selected ? 1 : -1;
        if (!e.selected && usedBefore != (e.useCount > 0))
            UpdateImageUse(e.imageUid, e.useCount > 0);
    }
}

void CExpImpTemplate::SetExportUsedSkins(bool flag)
{
    if (GetExportUsedSkins() == flag)
        return;
    m_exportUsedSkins = flag ? 1 : 0;
    // Only skins that are used but not ticked depend on this option. A ticked skin keeps its image
    // counted either way, and an unused, unticked one never had it counted.
    for (const CExpImpObjectEntry &e : skins)
        if (e.useCount > 0 && !e.selected)
            UpdateImageUse(e.imageUid, flag);
    m_settingsChanged = 1;
}

// Returns the position of the skin, or -1 when it is unknown; the position is no sign that
// anything changed. Going through SetSkinSelected keeps the image counts in step.
int CExpImpTemplate::SetSkinRule(const CGuid &uid, bool selected)
{
    const int i = findLast(skins, uid);
    if (i >= 0)
        SetSkinSelected(i, selected);
    return i;
}

int CExpImpTemplate::SetFilterRule(const CGuid &uid, bool selected)
{
    const int i = findLast(filters, uid);
    if (i >= 0)
        SetFilterSelected(i, selected);
    return i;
}

int CExpImpTemplate::SetFilterGroupRule(const CGuid &uid, bool selected)
{
    const int i = findLast(filterGroups, uid);
    if (i >= 0)
        SetFilterGroupSelected(i, selected);
    return i;
}

// An image's own tick and its use count are kept apart, so no count moves here; false means the
// image is not in the list.
bool CExpImpTemplate::SetImageRule(const CGuid &uid, bool selected)
{
    const int i = FindImageIndex(uid);
    if (i < 0 || i >= int(images.size()))
        return false;
    images[size_t(i)].selected = selected ? 1 : 0;
    return true;
}

bool CExpImpTemplate::SetBitmapRule(const CGuid &uid, bool selected)
{
    CExpImpStoreEntry *e = FindBitmapEntry(uid);
    if (!e)
        return false;
    e->selected = selected ? 1 : 0;
    return true;
}

// Takes over the checks from the page's copy of the tree and adjusts image uses on the way. Nodes
// are paired by position, not by uid, so both trees must have the same children in the same order;
// where one has more children, the extra ones are ignored. Returns whether a check or disabled
// flag changed.
bool CExpImpTemplate::ApplySelectionTree(const CExpImpNode &page)
{
    if (!m_root)
        return false;
    bool changed = false;
    const int cabinets = std::min(m_root->childCount(), page.childCount());
    for (int c = 0; c < cabinets; ++c) {
        CExpImpNode *cab = m_root->childAt(c);
        const CExpImpNode *pageCab = page.childAt(c);
        bool cabWas = false, cabNow = false;
        const int drawers = std::min(cab->childCount(), pageCab->childCount());
        for (int d = 0; d < drawers; ++d) {
            CExpImpNode *dr = cab->childAt(d);
            const CExpImpNode *pageDr = pageCab->childAt(d);
            // On before and on now are gathered upwards from the sections: a drawer or cabinet
            // holds its image while at least one section below it is on. Going from three sections
            // on to one leaves the drawer's count alone; going from one to none releases it.
            bool drWas = false, drNow = false;
            const int sections = std::min(dr->childCount(), pageDr->childCount());
            for (int s = 0; s < sections; ++s) {
                CExpImpNode *sec = dr->childAt(s);
                const CExpImpNode *pageSec = pageDr->childAt(s);
                const bool was = sectionOn(*sec), now = sectionOn(*pageSec);
                drWas |= was;
                drNow |= now;
                if (was != now && sec->imageUid != CGuid())
                    UpdateImageUse(sec->imageUid, now);
                // The flags are copied even when the section's on state stays the same, for
                // example when an unchecked section becomes disabled, and that also counts as a
                // change.
                if (sec->checked != pageSec->checked || sec->disabled != pageSec->disabled) {
                    sec->checked = pageSec->checked;
                    sec->disabled = pageSec->disabled;
                    changed = true;
                }
            }
            cabWas |= drWas;
            cabNow |= drNow;
            if (drWas != drNow)
                UpdateImageUse(dr->imageUid, drNow);
        }
        if (cabWas != cabNow) {
            UpdateImageUse(cab->imageUid, cabNow);
            for (const CGuid &icon : cab->paneIcons)
                if (icon != CGuid())
                    UpdateImageUse(icon, cabNow);
        }
    }
    if (changed) {
        // Skins come first: bitmap uses are summed over exported skins, and whether a skin is
        // exported can depend on its fresh use count.
        RecountSkinUses();
        RecountBitmapUses();
        m_selectionChanged = 1;
    }
    return changed;
}

int CExpImpTemplate::CountSelectedCabinetsWithSkin(const CGuid &skin) const
{
    if (!m_root)
        return 0;
    int count = 0;
    // A partly checked cabinet uses its skin too. For an export the cabinet must have its desktop
    // object; an import does without, because a cabinet in the file need not exist on the desktop
    // yet.
    for (const auto &cab : m_root->children())
        if (cab->kind == CExpImpNode::Cabinet && checkedOrMixed(*cab) && (cab->object || IsImportTemplate())
            && cab->skinUid == skin)
            ++count;
    return count;
}

int CExpImpTemplate::CountSelectedGroupsWithFilter(const CGuid &filter) const
{
    int count = 0;
    for (const CExpImpObjectEntry &g : filterGroups) {
        if (!g.selected)
            continue;
        const std::vector<CGuid> list = liveGroupFilters(g);
        if (std::find(list.begin(), list.end(), filter) != list.end())
            ++count;
    }
    return count;
}

// Sums over ticked skins and, with the option on, used ones, so the skin use counts must be up to
// date before this is called. A skin not found on the desktop adds nothing.
int CExpImpTemplate::CountSkinBitmapUse(const CGuid &bitmap) const
{
    int sum = 0;
    for (const CExpImpObjectEntry &e : skins) {
        if (!IsSkinExported(e))
            continue;
        auto *skin = dynamic_cast<CZRO_Skin *>(e.object);
        if (!skin && m_desktop.skins)
            skin = dynamic_cast<CZRO_Skin *>(m_desktop.skins->FindChildByGuid(e.uid));
        if (skin)
            sum += skin->CountBitmapUses(bitmap);
    }
    return sum;
}

void CExpImpTemplate::RecountSkinUses()
{
    for (CExpImpObjectEntry &e : skins) {
        const int count = CountSelectedCabinetsWithSkin(e.uid);
        // Compares the old count with the new one, so it has to run before useCount is
        // overwritten. The image is touched only when an unticked skin starts or stops being used:
        // a change from 1 to 3 cabinets leaves it alone, a change from 1 to 0 releases it.
        if (!e.selected && GetExportUsedSkins() && (e.useCount > 0) != (count > 0))
            UpdateImageUse(e.imageUid, count > 0);
        e.useCount = count;
    }
}

void CExpImpTemplate::RecountBitmapUses()
{
    for (CExpImpStoreEntry &e : bitmaps)
        e.useCount = CountSkinBitmapUse(e.uid);
}

// ---- synchronisation with the open desktop

bool CExpImpTemplate::SyncWithDesktop()
{
    // The order matters: the tree, skins and filters adjust image uses through the image list and
    // index, and skin uses are counted from the new tree. A failing step stops the rest, and lists
    // refreshed before it stay refreshed.
    if (!syncImages() || !syncBitmaps() || !syncTree() || !syncSkins() || !syncFilters())
        return false;
    // Comes last because bitmap uses depend on the refreshed skins and their counts.
    RecountBitmapUses();
    return true;
}

namespace {

// Old entries matched by uid, searched on from the last hit (one pass over an
// unchanged store).
template <typename E> const E *matchFrom(const std::vector<E> &old, const CGuid &uid, size_t &cursor)
{
    if (old.empty())
        return nullptr;
    for (size_t n = 0; n < old.size(); ++n) {
        // After a hit on the last entry the cursor equals the list size; the modulo brings it back
        // to 0.
        const size_t i = (cursor + n) % old.size();
        if (old[i].uid == uid) {
            cursor = i + 1;
            return &old[i];
        }
    }
    return nullptr;
}

} // namespace

bool CExpImpTemplate::syncImages()
{
    if (!m_desktop.images)
        return false;
    // The list is rebuilt in the order of the desktop's store, with ticks and use counts carried
    // over by uid. Images gone from the desktop vanish along with their counts, and a later
    // release for one of them finds no entry and does nothing.
    const std::vector<CExpImpStoreEntry> old = std::move(images);
    images.clear();
    size_t cursor = 0;
    const std::vector<CGuid> uids = m_desktop.images->GetImageGuids();
    for (size_t i = 0; i < uids.size(); ++i) {
        CExpImpStoreEntry e;
        e.index = int(i);
        e.uid = uids[i];
        if (const CExpImpStoreEntry *o = matchFrom(old, e.uid, cursor)) {
            e.selected = o->selected;
            e.useCount = o->useCount;
        }
        images.push_back(e);
    }
    // The steps that follow look images up through the index, so it must match the new list before
    // they run.
    RebuildImageIndex();
    return true;
}

bool CExpImpTemplate::syncBitmaps()
{
    if (!m_desktop.bitmaps)
        return false;
    const std::vector<CExpImpStoreEntry> old = std::move(bitmaps);
    bitmaps.clear();
    size_t cursor = 0;
    for (int i = 0; i < m_desktop.bitmaps->GetCount(); ++i) {
        CExpImpStoreEntry e;
        e.index = i;
        e.uid = m_desktop.bitmaps->GetBitmapGuid(i);
        if (const CExpImpStoreEntry *o = matchFrom(old, e.uid, cursor)) {
            e.selected = o->selected;
            // Carried over for the time being; SyncWithDesktop recounts bitmap uses at its end.
            e.useCount = o->useCount;
        }
        bitmaps.push_back(e);
    }
    return true;
}

bool CExpImpTemplate::syncTree()
{
    if (!m_desktop.cabinets)
        return false;
    // The old tree is kept aside, both to be put back if building fails and to carry over the
    // checks and image uses afterwards.
    std::unique_ptr<CExpImpNode> old = std::move(m_root);
    if (!BuildTreeFromDesktop(m_desktop.cabinets)) {
        m_root = std::move(old);
        return false;
    }
    if (!old)
        return true;
    auto hasCheckedSection = [](const CExpImpNode &drawer) {
        return std::any_of(drawer.children().begin(), drawer.children().end(),
            [](const auto &s) { return s->checked == 1; });
    };
    // Objects are matched by uid beneath their matched parent, so a section moved to another
    // drawer is not recognised in its new place. Its old node then stays unmatched and gives its
    // image use back in the second pass.
    for (const auto &cab : m_root->children()) {
        CExpImpNode *oldCab = old->FindChildByUid(cab->objectUid);
        if (!oldCab)
            continue;
        bool cabOn = false;
        for (const auto &dr : cab->children()) {
            CExpImpNode *oldDr = oldCab->FindChildByUid(dr->objectUid);
            if (!oldDr)
                continue;
            for (const auto &sec : dr->children()) {
                CExpImpNode *oldSec = oldDr->FindChildByUid(sec->objectUid);
                if (!oldSec)
                    continue;
                sec->SetChecked(oldSec->checked != 0, CExpImpNode::AllLeaves, false);
                sec->disabled = oldSec->disabled;
                if (sec->checked == 1 && sec->imageUid != oldSec->imageUid)
                    ReplaceImageUse(oldSec->imageUid, sec->imageUid);
                // The new section has taken over this use. Clearing the old node keeps the second
                // pass from releasing it once more.
                oldSec->checked = 0;
                oldSec->imageUid = CGuid();
            }
            if (hasCheckedSection(*dr)) {
                cabOn = true;
                if (dr->imageUid != oldDr->imageUid)
                    ReplaceImageUse(oldDr->imageUid, dr->imageUid);
                // The new drawer still has a checked section and so keeps the image use. Without
                // this, an old drawer that also had a checked section now gone would release its
                // image below although it is still in use.
                oldDr->imageUid = CGuid();
            }
        }
        if (cabOn) {
            if (cab->imageUid != oldCab->imageUid)
                ReplaceImageUse(oldCab->imageUid, cab->imageUid);
            oldCab->imageUid = CGuid();
            for (int i = 0; i < 3; ++i) {
                if (cab->paneIcons[i] != oldCab->paneIcons[i])
                    ReplaceImageUse(oldCab->paneIcons[i], cab->paneIcons[i]);
                oldCab->paneIcons[i] = CGuid();
            }
        }
    }
    // What is left of the old tree gives its image uses back.
    for (const auto &cab : old->children()) {
        bool cabOn = false;
        for (const auto &dr : cab->children()) {
            bool drOn = false;
            for (const auto &sec : dr->children()) {
                if (sec->GetCheckState() == CExpImpNode::CheckAll) {
                    drOn = true;
                    if (sec->imageUid != CGuid())
                        ReleaseImageUse(sec->imageUid);
                }
            }
            if (drOn) {
                cabOn = true;
                if (dr->imageUid != CGuid())
                    ReleaseImageUse(dr->imageUid);
            }
        }
        if (cabOn) {
            if (cab->imageUid != CGuid())
                ReleaseImageUse(cab->imageUid);
            for (const CGuid &icon : cab->paneIcons)
                if (icon != CGuid())
                    ReleaseImageUse(icon);
        }
    }
    return true;
}

bool CExpImpTemplate::syncSkins()
{
    if (!m_desktop.skins)
        return false;
    std::vector<CExpImpObjectEntry> old = std::move(skins);
    skins.clear();
    // Remembers which old skins were met again; those left over at the end are gone from the
    // desktop.
    std::vector<bool> found(old.size(), false);
    const bool used = GetExportUsedSkins();
    for (CZRO_BaseObject *child : m_desktop.skins->children()) {
        CExpImpObjectEntry e;
        e.uid = child->objectGuid();
        e.imageUid = child->GetIconGuid();
        e.name = child->GetName();
        e.object = child;
        const int o = findLast(old, e.uid);
        e.selected = o >= 0 ? old[size_t(o)].selected : 0;
        // Counted from the tree just rebuilt, not carried over, which is why syncTree has to come
        // before this step.
        e.useCount = CountSelectedCabinetsWithSkin(e.uid);
        if (o >= 0) {
            found[size_t(o)] = true;
            CExpImpObjectEntry &oe = old[size_t(o)];
            if (used && oe.imageUid != e.imageUid) {
                const bool oldCounts = oe.selected || oe.useCount > 0;
                const bool newCounts = e.selected || e.useCount > 0;
                ReplaceImageUse(oldCounts ? oe.imageUid : CGuid(), newCounts ? e.imageUid : CGuid());
            }
            oe.imageUid = CGuid();
        } else if (used && e.useCount > 0) {
            AddImageUse(e.imageUid);
        }
        skins.push_back(e);
    }
    if (used)
        for (size_t i = 0; i < old.size(); ++i)
            if (!found[i] && (old[i].selected || old[i].useCount > 0))
                ReleaseImageUse(old[i].imageUid);
    return true;
}

bool CExpImpTemplate::syncFilters()
{
    CZRO_FilterManager *fm = m_desktop.filters;
    if (!fm)
        return false;
    // Groups are done before filters, because the use counts of the filters are taken from the
    // ticks in the new group list.
    std::vector<CExpImpObjectEntry> oldGroups = std::move(filterGroups);
    filterGroups.clear();
    std::vector<bool> foundGroup(oldGroups.size(), false);
    for (int i = 0; i < fm->groupCount(); ++i) {
        CZRO_FilterGroup *group = fm->groupAt(i);
        CExpImpObjectEntry e;
        e.uid = group->objectGuid();
        e.imageUid = group->GetIconGuid();
        e.name = group->GetName();
        e.object = group;
        const int o = findLast(oldGroups, e.uid);
        if (o >= 0) {
            foundGroup[size_t(o)] = true;
            e.selected = oldGroups[size_t(o)].selected;
            // An unticked group holds no image use, so a changed icon matters only for ticked
            // ones.
            if (e.selected && oldGroups[size_t(o)].imageUid != e.imageUid)
                ReplaceImageUse(oldGroups[size_t(o)].imageUid, e.imageUid);
        }
        filterGroups.push_back(e);
    }
    // A ticked group that no longer exists on the desktop gives its image use back.
    for (size_t i = 0; i < oldGroups.size(); ++i)
        if (!foundGroup[i] && oldGroups[i].selected && oldGroups[i].imageUid != CGuid())
            ReleaseImageUse(oldGroups[i].imageUid);

    std::vector<CExpImpObjectEntry> oldFilters = std::move(filters);
    filters.clear();
    std::vector<bool> foundFilter(oldFilters.size(), false);
    for (int i = 0; i < fm->filterCount(); ++i) {
        CZRO_Filter *filter = fm->filterAt(i);
        CExpImpObjectEntry e;
        e.uid = filter->objectGuid();
        e.imageUid = filter->GetIconGuid();
        e.name = filter->GetName();
        e.object = filter;
        e.useCount = CountSelectedGroupsWithFilter(e.uid);
        const int o = findLast(oldFilters, e.uid);
        if (o >= 0) {
            foundFilter[size_t(o)] = true;
            const CExpImpObjectEntry &oe = oldFilters[size_t(o)];
            e.selected = oe.selected;
            if (oe.imageUid != e.imageUid) {
                const bool oldCounts = oe.selected || oe.useCount > 0;
                const bool newCounts = e.selected || e.useCount > 0;
                ReplaceImageUse(oldCounts ? oe.imageUid : CGuid(), newCounts ? e.imageUid : CGuid());
            }
        } else if (e.useCount > 0) {
            // A filter new to the list may already belong to a ticked group; it then counts as
            // used from the start and its image with it.
            AddImageUse(e.imageUid);
        }
        filters.push_back(e);
    }
    // One release is enough for a filter that was both ticked and used, since it held its image
    // only once.
    for (size_t i = 0; i < oldFilters.size(); ++i)
        if (!foundFilter[i] && (oldFilters[i].selected || oldFilters[i].useCount > 0))
            ReleaseImageUse(oldFilters[i].imageUid);
    return true;
}

bool CExpImpTemplate::IsValidForDesktop()
{
    if (!m_desktop.cabinets || !m_desktop.skins || !m_desktop.filters || !m_desktop.images
        || !m_desktop.bitmaps)
        return false;
    // BuildTreeFromDesktop writes into m_root, so the template's own tree is set aside and put
    // back once the two have been compared. The fresh tree serves only this check.
    std::unique_ptr<CExpImpNode> own = std::move(m_root);
    bool valid = BuildTreeFromDesktop(m_desktop.cabinets);
    if (valid && own) {
        // Each stored node must be found beneath the matching parent, so a drawer moved to another
        // cabinet makes the template invalid. Cabinets, drawers or sections that exist only on the
        // desktop do not matter, and checks are not compared.
        for (const auto &cab : own->children()) {
            const CExpImpNode *freshCab = m_root->FindChildByUid(cab->objectUid);
            valid = freshCab != nullptr;
            for (size_t d = 0; valid && d < cab->children().size(); ++d) {
                const CExpImpNode &dr = *cab->children()[d];
                const CExpImpNode *freshDr = freshCab->FindChildByUid(dr.objectUid);
                valid = freshDr != nullptr;
                for (size_t s = 0; valid && s < dr.children().size(); ++s)
                    valid = freshDr->FindChildByUid(dr.children()[s]->objectUid) != nullptr;
            }
            if (!valid)
                break;
        }
    }
    m_root = std::move(own);
    if (!valid)
        return false;
    // For the lists it is enough that each entry still exists on the desktop; names and icons may
    // have changed.
    for (const auto &e : skins)
        if (!m_desktop.skins->FindChildByGuid(e.uid))
            return false;
    for (const auto &e : filterGroups)
        if (!m_desktop.filters->FindGroup(e.uid))
            return false;
    for (const auto &e : filters)
        if (!m_desktop.filters->FindFilter(e.uid))
            return false;
    for (const auto &e : images)
        if (!m_desktop.images->HasImage(e.uid))
            return false;
    for (const auto &e : bitmaps)
        if (!m_desktop.bitmaps->HasBitmap(e.uid))
            return false;
    return true;
}

// Ties the nodes of the import tree to the desktop objects with the same uid and records whether
// each is present and whether it sits somewhere else. Does nothing without a tree or a cabinet
// manager.
void CExpImpTemplate::MatchWithDesktop(CProgressSink *progress)
{
    if (!m_root || !m_desktop.cabinets)
        return;
    CZRO_CabinetManager *dm = m_desktop.cabinets;
    if (progress) {
        progress->SetAction(QStringLiteral("Analyzing Import File"));
        progress->SetRange(0, CountObjects(ExchangeKind::Sections, false));
    }
    auto findIn = [](CZRO_BaseObject *parent, const CGuid &uid) -> CZRO_BaseObject * {
        return parent ? parent->FindChildByGuid(uid) : nullptr;
    };
    int sections = 0;
    for (const auto &cab : m_root->children()) {
        CZRO_BaseObject *cabinet = dm->cabinetAt(dm->FindCabinet(cab->objectUid));
        cab->object = cabinet;
        cab->status = cabinet ? CExpImpNode::statusPresent : 0;
        for (const auto &dr : cab->children()) {
            CZRO_BaseObject *drawer = findIn(cabinet, dr->objectUid);
            CZRO_BaseObject *drawerCabinet = cabinet;
            // Not in the expected cabinet, so the whole desktop is searched. The cabinet really
            // holding the drawer is kept to decide below whether the drawer counts as moved.
            if (!drawer) {
                int cabinetIndex = -1;
                const int d = dm->FindDrawer(dr->objectUid, cabinetIndex);
                drawerCabinet = d >= 0 ? dm->cabinetAt(cabinetIndex) : nullptr;
                drawer = drawerCabinet ? drawerCabinet->GetChildAt(d) : nullptr;
            }
            dr->object = drawer;
            dr->status = 0;
            // A drawer listed under cabinet A in the file but found in cabinet B gets 1 |
            // 0x10000000 = 0x10000001; found in A it gets 1, and not found at all 0.
            if (drawer)
                dr->status = CExpImpNode::statusPresent
                    | (drawerCabinet->objectGuid() != cab->objectUid ? CExpImpNode::statusMoved : 0);
            for (const auto &sec : dr->children()) {
                // The matched drawer is searched first, wherever it now is. A section still inside
                // its own drawer is therefore not marked as moved when only the drawer changed
                // cabinets.
                CZRO_BaseObject *section = findIn(drawer, sec->objectUid);
                CZRO_BaseObject *sectionDrawer = drawer;
                if (!section) {
                    int cabinetIndex = -1, drawerIndex = -1;
                    const int s = dm->FindSection(sec->objectUid, cabinetIndex, drawerIndex);
                    CZRO_BaseObject *c = s >= 0 ? dm->cabinetAt(cabinetIndex) : nullptr;
                    sectionDrawer = c ? c->GetChildAt(drawerIndex) : nullptr;
                    section = sectionDrawer ? sectionDrawer->GetChildAt(s) : nullptr;
                }
                sec->object = section;
                sec->status = 0;
                if (section)
                    sec->status = CExpImpNode::statusPresent
                        | (sectionDrawer->objectGuid() != dr->objectUid ? CExpImpNode::statusMoved : 0);
                // Progress is passed on at every tenth section: with 25 sections the positions 10
                // and 20 are set.
                if (progress && ++sections % 10 == 0)
                    progress->SetPos(sections);
            }
        }
    }
}

// ---- stored forms

void CExpImpTemplate::Serialize(pf::Archive &ar)
{
    serializeBase(ar);
}

// The record is a version byte, name, comment, the options in storedOptionOrder, the two used-item
// options, the tree, five lists each ended by a null uid, and three more options. Writing and
// reading must keep the same order.
void CExpImpTemplate::serializeBase(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << baseVersion << m_name << m_comment;
        for (int n : storedOptionOrder)
            ar << pf::i32(m_linkOptions[n - 1]);
        ar << pf::i32(m_exportUsedImages) << pf::i32(m_exportUsedSkins);
        if (!m_root)
            ensureRoot();
        // Pruning works on the live tree, so after a save the template in memory has lost its
        // unselected nodes as well.
        m_root->PruneUnselected();
        m_root->Serialize(ar);
        for (CExpImpObjectEntry &e : skins) {
            if (!IsSkinExported(e))
                continue;
            e.uid.Serialize(ar);
            ar << e.name;
            e.imageUid.Serialize(ar);
            ar << pf::i32(e.selected) << pf::i32(e.useCount);
        }
        writeNullUid(ar);
        for (CExpImpObjectEntry &e : filters) {
            if (!IsFilterExported(e))
                continue;
            e.uid.Serialize(ar);
            ar << e.name;
            e.imageUid.Serialize(ar);
            ar << pf::i32(e.selected) << pf::i32(e.useCount);
        }
        writeNullUid(ar);
        // Groups are stored without tick and use count; the reader marks each stored group as
        // selected.
        for (CExpImpObjectEntry &e : filterGroups) {
            if (!IsFilterGroupExported(e))
                continue;
            e.uid.Serialize(ar);
            ar << e.name;
            e.imageUid.Serialize(ar);
        }
        writeNullUid(ar);
        for (CExpImpStoreEntry &e : images) {
            if (!IsImageExported(e))
                continue;
            e.uid.Serialize(ar);
            ar << pf::i32(e.selected) << pf::i32(e.useCount);
        }
        writeNullUid(ar);
        for (CExpImpStoreEntry &e : bitmaps) {
            if (!IsBitmapExported(e))
                continue;
            e.uid.Serialize(ar);
            ar << pf::i32(e.selected) << pf::i32(e.useCount);
        }
        writeNullUid(ar);
        // Options 8 to 10 stand at the very end because the reader takes them by version, so a
        // shorter, older record can still be read.
        ar << pf::i32(m_linkOptions[7]) << pf::i32(m_linkOptions[8]) << pf::i32(m_linkOptions[9]);
        return;
    }

    pf::u8 version = 0;
    ar >> version;
    // Version 0 means nothing follows; the template keeps its present contents.
    if (version == 0)
        return;
    ar >> m_name >> m_comment;
    for (int n : storedOptionOrder)
        m_linkOptions[n - 1] = readI32(ar);
    m_exportUsedImages = readI32(ar);
    m_exportUsedSkins = readI32(ar);
    // The list readers append, so the old entries have to go first. The options just read are not
    // affected.
    Clear();
    if (!m_root)
        ensureRoot();
    m_root->Serialize(ar);
    auto readObjects = [&ar](std::vector<CExpImpObjectEntry> &list, bool counts) {
        for (;;) {
            CExpImpObjectEntry e;
            e.uid.Serialize(ar);
            // The null uid written by writeNullUid ends the list and is not added to it.
            if (e.uid == CGuid())
                return;
            ar >> e.name;
            e.imageUid.Serialize(ar);
            if (counts) {
                e.selected = readI32(ar);
                e.useCount = readI32(ar);
            } else {
                e.selected = 1;
            }
            list.push_back(e);
        }
    };
    auto readStore = [&ar](std::vector<CExpImpStoreEntry> &list) {
        for (;;) {
            CExpImpStoreEntry e;
            e.uid.Serialize(ar);
            if (e.uid == CGuid())
                return;
            e.selected = readI32(ar);
            e.useCount = readI32(ar);
            list.push_back(e);
        }
    };
    readObjects(skins, true);
    readObjects(filters, true);
    readObjects(filterGroups, false);
    readStore(images);
    readStore(bitmaps);
    RebuildImageIndex();
    // A version 2 record carries option 8 only; options 9 and 10 then keep the values they had
    // before loading. Version 3 adds option 9 and version 4 option 10.
    if (version >= 2)
        m_linkOptions[7] = readI32(ar);
    if (version >= 3)
        m_linkOptions[8] = readI32(ar);
    if (version >= 4)
        m_linkOptions[9] = readI32(ar);
}

// Saving rebuilds the map from the desktop's skins before writing it, so earlier contents are
// lost; loading just reads it. Skins that use no bitmaps get no key, and without a skin manager an
// empty map is written.
void CExpImpTemplate::SerializeSkinBitmapMap(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        skinBitmaps.RemoveAll();
        for (const CExpImpObjectEntry &e : skins) {
            if (!IsSkinExported(e) || !m_desktop.skins)
                continue;
            auto *skin = dynamic_cast<CZRO_Skin *>(m_desktop.skins->FindChildByGuid(e.uid));
            std::vector<CGuid> list;
            if (skin && skin->CollectBitmaps(list) > 0 && !list.empty())
                skinBitmaps.Add(e.uid, list);
        }
    }
    skinBitmaps.Serialize(ar);
}

// Works like the skin map, on ticked or used groups. A group found without filters still gets a
// key with an empty list, which liveGroupFilters treats the same as a missing key.
void CExpImpTemplate::SerializeGroupFilterMap(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        groupFilters.RemoveAll();
        for (const CExpImpObjectEntry &e : filterGroups) {
            if (!(e.selected || e.useCount > 0) || !m_desktop.filters)
                continue;
            if (CZRO_FilterGroup *group = m_desktop.filters->FindGroup(e.uid)) {
                std::vector<CGuid> list;
                for (int i = 0; i < group->filterCount(); ++i)
                    if (CZRO_Filter *f = group->GetFilter(i))
                        list.push_back(f->objectGuid());
                groupFilters.Add(e.uid, list);
            }
        }
    }
    groupFilters.Serialize(ar);
}

// ---- CExportTemplate

void CExportTemplate::Serialize(pf::Archive &ar)
{
    // The export's own version byte and reserved values wrap the base record, which has a version
    // of its own; the destination files come last.
    if (ar.IsStoring()) {
        ar << exportVersion;
        for (int v : reserved)
            ar << pf::i32(v);
        serializeBase(ar);
        ar.WriteCount(pf::u32(destinationFiles.size()));
        for (const QString &file : destinationFiles)
            ar << file;
        return;
    }
    pf::u8 version = 0;
    ar >> version;
    if (version == 0)
        return;
    for (int &v : reserved)
        v = readI32(ar);
    serializeBase(ar);
    // Records of version 1 end here, and the destination files already held are kept.
    if (version < 2)
        return;
    destinationFiles.clear();
    const pf::u32 count = ar.ReadCount();
    for (pf::u32 i = 0; i < count; ++i) {
        QString file;
        ar >> file;
        destinationFiles.append(file);
    }
}

CExportTemplate &CExportTemplate::CopyFrom(const CExportTemplate &other)
{
    CExpImpTemplate::CopyFrom(other);
    std::copy(std::begin(other.reserved), std::end(other.reserved), reserved);
    destinationFiles = other.destinationFiles;
    return *this;
}

// Destination files are compared in order, so the same files in another order make the templates
// differ.
bool CExportTemplate::IsSameAs(const CExportTemplate &other) const
{
    if (!CExpImpTemplate::IsSameAs(other))
        return false;
    if (!std::equal(std::begin(reserved), std::end(reserved), std::begin(other.reserved)))
        return false;
    if (destinationFiles.size() != other.destinationFiles.size())
        return false;
    for (qsizetype i = destinationFiles.size() - 1; i >= 0; --i)
        if (destinationFiles[i] != other.destinationFiles[i])
            return false;
    return true;
}

// The name and comment are kept, as are the nodes and list entries; only the choices, options,
// reserved values and destination files are reset.
void CExportTemplate::Reset()
{
    ClearSelection();
    std::fill(std::begin(reserved), std::end(reserved), 0);
    destinationFiles.clear();
}

// Loading and saving take the same path, so both sides agree on the stream name, the version text
// and the order of the records. A file without a root gives Failed before any stream is opened.
int CExportTemplate::StreamTemplate(CExportFile &file, bool loading, CProgressSink *sink)
{
    if (!file.root())
        return ExchangeResult::Failed;
    CDesktopStream stream(file.root(), QString::fromLatin1(templateStreamName),
        loading ? CDesktopStream::Load : CDesktopStream::Save, sink);
    stream.setAction(
        loading ? QStringLiteral("Loading Export Template...") : QStringLiteral("Saving Export Template..."));
    stream.open();
    if (loading)
        stream.verify(true, true);
    stream.version(QString::fromLatin1(templateVersionText));
    // The maps follow the template in both directions. On saving they are built from the skin and
    // group lists, and on loading they are read as stored, so this order must stay the same for
    // both.
    stream.body([this](pf::Archive &ar) {
        Serialize(ar);
        SerializeSkinBitmapMap(ar);
        SerializeGroupFilterMap(ar);
    });
    // The outcome of all the steps above is taken from close and handed to the caller; anything
    // but Done is logged too.
    const int result = stream.close();
    if (result != ExchangeResult::Done)
        qCInfo(lcExchange) << "export template stream:" << result;
    return result;
}
