/*
 * Builds small BMP files byte by byte or from a QImage, parses them with Dib and compares the
 * drawn image with what Pillow decodes from the same bytes. Pillow runs in a separate python3
 * process and returns its pixels as JSON, which makes it a judge that shares no code with Dib.
 * Other checks write a parsed picture out again, or damage a sound file and expect an
 * ArchiveException.
 */
#include "tests/support/GTestQt.h"
#include "tests/support/LeBytes.h"

#include "platform/core/Exception.h"
#include "platform/image/Dib.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

using pf::image::Dib;
using vrtest::LeBytes;

namespace {

// A 3 x 2 picture of 4 bits with a 12-byte core header and three colours.
QByteArray coreHeaderBmp()
{
    LeBytes b;
    // 14 bytes of file header, 12 of core header and 16 colours of three bytes put the pixels at
    // 74. Three 4-bit pixels need 12 bits, padded to a row of 4 bytes, hence the 8 bytes of
    // pixels.
    const int off = 14 + 12 + 16 * 3;
    b.u8('B').u8('M').u32(off + 8).u16(0).u16(0).u32(off);
    b.u32(12).u16(3).u16(2).u16(1).u16(4);
    for (int i = 0; i < 16; ++i)
        b.u8(i * 10).u8(i * 5).u8(255 - i); // blue, green, red
    b.u8(0x12).u8(0x30).u16(0); // bottom row: 1 2 3
    b.u8(0x45).u8(0x60).u16(0); // top row: 4 5 6
    return b.bytes();
}

// An 8-bit run-length picture 4 x 2: a run, then literal pixels.
QByteArray rle8Bmp()
{
    LeBytes pixels;
    pixels.u8(4).u8(1).u8(0).u8(0); // bottom row: 1 1 1 1, end of line
    pixels.u8(0).u8(4).u8(2).u8(3).u8(2).u8(3).u8(0).u8(1); // literal 2 3 2 3, end
    LeBytes b;
    const int off = 54 + 4 * 4;
    b.u8('B').u8('M').u32(off + pixels.size()).u16(0).u16(0).u32(off);
    b.u32(40).i32(4).i32(2).u16(1).u16(8).u32(1).u32(pixels.size()).u32(0).u32(0).u32(4).u32(0);
    b.u32(0).u32(0xFF0000).u32(0x00FF00).u32(0x0000FF);
    b.raw(pixels.bytes());
    return b.bytes();
}

// Answers one [red, green, blue] list for each pixel, row after row from the top. The checks are
// EXPECTs because ASSERT needs a function that returns void.
QJsonArray pillowPixels(const QByteArray &bmp)
{
    vrtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("p.bmp"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bmp);
    f.close();
    static const char script[]
        = "import json, sys\n"
          "from PIL import Image\n"
          "im = Image.open(sys.argv[1]).convert('RGB')\n"
          "print(json.dumps([list(im.getpixel((x, y))) for y in range(im.size[1]) for x in "
          "range(im.size[0])]))\n";
    QByteArray out, err;
    EXPECT_EQ(vrtest::runTool(QStringLiteral("/usr/bin/python3"),
                  { QStringLiteral("-c"), QString::fromLatin1(script), path }, &out, &err),
        0)
        << err.toStdString();
    return QJsonDocument::fromJson(out).array();
}

void expectSamePixels(const QImage &ours, const QJsonArray &theirs)
{
    ASSERT_EQ(theirs.size(), ours.width() * ours.height());
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x) {
            const QJsonArray p = theirs[y * ours.width() + x].toArray();
            const QRgb c = ours.pixel(x, y);
            // Rebuilding both colours with qRgb makes them opaque, so alpha takes no part in the
            // comparison.
            EXPECT_EQ(qRgb(p[0].toInt(), p[1].toInt(), p[2].toInt()), qRgb(qRed(c), qGreen(c), qBlue(c)))
                << x << "," << y;
        }
}

} // namespace

TEST(Dib, CoreHeader_IsReadAsTheFortyByteOne)
{
    const QByteArray file = coreHeaderBmp();
    const Dib dib = Dib::parse(file);
    EXPECT_EQ(dib.width(), 3);
    EXPECT_EQ(dib.height(), 2);
    EXPECT_EQ(dib.bitCount(), 4);
    ASSERT_EQ(dib.colorTable().size(), 16u);
    // Entry 2 was written as blue 20, green 10, red 253, which is 0xFD0A14 once red is the top
    // byte.
    EXPECT_EQ(dib.colorTable()[2], 0xFD0A14u);
    const QImage image = dib.toImage();
    ASSERT_EQ(image.format(), QImage::Format_Indexed8);
    EXPECT_EQ(image.pixelIndex(0, 0), 4);
    EXPECT_EQ(image.pixelIndex(2, 1), 3);
    expectSamePixels(image, pillowPixels(file));
    const QByteArray bmp = dib.toBmp();
    EXPECT_EQ(bmp.mid(14, 4), QByteArray("\x28\x00\x00\x00", 4));
    // The rewritten file has the 40-byte header and four bytes a colour: 14 + 40 + 64 + 8 = 126
    // bytes.
    EXPECT_EQ(bmp.size(), 14 + 40 + 64 + 8);
    EXPECT_EQ(Dib::parse(bmp).toBmp(), bmp);
    expectSamePixels(Dib::parse(bmp).toImage(), pillowPixels(bmp));
}

