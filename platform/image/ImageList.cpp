/*
 * Holds pictures of one size, each as a colour image and a 1-bit mask at the same index of two
 * vectors; changes have to touch both or the pairs drift apart. A mask bit of 1 marks a
 * transparent pixel. Pictures come in through add, addMasked or replaceIcon, which settle alpha
 * and mask, and icon joins the two again for drawing. For storage, write lays the cells out in a
 * grid as one colour BMP, followed by a mask BMP if the list has masks, and read cuts such grids
 * back into cells.
 */
#include "platform/image/ImageList.h"

#include "platform/core/Exception.h"
#include "platform/image/Dib.h"
#include "platform/serial/Archive.h"

#include <QPainter>

namespace pf::image {

namespace {

constexpr int kHeaderBytes = 28;

[[noreturn]] void damaged()
{
    throw ArchiveException(ArchiveException::genericException);
}

// Expects 32-bit pixels. Alpha that is zero throughout is taken by the callers to mean that the
// picture has no alpha, not that it is invisible.
bool anyAlpha(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]))
                return true;
    }
    return false;
}

// A new QImage holds undefined pixels, so the fill is needed. Format_Mono puts the leftmost pixel
// in the highest bit, on which the bit handling in read and write relies.
QImage monoMask(int w, int h)
{
    QImage m(w, h, QImage::Format_Mono);
    m.setColorTable({ qRgb(0, 0, 0), qRgb(255, 255, 255) });
    m.fill(0);
    return m;
}

} // namespace

// A size below 1 becomes 1, which keeps the division by the width in add valid. Flags are cut to
// the 16 bits that write stores. initialCount merely reserves room, up to 4096 entries; the list
// starts empty.
ImageList::ImageList(int width, int height, unsigned flags, int initialCount, int grow)
    : m_width(width > 0 ? width : 1)
    , m_height(height > 0 ? height : 1)
    , m_flags(flags & 0xFFFF)
    , m_grow(grow)
{
    if (initialCount > 0)
        m_colors.reserve(size_t(std::min(initialCount, 4096)));
}

QImage ImageList::blank() const
{
    QImage image(m_width, m_height, QImage::Format_ARGB32);
    // Transparent in a 32-bit list, opaque black otherwise; replaceIcon gives its transparent
    // pixels the same values.
    image.fill(depth() == 32 ? 0u : 0xFF000000u);
    return image;
}

QImage ImageList::blankMask() const
{
    return monoMask(m_width, m_height);
}

// Takes a strip of cells side by side and returns the index of the first, or -1 with the list
// unchanged. A strip 64 wide in a list of 16-wide cells adds four pictures; lines below the cell
// height are ignored.
int ImageList::add(const QImage &source, const QImage *maskPicture)
{
    if (source.isNull() || source.width() % m_width != 0 || source.height() < m_height)
        return -1;
    // The mask may be larger than the strip but not smaller, because it is read at each of the
    // strip's positions.
    if (maskPicture && (maskPicture->width() < source.width() || maskPicture->height() < m_height))
        return -1;
    const QImage picture = source.convertToFormat(QImage::Format_ARGB32);
    const QImage maskBits = maskPicture ? maskPicture->convertToFormat(QImage::Format_RGB32) : QImage();
    const int first = count();
    const int n = source.width() / m_width;
    for (int i = 0; i < n; ++i) {
        QImage color = picture.copy(i * m_width, 0, m_width, m_height);
        // Decided cell by cell: in a 32-bit list one cell of a strip can keep its alpha while its
        // neighbour, with none, is made opaque.
        if (depth() == 24 || !anyAlpha(color)) {
            // A picture without alpha is opaque; 24-bit lists keep no alpha.
            for (int y = 0; y < m_height; ++y) {
                QRgb *row = reinterpret_cast<QRgb *>(color.scanLine(y));
                for (int x = 0; x < m_width; ++x)
                    row[x] |= 0xFF000000u;
            }
        }
        // A mask is stored even when none was given, so that both vectors keep the same length.
        QImage m = blankMask();
        if (maskPicture) {
            // Any colour other than black marks the pixel as transparent.
            for (int y = 0; y < m_height; ++y)
                for (int x = 0; x < m_width; ++x)
                    if (maskBits.pixel(i * m_width + x, y) & 0xFFFFFF)
                        m.setPixel(x, y, 1);
        }
        m_colors.push_back(std::move(color));
        m_masks.push_back(std::move(m));
    }
    return first;
}

