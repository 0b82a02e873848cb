/*
 * Decodes the first image of a GIF into palette indexes and a colour table, writes that picture
 * out as a BMP, and separately lists the frames of a GIF without decoding them. ReadFile loads the
 * bytes and ReadData walks the blocks up to the first image, whose LZW data decodeImage expands
 * into m_pixels. Bmp and WriteBmp then work from the stored size, palette and pixels, so a read
 * must have succeeded first. ReadLayout fills only the layout it is given. The two readers treat
 * damage differently: ReadData refuses a broken structure, while ReadLayout keeps what it had read
 * so far.
 */
#include "desktop/looks/gif/ZR_GifDecoder.h"

#include "platform/core/Exception.h"
#include "platform/serial/File.h"

#include <QFile>
#include <QtEndian>

#include <cstring>

namespace {

// BMP fields are little-endian, so the bytes are converted explicitly and don't depend on the
// machine.
void put16(QByteArray &out, pf::u16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray &out, pf::u32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

} // namespace

// The result is a BMP depth, so 3 to 16 colours all give 4 bits: a table of 4 or 8 entries is
// stored at 4 bits per pixel. GIF tables have 2 to 256 entries and give 1, 4 or 8; a count of 0 or
// 1 gives 0.
int CZR_GifDecoder::BitsForColours(pf::u32 n)
{
    if (n == 2)
        return 1;
    if (n >= 3 && n <= 16)
        return 4;
    if (n >= 17 && n <= 256)
        return 8;
    if (n > 256 && n <= 65536)
        return 16;
    if (n > 65536 && n <= 16777216)
        return 24;
    return 0;
}

void CZR_GifDecoder::clear()
{
    m_width = m_height = m_bitCount = 0;
    m_palette.clear();
    m_pixels.clear();
}

bool CZR_GifDecoder::ReadFile(const QString &path)
{
    // Clearing before the open means that a file that can't be opened also leaves no old picture
    // behind.
    clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    return ReadData(data);
}

bool CZR_GifDecoder::ReadData(QByteArrayView data)
{
    clear();
    const uchar *p = reinterpret_cast<const uchar *>(data.data());
    const uchar *end = p + data.size();
    // 13 bytes are the 6-byte signature and version plus the 7-byte screen descriptor, so the
    // fixed offsets read below lie inside the data.
    if (data.size() < 13 || qstrnicmp(data.data(), "GIF", 3) != 0
        || (qstrnicmp(data.data() + 3, "87a", 3) != 0 && qstrnicmp(data.data() + 3, "89a", 3) != 0))
        return false;
    p += 6;
    const uchar packed = p[4];
    p += 7;
    std::vector<pf::u32> table;
    const auto readTable = [&](int sizeBits) {
        // The low three bits give the table size as a power of two: 0 means 2 entries, 7 means
        // 256. The length is checked before anything is read, and entries are kept as 0xRRGGBB.
        const int n = 1 << ((sizeBits & 7) + 1);
        if (end - p < 3 * n)
            return false;
        table.resize(size_t(n));
        for (int i = 0; i < n; ++i, p += 3)
            table[size_t(i)] = pf::u32(p[0]) << 16 | pf::u32(p[1]) << 8 | p[2];
        return true;
    };
    if ((packed & 0x80) && !readTable(packed))
        return false;
    while (p < end) {
        const uchar introducer = *p++;
        if (introducer == 0x2C) {
            if (end - p < 9)
                return false;
            const int w = qFromLittleEndian<pf::u16>(p + 4);
            const int h = qFromLittleEndian<pf::u16>(p + 6);
            const uchar flags = p[8];
            p += 9;
            // A local table overwrites the global one in the same vector; that loses nothing,
            // because reading stops after this image.
            if ((flags & 0x80) && !readTable(flags))
                return false;
            // The product is taken in 64 bits, since two 16-bit sizes can exceed an int: 65535 x
            // 65535 is 4294836225.
            if (table.empty() || w == 0 || h == 0 || qint64(w) * h > kMaxPixels)
                return false;
            m_width = w;
            m_height = h;
            // Pixels start at index 0, so whatever a truncated image doesn't reach keeps that
            // colour.
            m_pixels = QByteArray(qsizetype(w) * h, '\0');
            // The table size is a power of two, so size - 1 works as a mask that keeps each index
            // inside the palette. The size members must be set before this call, which reads them.
            if (!decodeImage(p, end, flags & 0x40, pf::u32(table.size() - 1))) {
                clear();
                return false;
            }
            m_bitCount = BitsForColours(pf::u32(table.size()));
            m_palette = std::move(table);
            return true;
        }
        if (introducer == 0x21) {
            if (p >= end)
                return false;
            ++p; // label
            while (p < end) {
                const int length = *p++;
                if (length == 0)
                    break;
                // The skip is cut to the bytes left, so p never passes end and a truncated
                // extension just ends the outer loop.
                p += std::min<qsizetype>(length, end - p);
            }
            continue;
        }
        if (introducer == 0x3B)
            return false; // the trailer before any image
    }
    return false;
}

// Returns false only for data that is too short or lacks the signature. When the data breaks off
// later the result is still true, with the frames completed up to that point.
bool CZR_GifDecoder::ReadLayout(QByteArrayView data, GifLayout *layout)
{
    *layout = GifLayout();
    if (data.size() < 13 || qstrnicmp(data.data(), "GIF", 3) != 0)
        return false;
    const uchar *p = reinterpret_cast<const uchar *>(data.data());
    const uchar *end = p + data.size();
    layout->screenWidth = qFromLittleEndian<pf::u16>(p + 6);
    layout->screenHeight = qFromLittleEndian<pf::u16>(p + 8);
    const uchar packed = p[10];
    const int background = p[11];
    p += 13;
    std::vector<pf::u32> global;
    const auto readTable = [&](uchar bits, std::vector<pf::u32> *table) {
        const int n = 1 << ((bits & 7) + 1);
        if (end - p < 3 * n)
            return false;
        table->resize(size_t(n));
        for (int i = 0; i < n; ++i, p += 3)
            (*table)[size_t(i)] = pf::u32(p[0]) << 16 | pf::u32(p[1]) << 8 | p[2];
        return true;
    };
    if (packed & 0x80) {
        // A global table that is cut short leaves just the screen size in the layout.
        if (!readTable(packed, &global))
            return true;
        layout->backgroundIndex = background;
        // The index is kept even if it lies beyond the table; only the colour lookup depends on
        // it.
        if (size_t(background) < global.size())
            layout->backgroundColour = global[size_t(background)];
    }
    // Skips a chain of length-prefixed blocks up to its zero-length end. False means that the data
    // ran out first.
    const auto skipSubBlocks = [&] {
        while (p < end) {
            const int length = *p++;
            if (length == 0)
                return true;
            if (end - p < length)
                return false;
            p += length;
        }
        return false;
    };
    GifFrameInfo pending;
    while (p < end) {
        const uchar introducer = *p++;
        if (introducer == 0x21) {
            if (p >= end)
                return true;
            const uchar label = *p++;
            // The graphic control fields are read without moving p, which still points at the
            // length byte, so skipSubBlocks() below can step over this extension like the others.
            // Six bytes cover the length, four data bytes and the end mark.
            if (label == 0xF9 && end - p >= 6 && p[0] >= 4) {
                const uchar flags = p[1];
                pending.disposal = (flags >> 2) & 7;
                pending.delay = qFromLittleEndian<pf::u16>(p + 2);
                pending.transparentIndex = (flags & 1) ? p[4] : -1;
            }
            if (!skipSubBlocks())
                return true;
        } else if (introducer == 0x2C) {
            if (end - p < 9)
                return true;
            GifFrameInfo frame = pending;
            // The control values belong to the next image alone, so they are reset once taken; a
            // following image without its own extension gets the defaults.
            pending = GifFrameInfo();
            frame.left = qFromLittleEndian<pf::u16>(p);
            frame.top = qFromLittleEndian<pf::u16>(p + 2);
            frame.width = qFromLittleEndian<pf::u16>(p + 4);
            frame.height = qFromLittleEndian<pf::u16>(p + 6);
            const uchar flags = p[8];
            p += 9;
            std::vector<pf::u32> local;
            if ((flags & 0x80) && !readTable(flags, &local))
                return true;
            // The transparent index refers to the table this frame uses, so its colour is looked
            // up only after that table is known.
            const std::vector<pf::u32> &table = (flags & 0x80) ? local : global;
            if (frame.transparentIndex >= 0 && size_t(frame.transparentIndex) < table.size())
                frame.transparentColour = table[size_t(frame.transparentIndex)];
            if (p >= end)
                return true;
            ++p; // minimum code size
            if (!skipSubBlocks())
                return true;
            // A frame is added only when its data blocks are complete, so a truncated last image
            // is not listed.
            layout->frames.push_back(frame);
        } else {
            return true; // the trailer, or damage
        }
    }
    return true;
}

// Expands LZW codes into m_pixels row by row. Data that ends early counts as success and keeps
// what was decoded; a bad code size or an impossible code returns false, and ReadData then drops
// the picture.
bool CZR_GifDecoder::decodeImage(const uchar *&p, const uchar *end, bool interlaced, pf::u32 colourMask)
{
    if (p >= end)
        return false;
    const int minCodeSize = *p++;
    if (minCodeSize < 2 || minCodeSize > 8)
        return false;
    // With a minimum size of 2 the roots are 0 to 3, clear is 4, end is 5, the first free entry is
    // 6, and codes start at 3 bits.
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    int codeSize = minCodeSize + 1;
    int codeLimit = 1 << codeSize;
    int nextFree = clearCode + 2;
    pf::u16 prefix[4096];
    uchar suffix[4096];
    uchar stack[4097];
    for (int i = 0; i < clearCode; ++i) {
        prefix[i] = 0;
        // Masking the roots is enough to keep all output inside the palette, because longer
        // strings are built from these bytes. With 4 colours and 8-bit roots, code 6 becomes index
        // 2.
        suffix[i] = uchar(pf::u32(i) & colourMask);
    }

    uchar *const pixels = reinterpret_cast<uchar *>(m_pixels.data());
    const int width = m_width, height = m_height;
    int column = 0, row = 0, pass = 1;
    uchar *line = pixels;
    bool full = false;
    const auto nextRow = [&] {
        column = 0;
        if (!interlaced) {
            ++row;
        } else {
            // Interlaced rows come in four passes, starting at 0, 4, 2 and 1 with steps of 8, 8, 4
            // and 2. A height of 10 gives 0, 8, 4, 2, 6, 1, 3, 5, 7, 9. The inner loop also passes
            // over passes that have no row in a low image.
            row += pass <= 2 ? 8 : pass == 3 ? 4 : 2;
            while (row >= height && pass < 4) {
                ++pass;
                row = pass == 2 ? 4 : pass == 3 ? 2 : 1;
            }
        }
        // From here on nothing more is written, so line is not used once it points past the last
        // row.
        if (row >= height)
            full = true;
        line = pixels + qsizetype(row) * width;
    };

    int previous = -1;
    uchar firstByte = 0;
    pf::u32 bitBuffer = 0;
    int bitCount = 0;
    int blockLeft = 0;
    for (;;) {
        // Gather bits for one code from the sub-blocks.
        while (bitCount < codeSize) {
            if (blockLeft == 0) {
                if (p >= end)
                    return true;
                blockLeft = *p++;
                if (blockLeft == 0)
                    return true; // no more sub-blocks: what was decoded stays
            }
            if (p >= end)
                return true;
            // Codes are packed from the low bit up and may cross sub-block borders. At most 11
            // bits wait here before a byte is added, so 32 bits are ample.
            bitBuffer |= pf::u32(*p++) << bitCount;
            bitCount += 8;
            --blockLeft;
        }
        int code = int(bitBuffer & pf::u32(codeLimit - 1));
        bitBuffer >>= codeSize;
        bitCount -= codeSize;

        if (code == endCode)
            return true;
        if (code == clearCode) {
            codeSize = minCodeSize + 1;
            codeLimit = 1 << codeSize;
            nextFree = clearCode + 2;
            previous = -1;
            continue;
        }
        // The first code after a clear has no predecessor, so it must be a root, and it adds no
        // table entry.
        if (previous < 0) {
            if (code > clearCode)
                return false; // no string to extend yet
            firstByte = uchar(pf::u32(code) & colourMask);
            previous = code;
            if (!full) {
                line[column] = firstByte;
                if (++column == width)
                    nextRow();
            }
            continue;
        }
        if (code > nextFree)
            return false;
        int depth = 0;
        int walk = code;
        // The code may name the entry about to be made: the previous string followed by its own
        // first byte. That byte comes last, so it goes onto the stack first. After a clear with
        // size 2, codes 1 and 6 give index 1 three times in all.
        if (code == nextFree) {
            stack[depth++] = firstByte;
            walk = previous;
        }
        // Codes below the clear code are roots; a walk never runs longer
        // than the table.
        while (walk > clearCode) {
            // The limit leaves one place for the root pushed after the loop, which is why the
            // stack has 4097 entries.
            if (depth >= 4096)
                return false;
            stack[depth++] = suffix[walk];
            walk = prefix[walk];
        }
        firstByte = suffix[walk < clearCode ? walk : 0];
        if (walk == clearCode)
            return false;
        stack[depth++] = firstByte;
        // Output in order (the stack holds the string backwards).
        while (depth > 0 && !full) {
            // A string may run over the end of a row, so it is copied in pieces no longer than the
            // space left in the row.
            const int run = std::min(depth, width - column);
            uchar *dst = line + column;
            for (int i = 0; i < run; ++i)
                dst[i] = stack[depth - 1 - i];
            depth -= run;
            column += run;
            if (column == width)
                nextRow();
        }
        if (nextFree < 4096) {
            prefix[nextFree] = pf::u16(previous);
            suffix[nextFree] = firstByte;
            ++nextFree;
            // Codes widen as soon as the table fills the current range: at size 2, adding entries
            // 6 and 7 makes nextFree 8 and the next code 4 bits wide. They stop at 12 bits, and a
            // full table stays as it is until a clear code.
            if (nextFree == codeLimit && codeSize < 12) {
                ++codeSize;
                codeLimit <<= 1;
            }
        }
        previous = code;
    }
}

QByteArray CZR_GifDecoder::Bmp() const
{
    if (!HasPicture() || m_bitCount > 8)
        return {};
    const int bits = m_bitCount;
    // Rows are rounded up to whole bytes and then to a multiple of four, as BMP requires. 10
    // pixels at 4 bits take 5 bytes and are stored in 8.
    const int rowSize = ((m_width * bits + 7) / 8 + 3) & ~3;
    const pf::u32 colours = pf::u32(m_palette.size());
    // The pixels follow the 14-byte file header, the 40-byte info header and 4 bytes per colour:
    // 118 for 16 colours, 1078 for 256.
    const pf::u32 offset = 54 + 4 * colours;
    QByteArray out;
    out.reserve(qsizetype(offset) + qsizetype(rowSize) * m_height);
    put16(out, 0x4D42);
    put32(out, offset + pf::u32(rowSize) * pf::u32(m_height));
    put16(out, 0);
    put16(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, pf::u32(m_width));
    put32(out, pf::u32(m_height));
    put16(out, 1);
    put16(out, pf::u16(bits));
    put32(out, 0);
    put32(out, pf::u32(rowSize) * pf::u32(m_height));
    put32(out, 0);
    put32(out, 0);
    put32(out, colours);
    put32(out, 0);
    // Written little-endian, 0xRRGGBB becomes blue, green, red and a zero byte, the order of a BMP
    // palette entry.
    for (pf::u32 c : m_palette)
        put32(out, c & 0xFFFFFF);
    const qsizetype start = out.size();
    out.resize(start + qsizetype(rowSize) * m_height);
    uchar *rows = reinterpret_cast<uchar *>(out.data()) + start;
    // The zeros serve as row padding, and the 4-bit and 1-bit branches need them because they
    // merge pixels in with OR.
    std::memset(rows, 0, size_t(rowSize) * size_t(m_height));
    const uchar *src = reinterpret_cast<const uchar *>(m_pixels.constData());
    for (int y = 0; y < m_height; ++y) {
        // A positive height in the header means that rows are stored bottom up, so the top row
        // goes last.
        uchar *dst = rows + qsizetype(rowSize) * (m_height - 1 - y);
        const uchar *in = src + qsizetype(y) * m_width;
        if (bits == 8) {
            std::memcpy(dst, in, size_t(m_width));
        } else if (bits == 4) {
            // The left pixel of a pair takes the high four bits; in the 1-bit case below, the
            // leftmost of eight takes the top bit.
            for (int x = 0; x < m_width; ++x)
                dst[x / 2] |= uchar((in[x] & 0x0F) << ((x & 1) ? 0 : 4));
        } else {
            for (int x = 0; x < m_width; ++x)
                dst[x / 8] |= uchar((in[x] & 1) << (7 - x % 8));
        }
    }
    return out;
}

bool CZR_GifDecoder::WriteBmp(pf::File *file) const
{
    if (!file)
        return false;
    const QByteArray bmp = Bmp();
    if (bmp.isEmpty())
        return false;
    try {
        // The last piece is cut to what is left. If a write throws, the result is false, though
        // earlier pieces have already been handed to the file.
        for (qsizetype at = 0; at < bmp.size(); at += 256)
            file->Write(bmp.constData() + at, pf::u32(std::min<qsizetype>(256, bmp.size() - at)));
        return true;
    } catch (const pf::Exception &) {
        return false;
    }
}
