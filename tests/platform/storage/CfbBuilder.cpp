#include "tests/platform/storage/CfbBuilder.h"

#include <algorithm>
#include <cstring>
#include <functional>

using namespace pf;

namespace vrtest {

namespace {
constexpr u32 kFree = 0xFFFFFFFF;
constexpr u32 kFatSector = 0xFFFFFFFD;
constexpr u32 kDifatSector = 0xFFFFFFFC;
constexpr u32 kMiniCutoff = 4096;
constexpr u32 kMiniSector = 64;

void put16(QByteArray &b, qsizetype at, u16 v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}
void put32(QByteArray &b, qsizetype at, u32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}
void put64(QByteArray &b, qsizetype at, u64 v)
{
    for (int i = 0; i < 8; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}
u32 sectorsFor(u64 bytes, u32 size)
{
    return u32((bytes + size - 1) / size);
}

int compareNames(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return QString::compare(a.toUpper(), b.toUpper(), Qt::CaseSensitive);
}
} // namespace

void RawImage::setFatEntry(u32 index, u32 value)
{
    put32(bytes, sectorOffset(firstFatSector) + 4 * qsizetype(index), value);
}

void RawImage::setMiniFatEntry(u32 index, u32 value)
{
    put32(bytes, sectorOffset(firstMiniFatSector) + 4 * qsizetype(index), value);
}

void RawImage::setHeaderWord(int offset, u32 value)
{
    put32(bytes, offset, value);
}

void RawImage::setHeaderHalf(int offset, u16 value)
{
    put16(bytes, offset, value);
}

void linkChildren(std::vector<RawEntry> &entries, u32 parent, std::vector<u32> children)
{
    std::sort(children.begin(), children.end(),
        [&](u32 a, u32 b) { return compareNames(entries[a].name, entries[b].name) < 0; });
    std::function<u32(size_t, size_t)> build = [&](size_t lo, size_t hi) -> u32 {
        if (lo >= hi)
            return kNoStream;
        const size_t mid = (lo + hi) / 2;
        const u32 id = children[mid];
        entries[id].left = build(lo, mid);
        entries[id].right = build(mid + 1, hi);
        return id;
    };
    entries[parent].child = build(0, children.size());
}

RawImage buildCfb(const std::vector<RawEntry> &entries, int version)
{
    RawImage img;
    const u32 s = version == 4 ? 4096 : 512;
    img.sectorSize = s;
    const u32 perFat = s / 4;

    // Mini stream and big streams.
    QByteArray mini;
    std::vector<u32> miniFat;
    std::vector<u32> start(entries.size(), kEndOfChain);
    std::vector<u32> bigSectors(entries.size(), 0);
    u32 bigTotal = 0;
    for (size_t i = 1; i < entries.size(); ++i) {
        const RawEntry &e = entries[i];
        if (e.type != 2 || e.data.isEmpty())
            continue;
        if (u32(e.data.size()) < kMiniCutoff) {
            const u32 first = u32(mini.size() / kMiniSector);
            const u32 n = sectorsFor(u64(e.data.size()), kMiniSector);
            for (u32 k = 0; k < n; ++k)
                miniFat.push_back(k + 1 < n ? first + k + 1 : kEndOfChain);
            mini += e.data;
            mini += QByteArray(qsizetype(n) * kMiniSector - e.data.size(), '\0');
            start[i] = first;
        } else {
            bigSectors[i] = sectorsFor(u64(e.data.size()), s);
            bigTotal += bigSectors[i];
        }
    }
    const u32 dirSectors = sectorsFor(u64(entries.size()) * 128, s);
    const u32 miniFatSectors = sectorsFor(u64(miniFat.size()) * 4, s);
    const u32 miniSectors = sectorsFor(u64(mini.size()), s);
    const u32 data = dirSectors + miniFatSectors + miniSectors + bigTotal;

    u32 fatCount = 1;
    u32 difatCount = 0;
    for (;;) {
        difatCount = fatCount > 109 ? sectorsFor(fatCount - 109, perFat - 1) : 0;
        if (u64(fatCount) * perFat >= u64(data) + fatCount + difatCount)
            break;
        ++fatCount;
    }
    const u32 total = fatCount + difatCount + data;

    std::vector<u32> fat(size_t(fatCount) * perFat, kFree);
    u32 next = 0;
    auto chain = [&](u32 count) {
        const u32 first = next;
        for (u32 k = 0; k < count; ++k)
            fat[first + k] = k + 1 < count ? first + k + 1 : kEndOfChain;
        next += count;
        return count ? first : kEndOfChain;
    };
    for (u32 k = 0; k < fatCount; ++k)
        fat[next++] = kFatSector;
    const u32 firstDifat = next;
    for (u32 k = 0; k < difatCount; ++k)
        fat[next++] = kDifatSector;
    const u32 dirStart = chain(dirSectors);
    const u32 miniFatStart = chain(miniFatSectors);
    const u32 miniStart = chain(miniSectors);
    for (size_t i = 1; i < entries.size(); ++i)
        if (bigSectors[i])
            start[i] = chain(bigSectors[i]);

    img.bytes = QByteArray(qsizetype(total + 1) * s, '\0');
    QByteArray &b = img.bytes;
    const unsigned char magic[8] = { 0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1 };
    std::memcpy(b.data(), magic, 8);
    put16(b, 0x18, 0x3E);
    put16(b, 0x1A, u16(version));
    put16(b, 0x1C, 0xFFFE);
    put16(b, 0x1E, version == 4 ? 12 : 9);
    put16(b, 0x20, 6);
    put32(b, 0x28, version == 4 ? dirSectors : 0);
    put32(b, 0x2C, fatCount);
    put32(b, 0x30, dirStart);
    put32(b, 0x38, kMiniCutoff);
    put32(b, 0x3C, miniFatSectors ? miniFatStart : kEndOfChain);
    put32(b, 0x40, miniFatSectors);
    put32(b, 0x44, difatCount ? firstDifat : kEndOfChain);
    put32(b, 0x48, difatCount);
    for (u32 k = 0; k < 109; ++k)
        put32(b, 0x4C + 4 * k, k < fatCount ? k : kFree);
    // DIFAT sectors: FAT sector numbers beyond the header's 109, chained.
    for (u32 d = 0; d < difatCount; ++d) {
        const qsizetype at = img.sectorOffset(firstDifat + d);
        for (u32 j = 0; j + 1 < perFat; ++j) {
            const u32 k = 109 + d * (perFat - 1) + j;
            put32(b, at + 4 * j, k < fatCount ? k : kFree);
        }
        put32(b, at + 4 * (perFat - 1), d + 1 < difatCount ? firstDifat + d + 1 : kEndOfChain);
    }
    for (size_t k = 0; k < fat.size(); ++k)
        put32(b, img.sectorOffset(u32(k / perFat)) + 4 * qsizetype(k % perFat), fat[k]);
    for (size_t k = 0; k < miniFat.size(); ++k)
        put32(b, img.sectorOffset(miniFatStart) + 4 * qsizetype(k), miniFat[k]);
    for (size_t k = miniFat.size(); k < size_t(miniFatSectors) * perFat; ++k)
        put32(b, img.sectorOffset(miniFatStart) + 4 * qsizetype(k), kFree);
    if (miniSectors)
        std::memcpy(b.data() + img.sectorOffset(miniStart), mini.constData(), size_t(mini.size()));
    for (size_t i = 1; i < entries.size(); ++i)
        if (bigSectors[i])
            std::memcpy(b.data() + img.sectorOffset(start[i]), entries[i].data.constData(),
                size_t(entries[i].data.size()));

    // The directory's sectors are contiguous, so entry i lies at dirStart * s + 128 i.
    for (size_t i = 0; i < entries.size(); ++i) {
        const RawEntry &e = entries[i];
        const qsizetype at = img.sectorOffset(dirStart) + qsizetype(i) * 128;
        const QString name = e.name.left(31);
        for (qsizetype c = 0; c < name.size(); ++c)
            put16(b, at + 2 * c, name.at(c).unicode());
        put16(b, at + 64, u16((name.size() + 1) * 2));
        b[at + 66] = char(e.type);
        b[at + 67] = 1;
        put32(b, at + 68, e.left);
        put32(b, at + 72, e.right);
        put32(b, at + 76, e.child);
        std::memcpy(b.data() + at + 80, e.clsid.data(), 16);
        put64(b, at + 108, e.modified);
        if (i == 0) {
            put32(b, at + 116, miniSectors ? miniStart : kEndOfChain);
            put64(b, at + 120, u64(mini.size()));
        } else if (e.type == 2) {
            put32(b, at + 116, e.data.isEmpty() ? kEndOfChain : start[i]);
            put64(b, at + 120, u64(e.data.size()));
        } else {
            put32(b, at + 116, 0);
        }
    }
    // Unused entries of the last directory sector.
    for (size_t i = entries.size(); i < size_t(dirSectors) * (s / 128); ++i) {
        const qsizetype at = img.sectorOffset(dirStart) + qsizetype(i) * 128;
        put32(b, at + 68, kNoStream);
        put32(b, at + 72, kNoStream);
        put32(b, at + 76, kNoStream);
    }

    img.firstFatSector = 0;
    img.firstMiniFatSector = miniFatSectors ? miniFatStart : kEndOfChain;
    img.directorySector = dirStart;
    img.startSectors = start;
    return img;
}

} // namespace vrtest
