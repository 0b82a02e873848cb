#pragma once
// The dial-up connections of the desktop (command "Connect..."). This system
// has no remote access service: no phone-book entry and no connection can
// ever be known, so there is no watcher, the connect command tells the user
// that no dial-up connections are defined, and closing the desktop never
// offers a hang-up.
//
// Threading: the main thread only.

#include <QString>

#include <cstdint>

namespace pf {
class IUserPrompts;
}

class CZR_RasManager
{
public:
    explicit CZR_RasManager(pf::IUserPrompts &prompts);
    virtual ~CZR_RasManager() = default;

    // The handle of the first connected connection, or 0 (always 0 here).
    std::uintptr_t QueryActiveConnection();
    std::uintptr_t connection() const { return m_connection; }
    // Appends the entry names to the list; their number (none here).
    int EnumEntries(QStringList *list) const;
    // Command "Connect...": with a connection known, would offer to hang up;
    // with no entries, tells IDS_NO_DIALUP_CONNECTIONS. 0 when nothing was
    // dialled or hung up.
    int Connect(bool dial);
    bool HangUp();
    bool GetActiveConnectionName(QString *out);
    // Before the desktop closes: a connection dialled here and still up is
    // offered for hang-up (none can be up here).
    void OnDesktopClose();

private:
    pf::IUserPrompts &m_prompts;
    std::uintptr_t m_connection = 0;
    bool m_dialledHere = false;
    QString m_connectionName;
};