// Turns one colour of the picture into transparency, then leaves the cutting into cells and the
// size checks to add.
int ImageList::addMasked(const QImage &source, u32 maskColour)
{
    if (source.isNull())
        return -1;
    QImage picture = source.convertToFormat(QImage::Format_RGB32);
    QImage m = monoMask(picture.width(), picture.height());
    // maskColour has red in its low byte, QRgb has blue there, so the two are swapped: 0x0000FF,
    // pure red, becomes 0xFFFF0000.
    const QRgb key
        = 0xFF000000u | (maskColour & 0xFF) << 16 | (maskColour & 0xFF00) | ((maskColour >> 16) & 0xFF);
    for (int y = 0; y < picture.height(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if ((row[x] | 0xFF000000u) == key) {
                // The matched pixels turn black, so in a list without masks they show as black
                // instead of the key colour.
                row[x] = 0xFF000000u;
                m.setPixel(x, y, 1);
            }
        }
    }
    return add(picture, hasMask() ? &m : nullptr);
}

// Index -1 appends, any other replaces that entry; the result is the index used, or -1 on failure.
// A picture of another size is stretched to the cell without keeping its proportions.
int ImageList::replaceIcon(int index, const QImage &source)
{
    if (source.isNull() || index < -1 || index >= count())
        return -1;
    QImage icon = source.convertToFormat(QImage::Format_ARGB32);
    if (icon.width() != m_width || icon.height() != m_height)
        icon = icon.scaled(m_width, m_height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage m = blankMask();
    for (int y = 0; y < m_height; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(icon.scanLine(y));
        for (int x = 0; x < m_width; ++x) {
            const int a = qAlpha(row[x]);
            // A 24-bit list cannot hold partial alpha, so it is split in the middle: 127 becomes
            // transparent, 128 opaque. A 32-bit list masks only alpha 0 and keeps the values
            // between in the picture.
            if (a == 0 || (depth() == 24 && a < 128)) {
                m.setPixel(x, y, 1);
                row[x] = depth() == 32 ? 0u : 0xFF000000u;
            } else if (depth() == 24) {
                row[x] |= 0xFF000000u;
            }
        }
    }
    if (index == -1) {
        m_colors.push_back(std::move(icon));
        m_masks.push_back(std::move(m));
        return count() - 1;
    }
    m_colors[size_t(index)] = std::move(icon);
    m_masks[size_t(index)] = std::move(m);
    return index;
}

// Index -1 empties the list and succeeds even if it was empty. After a single removal the later
// pictures move down by one, so indexes held elsewhere change their meaning.
bool ImageList::remove(int index)
{
    if (index == -1) {
        m_colors.clear();
        m_masks.clear();
        return true;
    }
    if (index < 0 || index >= count())
        return false;
    m_colors.erase(m_colors.begin() + index);
    m_masks.erase(m_masks.begin() + index);
    return true;
}

// Drops the pictures in one pass and moves the rest over. The indexes must ascend from 0 up, since
// the pass waits at indexes[next] until i reaches it. They refer to positions before the removal:
// 1, 1, 3 out of five pictures leaves the old 0, 2 and 4.
void ImageList::removeSorted(const std::vector<int> &indexes)
{
    std::vector<QImage> colors, masks;
    colors.reserve(m_colors.size());
    masks.reserve(m_masks.size());
    size_t next = 0;
    for (size_t i = 0; i < m_colors.size(); ++i) {
        if (next < indexes.size() && indexes[next] == int(i)) {
            // Steps over repeats, which would otherwise hold up the indexes after them.
            while (next < indexes.size() && indexes[next] == int(i))
                ++next;
            continue;
        }
        colors.push_back(std::move(m_colors[i]));
        masks.push_back(std::move(m_masks[i]));
    }
    m_colors = std::move(colors);
    m_masks = std::move(masks);
}

// Shrinking drops pictures from the end; growing appends blank ones with an empty mask. A negative
// count changes nothing.
bool ImageList::setImageCount(int n)
{
    if (n < 0)
        return false;
    if (n < count()) {
        m_colors.resize(size_t(n));
        m_masks.resize(size_t(n));
    }
    while (count() < n) {
        m_colors.push_back(blank());
        m_masks.push_back(blankMask());
    }
    return true;
}

QImage ImageList::picture(int index) const
{
    // An index out of range gives a null image.
    return index >= 0 && index < count() ? m_colors[size_t(index)] : QImage();
}

QImage ImageList::maskImage(int index) const
{
    return index >= 0 && index < count() ? m_masks[size_t(index)] : QImage();
}

QImage ImageList::icon(int index) const
{
    if (index < 0 || index >= count())
        return {};
    // Shares the stored pixels at first; the scanLine call below detaches the copy, so the list's
    // own picture stays as it is.
    QImage out = m_colors[size_t(index)];
    const QImage &m = m_masks[size_t(index)];
    // Without this test a 32-bit picture whose alpha is zero throughout would be drawn as nothing;
    // it is treated as opaque instead.
    const bool alpha = depth() == 32 && anyAlpha(out);
    for (int y = 0; y < m_height; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < m_width; ++x) {
            // The mask wins over alpha: a masked pixel is cleared even where the picture has an
            // alpha value.
            if (hasMask() && m.pixelIndex(x, y))
                row[x] = 0;
            else if (!alpha)
                row[x] |= 0xFF000000u;
        }
    }
    return out;
}

