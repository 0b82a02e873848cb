#include "archive/engine/zip/ALPkArchive.h"

#include "archive/engine/ALCopyCompressor.h"
#include "archive/engine/ALCopyDecompressor.h"
#include "archive/engine/ALDisk_p.h"
#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALFile.h"
#include "archive/engine/ALMonitor.h"
#include "archive/engine/ALOpenFiles.h"
#include "archive/engine/ALPathHelpers.h"
#include "archive/engine/ALStorage.h"
#include "archive/engine/ALStrings.h"
#include "archive/engine/ALToolKit.h"
#include "archive/engine/zip/ALPkCompressor.h"
#include "archive/engine/zip/ALPkDecompressor.h"
#include "archive/engine/zip/ROZurEzaruz.h"
#include "archive/engine/zip/ZipLogging.h"
#include "archive/engine/zip/ahead/ALZipExtractAhead.h"
#include "archive/engine/zip/ahead/ALZipWorkAhead.h"
#include "platform/core/CodePage.h"
#include "platform/fs/ReplaceFile.h"
#include "strings/VrArchive.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

const unsigned char ALPkArchive::s_szLocalSignature[4] = { 0x50, 0x4B, 0x03, 0x04 };
const unsigned char ALPkArchive::s_szSignature[4] = { 0x50, 0x4B, 0x01, 0x02 };
const unsigned char ALPkArchive::s_szCDSignature[4] = { 0x50, 0x4B, 0x05, 0x06 };
const unsigned char ALPkArchive::s_szExtHeaderSignature[4] = { 0x50, 0x4B, 0x07, 0x08 };

