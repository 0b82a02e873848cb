/*
 * Draws a progress bar in layers: the background, the filled part and an optional text. The
 * painter holds range, position, style bits and colours, while the widget forwards calls to it and
 * schedules repaints. Drawing turns the position into a filled rectangle, then fills that with a
 * plain colour or with the gradient's bands clipped to it. In snake style a tail follows the head,
 * and the direction flips once the whole snake has run out at the upper end. Text formats are
 * checked before they are stored and again before they are expanded by hand.
 */
#include "desktop/controls/CtrlProgressBar.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cstdlib>

void CGradient::SetColors(const QList<QColor> &colors)
{
    // Segments share the length equally: three colours give two shares of 50. One colour leaves no
    // shares, which BuildBands answers with a single band.
    m_colors = colors.isEmpty() ? QList<QColor> { QColor(Qt::black) } : colors;
    m_shares.clear();
    const int segments = int(m_colors.size()) - 1;
    for (int i = 0; i < segments; ++i)
        m_shares.append(100.0 / segments);
}

QList<CGradient::Band> CGradient::BuildBands(int length, int phase) const
{
    QList<Band> bands;
    if (length <= 0 || m_colors.isEmpty())
        return bands;
    if (m_colors.size() == 1) {
        bands.append({ m_colors.first(), length });
        return bands;
    }
    double sum = 0;
    int start = 0;
    for (int s = 0; s + 1 < m_colors.size(); ++s) {
        sum += m_shares.value(s);
        // Ends come from the running sum, so rounding errors don't add up, and the last one is the
        // length itself: four colours over 100 pixels end at 33, 66 and 100.
        const int end = s + 2 == m_colors.size() ? length : std::min(length, int(length * sum / 100.0));
        const int pixels = end - start;
        const QColor a = m_colors.at(s);
        const QColor b = m_colors.at(s + 1);
        const int dr = b.red() - a.red(), dg = b.green() - a.green(), db = b.blue() - a.blue();
        // One band per step of the channel that changes most, but no more than there are pixels:
        // black to a red of 10 over 100 pixels makes 10 bands with red 0 to 9. Equal colours still
        // get one band.
        int n = std::max({ std::abs(dr), std::abs(dg), std::abs(db) });
        n = std::max(1, std::min(n, pixels));
        if (pixels > 0) {
            for (int k = 0; k < n; ++k) {
                // Differences of running products spread the remainder: 10 pixels in 3 bands come
                // out as 3, 3 and 4.
                const int w = (k + 1) * pixels / n - k * pixels / n;
                if (w > 0)
                    bands.append(
                        { QColor(a.red() + k * dr / n, a.green() + k * dg / n, a.blue() + k * db / n), w });
            }
        }
        start = end;
    }
    if (phase != 0 && m_colors.size() > 1) {
        // Rotate by the phase, wrapping around the length.
        phase = ((phase % length) + length) % length;
        QList<Band> rotated;
        int at = 0;
        // The cut lies at length - phase, and a band lying across it is split. Widths 60 and 40
        // with phase 30 are cut at 70 and become 30, 60 and 10, with the second colour at both
        // ends.
        int cut = -1;
        for (int i = 0; i < bands.size() && cut < 0; ++i) {
            if (at + bands[i].width > length - phase) {
                cut = i;
                const int keep = length - phase - at;
                if (keep > 0) {
                    rotated.append({ bands[i].color, bands[i].width - keep });
                    bands[i].width = keep;
                } else {
                    rotated.append(bands[i]);
                    bands[i].width = 0;
                }
            }
            at += bands[i].width;
        }
        if (cut >= 0) {
            for (int i = cut + 1; i < bands.size(); ++i)
                rotated.append(bands[i]);
            for (int i = 0; i <= cut; ++i) {
                if (bands[i].width > 0)
                    rotated.append(bands[i]);
            }
            bands = rotated;
        }
    }
    return bands;
}

void CGradient::DrawGradient(QPainter &p, const QRect &full, const QRect &visible, int phase) const
{
    const bool vertical = m_direction >= 2;
    const int length = vertical ? full.height() : full.width();
    p.save();
    // The bands are laid out over full and only clipped to visible, so a growing bar uncovers the
    // gradient rather than squeezing it.
    p.setClipRect(visible, Qt::IntersectClip);
    int at = 0;
    for (const Band &b : BuildBands(length, phase)) {
        QRect r;
        switch (m_direction) {
        case 1:
            // QRect::right() is the last pixel inside, hence the + 1 when measuring back from the
            // edge; case 3 does the same with bottom().
            r = QRect(full.right() + 1 - at - b.width, full.top(), b.width, full.height());
            break;
        case 2:
            r = QRect(full.left(), full.top() + at, full.width(), b.width);
            break;
        case 3:
            r = QRect(full.left(), full.bottom() + 1 - at - b.width, full.width(), b.width);
            break;
        default:
            r = QRect(full.left() + at, full.top(), b.width, full.height());
            break;
        }
        p.fillRect(r, b.color);
        at += b.width;
    }
    p.restore();
}

