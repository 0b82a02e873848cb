#pragma once
// A decompression engine: turns compressed bytes of one storage back into
// the plain bytes of another.

#include "archive/engine/ALEngine.h"

class ALDecompressor : public ALEngine
{
public:
    using ALEngine::ALEngine;

    virtual ALDecompressor *Clone(int type) const = 0;
    // Decompresses compressedLength bytes (-1: up to the end) of in into
    // out; the last argument is the expected plain size (not needed by every
    // engine). Returns the engine's status code.
    virtual int Decompress(
        ALStorage &in, ALStorage &out, long compressedLength = -1, long uncompressedLength = -1)
        = 0;

    _ALTag_ALEngineTag m_decompressorTag;
};
