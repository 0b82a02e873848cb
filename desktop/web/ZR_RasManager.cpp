/*
 * Tracks the one active NetworkManager connection and lets the user dial, edit or hang up a stored
 * entry. QueryActiveConnection is the shared source: it refreshes the cached name and object path
 * and returns a handle, while onChange and the other callers decide whether that handle becomes
 * the known connection. Dialling goes from a listed name through the entry cache to an object
 * path, which is then activated. A flag remembers that the connection was dialled here, and only
 * then does closing the desktop ask about it.
 */
#include "desktop/web/ZR_RasManager.h"

#include "desktop/web/IDialUpDialogs.h"
#include "platform/core/IUserPrompts.h"
#include "platform/net/dialup/NetworkConnections.h"
#include "platform/registry/Profile.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace {

// The user's default entry is stored under these two names, so changing either loses the choice
// already saved.
const QString kSection = QStringLiteral("Settings");
const QString kDefaultEntry = QStringLiteral("RAS Default Connection");
// A connection made outside the program is seen within about half a second.
constexpr int kPollMs = 500;
// NetworkManager's own editor of a stored connection, where it is installed.
const QString kEditor = QStringLiteral("nm-connection-editor");

// Puts the name in place of each "%s" in the string table's text. The replacement runs once over
// the text, so a "%s" inside a connection name stays as it is.
QString textWith(int id, const QString &name)
{
    return pf::StringTable::text(id).replace(QStringLiteral("%s"), name);
}

} // namespace

CZR_RasManager::CZR_RasManager(pf::IUserPrompts &prompts, pf::Profile &profile, IDialUpDialogs *dialogs,
    std::shared_ptr<pf::net::NetworkConnections> connections)
    : m_prompts(prompts)
    , m_profile(profile)
    , m_dialogs(dialogs)
    , m_connections(std::move(connections))
{
    // The interval and the handler are set once here; Start only runs the timer when the change
    // signals cannot be had.
    m_poll.setInterval(kPollMs);
    QObject::connect(&m_poll, &QTimer::timeout, [this] { onChange(); });
}

CZR_RasManager::~CZR_RasManager()
{
    // The connections object is shared and may outlive the manager, so its signal must be cut
    // before the captured this goes away.
    Stop();
}

void CZR_RasManager::Start()
{
    if (!m_connections || m_watching)
        return;
    // The present connection is taken before watching starts, so the first change is compared with
    // a real state and not with 0.
    m_connection = QueryActiveConnection();
    if (m_connections->watch())
        QObject::connect(
            m_connections.get(), &pf::net::NetworkConnections::changed, &m_poll, [this] { onChange(); });
    else
        m_poll.start();
    m_watching = true;
}

void CZR_RasManager::Stop()
{
    m_poll.stop();
    // The timer served as the context object of the signal's lambda, so naming it as receiver
    // removes exactly this manager's connection and leaves other listeners of the shared object
    // alone.
    if (m_connections)
        QObject::disconnect(m_connections.get(), nullptr, &m_poll, nullptr);
    m_watching = false;
}

void CZR_RasManager::onChange()
{
    const std::uintptr_t now = QueryActiveConnection();
    if (now == m_connection)
        return;
    // The dialled-here flag falls only on a change from a connection to none. While a dial is
    // still under way both handles are 0, the early return is taken and the flag survives until
    // the connection is up.
    m_connection = now;
    if (!now)
        m_dialledHere = false;
}

std::uintptr_t CZR_RasManager::QueryActiveConnection()
{
    if (!m_connections)
        return 0;
    // Cleared before asking, so a failed query leaves no name or path of an earlier connection.
    // m_connection is not touched here; callers store the result themselves.
    m_connectionName.clear();
    m_activePath.clear();
    pf::net::ActiveNetworkConnection active;
    if (!m_connections->activeConnection(&active))
        return 0;
    m_connectionName = active.name;
    m_activePath = active.path;
    // Never 0 for a connection that is up; another object gives another one.
    return std::uintptr_t(qHash(active.path)) | 1u;
}

int CZR_RasManager::EnumEntries(QStringList *list)
{
    if (!m_connections)
        return -1;
    QList<pf::net::NetworkEntry> entries;
    QString error;
    const int count = m_connections->entries(&entries, &error);
    // On failure the reason, cut to 260 characters, goes into the same list as names would, so a
    // caller must look at the result before using the list. The cached entries stay as they were.
    if (count < 0) {
        if (list && !error.isEmpty())
            list->append(error.left(260));
        return -1;
    }
    m_entries.clear();
    for (const pf::net::NetworkEntry &e : entries) {
        m_entries.append({ e.name, e.path });
        if (list)
            list->append(e.name);
    }
    return count;
}

