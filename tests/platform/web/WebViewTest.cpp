// The web view bridge on pages from servers the test runs on 127.0.0.1.

#include "platform/web/WebView.h"
#include "platform/ui/ModalResponder.h"
#include "platform/web/dom/DomSnapshot.h"
#include "tests/support/GTestQt.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestFiles.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageRanges>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <csignal>
#include <memory>

#include <unistd.h>

using namespace pf::web;

namespace {

// The owner's side of the views: it logs what they ask for and owns the windows they open. It has
// to outlive the view under test, which is given its address.
struct Recorder : WebViewClient
{
    QStringList events;
    QList<NavigationRequest> navigations;
    QList<NewWindowRequest> windows;
    std::vector<std::unique_ptr<WebView>> opened;
    QSet<QString> refused; // paths

    bool acceptNavigation(WebView *, const NavigationRequest &request) override
    {
        navigations.append(request);
        // Sub-frames are kept in navigations but not in events, so the order test sees one entry
        // for the page and none for its frames.
        if (request.mainFrame)
            events.append(QStringLiteral("navigate"));
        // The request is logged before it is judged, so a refused one counts in navigations too.
        // The path alone decides, whatever the port.
        return !refused.contains(request.url.path());
    }
    WebView *createWindow(WebView *, const NewWindowRequest &request) override
    {
        windows.append(request);
        // The view stays owned here and the caller gets a plain pointer. Growing the vector moves
        // the unique_ptrs, not the views, so earlier pointers stay valid.
        opened.push_back(std::unique_ptr<WebView>(createWebView()));
        opened.back()->resize(400, 300);
        return opened.back().get();
    }
};

// Gives each test two servers on ports of their own and a fresh, shown view. The main server
// answers through serve(); the other gives the same body for every path and stands for a foreign
// origin. Signals and answers reach a test while it runs the event loop, through QSignalSpy::wait
// or QTest::qWaitFor.
class WebViewTest : public ::testing::Test
{
protected:
    WebViewTest()
        : other([](const LocalHttpRequest &) {
            return LocalHttpServer::answer(200, "<html><body>other origin</body></html>");
        })
        , server([this](const LocalHttpRequest &r) { return serve(r); })
    {
        view.reset(createWebView());
        view->setClient(&client);
        view->resize(800, 600);
        view->show();
    }

    // Answers by exact path, and with 404 for the rest. Tests address elements by their
    // document-order index, so adding an element to a page here shifts the numbers they use.
    QByteArray serve(const LocalHttpRequest &r)
    {
        if (r.path == "/") {
            QByteArray page = vrtest::fileBytes(vrtest::dataFile(QStringLiteral("web/snapshot-page.html")));
            page.replace("{B}", origin(other));
            return LocalHttpServer::answer(200, page);
        }
        if (r.path == "/inner.html")
            return LocalHttpServer::answer(200, "<html><body>inner</body></html>");
        // The page logs two lines that look like bridge events, one behind a made-up token and one
        // without. The title is set last, so "ran on" means that both lines were logged and the
        // window.external calls threw nothing.
        if (r.path == "/forged.html")
            return LocalHttpServer::answer(200,
                "<html><head><title>before</title></head><body><script>"
                "console.log('00000000 {\"event\":\"load\",\"top\":false,\"url\":\"http://forged/\"}');"
                "console.log('{\"event\":\"click\",\"top\":true}');"
                "window.external.foo(1, 2); window.external.AddFavorite('a', 'b');"
                "document.title = 'ran on';</script></body></html>");
        if (r.path == "/opener.html")
            return LocalHttpServer::answer(200,
                "<html><body><button id=b onclick=\"window.open('/popup.html','p',"
                "'width=300,height=200,left=10,top=20')\">open</button></body></html>");
        // One click on a changes the document and clicks b within the same script, so b's event
        // comes after the indexes have shifted.
        if (r.path == "/grow.html")
            return LocalHttpServer::answer(200,
                "<html><head></head><body><button name=a onclick=\"document.body.insertBefore("
                "document.createElement('p'), document.body.firstChild); document.getElementsByName('b')[0]"
                ".click()\">a</button><button name=b>b</button></body></html>");
        if (r.path == "/popup.html")
            return LocalHttpServer::answer(
                200, "<html><head><title>Popup</title></head><body>pop</body></html>");
        if (r.path == "/login")
            return LocalHttpServer::answer(200, "<html><head><title>Thanks</title></head></html>");
        if (r.path == "/cut")
            return "HTTP/1.1 200 X\r\nContent-Type: text/html\r\nContent-Length: 100000\r\nConnection: "
                   "close\r\n\r\n"
                   "<html><head><title>Cut</title></head><body><p>The start</p>"
                + QByteArray(1000, 'x');
        if (r.path == "/secret") {
            // Credentials arrive as base64 of name:password. A missing and a wrong header both get
            // the same 401, so the view itself has to tell a first question from a refusal.
            if (r.header("Authorization") == "Basic " + QByteArray("alice:wonder").toBase64())
                return LocalHttpServer::page("Secret", "inside");
            return LocalHttpServer::answer(401,
                "<html><head><title>Denied</title></head><body>no entry</body></html>", "text/html",
                "WWW-Authenticate: Basic realm=\"Test realm\"\r\n");
        }
        return LocalHttpServer::answer(404, "none");
    }

