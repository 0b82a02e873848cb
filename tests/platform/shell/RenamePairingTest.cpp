// The two halves of renames heard from inotify, with other changes heard
// before, between and after them, on a clock the test sets.
#include "tests/support/GTestQt.h"

#include "platform/shell/ShellTypes.h"
#include "platform/shell/notify/RenamePairing.h"

#include <vector>

using namespace pf;
using namespace pf::shell;
using namespace std::chrono_literals;

namespace {

using Clock = RenamePairing::Clock;
constexpr auto kWait = 250ms;

QString said(const RenamePairing::Notice &n)
{
    static const std::pair<u32, const char *> names[]
        = { { shcne::RENAMEITEM, "renamed" }, { shcne::RENAMEFOLDER, "renamed folder" },
              { shcne::CREATE, "created" }, { shcne::MKDIR, "made folder" }, { shcne::DELETE, "deleted" },
              { shcne::RMDIR, "removed folder" }, { shcne::UPDATEITEM, "written" } };
    QString line = QStringLiteral("?");
    for (const auto &[event, name] : names)
        if (event == n.event)
            line = QLatin1String(name);
    line += QLatin1Char(' ') + QString::fromUtf8(n.path1);
    if (!n.path2.isEmpty())
        line += QStringLiteral(" -> ") + QString::fromUtf8(n.path2);
    return line;
}

struct Step
{
    enum Kind { From, To, Change, LostQueue, Take } kind;
    u32 cookie = 0;
    const char *path = "";
    bool folder = false;
    int atMs = 0; // From: when heard; Take: when taken
    u32 event = 0; // Change
};
Step from(u32 cookie, const char *path, int atMs = 0, bool folder = false)
{
    return { Step::From, cookie, path, folder, atMs };
}
Step to(u32 cookie, const char *path, bool folder = false)
{
    return { Step::To, cookie, path, folder };
}
Step change(u32 event, const char *path)
{
    return { Step::Change, 0, path, false, 0, event };
}
Step take(int atMs)
{
    return { Step::Take, 0, "", false, atMs };
}
const Step kLostQueue { Step::LostQueue };

struct PairingRow
{
    const char *name;
    std::vector<Step> steps;
    // What each take gives, joined with " | "; takes with nothing give "".
    QStringList taken;
};

class Pairing : public testing::TestWithParam<PairingRow>
{
};

TEST_P(Pairing, TellsWhatWasHeardInOrder)
{
    const PairingRow &row = GetParam();
    RenamePairing p(kWait);
    const Clock::time_point start = Clock::now();
    QStringList taken;
    for (const Step &s : row.steps) {
        switch (s.kind) {
        case Step::From:
            p.movedFrom(s.cookie, s.path, s.folder, start + std::chrono::milliseconds(s.atMs));
            break;
        case Step::To:
            p.movedTo(s.cookie, s.path, s.folder);
            break;
        case Step::Change:
            p.add(s.event, s.path);
            break;
        case Step::LostQueue:
            p.giveUpAll();
            break;
        case Step::Take: {
            QStringList lines;
            for (const RenamePairing::Notice &n : p.takeReady(start + std::chrono::milliseconds(s.atMs)))
                lines << said(n);
            taken << lines.join(QStringLiteral(" | "));
            break;
        }
        }
    }
    EXPECT_EQ(taken, row.taken);
    EXPECT_TRUE(p.isEmpty());
}

const PairingRow kPairings[] = {
    { "HalvesBackToBackAreOneRename", { from(1, "a/x"), to(1, "a/y"), take(0) }, { "renamed a/x -> a/y" } },
    { "AChangeElsewhereBetweenTheHalvesComesAfterTheRename",
        { from(1, "a/x"), change(shcne::DELETE, "tmp/o"), to(1, "a/y"), take(0) },
        { "renamed a/x -> a/y | deleted tmp/o" } },
    { "HalvesInSeparateReadsHoldWhatCameBetween",
        { change(shcne::CREATE, "tmp/n"), from(1, "a/x"), take(10), change(shcne::DELETE, "tmp/o"), take(20),
            to(1, "a/y"), take(30) },
        { "created tmp/n", "", "renamed a/x -> a/y | deleted tmp/o" } },
    { "InterleavedRenamesAreEachOnePair",
        { from(1, "a/x"), from(2, "b/p"), to(2, "b/q"), to(1, "a/y"), take(0) },
        { "renamed a/x -> a/y | renamed b/p -> b/q" } },
    // A new file under the old name, made right after the move: told after
    // the removal, so it is not lost.
    { "AMoveOutIsARemovalWhenTheWaitEndsAndWhatFollowsStaysBehindIt",
        { from(1, "a/x"), change(shcne::CREATE, "a/x"), take(249), take(250) },
        { "", "deleted a/x | created a/x" } },
    { "EachFirstHalfWaitsFromWhenItWasHeard",
        { from(1, "a/x", 0), from(2, "a/z", 100), take(250), take(349), take(350) },
        { "deleted a/x", "", "deleted a/z" } },
    { "ASecondHalfAloneIsACreation", { to(7, "a/d", true), to(8, "a/f"), take(0) },
        { "made folder a/d | created a/f" } },
    { "FoldersAreRenamedOrRemovedAsFolders",
        { from(1, "a/d", 0, true), to(1, "a/e", true), from(2, "a/e", 0, true), take(250) },
        { "renamed folder a/d -> a/e | removed folder a/e" } },
    // The queue was lost: no second half will come, and none is paired
    // with a first half given up.
    { "ALostQueueGivesUpEveryWaitingHalfAtOnce",
        { from(1, "a/x"), change(shcne::UPDATEITEM, "b/w"), from(2, "a/z"), kLostQueue, take(0), to(1, "a/y"),
            take(0) },
        { "deleted a/x | written b/w | deleted a/z", "created a/y" } },
};

INSTANTIATE_TEST_SUITE_P(Rows, Pairing, testing::ValuesIn(kPairings), vrtest::RowName());

TEST(RenamePairing, SaysHowLongTheFirstWaitingHalfHasLeft)
{
    RenamePairing p(kWait);
    const Clock::time_point start = Clock::now();
    EXPECT_FALSE(p.untilDue(start).has_value());
    p.movedFrom(1, "a/x", false, start);
    p.movedFrom(2, "a/z", false, start + 50ms);
    EXPECT_EQ(p.untilDue(start + 100ms), 150ms);
    EXPECT_EQ(p.untilDue(start + 400ms), 0ms);
    p.takeReady(start + 260ms);
    EXPECT_EQ(p.untilDue(start + 260ms), 40ms);
}

// A storm of changes behind a first half whose second half never comes:
// what is held stays bounded, the first half giving up early.
TEST(RenamePairing, HoldsNoMoreThanItsBound)
{
    RenamePairing p(kWait);
    const Clock::time_point start = Clock::now();
    p.movedFrom(1, "a/x", false, start);
    for (size_t i = 0; i < RenamePairing::kMaxHeld; ++i)
        p.add(shcne::CREATE, "tmp/o");
    const std::vector<RenamePairing::Notice> ready = p.takeReady(start);
    ASSERT_EQ(ready.size(), RenamePairing::kMaxHeld + 1);
    EXPECT_EQ(said(ready.front()), QStringLiteral("deleted a/x"));
    EXPECT_TRUE(p.isEmpty());
}

} // namespace
