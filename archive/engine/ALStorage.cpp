/*
 * Moves bytes, numbers and strings through one buffer: reading runs m_readIndex up to m_validCount
 * and then calls LoadBuffer, writing runs m_writeIndex up to the buffer size and then calls
 * FlushBuffer. Open or Create must come first, since holding a buffer is what makes a storage
 * open. The number and string calls are built on the byte and block calls, which report a short
 * transfer by their result and leave the cause in m_status. Process lets a derived medium run
 * cipher and CRC over the buffer it is moving.
 */
#include "archive/engine/ALStorage.h"

#include "archive/engine/ALCrypto.h"
#include "archive/engine/ALMonitor.h"
#include "archive/engine/ALStrings.h"
#include "strings/VrArchive.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <new>
#include <zlib.h>

// zlib's CRC-32 is the ZIP one; it keeps the register inverted between
// calls, so the register form is turned over on the way in and out.
pf::u32 alCrc32Update(pf::u32 crc, const unsigned char *p, std::size_t n)
{
    // The start register 0xFFFFFFFF turns into 0 here, which is zlib's own start value.
    pf::u32 standard = ~crc;
    while (n > 0) {
        // zlib takes the count as a uInt, so a larger size_t goes in pieces of 1 GiB, each
        // carrying on from the last value.
        const auto chunk = static_cast<uInt>(std::min<std::size_t>(n, 1u << 30));
        standard = static_cast<pf::u32>(::crc32(standard, p, chunk));
        p += chunk;
        n -= chunk;
    }
    return ~standard;
}

ALStorage::ALStorage(const char *name, unsigned bufferSize, ALStorageType type, ALCase caseMode)
    : m_name(name, caseMode)
    , m_storageType(type)
    , m_bufferSize(bufferSize)
{
}

ALStorage::~ALStorage()
{
    // Inside this destructor the derived part is already gone, so only the base Close can run; a
    // medium with bytes to flush has to do so in its own destructor.
    if (IsOpen())
        ALStorage::Close();
}

int ALStorage::WriteStorageObjectData(ALStorage *out)
{
    if (!out)
        return m_status;
    out->WriteGlShort(0);
    return out->m_status;
}

int ALStorage::ReadStorageObjectData(ALStorage *in)
{
    if (!in)
        return m_status;
    short ignored = 0;
    in->ReadGlShort(ignored);
    return in->m_status;
}

int ALStorage::ChangeVolume(int)
{
    return 0;
}

int ALStorage::NextVolume(const char *)
{
    return 0;
}

int ALStorage::allocateBuffer()
{
    m_buffer.reset();
    // With a buffer size of 0 this succeeds without a buffer, and IsOpen stays false.
    if (m_bufferSize == 0)
        return 0;
    m_buffer.reset(new (std::nothrow) unsigned char[m_bufferSize]);
    if (!m_buffer)
        return m_status.SetError(-1200, "%s", ALString(IDS_AL_NOT_ENOUGH_MEMORY));
    return 0;
}

int ALStorage::Open()
{
    if (m_status < 0)
        return m_status;
    if (allocateBuffer() < 0)
        return m_status;
    m_validCount = m_writeIndex = m_readIndex = 0;
    m_bufferPosition = 0;
    // Counting is switched off by Open and Create alike, so InitCrc32 has to be called after them.
    m_crcFlag = false;
    m_crc = 0xFFFFFFFFu;
    return 0;
}

int ALStorage::Create(long)
{
    if (m_status < 0)
        return m_status;
    // Taken over once, here: SetSpanMode must come before Create for IsSpanMode to answer 1
    // (writing a set) instead of -1 (reading one).
    m_spanWriting = m_spanMode;
    m_volumeSize = static_cast<long>(m_requestedVolumeSize);
    m_validCount = m_writeIndex = m_readIndex = 0;
    m_bufferPosition = 0;
    m_size = 0;
    m_crcFlag = false;
    m_crc = 0xFFFFFFFFu;
    m_created = true;
    if (allocateBuffer() < 0)
        return m_status;
    return 0;
}

int ALStorage::Close()
{
    // Bytes still waiting to be written are dropped with the buffer, so a medium flushes before it
    // calls the base. The status survives, and an earlier error is what Close returns.
    releaseBuffer();
    m_validCount = m_writeIndex = m_readIndex = 0;
    m_currentDisk = -1;
    return m_status;
}

