/*
 * Drives the feed dialogs as a user would, against a local feed server and a fake mail program.
 * Modal dialogs are answered by a responder callback that runs while DoModal or a download waits,
 * and the progress dialog by timers that fire during the download. Controls are found through
 * object names that hold their numbers. Each responder or timer must therefore be set up before
 * the blocking call it serves. The last tests check the progress texts and the warning shown when
 * mail cannot be sent.
 */
#include "links/feeds/ui/FeedDialogs.h"
#include "links/feeds/FeedCodes.h"
#include "links/feeds/FeedFiles.h"
#include "links/feeds/FeedPrompts.h"
#include "links/feeds/RSS_Feed.h"
#include "links/feeds/ui/SendHeadlines.h"

#include "desktop/controls/MailSender.h"
#include "desktop/controls/password/CtrlPasswordEdit.h"
#include "platform/core/MessageBoxStyle.h"
#include "platform/ui/ModalResponder.h"
#include "tests/links/feeds/FakeFeedHost.h"
#include "tests/links/feeds/FeedServer.h"
#include "tests/support/FakeMailProgram.h"
#include "tests/support/GTestQt.h"
#include "tests/support/WaitFor.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

namespace {

// Gives null when no child has both this number and this type, so T must match the real control;
// callers use the result unchecked.
template <typename T> T *control(QWidget *dialog, int id)
{
    return dialog->findChild<T *>(QString::number(id));
}

// The download creates its progress dialog itself, so a test has no pointer to it and must look
// among the application's windows. Null means it is not on screen at the moment.
QWidget *visibleWindow(int id)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QString::number(id) && w->isVisible())
            return w;
    return nullptr;
}

// With VR_FEED_DIALOG_SHOTS set (a run under a real display), the screen
// is saved with the dialog on it.
void screenshot(QWidget *dialog, const char *name)
{
    const QString folder = qEnvironmentVariable("VR_FEED_DIALOG_SHOTS");
    if (folder.isEmpty())
        return;
    dialog->activateWindow();
    // The window handle may not exist before the dialog is shown, and an unexposed window has
    // nothing on screen to capture, so both are awaited.
    vrtest::waitUntil([&] { return dialog->windowHandle() && dialog->windowHandle()->isExposed(); });
    dialog->repaint();
    QApplication::processEvents();
    vrtest::runTool(QStringLiteral("import"),
        { QStringLiteral("-window"), QStringLiteral("root"), folder + u'/' + QLatin1String(name) + ".png" });
}

class FeedDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Files and the in-memory map are cleared together, so that neither an old file nor an old
        // entry from another test affects a download. The cancel test relies on this when it lists
        // the folder.
        QDir(FeedCacheFolder(false)).removeRecursively();
        ResetFeedFileMap();
    }
    // The library's dialogs, the paths a fake.
    FeedHost host() { return FeedHost(dialogs, paths); }
    CFeedDialogs dialogs;
    vrtest::FakeFeedHost paths;
    QWidget owner;
};

} // namespace

TEST_F(FeedDialogsTest, ProgressShowsOnlyAfterTheServerAnswered)
{
    FeedServer server;
    ASSERT_TRUE(server.running());
    bool seen = false;
    QTimer watch;
    // The timer polls every millisecond while the download processes events, to catch even a brief
    // appearance. It is declared after the flag it writes, so it is destroyed first.
    QObject::connect(&watch, &QTimer::timeout, [&] { seen = seen || visibleWindow(3050); });
    watch.start(1);
    CRSS_Feed feed;
    QString file;
    EXPECT_EQ(
        feed.DownloadToFile(host(), &owner, server.url("/missing"), QString(), QString(), &file, false, 0),
        FeedNotFound);
    // Checked between the two downloads: only the missing file must show no progress, while the
    // successful one may.
    EXPECT_FALSE(seen);
    EXPECT_EQ(
        feed.DownloadToFile(host(), &owner, server.url("/feed.xml"), QString(), QString(), &file, false, 0),
        FeedOk);
    EXPECT_TRUE(QFileInfo(file).size() > 0);
}

TEST_F(FeedDialogsTest, CancelDuringTheTransferGivesCancelledAndNoFile)
{
    FeedServer server;
    ASSERT_TRUE(server.running());
    QString status;
    // Queued before the blocking download and run from inside it, once events are processed there.
    // The lambda then waits for the dialog, as it may start before the dialog exists.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(vrtest::waitUntil([] { return visibleWindow(3050) != nullptr; }, 10000));
        QWidget *dialog = visibleWindow(3050);
        EXPECT_EQ(control<QLabel>(dialog, 3128)->text(), QStringLiteral("slow from 127.0.0.1"));
        vrtest::waitUntil([&] { return !control<QLabel>(dialog, 3130)->text().isEmpty(); });
        screenshot(dialog, "3050-download-progress");
        control<QPushButton>(dialog, 2)->click();
        // Read right after the click, while the dialog is still there; the download closes it only
        // once this lambda has returned.
        status = control<QLabel>(dialog, 3127)->text();
    });
    CRSS_Feed feed;
    QString file;
    EXPECT_EQ(feed.DownloadToFile(host(), &owner, server.url("/slow"), QString(), QString(), &file, false, 0),
        FeedCancelled);
    EXPECT_EQ(status, QStringLiteral("Aborting Transfer"));
    QStringList files = QDir(FeedCacheFolder(false)).entryList(QDir::Files);
    // The map file may be present after a cancelled transfer, so it is left out; anything else
    // would be a partial download left behind.
    files.removeAll(QStringLiteral("RSS_URLFiles.ors"));
    EXPECT_TRUE(files.isEmpty());
}

