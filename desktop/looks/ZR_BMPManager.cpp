/*
 * Stores bitmaps under the text form of their GUID, in a map for lookup and a key list for the
 * order; each record's position has to equal its index in that list. A bitmap carries two counts:
 * uses, taken by whoever names it, and handles, taken by whoever holds its drawn image. A caller
 * takes a use first, then calls GetBitmap, and gives back the handle before the use. The drawn
 * image is made on demand from the stored picture and dropped when either count falls to zero. Two
 * static pointers name the current store and the one being imported.
 */
#include "desktop/looks/ZR_BMPManager.h"

#include "desktop/file/OXCompressedFile.h"
#include "desktop/looks/BuiltInPictures.h"
#include "desktop/looks/StoreControlLook.h"
#include "desktop/objects/DesktopServices.h"
#include "platform/core/Exception.h"
#include "platform/core/IUserPrompts.h"
#include "platform/registry/Profile.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "platform/ui/strings/StringTable.h"

#include <QDir>

#include <cstring>

using pf::image::Dib;

namespace {

CZR_BMPManager *s_currentStore = nullptr;
CZR_BMPManager *s_importStore = nullptr;

// Nineteen characters and the closing zero make the 20 bytes that are written and compared.
const char kHeader10[20] = "BMP MANAGER VER 1.0";
const char kHeader20[20] = "BMP MANAGER VER 2.0";
const QString kLastPathEntry = QStringLiteral("BMP Manager Last Path");

[[noreturn]] void damaged()
{
    throw pf::ArchiveException(pf::ArchiveException::genericException);
}

// At most the bytes the stream still holds (the archive's buffer included).
bool withinStream(pf::Archive &ar, pf::u64 bytes)
{
    const std::optional<pf::u64> left = ar.GetFile()->knownRemaining();
    return !left || bytes <= *left + 4096;
}

} // namespace

CZR_BMPManager::CZR_BMPManager(const DesktopServices &services)
    : m_services(&services)
{
}

CZR_BMPManager::~CZR_BMPManager()
{
    if (!m_profileSection.isEmpty() && !lastPath().isEmpty())
        pf::Profile::program().WriteProfileString(m_profileSection, kLastPathEntry, lastPath());
    // Has to come before Clear, which drops the record that this reference, taken in
    // CreateDefaultBitmap, is counted on.
    ReleaseBitmapRef(m_defaultGuid);
    Clear();
    for (IBitmapStoreObserver *observer : m_observers)
        observer->OnBitmapStoreGone();
    if (s_currentStore == this)
        setCurrentStore(nullptr);
    if (s_importStore == this)
        s_importStore = nullptr;
}

QString &CZR_BMPManager::lastPath()
{
    static QString path;
    return path;
}

CGuid CZR_BMPManager::DefaultBitmapId()
{
    return CGuid(pf::Guid::fromWords(~0u, ~0u, ~0u, ~0u));
}

int CZR_BMPManager::CountExternalUsers(const CGuid &id, int value1, int value2) const
{
    return m_useCount ? m_useCount(id, value1, value2) : 0;
}

// The result tells whether the default bitmap was created, not whether a path was found. The
// profile is read just while the shared path is empty, and the working directory is the last
// resort.
bool CZR_BMPManager::InitLastPath()
{
    if (lastPath().isEmpty() && !m_profileSection.isEmpty())
        lastPath() = pf::Profile::program().GetProfileString(m_profileSection, kLastPathEntry);
    if (lastPath().isEmpty())
        lastPath() = QDir::currentPath();
    return CreateDefaultBitmap();
}

// Drops the records whatever their use and handle counts, and tells no observer.
void CZR_BMPManager::Clear()
{
    m_map.clear();
    m_order.clear();
    m_modified = true;
    // Nothing the user made is left to lose.
    m_edited = false;
}

