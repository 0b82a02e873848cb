#include "desktop/states/MemoryBlockStream.h"

#include "desktop/states/StatesLogging.h"
#include "platform/com/RefCounted.h"
#include "platform/storage/IStream.h"
#include "platform/storage/StorageTypes.h"

#include <algorithm>
#include <cstring>

namespace {

// A stream over bytes it owns.
class MemoryStream final : public pf::IStream, public pf::RefCounted
{
public:
    MemoryStream()
        : RefCounted(1)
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
        const qsizetype n = std::clamp<qsizetype>(m_bytes.size() - m_pos, 0, count);
        std::memcpy(buffer, m_bytes.constData() + m_pos, size_t(n));
        m_pos += n;
        if (read)
            *read = pf::u32(n);
        return pf::S_OK;
    }
    pf::HResult Write(const void *data, pf::u32 count, pf::u32 *written) override
    {
        if (m_bytes.size() < m_pos + count)
            m_bytes.resize(m_pos + count, '\0');
        std::memcpy(m_bytes.data() + m_pos, data, count);
        m_pos += count;
        if (written)
            *written = count;
        return pf::S_OK;
    }
    pf::HResult Seek(pf::i64 move, pf::u32 origin, pf::u64 *position) override
    {
        const qsizetype base = origin == pf::STREAM_SEEK_CUR ? m_pos
            : origin == pf::STREAM_SEEK_END                  ? m_bytes.size()
                                                             : 0;
        if (base + qsizetype(move) < 0)
            return pf::STG_E_INVALIDFUNCTION;
        m_pos = base + qsizetype(move);
        if (position)
            *position = pf::u64(m_pos);
        return pf::S_OK;
    }
    pf::HResult SetSize(pf::u64 size) override
    {
        m_bytes.resize(qsizetype(size), '\0');
        return pf::S_OK;
    }
    pf::HResult CopyTo(pf::IStream *, pf::u64, pf::u64 *, pf::u64 *) override { return pf::E_NOTIMPL; }
    pf::HResult Commit(pf::u32) override { return pf::S_OK; }
    pf::HResult Revert() override { return pf::S_OK; }
    pf::HResult LockRegion(pf::u64, pf::u64, pf::u32) override { return pf::STG_E_INVALIDFUNCTION; }
    pf::HResult UnlockRegion(pf::u64, pf::u64, pf::u32) override { return pf::STG_E_INVALIDFUNCTION; }
    pf::HResult Stat(pf::StatStg *stat, pf::u32) override
    {
        if (!stat)
            return pf::E_INVALIDARG;
        *stat = pf::StatStg();
        stat->type = pf::STGTY_STREAM;
        stat->size = pf::u64(m_bytes.size());
        return pf::S_OK;
    }
    pf::HResult Clone(pf::IStream **) override { return pf::STG_E_UNIMPLEMENTEDFUNCTION; }

private:
    QByteArray m_bytes;
    qsizetype m_pos = 0;
};

} // namespace

CMemoryBlockStream::~CMemoryBlockStream() = default;

void CMemoryBlockStream::LoadFromStream(pf::IStream *stream)
{
    if (m_stream || !stream)
        return;
    m_stream = pf::ComPtr<pf::IStream>(stream);
    ReadAll();
}

bool CMemoryBlockStream::ReadAll()
{
    if (m_hasBlock)
        return true;
    if (!m_stream)
        return false;
    pf::u64 length = 0;
    if (pf::failed(m_stream->Seek(0, pf::STREAM_SEEK_END, &length)) || length == 0 || length > 0x7FFFFFFFu)
        return false;
    QByteArray block(qsizetype(length), '\0');
    pf::u32 read = 0;
    if (pf::failed(m_stream->Seek(0, pf::STREAM_SEEK_SET, nullptr))
        || pf::failed(m_stream->Read(block.data(), pf::u32(length), &read)) || read != length) {
        qCWarning(lcStates) << "a stream read short:" << read << "of" << length;
        return false;
    }
    m_block = std::move(block);
    m_hasBlock = true;
    return true;
}

pf::u32 CMemoryBlockStream::GetBlock(QByteArray *out, bool detach)
{
    if (!out)
        return 0;
    if (!m_hasBlock)
        ReadAll();
    if (!m_hasBlock) {
        out->clear();
        return 0;
    }
    *out = m_block;
    const pf::u32 length = pf::u32(m_block.size());
    if (detach) {
        m_block.clear();
        m_hasBlock = false;
    }
    return length;
}

bool CMemoryBlockStream::SetBlock(const void *source, pf::u32 length)
{
    if (m_hasBlock || !source || length == 0)
        return false;
    m_block = QByteArray(static_cast<const char *>(source), qsizetype(length));
    m_hasBlock = true;
    return true;
}

pf::IStream *CMemoryBlockStream::CreateStreamFromBlock()
{
    if (!m_stream && m_hasBlock) {
        auto made = pf::ComPtr<MemoryStream>::adopt(new MemoryStream);
        pf::u32 written = 0;
        made->SetSize(pf::u64(m_block.size()));
        if (pf::failed(made->Write(m_block.constData(), pf::u32(m_block.size()), &written))
            || written != pf::u32(m_block.size())) {
            qCWarning(lcStates) << "a memory stream took" << written << "of" << m_block.size() << "bytes";
            return nullptr;
        }
        m_stream = std::move(made);
    }
    if (m_stream)
        m_stream->Seek(0, pf::STREAM_SEEK_SET, nullptr);
    return m_stream.get();
}

pf::IStream *CMemoryBlockStream::DetachStream()
{
    CreateStreamFromBlock();
    // The caller takes over the reference.
    return m_stream.detach();
}
