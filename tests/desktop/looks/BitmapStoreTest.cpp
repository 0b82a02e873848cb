// The bitmap store: references and handles, order, merge, the stream
// "ZR Bitmaps" against bytes made by hand, and the picture routines.

#include "tests/support/GTestQt.h"
#include "tests/support/LeBytes.h"
#include "tests/support/TestDesktopServices.h"

#include "desktop/file/OXCompressedFile.h"
#include "desktop/looks/BuiltInPictures.h"
#include "desktop/looks/PictureDrawing.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "platform/core/Exception.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"

#include <QFile>

using pf::image::Dib;
using vrtest::LeBytes;

namespace {

CGuid guidN(pf::u32 n)
{
    return CGuid(pf::Guid::fromWords(n, 0xAAAA0000, 0xBBBB0000, 0xCCCC0000));
}

// The 32-bit image becomes a 24-bit bitmap of one colour. A pixel takes three bytes and a row is
// padded to a multiple of four, so 2 x 1 gives 6 bytes of colour and 2 of padding.
Dib picture(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return Dib::fromImage(image, 24);
}

// Runs the store's own writer into memory; with marked set it takes the export path instead. The
// check is EXPECT because ASSERT cannot be used in a function that returns a value.
QByteArray stored(CZR_BMPManager &store, bool marked = false)
{
    pf::MemFile file;
    pf::Archive ar(&file, pf::Archive::store);
    if (marked)
        EXPECT_TRUE(store.WriteMarked(ar));
    else
        store.Serialize(ar);
    ar.Close();
    return file.Detach();
}

// Nothing is caught here: an ArchiveException raised by Serialize passes on to the caller, and the
// damage tests depend on that.
void load(CZR_BMPManager &store, const QByteArray &bytes)
{
    pf::MemFile file;
    file.Attach(bytes);
    pf::Archive ar(&file, pf::Archive::load);
    store.Serialize(ar);
}

// The bytes come from the built-in picture and not from a store, so the expected stream stays
// independent of the code under test.
QByteArray defaultBmp()
{
    return Dib::fromImage(BuiltInPictures::Bitmap(CZR_BMPManager::defaultBitmapResource), 24).toBmp();
}

struct Store : CZR_BMPManager
{
    explicit Store(const DesktopServices &services = vrtest::unpromptedServices())
        : CZR_BMPManager(services)
    {
        EXPECT_TRUE(CreateDefaultBitmap());
    }
};

} // namespace

TEST(BitmapStoreStream, Version20_IsTheHandMadeRecord)
{
    Store store;
    ASSERT_TRUE(store.AddBitmap(guidN(1), picture(2, 1, qRgb(1, 2, 3)), nullptr));
    store.AddBitmapRef(guidN(1));
    LeBytes expected;
    // The header text has 19 characters; taking 20 bytes of the literal includes its terminating
    // zero. With the leading byte 1 in front, the bitmap count begins at offset 21.
    expected.u8(1).raw(QByteArray("BMP MANAGER VER 2.0", 20)).i32(2);
    expected.str(CZR_BMPManager::DefaultBitmapId().Format().toLatin1())
        .i32(1)
        .i32(0)
        .i32(-1)
        .raw(defaultBmp());
    expected.str(guidN(1).Format().toLatin1()).i32(1).i32(0).i32(-1);
    // 14 bytes of file header and 40 of info header put the pixels at offset 54, and the single
    // padded row adds 8, so the file size is 62. The 16 zero bytes are the resolution and colour
    // count fields.
    expected.raw("BM").u32(54 + 8).u32(0).u32(54).u32(40).i32(2).i32(1).u16(1).u16(24).u32(0).u32(8).fill(
        16, 0);
    // Pixels are stored blue, green, red, so qRgb(1, 2, 3) becomes 3 2 1. Two of them make 6 bytes
    // and the u16 pads the row to 8.
    expected.u8(3).u8(2).u8(1).u8(3).u8(2).u8(1).u16(0);
    const QByteArray bytes = stored(store);
    EXPECT_EQ(bytes.toHex(), expected.bytes().toHex());
    EXPECT_FALSE(store.IsModified());

    Store back;
    back.AddBitmapRef(back.GetDefaultGuid()); // a holder of the default
    // guidN(1) comes in with 0 references although it had one when it was stored, while the
    // default keeps the 2 it had in this store before the load.
    load(back, bytes);
    EXPECT_EQ(back.GetBitmapRefCount(guidN(1)), 0) << "holders count again";
    EXPECT_EQ(back.GetBitmapRefCount(back.GetDefaultGuid()), 2) << "the default's holders keep theirs";
    // One reference more for guidN(1) and one less for the default bring both to 1, the state in
    // which the bytes were stored, so the second stream must equal the first.
    back.AddBitmapRef(guidN(1));
    back.ReleaseBitmapRef(back.GetDefaultGuid());
    EXPECT_EQ(stored(back), bytes);
}

