#pragma once
// One member of an archive, or one file that is to become one: binds a
// storage (data and metadata) to its engines and carries the archive-level
// facts of the member. An entry owns its storage, engines, comment and extra
// fields, and is linked into its list from construction to destruction.

#include "archive/engine/ALName.h"
#include "platform/core/Types.h"

#include <memory>

class ALStorage;
class ALCompressor;
class ALDecompressor;
class ALCrypto;
class ALEntryList;

// Not a base class: an archive holds one entry per member, so it carries no
// table of virtual functions, and its fields are ordered by width.
class ALEntry final
{
public:
    enum PathFlag : unsigned {
        StripOnInsert = 0x1,
        StripOnExtract = 0x2,
    };

    ALEntry(ALEntryList &list, ALStorage *storage, ALCompressor *compressor, ALDecompressor *decompressor,
        ALCrypto *crypto = nullptr);
    ALEntry(const ALEntry &) = delete;
    ALEntry &operator=(const ALEntry &) = delete;
    ~ALEntry();

    ALEntry *GetNextEntry() const;
    int IsFirstEntry() const;
    ALEntryList *GetEntryList() const { return m_list; }

    void SetMark() { m_mark = 1; }
    void ClearMark() { m_mark = 0; }
    void SetMarkState(short mark) { m_mark = mark; }
    int GetMark() const { return m_mark; }

    void SetEncrypted() { m_flags |= 1u; }
    void ClearEncrypted() { m_flags &= ~1u; }
    int GetEncrypted() const { return (m_flags & 1u) ? -1 : 0; }

    pf::u32 GetCrc32() const { return m_crc32; }
    long GetCompressedSize() const { return m_compressedSize; }
    void SetCompressedSize(long size) { m_compressedSize = size; }
    long GetCompressedObjectPosition() const { return m_position; }
    const char *GetComment() const { return m_hasComment ? (m_comment ? m_comment.get() : "") : nullptr; }
    int SetComment(const char *text);
    int SetExtraDataCD(const unsigned char *data, unsigned short length);
    int SetExtraDataLD(const unsigned char *data, unsigned short length);

    // The name under which the entry is stored in an archive.
    ALName GetFullPath() const;
    int Duplicate(ALEntryList &other) const;
    ALEntry *FindDuplicate(ALEntryList &other) const;
    // Compressed size * 100 / storage size; -1 when either is not above 0.
    int CompressionRatio() const;

    // The collision name of Duplicate/FindDuplicate.
    ALName collisionName(bool applyStrip) const;

    long m_compressedSize = -1;
    unsigned char *m_centralExtra = nullptr;
    unsigned char *m_localExtra = nullptr;
    long m_position = -1;
    ALStorage *m_storage = nullptr; // owned
    ALCompressor *m_compressor = nullptr; // owned
    ALDecompressor *m_decompressor = nullptr; // owned
    ALCrypto *m_crypto = nullptr; // owned

protected:
    friend class ALEntryList;
    ALEntry(ALEntryList &list); // the list's sentinel
    void InsertBefore(ALEntry &other);
    void unlink();

    std::unique_ptr<char[]> m_comment; // null for an empty comment
    ALEntry *m_next = nullptr;
    ALEntry *m_previous = nullptr;
    ALEntryList *m_list = nullptr;

public:
    pf::u32 m_crc32 = 0;
    int m_mark = 1;
    unsigned m_flags = 0;
    unsigned m_pathFlags = 0;
    unsigned short m_centralExtraLength = 0;
    unsigned short m_localExtraLength = 0;
    unsigned short m_diskNumber = 0;

protected:
    bool m_hasComment = false;
};

extern "C" ALEntry *newALEntry(
    ALEntryList *list, ALStorage *storage, ALCompressor *compressor, ALDecompressor *decompressor);
