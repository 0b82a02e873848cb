// The previewer manager: previewers made for windows, retired ones parked
// and closed at idle once ready, all of them closed at shutdown.

#include "desktop/manager/PreviewerManager.h"
#include "tests/desktop/manager/FakePreviewer.h"

#include <gtest/gtest.h>

using vrtest::FakePreviewer;

namespace {

// The manager gets the fake with a reference of its own for each previewer it makes.
CPreviewerManager managerFor(FakePreviewer *fake)
{
    return CPreviewerManager([fake] { return pf::ComPtr<IPreviewer>(static_cast<IPreviewer *>(fake)); });
}

pf::ComPtr<IPreviewer> held(FakePreviewer &fake)
{
    return pf::ComPtr<IPreviewer>(static_cast<IPreviewer *>(&fake));
}

} // namespace

TEST(PreviewerManager, CreatingMakesTheWindowOnlyWithAParent)
{
    QStringList log;
    FakePreviewer fake(&log);
    fake.windowMade = true;
    CPreviewerManager manager = managerFor(&fake);
    EXPECT_TRUE(manager.CreatePreviewer(nullptr, {}, nullptr));
    EXPECT_TRUE(log.filter(QStringLiteral("create")).isEmpty());
    QWidget *parent = reinterpret_cast<QWidget *>(&log); // never touched: the fake makes no window
    EXPECT_TRUE(manager.CreatePreviewer(parent, { 0, 0, 50, 40 }, nullptr));
    EXPECT_EQ(log.filter(QStringLiteral("create")), QStringList { QStringLiteral("create 50000000 100") });
    fake.windowMade = false;
    EXPECT_FALSE(manager.CreatePreviewer(parent, { 0, 0, 50, 40 }, nullptr));
    fake.lacksWindowInterface = true;
    EXPECT_FALSE(manager.CreatePreviewer(nullptr, {}, nullptr));
    EXPECT_EQ(fake.refs, 1u); // every reference it took went back
}

TEST(PreviewerManager, ARetiredPreviewerIsParkedThenClosedWhenReady)
{
    struct Case
    {
        const char *name;
        bool web;
        int readyState;
        int progress;
        int idleStepsToClose; // -1: still queued after three steps
    };
    const Case cases[] = {
        { "a file preview", false, 0, 100, 1 },
        { "a loaded page", true, web_command::ReadyStateComplete, 100, 1 },
        { "a page still loading", true, 3, 100, -1 },
        { "a loaded page still busy", true, web_command::ReadyStateComplete, 40, -1 },
    };
    for (const Case &c : cases) {
        QStringList log;
        FakePreviewer fake(&log);
        fake.web = c.web;
        fake.readyState = c.readyState;
        fake.progress = c.progress;
        CPreviewerManager manager;
        manager.RetirePreviewer(held(fake));
        const QStringList retire { QStringLiteral("no site"), QStringLiteral("show 0"),
            QStringLiteral("move -200 -200 100 100 0"), QStringLiteral("no bar"),
            QStringLiteral("web 4662 1") };
        EXPECT_EQ(log, retire) << c.name;
        int steps = 0;
        while (manager.retiredCount() > 0 && steps < 3) {
            manager.CloseNextRetired(false);
            ++steps;
        }
        if (c.idleStepsToClose < 0) {
            EXPECT_EQ(manager.retiredCount(), 1) << c.name;
            EXPECT_EQ(log.back(), QStringLiteral("web 4662 1")) << c.name;
            manager.CloseAll({});
        } else {
            EXPECT_EQ(steps, c.idleStepsToClose) << c.name;
        }
        EXPECT_EQ(manager.retiredCount(), 0) << c.name;
        EXPECT_TRUE(log.contains(QStringLiteral("message 10"))) << c.name;
        EXPECT_EQ(fake.refs, 1u) << c.name;
    }
}

TEST(PreviewerManager, ShutdownWaitsForABusyPreviewerThenClosesIt)
{
    QStringList log;
    FakePreviewer fake(&log);
    fake.web = true;
    fake.readyState = web_command::ReadyStateComplete;
    fake.progress = 10;
    CPreviewerManager manager;
    manager.RetirePreviewer(held(fake));
    int rounds = 0;
    // The page finishes after a few rounds: closed then, not before.
    manager.CloseAll([&] {
        if (++rounds == 3)
            fake.progress = 100;
    });
    EXPECT_EQ(rounds, 4); // closed in the round after the page finished
    EXPECT_EQ(manager.retiredCount(), 0);
    EXPECT_EQ(log.filter(QStringLiteral("message 10")).size(), 1);
    // One that never finishes is released after the wait.
    FakePreviewer stuck(&log);
    stuck.web = true;
    stuck.readyState = web_command::ReadyStateComplete;
    stuck.progress = 0;
    manager.RetirePreviewer(held(stuck));
    const auto start = std::chrono::steady_clock::now();
    manager.CloseAll({});
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, CPreviewerManager::kShutdownWait);
    EXPECT_LT(waited, CPreviewerManager::kShutdownWait + std::chrono::seconds(2));
    EXPECT_EQ(stuck.refs, 1u);
}

TEST(PreviewerManager, TheIdleStepWaitsWhileAPreviewerIsRetired)
{
    CPreviewerManager manager;
    EXPECT_FALSE(manager.busy());
    manager.CloseNextRetired(false); // nothing queued: nothing happens
    EXPECT_EQ(manager.retiredCount(), 0);
}
