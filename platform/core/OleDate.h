#pragma once
// OLE automation dates: days since 1899-12-30 00:00 as a double, the time of
// day in the fraction. Before that day the whole part counts backwards and
// the fraction still counts forwards (-1.25 is 1899-12-29 06:00), as the
// system's conversion reads it. Stored records keep the double's 8 bytes;
// a date with status adds a 32-bit status before it.

#include "platform/core/Types.h"

#include <QDateTime>

namespace pf {

struct OleDate
{
    enum Status : i32 { valid = 0, invalid = 1, null = 2 };

    i32 status = null;
    double date = 0;

    friend bool operator==(const OleDate &, const OleDate &) = default;
};

// The local date-time of an automation date; invalid for values outside
// the years 100 to 9999 (and for NaN).
QDateTime fromOleDate(double date);
// The same date and time held as UTC: no zone is looked up, for callers
// that read only the fields (a local QDateTime asks the C library, which
// looks at the zone file, each time one is made).
QDateTime fromOleDateFields(double date);
// The automation date of a local date-time (0 for an invalid one).
double toOleDate(const QDateTime &when);
// The current local time as an automation date.
double oleDateNow();

} // namespace pf
