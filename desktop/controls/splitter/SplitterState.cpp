/*
 * Works out where up to four panes and the bars between them lie, answers hit tests against that
 * layout, moves bars and stores or restores the state. X and Y hold the wanted bar positions, one
 * X per row and one Y per column; UpdateLayout turns them, with the panes present, into the
 * effective EX and EY. Rectangles and hit tests read EX and EY, so a change to X, Y or a pane's
 * presence shows after UpdateLayout. With KeepProportions on, PX and PY give the positions again
 * after a resize.
 */
#include "desktop/controls/splitter/SplitterState.h"

#include "platform/core/Exception.h"
#include "platform/serial/Archive.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using pf::i32;
using pf::u16;
using pf::u8;

namespace {

// Each value is 1 << cell: cells count 0 top left, 1 top right, 2 bottom left, 3 bottom right, so
// cell / 2 is the row and cell % 2 the column.
constexpr int TL = 1, TR = 2, BL = 4, BR = 8;

double proportion(int pos, int size)
{
    return size > 0 ? double(pos) / double(size) : -1.0;
}

// floor(size * p + 0.5) kept inside 2 .. size - 1; nullopt for a proportion
// that is not set or not a number.
std::optional<u16> fromProportion(double p, int size)
{
    // Written as a negated comparison because NaN fails every ordering test and so lands here too.
    if (!(p >= 0.0) || !std::isfinite(p))
        return std::nullopt;
    const double v = std::floor(double(size) * p + 0.5);
    // The lower bound 2 keeps a scaled bar off 0 and 1, which GetPaneRect reads as special
    // positions. With size 300, 0.001 is raised to 2 and 1.0 is cut to 299. The inner max keeps
    // the bounds in order, as std::clamp requires.
    const double clamped = std::clamp(v, 2.0, double(std::max(2, size - 1)));
    return u16(std::min(clamped, 65534.0));
}

// Clamps before narrowing, so -5 becomes 0 and 70000 becomes 65534 instead of wrapping round to a
// plausible position.
u16 toPosition(long long v)
{
    return u16(std::clamp<long long>(v, 0, 0xFFFE));
}

} // namespace

void SplitterState::setClientSize(int width, int height)
{
    m_width = std::max(0, width);
    m_height = std::max(0, height);
}

// Decides which cells take part in the layout: a floating or minimized pane keeps its cell but
// gets no room.
bool SplitterState::isPresent(int cell) const
{
    return hasPane(cell) && !panes[cell]->floating && !panes[cell]->minimized;
}

int SplitterState::paneCount() const
{
    return int(std::count_if(panes.begin(), panes.end(), [](const auto &p) { return p.has_value(); }));
}

int SplitterState::dockedCount() const
{
    int n = 0;
    for (int c = 0; c < 4; ++c)
        n += hasPane(c) && !panes[c]->floating ? 1 : 0;
    return n;
}

pf::ui::LogFont SplitterState::stockFont()
{
    pf::ui::LogFont f;
    f.height = -12;
    f.weight = 400;
    f.setFace(QStringLiteral("Sans Serif"));
    return f;
}

int SplitterState::commonCaptionHeight() const
{
    if (!ShowCaptions)
        return 0;
    if (!CaptionHeightFromFont)
        return FixedCaptionHeight;
    // Widened first, since the absolute value of the smallest 32-bit number does not fit in 32
    // bits. A height of -12 gives 12 + 6 = 18; icons raise that to 20 and the edge makes it 22.
    const long long lf = std::llabs(static_cast<long long>(captionLogFont().height));
    int h = int(std::min<long long>(std::max<long long>(lf + 6, 17), 0x7FFF));
    if (CaptionIcons)
        h = std::max(h, 20);
    if (CaptionEdge)
        h += 2;
    return h;
}

// Needed after a change to the caption settings, since the content and caption rectangles use each
// pane's captionHeight. A pane's own height survives hidden captions because it is kept apart in
// ownCaptionHeight.
int SplitterState::UpdateCaptionHeight()
{
    const int h = commonCaptionHeight();
    for (auto &p : panes) {
        if (!p)
            continue;
        if (!ShowCaptions)
            p->captionHeight = 0;
        else if (p->followsCommonHeight)
            p->captionHeight = h;
        else
            p->captionHeight = p->ownCaptionHeight;
    }
    return h;
}

// Fills in a position only when none is set, at the centre: width 404 and a bar of 4 give 200. The
// minimum of 1 avoids 0, which would mean that the row has no left pane.
void SplitterState::defaultX(u16 &v) const
{
    if (!isSet(v))
        v = toPosition(std::max(1, (m_width - BarWidth) / 2));
}

void SplitterState::defaultY(u16 &v) const
{
    if (!isSet(v))
        v = toPosition(std::max(1, (m_height - BarHeight) / 2));
}

