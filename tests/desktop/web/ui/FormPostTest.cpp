// HTTP_SendForm against a server the test runs on 127.0.0.1: the bytes the
// server receives, and the callback.

#include "desktop/web/ui/FormPostView.h"
#include "platform/web/WebView.h"
#include "tests/support/GTestQt.h"
#include "tests/support/LocalHttpServer.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace {

// The callback is a plain function that gets a value and no context pointer, so the values land in
// a global. The fixture's constructor clears it, otherwise calls from an earlier test would be
// counted again.
std::vector<std::uint32_t> g_calls;
void onDone(std::uint32_t value)
{
    g_calls.push_back(value);
}

// The password inputs are called pw1 and pw2, while the first test names its password items x and
// y, so those can match only by type and order. The check box starts unticked, and a browser
// leaves an unticked box out of the posted body.
const QByteArray form = "<html><body><form method=post action=/post>"
                        "<input type=text name=user><input type=password name=pw1>"
                        "<input type=password name=pw2><input type=checkbox name=keep>"
                        "</form></body></html>";

class FormPost : public ::testing::Test
{
protected:
    FormPost()
        : other([this](const LocalHttpRequest &r) {
            // The other server offers the real form at /away. A view that filled it there would
            // produce a POST, so a count of zero means the filling was held back and not that
            // there was nothing to fill.
            return LocalHttpServer::answer(200, r.path == "/away" ? form : QByteArray("<html></html>"));
        })
        , server([this](const LocalHttpRequest &r) { return serve(r); })
    {
        g_calls.clear();
        parent.resize(400, 300);
        parent.show();
    }

    QByteArray serve(const LocalHttpRequest &r)
    {
        if (r.path == "/form" || (r.path == "/same" && r.method == "GET"))
            return LocalHttpServer::answer(
                200, r.path == "/same" ? QByteArray(form).replace("/post", "/same") : form);
        // A GET was answered above, so this is the POST: it gets the same form back, which tempts
        // the view to fill and submit a second time.
        if (r.path == "/same")
            return LocalHttpServer::answer(200, QByteArray(form).replace("/post", "/same"));
        if (r.path == "/post")
            return LocalHttpServer::answer(302, "", "text/html", "Location: /done\r\n");
        if (r.path == "/done")
            return LocalHttpServer::answer(200, "<html><head><title>Done</title></head></html>");
        if (r.path == "/away")
            return LocalHttpServer::answer(302, "", "text/html",
                "Location: http://localhost:" + QByteArray::number(other.port()) + "/away\r\n");
        return LocalHttpServer::answer(404, "no");
    }

    QByteArray url(const char *path) const { return server.url(path); }

    static int posts(const LocalHttpServer &s)
    {
        int n = 0;
        for (const LocalHttpRequest &r : s.requests())
            n += r.method == "POST";
        return n;
    }

    CFormPostView *postView() const { return parent.findChild<CFormPostView *>(); }

    // Round trips through the page, so that whatever the view queued for it
    // ran first.
    static void settle(CFormPostView *view)
    {
        // A null view skips the loop. A failed assertion here returns from this helper only, and
        // the calling test carries on.
        for (int i = 0; i < 3 && view; ++i) {
            bool done = false;
            view->browser()->snapshot(pf::web::SnapForms, [&](const QByteArray &) { done = true; });
            ASSERT_TRUE(QTest::qWaitFor([&]() { return done; }, 10000));
        }
    }

    // Members are destroyed in reverse order, so the parent and any view still under it go first,
    // while both servers are alive. The other server also has to outlive the main one, whose
    // handler asks for its port.
    LocalHttpServer other;
    LocalHttpServer server;
    QWidget parent;
};

} // namespace

