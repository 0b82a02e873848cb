#pragma once
// ZIP members compressed ahead on worker threads (see ALWorkAhead.h). Only
// plain disk files with the deflate compressor (levels 1 to 9) or the copy
// compressor, without encryption, are worked ahead; every other member runs
// on the job's thread as before.
//
// The archive picks the members (ALPkArchive.cpp); this library only works.
// A member up to kBlockSize bytes is deflated as one stream, byte for byte
// what the job's thread would write. A larger one is cut into blocks of
// kBlockSize, each primed with the 32 KB before it and ended on a byte
// boundary, joined into one deflate stream that any inflater reads; its bytes
// depend on the block size only, never on the worker count.
//
// Memory stays bounded whatever the archive's size: workers take the blocks
// in the job's order and stop while a fixed number of blocks per worker waits
// for the job. Kept out of the self-extractor, which keeps one thread.

#include "archive/engine/ALWorkAhead.h"

#include <cstddef>
#include <string>
#include <vector>

namespace alzip {
constexpr std::size_t kBlockSize = std::size_t(1) << 20;

// A member to work ahead, as the job's thread found it.
struct AheadMember
{
    ALEntry *entry = nullptr;
    std::string path; // the source on disk
    bool copy = false; // stored: only its CRC is computed
    int level = 6, windowBits = 15, memLevel = 8;
};

// Starts threads workers over members (in the job's order); null for none.
ALWorkAhead *startWorkAhead(std::vector<AheadMember> members, int threads);

// Reads exactly n bytes of fd at offset, fewer only at its end; -1 with errno
// set. (The workers of both directions read so.)
long readAt(int fd, unsigned char *p, std::size_t n, long offset);
} // namespace alzip
