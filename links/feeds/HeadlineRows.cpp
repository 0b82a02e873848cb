/*
 * Turns a headline into the texts of its list row and orders two headlines by a chosen column.
 * Both work from the item itself: the comparison parses dates and ranks states instead of
 * comparing the row's texts, so the order doesn't depend on the locale's date format. Formatted
 * dates can be kept in a cache that the caller owns and passes in for many rows.
 */
#include "links/feeds/HeadlineRows.h"

#include "links/feeds/RSS_Feed.h"

#include <QLocale>

namespace {

int sign(int value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

int compareText(const QString &a, const QString &b)
{
    return sign(QString::compare(a, b, Qt::CaseInsensitive));
}

int compareDates(double a, double b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

// A publication date text as a date; false when it does not parse.
bool publishedDate(const QString &text, double *date)
{
    // On false the output is left untouched. A text that parses to date 0 counts as not parsed.
    if (text.isEmpty())
        return false;
    CRSS_Date parsed(0, pf::OleDate::null);
    if (!parsed.Parse(text) || !parsed.isValid() || parsed.m_dt.date == 0)
        return false;
    *date = parsed.m_dt.date;
    return true;
}

QString localDateTime(double date)
{
    const QDateTime when = pf::fromOleDate(date);
    return when.isValid() ? QLocale().toString(when, QLocale::ShortFormat) : QString();
}

} // namespace

// Ascending order is read 1, unread 2, important unread 4, important read 5, so important
// headlines stay together after the others.
int HeadlineStateRank(pf::u32 flags)
{
    const bool read = flags & kHeadlineRead;
    const bool important = flags & kHeadlineImportant;
    return read ? (important ? 5 : 1) : (important ? 4 : 2);
}

void MakeHeadlineRowTexts(const CRSS_Item &item, const QString &fallbackDate,
    QString (&texts)[HeadlineColumnCount], HeadlineDateCache *cache)
{
    texts[ColumnState].clear();
    texts[ColumnTitle] = item.GetSummary(5);
    const double received = item.received.isValid() ? item.received.m_dt.date : 0;
    // 0 stands for no received date and leaves the cell empty.
    if (received == 0) {
        texts[ColumnReceived].clear();
    } else if (cache) {
        auto it = cache->received.find(received);
        if (it == cache->received.end())
            it = cache->received.insert(received, localDateTime(received));
        texts[ColumnReceived] = *it;
    } else {
        texts[ColumnReceived] = localDateTime(received);
    }
    const QString &own = item.texts[CRSS_Item::PubDate];
    // The fallback only fills the cell; CompareHeadlines looks at the item's own date.
    const QString &text = own.isEmpty() ? fallbackDate : own;
    const auto format = [](const QString &t) {
        double published = 0;
        return publishedDate(t, &published) ? localDateTime(published) : QString();
    };
    if (cache) {
        auto it = cache->published.find(text);
        // A text that doesn't parse is stored as an empty result, so it is not parsed again for
        // the next row.
        if (it == cache->published.end())
            it = cache->published.insert(text, format(text));
        texts[ColumnPublished] = *it;
    } else {
        texts[ColumnPublished] = format(text);
    }
    texts[ColumnAuthor] = item.texts[CRSS_Item::Author];
    texts[ColumnCategory] = item.texts[CRSS_Item::Category];
    texts[ColumnLink] = item.link();
    texts[ColumnComment] = item.texts[CRSS_Item::Comments];
}

int CompareHeadlines(const CRSS_Item *a, const CRSS_Item *b, int kind)
{
    // A missing item compares equal to anything.
    if (!a || !b)
        return 0;
    switch (kind) {
    case ColumnState:
        return sign(HeadlineStateRank(a->flags) - HeadlineStateRank(b->flags));
    case ColumnTitle:
        return compareText(a->GetSummary(5), b->GetSummary(5));
    case ColumnReceived:
        return compareDates(a->received.isValid() ? a->received.m_dt.date : 0,
            b->received.isValid() ? b->received.m_dt.date : 0);
    case ColumnPublished: {
        double da = 0, db = 0;
        const bool va = publishedDate(a->texts[CRSS_Item::PubDate], &da);
        const bool vb = publishedDate(b->texts[CRSS_Item::PubDate], &db);
        if (va && vb)
            return compareDates(da, db);
        // A headline with a readable date comes before one without, and two without are ordered by
        // title.
        if (va != vb)
            return va ? -1 : 1;
        return compareText(a->GetSummary(5), b->GetSummary(5));
    }
    case ColumnAuthor:
        return compareText(a->texts[CRSS_Item::Author], b->texts[CRSS_Item::Author]);
    case ColumnCategory:
        return compareText(a->texts[CRSS_Item::Category], b->texts[CRSS_Item::Category]);
    case ColumnLink:
        return compareText(a->link(), b->link());
    case ColumnComment:
        return compareText(a->texts[CRSS_Item::Comments], b->texts[CRSS_Item::Comments]);
    default:
        return 0;
    }
}