// OK needs both texts, but the failed sign-in prompt depends on the user name alone: "ann" without
// a password shows it, and a password without a name does not.
TEST_F(FeedDialogsTest, SignInEnablesOkOnlyWithBothTexts)
{
    struct Row
    {
        QString user, password;
        bool ok;
        bool failedPrompt;
    };
    const Row rows[] = {
        { QString(), QString(), false, false },
        { QStringLiteral("ann"), QString(), false, true },
        { QString(), QStringLiteral("pw"), false, false },
        { QStringLiteral("ann"), QStringLiteral("pw"), true, true },
    };
    for (const Row &r : rows) {
        CAuthenticationDlg dialog(r.user, r.password);
        QPushButton *ok = control<QPushButton>(&dialog, 1);
        EXPECT_EQ(ok->isEnabled(), r.ok) << r.user.toStdString();
        EXPECT_EQ(control<QLabel>(&dialog, 3134)->text().startsWith(QStringLiteral("Specified user name")),
            r.failedPrompt);
    }
    // Braces are needed: with parentheses this would declare a function taking two functions.
    CAuthenticationDlg dialog { QString(), QString() };
    // Acts as the user while DoModal runs below, so the scope must be in place before that call
    // and outlive it.
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
        QLineEdit *user = control<QLineEdit>(request.dialog, 3132);
        auto *password = control<CCtrlPasswordEdit>(request.dialog, 1033);
        QPushButton *ok = control<QPushButton>(request.dialog, 1);
        user->setText(QStringLiteral("bob"));
        // The name alone must not enable OK; it has to follow the password field as well.
        EXPECT_FALSE(ok->isEnabled());
        password->SetPassword(QStringLiteral("s\u00e9cret"));
        EXPECT_TRUE(ok->isEnabled());
        screenshot(request.dialog, "3051-authentication");
        ok->click();
        return request.dialog->result();
    });
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(dialog.m_strUser, QStringLiteral("bob"));
    EXPECT_EQ(dialog.m_strPassword, QStringLiteral("s\u00e9cret"));
}

TEST_F(FeedDialogsTest, SignInCancelEndsTheDownload)
{
    FeedServer server;
    ASSERT_TRUE(server.running());
    int asked = 0;
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
        ++asked;
        EXPECT_EQ(request.dialog->objectName(), QStringLiteral("3051"));
        control<QPushButton>(request.dialog, 2)->click();
        return request.dialog->result();
    });
    CRSS_Feed feed;
    QString user, password;
    EXPECT_EQ(feed.Download(host(), &owner, server.url("/auth"), user, password, 0), FeedAuthCancelled);
    // Asked once: cancelling ends the download instead of leading to another sign-in attempt.
    EXPECT_EQ(asked, 1);
}

TEST_F(FeedDialogsTest, ReplaceQuestionShowsStatesAndAnswersWithItsButton)
{
    struct Row
    {
        unsigned flags;
        int image;
    };
    // Read and unread headlines have different images, 1 and 2, and the important ones have their
    // own, 5 and 4. An important headline that is also new still gets 4.
    const Row images[] = { { kHeadlineRead | kHeadlineImportant, 5 }, { kHeadlineRead, 1 },
        { kHeadlineImportant | kHeadlineNew, 4 }, { 0, 2 } };
    for (const Row &r : images)
        EXPECT_EQ(CConfirmHeadlineReplaceDlg::StateImage(r.flags), r.image);

    CRSS_Item existing;
    existing.title() = QStringLiteral("Same headline");
    existing.flags = kHeadlineRead | kHeadlineImportant;
    existing.received.setDateTime(QDateTime(QDate(2026, 12, 14), QTime(9, 30)));
    // Same title but no flags and a later date, so the dialog has to show image 5 against 2 and
    // two different date texts.
    CRSS_Item incoming = existing;
    incoming.flags = 0;
    incoming.received.setDateTime(QDateTime(QDate(2026, 12, 15), QTime(13, 5)));
    const int buttons[] = { ReplaceYes, ReplaceYesToAll, ReplaceNo, ReplaceNoToAll, ReplaceCancel };
    // The button ids double as the results of DoModal, so each one is pressed in a new dialog and
    // must come back unchanged.
    for (int id : buttons) {
        CConfirmHeadlineReplaceDlg dialog;
        dialog.SetHeadlines(existing, incoming);
        pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
            EXPECT_EQ(control<QLabel>(request.dialog, 3113)->text(), QStringLiteral("\"Same headline\""));
            EXPECT_EQ(control<QLabel>(request.dialog, 3116)->property("imageIndex").toInt(), 5);
            EXPECT_EQ(control<QLabel>(request.dialog, 3117)->property("imageIndex").toInt(), 2);
            EXPECT_FALSE(control<QLabel>(request.dialog, 3115)->text().isEmpty());
            EXPECT_NE(
                control<QLabel>(request.dialog, 3115)->text(), control<QLabel>(request.dialog, 3114)->text());
            if (id == ReplaceYes)
                screenshot(request.dialog, "29519-confirm-replace");
            control<QPushButton>(request.dialog, id)->click();
            return request.dialog->result();
        });
        EXPECT_EQ(dialog.DoModal(), id);
    }
    // Escape answers Cancel, which the store takes as Cancel.
    CConfirmHeadlineReplaceDlg dialog;
    // Stays active to the end of the test, so it also dismisses the question that AddItem raises
    // below through the host.
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
        request.dialog->reject();
        return request.dialog->result();
    });
    EXPECT_EQ(dialog.DoModal(), ReplaceCancel);
    CRSS_Feed store;
    store.m_items.push_back(std::make_unique<CRSS_Item>(existing));
    auto again = std::make_unique<CRSS_Item>(incoming);
    // The store already holds a headline with this title, so adding it asks the question; the
    // cancelled answer gives 0.
    EXPECT_EQ(store.AddItem(again, nullptr, host().replaceConfirm()), 0);
}

