// Fuzz target for the self-extractor's opening of the archive in its own
// file: any bytes as the program file, opened as the program opens it, then
// every member extracted into memory (password "pw" for enciphered ones).
// Built by tools/fuzz.

#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALMemory.h"
#include "archive/engine/ALMonitor.h"
#include "archive/engine/zip/ALPkArchive.h"
#include "sfx/SfxOpen.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

class FuzzMonitor : public ALMonitor
{
public:
    int asked = 0;
    int GetDecryptPassword(ALStorage *, ALStorage *, int firstAsk, const char **password) override
    {
        if (!firstAsk || ++asked > 4)
            return -1501;
        *password = "pw";
        return 0;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("vr.archive*=false"));
        return true;
    }();
    (void)quiet;
    if (size == 0)
        return 0;
    // A program file on tmpfs; the volumes a spanned set asks for are not there.
    static const std::string path = "/dev/shm/vr-sfxfuzz-" + std::to_string(::getpid()) + ".exe";
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    FuzzMonitor monitor;
    ALEntryList entries(&monitor, FullTools());
    ALPkArchive archive(path.c_str());
    if (sfxOpenArchive(archive, entries) <= 0)
        return 0;
    int n = 0;
    for (ALEntry *e = entries.GetFirstEntry(); e; e = e->GetNextEntry()) {
        ALStorage *old = e->m_storage;
        auto *out = new ALMemory(old->m_name.GetSafeName());
        out->m_attributes = old->m_attributes;
        out->SetSize(std::min(old->GetSize(), 1L << 20));
        e->m_storage = out;
        delete old;
        if (++n > 64)
            e->ClearMark();
    }
    archive.Extract(entries);
    return 0;
}
