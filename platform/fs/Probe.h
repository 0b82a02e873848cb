#pragma once
// Whether a path exists, asked on a worker with a time limit: a hung network
// mount answers Unknown after the time-out instead of freezing the window
// that asked. A probe that timed out finishes on its own later; nothing waits
// for it.
//
// Threads: any thread.

#include <QString>

namespace pf::fs {

enum class ProbeResult { Missing, File, Folder, Unknown };

ProbeResult probe(const QString &path, int timeoutMs = 500);

} // namespace pf::fs
