#pragma once
// The ZIP archive: reads and writes PKZIP archives (also .jar, .ear, .war)
// with members stored or deflated, traditional encryption, and, for reading
// only, shrunk and imploded members. It implements the hooks of ALArchive
// with the ZIP records (local headers, data descriptors in spanned sets, the
// central directory, the end record with the archive comment), and changes
// an existing archive without recompressing: DeleteItems, RenameItems and
// SaveComment.
//
// Names are stored in CP437, or in UTF-8 with flag bit 11 when CP437 cannot
// hold them; in memory they are UTF-8. Comments are kept as bytes.
//
// Errors: m_status (sticky), with the library's texts. A member that cannot
// be extracted (a method without engine, a name of 260 bytes or more) is
// still listed; extracting it gives an entry error, the other members are
// extracted. Untrusted input: every length read is checked against the
// bytes that remain; nothing is allocated by a size from the file beyond one
// record (at most 64 KB) and the 66000-byte tail that holds the end record.
// A job runs on the calling thread.

#include "archive/engine/ALArchive.h"
#include "platform/core/Types.h"

#include <string>

class ALMonitor;

class ALPkArchive : public ALArchive
{
public:
    // The archive owns a new disk file of that name (buffer 4096, case mode 3).
    explicit ALPkArchive(const char *name);
    // The caller keeps the storage.
    explicit ALPkArchive(ALStorage &storage);
    ~ALPkArchive() override;

    static const unsigned char s_szLocalSignature[4]; // 50 4B 03 04
    static const unsigned char s_szSignature[4]; // 50 4B 01 02, central header
    static const unsigned char s_szCDSignature[4]; // 50 4B 05 06, end record
    static const unsigned char s_szExtHeaderSignature[4]; // 50 4B 07 08

    int ReadDirectory(ALEntryList &list) override;
    // The generic job, except that members the directory reader marked as
    // unextractable get their error and are passed over.
    int Extract(ALEntryList &list) override;

    void PreCreate() override;
    void PreCompress(ALEntry &entry) override;
    void PostCompress(ALEntry &entry) override;
    void PreDecompress(ALEntry &entry) override;
    void PreCopyInput(ALEntry &entry) override;
    void PreWriteDir() override;
    void WriteDirEntry(ALEntry &entry) override;
    void PostWriteDir() override;
    int ReadArchiveData() override { return 0; }
    int WriteArchiveData() override { return 0; }
    // 0 plain, 1 while a spanned set is written, -1 for a spanned set read.
    int IsMultivolumeArchive() override;

    // The general purpose flags of an entry; its method number in method.
    unsigned short GetDirFlagAndMethod(ALEntry &entry, int descriptor, unsigned short &method);

    // A self-extracting copy of this ZIP under target (null or empty: the
    // archive's own name), extension ".exe". Afterwards the object stands for
    // the program. The number of members written, or a negative status.
    int ConvertToExe(const char *target, ALMonitor *monitor);
    // A spanned copy of this ZIP in volumes of volumeSize bytes (0: no fixed
    // size) named target.z01, target.z02, ..., the last one target (with
    // ".zip" unless selfExtracting, which ends the set in a program
    // target.exe). Same results as ConvertToExe.
    int ConvertToMultivolume(const char *target, int volumeSize, int selfExtracting, ALMonitor *monitor);

    // Removes the marked members; the number removed, or a negative status.
    // The old file stays in place until the rebuilt one replaces it.
    int DeleteItems(ALEntryList &list);
    // Rewrites the marked members under their storages' current names (the
    // caller renamed them and marked every member to keep). Status code.
    int RenameItems(ALEntryList &list);
    // Replaces the archive comment in place; -1979 for a null text, a text of
    // more than 65535 bytes or a spanned set.
    int SaveComment(const char *text);