TEST(BitmapStoreStream, OtherMarkersVersion10AndByteZero)
{
    // 2.0 with a marker other than -1: a record without picture.
    LeBytes noPicture;
    noPicture.u8(1).raw(QByteArray("BMP MANAGER VER 2.0", 20)).i32(1).str(guidN(5).Format().toLatin1());
    // The stream ends after the 7, so a reader that looked for a picture here would run out of
    // bytes. The entry still exists under its key, but GetDib returns null for it.
    noPicture.i32(3).i32(4).i32(7);
    Store store;
    load(store, noPicture.bytes());
    ASSERT_TRUE(store.HasBitmap(guidN(5)));
    EXPECT_EQ(store.GetDib(guidN(5)), nullptr);
    EXPECT_EQ(store.GetBitmapIndex(guidN(5)), 0);
    EXPECT_EQ(store.GetBitmapIndex(store.GetDefaultGuid()), 1) << "a stream without the default gets it anew";
    EXPECT_EQ(store.GetBitmapRefCount(store.GetDefaultGuid()), 1);

    // 1.0 plain and packed.
    const QByteArray bmp = picture(3, 2, qRgb(9, 8, 7)).toBmp();
    pf::MemFile packedFile;
    {
        COXCompressedFile coder;
        ASSERT_TRUE(coder.Attach(&packedFile, COXCompressedFile::modeWrite));
        coder.Write(bmp.constData(), pf::u32(bmp.size()));
        coder.Close();
    }
    const QByteArray packed = packedFile.Detach();
    // A 1.0 record has four numbers after the key. The third is the size of the plain BMP: 3
    // pixels fill a 12-byte row, two rows make 24, and 54 bytes of headers bring it to 78. The
    // fourth is the packed size, where 0 means that the plain bytes follow.
    LeBytes v10;
    v10.u8(1).raw(QByteArray("BMP MANAGER VER 1.0", 20)).i32(2);
    v10.str(guidN(1).Format().toLatin1()).i32(0).i32(0).i32(int(bmp.size())).i32(0).raw(bmp);
    v10.str(guidN(2).Format().toLatin1())
        .i32(0)
        .i32(0)
        .i32(int(bmp.size()))
        .i32(int(packed.size()))
        .raw(packed);
    CZR_BMPManager old { vrtest::unpromptedServices() };
    load(old, v10.bytes());
    ASSERT_NE(old.GetDib(guidN(2)), nullptr);
    EXPECT_EQ(old.GetDib(guidN(1))->toBmp(), bmp);
    EXPECT_EQ(old.GetDib(guidN(2))->toBmp(), bmp);
    EXPECT_EQ(old.GetBitmapIndex(guidN(2)), 1);

    // Byte 0 changes nothing.
    Store zero;
    ASSERT_TRUE(zero.AddBitmap(guidN(3), picture(1, 1, 0), nullptr));
    load(zero, QByteArray(1, '\0'));
    EXPECT_EQ(zero.GetCount(), 2);

    // Packed bytes that expand to another size are damage.
    QByteArray shortU = v10.bytes();
    // Behind the 32 key characters and two 4-byte numbers lies the plain size of the second
    // record. Its lowest byte comes first, so taking 1 from it turns 78 into 77, while the packed
    // data still expands to 78.
    const int at = shortU.indexOf(guidN(2).Format().toLatin1()) + 32 + 8;
    shortU[at] = char(shortU[at] - 1);
    CZR_BMPManager damagedStore { vrtest::unpromptedServices() };
    EXPECT_THROW(load(damagedStore, shortU), pf::ArchiveException);
}

