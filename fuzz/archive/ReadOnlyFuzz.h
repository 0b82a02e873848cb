#pragma once
// What the fuzz targets of the read-only formats share: the input as an
// archive file on tmpfs, and members extracted into a storage that counts
// and drops its bytes, so nothing reaches the disk and a claimed size
// allocates nothing.

#include "archive/engine/ALArchive.h"
#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALMonitor.h"
#include "archive/engine/ALStorage.h"

#include <QLoggingCategory>

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace fuzzro {

class DiscardStorage : public ALStorage
{
public:
    explicit DiscardStorage(const char *name)
        : ALStorage(name, 4096, AL_MEMORY_OBJECT, AL_MIXED)
    {
    }
    int LoadBuffer(long) override { return -1; }
    int FlushBuffer() override
    {
        m_bufferPosition += m_writeIndex;
        m_writeIndex = 0;
        return 0;
    }
    int Seek(long position) override
    {
        FlushBuffer();
        m_bufferPosition = position;
        return 0;
    }
    int SeekVolume(int, long position) override { return Seek(position); }
    int Rename(const char *, int) override { return 0; }
    int UnRename(int) override { return 0; }
    int RenameToBackup(int) override { return 0; }
    int Delete() override { return 0; }
    ALStorage *Clone(const char *name, int) const override { return new DiscardStorage(name); }
};

inline void quiet()
{
    static const bool once = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("vr.archive*=false"));
        return true;
    }();
    (void)once;
}

// The input as a file; empty when it cannot be written.
inline std::string inputFile(const std::uint8_t *data, std::size_t size, const char *suffix)
{
    const std::string path = "/dev/shm/vr-rofuzz-" + std::to_string(::getpid()) + suffix;
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return {};
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    return path;
}

// Lists the archive and extracts every member of at most 16 MB into
// discarding storages.
inline void listAndExtract(ALArchive &archive)
{
    ALMonitor monitor;
    ALEntryList list(&monitor);
    if (archive.ReadDirectory(list) <= 0)
        return;
    archive.ClearError();
    int n = 0;
    for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry()) {
        ALStorage *old = e->m_storage;
        auto *out = new DiscardStorage(old->m_name.GetSafeName());
        out->m_attributes = old->m_attributes;
        out->SetSize(old->GetSize());
        if (old->GetSize() > (16L << 20) || ++n > 64)
            e->ClearMark();
        e->m_storage = out;
        delete old;
    }
    archive.Extract(list);
}

} // namespace fuzzro
