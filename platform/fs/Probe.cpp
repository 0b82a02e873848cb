#include "platform/fs/Probe.h"

#include <QFile>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <thread>

namespace pf::fs {

namespace {

struct ProbeState
{
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    ProbeResult result = ProbeResult::Unknown;
};

} // namespace

ProbeResult probe(const QString &path, int timeoutMs)
{
    if (path.isEmpty())
        return ProbeResult::Missing;
    auto state = std::make_shared<ProbeState>();
    const QByteArray name = QFile::encodeName(path);
    // Detached on purpose: a stat on a hung mount may never return, and the
    // caller must not wait past its time-out. The thread holds only its own
    // copies (the name, the shared state), and this library is loaded with
    // the programs, so it cannot outlive anything it uses.
    std::thread([state, name] {
        struct stat st;
        const ProbeResult r = ::stat(name.constData(), &st) != 0 ? ProbeResult::Missing
            : S_ISDIR(st.st_mode)                                ? ProbeResult::Folder
                                                                 : ProbeResult::File;
        std::lock_guard lock(state->mutex);
        state->result = r;
        state->finished = true;
        state->done.notify_all();
    }).detach();
    std::unique_lock lock(state->mutex);
    if (!state->done.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return state->finished; }))
        return ProbeResult::Unknown;
    return state->result;
}

} // namespace pf::fs
