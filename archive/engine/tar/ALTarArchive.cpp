#include "archive/engine/tar/ALTarArchive.h"

#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALFile.h"
#include "archive/engine/ALLogging.h"
#include "archive/engine/ALMonitor.h"
#include "archive/engine/ALOpenFiles.h"
#include "archive/engine/ALStorage.h"
#include "archive/engine/ALStrings.h"
#include "strings/VrArchive.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <sys/stat.h>

namespace {

constexpr int kBlock = 512;
constexpr pf::u64 kMaxRecord = 1 << 20; // long names and pax records
constexpr unsigned kCopyChunk = 65536;

bool isSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A numeric field: octal digits after leading blanks, ended by the field's
// end, a NUL or a blank; GNU's base-256 form when the first byte has bit 7.
// A field without digits reads as 0; false when it holds anything else.
bool number(const unsigned char *field, int width, pf::u64 &value)
{
    value = 0;
    if (field[0] & 0x80) {
        if (field[0] & 0x40)
            return false; // negative
        value = field[0] & 0x3F;
        for (int i = 1; i < width; ++i) {
            if (value >> 56)
                return false;
            value = (value << 8) | field[i];
        }
        return true;
    }
    int i = 0;
    while (i < width && isSpace(field[i]))
        ++i;
    for (; i < width && field[i] >= '0' && field[i] <= '7'; ++i) {
        if (value >> 60)
            return false;
        value = value * 8 + static_cast<unsigned>(field[i] - '0');
    }
    return i == width || field[i] == 0 || isSpace(field[i]);
}

std::string text(const unsigned char *field, std::size_t width)
{
    const auto *end = static_cast<const unsigned char *>(std::memchr(field, 0, width));
    return std::string(
        reinterpret_cast<const char *>(field), end ? static_cast<std::size_t>(end - field) : width);
}

std::string cString(const std::string &bytes)
{
    const auto nul = bytes.find('\0');
    return nul == std::string::npos ? bytes : bytes.substr(0, nul);
}

bool hasData(char type)
{
    switch (type) {
    case '1': // hard link
    case '2': // symbolic link
    case '3': // character device
    case '4': // block device
    case '5': // directory
    case '6': // FIFO
        return false;
    default:
        return true;
    }
}

} // namespace

ALTarArchive::ALTarArchive(ALStorage &storage)
    : ALReadOnlyArchive(&storage, 0)
{
}

ALTarArchive::ALTarArchive(const char *name)
    : ALReadOnlyArchive(new ALFile(name, 4096, AL_MIXED), 1)
{
}

ALTarArchive::~ALTarArchive() = default;

int ALTarArchive::invalidHeader()
{
    return m_status.SetError(-1980, ALString(IDS_AL_INVALID_HEADER), archiveName());
}

int ALTarArchive::readRecord(pf::u64 size, std::string &bytes)
{
    if (size > kMaxRecord)
        return invalidHeader();
    bytes.assign(static_cast<std::size_t>(size), '\0');
    if (m_storage->ReadBuffer(reinterpret_cast<unsigned char *>(bytes.data()), static_cast<unsigned>(size))
        != size) {
        if (takeStorageError())
            return m_status;
        return invalidHeader();
    }
    const pf::u64 padding = (kBlock - size % kBlock) % kBlock;
    m_storage->Seek(m_storage->Tell() + static_cast<long>(padding));
    return 0;
}

