#pragma once
// Text rules the links library's records share: node names cut on a
// character boundary, the library's own string table, "%i" fields, and the
// byte form of a virtual folder's location.

#include "platform/core/Types.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace pf {
class Archive;
class Guid;
} // namespace pf

namespace links {

// The first `count` characters; a surrogate pair is never split.
QString cutText(const QString &text, int count);
// A node name as stored names are read: at most 64 characters.
QString cutName(const QString &text);

// The text of an id in the library's own table (empty and logged when
// missing); the program's tables are not searched.
QString linkString(int id);
// The text with its "%i" and "%d" fields filled in order.
QString formatNumbers(const QString &format, const QList<qint64> &numbers);
// The text with its "%s", "%i" and "%d" fields filled in order by the
// values (a printf of the texts' mixed formats).
QString fillFields(const QString &format, const QStringList &values);
// linkString(id) with its fields filled by the texts ("%s").
QString linkString(int id, const QStringList &texts);

// A virtual folder's location is the text form of an item-identifier list:
// bytes, held one character per byte (Latin-1) so that no byte changes on
// the way from the record to the list and back.
QString locationFromBytes(pf::u16 type, const QByteArray &bytes);
QByteArray locationToBytes(pf::u16 type, const QString &location);
// A stored location, read or written by the rule above.
QString readLocation(pf::Archive &ar, pf::u16 type);
void writeLocation(pf::Archive &ar, pf::u16 type, const QString &location);
// A GUID as records keep it: its 16 bytes.
void readGuid(pf::Archive &ar, pf::Guid &guid);
void writeGuid(pf::Archive &ar, const pf::Guid &guid);

} // namespace links
