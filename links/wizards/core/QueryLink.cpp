#include "links/wizards/core/QueryLink.h"

#include <algorithm>

extern const char kQueryCategoryLines[];
extern const char kQueryIndustryLines[];

namespace {

const char *const kKeys[] = { "&k=", "&k=!", "&f=", "&g=", "&b=", "&c=", "&kw=", "&lr=", "&r=!",
    "&exclude=", "&d=earliest", "&n=", "&o=rss002" };
const QLatin1StringView kEncoded[][2] = {
    { QLatin1StringView("%"), QLatin1StringView("%25") },
    { QLatin1StringView("&"), QLatin1StringView("%26") },
    { QLatin1StringView("#"), QLatin1StringView("%23") },
    { QLatin1StringView("+"), QLatin1StringView("%2B") },
};

// The position of a key's first occurrence; "&k=" skips the starts of "&k=!".
qsizetype findKey(QStringView text, QLatin1StringView key, qsizetype from = 0)
{
    for (qsizetype at = text.indexOf(key, from); at >= 0; at = text.indexOf(key, at + 1)) {
        if (key != QLatin1StringView("&k=") || !text.mid(at).startsWith(u"&k=!"))
            return at;
    }
    return -1;
}

// The value after a key, up to the next key; empty without the key.
QString valueOf(QStringView part, QLatin1StringView key, bool *found = nullptr)
{
    const qsizetype at = findKey(part, key);
    if (found)
        *found = at >= 0;
    if (at < 0)
        return QString();
    const qsizetype start = at + key.size();
    return part.mid(start, query::FindPartEnd(part, start) - start).toString();
}

QStringList words(const QString &text)
{
    return text.split(u' ', Qt::SkipEmptyParts);
}

QString encodedWords(const QString &text, QLatin1StringView joiner)
{
    QStringList list = words(text);
    for (QString &w : list)
        w = query::EncodeValue(w);
    return list.join(joiner);
}

// A headline value back into a mode and words: blanks mean all words, "|"
// any of them.
void loadWords(const QString &value, int *mode, QString *text)
{
    QStringList pieces { value };
    if (value.contains(u' ')) {
        *mode = queryAllWords;
        pieces = words(value);
    } else if (value.contains(u'|')) {
        *mode = queryAnyWords;
        pieces = value.split(u'|');
    }
    *text = query::DecodeValue(pieces.join(u' '));
}

// The first entry of a number list not smaller than the value.
int entryNotSmaller(const QStringList &list, int value, int first)
{
    for (int i = first; i < list.size(); ++i) {
        if (list[i].toInt() >= value)
            return i;
    }
    return int(list.size()) - 1;
}

} // namespace

namespace query {

int CountItems(QStringView text, QChar separator)
{
    if (text.isEmpty())
        return 0;
    const int separators = int(text.count(separator));
    return separators + (text.endsWith(separator) ? 0 : 1);
}

QString GetItem(QStringView text, QChar separator, int n)
{
    const QList<QStringView> pieces = text.split(separator);
    return n >= 1 && n <= pieces.size() ? pieces[n - 1].toString() : QString();
}

qsizetype FindPartEnd(QStringView text, qsizetype start)
{
    qsizetype end = text.size();
    for (const char *key : kKeys) {
        const qsizetype at = text.indexOf(QLatin1StringView(key), qMax<qsizetype>(start, 0));
        if (at >= 0)
            end = qMin(end, at);
    }
    return end;
}

QString EncodeValue(const QString &value)
{
    QString out = value;
    for (const auto &pair : kEncoded)
        out.replace(pair[0], pair[1]);
    return out;
}

QString DecodeValue(const QString &value)
{
    QString out = value;
    for (int i = int(std::size(kEncoded)) - 1; i >= 0; --i)
        out.replace(kEncoded[i][1], kEncoded[i][0], Qt::CaseInsensitive);
    return out;
}

} // namespace query

