#pragma once
// The feed server of the download tests (feed_server.py) as a child process
// on 127.0.0.1, plain or over TLS with a certificate made for the run.

#include "tests/support/GTestQt.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

class FeedServer
{
public:
    // With a certificate and key: https.
    explicit FeedServer(const QString &certificate = QString(), const QString &key = QString())
    {
        QStringList args { vrtest::sourceDir() + QStringLiteral("/tests/links/feeds/feed_server.py") };
        if (!certificate.isEmpty())
            args << certificate << key;
        m_process.start(QStringLiteral("/usr/bin/python3"), args);
        m_process.waitForStarted();
        while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) { }
        m_port = m_process.readLine().trimmed().toInt();
        m_scheme = certificate.isEmpty() ? QStringLiteral("http") : QStringLiteral("https");
    }
    ~FeedServer()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished();
    }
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
    QProcess m_process;
    int m_port = 0;
    QString m_scheme;
};