namespace {

constexpr int kLocalHeaderSize = 30;
constexpr int kCentralHeaderSize = 46;
constexpr int kEndRecordSize = 22;
constexpr int kDescriptorSize = 16;
constexpr long kSearchWindow = 66000;
constexpr unsigned kMaxNameLength = 260;
constexpr unsigned short kFlagEncrypted = 0x0001;
constexpr unsigned short kFlagDescriptor = 0x0008;
constexpr unsigned short kFlagUtf8 = 0x0800;
constexpr pf::u32 kZip32Limit = 0xFFFFFFFFu;
// Version made by: Unix (3) in the high byte, format version 2.0 in the low.
constexpr unsigned kMadeByUnix = (3u << 8) | 20u;

// The Unix mode of a member as the central header's external attributes
// carry it in their high half: type and permission bits.
pf::u32 unixMode(const ALFileAttributes &a)
{
    const bool folder = a.Directory() != 0;
    pf::u32 mode = 0;
    if (a.UnixBitsPresent()) {
        mode = static_cast<pf::u32>(a.UnixMode());
    } else {
        mode = folder ? 0755 : 0644;
        if (a.ReadOnly())
            mode &= ~0222u;
    }
    return mode | (folder ? 0040000u : 0100000u);
}

// Reads the size and time of an input that is not open yet, for a header
// written before its data.
void knowInput(ALStorage &in)
{
    if (in.IsOpen() || in.m_timeDate.Valid())
        return;
    const short was = in.m_readOnly;
    in.m_readOnly = 1;
    if (in.Open() == 0)
        in.Close();
    in.m_readOnly = was;
}

void put16(std::string &b, unsigned v)
{
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void put32(std::string &b, pf::u32 v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

void put64(std::string &b, pf::u64 v)
{
    put32(b, static_cast<pf::u32>(v));
    put32(b, static_cast<pf::u32>(v >> 32));
}

void putBytes(std::string &b, const unsigned char *p, std::size_t n)
{
    if (n)
        b.append(reinterpret_cast<const char *>(p), n);
}

unsigned get16(const unsigned char *p)
{
    return static_cast<unsigned>(p[0]) | (static_cast<unsigned>(p[1]) << 8);
}

pf::u32 get32(const unsigned char *p)
{
    return get16(p) | (static_cast<pf::u32>(get16(p + 2)) << 16);
}

unsigned writeAtOnce(ALStorage &storage, const std::string &record)
{
    return storage.WriteBufferAtOnce(
        reinterpret_cast<const unsigned char *>(record.data()), static_cast<unsigned>(record.size()));
}

// A member's local header is written after its data, when CRC and sizes are
// known. Its room is filled with zeros through the write buffer, and the
// header put there while the buffer holds it: small members then cost no
// write of their own, and a memory block is never sought past its end. The
// stub, kept small, seeks past the room and back.
void reserveHeader(ALStorage &s, long length)
{
#ifndef AL_SELF_EXTRACTOR_STUB
    // Writing, or the buffer empty (no read bytes in it).
    if (s.IsOpen() && (s.writeIndex() > 0 || (s.validCount() == 0 && s.readIndex() == 0))) {
        static const unsigned char zeros[512] = {};
        while (length > 0 && s.m_status >= 0) {
            const unsigned n = static_cast<unsigned>(std::min<long>(length, sizeof zeros));
            s.WriteBuffer(zeros, n);
            length -= n;
        }
        return;
    }
#endif
    s.Seek(s.Tell() + length);
}

bool headerInBuffer(ALStorage &s, long position, const std::string &header)
{
#ifndef AL_SELF_EXTRACTOR_STUB
    const long at = position - s.bufferPosition();
    if (s.IsSpanMode() == 0 && s.writeIndex() > 0 && at >= 0
        && position + static_cast<long>(header.size()) <= s.Tell()) {
        std::memcpy(s.buffer() + at, header.data(), header.size());
        return true;
    }
#endif
    return false;
}

// Engine type of a member from its method and flags; every other method
// gives its own number.
int engineTypeOf(unsigned method, unsigned flags)
{
    const int option = static_cast<int>((flags >> 1) & 3);
    switch (method) {
    case 0:
        return AL_COMPRESSION_ZIP_STORED;
    case 1:
        return AL_COMPRESSION_ZIP_SHRUNK;
    case 6:
        return AL_COMPRESSION_ZIP_IMPLODE + option;
    case 8:
        return AL_COMPRESSION_ZIP_DEFLATE + option;
    default:
        return static_cast<int>(method);
    }
}

// The decompressor of a member that cannot be extracted: it keeps the
// member's method, so the member is listed and copied as it is, and refuses
// to decompress with the reason.
class ALPkUnextractable : public ALDecompressor
{
public:
    ALPkUnextractable(int type, unsigned method, int code, std::string text)
        : ALDecompressor(static_cast<ALCompressionType>(type), "Not extractable")
        , m_method(method)
        , m_code(code)
        , m_text(std::move(text))
    {
    }
    ALDecompressor *Clone(int type) const override
    {
        if (type != AL_COMPRESSION_ANY && type != m_compressionType)
            return nullptr;
        return new (std::nothrow) ALPkUnextractable(m_compressionType, m_method, m_code, m_text);
    }
    int Decompress(ALStorage &, ALStorage &, long, long) override { return refuse(); }
    int refuse() { return m_status.SetError(m_code, "%s", m_text.c_str()); }

    unsigned m_method;
    int m_code;
    std::string m_text;
};

std::string format(const char *fmt, const char *a, const char *b = nullptr)
{
    char buffer[2048];
    std::snprintf(buffer, sizeof buffer, fmt, a, b);
    return buffer;
}

// The text of a name read from a directory, as bytes of the system code page.
// Zip programs on Unix store the locale's bytes without the UTF-8 flag, so a
// Unix-made name that is valid UTF-8 is taken as such (as unzip shows it);
// names made elsewhere are in the DOS code page.
bool madeOnUnix(unsigned madeOn)
{
    constexpr unsigned kUnix = 3, kMacOsX = 19;
    return madeOn == kUnix || madeOn == kMacOsX;
}

std::string nameFromZip(const std::string &raw, bool utf8, unsigned madeOn, bool *unixUtf8)
{
    const QByteArrayView bytes(raw.data(), static_cast<qsizetype>(raw.size()));
    *unixUtf8 = !utf8 && madeOnUnix(madeOn) && pf::cp::isValidUtf8(bytes);
    utf8 = utf8 || *unixUtf8;
    const QString text = utf8 ? pf::cp::fromSystem(bytes) : pf::cp::fromOem(bytes);
    const QByteArray out = pf::cp::toSystem(text);
    return std::string(out.constData(), static_cast<std::size_t>(out.size()));
}

#ifndef AL_SELF_EXTRACTOR_STUB
// Where a member's local header and data lie in its volume. (Not in the
// self-extractor: it opens only the archive behind itself, which came with
// the program, and its fixed size has no room for the check.)
struct Span
{
    unsigned disk;
    pf::u32 start;
    pf::u64 end; // past the header, the name and the compressed data
    ALEntry *entry;
    unsigned method;
};

// (qsort: the self-extractor stub has no room for a sort of its own.)
int bySpanStart(const void *pa, const void *pb)
{
    const auto &a = *static_cast<const Span *>(pa);
    const auto &b = *static_cast<const Span *>(pb);
    if (a.disk != b.disk)
        return a.disk < b.disk ? -1 : 1;
    return a.start < b.start ? -1 : a.start > b.start ? 1 : 0;
}
#endif

bool sameDiskFileName(const char *a, const char *b)
{
    const std::string pa = alDiskPath(a);
    const std::string pb = alDiskPath(b);
    if (pa == pb)
        return true;
    struct stat sa
    {
    }, sb {};
    return ::stat(pa.c_str(), &sa) == 0 && ::stat(pb.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev
        && sa.st_ino == sb.st_ino;
}

} // namespace

#ifndef AL_SELF_EXTRACTOR_STUB
namespace {
// The members worth compressing ahead: disk files with deflate (levels 1
// to 9: the stored blocks of level 0 are cut by the job's buffer size) or
// stored, without encryption.
ALWorkAhead *zipWorkAhead(ALArchive &, ALEntryList &list, int threads)
{
    std::vector<alzip::AheadMember> members;
    for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry()) {
        if (!e->GetMark() || !e->m_storage || e->m_crypto || e->m_storage->m_status < 0
            || !dynamic_cast<ALFile *>(e->m_storage))
            continue;
        alzip::AheadMember m;
        if (const auto *pk = dynamic_cast<const ALPkCompressor *>(e->m_compressor)) {
            if (pk->m_level < 1 || pk->m_level > 9)
                continue;
            m.level = pk->m_level;
            m.windowBits = pk->m_windowBits;
            m.memLevel = pk->m_memLevel;
        } else if (dynamic_cast<const ALCopyCompressor *>(e->m_compressor)) {
            m.copy = true;
        } else {
            continue;
        }
        m.entry = e;
        m.path = alDiskPath(e->m_storage->m_name.GetSafeName());
        members.push_back(std::move(m));
    }
    return alzip::startWorkAhead(std::move(members), threads);
}

// Stored and deflated members unpack ahead; Shrink, Implode and the others
// stay on the job's thread.
bool unpacksAhead(const ALEntry &e)
{
    const ALDecompressor *d = e.m_decompressor;
    if (!d)
        return false;
    const int type = d->m_compressionType;
    if (type == AL_COMPRESSION_COPY || type == AL_COMPRESSION_ZIP_STORED)
        return dynamic_cast<const ALCopyDecompressor *>(d) != nullptr;
    return type >= AL_COMPRESSION_ZIP_DEFLATE && type <= AL_COMPRESSION_ZIP_DEFLATE_SUPERFAST
        && dynamic_cast<const ALPkDecompressor *>(d) != nullptr;
}

ALExtractAhead *zipExtractAhead(ALArchive &archive, ALEntryList &list, int threads)
{
    return alzip::startExtractAhead(archive, list, threads, &unpacksAhead);
}
} // namespace
#endif

ALPkArchive::ALPkArchive(const char *name)
    : ALArchive(new ALFile(name, 4096, AL_IGNORE_CASE), 1)
{
    m_version = 32;
#ifndef AL_SELF_EXTRACTOR_STUB
    m_workAhead = &zipWorkAhead;
    m_extractAhead = &zipExtractAhead;
#endif
}

ALPkArchive::ALPkArchive(ALStorage &storage)
    : ALArchive(&storage, 0)
{
    m_version = 32;
#ifndef AL_SELF_EXTRACTOR_STUB
    m_workAhead = &zipWorkAhead;
    m_extractAhead = &zipExtractAhead;
#endif
}

ALPkArchive::~ALPkArchive() = default;

ALArchive *ALPkArchive::NewUpdateArchive(const char *name)
{
    return new (std::nothrow) ALPkArchive(name);
}

const char *ALPkArchive::archiveName() const
{
    return m_storage ? m_storage->m_name.GetSafeName() : "";
}

void ALPkArchive::failRecord()
{
    if (m_storage->m_status < 0)
        m_status = m_storage->m_status;
    else
        m_status.SetError(-1980, ALString(IDS_AL_BAD_CENTRAL_DIRECTORY_RECORD), archiveName());
}

int ALPkArchive::IsMultivolumeArchive()
{
    return m_storage ? m_storage->IsSpanMode() : 0;
}

// --- Reading -------------------------------------------------------------

int ALPkArchive::LocateEcd()
{
    ALStorage &s = *m_storage;
    m_ecdPosition = -1;
    const long size = s.GetSize();
    const long window = std::min(size, kSearchWindow);
    std::vector<unsigned char> tail(static_cast<std::size_t>(std::max(window, 0L)));
    if (window >= kEndRecordSize && s.Seek(size - window) == 0
        && s.ReadBuffer(tail.data(), static_cast<unsigned>(window)) == static_cast<unsigned>(window)) {
        const long base = size - window;
        // A comment can hold the signature itself. The end record is the
        // last one whose directory ends where the record begins; failing
        // that (data put in front of the archive), the last one whose
        // comment reaches the end of the file.
        for (int rule = 0; rule < 2 && m_ecdPosition < 0; ++rule) {
            for (long i = window - kEndRecordSize; i >= 0; --i) {
                const unsigned char *p = tail.data() + i;
                if (std::memcmp(p, s_szCDSignature, 4) != 0)
                    continue;
                const long position = base + i;
                const bool accepted = rule == 0
                    ? static_cast<long>(get32(p + 16)) + static_cast<long>(get32(p + 12)) == position
                    : position + kEndRecordSize + static_cast<long>(get16(p + 20)) == size;
                if (accepted) {
                    m_ecdPosition = position;
                    break;
                }
            }
        }
        if (m_ecdPosition >= 0)
            return 0;
    }
    if (s.m_status < 0) {
        m_status = s.m_status;
        return m_status;
    }
    return m_status.SetError(-1980, ALString(IDS_AL_NO_END_OF_CENTRAL_DIRECTORY), archiveName());
}

int ALPkArchive::ReadEcd()
{
    ALStorage &s = *m_storage;
    unsigned char record[kEndRecordSize];
    if (s.Seek(m_ecdPosition) != 0 || s.ReadBuffer(record, kEndRecordSize) != kEndRecordSize)
        return s.m_status;
    m_readThisDisk = static_cast<unsigned short>(get16(record + 4));
    m_readDirStartDisk = static_cast<unsigned short>(get16(record + 6));
    m_readEntriesOnDisk = static_cast<unsigned short>(get16(record + 8));
    m_readTotalEntries = static_cast<unsigned short>(get16(record + 10));
    m_readDirSize = get32(record + 12);
    m_directoryOffset = static_cast<long>(get32(record + 16));
    // The comment may be cut short by the end of the file; only what is
    // there is read.
    const long room = std::max(0L, s.GetSize() - (m_ecdPosition + kEndRecordSize));
    const unsigned length = static_cast<unsigned>(std::min<long>(get16(record + 20), room));
    std::string comment(length, '\0');
    if (length)
        comment.resize(s.ReadBuffer(reinterpret_cast<unsigned char *>(comment.data()), length));
    m_comment = comment.c_str();
    readZip64Locator();
    s.UpdateSpanMode(m_readThisDisk);
    s.SetCurrentDisk(m_readThisDisk);
    return 0;
}

// Archives of more than 65,535 members (Info-ZIP, python) put a ZIP64 end
// record and its locator between the directory and the end record. Only
// reading: its directory offset and size serve where the 32-bit fields are
// saturated; no member over 4 GB is read and none is written.
void ALPkArchive::readZip64Locator()
{
    static const unsigned char locatorSig[4] = { 0x50, 0x4B, 0x06, 0x07 };
    static const unsigned char endSig[4] = { 0x50, 0x4B, 0x06, 0x06 };
    ALStorage &s = *m_storage;
    if (m_ecdPosition < 20)
        return;
    unsigned char locator[20];
    if (s.Seek(m_ecdPosition - 20) != 0 || s.ReadBuffer(locator, 20) != 20
        || std::memcmp(locator, locatorSig, 4) != 0) {
        s.ClearError();
        return;
    }
    const pf::u64 at = pf::u64(get32(locator + 8)) | (pf::u64(get32(locator + 12)) << 32);
    unsigned char end[56];
    if (at > pf::u64(m_ecdPosition) || s.Seek(long(at)) != 0 || s.ReadBuffer(end, 56) != 56
        || std::memcmp(end, endSig, 4) != 0) {
        s.ClearError();
        return;
    }
    const pf::u64 dirSize = pf::u64(get32(end + 40)) | (pf::u64(get32(end + 44)) << 32);
    const pf::u64 dirOffset = pf::u64(get32(end + 48)) | (pf::u64(get32(end + 52)) << 32);
    if (m_readDirSize == 0xFFFFFFFFu && dirSize < 0xFFFFFFFFu)
        m_readDirSize = pf::u32(dirSize);
    if (pf::u32(m_directoryOffset) == 0xFFFFFFFFu && dirOffset < 0x7FFFFFFFu)
        m_directoryOffset = long(dirOffset);
}

int ALPkArchive::findEcd()
{
    ALStorage &s = *m_storage;
    if (s.m_status < 0)
        return m_status = s.m_status;
    if (LocateEcd() < 0)
        return m_status;
    ReadEcd();
    if (s.m_status < 0)
        return m_status = s.m_status;
    return 0;
}

#ifndef AL_SELF_EXTRACTOR_STUB
// A member whose records hold the start of another one (a bomb made of one
// stream that many members point into, or a member whose size runs into the
// next) is not extracted: its data are not its own. unzip and 7z refuse such
// members too. The others stay extractable.
namespace {

void refuseOverlappingMembers(std::vector<Span> &spans, const char *archive)
{
    if (spans.size() < 2)
        return;
    std::qsort(spans.data(), spans.size(), sizeof(Span), bySpanStart);
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const Span &m = spans[i];
        const bool holdsNext
            = i + 1 < spans.size() && spans[i + 1].disk == m.disk && spans[i + 1].start < m.end;
        const bool sharesStart = i > 0 && spans[i - 1].disk == m.disk && spans[i - 1].start == m.start;
        if (!holdsNext && !sharesStart)
            continue;
        ALEntry &e = *m.entry;
        if (dynamic_cast<ALPkUnextractable *>(e.m_decompressor))
            continue;
        auto *refused = new (std::nothrow) ALPkUnextractable(e.m_decompressor->m_compressionType, m.method,
            -1980, format(ALString(IDS_AL_BAD_CENTRAL_DIRECTORY_RECORD), archive));
        if (!refused)
            continue;
        delete e.m_decompressor;
        e.m_decompressor = refused;
    }
}

} // namespace
#endif

int ALPkArchive::ReadDirectory(ALEntryList &list)
{
    ALMonitor &monitor = list.GetMonitor();
    monitor.ArchiveOperation(AL_OP_DIR_READ_BEGIN, this, nullptr);
    ALOpenInputFile guard(*m_storage);
    ALStorage &s = *m_storage;
    if (findEcd() < 0)
        return m_status;
    // An end record that puts the directory past itself is damaged.
    if (m_readThisDisk == 0 && m_readDirStartDisk == 0
        && static_cast<long>(m_directoryOffset) + static_cast<long>(m_readDirSize) > m_ecdPosition) {
        return m_status.SetError(-1980, ALString(IDS_AL_BAD_CENTRAL_DIRECTORY_RECORD), archiveName());
    }
    // Storages without volumes (memory) answer only Seek.
    const int seek = s.IsSpanMode() == 0 && m_readDirStartDisk == 0
        ? s.Seek(m_directoryOffset)
        : s.SeekVolume(m_readDirStartDisk, m_directoryOffset);
    if (seek != 0 || s.m_status < 0) {
        if (s.m_status < 0)
            m_status = s.m_status;
        else
            m_status.SetError(-1980, ALString(IDS_AL_BAD_CENTRAL_DIRECTORY_RECORD), archiveName());
        return m_status;
    }

    const ALToolKit &kit = list.GetToolKit();
    int count = 0;
#ifndef AL_SELF_EXTRACTOR_STUB
    std::vector<Span> spans;
#endif
    for (;;) {
        unsigned char sig[4];
        if (s.ReadBuffer(sig, 4) != 4) {
            failRecord();
            break;
        }
        // The end record, or the ZIP64 end record or its locator before it,
        // ends the directory.
        if (std::memcmp(sig, s_szCDSignature, 4) == 0
            || (sig[0] == 0x50 && sig[1] == 0x4B && sig[2] == 0x06 && (sig[3] == 0x06 || sig[3] == 0x07)))
            break;
        if (std::memcmp(sig, s_szSignature, 4) != 0) {
            m_status.SetError(-1980, ALString(IDS_AL_BAD_CENTRAL_DIRECTORY_RECORD), archiveName());
            break;
        }
        unsigned char h[kCentralHeaderSize - 4];
        if (s.ReadBuffer(h, sizeof h) != sizeof h) {
            failRecord();
            break;
        }
        const unsigned flags = get16(h + 4);
        const unsigned method = get16(h + 6);
        const unsigned time = get16(h + 8);
        const unsigned date = get16(h + 10);
        const pf::u32 crc = get32(h + 12);
        const pf::u32 compressedSize = get32(h + 16);
        const pf::u32 size = get32(h + 20);
        const unsigned nameLength = get16(h + 24);
        const unsigned extraLength = get16(h + 26);
        const unsigned commentLength = get16(h + 28);
        const unsigned disk = get16(h + 30);
        const pf::u32 external = get32(h + 34);
        const pf::u32 offset = get32(h + 38);

        std::string rawName(nameLength, '\0');
        std::vector<unsigned char> extra(extraLength);
        std::string comment(commentLength, '\0');
        if (s.ReadBuffer(reinterpret_cast<unsigned char *>(rawName.data()), nameLength) != nameLength
            || s.ReadBuffer(extra.data(), extraLength) != extraLength
            || s.ReadBuffer(reinterpret_cast<unsigned char *>(comment.data()), commentLength)
                != commentLength) {
            failRecord();
            break;
        }
        bool unixUtf8 = false;
        const std::string name = nameFromZip(rawName, (flags & kFlagUtf8) != 0, h[1], &unixUtf8);

        const int type = engineTypeOf(method, flags);
        // Method numbers from 100 on would be taken for engine types.
        const bool known = method < 100;
        ALDecompressor *decompressor = known ? kit.CreateDecompressor(type) : nullptr;
        ALCompressor *compressor = known ? kit.CreateCompressor(type) : nullptr;
        if (nameLength >= kMaxNameLength || name.empty() || !decompressor) {
            // Only this member is unextractable; it stays listed with its method.
            delete decompressor;
            std::string why;
            int code;
            if (nameLength >= kMaxNameLength) {
                code = -1972;
                why = format(ALString(IDS_AL_ENTRY_PATH_TOO_LONG), archiveName(), name.c_str());
            } else if (name.empty()) {
                code = -1980;
                why = format(ALString(IDS_AL_BAD_CENTRAL_DIRECTORY_RECORD), archiveName());
            } else {
                code = -1998;
                why = format(ALString(IDS_AL_NO_DECOMPRESSION_ENGINE_FOR_FILE), name.c_str());
            }
            decompressor = new (std::nothrow) ALPkUnextractable(type, method, code, why);
        }
        ALStorage *storage = kit.CreateStorageObject("", AL_CLONE_ANY);
        if (!storage) {
            delete decompressor;
            delete compressor;
            m_status.SetError(-1997, ALString(IDS_AL_STORAGE_OBJECT_FAILURE), archiveName());
            break;
        }
        ALCrypto *crypto = nullptr;
        if (flags & kFlagEncrypted) {
            const unsigned char check
                = static_cast<unsigned char>((flags & kFlagDescriptor) ? (time >> 8) : (crc >> 24));
            crypto = new (std::nothrow) ROZurEzaruz(check, nullptr);
        }
        ALEntry *entry = (decompressor && (crypto || !(flags & kFlagEncrypted))) ? new (std::nothrow)
                             ALEntry(list, storage, compressor, decompressor, crypto)
                                                                                 : nullptr;
        if (!entry) {
            delete storage;
            delete compressor;
            delete decompressor;
            delete crypto;
            m_status.SetError(-1999, "%s", ALString(IDS_AL_NOT_ENOUGH_MEMORY));
            break;
        }
        if (flags & kFlagEncrypted)
            entry->SetEncrypted();
        else
            entry->ClearEncrypted();
        entry->m_flags |= kReadFlagsKept | (static_cast<unsigned>(flags) << kReadFlagsShift);
        if (unixUtf8)
            entry->m_flags |= kUnixUtf8Name;

        struct tm tm
        {
        };
        tm.tm_year = static_cast<int>(date / 512 + 80);
        tm.tm_mon = static_cast<int>((date >> 5) & 15) - 1;
        tm.tm_mday = static_cast<int>(date & 31);
        tm.tm_hour = static_cast<int>((time >> 11) & 31);
        tm.tm_min = static_cast<int>((time >> 5) & 63);
        tm.tm_sec = static_cast<int>((time & 31) * 2);
        storage->m_timeDate.SetTimeDate(&tm);

        entry->m_crc32 = ~crc;
        entry->m_compressedSize = static_cast<long>(compressedSize);
        storage->SetSize(static_cast<long>(size));
        entry->m_diskNumber = static_cast<unsigned short>(disk);
        entry->m_position = static_cast<long>(offset);
        // A member made on Unix keeps its permission bits; a name that ends
        // in '/' is a folder even without the folder attribute (jar writes
        // its folders so).
        const pf::u32 unixType = (external >> 16) & 0170000u;
        const bool folder
            = (external & 0x10) || unixType == 0040000u || (!name.empty() && name.back() == '/');
        ALFileAttributes attributes;
        attributes.SetFromWinOSAttributes((external & 0xFF) | (folder ? 0x10 : 0));
        if (madeOnUnix(h[1]) && (unixType == 0100000u || unixType == 0040000u))
            attributes.SetUnixMode((external >> 16) & 0777u);
        storage->m_attributes = attributes;
        storage->m_name = name.c_str();
        if (extraLength)
            entry->SetExtraDataCD(extra.data(), static_cast<unsigned short>(extraLength));
        if (commentLength)
            entry->SetComment(comment.c_str());
        ++count;
        if (s.m_status < 0) {
            m_status = s.m_status;
            break;
        }
        monitor.VerboseMessage(AL_OP_DIR_ENTRY_READ, "%s", name.c_str());
        // An entry handed to the list's reader is gone: only what stays is
        // checked for overlaps (a listing needs no refusal, a job reads its
        // own list).
        const bool handedOver = list.EntryRead(entry);
#ifndef AL_SELF_EXTRACTOR_STUB
        // Saturated fields (their numbers are in a ZIP64 extra) are not compared.
        if (!handedOver && compressedSize != kZip32Limit && offset != kZip32Limit)
            spans.push_back({ disk, offset, pf::u64(offset) + kLocalHeaderSize + nameLength + compressedSize,
                entry, method });
#else
        (void)handedOver;
#endif
    }
#ifndef AL_SELF_EXTRACTOR_STUB
    if (m_status >= 0)
        refuseOverlappingMembers(spans, archiveName());
#endif
    monitor.ArchiveOperation(AL_OP_DIR_READ_END, this, nullptr);
    return m_status < 0 ? m_status.GetStatusCode() : count;
}

int ALPkArchive::Extract(ALEntryList &list)
{
    // Members the directory reader could not make extractable carry their
    // reason into their storage's status and sit out the job; the job's
    // status scan then reports the first of them.
    std::vector<ALEntry *> refused;
    for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry()) {
        auto *u = dynamic_cast<ALPkUnextractable *>(e->m_decompressor);
        if (!u || !e->GetMark() || !e->m_storage || e->m_storage->m_attributes.Directory())
            continue;
        u->refuse();
        e->m_storage->m_status = u->m_status;
        e->ClearMark();
        refused.push_back(e);
    }
    const int result = ALArchive::Extract(list);
    for (ALEntry *e : refused)
        e->SetMark();
    return result;
}

