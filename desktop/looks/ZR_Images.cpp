/*
 * Keeps a store of icons in which one index names both the small and the large picture of an
 * image, held in two parallel image lists. A map from identifier text to record gives that index,
 * with use count, group and mark, and the groups hold ordered lists of identifiers. Create or
 * Reset has to run, or a load succeed, before images can be added. Adding and removing change
 * lists, records and groups together, because drawing, merging and saving reach the pictures
 * through the record's index. Serialize stores the whole, WriteMarked an export of marked images,
 * and MergeFrom copies marked images from another store.
 */
#include "desktop/looks/ZR_Images.h"

#include "desktop/looks/BuiltInPictures.h"
#include "platform/core/Exception.h"
#include "platform/image/Dib.h"
#include "platform/image/ImageList.h"
#include "platform/serial/Archive.h"
#include "platform/ui/strings/StringTable.h"

#include <QPainter>
#include <QSet>

#include <algorithm>

#include <set>

using pf::image::ImageList;

namespace {

// Raised while loading; Serialize catches it, resets the store and passes it on, so the load code
// can give up at any point without tidying up.
[[noreturn]] void damaged()
{
    throw pf::ArchiveException(pf::ArchiveException::genericException);
}

// Records and groups are read one by one; a count needs at least this many
// bytes each, so a count beyond the bytes left is damage before anything
// is allocated.
void checkCount(pf::Archive &ar, pf::u32 count, pf::u32 minBytes)
{
    // When the bytes left are unknown, just the upper limit on the count applies. The product is
    // taken in 64 bits so that a large count can't wrap around to a small one. With 1000 bytes
    // left and 57 bytes a record, 89 records (5073) pass the limit of 5096 and 90 (5130) are
    // damage.
    const std::optional<pf::u64> left = ar.GetFile()->knownRemaining();
    if (count > 0x7FFFFFFF || (left && pf::u64(count) * minBytes > *left + 4096))
        damaged();
}

} // namespace

CZR_Images::CZR_Images() = default;
CZR_Images::~CZR_Images() = default;

CGuid CZR_Images::NonGroupedId()
{
    return CGuid(pf::Guid::fromWords(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF));
}

// Differs from NonGroupedId in the first word alone. Both are reserved: they are found by
// FindGroup like other groups, but IsUserGroup refuses them, which keeps them from being deleted
// or moved.
CGuid CZR_Images::GroupedId()
{
    return CGuid(pf::Guid::fromWords(0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF));
}

// The order is fixed, because the rest of the class addresses these groups by position: 0 lists
// the images that are not built in, 1 those without a group, 2 those in a user group. User groups
// start at position 3, hence the many tests against 3 and 2.
void CZR_Images::addBuiltInGroups()
{
    const std::pair<CGuid, int> builtIn[] = { { CGuid(), allImagesNameId },
        { NonGroupedId(), nonGroupedNameId }, { GroupedId(), groupedNameId } };
    for (const auto &[id, name] : builtIn) {
        auto group = std::make_unique<CImageGroup>();
        group->m_id = id;
        group->m_name = pf::StringTable::text(name);
        m_groups.push_back(std::move(group));
    }
}

// Works once: with a list already there it answers false and changes nothing, so Reset drops both
// lists and the groups first. The sizes are checked before the groups are added, so a refused call
// leaves no groups behind.
bool CZR_Images::Create(int smallWidth, int smallHeight, int largeWidth, int largeHeight, unsigned listFlags,
    int initialCount, int growCount)
{
    if (m_small || m_large)
        return false;
    if (smallWidth <= 0 || smallHeight <= 0 || largeWidth <= 0 || largeHeight <= 0)
        return false;
    addBuiltInGroups();
    m_small = std::make_unique<ImageList>(smallWidth, smallHeight, listFlags, initialCount, growCount);
    m_large = std::make_unique<ImageList>(largeWidth, largeHeight, listFlags, initialCount, growCount);
    m_smallWidth = smallWidth;
    m_smallHeight = smallHeight;
    m_largeWidth = largeWidth;
    m_largeHeight = largeHeight;
    m_listFlags = int(listFlags);
    m_initialCount = initialCount;
    m_growCount = growCount;
    return true;
}

// Also the way back to a usable state after a failed load: it ends with the three fixed groups and
// two empty lists. Use counts and marks go with the records.
bool CZR_Images::Reset()
{
    m_groups.clear();
    m_map.clear();
    m_small.reset();
    m_large.reset();
    m_selectedImage = CGuid();
    m_selectedGroup = CGuid();
    return Create(16, 16, 32, 32, 33, 0, 10);
}

const CImageRecord *CZR_Images::record(const CGuid &id) const
{
    return m_map.find(id.Format());
}

// The map's find gives a const pointer; the cast is sound because this overload is reached through
// a store that is not const itself. The pointer is into the map, so don't use it after the record
// is removed.
CImageRecord *CZR_Images::record(const CGuid &id)
{
    return const_cast<CImageRecord *>(m_map.find(id.Format()));
}

int CZR_Images::GetImageIndex(const CGuid &id) const
{
    const CImageRecord *r = record(id);
    return r ? r->index : -1;
}

int CZR_Images::GetUseCount(const CGuid &id) const
{
    const CImageRecord *r = record(id);
    return r ? r->useCount : -1;
}

