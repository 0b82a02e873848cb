// The icon store: its invariants under adds, removals and group moves, the
// merge of an import, and the streams "ZR Icons" and "ZR ImageLists"
// against bytes made by hand.

#include "tests/support/GTestQt.h"
#include "tests/support/LeBytes.h"

#include "desktop/looks/ZR_Images.h"
#include "platform/core/Exception.h"
#include "platform/image/Dib.h"
#include "platform/image/ImageList.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"

#include <QPainter>

using pf::image::ImageList;
using vrtest::LeBytes;

namespace {

// Identifiers differ only in their first word, and the same number gives an equal identifier each
// time. guidN(0) is not the null identifier, as the other three words are not zero.
CGuid guidN(pf::u32 n)
{
    return CGuid(pf::Guid::fromWords(n, 0x11112222, 0x33334444, 0x55556666));
}

// For the operations that take an identifier by pointer.
const CGuid *ptr(const CGuid &id)
{
    // A ring of eight slots lets a temporary be passed by pointer. The ninth call overwrites the
    // first slot, so a pointer must not be kept across eight further calls.
    static CGuid kept[8];
    static int next = 0;
    kept[next % 8] = id;
    return &kept[next++ % 8];
}

// The colour's alpha is kept: qRgb gives an opaque picture, while a plain 0 gives a fully
// transparent one.
QImage solid(int size, QRgb colour)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Takes the identifier's bytes as they lie in memory, which is the form the streams use for group
// members. Record keys are written as text through Format() instead.
QByteArray guidBytes(const CGuid &id)
{
    return QByteArray(reinterpret_cast<const char *>(&id), 16);
}

// The archive is closed before Detach, so it has finished writing when the bytes are taken.
QByteArray listBytes(const ImageList &list)
{
    pf::MemFile file;
    pf::Archive ar(&file, pf::Archive::store);
    list.write(ar);
    ar.Close();
    return file.Detach();
}

QByteArray stored(CZR_Images &store)
{
    pf::MemFile file;
    pf::Archive ar(&file, pf::Archive::store);
    store.Serialize(ar);
    ar.Close();
    return file.Detach();
}

// Unlike stored(), this writes only the marked images, in the export layout.
QByteArray exported(CZR_Images &store)
{
    pf::MemFile file;
    pf::Archive ar(&file, pf::Archive::store);
    EXPECT_TRUE(store.WriteMarked(ar));
    ar.Close();
    return file.Detach();
}

// Exceptions from Serialize pass through to the caller, which the test of damaged streams depends
// on.
void load(CZR_Images &store, const QByteArray &bytes)
{
    pf::MemFile file;
    file.Attach(bytes);
    pf::Archive ar(&file, pf::Archive::load);
    store.Serialize(ar);
}

struct Created : CZR_Images
{
    // The sizes and the values 33, 0 and 10 must agree with fields() and with the image lists made
    // by hand below, or the byte comparisons fail. EXPECT is used because ASSERT cannot return
    // from a constructor.
    Created() { EXPECT_TRUE(Create(16, 16, 32, 32, 33, 0, 10)); }
};

// The first word is far from the small numbers used for images, so group and image identifiers
// never meet.
const CGuid kUserGroup = guidN(0xABCD0001);

// Each group is its name, 16 identifier bytes, a member count and the members. The order is fixed,
// and the three groups are told apart by identifiers of all zeros, all 0xFF, and 0xFFFFFFFE
// followed by 0xFF bytes. allCount must equal the size of all, and each member of all belongs in
// one of the other two lists.
LeBytes builtInGroups(int allCount, const std::vector<CGuid> &ungrouped, const std::vector<CGuid> &grouped,
    const std::vector<CGuid> &all)
{
    LeBytes b;
    b.str("All Images").fill(16, 0).u32(pf::u32(allCount));
    for (const CGuid &id : all)
        b.raw(guidBytes(id));
    b.str("Non grouped Images").fill(16, 0xFF).u32(pf::u32(ungrouped.size()));
    for (const CGuid &id : ungrouped)
        b.raw(guidBytes(id));
    b.str("Grouped Images").u32(0xFFFFFFFE).fill(12, 0xFF).u32(pf::u32(grouped.size()));
    for (const CGuid &id : grouped)
        b.raw(guidBytes(id));
    return b;
}

// Nine 32 bit values that stand between the groups and the two image lists. They carry both
// picture sizes, so even a stream without pictures can give the lists their dimensions.
LeBytes fields()
{
    LeBytes b;
    b.u32(0).u32(16).u32(16).u32(32).u32(32).u32(0).u32(10).u32(33).u32(0x53);
    return b;
}

// One image (red small, blue large) in the user group "Icons".
struct OneGrouped : Created
{
    // AddImage takes the large picture before the small one, whereas AddIcon takes the small one
    // first. The result 0 is the new image's index.
    OneGrouped()
    {
        int reason = -1;
        EXPECT_TRUE(AddGroup(kUserGroup, QStringLiteral("Icons"), &reason));
        EXPECT_EQ(AddImage(kUserGroup, guidN(1), solid(32, qRgb(0, 0, 255)), nullptr,
                      solid(16, qRgb(255, 0, 0)), nullptr),
            0);
    }
};

// An index of -1 appends. The pair is returned small first, the order in which the stream holds
// the lists.
std::pair<QByteArray, QByteArray> oneImageLists(QRgb small, QRgb large)
{
    ImageList s(16, 16, 33, 0, 10), l(32, 32, 33, 0, 10);
    s.replaceIcon(-1, solid(16, small));
    l.replaceIcon(-1, solid(32, large));
    return { listBytes(s), listBytes(l) };
}

} // namespace