bool CZR_BMPManager::CreateDefaultBitmap()
{
    m_defaultGuid = DefaultBitmapId();
    const QImage image = BuiltInPictures::Bitmap(defaultBitmapResource);
    if (image.isNull())
        return false;
    // The store's own picture is no edit of the user's.
    const bool edited = m_edited;
    bool existed = false;
    const bool added = AddBitmap(m_defaultGuid, Dib::fromImage(image, 24), &existed);
    m_edited = edited;
    if (!added)
        return false;
    // The store's own reference keeps the default bitmap from being removed, as RemoveBitmap
    // refuses a use count of 1 or more.
    AddBitmapRef(m_defaultGuid);
    m_modified = true;
    return true;
}

bool CZR_BMPManager::AddDefaultBitmap()
{
    return HasBitmap(DefaultBitmapId()) || CreateDefaultBitmap();
}

int CZR_BMPManager::AddBitmapRef(const CGuid &id)
{
    BitmapRecord *r = id == CGuid() ? nullptr : record(id);
    return r ? ++r->useCount : -1;
}

int CZR_BMPManager::ReleaseBitmapRef(const CGuid &id)
{
    BitmapRecord *r = id == CGuid() ? nullptr : record(id);
    if (!r)
        return -1;
    // At the last use just the drawn image goes; the stored picture stays for the next use.
    if (--r->useCount == 0)
        r->drawn = QImage();
    return r->useCount;
}

int CZR_BMPManager::GetBitmapRefCount(const CGuid &id) const
{
    const BitmapRecord *r = record(id);
    return r ? r->useCount : -1;
}

int CZR_BMPManager::GetHandleCount(const CGuid &id) const
{
    const BitmapRecord *r = record(id);
    return r ? r->handleCount : -1;
}

// Needs a use taken beforehand, or the image comes back null. Each image handed out adds a handle
// that ReleaseBitmapHandle has to give back; a null result adds none.
QImage CZR_BMPManager::GetBitmap(const CGuid &id)
{
    BitmapRecord *r = record(id);
    if (!r || r->useCount == 0 || !r->picture)
        return {};
    // Made again whenever it was dropped, so a dropped picture is never handed out.
    if (r->drawn.isNull()) {
        r->drawn = r->picture->toImage();
        if (r->drawn.isNull())
            return {};
    }
    ++r->handleCount;
    return r->drawn;
}

int CZR_BMPManager::ReleaseBitmapHandle(const CGuid &id)
{
    BitmapRecord *r = record(id);
    if (!r)
        return -1;
    if (--r->handleCount == 0)
        r->drawn = QImage();
    return r->handleCount;
}

// Answers null outside the list, which MoveUp at the first place and MoveDown at the last rely on.
CZR_BMPManager::BitmapRecord *CZR_BMPManager::atPosition(int position) const
{
    if (position < 0 || position >= int(m_order.size()))
        return nullptr;
    return const_cast<BitmapRecord *>(m_map.find(m_order[size_t(position)]));
}

QString CZR_BMPManager::keyAt(int position) const
{
    return position >= 0 && position < int(m_order.size()) ? m_order[size_t(position)] : QString();
}

int CZR_BMPManager::GetBitmapIndex(const CGuid &id) const
{
    const BitmapRecord *r = record(id);
    return r ? r->position : -1;
}

CGuid CZR_BMPManager::GetBitmapGuid(int position) const
{
    const std::optional<CGuid> id = CGuid::ParseKey(keyAt(position));
    return id ? *id : CGuid();
}

QString CZR_BMPManager::GetBitmapKey(int position) const
{
    const QString key = keyAt(position);
    return key.isEmpty() ? CGuid().Format() : key;
}

const Dib *CZR_BMPManager::GetDib(const CGuid &id) const
{
    const BitmapRecord *r = record(id);
    return r ? r->picture.get() : nullptr;
}

const Dib *CZR_BMPManager::GetDibAt(int position) const
{
    const BitmapRecord *r = atPosition(position);
    return r ? r->picture.get() : nullptr;
}

bool CZR_BMPManager::IsDefaultBitmapAt(int position) const
{
    return atPosition(position) && keyAt(position) == DefaultBitmapId().Format();
}

bool CZR_BMPManager::CanDeleteAt(int position) const
{
    const BitmapRecord *r = atPosition(position);
    return r && r->useCount == 0;
}

