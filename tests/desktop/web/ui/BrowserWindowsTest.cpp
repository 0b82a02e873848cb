// The internal browser windows: the view base's notices to hosts and
// listeners, the frame's address bar, title, zone, history menu and bar
// state, pages' pop-ups and closing, on pages from a server on 127.0.0.1.

#include "desktop/web/browser/BrowserWindows.h"
#include "commands/CommandIds.h"
#include "desktop/helpers/RegistryHelpers.h"
#include "desktop/panels/Previewer.h"
#include "desktop/toolbars/UrlHistoryDropDown.h"
#include "desktop/web/ui/BrowserWindowList.h"
#include "desktop/web/ui/WB_MainFrame.h"
#include "desktop/web/ui/WB_View.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataHelpers.h"
#include "platform/registry/Profile.h"
#include "platform/registry/Registry.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/SpecialFolders.h"
#include "platform/shell/gui/Execute.h"
#include "platform/ui/ModalResponder.h"
#include "platform/web/dom/Encodings.h"
#include "tests/desktop/manager/ManagerTestSupport.h"
#include "tests/support/GTestQt.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ModalCloser.h"
#include "tests/support/PreviewerLibrary.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

namespace {

// Opens real browser windows on pages from a local server and drives them as a user would: address
// bar, commands, menus, dialogs and closing. The fixture swaps the program's registry for one in a
// temporary folder, installs the browser windows and closes them again before the old registry
// returns. Most waits poll the event loop, because loads, titles and closing finish later than the
// call that starts them. RecordingHost and RecordingListener write down the notices of a bare
// view, and modal dialogs are answered by scopes that stand in for the user.
QByteArray page(const QByteArray &title, const QByteArray &body = {})
{
    return LocalHttpServer::answer(
        200, "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>");
}

// A host that writes down what it is told.
class RecordingHost final : public IWebViewHost
{
public:
    // Handed to the view through GetFlags; a test sets it to choose how the view treats this host.
    std::uint32_t flags = 0;
    QStringList notices;
    int attached = 0, detached = 0;

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override
    {
        return pf::queryInterfaceTable(this, iid, out, {});
    }
    // Counts but deletes nothing, since the object lives on the test's stack.
    pf::u32 AddRef() override { return ++refs; }
    pf::u32 Release() override { return --refs; }
    pf::HResult GetFlags(std::uint32_t *out) override
    {
        *out = flags;
        return pf::S_OK;
    }
    pf::HResult Notify(int code, pf::web::WebView *, const QString &text, QWidget *, int) override
    {
        notices << (text.isEmpty() ? QString::number(code) : QStringLiteral("%1 %2").arg(code).arg(text));
        return pf::S_OK;
    }
    pf::HResult OnViewAttached(IWebView *, int) override
    {
        ++attached;
        return pf::S_OK;
    }
    pf::HResult OnViewDetached(IWebView *, int) override
    {
        ++detached;
        return pf::S_OK;
    }
    pf::u32 refs = 1;
};

class RecordingListener final : public IWebViewListener
{
public:
    QStringList events;
    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override
    {
        return pf::queryInterfaceTable(this, iid, out, {});
    }
    // Fixed counts, because the listener is a local variable and must not be freed by a Release.
    pf::u32 AddRef() override { return 2; }
    pf::u32 Release() override { return 1; }
    pf::HResult OnViewEvent(int code, pf::web::WebView *, const QString &url, IWebView *, int) override
    {
        events << QStringLiteral("%1 %2").arg(code).arg(url);
        return pf::S_OK;
    }
};

// The view base with its document events reachable.
class TestView : public CVelunorHTMLView
{
public:
    using CVelunorHTMLView::OnDocumentComplete;
};

class BrowserWindows : public ::testing::Test
{
protected:
    BrowserWindows()
        : server([this](const LocalHttpRequest &r) { return serve(r); })
    {
        // Keeps the settings that the tests write out of the registry the program had before; the
        // destructor puts that one back.
        m_previous = pf::Registry::replaceProgram(
            std::make_unique<pf::Registry>(m_dir.file(QStringLiteral("registry"))));
        InstallBrowserWindows();
        SetOwnPopupWindowSetting(1);
    }
    ~BrowserWindows() override
    {
        // The windows go first, while the temporary registry is still in place for anything they
        // save on closing.
        CloseAllBrowserWindows();
        pf::Registry::replaceProgram(std::move(m_previous));
    }

    // Chooses the page by path, and the order matters: "/popup.html" and "/p2" also begin with
    // "/p", so they must be tested before the general rule further down.
    QByteArray serve(const LocalHttpRequest &r)
    {
        // The page sends itself a dragstart event as soon as it has loaded, so no mouse movement
        // is needed.
        if (r.path == "/drag.html")
            return page("Drag",
                "<a id='l' href='javascript:void(0)'>drag me</a><script>window.addEventListener('load', "
                "function () { document.getElementById('l').dispatchEvent(new DragEvent('dragstart', "
                "{ bubbles: true })); document.title = 'Dragged'; });</script>");
        if (r.path == "/popup.html")
            return page("Popup", "a pop-up");
        // "caf\xe9": Latin-1 bytes, not UTF-8; declared or not.
        if (r.path == "/undeclared" || r.path == "/declared")
            return LocalHttpServer::answer(200,
                "<html><head><title>Text</title></head><body>caf\xe9</body></html>",
                r.path == "/declared" ? "text/html; charset=windows-1251" : "text/html");
        // The script changes the title when a context menu is requested, which tells the test that
        // the click arrived in the page.
        if (r.path == "/menu.html")
            return page("Menu",
                "<p style='height:2000px'>menu</p><script>document.addEventListener('contextmenu',"
                "function(){document.title='asked';});</script>");
        // The title reads "Page 2 & more" once the page is parsed. The ampersand tests menu texts
        // and file names.
        if (r.path == "/p2")
            return page("Page 2 &amp; more");
        // Makes titles from paths: /p1 gives "Page 1" and /p:colon gives "Page :colon".
        if (r.path.startsWith("/p"))
            return page("Page " + r.path.mid(2));
        if (r.path == "/opener.html")
            return page("Opener",
                "<button "
                "onclick=\"window.open('/popup.html','pop','width=320,height=210,left=40,top=30')\">go</"
                "button>");
        return LocalHttpServer::answer(404, "none");
    }

