// Recording and playback in the real web engine, on pages from servers the
// test starts on 127.0.0.1.

#include "view/recorder/RecorderSession.h"
#include "desktop/web/view/VelunorHTMLView.h"
#include "platform/storage/MemoryStream.h"
#include "platform/web/WebView.h"
#include "platform/web/dom/DomSnapshot.h"
#include "tests/support/GTestQt.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/RecordingPrompts.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WaitFor.h"
#include "tests/view/recorder/TestRecorderWindows.h"
#include "view/recorder/HTMLMsgView.h"
#include "view/recorder/RecorderService.h"
#include "view/recorder/core/RecordedAction.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace pf;

namespace {

const char kLoginPage[] = R"HTML(<html><head><title>Login</title></head><body>
<form name="login" action="/in" method="post" onsubmit="document.getElementsByName('pass')[0].value=''">
<input name="user" autofocus><input name="pass" type="password"><input name="keep" type="checkbox" checked>
<input type="submit" value="Sign in"></form></body></html>)HTML";

const char kWelcomePage[] = R"HTML(<html><head><title>Welcome</title></head><body>
<a href="/target"><img id="logo" src="/logo.png" width="20" height="20"></a> <a href="/plain">Plain link</a>
</body></html>)HTML";

const char kTwinsPage[] = R"HTML(<html><head><title>n0</title><script>var n = 0;
function count() { n = n + 1; document.title = 'n' + n; }</script></head><body>
<form action="/in" method="post"><input name="user"><input type="button" value="Go" onclick="count()">
<input type="button" value="Go" onclick="count()"></form></body></html>)HTML";

class Callback final : public IRecorderCallback
{
public:
    HResult QueryInterface(const Guid &iid, void **out) override
    {
        return queryInterfaceTable(
            this, iid, out, { interfaceEntry<IRecorderCallback>(IID_IRecorderCallback, this) });
    }
    u32 AddRef() override { return 2; }
    u32 Release() override { return 1; }
    HResult OnRecordingCanceled(IUnknown *) override
    {
        ++canceled;
        return S_OK;
    }
    int canceled = 0;
};

class RecorderSession : public ::testing::Test
{
protected:
    RecorderSession()
        : other([this](const LocalHttpRequest &r) { return serve(r, true); })
        , server([this](const LocalHttpRequest &r) { return serve(r, false); })
        , service(new CRecorderService(prompts, windows))
    {
        host.resize(800, 600);
        host.show();
    }

    QByteArray serve(const LocalHttpRequest &r, bool second)
    {
        const QByteArray origin = second ? other.url("").chopped(0) : server.url("");
        Q_UNUSED(origin);
        if (r.path == "/login")
            return LocalHttpServer::answer(200, kLoginPage);
        if (r.path == "/in") // after the post, the page to come back to
            return LocalHttpServer::answer(303, "", "text/html", "Location: /welcome\r\n");
        if (r.path == "/welcome")
            return LocalHttpServer::answer(200, kWelcomePage);
        // A frameset whose login frame is the other server's. Its own script
        // tries a forged call into the frame's bridge; the frame's page posts
        // every call it sees again.
        if (r.path == "/frames")
            return LocalHttpServer::answer(200,
                "<html><head><title>frames</title><script>onload = function () { frames[1].postMessage({ "
                "vrCall: JSON.stringify({ id: 'f', fn: 'submitForm', args: ['', 0] }), mac: '00' }, '*'); "
                "};</script></head><frameset cols='50%,50%'><frame src='/p-left'><frame src='"
                    + other.url("/echo-login") + "'></frameset></html>");
        // A frameset whose right-hand frame, of the other server, holds the
        // link to follow.
        if (r.path == "/link-frames")
            return LocalHttpServer::answer(200,
                "<html><head><title>link frames</title></head><frameset cols='50%,50%'><frame src='/p-left'>"
                "<frame src='"
                    + other.url("/links") + "'></frameset></html>");
        if (r.path == "/links")
            return LocalHttpServer::answer(200,
                "<html><head><title>links</title></head><body><a href='/p-elsewhere'>Elsewhere</a> "
                "<a href='/p-account'>My account</a></body></html>");
        if (r.path == "/echo-login")
            return LocalHttpServer::answer(200,
                QByteArray(kLoginPage)
                    + "<script>addEventListener('message', function (e) { if (e.data && e.data.vrCall) "
                      "postMessage(e.data, '*'); });</script>");
        if (r.path == "/twins")
            return LocalHttpServer::answer(200, kTwinsPage);
        // The recorded login page, whose form now posts to another origin
        // (the same host on another port).
        if (r.path == "/login-away")
            return LocalHttpServer::answer(
                200, QByteArray(kLoginPage).replace("action=\"/in\"", "action=\"" + other.url("/in") + "\""));
        // The recorded login page, whose form posts to its own site, which
        // now sends the post on to another origin (a 307 keeps the body).
        if (r.path == "/login-bounce")
            return LocalHttpServer::answer(
                200, QByteArray(kLoginPage).replace("action=\"/in\"", "action=\"/bounce\""));
        if (r.path == "/bounce")
            return LocalHttpServer::answer(307, "", "text/html", "Location: " + other.url("/in") + "\r\n");
        if (r.path == "/redir")
            return LocalHttpServer::answer(302, "", "text/html", "Location: " + other.url("/login") + "\r\n");
        if (r.path == "/logo.png")
            return LocalHttpServer::answer(404, "", "image/png");
        if (r.path.startsWith("/p"))
            return LocalHttpServer::answer(
                200, "<html><head><title>" + r.path.mid(1) + "</title></head></html>");
        return LocalHttpServer::answer(
            200, "<html><head><title>" + r.path.mid(1) + "</title></head><body></body></html>");
    }

