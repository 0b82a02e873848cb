#include "desktop/controls/MailSender.h"

#include "platform/core/UiThread.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/SpecialFolders.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "strings/VrDesktop.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QThreadPool>
#include <QUrl>

Q_LOGGING_CATEGORY(lcMail, "vr.desktop.mail")

namespace {

std::function<QWidget *()> &ownerWindow()
{
    static std::function<QWidget *()> owner;
    return owner;
}

QThreadPool &mailPool()
{
    static QThreadPool pool;
    return pool;
}

struct MailRequest
{
    QString subject;
    QString note;
    QString attachment;
};

// Runs the mail program; its exit code, -1 when it cannot run.
int sendMail(const MailRequest &request)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty()) {
        qCWarning(lcMail) << "xdg-email is not on the PATH";
        return -1;
    }
    QStringList arguments;
    if (!request.subject.isEmpty())
        arguments << QStringLiteral("--subject") << request.subject;
    if (!request.note.isEmpty())
        arguments << QStringLiteral("--body") << request.note;
    if (!request.attachment.isEmpty())
        arguments << QStringLiteral("--attach") << QFileInfo(request.attachment).absoluteFilePath();
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments, QIODevice::NotOpen);
    if (!process.waitForStarted(-1) || !process.waitForFinished(-1)) {
        qCWarning(lcMail).noquote() << "the mail program did not run:" << process.errorString();
        return -1;
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

void reportFailure()
{
    QWidget *owner = ownerWindow() ? ownerWindow()() : nullptr;
    pf::ui::messageBox(owner, pf::loadString(IDS_MAIL_CLIENT_MISSING),
        pf::loadString(IDS_VELUNOR_DESKTOP_WARNING), pf::ui::MB_OK | pf::ui::MB_ICONEXCLAMATION);
}

} // namespace

bool SendMailAsync(const QString &subject, const QString &note, const QString &attachment)
{
    MailRequest request { subject, note, attachment };
    // One worker per mail: a mail program that waits for the user does not
    // hold up the next one.
    mailPool().setMaxThreadCount(std::max(mailPool().maxThreadCount(), mailPool().activeThreadCount() + 1));
    return mailPool().tryStart([request] {
        const int result = sendMail(request);
        if (result != 0)
            pf::postToUi(reportFailure);
    });
}

void SetMailOwnerWindow(std::function<QWidget *()> owner)
{
    ownerWindow() = std::move(owner);
}

void WaitForMailWorkers()
{
    mailPool().waitForDone();
}

QString GetFavoritesFolder()
{
    return pf::shell::specialFolderPath(pf::shell::csidl::FAVORITES, true);
}

void OrganizeFavorites(QWidget *)
{
    const QString folder = GetFavoritesFolder();
    QDir().mkpath(folder);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        qCWarning(lcMail).noquote() << "no file manager opened" << folder;
}
