/*
 * Creates, extends, rebuilds and extracts archives, leaving the packing to each entry's engines
 * and the format to the Pre and Post hooks. A creating job opens the storage, drops unwanted
 * marks, writes the members, notes the directory's offset and writes the directory from the
 * positions and sizes gathered on the way. Adding and moving leave the old file whole: addReplace
 * fills a temporary archive and then swaps the files. Entry marks decide what takes part. A
 * negative m_status stops the loops, while errors of single entries wait in their storages until
 * ScanStatus lifts one into m_status.
 */
#include "archive/engine/ALArchive.h"

#include "archive/engine/ALCompressor.h"
#include "archive/engine/ALCrypto.h"
#include "archive/engine/ALDecompressor.h"
#include "archive/engine/ALDisk_p.h"
#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALExtractPath.h"
#include "archive/engine/ALFile.h"
#include "archive/engine/ALLogging.h"
#include "archive/engine/ALMonitor.h"
#include "archive/engine/ALOpenFiles.h"
#include "archive/engine/ALPathHelpers.h"
#include "archive/engine/ALStorage.h"
#include "archive/engine/ALStrings.h"
#include "platform/fs/ReplaceFile.h"
#include "strings/VrArchive.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <memory>
#include <optional>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Makes a storage read-only for one scope, so that it is opened under its own name and not the
// prefixed one, and then restores the old setting. Copying is deleted because a second object
// would restore it twice.
struct ReadByOwnName
{
    explicit ReadByOwnName(ALStorage &s)
        : storage(s)
        , was(s.m_readOnly)
    {
        s.m_readOnly = 1;
    }
    ~ReadByOwnName() { storage.m_readOnly = was; }
    ReadByOwnName(const ReadByOwnName &) = delete;
    ReadByOwnName &operator=(const ReadByOwnName &) = delete;
    ALStorage &storage;
    short was;
};

// Disk files move 64 KB per system call while a job runs, not the 4 KB they
// are made with: a tree of 200 MB would otherwise cost 100,000 calls.
constexpr unsigned kJobBufferSize = 65536;

void widenBuffer(ALStorage &s)
{
    if (s.GetType() == AL_FILE_OBJECT && s.GetBufferSize() > 0)
        s.ExpandBufferSize(kJobBufferSize);
}

bool isDirectoryEntry(const ALEntry &e)
{
    return e.m_storage && (e.m_storage->m_attributes.PackedAttributes() & ALFileAttributes::DirectoryBit);
}

// The disk path of a storage as its medium reaches it.
std::string diskPathOf(const ALStorage &s)
{
    return alDiskPath(s.prefixedName(s.m_name.GetSafeName()));
}

// Device and inode together identify a file, so a hard or symbolic link to it matches although the
// path differs. A path that cannot be looked up counts as a different file.
bool sameDiskFile(const std::string &path, const struct stat &other)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0 && st.st_dev == other.st_dev && st.st_ino == other.st_ino;
}

// Copies n bytes from one storage to the other; the count copied.
long copyBytes(ALStorage &from, ALStorage &to, long n)
{
    unsigned char chunk[4096];
    long done = 0;
    while (done < n) {
        const unsigned want = static_cast<unsigned>(std::min<long>(n - done, sizeof chunk));
        const unsigned got = from.ReadBuffer(chunk, want);
        // A read of nothing or a short write ends the copy without an error code, so callers
        // compare the count with n. For n = 10000 the chunks are 4096, 4096 and 1808 bytes.
        if (got == 0 || to.WriteBuffer(chunk, got) != got)
            break;
        done += got;
    }
    return done;
}

} // namespace

// A positive count is taken as it stands, a negative one becomes 1, and 0 asks for the CPUs this
// process may run on: pinned to 4 of 16 CPUs, it gives 4. The count of online processors serves
// only when the affinity call fails.
int alResolveThreadCount(int threads)
{
    if (threads != 0)
        return std::max(1, threads);
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return static_cast<int>(std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN)));
}

// Only the lowest bit of owns is kept. With it set the destructor deletes the storage; otherwise
// the storage stays the caller's.
ALArchive::ALArchive(ALStorage *storage, short owns)
    : m_storage(storage)
    , m_flags(owns & 1)
{
}

ALArchive::~ALArchive()
{
    if (m_flags & OwnsStorage)
        delete m_storage;
}

