#pragma once
// Helpers of the disk storages: names reach the POSIX file system with '\'
// read as '/', and failures carry the system's reason text.

#include <string>

// The disk form of a name: every '\' becomes '/'.
std::string alDiskPath(const char *name);
// The reason text for an errno value (IDS_AL_UNKNOWN_ERROR_LINE, "Unknown
// Error\n", when none).
std::string alReason(int err);
// Drops one trailing '/'.
std::string alWithoutTrailingSlash(std::string path);
// Creates each folder on path: every prefix before a '/' and, with
// includeLast, the whole path. EACCES, EEXIST, EMFILE and ENOENT are passed
// over; another error ends the walk with 0.
int alMakeFolders(const std::string &path, bool includeLast);
// Tells the folder-created hook (Path_SetFolderCreatedHook) of a folder the
// engine made; any thread.
void alFolderCreated(const std::string &path);
