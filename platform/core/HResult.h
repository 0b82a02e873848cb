/*
 * Holds result codes as signed 32-bit numbers, so that the top bit of the Windows pattern makes a
 * failure negative and a sign test is enough. Plain Win32 error numbers are kept apart in their
 * own namespace as unsigned values and become results through hresultFromWin32.
 */
#pragma once
// Result codes with the values Windows gives them: stored files, callers and
// peers branch on these numbers, so they are fixed here once.

#include "platform/core/Types.h"

namespace pf {

using HResult = i32;

// Keeps the bits and changes only the type: 0x80004005 becomes -2147467259. Without it the
// unsigned literals would not fit the signed constants' brace-free initialisers without a sign
// change at each place.
constexpr HResult hr(u32 v) { return static_cast<HResult>(v); }
// S_FALSE is 1 and so counts as success; a comparison with S_OK alone would treat it as a failure.
constexpr bool succeeded(HResult r) { return r >= 0; }
constexpr bool failed(HResult r) { return r < 0; }
// HRESULT_FROM_WIN32
constexpr HResult hresultFromWin32(u32 code) { return code == 0 ? 0 : hr((code & 0xFFFF) | 0x80070000u); }

constexpr HResult S_OK = 0;
constexpr HResult S_FALSE = 1;
// From here to E_PENDING the facility bits are zero, so hresultFromWin32, which yields 0 or
// 0x8007xxxx, never produces these values.
constexpr HResult E_NOTIMPL = hr(0x80004001);
constexpr HResult E_NOINTERFACE = hr(0x80004002);
constexpr HResult E_POINTER = hr(0x80004003);
constexpr HResult E_ABORT = hr(0x80004004);
constexpr HResult E_FAIL = hr(0x80004005);
constexpr HResult E_UNEXPECTED = hr(0x8000FFFF);
constexpr HResult E_PENDING = hr(0x8000000A);
// Equals hresultFromWin32(5): the low 16 bits, 0x0005, are joined to 0x80070000. The next three
// hold the Win32 numbers 6, 14 and 87 in the same way.
constexpr HResult E_ACCESSDENIED = hr(0x80070005);
constexpr HResult E_HANDLE = hr(0x80070006);
constexpr HResult E_OUTOFMEMORY = hr(0x8007000E);
constexpr HResult E_INVALIDARG = hr(0x80070057);

// Facility 4, the interface-specific range, where the meaning of a code can depend on the
// interface that returns it.
constexpr HResult CLASS_E_NOAGGREGATION = hr(0x80040110);
constexpr HResult CLASS_E_CLASSNOTAVAILABLE = hr(0x80040111);
constexpr HResult REGDB_E_CLASSNOTREG = hr(0x80040154);

// Facility 3, storage. Codes up to STG_E_MEDIUMFULL carry a Win32 number in the low half, yet
// differ from the converted one: STG_E_SHAREVIOLATION is 0x80030020, while hresultFromWin32(32) is
// 0x80070020.
constexpr HResult STG_E_INVALIDFUNCTION = hr(0x80030001);
constexpr HResult STG_E_FILENOTFOUND = hr(0x80030002);
constexpr HResult STG_E_PATHNOTFOUND = hr(0x80030003);
constexpr HResult STG_E_TOOMANYOPENFILES = hr(0x80030004);
constexpr HResult STG_E_ACCESSDENIED = hr(0x80030005);
constexpr HResult STG_E_INVALIDHANDLE = hr(0x80030006);
constexpr HResult STG_E_INSUFFICIENTMEMORY = hr(0x80030008);
constexpr HResult STG_E_INVALIDPOINTER = hr(0x80030009);
constexpr HResult STG_E_NOMOREFILES = hr(0x80030012);
constexpr HResult STG_E_DISKISWRITEPROTECTED = hr(0x80030013);
constexpr HResult STG_E_SEEKERROR = hr(0x80030019);
constexpr HResult STG_E_WRITEFAULT = hr(0x8003001D);
constexpr HResult STG_E_READFAULT = hr(0x8003001E);
constexpr HResult STG_E_SHAREVIOLATION = hr(0x80030020);
constexpr HResult STG_E_LOCKVIOLATION = hr(0x80030021);
constexpr HResult STG_E_FILEALREADYEXISTS = hr(0x80030050);
constexpr HResult STG_E_INVALIDPARAMETER = hr(0x80030057);
constexpr HResult STG_E_MEDIUMFULL = hr(0x80030070);
// From here on the low half no longer follows the Win32 numbers: STG_E_CANTSAVE ends in 0x0103,
// which is 259, the number of ERROR_NO_MORE_ITEMS.
constexpr HResult STG_E_ABNORMALAPIEXIT = hr(0x800300FA);
constexpr HResult STG_E_INVALIDHEADER = hr(0x800300FB);
constexpr HResult STG_E_INVALIDNAME = hr(0x800300FC);
constexpr HResult STG_E_UNKNOWN = hr(0x800300FD);
constexpr HResult STG_E_UNIMPLEMENTEDFUNCTION = hr(0x800300FE);
constexpr HResult STG_E_INVALIDFLAG = hr(0x800300FF);
constexpr HResult STG_E_INUSE = hr(0x80030100);
constexpr HResult STG_E_NOTCURRENT = hr(0x80030101);
constexpr HResult STG_E_REVERTED = hr(0x80030102);
constexpr HResult STG_E_CANTSAVE = hr(0x80030103);
constexpr HResult STG_E_OLDFORMAT = hr(0x80030104);
constexpr HResult STG_E_OLDDLL = hr(0x80030105);
constexpr HResult STG_E_SHAREREQUIRED = hr(0x80030106);
constexpr HResult STG_E_NOTFILEBASEDSTORAGE = hr(0x80030107);
constexpr HResult STG_E_EXTANTMARSHALLINGS = hr(0x80030108);
constexpr HResult STG_E_DOCFILECORRUPT = hr(0x80030109);
constexpr HResult STG_E_BADBASEADDRESS = hr(0x80030110);
constexpr HResult STG_E_INCOMPLETE = hr(0x80030201);
constexpr HResult STG_E_TERMINATED = hr(0x80030202);
// Network name no longer available, as a result (ERROR_NETNAME_DELETED).
constexpr HResult E_NETNAME_DELETED = hr(0x8007003B);

// Win32 error numbers that the system's code uses as results.
namespace win32 {
// These are positive, so succeeded() would accept even ERROR_ACCESS_DENIED; convert them before
// such a test. ERROR_SUCCESS converts to S_OK.
constexpr u32 ERROR_SUCCESS = 0;
constexpr u32 ERROR_FILE_NOT_FOUND = 2;
constexpr u32 ERROR_PATH_NOT_FOUND = 3;
constexpr u32 ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr u32 ERROR_ACCESS_DENIED = 5;
constexpr u32 ERROR_INVALID_HANDLE = 6;
constexpr u32 ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr u32 ERROR_INVALID_DATA = 13;
// Converts to E_OUTOFMEMORY, whereas ERROR_NOT_ENOUGH_MEMORY converts to 0x80070008, so the two
// stay different results.
constexpr u32 ERROR_OUTOFMEMORY = 14;
constexpr u32 ERROR_WRITE_PROTECT = 19;
constexpr u32 ERROR_SHARING_VIOLATION = 32;
constexpr u32 ERROR_LOCK_VIOLATION = 33;
constexpr u32 ERROR_HANDLE_EOF = 38;
constexpr u32 ERROR_HANDLE_DISK_FULL = 39;
constexpr u32 ERROR_NETNAME_DELETED = 64;
constexpr u32 ERROR_FILE_EXISTS = 80;
constexpr u32 ERROR_INVALID_PARAMETER = 87;
constexpr u32 ERROR_DISK_FULL = 112;
constexpr u32 ERROR_INSUFFICIENT_BUFFER = 122;
constexpr u32 ERROR_INVALID_NAME = 123;
constexpr u32 ERROR_DIR_NOT_EMPTY = 145;
constexpr u32 ERROR_ALREADY_EXISTS = 183;
constexpr u32 ERROR_FILENAME_EXCED_RANGE = 206;
constexpr u32 ERROR_MORE_DATA = 234;
constexpr u32 ERROR_NO_MORE_ITEMS = 259;
constexpr u32 ERROR_DIRECTORY = 267;
constexpr u32 ERROR_INVALID_FLAGS = 1004;
constexpr u32 ERROR_BADKEY = 1010;
constexpr u32 ERROR_CANTREAD = 1012;
constexpr u32 ERROR_CANTWRITE = 1013;
constexpr u32 ERROR_KEY_DELETED = 1018;
constexpr u32 ERROR_KEY_HAS_CHILDREN = 1020;
constexpr u32 ERROR_INVALID_PASSWORDNAME = 1216;
constexpr u32 ERROR_CANCELLED = 1223;
// The largest number here, 0x065E, fits in the 16 bits that hresultFromWin32 keeps, so masking a
// result with 0xFFFF gives the number back.
constexpr u32 ERROR_UNSUPPORTED_TYPE = 1630;
} // namespace win32

} // namespace pf
