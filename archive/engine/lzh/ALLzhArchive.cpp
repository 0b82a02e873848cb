/*
 * Parses LZH headers of three levels into one record and unpacks the members they describe.
 * get_header reads a whole header and leaves the storage at the member's data; readHeader keeps
 * the record in m_header and hands on a Member made from it. canExtract and extractData take the
 * method from m_header, so they belong to the header read last. Unpacked bytes pass through one
 * sink that updates the CRC-16 before they are written.
 */
#include "archive/engine/lzh/ALLzhArchive.h"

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
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr unsigned kMaxExtendedBytes = 1 << 20; // level-1 extended headers of one member

// Eight tables: table k gives the CRC of a byte followed by k zero bytes, so
// that eight bytes are taken in one step instead of one.
using CrcTables = std::array<std::array<unsigned short, 256>, 8>;

constexpr CrcTables make_crctables()
{
    CrcTables t {};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned r = i;
        for (int k = 0; k < 8; ++k)
            r = (r & 1) ? (r >> 1) ^ 0xA001u : r >> 1;
        t[0][i] = static_cast<unsigned short>(r);
    }
    // Runs each entry of the table before through one more zero byte: its low byte selects from
    // table 0 and its high byte shifts down.
    for (std::size_t k = 1; k < t.size(); ++k)
        for (unsigned i = 0; i < 256; ++i)
            t[k][i] = static_cast<unsigned short>((t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF]);
    return t;
}

constexpr CrcTables kCrc = make_crctables();

unsigned get16(const unsigned char *p)
{
    return p[0] | (p[1] << 8);
}

pf::u32 get32(const unsigned char *p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<pf::u32>(p[3]) << 24);
}

// The folder names of an extended header, or a name from a DOS system:
// every '\' and 0xFF separates.
std::string convdelim(std::string path)
{
    for (char &c : path)
        if (c == '\\' || static_cast<unsigned char>(c) == 0xFF)
            c = '/';
    return path;
}

std::string macos_to_unix_filename(std::string name)
{
    // Swaps the two characters, since a slash is an ordinary character in a classic Mac OS name
    // and the colon separates: a:b/c becomes a/b:c.
    for (char &c : name)
        c = c == ':' ? '/' : c == '/' ? ':' : c;
    return name;
}

} // namespace

unsigned short ALLzhArchive::crc16(unsigned short crc, const unsigned char *p, std::size_t n)
{
    for (; n >= 8; n -= 8, p += 8) {
        // The register is 16 bits wide, so it mixes into the first two bytes only. The first byte
        // has seven more behind it and therefore uses table 7, the last uses table 0; with n = 11
        // one such step leaves three bytes for the loop below.
        crc = static_cast<unsigned short>(kCrc[7][(crc ^ p[0]) & 0xFF] ^ kCrc[6][((crc >> 8) ^ p[1]) & 0xFF]
            ^ kCrc[5][p[2]] ^ kCrc[4][p[3]] ^ kCrc[3][p[4]] ^ kCrc[2][p[5]] ^ kCrc[1][p[6]] ^ kCrc[0][p[7]]);
    }
    for (; n > 0; --n, ++p)
        crc = static_cast<unsigned short>(kCrc[0][(crc ^ *p) & 0xFF] ^ (crc >> 8));
    return crc;
}

ALLzhArchive::ALLzhArchive(ALStorage &storage)
    : ALReadOnlyArchive(&storage, 0)
{
}

ALLzhArchive::ALLzhArchive(const char *name)
    : ALReadOnlyArchive(new ALFile(name, 4096, AL_MIXED), 1)
{
}

ALLzhArchive::~ALLzhArchive() = default;

