// The directory reader of the archive properties page on its worker: its
// counts against zipinfo -t, a damaged archive, the read-only rule and a
// stop in the middle of a long count (also run under tools/tsan).

#include "tests/support/GTestQt.h"
#include "tests/support/TestFiles.h"

#include "archive/shell/ArchiveHelpers.h"
#include "archive/shell/ArchivePropertiesReader.h"
#include "platform/core/UiThread.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// Gives back what runTool returns, 0 for success, and fills out when the caller wants the
// command's output. A failed cd stops the command, so files are never made outside dir.
int sh(const QString &dir, const QString &command, QByteArray *out = nullptr)
{
    return vrtest::runTool(QStringLiteral("/bin/sh"),
        { QStringLiteral("-c"), QStringLiteral("cd '%1' && %2").arg(dir, command) }, out);
}

// Sorts the reader's calls by order: what came before the first directory call is kept apart, so a
// count reported too early shows up as a number other than 0.
struct Seen
{
    int directoryRead = 0;
    int countsChanged = 0;
    int countsBeforeRead = 0;
};

// Runs the reader to its end, pumping the sent calls.
void readAll(CArchivePropertiesReader &reader, Seen &seen)
{
    reader.Start();
    // The reader's calls reach this thread through its event handling, so waiting without pumping
    // would leave them undelivered. The limit ends a reader that hangs.
    ASSERT_TRUE(pf::waitPumping([&] { return !reader.running(); }, 60000));
    reader.Stop();
}

class PropertiesReader : public testing::Test
{
protected:
    vrtest::TempDir tmp;
};

TEST_F(PropertiesReader, CountsAsZipinfoDoesAndTakesTheComment)
{
    QDir().mkpath(tmp.file(QStringLiteral("src/d1/d2")));
    vrtest::writeFileBytes(tmp.file(QStringLiteral("src/a.txt")), QByteArray(1500, 'a'));
    vrtest::writeFileBytes(tmp.file(QStringLiteral("src/d1/b.txt")), QByteArray(20, 'b'));
    vrtest::writeFileBytes(tmp.file(QStringLiteral("src/d1/d2/c.bin")), QByteArray(70000, 'c'));
    // The archive goes one folder up, so it is not packed into itself. zip -z takes the archive
    // comment from standard input; the newline that echo adds is not part of the comment expected
    // below.
    ASSERT_EQ(sh(tmp.file(QStringLiteral("src")),
                  QStringLiteral("zip -qr ../x.zip a.txt d1 && echo 'hello there' | zip -qz ../x.zip")),
        0);
    QByteArray out;
    ASSERT_EQ(sh(tmp.path(), QStringLiteral("zipinfo -t x.zip"), &out), 0);
    // "5 files, 71520 bytes uncompressed, ..." (zipinfo counts folders as files).
    const QRegularExpressionMatch m
        = QRegularExpression(QStringLiteral("(\\d+) files?, (\\d+) bytes uncompressed"))
              .match(QString::fromUtf8(out));
    // The tool's own numbers are the reference: 3 files and 2 folders make 5, and 1500 + 20 +
    // 70000 make 71520 bytes.
    ASSERT_TRUE(m.hasMatch()) << out.toStdString();

    Seen seen;
    CArchivePropertiesReader reader(tmp.file(QStringLiteral("x.zip")), [&](int what) {
        if (what == 1)
            ++seen.directoryRead;
        else if (seen.directoryRead == 0)
            ++seen.countsBeforeRead;
        else
            ++seen.countsChanged;
    });
    readAll(reader, seen);
    EXPECT_EQ(seen.directoryRead, 1);
    EXPECT_EQ(seen.countsBeforeRead, 0) << "the comment comes first";
    // How many count calls come depends on the speed of the machine, so only one is required.
    EXPECT_GE(seen.countsChanged, 1);
    EXPECT_EQ(reader.m_nFiles + reader.m_nFolders, m.captured(1).toInt());
    EXPECT_EQ(reader.m_nFolders, 2);
    EXPECT_EQ(reader.m_nTotal, m.captured(2).toULongLong());
    EXPECT_EQ(reader.m_strComment, QStringLiteral("hello there"));
    EXPECT_EQ(reader.m_strSavedComment, reader.m_strComment);
    EXPECT_FALSE(reader.m_bReadOnly);
    EXPECT_FALSE(reader.m_bReadFailed);
}

