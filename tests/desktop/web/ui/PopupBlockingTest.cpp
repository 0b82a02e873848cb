// The desktop's pop-up blocker in the internal browser on pages from a
// server on 127.0.0.1: which windows that pages open live, which are
// killed, and what the log records of each.

#include "desktop/web/ZRO_PopupManager.h"
#include "desktop/web/browser/BrowserWindows.h"
#include "desktop/web/ui/BrowserWindowList.h"
#include "desktop/web/ui/WB_MainFrame.h"
#include "desktop/web/ui/WB_View.h"
#include "platform/registry/Registry.h"
#include "tests/support/GTestQt.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestDesktopServices.h"
#include "tests/support/TestFiles.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace popup;

namespace {

QByteArray page(const QByteArray &title, const QByteArray &body = {})
{
    return LocalHttpServer::answer(
        200, "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>");
}

// Opens `target` after the page loaded, by a timer. Without features the
// engine asks for an ordinary window; with a size, for a window without bars.
QByteArray later(const QByteArray &target, const QByteArray &features = "")
{
    return page("Opener",
        "<script>window.addEventListener('load', function () { setTimeout(function () { window.open('"
            + target + "', '_blank', '" + features + "'); }, 200); });</script>");
}

class PopupBlocking : public ::testing::Test
{
protected:
    PopupBlocking()
        : server([](const LocalHttpRequest &r) { return serve(r); })
    {
        m_previous = pf::Registry::replaceProgram(
            std::make_unique<pf::Registry>(m_dir.file(QStringLiteral("registry"))));
        InstallBrowserWindows();
        SetOwnPopupWindowSetting(1);
        manager.setKillSound([this] { ++sounds; });
        setPopupBlocker(manager.blocker());
    }
    ~PopupBlocking() override
    {
        setPopupBlocker(nullptr);
        CloseAllBrowserWindows();
        pf::Registry::replaceProgram(std::move(m_previous));
    }

    static QByteArray serve(const LocalHttpRequest &r)
    {
        // The opened pages: /t/<title>.
        if (r.path.startsWith("/t/"))
            return page(r.path.mid(3), "opened");
        if (r.path == "/onload.html")
            return page(
                "Opener", "<script>window.open('/t/Loaded', '_blank', 'width=300,height=200');</script>");
        if (r.path == "/timer.html")
            return later("/t/Timed");
        if (r.path == "/bars.html")
            return later("/t/Bare", "width=300,height=200");
        if (r.path == "/black-url.html")
            return later("/t/Ad");
        if (r.path == "/black-title.html")
            return later("/t/Casino");
        if (r.path == "/unload.html")
            return page("Opener",
                "<script>window.addEventListener('unload', function () { window.open('/t/Gone', '_blank'); "
                "});</script>");
        if (r.path == "/click.html")
            return page("Opener",
                "<button style='position:fixed;left:0;top:0;width:100%;height:100%' "
                "onclick=\"window.open('/t/Ad', '_blank', 'width=300,height=200')\">go</button>");
        return LocalHttpServer::answer(404, "none");
    }

public:
    void setOption(int index, int value)
    {
        PopupOptions o = manager.options();
        o[size_t(index)] = value;
        manager.setOptions(o);
    }
    void add(int kind, const QString &pattern)
    {
        PopupFilterList l = manager.list(kind);
        l.push_back({ true, pattern });
        manager.setList(kind, l);
    }

protected:
    QString url(const char *path) const { return QString::fromLatin1(server.url(path)); }

    CWB_MainFrame *openPage(const char *path)
    {
        CWB_MainFrame *frame = OpenNewBrowserWindow(true);
        if (!frame || !QTest::qWaitForWindowExposed(frame))
            return nullptr;
        QSignalSpy finished(frame->GetBrowserView()->browser(), &pf::web::WebView::loadFinished);
        QLineEdit *edit = frame->findChild<QLineEdit *>(QStringLiteral("59451"));
        if (!edit)
            return nullptr;
        edit->setText(url(path));
        QTest::keyClick(edit, Qt::Key_Return);
        return finished.wait(20000) ? frame : nullptr;
    }

    // The title of the second window once its page shows; empty when none
    // came or it went.
    QString secondWindowTitle()
    {
        if (!QTest::qWaitFor([&] { return GetBrowserWindowCount() == 2; }, 10000))
            return {};
        CWB_MainFrame *popup = GetBrowserWindowFrame(1);
        if (!QTest::qWaitFor([&] { return !popup->GetBrowserView()->GetPageTitle().isEmpty(); }, 10000))
            return {};
        return popup->GetBrowserView()->GetPageTitle();
    }

    vrtest::TempDir m_dir;
    std::unique_ptr<pf::Registry> m_previous;
    LocalHttpServer server;
    TestDesktopServices services;
    CZRO_PopupManager manager { services };
    int sounds = 0;
};

struct KillCase
{
    const char *page;
    std::function<void(PopupBlocking &)> setUp;
    int kind; // 0: the window lives
    const char *filter;
    const char *opened = ""; // the end of the logged address
};

} // namespace

