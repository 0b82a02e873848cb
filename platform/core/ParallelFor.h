#pragma once
// Runs many short, independent calls at once: on the calling thread and on
// a few helper threads kept for the process (at most three, none on a
// single processor). Small jobs run on the caller alone.
//
// Threads: any thread may call; jobs from several threads take turns.

#include <cstddef>
#include <functional>

namespace pf {

// Calls work(i) for every i below count, in any order and several at once,
// and returns when every call has returned. work must not throw and must
// not start another parallelFor.
void parallelFor(size_t count, const std::function<void(size_t)> &work);

} // namespace pf
