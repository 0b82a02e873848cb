/*
 * Writes image lists through an Archive into a MemFile and reads them back. A masked list becomes
 * a 28-byte header, a BMP of the pictures and a 1-bit BMP of the masks, both with four cells to a
 * row. One test builds that stream by hand, one cuts out the two bitmaps for Pillow to decode, and
 * one damages or shortens it and expects an ArchiveException. The last works on lists in memory
 * only.
 */
#include "tests/support/GTestQt.h"
#include "tests/support/LeBytes.h"

#include "platform/core/Exception.h"
#include "platform/image/ImageList.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using pf::image::ImageList;
using vrtest::LeBytes;

namespace {

QByteArray written(const ImageList &list)
{
    pf::MemFile file;
    {
        // The inner scope ends the archive before Detach takes the bytes from the file it writes
        // to.
        pf::Archive ar(&file, pf::Archive::store);
        list.write(ar);
        ar.Close();
    }
    return file.Detach();
}

std::unique_ptr<ImageList> readBack(const QByteArray &bytes)
{
    pf::MemFile file;
    file.Attach(bytes);
    pf::Archive ar(&file, pf::Archive::load);
    return ImageList::read(ar);
}

// 2 x 2 images: red, green / blue, and the masked colour (magenta).
QImage sample2x2()
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(0, 1, qRgb(0, 0, 255));
    image.setPixel(1, 1, qRgb(255, 0, 255));
    return image;
}

LeBytes bmpHeader(int width, int height, int bits, int paletteEntries, int pixelBytes)
{
    const int off = 54 + 4 * paletteEntries;
    LeBytes b;
    b.u8('B').u8('M').u32(off + pixelBytes).u16(0).u16(0).u32(off);
    b.u32(40).i32(width).i32(height).u16(1).u16(bits).u32(0).u32(pixelBytes).u32(0).u32(0).u32(0).u32(0);
    return b;
}

} // namespace

