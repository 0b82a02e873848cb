#pragma once
// A calendar time in six fields, taken as local time, with the conversions
// the archive formats meet (Julian day, Unix seconds, DOS date and time, C
// calendar form, Windows system time and file time). Local time follows the
// zone rules in force at that date, not the offset of today.

#include "platform/core/Types.h"

#include <ctime>

// Windows FILETIME: 100-nanosecond ticks since 1601-01-01 UTC.
struct ALFileTime
{
    pf::u64 ticks = 0;
};

// Windows SYSTEMTIME.
struct ALSystemTime
{
    pf::u16 wYear = 0;
    pf::u16 wMonth = 0;
    pf::u16 wDayOfWeek = 0;
    pf::u16 wDay = 0;
    pf::u16 wHour = 0;
    pf::u16 wMinute = 0;
    pf::u16 wSecond = 0;
    pf::u16 wMilliseconds = 0;
};

class ALTimeDate
{
public:
    ALTimeDate() = default;

    int Valid() const { return m_year != 0; }

    long ToJulian() const;
    void FromJulian(long jd);

    // Seconds since 1970 of the fields as they stand; 0 before 1970.
    long GetUnixTime() const;
    void SetTimeDate(long unixSeconds);
    void SetTimeDate(const struct tm *tm);
    void GetTimeDate(struct tm *tm) const;
    void SetTimeDate(const ALSystemTime *st);
    void GetTimeDate(ALSystemTime *st) const;
    // The file time is UTC; the fields are local time.
    void SetTimeDate(ALFileTime ft);
    void GetTimeDate(ALFileTime *ft) const;

    unsigned short GetDosTime() const;
    unsigned short GetDosDate() const;

    int Compare(const ALTimeDate &other) const;
    int Compare(ALFileTime ft) const;

    // Our own helpers for the POSIX file system: local fields to and from UTC
    // seconds, by the zone rules of that date.
    void SetFromUtcSeconds(pf::i64 utcSeconds);
    pf::i64 ToUtcSeconds() const;

    short m_year = 0;
    short m_month = 0;
    short m_day = 0;
    short m_hour = 0;
    short m_minute = 0;
    short m_second = 0;
};
