#pragma once
// A memory storage on the C heap (see ALMemoryBase for the block rules).

#include "archive/engine/ALMemoryBase.h"

class ALMemory : public ALMemoryBase
{
public:
    explicit ALMemory(
        const char *name = "", char *block = nullptr, unsigned size = 0, ALCase caseMode = AL_MIXED);

    ALStorage *Clone(const char *name, int type) const override;
};

extern "C" ALMemory *newALMemory(const char *name, char *block, int size);