TEST(BitmapStoreStream, UnknownHeaderAndDamage_TellTheUserAndRaise)
{
    TestDesktopServices services;
    LeBytes unknown;
    unknown.u8(1).raw(QByteArray("BMP MANAGER VER 3.0", 20)).i32(0);
    Store store(services);
    EXPECT_THROW(load(store, unknown.bytes()), pf::ArchiveException);
    ASSERT_EQ(services.recorder.asked.size(), 1);
    const pf::UserPrompt &shown = services.recorder.last();
    EXPECT_EQ(shown.caption + QLatin1Char(':') + shown.text,
        QStringLiteral("Bitmaps:Error - Invalid data format!"));
    EXPECT_EQ(shown.textId, CZR_BMPManager::invalidFormatId);
    EXPECT_EQ(shown.style, pf::ui::MB_OK | pf::ui::MB_ICONSTOP);
    EXPECT_EQ(store.GetCount(), 0) << "the manager's failure path restores the store";

    Store good;
    ASSERT_TRUE(good.AddBitmap(guidN(1), picture(4, 4, 0), nullptr));
    const QByteArray bytes = stored(good);
    // Start of the second record's key. From here, 32 key characters and three 4-byte numbers lead
    // to the BMP, and 28 bytes into the BMP is its bits-per-pixel field.
    const int second = bytes.indexOf(guidN(1).Format().toLatin1());
    struct Row
    {
        const char *name;
        int at;
        QByteArray with;
    };
    // Offset 21 is the bitmap count; it is set to 0x0FFFFFFF, far more than the stream holds, and
    // to -1. The other rows put a G into a hexadecimal key, spoil the BM signature and claim 5
    // bits per pixel. Each replacement is as long as what it covers, so nothing shifts.
    const Row rows[] = {
        { "countBeyond", 21, QByteArray("\xFF\xFF\xFF\x0F", 4) },
        { "negativeCount", 21, QByteArray("\xFF\xFF\xFF\xFF", 4) },
        { "keyNotHex", second + 1, "G" },
        { "bmpHeader", second + 32 + 12, "XX" },
        { "bmpBits", second + 32 + 12 + 28, QByteArray("\x05\x00", 2) },
    };
    for (const Row &row : rows) {
        QByteArray bad = bytes;
        bad.replace(row.at, row.with.size(), row.with);
        Store target;
        EXPECT_THROW(load(target, bad), pf::ArchiveException) << row.name;
    }
    EXPECT_THROW(load(good, bytes.left(bytes.size() - 3)), pf::ArchiveException);
}

