// Spans are measured as the system's date-time span, with the same rounding
// guard before truncation, so a feed updated exactly ten minutes ago is due.
#include "links/feeds/FeedIntervals.h"

#include <cmath>

namespace {

// A little over half a second's rounding error of a double date.
constexpr double kGuard = 0.0000058;

// The automation dates of the years 100 to 9999 (the date conversion's
// range), checked without making a date: the scheduler asks for every feed
// on every scan.
bool validDate(double date)
{
    return date != 0 && date >= -657434.0 && date < 2958466.0;
}

// The span in days, or NaN when either end is not a valid date.
double spanDays(double earlier, double later)
{
    if (!validDate(earlier) || !validDate(later))
        return std::nan("");
    return later - earlier;
}

bool atLeastWhole(double days, double unitsPerDay, double limit)
{
    return !std::isnan(days) && std::trunc(days * unitsPerDay + kGuard) >= limit;
}

} // namespace

pf::i64 WholeSecondsBetween(double earlier, double later)
{
    const double days = spanDays(earlier, later);
    if (std::isnan(days))
        return -1;
    return pf::i64(std::trunc(days * 86400.0 + kGuard));
}

bool IsFeedDue(double now, double lastUpdate, pf::i32 code, pf::i32 defaultCode)
{
    if (code == 0)
        code = defaultCode == 0 ? -1 : defaultCode;
    const double days = spanDays(lastUpdate, now);
    switch (code) {
    case 1:
        return atLeastWhole(days, 1440, 10);
    case 2:
        return atLeastWhole(days, 1440, 15);
    case 3:
        return atLeastWhole(days, 1440, 30);
    case 4:
        return atLeastWhole(days, 24, 1);
    case 5:
        return atLeastWhole(days, 24, 2);
    case 6:
        return atLeastWhole(days, 24, 3);
    case 7:
        return atLeastWhole(days, 24, 4);
    case 8:
        return atLeastWhole(days, 24, 6);
    case 9:
        return atLeastWhole(days, 24, 8);
    case 10:
        return atLeastWhole(days, 24, 12);
    case 11:
        return !std::isnan(days) && days >= 1;
    case 12:
        return !std::isnan(days) && days >= 7;
    case 13:
        return !std::isnan(days) && days >= 30;
    default:
        return false;
    }
}

bool IsHeadlineOld(double now, double received, pf::i32 code, pf::i32 defaultCode)
{
    if (code == 0)
        code = defaultCode == 0 ? 8 : defaultCode;
    // A headline without a valid received date is never old, whatever the code.
    const double days = spanDays(received, now);
    if (std::isnan(days))
        return false;
    if (code == -1)
        return true;
    static const double limits[] = { 1, 3, 7, 30, 91, 182, 364 };
    return code >= 1 && code <= 7 && days >= limits[code - 1];
}
