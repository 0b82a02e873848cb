/*
 * Reads picture files into frames and facts, choosing the decoder by a numeric type code. GIF
 * combines a block parser with Qt's reader, TGA, PCX and metafiles are decoded without Qt's
 * reader, and the remaining formats go to that reader under a fixed format name. A caller can ask
 * for the facts, one frame or all frames; these calls keep nothing between them and open the file
 * anew. Sizes are checked against a pixel limit before the Qt reader, TGA and PCX paths decode
 * pixels.
 */
#include "view/previewer/ImageDecoder.h"

#include "desktop/looks/gif/ZR_GifDecoder.h"
#include "view/previewer/MetafileDecoder.h"

#include <QFile>
#include <QImageReader>
#include <QtEndian>

namespace {

// An empty name marks a code that Qt's reader is not to be used for, and readerFor refuses it.
QByteArray formatOf(int typeCode)
{
    switch (typeCode) {
    case 1:
        return "bmp";
    case 2:
        return "gif";
    case 3:
        return "jpeg";
    case 4:
        return "png";
    case 5:
        return "ico";
    case 6:
        return "tiff";
    case 7:
        return "tga";
    case 9:
        return "wbmp";
    default:
        return QByteArray();
    }
}

// Answers an empty array for a file that cannot be opened or exceeds the limit, the same as for an
// empty file. The TGA and PCX decoders refuse that as too short for a header.
QByteArray readFile(const QString &path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit)
        return QByteArray();
    return file.readAll();
}

bool readerFor(QImageReader &reader, const QString &path, int typeCode)
{
    const QByteArray format = formatOf(typeCode);
    if (format.isEmpty())
        return false;
    reader.setFileName(path);
    reader.setFormat(format);
    // The type code decides, not the content: a PNG passed with the code for BMP fails instead of
    // being read as PNG.
    reader.setDecideFormatFromContent(false);
    // Asked of a reader of its own: some handlers read no further pages once asked for a size.
    QImageReader probe(path, format);
    probe.setDecideFormatFromContent(false);
    const QSize size = probe.size();
    // A size the handler cannot tell is let through. The product is taken in 64 bits, since 65536
    // by 65536 would overflow an int.
    return !size.isValid() || qint64(size.width()) * size.height() <= image_decoder::kMaxPixels;
}

// A GIF's frames: the reader gives each frame on the logical screen; the
// frame's own rectangle is cut from it, its facts come from the blocks.
bool gifFrames(const QString &path, int upTo, std::vector<DecodedFrame> *frames)
{
    GifLayout layout;
    const QByteArray data = readFile(path, 512 * 1024 * 1024);
    if (!CZR_GifDecoder::ReadLayout(data, &layout) || layout.frames.empty())
        return false;
    QImageReader reader;
    if (!readerFor(reader, path, 2))
        return false;
    // Starts at frame 0 whatever frame is wanted, because the reader is stepped in order to keep
    // pace with the layout's entries. `upTo` is inclusive.
    for (int i = 0; i <= upTo && i < int(layout.frames.size()); ++i) {
        QImage screen;
        // A file damaged part way still counts as a success with the frames read so far.
        if (!reader.read(&screen))
            return !frames->empty();
        const GifFrameInfo &info = layout.frames[size_t(i)];
        QRect rect(info.left, info.top, info.width, info.height);
        // Cuts off what hangs over the screen: on a screen 100 wide, a frame at left 90 with width
        // 20 keeps 10 columns. If nothing overlaps, the whole screen is taken at offset zero.
        rect = rect.intersected(screen.rect());
        DecodedFrame frame;
        frame.image = rect.isEmpty() ? screen : screen.copy(rect);
        frame.offset = rect.isEmpty() ? QPoint() : rect.topLeft();
        frame.delay = info.delay;
        frame.disposal = info.disposal;
        frame.transparentIndex = info.transparentIndex;
        // The layout's colour gets full alpha added, so it compares equal to an opaque pixel of
        // the same colour.
        frame.transparentColour = QRgb(0xFF000000u | info.transparentColour);
        frames->push_back(std::move(frame));
    }
    return !frames->empty();
}

// The formats Qt has no reader for: TGA, PCX and the metafiles.
bool ownDecoded(int typeCode)
{
    return typeCode == 7 || typeCode == 8 || typeCode == image_decoder::kMetafileCode;
}

// Call only for codes that ownDecoded accepts: whatever is neither a metafile nor 7 is taken for
// PCX.
QImage ownDecode(const QString &path, int typeCode)
{
    if (typeCode == image_decoder::kMetafileCode)
        return metafile::decodeFile(path);
    const QByteArray data = readFile(path, 512 * 1024 * 1024);
    return typeCode == 7 ? image_decoder::decodeTga(data) : image_decoder::decodePcx(data);
}

