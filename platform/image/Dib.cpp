/*
 * Converts between BMP bytes, a Dib and a QImage. Both readers take the file header first, then
 * let fromHeaders check the information header against the bytes behind it, and fetch the pixel
 * bytes last, as stored. Decoding waits until toImage, which unpacks indexes, run-length codes or
 * colour masks into scan lines. In the other direction fromImage packs a QImage into bottom-up
 * rows and toBmp puts fresh headers before the stored colours and pixels. A reader must know the
 * size of the colour table before it can find the pixels, so the order of these steps is fixed.
 */
#include "platform/image/Dib.h"

#include "platform/core/Exception.h"
#include "platform/serial/Archive.h"

#include <QtEndian>

#include <limits>

namespace pf::image {

namespace {

// The two information header sizes include their own 4-byte size field, so a file with the 40-byte
// header and no table has its pixels at 14 + 40 = 54 or later.
constexpr int kFileHeader = 14;
constexpr int kInfoHeader = 40;
constexpr int kCoreHeader = 12;

// For input whose fields contradict each other or fall outside what is supported; input that
// merely ends too early goes to shortInput() instead.
[[noreturn]] void damaged()
{
    throw ArchiveException(ArchiveException::genericException);
}

[[noreturn]] void shortInput()
{
    throw ArchiveException(ArchiveException::endOfFile);
}

// Takes an unaligned pointer and checks no length, so the caller must have made sure that the
// bytes are there.
u16 le16(const char *p)
{
    return qFromLittleEndian<u16>(p);
}
u32 le32(const char *p)
{
    return qFromLittleEndian<u32>(p);
}

// Appends the low byte first on any machine: 40 as a 32-bit value becomes 28 00 00 00 in
// hexadecimal.
void put16(QByteArray &out, u16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}
void put32(QByteArray &out, u32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

} // namespace

// A stored count wins at any depth, so a 24-bit picture may carry a table too. Zero means the full
// table up to 8 bits (4 bits give 16 entries) and none above. The depth and the count must have
// been checked before the result is used as a size.
int Dib::paletteCount() const
{
    if (m_colorsUsed)
        return int(m_colorsUsed);
    return m_bitCount <= 8 ? 1 << m_bitCount : 0;
}

// infoOrCore: the header from its size field on; afterHeader: the bytes that
// follow it (at least the masks and the table when the file has them).
Dib Dib::fromHeaders(QByteArrayView header, QByteArrayView after, qint64 *tableBytes)
{
    // Any size other than 12 is read as the 40-byte layout, so callers admit just these two sizes
    // and pass the whole header.
    Dib d;
    const char *h = header.data();
    const u32 size = le32(h);
    qint64 entrySize = 4;
    int planes = 0;
    if (size == kCoreHeader) {
        // The core fields are unsigned 16-bit values: the height cannot be negative, and the
        // compression keeps its default, plain rows.
        d.m_width = le16(h + 4);
        d.m_height = le16(h + 6);
        planes = le16(h + 8);
        d.m_bitCount = le16(h + 10);
        entrySize = 3;
    } else {
        d.m_width = i32(le32(h + 4));
        // The sign carries the row order: -100 means 100 rows stored from the top down.
        d.m_height = i32(le32(h + 8));
        planes = le16(h + 12);
        d.m_bitCount = le16(h + 14);
        d.m_compression = le32(h + 16);
        d.m_xPelsPerMeter = i32(le32(h + 24));
        d.m_yPelsPerMeter = i32(le32(h + 28));
        d.m_colorsUsed = le32(h + 32);
        d.m_colorsImportant = le32(h + 36);
    }
    const int bits = d.m_bitCount;
    // This comes before the shifts by the depth further down, which need a small, known value.
    if (planes != 1 || (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
        damaged();
    // The smallest 32-bit integer has no positive counterpart, so taking its absolute value as an
    // int, as toImage does, would overflow.
    if (d.m_width <= 0 || d.m_height == 0 || d.m_height == std::numeric_limits<i32>::min())
        damaged();
    // The product is taken in 64 bits, where two 32-bit factors cannot overflow. 8192 x 8192 is
    // exactly the limit and passes.
    if (qint64(d.m_width) * qAbs(qint64(d.m_height)) > kMaxPixels)
        damaged();
    switch (d.m_compression) {
    case rgb:
        break;
    case bitFields:
        if (bits != 16 && bits != 32)
            damaged();
        break;
    case rle8:
    case rle4:
        // Each run-length kind fits one depth. Top-down rows are refused here because the
        // run-length branch of toImage places its rows bottom-up without looking at the sign.
        if (bits != (d.m_compression == rle8 ? 8 : 4) || d.m_height < 0)
            damaged();
        break;
    default:
        damaged();
    }
    // A 4-bit picture may name at most 16 colours, a 24-bit one up to 256. The depth test stands
    // first because shifting a 32-bit value by 32 is undefined.
    if (d.m_colorsUsed > 256 || (bits <= 8 && d.m_colorsUsed > (1u << bits)))
        damaged();
    // Three 32-bit masks stand between the header and the colours. An 8-bit picture with no stored
    // count thus needs 256 x 4 = 1024 bytes here, a 16-bit one with masks and no colours 12.
    const qint64 masks = d.m_compression == bitFields ? 12 : 0;
    const int count = d.paletteCount();
    *tableBytes = masks + count * entrySize;
    // Must precede the loops below, which read from the pointer without further checks.
    if (after.size() < *tableBytes)
        shortInput();
    const char *t = after.data();
    for (int i = 0; i < (masks ? 3 : 0); ++i)
        d.m_masks[i] = le32(t + 4 * i);
    t += masks;
    d.m_colors.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        const uchar *e = reinterpret_cast<const uchar *>(t + i * entrySize);
        // Both forms end as blue in the low byte, then green and red. Core entries are put
        // together byte by byte, since a 4-byte read of the last one would run past the table.
        d.m_colors[size_t(i)]
            = entrySize == 4 ? le32(t + i * 4) : (u32(e[0]) | u32(e[1]) << 8 | u32(e[2]) << 16);
    }
    // A core header becomes the 40-byte one with the same meaning.
    if (size == kCoreHeader)
        d.m_colorsUsed = 0;
    return d;
}

namespace {

// The length of run-length data cannot be worked out from the dimensions, so the header's own
// figure is used, and the callers refuse zero. For plain rows that figure is ignored: 10 x 10
// pixels at 24 bits have a stride of 32 and need 320 bytes.
qint64 pixelBytes(const Dib &d, u32 sizeImage)
{
    if (d.compression() == Dib::rle8 || d.compression() == Dib::rle4)
        return sizeImage;
    return qint64(Dib::stride(d.width(), d.bitCount())) * qAbs(qint64(d.height()));
}

struct Headers
{
    u32 offBits = 0;
    u32 headerSize = 0;
    u32 sizeImage = 0;
};

// Settles which header layout follows, so that the callers know how much to fetch next. The pixel
// offset is only picked up here; it can be judged once the table size is known. sizeField must
// hold at least four bytes.
Headers checkFileHeader(const QByteArray &fh, const QByteArray &sizeField)
{
    if (fh.size() < kFileHeader || fh[0] != 'B' || fh[1] != 'M')
        damaged();
    Headers h;
    h.offBits = le32(fh.constData() + 10);
    h.headerSize = le32(sizeField.constData());
    if (h.headerSize != kInfoHeader && h.headerSize != kCoreHeader)
        damaged();
    return h;
}

} // namespace

Dib Dib::parse(QByteArrayView file)
{
    // 18 bytes are enough to reach the size field, which then tells how long the rest of the
    // header is.
    if (file.size() < kFileHeader + 4)
        shortInput();
    const QByteArray fh = file.first(kFileHeader).toByteArray();
    const Headers h = checkFileHeader(fh, file.sliced(kFileHeader, 4).toByteArray());
    if (file.size() < kFileHeader + qint64(h.headerSize))
        shortInput();
    const QByteArrayView header = file.sliced(kFileHeader, h.headerSize);
    qint64 table = 0;
    Dib d = fromHeaders(header, file.sliced(kFileHeader + h.headerSize), &table);
    // The 12-byte header has no image size field, and it cannot announce run-length data, so zero
    // does no harm in pixelBytes.
    const u32 sizeImage = h.headerSize == kInfoHeader ? le32(header.data() + 20) : 0;
    const qint64 need = pixelBytes(d, sizeImage);
    if (need <= 0)
        damaged();
    // The pixels may not overlap the headers or the table, but a gap before them is allowed. A
    // full 8-bit table puts the lowest offset at 14 + 40 + 1024 = 1078.
    if (qint64(h.offBits) < kFileHeader + h.headerSize + table || qint64(h.offBits) > file.size())
        damaged();
    // With the offset already known to lie within the file, the difference cannot be negative.
    if (file.size() - qint64(h.offBits) < need)
        shortInput();
    // Copies the rows, so the Dib does not depend on the caller's buffer afterwards.
    d.m_pixels = file.sliced(h.offBits, need).toByteArray();
    return d;
}

// An archive is read forward, so each length has to be worked out before its bytes are fetched.
// The header is therefore looked at twice: briefly here for the table size, then fully in
// fromHeaders.
Dib Dib::read(Archive &ar)
{
    const QByteArray fh = ar.readBytes(kFileHeader + 4);
    const Headers h = checkFileHeader(fh, fh.sliced(kFileHeader));
    // The size field came with the first 18 bytes and counts towards the header, leaving 36 or 8
    // bytes to read.
    const QByteArray rest = ar.readBytes(h.headerSize - 4);
    const QByteArray header = fh.sliced(kFileHeader) + rest;
    // The masks and the colour table: their size follows from the header.
    const u32 bits
        = h.headerSize == kCoreHeader ? le16(header.constData() + 10) : le16(header.constData() + 14);
    const u32 compression = h.headerSize == kCoreHeader ? 0 : le32(header.constData() + 16);
    const u32 used = h.headerSize == kCoreHeader ? 0 : le32(header.constData() + 32);
    // A coarse test that bounds the table before it is read; the exact depths are left to
    // fromHeaders. A depth of 5 would fetch 32 entries and be refused there.
    if (used > 256 || bits == 0 || bits > 32)
        damaged();
    const qint64 entry = h.headerSize == kCoreHeader ? 3 : 4;
    const qint64 count = used ? used : (bits <= 8 ? (1 << bits) : 0);
    // Has to follow the same formula as fromHeaders, which would otherwise find too few bytes or
    // leave the archive at the wrong place.
    const qint64 tableBytes = (compression == bitFields ? 12 : 0) + count * entry;
    const QByteArray table = ar.readBytes(u64(tableBytes));
    qint64 parsedTable = 0;
    Dib d = fromHeaders(header, table, &parsedTable);
    const u32 sizeImage = h.headerSize == kInfoHeader ? le32(header.constData() + 20) : 0;
    const qint64 need = pixelBytes(d, sizeImage);
    const qint64 consumed = kFileHeader + h.headerSize + tableBytes;
    if (need <= 0 || qint64(h.offBits) < consumed)
        damaged();
    // Reads and drops the gap before the pixels, so that the next read starts at the first row.
    if (qint64(h.offBits) > consumed)
        ar.readBytes(u64(qint64(h.offBits) - consumed));
    // Takes exactly the pixel bytes and leaves the archive right behind the picture.
    // ImageList::read depends on this when a mask picture follows the colours.
    d.m_pixels = ar.readBytes(u64(need));
    return d;
}

// The colour count stays 0, which stands for a full table, so the palette built here must have
// exactly 2^bitCount entries. A null source gives a null Dib.
Dib Dib::fromImage(const QImage &source, int bitCount)
{
    Dib d;
    if (source.isNull())
        return d;
    d.m_width = source.width();
    d.m_height = source.height();
    d.m_bitCount = bitCount;
    QImage image = source;
    if (bitCount <= 8) {
        // One index byte per pixel lets the packing loop below serve the three palette depths
        // alike.
        if (image.format() != QImage::Format_Indexed8)
            image = image.convertToFormat(QImage::Format_Indexed8);
        QList<QRgb> table = image.colorTable();
        // Without a palette of its own, the picture would lose all but the first two colours of a
        // generated table. Thresholding the source to black and white avoids that, and the second
        // conversion restores one byte per pixel.
        if (bitCount == 1 && source.format() != QImage::Format_Mono
            && source.format() != QImage::Format_MonoLSB && source.format() != QImage::Format_Indexed8) {
            image = source.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither)
                        .convertToFormat(QImage::Format_Indexed8);
            table = image.colorTable();
        }
        const int count = 1 << bitCount;
        // Cuts or fills the table to the full size: three colours at 4 bits gain 13 white entries,
        // and an empty table starts with black.
        table.resize(std::min<qsizetype>(table.size(), count));
        while (table.size() < count)
            table.append(table.isEmpty() ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        for (QRgb c : table)
            d.m_colors.push_back(c & 0xFFFFFF);
    } else {
        image = image.convertToFormat(bitCount == 32 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    }
    const int stride = Dib::stride(d.m_width, bitCount);
    // The zero fill matters twice: the indexes are ORed into the bytes, and the padding at the row
    // ends is never written.
    d.m_pixels = QByteArray(qsizetype(stride) * d.m_height, '\0');
    for (int y = 0; y < d.m_height; ++y) {
        // The top line of the image goes into the last stored row, which matches the positive
        // height.
        uchar *row = reinterpret_cast<uchar *>(d.m_pixels.data()) + qsizetype(stride) * (d.m_height - 1 - y);
        const uchar *src = image.constScanLine(y);
        for (int x = 0; x < d.m_width; ++x) {
            if (bitCount <= 8) {
                // An index beyond the shortened table falls back to the last entry instead of
                // spilling into the neighbouring pixel's bits.
                const int index = std::min(int(src[x]), (1 << bitCount) - 1);
                const int bit = x * bitCount;
                // The leftmost pixel takes the highest bits. At 4 bits, x = 3 starts at bit 12:
                // byte 1, shift 0, the low half.
                row[bit / 8] |= uchar(index << (8 - bitCount - bit % 8));
            } else {
                const QRgb c = reinterpret_cast<const QRgb *>(src)[x];
                uchar *p = row + x * (bitCount / 8);
                p[0] = uchar(qBlue(c));
                p[1] = uchar(qGreen(c));
                p[2] = uchar(qRed(c));
                if (bitCount == 32)
                    p[3] = uchar(qAlpha(c));
            }
        }
    }
    return d;
}

QByteArray Dib::toBmp() const
{
    QByteArray out;
    const qint64 masks = m_compression == bitFields ? 12 : 0;
    // The offset covers what is really written: 54 without colours or masks, 1078 with 256
    // colours.
    const u32 offBits = u32(kFileHeader + kInfoHeader + masks + 4 * qint64(m_colors.size()));
    out.reserve(qsizetype(offBits) + m_pixels.size());
    out.append("BM", 2);
    put32(out, offBits + u32(m_pixels.size()));
    put16(out, 0);
    put16(out, 0);
    put32(out, offBits);
    put32(out, kInfoHeader);
    put32(out, u32(m_width));
    // A negative height keeps its bit pattern as an unsigned value and reads back negative.
    put32(out, u32(m_height));
    put16(out, 1);
    put16(out, u16(m_bitCount));
    put32(out, m_compression);
    // Taken from the stored bytes, because for run-length pictures this field is how a reader
    // learns their length.
    put32(out, u32(m_pixels.size()));
    put32(out, u32(m_xPelsPerMeter));
    put32(out, u32(m_yPelsPerMeter));
    put32(out, m_colorsUsed);
    put32(out, m_colorsImportant);
    for (int i = 0; i < (masks ? 3 : 0); ++i)
        put32(out, m_masks[i]);
    for (u32 c : m_colors)
        put32(out, c);
    out.append(m_pixels);
    return out;
}

// No length is passed ahead of the picture; read() finds its end from the headers.
void Dib::write(Archive &ar) const
{
    const QByteArray bytes = toBmp();
    ar.Write(bytes.constData(), u32(bytes.size()));
}

namespace {

// Decodes run-length rows into one index byte per pixel, bottom-up.
bool decodeRle(const QByteArray &in, int width, int height, bool four, QByteArray &out)
{
    // Pixels that the codes skip or never reach keep index 0.
    out = QByteArray(qsizetype(width) * height, '\0');
    const uchar *p = reinterpret_cast<const uchar *>(in.constData());
    const qsizetype n = in.size();
    qsizetype i = 0;
    int x = 0, y = 0;
    // Pixels outside the picture are dropped, yet x still moves on, so the limit at the end of the
    // loop can notice a row that runs away.
    auto put = [&](int v) {
        if (x < width && y < height)
            out[qsizetype(y) * width + x] = char(v);
        ++x;
    };
    // Codes come in pairs of bytes. Data that stops without an end code is accepted with what was
    // decoded so far.
    while (i + 1 < n) {
        const int a = p[i], b = p[i + 1];
        i += 2;
        if (a > 0) {
            // A run: a pixels of the value b. With 4 bits the two halves alternate, so 05 12 gives
            // 1 2 1 2 1.
            for (int k = 0; k < a; ++k)
                put(four ? ((k & 1) ? (b & 0x0F) : (b >> 4)) : b);
            continue;
        }
        if (b == 0) {
            x = 0;
            if (++y >= height)
                return true;
        } else if (b == 1) {
            return true;
        } else if (b == 2) {
            // A jump: two more bytes move the position right and up, as y counts from the bottom
            // row.
            if (i + 1 >= n)
                return false;
            x += p[i];
            y += p[i + 1];
            i += 2;
            if (y >= height)
                return true;
        } else {
            // From 3 on, b is a number of literal pixels. Five 4-bit pixels take 3 bytes, and the
            // step below moves on by 4, since literals are padded to an even length.
            const qsizetype bytes = four ? (b + 1) / 2 : b;
            if (i + bytes > n)
                return false;
            for (int k = 0; k < b; ++k)
                put(four ? ((k & 1) ? (p[i + k / 2] & 0x0F) : (p[i + k / 2] >> 4)) : p[i + k]);
            i += (bytes + 1) & ~qsizetype(1);
        }
        // x returns to 0 only at an end-of-line code, so this bounds its growth. The allowance of
        // 510 is two steps of the largest size, 255.
        if (x > width + 255 * 2)
            return false;
    }
    return true;
}

// Counts the zero bits below the field: 0x7C00 gives 10. The test for a non-zero mask keeps an
// empty one from looping for ever.
int maskShift(u32 mask)
{
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

int maskScale(u32 value, u32 mask)
{
    // An empty mask means the channel is absent, and it would make the divisor below zero.
    if (!mask)
        return 0;
    // In 64 bits: a mask may span all 32 bits of a pixel.
    const int shift = maskShift(mask);
    // The highest value the field can hold, which maps to 255. For 0x7C00 it is 31, so a field of
    // 16 becomes 16 x 255 / 31 = 131, rounded down.
    const u64 top = u64(mask >> shift);
    return int(u64((value & mask) >> shift) * 255 / top);
}

} // namespace

QImage Dib::toImage(Alpha alpha) const
{
    if (isNull())
        return {};
    const int w = m_width;
    const int h = qAbs(m_height);
    const bool bottomUp = m_height > 0;
    if (m_bitCount <= 8) {
        QImage image(w, h, QImage::Format_Indexed8);
        if (image.isNull())
            return {};
        QList<QRgb> table;
        // The reserved byte of a stored colour is no alpha value, so the entries are made opaque.
        for (u32 c : m_colors)
            table.append(0xFF000000u | (c & 0xFFFFFF));
        if (table.isEmpty())
            table.append(qRgb(0, 0, 0));
        image.setColorTable(table);
        // The table may be shorter than the depth allows. With 10 colours at 8 bits, index 200 is
        // drawn as entry 9 rather than pointing outside the table.
        const int top = int(table.size()) - 1;
        if (m_compression == rle8 || m_compression == rle4) {
            QByteArray idx;
            // Damage in run-length data shows up only here, after reading, and gives a null image
            // instead of an exception.
            if (!decodeRle(m_pixels, w, h, m_compression == rle4, idx))
                return {};
            for (int y = 0; y < h; ++y) {
                uchar *dst = image.scanLine(h - 1 - y);
                for (int x = 0; x < w; ++x)
                    dst[x] = uchar(std::min(int(uchar(idx[qsizetype(y) * w + x])), top));
            }
            return image;
        }
        const int stride = Dib::stride(w, m_bitCount);
        for (int y = 0; y < h; ++y) {
            const uchar *row = reinterpret_cast<const uchar *>(m_pixels.constData()) + qsizetype(stride) * y;
            uchar *dst = image.scanLine(bottomUp ? h - 1 - y : y);
            for (int x = 0; x < w; ++x) {
                const int bit = x * m_bitCount;
                // Reverses the packing in fromImage: at 4 bits, x = 1 starts at bit 4, so byte 0
                // is shifted by 0 and its low half kept.
                const int v = (row[bit / 8] >> (8 - m_bitCount - bit % 8)) & ((1 << m_bitCount) - 1);
                dst[x] = uchar(std::min(v, top));
            }
        }
        return image;
    }
    const bool keep = alpha == Alpha::keep && m_bitCount == 32;
    QImage image(w, h, keep ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const int stride = Dib::stride(w, m_bitCount);
    u32 masks[3] = { m_masks[0], m_masks[1], m_masks[2] };
    if (m_compression != bitFields) {
        if (m_bitCount == 16) {
            // Plain 16-bit pixels hold five bits per channel and the top bit is ignored, so 0x7FFF
            // is white.
            masks[0] = 0x7C00;
            masks[1] = 0x03E0;
            masks[2] = 0x001F;
        } else {
            masks[0] = 0xFF0000;
            masks[1] = 0xFF00;
            masks[2] = 0xFF;
        }
    }
    if (m_compression != bitFields && m_bitCount == 32) {
        // BGRA rows are ARGB32 pixels on a little-endian machine.
        for (int y = 0; y < h; ++y) {
            const uchar *row = reinterpret_cast<const uchar *>(m_pixels.constData()) + qsizetype(stride) * y;
            QRgb *dst = reinterpret_cast<QRgb *>(image.scanLine(bottomUp ? h - 1 - y : y));
            for (int x = 0; x < w; ++x) {
                const uchar *p = row + 4 * x;
                // With Alpha::keep the fourth byte is taken as it stands, so a picture that leaves
                // it zero comes out fully transparent. ImageList::icon deals with that case
                // itself.
                dst[x] = qRgba(p[2], p[1], p[0], keep ? p[3] : 255);
            }
        }
        return image;
    }
    for (int y = 0; y < h; ++y) {
        const uchar *row = reinterpret_cast<const uchar *>(m_pixels.constData()) + qsizetype(stride) * y;
        QRgb *dst = reinterpret_cast<QRgb *>(image.scanLine(bottomUp ? h - 1 - y : y));
        for (int x = 0; x < w; ++x) {
            if (m_bitCount == 24) {
                const uchar *p = row + x * 3;
                dst[x] = qRgb(p[2], p[1], p[0]);
                continue;
            }
            const u32 v = m_bitCount == 16 ? u32(le16(reinterpret_cast<const char *>(row + x * 2)))
                                           : le32(reinterpret_cast<const char *>(row + x * 4));
            // The alpha of a masked 32-bit pixel is its top byte, whatever the three masks cover.
            const int a = keep ? int(v >> 24) : 255;
            dst[x] = qRgba(maskScale(v, masks[0]), maskScale(v, masks[1]), maskScale(v, masks[2]), a);
        }
    }
    return image;
}

} // namespace pf::image
