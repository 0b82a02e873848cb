#pragma once
// The ZIP decompressor: raw inflate through zlib. Its Clone answers every
// ZIP method the library reads: copy (0, 100), Shrink (101), inflate (102 to
// 105, 108 to 111, -1) and Explode (206 to 209).

#include "archive/engine/ALDecompressor.h"

class ALPkDecompressor : public ALDecompressor
{
public:
    explicit ALPkDecompressor(int type = AL_COMPRESSION_ZIP_DEFLATE);

    ALDecompressor *Clone(int type) const override;
    int Decompress(
        ALStorage &in, ALStorage &out, long compressedLength = -1, long uncompressedLength = -1) override;

    int m_option = 0;
};

extern "C" ALPkDecompressor *newALPkDecompressor();
