#pragma once
// The fixture of the download tests: an empty download cache, the feed
// server and a host, and the cache's files to look at.

#include "links/feeds/FeedFiles.h"

#include "tests/links/feeds/FakeFeedHost.h"
#include "tests/links/feeds/FeedServer.h"
#include "tests/support/GTestQt.h"

#include <QDir>

class FeedCacheFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(FeedCacheFolder(false)).removeRecursively();
        ResetFeedFileMap();
        ASSERT_TRUE(server.running());
    }
    void TearDown() override { ResetFeedFileMap(); }
    // The files of the cache folder other than the index.
    QStringList cacheFiles() const
    {
        QStringList files = QDir(FeedCacheFolder(false)).entryList(QDir::Files);
        files.removeAll(QStringLiteral("RSS_URLFiles.ors"));
        return files;
    }
    FeedServer server;
    vrtest::FakeFeedHost fake;
};
