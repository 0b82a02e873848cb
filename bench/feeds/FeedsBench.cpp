// The feed layer at size: parse and write feeds of 1,000 and 20,000
// headlines (against xmllint --noout on the same file), merge 20,000 fresh
// headlines into 20,000 stored ones, and a 50 MB download into the cache
// with its peak memory against a quarter of the size; 200 links discovered
// by the discover-feed search against the same 200 probed one at a time.
//   bin/feeds_bench <feed_server.py>   (tools/feeds-bench)

#include "bench/support/BenchTiming.h"
#include "links/core/NodeData.h"
#include "links/core/NodeTypes.h"
#include "links/feeds/FeedCodes.h"
#include "links/feeds/FeedFiles.h"
#include "links/feeds/RSS_Feed.h"
#include "links/feeds/XmlRpc.h"
#include "links/wizards/core/Favorites.h"
#include "links/wizards/core/FavoritesImport.h"
#include "links/wizards/core/FeedDiscovery.h"
#include "tests/links/feeds/FakeFeedHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Everything but the received time follows from i and variant, so two calls with the same
// arguments give items that match. The merge at the end of main relies on this to make headlines
// that are already stored. The variant reaches the description alone: title, link and Guid stay
// the same for a changed headline.
std::unique_ptr<CRSS_Item> headline(int i, const char *variant = "")
{
    auto item = std::make_unique<CRSS_Item>();
    item->title() = QStringLiteral("Headline number %1 about \u00e9v\u00e9nements").arg(i);
    item->link() = QStringLiteral("http://news.example/articles/%1.html").arg(i);
    item->description()
        = QStringLiteral("<p>The text of headline %1 &amp; more, with some words to read.%2</p>")
              .arg(i)
              .arg(QString::fromLatin1(variant));
    item->texts[CRSS_Item::PubDate] = QStringLiteral("Tue, 15 Dec 2026 13:05:07 GMT");
    item->texts[CRSS_Item::Guid] = item->link();
    item->received.setNow();
    return item;
}

// Builds headlines first to first + count - 1 without parsing anything, which is why the loaded
// flag and the encoding are set by hand. For example feedOf(5000, 20000) holds headlines 20000 to
// 24999.
CRSS_Feed feedOf(int count, int first = 0, const char *variant = "")
{
    CRSS_Feed feed;
    feed.m_loaded = true;
    feed.m_encoding = QStringLiteral("UTF-8");
    feed.m_channel.texts[CRSS_Channel::Title] = QStringLiteral("Bench feed");
    feed.m_items.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        feed.m_items.push_back(headline(first + i, variant));
    return feed;
}