QString QueryKeywords::Save() const
{
    static const QLatin1StringView connectorText[]
        = { QLatin1StringView(" AND "), QLatin1StringView(" OR "), QLatin1StringView(" NOT ") };
    QString part;
    int previous = -1;
    for (int i = 0; i < int(rows.size()); ++i) {
        const Row &row = rows[size_t(i)];
        if (words(row.text).isEmpty())
            continue;
        QString group;
        if (row.mode == queryExactPhrase)
            group = QStringLiteral("(\"%1\")").arg(query::EncodeValue(row.text));
        else
            group = QStringLiteral("(%1)").arg(encodedWords(row.text,
                row.mode == queryAllWords ? QLatin1StringView(" AND ") : QLatin1StringView(" OR ")));
        if (previous >= 0)
            part += connectorText[std::clamp(connectors[size_t(previous)], 0, 2)];
        part += group;
        previous = i;
    }
    return part;
}

void QueryKeywords::Load(const QString &part)
{
    if (part.isEmpty())
        return;
    *this = QueryKeywords();
    QStringView rest(part);
    for (int i = 0; i < int(rows.size()) && rest.startsWith(u'('); ++i) {
        const qsizetype close = rest.indexOf(u')');
        QStringView group = rest.mid(1, close < 0 ? -1 : close - 1);
        rest = close < 0 ? QStringView() : rest.mid(close + 1);
        Row &row = rows[size_t(i)];
        QList<QStringView> pieces { group };
        if (group.contains(u" AND ")) {
            row.mode = queryAllWords;
            pieces = group.split(u" AND ");
        } else if (group.contains(u" OR ")) {
            pieces = group.split(u" OR ");
        } else if (group.size() >= 2 && group.startsWith(u'"') && group.endsWith(u'"')) {
            row.mode = queryExactPhrase;
            pieces = { group.mid(1, group.size() - 2) };
        }
        QStringList texts;
        for (QStringView p : pieces)
            texts << p.toString();
        row.text = query::DecodeValue(texts.join(u' '));
        if (i == int(connectors.size()))
            break;
        static const QLatin1StringView joins[]
            = { QLatin1StringView(" AND "), QLatin1StringView(" OR "), QLatin1StringView(" NOT ") };
        bool joined = false;
        for (int c = 0; c < 3 && !joined; ++c) {
            if (rest.startsWith(joins[c])) {
                connectors[size_t(i)] = c;
                rest = rest.mid(joins[c].size());
                joined = true;
            }
        }
        if (!joined)
            break;
    }
}

const QStringList &QueryHeadline::Counts()
{
    static const QStringList list { QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("15"),
        QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("40"), QStringLiteral("50") };
    return list;
}

QString QueryHeadline::Save() const
{
    QString part = QStringLiteral("&n=") + Counts().value(countIndex, QStringLiteral("30"));
    const auto joiner
        = [](int mode) { return mode == queryAllWords ? QLatin1StringView(" ") : QLatin1StringView("|"); };
    if (!words(includeWords).isEmpty())
        part += QStringLiteral("&k=") + encodedWords(includeWords, joiner(includeMode));
    if (!words(excludeWords).isEmpty())
        part += QStringLiteral("&k=!") + encodedWords(excludeWords, joiner(excludeMode));
    return part;
}

void QueryHeadline::Load(const QString &part)
{
    *this = QueryHeadline();
    if (part.size() <= 3)
        return;
    loadWords(valueOf(part, QLatin1StringView("&k=")), &includeMode, &includeWords);
    loadWords(valueOf(part, QLatin1StringView("&k=!")), &excludeMode, &excludeWords);
    bool found = false;
    const int count = valueOf(part, QLatin1StringView("&n="), &found).toInt();
    if (found)
        countIndex = count < 50 ? entryNotSmaller(Counts(), count, 0) : int(Counts().size()) - 1;
}

const QStringList &QueryAdditional::Days()
{
    static const QStringList list { QStringLiteral("any"), QStringLiteral("1"), QStringLiteral("2"),
        QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
        QStringLiteral("7"), QStringLiteral("14"), QStringLiteral("21"), QStringLiteral("30") };
    return list;
}

const QStringList &QueryAdditional::Languages()
{
    static const QStringList list { QStringLiteral("English"), QStringLiteral("Danish"),
        QStringLiteral("Dutch"), QStringLiteral("Finnish"), QStringLiteral("French"),
        QStringLiteral("German"), QStringLiteral("Italian"), QStringLiteral("Norwegian"),
        QStringLiteral("Portugese"), QStringLiteral("Spanish"), QStringLiteral("Swedish") };
    return list;
}

