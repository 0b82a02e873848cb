/*
 * Checks the cache's file side: names and keys made from addresses, the index that ties keys to
 * copies, and the saving and parsing of feed files. Entries go into a map with FeedCacheSet,
 * SaveFeedFileMap writes the map to the index and LoadFeedFileMap reads it back. Between the two,
 * ResetFeedFileMap empties the memory, so that whatever is found afterwards came from the disk.
 * That map is shared by the whole process, which is why the fixture resets it before and after
 * each test. Outside tools, a Python reader and sha256sum, supply expected values that do not
 * depend on the tested code.
 */
#include "links/feeds/FeedFiles.h"
#include "links/feeds/FeedCodes.h"
#include "links/feeds/RSS_Feed.h"

#include "tests/support/GTestQt.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <unistd.h>

namespace {

// A reader of the index written from its published layout, not from ours.
const char *const kIndexReader = R"(
import sys, struct, json
data = open(sys.argv[1], 'rb').read()
pos = 0
def take(fmt):
    global pos
    v = struct.unpack_from('<' + fmt, data, pos)[0]
    pos += struct.calcsize(fmt)
    return v
def text():
    n = take('B')
    if n == 0xFF:
        n = take('H')
        if n == 0xFFFF:
            n = take('I')
    global pos
    s = data[pos:pos + n].decode('utf-8')
    pos += n
    return s
count = take('H')
if count == 0xFFFF:
    count = take('I')
pairs = [[text(), text()] for _ in range(count)]
assert pos == len(data), 'trailing bytes'
print(json.dumps(pairs))
)";

// Gives an empty array both for an empty file and for one that cannot be opened, so a comparison
// proves something only when the expected content is not empty.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the old content, since WriteOnly truncates; the file is flushed and closed when f goes
// out of scope. The function has to return void because ASSERT_TRUE leaves it with a bare return.
// That ends the helper, not the calling test.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A fresh cache folder and map for each test.
class FeedFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(FeedCacheFolder(false)).removeRecursively();
        ResetFeedFileMap();
        // Asked for after the removal: the tests write straight into this folder, so it has to
        // exist again by now.
        folder = FeedCacheFolder(true);
        ASSERT_FALSE(folder.isEmpty());
    }
    void TearDown() override { ResetFeedFileMap(); }
    // Writes one byte instead of nothing, because a lookup passes over empty files.
    QString cacheFile(const QString &name)
    {
        const QString path = folder + u'/' + name;
        writeBytes(path, "x");
        return path;
    }
    // Holds the path without a trailing slash; users add their own.
    QString folder;
};

} // namespace

TEST_F(FeedFilesTest, CacheFolderIsPrivate)
{
    EXPECT_TRUE(folder.endsWith(QStringLiteral("/Velunor/VrLink_RSS")));
    // Masks out three permission bits and expects none of them set: no reading by group or others,
    // no writing by others.
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
        QFile::Permissions());
}

TEST(FeedCacheName, NamesFromAddresses)
{
    struct Row
    {
        QString address;
        QString name;
    };
    const Row rows[] = {
        { QStringLiteral("http://www.example.com/news/rss.xml"),
            QStringLiteral("example_com_news_rss_xml.oif") },
        { QStringLiteral("www.example.com/news/rss.xml"), QStringLiteral("example_com.oif") },
        { QStringLiteral("https://feeds.example.org/a?b=c|d"),
            QStringLiteral("feeds_example_org_a_b=c_d.oif") },
        { QStringLiteral("http://host:8080/x"), QStringLiteral("host_x.oif") },
    };
    for (const Row &r : rows)
        EXPECT_EQ(FeedCacheFileName(r.address), r.name) << r.address.toStdString();
    const QString longName = FeedCacheFileName(QStringLiteral("http://h.example/") + QString(300, u'a'));
    // The long name is cut to 100 characters, and the four of ".oif" come on top, so the suffix
    // survives the cut.
    EXPECT_EQ(longName.size(), 104);
    EXPECT_TRUE(longName.endsWith(QStringLiteral(".oif")));
}

