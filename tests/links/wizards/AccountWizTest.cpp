// The account wizard driven as a user would, against python's XML-RPC
// server: the checks of the account page, creation, a fault, and Cancel
// while the call runs.

#include "tests/links/feeds/XmlRpcServer.h"
#include "tests/support/GTestQt.h"
#include "tests/support/RecordingPrompts.h"
#include "tests/support/WaitFor.h"

#include "links/wizards/PS_AccountWiz.h"

#include "links/core/LinkModule.h"
#include "links/wizards/core/ServiceAccount.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>

namespace {

// Fixture for wizard runs against a local server. GoogleTest builds a new fixture for each test,
// so the server, the recorded prompts and the module start fresh, while the settings behind
// newsService() are shared by the whole process and have to be put back by hand.
class AccountWizard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LinkModule::setCurrent(&m_module);
        // Copied before the first change below, because newsService() hands out a reference to the
        // shared settings and TearDown needs the old values.
        m_saved = newsService();
        newsService().host = m_server.host();
        newsService().serviceKey = QStringLiteral("0123456789abcdef0123456789abcdef");
    }
    void TearDown() override
    {
        // TearDown runs even when an ASSERT ended the test early, so later tests don't inherit the
        // address of a server that is gone.
        newsService() = m_saved;
        // The module is a member and dies after TearDown, so the global pointer to it has to be
        // cleared here.
        LinkModule::setCurrent(nullptr);
    }

    // A control's object name is its number in decimal. The result is null when no child has both
    // that name and the type T. The type matters because a number can occur on two pages: 3148 is
    // a line edit on the account page and a label on the result page.
    template <typename T> static T *control(QWidget &w, int id)
    {
        return w.findChild<T *>(QString::number(id));
    }

    // Opens the wizard on the account page with the entries.
    static void fill(CPS_AccountWiz &wiz, const QString &id, const QString &password, const QString &confirm,
        const QString &language = QString())
    {
        // Next is pressed only from the first page, so a wizard that already shows the account
        // page isn't sent past it before the entries are in.
        if (wiz.GetActiveIndex() == 0)
            wiz.PressButton(CWP_PropertySheetEx::ID_WIZNEXT);
        control<QLineEdit>(wiz, 1000)->setText(id);
        control<QLineEdit>(wiz, 1001)->setText(password);
        control<QLineEdit>(wiz, 1002)->setText(confirm);
        control<QLineEdit>(wiz, 3147)->setText(QStringLiteral("Ann Example"));
        control<QLineEdit>(wiz, 3148)->setText(QStringLiteral("ann@example.org"));
        // An empty language leaves the combo box at its default, "Any Language".
        if (!language.isEmpty())
            control<QComboBox>(wiz, 1019)->setCurrentText(language);
    }

    RpcServer m_server;
    RecordingPrompts m_prompts;
    // Built from m_prompts, so it must be declared after it. Members are destroyed in reverse
    // order, and the prompts thus outlive the module.
    LinkModule m_module { m_prompts };
    NewsServiceSettings m_saved;
};

TEST_F(AccountWizard, NextWaitsForAllFiveFields)
{
    CPS_AccountWiz wiz(QString(), nullptr);
    wiz.show();
    EXPECT_EQ(wiz.wizButtons(), CWP_PropertySheetEx::PSWIZB_NEXT);
    wiz.PressButton(CWP_PropertySheetEx::ID_WIZNEXT);
    ASSERT_EQ(wiz.GetActiveIndex(), 1);
    // The count includes the "Any Language" entry.
    EXPECT_EQ(control<QComboBox>(wiz, 1019)->count(), 27);
    EXPECT_EQ(control<QComboBox>(wiz, 1019)->currentText(), QStringLiteral("Any Language"));
    const int fields[] = { 1000, 1001, 1002, 3147, 3148 };
    for (int id : fields) {
        // Checked before each field is filled, so Next must be off with zero to four fields
        // filled. At 3148 the other four are already filled and Next is still off; that last entry
        // turns it on.
        EXPECT_EQ(wiz.wizButtons() & CWP_PropertySheetEx::PSWIZB_NEXT, 0u) << id;
        control<QLineEdit>(wiz, id)->setText(QStringLiteral("abcde"));
    }
    EXPECT_NE(wiz.wizButtons() & CWP_PropertySheetEx::PSWIZB_NEXT, 0u);
    // The blank makes this an id that Next would refuse with a prompt, so leaving by Back without
    // a prompt shows that the check is skipped.
    control<QLineEdit>(wiz, 1000)->setText(QStringLiteral("bad id"));
    wiz.PressButton(CWP_PropertySheetEx::ID_WIZBACK);
    EXPECT_EQ(wiz.GetActiveIndex(), 0) << "Back checks nothing";
    EXPECT_TRUE(m_prompts.asked.isEmpty());
}

