// The web viewer in the real web engine, pages from a server on 127.0.0.1:
// a previewer shows a page and tells its site, the status bar's panes, the
// web commands (zoom steps and their clamps), the history, the session's
// notices, the saved state, an address's script tail kept to its own
// origin, and a page's window.open reaching the site.

#include "FakeViewers.h"
#include "links/core/LinkItemId.h"
#include "links/core/LinkLibrary.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/IClassFactory.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"
#include "platform/shell/IdList.h"
#include "platform/shell/Mail.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/SpecialFolders.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrView.h"
#include "tests/links/core/FakeFeedChoices.h"
#include "tests/links/core/FakeLinkFileDialogs.h"
#include "tests/links/core/FakeLinkSheets.h"
#include "tests/links/core/FakeLinkViews.h"
#include "tests/links/core/FakeLinkWizards.h"
#include "tests/links/feeds/FakeFeedHost.h"
#include "tests/support/FakeMailProgram.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ModalCloser.h"
#include "tests/support/Screenshots.h"
#include "tests/support/WaitFor.h"
#include "view/previewer/ui/PreviewerWindows.h"
#include "view/previewer/ui/VV_DlgPgInfo.h"
#include "view/previewer/ui/ViewerFrame.h"
#include "view/previewer/ui/WebPreviewViewer.h"

#include <QHeaderView>
#include <QTabWidget>
#include <QTreeWidget>

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>

using namespace vrtest;

namespace {

// Plays both the site and the host of the previewer under test. Its callbacks append what they are
// told to the public lists, which the tests poll, and the tests steer its answers by setting
// searchPage, opened and blocker. It is a plain fixture member, so its lifetime does not follow
// reference counts.
class RecordingSite final : public IPreviewerSite, public IPreviewerHost
{
public:
    // What the previewer can find here depends on the test. The host interface is given out only
    // once searchPage is set, the pop-up blocker only while one is plugged in; any other request
    // goes to a table that holds IPreviewerSite alone.
    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override
    {
        // The cast matters: the two bases have separate vtables, so handing out the object under
        // the wrong base would make calls land in the wrong methods. No reference is taken, as
        // counting has no effect on this object.
        if (out && iid == IID_IPreviewerHost && !searchPage.isEmpty()) {
            *out = static_cast<IPreviewerHost *>(this);
            return pf::S_OK;
        }
        // The blocker is an object of its own, so the reference that goes with a returned
        // interface is taken on it and not on the site.
        if (out && iid == IID_IPopupBlocker && blocker) {
            blocker->AddRef();
            *out = blocker;
            return pf::S_OK;
        }
        return pf::queryInterfaceTable(static_cast<IPreviewerSite *>(this), iid, out,
            { pf::interfaceEntry<IPreviewerSite>(IID_IPreviewerSite, this) });
    }
    // Constant counts that never reach zero: the fixture owns the object, and no number of Release
    // calls can destroy it.
    pf::u32 AddRef() override { return 2; }
    pf::u32 Release() override { return 1; }
    pf::HResult Reserved3() override { return pf::E_NOTIMPL; }
    // The text is copied into a QString during the call, so the record does not depend on the
    // caller's buffer afterwards.
    pf::HResult SetAddress(IPreviewer *, const char *text) override
    {
        addresses.append(QString::fromUtf8(text));
        return pf::S_OK;
    }
    pf::HResult AddressCompleted(IPreviewer *, const char *text) override
    {
        completed.append(QString::fromUtf8(text));
        return pf::S_OK;
    }
    pf::HResult StatusTextChanged(IPreviewer *) override { return pf::S_OK; }
    // Each message is kept as "id=state", for instance "7=1" for id 7 and state 1. The history
    // test wants this list empty.
    pf::HResult SendToolbarMessage(pf::u32, quintptr id, qintptr state, qintptr *) override
    {
        toolbar.append(QStringLiteral("%1=%2").arg(id).arg(state));
        return pf::S_OK;
    }
    pf::HResult GetHistoryCommandRange(int *, int *) override { return pf::E_NOTIMPL; }
    pf::HResult GetToolbarButtonRect(int, PreviewerRect *) override { return pf::E_FAIL; }
    pf::HResult SetTitle(IPreviewer *, const char *text) override
    {
        titles.append(QString::fromUtf8(text));
        return pf::S_OK;
    }
    pf::HResult Reserved11() override { return pf::E_NOTIMPL; }
    // Records the request's flags, then answers with the window the test has put in opened. On
    // refusal the caller gets a null browser together with S_FALSE, which is still a success code,
    // so it has to look at more than failure; on success the caller owns the added reference.
    pf::HResult OpenNewWindow(IPreviewer *, pf::IUnknown **browser, pf::u32 *flags) override
    {
        newWindows.append(int(*flags));
        // The host's new window when it has one, else the request is refused.
        *browser = opened;
        if (!opened)
            return pf::S_FALSE;
        opened->AddRef();
        return pf::S_OK;
    }
    int IsStandardInstallation() override { return 1; }
    // All codes are recorded, but the text is kept only for code 3, where it is the percentage.
    // That lets the progress test compare exact reports without other events between them.
    int OnViewerEvent(IPreviewer *, int code, const char *text, int, int) override
    {
        events.append(code);
        if (code == 3)
            percents.append(QString::fromUtf8(text));
        return 1;
    }
    // Gives 100 as the zoom, which is where the sums of the zoom test start.
    pf::HResult GetZoom(int *percent, int *keep) override
    {
        *percent = 100;
        *keep = 1;
        return pf::S_OK;
    }
    // Works in two calls: with a null buffer it returns the size needed, the ending zero included,
    // and with a buffer it copies. A page of 30 bytes gives 31, and a buffer of 30 is refused with
    // 0. Only a search request has a page; any other gives 0.
    int GetWebPage(int search, char *buffer, int size) override
    {
        const QByteArray page = search ? searchPage : QByteArray();
        if (page.isEmpty() || (buffer && size < page.size() + 1))
            return 0;
        // One byte more than size() may be read because a QByteArray built from owned data keeps a
        // zero after its last byte, and that zero ends the copied string.
        if (buffer)
            std::memcpy(buffer, page.constData(), size_t(page.size()) + 1);
        return int(page.size()) + 1;
    }
    pf::IUserPrompts *UserPrompts() override { return nullptr; }
    QByteArray searchPage;
    QStringList addresses, completed, titles, toolbar, percents;
    QList<int> events, newWindows;
    // Borrowed, not owned: the test that sets it clears it again before it releases the previewer
    // behind it.
    pf::IUnknown *opened = nullptr;
    IPopupBlocker *blocker = nullptr;
};

// A pop-up blocker that refuses every window and counts its checks.
class RefusingBlocker final : public IPopupBlocker
{
public:
    pf::HResult QueryInterface(const pf::Guid &, void **) override { return pf::E_NOINTERFACE; }
    pf::u32 AddRef() override { return 2; }
    pf::u32 Release() override { return 1; }
    // The four checks share one counter, so a test can tell that a window was screened, but not by
    // which check.
    int CheckEvent(int, const QString &) override { return refuse(); }
    int CheckBars(const QString &, const QString &, bool, bool) override { return refuse(); }
    int CheckTitle(const QString &, const QString &) override { return refuse(); }
    int CheckUrl(const QString &, const QString &) override { return refuse(); }
    bool GetBarOverride(int) override { return false; }
    bool KeepsPopupsResizable() override { return false; }
    int checks = 0;

private:
    int refuse()
    {
        ++checks;
        return 0;
    }
};

// The recording session as the page's host: its state flags and what it hears.
class RecordingSession final : public IWebViewHost
{
public:
    pf::HResult QueryInterface(const pf::Guid &, void **) override { return pf::E_NOINTERFACE; }
    pf::u32 AddRef() override { return 2; }
    pf::u32 Release() override { return 1; }
    // Reads the public field at every call, so a test can change the flags while the session is
    // attached, as the delayed complete test does.
    pf::HResult GetFlags(std::uint32_t *f) override
    {
        *f = flags;
        return pf::S_OK;
    }
    // The code and its text are appended together, so entry i of heard and of texts belong to one
    // notice. That holds only as long as a test clears both lists together.
    pf::HResult Notify(int code, pf::web::WebView *, const QString &text, QWidget *, int) override
    {
        heard.append(code);
        texts.append(text);
        return pf::S_OK;
    }
    pf::HResult OnViewAttached(IWebView *, int) override { return pf::S_OK; }
    pf::HResult OnViewDetached(IWebView *, int) override { return pf::S_OK; }
    std::uint32_t flags = 0;
    QList<int> heard;
    QStringList texts;
};

// A page saved with its base line first.
void expectSavedPage(const QString &path, const QByteArray &url, const QByteArray &content)
{
    // A failed ASSERT leaves this helper only; the calling test is marked as failed but goes on
    // with its next line.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray bytes = file.readAll();
    // The base line has to be the very first bytes of the file, line break included, so a saved
    // page's relative links still resolve against its web address. The first 80 bytes are printed
    // on a mismatch.
    EXPECT_TRUE(bytes.startsWith("<BASE HREF=\"" + url + "\">\r\n")) << bytes.left(80).toStdString();
    EXPECT_TRUE(bytes.contains(content));
}

// Title and body go in as they are, without escaping. A caller that wants "Q&A" as a title must
// write "Q&amp;A" itself.
QByteArray page(const char *title, const QByteArray &body = {})
{
    return QByteArray("<html><head><title>") + title + "</title></head><body>" + body + "</body></html>";
}

// Gives each test a shown main window holding a previewer with a web viewer and an image and text
// viewer, a recording site, and two servers on different ports, which the engine treats as
// different origins. The interface pointers are all queried from the one previewer.
class WebViewer : public ::testing::Test
{
protected:
    // The order counts: the window classes are installed before a previewer is made, the host is
    // shown before its central widget is measured, and the site comes last, when there is a window
    // to report on. If the ASSERT fails, the test body is skipped but TearDown still runs.
    void SetUp() override
    {
        installPreviewerWindows();
        host.resize(800, 600);
        host.setCentralWidget(new QWidget);
        host.show();
        previewer = makePreviewer();
        previewer->AddViewer(viewer_type::WebPage, 0);
        previewer->AddViewer(viewer_type::ImageText, 1);
        window = query<IPreviewerWindow>(previewer.get(), IID_IPreviewerWindow);
        browser = query<IPreviewerBrowser>(previewer.get(), IID_IPreviewerBrowser);
        // The central widget, not the main window, is the parent, so the previewer's window does
        // not cover the status bar whose panes the tests read.
        QWidget *parent = host.centralWidget();
        ASSERT_TRUE(window->Create(
            0, 0x50000000, PreviewerRect { 0, 0, parent->width(), parent->height() }, parent, 1));
        window->AttachStatusBar(host.statusBar());
        previewer->SetSite(&site);
    }
    // Undoes SetUp in reverse. The site is detached first so the previewer does not call it while
    // closing, the queried interfaces go before the previewer's own pointer, and the window
    // classes are removed once nothing here holds the previewer.
    void TearDown() override
    {
        previewer->SetSite(nullptr);
        browser.reset();
        window.reset();
        previewer.reset();
        uninstallPreviewerWindows();
    }
    // The cast is unchecked and relies on makePreviewer building a CPreviewer. Tests use it to
    // reach state that the interfaces do not show.
    CPreviewer *object() { return static_cast<CPreviewer *>(previewer.get()); }
    // Null when there is no web viewer yet or it is of another class, so code that polls must
    // check it before use.
    CPV_WEBBrowser *web() { return dynamic_cast<CPV_WEBBrowser *>(object()->webViewer()); }
    // Loads an address and waits up to 20 seconds. ShowFile's own result is not looked at; the
    // title decides. If the page already on show has the same title, the wait can end on that old
    // page, so tests go through a page with another title in between.
    bool showAndWait(const QByteArray &url, const char *title)
    {
        window->ShowFile(url.constData(), nullptr);
        return waitUntil(
            [&]() {
                // Tested from left to right, because viewer and view may not exist on the first
                // polls. The title shows that it is the right page and state 4 that it is
                // complete; either alone could be true too early.
                return web() && web()->view() && web()->view()->browser()->title() == QLatin1String(title)
                    && web()->readyState() == 4;
            },
            20000);
    }
    QString statusPart(int i)
    {
        auto *label = host.statusBar()->findChild<QLabel *>(QStringLiteral("PreviewerStatusPart%1").arg(i));
        return label ? label->text() : QStringLiteral("<none>");
    }