TEST(FeedCacheKey, KeysCarryTheAccount)
{
    QByteArray digest;
    // The expected hash comes from the system's tool, fed with the password as its input. Its line
    // goes on after the digest, hence the cut to the first 64 characters, the length of a SHA-256
    // in hex.
    ASSERT_EQ(vrtest::runTool(QStringLiteral("sha256sum"), {}, &digest, nullptr, "secret"), 0);
    const QString hex = QString::fromLatin1(digest.left(64));
    struct Row
    {
        QString user, password, key;
    };
    const QString a = QStringLiteral("http://x/feed");
    // The account goes in front of the address, closed by '@'. A password appears as its hash
    // after "::", even when there is no user name; without either, the key is the address itself.
    const Row rows[] = {
        { QString(), QString(), a },
        { QStringLiteral("ann"), QString(), QStringLiteral("ann@") + a },
        { QStringLiteral("ann"), QStringLiteral("secret"), QStringLiteral("ann::") + hex + u'@' + a },
        { QString(), QStringLiteral("secret"), QStringLiteral("::") + hex + u'@' + a },
    };
    for (const Row &r : rows)
        EXPECT_EQ(MakeFeedFileKey(a, r.user, r.password), r.key)
            << r.user.toStdString() << r.password.toStdString();
}

TEST_F(FeedFilesTest, TwoAccountsOfOneAddressGetTwoFiles)
{
    const QString address = QStringLiteral("http://www.example.com/feed");
    const QString plain = MakeFeedFileKey(address, QString(), QString());
    const QString other = MakeFeedFileKey(address, QStringLiteral("bob"), QStringLiteral("pw"));
    const QString first = FeedCachePathForNewKey(plain, address);
    EXPECT_EQ(first, folder + QStringLiteral("/example_com_feed.oif"));
    // Registers the first path before the second is asked for, as it would be in use once the
    // first account's copy exists.
    FeedCacheSet(plain, first);
    const QString second = FeedCachePathForNewKey(other, address);
    EXPECT_NE(second, first);
    EXPECT_TRUE(second.startsWith(folder + QStringLiteral("/example_com_feed")));
    // Eight more characters set the second name apart: "example_com_feed.oif" has 20, so the other
    // has 28 and still begins with the same readable part.
    EXPECT_EQ(second.size(), first.size() + 8);
}

TEST_F(FeedFilesTest, IndexReadsBackByteExactAgainstAnOutsideReader)
{
    struct Row
    {
        const char *name;
        int entries;
        int keyLength;
    };
    // The sizes sit at the steps of the length prefix. Up to 254 one byte is enough; 255 is
    // written as FF followed by two bytes, which serve up to 65534. The entry count starts with
    // two bytes, so 65535 equals the mark FFFF and needs the four-byte form after it.
    const Row rows[] = {
        { "empty", 0, 0 },
        { "254", 1, 254 },
        { "255", 1, 255 },
        { "65533", 1, 65533 },
        { "65534", 1, 65534 },
        { "65535 entries", 65535, 4 },
    };
    for (const Row &r : rows) {
        ResetFeedFileMap();
        // The file must really exist, because loading the index drops entries whose file is gone.
        const QString path = cacheFile(QStringLiteral("f.oif"));
        for (int i = 0; i < r.entries; ++i) {
            // A single key is one letter repeated to the wanted length. Many keys are numbers
            // padded to five digits, such as "00042", which keeps them distinct and equally long.
            const QString key
                = r.entries == 1 ? QString(r.keyLength, u'k') : QString::number(i).rightJustified(5, u'0');
            FeedCacheSet(key, path);
        }
        ASSERT_TRUE(SaveFeedFileMap()) << r.name;
        const QByteArray first = fileBytes(FeedCacheIndexPath());
        QByteArray out, err;
        // The reader fails with a non-zero exit if bytes are left over, so a result of 0 also
        // proves that the index ends exactly after its last entry.
        ASSERT_EQ(vrtest::runTool(QStringLiteral("/usr/bin/python3"),
                      { QStringLiteral("-c"), QString::fromLatin1(kIndexReader), FeedCacheIndexPath() }, &out,
                      &err),
            0)
            << r.name << err.constData();
        const QJsonArray pairs = QJsonDocument::fromJson(out).array();
        ASSERT_EQ(pairs.size(), r.entries) << r.name;
        for (const QJsonValue &p : pairs)
            EXPECT_EQ(p.toArray()[1].toString(), path) << r.name;
        // Loaded again and written again: the same bytes.
        ResetFeedFileMap();
        LoadFeedFileMap();
        EXPECT_EQ(FeedCacheKeys().size(), r.entries) << r.name;
        if (r.entries == 1) {
            EXPECT_EQ(FeedCacheKeys().value(0).size(), r.keyLength) << r.name;
        }
        ASSERT_TRUE(SaveFeedFileMap());
        // Byte equality is asked for just where there is at most one entry, as no order can differ
        // there. With many entries only the size is compared, which the order does not change.
        if (r.entries <= 1) {
            EXPECT_EQ(fileBytes(FeedCacheIndexPath()), first) << r.name;
        } else {
            EXPECT_EQ(fileBytes(FeedCacheIndexPath()).size(), first.size()) << r.name;
        }
    }
}

