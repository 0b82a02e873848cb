/*
 * Holds the channel texts and headlines of one feed and brings new downloads into them. Two
 * headlines are equal when all their texts match; flags and received date do not count, and
 * adding, replacing and removing by headline search by that rule. MergeItems instead pairs
 * headlines by title or description, then sets their New, Old and Read states. Moving headlines
 * between feeds leaves null entries behind, so the walks skip them. PackHeadline and
 * UnpackHeadline turn a headline into a block of zero-ended texts and back, and FindHeadlines
 * gives its hits in that form.
 */
#include "links/feeds/RSS_Feed.h"

#include "links/feeds/FeedCodes.h"
#include "links/feeds/FeedFiles.h"

#include "desktop/helpers/HtmlToText.h"

#include <QHash>

#include <cstring>

namespace {

const QString &keyOf(const CRSS_Item &item)
{
    return item.title().isEmpty() ? item.description() : item.title();
}

int confirmReplace(const HeadlineReplaceConfirm &confirm, QWidget *owner, const CRSS_Item &existing,
    const CRSS_Item &incoming)
{
    if (confirm)
        return confirm(owner, existing, incoming);
    // A caller that gives no question (headless) answers Cancel.
    return ReplaceCancel;
}

// Searches from the end, so of several equal headlines the last one is found; -1 when there is
// none.
qsizetype lastEqual(const CRSS_ItemArray &items, const CRSS_Item &item)
{
    for (qsizetype i = qsizetype(items.size()) - 1; i >= 0; --i)
        if (items[size_t(i)] && items[size_t(i)]->IsEqual(item))
            return i;
    return -1;
}

QDate dayOf(double date)
{
    return pf::fromOleDate(date).date();
}

} // namespace

// ---------------------------------------------------------------- CRSS_Item

CRSS_Item &CRSS_Item::operator=(const CRSS_Item &other)
{
    if (this != &other) {
        for (int i = 0; i < TextCount; ++i)
            texts[i] = other.texts[i];
        // mergeMark is not copied: MergeItems assigns an incoming headline over a stored one and
        // sets the mark itself afterwards.
        received = other.received;
        flags = other.flags;
    }
    return *this;
}

bool CRSS_Item::IsEqual(const CRSS_Item &other) const
{
    for (int i = 0; i < TextCount; ++i)
        if (texts[i] != other.texts[i])
            return false;
    return true;
}

