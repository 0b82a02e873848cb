// Node records: the nested tree record in every version, the flat record and
// its lists, the feed password's stored forms, and placing flat records in
// the tree.

#include "LinkTestSupport.h"

#include "links/core/NodeObj.h"
#include "platform/crypto/DataProtection.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"

#include <QFileInfo>

#include <functional>

namespace {

using linktest::addNode;

// The three identifiers differ from one another, so a reader that takes one into the wrong field,
// or skips one, fails the comparison.
const pf::Guid kNode = pf::Guid::fromWords(0x11111111, 0x22222222, 0x33333333, 0x44444444);
const pf::Guid kIcon = pf::Guid::fromWords(0xA1A2A3A4, 0xB1B2B3B4, 0xC1C2C3C4, 0xD1D2D3D4);
const pf::Guid kLogin = pf::Guid::fromWords(1, 2, 3, 4);

QByteArray stored(const std::function<void(pf::Archive &)> &write)
{
    pf::MemFile file;
    {
        // The inner scope ends the archive before Detach() takes the bytes, so nothing is taken
        // from the file while the archive is still attached to it.
        pf::Archive ar(&file, pf::Archive::store);
        write(ar);
        ar.Close();
    }
    return file.Detach();
}

// Reads the bytes with `read`, then checks that exactly the sentinel is left.
void readAll(const QByteArray &bytes, const std::function<void(pf::Archive &)> &read)
{
    pf::MemFile file;
    file.Attach(bytes);
    pf::Archive ar(&file, pf::Archive::load);
    read(ar);
    // Callers store 0xC0FFEE directly behind the record. A reader that takes a byte too few or too
    // many leaves the archive misplaced, so this word comes out different or the read throws.
    pf::u32 sentinel = 0;
    ar >> sentinel;
    EXPECT_EQ(sentinel, 0xC0FFEEu) << "the record was not read exactly";
}

// Writes the 16 bytes bare, with no length in front, as the fixed-size identifier fields of both
// record kinds need.
void guid(pf::Archive &ar, const pf::Guid &g)
{
    ar.Write(g.data(), 16);
}

// A tree record of a version as a writer of that version made it.
void treeRecord(pf::Archive &ar, int version, pf::u16 type, const QString &name,
    const std::function<void(pf::Archive &)> &children = {})
{
    // The first word holds the version in its high byte and the type in its low byte: version 0x0C
    // with type 8 gives 0x0C08.
    ar << pf::u16((version << 8) | type) << name << QStringLiteral("comment") << QStringLiteral("http://x/");
    // Versions outside this set, 0x08 among them, end after the word and three texts. The fields
    // below build on each other, so each later version adds to what the earlier one wrote.
    const bool full = version == 0x07 || (version >= 0x09 && version <= 0x0C);
    if (!full)
        return;
    ar << QStringLiteral("script") << QStringLiteral("title") << QStringLiteral("feed");
    guid(ar, kNode);
    guid(ar, kIcon);
    if (version >= 0x09)
        guid(ar, kLogin);
    ar << 1.5 << 2.5 << 3.5;
    // The data block is its length followed by that many bytes, so the 3 must match the "abc"
    // written next.
    ar << pf::u32(3);
    ar.Write("abc", 3);
    if (version >= 0x0A) {
        // The second of the four words is the update interval, which the version test expects back
        // as 60. The password goes in as clear text here, so reading it back also covers values
        // that were never protected.
        ar << pf::u32(1) << pf::u32(60) << pf::u32(7) << pf::u32(1);
        ar << QStringLiteral("user") << QStringLiteral("clear secret");
    }
    // A date is a status word and then its value. Status 0 reads back as valid, while an unset
    // date is stored with status 2.
    if (version >= 0x0B)
        ar << pf::i32(0) << 4.5;
    if (version >= 0x0C)
        ar << pf::u32(9);
    // The callback must write the child count itself, and then for each child a type word followed
    // by its record. Without a callback a count of 0 closes the record.
    if (children) {
        children(ar);
    } else {
        ar << pf::i32(0);
    }
}

// One row for each version: the flags say which groups of fields the reader must fill, and a false
// flag means the field must keep its empty or default value.
struct TreeRow
{
    const char *name;
    int version;
    bool full;
    bool login;
    bool feed;
    bool updated;
    bool unread;
};

class TreeRecordVersion : public testing::TestWithParam<TreeRow>
{
};

TEST_P(TreeRecordVersion, ReadsTheFieldsItsVersionCarries)
{
    const TreeRow row = GetParam();
    linktest::Module m;
    const QByteArray bytes = stored([&](pf::Archive &ar) {
        treeRecord(ar, row.version, 0, QStringLiteral("Folder"));
        ar << pf::u32(0xC0FFEE);
    });
    NodeData node(&m.factory);
    // Taken before reading, because a record that carries no identifier must leave the node with
    // the one it was constructed with.
    const pf::Guid fresh = node.m_guidNode;
    // The second argument admits virtual folders and the last one feed-side nodes. The pointer
    // arguments are optional outputs, such as the icon map and the count of branches that were too
    // deep.
    readAll(bytes,
        [&](pf::Archive &ar) { node.SerializeTree(ar, true, nullptr, nullptr, 0, nullptr, false, true); });
    EXPECT_EQ(node.m_strName, QStringLiteral("Folder"));
    EXPECT_EQ(node.m_strLocation, QStringLiteral("http://x/"));
    EXPECT_EQ(node.m_strScript, row.full ? QStringLiteral("script") : QString());
    EXPECT_EQ(node.m_guidNode, row.full ? kNode : fresh);
    EXPECT_EQ(node.m_guidIcon, row.full ? kIcon : pf::Guid());
    EXPECT_EQ(node.m_guidLogin, row.login ? kLogin : pf::Guid());
    EXPECT_EQ(node.m_pData, row.full ? QByteArray("abc") : QByteArray());
    EXPECT_EQ(node.m_nUpdateInterval, row.feed ? 60u : 0u);
    EXPECT_EQ(node.m_strFeedUser, row.feed ? QStringLiteral("user") : QString());
    EXPECT_EQ(node.m_strFeedPassword, row.feed ? QStringLiteral("clear secret") : QString());
    EXPECT_EQ(node.m_dtFeedUpdated.status, row.updated ? pf::OleDate::valid : pf::OleDate::null);
    EXPECT_EQ(node.m_nUnread, row.unread ? 9u : 0u);
}

// The last four rows are versions without the full set of fields. Their sentinel comes right after
// the location, so a reader that tried to go on would run into it and fail.
const TreeRow kTreeRows[] = {
    { "v07", 0x07, true, false, false, false, false },
    { "v09", 0x09, true, true, false, false, false },
    { "v0A", 0x0A, true, true, true, false, false },
    { "v0B", 0x0B, true, true, true, true, false },
    { "v0C", 0x0C, true, true, true, true, true },
    { "v00", 0x00, false, false, false, false, false },
    { "v06", 0x06, false, false, false, false, false },
    { "v08", 0x08, false, false, false, false, false },
    { "v0D", 0x0D, false, false, false, false, false },
};
INSTANTIATE_TEST_SUITE_P(Rows, TreeRecordVersion, testing::ValuesIn(kTreeRows), vrtest::RowName());

TEST(TreeRecord, Version07_IsWrittenAsVersion0CWithEmptyFeedFields)
{
    linktest::Module m;
    NodeData node(&m.factory);
    readAll(stored([&](pf::Archive &ar) {
        treeRecord(ar, 0x07, 1, QStringLiteral("Feed"));
        ar << pf::u32(0xC0FFEE);
    }),
        [&](pf::Archive &ar) { node.SerializeTree(ar, true, nullptr, nullptr, 0, nullptr, false, true); });
    // The password is left out, so the bytes depend on the record alone and can be compared with a
    // fixed expectation.
    const QByteArray written = stored([&](pf::Archive &ar) {
        node.SerializeTree(ar, true, nullptr, nullptr, 0, nullptr, false, true, NodeData::PasswordForm::omit);
    });
    const QByteArray expected = stored([&](pf::Archive &ar) {
        // The type 1 survives while the version rises from 0x07 to 0x0C, so the word becomes
        // 0x0C01. The login identifier that the old record lacked is written as a null one.
        ar << pf::u16(0x0C01) << QStringLiteral("Feed") << QStringLiteral("comment")
           << QStringLiteral("http://x/") << QStringLiteral("script") << QStringLiteral("title")
           << QStringLiteral("feed");
        guid(ar, kNode);
        guid(ar, kIcon);
        guid(ar, pf::Guid());
        ar << 1.5 << 2.5 << 3.5 << pf::u32(3);
        ar.Write("abc", 3);
        ar << pf::u32(0) << pf::u32(0) << pf::u32(0) << pf::u32(0) << QString() << QString();
        // The unset update date is status 2 with value 0.0. The two zeros behind it are the unread
        // count and the child count.
        ar << pf::i32(2) << 0.0 << pf::u32(0) << pf::u32(0);
    });
    EXPECT_EQ(written.toHex(), expected.toHex());
}

TEST(TreeRecord, Names_AreCutAt64CharactersAndTheRootIsAlwaysNamedVelunorBookmark)
{
    linktest::Module m;
    // These 70 characters take 71 UTF-16 units, because the emoji fills units 64 and 65. A plain
    // cut at 64 units would keep only its first half, so the name must fall back to 63.
    const QString seventy = QString(63, u'a') + QString::fromUtf8("\xF0\x9F\x98\x80") + QString(6, u'b');
    NodeData folder(&m.factory);
    readAll(stored([&](pf::Archive &ar) {
        treeRecord(ar, 0x0C, 0, seventy);
        ar << pf::u32(0xC0FFEE);
    }),
        [&](pf::Archive &ar) { folder.SerializeTree(ar, true, nullptr, nullptr, 0, nullptr, false, true); });
    // The 64th character would be half of a surrogate pair.
    EXPECT_EQ(folder.m_strName, QString(63, u'a'));

    NodeData root(&m.factory);
    readAll(stored([&](pf::Archive &ar) {
        // Type 8 is the root. Its stored name is read but not kept, whatever the file says.
        treeRecord(ar, 0x0C, 8, QStringLiteral("Something else"));
        ar << pf::u32(0xC0FFEE);
    }),
        [&](pf::Archive &ar) { root.SerializeTree(ar, true, nullptr, nullptr, 0, nullptr, false, true); });
    EXPECT_EQ(root.m_strName, QStringLiteral("Velunor Bookmark"));
    EXPECT_EQ(root.type(), links::nodeRoot);
}

// Counts the levels below the node: 0 for a leaf, otherwise one more than its deepest child. The
// given node itself is not counted.
int deepestLevel(const NodeData *node)
{
    int deepest = 0;
    for (const NodeData *child : node->children())
        deepest = std::max(deepest, 1 + deepestLevel(child));
    return deepest;
}

TEST(TreeRecord, ABranch35LevelsDeep_KeepsThirtyLevelsAndSaysTooDeep)
{
    linktest::Module m;
    NodeData *node = m.root();
    for (int i = 1; i <= 35; ++i)
        node = addNode(node, 0, QStringLiteral("Level %1").arg(i));
    // Stored after the deep branch. It can be read properly only if the reader still consumes the
    // bytes of the levels it drops.
    addNode(m.root(), 0, QStringLiteral("Sibling"));
    const QByteArray bytes = stored([&](pf::Archive &ar) {
        m.root()->SerializeTree(ar, true, nullptr, nullptr, 0, nullptr, false, true);
        ar << pf::u32(0xC0FFEE);
    });
    NodeData *read = new NodeData(&m.factory, 8);
    int tooDeep = 0;
    readAll(bytes,
        [&](pf::Archive &ar) { read->SerializeTree(ar, true, nullptr, nullptr, 0, &tooDeep, false, true); });
    // Levels 31 to 35 are lost, yet the counter stands at 1: it counts the branch that was cut,
    // not each node dropped from it.
    EXPECT_EQ(tooDeep, 1);
    EXPECT_EQ(deepestLevel(read), 30);
    EXPECT_EQ(read->children().size(), 2u);
    read->release();
}

// The two switches are those given to the writing call. `children` is how many direct children of
// the root must then be found in the record.
struct FilterRow
{
    const char *name;
    bool includeVirtual;
    bool includeFeedSide;
    int children;
};

class TreeRecordFilter : public testing::TestWithParam<FilterRow>
{
};

TEST_P(TreeRecordFilter, CountsOnlyTheChildrenWritten)
{
    const FilterRow row = GetParam();
    linktest::Module m;
    // Each switch removes two of these six types and the two pairs do not overlap, so with both
    // off 6 - 2 - 2 = 2 children remain.
    for (pf::u16 type : { 0, 3, 6, 65, 2, 66 })
        addNode(m.root(), type, QStringLiteral("T%1").arg(type));
    // Child 1 has type 3, a virtual folder. The extra node shows that leaving out a virtual folder
    // leaves out its content too.
    addNode(m.root()->children()[1], 0, QStringLiteral("inside virtual"));
    const QByteArray bytes = stored([&](pf::Archive &ar) {
        // The stored child count must match the children that pass the filter. If it counted
        // skipped ones as well, the reader would look for records that are not there.
        m.root()->SerializeTree(
            ar, row.includeVirtual, nullptr, nullptr, 0, nullptr, false, row.includeFeedSide);
        ar << pf::u32(0xC0FFEE);
    });
    NodeData *read = new NodeData(&m.factory, 8);
    readAll(bytes,
        [&](pf::Archive &ar) { read->SerializeTree(ar, true, nullptr, nullptr, 0, nullptr, false, true); });
    EXPECT_EQ(int(read->children().size()), row.children);
    // The total includes the root and the nested node: with everything written it is 1 + 6 + 1 =
    // 8, without virtual folders 1 + 4 + 0 = 5.
    EXPECT_EQ(
        read->CountItems(true, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, true),
        1 + row.children + (row.includeVirtual ? 1 : 0));
    read->release();
}

const FilterRow kFilterRows[] = {
    { "everything", true, true, 6 },
    { "noVirtual", false, true, 4 },
    { "noFeedSide", true, false, 4 },
    { "neither", false, false, 2 },
};
INSTANTIATE_TEST_SUITE_P(Rows, TreeRecordFilter, testing::ValuesIn(kFilterRows), vrtest::RowName());

TEST(TreeRecord, IconMap_HoldsTheTextOfEveryWrittenIcon)
{
    linktest::Module m;
    addNode(m.root(), 0, QStringLiteral("With icon"))->m_guidIcon = kIcon;
    addNode(m.root(), 0, QStringLiteral("Without"));
    IconKeyMap icons(17);
    stored([&](pf::Archive &ar) {
        m.root()->SerializeTree(ar, true, &icons, nullptr, 0, nullptr, false, true);
    });
    // Nodes with a null icon identifier, here the root and "Without", must add no entry.
    EXPECT_EQ(icons.count(), 1);
    // The key is the identifier's four words in upper-case hex, joined without separators or
    // braces.
    EXPECT_TRUE(icons.contains(QStringLiteral("A1A2A3A4B1B2B3B4C1C2C3C4D1D2D3D4")));
}

TEST(TreeRecord, DamagedRecords_ThrowTheArchiveErrorAndAllocateNothingHuge)
{
    linktest::Module m;
    addNode(addNode(m.root(), 1, QStringLiteral("Feed")), 0, QStringLiteral("Child"))->m_pData = "data";
    const QByteArray good = stored([&](pf::Archive &ar) {
        m.root()->SerializeTree(ar, true, nullptr, nullptr, 0, nullptr, false, true);
    });
    // Tries each length from 0 to one byte short of the whole, so the data runs out once at every
    // position: inside words, texts, identifiers and the nested children. Each of these must throw
    // and not give a partial tree as a success.
    for (qsizetype cut = 0; cut < good.size(); ++cut) {
        // A new node for each cut, since a read that throws may already have filled some fields or
        // added children.
        NodeData *read = new NodeData(&m.factory, 8);
        pf::MemFile file;
        file.Attach(good.left(cut));
        pf::Archive ar(&file, pf::Archive::load);
        EXPECT_THROW(
            read->SerializeTree(ar, true, nullptr, nullptr, 0, nullptr, false, true), pf::ArchiveException)
            << "cut at " << cut;
        read->release();
    }
    // A data block that claims 2 GB where a few bytes are left.
    QByteArray huge = stored([&](pf::Archive &ar) {
        ar << pf::u16(0x0C00) << QString() << QString() << QString() << QString() << QString() << QString();
        guid(ar, kNode);
        guid(ar, kIcon);
        guid(ar, kLogin);
        // The length says 2147483647 bytes and only two follow. The reader has to fail on what is
        // really left in the archive, not reserve the claimed size first.
        ar << 1.0 << 1.0 << 1.0 << pf::u32(0x7FFFFFFF);
        ar.Write("xy", 2);
    });
    NodeData node(&m.factory);
    pf::MemFile file;
    file.Attach(huge);
    pf::Archive ar(&file, pf::Archive::load);
    EXPECT_THROW(
        node.SerializeTree(ar, true, nullptr, nullptr, 0, nullptr, false, true), pf::ArchiveException);
}

TEST(TreeRecord, ChildrenWithoutANodeObject_AreReadAndDropped)
{
    linktest::Module m;
    const QByteArray bytes = stored([&](pf::Archive &ar) {
        treeRecord(ar, 0x07, 8, QString(), [](pf::Archive &ar) {
            // The count covers the three records of the first loop and the two of the second. Each
            // child is named twice, by the type word in front and by the type inside its own
            // record.
            ar << pf::i32(5);
            for (pf::u16 type : { 65, 4, 0 }) {
                ar << type;
                treeRecord(ar, 0x07, type, QStringLiteral("T%1").arg(type));
            }
            // Codes of folders whose records name a type without an object.
            for (pf::u16 recordType : { 8, 5 }) {
                ar << pf::u16(0);
                treeRecord(ar, 0x0C, recordType, QStringLiteral("R%1").arg(recordType));
            }
        });
        // With the sentinel behind all five children, the test also proves that the four dropped
        // records were read to their end.
        ar << pf::u32(0xC0FFEE);
    });
    NodeData *read = new NodeData(&m.factory, 8);
    readAll(bytes,
        [&](pf::Archive &ar) { read->SerializeTree(ar, true, nullptr, nullptr, 0, nullptr, false, true); });
    // A version-0x07 record has no feed-side objects.
    ASSERT_EQ(read->children().size(), 1u);
    EXPECT_EQ(read->children()[0]->m_strName, QStringLiteral("T0"));
    read->release();
}

TEST(TreeRecord, Children_KeepTheirStoredNodeGuidOrGetAFreshOne)
{
    linktest::Module m;
    const QByteArray bytes = stored([&](pf::Archive &ar) {
        treeRecord(ar, 0x0C, 8, QString(), [](pf::Archive &ar) {
            ar << pf::i32(2);
            // Two children in one parent, each with its own version word: the reader must choose
            // the fields for each record separately. Version 0x06 ends after the location and so
            // brings no identifier.
            for (int version : { 0x0C, 0x06 }) {
                ar << pf::u16(0);
                treeRecord(ar, version, 0, QStringLiteral("V%1").arg(version));
            }
        });
        ar << pf::u32(0xC0FFEE);
    });
    NodeData *read = new NodeData(&m.factory, 8);
    readAll(bytes,
        [&](pf::Archive &ar) { read->SerializeTree(ar, true, nullptr, nullptr, 0, nullptr, false, true); });
    ASSERT_EQ(read->children().size(), 2u);
    EXPECT_EQ(read->children()[0]->m_guidNode, kNode);
    // A record too old to carry one gets its own.
    EXPECT_FALSE(read->children()[1]->m_guidNode.isNull());
    EXPECT_NE(read->children()[1]->m_guidNode, kNode);
    read->release();
}

// ---- the feed password

QString storedPassword(const QByteArray &record)
{
    pf::MemFile file;
    file.Attach(record);
    pf::Archive ar(&file, pf::Archive::load);
    pf::u16 word = 0;
    ar >> word;
    for (int i = 0; i < 6; ++i)
        ar.ReadString();
    // 48 bytes are the three 16-byte identifiers and 24 the three dates of 8 bytes each.
    ar.readBytes(48 + 24);
    pf::u32 length = 0;
    ar >> length;
    // Skips the data block together with the four 4-byte feed words behind it. The text read next
    // is the feed user, and the one after it the password.
    ar.readBytes(length + 16);
    ar.ReadString();
    return ar.ReadString();
}

TEST(FeedPassword, HostStream_StoresItProtectedAndReadsItBack)
{
    linktest::Module m;
    NodeData node(&m.factory, 1);
    node.m_strFeedPassword = QStringLiteral("sésame");
    const QByteArray bytes = stored([&](pf::Archive &ar) {
        node.SerializeTree(
            ar, true, nullptr, nullptr, 0, nullptr, false, true, NodeData::PasswordForm::protect);
    });
    const QString text = storedPassword(bytes);
    EXPECT_TRUE(text.startsWith(QStringLiteral("50465031"))) << text.toStdString(); // "PFP1"
    // The clear text must be absent from the whole record, not only from the password field.
    EXPECT_FALSE(bytes.contains("sésame"));
    EXPECT_FALSE(bytes.contains(QStringLiteral("sésame").toUtf8()));
    QFileInfo key(pf::crypto::protectionKeyPath());
    // Storing with protection has created the key file by now. No read or write bit may be set for
    // group or others, since whoever reads the key could recover the passwords.
    EXPECT_EQ(
        key.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
        QFile::Permissions());

    NodeData read(&m.factory);
    // The sentinel is appended only here, as the record above was stored without one. The reading
    // call names no password form: the reader tells a protected value by its content.
    readAll(bytes + stored([](pf::Archive &ar) { ar << pf::u32(0xC0FFEE); }),
        [&](pf::Archive &ar) { read.SerializeTree(ar, true, nullptr, nullptr, 0, nullptr, false, true); });
    EXPECT_EQ(read.m_strFeedPassword, QStringLiteral("sésame"));

    const QByteArray exported = stored([&](pf::Archive &ar) {
        node.SerializeTree(ar, true, nullptr, nullptr, 0, nullptr, false, true, NodeData::PasswordForm::omit);
    });
    // Omitting the password still writes an empty text, so the layout of the record stays the
    // same.
    EXPECT_EQ(storedPassword(exported), QString());
}

TEST(FeedPassword, StoredValues_ReadAsTheirKindSays)
{
    const QString ours = ProtectFeedPassword(QStringLiteral("secret"));
    QString tampered = ours;
    // Swaps the last digit for a different one, '0' for '1' and anything else for '0'. The text
    // keeps its length and stays valid hex, so only a check of the content can reject it.
    tampered[tampered.size() - 1] = tampered.back() == u'0' ? u'1' : u'0';
    const QString windows = QStringLiteral("01000000D08C9DDF0115D1118C7A00C04FC297EB0100000000");
    EXPECT_EQ(ReadFeedPassword(ours), QStringLiteral("secret"));
    EXPECT_EQ(ReadFeedPassword(tampered), QString());
    EXPECT_EQ(ReadFeedPassword(windows), QString());
    EXPECT_EQ(ReadFeedPassword(QStringLiteral("plain words")), QStringLiteral("plain words"));
    // Made of hex digits only, but without a mark of a protected form, so it must come back
    // unchanged as an ordinary password.
    EXPECT_EQ(ReadFeedPassword(QStringLiteral("CAFE")), QStringLiteral("CAFE"));
    // An empty password stays empty, so having no password is not turned into a protected value.
    EXPECT_EQ(ProtectFeedPassword(QString()), QString());
}

// ---- flat records

void flatRecord(pf::Archive &ar, int version, pf::u16 type, const QString &path, const QString &location)
{
    // Each version starts with the word and four texts. The versions that fall to the default case
    // below end there.
    ar << pf::u16((version << 8) | type) << path << QStringLiteral("Name") << QStringLiteral("comment")
       << location;
    // The login identifier goes between the icon and the three dates, so it shifts the dates when
    // present. Only version 0x09 asks for it.
    const auto guidsAndDates = [&](bool login) {
        guid(ar, kNode);
        guid(ar, kIcon);
        if (login)
            guid(ar, kLogin);
        ar << 1.5 << 2.5 << 3.5;
    };
    switch (version) {
    case 0x01:
        guidsAndDates(false);
        break;
    case 0x02:
    case 0x05:
        ar << QStringLiteral("script") << QStringLiteral("title");
        guidsAndDates(false);
        break;
    case 0x06:
    case 0x07:
    case 0x08:
    case 0x09:
        ar << QStringLiteral("script") << QStringLiteral("title") << QStringLiteral("feed")
           << QStringLiteral("x1") << QStringLiteral("x2");
        // Version 0x08 alone has one more text at this spot. A reader that missed it would take
        // its bytes for the node identifier.
        if (version == 0x08)
            ar << QStringLiteral("tenth");
        guidsAndDates(version == 0x09);
        // From version 0x07 on, a length and that many data bytes close the record.
        if (version >= 0x07) {
            ar << pf::u32(2);
            ar.Write("db", 2);
        }
        break;
    default:
        break;
    }
}

// The text fields hold what must be found after reading, not what was stored. An empty string
// stands both for a field the version lacks and for one the reader drops.
struct FlatRow
{
    const char *name;
    int version;
    const char *script;
    const char *title;
    const char *feed;
    bool guids;
    bool login;
    const char *data;
};

class FlatRecordVersion : public testing::TestWithParam<FlatRow>
{
};

TEST_P(FlatRecordVersion, ReadsTheFieldsItsVersionCarries)
{
    const FlatRow row = GetParam();
    CNodeObj record;
    const pf::Guid fresh = record.m_guidNode;
    readAll(stored([&](pf::Archive &ar) {
        // The path has two components, which gives level 1, and type 4 must come back as 0.
        flatRecord(ar, row.version, 4, QStringLiteral("Velunor Bookmark\\Work"), QStringLiteral("page.htm"));
        ar << pf::u32(0xC0FFEE);
    }),
        [&](pf::Archive &ar) { record.Serialize(ar); });
    EXPECT_EQ(record.m_wType, 0) << "type 4 reads as 0, the high byte as 0";
    EXPECT_EQ(record.m_strName, QStringLiteral("Name"));
    EXPECT_EQ(record.m_nLevel, 1);
    EXPECT_EQ(record.m_strScript, QString::fromLatin1(row.script));
    EXPECT_EQ(record.m_strTitle, QString::fromLatin1(row.title));
    EXPECT_EQ(record.m_strFeedText, QString::fromLatin1(row.feed));
    EXPECT_EQ(record.m_guidIcon, row.guids ? kIcon : pf::Guid());
    // Versions without identifiers must leave the constructed one in place. Version 0x00 is left
    // out of that comparison, so nothing is fixed here about its identifier.
    if (row.guids) {
        EXPECT_EQ(record.m_guidNode, kNode);
    } else if (row.version != 0x00) {
        EXPECT_EQ(record.m_guidNode, fresh);
    }
    EXPECT_EQ(record.m_guidLogin, row.login ? kLogin : pf::Guid());
    EXPECT_EQ(record.m_data, QByteArray(row.data));
}

const FlatRow kFlatRows[] = {
    { "v00", 0x00, "", "", "", false, false, "" },
    { "v01", 0x01, "", "", "", true, false, "" },
    { "v02_titleDropped", 0x02, "script", "", "", true, false, "" },
    { "v03", 0x03, "", "", "", false, false, "" },
    { "v04", 0x04, "", "", "", false, false, "" },
    { "v05", 0x05, "script", "title", "", true, false, "" },
    { "v06", 0x06, "script", "title", "feed", true, false, "" },
    { "v07", 0x07, "script", "title", "feed", true, false, "db" },
    { "v08_tenthTextDropped", 0x08, "script", "title", "feed", true, false, "db" },
    { "v09", 0x09, "script", "title", "feed", true, true, "db" },
    { "v0A", 0x0A, "", "", "", false, false, "" },
};
INSTANTIATE_TEST_SUITE_P(Rows, FlatRecordVersion, testing::ValuesIn(kFlatRows), vrtest::RowName());

TEST(FlatRecord, Version01_SplitsTheScriptOffTheLocation)
{
    CNodeObj record;
    readAll(stored([&](pf::Archive &ar) {
        flatRecord(
            ar, 0x01, 0, QStringLiteral("Velunor Bookmark"), QStringLiteral("page.htm javascript:go()"));
        ar << pf::u32(0xC0FFEE);
    }),
        [&](pf::Archive &ar) { record.Serialize(ar); });
    // Version 0x01 has no script field, so the script sits behind the address in the same text.
    // The blank between the two belongs to neither part.
    EXPECT_EQ(record.m_strLocation, QStringLiteral("page.htm"));
    EXPECT_EQ(record.m_strScript, QStringLiteral("javascript:go()"));
    EXPECT_EQ(StripJavascript(QStringLiteral("javascript:go()")), QString());
    // Leading blanks are ignored, but the case of the prefix matters.
    EXPECT_TRUE(IsJavascriptLocation(QStringLiteral("  javascript:x")));
    EXPECT_FALSE(IsJavascriptLocation(QStringLiteral("JavaScript:x")));
}

TEST(FlatRecord, OldRootName_IsReplacedOnlyAsTheLeadingComponent)
{
    // The level is the number of separators in the path, and a separator at the very end does not
    // count: "a\b\" gives 1. The old name must match a whole first component, so
    // "VelunorTreeHouse" stays as it is.
    const struct
    {
        const char *stored;
        const char *read;
        int level;
    } rows[] = {
        { "VelunorTree\\Work", "Velunor Bookmark\\Work", 1 },
        { "VelunorTree", "Velunor Bookmark", 0 },
        { "VelunorTreeHouse\\Work", "VelunorTreeHouse\\Work", 1 },
        { "Mine\\VelunorTree\\x", "Mine\\VelunorTree\\x", 2 },
        { "a\\b\\", "a\\b\\", 1 },
    };
    for (const auto &row : rows) {
        CNodeObj record;
        readAll(stored([&](pf::Archive &ar) {
            flatRecord(ar, 0x09, 0, QString::fromLatin1(row.stored), QString());
            ar << pf::u32(0xC0FFEE);
        }),
            [&](pf::Archive &ar) { record.Serialize(ar); });
        EXPECT_EQ(record.m_strPath, QString::fromLatin1(row.read)) << row.stored;
        EXPECT_EQ(record.m_nLevel, row.level) << row.stored;
    }
}

TEST(FlatRecordList, IsWrittenWithTheClassTagThenItsReference)
{
    NodeRecordList list;
    list.push_back(std::make_unique<CNodeObj>());
    list.push_back(std::make_unique<CNodeObj>());
    // Fixed identifiers: a random one can hold the bytes of the tag looked for.
    list[0]->m_guidNode
        = pf::Guid { 0x11111111, 0x2222, 0x3333, 0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55 };
    list[1]->m_guidNode
        = pf::Guid { 0x66666666, 0x7777, 0x7777, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77 };
    const QByteArray bytes = stored([&](pf::Archive &ar) { WriteNodeRecordList(ar, list); });
    // The header is the count 2, the new-class mark FFFF, schema 1, the name length 8 and then the
    // class name, with each word stored low byte first.
    EXPECT_TRUE(bytes.startsWith(QByteArray::fromHex("0200FFFF01000800") + QByteArray("CNodeObj")));
    // Later objects refer to the class by its index 1 with the high bit set, 0x8001, stored as 01
    // 80. The search starts at 16 to pass the 8 header bytes and the 8 letters of the name.
    const qsizetype second = bytes.indexOf(QByteArray::fromHex("0180"), 16);
    ASSERT_GT(second, 0);
    // The bytes 00 09 are the word 0x0900: flat records are written as version 0x09, here with
    // type 0.
    EXPECT_EQ(bytes.mid(second + 2, 2), QByteArray::fromHex("0009")) << "the second record's version word";

    NodeRecordList read;
    readAll(bytes + stored([](pf::Archive &ar) { ar << pf::u32(0xC0FFEE); }),
        [&](pf::Archive &ar) { ReadNodeRecordList(ar, read); });
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1]->m_guidNode, list[1]->m_guidNode);
}

