// Fuzz target for the mimeapps.list reader and writer: any bytes are read,
// then updated with one type taken over and one given back; the result must
// read back with our entry first for the added type and absent from the
// removed one, and the same update again must change nothing.

#include "platform/shell/XdgAssociations.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace pf::shell::xdg;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 1 << 16)
        return 0;
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)parseMimeDefaults(text);
    const QString us = QStringLiteral("VelunorArchive.ZIP.desktop");
    const QStringList add { QStringLiteral("application/zip") };
    const QStringList remove { QStringLiteral("application/x-tar") };
    const QByteArray once = updatedMimeApps(text, add, remove, us);
    const auto defaults = parseMimeDefaults(once);
    const auto zip = defaults.constFind(QStringLiteral("application/zip"));
    if (zip == defaults.constEnd() || zip->isEmpty() || zip->constFirst() != us)
        std::abort();
    if (defaults.value(QStringLiteral("application/x-tar")).contains(us))
        std::abort();
    if (updatedMimeApps(once, add, remove, us) != once)
        std::abort();
    return 0;
}