    std::unique_ptr<CVelunorHTMLView> makeView()
    {
        auto view = std::make_unique<CVelunorHTMLView>(&host);
        view->resize(800, 600);
        view->show();
        return view;
    }
    bool load(CVelunorHTMLView &view, const QByteArray &url)
    {
        QSignalSpy finished(view.browser(), &web::WebView::loadFinished);
        view.browser()->navigate(QUrl(QString::fromLatin1(url)));
        return finished.wait(20000);
    }
    bool waitTitle(CVelunorHTMLView &view, const QString &title)
    {
        return vrtest::waitUntil([&]() { return view.browser()->title() == title; }, 20000);
    }
    ComPtr<IRecorderSession> newSession()
    {
        IRecorderSession *raw = nullptr;
        EXPECT_EQ(service->CreateSession(&raw), S_OK);
        return ComPtr<IRecorderSession>::adopt(raw);
    }
    static CRecorderSession *impl(const ComPtr<IRecorderSession> &s)
    {
        return static_cast<CRecorderSession *>(s.get());
    }
    QByteArray stored(const RecordedActionList &list, int mode = playback_mode::Visible)
    {
        service->SetDefaultPlaybackMode(mode);
        auto plain = createMemoryStream(recording_archive::write(list));
        auto out = createMemoryStream();
        EXPECT_EQ(service->WrapRecording(plain.get(), out.get(), "Secret1"), S_OK);
        return memoryStreamBytes(out.get());
    }
    static CRecordedAction navigate(const QByteArray &url)
    {
        CRecordedAction a;
        a.kind = action_kind::Navigate;
        a.text = url;
        return a;
    }
    // A login recorded on the page: its form filled with a user and a
    // password, then submitted.
    static RecordedActionList signIn(const QByteArray &page)
    {
        RecordedActionList list;
        list.actions = { navigate(page) };
        CRecordedAction submit;
        submit.kind = action_kind::SubmitForm;
        submit.formIndex = "0";
        submit.fields = { { 0, 0, "user", "text", "ann", 0 }, { 0, 1, "pass", "password", "s3cret", 0 } };
        list.actions.append(submit);
        return list;
    }
    int state(const ComPtr<IRecorderSession> &s)
    {
        int st = -1;
        s->GetState(&st);
        return st;
    }
    QList<web::SnapshotLink> linksOf(CVelunorHTMLView &view, unsigned kinds = web::SnapLinks | web::SnapMedia)
    {
        QByteArray answer;
        view.browser()->snapshot(kinds, [&](const QByteArray &json) { answer = json; });
        EXPECT_TRUE(vrtest::waitUntil([&]() { return !answer.isEmpty(); }));
        web::PageSnapshot snap;
        web::readSnapshot(answer, &snap);
        lastSnapshot = snap;
        return snap.links;
    }

