#pragma once
// Turns date texts that come from outside (file dates, web page and feed
// dates with a time zone, such as "Tue, 10 Jun 2003 04:00:00 +0100") into a
// date-time in local time, so that lists can be sorted by date.
//
// The value is a wall-clock date and time; spans move it as plain arithmetic
// (no daylight-saving jumps), and the shift from UTC to local time uses the
// zone's standard offset, daylight saving time not considered.
// Everything before the first digit is dropped (weekday names and the like)
// except an English month name, which is kept.
// Errors: Parse returns false for a text it does not understand and leaves
// the value as it was. Threading: one object, one thread (Parse refreshes
// the C library's time-zone setting from the environment).

#include <QDateTime>
#include <QString>

class CDateTimeParser
{
public:
    CDateTimeParser();
    virtual ~CDateTimeParser() = default;

    // True when the text was understood; the value then holds its date and
    // time in local time. A null or empty text returns false.
    bool Parse(const QString &text);
    void SubtractSpan(qint64 seconds);
    void AddSpan(qint64 seconds);

    // The wall-clock value as a local date-time. Starts at 1899-12-30 00:00,
    // the zero of the automation date.
    QDateTime value() const { return QDateTime(m_value.date(), m_value.time()); }

    // The text parser beneath Parse: English month and day names, "/", "-"
    // and "." between date parts, month/day/year when the order is open,
    // ":" in times with optional seconds and AM/PM, two-digit years 30-99 in
    // the 1900s and 00-29 in the 2000s. No time zone.
    static bool parseDateText(QStringView text, QDate *date, QTime *time);

private:
    // Kept in UTC spec only so that arithmetic is plain; it is local time.
    QDateTime m_value;
};