bool CZR_BMPManager::CanReplaceAt(int position) const
{
    if (m_replaced)
        return true;
    const BitmapRecord *r = atPosition(position);
    return r && r->handleCount == 0;
}

void CZR_BMPManager::notify(int code, int position) const
{
    // Walks a copy, because an observer may register or unregister while it is being told.
    const std::vector<IBitmapStoreObserver *> observers = m_observers;
    for (IBitmapStoreObserver *observer : observers)
        observer->OnBitmapStoreChanged(code, position);
}

// Appends a copy of the picture. A key already present is left untouched: the answer is false and
// existed tells this case.
bool CZR_BMPManager::AddBitmap(const CGuid &id, const Dib &picture, bool *existed)
{
    if (existed)
        *existed = false;
    const QString key = id.Format();
    if (m_map.contains(key)) {
        if (existed)
            *existed = true;
        return false;
    }
    BitmapRecord r;
    r.position = int(m_order.size());
    r.picture = std::make_shared<Dib>(picture);
    m_map.setAt(key, r);
    m_order.push_back(key);
    m_modified = m_edited = true;
    notify(IBitmapStoreObserver::added, r.position);
    return true;
}

bool CZR_BMPManager::RemoveBitmap(const CGuid &id)
{
    const BitmapRecord *r = record(id);
    if (!r || r->useCount >= 1)
        return false;
    // Read now, as removing the map entry ends the record r points to.
    const int position = r->position;
    m_map.remove(id.Format());
    m_order.erase(m_order.begin() + position);
    // Closes the gap: with four bitmaps, removing position 1 turns positions 2 and 3 into 1 and 2.
    for (size_t i = size_t(position); i < m_order.size(); ++i)
        const_cast<BitmapRecord *>(m_map.find(m_order[i]))->position = int(i);
    m_modified = m_edited = true;
    notify(IBitmapStoreObserver::removed, position);
    return true;
}

void CZR_BMPManager::exchangePicture(const QString &key, BitmapRecord &r, std::shared_ptr<Dib> picture)
{
    // Without handles there is no drawn image to renew, since GetBitmap makes it together with a
    // handle and the last release drops it.
    if (r.handleCount > 0) {
        const QImage fresh = picture->toImage();
        if (m_replaced) {
            const std::optional<CGuid> id = CGuid::ParseKey(key);
            m_replaced(id ? *id : CGuid(), r.drawn, fresh);
        }
        r.drawn = fresh;
    }
    r.picture = std::move(picture);
}

// Refuses while handles are out and no callback can pass on the new image. Key, position and
// counts stay as they were.
bool CZR_BMPManager::ReplaceBitmap(const CGuid &id, const Dib &picture)
{
    BitmapRecord *r = record(id);
    if (!r || (r->handleCount > 0 && !m_replaced))
        return false;
    exchangePicture(id.Format(), *r, std::make_shared<Dib>(picture));
    m_modified = m_edited = true;
    notify(IBitmapStoreObserver::replaced, r->position);
    return true;
}

// Swaps the keys and then both positions, to keep list and records in step. MoveUp(2) puts the
// bitmap at 1 and reports 2, the place it left.
bool CZR_BMPManager::MoveUp(int position)
{
    BitmapRecord *a = atPosition(position);
    BitmapRecord *b = atPosition(position - 1);
    if (!a || !b)
        return false;
    std::swap(m_order[size_t(position)], m_order[size_t(position - 1)]);
    a->position = position - 1;
    b->position = position;
    m_modified = m_edited = true;
    notify(IBitmapStoreObserver::moved, position);
    return true;
}

bool CZR_BMPManager::MoveDown(int position)
{
    BitmapRecord *a = atPosition(position);
    BitmapRecord *b = atPosition(position + 1);
    if (!a || !b)
        return false;
    std::swap(m_order[size_t(position)], m_order[size_t(position + 1)]);
    a->position = position + 1;
    b->position = position;
    m_modified = m_edited = true;
    notify(IBitmapStoreObserver::moved, position);
    return true;
}