TEST(ImageListStream, MaskedList_WritesTheHandMadeBytesAndReadsThemBack)
{
    ImageList list(2, 2, ImageList::color24 | ImageList::mask, 0, 10);
    ASSERT_EQ(list.addMasked(sample2x2(), 0xFF00FF), 0);

    LeBytes expected;
    // The fields take 20 bytes and the four 0xFFFF words 8, so the first bitmap starts at 28, the
    // offset the other tests rely on.
    expected.u16(0x4C49).u16(0x0101).u16(1).u16(1).u16(10).u16(2).u16(2).u32(0xFFFFFFFF).u16(0x19);
    expected.u16(0xFFFF).u16(0xFFFF).u16(0xFFFF).u16(0xFFFF);
    // Pictures: 8 x 2 (4 images a row), bottom row first, BGR.
    expected.raw(bmpHeader(8, 2, 24, 0, 48).bytes());
    // A row of eight 24-bit pixels is 24 bytes and needs no padding. The one image fills two
    // pixels, and the 18 zeros are the other three cells.
    expected.u8(0xFF).u8(0).u8(0).fill(3, 0).fill(18, 0); // blue, masked black
    expected.u8(0).u8(0).u8(0xFF).u8(0).u8(0xFF).u8(0).fill(18, 0); // red, green
    // Mask: 1 bit, black and white, bit 1 = transparent.
    expected.raw(bmpHeader(8, 2, 1, 2, 8).bytes()).u32(0).u32(0xFFFFFF);
    // Bit 7 is the leftmost pixel, so 0x40 marks x = 1 of the bottom row, where the magenta pixel
    // was. One byte of mask is padded to four.
    expected.u8(0x40).fill(3, 0).fill(4, 0);

    const QByteArray bytes = written(list);
    EXPECT_EQ(bytes.toHex(), expected.bytes().toHex());

    auto back = readBack(bytes);
    ASSERT_EQ(back->count(), 1);
    EXPECT_EQ(back->width(), 2);
    EXPECT_EQ(back->flags(), 0x19u);
    EXPECT_EQ(written(*back), bytes);
    const QImage icon = back->icon(0);
    EXPECT_EQ(icon.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(icon.pixel(0, 1), qRgb(0, 0, 255));
    EXPECT_EQ(qAlpha(icon.pixel(1, 1)), 0);
}

TEST(ImageListStream, ThirtyTwoBitList_KeepsAlphaAndAnEmptyListWritesOneRow)
{
    ImageList list(3, 3, ImageList::color32 | ImageList::mask, 0, 4);
    QImage icon(3, 3, QImage::Format_ARGB32);
    icon.fill(qRgba(10, 20, 30, 128));
    icon.setPixel(2, 2, 0);
    // Index -1 appends the icon and answers its new index.
    ASSERT_EQ(list.replaceIcon(-1, icon), 0);
    const QByteArray bytes = written(list);
    auto back = readBack(bytes);
    EXPECT_EQ(written(*back), bytes);
    EXPECT_EQ(back->icon(0).pixel(0, 0), qRgba(10, 20, 30, 128));
    EXPECT_EQ(back->icon(0).pixel(2, 2), 0u);

    ImageList empty(16, 16, ImageList::color24 | ImageList::mask, 0, 10);
    // The width is a little-endian number 18 bytes into the bitmap: 14 of file header and 4 of
    // header size. Four cells of 16 make 64.
    const QByteArray none = written(empty);
    // Header, then a 64 x 16 picture: one row even without images.
    EXPECT_EQ(pf::u32(uchar(none[28 + 18])) | pf::u32(uchar(none[28 + 19])) << 8, 64u);
    EXPECT_EQ(readBack(none)->count(), 0);
}

TEST(ImageListStream, Pillow_ReadsBothBitmapsCutOutAtTheirOffsets)
{
    // Five 3 x 2 images: two rows of four cells.
    ImageList list(3, 2, ImageList::color24 | ImageList::mask, 0, 10);
    QImage strip(15, 2, QImage::Format_RGB32);
    for (int x = 0; x < 15; ++x)
        for (int y = 0; y < 2; ++y)
            strip.setPixel(x, y, (x + y) % 4 == 0 ? qRgb(255, 0, 255) : qRgb(x * 10, y * 100, 7));
    // The 15-pixel strip is cut into five images of width 3, and the answer is the index of the
    // first.
    ASSERT_EQ(list.addMasked(strip, 0xFF00FF), 0);
    const QByteArray bytes = written(list);
    // Puts together the low three bytes only, which is enough for values below 16 MiB such as
    // these bitmap sizes.
    const auto u32at = [&](int at) {
        return pf::u32(uchar(bytes[at])) | pf::u32(uchar(bytes[at + 1])) << 8
            | pf::u32(uchar(bytes[at + 2])) << 16;
    };
    const int first = 28;
    // Bytes 2 to 5 of a BMP hold its file size, so the second bitmap starts where the first one
    // ends, and it has to end with the stream.
    const int second = first + int(u32at(first + 2));
    ASSERT_EQ(second + int(u32at(second + 2)), bytes.size());

    vrtest::TempDir dir;
    const QString colors = dir.file(QStringLiteral("colors.bmp"));
    const QString masks = dir.file(QStringLiteral("masks.bmp"));
    for (auto [path, from, to] :
        { std::tuple { colors, first, second }, std::tuple { masks, second, int(bytes.size()) } }) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.mid(from, to - from));
    }
    static const char script[]
        = "import json, sys\n"
          "from PIL import Image\n"
          "out = []\n"
          "for p in sys.argv[1:]:\n"
          "    im = Image.open(p)\n"
          "    out.append([im.size[0], im.size[1], im.mode, [list(im.getpixel((x, y))) if "
          "isinstance(im.getpixel((x, y)), tuple) else [im.getpixel((x, y))] for y in "
          "range(im.size[1]) for x in range(im.size[0])]])\n"
          "print(json.dumps(out))\n";
    QByteArray out, err;
    ASSERT_EQ(vrtest::runTool(QStringLiteral("/usr/bin/python3"),
                  { QStringLiteral("-c"), QString::fromLatin1(script), colors, masks }, &out, &err),
        0)
        << err.toStdString();
    const QJsonArray seen = QJsonDocument::fromJson(out).array();
    ASSERT_EQ(seen.size(), 2);
    const QJsonArray c = seen[0].toArray();
    const QJsonArray m = seen[1].toArray();
    // Five images fill one row of four cells and begin another: 4 * 3 by 2 * 2 pixels.
    EXPECT_EQ(c[0].toInt(), 12);
    EXPECT_EQ(c[1].toInt(), 4);
    EXPECT_EQ(c[2].toString(), QStringLiteral("RGB"));
    EXPECT_EQ(m[0].toInt(), 12);
    EXPECT_EQ(m[2].toString(), QStringLiteral("1"));
    const QJsonArray cp = c[3].toArray();
    const QJsonArray mp = m[3].toArray();
    for (int i = 0; i < 5; ++i) {
        for (int x = 0; x < 3; ++x) {
            for (int y = 0; y < 2; ++y) {
                const int sx = i * 3 + x;
                const bool masked = (sx + y) % 4 == 0;
                // The cell is at column i % 4 and row i / 4. Image 4 at x = 1, y = 1 is thus pixel
                // (1 * 2 + 1) * 12 + 0 + 1 = 37.
                const int at = ((i / 4) * 2 + y) * 12 + (i % 4) * 3 + x;
                const QJsonArray px = cp[at].toArray();
                EXPECT_EQ(mp[at].toArray()[0].toInt() != 0, masked) << i << " " << x << " " << y;
                EXPECT_EQ(px[0].toInt(), masked ? 0 : sx * 10);
                EXPECT_EQ(px[1].toInt(), masked ? 0 : y * 100);
            }
        }
    }
}

