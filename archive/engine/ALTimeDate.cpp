/*
 * Moves a calendar time held in six short fields to and from other time forms, by two separate
 * routes. GetUnixTime and SetTimeDate(long) do plain calendar arithmetic through the Julian day
 * number and know nothing of zones. SetFromUtcSeconds and ToUtcSeconds let Qt apply the zone
 * rules, and the file time conversions are built on them. Both keep the last minute they looked up
 * in a cache of their own per thread, keyed by the TZ variable. The remaining conversions copy or
 * pack the fields without checking their ranges.
 */
#include "archive/engine/ALTimeDate.h"

#include <QDateTime>
#include <QTimeZone>

namespace {
// Seconds between 1601-01-01 and 1970-01-01.
constexpr pf::i64 kFileTimeEpochSeconds = 11644473600LL;
constexpr pf::i64 kTicksPerSecond = 10000000LL;
// The last term of the Fliegel and Van Flandern day-number formula.
constexpr long kJulianShift = 32075;
} // namespace

// The divisions must stay integer divisions that truncate toward zero: a is -1 for January and
// February, which then count as the end of the year before, and 0 for the other months. For
// 1970-01-01 the terms are 2472377 + 336 - 51 + 1 - 32075 = 2440588, the day number the Unix
// conversions below use as their zero.
long ALTimeDate::ToJulian() const
{
    const long y = m_year, m = m_month, d = m_day;
    const long a = (m - 14) / 12;
    return 1461 * (y + 4800 + a) / 4 + 367 * (m - 2 - 12 * a) / 12 - 3 * ((y + 4900 + a) / 100) / 4 + d
        - kJulianShift;
}

// Inverse of ToJulian; the steps reuse l, so their order matters. Day 2440588 gives n = 68, i = 69
// and j = 11, hence 1970-01-01.
void ALTimeDate::FromJulian(long jd)
{
    long l = jd + 68569;
    const long n = 4 * l / 146097;
    l = l - (146097 * n + 3) / 4;
    const long i = 4000 * (l + 1) / 1461001;
    l = l - 1461 * i / 4 + 31;
    const long j = 80 * l / 2447;
    m_day = static_cast<short>(l - 2447 * j / 80);
    // j runs from 1 for March to 12 for February, so l is 1 just for January and February and
    // carries them into the next year.
    l = j / 11;
    m_month = static_cast<short>(j + 2 - 12 * l);
    m_year = static_cast<short>(100 * (n - 49) + i + l);
}

// Applies no zone. Default, all-zero fields also lie before day 2440588 and give 0.
long ALTimeDate::GetUnixTime() const
{
    const long jd = ToJulian();
    if (jd < 2440588)
        return 0;
    // 64-bit here, so dates after 2038 do not wrap.
    return (jd - 2440588) * 86400L + m_hour * 3600L + m_minute * 60L + m_second;
}

// 90061 seconds are one day and 3661 seconds: 1970-01-02 01:01:01.
void ALTimeDate::SetTimeDate(long seconds)
{
    FromJulian(seconds / 86400 + 2440588);
    const long rest = seconds % 86400;
    m_hour = static_cast<short>(rest / 3600);
    m_minute = static_cast<short>(rest % 3600 / 60);
    m_second = static_cast<short>(rest % 60);
}

void ALTimeDate::SetTimeDate(const struct tm *tm)
{
    if (!tm)
        return;
    m_year = static_cast<short>(tm->tm_year + 1900);
    m_month = static_cast<short>(tm->tm_mon + 1);
    m_day = static_cast<short>(tm->tm_mday);
    m_hour = static_cast<short>(tm->tm_hour);
    m_minute = static_cast<short>(tm->tm_min);
    m_second = static_cast<short>(tm->tm_sec);
}

void ALTimeDate::GetTimeDate(struct tm *tm) const
{
    if (!tm)
        return;
    // Neither GetUnixTime nor gmtime_r applies a zone, so the two cancel out; the detour also
    // fills in the weekday and the day of the year.
    const time_t t = GetUnixTime();
    struct tm result
    {
    };
    if (gmtime_r(&t, &result)) {
        *tm = result;
    } else {
        *tm = {};
        tm->tm_year = m_year - 1900;
        tm->tm_mon = m_month - 1;
        tm->tm_mday = m_day;
        tm->tm_hour = m_hour;
        tm->tm_min = m_minute;
        tm->tm_sec = m_second;
    }
    tm->tm_isdst = 0;
}

void ALTimeDate::SetTimeDate(const ALSystemTime *st)
{
    if (!st)
        return;
    m_year = static_cast<short>(st->wYear);
    m_month = static_cast<short>(st->wMonth);
    m_day = static_cast<short>(st->wDay);
    m_hour = static_cast<short>(st->wHour);
    m_minute = static_cast<short>(st->wMinute);
    m_second = static_cast<short>(st->wSecond);
}

// For 1970-01-01 the weekday is (2440588 + 1) % 7 = 4, a Thursday.
void ALTimeDate::GetTimeDate(ALSystemTime *st) const
{
    if (!st)
        return;
    st->wYear = static_cast<pf::u16>(m_year);
    st->wMonth = static_cast<pf::u16>(m_month);
    st->wDay = static_cast<pf::u16>(m_day);
    st->wHour = static_cast<pf::u16>(m_hour);
    st->wMinute = static_cast<pf::u16>(m_minute);
    st->wSecond = static_cast<pf::u16>(m_second);
    st->wMilliseconds = 0;
    // Windows counts Sunday as 0; Julian day 0 was a Monday.
    st->wDayOfWeek = static_cast<pf::u16>((ToJulian() + 1) % 7);
}

