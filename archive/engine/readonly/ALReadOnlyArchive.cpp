/*
 * Runs the listing and the extraction for archives that are read member by member. Both walks open
 * the storage, call openMembers and then alternate readHeader with skipData, which brings the
 * archive to the next header whatever was read of the member before. Extraction pairs members with
 * the marked entries by name, settles whether the target may be written, and streams the data
 * through a sink into the entry's storage. Errors have two homes: a negative m_status on the
 * archive ends the walk, while a status on an entry's storage costs only that member. An earlier
 * archive error is kept in preference to a later one.
 */
#include "archive/engine/readonly/ALReadOnlyArchive.h"

#include "archive/engine/ALDisk_p.h"
#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALExtractPath.h"
#include "archive/engine/ALFile.h"
#include "archive/engine/ALMonitor.h"
#include "archive/engine/ALOpenFiles.h"
#include "archive/engine/ALStorage.h"
#include "archive/engine/ALStrings.h"
#include "platform/core/CodePage.h"
#include "strings/VrArchive.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <memory>
#include <new>
#include <sys/stat.h>

namespace {

// Upper bound of one read in copyData, and so of one piece handed to a sink there.
constexpr unsigned kCopyChunk = 65536;

} // namespace

ALReadOnlyArchive::ALReadOnlyArchive(ALStorage *storage, short owns)
    : ALArchive(storage, owns)
{
    m_version = 32;
}

ALReadOnlyArchive::~ALReadOnlyArchive() = default;

const char *ALReadOnlyArchive::archiveName() const
{
    return m_storage ? m_storage->m_name.GetSafeName() : "";
}

std::string ALReadOnlyArchive::systemText(const std::string &bytes, bool oem)
{
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // The UTF-8 test is left out for oem text because CP437 bytes can form valid UTF-8 by chance:
    // C3 A9 is one accented letter in UTF-8 but two characters in CP437.
    if (!oem && pf::cp::isValidUtf8(view))
        return bytes;
    const QByteArray text = pf::cp::toSystem(oem ? pf::cp::fromOem(view) : pf::cp::fromSystem(view));
    return std::string(text.constData(), static_cast<std::size_t>(text.size()));
}

// The low 16 bits hold the time and the high 16 bits the date. 0x586F6DAF gives second 15 * 2 =
// 30, minute 45, hour 13, day 15, month 3 - 1 = 2 and year 44 + 80 = 124, which struct tm reads as
// 15 March 2024, 13:45:30.
ALTimeDate ALReadOnlyArchive::dosTimeDate(pf::u32 dos, bool seconds)
{
    struct tm tm
    {
    };
    if (seconds)
        tm.tm_sec = static_cast<int>((dos & 31) * 2);
    tm.tm_min = static_cast<int>((dos >> 5) & 63);
    tm.tm_hour = static_cast<int>((dos >> 11) & 31);
    tm.tm_mday = static_cast<int>((dos >> 16) & 31);
    tm.tm_mon = static_cast<int>((dos >> 21) & 15) - 1;
    tm.tm_year = static_cast<int>(dos >> 25) + 80;
    ALTimeDate t;
    t.SetTimeDate(&tm);
    return t;
}

// Until the ALEntry is constructed this function owns the parts, so each failure deletes what was
// made before it. A null compressor is no failure; only the decompressor and the storage are
// required.
ALEntry *ALReadOnlyArchive::newListedEntry(ALEntryList &list)
{
    const ALToolKit &kit = list.GetToolKit();
    ALDecompressor *decompressor = kit.CreateDecompressor(-1);
    if (!decompressor) {
        m_status.SetError(-1998, ALString(IDS_AL_NO_DECOMPRESSION_ENGINE_FOR_FILE), archiveName());
        return nullptr;
    }
    ALCompressor *compressor = kit.CreateCompressor(-1);
    ALStorage *storage = kit.CreateStorageObject("", AL_CLONE_ANY);
    if (!storage) {
        delete decompressor;
        delete compressor;
        m_status.SetError(-1997, ALString(IDS_AL_STORAGE_OBJECT_FAILURE), archiveName());
        return nullptr;
    }
    auto *entry = new (std::nothrow) ALEntry(list, storage, compressor, decompressor);
    if (!entry) {
        delete storage;
        delete compressor;
        delete decompressor;
        m_status.SetError(-1999, "%s", ALString(IDS_AL_NOT_ENOUGH_MEMORY));
        return nullptr;
    }
    return entry;
}