// Returns true when KeepProportions is on and the bars have not been fitted to the window, which
// is then left to RecalcLayout; otherwise it has called RecalcLayout itself and returns false.
bool SplitterState::UpdateLayout()
{
    int present = 0;
    for (int c = 0; c < 4; ++c)
        present |= isPresent(c) ? (1 << c) : 0;
    bool columns = ColumnsPrimary != 0;
    // Two different bar positions decide the division before the preference does: unequal Y values
    // need two columns with a bar each, unequal X values two rows. ColumnsPrimary counts when
    // neither pair differs.
    if (isSet(Y[0]) && isSet(Y[1]) && Y[0] != Y[1])
        columns = true;
    else if (isSet(X[0]) && isSet(X[1]) && X[0] != X[1])
        columns = false;

    // EX[row] is the x of that row's vertical bar and EY[column] the y of that column's horizontal
    // bar. Two values are markers for GetPaneRect: 0 gives the whole length to the right or lower
    // pane, unset gives it to the left or upper one.
    auto setE = [this](u16 ex0, u16 ex1, u16 ey0, u16 ey1) {
        EX = { ex0, ex1 };
        EY = { ey0, ey1 };
    };
    switch (present) {
    case 0:
    case BR:
        setE(0, 0, 0, 0);
        break;
    case BL:
        setE(unset, unset, 0, 0);
        break;
    case TR:
        setE(0, 0, unset, unset);
        break;
    case TL:
        setE(unset, unset, unset, unset);
        break;
    // Both rows get the same X so that the single bar runs the full height. The lower row's value
    // is used because the panes lie there.
    case BL | BR:
        defaultX(X[0]);
        defaultX(X[1]);
        setE(X[1], X[1], 0, 0);
        break;
    case TL | TR:
        defaultX(X[0]);
        defaultX(X[1]);
        setE(X[0], X[0], unset, unset);
        break;
    case TR | BR:
        defaultY(Y[0]);
        defaultY(Y[1]);
        setE(0, 0, Y[1], Y[1]);
        break;
    case TL | BL:
        defaultY(Y[0]);
        defaultY(Y[1]);
        setE(unset, unset, Y[0], Y[0]);
        break;
    // Diagonal panes share no row or column, so the division decides: as columns, each pane is
    // full height beside one vertical bar; as rows, each is full width above or below one
    // horizontal bar.
    case TR | BL:
        if (columns) {
            defaultX(X[0]);
            defaultX(X[1]);
            setE(X[1], X[1], 0, unset);
        } else {
            defaultY(Y[0]);
            defaultY(Y[1]);
            setE(0, unset, Y[0], Y[0]);
        }
        break;
    case TL | BR:
        if (columns) {
            defaultX(X[0]);
            defaultX(X[1]);
            setE(X[0], X[0], unset, 0);
        } else {
            defaultY(Y[0]);
            defaultY(Y[1]);
            setE(unset, 0, Y[0], Y[0]);
        }
        break;
    // With three panes, one spreads over the empty cell. Here, columns give the bottom left pane
    // the whole left column and split the right one at Y[1]; rows give the top right pane the
    // whole top row and split the lower one at X[1].
    case TR | BL | BR:
        if (columns) {
            defaultY(Y[1]);
            defaultX(X[0]);
            defaultX(X[1]);
            setE(X[1], X[1], 0, Y[1]);
        } else {
            defaultY(Y[0]);
            defaultY(Y[1]);
            defaultX(X[1]);
            setE(0, X[1], Y[1], Y[1]);
        }
        break;
    case TL | BL | BR:
        if (columns) {
            defaultY(Y[0]);
            defaultX(X[0]);
            defaultX(X[1]);
            setE(X[0], X[0], Y[0], 0);
        } else {
            defaultY(Y[0]);
            defaultY(Y[1]);
            defaultX(X[1]);
            setE(unset, X[1], Y[0], Y[0]);
        }
        break;
    case TL | TR | BR:
        if (columns) {
            defaultY(Y[1]);
            defaultX(X[0]);
            defaultX(X[1]);
            setE(X[0], X[0], unset, Y[1]);
        } else {
            defaultY(Y[0]);
            defaultY(Y[1]);
            defaultX(X[0]);
            setE(X[0], 0, Y[0], Y[0]);
        }
        break;
    case TL | TR | BL:
        if (columns) {
            defaultY(Y[0]);
            defaultX(X[0]);
            defaultX(X[1]);
            setE(X[0], X[0], Y[0], unset);
        } else {
            defaultY(Y[0]);
            defaultY(Y[1]);
            defaultX(X[0]);
            setE(X[0], unset, Y[0], Y[0]);
        }
        break;
    default: // all four
        defaultX(X[0]);
        defaultX(X[1]);
        defaultY(Y[0]);
        defaultY(Y[1]);
        setE(X[0], X[1], Y[0], Y[1]);
        break;
    }
    // Only a missing proportion is derived here. Recomputing one that exists would replace the
    // exact ratio with one rounded to the current pixels, and bars would drift over repeated
    // resizes.
    for (int i = 0; i < 2; ++i) {
        if (PX[i] < 0 && isSet(X[i]))
            PX[i] = proportion(X[i], availWidth());
        if (PY[i] < 0 && isSet(Y[i]))
            PY[i] = proportion(Y[i], availHeight());
    }
    LastX = X;
    LastY = Y;
    // RecalcLayout calls back into this method while KeepProportions is on, so calling it here in
    // that mode could recurse without end.
    if (KeepProportions)
        return true;
    RecalcLayout();
    return false;
}

