/*
 * Answers the connect command where no connection can exist: the query clears the stored handle
 * and name and yields 0, and the hang-up and name calls fail on that result.
 */
#include "desktop/web/RasManager.h"

#include "platform/core/IUserPrompts.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QStringList>

CZR_RasManager::CZR_RasManager(pf::IUserPrompts &prompts)
    : m_prompts(prompts)
{
}

std::uintptr_t CZR_RasManager::QueryActiveConnection()
{
    m_connectionName.clear();
    m_connection = 0;
    return m_connection;
}

int CZR_RasManager::EnumEntries(QStringList *) const
{
    return 0;
}

int CZR_RasManager::Connect(bool dial)
{
    if (!dial || m_connection)
        return HangUp() ? 1 : 0;
    QStringList entries;
    // EnumEntries gives 0 and leaves the list untouched, so a request to dial ends in this
    // warning.
    if (EnumEntries(&entries) < 1) {
        m_prompts.warning({ .text = pf::StringTable::text(IDS_NO_DIALUP_CONNECTIONS),
            .textId = IDS_NO_DIALUP_CONNECTIONS,
            .caption = pf::StringTable::text(IDS_VELUNOR_DESKTOP_WARNING),
            .captionId = IDS_VELUNOR_DESKTOP_WARNING });
        return 0;
    }
    return 0;
}

bool CZR_RasManager::HangUp()
{
    // The query runs only when no handle is stored; it yields 0, so Connect(false) returns 0 as
    // well.
    if (!m_connection && !QueryActiveConnection())
        return false;
    m_dialledHere = false;
    return false;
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
    QueryActiveConnection();
}
