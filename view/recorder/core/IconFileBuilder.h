#pragma once
// The icon file the links library takes for a playback folder, built from a
// 32 by 32 and a 16 by 16 icon: a Windows icon file with two 8-bit images,
// true-colour icons reduced to a palette (their first 255 non-black colours
// exactly, else the nearest colours of a standard 256-colour palette).
// Transparent pixels (alpha below half) carry index 0 and their mask bit.
// Threading: any thread (QImage only).

#include <QByteArray>
#include <QImage>

namespace icon_file {

// The error codes of the builder.
enum Error : int {
    None = 0,
    BadSize = 1,
    NoIcon = 2,
    NoMemory = 13,
    MissingIcon = 101,
};

// One icon image (header, palette, pixels, mask) and its 16-byte entry
// without the offset; empty with the error on failure.
QByteArray BuildIconImage(const QImage &icon, int width, int height, QByteArray *entry, int *error);
// The whole file: 6-byte header, two entries, the 32 and the 16 image.
QByteArray BuildIconFile(const QImage &small, const QImage &large, int smallWidth, int smallHeight,
    int largeWidth, int largeHeight, int *error);

} // namespace icon_file