int ALTarArchive::readMember(Member &member)
{
    unsigned char h[kBlock];
    for (;;) {
        const unsigned got = m_storage->ReadBuffer(h, kBlock);
        if (takeStorageError())
            return m_status;
        if (got == 0 && m_longName.empty() && m_paxPath.empty() && m_longLink.empty())
            return 0; // an archive without its end blocks
        if (got < kBlock)
            return invalidHeader();
        if (h[0] == 0)
            return 0;

        // The checksum counts its own field as blanks; old writers summed
        // signed bytes.
        pf::u64 stored = 0;
        if (!number(h + 148, 8, stored))
            return invalidHeader();
        long unsignedSum = 8 * ' ', signedSum = 8 * ' ';
        for (int i = 0; i < kBlock; ++i) {
            if (i >= 148 && i < 156)
                continue;
            unsignedSum += h[i];
            signedSum += static_cast<signed char>(h[i]);
        }
        if (static_cast<long>(stored) != unsignedSum && static_cast<long>(stored) != signedSum)
            return invalidHeader();

        pf::u64 size = 0, mtime = 0, mode = 0;
        if (!number(h + 124, 12, size) || !number(h + 136, 12, mtime) || !number(h + 100, 8, mode))
            return invalidHeader();
        const char type = static_cast<char>(h[156]);
        if (type == 'L' || type == 'K' || type == 'x' || type == 'g') {
            std::string bytes;
            if (readRecord(size, bytes) < 0)
                return m_status;
            if (type == 'L')
                m_longName = cString(bytes);
            else if (type == 'K')
                m_longLink = cString(bytes);
            else if (type == 'x' && !bytes.empty()) {
                // Records "<length> <key>=<value>\n"; a damaged one ends them.
                std::size_t at = 0;
                while (at < bytes.size()) {
                    std::size_t n = 0, i = at;
                    while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9' && n < bytes.size())
                        n = n * 10 + static_cast<std::size_t>(bytes[i++] - '0');
                    if (i >= bytes.size() || bytes[i] != ' ' || n <= i - at || at + n > bytes.size()
                        || bytes[at + n - 1] != '\n')
                        break;
                    const std::string record = bytes.substr(i + 1, at + n - 1 - (i + 1));
                    at += n;
                    const auto eq = record.find('=');
                    if (eq == std::string::npos)
                        continue;
                    const std::string key = record.substr(0, eq), value = record.substr(eq + 1);
                    if (key == "path")
                        m_paxPath = value;
                    else if (key == "linkpath")
                        m_paxLink = value;
                    else if (key == "size" || key == "mtime") {
                        pf::i64 v = 0;
                        std::size_t k = 0;
                        for (;
                             k < value.size() && value[k] >= '0' && value[k] <= '9' && v < (pf::i64(1) << 55);
                             ++k)
                            v = v * 10 + (value[k] - '0');
                        if (k > 0)
                            (key == "size" ? m_paxSize : m_paxMtime) = v;
                    }
                }
            }
            continue;
        }

        member = Member();
        member.type = type;
        member.mode = static_cast<unsigned>(mode & 07777);
        member.mtime = m_paxMtime >= 0 ? m_paxMtime : static_cast<pf::i64>(mtime);
        member.size = m_paxSize >= 0 ? static_cast<pf::u64>(m_paxSize) : size;
        std::string name;
        if (!m_paxPath.empty())
            name = m_paxPath;
        else if (!m_longName.empty())
            name = m_longName;
        else {
            name = text(h, 100);
            const bool posix = std::memcmp(h + 257, "ustar\0", 6) == 0;
            if (posix && h[345])
                name = text(h + 345, 155) + '/' + name;
        }
        std::string link = !m_paxLink.empty() ? m_paxLink
            : !m_longLink.empty()             ? m_longLink
                                              : text(h + 157, 100);
        m_longName.clear();
        m_longLink.clear();
        m_paxPath.clear();
        m_paxLink.clear();
        m_paxSize = m_paxMtime = -1;
        if (name.empty())
            return invalidHeader();
        if (!hasData(type))
            member.size = 0;
        member.name = systemText(name);
        member.linkName = systemText(link);
        member.directory = type == '5' || member.name.back() == '/';
        member.dataPosition = m_storage->Tell();
        return 1;
    }
}

int ALTarArchive::skipData(const Member &member)
{
    const pf::u64 padded = (member.size + kBlock - 1) / kBlock * kBlock;
    const pf::u64 end = static_cast<pf::u64>(member.dataPosition) + member.size;
    if (m_storage->GetSize() >= 0 && end > static_cast<pf::u64>(m_storage->GetSize()))
        return invalidHeader(); // the archive ends inside the member
    const pf::u64 next = std::min<pf::u64>(static_cast<pf::u64>(member.dataPosition) + padded,
        static_cast<pf::u64>(std::max(0L, m_storage->GetSize())));
    m_storage->Seek(static_cast<long>(next));
    return takeStorageError() ? static_cast<int>(m_status) : 0;
}