// Takes just the marked records of the source and answers how many were added or replaced: three
// marked, one known here, gives 2, or 3 with replaceExisting. Use counts are not taken over, and
// observers are not told.
int CZR_BMPManager::MergeFrom(const CZR_BMPManager *source, bool replaceExisting)
{
    if (!source)
        return 0;
    int count = 0;
    source->m_map.forEach([&](const QString &key, const BitmapRecord &from) {
        if (!from.mark)
            return;
        auto picture = std::make_shared<Dib>(from.picture ? *from.picture : Dib());
        if (BitmapRecord *here = const_cast<BitmapRecord *>(m_map.find(key))) {
            if (!replaceExisting)
                return;
            exchangePicture(key, *here, std::move(picture));
            ++count;
            return;
        }
        BitmapRecord r;
        r.position = int(m_order.size());
        r.picture = std::move(picture);
        m_map.setAt(key, r);
        m_order.push_back(key);
        ++count;
    });
    if (count > 0)
        m_modified = m_edited = true;
    return count;
}

// Marks choose what WriteMarked writes and what MergeFrom takes from a source. They stay until
// ClearMarks, so clear them before a new choice.
bool CZR_BMPManager::MarkBitmap(const CGuid &id)
{
    BitmapRecord *r = record(id);
    if (!r)
        return false;
    r->mark = 1;
    return true;
}

bool CZR_BMPManager::ClearMarks()
{
    for (const QString &key : m_order)
        const_cast<BitmapRecord *>(m_map.find(key))->mark = 0;
    return true;
}

// A second registration also answers true but adds nothing, so one UnregisterObserver is enough.
bool CZR_BMPManager::RegisterObserver(IBitmapStoreObserver *observer)
{
    if (!observer)
        return false;
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
    return true;
}

