/*
 * Exercises both File implementations, MemFile in memory and DiskFile on the real file system,
 * through the same read, write, seek and length calls. Text goes in through the File interface and
 * comes back either through readAll or, for disk files, through a separate read of the path once
 * the DiskFile is closed or has refused the open. Expected failures pass through thrownBy, which
 * turns a thrown FileException into a value, so that its cause and its Windows error code can be
 * compared. Failing opens are driven by a table whose rows run through both Open and the throwing
 * constructor.
 */
#include "tests/support/GTestQt.h"
#include "tests/support/TestFiles.h"

#include "platform/core/HResult.h"
#include "platform/serial/DiskFile.h"
#include "platform/serial/MemFile.h"

#include <QFile>

#include <unistd.h>

using namespace pf;

namespace {

// Rewinds first, so the result does not depend on where the caller left the position, and moves
// the position past the bytes read. The last resize trims to the count Read returned, so a short
// read gives a shorter array instead of trailing zeros.
QByteArray readAll(File &f)
{
    QByteArray out(qsizetype(f.GetLength()), '\0');
    f.Seek(0, File::begin);
    out.resize(f.Read(out.data(), u32(out.size())));
    return out;
}

// The length comes from qstrlen, so the terminating zero is not written and text with a zero
// inside would stop there.
void writeText(File &f, const char *text)
{
    f.Write(text, u32(qstrlen(text)));
}

// Uses a plain QFile so that a test's starting content does not depend on DiskFile. WriteOnly
// empties an existing file, and the QFile closes on return, before the test opens the path itself.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray fileBytes(const QString &path)
{
    return vrtest::fileBytes(path, "<missing>");
}

// Runs fn and returns the FileException it throws (a failure when none).
template <typename Fn> FileException thrownBy(Fn fn)
{
    try {
        fn();
    } catch (const FileException &e) {
        return e;
    }
    // ADD_FAILURE marks the test failed but lets it run on, so a value must still be returned;
    // cause none then differs from the causes callers expect.
    ADD_FAILURE() << "no FileException";
    return FileException(FileException::none);
}

} // namespace

// ---- MemFile

TEST(MemFile, Buffer_GrowsInWholeSteps)
{
    struct Row
    {
        u32 grow;
        u32 bytes;
        qsizetype buffer;
    };
    // The buffer is the byte count rounded up to a multiple of the step: 1025 bytes with step 1024
    // need two steps, 2048, and 250 with step 100 need 300. An exact fit, such as 7 bytes with
    // step 7, adds no spare step.
    const Row rows[] = {
        { 1024, 1, 1024 },
        { 1024, 1024, 1024 },
        { 1024, 1025, 2048 },
        { 100, 250, 300 },
        { 7, 7, 7 },
        { 7, 8, 14 },
    };
    for (const Row &r : rows) {
        MemFile f(r.grow);
        const QByteArray data(r.bytes, 'x');
        f.Write(data.constData(), u32(data.size()));
        EXPECT_EQ(f.bufferSize(), r.buffer) << "step " << r.grow << ", " << r.bytes << " bytes";
        EXPECT_EQ(f.GetLength(), r.bytes);
        EXPECT_EQ(readAll(f), data);
    }
    EXPECT_EQ(MemFile().growBytes(), 1024u);
}

TEST(MemFile, ManySmallWrites_KeepEveryByte)
{
    MemFile f;
    QByteArray expected;
    // The buffer has to reach at least 293 steps of 1024 here. Since 7 is odd, the byte pattern
    // repeats only every 256 writes, so a byte lost or moved while growing shows up in the
    // comparison.
    for (int i = 0; i < 300000; ++i) {
        const u8 b = u8(i * 7);
        f.Write(&b, 1);
        expected.append(char(b));
    }
    EXPECT_EQ(f.bufferSize() % 1024, 0);
    EXPECT_EQ(readAll(f), expected);
}