struct DamageRow
{
    const char *name;
    int at;
    QByteArray bytes;
};

TEST(ImageListStream, DamagedStreams_RaiseArchiveExceptions)
{
    ImageList list(2, 2, ImageList::color24 | ImageList::mask, 0, 10);
    ASSERT_EQ(list.addMasked(sample2x2(), 0xFF00FF), 0);
    ASSERT_EQ(list.addMasked(sample2x2(), 0xFF00FF), 1);
    const QByteArray good = written(list);
    // The first bitmap starts at 28, so 42 is its header size and 56 its bit count. A count of 9
    // asks for more cells than the picture of two images has.
    const DamageRow rows[] = {
        { "magic", 0, QByteArray("\x49\x4D", 2) },
        { "version", 2, QByteArray("\x02\x01", 2) },
        { "zeroWidth", 10, QByteArray("\x00\x00", 2) },
        { "countBeyondBitmap", 4, QByteArray("\x09\x00", 2) },
        { "notBM", 28, QByteArray("XX", 2) },
        { "headerSize", 42, QByteArray("\x38\x00", 2) },
        { "bits", 56, QByteArray("\x03\x00", 2) },
    };
    for (const DamageRow &row : rows) {
        QByteArray bad = good;
        bad.replace(row.at, row.bytes.size(), row.bytes);
        EXPECT_THROW(readBack(bad), pf::ArchiveException) << row.name;
    }
    // 0 to 27 end in the list header, 40 in the first bitmap's file header, 80 in its info header,
    // and the last cut lacks one byte of the mask.
    for (int cut : { 0, 10, 27, 40, 80, int(good.size()) - 1 })
        EXPECT_THROW(readBack(good.left(cut)), pf::ArchiveException) << cut;
}

TEST(ImageListOperations, RemoveShiftsLaterImagesAndCountsGrowEmpty)
{
    ImageList list(1, 1, ImageList::color24 | ImageList::mask, 0, 10);
    QImage strip(4, 1, QImage::Format_RGB32);
    for (int x = 0; x < 4; ++x)
        strip.setPixel(x, 0, qRgb(x * 50, 0, 0));
    ASSERT_EQ(list.add(strip), 0);
    ASSERT_TRUE(list.remove(1));
    ASSERT_EQ(list.count(), 3);
    // Without the second image, red 50, its followers move down one place: 100 is now at 1 and 150
    // at 2.
    EXPECT_EQ(list.icon(1).pixel(0, 0), qRgb(100, 0, 0));
    EXPECT_EQ(list.icon(2).pixel(0, 0), qRgb(150, 0, 0));
    EXPECT_FALSE(list.remove(3));
    EXPECT_EQ(list.add(QImage()), -1);
    ASSERT_TRUE(list.setImageCount(2));
    EXPECT_EQ(list.count(), 2);
    ASSERT_TRUE(list.setImageCount(6));
    // Images gained by growing the count are opaque black.
    EXPECT_EQ(list.icon(5).pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(list.replaceIcon(7, strip), -1);
    // Index -1 removes all images.
    ASSERT_TRUE(list.remove(-1));
    EXPECT_EQ(list.count(), 0);
}