    // The page's picture, 4 x 3 pixels.
    static QByteArray logoPng()
    {
        // The same picture serves two ends: the server sends it as /l.png, and a test encodes it
        // again to learn how many bytes the media list must show.
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
    // Another site (another port) for the frames page's last frame.
    LocalHttpServer other { [this](const LocalHttpRequest &r) {
        // Uses server, which is declared after this member. That works because the handler runs
        // only when a request comes in, and by then both members exist.
        if (r.path == "/far")
            return LocalHttpServer::answer(200,
                page("Far",
                    "<a href='/far-link' title='Far away'>x</a><iframe src='" + server.url("/inner2")
                        + "'></iframe>"));
        return LocalHttpServer::answer(404, page("missing"));
    } };
    // The main site. Each path is made for certain tests, and any other path, such as the
    // fixture's stylesheet or sound, gets a 404 page titled "missing".
    LocalHttpServer server { [this](const LocalHttpRequest &r) {
        // The second address holds an escaped space, so the link tests can see that it is handed
        // on as "/c d".
        if (r.path == "/a")
            return LocalHttpServer::answer(200, page("A", "<a href='/b'>b</a><a href='/c%20d'>c</a>"));
        if (r.path == "/b")
            return LocalHttpServer::answer(200, page("B"));
        // The page information tests count this markup: stylesheet, icon and two anchors make 4
        // links; text field, password and select make 3 form entries; icon, image and embed make 3
        // media rows. Adding an element here changes those numbers.
        if (r.path == "/fixture")
            return LocalHttpServer::answer(200,
                "<html><head><title>Fixture</title><meta http-equiv='Content-Type' content='text/html; "
                "charset=utf-8'><link rel='stylesheet' href='s.css'><link rel='icon' "
                "href='/i.png'></head><body>"
                "<a href='/b'>b</a><a href='/logo'><img src='/l.png' alt='Logo' width='4' height='3'></a>"
                "<form name='f' method='post' action='/post'><input name='user' value='ann'>"
                "<input type='password' name='pass' value='s3cret'><select name='c' multiple><option>r"
                "<option selected>g</select></form><embed type='audio/wav' src='/s.wav'></body></html>");
        // The title holds characters that cannot stand in a Windows file name, for the test that
        // saves the page under its title. The body text is what that test looks for in the saved
        // file.
        if (r.path == "/mail")
            return LocalHttpServer::answer(200, page("Q&amp;A: a/b*c?\"d\"&lt;e&gt;|f\\g", "mail me"));
        // The page reports through its title: each context menu event counts up n and adds the
        // body's user-select value, so the first right click gives "ctx1:auto", or "ctx1:none"
        // with selection switched off. The tall paragraph gives the page something to scroll.
        if (r.path == "/menu")
            return LocalHttpServer::answer(200,
                page("menu",
                    "<p style='height:3000px'>text to select</p><script>var n=0;"
                    "document.addEventListener('contextmenu',function(){n++;var "
                    "s=getComputedStyle(document.body);"
                    "document.title='ctx'+n+':'+(s.userSelect||s.webkitUserSelect);});</script>"));
        if (r.path == "/search")
            return LocalHttpServer::answer(200, page("Search"));
        // Two frames of the same origin and a third from the other port, which the page's script
        // cannot read. That third frame holds /inner2 once more, so the same link turns up twice.
        if (r.path == "/frames")
            return LocalHttpServer::answer(200,
                page("Frames",
                    "<a href='/own'>own</a><iframe src='/inner'></iframe><iframe src='/inner2'></iframe>"
                    "<iframe src='"
                        + other.url("/far") + "'></iframe>"));
        // The first link has both a title and a text, the second has only a name. Together they
        // show which of the three is taken as the link's label.
        if (r.path == "/inner")
            return LocalHttpServer::answer(
                200, page("Inner", "<a href='/x' title='Titled'>text</a><a href='/y' name='named'></a>"));
        if (r.path == "/inner2")
            return LocalHttpServer::answer(200, page("Inner2", "<a href='/z'>last</a>"));
        // The script opens its window while the page is being read, so no click by the user comes
        // before the request.
        if (r.path == "/popup")
            return LocalHttpServer::answer(200, page("P", "<script>window.open('/b');</script>"));
        if (r.path == "/l.png")
            return LocalHttpServer::answer(200, logoPng(), "image/png");
        return LocalHttpServer::answer(404, page("missing"));
    } };
    QMainWindow host;
    RecordingSite site;
    pf::ComPtr<IPreviewer> previewer;
    pf::ComPtr<IPreviewerWindow> window;
    pf::ComPtr<IPreviewerBrowser> browser;
};

TEST_F(WebViewer, ShowsALivePageAndTellsTheSite)
{
    ASSERT_TRUE(showAndWait(server.url("/a"), "A"));
    EXPECT_EQ(previewer->GetActiveViewerType(), viewer_type::WebPage);
    EXPECT_TRUE(waitUntil([&]() { return site.titles.contains(QStringLiteral("A")); }));
    EXPECT_TRUE(site.addresses.contains(QString::fromUtf8(server.url("/a"))));
    EXPECT_TRUE(site.events.contains(2)) << "document complete";
    char buffer[260];
    // The address is about 24 characters and would fit in 49 bytes, yet the call is refused: a
    // least buffer size is required whatever the length of the address.
    EXPECT_EQ(browser->GetLocationURL(buffer, 49), pf::E_INVALIDARG);
    ASSERT_EQ(browser->GetLocationURL(buffer, int(sizeof buffer)), pf::S_OK);
    EXPECT_EQ(QByteArray(buffer), server.url("/a"));
    ASSERT_EQ(browser->GetPageTitle(buffer, int(sizeof buffer)), pf::S_OK);
    EXPECT_EQ(QByteArray(buffer), "A");
    // Starts at a value that is no percentage, so a call that succeeds without writing its result
    // is noticed.
    int progress = -1;
    EXPECT_EQ(browser->GetProgress(&progress), pf::S_OK);
    EXPECT_EQ(progress, 100);
    // The status bar: the zone of a local server, no padlock for http.
    EXPECT_TRUE(waitUntil([&]() { return statusPart(3) == QLatin1String("Local Intranet"); }))
        << statusPart(3).toStdString();
    EXPECT_FALSE(web()->statusPanes().padlockShown());
    EXPECT_FALSE(web()->statusPanes().progressInStatusBar());
    // The links of the page, spaces unescaped.
    EXPECT_TRUE(waitUntil([&]() { return web()->linkAddresses().size() == 2; }));
    // The call allocates the text and the caller frees it with shellFree. The separator stands
    // between the addresses, with none after the last, and "/c%20d" comes back as "/c d".
    char *links = nullptr;
    ASSERT_EQ(browser->GetLinkAddresses('\n', &links, 0), pf::S_OK);
    EXPECT_EQ(QByteArray(links), server.url("/b") + "\n" + server.url("/c d"));
    pf::shell::shellFree(links);
}

TEST_F(WebViewer, ZoomStepsClampAndTheUnclampedCommandDoesNot)
{
    ASSERT_TRUE(showAndWait(server.url("/a"), "A"));
    struct Step
    {
        int command;
        int argument;
        int zoom;
    };
    // The site keeps 100 for new pages.
    const Step steps[] = { { 4633, 25, 125 }, { 4633, 2000, 1000 }, { 4680, 5000, 5000 }, { 4633, 25, 1000 },
        { 4680, 5, 5 }, { 4633, -100, 10 } };
    // Each step starts from the zoom the last one left. 100 + 25 is 125; 125 + 2000 stops at 1000;
    // command 4680 sets 5000 without a limit; the next relative step falls back to 1000; 4680 sets
    // 5; and 5 - 100 stops at 10.
    for (const Step &s : steps) {
        EXPECT_EQ(browser->ExecWebCommand(s.command, s.argument), pf::S_OK);
        EXPECT_EQ(web()->zoomPercent(), s.zoom) << s.command << " " << s.argument;
    }
    // The body's CSS zoom follows (each read asks the page again).
    QString css;
    // The engine answers through a callback, so a poll may still see the answer to an earlier
    // read. Asking again each time gets to the final "10%" in the end.
    EXPECT_TRUE(waitUntil([&]() {
        web()->view()->browser()->cssZoom([&](const QString &z) { css = z; });
        return css == QLatin1String("10%");
    })) << "["
        << css.toStdString() << "]";
}

TEST_F(WebViewer, HistoryListsEntriesAndMoves)
{
    ASSERT_TRUE(showAndWait(server.url("/a"), "A"));
    // Navigate moves on within the same view, so page A stays in the history behind B.
    ASSERT_EQ(browser->Navigate(server.url("/b").constData()), pf::S_OK);
    ASSERT_TRUE(waitUntil([&]() { return web()->view()->browser()->title() == QLatin1String("B"); }, 20000));
    int count = 0, index = -1;
    ASSERT_EQ(browser->GetHistoryCount(&count), pf::S_OK);
    ASSERT_EQ(browser->GetHistoryIndex(&index), pf::S_OK);
    // The index counts from 0: with A and B in the list and B on show, the count is 2 and the
    // index 1.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(index, 1);
    int n = -1;
    char *list = nullptr;
    // Kind 1 lists the entries behind the current one. Each title ends with a zero and one more
    // zero ends the list, so a single "A" is the three bytes compared below; the length is given
    // because a plain string would stop at the first zero.
    ASSERT_EQ(browser->GetHistoryList(1, &n, &list), pf::S_OK);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(QByteArray(list, 3), QByteArray("A\0\0", 3));
    pf::shell::shellFree(list);
    // Kind 2 lists the entries ahead. At the newest page there are none, but the call still
    // succeeds and allocates an empty list, which has to be freed too.
    ASSERT_EQ(browser->GetHistoryList(2, &n, &list), pf::S_OK);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(list[0], '\0');
    pf::shell::shellFree(list);
    EXPECT_EQ(browser->GetHistoryList(3, &n, &list), pf::E_INVALIDARG);
    char *entry = nullptr;
    // Index 5 lies beyond the two entries and is refused rather than moved to the nearest one.
    EXPECT_EQ(browser->GetHistoryEntry(5, &entry), pf::E_INVALIDARG);
    EXPECT_TRUE(waitUntil([&]() { return web()->canGoBack(); }));
    EXPECT_TRUE(site.toolbar.isEmpty()) << "no toolbar messages without NotifySite";
    // Goes one entry back, which the return of title "A" confirms.
    ASSERT_EQ(browser->ExecWebCommand(4660, 0), pf::S_OK);
    EXPECT_TRUE(waitUntil([&]() { return web()->view()->browser()->title() == QLatin1String("A"); }, 20000));
}

TEST_F(WebViewer, TheSessionHearsThePageAndDelayedCompletesEachOnce)
{
    ASSERT_TRUE(showAndWait(server.url("/a"), "A"));
    // A local object lent to the view, so SetHost(nullptr) at the end has to take it out again
    // before it goes out of scope.
    RecordingSession session;
    web()->view()->SetHost(&session);
    ASSERT_EQ(browser->Navigate(server.url("/b").constData()), pf::S_OK);
    ASSERT_TRUE(waitUntil([&]() { return session.heard.contains(WebNoticeDocumentComplete); }, 20000));
    // These codes are checked without a further wait, so they must have arrived by the time the
    // complete notice is seen.
    for (int code : { 100, 250, 252, 259 })
        EXPECT_TRUE(session.heard.contains(code)) << code;
    // A playing session: completes 100 ms apart are reported one by one.
    session.flags = WebHostDelayedComplete;
    session.heard.clear();
    session.texts.clear();
    // The completes are fed straight into the view and nothing is loaded: the addresses serve only
    // as labels that show the count and the order of the reports.
    for (const char *u : { "http://x/1", "http://x/2", "http://x/3" }) {
        web()->view()->baseDocumentComplete(QUrl(QString::fromUtf8(u)), true);
        QTest::qWait(100); // the spacing the coalescing is about
    }
    EXPECT_TRUE(waitUntil([&]() { return session.texts.size() == 3; }));
    EXPECT_EQ(session.texts, QStringList({ "http://x/1", "http://x/2", "http://x/3" }));
    web()->view()->SetHost(nullptr);
}

// A complete page's window.open: the host's new window takes the session
// along, which hears 251, and the new page's pop-up check is left out while
// the session records; the session hears 2 when the new window's page goes.
TEST_F(WebViewer, TheSessionFollowsAPageIntoItsNewWindowUncheckedWhileItRecords)
{
    // The page has to be complete before the window is opened, since the request's kind in the
    // second case is 4, that of a page that has finished loading.
    ASSERT_TRUE(showAndWait(server.url("/a"), "A"));
    RefusingBlocker blocker;
    site.blocker = &blocker;
    struct Case
    {
        // The flags are what the session reports, kind is the value the site must receive in
        // OpenNewWindow, and checked tells whether the pop-up blocker must have been asked.
        std::uint32_t flags;
        int kind;
        bool checked;
    };
    const Case cases[] = { { WebHostRecording, 0, false }, { 0, 4, true } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.flags);
        // Each case gets a fresh previewer, so no session or page of the case before can take part
        // in it.
        pf::ComPtr<IPreviewer> second = makePreviewer();
        second->AddViewer(viewer_type::WebPage, 0);
        auto secondWindow = query<IPreviewerWindow>(second.get(), IID_IPreviewerWindow);
        QWidget *parent = host.centralWidget();
        ASSERT_TRUE(secondWindow->Create(0, 0x50000000, PreviewerRect { 0, 0, 300, 200 }, parent, 2));
        // The new previewer shares the recording site, which is how it finds the same blocker as
        // the first one.
        second->SetSite(&site);
        site.opened = second.get();
        site.newWindows.clear();
        blocker.checks = 0;
        RecordingSession session;
        session.flags = c.flags;
        web()->view()->SetHost(&session);
        // Runs the page's window.open through the recorder's bridge. The arguments are a JSON
        // array, here with one address; the result is ignored, because the site's record shows
        // whether the request came through.
        web()->view()->browser()->recorderCall(
            QStringLiteral("openWindow"), "[\"" + server.url("/b") + "\"]", [](const QByteArray &) {});
        ASSERT_TRUE(waitUntil([&]() { return !site.newWindows.isEmpty(); }, 20000));
        EXPECT_EQ(site.newWindows.first(), c.kind);
        EXPECT_TRUE(session.heard.contains(WebNoticeNewWindow));
        if (c.checked) {
            EXPECT_TRUE(waitUntil([&]() { return blocker.checks > 0; }, 20000));
        } else {
            // The new window's page loads under the session, never screened.
            EXPECT_TRUE(waitUntil(
                [&]() { return session.texts.contains(QString::fromUtf8(server.url("/b"))); }, 20000));
            EXPECT_EQ(blocker.checks, 0);
        }
        // Cleared so that the view-destroyed notice waited for below can only come from closing
        // this window.
        session.heard.clear();
        // The site's borrowed pointer is cleared before the previewer goes away. The site is then
        // detached, the window closed, and the references dropped last, so closing still has a
        // live object to work on.
        site.opened = nullptr;
        second->SetSite(nullptr);
        secondWindow->RelayMessage(previewer_message::Close, 0, 0);
        secondWindow.reset();
        second.reset();
        EXPECT_TRUE(waitUntil([&]() { return session.heard.contains(WebNoticeViewDestroyed); }));
        web()->view()->SetHost(nullptr);
    }
    site.blocker = nullptr;
}

// Progress reports in percent: over the maximum is 100, -1 and a zero
// maximum are 0, each change reported once; 0 of 0 takes the progress bar
// out of the status bar and keeps the percentage.
TEST_F(WebViewer, ProgressIsAPercentageClampedAndZeroOfZeroEndsIt)
{
    ASSERT_TRUE(showAndWait(server.url("/a"), "A"));
    struct Step
    {
        // The percent, the pane layout and the reports expected after each step; reported is empty
        // where the percentage does not change.
        int progress, maximum, percent;
        bool inBar;
        QStringList reported;
    };
    // The steps build on one another. 50 of 200 is 25; 300 of 200 is held at 100, so 100 of 100
    // after it reports nothing; -1 gives 0; 100 of 200 gives 50; 7 of 0 gives 0. With 0 of 0 the
    // value is 0 already, so nothing is reported and only the bar goes.
    const Step steps[] = {
        { 50, 200, 25, true, { "25" } },
        { 300, 200, 100, true, { "100" } },
        { 100, 100, 100, true, {} },
        { -1, 200, 0, true, { "0" } },
        { 100, 200, 50, true, { "50" } },
        { 7, 0, 0, true, { "0" } },
        { 0, 0, 0, false, {} },
    };
    // The zone must be there before the loop starts, as the panes are compared in it without
    // waiting.
    EXPECT_TRUE(waitUntil([&]() { return statusPart(3) == QLatin1String("Local Intranet"); }));
    for (const Step &s : steps) {
        site.percents.clear();
        // Calls the handler directly, so the numbers are exact and do not hang on how the engine
        // happens to load a page.
        web()->pageEvents().onProgress(s.progress, s.maximum);
        // The zone is the last pane, the one before it holds no text.
        const int zone = s.inBar ? 4 : 3;
        EXPECT_EQ(statusPart(zone), QStringLiteral("Local Intranet")) << s.progress << "/" << s.maximum;
        EXPECT_EQ(statusPart(zone - 1), QString()) << s.progress << "/" << s.maximum;
        EXPECT_EQ(web()->progressPercent(), s.percent) << s.progress << "/" << s.maximum;
        EXPECT_EQ(web()->statusPanes().progressInStatusBar(), s.inBar) << s.progress << "/" << s.maximum;
        EXPECT_EQ(site.percents, s.reported) << s.progress << "/" << s.maximum;
    }
}

TEST_F(WebViewer, SavedStateCarriesTheOptionsBlock)
{
    window->ShowFile("about:blank", nullptr);
    ASSERT_NE(web(), nullptr);
    std::array<pf::u32, 12> set = web_options::WebOptions().values;
    // Element 0 is a mask and not an option: its bits choose which of the other elements are taken
    // over, and kApplyNow makes them count for the running engine as well.
    set[0] = 0x20 | web_options::kApplyNow;
    set[web_options::Images] = 0;
    ASSERT_EQ(browser->SetWebOptions(set.data()), pf::S_OK);
    CStateArchive out;
    web()->Serialize(out);
    // Built from the defaults with only the image option changed. Element 0 keeps its default
    // value, so the mask of the call is not part of what is saved.
    std::array<pf::u32, 12> golden = web_options::WebOptions().values;
    golden[web_options::Images] = 0;
    // The saved state is four zero bytes followed by the encoded block. Both are compared byte by
    // byte, so a change of layout shows up here.
    EXPECT_EQ(out.bytes(), QByteArray(4, '\0') + web_options::encode(golden));
    EXPECT_EQ(web()->view()->browser()->downloadControl(), 0x60u);
    // Loading applies every value of the stored block.
    browser->ResetWebOptions();
    // The same Serialize both writes and reads: an archive made without data collects bytes, one
    // made over existing bytes plays them back.
    CStateArchive in(out.bytes().constData(), out.bytes().size());
    web()->Serialize(in);
    EXPECT_EQ(object()->webOptions().values[web_options::Images], 0u);
    EXPECT_EQ(object()->webOptions().downloadControl, 0x60u);
}

TEST_F(WebViewer, ShowWebViewerLeavesTheImageViewer)
{
    QTemporaryDir dir;
    // The engine does not show plain text: the text viewer does.
    const QString text = writeTestFile(dir, QStringLiteral("notes.txt"), "one\ntwo\n");
    // ShowFile picks the viewer by what the file holds, which leaves the web viewer in the
    // background for the commands below.
    ASSERT_EQ(window->ShowFile(text.toUtf8().constData(), nullptr), show_result::Shown);
    EXPECT_EQ(previewer->GetActiveViewerType(), viewer_type::ImageText);
    EXPECT_EQ(browser->ExecWebCommand(4633, 25), pf::E_FAIL) << "the web viewer is not current";
    // Unlike the zoom command, this one works while another viewer is current. It brings the web
    // viewer forward with a blank page, as no address was shown in it.
    EXPECT_EQ(browser->ExecWebCommand(web_command::ShowWebViewer, 0), pf::S_OK);
    EXPECT_EQ(previewer->GetActiveViewerType(), viewer_type::WebPage);
    EXPECT_EQ(web()->currentAddress(), QStringLiteral("about:blank"));
}

TEST_F(WebViewer, APagesWindowOpenReachesTheSite)
{
    ASSERT_TRUE(showAndWait(server.url("/popup"), "P"));
    EXPECT_TRUE(waitUntil([&]() { return !site.newWindows.isEmpty(); }, 20000));
    // No click came first: an automatic request of a loading or complete page.
    ASSERT_FALSE(site.newWindows.isEmpty());
    // The page may or may not have finished loading when its script runs, so both kinds are
    // accepted. A fixed value would make the test depend on timing.
    EXPECT_TRUE(site.newWindows.first() == 1 || site.newWindows.first() == 4) << site.newWindows.first();
}

TEST_F(WebViewer, AnAddressesScriptTailRunsOnlyInThePageOfItsOrigin)
{
    // A local server that hides the fixture's member of the same name. It answers every path with
    // the same page, so the redirect may end on any address.
    LocalHttpServer other { [](const LocalHttpRequest &) {
        return LocalHttpServer::answer(200, page("Other"));
    } };
    // The tails call back here, so the server hears whether each ran.
    LocalHttpServer first { [&other](const LocalHttpRequest &r) {
        // A redirect to the other port: the address asked for and the page that is finally shown
        // then have different origins.
        if (r.path == "/away")
            return LocalHttpServer::answer(
                302, page("Moved"), "text/html", "Location: " + other.url("/") + "\r\n");
        return LocalHttpServer::answer(200, page("Home"));
    } };
    // Builds the script part that follows an address after a space. Making an image with the given
    // path sends a request, which the server counts, and void keeps the result of the expression
    // from replacing the page.
    const auto tail = [&first](const char *beacon) {
        return " javascript:void(new Image().src='" + first.url(beacon) + "')";
    };
    ASSERT_TRUE(showAndWait(first.url("/home") + tail("/ran-home"), "Home"));
    EXPECT_TRUE(waitUntil([&]() { return first.count("/ran-home") == 1; }, 20000))
        << "the tail runs in its own page";

    // The address on one port ends on a page of the other: its tail is dropped.
    ASSERT_TRUE(showAndWait(first.url("/away") + tail("/ran-away"), "Other"));
    EXPECT_EQ(first.count("/away"), 1);
    // Waits until the previewer has settled the tail, so that the next address does not simply
    // replace one still waiting to run.
    ASSERT_TRUE(waitUntil([&]() { return !object()->scriptPending(); }, 20000));
    // A later tail of the same origin runs after anything the dropped one could have started.
    ASSERT_TRUE(showAndWait(first.url("/home") + tail("/ran-again"), "Home"));
    // One cannot wait for something that must not happen. A later tail that has run serves as the
    // marker: a request from the dropped one would have reached the server before it.
    ASSERT_TRUE(waitUntil([&]() { return first.count("/ran-again") == 1; }, 20000));
    EXPECT_EQ(first.count("/ran-away"), 0);
}

TEST_F(WebViewer, SavesThePageWithItsBaseAndAddsAFavourite)
{
    ASSERT_TRUE(showAndWait(server.url("/a"), "A"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved.htm"));
    const QByteArray utf8 = path.toUtf8();
    // The path travels as a pointer in the command's integer argument, so the UTF-8 bytes are kept
    // in a variable that lives on past the call.
    ASSERT_EQ(browser->ExecWebCommand(4665, reinterpret_cast<qintptr>(utf8.constData())), pf::S_OK);
    expectSavedPage(path, server.url("/a"), "<title>A</title>");
    // A save that cannot be written leaves nothing behind and says so.
    EXPECT_FALSE(web()->SaveWithBaseHref(dir.filePath(QStringLiteral("no/such/folder/x.htm"))));

    const QString favorites = pf::shell::specialFolderPath(pf::shell::csidl::FAVORITES, true);
    // A shortcut left by an earlier run would push the first new one to a numbered name, so it is
    // removed beforehand.
    QFile::remove(favorites + QStringLiteral("/A.url"));
    // Run twice on the same page: the first writes "A.url", and the second finds that name taken
    // and writes "A (2).url" instead of replacing it.
    window->ExecCommand(51);
    window->ExecCommand(51);
    QFile favourite(favorites + QStringLiteral("/A.url"));
    ASSERT_TRUE(favourite.open(QIODevice::ReadOnly));
    EXPECT_TRUE(favourite.readAll().contains("URL=" + server.url("/a")));
    EXPECT_TRUE(QFile::exists(favorites + QStringLiteral("/A (2).url"))) << "the second takes a number";
    QFile::remove(favorites + QStringLiteral("/A.url"));
    QFile::remove(favorites + QStringLiteral("/A (2).url"));
}

TEST_F(WebViewer, PageInformationListsTheFixturePageAndClosesOnEscape)
{
    // The lists' default look, not one an earlier run kept.
    pf::Registry::program().deleteTree(pf::RegistryRoot::CurrentUser,
        QStringLiteral("Software\\Corvana\\Velunor Desktop\\Settings\\PageInfo"));
    ASSERT_TRUE(showAndWait(server.url("/fixture"), "Fixture"));
    PageInformationRecord record;
    record.parent = &host;
    // Not modal, so the command returns while the dialog is open and the test can work with it.
    // The host is the parent, which is why findChild finds it there.
    record.modal = 0;
    ASSERT_EQ(browser->ExecWebCommand(4672, reinterpret_cast<qintptr>(&record)), pf::S_OK);
    // A QPointer turns null when its object is deleted, which is how the end of the test sees that
    // the dialog has freed itself.
    QPointer<CVV_DlgPgInfo> dialog = host.findChild<CVV_DlgPgInfo *>();
    ASSERT_TRUE(dialog);
    // The lists are filled after the dialog has opened, because the page answers later, so nothing
    // in them may be read before this.
    ASSERT_TRUE(waitUntil([&]() { return dialog->isFilled(); }, 20000));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("PageInfo of \"Fixture\""));
    EXPECT_EQ(dialog->list("1019")->topLevelItemCount(), 4) << "stylesheet, icon and two anchors";
    // The markup says only "s.css"; the list shows it resolved against the page's address.
    EXPECT_EQ(dialog->list("1019")->topLevelItem(0)->text(2), QString::fromUtf8(server.url("/s.css")));
    EXPECT_EQ(dialog->list("1018")->topLevelItemCount(), 3);
    // The second form row is the password field. Its value must appear as the mask and not as the
    // text in the page.
    EXPECT_EQ(dialog->list("1018")->topLevelItem(1)->text(3), QString::fromLatin1(page_info::kMaskedValue));
    EXPECT_EQ(dialog->list("1020")->topLevelItemCount(), 3) << "icon, image, embed";
    EXPECT_GE(dialog->width(), page_info::kMinimumSize);
    QLabel *size = dialog->findChild<QLabel *>(QStringLiteral("1014"));
    ASSERT_TRUE(size);
    EXPECT_FALSE(size->text().isEmpty()) << "the page's size";
    // The Links page, first shown now, shares its width out: the address
    // takes the largest share.
    auto *tabs = dialog->findChild<QTabWidget *>(QStringLiteral("1024"));
    tabs->setCurrentIndex(2);
    QTreeWidget *links = dialog->list("1019");
    // The widths are set only when the list becomes visible, hence the wait. The address column
    // must take at least 35 percent: in a viewport 600 wide, 210 or more.
    EXPECT_TRUE(waitUntil([&]() {
        return links->isVisible() && links->columnWidth(2) * 100 >= links->viewport()->width() * 35;
    })) << links->columnWidth(2)
        << " of " << links->viewport()->width();
    vrtest::saveScreenshot(*dialog, QStringLiteral("page-info-links.png"));
    tabs->setCurrentIndex(0);
    vrtest::saveScreenshot(*dialog, QStringLiteral("page-info-general.png"));
    // Leaves the dialog on its last page, number 3, so the value stored on closing differs from
    // page 0, where it would be if nothing were kept.
    tabs->setCurrentIndex(3);
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&]() { return dialog.isNull(); })) << "the modeless dialog frees itself";
    pf::RegistryKey key;
    ASSERT_EQ(pf::Registry::program().openKey(pf::RegistryRoot::CurrentUser,
                  QStringLiteral("Software\\Corvana\\Velunor Desktop\\Settings\\PageInfo"),
                  pf::RegistryAccess::Read, &key),
        0u);
    QByteArray page;
    ASSERT_EQ(key.readBinary(QStringLiteral("Page"), &page), 0u);
    // The page is stored as a 32-bit number with the low byte first, so 3 is the bytes 3, 0, 0, 0.
    // The length is given since the text would otherwise end at the first zero.
    EXPECT_EQ(page, QByteArray("\x03\0\0\0", 4));
}

