// VR_SHOT_DIR=<dir> on a display with a window manager: pictures of the
// whole screen with each of the web tools' windows shown (the Popup
// Manager's six pages and its add-filter dialog, the two headline mail
// dialogs, the login list page and the Login Properties sheet), taken with `import -window root`.

#include "desktop/controls/CtrlTab2D.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/controls/DlgSendLinks.h"
#include "desktop/web/mail/MailLinks.h"
#include "desktop/web/ui/LoginPages.h"
#include "desktop/web/ui/PopupPages.h"
#include "platform/registry/Registry.h"
#include "platform/ui/ModalResponder.h"
#include "tests/desktop/web/ui/TestLoginStore.h"
#include "tests/support/GTestQt.h"
#include "tests/support/TestDesktopServices.h"

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QTreeWidget>

namespace {

// True only when the window got exposed and the picture program ended with exit code 0. A program
// that cannot be started gives a negative code from QProcess::execute and so counts as a failure
// too.
bool shoot(QWidget *window, const QString &file)
{
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    // Drawn once more after the window manager placed the window.
    QTest::qWait(300); // Fixed wait: the frame and the first paint have no signal to wait for.
    // Handles what is still queued, since execute then blocks: this process paints nothing more
    // until the picture has been taken.
    QApplication::processEvents();
    return QProcess::execute(
               QStringLiteral("import"), { QStringLiteral("-window"), QStringLiteral("root"), file })
        == 0;
}

} // namespace

TEST(WebToolsShots, EveryWindow)
{
    const QString dir = qEnvironmentVariable("VR_SHOT_DIR");
    // Without the variable the test is skipped, so an ordinary run needs neither a display nor the
    // picture program.
    if (dir.isEmpty())
        GTEST_SKIP() << "VR_SHOT_DIR not set";
    vrtest::TempDir temp;
    // The program's registry is swapped for one kept in a temporary file, so that the manager and
    // its pages do not touch real settings. The old one is held here and put back on the last
    // line, while the temporary folder still exists.
    auto previous
        = pf::Registry::replaceProgram(std::make_unique<pf::Registry>(temp.file(QStringLiteral("r"))));
    popuppages::RegisterPopupPages();
    TestDesktopServices services;
    CZRO_PopupManager manager(services);
    PopupFilterList urls { { true, QStringLiteral("*.adserver.*") },
        { false, QStringLiteral("*/banner?.htm") } };
    manager.setList(popup::UrlBlackList, urls);
    manager.setList(popup::TitleBlackList, { { true, QStringLiteral("*casino*") } });
    manager.setList(popup::UrlExclusions, { { true, QStringLiteral("*.example.org/*") } });
    manager.setList(popup::TitleExclusions, { { true, QStringLiteral("Mail - *") } });
    manager.CheckEvent(popup::EventWhileLoading);
    manager.CheckTitle(QStringLiteral("Big casino deals"), QStringLiteral("http://casino.test/"));
    manager.CheckUrl(QStringLiteral("Ad"), QStringLiteral("http://x.adserver.net/a"));
    CCtrlTab2DDlg dialog;
    dialog.setWindowTitle(QStringLiteral("Desktop Manager - Popup Manager"));
    // Set before the pages are created and shown, so that page changes are passed on to the
    // manager from the start. It captures locals by reference, which is sound because the dialog
    // does not outlive this function.
    dialog.PageActivateCallback
        = [&](void *, CCtrlTab2DDlgPage *page, bool shown) { manager.OnPageNotify(&dialog, page, shown); };
    manager.CreatePropertyPages(&dialog, nullptr);
    dialog.resize(680, 520);
    dialog.move(40, 40);
    dialog.show();
    // Row and tab are the two coordinates of SelectTab. Rows 1 and 2 have two tabs each and rows 0
    // and 3 one, which makes the six pages.
    const struct
    {
        int row, tab;
        const char *name;
    } tabs[] = { { 0, 0, "popup-general" }, { 1, 0, "popup-url-black" }, { 1, 1, "popup-title-black" },
        { 2, 0, "popup-url-exclusions" }, { 2, 1, "popup-title-exclusions" }, { 3, 0, "popup-log" } };
    for (const auto &t : tabs) {
        dialog.container()->SelectTab(t.row, t.tab);
        // EXPECT rather than ASSERT, so one failed picture does not cost the others.
        EXPECT_TRUE(shoot(&dialog, dir + QLatin1Char('/') + QLatin1String(t.name) + QStringLiteral(".png")));
    }
    // The pages are released while both the dialog and the manager still exist.
    manager.ReleasePropertyPages(&dialog, false);
    // Each window is hidden when done, since a picture covers the whole screen and would otherwise
    // show it behind the next window.
    dialog.hide();

    CDlgPopupAddFilter add(&manager, true);
    add.m_title = QStringLiteral("Big casino deals");
    add.m_url = QStringLiteral("http://casino.test/");
    // Called after the members are set, because it is what carries them into the dialog's
    // controls.
    add.FillWindows();
    add.move(60, 60);
    add.show();
    EXPECT_TRUE(shoot(&add, dir + QStringLiteral("/popup-add-filter.png")));
    add.hide();

    CDlgSendHeadlineLink one;
    one.m_title = QStringLiteral("Rain and wind tomorrow");
    one.m_link = QStringLiteral("http://weather.test/rain");
    one.m_hasDescription = true;
    one.move(60, 60);
    // Takes the user's place in DoModal: the dialog is pictured and then rejected, so the call
    // returns by itself. The scope lasts to the end of the test and serves both mail dialogs;
    // their object names keep the two files apart.
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
        EXPECT_TRUE(shoot(request.dialog,
            dir + QStringLiteral("/mail-") + request.dialog->objectName() + QStringLiteral(".png")));
        request.dialog->reject();
        return 0;
    });
    one.DoModal();
    std::vector<HeadlineMailItem> items {
        { QStringLiteral("Rain and wind tomorrow"), QStringLiteral("http://weather.test/rain"), {}, {}, 1 },
        { QStringLiteral("Sunny weekend"), QStringLiteral("http://weather.test/sun"), {}, {}, 0 },
        { QStringLiteral("Storm warning"), QStringLiteral("http://weather.test/storm"), {}, {}, 1 },
    };
    CDlgSendHeadlineLinks many;
    // The dialog gets a pointer to the local vector, so the vector has to stay in place until
    // DoModal has returned.
    many.m_items = &items;
    many.move(60, 60);
    many.resize(640, 420);
    many.DoModal();
    pf::Registry::replaceProgram(std::move(previous));
}

