// The text viewer's reading of a file: what counts as text, the line and
// length limits, trimming, and the font steps.

#include "FakeViewers.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vrtest;

namespace {

} // namespace

TEST(TextViewerReading, WhatCountsAsText)
{
    QTemporaryDir dir;
    // The first two cases differ by one byte. Cutting the filler to 10239 puts the zero at index
    // 10239, the last one that is searched; behind the whole filler it sits at index 10240 and no
    // longer makes the file binary.
    const QByteArray filler(10240, 'a');
    struct Case
    {
        const char *name;
        QByteArray bytes;
        int answer;
    };
    const Case cases[] = {
        { "a zero within the first 10240 bytes", filler.left(10239) + QByteArray(1, '\0'), 2 },
        { "a zero only after byte 10240", filler + QByteArray(1, '\0') + "b", 0 },
        { "accents, tabs, form feeds and a final Ctrl-Z", "caf\xe9\tx\fy\r\nz\x1a", 0 },
        { "an escape character", "a\x1b[0m", 2 },
        { "an empty file", QByteArray(), 0 },
    };
    for (const Case &c : cases) {
        // Each case gets a viewer of its own, so an answer cannot come from lines read for an
        // earlier case.
        CTextViewer viewer;
        int error = -1;
        EXPECT_EQ(viewer.CanShow(writeTestFile(dir, QStringLiteral("t.dat"), c.bytes), &error), c.answer)
            << c.name;
    }
    CTextViewer viewer;
    int error = 0;
    // An address and a missing file get the same 2 as binary content. The answer 1 is for a file
    // that is there but cannot be opened, and only then is the error code checked.
    EXPECT_EQ(viewer.CanShow(QStringLiteral("http://127.0.0.1/x.txt"), &error), 2);
    EXPECT_EQ(viewer.CanShow(dir.filePath(QStringLiteral("none.txt")), &error), 2);
    const QString unreadable = writeTestFile(dir, QStringLiteral("secret.txt"), "x");
    QFile::setPermissions(unreadable, QFileDevice::Permissions());
    // Root opens files whatever their permission bits say, so the refusal can be tested only as
    // another user.
    if (::geteuid() != 0) {
        EXPECT_EQ(viewer.CanShow(unreadable, &error), 1);
        EXPECT_EQ(error, 5); // ERROR_ACCESS_DENIED
    }
}

TEST(TextViewerReading, LinesAreCutTrimmedAndLimited)
{
    QTemporaryDir dir;
    CTextViewer viewer;
    int error = 0;
    ASSERT_EQ(
        viewer.CanShow(writeTestFile(dir, QStringLiteral("a.txt"),
                           QByteArray(600, 'x') + "\r\n  lead  \n   \n" + QByteArray(255, 'y') + "\r\nend"),
            &error),
        0);
    // The 600 x's are cut into 255 + 255 + 90. Trimming takes trailing blanks only: "  lead  "
    // keeps its indent, and the line of three blanks stays as an empty one. Exactly 255 y's before
    // the line end add no empty line after them, and "end" counts without a line end.
    const QStringList expected { QString(255, QLatin1Char('x')), QString(255, QLatin1Char('x')),
        QString(90, QLatin1Char('x')), QStringLiteral("  lead"), QString(), QString(255, QLatin1Char('y')),
        QStringLiteral("end") };
    EXPECT_EQ(viewer.lines(), expected);
    QByteArray many;
    // The numbers start at 0, so a last line of "9999" means 10000 lines were kept. A longer file
    // is still accepted; its remaining lines are dropped.
    for (int i = 0; i < 20000; ++i)
        many += QByteArray::number(i) + '\n';
    ASSERT_EQ(viewer.CanShow(writeTestFile(dir, QStringLiteral("b.txt"), many), &error), 0);
    EXPECT_EQ(viewer.lines().size(), CTextViewer::kMaxLines);
    EXPECT_EQ(viewer.lines().last(), QStringLiteral("9999"));
    // A multi-byte character is not split at the cut.
    ASSERT_EQ(viewer.CanShow(
                  writeTestFile(dir, QStringLiteral("c.txt"), QByteArray(254, 'a') + "\xc3\xa9z"), &error),
        0);
    // The first byte of the two-byte character would be byte 255 and its second byte 256. The cut
    // therefore falls after 254 bytes, and the character begins the next line whole.
    EXPECT_EQ(viewer.lines().value(0), QString(254, QLatin1Char('a')));
    EXPECT_EQ(viewer.lines().value(1), QStringLiteral("\u00e9z"));
}