// A stored place smaller than the dialog's minimum gives the minimum, and a
// stored page beyond the last is the last; the user cannot make it smaller.
TEST_F(WebViewer, SearchOpensTheHostsSearchPage)
{
    // Filling this in is also what makes the site answer as a host, so it is set before the
    // command asks for the page.
    site.searchPage = server.url("/search");
    // Another page is shown first, so the title "Search" can only come from the command.
    ASSERT_TRUE(showAndWait(server.url("/b"), "B"));
    window->ExecCommand(5);
    EXPECT_TRUE(
        waitUntil([&]() { return web()->view()->browser()->title() == QLatin1String("Search"); }, 20000));
}

// The page's own links come first, then each frame's in frame order,
// numbered on; a link is known by its title, then its text, then its name.
// A frame of another site answers through its own bridge, after the frames
// the page can read, and so does a frame within it.
TEST_F(WebViewer, PageInformationListsFramesLinksAfterThePagesOwn)
{
    ASSERT_TRUE(showAndWait(server.url("/frames"), "Frames"));
    PageInformationRecord record;
    record.parent = &host;
    record.modal = 0;
    ASSERT_EQ(browser->ExecWebCommand(4672, reinterpret_cast<qintptr>(&record)), pf::S_OK);
    QPointer<CVV_DlgPgInfo> dialog = host.findChild<CVV_DlgPgInfo *>();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(waitUntil([&]() { return dialog->isFilled(); }, 20000));
    QTreeWidget *links = dialog->list("1019");
    // Sorted by the number column, which puts the rows in page order for the picture taken below.
    links->sortItems(0, Qt::AscendingOrder);
    const QByteArray far = other.url("/far-link");
    // The page's own link is 1, /inner gives 2 and 3, and /inner2 gives 4. The frame on the other
    // port follows with 5, and the frame within it with 6. Rows 4 and 6 are the same link, so only
    // the number tells them apart.
    const struct
    {
        const char *number, *name;
        QByteArray address;
    } rows[] = { { "1", "own", server.url("/own") }, { "2", "Titled", server.url("/x") },
        { "3", "named", server.url("/y") }, { "4", "last", server.url("/z") }, { "5", "Far away", far },
        { "6", "last", server.url("/z") } };
    ASSERT_EQ(links->topLevelItemCount(), int(std::size(rows)));
    QStringList seen;
    // Each row is joined into one string of number, name and address, so a name that stands beside
    // the wrong address does not pass.
    for (int i = 0; i < links->topLevelItemCount(); ++i)
        seen << links->topLevelItem(i)->text(0) + QLatin1Char(' ') + links->topLevelItem(i)->text(1)
                + QLatin1Char(' ') + links->topLevelItem(i)->text(2);
    for (const auto &row : rows)
        EXPECT_TRUE(seen.contains(QString::fromLatin1(row.number) + QLatin1Char(' ')
            + QString::fromLatin1(row.name) + QLatin1Char(' ') + QString::fromUtf8(row.address)))
            << row.name << " in " << seen.join(QLatin1String(" | ")).toStdString();
    dialog->findChild<QTabWidget *>(QStringLiteral("1024"))->setCurrentIndex(2);
    vrtest::saveScreenshot(*dialog, QStringLiteral("page-info-links-of-other-site-frames.png"));
    dialog->close();
}

