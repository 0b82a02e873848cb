// The feeds on screen at size: a headline pane filled with 20,000 headlines
// (under 300 ms), an update merged over its 20,000 rows (under 200 ms), the
// refresh scheduler scanning 500 registered feeds (under 5 ms a scan) and
// the idle scheduler's share of a core (under 0.1 %).
//   bin/feeds_views_bench   (tools/feeds-bench)

#include "bench/support/BenchTiming.h"
#include "links/core/LinkLibrary.h"
#include "links/core/SF_Node.h"
#include "links/feeds/FeedNode.h"
#include "links/feeds/LinkSettings.h"
#include "links/feeds/RSS_Feed.h"
#include "links/feeds/RSS_Update.h"
#include "links/feeds/ui/HeadlineListCtrl.h"
#include "links/views/SV_Folder.h"
#include "platform/core/OleDate.h"
#include "tests/links/core/FakeFeedChoices.h"
#include "tests/links/core/FakeLinkFileDialogs.h"
#include "tests/links/core/FakeLinkSheets.h"
#include "tests/links/core/FakeLinkViews.h"
#include "tests/links/core/FakeLinkWizards.h"
#include "tests/links/feeds/FakeFeedHost.h"

#include <QApplication>
#include <QElapsedTimer>

#include <sys/resource.h>

#include <cstdio>
#include <thread>