TEST(BitmapStore, ReferencesHandlesAndTheReplacedCallback)
{
    Store store;
    EXPECT_EQ(store.GetBitmapIndex(store.GetDefaultGuid()), 0);
    EXPECT_EQ(store.GetBitmapRefCount(store.GetDefaultGuid()), 1);
    EXPECT_FALSE(store.RemoveBitmap(store.GetDefaultGuid()));
    EXPECT_EQ(store.AddBitmapRef(CGuid()), -1);
    bool existed = true;
    ASSERT_TRUE(store.AddBitmap(guidN(1), picture(2, 2, qRgb(255, 0, 0)), &existed));
    EXPECT_FALSE(existed);
    EXPECT_FALSE(store.AddBitmap(guidN(1), picture(2, 2, 0), &existed));
    EXPECT_TRUE(existed);
    EXPECT_TRUE(store.GetBitmap(guidN(1)).isNull()) << "no user, no picture";
    EXPECT_EQ(store.AddBitmapRef(guidN(1)), 1);
    // Now that a reference exists, GetBitmap gives an image and counts a handle. The null image
    // from the call before was not counted, so the handle count is 1.
    const QImage first = store.GetBitmap(guidN(1));
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(store.GetHandleCount(guidN(1)), 1);
    EXPECT_FALSE(store.CanReplaceAt(1));
    EXPECT_FALSE(store.ReplaceBitmap(guidN(1), picture(2, 2, 0))) << "handles out, nobody to tell";
    std::vector<std::pair<qint64, qint64>> told;
    store.SetReplacedCallback([&](const CGuid &, const QImage &o, const QImage &n) {
        told.emplace_back(o.cacheKey(), n.cacheKey());
        return 0;
    });
    // With a callback set the answer is true even for position 99, though the store has only
    // positions 0 and 1.
    EXPECT_TRUE(store.CanReplaceAt(99));
    ASSERT_TRUE(store.ReplaceBitmap(guidN(1), picture(2, 2, qRgb(0, 255, 0))));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].first, first.cacheKey());
    EXPECT_NE(told[0].second, first.cacheKey());
    EXPECT_EQ(first.pixel(0, 0), qRgb(255, 0, 0)) << "the holder's copy stays whole";
    // This call hands out a second handle, and the replacement kept the first one counted. Hence
    // the two releases below return 1 and then 0.
    EXPECT_EQ(store.GetBitmap(guidN(1)).pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(store.ReleaseBitmapHandle(guidN(1)), 1);
    EXPECT_EQ(store.ReleaseBitmapHandle(guidN(1)), 0);
    EXPECT_EQ(store.ReleaseBitmapRef(guidN(1)), 0);
    EXPECT_EQ(store.ReleaseBitmapRef(guidN(1)), -1);
    EXPECT_TRUE(store.RemoveBitmap(guidN(1)));
    EXPECT_EQ(store.ReleaseBitmapHandle(guidN(1)), -1);
}

namespace {

struct Watcher : IBitmapStoreObserver
{
    std::vector<std::pair<int, int>> seen;
    bool gone = false;
    void OnBitmapStoreChanged(int code, int position) override { seen.emplace_back(code, position); }
    void OnBitmapStoreGone() override { gone = true; }
};

} // namespace

TEST(BitmapStore, OrderMovesAndObservers)
{
    // The watcher stands outside the block so that it outlives the store, whose end calls
    // OnBitmapStoreGone on it.
    Watcher watcher;
    {
        Store store;
        store.RegisterObserver(&watcher);
        for (pf::u32 i = 1; i <= 4; ++i)
            ASSERT_TRUE(store.AddBitmap(guidN(i), picture(1, 1, 0), nullptr));
        ASSERT_TRUE(store.RemoveBitmap(guidN(2)));
        EXPECT_EQ(store.GetBitmapIndex(guidN(3)), 2);
        EXPECT_EQ(store.GetBitmapGuid(3), guidN(4));
        EXPECT_EQ(store.GetBitmapGuid(4), CGuid());
        EXPECT_EQ(store.GetBitmapKey(-1), QString(32, QLatin1Char('0')));
        EXPECT_FALSE(store.MoveUp(0));
        EXPECT_FALSE(store.MoveDown(3));
        ASSERT_TRUE(store.MoveDown(1));
        EXPECT_EQ(store.GetBitmapGuid(1), guidN(3));
        EXPECT_TRUE(store.IsDefaultBitmapAt(0));
        EXPECT_FALSE(store.IsDefaultBitmapAt(7));
        EXPECT_TRUE(store.CanDeleteAt(1));
        EXPECT_FALSE(store.CanDeleteAt(0));
        // Each pair is a code and a position: 1 for an added bitmap, 2 for the removal at 2, 8 for
        // the move down from 1. The two refused moves at the ends leave no entry.
        const std::vector<std::pair<int, int>> expected
            = { { 1, 1 }, { 1, 2 }, { 1, 3 }, { 1, 4 }, { 2, 2 }, { 8, 1 } };
        EXPECT_EQ(watcher.seen, expected);

        // Only marked bitmaps are exported, in position order.
        store.MarkBitmap(guidN(4));
        store.MarkBitmap(guidN(1));
        CZR_BMPManager import { vrtest::unpromptedServices() };
        load(import, stored(store, true));
        EXPECT_EQ(import.GetBitmapGuid(0), guidN(1));
        EXPECT_EQ(import.GetBitmapGuid(1), guidN(4));
        EXPECT_EQ(import.GetCount(), 3) << "and the default made anew";
        ASSERT_TRUE(store.ClearMarks());
        LeBytes none;
        none.u8(1).raw(QByteArray("BMP MANAGER VER 2.0", 20)).i32(0);
        EXPECT_EQ(stored(store, true), none.bytes());
    }
    EXPECT_TRUE(watcher.gone);
}

