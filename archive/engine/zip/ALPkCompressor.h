#pragma once
// The ZIP compressor: raw deflate through zlib (no zlib header or trailer,
// as ZIP stores it). Clone answers 0/100 with a copy compressor.

#include "archive/engine/ALCompressor.h"

class ALPkCompressor : public ALCompressor
{
public:
    explicit ALPkCompressor(int level = 6, int windowBits = 15, int memLevel = 8);

    ALCompressor *Clone(int type) const override;
    int Compress(ALStorage &in, ALStorage &out) override;

    // 0 normal, 1 fast, 2 maximum; other values change nothing.
    void SetType(int type) override;

    // The deflate option bits of the ZIP flags (0..3); a byte, so that it
    // fills the base's last word.
    unsigned char m_option = 0;
    int m_level = 6;
    int m_windowBits = 15;
    int m_memLevel = 8;
};

// -2 in any argument means its default (6, 15, 8).
extern "C" ALPkCompressor *newALPkCompressor(int level, int windowBits, int memLevel);