CProgressBarPainter::CProgressBarPainter()
{
    const QPalette pal;
    SetColors({ pal.color(QPalette::Highlight), pal.color(QPalette::Highlight) });
    m_bkColor = pal.color(QPalette::Button);
    m_textOnBar = pal.color(QPalette::HighlightedText);
    m_textOnBk = pal.color(QPalette::ButtonText);
}

void CProgressBarPainter::clamp()
{
    m_pos = std::clamp(m_pos, m_lower, m_upper);
}

void CProgressBarPainter::SetRange(int a, int b)
{
    // std::clamp needs its bounds in order, so swapped arguments are sorted here before the
    // position is fitted in.
    m_lower = std::min(a, b);
    m_upper = std::max(a, b);
    clamp();
}

bool CProgressBarPainter::SetSnakePos(int head, bool relative)
{
    if (!(m_style & Snake))
        return false;
    int newHead = head;
    if (relative) {
        int current = m_pos;
        // The stored position stops at the upper bound, so a head beyond it is worked out from the
        // tail. In a range of 0 to 100 with snake length 20 and tail 90, the head is at 110, not
        // 100.
        if (current == m_upper && current - m_tail < m_snakeLength)
            current = m_tail + m_snakeLength;
        newHead = current + std::abs(head);
    }
    // The head may run one snake length past the end, so that the tail can leave too. Beyond that
    // the direction flips and the excess carries over: with the same numbers, a head of 123
    // becomes 3, counted from the other side.
    if (newHead > m_upper + m_snakeLength) {
        m_style ^= Reversed;
        newHead = std::min(m_upper + m_snakeLength, newHead + m_lower - m_snakeLength - m_upper);
    }
    m_tail = std::max(newHead - m_snakeLength, m_lower);
    m_pos = std::clamp(newHead, m_lower, m_upper);
    return true;
}

int CProgressBarPainter::SetPos(int pos)
{
    const int old = m_pos;
    if (!SetSnakePos(pos, false)) {
        m_pos = pos;
        clamp();
    }
    return old;
}

int CProgressBarPainter::OffsetPos(int delta)
{
    const int old = m_pos;
    if (!SetSnakePos(delta, true)) {
        m_pos += delta;
        clamp();
    }
    return old;
}

int CProgressBarPainter::SetStep(int step)
{
    return std::exchange(m_step, step);
}

int CProgressBarPainter::StepIt()
{
    return OffsetPos(m_step);
}

bool CProgressBarPainter::IsValidTextFormat(const QString &format)
{
    // Literal text, "%%" and at most one integer ("%d", "%i", "%u" with
    // flags and a width): a format from outside never reaches a printf.
    int conversions = 0;
    // Accepts "%5d of 10" and "100%%"; refuses "%s", "%.2f", a lone "%" at the end, and "%d/%d"
    // for its second number.
    for (int i = 0; i < format.size(); ++i) {
        if (format[i] != QLatin1Char('%'))
            continue;
        ++i;
        if (i < format.size() && format[i] == QLatin1Char('%'))
            continue;
        while (i < format.size() && QStringLiteral("-+ 0#").contains(format[i]))
            ++i;
        while (i < format.size() && format[i].isDigit())
            ++i;
        if (i >= format.size() || !QStringLiteral("diu").contains(format[i]))
            return false;
        ++conversions;
    }
    return conversions <= 1;
}

bool CProgressBarPainter::SetTextFormat(const QString &format, std::uint32_t mode)
{
    if (format.isEmpty() || (mode & (TextPercent | TextPosition)) == 0) {
        m_format.clear();
        m_style &= ~std::uint32_t(TextPercent | TextPosition);
        return true;
    }
    if (!IsValidTextFormat(format))
        return false;
    m_style = (m_style & ~std::uint32_t(TextPercent | TextPosition)) | (mode & (TextPercent | TextPosition));
    m_format = format;
    return true;
}

bool CProgressBarPainter::StoreFormat(const QString &format)
{
    if (!IsValidTextFormat(format))
        return false;
    // Only the format changes; it shows once the style has TextPercent or TextPosition.
    m_format = format;
    return true;
}

