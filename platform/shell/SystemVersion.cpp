#include "platform/shell/SystemVersion.h"

#include "platform/com/Module.h"
#include "platform/shell/ShellLogging.h"

#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <iterator>

using pf::OsVersionInfo;
using pf::u32;

namespace {

constexpr u32 kWin95 = 1;
constexpr u32 kWin98 = 2;
constexpr u32 kNtBefore5 = 4;
constexpr u32 kNt4 = 8;
constexpr u32 kWin2000 = 16;
constexpr u32 kWinMe = 32;
constexpr u32 kWinXp = 64;
constexpr u32 kServer2003 = 128;
// The unions the callers use; any other set of several bits is refused.
constexpr u32 kUnions[] = { 35, 48, 80, 88, 92, 112, 123 };

std::atomic<u32> g_shellVersion { 0 };

bool is9x(const OsVersionInfo &v, u32 minor)
{
    return v.platformId == pf::PLATFORM_WIN32_WINDOWS && v.majorVersion == 4 && v.minorVersion == minor;
}

bool isNt(const OsVersionInfo &v, u32 major, u32 minor, bool orLater)
{
    if (v.platformId != pf::PLATFORM_WIN32_NT)
        return false;
    if (orLater)
        return v.majorVersion > major || (v.majorVersion == major && v.minorVersion >= minor);
    return v.majorVersion == major && v.minorVersion == minor;
}

bool matchesBit(const OsVersionInfo &v, u32 bit, bool orLater)
{
    const bool nt = v.platformId == pf::PLATFORM_WIN32_NT;
    switch (bit) {
    case kWin95:
        return is9x(v, 0);
    case kWin98:
        return is9x(v, 10);
    case kNtBefore5:
        return nt && v.majorVersion < 5;
    case kNt4:
        return nt && v.majorVersion == 4;
    case kWin2000:
        return isNt(v, 5, 0, false);
    case kWinMe:
        return is9x(v, 90);
    case kWinXp:
        return isNt(v, 5, 1, orLater);
    case kServer2003:
        return isNt(v, 5, 2, orLater);
    default:
        return false;
    }
}

bool callDllGetVersion(const QString &name, DLLVERSIONINFO *info)
{
    if (name.isEmpty())
        return false;
    if (const auto v = pf::profile::systemLibraryVersion(name)) {
        info->dwMajorVersion = v->major;
        info->dwMinorVersion = v->minor;
        info->dwBuildNumber = v->build;
        info->dwPlatformID = DLLVER_PLATFORM_WINDOWS;
        return true;
    }
    pf::Module module;
    if (!module.load(name))
        return false;
    const auto function = module.function<DllGetVersionFunction>("DllGetVersion");
    if (!function)
        return false;
    info->cbSize = sizeof(DLLVERSIONINFO);
    const pf::HResult r = function(info);
    if (pf::failed(r)) {
        qCDebug(lcShell, "DllGetVersion of %s failed: 0x%08x", qUtf8Printable(name), u32(r));
        return false;
    }
    return true;
}

} // namespace

bool IsWindowsVersionOf(const OsVersionInfo &system, u32 mask, bool orLater)
{
    const bool single = mask != 0 && (mask & (mask - 1)) == 0 && mask <= kServer2003;
    if (!single && std::find(std::begin(kUnions), std::end(kUnions), mask) == std::end(kUnions))
        return false;
    for (u32 bit = 1; bit <= kServer2003; bit <<= 1) {
        if ((mask & bit) && matchesBit(system, bit, orLater))
            return true;
    }
    return false;
}

bool IsWindowsVersion(u32 mask, bool orLater)
{
    return IsWindowsVersionOf(pf::profile::osVersion(), mask, orLater);
}

u32 GetDllVersionPacked(const QString &libraryFileName)
{
    DLLVERSIONINFO info;
    if (!callDllGetVersion(libraryFileName, &info))
        return 0;
    return (info.dwMajorVersion << 16) | (info.dwMinorVersion & 0xFFFF);
}

bool GetDllVersion(const QString &libraryFileName, u32 *major, u32 *minor, u32 *build)
{
    DLLVERSIONINFO info;
    const bool ok = callDllGetVersion(libraryFileName, &info);
    if (major)
        *major = ok ? info.dwMajorVersion : 0;
    if (minor)
        *minor = ok ? info.dwMinorVersion : 0;
    if (build)
        *build = ok ? info.dwBuildNumber : 0;
    return ok;
}

void ReadShellVersion()
{
    g_shellVersion = GetDllVersionPacked(QStringLiteral("Shell32.dll"));
}

u32 ShellVersion()
{
    return g_shellVersion;
}

bool CVersionInfo::Load(const QString &filePath)
{
    m_block.reset();
    m_translation = 0;
    auto block = pf::profile::versionResourceOf(filePath);
    if (!block || block->translations.empty())
        return false;
    const u32 pair = block->translations.front();
    m_translation = (pair << 16) | (pair >> 16);
    m_block = std::move(block);
    return true;
}

QString CVersionInfo::GetString(const QString &valueName, u32 translation) const
{
    if (!m_block)
        return {};
    const QString path = QStringLiteral("\\StringFileInfo\\%1\\%2")
                             .arg(translation ? translation : m_translation, 8, 16, QLatin1Char('0'))
                             .arg(valueName);
    const auto it = m_block->strings.find(path);
    return it == m_block->strings.end() ? QString() : it->second;
}

bool CVersionInfo::GetFixedInfo(pf::VS_FIXEDFILEINFO *record) const
{
    if (!m_block || !record)
        return false;
    *record = m_block->fixed;
    return true;
}

bool GetOwnProductVersion(u32 *major, u32 *minor, u32 *build)
{
    CVersionInfo info;
    pf::VS_FIXEDFILEINFO fixed;
    const bool ok = info.Load(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath())
        && info.GetFixedInfo(&fixed);
    if (major)
        *major = ok ? fixed.dwProductVersionMS >> 16 : 0;
    if (minor)
        *minor = ok ? fixed.dwProductVersionMS & 0xFFFF : 0;
    if (build)
        *build = ok ? fixed.dwProductVersionLS : 0;
    return ok;
}

pf::HResult FillDllVersionInfo(DLLVERSIONINFO *info, const QString &moduleFilePath)
{
    if (!info)
        return pf::E_INVALIDARG;
    *info = DLLVERSIONINFO();
    info->cbSize = sizeof(DLLVERSIONINFO);
    info->dwPlatformID = DLLVER_PLATFORM_WINDOWS;
    CVersionInfo version;
    pf::VS_FIXEDFILEINFO fixed;
    if (!version.Load(moduleFilePath) || !version.GetFixedInfo(&fixed))
        return pf::E_FAIL;
    info->dwMajorVersion = fixed.dwFileVersionMS >> 16;
    info->dwMinorVersion = fixed.dwFileVersionMS & 0xFFFF;
    info->dwBuildNumber = fixed.dwFileVersionLS;
    return pf::S_OK;
}
