// The library's own item identifiers and the text form of item lists.

#include "LinkTestSupport.h"

#include "links/core/LinkItemId.h"
#include "links/core/LinkPidl.h"

#include <QtEndian>

namespace {

ItemHeader header(pf::u16 type, pf::u16 version = 0x07)
{
    ItemHeader h;
    // Version in the high byte, type in the low byte: 0x07 and 65 give 0x0741.
    h.nodeWord = pf::u16((version << 8) | type);
    // The two identifiers and the three dates all differ, so an accessor that reads the wrong
    // field gives a wrong value instead of passing by chance.
    h.node = pf::Guid::fromWords(1, 2, 3, 4);
    h.icon = pf::Guid::fromWords(5, 6, 7, 8);
    h.created = 1.0;
    h.modified = 2.0;
    h.third = 3.0;
    return h;
}

IdList item(pf::u16 type = 0, const QString &title = QString(), pf::u16 version = 0x07)
{
    // The texts are passed in the order in which the item stores them: name, comment, location, a
    // fourth text, title.
    return CreateItemId(header(type, version).toBytes(), QStringLiteral("A"), QString(),
        QStringLiteral("page.htm"), QString(), title);
}

TEST(ItemId, TheBuilder_LaysOutThePartsExample)
{
    const IdList id = item();
    ASSERT_FALSE(id.isNull());
    const pf::u8 *p = id.data();
    // The item starts with a 16-bit size that counts itself: 2 + 118 bytes of node data = 120.
    EXPECT_EQ(qFromLittleEndian<pf::u16>(p), 120);
    EXPECT_EQ(id.size(), 122u) << "followed by the two-byte terminator";
    // The node data begins after the size field and repeats its own length at offset 80, without
    // those two bytes.
    EXPECT_EQ(qFromLittleEndian<pf::u32>(p + 2 + 80), 118u);
    // Five offsets of 4 bytes follow at 84, so the texts begin at 84 + 20 = 104. Each ends in a
    // zero byte: "A" takes 2 (106), the empty comment 1 (107), "page.htm" 9 (116), the empty
    // fourth text 1 (117) and the empty title 1, which makes 118.
    const pf::u32 offsets[] = { 104, 106, 107, 116, 117 };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(qFromLittleEndian<pf::u32>(p + 2 + 84 + 4 * i), offsets[i]);
    // The 16 bytes at offset 4 are the signature by which IsLinkItemId tells the library's own
    // items from others.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(p + 2 + 4), 16),
        QByteArray(reinterpret_cast<const char *>(CLSID_VelunorLink.data()), 16));
    EXPECT_TRUE(IsLinkItemId(p));
    // The type in the low byte is masked away, so the result is 0x0700 and not 7.
    EXPECT_EQ(GetItemVersion(p), 0x0700);
    EXPECT_EQ(GetItemName(p), QStringLiteral("A"));
    EXPECT_EQ(GetItemLocation(p), QStringLiteral("page.htm"));
    pf::Guid icon;
    GetItemGuid(p, &icon);
    EXPECT_EQ(icon, pf::Guid::fromWords(5, 6, 7, 8));
}

TEST(ItemId, ASignatureThatDiffersInOneByte_IsForeignButItsNameStillReads)
{
    IdList id = item(0, QStringLiteral("Title"));
    QByteArray bytes = id.toByteArray();
    // 2 bytes of size field and 4 before the signature, then its byte 7. One changed bit is
    // enough.
    bytes[2 + 4 + 7] = char(bytes[2 + 4 + 7] ^ 1);
    const IdList foreign = IdList::parse(bytes);
    const pf::u8 *p = foreign.data();
    EXPECT_FALSE(IsLinkItemId(p));
    EXPECT_EQ(GetItemTitle(p), QString());
    // Preset to another value to show that the identifier is cleared for a foreign item, not left
    // as the caller had it.
    pf::Guid icon = pf::Guid::fromWords(9, 9, 9, 9);
    GetItemGuid(p, &icon);
    EXPECT_TRUE(icon.isNull());
    // The name and the node pointer do not depend on the signature, so getting a name is no proof
    // that the item is the library's own.
    EXPECT_EQ(GetItemName(p), QStringLiteral("A"));
    EXPECT_EQ(GetItemNode(p), p + 2);
}

QByteArray legacy(pf::u16 type, const QByteArray &name)
{
    // The old form has a fixed size with fields at fixed places: type at 2, name at 4, comment at
    // 259, location at 514. Filling with zeros ends each text, and the two extra bytes end the
    // list.
    QByteArray bytes(int(kLegacyItemSize) + 2, '\0');
    qToLittleEndian<pf::u16>(pf::u16(kLegacyItemSize), bytes.data());
    qToLittleEndian<pf::u16>(type, bytes.data() + 2);
    // Replacing as many bytes as are put in keeps the array's length, so the later fields stay in
    // place.
    bytes.replace(4, name.size(), name);
    bytes.replace(259, 7, "comment");
    bytes.replace(514, 8, "http://x");
    return bytes;
}

