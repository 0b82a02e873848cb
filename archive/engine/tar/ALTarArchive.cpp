/*
 * Reads a tar file header by header and turns the headers into Member objects for the read-only
 * archive base. readHeader gathers long names and pax values in fields until the next real header
 * uses them, and clears them before it hands a member out. It also leaves the type flag and link
 * name in m_type and m_linkName, which canExtract, extractOther and makeLink read, so these must
 * run before the next header is read. Listing takes headers without a checksum test, while
 * extraction passes them through classify first.
 */
#include "archive/engine/tar/ALTarArchive.h"

#include "archive/engine/ALDisk_p.h"
#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALExtractPath.h"
#include "archive/engine/ALFile.h"
#include "archive/engine/ALLogging.h"
#include "archive/engine/ALStorage.h"
#include "archive/engine/ALStrings.h"
#include "strings/VrArchive.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kBlock = 512;
constexpr pf::u64 kMaxRecord = 1 << 20; // long names and pax records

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
        // Below 2^60 a multiplication by 8 cannot overflow. The text 0000644 gives 6 * 64 + 4 * 8
        // + 4 = 420.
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

// A type not listed counts as having data, so that its bytes are passed over by the size field and
// not read as headers.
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

// The checksum counts its own field as blanks; old writers summed signed
// bytes. A block that is all zeros outside the field ends the archive.
enum class Block { Header, End, Damaged };

Block classify(const unsigned char *h)
{
    // The start value 8 * 32 = 256 stands for the eight bytes of the checksum field, which the
    // loop leaves out. The zero test has to come before the comparison, because an all-zero block
    // stores 0 against a sum of 256 and would count as damaged.
    long unsignedSum = 8 * ' ', signedSum = 8 * ' ';
    bool zeros = true;
    for (int i = 0; i < kBlock; ++i) {
        if (i >= 148 && i < 156)
            continue;
        zeros = zeros && h[i] == 0;
        unsignedSum += h[i];
        signedSum += static_cast<signed char>(h[i]);
    }
    if (zeros)
        return Block::End;
    pf::u64 stored = 0;
    if (!number(h + 148, 8, stored))
        return Block::Damaged;
    return static_cast<long>(stored) == unsignedSum || static_cast<long>(stored) == signedSum
        ? Block::Header
        : Block::Damaged;
}

// The engine's notices: its own texts, for whoever reads the log.
void notice(const char *format, ...)
{
    // Text longer than 1023 bytes is cut. The finished line is logged through %s, so a percent
    // sign in a member name is not taken as a format.
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::size_t n = std::strlen(line);
    while (n > 0 && line[n - 1] == '\n')
        line[--n] = 0;
    qCInfo(lcArchive, "%s", line);
}

// The member name below the destination (its storage name less the path
// remove prefix), as ALExtractPath sees it.
std::string memberPath(const ALStorage &s)
{
    std::string name = s.m_name.GetSafeName();
    name.erase(0, std::min(s.m_pathRemovePrefix.Length(), name.size()));
    return name;
}

// Whether a link at path with that target resolves inside destination, by
// the file system as it stands (links already made are followed).
bool staysInside(const std::string &destination, const std::string &path, const std::string &target)
{
    namespace fs = std::filesystem;
    if (target.empty() || target.front() == '/')
        return false;
    std::error_code ec;
    // Both paths are made absolute and canonical, so that .. and existing links are resolved
    // before the comparison. For destination /out and link /out/a/l, target ../x gives /out/x and
    // passes, while ../../x gives /x and fails.
    const fs::path root = fs::weakly_canonical(fs::absolute(destination.empty() ? "." : destination, ec), ec);
    if (ec)
        return false;
    const fs::path resolved
        = fs::weakly_canonical(fs::absolute(fs::path(path).parent_path() / target, ec), ec);
    if (ec)
        return false;
    // Comparing whole components keeps /outer from matching /out. A root written with a closing
    // slash ends in an empty component, which the second test lets pass.
    const auto [r, p] = std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end());
    return r == root.end() || (std::next(r) == root.end() && r->empty());
}