    static QByteArray origin(const LocalHttpServer &s)
    {
        // No trailing slash, so that a path can be appended. Two ports on one host are two
        // origins.
        return "http://127.0.0.1:" + QByteArray::number(s.port());
    }

    bool load(const char *path)
    {
        // The spy exists before the navigation starts, so no signal is missed. The result is true
        // if a loadFinished comes within 20 seconds and the first one reports success; a load that
        // is meant to fail needs navigate() directly.
        QSignalSpy finished(view.get(), &WebView::loadFinished);
        view->navigate(QUrl(QString::fromLatin1(server.url(path))));
        return finished.wait(20000) && finished.first().first().toBool();
    }

    QByteArray snapshotOf(unsigned kinds)
    {
        QByteArray answer;
        bool done = false;
        view->snapshot(kinds, [&](const QByteArray &json) {
            answer = json;
            done = true;
        });
        // The wait runs the event loop in which the answer comes. On a timeout the test is marked
        // failed and an empty array goes back.
        EXPECT_TRUE(QTest::qWaitFor([&]() { return done; }, 10000));
        return answer;
    }

    // Members are destroyed from the last to the first, so the view goes before the client it
    // reports to and the servers it loads from. The main server builds its pages from the port of
    // the other one, which is therefore declared first.
    LocalHttpServer other;
    LocalHttpServer server;
    Recorder client;
    std::unique_ptr<WebView> view;
};

} // namespace

TEST_F(WebViewTest, Events_ComeInNavigationOrder)
{
    // The client and the signal handlers append to this one list, which is what makes their order
    // comparable.
    QStringList &events = client.events;
    QObject::connect(view.get(), &WebView::loadStarted, [&]() { events.append(QStringLiteral("started")); });
    QObject::connect(view.get(), &WebView::loadProgress, [&](int) {
        if (!events.contains(QStringLiteral("progress")))
            events.append(QStringLiteral("progress"));
    });
    QObject::connect(view.get(), &WebView::titleChanged, [&](const QString &t) {
        // Other titles, such as one shown before the page's own is known, would add entries.
        if (t == QLatin1String("Snapshot fixture"))
            events.append(QStringLiteral("title"));
    });
    QStringList frames;
    QObject::connect(view.get(), &WebView::documentCompleted, [&](const QUrl &url, bool main) {
        if (main)
            events.append(QStringLiteral("complete"));
        else
            frames.append(url.toString());
    });
    ASSERT_TRUE(load("/"));
    EXPECT_EQ(events,
        QStringList({ QStringLiteral("navigate"), QStringLiteral("started"), QStringLiteral("progress"),
            QStringLiteral("title"), QStringLiteral("complete") }));
    EXPECT_EQ(view->readyState(), 4);
    EXPECT_EQ(view->title(), QStringLiteral("Snapshot fixture"));

    // Both sub-frames, the one of another origin too, report through the
    // bridge's token lines.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return frames.size() >= 2; }, 10000));
    EXPECT_TRUE(frames.contains(QString::fromLatin1(server.url("/inner.html"))));
    EXPECT_TRUE(frames.contains(QString::fromLatin1(origin(other) + "/other.html")));
    EXPECT_EQ(view->frameAddresses().size(), 2);
}

