#pragma once
// The graded results of reading or writing one stream of the desktop file,
// as the stream routines, the desktop document and the application's load and
// save sequences pass them on.

namespace StreamResult {
enum Code : int {
    Done = 1,
    Failed = 0,
    VersionMismatch = -1,
    Missing = -2,
    Cancelled = -3,
    ChecksumWrong = -4,
    StorageFull = -6,
    NetworkError = -7,
    NotFound = -8,
};
}
