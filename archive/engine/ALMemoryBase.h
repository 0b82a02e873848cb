#pragma once
// Buffered work over a memory block of known size. A block is either the
// caller's (fixed size, never freed or grown) or the storage's own (made on
// Create, grown while written, trimmed to the data on Close).
// Errors: m_status with built-in texts (-1994 past the end, -1995 no block,
// -1999 allocation or write past a caller's block).

#include "archive/engine/ALStorage.h"

class ALMemoryBase : public ALStorage
{
public:
    int Open() override;
    int Create(long size = -1) override;
    int Close() override;
    int LoadBuffer(long position) override;
    int FlushBuffer() override;
    int Seek(long position) override;
    int SeekVolume(int disk, long position) override { return -1; }
    int Rename(const char *newName = nullptr, int deleteFirst = 1) override;
    int UnRename(int deleteFirst = 1) override;
    int RenameToBackup(int deleteFirst = 1) override;

    virtual void _LoadBuffer(long position) = 0;
    virtual void _FlushBuffer(long position) = 0;
    virtual int GrowUserBuffer(long size) = 0;

    int IsUserOwned() const { return m_userOwned; }
    long GetBlockSize() const { return m_blockSize; }

protected:
    ALMemoryBase(const char *name, ALCase caseMode);

    int m_userOwned = 0;
    long m_blockSize = 0;
};