// Writes the self-extractor program at the target's current position and returns its size, or a
// negative status. The program is the tail of the module file that holds this engine, which dladdr
// finds from the address of ALString. Positions that do not yet count the program must be shifted
// by the returned size.
int ALArchive::AddSelfExtractingCode(ALStorage *target)
{
    Dl_info info {};
    if (!target || !::dladdr(reinterpret_cast<void *>(&ALString), &info) || !info.dli_fname)
        return m_status.SetError(-1101, "Error by retrieving DLL module name\nGive feedback to developer!");
    ALFile module(info.dli_fname, 4096, AL_IGNORE_CASE);
    module.m_readOnly = 1;
    if (module.Open() < 0 || module.GetSize() < AL_SELF_EXTRACTING_CODE_SIZE) {
        module.Close();
        return m_status.SetError(-1101, "The self-extractor program is missing from %s", info.dli_fname);
    }
    // The module's tail must be the program: a module that links the engine
    // but carries no stub would hand out its own last bytes as one.
    module.Seek(module.GetSize() - AL_SELF_EXTRACTING_CODE_SIZE);
    unsigned char magic[4] = {};
    const bool isProgram = module.ReadBuffer(magic, 4) == 4 && magic[0] == 0x7F && magic[1] == 'E'
        && magic[2] == 'L' && magic[3] == 'F';
    if (!isProgram) {
        module.Close();
        return m_status.SetError(-1101, "The self-extractor program is missing from %s", info.dli_fname);
    }
    // The test above read four bytes, so the position goes back to the program's start.
    module.Seek(module.GetSize() - AL_SELF_EXTRACTING_CODE_SIZE);
    const long copied = copyBytes(module, *target, AL_SELF_EXTRACTING_CODE_SIZE);
    target->FlushBuffer();
    module.Close();
    if (target->m_status < 0) {
        m_status = target->m_status;
        return m_status;
    }
    if (copied != AL_SELF_EXTRACTING_CODE_SIZE)
        return m_status.SetError(-1101, "The self-extractor program is missing from %s", info.dli_fname);
    // A program must run: whoever may read it may run it (also in the mode
    // the storage gives the file when it closes, when it read one).
    struct stat st
    {
    };
    // Each read bit is moved two places down to the matching execute bit: 0640 gives 0440 >> 2 =
    // 0110 and so 0750.
    if (const int fd = target->GetHandle(); fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        ::fchmod(fd, (st.st_mode & 07777) | ((st.st_mode & 0444) >> 2));
    if (const int mode = target->m_attributes.UnixMode(); mode >= 0)
        target->m_attributes.SetUnixMode(static_cast<unsigned>(mode | ((mode & 0444) >> 2)));
    return AL_SELF_EXTRACTING_CODE_SIZE;
}

// Writes one zero short, which ReadArchiveData takes back and drops. The two have to change
// together, or what follows in the file is read shifted.
int ALArchive::WriteArchiveData()
{
    m_storage->WriteGlShort(0);
    return m_storage->m_status;
}

int ALArchive::ReadArchiveData()
{
    short ignored = 0;
    m_storage->ReadGlShort(ignored);
    return m_storage->m_status;
}

int ALArchive::SetComment(const char *text)
{
    m_comment = text ? text : "";
    return m_status;
}

void ALArchive::RenameArchiveFile(const char *name)
{
    if (m_storage && name && *name)
        m_storage->m_name = name;
}

// The base class cannot make a second archive of its kind, and addReplace takes null as a refusal.
// A format that supports changes returns a new archive on the given path, which addReplace deletes
// after use.
ALArchive *ALArchive::NewUpdateArchive(const char *)
{
    return nullptr;
}

// Hands the monitor's answer back. The member loops read 0 after an END code as the user's wish to
// stop; answers to the BEGIN codes are not looked at.
int ALArchive::notify(ALEntryList &list, int code, ALEntry *entry)
{
    return list.m_monitor->ArchiveOperation(static_cast<ALArchiveOperation>(code), this, entry);
}

// Removes a half-made archive and passes the code through, so callers can return it directly.
// Append does not use it, as its file held an archive before.
int ALArchive::failClose(int code)
{
    m_storage->Close();
    m_storage->Delete();
    return code;
}

void ALArchive::unmarkSelf(ALEntryList &list)
{
    if (m_storage->GetType() != AL_FILE_OBJECT)
        return;
    list.ClearMarks(m_storage->m_name.GetSafeName());
    // The same file under another name: an archive never reads itself. The
    // archive is looked at once, not once per entry.
    struct stat self
    {
    };
    if (::stat(diskPathOf(*m_storage).c_str(), &self) != 0)
        return;
    for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry()) {
        if (e->GetMark() && e->m_storage && e->m_storage->GetType() == AL_FILE_OBJECT
            && sameDiskFile(alDiskPath(e->m_storage->m_name.GetSafeName()), self))
            e->ClearMark();
    }
}

// Adds up the plain sizes of the marked entries for the progress display, or gives -1 as soon as
// one size stays unknown, since a partial total would mislead.
long ALArchive::CalculateJobSize(ALEntryList &list)
{
    long total = 0;
    for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry()) {
        if (!e->GetMark() || !e->m_storage)
            continue;
        ALStorage &s = *e->m_storage;
        if (s.GetSize() == -1) {
            // Opening lets the storage find its size. It is closed again at once, so a long list
            // does not hold many files open.
            const ReadByOwnName plainName(s);
            s.Open();
            s.Close();
        }
        if (s.GetSize() == -1)
            return -1;
        total += s.GetSize();
    }
    return total;
}

long ALArchive::CalculateCompressedJobSize(ALEntryList &list)
{
    long total = 0;
    for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry()) {
        if (!e->GetMark())
            continue;
        if (e->GetCompressedSize() == -1)
            return -1;
        total += e->GetCompressedSize();
    }
    return total;
}

// Lifts the first failed entry's error into m_status with the storage's name in front, so a job
// that went on past a bad entry still reports it. An error the archive already has is kept.
void ALArchive::ScanStatus(ALEntryList &list)
{
    if (m_status < 0)
        return;
    for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry()) {
        if (e->m_storage && e->m_storage->m_status < 0) {
            m_status.SetError(e->m_storage->m_status, "%s: %s", e->m_storage->m_name.GetSafeName(),
                e->m_storage->m_status.GetStatusDetail());
            return;
        }
    }
}