namespace {
void setFromQt(ALTimeDate &out, pf::i64 utcSeconds)
{
    const QDateTime local = QDateTime::fromSecsSinceEpoch(utcSeconds, Qt::UTC).toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    out.m_year = static_cast<short>(d.year());
    out.m_month = static_cast<short>(d.month());
    out.m_day = static_cast<short>(d.day());
    out.m_hour = static_cast<short>(t.hour());
    out.m_minute = static_cast<short>(t.minute());
    out.m_second = static_cast<short>(t.second());
}
} // namespace

void ALTimeDate::SetFromUtcSeconds(pf::i64 utcSeconds)
{
#ifdef AL_SELF_EXTRACTOR_STUB
    // The stub, kept small, looks the zone rules up each time.
    setFromQt(*this, utcSeconds);
#else
    // As in ToUtcSeconds, the zone rules are looked up once per minute: the
    // files of a folder mostly share it. Only a minute whose offset is whole
    // (its local seconds are the UTC ones) is kept.
    struct Minute
    {
        QByteArray zone;
        // -1 marks an empty cache and also stands for times before 1970, which bypass it.
        pf::i64 utcMinute = -1;
        ALTimeDate start;
    };
    thread_local Minute cache;
    const QByteArray zone = qgetenv("TZ");
    const pf::i64 utcMinute = utcSeconds >= 0 ? utcSeconds / 60 : -1;
    const auto second = static_cast<short>(utcSeconds >= 0 ? utcSeconds % 60 : 0);
    if (utcMinute >= 0 && cache.utcMinute == utcMinute && cache.zone == zone) {
        *this = cache.start;
        // The cached copy carries the second it was filled with. After 125 (minute 2, second 5),
        // 170 hits the same entry and needs second 50.
        m_second = second;
        return;
    }
    setFromQt(*this, utcSeconds);
    if (utcMinute >= 0 && m_second == second)
        cache = Minute { zone, utcMinute, *this };
#endif
}

pf::i64 ALTimeDate::ToUtcSeconds() const
{
    // The zone rules are looked up once per minute of local time: files
    // stamped one after the other mostly share it. (Offsets change on whole
    // minutes; the cache knows the zone it was filled for.)
    struct Minute
    {
        QByteArray zone;
        // Hour and minute start at -1 so that an empty cache cannot match all-zero fields.
        short year = 0, month = 0, day = 0, hour = -1, minute = -1;
        pf::i64 utc = 0;
    };
    thread_local Minute cache;
    const QByteArray zone = qgetenv("TZ");
    if (cache.year == m_year && cache.month == m_month && cache.day == m_day && cache.hour == m_hour
        && cache.minute == m_minute && cache.zone == zone)
        return cache.utc + m_second;
    const QDateTime local(QDate(m_year, m_month, m_day), QTime(m_hour, m_minute, 0), Qt::LocalTime);
    // Fields that form no valid local time, such as month 0, are read without a zone and are not
    // cached.
    if (!local.isValid())
        return GetUnixTime();
    cache = Minute { zone, m_year, m_month, m_day, m_hour, m_minute, local.toSecsSinceEpoch() };
    return cache.utc + m_second;
}

// Fractions of a second are dropped. 116444736000000000 ticks are 11644473600 seconds, which is 0
// in Unix time.
void ALTimeDate::SetTimeDate(ALFileTime ft)
{
    SetFromUtcSeconds(static_cast<pf::i64>(ft.ticks / kTicksPerSecond) - kFileTimeEpochSeconds);
}

void ALTimeDate::GetTimeDate(ALFileTime *ft) const
{
    if (!ft)
        return;
    const pf::i64 seconds = ToUtcSeconds() + kFileTimeEpochSeconds;
    // Ticks are unsigned, so a time before 1601 becomes 0.
    ft->ticks = seconds < 0 ? 0 : static_cast<pf::u64>(seconds) * kTicksPerSecond;
}

// Seconds are stored in steps of two, so odd ones round down: 13:45:31 gives 26624 + 1440 + 15 =
// 28079.
unsigned short ALTimeDate::GetDosTime() const
{
    return static_cast<unsigned short>((m_hour << 11) | (m_minute << 5) | (m_second / 2));
}

// The year counts from 1980 in the top seven bits, which reach 2107. 2000-02-03 gives 10240 + 64 +
// 3 = 10307.
unsigned short ALTimeDate::GetDosDate() const
{
    return static_cast<unsigned short>(((m_year - 1980) << 9) | (m_month << 5) | m_day);
}

// The fields are listed from year down to second, so the first difference decides.
int ALTimeDate::Compare(const ALTimeDate &o) const
{
    const short a[] = { m_year, m_month, m_day, m_hour, m_minute, m_second };
    const short b[] = { o.m_year, o.m_month, o.m_day, o.m_hour, o.m_minute, o.m_second };
    for (int i = 0; i < 6; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

// The file time is brought to local time and whole seconds first, so a fraction of a second never
// makes a difference.
int ALTimeDate::Compare(ALFileTime ft) const
{
    ALTimeDate other;
    other.SetTimeDate(ft);
    return Compare(other);
}