ALReadOnlyArchive::MarkedEntries::MarkedEntries(ALEntryList &list)
{
    for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry()) {
        // Entries without a storage have no name to match, so they are left out of m_left as well
        // and cannot keep the walk going.
        if (!e->GetMark() || !e->m_storage)
            continue;
        m_byName[e->m_storage->m_name.GetSafeName()].push_back(e);
        ++m_left;
    }
    // Reversing lets take() use pop_back and still follow list order: entries A1, A2 of one name
    // are kept as A2, A1, and the first take gives A1.
    for (auto &[name, entries] : m_byName)
        std::reverse(entries.begin(), entries.end()); // taken from the back
}

// Null means that the member is not wanted: its name was not marked, or every marked entry of that
// name has been handed out. A used-up name stays in the map with an empty vector, hence the second
// test.
ALEntry *ALReadOnlyArchive::MarkedEntries::take(const std::string &name)
{
    const auto it = m_byName.find(name);
    if (it == m_byName.end() || it->second.empty())
        return nullptr;
    ALEntry *e = it->second.back();
    it->second.pop_back();
    --m_left;
    return e;
}

// Entries of different names come in the map's unspecified order, so callers must not rely on list
// order here.
std::vector<ALEntry *> ALReadOnlyArchive::MarkedEntries::left() const
{
    std::vector<ALEntry *> entries;
    for (const auto &[name, named] : m_byName)
        entries.insert(entries.end(), named.begin(), named.end());
    return entries;
}

void ALReadOnlyArchive::widenBuffer(ALStorage &storage)
{
    if (storage.GetType() == AL_FILE_OBJECT)
        storage.ExpandBufferSize(65536);
}

std::string ALReadOnlyArchive::targetPath(const ALStorage &storage)
{
    return alDiskPath(storage.prefixedName(storage.m_name.GetSafeName()));
}

ALReadOnlyArchive::Target ALReadOnlyArchive::checkTarget(Run &run, ALEntry &entry, bool *nameFree)
{
    if (nameFree)
        *nameFree = false;
    ALStorage &out = *entry.m_storage;
    // Only disk files have a path to check or an existing file to ask about; other storage types
    // are written directly.
    if (out.GetType() != AL_FILE_OBJECT)
        return Target::Write;
    int lastExists = 0;
    if (ALCheckExtractTarget(out, &lastExists) != 0)
        return Target::Refused;
    // The walk looked at the target already: nothing there, nothing to ask.
    if (!lastExists) {
        if (nameFree)
            *nameFree = true;
        return Target::Write;
    }
    const std::string path = targetPath(out);
    struct stat st
    {
    };
    // lstat looks at the name itself, so a symbolic link counts as an existing target even when it
    // points nowhere. If the name has vanished since the path check, writing goes ahead, but
    // nameFree stays false.
    if (::lstat(path.c_str(), &st) != 0)
        return Target::Write;
    // A file member cannot take the place of a folder, so this is refused before the user is asked
    // anything.
    if (S_ISDIR(st.st_mode) && !out.m_attributes.Directory()) {
        out.m_status.SetError(-1995, ALString(IDS_AL_CREATE_FAILURE), path.c_str(), alReason(EISDIR).c_str());
        return Target::Refused;
    }
    // Answers 2, 3 and 5 stand for the rest of the run. After 0, 1 or 4 the next existing target
    // brings the question up again.
    if (run.answer != AnswerReplaceAll && run.answer != AnswerKeepAll && run.answer != AnswerStop)
        run.answer = askReplace(run, entry, path);
    switch (run.answer) {
    case AnswerReplace:
    case AnswerReplaceAll:
        return Target::Write;
    case AnswerStop:
        run.stopped = true;
        return Target::Pass;
    default:
        return Target::Pass;
    }
}