// Pushes bars in when the window shrinks and lets them return when it grows. With a remembered 300
// and a size of 200, the bar goes to 199; at size 400 it moves back to 300. X and Y stay
// untouched.
void SplitterState::fitToSize()
{
    const int w = availWidth();
    const int h = availHeight();
    auto fit = [](u16 &e, u16 last, int size) {
        if (!isSet(e))
            return;
        const int limit = std::max(1, size - 1);
        if (e > limit)
            e = toPosition(limit);
        else if (e < last)
            e = toPosition(std::min<int>(last, limit));
    };
    fit(EX[0], LastX[0], w);
    fit(EX[1], LastX[1], w);
    fit(EY[0], LastY[0], h);
    fit(EY[1], LastY[1], h);
}

// Returns false and leaves each bar as it is when the area is narrower or lower than two bars.
bool SplitterState::RecalcLayout()
{
    const int w = availWidth();
    const int h = availHeight();
    if (w < 2 * BarWidth || h < 2 * BarHeight)
        return false;
    if (KeepProportions) {
        for (int i = 0; i < 2; ++i) {
            // A position of 1 marks a pane pushed shut by MinimizePane and is left alone here
            // instead of being scaled.
            if (X[i] > 1 && X[i] != unset) {
                if (auto v = fromProportion(PX[i], w))
                    X[i] = *v;
            }
            if (Y[i] > 1 && Y[i] != unset) {
                if (auto v = fromProportion(PY[i], h))
                    Y[i] = *v;
            }
        }
        UpdateLayout();
    } else {
        fitToSize();
    }
    return true;
}

bool SplitterState::InitBarPositions()
{
    const int w = availWidth();
    const int h = availHeight();
    long long x;
    // Zero means the percentage, a negative value counts from the right edge and a positive one
    // from the left. With width 500 and a bar of 4, -100 gives 396, and 600 is cut to 500 - 8 =
    // 492. KeepProportions takes the percentage in each case.
    if (KeepProportions || AbsoluteX == 0)
        x = (long long)PercentX * w / 100;
    else if (AbsoluteX <= 0)
        x = std::max<long long>((long long)AbsoluteX + m_width - BarWidth, 2LL * BarWidth);
    else
        x = std::min<long long>(AbsoluteX, (long long)m_width - 2LL * BarWidth);
    long long y;
    if (KeepProportions || AbsoluteY == 0)
        y = (long long)PercentY * h / 100;
    else if (AbsoluteY <= 0)
        y = std::max<long long>((long long)AbsoluteY + m_height - BarHeight, 2LL * BarHeight);
    else
        y = std::min<long long>(AbsoluteY, (long long)m_height - 2LL * BarHeight);
    u16 nx = toPosition(x);
    u16 ny = toPosition(y);
    if (nx == 0)
        nx = 1;
    if (ny == 0)
        ny = 1;
    bool changed = false;
    if (nx != X[0] || nx != X[1] || ny != Y[0] || ny != Y[1]) {
        X = { nx, nx };
        Y = { ny, ny };
        PX = { proportion(nx, w), proportion(nx, w) };
        PY = { proportion(ny, h), proportion(ny, h) };
        UpdateLayout();
        changed = true;
    }
    // Set even when no bar moved; a successful MoveBar clears it.
    BarsAtInitial = 1;
    return changed;
}

void SplitterState::SetAlignedBars(bool on)
{
    AlignedBars = on ? 1 : 0;
    const int n = paneCount();
    if (!on || n < 2 || n > 3)
        return;
    // When the Y values differ, Y[0] sets both if the left column holds two panes, else Y[1] does.
    if (Y[0] == Y[1])
        X[0] = X[1];
    else if (hasPane(0) && hasPane(2))
        Y[1] = Y[0];
    else
        Y[0] = Y[1];
    UpdateLayout();
}

// The preference shows only where the bar positions leave the choice open, as UpdateLayout lets
// unequal pairs decide first.
void SplitterState::SetPrimaryDivision(bool columns)
{
    if ((ColumnsPrimary != 0) == columns)
        return;
    ColumnsPrimary = columns ? 1 : 0;
    if (AlignedBars)
        SetAlignedBars(true);
    else
        UpdateLayout();
}

