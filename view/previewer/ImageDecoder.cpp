#include "view/previewer/ImageDecoder.h"

#include "desktop/looks/gif/ZR_GifDecoder.h"

#include <QFile>
#include <QImageReader>
#include <QtEndian>

namespace {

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
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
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
    for (int i = 0; i <= upTo && i < int(layout.frames.size()); ++i) {
        QImage screen;
        if (!reader.read(&screen))
            return !frames->empty();
        const GifFrameInfo &info = layout.frames[size_t(i)];
        QRect rect(info.left, info.top, info.width, info.height);
        rect = rect.intersected(screen.rect());
        DecodedFrame frame;
        frame.image = rect.isEmpty() ? screen : screen.copy(rect);
        frame.offset = rect.isEmpty() ? QPoint() : rect.topLeft();
        frame.delay = info.delay;
        frame.disposal = info.disposal;
        frame.transparentIndex = info.transparentIndex;
        frame.transparentColour = QRgb(0xFF000000u | info.transparentColour);
        frames->push_back(std::move(frame));
    }
    return !frames->empty();
}

int tiffPages(QImageReader &reader)
{
    const int n = reader.imageCount();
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
    if (typeCode == 8) {
        const QImage image = decodePcx(readFile(path, 512 * 1024 * 1024));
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
    info->canvas = reader.size();
    return true;
}

bool loadFrame(const QString &path, int typeCode, int index, DecodedFrame *frame)
{
    *frame = DecodedFrame();
    if (index < 0)
        return false;
    if (typeCode == 2) {
        std::vector<DecodedFrame> frames;
        if (!gifFrames(path, index, &frames) || int(frames.size()) <= index)
            return false;
        *frame = std::move(frames[size_t(index)]);
        return true;
    }
    if (typeCode == 8) {
        if (index != 0)
            return false;
        frame->image = decodePcx(readFile(path, 512 * 1024 * 1024));
        return !frame->image.isNull();
    }
    QImageReader reader;
    if (!readerFor(reader, path, typeCode))
        return false;
    if (index > 0 && !reader.jumpToImage(index))
        return false;
    return reader.read(&frame->image) && !frame->image.isNull();
}

bool loadFrames(const QString &path, int typeCode, std::vector<DecodedFrame> *frames)
{
    frames->clear();
    if (typeCode == 2)
        return gifFrames(path, INT_MAX - 1, frames);
    DecodedInfo info;
    if (!readInfo(path, typeCode, &info))
        return false;
    for (int i = 0; i < info.frameCount; ++i) {
        DecodedFrame frame;
        if (!loadFrame(path, typeCode, i, &frame)) {
            frames->clear();
            return false;
        }
        frames->push_back(std::move(frame));
    }
    return !frames->empty();
}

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
    const int width = xmax - xmin + 1, height = ymax - ymin + 1;
    if (width <= 0 || height <= 0 || qint64(width) * height > kMaxPixels)
        return QImage();
    const bool supported = (bits == 1 && (planes == 1 || planes == 4))
        || (bits == 8 && planes >= 1 && planes <= 4) || (bits == 4 && planes == 1)
        || (bits == 2 && planes == 1);
    if (!supported || bytesPerLine <= 0 || qint64(bytesPerLine) * 8 < qint64(width) * bits)
        return QImage();
    // The run-length coded scan lines, all planes of a line after each other.
    const qsizetype lineBytes = qsizetype(bytesPerLine) * planes;
    QByteArray raw(lineBytes * height, '\0');
    const uchar *p = h + 128;
    const uchar *end = reinterpret_cast<const uchar *>(data.data()) + data.size();
    qsizetype at = 0;
    const bool rle = h[2] == 1;
    while (at < raw.size() && p < end) {
        uchar b = *p++;
        int count = 1;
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
        const uchar *table = end - 769;
        if (data.size() >= 128 + 769 && *table == 0x0C) {
            for (int i = 0; i < 256; ++i)
                palette[size_t(i)] = qRgb(table[1 + 3 * i], table[2 + 3 * i], table[3 + 3 * i]);
        } else {
            for (int i = 0; i < 256; ++i)
                palette[size_t(i)] = qRgb(i, i, i);
        }
    } else {
        for (int i = 0; i < 16; ++i)
            palette[size_t(i)] = qRgb(h[16 + 3 * i], h[17 + 3 * i], h[18 + 3 * i]);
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
                const int shift = (perByte - 1 - x % perByte) * bits;
                out[x] = palette[size_t((line[x / perByte] >> shift) & ((1 << bits) - 1))];
            }
        }
    }
    return image;
}

} // namespace image_decoder
