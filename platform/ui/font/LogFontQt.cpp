/*
 * Converts between the stored font record and QFont in both directions, by way of pixel sizes.
 */
#include "platform/ui/font/LogFontQt.h"

#include <algorithm>
#include <cmath>

namespace pf::ui {

QFont fontFromLogFont(const LogFont &lf, bool *vertical)
{
    // No face: the program's own font, not whatever the font system
    // finds for an empty family.
    QFont f = lf.face().isEmpty() ? QFont() : QFont(lf.face());
    // Heights of -16 and 16 both give 16 pixels; 0 keeps the QFont's default size, as weight 0
    // below keeps its weight.
    if (lf.height != 0)
        f.setPixelSize(std::abs(lf.height));
    if (lf.weight > 0)
        f.setWeight(QFont::Weight(std::clamp(lf.weight, 1, 1000)));
    f.setItalic(lf.italic);
    f.setUnderline(lf.underline);
    f.setStrikeOut(lf.strikeOut);
    if (vertical)
        *vertical = lf.escapement == 2700 && lf.orientation == 900;
    return f;
}

LogFont logFontFromFont(const QFont &font, bool vertical)
{
    LogFont lf;
    // A font set in points has pixel size -1 and is converted at 96 dots per inch: 9 points give
    // 12 pixels.
    const int px
        = font.pixelSize() > 0 ? font.pixelSize() : int(std::lround(font.pointSizeF() * 96.0 / 72.0));
    lf.height = -px;
    lf.weight = font.weight();
    lf.italic = font.italic();
    lf.underline = font.underline();
    lf.strikeOut = font.strikeOut();
    lf.setFace(font.family());
    if (vertical) {
        lf.escapement = 2700;
        lf.orientation = 900;
    }
    return lf;
}

} // namespace pf::ui
