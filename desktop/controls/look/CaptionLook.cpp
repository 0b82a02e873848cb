/*
 * Builds the default caption look and moves looks to and from an archive as 60 font bytes and nine
 * 32-bit values. One flag swaps the fourth and fifth value in both write and read; reading with
 * the other layout would exchange gradientStart and gradientAlgorithm without an error.
 */
#include "desktop/controls/look/CaptionLook.h"

#include "platform/serial/Archive.h"

#include <QtEndian>

#include <cstring>

namespace {

// The caption font a new skin starts with: bold sans serif of 12 pixels.
std::array<pf::u8, 60> defaultCaptionFont()
{
    std::array<pf::u8, 60> font {};
    // Written as little-endian bytes so that the stored font is the same on every host.
    qToLittleEndian<pf::i32>(-12, font.data()); // lfHeight
    qToLittleEndian<pf::i32>(700, font.data() + 16); // lfWeight
    font[23] = 1; // lfCharSet: DEFAULT_CHARSET
    const char face[] = "Sans Serif";
    std::memcpy(font.data() + 28, face, sizeof face);
    return font;
}

} // namespace

CCaptionLook CCaptionLook::Default(bool active)
{
    CCaptionLook look;
    look.font = defaultCaptionFont();
    look.backColor = active ? 0xD8D8D8 : 0xC09E7D;
    return look;
}

QString CCaptionLook::FaceName() const
{
    // A name that fills all 32 bytes has no zero, so the length is bounded.
    const char *face = reinterpret_cast<const char *>(font.data() + 28);
    return QString::fromUtf8(face, qstrnlen(face, 32));
}

void CCaptionLook::write(pf::Archive &ar, bool painterLayout) const
{
    ar.Write(font.data(), 60);
    const pf::i32 first = painterLayout ? gradientAlgorithm : gradientStart;
    const pf::i32 second = painterLayout ? gradientStart : gradientAlgorithm;
    for (pf::i32 v :
        { backColor, textColor, gradient, first, second, ellipsis, horzAlign, vertAlign, shades })
        ar << v;
}

void CCaptionLook::read(pf::Archive &ar, bool painterLayout)
{
    ar.readExact(font.data(), 60);
    pf::i32 &first = painterLayout ? gradientAlgorithm : gradientStart;
    pf::i32 &second = painterLayout ? gradientStart : gradientAlgorithm;
    ar >> backColor >> textColor >> gradient >> first >> second >> ellipsis >> horzAlign >> vertAlign
        >> shades;
}
