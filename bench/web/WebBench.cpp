// The internal browser's speed against the bare web engine, offscreen, with
// pages from a server on 127.0.0.1 that this program runs:
//   1. 50 navigations to a page of 1 MB in our browser window and in a bare
//      QWebEngineView, in alternating rounds of 10 (same run, same server);
//   2. the DOM bridge's snapshot of a page of 10,000 links (script, JSON,
//      reader), best of 5;
//   3. the process's resident memory after 50 browser windows opened on a
//      page and closed, against the memory after a warm-up of 5.
//   bin/web_bench
// Prints the times in milliseconds and the ratios.

#include "desktop/web/browser/BrowserWindows.h"
#include "desktop/web/ui/BrowserWindowList.h"
#include "desktop/web/ui/WB_MainFrame.h"
#include "desktop/web/ui/WB_View.h"
#include "platform/registry/Registry.h"
#include "platform/web/WebView.h"
#include "platform/web/dom/DomSnapshot.h"
#include "tests/support/LocalHttpServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

// Stops within 200 bytes of 1 MiB. One paragraph takes a little over 100 bytes, so the body never
// outgrows the space reserved for it. The counter makes each paragraph and its link differ.
QByteArray bigPage()
{
    QByteArray body;
    body.reserve(1 << 20);
    int n = 0;
    while (body.size() < (1 << 20) - 200) {
        const QByteArray number = QByteArray::number(++n);
        body += "<p>Paragraph " + number
            + " of the large page, with <b>some</b> <i>markup</i> and a <a href='/x" + number
            + "'>link</a>.</p>\n";
    }
    return "<html><head><title>Big</title></head><body>" + body + "</body></html>";
}

QByteArray linksPage()
{
    QByteArray body;
    for (int i = 0; i < 10000; ++i)
        body += "<a href='/l" + QByteArray::number(i) + "'>Link " + QByteArray::number(i) + "</a>\n";
    return "<html><head><title>Links</title></head><body>" + body + "</body></html>";
}

