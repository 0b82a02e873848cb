#pragma once
// Feed headlines and descriptions arrive as bytes in the encoding the feed
// declares. ConvertEncodedText decodes them with that code page into text,
// decodes numeric character references, and picks the Windows code page
// (and so the GDI character set) the characters need: Central European
// 238, Cyrillic 204, Greek 161, Turkish 162, else 0. The text itself is
// never narrowed to that code page: the pick only tells the font.
//
// DecodeHtmlEntities replaces the named entities of HTML 4's Latin-1 set
// (and "quot", "amp", "lt", "gt", "nbsp") in one pass, so "&amp;lt;" gives
// "&lt;", not "<".
//
// Errors: false with the outputs untouched (empty text, unknown encoding,
// bytes the encoding does not define).

#include <QByteArray>
#include <QString>

bool ConvertEncodedText(const QByteArray &encoding, const QByteArray &text, QString *out, int *charSet);
void DecodeHtmlEntities(QString &text);
// Decimal references ("&#1040;") read whole; hexadecimal ones vanish (their
// digits read as none: 0 removes the reference); values above U+10FFFF
// stay text.
void DecodeNumericReferences(QString &text);
// The code page the first deciding character asks for (0: none decides).
int PickCodePage(const QString &text);