int tiffPages(QImageReader &reader)
{
    const int n = reader.imageCount();
    // Qt answers 0 or less when it cannot count the pages; the file is then treated as having one.
    return n > 0 ? n : 1;
}

} // namespace

namespace image_decoder {

bool readInfo(const QString &path, int typeCode, DecodedInfo *info)
{
    *info = DecodedInfo();
    if (typeCode == 2) {
        GifLayout layout;
        if (!CZR_GifDecoder::ReadLayout(readFile(path, 512 * 1024 * 1024), &layout) || layout.frames.empty())
            return false;
        info->frameCount = int(layout.frames.size());
        info->canvas = QSize(layout.screenWidth, layout.screenHeight);
        info->backgroundIndex = layout.backgroundIndex;
        info->backgroundColour = QRgb(0xFF000000u | layout.backgroundColour);
        return true;
    }
    if (ownDecoded(typeCode)) {
        // These formats are decoded in full just to learn their size, so success here also means
        // the picture could be read.
        const QImage image = ownDecode(path, typeCode);
        if (image.isNull())
            return false;
        info->frameCount = 1;
        info->canvas = image.size();
        return true;
    }
    QImageReader reader;
    if (!readerFor(reader, path, typeCode) || !reader.canRead())
        return false;
    info->frameCount = typeCode == 6 ? tiffPages(reader) : 1;
    // The size is asked of a second reader, apart from the one that counted pages. It may be
    // invalid although the call succeeds, so callers have to check the canvas.
    QImageReader sizer(path, formatOf(typeCode));
    info->canvas = sizer.size();
    return true;
}

bool loadFrame(const QString &path, int typeCode, int index, DecodedFrame *frame)
{
    *frame = DecodedFrame();
    if (index < 0)
        return false;
    if (typeCode == 2) {
        std::vector<DecodedFrame> frames;
        // gifFrames stops quietly at the last frame. Asking for index 5 of a 3-frame file gives 3
        // frames, and this comparison turns that into a failure.
        if (!gifFrames(path, index, &frames) || int(frames.size()) <= index)
            return false;
        *frame = std::move(frames[size_t(index)]);
        return true;
    }
    if (ownDecoded(typeCode)) {
        if (index != 0)
            return false;
        frame->image = ownDecode(path, typeCode);
        return !frame->image.isNull();
    }
    // The dedicated JPEG decoder goes first; when it yields no image, Qt's reader below gets its
    // turn.
    if (typeCode == 3 && index == 0) {
        frame->image = image_decoder::decodeJpegFile(path);
        if (!frame->image.isNull())
            return true;
    }
    QImageReader reader;
    if (!readerFor(reader, path, typeCode))
        return false;
    // A new reader already stands on the first image, so index 0 needs no jump and also works with
    // handlers that cannot jump.
    if (index > 0 && !reader.jumpToImage(index))
        return false;
    return reader.read(&frame->image) && !frame->image.isNull();
}

bool loadFrames(const QString &path, int typeCode, std::vector<DecodedFrame> *frames)
{
    frames->clear();
    // The bound is set so high that the layout's frame count ends the loop.
    if (typeCode == 2)
        return gifFrames(path, INT_MAX - 1, frames);
    DecodedInfo info;
    if (!readInfo(path, typeCode, &info))
        return false;
    for (int i = 0; i < info.frameCount; ++i) {
        DecodedFrame frame;
        // All or nothing, unlike GIF: one unreadable page discards the pages before it.
        if (!loadFrame(path, typeCode, i, &frame)) {
            frames->clear();
            return false;
        }
        frames->push_back(std::move(frame));
    }
    return !frames->empty();
}

// Works in two passes: the scan lines are first unpacked into one flat buffer, then turned into
// pixels by depth and plane count. Anything unsupported or inconsistent gives a null image.
QImage decodePcx(QByteArrayView data)
{
    if (data.size() < 128)
        return QImage();
    const uchar *h = reinterpret_cast<const uchar *>(data.data());
    if (h[0] != 0x0A || h[2] > 1)
        return QImage();
    const int bits = h[3];
    const int xmin = qFromLittleEndian<quint16>(h + 4), ymin = qFromLittleEndian<quint16>(h + 6);
    const int xmax = qFromLittleEndian<quint16>(h + 8), ymax = qFromLittleEndian<quint16>(h + 10);
    const int planes = h[65];
    const int bytesPerLine = qFromLittleEndian<quint16>(h + 66);
    // The window's corners are inclusive: 0 to 639 is 640 pixels wide.
    const int width = xmax - xmin + 1, height = ymax - ymin + 1;
    if (width <= 0 || height <= 0 || qint64(width) * height > kMaxPixels)
        return QImage();
    const bool supported = (bits == 1 && (planes == 1 || planes == 4))
        || (bits == 8 && planes >= 1 && planes <= 4) || (bits == 4 && planes == 1)
        || (bits == 2 && planes == 1);
    // A line must hold its pixels in every plane, as the pixel loop indexes by x without further
    // checks. Ten 1-bit pixels need 2 bytes: 16 bits cover 10, 8 would not.
    if (!supported || bytesPerLine <= 0 || qint64(bytesPerLine) * 8 < qint64(width) * bits)
        return QImage();
    // The run-length coded scan lines, all planes of a line after each other.
    const qsizetype lineBytes = qsizetype(bytesPerLine) * planes;
    // A run codes at most 63 bytes in 2: a picture the data cannot hold is
    // refused before anything is allocated for it.
    if (qint64(lineBytes) * height > (qint64(data.size()) - 128) * (h[2] == 1 ? 32 : 1))
        return QImage();
    // Zero-filled, so data that ends early leaves the remaining pixels at value 0 instead of
    // failing the picture.
    QByteArray raw(lineBytes * height, '\0');
    const uchar *p = h + 128;
    const uchar *end = reinterpret_cast<const uchar *>(data.data()) + data.size();
    qsizetype at = 0;
    const bool rle = h[2] == 1;
    while (at < raw.size() && p < end) {
        uchar b = *p++;
        int count = 1;
        // Two set top bits mark a run, with its length in the lower six: C5 07 writes 07 five
        // times. A literal byte of C0 or more therefore has to be stored as a run of one. Runs may
        // cross line ends, since the buffer is continuous.
        if (rle && (b & 0xC0) == 0xC0) {
            count = b & 0x3F;
            if (p >= end)
                break;
            b = *p++;
        }
        while (count-- > 0 && at < raw.size())
            raw[at++] = char(b);
    }
    const uchar *lines = reinterpret_cast<const uchar *>(raw.constData());
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return QImage();
    std::vector<QRgb> palette(256, qRgb(0, 0, 0));
    if (bits == 8 && planes == 1) {
        // A 256-colour palette sits in the last 769 bytes: a marker, then red, green and blue for
        // each entry, so entry 2 is at offsets 7 to 9. Without the marker the values are shown as
        // greys.
        const uchar *table = end - 769;
        if (data.size() >= 128 + 769 && *table == 0x0C) {
            for (int i = 0; i < 256; ++i)
                palette[size_t(i)] = qRgb(table[1 + 3 * i], table[2 + 3 * i], table[3 + 3 * i]);
        } else {
            for (int i = 0; i < 256; ++i)
                palette[size_t(i)] = qRgb(i, i, i);
        }
    } else {
        // Other depths take their 16 colours from the header, starting at byte 16.
        for (int i = 0; i < 16; ++i)
            palette[size_t(i)] = qRgb(h[16 + 3 * i], h[17 + 3 * i], h[18 + 3 * i]);
        // With one bit in one plane the header's colours are overridden by black and white.
        if (bits == 1 && planes == 1) {
            palette[0] = qRgb(0, 0, 0);
            palette[1] = qRgb(255, 255, 255);
        }
    }
    for (int y = 0; y < height; ++y) {
        const uchar *line = lines + qsizetype(y) * lineBytes;
        QRgb *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (bits == 8 && planes >= 3) {
                // Red, green and blue lie one plane after another within the line: at 100 bytes
                // per line, pixel 5 uses bytes 5, 105 and 205. A fourth plane is not used.
                out[x] = qRgb(line[x], line[bytesPerLine + x], line[2 * bytesPerLine + x]);
            } else if (bits == 8) {
                out[x] = palette[line[x]];
            } else if (bits == 1) {
                int index = 0;
                for (int plane = 0; plane < planes; ++plane)
                    index |= ((line[plane * bytesPerLine + x / 8] >> (7 - x % 8)) & 1) << plane;
                out[x] = palette[size_t(index)];
            } else {
                const int perByte = 8 / bits;
                // Several pixels share a byte, the leftmost in the high bits. At 4 bits, pixel 3
                // is the low half of byte 1 with shift 0; at 2 bits, pixel 1 has shift 4.
                const int shift = (perByte - 1 - x % perByte) * bits;
                out[x] = palette[size_t((line[x / perByte] >> shift) & ((1 << bits) - 1))];
            }
        }
    }
    return image;
}

