/*
 * Keeps a disk file, or the current volume of a spanned set, behind the storage's buffer, reading
 * and writing by absolute position so that the descriptor's own offset plays no part. A new named
 * file outside a spanned set is written without a name or under a temporary one and takes its real
 * name in Close; after an error it is discarded and an old file stays as it was. Volumes are
 * created in place, with names that follow the current disk number. Errors gather in m_status, and
 * once it is negative, opening, loading and flushing return early.
 */
#include "archive/engine/ALFile.h"
#include "archive/engine/ALExtractPath.h"

#include "archive/engine/ALDisk_p.h"
#include "archive/engine/ALPathHelpers.h"
#include "archive/engine/ALStrings.h"
#include "strings/VrArchive.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// A spanned set has volumes 0 to 98.
constexpr int kMaxVolumes = 99;

// Attributes as the disk shows them: read-only (no write permission for the
// owner), hidden (a dot name), directory.
void attributesFromStat(ALFileAttributes &a, const struct stat &st, const char *path)
{
    // These are the Windows attribute bits: a writable folder named ".cfg" gives 0x02 + 0x10 =
    // 0x12.
    unsigned long win = 0;
    if (!(st.st_mode & S_IWUSR))
        win |= 0x01;
    const char *slash = std::strrchr(path, '/');
    const char *base = slash ? slash + 1 : path;
    if (base[0] == '.' && std::strcmp(base, ".") != 0 && std::strcmp(base, "..") != 0)
        win |= 0x02;
    if (S_ISDIR(st.st_mode))
        win |= 0x10;
    a.SetFromWinOSAttributes(win);
    a.SetUnixMode(static_cast<unsigned>(st.st_mode & 0777));
}

// Compares device and inode, so two spellings or hard links of one file count as the same. When
// either path cannot be looked at the answer is false.
bool sameFile(const std::string &a, const std::string &b)
{
    struct stat sa
    {
    }, sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev
        && sa.st_ino == sb.st_ino;
}

// rename(2) that, like the Windows move, refuses an existing target.
int moveNoReplace(const char *from, const char *to)
{
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    // EINVAL (the file system lacks the flag) and ENOSYS (the kernel lacks the call) lead to the
    // look-first form below. Any other error, EEXIST included, is the answer.
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    struct stat st
    {
    };
    if (::lstat(to, &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from, to);
}

bool namesEqual(const ALName &mode, const char *a, const char *b)
{
    if (mode.GetCaseMode() == AL_MIXED)
        return std::strcmp(a, b) == 0;
    return ::strcasecmp(a, b) == 0;
}

} // namespace

ALFile::ALFile(const char *name, int bufferSize, ALCase caseMode)
    : ALStorage(name, static_cast<unsigned>(bufferSize), AL_FILE_OBJECT, caseMode)
{
}

ALFile::~ALFile()
{
    // Close does more than free the descriptor: it writes the buffered bytes and gives a staged
    // file its name, so both happen even when the owner did not call it.
    if (m_handle >= 0)
        Close();
}

void ALFile::closeHandle()
{
    if (m_handle >= 0) {
        ::close(m_handle);
        m_handle = -1;
    }
}

// An empty name drops the volume name. If memory runs out, the pointer stays null and the status
// becomes -1200.
void ALFile::setVolumeFileName(const ALName &name)
{
    if (name.Empty()) {
        m_volumeFileName.reset();
        return;
    }
    if (!m_volumeFileName)
        m_volumeFileName.reset(new (std::nothrow) ALName());
    if (m_volumeFileName)
        *m_volumeFileName = name;
    else
        m_status.SetError(-1200, "%s", ALString(IDS_AL_NOT_ENOUGH_MEMORY));
}

ALName ALFile::GetVolumeName(int isLast, const char *name) const
{
    std::string text = name ? name : m_name.GetSafeName();
    if (m_spanMode && !isLast) {
        if (m_ignoreExtension) {
            const char *ext = Path_FindExtension(text.c_str());
            text.erase(static_cast<std::size_t>(ext - text.c_str()));
        }
        char suffix[16];
        // The number is one above the disk: disk 0 of "set.zip" is "set.zip.z01", or "set.z01"
        // with m_ignoreExtension, and disk 9 ends in ".z10". The last volume keeps the plain name.
        std::snprintf(suffix, sizeof suffix, ".z%.2d", m_currentDisk + 1);
        text += suffix;
    }
    return ALName(text.c_str(), m_name.GetCaseMode());
}

ALFileInfo alFileInfo(const char *path, const struct stat &st)
{
    ALFileInfo info;
    info.size = static_cast<long>(st.st_size);
    info.timeDate.SetFromUtcSeconds(st.st_mtime);
    attributesFromStat(info.attributes, st, path);
    return info;
}

// Works from the stat the caller already has, so size, time and attributes describe the opened
// file without a second look at the disk.
int ALFile::readFileInfo(const char *path, const struct stat &st)
{
    const ALFileInfo info = alFileInfo(path, st);
    m_size = info.size;
    m_timeDate = info.timeDate;
    m_attributes = info.attributes;
    return 0;
}