// Shuts a pane by pushing its bar against the border, done only while the bars run straight across
// in both directions. Returns false only for an empty cell.
bool SplitterState::MinimizePane(int cell)
{
    if (!hasPane(cell))
        return false;
    if (EX[0] == EX[1] && EY[0] == EY[1]) {
        if (ColumnsPrimary) {
            // Equals fullW in GetPaneRect, the first position at which the right pane gets zero
            // width: width 500 and a bar of 4 give 495.
            const u16 edge = toPosition(m_width - BarWidth - 1);
            switch (cell) {
            case 0:
                X[0] = 1;
                break;
            case 1:
                X[0] = edge;
                break;
            case 2:
                X[1] = 1;
                break;
            default:
                X[1] = edge;
                break;
            }
            const int i = cell < 2 ? 0 : 1;
            PX[i] = proportion(X[i], availWidth());
        } else {
            const u16 edge = toPosition(m_height - BarWidth - StatusBandHeight - 1);
            switch (cell) {
            case 0:
                Y[0] = 1;
                break;
            case 1:
                Y[1] = 1;
                break;
            case 2:
                Y[0] = edge;
                break;
            default:
                Y[1] = edge;
                break;
            }
            const int i = cell % 2;
            PY[i] = proportion(Y[i], availHeight());
        }
    }
    UpdateLayout();
    return true;
}

// Writes the wanted, effective and remembered positions and the proportion together, so the pane
// rectangles follow at once and a later layout pass starts from the dragged place. x and y are the
// new bar origin, not a distance. Returns false when the bar stays put or the code names no bar.
bool SplitterState::MoveBar(int code, int x, int y)
{
    const int w = availWidth();
    const int h = availHeight();
    // Ignores moves of up to half the bar's thickness: for a bar of 4, 2 pixels do nothing and 3
    // move it.
    auto small = [](int now, int old, int bar) { return 2 * std::abs(now - old) <= bar; };
    const u16 nx = toPosition(x);
    const u16 ny = toPosition(y);
    switch (code) {
    case hitBarTop:
    case hitBarBottom: {
        const int i = code == hitBarTop ? 0 : 1;
        const int other = 1 - i;
        const u16 old = EX[i];
        if (small(nx, old, BarWidth))
            return false;
        EX[i] = nx;
        // Close to the other row's bar it snaps onto it, which joins both into one straight bar.
        if (isSet(EX[other]) && std::abs(int(nx) - int(EX[other])) < BarHeight)
            EX[i] = EX[other];
        // Tested after the snap, which can bring the bar back to where it began.
        if (EX[i] == old)
            return false;
        X[i] = LastX[i] = EX[i];
        PX[i] = proportion(X[i], w);
        // The other row follows when it has no bar of its own.
        const int c0 = other * 2;
        if (AlignedBars && !(isPresent(c0) && isPresent(c0 + 1))) {
            X[other] = X[i];
            PX[other] = PX[i];
        }
        break;
    }
    case hitBarFullV:
        if (small(nx, EX[0], BarWidth))
            return false;
        EX = X = LastX = { nx, nx };
        PX = { proportion(nx, w), proportion(nx, w) };
        break;
    case hitBarLeft:
    case hitBarRight: {
        const int i = code == hitBarLeft ? 0 : 1;
        const int other = 1 - i;
        const u16 old = EY[i];
        if (small(ny, old, BarHeight))
            return false;
        EY[i] = ny;
        if (isSet(EY[other]) && std::abs(int(ny) - int(EY[other])) < BarWidth)
            EY[i] = EY[other];
        if (EY[i] == old)
            return false;
        Y[i] = LastY[i] = EY[i];
        PY[i] = proportion(Y[i], h);
        // Here other and other + 2 are the upper and lower pane of the other column; if either is
        // absent, that column has no bar of its own to keep.
        if (AlignedBars && !(isPresent(other) && isPresent(other + 2))) {
            Y[other] = Y[i];
            PY[other] = PY[i];
        }
        break;
    }
    case hitBarFullH:
        if (small(ny, EY[0], BarHeight))
            return false;
        EY = Y = LastY = { ny, ny };
        PY = { proportion(ny, h), proportion(ny, h) };
        break;
    case hitBarCross:
        if (small(nx, EX[0], BarWidth) && small(ny, EY[0], BarHeight))
            return false;
        EX = X = LastX = { nx, nx };
        EY = Y = LastY = { ny, ny };
        PX = { proportion(nx, w), proportion(nx, w) };
        PY = { proportion(ny, h), proportion(ny, h) };
        break;
    default:
        return false;
    }
    BarsAtInitial = 0;
    return true;
}

// Ends exactly where the status band begins: height 300, margin 2 and band 20 give a bottom of
// 278, and the band covers 278 to 298.
WinRect SplitterState::paneArea() const
{
    return { MarginX, MarginY, m_width - MarginX, m_height - MarginY - StatusBandHeight };
}

WinRect SplitterState::statusBandRect() const
{
    if (StatusBandHeight <= 0)
        return {};
    return { MarginX, m_height - MarginY - StatusBandHeight, m_width - MarginX, m_height - MarginY };
}

