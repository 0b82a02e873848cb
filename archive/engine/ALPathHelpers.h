#pragma once
// Free functions on path texts (zero-terminated bytes of the system code
// page). Both '/' and '\' separate; a path is full when it starts with '/'
// (a POSIX disk path) or with a drive root "C:\" or a UNC "\\server\..."
// (names made on Windows). They work in place or into caller buffers and
// never allocate (Path_WithExtension excepted). Functions that reach the disk
// work on POSIX paths ('\' read as '/').

#include <QByteArray>
#include <QByteArrayView>

#include <cstddef>
#include <string>

// The last dot of the last component, or the terminating zero.
const char *Path_FindExtension(const char *path);
// path with its extension replaced by ext (".exe"), or ext appended when it
// has none; an extension equal to ext but for letter case is kept.
std::string Path_WithExtension(const char *path, const char *ext);
// The text after the last separator or colon that is followed by more.
const char *Path_FindFileName(const char *path);
// Cuts the last component in place; 0 when there is nothing to cut.
int Path_RemoveFileSpec(char *path);
void Path_UnifySlashBackslash(char *path, char sep);
void SlashChange(int toBackslash, char *text);
// System code page (UTF-8) <-> OEM (CP437). The converted text; text that the
// target cannot hold comes back unchanged with *ok false (never lossy).
QByteArray AnsiOemText(int toOem, QByteArrayView text, bool *ok = nullptr);
// In place into a buffer of `capacity` bytes (the zero included): 1 when
// converted, 0 when the target cannot hold the text or the result does not
// fit (the text is then unchanged). Without a capacity the text's own
// length is the room, so OEM to UTF-8 of non-ASCII text needs the capacity.
int AnsiOem(int toOem, char *text, std::size_t capacity);
int AnsiOem(int toOem, char *text);
int ConvertFileName(int fromOem, char *text);
int Path_IsDotOrDotDot(const char *path);
// list: zero-ended texts ended by an empty text.
int Path_IsExtInList(const char *list, const char *ext);
int Path_IsOneOf(const char *path, const char *list);
int Path_IsExe(const char *path);
int Path_IsFullPath(const char *path);
int Path_IsNetworkPath(const char *path);
int Path_IsValidFileName(const char *name);
int Path_IsValidDirectoryName(const char *path);
// The path made full (current directory in front of a relative one). Without
// dst: the length needed including the terminator; with dst: the length
// copied, 0 when it does not fit.
unsigned Path_GetFullDirectory(const char *path, char *dst, unsigned size);
// Joins a folder and a relative path ("..\x", ".\x", "\x" from the root).
int Path_Append(const char *dir, const char *more, char *dst, unsigned size);
// Creates a folder and every missing parent; 1 on success.
// Told of every folder the engine makes (outermost first, from any thread),
// so that the library announces it to the shell; the engine knows no shell.
using FolderCreatedHook = void (*)(const char *path);
void Path_SetFolderCreatedHook(FolderCreatedHook hook);
int Path_CreateDirectory(const char *path);
