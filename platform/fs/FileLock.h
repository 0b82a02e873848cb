#pragma once
// Advisory whole-file locks: the stand-in for opening a file with a share mode
// that keeps other openers out, and for the lock files that order writers of
// one file across processes. flock(LOCK_EX) on a descriptor the lock owns,
// held until unlock() or destruction.
//
// flock belongs to the open file description, so a second lock on the same
// file is refused even inside one process, as a second exclusive open is on
// Windows. The lock is advisory: it keeps out openers that ask for it (the
// compound files, disk files opened with a share mode, flock(1)), not plain
// readers. A file replaced by a rename while a locker waited is opened again,
// so a lock is always on the file the path names.
//
// Errors: every operation that can fail returns 0 or an errno value
// (EWOULDBLOCK when another opener holds the lock); pf::win32FromErrno turns
// it into the Win32 number callers report. Not thread-safe; one owner.

#include <QString>

namespace pf::fs {

class FileLock
{
public:
    enum class Access { ReadOnly, ReadWrite };
    // Existing: the file must be there (a missing one is ENOENT, nothing is
    // made). Create: a lock file is made (mode 0600) when missing.
    enum class Missing { Fail, Create };

    FileLock() = default;
    ~FileLock();
    FileLock(FileLock &&other) noexcept;
    FileLock &operator=(FileLock &&other) noexcept;
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Opens the file and locks it without waiting: EWOULDBLOCK when it is
    // held. A lock already held by this object is released first.
    int tryLock(const QString &path, Access access = Access::ReadOnly, Missing missing = Missing::Fail);
    // The same, waiting as long as another holder keeps the lock. For short
    // critical sections (read, change, write back), never for a share mode.
    int lock(const QString &path, Access access = Access::ReadOnly, Missing missing = Missing::Fail);
    // Releases the lock and closes the descriptor; harmless when not locked.
    void unlock();

    bool isLocked() const { return m_fd >= 0; }
    // The locked descriptor (-1 when not locked), opened with the access asked
    // for; it stays owned by the lock.
    int descriptor() const { return m_fd; }

private:
    int acquire(const QString &path, Access access, Missing missing, bool wait);

    int m_fd = -1;
};

// Locks a descriptor that its caller keeps (a file object that reads and
// writes through it), without waiting unless wait is true; closing the
// descriptor releases the lock. When path no longer names the file behind
// descriptor (it was replaced while we opened it) the lock is dropped again
// and the result is ESTALE: the caller opens the path anew.
int lockDescriptor(int descriptor, const QString &path, bool wait);

} // namespace pf::fs
