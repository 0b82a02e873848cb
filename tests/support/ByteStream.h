/*
 * Lends a caller's QByteArray to code that reads or writes through pf::IStream. Read, Write and
 * Seek share one position, so reading back what was just written needs a Seek first. The array
 * must outlive the stream, which keeps only a pointer to it.
 */
#pragma once
// A stream over a byte array the test keeps (a view state, a record), so a
// test sees at once what was written and can hand in what is read.

#include "platform/com/RefCounted.h"
#include "platform/storage/IStream.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace vrtest {

class ByteStream final : public pf::IStream, public pf::RefCounted
{
public:
    // The count starts at 1 for the creator's own reference, so paired AddRef and Release calls
    // elsewhere don't bring it to 0.
    explicit ByteStream(QByteArray *bytes)
        : RefCounted(1)
        , m_bytes(bytes)
    {
    }
    pf::HResult QueryInterface(const pf::Guid &, void **out) override
    {
        *out = nullptr;
        return pf::E_NOINTERFACE;
    }
    pf::u32 AddRef() override { return addRef(); }
    pf::u32 Release() override { return release(); }
    pf::HResult Read(void *buffer, pf::u32 count, pf::u32 *read) override
    {
        // A short read is still S_OK: with 10 bytes, position 8 and count 4, n is 2. The lower
        // bound covers a position past the end, which Seek or a shrinking SetSize can leave.
        const qsizetype n = std::clamp<qsizetype>(m_bytes->size() - m_pos, 0, count);
        std::memcpy(buffer, m_bytes->constData() + m_pos, size_t(n));
        m_pos += n;
        if (read)
            *read = pf::u32(n);
        return pf::S_OK;
    }
    pf::HResult Write(const void *data, pf::u32 count, pf::u32 *written) override
    {
        // Grows but never cuts: 3 bytes, position 2 and count 4 make 6 bytes.
        if (m_bytes->size() < m_pos + count)
            m_bytes->resize(m_pos + count);
        std::memcpy(m_bytes->data() + m_pos, data, count);
        m_pos += count;
        if (written)
            *written = count;
        return pf::S_OK;
    }
    pf::HResult Seek(pf::i64 move, pf::u32 origin, pf::u64 *pos) override
    {
        const qsizetype base = origin == pf::STREAM_SEEK_CUR ? m_pos
            : origin == pf::STREAM_SEEK_END                  ? m_bytes->size()
                                                             : 0;
        // Stops at the start: -20 from the end of 10 bytes gives 0, not an error.
        m_pos = std::max<qsizetype>(0, base + qsizetype(move));
        if (pos)
            *pos = pf::u64(m_pos);
        return pf::S_OK;
    }
    pf::HResult SetSize(pf::u64 size) override
    {
        m_bytes->resize(qsizetype(size));
        return pf::S_OK;
    }
    pf::HResult CopyTo(pf::IStream *, pf::u64, pf::u64 *, pf::u64 *) override { return pf::E_NOTIMPL; }
    pf::HResult Commit(pf::u32) override { return pf::S_OK; }
    pf::HResult Revert() override { return pf::S_OK; }
    pf::HResult LockRegion(pf::u64, pf::u64, pf::u32) override { return pf::E_NOTIMPL; }
    pf::HResult UnlockRegion(pf::u64, pf::u64, pf::u32) override { return pf::E_NOTIMPL; }
    pf::HResult Stat(pf::StatStg *, pf::u32) override { return pf::E_NOTIMPL; }
    pf::HResult Clone(pf::IStream **) override { return pf::E_NOTIMPL; }

private:
    QByteArray *m_bytes;
    qsizetype m_pos = 0;
};

} // namespace vrtest
