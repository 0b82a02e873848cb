// Fuzz target for the registry-tree record: LoadRegistryKey over any bytes,
// into a registry in a temporary folder.

#include "desktop/helpers/RegistryHelpers.h"
#include "platform/registry/Registry.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using namespace pf;

// Loads the bytes as a key tree named T under Software\Fuzz, then deletes that branch so one
// input's keys do not reach the next. The folder and registry are static, set up on the first
// input and shared by later ones.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 1 << 14)
        return 0;
    static QTemporaryDir dir;
    static Registry *registry = [] {
        Registry::replaceProgram(std::make_unique<Registry>(dir.path()));
        return &Registry::program();
    }();
    RegistryKey parent;
    registry->createKey(RegistryRoot::CurrentUser, QStringLiteral("Software\\Fuzz"), &parent);
    MemFile f;
    f.Attach(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    Archive ar(&f, Archive::load);
    // No try surrounds this call, so an exception that escapes LoadRegistryKey ends the run as a
    // crash.
    LoadRegistryKey(
        ar, parent, QStringLiteral("T"), QStringLiteral("/media/u/STICK"), [](const QString &) {});
    registry->deleteTree(RegistryRoot::CurrentUser, QStringLiteral("Software\\Fuzz"));
    return 0;
}