int ALTarArchive::ReadDirectory(ALEntryList &list)
{
    ALMonitor &monitor = *list.m_monitor;
    monitor.ArchiveOperation(AL_OP_DIR_READ_BEGIN, this, nullptr);
    ALOpenInputFile guard(*m_storage);
    if (m_storage->m_status < 0) {
        m_status = m_storage->m_status;
        return m_status;
    }
    int count = 0;
    Member m;
    while (readMember(m) > 0) {
        ALEntry *entry = newListedEntry(list);
        if (!entry) {
            if (m_status == -1998)
                return m_status;
            break;
        }
        ALStorage &s = *entry->m_storage;
        s.m_name = m.name.c_str();
        ALFileAttributes attributes;
        attributes.SetFromPackedAttributes(
            static_cast<short>(m.directory ? ALFileAttributes::DirectoryBit : ALFileAttributes::ArchiveBit));
        s.m_attributes = attributes;
        // The calendar fields of the stored time, without a zone conversion.
        const time_t t = static_cast<time_t>(m.mtime);
        struct tm tm
        {
        };
        if (gmtime_r(&t, &tm))
            s.m_timeDate.SetTimeDate(&tm);
        s.SetSize(static_cast<long>(m.size));
        entry->m_compressedSize = static_cast<long>(m.size);
        entry->m_position = m.dataPosition;
        ++count;
        if (skipData(m) < 0)
            break;
        monitor.VerboseMessage(AL_OP_DIR_ENTRY_READ, "%s", m.name.c_str());
    }
    monitor.ArchiveOperation(AL_OP_DIR_READ_END, this, nullptr);
    return m_status < 0 ? m_status.GetStatusCode() : count;
}

int ALTarArchive::extractFile(Run &run, ALEntry &entry, const Member &m)
{
    ALMonitor &monitor = *run.list.m_monitor;
    ALStorage &out = *entry.m_storage;
    run.list.m_monitor->ArchiveOperation(AL_OP_EXTRACT_BEGIN, this, &entry);
    monitor.m_objectStart = m.dataPosition;
    monitor.m_objectSize = static_cast<long>(m.size);
    widenBuffer(out);
    if (out.Create(static_cast<long>(m.size)) < 0)
        return 0; // an entry error; the data are passed over
    std::unique_ptr<unsigned char[]> chunk(new unsigned char[kCopyChunk]);
    pf::u64 left = m.size;
    while (left > 0) {
        const unsigned want = static_cast<unsigned>(std::min<pf::u64>(left, kCopyChunk));
        const unsigned got = m_storage->ReadBuffer(chunk.get(), want);
        if (got > 0 && out.WriteBuffer(chunk.get(), got) != got)
            break;
        left -= got;
        if (got < want) {
            if (!takeStorageError())
                invalidHeader();
            break;
        }
    }
    // The file keeps the time of its writing; a mode without the owner's
    // write bit makes it read-only.
    const ALTimeDate listed = out.m_timeDate;
    out.m_timeDate = ALTimeDate();
    out.Close();
    out.m_timeDate = listed;
    if (out.m_status < 0 || m_status < 0)
        return m_status;
    if (out.GetType() == AL_FILE_OBJECT && !(m.mode & 0200)) {
        const std::string path = targetPath(out);
        struct stat st
        {
        };
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            ::chmod(path.c_str(), st.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH) & 07777);
    }
    monitor.m_jobSoFar += static_cast<long>(m.size);
    return 1;
}

int ALTarArchive::Extract(ALEntryList &list)
{
    return extractJob(list, [&](Run &run, MarkedEntries &marked) {
        int extracted = 0;
        Member m;
        while (!run.stopped && !marked.empty() && m_status >= 0 && readMember(m) > 0) {
            ALEntry *entry = marked.take(m.name);
            if (!entry) {
                skipData(m);
                continue;
            }
            ALStorage &out = *entry->m_storage;
            if (m.directory) {
                makeDirectory(*entry);
            } else if (m.type == '2') {
                out.m_status.SetError(
                    -1995, "The member \"%s\" was not extracted: it is a symbolic link.", m.name.c_str());
            } else if (m.type == '1') {
                qCInfo(lcArchive, "Cannot link %s to %s: linking not supported", m.name.c_str(),
                    m.linkName.c_str());
            } else if (m.type == '3' || m.type == '4' || m.type == '6') {
                qCInfo(lcArchive, "Cannot create special file %s", m.name.c_str());
            } else {
                if (m.type != '0' && m.type != 0 && m.type != '7')
                    qCInfo(lcArchive, "Unknown file type %d for %s", m.type, m.name.c_str());
                const Target target = checkTarget(run, *entry);
                if (target == Target::Write) {
                    extracted += extractFile(run, *entry, m);
                    if (m_status < 0 || endMember(list, *entry) < 0)
                        break;
                }
            }
            skipData(m);
        }
        return extracted;
    });
}

ALTarArchive *newALTarArchive(const char *name)
{
    return new (std::nothrow) ALTarArchive(name);
}

ALTarArchive *newALTarArchiveFromStorage(ALStorage *storage)
{
    return storage ? new (std::nothrow) ALTarArchive(*storage) : nullptr;
}
