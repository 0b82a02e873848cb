// The image viewer: pictures of every format decoded as ImageMagick decodes
// them, GIF frames with their places and disposal, the zoom steps and the
// status texts, the thumbnails' cells; damaged pictures.

#include "FakeViewers.h"
#include "desktop/looks/gif/ZR_GifDecoder.h"
#include "view/previewer/ImageDecoder.h"
#include "view/previewer/ViewerWindows.h"

#include <QFile>
#include <QProcess>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

using namespace vrtest;

namespace {

// ImageMagick, as the test's outside reference.
bool convert(const QStringList &arguments, QByteArray *out = nullptr)
{
    // False covers a program that did not start, one still running after 60 seconds and one that
    // ended with an error. The output is written on success alone, so a failed call leaves it as
    // it was.
    QProcess p;
    p.start(QStringLiteral("convert"), arguments);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return false;
    if (out)
        *out = p.readAllStandardOutput();
    return true;
}

QByteArray rgbOf(const QImage &image)
{
    // Rows are copied one by one because QImage pads each scan line to a multiple of four bytes.
    // At a width of 30 the pixels take 90 bytes but the line takes 92, and the raw output used as
    // reference has no padding.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray bytes;
    for (int y = 0; y < rgb.height(); ++y)
        bytes.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), rgb.width() * 3);
    return bytes;
}

class Pictures : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets its own folder with this 30 by 20 gradient, the source of most pictures
        // below.
        ASSERT_TRUE(convert({ QStringLiteral("-size"), QStringLiteral("30x20"),
            QStringLiteral("gradient:red-blue"), path(QStringLiteral("p.png")) }));
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(Pictures, EveryFormatDecodesAsImageMagickDecodesIt)
{
    const QString png = path(QStringLiteral("p.png"));
    struct Case
    {
        const char *file;
        QStringList make; // convert arguments after the source, before the target
        // The code is handed to the decoder as it stands, so this test does not depend on how a
        // type is derived from a file name.
        int typeCode;
        int frames;
    };
    const Case cases[] = {
        { "p.pcx", {}, 8, 1 },
        { "p8.pcx", { QStringLiteral("-colors"), QStringLiteral("16") }, 8, 1 },
        { "m.pcx", { QStringLiteral("-monochrome") }, 8, 1 },
        { "p.tga", {}, 7, 1 }, // rows from the bottom
        { "t.tga", { QStringLiteral("-orient"), QStringLiteral("TopLeft") }, 7, 1 },
        { "r.tga", { QStringLiteral("-compress"), QStringLiteral("RLE") }, 7, 1 },
        { "m.wbmp", { QStringLiteral("-monochrome") }, 9, 1 },
        { "p.bmp", {}, 1, 1 },
        { "i.ico", { QStringLiteral("-resize"), QStringLiteral("32x32!") }, 5, 1 },
        { "p.jpg", {}, 3, 1 },
        { "pp.jpg", { QStringLiteral("-interlace"), QStringLiteral("JPEG") }, 3, 1 },
        { "g.jpg", { QStringLiteral("-colorspace"), QStringLiteral("Gray") }, 3, 1 },
        // Many row batches: the rows the decoder writes are never overwritten.
        { "n.jpg",
            { QStringLiteral("-resize"), QStringLiteral("997x1301!"), QStringLiteral("-attenuate"),
                QStringLiteral("0.5"), QStringLiteral("+noise"), QStringLiteral("Uniform") },
            3, 1 },
    };
    for (const Case &c : cases) {
        const QString file = path(QString::fromLatin1(c.file));
        QStringList args { png };
        // The order matters to the tool: source first, then the operations on it, then the target.
        args += c.make;
        args += file;
        ASSERT_TRUE(convert(args)) << c.file;
        DecodedInfo info;
        ASSERT_TRUE(image_decoder::readInfo(file, c.typeCode, &info)) << c.file;
        EXPECT_EQ(info.frameCount, c.frames) << c.file;
        DecodedFrame frame;
        ASSERT_TRUE(image_decoder::loadFrame(file, c.typeCode, 0, &frame)) << c.file;
        // The reference is read back from the very file that was decoded, so losses from colour
        // reduction or JPEG compression are in both. What is left to differ is the decoding, and
        // the bytes must match exactly.
        QByteArray reference;
        ASSERT_TRUE(convert({ file, QStringLiteral("-auto-orient"), QStringLiteral("-depth"),
                                QStringLiteral("8"), QStringLiteral("rgb:-") },
            &reference));
        EXPECT_EQ(rgbOf(frame.image), reference) << c.file;
    }
}

