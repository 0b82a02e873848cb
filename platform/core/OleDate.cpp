#include "platform/core/OleDate.h"

#include <cmath>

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
    if (!(date >= minOleDate && date < maxOleDate))
        return {};
    double days = std::trunc(date);
    // The fraction is the time of day on either side of the epoch.
    qint64 ms = qint64(std::llround(std::fabs(date - days) * double(msPerDay)));
    if (ms >= msPerDay) {
        ms = 0;
        days += date < 0 ? -1 : 1;
    }
    return QDateTime(oleEpoch().addDays(qint64(days)), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

double toOleDate(const QDateTime &when)
{
    if (!when.isValid())
        return 0;
    const qint64 days = oleEpoch().daysTo(when.date());
    const double fraction = double(when.time().msecsSinceStartOfDay()) / double(msPerDay);
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

double oleDateNow()
{
    return toOleDate(QDateTime::currentDateTime());
}

} // namespace pf
