// The internal browser windows in the running program: the New Browser
// Window command opens one, a typed address loads a page from a server the
// test runs, a page's pop-up opens a window of its own, and closing the
// program asks about them and closes them all.

#include "tests/support/GTestQt.h"

#include "desktop/panels/PanelPreview.h"
#include "desktop/states/OptionNodes.h"
#include "desktop/states/OptionsBlock.h"
#include "tests/desktop/app/ProgramFixture.h"
#include "tests/support/FakeVerbHandler.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WaitFor.h"

#include "desktop/app/DesktopApp.h"
#include "desktop/app/DesktopManagerDocument.h"
#include "desktop/app/ZR_MainFrame.h"
#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/controls/DlgWarningQuestion.h"
#include "desktop/manager/PreviewerManager.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/panels/PageOptions.h"
#include "desktop/panels/Previewer.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/panels/ZR_PanelView.h"
#include "desktop/web/ZRO_PopupManager.h"
#include "desktop/web/browser/BrowserWindows.h"
#include "desktop/web/ui/BrowserWindowList.h"
#include "desktop/web/ui/WB_MainFrame.h"
#include "desktop/web/ui/WB_View.h"
#include "platform/registry/Profile.h"
#include "platform/shell/Shell.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"
#include "platform/web/WebView.h"
#include "strings/VrDesktop.h"
#include "strings/VrToolbars.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using namespace pf::ui;

namespace {

// Runs the whole program for each test, together with a small HTTP server and a responder that
// answers modal requests, so nothing waits for a person. Tests act through the Desktop Manager
// `dm` or through real mouse and key events on `frame`, then wait for the visible result. A test
// that wants to answer a question itself replaces `scope` with a responder of its own.
class ProgramBrowser : public ProgramFixture
{
protected:
    // The handler picks its page by path alone. `/opener.html` calls window.open while it loads,
    // whereas `/` does so only when its button is clicked, so tests can choose between an
    // automatic pop-up and a clicked one. Both open `/popup.html`, and the number of requests for
    // that path tells whether a pop-up really loaded.
    ProgramBrowser()
        : server([](const LocalHttpRequest &r) {
            if (r.path == "/popup.html")
                return LocalHttpServer::page("Popup");
            if (r.path == "/error.html")
                return LocalHttpServer::page("Broken", "<script>noSuchFunction();</script>");
            if (r.path == "/opener.html")
                return LocalHttpServer::page(
                    "Opener", "<script>window.open('/popup.html','pop','width=300,height=200');</script>");
            if (r.path == "/")
                return LocalHttpServer::page("Start",
                    "<button "
                    "onclick=\"window.open('/popup.html','pop','width=300,height=200')\">go</button>");
            return LocalHttpServer::answer(404, "none");
        })
    {
    }

    // The order matters: the browser windows and the responder are in place before the program
    // starts, so a box raised during the start is already answered. If the start fails, the
    // assertion leaves early and `frame` and `dm` stay null.
    void SetUp() override
    {
        ProgramFixture::SetUp();
        InstallBrowserWindows();
        SetOwnPopupWindowSetting(1);
        scope = std::make_unique<ModalResponderScope>([this](const ModalRequest &r) {
            if (r.kind == ModalRequest::Kind::MessageBox)
                boxes << r.text;
            // Every request gets 0, whatever its kind; only message boxes leave their text in
            // `boxes`.
            return 0;
        });
        CDesktopManagerDocument *doc = nullptr;
        ASSERT_NO_FATAL_FAILURE(startWholeProgram(&app, &doc, {}, &verbs));
        frame = app->mainFrame();
        dm = doc->manager();
        // New windows from the command open as browser windows, not as
        // page tabs of a panel.
        if (CPageOptions *options = GetPageOptions())
            options->newPageFromNewPopupCommand = 0;
    }
    void TearDown() override
    {
        // The browser windows go first, so the program's own closing finds none left to ask about.
        // `app` is tested because a failed start may leave it null.
        CloseAllBrowserWindows();
        if (app)
            app->CloseDesktop(true);
        // The program is destroyed while the responder is still installed, so a box raised on the
        // way down is still answered; only then is the responder removed.
        app.reset();
        scope.reset();
        ProgramFixture::TearDown();
    }

