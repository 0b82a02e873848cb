// Templates: the stored forms against bytes laid out by hand, the versions
// the reader takes, what copying and comparing leave out, and the template
// stream of an export file with its sum and version text.

#include "tests/support/GTestQt.h"

#include "desktop/exchange/ExpImpTemplate.h"
#include "desktop/file/ExportFile.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "platform/storage/CompoundFile.h"

#include <QTemporaryDir>

namespace {

// Checks stored templates against exact bytes as well as by reading them back. storeOf and
// loadInto run the same Serialize in either direction over a memory file, while i32, uidOf and raw
// build the expected bytes by hand, so a changed layout fails even when writer and reader still
// agree with each other. Expected integers are copied from memory and so follow the host's byte
// order. The last test uses a real export file instead: it writes, reads and then alters the
// template stream, each block closing the file before the next one opens it.
QByteArray i32(int v)
{
    return QByteArray(reinterpret_cast<const char *>(&v), 4);
}

// Sixteen consecutive byte values from first, so uidOf(1) is 1 to 16 and uidOf(2) is 2 to 17.
// Different arguments give different GUIDs that are easy to spot in a byte dump.
CGuid uidOf(int first)
{
    pf::u8 bytes[16];
    for (int i = 0; i < 16; ++i)
        bytes[i] = pf::u8(first + i);
    return CGuid(pf::Guid::fromBytes(bytes));
}

QByteArray raw(const CGuid &g)
{
    return QByteArray(reinterpret_cast<const char *>(g.toGuid().data()), 16);
}

template <typename T> QByteArray storeOf(T &t)
{
    pf::MemFile file;
    pf::Archive ar(&file, pf::Archive::store);
    t.Serialize(ar);
    // The archive is closed before its file gives up the bytes, so nothing can be written after
    // Detach.
    ar.Close();
    return file.Detach();
}

template <typename T> void loadInto(T &t, const QByteArray &bytes)
{
    pf::MemFile file;
    file.Attach(bytes);
    pf::Archive ar(&file, pf::Archive::load);
    t.Serialize(ar);
}

// Serves both as a null GUID and as the end mark of an object list. It must stay above kRoot,
// whose initialiser reads it.
const QByteArray kZero(16, '\0');
// An empty root node.
const QByteArray kRoot = QByteArray("\x01", 1) + i32(0) + kZero + kZero + QByteArray("\0\0", 2) + i32(0)
    + i32(0) + i32(0) + i32(0);

} // namespace