TEST_F(AccountWizard, UserIdsAndPasswordsAreChecked)
{
    // Exactly 32 characters, the longest id accepted; the second row adds one more and is refused.
    const QString id32 = QStringLiteral("a1b2c3d4e5f6g7h8i9j0k1l2m3n4o5p6");
    // The passwords sit on both sides of the length limits: 5 and 10 characters pass, 4 and 11 are
    // refused. A blank is refused in ids and passwords, an underscore only in ids.
    struct Row
    {
        QString id;
        QString password;
        QString confirm;
        // 36050 refuses the id, 36052 the password, 36051 a confirmation that differs. The order
        // of the checks matters: "abcd" against "abce" is both too short and different, and 36051
        // is expected, so the comparison comes before the length check.
        int message; // 0: accepted
    } rows[] = {
        { id32, QStringLiteral("abcde"), QStringLiteral("abcde"), 0 },
        { id32 + u'x', QStringLiteral("abcde"), QStringLiteral("abcde"), 36050 },
        { QStringLiteral("has blank"), QStringLiteral("abcde"), QStringLiteral("abcde"), 36050 },
        { QStringLiteral("under_score"), QStringLiteral("abcde"), QStringLiteral("abcde"), 36050 },
        { QStringLiteral("ann"), QStringLiteral("a.-_!"), QStringLiteral("a.-_!"), 0 },
        { QStringLiteral("ann"), QStringLiteral("[]0123456z"), QStringLiteral("[]0123456z"), 0 },
        { QStringLiteral("ann"), QStringLiteral("abcd"), QStringLiteral("abcd"), 36052 },
        { QStringLiteral("ann"), QStringLiteral("abcdefghijk"), QStringLiteral("abcdefghijk"), 36052 },
        { QStringLiteral("ann"), QStringLiteral("abc de"), QStringLiteral("abc de"), 36052 },
        { QStringLiteral("ann"), QStringLiteral("abcd"), QStringLiteral("abce"), 36051 },
        { QStringLiteral("ann"), QStringLiteral("abcde"), QStringLiteral("ABCDE"), 36051 },
    };
    for (const Row &r : rows) {
        // A new wizard for each row, so neither the entries nor the page reached carry over.
        CPS_AccountWiz wiz(QString(), nullptr);
        wiz.show();
        m_prompts.asked.clear();
        fill(wiz, r.id, r.password, r.confirm);
        wiz.PressButton(CWP_PropertySheetEx::ID_WIZNEXT);
        if (r.message == 0) {
            // Index 2 is the page that offers Finish. It isn't pressed here, so the accepted rows
            // create no account.
            EXPECT_EQ(wiz.GetActiveIndex(), 2) << r.id.toStdString() << " " << r.password.toStdString();
            EXPECT_TRUE(m_prompts.asked.isEmpty());
        } else {
            EXPECT_EQ(wiz.GetActiveIndex(), 1) << r.id.toStdString();
            // Must be fatal, since the next check reads asked[0].
            ASSERT_EQ(m_prompts.asked.size(), 1) << r.id.toStdString();
            EXPECT_EQ(m_prompts.asked[0].prompt.textId, r.message)
                << r.id.toStdString() << " " << r.password.toStdString();
            EXPECT_EQ(control<QLineEdit>(wiz, 1000)->text(), r.id) << "entries stay as typed";
        }
    }
}