double CProgressBarPainter::GetValue() const
{
    // A range of 50 to 250 with position 100 gives 25 percent; an empty range gives 0 instead of
    // dividing by zero.
    if (m_style & TextPercent)
        return m_upper == m_lower ? 0.0 : double(m_pos - m_lower) * 100.0 / double(m_upper - m_lower);
    return m_pos;
}

QString CProgressBarPainter::FormatText() const
{
    if (!(m_style & (TextPercent | TextPosition)))
        return {};
    const QString format = !m_format.isEmpty() ? m_format
        : (m_style & TextPercent)              ? QStringLiteral("%d%%")
                                               : QStringLiteral("%d");
    // The loop below reads on after each "%" without a bounds check and relies on this test for
    // it.
    if (!IsValidTextFormat(format))
        return {};
    const long long value = static_cast<long long>(GetValue());
    QString out;
    for (int i = 0; i < format.size(); ++i) {
        if (format[i] != QLatin1Char('%')) {
            out.append(format[i]);
            continue;
        }
        ++i;
        if (format[i] == QLatin1Char('%')) {
            out.append(QLatin1Char('%'));
            continue;
        }
        bool left = false, zero = false, plus = false, space = false;
        for (; QStringLiteral("-+ 0#").contains(format[i]); ++i) {
            left |= format[i] == QLatin1Char('-');
            zero |= format[i] == QLatin1Char('0');
            plus |= format[i] == QLatin1Char('+');
            space |= format[i] == QLatin1Char(' ');
        }
        int width = 0;
        // The cap keeps a long run of digits from overflowing or asking for huge padding.
        for (; format[i].isDigit(); ++i)
            width = std::min(width * 10 + format[i].digitValue(), 64);
        // "%u" wraps a negative value to 32 bits, so -1 becomes 4294967295.
        const long long v
            = format[i] == QLatin1Char('u') ? static_cast<long long>(static_cast<unsigned>(value)) : value;
        QString digits = QString::number(std::llabs(v));
        const QString sign = v < 0 ? QStringLiteral("-")
            : plus                 ? QStringLiteral("+")
            : space                ? QStringLiteral(" ")
                                   : QString();
        // Zeros go between sign and digits: "%05d" turns -42 into "-0042", while "%-05d" pads with
        // blanks on the right instead.
        if (zero && !left)
            digits = digits.rightJustified(width - int(sign.size()), QLatin1Char('0'));
        const QString n = sign + digits;
        out.append(left ? n.leftJustified(width) : n.rightJustified(width));
    }
    return out;
}

void CProgressBarPainter::SetTextColors(const QColor &onBar, const QColor &onBackground)
{
    m_textOnBar = onBar;
    m_textOnBk = onBackground;
}

QRect CProgressBarPainter::FilledRect(const QRect &rect) const
{
    const QRect bar = barRect(rect);
    // An empty range shows no bar rather than dividing by zero.
    if (m_upper == m_lower || m_pos < m_lower || m_pos > m_upper)
        return {};
    const bool vertical = m_style & Vertical;
    const bool reversed = m_style & Reversed;
    const long long length = vertical ? bar.height() : bar.width();
    const long long span = m_upper - m_lower;
    // The product is 64 bits wide, so a large range doesn't overflow it. A width of 300, a range
    // of 0 to 200 and position 50 end the bar at 75.
    const int end = int(length * (m_pos - m_lower) / span);
    const int start = (m_style & Snake) ? int(length * (m_tail - m_lower) / span) : 0;
    if (end <= start)
        return {};
    if (!vertical) {
        return reversed ? QRect(bar.right() + 1 - end, bar.top(), end - start, bar.height())
                        : QRect(bar.left() + start, bar.top(), end - start, bar.height());
    }
    return reversed ? QRect(bar.left(), bar.top() + start, bar.width(), end - start)
                    : QRect(bar.left(), bar.bottom() + 1 - end, bar.width(), end - start);
}

