#pragma once
// The 60-byte LOGFONTA record as stored: five little-endian 32-bit fields
// (height, width, escapement, orientation, weight), eight bytes (italic,
// underline, strike-out, character set, output and clip precision,
// quality, pitch and family) and a 32-byte face name in the system code
// page, zero-filled. Headless; QFont conversions are in LogFontQt.h.

#include "platform/core/Types.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>

namespace pf::ui {

struct LogFont
{
    static constexpr int recordSize = 60;

    i32 height = 0; // negative: character height in pixels
    i32 width = 0;
    i32 escapement = 0;
    i32 orientation = 0;
    i32 weight = 400;
    u8 italic = 0;
    u8 underline = 0;
    u8 strikeOut = 0;
    u8 charSet = 0;
    u8 outPrecision = 0;
    u8 clipPrecision = 0;
    u8 quality = 0;
    u8 pitchAndFamily = 0;
    std::array<char, 32> faceName {};

    QString face() const;
    // Cut to 31 bytes (whole characters) and zero-filled.
    void setFace(const QString &face);

    QByteArray toBytes() const;
    // False when fewer than 60 bytes are given.
    static bool fromBytes(QByteArrayView bytes, LogFont *out);

    bool operator==(const LogFont &) const = default;
};

} // namespace pf::ui
