/*
 * Turns the date texts of feeds and of the store into local day counts and back. Parse cuts a text
 * into a date part, which the date parser reads, and a zone part, which RssZoneOffset turns into
 * minutes; it goes through universal time to the system zone and keeps only the local fields.
 * Format and FormatRfc822Date share one formatter, which works the zone suffix out anew from those
 * fields, as the value itself holds no zone. Both directions use the same system zone, cached per
 * thread.
 */
#include "links/feeds/RSS_Date.h"

#include "desktop/text/DateTimeParser.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <cstdlib>
#include <string>

namespace {

// Minutes count east of universal time; names are in upper case because RssZoneOffset compares
// them with the upper-cased text.
struct ZoneRow
{
    const char *name;
    int minutes;
};

// Searched in order: the first row of a name wins ("ADT" is +0400).
constexpr ZoneRow kZones[] = {
    { "GMT", 0 },
    { "ACDT", 630 },
    { "ACIT", 480 },
    { "ACST", 570 },
    { "ACT", -300 },
    { "ADT", 240 },
    { "ADT", -180 },
    { "AEDT", 660 },
    { "AEST", 600 },
    { "AFT", 270 },
    { "AKDT", -480 },
    { "AKST", -540 },
    { "AMDT", 300 },
    { "AMST", -180 },
    { "AMT", -240 },
    { "ANAST", 780 },
    { "ANAT", 720 },
    { "ART", -180 },
    { "AST", -240 },
    { "AZODT", 0 },
    { "AZOST", -60 },
    { "AZST", 300 },
    { "AZT", 240 },
    { "BIT", -720 },
    { "BDT", 480 },
    { "BIOT", 360 },
    { "BOT", -240 },
    { "BRST", -120 },
    { "BRT", -180 },
    { "BST", 60 },
    { "BTT", 360 },
    { "CAST", 300 },
    { "CAT", 120 },
    { "CCT", 390 },
    { "CDT", -300 },
    { "CEDT", 120 },
    { "CET", 60 },
    { "CGST", -120 },
    { "CGT", -180 },
    { "CHADT", 825 },
    { "CHAST", 765 },
    { "CIST", -480 },
    { "CIT", 480 },
    { "CKDT", 360 },
    { "CKST", 300 },
    { "CKT", -600 },
    { "CLDT", -180 },
    { "CLST", -240 },
    { "COT", -300 },
    { "CST", -360 },
    { "CVT", -60 },
    { "CXT", 420 },
    { "DAVT", 420 },
    { "DTAT", 600 },
    { "EADT", -300 },
    { "EAST", -360 },
    { "EAT", 180 },
    { "ECT", -300 },
    { "EDT", -240 },
    { "EEST", 180 },
    { "EET", 120 },
    { "EGT", -60 },
    { "EGST", 0 },
    { "EIT", 540 },
    { "EKDT", 420 },
    { "EKST", 360 },
    { "EST", -300 },
    { "FJT", 720 },
    { "FKDT", -180 },
    { "FKST", -240 },
    { "FNT", -120 },
    { "GALT", -360 },
    { "GIT", -540 },
    { "GEDT", 240 },
    { "GEST", 180 },
    { "GFT", -180 },
    { "GMT", 0 },
    { "GILT", 720 },
    { "GST", 240 },
    { "GYT", -240 },
    { "HADT", -540 },
    { "HAST", -600 },
    { "HKST", 480 },
    { "HMT", 300 },
    { "ICT", 420 },
    { "IDT", 60 },
    { "IRKST", 540 },
    { "IRKT", 480 },
    { "IRDT", 270 },
    { "IRST", 210 },
    { "IST", 0 },
    { "JFDT", -180 },
    { "JFST", -240 },
    { "JST", 540 },
    { "KGST", 360 },
    { "KGT", 300 },
    { "KRAST", 480 },
    { "KRAT", 420 },
    { "KOST", 660 },
    { "KOVT", 420 },
    { "KOVST", 480 },
    { "KST", 540 },
    { "LHDT", 660 },
    { "LHST", 630 },
    { "LINT", 840 },
    { "LKT", 360 },
    { "MAGST", 720 },
    { "MAGT", 660 },
    { "MIT", -570 },
    { "MHT", 720 },
    { "MAWT", 360 },
    { "MNT", 480 },
    { "MNST", 540 },
    { "MSDT", 240 },
    { "MSST", 180 },
    { "MDT", -360 },
    { "MST", -420 },
    { "MUT", 240 },
    { "MVT", 300 },
    { "MYT", 480 },
    { "NCT", 660 },
    { "NDT", -150 },
    { "NFT", 690 },
    { "NMIT", 600 },
    { "NPT", 345 },
    { "NRT", 720 },
    { "NOVST", 420 },
    { "NOVT", 360 },
    { "NST", -210 },
    { "NUT", -660 },
    { "NZDT", 780 },
    { "NZST", 720 },
    { "OMSST", 420 },
    { "OMST", 360 },
    { "PDT", -420 },
    { "PETST", 780 },
    { "PET", -300 },
    { "PETT", 720 },
    { "PGT", 600 },
    { "PHOT", 780 },
    { "PHT", 480 },
    { "PIT", 480 },
    { "PKT", 300 },
    { "PMDT", -120 },
    { "PMST", -180 },
    { "PONT", 660 },
    { "PST", -480 },
    { "PWT", 540 },
    { "PYST", -180 },
    { "PYT", -240 },
    { "RET", 240 },
    { "ROTT", -180 },
    { "SAMST", 300 },
    { "SAMT", 240 },
    { "SAST", 120 },
    { "SBT", 660 },
    { "SCDT", 780 },
    { "SCST", 720 },
    { "SCT", 240 },
    { "SEST", 60 },
    { "SEWST", 525 },
    { "SGT", 480 },
    { "SIT", 480 },
    { "SLT", 0 },
    { "SRT", -180 },
    { "SST", -660 },
    { "SYST", 180 },
    { "SYT", 120 },
    { "TAHT", -600 },
    { "TFT", 300 },
    { "TJT", 300 },
    { "TKT", -600 },
    { "TMT", 300 },
    { "TOT", 780 },
    { "TPT", 540 },
    { "TRUT", 600 },
    { "TVT", 720 },
    { "TWT", 480 },
    { "UTC", 0 },
    { "UYT", -180 },
    { "UYST", -120 },
    { "UZT", 300 },
    { "VET", -240 },
    { "VLAST", 660 },
    { "VLAT", 600 },
    { "VOST", 360 },
    { "VUT", 660 },
    { "WAST", 120 },
    { "WAT", 60 },
    { "WEST", 60 },
    { "WET", 0 },
    { "WFT", 720 },
    { "WIT", 420 },
    { "WKDT", 300 },
    { "WKST", 240 },
    { "WST", 480 },
    { "YAKST", 600 },
    { "YAKT", 540 },
    { "YAPT", 600 },
    { "YEKST", 360 },
    { "YEKT", 300 },
};

// Fixed English names, so the texts do not change with the locale; dayOfWeek() and month() count
// from 1, hence the index less one.
const char *const kDays[] = { "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun" };
const char *const kMonths[]
    = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };

