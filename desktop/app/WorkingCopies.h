#pragma once
// The files a desktop session keeps beside its desktop file, and the clean-up
// of those a killed session left behind.
//
// A session's working copy ("VD~XXXXXX.tmp") is locked (flock) for as long as
// the session uses it: while it is copied, then by the open container, whose
// commits move the lock to each new file ("VD~XXXXXX.tmp.tmp-XXXXXX" while it
// is written). A copy whose lock is free belongs to no running session: its
// data are in the desktop file or were never saved. Kept copies (a save whose
// swap failed) have names of their own and are never removed here.
//
// Threading: the user-interface thread only; no message is shown.

#include <QString>
#include <QStringList>

namespace workingcopies {

// Removes, beside desktopFile, the working copies and their commit files that
// no session holds, and the backup's half-made replacement
// ("<name>.bak.tmp-XXXXXX") when the desktop file itself is free. Returns the
// removed paths.
QStringList removeLeftOvers(const QString &desktopFile);

// Where the working copy of a save whose swap failed is kept: beside the
// desktop, "<name> (kept).zrd", "<name> (kept 2).zrd", ...; a name no file has.
QString keptCopyName(const QString &desktopFile);

// The backup's new file is made under a temporary name and renamed over the
// old backup, so that an old backup stays until the new one is in place.
// 0 or an errno value; on failure the old backup is untouched.
int replaceBackup(const QString &desktopFile, const QString &backup);

// Whether the backup can be replaced by a rename (a file in a folder we may
// change), so that a save can ask before it starts.
bool canReplaceBackup(const QString &backup);

} // namespace workingcopies
