// The mail sender with a recording fake xdg-email on PATH: the texts arrive
// as separate, unchanged arguments whatever they hold, and a failing or
// missing mail program is reported once, on the UI thread.

#include "tests/support/GTestQt.h"

#include "desktop/controls/MailSender.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/StringTable.h"
#include "strings/VrDesktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

namespace {

class Mail : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oldPath = qgetenv("PATH");
        bin = dir.file(QStringLiteral("bin"));
        QDir().mkpath(bin);
        record = dir.file(QStringLiteral("args"));
        QFile script(bin + QStringLiteral("/xdg-email"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Each argument NUL-terminated, exactly as received.
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$VR_MAIL_RECORD\"\n"
                     "exit \"${VR_MAIL_EXIT:-0}\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("VR_MAIL_RECORD", record.toLocal8Bit());
        qputenv("PATH", bin.toLocal8Bit() + ":/usr/bin:/bin");
    }
    void TearDown() override
    {
        qputenv("PATH", oldPath);
        qunsetenv("VR_MAIL_EXIT");
        qunsetenv("VR_MAIL_RECORD");
    }
    QStringList recorded() const
    {
        QFile f(record);
        if (!f.open(QIODevice::ReadOnly))
            return { QStringLiteral("<no call>") };
        QStringList out;
        for (const QByteArray &part : f.readAll().split('\0'))
            out << QString::fromUtf8(part);
        out.removeLast();
        return out;
    }
    // Sends, waits for the worker, then runs what it posted to the UI thread.
    QStringList send(const QString &subject, const QString &body, const QString &attachment)
    {
        boxes.clear();
        EXPECT_TRUE(SendMailAsync(subject, body, attachment));
        WaitForMailWorkers();
        QCoreApplication::processEvents();
        return recorded();
    }

    vrtest::TempDir dir;
    QByteArray oldPath;
    QString bin, record;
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
    qputenv("VR_MAIL_EXIT", "1");
    send(QStringLiteral("s"), {}, {});
    EXPECT_EQ(boxes, QStringList { pf::loadString(IDS_MAIL_CLIENT_MISSING) });

    qputenv("PATH", dir.file(QStringLiteral("empty")).toLocal8Bit());
    send(QStringLiteral("s"), {}, {});
    EXPECT_EQ(boxes, QStringList { pf::loadString(IDS_MAIL_CLIENT_MISSING) });
    EXPECT_FALSE(offUiThread);
}

} // namespace