TEST_F(WebViewTest, Snapshot_OfTheFixtureEqualsItsJson)
{
    ASSERT_TRUE(load("/"));
    const QByteArray json = snapshotOf(SnapAll);
    QJsonObject actual = QJsonDocument::fromJson(json).object();
    // The time depends on the run, so it is checked to be there and then blanked to match the
    // expected file; fileSize is checked and set to -1 likewise.
    EXPECT_FALSE(actual.value(QLatin1String("lastModified")).toString().isEmpty());
    actual.insert(QLatin1String("lastModified"), QString());
    // The size is the page's as served (its other origin's port included).
    QByteArray served = vrtest::fileBytes(vrtest::dataFile(QStringLiteral("web/snapshot-page.html")));
    served.replace("{B}", origin(other));
    EXPECT_EQ(actual.value(QLatin1String("fileSize")).toDouble(), double(served.size()));
    actual.insert(QLatin1String("fileSize"), -1);

    QByteArray expectedText = vrtest::fileBytes(vrtest::dataFile(QStringLiteral("web/snapshot-page.json")));
    // Both ports are known only at run time, so the file holds placeholders for the two origins.
    expectedText.replace("{A}", origin(server)).replace("{B}", origin(other));
    const QJsonObject expected = QJsonDocument::fromJson(expectedText).object();
    // A missing or broken file parses to an empty object, which is reported here and not as a long
    // difference below.
    ASSERT_FALSE(expected.isEmpty());
    // QJsonObject keeps its keys sorted, so the order of writing does not matter, and comparing
    // text makes a failure print both sides.
    EXPECT_EQ(QString::fromUtf8(QJsonDocument(actual).toJson()),
        QString::fromUtf8(QJsonDocument(expected).toJson()));

    // The reader keeps every field it was given.
    PageSnapshot snapshot;
    ASSERT_TRUE(readSnapshot(json, &snapshot));
    // Compares with the untouched answer, not the edited copy, so a field that the reader or
    // writer drops shows as a difference.
    EXPECT_EQ(
        QJsonDocument::fromJson(writeSnapshot(snapshot)).object(), QJsonDocument::fromJson(json).object());
    EXPECT_EQ(siteIconAddress(snapshot), QString::fromLatin1(server.url("/icons/site.ico")));
}

TEST_F(WebViewTest, PageScripts_CannotForgeBridgeLinesAndExternalDoesNothing)
{
    QList<QString> kinds;
    QObject::connect(view.get(), &WebView::bridgeEvent,
        [&](const QString &kind, const QJsonObject &, bool) { kinds.append(kind); });
    QStringList completed;
    QObject::connect(view.get(), &WebView::documentCompleted,
        [&](const QUrl &url, bool) { completed.append(url.toString()); });
    ASSERT_TRUE(load("/forged.html"));
    EXPECT_TRUE(QTest::qWaitFor([&]() { return view->title() == QLatin1String("ran on"); }, 5000));
    EXPECT_FALSE(completed.contains(QStringLiteral("http://forged/")));
    EXPECT_FALSE(kinds.contains(QStringLiteral("click")));
    // The forged load claimed to come from a sub-frame, so a believed line would have put an
    // address here.
    EXPECT_TRUE(view->frameAddresses().isEmpty());
    EXPECT_TRUE(kinds.contains(QStringLiteral("load"))) << "the real bridge still reports";
}

// Events name their element by its document-order index, also right after
// the page added an element in the same script.
TEST_F(WebViewTest, ClickEvents_CountElementsAsTheyAreNow)
{
    ASSERT_TRUE(load("/grow.html"));
    QList<QPair<QString, int>> clicks;
    QObject::connect(
        view.get(), &WebView::bridgeEvent, [&](const QString &kind, const QJsonObject &data, bool) {
            if (kind == QLatin1String("click"))
                clicks.append({ data.value(QLatin1String("name")).toString(),
                    data.value(QLatin1String("index")).toInt() });
        });
    // html 0, head 1, body 2, a 3, b 4; a's click puts a p before both.
    view->click(3, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return clicks.size() == 2; }, 10000));
    // a reports its old index 3, before its handler adds the p; b, clicked after that, has gone
    // from 4 to 5.
    EXPECT_EQ(clicks[0], qMakePair(QStringLiteral("a"), 3));
    EXPECT_EQ(clicks[1], qMakePair(QStringLiteral("b"), 5));
    // a is at 4 now. A second p then moves b on to 6.
    view->click(4, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return clicks.size() == 4; }, 10000));
    EXPECT_EQ(clicks[2], qMakePair(QStringLiteral("a"), 4));
    EXPECT_EQ(clicks[3], qMakePair(QStringLiteral("b"), 6));
}

