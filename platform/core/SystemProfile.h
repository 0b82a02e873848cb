#pragma once
// The system profile: the one answer this platform gives to every question
// about the system's version and the versions of the system's libraries, and
// the version resources of our own deliverables.
//
// The profile is Windows NT 5.1 with Service Pack 2, shell, common controls,
// shell helpers and the browser control at 6.0, so every check for a newer
// system passes and the newer code paths run. Only our deliverables (the
// programs and libraries the product installs) have version resources; they
// all carry the product's version, 5.0 build 187 (0xBB), compiled in.
//
// Everything here is constant data: any thread, no errors beyond "none".

#include "platform/core/Types.h"

#include <QString>
#include <QStringView>

#include <map>
#include <optional>
#include <vector>

namespace pf {

// What GetVersionEx reports.
struct OsVersionInfo
{
    u32 majorVersion = 0;
    u32 minorVersion = 0;
    u32 buildNumber = 0;
    u32 platformId = 0; // PLATFORM_WIN32_WINDOWS (the 9x family) or PLATFORM_WIN32_NT
    QString csdVersion; // the service pack
};
inline constexpr u32 PLATFORM_WIN32_WINDOWS = 1;
inline constexpr u32 PLATFORM_WIN32_NT = 2;

// A library's version as its DllGetVersion reports it.
struct LibraryVersion
{
    u32 major = 0;
    u32 minor = 0;
    u32 build = 0;
};

// The fixed part of a version resource, 52 bytes in the Windows layout.
struct VS_FIXEDFILEINFO
{
    u32 dwSignature = 0; // 0xFEEF04BD
    u32 dwStrucVersion = 0;
    u32 dwFileVersionMS = 0; // major << 16 | minor
    u32 dwFileVersionLS = 0; // the build
    u32 dwProductVersionMS = 0;
    u32 dwProductVersionLS = 0;
    u32 dwFileFlagsMask = 0;
    u32 dwFileFlags = 0;
    u32 dwFileOS = 0;
    u32 dwFileType = 0; // VFT_APP or VFT_DLL
    u32 dwFileSubtype = 0;
    u32 dwFileDateMS = 0;
    u32 dwFileDateLS = 0;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);
inline constexpr u32 VS_FFI_SIGNATURE = 0xFEEF04BD;
inline constexpr u32 VFT_APP = 1;
inline constexpr u32 VFT_DLL = 2;

// A file's version resource: the fixed part, the language and code-page
// pairs of "\VarFileInfo\Translation" (language in the low half, code page
// in the high half, as the resource stores them) and the string values by
// their full value path ("\StringFileInfo\040904e4\ProductVersion").
struct VersionResource
{
    VS_FIXEDFILEINFO fixed;
    std::vector<u32> translations;
    std::map<QString, QString> strings;
};

namespace profile {

const OsVersionInfo &osVersion();
// The version of a system library by its file name ("Shell32.dll",
// "comctl32.dll", "shlwapi.dll", "shdocvw.dll"; any case, with or without a
// folder); none for any other name.
std::optional<LibraryVersion> systemLibraryVersion(QStringView fileName);
// The product's own version: 5, 0 and build 0xBB.
LibraryVersion productVersion();
// The version resource of an existing file that is one of our deliverables
// (by its file name: "vrdesktop", "libVrLink.so", ...); none for other files.
std::optional<VersionResource> versionResourceOf(const QString &filePath);
// The resource a deliverable of that file name carries, whether or not such
// a file exists; none for names that are no deliverable.
std::optional<VersionResource> versionResourceOfName(QStringView fileName);

} // namespace profile

} // namespace pf
