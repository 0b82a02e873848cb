// The headline search page's lower pane in the real web engine: the chosen
// headline's page shows its words, a hostile headline runs nothing (a
// server on 127.0.0.1 it would call stays unasked), and "Read more ..."
// goes to the panel's browser while the page stays.

#include "tests/support/GTestQt.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestDesktopServices.h"
#include "tests/support/WaitFor.h"

#include "desktop/search/SearchPage.h"
#include "desktop/search/ZRO_SearchManager.h"
#include "desktop/search/headlines/SearchHeadlines.h"
#include "desktop/search/ui/SearchHeadlineView.h"
#include "desktop/search/ui/SearchTasksPane.h"
#include "desktop/search/ui/Wnd_SearchFrame.h"
#include "desktop/web/view/VelunorHTMLView.h"
#include "platform/web/WebView.h"
#include "platform/web/dom/DomSnapshot.h"

#include <QLineEdit>
#include <QProcess>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Stands in for the panel behind the search page. It answers a search from the headlines a test
// put in, notes the links it is told to open, and hands out a browser window as the test has set.
// A test fills the fields first and reads them back afterwards.
class LinkHost : public ISearchHost
{
public:
    // Records as packed() makes them. The search job reads them when it runs, not when it is
    // prepared, so a test sets them before search().
    std::vector<QByteArray> headlines;
    QStringList opened;
    // The panel's answer to a new-window request and the window it gives.
    pf::HResult windowAnswer = pf::E_NOTIMPL;
    // Borrowed: the host drops no reference to it, and the tests set it back to null once they are
    // done with it.
    IWebView *window = nullptr;
    int windowsAsked = 0;

    bool OpenWebLink(const QString &url) override
    {
        opened << url;
        return true;
    }
    pf::HResult OpenBrowserWindow(pf::IUnknown **out) override
    {
        // Counted before the answer is looked at, so a refused request counts too and 0 means
        // nobody asked.
        ++windowsAsked;
        *out = nullptr;
        // The window goes out with a reference of its own for the caller. With a failure code, or
        // with no window set, *out stays null.
        if (window && pf::succeeded(windowAnswer)) {
            window->AddRef();
            *out = window;
        }
        return windowAnswer;
    }
    SearchJob PrepareSearch(const SearchCriteria &) override
    {
        // The job keeps a pointer to this host and copies the headlines into the result block. The
        // criteria are ignored, so whatever word is searched gives the same rows.
        return [this](const std::atomic<int> &, SearchResultBlock &out) {
            out.kind = SearchCriteria::Headlines;
            out.headlines = headlines;
            return pf::S_OK;
        };
    }
    pf::HResult RemovePage(CSearchPage *) override { return pf::S_OK; }
};

