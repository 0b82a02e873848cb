#include "bench/storage/CompoundScan.h"

#include "platform/storage/CompoundFormat_p.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace bench {

using namespace pf;

namespace {

using namespace pf::storage::cfb;

u16 le16(const unsigned char *p)
{
    return u16(p[0] | (p[1] << 8));
}
u32 le32(const unsigned char *p)
{
    return u32(p[0]) | (u32(p[1]) << 8) | (u32(p[2]) << 16) | (u32(p[3]) << 24);
}

CompoundScan fail(HResult result, const char *problem)
{
    CompoundScan s;
    s.result = result;
    s.problem = problem;
    return s;
}
} // namespace

CompoundScan scanCompoundImage(QByteArrayView image)
{
    const auto *base = reinterpret_cast<const unsigned char *>(image.data());
    const u64 size = u64(image.size());
    if (size < sizeof kMagic || std::memcmp(base, kMagic, sizeof kMagic) != 0)
        return fail(STG_E_FILEALREADYEXISTS, "not a compound file");
    if (size < 512)
        return fail(STG_E_INVALIDHEADER, "header cut short");

    const u16 major = le16(base + 0x1A);
    const u16 sectorShift = le16(base + 0x1E);
    if (le16(base + 0x1C) != 0xFFFE)
        return fail(STG_E_INVALIDHEADER, "byte order mark");
    if (!((major == 3 && sectorShift == 9) || (major == 4 && sectorShift == 12)))
        return fail(STG_E_INVALIDHEADER, "version or sector size");
    if (le16(base + 0x20) != 6 || le32(base + 0x38) != 4096)
        return fail(STG_E_INVALIDHEADER, "mini stream parameters");
    const u32 sectorSize = 1u << sectorShift;
    if (size < sectorSize)
        return fail(STG_E_INVALIDHEADER, "header sector cut short");

    // Sectors after the header; the last one may be cut short.
    const u64 sectorCount = (size - sectorSize + sectorSize - 1) / sectorSize;
    const u32 perSector = sectorSize / 4;
    auto sectorBytes = [&](u32 sector, u32 *available) -> const unsigned char * {
        const u64 offset = (u64(sector) + 1) * sectorSize;
        *available = u32(std::min<u64>(sectorSize, size - offset));
        return base + offset;
    };

    const u32 fatCount = le32(base + 0x2C);
    const u32 dirStart = le32(base + 0x30);
    u32 difatSector = le32(base + 0x44);
    const u32 difatCount = le32(base + 0x48);
    if (fatCount == 0 || fatCount > sectorCount)
        return fail(STG_E_DOCFILECORRUPT, "allocation table size");
    if (difatCount > sectorCount)
        return fail(STG_E_DOCFILECORRUPT, "allocation table index size");

    std::vector<u32> fatSectors;
    fatSectors.reserve(fatCount);
    for (int i = 0; i < int(kHeaderDifat) && fatSectors.size() < fatCount; ++i)
        fatSectors.push_back(le32(base + 0x4C + 4 * i));
    for (u32 k = 0; fatSectors.size() < fatCount; ++k) {
        u32 available = 0;
        if (k >= difatCount || difatSector >= sectorCount)
            return fail(STG_E_DOCFILECORRUPT, "allocation table index chain");
        const unsigned char *p = sectorBytes(difatSector, &available);
        if (available < sectorSize)
            return fail(STG_E_DOCFILECORRUPT, "allocation table index cut short");
        for (u32 j = 0; j + 1 < perSector && fatSectors.size() < fatCount; ++j)
            fatSectors.push_back(le32(p + 4 * j));
        difatSector = le32(p + 4 * (perSector - 1));
    }

    std::vector<u32> fat(size_t(fatCount) * perSector, kFree);
    for (size_t i = 0; i < fatSectors.size(); ++i) {
        if (fatSectors[i] >= sectorCount)
            return fail(STG_E_DOCFILECORRUPT, "allocation table sector");
        u32 available = 0;
        const unsigned char *p = sectorBytes(fatSectors[i], &available);
        for (u32 j = 0; j + 4 <= available; j += 4)
            fat[i * perSector + j / 4] = le32(p + j);
    }

    std::vector<u32> dirSectors;
    std::vector<bool> seen(sectorCount, false);
    for (u32 s = dirStart; s != kEndOfChain; s = fat[s]) {
        if (s >= sectorCount || s >= fat.size() || seen[s])
            return fail(STG_E_DOCFILECORRUPT, "directory chain");
        seen[s] = true;
        dirSectors.push_back(s);
    }
    if (dirSectors.empty())
        return fail(STG_E_DOCFILECORRUPT, "no directory");

    const u32 entriesPerSector = sectorSize / kEntrySize;
    const size_t entryCount = dirSectors.size() * entriesPerSector;
    auto entry = [&](u32 id) -> const unsigned char * {
        u32 available = 0;
        const unsigned char *p = sectorBytes(dirSectors[id / entriesPerSector], &available);
        const u32 offset = (id % entriesPerSector) * kEntrySize;
        return offset + kEntrySize <= available ? p + offset : nullptr;
    };

    const unsigned char *root = entry(0);
    if (!root || root[66] != 5)
        return fail(STG_E_DOCFILECORRUPT, "root entry");

    // Every entry is reached once at most: a cycle or a shared subtree is damage.
    struct Pending
    {
        u32 id;
        size_t depth;
    };
    std::vector<bool> visited(entryCount, false);
    visited[0] = true;
    std::vector<Pending> pending;
    auto push = [&](u32 id, size_t depth) {
        if (id == kNoStream)
            return true;
        if (id >= entryCount || visited[id])
            return false;
        visited[id] = true;
        pending.push_back({ id, depth });
        return true;
    };
    if (!push(le32(root + 76), 1))
        return fail(STG_E_DOCFILECORRUPT, "directory tree");
    size_t depth = 0;
    while (!pending.empty()) {
        const Pending item = pending.back();
        pending.pop_back();
        const unsigned char *e = entry(item.id);
        if (!e)
            return fail(STG_E_DOCFILECORRUPT, "directory entry cut short");
        const u8 type = e[66];
        const u16 nameBytes = le16(e + 64);
        if ((type != 1 && type != 2) || nameBytes < 2 || nameBytes > 64 || nameBytes % 2)
            return fail(STG_E_DOCFILECORRUPT, "directory entry");
        depth = std::max(depth, item.depth);
        if (!push(le32(e + 68), item.depth + 1) || !push(le32(e + 72), item.depth + 1)
            || !push(le32(e + 76), item.depth + 1))
            return fail(STG_E_DOCFILECORRUPT, "directory tree");
    }

    CompoundScan s;
    s.depth = depth;
    s.entries = entryCount;
    return s;
}

} // namespace bench
