#include "platform/dnd/ClipboardFormats.h"

#include <QHash>
#include <QStringList>

#include <mutex>

namespace pf::dnd {

namespace {
struct Table
{
    std::mutex mutex;
    QStringList names; // index n is 0xC000 + n
    QHash<QString, u32> numbers;
};
Table &table()
{
    static Table t;
    return t;
}
constexpr u32 kFirst = 0xC000;
} // namespace

u32 registerFormat(const QString &name)
{
    Table &t = table();
    std::lock_guard lock(t.mutex);
    const auto it = t.numbers.constFind(name);
    if (it != t.numbers.constEnd())
        return it.value();
    const u32 n = kFirst + u32(t.names.size());
    t.names.append(name);
    t.numbers.insert(name, n);
    return n;
}

QString formatName(u32 format)
{
    Table &t = table();
    std::lock_guard lock(t.mutex);
    if (format < kFirst || format - kFirst >= u32(t.names.size()))
        return {};
    return t.names.at(int(format - kFirst));
}

QString mimeTypeForName(const QString &name)
{
    QString out = QStringLiteral("application/x-velunor-");
    for (const QChar c : name) {
        const bool keep = (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.')
            || c == QLatin1Char('+') || c == QLatin1Char('-');
        out.append(keep ? c : QLatin1Char('_'));
    }
    return out;
}

QString mimeTypeForFormat(u32 format)
{
    switch (format) {
    case cf::TEXT:
    case cf::UNICODETEXT:
        return QStringLiteral("text/plain;charset=utf-8");
    case cf::HDROP:
        return QStringLiteral("text/uri-list");
    default:
        break;
    }
    const QString name = formatName(format);
    return name.isEmpty() ? QString() : mimeTypeForName(name);
}

} // namespace pf::dnd
