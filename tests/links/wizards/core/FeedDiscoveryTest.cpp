// The discover-feed search: which links are probed, probes against the feed
// server on 127.0.0.1, at most 20 at once, and Stop.

#include "tests/links/feeds/FakeFeedHost.h"
#include "tests/links/feeds/FeedServer.h"
#include "tests/support/GTestQt.h"
#include "tests/support/WaitFor.h"

#include "links/wizards/core/FeedDiscovery.h"

namespace {

TEST(FeedDiscoveryLinks, OnlyHttpLinksThatMayBeFeedsWithTheirCase)
{
    // Only three of these lines survive. The scheme is matched without case, so "HTTPS:" passes,
    // and so is the extension, so "favicon.ICO" is dropped like "site.css". Mail, script, file,
    // ftp and bare path entries go too.
    const QString text = QStringLiteral("http://a.example/Feed.XML\n\nmailto:x@y\nJavaScript:go()\n"
                                        "http://a.example/favicon.ICO\nhttps://a.example/site.css\n"
                                        "file:///etc/passwd\n/home/u/feed.xml\nftp://a.example/x\n"
                                        "HTTPS://B.example/Path?Q=1\nhttp://a.example/Feed.XML\n"
                                        "http://A.EXAMPLE/Feed.XML#top\nhttp://a.example/feed.xml");
    // The same address again (by <link> and <a>, host case or fragment aside)
    // is one candidate; a path differing in case is another.
    EXPECT_EQ(FilterCandidateLinks(text),
        QStringList({ QStringLiteral("http://a.example/Feed.XML"),
            QStringLiteral("HTTPS://B.example/Path?Q=1"), QStringLiteral("http://a.example/feed.xml") }));
    EXPECT_TRUE(FilterCandidateLinks(QString()).isEmpty());
}

TEST(FeedDiscoveryProbes, FeedsAreFoundAmongThirtyLinks)
{
    FeedServer server;
    ASSERT_TRUE(server.running());
    QStringList links;
    // Ten rounds of three links make 30. The number in the query keeps the addresses distinct, so
    // FilterCandidateLinks does not merge them.
    for (int i = 0; i < 10; ++i) {
        links << server.url("/feed.xml") + QStringLiteral("?Case=%1").arg(i);
        links << server.url("/page.html") + QStringLiteral("?n=%1").arg(i);
        links << server.url("/missing") + QStringLiteral("?n=%1").arg(i);
    }
    vrtest::FakeFeedHost host;
    CFeedDiscovery discovery(host.host(), FilterCandidateLinks(links.join(u'\n')));
    bool done = false;
    // Connected before Start, so that a quick finish cannot be missed.
    QObject::connect(&discovery, &CFeedDiscovery::finished, [&] { done = true; });
    discovery.Start();
    ASSERT_TRUE(vrtest::waitUntil([&] { return done; }, 30000));
    // Ended counts every probe whatever came of it: 10 feeds, 10 pages that are no feed and 10
    // missing addresses.
    EXPECT_EQ(discovery.Ended(), 30);
    EXPECT_LE(discovery.PeakProbes(), CFeedDiscovery::kMaxProbes);
    // Exactly ten requests for ten links shows that each feed was fetched once, with no second
    // download to read its title.
    EXPECT_EQ(server.count("/feed.xml"), 10);
    EXPECT_EQ(server.count("/page.html"), 10);
    ASSERT_EQ(discovery.FoundFeeds().size(), 10);
    QStringList found;
    for (const CFeedDiscovery::Found &f : discovery.FoundFeeds()) {
        found << f.address;
        EXPECT_EQ(f.title, QStringLiteral("Served"));
    }
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(found.contains(server.url("/feed.xml") + QStringLiteral("?Case=%1").arg(i)))
            << "case kept";
    EXPECT_FALSE(discovery.IsRunning());
}

TEST(FeedDiscoveryProbes, StopAbortsTheRunningDownloadsAndWaitsForThem)
{
    FeedServer server;
    ASSERT_TRUE(server.running());
    QStringList links;
    // 25 links are five more than may run at once, so some are still waiting when Stop comes. They
    // go to the constructor directly, without the filter.
    for (int i = 0; i < 25; ++i)
        links << server.url("/slow") + QStringLiteral("?n=%1").arg(i);
    vrtest::FakeFeedHost host;
    CFeedDiscovery discovery(host.host(), links);
    bool done = false;
    QObject::connect(&discovery, &CFeedDiscovery::finished, [&] { done = true; });
    discovery.Start();
    // Read straight after Start, before any wait, so the first batch must be started inside that
    // call.
    EXPECT_EQ(discovery.Started(), CFeedDiscovery::kMaxProbes) << "at most 20 at once";
    // Waits until the server has seen at least five requests, so Stop meets downloads that are
    // really under way and not just queued ones.
    ASSERT_TRUE(vrtest::waitUntil([&] { return server.count("/slow") >= 5; }, 10000));
    discovery.Stop();
    // finished must be emitted after a stop as well, since done is set nowhere else.
    ASSERT_TRUE(vrtest::waitUntil([&] { return done; }, 30000));
    EXPECT_FALSE(discovery.IsRunning());
    // Still 20, so the five waiting links were dropped and did not move into the places that the
    // aborted probes left.
    EXPECT_EQ(discovery.Started(), CFeedDiscovery::kMaxProbes) << "nothing new starts once stopping";
    EXPECT_TRUE(discovery.FoundFeeds().isEmpty());
}

} // namespace
