/*
 * Lists and extracts RAR archives through the unrar library, which opens the archive by name
 * itself. Listing and extraction walk the headers in archive order, and after each header the
 * member must be processed or skipped before the next can be read. The library reports back
 * through CallbackProc, which finds the running job in m_list and m_entry, both set by Extract.
 * Library codes are turned into the engine's status, in m_status for the archive or in the
 * output's status for one member.
 */
#include "archive/engine/rar/ALRar30Archive.h"

#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALExtractPath.h"
#include "archive/engine/ALFile.h"
#include "archive/engine/ALMonitor.h"
#include "archive/engine/ALStorage.h"
#include "archive/engine/ALStrings.h"
#include "archive/engine/rar/UnrarAdapter.h"
#include "strings/VrArchive.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace unrar;

namespace {

constexpr unsigned kCommentBuffer = 16384;

// The member's name as listed: '/' separated, folders ending with '/'.
std::string listedName(const RARHeaderDataEx &h)
{
    // ReadDirectory and Extract both build names with this and systemText, so a marked entry is
    // found again by its name; the two must not drift apart.
    std::string name = h.FileName;
    std::replace(name.begin(), name.end(), '\\', '/');
    if ((h.FileAttr & 0x10) && (name.empty() || name.back() != '/'))
        name += '/';
    return name;
}

class RarHandle
{
public:
    // Expects an opened handle, since the destructor closes it in every case; copying is barred
    // because two owners would close it twice.
    explicit RarHandle(HANDLE h)
        : m_handle(h)
    {
    }
    ~RarHandle() { RARCloseArchive(m_handle); }
    RarHandle(const RarHandle &) = delete;
    RarHandle &operator=(const RarHandle &) = delete;
    HANDLE get() const { return m_handle; }

private:
    HANDLE m_handle;
};

} // namespace

ALRar30Archive::ALRar30Archive(const char *name)
    : ALReadOnlyArchive(new ALFile(name, 4096, AL_MIXED), 1)
{
}

ALRar30Archive::ALRar30Archive(ALStorage &storage)
    : ALReadOnlyArchive(&storage, 0)
{
}

ALRar30Archive::~ALRar30Archive() = default;

// Serves failed opens and unreadable headers in a listing, so bad data is reported as an invalid
// header here, whereas ReturnProcessArchiveError reports it as a CRC error.
int ALRar30Archive::ReturnOpenArchiveError(int code)
{
    const char *name = archiveName();
    switch (code) {
    case ERAR_NO_MEMORY:
        return m_status.SetError(-1999, "%s", ALString(IDS_AL_NOT_ENOUGH_MEMORY));
    case ERAR_BAD_DATA:
        return m_status.SetError(-1980, ALString(IDS_AL_INVALID_HEADER), name);
    case ERAR_BAD_ARCHIVE:
        return m_status.SetError(-1980, ALString(IDS_AL_INVALID_ARCHIVE), name);
    case ERAR_EOPEN:
        return m_status.SetError(-1995, ALString(IDS_AL_STORAGE_OBJECT_FAILURE), name);
    default:
        return m_status.SetError(-1101, "%s", ALString(IDS_AL_UNKNOWN_ERROR));
    }
}

int ALRar30Archive::ReturnProcessArchiveError(int code)
{
    const char *name = archiveName();
    switch (code) {
    case ERAR_NO_MEMORY:
        return m_status.SetError(-1101, "%s", ALString(IDS_AL_UNKNOWN_ERROR));
    case ERAR_BAD_DATA:
        return m_status.SetError(-1984, ALString(IDS_AL_CRC_ERROR), name);
    case ERAR_BAD_ARCHIVE:
        return m_status.SetError(-1980, ALString(IDS_AL_INVALID_ARCHIVE), name);
    case ERAR_UNKNOWN_FORMAT:
        return m_status.SetError(-1980, ALString(IDS_AL_UNKNOWN_FORMAT), name);
    case ERAR_EOPEN:
        // CallbackProc leaves the name of a volume it could not find, which makes for a more exact
        // message than the archive's name.
        if (!m_missingVolume.empty())
            return m_status.SetError(-1995, ALString(IDS_AL_MISSING_RAR_VOLUME), m_missingVolume.c_str());
        return m_status.SetError(-1995, ALString(IDS_AL_STORAGE_OBJECT_FAILURE), name);
    case ERAR_ECREATE:
        return m_status.SetError(-1997, "%s", ALString(IDS_AL_CREATE_FILE_OR_FOLDER_ERROR));
    case ERAR_ECLOSE:
        return m_status.SetError(-1101, ALString(IDS_AL_CLOSE_ERROR), name);
    case ERAR_EREAD:
        return m_status.SetError(-1993, ALString(IDS_AL_READ_ERROR), name);
    case ERAR_EWRITE:
        return m_status.SetError(-1992, ALString(IDS_AL_WRITE_ERROR), name);
    default:
        return m_status.SetError(-1101, "%s", ALString(IDS_AL_UNKNOWN_ERROR));
    }
}

