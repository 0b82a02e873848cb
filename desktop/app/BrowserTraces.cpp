/*
 * Carries out the cleanup's removals on the shared web profile and on the typed addresses in the
 * program's settings. Typed addresses can be taken as a serialized snapshot first and written back
 * from it later. Both changing them and restoring them end by telling the live list to reload.
 */
#include "desktop/app/BrowserTraces.h"

#include "platform/registry/Profile.h"
#include "platform/web/WebProfile.h"

#include <QDataStream>
#include <QIODevice>

namespace {

const QString typedSection = QStringLiteral("URL History");
// The address fields keep at most this many; more are never read.
constexpr int maxTypedEntries = 1000;

QString entryName(int i)
{
    return QStringLiteral("URL%1").arg(i);
}

} // namespace

CBrowserTraces::CBrowserTraces(std::function<void()> reloadTypedAddresses)
    : m_reload(std::move(reloadTypedAddresses))
{
}

QDateTime CBrowserTraces::now() const
{
    return QDateTime::currentDateTimeUtc();
}

bool CBrowserTraces::removeCookies(const std::optional<QDateTime> &since)
{
    return pf::web::deleteCookies(since);
}

bool CBrowserTraces::clearCache()
{
    pf::web::clearHttpCache();
    return true;
}

bool CBrowserTraces::clearHistory()
{
    pf::web::clearVisitedLinks();
    return true;
}

std::optional<QByteArray> CBrowserTraces::takeTypedAddresses()
{
    QStringList entries;
    const pf::Profile &profile = pf::Profile::program();
    for (int i = 1; i <= maxTypedEntries; ++i) {
        const QString value = profile.GetProfileString(typedSection, entryName(i), QString());
        // Entries are numbered from 1 without gaps, so the first empty one ends the list.
        if (value.isEmpty())
            break;
        entries.append(value);
    }
    QByteArray snapshot;
    QDataStream out(&snapshot, QIODevice::WriteOnly);
    out << entries;
    return snapshot;
}

bool CBrowserTraces::restoreTypedAddresses(const QByteArray &snapshot)
{
    QStringList entries;
    QDataStream in(snapshot);
    in >> entries;
    // Checked before anything is deleted: an unreadable snapshot leaves the stored addresses as
    // they are.
    if (in.status() != QDataStream::Ok)
        return false;
    pf::Profile &profile = pf::Profile::program();
    // Without this, restoring two entries over five would leave URL3 to URL5 behind.
    bool ok = profile.deleteSection(typedSection);
    for (int i = 0; ok && i < entries.size(); ++i)
        ok = profile.WriteProfileString(typedSection, entryName(i + 1), entries[i]);
    // Runs after a failed write too, since the section may already have changed.
    if (m_reload)
        m_reload();
    return ok;
}

bool CBrowserTraces::removeTypedAddresses(QString *error)
{
    const bool ok = pf::Profile::program().deleteSection(typedSection);
    if (!ok && error)
        *error = QStringLiteral("the registry key cannot be removed");
    if (m_reload)
        m_reload();
    return ok;
}
