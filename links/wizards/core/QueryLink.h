#pragma once
// The news query link: "http://" + service host + "/page?query=", seven
// parts (keywords, headline, additional, categories, industries, location,
// editorial) and "&o=rss002". Each query page's controls are a plain record
// here, saved into its part and loaded back from it; a link splits into
// the parts again. Values keep blanks, quotes, "|" and "!" as typed; "&",
// "#", "%" and "+" in them are percent-encoded so they cannot cut or change
// the query, and decoded when a link is read.
//
// Errors: none; text that is not of the shape loads what it can.

#include <QString>
#include <QStringList>

#include <array>

namespace query {

// The number of separators, plus one when text follows the last; 0 for "".
int CountItems(QStringView text, QChar separator);
// The n-th piece (from 1) between separators; empty past the end.
QString GetItem(QStringView text, QChar separator, int n);
// The first position at or after `start` where a parameter key begins, or
// the text's length.
qsizetype FindPartEnd(QStringView text, qsizetype start);

QString EncodeValue(const QString &value);
QString DecodeValue(const QString &value);

} // namespace query

enum QueryWordMode { queryAnyWords = 0, queryAllWords = 1, queryExactPhrase = 2 };
enum QueryConnector { queryAnd = 0, queryOr = 1, queryNot = 2 };

struct QueryKeywords
{
    struct Row
    {
        int mode = queryAnyWords;
        QString text;
    };
    std::array<Row, 4> rows;
    // After rows 1, 2 and 3.
    std::array<int, 3> connectors { queryAnd, queryAnd, queryAnd };

    QString Save() const;
    // Leaves the record untouched for an empty part.
    void Load(const QString &part);
};

struct QueryHeadline
{
    int includeMode = queryAnyWords;
    QString includeWords;
    int excludeMode = queryAnyWords;
    QString excludeWords;
    int countIndex = 4; // "30"

    static const QStringList &Counts();
    QString Save() const;
    void Load(const QString &part);
};

struct QueryAdditional
{
    int daysIndex = 0; // "any"
    QString tickers;
    int languageIndex = 0; // "English", never sent

    static const QStringList &Days();
    static const QStringList &Languages();
    QString Save() const;
    void Load(const QString &part);
};

struct QueryCategories
{
    // Entries of QueryCategoryList(); 0 is "No Selection".
    std::array<int, 3> boxes { 0, 0, 0 };

    QString Save() const;
    void Load(const QString &part);
};

struct QueryIndustries
{
    // Indexes into QueryIndustryList(), which is in the shown (sorted) order.
    QList<int> selected;

    QString Save() const;
    void Load(const QString &part);
};

struct QueryLocation
{
    std::array<bool, 14> include {};
    std::array<bool, 14> exclude {};

    struct Region
    {
        const char *name;
        int includeBox;
        int excludeBox;
        const char *value;
    };
    static const std::array<Region, 14> &Regions();
    // Ticking one kind clears the other, so only one list is ever written.
    void TickInclude(int region, bool on);
    void TickExclude(int region, bool on);
    QString Save() const;
    void Load(const QString &part);
};

struct QueryEditorial
{
    std::array<bool, 4> ranks {};
    bool subscription = false;
    bool registration = false;
    bool premium = false;
    bool duplicates = false;

    QString Save() const;
    void Load(const QString &part);
};

struct QueryParts
{
    QString keywords;
    QString headline;
    QString additional;
    QString categories;
    QString industries;
    QString location;
    QString editorial;

    // A link split into its parts; unknown keys and "&o=rss002" are dropped.
    static QueryParts Split(const QString &link);
    QString Link(const QString &serviceHost) const;
    // Something to search for: words, headline words, tickers, categories or
    // industries (counts, days, regions and ticks alone are not a query).
    bool HasQuery() const;
};

// The value lists, one entry a line (CR LF), as the pages read them.
const QStringList &QueryCategoryList();
const QStringList &QueryIndustryList();
QStringList SplitResourceLines(const char *text);