int ALStorage::ExpandBufferSize(unsigned n)
{
    if (m_bufferSize >= n)
        return 0;
    if (IsOpen()) {
        std::unique_ptr<unsigned char[]> bigger(new (std::nothrow) unsigned char[n]);
        // Failing to grow is no error: the old buffer and its contents stay in use, and the 0
        // tells the caller that the size is unchanged.
        if (!bigger)
            return 0;
        // Keep what the buffer holds, read or still to be written.
        const int keep = std::max(m_validCount, m_writeIndex);
        if (keep > 0)
            std::memcpy(bigger.get(), m_buffer.get(), static_cast<std::size_t>(keep));
        m_buffer = std::move(bigger);
    }
    m_bufferSize = n;
    return 1;
}

int ALStorage::CreateDirectoryA()
{
    return 0;
}

int ALStorage::GetTempNameInSameDir(char *path, unsigned size)
{
    if (path && size)
        std::memset(path, 0, size);
    return 0;
}

int ALStorage::SetSpanMode(unsigned long size)
{
    // Size 0 only turns spanning on and keeps the requested volume size, so it is accepted while
    // open. A real size is refused then, because Create is what copies it into m_volumeSize.
    if (size == 0) {
        m_spanMode = true;
        return 1;
    }
    if (IsOpen())
        return 0;
    m_spanMode = true;
    // A request for 500 bytes becomes 1024; larger ones are kept as they are.
    m_requestedVolumeSize = std::max(size, 1024ul);
    return 1;
}

void ALStorage::UpdateSpanMode(unsigned short lastDisk)
{
    m_lastDisk = lastDisk;
    // Disks count from 0: a last disk of 0 is a single plain file, while 2 means a set of three
    // volumes.
    m_spanMode = lastDisk != 0;
    if (m_spanMode)
        m_requestedVolumeSize = 0;
}

void ALStorage::SetCurrentDisk(int disk)
{
    // A disk beyond the last one is ignored without an error. Until the last disk is known it is
    // 0xFFFF, which lets every 16-bit number through.
    if (disk <= static_cast<int>(m_lastDisk))
        m_currentDisk = disk;
}

long ALStorage::GetVolumeSize()
{
    return m_spanMode ? m_volumeSize : 0;
}

int ALStorage::GetHandle()
{
    return -1;
}

namespace {
std::atomic<bool> g_stopRequested { false };
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
} // namespace

void ALStorage::RequestStop()
{
    g_stopRequested.store(true, std::memory_order_relaxed);
}

int ALStorage::YieldTime()
{
    return YieldTimeAt(Tell());
}

int ALStorage::YieldTimeAt(long position)
{
    // Nothing here clears the flag, so once it is raised every later yield answers 0, without
    // asking the monitor.
    if (g_stopRequested.load(std::memory_order_relaxed))
        return 0;
    int result = 1;
    if (m_monitor)
        result = m_monitor->Progress(position, *this);

    // Let the thread's events run (the monitor's window lives on them), but
    // not after every buffer: a drain costs more than a 4 KB copy.
    thread_local auto lastPump = std::chrono::steady_clock::time_point();
    const auto now = std::chrono::steady_clock::now();
    // Only the UI thread has events to serve; a job's worker has none.
    const QCoreApplication *app = QCoreApplication::instance();
    // The 20 ms gap limits the drains to about 50 a second, however small the buffers are.
    if (app && QThread::currentThread() == app->thread() && now - lastPump >= std::chrono::milliseconds(20)) {
        lastPump = now;
        const bool dropInput = !m_monitor || m_monitor->m_discard;
        QCoreApplication::processEvents(
            dropInput ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);
    }

    // Asked after the events have run, so that a cancel handled among them can count for this very
    // yield.
    if (result && m_monitor)
        return m_monitor->OperationContinue();
    return result;
}

int ALStorage::ReadChar()
{
    if (m_readIndex >= m_validCount) {
        if (!m_buffer)
            return -1;
        const int r = LoadBuffer(m_bufferPosition);
        if (r < 0)
            return r;
        // A load that brought nothing counts as the end; going on would read past the valid bytes.
        if (r == 0 || m_readIndex >= m_validCount)
            return -1;
    }
    ++m_bytesCounter;
    return m_buffer[m_readIndex++];
}