    QString url(const char *path) const { return QString::fromLatin1(server.url(path)); }

    // Puts the address into the frame's address box and presses Return. True means that a load
    // finished in time, not that it succeeded, because the signal's argument is not looked at.
    static bool loadIn(CWB_MainFrame *frame, const QString &address)
    {
        // Created before the key press, so that a quick load is not missed.
        QSignalSpy finished(frame->GetBrowserView()->browser(), &pf::web::WebView::loadFinished);
        QLineEdit *edit = frame->findChild<QLineEdit *>(QStringLiteral("59451"));
        if (!edit)
            return false;
        edit->setText(address);
        QTest::keyClick(edit, Qt::Key_Return);
        return finished.wait(20000);
    }

    vrtest::TempDir m_dir;
    std::unique_ptr<pf::Registry> m_previous;
    LocalHttpServer server;
};

} // namespace

TEST_F(BrowserWindows, TypedAddressLoadsWithTitleZoneAndHistory)
{
    CWB_MainFrame *frame = OpenNewBrowserWindow(true);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(GetBrowserWindowCount(), 1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    ASSERT_NE(frame->findChild<QToolBar *>(QStringLiteral("59392")), nullptr);
    // The toolbar's Back and Forward follow the page's history by
    // themselves, no menu opened.
    QAction *back = frame->findChild<QAction *>(QString::number(ID_WEB_BACK));
    QAction *forward = frame->findChild<QAction *>(QString::number(ID_WEB_FORWARD));
    ASSERT_TRUE(back && forward);
    // Four loads in a row give the history that the Back, Forward and menu checks below count on.
    for (const char *p : { "/p1", "/p2", "/p3", "/p4" })
        ASSERT_TRUE(loadIn(frame, url(p))) << p;
    CWB_View *view = frame->GetBrowserView();
    EXPECT_TRUE(QTest::qWaitFor([&] { return back->isEnabled(); }, 5000));
    // The page shown is the newest entry, so there is nothing to go forward to.
    EXPECT_FALSE(forward->isEnabled());
    view->browser()->back();
    EXPECT_TRUE(QTest::qWaitFor([&] { return forward->isEnabled(); }, 10000));
    // Going back is finished later than the call, so the address is awaited before the next step
    // is taken.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->location() == url("/p3"); }, 10000));
    view->browser()->forward();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->location() == url("/p4"); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !forward->isEnabled(); }, 10000));
    // Ctrl+L takes the address, all of it selected.
    QLineEdit *address = frame->findChild<QLineEdit *>(QStringLiteral("59451"));
    frame->activateWindow();
    // Puts the focus on the page first, so that the shortcut has to move it to the address box.
    view->browser()->setFocus();
    QTest::keyClick(frame, Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return address->hasFocus(); }, 5000));
    EXPECT_EQ(address->selectedText(), address->text());
    EXPECT_TRUE(QTest::qWaitFor(
        [&]() { return frame->windowTitle() == QLatin1String("Page 4 - Velunor Desktop Browser Window"); },
        5000))
        << frame->windowTitle().toStdString();
    EXPECT_EQ(view->zoneText(), QStringLiteral("Local Intranet"));
    EXPECT_EQ(GetBrowserWindowUrl(0), url("/p4"));
    EXPECT_EQ(GetBrowserWindowTitle(0), QStringLiteral("Page 4"));
    // One window is open, so 0 is the only valid index; the ones on both sides of it give an empty
    // text.
    EXPECT_TRUE(GetBrowserWindowUrl(-1).isEmpty());
    EXPECT_TRUE(GetBrowserWindowUrl(1).isEmpty());

    QMenu menu;
    // Lists the pages behind the current one, nearest first, with ids counting up from 37771. The
    // ampersand of page 2 is doubled so that the menu shows it and does not take it for a shortcut
    // mark.
    view->FillHistoryMenu(&menu, true);
    QStringList items;
    for (QAction *a : menu.actions())
        items << a->objectName() + QLatin1Char(' ') + a->text();
    EXPECT_EQ(items,
        QStringList({ QStringLiteral("37771 Page 3"), QStringLiteral("37772 Page 2 && more"),
            QStringLiteral("37773 Page 1") }));
    QSignalSpy finished(view->browser(), &pf::web::WebView::loadFinished);
    // The third entry leads from /p4 straight to /p1, three pages back in one step.
    EXPECT_TRUE(frame->OnCommand(37773));
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(view->location(), url("/p1"));
}

