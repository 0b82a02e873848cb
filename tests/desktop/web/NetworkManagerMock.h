/*
 * Runs a D-Bus daemon and a mock service as child processes and gives tests a connection to that
 * bus. start() writes the bus configuration, launches the daemon, reads its address from its
 * output and connects; only then can the mock be launched, since it needs that address.
 * addConnection and addDevice go through call(), a blocking request, so they need a start(true)
 * that succeeded. stop() undoes it all and also runs from the destructor.
 */
#pragma once
// A private message bus with python3-dbusmock's NetworkManager on it, for
// the dial-up tests: the bus and the mock are the test's own processes,
// ended with the fixture; the machine's buses are never used.

#include "tests/support/WaitFor.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vrtest {

class NetworkManagerMock
{
public:
    using SettingsMap = QMap<QString, QVariantMap>;

    ~NetworkManagerMock() { stop(); }

    // The bus alone (withManager false: a bus without NetworkManager).
    bool start(bool withManager = true)
    {
        // QtDBus can marshal the nested map for AddConnection only after its type is registered;
        // registering it again for the next fixture does no harm.
        qDBusRegisterMetaType<SettingsMap>();
        const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        // With unix:dir the daemon picks a socket name inside the temporary folder, so the address
        // is known only once the daemon prints it.
        file.write(
            QStringLiteral("<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                           "<auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\"/>"
                           "<allow receive_sender=\"*\"/><allow own=\"*\"/></policy></busconfig>")
                .arg(m_dir.path())
                .toUtf8());
        // Closing flushes the text to disk before the daemon reads it.
        file.close();
        // Without --nofork the daemon could detach, and stop() would no longer hold the process it
        // has to end.
        m_bus.start(QStringLiteral("dbus-daemon"),
            { QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                QStringLiteral("--print-address=1") });
        // Waits for a complete line, so that the address is not read half written.
        if (!m_bus.waitForStarted() || !waitUntil([&] { return m_bus.canReadLine(); }, 10000))
            return false;
        m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
        // Qt keeps connections by name for the whole process; the object's address keeps fixtures
        // that live at the same time apart.
        m_name = QStringLiteral("vrtest-%1").arg(quintptr(this));
        m_connection = QDBusConnection::connectToBus(m_address, m_name);
        if (!m_connection.isConnected())
            return false;
        if (!withManager)
            return true;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The mock runs with --session, so this variable is what leads it to the private bus.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        env.remove(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"));
        m_mock.setProcessEnvironment(env);
        m_mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Debian's own interpreter, whose packages hold the mock.
        m_mock.start(QStringLiteral("/usr/bin/python3"),
            { QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--session"),
                QStringLiteral("--template"), QStringLiteral("networkmanager") });
        if (!m_mock.waitForStarted())
            return false;
        // A started process is not yet a ready service: Python still has to load the template and
        // claim the name. The question goes to the bus itself, which can answer before the mock
        // does.
        return waitUntil(
            [&] {
                return m_connection.interface()
                    ->isServiceRegistered(QStringLiteral("org.freedesktop.NetworkManager"))
                    .value();
            },
            15000);
    }
    void stop()
    {
        // The mock goes first, as it is a client of the bus. A process that ignores terminate for
        // five seconds is killed, and the last wait collects it.
        for (QProcess *p : { &m_mock, &m_bus }) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(5000))
                    p->kill();
                p->waitForFinished(5000);
            }
        }
        // The name is empty if start() never got as far as connecting, or after an earlier stop().
        if (!m_name.isEmpty())
            QDBusConnection::disconnectFromBus(m_name);
        m_name.clear();
    }
    QDBusConnection bus() const { return m_connection; }
    // A stored connection; its object path.
    QString addConnection(const QString &name, const QString &type = QStringLiteral("pppoe"))
    {
        SettingsMap settings;
        settings[QStringLiteral("connection")] = QVariantMap {
            { QStringLiteral("id"), name },
            { QStringLiteral("type"), type },
        };
        const QDBusMessage reply = call(QStringLiteral("/org/freedesktop/NetworkManager/Settings"),
            QStringLiteral("org.freedesktop.NetworkManager.Settings"), QStringLiteral("AddConnection"),
            { QVariant::fromValue(settings) });
        return reply.arguments().isEmpty() ? QString()
                                           : reply.arguments().first().value<QDBusObjectPath>().path();
    }
    // A wired device (NetworkManager takes connections down on devices).
    QString addDevice()
    {
        const QDBusMessage reply = call(QStringLiteral("/org/freedesktop"),
            QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("AddEthernetDevice"),
            { QStringLiteral("mock_Ethernet1"), QStringLiteral("eth0"), 100 });
        return reply.arguments().isEmpty() ? QString() : reply.arguments().first().toString();
    }
    QDBusMessage call(
        const QString &path, const QString &interface, const QString &method, const QVariantList &args)
    {
        QDBusMessage m = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.NetworkManager"), path, interface, method);
        m.setArguments(args);
        const QDBusMessage reply = m_connection.call(m, QDBus::Block, 10000);
        // EXPECT records the failure but lets the caller go on with the reply, which ASSERT could
        // not do in a function that returns a value.
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage)
            << qPrintable(method) << qPrintable(reply.errorMessage());
        return reply;
    }

private:
    // Declared before the processes and so destroyed after them: the socket folder outlasts both.
    QTemporaryDir m_dir;
    QProcess m_bus;
    QProcess m_mock;
    QString m_address;
    QString m_name;
    // QDBusConnection has no default constructor; the empty name gives an unconnected object until
    // start() assigns a real one.
    QDBusConnection m_connection { QString() };
};

} // namespace vrtest