bool CZR_Images::GetImageRecord(const CGuid &id, CImageRecord &out) const
{
    const CImageRecord *r = record(id);
    if (!r)
        return false;
    out = *r;
    return true;
}

// False for an unknown identifier as well as for a built-in image, so it can't be used alone to
// tell whether an image exists.
bool CZR_Images::IsUserImage(const CGuid &id) const
{
    const CImageRecord *r = record(id);
    return r && r->builtIn == 0;
}

// An unknown image and one without a group give the same false, and out is left as it was in both
// cases.
bool CZR_Images::GetImageGroup(const CGuid &id, CGuid &out) const
{
    const CImageRecord *r = record(id);
    if (!r || r->group == CGuid())
        return false;
    out = r->group;
    return true;
}

// The flag means small here but large in GetImageSize and DrawIcon; mind the sense when passing
// one on, as DrawIcon does with its negation. Null before the lists exist.
ImageList *CZR_Images::GetImageList(bool small) const
{
    return small ? m_small.get() : m_large.get();
}

QSize CZR_Images::GetImageSize(bool large) const
{
    return large ? QSize(m_largeWidth, m_largeHeight) : QSize(m_smallWidth, m_smallHeight);
}

QImage CZR_Images::GetIcon(const CGuid &id, bool small) const
{
    const CImageRecord *r = record(id);
    const ImageList *list = GetImageList(small);
    return r && list ? list->icon(r->index) : QImage();
}

int CZR_Images::GetImageCount() const
{
    return m_small ? m_small->count() : 0;
}

// The result is ordered by picture index, not by map order: slot n holds the identifier of picture
// n, built-in ones included. A slot that no record names keeps the empty identifier.
std::vector<CGuid> CZR_Images::GetImageGuids() const
{
    std::vector<CGuid> out(size_t(std::max(GetImageCount(), 0)));
    m_map.forEach([&out](const QString &key, const CImageRecord &r) {
        const std::optional<CGuid> id = CGuid::ParseKey(key);
        if (id && r.index >= 0 && r.index < int(out.size()))
            out[size_t(r.index)] = *id;
    });
    return out;
}

// Answers the new count, or -1 for the empty or an unknown identifier. A count of 1 or more keeps
// RemoveImage from taking the image. The change sets m_modified but does not go through
// markEdited, since the stored count changes and the user's pictures do not.
int CZR_Images::AddIconRef(const CGuid &id)
{
    CImageRecord *r = id == CGuid() ? nullptr : record(id);
    if (!r)
        return -1;
    m_modified = true;
    return ++r->useCount;
}

int CZR_Images::ReleaseIconRef(const CGuid &id)
{
    CImageRecord *r = id == CGuid() ? nullptr : record(id);
    if (!r)
        return -1;
    m_modified = true;
    return --r->useCount;
}

// Takes out the first match and keeps the order of the rest. The answer lets callers act on
// whether the image was listed, as markGrouped and RemoveImageFromGroup do.
bool CZR_Images::takeOut(std::vector<CGuid> &list, const CGuid &id)
{
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it == id) {
            list.erase(it);
            return true;
        }
    }
    return false;
}

// Keeps groups 1 and 2 exclusive: the image enters the first and leaves the second. It appends
// without looking for the identifier, so call it just for an image that is not in group 1 yet.
void CZR_Images::markUngrouped(const CGuid &id)
{
    if (m_groups.size() < 3)
        return;
    m_groups[1]->m_images.push_back(id);
    takeOut(m_groups[2]->m_images, id);
}

// Moves the image only if group 1 listed it. An image listed there no longer, or never, is not
// added to group 2 a second time.
void CZR_Images::markGrouped(const CGuid &id)
{
    if (m_groups.size() < 3)
        return;
    if (takeOut(m_groups[1]->m_images, id))
        m_groups[2]->m_images.push_back(id);
}

void CZR_Images::RemoveFromAllGroups(const CGuid &id)
{
    for (auto &group : m_groups)
        takeOut(group->m_images, id);
}

// Answers the new index, or -1 with lists, records and groups as before. An unknown group is
// refused, while the identifier of one of the three fixed groups (position 0 to 2) means that the
// image starts without a group.
int CZR_Images::AddImage(const CGuid &group, const CGuid &id, const QImage &largeImage,
    const QImage *largeMask, const QImage &smallImage, const QImage *smallMask)
{
    if (record(id) || !m_small || !m_large)
        return -1;
    const int position = FindGroup(&group);
    if (position < 0 || m_groups.size() < 3)
        return -1;
    CImageRecord r;
    if (position > 2) {
        m_groups[2]->m_images.push_back(id);
        m_groups[size_t(position)]->m_images.push_back(id);
        r.group = group;
    } else {
        markUngrouped(id);
    }
    m_groups[0]->m_images.push_back(id);
    // The group lists are filled before the pictures are added, so a failing picture list has to
    // take the identifier out again from exactly the groups it entered.
    const auto undoLists = [&] {
        takeOut(m_groups[0]->m_images, id);
        if (position > 2) {
            takeOut(m_groups[2]->m_images, id);
            takeOut(m_groups[size_t(position)]->m_images, id);
        } else {
            takeOut(m_groups[1]->m_images, id);
        }
    };
    const int small = m_small->add(smallImage, smallMask);
    if (small < 0) {
        undoLists();
        return -1;
    }
    // The small picture is already in when the large one fails; without its removal the two lists
    // would be one apart and later indexes would name different pictures.
    if (m_large->add(largeImage, largeMask) < 0) {
        m_small->remove(small);
        undoLists();
        return -1;
    }
    r.index = small;
    putRecord(id, r);
    // An added picture offsets an earlier removal, and Serialize trims the lists only while this
    // counter is above zero. Three removals and one addition leave 2.
    if (m_removals > 0)
        --m_removals;
    markEdited();
    return small;
}

