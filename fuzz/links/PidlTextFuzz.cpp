// Fuzz target for the text form of item lists: any text either gives no
// list or a list whose text form reads back to the same bytes. Built with
// -fsanitize=fuzzer,address,undefined.

#include "links/core/LinkPidl.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    const IdList list = PidlFromText(text);
    if (list.isNull())
        return 0;
    const IdList again = PidlFromText(PidlToText(list.data()));
    if (again.isNull() || again.toByteArray() != list.toByteArray())
        std::abort();
    return 0;
}