TEST_F(WebViewer, PageInformationIsNeverSmallerThanItsMinimum)
{
    ASSERT_TRUE(showAndWait(server.url("/fixture"), "Fixture"));
    // Writes each number as four bytes, low byte first, the form the dialog keeps in the registry:
    // 140 becomes 8C 00 00 00.
    const auto ints = [](std::initializer_list<qint32> values) {
        QByteArray b;
        for (qint32 v : values)
            for (int i = 0; i < 4; ++i)
                b.append(char((quint32(v) >> (8 * i)) & 0xFF));
        return b;
    };
    pf::RegistryKey key;
    ASSERT_EQ(pf::Registry::program().createKey(pf::RegistryRoot::CurrentUser,
                  QStringLiteral("Software\\Corvana\\Velunor Desktop\\Settings\\PageInfo"), &key),
        0u);
    // Written before the dialog opens, because the stored values are taken up on opening. The
    // place is too small, and page 7 lies beyond the last one, number 3.
    key.setBinary(QStringLiteral("DialogRect"), ints({ 40, 30, 140, 90 }));
    key.setBinary(QStringLiteral("Page"), ints({ 7 }));
    PageInformationRecord record;
    record.parent = &host;
    record.modal = 0;
    ASSERT_EQ(browser->ExecWebCommand(4672, reinterpret_cast<qintptr>(&record)), pf::S_OK);
    QPointer<CVV_DlgPgInfo> dialog = host.findChild<CVV_DlgPgInfo *>();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(waitUntil([&]() { return dialog->isFilled(); }, 20000));
    EXPECT_EQ(dialog->size(), QSize(page_info::kMinimumSize, page_info::kMinimumSize));
    EXPECT_EQ(dialog->findChild<QTabWidget *>(QStringLiteral("1024"))->currentIndex(), 3);
    // A resize below the minimum must leave the size unchanged, so the limit holds for the open
    // dialog as well as for the stored place.
    dialog->resize(200, 120);
    EXPECT_EQ(dialog->size(), QSize(page_info::kMinimumSize, page_info::kMinimumSize));
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&]() { return dialog.isNull(); }));
}

