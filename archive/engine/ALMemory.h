#pragma once
// A memory storage on the C heap (see ALMemoryBase for the block rules).

#include "archive/engine/ALMemoryBase.h"

class ALMemory : public ALMemoryBase
{
public:
    explicit ALMemory(const char *name = "", char *block = nullptr, unsigned size = 0, ALCase caseMode = AL_MIXED);
    ~ALMemory() override;

    int Open() override;
    int Create(long size = -1) override;
    int Close() override;
    int Delete() override;
    ALStorage *Clone(const char *name, int type) const override;
    void _LoadBuffer(long position) override;
    void _FlushBuffer(long position) override;
    int GrowUserBuffer(long size) override;

    // The block (the data after Close); null when none.
    char *GetBlock() const { return m_block; }

private:
    char *m_block = nullptr;
};

extern "C" ALMemory *newALMemory(const char *name, char *block, int size);