TEST_F(WebViewTest, FillAndSubmit_PostTheValuesSet)
{
    ASSERT_TRUE(load("/"));
    // -1 stands for no answer yet, since 0 would be a valid count.
    int filled = -1;
    view->fill({ { 12, QStringLiteral("bob") }, { 13, QStringLiteral("p&w") } }, [&](int n) { filled = n; });
    ASSERT_TRUE(QTest::qWaitFor([&]() { return filled >= 0; }, 5000));
    EXPECT_EQ(filled, 2);
    QSignalSpy finished(view.get(), &WebView::loadFinished);
    view->submit(0, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return server.count("/login") == 1; }, 10000));
    EXPECT_EQ(server.requests().last().method, "POST");
    // The two filled fields carry the new values and the rest keep the page's own. The & in p&w is
    // sent as %26, or it would start a new field.
    EXPECT_EQ(server.requests().last().body, "user=bob&pass=p%26w&lang=de&keep=on&note=hi");
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(view->title(), QStringLiteral("Thanks"));
    EXPECT_TRUE(view->canGoBack());
    EXPECT_EQ(view->historyTitles(true), QStringList { QStringLiteral("Snapshot fixture") });
}

TEST_F(WebViewTest, NewWindow_CarriesTheRequestedGeometry)
{
    ASSERT_TRUE(load("/opener.html"));
    bool clicked = false;
    view->click(3, [&](bool ok) { clicked = ok; }); // html head body button
    // The window request and the click's answer come separately, so the wait is for both.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !client.windows.isEmpty() && clicked; }, 10000));
    const NewWindowRequest r = client.windows.first();
    EXPECT_EQ(r.width, 300);
    EXPECT_EQ(r.height, 200);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_TRUE(r.dialog);
    // This is the view made in createWindow. The test never navigates it; the engine loads the
    // opened page into it.
    WebView *popup = client.opened.front().get();
    EXPECT_TRUE(QTest::qWaitFor([&]() { return popup->title() == QLatin1String("Popup"); }, 10000));
}

TEST_F(WebViewTest, Refused_NavigationStaysOnThePage)
{
    ASSERT_TRUE(load("/inner.html"));
    client.refused.insert(QStringLiteral("/popup.html"));
    view->navigate(QUrl(QString::fromLatin1(server.url("/popup.html"))));
    // The first entry is /inner.html; the second is the refused request, logged before it was
    // turned down.
    EXPECT_TRUE(QTest::qWaitFor([&]() { return client.navigations.size() >= 2; }, 5000));
    // A later page that does load gives a stray request for the refused one time to show up in the
    // server's count.
    ASSERT_TRUE(load("/login"));
    EXPECT_EQ(server.count("/popup.html"), 0);
    EXPECT_EQ(view->title(), QStringLiteral("Thanks"));
}

// The PDF holds the page's text, on the paper and in the orientation asked.
TEST_F(WebViewTest, PrintToPdf_HoldsThePageTextOnThePaperAsked)
{
    ASSERT_TRUE(load("/"));
    struct Case
    {
        const char *name;
        QPageSize::PageSizeId paper;
        QPageLayout::Orientation orientation;
        QSizeF points; // the page, within a point (the engine rounds to its own units)
    };
    // PDF points are 1/72 inch: A5 is 148 by 210 mm, so 419.5 by 595.3, and Letter is 8.5 by 11
    // inches, so 612 by 792, here turned across.
    const Case cases[] = {
        { "A5", QPageSize::A5, QPageLayout::Portrait, QSizeF(419.5, 595.3) },
        { "Letter across", QPageSize::Letter, QPageLayout::Landscape, QSizeF(792, 612) },
    };
    vrtest::TempDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString pdf = dir.file(QStringLiteral("%1.pdf").arg(QLatin1String(c.name)));
        bool done = false, ok = false;
        view->printToPdf(pdf, QPageLayout(QPageSize(c.paper), c.orientation, QMarginsF(10, 10, 10, 10)),
            QPageRanges(), [&](bool success) {
                done = true;
                ok = success;
            });
        ASSERT_TRUE(QTest::qWaitFor([&]() { return done; }, 20000));
        ASSERT_TRUE(ok);
        QByteArray text;
        ASSERT_EQ(vrtest::runTool(QStringLiteral("pdftotext"), { pdf, QStringLiteral("-") }, &text), 0);
        EXPECT_TRUE(text.contains("Fixture page")) << text.constData();
        QByteArray info;
        ASSERT_EQ(vrtest::runTool(QStringLiteral("pdfinfo"), { pdf }, &info), 0);
        static const QRegularExpression sizeLine(QStringLiteral("Page size: *([0-9.]+) x ([0-9.]+) pts"));
        const QRegularExpressionMatch m = sizeLine.match(QString::fromLatin1(info));
        ASSERT_TRUE(m.hasMatch()) << info.constData();
        EXPECT_NEAR(m.captured(1).toDouble(), c.points.width(), 1.0);
        EXPECT_NEAR(m.captured(2).toDouble(), c.points.height(), 1.0);
    }
}

