#pragma once
// The abstract base of every archive format. It holds the archive storage,
// the archive comment and a status, and runs the generic jobs (create, add,
// append, move, extract, write the directory) as fixed sequences of virtual
// hooks that each format overrides. Every job works on the marked entries of
// an ALEntryList, reports each step to the list's monitor and leaves its
// outcome in m_status (sticky: callers ClearError before reusing the object).
//
// The jobs that change an existing archive (Add, Move) write a complete new
// archive into a unique temporary file beside the old one (NewUpdateArchive
// makes it) and then replace the old file in one atomic rename; the old file
// is untouched until then, and no other file is deleted.
//
// Extraction never writes outside the destination: a member name that is
// absolute, has a drive or UNC prefix or a ".." part, or that would pass
// through a symbolic link, is refused as an entry error (see ALExtractPath.h).
// A job runs on the calling thread; nothing is locked. A format may have its
// members compressed ahead on worker threads (ALWorkAhead.h): the job's
// calls, questions and results stay the same, in the same order.

#include "archive/engine/ALName.h"
#include "archive/engine/ALStatus.h"
#include "archive/engine/ALWorkAhead.h"

class ALStorage;
class ALEntry;
class ALEntryList;

#include "sfx/StubSize.h" // made by the build

// Size of the self-extractor program placed ahead of a self-extracting
// archive: 0x2E000, or the larger size of a sanitized build's stub.
constexpr int AL_SELF_EXTRACTING_CODE_SIZE = VR_SFX_STUB_SIZE;

class ALArchive
{
public:
    enum Flag : unsigned {
        OwnsStorage = 0x1,
    };

    ALArchive(ALStorage *storage, short owns);
    ALArchive(const ALArchive &) = delete;
    ALArchive &operator=(const ALArchive &) = delete;
    virtual ~ALArchive();

    // Copies the self-extractor program (the last AL_SELF_EXTRACTING_CODE_SIZE
    // bytes of this library's module file) into target at its position.
    virtual int AddSelfExtractingCode(ALStorage *target);
    virtual void PreCreate() { }
    virtual void PostCreate() { }
    virtual void PreCompress(ALEntry &entry) { }
    virtual void PostCompress(ALEntry &entry) { }
    virtual void PreDecompress(ALEntry &entry) { }
    virtual void PostDecompress(ALEntry &entry) { }
    virtual void PreWriteDir() { }
    virtual void WriteDirEntry(ALEntry &entry) = 0;
    virtual void PostWriteDir() { }
    virtual void PreCopyInput(ALEntry &entry) { }
    virtual void PostCopyInput(ALEntry &entry) { }
    virtual int WriteArchiveData();
    virtual int ReadArchiveData();
    virtual int IsMultivolumeArchive() { return 0; }
    virtual int Extract(ALEntryList &list);
    // Appends one entry per member to list; the count or a negative status.
    virtual int ReadDirectory(ALEntryList &list) = 0;

    int Create(ALEntryList &list);
    // A self-extracting program from files: the archive's name with the
    // extension ".exe", the stub first, the members after it (offsets count
    // from the start of the program). The job count or a negative status;
    // a failed program is deleted.
    int CreateExe(ALEntryList &list);
    // Create without cutting the extension of a spanned self-extracting set.
    int CreateMultiVolExe(ALEntryList &list);
    // A self-extracting program from the existing ZIP file of the same name
    // (extension ".zip") whose entries list holds, without recompressing.
    int CreateZIPExe(ALEntryList &list);
    int Create(ALArchive &source, ALEntryList &list);
    int Add(ALEntryList &list);
    int Add(ALArchive &source, ALEntryList &list);
    int Append(ALEntryList &list);
    int Append(ALArchive &source, ALEntryList &list);
    int Move(ALArchive &source, ALEntryList &list);
    int WriteDirectory(ALEntryList &list);

    const char *GetComment() const { return m_comment.GetSafeName(); }
    int SetComment(const char *text);
    short GetVersion() const { return m_version; }
    ALStorage *GetStorageObject() const { return m_storage; }
    void ClearError() { m_status.SetError(0, nullptr); }
    int GoodTag() const { return 1; }
    void RenameArchiveFile(const char *name);
    int GetSelfextractingCodeSize() const { return AL_SELF_EXTRACTING_CODE_SIZE; }
    long GetDirectoryOffset() const { return m_directoryOffset; }
    // Worker threads of the jobs: 0 every core this process may use, 1 the
    // job's own thread alone. Set by tests and benchmarks, not by users.
    void SetThreadCount(int threads) { m_threads = threads; }
    int GetThreadCount() const { return m_threads; }

    ALStorage *m_storage;
    ALName m_comment;
    short m_version = -1;
    int m_jobCount = 0;
    unsigned m_flags = 0;
    int m_selfExtracting = 0;
    long m_directoryOffset = -1;
    ALStatus m_status;

protected:
    // The archive that Add and Move rebuild into: a new, empty archive of the
    // format that changes archives (ZIP), owning a disk file of that name.
    // The base has none and returns null (the jobs then fail with -1101).
    virtual ALArchive *NewUpdateArchive(const char *name);

    // Set by a format whose members can be compressed ahead; null keeps
    // every member on the job's thread.
    ALWorkAheadFactory m_workAhead = nullptr;
    // The same for members unpacked ahead by an extracting job.
    ALExtractAheadFactory m_extractAhead = nullptr;

    int CompressJobs(ALEntryList &list);
    int CopyJobs(ALArchive &source, ALEntryList &list);
    int AddReplaceJobs(ALEntryList &kept, ALEntryList &added);
    int AddReplaceJobs(ALArchive &source, ALEntryList &kept, ALEntryList &added);
    void ScanStatus(ALEntryList &list);
    long CalculateJobSize(ALEntryList &list);
    long CalculateCompressedJobSize(ALEntryList &list);

private:
    int m_threads = 0;

    int notify(ALEntryList &list, int code, ALEntry *entry);
    int create(ALEntryList &list, bool cutSpannedName, bool stubFirst);
    int failClose(int code);
    void unmarkSelf(ALEntryList &list);
    int readDirectoryInto(ALEntryList &copy);
    // Reads the directory into copy and settles the names list shares with
    // it (asking the monitor); 0, or the status that ends an Add.
    int prepareAdd(ALEntryList &copy, ALEntryList &list);
    int addReplace(ALArchive *source, ALEntryList &kept, ALEntryList &added);
    int writeDirectoryOf(ALEntryList &old, ALEntryList &added);
};