WinRect SplitterState::GetPaneRect(int cell) const
{
    if (!isPresent(cell))
        return {};
    const WinRect a = paneArea();
    // A maximized pane takes the whole area and empties the others. If that pane is floating or
    // minimized, the normal layout applies.
    if (MaximizedPane >= 0 && MaximizedPane < 4 && isPresent(MaximizedPane))
        return MaximizedPane == cell ? a : WinRect {};
    const int ex0 = EX[0], ex1 = EX[1], ey0 = EY[0], ey1 = EY[1];
    // From these positions on, a bar leaves nothing beyond it, and the right or lower pane gets
    // zero size at the area's edge. The margin is added back because a.right has it taken off.
    const int fullW = MarginX + a.right - BarWidth - 1;
    const int fullH = MarginY + a.bottom - BarHeight - 1;
    // The far edge of a first pane: the bar, the area's edge, or none.
    auto farEdge = [](int e, int start, int areaEnd) { return e == unset ? areaEnd : (e == 1 ? start : e); };
    WinRect r;
    switch (cell) {
    case 0:
        if (ex0 == 0 || ey0 == 0)
            return {};
        r = { a.left, a.top, farEdge(ex0, a.left, a.right), farEdge(ey0, a.top, a.bottom) };
        break;
    case 1:
        if (ex0 == unset || ey1 == 0)
            return {};
        // The left pane ends at the bar and the right one starts past it: at 100 with a bar of 4,
        // one ends at 100 and the other starts at 104.
        r.left = ex0 == 0 ? a.left : ex0 + BarWidth;
        if (ex0 != 0 && ex0 >= fullW)
            r.left = a.right;
        r.right = a.right;
        r.top = a.top;
        r.bottom = farEdge(ey1, a.top, a.bottom);
        break;
    case 2:
        if (ey0 == unset || ex1 == 0)
            return {};
        r.left = a.left;
        r.right = farEdge(ex1, a.left, a.right);
        r.top = ey0 == 0 ? a.top : ey0 + BarHeight;
        if (ey0 != 0 && ey0 >= fullH)
            r.top = a.bottom;
        r.bottom = a.bottom;
        break;
    default:
        if (ex1 == unset || ey1 == unset)
            return {};
        r.left = ex1 == 0 ? a.left : ex1 + BarWidth;
        if (ex1 != 0 && ex1 >= fullW)
            r.left = a.right;
        r.top = ey1 == 0 ? a.top : ey1 + BarHeight;
        if (ey1 != 0 && ey1 >= fullH)
            r.top = a.bottom;
        r.right = a.right;
        r.bottom = a.bottom;
        break;
    }
    // A bar outside the area could turn a pane inside out, so width and height are held at 0 or
    // more.
    r.right = std::max(r.left, r.right);
    r.bottom = std::max(r.top, r.bottom);
    return r;
}

WinRect SplitterState::GetPaneContentRect(int cell) const
{
    const WinRect p = GetPaneRect(cell);
    if (p.isEmpty())
        return {};
    WinRect c = p.adjusted(PaneBorderX, PaneBorderY, -PaneBorderX, -PaneBorderY);
    c.top += panes[cell]->captionHeight;
    // A pane 30 high with borders of 2 and a caption of 18 leaves 30 - 4 - 18 = 8; below 4 it
    // shows no content.
    if (c.width() <= 0 || c.height() < 4)
        return {};
    return c;
}

WinRect SplitterState::GetCaptionRect(int cell) const
{
    const WinRect p = GetPaneRect(cell);
    if (p.isEmpty() || !panes[cell] || panes[cell]->captionHeight <= 0)
        return {};
    const int h = panes[cell]->captionHeight;
    WinRect c { p.left, p.top + PaneBorderY, p.right, p.top + PaneBorderY + h };
    // Taller captions are inset by a pixel above and below: height 18 under a border of 2 in a
    // pane at 0 spans 3 to 19.
    if (h > 3) {
        c = c.adjusted(PaneBorderX, 1, -PaneBorderX, -1);
        if (PaneBorderX == 0 || FrameStyle != 0)
            c.left += 1;
        if (FrameStyle == 2)
            c.right -= 1;
    }
    return c;
}

// Lays squares from the right with a pixel between them. In a caption 100 wide and 18 high the
// side is 14: close covers 84 to 98 and the next one 69 to 83. A hidden button takes no room.
std::vector<std::pair<int, WinRect>> SplitterState::captionButtons(const WinRect &caption) const
{
    std::vector<std::pair<int, WinRect>> out;
    const WinRect inner = caption.adjusted(2, 2, -2, -2);
    const int size = inner.height();
    if (size <= 0)
        return out;
    const std::pair<int, int> order[] = { { hitClose, ShowCloseButton }, { hitMaximize, ShowMaximizeButton },
        { hitMinimize, ShowMinimizeButton }, { hitHelp, ShowHelpButton } };
    int right = inner.right;
    for (const auto &[code, shown] : order) {
        if (!shown)
            continue;
        const WinRect r { right - size, inner.top, right, inner.bottom };
        // Stops at the first button that does not fit, so the ones dropped are the last in the
        // order.
        if (r.left < caption.left + MarginX)
            break;
        out.emplace_back(code, r);
        right = r.left - 1;
    }
    return out;
}

