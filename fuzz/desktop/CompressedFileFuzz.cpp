// Fuzz target for the compressed stream coder. The first byte picks what the
// rest is:
//   even: a compressed stream, read back through COXCompressedFile in pieces
//         whose sizes come from the first byte, and the same bytes expanded
//         block by block by the coder and by the plain transcription in
//         tests/, which must agree (result and every output byte);
//   odd:  data written through COXCompressedFile and read back (the same
//         bytes must return), and coded block by block by the coder and by
//         the transcription, which must give the same bytes.
// Built with clang's -fsanitize=fuzzer,address,undefined by tools/fuzz.

#include "desktop/file/OXCompressedFile.h"
#include "desktop/file/OXCompressor.h"
#include "platform/core/Exception.h"
#include "platform/serial/MemFile.h"
#include "tests/desktop/file/LzssReference.h"

#include <QByteArray>
#include <QLoggingCategory>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using pf::u8;

namespace {

// A broken promise names itself before the abort that libFuzzer reports.
#define check(ok) checkAt(ok, #ok, __LINE__)
void checkAt(bool ok, const char *what, int line)
{
    if (!ok) {
        std::fprintf(stderr, "check failed at line %d: %s\n", line, what);
        std::abort();
    }
}

void readStream(const u8 *data, std::size_t size, unsigned steer)
{
    pf::MemFile source;
    source.Attach(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    COXCompressedFile file;
    check(file.Attach(&source, COXCompressedFile::modeRead));
    // Every 2 header bytes give at most 1024 bytes.
    const std::size_t bound = (size / 2 + 1) * 1024;
    std::vector<u8> piece(1500 + 16);
    const pf::u32 step = 1 + (steer * 37) % 1500;
    std::size_t total = 0;
    try {
        for (;;) {
            std::memset(piece.data() + step, 0xA5, 16);
            const pf::u32 got = file.Read(piece.data(), step);
            check(got <= step);
            for (int i = 0; i < 16; ++i)
                check(piece[step + i] == 0xA5);
            total += got;
            check(total <= bound);
            check(file.GetPosition() == total);
            if (got < step)
                break;
        }
    } catch (const pf::FileException &) {
        // damaged stream: the reader says so
    }
    file.Close();
}

void expandBoth(const u8 *data, std::size_t size, unsigned steer)
{
    auto fast = std::make_unique<COXCompressor>();
    auto reference = std::make_unique<vrtest::LzssReference>();
    std::vector<u8> a(1024 + 32), b(1024 + 32);
    std::size_t at = 0;
    unsigned s = steer;
    // Pieces of the input in turn, as blocks: the ring carries over.
    while (at < size) {
        s = s * 1103515245u + 12345u;
        const int n = int(std::min<std::size_t>(size - at, 1 + (s >> 8) % 1024));
        const int room = (s >> 20) % 8 == 0 ? int((s >> 4) % 1025) : 1024;
        std::fill(a.begin(), a.end(), 0xEE);
        std::fill(b.begin(), b.end(), 0xEE);
        const int ra = fast->Expand(data + at, n, a.data(), room);
        const int rb = reference->expand(data + at, n, b.data(), room);
        check(ra == rb);
        check(ra >= -1 && ra <= room);
        check(a == b);
        at += std::size_t(n);
    }
}

void roundTrip(const u8 *data, std::size_t size, unsigned steer)
{
    pf::MemFile target;
    {
        COXCompressedFile file;
        check(file.Attach(&target, COXCompressedFile::modeWrite));
        const std::size_t step = 1 + (steer * 131) % 3000;
        for (std::size_t at = 0; at < size; at += step)
            file.Write(data + at, pf::u32(std::min(step, size - at)));
        check(file.GetPosition() == size);
        file.Close();
    }
    const QByteArray stream = target.Detach();
    // Never more than the raw bytes plus a 2-byte header per block (the
    // final coded one has its length word too).
    check(std::size_t(stream.size()) <= size + 2 * ((size + 1023) / 1024) + 2);

    pf::MemFile source;
    source.Attach(stream);
    COXCompressedFile file;
    check(file.Attach(&source, COXCompressedFile::modeRead));
    std::vector<u8> back(size + 1);
    const pf::u32 got = file.Read(back.data(), pf::u32(size + 1));
    check(got == size);
    check(std::memcmp(back.data(), data, size) == 0);
    file.Close();

    // The blocks themselves against the transcription of the tree search.
    auto fast = std::make_unique<COXCompressor>();
    auto reference = std::make_unique<vrtest::LzssReference>();
    std::vector<u8> a(1028), b(1028);
    for (std::size_t at = 0; at < size; at += 1024) {
        const int n = int(std::min<std::size_t>(1024, size - at));
        const int ra = fast->Compress(data + at, n, a.data(), 1024);
        const int rb = reference->compress(data + at, n, b.data(), 1024);
        check(ra == rb);
        if (ra > 0)
            check(std::memcmp(a.data(), b.data(), std::size_t(ra)) == 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("vr.*=false"));
        return true;
    }();
    (void)quiet;
    if (size < 1 || size > (1u << 18))
        return 0;
    const unsigned steer = data[0];
    if (steer & 1) {
        roundTrip(data + 1, size - 1, steer >> 1);
    } else {
        readStream(data + 1, size - 1, steer >> 1);
        expandBoth(data + 1, size - 1, steer >> 1);
    }
    return 0;
}
