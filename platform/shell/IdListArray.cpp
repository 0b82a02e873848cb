/*
 * Packs a parent list and its item lists into one little-endian block, and splits such a block
 * into owned lists again. The writer fills each table slot as it appends that list; the reader
 * bounds the count first, then each offset.
 */
#include "platform/shell/IdListArray.h"

#include <QtEndian>

namespace pf::shell {

QByteArray makeIdListArray(const u8 *parent, const QList<const u8 *> &items)
{
    const u32 n = u32(items.size());
    // Two items give a header of 4 + 4 * 3 = 16 bytes, so the parent's list starts at offset 16.
    QByteArray out(qsizetype(4 + 4 * (n + 1)), '\0');
    qToLittleEndian<u32>(n, out.data());
    const auto append = [&](const u8 *list, u32 slot) {
        // The size before appending is the list's offset; data() is asked again each time because
        // append may move the buffer.
        qToLittleEndian<u32>(u32(out.size()), out.data() + 4 + 4 * slot);
        if (list)
            out.append(reinterpret_cast<const char *>(list), qsizetype(listSize(list)));
        else
            out.append("\0\0", 2);
    };
    append(parent, 0);
    for (u32 i = 0; i < n; ++i)
        append(items[i], i + 1);
    return out;
}

bool readIdListArray(QByteArrayView block, IdListArray *out)
{
    if (!out || block.size() < 8)
        return false;
    const auto *b = reinterpret_cast<const u8 *>(block.data());
    const size_t size = size_t(block.size());
    const u32 n = qFromLittleEndian<u32>(b);
    // The n + 1 offsets need 4 bytes each and their lists 2 more.
    if (u64(n) + 1 > (size - 4) / 6)
        return false;
    // Filled apart from out, which therefore stays as it was when a later list fails.
    IdListArray r;
    for (u32 i = 0; i <= n; ++i) {
        const u32 off = qFromLittleEndian<u32>(b + 4 + 4 * size_t(i));
        if (off >= size)
            return false;
        IdList l = IdList::parse(b + off, size - off);
        if (l.isNull())
            return false;
        if (i == 0)
            r.parent = std::move(l);
        else
            r.items.append(std::move(l));
    }
    *out = std::move(r);
    return true;
}

} // namespace pf::shell
