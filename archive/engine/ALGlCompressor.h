#pragma once
// The library's own compression method, Glenvar (type 1): a sliding window
// of 2^(level + 10) bytes whose literals, match lengths (3 to 256) and
// distances are coded with Huffman codes rebuilt for every block of some
// eight thousand codes. The level (0 to 4) is not in the stream but in the
// engine data; level -1 stands for data stored as they are, which the
// compressor falls back to when told to watch for output that would not be
// smaller than the input. Errors stay in m_status (-1990 a level out of
// range, -1999 no memory, storage errors passed through).

#include "archive/engine/ALCompressor.h"

class ALGlCompressor : public ALCompressor
{
public:
    explicit ALGlCompressor(short level = 4, short check = 0);

    ALCompressor *Clone(int type) const override;
    int Compress(ALStorage &in, ALStorage &out) override;
    // Big-endian: the length 2, then the level.
    int WriteEngineData(ALStorage *out) override;
    int ReadEngineData(ALStorage *in) override;
    short CompressionLevel() const { return m_level; }

    short m_level;
    short m_check;
    _ALTag_ALEngineTag m_glTag;
};

// Level -2 means 4; null when memory runs out.
extern "C" ALGlCompressor *newALGlCompressor(short level, short check);