TEST_F(BrowserWindows, PagePopup_OpensASizedWindowUnlessOwnWindowsAreOff)
{
    CWB_MainFrame *frame = OpenNewBrowserWindow(true);
    ASSERT_TRUE(loadIn(frame, url("/opener.html")));
    bool clicked = false;
    frame->GetBrowserView()->browser()->click(4, [&](bool ok) { clicked = ok; });
    // The click's own answer and the new window come independently, so both are awaited.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return GetBrowserWindowCount() == 2 && clicked; }, 10000));
    // The opener has index 0, so the pop-up is found at 1.
    CWB_MainFrame *popup = GetBrowserWindowFrame(1);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [&]() { return popup->GetBrowserView()->GetPageTitle() == QLatin1String("Popup"); }, 10000))
        << popup->GetBrowserView()->location().toStdString() << " / "
        << popup->GetBrowserView()->browser()->title().toStdString() << " closing "
        << popup->GetBrowserView()->isClosing() << " requests " << server.count("/popup.html");
    EXPECT_TRUE(popup->isVisible());
    EXPECT_GE(popup->width(), 320);
    EXPECT_GE(popup->height(), 210);
    EXPECT_LT(popup->width(), 700) << "sized by the page, not the default";
    // The page's 320 by 210 are the size of the page area; the frame around it may be larger,
    // which is why the frame is only checked for a minimum.
    EXPECT_EQ(popup->GetBrowserView()->size(), QSize(320, 210));
    popup->close();
    // The window leaves the list some time after close() has returned.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return GetBrowserWindowCount() == 1; }, 5000));

    // With our windows off the page goes to the user's own browser.
    QList<QUrl> handedOn;
    // Takes the place of the real hand-over, so no browser is started and the address can be
    // checked.
    pf::shell::setDesktopOpener([&](const QUrl &target) {
        handedOn << target;
        return true;
    });
    SetOwnPopupWindowSetting(0);
    // Loads the opener again, so that the second click starts from a fresh page.
    ASSERT_TRUE(loadIn(frame, url("/opener.html")));
    clicked = false;
    frame->GetBrowserView()->browser()->click(4, [&](bool ok) { clicked = ok; });
    ASSERT_TRUE(QTest::qWaitFor([&]() { return clicked; }, 10000));
    // Loading another page proves that the opener still works after its pop-up was handed on. The
    // load also gives a wrongly opened window time to appear before the count.
    ASSERT_TRUE(loadIn(frame, url("/p9"))) << "the page runs on";
    EXPECT_EQ(GetBrowserWindowCount(), 1);
    // The one request dates from the first half of the test: an address that is handed on is not
    // fetched here.
    EXPECT_EQ(server.count("/popup.html"), 1);
    // The function refers to handedOn, a local variable, so it has to be removed before the test
    // returns.
    pf::shell::setDesktopOpener({});
    EXPECT_EQ(handedOn, QList<QUrl>({ QUrl(url("/popup.html")) }));
    // The default of 1 is passed so that a missing entry cannot be mistaken for the stored 0.
    EXPECT_EQ(pf::Profile::program().GetProfileInt(
                  QStringLiteral("Settings"), QStringLiteral("IE Own Popup Window"), 1),
        0);
}

TEST_F(BrowserWindows, CloseAll_GivesUpAfterThreeAttemptsAWindow)
{
    std::vector<CWB_MainFrame *> frames;
    int attempts = 0;
    for (int i = 0; i < 3; ++i) {
        frames.push_back(OpenNewBrowserWindow(true));
        QObject::connect(frames.back(), &CWB_MainFrame::closeRequested, [&]() { ++attempts; });
        // An open command makes a window refuse to close until the matching EndCommand.
        frames.back()->BeginCommand();
    }
    // The answer is the number of windows that cannot close now.
    EXPECT_EQ(QueryCloseBrowserWindows(), 3);
    EXPECT_FALSE(CloseAllBrowserWindows());
    // Three windows with three attempts each make 9. All of them stay open and keep their places
    // in the list.
    EXPECT_EQ(attempts, 9);
    EXPECT_EQ(GetBrowserWindowCount(), 3);
    for (CWB_MainFrame *f : frames)
        f->EndCommand();
    EXPECT_EQ(QueryCloseBrowserWindows(), 0);
    EXPECT_TRUE(CloseAllBrowserWindows());
    EXPECT_EQ(GetBrowserWindowCount(), 0);
}

TEST_F(BrowserWindows, CloseWhileBusy_DoesNothing)
{
    CWB_MainFrame *frame = OpenNewBrowserWindow(true);
    // Turns null if the frame is deleted, so the check below does not touch a dead window.
    QPointer<CWB_MainFrame> alive(frame);
    frame->BeginCommand();
    frame->OnCommand(57665);
    // Gives a close that was only put off the chance to run before the check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(alive && alive->isVisible());
    // Without this the fixture's destructor would meet a busy window and could not close it.
    frame->EndCommand();
}

TEST_F(BrowserWindows, BarState_RestoredFromItsVersion)
{
    // The parts of the version are not weighed alike: 1006/39 is accepted, with a newer major and
    // an older minor, while 1005/41 is refused for a minor one above the 40 that the frame itself
    // saves.
    const struct
    {
        int major, minor;
        bool restored;
    } rows[] = { { 1006, 39, true }, { 1005, 41, false }, { 1005, 40, true } };
    for (const auto &r : rows) {
        pf::Profile &profile = pf::Profile::program();
        profile.WriteProfileInt(
            QStringLiteral("WEB Popup Window\\Toolbar Version"), QStringLiteral("Major"), r.major);
        profile.WriteProfileInt(
            QStringLiteral("WEB Popup Window\\Toolbar Version"), QStringLiteral("Minor"), r.minor);
        // The labels serve as the sample of the saved state: they show only if the state was taken
        // over.
        profile.WriteProfileInt(QStringLiteral("WEB Popup Window"), QStringLiteral("Labels"), 1);
        // Created after the profile was written, since the state is checked right after
        // construction.
        CWB_MainFrame frame;
        EXPECT_EQ(frame.labelsShown(), r.restored) << r.major << "/" << r.minor;
    }
    {
        CWB_MainFrame frame;
        frame.SaveBarState();
    }
    EXPECT_EQ(pf::Profile::program().GetProfileInt(
                  QStringLiteral("WEB Popup Window\\Toolbar Version"), QStringLiteral("Minor"), 0),
        40);
}

TEST_F(BrowserWindows, UnknownPlaceholder_IsReportedAndLeftSelected)
{
    CWB_MainFrame *frame = OpenNewBrowserWindow(true);
    QStringList boxes;
    // Answers message boxes for as long as scope lives, so the test does not hang on one; each
    // text is kept for the check.
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
        boxes << r.caption + QLatin1Char('|') + r.text;
        return 1;
    });
    QLineEdit *edit = frame->findChild<QLineEdit *>(QStringLiteral("59451"));
    edit->setText(QStringLiteral("%NO_SUCH_PLACE%/x"));
    frame->OnCommand(32809);
    // The next line reads the first entry, so an empty list must stop the test here.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0],
        QStringLiteral(
            "Address Bar Error|Address contains percent variable which is incorrect or specified path "
            "doesn't exist on this machine!"));
    // The wrong address stays in the box, fully selected, so that typing replaces it.
    EXPECT_EQ(edit->selectedText(), edit->text());
}