    RecordingPrompts prompts;
    TestRecorderWindows windows;
    LocalHttpServer other;
    LocalHttpServer server;
    QWidget host;
    ComPtr<CRecorderService> service;
    Callback callback;
    web::PageSnapshot lastSnapshot;
};

QJsonArray asJson(const RecordedActionList &list)
{
    QJsonArray out;
    for (const CRecordedAction &a : list.actions) {
        QJsonArray fields;
        for (const CRecordedField &f : a.fields)
            fields.append(QJsonObject { { QStringLiteral("c"), f.elementIndex },
                { QStringLiteral("name"), QString::fromUtf8(f.name) },
                { QStringLiteral("type"), QString::fromUtf8(f.type) },
                { QStringLiteral("value"), QString::fromUtf8(f.value) },
                { QStringLiteral("number"), f.number } });
        out.append(QJsonObject { { QStringLiteral("kind"), a.kind },
            { QStringLiteral("text"), QString::fromUtf8(a.text) },
            { QStringLiteral("framePath"), QString::fromUtf8(a.framePath) },
            { QStringLiteral("formIndex"), QString::fromUtf8(a.formIndex) },
            { QStringLiteral("linkText"), QString::fromUtf8(a.linkText) },
            { QStringLiteral("linkTextKind"), a.linkTextKind }, { QStringLiteral("fields"), fields } });
    }
    return out;
}

} // namespace

TEST_F(RecorderSession, ALoginTypedAndTwoLinksAreRecordedAndPlayedBack)
{
    auto view = makeView();
    ASSERT_TRUE(load(*view, server.url("/login")));
    auto session = newSession();
    int hide = 1;
    ASSERT_EQ(session->StartRecording(view.get(), &callback, &hide), S_OK);
    ASSERT_TRUE(vrtest::waitUntil([&]() { return impl(session)->capture().hookedFormCount() > 0; }));
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    QWidget *input = view->browser()->inputWidget();
    input->setFocus();
    ASSERT_TRUE(vrtest::waitUntil([&]() { return input->hasFocus(); }));
    QTest::keyClicks(input, QStringLiteral("ann"));
    QTest::keyClick(input, Qt::Key_Tab);
    QTest::keyClicks(input, QStringLiteral("s3cret"));
    QTest::keyClick(input, Qt::Key_Return);
    if (!waitTitle(*view, QStringLiteral("Welcome"))) {
        linksOf(*view, web::SnapForms);
        for (const auto &f : lastSnapshot.forms)
            for (const auto &x : f.fields)
                qWarning() << x.name << x.value;
        FAIL();
    }
    ASSERT_TRUE(vrtest::waitUntil([&]() { return impl(session)->capture().navigationCounter() == 0xFFFE; }));
    int logo = -1, plain = -1;
    for (const web::SnapshotLink &l : linksOf(*view)) {
        if (l.text == QLatin1String("Plain link"))
            plain = l.index;
    }
    for (const web::SnapshotMedia &m : lastSnapshot.media) {
        if (m.kind == QLatin1String("img"))
            logo = m.index;
    }
    ASSERT_GE(logo, 0);
    // A real click: a page left by script alone is skipped when going back.
    QTest::mouseClick(view->browser()->inputWidget(), Qt::LeftButton, {}, QPoint(16, 16));
    ASSERT_TRUE(waitTitle(*view, QStringLiteral("target")));
    // A typed address is a navigation of its own.
    view->Navigate2(QString::fromLatin1(server.url("/welcome")));
    ASSERT_TRUE(waitTitle(*view, QStringLiteral("Welcome")));
    ASSERT_TRUE(vrtest::waitUntil([&]() { return impl(session)->capture().navigationCounter() == 0xFFFE; }));
    view->browser()->click(plain, {});
    ASSERT_TRUE(waitTitle(*view, QStringLiteral("plain")));
    ASSERT_EQ(session->FinishRecording(nullptr, 1), S_OK);
    EXPECT_EQ(callback.canceled, 0);

    // Enter submits through the form's default button, which the engine
    // clicks: the click's action stays, the key's goes by the duplicate rule.
    QByteArray expected
        = vrtest::fileBytes(vrtest::dataFile(QStringLiteral("recorder/login-recording.json")));
    expected.replace("{A}", server.url(""));
    const QJsonArray want = QJsonDocument::fromJson(expected).array();
    EXPECT_EQ(QJsonDocument(asJson(impl(session)->actions())).toJson().toStdString(),
        QJsonDocument(want).toJson().toStdString());

    // Played back in another view, under a password.
    service->SetDefaultProtection(recording_protection::Password);
    IStream *raw = nullptr;
    ASSERT_EQ(session->GetData(&raw, "Secret1", 0), S_OK);
    auto bytes = ComPtr<IStream>::adopt(raw);
    auto player = newSession();
    ASSERT_EQ(player->SetData(bytes.get(), "Secret1"), S_OK);
    const int before = server.count("/in");
    auto second = makeView();
    ASSERT_EQ(player->Play(second.get(), 0), S_OK);
    ASSERT_TRUE(
        vrtest::waitUntil([&]() { return state(player) == 0 && server.count("/plain") >= 2; }, 30000));
    EXPECT_EQ(server.count("/in"), before + 1);
    EXPECT_EQ(server.requests().last().path, QByteArray("/plain"));
    // The server sees the body it saw while recording (the page's own
    // script empties the password field on submit, both times).
    QList<QByteArray> posts;
    for (const LocalHttpRequest &r : server.requests()) {
        if (r.path == "/in")
            posts.append(r.body);
    }
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(posts[1], posts[0]);
    EXPECT_TRUE(posts[1].startsWith("user=ann&"));
}