// The exists flag tells a duplicate from other failures, which both answer false. Index -1 makes
// the image lists append. A built-in image gets a record but enters no group list, which
// IsConsistent relies on.
bool CZR_Images::AddIcon(
    const CGuid &id, const QImage &smallIcon, const QImage &largeIcon, bool *exists, bool builtIn)
{
    if (exists)
        *exists = false;
    if (record(id)) {
        if (exists)
            *exists = true;
        return false;
    }
    if (!m_small || !m_large)
        return false;
    const int small = m_small->replaceIcon(-1, smallIcon);
    if (small < 0)
        return false;
    const int large = m_large->replaceIcon(-1, largeIcon);
    if (large < 0) {
        m_small->remove(small);
        return false;
    }
    if (!builtIn) {
        markUngrouped(id);
        m_groups[0]->m_images.push_back(id);
    }
    CImageRecord r;
    // The large list's index serves for both, because the lists grow and shrink in step and so
    // gave the same number.
    r.index = large;
    r.builtIn = builtIn ? 1 : 0;
    putRecord(id, r);
    if (m_removals > 0)
        --m_removals;
    markEdited();
    return true;
}

bool CZR_Images::AddIcon(const CGuid &id, int smallResource, int largeResource)
{
    return AddIcon(id, BuiltInPictures::Icon(smallResource, m_smallWidth),
        BuiltInPictures::Icon(largeResource, m_largeWidth), nullptr, true);
}

bool CZR_Images::AddImageStrip(
    int count, const CGuid *ids, int largeBitmapId, int smallBitmapId, pf::u32 maskColour, bool builtIn)
{
    const QImage large = BuiltInPictures::Bitmap(largeBitmapId);
    const QImage small = BuiltInPictures::Bitmap(smallBitmapId);
    if (large.isNull() || small.isNull())
        return false;
    return AddImageStrip(count, ids, large, small, maskColour, builtIn);
}

bool CZR_Images::AddImageStrip(int count, const CGuid *ids, const QImage &largeStrip,
    const QImage &smallStrip, pf::u32 maskColour, bool builtIn)
{
    if (count <= 0 || !ids || !m_small || !m_large)
        return false;
    // The strips must fit exactly: with sizes 16 and 32 and a count of 5, the large strip is 160
    // by 32 and the small one 80 by 16. Otherwise the lists would take in a different number of
    // pictures than there are identifiers.
    if (largeStrip.height() != m_largeHeight || largeStrip.width() != m_largeWidth * count
        || smallStrip.height() != m_smallHeight || smallStrip.width() != m_smallWidth * count)
        return false;
    // Checked for the whole strip before either list grows, so one known identifier refuses the
    // strip and nothing has to be undone.
    for (int i = 0; i < count; ++i)
        if (record(ids[i]))
            return false;
    const int small = m_small->addMasked(smallStrip, maskColour);
    if (small < 0)
        return false;
    const int large = m_large->addMasked(largeStrip, maskColour);
    if (large < 0) {
        // The same index is removed each time because the following pictures move down: with small
        // at 10 and a count of 3, three removals at 10 take the pictures first numbered 10, 11 and
        // 12.
        for (int i = 0; i < count; ++i)
            m_small->remove(small);
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (!builtIn) {
            markUngrouped(ids[i]);
            m_groups[0]->m_images.push_back(ids[i]);
        }
        CImageRecord r;
        r.index = large + i;
        r.builtIn = builtIn ? 1 : 0;
        putRecord(ids[i], r);
    }
    markEdited();
    return true;
}

// Exchanges the pictures in place, so index, use count, group and mark stay. The old small picture
// is kept to put it back when the large one fails, which keeps both sizes showing the same image.
bool CZR_Images::ReplaceIcons(const CGuid &id, const QImage &smallIcon, const QImage &largeIcon)
{
    const CImageRecord *r = record(id);
    if (!r || !m_small || !m_large)
        return false;
    const QImage kept = m_small->icon(r->index);
    if (kept.isNull())
        return false;
    if (m_small->replaceIcon(r->index, smallIcon) < 0)
        return false;
    if (m_large->replaceIcon(r->index, largeIcon) < 0) {
        m_small->replaceIcon(r->index, kept);
        return false;
    }
    markEdited();
    return true;
}