    // The item of that name in a list the main window shows, laid out.
    bool shownItem(const QString &name, QAbstractItemView **list, QModelIndex *index) const
    {
        // Writes `list` and `index` only on success, so callers wait until it returns true before
        // they use either. The search is repeated from the frame on every call because opening a
        // folder may change which list is visible.
        for (QAbstractItemView *v : frame->findChildren<QAbstractItemView *>()) {
            if (!v->isVisible() || qobject_cast<QHeaderView *>(v) || !v->model())
                continue;
            // Without the recursive flag only the top level is searched, in the first column, and
            // the limit of 1 stops at the first exact name.
            const QModelIndexList found
                = v->model()->match(v->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
            // An item can be in the model before the view has given it a place. Its rectangle is
            // then invalid, and a click at its centre would miss, so such an item counts as not
            // shown yet.
            if (!found.isEmpty() && v->visualRect(found.first()).isValid()) {
                *list = v;
                *index = found.first();
                return true;
            }
        }
        return false;
    }

    LocalHttpServer server;
    // Declared before `app` and therefore destroyed after it, since the program is given this
    // object's address at the start.
    std::unique_ptr<ModalResponderScope> scope;
    // The folders' menus' verbs; nothing set, each fails.
    FakeVerbHandler verbs;
    std::unique_ptr<CDesktopApp> app;
    // `frame` and `dm` are plain pointers taken from `app` and its document; they are not owned
    // here and must not be used after `app` is reset.
    CZR_MainFrame *frame = nullptr;
    CZRO_DesktopManager *dm = nullptr;
    QStringList boxes;
};

} // namespace

// An address typed in the bar that names a ZIP file opens the archive as a
// folder, as a double click on it does; it is no "not accessible" folder.
TEST_F(ProgramBrowser, ATypedZipPathOpensTheArchiveAsAFolder)
{
    vrtest::TempDir tmp;
    vrtest::writeFileBytes(tmp.file(QStringLiteral("readme.txt")), "hello\n");
    // The `j` option stores the file without its directories, so the archive holds `readme.txt` at
    // its top level. A missing or failing tool ends the test here and not later with a misleading
    // folder error.
    ASSERT_EQ(vrtest::runTool(QStringLiteral("zip"),
                  { QStringLiteral("-qj"), tmp.file(QStringLiteral("notes.zip")),
                      tmp.file(QStringLiteral("readme.txt")) }),
        0);
    const QString zip = tmp.file(QStringLiteral("notes.zip"));
    // Boxes from the program's start are dropped, so the comparison below concerns this one open.
    boxes.clear();
    dm->OpenAddress(zip, 2);
    EXPECT_EQ(boxes, QStringList {});
    CZR_PanelApp *panel = dm->GetActivePanel();
    ASSERT_NE(panel, nullptr);
    // The folder is shown some time after the call returns, and there may be no active view until
    // then, hence the null test inside the wait and again in the failure text.
    ASSERT_TRUE(vrtest::waitUntil([&] {
        return panel->activeView() && panel->activeView()->CurrentFolder(CZR_Panel::TreePane) == zip;
    })) << (panel->activeView() ? panel->activeView()->CurrentFolder(CZR_Panel::TreePane).toStdString() : "");
}

// A double click on a file in a folder section's list opens it once: one
// open, one answer (a "Cannot open" box when nothing takes the file).
TEST_F(ProgramBrowser, ADoubleClickOnAFileInTheListOpensItOnce)
{
    vrtest::TempDir tmp;
    vrtest::writeFileBytes(tmp.file(QStringLiteral("note.zzq")), "no program opens this\n");
    dm->OpenAddress(tmp.path(), 2);
    CZR_PanelApp *panel = dm->GetActivePanel();
    ASSERT_NE(panel, nullptr);
    QAbstractItemView *list = nullptr;
    QModelIndex file;
    ASSERT_TRUE(vrtest::waitUntil([&] { return shownItem(QStringLiteral("note.zzq"), &list, &file); }));
    QStringList opened;
    // Records each open as verb, space and target, such as `open` followed by the file's full
    // path, so a second open would show up as a second entry.
    verbs.onExecute = [&](const QString &target, const QString &verb, const QString &, const QString &) {
        opened << verb + QLatin1Char(' ') + target;
        return 33;
    };
    // visualRect gives viewport coordinates, so the mouse events below go to the viewport and not
    // to the list widget around it.
    const QPoint at = list->visualRect(file).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    // The result is kept and asserted only later. The handler refers to locals of this test while
    // `verbs` belongs to the fixture, so it has to be cleared before any assertion can leave the
    // function.
    const bool one = vrtest::waitUntil([&] { return !opened.isEmpty(); });
    // Whatever the double click queued has run once the loop is empty.
    bool drained = false;
    // A zero timer fires after the events already waiting. Without this pass a second, queued open
    // could arrive after the comparison and go unnoticed.
    QTimer::singleShot(0, [&] { drained = true; });
    vrtest::waitUntil([&] { return drained; });
    verbs.onExecute = {};
    ASSERT_TRUE(one);
    EXPECT_EQ(opened, QStringList { QStringLiteral("open ") + tmp.file(QStringLiteral("note.zzq")) });
}

// In a folder the keys go where the mouse goes: a folder opened from the
// list is a step of the desktop's history, so Back and Forward light up,
// and Alt+Left and Alt+Right take those steps.
TEST_F(ProgramBrowser, AltLeftAndAltRightStepThroughTheFoldersOpened)
{
    vrtest::TempDir tmp;
    QDir().mkpath(tmp.file(QStringLiteral("inner")));
    vrtest::writeFileBytes(tmp.file(QStringLiteral("inner/x.txt")), "x\n");
    dm->OpenAddress(tmp.path(), 2);
    CZR_PanelApp *panel = dm->GetActivePanel();
    ASSERT_NE(panel, nullptr);
    // Reads the list pane's folder, or an empty string while the panel has no active view, so the
    // waits below can poll it from the start.
    const auto shown = [&] {
        return panel->activeView() ? panel->activeView()->CurrentFolder(CZR_Panel::ListPane) : QString();
    };
    ASSERT_TRUE(vrtest::waitUntil([&] { return shown() == tmp.path(); })) << shown().toStdString();
    // Asks the manager for a command's state as a menu or toolbar would. Both flags start false,
    // so a command that nothing enables reads as disabled.
    const auto state = [&](unsigned id) {
        bool e = false, c = false;
        dm->OnUpdateCommandUI(id, 0, &e, &c);
        return e;
    };
    // The user opens the subfolder from the list.
    QAbstractItemView *list = nullptr;
    QModelIndex folder;
    ASSERT_TRUE(vrtest::waitUntil([&] { return shownItem(QStringLiteral("inner"), &list, &folder); }));
    const QPoint at = list->visualRect(folder).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(vrtest::waitUntil([&] { return shown() == tmp.file(QStringLiteral("inner")); }))
        << shown().toStdString();
    // Waited for separately, because the folder can be visible before the history has taken the
    // step. Forward must still be off: opening a folder is a new step with nothing after it.
    EXPECT_TRUE(vrtest::waitUntil([&] { return state(ID_DESKTOP_BACK); })) << "Back lights up";
    EXPECT_FALSE(state(ID_DESKTOP_FORWARD));
    EXPECT_TRUE(state(ID_WEB_BACK)) << "so does Go Back, whose key is Alt+Left";
    frame->activateWindow();
    // The key goes to the native window handle and not to a chosen widget, so it takes the usual
    // route through focus and shortcuts. That is why the frame is activated first.
    QTest::keyClick(frame->windowHandle(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_TRUE(vrtest::waitUntil([&] { return shown() == tmp.path(); })) << shown().toStdString();
    EXPECT_TRUE(vrtest::waitUntil([&] { return state(ID_DESKTOP_FORWARD); }));
    QTest::keyClick(frame->windowHandle(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_TRUE(vrtest::waitUntil([&] { return shown() == tmp.file(QStringLiteral("inner")); }))
        << shown().toStdString();
}

// The list's sort, chosen with a click on its header, stays when a folder
// is opened from the list and when the user comes back.
TEST_F(ProgramBrowser, TheSortChosenInTheHeaderStaysOverFolderChanges)
{
    vrtest::TempDir tmp;
    QDir().mkpath(tmp.file(QStringLiteral("inner")));
    vrtest::writeFileBytes(tmp.file(QStringLiteral("inner/x.txt")), "x\n");
    vrtest::writeFileBytes(tmp.file(QStringLiteral("big.txt")), QByteArray(5000, 'b'));
    dm->OpenAddress(tmp.path(), 2);
    CZR_PanelApp *panel = dm->GetActivePanel();
    ASSERT_NE(panel, nullptr);
    const auto shown = [&] {
        return panel->activeView() ? panel->activeView()->CurrentFolder(CZR_Panel::ListPane) : QString();
    };
    ASSERT_TRUE(vrtest::waitUntil([&] { return shown() == tmp.path(); }));
    // The subfolder seen once before, with the sort of the time.
    const auto openInner = [&] {
        QAbstractItemView *list = nullptr;
        QModelIndex folder;
        if (!vrtest::waitUntil([&] { return shownItem(QStringLiteral("inner"), &list, &folder); }))
            return false;
        const QPoint at = list->visualRect(folder).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        return vrtest::waitUntil([&] { return shown() == tmp.file(QStringLiteral("inner")); });
    };
    const auto goBack = [&] {
        frame->activateWindow();
        QTest::keyClick(frame->windowHandle(), Qt::Key_Left, Qt::AltModifier);
        return vrtest::waitUntil([&] { return shown() == tmp.path(); });
    };
    // This first visit happens before the sort is chosen. A sort remembered for `inner` from that
    // time would come back on the second visit and fail the checks below.
    ASSERT_TRUE(openInner());
    ASSERT_TRUE(goBack());
    dm->OnCommand(ID_VIEW_DETAILS, 0);
    // Finds the details list's header as the first visible horizontal one with more than three
    // columns. It is called afresh for each check, since a folder change may replace the header;
    // the pointer `h` serves for the click only.
    const auto header = [&]() -> QHeaderView * {
        for (QHeaderView *h : frame->findChildren<QHeaderView *>())
            if (h->isVisible() && h->orientation() == Qt::Horizontal && h->count() > 3)
                return h;
        return nullptr;
    };
    ASSERT_TRUE(vrtest::waitUntil([&] { return header() != nullptr; }));
    QHeaderView *h = header();
    const int sizeColumn = 1;
    // The point lies 10 pixels inside the column's left edge and 5 down, which keeps the press off
    // the border where it would resize the column and not sort by it.
    QTest::mouseClick(
        h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(sizeColumn) + 10, 5));
    ASSERT_TRUE(
        vrtest::waitUntil([&] { return header() && header()->sortIndicatorSection() == sizeColumn; }));
    // Whichever direction the click produced is taken as the reference. What matters is that
    // column and direction stay the same, not which direction comes first.
    const Qt::SortOrder order = header()->sortIndicatorOrder();
    ASSERT_TRUE(openInner());
    ASSERT_TRUE(vrtest::waitUntil([&] { return header() != nullptr; }));
    EXPECT_EQ(header()->sortIndicatorSection(), sizeColumn);
    EXPECT_EQ(header()->sortIndicatorOrder(), order);
    EXPECT_TRUE(header()->isSortIndicatorShown());
    ASSERT_TRUE(goBack());
    ASSERT_TRUE(vrtest::waitUntil([&] { return header() != nullptr; }));
    EXPECT_EQ(header()->sortIndicatorSection(), sizeColumn);
    EXPECT_EQ(header()->sortIndicatorOrder(), order);
}

// Follows one session from start to end, each part building on the last: a window is opened, an
// address typed, a pop-up opened from the page, and then three attempts are made to close the
// program, of which only the last goes through.
TEST_F(ProgramBrowser, NewWindowLoadsATypedAddressOpensPopupsAndClosesWithTheProgram)
{
    ASSERT_EQ(GetBrowserWindowCount(), 0);
    dm->OnCommand(32863, 0);
    ASSERT_EQ(GetBrowserWindowCount(), 1);
    CWB_MainFrame *browser = GetBrowserWindowFrame(0);
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(browser));
    ASSERT_NE(browser->findChild<QToolBar *>(QStringLiteral("59392")), nullptr);
    auto *edit = browser->findChild<QLineEdit *>(QStringLiteral("59451"));
    ASSERT_NE(edit, nullptr);

    const QString address = QStringLiteral("http://localhost:%1/").arg(server.port());
    // The spy is attached before Return is pressed, so a quick answer from the local server cannot
    // finish loading unobserved.
    QSignalSpy finished(browser->GetBrowserView()->browser(), &pf::web::WebView::loadFinished);
    edit->setText(address);
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_TRUE(finished.wait(20000));
    // The caption joins the page's title `Start` with a fixed suffix, and it may follow the load
    // signal a little later, so it is waited for.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return browser->windowTitle() == QLatin1String("Start - Velunor Desktop Browser Window"); },
        5000))
        << browser->windowTitle().toStdString();
    auto *zone = browser->findChild<QLabel *>(QStringLiteral("pane4"));
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->text(), QStringLiteral("Local Intranet"));

