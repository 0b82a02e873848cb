/*
 * Paints a white band with an optional icon and up to three lines of text. Setup stores the
 * content and asks for a repaint; paintEvent then gets the places to draw from IconRect and
 * LineRects. Both work from the current size at each call, so a resize leaves no stored layout to
 * refresh, and both keep clear of the two bottom rows that hold the edge.
 */
#include "links/core/ui/HeaderBandStatic.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int iconColumn = 52;
constexpr int iconSize = 32;
constexpr int iconInset = 10;
constexpr int textInsetLeft = 10;
constexpr int textInsetRight = 5;
constexpr int lineGap = 2;
constexpr int edgeHeight = 2;

} // namespace

CHeaderBandStatic::CHeaderBandStatic(QWidget *parent)
    : QWidget(parent)
{
}

void CHeaderBandStatic::Setup(
    const QIcon &icon, bool iconRight, int alignment, const std::array<Line, 3> &lines)
{
    m_hasIcon = !icon.isNull();
    // The first icon stays: only a band without one takes another.
    if (m_hasIcon && m_icon.isNull()) {
        m_icon = icon;
        m_iconRight = iconRight;
    }
    m_alignment = alignment == AlignCentre || alignment == AlignRight ? alignment : AlignLeft;
    m_lines = lines;
    update();
}

QFont CHeaderBandStatic::fontOf(const Line &line) const
{
    return line.font ? *line.font : font();
}

QRect CHeaderBandStatic::IconRect() const
{
    if (!m_hasIcon || m_icon.isNull())
        return {};
    // In a band 400 wide and 60 high with the icon at the right, left is 348 and the icon starts
    // at x 358, y (60 - 2 - 32) / 2 = 13.
    const int left = m_iconRight ? width() - iconColumn : 0;
    return QRect(left + iconInset, (height() - edgeHeight - iconSize) / 2, iconSize, iconSize);
}

std::array<QRect, 3> CHeaderBandStatic::LineRects() const
{
    QRect area(0, 0, width(), height() - edgeHeight);
    if (m_hasIcon && !m_icon.isNull()) {
        if (m_iconRight)
            area.setRight(area.right() - iconColumn);
        else
            area.setLeft(area.left() + iconColumn);
    }
    area.adjust(textInsetLeft, 0, -textInsetRight, 0);
    std::array<int, 3> heights {};
    int block = 0;
    int shown = 0;
    for (size_t i = 0; i < 3; ++i) {
        if (m_lines[i].text.isEmpty())
            continue;
        heights[i] = QFontMetrics(fontOf(m_lines[i])).height();
        // The count is still 0 at the first line with text, so the gap is added only between
        // lines: heights 16 and 14 make a block of 16 + 14 + 2 = 32.
        block += heights[i] + (shown++ ? lineGap : 0);
    }
    std::array<QRect, 3> rects {};
    // In a band 60 high, a block of 32 starts at (58 - 32) / 2 = 13 and its second line at 13 + 16
    // + 2 = 31.
    int y = area.top() + (area.height() - block) / 2;
    for (size_t i = 0; i < 3; ++i) {
        if (m_lines[i].text.isEmpty())
            continue;
        rects[i] = QRect(area.left(), y, area.width(), heights[i]);
        y += heights[i] + lineGap;
    }
    return rects;
}

void CHeaderBandStatic::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // The sunken edge along the bottom.
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(0, height() - 2, width() - 1, height() - 2);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
    if (const QRect icon = IconRect(); !icon.isEmpty())
        m_icon.paint(&p, icon);
    const std::array<QRect, 3> rects = LineRects();
    const Qt::Alignment align = Qt::AlignVCenter
        | (m_alignment == AlignCentre       ? Qt::AlignHCenter
                : m_alignment == AlignRight ? Qt::AlignRight
                                            : Qt::AlignLeft);
    for (size_t i = 0; i < 3; ++i) {
        // Skips a line without text, and also each line when the band is too narrow to leave it
        // any width.
        if (rects[i].isEmpty())
            continue;
        const QFont f = fontOf(m_lines[i]);
        p.setFont(f);
        p.setPen(m_lines[i].colour);
        p.drawText(rects[i], int(align),
            QFontMetrics(f).elidedText(m_lines[i].text, Qt::ElideRight, rects[i].width()));
    }
}