// Returns 0 outside the caption, which HitTest adds to the cell and so gets the plain pane. Takes
// the pane's rectangle, not the caption's.
int SplitterState::HitTestCaptionButtons(int x, int y, const WinRect &pane, int captionHeight, int) const
{
    const int stripTop = pane.top + PaneBorderY + 1;
    const int stripBottom = pane.top + PaneBorderY + captionHeight - 1;
    const int stripLeft = pane.left + PaneBorderX + 1;
    const int stripRight = pane.right - PaneBorderX - 1;
    if (x < stripLeft || x >= stripRight || y < stripTop || y >= stripBottom)
        return 0;
    const int top = pane.top + PaneBorderY + MarginY + 1;
    const int bottom = pane.top + PaneBorderY + captionHeight - MarginY;
    const int size = bottom - top;
    if (size <= 2)
        return hitCaption;
    // Must stay in the order captionButtons uses, or a click would reach another button than the
    // one laid out there.
    const std::pair<int, int> order[] = { { hitClose, ShowCloseButton }, { hitMaximize, ShowMaximizeButton },
        { hitMinimize, ShowMinimizeButton }, { hitHelp, ShowHelpButton } };
    int right = pane.right - PaneBorderX - MarginX;
    for (const auto &[code, shown] : order) {
        if (!shown)
            continue;
        const WinRect square = WinRect { right - size, top, right, bottom }.adjusted(1, 1, -1, -1);
        if (square.contains(x, y))
            return code;
        right = right - size - 1;
    }
    return hitCaption;
}

// Does not check that the bar exists: for an unused one the numbers mean nothing, so HitTest tests
// isSet first. The top piece stops at the left column's horizontal bar, and the bottom piece
// starts below the right column's.
WinRect SplitterState::GetBarRect(int code) const
{
    const WinRect a = paneArea();
    const int ex0 = EX[0], ex1 = EX[1], ey0 = EY[0], ey1 = EY[1];
    switch (code) {
    case hitBarTop:
        return { ex0, a.top, ex0 + BarWidth, isSet(EY[0]) ? ey0 : a.bottom };
    case hitBarBottom:
        return { ex1, isSet(EY[1]) ? ey1 + BarHeight : a.top, ex1 + BarWidth, a.bottom };
    case hitBarFullV:
        return { ex0, a.top, ex0 + BarWidth, a.bottom };
    case hitBarLeft:
        return { a.left, ey0, isSet(EX[0]) ? ex0 : a.right, ey0 + BarHeight };
    case hitBarRight:
        return { isSet(EX[1]) ? ex1 + BarWidth : a.left, ey1, a.right, ey1 + BarHeight };
    case hitBarFullH:
        return { a.left, ey0, a.right, ey0 + BarHeight };
    default:
        return {};
    }
}

int SplitterState::HitTest(int x, int y) const
{
    if (StatusBandHeight > 0 && statusBandRect().contains(x, y))
        return hitStatusBand;
    const WinRect a = paneArea();
    if (a.width() < 2 * BarWidth || a.height() < 2 * BarWidth)
        return a.contains(x, y) ? hitTooSmall : hitNothing;
    for (int c = 0; c < 4; ++c) {
        const WinRect r = GetPaneRect(c);
        if (!r.contains(x, y))
            continue;
        const int caption = panes[c]->captionHeight;
        // The result carries two facts in one number: a caption or button code plus the cell, 0 to
        // 3.
        return caption > 0 ? c + HitTestCaptionButtons(x, y, r, caption, c) : c;
    }
    // Equal positions mean that the pieces form one line. One straight direction alone yields a
    // full bar; when both are straight, the crossing is tested first and then the four arms
    // separately.
    const bool crossX = EX[0] == EX[1] && isSet(EX[0]);
    const bool crossY = EY[0] == EY[1] && isSet(EY[0]);
    if (crossX && crossY && WinRect { EX[0], EY[0], EX[0] + BarWidth, EY[0] + BarHeight }.contains(x, y))
        return hitBarCross;
    if (crossX && !crossY) {
        if (GetBarRect(hitBarFullV).contains(x, y))
            return hitBarFullV;
    } else {
        const WinRect top = GetBarRect(hitBarTop);
        if (isSet(EX[0]) && top.height() >= 2 && top.contains(x, y))
            return hitBarTop;
        const WinRect bottom = GetBarRect(hitBarBottom);
        if (isSet(EX[1]) && bottom.height() > 1 && bottom.contains(x, y))
            return hitBarBottom;
    }
    if (crossY && !crossX) {
        if (GetBarRect(hitBarFullH).contains(x, y))
            return hitBarFullH;
    } else {
        const WinRect left = GetBarRect(hitBarLeft);
        if (isSet(EY[0]) && left.width() > 1 && left.contains(x, y))
            return hitBarLeft;
        const WinRect right = GetBarRect(hitBarRight);
        if (isSet(EY[1]) && right.width() > 1 && right.contains(x, y))
            return hitBarRight;
    }
    return hitNothing;
}