int ALFile::openPath(const char *path, bool readOnly, struct stat &st)
{
    int fd = -1;
    int statError = 0;
    if (readOnly) {
        fd = ::open(path, O_RDONLY | O_CLOEXEC);
    } else {
        fd = ::open(path, O_RDWR | O_CLOEXEC);
        // Writing is refused by permissions, a read-only file system or a running program: the
        // file is opened for reading instead. Open then succeeds, and a later write fails in
        // FlushBuffer.
        if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY))
            fd = ::open(path, O_RDONLY | O_CLOEXEC);
    }
    if (fd >= 0) {
        if (::fstat(fd, &st) != 0) {
            statError = errno;
        } else if (S_ISDIR(st.st_mode)) {
            ::close(fd);
            // Opening a folder for reading succeeds on Linux, so it is turned into an EISDIR
            // failure here, before m_handle is set.
            fd = -1;
            errno = EISDIR;
        }
    }
    if (fd < 0) {
        // Kept at once, because the calls that build the message may change errno.
        const int err = errno;
        return m_status.SetError(-1995, ALString(IDS_AL_OPEN_FAILURE), path, alReason(err).c_str());
    }
    m_handle = fd;
    if (statError)
        return m_status.SetError(
            -1995, ALString(IDS_AL_FILE_INFO_FAILURE), path, alReason(statError).c_str());
    return 0;
}

int ALFile::Open()
{
    if (m_status < 0)
        return m_status;
    const char *base = fileInUse();
    // With m_readOnly the name is used as it stands; otherwise it passes through prefixedName
    // first. The other methods that build a path make the same choice, so they all reach the same
    // file.
    const std::string path = m_readOnly ? alDiskPath(base) : alDiskPath(prefixedName(base));
    // A descriptor and an unfinished staged file from earlier use are given up first, so opening
    // again leaks neither.
    closeHandle();
    dropStaged();
    // One look at the opened file serves the folder check and the file's information.
    struct stat st
    {
    };
    if (openPath(path.c_str(), m_readOnly, st) < 0)
        return m_status;
    if (ALStorage::Open() < 0)
        return m_status;
    return readFileInfo(path.c_str(), st);
}

int ALFile::OpenVolume()
{
    return ALFile::Open();
}

int ALFile::createPath(const char *path)
{
    // The old file goes first; a symbolic link in its place is removed, never
    // followed (O_NOFOLLOW below refuses one that appears meanwhile).
    // A new name needs no removal first: exclusive creation tells.
    const int flags = O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(path, flags | O_EXCL, 0666);
    // EEXIST comes from O_EXCL. The second open leaves that flag out, so a name that is still
    // there is truncated rather than refused.
    if (fd < 0 && errno == EEXIST) {
        if (::unlink(path) != 0 && errno != ENOENT && errno != EISDIR) {
            // The creation below reports the reason.
        }
        fd = ::open(path, flags, 0666);
    }
    // ENOENT here points to a missing folder: the folders of the path are made and the open is
    // tried once more.
    if (fd < 0 && errno == ENOENT && MakeDirectory(ALName(path, AL_MIXED)))
        fd = ::open(path, flags, 0666);
    if (fd < 0) {
        const int err = errno;
        return m_status.SetError(-1995, ALString(IDS_AL_CREATE_FAILURE), path, alReason(err).c_str());
    }
    m_handle = fd;
    return 0;
}

int ALFile::Create(long size)
{
#ifndef AL_SELF_EXTRACTOR_STUB
    // The hint holds for one creation. It is cleared even if this call fails, so a later Create
    // looks at the disk itself.
    const bool seenFree = std::exchange(m_nameSeenFree, false);
#else
    constexpr bool seenFree = false;
#endif
    if (ALStorage::Create(size) < 0)
        return m_status;
    closeHandle();
    dropStaged();

    // Without a name the file is made in the temporary folder and m_name takes the name found. It
    // is not staged: it exists under that name from now on and Close does not remove it.
    if (m_name.Empty()) {
        const QByteArray pattern = QFile::encodeName(QDir::tempPath()) + "/~a~XXXXXX";
        std::string buffer(pattern.constData(), static_cast<std::size_t>(pattern.size()));
        const int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
        if (fd < 0)
            return m_status.SetError(-1995, "%s", ALString(IDS_AL_TEMP_FILE_FAILURE));
        m_handle = fd;
        m_name = buffer.c_str();
        return 0;
    }

    std::string path;
    if (m_readOnly) {
        path = alDiskPath(m_name.GetSafeName());
    } else {
        // Outside a spanned set GetVolumeName hands back the plain name, so both cases can take
        // their path from volumeFileName.
        setVolumeFileName(GetVolumeName(0, nullptr));
        path = alDiskPath(prefixedName(volumeFileName()));
    }

    // The file system's own limit; the Windows 260 would refuse long paths
    // that tar and unzip write here.
    std::size_t total = path.size();
    // A relative path is measured with the current folder in front: "a/b" in "/home/u" counts 3 +
    // 7 + 1 = 11. PATH_MAX includes the ending zero byte, hence the >= below.
    if (path.empty() || path[0] != '/') {
        char cwd[PATH_MAX];
        total += (::getcwd(cwd, sizeof cwd) ? std::strlen(cwd) : 0) + 1;
    }
    if (total >= PATH_MAX)
        return m_status.SetError(
            -1995, ALString(IDS_AL_TOTAL_PATH_TOO_LONG), path.c_str(), static_cast<int>(total));

    // A directory entry counts as created without a file.
    if (m_attributes.Directory())
        return 0;
    // Volumes get their names at once; a single file is staged and named when it is closed.
    if ((m_spanMode ? createPath(path.c_str()) : createStaged(path.c_str(), seenFree)) < 0)
        return m_status;
    return 0;
}

