#pragma once
// Calls from worker threads to the user-interface thread (the thread of the
// QCoreApplication), in place of PostMessage and SendMessage to a window:
// - postToUi queues the call and returns at once; calls run in posting order;
// - sendToUi runs the call on the user-interface thread and returns after it
//   ran: inline when already there, else as a blocking queued call. Never
//   call it while holding a lock that the user-interface thread may take;
// - waitPumping keeps the user-interface thread answering such calls while
//   it waits for a condition (in place of a message loop around a wait).
// Without an application object nothing runs and the calls answer false.
// Exceptions never cross: a call that throws is logged and dropped.

#include <functional>

namespace pf {

bool isUiThread();
bool postToUi(std::function<void()> call);
bool sendToUi(std::function<void()> call);
// Handles the user-interface thread's events until `done` answers true or
// `timeoutMs` passed (negative: no time-out); true when done. `done` is
// checked after each batch of events and at least every 20 ms, so a worker
// need not post anything to end the wait. Only on the user-interface thread.
bool waitPumping(const std::function<bool()> &done, int timeoutMs);

} // namespace pf