TEST(TemplateRecord, ExportTemplateBytes)
{
    CExportTemplate t;
    t.AttachToManager(nullptr);
    t.SetName(QStringLiteral("N"));
    t.SetComment(QStringLiteral("C"));
    t.SetLinkTypeOption(7, 0);
    t.SetLinkTypeOption(9, 0);
    t.reserved[0] = 5;
    t.destinationFiles << QStringLiteral("/d/x.zrx");
    CExpImpObjectEntry used;
    used.uid = uidOf(1);
    used.imageUid = uidOf(2);
    used.name = QStringLiteral("S");
    used.useCount = 2;
    t.skins.push_back(used);
    // Neither selected nor used, so it must not be stored; this is why one skin is expected back
    // although two were added.
    CExpImpObjectEntry idle = used;
    idle.uid = uidOf(3);
    idle.useCount = 0;
    t.skins.push_back(idle);
    CExpImpObjectEntry group;
    group.uid = uidOf(4);
    group.name = QStringLiteral("G");
    group.selected = 1;
    t.filterGroups.push_back(group);
    CExpImpStoreEntry bitmap;
    bitmap.uid = uidOf(5);
    bitmap.useCount = 1;
    t.bitmaps.push_back(bitmap);

    // Name and comment are length-prefixed, and the literal is split before C because \x01C would
    // read as the single hex escape 0x1C. Further down an empty list is kZero alone. After the
    // group G come three in a row: its null image GUID, the end of the groups and the empty image
    // list. The closing ints are options 8 to 10, with the 0 for option 9.
    const QByteArray base = QByteArray("\x04\x01N\x01"
                                       "C",
                                5)
        + i32(0) + i32(1) + i32(1) + i32(1) + i32(1) + i32(1) + i32(1) + i32(1) + i32(1)
        + kRoot
        // skins: the used one only, while used skins are exported
        + raw(uidOf(1)) + QByteArray("\x01S", 2) + raw(uidOf(2)) + i32(0) + i32(2)
        + kZero
        // filters, filter groups, images, bitmaps
        + kZero + raw(uidOf(4)) + QByteArray("\x01G", 2) + kZero + kZero + kZero + raw(uidOf(5)) + i32(0)
        + i32(1) + kZero + i32(1) + i32(0) + i32(1);
    // Version 2 and the five reserved ints precede the base record; the destinations follow it as
    // a two-byte 1 and the path behind its length, 8. The explicit literal lengths keep the
    // embedded zero byte, where a plain C string would end.
    const QByteArray expected = QByteArray("\x02", 1) + i32(5) + i32(0) + i32(0) + i32(0) + i32(0) + base
        + QByteArray("\x01\x00", 2) + QByteArray("\x08/d/x.zrx", 9);
    EXPECT_EQ(storeOf(t), expected);

    CExportTemplate back;
    back.AttachToManager(nullptr);
    loadInto(back, expected);
    EXPECT_EQ(back.GetName(), QStringLiteral("N"));
    EXPECT_EQ(back.GetLinkTypeOption(7), 0);
    EXPECT_EQ(back.GetLinkTypeOption(9), 0);
    ASSERT_EQ(back.skins.size(), 1u);
    EXPECT_EQ(back.skins[0].useCount, 2);
    ASSERT_EQ(back.filterGroups.size(), 1u);
    // The stored group carries no selected flag, so the reader has to set it: being in the stream
    // means being selected.
    EXPECT_EQ(back.filterGroups[0].selected, 1);
    EXPECT_EQ(back.filterGroups[0].useCount, 0);
    EXPECT_EQ(back.destinationFiles, QStringList { QStringLiteral("/d/x.zrx") });
    EXPECT_EQ(back.reserved[0], 5);

    // Without used skins the used-only skin is left out.
    t.SetExportUsedSkins(false);
    EXPECT_FALSE(storeOf(t).contains(raw(uidOf(1))));
}

TEST(TemplateRecord, OlderVersionsKeepTheLaterOptions)
{
    // Base version 1 inside export version 1: no options 8 to 10, no destinations.
    const QByteArray base = QByteArray("\x01\x00\x00", 3) + i32(1) + i32(1) + i32(1) + i32(1) + i32(1)
        + i32(1) + i32(1) + i32(1) + i32(1) + kRoot + kZero + kZero + kZero + kZero + kZero;
    const QByteArray v1 = QByteArray("\x01", 1) + i32(0) + i32(0) + i32(0) + i32(0) + i32(0) + base;
    CExportTemplate t;
    t.AttachToManager(nullptr);
    // Set to 0 because an untouched template stores 1 for these two, as the bytes in the first
    // test show. A reader that reset them to their defaults would be noticed.
    t.SetLinkTypeOption(8, 0);
    t.SetLinkTypeOption(10, 0);
    t.destinationFiles << QStringLiteral("kept");
    loadInto(t, v1);
    EXPECT_EQ(t.GetLinkTypeOption(8), 0);
    EXPECT_EQ(t.GetLinkTypeOption(10), 0);
    EXPECT_EQ(t.destinationFiles.size(), 1);

    CExportTemplate zero;
    zero.SetName(QStringLiteral("stays"));
    // Version 0 is a lone byte with nothing behind it, so the reader must stop there and leave the
    // template as it was.
    loadInto(zero, QByteArray("\x00", 1));
    EXPECT_EQ(zero.GetName(), QStringLiteral("stays"));
}

