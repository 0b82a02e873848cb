#pragma once
// The shell item of a folder or member inside an archive ("ZR_01.00"), a
// stored format other programs read (the tag and the name at byte 44):
//   0 cb, 2 tag, 10 pad, 12 size, 16 ratio, 20 attributes, 24 FILETIME,
//   32 method, 34 pad, 36 encrypted, 40 flags, 44 name + zero, 3 spare.
// cb = name length + 48; the name is cut to 260 bytes. Little-endian.

#include "platform/core/Types.h"
#include "platform/shell/IdList.h"

#include <QByteArray>
#include <QByteArrayView>

class ALEntry;

namespace ArchiveItem {

inline constexpr int kHeaderSize = 44;
inline constexpr int kMaxName = 260;
inline constexpr pf::u32 kFolderSize = 0xFFFFFFFFu;
inline constexpr pf::u32 kAttrReadOnly = 0x01;
inline constexpr pf::u32 kAttrHidden = 0x02;
inline constexpr pf::u32 kAttrSystem = 0x04;
inline constexpr pf::u32 kAttrDirectory = 0x10;
inline constexpr pf::u32 kAttrArchive = 0x20;
inline constexpr pf::u16 kErrorUnknown = 500;
inline constexpr pf::u16 kErrorCorrupted = 501;
inline constexpr pf::u16 kErrorRead = 502;
inline constexpr pf::u32 kFlagMarked = 0x1;
inline constexpr pf::u32 kFlagChanged = 0x2;

struct Fields
{
    pf::u32 size = 0;
    pf::i32 ratio = -1;
    pf::u32 attributes = 0;
    pf::u64 fileTime = 0;
    pf::u16 method = 0;
    pf::u32 encrypted = 0;
};

// A one-item list (item and terminator); null when the allocator fails.
pf::shell::IdList make(QByteArrayView name, const Fields &fields);
pf::shell::IdList rename(const pf::u8 *item, QByteArrayView newName);
// An item of an archive entry: its last path level, size, ratio, converted
// attributes, time as UTC and the method of its decompressor.
pf::shell::IdList fromEntry(const ALEntry &entry, QByteArrayView name);
pf::shell::IdList madeUpFolder(QByteArrayView name, pf::u64 fileTime, bool marked);
pf::shell::IdList errorItem(QByteArrayView message, pf::u16 method);
pf::i32 ratioOf(long compressed, long size);

// Readers of a trusted item (inside a checked list).
bool isItem(const pf::u8 *item);
pf::u32 size(const pf::u8 *item);
pf::i32 ratio(const pf::u8 *item);
pf::u32 attributes(const pf::u8 *item);
pf::u64 fileTime(const pf::u8 *item);
pf::u16 method(const pf::u8 *item);
bool encrypted(const pf::u8 *item);
pf::u32 flags(const pf::u8 *item);
void setFlags(pf::u8 *item, pf::u32 flags);
// The name's bytes, bounded by cb.
QByteArrayView name(const pf::u8 *item);
inline bool isFolder(const pf::u8 *item)
{
    return (attributes(item) & kAttrDirectory) != 0;
}
inline bool isError(const pf::u8 *item)
{
    const pf::u16 m = method(item);
    return m >= kErrorUnknown && m <= kErrorRead;
}
// Overwrites the numbers of `to` (bytes 12..43, flags included) with those of `from`.
void copyNumbers(pf::u8 *to, const pf::u8 *from);
// The first 43 bytes equal: the change handling's "same item".
bool sameHead(const pf::u8 *a, const pf::u8 *b);

// Entry attributes (packed) to the Windows bits the item keeps.
pf::u32 windowsAttributes(const ALEntry &entry);

} // namespace ArchiveItem