TEST(FlatRecordList, ARepeatedObjectOrAHugeCount_IsAnArchiveError)
{
    NodeRecordList one;
    one.push_back(std::make_unique<CNodeObj>());
    QByteArray repeated = stored([&](pf::Archive &ar) { WriteNodeRecordList(ar, one); });
    // Raises the stored count from 1 to 2, so the reader goes on to the reference appended next.
    // The class takes index 1 and the first object index 2. The list owns its records singly and
    // cannot hold the same one twice.
    repeated[0] = 2;
    repeated += QByteArray::fromHex("0200"); // the first object again
    NodeRecordList read;
    pf::MemFile file;
    file.Attach(repeated);
    pf::Archive ar(&file, pf::Archive::load);
    EXPECT_THROW(ReadNodeRecordList(ar, read), pf::ArchiveException);

    pf::MemFile huge;
    // FFFF in the 16-bit count says that a 32-bit one follows, here 0x7FFFFFFF, with no records
    // behind it. The reader must throw and not make room for that many.
    huge.Attach(QByteArray::fromHex("FFFFFFFFFF7F"));
    pf::Archive hugeAr(&huge, pf::Archive::load);
    NodeRecordList none;
    EXPECT_THROW(ReadNodeRecordList(hugeAr, none), pf::ArchiveException);
}

