#pragma once
// The placeholder compressor of methods that can be read but never written
// (shrunk, reduced, imploded): Compress fails with -1971.

#include "archive/engine/ALCompressor.h"

class ALDummyCompresor : public ALCompressor
{
public:
    ALDummyCompresor();
    explicit ALDummyCompresor(int type);

    ALCompressor *Clone(int type) const override;
    int Compress(ALStorage &in, ALStorage &out) override;
};