class PopupBlockingCases : public PopupBlocking, public ::testing::WithParamInterface<KillCase>
{
};

TEST_P(PopupBlockingCases, PagesWindowsGetTheirVerdict)
{
    const KillCase &c = GetParam();
    if (c.setUp)
        c.setUp(*this);
    CWB_MainFrame *frame = openPage(c.page);
    ASSERT_NE(frame, nullptr);
    if (c.kind == 0) {
        EXPECT_FALSE(secondWindowTitle().isEmpty());
        EXPECT_TRUE(manager.log().empty());
        return;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager.log().empty(); }, 10000)) << "nothing was killed";
    EXPECT_EQ(manager.log().back().kind, c.kind);
    EXPECT_EQ(manager.log().back().filter, QString::fromLatin1(c.filter));
    // Every kill names the address, so the user can exclude or filter it.
    EXPECT_TRUE(manager.log().back().url.endsWith(QLatin1String(c.opened)) && *c.opened)
        << manager.log().back().url.toStdString();
    EXPECT_EQ(sounds, 1);
    // A killed window goes (or never came) and never shows.
    EXPECT_TRUE(QTest::qWaitFor([&] { return GetBrowserWindowCount() == 1; }, 10000));
    EXPECT_EQ(manager.log().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(EachKind, PopupBlockingCases,
    ::testing::Values(KillCase { "/onload.html", nullptr, OnLoad, "", "/t/Loaded" },
        KillCase { "/timer.html", nullptr, AutoKilled, "", "/t/Timed" },
        KillCase { "/timer.html", [](PopupBlocking &t) { t.setOption(KillAutomatic, 0); }, 0, "" },
        KillCase {
            "/bars.html", [](PopupBlocking &t) { t.setOption(KillAutomatic, 0); }, ByBar, "", "/t/Bare" },
        KillCase { "/black-url.html",
            [](PopupBlocking &t) {
                t.setOption(KillAutomatic, 0);
                t.add(UrlBlackList, QStringLiteral("*/t/A?"));
            },
            ByUrl, "*/t/A?", "/t/Ad" },
        KillCase { "/black-title.html",
            [](PopupBlocking &t) {
                t.setOption(KillAutomatic, 0);
                t.add(TitleBlackList, QStringLiteral("Cas*"));
            },
            ByTitle, "Cas*", "/t/Casino" },
        KillCase { "/black-url.html",
            [](PopupBlocking &t) {
                t.setOption(KillAutomatic, 0);
                t.add(UrlBlackList, QStringLiteral("*/t/A?"));
                t.add(UrlExclusions, QStringLiteral("*127.0.0.1*"));
            },
            0, "" }));

// A window a page opens while it unloads never shows: the engine itself
// refuses windows asked for while a page goes, so the blocker is never asked.
TEST_F(PopupBlocking, AWindowOpenedWhileThePageUnloadsNeverShows)
{
    setOption(KillAfterClose, 0);
    CWB_MainFrame *frame = openPage("/unload.html");
    ASSERT_NE(frame, nullptr);
    QSignalSpy finished(frame->GetBrowserView()->browser(), &pf::web::WebView::loadFinished);
    frame->GetBrowserView()->Navigate2(url("/t/Next"));
    ASSERT_TRUE(finished.wait(20000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return frame->GetBrowserView()->GetPageTitle() == QLatin1String("Next"); }, 10000));
    // Nothing may come: a window the unload asked for would be there by now.
    EXPECT_FALSE(QTest::qWaitFor([] { return GetBrowserWindowCount() > 1; }, 3000));
    EXPECT_TRUE(manager.log().empty());
}

TEST_F(PopupBlocking, AUserClickAlwaysOpens)
{
    add(UrlBlackList, QStringLiteral("*"));
    CWB_MainFrame *frame = openPage("/click.html");
    ASSERT_NE(frame, nullptr);
    QWidget *input = frame->GetBrowserView()->browser()->inputWidget();
    ASSERT_NE(input, nullptr);
    // A loaded page may not take input yet on a busy machine (its first
    // frame is still being made): the click is given again until it lands.
    bool opened = false;
    for (int attempt = 0; attempt < 5 && !opened; ++attempt) {
        QTest::mouseClick(input, Qt::LeftButton, {}, input->rect().center());
        opened = QTest::qWaitFor([&] { return GetBrowserWindowCount() >= 2; }, 2000);
    }
    ASSERT_TRUE(opened);
    CWB_MainFrame *popup = GetBrowserWindowFrame(1);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return popup->GetBrowserView()->GetPageTitle() == QLatin1String("Ad"); }, 10000));
    EXPECT_TRUE(manager.log().empty());
}