// ---- placing flat records

std::unique_ptr<CNodeObj> record(const QString &path, pf::u16 type = 0)
{
    auto r = std::make_unique<CNodeObj>();
    r->m_strPath = path;
    r->m_strName = path.mid(path.lastIndexOf(u'\\') + 1);
    r->m_wType = type;
    r->m_nLevel = pf::u16(CountPathLevels(path));
    return r;
}

TEST(CreateNodesFromList, PlacesRecordsLevelByLevelAndRenamesClashesWithTheirChildren)
{
    linktest::Module m;
    addNode(m.root(), 0, QStringLiteral("News"));
    NodeRecordList records;
    // The deepest record comes first and its parents later, so the result must not depend on the
    // order of the list. Paths with and without the root's name mean the same tree.
    records.push_back(record(QStringLiteral("News\\Sport\\Football")));
    records.push_back(record(QStringLiteral("News\\Sport")));
    records.push_back(record(QStringLiteral("Velunor Bookmark\\News")));
    records.push_back(record(QStringLiteral("Feeds"), 1));
    ASSERT_TRUE(m.root()->CreateNodesFromList(records, nullptr, nullptr));
    // A successful import takes all the records out of the caller's list.
    EXPECT_TRUE(records.empty());
    NodeData *copy = NodeData::FindNodeByPath(
        m.root(), QStringLiteral("Velunor Bookmark\\Copy of News\\Sport\\Football"));
    ASSERT_NE(copy, nullptr);
    // `copy` is the Football node: Copy of News is at depth 1, Sport at 2 and Football at 3. The
    // children followed the renamed folder, and the News that was there before stays empty.
    EXPECT_EQ(copy->GetDepth(), 3);
    EXPECT_EQ(
        NodeData::FindNodeByPath(m.root(), QStringLiteral("Velunor Bookmark\\News"))->children().size(), 0u);
    EXPECT_EQ(NodeData::FindNodeByPath(m.root(), QStringLiteral("Velunor Bookmark")), m.root());
    EXPECT_EQ(copy->GetFullPath(), QStringLiteral("Velunor Bookmark\\Copy of News\\Sport\\Football"));
}

