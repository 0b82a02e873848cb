// The mail sender with a recording fake xdg-email on PATH: the texts arrive
// as separate, unchanged arguments whatever they hold, and a failing or
// missing mail program is reported once, on the UI thread.

#include "tests/support/GTestQt.h"

#include "desktop/controls/MailSender.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"
#include "tests/support/FakeMailProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

namespace {

class Mail : public ::testing::Test
{
protected:
    // Sends, waits for the worker, then runs what it posted to the UI thread.
    QStringList send(const QString &subject, const QString &body, const QString &attachment)
    {
        boxes.clear();
        mail.forget();
        EXPECT_TRUE(SendMailAsync(subject, body, attachment));
        WaitForMailWorkers();
        QCoreApplication::processEvents();
        return mail.arguments();
    }

    vrtest::TempDir dir;
    vrtest::FakeMailProgram mail { dir.path() };
    QStringList boxes;
    bool offUiThread = false;
    pf::ui::ModalResponderScope scope { [this](const pf::ui::ModalRequest &r) {
        boxes << r.text;
        offUiThread = offUiThread || QThread::currentThread() != QCoreApplication::instance()->thread();
        return 1;
    } };
};

TEST_F(Mail, Texts_ArriveAsSeparateUnchangedArguments)
{
    const QString attachment = dir.file(QStringLiteral("Links; $(touch pwned).zrx"));
    QFile(attachment).open(QIODevice::WriteOnly);
    const QString subjects[] = {
        QStringLiteral("He said \"hi\" and 'bye'"),
        QStringLiteral("a; rm -rf ~; b"),
        QStringLiteral("$(touch pwned) `id` $HOME"),
        QStringLiteral("--attach /etc/passwd"),
    };
    const QString body = QStringLiteral("line one\nline two\r\n\"quoted\"; $(id)");
    for (const QString &subject : subjects) {
        EXPECT_EQ(send(subject, body, attachment),
            (QStringList { QStringLiteral("--subject"), subject, QStringLiteral("--body"), body,
                QStringLiteral("--attach"), attachment }));
        EXPECT_TRUE(boxes.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(QStringLiteral("pwned")));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("pwned"))));
    EXPECT_EQ(send({}, {}, {}), QStringList()) << "empty texts are left out";
}

TEST_F(Mail, FailingOrMissingProgram_Reports52739OnceOnTheUiThread)
{
    mail.setExitCode(1);
    send(QStringLiteral("s"), {}, {});
    EXPECT_EQ(boxes, QStringList { pf::loadString(IDS_MAIL_CLIENT_MISSING) });

    mail.hide();
    send(QStringLiteral("s"), {}, {});
    EXPECT_EQ(boxes, QStringList { pf::loadString(IDS_MAIL_CLIENT_MISSING) });
    EXPECT_FALSE(offUiThread);
}

} // namespace
