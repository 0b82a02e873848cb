// Fuzz target for "UserReg.dat": the whole reader over any bytes (the sum is
// made right for half the inputs, so the archive behind it is reached), into
// a registry in a temporary folder.

#include "desktop/helpers/UserSettingsFile.h"
#include "platform/registry/Registry.h"

#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 1 << 15)
        return 0;
    static QTemporaryDir dir;
    static bool ready = [] {
        pf::Registry::replaceProgram(std::make_unique<pf::Registry>(dir.path()));
        return true;
    }();
    (void)ready;
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (size > 0 && (data[0] & 1)) {
        pf::u32 sum = 0;
        for (char c : bytes)
            sum += pf::u8(c);
        for (int i = 0; i < 4; ++i)
            bytes.append(char(pf::u8(sum >> (8 * i))));
    }
    pf::u32 flags = 0;
    QString error;
    CUserSettingsFile::LoadBytes(bytes, QStringLiteral("/media/u/STICK"), &flags, &error);
    return 0;
}
