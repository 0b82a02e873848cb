// The engine job runner and the one-writer-per-archive lock.

#include "tests/support/GTestQt.h"

#include "archive/shell/ArchiveJob.h"
#include "platform/core/UiThread.h"

#include <QTemporaryDir>

#include <thread>

TEST(ArchiveJob, RunsOnWorkerAndAnswersItsResult)
{
    const auto ui = std::this_thread::get_id();
    std::thread::id ran;
    EXPECT_EQ(RunArchiveJob([&] {
        ran = std::this_thread::get_id();
        return 42;
    }),
        42);
    EXPECT_NE(ran, ui);
}

TEST(ArchiveJob, UiKeepsServingCallsTheWorkerSends)
{
    // A worker asking the UI thread for something (a prompt, progress) must
    // not dead-lock the wait.
    int served = 0;
    const int rc = RunArchiveJob([&] {
        for (int i = 0; i < 5; ++i)
            pf::sendToUi([&] { ++served; });
        return 0;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(served, 5);
}

TEST(ArchiveJob, SecondWriterOfOneArchiveIsRefusedUntilTheFirstEnds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.zip"));
    {
        ArchiveWriteLock first(path);
        ASSERT_TRUE(first.isHeld());
        ArchiveWriteLock second(path);
        EXPECT_FALSE(second.isHeld());
        ArchiveWriteLock other(dir.filePath(QStringLiteral("b.zip")));
        EXPECT_TRUE(other.isHeld());
        // The same archive named another way is still the same archive.
        ArchiveWriteLock dotted(dir.path() + QStringLiteral("/./a.zip"));
        EXPECT_FALSE(dotted.isHeld());
    }
    ArchiveWriteLock again(path);
    EXPECT_TRUE(again.isHeld());
}
