/*
 * Keeps a 16-bit use count per user address in a hash; an entry exists only while its count is at
 * least 1, so the number of entries is the number of distinct users.
 */
#include "desktop/objects/UserCountMap.h"

#include <limits>

CUserCountMap::CUserCountMap(bool allowRepeats)
    : m_allowRepeats(allowRepeats)
{
}

CUserCountMap::~CUserCountMap() = default;

bool CUserCountMap::AddUser(void *user)
{
    const auto it = m_users.find(user);
    if (it == m_users.end()) {
        m_users.insert(user, 1);
        return true;
    }
    if (!m_allowRepeats || it.value() == std::numeric_limits<quint16>::max())
        return false;
    ++it.value();
    return true;
}

bool CUserCountMap::ReleaseUser(void *user)
{
    const auto it = m_users.find(user);
    if (it == m_users.end())
        return false;
    // With repeats allowed, a user added three times needs three releases before it is forgotten.
    if (--it.value() == 0)
        m_users.erase(it);
    return true;
}

CUserCountMap::Position CUserCountMap::GetStartPosition() const
{
    Position p;
    p.m_it = m_users.constBegin();
    p.m_end = m_users.constEnd();
    return p;
}

void *CUserCountMap::GetNextUser(Position &position) const
{
    if (!position)
        return nullptr;
    void *user = position.m_it.key();
    ++position.m_it;
    return user;
}