    // Bits the directory reader keeps in ALEntry::m_flags besides the
    // encrypted bit: the member's general purpose flags as read, so that a
    // copied member keeps what its data depend on.
    static constexpr unsigned kReadFlagsKept = 0x100;
    static constexpr int kReadFlagsShift = 16;
    // The name was read as UTF-8 from a Unix member without bit 11; it is
    // written without the bit too, so that a rewritten directory still
    // agrees with the local header it leaves in place.
    static constexpr unsigned kUnixUtf8Name = 0x200;

    long m_ecdPosition = -1;
    unsigned short m_readThisDisk = 0;
    unsigned short m_readDirStartDisk = 0;
    void readZip64Locator();
    unsigned short m_readEntriesOnDisk = 0;
    unsigned short m_readTotalEntries = 0;
    pf::u32 m_readDirSize = 0;
    long m_writeDirOffset = 0;
    unsigned short m_writeDirStartDisk = 0;
    pf::u32 m_writeDirSize = 0;
    unsigned short m_writeEntriesOnDisk = 0;
    unsigned short m_encryptedEntries = 0;
    pf::u32 m_expectedDirSize = 0;
    short m_headerDisk = -1;
    unsigned short m_entriesOnHeaderDisk = 0;
    ALEntry *m_firstWrittenEntry = nullptr;
    bool m_writingSpanned = false; // this job writes a spanned set
    bool m_descriptorsRemoved = false; // ... that ended as a plain file

protected:
    // Finds the end record: the last signature in the file's tail whose
    // comment reaches the end of the file or whose directory ends where the
    // record begins. 0, or -1980 with position -1.
    int LocateEcd();
    int ReadEcd();
    // Makes a one-volume spanned archive a plain one in place; 1 when done.
    int RemoveDataDescr();
    ALArchive *NewUpdateArchive(const char *name) override;

private:
    struct StoredName
    {
        std::string bytes;
        bool utf8 = false;
    };
    StoredName storedName(const ALEntry &entry) const;
    // The stored name PreCompress found, for the header PostCompress writes.
    StoredName m_pendingName;
    const ALEntry *m_pendingNameOf = nullptr;
    unsigned short flagsAndMethod(ALEntry &entry, int descriptor, unsigned short &method, bool utf8Name);
    std::string localHeader(ALEntry &entry, const StoredName &name, int descriptor, bool complete);
    void writeDescriptor(ALEntry &entry);
    bool keepsDescriptor(const ALEntry &entry) const;
    bool writtenWithDescriptor(const ALEntry &entry) const;
    // Whether a member of a spanned set being written gets bit 3 and a
    // data descriptor.
    bool spanDescriptor(const ALEntry &entry) const;
    // Copies the members written from m_firstWrittenEntry on (from fromFd,
    // whose data end at end) to toFd at base, without the set's marker and
    // with their descriptors folded into the local headers (enciphered
    // members keep theirs); the members' positions follow. The end offset
    // in toFd, or -1.
    long compactMembers(int fromFd, long end, int toFd, long base);
    int readLocalHeader(ALEntry &entry, bool keepExtra);
    int replaceWith(const char *tempName);
    // The first steps of both conversions: the new file created under the
    // storage's name (with the stub first when asked), the source read into
    // list. 0; 1 when the source has no member (the new file is gone); or a
    // negative status.
    int startConversion(ALPkArchive &source, ALEntryList &list, bool withStub);
    int finishConversion(ALPkArchive &source, ALEntryList &list, bool spanned);
    // The end of a spanned set written as a self-extracting program; false
    // when the program could not be made.
    bool endSelfExtractingSet();
    void reopenOn(const std::string &name, int disk);
    // Writes the marked members (the unmarked ones with invertMarks) into a
    // new file beside the archive and puts it in the archive's place; the old
    // file stays whole until then. 0 or the status (-1101: no temporary name).
    int rebuild(ALEntryList &list, bool invertMarks);
    // Locates and reads the end record of the open storage; 0 or the status.
    int findEcd();
    const char *archiveName() const;
    void failRecord();
};

// Null when memory runs out.
extern "C" ALPkArchive *newALPkArchive(const char *name);
extern "C" ALPkArchive *newALPkArchiveFromStorage(ALStorage *storage);
