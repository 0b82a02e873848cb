/*
 * Answers version questions from constants and tables compiled in here, without asking the system.
 * Look-ups by name first cut off the folder, then scan a small table; a deliverable's version
 * resource is put together afresh on each call from the product constants. The only check against
 * the disk is whether the file exists, made before the look-up by name takes over.
 */
#include "platform/core/SystemProfile.h"

#include <QFileInfo>

#include <algorithm>

namespace pf::profile {

namespace {

// These three feed productVersion, the fixed part of the resource and its strings, so a version
// change made here reaches all of them together.
constexpr u32 kProductMajor = 5;
constexpr u32 kProductMinor = 0;
constexpr u32 kProductBuild = 0xBB;
// English (United States), Windows-1252: the pair our resources carry.
constexpr u32 kLanguage = 0x0409;
constexpr u32 kCodePage = 1252;
constexpr u32 VOS_NT_WINDOWS32 = 0x00040004;
constexpr u32 VS_FFI_STRUCVERSION = 0x00010000;
constexpr u32 VS_FFI_FILEFLAGSMASK = 0x3F;

struct Deliverable
{
    // Compared exactly, including case and any extension, unlike the system library names.
    const char *fileName;
    u32 fileType;
};

// clang-format off
constexpr Deliverable kDeliverables[] = {
    { "vrdesktop", VFT_APP },
    { "libVrLink.so", VFT_DLL },
    { "libVrView.so", VFT_DLL },
    { "libVrArchive.so", VFT_DLL },
    { "libVrAxInt.so", VFT_DLL },
    { "libSigmanor.so", VFT_DLL },
    { "ZipSelfExtractor", VFT_APP },
    { "vrarchive", VFT_APP },
    { "VrAViewer", VFT_APP },
    { "RDInst", VFT_APP },
    { "vraxint", VFT_APP },
};

struct SystemLibrary
{
    const char *fileName; // lower case
    LibraryVersion version;
};

// Shell, common controls, shell helpers and browser control of the profile.
constexpr SystemLibrary kSystemLibraries[] = {
    { "shell32.dll", { 6, 0, 2900 } },
    { "comctl32.dll", { 6, 0, 2900 } },
    { "shlwapi.dll", { 6, 0, 2900 } },
    { "shdocvw.dll", { 6, 0, 2900 } },
};
// clang-format on

QStringView fileNameOf(QStringView path)
{
    // lastIndexOf gives -1 for a missing separator, so the larger result is the last separator of
    // either kind. For "C:\dir/shell32.dll" the positions are 2 and 6, and the name starts at 7. A
    // path ending in a separator gives an empty name, which matches no table entry.
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return slash < 0 ? path : path.mid(slash + 1);
}

} // namespace

// Built on the first call, which C++ makes safe across threads; later calls return the same
// object.
const OsVersionInfo &osVersion()
{
    static const OsVersionInfo version { 5, 1, 2600, PLATFORM_WIN32_NT, QStringLiteral("Service Pack 2") };
    return version;
}

std::optional<LibraryVersion> systemLibraryVersion(QStringView fileName)
{
    const QStringView name = fileNameOf(fileName);
    for (const SystemLibrary &library : kSystemLibraries) {
        if (name.compare(QLatin1StringView(library.fileName), Qt::CaseInsensitive) == 0)
            return library.version;
    }
    return std::nullopt;
}

LibraryVersion productVersion()
{
    return { kProductMajor, kProductMinor, kProductBuild };
}

std::optional<VersionResource> versionResourceOfName(QStringView fileName)
{
    const QStringView name = fileNameOf(fileName);
    for (const Deliverable &d : kDeliverables) {
        if (name != QLatin1StringView(d.fileName))
            continue;
        VersionResource r;
        // Major in the high word, minor in the low: 5.0 gives 0x00050000.
        const u32 ms = (kProductMajor << 16) | kProductMinor;
        r.fixed.dwSignature = VS_FFI_SIGNATURE;
        r.fixed.dwStrucVersion = VS_FFI_STRUCVERSION;
        r.fixed.dwFileVersionMS = ms;
        // The build fills the whole low half: 0xBB is high word 0 and low word 187, the same two
        // numbers that end the text "5.0,0,187".
        r.fixed.dwFileVersionLS = kProductBuild;
        r.fixed.dwProductVersionMS = ms;
        r.fixed.dwProductVersionLS = kProductBuild;
        r.fixed.dwFileFlagsMask = VS_FFI_FILEFLAGSMASK;
        r.fixed.dwFileOS = VOS_NT_WINDOWS32;
        r.fixed.dwFileType = d.fileType;
        // Code page high, language low: 0x04E40409. The block name below uses the opposite order.
        r.translations.push_back((kCodePage << 16) | kLanguage);
        // "<major>.<minor>,<high build word>,<low build word>": the form the
        // About box and the system check cut at the commas.
        const QString text = QStringLiteral("%1.%2,%3,%4")
                                 .arg(kProductMajor)
                                 .arg(kProductMinor)
                                 .arg(kProductBuild >> 16)
                                 .arg(kProductBuild & 0xFFFF);
        // Language high, code page low, as eight lower-case hex digits: "040904e4". Without the
        // zero padding the leading 0 would be lost, and the map's keys are case-sensitive, so
        // readers must build the same form.
        const QString block = QStringLiteral("\\StringFileInfo\\%1\\")
                                  .arg((kLanguage << 16) | kCodePage, 8, 16, QLatin1Char('0'));
        r.strings[block + QStringLiteral("ProductVersion")] = text;
        r.strings[block + QStringLiteral("FileVersion")] = text;
        return r;
    }
    return std::nullopt;
}

// The file's contents are not read: once it exists as a regular file, its name alone decides. A
// folder with a deliverable's name gives none.
std::optional<VersionResource> versionResourceOf(const QString &filePath)
{
    if (filePath.isEmpty() || !QFileInfo(filePath).isFile())
        return std::nullopt;
    return versionResourceOfName(filePath);
}

} // namespace pf::profile