TEST(ItemId, LegacyItems_ReadTheirFieldsAndTheNameCutOnACopy)
{
    // 100 bytes from offset 4 stay clear of the comment at 259, but exceed the 65 characters the
    // accessor returns.
    const QByteArray bytes = legacy(0, QByteArray(100, 'n'));
    const IdList id = IdList::parse(bytes);
    ASSERT_FALSE(id.isNull());
    EXPECT_TRUE(IsLinkItemId(id.data()));
    EXPECT_EQ(GetItemName(id.data()), QString(65, u'n'));
    EXPECT_EQ(GetItemComment(id.data()), QStringLiteral("comment"));
    EXPECT_EQ(GetItemLocation(id.data()), QStringLiteral("http://x"));
    // An old item holds no node data of the newer layout, so there is nothing to point to.
    EXPECT_EQ(GetItemNode(id.data()), nullptr);
    EXPECT_EQ(id.toByteArray(), bytes) << "no accessor writes into the item";
    // Without a signature the type helps decide: an old item of type 3 is not taken for the
    // library's own.
    EXPECT_FALSE(IsLinkItemId(IdList::parse(legacy(3, "x")).data()));
}

TEST(ItemId, Version01_HasNoTitleButItsCommentReadsBothWays)
{
    QByteArray h = header(0, 0x01).toBytes();
    // A title is passed in, yet an item of version 01 answers with an empty one; its comment is
    // still readable.
    IdList id = CreateItemId(h, QStringLiteral("N"), QStringLiteral("C"), QStringLiteral("L"),
        QStringLiteral("S"), QStringLiteral("T"));
    const pf::u8 *p = id.data();
    EXPECT_TRUE(IsLinkItemId(p));
    EXPECT_EQ(GetItemTitle(p), QString());
    EXPECT_EQ(GetItemComment(p), QStringLiteral("C"));
    EXPECT_EQ(GetNodeComment(p + 2, id.size() - 2), QStringLiteral("C"));
    EXPECT_EQ(GetNodeTitle(p + 2, id.size() - 2), QString());
    EXPECT_EQ(GetNodeType(p + 2, id.size() - 2), 0);
    // 0 is a valid type, so a header that cannot be read needs a different answer.
    EXPECT_EQ(GetNodeType(p + 2, 50), 0xFFFF) << "too short for its header";
}

TEST(ItemId, HostileOffsetsAndSizes_GiveEmptyTexts)
{
    const QByteArray good = item(0, QStringLiteral("Title")).toByteArray();
    struct Row
    {
        const char *name;
        int at;
        pf::u32 value;
    };
    // The places are entries of the offset table: 84 is the name, 84 + 8 the location and 84 + 16
    // the title, each 2 further on because of the size field.
    const Row rows[] = {
        { "nameOffsetPastTheItem", 2 + 84, 5000 },
        { "titleOffsetAtTheLastByte", 2 + 100, 119 },
        { "hugeOffset", 2 + 92, 0xFFFFFFF0 },
    };
    for (const Row &row : rows) {
        // Each row starts from a fresh copy, so the damages do not add up.
        QByteArray bytes = good;
        qToLittleEndian<pf::u32>(row.value, bytes.data() + row.at);
        const IdList id = IdList::parse(bytes);
        // Parsing follows the item sizes and not the offsets inside, so such an item does become a
        // list and the accessors have to check the bounds themselves.
        ASSERT_FALSE(id.isNull()) << row.name;
        // The intact texts have 1 + 5 + 8 = 14 characters. The bound leaves room for them but not
        // for a text that ran far outside the item.
        EXPECT_EQ(
            GetItemName(id.data()).size() + GetItemTitle(id.data()).size() + GetItemLocation(id.data()).size()
                < 20,
            true)
            << row.name;
    }
    // An item too short for the header: every accessor answers empty.
    QByteArray small = QByteArray::fromHex("0800000722220000") + QByteArray(2, '\0');
    // The size field says 8 and counts itself, which leaves 6 bytes where the header needs 104.
    const IdList tiny = IdList::parse(small);
    EXPECT_FALSE(IsLinkItemId(tiny.data()));
    EXPECT_EQ(GetItemName(tiny.data()), QString());
    EXPECT_EQ(GetItemNode(tiny.data()), nullptr);
    // A text without its terminator inside the item.
    QByteArray open = good;
    // The last two bytes end the list, so the third from the end is the title's own zero. A reader
    // that ran on would meet the list's zeros and return "Titlex"; the expected answer is empty.
    open[open.size() - 3] = 'x';
    EXPECT_EQ(GetItemTitle(IdList::parse(open).data()), QString());
}

TEST(ItemId, AVirtualFoldersLocation_KeepsItsBytes)
{
    // For type 3 the location is raw bytes carried one per character. Latin-1 maps each byte to
    // the character of the same value, so nothing may be converted on the way.
    const QString bytes = QString::fromLatin1("\\@\x80\xFF\x01");
    const IdList id = CreateItemId(header(3).toBytes(), QStringLiteral("V"), {}, bytes, {}, {});
    EXPECT_EQ(GetItemLocation(id.data()), bytes);
}