int ALRar30Archive::CallbackProc(unsigned message, long userData, long p1, long p2)
{
    // userData is the archive object handed to RARSetCallback; 0 lets the library go on and -1
    // makes it stop.
    auto *self = reinterpret_cast<ALRar30Archive *>(userData);
    if (!self)
        return 0;
    switch (message) {
    case UCM_CHANGEVOLUME: {
        // A notification means that the volume is already open. Otherwise the library asks for one
        // it could not find: if the file is there after all it may go on, else its bare name is
        // kept for the error, x.part2.rar for /data/x.part2.rar.
        if (p2 == RAR_VOL_NOTIFY)
            return 0;
        const char *path = reinterpret_cast<const char *>(p1);
        struct stat st
        {
        };
        if (path && ::stat(path, &st) == 0)
            return 0;
        const char *slash = path ? std::strrchr(path, '/') : nullptr;
        self->m_missingVolume = std::string(slash ? slash + 1 : (path ? path : "")).substr(0, 259);
        return -1;
    }
    case UCM_PROCESSDATA:
        // m_entry is set only while a member is being extracted, so bytes that pass while skipping
        // do not count as progress.
        if (self->m_list && self->m_entry) {
            ALMonitor &monitor = *self->m_list->m_monitor;
            self->m_entryBytes += p2;
            monitor.m_jobSoFar += p2;
            monitor.Progress(self->m_entryBytes, *self->m_entry->m_storage);
        }
        return 0;
    case UCM_NEEDPASSWORD: {
        // Outside a member's extraction there is no entry to take the error, so it goes to the
        // archive's status.
        if (!self->m_list || !self->m_entry) {
            self->m_status.SetError(-1974, ALString(IDS_AL_RAR_PASSWORD_UNSUPPORTED), self->archiveName());
            return -1;
        }
        const char *password = nullptr;
        self->m_passwordAnswer = self->m_list->m_monitor->GetDecryptPassword(
            self->m_storage, self->m_entry->m_storage, self->m_firstQuestion, &password);
        // The answer is kept in m_passwordAnswer because Extract makes it the member's status code
        // once the library returns.
        if (self->m_passwordAnswer != 0)
            return -1;
        char *buffer = reinterpret_cast<char *>(p1);
        if (buffer && p2 > 0) {
            std::memset(buffer, 0, static_cast<std::size_t>(p2));
            if (password)
                std::strncpy(buffer, password, static_cast<std::size_t>(p2));
        }
        return 0;
    }
    default:
        return 0;
    }
}

