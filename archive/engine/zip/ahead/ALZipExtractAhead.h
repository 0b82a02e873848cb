#pragma once
// ZIP members unpacked ahead on worker threads (see ALExtractAhead in
// ALWorkAhead.h). Only stored and deflated members of an unspanned,
// unencrypted archive whose targets are plain files, free before the job and
// named once, are worked ahead; every other member runs on the job's thread.
//
// A worker inflates its member into an unnamed file in the target's folder
// (O_TMPFILE: a kill leaves nothing) and, once its size and CRC are right,
// gives it its times and mode and links it under its name, which fails
// rather than replace a file that appeared meanwhile. Any member a worker
// cannot finish so goes back to the job's thread, which first removes what
// the workers made past it and goes on alone: what the user is told, and
// what the folder holds, are what one thread gives.
//
// Kept out of the self-extractor, which keeps one thread.

#include "archive/engine/ALWorkAhead.h"

namespace alzip {
// The extract-ahead of one job over list, or null for none. worksAhead says
// which members have a stored or deflated member's decompressor (the
// format's classes are not known here); only those are taken.
ALExtractAhead *startExtractAhead(
    ALArchive &archive, ALEntryList &list, int threads, bool (*worksAhead)(const ALEntry &));
} // namespace alzip
