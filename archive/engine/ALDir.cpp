/*
 * Works on folders through POSIX calls while the storage base class keeps name, status and
 * prefixes. Disk access turns the stored name into a path with '/' separators and no trailing
 * slash, and an operation that fails leaves its text in m_status. Open and Create judge success by
 * looking for the folder afterwards, because the folder-making helper passes over several errors.
 * A virtual directory leaves each operation before the disk is reached.
 */
#include "archive/engine/ALDir.h"

#include "archive/engine/ALDisk_p.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Cuts the name to 258 characters before the separator goes on, so the result has at most 259.
// "docs" becomes "docs\", while a null or empty name stays empty and gets no separator.
std::string initialName(const char *name)
{
    std::string text = name ? name : "";
    if (text.size() > 258)
        text.resize(258);
    if (!text.empty() && text.back() != '\\' && text.back() != '/')
        text += '\\';
    return text;
}

// Follows symbolic links, since stat does. Writes *err only on failure; something that exists but
// is no folder gives ENOTDIR.
bool isDirectory(const std::string &path, int *err)
{
    struct stat st
    {
    };
    if (::stat(path.c_str(), &st) != 0) {
        *err = errno;
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        *err = ENOTDIR;
        return false;
    }
    return true;
}

} // namespace

// The name the disk is reached by: with the path prefixes unless read-only.
static std::string resolved(const ALStorage &s, const char *name)
{
    return s.m_readOnly ? std::string(name) : std::string(s.prefixedName(name).GetSafeName());
}

ALDir::ALDir(const char *name, int isVirtual, ALCase caseMode)
    : ALStorage(initialName(name).c_str(), 0, AL_FILE_OBJECT, caseMode)
    , m_virtual(isVirtual)
{
    m_attributes.SetFromPackedAttributes(ALFileAttributes::DirectoryBit);
}

ALDir::~ALDir() = default;

// An error already in m_status ends the call before anything is touched.
int ALDir::Open()
{
    if (m_status < 0)
        return m_status;
    if (m_virtual)
        return ALStorage::Open();
    const char *name = m_name.GetSafeName();
    const std::string full = resolved(*this, name);
    if (full.size() >= PATH_MAX)
        return m_status.SetError(-1990, "Directory name to long - over MAX_PATH");
    const std::string path = alWithoutTrailingSlash(alDiskPath(full.c_str()));
    int err = 0;
    bool found = isDirectory(path, &err);
    // The result of CreateDirectoryA is not used: the second lookup decides, and it also replaces
    // err with the reason that is reported.
    if (!found && !m_readOnly) {
        CreateDirectoryA();
        found = isDirectory(path, &err);
    }
    if (!found)
        return m_status.SetError(
            -1995, "Directory not found.  Open of %s returned errno = %d", path.c_str(), err);
    if (ALStorage::Open() < 0)
        return m_status;
    struct stat st
    {
    };
    // If this second stat fails, Open still succeeds and the time and attributes keep their
    // earlier values.
    if (::stat(path.c_str(), &st) == 0) {
        m_timeDate.SetFromUtcSeconds(st.st_mtime);
        unsigned long win = 0x10;
        // A folder its owner may not write adds 0x01, so mode 0555 gives 0x11 and mode 0755 gives
        // 0x10.
        if (!(st.st_mode & S_IWUSR))
            win |= 0x01;
        m_attributes.SetFromWinOSAttributes(win);
        m_attributes.SetFromPackedAttributes(
            static_cast<short>(m_attributes.PackedAttributes() & ~ALFileAttributes::UnixBitsPresentBit));
    }
    m_size = 0;
    return 0;
}

// A folder that is already there counts as created.
int ALDir::Create(long size)
{
    if (ALStorage::Create(size) < 0)
        return m_status;
    if (m_virtual)
        return 0;
    const char *name = m_name.GetSafeName();
    const std::string full = resolved(*this, name);
    if (full.empty())
        return m_status.SetError(-1990, "Directory name empty.  ");
    const std::string path = alWithoutTrailingSlash(alDiskPath(full.c_str()));
    int err = 0;
    if (isDirectory(path, &err))
        return 0;
    // Both tests are needed: CreateDirectoryA also returns 1 when mkdir was refused with EACCES,
    // so only the lookup shows that the folder exists.
    if (CreateDirectoryA() && isDirectory(path, &err))
        return 0;
    return m_status.SetError(
        -1995, "Directory creation failure.  Create of %s returned errno = %d", path.c_str(), err);
}

