/*
 * Cuts names, fills the fields of table texts and converts stored locations between bytes and
 * text. Both field fillers walk the format once and append to a new string, so inserted values are
 * not scanned for fields again. The location functions come in pairs that must keep the same
 * choice by node type, or a location would change between writing and reading.
 */
#include "links/core/LinkText.h"

#include "links/core/LinksLogging.h"
#include "links/core/NodeTypes.h"
#include "platform/core/CodePage.h"
#include "platform/core/Guid.h"
#include "platform/serial/Archive.h"
#include "platform/ui/strings/StringTable.h"

namespace links {

// Sizes are in UTF-16 units. With count 64 and a high surrogate at index 63, end drops to 63, so
// the result is one unit shorter rather than ending in half a character.
QString cutText(const QString &text, int count)
{
    if (text.size() <= count)
        return text;
    int end = count;
    if (end > 0 && text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

QString cutName(const QString &text)
{
    return cutText(text, maxNameLength);
}

QString linkString(int id)
{
    const std::optional<QString> text = pf::StringTable::find(u"VrLink", id);
    // A missing entry is logged, while an entry that exists but is empty is returned without a
    // warning.
    if (!text)
        qCWarning(lcLinks) << "no text" << id << "in the links library's table";
    return text.value_or(QString());
}

QString linkString(int id, const QStringList &texts)
{
    return pf::fillText(linkString(id), texts);
}

// "%%" gives "%", and a field with no number left is dropped. Other pairs such as "%s", and a lone
// "%" at the end, are copied as they stand.
QString formatNumbers(const QString &format, const QList<qint64> &numbers)
{
    QString out;
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'%' && i + 1 < format.size()) {
            const QChar f = format.at(i + 1);
            if (f == u'i' || f == u'd') {
                if (next < numbers.size())
                    out += QString::number(numbers.at(next++));
                ++i;
                continue;
            }
            if (f == u'%') {
                out += u'%';
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString fillFields(const QString &format, const QStringList &values)
{
    QString out;
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'%' && i + 1 < format.size()) {
            const QChar f = format.at(i + 1);
            if (f == u's' || f == u'i' || f == u'd') {
                // A value such as "/tmp/100%d" goes in unchanged, because only format is searched
                // for fields.
                if (next < values.size())
                    out += values.at(next++);
                ++i;
                continue;
            }
            if (f == u'%') {
                out += u'%';
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString locationFromBytes(pf::u16 type, const QByteArray &bytes)
{
    // Latin-1 maps the bytes 0 to 255 onto the same 256 code points, so toLatin1 gives the same
    // bytes back.
    if (type == nodeVirtualFolder)
        return QString::fromLatin1(bytes);
    return pf::cp::fromSystem(bytes);
}

QByteArray locationToBytes(pf::u16 type, const QString &location)
{
    if (type == nodeVirtualFolder)
        return location.toLatin1();
    return pf::cp::toSystem(location);
}

QString readLocation(pf::Archive &ar, pf::u16 type)
{
    if (type == nodeVirtualFolder)
        return QString::fromLatin1(ar.ReadStringBytes());
    return ar.ReadString();
}

void writeLocation(pf::Archive &ar, pf::u16 type, const QString &location)
{
    ar.WriteStringBytes(locationToBytes(type, location));
}

void readGuid(pf::Archive &ar, pf::Guid &guid)
{
    pf::u8 bytes[16];
    ar.readExact(bytes, 16);
    guid = pf::Guid::fromBytes(bytes);
}

void writeGuid(pf::Archive &ar, const pf::Guid &guid)
{
    ar.Write(guid.data(), 16);
}

} // namespace links
