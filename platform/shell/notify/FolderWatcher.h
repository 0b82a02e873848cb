#pragma once
// Changes made outside our process, from inotify, posted to the change bus:
// created and deleted items (MKDIR/RMDIR for folders), attribute and content
// changes, and renames inside the watched folders as one RENAMEITEM or
// RENAMEFOLDER pair (moves are paired by their cookie, also when changes
// elsewhere are heard between the halves; a move out of the watched folders
// is a delete, a move in a create). A watched folder that is
// deleted or moved away gives RMDIR of itself. A lost queue
// (IN_Q_OVERFLOW) or the watch limit gives UPDATEDIR of each watched folder.
//
// The folders are those the caller expanded; sub-folders are not watched
// unless added. Events are read on a worker thread, which only posts.

#include "platform/shell/notify/ChangeBus.h"

#include <QHash>
#include <QString>

#include <mutex>
#include <thread>

namespace pf::shell {

class FolderWatcher
{
public:
    explicit FolderWatcher(ChangeBus &bus = ChangeBus::instance());
    ~FolderWatcher();
    FolderWatcher(const FolderWatcher &) = delete;
    FolderWatcher &operator=(const FolderWatcher &) = delete;

    // False when the folder cannot be watched (the limit: UPDATEDIR posted).
    bool watch(const QString &folder);
    void unwatch(const QString &folder);
    // Reading starts here (the watches may be set before).
    bool start();
    void stop();

private:
    void run();
    void handle(const char *buffer, ssize_t length, int pendingTimeoutMs);
    void postOverflow();
    // The folder's new path when it was renamed within its parent; empty otherwise.
    QByteArray renamedTo(int wd, const QByteArray &oldPath) const;

    ChangeBus &m_bus;
    int m_fd = -1;
    int m_wakeFd = -1;
    std::thread m_thread;
    std::mutex m_mutex;
    QHash<int, QByteArray> m_folders; // watch descriptor -> folder path
    QHash<int, QPair<quint64, quint64>> m_inodes; // watch descriptor -> device, inode
};

} // namespace pf::shell