// The decoder's row helper comes from the shared pool: with every pool
// thread taken the decoder goes alone, neither waiting for a helper that
// cannot start nor writing rows twice.
TEST_F(Pictures, AJpegDecodesTheSameWhetherThePoolIsFreeOrFull)
{
    // The exclamation mark forces the exact size. Neither 801 nor 1203 is a multiple of 8, so the
    // last blocks of the JPEG are only partly used in both directions.
    const QString file = path(QStringLiteral("big.jpg"));
    ASSERT_TRUE(convert({ path(QStringLiteral("p.png")), QStringLiteral("-resize"),
        QStringLiteral("801x1203!"), QStringLiteral("-attenuate"), QStringLiteral("0.5"),
        QStringLiteral("+noise"), QStringLiteral("Uniform"), file }));
    QByteArray reference;
    ASSERT_TRUE(convert(
        { file, QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("rgb:-") }, &reference));
    for (const bool poolFull : { false, true }) {
        QThreadPool *pool = QThreadPool::globalInstance();
        // started counts the tasks that occupy a thread, and release lets them go again.
        QSemaphore started, release;
        // With a free pool this is 0, so the loop does nothing and the calls on the semaphores
        // pass straight through.
        const int taken = poolFull ? pool->maxThreadCount() : 0;
        for (int i = 0; i < taken; ++i)
            pool->start([&] {
                started.release();
                release.acquire();
            });
        // Waits until each task is really running. Without this the decoder might still find an
        // idle thread, and the full case would not be tested.
        started.acquire(taken);
        const QImage image = image_decoder::decodeJpegFile(file);
        // The threads stay blocked until decoding is over. This must come before waitForDone,
        // which would otherwise wait forever, and waitForDone must come before the semaphores the
        // tasks refer to go out of scope.
        release.release(taken);
        pool->waitForDone();
        EXPECT_EQ(rgbOf(image), reference) << (poolFull ? "pool full" : "pool free");
    }
}

TEST_F(Pictures, ACmykJpegIsLeftToTheGeneralReader)
{
    const QString file = path(QStringLiteral("c.jpg"));
    ASSERT_TRUE(convert(
        { path(QStringLiteral("p.png")), QStringLiteral("-colorspace"), QStringLiteral("CMYK"), file }));
    // The direct JPEG decoder answers with a null image, yet loadFrame with the same type code
    // succeeds. For this picture the size is compared, not the colours.
    EXPECT_TRUE(image_decoder::decodeJpegFile(file).isNull());
    DecodedFrame frame;
    ASSERT_TRUE(image_decoder::loadFrame(file, 3, 0, &frame));
    EXPECT_EQ(frame.image.size(), QSize(30, 20));
}