bool ImageList::draw(QPainter &painter, int index, int x, int y, unsigned style) const
{
    if (index < 0 || index >= count())
        return false;
    // The mask is painted as an opaque picture, with transparent pixels white and the others
    // black.
    if (style & maskOnly)
        painter.drawImage(x, y, m_masks[size_t(index)].convertToFormat(QImage::Format_RGB32));
    else
        painter.drawImage(x, y, icon(index));
    return true;
}

bool ImageList::drawDisabled(QPainter &painter, int index, int x, int y) const
{
    QImage image = icon(index);
    if (image.isNull())
        return false;
    for (int row = 0; row < image.height(); ++row) {
        QRgb *p = reinterpret_cast<QRgb *>(image.scanLine(row));
        for (int col = 0; col < image.width(); ++col) {
            // Moves the greys into the upper half: black becomes 128 and white 128 + 127 = 255.
            // Halving the alpha below turns 255 into 127 and leaves masked pixels at 0.
            const int g = 128 + qGray(p[col]) / 2;
            p[col] = qRgba(g, g, g, qAlpha(p[col]) / 2);
        }
    }
    painter.drawImage(x, y, image);
    return true;
}

namespace {

// The file and information headers of a BMP as Dib::toBmp writes them.
void writeBmpHeader(
    Archive &ar, int width, int height, int bits, const std::vector<u32> &colors, u32 pixelBytes)
{
    // 54 for the colour picture, which has no table, and 62 for the mask with its two colours. The
    // colour count is written as 0, meaning a full table, so a caller must pass either all entries
    // for the depth or, above 8 bits, none.
    const u32 offBits = u32(14 + 40 + 4 * colors.size());
    ar << u8('B') << u8('M') << u32(offBits + pixelBytes) << u16(0) << u16(0) << offBits;
    ar << u32(40) << i32(width) << i32(height) << u16(1) << u16(bits) << u32(0) << pixelBytes << i32(0)
       << i32(0) << u32(0) << u32(0);
    for (u32 c : colors)
        ar << c;
}

} // namespace