TEST(MemFile, Gaps_ReadAsZeros)
{
    MemFile f;
    writeText(f, "abcdef");
    f.SetLength(2);
    f.SetLength(5); // the old "cde" must not come back
    // The explicit size 5 is needed because the array would otherwise end at the first zero of the
    // literal.
    EXPECT_EQ(readAll(f), QByteArray("ab\0\0\0", 5));

    // Seeking past the end is allowed and does not lengthen the file. The write at offset 4 does,
    // making it 5 bytes long, and offsets 1 to 3 must then be zeros, not the "b" that was cut off.
    f.SetLength(1);
    EXPECT_EQ(f.Seek(4, File::begin), 4u);
    writeText(f, "Z");
    EXPECT_EQ(readAll(f), QByteArray("a\0\0\0Z", 5));
}

TEST(MemFile, ReadAndSeek_AtAndPastTheEnd)
{
    MemFile f;
    writeText(f, "hello");
    char buf[8] = {};
    EXPECT_EQ(f.Seek(-2, File::end), 3u);
    // Only two bytes remain from offset 3, so a request for 8 returns 2; at the end, Read returns
    // 0 and does not throw.
    EXPECT_EQ(f.Read(buf, 8), 2u);
    EXPECT_EQ(QByteArray(buf, 2), QByteArray("lo"));
    EXPECT_EQ(f.Read(buf, 8), 0u);
    // From position 5 this lands at 15, beyond the 5 bytes held. The remaining count must stop at
    // 0 there, since 5 - 15 in unsigned arithmetic would wrap to a huge number.
    EXPECT_EQ(f.Seek(10, File::current), 15u);
    EXPECT_EQ(f.Read(buf, 8), 0u);
    EXPECT_EQ(f.GetLength(), 5u);
    EXPECT_EQ(f.knownRemaining(), std::optional<u64>(0));
    f.Seek(1, File::begin);
    EXPECT_EQ(f.knownRemaining(), std::optional<u64>(4));

    // A target before offset 0 throws and leaves the position at 1, where the last good seek put
    // it.
    const FileException e = thrownBy([&] { f.Seek(-2, File::begin); });
    EXPECT_EQ(e.cause(), FileException::badSeek);
    EXPECT_EQ(e.osError(), long(win32::ERROR_INVALID_PARAMETER));
    EXPECT_EQ(f.GetPosition(), 1u);
}

TEST(MemFile, AttachFixed_WritesInPlaceAndRefusesToGrow)
{
    MemFile f;
    // Attached without a step, the block is fixed: bytes can be overwritten, but the length cannot
    // pass 5. The position starts at 0, so "J" replaces the "h".
    f.Attach(QByteArray("hello"));
    EXPECT_EQ(f.GetLength(), 5u);
    EXPECT_EQ(f.GetPosition(), 0u);
    writeText(f, "J");
    f.Seek(0, File::end);
    const FileException e = thrownBy([&] { writeText(f, "!"); });
    EXPECT_EQ(e.cause(), FileException::diskFull);
    EXPECT_EQ(e.osError(), long(win32::ERROR_DISK_FULL));
    // Lengthening by SetLength is refused just like a write at the end, and the final Detach shows
    // that neither attempt changed the data.
    EXPECT_EQ(thrownBy([&] { f.SetLength(6); }).cause(), FileException::diskFull);
    EXPECT_EQ(f.Detach(), QByteArray("Jello"));
}

TEST(MemFile, AttachGrowable_KeepsTheBytesAndGrows)
{
    MemFile f;
    f.Attach(QByteArray("abc"), 16);
    f.Seek(0, File::end);
    // The 3 attached and 18 written bytes make 21, which needs two steps of 16, hence a buffer of
    // 32.
    writeText(f, "defghijklmnopqrstu");
    EXPECT_EQ(f.bufferSize(), 32);
    EXPECT_EQ(f.Detach(), QByteArray("abcdefghijklmnopqrstu"));
}

TEST(MemFile, Detach_ReturnsExactlyTheDataAndEmptiesTheFile)
{
    MemFile f(64);
    writeText(f, "0123456789");
    EXPECT_EQ(f.bufferSize(), 64);
    // The result holds the 10 bytes written, not the 64 allocated, and the file gives up its
    // buffer.
    const QByteArray out = f.Detach();
    EXPECT_EQ(out, QByteArray("0123456789"));
    EXPECT_EQ(f.GetLength(), 0u);
    EXPECT_EQ(f.GetPosition(), 0u);
    EXPECT_EQ(f.bufferSize(), 0);

    // After a fixed block is detached the file grows again with its own step.
    f.Attach(QByteArray("xy"));
    f.Detach();
    writeText(f, "z");
    EXPECT_EQ(f.bufferSize(), 64);
    EXPECT_EQ(f.Detach(), QByteArray("z"));
}