TEST_F(Pictures, TiffPagesAndGifFramesAreFrames)
{
    const QString tif = path(QStringLiteral("pages.tif"));
    // Makes three pages: the gradient, a green one of 30 by 20 and a navy one of 16 by 16. The
    // last differs in size, so a page must keep its own dimensions.
    ASSERT_TRUE(convert({ path(QStringLiteral("p.png")), QStringLiteral("("), QStringLiteral("-size"),
        QStringLiteral("30x20"), QStringLiteral("xc:green"), QStringLiteral(")"), QStringLiteral("("),
        QStringLiteral("-size"), QStringLiteral("16x16"), QStringLiteral("xc:navy"), QStringLiteral(")"),
        QStringLiteral("-depth"), QStringLiteral("8"), tif }));
    std::vector<DecodedFrame> pages;
    ASSERT_TRUE(image_decoder::loadFrames(tif, 6, &pages));
    ASSERT_EQ(pages.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        QByteArray reference;
        // A number in brackets after the file name selects one page or frame, counted from 0.
        ASSERT_TRUE(convert({ tif + QStringLiteral("[%1]").arg(i), QStringLiteral("-depth"),
                                QStringLiteral("8"), QStringLiteral("rgb:-") },
            &reference));
        EXPECT_EQ(rgbOf(pages[size_t(i)].image), reference) << i;
    }

    const QString gif = path(QStringLiteral("anim.gif"));
    // The first frame fills the 60 by 40 canvas. Each -repage gives the canvas size and then the
    // frame's place on it, so 60x40+5+5 puts the 20 by 10 blue frame at (5, 5).
    ASSERT_TRUE(convert({ QStringLiteral("-dispose"), QStringLiteral("Background"), QStringLiteral("-delay"),
        QStringLiteral("7"), QStringLiteral("-size"), QStringLiteral("60x40"), QStringLiteral("xc:red"),
        QStringLiteral("("), QStringLiteral("-size"), QStringLiteral("20x10"), QStringLiteral("xc:blue"),
        QStringLiteral("-repage"), QStringLiteral("60x40+5+5"), QStringLiteral(")"), QStringLiteral("("),
        QStringLiteral("-size"), QStringLiteral("20x10"), QStringLiteral("xc:lime"),
        QStringLiteral("-repage"), QStringLiteral("60x40+30+20"), QStringLiteral(")"), QStringLiteral("("),
        QStringLiteral("-size"), QStringLiteral("10x10"), QStringLiteral("xc:yellow"),
        QStringLiteral("-repage"), QStringLiteral("60x40+0+0"), QStringLiteral(")"), QStringLiteral("-loop"),
        QStringLiteral("0"), gif }));
    std::vector<DecodedFrame> frames;
    ASSERT_TRUE(image_decoder::loadFrames(gif, 2, &frames));
    ASSERT_EQ(frames.size(), 4u);
    const QPoint offsets[] = { { 0, 0 }, { 5, 5 }, { 30, 20 }, { 0, 0 } };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(frames[size_t(i)].offset, offsets[i]) << i;
        // Disposal 2 is the GIF code for restoring the background, as asked for when the file was
        // made.
        EXPECT_EQ(frames[size_t(i)].disposal, 2) << i;
        EXPECT_EQ(frames[size_t(i)].delay, 7) << i;
        QByteArray reference;
        // +repage drops the canvas, so the reference is the frame's own rectangle. The second
        // frame must be 20 by 10 pixels, or 600 bytes, and not a composed picture of 60 by 40.
        ASSERT_TRUE(convert({ gif + QStringLiteral("[%1]").arg(i), QStringLiteral("+repage"),
                                QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("rgb:-") },
            &reference));
        EXPECT_EQ(rgbOf(frames[size_t(i)].image), reference) << i;
    }
    DecodedInfo info;
    ASSERT_TRUE(image_decoder::readInfo(gif, 2, &info));
    // The canvas belongs to the whole animation, so it stays 60 by 40 although the last frame is
    // only 10 by 10.
    EXPECT_EQ(info.canvas, QSize(60, 40));
}

