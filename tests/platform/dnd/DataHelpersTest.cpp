/*
 * Checks the helpers that read dropped data: file lists, descriptor names, shortcut URLs and item
 * id lists, and the enumerator that lists formats. Most tests put a byte block into a DataObject
 * under one format, call a helper and compare the text or id list it gives. Many blocks are cut
 * short or carry false counts and offsets, because a helper must check these against the block's
 * size before reading. Format numbers come from registerFormat by name, except for the predefined
 * CF_HDROP.
 */
#include "tests/support/GTestQt.h"

#include "platform/com/ComPtr.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataHelpers.h"
#include "platform/dnd/ForeignData.h"
#include "platform/shell/IdListArray.h"
#include "platform/shell/ItemIds.h"

using namespace pf;
using namespace pf::dnd;

namespace {

u32 fmt(const char *name)
{
    return registerFormat(QString::fromLatin1(name));
}

// Gives an object holding a single block. The returned ComPtr keeps it alive, so a call may use
// .get() on the temporary: it lasts until the end of the full expression.
ComPtr<IDataObject> objectWith(u32 cf, const QByteArray &block)
{
    auto *o = new DataObject;
    o->setBlock(cf, block);
    return ComPtr<IDataObject>(o);
}

// Defined above the rows because globals in one source file are initialised in order, and
// kListRows uses both this and kTwoFiles.
const QChar kNul(0);

// One call of GetDroppedFileList: the block and its format, the mode, and the expected return
// value and text.
struct ListRow
{
    const char *name;
    const char *format;
    QByteArray block;
    int mode;
    int result;
    QString list;
};

void PrintTo(const ListRow &r, std::ostream *os)
{
    *os << r.name;
}

class DroppedFileList : public testing::TestWithParam<ListRow>
{
};

TEST_P(DroppedFileList, ConvertsBoundedBlocks)
{
    const ListRow &r = GetParam();
    const u32 cf = QByteArray(r.format) == "CF_HDROP" ? cf::HDROP : fmt(r.format);
    // Starts with old text, so the rows with an empty result show that the list is cleared even
    // when nothing is found.
    QString list = QStringLiteral("stale");
    EXPECT_EQ(GetDroppedFileList(objectWith(cf, r.block).get(), r.mode, &list), r.result);
    EXPECT_EQ(list, r.list);
}

const QByteArray kTwoFiles
    = uriListFromFiles({ QStringLiteral("/tmp/my file.txt"), QStringLiteral("/tmp/b") });

// A result of 1 goes with a file drop, 2 with an archive list and 0 with nothing usable; the
// archive item array also answers 1 but leaves the text empty. The archive list needs a zero after
// each name and one more at the end: 11 bytes for "a.zip" and "x/y". With 10 the final zero is
// missing, with 9 the last name has no end, and both are refused whole.
const ListRow kListRows[] = {
    { "DropModeTwoQuotesEachName", "CF_HDROP", kTwoFiles, 2, 1,
        QStringLiteral("\"/tmp/my file.txt\" \"/tmp/b\"") },
    { "DropModeOneEndsWithTwoNuls", "CF_HDROP", kTwoFiles, 1, 1,
        QStringLiteral("/tmp/my file.txt") + kNul + QStringLiteral("/tmp/b") + kNul + kNul },
    { "OtherModesAreModeOne", "CF_HDROP", kTwoFiles, 7, 1,
        QStringLiteral("/tmp/my file.txt") + kNul + QStringLiteral("/tmp/b") + kNul + kNul },
    { "EmptyDrop", "CF_HDROP", QByteArray(), 1, 0, QString() },
    { "ArchiveList", "Velunor Archive HDROP Format", QByteArray("a.zip\0x/y\0\0", 11), 2, 2,
        QStringLiteral("\"a.zip\" \"x/y\"") },
    { "ArchiveListModeOne", "Velunor Archive HDROP Format", QByteArray("a.zip\0x/y\0\0", 11), 1, 2,
        QStringLiteral("a.zip") + kNul + QStringLiteral("x/y") + kNul + kNul },
    { "ArchiveListWithoutItsEnd", "Velunor Archive HDROP Format", QByteArray("a.zip\0x/y\0", 10), 1, 0,
        QString() },
    { "ArchiveStringRunsPastTheBlock", "Velunor Archive HDROP Format", QByteArray("a.zip\0x/y", 9), 1, 0,
        QString() },
    { "EmptyArchiveList", "Velunor Archive HDROP Format", QByteArray("\0", 1), 1, 0, QString() },
    { "ArchiveItemsGiveNoList", "Velunor Archive IDList Array", QByteArray("junk"), 1, 1, QString() },
    { "ShellItemsAreNotConverted", "Shell IDList Array", QByteArray("junk"), 1, 0, QString() },
};
INSTANTIATE_TEST_SUITE_P(Rows, DroppedFileList, testing::ValuesIn(kListRows), vrtest::RowName());

TEST(DataHelpers, FileDropComesFirst)
{
    auto *o = new DataObject;
    auto hold = ComPtr<IDataObject>(o);
    o->setBlock(fmt("Velunor Archive HDROP Format"), QByteArray("a.zip\0x\0\0", 9));
    // Set second on purpose: the file drop must win by its format, not by the order in which
    // blocks were added.
    o->setBlock(cf::HDROP, uriListFromFiles({ QStringLiteral("/f") }));
    QString list;
    EXPECT_EQ(GetDroppedFileList(o, 2, &list), 1);
    EXPECT_EQ(list, QStringLiteral("\"/f\""));
    EXPECT_EQ(GetDroppedFileList(nullptr, 2, &list), 0);
}

TEST(DataHelpers, DescriptorNamesAreBoundedByTheBlockAndTheCount)
{
    QByteArray d = makeFileGroupDescriptor(QStringLiteral("report.final.url"), 10);
    QString name;
    // With false as the last argument the last extension goes, so "report.final.url" becomes
    // "report.final".
    EXPECT_TRUE(
        GetDroppedFileDescriptorName(objectWith(fmt("FileGroupDescriptor"), d).get(), &name, 260, false));
    EXPECT_EQ(name, QStringLiteral("report.final"));
    // The size counts the closing zero: 7 leaves room for the six characters of "report".
    EXPECT_TRUE(
        GetDroppedFileDescriptorName(objectWith(fmt("FileGroupDescriptor"), d).get(), &name, 7, true));
    EXPECT_EQ(name, QStringLiteral("report"));
    // A count of two with the room of one: one name, nothing read past.
    d[0] = 2;
    // The count in the first four bytes now claims two records, but the block has room for one, so
    // the smaller number decides.
    EXPECT_EQ(fileDescriptorNames(d).size(), 1);
    // One record needs 336 bytes, 4 for the count and 332 for the descriptor, so 335 hold none.
    EXPECT_TRUE(fileDescriptorNames(d.left(335)).isEmpty());
    // The largest possible count with no record behind it: it must not be used as a size before it
    // is checked against the block.
    EXPECT_TRUE(fileDescriptorNames(QByteArray("\xff\xff\xff\xff", 4)).isEmpty());
    EXPECT_FALSE(GetDroppedFileDescriptorName(
        objectWith(fmt("FileGroupDescriptor"), d.left(100)).get(), &name, 260, true));
}

struct UrlRow
{
    const char *name;
    QByteArray text;
    // Size of the caller's buffer in characters, with the closing zero included.
    int size;
    bool found;
    const char *url;
};

void PrintTo(const UrlRow &r, std::ostream *os)
{
    *os << r.name;
}

class ShortcutUrl : public testing::TestWithParam<UrlRow>
{
};

TEST_P(ShortcutUrl, ReadsTheUrlLine)
{
    const UrlRow &r = GetParam();
    QString url;
    EXPECT_EQ(
        GetDroppedInternetShortcutUrl(objectWith(fmt("FileContents"), r.text).get(), &url, r.size), r.found);
    EXPECT_EQ(url, QString::fromLatin1(r.url));
}

// "BASEURL=" contains "URL=", so a match has to start at the beginning of a line. A URL line
// without a line break is not accepted. A buffer of 11 cuts the address to ten characters, whereas
// one of 9 gives false and an empty text, not a shorter cut. In the padded block the second URL
// line behind the zeros must not be taken.
const UrlRow kUrlRows[] = {
    { "Plain", "[InternetShortcut]\r\nURL=http://a.org/\r\n", 100, true, "http://a.org/" },
    { "AfterABaseSection", "[DEFAULT]\r\nBASEURL=x\r\n[InternetShortcut]\r\nURL=http://b/\r\n", 100, true,
        "http://b/" },
    { "LastLineWithoutBreak", "[InternetShortcut]\r\nURL=http://a.org/", 100, false, "" },
    { "EmptyUrl", "[InternetShortcut]\r\nURL=\r\n", 100, false, "" },
    { "NoSection", "URL=http://a.org/\r\n", 100, false, "" },
    { "CutToTheBuffer", "[InternetShortcut]\r\nURL=http://abcdefgh/\r\n", 11, true, "http://abc" },
    { "BufferTooSmall", "[InternetShortcut]\r\nURL=http://a/\r\n", 9, false, "" },
    { "ZeroPaddedBlock", QByteArray("[InternetShortcut]\r\nURL=http://p/\r\n\0\0\0URL=x\r\n", 46), 100, true,
        "http://p/" },
};
INSTANTIATE_TEST_SUITE_P(Rows, ShortcutUrl, testing::ValuesIn(kUrlRows), vrtest::RowName());

TEST(DataHelpers, ItemArrayOffsetsPastTheBlockGiveNothing)
{
    // The array holds a parent list and child lists relative to it; the helper joins the two, so
    // the result is compared with parent.concat(item).
    const shell::IdList parent = shell::makeFsItem(shell::ItemKind::Folder, 0, "home");
    const shell::IdList item = shell::makeFsItem(shell::ItemKind::File, 0, "a.txt");
    const QByteArray good = shell::makeIdListArray(parent.data(), { item.data() });
    const shell::IdList full = GetDroppedItemPidl(objectWith(fmt("Shell IDList Array"), good).get());
    ASSERT_FALSE(full.isNull());
    EXPECT_EQ(full, parent.concat(item));
    // The archive's array is read when the shell one is missing.
    EXPECT_EQ(
        GetDroppedItemPidl(objectWith(fmt("Velunor Archive IDList Array"), good).get()), parent.concat(item));

    QByteArray past = good;
    // The block starts with the item count at byte 0, then the parent's offset at 4 and the first
    // item's at 8.
    past[8] = char(0x7F); // the item's offset beyond the end
    EXPECT_TRUE(GetDroppedItemPidl(objectWith(fmt("Shell IDList Array"), past).get()).isNull());
    QByteArray huge = good;
    // With byte 3 set as well, the count becomes 0x7F0000FF. Four times that does not fit in 32
    // bits, so a size check multiplying in 32 bits could wrap and pass.
    huge[0] = char(0xFF); // more offsets than the block holds
    huge[3] = char(0x7F);
    EXPECT_TRUE(GetDroppedItemPidl(objectWith(fmt("Shell IDList Array"), huge).get()).isNull());
    // A block even one byte short is refused, so the last id list has to lie wholly inside it.
    EXPECT_TRUE(
        GetDroppedItemPidl(objectWith(fmt("Shell IDList Array"), good.left(good.size() - 1)).get()).isNull());
    // The same good bytes under another format give nothing: the helper goes by the format, not by
    // the content.
    EXPECT_TRUE(GetDroppedItemPidl(objectWith(cf::HDROP, good).get()).isNull());
}

TEST(DataHelpers, DropEffectFromKeys)
{
    // Control is looked at before Shift, so both together copy; with neither key held the answer
    // is copy as well.
    EXPECT_EQ(DropEffectFromKeys(MK_CONTROL | MK_SHIFT), DROPEFFECT_COPY);
    EXPECT_EQ(DropEffectFromKeys(MK_SHIFT), DROPEFFECT_MOVE);
    EXPECT_EQ(DropEffectFromKeys(MK_LBUTTON), DROPEFFECT_COPY);
}

TEST(FormatEnumerator, NextSkipAndReset)
{
    FormatEtc records[2];
    records[0].cf = 1;
    records[1].cf = 15;
    auto *en = new CEnumFormatEtc(2, records);
    // A new enumerator has a count of zero, so hold takes the first reference and frees it at the
    // end; en stays as a plain pointer for position(), which is called on the class itself.
    ComPtr<IEnumFORMATETC> hold(en);
    FormatEtc out[3];
    // A value no call here should give, so the 2 below must have been written by Next.
    u32 fetched = 9;
    // Three are asked for and two exist: Next fills what it has and answers S_FALSE, so the caller
    // must go by fetched.
    EXPECT_EQ(en->Next(3, out, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(out[1].cf, 15u);
    EXPECT_EQ(en->Next(1, out, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(en->Reset(), S_OK);
    // Skipping too far answers S_FALSE and stops at the end, position 2, not at 5.
    EXPECT_EQ(en->Skip(5), S_FALSE);
    EXPECT_EQ(en->position(), 2u);
    EXPECT_EQ(en->Reset(), S_OK);
    EXPECT_EQ(en->Skip(1), S_OK);
    // The fetched pointer may be null when one record is asked for; after Skip(1) that record is
    // the second, with cf 15.
    EXPECT_EQ(en->Next(1, out, nullptr), S_OK);
    EXPECT_EQ(out[0].cf, 15u);
    // A non-null start value shows that Clone clears its output although it is not implemented.
    IEnumFORMATETC *clone = reinterpret_cast<IEnumFORMATETC *>(1);
    EXPECT_EQ(en->Clone(&clone), E_NOTIMPL);
    EXPECT_EQ(clone, nullptr);
}

TEST(FormatEnumerator, FailedCopyAnswersOutOfMemoryAndStartsAtZero)
{
    // No records and a null array are a valid, empty enumerator.
    auto *en = new CEnumFormatEtc(0, nullptr);
    EXPECT_EQ(en->refCount(), 0u);
    void *p = nullptr;
    // QueryInterface adds the first reference, which p now stands for.
    ASSERT_EQ(en->QueryInterface(IID_IEnumFORMATETC, &p), S_OK);
    EXPECT_EQ(en->refCount(), 1u);
    en->setCopyFailedForTest();
    void *q = reinterpret_cast<void *>(1);
    // After a failed copy even IUnknown is refused, the output is cleared and no reference is
    // added, so the single Release below still brings the count to zero.
    EXPECT_EQ(en->QueryInterface(IID_IUnknown, &q), E_OUTOFMEMORY);
    EXPECT_EQ(q, nullptr);
    // Gives back the reference taken through p; neither p nor en may be used after this.
    EXPECT_EQ(en->Release(), 0u);
}

} // namespace
