// Feeds from hostile servers: size, time and headline limits, the user's
// stop, conditional refreshes, and a full disk under the headline store and
// the cache index.
#include "links/feeds/FeedLimits.h"
#include "links/feeds/FeedCodes.h"
#include "links/feeds/FeedFiles.h"
#include "links/feeds/RSS_Feed.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"

#include "tests/links/feeds/FeedCacheFixture.h"
#include "tests/support/GTestQt.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/WaitFor.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

namespace {

// The limits as the user set them, gone again after the test.
class LimitSettings
{
public:
    // As a fixture member this is destroyed even when an ASSERT has left the test body early, so a
    // lowered limit can't leak into the next test.
    ~LimitSettings() { pf::Registry::program().deleteTree(pf::RegistryRoot::CurrentUser, FeedLimitsKey()); }
    // A failed ASSERT here returns from this helper only; the failure is recorded and the calling
    // test goes on.
    void set(const char *name, pf::u32 value)
    {
        pf::RegistryKey key;
        ASSERT_EQ(
            pf::Registry::program().createKey(pf::RegistryRoot::CurrentUser, FeedLimitsKey(), &key), 0u);
        ASSERT_EQ(key.setDword(QLatin1String(name), value), 0u);
    }
};

class FeedLimitsTest : public FeedCacheFixture
{
protected:
    // Each call uses a new CRSS_Feed, so nothing passes from one download to the next except
    // through the server and the cache. The file name is dropped, and tests find the copy through
    // the cache instead. A null abort means that nobody can stop the transfer.
    int download(const char *path, bool force = true, const std::atomic<int> *abort = nullptr)
    {
        CRSS_Feed feed;
        QString file;
        return feed.DownloadToFile(
            fake.host(), nullptr, server.url(path), QString(), QString(), &file, force, 0, abort);
    }
    LimitSettings limits;
};

} // namespace

TEST_F(FeedLimitsTest, DefaultsHoldUntilTheUserSetsALimit)
{
    const FeedLimits none = ReadFeedLimits();
    EXPECT_EQ(none.maxBytes, FeedLimits::kDefaultMaxKilobytes * 1024);
    EXPECT_EQ(none.timeoutSeconds, FeedLimits::kDefaultTimeoutSeconds);
    EXPECT_EQ(none.stallSeconds, FeedLimits::kDefaultStallSeconds);
    EXPECT_EQ(none.maxHeadlines, FeedLimits::kDefaultMaxHeadlines);
    // The setting is in kilobytes but the limit read back is in bytes, so 64 becomes 65536.
    limits.set(kFeedMaxKilobytesValue, 64);
    limits.set(kFeedStallValue, 0); // zero: the default
    const FeedLimits set = ReadFeedLimits();
    EXPECT_EQ(set.maxBytes, 64 * 1024);
    EXPECT_EQ(set.stallSeconds, FeedLimits::kDefaultStallSeconds);
}

