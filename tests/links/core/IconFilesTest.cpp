// Icons between the icon cache folder and "VR Icons", their element names,
// and the views' index cache.

#include "LinkTestSupport.h"

#include "links/core/IconFiles.h"
#include "links/core/LinkItemId.h"
#include "links/core/LinkUtilities.h"
#include "tests/support/TestFiles.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace {

// Makes the bytes of a real icon file with Qt's own encoder, so a test can compare what went into
// the storage with what came out. Different sizes give files of different length.
QByteArray icoBytes(int size, QColor colour)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // ASSERT_TRUE returns without a value and does not compile in a function that returns bytes,
    // hence EXPECT_TRUE.
    EXPECT_TRUE(image.save(&buffer, "ICO"));
    return buffer.data();
}

TEST(IconNames, TopBitsGiveLettersGToVAndDecodeBack)
{
    const QString text = QStringLiteral("0000000089ABCDEF01234567FEDCBA98");
    const QString name = IconGuidToElementName(text);
    // The 128 bits are written as two halves of 13 characters, drawn from 0-9 and A-V. The first
    // character of a half is one of 16 letters and carries 4 bits, the other 12 carry 5 each: 4 +
    // 60 = 64 bits.
    ASSERT_EQ(name.size(), 26);
    EXPECT_GE(name.at(0), u'G');
    EXPECT_LE(name.at(0), u'V');
    EXPECT_GE(name.at(13), u'G');
    EXPECT_LE(name.at(13), u'V');
    EXPECT_EQ(ElementNameToIconGuid(name), text);
    // Input that is not a full identifier gives 26 zeros, so the result has the usual length but
    // is no usable name.
    EXPECT_EQ(IconGuidToElementName(QStringLiteral("short")), QString(26, u'0'));
    // One character too few, one too many, a letter past V and a lower-case letter: each gives an
    // empty text.
    for (const QString &bad :
        { QString(25, u'0'), QString(27, u'0'), QString(25, u'0') + u'W', QString(25, u'0') + u'a' })
        EXPECT_EQ(ElementNameToIconGuid(bad), QString()) << bad.toStdString();
}

class IconStore : public testing::Test
{
protected:
    vrtest::TempDir dir;
    linktest::Module m;
    // The order of the members matters: dir has to exist before the file is made in it, and host
    // takes the pointer out of root. They are destroyed in reverse, so the storage is let go
    // before its folder.
    pf::ComPtr<pf::IStorage> root = linktest::createDesktopFile(dir.file(QStringLiteral("desk.zrd")));
    linktest::HostBrowser host { root.get() };
    QString key = QStringLiteral("00112233445566778899AABBCCDDEEFF");
    // The cached and the source file share the key as base name; that name is what links an icon
    // file to its element in the storage.
    QString cached() const { return GetIconCacheFolder() + u'/' + key + QStringLiteral(".ico"); }
    QString source() const { return dir.file(key + QStringLiteral(".ico")); }
};

TEST_F(IconStore, AStoredIcon_ExtractsToAFileThatOpensAsAnImage)
{
    vrtest::writeFileBytes(source(), icoBytes(32, Qt::blue));
    ASSERT_TRUE(StoreIconFile(&host, source()));
    // Storing changes the desktop file, so the host has to be told, once for one icon.
    EXPECT_EQ(host.changes, 1);
    ASSERT_TRUE(ExtractIconFiles(&host));
    EXPECT_EQ(vrtest::fileBytes(cached()), vrtest::fileBytes(source()));
    // Equal bytes would also hold for two broken files; decoding the result shows that it is an
    // image.
    QImageReader reader(cached());
    EXPECT_EQ(reader.read().size(), QSize(32, 32));
}

TEST_F(IconStore, AShorterReplacement_ExtractsToExactlyItsOwnBytes)
{
    // The larger icon goes in first. If its stream were not cut to the new length, the tail of the
    // 48-pixel file would follow the 16-pixel one.
    vrtest::writeFileBytes(source(), icoBytes(48, Qt::green));
    ASSERT_TRUE(StoreIconFile(&host, source()));
    const QByteArray small = icoBytes(16, Qt::red);
    vrtest::writeFileBytes(source(), small);
    QFile file(source());
    // setFileTime needs an open file, and ReadWrite opens it without emptying it, which WriteOnly
    // would do.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Both files are written within moments, so the second is moved a minute ahead to be clearly
    // newer than the stored icon.
    file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    file.close();
    ASSERT_TRUE(StoreIconFile(&host, source()));
    // With the cached copy gone, the bytes compared below can come from nowhere but the storage.
    QFile::remove(cached());
    ASSERT_TRUE(ExtractIconFiles(&host));
    EXPECT_EQ(vrtest::fileBytes(cached()), small);
}