// The system's zone, looked up again only when TZ changes: headlines are
// read and written by the hundred thousand, and QTimeZone::systemTimeZone()
// reads the zone's files at each call, as local QDateTimes make the C library
// look at the zone file at each conversion. Invalid when Qt cannot read the
// zone; the callers then take the local-time road.
const QTimeZone &systemZone()
{
    // The two markers stand for "not looked up yet" and "TZ not set", so the first call on a
    // thread looks the zone up and an unset TZ differs from an empty one. Being per thread, the
    // cache needs no lock.
    thread_local std::string seen = "\x01";
    thread_local QTimeZone zone;
    const char *tz = std::getenv("TZ");
    const std::string now = tz ? std::string(tz) : std::string("\x02");
    if (now != seen) {
        seen = now;
        zone = QTimeZone::systemTimeZone();
    }
    return zone;
}

// Minutes east of universal time of a date and time in the system zone.
int localOffsetMinutes(const QDateTime &fields)
{
    // Only the argument's date and time fields are used, read as wall-clock time in the system
    // zone, so summer time follows the date itself. Seconds become whole minutes: 3600 gives 60.
    const QTimeZone &zone = systemZone();
    if (!zone.isValid())
        return QTimeZone::systemTimeZone().offsetFromUtc(QDateTime(fields.date(), fields.time())) / 60;
    return zone.offsetFromUtc(QDateTime(fields.date(), fields.time(), zone)) / 60;
}

