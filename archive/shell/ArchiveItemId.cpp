/*
 * Builds and reads the packed little-endian block that stands for one archive member or folder in
 * a shell item list. The functions that create items all go through make, so the layout is written
 * in one place, and the readers fetch the numbers back from the same fixed offsets. Only isItem
 * and name look at the item's size; the number readers check nothing, so their caller must already
 * know that a whole header is there.
 */
#include "archive/shell/ArchiveItemId.h"

#include "archive/engine/ALDecompressor.h"
#include "archive/engine/ALEntry.h"
#include "archive/engine/ALStorage.h"
#include "platform/shell/ItemIds.h"

#include <cstring>

using namespace pf;
using pf::shell::IdList;

namespace ArchiveItem {
namespace {
constexpr char kTag[8] = { 'Z', 'R', '_', '0', '1', '.', '0', '0' };

void put16(u8 *p, u16 v)
{
    p[0] = u8(v);
    p[1] = u8(v >> 8);
}
void put32(u8 *p, u32 v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = u8(v >> (8 * i));
}
u16 get16(const u8 *p)
{
    return u16(p[0] | (p[1] << 8));
}
u32 get32(const u8 *p)
{
    return u32(p[0]) | (u32(p[1]) << 8) | (u32(p[2]) << 16) | (u32(p[3]) << 24);
}
} // namespace

IdList make(QByteArrayView name, const Fields &f)
{
    const qsizetype n = std::min<qsizetype>(name.size(), kMaxName);
    // The 48 bytes are the 44-byte header, the name's closing zero and 3 spare. A 5-byte name
    // gives cb 53 and a block of 55, the last two bytes being the zero size that ends the list.
    const size_t cb = size_t(n) + 48;
    auto *block = static_cast<u8 *>(pf::shell::shellAlloc(cb + 2));
    if (!block)
        return {};
    // The zero fill supplies the pads, the flags, the end of the name and the list terminator,
    // none of which is written below.
    std::memset(block, 0, cb + 2);
    put16(block, u16(cb));
    std::memcpy(block + 2, kTag, 8);
    put32(block + 12, f.size);
    put32(block + 16, u32(f.ratio));
    put32(block + 20, f.attributes);
    put32(block + 24, u32(f.fileTime));
    put32(block + 28, u32(f.fileTime >> 32));
    put16(block + 32, f.method);
    put32(block + 36, f.encrypted);
    if (n)
        std::memcpy(block + kHeaderSize, name.data(), size_t(n));
    return IdList::adopt(block);
}

IdList rename(const u8 *item, QByteArrayView newName)
{
    if (!item)
        return {};
    IdList l = make(newName, {});
    if (!l.isNull())
        copyNumbers(const_cast<u8 *>(l.data()), item);
    return l;
}

i32 ratioOf(long compressed, long size)
{
    if (compressed <= 0 || size <= 0)
        return -1;
    // Widened before multiplying, as a 32-bit long would overflow from about 21 MB. 50 of 200
    // bytes gives 25, and 1 of 3 gives 33, rounded down.
    return i32((i64(compressed) * 100) / i64(size));
}

u32 windowsAttributes(const ALEntry &entry)
{
    const ALFileAttributes &a = entry.m_storage->m_attributes;
    u32 w = 0;
    if (a.ReadOnly())
        w |= kAttrReadOnly;
    if (a.System())
        w |= kAttrSystem;
    if (a.Hidden())
        w |= kAttrHidden;
    if (a.Archive())
        w |= kAttrArchive;
    if (a.Directory())
        w |= kAttrDirectory;
    return w;
}

IdList fromEntry(const ALEntry &entry, QByteArrayView name)
{
    Fields f;
    const long size = entry.m_storage->GetSize();
    f.size = u32(size);
    f.ratio = ratioOf(entry.GetCompressedSize(), size);
    f.attributes = windowsAttributes(entry);
    ALFileTime ft;
    if (entry.m_storage->m_timeDate.Valid())
        entry.m_storage->m_timeDate.GetTimeDate(&ft);
    f.fileTime = ft.ticks;
    f.method = entry.m_decompressor ? u16(entry.m_decompressor->m_compressionType) : 0;
    f.encrypted = entry.GetEncrypted() ? 0xFFFFFFFFu : 0;
    return make(name, f);
}

IdList madeUpFolder(QByteArrayView name, u64 fileTime, bool marked)
{
    Fields f;
    f.size = kFolderSize;
    f.ratio = -1;
    f.attributes = kAttrDirectory;
    f.fileTime = fileTime;
    IdList l = make(name, f);
    if (!l.isNull() && marked)
        setFlags(const_cast<u8 *>(l.data()), kFlagMarked);
    return l;
}

IdList errorItem(QByteArrayView message, u16 method)
{
    Fields f;
    f.ratio = 0;
    f.method = method;
    return make(message, f);
}

bool isItem(const u8 *item)
{
    return item && pf::shell::isArchiveItem(item) && pf::shell::itemSize(item) > kHeaderSize;
}

u32 size(const u8 *item)
{
    return get32(item + 12);
}
i32 ratio(const u8 *item)
{
    return i32(get32(item + 16));
}
u32 attributes(const u8 *item)
{
    return get32(item + 20);
}
u64 fileTime(const u8 *item)
{
    return u64(get32(item + 24)) | (u64(get32(item + 28)) << 32);
}
u16 method(const u8 *item)
{
    return get16(item + 32);
}
bool encrypted(const u8 *item)
{
    return get32(item + 36) != 0;
}
u32 flags(const u8 *item)
{
    return get32(item + 40);
}
void setFlags(u8 *item, u32 flags)
{
    put32(item + 40, flags);
}

QByteArrayView name(const u8 *item)
{
    const u16 cb = pf::shell::itemSize(item);
    if (cb <= kHeaderSize)
        return {};
    const char *p = reinterpret_cast<const char *>(item + kHeaderSize);
    // Ends at the first zero or at cb, whichever comes first, so a name without its zero is not
    // read past the item.
    return QByteArrayView(p, qsizetype(strnlen(p, size_t(cb - kHeaderSize))));
}

void copyNumbers(u8 *to, const u8 *from)
{
    std::memcpy(to + 12, from + 12, 32);
}

bool sameHead(const u8 *a, const u8 *b)
{
    // The range covers cb, the tag and the numbers, but neither the top flag byte nor the name. A
    // change in the low flag bits therefore makes two items differ.
    return std::memcmp(a, b, 43) == 0;
}

} // namespace ArchiveItem