TEST_F(FormPost, FillsSubmitsAndCallsBackOnce)
{
    const HTTPFormItem items[] = { { "text", "user", "ann & bob" }, { "password", "x", "first" },
        { "password", "y", "second" }, { nullptr, nullptr, nullptr } };
    // Zero is also returned when arguments are missing, so the outcome has to be read from the
    // callback and from the requests the server recorded.
    EXPECT_EQ(HTTP_SendForm(&parent, url("/form").constData(), nullptr, items, nullptr,
                  url("/done").constData(), &onDone),
        0);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !g_calls.empty(); }, 20000));
    EXPECT_EQ(g_calls, std::vector<std::uint32_t> { 1 });
    ASSERT_EQ(posts(server), 1);
    for (const LocalHttpRequest &r : server.requests()) {
        if (r.method == "POST") {
            EXPECT_EQ(r.body, "user=ann+%26+bob&pw1=first&pw2=second");
        }
    }
    EXPECT_TRUE(QTest::qWaitFor([&]() { return postView() == nullptr; }, 5000)) << "the view closes itself";
    // Lets a second callback that is still queued arrive before the count is checked again.
    QCoreApplication::processEvents();
    EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(FormPost, NoItemsStillSubmits)
{
    // A null type ends the list whatever the rest of the entry holds. The first entry therefore
    // stops the reading, the second is not reached, and the form goes out with its three text
    // fields empty.
    const HTTPFormItem items[] = { { nullptr, "user", "ann" }, { "text", "user", "never" } };
    HTTP_SendForm(
        &parent, url("/form").constData(), nullptr, items, nullptr, url("/done").constData(), &onDone);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !g_calls.empty(); }, 20000));
    ASSERT_EQ(posts(server), 1);
    for (const LocalHttpRequest &r : server.requests()) {
        if (r.method == "POST") {
            EXPECT_EQ(r.body, "user=&pw1=&pw2=");
        }
    }
}

TEST_F(FormPost, APageAnsweringWithTheFormIsNotFilledAgain)
{
    const HTTPFormItem items[] = { { "text", "user", "ann" }, { nullptr, nullptr, nullptr } };
    HTTP_SendForm(
        &parent, url("/same").constData(), nullptr, items, nullptr, url("/never").constData(), &onDone);
    CFormPostView *view = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&]() { return (view = postView()) != nullptr; }, 5000));
    // The spy counts only loads that finish after it is attached. No events run between finding
    // the view and this line, so the first load is not missed.
    QSignalSpy loads(view->browser(), &pf::web::WebView::loadFinished);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return loads.size() >= 2; }, 20000)) << "the form, then the answer";
    settle(view);
    EXPECT_EQ(posts(server), 1);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(FormPost, NothingIsFilledAfterARedirectToAnotherHost)
{
    const HTTPFormItem items[] = { { "text", "user", "ann" }, { nullptr, nullptr, nullptr } };
    HTTP_SendForm(
        &parent, url("/away").constData(), nullptr, items, nullptr, url("/done").constData(), &onDone);
    CFormPostView *view = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&]() { return (view = postView()) != nullptr; }, 5000));
    QSignalSpy loads(view->browser(), &pf::web::WebView::loadFinished);
    // Waits for both the redirected request and a finished load, since the request alone does not
    // mean that the page is ready to be filled.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return other.count("/away") == 1 && loads.size() >= 1; }, 20000));
    settle(view);
    EXPECT_EQ(posts(other), 0);
    EXPECT_EQ(posts(server), 0);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(FormPost, MissingArgumentsStartNothing)
{
    // The list is empty but present. Each call below leaves out one thing in turn: parent, form
    // address, items, final address.
    const HTTPFormItem items[] = { { nullptr, nullptr, nullptr } };
    const QByteArray f = url("/form"), d = url("/done");
    EXPECT_EQ(HTTP_SendForm(nullptr, f.constData(), nullptr, items, nullptr, d.constData(), &onDone), 0);
    EXPECT_EQ(HTTP_SendForm(&parent, nullptr, nullptr, items, nullptr, d.constData(), &onDone), 0);
    EXPECT_EQ(HTTP_SendForm(&parent, f.constData(), nullptr, nullptr, nullptr, d.constData(), &onDone), 0);
    EXPECT_EQ(HTTP_SendForm(&parent, f.constData(), nullptr, items, nullptr, nullptr, &onDone), 0);
    EXPECT_EQ(postView(), nullptr);
}