// Sizes count in 1024s, so 1536 is 1.5 kB. Rates drop their decimals at 12.4 but keep two at 2.5,
// and below one they turn to bytes: 0.5 times 1024 is 512. A time of 125 seconds is 2 min 5 sec,
// while 120 leaves out the zero seconds.
TEST(FeedProgressTexts, SizesRatesAndTimes)
{
    EXPECT_EQ(FormatTransferSize(1023), QStringLiteral("1023 Bytes"));
    EXPECT_EQ(FormatTransferSize(1536), QStringLiteral("1.5 kB"));
    EXPECT_EQ(FormatTransferSize(3 * 1048576), QStringLiteral("3.00 MB"));
    EXPECT_EQ(FormatTransferRate(12.4), QStringLiteral("12 KB/sec"));
    EXPECT_EQ(FormatTransferRate(2.5), QStringLiteral("2.50 KB/sec"));
    EXPECT_EQ(FormatTransferRate(0.5), QStringLiteral("512 Bytes/sec"));
    EXPECT_EQ(FormatTimeLeft(59), QStringLiteral("59 sec"));
    EXPECT_EQ(FormatTimeLeft(120), QStringLiteral("2 min"));
    EXPECT_EQ(FormatTimeLeft(125), QStringLiteral("2 min 5 sec"));
}

// Headlines reach the mail program as subject and body arguments; a mail
// program that fails is told in the links library's words, not the desktop's.
TEST(HeadlineMailSending, FailureShowsTheLinksLibraryTextAndCaption)
{
    vrtest::TempDir dir;
    vrtest::FakeMailProgram mail(dir.path());
    QList<pf::ui::ModalRequest> boxes;
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
        boxes << request;
        return 1;
    });
    ASSERT_TRUE(SendHeadlineByMail(QStringLiteral("Feed"), QStringLiteral("A &amp; B"),
        QStringLiteral("http://127.0.0.1/a"), QString()));
    // The mail program runs on a worker. Waiting for it and then processing events lets a warning
    // reach the main thread, so an empty box list really means none was raised.
    WaitForMailWorkers();
    QCoreApplication::processEvents();
    // The entity in the title is decoded to a plain ampersand, and the mixed line ends and tabs
    // are part of the expected body.
    EXPECT_EQ(mail.arguments(),
        (QStringList { QStringLiteral("--subject"), QStringLiteral("RSS Headline Links"),
            QStringLiteral("--body"),
            QStringLiteral("Feed\n\r\n\r\tA & B\n\n\t\thttp://127.0.0.1/a\n\r\n\r\n\r") }));
    EXPECT_TRUE(boxes.isEmpty());

    // Failing by exit code comes first, because the hidden program is not put back within the
    // loop. Both failures must give the same single warning.
    for (const bool missing : { false, true }) {
        boxes.clear();
        mail.setExitCode(3);
        if (missing)
            mail.hide();
        // True even though the mail will fail: the call only starts the work, and the failure
        // shows later as a message box.
        ASSERT_TRUE(SendHeadlinesByMail(QStringLiteral("Feed"), {}, true));
        WaitForMailWorkers();
        QCoreApplication::processEvents();
        ASSERT_EQ(boxes.size(), 1) << missing;
        EXPECT_EQ(boxes[0].text,
            QStringLiteral("E-mail client is not installed or not properly configured!\nIt is not possible "
                           "to send a mail!"));
        EXPECT_EQ(boxes[0].caption, QStringLiteral("Velunor Bookmark Warning"));
        EXPECT_TRUE(boxes[0].style & pf::ui::MB_ICONEXCLAMATION);
    }
}
