// Fuzz target for links files (".vrx", ".vrt") read into a link folder: the
// input is the file's body, and the byte-sum trailer the validator checks is
// added here so that the reader itself is reached. What was imported is
// taken out again. Built with -fsanitize=fuzzer,address,undefined.

#include "fuzz/links/QuietLinksHost.h"
#include "links/core/LinksExchange.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static linksfuzz::IntoFolder folder(QStringLiteral("input.vrx"));
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < size; ++i)
        sum += data[i];
    for (int i = 0; i < 4; ++i)
        bytes.append(char((sum >> (8 * i)) & 0xFF));
    if (!folder.write(bytes))
        return 0;
    ImportLinksFile(folder.into, folder.path, nullptr, nullptr);
    folder.clear();
    return 0;
}