    // A click in the page remembers its address; one elsewhere forgets it.
    const QList<QWidget *> inner = browser->GetBrowserView()->browser()->findChildren<QWidget *>();
    ASSERT_FALSE(inner.isEmpty());
    // The click goes to the last inner widget of the web view, because a synthetic event sent to
    // the outer widget would not pass down to the child that handles the mouse.
    QTest::mouseClick(inner.last(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(dm->keys().rememberedWebViewText(), address);
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_TRUE(dm->keys().rememberedWebViewText().isEmpty());

    // A scripted click is no user's: with the blocker on it would count as
    // one only inside the time after real input, which a loaded machine can
    // pass. The blocker's own rules are tested with it.
    dm->managers().popupManager()->setEnabled(false);
    bool clicked = false;
    browser->GetBrowserView()->browser()->click(4, [&](bool ok) { clicked = ok; });
    // The new window and the click's callback can come in either order, so both are awaited. The
    // callback also writes to the local `clicked`, which must still exist then.
    ASSERT_TRUE(QTest::qWaitFor([&] { return GetBrowserWindowCount() == 2 && clicked; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.count("/popup.html") == 1; }, 10000));

    // The program's close: a window busy in a dialog of its own refuses it
    // with a word; then the user is asked, and No keeps everything open.
    QStringList asked;
    // Captured by reference, so the answer can change between the closing attempts without
    // installing another responder.
    int answer = MessageDialogBase::IDOK;
    // The old responder is removed before the new one is built. A plain assignment would construct
    // the new one first and destroy the old one after it.
    scope.reset();
    scope = std::make_unique<ModalResponderScope>([&](const ModalRequest &r) {
        if (auto *dlg = dynamic_cast<CDlgWarningQuestion *>(r.dialog)) {
            asked << dlg->m_strMessage;
            return answer;
        }
        return 0;
    });
    // Between these two calls the browser window counts as busy. Two windows are open but only one
    // is busy, so the message carries 1, and the single entry in `asked` shows that the closing
    // stopped before the general question.
    browser->BeginCommand();
    frame->close();
    browser->EndCommand();
    EXPECT_EQ(asked,
        QStringList { pf::loadString(IDS_POPUPS_WITH_DIALOGS_BEFORE_CLOSING, { QStringLiteral("1") }) });
    asked.clear();
    answer = MessageDialogBase::IDC_NO;
    frame->close();
    // With nothing busy the count covers the first window and its pop-up, which makes 2.
    EXPECT_EQ(asked, QStringList { pf::loadString(IDS_OPEN_POPUP_WEB_WINDOWS, { QStringLiteral("2") }) });
    EXPECT_EQ(GetBrowserWindowCount(), 2);
    EXPECT_TRUE(frame->isVisible()) << "the program stays";
    EXPECT_FALSE(app->isCloseConfirmed());

    // Yes closes every browser window with the program.
    asked.clear();
    answer = MessageDialogBase::IDOK;
    frame->close();
    EXPECT_EQ(asked.size(), 1);
    // The windows may disappear only after the close call has returned, so the count is given time
    // to reach 0.
    EXPECT_TRUE(QTest::qWaitFor([&] { return GetBrowserWindowCount() == 0; }, 5000));
}

// An open dialog box and a browser window: both are counted in one question.
TEST_F(ProgramBrowser, ClosingWithADialogAndABrowserWindowOpenAsksAboutBoth)
{
    dm->OnCommand(32863, 0);
    ASSERT_EQ(GetBrowserWindowCount(), 1);
    // The dialog is shown without being run modally, so the test goes on while it is open.
    QDialog dialog(frame);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QStringList asked;
    scope.reset();
    scope = std::make_unique<ModalResponderScope>([&](const ModalRequest &r) {
        if (auto *dlg = dynamic_cast<CDlgWarningQuestion *>(r.dialog)) {
            asked << dlg->m_strMessage;
            // The cast gives both returns of the lambda the type int; its return type is deduced,
            // and an enumerator beside the plain 0 would not compile.
            return int(MessageDialogBase::IDC_NO);
        }
        return 0;
    });
    // Asks for permission to close directly, without closing the frame. The refusal must come from
    // one question carrying both counts, one dialog and one browser window, and not from two
    // questions in a row.
    EXPECT_FALSE(app->PrepareToClose(false));
    EXPECT_EQ(asked,
        QStringList {
            pf::loadString(IDS_OPEN_DIALOGS_AND_POPUPS, { QStringLiteral("1"), QStringLiteral("1") }) });
    EXPECT_EQ(GetBrowserWindowCount(), 1);
}

// Opens the same self-opening page twice in the first panel's previewer, first with the blocker
// off and then with it on. The first half proves that the page really does produce a window, which
// gives the absence of one in the second half its meaning.
TEST_F(ProgramBrowser, APreviewPagesNewWindowOpensAsABrowserWindow)
{
    CZR_PanelApp *panel = dm->paneLayout().panelAt(0);
    ASSERT_NE(panel, nullptr);
    IPreviewer *own = panel->preview().ownPreviewer();
    ASSERT_NE(own, nullptr);
    // An automatic pop-up: the blocker's own rules are tested with it.
    dm->managers().popupManager()->setEnabled(false);
    ASSERT_EQ(GetBrowserWindowCount(), 0);
    previewer_ops::Open(own, QString::fromUtf8(server.url("/opener.html")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.count("/popup.html") == 1; }, 20000))
        << "the page's window.open was routed";
    ASSERT_EQ(GetBrowserWindowCount(), 1);
    CWB_View *view = GetBrowserWindowFrame(0)->GetBrowserView();
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->GetPageTitle() == QLatin1String("Popup"); }, 20000));

    // Refused by the blocker: no window.
    CloseAllBrowserWindows();
    dm->managers().popupManager()->setEnabled(true);
    // The first half has already raised this counter, so the second half compares with its value
    // at this point and not with zero.
    const int before = server.count("/popup.html");
    // The added query makes the address differ from the one already loaded, so the wait below can
    // tell the new page from the old.
    previewer_ops::Open(own, QString::fromUtf8(server.url("/opener.html")) + QStringLiteral("?again"));
    // Loaded whole, so its script has run.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Both conditions are needed: the old page may still report a complete state, and the
            // new address may be in place before the page's script has run.
            QString location;
            previewer_ops::Location(own, &location);
            return location.endsWith(QLatin1String("?again"))
                && previewer_ops::WebCommand(own, web_command::ReadyState, 0)
                == web_command::ReadyStateComplete;
        },
        20000));
    EXPECT_EQ(GetBrowserWindowCount(), 0);
    EXPECT_EQ(server.count("/popup.html"), before);
}

