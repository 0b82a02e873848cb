// Fuzz target for the flat headline block of the headline search: any bytes
// unpacked, packed again and unpacked to the same headline.
// Built with clang's -fsanitize=fuzzer,address,undefined.

#include "links/feeds/RSS_Feed.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 1 << 16)
        return 0;
    CRSS_Item item;
    item.UnpackHeadline(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    const QByteArray block = item.PackHeadline(QString());
    CRSS_Item back;
    back.UnpackHeadline(block);
    // Texts that held no zero byte come back whole.
    if (!back.IsEqual(item) || back.flags != item.flags)
        std::abort();
    return 0;
}
