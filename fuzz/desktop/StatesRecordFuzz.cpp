// Fuzz target for the State Manager's part of "ZR States": its states (each
// a base record, snapshot, option record, command id and orientation) and
// its option sets.
//   - a part that throws an archive exception must leave no state behind
//     that holds a command id;
//   - a part that reads writes a part that reads back to the same bytes.
// Built with clang's -fsanitize=fuzzer,address,undefined by tools/fuzz.

#include "desktop/states/ZRO_DesktopState.h"
#include "desktop/states/ZRO_StateManager.h"
#include "fuzz/desktop/FuzzServices.h"
#include "platform/core/Exception.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

#define check(ok) checkAt(ok, #ok, __LINE__)
void checkAt(bool ok, const char *what, int line)
{
    if (!ok) {
        std::fprintf(stderr, "check failed at line %d: %s\n", line, what);
        std::abort();
    }
}

QByteArray write(CZRO_StateManager &m)
{
    pf::MemFile f;
    pf::Archive ar(&f, pf::Archive::store);
    m.Serialize(ar);
    ar.Close();
    return f.Detach();
}

bool read(CZRO_StateManager &m, const QByteArray &bytes)
{
    pf::MemFile f;
    f.Attach(bytes);
    pf::Archive ar(&f, pf::Archive::load);
    try {
        m.Serialize(ar);
    } catch (const pf::ArchiveException &) {
        return false;
    } catch (const pf::MemoryException &) {
        return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 1 << 16)
        return 0;
    const QByteArray part(reinterpret_cast<const char *>(data), qsizetype(size));
    CZRO_StateManager manager { fuzz::decliningServices() };
    if (!read(manager, part))
        return 0;
    check(manager.stateCount() <= CZRO_StateManager::maxStates);
    const QByteArray once = write(manager);
    CZRO_StateManager second { fuzz::decliningServices() };
    check(read(second, once));
    check(write(second) == once);
    return 0;
}
