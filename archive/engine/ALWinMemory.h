#pragma once
// The "movable global memory" form of the memory storage. Here it is a heap
// block that the storage reallocates as a whole, kept separate from ALMemory
// because callers tell the two apart by type (Clone keeps the kind).

#include "archive/engine/ALMemoryBase.h"

class ALWinMemory : public ALMemoryBase
{
public:
    explicit ALWinMemory(const char *name = "", char *block = nullptr, unsigned long size = 0, ALCase caseMode = AL_MIXED);
    ~ALWinMemory() override;

    int Open() override;
    int Create(long size = -1) override;
    int Close() override;
    int Delete() override;
    ALStorage *Clone(const char *name, int type) const override;
    void _LoadBuffer(long position) override;
    void _FlushBuffer(long position) override;
    int GrowUserBuffer(long size) override;

    char *GetBlock() const { return m_block; }

private:
    char *m_block = nullptr;
};

extern "C" ALWinMemory *newALWinMemory(const char *name, char *block, int size);
