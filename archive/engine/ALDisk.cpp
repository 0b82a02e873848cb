/*
 * Converts archive names to disk paths, makes chains of folders and words errno values for the
 * disk storages. The helpers keep no state of their own.
 */
#include "archive/engine/ALDisk_p.h"

#include "archive/engine/ALStrings.h"
#include "platform/core/SystemError.h"
#include "strings/VrArchive.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

std::string alDiskPath(const char *name)
{
    std::string s = name ? name : "";
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

std::string alReason(int err)
{
    // Past the file system's size limit (a FAT stick's 4 GB, a size limit of
    // the process): the layer would call that "The data is invalid".
    if (err == EFBIG)
        return "The file size exceeds the limit allowed and cannot be saved.\r\n";
    const QString text = pf::systemErrorText(pf::win32FromErrno(err));
    if (text.isEmpty())
        return ALString(IDS_AL_UNKNOWN_ERROR_LINE);
    return text.toUtf8().toStdString();
}

// A lone "/" is kept, since removing it would turn the root into an empty path.
std::string alWithoutTrailingSlash(std::string path)
{
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// A result of 1 does not prove that the folders exist, because tolerated errors are passed over;
// callers that need certainty look afterwards.
int alMakeFolders(const std::string &path, bool includeLast)
{
    auto tolerated = [](int e) { return e == EACCES || e == EEXIST || e == EMFILE || e == ENOENT; };
    // Starting at 1 skips a leading '/', which would give an empty prefix. "/a/b" makes "/a" here,
    // and "/a/b" below if includeLast is set.
    for (std::size_t i = 1; i < path.size(); ++i) {
        if (path[i] != '/')
            continue;
        const std::string prefix = path.substr(0, i);
        if (::mkdir(prefix.c_str(), 0777) == 0)
            alFolderCreated(prefix);
        else if (!tolerated(errno))
            return 0;
    }
    if (includeLast && !path.empty()) {
        if (::mkdir(path.c_str(), 0777) == 0)
            alFolderCreated(path);
        else if (!tolerated(errno))
            return 0;
    }
    return 1;
}