TEST(MemFile, Close_KeepsTheData)
{
    MemFile f;
    writeText(f, "kept");
    f.Close();
    f.Abort();
    EXPECT_EQ(f.Detach(), QByteArray("kept"));
}

// ---- DiskFile

TEST(DiskFile, WriteSeekRead_RoundTrip)
{
    vrtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("a.bin"));
    DiskFile f(path, DiskFile::modeReadWrite | DiskFile::modeCreate);
    EXPECT_EQ(f.filePath(), path);
    writeText(f, "hello world");
    EXPECT_EQ(f.GetPosition(), 11u);
    EXPECT_EQ(f.GetLength(), 11u);
    EXPECT_EQ(f.Seek(-5, File::end), 6u);
    EXPECT_EQ(f.knownRemaining(), std::optional<u64>(5));
    char buf[16] = {};
    EXPECT_EQ(f.Read(buf, 16), 5u);
    EXPECT_EQ(QByteArray(buf, 5), QByteArray("world"));
    EXPECT_EQ(f.Read(buf, 16), 0u);

    f.SetLength(5);
    EXPECT_EQ(f.GetPosition(), 11u); // the position stays
    // Seeking to 7 in a file cut to 5 bytes leaves a gap: once "!" is written, offsets 5 and 6
    // read as zeros and the file is 8 bytes long.
    EXPECT_EQ(f.Seek(7, File::begin), 7u);
    writeText(f, "!");
    f.Flush();
    f.Close();
    EXPECT_EQ(fileBytes(path), QByteArray("hello\0\0!", 8));
}

TEST(DiskFile, Create_TruncatesUnlessNoTruncate)
{
    vrtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("t.bin"));
    ASSERT_TRUE(writeFile(path, "old content"));
    {
        // With modeNoTruncate, modeCreate keeps existing content, and writing starts at offset 0,
        // so only the first three bytes change. The inner scope destroys the DiskFile before the
        // path is read again.
        DiskFile f(path, DiskFile::modeReadWrite | DiskFile::modeCreate | DiskFile::modeNoTruncate);
        EXPECT_EQ(f.GetLength(), 11u);
        writeText(f, "OLD");
    }
    EXPECT_EQ(fileBytes(path), QByteArray("OLD content"));
    {
        DiskFile f(path, DiskFile::modeWrite | DiskFile::modeCreate | DiskFile::shareExclusive);
        EXPECT_EQ(f.GetLength(), 0u);
    }
    EXPECT_EQ(fileBytes(path), QByteArray());
}

// One open attempt that must fail, with the cause and system code it must report. The flags are a
// plain number so that a row can hold access bits such as 3.
struct OpenErrorRow
{
    const char *name;
    const char *relativePath; // under the temporary folder; "" = empty path
    u32 flags;
    FileException::Cause cause;
    u32 osError;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// row type; without it a failing row would be printed as raw bytes.
void PrintTo(const OpenErrorRow &r, std::ostream *os)
{
    *os << r.name;
}

class DiskFileOpenError : public ::testing::TestWithParam<OpenErrorRow>
{
};

TEST_P(DiskFileOpenError, ReportsCauseAndSystemCode)
{
    const OpenErrorRow &row = GetParam();
    vrtest::TempDir dir;
    ASSERT_TRUE(writeFile(dir.file(QStringLiteral("plain.txt")), "x"));
    // An empty row must reach Open as an empty path, not as the temporary folder itself.
    const QString path = *row.relativePath ? dir.file(QString::fromLatin1(row.relativePath)) : QString();
    const DiskFile::OpenFlags flags = DiskFile::OpenFlags::fromInt(int(row.flags));

    DiskFile f;
    FileException e(FileException::none);
    EXPECT_FALSE(f.Open(path, flags, &e));
    EXPECT_FALSE(f.isOpen());
    EXPECT_EQ(e.cause(), row.cause);
    EXPECT_EQ(e.osError(), long(row.osError));
    EXPECT_EQ(e.fileName(), path);
    EXPECT_FALSE(f.Open(path, flags)); // no out-parameter: still no throw

    // The throwing constructor reports the same.
    const FileException thrown = thrownBy([&] { DiskFile g(path, flags); });
    EXPECT_EQ(thrown.cause(), row.cause);
    EXPECT_EQ(thrown.osError(), long(row.osError));
    // A failed open must not leave a file behind, which matters most for the row that opens for
    // writing without modeCreate.
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("missing.txt"))));
}