void ImageList::write(Archive &ar) const
{
    const int n = count();
    // At least one row of cells, since Dib refuses a height of 0: an empty list still writes one
    // blank row. Five pictures need two rows.
    const int rows = std::max(1, (n + kPerRow - 1) / kPerRow);
    // The field order is fixed by read, which takes the second count as a maximum and drops it.
    ar << kMagic << kVersion << u16(n) << u16(n) << u16(m_grow) << u16(m_width) << u16(m_height)
       << u32(0xFFFFFFFF) << u16(m_flags);
    for (int i = 0; i < 4; ++i)
        ar << u16(0xFFFF);
    // Rows are written bottom-up straight from the images, 4 images a row.
    const int width = m_width * kPerRow;
    const int height = m_height * rows;
    const int bits = depth();
    const int bytesPer = bits / 8;
    const int stride = Dib::stride(width, bits);
    writeBmpHeader(ar, width, height, bits, {}, u32(stride) * u32(height));
    // One line is built and written at a time, so the whole grid never stands in memory.
    QByteArray line(stride, '\0');
    // Runs from the last line up, because the positive height in the header promises bottom-up
    // rows.
    for (int y = height - 1; y >= 0; --y) {
        // The buffer is reused, so it is cleared for cells past the last picture and for the
        // padding at the end.
        line.fill('\0');
        uchar *out = reinterpret_cast<uchar *>(line.data());
        const int band = y / m_height, r = y % m_height;
        for (int col = 0; col < kPerRow; ++col) {
            const int i = band * kPerRow + col;
            if (i >= n)
                break;
            const QRgb *src = reinterpret_cast<const QRgb *>(m_colors[size_t(i)].constScanLine(r));
            uchar *dst = out + qsizetype(col) * m_width * bytesPer;
            for (int x = 0; x < m_width; ++x, dst += bytesPer) {
                const QRgb c = src[x];
                dst[0] = uchar(qBlue(c));
                dst[1] = uchar(qGreen(c));
                dst[2] = uchar(qRed(c));
                if (bytesPer == 4)
                    dst[3] = uchar(qAlpha(c));
            }
        }
        ar.Write(line.constData(), u32(stride));
    }
    // Nothing marks the absence of the mask picture in the data; read decides by the same flag
    // whether to expect one.
    if (!hasMask())
        return;
    const int maskStride = Dib::stride(width, 1);
    // Black for 0 and white for 1, so a set bit is stored as white, the colour that reads back as
    // transparent.
    writeBmpHeader(ar, width, height, 1, { 0u, 0xFFFFFFu }, u32(maskStride) * u32(height));
    QByteArray maskLine(maskStride, '\0');
    for (int y = height - 1; y >= 0; --y) {
        maskLine.fill('\0');
        uchar *out = reinterpret_cast<uchar *>(maskLine.data());
        const int band = y / m_height, r = y % m_height;
        for (int col = 0; col < kPerRow; ++col) {
            const int i = band * kPerRow + col;
            if (i >= n)
                break;
            const uchar *mask = m_masks[size_t(i)].constScanLine(r);
            const int x0 = col * m_width;
            // Copied bit by bit because a cell need not start on a byte boundary: with cells 20
            // wide, the second starts in byte 2 at bit 4 from the left, 0x08.
            for (int x = 0; x < m_width; ++x)
                if (mask[x >> 3] & (0x80 >> (x & 7)))
                    out[(x0 + x) >> 3] |= uchar(0x80 >> ((x0 + x) & 7));
        }
        ar.Write(maskLine.constData(), u32(maskStride));
    }
}

