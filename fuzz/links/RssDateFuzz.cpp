// Fuzz target for the date texts of feeds and headline files.
// Built with clang's -fsanitize=fuzzer,address,undefined.

#include "links/feeds/RSS_Date.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 4096)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    CRSS_Date date;
    if (date.Parse(text) && !date.isValid())
        std::abort();
    CRSS_Date stored;
    stored.ParseStored(text);
    // A date that reads formats, and its own text reads back.
    if (date.isValid() && date.toDateTime().isValid()) {
        const QString formatted = date.Format();
        CRSS_Date back;
        if (!formatted.isEmpty() && !back.Parse(formatted))
            std::abort();
    }
    return 0;
}