// Each hostile answer ends at its limit with its own code, leaves no file
// behind and leaves a copy cached before as it was.
TEST_F(FeedLimitsTest, HostileServersEndAtTheLimits)
{
    // The good copy has to be fetched first, while the default limits still hold.
    ASSERT_EQ(download("/feed.xml"), FeedOk);
    // The two empty strings must match the ones download() passes, or the key differs and the
    // lookup finds nothing.
    const QString copy = FeedCacheLookup(MakeFeedFileKey(server.url("/feed.xml"), {}, {}));
    ASSERT_FALSE(copy.isEmpty());
    QFile original(copy);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();

    // The time limits lie far below the ten seconds each row allows, which leaves a loaded machine
    // some room.
    limits.set(kFeedMaxKilobytesValue, 64);
    limits.set(kFeedTimeoutValue, 2);
    limits.set(kFeedStallValue, 1);
    struct Row
    {
        const char *path;
        int result;
        int mostSeconds;
    };
    // The first answer is refused for size because 1073741824 bytes are declared against a limit
    // of 65536. The endless one has to run out of its two seconds before it has dripped 64 KB.
    const Row rows[] = {
        { "/big?n=1073741824", FeedTooLarge, 10 }, // a declared 1 GB
        { "/endless", FeedTimedOut, 10 }, // drips for ever
        { "/silent", FeedTimedOut, 10 }, // accepts and never answers
    };
    for (const Row &r : rows) {
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(download(r.path), r.result) << r.path;
        EXPECT_LT(clock.elapsed(), r.mostSeconds * 1000) << r.path;
    }
    // The limits now trade places: 1 KB is reached long before 60 seconds are over, so size must
    // end the same endless answer that timed out above. The stall limit is still one second, so
    // the drip has to arrive more often than that.
    limits.set(kFeedMaxKilobytesValue, 1);
    limits.set(kFeedTimeoutValue, 60);
    EXPECT_EQ(download("/endless"), FeedTooLarge) << "an endless feed without a length meets the size limit";
    // Only the first copy may be listed; a partial file from any of the four failed downloads
    // would show up here.
    EXPECT_EQ(cacheFiles(), QStringList { QFileInfo(copy).fileName() });
    QFile after(copy);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
}

TEST_F(FeedLimitsTest, StopEndsAnEndlessTransferAtOnce)
{
    // Atomic because the worker reads the flag while this thread sets it. The result goes the
    // other way and is read after the join.
    std::atomic<int> abort { 0 };
    std::atomic<int> result { 1 };
    QElapsedTimer clock;
    clock.start();
    std::thread worker([&] { result = download("/endless", true, &abort); });
    // Stopped once the transfer has surely begun.
    ASSERT_TRUE(vrtest::waitUntil([&] { return server.count("/endless") == 1; }, 20000));
    // Time is counted from the stop, so a slow start of the transfer isn't charged to the five
    // seconds allowed below.
    const qint64 stoppedAt = clock.elapsed();
    abort.store(1);
    worker.join();
    EXPECT_EQ(result.load(), FeedCancelled);
    EXPECT_LT(clock.elapsed() - stoppedAt, 5000);
    EXPECT_TRUE(cacheFiles().isEmpty());
}

TEST_F(FeedLimitsTest, OneDownloadKeepsAtMostTheHeadlineLimit)
{
    limits.set(kFeedMaxHeadlinesValue, 1);
    CRSS_Feed feed;
    QString user, password;
    // Meeting the headline limit is no error: the call still reports FeedRss, and the surplus is
    // simply not kept.
    ASSERT_EQ(feed.Download(fake.host(), nullptr, server.url("/feed.xml"), user, password, 0), FeedRss);
    ASSERT_EQ(feed.m_items.size(), 1u);
    EXPECT_EQ(feed.m_items[0]->title(), QStringLiteral("One"));
}

TEST_F(FeedLimitsTest, ASecondRefreshOfAnUnchangedFeedIsAnsweredNotModified)
{
    CRSS_Feed feed;
    const QString address = server.url("/etag");
    // Nothing is cached yet, so this request can't be conditional and the server has no 304 to
    // count.
    ASSERT_EQ(feed.Load(fake.host(), nullptr, &address, QString(), QString(), true), FeedOk);
    ASSERT_EQ(feed.m_items.size(), 2u);
    EXPECT_EQ(server.count("/etag 304"), 0);
    CRSS_Feed again;
    ASSERT_EQ(again.Load(fake.host(), nullptr, &address, QString(), QString(), true), FeedOk);
    // The plain path counts both requests, including the one answered 304, so the totals are two
    // and one.
    EXPECT_EQ(server.count("/etag"), 2);
    EXPECT_EQ(server.count("/etag 304"), 1);
    EXPECT_EQ(again.m_items.size(), 2u) << "the cached copy answers";

    // A forgotten copy is fetched whole: the validators go with it.
    ResetFeedFileMap();
    // The index lies in this folder too, so it is deleted together with the copies.
    QDir(FeedCacheFolder(false)).removeRecursively();
    CRSS_Feed fresh;
    ASSERT_EQ(fresh.Load(fake.host(), nullptr, &address, QString(), QString(), true), FeedOk);
    // Still one: the third request was answered with the whole feed.
    EXPECT_EQ(server.count("/etag 304"), 1);
    EXPECT_EQ(fresh.m_items.size(), 2u);
}