std::unique_ptr<ImageList> ImageList::read(Archive &ar)
{
    u16 magic = 0, version = 0, n = 0, max = 0, grow = 0, cx = 0, cy = 0, flags = 0;
    u32 background = 0;
    ar >> magic >> version >> n >> max >> grow >> cx >> cy >> background >> flags;
    u16 overlay = 0;
    // The four values are dropped, but must be read for the archive to stand at the colour
    // picture.
    for (int i = 0; i < 4; ++i)
        ar >> overlay;
    // The constructor would turn a zero size into 1 and the cells would no longer fit the grid, so
    // it is refused here.
    if (magic != kMagic || version != kVersion || cx == 0 || cy == 0)
        damaged();
    const int rows = (int(n) + kPerRow - 1) / kPerRow;
    // The row pointers below rely on this check. A grid may be larger than needed, and a list of 3
    // pictures needs a width of just 3 cells; 5 pictures need the full width and two rows.
    const auto check = [&](const Dib &dib) {
        if (dib.width() < cx * std::min<int>(n, kPerRow) || qAbs(dib.height()) < rows * cy)
            damaged();
    };
    const Dib colorDib = Dib::read(ar);
    check(colorDib);
    auto list = std::make_unique<ImageList>(cx, cy, flags, 0, grow);
    std::unique_ptr<Dib> maskDib;
    if (flags & mask) {
        // Dib::read stops right after the colour pixels, which is where the mask picture begins,
        // so the colours have to be read first.
        maskDib = std::make_unique<Dib>(Dib::read(ar));
        check(*maskDib);
    }
    // The fourth byte counts as alpha only if the picture and the list's flags both say 32 bits;
    // otherwise the cells are made opaque.
    const bool alpha = colorDib.bitCount() == 32 && (flags & colorMask) == color32;
    // Plain 24- and 32-bit pictures and 1-bit masks are cut straight from
    // their rows; any other kind goes through a whole QImage.
    const bool directColors = colorDib.compression() == Dib::rgb && colorDib.bitCount() >= 24;
    const bool directMask = maskDib && maskDib->compression() == Dib::rgb && maskDib->bitCount() == 1;
    QImage colors, masks;
    if (!directColors) {
        // toImage gives a null image for damaged run-length data, and the conversion leaves it
        // null, so one test covers both.
        colors = colorDib.toImage(Dib::Alpha::keep).convertToFormat(QImage::Format_ARGB32);
        if (colors.isNull())
            damaged();
    }
    if (maskDib && !directMask) {
        masks = maskDib->toImage();
        if (masks.isNull())
            damaged();
        // Masks up to 8 bits arrive as Indexed8 with their own table and are used as they are;
        // deeper ones are reduced to black and white.
        if (masks.format() != QImage::Format_Indexed8)
            masks = masks.convertToFormat(
                QImage::Format_Indexed8, { qRgb(0, 0, 0), qRgb(255, 255, 255) }, Qt::ThresholdDither);
    }
    const auto storedRow = [](const Dib &dib, int topDownRow) {
        const int h = qAbs(dib.height());
        const int r = dib.height() > 0 ? h - 1 - topDownRow : topDownRow;
        return reinterpret_cast<const uchar *>(dib.pixels().constData())
            + qsizetype(Dib::stride(dib.width(), dib.bitCount())) * r;
    };
    bool maskOne[2] = { false, true };
    // The mask's own colours decide which bit value is transparent, so a table with white first
    // reverses the bits. With fewer than two entries, 1 stays the transparent value.
    if (directMask && maskDib->colorTable().size() >= 2) {
        maskOne[0] = (maskDib->colorTable()[0] & 0xFFFFFF) != 0;
        maskOne[1] = (maskDib->colorTable()[1] & 0xFFFFFF) != 0;
    }
    const int bytesPer = colorDib.bitCount() / 8;
    for (int i = 0; i < n; ++i) {
        // The place of cell i in the grid: with four to a row, picture 5 lies one cell right and
        // one cell down.
        const int x0 = (i % kPerRow) * cx;
        const int y0 = (i / kPerRow) * cy;
        QImage color(cx, cy, QImage::Format_ARGB32);
        for (int y = 0; y < cy; ++y) {
            QRgb *dst = reinterpret_cast<QRgb *>(color.scanLine(y));
            if (directColors) {
                const uchar *src = storedRow(colorDib, y0 + y) + qsizetype(x0) * bytesPer;
                for (int x = 0; x < cx; ++x, src += bytesPer)
                    dst[x] = qRgba(src[2], src[1], src[0], alpha ? src[3] : 255);
            } else {
                const QRgb *src = reinterpret_cast<const QRgb *>(colors.constScanLine(y0 + y)) + x0;
                for (int x = 0; x < cx; ++x)
                    dst[x] = alpha ? src[x] : (src[x] | 0xFF000000u);
            }
        }
        // Stays all zero when the data has no mask picture, so nothing is transparent through it.
        QImage m = monoMask(cx, cy);
        if (directMask) {
            for (int y = 0; y < cy; ++y) {
                const uchar *src = storedRow(*maskDib, y0 + y);
                uchar *out = m.scanLine(y);
                for (int x = 0; x < cx; ++x) {
                    // Brings the wanted bit, counted from the left, down to 0 or 1 to look it up
                    // in maskOne.
                    const int bit = (src[(x0 + x) >> 3] >> (7 - ((x0 + x) & 7))) & 1;
                    if (maskOne[bit])
                        out[x >> 3] |= uchar(0x80 >> (x & 7));
                }
            }
        } else if (!masks.isNull()) {
            const QList<QRgb> table = masks.colorTable();
            for (int y = 0; y < cy; ++y) {
                // One byte per pixel here, so x0 is a plain byte offset. An index outside the
                // table counts as not transparent.
                const uchar *src = masks.constScanLine(y0 + y) + x0;
                uchar *out = m.scanLine(y);
                for (int x = 0; x < cx; ++x)
                    if (src[x] < table.size() && (table[src[x]] & 0xFFFFFF))
                        out[x >> 3] |= uchar(0x80 >> (x & 7));
            }
        }
        // Stored directly, without the alpha handling of add: a 32-bit cell with no alpha at all
        // keeps its zeros, and icon makes it opaque when it is used.
        list->m_colors.push_back(std::move(color));
        list->m_masks.push_back(std::move(m));
    }
    (void)max;
    (void)background;
    return list;
}

} // namespace pf::image