int ALReadOnlyArchive::askReplace(Run &run, ALEntry &entry, const std::string &path)
{
    // The file on disk is described by an entry of its own, so the caller's
    // list keeps its names; the matched entry shows the target path only
    // while the monitor looks at it.
    ALEntryList scratch(run.list.m_monitor, ALToolKit());
    auto *file = new (std::nothrow) ALFile(path.c_str(), 4096, AL_MIXED);
    // Without memory to describe the existing file the question cannot be put, so the file on disk
    // is kept.
    if (!file)
        return AnswerKeep;
    struct stat st
    {
    };
    if (::stat(path.c_str(), &st) == 0) {
        file->SetSize(static_cast<long>(st.st_size & 0xFFFFFFFF));
        file->m_timeDate.SetFromUtcSeconds(static_cast<pf::i64>(st.st_mtime));
    }
    ALEntry existing(scratch, file, nullptr, nullptr);
    ALStorage &out = *entry.m_storage;
    // These copies are put back after the call. The prefixes are blanked meanwhile because path
    // already contains their effect and would otherwise be prefixed twice.
    const ALName name = out.m_name;
    const ALName add = out.m_pathAddPrefix;
    const ALName remove = out.m_pathRemovePrefix;
    out.m_name = path.c_str();
    out.m_pathAddPrefix = "";
    out.m_pathRemovePrefix = "";
    run.list.m_monitor->m_name = archiveName();
    const int answer = run.list.m_monitor->ReplaceExistingFile(&existing, &entry);
    out.m_name = name;
    out.m_pathAddPrefix = add;
    out.m_pathRemovePrefix = remove;
    return answer;
}

int ALReadOnlyArchive::makeDirectory(ALEntry &entry)
{
    ALStorage &out = *entry.m_storage;
    if (out.GetType() != AL_FILE_OBJECT)
        return 0;
    return ALMakeExtractDirectories(out, 1);
}

int ALReadOnlyArchive::extractJob(ALEntryList &list, const std::function<int(Run &, MarkedEntries &)> &walk)
{
    ALMonitor &monitor = *list.m_monitor;
    if (m_storage->GetType() == AL_FILE_OBJECT)
        m_storage->ExpandBufferSize(65536);
    ALOpenInputFile guard(*m_storage);
    // A failed open returns before AL_OP_JOB_BEGIN, so the monitor sees no job that is begun but
    // not ended.
    if (m_storage->m_status < 0) {
        m_status = m_storage->m_status;
        return m_status;
    }
    monitor.ArchiveOperation(AL_OP_JOB_BEGIN, this, nullptr);
    monitor.m_jobSoFar = 0;
    if (monitor.m_monitorType == AL_MONITOR_WHOLE_JOB)
        monitor.m_jobSize = CalculateCompressedJobSize(list);
    m_storage->m_monitor = &monitor;

    Run run { list };
    // The marks are read once, here; changing them during the walk has no effect on which members
    // are taken.
    MarkedEntries marked(list);
    const int extracted = walk(run, marked);

    m_storage->m_monitor = nullptr;
    monitor.ArchiveOperation(AL_OP_JOB_END, this, nullptr);
    // Entry statuses are scanned only when the archive itself has no error, so that its own error
    // stays the job's result. The scan may set m_status, which is why the return tests it again.
    if (m_status >= 0)
        ScanStatus(list);
    return m_status < 0 ? m_status.GetStatusCode() : extracted;
}

// A zero answer from the monitor cancels the job with -1100, unless the archive already holds an
// error, which is then kept.
int ALReadOnlyArchive::endMember(ALEntryList &list, ALEntry &entry)
{
    if (!list.m_monitor->ArchiveOperation(AL_OP_EXTRACT_END, this, &entry) && m_status >= 0)
        return m_status.SetError(-1100, "%s", ALString(IDS_AL_CANCELED_BY_USER));
    return 0;
}

// The result tells of the storage's error even when m_status already held an earlier one and was
// left unchanged.
bool ALReadOnlyArchive::takeStorageError()
{
    if (m_storage->m_status >= 0)
        return false;
    if (m_status >= 0)
        m_status = m_storage->m_status;
    return true;
}

int ALReadOnlyArchive::readHeader(Member &)
{
    return 0;
}

int ALReadOnlyArchive::damagedArchive()
{
    return m_status.SetError(-1980, ALString(IDS_AL_INVALID_HEADER), archiveName());
}

bool ALReadOnlyArchive::extractData(const Member &m, const Sink &write, ALStatus &)
{
    return copyData(m.packedSize, write);
}

