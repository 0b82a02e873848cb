#pragma once
// Pictures for the image viewer by format code (1 BMP, 2 GIF, 3 JPEG, 4 PNG,
// 5 ICO, 6 TIFF, 7 TGA, 8 PCX, 9 WBMP, 10 WMF/EMF): the
// frame count, one frame, or every frame, with what a GIF says of each
// frame's place, delay, disposal and transparent colour.
//
// Errors: false (and no picture) for a file that cannot be read or decoded;
// a damaged file never crashes the reader. Pictures above 128 M pixels are
// refused. Memory: one decoded frame at a time, or the frames asked for.
// Threading: any thread; no state.

#include <QByteArrayView>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include <vector>

struct DecodedFrame
{
    QImage image; // the frame at its own size (a GIF frame's rectangle)
    QPoint offset;
    int delay = 0; // hundredths of a second
    int disposal = 0;
    int transparentIndex = -1;
    QRgb transparentColour = 0;
};

struct DecodedInfo
{
    int frameCount = 0;
    QSize canvas;
    int backgroundIndex = -1;
    QRgb backgroundColour = 0;
};

namespace image_decoder {

inline constexpr qint64 kMaxPixels = qint64(128) * 1024 * 1024;
inline constexpr int kMetafileCode = 10;

bool readInfo(const QString &path, int typeCode, DecodedInfo *info);
bool loadFrame(const QString &path, int typeCode, int index, DecodedFrame *frame);
bool loadFrames(const QString &path, int typeCode, std::vector<DecodedFrame> *frames);

// A baseline or progressive JPEG in colour or grey, decoded by libjpeg into
// RGB32; a null image for anything else (CMYK: the general reader's).
QImage decodeJpeg(QByteArrayView data);
QImage decodeJpegFile(const QString &path);
// A PCX picture (1 bit mono, 1 bit x 4 planes, 8 bits with the 256-colour
// table, 8 bits x 3 or 4 planes); a null image for anything else.
QImage decodePcx(QByteArrayView data);
// A TGA picture (colour-mapped, true-colour or grey, plain or run-length
// coded, 8 to 32 bits); a null image for anything else.
QImage decodeTga(QByteArrayView data);

} // namespace image_decoder
