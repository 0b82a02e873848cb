#pragma once
// The tests and readers of system and library versions that the program
// chooses its code paths by. They answer from the system profile
// (platform/core/SystemProfile.h): the system is NT 5.1, the shell library
// reports 6.0, and only our own deliverables have version resources.
//
// Errors: false, 0 or an empty text; nothing is reported to the user.
// Threads: any thread; ReadShellVersion runs once at start-up, before the
// value is read elsewhere.

#include "platform/core/HResult.h"
#include "platform/core/SystemProfile.h"

#include <QString>

#include <optional>

// The record a library's exported DllGetVersion fills (20 bytes).
struct DLLVERSIONINFO
{
    pf::u32 cbSize = 0;
    pf::u32 dwMajorVersion = 0;
    pf::u32 dwMinorVersion = 0;
    pf::u32 dwBuildNumber = 0;
    pf::u32 dwPlatformID = 0;
};
static_assert(sizeof(DLLVERSIONINFO) == 20);
inline constexpr pf::u32 DLLVER_PLATFORM_WINDOWS = 1;
using DllGetVersionFunction = pf::HResult (*)(DLLVERSIONINFO *info);

// Windows version bits: 1 Windows 95, 2 Windows 98, 4 NT before 5, 8 NT 4.0,
// 16 Windows 2000, 32 Windows Me, 64 Windows XP, 128 Server 2003; and the
// unions 35, 48, 80, 88, 92, 112 and 123, true when one of their members is.
// With orLater, bits 64 and 128 also hold for every later NT version. Any
// other mask is false.
bool IsWindowsVersion(pf::u32 mask, bool orLater);
// The same test against a given system.
bool IsWindowsVersionOf(const pf::OsVersionInfo &system, pf::u32 mask, bool orLater);

// major << 16 | minor (minor cut to 16 bits) of the library's DllGetVersion;
// 0 when the library or its export is missing or the call fails. System
// libraries ("Shell32.dll", ...) answer from the profile; our libraries are
// loaded by name ("VrLink.dll") and freed again.
pf::u32 GetDllVersionPacked(const QString &libraryFileName);
// The same call; all outputs 0 and false when the name is empty, the library
// or its export is missing or the call fails. Outputs may be null.
bool GetDllVersion(const QString &libraryFileName, pf::u32 *major, pf::u32 *minor, pf::u32 *build);

// Stores GetDllVersionPacked("Shell32.dll") in the program-wide value, once
// at start-up (the application object calls it).
void ReadShellVersion();
// The stored shell version (0 before ReadShellVersion); the file browser
// compares it with 0x40047 (4.71).
pf::u32 ShellVersion();

// A file's version resource.
class CVersionInfo
{
public:
    CVersionInfo() = default;

    // Reads the file's resource and its first translation; false, with
    // nothing kept, when the file has none.
    bool Load(const QString &filePath);
    // The value at "\StringFileInfo\<translation as %08lx>\<name>";
    // translation 0 means the loaded one. Empty when nothing is loaded or the
    // value is missing.
    QString GetString(const QString &valueName, pf::u32 translation = 0) const;
    // Copies the fixed part; false when nothing is loaded.
    bool GetFixedInfo(pf::VS_FIXEDFILEINFO *record) const;

    // Language << 16 | code page, the form used in the value paths.
    pf::u32 translation() const { return m_translation; }

private:
    std::optional<pf::VersionResource> m_block;
    pf::u32 m_translation = 0;
};

// The product version of the running program's own file: the high and low
// halves of its most significant word, and its whole least significant word.
// All 0 and false when the program has no version resource. Outputs may be
// null.
bool GetOwnProductVersion(pf::u32 *major, pf::u32 *minor, pf::u32 *build);

// What a library's DllGetVersion export answers for its own file
// (moduleFilePath): E_INVALIDARG for a null record; else the record cleared,
// size 20, platform Windows, the file version's major, minor and build;
// E_FAIL when the file has no version resource.
pf::HResult FillDllVersionInfo(DLLVERSIONINFO *info, const QString &moduleFilePath);
