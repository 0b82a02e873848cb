#pragma once
// One caption painting of a view, kept byte for byte as read (96 bytes): the
// skins keep eight of them, the main frame two; the pane splitter paints
// from it.

#include "platform/core/Types.h"

#include <QString>

#include <array>

namespace pf {
class Archive;
}

struct CCaptionLook
{
    std::array<pf::u8, 60> font {}; // LOGFONT
    pf::i32 backColor = 0xD8D8D8;
    pf::i32 textColor = -1;
    pf::i32 gradient = 1;
    pf::i32 gradientStart = 1;
    pf::i32 gradientAlgorithm = 0;
    pf::i32 ellipsis = 1;
    pf::i32 horzAlign = 0;
    pf::i32 vertAlign = 1;
    pf::i32 shades = 50;

    // The font's face name: up to the first zero within its 32 bytes.
    QString FaceName() const;
    void Write(pf::Archive &ar) const { write(ar, false); }
    void Read(pf::Archive &ar) { read(ar, false); }
    // The caption painter's own record keeps the algorithm before the
    // starting point (the main frame's captions in "ZR Desktop").
    void WritePainterLayout(pf::Archive &ar) const { write(ar, true); }
    void ReadPainterLayout(pf::Archive &ar) { read(ar, true); }
    // A new skin's caption: active grey, inactive blue, the bold caption font.
    static CCaptionLook Default(bool active);

private:
    void write(pf::Archive &ar, bool painterLayout) const;
    void read(pf::Archive &ar, bool painterLayout);
};
static_assert(sizeof(CCaptionLook) == 96, "a caption look is stored as its 96 bytes");
