/*
 * Runs xdg-email on a pool thread for each message and reports a failure back through postToUi.
 * sendMailAsync does not queue: it raises the pool's limit if needed, then starts a worker or
 * returns false. The worker blocks in runMailProgram until the program ends, and
 * waitForMailWorkers waits on the same pool.
 */
#include "platform/shell/Mail.h"

#include "platform/core/UiThread.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <QThreadPool>

namespace {
Q_LOGGING_CATEGORY(lcMail, "vr.shell.mail")
}

namespace pf::shell {
namespace {

QThreadPool &mailPool()
{
    static QThreadPool pool;
    return pool;
}

// Runs the mail program; its exit code, -1 when it cannot run.
int runMailProgram(const MailMessage &message)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty()) {
        qCWarning(lcMail) << "xdg-email is not on the PATH";
        return -1;
    }
    QStringList arguments;
    if (!message.subject.isEmpty())
        arguments << QStringLiteral("--subject") << message.subject;
    if (!message.note.isEmpty())
        arguments << QStringLiteral("--body") << message.note;
    if (!message.attachment.isEmpty())
        arguments << QStringLiteral("--attach") << QFileInfo(message.attachment).absoluteFilePath();
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments, QIODevice::NotOpen);
    // -1 turns off both timeouts, since the program may stay open as long as the user is writing.
    if (!process.waitForStarted(-1) || !process.waitForFinished(-1)) {
        qCWarning(lcMail).noquote() << "the mail program did not run:" << process.errorString();
        return -1;
    }
    // After a crash exitCode() means nothing, so a crash is reported as -1 instead.
    if (process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

} // namespace

bool sendMailAsync(const MailMessage &message, std::function<void()> failed)
{
    // One worker per mail: a mail program that waits for the user does not
    // hold up the next one.
    mailPool().setMaxThreadCount(std::max(mailPool().maxThreadCount(), mailPool().activeThreadCount() + 1));
    return mailPool().tryStart([message, failed = std::move(failed)] {
        // The task holds its own message and callback, so the caller's may be gone by now; an
        // empty callback is skipped.
        if (runMailProgram(message) != 0 && failed)
            pf::postToUi(failed);
    });
}

void waitForMailWorkers()
{
    mailPool().waitForDone();
}

} // namespace pf::shell
