/*
 * Translates errno values from failed file operations into the storage results callers expect,
 * with one mapping for opening and one for writing.
 */
#include "platform/storage/StorageErrors_p.h"

#include "platform/core/SystemError.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace pf::storage {

HResult hresultForOpenErrno(int err, const QString &path)
{
    switch (err) {
    case ENOENT: {
        // Windows tells a missing file from a missing folder on the way.
        struct stat st;
        // For "/a/b.doc" this checks "/a": if that is a directory only the file is missing,
        // otherwise the path is. The stat call may overwrite errno, which is harmless since err
        // was passed in by value.
        const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
        return ::stat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode) ? STG_E_FILENOTFOUND
                                                                           : STG_E_PATHNOTFOUND;
    }
    case ENOTDIR:
    case ELOOP:
        return STG_E_PATHNOTFOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return STG_E_ACCESSDENIED;
    // EWOULDBLOCK is how a non-blocking lock attempt reports that another holder has the file.
    case EWOULDBLOCK:
    case ESTALE: // another opener kept replacing the file while we locked it
        return STG_E_SHAREVIOLATION;
    case ENAMETOOLONG:
        return STG_E_INVALIDNAME;
    case EMFILE:
    case ENFILE:
        return STG_E_TOOMANYOPENFILES;
    case ENOMEM:
        return STG_E_INSUFFICIENTMEMORY;
    case EIO:
        return STG_E_READFAULT;
    default:
        return hresultFromWin32(win32FromErrno(err));
    }
}

HResult hresultForWriteErrno(int err)
{
    return err == ENOSPC || err == EDQUOT ? STG_E_MEDIUMFULL : STG_E_WRITEFAULT;
}

} // namespace pf::storage
