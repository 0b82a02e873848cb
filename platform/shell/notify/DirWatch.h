#pragma once
// A change handle on one folder (FindFirstChangeNotification's role): a
// non-blocking test tells whether anything changed since the last reset.
// Names and/or folders, optionally the whole subtree (sub-folders found at
// start are watched too). Network mounts give no inotify events: there the
// caller's polling path compares modification times (changedByTime()).

#include <QHash>
#include <QString>

namespace pf::shell {

class DirWatch
{
public:
    enum Filter : unsigned { Names = 1, Folders = 2, Attributes = 4, Writes = 8 };
    DirWatch(const QString &folder, bool subtree, unsigned filter);
    ~DirWatch();
    DirWatch(const DirWatch &) = delete;
    DirWatch &operator=(const DirWatch &) = delete;

    bool isValid() const { return m_fd >= 0; }
    // Non-blocking: true when a change arrived since the last reset.
    bool isSignalled();
    void reset();
    // The polling path: true when the folder's modification time moved.
    bool changedByTime();

private:
    void addTree(const QString &folder, int depth);
    int m_fd = -1;
    unsigned m_mask = 0;
    bool m_signalled = false;
    QString m_folder;
    qint64 m_mtime = 0;
};

} // namespace pf::shell
