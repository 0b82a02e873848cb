/*
 * Checks how feed date texts become local times, how they are written back, and how zone names
 * turn into minutes. Parse applies the zone and CRSS_Date then hands out local time, so expected
 * values given in universal time pass through localOf first and the tests hold in any machine
 * zone. Format writes a 12-hour text with an offset, which both Parse and ParseStored must read
 * back to the same second. RssZoneOffset is tested alone, since its sign and its return value are
 * easy to misread.
 */
#include "links/feeds/RSS_Date.h"

#include "tests/support/GTestQt.h"

#include <QRegularExpression>

namespace {

// The local time a universal moment shows on this machine.
QDateTime localOf(QDate d, QTime t)
{
    const QDateTime local = QDateTime(d, t, Qt::UTC).toLocalTime();
    // Just the wall-clock fields are kept, so in an hour that a clock change repeats the result no
    // longer tells the first pass from the second.
    return QDateTime(local.date(), local.time());
}

} // namespace

TEST(RssDateParse, ZonesAndFormsGiveTheUniversalMoment)
{
    struct Row
    {
        const char *text;
        QDate day;
        QTime utc;
    };
    const QDate dec15(2026, 12, 15);
    // The offset is subtracted to reach universal time, which can change the day: 20:00 EST on the
    // 14th is 01:00 on the 15th. "+530" is read as 5 hours 30 minutes, so 13:00 becomes 07:30. A
    // time with no zone, as in the last row, counts as universal.
    const Row rows[] = {
        { "Tue, 15 Dec 2026 13:05:07 GMT", dec15, QTime(13, 5, 7) },
        { "15 Dec 2026 01:05:07 PM +0100", dec15, QTime(12, 5, 7) },
        { "Mon, 14 Dec 2026 20:00:00 EST", QDate(2026, 12, 15), QTime(1, 0, 0) },
        // The first ADT row (+0400) wins.
        { "Tue, 15 Dec 2026 13:00:00 ADT", dec15, QTime(9, 0, 0) },
        { "Tue, 15 Dec 2026 13:00:00 +530", dec15, QTime(7, 30, 0) },
        { "Tue, 15 Dec 2026 13:00:00 Z", dec15, QTime(13, 0, 0) },
        { "Tue, 15 Dec 2026 13:00:00 UT", dec15, QTime(13, 0, 0) },
        { "Tue, 15 Dec 2026 13:00:00 -0000", dec15, QTime(13, 0, 0) },
        // Zones whose letters begin like AM/PM keep them: AMST is -0300.
        { "Tue, 15 Dec 2026 13:00:00 AMST", dec15, QTime(16, 0, 0) },
        { "Tue, 15 Dec 2026 13:00:00 AMT", dec15, QTime(17, 0, 0) },
        { "Tue, 15 Dec 2026 13:00:00 PMDT", dec15, QTime(15, 0, 0) },
        { "Tue, 15 Dec 2026 13:00:00 PMST", dec15, QTime(16, 0, 0) },
        { "Tue, 15 Dec 2026 01:00:00 pm NZDT", dec15, QTime(0, 0, 0) },
        { "Tue, 15 Dec 2026 11:30:00 PM", dec15, QTime(23, 30, 0) },
    };
    for (const Row &r : rows) {
        CRSS_Date date;
        ASSERT_TRUE(date.Parse(QString::fromLatin1(r.text))) << r.text;
        EXPECT_EQ(date.toDateTime(), localOf(r.day, r.utc)) << r.text;
    }
}