// A window readied for pages keeps its native window (and so its place and
// state with the window manager) when the first page's view comes into it:
// it is composed as the view needs from its first show. (Where the platform
// composes pages on the GPU, as on X11, a window not readied is made anew.)
TEST_F(WebViewTest, AReadiedWindowKeepsItsNativeWindowWhenAPageComes)
{
    QWidget window;
    // Called twice: the second call must not add a second helper, which the count at the end
    // checks.
    prepareWindowForPages(&window);
    prepareWindowForPages(&window);
    window.resize(640, 480);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Taken once the window is on screen, so it is the native window that the page then has to
    // leave in place.
    const WId before = window.winId();
    const QSurface::SurfaceType surface = window.windowHandle()->surfaceType();
    // The window is the parent, yet the unique_ptr owns the page: it is declared later, so it goes
    // first and the parent no longer has the page to delete.
    std::unique_ptr<WebView> page(createWebView(&window));
    page->resize(600, 400);
    page->show();
    QSignalSpy finished(page.get(), &WebView::loadFinished);
    page->navigate(QUrl(QString::fromLatin1(server.url("/inner.html"))));
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(window.winId(), before);
    EXPECT_EQ(window.windowHandle()->surfaceType(), surface);
    // One hidden helper at most: none where the window system gives no
    // OpenGL context (nothing to compose with), one however often asked.
    int helpers = 0;
    for (QWidget *child : window.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        helpers += qstrcmp(child->metaObject()->className(), "QQuickWidget") == 0;
    EXPECT_LE(helpers, 1) << "readied once at most";
}

// A site answering 401 gets the sign-in dialog: each answer in turn (an empty
// name cancels), until the page loads or the user gives up.
struct SignInCase
{
    const char *name;
    QList<QPair<QString, QString>> answers;
    QString title; // the page shown at the end
    QStringList asked; // what each dialog showed: the name offered, "refused"
};

// WebViewTest is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class SignIn : public WebViewTest, public ::testing::WithParamInterface<SignInCase>
{
};

TEST_P(SignIn, AsksUntilThePageLoadsOrTheUserCancels)
{
    const SignInCase &c = GetParam();
    QStringList asked;
    int next = 0;
    pf::ui::ModalResponderScope responder([&](const pf::ui::ModalRequest &request) {
        QDialog *dialog = request.dialog;
        // Gives 0 for other dialogs and once the listed answers are used up, so a surplus sign-in
        // dialog does not read beyond the list.
        if (!dialog || dialog->objectName() != QLatin1String("signIn") || next >= c.answers.size())
            return 0;
        auto *user = dialog->findChild<QLineEdit *>(QStringLiteral("user"));
        auto *message = dialog->findChild<QLabel *>(QStringLiteral("message"));
        EXPECT_TRUE(message && message->text().contains(QLatin1String("Test realm")));
        // Records the name offered, plus a mark if the dialog shows its refusal label:
        // "alice/refused" after alice's wrong password, an empty string the first time.
        asked << user->text() + (dialog->findChild<QLabel *>(QStringLiteral("refused")) ? "/refused" : "");
        vrtest::saveScreenshot(
            *dialog, QStringLiteral("sign-in-%1-%2.png").arg(QLatin1String(c.name)).arg(next));
        const auto &[name, password] = c.answers[next++];
        if (name.isEmpty()) {
            dialog->reject();
        } else {
            user->setText(name);
            dialog->findChild<QLineEdit *>(QStringLiteral("password"))->setText(password);
            dialog->accept();
        }
        return dialog->result();
    });
    QSignalSpy finished(view.get(), &WebView::loadFinished);
    view->navigate(QUrl(QString::fromLatin1(server.url("/secret"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->title() == c.title; }, 20000))
        << view->title().toStdString() << " after " << next << " answers";
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(next, c.answers.size());
    // One request without credentials and one per answer at most: wrongThenRight may make three.
    EXPECT_LE(server.count("/secret"), c.answers.size() + 1) << "no retries of its own";
}

INSTANTIATE_TEST_SUITE_P(WebViewTest, SignIn,
    ::testing::Values(SignInCase { "right", { { "alice", "wonder" } }, "Secret", { "" } },
        SignInCase { "wrongThenRight", { { "alice", "bad" }, { "alice", "wonder" } }, "Secret",
            { "", "alice/refused" } },
        SignInCase { "cancel", { { "", "" } }, "Denied", { "" } },
        SignInCase { "wrongThenCancel", { { "bob", "x" }, { "", "" } }, "Denied", { "", "bob/refused" } }),
    [](const auto &info) { return std::string(info.param.name); });

// An answer that breaks off (1,000 of 100,000 bytes, then closed) shows a
// page saying so, not an empty one.
TEST_F(WebViewTest, ACutAnswer_SaysThePageWasCutOff)
{
    view->navigate(QUrl(QString::fromLatin1(server.url("/cut"))));
    QString html;
    bool asking = false;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // qWaitFor calls this over and over. The flag keeps one toHtml question open at a
            // time, and a page read too early is asked for again.
            if (!asking) {
                asking = true;
                view->toHtml([&](const QString &h) {
                    html = h;
                    asking = false;
                });
            }
            return html.contains(QLatin1String("cut off"));
        },
        20000))
        << html.toStdString();
    EXPECT_TRUE(html.contains(QString::fromLatin1(server.url("/cut")))) << "with its address";
}

