/*
 * Keeps a four-byte sum of the content bytes at the end of a disk file, out of its callers' sight.
 * Write adds up what it writes and Close appends the total, while Read and GetLength leave the
 * last four bytes out and VerifyFileChecksum goes over the raw bytes. ClearChecksum turns this off
 * for plain files.
 */
#include "desktop/file/ChecksumFile.h"

#include "desktop/file/ChecksumSupport_p.h"
#include "desktop/file/DesktopFileLogging.h"
#include "desktop/file/ProgressSink.h"

using pf::u32;
using pf::u64;

bool CChecksumFile::Open(const QString &path, OpenFlags flags, pf::FileException *error)
{
    m_sum = 0;
    m_writing = flags.testFlag(modeWrite);
    return DiskFile::Open(path, flags, error);
}

void CChecksumFile::ClearChecksum()
{
    m_checksum = false;
    m_sum = 0;
}

void CChecksumFile::SetProgress(CProgressSink *sink)
{
    m_sink = sink;
    if (m_sink)
        checksum::startProgress(m_sink, isOpen() ? GetLength() : 0);
}

u32 CChecksumFile::Read(void *buffer, u32 count)
{
    const u64 start = GetPosition();
    checksum::progress(m_sink, true, start, m_sink ? GetLength() : 0);
    u32 got = DiskFile::Read(buffer, count);
    if (m_checksum) {
        // The sum bytes are never handed out.
        const u64 length = DiskFile::GetLength();
        // A 14-byte file has 10 content bytes, so a read of 8 from position 6 gets 8 and returns
        // 4.
        const u64 contentEnd = length >= 4 ? length - 4 : 0;
        if (start + got > contentEnd)
            got = start >= contentEnd ? 0 : u32(contentEnd - start);
    }
    return got;
}

void CChecksumFile::Write(const void *buffer, u32 count)
{
    if (m_checksum && m_writing)
        m_sum += checksum::byteSum(buffer, count);
    if (count != 0)
        DiskFile::Write(buffer, count);
    if (m_sink)
        checksum::progress(m_sink, false, GetPosition(), 0);
}

u64 CChecksumFile::GetLength() const
{
    const u64 length = DiskFile::GetLength();
    return m_checksum && length >= 4 ? length - 4 : length;
}

void CChecksumFile::Close()
{
    if (m_sink)
        m_sink->SetInfo(nullptr);
    if (isOpen() && m_checksum && m_writing) {
        // Stored low byte first, so a sum of 0x0102 ends the file as 02 01 00 00. DiskFile::Write
        // is called directly to keep the sum from counting itself.
        const pf::u8 sum[4] = { pf::u8(m_sum), pf::u8(m_sum >> 8), pf::u8(m_sum >> 16), pf::u8(m_sum >> 24) };
        m_writing = false;
        DiskFile::Write(sum, 4);
    }
    m_writing = false;
    DiskFile::Close();
}

bool CChecksumFile::VerifyFileChecksum()
{
    try {
        Seek(0, begin);
        // The class's own Read would cut off the sum bytes needed here.
        const bool ok
            = checksum::verify([this](void *buffer, u32 count) { return DiskFile::Read(buffer, count); });
        Seek(0, begin);
        return ok;
    } catch (const pf::Exception &e) {
        qCWarning(lcDesktopFile) << "checksum not verified:" << e.message();
        return false;
    }
}

std::optional<u64> CChecksumFile::knownRemaining() const
{
    if (!isOpen())
        return std::nullopt;
    const u64 length = GetLength();
    const u64 position = GetPosition();
    // The position can lie past the content, inside the sum, where a plain unsigned subtraction
    // would wrap.
    return position < length ? length - position : 0;
}
