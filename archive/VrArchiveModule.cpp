// The archive library's module. Its classes and C factories come from the
// engine, linked in whole; the flat exports and the shell extension join it
// here.

#include "archive/engine/ALPathHelpers.h"
#include "archive/engine/ALStorage.h"
#include "platform/shell/notify/ChangeBus.h"

#include <QFile>

namespace {

// The folders the engine makes are announced as the shell's own are, on the
// change bus that every module of the process shares, whoever called the
// library.
[[maybe_unused]] const bool s_announcesFolders = [] {
    Path_SetFolderCreatedHook([](const char *path) {
        pf::shell::ChangeBus::instance().notifyPaths(
            pf::shell::shcne::MKDIR, QFile::decodeName(path), {}, pf::shell::shcnf::PATH);
    });
    return true;
}();

} // namespace

// The host's stop on a signal (vrarchive on SIGTERM): every running job ends
// as a cancelled one does. Safe to call from a signal handler.
extern "C" __attribute__((visibility("default"))) void StopArchiveJobs()
{
    ALStorage::RequestStop();
}
