#include "platform/net/dialup/NetworkConnections.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace pf::net {

namespace {

const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
const QString kManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kSettingsPath = QStringLiteral("/org/freedesktop/NetworkManager/Settings");
const QString kManager = QStringLiteral("org.freedesktop.NetworkManager");
const QString kSettings = QStringLiteral("org.freedesktop.NetworkManager.Settings");
const QString kStored = QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection");
const QString kActive = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
// An active connection's state once it is up.
constexpr uint kActivated = 2;
// NetworkManager answers quickly or not at all: a missing peer never holds
// the window for long.
constexpr int kTimeoutMs = 5000;

using SettingsMap = QMap<QString, QVariantMap>;

QDBusMessage call(const QDBusConnection &bus, const QString &path, const QString &interface,
    const QString &method, const QVariantList &arguments = {})
{
    QDBusMessage m = QDBusMessage::createMethodCall(kService, path, interface, method);
    m.setArguments(arguments);
    return bus.call(m, QDBus::Block, kTimeoutMs);
}

bool failed(const QDBusMessage &reply, QString *error)
{
    if (reply.type() == QDBusMessage::ReplyMessage)
        return false;
    if (error)
        *error = reply.errorMessage();
    return true;
}

QList<QDBusObjectPath> pathsOf(const QVariant &value)
{
    if (value.canConvert<QDBusArgument>())
        return qdbus_cast<QList<QDBusObjectPath>>(value.value<QDBusArgument>());
    return value.value<QList<QDBusObjectPath>>();
}

QVariantMap mapOf(const QVariant &value)
{
    if (value.canConvert<QDBusArgument>())
        return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
    return value.toMap();
}

QString pathText(const QVariant &value)
{
    return value.canConvert<QDBusObjectPath>() ? value.value<QDBusObjectPath>().path() : value.toString();
}

} // namespace

NetworkConnections::NetworkConnections(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
    qDBusRegisterMetaType<SettingsMap>();
}

NetworkConnections::~NetworkConnections() = default;

std::shared_ptr<NetworkConnections> NetworkConnections::onSystemBus()
{
    return std::make_shared<NetworkConnections>(QDBusConnection::systemBus());
}

bool NetworkConnections::available() const
{
    const QDBusConnectionInterface *names = m_bus.isConnected() ? m_bus.interface() : nullptr;
    return names && names->isServiceRegistered(kService).value();
}

int NetworkConnections::entries(QList<NetworkEntry> *out, QString *error) const
{
    if (!available()) {
        if (error)
            error->clear();
        return -1;
    }
    const QDBusMessage listed = call(m_bus, kSettingsPath, kSettings, QStringLiteral("ListConnections"));
    if (failed(listed, error) || listed.arguments().isEmpty())
        return -1;
    int count = 0;
    for (const QDBusObjectPath &path : pathsOf(listed.arguments().constFirst())) {
        const QDBusMessage reply = call(m_bus, path.path(), kStored, QStringLiteral("GetSettings"));
        if (failed(reply, nullptr) || reply.arguments().isEmpty())
            continue;
        SettingsMap settings;
        reply.arguments().constFirst().value<QDBusArgument>() >> settings;
        const QVariantMap connection = settings.value(QStringLiteral("connection"));
        NetworkEntry entry;
        entry.path = path.path();
        entry.name = connection.value(QStringLiteral("id")).toString();
        entry.uuid = connection.value(QStringLiteral("uuid")).toString();
        entry.type = connection.value(QStringLiteral("type")).toString();
        if (entry.name.isEmpty())
            continue;
        if (out)
            out->append(entry);
        ++count;
    }
    return count;
}

bool NetworkConnections::activeConnection(ActiveNetworkConnection *out) const
{
    if (!m_bus.isConnected())
        return false;
    const QDBusMessage reply = call(m_bus, kManagerPath, kProperties, QStringLiteral("Get"),
        { kManager, QStringLiteral("ActiveConnections") });
    if (failed(reply, nullptr) || reply.arguments().isEmpty())
        return false;
    const QVariant list = reply.arguments().constFirst().value<QDBusVariant>().variant();
    for (const QDBusObjectPath &path : pathsOf(list)) {
        const QDBusMessage all = call(m_bus, path.path(), kProperties, QStringLiteral("GetAll"), { kActive });
        if (failed(all, nullptr) || all.arguments().isEmpty())
            continue;
        const QVariantMap properties = mapOf(all.arguments().constFirst());
        if (properties.value(QStringLiteral("State")).toUInt() != kActivated)
            continue;
        if (out) {
            out->path = path.path();
            out->name = properties.value(QStringLiteral("Id")).toString();
            out->entryPath = pathText(properties.value(QStringLiteral("Connection")));
        }
        return true;
    }
    return false;
}

bool NetworkConnections::activate(const QString &entryPath, QString *error)
{
    if (entryPath.isEmpty() || !m_bus.isConnected())
        return false;
    const QDBusObjectPath none(QStringLiteral("/"));
    const QDBusMessage reply = call(m_bus, kManagerPath, kManager, QStringLiteral("ActivateConnection"),
        { QVariant::fromValue(QDBusObjectPath(entryPath)), QVariant::fromValue(none),
            QVariant::fromValue(none) });
    return !failed(reply, error);
}

bool NetworkConnections::deactivate(const QString &activePath, QString *error)
{
    if (activePath.isEmpty() || !m_bus.isConnected())
        return false;
    const QDBusMessage reply = call(m_bus, kManagerPath, kManager, QStringLiteral("DeactivateConnection"),
        { QVariant::fromValue(QDBusObjectPath(activePath)) });
    return !failed(reply, error);
}

bool NetworkConnections::watch()
{
    if (m_watching)
        return true;
    if (!m_bus.isConnected())
        return false;
    // Any of its objects: the manager's list of active connections and each
    // active connection's state.
    const bool properties = m_bus.connect(
        kService, QString(), kProperties, QStringLiteral("PropertiesChanged"), this, SLOT(onChange()));
    const bool state = m_bus.connect(
        kService, kManagerPath, kManager, QStringLiteral("StateChanged"), this, SLOT(onChange()));
    if (!properties && !state)
        return false;
    auto *owner = new QDBusServiceWatcher(kService, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(owner, &QDBusServiceWatcher::serviceOwnerChanged, this, &NetworkConnections::onChange);
    m_watching = true;
    return true;
}

void NetworkConnections::onChange()
{
    emit changed();
}

} // namespace pf::net