namespace {
// removeLeftTemporaries knows leftovers by this prefix and six more characters. The "~a~XXXXXX"
// patterns of Create and GetTempNameInSameDir and the %06x of temporaryNameIn must keep that form,
// or their files would no longer be found.
constexpr char kTempPrefix[] = "~a~";
// Odd multipliers that spread the process and the counter over a tag.
constexpr unsigned kProcessSpread = 2654435761u, kCounterSpread = 40503u;

// "out/a.txt" gives "out", "a.txt" gives "." and "/a.txt" gives "/".
std::string folderOf(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

#ifndef AL_SELF_EXTRACTOR_STUB
// The permission bits a created file takes, when they differ from st's (as
// WriteAttributesToFileSys gives them by name).
bool modeToGive(const ALFileAttributes &attributes, const struct stat &st, unsigned &wanted)
{
    const int mode = attributes.UnixMode();
    if (mode < 0 && !attributes.ReadOnly())
        return false;
    // Without Unix bits just the three write bits go: a read-only member whose file was made 0644
    // ends as 0444.
    wanted = mode >= 0 ? (static_cast<unsigned>(mode) & ~ALProcessUmask())
                       : (st.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH) & 07777);
    return (st.st_mode & 07777) != wanted;
}
#endif

// A temporary name in folder, "" when the path would be too long.
std::string temporaryNameIn(const std::string &folder)
{
#ifdef AL_SELF_EXTRACTOR_STUB
    const unsigned process = static_cast<unsigned>(::getpid());
#else
    // getpid is a system call: asked once per process.
    static const unsigned process = static_cast<unsigned>(::getpid());
#endif
    thread_local unsigned counter = 0;
    // The mask keeps 24 bits, which are the six hex digits of the name. The address of the
    // thread's own counter sets threads apart whose counts are equal. Two tags can still meet, so
    // callers create exclusively and try again on EEXIST.
    const unsigned tag = (process * kProcessSpread + ++counter * kCounterSpread
                             + static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&counter)))
        & 0xFFFFFFu;
    char temp[PATH_MAX];
    if (std::snprintf(
            temp, sizeof temp, "%s%s%s%06x", folder.c_str(), folder == "/" ? "" : "/", kTempPrefix, tag)
        >= static_cast<int>(sizeof temp))
        return {};
    return temp;
}

#ifndef AL_SELF_EXTRACTOR_STUB // the stub has a fixed size: it keeps the temporary names
// Unnamed files are linked through their /proc entry (no privilege needed).
bool unnamedFilesLinkable()
{
    static const bool linkable = ::access("/proc/self/fd", X_OK) == 0;
    return linkable;
}

#endif
} // namespace

#ifndef AL_SELF_EXTRACTOR_STUB
// Gives an open unnamed file the name path and never replaces one that exists. On false, errno
// still holds the reason, which linkUnnamed reads.
bool alLinkUnnamed(int fd, const char *path)
{
    // By the descriptor itself where the kernel lets its opener do so (Linux
    // 6.10 on): no walk through /proc. Told no once, /proc from then on.
    static std::atomic<bool> byDescriptor { true };
    if (byDescriptor.load(std::memory_order_relaxed)) {
        if (::linkat(fd, "", AT_FDCWD, path, AT_EMPTY_PATH) == 0)
            return true;
        // The name is taken, and the way through /proc would meet the same. Any other error may
        // just mean that this kernel refuses the call.
        if (errno == EEXIST)
            return false;
    }
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    // The /proc entry is itself a symbolic link. AT_SYMLINK_FOLLOW makes the link go to the file
    // behind it.
    if (::linkat(AT_FDCWD, self, AT_FDCWD, path, AT_SYMLINK_FOLLOW) != 0)
        return false;
    // Switched off only after /proc has worked. An error that both ways share, such as a missing
    // folder, leaves the first way in use.
    byDescriptor.store(false, std::memory_order_relaxed);
    return true;
}
#endif

