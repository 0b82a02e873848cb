#pragma once
// The RAR archive (format version 3 and its volume sets): lists and
// extracts through the unrar interface (UnrarAdapter.h, served by
// libarchive), turning its callbacks into monitor calls (progress, volumes)
// and its result codes into the archive's status with the library's texts.
// It cannot create or change an archive.
//
// Members are chosen by their exact listed name, in any list order. Every
// member lands below its destination under the destination rule of the
// read-only formats; a refused one is an entry error. Damaged data end the
// listing with -1980 "Invalid header" instead of a shorter healthy list.
// Not supported (libarchive cannot): enciphered members, which are listed
// with the encrypted flag and refused with -1974 "Password protected RAR
// files are not supported" when extracted, and the archive comment, which
// stays empty.

#include "archive/engine/readonly/ALReadOnlyArchive.h"

#include <string>

class ALRar30Archive : public ALReadOnlyArchive
{
public:
    // The archive owns a new disk file of that name (buffer 4096, names unchanged).
    explicit ALRar30Archive(const char *name);
    // The caller keeps the storage; only its name is used.
    explicit ALRar30Archive(ALStorage &storage);
    ~ALRar30Archive() override;

    // One entry per member; the count, or the archive's status when not 0.
    int ReadDirectory(ALEntryList &list) override;
    // Extracts the marked entries below their destination; the number
    // extracted, or the archive's status when not 0.
    int Extract(ALEntryList &list) override;

    // The library's result code as the archive's status; the status code.
    int ReturnOpenArchiveError(int code);
    int ReturnProcessArchiveError(int code);

protected:
    static int CallbackProc(unsigned message, long userData, long p1, long p2);

    ALEntryList *m_list = nullptr; // of the running extraction
    ALEntry *m_entry = nullptr; // being extracted
    int m_firstQuestion = 1;
    int m_passwordAnswer = 0;
    long m_entryBytes = 0;
    std::string m_missingVolume; // file name of a volume that was asked for and is missing
};

// Null when memory runs out.
extern "C" ALRar30Archive *newALRar30ArchiveFromStorage(ALStorage *storage);
