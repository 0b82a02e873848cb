/*
 * Converts between QDateTime and day counts whose fraction is the time of day on both sides of the
 * epoch. fromOleDateFields checks the range and does the arithmetic in UTC; fromOleDate takes its
 * fields over as local time. toOleDate and oleDateNow put the double together by one shared rule.
 */
#include "platform/core/OleDate.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace pf {

namespace {

const QDate &oleEpoch()
{
    static const QDate epoch(1899, 12, 30);
    return epoch;
}

constexpr double minOleDate = -657434.0; // 0100-01-01
constexpr double maxOleDate = 2958466.0; // 10000-01-01
constexpr qint64 msPerDay = 86400000;

} // namespace

QDateTime fromOleDate(double date)
{
    const QDateTime fields = fromOleDateFields(date);
    return fields.isValid() ? QDateTime(fields.date(), fields.time()) : QDateTime();
}

QDateTime fromOleDateFields(double date)
{
    // Written as a negated range test so that NaN, which fails both comparisons, is refused as
    // well.
    if (!(date >= minOleDate && date < maxOleDate))
        return {};
    double days = std::trunc(date);
    // The fraction is the time of day on either side of the epoch.
    qint64 ms = qint64(std::llround(std::fabs(date - days) * double(msPerDay)));
    if (ms >= msPerDay) {
        ms = 0;
        days += date < 0 ? -1 : 1;
    }
    return QDateTime(oleEpoch().addDays(qint64(days)), QTime::fromMSecsSinceStartOfDay(int(ms)), Qt::UTC);
}

double toOleDate(const QDateTime &when)
{
    if (!when.isValid())
        return 0;
    const qint64 days = oleEpoch().daysTo(when.date());
    const double fraction = double(when.time().msecsSinceStartOfDay()) / double(msPerDay);
    // Before the epoch the fraction is subtracted: 1899-12-28 18:00 is day -2 and 0.75, giving
    // -2.75.
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

double oleDateNow()
{
    // Every new record takes the time: QDateTime's local time looks at the
    // zone file each call, localtime_r once after tzset.
    static const bool zoneRead = (::tzset(), true);
    Q_UNUSED(zoneRead);
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    tm local {};
    if (!::localtime_r(&now.tv_sec, &local))
        return toOleDate(QDateTime::currentDateTime());
    const qint64 days = oleEpoch().daysTo(QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday));
    // A leap second arrives as tm_sec 60 and is held at 59; at 23:59 it would otherwise push the
    // fraction to a whole day.
    const qint64 ms = (qint64(local.tm_hour) * 3600 + local.tm_min * 60 + std::min(local.tm_sec, 59)) * 1000
        + now.tv_nsec / 1000000;
    const double fraction = double(ms) / double(msPerDay);
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

} // namespace pf
