#include "archive/engine/ALCopyDecompressor.h"

#include "archive/engine/ALOpenFiles.h"
#include "archive/engine/ALStorage.h"

#include <new>

ALCopyDecompressor::ALCopyDecompressor()
    : ALDecompressor(AL_COMPRESSION_COPY, "Binary copy")
{
}

ALDecompressor *ALCopyDecompressor::Clone(int type) const
{
    if (type != AL_COMPRESSION_ANY && type != AL_COMPRESSION_COPY)
        return nullptr;
    return new (std::nothrow) ALCopyDecompressor();
}

int ALCopyDecompressor::Decompress(ALStorage &in, ALStorage &out, long length, long)
{
    ALOpenFiles files(in, out);
    if (TakeStorageError(in, out))
        return m_status;
    out.InitCrc32(0xFFFFFFFFu);
    unsigned char chunk[4096];
    for (long left = length; length == -1 || left > 0;) {
        const unsigned want
            = length == -1 || left > long(sizeof chunk) ? unsigned(sizeof chunk) : unsigned(left);
        const unsigned n = in.ReadBuffer(chunk, want);
        if (n == 0 || out.WriteBuffer(chunk, n) != n)
            break;
        left -= n;
    }
    TakeStorageError(in, out);
    return m_status;
}

ALCopyDecompressor *newALCopyDecompressor()
{
    return new (std::nothrow) ALCopyDecompressor();
}