int ALStorage::WriteChar(int c)
{
    if (!m_buffer)
        return m_status < 0 ? static_cast<int>(m_status) : -1;
    // FlushBuffer has to bring m_writeIndex back below the buffer size, since the store below does
    // not test it again.
    if (m_writeIndex >= static_cast<int>(m_bufferSize)) {
        if (FlushBuffer() < 0 || m_status < 0)
            return m_status < 0 ? static_cast<int>(m_status) : -1;
    }
    m_buffer[m_writeIndex++] = static_cast<unsigned char>(c);
    ++m_bytesCounter;
    // Masked so that a stored byte is never mistaken for an error: WriteChar(-1) stores 255 and
    // answers 255.
    return c & 0xFF;
}

unsigned ALStorage::ReadBuffer(unsigned char *p, unsigned n)
{
    if (!m_buffer)
        return 0;
    unsigned done = 0;
    while (done < n) {
        if (m_readIndex >= m_validCount) {
            // End of data and a failed load both end the loop; the caller sees a short count and
            // looks at m_status to tell them apart.
            const int r = LoadBuffer(m_bufferPosition);
            if (r <= 0 || m_readIndex >= m_validCount)
                break;
        }
        const unsigned chunk
            = std::min<unsigned>(n - done, static_cast<unsigned>(m_validCount - m_readIndex));
        std::memcpy(p + done, m_buffer.get() + m_readIndex, chunk);
        m_readIndex += static_cast<int>(chunk);
        done += chunk;
    }
    m_bytesCounter += done;
    return done;
}

unsigned ALStorage::WriteBuffer(const unsigned char *p, unsigned n)
{
    if (m_status < 0 || !m_buffer)
        return 0;
    unsigned done = 0;
    while (done < n) {
        if (m_writeIndex >= static_cast<int>(m_bufferSize)) {
            if (FlushBuffer() < 0 || m_status < 0)
                break;
        }
        // With 10 bytes free and 25 to write, 10 go in now and the other 15 after a flush.
        const unsigned chunk
            = std::min<unsigned>(n - done, m_bufferSize - static_cast<unsigned>(m_writeIndex));
        std::memcpy(m_buffer.get() + m_writeIndex, p + done, chunk);
        m_writeIndex += static_cast<int>(chunk);
        done += chunk;
    }
    m_bytesCounter += done;
    return done;
}

unsigned ALStorage::WriteBufferAtOnce(const unsigned char *p, unsigned n)
{
    if (!m_spanMode)
        return WriteBuffer(p, n);
    // A volume size of 0 means no limit. With a volume of 1024 bytes and 1000 used, a block of 30
    // does not fit in the 24 left and moves on whole.
    while (m_volumeSize > 0 && VolumeLeft() < static_cast<long>(n)) {
        // A block larger than a whole volume gets a volume of its own size;
        // the test is on this volume, so a fresh volume never moves on again.
        if (m_bufferPosition == 0 && m_writeIndex == 0) {
            m_volumeSize = static_cast<long>(n);
            break;
        }
        // NextVolume must leave the storage at the start of a new volume with the positions reset,
        // as the loop tests the room again.
        if (NextVolume(nullptr) != 0 || m_status < 0)
            return 0;
    }
    return WriteBuffer(p, n);
}

long ALStorage::Tell() const
{
    // m_bufferPosition is the start of the buffer when writing but the end of the loaded bytes
    // when reading. With 4096 flushed and 10 pending the answer is 4106; with 4096 loaded from the
    // start and 100 read it is 4096 - 4096 + 100 = 100.
    if (m_writeIndex)
        return m_bufferPosition + m_writeIndex;
    return m_bufferPosition - m_validCount + m_readIndex;
}

// Reads n bytes for a number; -1 (value 0) when the data end first.
static int readBytes(ALStorage &s, unsigned char *b, int n)
{
    for (int i = 0; i < n; ++i) {
        const int c = s.ReadChar();
        if (c < 0) {
            std::memset(b, 0, static_cast<std::size_t>(n));
            return c < -1 ? c : -1;
        }
        b[i] = static_cast<unsigned char>(c);
    }
    return 0;
}

int ALStorage::ReadPkShort(unsigned short &value)
{
    unsigned char b[2];
    const int r = readBytes(*this, b, 2);
    // Low byte first: the bytes 34 12 give 0x1234, where ReadGlShort gives 0x3412.
    value = static_cast<unsigned short>(b[0] | (b[1] << 8));
    // A storage error takes precedence over the plain -1 for ended data. After a complete read the
    // sticky status is returned, so an older error still shows although value is good.
    return r ? (m_status < 0 ? static_cast<int>(m_status) : r) : static_cast<int>(m_status);
}

