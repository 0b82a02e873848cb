#pragma once
// The storage of a directory entry: opening it finds (or makes) the folder,
// creating it makes the folder; it has no bytes. A virtual directory exists
// only inside an archive and never touches the disk.
// Errors: m_status with built-in texts.

#include "archive/engine/ALStorage.h"

class ALDir : public ALStorage
{
public:
    explicit ALDir(const char *name = "", int isVirtual = 0, ALCase caseMode = AL_IGNORE_CASE);
    ~ALDir() override;

    int Open() override;
    int Create(long size = -1) override;
    int Close() override;
    int LoadBuffer(long position) override { return -1; }
    int FlushBuffer() override { return 0; }
    int Seek(long position) override { return -1; }
    int SeekVolume(int disk, long position) override { return -1; }
    int CreateDirectoryA() override;
    int Rename(const char *newName = nullptr, int deleteFirst = 1) override;
    int UnRename(int deleteFirst = 1) override;
    int RenameToBackup(int deleteFirst = 1) override { return -1101; }
    int Delete() override;
    ALStorage *Clone(const char *name, int type) const override;

    virtual void MakeTempName(int n);

    int IsVirtual() const { return m_virtual; }

private:
    int m_virtual = 0;
};

extern "C" ALDir *newALDir(const char *name);
