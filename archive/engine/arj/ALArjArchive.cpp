/*
 * Reads ARJ headers and unpacks member data for the read-only archive base. openMembers finds and
 * consumes the main header, after which each readHeader call takes one member header and leaves it
 * in m_header. canExtract and extractData work from m_header as well as from the Member passed in,
 * so they must run while it still describes the same member. Errors of the archive go to m_status;
 * errors of one member go to the status of its output or to fault.
 */
#include "archive/engine/arj/ALArjArchive.h"

#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALFile.h"
#include "archive/engine/ALMonitor.h"
#include "archive/engine/ALOpenFiles.h"
#include "archive/engine/ALStorage.h"
#include "archive/engine/ALStrings.h"
#include "archive/engine/readonly/LhHuffmanDecoder.h"
#include "strings/VrArchive.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <vector>

namespace {

// Stored low byte first, so in the file the mark is the byte 0x60 followed by 0xEA.
constexpr unsigned kHeaderId = 0xEA60;
constexpr unsigned kMaxHeader = 2600;
constexpr long kSearchLimit = 500000;
constexpr unsigned char kFolderType = 3;

unsigned get16(const unsigned char *p)
{
    return p[0] | (p[1] << 8);
}

pf::u32 get32(const unsigned char *p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<pf::u32>(p[3]) << 24);
}

pf::u32 crc32Of(const unsigned char *p, std::size_t n)
{
    return ~alCrc32Update(0xFFFFFFFFu, p, n);
}

std::string cString(const unsigned char *p, std::size_t n)
{
    const auto *end = static_cast<const unsigned char *>(std::memchr(p, 0, n));
    return std::string(reinterpret_cast<const char *>(p), end ? static_cast<std::size_t>(end - p) : n);
}

} // namespace

ALArjArchive::ALArjArchive(ALStorage &storage)
    : ALReadOnlyArchive(&storage, 0)
{
}

ALArjArchive::ALArjArchive(const char *name)
    : ALReadOnlyArchive(new ALFile(name, 4096, AL_MIXED), 1)
{
}

ALArjArchive::~ALArjArchive() = default;

long ALArjArchive::find_header()
{
    ALStorage &s = *m_storage;
    const long size = s.GetSize();
    if (size < 4)
        return -1;
    const long limit = std::min(size - 2, kSearchLimit);
    // Leaves room for a header that starts at the last searched offset: 4 bytes of mark and size,
    // the body, and 4 bytes of CRC. A large file gives 500000 + 4 + 2600 + 4 = 502608 bytes, a
    // small one just its own size.
    std::vector<unsigned char> b(static_cast<std::size_t>(std::min<long>(size, limit + 4 + kMaxHeader + 4)));
    s.Seek(0);
    const std::size_t n = s.ReadBuffer(b.data(), static_cast<unsigned>(b.size()));
    for (std::size_t i = 0; i + 4 <= n && static_cast<long>(i) < limit; ++i) {
        if (b[i] != 0x60 || b[i + 1] != 0xEA)
            continue;
        const unsigned hs = get16(&b[i + 2]);
        if (hs == 0 || hs > kMaxHeader || i + 4 + hs + 4 > n)
            continue;
        // The mark can turn up by chance in data ahead of the archive, such as a program stub, so
        // a hit counts only when its size is plausible and the CRC over its body matches.
        if (crc32Of(&b[i + 4], hs) == get32(&b[i + 4 + hs])) {
            // read_header continues from here, so the storage goes back to the mark itself, not
            // past it.
            s.Seek(static_cast<long>(i));
            return static_cast<long>(i);
        }
    }
    return -1;
}