class SearchHeadlinePage : public testing::Test
{
protected:
    // The members below have built the page and its frame before this body runs. The server
    // answers 404 to everything, which is enough: the tests count the requests that arrive and
    // need no real image.
    SearchHeadlinePage()
        : server([](const LocalHttpRequest &) { return LocalHttpServer::answer(404, "no"); })
    {
        page->Release(); // the frame holds it
        frame->resize(900, 700);
        frame->start(3, QString());
        frame->show();
        // A static setting that would outlast this test, so the destructor puts 100 and 10 back.
        CWnd_SearchFrame::setProgressTiming(10, 5);
    }
    ~SearchHeadlinePage() override
    {
        // Deleted here, while the host, manager and services that the page was built with still
        // exist; they go after this body, in reverse order of declaration.
        delete frame;
        CWnd_SearchFrame::setProgressTiming(100, 10);
    }
    QByteArray packed(const QString &title, const QString &description, const QString &link)
    {
        // Uses the headline class's own packing, so the view gets its data in the form a search
        // result carries. The location is the same for every headline.
        CSearchHeadline h;
        h.title() = title;
        h.description() = description;
        h.link() = link;
        const QString location = QStringLiteral("Velunor Bookmark\\News");
        return h.PackHeadline(QStringLiteral("UTF-8"), &location);
    }
    // The page of the list's current row, once its marker image came.
    QString shownPage(const char *marker)
    {
        // The marker is an image address in the headline's own text. A request for it shows that
        // this headline's page was loaded and not the one before, so rows shown in one test need
        // different markers. After 15 seconds without it the answer is an empty string, which
        // callers check.
        CSearchHeadlineView *view = frame->headlineView();
        if (!view
            || !vrtest::waitUntil(
                [&] { return server.count(marker) > 0 && view->browser()->readyState() == 4; }, 15000))
            return {};
        QString html;
        // The HTML comes through a callback, so the wait holds the function here until html is
        // filled.
        bool done = false;
        view->browser()->toHtml([&](const QString &h) {
            html = h;
            done = true;
        });
        vrtest::waitUntil([&] { return done; });
        return html;
    }
    int scriptRuns() const
    {
        // A script that got to run would ask for an image under /ran, such as /ran?script or
        // /ran?onerror. The prefix catches them all, whichever part of the headline it came from.
        int n = 0;
        for (const LocalHttpRequest &r : server.requests())
            n += r.path.startsWith("/ran");
        return n;
    }
    void search()
    {
        // The pane's kind is shown before its edit is filled and the search is run. The word only
        // fills the edit; the rows come from host.headlines.
        frame->pane()->showKind(3);
        frame->pane()->searchEdit(3)->setText(QStringLiteral("news"));
        frame->pane()->runSearch();
    }

    // The order matters: the manager takes the services, the page takes the host, manager and
    // recorder, and the frame takes the page, so each has to be declared after what it uses.
    LocalHttpServer server;
    TestDesktopServices services;
    CZRO_SearchManager manager { services };
    LinkHost host;
    CSearchPage *page = new CSearchPage(&host, &manager, services.recorder);
    CWnd_SearchFrame *frame = new CWnd_SearchFrame(page);
};

} // namespace

TEST_F(SearchHeadlinePage, AHostileHeadlineShowsItsWordsAndRunsNothing)
{
    // The two-argument arg() fills every %1 with this address in one pass, so '%1cell' becomes
    // .../ran?cell. The suffix tells which of the four attempts got through: a script, an event
    // handler, a link or a script behind closing table tags.
    const QString hit = QString::fromLatin1(server.url("/ran?"));
    const QString hostile = QStringLiteral("Plain words<script>new Image().src='%1script'</script>"
                                           "<img src=\"nothere\" onerror=\"new Image().src='%1onerror'\">"
                                           "<a href=\"javascript:new Image().src='%1href'\">click</a>"
                                           "</td></tr></table><script>new Image().src='%1cell'</script>"
                                           "<img src=\"%2\">")
                                .arg(hit, QString::fromLatin1(server.url("/first.png")));
    // The first headline is hostile in its other fields too: markup in the title and a javascript:
    // address as its link. The search for "javascript:" below covers that link as well as the one
    // inside the description.
    host.headlines = { packed(QStringLiteral("<b>Loud</b> title <script>x()</script>"), hostile,
                           QStringLiteral("javascript:alert(1)")),
        packed(QStringLiteral("Second"),
            QStringLiteral("Calm <img src=\"%1\">").arg(QString::fromLatin1(server.url("/second.png"))),
            QStringLiteral("http://127.0.0.1:1/second")) };
    search();
    QTreeWidget *list = frame->headlineList();
    ASSERT_TRUE(list && list->topLevelItemCount() == 2);
    // No row is picked before this, so it also shows that the first row's page comes up by itself
    // after a search.
    const QString first = shownPage("/first.png");
    ASSERT_FALSE(first.isEmpty());
    EXPECT_TRUE(first.contains(QLatin1String("Plain words")));
    EXPECT_TRUE(first.contains(QLatin1String("&lt;b&gt;Loud&lt;/b&gt; title"))) << "the title is text";
    EXPECT_TRUE(first.contains(QLatin1String("Published Date: ")));
    EXPECT_FALSE(first.contains(QLatin1String("javascript:")));
    EXPECT_FALSE(first.contains(QLatin1String("onerror")));
    // The description's end tags cannot leave its cell: its image stays inside.
    const qsizetype image = first.indexOf(QLatin1String("/first.png"));
    // indexOf gives -1 for text that is not there. A missing image fails the first half, and a
    // missing end tag fails the second, as no position is below -1.
    EXPECT_TRUE(image >= 0 && image < first.indexOf(QLatin1String("</table>")));

    // Another row shows its own page and becomes read.
    list->setCurrentItem(list->topLevelItem(1));
    const QString second = shownPage("/second.png");
    EXPECT_TRUE(second.contains(QLatin1String("Calm")));
    EXPECT_TRUE(frame->feed().items[1]->flags & kHeadlineRead);
    EXPECT_TRUE(frame->feed().modified);
    // Asked last, when both pages have loaded, so one count covers both headlines.
    EXPECT_EQ(scriptRuns(), 0);
    EXPECT_TRUE(host.opened.isEmpty()) << host.opened.join(u' ').toStdString();
}