TEST_F(WebViewer, MailsThePageOrItsAddressThroughTheMailProgram)
{
    vrtest::TempDir dir;
    vrtest::FakeMailProgram mail(dir.path());
    QStringList boxes;
    // Message boxes are answered with 1 and their text kept, so none opens to block the test, and
    // the list shows whether any was asked for.
    pf::ui::ModalResponderScope scope { [&boxes](const pf::ui::ModalRequest &r) {
        boxes << r.text;
        return 1;
    } };
    // Runs one mail command and returns the arguments the mail program got. The last call is
    // forgotten first, then the mail workers are waited for, and the events handled after that let
    // whatever they posted arrive.
    const auto sent = [&mail](int command, IPreviewerWindow *w) {
        mail.forget();
        w->ExecCommand(command);
        pf::shell::waitForMailWorkers();
        QCoreApplication::processEvents();
        return mail.arguments();
    };
    window->ShowFile("about:blank", nullptr);
    int enabled = -1, checked = -1;
    ASSERT_TRUE(web()->QueryCommandState(68, &enabled, &checked));
    EXPECT_EQ(enabled, 0) << "nothing to mail on a blank page";
    // The command is run although it is disabled, to show that it also does nothing when called
    // directly.
    EXPECT_EQ(sent(68, window.get()), QStringList { QStringLiteral("<no call>") });

    // A page of the web is saved under its cleaned title, its base line first.
    ASSERT_TRUE(showAndWait(server.url("/mail"), "Q&A: a/b*c?\"d\"<e>|f\\g"));
    const QString title = QStringLiteral("Q&A: a/b*c?\"d\"<e>|f\\g");
    // The nine characters barred from file names each become an underscore, while the ampersand
    // and the space stay. The run c?"d" therefore becomes c__d_, and its last underscore is
    // followed by the one for the "<".
    const QString saved = QDir(pf::shell::specialFolderPath(pf::shell::csidl::INTERNET_CACHE, true))
                              .filePath(QStringLiteral("Q&A_ a_b_c__d__e__f_g.htm"));
    EXPECT_EQ(sent(68, window.get()),
        (QStringList { QStringLiteral("--subject"), title, QStringLiteral("--attach"), saved }));
    expectSavedPage(saved, server.url("/mail"), "mail me");
    // The copy is still in the cache folder after the mail has gone, so the test removes it.
    QFile::remove(saved);

    // Command 69 sends the address alone: it stands in the body between two line breaks, and no
    // file is attached.
    EXPECT_EQ(sent(69, window.get()),
        (QStringList { QStringLiteral("--subject"), title, QStringLiteral("--body"),
            QStringLiteral("\n%1\n").arg(QString::fromUtf8(server.url("/mail"))) }));

    // A page on disk goes as it is.
    QTemporaryDir files;
    // For a local file the attachment is the file's own path, not a copy under the page's title.
    const QString local = writeTestFile(files, QStringLiteral("local.html"), page("Local"));
    ASSERT_TRUE(showAndWait(local.toUtf8(), "Local"));
    EXPECT_EQ(sent(68, window.get()),
        (QStringList {
            QStringLiteral("--subject"), QStringLiteral("Local"), QStringLiteral("--attach"), local }));
    EXPECT_TRUE(boxes.isEmpty());

    // A mail program that fails is reported once.
    mail.setExitCode(1);
    // The arguments do not matter here. The helper is used for its waiting, so the failure box has
    // been asked for before the list is compared.
    sent(69, window.get());
    EXPECT_EQ(boxes, QStringList { pf::loadString(IDS_MAIL_FAILED) });
}

