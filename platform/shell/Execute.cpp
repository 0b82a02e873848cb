/*
 * Opens a target string: URLs, folders and plain files go to one opener function, and executable
 * files start as detached processes. openWithDesktop and execute both end in openUrl, which
 * prefers the function stored by setDesktopOpener and falls back to QDesktopServices. The
 * installed hook leads to execute as well, after splitting its argument string into a list.
 */
#include "platform/shell/Execute.h"

#include "platform/shell/Shell.h"
#include "platform/shell/ShellLogging.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace pf::shell {

namespace {

std::function<bool(const QUrl &)> &opener()
{
    static std::function<bool(const QUrl &)> f;
    return f;
}

bool openUrl(const QUrl &url)
{
    return opener() ? opener()(url) : QDesktopServices::openUrl(url);
}

} // namespace

void setDesktopOpener(std::function<bool(const QUrl &url)> f)
{
    opener() = std::move(f);
}

bool openWithDesktop(const QString &target)
{
    if (target.isEmpty())
        return false;
    const QUrl given(target);
    // A scheme of one letter does not make a URL: "c:/x" has the scheme "c" of size 1 and goes on
    // to the file checks, while "mailto" has size 6.
    if (!target.startsWith(QLatin1Char('/')) && given.scheme().size() > 1)
        return openUrl(given);
    const QFileInfo fi(target);
    if (!fi.isAbsolute() || !fi.exists())
        return false;
    return openUrl(QUrl::fromLocalFile(fi.absoluteFilePath()));
}

int execute(const QString &target, const QString &verb, const QStringList &args, const QString &dir)
{
    if (target.isEmpty())
        return 2;
    const bool isUrl = !target.startsWith(QLatin1Char('/')) && QUrl(target).scheme().size() > 1;
    if (isUrl)
        return openUrl(QUrl(target)) ? 33 : 31;
    const QFileInfo fi(target);
    if (!fi.exists())
        return 2;
    // Exploring a file opens the folder that holds it, so "/d/a.txt" opens "/d".
    if (verb.compare(QLatin1String("explore"), Qt::CaseInsensitive) == 0 || fi.isDir())
        return openUrl(QUrl::fromLocalFile(fi.isDir() ? fi.absoluteFilePath() : fi.absolutePath())) ? 33 : 31;
    if (fi.isExecutable() && !fi.isDir()) {
        qint64 pid = 0;
        if (QProcess::startDetached(
                fi.absoluteFilePath(), args, dir.isEmpty() ? fi.absolutePath() : dir, &pid))
            return 33;
        qCWarning(lcShell) << "cannot start" << target;
        return 2;
    }
    return openUrl(QUrl::fromLocalFile(fi.absoluteFilePath())) ? 33 : 31;
}

QString searchPath(const QString &program)
{
    return QStandardPaths::findExecutable(program);
}

void installExecuteHook()
{
    // Works on a copy of the current hooks, so that the other members keep their values.
    VerbHooks hooks = verbHooks();
    hooks.execute = [](const QString &target, const QString &verb, const QString &args, const QString &dir) {
        return execute(target, verb, QProcess::splitCommand(args), dir);
    };
    setVerbHooks(hooks);
}

} // namespace pf::shell
