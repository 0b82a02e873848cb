// Fuzz target for the stored password cipher: any bytes deciphered (a wrong
// phrase writes nothing), and any bytes enciphered come back whole.
// Built with clang's -fsanitize=fuzzer,address,undefined.

#include "links/cipher/PasswordCipher.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

pf::u32 run(bool encipher, QByteArray in, QByteArray *out)
{
    QBuffer source(&in);
    QBuffer target(out);
    source.open(QIODevice::ReadOnly);
    target.open(QIODevice::WriteOnly);
    CPasswordCipher cipher;
    return encipher ? cipher.Encipher(source, target, "fuzzing phrase")
                    : cipher.Decipher(source, target, "fuzzing phrase");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 1 << 16)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QByteArray plain;
    const pf::u32 rc = run(false, bytes, &plain);
    if (rc != 0 && !plain.isEmpty())
        std::abort();
    if (rc == 0 && plain.size() != qsizetype(size) - 128)
        std::abort();
    QByteArray stored;
    QByteArray back;
    if (run(true, bytes, &stored) != 0 || stored.size() != qsizetype(size) + 128
        || run(false, stored, &back) != 0 || back != bytes)
        std::abort();
    return 0;
}