// Refuses an image in use, but not a built-in one. The record is copied first because its index
// and built-in flag are still needed after the map has dropped it.
bool CZR_Images::RemoveImage(const CGuid &id)
{
    const CImageRecord *found = record(id);
    if (!found || found->useCount >= 1)
        return false;
    const CImageRecord removed = *found;
    if (m_small)
        m_small->remove(removed.index);
    if (m_large)
        m_large->remove(removed.index);
    m_map.remove(id.Format());
    ++m_removals;
    // One pass over the records; the map's nodes are ours to change.
    m_map.forEach([&](const QString &, const CImageRecord &r) {
        // The lists closed the gap, so records above it follow: after removing index 2 of 0 to 4,
        // index 3 becomes 2 and 4 becomes 3. A record left behind would draw its neighbour's
        // picture.
        if (r.index > removed.index)
            --const_cast<CImageRecord &>(r).index;
    });
    if (!removed.builtIn)
        RemoveFromAllGroups(id);
    markEdited();
    return true;
}

// Takes images with a use count of exactly 0 that are not built in. They are counted beforehand
// because the progress needs the total at its start. The answer is true after a cancel too.
bool CZR_Images::RemoveUnusedImages(IRemovingImagesProgress *progress)
{
    int total = 0;
    m_map.forEach([&](const QString &, const CImageRecord &r) {
        if (r.useCount == 0 && r.builtIn == 0)
            ++total;
    });
    if (total > 0) {
        if (progress) {
            progress->Begin(total);
            progress->Step(0, total);
        }
        // The images to take, in map order, until the user cancels; then
        // one pass over lists, records and groups removes them all, as
        // removing them one by one would.
        int done = 0;
        QSet<QString> gone;
        std::vector<int> indexes;
        // Cancelling ends the collecting, not the removal: what was gathered up to then is still
        // taken out below. Nothing has changed in the store while this loop runs.
        for (const QString &key : m_map.keys()) {
            if (progress && progress->IsCancelled())
                break;
            const CImageRecord *r = m_map.find(key);
            if (!r || r->useCount != 0 || r->builtIn != 0)
                continue;
            ++done;
            if (progress)
                progress->Step(done, total);
            if (key.size() != 32 || !CGuid::ParseKey(key))
                continue;
            gone.insert(key);
            indexes.push_back(r->index);
        }
        if (!indexes.empty()) {
            // The order is needed by the binary search below, which counts the removed indexes
            // under a given one.
            std::sort(indexes.begin(), indexes.end());
            if (m_small)
                m_small->removeSorted(indexes);
            if (m_large)
                m_large->removeSorted(indexes);
            for (const QString &key : gone)
                m_map.remove(key);
            m_map.forEach([&](const QString &, const CImageRecord &r) {
                // A record moves down by the number of removed pictures before it. With 2 and 5
                // removed, index 3 has one below it and becomes 2, and index 7 has two and becomes
                // 5.
                const int below
                    = int(std::lower_bound(indexes.begin(), indexes.end(), r.index) - indexes.begin());
                const_cast<CImageRecord &>(r).index -= below;
            });
            for (auto &group : m_groups) {
                auto &list = group->m_images;
                list.erase(std::remove_if(list.begin(), list.end(),
                               [&](const CGuid &id) { return gone.contains(id.Format()); }),
                    list.end());
            }
            m_removals += int(indexes.size());
        }
        if (progress)
            progress->End();
    }
    markEdited();
    return true;
}

CImageGroup *CZR_Images::GetGroup(int index) const
{
    return index >= 0 && index < GetGroupCount() ? m_groups[size_t(index)].get() : nullptr;
}

const QString *CZR_Images::GetGroupName(int index) const
{
    const CImageGroup *group = GetGroup(index);
    return group ? &group->m_name : nullptr;
}

// A null pointer stands for the empty identifier and so finds the group of all images, normally at
// position 0. The other group methods taking a pointer inherit this meaning.
int CZR_Images::FindGroup(const CGuid *id) const
{
    const CGuid wanted = id ? *id : CGuid();
    for (size_t i = 0; i < m_groups.size(); ++i)
        if (m_groups[i]->m_id == wanted)
            return int(i);
    return -1;
}

CImageGroup *CZR_Images::FindGroupByName(const QString &name) const
{
    for (const auto &group : m_groups)
        if (group->m_name.compare(name, Qt::CaseInsensitive) == 0)
            return group.get();
    return nullptr;
}

bool CZR_Images::IsUserGroup(const CGuid *id) const
{
    const CGuid g = id ? *id : CGuid();
    if (g == CGuid() || g == NonGroupedId() || g == GroupedId())
        return false;
    return IsGroup(&g);
}

// An unknown group gives -1, an empty one 0. GetGroupImage can't make this difference: it answers
// the empty identifier for both.
int CZR_Images::GetGroupImageCount(const CGuid *group) const
{
    const int at = FindGroup(group);
    return at < 0 ? -1 : int(m_groups[size_t(at)]->m_images.size());
}

CGuid CZR_Images::GetGroupImage(const CGuid *group, int n) const
{
    const int at = FindGroup(group);
    if (at < 0)
        return CGuid();
    const auto &list = m_groups[size_t(at)]->m_images;
    return n >= 0 && n < int(list.size()) ? list[size_t(n)] : CGuid();
}

int CZR_Images::GetImagePosInGroup(const CGuid *group, const CGuid *id) const
{
    const int at = FindGroup(group);
    const CGuid wanted = id ? *id : CGuid();
    if (at < 0 || !record(wanted))
        return -1;
    const auto &list = m_groups[size_t(at)]->m_images;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == wanted)
            return int(i);
    return -1;
}

