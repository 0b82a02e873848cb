/*
 * Keeps a whole stream in one byte array with a single position that Read, Write, Seek and CopyTo
 * share. createMemoryStream hands the object out as a plain IStream, and memoryStreamBytes finds
 * its way back to the concrete class by querying a private interface id. Nothing is buffered
 * elsewhere, so Commit and Revert have no work to do.
 */
#include "platform/storage/MemoryStream.h"

#include "platform/com/RefCounted.h"
#include "platform/storage/StorageTypes.h"

#include <algorithm>
#include <cstring>

namespace pf {

namespace {

// {6A0D5E21-93C4-4B8E-A1F7-2C5B8E0D4F13}: the memory stream's own face.
constexpr Guid IID_MemoryStreamSelf { 0x6A0D5E21, 0x93C4, 0x4B8E, 0xA1, 0xF7, 0x2C, 0x5B, 0x8E, 0x0D, 0x4F,
    0x13 };

class MemoryStream final : public IStream, public RefCounted
{
public:
    // The count starts at 0 because the ComPtr made in createMemoryStream takes the first
    // reference.
    explicit MemoryStream(QByteArray bytes)
        : RefCounted(0)
        , m_bytes(std::move(bytes))
    {
    }
    HResult QueryInterface(const Guid &iid, void **out) override
    {
        // Stores a MemoryStream pointer, not an IStream one; memoryStreamBytes casts the void
        // pointer back to exactly this type.
        if (out && iid == IID_MemoryStreamSelf) {
            *out = this;
            AddRef();
            return S_OK;
        }
        return queryInterfaceTable(this, iid, out, { interfaceEntry<IStream>(IID_IStream, this) });
    }
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }
    HResult Read(void *buffer, u32 count, u32 *read) override
    {
        // With 10 bytes, position 8 and count 5 this gives 2; at position 12 the difference is -2
        // and is clamped to 0, so nothing is copied and the position stays.
        const qsizetype n = std::clamp<qsizetype>(m_bytes.size() - m_pos, 0, count);
        if (n > 0)
            std::memcpy(buffer, m_bytes.constData() + m_pos, size_t(n));
        m_pos += n;
        if (read)
            *read = u32(n);
        return S_OK;
    }
    HResult Write(const void *data, u32 count, u32 *written) override
    {
        // With 4 bytes, position 6 and count 3 the array grows to 9, and bytes 4 and 5 become
        // zeros.
        if (m_bytes.size() < m_pos + qsizetype(count))
            m_bytes.resize(m_pos + qsizetype(count), '\0');
        if (count > 0)
            std::memcpy(m_bytes.data() + m_pos, data, count);
        m_pos += count;
        if (written)
            *written = count;
        return S_OK;
    }
    HResult Seek(i64 move, u32 origin, u64 *position) override
    {
        const qsizetype base = origin == STREAM_SEEK_CUR ? m_pos
            : origin == STREAM_SEEK_END                  ? m_bytes.size()
                                                         : 0;
        // A refused seek leaves the old position in place. With 10 bytes, -3 from the end gives 7.
        if (base + qsizetype(move) < 0)
            return STG_E_INVALIDFUNCTION;
        m_pos = base + qsizetype(move);
        if (position)
            *position = u64(m_pos);
        return S_OK;
    }
    HResult SetSize(u64 size) override
    {
        // The position is not adjusted, so after shrinking it may lie past the end.
        m_bytes.resize(qsizetype(size), '\0');
        return S_OK;
    }
    HResult CopyTo(IStream *destination, u64 count, u64 *read, u64 *written) override
    {
        if (!destination)
            return STG_E_INVALIDPOINTER;
        // The count is capped before the cast: a huge unsigned value would turn negative as
        // qsizetype and give clamp an upper bound below its lower one.
        const qsizetype n
            = std::clamp<qsizetype>(m_bytes.size() - m_pos, 0, qsizetype(std::min<u64>(count, 0x7FFFFFFF)));
        u32 done = 0;
        const HResult r = destination->Write(m_bytes.constData() + m_pos, u32(n), &done);
        m_pos += n;
        if (read)
            *read = u64(n);
        if (written)
            *written = done;
        return r;
    }
    HResult Commit(u32) override { return S_OK; }
    HResult Revert() override { return S_OK; }
    HResult LockRegion(u64, u64, u32) override { return STG_E_INVALIDFUNCTION; }
    HResult UnlockRegion(u64, u64, u32) override { return STG_E_INVALIDFUNCTION; }
    HResult Stat(StatStg *stat, u32) override
    {
        if (!stat)
            return E_INVALIDARG;
        *stat = StatStg();
        stat->type = STGTY_STREAM;
        stat->size = u64(m_bytes.size());
        return S_OK;
    }
    HResult Clone(IStream **) override { return STG_E_UNIMPLEMENTEDFUNCTION; }

    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    // Never negative, but may exceed the array's size.
    qsizetype m_pos = 0;
};

} // namespace

ComPtr<IStream> createMemoryStream(QByteArray bytes)
{
    return ComPtr<IStream>(new MemoryStream(std::move(bytes)));
}

QByteArray memoryStreamBytes(IStream *stream)
{
    void *self = nullptr;
    if (!stream || failed(stream->QueryInterface(IID_MemoryStreamSelf, &self)) || !self)
        return {};
    // QueryInterface already added a reference; adopt takes that one over, so it is released on
    // return.
    const ComPtr<MemoryStream> memory = ComPtr<MemoryStream>::adopt(static_cast<MemoryStream *>(self));
    return memory->bytes();
}

} // namespace pf
