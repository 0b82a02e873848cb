// Fuzz target for the checksum stream and the read stack of the desktop
// file's streams. The first byte steers, the rest is a stream's content:
//   - VerifyChecksum must agree with the sum computed here, and reading
//     must hand out exactly the content before the 4 sum bytes;
//   - the same content read through the compressed stream coder on top of
//     the checksum stream (the way managers read) must end or throw a file
//     exception, never more;
//   - with bit 0 of the first byte the stream fails every read from a byte
//     on: the failure must come out as false or a file exception;
//   - CChecksumFile verifies the same bytes from a file the same way.
// Built with clang's -fsanitize=fuzzer,address,undefined by tools/fuzz.

#include "desktop/file/ChecksumFile.h"
#include "desktop/file/ChecksumStreamFile.h"
#include "desktop/file/OXCompressedFile.h"
#include "platform/core/Exception.h"
#include "platform/storage/IStream.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

using pf::HResult;
using pf::u32;
using pf::u64;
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

// A read-only stream over bytes; reads that reach failAt fail.
class BytesStream : public pf::IStream
{
public:
    BytesStream(const u8 *data, std::size_t size, u64 failAt)
        : m_data(data)
        , m_size(size)
        , m_failAt(failAt)
    {
    }
    HResult QueryInterface(const pf::Guid &, void **object) override
    {
        *object = nullptr;
        return pf::E_NOINTERFACE;
    }
    u32 AddRef() override { return ++m_refs; }
    u32 Release() override { return --m_refs; }
    HResult Read(void *buffer, u32 count, u32 *read) override
    {
        *read = 0;
        if (m_position >= m_size)
            return pf::S_OK;
        const u64 n = std::min<u64>(count, m_size - m_position);
        if (m_position + n > m_failAt)
            return pf::STG_E_READFAULT;
        std::memcpy(buffer, m_data + m_position, n);
        m_position += n;
        *read = u32(n);
        return pf::S_OK;
    }
    HResult Write(const void *, u32, u32 *written) override
    {
        *written = 0;
        return pf::STG_E_ACCESSDENIED;
    }
    HResult Seek(pf::i64 move, u32 origin, u64 *newPosition) override
    {
        const pf::i64 base = origin == pf::STREAM_SEEK_SET ? 0
            : origin == pf::STREAM_SEEK_CUR                ? pf::i64(m_position)
                                                           : pf::i64(m_size);
        if (base + move < 0)
            return pf::STG_E_INVALIDFUNCTION;
        m_position = u64(base + move);
        if (newPosition)
            *newPosition = m_position;
        return pf::S_OK;
    }
    HResult SetSize(u64) override { return pf::STG_E_ACCESSDENIED; }
    HResult CopyTo(pf::IStream *, u64, u64 *, u64 *) override { return pf::STG_E_UNIMPLEMENTEDFUNCTION; }
    HResult Commit(u32) override { return pf::S_OK; }
    HResult Revert() override { return pf::S_OK; }
    HResult LockRegion(u64, u64, u32) override { return pf::STG_E_INVALIDFUNCTION; }
    HResult UnlockRegion(u64, u64, u32) override { return pf::STG_E_INVALIDFUNCTION; }
    HResult Stat(pf::StatStg *stat, u32) override
    {
        *stat = pf::StatStg();
        stat->type = pf::STGTY_STREAM;
        stat->size = m_size;
        return pf::S_OK;
    }
    HResult Clone(pf::IStream **stream) override
    {
        *stream = nullptr;
        return pf::STG_E_UNIMPLEMENTEDFUNCTION;
    }
    ~BytesStream() override = default;

    u32 m_refs = 1;

private:
    const u8 *m_data;
    u64 m_size;
    u64 m_position = 0;
    u64 m_failAt;
};

bool expectedVerdict(const u8 *data, std::size_t size)
{
    if (size < 4)
        return false;
    u32 sum = 0;
    for (std::size_t i = 0; i < size - 4; ++i)
        sum += data[i];
    const u8 *s = data + size - 4;
    return sum == (u32(s[0]) | u32(s[1]) << 8 | u32(s[2]) << 16 | u32(s[3]) << 24);
}

void checksumStream(const u8 *data, std::size_t size, unsigned steer)
{
    const bool failing = steer & 1;
    const u64 failAt = failing ? (steer >> 1) * 97u % (size + 1) : ~u64(0);
    const std::size_t content = size >= 4 ? size - 4 : size;

    BytesStream stream(data, size, failAt);
    stream.AddRef(); // the file object takes over one reference
    {
        CChecksumStreamFile file(&stream);
        check(file.GetLength() == content);
        const bool verdict = file.VerifyChecksum();
        if (!failing || failAt >= size)
            check(verdict == expectedVerdict(data, size));
        else
            check(!verdict || expectedVerdict(data, size));

        std::vector<u8> back;
        std::vector<u8> piece(700);
        const u32 step = 1 + steer % 700;
        try {
            file.Seek(0, pf::File::begin);
            for (;;) {
                const u32 got = file.Read(piece.data(), step);
                check(got <= step);
                back.insert(back.end(), piece.begin(), piece.begin() + got);
                if (got == 0)
                    break;
            }
            check(!failing || failAt >= size || back.size() <= failAt);
            if (!failing || failAt >= size) {
                // Shorter than a sum: damaged, nothing is handed out.
                const std::size_t expect = size >= 4 ? size - 4 : 0;
                check(back.size() == expect);
                check(std::equal(back.begin(), back.end(), data));
            }
        } catch (const pf::FileException &) {
            check(failing);
        }

        // The coder on top, as a manager's stream is read.
        try {
            file.Seek(0, pf::File::begin);
            COXCompressedFile coder;
            check(coder.Attach(&file, COXCompressedFile::modeRead));
            std::vector<u8> out(4096);
            u64 total = 0;
            for (;;) {
                const u32 got = coder.Read(out.data(), u32(out.size()));
                total += got;
                check(total <= (content / 2 + 1) * 1024);
                if (got < out.size())
                    break;
            }
            coder.Close();
        } catch (const pf::FileException &) {
        }
        file.Abort();
    }
    check(stream.m_refs == 1);
}

void checksumFile(const u8 *data, std::size_t size)
{
    static const std::string path = "/dev/shm/vr-sumfuzz-" + std::to_string(::getpid());
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    CChecksumFile file;
    if (!file.Open(QString::fromStdString(path), pf::DiskFile::modeRead))
        return;
    check(file.VerifyFileChecksum() == expectedVerdict(data, size));
    check(file.GetLength() == (size >= 4 ? size - 4 : size));
    file.Close();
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
    checksumStream(data + 1, size - 1, steer);
    if ((steer & 1) == 0)
        checksumFile(data + 1, size - 1);
    return 0;
}