bool isAmPm(QStringView word)
{
    return word.compare(u"AM", Qt::CaseInsensitive) == 0 || word.compare(u"PM", Qt::CaseInsensitive) == 0;
}

} // namespace

QDateTime CRSS_Date::toDateTime() const
{
    return isValid() ? pf::fromOleDate(m_dt.date) : QDateTime();
}

void CRSS_Date::setDateTime(const QDateTime &local)
{
    // An invalid argument changes the status alone; the old day count stays in m_dt, so readers
    // must look at the status first.
    if (!local.isValid()) {
        setInvalid();
        return;
    }
    m_dt.date = pf::toOleDate(local);
    m_dt.status = pf::OleDate::valid;
}

void CRSS_Date::setNow()
{
    m_dt.date = pf::oleDateNow();
    m_dt.status = pf::OleDate::valid;
}

namespace {

// The day, date, time and numeric zone; the program's own form puts the hour
// on a 12-hour clock with AM/PM after the seconds, RFC 822 on a 24-hour one.
QString formatDate(const CRSS_Date &date, bool twelveHour)
{
    if (!date.isValid())
        return QString();
    const QDateTime when = pf::fromOleDateFields(date.m_dt.date);
    if (!when.isValid())
        return QString();
    const int offset = localOffsetMinutes(when);
    // An offset of -210 gives 210 without its sign, then 3 hours and 30 minutes, so the suffix is
    // " -0330". Zero is written as GMT, which Parse takes as universal time.
    const int absolute = offset < 0 ? -offset : offset;
    const QString suffix = offset == 0
        ? QStringLiteral(" GMT")
        : QString::asprintf(" %c%02i%02i", offset < 0 ? '-' : '+', absolute / 60, absolute % 60);
    const QDate d = when.date();
    const QTime t = when.time();
    // On the 12-hour clock hours 0 and 12 both show as 12, and 13 shows as 1; AM or PM tells them
    // apart.
    const int hour = !twelveHour ? t.hour() : (t.hour() % 12 == 0 ? 12 : t.hour() % 12);
    QString text = QString::asprintf("%s, %02d %s %04d %02d:%02d:%02d", kDays[d.dayOfWeek() - 1], d.day(),
        kMonths[d.month() - 1], d.year(), hour, t.minute(), t.second());
    if (twelveHour)
        text += t.hour() < 12 ? QLatin1String(" AM") : QLatin1String(" PM");
    return text + suffix;
}

} // namespace

QString CRSS_Date::Format() const
{
    return formatDate(*this, true);
}

QString FormatRfc822Date(const CRSS_Date &date)
{
    return formatDate(date, false);
}

