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
constexpr unsigned kCopyChunk = 65536;

constexpr std::array<unsigned short, 256> make_crctable()
{
    std::array<unsigned short, 256> table {};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned r = i;
        for (int k = 0; k < 8; ++k)
            r = (r & 1) ? (r >> 1) ^ 0xA001u : r >> 1;
        table[i] = static_cast<unsigned short>(r);
    }
    return table;
}

constexpr std::array<unsigned short, 256> kCrcTable = make_crctable();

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
    for (char &c : name)
        c = c == ':' ? '/' : c == '/' ? ':' : c;
    return name;
}

} // namespace

unsigned short ALLzhArchive::crc16(unsigned short crc, const unsigned char *p, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        crc = static_cast<unsigned short>(kCrcTable[(crc ^ p[i]) & 0xFF] ^ (crc >> 8));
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

int ALLzhArchive::invalidHeader()
{
    return m_status.SetError(-1980, ALString(IDS_AL_INVALID_HEADER), archiveName());
}

int ALLzhArchive::get_header(LzHeader &h)
{
    ALStorage &s = *m_storage;
    unsigned char first[21];
    const unsigned got = s.ReadBuffer(first, 1);
    if (takeStorageError())
        return m_status;
    if (got == 0 || first[0] == 0)
        return 0;
    if (s.ReadBuffer(first + 1, 20) != 20)
        return takeStorageError() ? static_cast<int>(m_status) : invalidHeader();
    h = LzHeader();
    h.level = first[20];
    if (h.level > 2)
        return invalidHeader();
    const unsigned total = h.level <= 1 ? first[0] + 2u : get16(first);
    if (total < (h.level <= 1 ? 22u : 26u))
        return invalidHeader();
    std::vector<unsigned char> b(total);
    std::memcpy(b.data(), first, sizeof first);
    if (s.ReadBuffer(b.data() + 21, total - 21) != total - 21)
        return takeStorageError() ? static_cast<int>(m_status) : invalidHeader();

    std::memcpy(h.method, b.data() + 2, 5);
    h.packed_size = get32(&b[7]);
    h.original_size = get32(&b[11]);
    h.time_stamp = get32(&b[15]);
    h.attribute = b[19];
    h.header_size = total;

    std::string fileName, directory;
    unsigned next = 0;
    auto record = [&](const unsigned char *r, unsigned size) {
        const std::string data(reinterpret_cast<const char *>(r + 1), size - 3);
        if (r[0] == 0x01)
            fileName = data;
        else if (r[0] == 0x02)
            directory = convdelim(data);
        next = get16(r + size - 2);
    };

    if (h.level <= 1) {
        unsigned sum = 0;
        for (unsigned i = 2; i < total; ++i)
            sum += b[i];
        if ((sum & 0xFF) != b[1])
            return invalidHeader();
        const unsigned n = b[21];
        if (22 + n > total)
            return invalidHeader();
        fileName.assign(reinterpret_cast<const char *>(&b[22]), n);
        const unsigned rest = total - 22 - n;
        if (h.level == 0) {
            if (rest == 1)
                return invalidHeader();
            if (rest >= 2) {
                h.crc = static_cast<unsigned short>(get16(&b[22 + n]));
                h.has_crc = true;
            }
            if (rest >= 3)
                h.os_id = b[24 + n];
            // Only the name's DOS separators count here.
            fileName = convdelim(fileName);
        } else {
            if (rest < 5)
                return invalidHeader();
            h.crc = static_cast<unsigned short>(get16(&b[22 + n]));
            h.has_crc = true;
            h.os_id = b[24 + n];
            next = get16(&b[total - 2]);
            unsigned extended = 0;
            std::vector<unsigned char> r;
            while (next != 0) {
                const unsigned size = next;
                extended += size;
                if (size < 3 || extended > kMaxExtendedBytes)
                    return invalidHeader();
                r.resize(size);
                if (s.ReadBuffer(r.data(), size) != size)
                    return takeStorageError() ? static_cast<int>(m_status) : invalidHeader();
                record(r.data(), size);
            }
            if (extended > h.packed_size)
                return invalidHeader();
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
            if (size < 3 || at + size > total)
                return invalidHeader();
            record(&b[at], size);
            at += size;
        }
    }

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
        return invalidHeader();
    h.name = systemText(name);
    h.data_position = s.Tell();
    return 1;
}

int ALLzhArchive::skipData(const LzHeader &h)
{
    const long end = h.data_position + static_cast<long>(h.packed_size);
    if (m_storage->GetSize() >= 0 && end > m_storage->GetSize())
        return invalidHeader(); // the archive ends inside the member
    m_storage->Seek(end);
    return takeStorageError() ? static_cast<int>(m_status) : 0;
}

int ALLzhArchive::ReadDirectory(ALEntryList &list)
{
    ALMonitor &monitor = *list.m_monitor;
    monitor.ArchiveOperation(AL_OP_DIR_READ_BEGIN, this, nullptr);
    ALOpenInputFile guard(*m_storage);
    if (m_storage->m_status < 0) {
        m_status = m_storage->m_status;
        return m_status;
    }
    int count = 0;
    LzHeader h;
    while (get_header(h) > 0) {
        ALEntry *entry = newListedEntry(list);
        if (!entry) {
            if (m_status == -1998)
                return m_status;
            break;
        }
        ALStorage &s = *entry->m_storage;
        s.m_name = h.name.c_str();
        ALFileAttributes attributes;
        attributes.SetFromPackedAttributes(
            static_cast<short>(h.directory ? ALFileAttributes::DirectoryBit : ALFileAttributes::ArchiveBit));
        s.m_attributes = attributes;
        s.SetSize(static_cast<long>(h.original_size));
        entry->m_compressedSize = static_cast<long>(h.packed_size);
        entry->m_position = h.data_position;
        if (h.has_crc)
            entry->m_crc32 = h.crc;
        ++count;
        if (skipData(h) < 0)
            break;
        monitor.VerboseMessage(AL_OP_DIR_ENTRY_READ, "%s", h.name.c_str());
    }
    monitor.ArchiveOperation(AL_OP_DIR_READ_END, this, nullptr);
    return m_status < 0 ? m_status.GetStatusCode() : count;
}

int ALLzhArchive::extractFile(Run &run, ALEntry &entry, const LzHeader &h)
{
    ALStorage &out = *entry.m_storage;
    // The method first: an unknown one leaves the target alone.
    const char kind = h.method[3];
    const bool known = std::memcmp(h.method, "-lh", 3) == 0 && h.method[4] == '-'
        && (kind == '0' || kind == '4' || kind == '5');
    if (!known) {
        out.m_status.SetError(-1998, ALString(IDS_AL_NO_DECOMPRESSION_ENGINE_FOR_FILE), h.name.c_str());
        return 0;
    }
    if (checkTarget(run, entry) != Target::Write)
        return 0;
    ALMonitor &monitor = *run.list.m_monitor;
    monitor.ArchiveOperation(AL_OP_EXTRACT_BEGIN, this, &entry);
    monitor.m_objectStart = h.data_position;
    monitor.m_objectSize = static_cast<long>(h.packed_size);
    widenBuffer(out);
    if (out.Create(static_cast<long>(h.original_size)) < 0)
        return 0;

    unsigned short crc = 0;
    bool writeFailed = false;
    const LhHuffmanDecoder::Sink sink = [&](const unsigned char *p, std::size_t n) {
        crc = crc16(crc, p, n);
        if (out.WriteBuffer(p, static_cast<unsigned>(n)) != n) {
            writeFailed = true;
            return false;
        }
        return true;
    };
    LhHuffmanDecoder::Result result = LhHuffmanDecoder::Done;
    if (kind == '0') {
        std::unique_ptr<unsigned char[]> chunk(new unsigned char[kCopyChunk]);
        for (pf::u32 left = h.packed_size; left > 0;) {
            const unsigned want = std::min<unsigned>(left, kCopyChunk);
            const unsigned got = m_storage->ReadBuffer(chunk.get(), want);
            if (got > 0 && !sink(chunk.get(), got))
                break;
            left -= got;
            if (got < want) {
                result = LhHuffmanDecoder::ReadError;
                break;
            }
        }
    } else {
        LhHuffmanDecoder decoder(*m_storage, static_cast<long>(h.packed_size));
        result = decoder.decodeHuffman(kLzhParameters, h.original_size, sink);
    }
    out.Close();
    if (result == LhHuffmanDecoder::ReadError && !takeStorageError())
        invalidHeader();
    if (m_status < 0 || writeFailed || out.m_status < 0)
        return 0;
    if (result == LhHuffmanDecoder::BadTable || (h.has_crc && crc != h.crc)) {
        out.m_status.SetError(-1984, ALString(IDS_AL_CRC_ERROR), h.name.c_str());
        return 0;
    }
    monitor.m_jobSoFar += static_cast<long>(h.packed_size);
    return 1;
}

int ALLzhArchive::Extract(ALEntryList &list)
{
    return extractJob(list, [&](Run &run, MarkedEntries &marked) {
        int extracted = 0;
        LzHeader h;
        while (!run.stopped && !marked.empty() && m_status >= 0 && get_header(h) > 0) {
            if (ALEntry *entry = marked.take(h.name)) {
                if (h.directory) {
                    makeDirectory(*entry);
                } else {
                    m_storage->Seek(h.data_position);
                    const int done = extractFile(run, *entry, h);
                    extracted += done;
                    if (done && endMember(list, *entry) < 0)
                        break;
                }
            }
            skipData(h);
        }
        return extracted;
    });
}

ALLzhArchive *newALLzhArchive(const char *name)
{
    return new (std::nothrow) ALLzhArchive(name);
}

ALLzhArchive *newALLzhArchiveFromStorage(ALStorage *storage)
{
    return storage ? new (std::nothrow) ALLzhArchive(*storage) : nullptr;
}