TEST(IconStoreStream, Version3_IsTheHandMadeRecordAndReadsBackByteForByte)
{
    OneGrouped store;
    // The holder added here makes the use count in the record 1 and not 0.
    store.AddIconRef(guidN(1));
    const auto [small, large] = oneImageLists(qRgb(255, 0, 0), qRgb(0, 0, 255));
    LeBytes expected;
    // The record is the key as 32 characters behind a length byte, the image index, the use count,
    // the group's identifier and the built-in flag.
    expected.u8(3).u32(1).str(guidN(1).Format().toLatin1()).i32(0).i32(1).raw(guidBytes(kUserGroup)).u32(0);
    // Four groups: the three built-in ones and "Icons", which comes last.
    expected.u32(4).raw(builtInGroups(1, {}, { guidN(1) }, { guidN(1) }).bytes());
    expected.str("Icons").raw(guidBytes(kUserGroup)).u32(1).raw(guidBytes(guidN(1)));
    expected.raw(fields().bytes()).raw(small).raw(large);
    const QByteArray bytes = stored(store);
    EXPECT_EQ(bytes.toHex(), expected.bytes().toHex());
    // Storing clears the modified state that adding the group and the image had left.
    EXPECT_FALSE(store.IsModified());

    CZR_Images back;
    load(back, bytes);
    // The stream says 1, yet the count starts again at 0 after loading.
    EXPECT_EQ(back.GetUseCount(guidN(1)), 0) << "holders count again";
    EXPECT_TRUE(back.IsConsistent());
    EXPECT_FALSE(back.IsModified());
    // The bytes can only match once the count is back at 1, so the holder has to be added before
    // storing.
    back.AddIconRef(guidN(1));
    EXPECT_EQ(stored(back), bytes);
}

TEST(IconStoreStream, OlderAndNewerVersions_ReadAsTheirBodies)
{
    OneGrouped source;
    const QByteArray v3 = stored(source);
    // Version byte, record count, key length, 32 key characters, index and use count, group
    // identifier, built-in flag: 66 bytes. This offset holds for a store with exactly one record.
    const int recordEnd = 1 + 4 + 1 + 32 + 8 + 16 + 4;

    // Version 1: the records carry no built-in flag.
    QByteArray v1 = v3;
    v1[0] = 1;
    // Cuts the flag at bytes 62 to 65, the last field of the only record.
    v1.remove(recordEnd - 4, 4);
    CZR_Images one;
    load(one, v1);
    // Without a flag in the stream the image counts as a user image.
    EXPECT_TRUE(one.IsUserImage(guidN(1)));
    EXPECT_TRUE(one.IsConsistent());
    EXPECT_EQ(one.GetIcon(guidN(1), false).pixel(3, 3), qRgb(0, 0, 255));

    // Version 4 is read as version 3.
    QByteArray v4 = v3;
    v4[0] = 4;
    CZR_Images four;
    load(four, v4);
    // The version is not kept: what was read as 4 is stored as 3 again.
    EXPECT_EQ(stored(four), v3);

    // Version 0 reads nothing and changes nothing.
    OneGrouped zero;
    load(zero, QByteArray(1, '\0'));
    // The three built-in groups and "Icons" are still there, so the store was not reset either.
    EXPECT_EQ(zero.GetGroupCount(), 4);
    EXPECT_TRUE(zero.HasImage(guidN(1)));
}