int ALPkArchive::readLocalHeader(ALEntry &entry, bool keepExtra)
{
    ALStorage &s = *m_storage;
    unsigned char h[kLocalHeaderSize];
    if (s.ReadBuffer(h, kLocalHeaderSize) != kLocalHeaderSize)
        return -1;
    const unsigned nameLength = get16(h + 26);
    const unsigned extraLength = get16(h + 28);
    unsigned char scratch[4096];
    for (unsigned left = nameLength; left > 0;) {
        const unsigned n = std::min<unsigned>(left, sizeof scratch);
        if (s.ReadBuffer(scratch, n) != n)
            return -1;
        left -= n;
    }
    std::vector<unsigned char> extra(extraLength);
    if (s.ReadBuffer(extra.data(), extraLength) != extraLength)
        return -1;
    if (keepExtra)
        entry.SetExtraDataLD(extra.data(), static_cast<unsigned short>(extraLength));
    return 0;
}

void ALPkArchive::PreDecompress(ALEntry &entry)
{
    // Nothing is checked here: a damaged header shows in the member's CRC.
    readLocalHeader(entry, false);
}

void ALPkArchive::PreCopyInput(ALEntry &entry)
{
    readLocalHeader(entry, true);
}

// --- Writing -------------------------------------------------------------

