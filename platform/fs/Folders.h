#pragma once
// The folders the platform keeps its own files in, and tree copies.
//
// tempFolder(): a private per-user folder ($XDG_RUNTIME_DIR/velunor/tmp, mode
// 0700; else $XDG_CACHE_HOME/velunor/tmp), not the shared /tmp: library
// copies that are loaded and caches that are trusted go there. Made on first
// use; empty when it cannot be made.
//
// copyInto()/copyContents(): errors are Win32 numbers (0 success,
// ERROR_CANCELLED when the progress callback or a replace answer stopped the
// copy, errno-mapped numbers otherwise). Symbolic links are copied as links.

#include "platform/core/IUserPrompts.h"
#include "platform/core/Types.h"

#include <QString>

#include <functional>

namespace pf::fs {

QString tempFolder();
// The folder of the running program's executable (/proc/self/exe).
QString programFolder();
// A file that exists and is read-only: this user may not write it, or it
// carries no write permission for anyone. The second half is the counterpart
// of the read-only attribute, which holds for root too.
bool isReadOnlyFile(const QString &path);

// The five answers of a replace prompt (IUserPrompts::askReplace).
using ReplaceAnswer = pf::ReplaceAnswer;

struct CopyOptions
{
    // Bytes done and total; false cancels.
    std::function<bool(qint64 done, qint64 total)> progress;
    // Asked for each file that exists at the destination (askReplace with
    // the file's path); null replaces without asking (a quiet copy). Not
    // owned; it outlives the copy.
    IUserPrompts *prompts = nullptr;
};

// The bytes a copyInto() of `source` reports as its total (links count 0).
qint64 treeSize(const QString &source);
// `source` (file or folder, whole tree) to `destFolder`/<its name>.
u32 copyInto(const QString &source, const QString &destFolder, CopyOptions &options);
// The files directly in `sourceFolder` (no sub-folders) into the existing
// `destFolder`.
u32 copyContents(const QString &sourceFolder, const QString &destFolder, CopyOptions &options);

} // namespace pf::fs
