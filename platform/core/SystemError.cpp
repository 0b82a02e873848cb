/*
 * Translates failures in two independent steps, each a plain switch without state: an errno value
 * becomes a Win32 error number, and a Win32 error number becomes its English system text. Every
 * number the first step can give has a text in the second, so chaining the two never ends in an
 * empty string. A new result in the first switch needs an entry in the second to keep that true.
 */
#include "platform/core/SystemError.h"

#include "platform/core/HResult.h"

#include <cerrno>

namespace pf {

// Several errno values share one result, so the mapping cannot be reversed. It expects the
// positive errno value; a negated one matches no case and ends in the default.
u32 win32FromErrno(int err)
{
    using namespace win32;
    switch (err) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    // Comes up when a part of the path before the last is not a folder. A missing parent folder
    // gives ENOENT instead and so reads as "file not found".
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM: return ERROR_ACCESS_DENIED;
    case EROFS: return ERROR_WRITE_PROTECT;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EEXIST: return ERROR_FILE_EXISTS;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    // A non-blocking flock reports this when another holder has the file. On Linux EAGAIN is the
    // same number, so a separate case for it would not compile.
    case EWOULDBLOCK: return ERROR_SHARING_VIOLATION;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EISDIR: return ERROR_DIRECTORY;
    case ECANCELED: return ERROR_CANCELLED;
    case EIO: return ERROR_CANTREAD;
    // An unlisted errno still yields an error, never ERROR_SUCCESS, so a failure cannot turn into
    // success here.
    default: return ERROR_INVALID_DATA;
    }
}

// Each text keeps the closing CR LF that FormatMessage gives; a caller that puts it inside a
// sentence has to trim it.
QString systemErrorText(u32 code)
{
    using namespace win32;
    const char *t = nullptr;
    switch (code) {
    case ERROR_SUCCESS: t = "The operation completed successfully.\r\n"; break;
    case ERROR_FILE_NOT_FOUND: t = "The system cannot find the file specified.\r\n"; break;
    case ERROR_PATH_NOT_FOUND: t = "The system cannot find the path specified.\r\n"; break;
    case ERROR_TOO_MANY_OPEN_FILES: t = "The system cannot open the file.\r\n"; break;
    case ERROR_ACCESS_DENIED: t = "Access is denied.\r\n"; break;
    case ERROR_INVALID_HANDLE: t = "The handle is invalid.\r\n"; break;
    case ERROR_NOT_ENOUGH_MEMORY: t = "Not enough storage is available to process this command.\r\n"; break;
    case ERROR_INVALID_DATA: t = "The data is invalid.\r\n"; break;
    case ERROR_OUTOFMEMORY: t = "Not enough storage is available to complete this operation.\r\n"; break;
    case ERROR_WRITE_PROTECT: t = "The media is write protected.\r\n"; break;
    case ERROR_SHARING_VIOLATION:
        t = "The process cannot access the file because it is being used by another process.\r\n";
        break;
    case ERROR_LOCK_VIOLATION:
        t = "The process cannot access the file because another process has locked a portion of the file.\r\n";
        break;
    case ERROR_HANDLE_EOF: t = "Reached the end of the file.\r\n"; break;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL: t = "There is not enough space on the disk.\r\n"; break;
    case ERROR_NETNAME_DELETED: t = "The specified network name is no longer available.\r\n"; break;
    case ERROR_FILE_EXISTS: t = "The file exists.\r\n"; break;
    case ERROR_INVALID_PARAMETER: t = "The parameter is incorrect.\r\n"; break;
    case ERROR_INSUFFICIENT_BUFFER: t = "The data area passed to a system call is too small.\r\n"; break;
    case ERROR_INVALID_NAME: t = "The filename, directory name, or volume label syntax is incorrect.\r\n"; break;
    case ERROR_DIR_NOT_EMPTY: t = "The directory is not empty.\r\n"; break;
    case ERROR_ALREADY_EXISTS: t = "Cannot create a file when that file already exists.\r\n"; break;
    case ERROR_FILENAME_EXCED_RANGE: t = "The filename or extension is too long.\r\n"; break;
    case ERROR_MORE_DATA: t = "More data is available.\r\n"; break;
    case ERROR_NO_MORE_ITEMS: t = "No more data is available.\r\n"; break;
    case ERROR_DIRECTORY: t = "The directory name is invalid.\r\n"; break;
    case ERROR_CANTREAD: t = "The configuration registry key could not be read.\r\n"; break;
    case ERROR_CANTWRITE: t = "The configuration registry key could not be written.\r\n"; break;
    case ERROR_INVALID_PASSWORDNAME: t = "The format of the specified password is invalid.\r\n"; break;
    case ERROR_CANCELLED: t = "The operation was canceled by the user.\r\n"; break;
    // Leaves before the conversion below, so t is never null there.
    default: return {};
    }
    return QString::fromLatin1(t);
}

} // namespace pf
