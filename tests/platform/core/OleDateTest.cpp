/*
 * Checks the conversion between QDateTime and OLE dates, which count days from 30 December 1899
 * with the time of day as the fraction. The rows run each value both ways; the other tests cover
 * values without a date and the current time.
 */
#include "tests/support/GTestQt.h"

#include "platform/core/OleDate.h"

#include <cmath>

namespace {

struct DateRow
{
    double ole;
    int year, month, day, hour, minute;
};

class OleDateValue : public testing::TestWithParam<DateRow>
{
};

TEST_P(OleDateValue, ConvertsBothWays)
{
    const DateRow row = GetParam();
    const QDateTime expected(QDate(row.year, row.month, row.day), QTime(row.hour, row.minute));
    EXPECT_EQ(pf::fromOleDate(row.ole), expected);
    EXPECT_DOUBLE_EQ(pf::toOleDate(expected), row.ole);
}

// Before the epoch the fraction still counts forwards.
INSTANTIATE_TEST_SUITE_P(Dates, OleDateValue,
    testing::Values(DateRow { 0.0, 1899, 12, 30, 0, 0 }, DateRow { 2.5, 1900, 1, 1, 12, 0 },
        DateRow { -1.25, 1899, 12, 29, 6, 0 }, DateRow { 45000.75, 2023, 3, 15, 18, 0 }));

TEST(OleDate, ValuesOutsideTheYearsOrNaN_AreInvalid)
{
    EXPECT_FALSE(pf::fromOleDate(std::nan("")).isValid());
    // 2958465 is 31 December 9999 and -657434 is 1 January 100, so these two values are the first
    // outside the range on either side.
    EXPECT_FALSE(pf::fromOleDate(2958466.0).isValid());
    EXPECT_FALSE(pf::fromOleDate(-657435.0).isValid());
    // An invalid date becomes 0.0, which is also the epoch itself, so the number alone cannot tell
    // the two apart.
    EXPECT_EQ(pf::toOleDate(QDateTime()), 0.0);
}

TEST(OleDate, Now_IsTheLocalTime)
{
    const double before = pf::toOleDate(QDateTime::currentDateTime());
    const double now = pf::oleDateNow();
    const double after = pf::toOleDate(QDateTime::currentDateTime());
    // A millisecond of slack on each side for the two clocks' rounding.
    const double ms = 1.0 / 86400000.0;
    EXPECT_GE(now, before - 2 * ms);
    EXPECT_LE(now, after + 2 * ms);
}

} // namespace