TEST_F(WebViewer, PageSetupPreviewAndPropertiesOpenTheirDialogs)
{
    ASSERT_TRUE(showAndWait(server.url("/fixture"), "Fixture"));
    {
        // The page information last left on its Media page.
        vrtest::ModalCloser closer([](QDialog *d) { return d->inherits("CVV_DlgPgInfo"); },
            [](QDialog *d) { d->findChild<QTabWidget *>(QStringLiteral("1024"))->setCurrentIndex(3); });
        // Here modal keeps its default, unlike in the tests that set it to 0, because the closer
        // looks for a modal dialog.
        PageInformationRecord record;
        record.parent = &host;
        browser->ExecWebCommand(web_command::PageInformation, reinterpret_cast<qintptr>(&record));
        ASSERT_EQ(closer.closed(), 1);
    }
    struct Case
    {
        int command;
        const char *dialogClass;
    };
    const Case cases[]
        = { { 43, "QPageSetupDialog" }, { 44, "QPrintPreviewDialog" }, { 45, "CVV_DlgPgInfo" } };
    for (const Case &c : cases) {
        QString seen;
        QWidget *owner = nullptr;
        // The closer takes only a dialog of the expected class; what must be known about it is
        // noted just before it closes, as the dialog may be gone when the command returns.
        vrtest::ModalCloser closer([&c](QDialog *d) { return d->inherits(c.dialogClass); },
            [&](QDialog *d) {
                seen = QString::fromLatin1(d->metaObject()->className());
                owner = d->parentWidget();
                if (auto *tabs = d->findChild<QTabWidget *>(QStringLiteral("1024")))
                    seen += QStringLiteral(" page %1").arg(tabs->currentIndex());
            });
        window->ExecCommand(c.command);
        EXPECT_EQ(closer.closed(), 1) << c.command;
        EXPECT_TRUE(seen.startsWith(QLatin1String(c.dialogClass))) << c.command;
        // The parent may be the view, a widget around it or one within it. This keeps the dialog
        // with the window it belongs to without fixing which widget is used.
        EXPECT_TRUE(owner
            && (owner == web()->view() || owner->isAncestorOf(web()->view())
                || web()->view()->isAncestorOf(owner)))
            << c.command;
        // The first block left the dialog on page 3, so page 0 here shows that this command
        // chooses its page and does not take the stored one.
        if (c.command == 45) {
            EXPECT_EQ(seen, QStringLiteral("CVV_DlgPgInfo page 0")) << "the properties are the General page";
        }
    }
}