TEST(TextViewerReading, AnotherPathIsReadAgainWithoutCanShow)
{
    QTemporaryDir dir;
    const QString first = writeTestFile(dir, QStringLiteral("1.txt"), "one");
    const QString second = writeTestFile(dir, QStringLiteral("2.txt"), "two");
    CTextViewer viewer;
    int error = 0;
    ASSERT_EQ(viewer.CanShow(first, &error), 0);
    // The viewer still holds the lines of the first file here. ShowFile has to notice the other
    // path, or "one" would remain.
    viewer.ShowFile(second, &error); // no window here: the lines are what counts
    EXPECT_EQ(viewer.lines(), QStringList { QStringLiteral("two") });
}

TEST(TextViewerFont, StepsFollowTheTable)
{
    QList<int> up;
    // The loop ends only if every step below 120 really grows; a height that returned itself would
    // keep it running forever.
    for (int m = 12; m < 120; m = CTextViewer::LargerFontHeight(m))
        up.append(CTextViewer::LargerFontHeight(m));
    EXPECT_EQ(up, (QList<int> { 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 40, 48, 72, 96, 120 }));
    QList<int> down;
    for (int m = 120; m > 4; m = CTextViewer::SmallerFontHeight(m))
        down.append(CTextViewer::SmallerFontHeight(m));
    EXPECT_EQ(down.mid(0, 6), (QList<int> { 96, 72, 48, 40, 32, 30 }));
    EXPECT_EQ(down.last(), 4);
    struct Case
    {
        int m, larger, smaller;
    };
    // Heights between two entries go to the neighbour on the side asked for: 33 gives 40 or 32.
    // Below the table both directions give 4, and at 120 the larger step stays put.
    for (const Case &c :
        { Case { 1, 4, 4 }, Case { 13, 14, 12 }, Case { 33, 40, 32 }, Case { 120, 120, 96 } }) {
        EXPECT_EQ(CTextViewer::LargerFontHeight(c.m), c.larger) << c.m;
        EXPECT_EQ(CTextViewer::SmallerFontHeight(c.m), c.smaller) << c.m;
    }
    CTextViewer viewer;
    viewer.ExecCommand(30);
    EXPECT_EQ(viewer.logFont().height, -14); // the sign is kept
    // From 14 it takes 14 steps to reach 120, so the last six of these 20 run against the upper
    // end and must change nothing.
    for (int i = 0; i < 20; ++i)
        viewer.ExecCommand(30);
    EXPECT_EQ(viewer.logFont().height, -120);
}

TEST(TextViewerFont, TheFontRecordRoundTripsByteExact)
{
    CTextViewer viewer;
    CStateArchive out;
    viewer.Serialize(out);
    ASSERT_EQ(out.bytes().size(), 64);
    CTextViewer other;
    // The second viewer's font is changed first, so equal bytes at the end show that loading
    // replaced it and not that both still had the default.
    other.ExecCommand(31);
    CStateArchive in(out.bytes().constData(), out.bytes().size());
    other.Serialize(in);
    CStateArchive again;
    other.Serialize(again);
    EXPECT_EQ(again.bytes(), out.bytes());
    // A damaged height keeps the font as it was.
    QByteArray damaged = out.bytes();
    // Both bytes belong to the height. The stored -12 (F4 FF FF FF) becomes 7F FF FF 7F, which
    // reads as 0x7FFFFF7F and is refused.
    damaged[4] = char(0x7F);
    damaged[7] = char(0x7F);
    CStateArchive bad(damaged.constData(), damaged.size());
    other.Serialize(bad);
    EXPECT_EQ(other.logFont().height, -12);
}