// A replay started and let go at once (as the program's binding does) still
// plays: the pause before the first step keeps the session.
TEST_F(RecorderSession, APlaybackItsCallerLetGoStillPlays)
{
    RecordedActionList list;
    list.actions = { navigate(server.url("/welcome")) };
    const int before = server.count("/welcome");
    auto view = makeView();
    {
        auto player = newSession();
        ASSERT_EQ(player->SetData(createMemoryStream(stored(list)).get(), "Secret1"), S_OK);
        ASSERT_EQ(player->Play(view.get(), 0), S_OK);
    }
    ASSERT_TRUE(vrtest::waitUntil([&]() { return server.count("/welcome") == before + 1; }, 20000));
}

TEST_F(RecorderSession, PlaybackFillsOnlyTheSiteItWasRecordedOn)
{
    RecordedActionList list = signIn(server.url("/redir"));
    auto player = newSession();
    ASSERT_EQ(player->SetData(createMemoryStream(stored(list)).get(), "Secret1"), S_OK);
    auto view = makeView();
    ASSERT_EQ(player->Play(view.get(), 0), S_OK);
    ASSERT_TRUE(vrtest::waitUntil([&]() { return other.count("/login") == 1 && state(player) == 0; }, 20000));
    EXPECT_EQ(other.count("/in"), 0);
}

TEST_F(RecorderSession, AFormThatPostsToAnotherOriginGetsNoPassword)
{
    RecordedActionList list;
    list.actions = { navigate(server.url("/login-away")) };
    CRecordedAction submit;
    submit.kind = action_kind::SubmitForm;
    submit.formIndex = "0";
    submit.fields = { { 0, 0, "user", "text", "ann", 0 }, { 0, 1, "pass", "password", "s3cret", 0 } };
    // A step after the form: a playback that went on would end only after
    // the form's post.
    list.actions.append(submit);
    list.actions.append(navigate(server.url("/p-after")));
    auto player = newSession();
    ASSERT_EQ(player->SetData(createMemoryStream(stored(list)).get(), "Secret1"), S_OK);
    auto view = makeView();
    ASSERT_EQ(player->Play(view.get(), 0), S_OK);
    ASSERT_TRUE(
        vrtest::waitUntil([&]() { return server.count("/login-away") == 1 && state(player) == 0; }, 20000));
    EXPECT_EQ(other.count("/in"), 0);
    EXPECT_EQ(server.count("/in"), 0);
    EXPECT_EQ(server.count("/p-after"), 0) << "playback stops at the form";
}