ALPkArchive::StoredName ALPkArchive::storedName(const ALEntry &entry) const
{
    const ALName full = entry.GetFullPath();
    const char *bytes = full.GetSafeName();
    const std::size_t length = std::strlen(bytes);
    // Plain ASCII is the same in every code page; any other name goes in
    // UTF-8 with bit 11, which the extractors on Linux show as written.
    StoredName name;
#ifndef AL_SELF_EXTRACTOR_STUB
    if (std::none_of(bytes, bytes + length, [](char c) { return (c & 0x80) != 0; })) {
        name.bytes.assign(bytes, std::min<std::size_t>(length, 0xFFFF));
        return name;
    }
#endif
    const QString text = pf::cp::fromSystem(QByteArrayView(bytes, static_cast<qsizetype>(length)));
    const QByteArray out = text.toUtf8();
    name.utf8 = std::any_of(out.begin(), out.end(), [](char c) { return (c & 0x80) != 0; });
    name.bytes.assign(out.constData(), static_cast<std::size_t>(out.size()));
    if (name.bytes.size() > 0xFFFF)
        name.bytes.resize(0xFFFF);
    return name;
}

bool ALPkArchive::keepsDescriptor(const ALEntry &entry) const
{
    // An enciphered member read with bit 3 has its header checked against
    // the time, so its copies keep bit 3 (and a descriptor after the data).
    if (!(entry.m_flags & kReadFlagsKept) || !entry.GetEncrypted())
        return false;
    return ((entry.m_flags >> kReadFlagsShift) & kFlagDescriptor) != 0;
}

