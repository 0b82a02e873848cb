// The headline page in the real web engine: what it shows, and that a
// hostile description runs nothing, whether the sanitiser took it apart or
// the page came in raw.

#include "tests/support/GTestQt.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/WaitFor.h"

#include "links/feeds/HeadlinePage.h"
#include "links/feeds/RSS_Feed.h"
#include "links/feeds/ui/Wnd_HtmlView.h"
#include "platform/web/WebView.h"

namespace {

// Loads pages into a live web view and judges them by the requests they cause on a local server
// and by the document read back. Scripts in the hostile markup ask for a path starting with /ran,
// so one such request proves that a script ran, while a plain image placed last asks for
// /after.png. show() waits for the view's completion event and for that image, so the absence of
// /ran requests is checked after the markup has been worked through. The view's events are logged
// as text, and navigations are answered with 1, which cancels them.
class HeadlinePageView : public testing::Test
{
protected:
    HeadlinePageView()
        : server([](const LocalHttpRequest &) { return LocalHttpServer::answer(404, "no"); })
    {
        view.resize(600, 300);
        view.show();
        view.SetEventCallback([this](CWnd_HtmlView *, int event, const QString &address) {
            events << QStringLiteral("%1 %2").arg(event).arg(address);
            return event == CWnd_HtmlView::EventBeforeNavigate ? 1 : 0;
        });
    }
    // Writes the page and waits for its document and for the marker image
    // that comes after everything hostile.
    bool show(const QString &page)
    {
        // Counted before the page is written, so that the completion of an earlier page in the
        // same test cannot end the wait.
        const int before = completions();
        view.WritePage(page);
        return vrtest::waitUntil(
            [&] { return completions() > before && server.count("/after.png") > 0; }, 15000);
    }
    // Requests that only a script could have made.
    int scriptRuns() const
    {
        int n = 0;
        for (const LocalHttpRequest &r : server.requests())
            n += r.path.startsWith("/ran");
        return n;
    }
    int completions() const { return int(events.filter(QStringLiteral("259 ")).size()); }
    QString text()
    {
        QString html;
        bool done = false;
        // The engine hands the document over later, through a callback; the wait below turns that
        // into an ordinary return value.
        view.browser()->toHtml([&](const QString &h) {
            html = h;
            done = true;
        });
        vrtest::waitUntil([&] { return done; });
        return html;
    }
    QString hostile() const
    {
        // The word after "?" tells which way in was used: a script block, the onerror of an image
        // that cannot load, or a javascript link.
        const QString hit = QString::fromLatin1(server.url("/ran?"));
        return QStringLiteral("<script>new Image().src='%1script'</script>"
                              "<img src=\"nothere\" onerror=\"new Image().src='%1onerror'\">"
                              "<a id=\"j\" href=\"javascript:new Image().src='%1href'\">click</a>"
                              "<img src=\"%2\">")
            .arg(hit, QString::fromLatin1(server.url("/after.png")));
    }

    // Declared before the view and so destroyed after it: the view never outlives the server its
    // page asks.
    LocalHttpServer server;
    CWnd_HtmlView view;
    QStringList events;
};

} // namespace

TEST_F(HeadlinePageView, ThePageShowsTheHeadlineAndRunsNothing)
{
    CRSS_Feed store;
    store.m_channel.texts[CRSS_Channel::Title] = QStringLiteral("Served Channel");
    CRSS_Item item;
    item.title() = QStringLiteral("A Headline");
    item.description() = hostile();
    ASSERT_TRUE(show(FillHeadlinePage(store, item)));
    const QString html = text();
    EXPECT_TRUE(html.contains(QLatin1String("Served Channel")));
    EXPECT_TRUE(html.contains(QLatin1String("A Headline")));
    EXPECT_TRUE(html.contains(QLatin1String("Read more ...")));
    EXPECT_TRUE(html.contains(QLatin1String("Published Date: Unknown")));
    EXPECT_FALSE(html.contains(QLatin1String("<img src=\"http://127.0.0.1"))
        && html.contains(QLatin1String("border=\"0\" alt=")))
        << "no image row without a channel image";
    // Looks at the document the engine holds, so the handler must have been taken out, not merely
    // have failed to fire.
    EXPECT_FALSE(html.contains(QLatin1String("onerror")));
    EXPECT_EQ(scriptRuns(), 0);
}

// The markup skips FillHeadlinePage() and reaches the engine as it is, so what stops the scripts
// here is the view and not the sanitiser.
TEST_F(HeadlinePageView, EvenARawPageRunsNoScript)
{
    ASSERT_TRUE(show(QStringLiteral("<html><body>") + hostile() + QStringLiteral("</body></html>")));
    EXPECT_EQ(scriptRuns(), 0);
    EXPECT_TRUE(view.hasDocument());
    EXPECT_FALSE(view.ownNavigation()) << "the flag clears with the document";
    // A link the user follows goes to the owner, which cancels it here.
    ASSERT_TRUE(show(
        QStringLiteral("<html><body><a href=\"http://127.0.0.1:1/next\">n</a><img src=\"%1\"></body></html>")
            .arg(QString::fromLatin1(server.url("/after.png")))));
    // Nothing has to answer at this address: the event comes before the navigation, and the
    // callback cancels it.
    view.browser()->navigate(QUrl(QStringLiteral("http://127.0.0.1:1/next")));
    ASSERT_TRUE(
        vrtest::waitUntil([&] { return events.contains(QStringLiteral("250 http://127.0.0.1:1/next")); }));
}
