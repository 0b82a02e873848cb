/*
 * Checks the Windows version answers the program gives in place of a real system: version masks,
 * library versions, and the version resources tied to file names. Two tables drive the
 * parameterised suites, one comparing a mask with a fixed system and one asking a library for its
 * version in packed and in whole form. The remaining tests cover the system profile, the stored
 * shell version, which must be read before it is asked for, and the success and failure paths of
 * the resource readers.
 */
#include "tests/support/GTestQt.h"
#include "tests/support/TestFiles.h"

#include "platform/shell/SystemVersion.h"

using pf::OsVersionInfo;
using pf::u32;

namespace {

// clang-format off
const OsVersionInfo kWin95 { 4, 0, 950, pf::PLATFORM_WIN32_WINDOWS, {} };
const OsVersionInfo kWin98 { 4, 10, 1998, pf::PLATFORM_WIN32_WINDOWS, {} };
const OsVersionInfo kWinMe { 4, 90, 3000, pf::PLATFORM_WIN32_WINDOWS, {} };
const OsVersionInfo kNt351 { 3, 51, 1057, pf::PLATFORM_WIN32_NT, {} };
// Same major and minor number as kWin95. Only the platform field tells the two apart, so a check
// must look at it as well as at 4.0.
const OsVersionInfo kNt4 { 4, 0, 1381, pf::PLATFORM_WIN32_NT, {} };
const OsVersionInfo kWin2000 { 5, 0, 2195, pf::PLATFORM_WIN32_NT, {} };
const OsVersionInfo kWinXp { 5, 1, 2600, pf::PLATFORM_WIN32_NT, {} };
const OsVersionInfo kServer2003 { 5, 2, 3790, pf::PLATFORM_WIN32_NT, {} };
// Newer than the systems named by the mask bits in the rows, so it matches only through "or
// later".
const OsVersionInfo kNt6 { 6, 0, 6000, pf::PLATFORM_WIN32_NT, {} };
// clang-format on

struct VersionRow
{
    // Becomes part of the test's name, so it must be unique in the table and use only letters,
    // digits and underscores.
    const char *name;
    const OsVersionInfo *system;
    // A sum of system bits, as the rows show: 1 for 95, 2 for 98, 4 for NT before 5, 8 for NT 4,
    // 16 for 2000, 32 for Me, 64 for XP, 128 for Server 2003. So 92 is 64+16+8+4, and 123 is
    // 64+32+16+8+2+1, without bit 4, which is why NT 3.51 fails it.
    u32 mask;
    // Lets newer systems pass, but only for some masks: 64 and 123 accept NT 6 this way, while 16
    // alone does not accept XP. It does not cross families, so 88 stays false for Windows 98.
    // Masks outside the accepted set, such as 3, 0, 255 and 256, fail whatever the system is.
    bool orLater;
    bool expected;
};

class WindowsVersionMask : public ::testing::TestWithParam<VersionRow>
{
};

TEST_P(WindowsVersionMask, MatchesTheSystem)
{
    const VersionRow &r = GetParam();
    // Takes the system as an argument, so the rows do not depend on the profile that
    // IsWindowsVersion uses.
    EXPECT_EQ(IsWindowsVersionOf(*r.system, r.mask, r.orLater), r.expected);
}

// clang-format off
const VersionRow kVersionRows[] = {
    { "Xp_XpBit", &kWinXp, 64, false, true },
    { "Xp_2000OrXp", &kWinXp, 80, false, true },
    { "Xp_NtFamily", &kWinXp, 92, false, true },
    { "Xp_2000Bit", &kWinXp, 16, false, false },
    { "Xp_2000BitOrLater_NotWidened", &kWinXp, 16, true, false },
    { "Win2000_XpOrLater", &kWin2000, 64, true, false },
    { "Win2000_2000Bit", &kWin2000, 16, false, true },
    { "Nt6_XpOrLater", &kNt6, 64, true, true },
    { "Nt6_Server2003OrLater", &kNt6, 128, true, true },
    { "Nt6_XpOnly", &kNt6, 64, false, false },
    { "Nt6_StartUpCheck", &kNt6, 123, true, true },
    { "Nt6_StartUpCheckExact", &kNt6, 123, false, false },
    { "Server2003_Exact", &kServer2003, 128, false, true },
    { "Server2003_XpOrLater", &kServer2003, 64, true, true },
    { "Server2003_StartUpCheckExact", &kServer2003, 123, false, false },
    { "Win98_9xFamily", &kWin98, 35, false, true },
    { "Win98_9xFamilyOrLater", &kWin98, 35, true, true },
    { "Win98_NtFamilyOrLater", &kWin98, 88, true, false },
    { "Win95_95Bit", &kWin95, 1, false, true },
    { "Win95_98Bit", &kWin95, 2, false, false },
    { "WinMe_MeOr2000", &kWinMe, 48, false, true },
    { "WinMe_MeBit", &kWinMe, 32, false, true },
    { "WinMe_98Bit", &kWinMe, 2, false, false },
    { "Nt4_NtBefore5", &kNt4, 4, false, true },
    { "Nt4_Nt4Bit", &kNt4, 8, false, true },
    { "Nt4_StartUpCheck", &kNt4, 123, true, true },
    { "Nt351_NtBefore5", &kNt351, 4, false, true },
    { "Nt351_Nt4Bit", &kNt351, 8, false, false },
    { "Nt351_StartUpCheck", &kNt351, 123, true, false },
    { "Nt351_NtFamily", &kNt351, 92, false, true },
    { "Win2000_MeOr2000OrXp", &kWin2000, 112, false, true },
    { "Win95_UnacceptedMask3", &kWin95, 3, false, false },
    { "Win98_UnacceptedMask3", &kWin98, 3, true, false },
    { "Xp_UnacceptedMask3", &kWinXp, 3, true, false },
    { "Xp_UnacceptedMask0", &kWinXp, 0, true, false },
    { "Xp_UnacceptedMaskAllBits", &kWinXp, 255, true, false },
    { "Nt6_UnknownBit", &kNt6, 256, true, false },
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Rows, WindowsVersionMask, ::testing::ValuesIn(kVersionRows), vrtest::RowName());

TEST(SystemProfile, IsXpAndEveryNewerCheckPasses)
{
    EXPECT_TRUE(IsWindowsVersion(123, true)); // the program's start-up check
    EXPECT_TRUE(IsWindowsVersion(64, true));
    EXPECT_TRUE(IsWindowsVersion(80, true));
    EXPECT_TRUE(IsWindowsVersion(88, true));
    // The mask 35 covers only the 9x family, and 128 only Server 2003. With the passes above, this
    // pins the profile to XP itself and not to something newer.
    EXPECT_FALSE(IsWindowsVersion(35, false));
    EXPECT_FALSE(IsWindowsVersion(128, false));
}

struct DllRow
{
    const char *name;
    const char *library;
    // Major in the upper 16 bits and the low 16 bits of minor below. Version 6.0 gives 0x60000.
    // For major 2 and minor 0x10047 the minor is cut to 0x47, giving 0x20047; uncut it would spill
    // into the major part.
    u32 packed;
    // When false, the packed form is 0 and all three numbers are 0 as well.
    bool ok;
    u32 major, minor, build;
};

class DllVersion : public ::testing::TestWithParam<DllRow>
{
};

TEST_P(DllVersion, PackedAndWhole)
{
    const DllRow &r = GetParam();
    const QString library = QString::fromLatin1(r.library);
    EXPECT_EQ(GetDllVersionPacked(library), r.packed);
    // Starting at 99 shows that a failing call writes zeros and does not leave the variables
    // alone.
    u32 major = 99, minor = 99, build = 99;
    EXPECT_EQ(GetDllVersion(library, &major, &minor, &build), r.ok);
    EXPECT_EQ(major, r.major);
    EXPECT_EQ(minor, r.minor);
    EXPECT_EQ(build, r.build);
}

// clang-format off
const DllRow kDllRows[] = {
    { "Shell", "Shell32.dll", 0x60000, true, 6, 0, 2900 },
    { "ShellAnyCaseWithFolder", "C:\\WINDOWS\\system32\\SHELL32.DLL", 0x60000, true, 6, 0, 2900 },
    { "CommonControls", "comctl32.dll", 0x60000, true, 6, 0, 2900 },
    { "BrowserControl", "shdocvw.dll", 0x60000, true, 6, 0, 2900 },
    { "OwnLibraryMinorCutInPackedForm", "VrVersionModule.dll", 0x20047, true, 2, 0x10047, 1234 },
    { "LibraryWithoutExport", "VrTestModule.dll", 0, false, 0, 0, 0 },
    { "MissingLibrary", "NoSuchLibrary.dll", 0, false, 0, 0, 0 },
    { "OtherSystemLibrary", "kernel32.dll", 0, false, 0, 0, 0 },
    { "EmptyName", "", 0, false, 0, 0, 0 },
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Rows, DllVersion, ::testing::ValuesIn(kDllRows), vrtest::RowName());

TEST(ShellVersion, StoredOnceFromTheShellLibrary)
{
    // Has to run first, because ShellVersion only returns what was stored here.
    ReadShellVersion();
    EXPECT_EQ(ShellVersion(), 0x60000u);
    // Packed versions compare as plain numbers: 0x40047 is 4.71, since 0x47 is 71, and 6.0 lies
    // above it.
    EXPECT_GE(ShellVersion(), 0x40047u);
}

TEST(CVersionInfo, NothingLoaded_EmptyAnswers)
{
    CVersionInfo info;
    EXPECT_EQ(info.GetString(QStringLiteral("ProductVersion")), QString());
    pf::VS_FIXEDFILEINFO fixed;
    // An arbitrary mark: with nothing loaded, GetFixedInfo fails and leaves the caller's structure
    // untouched.
    fixed.dwSignature = 7;
    EXPECT_FALSE(info.GetFixedInfo(&fixed));
    EXPECT_EQ(fixed.dwSignature, 7u);
}

TEST(CVersionInfo, Deliverable_ProductVersionAndFixedInfo)
{
    vrtest::TempDir dir;
    const QString viewer = dir.file(QStringLiteral("VrAViewer"));
    // One byte of content is enough, because the version data goes by the file's name. The same
    // byte in notes.txt, further down, gives no resource.
    vrtest::writeFileBytes(viewer, "x");
    CVersionInfo info;
    ASSERT_TRUE(info.Load(viewer));
    // Language 0x0409 in the upper half and code page 0x04E4, that is 1252, in the lower.
    // GetString uses this translation when none is passed, and another one, such as 0x0407, finds
    // nothing.
    EXPECT_EQ(info.translation(), 0x040904E4u);
    EXPECT_EQ(info.GetString(QStringLiteral("ProductVersion")), QStringLiteral("5.0,0,187"));
    EXPECT_EQ(info.GetString(QStringLiteral("FileVersion"), 0x040904E4), QStringLiteral("5.0,0,187"));
    EXPECT_EQ(info.GetString(QStringLiteral("ProductVersion"), 0x04070000), QString());
    EXPECT_EQ(info.GetString(QStringLiteral("Comments")), QString());
    pf::VS_FIXEDFILEINFO fixed;
    ASSERT_TRUE(info.GetFixedInfo(&fixed));
    EXPECT_EQ(fixed.dwSignature, pf::VS_FFI_SIGNATURE);
    EXPECT_EQ(fixed.dwProductVersionMS, 0x50000u);
    // The last two parts of the version share this field: 0 in the upper half and 0xBB, that is
    // 187, in the lower, matching the text "5.0,0,187".
    EXPECT_EQ(fixed.dwProductVersionLS, 0xBBu);
    EXPECT_EQ(fixed.dwFileVersionMS, 0x50000u);
    EXPECT_EQ(fixed.dwFileType, pf::VFT_APP);

    const QString library = dir.file(QStringLiteral("libVrArchive.so"));
    vrtest::writeFileBytes(library, "x");
    // The same object is loaded again without a reset; the new file's data takes the place of the
    // old.
    ASSERT_TRUE(info.Load(library));
    ASSERT_TRUE(info.GetFixedInfo(&fixed));
    EXPECT_EQ(fixed.dwFileType, pf::VFT_DLL);
}

TEST(CVersionInfo, NoResource_LoadFailsAndForgetsTheLastFile)
{
    vrtest::TempDir dir;
    const QString viewer = dir.file(QStringLiteral("VrAViewer"));
    vrtest::writeFileBytes(viewer, "x");
    const QString other = dir.file(QStringLiteral("notes.txt"));
    vrtest::writeFileBytes(other, "x");
    CVersionInfo info;
    ASSERT_TRUE(info.Load(viewer));
    // A failed load also drops what was loaded before, so the string asked for next is empty and
    // not the viewer's.
    EXPECT_FALSE(info.Load(other));
    EXPECT_EQ(info.GetString(QStringLiteral("ProductVersion")), QString());
    EXPECT_FALSE(info.Load(dir.file(QStringLiteral("vrdesktop")))); // no such file
    EXPECT_FALSE(info.Load(dir.path())); // a folder
    EXPECT_FALSE(info.Load(QString()));
}

TEST(OwnProductVersion, TestProgramHasNoResource)
{
    u32 major = 9, minor = 9, build = 9;
    // The starting nines must become zeros, so a caller that ignores the result reads 0.0.0.
    EXPECT_FALSE(GetOwnProductVersion(&major, &minor, &build));
    EXPECT_EQ(major, 0u);
    EXPECT_EQ(minor, 0u);
    EXPECT_EQ(build, 0u);
}

TEST(FillDllVersionInfo, OwnFileVersionOrFailure)
{
    vrtest::TempDir dir;
    const QString link = dir.file(QStringLiteral("libVrLink.so"));
    vrtest::writeFileBytes(link, "x");
    DLLVERSIONINFO info;
    // Deliberately not the structure's size. The call does not check it but sets it to 20, five
    // 32-bit fields, unlike the test library's DllGetVersion, which refuses a wrong size.
    info.cbSize = 4;
    EXPECT_EQ(FillDllVersionInfo(&info, link), pf::S_OK);
    EXPECT_EQ(info.cbSize, 20u);
    EXPECT_EQ(info.dwPlatformID, DLLVER_PLATFORM_WINDOWS);
    EXPECT_EQ(info.dwMajorVersion, 5u);
    EXPECT_EQ(info.dwMinorVersion, 0u);
    EXPECT_EQ(info.dwBuildNumber, 0xBBu);

    // Shows that failure clears the version numbers and keeps cbSize filled in.
    info.dwMajorVersion = 77;
    EXPECT_EQ(FillDllVersionInfo(&info, dir.file(QStringLiteral("libOther.so"))), pf::E_FAIL);
    EXPECT_EQ(info.cbSize, 20u);
    EXPECT_EQ(info.dwMajorVersion, 0u);
    EXPECT_EQ(FillDllVersionInfo(nullptr, link), pf::E_INVALIDARG);
}

} // namespace