// Reads the high-water mark of resident memory, which never falls while the process runs: a later
// reading includes the peak of everything measured before it. Gives -1 when the status file can't
// be opened or has no such line.
qint64 peakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The time includes starting the xmllint process as well as its parsing, while the parse it is
// compared with runs inside this process.
double xmllintMs(const QString &path)
{
    return bench::bestMs(
        [&] {
            QProcess p;
            p.start(QStringLiteral("xmllint"), { QStringLiteral("--noout"), path });
            p.waitForFinished(-1);
        },
        3);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir work;
    // Set before any feed object exists, so that a cache placed by this variable lands in the
    // temporary folder and goes away with it.
    qputenv("XDG_CACHE_HOME", work.filePath(QStringLiteral("cache")).toUtf8());
    const QString server = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // Each server script is optional. An empty first argument skips the downloads and the
    // discovery but still lets the second one run the XML-RPC and favourites part; parsing,
    // writing and merging run with no arguments at all.
    const QString rpcServer = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();

    if (!rpcServer.isEmpty()) {
        // 1,000 calls of the client against the same 1,000 of python's own client.
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"), { rpcServer });
        python.waitForReadyRead(10000);
        // The script's first output line is taken as its port number, so nothing else may be
        // printed before it.
        const QString host
            = QStringLiteral("127.0.0.1:%1").arg(QString::fromLatin1(python.readLine().trimmed()));
        const QList<CXmlRpcValue> params { CXmlRpcValue::fromString(QStringLiteral("k")),
            CXmlRpcValue::fromInteger(5) };
        QElapsedTimer t;
        t.start();
        int good = 0;
        for (int i = 0; i < 1000; ++i) {
            QByteArray header;
            QByteArray body;
            // The comparison binds first, then &&, then +=: a call adds 1 only if it returned 0
            // and the body is also a response. 1,000 answered therefore means that no call failed.
            good += XmlRpcCall(QString::fromLatin1(kXmlRpcPath), host, QStringLiteral("hpe.echo"), params,
                        &header, &body, nullptr)
                    == 0
                && XmlRpcIsResponse(body);
        }
        const double ours = double(t.nsecsElapsed()) / 1e6;
        QProcess client;
        // This time covers the interpreter's start and its import as well as the 1,000 calls. In
        // the printed ratio 500 ms of ours against 1000 ms of python's gives 0.50x, so below 1
        // means this client was faster.
        t.restart();
        client.start(QStringLiteral("/usr/bin/python3"),
            { QStringLiteral("-c"),
                QStringLiteral("import sys, xmlrpc.client\n"
                               "p = xmlrpc.client.ServerProxy('http://' + sys.argv[1] + '/RPC')\n"
                               "for i in range(1000): p.hpe.echo('k', 5)\n"),
                host });
        client.waitForFinished(120000);
        const double theirs = double(t.nsecsElapsed()) / 1e6;
        std::printf("xml-rpc 1000 calls: %d answered, %.0f ms; python xmlrpc.client %.0f ms (%.2fx)\n", good,
            ours, theirs, ours / theirs);
        // Closing the script's standard input is how it is told to end; the wait for that is
        // limited to five seconds.
        python.closeWriteChannel();
        python.waitForFinished(5000);

        // 10,000 favourites listed.
        const QString favourites = work.filePath(QStringLiteral("Favorites"));
        QDir().mkpath(favourites);
        for (int i = 0; i < 10000; ++i) {
            // Each file object ends with its pass of the loop, which flushes and closes it, so all
            // 10,000 files are complete before the clock restarts for the listing.
            QFile f(favourites + QStringLiteral("/link %1.url").arg(i));
            f.open(QIODevice::WriteOnly);
            f.write("[InternetShortcut]\r\nURL=http://example.org/" + QByteArray::number(i) + "\r\n");
        }
        t.restart();
        const qsizetype listed = ListFavoritesFolder(favourites).size();
        std::printf("favourites: %lld listed in %.0f ms, peak memory %lld kB\n", qlonglong(listed),
            double(t.nsecsElapsed()) / 1e6, peakKb());

        // The same 10,000 imported into a links tree, twice: the second
        // import finds every link there already; the peak must not grow
        // with the number imported.
        PlainNodeFactory factory;
        // The reference from new is given back by release() at the end of the block. The factory
        // is declared before the tree and so is still there when the tree goes.
        NodeData *root = new NodeData(&factory, links::nodeRoot);
        for (int round = 0; round < 2; ++round) {
            // Both readings are of the high-water mark, so equal figures before and after mean
            // that the round set no new peak, not that it used no memory.
            const long long before = peakKb();
            t.restart();
            // A new importer for each round, so only the tree carries anything over from the first
            // round to the second.
            CFavoritesImport import;
            const bool ok = import.ImportFolder(root, favourites, QStringLiteral("Favorites"));
            std::printf(
                "favourites: %d imported (%s) in %.0f ms, peak memory %lld kB before, %lld kB after\n",
                import.imported(), ok ? "ok" : "failed", double(t.nsecsElapsed()) / 1e6, before, peakKb());
        }
        root->release();
    }

    if (!server.isEmpty()) {
        // No one to ask: a sign-in or progress question answers no.
        vrtest::FakeFeedHost feedHost;
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"), { server });
        python.waitForReadyRead(10000);
        const QByteArray port = python.readLine().trimmed();
        // The size is printed in whole megabytes, cut down: 13107200 bytes show as 12 MB. The
        // exact length of the received file stands beside it for comparison.
        const auto download = [&](qint64 size) {
            CRSS_Feed feed;
            QString file;
            QElapsedTimer t;
            t.start();
            const int r = feed.DownloadToFile(feedHost.host(), nullptr,
                QStringLiteral("http://127.0.0.1:%1/big?size=%2").arg(QString::fromLatin1(port)).arg(size),
                QString(), QString(), &file, true, 0);
            const double ms = double(t.nsecsElapsed()) / 1e6;
            std::printf("download %lld MB: result %d, %.0f ms, file %lld bytes, peak memory %lld kB\n",
                size / 1048576, r, ms, QFileInfo(file).size(), peakKb());
        };
        // 200 links of a slow server: the search's parallel probes against
        // the same probes one at a time.
        QStringList links;
        for (int i = 0; i < 200; ++i)
            links << QStringLiteral("http://127.0.0.1:%1/late?n=%2").arg(QString::fromLatin1(port)).arg(i);
        QElapsedTimer t;
        t.start();
        int sequentialFound = 0;
        for (const QString &link : links) {
            CRSS_Feed probe;
            QString file;
            // The comparison is made before the addition, so each probe adds 1 for FeedOk and 0
            // for any other result.
            sequentialFound += probe.DownloadToFile(feedHost.host(), nullptr, link, QString(), QString(),
                                   &file, false, FeedCheckRss | FeedTitleMode)
                == FeedOk;
        }
        const double sequentialMs = double(t.nsecsElapsed()) / 1e6;
        CFeedDiscovery discovery(feedHost.host(), links);
        QEventLoop loop;
        // Connected before Start(), since the finished signal is what ends loop.exec() and with it
        // the timed stretch.
        QObject::connect(&discovery, &CFeedDiscovery::finished, &loop, &QEventLoop::quit);
        t.restart();
        discovery.Start();
        loop.exec();
        const double parallelMs = double(t.nsecsElapsed()) / 1e6;
        // The last figure is the sequential time over the parallel one: 4000 ms against 500 ms
        // prints 8.0x.
        std::printf("discover 200 links: %lld feeds in %.0f ms, at most %d probes at once; one at a time "
                    "%d feeds in %.0f ms (%.1fx faster)\n",
            qlonglong(discovery.FoundFeeds().size()), parallelMs, discovery.PeakProbes(), sequentialFound,
            sequentialMs, sequentialMs / parallelMs);
        // This first size, 12.5 MB, is a quarter of the next one. The sizes must go upwards
        // because the peak never falls: after a large download a smaller one would only show the
        // larger one's mark.
        download(12 * 1048576 + 524288);
        download(50 * 1048576);
        download(100 * 1048576);
        python.closeWriteChannel();
        python.waitForFinished(5000);
    }
    for (int count : { 1000, 20000 }) {
        CRSS_Feed feed = feedOf(count);
        QByteArray bytes;
        // The write has to come first, as its output feeds the rest of the pass: the same bytes go
        // into the file for xmllint and into ParseText, so both parsers read identical input.
        const double writeMs = bench::bestMs([&] { feed.WriteRssBytes(&bytes, false); }, 3);
        const QString path = work.filePath(QStringLiteral("feed-%1.xml").arg(count));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        // Closed here so that buffered bytes are on disk before xmllint, a separate process, opens
        // the path.
        f.close();
        int parsed = 0;
        const double parseMs = bench::bestMs(
            [&] {
                // A new feed for each run, so the item count is that of one parse and not a sum
                // over the runs.
                CRSS_Feed back;
                back.ParseText(bytes);
                parsed = int(back.m_items.size());
            },
            3);
        const double lint = xmllintMs(path);
        // Milliseconds times 1000 over the count gives microseconds per item: 40 ms for 20,000
        // items is 2.00 us. Similar figures at both sizes mean that the time grows in line with
        // the count.
        std::printf(
            "%d items (%lld bytes): parse %.1f ms (%.2f us/item, %d read), write %.1f ms (%.2f us/item), "
            "xmllint %.1f ms, parse/xmllint %.2f\n",
            count, qint64(bytes.size()), parseMs, parseMs * 1000 / count, parsed, writeMs,
            writeMs * 1000 / count, lint, parseMs / lint);
    }

    // 20,000 stored; fresh: 15,000 of them (5,000 changed), 5,000 new.
    int result = 0;
    std::size_t stored = 0;
    double mergeMs = 1e18;
    for (int run = 0; run < 3; ++run) {
        // All four feeds are built again for each run, outside the timed part, because the merge
        // changes the store and the loop below empties the smaller feeds.
        CRSS_Feed store = feedOf(20000);
        CRSS_Feed fresh = feedOf(10000);
        // Fresh ends up with 0-9999 unchanged, 10000-14999 with a new description, and 20000-24999
        // not yet stored. The merge should thus report 5,000 changed + 5,000 new = 10,000, and the
        // store should grow from 20,000 to 25,000.
        CRSS_Feed changed = feedOf(5000, 10000, " Changed.");
        CRSS_Feed added = feedOf(5000, 20000);
        for (auto *part : { &changed, &added })
            for (auto &item : part->m_items)
                fresh.m_items.push_back(std::move(item));
        QElapsedTimer t;
        t.start();
        result = store.MergeItems(&fresh);
        mergeMs = std::min(mergeMs, double(t.nsecsElapsed()) / 1e6);
        stored = store.m_items.size();
    }
    std::printf("merge 20000 fresh into 20000 stored: %.1f ms, result %d (expected 10000), %zu stored "
                "(expected 25000)\n",
        mergeMs, result, stored);

    return 0;
}