TEST(IconStoreStream, Version2_TakesBmpStripsAndZeroFlags)
{
    // Two small images side by side, the corner pixel of each in the mask colour.
    QImage smallStrip(32, 16, QImage::Format_RGB32);
    smallStrip.fill(qRgb(10, 200, 30));
    // The strip is cut every 16 pixels, so (0, 0) and (16, 0) are the top left corners of images 0
    // and 1. In the loaded icons these pixels must be transparent.
    smallStrip.setPixel(0, 0, qRgb(254, 253, 252));
    smallStrip.setPixel(16, 0, qRgb(254, 253, 252));
    QImage largeStrip(64, 32, QImage::Format_RGB32);
    largeStrip.fill(qRgb(90, 80, 70));
    LeBytes head;
    head.u8(2).u32(2);
    // Version 2 records end after the group identifier, with no built-in flag. The use count 5 is
    // there to show that it is not taken over.
    head.str(guidN(1).Format().toLatin1()).i32(0).i32(5).fill(16, 0);
    head.str(guidN(2).Format().toLatin1()).i32(1).i32(0).fill(16, 0);
    head.u32(3).raw(builtInGroups(2, { guidN(1), guidN(2) }, {}, { guidN(1), guidN(2) }).bytes());
    head.raw(fields().bytes());

    LeBytes strips = head;
    // Each strip is preceded by a 1. A 0 in its place means that no strip follows, as in the
    // second half of this test.
    strips.u32(1).raw(pf::image::Dib::fromImage(smallStrip, 24).toBmp());
    strips.u32(1).raw(pf::image::Dib::fromImage(largeStrip, 24).toBmp());
    CZR_Images store;
    load(store, strips.bytes());
    ASSERT_EQ(store.GetImageCount(), 2);
    EXPECT_EQ(store.GetUseCount(guidN(1)), 0);
    // The second image's corner proves both the cut and the mask: it is transparent, and its
    // neighbour keeps the strip's colour.
    EXPECT_EQ(qAlpha(store.GetIcon(guidN(2), true).pixel(0, 0)), 0);
    EXPECT_EQ(store.GetIcon(guidN(2), true).pixel(1, 0), qRgb(10, 200, 30));
    EXPECT_EQ(store.GetIcon(guidN(1), false).pixel(5, 5), qRgb(90, 80, 70));
    EXPECT_TRUE(store.IsConsistent());

    LeBytes none = head;
    none.u32(0).u32(0);
    CZR_Images empty;
    load(empty, none.bytes());
    // GetImageCount follows the pictures and not the records, so it is 0 while HasImage still
    // finds the identifier.
    EXPECT_EQ(empty.GetImageCount(), 0);
    // The empty lists still get their sizes, 16 and 32, from the fields in the stream.
    EXPECT_EQ(empty.GetImageList(true)->width(), 16);
    EXPECT_EQ(empty.GetImageList(false)->height(), 32);
    EXPECT_TRUE(empty.HasImage(guidN(2))) << "the records load without pictures";
}

TEST(IconStoreStream, RecordsMissingFromAllImages_AreDroppedAndTheStoreIsModified)
{
    Created store;
    ASSERT_TRUE(store.AddIcon(guidN(1), solid(16, qRgb(1, 2, 3)), solid(32, qRgb(1, 2, 3)), nullptr, false));
    QByteArray bytes = stored(store);
    // Name an identifier nobody holds in "All Images" and "Non grouped Images".
    const QByteArray listed = guidBytes(guidN(1));
    const QByteArray stranger = guidBytes(guidN(9));
    // The search starts at 60, near the end of the 66 byte record, and so passes over it. The
    // first hit is in "All Images". Once that is overwritten, the same search finds the entry in
    // "Non grouped Images".
    bytes.replace(bytes.indexOf(listed, 60), 16, stranger);
    bytes.replace(bytes.indexOf(listed, 60), 16, stranger);
    CZR_Images back;
    load(back, bytes);
    EXPECT_TRUE(back.IsModified());
    // The stranger has no record, so it is dropped from the groups, just as the unlisted record
    // is. A null pointer stands for "All Images".
    EXPECT_EQ(back.GetGroupImageCount(nullptr), 0);
    EXPECT_EQ(back.GetImagePosInGroup(nullptr, ptr(guidN(9))), -1);
}

struct StreamDamage
{
    const char *name;
    std::function<void(QByteArray &)> spoil;
};