int ALRar30Archive::ReadDirectory(ALEntryList &list)
{
    ALMonitor &monitor = *list.m_monitor;
    monitor.ArchiveOperation(AL_OP_DIR_READ_BEGIN, this, nullptr);
    std::vector<char> comment(kCommentBuffer);
    RAROpenArchiveDataEx open;
    open.ArcName = archiveName();
    open.OpenMode = RAR_OM_LIST;
    open.CmtBuf = comment.data();
    open.CmtBufSize = kCommentBuffer;
    // A name left by an earlier job would otherwise turn a later open failure into a missing
    // volume.
    m_missingVolume.clear();
    HANDLE opened = RAROpenArchiveEx(&open);
    if (!opened)
        return ReturnOpenArchiveError(static_cast<int>(open.OpenResult));
    RarHandle handle(opened);
    // The length is capped at 16383, one less than the buffer, so a larger reported size cannot
    // read past it.
    if (open.CmtState == 1 && open.CmtSize > 0)
        SetComment(
            std::string(comment.data(), std::min<std::size_t>(open.CmtSize, kCommentBuffer - 1)).c_str());
    RARSetCallback(handle.get(), &ALRar30Archive::CallbackProc, reinterpret_cast<long>(this));

    int count = 0;
    for (;;) {
        RARHeaderDataEx h;
        const int r = RARReadHeaderEx(handle.get(), &h);
        if (r == ERAR_END_ARCHIVE)
            break;
        // ERAR_EOPEN keeps its own message, which can name a missing volume; the other codes
        // except ERAR_BAD_ARCHIVE are reported as an invalid header.
        if (r != 0) {
            // Damage ends the listing with an error, not as a shorter archive.
            if (r == ERAR_EOPEN)
                ReturnProcessArchiveError(r);
            else
                ReturnOpenArchiveError(r == ERAR_BAD_ARCHIVE ? r : ERAR_BAD_DATA);
            break;
        }
        ALEntry *entry = newListedEntry(list);
        if (!entry) {
            if (m_status == -1998)
                return m_status;
            break;
        }
        const std::string name = systemText(listedName(h));
        ALStorage &s = *entry->m_storage;
        if (h.Flags & RHDF_ENCRYPTED)
            entry->SetEncrypted();
        s.m_name = name.c_str();
        unsigned packed = 0;
        if (h.FileAttr & 0x10)
            packed |= ALFileAttributes::DirectoryBit;
        if (h.FileAttr & 0x20)
            packed |= ALFileAttributes::ArchiveBit;
        if (h.FileAttr & 0x04)
            packed |= ALFileAttributes::SystemBit;
        if (h.FileAttr & 0x02)
            packed |= ALFileAttributes::HiddenBit;
        if (h.FileAttr & 0x01)
            packed |= ALFileAttributes::ReadOnlyBit;
        ALFileAttributes attributes;
        attributes.SetFromPackedAttributes(static_cast<short>(packed));
        s.m_attributes = attributes;
        s.m_timeDate = dosTimeDate(h.FileTime, false);
        entry->m_crc32 = h.FileCRC;
        // Sizes come as two 32-bit halves: a high part of 1 and a low part of 0 is 4294967296
        // bytes.
        s.SetSize(static_cast<long>((static_cast<unsigned long long>(h.UnpSizeHigh) << 32) | h.UnpSize));
        entry->m_compressedSize
            = static_cast<long>((static_cast<unsigned long long>(h.PackSizeHigh) << 32) | h.PackSize);
        ++count;
        if (m_storage->m_status < 0) {
            m_status = m_storage->m_status;
            break;
        }
        monitor.VerboseMessage(AL_OP_DIR_ENTRY_READ, "%s", name.c_str());
        const int skipped = RARProcessFile(handle.get(), RAR_SKIP, nullptr, nullptr);
        if (skipped != 0) {
            ReturnProcessArchiveError(skipped);
            break;
        }
    }
    // An error outweighs the count, though the entries added before it stay in list.
    return m_status != 0 ? m_status.GetStatusCode() : count;
}