// A typed address lands in the desktop's one history; the box's drop button
// offers that history under the box and goes to the address chosen.
TEST_F(BrowserWindows, TypedAddress_JoinsTheDesktopsHistoryWhichTheDropButtonOffers)
{
    // The address history belongs to this manager, so it is set up before the browser window that
    // adds to it.
    mgrtest::TestDesktopManager dm;
    ASSERT_TRUE(dm.CreateManagers(nullptr, nullptr, 2));
    CUrlHistoryDropDown *history = dm.managers().urlHistory();
    ASSERT_NE(history, nullptr);
    CWB_MainFrame *frame = OpenNewBrowserWindow(true);
    QLineEdit *edit = frame->findChild<QLineEdit *>(QStringLiteral("59451"));
    ASSERT_NE(edit, nullptr);
    {
        // In a block of its own, so that this spy ends with the first load and the one below
        // counts from the second.
        QSignalSpy finished(frame->GetBrowserView()->browser(), &pf::web::WebView::loadFinished);
        edit->clear();
        QTest::keyClicks(edit, url("/p1"));
        QTest::keyClick(edit, Qt::Key_Return);
        ASSERT_TRUE(finished.wait(20000));
    }
    EXPECT_EQ(history->entries(), QStringList { url("/p1") });

    QStringList offered;
    QRect under;
    // Replaces the drop-down's popup: it notes what is offered and where, and returns /p2 as if
    // the user had chosen it.
    CUrlHistoryDropDown::setPopupRunner([&](CUrlHistoryDropDown &h, QWidget *, const QRect &box) {
        offered = h.entries();
        under = box;
        return url("/p2");
    });
    QAction *drop = frame->findChild<QAction *>(QStringLiteral("32823"));
    ASSERT_NE(drop, nullptr);
    QSignalSpy finished(frame->GetBrowserView()->browser(), &pf::web::WebView::loadFinished);
    drop->trigger();
    // The runner refers to local variables and is removed as soon as the trigger has used it.
    CUrlHistoryDropDown::setPopupRunner({});
    EXPECT_EQ(offered, QStringList { url("/p1") });
    // The popup is placed by the address box in screen coordinates, 2 pixels to the left of its
    // edge.
    EXPECT_EQ(under.left(), edit->mapToGlobal(QPoint(0, 0)).x() - 2);
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(frame->GetBrowserView()->location(), url("/p2"));
    // The newest address comes first, and one chosen from the list is entered like a typed one.
    EXPECT_EQ(history->entries(), QStringList({ url("/p2"), url("/p1") }));
    // dm is a local variable and goes before the fixture's destructor runs, so the windows are
    // closed while it still exists.
    CloseAllBrowserWindows();
}

// The address box shows what the address names: a folder's or file's own
// icon, an HTML file's for a web address, none for anything else.
TEST_F(BrowserWindows, AddressBox_ShowsTheIconOfWhatTheAddressNames)
{
    CWB_MainFrame *frame = OpenNewBrowserWindow(false);
    ASSERT_NE(frame, nullptr);
    const QString file = m_dir.file(QStringLiteral("page.txt"));
    vrtest::writeFileBytes(file, "text");
    QAction *icon = frame->findChild<QAction *>(QStringLiteral("addressIcon"));
    ASSERT_NE(icon, nullptr);
    // A folder path, a file given as a URL and a web address get an icon; plain words get none.
    // The web address is not loaded for this.
    const struct
    {
        QString address;
        bool shown;
    } cases[] = {
        { m_dir.path(), true },
        { QUrl::fromLocalFile(file).toString(), true },
        { url("/p1"), true },
        { QStringLiteral("no such place"), false },
    };
    for (const auto &c : cases) {
        frame->UpdateAddressIcon(c.address);
        // Visible alone is not enough: an action with an empty icon would count as visible too.
        EXPECT_EQ(icon->isVisible() && !icon->icon().isNull(), c.shown) << c.address.toStdString();
        EXPECT_EQ(frame->addressEdit()->text(), c.address);
    }
    // Dragged out, the page is an Internet shortcut named after its title.
    CWB_View *view = frame->GetBrowserView();
    EXPECT_EQ(view->AddressDragData(), nullptr) << "about:blank offers nothing";
    ASSERT_TRUE(loadIn(frame, url("/p2")));
    // The shortcut is named after the title, which may arrive later than the end of the load.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->GetPageTitle().isEmpty(); }, 5000));
    // The caller owns the returned data, so it is put into a unique_ptr.
    std::unique_ptr<QMimeData> data(view->AddressDragData());
    ASSERT_NE(data, nullptr);
    QString dropped;
    // The drag carries the shortcut file's content, and the address is read back out of it.
    ASSERT_TRUE(pf::dnd::internetShortcutUrl(
        data->data(pf::dnd::mimeTypeForName(QStringLiteral("FileContents"))), &dropped, 2048));
    EXPECT_EQ(dropped, url("/p2"));
    // The file name comes from the title with its single ampersand, unlike the menu text, where it
    // is doubled.
    EXPECT_EQ(pf::dnd::fileDescriptorNames(
                  data->data(pf::dnd::mimeTypeForName(QStringLiteral("FileGroupDescriptor")))),
        QStringList { QStringLiteral("Page 2 & more.url") });
    EXPECT_EQ(data->urls(), QList<QUrl> { QUrl(url("/p2")) });
    frame->ShowBars(true, true, true, true);
    frame->ActivateFrame();
    vrtest::saveScreenshot(*frame, QStringLiteral("browser-address-icon.png"));
    CloseAllBrowserWindows();
}

