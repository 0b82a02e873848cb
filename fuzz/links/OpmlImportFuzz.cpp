// Fuzz target for OPML documents read into a link folder: the input is the
// file as it arrives, decoded by its own declaration. What was imported is
// taken out again. Built with -fsanitize=fuzzer,address,undefined.

#include "fuzz/links/QuietLinksHost.h"
#include "links/core/LinksExchange.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static linksfuzz::IntoFolder folder(QStringLiteral("input.opml"));
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!folder.write(bytes))
        return 0;
    ImportOpmlFile(folder.into, folder.path, nullptr);
    folder.clear();
    return 0;
}