TEST_F(RecorderSession, AFormPostSentOnToAnotherOriginByItsSiteIsNotFollowed)
{
    RecordedActionList list = signIn(server.url("/login-bounce"));
    auto player = newSession();
    ASSERT_EQ(player->SetData(createMemoryStream(stored(list)).get(), "Secret1"), S_OK);
    auto view = makeView();
    const auto postsToOther = [this] {
        int n = 0;
        for (const LocalHttpRequest &r : other.requests())
            n += r.method == "POST";
        return n;
    };
    ASSERT_EQ(player->Play(view.get(), 0), S_OK);
    // The redirect is taken as a plain request of its address: the other
    // site is asked for the page, never sent the values.
    ASSERT_TRUE(
        vrtest::waitUntil([&]() { return server.count("/bounce") == 1 && other.count("/in") == 1; }, 20000));
    EXPECT_EQ(postsToOther(), 0) << "the recorded values went to another site";
    // The guard ends with that page's load: the view posts anywhere again.
    ASSERT_TRUE(vrtest::waitUntil(
        [&]() {
            return view->browser()->location().path() == QStringLiteral("/welcome")
                || view->browser()->readyState() == 4;
        },
        20000));
    view->browser()->navigate(QUrl(QString::fromLatin1(other.url("/in"))), {}, "x=1");
    EXPECT_TRUE(vrtest::waitUntil([&]() { return postsToOther() == 1; }, 20000));
}

TEST_F(RecorderSession, EveryControlOfTheRecordedHtmlIsClickedAndTheFormNotSubmitted)
{
    auto probe = makeView();
    ASSERT_TRUE(load(*probe, server.url("/twins")));
    RecordedActionList list;
    list.actions = { navigate(server.url("/twins")) };
    CRecordedAction submit;
    submit.kind = action_kind::SubmitForm;
    submit.formIndex = "0";
    submit.text = R"HTML(<INPUT type="button" value="Go" onclick="count()">)HTML";
    submit.fields = { { 0, 0, "user", "text", "ann", 0 } };
    list.actions.append(submit);
    auto player = newSession();
    ASSERT_EQ(player->SetData(createMemoryStream(stored(list)).get(), "Secret1"), S_OK);
    ASSERT_EQ(player->Play(probe.get(), 0), S_OK);
    ASSERT_TRUE(waitTitle(*probe, QStringLiteral("n2")));
    EXPECT_EQ(server.count("/in"), 0);
}

