/*
 * Gives tests their scratch folders and runs external programs for them. Scratch folders are made
 * below the root named by VR_TEST_ROOT, which must be set before the first TempDir. runTool
 * resolves the program, starts it through spawnProgram with three pipes, then feeds input and
 * collects both outputs in one poll loop under a deadline before it reaps the child.
 */
#include "tests/support/GTestQt.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace vrtest {

namespace {
QString rootDir()
{
    return qEnvironmentVariable("VR_TEST_ROOT");
}
} // namespace

TempDir::TempDir()
{
    // Id128 gives 32 hex digits without braces or dashes, so several folders can exist at once
    // without sharing a name.
    m_path = rootDir() + QLatin1String("/t-") + QUuid::createUuid().toString(QUuid::Id128);
    QDir().mkpath(m_path);
}

TempDir::~TempDir()
{
    QDir(m_path).removeRecursively();
}

QString sourceDir()
{
    return QStringLiteral(VR_SOURCE_DIR);
}
QString binDir()
{
    return QStringLiteral(VR_BIN_DIR);
}
QString dataFile(const QString &relative)
{
    return sourceDir() + QLatin1String("/tests/data/") + relative;
}

// Returns the child's pid, or 0 when it could not be started. The first argument must be a path,
// since posix_spawn does not search PATH. A negative descriptor leaves that standard stream as
// inherited.
qint64 spawnProgram(const QList<QByteArray> &args, int in, int out, int err)
{
    std::vector<char *> argv;
    // The pointers borrow from args, which must stay unchanged until posix_spawn returns.
    for (const QByteArray &b : args)
        argv.push_back(const_cast<char *>(b.constData()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const int fds[3] = { in, out, err };
    for (int target = 0; target < 3; ++target)
        if (fds[target] >= 0)
            posix_spawn_file_actions_adddup2(&actions, fds[target], target);
    pid_t pid = 0;
    const int started = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return started == 0 ? qint64(pid) : 0;
}

// Returns the exit status, or -1 when the tool did not start, timed out or was ended by a signal.
// The caller's out and err are filled only when the tool ended by itself.
int runTool(const QString &program, const QStringList &args, QByteArray *out, QByteArray *err,
    const QByteArray &input, int timeoutMs)
{
    const QString exe
        = program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    if (exe.isEmpty() || !QFileInfo(exe).isExecutable()) {
        ADD_FAILURE() << "could not start " << program.toStdString() << " (tools/setup installs it)";
        return -1;
    }
    // A tool that stops reading its input must not end the test with SIGPIPE.
    static const bool sigpipeIgnored = [] { return ::signal(SIGPIPE, SIG_IGN) != SIG_ERR; }();
    (void)sigpipeIgnored;
    QList<QByteArray> argv { QFile::encodeName(exe) };
    for (const QString &a : args)
        argv.push_back(a.toLocal8Bit());

    // Close-on-exec keeps the parent's ends out of the child. If the child inherited the write end
    // of its own input pipe, it would never see end of file there.
    int inPipe[2], outPipe[2], errPipe[2];
    if (::pipe2(inPipe, O_CLOEXEC) != 0 || ::pipe2(outPipe, O_CLOEXEC) != 0
        || ::pipe2(errPipe, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipes for " << program.toStdString();
        return -1;
    }
    // The child's ends are closed here right after the start; an output write end left open would
    // keep read from ever returning 0.
    const pid_t pid = pid_t(spawnProgram(argv, inPipe[0], outPipe[1], errPipe[1]));
    ::close(inPipe[0]);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (pid == 0) {
        ::close(inPipe[1]);
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        ADD_FAILURE() << "could not start " << program.toStdString() << " (tools/setup installs it)";
        return -1;
    }

    QByteArray outData, errData;
    qsizetype written = 0;
    int inFd = inPipe[1];
    // Without input the tool sees end of file at once. Otherwise the pipe is non-blocking, so a
    // large input cannot stall this loop while the tool waits for its output to be read.
    if (input.isEmpty()) {
        ::close(inFd);
        inFd = -1;
    } else {
        ::fcntl(inFd, F_SETFL, O_NONBLOCK);
    }
    int outFd = outPipe[0], errFd = errPipe[0];
    QElapsedTimer clock;
    clock.start();
    bool timedOut = false;
    while (outFd >= 0 || errFd >= 0 || inFd >= 0) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd fds[3];
        int n = 0;
        if (inFd >= 0)
            fds[n++] = { inFd, POLLOUT, 0 };
        if (outFd >= 0)
            fds[n++] = { outFd, POLLIN, 0 };
        if (errFd >= 0)
            fds[n++] = { errFd, POLLIN, 0 };
        // Waits at most a second at a time, then works out the remaining time again.
        if (::poll(fds, nfds_t(n), int(std::min<qint64>(left, 1000))) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < n; ++i) {
            // Hang-ups and errors are reported here too, though not asked for, and the read or
            // write below then closes that end.
            if (!fds[i].revents)
                continue;
            if (fds[i].fd == inFd) {
                // If the first write takes 65536 of 100000 bytes, the next one starts there with
                // 34464 left.
                const ssize_t w = ::write(inFd, input.constData() + written, size_t(input.size() - written));
                if (w > 0)
                    written += w;
                // A tool that closed its input early is no failure: the rest counts as written,
                // and its output is still collected.
                if (w < 0 && errno != EAGAIN)
                    written = input.size();
                if (written >= input.size()) {
                    ::close(inFd);
                    inFd = -1;
                }
                continue;
            }
            char buffer[65536];
            const ssize_t r = ::read(fds[i].fd, buffer, sizeof buffer);
            if (r > 0) {
                (fds[i].fd == outFd ? outData : errData).append(buffer, r);
            } else if (r == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                (fds[i].fd == outFd ? outFd : errFd) = -1;
            }
        }
    }
    for (int fd : { inFd, outFd, errFd })
        if (fd >= 0)
            ::close(fd);
    int status = 0;
    // The killed child is still waited for, so it does not remain as a zombie.
    if (timedOut) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        ADD_FAILURE() << program.toStdString() << " timed out";
        return -1;
    }
    ::waitpid(pid, &status, 0);
    if (out)
        *out = outData;
    if (err)
        *err = errData;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace vrtest
