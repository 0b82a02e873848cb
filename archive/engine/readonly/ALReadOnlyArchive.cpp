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
#include <new>
#include <sys/stat.h>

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
    if (!oem && pf::cp::isValidUtf8(view))
        return bytes;
    const QByteArray text = pf::cp::toSystem(oem ? pf::cp::fromOem(view) : pf::cp::fromSystem(view));
    return std::string(text.constData(), static_cast<std::size_t>(text.size()));
}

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
        if (!e->GetMark() || !e->m_storage)
            continue;
        m_byName[e->m_storage->m_name.GetSafeName()].push_back(e);
        ++m_left;
    }
    for (auto &[name, entries] : m_byName)
        std::reverse(entries.begin(), entries.end()); // taken from the back
}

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

void ALReadOnlyArchive::widenBuffer(ALStorage &storage)
{
    if (storage.GetType() == AL_FILE_OBJECT)
        storage.ExpandBufferSize(65536);
}

std::string ALReadOnlyArchive::targetPath(const ALStorage &storage)
{
    return alDiskPath(storage.prefixedName(storage.m_name.GetSafeName()));
}

ALReadOnlyArchive::Target ALReadOnlyArchive::checkTarget(Run &run, ALEntry &entry)
{
    ALStorage &out = *entry.m_storage;
    if (out.GetType() != AL_FILE_OBJECT)
        return Target::Write;
    if (ALCheckExtractTarget(out) != 0)
        return Target::Refused;
    const std::string path = targetPath(out);
    struct stat st
    {
    };
    if (::lstat(path.c_str(), &st) != 0)
        return Target::Write;
    if (S_ISDIR(st.st_mode) && !out.m_attributes.Directory()) {
        out.m_status.SetError(-1995, ALString(IDS_AL_CREATE_FAILURE), path.c_str(), alReason(EISDIR).c_str());
        return Target::Refused;
    }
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
    MarkedEntries marked(list);
    const int extracted = walk(run, marked);

    m_storage->m_monitor = nullptr;
    monitor.ArchiveOperation(AL_OP_JOB_END, this, nullptr);
    if (m_status >= 0)
        ScanStatus(list);
    return m_status < 0 ? m_status.GetStatusCode() : extracted;
}

int ALReadOnlyArchive::endMember(ALEntryList &list, ALEntry &entry)
{
    if (!list.m_monitor->ArchiveOperation(AL_OP_EXTRACT_END, this, &entry) && m_status >= 0)
        return m_status.SetError(-1100, "%s", ALString(IDS_AL_CANCELED_BY_USER));
    return 0;
}

bool ALReadOnlyArchive::takeStorageError()
{
    if (m_storage->m_status >= 0)
        return false;
    if (m_status >= 0)
        m_status = m_storage->m_status;
    return true;
}