TEST_F(WebViewTest, TextSizeAndCssZoom)
{
    ASSERT_TRUE(load("/"));
    view->setTextSize(4);
    EXPECT_EQ(view->textSize(), 4);
    EXPECT_DOUBLE_EQ(WebView::zoomFactorForTextSize(0), 0.75);
    EXPECT_DOUBLE_EQ(WebView::zoomFactorForTextSize(9), 1.5);
    bool set = false;
    view->setCssZoom(QStringLiteral("150%"), [&](bool ok) { set = ok; });
    QString zoom;
    ASSERT_TRUE(QTest::qWaitFor([&]() { return set; }, 5000));
    // Asked after the setting is confirmed, so it cannot read the earlier zoom. An empty string
    // means no answer yet.
    view->cssZoom([&](const QString &z) { zoom = z; });
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !zoom.isEmpty(); }, 5000));
    EXPECT_EQ(zoom, QStringLiteral("150%"));
}

// A view destroyed while it still owes an answer never answers: its asker
// (a window) is being destroyed with it.
TEST_F(WebViewTest, AnswersOwedAtTheViewsEnd_AreDropped)
{
    ASSERT_TRUE(load("/"));
    bool answered = false;
    // No event loop runs from here to the reset, so answers that arrive through it are still owed
    // when the view goes.
    view->cssZoom([&](const QString &) { answered = true; });
    view->toHtml([&](const QString &) { answered = true; });
    view.reset();
    EXPECT_FALSE(answered);
}

