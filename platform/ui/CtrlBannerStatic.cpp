/*
 * Stores what a banner shows and paints it in two stages. The setters replace the stored picture,
 * lines and colours, then call updateGeometry so that layouts ask sizeHint again, and update so
 * that the widget repaints. paintEvent lets paintHeaderBackdrop draw the background and picture,
 * then stacks the non-empty lines in the rectangle that is left over. sizeHint repeats the margins
 * and picture widths used in painting, so a change to one must be made in the other.
 */
#include "platform/ui/CtrlBannerStatic.h"

#include "platform/ui/ColorRef.h"
#include "platform/ui/HeaderBackdrop.h"
#include "platform/ui/WizardBitmaps.h"

#include <QPainter>

#include <algorithm>

CCtrlBannerStatic::CCtrlBannerStatic(QWidget *parent)
    : QWidget(parent)
    , m_colorBackground(palette().color(QPalette::Base))
{
    for (Line &l : m_lines) {
        l.font = font();
        l.color = Qt::black;
    }
}

// Replaces the background, bitmap, alignment and all three lines at once. An icon set earlier
// stays, and it is painted instead of the bitmap.
void CCtrlBannerStatic::SetContent(std::uint32_t background, int bitmapId, bool imageRight, int alignment,
    const QString &title, std::uint32_t titleColor, const QFont *titleFont, const QString &second,
    std::uint32_t secondColor, const QFont *secondFont, const QString &third, std::uint32_t thirdColor,
    const QFont *thirdFont)
{
    m_colorBackground = colorFromRef(background);
    m_bitmap = bitmapId ? wizardBitmap(bitmapId & 0xFFFF) : QPixmap();
    m_bShowBitmap = !m_bitmap.isNull();
    m_bImageRight = imageRight;
    m_nAlignment = (alignment >= 0 && alignment <= 2) ? alignment : 0;
    const QString texts[3] = { title, second, third };
    const std::uint32_t colors[3] = { titleColor, secondColor, thirdColor };
    const QFont *fonts[3] = { titleFont, secondFont, thirdFont };
    for (size_t i = 0; i < 3; ++i) {
        m_lines[i].text = texts[i];
        m_lines[i].color = colorFromRef(colors[i]);
        m_lines[i].font = fonts[i] ? *fonts[i] : font();
    }
    updateGeometry();
    update();
}

void CCtrlBannerStatic::SetIcon(const QIcon &icon, bool imageRight)
{
    m_icon = icon;
    m_bShowIcon = !icon.isNull();
    m_bImageRight = imageRight;
    updateGeometry();
    update();
}

void CCtrlBannerStatic::SetBitmap(const QPixmap &bitmap, bool imageRight)
{
    m_bitmap = bitmap;
    m_bShowBitmap = !bitmap.isNull();
    m_bImageRight = imageRight;
    updateGeometry();
    update();
}

QSize CCtrlBannerStatic::sizeHint() const
{
    int text = 0;
    int block = 0;
    for (const Line &l : m_lines) {
        if (l.text.isEmpty())
            continue;
        const QFontMetrics metrics(l.font);
        text = std::max(text, metrics.horizontalAdvance(l.text));
        // The 2 pixel gap is counted for the last line too, so the block here is 2 pixels taller
        // than the one painted.
        block += metrics.height() + 2;
    }
    // The lines start 10 pixels in and keep 5 from the far edge (see the
    // painting below).
    int picture = 0;
    if (m_bShowIcon)
        picture = 52;
    else if (m_bShowBitmap)
        picture = m_bitmap.width() + 20;
    // With an icon and a longest line of 200 pixels the width is 52 + 10 + 200 + 5 + 1 = 268.
    const QSize wanted(picture + 10 + text + 5 + 1, std::max(block + 8, m_bShowIcon ? 40 : 0));
    return wanted.expandedTo(minimumSize());
}

void CCtrlBannerStatic::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect area = paintHeaderBackdrop(p, *this, m_colorBackground, m_bBottomEdge,
        { m_bShowIcon ? &m_icon : nullptr, m_bShowBitmap ? &m_bitmap : nullptr, m_bImageRight });
    int block = 0;
    int count = 0;
    for (const Line &l : m_lines) {
        if (!l.text.isEmpty()) {
            block += QFontMetrics(l.font).height();
            ++count;
        }
    }
    // Gaps lie only between lines: heights of 20 and 16 make a block of 38, which in an area 60
    // high starts 11 pixels down, with the second line at 33.
    block += count > 1 ? 2 * (count - 1) : 0;
    int y = area.top() + (area.height() - block) / 2;
    const Qt::Alignment align = m_nAlignment == 1 ? Qt::AlignHCenter
        : m_nAlignment == 2                       ? Qt::AlignRight
                                                  : Qt::AlignLeft;
    for (Line &l : m_lines) {
        // The rect is cleared before the empty test, so a line that has lost its text does not
        // keep its old position.
        l.rect = {};
        if (l.text.isEmpty())
            continue;
        const int h = QFontMetrics(l.font).height();
        l.rect = QRect(area.left() + 10, y, area.width() - 15, h);
        p.setFont(l.font);
        p.setPen(l.color);
        p.drawText(l.rect, align | Qt::AlignVCenter,
            QFontMetrics(l.font).elidedText(l.text, Qt::ElideRight, l.rect.width()));
        y += h + 2;
    }
}