int ALFile::createStaged(const char *path, bool seenFree)
{
    struct stat st
    {
    };
    const bool present = !seenFree && ::lstat(path, &st) == 0;
    // A failed lstat alone does not prove the name free: with EACCES, for example, the file goes
    // the way of a replacement, by temporary name and rename. errno must be read before another
    // call changes it.
    const bool nameFree = seenFree || (!present && errno == ENOENT);
    // A folder cannot be replaced by a file: said now, not after the work.
    if (present && S_ISDIR(st.st_mode))
        return m_status.SetError(-1995, ALString(IDS_AL_CREATE_FAILURE), path, alReason(EISDIR).c_str());
    const std::string folder = folderOf(path);
    // What killed writers left in a folder goes before we write there.
    thread_local std::string lastCleaned;
    // Many files in a row into one folder cost one scan. Only the last folder is remembered, so
    // going from a to b and back to a scans three times.
    if (folder != lastCleaned) {
        removeLeftTemporaries(folder);
        lastCleaned = folder;
    }
    m_stagedDiscarded = false;
#ifndef AL_SELF_EXTRACTOR_STUB
    if (nameFree && unnamedFilesLinkable()) {
        // O_TMPFILE makes a file that has no name in the folder, so nothing is left behind if the
        // process dies while writing.
        int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        if (fd < 0 && errno == ENOENT && MakeDirectory(ALName(path, AL_MIXED)))
            fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        if (fd >= 0) {
            m_handle = fd;
            // An empty temp marks an unnamed file. Close reads this to choose between linkUnnamed
            // and finishStaged, and dropStaged to know that there is nothing to unlink.
            m_staged = std::make_unique<Staged>(Staged { path, {} });
            return 0;
        }
        // A file system without unnamed files: a temporary name, as for a replacement.
    }
#else
    (void)nameFree;
#endif
    int fd = -1;
    int err = 0;
    std::string temp;
    // Another tag is tried only when the name exists; any other error ends the loop at once and is
    // reported.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = temporaryNameIn(folder);
        if (temp.empty())
            return m_status.SetError(
                -1995, ALString(IDS_AL_CREATE_FAILURE), path, alReason(ENAMETOOLONG).c_str());
        fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == ENOENT && attempt == 0 && MakeDirectory(ALName(path, AL_MIXED)))
            fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            err = fd < 0 ? errno : 0;
            break;
        }
    }
    if (fd < 0)
        return m_status.SetError(-1995, ALString(IDS_AL_CREATE_FAILURE), path, alReason(err).c_str());
    // Held while it is written: a clean-up leaves it alone.
    ::flock(fd, LOCK_EX | LOCK_NB);
    m_handle = fd;
    m_staged = std::make_unique<Staged>(Staged { path, temp });
    return 0;
}

void ALFile::dropStaged()
{
    // For an unnamed file, forgetting the record is enough: the system frees its bytes once the
    // descriptor is closed.
    if (!m_staged)
        return;
    if (!m_staged->temp.empty())
        ::unlink(m_staged->temp.c_str());
    m_staged.reset();
}

#ifndef AL_SELF_EXTRACTOR_STUB
void ALFile::linkUnnamed(const struct stat &st)
{
    // Taken out of the member first, so on every return the record is freed and a second Close
    // finds nothing to finish.
    const std::unique_ptr<Staged> staged = std::move(m_staged);
    if (m_status < 0) {
        m_stagedDiscarded = true; // it goes with its descriptor
        return;
    }
    unsigned wanted = 0;
    // The bits are set through the descriptor before the link, so the file shows its final
    // permissions from the moment it has a name. Close does not call WriteAttributesToFileSys on
    // this way.
    if (m_created && m_timeDate.Valid() && modeToGive(m_attributes, st, wanted))
        ::fchmod(m_handle, wanted);
    const char *target = staged->target.c_str();
    if (alLinkUnnamed(m_handle, target))
        return;
    int err = errno;
    if (err == EEXIST) {
        // A file took the name meanwhile: replaced in one rename, as an old file is.
        for (int attempt = 0; attempt < 100; ++attempt) {
            // linkat cannot replace a file, but rename can. So the file first gets a temporary
            // name beside the target and is then moved over it.
            const std::string temp = temporaryNameIn(folderOf(staged->target));
            if (temp.empty()) {
                err = ENAMETOOLONG;
                break;
            }
            if (alLinkUnnamed(m_handle, temp.c_str())) {
                if (::rename(temp.c_str(), target) == 0)
                    return;
                err = errno;
                ::unlink(temp.c_str());
                break;
            }
            err = errno;
            if (err != EEXIST)
                break;
        }
    }
    m_stagedDiscarded = true;
    m_status.SetError(-1995, ALString(IDS_AL_CREATE_FAILURE), target, alReason(err).c_str());
}
#endif

// Called after the descriptor is closed. The rename swaps the new file in as one step, so the
// target is either the old file or the complete new one. If it fails, the temporary file is
// removed and the old file stays.
void ALFile::finishStaged()
{
    if (!m_staged)
        return;
    const std::unique_ptr<Staged> staged = std::move(m_staged);
    const std::string &temp = staged->temp;
    const std::string &target = staged->target;
    if (m_status < 0) {
        ::unlink(temp.c_str());
        m_stagedDiscarded = true;
        return;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        m_stagedDiscarded = true;
        m_status.SetError(-1995, ALString(IDS_AL_CREATE_FAILURE), target.c_str(), alReason(err).c_str());
    }
}