// Works from dataPosition, not from the current position, so it is correct after a full, partial
// or omitted read. With data at 1000, 500 packed bytes and 12 of padding, an archive of 1505 bytes
// passes and the seek is cut from 1512 to 1505; one of 1400 bytes is damaged, since the data would
// end at 1500. A negative size skips both checks.
int ALReadOnlyArchive::skipData(const Member &m)
{
    const pf::u64 end = static_cast<pf::u64>(m.dataPosition) + m.packedSize;
    const long size = m_storage->GetSize();
    if (size >= 0 && end > static_cast<pf::u64>(size))
        return damagedArchive(); // the archive ends inside the member
    pf::u64 next = end + m.padding;
    if (size >= 0)
        next = std::min<pf::u64>(next, static_cast<pf::u64>(size));
    m_storage->Seek(static_cast<long>(next));
    return takeStorageError() ? static_cast<int>(m_status) : 0;
}

// A count of 150000 is read as 65536, 65536 and 18928 bytes; a count of 0 succeeds without
// reading.
bool ALReadOnlyArchive::copyData(pf::u64 count, const Sink &write)
{
    std::unique_ptr<unsigned char[]> chunk(new unsigned char[kCopyChunk]);
    while (count > 0) {
        const unsigned want = static_cast<unsigned>(std::min<pf::u64>(count, kCopyChunk));
        const unsigned got = m_storage->ReadBuffer(chunk.get(), want);
        // The bytes of a short read are still passed on before the failure is reported. When write
        // refuses a piece, m_status is not touched, so the caller must know the reason itself.
        if (got > 0 && !write(chunk.get(), got))
            return false;
        count -= got;
        if (got < want) {
            if (!takeStorageError())
                damagedArchive();
            return false;
        }
    }
    return true;
}

// Call it after kind and attributes are set, since they choose the base the mode is added to. Bits
// above 0777 are dropped: 04755 becomes 0755.
void ALReadOnlyArchive::Member::setUnixMode(unsigned mode)
{
    ALFileAttributes a;
    const int packed = attributes >= 0 ? attributes
        : kind == Directory            ? int(ALFileAttributes::DirectoryBit)
                                       : int(ALFileAttributes::ArchiveBit);
    a.SetFromPackedAttributes(static_cast<short>(packed));
    a.SetUnixMode(mode & 0777);
    attributes = a.PackedAttributes();
}

int ALReadOnlyArchive::ReadDirectory(ALEntryList &list)
{
    ALMonitor &monitor = *list.m_monitor;
    monitor.ArchiveOperation(AL_OP_DIR_READ_BEGIN, this, nullptr);
    ALOpenInputFile guard(*m_storage);
    if (m_storage->m_status < 0) {
        m_status = m_storage->m_status;
        return m_status;
    }
    m_extracting = false;
    int count = 0;
    // One Member serves the whole walk, so readHeader must set or reset every field; a value left
    // alone carries over from the previous member.
    Member m;
    if (openMembers() == 0) {
        while (readHeader(m) > 0) {
            ALEntry *entry = newListedEntry(list);
            if (!entry) {
                if (m_status == -1998)
                    return m_status;
                break;
            }
            ALStorage &s = *entry->m_storage;
            s.m_name = m.name.c_str();
            int packed = m.attributes;
            if (packed < 0)
                packed = m.kind == Member::Directory ? ALFileAttributes::DirectoryBit
                                                     : ALFileAttributes::ArchiveBit;
            ALFileAttributes attributes;
            attributes.SetFromPackedAttributes(static_cast<short>(packed));
            s.m_attributes = attributes;
            if (m.timed)
                s.m_timeDate = m.time;
            s.SetSize(static_cast<long>(m.size));
            entry->m_compressedSize = static_cast<long>(m.packedSize);
            entry->m_position = m.dataPosition;
            if (m.hasCrc)
                entry->m_crc32 = m.crc;
            listed(*entry, m);
            ++count;
            // Must follow the use of the member's fields and precede the next readHeader, which
            // expects the archive at the next header. An entry whose data are cut off stays in the
            // list, but the negative status is returned.
            if (skipData(m) < 0)
                break;
            monitor.VerboseMessage(AL_OP_DIR_ENTRY_READ, "%s", m.name.c_str());
        }
    }
    monitor.ArchiveOperation(AL_OP_DIR_READ_END, this, nullptr);
    return m_status < 0 ? m_status.GetStatusCode() : count;
}

