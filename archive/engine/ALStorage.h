#pragma once
// The abstract byte store of the archive library: archive files, files added
// or extracted, directory entries and memory blocks. It owns one I/O buffer
// and does all byte work through it; a medium only moves whole buffers
// (LoadBuffer, FlushBuffer). On top of the buffer it keeps a CRC-32 of the
// bytes that pass, applies an encryption engine, reads and writes numbers in
// the two byte orders (Pk little-endian, Gl big-endian) and keeps the
// bookkeeping of spanned sets.
//
// Errors: every failure goes into m_status (sticky until ClearError) and is
// returned as its code; Open, Create, WriteBuffer and the media refuse to
// work while the status is negative. A storage belongs to one thread.
// Memory: one buffer of the buffer size while open; nothing grows with
// untrusted input.

#include "archive/engine/ALFileAttributes.h"
#include "archive/engine/ALName.h"
#include "archive/engine/ALStatus.h"
#include "archive/engine/ALTimeDate.h"
#include "platform/core/Types.h"

#include <memory>

class ALMonitor;
class ALCrypto;

// The CRC-32 of ZIP (reflected polynomial 0xEDB88320) over n bytes, from an
// uninverted register.
pf::u32 alCrc32Update(pf::u32 crc, const unsigned char *p, std::size_t n);

enum ALStorageType {
    AL_MEMORY_OBJECT = 0,
    AL_FILE_OBJECT = 1, // disk files and directories
};

// Clone types of the storages: -1 any, 0 memory, 1 disk file, 2 directory.
enum ALCloneType {
    AL_CLONE_ANY = -1,
    AL_CLONE_MEMORY = 0,
    AL_CLONE_FILE = 1,
    AL_CLONE_DIRECTORY = 2,
};

class ALStorage
{
public:
    virtual ~ALStorage();

    // Object-specific data block; the base writes/reads one 16-bit 0 (Gl).
    virtual int WriteStorageObjectData(ALStorage *out);
    virtual int ReadStorageObjectData(ALStorage *in);
    virtual int ChangeVolume(int disk);
    virtual int NextVolume(const char *name);
    virtual int Open();
    virtual int Create(long size = -1);
    virtual int Close();
    virtual int ExpandBufferSize(unsigned n);
    // Fills the buffer from position: bytes loaded, -1 at the end, or an error.
    virtual int LoadBuffer(long position) = 0;
    virtual int FlushBuffer() = 0;
    virtual int Seek(long position) = 0;
    virtual int SeekVolume(int disk, long position) = 0;
    virtual int CreateDirectoryA();
    // Writes a new, empty temporary file's name (prefix "~a~") in the folder
    // of path into path (size bytes). 1 on success, 0 (path zeroed) on failure.
    virtual int GetTempNameInSameDir(char *path, unsigned size = 260);
    virtual int SetSpanMode(unsigned long size);
    virtual void UpdateSpanMode(unsigned short lastDisk);
    virtual void SetCurrentDisk(int disk);
    virtual long GetVolumeSize();
    // The file descriptor of a disk file, -1 otherwise.
    virtual int GetHandle();
    // Reports progress to the monitor and lets the thread's events run;
    // 0 asks the job to stop.
    virtual int YieldTime();
    // YieldTime as if the storage stood at position: work done elsewhere
    // reports the progress its buffers would have given here.
    int YieldTimeAt(long position);
    virtual int Rename(const char *newName = nullptr, int deleteFirst = 1) = 0;
    virtual int UnRename(int deleteFirst = 1) = 0;
    virtual int RenameToBackup(int deleteFirst = 1) = 0;
    virtual int Delete() = 0;
    virtual ALStorage *Clone(const char *name, int type) const = 0;

    // Bytes: ReadChar answers the byte or a negative code (-1 at the end);
    // the block calls answer how many bytes moved.
    int ReadChar();
    int WriteChar(int c);
    unsigned ReadBuffer(unsigned char *p, unsigned n);
    unsigned WriteBuffer(const unsigned char *p, unsigned n);
    // In spanned mode the whole block goes into one volume.
    unsigned WriteBufferAtOnce(const unsigned char *p, unsigned n);
    long Tell() const;

    // Numbers; each returns the status code, or -1 (value 0) when the data
    // end before the number does.
    int ReadPkShort(short &value);
    int ReadPkShort(unsigned short &value);
    int WritePkShort(short value);
    int ReadPkLong(pf::i32 &value);
    int ReadPkLong(pf::u32 &value);
    int WritePkLong(pf::i32 value);
    int ReadGlShort(short &value);
    int ReadGlShort(unsigned short &value);
    int WriteGlShort(short value);
    int ReadGlLong(pf::i32 &value);
    int ReadGlLong(pf::u32 &value);
    int WriteGlLong(pf::i32 value);

    int WriteString(const char *s);
    int ReadString(ALName &name, short length = -1);