int ALArjArchive::read_header(int first, Header &h)
{
    ALStorage &s = *m_storage;
    const char *name = archiveName();
    unsigned char w[4];
    const unsigned got = s.ReadBuffer(w, 4);
    // A storage failure is taken first, or a short read caused by it would be reported as a wrong
    // format.
    if (takeStorageError())
        return m_status;
    if (got < 2 || get16(w) != kHeaderId)
        return m_status.SetError(-1980, ALString(first ? IDS_AL_NOT_ARJ_ARCHIVE : IDS_AL_BAD_HEADER), name);
    if (got < 4)
        return m_status.SetError(-1980, ALString(IDS_AL_BAD_HEADER), name);
    const unsigned size = get16(w + 2);
    // A size of 0 is the end mark of the archive; where the main header should be, it is an error.
    if (size == 0)
        return first ? m_status.SetError(-1980, ALString(IDS_AL_INVALID_HEADER), name) : 0;
    if (size > kMaxHeader)
        return m_status.SetError(-1980, ALString(IDS_AL_BAD_HEADER), name);
    unsigned char b[kMaxHeader + 4];
    if (s.ReadBuffer(b, size + 4) != size + 4)
        return takeStorageError() ? static_cast<int>(m_status)
                                  : m_status.SetError(-1980, ALString(IDS_AL_BAD_HEADER), name);
    if (crc32Of(b, size) != get32(b + size))
        return m_status.SetError(-1980, ALString(IDS_AL_HEADER_CRC_ERROR), name);
    // Clears what the previous member left, such as a comment that this header lacks.
    h = Header();
    h.firstSize = b[0];
    // At least 30 bytes keeps the fixed fields read below, up to b[27], inside the header, and the
    // upper bound keeps size - h.firstSize from wrapping.
    if (h.firstSize < 30 || h.firstSize > size)
        return m_status.SetError(-1980, ALString(IDS_AL_BAD_HEADER), name);
    h.version = b[1];
    h.minVersion = b[2];
    h.hostOs = b[3];
    h.flags = b[4];
    h.method = b[5];
    h.fileType = b[6];
    h.time = get32(b + 8);
    h.compressedSize = get32(b + 12);
    h.originalSize = get32(b + 16);
    h.crc = get32(b + 20);
    h.accessMode = get16(b + 26);
    std::string stored = cString(b + h.firstSize, size - h.firstSize);
    // The comment starts after the name's zero byte: with firstSize 30 and the name a.txt it is at
    // 30 + 5 + 1 = 36. A name without a terminator puts it past size, which leaves the comment
    // empty.
    const std::size_t commentAt = h.firstSize + stored.size() + 1;
    if (commentAt < size)
        h.comment = cString(b + commentAt, size - commentAt);
    // Names from the archive's own kind of system are taken as they are;
    // others were written in an OEM code page, with DOS separators unless
    // the header says they were translated.
    const bool foreign = h.hostOs != kUnixHost;
    if (!(h.flags & kPathTranslated))
        std::replace(stored.begin(), stored.end(), '\\', '/');
    h.name = systemText(stored, foreign);
    h.comment = systemText(h.comment, foreign);

    // Extended headers: a size, that many bytes and their CRC, until a size of 0.
    for (;;) {
        unsigned char e[2];
        if (s.ReadBuffer(e, 2) != 2)
            return takeStorageError() ? static_cast<int>(m_status)
                                      : m_status.SetError(-1980, ALString(IDS_AL_BAD_HEADER), name);
        const unsigned extended = get16(e);
        if (extended == 0)
            break;
        // Skips the bytes and their 4-byte CRC: with the storage at 100 after the size field, a
        // size of 10 leads to 114.
        const long next = s.Tell() + static_cast<long>(extended) + 4;
        if (s.GetSize() >= 0 && next > s.GetSize())
            return m_status.SetError(-1980, ALString(IDS_AL_BAD_HEADER), name);
        s.Seek(next);
    }
    h.dataPosition = s.Tell();
    return 1;
}

int ALArjArchive::damagedArchive()
{
    return m_status.SetError(-1980, ALString(IDS_AL_BAD_HEADER), archiveName());
}

int ALArjArchive::openMembers()
{
    if (find_header() < 0)
        return m_status.SetError(-1980, ALString(IDS_AL_NOT_ARJ_ARCHIVE), archiveName());
    // The main header's fields are not kept; reading it moves the storage on to the first member
    // header.
    Header main;
    return read_header(1, main) < 0 ? static_cast<int>(m_status) : 0;
}

