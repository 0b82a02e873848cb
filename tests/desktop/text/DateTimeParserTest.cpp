#include "tests/support/GTestQt.h"

#include "desktop/text/DateTimeParser.h"

#include <ctime>

namespace {

QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The process's time zone for the C library, as the parser reads it.
void setZone(const char *tz)
{
    qputenv("TZ", tz);
    tzset();
}

// The parsed wall clock, or "refused".
QString parsed(const char *text)
{
    CDateTimeParser parser;
    if (!parser.Parse(S(text)))
        return S("refused");
    return parser.value().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

struct Row
{
    const char *text;
    const char *result;
};

void expectRows(const char *zone, std::initializer_list<Row> rows)
{
    setZone(zone);
    for (const Row &r : rows)
        EXPECT_EQ(parsed(r.text), S(r.result)) << zone << ": " << r.text;
}

} // namespace

TEST(DateTimeParser, Parse_FeedAndFileDatesInUtc)
{
    expectRows("UTC0",
        {
            // RFC 822 dates of feeds: the zone brings the clock to UTC.
            { "Tue, 10 Jun 2003 04:00:00 GMT", "2003-06-10 04:00:00" },
            { "Tue, 10 Jun 2003 04:00:00 gmt", "2003-06-10 04:00:00" },
            { "Tue, 10 Jun 2003 04:00:00 +0100", "2003-06-10 03:00:00" },
            { "Tue, 10 Jun 2003 04:00:00 -0100", "2003-06-10 05:00:00" },
            { "Tue, 10 Jun 2003 04:00:00 -530", "2003-06-10 09:30:00" },
            { "Tue, 10 Jun 2003 04:00:00 +0545", "2003-06-09 22:15:00" },
            { "Wednesday, 31 December 2003 23:30:00 -0100", "2004-01-01 00:30:00" },
            // Zones of another form are ignored (the clock counts as UTC).
            { "Tue, 10 Jun 2003 04:00:00 EST", "2003-06-10 04:00:00" },
            { "Tue, 10 Jun 2003 04:00:00 +01", "2003-06-10 04:00:00" },
            // "PM" stays with the clock; the zone after it applies.
            { "6/10/2003 4:00:00 PM -0500", "2003-06-10 21:00:00" },
            { "6/10/2003 4:00:00 PM", "2003-06-10 16:00:00" },
            { "6/10/2003 12:15:00 AM", "2003-06-10 00:15:00" },
            // ISO dates, with and without a time; minutes without seconds.
            { "2003-06-10 04:05:06", "2003-06-10 04:05:06" },
            { "2003-06-10", "2003-06-10 00:00:00" },
            { "2003/06/10 04:05", "2003-06-10 04:05:00" },
            // Month names, day-month order where the numbers tell.
            // A month name before the first digit is kept.
            { "Jun 10, 2003", "2003-06-10 00:00:00" },
            { "Tuesday, June 10 2003 4:00:00 PM +0100", "2003-06-10 15:00:00" },
            { "10 Jun 03 4:00:00", "2003-06-10 04:00:00" },
            { "10-Sep-99", "1999-09-10 00:00:00" },
            { "31/12/2003", "2003-12-31 00:00:00" },
            { "12/31/2003", "2003-12-31 00:00:00" },
            { "1.2.2003", "2003-01-02 00:00:00" },
            // A time alone lies on the automation date's day zero.
            { "13:45:10", "1899-12-30 13:45:10" },
        });
}

TEST(DateTimeParser, Parse_RefusesTextItCannotRead)
{
    expectRows("UTC0",
        {
            { "no digits at all", "refused" },
            { "", "refused" },
            { "10 Foo 2003", "refused" },
            { "2003-02-30", "refused" },
            { "10 Jun 2003 25:00:00", "refused" },
            { "10 Jun 2003 13:00:00 PM", "refused" },
            { "1 2 3 4", "refused" },
            { "2003-06-10T04:00:00Z", "refused" },
            { "99999999999999 Jun 1", "refused" },
            { "7", "refused" },
        });
}

TEST(DateTimeParser, Parse_ZonedTextsMoveToLocalStandardTime)
{
    // Five hours west: UTC 13:00 is 08:00 here; a text without a zone keeps its clock.
    expectRows("EST5",
        {
            { "Wed, 02 Oct 2002 13:00:00 GMT", "2002-10-02 08:00:00" },
            { "Wed, 02 Oct 2002 15:00:00 +0200", "2002-10-02 08:00:00" },
            { "Wed, 02 Oct 2002 13:00:00 EST", "2002-10-02 08:00:00" },
            { "2002-10-02 13:00:00", "2002-10-02 13:00:00" },
        });
    expectRows("<+0530>-5:30",
        {
            { "Wed, 02 Oct 2002 13:00:00 GMT", "2002-10-02 18:30:00" },
            { "Wed, 02 Oct 2002 13:00:00 -530", "2002-10-03 00:00:00" },
        });
    // Daylight saving time is not considered: summer dates use the standard offset.
    expectRows("CET-1CEST,M3.5.0,M10.5.0/3",
        {
            { "Sat, 01 Jun 2002 12:00:00 GMT", "2002-06-01 13:00:00" },
            { "Sat, 01 Jun 2002 12:00:00", "2002-06-01 12:00:00" },
        });
}

TEST(DateTimeParser, Value_StaysOnFailureAndMovesBySpans)
{
    setZone("UTC0");
    CDateTimeParser parser;
    EXPECT_EQ(parser.value(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    ASSERT_TRUE(parser.Parse(S("2003-06-10 04:00:00")));
    EXPECT_FALSE(parser.Parse(QString()));
    EXPECT_FALSE(parser.Parse(S("nonsense")));
    EXPECT_FALSE(parser.Parse(S("2003-13-45")));
    EXPECT_EQ(parser.value(), QDateTime(QDate(2003, 6, 10), QTime(4, 0)));
    parser.SubtractSpan(5 * 3600);
    EXPECT_EQ(parser.value(), QDateTime(QDate(2003, 6, 9), QTime(23, 0)));
    parser.AddSpan(86400 + 60);
    EXPECT_EQ(parser.value(), QDateTime(QDate(2003, 6, 10), QTime(23, 1)));
}
