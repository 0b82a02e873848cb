#pragma once
// The common ground of the formats this library only reads (LZH, TAR, ARJ,
// RAR): every hook that would write does nothing, and extraction shares one
// set of rules for where a member may land and when an existing file is
// replaced.
//
// The formats that read their headers themselves (LZH, TAR, ARJ) keep only
// that: the listing and the extraction are the walks of this class over the
// members readHeader hands out, and a member's bytes come from extractData.
// Both walks go through the same header reader, so a member is extracted
// under the name it is listed with.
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
#include "archive/engine/ALTimeDate.h"
#include "platform/core/Types.h"

#include <cstddef>
#include <functional>
#include <new>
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

    // One entry per member header; the count, or the negative status.
    int ReadDirectory(ALEntryList &list) override;
    // Extracts the marked entries below their destination; the number of
    // members extracted, or the negative status. A marked entry that the
    // walk, having read the archive to its end, did not meet again gets
    // -1980 "Invalid header" on its storage.
    int Extract(ALEntryList &list) override;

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

    // One member as a format's header reader hands it out.
    struct Member
    {
        enum Kind {
            File, // its data are extracted through extractData
            Directory, // makes a folder
            Other, // handed to extractOther
        };
        std::string name; // memory form (UTF-8), folders separated by '/'
        Kind kind = File;
        pf::u64 size = 0; // of the extracted data
        pf::u64 packedSize = 0; // of the data in the archive
        unsigned padding = 0; // bytes after the data that belong to the member
        long dataPosition = 0;
        int attributes = -1; // packed; -1: directory or archive bit by kind
        bool timed = false; // time holds the member's time
        ALTimeDate time;
        bool hasCrc = false;
        pf::u32 crc = 0;
        bool readOnly = false; // the extracted file loses its write bits
        bool stampTime = true; // the extracted file takes time, else the time of its writing
        // A member made on Unix: its permission bits, which the extracted
        // file takes (added to the attributes, or to those of its kind).
        void setUnixMode(unsigned mode);
    };

    // One extraction run: the remembered answer starts at 0 and stands once
    // it is 2, 3 or 5.
    struct Run
    {
        ALEntryList &list;
        int answer = AnswerKeep;
        bool stopped = false;
    };

    // Hooks of the formats. The extraction calls the member hooks right
    // after readHeader handed that member out, with the archive positioned
    // at its data.

    // Before the first header: 0, or the negative status it has set.
    virtual int openMembers() { return 0; }
    // The next member: 1, 0 at the end of the archive, or the negative
    // status (also in m_status). None here: a format that lists through a
    // library of its own (RAR) has its own ReadDirectory and Extract.
    virtual int readHeader(Member &member);
    // Sets the status of an archive that ends inside a member or header and
    // returns it: -1980 "Invalid header" here.
    virtual int damagedArchive();
    // Format fields of a new entry beyond those of the member.
    virtual void listed(ALEntry &, const Member &) { }
    // Whether the member's data can be produced at all (method, cipher);
    // when not, sets an entry error on out. Asked before the target is touched.
    virtual bool canExtract(const Member &, ALStorage &) { return true; }

    using Sink = std::function<bool(const unsigned char *data, std::size_t n)>;
    // Produces the member's data into write and checks them: true when
    // they are whole and sound; else the archive's status (a read error, a
    // damaged archive) or fault (the member's own fault, which its entry
    // takes once the file is closed) tells why. Here: the packed bytes as
    // they lie.
    virtual bool extractData(const Member &member, const Sink &write, ALStatus &fault);
    // A member of kind Other; the number of members it extracted (0 or 1).
    virtual int extractOther(Run &, ALEntry &, const Member &) { return 0; }

    // Which walk runs: listing or extraction.
    bool extracting() const { return m_extracting; }

    // count bytes of the archive as they lie, into write. False on a short
    // read (the storage's error or damagedArchive is in the status) or when
    // write refused a piece.
    bool copyData(pf::u64 count, const Sink &write);

    const char *archiveName() const;

    // A stored name or text in memory form (UTF-8): taken as it is when it is
    // valid UTF-8, else read as Windows-1252; with oem, read as CP437.
    static std::string systemText(const std::string &bytes, bool oem = false);

    // The calendar fields of an MS-DOS date and time, without a zone
    // conversion; the seconds (in steps of two) only when asked for.
    static ALTimeDate dosTimeDate(pf::u32 dos, bool seconds = true);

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
        // The entries not taken.
        std::vector<ALEntry *> left() const;

    private:
        std::unordered_map<std::string, std::vector<ALEntry *>> m_byName;
        std::size_t m_left = 0;
    };

    enum class Target {
        Write, // the target may be (re)created
        Pass, // the member is passed over
        Refused, // an entry error is set on the entry's storage
    };

    // Applies the destination rule and, when the target exists, the overwrite
    // question (ReplaceExistingFile with an entry that describes the file on
    // disk). Sets run.stopped on answer 5.
    // With nameFree, *nameFree tells that no file has the target's name
    // (the walk of its path found none).
    Target checkTarget(Run &run, ALEntry &entry, bool *nameFree = nullptr);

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
    int skipData(const Member &member);
    int extractFile(Run &run, ALEntry &entry, const Member &member);

    bool m_extracting = false;
};

// The C factories of the formats: null when memory runs out (or without a
// storage).
template <class Format> Format *newReadOnlyArchive(const char *name)
{
    return new (std::nothrow) Format(name);
}

template <class Format> Format *newReadOnlyArchiveFromStorage(ALStorage *storage)
{
    return storage ? new (std::nothrow) Format(*storage) : nullptr;
}
