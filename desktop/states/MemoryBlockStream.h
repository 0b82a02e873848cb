#pragma once
// A stream file that moves the whole content of a stream into an owned
// memory block and back: objects keep an embedded object's persisted data
// as bytes in their own records and hand it back as a stream.
//
// Ownership: the block is the object's until GetBlock detaches it; the
// attached stream holds one reference, DetachStream hands it to the caller.
// Errors: failures answer false / 0 / null and are logged; nothing throws.
// Memory: ReadAll allocates the stream's length (a stream it was given).

#include "platform/com/ComPtr.h"
#include "platform/core/Types.h"

#include <QByteArray>

namespace pf {
class IStream;
}

class CMemoryBlockStream
{
public:
    CMemoryBlockStream() = default;
    ~CMemoryBlockStream();
    CMemoryBlockStream(const CMemoryBlockStream &) = delete;
    CMemoryBlockStream &operator=(const CMemoryBlockStream &) = delete;

    // Attaches the stream (nothing when one is attached) and reads it.
    void LoadFromStream(pf::IStream *stream);
    bool ReadAll();
    // The block's length (0 with none); the block's bytes into *out. With
    // detach the object forgets the block.
    pf::u32 GetBlock(QByteArray *out, bool detach);
    // False when a block exists already or the bytes are empty.
    bool SetBlock(const void *source, pf::u32 length);
    // A new in-memory stream holding the block (when none is attached),
    // positioned at its start; null without either.
    pf::IStream *CreateStreamFromBlock();
    // CreateStreamFromBlock, and the stream goes to the caller.
    pf::IStream *DetachStream();

    bool hasBlock() const { return m_hasBlock; }
    pf::IStream *stream() const { return m_stream.get(); }

private:
    pf::ComPtr<pf::IStream> m_stream;
    QByteArray m_block;
    bool m_hasBlock = false;
};