TEST(IconStoreStream, DamagedStreams_ResetTheStoreAndRaise)
{
    Created source;
    for (pf::u32 i = 1; i <= 2; ++i)
        ASSERT_TRUE(
            source.AddIcon(guidN(i), solid(16, qRgb(1, 2, 3)), solid(32, qRgb(1, 2, 3)), nullptr, false));
    const QByteArray good = stored(source);
    // Map order decides which record comes first; find both by their keys.
    const int first = good.indexOf(guidN(1).Format().toLatin1());
    const int second = good.indexOf(guidN(2).Format().toLatin1());
    // Offsets count from the key text: the byte before it is the length, and the byte 32 further
    // on is the low byte of the image index. Byte 4 of the stream is the high byte of the record
    // count, so 2 becomes 0x7F000002.
    const StreamDamage rows[] = {
        { "noLists", [](QByteArray &b) { b.truncate(b.indexOf(QByteArray("IL\x01\x01", 4))); } },
        { "oneList", [](QByteArray &b) { b.truncate(b.lastIndexOf(QByteArray("IL\x01\x01", 4))); } },
        { "indexOutOfRange", [&](QByteArray &b) { b[first + 32] = 7; } },
        { "indexTwice", [&](QByteArray &b) { b[first + 32] = b[second + 32]; } },
        { "keyNotHex", [&](QByteArray &b) { b[first + 3] = 'Z'; } },
        { "keyTooShort", [&](QByteArray &b) { b[first - 1] = 31; } },
        { "countBeyondBytes", [](QByteArray &b) { b[4] = 0x7F; } },
        { "groupCountBeyondBytes",
            [](QByteArray &b) {
                b.replace(b.indexOf("\x03\x00\x00\x00\x0A"
                                    "All"),
                    4, "\xFF\xFF\xFF\x0F");
            } },
    };
    for (const StreamDamage &row : rows) {
        QByteArray bad = good;
        row.spoil(bad);
        // Shows that the damage really changed the bytes. A search that found nothing could
        // otherwise leave a good stream behind.
        ASSERT_NE(bad, good) << row.name;
        // The store starts with an image and a user group, so the zero images and three groups
        // below can only come from the reset.
        OneGrouped store;
        EXPECT_THROW(load(store, bad), pf::ArchiveException) << row.name;
        EXPECT_EQ(store.GetImageCount(), 0) << row.name;
        EXPECT_EQ(store.GetGroupCount(), 3) << row.name;
        EXPECT_TRUE(store.IsConsistent()) << row.name;
    }
}

TEST(IconStoreExport, WriteMarked_WritesTheMarkedImagesNumberedInOrder)
{
    OneGrouped store;
    const CGuid otherGroup = guidN(0xABCD0002);
    ASSERT_TRUE(store.AddGroup(otherGroup, QStringLiteral("Other"), nullptr));
    ASSERT_EQ(store.AddImage(
                  otherGroup, guidN(2), solid(32, qRgb(0, 9, 0)), nullptr, solid(16, qRgb(0, 9, 0)), nullptr),
        1);
    // Taking image 1 out of its group and putting it back must leave no trace in an export that
    // holds image 2 alone.
    ASSERT_TRUE(store.RemoveImageFromGroup(kUserGroup, guidN(1)));
    ASSERT_TRUE(store.AddImageToGroup(kUserGroup, guidN(1)));
    ASSERT_TRUE(store.MarkImage(guidN(2)));
    store.AddIconRef(guidN(2));

    ImageList s(16, 16, 33, 0, 10), l(32, 32, 33, 0, 10);
    s.replaceIcon(-1, solid(16, qRgb(0, 9, 0)));
    l.replaceIcon(-1, solid(32, qRgb(0, 9, 0)));
    LeBytes expected;
    // Image 2 has index 1 in the store but 0 in the export, because the marked images are numbered
    // afresh. The layout is version 1, so the built-in flag is missing.
    expected.u8(1).u32(1).str(guidN(2).Format().toLatin1()).i32(0).i32(1).raw(guidBytes(otherGroup));
    // Three built-in groups and "Other". "Icons" is left out, since none of its images is marked.
    expected.u32(4).raw(builtInGroups(1, {}, { guidN(2) }, { guidN(2) }).bytes());
    expected.str("Other").raw(guidBytes(otherGroup)).u32(1).raw(guidBytes(guidN(2)));
    expected.raw(fields().bytes()).raw(listBytes(s)).raw(listBytes(l));
    const QByteArray bytes = exported(store);
    EXPECT_EQ(bytes.toHex(), expected.bytes().toHex());

    // An export can be read by the ordinary load, where it passes as a version 1 stream.
    CZR_Images import;
    load(import, bytes);
    EXPECT_TRUE(import.IsConsistent());
    EXPECT_EQ(import.GetImageIndex(guidN(2)), 0);

    // With no marks the export still succeeds: no records, three empty groups and two empty lists.
    ASSERT_TRUE(store.ClearMarks());
    const QByteArray none = exported(store);
    LeBytes empty;
    empty.u8(1).u32(0).u32(3).raw(builtInGroups(0, {}, {}, {}).bytes()).raw(fields().bytes());
    ImageList es(16, 16, 33, 0, 10), el(32, 32, 33, 0, 10);
    empty.raw(listBytes(es)).raw(listBytes(el));
    EXPECT_EQ(none.toHex(), empty.bytes().toHex());
}

