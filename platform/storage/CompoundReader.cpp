/*
 * Turns the bytes of a compound file into a tree of StorageNode objects, or into an error result
 * with a short reason for the log. Reader checks the header, loads the allocation table and lists
 * the directory's sectors, then walks the directory entries and copies out stream contents as it
 * meets them. All stages share one record of claimed sectors, so a sector that serves the
 * allocation table cannot turn up again inside a stream. Small streams take a second path through
 * the mini stream, which is loaded on first use.
 */
#include "platform/storage/CompoundReader_p.h"

#include "platform/storage/CompoundFormat_p.h"
#include "platform/storage/StorageLogging_p.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace pf::storage {

namespace {

using namespace cfb;

// Milliseconds from 1601-01-01 to 1970-01-01.
constexpr qint64 kFiletimeEpochMs = 11644473600000LL;
// Sector numbers from here on are markers, never places.
constexpr u32 kFirstMarker = 0xFFFFFFFB;

// Directory entry fields.
constexpr u32 kNameLength = 64;
constexpr u32 kType = 66;
constexpr u32 kLeft = 68;
constexpr u32 kRight = 72;
constexpr u32 kChild = 76;
constexpr u32 kClass = 80;
constexpr u32 kStateBits = 96;
constexpr u32 kModified = 108;
constexpr u32 kStart = 116;
constexpr u32 kSize = 120;
// Values of the type byte. Only the first directory entry may be kRoot; the entries below it must
// be a storage or a stream.
constexpr u8 kStorage = 1;
constexpr u8 kStream = 2;
constexpr u8 kRoot = 5;

u16 le16(const unsigned char *p)
{
    return u16(p[0] | (p[1] << 8));
}
// Each byte is widened to u32 before its shift, so a top byte of 0x80 or more never shifts into
// the sign bit of an int. Reading byte by byte also makes the result independent of the host's
// byte order and of p's alignment.
u32 le32(const unsigned char *p)
{
    return u32(p[0]) | (u32(p[1]) << 8) | (u32(p[2]) << 16) | (u32(p[3]) << 24);
}
u64 le64(const unsigned char *p)
{
    return u64(le32(p)) | (u64(le32(p + 4)) << 32);
}

// The stored time counts 100-nanosecond steps from 1601, so dividing by 10000 gives milliseconds
// and drops the finer part. 116444736000000000 becomes 11644473600000 ms, and less the epoch that
// is 0, or 1970-01-01 UTC. A stored zero means no time and gives a null QDateTime.
QDateTime fromFiletime(u64 t)
{
    if (t == 0)
        return {};
    return QDateTime::fromMSecsSinceEpoch(qint64(t / 10000) - kFiletimeEpochMs, Qt::UTC);
}

// Rounds up, so a partly used unit counts: 513 bytes in 512-byte units are (513 + 511) / 512 = 2.
// Zero bytes need no unit.
u64 unitsFor(u64 bytes, u32 unit)
{
    return (bytes + unit - 1) / unit;
}

// Serves for one read of one image. It keeps a bare pointer into the QByteArray it was given, so
// that array must outlive it unchanged.
class Reader
{
public:
    explicit Reader(const QByteArray &image)
        : m_base(reinterpret_cast<const unsigned char *>(image.constData()))
        , m_size(u64(image.size()))
    {
    }

    bool read(std::unique_ptr<StorageNode> *root)
    {
        // The order matters: the header sets the sector size and the claim list, the allocation
        // table is needed to follow the directory's chain, and the tree needs the directory's
        // sectors. The first failure stops the rest, so result() and problem() describe that one.
        return readHeader() && readFat() && readDirectory() && readTree(root);
    }

    HResult result() const { return m_result; }
    const char *problem() const { return m_problem; }

private:
    // Returns false so that a check can record its failure and leave in one statement. The problem
    // text is kept as a pointer, which is why callers pass string literals.
    bool fail(HResult result, const char *problem)
    {
        m_result = result;
        m_problem = problem;
        return false;
    }
    bool corrupt(const char *problem) { return fail(STG_E_DOCFILECORRUPT, problem); }