// Packs marked entries one behind the other from the storage's present position, and records in
// each entry its place, packed size and CRC for the directory. The caller has to position the
// storage first and note the directory's offset afterwards.
int ALArchive::CompressJobs(ALEntryList &list)
{
    ALMonitor &monitor = *list.m_monitor;
    widenBuffer(*m_storage);
    // A spanned set moves between volumes (and asks for disks) as its bytes
    // are written: it keeps the one-thread road.
    const int threads = alResolveThreadCount(m_threads);
    std::unique_ptr<ALWorkAhead> ahead(
        m_workAhead && threads > 1 && !m_storage->IsSpanMode() ? m_workAhead(*this, list, threads) : nullptr);
    bool passedFailed = false;
    for (ALEntry *e = list.GetFirstEntry(); e && m_status >= 0; e = e->GetNextEntry()) {
        if (!e->GetMark())
            continue;
        if (e->m_storage && e->m_storage->m_status < 0 && !passedFailed) {
            passedFailed = true;
            continue;
        }
        ++m_jobCount;
        // Taken before anything of the member is written, so that position and disk number point
        // at its start. A negative disk number is stored as 0.
        e->m_position = m_storage->Tell();
        e->m_diskNumber = static_cast<unsigned short>(std::max(0, m_storage->GetCurrentDisk()));
        notify(list, AL_OP_INSERT_BEGIN, e);
        monitor.m_objectSize = -1;
        monitor.m_objectStart = 0;
        if (!e->m_storage)
            return m_status.SetError(-1997, "%s", ALString(IDS_AL_NO_STORAGE_OBJECT));
        if (!e->m_compressor)
            return m_status.SetError(-1998, "%s", ALString(IDS_AL_NO_COMPRESSION_ENGINE));
        ALStorage &input = *e->m_storage;
        input.m_monitor = &monitor;
        PreCompress(*e);
        {
            // The input is reached by its own name for the whole member: an
            // engine that opens it again (a folder has no buffer, so it never
            // counts as open) must not go through the extraction prefixes,
            // which would make folders below the current directory.
            const ReadByOwnName plainName(input);
            widenBuffer(input);
            std::optional<ALOpenInputFile> guard;
            // An encrypted member's input is always opened here, ready for StartEncrypt. Otherwise
            // it is opened only if the work-ahead does not take it; the optional keeps it open
            // until the block ends.
            if (e->m_crypto || !ahead || !ahead->Open(*e, input))
                guard.emplace(input);
            if (e->m_crypto) {
                if (e->m_crypto->StartEncrypt(input, *m_storage) < 0) {
                    input.m_monitor = nullptr;
                    m_status = e->m_crypto->m_status;
                    return m_status;
                }
                // What StartEncrypt left in the buffer goes out before the cipher is attached, and
                // after the member the flush comes before the cipher is taken off. Without these
                // flushes, bytes from one side of the switch could be treated like those of the
                // other.
                m_storage->FlushBuffer();
                m_storage->m_crypto = e->m_crypto;
                e->SetEncrypted();
            }
            // The work-ahead may decline a member by returning false; the entry's own compressor
            // then packs it on this thread.
            if (!ahead || !ahead->Compress(*e, input, *m_storage))
                e->m_compressor->Compress(input, *m_storage);
            e->m_crc32 = input.GetCrc32();
            if (e->m_crypto) {
                const int r = e->m_crypto->EndEncrypt(input, *m_storage);
                m_storage->FlushBuffer();
                m_storage->m_crypto = nullptr;
                if (r < 0) {
                    input.m_monitor = nullptr;
                    m_status = e->m_crypto->m_status;
                    return m_status;
                }
            }
            input.m_monitor = nullptr;
            if (e->m_compressor->m_status < 0) {
                m_status = e->m_compressor->m_status;
                return m_status;
            }
            const int disk = std::max(0, m_storage->GetCurrentDisk());
            if (disk == e->m_diskNumber) {
                e->m_compressedSize = m_storage->Tell() - e->m_position;
            } else {
                // The member ran on to another volume, so the rest of the first, the full ones
                // between and the used part of the last are added. With volumes of 1000 bytes, a
                // start at 900 on disk 0 and an end at 50 on disk 2, that is 100 + 1000 + 50 =
                // 1150.
                const long volume = m_storage->GetVolumeSize();
                e->m_compressedSize
                    = volume - e->m_position + volume * (disk - e->m_diskNumber - 1) + m_storage->Tell();
            }
        }
        PostCompress(*e);
        monitor.m_jobSoFar += input.GetSize();
        if (!notify(list, AL_OP_INSERT_END, e))
            m_status.SetError(-1100, "%s", ALString(IDS_AL_CANCELED_BY_USER));
    }
    return m_status;
}

// Copies the marked members still packed, so no engine or password is needed. An entry describes
// its place in the source before its turn and its place in this archive afterwards.
int ALArchive::CopyJobs(ALArchive &source, ALEntryList &list)
{
    ALMonitor &monitor = *list.m_monitor;
    ALStorage &in = *source.m_storage;
    widenBuffer(in);
    widenBuffer(*m_storage);
    ALOpenInputFile guard(in);
    for (ALEntry *e = list.GetFirstEntry(); e && m_status >= 0; e = e->GetNextEntry()) {
        if (!e->GetMark())
            continue;
        ++m_jobCount;
        // The entry's position is still a place in the source here. It is overwritten below, so
        // the seek and PreCopyInput have to come first.
        in.SeekVolume(e->m_diskNumber, e->m_position);
        source.PreCopyInput(*e);
        if (in.m_status < 0) {
            m_status = in.m_status;
            break;
        }
        e->m_position = m_storage->Tell();
        e->m_diskNumber = static_cast<unsigned short>(std::max(0, m_storage->GetCurrentDisk()));
        PreCompress(*e);
        monitor.m_objectStart = in.Tell();
        monitor.m_objectSize = e->GetCompressedSize();
        in.m_monitor = &monitor;
        notify(list, AL_OP_COPY_BEGIN, e);
        const long size = std::max(0L, e->GetCompressedSize());
        const long copied = copyBytes(in, *m_storage, size);
        in.YieldTime();
        in.m_monitor = nullptr;
        // Read errors are looked at before write errors and a short count last, so the message
        // names the cause and not just the missing bytes.
        if (in.m_status < 0) {
            m_status = in.m_status;
            break;
        }
        if (m_storage->m_status < 0) {
            m_status = m_storage->m_status;
            break;
        }
        if (copied != size) {
            // The source ends inside the member: never write a shortened copy.
            m_status.SetError(
                -1993, ALString(IDS_AL_READ_FAILURE), in.m_name.GetSafeName(), "Unexpected end of data.\n");
            break;
        }
        source.PostCopyInput(*e);
        PostCompress(*e);
        if (!notify(list, AL_OP_COPY_END, e))
            m_status.SetError(-1100, "%s", ALString(IDS_AL_CANCELED_BY_USER));
        monitor.m_jobSoFar += size;
    }
    return m_status;
}

// Writes the marked entries at m_directoryOffset, which must be set by then. m_jobCount is counted
// anew and ends as the number of directory entries, the value the creating methods return.
int ALArchive::WriteDirectory(ALEntryList &list)
{
    ALOpenInputFile guard(*m_storage);
    m_storage->Seek(m_directoryOffset);
    m_jobCount = 0;
    PreWriteDir();
    for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry()) {
        if (!e->GetMark())
            continue;
        ++m_jobCount;
        WriteDirEntry(*e);
    }
    PostWriteDir();
    if (m_status >= 0 && m_storage->m_status < 0)
        m_status = m_storage->m_status;
    return m_status;
}