// The status bar's pictures: the load animation steps through its eight
// frames while a page loads and gives way to the idle picture; the zone has
// its picture beside its name.
TEST_F(BrowserWindows, StatusBar_AnimatesWhileLoadingAndShowsTheZonesPicture)
{
    CWB_MainFrame *frame = OpenNewBrowserWindow(true);
    CWB_View *view = frame->GetBrowserView();
    auto *icon = frame->findChild<QLabel *>(QStringLiteral("pane0icon"));
    auto *zone = frame->findChild<QLabel *>(QStringLiteral("pane4icon"));
    ASSERT_TRUE(icon && zone);
    ASSERT_TRUE(loadIn(frame, url("/p1")));
    // -1 means that no animation runs. It may stop a little after the load has finished, and the
    // idle picture must not be taken before that.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->loadAnimationFrame() == -1; }, 5000));
    const QImage idle = icon->pixmap().toImage();
    EXPECT_FALSE(idle.isNull());
    EXPECT_EQ(view->zoneText(), QStringLiteral("Local Intranet"));
    EXPECT_FALSE(zone->pixmap().isNull());

    // Started by hand, so that the run lasts as long as the check needs and does not depend on a
    // load.
    view->SetLoadAnimation(true);
    QList<int> frames;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // The wait polls faster than the pictures change, so a number is added only when it
            // differs from the last one.
            if (frames.isEmpty() || frames.last() != view->loadAnimationFrame())
                frames << view->loadAnimationFrame();
            return frames.size() >= 10;
        },
        10000));
    // Ten entries cover one whole round, 0 to 7, and the wrap back to 0 and 1.
    EXPECT_EQ(frames, QList<int>({ 0, 1, 2, 3, 4, 5, 6, 7, 0, 1 }));
    EXPECT_NE(icon->pixmap().toImage(), idle);
    view->SetLoadAnimation(false);
    EXPECT_EQ(view->loadAnimationFrame(), -1);
    // The idle picture is back at once, without waiting for another step of the animation.
    EXPECT_EQ(icon->pixmap().toImage(), idle);
    CloseAllBrowserWindows();
}

// The text boxes of Find and Open say what they ask for.
TEST_F(BrowserWindows, FindAndOpen_AskUnderTheirCommandsNames)
{
    CWB_MainFrame *frame = OpenNewBrowserWindow(false);
    QStringList asked;
    // Notes title and label of a text box and returns 0, which is QDialog::Rejected, so neither
    // command goes on to search or open anything.
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
        if (auto *box = qobject_cast<QInputDialog *>(r.dialog))
            asked << r.dialog->windowTitle() + QLatin1Char('|') + box->labelText();
        return 0;
    });
    const struct
    {
        int command;
        const char *box;
    } cases[] = { { ID_WEB_FIND_ON_THIS_PAGE, "Find on this Page|Find on this Page:" },
        { ID_WEB_OPEN, "Open|Open:" } };
    for (const auto &c : cases) {
        asked.clear();
        // The command counts as handled even though its dialog was cancelled.
        EXPECT_TRUE(frame->OnCommand(c.command));
        EXPECT_EQ(asked, QStringList { QString::fromLatin1(c.box) }) << c.command;
    }
    CloseAllBrowserWindows();
}

TEST_F(BrowserWindows, Favorites_TitleNamesTheShortcut)
{
    CWB_MainFrame *frame = OpenNewBrowserWindow(true);
    ASSERT_TRUE(loadIn(frame, url("/p:colon")));
    CWB_View *view = frame->GetBrowserView();
    ASSERT_TRUE(
        QTest::qWaitFor([&]() { return view->GetPageTitle() == QLatin1String("Page :colon"); }, 5000));
    // The user is asked for the name, the page's title offered; Cancel adds
    // nothing.
    QStringList offered;
    QString answer; // empty: Cancel
    // Stands in for the user: it notes the name offered, then cancels while answer is empty, or
    // otherwise types answer and accepts.
    pf::ui::ModalResponderScope responder([&](const pf::ui::ModalRequest &r) {
        auto *ask = qobject_cast<QInputDialog *>(r.dialog);
        if (!ask)
            return 0;
        offered << ask->textValue();
        vrtest::saveScreenshot(*ask, QStringLiteral("add-favorite.png"));
        if (answer.isEmpty()) {
            ask->reject();
        } else {
            ask->setTextValue(answer);
            ask->accept();
        }
        return ask->result();
    });
    const QDir favorites(pf::shell::specialFolderPath(pf::shell::csidl::FAVORITES, true));
    // The folder may already hold files, so the test compares with the count before and does not
    // expect a fixed number.
    const qsizetype before = favorites.entryList(QDir::Files).size();
    EXPECT_TRUE(view->AddToFavorites().isEmpty());
    answer = QStringLiteral("Page :colon");
    // The colon cannot stay in the file name and becomes an underscore. The second shortcut of the
    // same name gets " (2)" instead of replacing the first.
    const QString first = view->AddToFavorites();
    const QString second = view->AddToFavorites();
    answer = QStringLiteral("Mine");
    const QString third = view->AddToFavorites();
    // Four calls, the cancelled one included, and each offers the page's title, not the name typed
    // the time before.
    EXPECT_EQ(offered, QStringList(4, QStringLiteral("Page :colon")));
    EXPECT_EQ(QFileInfo(first).fileName(), QStringLiteral("Page _colon.url"));
    EXPECT_EQ(QFileInfo(second).fileName(), QStringLiteral("Page _colon (2).url"));
    EXPECT_EQ(QFileInfo(third).fileName(), QStringLiteral("Mine.url"));
    EXPECT_TRUE(vrtest::fileBytes(first).contains("URL=" + url("/p:colon").toUtf8()));
    EXPECT_EQ(favorites.entryList(QDir::Files).size(), before + 3) << "none for the Cancel";
}

TEST_F(BrowserWindows, PageInformation_ShowsTheWindowsPageInThePreviewersDialog)
{
    vrtest::loadPreviewerLibrary();
    CWB_MainFrame *frame = OpenNewBrowserWindow(true);
    ASSERT_TRUE(loadIn(frame, url("/p1")));
    CWB_View *view = frame->GetBrowserView();
    // The dialog's caption is made from the title, so the title has to be there before the command
    // is sent.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return view->GetPageTitle() == QLatin1String("Page 1"); }, 5000));
    EXPECT_TRUE(view->OnUpdateCommandId(ID_WEB_PAGE_INFORMATION).enabled);
    QWidget *owner = nullptr;
    // The dialog's title names the page once its lists are filled.
    vrtest::ModalCloser closer(
        [](QDialog *d) { return d->windowTitle() == QLatin1String("PageInfo of \"Page 1\""); },
        [&owner](QDialog *d) { owner = d->parentWidget(); });
    // The dialog is modal, so OnCommand returns only after the closer has found it by its title
    // and closed it.
    EXPECT_TRUE(frame->OnCommand(ID_WEB_PAGE_INFORMATION));
    EXPECT_EQ(closer.closed(), 1);
    // The dialog belongs to the browser frame, so it stays with that window.
    EXPECT_EQ(owner, frame);
}

