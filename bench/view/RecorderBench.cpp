// Times the web login recorder (offscreen), pages from a server on 127.0.0.1:
//   a click recorded on a page of 2,000 form fields and 5,000 links, from the
//   click to the action in the session (target: under 50 ms), for a link and
//   for a button of the big form;
//   a 200-action playback against the same navigations driven through the
//   web bridge plus the recorder's fixed waits (300 ms, 400 ms per page),
//   same run (target: within 1.3x);
//   50 sessions made, played and released (target: resident memory within
//   10%).

#include "bench/support/BenchTiming.h"
#include "bench/support/ProcStatus.h"
#include "desktop/web/view/VelunorHTMLView.h"
#include "platform/storage/MemoryStream.h"
#include "platform/web/WebView.h"
#include "platform/web/dom/DomSnapshot.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/RecordingPrompts.h"
#include "tests/view/recorder/TestRecorderWindows.h"
#include "view/recorder/RecorderService.h"
#include "view/recorder/RecorderSession.h"
#include "view/recorder/core/RecordedAction.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonObject>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

using pf::ComPtr;

namespace {

// Short sleeps: the clicks are timed by when the wait sees them.
bool waitFor(const std::function<bool()> &done, int ms = 30000)
{
    return bench::waitFor(done, ms, 5);
}

// One form of 2,000 text fields followed by 5,000 links. The button comes last in the form, and
// main counts on that: it takes the form's last field as the button to click.
QByteArray bigPage()
{
    QByteArray body = "<html><head><title>Big</title></head><body><form action='/in' method='post'>";
    for (int i = 0; i < 2000; ++i)
        body += "<input name='f" + QByteArray::number(i) + "' value='v" + QByteArray::number(i) + "'>";
    body += "<input type='button' id='go' value='Go'></form>";
    // The links lead to fragments of the same page, so a click loads nothing new and the element
    // indexes taken from the snapshot stay good for all rounds.
    for (int i = 0; i < 5000; ++i)
        body += "<a href='#l" + QByteArray::number(i) + "'>link " + QByteArray::number(i) + "</a> ";
    return body + "</body></html>";
}

QByteArray smallPage(const QByteArray &path)
{
    return "<html><head><title>" + path + "</title></head><body><a href='/n'>next</a></body></html>";
}

int actionCount(const ComPtr<IRecorderSession> &s)
{
    int n = 0;
    s->GetActionCount(&n);
    return n;
}

// The recording's host: it hears of nothing here.
class QuietHost final : public pf::IUnknown
{
public:
    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override
    {
        return pf::queryInterfaceTable(this, iid, out, {});
    }
    // The object lives on the stack of the measurement, so the counts are fixed and Release never
    // deletes it. It must outlive the recording that is given it.
    pf::u32 AddRef() override { return 2; }
    pf::u32 Release() override { return 1; }
};

// Wall-clock time with microseconds kept as a fraction. It is compared with the time that the
// page's event carries, which an elapsed timer with its own starting point could not be.
double epochMs()
{
    using namespace std::chrono;
    return double(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count()) / 1000.0;
}

} // namespace

