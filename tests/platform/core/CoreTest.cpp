/*
 * Checks the base layer's number, byte and text conversions against fixed expected values. Most
 * tests are tables or round trips: a value goes through a conversion, is compared with literal
 * Windows numbers or bytes, and in several cases is converted back. Failure inputs stand beside
 * the good ones, so the answers for malformed text, unencodable characters and unknown error
 * numbers are fixed too. The tests share no state and can run in any order.
 */
#include "tests/support/GTestQt.h"

#include "platform/core/CodePage.h"
#include "platform/core/Exception.h"
#include "platform/core/Guid.h"
#include "platform/core/HResult.h"
#include "platform/core/SystemError.h"

#include <cerrno>

using namespace pf;

TEST(HResult, Values_AreTheWindowsNumbers)
{
    // The expected column is unsigned because failure codes have the top bit set; each value is
    // cast to u32 before the comparison.
    struct Row { HResult value; u32 expected; };
    const Row rows[] = {
        {S_OK, 0},
        {S_FALSE, 1},
        {E_NOTIMPL, 0x80004001},
        {E_NOINTERFACE, 0x80004002},
        {E_POINTER, 0x80004003},
        {E_ABORT, 0x80004004},
        {E_FAIL, 0x80004005},
        {E_PENDING, 0x8000000A},
        {E_OUTOFMEMORY, 0x8007000E},
        {E_INVALIDARG, 0x80070057},
        {CLASS_E_CLASSNOTAVAILABLE, 0x80040111},
        {STG_E_FILENOTFOUND, 0x80030002},
        {STG_E_PATHNOTFOUND, 0x80030003},
        {STG_E_ACCESSDENIED, 0x80030005},
        {STG_E_SHAREVIOLATION, 0x80030020},
        {STG_E_LOCKVIOLATION, 0x80030021},
        {STG_E_FILEALREADYEXISTS, 0x80030050},
        {STG_E_MEDIUMFULL, 0x80030070},
        {STG_E_INVALIDHEADER, 0x800300FB},
        {STG_E_INVALIDNAME, 0x800300FC},
        {STG_E_DOCFILECORRUPT, 0x80030109},
        {E_NETNAME_DELETED, 0x8007003B},
    };
    for (const Row &r : rows)
        EXPECT_EQ(u32(r.value), r.expected);
    // S_FALSE is 1, not 0, yet counts as success, so a result must be tested with succeeded() or
    // failed() and not compared with S_OK.
    EXPECT_TRUE(succeeded(S_FALSE));
    EXPECT_TRUE(failed(E_FAIL));
    // The Win32 number goes into the low word under 0x8007: 0x40 gives 0x80070040. That differs
    // from E_NETNAME_DELETED in the table, 0x8007003B.
    EXPECT_EQ(u32(hresultFromWin32(win32::ERROR_NETNAME_DELETED)), 0x80070040u);
}

TEST(Guid, Layout_IsWindows)
{
    // {48A31AC2-BE9D-11D6-B6EF-0080C6FF3928}
    const Guid g(0x48A31AC2, 0xBE9D, 0x11D6, 0xB6, 0xEF, 0x00, 0x80, 0xC6, 0xFF, 0x39, 0x28);
    // The first three fields lie in memory low byte first, so 0x48A31AC2 becomes c2 1a a3 48,
    // while the last eight bytes keep their written order.
    const QByteArray raw(reinterpret_cast<const char *>(g.data()), 16);
    EXPECT_EQ(raw.toHex(), QByteArray("c21aa3489dbed611b6ef0080c6ff3928"));
    EXPECT_EQ(g.toRegistryString(), QStringLiteral("{48A31AC2-BE9D-11D6-B6EF-0080C6FF3928}"));
    EXPECT_EQ(Guid::fromQUuid(g.toQUuid()), g);
    const auto w = g.words();
    EXPECT_EQ(w[0], 0x48A31AC2u);
    // The second word joins two 16-bit fields, the later one in the high half: 0xBE9D and 0x11D6
    // give 0x11D6BE9D.
    EXPECT_EQ(w[1], 0x11D6BE9Du);
    EXPECT_EQ(Guid::fromWords(w[0], w[1], w[2], w[3]), g);
    EXPECT_EQ(Guid::fromRegistryString(u"{48a31ac2-be9d-11d6-b6ef-0080c6ff3928}"), g);
    // One digit short here, and a non-hex G on the next line: both give no value, unlike the
    // all-zero id, which parses and is null.
    EXPECT_FALSE(Guid::fromRegistryString(u"{48A31AC2-BE9D-11D6-B6EF-0080C6FF392}").has_value());
    EXPECT_FALSE(Guid::fromRegistryString(u"{48A31AC2-BE9D-11D6-B6EF-0080C6FF392G}").has_value());
    EXPECT_TRUE(Guid::fromRegistryString(u"{00000000-0000-0000-0000-000000000000}")->isNull());
    EXPECT_NE(Guid::createNew(), Guid::createNew());
}