TEST_F(BrowserWindows, PreviewerLibrary_NamesItsViewerAndShowsItsOwnPageMenu)
{
    // No menu kit tracker is installed in this program: a menu can only be
    // the library's own.
    vrtest::loadPreviewerLibrary();
    CPreviewerLink previewer;
    ASSERT_TRUE(previewer.Create());
    QWidget host;
    host.resize(500, 400);
    host.show();
    ASSERT_TRUE(previewer_ops::CreateWindow(previewer.previewer(), &host, 1));
    previewer_ops::SetDefaultViewers(previewer.previewer());
    // Default viewers are set, but until something is opened no viewer is chosen and the name is
    // empty.
    EXPECT_TRUE(previewer_ops::ViewerName(previewer.previewer()).isEmpty()) << "nothing shown";
    QWidget *window = previewer_ops::Window(previewer.previewer());
    ASSERT_NE(window, nullptr);
    window->setGeometry(host.rect());
    window->show();
    previewer_ops::Open(previewer.previewer(), url("/menu.html"));
    pf::web::WebView *page = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The web view appears only after Open, so it is looked up anew on each poll. Its
            // input widget is needed too, since the click below goes there.
            page = window->findChild<pf::web::WebView *>();
            return page && page->title() == QLatin1String("Menu") && page->inputWidget();
        },
        20000));
    EXPECT_EQ(previewer_ops::ViewerName(previewer.previewer()), QStringLiteral("Web Page Viewer"));
    QStringList offered;
    // The menu runs its own loop: a timer reads and closes it.
    QTimer closer;
    // Runs inside the menu's own loop: it collects the texts without the separators and closes the
    // menu, which lets the click's handling go on.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *a : menu->actions()) {
            if (!a->isSeparator())
                offered << a->text();
        }
        menu->close();
    });
    closer.start(20);
    QTest::mouseClick(page->inputWidget(), Qt::RightButton, {}, QPoint(20, 20));
    // Tells a click that got lost from a menu that did not show; the two failures have different
    // causes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->title() == QLatin1String("asked"); }, 20000))
        << "the click reached the page";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !offered.isEmpty(); }, 20000)) << "no menu showed";
    // Looks for one entry that belongs to the library's page menu and leaves the rest of the menu
    // open.
    EXPECT_TRUE(offered.contains(QStringLiteral("Page &Info...")))
        << offered.join(QLatin1Char('|')).toStdString();
}

TEST_F(BrowserWindows, Zoom_StepsOnThePage)
{
    CWB_MainFrame *frame = OpenNewBrowserWindow(true);
    ASSERT_TRUE(loadIn(frame, url("/p1")));
    CWB_View *view = frame->GetBrowserView();
    // The commands start from the current zoom, so the default has to be in place before the first
    // one.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return view->zoom() == 100; }, 5000)) << "the default zoom applied";
    // The two commands take the zoom from 100 to 200 and from there to 210, so the second builds
    // on the result of the first.
    frame->OnCommand(37765);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return view->zoom() == 200; }, 5000));
    frame->OnCommand(37766);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return view->zoom() == 210; }, 5000));
    QString css;
    // Reads the zoom back from the page itself, through a callback, to show that the value reached
    // the page and not just the view.
    view->browser()->cssZoom([&](const QString &z) { css = z; });
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !css.isEmpty(); }, 5000));
    EXPECT_EQ(css, QStringLiteral("210%"));
}

TEST_F(BrowserWindows, DelayedNotices_SendThePendingAddressThenWait)
{
    TestView view;
    RecordingHost host;
    host.flags = WebHostDelayedComplete;
    // Attaching tells the host at once, hence the count of 1 before any document event.
    view.SetHost(&host);
    EXPECT_EQ(host.attached, 1);
    view.OnDocumentComplete(QUrl(QStringLiteral("http://a.test/1")), true);
    // The first address goes out immediately and opens a wait. This one falls into it and is held,
    // so the host has one notice so far.
    view.OnDocumentComplete(QUrl(QStringLiteral("http://a.test/2")), true);
    EXPECT_EQ(host.notices, QStringList { QStringLiteral("259 http://a.test/1") });
    ASSERT_TRUE(QTest::qWaitFor([&]() { return host.notices.size() == 2; }, 2000));
    EXPECT_EQ(host.notices[1], QStringLiteral("259 http://a.test/2")) << "the second address is not lost";
    // Sending the held address starts another wait, so the third is held as well and does not go
    // out at once.
    view.OnDocumentComplete(QUrl(QStringLiteral("http://a.test/3")), true);
    EXPECT_EQ(host.notices.size(), 2) << "a new wait";
    ASSERT_TRUE(QTest::qWaitFor([&]() { return host.notices.size() == 3; }, 2000));
    EXPECT_EQ(host.notices[2], QStringLiteral("259 http://a.test/3"));
    // The host is declared after the view and is destroyed before it, so the view must let go of
    // it here.
    view.SetHost(nullptr);
    EXPECT_EQ(host.detached, 1);
}

TEST_F(BrowserWindows, Listener_HearsDocumentsUnlessTheHostRecords)
{
    TestView view;
    RecordingListener listener;
    RecordingListener other;
    // A null listener is refused, and the view stays free for the real one.
    EXPECT_EQ(view.AdviseListener(nullptr), pf::E_INVALIDARG);
    EXPECT_EQ(view.AdviseListener(&listener), pf::S_OK);
    view.OnDocumentComplete(QUrl(QStringLiteral("http://a.test/")), true);
    EXPECT_EQ(listener.events, QStringList { QStringLiteral("2 http://a.test/") });
    RecordingHost host;
    // A host with this flag gets the notice itself, and the listener, though still registered,
    // hears nothing.
    host.flags = WebHostRecording;
    view.SetHost(&host);
    view.OnDocumentComplete(QUrl(QStringLiteral("http://a.test/b")), true);
    EXPECT_EQ(listener.events.size(), 1);
    EXPECT_EQ(host.notices, QStringList { QStringLiteral("259 http://a.test/b") });
    // Only the registered listener can be removed; a wrong one is refused and the right one stays.
    EXPECT_EQ(view.UnadviseListener(&other), pf::E_INVALIDARG);
    EXPECT_EQ(view.listener(), &listener);
    EXPECT_EQ(view.UnadviseListener(&listener), pf::S_OK);
    EXPECT_EQ(view.listener(), nullptr);
    // Detached by hand, since the host is destroyed before the view.
    view.SetHost(nullptr);
}

