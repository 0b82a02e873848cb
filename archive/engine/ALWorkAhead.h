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

    // Called where the job would open entry's source: true when a worker
    // opened and looked at it, and input now holds its size, time and
    // attributes as its own opening gives them; the job then neither opens
    // nor closes it. false: the job opens it as before.
    virtual bool Open(ALEntry &entry, ALStorage &input) = 0;

    // Called by the job where entry's compressor would run, with input open
    // (or opened ahead):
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

// Members of an extracting job unpacked ahead on worker threads, each into a
// file of its own that takes the member's name once its sum is right. The
// job still reaches every member in order and makes every call there.
class ALExtractAhead
{
public:
    virtual ~ALExtractAhead() = default;

    // The member's target was checked and found free before the job began,
    // and a worker writes it: the job neither checks nor asks about it.
    virtual bool Owns(const ALEntry &entry) const = 0;

    // Called where entry's decompressor would run, archive at its data:
    // true when the member stands whole under its name and archive has passed
    // its count bytes, giving the progress the decompressor's reads give.
    // false: the decompressor runs; any error of archive (a cancel) is its.
    virtual bool Extract(ALEntry &entry, ALStorage &archive, long count) = 0;

    // The job ends: workers stop, and what they made past the job's place
    // goes, so that the folder holds what one thread leaves.
    virtual void Stop() = 0;
};

// Makes the extract-ahead of one job over list, or null when no member of it
// gains from one. threads is the resolved worker count (2 or more).
using ALExtractAheadFactory = ALExtractAhead *(*)(ALArchive &archive, ALEntryList &list, int threads);
