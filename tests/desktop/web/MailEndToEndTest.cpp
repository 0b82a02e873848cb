// Headlines mailed for real: the text goes through xdg-email to the mail
// handler of a temporary desktop (a ".desktop" file and the default for
// "mailto:" under temporary XDG folders), which writes down the address it
// was started with.

#include "desktop/controls/MailSender.h"
#include "desktop/web/mail/MailLinks.h"
#include "tests/support/GTestQt.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WaitFor.h"

#include <QFile>
#include <QStandardPaths>
#include <QUrlQuery>

TEST(MailEndToEnd, TheMailHandlerGetsTheSubjectAndTheBody)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty())
        GTEST_SKIP() << "xdg-email is not installed";
    vrtest::TempDir dir;
    const QString got = dir.file(QStringLiteral("got"));
    const QString handler = dir.file(QStringLiteral("handler"));
    vrtest::writeFileBytes(handler,
        "#!/bin/sh\nprintf '%s' \"$1\" > \"" + got.toLocal8Bit() + ".part\" && mv \"" + got.toLocal8Bit()
            + ".part\" \"" + got.toLocal8Bit() + "\"\n");
    QFile(handler).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    vrtest::writeFileBytes(dir.file(QStringLiteral("data/applications/vr-test-mail.desktop")),
        "[Desktop Entry]\nType=Application\nName=Test mail\nExec=" + handler.toLocal8Bit()
            + " %u\nMimeType=x-scheme-handler/mailto;\n");
    vrtest::writeFileBytes(dir.file(QStringLiteral("config/mimeapps.list")),
        "[Default Applications]\nx-scheme-handler/mailto=vr-test-mail.desktop\n");
    const QByteArray oldData = qgetenv("XDG_DATA_HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QByteArray oldDesktop = qgetenv("XDG_CURRENT_DESKTOP"), oldDisplay = qgetenv("DISPLAY");
    qputenv("XDG_DATA_HOME", dir.file(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", dir.file(QStringLiteral("config")).toLocal8Bit());
    // The generic desktop: xdg-email starts the default handler only with a
    // display named; the handler needs none.
    qunsetenv("XDG_CURRENT_DESKTOP");
    if (oldDisplay.isEmpty() && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("DISPLAY", ":99");

    const std::vector<HeadlineMailItem> items {
        { QStringLiteral("Rain & wind"), QStringLiteral("http://w/a?x=1&y=2"), {}, QStringLiteral("Weather"),
            1 },
        { QStringLiteral("Sun"), QStringLiteral("http://w/b"), {}, QStringLiteral("Weather"), 1 },
    };
    const QString body = linkmail::HeadlineMailText(items, false);
    EXPECT_TRUE(linkmail::SendHeadlineMail(items, false,
        [](const QString &subject, const QString &text) { return SendMailAsync(subject, text, {}); }));
    WaitForMailWorkers();
    const bool arrived = vrtest::waitUntil([&] { return QFile::exists(got); }, 10000);

    qputenv("XDG_DATA_HOME", oldData);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    qputenv("XDG_CURRENT_DESKTOP", oldDesktop);
    qputenv("DISPLAY", oldDisplay);
    ASSERT_TRUE(arrived) << "the mail handler was not started";

    const QUrl mailto(QString::fromUtf8(vrtest::fileBytes(got)));
    EXPECT_EQ(mailto.scheme(), QStringLiteral("mailto"));
    const QUrlQuery query(mailto);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
        QStringLiteral("Velunor Desktop Links"));
    // A "mailto:" address carries line breaks as CR LF: xdg-email turns
    // each line feed into one and keeps the returns that follow.
    QString expected = body;
    expected.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), expected);
}