TEST(IconStore, RemoveImage_RenumbersAndKeepsPictures)
{
    Created store;
    // The colours carry the number, 40 per step in red for small and green for large, so a picture
    // that moved to the wrong identifier is seen.
    for (pf::u32 i = 0; i < 5; ++i)
        ASSERT_TRUE(store.AddIcon(guidN(i), solid(16, qRgb(int(i) * 40, 0, 0)),
            solid(32, qRgb(0, int(i) * 40, 0)), nullptr, false));
    store.AddIconRef(guidN(1));
    // A held image and an unknown identifier are both refused, and neither adds to the removal
    // count checked below.
    EXPECT_FALSE(store.RemoveImage(guidN(1))) << "in use";
    EXPECT_FALSE(store.RemoveImage(guidN(77)));
    ASSERT_TRUE(store.RemoveImage(guidN(2)));
    // Images behind the gap move down by one: 3 goes from index 3 to 2, and 4 from 4 to 3.
    EXPECT_EQ(store.GetImageIndex(guidN(3)), 2);
    EXPECT_EQ(store.GetImageIndex(guidN(4)), 3);
    EXPECT_EQ(store.GetIcon(guidN(4), true).pixel(0, 0), qRgb(160, 0, 0));
    EXPECT_EQ(store.GetIcon(guidN(3), false).pixel(0, 0), qRgb(0, 120, 0));
    EXPECT_EQ(store.GetRemovalCount(), 1);
    QImage picture, mask;
    // Reads by index, so index 3 must now hold image 4 with red 4 x 40 = 160.
    EXPECT_TRUE(CZR_Images::CopyImageListImage(store.GetImageList(true), 3, &picture, &mask));
    EXPECT_EQ(picture.pixel(1, 1), qRgb(160, 0, 0));
    EXPECT_EQ(mask.size(), QSize(16, 16));
    EXPECT_TRUE(store.IsConsistent());
    // The count goes from 1 to 0 to -1. It is not stopped at zero.
    store.ReleaseIconRef(guidN(1));
    store.ReleaseIconRef(guidN(1));
    EXPECT_EQ(store.GetUseCount(guidN(1)), -1);
    EXPECT_TRUE(store.RemoveImage(guidN(1))) << "a count below 1 does not hold the image";
}

// One change to the start store, the answer expected from it, and the sizes of "Non grouped
// Images" and "Grouped Images" afterwards.
struct GroupStep
{
    const char *name;
    std::function<bool(CZR_Images &)> step;
    bool result;
    int nonGrouped;
    int grouped;
};

class IconStoreGroups : public ::testing::TestWithParam<GroupStep>
{
};

// Start: images 1 and 2 in "Icons", image 3 ungrouped, image 4 built-in.
TEST_P(IconStoreGroups, StepKeepsTheInvariants)
{
    Created store;
    ASSERT_TRUE(store.AddGroup(kUserGroup, QStringLiteral("Icons"), nullptr));
    for (pf::u32 i = 1; i <= 3; ++i)
        ASSERT_GE(store.AddImage(i < 3 ? kUserGroup : CGuid(), guidN(i), solid(32, 0xFF000000), nullptr,
                      solid(16, 0xFF000000), nullptr),
            0);
    // The built-in image is in none of the counted groups, which is why the step that does nothing
    // expects 1 and 2 and not a total of 4.
    ASSERT_TRUE(store.AddIcon(guidN(4), solid(16, 0xFF000000), solid(32, 0xFF000000), nullptr, true));
    ASSERT_TRUE(store.IsConsistent());
    // The step runs between two consistency checks, so a failure of the second one belongs to the
    // step.
    EXPECT_EQ(GetParam().step(store), GetParam().result);
    EXPECT_TRUE(store.IsConsistent());
    const CGuid non = CZR_Images::NonGroupedId(), grouped = CZR_Images::GroupedId();
    EXPECT_EQ(store.GetGroupImageCount(&non), GetParam().nonGrouped);
    EXPECT_EQ(store.GetGroupImageCount(&grouped), GetParam().grouped);
    // "All Images" must hold exactly the grouped and the ungrouped user images together.
    EXPECT_EQ(store.GetGroupImageCount(nullptr), GetParam().nonGrouped + GetParam().grouped);
}