// Names are unique without regard to case, identifiers exactly. The reason is 1 for a taken
// identifier, 2 for a taken name and 0 for an empty name; MergeFrom tries further names on 2
// alone. The first group that clashes decides, and within one group the name is tested first.
bool CZR_Images::AddGroup(const CGuid &id, const QString &name, int *reason)
{
    if (reason)
        *reason = 0;
    if (name.isEmpty())
        return false;
    for (const auto &group : m_groups) {
        if (group->m_name.compare(name, Qt::CaseInsensitive) == 0) {
            if (reason)
                *reason = 2;
            return false;
        }
        if (group->m_id == id) {
            if (reason)
                *reason = 1;
            return false;
        }
    }
    auto group = std::make_unique<CImageGroup>();
    group->m_id = id;
    group->m_name = name;
    m_groups.push_back(std::move(group));
    markEdited();
    return true;
}

// The group itself is left out of the name check, so changing just the case of its name works. An
// unknown identifier changes nothing and still answers true.
bool CZR_Images::RenameGroup(const CGuid *id, const QString &name)
{
    const CGuid g = id ? *id : CGuid();
    for (const auto &group : m_groups)
        if (group->m_id != g && group->m_name.compare(name, Qt::CaseInsensitive) == 0)
            return false;
    const int at = FindGroup(&g);
    if (at >= 0) {
        m_groups[size_t(at)]->m_name = name;
        markEdited();
    }
    return true;
}

bool CZR_Images::DeleteGroup(const CGuid *id)
{
    if (!IsUserGroup(id))
        return false;
    const int at = FindGroup(id);
    CImageGroup *group = m_groups[size_t(at)].get();
    const CGuid groupId = group->m_id;
    // A copy, because RemoveImageFromGroup takes entries out of the group's own list during the
    // loop. Going through it returns the images to group 1 and clears their records' group; they
    // arrive there in reverse order. The group's identifier is copied as well, as the caller's
    // pointer may lead into the group being erased.
    const std::vector<CGuid> images = group->m_images;
    for (auto it = images.rbegin(); it != images.rend(); ++it)
        RemoveImageFromGroup(groupId, *it);
    m_groups.erase(m_groups.begin() + FindGroup(&groupId));
    markEdited();
    return true;
}

// Exchanges two groups rather than shifting those between: moving position 3 to 5 brings the group
// from 5 to 3 and leaves 4 alone. Targets below 3 are refused, which keeps the fixed groups in
// their places.
bool CZR_Images::MoveGroup(const CGuid *id, int newIndex)
{
    if (!IsUserGroup(id))
        return false;
    const int at = FindGroup(id);
    if (at == newIndex)
        return true;
    if (newIndex < 3 || newIndex >= GetGroupCount())
        return false;
    std::swap(m_groups[size_t(at)], m_groups[size_t(newIndex)]);
    markEdited();
    return true;
}

// An image belongs to one user group at most, so one that has a group is refused; take it out with
// RemoveImageFromGroup first.
bool CZR_Images::AddImageToGroup(const CGuid &group, const CGuid &id)
{
    CImageRecord *r = record(id);
    if (!r || r->group != CGuid())
        return false;
    const int at = FindGroup(&group);
    if (at < 0)
        return false;
    m_groups[size_t(at)]->m_images.push_back(id);
    r->group = group;
    markGrouped(id);
    markEdited();
    return true;
}

// The list decides, not the record: if the group doesn't list the image, nothing changes.
// Otherwise the image falls back to group 1 and stays in the store.
bool CZR_Images::RemoveImageFromGroup(const CGuid &group, const CGuid &id)
{
    CImageRecord *r = record(id);
    const int at = FindGroup(&group);
    if (!r || at < 0 || !takeOut(m_groups[size_t(at)]->m_images, id))
        return false;
    r->group = CGuid();
    markUngrouped(id);
    markEdited();
    return true;
}

// Marks choose the images for WriteMarked and MergeFrom. They live in the records alone and are
// neither saved nor counted as a change; ClearMarks takes them back before a new choice.
bool CZR_Images::MarkImage(const CGuid &id)
{
    CImageRecord *r = record(id);
    if (!r)
        return false;
    r->mark = 1;
    return true;
}

int CZR_Images::IsMarked(const CGuid &id) const
{
    const CImageRecord *r = record(id);
    return r ? r->mark : 0;
}

bool CZR_Images::ClearMarks()
{
    for (const QString &key : m_map.keys())
        const_cast<CImageRecord *>(m_map.find(key))->mark = 0;
    return true;
}

void CZR_Images::DrawIcon(
    QPainter *painter, const CGuid &id, int x, int y, unsigned style, bool large, bool disabled)
{
    const CImageRecord *r = record(id);
    ImageList *list = GetImageList(!large);
    if (!painter || !r || !list)
        return;
    if (!disabled) {
        list->draw(*painter, r->index, x, y, style);
        return;
    }
    // A disabled icon is drawn at the fixed icon sizes, whatever the lists hold.
    const int size = large ? 32 : 16;
    QImage icon = list->icon(r->index);
    if (icon.isNull())
        return;
    if (icon.width() != size || icon.height() != size)
        icon = icon.scaled(size, size);
    // A list of one picture made for this call, because the disabled look comes from the image
    // list's own drawing. The picture is number 0 in it. The style is not used on this path.
    ImageList grey(size, size, ImageList::color32 | ImageList::mask, 0, 1);
    grey.replaceIcon(-1, icon);
    grey.drawDisabled(*painter, 0, x, y);
}

