/*
 * Turns inotify events on a set of folders into notices on the change bus, from a thread of its
 * own. watch() and unwatch() keep the table from watch descriptor to path that the thread reads
 * under m_mutex. run() waits for events and hands each batch to handle(), which joins the halves
 * of renames and posts the result. stop() wakes the thread through an eventfd and waits for it to
 * end.
 */
#include "platform/shell/notify/FolderWatcher.h"

#include "platform/shell/notify/RenamePairing.h"

#include "platform/shell/Shell.h"

#include <QFile>
#include <QLoggingCategory>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_LOGGING_CATEGORY(lcShellNotify)

namespace pf::shell {

namespace {
// IN_MODIFY is left out, so a written file is told once when it is closed and not at every write.
// IN_ONLYDIR makes a watch on anything but a folder fail.
constexpr u32 kMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_CLOSE_WRITE
    | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

QByteArray join(const QByteArray &folder, const char *name)
{
    QByteArray p = folder;
    // Keeps the root folder from giving "//name".
    if (!p.endsWith('/'))
        p.append('/');
    p.append(name);
    return p;
}
} // namespace

FolderWatcher::FolderWatcher(ChangeBus &bus)
    : m_bus(bus)
{
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC);
    if (m_fd < 0)
        qCWarning(lcShellNotify) << "inotify is not available:" << strerror(errno);
}

