#pragma once
// Opening and creating compound files (StgOpenStorage, StgCreateDocfile).
//
// A compound file is read whole into memory when it is opened (both format
// versions), changed there, and written whole (version 3, 512-byte sectors)
// when its root storage is committed or when the last reference to a changed
// root is released: into a temporary file in the same folder, flushed to disk
// and renamed over the file, so a crash or a full disk never leaves half a file.
// Reverting the root before that drops the changes and leaves the file as it is.
// A failed write leaves the old file and answers STG_E_MEDIUMFULL (no space)
// or STG_E_WRITEFAULT.
//
// Sharing: STGM_SHARE_EXCLUSIVE, DENY_WRITE and DENY_READ hold an exclusive
// advisory lock (pf::fs::FileLock) for the open's life, also across the
// rename of a commit; a second such open, in this process or another, is
// STG_E_SHAREVIOLATION. STGM_SHARE_DENY_NONE takes no lock. Only direct mode
// is offered: STGM_TRANSACTED and the other mode bits are STG_E_INVALIDFLAG.
//
// Results: a missing file is STG_E_FILENOTFOUND, a missing folder
// STG_E_PATHNOTFOUND, no permission STG_E_ACCESSDENIED, a file that is not a
// compound file STG_E_FILEALREADYEXISTS, one with a broken header
// STG_E_INVALIDHEADER, a damaged one STG_E_DOCFILECORRUPT.
//
// Untrusted input: every chain of sectors and every directory link is
// followed once at most (a loop or a cross-link is damage), no element is
// read beyond the bytes the file holds, and the memory used is bounded by a
// small multiple of the file's size. Errors: HResults only; nothing throws.

#include "platform/core/HResult.h"
#include "platform/storage/IStorage.h"

#include <QString>

namespace pf {

// Opens an existing compound file with an access and a share mode
// (STGM_READ | STGM_SHARE_EXCLUSIVE is 0x10, STGM_READWRITE | ... 0x12).
HResult openCompoundFile(const QString &path, u32 mode, IStorage **storage);

// Makes a new, empty compound file on disk at once and opens it. With
// STGM_CREATE an existing file is replaced (when it is not locked by another
// opener); without it an existing file is STG_E_FILEALREADYEXISTS.
HResult createCompoundFile(const QString &path, u32 mode, IStorage **storage);

} // namespace pf
