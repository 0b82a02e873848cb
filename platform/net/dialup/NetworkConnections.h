#pragma once
// The connections a user can bring up and take down, as NetworkManager keeps
// them (its D-Bus API): the stored connections stand for dial-up entries, its
// active connections for the connections that are up. Without NetworkManager
// on the bus there are no entries and nothing is ever up.
//
// The program talks to the system bus; tests hand in a private bus.
// Threading: the thread that made it (signals arrive through its event loop).

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

namespace pf::net {

struct NetworkEntry
{
    QString path; // the stored connection's object
    QString name; // its "id", the name the user gave it
    QString uuid;
    QString type;
};

struct ActiveNetworkConnection
{
    QString path; // the active connection's object
    QString name;
    QString entryPath; // the stored connection it came from
};

class NetworkConnections final : public QObject
{
    Q_OBJECT

public:
    explicit NetworkConnections(const QDBusConnection &bus, QObject *parent = nullptr);
    ~NetworkConnections() override;
    static std::shared_ptr<NetworkConnections> onSystemBus();

    // Whether NetworkManager answers on the bus.
    bool available() const;
    // Appends the stored connections in NetworkManager's order; their
    // number, or -1 (with *error set when given) when they cannot be listed.
    int entries(QList<NetworkEntry> *out, QString *error = nullptr) const;
    // The first active connection that is up (activated); false when none.
    bool activeConnection(ActiveNetworkConnection *out) const;
    // Brings the stored connection up (NetworkManager chooses the device);
    // false when it refused.
    bool activate(const QString &entryPath, QString *error = nullptr);
    // Takes the active connection down; false when it refused.
    bool deactivate(const QString &activePath, QString *error = nullptr);

    // Listens to NetworkManager's changes; false when the bus takes no
    // subscription (the caller polls instead). changed() then follows every
    // change NetworkManager reports, and its coming and going.
    bool watch();
    bool watching() const { return m_watching; }

signals:
    void changed();

private slots:
    void onChange();

private:
    QDBusConnection m_bus;
    bool m_watching = false;
};

} // namespace pf::net