int ALStorage::ReadPkShort(short &value)
{
    unsigned short u = 0;
    const int r = ReadPkShort(u);
    value = static_cast<short>(u);
    return r;
}

int ALStorage::WritePkShort(short value)
{
    WriteChar(value & 0xFF);
    WriteChar((value >> 8) & 0xFF);
    return m_status;
}

int ALStorage::ReadPkLong(pf::u32 &value)
{
    unsigned char b[4];
    const int r = readBytes(*this, b, 4);
    value = pf::u32(b[0]) | (pf::u32(b[1]) << 8) | (pf::u32(b[2]) << 16) | (pf::u32(b[3]) << 24);
    return r ? (m_status < 0 ? static_cast<int>(m_status) : r) : static_cast<int>(m_status);
}

int ALStorage::ReadPkLong(pf::i32 &value)
{
    pf::u32 u = 0;
    const int r = ReadPkLong(u);
    value = static_cast<pf::i32>(u);
    return r;
}

int ALStorage::WritePkLong(pf::i32 value)
{
    const auto u = static_cast<pf::u32>(value);
    // Counting the shift up sends the low byte first: -2 goes out as FE FF FF FF, and as FF FF FF
    // FE from WriteGlLong, which counts down.
    for (int shift = 0; shift < 32; shift += 8)
        WriteChar(static_cast<int>((u >> shift) & 0xFF));
    return m_status;
}

int ALStorage::ReadGlShort(unsigned short &value)
{
    unsigned char b[2];
    const int r = readBytes(*this, b, 2);
    value = static_cast<unsigned short>((b[0] << 8) | b[1]);
    return r ? (m_status < 0 ? static_cast<int>(m_status) : r) : static_cast<int>(m_status);
}

int ALStorage::ReadGlShort(short &value)
{
    unsigned short u = 0;
    const int r = ReadGlShort(u);
    value = static_cast<short>(u);
    return r;
}

int ALStorage::WriteGlShort(short value)
{
    WriteChar((value >> 8) & 0xFF);
    WriteChar(value & 0xFF);
    return m_status;
}

int ALStorage::ReadGlLong(pf::u32 &value)
{
    unsigned char b[4];
    const int r = readBytes(*this, b, 4);
    value = (pf::u32(b[0]) << 24) | (pf::u32(b[1]) << 16) | (pf::u32(b[2]) << 8) | pf::u32(b[3]);
    return r ? (m_status < 0 ? static_cast<int>(m_status) : r) : static_cast<int>(m_status);
}

int ALStorage::ReadGlLong(pf::i32 &value)
{
    pf::u32 u = 0;
    const int r = ReadGlLong(u);
    value = static_cast<pf::i32>(u);
    return r;
}

int ALStorage::WriteGlLong(pf::i32 value)
{
    const auto u = static_cast<pf::u32>(value);
    for (int shift = 24; shift >= 0; shift -= 8)
        WriteChar(static_cast<int>((u >> shift) & 0xFF));
    return m_status;
}

int ALStorage::WriteString(const char *s)
{
    // Null is written like an empty text, as a length of 0 with no bytes after it. No terminator
    // is stored; ReadString relies on the length alone.
    const std::size_t length = s ? std::strlen(s) % 65536 : 0;
    WriteGlShort(static_cast<short>(length));
    if (length)
        WriteBuffer(reinterpret_cast<const unsigned char *>(s), static_cast<unsigned>(length));
    return m_status;
}

int ALStorage::ReadString(ALName &name, short length)
{
    // The cast brings back counts above 32767 that became negative in a short: -2 stands for
    // 65534. Only -1 is set apart, to read the length from the storage.
    unsigned count = static_cast<unsigned short>(length);
    if (length == -1) {
        unsigned short stored = 0;
        if (ReadGlShort(stored) != 0)
            return m_status.SetError(
                -1993, "Error reading string lengthin ReadString() for object %s", m_name.GetSafeName());
        count = stored;
    }
    // At most 65535 bytes: the length is a 16-bit field.
    std::string text(count, '\0');
    const unsigned got = count ? ReadBuffer(reinterpret_cast<unsigned char *>(text.data()), count) : 0;
    // A short read is not reported: the text shrinks to the bytes that came and the result is
    // still 0. The name also ends at the first zero byte, because it is assigned as a C string.
    text.resize(got);
    name = text.c_str();
    return 0;
}