// A missing last component gives fileNotFound, while a missing or non-folder parent gives badPath,
// even with modeCreate, which does not create folders.
INSTANTIATE_TEST_SUITE_P(DiskFile, DiskFileOpenError,
    ::testing::Values(OpenErrorRow { "MissingFile", "missing.txt", DiskFile::modeRead,
                          FileException::fileNotFound, win32::ERROR_FILE_NOT_FOUND },
        OpenErrorRow { "MissingFileForWriting", "missing.txt", DiskFile::modeReadWrite,
            FileException::fileNotFound, win32::ERROR_FILE_NOT_FOUND },
        OpenErrorRow { "MissingFolder", "nodir/missing.txt", DiskFile::modeRead, FileException::badPath,
            win32::ERROR_PATH_NOT_FOUND },
        OpenErrorRow { "MissingFolderWithCreate", "nodir/sub/new.txt",
            DiskFile::modeWrite | DiskFile::modeCreate, FileException::badPath, win32::ERROR_PATH_NOT_FOUND },
        OpenErrorRow { "FileUsedAsFolder", "plain.txt/inner.txt", DiskFile::modeRead, FileException::badPath,
            win32::ERROR_PATH_NOT_FOUND },
        OpenErrorRow {
            "EmptyPath", "", DiskFile::modeRead, FileException::badPath, win32::ERROR_PATH_NOT_FOUND },
        OpenErrorRow {
            "Folder", ".", DiskFile::modeRead, FileException::accessDenied, win32::ERROR_ACCESS_DENIED },
        OpenErrorRow { "BadAccessBits", "plain.txt", 3, FileException::genericException,
            win32::ERROR_INVALID_PARAMETER }),
    vrtest::RowName());

TEST(DiskFile, ReadOnlyOpen_RefusesWritesWithAccessDenied)
{
    vrtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("r.txt"));
    ASSERT_TRUE(writeFile(path, "data"));
    DiskFile f(path, DiskFile::modeRead);
    // The unary plus turns each captureless lambda into a function pointer; without it the two
    // would have different types and could not share one list.
    for (auto op : { +[](DiskFile &g) { g.Write("x", 1); }, +[](DiskFile &g) { g.SetLength(1); } }) {
        const FileException e = thrownBy([&] { op(f); });
        EXPECT_EQ(e.cause(), FileException::accessDenied);
        EXPECT_EQ(e.osError(), long(win32::ERROR_ACCESS_DENIED));
    }
    f.Close();
    EXPECT_EQ(fileBytes(path), QByteArray("data"));

    DiskFile w(path, DiskFile::modeWrite);
    char c;
    EXPECT_EQ(thrownBy([&] { w.Read(&c, 1); }).cause(), FileException::accessDenied);
}

TEST(DiskFile, ReadOnlyFile_CannotBeOpenedForWriting)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root passes every permission check";
    vrtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("ro.txt"));
    ASSERT_TRUE(writeFile(path, "keep"));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    DiskFile f;
    FileException e(FileException::none);
    // The refusal must come before any truncation: modeCreate alone would empty the file, yet
    // "keep" has to survive.
    EXPECT_FALSE(f.Open(path, DiskFile::modeWrite | DiskFile::modeCreate, &e));
    EXPECT_EQ(e.cause(), FileException::accessDenied);
    EXPECT_EQ(e.osError(), long(win32::ERROR_ACCESS_DENIED));
    EXPECT_EQ(fileBytes(path), QByteArray("keep"));
}

