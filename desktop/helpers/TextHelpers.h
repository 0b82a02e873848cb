#pragma once
// Small text and number helpers: byte-size texts, system error texts,
// menu-safe texts, line wrapping, font comparison, code-page conversions
// and the security zone of a URL. Headless.

#include "platform/core/HResult.h"
#include "platform/ui/menu/LogFont.h"

#include <QByteArray>
#include <QString>

// "512 bytes", "1.50kB", " 100kB", "1.00MB": digits cut off, not rounded.
QString FormatByteSize(qint64 bytes);
QString FormatByteSizeString(qint64 bytes);
// The system's text for a Win32 error ; empty for 0 or an unknown number. A text that ends a line loses its
// last two characters.
QString GetSystemErrorText(pf::u32 code);
QString DoubleAmpersands(const QString &text);
// Breaks lines at blanks so none runs past `width` where it can; answers 1
// plus the number of line feeds inserted.
int WrapTextLines(QString &text, int width);
// Height (absolute), weight, italic, underline, strike-out and face agree.
bool CompareLogFonts(const pf::ui::LogFont &a, const pf::ui::LogFont &b);
// The system code page is UTF-8.
QString AnsiToWide(const QByteArray &ansi);
QByteArray WideToAnsi(const QString &wide);
// The zone (0-4) of a URL; S_OK.
pf::HResult GetUrlZone(const QString &url, int *zone);
