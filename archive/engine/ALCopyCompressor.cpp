#include "archive/engine/ALCopyCompressor.h"

#include "archive/engine/ALOpenFiles.h"
#include "archive/engine/ALStorage.h"

#include <new>

ALCopyCompressor::ALCopyCompressor()
    : ALCompressor(AL_COMPRESSION_COPY, "Binary copy")
{
}

ALCompressor *ALCopyCompressor::Clone(int type) const
{
    if (type != AL_COMPRESSION_ANY && type != AL_COMPRESSION_COPY)
        return nullptr;
    return new (std::nothrow) ALCopyCompressor();
}

int ALCopyCompressor::Compress(ALStorage &in, ALStorage &out)
{
    ALOpenFiles files(in, out);
    if (TakeStorageError(in, out))
        return m_status;
    in.InitCrc32(0xFFFFFFFFu);
    unsigned char chunk[4096];
    for (;;) {
        const unsigned n = in.ReadBuffer(chunk, sizeof chunk);
        if (n == 0 || out.WriteBuffer(chunk, n) != n)
            break;
    }
    TakeStorageError(in, out);
    return m_status;
}

ALCopyCompressor *newALCopyCompressor()
{
    return new (std::nothrow) ALCopyCompressor();
}
