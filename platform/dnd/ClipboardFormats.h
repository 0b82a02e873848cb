#pragma once
// Registered clipboard formats (RegisterClipboardFormat) and their MIME
// types. A registered name answers 0xC000 + n in the order of first
// registration in this process; the standard formats keep their numbers.
// A name "X" travels as application/x-velunor-X with every character
// outside [A-Za-z0-9.+-] made "_"; CF_HDROP is a text/uri-list and the
// text formats are text/plain. Thread-safe.

#include "platform/core/Types.h"

#include <QString>
#include <QStringList>

namespace pf::dnd {

namespace cf {
constexpr u32 TEXT = 1;
constexpr u32 UNICODETEXT = 13;
constexpr u32 HDROP = 15;
} // namespace cf

u32 registerFormat(const QString &name);
// The registered name of a number ("" for an unknown or standard one).
QString formatName(u32 format);
// The MIME type of a registered name.
QString mimeTypeForName(const QString &name);
// The MIME type of a format number; "" for an unknown one.
QString mimeTypeForFormat(u32 format);
// The number of a MIME type that one of our formats travels as (0 when
// none): the reverse of mimeTypeForFormat for registered names.
u32 formatForMimeType(const QString &mimeType);

// Every format name the programs register, in no particular order; the
// "%lx" ones as processFormatName gives them.
QStringList knownFormatNames();
// A "%lx" name ("ZR_ObjectFormat%lx") with this process's id in lower-case
// hex in its place, so that only this instance accepts its own drags.
QString processFormatName(const QString &pattern);

} // namespace pf::dnd