TEST_F(ProgramBrowser, ARequestKeptToItsWindowGetsTheDesktopsPreviewerThere)
{
    // The size is picked so that the later comparison means something: the previewer's window has
    // to take 420 by 310 from the requesting widget.
    QWidget requesting;
    requesting.resize(420, 310);
    requesting.show();
    const int retired = dm->panelSide().previewerManager().retiredCount();
    int event = 0;
    CWB_View *view = nullptr;
    IPreviewer *previewer = nullptr;
    constexpr std::uint32_t kNeverABrowserWindow = 0x20000000;
    // With this flag the answer is 2: the previewer is filled in, the view stays null and no
    // browser window is counted.
    ASSERT_EQ(OpenBrowserRequest(&requesting, 0, kNeverABrowserWindow, &event, &view, &previewer), 2);
    ASSERT_NE(previewer, nullptr);
    EXPECT_EQ(view, nullptr);
    EXPECT_EQ(GetBrowserWindowCount(), 0);
    QWidget *window = previewer_ops::Window(previewer);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), &requesting);
    EXPECT_EQ(window->size(), requesting.size());
    EXPECT_EQ(previewer->GetActiveViewerType(), viewer_type::WebPage) << "its web viewer waits for the page";
    // The first panel's previewer gave its viewers.
    IPreviewer *first = dm->paneLayout().panelAt(0)->preview().ownPreviewer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(previewer->GetViewerCount(), first->GetViewerCount());
    // `adopt` takes over the reference the request handed out without adding one, so giving the
    // previewer back uses up exactly that reference.
    EXPECT_EQ(dm->ReleasePreviewer(pf::ComPtr<IPreviewer>::adopt(previewer)), pf::S_OK);
    EXPECT_EQ(dm->panelSide().previewerManager().retiredCount(), retired + 1);
    EXPECT_NE(window->parentWidget(), &requesting) << "a retired previewer leaves the window";
    EXPECT_EQ(dm->ReleasePreviewer(nullptr), pf::E_INVALIDARG);
}