    // A regular sector's bytes; the file's last sector may be cut short.
    const unsigned char *sector(u32 s, u32 *available) const
    {
        // The header fills the place before sector 0, hence the + 1: with 512-byte sectors, sector
        // 1 starts at byte 1024. In a 1300-byte image it has 276 bytes available. s must be below
        // m_sectorCount, or m_size - offset would wrap around; callers make sure of that by
        // claiming the sector first.
        const u64 offset = (u64(s) + 1) * m_sectorSize;
        *available = u32(std::min<u64>(m_sectorSize, m_size - offset));
        return m_base + offset;
    }

    // Takes a sector for a chain. One outside the file, or taken before by
    // this chain or another, is a loop or a cross-link.
    bool claim(u32 s)
    {
        // The range test comes first because it also guards the index into m_claimed. It refuses
        // the marker values too, since m_sectorCount is never above kFirstMarker.
        if (s >= m_sectorCount || m_claimed[s])
            return false;
        m_claimed[s] = true;
        return true;
    }

    // The sector after s in its chain; false when the table does not reach s.
    bool next(u32 *s) const
    {
        if (*s >= m_fat.size())
            return false;
        *s = m_fat[*s];
        return true;
    }

    // The first count sectors of the chain from start, each claimed.
    bool chain(u32 start, u64 count, std::vector<u32> *sectors)
    {
        // Checked before reserve(), so that a made-up stream size cannot ask for a huge list.
        if (count > m_sectorCount)
            return false;
        sectors->reserve(size_t(count));
        u32 s = start;
        for (u64 k = 0; k < count; ++k) {
            // Steps on before every sector but the first, so the table's value for the last sector
            // is never looked at: a chain longer than the size calls for is accepted, a shorter
            // one is not. With a count of 0 even start is ignored.
            if (k > 0 && !next(&s))
                return false;
            if (!claim(s))
                return false;
            sectors->push_back(s);
        }
        return true;
    }

    bool readHeader()
    {
        // The signature is tested before the length, so a short file of another kind is reported
        // as not a compound file rather than as one with a broken header.
        if (m_size < sizeof kMagic || std::memcmp(m_base, kMagic, sizeof kMagic) != 0)
            return fail(STG_E_FILEALREADYEXISTS, "not a compound file");
        // 512 bytes cover every header field read here and in the later steps: the last of the 109
        // table places ends at 0x4C + 4 * 109 = 512.
        if (m_size < 512)
            return fail(STG_E_INVALIDHEADER, "header cut short");
        m_major = le16(m_base + 0x1A);
        const u16 shift = le16(m_base + 0x1E);
        if (le16(m_base + 0x1C) != 0xFFFE)
            return fail(STG_E_INVALIDHEADER, "byte order mark");
        if (!((m_major == 3 && shift == 9) || (m_major == 4 && shift == 12)))
            return fail(STG_E_INVALIDHEADER, "version or sector size");
        // The shift of 6 stands for 64-byte mini sectors. kMiniSectorSize and kMiniCutoff are
        // fixed in the code, so a file with other values could not be read correctly.
        if (le16(m_base + 0x20) != 6 || le32(m_base + 0x38) != kMiniCutoff)
            return fail(STG_E_INVALIDHEADER, "mini stream parameters");
        m_sectorSize = 1u << shift;
        // Must precede the subtraction below, which is unsigned and would wrap for an image
        // smaller than its header sector.
        if (m_size < m_sectorSize)
            return fail(STG_E_INVALIDHEADER, "header sector cut short");
        m_sectorCount = u32(std::min<u64>(kFirstMarker, unitsFor(m_size - m_sectorSize, m_sectorSize)));
        m_claimed.assign(m_sectorCount, false);
        return true;
    }