TEST(CreateNodesFromList, ADeepRecordIsDroppedWithOneMessageAndAnUnknownTypeEndsTheImport)
{
    linktest::Module m;
    NodeRecordList records;
    QString path = QStringLiteral("L1");
    for (int i = 2; i <= 33; ++i)
        path += QStringLiteral("\\L%1").arg(i);
    QString prefix;
    // Makes one record for each prefix, "L1", "L1\L2" and so on up to 33 components, so each level
    // has its parent in the list.
    for (const QString &part : path.split(u'\\')) {
        prefix = prefix.isEmpty() ? part : prefix + u'\\' + part;
        records.push_back(record(prefix));
    }
    ASSERT_TRUE(m.root()->CreateNodesFromList(records, nullptr, nullptr));
    EXPECT_EQ(deepestLevel(m.root()), 30);
    // Levels 31 to 33 are dropped, yet the user sees one message. The import still returns true,
    // because going too deep costs only the records concerned.
    EXPECT_EQ(m.prompts.textIds(), QList<int> { 36107 });
    EXPECT_TRUE(m.prompts.last().text.contains(QStringLiteral("root is 30.")));

    NodeRecordList bad;
    // Type 8, the root, cannot be placed from a flat record. Unlike a record that is too deep, it
    // makes the whole call return false.
    bad.push_back(record(QStringLiteral("Odd"), 8));
    EXPECT_FALSE(m.root()->CreateNodesFromList(bad, nullptr, nullptr));
}

