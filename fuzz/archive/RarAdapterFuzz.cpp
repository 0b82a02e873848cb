// Fuzz target for the RAR archive and its unrar-shaped adapter over
// libarchive: any bytes as an archive file, listed by the archive class and
// then walked through the adapter, every member tested (read and checked,
// nothing written). Built with clang's -fsanitize=fuzzer,address,undefined
// by tools/fuzz.

#include "archive/engine/rar/ALRar30Archive.h"
#include "archive/engine/rar/UnrarAdapter.h"
#include "fuzz/archive/ReadOnlyFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzzro::quiet();
    const std::string path = fuzzro::inputFile(data, size, ".rar");
    if (path.empty())
        return 0;
    {
        ALRar30Archive archive(path.c_str());
        ALMonitor monitor;
        ALEntryList list(&monitor);
        archive.ReadDirectory(list);
    }
    unrar::RAROpenArchiveDataEx open;
    open.ArcName = path.c_str();
    open.OpenMode = unrar::RAR_OM_EXTRACT;
    unrar::HANDLE h = unrar::RAROpenArchiveEx(&open);
    if (!h)
        return 0;
    for (int i = 0; i < 256; ++i) {
        unrar::RARHeaderData header;
        if (unrar::RARReadHeader(h, &header) != 0)
            break;
        if (unrar::RARProcessFile(h, unrar::RAR_TEST, nullptr, nullptr) != 0)
            break;
    }
    unrar::RARCloseArchive(h);
    return 0;
}