// The copies share no data with the list, so they stay valid when it changes. Either target may be
// null; without a list the targets become null images, and the answer is true all the same.
bool CZR_Images::CopyImageListImage(const ImageList *list, int index, QImage *picture, QImage *mask)
{
    if (picture)
        *picture = list ? list->picture(index).copy() : QImage();
    if (mask)
        *mask = list ? list->maskImage(index).copy() : QImage();
    return true;
}

// Answers the number of images added or replaced, -1 without a source; group changes are not
// counted. Groups are matched by identifier. A first pass creates the missing ones, so that the
// second can put images into them.
int CZR_Images::MergeFrom(const CZR_Images *source, bool replaceExisting)
{
    if (!source)
        return -1;
    const int groupCount = source->GetGroupCount();
    for (int k = 0; k < groupCount; ++k) {
        const CImageGroup *group = source->m_groups[size_t(k)].get();
        if (FindGroup(&group->m_id) >= 0)
            continue;
        bool needed = false;
        for (auto it = group->m_images.rbegin(); it != group->m_images.rend() && !needed; ++it) {
            if (!source->IsMarked(*it))
                continue;
            const CImageRecord *here = record(*it);
            // A group is worth creating if it would receive a marked image: one that is new here,
            // or, when replacing, one that is here without a group. The search stops at the first
            // such image.
            needed = !here || (replaceExisting && here->group == CGuid());
        }
        if (!needed)
            continue;
        int reason = 0;
        QString name = group->m_name;
        // A taken name gets a number: after "Icons" come "Icons(2)" and "Icons(3)". Other refusals
        // end the loop at once, and the limit on n ends it when no free name turns up.
        for (int n = 1;; ++n) {
            if (AddGroup(group->m_id, name, &reason) || reason != 2 || n > 1000)
                break;
            name = QStringLiteral("%1(%2)").arg(group->m_name).arg(n + 1);
        }
    }
    int count = 0;
    for (int k = 0; k < groupCount; ++k) {
        // Groups 1 and 2 follow from the others; AddIcon and AddImageToGroup keep them up to date
        // here. Group 0 comes first in the loop, so the pictures exist before the user groups
        // claim them.
        if (k == 1 || k == 2)
            continue;
        const CImageGroup *group = source->m_groups[size_t(k)].get();
        if (group->m_images.empty() || FindGroup(&group->m_id) < 0)
            continue;
        for (const CGuid &id : group->m_images) {
            if (k == 0) {
                const CImageRecord *from = source->record(id);
                if (!from || !from->mark)
                    continue;
                const QImage small = source->m_small ? source->m_small->icon(from->index) : QImage();
                const QImage large = source->m_large ? source->m_large->icon(from->index) : QImage();
                bool done = false;
                if (record(id))
                    done = replaceExisting && ReplaceIcons(id, small, large);
                else
                    done = AddIcon(id, small, large, nullptr, from->builtIn != 0);
                if (done)
                    ++count;
            } else {
                CGuid has;
                // A group chosen in this store wins over the source's. Images that did not come
                // over have no record here and are refused by AddImageToGroup.
                if (!GetImageGroup(id, has))
                    AddImageToGroup(group->m_id, id);
            }
        }
    }
    if (count > 0)
        markEdited();
    return count;
}

// Serialize and its helpers.

void CZR_Images::writeFields(pf::Archive &ar) const
{
    ar << m_reserved << pf::i32(m_smallWidth) << pf::i32(m_smallHeight) << pf::i32(m_largeWidth)
       << pf::i32(m_largeHeight) << pf::i32(m_initialCount) << pf::i32(m_growCount) << pf::u32(m_listFlags)
       << m_options;
}

// Writes the version 3 layout: the built-in flag after the group is what load reads from version 3
// on. A new field here needs a new version number and a branch there.
void CZR_Images::writeBody(pf::Archive &ar) const
{
    ar << pf::u32(m_map.count());
    m_map.forEach([&](const QString &key, const CImageRecord &r) {
        ar << key << pf::i32(r.index) << pf::i32(r.useCount);
        CGuid group = r.group;
        ar << group << pf::u32(r.builtIn);
    });
    ar << pf::u32(m_groups.size());
    for (const auto &group : m_groups) {
        CGuid id = group->m_id;
        ar << group->m_name << id << pf::u32(group->m_images.size());
        for (CGuid image : group->m_images)
            ar << image;
    }
    writeFields(ar);
}

// Gives the fields defined values before anything is read. Empty lists are made only when both
// existed, and load replaces them in any case.
void CZR_Images::clearForLoad()
{
    m_smallWidth = 16;
    m_smallHeight = 16;
    m_largeWidth = 32;
    m_largeHeight = 32;
    m_reserved = 0;
    m_initialCount = 0;
    m_growCount = 10;
    m_listFlags = 25;
    m_options = 0x53;
    m_selectedImage = CGuid();
    m_selectedGroup = CGuid();
    m_groups.clear();
    m_map.clear();
    if (m_small && m_large) {
        m_small = std::make_unique<ImageList>(16, 16, 25, 0, 10);
        m_large = std::make_unique<ImageList>(32, 32, 25, 0, 10);
    }
}