int ALArjArchive::readHeader(Member &m)
{
    const int r = read_header(0, m_header);
    if (r <= 0)
        return r;
    const Header &h = m_header;
    m = Member();
    m.name = h.name;
    // "BT?DV": binary, text, folder (and every other type), label. Binary
    // and text members are extracted as files, folders as folders.
    m.kind = h.fileType == 0 || h.fileType == 1 ? Member::File
        : h.fileType == kFolderType             ? Member::Directory
                                                : Member::Other;
    m.attributes = 0;
    if (h.fileType == 0)
        m.attributes = ALFileAttributes::ArchiveBit;
    else if (h.fileType != 1 && h.fileType != 4)
        m.attributes = ALFileAttributes::DirectoryBit;
    if (h.hostOs == kUnixHost && m.kind != Member::Other)
        m.setUnixMode(h.accessMode);
    m.size = h.originalSize;
    m.packedSize = h.compressedSize;
    m.dataPosition = h.dataPosition;
    m.hasCrc = true;
    m.crc = h.crc;
    m.timed = true;
    if (h.hostOs == kUnixHost) {
        m.time.SetFromUtcSeconds(static_cast<pf::i64>(h.time));
    } else {
        m.time = dosTimeDate(h.time);
    }
    return 1;
}

void ALArjArchive::listed(ALEntry &entry, const Member &)
{
    entry.SetComment("");
}

bool ALArjArchive::canExtract(const Member &m, ALStorage &out)
{
    const Header &h = m_header;
    if (h.flags & kGarbled) {
        out.m_status.SetError(-1974, "%s", ALString(IDS_AL_NO_DECRYPTION_ENGINE));
        return false;
    }
    if (h.minVersion > 3 || h.method > 4 || (h.method == 4 && h.version == 1)) {
        out.m_status.SetError(-1998, ALString(IDS_AL_NO_DECOMPRESSION_ENGINE_FOR_FILE), m.name.c_str());
        return false;
    }
    return true;
}

bool ALArjArchive::extractData(const Member &m, const Sink &write, ALStatus &fault)
{
    const Header &h = m_header;
    pf::u32 crc = 0xFFFFFFFFu;
    const bool sevenBit = h.fileType == 1 && h.hostOs != kUnixHost;
    std::vector<unsigned char> text;
    const Sink sink = [&](const unsigned char *p, std::size_t n) {
        // The CRC is taken before the mask because the header's value is compared with the bytes
        // as unpacked. The mask works on a copy since p is read-only: 0xC1 is written as 0x41.
        crc = alCrc32Update(crc, p, n);
        if (sevenBit) {
            text.assign(p, p + n);
            for (unsigned char &c : text)
                c &= 0x7F;
            p = text.data();
        }
        return write(p, n);
    };
    bool damaged = false;
    if (h.method == 0) {
        if (!copyData(m.packedSize, sink))
            return false;
    } else {
        LhHuffmanDecoder decoder(*m_storage, static_cast<long>(m.packedSize));
        const LhHuffmanDecoder::Result result = h.method == 4
            ? decoder.decodeArjFast(m.size, sink)
            : decoder.decodeHuffman(kArjParameters, m.size, sink);
        // A read failure that the storage does not account for is reported as damage to the
        // archive. In both cases m_status holds the error and fault stays untouched.
        if (result == LhHuffmanDecoder::ReadError && !takeStorageError())
            damagedArchive();
        if (result == LhHuffmanDecoder::ReadError || result == LhHuffmanDecoder::SinkRefused)
            return false;
        damaged = result == LhHuffmanDecoder::BadTable;
    }
    crc = ~crc;
    // A bad table fails the member even if the CRC of the bytes written so far happens to match.
    // An empty member gives ~0xFFFFFFFF = 0.
    if (damaged || crc != h.crc) {
        fault.SetError(-1984, ALString(IDS_AL_CRC_MISMATCH), static_cast<unsigned long>(h.crc),
            static_cast<unsigned long>(crc));
        return false;
    }
    return true;
}

ALArjArchive *newALArjArchive(const char *name)
{
    return newReadOnlyArchive<ALArjArchive>(name);
}

ALArjArchive *newALArjArchiveFromStorage(ALStorage *storage)
{
    return newReadOnlyArchiveFromStorage<ALArjArchive>(storage);
}