int ALArchive::Create(ALEntryList &list)
{
    return create(list, true, false);
}

int ALArchive::CreateMultiVolExe(ALEntryList &list)
{
    return create(list, false, false);
}

// The program is written before the first member, so the positions taken from Tell already count
// it. CreateZIPExe, which copies finished data behind the program, has to shift them.
int ALArchive::CreateExe(ALEntryList &list)
{
    m_storage->m_name = Path_WithExtension(m_storage->m_name.GetSafeName(), ".exe").c_str();
    const int r = create(list, true, true);
    if (r < 0)
        return r;
    if (m_status < 0)
        return failClose(m_status);
    // The shell hears of the new file from the caller: the engine, shared
    // with the self-extractor, knows no shell.
    return r;
}

// Turns a finished ZIP into a program: the stub, the whole ZIP, then a new directory for the list.
// For docs.exe the ZIP must lie beside it as docs.zip, and the list must hold its members with
// their positions in that ZIP.
int ALArchive::CreateZIPExe(ALEntryList &list)
{
    const std::string program = Path_WithExtension(m_storage->m_name.GetSafeName(), ".exe");
    const std::string zip = Path_WithExtension(program.c_str(), ".zip");
    m_storage->m_name = program.c_str();
    {
        ALOpenOutputFile guard(*m_storage);
        if (m_storage->m_status < 0) {
            m_status = m_storage->m_status;
            return m_status;
        }
        const int stub = AddSelfExtractingCode(m_storage);
        if (stub < 0)
            return failClose(-1101);
        // With a stub of 100000 bytes, a member at 40 in the ZIP is found at 100040. Unmarked
        // entries are shifted as well, so the whole list now fits the new file and no longer the
        // ZIP.
        for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry())
            e->m_position += stub;
        ALFile source(zip.c_str(), 4096, AL_IGNORE_CASE);
        source.m_readOnly = 1;
        if (source.Open() < 0) {
            m_status = source.m_status;
            return failClose(m_status);
        }
        const long size = source.GetSize();
        const long copied = copyBytes(source, *m_storage, size);
        source.Close();
        if (copied != size || m_storage->m_status < 0) {
            if (m_storage->m_status < 0)
                m_status = m_storage->m_status;
            else
                m_status.SetError(
                    -1993, ALString(IDS_AL_READ_FAILURE), zip.c_str(), "Unexpected end of data.\n");
            return failClose(m_status);
        }
        // The new directory starts right after the copied ZIP, whose own
        // directory and end record stay inside the program before it.
        m_directoryOffset = stub + size;
        notify(list, AL_OP_DIR_WRITE_BEGIN, nullptr);
        WriteDirectory(list);
        notify(list, AL_OP_DIR_WRITE_END, nullptr);
        notify(list, AL_OP_JOB_END, nullptr);
        if (m_status < 0)
            return failClose(m_status);
    }
    if (m_storage->m_status < 0 && m_status >= 0) {
        m_status = m_storage->m_status;
        return failClose(m_status);
    }
    // The shell hears of the new file from the caller: the engine, shared
    // with the self-extractor, knows no shell.
    return m_jobCount;
}

// The common road of the methods that pack new input. cutSpannedName takes the extension off the
// name of a self-extracting spanned set; stubFirst puts the program before the members. A file
// that could not be opened is only reported, while one that fails later is removed.
int ALArchive::create(ALEntryList &list, bool cutSpannedName, bool stubFirst)
{
    ALMonitor &monitor = *list.m_monitor;
    if (cutSpannedName && m_storage->IsSpanMode() && m_selfExtracting) {
        std::string name = m_storage->m_name.GetSafeName();
        name.erase(static_cast<std::size_t>(Path_FindExtension(name.c_str()) - name.c_str()));
        m_storage->m_name = name.c_str();
    }
    {
        ALOpenOutputFile guard(*m_storage);
        if (stubFirst && m_storage->m_status >= 0 && AddSelfExtractingCode(m_storage) < 0)
            return failClose(-1101);
        notify(list, AL_OP_JOB_BEGIN, nullptr);
        if (m_storage->m_status < 0) {
            m_status = m_storage->m_status;
            return m_status;
        }
        // Duplicates and the archive itself lose their marks before the sizes are summed, so they
        // count neither in the progress nor in the directory.
        list.UnmarkDuplicates(list, nullptr);
        unmarkSelf(list);
        PreCreate();
        monitor.m_jobSoFar = 0;
        if (monitor.m_monitorType == AL_MONITOR_WHOLE_JOB)
            monitor.m_jobSize = CalculateJobSize(list);
        m_jobCount = 0;
        if (CompressJobs(list) < 0) {
            notify(list, AL_OP_JOB_END, nullptr);
            return failClose(m_status);
        }
        // Noted before PostCreate, so the directory goes right behind the last member wherever
        // that hook leaves the position.
        m_directoryOffset = m_storage->Tell();
        PostCreate();
        if (m_storage->m_status < 0) {
            notify(list, AL_OP_JOB_END, nullptr);
            m_status = m_storage->m_status;
            return failClose(m_status);
        }
        notify(list, AL_OP_DIR_WRITE_BEGIN, nullptr);
        WriteDirectory(list);
        notify(list, AL_OP_DIR_WRITE_END, nullptr);
        notify(list, AL_OP_JOB_END, nullptr);
        if (m_status < 0)
            return failClose(m_status);
    }
    // The last flush happens on close: a file that could not be completed
    // is no archive.
    if (m_storage->m_status < 0 && m_status >= 0) {
        m_status = m_storage->m_status;
        return failClose(m_status);
    }
    // A bad input does not undo the archive: its error goes to m_status while the count is still
    // returned. Callers have to look at both, as addReplace does.
    ScanStatus(list);
    return m_jobCount;
}

