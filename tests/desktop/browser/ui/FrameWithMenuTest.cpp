// The frame with menu over the real previewer showing a page from a local
// server: its menu bar holds the previewer's menus, their commands reach
// the page, and closing the frame blanks the previewer.

#include "desktop/browser/ui/Wnd_FrameWithMenu.h"
#include "desktop/panels/Previewer.h"
#include "desktop/toolbars/QXHMenuBar.h"
#include "interfaces/PreviewerInterfaces.h"
#include "platform/ui/bars/ToolbarButton.h"
#include "platform/ui/menu/Menu.h"
#include "tests/support/GTestQt.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/PreviewerLibrary.h"
#include "tests/support/WaitFor.h"

#include <QPointer>

using namespace pf;
using vrtest::waitUntil;

namespace {

// The web viewer's Refresh command as its menu carries it.
constexpr u32 kPageRefresh = 3;

// Gives an empty string both when the previewer has no browser interface and when the call fails,
// so a wait built on it keeps polling until its timeout instead of stopping at the first miss.
QString locationOf(IPreviewer *previewer)
{
    const auto browser = queryInterface<IPreviewerBrowser>(previewer, IID_IPreviewerBrowser);
    char buffer[512] = {};
    if (!browser || failed(browser->GetLocationURL(buffer, int(sizeof buffer))))
        return {};
    return QString::fromUtf8(buffer);
}

} // namespace

TEST(FrameWithMenu, ShowsThePreviewersMenusAndSendsTheirCommandsToThePage)
{
    vrtest::loadPreviewerLibrary();
    LocalHttpServer server([](const LocalHttpRequest &) {
        return LocalHttpServer::answer(200, "<html><head><title>Page</title></head><body>page</body></html>");
    });
    QWidget host;
    host.resize(640, 420);
    // The pointer turns null when the frame is destroyed. That is how the close at the end is
    // observed, since nothing here deletes the frame directly.
    QPointer<CWnd_FrameWithMenu> frame = new CWnd_FrameWithMenu;
    ASSERT_TRUE(frame->Create(&host, QRect(0, 0, 640, 420)));
    frame->show();
    host.show();

    CPreviewerLink link;
    ASSERT_TRUE(link.Create());
    ASSERT_EQ(previewer_ops::SetDefaultViewers(link.previewer()), S_OK);
    const auto window = queryInterface<IPreviewerWindow>(link.previewer(), IID_IPreviewerWindow);
    ASSERT_TRUE(window);
    // The previewer's window is created as a child of the frame before SetPreviewer, so that there
    // is a window to adopt. The check on adoptedWindow() compares against this one.
    ASSERT_TRUE(window->Create(0, 0, PreviewerRect { 0, 0, 640, 400 }, frame, 1));
    ASSERT_TRUE(frame->SetPreviewer(link.previewer(), true));
    EXPECT_TRUE(frame->previewerBound());
    EXPECT_EQ(frame->adoptedWindow(), window->GetWindow());

    ASSERT_EQ(previewer_ops::Open(link.previewer(), QString::fromLatin1(server.url("/page.html"))), S_OK);
    ASSERT_TRUE(waitUntil([&] { return server.count("/page.html") == 1; }, 20000));
    // The request reaching the server does not yet mean that the browser has moved to the page.
    // Waiting for the location as well keeps the later Refresh from being sent to a page still on
    // its way. The one request counted so far is also the baseline that Refresh raises to 2.
    ASSERT_TRUE(waitUntil(
        [&] { return locationOf(link.previewer()).endsWith(QStringLiteral("/page.html")); }, 20000));

    ASSERT_TRUE(frame->SetPreviewerMenu());
    ui::Menu expected;
    // The expected titles come from the previewer itself, merged into an empty menu, so the
    // comparison below follows the previewer's menus without fixed texts.
    ASSERT_TRUE(queryInterface<IPreviewerCommands>(link.previewer(), IID_IPreviewerCommands)
                    ->MergeMenu(&expected, 0, 0, 0x1FFFF));
    ASSERT_GT(expected.count(), 0);
    auto *bar = frame->findChild<QWidget *>(QStringLiteral("FrameMenuBar"));
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->geometry().top(), 0);
    // QRect::bottom() is top + height - 1: a bar 20 high at 0 ends at 19.
    EXPECT_GE(frame->adoptedWindow()->geometry().top(), bar->geometry().bottom());
    QStringList shown, given;
    for (int i = 0; i < frame->menuBar()->GetCount(); ++i)
        shown << frame->menuBar()->GetButton(i)->m_text;
    for (int i = 0; i < expected.count(); ++i)
        given << expected.itemAt(i)->text;
    EXPECT_EQ(shown, given);

    ui::Menu *holder = nullptr;
    int pos = -1;
    ASSERT_TRUE(expected.findCommand(kPageRefresh, &holder, &pos));
    EXPECT_TRUE(frame->OnCommand(kPageRefresh));
    EXPECT_TRUE(waitUntil([&] { return server.count("/page.html") == 2; }, 20000));
    // The frame's own ids never reach the previewer.
    EXPECT_FALSE(frame->OnCommand(0x20000 + kPageRefresh));

    frame->SetMenu(nullptr);
    // isVisibleTo() asks whether the bar itself is hidden within the frame, whatever the state of
    // the windows above it.
    EXPECT_FALSE(bar->isVisibleTo(frame));

    // The page's window outlives the frame here so that what it shows last can be read.
    window->SetParent(&host);
    frame->SysClose();
    EXPECT_TRUE(waitUntil([&] { return frame.isNull(); }));
    EXPECT_TRUE(
        waitUntil([&] { return locationOf(link.previewer()) == QStringLiteral("about:blank"); }, 20000));
    // The link is released last because the wait above still asks the previewer for its location.
    link.reset();
}
