// Fuzz target for the Search Manager's record: any bytes read as the
// stream's content either fail as a short record or leave every value in
// its range, and the record written then reads back to the same bytes.
// Built with clang's -fsanitize=fuzzer,address,undefined.

#include "desktop/search/ZRO_SearchManager.h"
#include "fuzz/desktop/FuzzServices.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QByteArray write(CZRO_SearchManager &manager)
{
    pf::MemFile file;
    pf::Archive ar(&file, pf::Archive::store);
    manager.Serialize(ar);
    ar.Close();
    return file.Detach();
}

bool read(CZRO_SearchManager &manager, const QByteArray &bytes)
{
    pf::MemFile file;
    file.Attach(bytes);
    try {
        pf::Archive ar(&file, pf::Archive::load);
        manager.Serialize(ar);
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 4096)
        return 0;
    CZRO_SearchManager manager { fuzz::decliningServices() };
    if (!read(manager, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))))
        return 0;
    const auto &o = manager.options();
    const SearchCriteria &c = manager.rememberedCriteria();
    if (o.simultaneousSearches < 1 || o.simultaneousSearches > 10 || o.maxHits < 10 || o.maxHits > 2000
        || c.kind < 1 || c.kind > 3 || c.age < 0 || c.age > 26 || c.text.size() > 259)
        std::abort();
    const QByteArray once = write(manager);
    CZRO_SearchManager back { fuzz::decliningServices() };
    if (!read(back, once) || write(back) != once)
        std::abort();
    return 0;
}