QString QueryAdditional::Save() const
{
    QString part;
    if (daysIndex > 0 && daysIndex < Days().size())
        part += QStringLiteral("&f=") + Days()[daysIndex];
    if (!tickers.isEmpty())
        part += QStringLiteral("&b=") + query::EncodeValue(tickers);
    if (languageIndex > 0 && languageIndex < Languages().size())
        part += QStringLiteral("&g=") + Languages()[languageIndex];
    return part;
}

void QueryAdditional::Load(const QString &part)
{
    *this = QueryAdditional();
    const int days = valueOf(part, QLatin1StringView("&f=")).toInt();
    if (days >= 1 && days <= 30)
        daysIndex = entryNotSmaller(Days(), days, 1);
    tickers = query::DecodeValue(valueOf(part, QLatin1StringView("&b=")));
    const qsizetype language = Languages().indexOf(valueOf(part, QLatin1StringView("&g=")));
    languageIndex = language > 0 ? int(language) : 0;
}

QString QueryCategories::Save() const
{
    QString part;
    for (int box : boxes) {
        if (box <= 0 || box >= QueryCategoryList().size())
            continue;
        part += (part.isEmpty() ? QStringLiteral("&c=") : QStringLiteral("|"))
            + query::EncodeValue(QueryCategoryList()[box]);
    }
    return part;
}

void QueryCategories::Load(const QString &part)
{
    *this = QueryCategories();
    const qsizetype at = part.indexOf(QLatin1StringView("&c="));
    if (at < 0)
        return;
    const QString value = part.mid(at + 3);
    for (int i = 0; i < int(boxes.size()); ++i) {
        const qsizetype entry
            = QueryCategoryList().indexOf(query::DecodeValue(query::GetItem(value, u'|', i + 1)));
        boxes[size_t(i)] = entry > 0 ? int(entry) : 0;
    }
}

QString QueryIndustries::Save() const
{
    QList<int> sorted = selected;
    std::sort(sorted.begin(), sorted.end());
    QStringList names;
    for (int i : sorted) {
        if (i >= 0 && i < QueryIndustryList().size()
            && (names.isEmpty() || names.last() != QueryIndustryList()[i]))
            names << QueryIndustryList()[i];
    }
    return names.isEmpty() ? QString() : QStringLiteral("&kw=") + names.join(u'|');
}

void QueryIndustries::Load(const QString &part)
{
    selected.clear();
    bool found = false;
    const QString value = valueOf(part, QLatin1StringView("&kw="), &found);
    if (!found)
        return;
    for (const QString &name : value.split(u'|')) {
        const qsizetype i = QueryIndustryList().indexOf(name);
        if (i >= 0 && !selected.contains(int(i)))
            selected << int(i);
    }
}

const std::array<QueryLocation::Region, 14> &QueryLocation::Regions()
{
    static const std::array<Region, 14> table { {
        { "Africa", 3175, 3190, "Africa" },
        { "Americas", 3176, 3191, "Americas" },
        { "AsiaPac", 3177, 3192, "AsiaPac" },
        { "Europe", 3178, 3193, "Europe" },
        { "Mideast", 3179, 3194, "Mideast" },
        { "Rest of World", 3180, 3195, "Rest of World" },
        { "United States", 3181, 3196, "United States" },
        { "United Kingdom", 3182, 3197, "United Kingdom" },
        { "Australia", 3183, 3198, "Australia" },
        { "Canada", 3184, 3199, "Canada" },
        { "South Africa", 3185, 3200, "South Africa" },
        { "Ireland", 3186, 3201, "Ireland" },
        { "US Regional", 3187, 3202, "US regional" },
        { "UK Regional", 3188, 3203, "UK regional" },
    } };
    return table;
}

void QueryLocation::TickInclude(int region, bool on)
{
    if (on)
        exclude.fill(false);
    include[size_t(region)] = on;
}

void QueryLocation::TickExclude(int region, bool on)
{
    if (on)
        include.fill(false);
    exclude[size_t(region)] = on;
}

QString QueryLocation::Save() const
{
    const auto list = [](const std::array<bool, 14> &ticks) {
        QStringList values;
        for (size_t i = 0; i < ticks.size(); ++i) {
            if (ticks[i])
                values << QLatin1StringView(Regions()[i].value);
        }
        return values.join(u'|');
    };
    QString part;
    if (const QString in = list(include); !in.isEmpty())
        part += QStringLiteral("&lr=") + in;
    if (const QString out = list(exclude); !out.isEmpty())
        part += QStringLiteral("&lr=!") + out;
    return part;
}