TEST_F(BrowserWindows, DownloadControl_StoresAndRefreshesAsAsked)
{
    CWB_MainFrame *frame = OpenNewBrowserWindow(true);
    ASSERT_TRUE(loadIn(frame, url("/p1")));
    CWB_View *view = frame->GetBrowserView();
    QSignalSpy started(view->browser(), &pf::web::WebView::loadStarted);
    // Flags 0 leave the stored 0x70 as it is. Flag 0x1 stores the value without loading anything.
    // Flag 0x2 stores it and reloads the page, but only if the value changed: the first 0x90 gives
    // one load, the second none.
    const struct
    {
        std::uint32_t flags, value, stored;
        int refreshes;
    } rows[] = { { 0x0, 0x10, 0x70, 0 }, { 0x1, 0x10, 0x10, 0 }, { 0x1, 0x10, 0x10, 0 },
        { 0x2, 0x90, 0x90, 1 }, { 0x2, 0x90, 0x90, 0 } };
    for (const auto &r : rows) {
        // The spy counts over all rows, so each row looks at the difference.
        const int before = started.size();
        EXPECT_EQ(view->SetDownloadControl(r.flags, r.value), pf::S_OK);
        EXPECT_EQ(view->downloadControl(), r.stored);
        if (r.refreshes) {
            ASSERT_TRUE(started.wait(5000));
        }
        EXPECT_EQ(started.size() - before, r.refreshes) << r.flags << " " << r.value;
    }
    // The last value has also been passed on to the engine's view.
    EXPECT_EQ(view->browser()->downloadControl(), 0x90u);
}

TEST_F(BrowserWindows, EncodingAutoSelect_TwiceRestoresTheSetting)
{
    TestView view;
    const bool before = IsEncodingAutoDetectOn();
    // Switches automatic detection to the opposite of what it was. The test does not assume a
    // starting value and checks that a second call brings it back.
    view.ExecEncodingCommand(3699);
    EXPECT_NE(IsEncodingAutoDetectOn(), before);
    unsigned state = 0;
    // Building the menu comes before the lookup, which reads an item's state; 0x8 is the check
    // mark.
    view.GetEncodingMenu();
    ASSERT_TRUE(view.LookupMenuState(3699, &state));
    EXPECT_EQ(state, IsEncodingAutoDetectOn() ? 0x8u : 0u);
    view.ExecEncodingCommand(3699);
    EXPECT_EQ(IsEncodingAutoDetectOn(), before);
    view.ExecEncodingCommand(3611);
    EXPECT_EQ(view.browser()->defaultEncoding(), QStringLiteral("UTF-8"));
}

// The Encoding menu checks the encoding the page was read in, whichever is
// chosen as the default: the engine's own reading of an undeclared page
// and a page's declared encoding win over the chosen one.
TEST_F(BrowserWindows, Encoding_TheMenuChecksWhatThePageWasReadIn)
{
    CWB_MainFrame *frame = OpenNewBrowserWindow(true);
    CWB_View *view = frame->GetBrowserView();
    // Collects the ids that carry a check mark. The menu is built anew on each call, and automatic
    // selection is left out because its mark tells a setting and not the page's encoding.
    const auto checked = [view] {
        view->GetEncodingMenu();
        QList<int> ids;
        for (const pf::web::EncodingItem &item : pf::web::encodingItems()) {
            unsigned state = 0;
            if (item.id != pf::web::kEncodingAutoSelect && view->LookupMenuState(item.id, &state)
                && (state & 0x8))
                ids << item.id;
        }
        return ids;
    };
    struct Case
    {
        const char *path;
        int chosen;
        int checkedAfter;
    };
    const Case cases[] = {
        { "/undeclared", 3611, 3609 }, // the Latin-1 bytes read as Western European
        { "/declared", 3611, 3614 }, // the page's own windows-1251
        { "/declared", 3609, 3614 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        // Chosen before the load, so the page is read with this default in place and still has to
        // come out with its own encoding.
        view->ExecEncodingCommand(c.chosen);
        ASSERT_TRUE(loadIn(frame, url(c.path)));
        // The list must hold exactly one id, so a mark left on the chosen encoding fails the test
        // too.
        EXPECT_TRUE(QTest::qWaitFor([&] { return checked() == QList<int> { c.checkedAfter }; }, 10000))
            << (checked().isEmpty() ? -1 : checked().first());
    }
}

namespace {

// What pdftotext and pdfinfo read from a PDF: its text and its first page's
// size in points.
struct PdfRead
{
    QByteArray text;
    QSizeF page;
};

// Runs the two command line tools on the file. If a tool cannot run or the file is not ready, the
// text stays empty and the size invalid, so a caller can simply ask again.
PdfRead readPdf(const QString &pdf)
{
    PdfRead read;
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), { pdf, QStringLiteral("-") });
    if (tool.waitForFinished(20000))
        read.text = tool.readAllStandardOutput();
    // The same process object is used again; the first run has been waited for.
    tool.start(QStringLiteral("pdfinfo"), { pdf });
    if (tool.waitForFinished(20000)) {
        // Matches a line such as "Page size: 419.53 x 595.28 pts" and takes the two numbers.
        static const QRegularExpression line(QStringLiteral("Page size: *([0-9.]+) x ([0-9.]+) pts"));
        const QRegularExpressionMatch m = line.match(QString::fromLatin1(tool.readAllStandardOutput()));
        if (m.hasMatch())
            read.page = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return read;
}

// The print dialog's answer: to the file, on A5 paper.
pf::ui::ModalResponderScope printToFileOnA5(const QString &pdf)
{
    // The answers hold as long as the returned scope lives, so the caller must keep it in a
    // variable. The path is captured by value because it has to outlast this function.
    return pf::ui::ModalResponderScope([pdf](const pf::ui::ModalRequest &r) {
        auto *print = qobject_cast<QPrintDialog *>(r.dialog);
        // Any other dialog is cancelled, so an unexpected one does not block the test.
        if (!print)
            return int(QDialog::Rejected);
        print->printer()->setOutputFileName(pdf);
        print->printer()->setPageSize(QPageSize(QPageSize::A5));
        return int(QDialog::Accepted);
    });
}

bool isA5(QSizeF points)
{
    // A5 is 148 by 210 mm: 148 / 25.4 * 72 = 419.5 and 210 / 25.4 * 72 = 595.3 points. One point
    // of tolerance allows for rounding to whole points.
    return qAbs(points.width() - 419.5) < 1.0 && qAbs(points.height() - 595.3) < 1.0;
}

} // namespace

