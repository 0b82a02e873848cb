// Fuzz target for feed text from the web: the RSS reader over any bytes, and
// what it read written back in both forms and read again.
// Built with clang's -fsanitize=fuzzer,address,undefined.

#include "links/feeds/RSS_Feed.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 1 << 17)
        return 0;
    CRSS_Feed feed;
    const int result = feed.ParseText(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (result > 0 || (result == 0) != feed.m_loaded)
        std::abort();
    for (bool full : { false, true }) {
        QByteArray bytes;
        if (!feed.WriteRssBytes(&bytes, full))
            continue;
        CRSS_Feed back;
        // What we write must read again, with every headline.
        if (back.ParseText(bytes) != 0 || back.m_items.size() != feed.m_items.size())
            std::abort();
    }
    return 0;
}
