/*
 * Reduces the inotify events of a folder, and on request of its sub-folders, to one flag. The
 * constructor sets the watches, isSignalled() empties the event queue into the flag, and reset()
 * clears it. The modification time is kept apart from this for callers that poll.
 */
#include "platform/shell/notify/DirWatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace pf::shell {

DirWatch::DirWatch(const QString &folder, bool subtree, unsigned filter)
    : m_folder(folder)
{
    if (filter & Names)
        m_mask |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
    if (filter & Folders)
        m_mask |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
    if (filter & Attributes)
        m_mask |= IN_ATTRIB;
    if (filter & Writes)
        m_mask |= IN_CLOSE_WRITE | IN_MODIFY;
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Sub-folders are followed at most 32 levels down.
    if (m_fd >= 0)
        addTree(folder, subtree ? 32 : 0);
    m_mtime = QFileInfo(folder).lastModified().toMSecsSinceEpoch();
}

DirWatch::~DirWatch()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void DirWatch::addTree(const QString &folder, int depth)
{
    if (::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), m_mask | IN_ONLYDIR) < 0)
        return;
    if (depth <= 0)
        return;
    for (const QString &sub : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        if (!QFileInfo(folder + QLatin1Char('/') + sub).isSymLink())
            addTree(folder + QLatin1Char('/') + sub, depth - 1);
}

bool DirWatch::isSignalled()
{
    if (m_signalled || m_fd < 0)
        return m_signalled;
    pollfd fd { m_fd, POLLIN, 0 };
    if (::poll(&fd, 1, 0) > 0) {
        alignas(inotify_event) char buf[16 * 1024];
        // The events' contents do not matter, but all must be read, or the next poll would report
        // old changes again.
        while (::read(m_fd, buf, sizeof buf) > 0)
            m_signalled = true;
    }
    return m_signalled;
}

void DirWatch::reset()
{
    // Takes in what is already queued, so that a change from before the reset does not signal
    // after it.
    isSignalled();
    m_signalled = false;
}

bool DirWatch::changedByTime()
{
    const qint64 t = QFileInfo(m_folder).lastModified().toMSecsSinceEpoch();
    const bool changed = t != m_mtime;
    // The new time becomes the base, so one change is reported once.
    m_mtime = t;
    return changed;
}

} // namespace pf::shell