void ALStorage::InitCrc32(pf::u32 value)
{
    m_crc = value;
    m_crcFlag = true;
}

pf::u32 ALStorage::GetCrc32()
{
    // Pending written bytes count; a read buffer is left alone.
    if (IsOpen() && m_crcFlag && m_writeIndex)
        FlushBuffer();
    // Fetching the value ends the counting until the next InitCrc32. The register comes back
    // uninverted, so a caller comparing it with a stored ZIP CRC has to invert it.
    m_crcFlag = false;
    return m_crc;
}

int ALStorage::CalcCrc32(pf::u32 &crc)
{
    // The sum must cover the data from the first byte, so a storage that has already moved on is
    // refused.
    if (m_bufferPosition > 0)
        return -1984;
    const bool wasOpen = IsOpen();
    if (!wasOpen && Open() != 0)
        return m_status;
    if (m_status != 0)
        return m_status;
    const bool savedFlag = m_crcFlag;
    const pf::u32 savedCrc = m_crc;
    m_crc = 0xFFFFFFFFu;
    m_crcFlag = true;
    int r;
    do {
        // The loaded bytes are not looked at here: the medium's LoadBuffer is relied on to pass
        // each buffer through Process, which updates m_crc.
        r = LoadBuffer(m_bufferPosition);
    } while (r > 0);
    int result = 0;
    if (r == -1)
        crc = m_crc;
    else
        result = r;
    Seek(0);
    // The storage is back at its start, so a count that was running begins afresh; otherwise the
    // earlier register is put back and counting is off again.
    if (savedFlag) {
        m_crc = 0xFFFFFFFFu;
    } else {
        m_crc = savedCrc;
        m_crcFlag = false;
    }
    if (!wasOpen)
        Close();
    return result;
}

void ALStorage::Process(unsigned n, int reading)
{
    if (!n || !m_buffer)
        return;
    if (m_crypto) {
        if (reading)
            m_crypto->Decrypt(m_buffer.get(), n);
        else
            m_crypto->Encrypt(m_buffer.get(), n);
    }
    // Runs after the cipher and so takes the buffer as that leaves it: decrypted bytes when
    // reading, encrypted ones when writing.
    if (m_crcFlag)
        m_crc = alCrc32Update(m_crc, m_buffer.get(), n);
}

unsigned long ALStorage::ResetBytesCounter()
{
    const unsigned long n = m_bytesCounter;
    m_bytesCounter = 0;
    return n;
}

int ALStorage::IsSpanMode() const
{
    if (!m_spanMode)
        return 0;
    return m_spanWriting ? 1 : -1;
}

long ALStorage::VolumeLeft() const
{
    // Pending bytes count as used: a volume of 2000 with 1500 flushed and 200 waiting has 300
    // left. An overfull volume gives 0, not a negative number.
    return std::max(0L, m_volumeSize - m_bufferPosition - m_writeIndex);
}

unsigned short ALStorage::SetLastDisk(unsigned short disk)
{
    // Changes only while a set is being written, and never to a disk before the current one. The
    // answer is the number in force, which tells the caller whether it was taken.
    if (m_spanWriting && static_cast<int>(disk) >= m_currentDisk)
        m_lastDisk = disk;
    return m_lastDisk;
}

int ALStorage::GetResultingName(char *out, int size) const
{
    const ALName resulting = prefixedName(m_name.GetSafeName());
    const int length = static_cast<int>(resulting.Length());
    if (out && size > 0) {
        // The terminator needs room too: a name of 10 bytes fits from size 11 on. The length is
        // returned either way, so a call with a null buffer measures first.
        if (size > length)
            std::memcpy(out, resulting.GetSafeName(), static_cast<std::size_t>(length) + 1);
        else
            out[0] = '\0';
    }
    return length;
}

const char *ALStorage::ReadCopyright()
{
    return "Velunor Archive class library. Copyright Corvana.";
}

ALName ALStorage::prefixedName(const char *name) const
{
    std::string text = name ? name : "";
    // The prefix is cut without comparing it: removing "in/" (3 bytes) from "in/a.txt" and adding
    // "out/" gives "out/a.txt". A name shorter than the cut leaves just the added prefix.
    const std::size_t cut = m_pathRemovePrefix.Length();
    text.erase(0, std::min(cut, text.size()));
    text.insert(0, m_pathAddPrefix.GetSafeName());
    return ALName(text.c_str(), AL_MIXED);
}