TEST_F(SearchHeadlinePage, ReadMoreGoesToThePanelsBrowserAndThePageStays)
{
    // The story lives on the test's own server, so a load by the headline's view would show up in
    // the server's count.
    const QString link = QString::fromLatin1(server.url("/story.html"));
    host.headlines = { packed(QStringLiteral("Story"),
        QStringLiteral("Text <img src=\"%1\">").arg(QString::fromLatin1(server.url("/mark.png"))), link) };
    search();
    const QString shown = shownPage("/mark.png");
    ASSERT_TRUE(shown.contains(QLatin1String("Read more ...")));
    pf::web::WebView *browser = frame->headlineView()->browser();

    // The page's own link, clicked through the page's bridge.
    QByteArray json;
    bool done = false;
    browser->snapshot(pf::web::SnapLinks, [&](const QByteArray &answer) {
        json = answer;
        done = true;
    });
    ASSERT_TRUE(vrtest::waitUntil([&] { return done; }));
    pf::web::PageSnapshot snapshot;
    ASSERT_TRUE(pf::web::readSnapshot(json, &snapshot)) << json.constData();
    // Stays -1 when no link has the text, and the check after the loop stops the test before such
    // an index reaches click().
    int index = -1;
    for (const pf::web::SnapshotLink &l : snapshot.links)
        if (l.text.contains(QLatin1String("Read more")))
            index = l.index;
    ASSERT_GE(index, 0);
    // The panel would give a browser window; a clicked link does not ask.
    QWidget holder;
    auto *window = new CVelunorHTMLView(&holder);
    // With a window ready to be given, a count of 0 below means the click did not ask, not that it
    // was refused.
    host.window = window;
    host.windowAnswer = pf::S_OK;
    browser->click(index, [](bool) {});
    ASSERT_TRUE(vrtest::waitUntil([&] { return !host.opened.isEmpty(); }));
    EXPECT_EQ(host.opened, QStringList { link });
    EXPECT_EQ(host.windowsAsked, 0);
    host.window = nullptr;
    EXPECT_EQ(server.count("/story.html"), 0) << "the headline's view never loads it itself";

    // A link of another scheme the page might hold opens nothing.
    browser->navigate(QUrl(QStringLiteral("file:///etc/passwd")));
    // An ignored address leaves nothing to wait for, so a web link follows it as a marker. Had the
    // file address been opened, it would be the second entry in opened, and the last entry or the
    // size would not fit.
    browser->navigate(QUrl(link));
    ASSERT_TRUE(vrtest::waitUntil([&] { return host.opened.size() == 2; }));
    EXPECT_EQ(host.opened.last(), link);
    EXPECT_EQ(server.count("/story.html"), 0);
    EXPECT_NE(browser->location().scheme(), QStringLiteral("http")) << "the headline page stays";
}