// Print to a PDF file: the engine's PDF, whose text a PDF reader finds, on
// the paper chosen in the dialog.
TEST_F(BrowserWindows, PrintToAPdfFile_KeepsThePagesTextOnThePaperChosen)
{
    CWB_MainFrame *frame = OpenNewBrowserWindow(true);
    ASSERT_TRUE(loadIn(frame, url("/popup.html")));
    const QString pdf = m_dir.file(QStringLiteral("page.pdf"));
    auto answers = printToFileOnA5(pdf);
    CWB_View *view = frame->GetBrowserView();
    // Tells when the file is complete; the PDF is written after the command has returned.
    QSignalSpy written(view, &CVelunorHTMLView::pdfWritten);
    ASSERT_TRUE(view->OnCommandId(ID_WEB_PRINT));
    // The window waits for the file before it closes.
    QPointer<CWB_MainFrame> alive(frame);
    // The close is asked for while the PDF is still being written, so it has to be put off and
    // then carried out without a second request.
    frame->close();
    EXPECT_TRUE(alive && alive->isVisible()) << "still writing";
    ASSERT_TRUE(written.wait(20000));
    EXPECT_TRUE(written.first().first().toBool());
    const PdfRead read = readPdf(pdf);
    EXPECT_TRUE(read.text.contains("a pop-up")) << "text, not a picture of it";
    EXPECT_TRUE(isA5(read.page)) << read.page.width() << " x " << read.page.height();
    // Either outcome counts as closed, a deleted window or a hidden one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull() || !alive->isVisible(); }, 10000))
        << "closed once written";
}

// A page view (a page tab) closed while its PDF is asked for or being
// written: the file is still written whole, and nothing fails.
TEST_F(BrowserWindows, PrintToAPdfFile_AViewClosedMidWriteStillWritesTheFile)
{
    struct Case
    {
        const char *name;
        bool requestRuns; // closed after the engine was asked, else at once
    };
    for (const Case &c : { Case { "at once", false }, Case { "while writing", true } }) {
        SCOPED_TRACE(c.name);
        QWidget tab;
        // A child of tab, but deleted by hand below; Qt then takes it out of its parent, so tab
        // does not delete it again.
        auto *view = new CVelunorHTMLView(&tab);
        tab.resize(500, 400);
        view->resize(500, 400);
        tab.show();
        QSignalSpy loaded(view->browser(), &pf::web::WebView::loadFinished);
        view->browser()->navigate(QUrl(url("/popup.html")));
        ASSERT_TRUE(loaded.wait(20000));
        // The two cases write closed-0.pdf and closed-1.pdf, so the second cannot pass on the file
        // of the first.
        const QString pdf = m_dir.file(QStringLiteral("closed-%1.pdf").arg(int(c.requestRuns)));
        auto answers = printToFileOnA5(pdf);
        view->PrintPage(CVelunorHTMLView::PrintKind::Print, &tab);
        ASSERT_TRUE(view->isWritingPdf());
        // Lets pending events run, so that the request has gone to the engine when the view is
        // deleted. In the other case the view goes before any event was handled.
        if (c.requestRuns)
            QCoreApplication::processEvents();
        delete view;
        // The view is gone and can send no signal, so the file itself is read again and again
        // until the text is in it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return readPdf(pdf).text.contains("a pop-up"); }, 20000));
        EXPECT_TRUE(isA5(readPdf(pdf).page));
    }
}

TEST_F(BrowserWindows, DesktopReachesTheWindows)
{
    // Reaches the windows through the interface that the fixture's InstallBrowserWindows call made
    // available.
    IBrowserWindows *windows = browserWindows();
    ASSERT_NE(windows, nullptr);
    EXPECT_TRUE(windows->OpenNewBrowserWindow(true));
    EXPECT_EQ(windows->GetBrowserWindowCount(), 1);
    CWB_MainFrame *frame = GetBrowserWindowFrame(0);
    frame->activateWindow();
    frame->GetBrowserView()->setFocus();
    QApplication::setActiveWindow(frame);
    // The command below goes to the frame that has the focus, so the test waits until this one is
    // recognised as such.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return FindFocusedBrowserFrame() == frame; }, 5000));
    // The command switches the status bar off, which shows that the frame received it.
    EXPECT_TRUE(windows->OfferCommandToFocusedFrame(51803)) << "the status bar";
    EXPECT_FALSE(frame->statusBar()->isVisible());
    EXPECT_TRUE(windows->CloseAllBrowserWindows());
    EXPECT_EQ(windows->GetBrowserWindowCount(), 0);
}

TEST_F(BrowserWindows, ADragOutOfAPageRemembersThePage)
{
    // The address is kept outside the windows, so one left by an earlier drag has to be cleared
    // first.
    SetDragPageAddress(QString());
    CWB_MainFrame *frame = OpenNewBrowserWindow(true);
    ASSERT_TRUE(loadIn(frame, url("/drag.html")));
    EXPECT_TRUE(QTest::qWaitFor([&]() { return GetDragPageAddress() == url("/drag.html"); }, 10000))
        << GetDragPageAddress().toStdString();
}