TEST(BitmapStore, MergeFrom_AddsMarkedAndReplacesOnlyWhenAsked)
{
    Store source;
    ASSERT_TRUE(source.AddBitmap(guidN(1), picture(1, 1, qRgb(1, 1, 1)), nullptr));
    ASSERT_TRUE(source.AddBitmap(guidN(2), picture(1, 1, qRgb(2, 2, 2)), nullptr));
    ASSERT_TRUE(source.AddBitmap(guidN(3), picture(1, 1, qRgb(3, 3, 3)), nullptr));
    source.MarkBitmap(guidN(1));
    source.MarkBitmap(guidN(2));
    Store target;
    ASSERT_TRUE(target.AddBitmap(guidN(2), picture(1, 1, qRgb(9, 9, 9)), nullptr));
    target.SetModified(false);
    // Bitmap 1 is new and gets added, 2 exists and is left alone, 3 is unmarked: the result is 1.
    // With replacing allowed, 1 and 2 both exist by then and both are replaced, which gives 2 and
    // leaves the count at 3.
    EXPECT_EQ(target.MergeFrom(&source, false), 1);
    EXPECT_TRUE(target.IsModified());
    EXPECT_FALSE(target.HasBitmap(guidN(3)));
    EXPECT_EQ(target.GetDib(guidN(2))->toImage().pixel(0, 0), qRgb(9, 9, 9));
    EXPECT_EQ(target.MergeFrom(&source, true), 2);
    EXPECT_EQ(target.GetDib(guidN(2))->toImage().pixel(0, 0), qRgb(2, 2, 2));
    EXPECT_EQ(target.GetCount(), 3);
}

struct PlacementRow
{
    const char *name;
    int w, h;
    QRect target;
    int mode;
    std::vector<PictureBlit> blits;
};

class PicturePlacementRows : public ::testing::TestWithParam<PlacementRow>
{
};

TEST_P(PicturePlacementRows, Blits)
{
    const PlacementRow &row = GetParam();
    const std::vector<PictureBlit> got = PicturePlacement(row.w, row.h, row.target, row.mode);
    ASSERT_EQ(got.size(), row.blits.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].source, row.blits[i].source) << i;
        EXPECT_EQ(got[i].destination, row.blits[i].destination) << i;
    }
}

