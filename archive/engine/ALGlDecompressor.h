#pragma once
// The decoder of the Glenvar method (see ALGlCompressor.h). A damaged
// stream gives -1989 (a code table that is not whole or would overflow) or
// ends early; the member's CRC then reports it. Nothing it allocates grows
// with the input: the window and fixed tables only.

#include "archive/engine/ALDecompressor.h"

class ALGlDecompressor : public ALDecompressor
{
public:
    explicit ALGlDecompressor(short level = 4);

    ALDecompressor *Clone(int type) const override;
    int Decompress(
        ALStorage &in, ALStorage &out, long compressedLength = -1, long uncompressedLength = -1) override;
    int WriteEngineData(ALStorage *out) override;
    int ReadEngineData(ALStorage *in) override;
    short CompressionLevel() const { return m_level; }

    short m_level;
    _ALTag_ALEngineTag m_glTag;
};

extern "C" ALGlDecompressor *newALGlDecompressor(short level);
