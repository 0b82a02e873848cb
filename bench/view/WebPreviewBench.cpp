// Times web pages in the previewer against the bare web engine, in one run
// (offscreen), pages from a server on 127.0.0.1:
//   50 pages shown in turn in a previewer and in a plain QWebEngineView
//   (target: within 1.2x); the page-information dialog on a page of 10,000
//   links and 2,000 images, from opening to filled lists (target: under
//   500 ms); 100 web previewers made, shown a page and released (target:
//   resident memory within 10%).

#include "bench/support/BenchTiming.h"
#include "bench/support/ProcStatus.h"
#include "platform/ui/MessageBoxPrompts.h"
#include "tests/support/LocalHttpServer.h"
#include "view/previewer/Previewer.h"
#include "view/previewer/ViewerWindows.h"
#include "view/previewer/ui/PreviewerWindows.h"
#include "view/previewer/ui/VV_DlgPgInfo.h"
#include "view/previewer/ui/WebPreviewViewer.h"

#include <QTreeWidget>

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QWebEngineView>

#include <cstdio>
#include <functional>

namespace {

using bench::waitFor;

// The retired views' deferred deletions run and the engine lets go.
void settle()
{
    // Several rounds, because a deletion may post further ones and the engine needs running time
    // to react. The condition never holds, so each round pauses for 200 ms, about a second in all.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        waitFor([]() { return false; }, 200);
    }
}

QByteArray pageBody(int n)
{
    QByteArray body = "<html><head><title>Page " + QByteArray::number(n) + "</title></head><body>";
    for (int i = 0; i < 200; ++i)
        body += "<p>Paragraph " + QByteArray::number(i) + " of page " + QByteArray::number(n) + "</p>";
    return body + "</body></html>";
}

// All 2,000 pictures share one address, which the server answers with 404, so the page has many
// media entries but no picture data to load.
QByteArray bigPage()
{
    QByteArray body = "<html><head><title>Big</title></head><body>";
    for (int i = 0; i < 10000; ++i)
        body += "<a href='/l" + QByteArray::number(i) + "'>link " + QByteArray::number(i) + "</a> ";
    for (int i = 0; i < 2000; ++i)
        body += "<img src='/i.png' width='1' height='1' alt='i" + QByteArray::number(i) + "'>";
    return body + "</body></html>";
}

// One previewer with only the web viewer, held through two interfaces. Each of them owns a
// reference, and the destructor gives back both.
struct Preview
{
    Preview(QWidget *parent)
    {
        auto *object = new CPreviewer();
        object->AddRef();
        void *p = nullptr;
        object->QueryInterface(IID_IPreviewerWindow, &p);
        // The same variable receives the next interface, so this one must be stored before the
        // second query overwrites it.
        window = static_cast<IPreviewerWindow *>(p);
        object->QueryInterface(IID_IPreviewerBrowser, &p);
        browser = static_cast<IPreviewerBrowser *>(p);
        object->AddViewer(viewer_type::WebPage, 0);
        object->Release();
        window->Create(0, 0x50000000, PreviewerRect { 0, 0, parent->width(), parent->height() }, parent, 1);
    }
    ~Preview()
    {
        // As the hosts retire a previewer: its frame closes and lets go.
        window->RelayMessage(previewer_message::Close, 0, 0);
        browser->Release();
        window->Release();
    }
    // Waits until the page is really shown, false after 30 seconds. The state may still be
    // complete from the page before, so the location is compared too: after /p0, a request for /p1
    // isn't done while the location still reads /p0.
    bool show(const QByteArray &url)
    {
        window->ShowFile(url.constData(), nullptr);
        char buffer[512];
        return waitFor([&]() {
            return browser->ExecWebCommand(web_command::ReadyState, 0) == web_command::ReadyStateComplete
                && browser->GetLocationURL(buffer, int(sizeof buffer)) == pf::S_OK
                && QByteArray(buffer) == url;
        });
    }
    IPreviewerWindow *window = nullptr;
    IPreviewerBrowser *browser = nullptr;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    installPreviewerWindows();
    const QByteArray big = bigPage();
    LocalHttpServer server([&](const LocalHttpRequest &r) {
        if (r.path == "/big")
            return LocalHttpServer::answer(200, big);
        if (r.path == "/i.png")
            return LocalHttpServer::answer(404, "");
        // The number follows two characters, so "/p12" and "/q12" both give page 12. The two runs
        // thus load equal contents under different addresses, and neither profits from what the
        // other left in a cache.
        return LocalHttpServer::answer(200, pageBody(r.path.mid(2).toInt()));
    });
    QMainWindow host;
    host.resize(900, 640);
    host.setCentralWidget(new QWidget);
    host.show();
    bool allMet = true;