TEST_F(IconStore, ANewerFileIsNotOverwrittenAndAnOlderOneIs)
{
    vrtest::writeFileBytes(source(), icoBytes(32, Qt::blue));
    ASSERT_TRUE(StoreIconFile(&host, source()));
    // A different image under the same name makes visible which of the two files survives.
    const QByteArray mine = icoBytes(24, Qt::yellow);
    vrtest::writeFileBytes(cached(), mine);
    QFile newer(cached());
    ASSERT_TRUE(newer.open(QIODevice::ReadWrite));
    newer.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime);
    newer.close();
    // Keeping the newer file is no failure: the extraction still returns true.
    ASSERT_TRUE(ExtractIconFiles(&host));
    EXPECT_EQ(vrtest::fileBytes(cached()), mine);

    QFile older(cached());
    ASSERT_TRUE(older.open(QIODevice::ReadWrite));
    // Two days back is older than the icon stored a moment ago, so this time the file has to be
    // replaced.
    older.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime);
    older.close();
    ASSERT_TRUE(ExtractIconFiles(&host));
    EXPECT_EQ(vrtest::fileBytes(cached()), vrtest::fileBytes(source()));
    // The extracted file takes over the modification time of the stored icon, which keeps later
    // comparisons by time meaningful. Whole seconds are compared.
    EXPECT_EQ(QFileInfo(cached()).lastModified().toSecsSinceEpoch(),
        QFileInfo(source()).lastModified().toSecsSinceEpoch());
}

TEST_F(IconStore, ClearingEmptiesTheStorageAndNoHostTouchesNothing)
{
    vrtest::writeFileBytes(source(), icoBytes(16, Qt::blue));
    ASSERT_TRUE(StoreIconFiles(&host, dir.path()));
    ASSERT_TRUE(ClearIconStorage(&host));
    // The cached file is removed so that its absence afterwards shows that nothing was extracted.
    // An empty storage still counts as success.
    QFile::remove(cached());
    ASSERT_TRUE(ExtractIconFiles(&host));
    EXPECT_FALSE(QFile::exists(cached()));
    EXPECT_FALSE(ExtractIconFiles(nullptr));
    EXPECT_FALSE(StoreIconFile(nullptr, source()));
    EXPECT_FALSE(ClearIconStorage(nullptr));
}

pf::shell::IdList itemOf(pf::u16 type, const QString &location, const pf::Guid &icon = {})
{
    ItemHeader h;
    // The high byte is the version and the low byte the type, so type 0 gives 0x0700 and type 65
    // gives 0x0741.
    h.nodeWord = pf::u16(0x0700 | type);
    h.icon = icon;
    return CreateItemId(h.toBytes(), QStringLiteral("n"), {}, location, {}, {});
}

TEST(IconIndexCache, SlotsByTypeAndKindAndEntriesByIcon)
{
    linktest::Module m;
    CIconIndexCache cache;
    // -1 is the answer for a slot that has not been filled.
    EXPECT_EQ(cache.GetIndex(0, 1), -1);
    cache.SetIndex(3, 0, 40);
    EXPECT_EQ(cache.GetIndex(4, 0), 40) << "3 and 4 share a slot";
    cache.SetIndex(5, 0, 50);
    EXPECT_EQ(cache.GetIndex(7, 0), 50) << "5 and 7 share a slot";
    // Type 65 has no slot. Setting an index for it is ignored without an error, and the lookup
    // stays at -1.
    cache.SetIndex(65, 0, 65);
    EXPECT_EQ(cache.GetIndex(65, 0), -1);
    // Type 0 is the one tested here with two kinds: kind 0 goes to slot 1 and kind 1 to slot 3.
    EXPECT_EQ(CIconIndexCache::SlotOf(0, 1), 3);
    EXPECT_EQ(CIconIndexCache::SlotOf(9, 2), 2);
    EXPECT_EQ(CIconIndexCache::SlotOf(0, 0), 1);
    EXPECT_EQ(CIconIndexCache::SlotOf(10, 0), 6);
    EXPECT_EQ(CIconIndexCache::SlotOf(2, 0), 7);

    const pf::shell::IdList web = itemOf(0, QStringLiteral("http://example.org/"));
    // Without an icon of its own the item is filed under its type and the kind of its location,
    // here 0 and 2, so items alike in both share the index.
    cache.Store(web.data(), 7);
    EXPECT_EQ(cache.GetIndex(0, 2), 7);
    const pf::Guid icon = pf::Guid::fromWords(1, 2, 3, 4);
    const pf::shell::IdList own = itemOf(0, QStringLiteral("http://example.org/"), icon);
    // An item with its own icon is looked up by that icon and does not fall back to the 7 in its
    // type's slot; -1 means its image has yet to be fetched.
    EXPECT_EQ(cache.Lookup(own.data()), -1);
    cache.Store(own.data(), 99);
    EXPECT_EQ(cache.Lookup(own.data()), 99);
    // The entry by icon was stored beside the slot and did not replace it.
    EXPECT_EQ(cache.Lookup(web.data()), 7);
}

} // namespace
