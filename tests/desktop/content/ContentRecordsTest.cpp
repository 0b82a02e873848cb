// The content records against golden bytes written by hand from their
// tables: write gives the golden bytes, reading them and writing again gives
// them once more; older versions read into the same objects; damaged records
// end in an archive error or lose only the damaged part.

#include "tests/desktop/content/ContentTestSupport.h"

#include "desktop/content/BackgroundSettings.h"
#include "desktop/content/SkinSettings.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZR_Link.h"
#include "platform/core/Exception.h"
#include "tests/support/TestDesktopServices.h"

using namespace contenttest;

namespace {

// A list with one item: its size 6 counts the two size bytes and "abcd", and a zero size ends the
// list, 8 bytes in all. The length is passed explicitly because the literal contains zero bytes.
const QByteArray someList = QByteArray("\x06\x00"
                                       "abcd"
                                       "\x00\x00",
    8);
const char webAddress[] = "http://Example.com/a";

// A web link in version 5: list size, target text, address, kind, script, frames, protection flag,
// recording size and login GUID. Both sizes are 0, so no list bytes and no recording bytes follow
// them.
QByteArray webLinkBytes(const CGuid &login = CGuid())
{
    return Bytes().u8(5).i32(0).str("").str(webAddress).i32(16).str("").str("").i32(0).i32(0).guid(login).b;
}

// The first 1 after the base record says that a link follows. The four numbers behind the link
// belong to the section again.
QByteArray sectionBytes()
{
    return Bytes()
        .u8(4)
        .base(guidOf(1), "Web", "Web", "Web")
        .i32(1)
        .raw(webLinkBytes())
        .i32(1)
        .i32(1)
        .i32(1)
        .i32(0)
        .b;
}

// The section is placed directly behind the count without a length of its own, so a reader that
// takes one byte too many or too few inside it throws off everything after it.
QByteArray drawerBytes()
{
    return Bytes().u8(1).base(guidOf(2), "Dr", "Dr", "Dr").i32(1).raw(sectionBytes()).b;
}

// Behind the base record comes the display block in its version 2: the icons of the tree, list and
// preview panes, the skin and the three captions in the same pane order. The drawer count and the
// drawers close the record.
QByteArray cabinetBytes()
{
    return Bytes()
        .u8(3)
        .base(guidOf(3), "Cab", "Cab", "Cab")
        .u8(2)
        .guid(guidOf(0x50))
        .guid(guidOf(0x60))
        .guid(guidOf(0x70))
        .guid(guidOf(0x80))
        .str("Tree")
        .str("List")
        .str("Preview")
        .i32(1)
        .raw(drawerBytes())
        .b;
}

class ContentRecords : public ContentTest
{
protected:
    // A record read from the bytes and written again.
    template <typename T> QByteArray again(const QByteArray &bytes, T &object)
    {
        // The object is not cleared here. A test that wants the bytes alone to decide has to pass
        // a fresh one.
        load(bytes, [&](pf::Archive &ar) { object.Serialize(ar); });
        return store([&](pf::Archive &ar) { object.Serialize(ar); });
    }
    // Goes through the pool, where ReadLink hands out a shared link with the user already
    // registered. The same user has to release it, or it would stay in the pool. Without a link
    // the result is empty, so the caller's comparison fails as well.
    QByteArray linkAgain(const QByteArray &bytes, ILinkUser *user)
    {
        CZR_Link *link = nullptr;
        load(bytes, [&](pf::Archive &ar) { link = links->ReadLink(ar, nullptr, user); });
        EXPECT_NE(link, nullptr);
        if (!link)
            return {};
        const QByteArray out = store([&](pf::Archive &ar) { link->Serialize(ar); });
        links->ReleaseLink(link, user);
        return out;
    }
};

// Ignores every change; the tests need it only as the holder of a link.
struct User : ILinkUser
{
    void OnLinkChanged(CZR_Link *, int) override { }
};

TEST_F(ContentRecords, LinkVersionFive_WithAndWithoutListAndWithARecording)
{
    User user;
    // fill builds the link through its setters and golden is the record written by hand, so the
    // writer is tested against bytes it did not produce.
    struct Case
    {
        const char *name;
        std::function<void(CZR_Link &)> fill;
        QByteArray golden;
    };
    const Case cases[] = {
        { "web, no list",
            [](CZR_Link &l) { l.SetFromText(QLatin1String(webAddress), QString(), QString(), guidOf(0x40)); },
            webLinkBytes(guidOf(0x40)) },
        { "folder with list",
            [](CZR_Link &l) {
                l.SetFromItemIdList(
                    reinterpret_cast<const pf::u8 *>(someList.constData()), 2, QStringLiteral("/data/x"));
            },
            Bytes()
                .u8(5)
                .i32(8)
                .raw(someList)
                .str("/data/x")
                .str("")
                .i32(2)
                .str("")
                .str("")
                .i32(0)
                .i32(0)
                .guid(CGuid())
                .b },
        { "recording", [](CZR_Link &l) { l.SetRecording(QStringLiteral("Start"), QByteArray("abc"), true); },
            Bytes()
                .u8(5)
                .i32(0)
                .str("")
                .str("Start")
                .i32(0x4000)
                .str("")
                .str("")
                .i32(1)
                .i32(3)
                .raw("abc")
                .guid(CGuid())
                .b },
    };
    for (const Case &c : cases) {
        CZR_Link link;
        c.fill(link);
        // Checks the writer alone; the next line reads the golden bytes through the pool and
        // writes them again. A fault in reading cannot hide behind a matching fault in writing.
        EXPECT_EQ(store([&](pf::Archive &ar) { link.Serialize(ar); }).toHex(), c.golden.toHex()) << c.name;
        EXPECT_EQ(linkAgain(c.golden, &user).toHex(), c.golden.toHex()) << c.name;
    }
    EXPECT_EQ(links->poolSize(), 0) << "each link went with its last user";
}

TEST_F(ContentRecords, SectionDrawerCabinet_WriteTheGoldenBytesAndReadThemBack)
{
    auto *cabinet = new CZRO_Cabinet;
    cabinet->setObjectGuid(guidOf(3));
    cabinet->SetName(QStringLiteral("Cab"), true);
    cabinet->setPaneIcon(CZRO_Cabinet::TreePane, guidOf(0x50));
    cabinet->setPaneIcon(CZRO_Cabinet::ListPane, guidOf(0x60));
    cabinet->setPaneIcon(CZRO_Cabinet::PreviewPane, guidOf(0x70));
    cabinet->setSkinGuid(guidOf(0x80));
    cabinet->setPaneCaption(CZRO_Cabinet::TreePane, QStringLiteral("Tree"));
    cabinet->setPaneCaption(CZRO_Cabinet::ListPane, QStringLiteral("List"));
    cabinet->setPaneCaption(CZRO_Cabinet::PreviewPane, QStringLiteral("Preview"));
    // Drawer and section attach themselves to the parent given to the constructor, so the cabinet
    // owns the whole tree and deleting it below is enough.
    auto *drawer = new CZRO_Drawer(cabinet);
    drawer->setObjectGuid(guidOf(2));
    drawer->SetName(QStringLiteral("Dr"), true);
    auto *section = new CZRO_Section(drawer);
    section->setObjectGuid(guidOf(1));
    section->SetName(QStringLiteral("Web"), true);
    section->SetWebLink(QLatin1String(webAddress), QString(), QString(), CGuid(), true);

    // Compared from the inside out: a difference in the section shows first in its own bytes and
    // not only somewhere within the cabinet.
    EXPECT_EQ(store([&](pf::Archive &ar) { section->Serialize(ar); }).toHex(), sectionBytes().toHex());
    EXPECT_EQ(store([&](pf::Archive &ar) { drawer->Serialize(ar); }).toHex(), drawerBytes().toHex());
    EXPECT_EQ(store([&](pf::Archive &ar) { cabinet->Serialize(ar); }).toHex(), cabinetBytes().toHex());
    CZRO_BaseObject::deleteOwned(cabinet);

    CZRO_Cabinet read;
    EXPECT_EQ(again(cabinetBytes(), read).toHex(), cabinetBytes().toHex());
    ASSERT_NE(read.GetSectionAt(0, 0), nullptr);
    EXPECT_EQ(read.GetSectionAt(0, 0)->link()->address(), QLatin1String(webAddress));
    EXPECT_EQ(read.paneCaption(CZRO_Cabinet::PreviewPane), QStringLiteral("Preview"));
    EXPECT_EQ(read.FindHomeSection(), nullptr) << "a version-3 record gains no Home section";
}

TEST_F(ContentRecords, TabLookRecords_GoldenBytes)
{
    CBackgroundSettings background;
    Bytes expected;
    expected.u8(1).i32(0).i32(0).i32(0).i32(-1).i32(-1).i32(-1).i32(-1).i32(-1).i32(-1).i32(1).i32(1);
    expected.raw(QByteArray(60, '\0')).i32(0).i32(0).i32(7).i32(-1).i32(-1).i32(-1);
    expected.guid(CGuid()).guid(CGuid()).i32(0).i32(0);
    const QByteArray written = store([&](pf::Archive &ar) { background.Serialize(ar); });
    // 1 version byte, 11 numbers, 60 bytes, 6 numbers, 2 GUIDs and 2 numbers: 1 + 44 + 60 + 24 +
    // 32 + 8 = 169 bytes.
    EXPECT_EQ(written.size(), CBackgroundSettings::storedSize);
    EXPECT_EQ(written.toHex(), expected.b.toHex());
    CBackgroundSettings read;
    EXPECT_EQ(again(written, read).toHex(), written.toHex());

    // The reader keeps the second occurrence of the repeated colours.
    QByteArray repeated = written;
    // 1 + 44 + 60 + 12 = 117. Only the four bytes from there on are changed and the earlier copy
    // still says -1, so a 5 in the result can only come from the later one.
    const int repeatedColor = 1 + 11 * 4 + 60 + 3 * 4; // the first text colour again
    repeated.replace(repeatedColor, 4, QByteArray("\x05\x00\x00\x00", 4));
    CBackgroundSettings second;
    load(repeated, [&](pf::Archive &ar) { second.Serialize(ar); });
    EXPECT_EQ(second.TextColors[0], 5);

    CSkinData data;
    data.Flag = 1;
    // The numbers differ within and between the strips, so a shifted or swapped field would change
    // the bytes.
    for (int i = 0; i < 20; ++i)
        data.settings.firstStrip[size_t(i)] = i;
    for (int i = 0; i < 21; ++i)
        data.settings.secondStrip[size_t(i)] = 100 + i;
    data.settings.common[6] = 7;
    data.settings.firstFont[0] = 'A';
    data.settings.bitmaps[4] = guidOf(0x20);
    data.settings.firstExtra = 11;
    data.settings.secondExtra = 12;
    Bytes skin;
    // Two records in one: the data's version 1 and its flag take 5 bytes, and the 2 that follows
    // is the version of the settings inside.
    skin.u8(1).i32(1).u8(2);
    for (int i = 0; i < 20; ++i)
        skin.i32(i);
    // The font takes a fixed 60 bytes, so the rest after the one set byte is filled with zeros.
    skin.raw(QByteArray("A") + QByteArray(59, '\0'));
    for (int i = 0; i < 21; ++i)
        skin.i32(100 + i);
    skin.raw(QByteArray(60, '\0'));
    for (int i = 0; i < 6; ++i)
        skin.i32(0);
    skin.i32(7);
    for (int i = 0; i < 4; ++i)
        skin.guid(CGuid());
    // The fifth GUID is bitmaps[4]; the two extras close the record.
    skin.guid(guidOf(0x20)).i32(11).i32(12);
    EXPECT_EQ(store([&](pf::Archive &ar) { data.Serialize(ar); }).toHex(), skin.b.toHex());
    CSkinData readData;
    EXPECT_EQ(again(skin.b, readData).toHex(), skin.b.toHex());

    // Version 1 of the settings keeps the two extras; version 0 of the data
    // is one byte.
    CSkinSettings older;
    older.firstExtra = 33;
    // Skips the 5 bytes of the outer record and drops the last 8, the two extras. With the version
    // byte set to 1 this is a complete older settings record.
    QByteArray v1 = skin.b.mid(5, skin.b.size() - 5 - 8);
    v1[0] = char(1);
    load(v1, [&](pf::Archive &ar) { older.Serialize(ar); });
    // The value set before the load stays, because version 1 has nothing to put in its place.
    EXPECT_EQ(older.firstExtra, 33);
    EXPECT_EQ(older.common[6], 7);
    CSkinData empty;
    // Any value other than the default shows that the load left the flag alone.
    empty.Flag = 9;
    load(QByteArray(1, '\0'), [&](pf::Archive &ar) { empty.Serialize(ar); });
    EXPECT_EQ(empty.Flag, 9);
}

TEST_F(ContentRecords, OlderLinks_ReadAndMapTheirKindsWithinThePairs)
{
    CZR_Link v1;
    // The oldest form opens with a base record, which the later link versions do not have. It
    // stores no kind, so the kind stays 0.
    const QByteArray oldest = Bytes().u8(1).base(guidOf(9), "scratch").i32(0).str("/x").b;
    load(oldest, [&](pf::Archive &ar) { v1.Serialize(ar); });
    EXPECT_EQ(v1.targetText(), QStringLiteral("/x"));
    EXPECT_EQ(v1.kind(), 0u);

    // stored is the kind in the file and read is the kind the link must have after loading.
    struct Row
    {
        const char *name;
        const char *text;
        pf::u32 stored;
        pf::u32 read;
    };
    // Some kinds come in pairs, and the text decides which one applies. 64 with "/home" becomes 2,
    // and 2 with "%PERSONAL%/x" becomes 64. 512 with a plain text becomes 4, while a stored 4
    // stays 4 even with a placeholder.
    const Row rows[] = {
        { "bookmark prefix", "Velunor Link\\News", 16, 16 },
        { "unresolved with a plain text", "/media/disk", 512, 4 },
        { "virtual item with a placeholder stays", "%PERSONAL%/x", 4, 4 },
        { "placeholder folder with a plain text", "/home", 64, 2 },
        { "folder with a placeholder text", "%PERSONAL%/x", 2, 64 },
        { "archive file", "%PERSONAL%/a.zip", 4096, 1024 },
        { "file", "/a.txt", 128, 8 },
    };
    for (const Row &r : rows) {
        CZR_Link link;
        load(Bytes().u8(2).i32(0).str(r.text).str("").i32(r.stored).b,
            [&](pf::Archive &ar) { link.Serialize(ar); });
        EXPECT_EQ(link.kind(), r.read) << r.name;
        EXPECT_FALSE(link.listConfirmed()) << r.name;
    }
    // The old bookmark prefix is replaced by the new one in the text while the kind stays 16. The
    // match is exact in case, so the lower-case text is left as it is.
    CZR_Link bookmark, lower;
    load(Bytes().u8(2).i32(0).str("Velunor Link\\News").str("").i32(16).b,
        [&](pf::Archive &ar) { bookmark.Serialize(ar); });
    load(Bytes().u8(2).i32(0).str("velunor link\\News").str("").i32(16).b,
        [&](pf::Archive &ar) { lower.Serialize(ar); });
    EXPECT_EQ(bookmark.targetText(), QStringLiteral("Velunor Bookmark\\News"));
    EXPECT_EQ(lower.targetText(), QStringLiteral("velunor link\\News"));
}

TEST_F(ContentRecords, OlderSectionsDrawersAndCabinets)
{
    const QByteArray link = webLinkBytes();
    // Version 1: two ignored, the flags, four ignored, two skipped lists.
    const QByteArray v1 = Bytes()
                              .u8(1)
                              .base(guidOf(1), "One")
                              .i32(1)
                              .raw(link)
                              .i32(7)
                              .i32(7)
                              .i32(0)
                              .i32(1)
                              .i32(0)
                              .i32(0)
                              .i32(0)
                              .i32(0)
                              .i32(0)
                              .i32(2)
                              .u8(0)
                              .u8(1)
                              .guid(guidOf(5))
                              .guid(guidOf(6))
                              .i32(1)
                              .guid(guidOf(7))
                              .b;
    CZRO_Section one;
    // The four extra bytes stand for whatever follows the section in a larger record. If the next
    // byte read is 't', the reader took exactly its own bytes.
    load(v1 + QByteArray("tail"), [&](pf::Archive &ar) {
        one.Serialize(ar);
        pf::u8 t = 0;
        ar >> t;
        EXPECT_EQ(t, 't') << "the lists were skipped exactly";
    });
    // Behind the two ignored sevens the flags are 0 and 1, which give no automatic caption but an
    // automatic name.
    EXPECT_FALSE(one.autoCaption());
    EXPECT_TRUE(one.autoName());
    EXPECT_FALSE(one.isHome());
    ASSERT_NE(one.link(), nullptr);

    CZRO_Section two, three;
    load(Bytes().u8(2).base(guidOf(1), "Two").i32(0).i32(1).i32(1).i32(1).i32(0).i32(0).i32(0).i32(0).b,
        [&](pf::Archive &ar) { two.Serialize(ar); });
    EXPECT_FALSE(two.isHome());
    load(Bytes()
             .u8(3)
             .base(guidOf(1), "Three")
             .i32(0)
             .i32(0)
             .i32(0)
             .i32(0)
             .i32(0)
             .i32(0)
             .i32(0)
             .i32(0)
             .i32(1)
             .b,
        [&](pf::Archive &ar) { three.Serialize(ar); });
    // Version 3 is the layout of version 2 with one more number at the end, and the 1 there is
    // what makes this section the Home section.
    EXPECT_TRUE(three.isHome());

    CZRO_Drawer empty;
    // The name is set first to show that a version-0 drawer overwrites nothing.
    empty.SetName(QStringLiteral("kept"), true);
    load(QByteArray(1, '\0'), [&](pf::Archive &ar) { empty.Serialize(ar); });
    EXPECT_EQ(empty.GetName(), QStringLiteral("kept"));
    EXPECT_TRUE(empty.children().empty());

    // Version 2: a Home section at the front of the first drawer.
    QByteArray v2 = cabinetBytes();
    // The two versions share one layout here, so changing the first byte is enough to get a
    // version-2 record.
    v2[0] = char(2);
    CZRO_Cabinet older;
    load(v2, [&](pf::Archive &ar) { older.Serialize(ar); });
    ASSERT_NE(older.drawerAt(0), nullptr);
    // The Home section comes in front of the stored one, which moves to index 1; together they
    // make the 2 sections checked below.
    EXPECT_TRUE(older.drawerAt(0)->sectionAt(0)->isHome());
    EXPECT_EQ(older.drawerAt(0)->children().size(), 2u);

    // Version 1 with display block 1: icons and captions kept, the old look
    // skipped, no skin.
    Bytes display;
    display.u8(1).guid(guidOf(0x50)).guid(guidOf(0x60)).guid(guidOf(0x70));
    // The old look contains a whole background record, so the reader has to get through it to find
    // what follows.
    display.u8(0).u8(0).raw(store([](pf::Archive &ar) {
        CBackgroundSettings b;
        b.Serialize(ar);
    }));
    // Eight optional parts, each led by a byte that says whether it is there. Only the fourth is
    // present, with 96 bytes, so a reader that skipped all or none of them would lose its place.
    for (int i = 0; i < 8; ++i) {
        display.u8(i == 3 ? 1 : 0);
        if (i == 3)
            display.raw(QByteArray(96, 'x'));
    }
    for (int i = 0; i < 23; ++i)
        display.i32(i);
    // Captions in this block are a four-byte length and the plain characters: 4 for "Tree", 0 for
    // no caption and 7 for "Preview". Their correct arrival also shows that everything before them
    // was skipped to the byte.
    display.i32(4).raw("Tree").i32(0).i32(7).raw("Preview");
    // The closing 0 is the drawer count, so no drawer follows.
    const QByteArray oldest = Bytes().u8(1).base(guidOf(3), "Old").raw(display.b).i32(99).i32(0).b;
    CZRO_Cabinet first;
    load(oldest, [&](pf::Archive &ar) { first.Serialize(ar); });
    EXPECT_EQ(first.paneIcon(CZRO_Cabinet::ListPane), guidOf(0x60));
    EXPECT_EQ(first.paneCaption(CZRO_Cabinet::TreePane), QStringLiteral("Tree"));
    EXPECT_EQ(first.paneCaption(CZRO_Cabinet::ListPane), QString());
    EXPECT_EQ(first.paneCaption(CZRO_Cabinet::PreviewPane), QStringLiteral("Preview"));
    EXPECT_EQ(first.skinGuid(), CGuid());
}

TEST_F(ContentRecords, DamagedRecords_GiveAnArchiveErrorOrDropOnlyTheDamage)
{
    struct Row
    {
        const char *name;
        QByteArray bytes;
    };
    const Row bad[] = {
        { "list larger than the record", Bytes().u8(5).i32(0x7FFFFFF0).raw("ab").b },
        { "recording larger than the record",
            Bytes().u8(5).i32(0).str("").str("x").i32(0x4000).str("").str("").i32(0).i32(0x7FFFFFF0).b },
        { "cut short", webLinkBytes().left(20) },
    };
    // Two rows announce 0x7FFFFFF0 bytes with two bytes or none behind them, and the third ends in
    // the middle of the record. All must end in the archive's exception, so that a caller has one
    // type to catch.
    for (const Row &r : bad) {
        CZR_Link link;
        EXPECT_THROW(load(r.bytes, [&](pf::Archive &ar) { link.Serialize(ar); }), pf::ArchiveException)
            << r.name;
    }

    // A list whose item runs past its end is dropped; the text stays.
    CZR_Link broken;
    // The item claims 9 bytes, but the whole list has 6.
    const QByteArray list("\x09\x00"
                          "ab"
                          "\x00\x00",
        6);
    load(Bytes()
             .u8(5)
             .i32(6)
             .raw(list)
             .str("/nowhere/x")
             .str("")
             .i32(8)
             .str("")
             .str("")
             .i32(0)
             .i32(0)
             .guid(CGuid())
             .b,
        [&](pf::Archive &ar) { broken.Serialize(ar); });
    // The list's stored length of 6 was right, so the reader still stands at the start of the text
    // after dropping the list. That is why the text survives this damage.
    EXPECT_TRUE(broken.itemIdList().isNull());
    EXPECT_EQ(broken.targetText(), QStringLiteral("/nowhere/x"));

    // A drawer whose two sections share a GUID and a name keeps both.
    const QByteArray twice
        = Bytes().u8(1).base(guidOf(2), "Dr", "Dr", "Dr").i32(2).raw(sectionBytes()).raw(sectionBytes()).b;
    CZRO_Drawer drawer;
    load(twice, [&](pf::Archive &ar) { drawer.Serialize(ar); });
    ASSERT_EQ(drawer.children().size(), 2u);
    // One of the two gets a new GUID and a new name, since siblings must differ in both.
    EXPECT_NE(drawer.GetChildAt(0)->objectGuid(), drawer.GetChildAt(1)->objectGuid());
    EXPECT_NE(drawer.GetChildAt(0)->GetName(), drawer.GetChildAt(1)->GetName());

    CZRO_Drawer negative;
    // A negative count is an error and is not taken for an empty drawer.
    EXPECT_THROW(load(Bytes().u8(1).base(guidOf(2), "Dr", "Dr", "Dr").i32(-1).b,
                     [&](pf::Archive &ar) { negative.Serialize(ar); }),
        pf::ArchiveException);
}

TEST_F(ContentRecords, ExportRecord_CarriesTheCabinetsTakenIntoTheExport)
{
    CZRO_CabinetManager manager { vrtest::unpromptedServices() };
    auto *taken = new CZRO_Cabinet;
    taken->setObjectGuid(guidOf(3));
    taken->SetName(QStringLiteral("Cab"), true);
    manager.AddChild(taken, INSERT_LAST);
    auto *left = new CZRO_Cabinet;
    left->setObjectGuid(guidOf(4));
    left->SetName(QStringLiteral("Left"), true);
    // This cabinet stays a child of the manager but is left out of the export.
    left->SetIncluded(false, true);
    manager.AddChild(left, INSERT_LAST);
    const QByteArray cabinet = Bytes()
                                   .u8(3)
                                   .base(guidOf(3), "Cab", "Cab", "Cab")
                                   .u8(2)
                                   .guid(CGuid())
                                   .guid(CGuid())
                                   .guid(CGuid())
                                   .guid(CGuid())
                                   .str("")
                                   .str("")
                                   .str("")
                                   .i32(0)
                                   .b;
    // The count in the record is the number of cabinets written, 1, and not the manager's 2
    // children. Each cabinet is stored in full, as in its own record.
    const QByteArray golden = Bytes().u8(1).i32(1).raw(cabinet).b;
    int written = 0;
    EXPECT_EQ(
        store([&](pf::Archive &ar) { written = manager.WriteExportRecord(ar); }).toHex(), golden.toHex());
    EXPECT_EQ(written, 1);
    CZRO_CabinetManager read { vrtest::unpromptedServices() };
    int count = 0;
    load(golden, [&](pf::Archive &ar) { count = read.ReadExportRecord(ar); });
    EXPECT_EQ(count, 1);
    ASSERT_EQ(read.children().size(), 1u);
    EXPECT_EQ(read.GetChildAt(0)->objectGuid(), guidOf(3));
    // The count still holds 1 from the read before, so a 0 can only come from this call.
    load(QByteArray(1, '\0'), [&](pf::Archive &ar) { count = read.ReadExportRecord(ar); });
    EXPECT_EQ(count, 0);

    CZRO_Cabinet nothing;
    nothing.SetName(QStringLiteral("kept"), true);
    load(QByteArray(1, '\0'), [&](pf::Archive &ar) { nothing.Serialize(ar); });
    EXPECT_EQ(nothing.GetName(), QStringLiteral("kept")) << "a version-0 cabinet holds nothing";
}

TEST_F(ContentRecords, LinkVersionsThreeAndFour)
{
    CZR_Link v3, v4;
    // Version 3 adds the script to the fields of version 2, and the frames stay empty.
    load(Bytes().u8(3).i32(0).str("").str("http://a/").i32(16).str("script").b,
        [&](pf::Archive &ar) { v3.Serialize(ar); });
    EXPECT_EQ(v3.script(), QStringLiteral("script"));
    EXPECT_EQ(v3.frames(), QString());
    load(
        Bytes().u8(4).i32(0).str("").str("start").i32(0x4000).str("").str("frames").i32(1).i32(2).raw("ab").b,
        [&](pf::Archive &ar) { v4.Serialize(ar); });
    EXPECT_EQ(v4.frames(), QStringLiteral("frames"));
    EXPECT_TRUE(v4.recordingProtected());
    EXPECT_EQ(v4.recording(), QByteArray("ab"));
    EXPECT_EQ(v4.loginId(), CGuid());
}

} // namespace