TEST_F(AccountWizard, CreatesTheAccountThenAFaultGoesBackWithEntriesKept)
{
    {
        // This wizard is gone before the second one starts; the account it made stays on the
        // fixture's server, and that is what makes the second request for "ann" fail.
        CPS_AccountWiz wiz(QString(), nullptr);
        wiz.show();
        fill(wiz, QStringLiteral("ann"), QStringLiteral("pw123"), QStringLiteral("pw123"),
            QStringLiteral("German"));
        wiz.PressButton(CWP_PropertySheetEx::ID_WIZNEXT);
        ASSERT_EQ(wiz.GetActiveIndex(), 2);
        wiz.PressButton(CWP_PropertySheetEx::ID_WIZFINISH);
        // Finish returns while the call still runs, so the outcome is waited for. m_bFinished says
        // only that the run is over; m_bCreated tells success from cancellation.
        ASSERT_TRUE(vrtest::waitUntil([&] { return wiz.m_bFinished; }, 10000));
        EXPECT_TRUE(wiz.m_bCreated);
        EXPECT_TRUE(m_prompts.asked.isEmpty());
        // The wizard stores the code "de" for the chosen name "German", while the result text
        // below shows the name.
        EXPECT_EQ(wiz.m_sLanguage, QStringLiteral("de"));
        EXPECT_EQ(wiz.m_sPassword, QStringLiteral("pw123"));
        const QString text = control<QLabel>(*wiz.GetActivePage(), 3148)->text();
        EXPECT_TRUE(text.contains(QStringLiteral("User ID:\t\tann\n"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Language:\tGerman"))) << text.toStdString();
        EXPECT_EQ(control<QPushButton>(wiz, 12325)->text(), QStringLiteral("Close"));
        EXPECT_FALSE(control<QPushButton>(wiz, 2)->isEnabled());
        const QWidget *progress = control<QWidget>(wiz, 28029);
        // A pane that doesn't exist passes as well as a hidden one.
        EXPECT_TRUE(!progress || !progress->isVisible()) << "the progress pane makes room for the result";
    }
    CPS_AccountWiz again(QString(), nullptr);
    again.show();
    fill(again, QStringLiteral("ann"), QStringLiteral("pw123"), QStringLiteral("pw123"));
    again.PressButton(CWP_PropertySheetEx::ID_WIZNEXT);
    again.PressButton(CWP_PropertySheetEx::ID_WIZFINISH);
    ASSERT_TRUE(vrtest::waitUntil([&] { return !m_prompts.asked.isEmpty(); }, 10000));
    EXPECT_EQ(m_prompts.asked[0].prompt.textId, 36053);
    // Waited for separately, because the prompt can be recorded before the wizard has gone back to
    // the account page.
    ASSERT_TRUE(vrtest::waitUntil([&] { return again.GetActiveIndex() == 1; }));
    EXPECT_FALSE(again.m_bCreated);
    EXPECT_EQ(control<QLineEdit>(again, 1000)->text(), QStringLiteral("ann"));
    EXPECT_EQ(control<QLineEdit>(again, 1001)->text(), QStringLiteral("pw123"));
    // Finish can be tried again.
    again.PressButton(CWP_PropertySheetEx::ID_WIZNEXT);
    EXPECT_EQ(again.GetActiveIndex(), 2);
    EXPECT_NE(again.wizButtons() & CWP_PropertySheetEx::PSWIZB_FINISH, 0u);
}

TEST_F(AccountWizard, ADeadOrOpenServiceFailsWithItsReason)
{
    struct Row
    {
        QString host;
        // 0 expects a prompt that carries no message number. A prompt must still appear, as the
        // wait below needs one.
        int textId;
    } rows[] = {
        { QStringLiteral("127.0.0.1:1"), 0 },
        { QStringLiteral("news.example"), 36158 },
    };
    for (const Row &r : rows) {
        newsService().host = r.host;
        m_prompts.asked.clear();
        CPS_AccountWiz wiz(QString(), nullptr);
        wiz.show();
        fill(wiz, QStringLiteral("bob"), QStringLiteral("pw123"), QStringLiteral("pw123"));
        wiz.PressButton(CWP_PropertySheetEx::ID_WIZNEXT);
        wiz.PressButton(CWP_PropertySheetEx::ID_WIZFINISH);
        // Both conditions are needed: the prompt alone could arrive while creation is still
        // winding down, and the wizard is destroyed at the end of this pass.
        ASSERT_TRUE(
            vrtest::waitUntil([&] { return !m_prompts.asked.isEmpty() && !wiz.isCreating(); }, 10000));
        EXPECT_EQ(m_prompts.asked[0].prompt.textId, r.textId) << r.host.toStdString();
        EXPECT_EQ(m_prompts.asked[0].prompt.captionId, 208);
        EXPECT_FALSE(wiz.m_bCreated);
    }
}

TEST_F(AccountWizard, CancelWhileTheCallRunsShowsTheCancelledView)
{
    // A service that takes the call and never answers.
    QTcpServer silent;
    // No port is given, so the system picks a free one, which serverPort() then reports.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    newsService().host = QStringLiteral("127.0.0.1:%1").arg(silent.serverPort());
    CPS_AccountWiz wiz(QString(), nullptr);
    wiz.show();
    fill(wiz, QStringLiteral("cat"), QStringLiteral("pw123"), QStringLiteral("pw123"));
    wiz.PressButton(CWP_PropertySheetEx::ID_WIZNEXT);
    wiz.PressButton(CWP_PropertySheetEx::ID_WIZFINISH);
    // Cancel has to meet a call under way, so the test goes on only once the connection has
    // reached the server.
    ASSERT_TRUE(vrtest::waitUntil([&] { return silent.hasPendingConnections(); }));
    EXPECT_TRUE(wiz.isCreating());
    // Compares the whole set, so Back must be gone too.
    EXPECT_EQ(wiz.wizButtons(), CWP_PropertySheetEx::PSWIZB_DISABLEDFINISH);
    wiz.PressButton(CWP_PropertySheetEx::IDCANCEL);
    // Read with no wait in between: the button must be disabled within the press itself, while the
    // end of the run is waited for below.
    EXPECT_FALSE(control<QPushButton>(wiz, 2)->isEnabled()) << "disabled at once";
    EXPECT_TRUE(wiz.isVisible());
    ASSERT_TRUE(vrtest::waitUntil([&] { return wiz.m_bFinished; }));
    EXPECT_FALSE(wiz.m_bCreated);
    EXPECT_FALSE(wiz.isCreating()) << "no thread left";
    EXPECT_TRUE(
        control<QLabel>(*wiz.GetActivePage(), 3148)->text().startsWith(QStringLiteral("You have canceled")));
    EXPECT_TRUE(m_prompts.asked.isEmpty());
}

} // namespace
