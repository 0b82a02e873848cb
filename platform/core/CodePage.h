#pragma once
// Text <-> bytes with the encodings stored data uses. The "system code page"
// is UTF-8 here; stored text that is not valid UTF-8 was made on Windows and
// reads as Windows-1252. The "OEM code page" (ZIP member names) is CP437.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace pf::cp {

// Stored single-byte text to a string: UTF-8 when valid, else Windows-1252.
QString fromSystem(QByteArrayView bytes);
// The same, but a leading U+FEFF stays in the text instead of being taken for
// a byte-order mark: stored text that is written back gives the same bytes.
QString fromSystemKeepingBom(QByteArrayView bytes);
// A string to stored bytes: always UTF-8.
QByteArray toSystem(QStringView text);

bool isValidUtf8(QByteArrayView bytes);
// The length of the longest start of UTF-8 `bytes` of at most `max` bytes
// that ends between two characters (for text copied into a fixed buffer).
qsizetype utf8PrefixLength(QByteArrayView bytes, qsizetype max);

QString fromWindows1252(QByteArrayView bytes);
// Characters 1252 cannot hold become '?'; *ok tells whether all could.
QByteArray toWindows1252(QStringView text, bool *ok = nullptr);

QString fromOem(QByteArrayView bytes);
// Characters CP437 cannot hold become '?'; *ok tells whether all could.
QByteArray toOem(QStringView text, bool *ok = nullptr);
bool canEncodeOem(QStringView text);

// The other Windows code pages that stored and received texts declare
// (1250-1258, 28591-28599 ISO-8859-n, 20866 KOI8-R, 21866 KOI8-U, 65001
// UTF-8; 0 is the system code page), through iconv. isKnownCodePage tells
// whether a number is one of them. Decoding fails (*ok false, empty) on
// bytes the code page does not define; encoding puts '?' for characters it
// lacks and says so in *ok.
bool isKnownCodePage(int codePage);
QString decode(QByteArrayView bytes, int codePage, bool *ok = nullptr);
QByteArray encode(QStringView text, int codePage, bool *ok = nullptr);

} // namespace pf::cp
