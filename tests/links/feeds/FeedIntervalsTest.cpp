// When a feed is due and when a headline is old, by the codes the nodes carry.

#include "tests/support/GTestQt.h"

#include "links/feeds/FeedIntervals.h"

#include <cmath>

namespace {

// Half a day past a whole number is noon. Ages in the tables are fractions of a day subtracted
// from this, so ten minutes ago is kNow - 10.0 / 1440.
constexpr double kNow = 46000.5; // a valid automation date
constexpr double kMinute = 1.0 / 1440;
constexpr double kSecond = 1.0 / 86400;

} // namespace

TEST(FeedIntervals, DueByTheCodeAndTheTimeSinceTheLastUpdate)
{
    struct Row
    {
        const char *name;
        double ago;
        int code;
        int defaultCode;
        bool due;
    };
    // Code 0 defers to defaultCode: with default 0 a feed is not due even after 400 days, with
    // default 1 it is due after ten minutes. The codes 14 and -1 lie outside the choices and are
    // not due at any age tried here.
    const Row rows[] = {
        { "10 minutes less a second", 10 * kMinute - kSecond, 1, 0, false },
        { "exactly 10 minutes", 10 * kMinute, 1, 0, true },
        { "15 minutes", 15 * kMinute, 2, 0, true },
        { "29 minutes for 30", 29 * kMinute, 3, 0, false },
        { "an hour", 60 * kMinute, 4, 0, true },
        { "three hours as the choice reads", 3 * 60 * kMinute, 6, 0, true },
        { "under three hours", 3 * 60 * kMinute - kSecond, 6, 0, false },
        { "four hours", 4 * 60 * kMinute, 7, 0, true },
        { "twelve hours", 12 * 60 * kMinute, 10, 0, true },
        { "daily at 23:59", 1 - kMinute, 11, 0, false },
        { "daily", 1, 11, 0, true },
        { "weekly", 7, 12, 0, true },
        { "monthly at 29 days", 29, 13, 0, false },
        { "monthly", 30, 13, 0, true },
        { "default with no default", 400, 0, 0, false },
        { "default of 10 minutes", 10 * kMinute, 0, 1, true },
        { "code 14", 400, 14, 0, false },
        { "negative code", 400, -1, 0, false },
    };
    for (const Row &r : rows)
        EXPECT_EQ(IsFeedDue(kNow, kNow - r.ago, r.code, r.defaultCode), r.due) << r.name;
}

TEST(FeedIntervals, AnInvalidTimeIsNeverDueNorOld)
{
    // A zero date would look 46000 days old if it were simply subtracted, so validity has to be
    // checked before the age. The last expectation uses code -1, which otherwise makes a headline
    // old at once.
    for (const double bad : { 0.0, std::nan(""), 1e12 }) {
        EXPECT_FALSE(IsFeedDue(kNow, bad, 1, 0)) << bad;
        EXPECT_FALSE(IsFeedDue(bad, kNow - 1, 1, 0)) << bad;
        EXPECT_FALSE(IsHeadlineOld(kNow, bad, -1, 0)) << bad;
    }
    EXPECT_EQ(WholeSecondsBetween(0, kNow), -1);
    // The difference of two doubles may fall just under three seconds, so cutting off the fraction
    // could give 2.
    EXPECT_EQ(WholeSecondsBetween(kNow - 3 * kSecond, kNow), 3);
}

TEST(FeedIntervals, OldByTheAgeCode)
{
    struct Row
    {
        const char *name;
        double ago;
        int code;
        int defaultCode;
        bool old;
    };
    // The longer ages are counted in days: 91 is enough for code 5, 181 is too few for code 6, and
    // 364 already satisfies code 7.
    const Row rows[] = {
        { "always, received now", 0, -1, 0, true },
        { "default never", 5000, 0, 0, false },
        { "default of a day", 1, 0, 1, true },
        { "a day less a minute", 1 - kMinute, 1, 0, false },
        { "a day", 1, 1, 0, true },
        { "three days", 3, 2, 0, true },
        { "a week", 7, 3, 0, true },
        { "a month", 30, 4, 0, true },
        { "three months", 91, 5, 0, true },
        { "six months less a day", 181, 6, 0, false },
        { "a year", 364, 7, 0, true },
        { "code 8", 5000, 8, 0, false },
        { "code -2", 5000, -2, 0, false },
    };
    for (const Row &r : rows)
        EXPECT_EQ(IsHeadlineOld(kNow, kNow - r.ago, r.code, r.defaultCode), r.old) << r.name;
}
