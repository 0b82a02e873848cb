/*
 * Lays out a StorageNode tree as a complete version 3 compound file in memory. It first numbers
 * the directory entries and plans where every part goes, then fills an image of exactly that size.
 * The sectors follow one another as large streams, mini stream, mini allocation table, directory,
 * allocation table and its index sectors. Because each part is one unbroken run, a start and a
 * count describe it, and its chain simply counts upward.
 */
#include "platform/storage/CompoundWriter_p.h"

#include "platform/storage/CompoundFormat_p.h"
#include "platform/storage/StorageLogging_p.h"

#include <cstring>
#include <new>
#include <vector>

namespace pf::storage {

namespace {

using namespace cfb;

constexpr u32 kSectorSize = 512; // version 3
constexpr u32 kPerSector = kSectorSize / 4; // allocation-table places per sector
// Milliseconds from 1601-01-01 to 1970-01-01.
constexpr qint64 kFiletimeEpochMs = 11644473600000LL;

// Rounds up, and serves for any unit: bytes per sector, bytes per mini sector or table places per
// sector. 100 bytes in 64-byte pieces give 2.
u32 sectorsFor(u64 bytes, u32 unit)
{
    return u32((bytes + unit - 1) / unit);
}

// One directory entry being planned; its index in the list is its directory id, which left, right
// and child refer to. The node is borrowed from the caller's tree. start counts 64-byte pieces of
// the mini stream when mini is set, and regular sectors otherwise.
struct Entry
{
    const StorageNode *node = nullptr;
    u32 left = kNoStream;
    u32 right = kNoStream;
    u32 child = kNoStream;
    bool red = false;
    u32 start = kEndOfChain;
    u32 size = 0;
    bool mini = false;
};

// Siblings become a balanced search tree (they are sorted already): full
// levels black, the partly filled last level red, which is a valid
// red-black tree, so lookups and recursive readers stay shallow.
u32 buildTree(std::vector<Entry> &entries, u32 first, u32 count, u32 depth, u32 fullLevels)
{
    // The middle element becomes the root of its range, which keeps the two sides within one
    // element of each other. For ids 1 to 5 the root is 3, with 2 and 5 below it and 1 and 4 below
    // those. There are 2 full levels, so 1 and 4, at depth 2, are red.
    if (count == 0)
        return kNoStream;
    const u32 half = count / 2;
    const u32 id = first + half;
    entries[id].red = depth >= fullLevels;
    entries[id].left = buildTree(entries, first, half, depth + 1, fullLevels);
    entries[id].right = buildTree(entries, id + 1, count - half - 1, depth + 1, fullLevels);
    return id;
}

// Counts the levels that count entries fill completely: 5 entries fill 1 + 2 and leave the third
// level partial, giving 2, while 7 give 3. The shift is done in 64 bits so that it cannot overflow
// for a large count.
u32 fullLevelsOf(u32 count)
{
    u32 levels = 0;
    while ((u64(2) << levels) - 1 <= count)
        ++levels;
    return levels;
}

// The file's bytes, with one extra sector in front for the header. They start as zeros, so padding
// after a stream and fields that are never set need no writing.
class Image
{
public:
    explicit Image(u32 sectors)
        : m_bytes(qsizetype(sectors + 1) * kSectorSize, '\0')
    {
    }

    void put16(qsizetype at, u16 v)
    {
        m_bytes[at] = char(v & 0xFF);
        m_bytes[at + 1] = char(v >> 8);
    }
    void put32(qsizetype at, u32 v)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes[at + i] = char((v >> (8 * i)) & 0xFF);
    }
    void put64(qsizetype at, u64 v)
    {
        put32(at, u32(v));
        put32(at + 4, u32(v >> 32));
    }
    void putBytes(qsizetype at, const void *data, size_t n)
    {
        // An empty source may come with a null pointer, which memcpy must not be given even for
        // zero bytes.
        if (n)
            std::memcpy(m_bytes.data() + at, data, n);
    }
    static qsizetype sectorAt(u32 sector) { return (qsizetype(sector) + 1) * kSectorSize; }
    QByteArray take() { return std::move(m_bytes); }

private:
    QByteArray m_bytes;
};

// The reverse of the reader's conversion: 1970-01-01 becomes 116444736000000000. An invalid time,
// or one not after the start of 1601, is stored as 0, meaning no time.
u64 filetimeOf(const QDateTime &t)
{
    if (!t.isValid())
        return 0;
    const qint64 ms = t.toMSecsSinceEpoch() + kFiletimeEpochMs;
    return ms > 0 ? u64(ms) * 10000 : 0;
}

} // namespace