TEST_F(FeedFilesTest, DamagedIndexKeepsWhatWasReadAndDropsGoneFiles)
{
    const QString present = cacheFile(QStringLiteral("a.oif"));
    struct Row
    {
        const char *name;
        QByteArray bytes;
        int entries;
    };
    const QByteArray p = present.toUtf8();
    // One entry by hand: length 1, "k", the path's length, the path. A single length byte is
    // enough as long as the path is shorter than 255 bytes.
    const QByteArray entry = QByteArray(1, char(1)) + "k" + char(p.size()) + p;
    // "good" announces two entries, but the second names a file that does not exist and is
    // dropped. "cut" announces five and breaks off inside the second, leaving the first. The next
    // two claim a text and a count of 4294967295 with almost nothing behind them, so neither
    // number may be trusted for reading or allocating. The explicit sizes are needed where the
    // bytes include a zero, which would end a C string.
    const Row rows[] = {
        { "good", QByteArray("\x02\x00", 2) + entry + QByteArray(1, char(1)) + "g" + "\x0c/nowhere.oif", 1 },
        { "cut", QByteArray("\x05\x00", 2) + entry + "\x01", 1 },
        { "4 GB text", QByteArray("\x01\x00\xff\xff\xff\xff\xff\xff\xff", 9) + "abc", 0 },
        { "huge count", QByteArray("\xff\xff\xff\xff\xff\xff", 6), 0 },
        { "empty file", QByteArray(), 0 },
    };
    for (const Row &r : rows) {
        writeBytes(FeedCacheIndexPath(), r.bytes);
        ResetFeedFileMap();
        LoadFeedFileMap();
        EXPECT_EQ(FeedCacheKeys().size(), r.entries) << r.name;
    }
}

TEST_F(FeedFilesTest, LookupSkipsEmptyAndMissingFiles)
{
    const QString full = cacheFile(QStringLiteral("full.oif"));
    const QString empty = folder + QStringLiteral("/empty.oif");
    writeBytes(empty, QByteArray());
    FeedCacheSet(QStringLiteral("a"), full);
    FeedCacheSet(QStringLiteral("b"), empty);
    FeedCacheSet(QStringLiteral("c"), folder + QStringLiteral("/gone.oif"));
    EXPECT_EQ(FeedCacheLookup(QStringLiteral("a")), full);
    EXPECT_TRUE(FeedCacheLookup(QStringLiteral("b")).isEmpty());
    EXPECT_TRUE(FeedCacheLookup(QStringLiteral("c")).isEmpty());

    CRSS_Feed feed;
    EXPECT_EQ(feed.GetItemFilePath(QStringLiteral("a"), QString(), QString()), full);
    // A feed built with a file path of its own is not looked up in the cache: key "a" is still
    // registered, yet the answer is empty and m_itemFile is unchanged.
    CRSS_Feed local(QString(), QStringLiteral("/some/file.xml"));
    EXPECT_TRUE(local.GetItemFilePath(QStringLiteral("a"), QString(), QString()).isEmpty());
    EXPECT_EQ(local.m_itemFile, QStringLiteral("/some/file.xml"));
}

