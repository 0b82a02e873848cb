// Fuzz target for the Tar reader: any bytes as an archive file, listed and
// every member extracted through the reader's own path (into storages that
// drop their bytes). Built with clang's -fsanitize=fuzzer,address,undefined
// by tools/fuzz.

#include "archive/engine/tar/ALTarArchive.h"
#include "fuzz/archive/ReadOnlyFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzzro::quiet();
    const std::string path = fuzzro::inputFile(data, size, ".tar");
    if (path.empty())
        return 0;
    ALTarArchive archive(path.c_str());
    fuzzro::listAndExtract(archive);
    return 0;
}