void CZR_Images::load(pf::Archive &ar, int version)
{
    clearForLoad();
    const bool builtInFlag = version >= 3;
    pf::u32 n = 0;
    ar >> n;
    // The least size of a record: a length byte and 32 characters of key, two 4-byte numbers and a
    // 16-byte group, 57 in all.
    checkCount(ar, n, 1 + 32 + 8 + 16);
    std::set<int> indexes;
    for (pf::u32 i = 0; i < n; ++i) {
        QString key;
        pf::i32 index = 0, uses = 0;
        CGuid group;
        // The stored use count is read to keep the place in the stream and then dropped: loaded
        // records start at 0, and holders have to call AddIconRef again.
        ar >> key >> index >> uses >> group;
        pf::u32 builtIn = 0;
        if (builtInFlag)
            ar >> builtIn;
        // Export files come from other users: every key a real identifier,
        // every index once.
        if (!CGuid::ParseKey(key) || key.size() != 32 || index < 0 || !indexes.insert(index).second
            || m_map.contains(key))
            damaged();
        CImageRecord r;
        r.index = index;
        r.group = group;
        r.builtIn = builtIn ? 1 : 0;
        m_map.setAt(key, r);
    }
    pf::u32 g = 0;
    ar >> g;
    checkCount(ar, g, 1 + 16 + 4);
    for (pf::u32 i = 0; i < g; ++i) {
        auto group = std::make_unique<CImageGroup>();
        pf::u32 k = 0;
        ar >> group->m_name >> group->m_id >> k;
        // Has to come before the resize, which would otherwise allocate for whatever count a
        // damaged stream gives.
        checkCount(ar, k, 16);
        group->m_images.resize(k);
        for (CGuid &id : group->m_images)
            ar >> id;
        m_groups.push_back(std::move(group));
    }
    pf::i32 sw = 0, sh = 0, lw = 0, lh = 0, initial = 0, grow = 0;
    pf::u32 flags = 0;
    ar >> m_reserved >> sw >> sh >> lw >> lh >> initial >> grow >> flags >> m_options;
    m_smallWidth = sw;
    m_smallHeight = sh;
    m_largeWidth = lw;
    m_largeHeight = lh;
    m_initialCount = initial;
    m_growCount = grow;
    m_listFlags = int(flags);
    if (version == 2) {
        // Checked before the lists are made, and it also keeps the division by the list's width
        // below from dividing by zero.
        if (sw <= 0 || sh <= 0 || lw <= 0 || lh <= 0 || sw > 4096 || sh > 4096 || lw > 4096 || lh > 4096)
            damaged();
        for (int large = 0; large < 2; ++large) {
            auto list = std::make_unique<ImageList>(large ? lw : sw, large ? lh : sh, flags, initial, grow);
            pf::u32 present = 0;
            ar >> present;
            if (present) {
                const QImage strip = pf::image::Dib::read(ar).toImage();
                if (strip.isNull() || strip.height() < list->height())
                    damaged();
                // Rounds down to whole pictures: a strip 100 wide with pictures of 16 gives 96,
                // six pictures, and the rest is cut off. A strip higher than the pictures is
                // cropped to their height.
                const int whole = strip.width() / list->width() * list->width();
                if (whole > 0 && list->addMasked(strip.copy(0, 0, whole, list->height()), v2MaskColour) < 0)
                    damaged();
            }
            (large ? m_large : m_small) = std::move(list);
        }
    } else {
        m_small.reset();
        m_large.reset();
        m_small = ImageList::read(ar);
        m_large = ImageList::read(ar);
    }
    // Cleared before the clean-up at the end, which may set m_modified again so that the corrected
    // lists get written. m_edited stays false, as the user changed nothing.
    m_modified = m_edited = false;
    if (!m_small || !m_large)
        throw pf::ArchiveException(pf::ArchiveException::endOfFile);
    // Records must name pictures that both lists hold. An old desktop
    // (version 2) may have stored its records without pictures; they load
    // and draw nothing.
    bool inRange = true;
    m_map.forEach([&](const QString &, const CImageRecord &r) {
        if (version != 2 && (r.index >= m_small->count() || r.index >= m_large->count()))
            inRange = false;
    });
    if (version != 2 && m_small->count() != m_large->count())
        damaged();
    // Fewer than three groups is damage in any version, since the fixed positions 0 to 2 are used
    // without a further check in several methods.
    if (!inRange || m_groups.size() < 3)
        damaged();
    if (version != 2) {
        // A copy, because removing an identifier without a record also erases it from this very
        // list.
        const std::vector<CGuid> all = m_groups[0]->m_images;
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            if (!record(*it)) {
                RemoveFromAllGroups(*it);
                m_modified = true;
            }
        }
    }
}