int ALReadOnlyArchive::extractFile(Run &run, ALEntry &entry, const Member &m)
{
    ALStorage &out = *entry.m_storage;
    bool nameFree = false;
    // canExtract comes first, so no overwrite question is asked for a member whose data cannot be
    // produced.
    if (!canExtract(m, out) || checkTarget(run, entry, &nameFree) != Target::Write)
        return 0;
    ALMonitor &monitor = *run.list.m_monitor;
    monitor.ArchiveOperation(AL_OP_EXTRACT_BEGIN, this, &entry);
    monitor.m_objectStart = m.dataPosition;
    monitor.m_objectSize = static_cast<long>(m.packedSize);
    widenBuffer(out);
    bool sound = false;
    // Create need not look at the name again (a file that takes it
    // meanwhile is still replaced whole).
    out.m_nameSeenFree = nameFree;
    if (out.Create(static_cast<long>(m.size)) >= 0) {
        if (m_storage->Tell() != m.dataPosition)
            m_storage->Seek(m.dataPosition);
        // Kept apart from extractData's result, so a refused write makes the member unsound even
        // if a format's extractData returns true.
        bool writeFailed = false;
        const Sink write = [&](const unsigned char *p, std::size_t n) {
            if (out.WriteBuffer(p, static_cast<unsigned>(n)) == n)
                return true;
            writeFailed = true;
            return false;
        };
        ALStatus fault;
        sound = extractData(m, write, fault) && !writeFailed;
        // With stampTime off, the time is blanked only while the file is closed, so the file keeps
        // its time of writing and the entry still shows the listed one.
        const ALTimeDate listed = out.m_timeDate;
        if (!m.stampTime)
            out.m_timeDate = ALTimeDate();
        out.Close();
        out.m_timeDate = listed;
        // Judged after Close, since closing can itself bring an error. The member's own fault is
        // recorded only when neither the target nor the archive has an error already.
        sound = sound && out.m_status >= 0 && m_status >= 0;
        if (fault < 0 && out.m_status >= 0 && m_status >= 0)
            out.m_status = fault;
    }
    const int unixMode = out.m_attributes.UnixMode();
    if (sound && (m.readOnly || unixMode >= 0) && out.GetType() == AL_FILE_OBJECT) {
        const std::string path = targetPath(out);
        struct stat st
        {
        };
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            // A Unix mode passes through the umask as for a newly created file: 0666 with umask
            // 022 gives 0644, and readOnly then makes it 0444. Without a Unix mode the file's
            // present bits are the base.
            mode_t mode = unixMode >= 0 ? static_cast<mode_t>(unsigned(unixMode) & ~ALProcessUmask())
                                        : (st.st_mode & 07777);
            if (m.readOnly)
                mode &= ~(S_IWUSR | S_IWGRP | S_IWOTH);
            // Most members ask for the mode a new file has already.
            if ((st.st_mode & 07777) != mode)
                ::chmod(path.c_str(), mode);
        }
    }
    if (sound)
        monitor.m_jobSoFar += static_cast<long>(m.packedSize);
    // A member that was begun is ended, whatever became of it.
    if (m_status >= 0)
        endMember(run.list, entry);
    return sound ? 1 : 0;
}

int ALReadOnlyArchive::Extract(ALEntryList &list)
{
    return extractJob(list, [&](Run &run, MarkedEntries &marked) {
        m_extracting = true;
        int extracted = 0;
        Member m;
        int more = openMembers() == 0 ? 1 : -1;
        if (more > 0) {
            // The order of the tests matters: no further header is read once the run is stopped,
            // every marked entry is taken or an error is set. So more is 0 only when the reader
            // truly reached the end of the archive.
            while (!run.stopped && !marked.empty() && m_status >= 0 && (more = readHeader(m)) > 0) {
                if (ALEntry *entry = marked.take(m.name)) {
                    if (m.kind == Member::Directory)
                        makeDirectory(*entry);
                    else if (m.kind == Member::File)
                        extracted += extractFile(run, *entry, m);
                    else
                        extracted += extractOther(run, *entry, m);
                    if (m_status < 0)
                        break;
                }
                // The result needs no test here, because a failure is in m_status and the loop
                // condition sees it.
                skipData(m);
            }
        }
        // A listed member that the whole walk did not meet again had a
        // header the extraction passes over (a TAR checksum).
        if (more == 0 && !run.stopped && m_status >= 0) {
            for (ALEntry *e : marked.left())
                e->m_storage->m_status.SetError(-1980, ALString(IDS_AL_INVALID_HEADER), archiveName());
        }
        // Runs after the last member is written, and also when the walk ended early.
        ALApplyFolderModes(run.list);
        m_extracting = false;
        return extracted;
    });
}