// A miss gives -1 and empties rect, so no old value remains; rect may be null.
int SplitterState::PaneAtPoint(int x, int y, WinRect *rect) const
{
    for (int c = 0; c < 4; ++c) {
        const WinRect r = GetPaneRect(c);
        if (r.contains(x, y)) {
            if (rect)
                *rect = r;
            return c;
        }
    }
    if (rect)
        *rect = {};
    return -1;
}

int SplitterState::FirstPaneIndex() const
{
    for (int c = 0; c < 4; ++c) {
        if (hasPane(c))
            return c;
    }
    return -1;
}

// While a pane is maximized only that one counts, whatever its size; else the pane needs a content
// rectangle, which floating and minimized panes lack.
bool SplitterState::IsPaneShown(int cell) const
{
    if (!hasPane(cell))
        return false;
    if (MaximizedPane >= 0)
        return MaximizedPane == cell;
    return !GetPaneContentRect(cell).isEmpty();
}

namespace {

// The whole record as read, before anything of it is applied.
struct LayoutRecord
{
    struct Cell
    {
        i32 present = 0;
        i32 floating = 0;
        i32 left = 0, right = 0, top = 0, bottom = 0;
        i32 minimized = 0;
        i32 cell = 0;
        i32 follows = 1;
        i32 own = 17;
    };
    u8 version = 0;
    i32 splitterId = 0;
    std::optional<pf::ui::LogFont> font;
    i32 sizes[11] {}; // bar w/h, borders x/y, margins x/y, fixed caption, show, from font, icons, status
    u16 percentX = 0, percentY = 0;
    i32 frameStyle = 0, value1 = 0, value2 = 0, keep = 0, columns = 0, atInitial = 0;
    u16 positions[12] {};
    double proportions[4] {};
    i32 buttons[4] {}; // close, maximize, help, minimize
    i32 maximized = -1;
    i32 nested = 0;
    Cell cells[4];
    std::optional<i32> allowPaneDrag;
};

i32 readLong(pf::Archive &ar)
{
    i32 v = 0;
    ar >> v;
    return v;
}

// Throws while the record is still apart from the object, so a bad value changes nothing.
void check(bool ok)
{
    if (!ok)
        throw pf::ArchiveException(pf::ArchiveException::genericException);
}

bool isSize(i32 v)
{
    return v >= 0 && v <= 0x7FFF;
}

} // namespace