TEST(ItemId, TextsTooLongForTheSizeField_GiveNoItem)
{
    linktest::Module m;
    // The size field has 16 bits and ends at 65535. A wrapped size would make a broken list, so
    // the builder shows a message and returns a null list.
    const IdList id = CreateItemId(header(0).toBytes(), QString(70000, u'x'), {}, {}, {}, {});
    EXPECT_TRUE(id.isNull());
    EXPECT_EQ(m.prompts.textIds(), QList<int> { 108 });
}

TEST(ComparePidls, OwnItemsCompareByTheirTextsWhenDeep)
{
    IdList a = item();
    QByteArray other = a.toByteArray();
    other[2 + 56] = char(other[2 + 56] + 1); // another creation date
    IdList b = IdList::parse(other);
    // The deep comparison looks at the texts and so overlooks the date; the other one sees the
    // difference.
    EXPECT_TRUE(ComparePidls(a.data(), b.data(), true));
    EXPECT_FALSE(ComparePidls(a.data(), b.data(), false));
    EXPECT_FALSE(ComparePidls(a.data(), nullptr, true));
    EXPECT_TRUE(ComparePidls(a.data(), a.data(), false));
}

// ---- the text form

IdList listOf(const QList<QByteArray> &items)
{
    QByteArray bytes;
    for (const QByteArray &data : items) {
        QByteArray cb(2, '\0');
        // The size counts its own two bytes: "abc" is written as 5.
        qToLittleEndian<pf::u16>(pf::u16(data.size() + 2), cb.data());
        bytes += cb + data;
    }
    return IdList::parse(bytes + QByteArray(2, '\0'));
}

TEST(PidlText, RoundTripsEveryByte)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    // The second item consists of the escape character itself and the third of a single zero byte,
    // the two cases an escaping most easily loses.
    const IdList list = listOf({ all, QByteArray("\\\\"), QByteArray(1, '\0') });
    const QByteArray text = PidlToText(list.data());
    // A zero byte is written as \@, so the two-byte terminator of the list shows up as \@\@.
    EXPECT_TRUE(text.endsWith("\\@\\@"));
    EXPECT_FALSE(text.contains('\0'));
    const IdList back = PidlFromText(text);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.toByteArray(), list.toByteArray());
    // An empty list is nothing but its terminator and has a text of its own, unlike the empty
    // text, which gives no list.
    EXPECT_EQ(PidlToText(IdList::empty().data()), QByteArray("\\@\\@"));
}

TEST(PidlText, BadTexts_GiveNoList)
{
    const QByteArray text = PidlToText(listOf({ QByteArray("abc") }).data());
    const QByteArray rows[] = {
        text.left(text.size() - 2), // the last pair cut off
        text.left(text.size() - 1), // a backslash alone at the end
        QByteArray("\\@"), // one byte
        QByteArray(),
        QByteArray("\\F\\@abc\\@\\@"), // an item size past the end
        text + "zz", // bytes after the terminator
    };
    for (const QByteArray &bad : rows)
        EXPECT_TRUE(PidlFromText(bad).isNull()) << bad.toStdString();
}

TEST(PidlWalk, CountsFromOneAndCopiesTheWholeListForZero)
{
    const IdList list = listOf({ QByteArray("a"), QByteArray("bb"), QByteArray("ccc") });
    EXPECT_EQ(GetPidlItem(list.data(), 1), list.data());
    // The third item has 3 bytes of data and 2 of size.
    EXPECT_EQ(pf::shell::itemSize(GetPidlItem(list.data(), 3)), 5);
    // Position 5 lies past the terminator and gives null.
    EXPECT_EQ(GetPidlItem(list.data(), 5), nullptr);
    EXPECT_EQ(CopyPidlItems(list.data(), 0).toByteArray(), list.toByteArray());
    EXPECT_EQ(CopyPidlItems(list.data(), 2).count(), 2);
    const IdList empty = IdList::empty();
    // The position after the last item yields the terminator; in an empty list that is already
    // position 1. A caller has to check the item size, not just for null.
    EXPECT_EQ(GetPidlItem(empty.data(), 1), empty.data());
    EXPECT_EQ(GetLastPidlItem(empty.data()), nullptr);
    // A missing half makes the whole result null; the other half is not copied by itself.
    EXPECT_TRUE(ConcatPidls(list.data(), nullptr).isNull());
    EXPECT_EQ(ConcatPidls(list.data(), list.data()).count(), 6);
}

TEST(PidlWalk, FeedSideItemsAreKnownByTheirLastItem)
{
    const IdList side = item(65);
    const IdList plain = item(1);
    EXPECT_TRUE(IsFeedSideItem(side.data()));
    EXPECT_FALSE(IsFeedSideItem(plain.data()));
    EXPECT_FALSE(IsFeedSideItem(IdList::empty().data()));
}

TEST(PidlParse, WithoutADesktopResolverNothingIsParsed)
{
    linktest::Module m;
    IdList list;
    // The failure comes back as a code, and the list stays null.
    EXPECT_EQ(ParseDisplayNameToPidl(QStringLiteral("/"), &list), pf::HResult(0x80070002));
    EXPECT_TRUE(list.isNull());
}

} // namespace