// Asked through the browser windows' interface, the request hands its
// caller the one reference it hands out itself, and with no caller to take
// the previewer it goes back to the Desktop Manager.
TEST_F(ProgramBrowser, ARequestAnsweredWithAPreviewerHandsOverOneReference)
{
    QWidget requesting;
    requesting.resize(420, 310);
    requesting.show();
    constexpr std::uint32_t kNeverABrowserWindow = 0x20000000;
    // Reads a reference count by raising and lowering it again. The number includes the temporary
    // reference, so an object held once reads as 2; two readings made this way can still be
    // compared with each other.
    const auto countOf = [](pf::IUnknown *p) {
        const pf::u32 n = p->AddRef();
        p->Release();
        return n;
    };
    int event = 0;
    CWB_View *view = nullptr;
    IPreviewer *direct = nullptr;
    ASSERT_EQ(OpenBrowserRequest(&requesting, 0, kNeverABrowserWindow, &event, &view, &direct), 2);
    // Taken while the direct request's reference is held, this is the yardstick for the interface:
    // an extra reference there would make its reading one higher.
    const pf::u32 handedOut = countOf(direct);
    EXPECT_EQ(dm->ReleasePreviewer(pf::ComPtr<IPreviewer>::adopt(direct)), pf::S_OK);

    IBrowserWindows *windows = browserWindows();
    ASSERT_NE(windows, nullptr);
    pf::IUnknown *target = nullptr;
    ASSERT_EQ(windows->OpenBrowserRequest(&requesting, 0, kNeverABrowserWindow, &event, &target), 2);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(countOf(target), handedOut);
    // The interface hands the object out as plain IUnknown; the cast relies on the answer 2
    // meaning a previewer.
    EXPECT_EQ(
        dm->ReleasePreviewer(pf::ComPtr<IPreviewer>::adopt(static_cast<IPreviewer *>(target))), pf::S_OK);

    const int retired = dm->panelSide().previewerManager().retiredCount();
    // With null in place of the out pointer the answer is still 2, but the previewer is retired at
    // once, so the retired count rises by one without a release from here.
    EXPECT_EQ(windows->OpenBrowserRequest(&requesting, 0, kNeverABrowserWindow, &event, nullptr), 2);
    EXPECT_EQ(dm->panelSide().previewerManager().retiredCount(), retired + 1);
}