TEST(RssDateParse, TextsWithoutADateFailAndKeepOrInvalidate)
{
    struct Row
    {
        const char *text;
        bool staysValid;
    };
    // Failure has two outcomes. A text without digits leaves the earlier value alone, while one
    // that starts like a date or time and then breaks down, such as "12:", makes the date invalid.
    const Row rows[] = {
        { "", true },
        { "no digits at all", true },
        { "Tue, 99 Foo 2026 13:05:07 GMT", false },
        { "12:", false },
    };
    for (const Row &r : rows) {
        // A known valid start value lets the test tell "untouched" from "reset".
        CRSS_Date date(46000.5);
        EXPECT_FALSE(date.Parse(QString::fromLatin1(r.text))) << r.text;
        EXPECT_EQ(date.isValid(), r.staysValid) << r.text;
        if (r.staysValid) {
            EXPECT_EQ(date.m_dt.date, 46000.5) << r.text;
        }
    }
}

TEST(RssDateFormat, CLocaleTwelveHourFormWithOffsetReadsBack)
{
    // The samples sit on the edges of the 12-hour clock: 00:00:01 is written as 12:00:01 AM,
    // 12:59:59 stays 12 with PM, and 13:05:07 becomes 01:05:07 PM.
    const QDateTime samples[] = { QDateTime(QDate(2026, 12, 15), QTime(13, 5, 7)),
        QDateTime(QDate(2026, 1, 3), QTime(0, 0, 1)), QDateTime(QDate(2025, 6, 30), QTime(12, 59, 59)),
        QDateTime(QDate(1999, 12, 31), QTime(23, 59, 0)) };
    // The zone may be GMT or a numeric offset because it depends on the machine running the test.
    const QRegularExpression form(QStringLiteral(
        "^(Mon|Tue|Wed|Thu|Fri|Sat|Sun), \\d\\d (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \\d{4} "
        "(0[1-9]|1[0-2]):\\d\\d:\\d\\d (AM|PM) (GMT|[+-]\\d{4})$"));
    for (const QDateTime &when : samples) {
        CRSS_Date date;
        date.setDateTime(when);
        const QString text = date.Format();
        EXPECT_TRUE(form.match(text).hasMatch()) << text.toStdString();
        CRSS_Date back;
        ASSERT_TRUE(back.Parse(text)) << text.toStdString();
        EXPECT_EQ(back.toDateTime(), when) << text.toStdString();
        CRSS_Date stored;
        ASSERT_TRUE(stored.ParseStored(text)) << text.toStdString();
        EXPECT_EQ(stored.toDateTime(), when) << text.toStdString();
    }
    CRSS_Date invalid;
    invalid.setInvalid();
    EXPECT_TRUE(invalid.Format().isEmpty());
}

TEST(RssDateStored, OldLocaleTextsReadAsLocalTime)
{
    CRSS_Date date;
    // Month comes first here. With no zone the text is taken as local time, unlike Parse, which
    // takes such a text as universal.
    ASSERT_TRUE(date.ParseStored(QStringLiteral("12/15/2026 1:05:07 PM")));
    EXPECT_EQ(date.toDateTime(), QDateTime(QDate(2026, 12, 15), QTime(13, 5, 7)));
}

TEST(RssZoneOffset, TableAndNumericForms)
{
    struct Row
    {
        const char *zone;
        bool has;
        int minutes;
    };
    // Minutes are positive east of Greenwich: "+530" is 5 * 60 + 30 = 330 and "-0230" is -150.
    // False covers a zero offset as well as an unknown or malformed zone, so GMT and "XYZ" look
    // alike to the caller.
    const Row rows[] = { { "ADT", true, 240 }, { "adt", true, 240 }, { "NDT", true, -150 },
        { "+530", true, 330 }, { "-0230", true, -150 }, { "GMT", false, 0 }, { "+0000", false, 0 },
        { "XYZ", false, 0 }, { "+12345", false, 0 }, { "CHADT", true, 825 } };
    for (const Row &r : rows) {
        int minutes = 0;
        EXPECT_EQ(RssZoneOffset(QString::fromLatin1(r.zone), &minutes), r.has) << r.zone;
        // On false the content of minutes is left open.
        if (r.has) {
            EXPECT_EQ(minutes, r.minutes) << r.zone;
        }
    }
}