unsigned short ALPkArchive::GetDirFlagAndMethod(ALEntry &entry, int descriptor, unsigned short &method)
{
    return flagsAndMethod(entry, descriptor, method, storedName(entry).utf8);
}

unsigned short ALPkArchive::flagsAndMethod(
    ALEntry &entry, int descriptor, unsigned short &method, bool utf8Name)
{
    unsigned short flags = 0;
    const ALEngine *engine = entry.m_compressor ? static_cast<const ALEngine *>(entry.m_compressor)
                                                : static_cast<const ALEngine *>(entry.m_decompressor);
    if (const auto *u = dynamic_cast<const ALPkUnextractable *>(engine);
        u && u->m_compressionType == static_cast<int>(u->m_method)) {
        // A method without engine: written back as read, with its option bits.
        method = static_cast<unsigned short>(u->m_method);
        if (entry.m_flags & kReadFlagsKept)
            flags |= static_cast<unsigned short>((entry.m_flags >> kReadFlagsShift) & 0x0006);
    } else if (!engine) {
        method = 0xFFFF;
    } else {
        const int type = engine->m_compressionType;
        if (type == AL_COMPRESSION_COPY || type == AL_COMPRESSION_ZIP_STORED) {
            method = 0;
        } else if (type == AL_COMPRESSION_ZIP_SHRUNK) {
            method = 1;
        } else if (type >= AL_COMPRESSION_ZIP_IMPLODE && type <= AL_COMPRESSION_ZIP_IMPLODE_LAST) {
            method = 6;
            flags |= static_cast<unsigned short>((type - AL_COMPRESSION_ZIP_IMPLODE) << 1);
        } else if (type >= AL_COMPRESSION_ZIP_DEFLATE && type <= AL_COMPRESSION_ZIP_DEFLATE_SUPERFAST) {
            method = 8;
            int option = type - AL_COMPRESSION_ZIP_DEFLATE;
            if (const auto *c = dynamic_cast<const ALPkCompressor *>(engine))
                option = c->m_option;
            else if (const auto *d = dynamic_cast<const ALPkDecompressor *>(engine))
                option = d->m_option;
            flags |= static_cast<unsigned short>((option & 3) << 1);
        } else {
            method = 0xFFFF;
        }
    }
    if (entry.GetEncrypted())
        flags |= kFlagEncrypted;
    if (descriptor || keepsDescriptor(entry))
        flags |= kFlagDescriptor;
    if (utf8Name && !(entry.m_flags & kUnixUtf8Name))
        flags |= kFlagUtf8;
    return flags;
}

std::string ALPkArchive::localHeader(ALEntry &entry, const StoredName &name, int descriptor, bool complete)
{
    unsigned short method = 0;
    const unsigned short flags = flagsAndMethod(entry, descriptor, method, name.utf8);
    ALStorage &in = *entry.m_storage;
    std::string h;
    h.reserve(kLocalHeaderSize + name.bytes.size() + entry.m_localExtraLength);
    putBytes(h, s_szLocalSignature, 4);
    put16(h, 20);
    put16(h, flags);
    put16(h, method);
    put16(h, in.m_timeDate.GetDosTime());
    put16(h, in.m_timeDate.GetDosDate());
    // Written before the data (a spanned set): CRC and sizes follow in the
    // data descriptor, and the header holds zeros, as flag bit 3 says.
    put32(h, complete ? ~entry.m_crc32 : 0);
    put32(h, complete ? static_cast<pf::u32>(entry.m_compressedSize) : 0);
    put32(h, complete ? static_cast<pf::u32>(in.GetSize()) : 0);
    put16(h, static_cast<unsigned>(name.bytes.size()));
    put16(h, entry.m_localExtraLength);
    h += name.bytes;
    putBytes(h, entry.m_localExtra, entry.m_localExtraLength);
    return h;
}

void ALPkArchive::PreCreate()
{
    if (m_storage->IsSpanMode() == 1)
        m_storage->WriteBufferAtOnce(s_szExtHeaderSignature, 4);
    m_expectedDirSize = 0;
    m_encryptedEntries = 0;
    m_firstWrittenEntry = nullptr;
    m_headerDisk = -1;
    m_entriesOnHeaderDisk = 0;
    m_writingSpanned = m_storage->IsSpanMode() == 1;
    m_descriptorsRemoved = false;
}

void ALPkArchive::PreCompress(ALEntry &entry)
{
    ALStorage &s = *m_storage;
    StoredName name = storedName(entry);
    const long headerLength
        = kLocalHeaderSize + static_cast<long>(name.bytes.size()) + entry.m_localExtraLength;
    if (s.IsSpanMode() == 1) {
        knowInput(*entry.m_storage);
        const bool descriptor = spanDescriptor(entry);
        const std::string h = localHeader(entry, name, descriptor ? 1 : 0, !descriptor);
        writeAtOnce(s, h);
        entry.m_position = s.Tell() - static_cast<long>(h.size());
        entry.m_diskNumber = static_cast<unsigned short>(std::max(0, s.GetCurrentDisk()));
        if (static_cast<int>(entry.m_diskNumber) == m_headerDisk) {
            ++m_entriesOnHeaderDisk;
        } else {
            m_headerDisk = static_cast<short>(entry.m_diskNumber);
            m_entriesOnHeaderDisk = 1;
        }
    } else {
        // The header follows in PostCompress, when CRC and sizes are known.
        reserveHeader(s, headerLength);
    }
    const char *comment = entry.GetComment();
    m_expectedDirSize += static_cast<pf::u32>(name.bytes.size() + (comment ? std::strlen(comment) : 0)
        + entry.m_centralExtraLength + kCentralHeaderSize);
    if (entry.GetEncrypted())
        ++m_encryptedEntries;
    // The same name goes into the header after the data.
    m_pendingName = std::move(name);
    m_pendingNameOf = &entry;
}

void ALPkArchive::writeDescriptor(ALEntry &entry)
{
    std::string d;
    putBytes(d, s_szExtHeaderSignature, 4);
    put32(d, ~entry.m_crc32);
    put32(d, static_cast<pf::u32>(entry.m_compressedSize));
    put32(d, static_cast<pf::u32>(entry.m_storage->GetSize()));
    writeAtOnce(*m_storage, d);
}