int ALLzhArchive::get_header(LzHeader &h)
{
    ALStorage &s = *m_storage;
    unsigned char first[21];
    const unsigned got = s.ReadBuffer(first, 1);
    if (takeStorageError())
        return m_status;
    // The end is either a zero byte or no byte at all, so an archive without the closing zero also
    // ends normally.
    if (got == 0 || first[0] == 0)
        return 0;
    if (s.ReadBuffer(first + 1, 20) != 20)
        return takeStorageError() ? static_cast<int>(m_status) : damagedArchive();
    h = LzHeader();
    h.level = first[20];
    if (h.level > 2)
        return damagedArchive();
    // Levels 0 and 1 store in one byte the length after the first two bytes, so 32 means 34 in
    // all; level 2 stores the whole length in two bytes. The minimum covers the name length at
    // b[21] or the next-header size at b[24] and b[25].
    const unsigned total = h.level <= 1 ? first[0] + 2u : get16(first);
    if (total < (h.level <= 1 ? 22u : 26u))
        return damagedArchive();
    std::vector<unsigned char> b(total);
    std::memcpy(b.data(), first, sizeof first);
    if (s.ReadBuffer(b.data() + 21, total - 21) != total - 21)
        return takeStorageError() ? static_cast<int>(m_status) : damagedArchive();

    std::memcpy(h.method, b.data() + 2, 5);
    h.packed_size = get32(&b[7]);
    h.original_size = get32(&b[11]);
    h.time_stamp = get32(&b[15]);
    h.attribute = b[19];
    h.header_size = total;

    std::string fileName, directory;
    unsigned next = 0;
    // A record is a type byte, its data and the size of the next record, so 8 bytes carry 5 of
    // data. The callers refuse sizes below 3, without which size - 3 would wrap. Setting next is
    // what moves their loops on.
    auto record = [&](const unsigned char *r, unsigned size) {
        const std::string data(reinterpret_cast<const char *>(r + 1), size - 3);
        if (r[0] == 0x01)
            fileName = data;
        else if (r[0] == 0x02)
            directory = convdelim(data);
        else if (r[0] == 0x50 && size >= 5) // Unix permission (lha on Unix)
            h.unix_mode = static_cast<int>(get16(r + 1) & 0777u);
        next = get16(r + size - 2);
    };

    if (h.level <= 1) {
        unsigned sum = 0;
        for (unsigned i = 2; i < total; ++i)
            sum += b[i];
        // The checksum covers the bytes from the method on, modulo 256, and excludes the length
        // byte and itself.
        if ((sum & 0xFF) != b[1])
            return damagedArchive();
        const unsigned n = b[21];
        if (22 + n > total)
            return damagedArchive();
        fileName.assign(reinterpret_cast<const char *>(&b[22]), n);
        const unsigned rest = total - 22 - n;
        if (h.level == 0) {
            // After the name, 0 bytes left means no CRC, 2 hold the CRC and a third the system id;
            // a single byte would be half a CRC.
            if (rest == 1)
                return damagedArchive();
            if (rest >= 2) {
                h.crc = static_cast<unsigned short>(get16(&b[22 + n]));
                h.has_crc = true;
            }
            if (rest >= 3)
                h.os_id = b[24 + n];
            // Only the name's DOS separators count here.
            fileName = convdelim(fileName);
        } else {
            // Two bytes of CRC, one of system id and two for the size of the first extended
            // header.
            if (rest < 5)
                return damagedArchive();
            h.crc = static_cast<unsigned short>(get16(&b[22 + n]));
            h.has_crc = true;
            h.os_id = b[24 + n];
            next = get16(&b[total - 2]);
            unsigned extended = 0;
            std::vector<unsigned char> r;
            while (next != 0) {
                const unsigned size = next;
                // Counted before the read, so the limit also bounds how much a long chain of
                // headers can make this loop read.
                extended += size;
                if (size < 3 || extended > kMaxExtendedBytes)
                    return damagedArchive();
                r.resize(size);
                if (s.ReadBuffer(r.data(), size) != size)
                    return takeStorageError() ? static_cast<int>(m_status) : damagedArchive();
                record(r.data(), size);
            }
            // Level 1 counts its extended headers in the packed size, so they are taken off to
            // leave the data: 1000 packed with 40 extended gives 960. This check keeps the
            // unsigned subtraction from wrapping.
            if (extended > h.packed_size)
                return damagedArchive();
            h.packed_size -= extended;
            h.header_size += extended;
        }
    } else {
        h.crc = static_cast<unsigned short>(get16(&b[21]));
        h.has_crc = true;
        h.os_id = b[23];
        next = get16(&b[24]);
        unsigned at = 26;
        while (next != 0) {
            const unsigned size = next;
            // At level 2 the records lie inside the header already read, so each must end within
            // total.
            if (size < 3 || at + size > total)
                return damagedArchive();
            record(&b[at], size);
            at += size;
        }
    }

    // Done after the records, because an extended name replaces the one from the base header.
    if (h.os_id == 'm')
        fileName = macos_to_unix_filename(fileName);
    std::string name = directory;
    if (!name.empty() && name.back() != '/' && !fileName.empty())
        name += '/';
    name += fileName;
    h.directory = std::memcmp(h.method, "-lhd-", 5) == 0;
    if (h.directory && !name.empty() && name.back() != '/')
        name += '/';
    if (name.empty())
        return damagedArchive();
    h.name = systemText(name);
    h.data_position = s.Tell();
    return 1;
}

