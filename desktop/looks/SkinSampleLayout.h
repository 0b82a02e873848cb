#pragma once
// The arithmetic of the skin preview's two tab-strip sample windows: where
// the content window and the strip go for a strip position (0 none, 1 top,
// 2 right, 3 bottom, 4 left), margin and strip thickness, the band between
// the window's edge and the strip, and the tiles of a background picture
// over that band (the grid anchored at the strip's edge across and at the
// window's edge along it; tiles cut at the band's edges show the matching
// inner part of the picture).
//
// And where the skin preview window opens: beside the properties dialog,
// or at its stored "Skin Sample Rect" kept on the screen.
//
// Pure functions; rectangles are x, y, width, height, except the preview's
// edges (left, top, right, bottom as stored).

#include "desktop/looks/PictureDrawing.h"

#include <QRect>
#include <QSize>

#include <vector>

struct SampleTabLayout
{
    QRect content;
    QRect strip; // null when the strip is hidden or untouched
};

SampleTabLayout LayoutSampleTabs(int position, bool showTabs, int margin, int thickness, QSize client);
// The band beside the strip; empty for no strip or no margin.
QRect SampleTabBand(int position, int margin, QSize client);
// The copies of a picture that fill the band next to the strip.
std::vector<PictureBlit> SampleBandTiles(int position, const QRect &band, const QRect &strip, QSize picture);

// Edges as the profile stores them (four int32: left, top, right, bottom).
struct SkinPreviewEdges
{
    int left = 0, top = 0, right = 0, bottom = 0;
    bool isEmpty() const { return right <= left || bottom <= top; }
    friend bool operator==(const SkinPreviewEdges &, const SkinPreviewEdges &) = default;
};

// An empty stored rectangle puts the window, 300 wide, right of the dialog;
// a stored one is brought back onto the screen.
SkinPreviewEdges PlaceSkinPreview(
    const SkinPreviewEdges &stored, const SkinPreviewEdges &dialog, QSize screen);