TEST(TemplateRecord, GuidListMapBytesAndReplacement)
{
    CGuidListMap map(nullptr, 8);
    map.Add(uidOf(1), { uidOf(2), uidOf(3) });
    map.Add(uidOf(4), {});
    // A second Add for the same key replaces its list instead of extending it: {2, 3} becomes {5},
    // and the key count stays at 2.
    map.Add(uidOf(1), { uidOf(5) });
    EXPECT_EQ(map.GetCount(uidOf(1)), 1);
    EXPECT_TRUE(map.Contains(uidOf(1), uidOf(5)));
    EXPECT_EQ(map.GetAt(uidOf(9), 0), CGuid());
    const QByteArray expected = i32(2) + raw(uidOf(1)) + i32(1) + raw(uidOf(5)) + raw(uidOf(4)) + i32(0);
    EXPECT_EQ(storeOf(map), expected);
    CGuidListMap back(nullptr, 8);
    // An entry present before loading, to show that the load replaces the map's content and does
    // not merge into it.
    back.Add(uidOf(7), { uidOf(7) });
    loadInto(back, expected);
    EXPECT_EQ(back.keyCount(), 2);
    EXPECT_EQ(back.GetCount(uidOf(7)), 0);
}

TEST(TemplateRecord, CopyAndCompareLeaveOutPathsPasswordsAndDestinationFlags)
{
    CExportTemplate a, b;
    a.AttachToManager(nullptr);
    b.AttachToManager(nullptr);
    a.exportPath = QStringLiteral("/x");
    a.description = QStringLiteral("d");
    a.password = QStringLiteral("secret");
    a.passwordProtection = 1;
    a.saveAsFile = 1;
    a.rssTexts[0] = QStringLiteral("t");
    a.SetName(QStringLiteral("n"));
    b.CopyFrom(a);
    EXPECT_TRUE(b.exportPath.isEmpty());
    EXPECT_TRUE(b.password.isEmpty());
    EXPECT_EQ(b.saveAsFile, 0);
    EXPECT_TRUE(b.rssTexts[0].isEmpty());
    EXPECT_EQ(b.GetName(), QStringLiteral("n"));
    EXPECT_TRUE(a.IsSameAs(b));
    b.destinationFiles << QStringLiteral("/y");
    EXPECT_FALSE(a.IsSameAs(b));

    CExportTemplate fresh;
    // Link option 3 already is 1, so setting it again must not mark the template as changed.
    // Option 11 below lies past the last one, 10, and is ignored.
    fresh.SetLinkTypeOption(3, 1);
    EXPECT_FALSE(fresh.settingsChanged());
    fresh.SetLinkTypeOption(11, 0);
    EXPECT_FALSE(fresh.settingsChanged());
    EXPECT_EQ(fresh.CountObjects(256, true), 0);
}

TEST(TemplateRecord, TemplateStreamChecksAndVersion)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.zrx"));
    CExportTemplate t;
    t.AttachToManager(nullptr);
    t.SetName(QStringLiteral("Stored"));
    {
        CExportFile file;
        ASSERT_TRUE(file.Create(nullptr, path));
        EXPECT_EQ(t.StreamTemplate(file, false, nullptr), 1);
        file.Close();
    }
    {
        CExportFile file;
        ASSERT_TRUE(file.Open(nullptr, path));
        CExportTemplate back;
        back.AttachToManager(nullptr);
        EXPECT_EQ(back.StreamTemplate(file, true, nullptr), 1);
        EXPECT_EQ(back.GetName(), QStringLiteral("Stored"));
        file.Close();
    }
    // One changed byte of the stream: -4 before any parsing.
    {
        pf::IStorage *root = nullptr;
        ASSERT_EQ(pf::openCompoundFile(path, pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE, &root), pf::S_OK);
        pf::IStream *s = nullptr;
        ASSERT_EQ(root->OpenStream(
                      QStringLiteral("ZR_ExportTemplate"), pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE, &s),
            pf::S_OK);
        char b = 0;
        s->Read(&b, 1, nullptr);
        // Flipping one bit changes the byte whatever it held. The read moved the position on by
        // one, hence the seek back before the write.
        b ^= 0x20;
        s->Seek(0, 0, nullptr);
        s->Write(&b, 1, nullptr);
        s->Release();
        root->Commit(0);
        root->Release();
    }
    {
        CExportFile file;
        ASSERT_TRUE(file.Open(nullptr, path));
        CExportTemplate back;
        back.AttachToManager(nullptr);
        back.SetName(QStringLiteral("untouched"));
        EXPECT_EQ(back.StreamTemplate(file, true, nullptr), -4);
        EXPECT_EQ(back.GetName(), QStringLiteral("untouched"));
        file.Close();
    }
}