TEST_F(Pictures, DamagedPicturesAreRefusedNotCrashed)
{
    QFile png(path(QStringLiteral("p.png")));
    png.open(QIODevice::ReadOnly);
    const QByteArray good = png.readAll();
    const QString jpegFile = path(QStringLiteral("whole.jpg"));
    ASSERT_TRUE(convert(
        { path(QStringLiteral("p.png")), QStringLiteral("-resize"), QStringLiteral("300x200!"), jpegFile }));
    QFile jpegIn(jpegFile);
    jpegIn.open(QIODevice::ReadOnly);
    const QByteArray jpeg = jpegIn.readAll();
    struct Case
    {
        const char *name;
        QByteArray bytes;
        int typeCode;
    };
    QByteArray pcx(128, '\0');
    pcx[0] = 0x0A;
    pcx[2] = 1;
    pcx[3] = 8;
    pcx[8] = char(0xFF);
    pcx[9] = char(0xFF);
    pcx[10] = char(0xFF);
    pcx[11] = char(0xFF); // 65536 x 65536
    pcx[65] = 1;
    pcx[66] = char(0xFF);
    pcx[67] = char(0xFF);
    // 8000 x 8000 pixels claimed by a file of a few hundred bytes.
    QByteArray bomb = pcx;
    // The low byte comes first: 0x3F and 0x1F make 0x1F3F, which is 7999, the last column or row
    // counted from 0. The file itself has 128 + 200 = 328 bytes.
    bomb[8] = char(0x3F);
    bomb[9] = char(0x1F);
    bomb[10] = char(0x3F);
    bomb[11] = char(0x1F);
    bomb[66] = char(0x40);
    bomb[67] = char(0x1F);
    bomb += QByteArray(200, char(0xFF));
    QByteArray tga(18, '\0');
    tga[2] = 10; // run-length true colour
    // 0x40 and 0x1F make 0x1F40, so width and height are 8000 each, claimed by a file of 18 + 40 =
    // 58 bytes.
    tga[12] = char(0x40);
    tga[13] = char(0x1F);
    tga[14] = char(0x40);
    tga[15] = char(0x1F);
    tga[16] = 24;
    tga += QByteArray(40, char(0xFF));
    // The JPEG header is given with its length of 10 because it contains a zero byte. Without the
    // length the array would end there, after four bytes.
    const Case cases[] = {
        { "a PCX claiming more pixels than its data can hold", bomb, 8 },
        { "a TGA claiming more pixels than its data can hold", tga, 7 },
        { "a cut PNG", good.left(good.size() / 2), 4 },
        { "not a GIF", QByteArray("GIF89a\x01"), 2 },
        { "a PCX header of an enormous picture", pcx, 8 },
        { "a PCX without a header", QByteArray(10, '\x0A'), 8 },
        { "noise as JPEG", QByteArray(4096, '\x5A'), 3 },
        { "a JPEG header alone", QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10), 3 },
        { "a cut JPEG", jpeg.left(jpeg.size() / 2), 3 },
    };
    for (const Case &c : cases) {
        const QString file = path(QStringLiteral("bad"));
        // The same name is used for each case, so Truncate is needed to drop the rest of a longer
        // file written before.
        QFile f(file);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(c.bytes);
        f.close();
        DecodedFrame frame;
        DecodedInfo info;
        // loadFrame runs only when readInfo accepted the file, so a refusal by either one counts
        // as refused.
        const bool read = image_decoder::readInfo(file, c.typeCode, &info)
            && image_decoder::loadFrame(file, c.typeCode, 0, &frame);
        // A cut picture may be refused or partly decoded, but success with a null image is not
        // allowed.
        EXPECT_TRUE(!read || !frame.image.isNull()) << c.name;
        // For the PCX, TGA and GIF cases a partial result is not enough: they must be refused
        // outright.
        if (c.typeCode == 8 || c.typeCode == 7 || c.typeCode == 2) {
            EXPECT_FALSE(read) << c.name;
        }
    }
}

TEST(ImageViewerCommands, ZoomStepsStopAtTheirLimits)
{
    struct Case
    {
        float from;
        int command;
        float to;
    };
    // Command 103 goes from 16 to 32 and then stays, and 104 goes from 0.0625 to 0.03125 and then
    // stays. A zoom of 0 is left alone by both. These values are exact in a float, so they can be
    // compared for equality.
    const Case cases[] = {
        { 16.0f, 103, 32.0f },
        { 32.0f, 103, 32.0f },
        { 0.0625f, 104, 0.03125f },
        { 0.03125f, 104, 0.03125f },
        { 0.0f, 103, 0.0f },
        { 0.0f, 104, 0.0f },
        { 3.0f, 101, 1.0f },
        { 1.0f, 102, 0.0f },
        { 1.0f, 105, 0.25f },
        { 1.0f, 110, 4.0f },
    };
    for (const Case &c : cases) {
        CImageViewer viewer;
        // Reach the start through the state record, as a loaded previewer does.
        CStateArchive record;
        // The zoom is the second of four 4-byte values, after the version. Loading it this way
        // reaches starts such as 3.0 directly.
        record << pf::u32(1) << c.from << pf::u32(0) << pf::u32(135);
        CStateArchive in(record.bytes().constData(), record.bytes().size());
        viewer.Serialize(in);
        // Makes sure the start value was loaded unchanged, so a wrong result below is the
        // command's doing.
        ASSERT_EQ(viewer.zoom(), c.from);
        viewer.ExecCommand(c.command);
        EXPECT_EQ(viewer.zoom(), c.to) << c.from << " " << c.command;
    }
}

