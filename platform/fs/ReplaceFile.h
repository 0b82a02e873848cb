#pragma once
// Saving a file whole so that readers and crashes see the old file or the
// new one, never a part: the bytes go to a new file beside it
// ("<name>.tmp-XXXXXX"), which is flushed to the disk and renamed over the
// file; then the folder is flushed so the rename itself survives a crash.
//
// A symbolic link is followed: the file it names is replaced, the link stays.
//
// Errors: 0 or an errno value (ENOSPC, EDQUOT, EFBIG, EACCES, ENOENT for a
// missing folder, ...); on failure the old file is untouched and the new one
// removed. A folder that cannot be flushed after the rename is only logged.

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <sys/types.h>

namespace pf::fs {

class FileLock;

struct ReplaceOptions
{
    // The new file's permission bits; unset: 0666 less the umask.
    std::optional<mode_t> mode;
    // A file that is replaced passes its own permission bits on instead.
    bool keepExistingMode = true;
    // The lock held on the file: the new file is locked before the rename
    // and the lock moves to it, so the path is never unlocked in between.
    // On failure the lock stays as it was.
    FileLock *lock = nullptr;
};

int replaceFile(const QString &path, QByteArrayView bytes, const ReplaceOptions &options = {});

// The same for a new file the caller has already written (a rebuilt archive
// too large to hold in memory): newFile, in the folder of the file that path
// names (replacedFileOf), is flushed, given its mode as above, renamed over
// that file, and the folder is flushed. On failure the old file is untouched
// and newFile removed; a newFile that is no regular file is left alone
// (EINVAL).
int replaceFileWith(const QString &path, const QString &newFile, const ReplaceOptions &options = {});
// The streaming form, for a file written in pieces (with progress): the
// pieces go to the new file beside the target unbuffered and checked; the
// first error sticks and commit() reports it, leaving the old file as it
// was. An object destroyed before a successful commit() removes its new
// file.
class ReplacingFile
{
public:
    explicit ReplacingFile(const QString &path, const ReplaceOptions &options = {});
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    // 0 or an errno value.
    int open();
    int write(QByteArrayView bytes);
    int commit();
    void cancel();
    int error() const { return m_error; }

private:
    QString m_target;
    ReplaceOptions m_options;
    QByteArray m_temp;
    int m_fd = -1;
    int m_error = 0;
};

// The file replaceFile writes for path: path itself, or the file a symbolic
// link at path names.
QString replacedFileOf(const QString &path);

// Points of replaceFile where a test may stop the process.
enum class ReplaceStage { TemporaryWritten, Renamed };
using ReplaceHook = void (*)(ReplaceStage stage);
void setReplaceHook(ReplaceHook hook);

} // namespace pf::fs