// The engine's renderers: this process's grandchildren, forked by its
// zygotes.
QList<qint64> rendererProcesses()
{
    // Process id to parent id, for every process whose entry could be read.
    QHash<qint64, qint64> parentOf;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // "pid (name) state ppid ...": the name may hold blanks.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        // For "12 (a b) S 7" the rest after the last bracket is "S 7", so field 1 is the parent,
        // 7. Cutting at the last bracket also copes with one inside the name.
        if (fields.size() > 1)
            parentOf.insert(pid, fields.at(1).toLongLong());
    }
    QList<qint64> renderers;
    // Climbs from each process to this one or to the top; an unknown parent gives 0 and ends the
    // climb. With the test as 100, a zygote 110 under it and a process 120 under that, 120 climbs
    // over 110 to 100 and is kept, while 110 is a direct child and left out. Deeper descendants
    // are kept too.
    for (auto it = parentOf.cbegin(); it != parentOf.cend(); ++it) {
        qint64 up = it.value();
        while (up > 1 && up != getpid())
            up = parentOf.value(up, 0);
        if (up != getpid())
            continue;
        // The zygotes are the process's children; what they fork renders
        // (and keeps the zygote's command line).
        if (it.value() != getpid())
            renderers.append(it.key());
    }
    return renderers;
}

// A renderer killed under a page leaves the view (and the program) standing,
// with a page that says so; the next navigation shows its page again.
TEST_F(WebViewTest, KilledRenderer_ShowsAnErrorPageAndTheNextPageLoads)
{
    ASSERT_TRUE(load("/popup.html"));
    const QUrl address = view->location();
    const QList<qint64> renderers = rendererProcesses();
    // With nothing to kill, the test could only time out, so it stops here.
    ASSERT_FALSE(renderers.isEmpty());
    // The page the view shows in place of the lost one.
    QSignalSpy shown(view.get(), &WebView::loadFinished);
    // It is not known which of them draws the page, so all are killed. SIGKILL cannot be caught.
    for (const qint64 pid : renderers)
        ::kill(pid_t(pid), SIGKILL);
    ASSERT_TRUE(shown.wait(20000));
    QString html;
    bool answered = false;
    view->toHtml([&](const QString &h) {
        html = h;
        answered = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&]() { return answered; }, 10000));
    EXPECT_TRUE(html.contains(QLatin1String("ended unexpectedly"))) << html.toStdString();
    // The page keeps its name and address, and offers them again.
    EXPECT_EQ(view->title(), QStringLiteral("Popup"));
    EXPECT_EQ(view->location(), address);
    EXPECT_TRUE(html.contains(QLatin1String("Try again"))) << html.toStdString();
    ASSERT_TRUE(load("/inner.html"));
    // /inner.html has no title element, so its address serves as the title.
    EXPECT_TRUE(view->title().contains(QLatin1String("inner.html"))) << view->title().toStdString();
}

// Run by the test below in a process of its own, where the engine starts
// without the sandbox switch.
TEST(WebEngineSandbox, Child_ShowsAPage)
{
    if (!qEnvironmentVariableIsSet("VR_WEB_SANDBOX_CHILD"))
        GTEST_SKIP() << "started by WebEngineSandbox.ShowsPagesWithoutTheSwitch";
    std::unique_ptr<WebView> view(createWebView());
    view->resize(400, 300);
    view->show();
    QSignalSpy finished(view.get(), &WebView::loadFinished);
    view->setHtml(QStringLiteral("<html><head><title>shown</title></head><body>page</body></html>"),
        QUrl(QStringLiteral("about:blank")));
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(view->title(), QStringLiteral("shown"));
}

// Started as root without the switch the engine refuses its sandbox and ends
// the program; the view turns it off itself there, saying so once.
TEST(WebEngineSandbox, ShowsPagesWithoutTheSwitch)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "the sandbox is the engine's own for other users";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child would otherwise inherit the switch from a run that sets it, and the case under
    // test would not arise.
    env.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    env.insert(QStringLiteral("VR_WEB_SANDBOX_CHILD"), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(env);
    // The same program again, limited to the one test that looks for the variable.
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_filter=WebEngineSandbox.Child_ShowsAPage") });
    // Longer than the child's own 30 second wait, so the child can report its failure first.
    ASSERT_TRUE(child.waitForFinished(90000));
    const QByteArray out = child.readAllStandardOutput(), err = child.readAllStandardError();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << err.constData();
    EXPECT_EQ(child.exitCode(), 0) << out.constData() << err.constData();
    // A skipped test or a filter that matches nothing also exits with 0, so this line is what
    // shows that the test ran and passed.
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.constData();
    EXPECT_EQ(err.count("sandbox is turned off"), 1) << err.constData();
}

TEST(WebEngine, VersionNamesTheEngine)
{
    EXPECT_TRUE(engineVersion().startsWith(QLatin1String("Qt WebEngine 6.")));
}
