// Fuzz target for item-identifier lists from outside: IdList::parse, the
// stored list of an archive (ReadPidl), the "Shell IDList Array" reader and
// the walks over an accepted list. Built with -fsanitize=fuzzer,address,undefined.

#include "desktop/pidl/PidlHelpers.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "platform/shell/IdList.h"
#include "platform/shell/IdListArray.h"
#include "platform/shell/ItemIds.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace pf;
using namespace pf::shell;

namespace {
void walk(const IdList &l)
{
    if (l.isNull())
        return;
    size_t sum = 2;
    for (const u8 *p = l.data(); !isListEnd(p); p = nextItem(p)) {
        sum += itemSize(p);
        (void)fsItemData(p);
        (void)rootItemClass(p);
        (void)isArchiveItem(p);
    }
    if (sum != l.size())
        std::abort();
    IdList file, inside;
    SplitArchivePidl(l.data(), &file, &inside);
    (void)l.parent();
    (void)l.last();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 1 << 16)
        return 0;
    size_t used = 0;
    const IdList l = IdList::parse(data, size, &used);
    if (!l.isNull() && used > size)
        std::abort();
    walk(l);

    IdListArray cida;
    if (readIdListArray(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)), &cida)) {
        walk(cida.parent);
        for (const IdList &i : cida.items)
            walk(i);
    }

    MemFile f;
    f.Attach(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    try {
        Archive ar(&f, Archive::load);
        while (true)
            walk(ReadPidl(ar));
    } catch (const pf::Exception &) {
        // The data ended or was malformed: an error, not a crash.
    }
    return 0;
}