TEST_F(WebViewer, ThePagesMenuIsOursAndTheOptionsShapeThePage)
{
    ASSERT_TRUE(showAndWait(server.url("/menu"), "menu"));
    QStringList offered;
    // Stands in for showing the menu: it notes the items and returns a command as if the user had
    // chosen it. It holds a reference to a local list, so it is removed again at the end of the
    // test.
    pf::ui::setPopupTracker([&offered](const pf::ui::Menu &menu, pf::u32, int, int, QWidget *) {
        offered.clear();
        for (int i = 0; i < menu.count(); ++i) {
            if (!menu.itemAt(i)->isSeparator())
                offered << menu.itemAt(i)->text;
        }
        return pf::u32(51); // Add to Favorites
    });
    pf::web::WebView *page = web()->view()->browser();
    // Clicks near the top of the widget that takes the engine's input. The page's own title then
    // tells that the event arrived and how selection is set.
    const auto rightClick = [page](const char *title) {
        QWidget *input = page->inputWidget();
        QTest::mouseClick(input, Qt::RightButton, {}, QPoint(input->width() / 2, 40));
        return waitUntil([&]() { return page->title() == QLatin1String(title); }, 20000);
    };
    // The page is titled "ctx1:auto" by the time the command runs; the colon cannot stand in a
    // file name and becomes an underscore.
    const QString favourite
        = pf::shell::specialFolderPath(pf::shell::csidl::FAVORITES, true) + QStringLiteral("/ctx1_auto.url");
    QFile::remove(favourite);
    ASSERT_TRUE(rightClick("ctx1:auto")) << page->title().toStdString();
    EXPECT_TRUE(waitUntil([&]() { return !offered.isEmpty(); }));
    EXPECT_EQ(offered,
        QStringList({ QStringLiteral("&File"), QStringLiteral("&View"), QStringLiteral("&Edit"),
            QStringLiteral("View &Source"), QStringLiteral("Page &Info..."),
            QStringLiteral("&Discover Feed...") }));
    EXPECT_TRUE(waitUntil([&]() { return QFile::exists(favourite); })) << "the chosen command ran";
    QFile::remove(favourite);

    // No context menu, no selection, no scroll bars: taken at once.
    std::array<pf::u32, 12> set {};
    set[0] = web_options::kMaskBits[web_options::ContextMenu]
        | web_options::kMaskBits[web_options::TextSelection] | web_options::kMaskBits[web_options::ScrollBars]
        | web_options::kApplyNow;
    ASSERT_EQ(browser->SetWebOptions(set.data()), pf::S_OK);
    // Only selection and scroll bars appear in these flags. That the menu is off is checked below,
    // by the tracker not being called.
    EXPECT_EQ(page->hostUi(), std::uint32_t(pf::web::UiNoSelection | pf::web::UiNoScrollBars));
    // Loading the page again starts its counter at 0 and brings back the title "menu", so the next
    // right click is "ctx1" once more.
    ASSERT_TRUE(showAndWait(server.url("/menu"), "menu"));
    offered.clear();
    // The page still gets its contextmenu event with the menu switched off; only the viewer's menu
    // stays away.
    ASSERT_TRUE(rightClick("ctx1:none")) << page->title().toStdString();
    EXPECT_TRUE(offered.isEmpty()) << "the page showed a menu";

    // The mask in element 0 is still in place, so the same call now turns the chosen options back
    // on and clears both flags.
    set[1] = set[2] = set[3] = set[4] = 1;
    ASSERT_EQ(browser->SetWebOptions(set.data()), pf::S_OK);
    EXPECT_EQ(page->hostUi(), 0u);

    // Links in new windows: a link of the page asks the site for one and the
    // page stays (the site here refuses).
    std::array<pf::u32, 12> links {};
    // A fresh block whose mask names this option alone, so the ones set above are left as they
    // are. The page is loaded after the call, without kApplyNow.
    links[0] = web_options::kMaskBits[web_options::LinksInNewWindows];
    links[web_options::LinksInNewWindows] = 1;
    ASSERT_EQ(browser->SetWebOptions(links.data()), pf::S_OK);
    ASSERT_TRUE(showAndWait(server.url("/a"), "A"));
    site.newWindows.clear();
    bool clicked = false;
    // The snapshot gives the page's links with the index that click needs. Both answer later
    // through callbacks, so the wait below looks for the click's success and for the site's
    // record.
    page->snapshot(pf::web::SnapLinks, [&](const QByteArray &json) {
        pf::web::PageSnapshot snapshot;
        if (pf::web::readSnapshot(json, &snapshot) && !snapshot.links.isEmpty())
            page->click(snapshot.links.first().index, [&](bool ok) { clicked = ok; });
    });
    ASSERT_TRUE(waitUntil([&]() { return clicked && !site.newWindows.isEmpty(); }, 20000));
    EXPECT_EQ(page->title(), QStringLiteral("A"));
    // The server's own count is the proof: a link followed in the page would have asked it for /b.
    EXPECT_EQ(server.count("/b"), 0) << "the link did not load in the page";
    pf::ui::setPopupTracker({});
}