TEST_F(SearchHeadlinePage, Picture_AHeadlineResultWithItsPage)
{
    const QString shots = qEnvironmentVariable("VR_SHOTS_DIR");
    if (shots.isEmpty() || !qEnvironmentVariableIsSet("DISPLAY"))
        GTEST_SKIP() << "VR_SHOTS_DIR or DISPLAY not set";
    host.headlines = { packed(QStringLiteral("Budget passes after a long night"),
                           QStringLiteral("<p>The vote was <b>close</b>: 51 to 49.</p><img src=\"%1\">")
                               .arg(QString::fromLatin1(server.url("/mark.png"))),
                           QStringLiteral("http://news.example/budget")),
        packed(QStringLiteral("Storm warning for the coast"), QStringLiteral("Wind and rain"),
            QStringLiteral("http://news.example/storm")) };
    search();
    ASSERT_FALSE(shownPage("/mark.png").isEmpty());
    bool painted = false;
    // The wait below lets the timer fire; its 5000 ms limit lies well beyond the 1500 ms.
    QTimer::singleShot(1500, [&] { painted = true; }); // only for the picture: the page paints
    vrtest::waitUntil([&] { return painted; }, 5000);
    QProcess::execute(QStringLiteral("import"),
        { QStringLiteral("-window"), QStringLiteral("root"),
            shots + QStringLiteral("/search-headline-page.png") });
}

// A new-window request other than a clicked link's own target opens in the
// new browser window the panel gives; a refusal opens nothing; without a
// window the link goes to the panel's browser.
TEST_F(SearchHeadlinePage, NewWindowRequests_GoToANewBrowserWindowUnlessALinksOwnTarget)
{
    host.headlines
        = { packed(QStringLiteral("Story"), QStringLiteral("Text"), QStringLiteral("http://127.0.0.1:1/s")) };
    search();
    CSearchHeadlineView *view = frame->headlineView();
    ASSERT_TRUE(view);
    QWidget holder;
    auto *window = new CVelunorHTMLView(&holder);
    pf::web::WebView *windowPage = nullptr;
    // This is the page that OnNewWindow has to return when the request opens in the panel's
    // window.
    ASSERT_EQ(window->GetBrowser(&windowPage), pf::S_OK);
    ASSERT_TRUE(windowPage);
    const QUrl url(QStringLiteral("http://127.0.0.1:1/new"));
    // userInitiated is true in every row, so linkTarget and the panel's answer alone decide.
    // S_FALSE and E_FAIL differ on purpose: after S_FALSE the request is dropped, after E_FAIL the
    // address still goes to OpenWebLink.
    const struct
    {
        const char *what;
        bool linkTarget;
        pf::HResult answer;
        bool opensInWindow;
        bool toPanel;
        int asked;
    } cases[] = {
        { "a clicked link's target", true, pf::S_OK, false, true, 0 },
        { "a window asked by keys", false, pf::S_OK, true, false, 1 },
        { "the panel refuses", false, pf::S_FALSE, false, false, 1 },
        { "no window to be had", false, pf::E_FAIL, false, true, 1 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The host is shared by all rows, so its notes are cleared to leave each row just its own.
        host.opened.clear();
        host.windowsAsked = 0;
        host.window = window;
        host.windowAnswer = c.answer;
        pf::web::NewWindowRequest request;
        request.url = url;
        request.userInitiated = true;
        request.linkTarget = c.linkTarget;
        EXPECT_EQ(view->OnNewWindow(request), c.opensInWindow ? windowPage : nullptr);
        EXPECT_EQ(host.opened, c.toPanel ? QStringList { url.toString() } : QStringList {});
        EXPECT_EQ(host.windowsAsked, c.asked);
    }
    host.window = nullptr;
}
