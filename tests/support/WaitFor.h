#pragma once
// The tests' one wait: runs the event loop until a condition holds, polled
// by QTest::qWaitFor. A test waits for what it needs (a signal's effect, a
// window, a file), never for a fixed time.

#include <functional>

namespace vrtest {

// True as soon as `done` holds; false when it still does not after `ms`.
bool waitUntil(const std::function<bool()> &done, int ms = 5000);

} // namespace vrtest
