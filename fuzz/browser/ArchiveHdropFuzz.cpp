// Fuzz target for the "Velunor Archive HDROP Format" block read from the
// clipboard: parsed against its size; an accepted block's names written
// back parse to the same names. Built with -fsanitize=fuzzer,address,undefined.

#include "desktop/browser/ArchiveHdropBlock.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ArchiveHdropBlock block;
    if (!ArchiveHdropBlock::parse(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), &block))
        return 0;
    if (block.archivePath.isEmpty() || block.items.isEmpty())
        std::abort();
    (void)block.baseFolder();
    ArchiveHdropBlock again;
    const QByteArray rebuilt = block.archivePath.toUtf8() + QByteArray(1, '\0') + block.itemsBlock();
    if (!ArchiveHdropBlock::parse(rebuilt, &again) || again.items != block.items)
        std::abort();
    return 0;
}