FolderWatcher::~FolderWatcher()
{
    // The thread polls both descriptors, so it has to end before they are closed.
    stop();
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

bool FolderWatcher::watch(const QString &folder)
{
    if (m_fd < 0)
        return false;
    const QByteArray path = QFile::encodeName(folder);
    // Watching the same folder again gives the same descriptor, so the inserts below replace its
    // entry and do not add a second.
    const int wd = ::inotify_add_watch(m_fd, path.constData(), kMask);
    if (wd < 0) {
        if (errno == ENOSPC) {
            // The watch limit: the folder is refreshed whole instead.
            m_bus.notifyPaths(shcne::UPDATEDIR, folder, QString(), shcnf::IDLIST);
        }
        return false;
    }
    struct stat st
    {
    };
    // The device and inode are noted while the path is still valid: renamedTo() needs them once
    // the name is gone. Without them the watch works, but a rename of the folder itself is told as
    // a removal.
    const bool known = ::stat(path.constData(), &st) == 0;
    std::lock_guard lock(m_mutex);
    m_folders.insert(wd, path);
    if (known)
        m_inodes.insert(wd, { quint64(st.st_dev), quint64(st.st_ino) });
    return true;
}

void FolderWatcher::unwatch(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    std::lock_guard lock(m_mutex);
    // The table is keyed by descriptor, so the path has to be searched for.
    for (auto it = m_folders.begin(); it != m_folders.end(); ++it) {
        if (it.value() == path) {
            ::inotify_rm_watch(m_fd, it.key());
            m_inodes.remove(it.key());
            m_folders.erase(it);
            return;
        }
    }
}

bool FolderWatcher::start()
{
    // True if the thread is already running, false without inotify.
    if (m_fd < 0 || m_thread.joinable())
        return m_thread.joinable();
    m_thread = std::thread([this] { run(); });
    return true;
}

void FolderWatcher::stop()
{
    if (!m_thread.joinable())
        return;
    const u64 one = 1;
    // Makes the eventfd readable, which ends the poll in run() or in handle(). Neither reads it,
    // so the wake seen in handle() is still there for run().
    if (::write(m_wakeFd, &one, sizeof one) != sizeof one)
        qCWarning(lcShellNotify) << "cannot wake the folder watcher";
    m_thread.join();
    u64 drained = 0;
    // Emptied only after the join; a count left behind would end the next start() at once.
    if (::read(m_wakeFd, &drained, sizeof drained) < 0)
        qCDebug(lcShellNotify) << "wake counter already empty";
}

void FolderWatcher::postOverflow()
{
    QList<QByteArray> folders;
    {
        std::lock_guard lock(m_mutex);
        // Copied, so that the lock is not held while the bus works through the folders.
        folders = m_folders.values();
    }
    for (const QByteArray &f : folders)
        m_bus.notifyPaths(shcne::UPDATEDIR, QFile::decodeName(f), QString(), shcnf::IDLIST);
}

// Looks in the old parent folder for a directory with the remembered device and inode. The result
// is empty when the folder was moved to another parent or when nothing is known of it.
QByteArray FolderWatcher::renamedTo(int wd, const QByteArray &oldPath) const
{
    QPair<quint64, quint64> inode;
    {
        std::lock_guard lock(const_cast<std::mutex &>(m_mutex));
        const auto it = m_inodes.constFind(wd);
        if (it == m_inodes.constEnd())
            return {};
        inode = *it;
    }
    const int slash = oldPath.lastIndexOf('/');
    if (slash < 0)
        return {};
    const QByteArray parent = slash == 0 ? QByteArray("/") : oldPath.left(slash);
    DIR *dir = ::opendir(parent.constData());
    if (!dir)
        return {};
    QByteArray found;
    while (const dirent *entry = ::readdir(dir)) {
        // The inode from the directory entry is a cheap first test. It is unique only within one
        // file system, so lstat() confirms the device and the type below.
        if (entry->d_ino != inode.second || !::strcmp(entry->d_name, ".") || !::strcmp(entry->d_name, ".."))
            continue;
        // For "/a" the parent is "/", which is left out here to give "/b" and not "//b".
        const QByteArray candidate = (slash == 0 ? QByteArray() : parent) + '/' + entry->d_name;
        struct stat st
        {
        };
        if (::lstat(candidate.constData(), &st) == 0 && S_ISDIR(st.st_mode)
            && quint64(st.st_dev) == inode.first && quint64(st.st_ino) == inode.second
            && candidate != oldPath) {
            found = candidate;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

void FolderWatcher::run()
{
    // Named, so that a watcher left running shows in a debugger or /proc.
    ::pthread_setname_np(::pthread_self(), "vr-folder-watch");
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        pollfd fds[2] = { { m_fd, POLLIN, 0 }, { m_wakeFd, POLLIN, 0 } };
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // The wake is tested before the events, so stopping does not wait for a busy folder to
        // calm down.
        if (fds[1].revents)
            return;
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0)
            continue;
        // The two halves of a rename are queued by one system call, but a
        // read or another process's change can fall between them; on a
        // loaded machine the second half has been seen to take longer than
        // 20 ms.
        handle(buffer, n, 250);
    }
}

// Works through one batch and goes on reading for as long as half a rename is waiting, so the
// pairing lasts across reads. It returns to run() once nothing waits.
void FolderWatcher::handle(const char *buffer, ssize_t length, int pendingTimeoutMs)
{
    RenamePairing heard { std::chrono::milliseconds(pendingTimeoutMs) };
    const auto post = [&](RenamePairing::Clock::time_point now) {
        for (const RenamePairing::Notice &n : heard.takeReady(now))
            m_bus.notifyPaths(n.event, QFile::decodeName(n.path1), QFile::decodeName(n.path2), shcnf::IDLIST);
    };
    alignas(inotify_event) char more[64 * 1024];
    for (;;) {
        const auto now = RenamePairing::Clock::now();
        for (ssize_t off = 0; off < length;) {
            const auto *e = reinterpret_cast<const inotify_event *>(buffer + off);
            // Events vary in length: a fixed head, then len bytes of name.
            off += ssize_t(sizeof(inotify_event) + e->len);
            if (e->mask & IN_Q_OVERFLOW) {
                // Lost events may hold second halves: what waits is a removal,
                // and every folder is read again after it.
                heard.giveUpAll();
                post(now);
                postOverflow();
                continue;
            }
            QByteArray folder;
            {
                std::lock_guard lock(m_mutex);
                folder = m_folders.value(e->wd);
                // The kernel's last event for a descriptor. The path was taken out just before,
                // and the entry goes so that the table does not keep dead descriptors.
                if (e->mask & IN_IGNORED) {
                    m_folders.remove(e->wd);
                    m_inodes.remove(e->wd);
                }
            }
            if (!folder.isEmpty() && !e->len && (e->mask & (IN_DELETE_SELF | IN_MOVE_SELF))) {
                // The watched folder itself went away (deleted or moved off):
                // those who show it hear it even when its parent is not watched.
                if (e->mask & IN_MOVE_SELF) {
                    // Renamed in place: said as such, so that a rename heard
                    // here first does not read as a removal.
                    if (const QByteArray to = renamedTo(e->wd, folder); !to.isEmpty()) {
                        {
                            std::lock_guard lock(m_mutex);
                            // The watch follows the folder, not its name, so later events on this
                            // descriptor must be joined to the new path.
                            m_folders.insert(e->wd, to);
                        }
                        heard.add(shcne::RENAMEFOLDER, folder, to);
                        continue;
                    }
                }
                heard.add(shcne::RMDIR, folder);
                continue;
            }
            // Events without a name concern the watched folder itself, such as a change of its own
            // attributes, and are not told. An unknown descriptor, as after unwatch(), is passed
            // over too.
            if (folder.isEmpty() || !e->len)
                continue;
            const QByteArray path = join(folder, e->name);
            const bool dir = e->mask & IN_ISDIR;
            // A first half is held with its cookie and the time, for the second half with the same
            // cookie to complete; the other events are added as they come.
            if (e->mask & IN_MOVED_FROM)
                heard.movedFrom(e->cookie, path, dir, now);
            else if (e->mask & IN_MOVED_TO)
                heard.movedTo(e->cookie, path, dir);
            else if (e->mask & IN_CREATE)
                heard.add(dir ? shcne::MKDIR : shcne::CREATE, path);
            else if (e->mask & IN_DELETE)
                heard.add(dir ? shcne::RMDIR : shcne::DELETE, path);
            else if (e->mask & IN_ATTRIB)
                heard.add(shcne::ATTRIBUTES, path);
            else if (e->mask & IN_CLOSE_WRITE)
                heard.add(shcne::UPDATEITEM, path);
        }
        // After a timeout length is 0, so the loop above is skipped and this call posts the half
        // that has waited too long.
        post(RenamePairing::Clock::now());
        const auto due = heard.untilDue(RenamePairing::Clock::now());
        if (!due)
            return;
        // A move's second half may come with a later read, after changes
        // elsewhere that landed between the halves.
        length = 0;
        pollfd fds[2] = { { m_fd, POLLIN, 0 }, { m_wakeFd, POLLIN, 0 } };
        // Sleeps no longer than the first waiting half may still wait, so new events do not put
        // off its time.
        const int ready = ::poll(fds, 2, int(due->count()));
        if (ready == 0 || (ready < 0 && errno == EINTR))
            continue; // timed out (the first waiting half gives up) or interrupted
        if (ready < 0 || fds[1].revents) {
            // Stopping (the wake is left for the reading loop to see).
            heard.giveUpAll();
            post(RenamePairing::Clock::now());
            return;
        }
        length = ::read(m_fd, more, sizeof more);
        if (length < 0) {
            if (errno == EAGAIN || errno == EINTR) {
                length = 0;
                continue;
            }
            heard.giveUpAll();
            post(RenamePairing::Clock::now());
            return;
        }
        // The next pass reads from the local buffer; the caller's batch has been used up.
        buffer = more;
    }
}

} // namespace pf::shell