// Makes a new archive from another's members without unpacking them. Unlike the private create, it
// leaves the file in place on failure; addReplace removes its temporary file itself.
int ALArchive::Create(ALArchive &source, ALEntryList &list)
{
    ALMonitor &monitor = *list.m_monitor;
    {
        ALOpenOutputFile guard(*m_storage);
        notify(list, AL_OP_JOB_BEGIN, nullptr);
        if (m_storage->m_status < 0) {
            m_status = m_storage->m_status;
            return m_status;
        }
        list.UnmarkDuplicates(list, nullptr);
        PreCreate();
        monitor.m_jobSoFar = 0;
        if (monitor.m_monitorType == AL_MONITOR_WHOLE_JOB)
            monitor.m_jobSize = CalculateCompressedJobSize(list);
        m_jobCount = 0;
        CopyJobs(source, list);
        m_directoryOffset = m_storage->Tell();
        PostCreate();
        if (m_storage->m_status < 0) {
            notify(list, AL_OP_JOB_END, nullptr);
            if (m_status >= 0)
                m_status = m_storage->m_status;
            return m_status;
        }
        notify(list, AL_OP_DIR_WRITE_BEGIN, nullptr);
        WriteDirectory(list);
        notify(list, AL_OP_DIR_WRITE_END, nullptr);
        notify(list, AL_OP_JOB_END, nullptr);
    }
    if (m_storage->m_status < 0 && m_status >= 0)
        m_status = m_storage->m_status;
    ScanStatus(list);
    return m_status < 0 ? static_cast<int>(m_status) : m_jobCount;
}

// Fills the list with the archive's members. If the reader returns an error without setting
// m_status, its code is stored there, so callers can return m_status. The appending methods then
// rely on m_directoryOffset as the reading left it.
int ALArchive::readDirectoryInto(ALEntryList &copy)
{
    ALOpenInputFile guard(*m_storage);
    if (m_storage->m_status < 0) {
        m_status = m_storage->m_status;
        return m_status;
    }
    const int r = ReadDirectory(copy);
    if (r < 0) {
        if (m_status >= 0)
            m_status.SetError(r, nullptr);
        return m_status;
    }
    return 0;
}

// Writes one directory for both lists at the storage's present position, old members first. With 3
// old and 2 added marks m_jobCount ends at 5, while the return value is 2.
int ALArchive::writeDirectoryOf(ALEntryList &old, ALEntryList &added)
{
    notify(added, AL_OP_DIR_WRITE_BEGIN, nullptr);
    m_jobCount = 0;
    PreWriteDir();
    for (ALEntry *e = old.GetFirstEntry(); e; e = e->GetNextEntry()) {
        if (e->GetMark()) {
            ++m_jobCount;
            WriteDirEntry(*e);
        }
    }
    int added_count = 0;
    for (ALEntry *e = added.GetFirstEntry(); e; e = e->GetNextEntry()) {
        if (e->GetMark()) {
            ++m_jobCount;
            ++added_count;
            WriteDirEntry(*e);
        }
    }
    PostWriteDir();
    // Has to come before the cut below, since bytes still in the buffer would otherwise be written
    // behind the new end.
    m_storage->FlushBuffer();
    // The new directory may end before the old one did: what lies behind it
    // would be read as the archive's end.
    if (m_storage->m_status >= 0 && m_storage->GetHandle() >= 0 && m_storage->IsSpanMode() == 0
        && ::ftruncate(m_storage->GetHandle(), m_storage->Tell()) != 0)
        m_storage->m_status.SetError(
            -1992, ALString(IDS_AL_WRITE_FAILURE), m_storage->m_name.GetSafeName(), alReason(errno).c_str());
    notify(added, AL_OP_DIR_WRITE_END, nullptr);
    notify(added, AL_OP_JOB_END, nullptr);
    if (m_status >= 0 && m_storage->m_status < 0)
        m_status = m_storage->m_status;
    ScanStatus(added);
    return m_status < 0 ? static_cast<int>(m_status) : added_count;
}

// Adds files to this same archive: the new members go over the old directory, and one directory
// for old and new follows them. addReplace calls it on its temporary file, so a failure there does
// not cost the user's archive its directory.
int ALArchive::Append(ALEntryList &list)
{
    ALEntryList copy(list);
    ALOpenInputFile guard(*m_storage);
    if (readDirectoryInto(copy) < 0)
        return m_status;
    list.UnmarkDuplicates(list, nullptr);
    // Names the archive already has lose their mark in the new list, so the old member stays and
    // the new one is left out.
    list.UnmarkDuplicates(copy, nullptr);
    unmarkSelf(list);
    notify(list, AL_OP_JOB_BEGIN, nullptr);
    list.m_monitor->m_jobSoFar = 0;
    if (list.m_monitor->m_monitorType == AL_MONITOR_WHOLE_JOB)
        list.m_monitor->m_jobSize = CalculateJobSize(list);
    m_storage->Seek(m_directoryOffset);
    CompressJobs(list);
    m_directoryOffset = m_storage->Tell();
    if (m_status < 0) {
        notify(list, AL_OP_JOB_END, nullptr);
        return m_status;
    }
    return writeDirectoryOf(copy, list);
}

int ALArchive::Append(ALArchive &source, ALEntryList &list)
{
    ALEntryList copy(list);
    ALOpenInputFile guard(*m_storage);
    if (readDirectoryInto(copy) < 0)
        return m_status;
    list.UnmarkDuplicates(list, ALString(IDS_AL_FILES_DUPLICATED));
    list.UnmarkDuplicates(copy, nullptr);
    list.m_monitor->m_jobSoFar = 0;
    if (list.m_monitor->m_monitorType == AL_MONITOR_WHOLE_JOB)
        list.m_monitor->m_jobSize = CalculateCompressedJobSize(list);
    PreCreate();
    // The seek follows PreCreate, so the first member goes to the old directory's place wherever
    // the hook left the position.
    m_storage->Seek(m_directoryOffset);
    CopyJobs(source, list);
    m_directoryOffset = m_storage->Tell();
    PostCreate();
    if (m_status < 0 || m_storage->m_status < 0) {
        notify(list, AL_OP_JOB_END, nullptr);
        if (m_status >= 0)
            m_status = m_storage->m_status;
        return m_status;
    }
    return writeDirectoryOf(copy, list);
}