TEST(Dib, RunLength_IsKeptAsStoredAndDrawsAsPillowDecodesIt)
{
    const QByteArray file = rle8Bmp();
    const Dib dib = Dib::parse(file);
    EXPECT_EQ(dib.compression(), pf::u32(Dib::rle8));
    EXPECT_EQ(dib.toBmp(), file);
    const QImage image = dib.toImage();
    // Row 1 is the bottom row, stored first as a run of four 1s; the literal 2 3 2 3 is row 0.
    EXPECT_EQ(image.pixelIndex(0, 1), 1);
    EXPECT_EQ(image.pixelIndex(1, 0), 3);
    expectSamePixels(image, pillowPixels(file));
}

TEST(Dib, FromImage_TwentyFourBitsAsPillowSeesThem)
{
    QImage image(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            image.setPixel(x, y, qRgb(x * 40, y * 90, 200 - x * 10));
    const QByteArray bmp = Dib::fromImage(image, 24).toBmp();
    // Five pixels take 15 bytes, padded to 16 a row: 54 + 48 = 102.
    EXPECT_EQ(bmp.size(), 54 + 16 * 3);
    expectSamePixels(image, pillowPixels(bmp));
    EXPECT_EQ(Dib::parse(bmp).toImage(), image);
}

struct Damage
{
    const char *name;
    int at;
    QByteArray bytes;
};

TEST(Dib, DamagedFiles_AreRefusedBeforePixelsAreRead)
{
    const QByteArray good = Dib::fromImage(QImage(4, 4, QImage::Format_RGB32), 24).toBmp();
    // Offsets count from the start of the file, so the field at 14 + n lies n bytes into the info
    // header. The byte strings pass their length because they contain zeros, which would otherwise
    // end them.
    const Damage rows[] = {
        { "magic", 0, "XM" },
        { "headerSize", 14, QByteArray("\x38\x00\x00\x00", 4) },
        { "bits", 28, QByteArray("\x03\x00", 2) },
        { "planes", 26, QByteArray("\x02\x00", 2) },
        { "zeroWidth", 18, QByteArray("\x00\x00\x00\x00", 4) },
        { "hugeHeight", 22, QByteArray("\x00\x00\x00\x7F", 4) },
        { "palette", 46, QByteArray("\x2C\x01\x00\x00", 4) },
        { "offsetBeyond", 10, QByteArray("\x00\x10\x00\x00", 4) },
        { "offsetInsideHeader", 10, QByteArray("\x10\x00\x00\x00", 4) },
        { "compression", 30, QByteArray("\x07\x00\x00\x00", 4) },
    };
    for (const Damage &row : rows) {
        QByteArray bad = good;
        // Replacing as many bytes as are put in keeps the file's length, so the row's field is the
        // only thing wrong.
        bad.replace(row.at, row.bytes.size(), row.bytes);
        EXPECT_THROW(Dib::parse(bad), pf::ArchiveException) << row.name;
    }
    EXPECT_THROW(Dib::parse(good.left(good.size() - 1)), pf::ArchiveException);
    EXPECT_THROW(Dib::parse(good.left(20)), pf::ArchiveException);
}

TEST(Dib, BitFieldsOverAllThirtyTwoBits_DrawWithoutOverflow)
{
    LeBytes b;
    b.u8('B').u8('M').u32(54 + 12 + 4).u16(0).u16(0).u32(54 + 12);
    b.u32(40).i32(1).i32(1).u16(1).u16(32).u32(3).u32(4).u32(0).u32(0).u32(0).u32(0);
    b.u32(0xFFFFFFFF).u32(0x0000FF00).u32(0x000000FF).u32(0x80808080);
    const QImage image = Dib::parse(b.bytes()).toImage();
    // Scaling a 32-bit channel to 8 bits needs a 64-bit product: 0x80808080 * 255 does not fit in
    // 32 bits. The quotient is exactly 128.
    EXPECT_EQ(qRed(image.pixel(0, 0)), int(0x80808080ull * 255 / 0xFFFFFFFFull));
    EXPECT_EQ(qGreen(image.pixel(0, 0)), 0x80);
}
