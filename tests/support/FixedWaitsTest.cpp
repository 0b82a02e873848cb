// A test waits for a signal or a condition (vrtest::waitUntil, QSignalSpy),
// not for a fixed time: a qWait with a bare number of milliseconds, and any
// sleep (std::this_thread::sleep_for, QThread::msleep, usleep, ...), must say
// why nothing can be awaited, in a comment on its line or just above it.

#include "tests/support/GTestQt.h"
#include "tests/support/SourceLines.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// "file:line: text" of each fixed wait without its reason.
QStringList unexplainedWaits(const QString &root)
{
    static const QRegularExpression fixedWait(
        QStringLiteral(R"(\bqWait\(\s*[0-9]|\b(?:qSleep|msleep|usleep|sleep|sleep_for|sleep_until)\s*\()"));
    QStringList found;
    vrtest::forEachSource(root, QStringLiteral("/support/FixedWaitsTest.cpp"),
        [&](const QString &path, const QStringList &lines) {
            for (int i = 0; i < lines.size(); ++i) {
                if (!lines[i].contains(fixedWait))
                    continue;
                const bool saysWhy = lines[i].contains(QLatin1String("//"))
                    || (i > 0 && lines[i - 1].trimmed().startsWith(QLatin1String("//")));
                if (!saysWhy)
                    found << QStringLiteral("%1:%2: %3").arg(path).arg(i + 1).arg(lines[i].trimmed());
            }
        });
    return found;
}

} // namespace

TEST(FixedWaits, EachSaysWhyNoSignalOrConditionCanBeAwaited)
{
    const QStringList found = unexplainedWaits(vrtest::sourceDir() + QStringLiteral("/tests"));
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

TEST(FixedWaits, BareWaitIsFoundAndACommentedOneIsNot)
{
    vrtest::TempDir dir;
    const QString file = dir.file(QStringLiteral("a/SomeTest.cpp"));
    QDir().mkpath(dir.file(QStringLiteral("a")));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("QTest::qWait(50);\n"
            "QTest::qWait(20); // painted before the grab\n"
            "// The repeats every 50 ms; nothing signals them.\n"
            "QTest::qWait(500);\n"
            "QTest::qWait(delayMs);\n"
            "std::this_thread::sleep_for(std::chrono::milliseconds(5));\n"
            "QThread::usleep(20000); // a random moment inside the save\n"
            "waitUntil([&] { return asleep(); });\n");
    f.close();
    EXPECT_EQ(unexplainedWaits(dir.file(QStringLiteral("a"))),
        QStringList({ file + QStringLiteral(":1: QTest::qWait(50);"),
            file + QStringLiteral(":6: std::this_thread::sleep_for(std::chrono::milliseconds(5));") }));
}