// Storing writes version byte, body, then the small and the large list, the order load expects. A
// version of 0 on reading returns at once and leaves the current contents as they are.
void CZR_Images::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << pf::u8(3);
        writeBody(ar);
        if (m_removals > 0) {
            // Cutting the lists to the number of records relies on records numbered from 0 without
            // gaps, as IsConsistent checks. It has to happen before the lists are written below.
            if (m_small)
                m_small->setImageCount(m_map.count());
            if (m_large)
                m_large->setImageCount(m_map.count());
            m_removals = 0;
        }
        // Stand in for missing lists, so that the stream has two lists in any case; load treats a
        // missing one as the end of the file.
        const ImageList emptySmall(m_smallWidth, m_smallHeight, unsigned(m_listFlags), 0, m_growCount);
        const ImageList emptyLarge(m_largeWidth, m_largeHeight, unsigned(m_listFlags), 0, m_growCount);
        (m_small ? *m_small : emptySmall).write(ar);
        (m_large ? *m_large : emptyLarge).write(ar);
        m_modified = m_edited = false;
        return;
    }
    pf::u8 version = 0;
    ar >> version;
    if (version == 0)
        return;
    try {
        load(ar, version);
    } catch (...) {
        // A failed load may stop halfway with records but no pictures; the reset replaces that
        // with an empty, working store before the caller sees the exception.
        Reset();
        throw;
    }
}

// Writes version 1, which has no built-in flag, so the images load as ordinary ones. The store
// itself stays unchanged, including its modified state. After a false answer the archive may hold
// part of the output.
bool CZR_Images::WriteMarked(pf::Archive &ar)
{
    try {
        ar << pf::u8(1);
        if (!m_small || !m_large)
            return false;
        ImageList small(m_small->width(), m_small->height(), m_small->flags(), 0, m_small->grow());
        ImageList large(m_large->width(), m_large->height(), m_large->flags(), 0, m_large->grow());
        // Only images that could be copied are written, numbered in order.
        std::vector<std::pair<QString, CImageRecord>> marked;
        m_map.forEach([&](const QString &key, const CImageRecord &r) {
            if (!r.mark)
                return;
            if (small.replaceIcon(-1, m_small->icon(r.index)) < 0)
                return;
            if (large.replaceIcon(-1, m_large->icon(r.index)) < 0) {
                // Takes back the small picture just appended, so that both export lists keep the
                // same numbering and the image is left out entirely.
                small.remove(small.count() - 1);
                return;
            }
            marked.emplace_back(key, r);
        });
        QSet<QString> written;
        ar << pf::u32(marked.size());
        for (size_t i = 0; i < marked.size(); ++i) {
            const auto &[key, r] = marked[i];
            CGuid group = r.group;
            // The position in the export replaces the store's index: marked images at 2, 5 and 9
            // are written as 0, 1 and 2, matching the order in which their pictures were appended
            // above.
            ar << key << pf::i32(i) << pf::i32(r.useCount) << group;
            written.insert(key);
        }
        std::vector<std::pair<const CImageGroup *, std::vector<CGuid>>> groups;
        for (size_t i = 0; i < m_groups.size(); ++i) {
            std::vector<CGuid> images;
            for (const CGuid &id : m_groups[i]->m_images)
                if (written.contains(id.Format()))
                    images.push_back(id);
            // The three fixed groups are written even when empty, because load refuses fewer than
            // three; user groups only when an exported image is in them.
            if (i < 3 || !images.empty())
                groups.emplace_back(m_groups[i].get(), std::move(images));
        }
        ar << pf::u32(groups.size());
        for (const auto &[group, images] : groups) {
            CGuid id = group->m_id;
            ar << group->m_name << id << pf::u32(images.size());
            for (CGuid image : images)
                ar << image;
        }
        writeFields(ar);
        small.write(ar);
        large.write(ar);
        return true;
    } catch (const pf::Exception &) {
        return false;
    }
}

// Checks the rules the other methods keep, without repairing anything. It searches the group lists
// for each record, so its cost grows quickly with the number of images.
bool CZR_Images::IsConsistent() const
{
    if (!m_small || !m_large || m_small->count() != m_large->count() || m_groups.size() < 3)
        return false;
    std::set<int> indexes;
    bool ok = true;
    m_map.forEach([&](const QString &key, const CImageRecord &r) {
        if (r.index < 0 || r.index >= m_small->count() || !indexes.insert(r.index).second)
            ok = false;
        const CGuid id = *CGuid::ParseKey(key);
        const auto listed = [&](int g) { return GetImagePosInGroup(&m_groups[size_t(g)]->m_id, &id) >= 0; };
        if (r.builtIn) {
            for (size_t g = 0; g < m_groups.size(); ++g)
                ok = ok && !listed(int(g));
            ok = ok && r.group == CGuid();
            return;
        }
        // An image that is not built in is in group 0 and in exactly one of groups 1 and 2. In
        // group 2 its record must name a user group that lists it; in group 1 the record's group
        // must be empty.
        ok = ok && listed(0) && (listed(1) != listed(2));
        if (listed(2)) {
            const int at = FindGroup(&r.group);
            ok = ok && at > 2 && listed(at);
        } else {
            ok = ok && r.group == CGuid();
        }
    });
    // The indexes are distinct and in range, so as many of them as pictures means that no picture
    // is without a record.
    return ok && int(indexes.size()) == m_small->count();
}
