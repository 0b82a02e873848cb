#include "desktop/file/OXCompressedFile.h"

#include "desktop/file/DesktopFileLogging.h"
#include "platform/serial/DiskFile.h"

#include <algorithm>
#include <cstring>

using pf::FileException;
using pf::u16;
using pf::u32;
using pf::u64;
using pf::u8;

namespace {

constexpr int kBlock = COXCompressor::MaxBlock;
constexpr u16 kCoded = 0x8000;
constexpr u16 kFinal = 0x4000;
constexpr u16 kCountMask = 0x3FFF;

void putWord(u8 *p, u16 v)
{
    p[0] = u8(v);
    p[1] = u8(v >> 8);
}

} // namespace

COXCompressedFile::COXCompressedFile()
    : m_block(new u8[kBlock])
{
}

COXCompressedFile::~COXCompressedFile()
{
    if (!m_open)
        return;
    try {
        Close();
    } catch (const pf::Exception &e) {
        qCWarning(lcDesktopFile) << "compressed stream not closed cleanly:" << e.message();
    }
}

bool COXCompressedFile::Attach(pf::File *file, int mode)
{
    if (!file || m_open || (mode != modeRead && mode != modeWrite))
        return false;
    m_file = file;
    m_open = true;
    m_write = mode == modeWrite;
    m_index = 0;
    m_count = 0;
    m_position = 0;
    return true;
}

bool COXCompressedFile::Open(const QString &path, int mode)
{
    if (m_open || (mode != modeRead && mode != modeWrite))
        return false;
    auto file = std::make_unique<pf::DiskFile>();
    const auto flags = mode == modeWrite
        ? pf::DiskFile::OpenFlags(pf::DiskFile::modeCreate | pf::DiskFile::modeWrite)
        : pf::DiskFile::OpenFlags(pf::DiskFile::modeRead);
    FileException error(FileException::none);
    if (!file->Open(path, flags, &error)) {
        qCWarning(lcDesktopFile) << "cannot open" << path << "cause" << int(error.cause());
        return false;
    }
    m_ownFile = std::move(file);
    return Attach(m_ownFile.get(), mode);
}

void COXCompressedFile::requireMode(bool write) const
{
    if (!m_open || m_write != write)
        FileException::throwCause(FileException::accessDenied, filePath());
}

void COXCompressedFile::notSupported() const
{
    FileException::throwCause(FileException::genericException, filePath());
}

void COXCompressedFile::Write(const void *buffer, u32 count)
{
    requireMode(true);
    const u8 *data = static_cast<const u8 *>(buffer);
    while (count > 0) {
        const u32 room = u32(kBlock - m_index);
        const u32 take = std::min(room, count);
        std::memcpy(m_block.get() + m_index, data, take);
        m_index += int(take);
        m_position += take;
        data += take;
        count -= take;
        if (m_index == kBlock) {
            WriteBlock(false);
            m_index = 0;
        }
    }
}

void COXCompressedFile::WriteBlock(bool final)
{
    const int count = m_index;
    // The coder may store one byte beyond the size it is given.
    u8 scratch[2 + 2 + kBlock + 4];
    u8 *const coded = scratch + 4;
    const int length = m_coder.Compress(m_block.get(), count, coded, kBlock);
    if (length < 0 || length >= count) {
        putWord(scratch, u16(count));
        m_file->Write(scratch, 2);
        m_file->Write(m_block.get(), u32(count));
        return;
    }
    // Header and length word go right before the coded bytes: one write.
    u8 *start = coded - 2;
    if (final) {
        putWord(coded - 2, u16(count));
        start = coded - 4;
        putWord(start, u16(length | kCoded | kFinal));
    } else {
        putWord(start, u16(length | kCoded));
    }
    m_file->Write(start, u32(coded + length - start));
}

u32 COXCompressedFile::ReadFully(void *buffer, u32 count)
{
    u8 *out = static_cast<u8 *>(buffer);
    u32 done = 0;
    while (done < count) {
        const u32 got = m_file->Read(out + done, count - done);
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

bool COXCompressedFile::LoadBlock()
{
    m_index = 0;
    m_count = 0;
    u8 word[2];
    if (ReadFully(word, 2) < 2)
        return false;
    const u16 header = u16(word[0] | (word[1] << 8));
    if (header & kFinal) {
        // The expanded length; the expander finds it by itself.
        if (ReadFully(word, 2) < 2)
            return false;
    }
    const int count = header & kCountMask;
    if (count > kBlock) {
        qCWarning(lcDesktopFile) << "compressed block of" << count << "bytes in" << filePath();
        FileException::throwCause(FileException::genericException, filePath());
    }
    if (!(header & kCoded)) {
        m_count = int(ReadFully(m_block.get(), u32(count)));
        return true;
    }
    u8 coded[kBlock];
    const int got = int(ReadFully(coded, u32(count)));
    const int length = m_coder.Expand(coded, got, m_block.get(), kBlock);
    if (length < 0) {
        // A damaged block: say so rather than hand out a stream with a hole.
        qCWarning(lcDesktopFile) << "compressed block does not expand in" << filePath();
        FileException::throwCause(FileException::genericException, filePath());
    }
    m_count = length;
    return true;
}

u32 COXCompressedFile::Read(void *buffer, u32 count)
{
    requireMode(false);
    u8 *out = static_cast<u8 *>(buffer);
    u32 done = 0;
    while (done < count) {
        if (m_index == m_count) {
            if (!LoadBlock())
                break;
            continue;
        }
        const u32 take = std::min(u32(m_count - m_index), count - done);
        std::memcpy(out + done, m_block.get() + m_index, take);
        m_index += int(take);
        done += take;
    }
    m_position += done;
    return done;
}

pf::u64 COXCompressedFile::Seek(pf::i64 offset, SeekFrom from)
{
    // Only a step back within the block being read: what a loading archive
    // gives back when it is closed.
    if (m_open && !m_write && from == current && offset <= 0 && -offset <= m_index) {
        m_index += int(offset);
        m_position -= u64(-offset);
        return m_position;
    }
    notSupported();
}

pf::u64 COXCompressedFile::GetLength() const
{
    notSupported();
}

void COXCompressedFile::SetLength(u64)
{
    notSupported();
}

void COXCompressedFile::Flush()
{
    notSupported();
}

void COXCompressedFile::Close()
{
    if (!m_open)
        return;
    const bool pending = m_write && m_index > 0;
    // Detached first: a failing last write leaves the object closed.
    m_open = false;
    m_write = false;
    std::unique_ptr<pf::DiskFile> own = std::move(m_ownFile);
    try {
        if (pending)
            WriteBlock(true);
    } catch (...) {
        m_index = 0;
        m_file = nullptr;
        throw;
    }
    m_index = 0;
    m_count = 0;
    m_file = nullptr;
    if (own)
        own->Close();
}

void COXCompressedFile::Abort()
{
    if (m_file)
        m_file->Abort();
    m_ownFile.reset();
    m_file = nullptr;
    m_open = false;
    m_write = false;
    m_index = 0;
    m_count = 0;
}

QString COXCompressedFile::filePath() const
{
    return m_file ? m_file->filePath() : QString();
}
