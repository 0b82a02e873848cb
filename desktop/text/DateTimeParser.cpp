/*
 * Reads a date text in two layers. Parse trims the text, cuts off the zone and hands the rest to
 * parseDateText, which splits it into numbers, words and a time and then decides which number is
 * day, month or year. Parse then moves the result to UTC by the zone and on to local time, or
 * keeps it as it stands when there is no zone. The stored value is assigned after the last check
 * that can fail.
 */
#include "desktop/text/DateTimeParser.h"

#include <QList>

#include <ctime>

namespace {

bool isDigit(QChar c)
{
    // ASCII digits only: QChar::isDigit also accepts other scripts' digits, for which subtracting
    // '0' would give wrong values.
    return c >= u'0' && c <= u'9';
}

// Reads a decimal field of at most `width` characters as scanf's "%Nd" does:
// blanks skipped, an optional sign counted in the width, at least one digit.
bool scanField(QStringView text, qsizetype *pos, int width, int *out)
{
    qsizetype p = *pos;
    while (p < text.size() && text[p].isSpace())
        ++p;
    const qsizetype start = p;
    bool negative = false;
    if (p < text.size() && (text[p] == u'+' || text[p] == u'-')) {
        negative = text[p] == u'-';
        ++p;
    }
    int value = 0;
    qsizetype digits = 0;
    // The width counts from the sign but not from the skipped blanks. Two reads of width 2 over
    // "0530" give 5 and then 30, because the position carries over.
    while (p < text.size() && p - start < width && isDigit(text[p])) {
        value = value * 10 + (text[p].unicode() - u'0');
        ++p;
        ++digits;
    }
    if (!digits)
        return false;
    *out = negative ? -value : value;
    *pos = p;
    return true;
}

int monthOf(const QString &word)
{
    static const char16_t *const months[] = { u"january", u"february", u"march", u"april", u"may", u"june",
        u"july", u"august", u"september", u"october", u"november", u"december" };
    const QString w = word.toLower();
    for (int i = 0; i < 12; ++i) {
        const QStringView full(months[i]);
        // Full names and three-letter forms match; "sept" is the one four-letter short form. "Jun"
        // matches at index 5 and gives 6, and 0 is left to mean no month.
        if (w == full || (w.size() == 3 && full.startsWith(w)) || (i == 8 && w == u"sept"))
            return i + 1;
    }
    return 0;
}

bool isWeekday(const QString &word)
{
    static const char16_t *const days[]
        = { u"monday", u"tuesday", u"wednesday", u"thursday", u"friday", u"saturday", u"sunday" };
    const QString w = word.toLower();
    for (const char16_t *d : days) {
        const QStringView full(d);
        if (w == full || (w.size() == 3 && full.startsWith(w)))
            return true;
    }
    return false;
}

int fullYear(int year, qsizetype digits)
{
    // The count of typed digits decides, not the value: "0003" stays year 3, while "03" becomes
    // 2003.
    if (digits > 2)
        return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

// A number of the date with its typed length, which the value alone loses and which helps to tell
// a year from a day.
struct Number
{
    int value;
    qsizetype digits;
};

} // namespace

CDateTimeParser::CDateTimeParser()
    : m_value(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC)
{
}

void CDateTimeParser::SubtractSpan(qint64 seconds)
{
    m_value = m_value.addSecs(-seconds);
}

void CDateTimeParser::AddSpan(qint64 seconds)
{
    m_value = m_value.addSecs(seconds);
}

bool CDateTimeParser::parseDateText(QStringView text, QDate *dateOut, QTime *timeOut)
{
    QList<Number> numbers;
    int month = 0;
    // An hour of -1 means that no time was seen; midnight is a real 0.
    int hour = -1, minute = 0, second = 0;
    int meridiem = 0; // 1 AM, 2 PM
    const qsizetype n = text.size();
    qsizetype p = 0;
    while (p < n) {
        const QChar c = text[p];
        // Separators are skipped without being recorded, so "-" is no sign here and only the order
        // of the numbers counts.
        if (c.isSpace() || c == u',' || c == u'/' || c == u'-' || c == u'.') {
            ++p;
            continue;
        }
        if (isDigit(c)) {
            qsizetype e = p;
            int value = 0;
            // Nine digits at most keep the value within an int; a tenth digit fails the text.
            while (e < n && isDigit(text[e]) && e - p < 9)
                value = value * 10 + (text[e++].unicode() - u'0');
            if (e < n && isDigit(text[e]))
                return false; // absurdly long number
            if (e < n && text[e] == u':') {
                // A time: h:m[:s[.fraction]].
                if (hour >= 0)
                    return false;
                hour = value;
                int fields[2] = { 0, 0 };
                int count = 0;
                while (count < 2 && e < n && text[e] == u':') {
                    qsizetype f = e + 1;
                    int v = 0;
                    while (f < n && isDigit(text[f]) && f - e <= 2)
                        v = v * 10 + (text[f++].unicode() - u'0');
                    // A colon must be followed by a digit, so "12:" is refused.
                    if (f == e + 1)
                        return false;
                    fields[count++] = v;
                    e = f;
                }
                minute = fields[0];
                second = fields[1];
                if (count == 2 && e < n && text[e] == u'.') {
                    ++e;
                    while (e < n && isDigit(text[e]))
                        ++e; // fractions of a second are dropped
                }
                p = e;
                continue;
            }
            numbers.append({ value, e - p });
            p = e;
            continue;
        }
        if (c.isLetter()) {
            qsizetype e = p;
            while (e < n && text[e].isLetter())
                ++e;
            const QString word = text.mid(p, e - p).toString();
            p = e;
            const QString lower = word.toLower();
            if (lower == u"am" || lower == u"pm") {
                if (meridiem)
                    return false;
                meridiem = lower == u"am" ? 1 : 2;
            } else if (const int m = monthOf(word)) {
                if (month)
                    return false;
                month = m;
            } else if (!isWeekday(word)) {
                // Any other word fails the whole text, zone names such as "GMT" included, which is
                // why Parse cuts the zone off first.
                return false;
            }
            continue;
        }
        return false;
    }

    if (meridiem) {
        // A mark without a time fails here too, as the hour is still -1. The remainder maps 12 AM
        // to 0, 12 PM to 12 and 3 PM to 15.
        if (hour < 1 || hour > 12)
            return false;
        hour = (hour % 12) + (meridiem == 2 ? 12 : 0);
    }
    const QTime time = hour < 0 ? QTime(0, 0) : QTime(hour, minute, second);
    if (!time.isValid())
        return false;

    const int thisYear = QDate::currentDate().year();
    int year = 0, day = 0;
    if (month) {
        if (numbers.size() == 2) {
            // With the month named, the year may stand on either side: "10 Jun 2003" and "2003 Jun
            // 10" give the same date. If neither number looks like a year, the second is taken:
            // "Jun 10 03" is 2003.
            const bool firstIsYear = numbers[0].digits > 2 || numbers[0].value > 31;
            const Number y = firstIsYear ? numbers[0] : numbers[1];
            day = (firstIsYear ? numbers[1] : numbers[0]).value;
            year = fullYear(y.value, y.digits);
        } else if (numbers.size() == 1) {
            // "Jun 2003" gives the first of June 2003, "Jun 10" the tenth of June in the current
            // year.
            if (numbers[0].digits > 2 || numbers[0].value > 31) {
                year = fullYear(numbers[0].value, numbers[0].digits);
                day = 1;
            } else {
                year = thisYear;
                day = numbers[0].value;
            }
        } else {
            return false;
        }
    } else if (numbers.size() == 3) {
        // A leading year means year, month, day, as in "2003-06-10".
        if (numbers[0].digits > 2 || numbers[0].value > 31) {
            year = fullYear(numbers[0].value, numbers[0].digits);
            month = numbers[1].value;
            day = numbers[2].value;
        } else {
            month = numbers[0].value;
            day = numbers[1].value;
            year = fullYear(numbers[2].value, numbers[2].digits);
            // Swapped only when month first is impossible: "25/12/2003" becomes 25 December, while
            // "10/06/2003" stays October 6.
            if (month > 12 && day <= 12)
                std::swap(month, day);
        }
    } else if (numbers.size() == 2) {
        month = numbers[0].value;
        // "6/2003" is the first of June 2003; "6/10" is June 10 of the current year.
        if (numbers[1].digits > 2 || numbers[1].value > 31) {
            year = fullYear(numbers[1].value, numbers[1].digits);
            day = 1;
        } else {
            year = thisYear;
            day = numbers[1].value;
        }
    } else if (numbers.isEmpty() && hour >= 0) {
        // A time alone lies on the automation date's day zero.
        year = 1899;
        month = 12;
        day = 30;
    } else {
        return false;
    }
    // The number tests above are rough; QDate refuses what the calendar lacks, such as April 31.
    // The outputs are written after this, so a failure leaves them untouched.
    const QDate date(year, month, day);
    if (!date.isValid())
        return false;
    *dateOut = date;
    *timeOut = time;
    return true;
}

bool CDateTimeParser::Parse(const QString &input)
{
    if (input.isEmpty())
        return false;
    // Everything before the first digit goes (weekday names and the like).
    qsizetype firstDigit = 0;
    while (firstDigit < input.size() && !isDigit(input[firstDigit]))
        ++firstDigit;
    if (firstDigit == input.size())
        return false;
    const QString text = input.mid(firstDigit);
    // A month name among the dropped words stays ("Jun 10, 2003" would
    // otherwise read as the first of October).
    QString month;
    // Stops at the first month name. In "Tue, 10 Jun 2003" the only dropped word is "Tue", so
    // nothing is put back and "Jun" is read from the text itself.
    for (qsizetype p = 0; p < firstDigit && month.isEmpty();) {
        qsizetype e = p;
        while (e < firstDigit && input[e].isLetter())
            ++e;
        if (e > p && monthOf(input.mid(p, e - p)))
            month = input.mid(p, e - p) + QLatin1Char(' ');
        p = e + 1;
    }

    // The zone follows the seconds (or the AM/PM mark after them).
    qsizetype cut = text.size();
    // The last colon stands before the seconds, or before the minutes if there are none. Skipping
    // it and two digits reaches the blank before the zone: "04:00:00 +0100" is cut after the
    // seconds.
    const qsizetype colon = text.lastIndexOf(u':');
    if (colon >= 0 && text.size() - colon - 1 >= 2) {
        qsizetype at = colon + 3;
        if (at < text.size() && text[at] == u' ') {
            for (const char16_t *mark : { u"PM", u"pm", u"AM", u"am" }) {
                const qsizetype m = text.indexOf(QStringView(mark), at);
                if (m >= 0) {
                    // Steps over the two letters and the character after them; the bound covers a
                    // mark that ends the text.
                    at = std::min(m + 3, text.size());
                    break;
                }
            }
            cut = at;
        }
    }
    QDate date;
    QTime time;
    if (!parseDateText(QString(month + text.left(cut)), &date, &time))
        return false;
    QDateTime value(date, time, Qt::UTC);

    const QString zone = text.mid(cut).trimmed();
    if (zone.isEmpty()) {
        m_value = value; // taken as local time
        return true;
    }
    // GMT needs no shift. A zone that cannot be read gets none either, so its time counts as UTC.
    if (zone.compare(u"GMT", Qt::CaseInsensitive) != 0) {
        const bool west = zone.startsWith(u'-');
        const QStringView digits
            = (zone.startsWith(u'+') || west) ? QStringView(zone).mid(1) : QStringView(zone);
        int hours = 0, minutes = 0;
        qsizetype pos = 0;
        bool read = false;
        // Three digits are h and mm, four are hh and mm: "530" and "0530" both mean 5 hours 30
        // minutes.
        if (digits.size() == 3)
            read = scanField(digits, &pos, 1, &hours) && scanField(digits, &pos, 2, &minutes);
        else if (digits.size() == 4)
            read = scanField(digits, &pos, 2, &hours) && scanField(digits, &pos, 2, &minutes);
        if (read) {
            // To UTC: a zone west of Greenwich is behind it.
            const qint64 span = qint64(hours) * 3600 + qint64(minutes) * 60;
            // 04:00 +0100 becomes 03:00 UTC, and 04:00 -0500 becomes 09:00 UTC.
            value = value.addSecs(west ? span : -span);
        }
    }
    // From UTC to local time with the zone's standard offset.
    tzset();
    // The C library's timezone, set by tzset, counts seconds west of UTC, hence the minus: one
    // hour east is -3600 and adds an hour.
    value = value.addSecs(-qint64(timezone));
    m_value = value;
    return true;
}
