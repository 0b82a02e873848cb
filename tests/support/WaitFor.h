#pragma once
// The tests' one wait: runs the event loop until a condition holds, polled
// by QTest::qWaitFor. A test waits for what it needs (a signal's effect, a
// window, a file), never for a fixed time.
//
// Deadlines are those of a normal build. The sanitizer builds run several
// times slower and say by how much in VR_TEST_TIME_SCALE (tools/sanitize
// sets it); every deadline given here is stretched by it.

#include <functional>

namespace vrtest {

// `ms` stretched by VR_TEST_TIME_SCALE (1 when unset or not above 1).
int scaledMs(int ms);

// True as soon as `done` holds; false when it still does not after `ms`
// (scaled).
bool waitUntil(const std::function<bool()> &done, int ms = 5000);

} // namespace vrtest
