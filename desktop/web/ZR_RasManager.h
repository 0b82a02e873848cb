#pragma once
// The dial-up connections of the desktop (command "Connect..."): the entries
// are NetworkManager's stored connections, the connection is its first
// active connection that is up. The manager keeps the connection and its
// name current from NetworkManager's change signals (a 500 ms poll where the
// bus gives no signals), dials an entry the connect dialog chose, hangs up
// the connection after the question, and offers to hang up one it dialled
// when the desktop closes. Without NetworkManager no entry and no
// connection is ever known, and the connect command says so.
//
// Threading: the main thread only.

#include <QString>
#include <QTimer>

#include <cstdint>
#include <memory>

class IDialUpDialogs;
namespace pf {
class IUserPrompts;
class Profile;
namespace net {
class NetworkConnections;
}
} // namespace pf

class CZR_RasManager
{
public:
    // `connections` null: a system without NetworkManager's client (no
    // entries, never connected). `dialogs` may be null (nothing is dialled).
    CZR_RasManager(pf::IUserPrompts &prompts, pf::Profile &profile, IDialUpDialogs *dialogs,
        std::shared_ptr<pf::net::NetworkConnections> connections);
    CZR_RasManager(const CZR_RasManager &) = delete;
    CZR_RasManager &operator=(const CZR_RasManager &) = delete;
    virtual ~CZR_RasManager();

    // Takes the current connection and starts watching it.
    void Start();
    void Stop();
    bool watching() const { return m_watching; }

    // A handle of the first connection that is up, or 0; also its name.
    std::uintptr_t QueryActiveConnection();
    std::uintptr_t connection() const { return m_connection; }
    bool dialledHere() const { return m_dialledHere; }
    // Appends the entry names to the list; their number, -1 when they cannot
    // be listed (the reason appended when there is one).
    int EnumEntries(QStringList *list);
    // Command "Connect...": with a connection known (or dial false) asks to
    // hang it up; otherwise the connect dialog over the entries, or
    // IDS_NO_DIALUP_CONNECTIONS without any. The result of the hang-up or
    // dial, else 0.
    int Connect(bool dial);
    bool Dial(const QString &entry);
    bool ShowProperties(const QString &entry);
    bool HangUp();
    bool GetActiveConnectionName(QString *out);
    // Before the desktop closes: a connection dialled here and still up is
    // offered for hang-up.
    void OnDesktopClose();

private:
    void onChange();
    QString entryPath(const QString &name) const;

    pf::IUserPrompts &m_prompts;
    pf::Profile &m_profile;
    IDialUpDialogs *m_dialogs = nullptr;
    std::shared_ptr<pf::net::NetworkConnections> m_connections;
    QTimer m_poll;
    bool m_watching = false;
    std::uintptr_t m_connection = 0;
    QString m_activePath;
    bool m_dialledHere = false;
    QString m_connectionName;
    // The entries as last listed: name, object.
    QList<std::pair<QString, QString>> m_entries;
};
