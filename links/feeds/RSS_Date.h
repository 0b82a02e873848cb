#pragma once
// The date of the feed store: one local date-time as an automation day count
// with a status, and its RSS text. Format writes the program's own 12-hour
// form with the C locale's names and a numeric offset from the system zone
// ("Tue, 15 Dec 2026 01:05:07 PM +0100"); Parse reads that form, the RFC 822
// form of RSS 2.0 and dates with a zone abbreviation, and stores local time.
//
// Errors: Parse returns false; for a text the date parser rejects the value
// becomes invalid, for an empty text or one without digits it stays.
// Threading: a value type; no shared state.

#include "platform/core/OleDate.h"

#include <QString>

class CRSS_Date
{
public:
    CRSS_Date() { m_dt.status = pf::OleDate::valid; }
    explicit CRSS_Date(double date, pf::i32 status = pf::OleDate::valid)
    {
        m_dt.date = date;
        m_dt.status = status;
    }
    virtual ~CRSS_Date() = default;
    CRSS_Date(const CRSS_Date &) = default;
    CRSS_Date &operator=(const CRSS_Date &) = default;

    QString Format() const;
    bool Parse(const QString &text);
    // The store's own texts: the Format form, else (older files) a date and
    // time in local time without a zone.
    bool ParseStored(const QString &text);

    bool isValid() const { return m_dt.status == pf::OleDate::valid; }
    void setNow();
    void setInvalid() { m_dt.status = pf::OleDate::invalid; }
    // Local date-time (invalid for an invalid value).
    QDateTime toDateTime() const;
    void setDateTime(const QDateTime &local);

    pf::OleDate m_dt;
};

QString FormatRfc822Date(const CRSS_Date &date);

// The offset of a zone text in minutes east of universal time: a numeric
// "+hhmm", "-hmm" or a name of the zone table; false when there is none (a
// zero offset counts as none).
bool RssZoneOffset(const QString &zone, int *minutes);
