#pragma once
// Raw compound file images for tests: the directory is given entry by entry,
// links and all, so a test can make shapes no writer makes (cycles, deep
// nesting, shared children, version 4 sectors) and damage a known spot.

#include "platform/core/Guid.h"
#include "platform/core/Types.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace vrtest {

constexpr pf::u32 kNoStream = 0xFFFFFFFF;
constexpr pf::u32 kEndOfChain = 0xFFFFFFFE;

struct RawEntry
{
    QString name;
    pf::u8 type = 2; // 1 storage, 2 stream, 5 root
    pf::u32 left = kNoStream;
    pf::u32 right = kNoStream;
    pf::u32 child = kNoStream;
    QByteArray data; // streams
    pf::Guid clsid;
    pf::u64 modified = 0; // FILETIME
};

inline RawEntry rawEntry(const QString &name, pf::u8 type)
{
    RawEntry e;
    e.name = name;
    e.type = type;
    return e;
}

struct RawImage
{
    QByteArray bytes;
    pf::u32 sectorSize = 0;
    pf::u32 firstFatSector = 0; // the FAT sector holding entries 0 .. sectorSize/4 - 1
    pf::u32 firstMiniFatSector = kEndOfChain;
    pf::u32 directorySector = 0;
    std::vector<pf::u32> startSectors; // per entry: first (mini) sector of its data

    // Byte offset of a regular sector.
    qsizetype sectorOffset(pf::u32 sector) const { return qsizetype(sector + 1) * sectorSize; }
    void setFatEntry(pf::u32 index, pf::u32 value);
    void setMiniFatEntry(pf::u32 index, pf::u32 value);
    void setHeaderWord(int offset, pf::u32 value);
    void setHeaderHalf(int offset, pf::u16 value);
    // Offset of a directory entry (entries in the first directory sector only).
    qsizetype entryOffset(pf::u32 id) const { return sectorOffset(directorySector) + qsizetype(id) * 128; }
};

// Lays out entries[0] (the root, type 5) and the rest: streams of 4096 bytes
// or more in regular sectors, smaller ones in the mini stream. Version 3
// (512-byte sectors) or 4 (4096-byte sectors).
RawImage buildCfb(const std::vector<RawEntry> &entries, int version = 3);

// Links children under parent as a balanced tree in the format's name order.
void linkChildren(std::vector<RawEntry> &entries, pf::u32 parent, std::vector<pf::u32> children);

} // namespace vrtest
