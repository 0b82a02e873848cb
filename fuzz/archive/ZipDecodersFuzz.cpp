// Fuzz target for the ZIP decoders and the traditional decryption: the first
// byte picks the engine (Shrink, the four Implode variants, inflate), the next
// three the stated size (at most 1 MB), the rest is the member's data. With
// bit 7 of the first byte the data are first deciphered with password "pw".
// Built with clang's -fsanitize=fuzzer,address,undefined by tools/fuzz-zip.

#include "archive/engine/ALMemory.h"
#include "archive/engine/ALMonitor.h"
#include "archive/engine/zip/ALExplodeDecompressor.h"
#include "archive/engine/zip/ALPkDecompressor.h"
#include "archive/engine/zip/ALShrinkDecompressor.h"
#include "archive/engine/zip/ROZurEzaruz.h"

#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("vr.archive*=false"));
        return true;
    }();
    (void)quiet;
    if (size < 4)
        return 0;
    const int pick = data[0] & 0x7F;
    const bool encrypted = (data[0] & 0x80) != 0;
    const long stated = static_cast<long>(data[1] | (data[2] << 8) | ((data[3] & 0x0F) << 16));
    std::vector<char> bytes(
        reinterpret_cast<const char *>(data) + 4, reinterpret_cast<const char *>(data) + size);
    if (bytes.empty())
        bytes.push_back(0);

    std::unique_ptr<ALDecompressor> engine;
    switch (pick % 6) {
    case 0:
        engine = std::make_unique<ALShrinkDecompressor>();
        break;
    case 5:
        engine = std::make_unique<ALPkDecompressor>(AL_COMPRESSION_ZIP_DEFLATE);
        break;
    default:
        engine = std::make_unique<ALExplodeDecompressor>(
            static_cast<ALCompressionType>(AL_COMPRESSION_ZIP_IMPLODE + pick % 6 - 1));
        break;
    }

    ALMemory in("in", bytes.data(), static_cast<unsigned>(bytes.size()));
    ALMemory out("out");
    long count = static_cast<long>(bytes.size());
    ROZurEzaruz crypto(static_cast<unsigned char>(pick), "pw");
    ALMonitor monitor;
    if (encrypted) {
        in.Open();
        in.m_monitor = &monitor;
        if (crypto.StartDecrypt(in, out) != 0)
            return 0;
        in.m_crypto = &crypto;
        in.Seek(in.Tell());
        count -= 12;
    }
    engine->Decompress(in, out, count, stated);
    in.m_crypto = nullptr;
    in.Close();
    out.Close();
    return 0;
}