int ALDir::Close()
{
    ALStorage::Close();
    m_created = false;
    return m_status;
}

// Unlike the status codes of the other methods, 1 means success and 0 means failure or a virtual
// directory.
int ALDir::CreateDirectoryA()
{
    if (m_virtual)
        return 0;
    return alMakeFolders(alWithoutTrailingSlash(alDiskPath(prefixedName(m_name.GetSafeName()))), true);
}

// With newName, moves the folder from its current name to newName and then takes that name over.
// Without it, m_name has already been changed, so the folder moves from the old name to the
// current one.
int ALDir::Rename(const char *newName, int deleteFirst)
{
    if (m_virtual)
        return m_status;
    const char *from = newName ? m_name.GetSafeName() : m_name.GetSafeOldName();
    const char *to = newName ? newName : m_name.GetSafeName();
    const std::string source = alWithoutTrailingSlash(alDiskPath(resolved(*this, from).c_str()));
    const std::string target = alWithoutTrailingSlash(alDiskPath(resolved(*this, to).c_str()));
    if (deleteFirst) {
        // Must come before rmdir, which would otherwise remove the very folder to be renamed if it
        // is empty.
        const bool same = m_name.GetCaseMode() == AL_MIXED
            ? source == target
            : ::strcasecmp(source.c_str(), target.c_str()) == 0;
        if (same)
            return m_status.SetError(-1996,
                "Error attempting to rename %s to %s.  Can't rename to the same name!", target.c_str(),
                source.c_str());
        // rmdir removes only an empty folder, so a target with contents ends the rename here; a
        // missing target is fine.
        if (::rmdir(target.c_str()) != 0 && errno != ENOENT)
            return m_status.SetError(-1996, "Error deleting %s before renaming %s.  errno = %d",
                target.c_str(), source.c_str(), errno);
    }
    if (::rename(source.c_str(), target.c_str()) != 0)
        return m_status.SetError(
            -1996, "Error renaming %s to %s.  errno = %d", source.c_str(), target.c_str(), errno);
    if (newName)
        m_name = newName;
    return 0;
}

int ALDir::UnRename(int deleteFirst)
{
    if (m_virtual)
        return m_status;
    // Copied because m_name itself is overwritten at the end.
    const std::string old = m_name.GetSafeOldName();
    const char *cur = m_name.GetSafeName();
    const std::string source = alWithoutTrailingSlash(alDiskPath(resolved(*this, cur).c_str()));
    const std::string target = alWithoutTrailingSlash(alDiskPath(resolved(*this, old.c_str()).c_str()));
    if (deleteFirst && ::rmdir(target.c_str()) != 0 && errno != ENOENT)
        return m_status.SetError(-1996, "Error deleting %s before renaming %s.  errno = %d", target.c_str(),
            source.c_str(), errno);
    // A source that has vanished is tolerated, and the name still goes back to the old one.
    if (::rename(source.c_str(), target.c_str()) != 0 && errno != ENOENT)
        return m_status.SetError(
            -1996, "Error renaming %s to %s.  errno = %d", source.c_str(), target.c_str(), errno);
    m_name = old.c_str();
    return 0;
}

// Removes an empty folder only; one with contents fails with -1991.
int ALDir::Delete()
{
    if (m_virtual)
        return m_status;
    const char *name = m_name.GetSafeName();
    const std::string path = alWithoutTrailingSlash(alDiskPath(resolved(*this, name).c_str()));
    if (::rmdir(path.c_str()) != 0)
        return m_status.SetError(-1991, "Error deleting directory %s, errno = %d ", path.c_str(), errno);
    return 0;
}

// The copy is a real directory that ignores case, whatever this object's own settings are. Returns
// null for other types or when memory runs out.
ALStorage *ALDir::Clone(const char *name, int type) const
{
    if (type != AL_CLONE_ANY && type != AL_CLONE_DIRECTORY)
        return nullptr;
    return new (std::nothrow) ALDir(name, 0, AL_IGNORE_CASE);
}

// Changes the name only, not the disk; 7 gives "~al~007.tmp".
void ALDir::MakeTempName(int n)
{
    char text[32];
    std::snprintf(text, sizeof text, "~al~%03d.tmp", n);
    m_name = text;
}

ALDir *newALDir(const char *name)
{
    return new (std::nothrow) ALDir(name, 0, AL_IGNORE_CASE);
}