int ALRar30Archive::Extract(ALEntryList &list)
{
    ALMonitor &monitor = *list.m_monitor;
    std::vector<char> comment(kCommentBuffer);
    RAROpenArchiveDataEx open;
    open.ArcName = archiveName();
    open.OpenMode = RAR_OM_EXTRACT;
    open.CmtBuf = comment.data();
    open.CmtBufSize = kCommentBuffer;
    m_missingVolume.clear();
    HANDLE opened = RAROpenArchiveEx(&open);
    if (!opened)
        return ReturnOpenArchiveError(static_cast<int>(open.OpenResult));
    RarHandle handle(opened);
    RARSetCallback(handle.get(), &ALRar30Archive::CallbackProc, reinterpret_cast<long>(this));
    // CallbackProc reaches the monitor through m_list. The loop below is left by its condition or
    // a break and not by a return, so the reset after it is reached.
    m_list = &list;
    m_firstQuestion = 1;
    monitor.m_jobSize = CalculateJobSize(list);
    monitor.m_jobSoFar = 0;

    MarkedEntries marked(list);
    int extracted = 0;
    // Passes over the current member; false means the library failed, m_status is set and the loop
    // has to end.
    auto skip = [&]() {
        const int r = RARProcessFile(handle.get(), RAR_SKIP, nullptr, nullptr);
        if (r != 0)
            ReturnProcessArchiveError(r);
        return r == 0;
    };
    // Ends once marked is empty, so the rest of the archive is then not read.
    while (!marked.empty() && m_status >= 0) {
        RARHeaderDataEx h;
        const int r = RARReadHeaderEx(handle.get(), &h);
        if (r == ERAR_END_ARCHIVE)
            break;
        if (r != 0) {
            ReturnProcessArchiveError(r);
            break;
        }
        ALEntry *entry = marked.take(systemText(listedName(h)));
        if (!entry) {
            if (!skip())
                break;
            continue;
        }
        ALStorage &out = *entry->m_storage;
        if (h.FileAttr & 0x10) {
            makeDirectory(*entry);
            if (!skip())
                break;
            continue;
        }
        // Without a decipherer an encrypted member cannot be read.
        if ((h.Flags & RHDF_ENCRYPTED) && !CanDecipher()) {
            out.m_status.SetError(-1974, ALString(IDS_AL_RAR_PASSWORD_UNSUPPORTED), archiveName());
            if (!skip())
                break;
            continue;
        }
        const std::string target = targetPath(out);
        if (out.GetType() == AL_FILE_OBJECT && ALCheckExtractTarget(out) != 0) {
            if (!skip())
                break;
            continue;
        }
        struct stat st
        {
        };
        // lstat looks at the link itself, so a symbolic link counts as an existing target even
        // when it points nowhere. An existing folder raises no question.
        if (::lstat(target.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
            const int readOnly = ::access(target.c_str(), W_OK) != 0 ? 1 : 0;
            // A refusal passes over this member alone, unless the monitor has cleared m_continue,
            // which ends the job.
            if (!monitor.OverwriteExistingFile(&out, readOnly)) {
                if (!skip() || !monitor.m_continue)
                    break;
                continue;
            }
        }
        if (ALMakeExtractDirectories(out, 0) != 0) {
            if (!skip())
                break;
            continue;
        }
        monitor.m_objectSize = out.GetSize();
        monitor.m_objectStart = 0;
        m_entryBytes = 0;
        monitor.ArchiveOperation(AL_OP_EXTRACT_BEGIN, this, entry);
        // Set just around the library call, since CallbackProc takes a set m_entry as the sign
        // that progress and passwords belong to it.
        m_entry = entry;
        const int done = RARProcessFile(handle.get(), RAR_EXTRACT, nullptr, target.c_str());
        m_entry = nullptr;
        // A password the user did not give, or a wrong one, fails that
        // member only.
        if (done == ERAR_MISSING_PASSWORD || done == ERAR_BAD_PASSWORD) {
            if (done == ERAR_MISSING_PASSWORD)
                out.m_status.SetError(m_passwordAnswer, "%s", ALString(IDS_AL_DECRYPT_PASSWORD_ERROR));
            else
                out.m_status.SetError(-1975, "%s", ALString(IDS_AL_WRONG_PASSWORD));
            if (endMember(list, *entry) < 0)
                break;
            continue;
        }
        // Other failures concern the archive, so they go to m_status and end the job; endMember is
        // not called for the member.
        if (done != 0) {
            ReturnProcessArchiveError(done);
            break;
        }
        ++extracted;
        if (endMember(list, *entry) < 0)
            break;
    }
    m_list = nullptr;
    // Left out after a failure, so that the archive's own error is the one returned.
    if (m_status >= 0)
        ScanStatus(list);
    return m_status != 0 ? m_status.GetStatusCode() : extracted;
}

ALRar30Archive *newALRar30ArchiveFromStorage(ALStorage *storage)
{
    return newReadOnlyArchiveFromStorage<ALRar30Archive>(storage);
}
