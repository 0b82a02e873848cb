#pragma once
// The one lock order of the feed services (service, then node, then the
// notify window's tables), checked in debug builds: each guard names its
// level and asserts that the thread holds no lock of a later level.

#include <QtGlobal>

namespace feedlocks {

enum Level { none = 0, service = 1, node = 2, notify = 3 };

class OrderGuard
{
public:
    explicit OrderGuard(Level level)
        : m_saved(held())
    {
        Q_ASSERT_X(held() <= level, "feed services", "locks taken against the order");
        held() = level;
    }
    ~OrderGuard() { held() = m_saved; }
    OrderGuard(const OrderGuard &) = delete;
    OrderGuard &operator=(const OrderGuard &) = delete;

private:
    static Level &held()
    {
        thread_local Level level = none;
        return level;
    }
    Level m_saved;
};

} // namespace feedlocks