    // CRC-32 register (uninverted, started with 0xFFFFFFFF).
    void InitCrc32(pf::u32 value = 0xFFFFFFFFu);
    pf::u32 GetCrc32();
    int CalcCrc32(pf::u32 &crc);

    long GetSize() const { return m_size; }
    void SetSize(long size) { m_size = size; }
    int IsOpen() const { return m_buffer != nullptr; }
    void ClearError() { m_status.SetError(0, nullptr); }
    unsigned long GetBytesCounter() const { return m_bytesCounter; }
    unsigned long ResetBytesCounter();

    // Spanned sets.
    int IsSpanMode() const;
    long VolumeLeft() const;
    int GetCurrentDisk() const { return m_currentDisk; }
    unsigned short GetLastDisk() const { return m_lastDisk; }
    unsigned short SetLastDisk(unsigned short disk);
    // Ends the writing of a spanned set: the storage goes on as one plain
    // file that is volume disk (the last) of the set.
    void EndSpanMode(int disk)
    {
        m_spanMode = m_spanWriting = false;
        m_lastDisk = static_cast<unsigned short>(disk);
        m_currentDisk = disk;
    }
    void IgnoreExtInVolumeName(int ignore) { m_ignoreExtension = ignore != 0; }
    void SetSelfextractingCodeSize(unsigned long size) { m_selfExtractingCodeSize = size; }
    unsigned long GetSelfextractingCodeSize() const { return m_selfExtractingCodeSize; }

    // Length of the name as stored: name - remove prefix + add prefix. With
    // a buffer, also writes that name when it fits (else an empty text).
    int GetResultingName(char *out, int size) const;
    static const char *ReadCopyright();
    // The program asks every running job to end (a signal): each stops at its
    // next yield as a cancelled job does, removing what it had half written.
    // Safe to call from a signal handler.
    static void RequestStop();

    ALStorageType GetType() const { return m_storageType; }
    unsigned GetBufferSize() const { return m_bufferSize; }

    // Buffer access for the engines, which read and write the buffer directly.
    unsigned char *buffer() { return m_buffer.get(); }
    int validCount() const { return m_validCount; }
    int readIndex() const { return m_readIndex; }
    void setReadIndex(int index) { m_readIndex = index; }
    int writeIndex() const { return m_writeIndex; }
    void setWriteIndex(int index) { m_writeIndex = index; }
    long bufferPosition() const { return m_bufferPosition; }
    void setBufferPosition(long position) { m_bufferPosition = position; }
    int isCreated() const { return m_created; }

    // The name the medium is reached by: the remove prefix cut by its
    // length, the add prefix put in front.
    ALName prefixedName(const char *name) const;

    ALCrypto *m_crypto = nullptr; // not owned
    ALMonitor *m_monitor = nullptr; // not owned
    ALTimeDate m_timeDate;
    ALFileAttributes m_attributes;
    ALName m_name;
    ALName m_pathAddPrefix;
    ALName m_pathRemovePrefix;
    ALStatus m_status;

protected:
    ALStorage(const char *name, unsigned bufferSize, ALStorageType type, ALCase caseMode);
    ALStorage(const ALStorage &) = delete;
    ALStorage &operator=(const ALStorage &) = delete;

    // Applies the crypto engine and the CRC to n bytes of the buffer.
    void Process(unsigned n, int reading);
    int allocateBuffer();
    void releaseBuffer() { m_buffer.reset(); }
    int needsProcess() const { return m_crcFlag || m_crypto; }

    // Every member of a listed archive has a storage: the fields go widest
    // first, so that with a medium's own first fields they fill whole words.
    std::unique_ptr<unsigned char[]> m_buffer;
    int m_validCount = 0;
    int m_writeIndex = 0;
    int m_readIndex = 0;
    int m_currentDisk = 0;
    unsigned long m_bytesCounter = 0;
    long m_bufferPosition = 0;
    long m_size = -1;
    long m_volumeSize = 0;
    unsigned long m_requestedVolumeSize = 0;
    unsigned long m_selfExtractingCodeSize = 0;
    pf::u32 m_crc = 0xFFFFFFFFu;
    ALStorageType m_storageType;
    unsigned m_bufferSize;
    unsigned short m_lastDisk = 0xFFFF;
    bool m_crcFlag = false;
    bool m_created = false;
    bool m_spanMode = false;
    bool m_spanWriting = false;
    bool m_ignoreExtension = false;

public:
    // Set by the compression job around the opening of an input file: the
    // medium then opens the plain name, for reading only.
    short m_readOnly = 0;
    // Set while a job only reads this storage: a seek inside the bytes the
    // read buffer holds then moves in the buffer instead of dropping it.
    bool m_keepReadBuffer = false;
    // Set by an extraction that has just found the target's name free: the
    // next Create does not look again (a file that takes the name meanwhile
    // is still replaced whole, never written through). Create clears it.
    bool m_nameSeenFree = false;
};