// Unpacks the pixels in file order into one array, then places them by the orientation bits.
// Header values that do not fit together give a null image.
QImage decodeTga(QByteArrayView data)
{
    if (data.size() < 18)
        return QImage();
    const uchar *h = reinterpret_cast<const uchar *>(data.data());
    const uchar *end = h + data.size();
    const int idLength = h[0], mapType = h[1], type = h[2];
    const int mapFirst = qFromLittleEndian<quint16>(h + 3), mapLength = qFromLittleEndian<quint16>(h + 5);
    const int mapBits = h[7];
    const int width = qFromLittleEndian<quint16>(h + 12), height = qFromLittleEndian<quint16>(h + 14);
    const int bits = h[16], descriptor = h[17];
    // Bit 8 of the type marks run-length coding: type 10 is base 2, true colour, packed.
    const int base = type & ~8;
    const bool rle = (type & 8) != 0;
    if ((base != 1 && base != 2 && base != 3) || width == 0 || height == 0
        || qint64(width) * height > kMaxPixels)
        return QImage();
    if ((base == 1 && (bits != 8 || mapType != 1))
        || (base == 2 && bits != 15 && bits != 16 && bits != 24 && bits != 32) || (base == 3 && bits != 8))
        return QImage();
    const uchar *p = h + 18 + idLength;
    const auto colourOf = [](const uchar *q, int b) -> QRgb {
        switch (b) {
        case 15:
        case 16: {
            const int v = q[0] | q[1] << 8;
            // Five bits per channel are stretched to 0..255: 31 becomes 255 and 16 becomes 131.
            // The top bit is ignored.
            return qRgb(((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31, (v & 31) * 255 / 31);
        }
        case 24:
            return qRgb(q[2], q[1], q[0]);
        case 32:
            return qRgba(q[2], q[1], q[0], q[3]);
        default:
            return qRgb(q[0], q[0], q[0]);
        }
    };
    std::vector<QRgb> map;
    // A colour map is read even when the pixels do not use it, because they start only after it.
    if (mapType == 1) {
        const int entryBytes = (mapBits + 7) / 8;
        if (entryBytes < 2 || entryBytes > 4 || end - p < qint64(mapLength) * entryBytes)
            return QImage();
        for (int i = 0; i < mapLength; ++i, p += entryBytes)
            map.push_back(colourOf(p, mapBits == 15 ? 16 : mapBits));
    }
    const int pixelBytes = (bits + 7) / 8;
    const qint64 count = qint64(width) * height;
    // A packet codes at most 128 pixels: the data must be able to hold the picture.
    const qint64 stored = qint64(end - p);
    // Without packing, 300 stored bytes at 3 per pixel hold at most 100 pixels; a larger claim is
    // refused before the array is allocated.
    if (count > (rle ? stored * 128 : stored / pixelBytes))
        return QImage();
    std::vector<QRgb> pixels(size_t(count), qRgb(0, 0, 0));
    const auto decodeOne = [&](const uchar *q) -> QRgb {
        if (base == 1) {
            // The map may start at a number other than 0: with a first index of 16, pixel value 20
            // is entry 4. Values outside the map turn black.
            const int index = q[0] - mapFirst;
            return index >= 0 && index < int(map.size()) ? map[size_t(index)] : qRgb(0, 0, 0);
        }
        return colourOf(q, base == 3 ? 8 : bits);
    };
    qint64 at = 0;
    while (at < count && p < end) {
        if (!rle) {
            if (end - p < pixelBytes)
                break;
            pixels[size_t(at++)] = decodeOne(p);
            p += pixelBytes;
            continue;
        }
        const int header = *p++;
        // The low seven bits hold the length less one. 83 hex repeats the next pixel 4 times,
        // while 03 is followed by 4 separate pixels. Both loops also stop at `count`, so a packet
        // that is too long cannot write past the array.
        const int n = (header & 0x7F) + 1;
        if (header & 0x80) {
            if (end - p < pixelBytes)
                break;
            const QRgb c = decodeOne(p);
            p += pixelBytes;
            for (int i = 0; i < n && at < count; ++i)
                pixels[size_t(at++)] = c;
        } else {
            for (int i = 0; i < n && at < count && end - p >= pixelBytes; ++i, p += pixelBytes)
                pixels[size_t(at++)] = decodeOne(p);
        }
    }
    // The fourth byte counts as alpha only when the descriptor declares alpha bits; otherwise the
    // image gets an opaque format.
    const bool alpha = bits == 32 && (descriptor & 15) != 0;
    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return QImage();
    const bool topFirst = (descriptor & 0x20) != 0;
    const bool rightFirst = (descriptor & 0x10) != 0;
    for (int y = 0; y < height; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(topFirst ? y : height - 1 - y));
        for (int x = 0; x < width; ++x)
            line[rightFirst ? width - 1 - x : x] = pixels[size_t(qint64(y) * width + x)];
    }
    return image;
}

} // namespace image_decoder
