#pragma once
// Work that a job hands to other threads ahead of its walk over the members.
// The job still visits every member in order on its own thread and makes
// every monitor call, hook and question there; a work-ahead only does the
// pure work (reading a source, compressing it) before the job gets there.

class ALArchive;
class ALEntry;
class ALEntryList;
class ALStorage;

class ALWorkAhead
{
public:
    virtual ~ALWorkAhead() = default;

    // Called by the job where entry's compressor would run, with input open:
    // writes the member's compressed bytes into archive, gives input's
    // progress at the positions its buffers would have loaded, leaves the
    // CRC in input's register and any failure in the entry's compressor, as
    // the compressor does. false: not worked ahead, the compressor runs.
    virtual bool Compress(ALEntry &entry, ALStorage &input, ALStorage &archive) = 0;
};

// Makes the work-ahead of one compressing job over list, or null when no
// member of it gains from one. threads is the resolved worker count (2 or more).
using ALWorkAheadFactory = ALWorkAhead *(*)(ALArchive &archive, ALEntryList &list, int threads);

// The workers a thread count asks for: 0 gives the cores this process may
// run on, anything below 1 counts as 1.
int alResolveThreadCount(int threads);