// Whether an earlier extraction made this very link at member below
// destination, with no link on the way there: it then stays as it is.
bool sameLinkThere(const std::string &destination, const std::string &member, const std::string &target)
{
    namespace fs = std::filesystem;
    if (!ALIsSafeMemberName(member.c_str()))
        return false;
    std::error_code ec;
    const fs::path root = fs::absolute(destination.empty() ? "." : destination, ec);
    const fs::path link = (root / member).lexically_normal();
    if (ec || fs::read_symlink(link, ec) != fs::path(target) || ec)
        return false;
    // A link among the parent folders makes the canonical folder differ from the root plus the
    // member's own path. If this first call fails, ec is overwritten by the next one, but the
    // empty result cannot equal a valid expected path.
    const fs::path folder = fs::canonical(link.parent_path(), ec);
    fs::path expected = fs::canonical(root, ec);
    if (fs::path(member).has_parent_path())
        expected = (expected / fs::path(member).parent_path()).lexically_normal();
    return !ec && folder == expected;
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

// Used where the archive ends too early. Code that finds a bad field or an oversized record calls
// the base version directly, so that the end-of-file notice is not logged for it.
int ALTarArchive::damagedArchive()
{
    if (extracting())
        notice("Unexpected EOF on archive file\n");
    return ALReadOnlyArchive::damagedArchive();
}

int ALTarArchive::openMembers()
{
    clearRecords();
    m_afterGoodHeader = true;
    return 0;
}

void ALTarArchive::clearRecords()
{
    m_longName.clear();
    m_longLink.clear();
    m_paxPath.clear();
    m_paxLink.clear();
    // -1 means that no record gave a value, since 0 is a valid size and a valid time.
    m_paxSize = m_paxMtime = -1;
}

int ALTarArchive::readRecord(pf::u64 size, std::string &bytes)
{
    if (size > kMaxRecord)
        return ALReadOnlyArchive::damagedArchive();
    bytes.assign(static_cast<std::size_t>(size), '\0');
    if (m_storage->ReadBuffer(reinterpret_cast<unsigned char *>(bytes.data()), static_cast<unsigned>(size))
        != size) {
        if (takeStorageError())
            return m_status;
        return damagedArchive();
    }
    // Data is padded to whole blocks: 600 bytes leave 88 in the last one and need 424 more. The
    // outer remainder turns 512 into 0 for a size that already fits.
    const pf::u64 padding = (kBlock - size % kBlock) % kBlock;
    m_storage->Seek(m_storage->Tell() + static_cast<long>(padding));
    return 0;
}

// Records "<length> <key>=<value>\n"; a damaged one ends them.
void ALTarArchive::readPax(const std::string &bytes)
{
    std::size_t at = 0;
    while (at < bytes.size()) {
        // The length counts the whole record with its digits, blank and line feed: 12 path=abc
        // plus the line feed makes 12 bytes. The bound on n keeps a long run of digits from
        // overflowing.
        std::size_t n = 0, i = at;
        while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9' && n < bytes.size())
            n = n * 10 + static_cast<std::size_t>(bytes[i++] - '0');
        // Since bytes[i] is a blank and the last byte a line feed, a record that passes ends at i
        // + 1 or later, so the length given to substr cannot wrap below zero.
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
            // Digits stop at the first other character, so 1700000000.5 gives whole seconds, and a
            // negative value yields no digits and is ignored. The bound on v keeps the
            // multiplication within 64 bits.
            for (; k < value.size() && value[k] >= '0' && value[k] <= '9' && v < (pf::i64(1) << 55); ++k)
                v = v * 10 + (value[k] - '0');
            if (k > 0)
                (key == "size" ? m_paxSize : m_paxMtime) = v;
        }
    }
}