// A page tab's content: the Desktop Manager's previewer for the window,
// with the first panel's viewers, and nothing without the previewer flag.
TEST_F(ProgramBrowser, APageTabsContentIsTheDesktopsPreviewerForItsWindow)
{
    QWidget host;
    host.resize(300, 200);
    host.show();
    IBrowserWindows *windows = browserWindows();
    ASSERT_NE(windows, nullptr);
    // A deliberately invalid, non-null start value: finding null afterwards proves that the call
    // clears the pointer even when it makes nothing. It is compared but not dereferenced.
    IPreviewer *made = reinterpret_cast<IPreviewer *>(1);
    EXPECT_EQ(windows->CreatePageContent(nullptr, &host, nullptr, 0, &made), 0);
    EXPECT_EQ(made, nullptr);
    ASSERT_EQ(
        windows->CreatePageContent(nullptr, &host, nullptr, IBrowserWindows::kPageContentPreviewer, &made),
        2);
    ASSERT_NE(made, nullptr);
    QWidget *window = previewer_ops::Window(made);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), &host);
    IPreviewer *first = dm->paneLayout().panelAt(0)->preview().ownPreviewer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(made->GetViewerCount(), first->GetViewerCount());
    EXPECT_EQ(dm->ReleasePreviewer(pf::ComPtr<IPreviewer>::adopt(made)), pf::S_OK);
}