void CZR_BMPManager::UnregisterObserver(IBitmapStoreObserver *observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

QByteArray CZR_BMPManager::GetPicture(const CGuid &id) const
{
    if (m_pictures)
        return HasBitmap(id) ? m_pictures(id) : QByteArray();
    const Dib *dib = GetDib(id);
    return dib && !dib->isNull() ? dib->toBmp() : QByteArray();
}

void CZR_BMPManager::write(pf::Archive &ar, bool markedOnly) const
{
    ar << pf::u8(1);
    ar.Write(kHeader20, 20);
    // The count goes ahead of the records, so the keys are chosen first. The pointers refer into
    // m_order, which does not change here.
    std::vector<const QString *> keys;
    for (const QString &key : m_order)
        if (!markedOnly || m_map.find(key)->mark)
            keys.push_back(&key);
    ar << pf::i32(keys.size());
    for (const QString *key : keys) {
        const BitmapRecord &r = *m_map.find(*key);
        ar << *key << pf::i32(r.useCount) << pf::i32(r.handleCount);
        // A record read without picture is written without one.
        if (!r.picture || r.picture->isNull()) {
            ar << pf::i32(0);
            continue;
        }
        ar << pf::i32(-1);
        r.picture->write(ar);
    }
}

void CZR_BMPManager::read(pf::Archive &ar)
{
    char header[20];
    ar.readExact(header, 20);
    const bool v10 = std::memcmp(header, kHeader10, 20) == 0;
    const bool v20 = std::memcmp(header, kHeader20, 20) == 0;
    if (!v10 && !v20) {
        m_services->prompts().error({ .text = pf::StringTable::text(invalidFormatId),
            .textId = invalidFormatId,
            .caption = pf::StringTable::text(bitmapsNameId),
            .captionId = bitmapsNameId });
        damaged();
    }
    pf::i32 n = 0;
    ar >> n;
    // Refuses a count the stream cannot hold, at 17 bytes a record, before the loop starts: 1000
    // records need at least 12904 known bytes left, which is 17000 less the 4096 of slack.
    if (n < 0 || !withinStream(ar, pf::u64(n) * 17))
        damaged();
    for (pf::i32 i = 0; i < n; ++i) {
        QString key;
        pf::i32 uses = 0, handles = 0;
        // The stored counts are read to get past them and then dropped; Serialize puts back those
        // of the default bitmap from the count held before.
        ar >> key >> uses >> handles;
        // A repeated key would put a second entry in m_order for a single map record, so it counts
        // as damage.
        if (!CGuid::ParseKey(key) || key.size() != 32 || m_map.contains(key))
            damaged();
        BitmapRecord r;
        r.position = int(m_order.size());
        if (v10) {
            pf::i32 expanded = 0, packed = 0;
            ar >> expanded >> packed;
            if (expanded < 0 || packed < 0 || !withinStream(ar, pf::u64(packed)))
                damaged();
            // In version 1.0 a packed size of 0 means the picture follows unpacked.
            if (packed == 0) {
                r.picture = std::make_shared<Dib>(Dib::read(ar));
            } else {
                // An expanded size beyond what the coder can make of the
                // packed bytes is damage, caught before anything is allocated.
                if (pf::u64(expanded) > pf::u64(packed) * 9 + 1024)
                    damaged();
                pf::MemFile packedFile;
                // The packed bytes are taken from the archive in one piece, so it stands at the
                // next record whatever the coder reads.
                packedFile.Attach(ar.readBytes(pf::u64(packed)));
                COXCompressedFile coder;
                if (!coder.Attach(&packedFile, COXCompressedFile::modeRead))
                    damaged();
                // By the limit above, 100 packed bytes lead to a buffer of at most 1924 bytes.
                QByteArray bmp(expanded, Qt::Uninitialized);
                const pf::u32 got = expanded ? coder.Read(bmp.data(), pf::u32(expanded)) : 0;
                // One byte more is asked for, because data that expands beyond the stated size is
                // as damaged as data that falls short.
                char more = 0;
                if (got != pf::u32(expanded) || coder.Read(&more, 1) != 0)
                    damaged();
                r.picture = std::make_shared<Dib>(Dib::parse(bmp));
            }
        } else {
            pf::i32 marker = 0;
            ar >> marker;
            if (marker == -1)
                r.picture = std::make_shared<Dib>(Dib::read(ar));
        }
        m_map.setAt(key, r);
        m_order.push_back(key);
    }
}

void CZR_BMPManager::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        write(ar, false);
        m_modified = m_edited = false;
        return;
    }
    pf::u8 version = 0;
    ar >> version;
    if (version == 0)
        return;
    // Counted before Clear loses it; an unknown default bitmap answers -1, taken as 0.
    const int held = std::max(0, GetBitmapRefCount(DefaultBitmapId()));
    Clear();
    // A stream that breaks off must not leave half a list behind; the exception still reaches the
    // caller.
    try {
        read(ar);
    } catch (...) {
        Clear();
        throw;
    }
    // The default's holders get their references back; a stream without the
    // default bitmap gets it anew (with the store's own reference).
    int restore = held;
    // With 3 references held before, a stream with the default bitmap gets 3 back; without it
    // CreateDefaultBitmap takes 1 and 2 are added.
    if (!HasBitmap(DefaultBitmapId())) {
        CreateDefaultBitmap();
        restore = std::max(0, held - 1);
    }
    m_defaultGuid = DefaultBitmapId();
    for (int i = 0; i < restore; ++i)
        AddBitmapRef(m_defaultGuid);
    m_modified = m_edited = false;
}

// False after a pf::Exception, when part of the data may already be in the archive. Unlike storing
// through Serialize, the modified flags stay.
bool CZR_BMPManager::WriteMarked(pf::Archive &ar)
{
    try {
        write(ar, true);
        return true;
    } catch (const pf::Exception &) {
        return false;
    }
}

CZR_BMPManager *CZR_BMPManager::currentStore()
{
    return s_currentStore;
}

// The use counter follows the current store, null included, while the controls' look is put in
// place just for a real store.
void CZR_BMPManager::setCurrentStore(CZR_BMPManager *store)
{
    s_currentStore = store;
    setBitmapUseCounter(store);
    if (store)
        InstallStoreControlLook();
}

CZR_BMPManager *CZR_BMPManager::importStore()
{
    return s_importStore;
}

// Unlike setCurrentStore it does not touch the use counter, which stays with the current store.
// Null ends the import.
void CZR_BMPManager::setImportStore(CZR_BMPManager *store)
{
    s_importStore = store;
    if (store)
        InstallStoreControlLook();
}
