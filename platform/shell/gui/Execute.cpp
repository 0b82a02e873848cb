#include "platform/shell/gui/Execute.h"

#include "platform/shell/Shell.h"
#include "platform/shell/ShellLogging.h"

#include "platform/core/IUserPrompts.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace pf::shell {

namespace {

std::function<bool(const QUrl &)> &opener()
{
    static std::function<bool(const QUrl &)> f;
    return f;
}

QString shownTarget(const QUrl &url)
{
    return url.isLocalFile() ? url.toLocalFile() : url.toString();
}

void tellOpenFailed(IUserPrompts &prompts, const QUrl &url, const QString &why)
{
    UserPrompt p;
    p.text = QStringLiteral("Cannot open \"%1\".\n\n%2").arg(shownTarget(url), why);
    prompts.error(p);
}

// What xdg-open's exit status means (its manual's list).
QString openerFailure(int status)
{
    switch (status) {
    case 2:
        return QStringLiteral("It does not exist.");
    case 3:
        return QStringLiteral("A program the desktop needs to open it is not installed.");
    default:
        return QStringLiteral("No application is set up to open it (xdg-open ended with status %1).")
            .arg(status);
    }
}

// Waits for one xdg-open without blocking the event loop: its pidfd becomes
// readable when it ends. xdg-open may stay until the program it started
// ends, so the program's end never stops it (unlike QProcess's).
class OpenerWatch : public QObject
{
public:
    OpenerWatch(pid_t pid, int pidFd, QUrl url, IUserPrompts &prompts)
        : QObject(QCoreApplication::instance())
        , m_pid(pid)
        , m_fd(pidFd)
        , m_url(std::move(url))
        , m_prompts(prompts)
        , m_notifier(pidFd, QSocketNotifier::Read, this)
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, &OpenerWatch::ended);
    }
    ~OpenerWatch() override { ::close(m_fd); }

private:
    void ended()
    {
        m_notifier.setEnabled(false);
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
                tellOpenFailed(m_prompts, m_url, openerFailure(WEXITSTATUS(status)));
            else if (WIFSIGNALED(status))
                qCWarning(lcShell) << "xdg-open ended by signal" << WTERMSIG(status) << "for" << m_url;
        } else {
            qCWarning(lcShell) << "cannot collect xdg-open's status for" << m_url << errno;
        }
        deleteLater();
    }

    pid_t m_pid;
    int m_fd;
    QUrl m_url;
    IUserPrompts &m_prompts;
    QSocketNotifier m_notifier;
};

// Hands url to xdg-open and reports, through prompts, when it cannot be
// started or ends saying it could not open the target. Without prompts
// (or a running application to watch from) only the start is checked.
bool runDesktopOpener(const QUrl &url, IUserPrompts *prompts)
{
    const QByteArray program = QFile::encodeName(QStandardPaths::findExecutable(QStringLiteral("xdg-open")));
    const QByteArray arg = url.toEncoded();
    pid_t pid = 0;
    int spawned = ENOENT;
    if (!program.isEmpty()) {
        char *argv[] = { const_cast<char *>("xdg-open"), const_cast<char *>(arg.constData()), nullptr };
        spawned = ::posix_spawn(&pid, program.constData(), nullptr, nullptr, argv, environ);
    }
    if (spawned != 0) {
        qCWarning(lcShell) << "cannot start xdg-open for" << url << spawned;
        if (prompts)
            tellOpenFailed(*prompts, url,
                QStringLiteral("xdg-open, which hands it to the desktop's programs, cannot be started."));
        return false;
    }
    const int fd = prompts && QCoreApplication::instance() ? int(::syscall(SYS_pidfd_open, pid, 0)) : -1;
    if (fd < 0) {
        // Nobody to tell: collected off the event loop so that it leaves
        // no zombie. Left detached on purpose: it holds nothing but the pid
        // and waitpid, and this library is loaded with the programs, so it
        // cannot outlive anything it uses.
        std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
        return true;
    }
    new OpenerWatch(pid, fd, url, *prompts);
    return true;
}

bool openUrl(const QUrl &url, IUserPrompts *prompts)
{
    return opener() ? opener()(url) : runDesktopOpener(url, prompts);
}

} // namespace

void setDesktopOpener(std::function<bool(const QUrl &url)> f)
{
    opener() = std::move(f);
}

bool openWithDesktop(const QString &target, IUserPrompts *prompts)
{
    if (target.isEmpty())
        return false;
    const QUrl given(target);
    if (!target.startsWith(QLatin1Char('/')) && given.scheme().size() > 1)
        return openUrl(given, prompts);
    const QFileInfo fi(target);
    if (!fi.isAbsolute() || !fi.exists())
        return false;
    return openUrl(QUrl::fromLocalFile(fi.absoluteFilePath()), prompts);
}

int execute(const QString &target, const QString &verb, const QStringList &args, const QString &dir,
    IUserPrompts *prompts)
{
    if (target.isEmpty())
        return 2;
    const bool isUrl = !target.startsWith(QLatin1Char('/')) && QUrl(target).scheme().size() > 1;
    if (isUrl)
        return openUrl(QUrl(target), prompts) ? 33 : 31;
    const QFileInfo fi(target);
    if (!fi.exists())
        return 2;
    if (verb.compare(QLatin1String("explore"), Qt::CaseInsensitive) == 0 || fi.isDir())
        return openUrl(QUrl::fromLocalFile(fi.isDir() ? fi.absoluteFilePath() : fi.absolutePath()), prompts)
            ? 33
            : 31;
    if (fi.isExecutable() && !fi.isDir()) {
        qint64 pid = 0;
        if (QProcess::startDetached(
                fi.absoluteFilePath(), args, dir.isEmpty() ? fi.absolutePath() : dir, &pid))
            return 33;
        qCWarning(lcShell) << "cannot start" << target;
        return 2;
    }
    return openUrl(QUrl::fromLocalFile(fi.absoluteFilePath()), prompts) ? 33 : 31;
}

QString searchPath(const QString &program)
{
    return QStandardPaths::findExecutable(program);
}

} // namespace pf::shell