TEST_F(RecorderSession, ASilentPlaybackShowsItsProgressAndStopsOnTheButton)
{
    RecordedActionList list;
    CRecordedAction wait;
    wait.kind = action_kind::WaitDocument;
    list.actions = { navigate(server.url("/p1")), wait, wait, navigate(server.url("/p2")) };
    auto player = newSession();
    ASSERT_EQ(
        player->SetData(createMemoryStream(stored(list, playback_mode::Silent)).get(), "Secret1"), S_OK);
    auto view = makeView();
    ASSERT_EQ(player->Play(view.get(), 0), S_OK);
    CHTMLMsgView *message = nullptr;
    ASSERT_TRUE(vrtest::waitUntil(
        [&]() {
            message = host.findChild<CHTMLMsgView *>(QStringLiteral("1000"));
            return message && message->position() == 1;
        },
        20000));
    EXPECT_TRUE(message->isVisible());
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(state(player), recorder_state::Playing | recorder_state::Silent);
    char page[32];
    int size = sizeof page;
    EXPECT_EQ(player->GetMessagePage(page, &size), S_OK);
    EXPECT_STREQ(page, "about:playback");
    // The message view's page title once it has one ("Playback" before).
    EXPECT_TRUE(vrtest::waitUntil([&]() {
        size = sizeof page;
        return player->GetPlaybackTitle(page, &size) == S_OK && QByteArray(page) == "Message";
    }));
    EXPECT_EQ(player->GetDownloadControl(), 0x800);
    // The page's inputs hold the range and the position.
    QByteArray answer;
    ASSERT_TRUE(vrtest::waitUntil(
        [&]() {
            answer.clear();
            message->browser()->snapshot(web::SnapForms, [&](const QByteArray &json) { answer = json; });
            if (!vrtest::waitUntil([&]() { return !answer.isEmpty(); }))
                return false;
            web::PageSnapshot snap;
            web::readSnapshot(answer, &snap);
            QStringList values;
            int stop = -1;
            for (const web::SnapshotForm &f : snap.forms)
                for (const web::SnapshotField &field : f.fields) {
                    values.append(field.name + QLatin1Char('=') + field.value);
                    if (field.type == QLatin1String("submit"))
                        stop = field.index;
                }
            if (!values.contains(QStringLiteral("range=4")) || !values.contains(QStringLiteral("position=1")))
                return false;
            message->browser()->click(stop, {});
            return true;
        },
        20000));
    ASSERT_TRUE(vrtest::waitUntil([&]() { return state(player) == 0 && view->isVisible(); }, 20000));
    ASSERT_TRUE(waitTitle(*view, QStringLiteral("Warning")));
    QString html;
    view->browser()->toHtml([&](const QString &h) { html = h; });
    ASSERT_TRUE(vrtest::waitUntil([&]() { return !html.isEmpty(); }));
    EXPECT_TRUE(html.contains(QStringLiteral("User has cancelled current operation.")));
    EXPECT_EQ(server.count("/p2"), 0);
    size = sizeof page;
    EXPECT_EQ(player->GetPlaybackTitle(page, &size), E_FAIL);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(player->GetDownloadControl(), 0x70);
}

TEST_F(RecorderSession, ACancelledPasswordShowsTheHaltedPage)
{
    service->SetDefaultProtection(recording_protection::Password);
    RecordedActionList list;
    list.actions = { navigate(server.url("/p1")) };
    auto player = newSession();
    EXPECT_EQ(player->SetData(createMemoryStream(stored(list)).get(), nullptr), kRecorderPasswordRefused);
    auto view = makeView();
    ASSERT_EQ(player->Play(view.get(), 0), S_OK);
    ASSERT_TRUE(waitTitle(*view, QStringLiteral("Warning")));
    QString html;
    view->browser()->toHtml([&](const QString &h) { html = h; });
    ASSERT_TRUE(vrtest::waitUntil([&]() { return !html.isEmpty(); }));
    EXPECT_TRUE(html.contains(QStringLiteral("entered an incorrect password.")));
    EXPECT_EQ(server.count("/p1"), 0);
}

TEST_F(RecorderSession, ARecordingEndsUnsavedWhenTheSessionGoes)
{
    auto view = makeView();
    ASSERT_TRUE(load(*view, server.url("/p1")));
    {
        auto session = newSession();
        int hide = 1;
        ASSERT_EQ(session->StartRecording(view.get(), &callback, &hide), S_OK);
        EXPECT_EQ(session->StartRecording(view.get(), &callback, &hide), E_FAIL);
        // The view holds the session while it records; finishing lets go.
        session->FinishRecording(nullptr, 0);
    }
    EXPECT_EQ(callback.canceled, 1);
    // The start sheet: Cancel stops the start, its box is kept anyway.
    auto session = newSession();
    windows.startAnswer = false;
    windows.hideAnswer = 1;
    int hide = 0;
    EXPECT_EQ(session->StartRecording(view.get(), &callback, &hide), E_ABORT);
    EXPECT_EQ(hide, 1);
    EXPECT_EQ(session->StartRecording(nullptr, &callback, &hide), E_INVALIDARG);
}

