/*
 * Marks a running tree operation with a lock on one file whose path is the same for every process
 * of the user.
 */
#include "links/core/TreeOperationMarker.h"

#include "links/core/LinksLogging.h"

#include <QDir>
#include <QStandardPaths>

#include <cerrno>

QString TreeOperationMarker::markerPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return folder + QStringLiteral("/velunor/VrLink-ProgressDlgCreated.lock");
}

bool TreeOperationMarker::begin()
{
    const QString path = markerPath();
    // Locking can create the file but not its folder, so the folder is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const int error
        = m_lock.tryLock(path, pf::fs::FileLock::Access::ReadOnly, pf::fs::FileLock::Missing::Create);
    // EWOULDBLOCK is the normal answer while another operation runs, so it is not logged.
    if (error != 0 && error != EWOULDBLOCK)
        qCWarning(lcLinks) << "cannot mark the tree operation:" << path << error;
    return error == 0;
}

void TreeOperationMarker::end()
{
    m_lock.unlock();
}

bool TreeOperationMarker::isRunning()
{
    // A separate lock object, so a mark held elsewhere in this process is seen too.
    pf::fs::FileLock probe;
    const int error = probe.tryLock(markerPath());
    // A missing marker file: nothing ever ran.
    return error == EWOULDBLOCK;
}
