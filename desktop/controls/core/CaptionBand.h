#pragma once
// The colour bands of a pane caption's background, as the look records ask
// for them: solid, or a gradient from the base colour to black along the
// caption (alignment 0 bright at the right, 1 bright at both edges and black
// in the middle, 2 bright at the left; any other alignment paints nothing),
// linear or square. Integer arithmetic per colour component. Headless.

#include <vector>

struct CaptionBand
{
    int x = 0;
    int width = 0;
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const CaptionBand &) const = default;
};

// algorithm 0 linear, 1 square; shades 0 means the default 64.
std::vector<CaptionBand> captionGradientBands(
    int width, int r, int g, int b, bool gradient, int algorithm, int alignment, int shades);