// Readies both lists for a rebuild: reads the present members into copy, refuses duplicates within
// either list and lets the clashes between them be settled. When the user stops there, it returns
// -1100 without setting m_status.
int ALArchive::prepareAdd(ALEntryList &copy, ALEntryList &list)
{
    if (readDirectoryInto(copy) < 0)
        return m_status;
    copy.UnmarkDuplicates(copy, "");
    if (copy.GetUnmarkedCount())
        return m_status.SetError(
            -1976, ALString(IDS_AL_ARCHIVE_HAS_DUPLICATES), m_storage->m_name.GetSafeName());
    list.UnmarkDuplicates(list, "");
    if (list.GetUnmarkedCount())
        return m_status.SetError(-1979, ALString(IDS_AL_ADDING_DUPLICATES), m_storage->m_name.GetSafeName());
    // Comes after the unmarked entries are counted: it clears marks too, and the archive found
    // among its own inputs would be refused as a duplicate.
    unmarkSelf(list);
    list.ResolveDuplicatesProblem(copy);
    if (!list.m_monitor->m_continue)
        return -1100;
    return 0;
}

int ALArchive::Add(ALEntryList &list)
{
    const std::string comment = m_comment.GetSafeName();
    ALEntryList copy(list);
    const int r = prepareAdd(copy, list);
    // Reading the directory took the file's comment; a new one set before wins.
    if (!comment.empty())
        m_comment = comment.c_str();
    if (r < 0)
        return r;
    return AddReplaceJobs(copy, list);
}

int ALArchive::Add(ALArchive &source, ALEntryList &list)
{
    ALEntryList copy(list);
    if (const int r = prepareAdd(copy, list); r < 0)
        return r;
    // Nothing is left to add. If every entry is a directory, the user is told that it exists
    // already; an empty or mixed list ends quietly with 0.
    if (list.GetMarkedCount())
        return AddReplaceJobs(source, copy, list);
    const int count = list.GetEntriesCount();
    bool allDirectories = count > 0;
    for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry())
        allDirectories = allDirectories && isDirectoryEntry(*e);
    if (allDirectories && count > 1)
        return m_status.SetError(-1102, "%s", ALString(IDS_AL_DIRECTORIES_EXIST));
    if (allDirectories) {
        // Here the list holds exactly one entry, and it has a storage, as isDirectoryEntry was
        // true for it. The last character, the closing slash, is dropped for the message: docs/
        // becomes docs.
        std::string name = list.GetFirstEntry()->m_storage->m_name.GetSafeName();
        if (!name.empty())
            name.pop_back();
        return m_status.SetError(-1102, ALString(IDS_AL_DIRECTORY_EXISTS), name.c_str());
    }
    return 0;
}

// Brings members of another archive into this one in place of those with the same name. The source
// is only read here.
int ALArchive::Move(ALArchive &source, ALEntryList &list)
{
    ALEntryList copy(list);
    if (readDirectoryInto(copy) < 0)
        return m_status;
    list.UnmarkDuplicates(list, nullptr);
    if (list.GetUnmarkedCount())
        return m_status.SetError(-1979, ALString(IDS_AL_LOGICAL_ERROR), m_storage->m_name.GetSafeName());
    list.ResolveDuplicatesProblem(copy);
    if (!list.m_monitor->m_continue)
        return -1100;
    ALEntry *first = list.GetFirstEntry();
    if (first && first->m_storage) {
        const std::string add = first->m_storage->m_pathAddPrefix.GetSafeName();
        const std::string remove = first->m_storage->m_pathRemovePrefix.GetSafeName();
        const bool any = !add.empty() || !remove.empty();
        if (any) {
            // The prefixes would change the names being compared, so they are blank while the
            // members to be replaced lose their marks in copy. The first entry's pair is later
            // given back to every marked entry with a storage, so the entries must share the same
            // prefixes.
            for (ALEntry *e = first; e; e = e->GetNextEntry()) {
                if (e->GetMark() && e->m_storage)
                    e->m_storage->m_pathAddPrefix = "", e->m_storage->m_pathRemovePrefix = "";
            }
        }
        copy.UnmarkDuplicates(list, nullptr);
        if (any) {
            for (ALEntry *e = first; e; e = e->GetNextEntry()) {
                if (e->GetMark() && e->m_storage)
                    e->m_storage->m_pathAddPrefix = add.c_str(),
                    e->m_storage->m_pathRemovePrefix = remove.c_str();
            }
        }
    }
    return AddReplaceJobs(source, copy, list);
}

int ALArchive::AddReplaceJobs(ALEntryList &kept, ALEntryList &added)
{
    return addReplace(nullptr, kept, added);
}

int ALArchive::AddReplaceJobs(ALArchive &source, ALEntryList &kept, ALEntryList &added)
{
    return addReplace(&source, kept, added);
}

