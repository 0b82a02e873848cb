// The library's full kit: its own engines and the ZIP format's, with the
// disk and memory storages. It lives with the ZIP format because it holds
// the ZIP engines; the kit class itself knows no format.

#include "archive/engine/ALCopyCompressor.h"
#include "archive/engine/ALCopyDecompressor.h"
#include "archive/engine/ALDummyCompresor.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALFile.h"
#include "archive/engine/ALGlCompressor.h"
#include "archive/engine/ALGlDecompressor.h"
#include "archive/engine/ALMemory.h"
#include "archive/engine/ALToolKit.h"
#include "archive/engine/zip/ALPkCompressor.h"
#include "archive/engine/zip/ALPkDecompressor.h"

#include <new>

namespace {

// The library's prototypes, built once and only cloned afterwards.
struct Prototypes
{
    ALGlCompressor glenvarCompressor { 4, 0 };
    ALPkCompressor zipCompressor { 6, 15, 8 };
    ALCopyCompressor copyCompressor;
    ALDummyCompresor dummyCompressor;
    ALGlDecompressor glenvarDecompressor { 4 };
    ALPkDecompressor zipDecompressor { AL_COMPRESSION_ZIP_DEFLATE };
    ALCopyDecompressor copyDecompressor;
    ALFile file { "", 4096, AL_IGNORE_CASE };
    ALMemory memory { "", nullptr, 0, AL_MIXED };
};

const Prototypes &prototypes()
{
    static const Prototypes p;
    return p;
}

} // namespace

ALToolKit FullTools()
{
    const Prototypes &p = prototypes();
    // Glenvar first: it answers type -1 (any).
    ALToolKit kit(p.glenvarCompressor);
    kit + p.zipCompressor + p.copyCompressor + p.dummyCompressor;
    kit + p.glenvarDecompressor + p.zipDecompressor + p.copyDecompressor;
    kit + p.file + p.memory;
    return kit;
}

ALEntryList *newALListFullTools(ALMonitor *monitor)
{
    return new (std::nothrow) ALEntryList(monitor, FullTools());
}