TEST(DiskFile, ExclusiveShare_RefusesASecondLockingOpener)
{
    vrtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("s.bin"));
    ASSERT_TRUE(writeFile(path, "precious"));
    DiskFile first(path, DiskFile::modeReadWrite | DiskFile::shareExclusive);

    for (u32 share :
        { u32(DiskFile::shareExclusive), u32(DiskFile::shareDenyWrite), u32(DiskFile::shareDenyRead) }) {
        DiskFile second;
        FileException e(FileException::none);
        // A refused opener that asked to truncate must not empty the file.
        EXPECT_FALSE(second.Open(
            path, DiskFile::OpenFlags::fromInt(int(DiskFile::modeWrite | DiskFile::modeCreate | share)), &e));
        EXPECT_EQ(e.cause(), FileException::sharingViolation);
        EXPECT_EQ(e.osError(), long(win32::ERROR_SHARING_VIOLATION));
    }
    EXPECT_EQ(fileBytes(path), QByteArray("precious"));

    // Openers that ask for no lock are not checked.
    DiskFile reader(path, DiskFile::modeRead | DiskFile::shareDenyNone);
    EXPECT_EQ(reader.GetLength(), 8u);

    first.Close();
    // The exclusive open succeeds although reader is still open, because reader asked for no lock
    // and so holds none.
    DiskFile again(path, DiskFile::modeRead | DiskFile::shareExclusive);
    EXPECT_TRUE(again.isOpen());
}

TEST(DiskFile, ClosedFile_ThrowsInvalidFileAndAbortIsQuiet)
{
    vrtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("c.bin"));
    DiskFile f(path, DiskFile::modeReadWrite | DiskFile::modeCreate);
    f.Close();
    f.Close();
    f.Abort();
    char c;
    const FileException e = thrownBy([&] { f.Read(&c, 1); });
    EXPECT_EQ(e.cause(), FileException::invalidFile);
    EXPECT_EQ(e.osError(), long(win32::ERROR_INVALID_HANDLE));
    EXPECT_EQ(thrownBy([&] { f.GetLength(); }).cause(), FileException::invalidFile);

    ASSERT_TRUE(f.Open(path, DiskFile::modeRead));
    EXPECT_FALSE(f.Open(path, DiskFile::modeRead)); // already open
    f.Abort();
    EXPECT_FALSE(f.isOpen());
}

TEST(DiskFile, SeekBeforeStart_IsBadSeek)
{
    vrtest::TempDir dir;
    DiskFile f(dir.file(QStringLiteral("k.bin")), DiskFile::modeReadWrite | DiskFile::modeCreate);
    writeText(f, "abc");
    // From position 3 this would reach -1; the failed seek must leave the position at 3.
    const FileException e = thrownBy([&] { f.Seek(-4, File::current); });
    EXPECT_EQ(e.cause(), FileException::badSeek);
    EXPECT_EQ(e.osError(), long(win32::ERROR_INVALID_PARAMETER));
    EXPECT_EQ(f.GetPosition(), 3u);
}

TEST(DiskFile, Pipe_HasNoKnownRemainingAndReadsToTheEnd)
{
    int fds[2];
    // The four bytes fit in the pipe's own buffer, so the write returns although nobody is reading
    // yet.
    ASSERT_EQ(::pipe(fds), 0);
    ASSERT_EQ(::write(fds[1], "pipe", 4), 4);
    ::close(fds[1]);
    // Opening the /proc entry gives DiskFile its own descriptor, so fds[0] must be open until then
    // and can be closed afterwards. The write end is already closed, so the second Read reports
    // the end instead of blocking.
    DiskFile f(QStringLiteral("/proc/self/fd/%1").arg(fds[0]), DiskFile::modeRead);
    ::close(fds[0]);
    // A pipe has no length, so the answer is "unknown", distinct from the 0 given at the end of a
    // regular file.
    EXPECT_EQ(f.knownRemaining(), std::nullopt);
    char buf[8];
    EXPECT_EQ(f.Read(buf, 8), 4u);
    EXPECT_EQ(f.Read(buf, 8), 0u);
}