// Every record the readers take is written in a form that reads back as
// itself: load, store, load, store give the same bytes.
TEST_F(ContentRecords, DamagedValuesThatLoad_StoreBackToTheSameBytes)
{
    // These helpers wrap one odd link in a section and a drawer, so it is read the way a stored
    // drawer reads its links.
    const auto sectionWith = [](const QByteArray &link) {
        return Bytes().u8(4).base(guidOf(1), "S", "S", "S").i32(1).raw(link).i32(0).i32(0).i32(0).i32(0).b;
    };
    const auto drawerWith = [](const QByteArray &section) {
        return Bytes().u8(1).base(guidOf(2), "Dr", "Dr", "Dr").i32(1).raw(section).b;
    };
    const auto linkOfKind = [](qint64 kind) {
        return Bytes()
            .u8(5)
            .i32(0)
            .str("Des")
            .str("top")
            .i32(kind)
            .str("")
            .str("")
            .i32(0)
            .i32(0)
            .guid(CGuid())
            .b;
    };
    // Names of a run of U+00FF as Windows-1252 wrote them.
    const std::string ffs(40, '\xFF');
    // Points into the string above, which therefore has to outlive every record built from it.
    const char *ff = ffs.c_str();
    const QByteArray ffDrawer = Bytes().u8(1).base(guidOf(2), ff, ff, ff, ff).i32(1).raw(sectionBytes()).b;
    const QByteArray ffCabinet = Bytes()
                                     .u8(3)
                                     .base(guidOf(3), ff, ff, ff, ff)
                                     .u8(2)
                                     .guid(guidOf(0x50))
                                     .guid(guidOf(0x60))
                                     .guid(guidOf(0x70))
                                     .guid(guidOf(0x80))
                                     .str(ff)
                                     .str(ff)
                                     .str(ff)
                                     .i32(1)
                                     .raw(ffDrawer)
                                     .b;
    struct Row
    {
        const char *name;
        QByteArray drawer;
    };
    const Row rows[] = {
        // A kind that shares a bit with the links-library kinds only.
        { "kind of stray bits", drawerWith(sectionWith(linkOfKind(0x65720000))) },
        { "two links-library kinds at once", drawerWith(sectionWith(linkOfKind(0x28000))) },
        { "drawer names of U+00FF", ffDrawer },
    };
    // The first pass may tidy up a value, so its output is not compared with the input. What
    // counts is that a second pass changes nothing more; otherwise a drawer would differ after
    // each load and save.
    for (const Row &r : rows) {
        CZRO_Drawer first;
        const QByteArray once = again(r.drawer, first);
        CZRO_Drawer second;
        EXPECT_EQ(again(once, second).toHex(), once.toHex()) << r.name;
    }
    CZRO_Cabinet first;
    const QByteArray once = again(ffCabinet, first);
    // Each FF byte has to become one character: 40 bytes give 40 times U+00FF. Read as UTF-8 these
    // bytes would not be valid text.
    EXPECT_EQ(first.GetName(), QString(40, QChar(0xFF)));
    EXPECT_EQ(first.paneCaption(CZRO_Cabinet::TreePane), QString(40, QChar(0xFF)));
    CZRO_Cabinet second;
    EXPECT_EQ(again(once, second).toHex(), once.toHex()) << "cabinet names of U+00FF";
}