// Rebuilds the archive from the marked entries of both lists. The added members come packed from
// source, or from their own storages when it is null. An old member is dropped or replaced by
// having no mark in kept. With every old member kept and none added, the file is not touched.
int ALArchive::addReplace(ALArchive *source, ALEntryList &kept, ALEntryList &added)
{
    if (kept.AreAllMarked() && added.GetMarkedCount() == 0)
        return 0;
    const std::string archivePath = diskPathOf(*m_storage);
    // The new file is made beside the file the archive path names (a
    // symbolic link stays and its target is replaced).
    const std::string replaced
        = QFile::encodeName(pf::fs::replacedFileOf(QFile::decodeName(archivePath.c_str()))).toStdString();
    // The buffer passes the path in and takes the temporary name back; the 32 spare bytes leave
    // room for a longer name.
    std::vector<char> temp(std::max<std::size_t>(replaced.size() + 32, 4096));
    std::memcpy(temp.data(), replaced.c_str(), replaced.size() + 1);
    if (!m_storage->GetTempNameInSameDir(temp.data(), static_cast<unsigned>(temp.size())))
        return -1101;
    const std::string tempPath = temp.data();

    ALArchive *rebuilt = NewUpdateArchive(tempPath.c_str());
    if (!rebuilt) {
        ::unlink(tempPath.c_str());
        return m_status.SetError(-1101, "The archive %s cannot be changed", m_storage->m_name.GetSafeName());
    }
    rebuilt->SetThreadCount(m_threads);
    const bool wasOpen = m_storage->IsOpen();
    // Closed for the rebuild, which opens it itself as a source, and for the swap. At the end it
    // is opened again only if it was open before.
    if (wasOpen)
        m_storage->Close();

    int r;
    if (kept.GetMarkedCount()) {
        rebuilt->SetComment(GetComment());
        r = rebuilt->Create(*this, kept);
        // Append reads back the directory that Create has just written, so the result now counts
        // the added members only.
        if (r >= 0)
            r = source ? rebuilt->Append(*source, added) : rebuilt->Append(added);
    } else {
        r = source ? rebuilt->Create(*source, added) : rebuilt->Create(added);
    }

    // Both are tested because a job may return its count while an entry's error stands in
    // m_status. In that case the old archive is kept.
    if (r >= 0 && rebuilt->m_status >= 0) {
        // The rebuilt archive, flushed to the disk, replaces the old one in
        // one rename: the old file stays whole until then, and no other
        // file is touched.
        if (const int err = pf::fs::replaceFileWith(
                QFile::decodeName(archivePath.c_str()), QFile::decodeName(tempPath.c_str()))) {
            r = m_status.SetError(-1996, ALString(IDS_AL_RENAME_FAILURE), tempPath.c_str(),
                archivePath.c_str(), alReason(err).c_str());
        }
    } else {
        if (rebuilt->m_status < 0) {
            m_status = rebuilt->m_status;
            // The user knows the archive, not the file it was rebuilt in.
            std::string detail = m_status.GetStatusDetail() ? m_status.GetStatusDetail() : "";
            // The search goes on behind the inserted text, so it ends even if the archive's path
            // contains the temporary one.
            for (std::size_t at = detail.find(tempPath); at != std::string::npos;
                 at = detail.find(tempPath, at + archivePath.size()))
                detail.replace(at, tempPath.size(), archivePath);
            // Passed through %s because a path may hold percent signs, which would be read as
            // format codes.
            m_status.SetError(m_status.GetStatusCode(), "%s", detail.c_str());
        } else if (m_status >= 0) {
            m_status.SetError(r, nullptr);
        }
        r = m_status;
        // A file that is already gone is accepted, as create removes its own file when it fails.
        if (::unlink(tempPath.c_str()) != 0 && errno != ENOENT)
            qCWarning(lcArchive) << "could not remove the temporary archive" << tempPath.c_str();
    }
    delete rebuilt;
    if (wasOpen)
        m_storage->Open();
    return r;
}