// Runs the event loop until `done` or 60 s; false on the time-out.
bool waitFor(const std::function<bool()> &done)
{
    // The condition is tested before the clock, so one that already holds returns true at once.
    // The flags the callers wait for are set by callbacks that run inside processEvents, which is
    // why this must turn the event loop rather than sleep.
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 60000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

double residentMb()
{
    // The second field of statm is the resident set in pages: 51200 pages of 4096 bytes give 200
    // MB. An unreadable or short file gives 0.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = statm.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Qt reads this attribute when the application object is made, so it has to be set before
    // that.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // Settings go to a registry in the temporary folder, which keeps the run apart from the user's
    // own.
    pf::Registry::replaceProgram(std::make_unique<pf::Registry>(dir.filePath(QStringLiteral("registry"))));

    const QByteArray big = bigPage();
    const QByteArray links = linksPage();
    // The handler refers to both pages instead of copying them, so they must be declared before
    // the server and outlive it. Paths are matched by prefix because the addresses carry a number
    // as their query.
    LocalHttpServer server([&](const LocalHttpRequest &r) {
        // no-store keeps the engines from answering a navigation out of their HTTP cache.
        if (r.path.startsWith("/big"))
            return LocalHttpServer::answer(200, big, "text/html", "Cache-Control: no-store\r\n");
        if (r.path.startsWith("/links"))
            return LocalHttpServer::answer(200, links);
        return LocalHttpServer::answer(
            200, "<html><head><title>Small</title></head><body>small</body></html>");
    });
    const auto address = [&](const char *path, int i) {
        return QUrl(QString::fromLatin1(server.url(path)) + QStringLiteral("?%1").arg(i));
    };

    InstallBrowserWindows();
    CWB_MainFrame *frame = OpenNewBrowserWindow(true);
    frame->resize(1000, 700);
    pf::web::WebView *ours = frame->GetBrowserView()->browser();
    QWebEngineView bare;
    bare.resize(1000, 700);
    bare.show();

    bool oursDone = false, bareDone = false;
    QObject::connect(ours, &pf::web::WebView::loadFinished, [&](bool) { oursDone = true; });
    QObject::connect(&bare, &QWebEngineView::loadFinished, [&](bool) { bareDone = true; });
    // The flag is cleared before navigating, so the finish of an earlier load cannot end this
    // wait. The signal's success value is not looked at: false from here means the 60 s ran out.
    const auto loadOurs = [&](const QUrl &url) {
        oursDone = false;
        frame->GetBrowserView()->Navigate2(url.toString());
        return waitFor([&] { return oursDone; });
    };
    const auto loadBare = [&](const QUrl &url) {
        bareDone = false;
        bare.load(url);
        return waitFor([&] { return bareDone; });
    };
    // Both engines warmed up once.
    if (!loadOurs(address("/big", 0)) || !loadBare(address("/big", 0))) {
        std::fprintf(stderr, "web_bench: the warm-up page did not load\n");
        return 1;
    }

    double oursMs = 0, bareMs = 0;
    // Runs on across rounds and engines, from 1 to 100, so no timed address repeats another or the
    // warm-up's 0.
    int n = 1;
    for (int round = 0; round < 5; ++round) {
        const bool oursFirst = round % 2 == 0;
        for (int pass = 0; pass < 2; ++pass) {
            // Round 0 runs ours and then the bare view, round 1 the bare view and then ours.
            // Swapping the order spreads a drift of the machine or server over both sums.
            const bool runOurs = (pass == 0) == oursFirst;
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < 10; ++i, ++n) {
                if (!(runOurs ? loadOurs(address("/big", n)) : loadBare(address("/big", n)))) {
                    std::fprintf(stderr, "web_bench: a navigation timed out\n");
                    return 1;
                }
            }
            (runOurs ? oursMs : bareMs) += double(t.nsecsElapsed()) / 1e6;
        }
    }
    // A ratio above 1 means ours took longer: 1200 ms against 1000 ms prints 1.20.
    std::printf("50 navigations, 1 MB page: ours %.0f ms, bare QWebEngineView %.0f ms, ratio %.2f\n", oursMs,
        bareMs, oursMs / bareMs);

    // The page stays loaded for all five snapshots, so its own loading is not in their times.
    if (!loadOurs(address("/links", 0)))
        return 1;
    double best = 1e18;
    qsizetype count = 0;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        bool done = false;
        // Parsing happens inside the callback, before `done` is set, so the measured time covers
        // it as well as the script and the transfer.
        ours->snapshot(pf::web::SnapLinks, [&](const QByteArray &json) {
            pf::web::PageSnapshot snapshot;
            pf::web::readSnapshot(json, &snapshot);
            // Printed with the time, to show that the snapshot really held the page's links.
            count = snapshot.links.size();
            done = true;
        });
        if (!waitFor([&] { return done; }))
            return 1;
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("snapshot of %lld links: %.1f ms (best of 5)\n", static_cast<long long>(count), best);

    // The later waits need the count of browser windows to reach 0, which it could not while this
    // one is open. `ours` and `loadOurs` reach into the frame and must not be used after this.
    delete frame;
    const auto openAndClose = [&](int windows) {
        for (int i = 0; i < windows; ++i) {
            CWB_MainFrame *w = OpenNewBrowserWindow(true);
            bool loaded = false;
            QObject::connect(w->GetBrowserView()->browser(), &pf::web::WebView::loadFinished,
                [&](bool) { loaded = true; });
            w->GetBrowserView()->Navigate2(address("/small", i).toString());
            if (!waitFor([&] { return loaded; }))
                return false;
            w->close();
            // One window is gone before the next opens, so the memory figures never include
            // several at once.
            if (!waitFor([&] { return GetBrowserWindowCount() == 0; }))
                return false;
        }
        // Deleted windows go with the next turns of the loop.
        QElapsedTimer settle;
        settle.start();
        // Keeps the loop turning for about a second, since deferred deletions are carried out only
        // by event processing. The condition comes true long before the time-out, so the result
        // needs no check.
        waitFor([&] { return settle.elapsed() > 1000; });
        return true;
    };
    if (!openAndClose(5))
        return 1;
    // Taken after the first five windows, so what the engine sets up once and keeps counts in the
    // base and not as growth.
    const double before = residentMb();
    if (!openAndClose(50))
        return 1;
    const double after = residentMb();
    // The percentage is the growth relative to the warm-up: 400 MB before and 420 MB after print
    // +5.0%.
    std::printf("resident memory: %.1f MB after the warm-up, %.1f MB after 50 windows (%+.1f%%)\n", before,
        after, (after - before) * 100.0 / before);
    return 0;
}
