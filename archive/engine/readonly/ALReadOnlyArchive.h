#pragma once
// The common ground of the formats this library only reads (LZH, TAR, ARJ,
// RAR): every hook that would write does nothing, and extraction shares one
// set of rules for where a member may land and when an existing file is
// replaced.
//
// Where a member lands: its storage name less the path remove prefix, below
// the path add prefix (the current directory when none is set), refused as an
// entry error when absolute, with a drive or UNC prefix, with a ".." part or
// through a symbolic link (ALExtractPath.h). Refused members keep the status
// -1995 on their storage and the job's status scan reports the first one.
//
// State: everything a run needs (the remembered overwrite answer, the list,
// the archive's name) lives in the archive object or the run, never in the
// process, so two archives may extract at once on two threads.

#include "archive/engine/ALArchive.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class ALEntry;
class ALEntryList;
class ALStorage;

class ALReadOnlyArchive : public ALArchive
{
public:
    ~ALReadOnlyArchive() override;

    void WriteDirEntry(ALEntry &) override { }
    int WriteArchiveData() override { return 0; }
    int ReadArchiveData() override { return 0; }
    // Nothing is ever deleted from a read-only archive.
    int DeleteItems(ALEntryList &) { return 1; }

    // Answers of the overwrite question (the monitor's ReplaceExistingFile).
    enum OverwriteAnswer {
        AnswerKeep = 0,
        AnswerReplace = 1,
        AnswerReplaceAll = 2,
        AnswerKeepAll = 3,
        AnswerKeepThis = 4,
        AnswerStop = 5,
    };

protected:
    ALReadOnlyArchive(ALStorage *storage, short owns);

    const char *archiveName() const;

    // A stored name or text in memory form (UTF-8): taken as it is when it is
    // valid UTF-8, else read as Windows-1252; with oem, read as CP437.
    static std::string systemText(const std::string &bytes, bool oem = false);

    // A new entry made through the list's tool kit, linked into the list.
    // Null when an engine, the storage or the entry cannot be made; the
    // archive's status then holds -1998, -1997 or -1999 with its text.
    ALEntry *newListedEntry(ALEntryList &list);

    // The marked file entries of a list by their full name; each is handed
    // out once, so members of the same name go to entries of the same name in
    // their order.
    class MarkedEntries
    {
    public:
        explicit MarkedEntries(ALEntryList &list);
        ALEntry *take(const std::string &name);
        bool empty() const { return m_left == 0; }

    private:
        std::unordered_map<std::string, std::vector<ALEntry *>> m_byName;
        std::size_t m_left = 0;
    };

    // One extraction run: the remembered answer starts at 0 and stands once
    // it is 2, 3 or 5.
    struct Run
    {
        ALEntryList &list;
        int answer = AnswerKeep;
        bool stopped = false;
    };

    enum class Target {
        Write, // the target may be (re)created
        Pass, // the member is passed over
        Refused, // an entry error is set on the entry's storage
    };

    // Applies the destination rule and, when the target exists, the overwrite
    // question (ReplaceExistingFile with an entry that describes the file on
    // disk). Sets run.stopped on answer 5.
    Target checkTarget(Run &run, ALEntry &entry);

    // Disk files are written 64 KB per system call, not the 4 KB they are
    // made with.
    static void widenBuffer(ALStorage &storage);

    // The disk path an entry's storage is written to.
    static std::string targetPath(const ALStorage &storage);

    // Creates the folder of a directory member (entry error on refusal).
    int makeDirectory(ALEntry &entry);

    // Stops the job when the monitor says so after a member; 0 to go on.
    int endMember(ALEntryList &list, ALEntry &entry);

    // One extraction job over the marked entries of the list: opens the
    // archive, reports the job to the monitor around `walk` (the format's own
    // pass over its members, answering how many it extracted) and scans the
    // entries' statuses. Answers the number extracted or the job's status.
    int extractJob(ALEntryList &list, const std::function<int(Run &, MarkedEntries &)> &walk);

    // Takes the storage's error into the archive's status; true when it had one.
    bool takeStorageError();

private:
    int askReplace(Run &run, ALEntry &entry, const std::string &path);
};