TEST(WebToolsShots, LoginWindows)
{
    const QString dir = qEnvironmentVariable("VR_SHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "VR_SHOT_DIR not set";
    TestLoginStore store;
    store.scripts = { QStringLiteral("bank-otp"), QStringLiteral("two-step") };
    // The record returned by add is filled in within the same statement, before further adds can
    // move the list's storage. The script named here is one of the two offered above.
    store.add(QStringLiteral("Home bank"), 1, 2, LoginRecord::kindWithLogout).script
        = QStringLiteral("bank-otp");
    store.add(QStringLiteral("Web mail"), 0, 0);
    store.add(QStringLiteral("Forum"), 1, 1);
    const QUuid bank = store.logins[0].id;
    // The form data is stored under the record's id, not its position, so the id is read from the
    // list first.
    store.data[bank].forms = { {
        { 1, QStringLiteral("user"), QStringLiteral("text"), QStringLiteral("ann"), 0, false },
        { 2, QStringLiteral("pass"), QStringLiteral("password"), QStringLiteral("hunter2"), 0, false },
        { 3, QStringLiteral("remember"), QStringLiteral("checkbox"), {}, 1, false },
    } };
    CLoginListPage page(&store);
    page.resize(560, 360);
    page.move(40, 40);
    page.show();
    // Refresh comes before the selection because the list has to have a first row to select.
    page.Refresh();
    page.list()->setCurrentItem(page.list()->topLevelItem(0));
    // Called by hand after the selection, so that the idle-time update sees the chosen row before
    // the picture is taken.
    page.OnKickIdle();
    EXPECT_TRUE(shoot(&page, dir + QStringLiteral("/login-list.png")));
    page.hide();

    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
        auto *sheet = dynamic_cast<pf::ui::PropertySheet *>(request.dialog);
        // A request that is not a property sheet is answered with 0 and not pictured.
        if (!sheet)
            return 0;
        sheet->move(60, 60);
        // Activates the two pages in turn; the page index becomes the number in the file name,
        // giving login-properties-0 and login-properties-1.
        for (int i = 0; i < 2; ++i) {
            sheet->SetActivePage(i);
            EXPECT_TRUE(shoot(sheet, dir + QStringLiteral("/login-properties-%1.png").arg(i)));
        }
        // Ends the sheet from inside the responder, so that result() below has its final value.
        sheet->PressButton(2);
        return sheet->result();
    });
    // A copy, so the dialog works on its own record and not on the entry inside the store.
    LoginRecord record = store.logins[0];
    ShowLoginProperties(nullptr, store, &record);
}
