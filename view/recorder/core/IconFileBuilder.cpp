#include "view/recorder/core/IconFileBuilder.h"

#include <QHash>
#include <QtEndian>

namespace icon_file {

namespace {

void put16(QByteArray &b, int at, quint16 v)
{
    qToLittleEndian(v, b.data() + at);
}

void put32(QByteArray &b, int at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
}

// Rows bottom-up, as the icon's bitmap keeps them.
int rowOf(int memoryRow, int w)
{
    return w - 1 - memoryRow;
}

} // namespace

QByteArray BuildIconImage(const QImage &icon, int width, int height, QByteArray *entry, int *error)
{
    auto fail = [&](int code) {
        if (error)
            *error = code;
        return QByteArray();
    };
    if (width != height || (width != 16 && width != 32))
        return fail(BadSize);
    if (icon.isNull())
        return fail(NoIcon);
    const int w = width;
    const QImage image = icon.scaled(w, w).convertToFormat(QImage::Format_ARGB32);
    // Colours by first appearance, scanning the bottom-up rows; black is 0.
    QList<QRgb> palette(256, 0);
    QList<quint8> indices(w * w, 0);
    QHash<QRgb, int> seen;
    bool exact = true;
    for (int r = 0; r < w && exact; ++r) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(rowOf(r, w)));
        for (int c = 0; c < w; ++c) {
            const QRgb rgb = line[c] & 0xFFFFFF;
            if (rgb == 0)
                continue;
            auto it = seen.constFind(rgb);
            if (it == seen.constEnd()) {
                if (seen.size() == 255) {
                    exact = false;
                    break;
                }
                it = seen.insert(rgb, int(seen.size()) + 1);
                palette[*it] = rgb;
            }
            indices[r * w + c] = quint8(*it);
        }
    }
    if (!exact) {
        // A standard palette of 256 colours and the nearest colour of it.
        const QImage reduced
            = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
        palette = reduced.colorTable();
        palette.resize(256, 0);
        for (int r = 0; r < w; ++r) {
            const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(rowOf(r, w)));
            for (int c = 0; c < w; ++c) {
                int best = 0, bestDistance = INT_MAX;
                for (int i = 0; i < reduced.colorCount(); ++i) {
                    const int dr = qRed(line[c]) - qRed(palette[i]),
                              dg = qGreen(line[c]) - qGreen(palette[i]),
                              db = qBlue(line[c]) - qBlue(palette[i]);
                    const int d = dr * dr + dg * dg + db * db;
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = i;
                    }
                }
                indices[r * w + c] = quint8(best);
            }
        }
    }
    const int maskRow = 4; // 32 bits: 16 and 32 pixels both fit one padded word
    const int maskBytes = maskRow * w;
    const int size = 40 + 1024 + w * w + maskBytes;
    QByteArray out(size, '\0');
    if (out.size() != size)
        return fail(NoMemory);
    put32(out, 0, 40);
    put32(out, 4, quint32(w));
    put32(out, 8, quint32(2 * w));
    put16(out, 12, 1);
    put16(out, 14, 8);
    put32(out, 20, quint32(w * w));
    for (int i = 0; i < 256; ++i) {
        out[40 + 4 * i] = char(qBlue(palette[i]));
        out[40 + 4 * i + 1] = char(qGreen(palette[i]));
        out[40 + 4 * i + 2] = char(qRed(palette[i]));
    }
    char *pixels = out.data() + 1064;
    char *mask = pixels + w * w;
    for (int r = 0; r < w; ++r) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(rowOf(r, w)));
        for (int c = 0; c < w; ++c) {
            const bool transparent = qAlpha(line[c]) < 128;
            pixels[r * w + c] = transparent ? 0 : char(indices[r * w + c]);
            if (transparent)
                mask[r * maskRow + c / 8] = char(mask[r * maskRow + c / 8] | (0x80 >> (c % 8)));
        }
    }
    if (entry) {
        *entry = QByteArray(12, '\0');
        (*entry)[0] = char(w);
        (*entry)[1] = char(w);
        put16(*entry, 4, 1);
        put16(*entry, 6, 8);
        put32(*entry, 8, quint32(size));
    }
    if (error)
        *error = None;
    return out;
}

QByteArray BuildIconFile(const QImage &small, const QImage &large, int smallWidth, int smallHeight,
    int largeWidth, int largeHeight, int *error)
{
    if (small.isNull() || large.isNull()) {
        if (error)
            *error = MissingIcon;
        return {};
    }
    QByteArray largeEntry, smallEntry;
    const QByteArray big = BuildIconImage(large, largeWidth, largeHeight, &largeEntry, error);
    if (big.isEmpty())
        return {};
    const QByteArray little = BuildIconImage(small, smallWidth, smallHeight, &smallEntry, error);
    if (little.isEmpty())
        return {};
    QByteArray file(6, '\0');
    put16(file, 2, 1);
    put16(file, 4, 2);
    QByteArray offset(4, '\0');
    put32(offset, 0, 38);
    file += largeEntry + offset;
    put32(offset, 0, quint32(38 + big.size()));
    file += smallEntry + offset;
    file += big + little;
    if (error)
        *error = None;
    return file;
}

} // namespace icon_file
