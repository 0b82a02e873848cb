#pragma once
// File helpers shared by the hives and the INI files.

#include "platform/core/Types.h"
#include "platform/fs/ReplaceFile.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace pf::regfile {

// Saves bytes as path's whole content through fs::replaceFile (readers see
// the old file or the new one, never a part). Returns a Win32 error number,
// 0 on success; on a failure the old file is untouched.
u32 replaceFile(const QString &path, QByteArrayView bytes, const fs::ReplaceOptions &options);

// What tells one version of a file from another: a rename gives a new
// inode, a rewrite a new time or size. File times are coarse (a few ms) and
// inodes are reused at once, so two versions written within one tick may
// share a stamp; isRecent() says when that can still happen.
struct FileStamp
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long mtimeSec = 0;
    long mtimeNsec = 0;
    long long ctimeSec = 0;
    long ctimeNsec = 0;
    bool operator==(const FileStamp &) const = default;
    // Changed less than two seconds ago (or in the future, by the clock).
    bool isRecent() const;
};

FileStamp stampOfPath(const QString &path);

// Reads a whole file and the stamp of what was read. Returns a Win32 error
// number: ERROR_FILE_NOT_FOUND when it does not exist.
u32 readFile(const QString &path, QByteArray *bytes, FileStamp *stamp);

} // namespace pf::regfile