void ALPkArchive::PostCompress(ALEntry &entry)
{
    ALStorage &s = *m_storage;
    const StoredName name = m_pendingNameOf == &entry ? std::move(m_pendingName) : storedName(entry);
    m_pendingNameOf = nullptr;
    const long headerLength
        = kLocalHeaderSize + static_cast<long>(name.bytes.size()) + entry.m_localExtraLength;

    long size;
    const int disk = std::max(0, s.GetCurrentDisk());
    if (disk == static_cast<int>(entry.m_diskNumber)) {
        size = s.Tell() - entry.m_position;
    } else {
        const long volume = s.GetVolumeSize();
        size = volume - entry.m_position + volume * (disk - static_cast<int>(entry.m_diskNumber) - 1)
            + s.Tell();
        m_entriesOnHeaderDisk = 0;
    }
    entry.m_compressedSize = size - headerLength;

    // ZIP records hold 32-bit sizes and offsets: a member past them would be
    // written with wrong numbers, so the job fails instead.
    if (static_cast<unsigned long>(entry.m_compressedSize) > kZip32Limit
        || static_cast<unsigned long>(entry.m_storage->GetSize()) > kZip32Limit
        || static_cast<unsigned long>(s.Tell()) > kZip32Limit) {
        m_status.SetError(-1992, ALString(IDS_AL_WRITE_ERROR), archiveName());
        return;
    }

    const int spanning = s.IsSpanMode();
    if ((spanning != 0 && spanDescriptor(entry)) || keepsDescriptor(entry))
        writeDescriptor(entry);
    if (spanning != 1) {
        const long back = s.Tell();
        const std::string h = localHeader(entry, name, 0, true);
        if (!headerInBuffer(s, entry.m_position, h)) {
            s.Seek(entry.m_position);
            writeAtOnce(s, h);
            s.Seek(back);
        }
    } else if (!m_firstWrittenEntry) {
        m_firstWrittenEntry = &entry;
    }
    if (s.m_status < 0 && m_status >= 0)
        m_status = s.m_status;
}

void ALPkArchive::PreWriteDir()
{
    ALStorage &s = *m_storage;
    s.FlushBuffer();
    if (s.IsSpanMode() == 1 && m_selfExtracting) {
        if (!endSelfExtractingSet())
            return;
    } else if (s.IsSpanMode() == 1 && s.GetCurrentDisk() == 0) {
        int n = 0;
        for (ALEntry *e = m_firstWrittenEntry; e; e = e->GetNextEntry())
            if (e->GetMark())
                ++n;
        const long room = std::max(0L, s.GetVolumeSize() - s.bufferPosition() - s.writeIndex());
        const long before = static_cast<long>(m_expectedDirSize);
        const long c = static_cast<long>(std::strlen(GetComment()));
        m_expectedDirSize = static_cast<pf::u32>(before + c + kEndRecordSize);
        if (room >= before + c + 18 + 16L * m_encryptedEntries - 16L * n)
            RemoveDataDescr();
    }
    m_writeDirOffset = s.Tell();
    m_writeDirStartDisk = static_cast<unsigned short>(std::max(0, s.GetCurrentDisk()));
    m_writeDirSize = 0;
    m_writeEntriesOnDisk = 0;
}

void ALPkArchive::WriteDirEntry(ALEntry &entry)
{
    ALStorage &s = *m_storage;
    if (entry.m_pathFlags & ALEntry::StripOnInsert)
        entry.m_storage->m_name.StripPath();
    const StoredName name = storedName(entry);
    const char *comment = entry.GetComment();
    const std::size_t commentLength = comment ? std::min<std::size_t>(std::strlen(comment), 0xFFFF) : 0;
    unsigned short method = 0;
    const unsigned short flags
        = flagsAndMethod(entry, writtenWithDescriptor(entry) ? 1 : 0, method, name.utf8);
    ALStorage &in = *entry.m_storage;

    std::string h;
    h.reserve(kCentralHeaderSize + name.bytes.size() + entry.m_centralExtraLength + commentLength);
    putBytes(h, s_szSignature, 4);
    put16(h, kMadeByUnix);
    put16(h, 20);
    put16(h, flags);
    put16(h, method);
    put16(h, in.m_timeDate.GetDosTime());
    put16(h, in.m_timeDate.GetDosDate());
    put32(h, ~entry.m_crc32);
    put32(h, static_cast<pf::u32>(entry.m_compressedSize));
    put32(h, static_cast<pf::u32>(in.GetSize()));
    put16(h, static_cast<unsigned>(name.bytes.size()));
    put16(h, entry.m_centralExtraLength);
    put16(h, static_cast<unsigned>(commentLength));
    put16(h, entry.m_diskNumber);
    put16(h, 0);
    put32(h, (unixMode(in.m_attributes) << 16) | (in.m_attributes.GetWinOSAttributes() & 0xFF));
    put32(h, static_cast<pf::u32>(entry.m_position));
    h += name.bytes;
    putBytes(h, entry.m_centralExtra, entry.m_centralExtraLength);
    if (commentLength)
        h.append(comment, commentLength);

    const int diskBefore = s.GetCurrentDisk();
    writeAtOnce(s, h);
    m_writeDirSize += static_cast<pf::u32>(h.size());
    if (s.GetCurrentDisk() == diskBefore) {
        ++m_writeEntriesOnDisk;
    } else {
        m_writeEntriesOnDisk = 1;
        if (m_jobCount == 1) {
            m_writeDirOffset = 0;
            m_writeDirStartDisk = static_cast<unsigned short>(s.GetCurrentDisk());
        }
    }
    if (s.m_status < 0 && m_status >= 0)
        m_status = s.m_status;
}

void ALPkArchive::PostWriteDir()
{
    ALStorage &s = *m_storage;
    std::string comment = GetComment();
    if (comment.size() > 0xFFFF) {
        qCWarning(lcArchiveZip) << "archive comment cut to 65535 bytes";
        comment.resize(0xFFFF);
    }
    // From 65,535 members on, the count is in a ZIP64 end record (with its
    // locator) and the end record's count fields say so; a spanned set of
    // that many is refused rather than written with a wrapped count.
#ifndef AL_SELF_EXTRACTOR_STUB
    const bool zip64 = m_jobCount >= 0xFFFF;
#else
    const bool zip64 = false; // it writes no archive
#endif
    if (zip64 && s.IsSpanMode() != 0) {
        m_status.SetError(-1992, ALString(IDS_AL_WRITE_ERROR), archiveName());
        return;
    }
    if (zip64) {
        const pf::u64 at = static_cast<pf::u64>(s.Tell());
        const pf::u64 count = static_cast<pf::u64>(m_jobCount);
        std::string z;
        put32(z, 0x06064B50u);
        put64(z, 44); // the record's size after this field
        put16(z, (kMadeByUnix & 0xFF00u) | 45u);
        put16(z, 45);
        put32(z, 0);
        put32(z, 0);
        put64(z, count);
        put64(z, count);
        put64(z, m_writeDirSize);
        put64(z, static_cast<pf::u64>(m_writeDirOffset));
        put32(z, 0x07064B50u);
        put32(z, 0);
        put64(z, at);
        put32(z, 1);
        writeAtOnce(s, z);
    }
    auto record = [&](int thisDisk) {
        std::string r;
        putBytes(r, s_szCDSignature, 4);
        put16(r, static_cast<unsigned>(thisDisk));
        put16(r, m_writeDirStartDisk);
        put16(r, zip64 ? 0xFFFFu : m_writeEntriesOnDisk);
        put16(r, zip64 ? 0xFFFFu : static_cast<unsigned>(m_jobCount));
        put32(r, m_writeDirSize);
        put32(r, static_cast<pf::u32>(m_writeDirOffset));
        put16(r, static_cast<unsigned>(comment.size()));
        r += comment;
        return r;
    };
    const int diskBefore = std::max(0, s.GetCurrentDisk());
    std::string r = record(diskBefore);
    writeAtOnce(s, r);
    const int diskAfter = std::max(0, s.GetCurrentDisk());
    if (diskAfter != diskBefore) {
        // The record went to a new volume: it is written again there with
        // that volume's numbers.
        if (m_jobCount != 0) {
            m_writeEntriesOnDisk = 0;
        } else {
            m_writeDirStartDisk = static_cast<unsigned short>(diskAfter);
            m_writeDirOffset = 0;
        }
        const long at = s.Tell() - static_cast<long>(r.size());
        if (s.writeIndex() >= static_cast<int>(r.size())) {
            s.setWriteIndex(s.writeIndex() - static_cast<int>(r.size()));
        } else {
            s.FlushBuffer();
            s.Seek(at);
        }
        r = record(diskAfter);
        writeAtOnce(s, r);
    }
    s.FlushBuffer();

    if (!m_selfExtracting && s.IsSpanMode() != 0) {
        // The last volume was written under its numbered name; it takes the
        // archive's own name.
        auto *file = dynamic_cast<ALFile *>(&s);
        if (file) {
            const std::string own = s.m_name.GetSafeName();
            const std::string volume = file->fileInUse();
            const long position = s.Tell();
            const int disk = s.GetCurrentDisk();
            s.Close();
            if (volume != own
                && ::rename(alDiskPath(volume.c_str()).c_str(), alDiskPath(own.c_str()).c_str()) != 0) {
                const int err = errno;
                s.m_status.SetError(-1996, ALString(IDS_AL_RENAME_FAILURE), volume.c_str(), own.c_str(),
                    alReason(err).c_str());
            }
            if (s.m_status >= 0 && s.Open() == 0) {
                s.SetCurrentDisk(disk);
                s.Seek(position);
            }
        }
    }
    if (s.m_status < 0 && m_status >= 0)
        m_status = s.m_status;
}