int ALLzhArchive::readHeader(Member &m)
{
    const int r = get_header(m_header);
    if (r <= 0)
        return r;
    m = Member();
    m.name = m_header.name;
    m.kind = m_header.directory ? Member::Directory : Member::File;
    m.size = m_header.original_size;
    m.packedSize = m_header.packed_size;
    m.dataPosition = m_header.data_position;
    m.hasCrc = m_header.has_crc;
    m.crc = m_header.crc;
    if (m_header.unix_mode >= 0)
        m.setUnixMode(static_cast<unsigned>(m_header.unix_mode));
    return 1;
}

bool ALLzhArchive::canExtract(const Member &m, ALStorage &out)
{
    // The method first: an unknown one leaves the target alone.
    const char *method = m_header.method;
    const char kind = method[3];
    if (std::memcmp(method, "-lh", 3) == 0 && method[4] == '-' && (kind == '0' || kind == '4' || kind == '5'))
        return true;
    out.m_status.SetError(-1998, ALString(IDS_AL_NO_DECOMPRESSION_ENGINE_FOR_FILE), m.name.c_str());
    return false;
}

bool ALLzhArchive::extractData(const Member &m, const Sink &write, ALStatus &fault)
{
    unsigned short crc = 0;
    const Sink sink = [&](const unsigned char *p, std::size_t n) {
        crc = crc16(crc, p, n);
        return write(p, n);
    };
    bool damaged = false;
    if (m_header.method[3] == '0') {
        if (!copyData(m.packedSize, sink))
            return false;
    } else {
        LhHuffmanDecoder decoder(*m_storage, static_cast<long>(m.packedSize));
        const LhHuffmanDecoder::Result result = decoder.decodeHuffman(kLzhParameters, m.size, sink);
        if (result == LhHuffmanDecoder::ReadError && !takeStorageError())
            damagedArchive();
        if (result == LhHuffmanDecoder::ReadError || result == LhHuffmanDecoder::SinkRefused)
            return false;
        damaged = result == LhHuffmanDecoder::BadTable;
    }
    // Without a stored CRC only a bad table can fail the member here.
    if (damaged || (m.hasCrc && crc != m.crc)) {
        fault.SetError(-1984, ALString(IDS_AL_CRC_ERROR), m.name.c_str());
        return false;
    }
    return true;
}

ALLzhArchive *newALLzhArchive(const char *name)
{
    return newReadOnlyArchive<ALLzhArchive>(name);
}

ALLzhArchive *newALLzhArchiveFromStorage(ALStorage *storage)
{
    return newReadOnlyArchiveFromStorage<ALLzhArchive>(storage);
}