// A "<" that no ">" follows is ordinary text, so "a < b" stays whole; otherwise everything from
// "<" to the next ">" goes.
QString RemoveTags(const QString &text)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == u'<') {
            const qsizetype close = text.indexOf(u'>', i + 1);
            if (close >= 0) {
                i = close + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

QString CRSS_Item::GetSummary(int wordLimit) const
{
    QString text = title();
    // The word limit applies only to a description that stands in for a missing title. With a
    // limit of 0 an untitled headline has an empty summary.
    if (text.isEmpty() && wordLimit > 0) {
        text = description();
        text.replace(u'\n', u' ');
        text.remove(u'\r');
        while (text.contains(QLatin1String("  ")))
            text.replace(QLatin1String("  "), QLatin1String(" "));
        if (!text.isEmpty()) {
            CHtmlToText converter;
            text = converter.GetText(text);
            while (!text.isEmpty() && text.back().isSpace())
                text.chop(1);
        }
        qsizetype cut = 0;
        for (int i = 0; i < wordLimit; ++i) {
            const qsizetype blank = text.indexOf(u' ', cut + 1);
            if (blank < 0)
                break;
            cut = blank;
        }
        if (cut > 0)
            text = text.left(cut) + QStringLiteral(" (...)");
    }
    return RemoveTags(text.trimmed());
}

QByteArray CRSS_Item::PackHeadline(const QString &charset, const QString *extra) const
{
    // The parts become bytes first, because the block is measured in UTF-8 bytes and not in
    // characters. UnpackHeadline relies on their order: texts, date, flags.
    QList<QByteArray> parts;
    for (const QString &t : texts)
        parts << t.toUtf8();
    // The store's own date text, so a block reads back whatever the locale.
    parts << received.Format().toUtf8() << QString::asprintf("0x%08X", flags).toLatin1() << charset.toUtf8();
    if (extra)
        parts << extra->toUtf8();
    qsizetype total = 0;
    for (const QByteArray &p : parts)
        total += p.size();
    // The block starts out zeroed and is larger than the parts, so stepping one byte past each
    // part leaves a zero as its end: a part of 5 bytes moves the position by 6.
    QByteArray block(2 * (total + 17 + 2), '\0');
    char *at = block.data();
    for (const QByteArray &p : parts) {
        std::memcpy(at, p.constData(), size_t(p.size()));
        at += p.size() + 1;
    }
    return block;
}

bool CRSS_Item::UnpackHeadline(QByteArrayView block)
{
    qsizetype pos = 0;
    // Gives the text up to the next zero byte and steps over that byte; past the end of the block
    // it gives empty texts, so a short block leaves the remaining fields empty.
    auto next = [&]() {
        if (pos >= block.size())
            return QString();
        qsizetype end = pos;
        while (end < block.size() && block[end] != '\0')
            ++end;
        const QString s = QString::fromUtf8(block.sliced(pos, end - pos));
        pos = end + 1;
        return s;
    };
    for (QString &t : texts)
        t = next();
    const QString date = next();
    received = CRSS_Date();
    // A fresh date is valid, and ParseStored leaves it so for an empty text, hence the explicit
    // setInvalid().
    if (!received.ParseStored(date))
        received.setInvalid();
    const QString flagText = next();
    bool ok = false;
    // The flags need the 0x that PackHeadline writes: "0x00000005" gives 5. Without it, or when
    // the rest is no hex number, ok is false and the flags become 0.
    flags = flagText.startsWith(QLatin1String("0x")) ? flagText.mid(2).toUInt(&ok, 16) : 0;
    if (!ok)
        flags = 0;
    return next().isEmpty();
}

// ------------------------------------------------------------- CRSS_Channel

void CRSS_Channel::Clear()
{
    for (QString &t : texts)
        t.clear();
}

bool CRSS_Channel::IsEqual(const CRSS_Channel &other) const
{
    for (int i = 0; i < TextCount; ++i)
        if (texts[i] != other.texts[i])
            return false;
    return true;
}

// ---------------------------------------------------------------- CRSS_Feed

CRSS_Feed::CRSS_Feed(const QString &url, const QString &itemFile)
    : m_url(url)
    , m_itemFile(itemFile)
{
    EnsureFeedFileMapLoaded();
}

CRSS_Feed::~CRSS_Feed() = default;

void CRSS_Feed::Clear()
{
    m_rawText.clear();
    m_channel.Clear();
    m_items.clear();
    m_loaded = false;
    m_updateDate.setInvalid();
}

CRSS_Feed &CRSS_Feed::operator=(const CRSS_Feed &other)
{
    if (this == &other)
        return *this;
    m_url = other.m_url;
    m_itemFile = other.m_itemFile;
    m_rawText = other.m_rawText;
    m_updateDate = other.m_updateDate;
    m_channel = other.m_channel;
    m_encoding = other.m_encoding;
    m_loaded = other.m_loaded;
    // Headlines are copied one by one, since each list owns its own. Null entries are dropped, so
    // positions in the copy can differ from the source.
    m_items.clear();
    m_items.reserve(other.m_items.size());
    for (const auto &item : other.m_items)
        if (item)
            m_items.push_back(std::make_unique<CRSS_Item>(*item));
    return *this;
}

int CRSS_Feed::CopyFrom(const CRSS_Feed *other)
{
    if (!other)
        return 0;
    *this = *other;
    return 1;
}

// The headline changes hands only when 1 comes back; after 0 the caller's pointer still holds it.
// An equal one is replaced where it stands, a new one goes to the front.
int CRSS_Feed::AddItem(
    std::unique_ptr<CRSS_Item> &item, QWidget *owner, const HeadlineReplaceConfirm &confirm)
{
    if (!item)
        return 0;
    const qsizetype at = lastEqual(m_items, *item);
    if (at >= 0) {
        const int answer = confirmReplace(confirm, owner, *m_items[size_t(at)], *item);
        if (answer != ReplaceYes && answer != ReplaceYesToAll)
            return 0;
        m_items[size_t(at)] = std::move(item);
        return 1;
    }
    m_items.insert(m_items.begin(), std::move(item));
    return 1;
}

// Works in two passes: replacements, which may need a question, then new headlines at the end of
// the list. Cancel ends the call with the replacements made so far and adds nothing; NoToAll ends
// only the first pass.
int CRSS_Feed::AddItems(
    CRSS_Feed *other, pf::u32 clearFlags, QWidget *owner, const HeadlineReplaceConfirm &confirm)
{
    if (!other)
        return FeedMissingArgument;
    int count = 0;
    int last = ReplaceYes;
    for (auto &incoming : other->m_items) {
        if (!incoming)
            continue;
        incoming->flags &= ~clearFlags;
        const qsizetype at = lastEqual(m_items, *incoming);
        if (at < 0)
            continue;
        // Only YesToAll is remembered; after a plain Yes or No the next duplicate asks again.
        if (last != ReplaceYesToAll)
            last = confirmReplace(confirm, owner, *m_items[size_t(at)], *incoming);
        if (last == ReplaceCancel)
            return count;
        if (last == ReplaceNoToAll)
            break;
        if (last == ReplaceYes || last == ReplaceYesToAll) {
            m_items[size_t(at)] = std::move(incoming);
            ++count;
        }
    }
    // The search includes what this pass has just appended, so of two equal new headlines only the
    // first gets in.
    for (auto &incoming : other->m_items) {
        if (!incoming || lastEqual(m_items, *incoming) >= 0)
            continue;
        // Cleared here too, because NoToAll may have ended the first pass before it reached this
        // headline.
        incoming->flags &= ~clearFlags;
        m_items.push_back(std::move(incoming));
        ++count;
    }
    return count;
}

// The values of mergeMark are 0 for stored but not in the download, 1 added, 2 changed, 3 the
// same. States of paired and missing headlines are settled after the pairing, as they depend on
// the marks and the total count.
int CRSS_Feed::MergeItems(CRSS_Feed *fresh)
{
    if (!fresh)
        return FeedMissingArgument;
    bool changed = false;
    if (!m_channel.IsEqual(fresh->m_channel)) {
        m_channel = fresh->m_channel;
        changed = true;
    }
    if (m_encoding != fresh->m_encoding) {
        m_encoding = fresh->m_encoding;
        changed = true;
    }
    // Stored headlines by key, last first: the first unmatched one of a key
    // is the one the walk from the end would take.
    QHash<QString, std::vector<qsizetype>> byKey;
    byKey.reserve(qsizetype(m_items.size()));
    for (qsizetype i = qsizetype(m_items.size()) - 1; i >= 0; --i) {
        CRSS_Item *item = m_items[size_t(i)].get();
        if (!item)
            continue;
        item->mergeMark = 0;
        byKey[keyOf(*item)].push_back(i);
    }
    // Counts how many stored headlines of a key are used up, so each pairs at most once. With
    // "News" stored at 2 and 5 the list is 5, 2: the first incoming one takes 5, the second 2, and
    // a third is added.
    QHash<QString, size_t> taken;
    std::vector<std::unique_ptr<CRSS_Item>> added;
    int count = 0;
    for (auto &incoming : fresh->m_items) {
        if (!incoming)
            continue;
        const QString &key = keyOf(*incoming);
        CRSS_Item *match = nullptr;
        const auto found = byKey.constFind(key);
        if (found != byKey.constEnd()) {
            size_t &next = taken[key];
            if (next < found->size())
                match = m_items[size_t((*found)[next++])].get();
        }
        if (match && !match->IsEqual(*incoming)) {
            // A changed headline keeps the user's Important mark.
            const pf::u32 important = match->flags & kHeadlineImportant;
            *match = *incoming;
            // A changed headline becomes New and unread again, whatever flags the download gave
            // it.
            match->flags
                = ((match->flags & ~(kHeadlineStateMask | kHeadlineRead)) | kHeadlineNew | important);
            match->mergeMark = 2;
            ++count;
        } else if (match) {
            match->mergeMark = 3;
        } else {
            incoming->flags = (incoming->flags & ~(kHeadlineStateMask | kHeadlineRead)) | kHeadlineNew;
            incoming->mergeMark = 1;
            added.push_back(std::move(incoming));
            ++count;
        }
    }
    for (auto &item : m_items) {
        if (!item)
            continue;
        // A headline that the download no longer lists becomes Old. Only a real change of state
        // counts, so repeating the same download can end in FeedNothingNew.
        if (item->mergeMark == 0 && (item->flags & kHeadlineStateMask) != kHeadlineOld) {
            item->flags = (item->flags & ~kHeadlineStateMask) | kHeadlineOld;
            changed = true;
        } else if (item->mergeMark == 3 && count > 0) {
            // Unchanged headlines lose their New or Old state only if this download brought
            // something; otherwise they keep it.
            item->flags &= ~kHeadlineStateMask;
        }
    }
    if (!added.empty()) {
        // Each added headline went to the front: the last added stands first.
        CRSS_ItemArray merged;
        merged.reserve(added.size() + m_items.size());
        for (auto it = added.rbegin(); it != added.rend(); ++it)
            merged.push_back(std::move(*it));
        for (auto &item : m_items)
            merged.push_back(std::move(item));
        m_items = std::move(merged);
    }
    m_updateDate = fresh->m_updateDate;
    m_loaded = true;
    // A count of 0 means that only the channel, the encoding or Old states changed, FeedNothingNew
    // that none of them did; the update date moves on in either case.
    return (changed || count > 0) ? count : FeedNothingNew;
}

int CRSS_Feed::RemoveItem(const CRSS_Item &item)
{
    const qsizetype at = lastEqual(m_items, item);
    if (at < 0)
        return FeedMissingArgument;
    m_items.erase(m_items.begin() + at);
    return 0;
}

int CRSS_Feed::RemoveItemAt(qsizetype index)
{
    if (index < 0 || index >= qsizetype(m_items.size()))
        return FeedMissingArgument;
    m_items.erase(m_items.begin() + index);
    m_modified = true;
    return 0;
}

int CRSS_Feed::GetUnreadCount() const
{
    int n = 0;
    for (const auto &item : m_items)
        if (item && !(item->flags & kHeadlineRead))
            ++n;
    return n;
}

// The numbers overlap and need not add up to the returned total: a headline can count as new and
// as unread. Any of the pointers may be null.
int CRSS_Feed::GetCounts(int *newCount, int *unread, int *old, int *important) const
{
    int counts[4] = {};
    int total = 0;
    for (const auto &item : m_items) {
        if (!item)
            continue;
        ++total;
        counts[0] += (item->flags & 2) ? 1 : 0;
        counts[1] += (item->flags & kHeadlineRead) ? 0 : 1;
        counts[2] += (item->flags & 1) ? 1 : 0;
        counts[3] += (item->flags & kHeadlineImportant) ? 1 : 0;
    }
    if (newCount)
        *newCount = counts[0];
    if (unread)
        *unread = counts[1];
    if (old)
        *old = counts[2];
    if (important)
        *important = counts[3];
    return total;
}

bool CRSS_Feed::MarkAllNew()
{
    bool changed = false;
    for (auto &item : m_items) {
        if (item && (item->flags & kHeadlineStateMask) != kHeadlineNew) {
            item->flags = (item->flags & ~kHeadlineStateMask) | kHeadlineNew;
            changed = true;
        }
    }
    return changed;
}

int CRSS_Feed::SetAllRead(int read)
{
    int changed = 0;
    for (auto &item : m_items) {
        if (!item)
            continue;
        const pf::u32 flags = read ? (item->flags | kHeadlineRead) : (item->flags & ~kHeadlineRead);
        if (flags != item->flags) {
            item->flags = flags;
            ++changed;
        }
    }
    return changed;
}

int CRSS_Feed::FindHeadlines(const HeadlineSearchCriteria &criteria, const HeadlineMatcher &matcher,
    QList<QByteArray> *out, const QString &nodeText) const
{
    if (!out)
        return 0;
    int appended = 0;
    // One buffer for every headline's joined texts: searches run over
    // stores of many thousands.
    QString joined;
    for (const auto &item : m_items) {
        if (!item)
            continue;
        if (criteria.unreadOnly && (item->flags & kHeadlineRead))
            continue;
        const double when = item->received.m_dt.date;
        // Kind 1 compares full times and includes the limit itself; kind 2 compares calendar days,
        // so 10:00 and 23:00 of one day are equal, and its range takes in both end days.
        if (criteria.dateKind == 1) {
            if (criteria.comparison == 0 && !(when <= criteria.date1))
                continue;
            if (criteria.comparison == 1 && !(when >= criteria.date1))
                continue;
        } else if (criteria.dateKind == 2) {
            const QDate day = dayOf(when);
            const QDate first = dayOf(criteria.date1);
            const QDate second = dayOf(criteria.date2);
            const bool keep = criteria.comparison == 0 ? day == first
                : criteria.comparison == 1             ? day < first
                : criteria.comparison == 2             ? day > first
                : criteria.comparison == 3             ? (day >= first && day <= second)
                                                       : true;
            if (!keep)
                continue;
        }
        // A search by date alone needs no text match; without a date rule the matcher is asked
        // even for an empty search text.
        if (!criteria.text.isEmpty() || criteria.dateKind == 0) {
            joined.resize(0);
            auto join = [&](pf::u32 bit, const QString &text) {
                if (!(criteria.fields & bit))
                    return;
                // The blank keeps a word from running across two fields. It is added even before
                // an empty text.
                if (bit != HeadlineSearchCriteria::Title)
                    joined += u' ';
                joined += text;
            };
            join(HeadlineSearchCriteria::Title, item->title());
            join(HeadlineSearchCriteria::Description, item->description());
            join(HeadlineSearchCriteria::Link, item->link());
            join(HeadlineSearchCriteria::Author, item->texts[CRSS_Item::Author]);
            // The matcher returns 0 for a hit; without a matcher no headline passes this step.
            if (joined.isEmpty() || !matcher || matcher(joined, 0) != 0)
                continue;
        }
        out->append(item->PackHeadline(m_encoding, &nodeText));
        ++appended;
    }
    return appended;
}
