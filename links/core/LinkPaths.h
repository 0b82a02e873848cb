#pragma once
// Path, address and text helpers of the links library. Placeholder paths
// ("%NAME%/rest") go through the attached desktop's path resolver
// (LinkModule::g_pPathResolver); without one they stay as they are.
//
// Paths are POSIX: absolute with a leading "/", separated by "/". Errors:
// false, an empty text or the HRESULT each function names; nothing is shown.

#include "links/feeds/FeedText.h"
#include "platform/core/HResult.h"
#include "platform/core/Types.h"

#include <QByteArray>
#include <QString>

class QIODevice;
class QWidget;

// True when a resolver is attached, the path begins with "%" and the
// resolver expands it (at most size - 1 characters) into *out.
bool ExpandPathPlaceholders(const QString &path, QString *out, int size);
// The expansion of a "%" path (at most 260 characters), else the path.
QString GetExpandedPath(const QString &path);
// True when a resolver is attached and calls the path a placeholder path.
bool IsPlaceholderPath(const QString &path);
// A plain path with an alias: the resolver's expansion replaces it.
bool ResolvePathAliasesInPlace(QString &path);
// "file:///home/u/a.htm" becomes "/home/u/a.htm" (the prefix in any case);
// nothing else changes, no slash becomes a backslash.
void FileUrlToPath(QString &location);
// The private temporary folder, ending in "/"; empty when it cannot be had.
QString GetTempFolderLongPath();
// Windows shortcut files do not resolve here: always a failure, the path
// untouched.
pf::HResult ResolveLinkFileToShortPath(QWidget *owner, const QString &linkFile, QString *path);
// The path unchanged: paths have no short forms here.
QString ToLongPath(const QString &path);

// None of / * ? " < > |.
bool IsValidFileNameChars(const QString &text);
// See the .cpp.
bool IsValidFilePath(const QString &path);
// At most length + 2 bytes from the device's position (its size for 0), up
// to the first zero byte; 87 without a device, else 0.
int ReadFileText(QIODevice *file, QString *text, qint64 length);
// An automation date in the user's long (or short) date format and time;
// empty for an invalid date.
QString FormatDateTime(double date);
QString FormatShortDateTime(double date);
// Hands waiting events to the event loop, at most count + 1 rounds.
void PumpWaitingMessages(int count);
