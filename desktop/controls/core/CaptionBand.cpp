/*
 * Cuts a caption into vertical strips whose colour fades with distance from the bright edge. Each
 * alignment walks from its bright side in steps of m pixels, and the last strip is pure black and
 * takes up the rounding remainder, so the strips cover the width without gaps.
 */
#include "desktop/controls/core/CaptionBand.h"

namespace {

// One component at distance d over span s.
int fade(int c, long long d, long long s, bool square)
{
    // For c 200 at half the span, linear gives 100 and square gives 200 - 50 = 150. The wide types
    // keep c * d * d from overflowing an int.
    if (s <= 0)
        return c;
    if (square)
        return int(c - c * d * d / (s * s));
    return int(c * (s - d) / s);
}

} // namespace

std::vector<CaptionBand> captionGradientBands(
    int width, int r, int g, int b, bool gradient, int algorithm, int alignment, int shades)
{
    std::vector<CaptionBand> out;
    if (width <= 0)
        return out;
    if (!gradient) {
        out.push_back({ 0, width, r, g, b });
        return out;
    }
    const int n = shades > 0 ? shades : 64;
    const bool square = algorithm == 1;
    auto band = [&](int x, int w, long long d, long long span) {
        if (w > 0)
            out.push_back(
                { x, w, fade(r, d, span, square), fade(g, d, span, square), fade(b, d, span, square) });
    };
    auto black = [&](int x, int w) {
        if (w > 0)
            out.push_back({ x, w, 0, 0, 0 });
    };
    switch (alignment) {
    case 0: {
        // Width 300 with 64 shades gives strips of 4: 74 faded ones and a black one of 4.
        int m = width / n;
        if (m < 2)
            m = 1;
        int x = width;
        long long d = 0;
        while (x > m) {
            band(x - m, m, d, width);
            x -= m;
            d += m;
        }
        black(0, x);
        break;
    }
    case 1: {
        const int mid = width / 2;
        // Each half fades over its own span `mid`, the right half first. An odd width leaves the
        // extra pixel on the right.
        int m = mid / (2 * n);
        if (m < 2)
            m = 1;
        int x = width;
        long long d = 0;
        while (x - m > mid) {
            band(x - m, m, d, mid);
            x -= m;
            d += m;
        }
        black(mid, x - mid);
        x = 0;
        while (x + m < mid) {
            band(x, m, x, mid);
            x += m;
        }
        black(x, mid - x);
        break;
    }
    case 2: {
        int m = width / n;
        if (m < 2)
            m = 1;
        // Walking from the left, x is also the distance from the bright edge.
        int x = 0;
        while (x + m < width) {
            band(x, m, x, width);
            x += m;
        }
        black(x, width - x);
        break;
    }
    default:
        break;
    }
    return out;
}