// The user's Back while recording is a history step; played back, the step
// goes back in the history and the playback goes on once the page is there.
TEST_F(RecorderSession, ABackStepIsRecordedAndPlayedBackBeforeTheNextPage)
{
    auto view = makeView();
    ASSERT_TRUE(load(*view, server.url("/h0")));
    auto session = newSession();
    int hide = 1;
    ASSERT_EQ(session->StartRecording(view.get(), &callback, &hide), S_OK);
    const auto dump
        = [&]() { return QJsonDocument(asJson(impl(session)->actions())).toJson().toStdString(); };
    // Typed addresses (the first takes the place of the page the recording
    // began on), a Back, and one more address.
    const auto typed = [&](const char *path, int count) {
        view->Navigate2(QString::fromLatin1(server.url(path)));
        return vrtest::waitUntil([&]() {
            const RecordedActionList &now = impl(session)->actions();
            return now.actions.size() == count && now.actions.last().text.endsWith(path);
        });
    };
    ASSERT_TRUE(typed("/h1", 1)) << dump();
    ASSERT_TRUE(typed("/h2", 2)) << dump();
    ASSERT_TRUE(vrtest::waitUntil([&]() { return view->browser()->canGoBack(); }));
    view->OnAppCommand(1);
    ASSERT_TRUE(waitTitle(*view, QStringLiteral("h1")));
    ASSERT_TRUE(vrtest::waitUntil([&]() { return impl(session)->actions().actions.size() == 3; })) << dump();
    ASSERT_TRUE(typed("/h4", 4)) << dump();
    ASSERT_EQ(session->FinishRecording(nullptr, 1), S_OK);
    const RecordedActionList &list = impl(session)->actions();
    QList<int> kinds;
    for (const CRecordedAction &a : list.actions)
        kinds.append(a.kind);
    EXPECT_EQ(kinds,
        QList<int>({ action_kind::Navigate, action_kind::Navigate, action_kind::HistoryStep,
            action_kind::Navigate }))
        << dump();
    EXPECT_EQ(list.actions[2].framePath, QByteArray("-1"));

    // Played back: h1, h2, back to h1, then h4 once h1 is there again.
    auto player = newSession();
    ASSERT_EQ(player->SetData(createMemoryStream(stored(list)).get(), "Secret1"), S_OK);
    auto second = makeView();
    const int before = server.count("/h4");
    QStringList shown;
    QObject::connect(second->browser(), &web::WebView::titleChanged, second.get(), [&](const QString &t) {
        if (t.startsWith(QLatin1Char('h')) && (shown.isEmpty() || shown.last() != t))
            shown.append(t);
    });
    ASSERT_EQ(player->Play(second.get(), 0), S_OK);
    ASSERT_TRUE(vrtest::waitUntil([&]() { return server.count("/h4") == before + 1; }, 30000))
        << shown.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(vrtest::waitUntil([&]() { return state(player) == 0; }));
    EXPECT_EQ(shown.join(QLatin1Char(' ')), QStringLiteral("h1 h2 h1 h4"));
}

// A form in a frame of another site is filled and submitted there, through
// that frame's own bridge: the other server sees the recorded body once,
// neither a forged call nor a call posted again submitting it.
TEST_F(RecorderSession, PlaybackFillsAndSubmitsAFormInAFrameOfAnotherSite)
{
    RecordedActionList list;
    list.actions = { navigate(server.url("/frames")) };
    CRecordedAction submit;
    submit.kind = action_kind::SubmitForm;
    submit.framePath = "1;";
    submit.formIndex = "0";
    submit.fields = { { 0, 0, "user", "text", "ann", 0 }, { 0, 1, "pass", "password", "s3cret", 0 },
        { 0, 2, "keep", "checkbox", "", 0 } };
    list.actions.append(submit);
    auto player = newSession();
    ASSERT_EQ(player->SetData(createMemoryStream(stored(list)).get(), "Secret1"), S_OK);
    auto view = makeView();
    ASSERT_EQ(player->Play(view.get(), 0), S_OK);
    ASSERT_TRUE(vrtest::waitUntil([&]() { return other.count("/welcome") == 1; }, 30000))
        << other.count("/login") << " " << other.count("/in");
    EXPECT_TRUE(vrtest::waitUntil([&]() { return state(player) == 0; }));
    QList<QByteArray> posts;
    for (const LocalHttpRequest &r : other.requests())
        if (r.path == "/in")
            posts.append(r.body);
    // The page's own script empties the password as the form goes.
    EXPECT_EQ(posts, QList<QByteArray>({ "user=ann&pass=" }));
    EXPECT_EQ(server.count("/in"), 0);
}

