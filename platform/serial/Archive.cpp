/*
 * Moves values between memory and a file through one buffer, and keeps object graphs intact by
 * numbering classes and objects as they pass. Scalars, strings, counts and objects are built on
 * Read and Write, which check the direction and decide between buffer and file. Storing looks
 * numbers up by address in two hashes; loading uses the position in one vector, so both sides must
 * hand out numbers in the same order. WriteObject and ReadObject call the object's Serialize,
 * which may call back into the same archive for nested objects. A storing archive should end with
 * Close, since the destructor can only log a failed write.
 */
#include "platform/serial/Archive.h"

#include "platform/core/CodePage.h"
#include "platform/serial/RuntimeClass.h"
#include "platform/serial/SerialLogging_p.h"
#include "platform/serial/Serializable.h"

#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>

namespace pf {

namespace {

// The first 16 bits of an object record fall into ranges: 1 to 0x7FFE is an object index, 0x8001
// to 0xFFFE a class index with the top bit set. 0x7FFF announces a 32-bit tag, in which
// kBigClassTag plays the part of the top bit.
constexpr u16 kNullTag = 0x0000;
constexpr u16 kBigObjectTag = 0x7FFF;
constexpr u16 kClassTag = 0x8000;
constexpr u16 kNewClassTag = 0xFFFF;
constexpr u32 kBigClassTag = 0x80000000u;

// Bytes read per step when a length from the data says how many follow.
constexpr qsizetype kChunk = 64 * 1024;

} // namespace

Archive::Archive(File *file, Mode mode, int bufferSize)
    : m_file(file)
    , m_mode(mode)
{
    m_buffer.resize(std::max(bufferSize, 16));
    // With this entry in place the vector's size is the next free index, matching m_nextIndex,
    // which starts at 1.
    m_loaded.push_back(LoadEntry {}); // index 0: the null object
}

Archive::~Archive()
{
    if (!m_file || m_mode != store)
        return;
    // An exception leaving a destructor would end the program, so a pf::Exception stops here.
    try {
        flushStore();
    } catch (const Exception &e) {
        qCWarning(lcSerial) << "archive over" << m_file->filePath()
                            << "lost its buffered bytes on destruction:" << e.message();
    }
}

void Archive::fail(ArchiveException::Cause cause) const
{
    // A detached archive has no file to name, so the exception then carries an empty path.
    throw ArchiveException(cause, m_file ? m_file->filePath() : QString());
}

void Archive::requireLoading() const
{
    // The file is tested before the mode, so a closed or aborted archive reports genericException
    // whatever its direction was.
    if (!m_file)
        fail(ArchiveException::genericException);
    if (m_mode != load)
        fail(ArchiveException::writeOnly);
}

void Archive::requireStoring() const
{
    if (!m_file)
        fail(ArchiveException::genericException);
    if (m_mode != store)
        fail(ArchiveException::readOnly);
}

void Archive::flushStore()
{
    if (m_cur > 0) {
        const qsizetype n = m_cur;
        // Cleared before the write, so when Write throws, a later Close or the destructor does not
        // send the same bytes a second time.
        m_cur = 0;
        m_file->Write(m_buffer.constData(), u32(n));
    }
}

void Archive::Flush()
{
    if (!m_file)
        fail(ArchiveException::genericException);
    if (m_mode == store) {
        flushStore();
        return;
    }
    // With 4096 bytes buffered and 100 of them consumed, the file is moved back by 3996. The class
    // and object numbers stay as they are.
    const qsizetype unread = m_end - m_cur;
    m_cur = m_end = 0;
    if (unread > 0)
        m_file->Seek(-i64(unread), File::current);
}

void Archive::Close()
{
    if (!m_file)
        return;
    // If this throws, the archive stays attached, but its buffer already counts as empty.
    if (m_mode == store)
        flushStore();
    m_file = nullptr;
    m_cur = m_end = 0;
}

void Archive::Abort()
{
    m_file = nullptr;
    m_cur = m_end = 0;
}

// ---- raw bytes

std::optional<u64> Archive::BytesLeft() const
{
    requireLoading();
    const std::optional<u64> left = m_file->knownRemaining();
    if (!left)
        return std::nullopt;
    // The file's own position is past the buffered bytes, so they have to be added.
    return *left + u64(m_end - m_cur);
}

void Archive::requireBytes(u64 count, u64 size) const
{
    const std::optional<u64> left = BytesLeft();
    // Dividing avoids the overflow that count * size could have. With 10 bytes left and a size of
    // 4, the limit is 2 records, so a count of 3 fails.
    if (left && size > 0 && count > *left / size)
        fail(ArchiveException::endOfFile);
}

void Archive::fill(qsizetype wanted)
{
    // Unread bytes move to the front to make the whole rest of the buffer free for reading.
    if (m_cur > 0) {
        std::memmove(m_buffer.data(), m_buffer.constData() + m_cur, size_t(m_end - m_cur));
        m_end -= m_cur;
        m_cur = 0;
    }
    while (m_end < wanted) {
        // Asks for as much as fits, not just what is wanted, so following small reads need no file
        // access. The wanted size must not exceed the buffer; Read keeps to this by calling here
        // only for less than a buffer.
        const u32 got = m_file->Read(m_buffer.data() + m_end, u32(m_buffer.size() - m_end));
        if (got == 0)
            break;
        m_end += got;
    }
}

u32 Archive::Read(void *buffer, u32 count)
{
    requireLoading();
    char *out = static_cast<char *>(buffer);
    qsizetype done = 0;
    const qsizetype total = qsizetype(count);
    while (done < total) {
        // The file is touched only once the buffer is used up, which keeps the bytes in order.
        // With a 4096-byte buffer holding 10 bytes, a read of 5000 copies those 10 and asks the
        // file directly for the other 4990.
        if (m_cur == m_end) {
            const qsizetype left = total - done;
            if (left >= m_buffer.size()) {
                // Large reads bypass the buffer.
                const u32 got = m_file->Read(out + done, u32(left));
                if (got == 0)
                    break;
                done += got;
                continue;
            }
            fill(left);
            // Still empty after filling means the end of the file; the caller gets the shorter
            // count.
            if (m_cur == m_end)
                break;
        }
        const qsizetype n = std::min(total - done, m_end - m_cur);
        std::memcpy(out + done, m_buffer.constData() + m_cur, size_t(n));
        m_cur += n;
        done += n;
    }
    return u32(done);
}

void Archive::readExact(void *buffer, u32 count)
{
    if (Read(buffer, count) != count)
        fail(ArchiveException::endOfFile);
}

QByteArray Archive::readBytes(u64 count)
{
    requireLoading();
    // Only the part beyond the buffer has to come from the file, so that part alone is compared
    // with what the file still holds.
    const u64 buffered = u64(m_end - m_cur);
    if (count > buffered) {
        const std::optional<u64> left = m_file->knownRemaining();
        if (left && count - buffered > *left)
            fail(ArchiveException::endOfFile);
    }
    // Keeps the conversion to qsizetype below from overflowing, also when the file cannot tell its
    // end.
    if (count > u64(std::numeric_limits<qsizetype>::max() / 2))
        fail(ArchiveException::endOfFile);
    QByteArray out;
    const qsizetype total = qsizetype(count);
    while (out.size() < total) {
        const qsizetype old = out.size();
        // A count of 150000 is read as 65536, 65536 and 18928 bytes. If the data ends early,
        // readExact throws before the next chunk is allocated.
        const qsizetype n = std::min(kChunk, total - old);
        out.resize(old + n);
        readExact(out.data() + old, u32(n));
    }
    return out;
}

void Archive::Write(const void *buffer, u32 count)
{
    requireStoring();
    const char *in = static_cast<const char *>(buffer);
    qsizetype n = qsizetype(count);
    // Buffered bytes go out first, so a large block written directly cannot overtake them. A block
    // smaller than the buffer then starts the emptied buffer.
    if (n > m_buffer.size() - m_cur) {
        flushStore();
        if (n >= m_buffer.size()) {
            m_file->Write(in, count);
            return;
        }
    }
    std::memcpy(m_buffer.data() + m_cur, in, size_t(n));
    m_cur += n;
}

// ---- scalars

template <typename T> void Archive::writeScalar(T v)
{
    // The swap to little-endian happens on a copy, so the stored bytes are the same on a
    // big-endian machine.
    const T le = qToLittleEndian(v);
    Write(&le, sizeof le);
}

template <typename T> T Archive::readScalar()
{
    T v;
    readExact(&v, sizeof v);
    return qFromLittleEndian(v);
}

Archive &Archive::operator<<(u8 v)
{
    Write(&v, 1);
    return *this;
}
Archive &Archive::operator<<(u16 v)
{
    writeScalar(v);
    return *this;
}
Archive &Archive::operator<<(i16 v)
{
    writeScalar(v);
    return *this;
}
Archive &Archive::operator<<(u32 v)
{
    writeScalar(v);
    return *this;
}
Archive &Archive::operator<<(i32 v)
{
    writeScalar(v);
    return *this;
}
Archive &Archive::operator<<(u64 v)
{
    writeScalar(v);
    return *this;
}
Archive &Archive::operator<<(i64 v)
{
    writeScalar(v);
    return *this;
}
Archive &Archive::operator<<(float v)
{
    // The bit pattern is stored, not a converted number, so NaN payloads and negative zero are
    // kept in the file.
    writeScalar(std::bit_cast<u32>(v));
    return *this;
}
Archive &Archive::operator<<(double v)
{
    writeScalar(std::bit_cast<u64>(v));
    return *this;
}
Archive &Archive::operator<<(bool v)
{
    writeScalar(i32(v ? 1 : 0));
    return *this;
}
Archive &Archive::operator<<(const QString &s)
{
    WriteString(s);
    return *this;
}

Archive &Archive::operator>>(u8 &v)
{
    readExact(&v, 1);
    return *this;
}
Archive &Archive::operator>>(u16 &v)
{
    v = readScalar<u16>();
    return *this;
}
Archive &Archive::operator>>(i16 &v)
{
    v = readScalar<i16>();
    return *this;
}
Archive &Archive::operator>>(u32 &v)
{
    v = readScalar<u32>();
    return *this;
}
Archive &Archive::operator>>(i32 &v)
{
    v = readScalar<i32>();
    return *this;
}
Archive &Archive::operator>>(u64 &v)
{
    v = readScalar<u64>();
    return *this;
}
Archive &Archive::operator>>(i64 &v)
{
    v = readScalar<i64>();
    return *this;
}
Archive &Archive::operator>>(float &v)
{
    v = std::bit_cast<float>(readScalar<u32>());
    return *this;
}
Archive &Archive::operator>>(double &v)
{
    v = std::bit_cast<double>(readScalar<u64>());
    return *this;
}
Archive &Archive::operator>>(bool &v)
{
    // Any nonzero number loads as true, though storing writes just 0 or 1.
    v = readScalar<i32>() != 0;
    return *this;
}
Archive &Archive::operator>>(QString &s)
{
    s = ReadString();
    return *this;
}

// ---- strings and counts

void Archive::WriteString(QStringView text)
{
    WriteStringBytes(cp::toSystem(text));
}

// Picks the shortest form: 254 bytes need the length byte FE, 300 bytes are written behind FF 2C
// 01. The 16-bit form ends at 0xFFFD because 0xFFFE marks UTF-16 and 0xFFFF leads to the 32-bit
// form.
void Archive::WriteStringBytes(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    if (n < 0xFF) {
        *this << u8(n);
    } else if (n < 0xFFFE) {
        *this << u8(0xFF) << u16(n);
    } else {
        // The 32-bit form cannot say 0xFFFFFFFF or more.
        if (u64(n) >= 0xFFFFFFFFu)
            fail(ArchiveException::genericException);
        *this << u8(0xFF) << u16(0xFFFF) << u32(n);
    }
    // The view of an empty text may have no data at all.
    if (n > 0)
        Write(bytes.constData(), u32(n));
}

// After a first byte of 0xFF: the 16-bit length, the UTF-16 marker, or the
// 32-bit form.
u32 Archive::readLengthAfterMarker(bool *utf16)
{
    const u16 w = readScalar<u16>();
    if (w == 0xFFFE) {
        if (!utf16)
            fail(ArchiveException::genericException); // a second marker
        *utf16 = true;
        const u8 b = readScalar<u8>();
        // The length after the marker starts again with one byte: FF FE FF 03 means three UTF-16
        // units. Passing null limits the recursion to one level, as a further marker then fails.
        return b < 0xFF ? b : readLengthAfterMarker(nullptr);
    }
    if (w < 0xFFFF)
        return w;
    return readScalar<u32>();
}

QString Archive::ReadString()
{
    bool utf16 = false;
    const u8 b = readScalar<u8>();
    const u32 length = b < 0xFF ? b : readLengthAfterMarker(&utf16);
    if (!utf16) {
        const QByteArray bytes = readBytes(length);
        // A text that begins with U+FEFF keeps it: the decoder would take it
        // for a byte-order mark and the text would shrink at every load.
        return cp::fromSystemKeepingBom(bytes);
    }
    return readUtf16(length);
}

QString Archive::readUtf16(u32 length)
{
    // Widened before doubling, since a length of 0x80000000 or more would wrap in 32 bits. The
    // bytes are read before the string is allocated, so a false length fails first.
    const QByteArray raw = readBytes(u64(length) * 2);
    QString s(qsizetype(length), Qt::Uninitialized);
    for (u32 i = 0; i < length; ++i)
        s[qsizetype(i)] = QChar(qFromLittleEndian<u16>(raw.constData() + 2 * qsizetype(i)));
    return s;
}

QByteArray Archive::ReadStringBytes()
{
    bool utf16 = false;
    const u8 b = readScalar<u8>();
    const u32 length = b < 0xFF ? b : readLengthAfterMarker(&utf16);
    if (!utf16)
        return readBytes(length);
    // The result's size can differ from the stored length, which counts UTF-16 units here.
    return readUtf16(length).toUtf8();
}

void Archive::WriteCount(u32 count)
{
    // 0xFFFF itself takes the long form, six bytes in total, because its 16-bit value is the
    // escape.
    if (count < 0xFFFF)
        *this << u16(count);
    else
        *this << u16(0xFFFF) << count;
}

u32 Archive::ReadCount()
{
    const u16 w = readScalar<u16>();
    return w < 0xFFFF ? w : readScalar<u32>();
}

// ---- objects

void Archive::writeClass(const RuntimeClass *cls)
{
    const auto it = m_storedClasses.constFind(cls);
    if (it != m_storedClasses.constEnd()) {
        const u32 index = it.value();
        // Index 0x7FFF must take the long form: with the class bit added it would read as 0xFFFF,
        // the tag of a new class.
        if (index < kBigObjectTag)
            *this << u16(kClassTag | index);
        else
            *this << kBigObjectTag << u32(kBigClassTag | index);
        return;
    }
    const QByteArrayView name = cls->className();
    *this << kNewClassTag << cls->schema() << u16(name.size());
    Write(name.data(), u32(name.size()));
    // The class takes its number before the object that introduced it. In a fresh archive the
    // first object's class is 1 and the object 2; a second object of that class is 3.
    m_storedClasses.insert(cls, m_nextIndex++);
}

void Archive::WriteObject(const Serializable *object)
{
    requireStoring();
    if (!object) {
        *this << kNullTag;
        return;
    }
    // Identity is the address, so a stored object must stay alive until storing ends; another
    // object at the same address would be written as a reference to the first.
    const auto it = m_storedObjects.constFind(object);
    if (it != m_storedObjects.constEnd()) {
        const u32 index = it.value();
        if (index < kBigObjectTag)
            *this << u16(index);
        else
            *this << kBigObjectTag << index;
        return;
    }
    const RuntimeClass *cls = object->GetRuntimeClass();
    // The name's length is stored in 16 bits, and a class that cannot be stored is refused before
    // its tag is written.
    if (!cls->isSerializable() || cls->className().size() > 0xFFFF)
        fail(ArchiveException::badClass);
    writeClass(cls);
    // Numbered before its record, so the record may point back at it.
    m_storedObjects.insert(object, m_nextIndex++);
    // Serialize serves both directions and therefore is not const.
    const_cast<Serializable *>(object)->Serialize(*this);
}

const RuntimeClass *Archive::readClassAfterTag(u16 tag, u32 bigTag, bool big)
{
    if (tag == kNewClassTag) {
        const u16 schema = readScalar<u16>();
        const u16 length = readScalar<u16>();
        const QByteArray name = readBytes(length);
        const RuntimeClass *cls = RuntimeClass::fromName(name);
        if (!cls || !cls->isSerializable())
            fail(ArchiveException::badClass);
        if (cls->schema() != schema)
            fail(ArchiveException::badSchema);
        // Takes the index that writeClass gave the class when storing, before the object gets its
        // own.
        m_loaded.push_back(LoadEntry { cls, nullptr });
        return cls;
    }
    const u32 index = big ? (bigTag & ~kBigClassTag) : u32(tag & ~kClassTag);
    // Object entries carry a class too, so an entry with an object set is refused as a class
    // reference. Entries cleared after a failed read have neither and are refused as well.
    if (index == 0 || index >= m_loaded.size() || !m_loaded[index].cls || m_loaded[index].object)
        fail(ArchiveException::badIndex);
    return m_loaded[index].cls;
}

Serializable *Archive::ReadObject(const RuntimeClass *expected)
{
    requireLoading();
    const u16 tag = readScalar<u16>();
    u32 bigTag = 0;
    bool isClass = false;
    // Tested first because 0x7FFF lacks the class bit and would otherwise pass for an object
    // index.
    if (tag == kBigObjectTag) {
        bigTag = readScalar<u32>();
        isClass = bigTag & kBigClassTag;
    } else {
        isClass = tag & kClassTag;
    }

    if (!isClass) {
        const u32 index = tag == kBigObjectTag ? bigTag : tag;
        if (index == 0)
            return nullptr;
        if (index >= m_loaded.size() || !m_loaded[index].object)
            fail(ArchiveException::badIndex);
        Serializable *object = m_loaded[index].object;
        // The type is checked on references too, as the object may first have been read with
        // another expected class.
        if (expected && !object->IsKindOf(expected))
            fail(ArchiveException::badClass);
        return object;
    }

    const RuntimeClass *cls = readClassAfterTag(tag, bigTag, tag == kBigObjectTag);
    if (expected && !cls->isDerivedFrom(expected))
        fail(ArchiveException::badClass);
    std::unique_ptr<Serializable> object(cls->createObject());
    if (!object)
        fail(ArchiveException::badClass);
    // Kept as an index, because nested ReadObject calls can grow the vector and move its entries.
    const std::size_t slot = m_loaded.size();
    // Entered before Serialize so that the record can refer back to its own object, as in a cycle.
    m_loaded.push_back(LoadEntry { cls, object.get() });
    try {
        object->Serialize(*this);
    } catch (...) {
        // The half-read object goes; a later reference to it is badIndex.
        m_loaded[slot].object = nullptr;
        // The entry is emptied, not removed, so the numbers of entries added after it do not
        // shift.
        m_loaded[slot].cls = nullptr;
        throw;
    }
    // The table keeps a plain pointer, so the caller must keep the object alive while later
    // records may refer to it.
    return object.release();
}

} // namespace pf
