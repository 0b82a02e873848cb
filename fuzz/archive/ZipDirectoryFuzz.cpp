// Fuzz target for the ZIP directory reader and the extraction path: any bytes
// as an archive file; every member is extracted into memory (password
// "pw" for enciphered ones) through its decoder. Built with clang's
// -fsanitize=fuzzer,address,undefined by tools/fuzz-zip.

#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALMemory.h"
#include "archive/engine/ALMonitor.h"
#include "archive/engine/zip/ALPkArchive.h"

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
    int GetDecryptPassword(ALStorage *, ALStorage *, int, const char **password) override
    {
        if (++asked > 4)
            return AL_NO_PASSWORD;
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
    // The archive is a file (on tmpfs): member extraction seeks by volume,
    // which only disk files serve.
    static const std::string path = "/dev/shm/vr-zipfuzz-" + std::to_string(::getpid()) + ".zip";
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    ALPkArchive archive(path.c_str());
    FuzzMonitor monitor;
    ALEntryList list(&monitor);
    if (archive.ReadDirectory(list) <= 0)
        return 0;

    // Members go to memory, each at most 1 MB, so nothing reaches the disk
    // and a claimed size allocates nothing large.
    int n = 0;
    for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry()) {
        ALStorage *old = e->m_storage;
        auto *out = new ALMemory(old->m_name.GetSafeName());
        out->m_attributes = old->m_attributes;
        out->SetSize(std::min(old->GetSize(), 1L << 20));
        e->m_storage = out;
        delete old;
        if (++n > 64)
            e->ClearMark();
    }
    archive.Extract(list);
    return 0;
}