HResult writeCompoundImage(const StorageNode &root, QByteArray *image)
{
    try {
        // Directory ids: the root, then each storage's children together in
        // their order, storage by storage.
        std::vector<Entry> entries;
        entries.push_back({ &root });
        // Goes by index because the list grows inside the loop. The node reference stays valid, as
        // it points into the caller's tree, but a reference to entries[i] might not. If the root
        // holds A and B, and A holds X, the ids are root 0, A 1, B 2 and X 3.
        for (size_t i = 0; i < entries.size(); ++i) {
            const StorageNode &node = *entries[i].node;
            if (!node.isStorage || node.children.empty())
                continue;
            const u32 first = u32(entries.size());
            const u32 count = u32(node.children.size());
            for (const auto &c : node.children) {
                // An entry has 64 bytes for the name, and 31 units plus the closing zero fill
                // them.
                if (c->name.size() > 31) {
                    qCWarning(lcStorage, "an element name longer than 31 units cannot be written");
                    return STG_E_INVALIDNAME;
                }
                entries.push_back({ c.get() });
            }
            entries[i].child = buildTree(entries, first, count, 0, fullLevelsOf(count));
        }

        // Where each stream goes: large ones in sectors of their own, small
        // ones in 64-byte pieces of the mini stream.
        u32 sectors = 0;
        u32 miniSectors = 0;
        for (Entry &e : entries) {
            if (e.node->isStorage)
                continue;
            const u64 size = u64(e.node->data.size());
            if (size > 0x7FFFFFFF)
                return STG_E_MEDIUMFULL;
            e.size = u32(size);
            if (size == 0)
                continue;
            // Must agree with the reader, which chooses the table by size alone: 4095 bytes go to
            // the mini stream as 64 pieces, 4096 bytes into 8 regular sectors.
            e.mini = size < kMiniCutoff;
            if (e.mini) {
                e.start = miniSectors;
                miniSectors += sectorsFor(size, kMiniSectorSize);
            } else {
                e.start = sectors;
                sectors += sectorsFor(size, kSectorSize);
            }
        }
        const u32 miniStreamStart = sectors;
        // Pieces are packed eight to a sector, so 9 of them, 576 bytes, take 2 sectors.
        const u32 miniStreamSectors = sectorsFor(u64(miniSectors) * kMiniSectorSize, kSectorSize);
        sectors += miniStreamSectors;
        const u32 miniFatStart = sectors;
        const u32 miniFatSectors = sectorsFor(miniSectors, kPerSector);
        sectors += miniFatSectors;
        const u32 dirStart = sectors;
        const u32 dirSectors = sectorsFor(u64(entries.size()) * kEntrySize, kSectorSize);
        sectors += dirSectors;
        // The allocation table covers itself and its index sectors too.
        u32 fatSectors = 0;
        u32 difatSectors = 0;
        // Adding table sectors can itself call for more of them, so this repeats until the numbers
        // settle. With 128 other sectors, the first pass asks for 1 table sector, the second sees
        // 129 in total and asks for 2, and the third sees 130 and stops. The numbers only grow
        // from pass to pass.
        for (;;) {
            const u32 total = sectors + fatSectors + difatSectors;
            const u32 needFat = sectorsFor(total, kPerSector);
            const u32 needDifat
                = needFat > kHeaderDifat ? sectorsFor(needFat - kHeaderDifat, kPerSector - 1) : 0;
            if (needFat == fatSectors && needDifat == difatSectors)
                break;
            fatSectors = needFat;
            difatSectors = needDifat;
        }
        const u32 fatStart = sectors;
        const u32 difatStart = fatStart + fatSectors;
        const u32 total = difatStart + difatSectors;
        if (u64(total) * kSectorSize > 0x7FFFFFFFULL)
            return STG_E_MEDIUMFULL;

        Image img(total);
        std::vector<u32> fat(size_t(fatSectors) * kPerSector, kFree);
        // Links a run of sectors: start 4 and count 3 set place 4 to 5, place 5 to 6 and place 6
        // to the end marker. A count of 0 writes nothing, as when there are no small streams.
        auto chain = [&](std::vector<u32> &table, u32 start, u32 count) {
            for (u32 k = 0; k < count; ++k)
                table[start + k] = k + 1 < count ? start + k + 1 : kEndOfChain;
        };
        std::vector<u32> miniFat(size_t(miniFatSectors) * kPerSector, kFree);
        for (const Entry &e : entries) {
            if (e.node->isStorage || e.size == 0)
                continue;
            if (e.mini) {
                chain(miniFat, e.start, sectorsFor(e.size, kMiniSectorSize));
                // The mini stream's sectors are adjacent in the file, so a piece's position
                // follows directly from its number.
                img.putBytes(Image::sectorAt(miniStreamStart) + qsizetype(e.start) * kMiniSectorSize,
                    e.node->data.constData(), e.size);
            } else {
                chain(fat, e.start, sectorsFor(e.size, kSectorSize));
                img.putBytes(Image::sectorAt(e.start), e.node->data.constData(), e.size);
            }
        }
        chain(fat, miniStreamStart, miniStreamSectors);
        chain(fat, miniFatStart, miniFatSectors);
        chain(fat, dirStart, dirSectors);
        // Table and index sectors are not chained here; they carry their own markers, so they do
        // not appear free. Readers find them through the header.
        for (u32 k = 0; k < fatSectors; ++k)
            fat[fatStart + k] = kFatSector;
        for (u32 k = 0; k < difatSectors; ++k)
            fat[difatStart + k] = kDifatSector;

        for (size_t k = 0; k < miniFat.size(); ++k)
            img.put32(Image::sectorAt(miniFatStart) + qsizetype(k) * 4, miniFat[k]);
        for (size_t k = 0; k < fat.size(); ++k)
            img.put32(Image::sectorAt(fatStart) + qsizetype(k) * 4, fat[k]);

        // The directory; unused slots of its last sector are empty entries.
        for (u32 id = 0; id < dirSectors * (kSectorSize / kEntrySize); ++id) {
            const qsizetype at = Image::sectorAt(dirStart + id / 4) + qsizetype(id % 4) * kEntrySize;
            // Five entries take 640 bytes, so 2 sectors with 8 slots, of which 5 to 7 are unused.
            // Their links must be set explicitly, as a zero left there would name entry 0, the
            // root.
            if (id >= entries.size()) {
                img.put32(at + 68, kNoStream);
                img.put32(at + 72, kNoStream);
                img.put32(at + 76, kNoStream);
                continue;
            }
            const Entry &e = entries[id];
            const StorageNode &n = *e.node;
            // The root always gets this fixed name; whatever its node is called is not saved.
            const QString name = id == 0 ? QStringLiteral("Root Entry") : n.name;
            for (qsizetype k = 0; k < name.size(); ++k)
                img.put16(at + 2 * k, name.at(k).unicode());
            // Length in bytes with the closing zero unit, as the reader expects: 22 for "Root
            // Entry".
            img.put16(at + 64, u16((name.size() + 1) * 2));
            img.putBytes(at + 66, id == 0 ? "\x05" : n.isStorage ? "\x01" : "\x02", 1);
            // The colour byte is 0 for red and 1 for black. The root entry has no siblings and
            // stays black.
            img.putBytes(at + 67, e.red ? "\x00" : "\x01", 1);
            img.put32(at + 68, e.left);
            img.put32(at + 72, e.right);
            img.put32(at + 76, e.child);
            img.put32(at + 96, n.stateBits);
            if (n.isStorage) {
                img.putBytes(at + 80, n.clsid.data(), 16);
                // Only storages keep times; a stream's are zero in the format.
                img.put64(at + 108, filetimeOf(n.modified));
            }
            if (id == 0) {
                // The root's start and size describe the mini stream, counted in whole 64-byte
                // pieces.
                img.put32(at + 116, miniSectors ? miniStreamStart : kEndOfChain);
                img.put32(at + 120, miniSectors * kMiniSectorSize);
            } else if (!n.isStorage) {
                img.put32(at + 116, e.size == 0 ? kEndOfChain : e.start);
                img.put32(at + 120, e.size);
            }
        }

        // The allocation table index: 109 places in the header, the rest in
        // chained index sectors.
        std::vector<u32> fatIds(fatSectors);
        for (u32 k = 0; k < fatSectors; ++k)
            fatIds[k] = fatStart + k;
        for (u32 k = 0; k < kHeaderDifat; ++k)
            img.put32(0x4C + qsizetype(k) * 4, k < fatSectors ? fatIds[k] : kFree);
        for (u32 d = 0; d < difatSectors; ++d) {
            const qsizetype at = Image::sectorAt(difatStart + d);
            for (u32 k = 0; k < kPerSector - 1; ++k) {
                // Each index sector holds 127 numbers and uses its last place for the link, so the
                // second one starts at 109 + 127 = 236.
                const u64 index = kHeaderDifat + u64(d) * (kPerSector - 1) + k;
                img.put32(at + qsizetype(k) * 4, index < fatSectors ? fatIds[index] : kFree);
            }
            img.put32(at + (kPerSector - 1) * 4, d + 1 < difatSectors ? difatStart + d + 1 : kEndOfChain);
        }

        img.putBytes(0, kMagic, sizeof kMagic);
        img.put16(0x18, 0x003E);
        img.put16(0x1A, 3);
        img.put16(0x1C, 0xFFFE);
        // Sector sizes are stored as powers of two: 9 for kSectorSize, 512, and 6 for
        // kMiniSectorSize, 64. They must change together with those constants.
        img.put16(0x1E, 9);
        img.put16(0x20, 6);
        img.put32(0x2C, fatSectors);
        img.put32(0x30, dirStart);
        img.put32(0x38, kMiniCutoff);
        img.put32(0x3C, miniFatSectors ? miniFatStart : kEndOfChain);
        img.put32(0x40, miniFatSectors);
        img.put32(0x44, difatSectors ? difatStart : kEndOfChain);
        img.put32(0x48, difatSectors);
        *image = img.take();
    } catch (const std::bad_alloc &) {
        // *image is assigned only after everything has been written, so this and the earlier error
        // returns leave the caller's array as it was.
        return STG_E_INSUFFICIENTMEMORY;
    }
    return S_OK;
}

} // namespace pf::storage
