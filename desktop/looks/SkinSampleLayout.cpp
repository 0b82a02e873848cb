/*
 * Works out rectangles for the skin preview without drawing anything. The layout places content
 * and strip, the band is the margin left outside the strip, and the tiling cuts a picture to that
 * band, so the three have to be called with the same position, margin and client size to fit
 * together. Placing the preview window is separate and uses edges instead of widths.
 */
#include "desktop/looks/SkinSampleLayout.h"

// The margin lies between the window's edge and the strip. With position 1, margin 5, thickness 20
// and a client of 200 by 100, the strip is (0, 5, 200, 20) and the content (0, 25, 200, 75).
SampleTabLayout LayoutSampleTabs(int position, bool showTabs, int margin, int thickness, QSize client)
{
    const int w = client.width(), h = client.height(), m = margin, t = thickness;
    if (!showTabs)
        return { QRect(0, 0, w, h), QRect() };
    switch (position) {
    case 1:
        return { QRect(0, m + t, w, h - m - t), QRect(0, m, w, t) };
    case 2:
        return { QRect(0, 0, w - m - t, h), QRect(w - m - t, 0, t, h) };
    case 3:
        return { QRect(0, 0, w, h - m - t), QRect(0, h - m - t, w, t) };
    case 4:
        return { QRect(m + t, 0, w - m - t, h), QRect(m, 0, t, h) };
    default:
        return { QRect(0, 0, w, h), QRect() };
    }
}

QRect SampleTabBand(int position, int margin, QSize client)
{
    const int w = client.width(), h = client.height(), m = margin;
    if (m == 0)
        return {};
    // QRect counts the second corner as inside, so (0, 0) to (200, 5) would be 201 by 6; taking 1
    // off right and bottom gives 200 by 5.
    QRect band;
    switch (position) {
    case 1:
        band = QRect(QPoint(0, 0), QPoint(w, m));
        break;
    case 2:
        band = QRect(QPoint(w - m, 0), QPoint(w, h));
        break;
    case 3:
        band = QRect(QPoint(0, h - m), QPoint(w, h));
        break;
    case 4:
        band = QRect(QPoint(0, 0), QPoint(m, h));
        break;
    default:
        return {};
    }
    // Corners given as (left, top) to (right, bottom), the far ones exclusive.
    band.setRight(band.right() - 1);
    band.setBottom(band.bottom() - 1);
    return band.isValid() ? band : QRect();
}

namespace {

// The first grid line at or before `from` for a grid through `anchor`.
int gridStart(int from, int anchor, int step)
{
    // The remainder takes the sign of the dividend, hence the correction. From 3 with anchor 10
    // and step 8 it is -7, made 1, and the line is 2.
    int d = (from - anchor) % step;
    if (d < 0)
        d += step;
    return from - d;
}

} // namespace

std::vector<PictureBlit> SampleBandTiles(int position, const QRect &band, const QRect &strip, QSize picture)
{
    std::vector<PictureBlit> out;
    const int pw = picture.width(), ph = picture.height();
    // Also keeps a zero step out of gridStart and out of the loops, which would not advance.
    if (band.isEmpty() || pw <= 0 || ph <= 0)
        return out;
    const bool across = position == 1 || position == 3;
    // With the strip's top at 5 and a picture 8 high, the first tile starts at -3, so a top band
    // of rows 0 to 4 shows picture rows 3 to 7.
    const int anchorX = across ? 0 : strip.left();
    const int anchorY = across ? strip.top() : 0;
    for (int y = gridStart(band.top(), anchorY, ph); y <= band.bottom(); y += ph) {
        for (int x = gridStart(band.left(), anchorX, pw); x <= band.right(); x += pw) {
            const QRect tile(x, y, pw, ph);
            const QRect dest = tile.intersected(band);
            if (dest.isEmpty())
                continue;
            out.push_back({ dest.translated(-x, -y), dest });
        }
    }
    return out;
}

SkinPreviewEdges PlaceSkinPreview(
    const SkinPreviewEdges &stored, const SkinPreviewEdges &dialog, QSize screen)
{
    constexpr int width = 300;
    const int sw = screen.width(), sh = screen.height();
    SkinPreviewEdges r = stored;
    if (stored.isEmpty()) {
        r = { dialog.right, dialog.top, dialog.right + width, dialog.bottom };
        if (r.right > sw) {
            r.right = sw;
            r.left = sw - width;
        }
        // Moves the window up by its overhang, keeping its height.
        if (r.bottom > sh) {
            r.top -= r.bottom - sh;
            r.bottom = sh;
        }
        return r;
    }
    // A window over a side edge is also set to 300 wide, and one over the top or bottom takes the
    // dialog's height; otherwise the stored size stays.
    if (r.left < 0) {
        r.left = 0;
        r.right = width;
    } else if (r.right > sw) {
        r.right = sw;
        r.left = sw - width;
    }
    if (r.top < 0) {
        r.top = 0;
        r.bottom = dialog.bottom - dialog.top;
    } else if (r.bottom > sh) {
        r.bottom = sh;
        r.top = dialog.top + sh - dialog.bottom;
    }
    return r;
}