namespace {

std::unique_ptr<CRSS_Item> headline(int i)
{
    auto item = std::make_unique<CRSS_Item>();
    item->title() = QStringLiteral("Headline number %1 of the bench").arg(i);
    item->link() = QStringLiteral("http://news.example/%1.html").arg(i);
    item->texts[CRSS_Item::PubDate] = QStringLiteral("Tue, 15 Dec 2026 13:05:07 GMT");
    item->texts[CRSS_Item::Author] = QStringLiteral("Author %1").arg(i % 17);
    // The headlines of one download share its date: 20 downloads of 1,000.
    item->received = CRSS_Date(46000 + double(i / 1000));
    item->flags = kHeadlineNew;
    return item;
}

// A feed that is never due, for the scheduler's scans.
class QuietFeed final : public IFeedNode
{
public:
    explicit QuietFeed(int i)
        : m_key(QStringLiteral("%1").arg(i, 32, 10, QLatin1Char('0')))
    {
    }
    void retainFeedNode() override { }
    void releaseFeedNode() override { }
    pf::u16 feedNodeType() const override { return 1; }
    QString feedNodeKey() const override { return m_key; }
    QRecursiveMutex &feedNodeLock() override { return m_lock; }
    std::atomic<bool> &feedForceRefresh() override { return m_force; }
    FeedNodeRequest feedRequest() override
    {
        return { QStringLiteral("http://127.0.0.1:1/") + m_key, {}, {} };
    }
    pf::i32 feedIntervalCode() override { return 13; }
    pf::i32 feedAgeCode() override { return 0; }
    double feedLastUpdate() override { return pf::oleDateNow(); }
    void setFeedLastUpdate(double) override { }
    QString feedHeadlineFile() override { return QString(); }
    bool feedSectionStillThere() override { return false; }
    int mergeDownloadedHeadlines(CRSS_Feed &) override { return 0; }
    int removeHeadlines(const std::function<bool(const CRSS_Item &)> &, bool *) override { return 0; }
    void refreshHeadlineViews() override { }

private:
    QString m_key;
    QRecursiveMutex m_lock;
    std::atomic<bool> m_force { false };
};

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

bool report(const char *what, double value, double limit, const char *unit)
{
    const bool ok = value < limit;
    std::printf("%-46s %10.3f %s (limit %.3f) %s\n", what, value, unit, limit, ok ? "ok" : "SLOW");
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // No one to ask: the library's dialogs and wizards answer No.
    vrtest::FakeFeedHost services;
    vrtest::FakeLinkWizards wizards;
    vrtest::FakeFeedChoices feedChoices;
    vrtest::FakeLinkSheets sheets;
    vrtest::FakeLinkFileDialogs fileDialogs;
    vrtest::FakeLinkViews views;
    InitModule();
    SetLinkServices(services, wizards, feedChoices, sheets, fileDialogs, views);
    bool ok = true;

    // The pane of a feed with 20,000 headlines, filled and then updated.
    CSF_Node *node = CSF_Node::fromData(FolderNodeFactory::instance()->CreateNode(1));
    node->AddRef();
    node->m_strName = QStringLiteral("Bench");
    node->m_strLocation = QStringLiteral("http://127.0.0.1:1/feed");
    node->m_pFeed = std::make_unique<CRSS_Feed>();
    for (int i = 0; i < 20000; ++i)
        node->m_pFeed->m_items.push_back(headline(i));
    node->m_pFeed->m_loaded = true;
    auto *view = new CSV_Folder(node);
    view->AddRef();
    QWidget parent;
    parent.resize(900, 700);
    parent.show();
    QWidget *window = &parent;
    view->CreateViewWindow(nullptr, { 4, 1u << 31 }, nullptr, QRect(0, 0, 900, 700), &window);
    if (!view->headlineList()) {
        std::fprintf(stderr, "feeds_views_bench: no headline pane\n");
        return 1;
    }
    const double fill = bench::medianMs([&] { view->FillHeadlines(); }, 5);
    ok &= report("pane filled with 20,000 headlines", fill, 300, "ms");
    const double update = bench::medianMs(
        [&] {
            {
                QMutexLocker lock(&node->m_cs);
                node->m_pFeed->m_items.front()->title() += u'x';
            }
            view->UpdateHeadlines();
        },
        5);
    ok &= report("update merged over 20,000 rows", update, 200, "ms");
    view->DestroyViewWindow();
    view->Release();

    // The scheduler over 500 feeds that are never due: a scan every tick.
    LinkSettings settings;
    settings.set(LinkSettings::AutoUpdate, 1);
    std::vector<std::unique_ptr<QuietFeed>> feeds;
    for (int i = 0; i < 500; ++i)
        feeds.push_back(std::make_unique<QuietFeed>(i));
    {
        // Each look at the clock is three seconds later: every tick scans.
        double clock = 46000.0;
        FeedServiceTiming timing;
        timing.now = [&] { return clock += 3.0 / 86400; };
        timing.startDelay = std::chrono::milliseconds(0);
        timing.tick = std::chrono::milliseconds(0);
        vrtest::FakeFeedHost feedHost; // no one to ask
        CRSS_Update update(settings, timing);
        update.setConnectionCheck([] { return true; });
        for (const auto &feed : feeds)
            update.Register(feed.get());
        update.Start(feedHost.host());
        const double cpu0 = cpuSeconds();
        const int scans0 = update.scanCount();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const int scans = update.scanCount() - scans0;
        const double cpu = cpuSeconds() - cpu0;
        update.Stop();
        const double perScan = scans > 0 ? cpu * 1000.0 / scans : 1e9;
        std::printf("%-46s %10d\n", "scans of 500 feeds in one second", scans);
        ok &= report("one scan of 500 registered feeds", perScan, 5, "ms");
    }
    {
        // The idle scheduler with its real tick over the same feeds.
        FeedServiceTiming timing;
        timing.startDelay = std::chrono::milliseconds(0);
        vrtest::FakeFeedHost feedHost; // no one to ask
        CRSS_Update update(settings, timing);
        update.setConnectionCheck([] { return true; });
        for (const auto &feed : feeds)
            update.Register(feed.get());
        update.Start(feedHost.host());
        // Only the scheduler runs meanwhile: this thread sleeps.
        const double cpu0 = cpuSeconds();
        std::this_thread::sleep_for(std::chrono::seconds(5));
        const double cpu = cpuSeconds() - cpu0;
        update.Stop();
        ok &= report("idle scheduler's share of a core", cpu / 5.0 * 100.0, 0.1, "%");
    }
    node->Release();
    ExitModule();
    return ok ? 0 : 2;
}
