#pragma once
// The storage of a disk file: archive files and the files compressed into or
// extracted from archives. Opens and creates files (making missing folders,
// replacing existing files), stamps time and attributes on files it created,
// renames and deletes them, and carries the volumes of a spanned ZIP set
// (name.z01, name.z02, ..., name; at most 99 volumes).
//
// Disk names are POSIX paths; a '\' in a name is read as '/'. Output files
// are opened with O_NOFOLLOW: a symbolic link is never written through.
//
// A new file (not a volume of a spanned set) is written under a temporary
// name in its folder ("~a~XXXXXX", locked while written) and takes its own
// name only when it is closed with a good status, replacing the old file in
// one rename: a killed or failed write never leaves a part of a file under
// the name, and an old file stays until the new one is whole. Closed with an
// error, the temporary file is removed. removeLeftTemporaries cleans what a
// killed program left. Where the name is free and the file system makes
// unnamed files, the new file has no name at all until it is linked under
// its own: a kill leaves nothing, and the folder is changed once, not twice.
// Errors: m_status with the library's texts (ids 32001..32049).

#include "archive/engine/ALStorage.h"

#include <memory>
#include <string>

struct stat;

class ALFile : public ALStorage
{
public:
    explicit ALFile(const char *name = "", int bufferSize = 4096, ALCase caseMode = AL_IGNORE_CASE);
    ~ALFile() override;

    int ChangeVolume(int disk) override;
    int NextVolume(const char *name) override;
    int Open() override;
    int Create(long size = -1) override;
    int Close() override;
    int LoadBuffer(long position) override;
    int FlushBuffer() override;
    int Seek(long position) override;
    int SeekVolume(int disk, long position) override;
    int CreateDirectoryA() override;
    int GetTempNameInSameDir(char *path, unsigned size = 260) override;
    int GetHandle() override { return m_handle; }
    int Rename(const char *newName = nullptr, int deleteFirst = 1) override;
    int UnRename(int deleteFirst = 1) override;
    int RenameToBackup(int deleteFirst = 1) override;
    int Delete() override;
    ALStorage *Clone(const char *name, int type) const override;

    virtual void MakeTempName(int n);
    // Creates every folder on the path of a file name (not the last part).
    virtual int MakeDirectory(ALName path);
    virtual int OpenVolume();
    virtual int CreateVolume();

    // The name of a volume: in spanned mode and not the last, name + ".zNN"
    // (NN = current disk + 1), without the extension when so asked.
    ALName GetVolumeName(int isLast, const char *name) const;

    // The volume file in use; empty when none (then the storage name).
    const char *volumeFileName() const { return m_volumeFileName ? m_volumeFileName->GetSafeName() : ""; }
    // The file in use: the volume file, else the storage name.
    const char *fileInUse() const { return *volumeFileName() ? volumeFileName() : m_name.GetSafeName(); }
    // An empty name: none.
    void setVolumeFileName(const ALName &name);

    int ReadAttributesFromFileSys();
    int WriteAttributesToFileSys();

private:
    int openPath(const char *path, bool readOnly, struct stat &st);
    int createPath(const char *path);
    int readFileInfo(const char *path, const struct stat &st);
    void closeHandle();
    // Reading a set: a volume missing under its name is looked for under the
    // other naming (name.z01 for name.zip.z01, and back).
    void findVolumeToRead(bool isLast, const char *name);
    int renameFiles(const char *source, const char *target, int deleteFirst, bool checkSame);

    // Writes the new file under a temporary name beside path (see above);
    // seenFree: the caller has just found the name free.
    int createStaged(const char *path, bool seenFree);
    // The temporary file takes its name, or goes when the status is bad.
    void finishStaged();
    // The unnamed file takes its name while it is still open (st: its state).
    void linkUnnamed(const struct stat &st);
    // A new file left unclosed goes.
    void dropStaged();

    bool m_flushing = false;
    bool m_stagedDiscarded = false;
    bool m_loadedProcessed = false; // the read buffer was deciphered or counted
    int m_handle = -1;
    // While a new file is written under a temporary name: its own name, and
    // the temporary one, empty for an unnamed file (held apart: every member
    // of a listed archive has a storage, and most never write).
    struct Staged
    {
        std::string target, temp;
    };
    std::unique_ptr<Staged> m_staged;
    // Held only while the file is open: most storages of a listed archive
    // never are, and the name is the size of three pointers.
    std::unique_ptr<ALName> m_volumeFileName;
};

extern "C" ALFile *newALFile(const char *name);

// What a disk file's storage takes from the file on opening: its size, time
// and attributes, from a look at it (stat) and its path.
struct ALFileInfo
{
    long size = -1;
    ALTimeDate timeDate;
    ALFileAttributes attributes;
};
ALFileInfo alFileInfo(const char *path, const struct stat &st);

// Removes the temporary files ("~a~XXXXXX") in folder that no running writer
// holds (their lock is free): what killed extractions and updates left.
// Returns how many were removed.
int removeLeftTemporaries(const std::string &folder);

// Gives the unnamed file open on fd (O_TMPFILE) the name path, which must be
// free (EEXIST when it is not); false with errno set when it cannot.
bool alLinkUnnamed(int fd, const char *path);