bool ALPkArchive::writtenWithDescriptor(const ALEntry &entry) const
{
    // Enciphered members keep their descriptor when a set is made plain:
    // their header was checked against the time, which bit 3 asks for.
    return m_writingSpanned && spanDescriptor(entry) && (!m_descriptorsRemoved || entry.GetEncrypted());
}

bool ALPkArchive::spanDescriptor(const ALEntry &entry) const
{
    // A copied enciphered member keeps the check its header was made with:
    // read without bit 3, it goes with CRC and sizes in its header (both
    // known from its directory) and without a descriptor.
    return !(entry.GetEncrypted() && (entry.m_flags & kReadFlagsKept) && !keepsDescriptor(entry));
}

long ALPkArchive::compactMembers(int fromFd, long end, int toFd, long base)
{
    std::vector<ALEntry *> entries;
    for (ALEntry *e = m_firstWrittenEntry; e; e = e->GetNextEntry())
        if (e->GetMark())
            entries.push_back(e);

    // Positioned reads and writes only. In place (one descriptor for both
    // files) the data move down over the 4-byte marker and the descriptors,
    // and every chunk is read before anything is written over it.
    std::vector<unsigned char> chunk(65536);
    long writeAt = 0;
    std::vector<long> positions;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ALEntry &e = *entries[i];
        const long from = e.m_position;
        const long next = i + 1 < entries.size() ? entries[i + 1]->m_position : end;
        const bool keep = e.GetEncrypted() != 0 || !spanDescriptor(e);
        const long length = next - from - (keep ? 0 : kDescriptorSize);
        if ((fromFd == toFd && from < writeAt) || length < kLocalHeaderSize)
            return -1;
        for (long done = 0; done < length;) {
            const std::size_t n
                = static_cast<std::size_t>(std::min<long>(length - done, static_cast<long>(chunk.size())));
            if (::pread(fromFd, chunk.data(), n, from + done) != static_cast<ssize_t>(n))
                return -1;
            if (done == 0 && !keep) {
                const unsigned flags = get16(chunk.data() + 6) & ~kFlagDescriptor;
                chunk[6] = static_cast<unsigned char>(flags & 0xFF);
                chunk[7] = static_cast<unsigned char>(flags >> 8);
                std::string sizes;
                put32(sizes, ~e.m_crc32);
                put32(sizes, static_cast<pf::u32>(e.m_compressedSize));
                put32(sizes, static_cast<pf::u32>(e.m_storage->GetSize()));
                std::memcpy(chunk.data() + 14, sizes.data(), 12);
            }
            if (::pwrite(toFd, chunk.data(), n, base + writeAt + done) != static_cast<ssize_t>(n))
                return -1;
            done += static_cast<long>(n);
        }
        positions.push_back(base + writeAt);
        writeAt += length;
    }
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i]->m_position = positions[i];
    m_descriptorsRemoved = true;
    return base + writeAt;
}

int ALPkArchive::RemoveDataDescr()
{
    ALStorage &s = *m_storage;
    const int fd = s.GetHandle();
    if (fd < 0)
        return 0;
    s.FlushBuffer();
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
        return 0;
    const long end = compactMembers(fd, static_cast<long>(st.st_size), fd, 0);
    if (end < 0 || ::ftruncate(fd, end) != 0)
        return 0;
    s.Seek(end);
    return 1;
}

// --- Self-extracting programs and spanned copies -------------------------

namespace {

// The file a disk storage writes to now: its volume, else its name.
std::string currentFileOf(ALStorage &s)
{
    if (auto *f = dynamic_cast<ALFile *>(&s))
        return alDiskPath(f->fileInUse());
    return alDiskPath(s.m_name.GetSafeName());
}

} // namespace

void ALPkArchive::reopenOn(const std::string &name, int disk)
{
    ALStorage &s = *m_storage;
    s.Close();
    s.m_name = name.c_str();
    if (auto *f = dynamic_cast<ALFile *>(&s))
        f->setVolumeFileName(ALName());
    s.EndSpanMode(disk);
    if (s.Open() == 0)
        s.Seek(s.GetSize());
    s.EndSpanMode(disk);
}

bool ALPkArchive::endSelfExtractingSet()
{
    ALStorage &s = *m_storage;
    std::string name = s.m_name.GetSafeName();
    name.erase(static_cast<std::size_t>(Path_FindExtension(name.c_str()) - name.c_str()));
    const std::string programName = name + ".exe";
    ALFile program(programName.c_str(), 4096, AL_IGNORE_CASE);
    if (program.Create() < 0) {
        m_status = program.m_status;
        return false;
    }
    if (AddSelfExtractingCode(&program) < 0) {
        program.Close();
        return false;
    }
    program.FlushBuffer();
    const long stub = program.Tell();
    const long room = s.VolumeLeft();
    const long comment = static_cast<long>(std::strlen(GetComment()));
    const long directory = static_cast<long>(m_expectedDirSize) + comment + kEndRecordSize;
    m_expectedDirSize = static_cast<pf::u32>(directory);
    long n = 0;
    for (ALEntry *e = m_firstWrittenEntry; e; e = e->GetNextEntry())
        if (e->GetMark())
            ++n;
    const int disk = std::max(0, s.GetCurrentDisk());
    const std::string volume = currentFileOf(s);
    const int fd = s.GetHandle();
    struct stat st
    {
    };
    const long volumeEnd = (fd >= 0 && ::fstat(fd, &st) == 0) ? static_cast<long>(st.st_size) : -1;
    auto fail = [&](int err) {
        program.Close();
        m_status.SetError(-1992, ALString(IDS_AL_WRITE_FAILURE), programName.c_str(), alReason(err).c_str());
        return false;
    };
    if (volumeEnd < 0)
        return fail(EBADF);

    bool whole;
    if (disk != 0) {
        whole = room >= stub + directory;
        if (whole) {
            // The last volume moves into the program, behind the stub.
            std::vector<unsigned char> chunk(65536);
            for (long at = 0; at < volumeEnd;) {
                const ssize_t got = ::pread(fd, chunk.data(), chunk.size(), at);
                if (got <= 0)
                    return fail(got < 0 ? errno : EIO);
                if (program.WriteBuffer(chunk.data(), static_cast<unsigned>(got))
                    != static_cast<unsigned>(got))
                    return fail(EIO);
                at += got;
            }
            for (ALEntry *e = m_firstWrittenEntry; e; e = e->GetNextEntry())
                if (e->GetMark() && static_cast<int>(e->m_diskNumber) == disk)
                    e->m_position += stub;
        }
    } else {
        // The whole set fits one program: the members go behind the stub
        // without marker and descriptors.
        whole = room >= stub + directory - 4 + 16L * (static_cast<long>(m_encryptedEntries) - n);
        if (whole && compactMembers(fd, volumeEnd, program.GetHandle(), stub) < 0)
            return fail(errno ? errno : EIO);
    }
    program.Close();
    if (program.m_status < 0) {
        m_status = program.m_status;
        return false;
    }
    if (whole) {
        s.Close();
        ::unlink(volume.c_str());
        reopenOn(programName, disk);
    } else {
        // The program becomes one more volume, holding the stub and the
        // directory.
        reopenOn(programName, disk + 1);
    }
    if (s.m_status < 0) {
        m_status = s.m_status;
        return false;
    }
    return true;
}