TEST_F(PropertiesReader, ReadOnlyByTypeAndByFile)
{
    vrtest::writeFileBytes(tmp.file(QStringLiteral("a.txt")), "a\n");
    ASSERT_EQ(
        sh(tmp.path(),
            QStringLiteral("zip -q x.zip a.txt && cp x.zip ro.zip && chmod a-w ro.zip && cp x.zip x.jar "
                           "&& tar cf t.tar a.txt")),
        0);
    struct Row
    {
        const char *file;
        bool readOnly;
    };
    // x.jar is a plain copy of x.zip, so only its name can make it read-only, while ro.zip differs
    // from x.zip only in its file permission. The tar covers another format.
    for (const Row &r :
        { Row { "x.zip", false }, Row { "ro.zip", true }, Row { "x.jar", true }, Row { "t.tar", true } }) {
        SCOPED_TRACE(r.file);
        Seen seen;
        CArchivePropertiesReader reader(tmp.file(QLatin1String(r.file)), [](int) {});
        readAll(reader, seen);
        EXPECT_EQ(reader.m_bReadOnly, r.readOnly);
        // Being read-only must not keep the entries from being counted.
        EXPECT_EQ(reader.m_nFiles, 1);
    }
}

TEST_F(PropertiesReader, ADamagedArchiveGivesTheOpenErrorAndNoCounts)
{
    vrtest::writeFileBytes(tmp.file(QStringLiteral("bad.zip")), QByteArray(300, 'x'));
    Seen seen;
    CArchivePropertiesReader reader(tmp.file(QStringLiteral("bad.zip")), [](int) {});
    readAll(reader, seen);
    EXPECT_TRUE(reader.m_bReadFailed);
    EXPECT_TRUE(reader.m_bReadOnly);
    // The error text takes the place of the comment, and the archive counts as read-only along
    // with it. The check stops at the opening quote, so the wording of the reason is left free.
    EXPECT_TRUE(reader.m_strComment.startsWith(
        QStringLiteral("Archive file: \"%1\" can not be opened due to error:\n\"")
            .arg(tmp.file(QStringLiteral("bad.zip")))))
        << reader.m_strComment.toStdString();
    EXPECT_EQ(reader.m_nFiles + reader.m_nFolders, 0);
    EXPECT_EQ(reader.m_nTotal, 0u);
}

TEST_F(PropertiesReader, StopEndsTheCountAfterTheEntryInHand)
{
    // Enough entries that the count (a millisecond every ten) is still running.
    QDir().mkpath(tmp.file(QStringLiteral("many")));
    ASSERT_EQ(
        sh(tmp.file(QStringLiteral("many")),
            QStringLiteral("for i in $(seq 1 3000); do echo $i > f$i; done && zip -q ../many.zip -r .")),
        0);
    int calls = 0;
    CArchivePropertiesReader reader(tmp.file(QStringLiteral("many.zip")), [&](int) { ++calls; });
    reader.Start();
    // The third call shows that the count is under way, so Stop lands in the middle and not before
    // the start.
    ASSERT_TRUE(pf::waitPumping([&] { return calls >= 3; }, 60000));
    reader.Stop();
    EXPECT_FALSE(reader.running());
    EXPECT_GT(reader.m_nWalked, 0);
    EXPECT_LT(reader.m_nWalked, 3000) << "stopped before the end";
    // The worker has ended, so its fields can be read directly. Each entry walked must be in
    // exactly one of the two counts, also at the point where the stop cut in.
    EXPECT_EQ(reader.m_nFiles + reader.m_nFolders, reader.m_nWalked);
}

TEST_F(PropertiesReader, DestroyingARunningReaderEndsItWithoutPumpingAndCallsNoMore)
{
    QDir().mkpath(tmp.file(QStringLiteral("many")));
    ASSERT_EQ(sh(tmp.file(QStringLiteral("many")),
                  QStringLiteral("for i in $(seq 1 500); do echo $i > f$i; done && zip -q ../many.zip -r .")),
        0);
    // The callback holds its own share of the counter, so a call that came after the reader is
    // gone would still write to live memory and be counted instead of crashing.
    auto calls = std::make_shared<int>(0);
    int atEnd = 0;
    {
        CArchivePropertiesReader reader(tmp.file(QStringLiteral("many.zip")), [calls](int) { ++*calls; });
        reader.Start();
        ASSERT_TRUE(pf::waitPumping([&] { return *calls >= 2; }, 60000));
        // No event is handled from here on: the worker must not need one to end.
    }
    // Read after the block, when the destructor has finished; a larger value later means that a
    // queued call got through.
    atEnd = *calls;
    // The condition never becomes true, so this pumps for the full time and gives leftover calls
    // every chance to arrive.
    pf::waitPumping([] { return false; }, 100);
    EXPECT_EQ(*calls, atEnd) << "calls still queued are dropped";
}

} // namespace