// Normal keeps the scale and cuts a 50 x 50 picture to the 30 columns that fit. Center puts 20
// rows into 40 at (40 - 20) / 2 = 10, but a picture that is too wide is cut on the right, from
// source column 0. Tiles run row by row, and 15 = 10 + 5 leaves a cut tile of 5 at the far edges.
// The proportional mode centres 100 x 50 at (100 - 50) / 2 = 25. Mode 3 and an empty picture yield
// no copies.
INSTANTIATE_TEST_SUITE_P(Modes, PicturePlacementRows,
    ::testing::Values(PlacementRow { "NormalCut", 50, 50, QRect(10, 10, 30, 80), PictureNormal,
                          { { QRect(0, 0, 30, 50), QRect(10, 10, 30, 50) } } },
        PlacementRow { "CenterNarrow", 100, 20, QRect(0, 0, 60, 40), PictureCenter,
            { { QRect(0, 0, 60, 20), QRect(0, 10, 60, 20) } } },
        PlacementRow { "TileTwice", 10, 10, QRect(0, 0, 20, 20), PictureTile,
            { { QRect(0, 0, 10, 10), QRect(0, 0, 10, 10) }, { QRect(0, 0, 10, 10), QRect(10, 0, 10, 10) },
                { QRect(0, 0, 10, 10), QRect(0, 10, 10, 10) },
                { QRect(0, 0, 10, 10), QRect(10, 10, 10, 10) } } },
        PlacementRow { "TileOneAndAHalf", 10, 10, QRect(0, 0, 15, 15), PictureTile,
            { { QRect(0, 0, 10, 10), QRect(0, 0, 10, 10) }, { QRect(0, 0, 5, 10), QRect(10, 0, 5, 10) },
                { QRect(0, 0, 10, 5), QRect(0, 10, 10, 5) }, { QRect(0, 0, 5, 5), QRect(10, 10, 5, 5) } } },
        PlacementRow { "Stretch", 7, 3, QRect(5, 5, 70, 30), PictureStretch,
            { { QRect(0, 0, 7, 3), QRect(5, 5, 70, 30) } } },
        PlacementRow { "Proportionally", 100, 50, QRect(0, 0, 100, 100), PictureStretchProportionally,
            { { QRect(0, 0, 100, 50), QRect(0, 25, 100, 50) } } },
        PlacementRow { "ProportionallyTall", 50, 100, QRect(0, 0, 100, 100), PictureStretchProportionally,
            { { QRect(0, 0, 50, 100), QRect(25, 0, 50, 100) } } },
        PlacementRow { "UnknownMode", 10, 10, QRect(0, 0, 10, 10), 3, {} },
        PlacementRow { "EmptyPicture", 0, 10, QRect(0, 0, 10, 10), PictureStretch, {} }),
    vrtest::RowName());

TEST(PictureFiles, LoadPictureFile_TakesBmpAndJpgByExtensionOnly)
{
    vrtest::TempDir dir;
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(qRgb(200, 100, 50));
    const QByteArray bmp = Dib::fromImage(image, 24).toBmp();
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile f(dir.file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return dir.file(name);
    };
    ASSERT_TRUE(image.save(dir.file(QStringLiteral("photo.JPG")), "jpeg"));
    // An 8 x 6 GIF of four colours, written by Pillow.
    QByteArray out, err;
    // Qt reads GIF files but does not write them, so another process makes this one; if it fails,
    // the test stops here and prints its error output.
    ASSERT_EQ(vrtest::runTool(QStringLiteral("/usr/bin/python3"),
                  { QStringLiteral("-c"),
                      QStringLiteral("import sys\nfrom PIL import Image\nim = Image.new('P', (8, 6))\n"
                                     "im.putdata([i % 4 for i in range(48)])\nim.save(sys.argv[1])\n"),
                      dir.file(QStringLiteral("small.GIF")) },
                  &out, &err),
        0)
        << err.toStdString();
    ASSERT_TRUE(image.save(dir.file(QStringLiteral("photo.jpeg")), "jpeg"));
    struct Row
    {
        QString path;
        bool loads;
    };
    // The extension is compared without regard to case: BMP bytes named .png and a real JPEG named
    // .jpeg are refused. The content has to fit as well: the 40 bytes of broken.bmp end inside the
    // 54 bytes of headers.
    const Row rows[] = {
        { write(QStringLiteral("a.bmp"), bmp), true },
        { write(QStringLiteral("b.BMP"), bmp), true },
        { dir.file(QStringLiteral("photo.JPG")), true },
        { dir.file(QStringLiteral("photo.jpeg")), false },
        { dir.file(QStringLiteral("small.GIF")), true },
        { write(QStringLiteral("broken.gif"), QByteArray("GIF89a")), false },
        { write(QStringLiteral("c.png"), bmp), false },
        { write(QStringLiteral("broken.bmp"), bmp.left(40)), false },
        { dir.file(QStringLiteral("missing.bmp")), false },
    };
    for (const Row &row : rows) {
        Dib dib;
        EXPECT_EQ(LoadPictureFile(dib, row.path), row.loads) << row.path.toStdString();
        if (row.loads) {
            EXPECT_EQ(dib.width(), 8);
        }
    }
}
