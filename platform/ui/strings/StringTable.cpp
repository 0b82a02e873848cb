#include "platform/ui/strings/StringTable.h"

// A program that is one module alone (the self-extractor) asks no other.
#ifndef VR_STRINGS_SINGLE_MODULE
#include "platform/core/TextModules.h"
#endif

#include <QLoggingCategory>

#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <vector>

Q_LOGGING_CATEGORY(lcStrings, "vr.platform.strings")

namespace pf {

namespace {

struct Table
{
    QString name;
    std::vector<StringTable::Entry> entries; // sorted by id
};

struct Registry
{
    std::shared_mutex mutex;
    std::vector<Table> tables;
};

Registry &registry()
{
    static Registry r;
    return r;
}

const StringTable::Entry *lookup(const Table &t, int id)
{
    auto it = std::lower_bound(
        t.entries.begin(), t.entries.end(), id, [](const StringTable::Entry &e, int v) { return e.id < v; });
    return it != t.entries.end() && it->id == id ? &*it : nullptr;
}

// This module's tables alone.
std::optional<QString> findOwn(int id)
{
    Registry &r = registry();
    std::shared_lock lock(r.mutex);
    for (const Table &t : r.tables) {
        if (const StringTable::Entry *e = lookup(t, id))
            return QString::fromUtf8(e->utf8);
    }
    return std::nullopt;
}

} // namespace

bool StringTable::registerTable(QStringView name, const Entry *entries, std::size_t count)
{
    Registry &r = registry();
    std::unique_lock lock(r.mutex);
    for (const Table &t : r.tables) {
        if (t.name == name) {
            qCWarning(lcStrings) << "string table" << name
                                 << "is already registered; the second one is ignored";
            return false;
        }
    }
    Table t { name.toString(), std::vector<Entry>(entries, entries + count) };
    std::stable_sort(
        t.entries.begin(), t.entries.end(), [](const Entry &a, const Entry &b) { return a.id < b.id; });
    for (std::size_t i = 1; i < t.entries.size(); ++i) {
        if (t.entries[i].id == t.entries[i - 1].id)
            qCWarning(lcStrings) << "string table" << name << "holds id" << t.entries[i].id
                                 << "twice; the first text is used";
    }
    r.tables.push_back(std::move(t));
    const bool first = r.tables.size() == 1;
    lock.unlock();
#ifndef VR_STRINGS_SINGLE_MODULE
    if (first)
        detail::addTextModule(&findOwn);
#else
    (void)first;
#endif
    return true;
}

void StringTable::unregisterTable(QStringView name)
{
    Registry &r = registry();
    std::unique_lock lock(r.mutex);
    std::erase_if(r.tables, [&](const Table &t) { return t.name == name; });
    const bool last = r.tables.empty();
    lock.unlock();
#ifndef VR_STRINGS_SINGLE_MODULE
    if (last)
        detail::removeTextModule(&findOwn);
#else
    (void)last;
#endif
}

std::optional<QString> StringTable::find(int id)
{
    if (std::optional<QString> own = findOwn(id))
        return own;
#ifndef VR_STRINGS_SINGLE_MODULE
    return detail::findInOtherTextModules(id, &findOwn);
#else
    return std::nullopt;
#endif
}

std::optional<QString> StringTable::find(QStringView table, int id)
{
    Registry &r = registry();
    std::shared_lock lock(r.mutex);
    for (const Table &t : r.tables) {
        if (t.name != table)
            continue;
        if (const Entry *e = lookup(t, id))
            return QString::fromUtf8(e->utf8);
        return std::nullopt;
    }
    return std::nullopt;
}

QString StringTable::text(int id)
{
    return find(id).value_or(QString());
}

bool StringTable::contains(int id)
{
    return find(id).has_value();
}

StringTable::Registration::Registration(const char16_t *name, const Entry *entries, std::size_t count)
    : m_name(name)
    , m_registered(registerTable(QStringView(name), entries, count))
{
}

StringTable::Registration::~Registration()
{
    if (m_registered)
        unregisterTable(QStringView(m_name));
}

QString loadString(int id)
{
    std::optional<QString> s = StringTable::find(id);
    if (!s) {
        qCWarning(lcStrings) << "no string with id" << id;
        return QString();
    }
    return *s;
}

QString commandSubString(QStringView command, int index)
{
    if (index < 0)
        return QString();
    qsizetype start = 0;
    for (int i = 0; i < index; ++i) {
        const qsizetype nl = command.indexOf(QLatin1Char('\n'), start);
        if (nl < 0)
            return QString();
        start = nl + 1;
    }
    const qsizetype end = command.indexOf(QLatin1Char('\n'), start);
    return command.mid(start, end < 0 ? -1 : end - start).toString();
}

QString commandTooltip(QStringView command)
{
    const qsizetype nl = command.indexOf(QLatin1Char('\n'));
    if (nl < 0)
        return QString();
    return command.mid(nl + 1, 80).toString();
}

QString fillText(QStringView format, const QStringList &texts)
{
    QString out;
    out.reserve(format.size() + 64);
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('%') && i + 1 < format.size()) {
            // A field width ("%6d") pads the text on the left with spaces.
            qsizetype j = i + 1;
            int width = 0;
            while (j < format.size() && format.at(j).isDigit() && width < 100)
                width = width * 10 + format.at(j++).digitValue();
            const QChar k = j < format.size() ? format.at(j) : QChar();
            if (k == QLatin1Char('s') || k == QLatin1Char('d') || k == QLatin1Char('u')) {
                if (next < texts.size())
                    out += texts.at(next).rightJustified(width, QLatin1Char(' '));
                else
                    out += QString(width, QLatin1Char(' '));
                ++next;
                i = j;
                continue;
            }
            if (k == QLatin1Char('%')) {
                out += c;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString loadString(int id, const QStringList &texts)
{
    return fillText(loadString(id), texts);
}

} // namespace pf
