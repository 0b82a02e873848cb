#pragma once
// The binary copy decompressor (type 0).

#include "archive/engine/ALDecompressor.h"

class ALCopyDecompressor : public ALDecompressor
{
public:
    ALCopyDecompressor();

    ALDecompressor *Clone(int type) const override;
    int Decompress(
        ALStorage &in, ALStorage &out, long compressedLength = -1, long uncompressedLength = -1) override;
};

extern "C" ALCopyDecompressor *newALCopyDecompressor();