// A false result leaves *minutes alone. Names are tried only for a text without a sign; one that
// is not in the table goes on to the digits, so "0530" reads as 330, east.
bool RssZoneOffset(const QString &zoneText, int *minutes)
{
    const QString zone = zoneText.toUpper();
    QStringView rest(zone);
    bool negative = false;
    if (!zone.startsWith(u'+') && !zone.startsWith(u'-')) {
        for (const ZoneRow &row : kZones) {
            if (zone == QLatin1String(row.name)) {
                if (row.minutes == 0)
                    return false;
                *minutes = row.minutes;
                return true;
            }
        }
    } else {
        negative = zone.startsWith(u'-');
        rest = rest.mid(1);
    }
    int hours = 0;
    int mins = 0;
    bool okH = false;
    bool okM = false;
    // Three digits are one for the hour and two for the minutes: "-330" gives 3 and 30, so -210.
    // Four are two and two: "+0545" gives 345. Any other length leaves both marks false.
    if (rest.size() == 3) {
        hours = rest.left(1).toInt(&okH);
        mins = rest.mid(1).toInt(&okM);
    } else if (rest.size() == 4) {
        hours = rest.left(2).toInt(&okH);
        mins = rest.mid(2).toInt(&okM);
    }
    // toInt accepts a sign of its own, so "+-130" would read as hour -1; the range test turns it
    // away.
    if (!okH || !okM || hours < 0 || mins < 0 || (hours == 0 && mins == 0))
        return false;
    *minutes = (negative ? -1 : 1) * (hours * 60 + mins);
    return true;
}

bool CRSS_Date::Parse(const QString &input)
{
    if (input.isEmpty())
        return false;
    // Whatever stands before the first digit, such as "Tue, ", is skipped, so the day name is
    // never checked against the date.
    qsizetype firstDigit = 0;
    while (firstDigit < input.size() && !input[firstDigit].isDigit())
        ++firstDigit;
    if (firstDigit == input.size())
        return false;
    const QString text = input.mid(firstDigit);

    // The zone follows the seconds; an AM/PM marker is only the word right
    // after them (a zone such as "AMST" keeps its letters).
    qsizetype zoneStart = text.size();
    const qsizetype colon = text.lastIndexOf(u':');
    // In "15 Dec 2026 01:05:07 PM +0100" the last colon is at 17 and the blank after the seconds
    // at 20. The word after it is PM, so the zone start moves to 24, the plus sign, and PM stays
    // with the time. A text without that blank has no zone part.
    if (colon >= 0 && text.size() - colon - 1 >= 2 && colon + 3 < text.size() && text[colon + 3] == u' ') {
        zoneStart = colon + 3;
        const QStringView after = QStringView(text).mid(colon + 4);
        const qsizetype wordEnd = after.indexOf(u' ');
        const QStringView word = wordEnd < 0 ? after : after.left(wordEnd);
        if (isAmPm(word))
            zoneStart = wordEnd < 0 ? text.size() : colon + 4 + wordEnd + 1;
    }
    QDate date;
    QTime time;
    if (!CDateTimeParser::parseDateText(QStringView(text).left(zoneStart), &date, &time) || !date.isValid()) {
        setInvalid();
        return false;
    }
    // The fields are first labelled as universal time, with midnight for a missing time; the zone
    // is taken off afterwards.
    QDateTime universal(date, time.isValid() ? time : QTime(0, 0), Qt::UTC);
    int offset = 0;
    // An offset east of universal time is subtracted: 13:05:07 with 60 minutes becomes 12:05:07.
    // Unknown and missing zones leave the time as it is.
    if (RssZoneOffset(text.mid(zoneStart).trimmed(), &offset))
        universal = universal.addSecs(-qint64(offset) * 60);
    const QTimeZone &zone = systemZone();
    const QDateTime local = zone.isValid() ? universal.toTimeZone(zone) : universal.toLocalTime();
    // Only the fields go into the date: no second zone look-up.
    setDateTime(QDateTime(local.date(), local.time(), Qt::UTC));
    return isValid();
}

bool CRSS_Date::ParseStored(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    // A trailing " GMT" or a sign with four digits marks a text that carries its zone and needs
    // the conversion in Parse.
    static const QRegularExpression zoned(QStringLiteral("( GMT|[+-][0-9]{4})$"));
    if (zoned.match(trimmed).hasMatch())
        return Parse(trimmed);
    QDate date;
    QTime time;
    if (!CDateTimeParser::parseDateText(trimmed, &date, &time) || !date.isValid()) {
        setInvalid();
        return false;
    }
    // Without a zone the fields are local already and are stored unshifted; a date alone means
    // midnight.
    setDateTime(QDateTime(date, time.isValid() ? time : QTime(0, 0)));
    return isValid();
}