// A link followed in a frame of another site is found there, through that
// frame's own bridge, and clicked: the other server is asked for its page.
TEST_F(RecorderSession, ALinkInAFrameOfAnotherSiteIsFollowedThere)
{
    RecordedActionList list;
    list.actions = { navigate(server.url("/link-frames")) };
    CRecordedAction follow;
    follow.kind = action_kind::FollowLink;
    follow.text = other.url("/p-account");
    follow.linkText = "My account";
    follow.linkTextKind = link_text_kind::OuterText;
    list.actions.append(follow);
    auto player = newSession();
    ASSERT_EQ(player->SetData(createMemoryStream(stored(list)).get(), nullptr), S_OK);
    auto view = makeView();
    ASSERT_EQ(player->Play(view.get(), 0), S_OK);
    ASSERT_TRUE(vrtest::waitUntil([&]() { return other.count("/p-account") == 1; }, 30000))
        << other.count("/links");
    EXPECT_EQ(other.count("/p-elsewhere"), 0);
    EXPECT_EQ(server.count("/p-account"), 0);
}

// A login typed into a frame of another site is recorded with its frame's
// path and played back into that frame: the other server sees the same
// body twice.
TEST_F(RecorderSession, ALoginTypedInAFrameOfAnotherSiteIsRecordedAndPlayedThere)
{
    auto view = makeView();
    ASSERT_TRUE(load(*view, server.url("/frames")));
    auto session = newSession();
    int hide = 1;
    ASSERT_EQ(session->StartRecording(view.get(), &callback, &hide), S_OK);
    ASSERT_TRUE(vrtest::waitUntil([&]() { return impl(session)->capture().hookedFormCount() > 0; }, 20000));
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    // The user field at the top left of the right-hand frame.
    QWidget *input = view->browser()->inputWidget();
    const QPoint field(view->width() / 2 + 20, 14);
    bool focused = false;
    for (int attempt = 0; attempt < 5 && !focused; ++attempt) {
        QTest::mouseClick(input, Qt::LeftButton, {}, field);
        QTest::keyClicks(input, QStringLiteral("ann"));
        QTest::keyClick(input, Qt::Key_Tab);
        focused = vrtest::waitUntil([&]() { return impl(session)->capture().typedCount() > 0; }, 2000);
    }
    ASSERT_TRUE(focused);
    QTest::keyClicks(input, QStringLiteral("s3cret"));
    QTest::keyClick(input, Qt::Key_Return);
    ASSERT_TRUE(vrtest::waitUntil([&]() { return other.count("/welcome") == 1; }, 20000));
    ASSERT_EQ(session->FinishRecording(nullptr, 1), S_OK);
    const RecordedActionList &list = impl(session)->actions();
    const auto dump = QJsonDocument(asJson(list)).toJson().toStdString();
    ASSERT_GE(list.actions.size(), 2) << dump;
    const CRecordedAction &submit = list.actions[1];
    EXPECT_EQ(submit.kind, action_kind::SubmitForm) << dump;
    EXPECT_EQ(submit.framePath, QByteArray("1;")) << dump;
    ASSERT_GE(submit.fields.size(), 2) << dump;
    EXPECT_EQ(submit.fields[0].value, QByteArray("ann")) << dump;

    auto player = newSession();
    ASSERT_EQ(player->SetData(createMemoryStream(stored(list)).get(), "Secret1"), S_OK);
    auto second = makeView();
    ASSERT_EQ(player->Play(second.get(), 0), S_OK);
    ASSERT_TRUE(vrtest::waitUntil([&]() { return other.count("/welcome") == 2; }, 30000)) << dump;
    QList<QByteArray> posts;
    for (const LocalHttpRequest &r : other.requests())
        if (r.path == "/in")
            posts.append(r.body);
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(posts[1], posts[0]);
    EXPECT_TRUE(posts[0].startsWith("user=ann&")) << posts[0].toStdString();
}