// Writes and reads the fields in one fixed order, so a change on one side needs the same change on
// the other. Reading gathers the whole record, tests it and only then assigns, so a record that
// ends early or fails a check leaves the object as it was. host may be null.
void SplitterState::Serialize(pf::Archive &ar, SplitterHost *host)
{
    if (ar.IsStoring()) {
        ar << u8(2) << i32(SplitterId) << i32(CaptionFont ? 1 : 0);
        if (CaptionFont) {
            const pf::ui::LogFont &f = *CaptionFont;
            ar << f.height << f.width << f.escapement << f.orientation << f.weight;
            ar << f.italic << f.underline << f.strikeOut << f.charSet << f.outPrecision << f.clipPrecision
               << f.quality << f.pitchAndFamily;
            ar << f.face();
        }
        for (int v : { BarWidth, BarHeight, PaneBorderX, PaneBorderY, MarginX, MarginY, FixedCaptionHeight,
                 ShowCaptions, CaptionHeightFromFont, CaptionIcons, StatusBandHeight })
            ar << i32(v);
        ar << PercentX << PercentY;
        for (int v :
            { FrameStyle, CreateValue1, CreateValue2, KeepProportions, ColumnsPrimary, BarsAtInitial })
            ar << i32(v);
        for (u16 v :
            { X[0], X[1], Y[0], Y[1], EX[0], EX[1], EY[0], EY[1], LastX[0], LastX[1], LastY[0], LastY[1] })
            ar << v;
        for (double v : { PX[0], PX[1], PY[0], PY[1] })
            ar << v;
        for (int v : { ShowCloseButton, ShowMaximizeButton, ShowHelpButton, ShowMinimizeButton, MaximizedPane,
                 NestedFlag })
            ar << i32(v);
        for (int c = 0; c < 4; ++c) {
            ar << i32(panes[c] ? 1 : 0);
            if (!panes[c])
                continue;
            const SplitterPane &p = *panes[c];
            // The rectangle is stored as left, right, top, bottom, unlike WinRect's own order.
            ar << i32(p.floating ? 1 : 0) << i32(p.floatRect.left) << i32(p.floatRect.right)
               << i32(p.floatRect.top) << i32(p.floatRect.bottom) << i32(p.minimized ? 1 : 0) << i32(p.cell)
               << i32(p.followsCommonHeight ? 1 : 0) << i32(p.ownCaptionHeight);
        }
        ar << i32(AllowPaneDrag);
        return;
    }

    LayoutRecord r;
    ar >> r.version;
    // Version 0 ends the reading with the state unchanged.
    if (r.version == 0)
        return;
    r.splitterId = readLong(ar);
    if (readLong(ar) != 0) {
        pf::ui::LogFont f;
        ar >> f.height >> f.width >> f.escapement >> f.orientation >> f.weight;
        ar >> f.italic >> f.underline >> f.strikeOut >> f.charSet >> f.outPrecision >> f.clipPrecision
            >> f.quality >> f.pitchAndFamily;
        QString face;
        ar >> face;
        // 31 characters leave room for the ending zero in LOGFONT's 32-character face field.
        f.setFace(face.left(31));
        r.font = f;
    }
    for (i32 &v : r.sizes)
        v = readLong(ar);
    ar >> r.percentX >> r.percentY;
    for (i32 *v : { &r.frameStyle, &r.value1, &r.value2, &r.keep, &r.columns, &r.atInitial })
        *v = readLong(ar);
    for (u16 &v : r.positions)
        ar >> v;
    for (double &v : r.proportions)
        ar >> v;
    for (i32 &v : r.buttons)
        v = readLong(ar);
    r.maximized = readLong(ar);
    r.nested = readLong(ar);
    for (LayoutRecord::Cell &c : r.cells) {
        c.present = readLong(ar);
        if (!c.present)
            continue;
        for (i32 *v :
            { &c.floating, &c.left, &c.right, &c.top, &c.bottom, &c.minimized, &c.cell, &c.follows, &c.own })
            *v = readLong(ar);
        check(c.cell >= 0 && c.cell <= 3 && isSize(c.own));
    }
    // A version 1 record has no such value, and AllowPaneDrag then keeps what it had.
    if (r.version >= 2)
        r.allowPaneDrag = readLong(ar);
    // Bar, border, margin, caption and band sizes; the three switches
    // between them (show, from font, icons) may hold any value.
    for (int i : { 0, 1, 2, 3, 4, 5, 6, 10 })
        check(isSize(r.sizes[i]));
    check(r.maximized >= -1 && r.maximized <= 3);

    // Checked whole: apply.
    SplitterId = r.splitterId;
    // A record without a font leaves the present CaptionFont in place.
    if (r.font) {
        CaptionFont = r.font;
        if (host)
            host->captionFontChanged();
    }
    BarWidth = r.sizes[0];
    BarHeight = r.sizes[1];
    PaneBorderX = r.sizes[2];
    PaneBorderY = r.sizes[3];
    MarginX = r.sizes[4];
    MarginY = r.sizes[5];
    FixedCaptionHeight = r.sizes[6];
    ShowCaptions = r.sizes[7];
    CaptionHeightFromFont = r.sizes[8];
    CaptionIcons = r.sizes[9];
    StatusBandHeight = r.sizes[10];
    PercentX = r.percentX;
    PercentY = r.percentY;
    FrameStyle = r.frameStyle;
    CreateValue1 = r.value1;
    CreateValue2 = r.value2;
    KeepProportions = r.keep;
    ColumnsPrimary = r.columns;
    BarsAtInitial = r.atInitial;
    X = { r.positions[0], r.positions[1] };
    Y = { r.positions[2], r.positions[3] };
    EX = { r.positions[4], r.positions[5] };
    EY = { r.positions[6], r.positions[7] };
    LastX = { r.positions[8], r.positions[9] };
    LastY = { r.positions[10], r.positions[11] };
    PX = { r.proportions[0], r.proportions[1] };
    PY = { r.proportions[2], r.proportions[3] };
    ShowMaximizeButton = r.buttons[1];
    ShowHelpButton = r.buttons[2];
    ShowMinimizeButton = r.buttons[3];
    ShowCloseButton = 1; // always back on, whatever was stored
    MaximizedPane = r.maximized;
    NestedFlag = r.nested;
    UpdateCaptionHeight();
    UpdateLayout();
    for (int c = 0; c < 4; ++c) {
        const LayoutRecord::Cell &e = r.cells[c];
        // A cell absent from the record loses the pane it holds now.
        if (!e.present) {
            if (panes[c]) {
                if (host)
                    host->removePane(c);
                else
                    panes[c].reset();
            }
            continue;
        }
        if (!panes[c])
            panes[c] = SplitterPane {};
        SplitterPane &p = *panes[c];
        p.floatRect = { e.left, e.top, e.right, e.bottom };
        p.minimized = e.minimized != 0;
        p.cell = e.cell;
        p.followsCommonHeight = e.follows != 0;
        p.ownCaptionHeight = e.own;
        if (!p.followsCommonHeight)
            p.captionHeight = p.ownCaptionHeight;
        // Floating needs a host that accepts it. A pane floated this way cannot stay maximized, so
        // the docked ones get the area back.
        if (e.floating == 1 && host && host->floatPane(c) && MaximizedPane == c)
            MaximizedPane = -1;
    }
    if (r.allowPaneDrag)
        AllowPaneDrag = *r.allowPaneDrag;
}