TEST_F(ProgramBrowser, APreviewerAskedForInsideAWebViewNamesItsPageToTheViews)
{
    auto *doc = dynamic_cast<CDesktopManagerDocument *>(app->document());
    ASSERT_NE(doc, nullptr);
    CShellBrowserEngine *engine = doc->engine();
    ASSERT_NE(engine, nullptr);
    QWidget page;
    // The property marks this widget as a web view, and its window title carries the page's
    // address. `view` has neither itself, so the address can only be found by going from the
    // requested window up to its parent.
    page.setProperty("vrWindowClass", QByteArrayLiteral("VrView:WebView"));
    page.setWindowTitle(QStringLiteral("http://127.0.0.1/inside"));
    QWidget view(&page);
    view.resize(200, 100);
    QWidget elsewhere;
    struct Case
    {
        QWidget *window;
        QByteArray text;
    };
    // The order counts: the widget outside any web view comes second, so its empty text also shows
    // that the address from the first case was replaced and not left standing.
    for (const Case &c : { Case { &view, "http://127.0.0.1/inside" }, Case { &elsewhere, "" } }) {
        pf::IUnknown *object = nullptr;
        ASSERT_EQ(engine->hostBrowser().GetPreviewer(c.window, &object), pf::S_OK);
        ASSERT_NE(object, nullptr);
        char buffer[64];
        // With no buffer the call returns the length without the terminator, 23 for the first
        // case's address; with a buffer it copies the text and returns 0. The 64 bytes leave ample
        // room for both cases.
        EXPECT_EQ(int(engine->hostBrowser().GetLocationText(nullptr, 0)), c.text.size());
        ASSERT_EQ(engine->hostBrowser().GetLocationText(buffer, sizeof buffer), 0);
        EXPECT_EQ(QByteArray(buffer), c.text);
        EXPECT_EQ(engine->hostBrowser().RegisterPreviewer(object), pf::S_OK) << "handed back";
        object->Release();
    }
}

TEST_F(ProgramBrowser, AToolsScriptRunsInTheActivePanelsWebPage)
{
    CZR_PanelApp *panel = dm->paneLayout().panelAt(0);
    ASSERT_NE(panel, nullptr);
    // The script is aimed at the active panel, so the panel is made active before its page is
    // loaded.
    dm->OnActivatePanel(panel);
    IPreviewer *own = panel->preview().ownPreviewer();
    ASSERT_NE(own, nullptr);
    previewer_ops::Open(own, QString::fromUtf8(server.url("/popup.html")));
    QString title;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return pf::succeeded(previewer_ops::Title(own, &title)) && title == QLatin1String("Popup"); },
        20000));
    ASSERT_EQ(panel->activePreview(), own);
    // A javascript address runs in the page already shown. The `void` discards the expression's
    // value, which could otherwise replace the page's content; the changed title is then the
    // visible proof that the script ran there.
    EXPECT_TRUE(dm->OpenLinkText(QStringLiteral("javascript:void(document.title='ran')"), QString()));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return pf::succeeded(previewer_ops::Title(own, &title)) && title == QLatin1String("ran"); },
        20000))
        << title.toStdString();
}

// The start offers to make the program the default browser until the user
// unticks "Always perform this check".
TEST_F(ProgramFixture, StartOffersToBecomeTheDefaultBrowserUntilToldNotTo)
{
    ModalResponderScope scope([](const ModalRequest &) { return 0; });
    int asked = 0;
    // Each call builds, starts and closes a program of its own, so the choice made in one run can
    // reach the next only through what the program has stored. Over the three calls `asked` goes
    // 1, 2, 2.
    const auto start = [&](bool untick) {
        DesktopAppEnvironment environment = quietEnvironment();
        environment.instanceChannel = QStringLiteral("-");
        environment.documentFactory = CDesktopManagerDocument::programFactory();
        environment.defaultBrowserQuestion = [&, untick](bool *always) {
            ++asked;
            EXPECT_TRUE(*always) << "the box starts ticked";
            *always = !untick;
            return 7; // No
        };
        auto app = std::make_unique<CDesktopApp>(QStringList {}, nullptr, environment);
        ASSERT_TRUE(app->InitInstance());
        app->CloseDesktop(true);
    };
    start(false);
    EXPECT_EQ(asked, 1);
    start(true);
    EXPECT_EQ(asked, 2) << "still asked: the box was ticked";
    start(false);
    EXPECT_EQ(asked, 2) << "not asked once the box was unticked";
}