// These are at namespace scope because the steps are lambdas without captures and DeleteGroup
// takes the address of an identifier.
const CGuid kNull;
const CGuid kNon = CZR_Images::NonGroupedId();
const CGuid kGrouped = CZR_Images::GroupedId();

// Start counts are 1 ungrouped and 2 grouped. Deleting the user group moves its two images over,
// giving 3 and 0, and adding image 3 to it gives 0 and 3. Steps that expect false leave 1 and 2.
INSTANTIATE_TEST_SUITE_P(Steps, IconStoreGroups,
    ::testing::Values(GroupStep { "Nothing", [](CZR_Images &) { return true; }, true, 1, 2 },
        GroupStep { "AddIntoAllImages",
            [](CZR_Images &s) {
                return s.AddImage(kNull, guidN(5), solid(32, 0), nullptr, solid(16, 0), nullptr) >= 0;
            },
            true, 2, 2 },
        GroupStep { "AddIntoGroupedImages",
            [](CZR_Images &s) {
                // "Grouped Images" is no real target: the new image ends up ungrouped, the same as
                // with "All Images".
                return s.AddImage(kGrouped, guidN(5), solid(32, 0), nullptr, solid(16, 0), nullptr) >= 0;
            },
            true, 2, 2 },
        GroupStep { "AddKnownId",
            [](CZR_Images &s) {
                // A known identifier gives a negative result and not the index of the existing
                // image.
                return s.AddImage(kNull, guidN(1), solid(32, 0), nullptr, solid(16, 0), nullptr) >= 0;
            },
            false, 1, 2 },
        GroupStep { "AddIconKnownSetsExists",
            [](CZR_Images &s) {
                // Starts as false, so the step returns true only if AddIcon both refused and set
                // the flag.
                bool exists = false;
                return !s.AddIcon(guidN(3), solid(16, 0), solid(32, 0), &exists, false) && exists;
            },
            true, 1, 2 },
        GroupStep { "RemoveFromGroup",
            [](CZR_Images &s) { return s.RemoveImageFromGroup(kUserGroup, guidN(1)); }, true, 2, 1 },
        GroupStep { "RemoveNotListed",
            [](CZR_Images &s) { return s.RemoveImageFromGroup(kUserGroup, guidN(3)); }, false, 1, 2 },
        GroupStep {
            "AddToGroup", [](CZR_Images &s) { return s.AddImageToGroup(kUserGroup, guidN(3)); }, true, 0, 3 },
        GroupStep { "AddGroupedToGroup",
            [](CZR_Images &s) { return s.AddImageToGroup(kUserGroup, guidN(1)); }, false, 1, 2 },
        GroupStep { "DeleteUserGroup", [](CZR_Images &s) { return s.DeleteGroup(&kUserGroup); }, true, 3, 0 },
        GroupStep {
            "DeleteGroupedImages", [](CZR_Images &s) { return s.DeleteGroup(&kGrouped); }, false, 1, 2 },
        GroupStep { "DeleteNull", [](CZR_Images &s) { return s.DeleteGroup(nullptr); }, false, 1, 2 },
        GroupStep { "RemoveImage", [](CZR_Images &s) { return s.RemoveImage(guidN(2)); }, true, 1, 1 },
        GroupStep { "RemoveBuiltIn", [](CZR_Images &s) { return s.RemoveImage(guidN(4)); }, true, 1, 2 },
        GroupStep {
            "RemoveUnused", [](CZR_Images &s) { return s.RemoveUnusedImages(nullptr); }, true, 0, 0 }),
    vrtest::RowName());