// Decodes the marked file members into their storages and returns how many were begun, or a
// negative status. The look-ahead, where there is one, may deliver a member in place of the code
// here. An error of one output stays in its storage and the job goes on; an error of a decoder or
// of the archive ends it.
int ALArchive::Extract(ALEntryList &list)
{
    ALMonitor &monitor = *list.m_monitor;
    widenBuffer(*m_storage);
    ALOpenInputFile guard(*m_storage);
    // The archive is only read here: members that follow one another come
    // from the same buffer.
    struct KeepReadBuffer
    {
        ALStorage &s;
        bool was;
        ~KeepReadBuffer() { s.m_keepReadBuffer = was; }
    } keep { *m_storage, m_storage->m_keepReadBuffer };
    m_storage->m_keepReadBuffer = true;
    if (m_storage->m_status < 0) {
        m_status = m_storage->m_status;
        return m_status;
    }
    notify(list, AL_OP_JOB_BEGIN, nullptr);
    monitor.m_jobSoFar = 0;
    if (monitor.m_monitorType == AL_MONITOR_WHOLE_JOB)
        monitor.m_jobSize = CalculateCompressedJobSize(list);
    int extracted = 0;
#ifndef AL_SELF_EXTRACTOR_STUB
    // A spanned set moves between volumes as it is read: one thread.
    const int threads = alResolveThreadCount(m_threads);
    std::unique_ptr<ALExtractAhead> ahead(m_extractAhead && threads > 1 && !m_storage->IsSpanMode()
            ? m_extractAhead(*this, list, threads)
            : nullptr);
#endif
    // Every return from here on goes through this. The workers stop first, so that they write no
    // file while the folder modes are set. The modes come last because a folder without write
    // permission takes no new files.
    auto finish = [&]() {
#ifndef AL_SELF_EXTRACTOR_STUB
        if (ahead)
            ahead->Stop();
#endif
        ALApplyFolderModes(list);
        notify(list, AL_OP_JOB_END, nullptr);
        if (m_status >= 0)
            ScanStatus(list);
        return m_status < 0 ? static_cast<int>(m_status) : extracted;
    };

    for (ALEntry *e = list.GetFirstEntry(); e && m_status >= 0; e = e->GetNextEntry()) {
        if (!e->m_storage)
            continue;
        ALStorage &out = *e->m_storage;
        if (e->m_pathFlags & ALEntry::StripOnExtract)
            out.m_name.StripPath();
        if (!e->GetMark() || isDirectoryEntry(*e))
            continue;
#ifndef AL_SELF_EXTRACTOR_STUB
        bool nameFree = false;
#endif
        // Looked up before the member is read, so a refused one costs no decoding. Members the
        // look-ahead owns are left out of this check.
        if (out.GetType() == AL_FILE_OBJECT
#ifndef AL_SELF_EXTRACTOR_STUB
            && !(ahead && ahead->Owns(*e))
#endif
        ) {
            int exists = 0;
            if (ALCheckExtractTarget(out, &exists) != 0)
                continue; // an entry error, reported by ScanStatus
#ifndef AL_SELF_EXTRACTOR_STUB
            nameFree = !exists;
#endif
            if (exists) {
                const std::string target = diskPathOf(out);
                // Tells the monitor whether the existing file is write-protected. A refusal skips
                // the member, or ends the job if m_continue was cleared.
                const int readOnly = ::access(target.c_str(), W_OK) != 0 ? 1 : 0;
                if (!monitor.OverwriteExistingFile(&out, readOnly)) {
                    if (!monitor.m_continue)
                        return finish();
                    continue;
                }
            }
        }
        notify(list, AL_OP_EXTRACT_BEGIN, e);
        m_storage->SeekVolume(e->m_diskNumber, e->m_position);
        if (m_storage->m_status != 0) {
            m_status = m_storage->m_status;
            return finish();
        }
        PreDecompress(*e);
        if (!e->m_decompressor) {
            m_status.SetError(-1998, "%s", ALString(IDS_AL_NO_DECOMPRESSOR));
            return finish();
        }
        if (e->GetEncrypted() && !e->m_crypto) {
            m_status.SetError(-1974, "%s", ALString(IDS_AL_NO_DECRYPTION_ENGINE));
            return finish();
        }
        m_storage->m_monitor = &monitor;
        long count = e->GetCompressedSize();
        if (e->m_crypto) {
            // The cipher's header is part of the compressed size, so its length is measured and
            // taken off: 1012 bytes with a header of 12 leave 1000 for the decoder.
            const long before = m_storage->Tell();
            if (e->m_crypto->StartDecrypt(*m_storage, out) != 0) {
                m_storage->m_monitor = nullptr;
                // Without a password the member is passed over and not counted; clearing the error
                // keeps it from standing in the engine afterwards.
                if (e->m_crypto->m_status == AL_NO_PASSWORD) {
                    e->m_crypto->ClearError();
                    continue;
                }
                m_status = e->m_crypto->m_status;
                if (m_status >= 0)
                    m_status.SetError(-1975, "%s", ALString(IDS_AL_WRONG_PASSWORD));
                return finish();
            }
            const long header = m_storage->Tell() - before;
            // Attached before the seek, because the bytes already in the buffer were read without
            // the cipher.
            m_storage->m_crypto = e->m_crypto;
            m_storage->Seek(m_storage->Tell()); // the rest is loaded again, deciphered
            count -= header;
        }
        ++extracted;
        monitor.m_objectStart = m_storage->Tell();
        monitor.m_objectSize = count;
#ifndef AL_SELF_EXTRACTOR_STUB
        if (!ahead || !ahead->Extract(*e, *m_storage, count))
#endif
        {
            // A small member needs no large buffer.
            if (out.GetSize() > 4096 || out.GetSize() < 0)
                widenBuffer(out);
            // Create starts the new file at size 0; the decoders that stop at
            // the member's size (Shrink, Implode) need the size from the directory.
            const long size = out.GetSize();
#ifndef AL_SELF_EXTRACTOR_STUB
            out.m_nameSeenFree = nameFree;
#endif
            out.Create(size);
            e->m_decompressor->Decompress(*m_storage, out, count, size);
            if (e->m_crypto) {
                const int r = e->m_crypto->EndDecrypt(*m_storage, out);
                m_storage->m_crypto = nullptr;
                if (r < 0) {
                    m_storage->m_monitor = nullptr;
                    m_status = e->m_crypto->m_status;
                    // Closed with an error, the new file never takes its name.
                    if (out.m_status >= 0)
                        out.m_status = m_status;
                    out.Close();
                    return finish();
                }
            }
            // The sum is checked before the file is closed: only a whole, right
            // member takes its name (a damaged one is reported and not written).
            bool discard = false;
            // A decoder's error becomes the archive's own, so the loop ends after this member.
            if (e->m_decompressor->m_status < 0) {
                m_status = e->m_decompressor->m_status;
                discard = true;
            } else if (out.m_status >= 0) {
                const pf::u32 crc = out.GetCrc32();
                // The position after decoding is the number of bytes written. With a size of 100,
                // 60 written bytes give -1980 and 140 give -1984; a negative size is unknown and
                // skips both tests.
                const long written = out.Tell();
                if (crc != e->GetCrc32()) {
                    // A wrong password decodes to noise, so for an encrypted member a wrong sum is
                    // reported as a password error and the output is removed.
                    if (e->m_crypto) {
                        out.m_status.SetError(-1975, "%s", ALString(IDS_AL_WRONG_PASSWORD));
                        discard = true;
                    } else {
                        // The text shows the sums as the archive and unzip write
                        // them, not the inverted register values.
                        out.m_status.SetError(-1984, ALString(IDS_AL_CRC_MISMATCH),
                            static_cast<unsigned long>(~e->GetCrc32()), static_cast<unsigned long>(~crc));
                    }
                } else if (size >= 0 && written < size) {
                    // Data that end before the member's size (a hostile or cut
                    // archive whose sum still matches): the archive is damaged.
                    out.m_status.SetError(
                        -1980, ALString(IDS_AL_INVALID_HEADER), m_storage->m_name.GetSafeName());
                } else if (size >= 0 && written > size) {
                    // Data that give more than the member's size (a bomb).
                    out.m_status.SetError(-1984, ALString(IDS_AL_CRC_ERROR), out.m_name.GetSafeName());
                }
            }
            if (discard && out.m_status >= 0) {
                // Not the member's fault to report; only the file must not stay.
                const ALStatus kept = out.m_status;
                // Closed with the archive's error, the output does not take its name. Its own good
                // status is then put back, so that ScanStatus does not blame this entry.
                out.m_status = m_status;
                out.Close();
                out.m_status = kept;
                out.Delete();
            } else {
                out.Close();
                if (discard)
                    out.Delete();
            }
        }
        PostDecompress(*e);
        m_storage->YieldTime();
        // The whole compressed size is added, the cipher's header included, because the job's
        // total was summed from the same figures.
        monitor.m_jobSoFar += std::max(0L, e->GetCompressedSize());
        m_storage->m_monitor = nullptr;
        // A cancel is recorded only when no error stands yet, so it cannot hide the real cause.
        if (!notify(list, AL_OP_EXTRACT_END, e) && m_status >= 0)
            m_status.SetError(-1100, "%s", ALString(IDS_AL_CANCELED_BY_USER));
    }
    return finish();
}
