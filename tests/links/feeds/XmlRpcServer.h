#pragma once
// The news-search service's stand-in (xmlrpc_server.py or another script on
// python3's xmlrpc.server) as a child process on 127.0.0.1.

#include "tests/support/GTestQt.h"

#include <QProcess>

// python3's xmlrpc.server with the service's methods (xmlrpc_server.py).
class RpcServer
{
public:
    // The script's path below the source tree.
    explicit RpcServer(const QString &script = QStringLiteral("tests/links/feeds/xmlrpc_server.py"))
    {
        m_process.start(QStringLiteral("/usr/bin/python3"), { vrtest::sourceDir() + u'/' + script });
        m_process.waitForStarted();
        while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) { }
        m_port = m_process.readLine().trimmed().toInt();
    }
    ~RpcServer()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished();
    }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }

private:
    QProcess m_process;
    int m_port = 0;
};
