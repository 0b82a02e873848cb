#pragma once
// The links library's flat exports that the desktop binds by name (through
// pf::Module, "VrLink.dll" = libVrLink.so in the program folder) when it
// gives a desktop file the links tree, and frees right after the call.
//
// Texts cross as zero-terminated UTF-8. No exception leaves an export.
// Threading: the caller's thread (the desktop's main thread).

#include "platform/com/IUnknown.h"
#include "platform/core/HResult.h"
#include "platform/core/Types.h"

namespace linkexports {

inline constexpr char kValidateDataFile[] = "ValidateDataFile";
inline constexpr char kConvertToStreamVersion[] = "ConvertToStreamVersion";

// 0 for a valid links data file; 1 for a file too short for its header or of
// an old version that cannot be converted; any other value for an invalid
// file, with a zero-terminated message of at most size - 1 bytes written into
// the buffer.
using ValidateDataFileFn = int (*)(const char *path, char *message, pf::u32 size);

// Writes the links tree read from the data file (an empty tree when it is
// null) and the icons of the folder (none when it is null) into the stream
// "VR Data" and the storage "VR Icons" of the host that the site interface
// ({EB82B282-6F59-11D2-BBD3-00A0247CA574}) hands out through its QueryService
// for ILinkLibraryHost. S_OK or a failure code; *result is for the library's
// own use.
using ConvertToStreamVersionFn
    = pf::HResult (*)(const char *dataFile, const char *iconFolder, pf::IUnknown *site, pf::u32 *result);

} // namespace linkexports