void QueryLocation::Load(const QString &part)
{
    *this = QueryLocation();
    const qsizetype at = part.indexOf(QLatin1StringView("&lr="));
    if (at < 0)
        return;
    QStringView rest = QStringView(part).mid(at + 4);
    const bool excluding = rest.startsWith(u'!');
    if (excluding)
        rest = rest.mid(1);
    rest = rest.first(query::FindPartEnd(rest, 0));
    for (QStringView value : rest.split(u'|')) {
        for (size_t i = 0; i < Regions().size(); ++i) {
            if (value == QLatin1StringView(Regions()[i].value))
                (excluding ? exclude : include)[i] = true;
        }
    }
}

QString QueryEditorial::Save() const
{
    QStringList numbers;
    for (size_t i = 0; i < ranks.size(); ++i) {
        if (ranks[i])
            numbers << QString::number(i + 1);
    }
    QString part;
    if (!numbers.isEmpty())
        part += QStringLiteral("&r=!") + numbers.join(u'|');
    QString kinds;
    if (subscription)
        kinds += u's';
    if (registration)
        kinds += u'r';
    if (premium)
        kinds += u'p';
    if (!kinds.isEmpty())
        part += QStringLiteral("&exclude=") + kinds;
    if (duplicates)
        part += QStringLiteral("&d=earliest");
    return part;
}

void QueryEditorial::Load(const QString &part)
{
    *this = QueryEditorial();
    const QString rankValue = valueOf(part, QLatin1StringView("&r=!"));
    for (size_t i = 0; i < ranks.size(); ++i)
        ranks[i] = rankValue.contains(QString::number(i + 1));
    const QString kinds = valueOf(part, QLatin1StringView("&exclude="));
    subscription = kinds.contains(u's');
    registration = kinds.contains(u'r');
    premium = kinds.contains(u'p');
    duplicates = part.contains(QLatin1StringView("&d=earliest"));
}

QueryParts QueryParts::Split(const QString &link)
{
    QueryParts parts;
    const qsizetype q = link.indexOf(QLatin1StringView("query="));
    if (q < 0)
        return parts;
    const QStringView text = QStringView(link).mid(q + 6);
    parts.keywords = text.first(query::FindPartEnd(text, 0)).toString();
    struct Route
    {
        const char *key;
        QString QueryParts::*part;
    } routes[] = {
        { "&k=", &QueryParts::headline },
        { "&k=!", &QueryParts::headline },
        { "&n=", &QueryParts::headline },
        { "&f=", &QueryParts::additional },
        { "&b=", &QueryParts::additional },
        { "&g=", &QueryParts::additional },
        { "&c=", &QueryParts::categories },
        { "&kw=", &QueryParts::industries },
        { "&lr=", &QueryParts::location },
        { "&r=!", &QueryParts::editorial },
        { "&exclude=", &QueryParts::editorial },
        { "&d=earliest", &QueryParts::editorial },
    };
    for (const Route &r : routes) {
        const qsizetype at = findKey(text, QLatin1StringView(r.key));
        if (at >= 0)
            parts.*r.part += text.mid(at, query::FindPartEnd(text, at + 1) - at);
    }
    return parts;
}

QString QueryParts::Link(const QString &serviceHost) const
{
    return QStringLiteral("http://") + serviceHost + QStringLiteral("/page?query=") + keywords + headline
        + additional + categories + industries + location + editorial + QStringLiteral("&o=rss002");
}

bool QueryParts::HasQuery() const
{
    return !keywords.isEmpty() || findKey(headline, QLatin1StringView("&k=")) >= 0
        || additional.contains(QLatin1StringView("&b=")) || !categories.isEmpty() || !industries.isEmpty();
}

QStringList SplitResourceLines(const char *text)
{
    QStringList lines = QString::fromUtf8(text).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

const QStringList &QueryCategoryList()
{
    static const QStringList list = SplitResourceLines(kQueryCategoryLines);
    return list;
}

const QStringList &QueryIndustryList()
{
    static const QStringList list = [] {
        QStringList l = SplitResourceLines(kQueryIndustryLines);
        l.sort();
        return l;
    }();
    return list;
}
