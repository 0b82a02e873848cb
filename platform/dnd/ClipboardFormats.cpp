/*
 * Keeps one mutex-guarded list of registered names for the process and converts between numbers,
 * names and MIME types. A name's number is its position in the list plus 0xC000, and entries are
 * only appended, so a number stays valid until the process ends. Making a MIME type from a name
 * can lose characters, so the reverse lookup encodes each registered name again and compares.
 */
#include "platform/dnd/ClipboardFormats.h"

#include <QCoreApplication>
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
    // Names are compared exactly, case included, so two spellings get two numbers.
    const auto it = t.numbers.constFind(name);
    if (it != t.numbers.constEnd())
        return it.value();
    // Must be computed before the append: the first name gets 0xC000, the third 0xC002.
    const u32 n = kFirst + u32(t.names.size());
    t.names.append(name);
    t.numbers.insert(name, n);
    return n;
}

QString formatName(u32 format)
{
    Table &t = table();
    std::lock_guard lock(t.mutex);
    // With two names registered, 0xC001 is valid and 0xC002 is not.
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

u32 formatForMimeType(const QString &mimeType)
{
    static const QString prefix = QStringLiteral("application/x-velunor-");
    if (!mimeType.startsWith(prefix))
        return 0;
    Table &t = table();
    // Held during the whole search; mimeTypeForName never touches the table, whereas formatName
    // would lock this non-recursive mutex a second time.
    std::lock_guard lock(t.mutex);
    for (int i = 0; i < t.names.size(); ++i) {
        // Names such as "A b" and "A_b" encode alike, and the one registered first wins.
        if (mimeTypeForName(t.names.at(i)) == mimeType)
            return kFirst + u32(i);
    }
    return 0;
}

QStringList knownFormatNames()
{
    QStringList names { QStringLiteral("Shell IDList Array"), QStringLiteral("Velunor Archive IDList Array"),
        QStringLiteral("Velunor Archive HDROP Format"), QStringLiteral("Velunor Archive Private"),
        QStringLiteral("FileName"), QStringLiteral("PrinterFriendlyName"), QStringLiteral("Net Resource"),
        QStringLiteral("FileNameMap"), QStringLiteral("Preferred DropEffect"),
        QStringLiteral("Shell Object Offsets"), QStringLiteral("UniformResourceLocator"),
        QStringLiteral("VrLink:FolderContents"), QStringLiteral("VrLink:FolderFormat"),
        QStringLiteral("VrLink:HeadlinesFormat"), QStringLiteral("VrLink:Paste Succeeded"),
        QStringLiteral("FileGroupDescriptor"), QStringLiteral("FileContents"),
        QStringLiteral("VD_Sections") };
    names.append(processFormatName(QStringLiteral("ZR_ObjectFormat%lx")));
    names.append(processFormatName(QStringLiteral("BCGToolbarButton%lx")));
    return names;
}

QString processFormatName(const QString &pattern)
{
    QString out = pattern;
    // Process id 6699 turns "%lx" into "1a2b"; a pattern without "%lx" comes back unchanged.
    return out.replace(QStringLiteral("%lx"), QString::number(QCoreApplication::applicationPid(), 16));
}

} // namespace pf::dnd