// On a full disk the headline store and the cache index keep their old
// bytes and the failure is reported.
TEST_F(FeedLimitsTest, FullDiskKeepsTheOldStoreAndIndex)
{
    QTemporaryDir dir;
    // Declared after dir so that it is destroyed first, before the temporary folder that contains
    // it is removed. Its size is 262144 bytes.
    vrtest::SmallDisk disk(dir.filePath(QStringLiteral("disk")), 256 << 10);
    ASSERT_TRUE(disk.isMounted()) << disk.error().toStdString();
    const QString store = dir.filePath(QStringLiteral("disk/store.xml"));

    CRSS_Feed feed;
    QString user, password;
    ASSERT_EQ(feed.Download(fake.host(), nullptr, server.url("/feed.xml"), user, password, 0), FeedRss);
    // The first save must succeed while there is room, because its bytes are what the failed save
    // has to preserve.
    ASSERT_EQ(feed.SaveToFile(store), FeedOk);
    QFile saved(store);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray before = saved.readAll();
    // Closed here because the same QFile is opened again after the failed save, and opening an
    // open file fails.
    saved.close();
    ASSERT_GT(before.size(), 0);

    // A store larger than the room left.
    for (int i = 0; i < 200; ++i) {
        // Two hundred titles of 100 characters add at least 20000 characters to the store, so the
        // new one can't fit in whatever fillUp() leaves.
        auto item = std::make_unique<CRSS_Item>();
        item->title() = QString(100, QChar(u'a' + i % 26));
        feed.m_items.push_back(std::move(item));
    }
    ASSERT_TRUE(disk.fillUp());
    EXPECT_EQ(feed.SaveToFile(store), FeedWriteFailed);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), before);
    // The listing is sorted by name, so the filler comes before the store; a leftover temporary
    // file would make a third entry.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("disk"))).entryList(QDir::Files),
        (QStringList { QStringLiteral("filler"), QStringLiteral("store.xml") }))
        << "no half-written file is left";
}

TEST_F(FeedLimitsTest, FullDiskKeepsTheCacheIndex)
{
    ASSERT_EQ(download("/feed.xml"), FeedOk);
    const QString index = FeedCacheIndexPath();
    QFile file(index);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    ASSERT_GT(before.size(), 0);
    // The cache folder on a disk of its own, with the index copied there.
    const QString folder = FeedCacheFolder(false);
    QTemporaryDir keep;
    const QString saved = keep.filePath(QStringLiteral("index"));
    // The index is set aside before mounting, because a mount hides what the folder held. It is
    // copied back once the small disk is in place.
    ASSERT_TRUE(QFile::copy(index, saved));
    vrtest::SmallDisk disk(folder, 64 << 10);
    ASSERT_TRUE(disk.isMounted()) << disk.error().toStdString();
    ASSERT_TRUE(QFile::copy(saved, index));
    // Each key has more than 200 characters, so 400 entries need over 80000 bytes as plain text.
    // That exceeds the 65536 bytes of the whole disk.
    for (int i = 0; i < 400; ++i)
        FeedCacheSet(QStringLiteral("key %1 ").arg(i) + QString(200, u'k'), QStringLiteral("/x/%1").arg(i));
    ASSERT_TRUE(disk.fillUp());
    // The failure must be reported and the old index left whole, which the byte comparison below
    // confirms.
    EXPECT_FALSE(SaveFeedFileMap());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}
