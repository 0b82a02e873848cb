/*
 * Paints a header band: an image on the background, then a bold title with a wrapped description
 * under it. The text, icon and bitmap setters store their value and call layoutText, which turns
 * the widget's size into two rectangles that paintEvent reuses. textArea and textHeights do the
 * measuring for both layoutText and heightForWidth, so the height asked for and the layout follow
 * the same rules. The colour setters repaint without a new layout.
 */
#include "desktop/controls/CtrlCaptionStatic.h"

#include "platform/ui/ColorRef.h"
#include "platform/ui/HeaderBackdrop.h"
#include "platform/ui/WizardBitmaps.h"

#include <QPainter>
#include <QStyleOption>

CCtrlCaptionStatic::CCtrlCaptionStatic(QWidget *parent)
    : QWidget(parent)
    , m_fontBold(font())
    , m_fontNormal(font())
    , m_colorBackground(palette().color(QPalette::Base))
{
    m_fontBold.setWeight(QFont::Bold);
}

void CCtrlCaptionStatic::SetIcon(const QIcon &icon, bool imageRight)
{
    m_icon = icon;
    m_bShowIcon = !icon.isNull();
    m_bImageRight = imageRight;
    layoutText();
    update();
}

void CCtrlCaptionStatic::SetBitmap(int resourceId, bool imageRight)
{
    SetBitmap(resourceId & 0xFFFF ? wizardBitmap(resourceId & 0xFFFF) : QPixmap(), imageRight);
}

void CCtrlCaptionStatic::SetBitmap(const QPixmap &bitmap, bool imageRight)
{
    m_bitmap = bitmap;
    m_bShowBitmap = !bitmap.isNull();
    m_bImageRight = imageRight;
    layoutText();
    update();
}

void CCtrlCaptionStatic::SetTextColor(int which, std::uint32_t color)
{
    (which == 0 ? m_colorTitle : m_colorDescription) = colorFromRef(color);
    update();
}

void CCtrlCaptionStatic::setBackground(std::uint32_t color)
{
    m_colorBackground = colorFromRef(color);
    update();
}

// The split needs at least one character before the line break: "Title\nOne\nTwo" gives the title
// "Title" and the description "One\nTwo". updateGeometry is needed because heightForWidth depends
// on the text.
void CCtrlCaptionStatic::SetText(const QString &text)
{
    const qsizetype nl = text.indexOf(QLatin1Char('\n'));
    if (nl > 0) {
        m_strTitle = text.left(nl);
        m_strDescription = text.mid(nl + 1);
    } else {
        m_strTitle.clear();
        m_strDescription.clear();
    }
    setAccessibleName(m_strTitle);
    layoutText();
    updateGeometry();
    update();
}

// An icon takes precedence over a bitmap when both are set. For a width of 400, an icon at the
// left gives 62 to 384, and a bitmap 100 wide at the right gives 10 to 264.
QRect CCtrlCaptionStatic::textArea(int width) const
{
    QRect area(0, 0, width, height());
    if (m_bShowIcon) {
        if (m_bImageRight)
            area.setRight(area.right() - 52);
        else
            area.setLeft(area.left() + 52);
    } else if (m_bShowBitmap) {
        const int w = m_bitmap.width();
        if (m_bImageRight)
            area.setRight(width - w - 20 - 1);
        else
            area.setLeft(w + 20);
    }
    // 10 pixels in, 15 before the end.
    area.setLeft(area.left() + 10);
    area.setRight(area.right() - 15);
    return area;
}

std::pair<int, int> CCtrlCaptionStatic::textHeights(int areaWidth) const
{
    const int titleHeight = QFontMetrics(m_fontBold).height();
    const int descriptionHeight = m_strDescription.isEmpty()
        ? 0
        : QFontMetrics(m_fontNormal)
              .boundingRect(QRect(0, 0, qMax(1, areaWidth), 100000), Qt::TextWordWrap, m_strDescription)
              .height();
    return { titleHeight, descriptionHeight };
}

int CCtrlCaptionStatic::heightForWidth(int width) const
{
    if (m_strTitle.isEmpty())
        return sizeHint().height();
    // Measured for the proposed width, not the current one. A title of 16 and a description of 45
    // give 3 + 16 + 2 + 45 + 3 = 69, which wins over the hint's 58.
    const auto [title, description] = textHeights(textArea(width).width());
    return qMax(sizeHint().height(), 3 + title + 2 + description + 3);
}

void CCtrlCaptionStatic::layoutText()
{
    const QRect area = textArea(width());
    const auto [titleHeight, descriptionHeight] = textHeights(area.width());
    // With a height of 58 and a block of 48, centring gives 5, so the text starts at 3; with a
    // height of 40 it gives -4.
    const int block = titleHeight + 2 + descriptionHeight;
    // 3 pixels below the top, or higher when centring would start above that.
    const int top = qMin(3, area.top() + (area.height() - block) / 2);
    m_titleRect = QRect(area.left(), top, area.width(), titleHeight);
    m_descriptionRect = QRect(area.left(), top + titleHeight + 2, area.width(), descriptionHeight);
}

void CCtrlCaptionStatic::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintHeaderBackdrop(p, *this, m_colorBackground, m_bBottomEdge,
        { m_bShowIcon ? &m_icon : nullptr, m_bShowBitmap ? &m_bitmap : nullptr, m_bImageRight });
    if (m_strTitle.isEmpty())
        return;
    // A format of 0 means left; another value replaces the left alignment.
    const int align = m_nTextFormat ? m_nTextFormat : int(Qt::AlignLeft);
    p.setFont(m_fontBold);
    p.setPen(m_colorTitle);
    p.drawText(m_titleRect, align | Qt::AlignVCenter | Qt::TextSingleLine, m_strTitle);
    p.setFont(m_fontNormal);
    p.setPen(m_colorDescription);
    p.drawText(m_descriptionRect, align | Qt::AlignVCenter | Qt::TextWordWrap, m_strDescription);
}