TEST(ImageViewerCommands, StatusShowsTheZoomAndStoredZoomIsWholeOrFit)
{
    const struct
    {
        int command;
        QString mode, percent;
        float stored;
    } cases[] = {
        { 105, QStringLiteral("Zoomed"), QStringLiteral("25%"), 1.0f },
        { 102, QStringLiteral("Fit To Window"), QStringLiteral("0%"), 0.0f },
        { 101, QStringLiteral("Original Size"), QStringLiteral("100%"), 1.0f },
        { 109, QStringLiteral("Zoomed"), QStringLiteral("200%"), 1.0f },
    };
    for (const auto &c : cases) {
        CImageViewer viewer;
        viewer.ExecCommand(c.command);
        // The texts must be read before the viewer is saved, because saving changes the zoom they
        // show.
        const QStringList texts = viewer.statusTexts();
        EXPECT_EQ(texts.value(2), c.mode);
        EXPECT_EQ(texts.value(3), c.percent);
        CStateArchive out;
        viewer.Serialize(out);
        // Four values of 4 bytes each, the same layout as the record built by hand in the test
        // above.
        ASSERT_EQ(out.bytes().size(), 16);
        // Starts at a value that is never expected, so a read that leaves it untouched fails.
        float stored = -1;
        CStateArchive in(out.bytes().constData(), out.bytes().size());
        pf::u32 version = 0;
        in >> version >> stored;
        EXPECT_EQ(stored, c.stored);
        // Saving changes the live viewer as well: after command 105 its zoom of 0.25 becomes 1.0,
        // the same value that went into the record. A zoom of 0 stays 0.
        EXPECT_EQ(viewer.zoom(), c.stored);
    }
    CImageViewer viewer;
    // Both start at 1, so the 0 expected for enabled must have been written by the call.
    int enabled = 1, checked = 1;
    ASSERT_TRUE(viewer.QueryCommandState(103, &enabled, &checked));
    EXPECT_EQ(enabled, 0); // no window: every command is off
    EXPECT_FALSE(viewer.QueryCommandState(121, &enabled, &checked));
}

TEST(ImageViewerCommands, ExtensionsDecideAndCaseDoesNot)
{
    struct Case
    {
        const char *path;
        int code;
        int canShow;
    };
    // The code depends on the extension alone, while CanShow also looks at the kind of address.
    // The web address therefore has code 4 for .png and is still refused with 2. An unknown
    // extension has code 0.
    const Case cases[]
        = { { "/x/A.JPG", 3, 0 }, { "/x/a.jpeg", 3, 0 }, { "/x/a.jpe", 0, 2 }, { "/x/a.Gif", 2, 0 },
              { "/x/a.wmf", 10, 0 }, { "/x/a.txt", 0, 2 }, { "http://127.0.0.1/a.png", 4, 2 } };
    for (const Case &c : cases) {
        CImageViewer viewer;
        int error = 0;
        EXPECT_EQ(CImageViewer::TypeCodeOf(QString::fromLatin1(c.path)), c.code) << c.path;
        EXPECT_EQ(viewer.CanShow(QString::fromLatin1(c.path), &error), c.canShow) << c.path;
    }
}

TEST(ThumbnailLayout, CellsFillRowsByTheClientWidth)
{
    struct Case
    {
        int width, index;
        QRect cell;
    };
    // Columns are 85 + 20 = 105 apart and rows 110 + 40 = 150. Two columns with their margins take
    // 20 + 2 * 105 = 230, and the client must be wider than that: 231 gives two columns, 230 gives
    // one.
    const Case cases[] = {
        { 231, 0, QRect(20, 20, 85, 110) }, { 231, 1, QRect(125, 20, 85, 110) },
        { 231, 2, QRect(20, 170, 85, 110) }, // the third starts the second row
        { 230, 0, QRect(20, 20, 85, 110) },
        { 230, 1, QRect(20, 170, 85, 110) }, // every cell a row of its own
        { 230, 2, QRect(20, 320, 85, 110) },
        { 10, 0, QRect(20, 20, 85, 110) }, // the first is always in column 1
    };
    for (const Case &c : cases)
        EXPECT_EQ(thumbnailCell(c.index, c.width), c.cell) << c.width << " " << c.index;
    // A picture smaller than the cell keeps its size and is centred: 20 + (85 - 40) / 2 gives 42
    // after rounding down, and 20 + (110 - 30) / 2 gives 60.
    EXPECT_EQ(thumbnailPicture(QSize(40, 30), QRect(20, 20, 85, 110)), QRect(42, 60, 40, 30));
    // A larger picture is scaled down in proportion: 170 by 110 is halved to 85 by 55. Its top is
    // 20 + (110 - 55) / 2, which gives 47 after rounding down.
    EXPECT_EQ(thumbnailPicture(QSize(170, 110), QRect(20, 20, 85, 110)), QRect(20, 47, 85, 55));
}
