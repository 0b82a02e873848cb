#pragma once
// A BMP file image as stored: the 40-byte information header (a 12-byte core
// header is converted on reading), the colour table, and the pixel rows as
// they stand in the file (bottom-up, each padded to 4 bytes; run-length
// pixels are kept as stored). Drawing goes through toImage().
//
// Errors: parse() and read() refuse damage (a header that is not "BM", an
// unknown header size or depth, a colour table above 256 entries, a pixel
// offset outside the file, or fewer pixel bytes than width x height x bits
// needs) with an ArchiveException (genericException; endOfFile when the
// archive runs short). Nothing is allocated before the sizes are checked
// against the bytes there are.
// Memory: the pixel rows once, plus the QImage a caller asks for.
// Threading: a plain value type.

#include "platform/core/Types.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

#include <vector>

namespace pf {
class Archive;
}

namespace pf::image {

class Dib
{
public:
    enum Compression : u32 { rgb = 0, rle8 = 1, rle4 = 2, bitFields = 3 };
    enum class Alpha { ignore, keep };

    // Largest pixel count a picture may have (64 M pixels).
    static constexpr qint64 kMaxPixels = qint64(64) * 1024 * 1024;

    Dib() = default;

    // A BMP file image from its bytes; what follows the pixels is ignored.
    static Dib parse(QByteArrayView file);
    // A BMP file image read inline from an archive: file header, information
    // header, colour table and exactly the pixel bytes the header calls for.
    static Dib read(Archive &ar);
    // The picture as a BMP of that depth (1, 4, 8, 24 or 32 bits); 1 to 8
    // bits take the image's colour table (Indexed8 or Mono images) or, for
    // 1 bit without one, black and white.
    static Dib fromImage(const QImage &image, int bitCount);

    bool isNull() const { return m_width == 0; }
    int width() const { return m_width; }
    // Positive for bottom-up rows as written here; negative for top-down.
    int height() const { return m_height; }
    int bitCount() const { return m_bitCount; }
    u32 compression() const { return m_compression; }
    // BGRA entries as stored (the reserved byte included).
    const std::vector<u32> &colorTable() const { return m_colors; }
    const QByteArray &pixels() const { return m_pixels; }
    static int stride(int width, int bitCount) { return int(((qint64(width) * bitCount + 31) / 32) * 4); }

    // The whole file image: file header, 40-byte header, colours, pixels.
    QByteArray toBmp() const;
    void write(Archive &ar) const;
    // 1 to 8 bits (also run-length): Indexed8 with the colour table;
    // 16, 24 and 32 bits: RGB32, or ARGB32 for 32 bits with Alpha::keep.
    // A null image when run-length data is damaged.
    QImage toImage(Alpha alpha = Alpha::ignore) const;

private:
    static Dib fromHeaders(QByteArrayView infoOrCore, QByteArrayView afterHeader, qint64 *tableBytes);
    int paletteCount() const;

    int m_width = 0;
    int m_height = 0;
    int m_bitCount = 0;
    u32 m_compression = rgb;
    i32 m_xPelsPerMeter = 0;
    i32 m_yPelsPerMeter = 0;
    u32 m_colorsUsed = 0;
    u32 m_colorsImportant = 0;
    u32 m_masks[3] = { 0, 0, 0 };
    std::vector<u32> m_colors;
    QByteArray m_pixels;
};

} // namespace pf::image