int ALPkArchive::startConversion(ALPkArchive &source, ALEntryList &list, bool withStub)
{
    ALStorage &s = *m_storage;
    if (sameDiskFileName(archiveName(), source.archiveName()))
        return m_status.SetError(
            -1996, ALString(IDS_AL_RENAME_TO_SAME_NAME), archiveName(), source.archiveName());
    s.Create();
    if (s.m_status < 0) {
        m_status = s.m_status;
        return m_status;
    }
    auto discard = [&]() {
        const std::string file = currentFileOf(s);
        s.Close();
        ::unlink(file.c_str());
    };
    if (withStub && AddSelfExtractingCode(&s) < 0) {
        discard();
        return -1101;
    }
    if (source.ReadDirectory(list) <= 0) {
        discard();
        return m_status.GetStatusCode() ? m_status.GetStatusCode() : 1;
    }
    return 0;
}

int ALPkArchive::finishConversion(ALPkArchive &source, ALEntryList &list, bool spanned)
{
    ALMonitor &monitor = *list.m_monitor;
    ALOpenInputFile in(*source.m_storage);
    PreCreate();
    monitor.m_jobSoFar = 0;
    if (monitor.m_monitorType == AL_MONITOR_WHOLE_JOB)
        monitor.m_jobSize = CalculateCompressedJobSize(list);
    m_jobCount = 0;
    CopyJobs(source, list);
    if (m_status != 0)
        return m_status;
    m_directoryOffset = m_storage->Tell();
    if (spanned)
        PostCreate();
    WriteDirectory(list);
    if (m_status >= 0 && m_storage->m_status < 0)
        m_status = m_storage->m_status;
    return m_status < 0 ? static_cast<int>(m_status) : m_jobCount;
}

int ALPkArchive::ConvertToExe(const char *target, ALMonitor *monitor)
{
    const std::string own = archiveName();
    const std::string name = Path_WithExtension((target && *target) ? target : own.c_str(), ".exe");
    ALPkArchive source(own.c_str());
    ALEntryList list(monitor, FullTools());
    if (m_storage->IsOpen())
        m_storage->Close();
    m_storage->m_name = name.c_str();
    m_selfExtracting = 0;
    if (const int r = startConversion(source, list, true); r != 0)
        return r == 1 ? 0 : r;
    const int result = finishConversion(source, list, false);
    m_storage->Close();
    if (result >= 0 && m_storage->m_status < 0)
        return m_status = m_storage->m_status;
    return result;
}

int ALPkArchive::ConvertToMultivolume(
    const char *target, int volumeSize, int selfExtracting, ALMonitor *monitor)
{
    const std::string own = archiveName();
    std::string name = (target && *target) ? target : own;
    if (!selfExtracting)
        name = Path_WithExtension(name.c_str(), ".zip");
    ALPkArchive source(own.c_str());
    ALEntryList list(monitor, FullTools());
    if (m_storage->IsOpen())
        m_storage->Close();
    m_storage->m_name = name.c_str();
    // Volumes are named name.z01, name.z02, ... beside the last one, as the
    // other tools of the format (and the self-extractor) look for them.
    m_storage->IgnoreExtInVolumeName(1);
    m_storage->SetSpanMode(static_cast<unsigned long>(std::max(0, volumeSize)));
    m_selfExtracting = selfExtracting;
    if (const int r = startConversion(source, list, false); r != 0)
        return r == 1 ? 0 : r;
    const int result = finishConversion(source, list, true);
    m_storage->Close();
    if (result >= 0 && m_storage->m_status < 0)
        return m_status = m_storage->m_status;
    return result;
}

// --- Changing an archive in place ----------------------------------------

int ALPkArchive::replaceWith(const char *tempName)
{
    // One atomic rename puts the new file, flushed to the disk, in place;
    // until it succeeds the old archive is untouched. The new file takes the
    // old one's mode.
    const std::string target = alDiskPath(archiveName());
    const std::string temp = alDiskPath(tempName);
    if (const int err
        = pf::fs::replaceFileWith(QFile::decodeName(target.c_str()), QFile::decodeName(temp.c_str())))
        return m_status.SetError(
            -1996, ALString(IDS_AL_RENAME_FAILURE), tempName, archiveName(), alReason(err).c_str());
    return 0;
}

int ALPkArchive::rebuild(ALEntryList &list, bool invertMarks)
{
    char temp[4096];
    // The new file is made beside the file the archive's name names (a
    // symbolic link stays and its target is replaced).
    std::snprintf(temp, sizeof temp, "%s",
        QFile::encodeName(pf::fs::replacedFileOf(QFile::decodeName(alDiskPath(archiveName()).c_str())))
            .constData());
    if (!m_storage->GetTempNameInSameDir(temp, sizeof temp))
        return -1101;
    const bool wasOpen = m_storage->IsOpen();
    if (wasOpen)
        m_storage->Close();
    int result;
    {
        ALPkArchive rebuilt(temp);
        rebuilt.SetComment(GetComment());
        if (invertMarks)
            list.ToggleMarks();
        rebuilt.Create(*this, list);
        if (invertMarks)
            list.ToggleMarks();
        if (rebuilt.m_status < 0) {
            m_status = rebuilt.m_status;
            rebuilt.m_storage->Delete();
            result = m_status;
        } else {
            result = replaceWith(temp);
        }
    }
    if (wasOpen)
        m_storage->Open();
    return result;
}

int ALPkArchive::DeleteItems(ALEntryList &list)
{
    const int deleted = list.GetMarkedCount();
    const int result = rebuild(list, true);
    if (result < 0)
        return result;
    return m_status < 0 ? m_status.GetStatusCode() : deleted;
}

int ALPkArchive::RenameItems(ALEntryList &list)
{
    const int result = rebuild(list, false);
    return result == -1101 ? result : m_status.GetStatusCode();
}

int ALPkArchive::SaveComment(const char *text)
{
    if (!text || IsMultivolumeArchive() != 0 || std::strlen(text) > 0xFFFF)
        return -1979;
    ALOpenInputFile guard(*m_storage);
    ALStorage &s = *m_storage;
    if (findEcd() < 0)
        return m_status;
    if (IsMultivolumeArchive() != 0)
        return -1979;
    m_comment = text;
    const unsigned length = static_cast<unsigned>(std::strlen(text));
    s.Seek(m_ecdPosition + 20);
    s.WritePkShort(static_cast<short>(length));
    s.WriteBuffer(reinterpret_cast<const unsigned char *>(text), length);
    s.FlushBuffer();
    // A shorter comment must not leave the old one's tail behind the record.
    const long end = m_ecdPosition + kEndRecordSize + static_cast<long>(length);
    if (s.m_status >= 0) {
        const int fd = s.GetHandle();
        if (fd >= 0 && ::ftruncate(fd, end) != 0) {
            const int err = errno;
            s.m_status.SetError(-1992, ALString(IDS_AL_WRITE_FAILURE), archiveName(), alReason(err).c_str());
        }
        s.SetSize(end);
    }
    if (s.m_status < 0) {
        m_status = s.m_status;
        return m_status;
    }
    return 0;
}

ALPkArchive *newALPkArchive(const char *name)
{
    return new (std::nothrow) ALPkArchive(name);
}

ALPkArchive *newALPkArchiveFromStorage(ALStorage *storage)
{
    return storage ? new (std::nothrow) ALPkArchive(*storage) : nullptr;
}
