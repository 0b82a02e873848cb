// A library loaded by name in the version tests: its DllGetVersion reports
// 2, 0x10047 (a minor above 16 bits) and build 1234.

#include "platform/shell/SystemVersion.h"

extern "C" __attribute__((visibility("default"))) pf::HResult DllGetVersion(DLLVERSIONINFO *info)
{
    if (!info || info->cbSize != sizeof(DLLVERSIONINFO))
        return pf::E_INVALIDARG;
    info->dwMajorVersion = 2;
    info->dwMinorVersion = 0x10047;
    info->dwBuildNumber = 1234;
    info->dwPlatformID = DLLVER_PLATFORM_WINDOWS;
    return pf::S_OK;
}
