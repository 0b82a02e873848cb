#pragma once
// An archive in the MFC byte format over a pf::File: buffered, one direction
// (load or store) for its life.
//
// Format: scalars little-endian (bool as 4 bytes, float and double IEEE);
// strings as their system-code-page bytes (UTF-8) behind a length of 1 byte
// (< 255), 0xFF + 16 bits (< 0xFFFE) or 0xFF 0xFFFF + 32 bits; a reader also
// takes the UTF-16 form (0xFF 0xFFFE, a length in units in the same forms,
// the units). Counts are 16 bits (< 0xFFFF) or 0xFFFF + 32 bits. Objects by
// pointer: 0x0000 null; an object already in this archive is its index (16
// bits below 0x7FFF, else 0x7FFF + 32 bits); a new object is its class tag
// then its record; a class already written is 0x8000 + index (or 0x7FFF +
// 0x80000000 + index), a new class 0xFFFF, 16-bit schema, 16-bit name length,
// the name. Classes and objects share one index counter from 1.
//
// Errors: format faults throw pf::ArchiveException (endOfFile when the data
// ends inside a value, badClass, badSchema, badIndex, genericException for a
// malformed length; readOnly/writeOnly when used against its mode); failures
// of the file come through as its pf::FileException.
//
// Untrusted input: a length or count read from the data is checked against
// what the file says it still holds, and bytes are read in bounded chunks, so
// memory grows only with bytes that are really there.
//
// The file is not owned and must outlive the archive (or its Close).

#include "platform/core/Exception.h"
#include "platform/core/Types.h"
#include "platform/serial/File.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace pf {

class RuntimeClass;
class Serializable;

class Archive
{
public:
    enum Mode { store = 0, load = 1 };

    // The buffer holds at least 16 bytes.
    Archive(File *file, Mode mode, int bufferSize = 4096);
    // A storing archive still open writes out its buffer; a failure there
    // can only be logged, so callers Close() to hear of it.
    ~Archive();
    Archive(const Archive &) = delete;
    Archive &operator=(const Archive &) = delete;

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }
    // The file, whose position tells progress (while loading it runs up to
    // one buffer ahead of the values read).
    File *GetFile() const { return m_file; }

    // Storing: writes the buffer to the file (the file itself is not
    // flushed). Loading: gives the bytes read ahead back to the file by
    // seeking, so its position is that of the next value.
    void Flush();
    // Storing: Flush, then detach from the file. Loading: detach; the file
    // stays where reading left it. The file is never closed.
    void Close();
    // Detach without writing or reporting anything.
    void Abort();

    // Raw bytes. Read returns fewer than count only at the end of the data.
    u32 Read(void *buffer, u32 count);
    void Write(const void *buffer, u32 count);
    // Exactly count bytes, or ArchiveException endOfFile.
    void readExact(void *buffer, u32 count);
    // Loading: the bytes still to be read (buffered and in the file) when
    // the file knows its end, so readers can check a stored count before
    // they allocate for it.
    std::optional<u64> BytesLeft() const;
    // Throws endOfFile unless `count` records of `size` bytes can still be
    // there (always passes when the file cannot tell its end).
    void requireBytes(u64 count, u64 size) const;
    QByteArray readBytes(u64 count);

    Archive &operator<<(u8 v);
    Archive &operator<<(u16 v);
    Archive &operator<<(i16 v);
    Archive &operator<<(u32 v);
    Archive &operator<<(i32 v);
    Archive &operator<<(u64 v);
    Archive &operator<<(i64 v);
    Archive &operator<<(float v);
    Archive &operator<<(double v);
    Archive &operator<<(bool v);
    Archive &operator<<(const QString &s);
    // A plain char has no fixed stored width here (say u8 or i32), and a
    // pointer would quietly become a bool.
    Archive &operator<<(char) = delete;
    Archive &operator<<(signed char) = delete;
    template <typename T> Archive &operator<<(const T *) = delete;

    Archive &operator>>(u8 &v);
    Archive &operator>>(u16 &v);
    Archive &operator>>(i16 &v);
    Archive &operator>>(u32 &v);
    Archive &operator>>(i32 &v);
    Archive &operator>>(u64 &v);
    Archive &operator>>(i64 &v);
    Archive &operator>>(float &v);
    Archive &operator>>(double &v);
    Archive &operator>>(bool &v);
    Archive &operator>>(QString &s);
    Archive &operator>>(char &) = delete;
    Archive &operator>>(signed char &) = delete;

    void WriteString(QStringView text);
    QString ReadString();
    // The same string forms with the stored bytes as they are, for fields
    // that hold bytes rather than text (a wide string comes back as UTF-8).
    void WriteStringBytes(QByteArrayView bytes);
    QByteArray ReadStringBytes();

    void WriteCount(u32 count);
    u32 ReadCount();

    // Null, an object already written (its index only), or a new object
    // (its class, then its Serialize). The object's class must be storable.
    void WriteObject(const Serializable *object);
    // A new object is created from its class and read; the caller owns it.
    // An object met again comes back as the same pointer (owned by whoever
    // took it the first time). With expected set, an object of another
    // class is badClass.
    Serializable *ReadObject(const RuntimeClass *expected = nullptr);

private:
    void requireLoading() const;
    void requireStoring() const;
    [[noreturn]] void fail(ArchiveException::Cause cause) const;
    void flushStore();
    // Reads more bytes into the buffer until `wanted` are available or the
    // file ends.
    void fill(qsizetype wanted);
    template <typename T> void writeScalar(T v);
    template <typename T> T readScalar();
    u32 readLengthAfterMarker(bool *utf16);
    QString readUtf16(u32 length);
    void writeClass(const RuntimeClass *cls);
    const RuntimeClass *readClassAfterTag(u16 tag, u32 bigTag, bool big);

    File *m_file;
    Mode m_mode;
    QByteArray m_buffer;
    qsizetype m_cur = 0; // next byte (loading) / bytes buffered (storing)
    qsizetype m_end = 0; // valid bytes in the buffer (loading)

    // One counter for classes and objects; 0 is the null object. Storing
    // counts in m_nextIndex, loading by the size of m_loaded.
    u32 m_nextIndex = 1;
    QHash<const void *, u32> m_storedObjects;
    QHash<const RuntimeClass *, u32> m_storedClasses;
    struct LoadEntry
    {
        const RuntimeClass *cls = nullptr;
        Serializable *object = nullptr;
    };
    std::vector<LoadEntry> m_loaded;
};

} // namespace pf