int removeLeftTemporaries(const std::string &folder)
{
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    int removed = 0;
    while (const dirent *d = ::readdir(dir)) {
        const std::string name = d->d_name;
        // The length must be 3 + 6 = 9; sizeof also counts the ending zero byte, hence the - 1.
        if (name.size() != sizeof kTempPrefix - 1 + 6
            || name.compare(0, sizeof kTempPrefix - 1, kTempPrefix) != 0)
            continue;
        const std::string path = folder + (folder == "/" ? "" : "/") + name;
        // O_NONBLOCK keeps the open from waiting on a named pipe, and O_NOFOLLOW passes over
        // links. A file that createStaged still holds fails the flock below and stays.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat st
        {
        };
        // Removed while locked, so that no writer takes it in between.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::unlink(path.c_str()) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

// Makes the next volume under the name that NextVolume has set. It is not staged, so an old file
// of that name is gone at once.
int ALFile::CreateVolume()
{
    const std::string path = alDiskPath(fileInUse());
    closeHandle();
    return createPath(path.c_str()) < 0 ? static_cast<int>(m_status) : 0;
}

int ALFile::Close()
{
    if (m_handle >= 0) {
        // The flush comes first: the size read below must include the last bytes, and a failed
        // write must be in m_status before the staged file is named or discarded.
        FlushBuffer();
        struct stat st
        {
        };
        if (::fstat(m_handle, &st) == 0)
            m_size = static_cast<long>(st.st_size);
        if (m_created && m_timeDate.Valid()) {
            // The last-write time at DOS resolution, local time by the zone
            // rules of that date.
            ALTimeDate stamp = m_timeDate;
            // DOS times count in steps of two seconds: 37 becomes 36.
            stamp.m_second = static_cast<short>(stamp.m_second / 2 * 2);
            // UTIME_OMIT leaves the access time alone. The stamp follows the flush because a later
            // write would change the modification time again.
            const struct timespec times[2]
                = { { 0, UTIME_OMIT }, { static_cast<time_t>(stamp.ToUtcSeconds()), 0 } };
            ::futimens(m_handle, times);
        }
#ifndef AL_SELF_EXTRACTOR_STUB
        if (m_staged && m_staged->temp.empty()) {
            // An unnamed file is reachable only through its descriptor, so it is linked before
            // closeHandle. A file with a temporary name is renamed after it, below.
            linkUnnamed(st);
            closeHandle();
            ALStorage::Close();
            m_created = false;
            setVolumeFileName(ALName());
            return m_status;
        }
#endif
        closeHandle();
        ALStorage::Close();
        finishStaged();
        // This step works by name. For a discarded file the name belongs to an old file or to
        // none, so it is left out.
        if (m_created && m_timeDate.Valid() && !m_stagedDiscarded)
            WriteAttributesToFileSys();
    } else {
        ALStorage::Close();
    }
    m_created = false;
    setVolumeFileName(ALName());
    return m_status;
}

int ALFile::LoadBuffer(long position)
{
    if (m_status < 0)
        return m_status;
    if (!m_buffer)
        return -1;
    if (m_handle < 0)
        return m_status.SetError(
            -1994, ALString(IDS_AL_SEEK_FAILURE), m_name.GetSafeName(), alReason(EBADF).c_str());
    ssize_t n;
    do {
        // Reads at a given position; a read broken off by a signal is repeated.
        n = ::pread(m_handle, m_buffer.get(), m_bufferSize, static_cast<off_t>(position));
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        const int err = errno;
        return m_status.SetError(
            -1993, ALString(IDS_AL_READ_FAILURE), m_name.GetSafeName(), alReason(err).c_str());
    }
    // Zero bytes mean the end of this file. If a later volume exists, it is opened and reading
    // goes on at the position set there. At the end of the last one the result is -1 without an
    // error in m_status.
    if (n == 0) {
        m_validCount = m_readIndex = 0;
        m_bufferPosition = position;
        if (m_spanMode && m_currentDisk >= 0 && m_currentDisk < static_cast<int>(m_lastDisk)
            && ChangeVolume(m_currentDisk + 1) == 0)
            return LoadBuffer(m_bufferPosition);
        return -1;
    }
    // Remembered for Seek: processed bytes no longer match the disk, so it must not move about in
    // this buffer.
    m_loadedProcessed = needsProcess() != 0;
    if (m_loadedProcessed)
        Process(static_cast<unsigned>(n), 1);
    m_readIndex = 0;
    m_validCount = static_cast<int>(n);
    // While reading, m_bufferPosition is the offset behind the loaded bytes: 4096 bytes loaded at
    // 8192 leave 12288. Seek counts back from it.
    m_bufferPosition = position + n;
    if (YieldTime() == 0)
        return m_status.SetError(-1100, "%s", ALString(IDS_AL_CANCELED_BY_USER));
    return static_cast<int>(n);
}

int ALFile::FlushBuffer()
{
    // NextVolume, called from the loop below, flushes too. The flag makes that inner call do
    // nothing, so the bytes are not written twice.
    if (m_flushing)
        return 0;
    if (m_status < 0)
        return m_status;
    m_flushing = true;
    bool failed = false;
    int err = 0;
    if (m_writeIndex) {
        // The whole buffer is processed once, ahead of the loop. Inside it, bytes left over by a
        // short write would be processed again.
        if (needsProcess())
            Process(static_cast<unsigned>(m_writeIndex), 0);
        int done = 0;
        while (done < m_writeIndex && !failed) {
            long room = m_writeIndex - done;
            if (m_spanMode && m_volumeSize > 0) {
                // With a volume size of 1000, a position of 900 and 250 bytes waiting, 100 are
                // written here. The next round finds no room, NextVolume starts a volume at
                // position 0, and the other 150 go there.
                room = std::min(room, m_volumeSize - m_bufferPosition);
                if (room <= 0) {
                    if (NextVolume(nullptr) != 0 || m_status < 0) {
                        failed = true;
                        err = EIO;
                    }
                    continue;
                }
            }
            const ssize_t n
                = ::pwrite(m_handle, m_buffer.get() + done, static_cast<std::size_t>(room), m_bufferPosition);
            if (n < 0 && errno == EINTR)
                continue;
            // A write that takes nothing and gives no error is treated as a full disk; otherwise
            // the loop would not end.
            if (n <= 0) {
                failed = true;
                err = n < 0 ? errno : ENOSPC;
                break;
            }
            done += static_cast<int>(n);
            m_bufferPosition += n;
        }
    }
    m_flushing = false;
    if (failed) {
        // An error set on the way, such as the volume limit in NextVolume, is kept rather than
        // covered by the general write failure.
        if (m_status >= 0)
            m_status.SetError(
                -1992, ALString(IDS_AL_WRITE_FAILURE), m_name.GetSafeName(), alReason(err).c_str());
        m_writeIndex = m_readIndex = m_validCount = 0;
        return m_status;
    }
    // Reset even when nothing was waiting: reading and writing share one buffer, so a flush also
    // drops the loaded bytes and the next read goes to the disk.
    m_writeIndex = m_readIndex = m_validCount = 0;
    YieldTime();
    return 0;
}

int ALFile::Seek(long position)
{
    if (m_currentDisk == -1 && !m_spanMode)
        m_currentDisk = 0;
    // A position inside the bytes the read buffer holds (as they are on
    // disk, not deciphered) moves in the buffer: reading the members of an
    // archive one after the other then costs no read per member.
    if (m_keepReadBuffer && m_status >= 0 && m_writeIndex == 0 && m_validCount > 0 && !m_loadedProcessed
        && !needsProcess()) {
        // With m_bufferPosition 12288 and 4096 valid bytes the buffer starts at 8192, so a seek to
        // 9000 sets m_readIndex to 808. Position 12288 itself is outside and takes the long way.
        const long start = m_bufferPosition - m_validCount;
        if (position >= start && position < m_bufferPosition) {
            m_readIndex = static_cast<int>(position - start);
            return 0;
        }
    }
    // Waiting bytes belong at the old position, so they are written before m_bufferPosition
    // changes.
    FlushBuffer();
    if (m_status < 0)
        return m_status;
    if (position < 0)
        return m_status.SetError(
            -1994, ALString(IDS_AL_SEEK_FAILURE), m_name.GetSafeName(), alReason(EINVAL).c_str());
    // The disk is not touched: the next pread or pwrite uses this position.
    m_bufferPosition = position;
    return 0;
}

int ALFile::SeekVolume(int disk, long position)
{
    // Outside a spanned set disk 0 is the file itself; any other number is an error.
    if (!m_spanMode && disk != 0)
        return m_status.SetError(
            -1101, "Volume %d of %s asked for outside a spanned set", disk, m_name.GetSafeName());
    if (disk != m_currentDisk) {
        const int r = ChangeVolume(disk);
        if (r != 0)
            return r;
    }
    return Seek(position);
}

void ALFile::findVolumeToRead(bool isLast, const char *name)
{
    // Just earlier volumes being read are searched for. The last one has the plain name, and
    // volumes being written get their names from GetVolumeName alone.
    if (!m_spanMode || isLast || m_spanWriting)
        return;
    auto exists = [this](const char *n) {
        struct stat st
        {
        };
        return ::stat((m_readOnly ? alDiskPath(n) : alDiskPath(prefixedName(n))).c_str(), &st) == 0;
    };
    if (exists(volumeFileName()))
        return;
    // Info-ZIP and our own conversion write name.z01; the set's other
    // volumes then follow the same form.
    m_ignoreExtension = !m_ignoreExtension;
    // The other form of the name: "set.z01" where "set.zip.z01" was not there, or the reverse. If
    // neither exists the switch is turned back, so the open reports the name tried first.
    const ALName other = GetVolumeName(0, name);
    if (exists(other.GetSafeName()))
        setVolumeFileName(other);
    else
        m_ignoreExtension = !m_ignoreExtension;
}

int ALFile::ChangeVolume(int disk)
{
    if (!m_spanMode && m_currentDisk == -1)
        m_currentDisk = 0;
    if (disk == m_currentDisk)
        return 0;
    closeHandle();
    // Set before the names are built, because GetVolumeName takes the volume's number from it.
    m_currentDisk = disk;
    setVolumeFileName(GetVolumeName(disk == static_cast<int>(m_lastDisk), nullptr));
    findVolumeToRead(disk == static_cast<int>(m_lastDisk), nullptr);
    const int r = OpenVolume();
    m_currentDisk = disk; // Open starts every volume afresh; the number stays.
    if (r == 0 && disk == static_cast<int>(m_lastDisk) && m_selfExtractingCodeSize > 0)
        return Seek(static_cast<long>(m_selfExtractingCodeSize));
    return r;
}

int ALFile::NextVolume(const char *name)
{
    const int disk = m_currentDisk;
    const int flushed = FlushBuffer();
    // The flush may have filled this volume and moved on by itself. Moving again would skip a
    // volume.
    if (m_currentDisk > disk)
        return 0;
    if (flushed < 0 || m_status < 0)
        return m_status < 0 ? static_cast<int>(m_status) : flushed;
    // Disks count from 0, so the highest is 98: from disk 98, 98 + 1 reaches 99 and is refused.
    if (disk + 1 >= kMaxVolumes) {
        // No 100th volume: the write fails instead of losing the data.
        return m_status.SetError(-1992, ALString(IDS_AL_WRITE_FAILURE), m_name.GetSafeName(),
            "A spanned set holds at most 99 volumes.\n");
    }
    // Offsets count within one volume. The loop in FlushBuffer goes on with this value, so the new
    // volume is filled from its start.
    m_bufferPosition = 0;
    m_currentDisk = disk + 1;
    setVolumeFileName(GetVolumeName(m_currentDisk == static_cast<int>(m_lastDisk), name));
    closeHandle();
    m_volumeSize = static_cast<long>(m_requestedVolumeSize);
    if (m_spanWriting)
        return CreateVolume();
    findVolumeToRead(m_currentDisk == static_cast<int>(m_lastDisk), name);
    const int r = OpenVolume();
    // Set again because OpenVolume resets the number, as in ChangeVolume.
    m_currentDisk = disk + 1;
    return r;
}

int ALFile::renameFiles(const char *source, const char *target, int deleteFirst, bool checkSame)
{
    if (deleteFirst) {
        if (checkSame && namesEqual(m_name, source, target))
            return m_status.SetError(-1996, ALString(IDS_AL_RENAME_TO_SAME_NAME), target, source);
        // Names that differ only in letter case may be one file (a FAT
        // stick): never delete the source itself.
        if (!sameFile(source, target) && ::unlink(target) != 0 && errno != ENOENT) {
            const int err = errno;
            return m_status.SetError(
                -1996, ALString(IDS_AL_DELETE_BEFORE_RENAME_FAILURE), target, source, alReason(err).c_str());
        }
    }
    // Without deleteFirst an existing target makes the call fail and both files stay.
    const int r = deleteFirst ? ::rename(source, target) : moveNoReplace(source, target);
    if (r != 0) {
        const int err = errno;
        return m_status.SetError(
            -1996, ALString(IDS_AL_RENAME_FAILURE), source, target, alReason(err).c_str());
    }
    return 0;
}

int ALFile::Rename(const char *newName, int deleteFirst)
{
    std::string source, target;
    // With newName the file still has the current name. Without it m_name has already been
    // changed, as RenameToBackup does, and the file on disk is found under the old name.
    const char *from = newName ? m_name.GetSafeName() : m_name.GetSafeOldName();
    const char *to = newName ? newName : m_name.GetSafeName();
    if (m_readOnly) {
        source = alDiskPath(from);
        target = alDiskPath(to);
    } else {
        source = alDiskPath(prefixedName(from));
        target = alDiskPath(prefixedName(to));
    }
    if (renameFiles(source.c_str(), target.c_str(), deleteFirst, true) != 0)
        return m_status;
    // Changed only after the disk agreed, so after a failure m_name still names the file.
    if (newName)
        m_name = newName;
    return 0;
}

int ALFile::UnRename(int deleteFirst)
{
    // A copy, because the assignment to m_name at the end changes the object this text comes from.
    const std::string old = m_name.GetSafeOldName();
    std::string source, target;
    if (m_readOnly) {
        source = alDiskPath(m_name.GetSafeName());
        target = alDiskPath(old.c_str());
    } else {
        source = alDiskPath(prefixedName(m_name.GetSafeName()));
        target = alDiskPath(prefixedName(old.c_str()));
    }
    // No check for equal names here, unlike Rename: renameFiles leaves the target alone when both
    // paths are one file.
    if (renameFiles(source.c_str(), target.c_str(), deleteFirst, false) != 0)
        return m_status;
    m_name = old.c_str();
    return 0;
}

int ALFile::RenameToBackup(int deleteFirst)
{
    // Only the name changes here. Rename with a null name then moves the file from the old name to
    // this one.
    m_name.ChangeExtension(".bak");
    return Rename(nullptr, deleteFirst);
}

int ALFile::Delete()
{
    // A new file closed with an error never took its name: the file under
    // that name (an old one, or none) is not this one.
    if (m_stagedDiscarded)
        return 0;
    const std::string path
        = m_readOnly ? alDiskPath(m_name.GetSafeName()) : alDiskPath(prefixedName(m_name.GetSafeName()));
    if (::unlink(path.c_str()) != 0) {
        const int err = errno;
        return m_status.SetError(-1996, ALString(IDS_AL_DELETE_FAILURE), path.c_str(), alReason(err).c_str());
    }
    return 0;
}

// Makes a new, unopened file storage with a fixed buffer size and case mode and copies nothing
// from this one. The result is null for another type or when memory runs out, and the caller owns
// it.
ALStorage *ALFile::Clone(const char *name, int type) const
{
    if (type != AL_CLONE_ANY && type != AL_CLONE_FILE)
        return nullptr;
    return new (std::nothrow) ALFile(name, 4096, AL_IGNORE_CASE);
}

void ALFile::MakeTempName(int n)
{
    char text[32];
    // 7 gives "~al~007.tmp". Nothing is created on disk.
    std::snprintf(text, sizeof text, "~al~%03d.tmp", n);
    m_name = text;
}

int ALFile::MakeDirectory(ALName path)
{
    // Passes false because the callers here hand over a file's path and then create that file
    // themselves. CreateDirectoryA passes true, since there the last part is the folder wanted.
    return alMakeFolders(alDiskPath(path.GetSafeName()), false);
}

int ALFile::CreateDirectoryA()
{
    const char *name = m_name.GetSafeName();
    const std::string path
        = alWithoutTrailingSlash(m_readOnly ? alDiskPath(name) : alDiskPath(prefixedName(name)));
    return alMakeFolders(path, true);
}

// path goes in as a folder or as a file whose folder is meant, and comes out as the new name. The
// empty file stays on disk to hold that name. On failure the buffer is zeroed and 0 returned.
int ALFile::GetTempNameInSameDir(char *path, unsigned size)
{
    if (!path || size == 0)
        return 0;
    std::string folder = alDiskPath(path);
    struct stat st
    {
    };
    if (!(::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) {
        const auto slash = folder.find_last_of('/');
        // A bare name means the current folder, and "/x" keeps the "/" instead of becoming empty.
        folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash == 0 ? 1 : slash);
    }
    // What a killed update left beside its archive goes first, so such
    // files never pile up there.
    removeLeftTemporaries(
        alWithoutTrailingSlash(folder).empty() ? std::string("/") : alWithoutTrailingSlash(folder));
    std::string name = alWithoutTrailingSlash(folder) + (folder == "/" ? "" : "/") + "~a~XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    // The ending zero byte must fit as well. If it does not, the file just made is removed again.
    if (fd < 0 || name.size() + 1 > size) {
        if (fd >= 0) {
            ::close(fd);
            ::unlink(name.c_str());
        }
        std::memset(path, 0, size);
        return 0;
    }
    ::close(fd);
    std::memcpy(path, name.c_str(), name.size() + 1);
    return 1;
}

// Follows a symbolic link, unlike WriteAttributesToFileSys. A failure returns -1995 but leaves
// m_status alone, so the storage stays usable.
int ALFile::ReadAttributesFromFileSys()
{
    const char *name = m_name.GetSafeName();
    const std::string path = m_readOnly ? alDiskPath(name) : alDiskPath(prefixedName(name));
    struct stat st
    {
    };
    if (::stat(path.c_str(), &st) != 0)
        return -1995;
    attributesFromStat(m_attributes, st, path.c_str());
    return 0;
}

int ALFile::WriteAttributesToFileSys()
{
    // A member made on Unix takes its permission bits; otherwise only
    // read-only has a meaning here (hidden is a dot name).
    const std::string path = alDiskPath(prefixedName(m_name.GetSafeName()));
    const int mode = m_attributes.UnixMode();
    if (mode < 0 && !m_attributes.ReadOnly())
        return 0;
    struct stat st
    {
    };
    // Just a regular file under the name itself is changed; chmod would follow a link to some
    // other file.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1995;
    // A stored mode of 0666 with a umask of 022 gives 0644. Where no mode is stored, the file's
    // own bits lose write permission for all.
    const mode_t wanted = mode >= 0 ? static_cast<mode_t>(unsigned(mode) & ~ALProcessUmask())
                                    : (st.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH) & 07777);
    if ((st.st_mode & 07777) != wanted && ::chmod(path.c_str(), wanted) != 0)
        return -1995;
    return 0;
}

// Null when memory runs out; otherwise the caller owns the storage.
ALFile *newALFile(const char *name)
{
    return new (std::nothrow) ALFile(name, 4096, AL_IGNORE_CASE);
}