TEST_F(FeedFilesTest, SaveToFileKeepsTheOldFileOnFailure)
{
    vrtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("headlines.xml"));
    writeBytes(path, "old content");
    CRSS_Feed never;
    // A feed that was never filled is turned down before the target is touched, so the old content
    // survives.
    EXPECT_EQ(never.SaveToFile(path), FeedNothingToWrite);
    EXPECT_EQ(fileBytes(path), QByteArray("old content"));

    CRSS_Feed feed;
    ASSERT_EQ(feed.ParseText(QByteArray("<rss version=\"2.0\"><channel><title>T</title>"
                                        "<item><title>one</title></item></channel></rss>")),
        FeedOk);
    // Set by hand to show that a failed save leaves the mark standing and a successful one clears
    // it.
    feed.m_modified = true;
    // Something that cannot be replaced by a file stays as it is.
    const QString folder = dir.file(QStringLiteral("taken"));
    // The subfolder keeps "taken" from being empty, so it cannot be removed like an empty folder
    // to make room for the file.
    QDir().mkpath(folder + QStringLiteral("/inside"));
    EXPECT_EQ(feed.SaveToFile(folder), FeedCannotDelete);
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/inside")).isDir());
    EXPECT_TRUE(feed.m_modified);
    if (::geteuid() != 0) {
        // (Permissions bind everyone but the superuser.)
        QFile::setPermissions(path, QFile::ReadOwner);
        // On Unix the folder's rights decide whether a file can be deleted, and this folder is
        // writable. The refusal therefore rests on the target's own missing write permission.
        EXPECT_EQ(feed.SaveToFile(path), FeedCannotDelete);
        EXPECT_EQ(fileBytes(path), QByteArray("old content"));
        // Write permission is given back because the save that has to succeed goes to the same
        // path.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }

    EXPECT_EQ(feed.SaveToFile(path), FeedOk);
    EXPECT_FALSE(feed.m_modified);
    CRSS_Feed back;
    EXPECT_EQ(back.ParseFile(path), FeedOk);
    ASSERT_EQ(back.m_items.size(), 1u);
    EXPECT_EQ(back.m_items[0]->title(), QStringLiteral("one"));

    // By now the feed is saved and unmodified, and the target lies in a folder that does not
    // exist. The code is the one the never-filled feed got.
    EXPECT_EQ(feed.SaveToFile(dir.file(QStringLiteral("no/such/folder/x.xml"))), FeedNothingToWrite);
}

TEST(FeedParseFile, Codes)
{
    vrtest::TempDir dir;
    const QString empty = dir.file(QStringLiteral("empty.xml"));
    writeBytes(empty, QByteArray());
    CRSS_Feed f;
    // An empty name, an absent file and an unreadable one have separate codes. A file of zero
    // bytes and a folder share FeedCannotRead, so a caller cannot tell those two apart by the
    // code.
    EXPECT_EQ(f.ParseFile(QString()), FeedMissingArgument);
    EXPECT_EQ(f.ParseFile(dir.file(QStringLiteral("missing.xml"))), FeedFileMissing);
    EXPECT_EQ(f.ParseFile(empty), FeedCannotRead);
    EXPECT_EQ(f.ParseFile(dir.path()), FeedCannotRead);
}

TEST_F(FeedFilesTest, LoadingClearsWhatKilledDownloadsLeft)
{
    const QString copy = cacheFile(QStringLiteral("kept.oif"));
    // One hour back. The rows marked stale get this time, the others keep the moment of their
    // creation.
    const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-3600);
    struct Row
    {
        const char *name;
        bool stale;
        bool kept;
    };
    // Three rules show here: a ".valid" file lives as long as the copy it is named after, ".part"
    // and "probe-" files go by age, and a ".oif" copy stays however old it is.
    const Row rows[] = {
        { "kept.oif.valid", false, true }, // its copy is there
        { "gone.oif.valid", false, false }, // its copy is gone
        { "gone.oif.part", true, false },
        { "running.oif.part", false, true }, // may be another process's transfer
        { "probe-1f.tmp", true, false }, { "probe-2f.tmp", false, true },
        { "other.oif", true, true }, // a copy is never swept
    };
    for (const Row &r : rows) {
        const QString path = cacheFile(QString::fromLatin1(r.name));
        if (r.stale) {
            // The file must be open for its time to be set. ReadWrite keeps the byte already
            // written, where WriteOnly would truncate it.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime)) << r.name;
        }
    }
    FeedCacheSet(QStringLiteral("k"), copy);
    ASSERT_TRUE(SaveFeedFileMap());
    ResetFeedFileMap();
    // The sweep happens during this load, so all the files and their times have to be in place
    // before it.
    LoadFeedFileMap();
    for (const Row &r : rows)
        EXPECT_EQ(QFileInfo::exists(folder + u'/' + QString::fromLatin1(r.name)), r.kept) << r.name;
    // The registered copy is still found after the sweep, through the entry read back from the
    // index.
    EXPECT_EQ(FeedCacheLookup(QStringLiteral("k")), copy);
}