void CProgressBarPainter::Draw(QPainter &p, const QRect &rect) const
{
    if (m_bkColor)
        p.fillRect(rect, *m_bkColor);
    const QRect bar = barRect(rect);
    if (m_pos < m_lower || m_pos > m_upper)
        return;
    const QRect filled = FilledRect(rect);
    const bool vertical = m_style & Vertical;
    const bool reversed = m_style & Reversed;
    if (!filled.isEmpty()) {
        if (m_barColor) {
            p.fillRect(filled, *m_barColor);
        } else {
            CGradient g = *this;
            g.SetDirection(vertical ? (reversed ? 2 : 3) : (reversed ? 1 : 0));
            // ShapeStretch fits all the colours into the filled part; otherwise they span the
            // whole bar and the fill shows its share of them.
            const QRect full = (m_style & ShapeStretch) ? filled : bar;
            const int length = vertical ? full.height() : full.width();
            const int span = std::max(1, m_upper - m_lower);
            // The offset counts in range units and is scaled to pixels: 50 in a span of 200 moves
            // a 300-pixel gradient by 75.
            g.DrawGradient(p, full, filled, int(static_cast<long long>(length) * m_gradientOffset / span));
        }
    }
    const QString text = FormatText();
    if (text.isEmpty())
        return;
    p.save();
    p.setFont(m_font);
    const bool tied = m_style & TextTied;
    const QRect area = tied ? filled : bar;
    const QSize extent = p.fontMetrics().size(Qt::TextSingleLine, text);
    // Tied text sits inside the filled part and is left out while that is too short for it.
    if (tied
        && (filled.isEmpty()
            || (vertical ? filled.height() : filled.width())
                < (vertical ? extent.height() : extent.width()))) {
        p.restore();
        return;
    }
    int h = Qt::AlignHCenter;
    const bool l = m_style & TextLeft, r = m_style & TextRight;
    if (l != r)
        h = l ? Qt::AlignLeft : Qt::AlignRight;
    int v = Qt::AlignVCenter;
    const bool t = m_style & TextTop, b = m_style & TextBottom;
    if (t != b)
        v = t ? Qt::AlignTop : Qt::AlignBottom;
    if (!tied) {
        p.setPen(m_textOnBk);
        p.drawText(area, h | v | Qt::TextSingleLine, text);
    }
    // This pass is clipped to the filled part and repeats the text in the same place, so letters
    // crossing the bar's edge change colour there.
    if (tied || m_textOnBar != m_textOnBk) {
        p.setClipRect(filled);
        p.setPen(m_textOnBar);
        p.drawText(area, h | v | Qt::TextSingleLine, text);
    }
    p.restore();
}

CCtrlProgressBar::CCtrlProgressBar(QWidget *parent)
    : QWidget(parent)
{
    m_painter.SetStyle(0);
}

int CCtrlProgressBar::SetPos(int pos)
{
    const int old = m_painter.SetPos(pos);
    update();
    return old;
}

int CCtrlProgressBar::OffsetPos(int delta)
{
    const int old = m_painter.OffsetPos(delta);
    update();
    return old;
}

int CCtrlProgressBar::StepIt()
{
    const int old = m_painter.StepIt();
    update();
    return old;
}

int CCtrlProgressBar::SetStep(int step)
{
    const int old = m_painter.SetStep(step);
    update();
    return old;
}

std::uint32_t CCtrlProgressBar::SetRange32(int lower, int upper)
{
    // The old range is packed with upper in the high 16 bits and lower in the low 16: 0 to 100
    // gives 0x00640000. Bounds that need more than 16 bits are cut down to them.
    const std::uint32_t old
        = (std::uint32_t(std::uint16_t(m_painter.upper())) << 16) | std::uint16_t(m_painter.lower());
    m_painter.SetRange(lower, upper);
    update();
    return old;
}

void CCtrlProgressBar::SetBarColor(std::optional<QColor> from, const QColor &to)
{
    if (from) {
        // Draw prefers a plain bar colour to the gradient, so it has to be cleared for the two
        // colours to show.
        m_painter.SetBarColor(std::nullopt);
        m_painter.SetColors({ *from, to });
    } else {
        m_painter.SetBarColor(to);
    }
    update();
}

void CCtrlProgressBar::SetBkColor(std::optional<QColor> color)
{
    m_painter.SetBkColor(color);
    update();
}

void CCtrlProgressBar::SetWindowText(const QString &format)
{
    m_painter.StoreFormat(format);
    update();
}

void CCtrlProgressBar::SetControlStyle(std::uint32_t style)
{
    m_painter.SetStyle(style);
    update();
}

void CCtrlProgressBar::OnTimer(int id)
{
    if (id == 11) {
        StepIt();
    } else if (id == 12) {
        // The cycle is at least 1, since an empty range would make the remainder below divide by
        // zero. With a cycle of 100 and a step of 5, an offset of 98 moves on to 3.
        const int cycle = std::max(1, int((m_painter.upper() - m_painter.lower()) * m_painter.scale()));
        m_painter.SetGradientOffset((m_painter.gradientOffset() + m_gradientStep) % cycle);
        update();
    }
}

void CCtrlProgressBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    m_painter.Draw(p, rect());
}
