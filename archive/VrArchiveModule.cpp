// The archive library's module. Its classes and C factories come from the
// engine, linked in whole; the flat exports and the shell extension join it
// here.

#include "archive/engine/ALStorage.h"

// The host's stop on a signal (vrarchive on SIGTERM): every running job ends
// as a cancelled one does. Safe to call from a signal handler.
extern "C" __attribute__((visibility("default"))) void StopArchiveJobs()
{
    ALStorage::RequestStop();
}