    // Warm both paths up once so the engine's start counts for neither.
    Preview preview(host.centralWidget());
    preview.show(server.url("/p999"));
    QWebEngineView bare;
    bare.resize(900, 640);
    bare.show();
    bool loaded = false;
    QObject::connect(&bare, &QWebEngineView::loadFinished, [&](bool) { loaded = true; });
    bare.load(QUrl(QString::fromUtf8(server.url("/p998"))));
    waitFor([&]() { return loaded; });

    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 50; ++i) {
        // A page that doesn't show is only reported; its waiting time stays in the total and so
        // counts against the previewer.
        if (!preview.show(server.url(("/p" + QByteArray::number(i)).constData())))
            std::printf("page %d did not show in the previewer\n", i);
    }
    const double previewMs = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    for (int i = 0; i < 50; ++i) {
        // Cleared before the load starts, or the signal of the previous page would end the wait at
        // once.
        loaded = false;
        bare.load(QUrl(QString::fromUtf8(server.url(("/q" + QByteArray::number(i)).constData()))));
        waitFor([&]() { return loaded; });
    }
    const double bareMs = double(t.nsecsElapsed()) / 1e6;
    // For example, 1,200 ms against 1,000 ms gives 1.2, which still meets the target.
    const double ratio = previewMs / bareMs;
    std::printf("50 pages: previewer %.0f ms, bare view %.0f ms, %.2fx (target 1.2x) %s\n", previewMs, bareMs,
        ratio, ratio <= 1.2 ? "met" : "MISSED");
    allMet = allMet && ratio <= 1.2;

    preview.show(server.url("/big"));
    void *p = nullptr;
    preview.window->QueryInterface(IID_IWebView, &p);
    auto *view = static_cast<IWebView *>(p);
    pf::web::WebView *page = nullptr;
    if (view)
        view->GetBrowser(&page);
    // Restarted before the dialog is made, so that its construction counts. The page itself was
    // loaded beforehand and doesn't.
    t.restart();
    pf::ui::MessageBoxPrompts prompts;
    auto *dialog = new CVV_DlgPgInfo(page, &prompts, &host);
    dialog->show();
    waitFor([&]() { return dialog->isFilled(); });
    const double dialogMs = double(t.nsecsElapsed()) / 1e6;
    // Counted after the time is taken. The numbers are printed to show how much the lists held and
    // have no part in the result.
    const int links = dialog->list("1019")->topLevelItemCount();
    const int media = dialog->list("1020")->topLevelItemCount();
    std::printf("page information of %d links and %d media: %.0f ms (target 500 ms) %s\n", links, media,
        dialogMs, dialogMs < 500 ? "met" : "MISSED");
    allMet = allMet && dialogMs < 500;
    // The dialog works on the page that was reached through the view, so it goes before the view's
    // reference is given back.
    delete dialog;
    if (view)
        view->Release();

    // Ten untimed previewers bring the engine to its working size, so that the first reading
    // doesn't count its growth as theirs.
    for (int i = 0; i < 10; ++i) {
        Preview warm(host.centralWidget());
        warm.show(server.url("/p1"));
    }
    settle();
    const long before = bench::statusKb("VmRSS:");
    for (int i = 0; i < 100; ++i) {
        // Destroyed at the end of each round, so there is never more than one beside the previewer
        // made at the start.
        Preview one(host.centralWidget());
        one.show(server.url(("/p" + QByteArray::number(i % 50)).constData()));
    }
    settle();
    const long after = bench::statusKb("VmRSS:");
    // Here the growth is in per cent, so 10 is the limit. A first reading of 0 would divide by
    // zero and gives 0 instead.
    const double growth = before > 0 ? double(after - before) * 100.0 / double(before) : 0;
    std::printf("100 web previewers made and released: resident %ld kB -> %ld kB (%+.1f%%, target 10%%) %s\n",
        before, after, growth, growth <= 10 ? "met" : "MISSED");
    allMet = allMet && growth <= 10;
    return allMet ? 0 : 1;
}
