/*
 * Builds the exception texts and translates errno values, with throwErrno and throwCause both
 * ending in the same FileException constructor.
 */
#include "platform/core/Exception.h"

#include "platform/core/SystemError.h"

#include <cerrno>

namespace pf {

Exception::Exception(QString message) : m_message(std::move(message)) {}

const char *Exception::what() const noexcept
{
    // Built on first use and kept in the object, because the returned pointer has to stay valid
    // after the call.
    if (m_what.empty())
        m_what = m_message.isEmpty() ? std::string("pf::Exception") : m_message.toStdString();
    return m_what.c_str();
}

// The base is initialised before m_fileName, so the text is made before fileName is moved from.
// Cause 2 with "a.txt" reads "file error 2: a.txt".
FileException::FileException(Cause cause, long osError, QString fileName)
    : Exception(fileName.isEmpty() ? QStringLiteral("file error %1").arg(int(cause))
                                   : QStringLiteral("file error %1: %2").arg(int(cause)).arg(fileName)),
      m_cause(cause), m_osError(osError), m_fileName(std::move(fileName))
{
}

FileException FileException::fromErrno(int err, const QString &fileName)
{
    // An errno without a case stays genericException; the Win32 number is still worked out from
    // err itself.
    Cause c = genericException;
    switch (err) {
    case ENOENT: c = fileNotFound; break;
    case ENOTDIR:
    case ENAMETOOLONG: c = badPath; break;
    case EMFILE:
    case ENFILE: c = tooManyOpenFiles; break;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: c = accessDenied; break;
    case EWOULDBLOCK: c = sharingViolation; break;
    case ENOSPC:
    case EDQUOT: c = diskFull; break;
    case EIO: c = hardIO; break;
    case ESPIPE:
    case EINVAL: c = badSeek; break;
    default: break;
    }
    return FileException(c, long(win32FromErrno(err)), fileName);
}

void FileException::throwErrno(int err, const QString &fileName)
{
    throw fromErrno(err, fileName);
}

void FileException::throwCause(Cause cause, const QString &fileName, long osError)
{
    throw FileException(cause, osError, fileName);
}

ArchiveException::ArchiveException(Cause cause, QString fileName)
    : Exception(QStringLiteral("archive error %1").arg(int(cause))), m_cause(cause), m_fileName(std::move(fileName))
{
}

} // namespace pf
