/*
 * Decodes a block of bytes into link folder items. readLinkFolderContents checks the count and
 * walks the offset table, readItem decodes one record by its kind, and both fetch words through
 * readU32, which readText also uses to find a text. Table offsets count from the block's start,
 * but offsets inside a record count from that record's start.
 */
#include "desktop/content/LinkFolderContents.h"

#include "platform/shell/IdList.h"

namespace {

// Seven 32-bit words: header size, kind, name, comment, then three at 16, 20 and 24 whose meaning
// depends on the kind.
constexpr qsizetype kHeaderSize = 28;

bool readU32(const QByteArray &block, qsizetype at, pf::u32 *value)
{
    // The size is signed, so a block of 3 bytes gives the limit -1 and even position 0 is refused.
    if (at < 0 || at > block.size() - 4)
        return false;
    const auto *b = reinterpret_cast<const pf::u8 *>(block.constData() + at);
    *value = pf::u32(b[0]) | pf::u32(b[1]) << 8 | pf::u32(b[2]) << 16 | pf::u32(b[3]) << 24;
    return true;
}

// The zero-terminated text at the record's offset found at `field`.
bool readText(const QByteArray &block, qsizetype base, int field, QString *text)
{
    pf::u32 offset = 0;
    if (!readU32(block, base + field, &offset))
        return false;
    const qsizetype start = base + qsizetype(offset);
    // Even an empty text needs its terminator inside the block, so a start at the very end fails.
    if (offset > pf::u32(block.size()) || start >= block.size())
        return false;
    const qsizetype end = block.indexOf('\0', start);
    if (end < 0)
        return false;
    *text = QString::fromUtf8(block.constData() + start, end - start);
    return true;
}

bool readItem(const QByteArray &block, qsizetype base, LinkFolderItem *item)
{
    pf::u32 header = 0, kind = 0;
    if (!readU32(block, base, &header) || !readU32(block, base + 4, &kind))
        return false;
    if (header < kHeaderSize || qsizetype(header) > block.size() - base)
        return false;
    // A kind word of 0x1000A gives kind 10, a feed, with children.
    item->kind = int(kind & 0xFFFF);
    item->hasChildren = kind & linkkind::HasChildren;
    if (!readText(block, base, 8, &item->name) || !readText(block, base, 12, &item->comment))
        return false;
    switch (item->kind) {
    case linkkind::Link:
    case linkkind::Feed:
    case linkkind::NewsQuery:
        return readText(block, base, 16, &item->location) && readText(block, base, 20, &item->script)
            && readText(block, base, 24, &item->sixth);
    case linkkind::PlaybackFolder: {
        pf::u32 size = 0, offset = 0;
        if (!readText(block, base, 16, &item->location) || !readU32(block, base + 20, &size)
            || !readU32(block, base + 24, &offset))
            return false;
        const qsizetype start = base + qsizetype(offset);
        // Unlike a text, an empty data block may start exactly at the block's end.
        if (offset > pf::u32(block.size()) || start > block.size() || qsizetype(size) > block.size() - start)
            return false;
        item->data = block.mid(start, size);
        return true;
    }
    case linkkind::VirtualFolder: {
        pf::u32 offset = 0;
        if (!readU32(block, base + 16, &offset))
            return false;
        const qsizetype start = base + qsizetype(offset);
        if (offset > pf::u32(block.size()) || start >= block.size())
            return false;
        size_t used = 0;
        const pf::shell::IdList list
            = pf::shell::IdList::parse(block.constData() + start, size_t(block.size() - start), &used);
        if (list.isNull())
            return false;
        // Keeps only the bytes the parser used, not what follows the list.
        item->data = block.mid(start, qsizetype(used));
        return true;
    }
    default:
        return true;
    }
}

} // namespace

bool readLinkFolderContents(const QByteArray &block, QList<LinkFolderItem> *items)
{
    items->clear();
    pf::u32 count = 0;
    if (!readU32(block, 0, &count) || count == 0 || count > pf::u32(kMaxLinkFolderItems))
        return false;
    // Each item needs its offset and a header at least.
    const qsizetype tableEnd = 4 + 4 * qsizetype(count);
    // Must precede the reserve, so that a small block cannot claim a large count: two items need
    // 12 + 56 = 68 bytes.
    if (tableEnd + kHeaderSize * qsizetype(count) > block.size())
        return false;
    // Collected apart, so a bad later item leaves the caller's list empty.
    QList<LinkFolderItem> read;
    read.reserve(count);
    for (pf::u32 i = 0; i < count; ++i) {
        pf::u32 offset = 0;
        if (!readU32(block, 4 + 4 * qsizetype(i), &offset) || qsizetype(offset) < tableEnd
            || qsizetype(offset) > block.size() - kHeaderSize)
            return false;
        LinkFolderItem item;
        if (!readItem(block, qsizetype(offset), &item))
            return false;
        read.append(std::move(item));
    }
    *items = std::move(read);
    return true;
}
