#pragma once
// The feed server of the download tests (feed_server.py) as a child process
// on 127.0.0.1, plain or over TLS with a certificate made for the run.

#include "tests/support/GTestQt.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

// Started by vrtest::spawnProgram rather than QProcess: after Qt's process
// start the thread sanitizer no longer sees the starting thread's locks and
// reports every lock-guarded hand-over with the service threads as a race.
class FeedServer
{
public:
    // With a certificate and key: https.
    explicit FeedServer(const QString &certificate = QString(), const QString &key = QString())
    {
        QList<QByteArray> argv { QByteArrayLiteral("/usr/bin/python3"),
            QFile::encodeName(vrtest::sourceDir() + QStringLiteral("/tests/links/feeds/feed_server.py")) };
        if (!certificate.isEmpty())
            argv << QFile::encodeName(certificate) << QFile::encodeName(key);
        int inPipe[2], outPipe[2];
        if (::pipe2(inPipe, O_CLOEXEC) != 0)
            return;
        if (::pipe2(outPipe, O_CLOEXEC) != 0) {
            ::close(inPipe[0]);
            ::close(inPipe[1]);
            return;
        }
        m_pid = pid_t(vrtest::spawnProgram(argv, inPipe[0], outPipe[1]));
        ::close(inPipe[0]);
        ::close(outPipe[1]);
        m_input = inPipe[1];
        if (m_pid == 0) {
            m_pid = 0;
            ::close(outPipe[0]);
            return;
        }
        // The server prints its port once it listens; a server that dies
        // first closes the pipe. No deadline: python starts slowly on a
        // loaded machine, and the test's own timeout covers a hang.
        QByteArray line;
        char c = 0;
        while (!line.endsWith('\n')) {
            const ssize_t got = ::read(outPipe[0], &c, 1);
            if (got == 1)
                line.append(c);
            else if (got == 0 || errno != EINTR)
                break;
        }
        ::close(outPipe[0]);
        m_port = line.trimmed().toInt();
        m_scheme = certificate.isEmpty() ? QStringLiteral("http") : QStringLiteral("https");
    }
    ~FeedServer()
    {
        // The server ends when its input closes.
        if (m_input >= 0)
            ::close(m_input);
        if (m_pid <= 0)
            return;
        int status = 0;
        for (int tries = 0; tries < 500 && ::waitpid(m_pid, &status, WNOHANG) == 0; ++tries) {
            if (tries == 499) {
                ::kill(m_pid, SIGKILL);
                ::waitpid(m_pid, &status, 0);
                break;
            }
            ::usleep(10000); // polling a child's end: there is no signal to wait for here
        }
    }
    FeedServer(const FeedServer &) = delete;
    FeedServer &operator=(const FeedServer &) = delete;
    bool running() const { return m_port > 0; }
    QString url(const char *path) const
    {
        return QStringLiteral("%1://127.0.0.1:%2%3").arg(m_scheme).arg(m_port).arg(QLatin1String(path));
    }
    // How often the server was asked for a path (over plain HTTP only).
    int count(const char *path) const
    {
        QByteArray out;
        vrtest::runTool(QStringLiteral("/usr/bin/python3"),
            { QStringLiteral("-c"),
                QStringLiteral(
                    "import urllib.request,sys;print(urllib.request.urlopen(sys.argv[1]).read().decode())"),
                url("/stats") },
            &out);
        return QJsonDocument::fromJson(out).object().value(QLatin1String(path)).toInt();
    }

private:
    pid_t m_pid = 0;
    int m_input = -1;
    int m_port = 0;
    QString m_scheme;
};
