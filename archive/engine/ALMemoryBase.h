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

    int Delete() override;

    virtual void _LoadBuffer(long position);
    virtual void _FlushBuffer(long position);
    virtual int GrowUserBuffer(long size);

    int IsUserOwned() const { return m_userOwned; }
    long GetBlockSize() const { return m_blockSize; }
    // The block (the data after Close); null when none.
    char *GetBlock() const { return m_block; }

    // The status texts of one storage kind; each takes the size (where it
    // has one) and then the storage's name.
    struct Texts
    {
        const char *userOwned;
        const char *badSize;
        const char *growFailed;
        const char *initFailed;
        const char *createFailed;
        const char *noBlock;
    };

protected:
    ALMemoryBase(const char *name, char *block, unsigned long size, ALCase caseMode, const Texts &texts);
    ~ALMemoryBase() override;

    char *m_block = nullptr;
    int m_userOwned = 0;
    long m_blockSize = 0;

private:
    int CreateName(long size);
    int CloseBuffer();

    const Texts &m_texts;
};