TEST(CodePage, SystemText_IsUtf8WithWindows1252Fallback)
{
    // The literal is split before "e" because a hex escape takes every hex digit that follows, and
    // e is one.
    EXPECT_EQ(cp::toSystem(u"Grüße"), QByteArray("Gr\xc3\xbc\xc3\x9f" "e"));
    EXPECT_EQ(cp::fromSystem("Gr\xc3\xbc\xc3\x9f" "e"), QStringLiteral("Grüße"));
    // Not UTF-8: read as a Windows file would have it.
    EXPECT_EQ(cp::fromSystem("Gr\xfc\xdf" "e \x80"), QStringLiteral("Grüße €"));
    EXPECT_EQ(cp::fromSystem("\xc0\xaf"), QStringLiteral("À¯")); // overlong form is not UTF-8
    bool ok = true;
    EXPECT_EQ(cp::toWindows1252(u"€ok", &ok), QByteArray("\x80ok"));
    EXPECT_TRUE(ok);
    // U+4E2D has no place in Windows-1252; ok is still true from the call above, so the false must
    // come from this one.
    cp::toWindows1252(u"\u4e2d", &ok);
    EXPECT_FALSE(ok);
}

TEST(CodePage, Oem_IsCp437)
{
    EXPECT_EQ(cp::fromOem("\x80\x81\xe1\xff"), QStringLiteral("Çüß\u00a0"));
    EXPECT_EQ(cp::toOem(u"Çüß"), QByteArray("\x80\x81\xe1"));
    EXPECT_TRUE(cp::canEncodeOem(u"readme.txt"));
    EXPECT_FALSE(cp::canEncodeOem(u"\u65e5\u672c.txt"));
    // Each of the 256 bytes must survive decoding and encoding, so no two may decode to the same
    // character. Building the array with a length of one keeps byte 0 from ending it.
    for (int b = 0; b < 256; ++b) {
        const QByteArray one(1, char(b));
        EXPECT_EQ(cp::toOem(cp::fromOem(one)), one) << b;
    }
}

TEST(Exceptions, FileCauses_FollowErrno)
{
    struct Row { int err; FileException::Cause cause; u32 os; };
    const Row rows[] = {
        {ENOENT, FileException::fileNotFound, win32::ERROR_FILE_NOT_FOUND},
        {ENOTDIR, FileException::badPath, win32::ERROR_PATH_NOT_FOUND},
        {EACCES, FileException::accessDenied, win32::ERROR_ACCESS_DENIED},
        {EWOULDBLOCK, FileException::sharingViolation, win32::ERROR_SHARING_VIOLATION},
        {ENOSPC, FileException::diskFull, win32::ERROR_DISK_FULL},
    };
    for (const Row &r : rows) {
        const FileException e = FileException::fromErrno(r.err, QStringLiteral("/x"));
        EXPECT_EQ(e.cause(), r.cause) << r.err;
        EXPECT_EQ(u32(e.osError()), r.os) << r.err;
        EXPECT_EQ(e.fileName(), QStringLiteral("/x"));
    }
    EXPECT_FALSE(systemErrorText(win32::ERROR_ACCESS_DENIED).isEmpty());
    // An unknown number gives an empty text, so a caller has to supply its own wording then.
    EXPECT_TRUE(systemErrorText(99999).isEmpty());
}