QString CZR_RasManager::entryPath(const QString &name) const
{
    // An exact match wins over one that differs in case, so "Work" and "work" can both be reached.
    // Among equal names the first listed is taken.
    for (const auto &[entry, path] : m_entries)
        if (entry == name)
            return path;
    for (const auto &[entry, path] : m_entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return path;
    return {};
}

int CZR_RasManager::Connect(bool dial)
{
    // A known connection turns the command into a hang-up even when dial is true.
    if (!dial || m_connection) {
        if (!m_connection)
            m_connection = QueryActiveConnection();
        const bool yes
            = m_prompts.askYesNo({ .text = textWith(IDS_DISCONNECT_CONNECTION_QUESTION, m_connectionName),
                .textId = IDS_DISCONNECT_CONNECTION_QUESTION });
        if (!yes)
            return 0;
        const bool hung = HangUp();
        // Cleared whatever HangUp answered, so closing the desktop does not put the question a
        // second time.
        m_dialledHere = false;
        return hung ? 1 : 0;
    }
    QStringList entries;
    // Both a failed listing (-1) and an empty one (0) end in the same warning.
    if (EnumEntries(&entries) < 1) {
        m_prompts.warning({ .text = pf::StringTable::text(IDS_NO_DIALUP_CONNECTIONS),
            .textId = IDS_NO_DIALUP_CONNECTIONS,
            .caption = pf::StringTable::text(IDS_VELUNOR_DESKTOP_WARNING),
            .captionId = IDS_VELUNOR_DESKTOP_WARNING });
        return 0;
    }
    if (!m_dialogs)
        return 0;
    const QString stored = m_profile.GetProfileString(kSection, kDefaultEntry);
    DialUpChoice choice { entries, stored, {} };
    // Without the editor the dialog gets an empty function in place of the settings action.
    const bool editable = !QStandardPaths::findExecutable(kEditor).isEmpty();
    const std::function<bool(const QString &)> settings = editable
        ? std::function<bool(const QString &)>([this](const QString &e) { return ShowProperties(e); })
        : std::function<bool(const QString &)>();
    int result = 0;
    if (m_dialogs->connectDialog(choice, settings)) {
        m_dialledHere = Dial(choice.chosen);
        result = m_dialledHere ? 1 : 0;
    }
    // The default entry is saved even when the dialog was not accepted or the dial failed, and
    // only if it changed.
    if (choice.defaultName != stored)
        m_profile.WriteProfileString(kSection, kDefaultEntry, choice.defaultName);
    return result;
}

bool CZR_RasManager::Dial(const QString &entry)
{
    if (entry.isEmpty() || !m_connections)
        return false;
    // The cache is filled only when empty; otherwise the path comes from the last listing,
    // normally the one Connect has just made.
    if (m_entries.isEmpty())
        EnumEntries(nullptr);
    const QString path = entryPath(entry);
    return !path.isEmpty() && m_connections->activate(path);
}

bool CZR_RasManager::ShowProperties(const QString &entry)
{
    // Listed afresh because the cache keeps only name and path, while the editor needs the uuid.
    QList<pf::net::NetworkEntry> entries;
    if (!m_connections || m_connections->entries(&entries) < 0)
        return false;
    const QString editor = QStandardPaths::findExecutable(kEditor);
    for (const pf::net::NetworkEntry &e : entries) {
        // The connection's own id goes as one argument: nothing reaches a shell.
        if (e.name == entry && !e.uuid.isEmpty() && !editor.isEmpty())
            return QProcess::startDetached(editor, { QStringLiteral("--edit=") + e.uuid });
    }
    return false;
}

bool CZR_RasManager::HangUp()
{
    if (!m_connection)
        m_connection = QueryActiveConnection();
    if (!m_connection || !m_connections)
        return false;
    // Asked again for its side effect: the path to deactivate must be that of the connection up
    // now, not of the one seen at the last change.
    QueryActiveConnection();
    return m_connections->deactivate(m_activePath);
}

bool CZR_RasManager::GetActiveConnectionName(QString *out)
{
    if (!QueryActiveConnection())
        return false;
    *out = m_connectionName;
    return true;
}

void CZR_RasManager::OnDesktopClose()
{
    // The query comes first because it also refreshes the name shown in the question.
    if (!QueryActiveConnection() || !m_dialledHere)
        return;
    if (m_prompts.askYesNo({ .text = textWith(IDS_CLOSE_ACTIVE_CONNECTION, m_connectionName),
            .textId = IDS_CLOSE_ACTIVE_CONNECTION }))
        HangUp();
}
