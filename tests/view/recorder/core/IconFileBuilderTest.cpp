// The playback folder's icon file, read back by icotool and python's PIL.

#include "view/recorder/core/IconFileBuilder.h"
#include "tests/support/GTestQt.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>

namespace {

// An icon of `colours` different non-black colours, black in the top-left
// pixel and a transparent bottom-right one.
QImage icon(int w, int colours)
{
    QImage image(w, w, QImage::Format_ARGB32);
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < w; ++x) {
            // Numbers the pixels row by row and wraps at `colours`. Red takes 200 values before
            // green steps up, so n = 1 gives (2, 7, 50) and n = 200 gives (1, 8, 50), and no two n
            // share a colour.
            const int n = (y * w + x) % colours;
            image.setPixel(x, y, qRgb(1 + n % 200, 7 + n / 200, 50));
        }
    image.setPixel(0, 0, qRgb(0, 0, 0));
    image.setPixel(w - 1, w - 1, qRgba(1, 7, 50, 0)); // a colour it has, transparent
    return image;
}

// Returns two printed lines: the sorted sizes, then from the 32x32 image the pixels (0, 0) and (1,
// 0) as RGBA and the alpha of (31, 31). The check is an EXPECT because ASSERT needs a function
// returning void.
QByteArray pythonReads(const QString &path)
{
    static const char *const script = R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1])
print(sorted(im.ico.sizes()))
big = im.ico.getimage((32, 32)).convert('RGBA')
print(big.getpixel((0, 0)), big.getpixel((1, 0)), big.getpixel((31, 31))[3])
)";
    QByteArray out, err;
    EXPECT_EQ(vrtest::runTool(QStringLiteral("/usr/bin/python3"),
                  { QStringLiteral("-c"), QString::fromLatin1(script), path }, &out, &err),
        0)
        << err.toStdString();
    return out;
}

} // namespace

TEST(IconFileBuilder, TwoEightBitImagesThatOutsideReadersRead)
{
    // Black comes on top of the count: 255 + 1 fills a 256-entry palette exactly, while 256 + 1 is
    // one too many for the 32x32 image.
    for (const int colours : { 255, 256 }) {
        int error = -1;
        const QByteArray file
            = icon_file::BuildIconFile(icon(16, colours), icon(32, colours), 16, 16, 32, 32, &error);
        ASSERT_EQ(error, 0) << colours;
        // 6 bytes of header, two 16-byte directory entries, then 1384 and 2216 bytes of image: 38
        // + 3600 = 3638.
        ASSERT_EQ(file.size(), 3638) << colours;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("folder.ico"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file);
        // Flushes the buffered bytes, which the tools, being other processes, could not see
        // before.
        f.close();
        QByteArray listing, err;
        ASSERT_EQ(
            vrtest::runTool(QStringLiteral("icotool"), { QStringLiteral("-l"), path }, &listing, &err), 0)
            << err.toStdString();
        EXPECT_TRUE(listing.contains("--icon --index=1 --width=32 --height=32 --bit-depth=8"))
            << listing.toStdString();
        EXPECT_TRUE(listing.contains("--icon --index=2 --width=16 --height=16 --bit-depth=8"))
            << listing.toStdString();
        const QByteArray seen = pythonReads(path);
        EXPECT_TRUE(seen.startsWith("[(16, 16), (32, 32)]")) << seen.toStdString();
        // Black stays black; the transparent pixel is transparent; with 255
        // colours the others are exact.
        EXPECT_TRUE(seen.contains("(0, 0, 0, 255)")) << seen.toStdString();
        EXPECT_TRUE(seen.trimmed().endsWith(" 0")) << seen.toStdString();
        if (colours == 255) {
            EXPECT_TRUE(seen.contains("(2, 7, 50, 255)")) << seen.toStdString();
        } else {
            EXPECT_FALSE(seen.contains("(2, 7, 50, 255)"))
                << "the nearest palette colour: " << seen.toStdString();
        }
    }
}

TEST(IconFileBuilder, SizesAndMissingIconsAreRefused)
{
    const struct
    {
        int small, large, error;
        bool missing;
    } cases[] = {
        { 24, 32, icon_file::BadSize, false },
        { 16, 48, icon_file::BadSize, false },
        { 16, 32, icon_file::MissingIcon, true },
    };
    for (const auto &c : cases) {
        int error = 0;
        const QByteArray file = icon_file::BuildIconFile(c.missing ? QImage() : icon(c.small, 4),
            icon(c.large, 4), c.small, c.small, c.large, c.large, &error);
        EXPECT_TRUE(file.isEmpty());
        EXPECT_EQ(error, c.error) << c.small << " " << c.large;
    }
    QByteArray entry;
    int error = 0;
    // Three colours still take a full palette: 40 header + 256 * 4 palette + 256 pixels + 16 * 4
    // mask = 1384.
    EXPECT_EQ(icon_file::BuildIconImage(icon(16, 3), 16, 16, &entry, &error).size(), 1384);
    // The entry is 12 bytes, without the file offset: 16 by 16, colour count 0, reserved 0, 1
    // plane, 8 bits, then 1384 as little-endian 68 05 00 00.
    EXPECT_EQ(entry.toHex(), QByteArray("10100000010008006805000000").left(24));
}
