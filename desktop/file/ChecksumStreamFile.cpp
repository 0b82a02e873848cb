/*
 * Puts a file interface over a compound-file stream and keeps a running byte sum beside it.
 * CreateStream and OpenStream both end in attach, which records whether the object is a writer;
 * Write then adds to m_sum and Close appends it. The Base methods work on the raw stream, sum
 * bytes included, while Read and GetLength hide them. Failed writes and commits collect in
 * m_lastError, which Close consults before it appends the sum.
 */
#include "desktop/file/ChecksumStreamFile.h"

#include "desktop/file/ChecksumSupport_p.h"
#include "desktop/file/DesktopFileLogging.h"
#include "desktop/file/ProgressSink.h"
#include "platform/storage/IStorage.h"
#include "platform/storage/IStream.h"

using pf::FileException;
using pf::HResult;
using pf::u32;
using pf::u64;

namespace {

// The network failure of remote files (ERROR_UNEXP_NET_ERR as a result).
constexpr HResult kNetworkError = pf::hr(0x8007003B);

// Results not listed here become genericException; throwResult passes the system number along
// beside the cause, so the detail is kept.
FileException::Cause causeOf(HResult result)
{
    if (result == pf::STG_E_ACCESSDENIED)
        return FileException::accessDenied;
    if (result == pf::STG_E_MEDIUMFULL)
        return FileException::diskFull;
    if (result == pf::STG_E_INVALIDFUNCTION || result == pf::STG_E_SEEKERROR)
        return FileException::badSeek;
    if (result == pf::STG_E_READFAULT || result == pf::STG_E_WRITEFAULT)
        return FileException::hardIO;
    return FileException::genericException;
}

} // namespace

CChecksumStreamFile::CChecksumStreamFile(pf::IStream *stream)
    : m_stream(pf::ComPtr<pf::IStream>::adopt(stream))
{
}

CChecksumStreamFile::~CChecksumStreamFile() = default;

bool CChecksumStreamFile::CreateStream(pf::IStorage *storage, const QString &name, u32 mode)
{
    return attach(storage, name, mode, (mode & (pf::STGM_WRITE | pf::STGM_READWRITE)) != 0,
        &pf::IStorage::CreateStream);
}

bool CChecksumStreamFile::OpenStream(pf::IStorage *storage, const QString &name, u32 mode)
{
    // Only a write-only open counts as writing: a stream opened read-write
    // and only read must not get a sum appended.
    return attach(
        storage, name, mode, (mode & pf::STGM_ACCESS_MASK) == pf::STGM_WRITE, &pf::IStorage::OpenStream);
}

bool CChecksumStreamFile::attach(pf::IStorage *storage, const QString &name, u32 mode, bool writing,
    HResult (pf::IStorage::*open)(const QString &, u32, pf::IStream **))
{
    if (m_stream) {
        qCWarning(lcDesktopFile) << "stream object reused while open; closing it first";
        Close();
    }
    // m_lastError is not reset here: a failure kept from an earlier stream lasts until
    // GetErrorCode clears it, and until then Close appends no sum.
    m_writing = writing;
    m_sum = 0;
    if (!storage) {
        m_lastError = pf::STG_E_INVALIDPOINTER;
        return false;
    }
    // The storage's name serves log lines and filePath; a failed Stat leaves the former name and
    // does not stop the open.
    pf::StatStg stat;
    if (pf::succeeded(storage->Stat(&stat, pf::STATFLAG_DEFAULT)))
        m_storageName = stat.name;
    const HResult result = (storage->*open)(name, mode, m_stream.put());
    if (pf::failed(result)) {
        m_stream.reset();
        m_lastError = result;
        return false;
    }
    return true;
}

void CChecksumStreamFile::ClearChecksum()
{
    m_checksum = false;
    m_sum = 0;
}

void CChecksumStreamFile::SetProgress(CProgressSink *sink)
{
    // Attach the sink after opening: without a stream the length counts as 0 and the sink gets the
    // default range.
    m_sink = sink;
    if (m_sink)
        checksum::startProgress(m_sink, m_stream ? GetLength() : 0);
}

int CChecksumStreamFile::GetErrorCode(u32 *systemError, bool clear)
{
    int code = 0;
    if (m_lastError == pf::S_OK)
        code = 1;
    else if (m_lastError == pf::STG_E_FILENOTFOUND)
        code = -8;
    else if (m_lastError == pf::STG_E_MEDIUMFULL)
        code = -6;
    else if (m_lastError == kNetworkError)
        code = -7;
    if (code != 1 && systemError)
        *systemError = checksum::systemErrorOf(m_lastError);
    // The code is worked out before this reset. Clearing also lets Close append the sum again.
    if (clear)
        m_lastError = pf::S_OK;
    return code;
}

void CChecksumStreamFile::requireStream() const
{
    if (!m_stream)
        FileException::throwCause(FileException::genericException, filePath());
}

void CChecksumStreamFile::throwResult(HResult result) const
{
    FileException::throwCause(causeOf(result), filePath(), long(checksum::systemErrorOf(result)));
}

u32 CChecksumStreamFile::BaseRead(void *buffer, u32 count)
{
    requireStream();
    u32 got = 0;
    const HResult result = m_stream->Read(buffer, count, &got);
    if (pf::failed(result))
        throwResult(result);
    return got;
}

