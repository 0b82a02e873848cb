#pragma once
// Path and folder helpers on POSIX paths: "/" separates, a backslash is an
// ordinary name character, paths compare case-sensitively and whole
// components count ("/ab" does not lie under "/a"). No 260-character limits.
//
// Errors: false, empty texts; ShellCopyMerge reports through its callbacks.

#include "platform/fs/Folders.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

QString CombinePath(const QString &folder, const QString &name);
// Runs of "/" collapse to one; with removeTrailing one "/" at the end goes
// (the root "/" stays itself).
void NormalizePath(QString &path, bool removeTrailing);
// Cuts the last component: "/a/b" gives "/a", "/a" gives "/", "a/b/" gives
// "a/b", "abc" gives ""; false (unchanged) for "/" and "".
bool PathRemoveLastComponent(QString &path);

bool IsPathUnder(const QString &folder, const QString &path);
bool IsAbsolutePath(const QString &path);
// A path that can name a folder: no empty, "." or ".." components (one
// leading "./" or "../" allowed); names may begin with a dot and hold any
// character but "/".
bool IsValidFolderPath(const QString &path);
bool IsInStringList(const QStringList &list, const QString &text);
bool PathHasExtension(const QString &path, const QStringList &extensions);
// "*" any run, "?" one character or none; case-sensitive.
bool WildcardMatch(const QString &pattern, const QString &text);
bool IsAllWildcards(const QString &text);

bool CreateFolderPath(const QString &path);
// The private temporary folder (made when missing); empty on failure.
QString GetTempFolder();
QString GetAppFolder();
// The user's data folder: application data ("%APPDATA%" is
// ~/.local/share) or documents; see the implementation for the fallbacks.
QString GetUserDataFolder(bool applicationData);

struct ShellCopyCallbacks
{
    // Bytes done and total under the progress title; false cancels.
    std::function<bool(const QString &title, qint64 done, qint64 total)> progress;
    // Asked for each existing file unless the copy is quiet (none: replaced
    // without asking). Not owned; it outlives the copy.
    pf::IUserPrompts *prompts = nullptr;
    // When given, receives the code of the first copy that failed
    // (ERROR_CANCELLED when stopped).
    pf::u32 *error = nullptr;
};
// Copies `source` into `destination`: when destination/<name> is already a
// folder, the files are merged into it and each sub-folder merged the same
// way; otherwise the whole tree is copied. True when everything succeeded.
bool ShellCopyMerge(QWidget *owner, const QString &source, const QString &destination, int passOn,
    const QString &progressTitle, bool quiet, const ShellCopyCallbacks &callbacks = {});
