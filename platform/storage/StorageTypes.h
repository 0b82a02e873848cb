#pragma once
// Constants and the element description shared by the compound-file
// interfaces. The numbers are the Windows ones: callers pass the modes the
// stored-file code was written with (0x10, 0x12, 0x1012, ...).

#include "platform/core/Guid.h"
#include "platform/core/Types.h"

#include <QDateTime>
#include <QString>

namespace pf {

// Access: the low four bits.
constexpr u32 STGM_READ = 0x0;
constexpr u32 STGM_WRITE = 0x1;
constexpr u32 STGM_READWRITE = 0x2;
// Sharing: bits 4 to 6. Exclusive and deny-write lock the file (see
// CompoundFile.h); deny-none does not.
constexpr u32 STGM_SHARE_DENY_NONE = 0x40;
constexpr u32 STGM_SHARE_DENY_READ = 0x30;
constexpr u32 STGM_SHARE_DENY_WRITE = 0x20;
constexpr u32 STGM_SHARE_EXCLUSIVE = 0x10;
// Creation.
constexpr u32 STGM_FAILIFTHERE = 0x0;
constexpr u32 STGM_CREATE = 0x1000;
constexpr u32 STGM_CONVERT = 0x20000;
// Transactioning and the rest; only direct mode is offered.
constexpr u32 STGM_DIRECT = 0x0;
constexpr u32 STGM_TRANSACTED = 0x10000;
constexpr u32 STGM_PRIORITY = 0x40000;
constexpr u32 STGM_NOSCRATCH = 0x100000;
constexpr u32 STGM_NOSNAPSHOT = 0x200000;
constexpr u32 STGM_DIRECT_SWMR = 0x400000;
constexpr u32 STGM_DELETEONRELEASE = 0x4000000;
constexpr u32 STGM_SIMPLE = 0x8000000;

constexpr u32 STGM_ACCESS_MASK = 0xF;
constexpr u32 STGM_SHARE_MASK = 0xF0;

// Element kinds in StatStg::type.
constexpr u32 STGTY_STORAGE = 1;
constexpr u32 STGTY_STREAM = 2;

// Stat flags.
constexpr u32 STATFLAG_DEFAULT = 0;
constexpr u32 STATFLAG_NONAME = 1;

// Seek origins.
constexpr u32 STREAM_SEEK_SET = 0;
constexpr u32 STREAM_SEEK_CUR = 1;
constexpr u32 STREAM_SEEK_END = 2;

// Commit flags (all accepted; the file is written whole either way).
constexpr u32 STGC_DEFAULT = 0;

// Interface ids (the COM values).
inline constexpr Guid IID_ISequentialStream { 0x0C733A30, 0x2A1C, 0x11CE, 0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44,
    0x77, 0x3D };
inline constexpr Guid IID_IStream { 0x0000000C, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x46 };
inline constexpr Guid IID_IStorage { 0x0000000B, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x46 };
inline constexpr Guid IID_IEnumSTATSTG { 0x0000000D, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x46 };

// What Stat and EnumElements tell about an element (STATSTG). Only the
// modification time is kept in the file; creation and access times stay invalid.
struct StatStg
{
    QString name; // the element name; the file path for a root storage
    u32 type = 0; // STGTY_STORAGE or STGTY_STREAM
    u64 size = 0; // stream length in bytes; 0 for storages
    QDateTime modified; // invalid when the file holds no time
    QDateTime created;
    QDateTime accessed;
    u32 mode = 0; // the mode the element was opened with (Stat only)
    u32 locksSupported = 0;
    Guid clsid; // storages only
    u32 stateBits = 0;
};

} // namespace pf