// A stored link into the links library reads with the list of the library's
// present place: the moved list is the one the shared link gets.
TEST_F(ContentRecords, ALinkIntoTheMovedLinksLibraryReadsItsNewList)
{
    // Answers every request with the same new list, as if the library had moved. It differs from
    // the stored list only in the four bytes "wxyz" in place of "abcd".
    struct MovingShell : CContentShell
    {
        IdList RebaseLinkLibraryPidl(const IdList &) override { return moved; }
        IdList moved = IdList::copyOf(reinterpret_cast<const pf::u8 *>("\x06\x00wxyz\x00\x00"));
    } shell;
    contentServices().shell = &shell;
    CZR_Link stored(nullptr);
    stored.SetFromItemIdList(
        reinterpret_cast<const pf::u8 *>(someList.constData()), 2, QStringLiteral("/data/x"));
    // The bytes still carry the old list, so the new one can only get into the link while ReadLink
    // runs.
    const QByteArray bytes = store([&](pf::Archive &ar) { stored.Serialize(ar); });
    User user;
    CZR_Link *link = nullptr;
    load(bytes, [&](pf::Archive &ar) { link = links->ReadLink(ar, nullptr, &user); });
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->itemIdList() == shell.moved);
    EXPECT_EQ(link->targetText(), QStringLiteral("/data/x")) << "the rest of the link stays";
    // The link is shared, so the user that took it gives it back and does not delete it.
    links->ReleaseLink(link, &user);
}
