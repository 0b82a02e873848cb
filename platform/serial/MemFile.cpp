#include "platform/serial/MemFile.h"

#include "platform/core/HResult.h"

#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace pf {

namespace {
// QByteArray holds at most this many bytes.
constexpr qsizetype kMaxSize = std::numeric_limits<qsizetype>::max() / 2;
} // namespace

MemFile::MemFile(u32 growBytes)
    : m_growBytes(growBytes ? growBytes : 1024)
    , m_defaultGrowBytes(m_growBytes)
{
}

MemFile::~MemFile() = default;

void MemFile::Attach(QByteArray bytes, u32 growBytes)
{
    m_buffer = std::move(bytes);
    m_length = m_buffer.size();
    m_position = 0;
    m_growBytes = growBytes;
}

QByteArray MemFile::Detach()
{
    QByteArray out = std::move(m_buffer);
    out.truncate(m_length);
    m_buffer = QByteArray();
    m_length = 0;
    m_position = 0;
    m_growBytes = m_defaultGrowBytes;
    return out;
}

void MemFile::ensureRoom(qsizetype size)
{
    if (size <= m_buffer.size())
        return;
    if (m_growBytes == 0 || size > kMaxSize)
        throw FileException(FileException::diskFull, long(win32::ERROR_DISK_FULL), {});
    const qsizetype step = qsizetype(m_growBytes);
    const qsizetype wanted = (size + step - 1) / step * step;
    const qsizetype old = m_buffer.size();
    m_buffer.resize(wanted);
    // Gaps and the fresh tail read as zeros.
    std::memset(m_buffer.data() + old, 0, size_t(wanted - old));
}

u32 MemFile::Read(void *buffer, u32 count)
{
    if (m_position >= m_length || count == 0)
        return 0;
    const qsizetype n = std::min<qsizetype>(qsizetype(count), m_length - m_position);
    std::memcpy(buffer, m_buffer.constData() + m_position, size_t(n));
    m_position += n;
    return u32(n);
}

void MemFile::Write(const void *buffer, u32 count)
{
    if (count == 0)
        return;
    if (m_position > kMaxSize - qsizetype(count))
        throw FileException(FileException::diskFull, long(win32::ERROR_DISK_FULL), {});
    const qsizetype endPos = m_position + qsizetype(count);
    ensureRoom(endPos);
    if (m_position > m_length)
        std::memset(m_buffer.data() + m_length, 0, size_t(m_position - m_length));
    std::memcpy(m_buffer.data() + m_position, buffer, count);
    m_position = endPos;
    m_length = std::max(m_length, endPos);
}

u64 MemFile::Seek(i64 offset, SeekFrom from)
{
    const i64 base = from == current ? i64(m_position) : from == end ? i64(m_length) : 0;
    if ((offset < 0 && base + offset < 0) || (offset > 0 && offset > i64(kMaxSize) - base))
        throw FileException::fromErrno(EINVAL, {});
    m_position = qsizetype(base + offset);
    return u64(m_position);
}

void MemFile::SetLength(u64 length)
{
    if (length > u64(kMaxSize))
        throw FileException(FileException::diskFull, long(win32::ERROR_DISK_FULL), {});
    const qsizetype n = qsizetype(length);
    if (n > m_length) {
        ensureRoom(n);
        std::memset(m_buffer.data() + m_length, 0, size_t(n - m_length));
    }
    m_length = n;
}

std::optional<u64> MemFile::knownRemaining() const
{
    return m_position < m_length ? u64(m_length - m_position) : u64(0);
}

} // namespace pf
