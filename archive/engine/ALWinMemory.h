#pragma once
// The "movable global memory" form of the memory storage. Here it is a heap
// block that the storage reallocates as a whole, kept separate from ALMemory
// because callers tell the two apart by type (Clone keeps the kind).

#include "archive/engine/ALMemoryBase.h"

class ALWinMemory : public ALMemoryBase
{
public:
    explicit ALWinMemory(
        const char *name = "", char *block = nullptr, unsigned long size = 0, ALCase caseMode = AL_MIXED);

    ALStorage *Clone(const char *name, int type) const override;
};

extern "C" ALWinMemory *newALWinMemory(const char *name, char *block, int size);
