#include "tests/support/WaitFor.h"

#include <QTest>

namespace vrtest {

bool waitUntil(const std::function<bool()> &done, int ms)
{
    return QTest::qWaitFor(done, ms);
}

} // namespace vrtest