// The reasons are 0 for an empty name, 1 for an identifier already in use and 2 for a name already
// in use. Names are compared without regard to case.
TEST(IconStore, GroupNamesAndPositions)
{
    Created store;
    int reason = -1;
    EXPECT_FALSE(store.AddGroup(guidN(7), QString(), &reason));
    EXPECT_EQ(reason, 0);
    ASSERT_TRUE(store.AddGroup(guidN(7), QStringLiteral("Icons"), &reason));
    EXPECT_FALSE(store.AddGroup(guidN(8), QStringLiteral("ICONS"), &reason));
    EXPECT_EQ(reason, 2);
    EXPECT_FALSE(store.AddGroup(guidN(7), QStringLiteral("New"), &reason));
    EXPECT_EQ(reason, 1);
    ASSERT_TRUE(store.AddGroup(guidN(8), QStringLiteral("Second"), &reason));
    EXPECT_FALSE(store.RenameGroup(ptr(guidN(8)), QStringLiteral("icons")));
    // A group may take its own name in another case. Only a name held by a different group is
    // refused.
    EXPECT_TRUE(store.RenameGroup(ptr(guidN(7)), QStringLiteral("ICONS")));
    // An unknown identifier is not an error here: the answer is true and no group is renamed.
    EXPECT_TRUE(store.RenameGroup(ptr(guidN(99)), QStringLiteral("Nobody")));
    // Positions 0 to 2 belong to the built-in groups, so 3 is the first place a user group can
    // have. Built-in groups themselves cannot be moved.
    EXPECT_TRUE(store.MoveGroup(ptr(guidN(8)), 3));
    EXPECT_EQ(*store.GetGroupName(3), QStringLiteral("Second"));
    // A position past the end gives a null pointer, so a caller must check before reading the
    // name.
    EXPECT_EQ(store.GetGroupName(store.GetGroupCount()), nullptr);
    EXPECT_EQ(*store.GetGroupName(0), QStringLiteral("All Images"));
    EXPECT_FALSE(store.MoveGroup(&kGrouped, 4));
    EXPECT_EQ(store.FindGroupByName(QStringLiteral("second")), store.GetGroup(3));
    // The flag has opposite meanings: true asks GetImageSize for the large size but GetImageList
    // for the small list.
    EXPECT_EQ(store.GetImageSize(true), QSize(32, 32));
    EXPECT_EQ(store.GetImageList(true)->width(), 16);
}

namespace {

// A source store of an import: one marked image in its group "Icons".
struct ImportSource : Created
{
    // Image 50 is in the group and image 51 in none. Both are marked, so a merge into a store
    // without them brings two.
    explicit ImportSource(const CGuid &group)
    {
        EXPECT_TRUE(AddGroup(group, QStringLiteral("Icons"), nullptr));
        EXPECT_GE(
            AddImage(group, guidN(50), solid(32, qRgb(5, 5, 5)), nullptr, solid(16, qRgb(6, 6, 6)), nullptr),
            0);
        EXPECT_TRUE(AddIcon(guidN(51), solid(16, qRgb(7, 7, 7)), solid(32, qRgb(7, 7, 7)), nullptr, false));
        EXPECT_TRUE(MarkImage(guidN(50)));
        EXPECT_TRUE(MarkImage(guidN(51)));
    }
};

} // namespace

TEST(IconStoreMerge, NamesTheNewGroupUpToIcons1001)
{
    const CGuid sourceGroup = guidN(0x5000);
    ImportSource source(sourceGroup);
    Created target;
    ASSERT_TRUE(target.AddGroup(guidN(0x6000), QStringLiteral("Icons"), nullptr));
    EXPECT_EQ(target.MergeFrom(&source, false), 2);
    // The three built-in groups and the target's own "Icons" fill 0 to 3. The imported group keeps
    // its identifier and only its name changes.
    ASSERT_EQ(target.FindGroup(&sourceGroup), 4);
    EXPECT_EQ(*target.GetGroupName(4), QStringLiteral("Icons(2)"));
    CGuid group;
    ASSERT_TRUE(target.GetImageGroup(guidN(50), group));
    EXPECT_EQ(group, sourceGroup);
    EXPECT_EQ(target.GetIcon(guidN(50), true).pixel(0, 0), qRgb(6, 6, 6));
    EXPECT_TRUE(target.IsConsistent());
    EXPECT_EQ(target.MergeFrom(&source, false), 0) << "known images stay as they are";
    EXPECT_EQ(target.MergeFrom(nullptr, false), -1);

    Created full;
    ASSERT_TRUE(full.AddGroup(guidN(0x7000), QStringLiteral("Icons"), nullptr));
    // Takes each name from "Icons(2)" to "Icons(1001)", so that the search for a free name has
    // nothing left.
    for (int n = 2; n <= 1001; ++n)
        ASSERT_TRUE(full.AddGroup(guidN(0x7000 + pf::u32(n)), QStringLiteral("Icons(%1)").arg(n), nullptr));
    const int groups = full.GetGroupCount();
    // The images are still imported when the group cannot be made. Image 50 then has no user
    // group.
    EXPECT_EQ(full.MergeFrom(&source, false), 2);
    EXPECT_EQ(full.GetGroupCount(), groups) << "no free name, no group";
    EXPECT_FALSE(full.GetImageGroup(guidN(50), group));
    EXPECT_TRUE(full.IsConsistent());

    Created replace;
    ASSERT_TRUE(
        replace.AddIcon(guidN(51), solid(16, qRgb(1, 1, 1)), solid(32, qRgb(1, 1, 1)), nullptr, false));
    // With true a known image takes the source's pictures and is counted too: 50 is new and 51
    // replaced, which makes 2.
    EXPECT_EQ(replace.MergeFrom(&source, true), 2);
    EXPECT_EQ(replace.GetIcon(guidN(51), true).pixel(0, 0), qRgb(7, 7, 7));
}