int main(int argc, char **argv)
{
    // Line buffering makes each result appear as soon as it is printed, even when the output goes
    // to a pipe or a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    const QByteArray big = bigPage();
    // The big page is built once beforehand, so that no request pays for it. The handler holds a
    // reference to it, and the server, declared later, is destroyed first.
    LocalHttpServer server([&](const LocalHttpRequest &r) {
        if (r.path == "/big")
            return LocalHttpServer::answer(200, big);
        return LocalHttpServer::answer(200, smallPage(r.path));
    });
    RecordingPrompts prompts;
    TestRecorderWindows windows;
    ComPtr<CRecorderService> service(new CRecorderService(prompts, windows));
    QWidget host;
    host.resize(900, 640);
    host.show();
    bool allMet = true;
    auto newSession = [&]() {
        IRecorderSession *raw = nullptr;
        service->CreateSession(&raw);
        return ComPtr<IRecorderSession>::adopt(raw);
    };
    // Connects before it navigates, so that a quick finish isn't missed. The flag is a local
    // captured by reference, hence the disconnect before returning. A failed load counts as
    // finished too, and the wait gives up after 30 seconds.
    auto loadView = [&](CVelunorHTMLView &view, const QByteArray &url) {
        bool done = false;
        auto c
            = QObject::connect(view.browser(), &pf::web::WebView::loadFinished, [&](bool) { done = true; });
        view.browser()->navigate(QUrl(QString::fromLatin1(url)));
        waitFor([&] { return done; });
        QObject::disconnect(c);
    };

    // A click recorded on the big page.
    {
        CVelunorHTMLView view(&host);
        view.resize(900, 640);
        view.show();
        loadView(view, server.url("/big"));
        QByteArray answer;
        // The answer comes through a callback while the event loop runs, and an empty array means
        // that it isn't there yet. The element indexes read from it are what fill and click take
        // below.
        view.browser()->snapshot(
            pf::web::SnapForms | pf::web::SnapLinks, [&](const QByteArray &a) { answer = a; });
        waitFor([&] { return !answer.isEmpty(); });
        pf::web::PageSnapshot snap;
        pf::web::readSnapshot(answer, &snap);
        // The time of the page's last click event.
        double clickedAt = 0;
        QObject::connect(view.browser(), &pf::web::WebView::bridgeEvent,
            [&](const QString &kind, const QJsonObject &data, bool) {
                if (kind == QLatin1String("click"))
                    clickedAt = data.value(QLatin1String("at")).toDouble();
            });
        auto session = newSession();
        int hide = 1;
        QuietHost recordingHost;
        if (pf::failed(session->StartRecording(&view, &recordingHost, &hide))) {
            std::printf("the recording did not start\n");
            return 1;
        }
        // The form is hooked some time after the recording starts. Clicking earlier would measure
        // a page that the recorder isn't listening to yet.
        waitFor(
            [&] { return static_cast<CRecorderSession *>(session.get())->capture().hookedFormCount() > 0; });
        const int button = snap.forms.isEmpty() ? -1 : snap.forms.first().fields.last().index;
        // The link is taken from the middle of the 5,000, so that neither end of the page is
        // favoured. An index of -1 stands for an element that the snapshot lacks.
        for (const auto &[what, index] :
            { std::pair { "link", snap.links.size() > 2500 ? snap.links[2500].index : -1 },
                std::pair { "form button", button } }) {
            std::vector<double> times, calls;
            for (int round = 0; round < 30; ++round) {
                // A new value each time, so that the form's action is no
                // repeat of the one before (which would replace it).
                bool filled = false;
                view.browser()->fill(
                    { { snap.forms.first().fields.first().index, QStringLiteral("round %1").arg(round) } },
                    [&](int) { filled = true; });
                waitFor([&] { return filled; });
                // Counted only after the fill is done, so that an action which the fill itself may
                // add isn't taken for the click.
                const int before = actionCount(session);
                // Cleared so that the time of the previous round can't be used again: if it is
                // still 0 after the wait, no click event came from the page.
                clickedAt = 0;
                QElapsedTimer t;
                t.start();
                view.browser()->click(index, {});
                // The wait has to come first, since it runs the event loop that delivers the event
                // and sets the click's time. A failure ends the rounds for this element only, and
                // the times gathered so far are still summed up below.
                if (!waitFor([&] { return actionCount(session) > before; }, 10000) || clickedAt <= 0) {
                    std::printf("click on the %s: not recorded\n", what);
                    allMet = false;
                    break;
                }
                // This time starts at the bench's call and so includes the way through the engine
                // to the page. The next one starts at the page's own event, and it alone is
                // judged.
                calls.push_back(double(t.nsecsElapsed()) / 1e6);
                times.push_back(epochMs() - clickedAt);
            }
            const double m = bench::median(times);
            const double worst = times.empty() ? 0 : *std::max_element(times.begin(), times.end());
            // The median decides and the worst time is only printed. For 30 rounds the median is
            // element 15 of the sorted times, the sixteenth smallest. Without any times the median
            // would be 0, so an empty list is ruled out first.
            const bool met = !times.empty() && m < 50;
            allMet = allMet && met;
            std::printf(
                "click on the %s (2,000 fields, 5,000 links), from the page's event to the recorded "
                "action: median %.1f ms, worst %.1f ms (target < 50 ms) %s; from the bench's click call: "
                "median %.1f ms\n",
                what, m, worst, met ? "met" : "MISSED", bench::median(calls));
        }
        session->FinishRecording(nullptr, 1);
    }

    // "clicks" times the clicks alone.
    const bool clicksOnly = argc > 1 && QByteArray(argv[1]) == "clicks";
    // A 200-action playback against the same navigations driven directly.
    if (!clicksOnly) {
        // The same list drives both ways, /p0 to /p199 in order, so that the ratio compares equal
        // navigations.
        RecordedActionList list;
        for (int i = 0; i < 200; ++i) {
            CRecordedAction a;
            a.kind = action_kind::Navigate;
            a.text = server.url(("/p" + QByteArray::number(i)).constData());
            list.actions.append(a);
        }
        CVelunorHTMLView direct(&host);
        direct.resize(900, 640);
        direct.show();
        // An untimed page first, so that the view's start-up is left out of the measurement. The
        // playing view gets the same.
        loadView(direct, server.url("/warm"));
        QElapsedTimer t;
        t.start();
        for (const CRecordedAction &a : list.actions) {
            loadView(direct, a.text);
            // The condition never holds, so this is a pause during which the event loop keeps
            // running. Over 200 pages it comes to 80,000 ms, and 80,300 ms with the pause after
            // the loop.
            waitFor([] { return false; }, 400); // the recorder's wait per page
        }
        waitFor([] { return false; }, 300); // and its start pause
        const double directMs = double(t.elapsed());

        service->SetDefaultProtection(0);
        auto plain = pf::createMemoryStream(recording_archive::write(list));
        auto stored = pf::createMemoryStream();
        // A session is given the recording in its wrapped form, so the plain archive passes
        // through the service first.
        service->WrapRecording(plain.get(), stored.get(), nullptr);
        // Writing leaves the position at the end of the stream; without going back to the start
        // the session would find nothing to read.
        recorder_stream::seekTo(stored.get(), 0);
        CVelunorHTMLView played(&host);
        played.resize(900, 640);
        played.show();
        loadView(played, server.url("/warm"));
        auto player = newSession();
        player->SetData(stored.get(), nullptr);
        // The direct run has already fetched this page, so the end is recognised by the count
        // rising, not by its being above 0.
        const int before = server.count("/p199");
        t.restart();
        player->Play(&played, 0);
        waitFor(
            [&] {
                int state = 0;
                player->GetState(&state);
                // Both parts are needed: a state of 0 alone could be seen before the playback got
                // going, and the request for the last page alone comes before the playback has
                // ended.
                return server.count("/p199") > before && state == 0;
            },
            600000);
        const double playMs = double(t.elapsed());
        const double ratio = playMs / directMs;
        const bool met = ratio <= 1.3;
        allMet = allMet && met;
        std::printf(
            "200-action playback %.0f ms, direct with the fixed waits %.0f ms: %.2fx (target <= 1.3x) %s\n",
            playMs, directMs, ratio, met ? "met" : "MISSED");
    }

    // Memory over 50 sessions made, played and released.
    if (!clicksOnly) {
        RecordedActionList list;
        CRecordedAction a;
        a.kind = action_kind::Navigate;
        a.text = server.url("/m");
        list.actions.append(a);
        auto plain = pf::createMemoryStream(recording_archive::write(list));
        auto stored = pf::createMemoryStream();
        service->WrapRecording(plain.get(), stored.get(), nullptr);
        // Kept as plain bytes so that each session gets a fresh stream that starts at its
        // beginning; a shared one would be left wherever the last session stopped reading.
        const QByteArray bytes = pf::memoryStreamBytes(stored.get());
        CVelunorHTMLView view(&host);
        view.resize(900, 640);
        view.show();
        // One whole life of a session: made, loaded, played until the page was requested again and
        // the state is back at 0, and released when the pointer goes out of scope.
        auto once = [&]() {
            auto s = newSession();
            s->SetData(pf::createMemoryStream(bytes).get(), nullptr);
            const int before = server.count("/m");
            s->Play(&view, 0);
            waitFor([&] {
                int state = 0;
                s->GetState(&state);
                return server.count("/m") > before && state == 0;
            });
        };
        // Five untimed rounds, so that what is allocated once on first use is already in the
        // starting figure.
        for (int i = 0; i < 5; ++i)
            once();
        // Objects handed to deleteLater keep their memory until this event is handled. It is sent
        // before both readings so that they compare like with like.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const long start = bench::statusKb("VmRSS:");
        for (int i = 0; i < 50; ++i)
            once();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const long end = bench::statusKb("VmRSS:");
        // A fraction of the start: 200,000 kB growing to 210,000 kB gives 0.05, printed as +5.0%.
        // The test for a start above 0 avoids dividing by zero.
        const double growth = start > 0 ? double(end - start) / double(start) : 0;
        const bool met = growth <= 0.10;
        allMet = allMet && met;
        std::printf("50 sessions made, played and released: resident %ld kB -> %ld kB (%+.1f%%, target "
                    "within 10%%) %s\n",
            start, end, growth * 100, met ? "met" : "MISSED");
    }
    return allMet ? 0 : 1;
}
