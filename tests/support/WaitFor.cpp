#include "tests/support/WaitFor.h"

#include <QTest>
#include <QtGlobal>

#include <algorithm>
#include <limits>

namespace vrtest {

int scaledMs(int ms)
{
    // Read at each call: a test may set it for itself.
    const qint64 scale = std::max(1, qEnvironmentVariableIntValue("VR_TEST_TIME_SCALE"));
    return int(std::min<qint64>(qint64(ms) * scale, std::numeric_limits<int>::max()));
}

bool waitUntil(const std::function<bool()> &done, int ms)
{
    return QTest::qWaitFor(done, scaledMs(ms));
}

} // namespace vrtest