// Returns the result instead of throwing, so that Write and Close can keep it. The stream is not
// checked here; both callers do that first.
HResult CChecksumStreamFile::BaseWrite(const void *buffer, u32 count)
{
    u32 written = 0;
    HResult result = m_stream->Write(buffer, count, &written);
    // A short count reported as success becomes a write fault, else the missing bytes would go
    // unnoticed.
    if (result == pf::S_OK && written != count)
        result = pf::STG_E_WRITEFAULT;
    return result;
}

u64 CChecksumStreamFile::BaseLength() const
{
    requireStream();
    pf::StatStg stat;
    const HResult result = m_stream->Stat(&stat, pf::STATFLAG_NONAME);
    if (pf::failed(result))
        throwResult(result);
    return stat.size;
}

u32 CChecksumStreamFile::Read(void *buffer, u32 count)
{
    requireStream();
    const u64 start = GetPosition();
    // The cancel question comes before the read, so a confirmed cancel leaves the position where
    // it was.
    checksum::progress(m_sink, true, start, m_sink ? GetLength() : 0);
    u32 got = BaseRead(buffer, count);
    if (m_checksum) {
        // The sum bytes are never handed out.
        const u64 length = BaseLength();
        // With 104 bytes stored the content ends at 100: a read of 16 from 96 gets 8 and reports
        // 4, and one from 104 reports 0. The stream itself has still moved past the sum.
        const u64 contentEnd = length >= 4 ? length - 4 : 0;
        if (start + got > contentEnd)
            got = start >= contentEnd ? 0 : u32(contentEnd - start);
    }
    return got;
}

void CChecksumStreamFile::Write(const void *buffer, u32 count)
{
    requireStream();
    if (m_checksum && m_writing)
        m_sum += checksum::byteSum(buffer, count);
    if (count != 0) {
        const HResult result = BaseWrite(buffer, count);
        // Any result but S_OK counts, even another success code. The bytes are already in m_sum,
        // but a kept failure makes Close leave the sum out.
        if (result != pf::S_OK) {
            qCWarning(lcDesktopFile) << "stream write failed" << Qt::hex << u32(result) << m_storageName;
            m_lastError = result;
        }
    }
    if (m_sink)
        checksum::progress(m_sink, false, GetPosition(), 0);
}

// Moves over the raw stream, sum bytes included. m_sum is untouched: it counts bytes as they are
// written, so it fits the content only if a writer does not go back over earlier bytes.
u64 CChecksumStreamFile::Seek(pf::i64 offset, SeekFrom from)
{
    requireStream();
    u64 position = 0;
    const HResult result = m_stream->Seek(offset, u32(from), &position);
    if (pf::failed(result))
        throwResult(result);
    return position;
}

u64 CChecksumStreamFile::GetLength() const
{
    const u64 length = BaseLength();
    return m_checksum && length >= 4 ? length - 4 : length;
}

void CChecksumStreamFile::SetLength(u64 length)
{
    requireStream();
    const HResult result = m_stream->SetSize(length);
    if (pf::failed(result))
        throwResult(result);
}

u64 CChecksumStreamFile::GetPosition() const
{
    requireStream();
    u64 position = 0;
    const HResult result = m_stream->Seek(0, pf::STREAM_SEEK_CUR, &position);
    if (pf::failed(result))
        throwResult(result);
    return position;
}

void CChecksumStreamFile::Flush()
{
    requireStream();
    const HResult result = m_stream->Commit(pf::STGC_DEFAULT);
    if (result != pf::S_OK) {
        qCWarning(lcDesktopFile) << "stream commit failed" << Qt::hex << u32(result) << m_storageName;
        m_lastError = result;
    }
}

void CChecksumStreamFile::Close()
{
    if (m_sink)
        m_sink->SetInfo(nullptr);
    if (!m_stream)
        return;
    if (m_checksum && m_writing && m_lastError == pf::S_OK) {
        // Low byte first: 0x00012345 is stored as 45 23 01 00. BaseWrite keeps these bytes out of
        // m_sum and the progress display. They land at the current position, so a writer must
        // finish at the end of its content.
        const pf::u8 sum[4] = { pf::u8(m_sum), pf::u8(m_sum >> 8), pf::u8(m_sum >> 16), pf::u8(m_sum >> 24) };
        const HResult result = BaseWrite(sum, 4);
        if (result != pf::S_OK) {
            qCWarning(lcDesktopFile) << "checksum not written" << Qt::hex << u32(result) << m_storageName;
            m_lastError = result;
        }
    }
    m_stream.reset();
    m_writing = false;
}

void CChecksumStreamFile::Abort()
{
    m_stream.reset();
    m_writing = false;
}

bool CChecksumStreamFile::VerifyChecksum()
{
    try {
        Seek(0, begin);
        // BaseRead rather than Read, because verify needs the sum bytes that Read cuts off.
        const bool ok = checksum::verify([this](void *buffer, u32 count) { return BaseRead(buffer, count); });
        Seek(0, begin);
        return ok;
    } catch (const pf::Exception &e) {
        // A thrown failure counts as a mismatch, and the position is then not brought back to the
        // start.
        qCWarning(lcDesktopFile) << "checksum not verified:" << e.message();
        return false;
    }
}

QString CChecksumStreamFile::filePath() const
{
    return m_storageName;
}

std::optional<u64> CChecksumStreamFile::knownRemaining() const
{
    if (!m_stream)
        return std::nullopt;
    const u64 length = GetLength();
    const u64 position = GetPosition();
    // The position can lie up to 4 bytes past the content once the sum has been read over; at 104
    // of 100 the unsigned difference would wrap, so the answer is 0.
    return position < length ? length - position : 0;
}
