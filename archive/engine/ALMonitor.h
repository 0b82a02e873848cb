#pragma once
// The callback object of every archive job: progress, step notices,
// overwrite and replace questions, passwords and cancellation. The base
// answers every question itself (overwrite and replace everything, no
// password, go on until SetContinue(0)). A monitor has no thread affinity;
// the jobs call it on their own thread. Nothing in the library owns one.

#include "archive/engine/ALName.h"

#include <atomic>
#include <cstdarg>

class ALStorage;
class ALEntry;
class ALArchive;

enum ALMonitorType {
    AL_MONITOR_EACH_OBJECT = 0, // percentages of the object being processed
    AL_MONITOR_WHOLE_JOB = 1, // percentages of the whole job
};

enum ALArchiveOperation {
    AL_OP_JOB_BEGIN = 0,
    AL_OP_JOB_END = 1,
    AL_OP_EXTRACT_BEGIN = 2,
    AL_OP_EXTRACT_END = 3,
    AL_OP_INSERT_BEGIN = 4,
    AL_OP_INSERT_END = 5,
    AL_OP_COPY_BEGIN = 6,
    AL_OP_COPY_END = 7,
    AL_OP_DIR_WRITE_BEGIN = 8,
    AL_OP_DIR_WRITE_END = 9,
    AL_OP_DIR_READ_BEGIN = 10,
    AL_OP_DIR_READ_END = 11,
    AL_OP_DIR_ENTRY_READ = 12,
    AL_OP_SORT_BEGIN = 14,
    AL_OP_SORT_END = 15,
    AL_OP_SORT_PROGRESS = 16,
};

// The answer of GetDecryptPassword when no password is known.
constexpr int AL_NO_PASSWORD = -1500;

class ALMonitor
{
public:
    explicit ALMonitor(ALMonitorType type = AL_MONITOR_EACH_OBJECT);
    virtual ~ALMonitor();

    // Called when a file would replace a directory of the same name.
    virtual void DirectoryExist(ALName *name);
    // 1: overwrite the existing file target (readOnly: it is read-only).
    virtual int OverwriteExistingFile(ALStorage *target, int readOnly);
    virtual int OperationContinue();
    // Non-zero: the existing member is dropped for the replacement.
    virtual int ReplaceExistingFile(ALEntry *existing, ALEntry *replacement);
    virtual void SetContinue(int value);
    // Computes the percentage; returns the continue flag.
    virtual int Progress(long position, ALStorage &storage);
    // A step notice; returns the continue flag (read after codes 3, 5, 7).
    virtual int ArchiveOperation(ALArchiveOperation code, ALArchive *archive, ALEntry *entry);
    virtual void VerboseMessage(ALArchiveOperation code, const char *format, ...);
    // 0 with *password set (valid until the next call), or a non-zero code
    // (AL_NO_PASSWORD: none known, the member is passed over).
    virtual int GetDecryptPassword(ALStorage *archive, ALStorage *entry, int firstAsk, const char **password);

    void DiscardMouseKbdEvents(int discard) { m_discard = discard; }
    int GoodTag() const { return 1; }

    // Cleared by a dialog thread, read by the engine.
    std::atomic<int> m_continue { 1 };
    int m_discard = 0;
    long m_jobSize = 0;
    long m_jobSoFar = 0;
    long m_objectSize = -1;
    long m_objectStart = 0;
    long m_count = 0;
    int m_percent = 0;
    int m_overwriteMode = 2; // 0 ask, 1 never, 2 always
    int m_passwordMode = 3;
    char m_password[81] = {};
    int m_monitorType = AL_MONITOR_EACH_OBJECT;
    ALName m_name;
};

// The library's default monitor (per object), used by lists made without one.
ALMonitor &ALDefaultMonitor();