namespace {

struct RecordingProgress : IRemovingImagesProgress
{
    std::vector<std::pair<int, int>> steps;
    // A value of -1 never cancels. With 0, cancelling is reported as soon as one step has been
    // recorded.
    int cancelAfter = -1;
    bool ended = false;
    void Begin(int) override { }
    void Step(int done, int total) override { steps.emplace_back(done, total); }
    bool IsCancelled() override { return cancelAfter >= 0 && int(steps.size()) > cancelAfter; }
    void End() override { ended = true; }
};

} // namespace

TEST(IconStoreCleanup, RemovesUnusedUserImagesOnly)
{
    Created store;
    for (pf::u32 i = 0; i < 6; ++i)
        ASSERT_TRUE(store.AddIcon(
            guidN(i), solid(16, qRgb(int(i), 0, 0)), solid(32, qRgb(int(i), 0, 0)), nullptr, i == 5));
    store.AddIconRef(guidN(1));
    // Only a count of exactly 0 is unused. Of the six images, 1 is held, 2 stands at -1 and 5 is
    // built-in, which leaves 0, 3 and 4 to remove.
    store.ReleaseIconRef(guidN(2)); // -1: survives
    RecordingProgress progress;
    store.SetModified(false);
    ASSERT_TRUE(store.RemoveUnusedImages(&progress));
    EXPECT_TRUE(progress.ended);
    // Progress is reported once before the first removal, as 0 of 3, and ends at 3 of 3.
    EXPECT_EQ(progress.steps.front(), std::make_pair(0, 3));
    EXPECT_EQ(progress.steps.back(), std::make_pair(3, 3));
    EXPECT_EQ(store.GetImageCount(), 3);
    EXPECT_TRUE(store.HasImage(guidN(1)) && store.HasImage(guidN(2)) && store.HasImage(guidN(5)));
    // Image 5 gets a new index when the others go, and its picture must follow it.
    EXPECT_EQ(store.GetIcon(guidN(5), true).pixel(0, 0), qRgb(5, 0, 0));
    EXPECT_TRUE(store.IsConsistent());

    RecordingProgress none;
    // Cleared again to show that a run which removes nothing still marks the store as modified.
    store.SetModified(false);
    ASSERT_TRUE(store.RemoveUnusedImages(&none));
    EXPECT_TRUE(none.steps.empty()) << "nothing to do, no dialog";
    EXPECT_TRUE(store.IsModified());
}

TEST(IconStore, DrawIcon_DisabledDrawsAtTheFixedSizes)
{
    CZR_Images store;
    // The large size is 48 and not 32, so that the fixed size used for disabled icons can be told
    // from the store's own.
    ASSERT_TRUE(store.Create(20, 20, 48, 48, 33, 0, 10));
    ASSERT_TRUE(
        store.AddIcon(guidN(1), solid(20, qRgb(200, 0, 0)), solid(48, qRgb(200, 0, 0)), nullptr, false));
    QImage canvas(64, 64, QImage::Format_ARGB32);
    canvas.fill(0);
    {
        // The block ends the painter before the canvas is read.
        QPainter p(&canvas);
        store.DrawIcon(&p, guidN(1), 0, 0, 1, true, true);
    }
    // A disabled icon covers 32 by 32: pixel 31 is painted and pixel 40 is not, although the large
    // picture reaches to 47.
    EXPECT_NE(qAlpha(canvas.pixel(31, 31)), 0);
    EXPECT_EQ(qAlpha(canvas.pixel(40, 40)), 0);
    // The source has red 200 and green 0. If the difference of 200 were still there, the icon
    // would not have been greyed.
    EXPECT_NE(qRed(canvas.pixel(5, 5)), qGreen(canvas.pixel(5, 5)) + 200) << "greyed";
    canvas.fill(0);
    {
        QPainter p(&canvas);
        store.DrawIcon(&p, guidN(1), 0, 0, 1, true, false);
    }
    // Drawn enabled, the icon has its full 48 pixels, up to 47, and its own colour.
    EXPECT_EQ(canvas.pixel(47, 47), qRgb(200, 0, 0));
}
