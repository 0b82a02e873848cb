/*
 * Reads RAR sets behind the unrar calls: libarchive unpacks the members, while a walk of its own
 * over the volume blocks supplies header fields that libarchive does not report. Opening collects
 * the volumes and these fields first, then hands the volume names to libarchive. After that a
 * caller alternates between reading a header and processing that member; both sides advance in
 * step through the handle, which holds the current member, its raw fields and the callback.
 * Encrypted members take another path: 7-Zip is started as a child process and its output goes
 * through the same checksum, write and callback loop.
 */
#include "archive/engine/rar/UnrarAdapter.h"

#include "archive/engine/ALDisk_p.h"
#include "archive/engine/ALStorage.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace unrar {

namespace {

// The block size for libarchive's reads and for the buffer that each callback sees.
constexpr std::size_t kChunk = 65536;
constexpr unsigned kMaxBlock = 65536;

// The bytes are put together one by one, low byte first, so the result does not depend on the
// machine's byte order or on alignment.
unsigned get16(const unsigned char *p)
{
    return p[0] | (p[1] << 8);
}

unsigned get32(const unsigned char *p)
{
    // The top byte is cast before the shift because shifting a promoted int by 24 could reach its
    // sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<unsigned>(p[3]) << 24);
}

// The fixed fields of one member's file header(s), as unrar reports them.
struct RawFile
{
    // Compared with libarchive's path in readHeader to find out whether both speak of the same
    // member.
    std::string name; // '/' separated
    unsigned flags = 0;
    unsigned hostOs = 0;
    unsigned crc = 0; // of the whole member (its last part's)
    unsigned time = 0;
    unsigned unpVer = 0;
    unsigned method = 0;
    unsigned attr = 0;
    unsigned long long packSize = 0; // all parts
    // The volume in which the member starts, as an index into the handle's volumes.
    int volume = 0;
};

bool fileExists(const std::string &path)
{
    struct stat st
    {
    };
    // stat follows links, so a link to a regular file counts, while a folder of that name does
    // not.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Walks the blocks of one volume; false when it is no RAR file at all.
bool walkVolume(
    const std::string &path, int volume, std::vector<RawFile> &files, unsigned &mainFlags, bool &expectsNext)
{
    // Cleared first, so that a volume without an end block, or one that cannot be read, does not
    // send the caller looking for another.
    expectsNext = false;
    std::unique_ptr<FILE, int (*)(FILE *)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f)
        return false;
    unsigned char marker[7];
    if (std::fread(marker, 1, 7, f.get()) != 7 || std::memcmp(marker, "Rar!\x1a\x07\x00", 7) != 0)
        return false;
    long position = 7;
    std::vector<unsigned char> body;
    // A short read or an impossible size ends the walk without an error: the members found so far
    // stay, and libarchive judges the data later.
    for (;;) {
        unsigned char h[7];
        if (std::fseek(f.get(), position, SEEK_SET) != 0 || std::fread(h, 1, 7, f.get()) != 7)
            break;
        const unsigned type = h[2], flags = get16(h + 3), size = get16(h + 5);
        // The size includes these 7 bytes. A smaller value would make the subtraction below wrap
        // round to a huge body.
        if (size < 7)
            break;
        body.resize(size - 7);
        if (std::fread(body.data(), 1, body.size(), f.get()) != body.size())
            break;
        // The length of the data that follows the block. It is not part of the block's size, so it
        // must be added to reach the next block.
        unsigned long long add = 0;
        if ((flags & 0x8000) && body.size() >= 4)
            add = get32(body.data());
        // The flags of the first volume stand for the whole set; those of later volumes are passed
        // over.
        if (type == 0x73 && volume == 0) {
            mainFlags = flags;
        } else if (type == 0x74 && body.size() >= 25) {
            RawFile r;
            r.flags = flags;
            unsigned long long pack = get32(&body[0]);
            r.hostOs = body[8];
            r.crc = get32(&body[9]);
            r.time = get32(&body[13]);
            r.unpVer = body[17];
            r.method = body[18];
            const unsigned nameSize = get16(&body[19]);
            r.attr = get32(&body[21]);
            std::size_t at = 25;
            // Large members carry the high halves of both sizes after the fixed fields, which
            // moves the name from offset 25 to 33.
            if ((flags & 0x100) && body.size() >= 33) {
                pack |= static_cast<unsigned long long>(get32(&body[25])) << 32;
                at = 33;
            }
            // Replaces the 32-bit value taken above, so that packed data of 4 GiB or more are
            // skipped in full.
            add = pack;
            // A name length that runs past the block is cut to the bytes really there: with a body
            // of 40 bytes and the name at 25, at most 15 are taken.
            const std::size_t n = std::min<std::size_t>(nameSize, body.size() - std::min(at, body.size()));
            r.name.assign(reinterpret_cast<const char *>(body.data()) + at, n);
            if (flags & 0x200) // a Unicode name follows the plain one after a zero
                r.name = r.name.c_str();
            std::replace(r.name.begin(), r.name.end(), '\\', '/');
            r.packSize = pack;
            r.volume = volume;
            // A continued part joins the member before it, which keeps one entry per member as
            // libarchive lists them. When the set is opened at a later volume nothing precedes the
            // part, and it becomes an entry of its own.
            if ((flags & RHDF_SPLITBEFORE) && !files.empty()) {
                files.back().packSize += pack;
                // Each further part overwrites the sum, so the last one's value remains.
                files.back().crc = r.crc;
                // The first part's flags stay, except that the split-after bit follows the newest
                // part. It is thus clear once the final part has been joined.
                files.back().flags = (files.back().flags & ~RHDF_SPLITAFTER) | (flags & RHDF_SPLITAFTER);
            } else {
                files.push_back(r);
            }
        } else if (type == 0x7B) {
            expectsNext = (flags & 0x0001) != 0;
            break;
        }
        // From a block at 7 with size 13 and no data the walk goes on at 20; with 100 bytes of
        // data, at 120.
        position += static_cast<long>(size) + static_cast<long>(add);
    }
    return true;
}

// The next volume's name: "name.partN.rar" counts N up in its width; the
// older scheme goes .rar, .r00, .r01 ...
std::string nextVolumeName(const std::string &name)
{
    // The lower-case copy serves the comparisons; the result is cut from the original name, so its
    // upper and lower case survive.
    std::string lower = name;
    std::transform(
        lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto part = lower.rfind(".part");
    if (part != std::string::npos && lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".rar") == 0) {
        const std::size_t from = part + 5, to = lower.size() - 4;
        if (to > from && std::all_of(lower.begin() + from, lower.begin() + to, ::isdigit)) {
            std::string digits = name.substr(from, to - from);
            // Adds one from the right with carry: "09" becomes "10", and "99" turns to "00" and
            // then gains a digit, "100".
            for (std::size_t i = digits.size(); i-- > 0;) {
                if (digits[i] != '9') {
                    ++digits[i];
                    break;
                }
                digits[i] = '0';
                if (i == 0)
                    digits.insert(digits.begin(), '1');
            }
            return name.substr(0, from) + digits + name.substr(to);
        }
    }
    const auto dot = name.rfind('.');
    if (dot == std::string::npos)
        return name + ".r00";
    const std::string ext = lower.substr(dot + 1);
    if (ext == "rar")
        return name.substr(0, dot) + ".r00";
    if (ext.size() == 3 && std::isdigit(static_cast<unsigned char>(ext[1]))
        && std::isdigit(static_cast<unsigned char>(ext[2]))) {
        // "r41" gives "r42". After "r99" the count returns to 0 and the letter moves on, giving
        // "s00".
        int n = (ext[1] - '0') * 10 + (ext[2] - '0') + 1;
        char letter = name[dot + 1];
        if (n > 99) {
            n = 0;
            ++letter;
        }
        char buf[8];
        std::snprintf(buf, sizeof buf, "%c%02d", letter, n);
        return name.substr(0, dot + 1) + buf;
    }
    return name + ".r00";
}

// Packs local time as years from 1980, month, day, hour, minute and seconds halved, so an odd
// second is rounded down.
unsigned dosTime(time_t t)
{
    struct tm tm
    {
    };
    // Times before 1980 do not fit the format and become 1 January 1980, midnight.
    if (!localtime_r(&t, &tm) || tm.tm_year < 80)
        return (1 << 21) | (1 << 16);
    return (static_cast<unsigned>(tm.tm_year - 80) << 25) | (static_cast<unsigned>(tm.tm_mon + 1) << 21)
        | (static_cast<unsigned>(tm.tm_mday) << 16) | (static_cast<unsigned>(tm.tm_hour) << 11)
        | (static_cast<unsigned>(tm.tm_min) << 5) | static_cast<unsigned>(tm.tm_sec / 2);
}

// Cuts a name that is too long and always ends it with a zero; size must be at least 1.
void copyName(char *to, std::size_t size, const std::string &from)
{
    const std::size_t n = std::min(from.size(), size - 1);
    std::memcpy(to, from.data(), n);
    to[n] = '\0';
}

} // namespace

