#pragma once
// The archive library's flat exports that the desktop binds by name when it
// loads the library, as C functions (no exception crosses them). A window
// crossing the boundary is a QObject; lists are shell-allocator blocks the
// receiver frees; texts are zero-terminated UTF-8.

#include "platform/core/Types.h"

class QMimeData;
class QObject;

// The record GetCopyHookData fills (536 bytes, little-endian).
struct ArchiveCopyHookRecord
{
    pf::u32 operation;
    pf::u32 value1;
    char firstPath[260];
    pf::u32 value2;
    char secondPath[260];
    pf::u32 value3;
};
static_assert(sizeof(ArchiveCopyHookRecord) == 536, "the library's record layout");

// Called after each change the library makes to an archive through its
// folders, on the thread of that operation; the lists live for the call.
using ArchiveNotifyCallback
    = void (*)(pf::u32 event, const pf::u8 *list1, const pf::u8 *list2, void *context);

// The messages the library sends (0x800) and posts (0x802) to the window
// given to RegisterSHBrowser, as QEvent::User + the number.
inline constexpr int kArchiveCopyHookEvent = 0x800;
inline constexpr int kArchiveOperationDoneEvent = 0x802;
// What an archive view's window takes, as QEvent::User + the number, to read
// its archive again; the monitor's notice ("Zarch Monitor Notify") is a type
// the library registers when it loads (ArchiveModule::monitorNotifyEvent).
inline constexpr int kArchiveViewReloadEvent = 2025;
inline constexpr int kArchiveViewReloadAgainEvent = 2026;

extern "C" {
// File-type registration: extension bit sets (1 .zip, 2 .arj, 4 .rar,
// 8 .tar, 0x40 .jar, 0x80 .ear, 0x100 .war; all seven 463).
using RegisterFileExtensionsFn = pf::u32 (*)(pf::u32 mask, int recordOnly, int perUser);
using UnregisterFileExtensionsFn = pf::u32 (*)(pf::u32 mask, int perUser);
using GetRegisteredExtensionsFn = pf::u32 (*)();
using AppendToArchiveFn = int (*)(QObject *owner, const char *archivePath, QMimeData *data, int move);
// `items`: zero-separated names ended by an empty one, or null.
using ExtractFromArchiveFn = int (*)(QObject *owner, const char *archivePath, const char *items,
    const char *baseFolder, const char *destination, int move);
using GetCopyHookDataFn = int (*)(ArchiveCopyHookRecord *record);
using GetFQPIDLFromArchivePathFn = pf::u8 *(*)(const char *innerPath);
using GetArchiveItemNameFn = int (*)(const pf::u8 *list, pf::u32 flags, char *buffer, pf::u32 size);
using RegisterSHBrowserFn = int (*)(QObject *window);
using UnregisterSHBrowserFn = int (*)(QObject *window);
using RegisterNotifyCallbackFn = int (*)(ArchiveNotifyCallback callback, void *context);
using UnregisterNotifyCallbackFn = int (*)(ArchiveNotifyCallback callback);
// Asks for a password (prompt 204); the typed text or null on Cancel.
using TestPasswordFn = const char *(*)();
}
