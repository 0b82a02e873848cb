// Fuzz target for the engine's options record of "ZR NameSpace": a record
// read from a desktop file, then written back and read again, which must
// give the same record. Built with -fsanitize=fuzzer,address,undefined.

#include "desktop/browser/ShellBrowserEngine.h"
#include "platform/core/Exception.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace pf;

namespace {
QByteArray store(CShellBrowserEngine &e)
{
    MemFile f;
    {
        Archive ar(&f, Archive::store);
        e.options().SerializeBrowserOptions(ar);
        ar.Close();
    }
    return f.Detach();
}

bool load(CShellBrowserEngine &e, const QByteArray &bytes)
{
    MemFile f;
    f.Attach(bytes);
    try {
        Archive ar(&f, Archive::load);
        e.options().SerializeBrowserOptions(ar);
        ar.Close();
    } catch (const Exception &) {
        return false; // a short record: the archive's own error
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static CShellBrowserEngine *engine = new CShellBrowserEngine;
    engine->options().ResetBrowserOptions();
    if (!load(*engine, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))))
        return 0;
    if (engine->options().pollPeriod() < 10 || engine->options().pollPeriod() > 10000)
        std::abort();
    const QByteArray once = store(*engine);
    if (once.size() != 273)
        std::abort();
    if (!load(*engine, once) || store(*engine) != once)
        std::abort();
    return 0;
}