    // The allocation table: 109 of its sector numbers in the header, the rest
    // in a chain of index sectors, each ending in the next one's number.
    bool readFat()
    {
        const u32 perSector = m_sectorSize / 4;
        const u32 fatCount = le32(m_base + 0x2C);
        u32 difat = le32(m_base + 0x44);
        const u32 difatCount = le32(m_base + 0x48);
        // Bounds the memory for m_fat: a table cannot have more sectors than the image holds.
        if (fatCount == 0 || fatCount > m_sectorCount)
            return corrupt("allocation table size");
        if (difatCount > m_sectorCount)
            return corrupt("allocation table index size");

        std::vector<u32> fatSectors;
        fatSectors.reserve(fatCount);
        for (u32 i = 0; i < kHeaderDifat && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(le32(m_base + 0x4C + 4 * i));
        // Goes on only until fatCount numbers are gathered. With 512-byte sectors and a fatCount
        // of 240, the header gives 109, the first index sector 127 and the second the last 4; the
        // link after that is not followed.
        for (u32 k = 0; fatSectors.size() < fatCount; ++k) {
            if (k >= difatCount || !claim(difat))
                return corrupt("allocation table index chain");
            u32 available = 0;
            const unsigned char *p = sector(difat, &available);
            if (available < m_sectorSize)
                return corrupt("allocation table index cut short");
            for (u32 j = 0; j + 1 < perSector && fatSectors.size() < fatCount; ++j)
                fatSectors.push_back(le32(p + 4 * j));
            difat = le32(p + 4 * (perSector - 1));
        }

        m_fat.assign(size_t(fatCount) * perSector, kFree);
        for (size_t i = 0; i < fatSectors.size(); ++i) {
            // Claiming the table's own sectors here makes any later chain that runs into them
            // fail. A sector listed twice is caught as well.
            if (!claim(fatSectors[i]))
                return corrupt("allocation table sector");
            u32 available = 0;
            const unsigned char *p = sector(fatSectors[i], &available);
            if (available < m_sectorSize)
                return corrupt("allocation table cut short");
            for (u32 j = 0; j < perSector; ++j)
                m_fat[i * perSector + j] = le32(p + 4 * j);
        }
        return true;
    }

    bool readDirectory()
    {
        // No length is known for this chain, so it runs to the end marker. It cannot run forever,
        // as each sector can be claimed only once; any other marker fails the claim.
        for (u32 s = le32(m_base + 0x30); s != kEndOfChain;) {
            if (!claim(s))
                return corrupt("directory chain");
            m_dirSectors.push_back(s);
            if (!next(&s))
                return corrupt("directory chain");
        }
        if (m_dirSectors.empty())
            return corrupt("no directory");
        m_entryCount = m_dirSectors.size() * (m_sectorSize / kEntrySize);
        return true;
    }

    // A directory entry's 128 bytes; null when the file ends inside it.
    const unsigned char *entry(u32 id) const
    {
        // An entry's number is its place in the directory chain, not in the file. With 512-byte
        // sectors there are 4 entries in each, so entry 5 lies 128 bytes into the chain's second
        // sector. id must be below m_entryCount.
        const u32 perSector = m_sectorSize / kEntrySize;
        u32 available = 0;
        const unsigned char *p = sector(m_dirSectors[id / perSector], &available);
        const u32 offset = (id % perSector) * kEntrySize;
        return offset + kEntrySize <= available ? p + offset : nullptr;
    }

    // A stream's size; version 3 files may leave garbage in the upper half.
    u64 sizeOf(const unsigned char *e) const { return m_major == 3 ? le32(e + kSize) : le64(e + kSize); }

    bool readTree(std::unique_ptr<StorageNode> *root)
    {
        const unsigned char *rootEntry = entry(0);
        if (!rootEntry || rootEntry[kType] != kRoot)
            return corrupt("root entry");
        // The root entry has no stream of its own; its start and size fields place the mini
        // stream, which loadMini() uses later.
        m_miniStart = le32(rootEntry + kStart);
        m_miniSize = sizeOf(rootEntry);

        auto tree = std::make_unique<StorageNode>();
        describe(rootEntry, tree.get());

        // Storages whose children are still to be read, and the entries of
        // the sibling tree being read: both lists instead of recursion, as a
        // hostile file may nest or chain its entries arbitrarily deep.
        std::vector<std::pair<u32, StorageNode *>> storages { { 0, tree.get() } };
        std::vector<u32> pending;
        std::vector<bool> visited(m_entryCount, false);
        // The root counts as visited from the start, so no link can lead back to it.
        visited[0] = true;
        // Queues a linked entry; an absent link is fine and adds nothing. Entries are marked when
        // queued, not when taken out, so a second link to one still waiting is refused too.
        auto push = [&](u32 id) {
            if (id == kNoStream)
                return true;
            if (id >= m_entryCount || visited[id])
                return false;
            visited[id] = true;
            pending.push_back(id);
            return true;
        };
        while (!storages.empty()) {
            // Copied out, since pop_back() destroys the pair and emplace_back() below may move the
            // list's storage.
            const auto [storageId, storage] = storages.back();
            storages.pop_back();
            std::vector<std::unique_ptr<StorageNode>> children;
            // entry() cannot be null here: the root was checked above, and other storages are
            // listed only after their entry was read.
            if (!push(le32(entry(storageId) + kChild)))
                return corrupt("directory tree");
            while (!pending.empty()) {
                const u32 id = pending.back();
                pending.pop_back();
                const unsigned char *e = entry(id);
                if (!e)
                    return corrupt("directory entry cut short");
                const u8 type = e[kType];
                const u16 nameBytes = le16(e + kNameLength);
                // The length is in bytes and includes the closing zero unit, so it is even and at
                // least 2. A name of 4 units has 10 bytes; 64 bytes leave room for 31 units.
                if ((type != kStorage && type != kStream) || nameBytes < 2 || nameBytes > 64 || nameBytes % 2)
                    return corrupt("directory entry");
                if (!push(le32(e + kLeft)) || !push(le32(e + kRight)))
                    return corrupt("directory tree");
                auto node = std::make_unique<StorageNode>();
                node->name = nameOf(e, nameBytes / 2 - 1);
                describe(e, node.get());
                // The pointer stays good while the node changes owners: moving or sorting the
                // unique_ptrs does not move the node they point to.
                if (node->isStorage)
                    storages.emplace_back(id, node.get());
                else if (!readStream(e, &node->data))
                    return false;
                children.push_back(std::move(node));
            }
            // The order found in the file's sibling tree is not relied on. Sorting also brings
            // equal names next to each other, so comparing neighbours below finds every duplicate.
            std::sort(children.begin(), children.end(),
                [](const auto &a, const auto &b) { return compareElementNames(a->name, b->name) < 0; });
            for (size_t i = 1; i < children.size(); ++i)
                if (compareElementNames(children[i - 1]->name, children[i]->name) == 0)
                    return corrupt("two elements of one name");
            for (auto &c : children)
                c->parent = storage;
            storage->children = std::move(children);
        }
        *root = std::move(tree);
        return true;
    }

    // Stops at a zero unit inside the stated length, so the name may come out shorter than the
    // entry claims.
    static QString nameOf(const unsigned char *e, int units)
    {
        QString name(units, Qt::Uninitialized);
        int used = 0;
        while (used < units && le16(e + 2 * used) != 0) {
            name[used] = QChar(le16(e + 2 * used));
            ++used;
        }
        name.truncate(used);
        return name;
    }

    // Fills in what storages and streams have in common. The root's type is not kStream, so it
    // becomes a storage; a stream's class id field is ignored.
    static void describe(const unsigned char *e, StorageNode *node)
    {
        node->isStorage = e[kType] != kStream;
        if (node->isStorage)
            node->clsid = Guid::fromBytes(e + kClass);
        node->stateBits = le32(e + kStateBits);
        node->modified = fromFiletime(le64(e + kModified));
    }

    bool readStream(const unsigned char *e, QByteArray *data)
    {
        const u64 size = sizeOf(e);
        // An empty stream has no sectors, so its start field is not checked.
        if (size == 0)
            return true;
        // Tested before the buffer is resized, so a false size cannot cause an allocation larger
        // than the image.
        if (size > m_size)
            return corrupt("stream larger than the file");
        const u32 start = le32(e + kStart);
        return size < kMiniCutoff ? readMiniStream(start, u32(size), data) : readRegular(start, size, data);
    }

    bool readRegular(u32 start, u64 size, QByteArray *data)
    {
        std::vector<u32> sectors;
        if (!chain(start, unitsFor(size, m_sectorSize), &sectors))
            return corrupt("stream chain");
        data->resize(qsizetype(size));
        char *out = data->data();
        u64 done = 0;
        for (const u32 s : sectors) {
            u32 available = 0;
            const unsigned char *p = sector(s, &available);
            const u32 n = u32(std::min<u64>(m_sectorSize, size - done));
            // Compares with the bytes still wanted, not with a whole sector, so a file that ends
            // right after its last stream byte is accepted. For 5000 bytes in 512-byte sectors,
            // the tenth and last sector needs to hold only 392.
            if (available < n)
                return corrupt("stream cut short");
            std::memcpy(out + done, p, n);
            done += n;
        }
        return true;
    }

    // The mini stream and its table, read when the first small stream needs them.
    bool loadMini()
    {
        if (m_miniLoaded)
            return true;
        m_miniLoaded = true; // a failure ends the whole read
        // The mini stream is itself an ordinary chain in the regular allocation table, so its
        // sectors are claimed like those of a large stream.
        if (!chain(m_miniStart, unitsFor(m_miniSize, m_sectorSize), &m_miniSectors))
            return corrupt("mini stream chain");
        const u32 perSector = m_sectorSize / 4;
        for (u32 s = le32(m_base + 0x3C); s != kEndOfChain;) {
            if (!claim(s))
                return corrupt("mini allocation table chain");
            u32 available = 0;
            const unsigned char *p = sector(s, &available);
            // Unlike stream data, a table sector must be present in full, because all of its
            // places are read.
            if (available < m_sectorSize)
                return corrupt("mini allocation table cut short");
            const size_t at = m_miniFat.size();
            m_miniFat.resize(at + perSector);
            for (u32 j = 0; j < perSector; ++j)
                m_miniFat[at + j] = le32(p + 4 * j);
            if (!next(&s))
                return corrupt("mini allocation table chain");
        }
        // Bounded by the image: the chain above holds the whole mini stream.
        m_miniClaimed.assign(size_t(unitsFor(m_miniSize, kMiniSectorSize)), false);
        return true;
    }

    bool readMiniStream(u32 start, u32 size, QByteArray *data)
    {
        if (!loadMini())
            return false;
        data->resize(qsizetype(size));
        char *out = data->data();
        u32 s = start;
        for (u32 done = 0; done < size; done += kMiniSectorSize) {
            // A place beyond the mini table counts as the end of the chain, so it is refused by
            // the same test as a chain that stops before size bytes are read.
            if (done > 0)
                s = s < m_miniFat.size() ? m_miniFat[s] : kEndOfChain;
            if (s >= m_miniClaimed.size() || m_miniClaimed[s])
                return corrupt("mini stream chain");
            m_miniClaimed[s] = true;
            const u64 offset = u64(s) * kMiniSectorSize;
            u32 available = 0;
            // Goes from mini sector to regular sector. With 512-byte sectors, mini sector 20 is at
            // byte 1280 of the mini stream: sector index 2 of m_miniSectors, byte 256 within it. A
            // mini sector never spans two sectors, as both sector sizes are multiples of 64.
            const unsigned char *p = sector(m_miniSectors[size_t(offset / m_sectorSize)], &available);
            const u32 inSector = u32(offset % m_sectorSize);
            const u32 n = std::min(kMiniSectorSize, size - done);
            if (inSector + n > available)
                return corrupt("mini stream cut short");
            std::memcpy(out + done, p + inSector, n);
        }
        return true;
    }

    const unsigned char *m_base;
    u64 m_size;
    u16 m_major = 0;
    u32 m_sectorSize = 0;
    u32 m_sectorCount = 0; // whole or partial sectors after the header
    std::vector<bool> m_claimed; // per sector: taken by a chain
    std::vector<u32> m_fat;
    // In chain order, which is what lets entry() find a sector by division.
    std::vector<u32> m_dirSectors;
    u32 m_entryCount = 0;
    u32 m_miniStart = kEndOfChain;
    u64 m_miniSize = 0;
    bool m_miniLoaded = false;
    std::vector<u32> m_miniSectors; // the mini stream's regular sectors
    std::vector<u32> m_miniFat;
    std::vector<bool> m_miniClaimed; // per mini sector: taken by a stream
    HResult m_result = S_OK;
    const char *m_problem = "";
};

} // namespace

// *root is null after any failure: it is cleared first, and Reader hands over its tree only once
// everything has been read.
HResult readCompoundImage(const QByteArray &image, std::unique_ptr<StorageNode> *root)
{
    root->reset();
    try {
        Reader reader(image);
        if (!reader.read(root)) {
            qCInfo(lcStorage, "compound file refused: %s", reader.problem());
            return reader.result();
        }
    } catch (const std::bad_alloc &) {
        root->reset();
        return STG_E_INSUFFICIENTMEMORY;
    }
    return S_OK;
}

} // namespace pf::storage