// Returns 1 with a member filled in and the storage standing at its data, 0 at the end of the
// archive, and otherwise the error status.
int ALTarArchive::readHeader(Member &member)
{
    unsigned char h[kBlock];
    for (;;) {
        const unsigned got = m_storage->ReadBuffer(h, kBlock);
        if (takeStorageError())
            return m_status;
        if (got == 0 && m_longName.empty() && m_paxPath.empty() && m_longLink.empty())
            return 0; // an archive without its end blocks
        if (got < kBlock)
            return damagedArchive();
        if (!extracting()) {
            if (h[0] == 0)
                return 0;
        } else {
            const Block block = classify(h);
            if (block == Block::End)
                return 0;
            // A run of damaged blocks gives one notice. The waiting records are dropped as well,
            // or they would name some later member.
            if (block == Block::Damaged) {
                if (m_afterGoodHeader)
                    notice("Skipping to next file header...\n");
                m_afterGoodHeader = false;
                clearRecords();
                continue;
            }
            m_afterGoodHeader = true;
        }

        pf::u64 size = 0, mtime = 0, mode = 0;
        if (!number(h + 124, 12, size) || !number(h + 136, 12, mtime) || !number(h + 100, 8, mode))
            return ALReadOnlyArchive::damagedArchive();
        const char type = static_cast<char>(h[156]);
        if (type == 'L' || type == 'K' || type == 'x' || type == 'g') {
            std::string bytes;
            if (readRecord(size, bytes) < 0)
                return m_status;
            if (type == 'L')
                m_longName = cString(bytes);
            else if (type == 'K')
                m_longLink = cString(bytes);
            else if (type == 'x')
                readPax(bytes);
            continue;
        }

        std::string name;
        if (!m_paxPath.empty())
            name = m_paxPath;
        else if (!m_longName.empty())
            name = m_longName;
        else {
            name = text(h, 100);
            // The NUL after ustar tells the POSIX form from GNU's magic, which has a blank there
            // and does not use the bytes at 345 as a name prefix.
            const bool posix = std::memcmp(h + 257, "ustar\0", 6) == 0;
            if (posix && h[345])
                name = text(h + 345, 155) + '/' + name;
        }
        const std::string link = !m_paxLink.empty() ? m_paxLink
            : !m_longLink.empty()                   ? m_longLink
                                                    : text(h + 157, 100);
        const pf::i64 when = m_paxMtime >= 0 ? m_paxMtime : static_cast<pf::i64>(mtime);
        if (m_paxSize >= 0)
            size = static_cast<pf::u64>(m_paxSize);
        clearRecords();
        if (name.empty())
            return ALReadOnlyArchive::damagedArchive();

        member = Member();
        member.name = systemText(name);
        // Old archives mark a directory only by a closing slash, so the name is tested before the
        // type decides.
        member.kind = type == '5' || member.name.back() == '/' ? Member::Directory
            : hasData(type)                                    ? Member::File
                                                               : Member::Other;
        // Links, devices, directories and FIFOs have no data blocks whatever their size field
        // says, so the next header follows at once.
        member.size = member.packedSize = hasData(type) ? size : 0;
        member.padding = static_cast<unsigned>((kBlock - member.packedSize % kBlock) % kBlock);
        member.dataPosition = m_storage->Tell();
        // The calendar fields of the stored time, without a zone conversion.
        const time_t t = static_cast<time_t>(when);
        struct tm tm
        {
        };
        member.timed = gmtime_r(&t, &tm) != nullptr;
        if (member.timed)
            member.time.SetTimeDate(&tm);
        member.readOnly = !(mode & 0200);
        member.setUnixMode(static_cast<unsigned>(mode));
        member.stampTime = false; // the file keeps the time of its writing
        m_type = type;
        m_linkName = systemText(link);
        return 1;
    }
}

bool ALTarArchive::canExtract(const Member &m, ALStorage &)
{
    if (m_type != '0' && m_type != 0)
        notice("Unknown file type %d for %s\n", m_type, m.name.c_str());
    return true;
}

int ALTarArchive::extractOther(Run &run, ALEntry &entry, const Member &m)
{
    switch (m_type) {
    case '2':
        return makeLink(run, entry, m);
    case '1':
        notice("Cannot link %s to %s: linking not supported by DOS\n", m.name.c_str(), m_linkName.c_str());
        return 0;
    default:
        notice("Cannot create special file %s\n", m.name.c_str());
        return 0;
    }
}

int ALTarArchive::makeLink(Run &run, ALEntry &entry, const Member &m)
{
    ALStorage &out = *entry.m_storage;
    if (out.GetType() != AL_FILE_OBJECT)
        return 0;
    const std::string path = targetPath(out);
    const std::string destination = alDiskPath(out.m_pathAddPrefix.GetSafeName());
    // This comes before checkTarget, so that a link already in place is left alone and counts as
    // made.
    if (sameLinkThere(destination, memberPath(out), m_linkName))
        return 1;
    if (ALIsSafeMemberName(memberPath(out).c_str()) && !staysInside(destination, path, m_linkName)) {
        out.m_status.SetError(-1995,
            "The member \"%s\" was not extracted: its link leads outside the destination folder.",
            m.name.c_str());
        return 0;
    }
    if (checkTarget(run, entry) != Target::Write || ALMakeExtractDirectories(out, 0) != 0)
        return 0;
    // symlink fails when the path exists, so an old entry is removed first; that none was there
    // (ENOENT) is no failure. unlink takes away a link itself and not what it points to.
    if ((::unlink(path.c_str()) != 0 && errno != ENOENT)
        || ::symlink(m_linkName.c_str(), path.c_str()) != 0) {
        out.m_status.SetError(-1995, ALString(IDS_AL_CREATE_FAILURE), path.c_str(), alReason(errno).c_str());
        return 0;
    }
    return 1;
}

int ALTarArchive::Extract(ALEntryList &list)
{
    // The base result only tells success from failure here; on success the number comes from the
    // list's marks.
    const int result = ALReadOnlyArchive::Extract(list);
    return result < 0 ? result : list.GetMarkedCount();
}

// Both factories get their C linkage from the declarations in the header.
ALTarArchive *newALTarArchive(const char *name)
{
    return newReadOnlyArchive<ALTarArchive>(name);
}

ALTarArchive *newALTarArchiveFromStorage(ALStorage *storage)
{
    return newReadOnlyArchiveFromStorage<ALTarArchive>(storage);
}
