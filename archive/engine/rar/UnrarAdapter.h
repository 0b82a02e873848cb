#pragma once
// The calls, records, callback messages and result codes of the unrar
// library's DLL-style interface, served over libarchive (unrar is not
// packaged here). Only what the RAR archive class uses is offered.
//
// libarchive reads RAR 1.5 to 4.x archives and their volume sets; the
// adapter adds what unrar gives and libarchive does not: the fixed fields
// of each file header (packed size, host system, file CRC, MS-DOS time,
// attributes), read from the blocks themselves, and the check of each
// member's CRC-32. Encrypted members are deciphered by 7-Zip when it is
// installed (libarchive cannot): the password comes from UCM_NEEDPASSWORD
// and goes to 7-Zip's standard input, never its command line. Not offered:
// the archive comment (CmtState 0, nothing read).
//
// Extraction never follows a symbolic link at the target (O_NOFOLLOW); the
// caller checks the rest of the path. Memory: one 64 KB buffer and one
// small record per member header.

#include <cstddef>

namespace unrar {

enum : int {
    ERAR_SUCCESS = 0,
    ERAR_END_ARCHIVE = 10,
    ERAR_NO_MEMORY = 11,
    ERAR_BAD_DATA = 12,
    ERAR_BAD_ARCHIVE = 13,
    ERAR_UNKNOWN_FORMAT = 14,
    ERAR_EOPEN = 15,
    ERAR_ECREATE = 16,
    ERAR_ECLOSE = 17,
    ERAR_EREAD = 18,
    ERAR_EWRITE = 19,
    ERAR_SMALL_BUF = 20,
    ERAR_UNKNOWN = 21,
    ERAR_MISSING_PASSWORD = 22, // the callback gave none
    ERAR_BAD_PASSWORD = 24, // the member did not decipher to its CRC
};

enum : unsigned { RAR_OM_LIST = 0, RAR_OM_EXTRACT = 1 };
enum : int { RAR_SKIP = 0, RAR_TEST = 1, RAR_EXTRACT = 2 };
enum : long { RAR_VOL_ASK = 0, RAR_VOL_NOTIFY = 1 };
enum : unsigned { UCM_CHANGEVOLUME = 0, UCM_PROCESSDATA = 1, UCM_NEEDPASSWORD = 2 };

// Header flags.
constexpr unsigned RHDF_SPLITBEFORE = 0x01;
constexpr unsigned RHDF_SPLITAFTER = 0x02;
constexpr unsigned RHDF_ENCRYPTED = 0x04;
constexpr unsigned RHDF_DIRECTORY = 0xE0;

// A result of -1 stops the operation with an error result.
using UNRARCALLBACK = int (*)(unsigned message, long userData, long p1, long p2);

struct RAROpenArchiveDataEx
{
    const char *ArcName = nullptr;
    unsigned OpenMode = RAR_OM_LIST;
    unsigned OpenResult = 0;
    char *CmtBuf = nullptr;
    unsigned CmtBufSize = 0;
    unsigned CmtSize = 0;
    unsigned CmtState = 0; // 0: no comment read
    unsigned Flags = 0; // the main header's flags (0x0001 volume, 0x0100 first volume)
};

struct RARHeaderData
{
    char ArcName[260] = {};
    char FileName[260] = {};
    unsigned Flags = 0;
    unsigned PackSize = 0;
    unsigned UnpSize = 0;
    unsigned HostOS = 0;
    unsigned FileCRC = 0;
    unsigned FileTime = 0; // MS-DOS date and time
    unsigned UnpVer = 0;
    unsigned Method = 0;
    unsigned FileAttr = 0; // Windows attribute bits
};

struct RARHeaderDataEx
{
    char ArcName[1024] = {};
    char FileName[1024] = {};
    unsigned Flags = 0;
    unsigned PackSize = 0;
    unsigned PackSizeHigh = 0;
    unsigned UnpSize = 0;
    unsigned UnpSizeHigh = 0;
    unsigned HostOS = 0;
    unsigned FileCRC = 0;
    unsigned FileTime = 0;
    unsigned UnpVer = 0;
    unsigned Method = 0;
    unsigned FileAttr = 0;
};

struct RarArchive;
using HANDLE = RarArchive *;

// Null with OpenResult set when the archive cannot be opened.
HANDLE RAROpenArchiveEx(RAROpenArchiveDataEx *data);
int RARCloseArchive(HANDLE archive);
void RARSetCallback(HANDLE archive, UNRARCALLBACK callback, long userData);
int RARReadHeader(HANDLE archive, RARHeaderData *header);
int RARReadHeaderEx(HANDLE archive, RARHeaderDataEx *header);
// destPath: a folder for the member's own name; destName: the full target
// (relative to the current directory); both null with RAR_SKIP.
int RARProcessFile(HANDLE archive, int operation, const char *destPath, const char *destName);
// Whether encrypted members can be read (7-Zip is installed).
bool CanDecipher();

} // namespace unrar