// "Display a notification about every script error" (the first panel's
// previewer's bit, inverted) decides whether a browser window tells of a
// page's script error.
// "New WEB Popup window" and the web view's home and search commands go to
// the desktop's home and search pages; a new window starts on the home page
// only while the Internet options' "Default Content of New Popup Window"
// says "Home".
TEST_F(ProgramBrowser, NewWindowsAndTheHomeAndSearchCommandsGoToTheDesktopsPages)
{
    const QString home = QString::fromUtf8(server.url("/"));
    // The error page merely serves as a second address that differs from the home page; its script
    // error plays no part here.
    const QString search = QString::fromUtf8(server.url("/error.html"));
    dm->values().setPageAddresses(home, search);
    dm->managers().pageOptions()->newPageFromNewPopupCommand = 0;
    pf::Profile &profile = pf::Profile::program();
    const auto shows = [](CWB_MainFrame *browser, const QString &address) {
        return QTest::qWaitFor([&] { return browser->GetBrowserView()->location() == address; }, 20000);
    };
    // The value 1 gives the home page and 0 a blank one. Blank comes last on purpose, so the
    // window used below starts on neither the home nor the search page and each command has to
    // navigate visibly.
    for (const int content : { 1, 0 }) {
        SCOPED_TRACE(content);
        profile.WriteProfileInt(
            CZRO_InternetOptions::popupContentSection(), CZRO_InternetOptions::popupContentEntry(), content);
        dm->OnCommand(32863, 0);
        CWB_MainFrame *browser = GetBrowserWindowFrame(GetBrowserWindowCount() - 1);
        ASSERT_NE(browser, nullptr);
        EXPECT_TRUE(shows(browser, content == 1 ? home : QStringLiteral("about:blank")))
            << browser->GetBrowserView()->location().toStdString();
    }
    CWB_MainFrame *browser = GetBrowserWindowFrame(GetBrowserWindowCount() - 1);
    ASSERT_NE(browser, nullptr);
    // Command 5 leads to the search page and 7 back to the home page. The search comes first, so
    // the second step again has somewhere to go.
    EXPECT_TRUE(browser->GetBrowserView()->OnAppCommand(5));
    EXPECT_TRUE(shows(browser, search)) << browser->GetBrowserView()->location().toStdString();
    EXPECT_TRUE(browser->GetBrowserView()->OnAppCommand(7));
    EXPECT_TRUE(shows(browser, home)) << browser->GetBrowserView()->location().toStdString();
    // Leaves the stored entry at 0, so later windows opened with this profile start blank.
    profile.WriteProfileInt(
        CZRO_InternetOptions::popupContentSection(), CZRO_InternetOptions::popupContentEntry(), 0);
}

TEST_F(ProgramBrowser, AScriptErrorIsToldOnlyWhileTheOptionsSaySo)
{
    IOptionsOwners *owners = dm->states().optionsOwners();
    ASSERT_TRUE(owners);
    // The whole settings word is kept: each case changes only the script error bit in a copy of
    // it, and the last line puts the original back.
    const pf::u32 word = owners->previewerSettings();
    for (const bool shown : { true, false }) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        // The bit means off, so showing errors clears it and hiding them sets it. It is set before
        // the window is opened, and each case opens a new window, so status text from the first
        // case cannot leak into the second.
        owners->setPreviewerSettings(
            shown ? word & ~previewerScriptErrorsOff : word | previewerScriptErrorsOff);
        dm->OnCommand(32863, 0);
        CWB_MainFrame *browser = GetBrowserWindowFrame(GetBrowserWindowCount() - 1);
        ASSERT_NE(browser, nullptr);
        QSignalSpy finished(browser->GetBrowserView()->browser(), &pf::web::WebView::loadFinished);
        browser->GetBrowserView()->Navigate2(QString::fromUtf8(server.url("/error.html")));
        ASSERT_TRUE(finished.wait(20000));
        // The page calls a function that does not exist, so its name in the status text identifies
        // this very error. The hidden case has to wait its full 1.5 seconds, because silence can
        // only be judged after some time has passed.
        const auto told = [&] {
            return browser->GetBrowserView()->statusText().contains(QLatin1String("noSuchFunction"));
        };
        if (shown)
            EXPECT_TRUE(QTest::qWaitFor(told, 5000)) << browser->GetBrowserView()->statusText().toStdString();
        else
            EXPECT_FALSE(QTest::qWaitFor(told, 1500)) << "not told";
    }
    owners->setPreviewerSettings(word);
}
