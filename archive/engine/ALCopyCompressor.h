#pragma once
// The binary copy compressor (type 0).

#include "archive/engine/ALCompressor.h"

class ALCopyCompressor : public ALCompressor
{
public:
    ALCopyCompressor();

    ALCompressor *Clone(int type) const override;
    int Compress(ALStorage &in, ALStorage &out) override;
};

extern "C" ALCopyCompressor *newALCopyCompressor();