TEST_F(WebViewer, PageInformationKeepsEachListsLookAndPreviewsPictures)
{
    ASSERT_TRUE(showAndWait(server.url("/fixture"), "Fixture"));
    // Opens the dialog without blocking and gives null if it is missing or not filled in time. It
    // takes the first dialog found under the host, so an earlier one must be gone before it is
    // called again.
    const auto open = [&]() -> CVV_DlgPgInfo * {
        PageInformationRecord record;
        record.parent = &host;
        record.modal = 0;
        browser->ExecWebCommand(web_command::PageInformation, reinterpret_cast<qintptr>(&record));
        CVV_DlgPgInfo *dialog = host.findChild<CVV_DlgPgInfo *>();
        return dialog && waitUntil([&]() { return dialog->isFilled(); }, 20000) ? dialog : nullptr;
    };
    QPointer<CVV_DlgPgInfo> dialog = open();
    ASSERT_TRUE(dialog);
    QTreeWidget *links = dialog->list("1019");
    QHeaderView *header = links->header();
    // Two clicks on the Address header (as signals: two quick mouse clicks are a double click).
    Q_EMIT header->sectionClicked(2);
    Q_EMIT header->sectionClicked(2);
    ASSERT_EQ(header->sortIndicatorSection(), 2);
    ASSERT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    // Remembered so that the reopened list can be checked for its real order of rows, not only for
    // the arrow in its header.
    const QString firstAddress = links->topLevelItem(0)->text(2);
    links->setColumnWidth(1, 77);

    // A picture is previewed; an embedded sound leaves the picture shown.
    QTreeWidget *media = dialog->list("1020");
    // Picks a media row by the kind in column 2. Changing the current item is what makes the
    // dialog show that row's preview and details.
    const auto select = [media](const char *kind) {
        for (int i = 0; i < media->topLevelItemCount(); ++i) {
            if (media->topLevelItem(i)->text(2) == QLatin1String(kind))
                media->setCurrentItem(media->topLevelItem(i));
        }
    };
    select("Image");
    pf::web::WebView *preview = nullptr;
    // The preview may not exist before a picture is chosen, so each poll looks it up again and
    // then waits for it to reach the picture's address.
    ASSERT_TRUE(waitUntil(
        [&]() {
            preview = dialog->findChild<pf::web::WebView *>(QStringLiteral("1033"));
            return preview && preview->location() == QUrl(QString::fromUtf8(server.url("/l.png")));
        },
        20000));
    // The picture's bytes as the page loaded them, in the list and the details.
    const QTreeWidgetItem *picture = media->currentItem();
    ASSERT_TRUE(picture);
    // The size is written in the user's number format, so the expected text is made with the same
    // locale.
    EXPECT_EQ(picture->text(4), QLocale().toString(logoPng().size()));
    auto *bytes = dialog->findChild<QLabel *>(QStringLiteral("1023"));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->text(), picture->text(4));
    if (auto *tabs = dialog->findChild<QTabWidget *>()) {
        tabs->setCurrentWidget(media->parentWidget());
        saveScreenshot(*dialog, QStringLiteral("page-info-media.png"));
    }
    // An embedded sound has no picture, so the preview must stay on the address it had.
    select("Embed");
    EXPECT_EQ(preview->location(), QUrl(QString::fromUtf8(server.url("/l.png"))));
    // Closing stores the look of the lists. The dialog must be gone before the next one opens, or
    // the search under the host could find the old one.
    QTest::keyClick(dialog, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&]() { return dialog.isNull(); }));

    // Opened again: the Links list as it was left.
    dialog = open();
    ASSERT_TRUE(dialog);
    links = dialog->list("1019");
    EXPECT_EQ(links->header()->sortIndicatorSection(), 2);
    EXPECT_EQ(links->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(links->topLevelItem(0)->text(2), firstAddress);
    EXPECT_EQ(links->columnWidth(1), 77);
    // Deleted outright, since this test needs nothing more from the closing dialog.
    delete dialog.data();
}

} // namespace

// "Discover Feed..." hands the page's links, one a line, to the links
// library's root (its command 40), which runs its discover-feed wizard on
// them.
TEST_F(WebViewer, DiscoverFeedHandsThePagesLinksToTheLinksLibrary)
{
    // The links library is set up before its class object is asked for and shut down last, after
    // the factory has been unregistered and released.
    InitModule();
    pf::IClassFactory *factory = nullptr;
    void *raw = nullptr;
    ASSERT_EQ(GetLinkClassObject(CLSID_VelunorLink, pf::IID_IClassFactory, &raw), pf::S_OK);
    factory = static_cast<pf::IClassFactory *>(raw);
    // Registering the factory lets the command create the library's object inside this process,
    // where the fakes below can take its calls.
    pf::com::ClassRegistry::instance().registerClass(CLSID_VelunorLink, factory);
    QStringList handed;
    vrtest::FakeFeedHost feed;
    vrtest::FakeLinkWizards wizards;
    wizards.onDiscoverFeeds = [&handed](const QString &links) { handed << links; };
    vrtest::FakeFeedChoices feedChoices;
    vrtest::FakeLinkSheets sheets;
    vrtest::FakeLinkFileDialogs fileDialogs;
    vrtest::FakeLinkViews views;
    // The library works with these fakes in place of real dialogs and feeds. They are locals, so
    // the library is shut down before they go out of scope.
    SetLinkServices(feed, wizards, feedChoices, sheets, fileDialogs, views);
    window->ShowFile("about:blank", nullptr);
    int enabled = -1, checked = -1;
    ASSERT_TRUE(web()->QueryCommandState(70, &enabled, &checked));
    EXPECT_EQ(enabled, 0) << "no page, no links";
    ASSERT_TRUE(showAndWait(server.url("/a"), "A"));
    // The command depends on the page's links, which may arrive after the page is complete; asking
    // earlier could still find it disabled.
    ASSERT_TRUE(waitUntil([&]() { return web()->linkAddresses().size() == 2; }));
    ASSERT_TRUE(web()->QueryCommandState(70, &enabled, &checked));
    EXPECT_EQ(enabled, 1);
    window->ExecCommand(70);
    // One entry means that the wizard was started once, with both addresses in a single text, a
    // line break between them and the escaped space undone.
    EXPECT_EQ(handed, QStringList { QString::fromUtf8(server.url("/b") + "\n" + server.url("/c d")) });
    pf::com::ClassRegistry::instance().unregisterClass(CLSID_VelunorLink, factory);
    factory->Release();
    ExitModule();
}

// The frame's text query on a frameset with a frame of another server: the
// addresses of both frames, one a line; the length first, then a cut copy.
TEST_F(WebViewer, TheFrameTextQueryListsTheFramesOfAFrameset)
{
    LocalHttpServer other([](const LocalHttpRequest &) { return LocalHttpServer::answer(200, page("O")); });
    // The two frames come from different ports, so the page holding them cannot read either one
    // through script.
    const QByteArray left = server.url("/b"), right = other.url("/o");
    LocalHttpServer frames([&](const LocalHttpRequest &) {
        return LocalHttpServer::answer(200,
            "<html><head><title>F</title></head><frameset cols='50%,50%'><frame src='" + left
                + "'><frame src='" + right + "'></frameset></html>");
    });
    ASSERT_TRUE(showAndWait(frames.url("/f"), "F"));
    auto *frame = dynamic_cast<CViewerFrame *>(window->GetWindow());
    ASSERT_TRUE(frame);
    const QByteArray expected = left + "\r\n" + right;
    // With a null buffer the query returns the length without the ending zero. It is asked again
    // and again because the frames load on their own after the frameset.
    EXPECT_TRUE(waitUntil([&] { return frame->queryText(nullptr, 0) == int(expected.size()); }, 20000))
        << frame->queryText(nullptr, 0);
    // Filled with a byte that is not zero, so reading the buffer as a string works only if the
    // query has written the ending zero itself.
    QByteArray buffer(int(expected.size()) + 1, '\x7f');
    // The size passed counts characters without the ending zero, so the buffer has to be one byte
    // longer than the number given.
    EXPECT_EQ(frame->queryText(buffer.data(), int(expected.size())), int(expected.size()));
    EXPECT_EQ(QByteArray(buffer.constData()), expected);
    // A smaller size cuts the text: with 4, the result is "http" and a zero in the fifth byte,
    // over the longer text from the call before.
    EXPECT_EQ(frame->queryText(buffer.data(), 4), 4);
    EXPECT_EQ(QByteArray(buffer.constData()), left.left(4));
}