// The longest password handed on.
constexpr int kPasswordSize = 127;

// 7-Zip on the search path, looked up once.
const std::string &decipherProgram()
{
    // The search runs at the first call and its result is kept, an empty one too: a later change
    // of PATH has no effect.
    static const std::string found = [] {
        const char *env = std::getenv("PATH");
        const std::string dirs = env && *env ? env : "/usr/bin:/bin";
        for (std::size_t start = 0; start <= dirs.size();) {
            std::size_t end = dirs.find(':', start);
            if (end == std::string::npos)
                end = dirs.size();
            const std::string candidate = dirs.substr(start, end - start) + "/7z";
            // Empty parts of the path are skipped; they would otherwise turn into "/7z" in the
            // root folder.
            if (end > start && ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
            start = end + 1;
        }
        return std::string();
    }();
    return found;
}

// One member deciphered by 7-Zip into a pipe: the password goes to its
// standard input, the member's bytes come from its standard output. The
// member is named exactly (no wildcards); 7-Zip's messages are not shown.
class Decipherer
{
public:
    // Copying is ruled out because two objects would close the same pipe and wait for the same
    // process.
    Decipherer() = default;
    Decipherer(const Decipherer &) = delete;
    Decipherer &operator=(const Decipherer &) = delete;
    ~Decipherer() { finish(); }

    // On success the read end of the output pipe and the process belong to this object until
    // finish(); on failure everything opened here is closed again.
    bool start(const std::string &archivePath, const std::string &member, const char *password)
    {
        int in[2], out[2];
        // Close-on-exec keeps the original pipe ends out of 7-Zip. If it inherited the write end
        // of its own input, it would never see that input end.
        if (::pipe2(in, O_CLOEXEC) != 0)
            return false;
        if (::pipe2(out, O_CLOEXEC) != 0) {
            ::close(in[0]);
            ::close(in[1]);
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const std::string &program = decipherProgram();
        // "--" ends the switches, so a member whose name starts with "-" is not taken for one. No
        // shell is involved, so spaces and quotes in names need no escaping.
        std::vector<std::string> args { program, "e", "-so", "-bd", "-spd", "-y", "--", archivePath, member };
        std::vector<char *> argv;
        // The pointers refer to the strings in args, which must not change or go away before the
        // process has been started.
        for (std::string &arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        const int spawned = posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        // posix_spawn returns its error number instead of setting errno, so anything but 0 is a
        // failure.
        if (spawned != 0) {
            m_pid = -1;
            ::close(in[1]);
            ::close(out[0]);
            return false;
        }
        m_out = out[0];
        // The line has at most 128 bytes with the password size used here. It fits into the pipe's
        // buffer, so writing it before reading any output cannot lock up both sides.
        std::string line = std::string(password ? password : "") + "\n";
        const char *p = line.data();
        for (std::size_t left = line.size(); left > 0;) {
            const ssize_t w = ::write(in[1], p, left);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                break;
            p += w;
            left -= static_cast<std::size_t>(w);
        }
        // Wipes this copy of the password before its memory is given back.
        std::fill(line.begin(), line.end(), '\0');
        ::close(in[1]);
        return true;
    }
    bool running() const { return m_pid > 0; }
    // Returns 0 at the end of the output and a negative value on failure, as archive_read_data
    // does, so the caller's loop can use either source.
    la_ssize_t read(unsigned char *buffer, std::size_t size)
    {
        for (;;) {
            const ssize_t n = ::read(m_out, buffer, size);
            if (n < 0 && errno == EINTR)
                continue;
            return n;
        }
    }
    // Waits for 7-Zip; whether it deciphered the member without an error.
    bool finish()
    {
        // The pipe is closed before waiting: a child that still has output to write then fails
        // instead of blocking for ever, and the wait ends.
        if (m_out >= 0) {
            ::close(m_out);
            m_out = -1;
        }
        if (m_pid <= 0)
            return false;
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) { }
        // Marks the process as collected, so the destructor's second call does nothing.
        m_pid = -1;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
};

struct RarArchive
{
    ::archive *reader = nullptr;
    // Belongs to the reader. Null means that no header is pending, either before the first one or
    // after processing.
    archive_entry *entry = nullptr; // the current member, not yet processed
    std::vector<std::string> volumes;
    std::string missingVolume; // the volume the set needs but lacks
    std::vector<RawFile> files;
    // Counts the members libarchive has delivered, in step with files.
    std::size_t index = 0; // of the next member
    int currentVolume = 0;
    UNRARCALLBACK callback = nullptr;
    long userData = 0;
    unsigned mode = RAR_OM_LIST;

    // Without a callback the answer is 0, which means go on. Pointers travel as long, so a long
    // must be as wide as a pointer, as on 64-bit Linux.
    int ask(unsigned message, long p1, long p2) const
    {
        return callback ? callback(message, userData, p1, p2) : 0;
    }
    // A read failure: the missing volume when the set lacks one, else damage.
    int failure()
    {
        if (!missingVolume.empty()) {
            // The callback learns the missing name, but its answer is not used: the set was fixed
            // when the archive was opened.
            ask(UCM_CHANGEVOLUME, reinterpret_cast<long>(missingVolume.c_str()), RAR_VOL_ASK);
            return ERAR_EOPEN;
        }
        return ERAR_BAD_DATA;
    }
    // Points into files, which must therefore not change after opening. Null when the walk and
    // libarchive disagree about the member.
    const RawFile *raw = nullptr; // the current member's header fields
};

// Returns a handle for RARCloseArchive, or null. The reason for a null is in OpenResult, unless
// data or its name was itself null.
HANDLE RAROpenArchiveEx(RAROpenArchiveDataEx *data)
{
    if (!data || !data->ArcName)
        return nullptr;
    data->CmtSize = 0;
    data->CmtState = 0; // the comment is not read (libarchive does not give it)
    if (!fileExists(data->ArcName)) {
        data->OpenResult = ERAR_EOPEN;
        return nullptr;
    }
    auto a = std::make_unique<RarArchive>();
    a->mode = data->OpenMode;
    std::string name = data->ArcName;
    unsigned mainFlags = 0;
    bool next = false;
    if (!walkVolume(name, 0, a->files, mainFlags, next)) {
        data->OpenResult = ERAR_BAD_ARCHIVE;
        return nullptr;
    }
    data->Flags = mainFlags;
    a->volumes.push_back(name);
    // The set is followed forwards from the given volume. A lacking volume does not fail the
    // opening: the members before it can still be read, and failure() reports the name later.
    while (next) {
        name = nextVolumeName(name);
        if (!fileExists(name) || a->volumes.size() >= 1000) {
            a->missingVolume = name;
            break;
        }
        unsigned ignored = 0;
        if (!walkVolume(name, static_cast<int>(a->volumes.size()), a->files, ignored, next))
            break;
        a->volumes.push_back(name);
    }
    a->reader = archive_read_new();
    if (!a->reader) {
        data->OpenResult = ERAR_NO_MEMORY;
        return nullptr;
    }
    // Just the RAR reader is enabled, so a file of another format is not accepted under this
    // handle.
    archive_read_support_format_rar(a->reader);
    // libarchive wants a list ended by null. The pointers refer to the strings in volumes, which
    // is complete by now.
    std::vector<const char *> names;
    for (const std::string &v : a->volumes)
        names.push_back(v.c_str());
    names.push_back(nullptr);
    if (archive_read_open_filenames(a->reader, names.data(), kChunk) != ARCHIVE_OK) {
        // The handle's destructor does not free the reader, so this must happen here by hand.
        archive_read_free(a->reader);
        data->OpenResult = ERAR_BAD_ARCHIVE;
        return nullptr;
    }
    data->OpenResult = ERAR_SUCCESS;
    return a.release();
}

// The handle is deleted even when libarchive reports an error, so it must not be used again after
// either result.
int RARCloseArchive(HANDLE a)
{
    if (!a)
        return ERAR_ECLOSE;
    const int r = archive_read_free(a->reader);
    delete a;
    return r == ARCHIVE_OK ? ERAR_SUCCESS : ERAR_ECLOSE;
}

void RARSetCallback(HANDLE a, UNRARCALLBACK callback, long userData)
{
    if (!a)
        return;
    a->callback = callback;
    a->userData = userData;
}

namespace {

// Shared by both header calls: moves to the next member, pairs it with its raw fields and fills in
// the header. ERAR_END_ARCHIVE marks the regular end.
int readHeader(
    HANDLE a, char *arcName, std::size_t arcSize, char *fileName, std::size_t fileSize, RARHeaderDataEx &h)
{
    if (!a)
        return ERAR_BAD_ARCHIVE;
    // A member that was listed but not processed is skipped first, and damage in its data is
    // reported here.
    if (a->entry) {
        a->entry = nullptr;
        if (archive_read_data_skip(a->reader) != ARCHIVE_OK)
            return a->failure();
    }
    archive_entry *e = nullptr;
    const int r = archive_read_next_header(a->reader, &e);
    if (r == ARCHIVE_EOF) {
        // A set that lacks a volume ends too early.
        return a->missingVolume.empty() ? ERAR_END_ARCHIVE : a->failure();
    }
    // Warnings still leave a usable entry; only results worse than ARCHIVE_WARN count as failures.
    if (r < ARCHIVE_WARN)
        return a->failure();
    a->entry = e;
    const char *path = archive_entry_pathname(e);
    std::string name = path ? path : "";
    std::replace(name.begin(), name.end(), '\\', '/');
    // The header fields of the same member, when the walk reached it.
    a->raw = nullptr;
    if (a->index < a->files.size()) {
        // The two sources may differ in a folder's trailing slash, so it is removed on both sides
        // before comparing.
        std::string rawName = a->files[a->index].name;
        while (!rawName.empty() && rawName.back() == '/')
            rawName.pop_back();
        std::string plain = name;
        while (!plain.empty() && plain.back() == '/')
            plain.pop_back();
        if (rawName == plain)
            a->raw = &a->files[a->index];
    }
    // Advances even without a match, so one differing name does not shift the pairing of the
    // members after it.
    ++a->index;
    // Reported when a member starts in another volume than the one before it. One that merely
    // continues there causes no message at this point.
    if (a->raw && a->raw->volume != a->currentVolume) {
        a->currentVolume = a->raw->volume;
        const std::string &v = a->volumes[static_cast<std::size_t>(a->currentVolume)];
        a->ask(UCM_CHANGEVOLUME, reinterpret_cast<long>(v.c_str()), RAR_VOL_NOTIFY);
    }
    copyName(arcName, arcSize, a->volumes[static_cast<std::size_t>(a->currentVolume)]);
    copyName(fileName, fileSize, name);
    const long long size = archive_entry_size(e);
    // A size of 5 GiB, 0x140000000, is split into 0x40000000 and a high part of 1.
    h.UnpSize = static_cast<unsigned>(size & 0xFFFFFFFF);
    h.UnpSizeHigh = static_cast<unsigned>(static_cast<unsigned long long>(size) >> 32);
    const bool directory = archive_entry_filetype(e) == AE_IFDIR;
    const bool encrypted = archive_entry_is_data_encrypted(e) || archive_entry_is_metadata_encrypted(e);
    if (a->raw) {
        h.Flags = a->raw->flags & 0xFFFF;
        h.PackSize = static_cast<unsigned>(a->raw->packSize & 0xFFFFFFFF);
        h.PackSizeHigh = static_cast<unsigned>(a->raw->packSize >> 32);
        h.HostOS = a->raw->hostOs;
        h.FileCRC = a->raw->crc;
        h.FileTime = a->raw->time;
        h.UnpVer = a->raw->unpVer;
        h.Method = a->raw->method;
        h.FileAttr = a->raw->attr;
    } else {
        h.Flags = 0;
        h.FileTime = dosTime(archive_entry_mtime(e));
    }
    // The raw attributes of such hosts are no Windows bits and are replaced. A file with mode 0444
    // gets 0x20 and, lacking the owner's write bit, 0x01: 0x21.
    if (!a->raw || a->raw->hostOs >= 3) {
        // Unix modes (or nothing) to Windows attribute bits.
        const unsigned mode = archive_entry_mode(e);
        h.FileAttr = directory ? 0x10 : 0x20;
        if (!(mode & 0200))
            h.FileAttr |= 0x01;
    }
    if (directory) {
        h.Flags |= RHDF_DIRECTORY;
        h.FileAttr |= 0x10;
    }
    // Set from libarchive's answer as well, so that the flag is there for a member without raw
    // fields.
    if (encrypted)
        h.Flags |= RHDF_ENCRYPTED;
    return ERAR_SUCCESS;
}

} // namespace

int RARReadHeaderEx(HANDLE a, RARHeaderDataEx *header)
{
    if (!header)
        return ERAR_BAD_DATA;
    *header = RARHeaderDataEx();
    return readHeader(
        a, header->ArcName, sizeof header->ArcName, header->FileName, sizeof header->FileName, *header);
}

// The older, smaller header. The high halves of the sizes are not passed on, so a member of 5 GiB
// shows as 1 GiB.
int RARReadHeader(HANDLE a, RARHeaderData *header)
{
    if (!header)
        return ERAR_BAD_DATA;
    *header = RARHeaderData();
    RARHeaderDataEx ex;
    const int r = readHeader(
        a, header->ArcName, sizeof header->ArcName, header->FileName, sizeof header->FileName, ex);
    header->Flags = ex.Flags;
    header->PackSize = ex.PackSize;
    header->UnpSize = ex.UnpSize;
    header->HostOS = ex.HostOS;
    header->FileCRC = ex.FileCRC;
    header->FileTime = ex.FileTime;
    header->UnpVer = ex.UnpVer;
    header->Method = ex.Method;
    header->FileAttr = ex.FileAttr;
    return r;
}

// Needs a header read just before and handles each member once, since the pending entry is cleared
// at the start: a second call gives ERAR_BAD_DATA. Operations other than RAR_SKIP and RAR_EXTRACT
// unpack and check the data without writing a file.
int RARProcessFile(HANDLE a, int operation, const char *destPath, const char *destName)
{
    if (!a || !a->entry)
        return ERAR_BAD_DATA;
    archive_entry *e = a->entry;
    a->entry = nullptr;
    if (operation == RAR_SKIP) {
        return archive_read_data_skip(a->reader) == ARCHIVE_OK ? ERAR_SUCCESS : a->failure();
    }
    // An encrypted member comes deciphered from 7-Zip, with the password
    // the callback gives.
    Decipherer decipherer;
    if (archive_entry_is_data_encrypted(e)) {
        // Moves the reader past the enciphered bytes, which it cannot use, so the next header can
        // be read afterwards.
        archive_read_data_skip(a->reader);
        if (!CanDecipher())
            return ERAR_UNKNOWN;
        char password[kPasswordSize + 1] = {};
        if (a->ask(UCM_NEEDPASSWORD, reinterpret_cast<long>(password), kPasswordSize) == -1)
            return ERAR_MISSING_PASSWORD;
        const char *path = archive_entry_pathname(e);
        // 7-Zip gets the first volume and finds the others of the set by itself.
        const bool started = decipherer.start(a->volumes.front(), path ? path : "", password);
        // Wiped right after the start and before the result is looked at, so both outcomes clear
        // it.
        std::fill(std::begin(password), std::end(password), '\0');
        if (!started)
            return ERAR_UNKNOWN;
    }
    // A destName is the whole target. Otherwise destPath, or "." when it is empty, is put before
    // the member's path: "out" and "a/b.txt" give "out/a/b.txt".
    std::string target;
    if (destName && *destName)
        target = destName;
    else {
        const char *path = archive_entry_pathname(e);
        target = std::string(destPath && *destPath ? destPath : ".") + "/" + (path ? path : "");
    }
    std::replace(target.begin(), target.end(), '\\', '/');
    const bool directory = archive_entry_filetype(e) == AE_IFDIR;
    if (operation == RAR_EXTRACT && directory) {
        while (target.size() > 1 && target.back() == '/')
            target.pop_back();
        // Creates just the last folder, so its parent must exist. A target that already exists is
        // accepted, but alFolderCreated hears only of folders made here.
        if (::mkdir(target.c_str(), 0777) == 0)
            alFolderCreated(target);
        else if (errno != EEXIST)
            return ERAR_ECREATE;
        return archive_read_data_skip(a->reader) == ARCHIVE_OK ? ERAR_SUCCESS : a->failure();
    }
    int fd = -1;
    if (operation == RAR_EXTRACT) {
        // A link in the target's place is replaced, never written through.
        struct stat st
        {
        };
        if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            ::unlink(target.c_str());
        // O_NOFOLLOW also refuses a link that appears between the check above and this call. An
        // existing file is emptied.
        fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0)
            return ERAR_ECREATE;
    }
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[kChunk]);
    // CRC-32 starts with all bits set and is inverted at the end. An empty member thus yields 0.
    pf::u32 crc = 0xFFFFFFFFu;
    int result = ERAR_SUCCESS;
    for (;;) {
        const la_ssize_t n = decipherer.running() ? decipherer.read(buffer.get(), kChunk)
                                                  : archive_read_data(a->reader, buffer.get(), kChunk);
        if (n == 0)
            break;
        if (n < 0) {
            result = a->failure();
            break;
        }
        crc = alCrc32Update(crc, buffer.get(), static_cast<std::size_t>(n));
        if (fd >= 0) {
            // A write may take fewer bytes than offered, so the rest is offered again until the
            // block is done.
            for (la_ssize_t done = 0; done < n;) {
                const ssize_t w = ::write(fd, buffer.get() + done, static_cast<std::size_t>(n - done));
                if (w < 0 && errno == EINTR)
                    continue;
                if (w <= 0) {
                    result = ERAR_EWRITE;
                    break;
                }
                done += w;
            }
            // The break above leaves just the inner loop; this one ends the unpacking.
            if (result != ERAR_SUCCESS)
                break;
        }
        // The callback sees a block after it was written, and the buffer is reused for the next
        // one. An answer of -1 stops the member with ERAR_UNKNOWN.
        if (a->ask(UCM_PROCESSDATA, reinterpret_cast<long>(buffer.get()), static_cast<long>(n)) == -1) {
            result = ERAR_UNKNOWN;
            break;
        }
    }
    if (decipherer.running()) {
        // A wrong password deciphers to other bytes: 7-Zip fails, or the sum
        // does not match.
        const bool ok = decipherer.finish();
        // An earlier error, such as a stop by the callback, is kept. Without raw fields there is
        // no sum to compare, and 7-Zip's exit code alone decides.
        if (result == ERAR_SUCCESS && (!ok || (a->raw && ~crc != a->raw->crc)))
            result = ERAR_BAD_PASSWORD;
    } else if (result == ERAR_SUCCESS && a->raw && ~crc != a->raw->crc)
        result = ERAR_BAD_DATA;
    if (fd >= 0) {
        if (result == ERAR_SUCCESS) {
            // Set after the last write, which would change the modification time again. The access
            // time is left alone.
            const struct timespec times[2] = { { 0, UTIME_OMIT }, { archive_entry_mtime(e), 0 } };
            ::futimens(fd, times);
            struct stat st
            {
            };
            // The read-only bit of a non-Unix host removes the write permissions: 0644 becomes
            // 0444.
            if (a->raw && a->raw->hostOs < 3 && (a->raw->attr & 0x01) && ::fstat(fd, &st) == 0)
                ::fchmod(fd, st.st_mode & 07555);
        }
        // Closing can still report a delayed write error, which must not pass for success.
        if (::close(fd) != 0 && result == ERAR_SUCCESS)
            result = ERAR_EWRITE;
        // No wrongly deciphered bytes stay behind.
        if (result == ERAR_BAD_PASSWORD)
            ::unlink(target.c_str());
    }
    return result;
}

// Tells whether 7-Zip was found; the first call here or in RARProcessFile does the search.
bool CanDecipher()
{
    return !decipherProgram().empty();
}

} // namespace unrar