TEST(CountItems, CountsByKindAndLeavesHiddenNodesOutUnlessAsked)
{
    linktest::Module m;
    addNode(m.root(), 0, QStringLiteral("empty"));
    addNode(m.root(), 0, QStringLiteral("file"), QStringLiteral("/home/u/a.txt"));
    addNode(m.root(), 9, QStringLiteral("web"), QStringLiteral("http://example.org/"));
    addNode(addNode(m.root(), 3, QStringLiteral("virtual")), 1, QStringLiteral("feed"));
    addNode(m.root(), 65, QStringLiteral("hidden feed"));
    int links = 0, virtuals = 0, feeds = 0, empty = 0, addresses = 0, files = 0;
    // The 6 are the root, its four visible children and the feed inside the virtual folder; the
    // type 65 node is left out. The three links are split further into one empty, one address and
    // one file.
    EXPECT_EQ(
        m.root()->CountItems(true, &links, &virtuals, nullptr, &feeds, nullptr, &empty, &addresses, &files),
        6);
    EXPECT_EQ(links, 3);
    EXPECT_EQ(virtuals, 1);
    EXPECT_EQ(feeds, 1);
    EXPECT_EQ(empty, 1);
    EXPECT_EQ(addresses, 1);
    EXPECT_EQ(files, 1);
    // Cleared so that the 2 expected below comes from the second call alone.
    feeds = 0;
    // With virtual folders off and hidden nodes on, the seven nodes lose only the virtual folder
    // itself, which gives 6. The feed inside it still counts, and with the hidden one makes two
    // feeds.
    EXPECT_EQ(m.root()->CountItems(
                  false, nullptr, nullptr, nullptr, &feeds, nullptr, nullptr, nullptr, nullptr, true),
        6);
    EXPECT_EQ(feeds, 2);
}

} // namespace
