/*
 * Draws a sample window caption from two sets of settings, active and inactive, and provides a
 * button that reports the start of a drag. Settings and height changes drop the cached picture,
 * and the next paint builds it again through picture(). The height is either fixed by the caller
 * or follows the font, and both ways end in SetHeight, which places the widget.
 */
#include "desktop/controls/CtrlCaptionPreview.h"

#include "desktop/controls/core/CaptionBand.h"
#include "platform/ui/ColorRef.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/font/LogFontQt.h"

#include <QMouseEvent>
#include <QPainter>

CCtrlCaptionPreview::CCtrlCaptionPreview(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(SampleText());
    AutoHeight();
}

QString CCtrlCaptionPreview::SampleText()
{
    return QStringLiteral(
        "C:\\Windows\\System\\Folder\\Subfolder\\Directory\\Subdirectory\\Text\\Windows\\System32\\Last_Dir");
}

// Stores the settings in the record for the given state and makes that state the one shown; the
// other record stays as it was.
void CCtrlCaptionPreview::ApplyCaptionSettings(bool active, const CaptionSettings &s)
{
    m_active = active;
    Record &r = active ? m_activeRecord : m_inactiveRecord;
    r.font = s.font;
    r.background = s.background;
    r.text = s.text;
    r.gradient = s.gradient != 0;
    r.algorithm = s.algorithm;
    r.type = s.type;
    // Zero shades means no change: the record keeps its earlier number.
    if (s.shades != 0)
        r.shades = s.shades;
    int flags = Qt::TextSingleLine;
    flags |= s.hAlign == 1 ? Qt::AlignHCenter : s.hAlign == 2 ? Qt::AlignRight : Qt::AlignLeft;
    flags |= s.vAlign == 1 ? Qt::AlignVCenter : s.vAlign == 2 ? Qt::AlignBottom : Qt::AlignTop;
    r.flags = flags;
    r.ellipsis = s.ellipsis;
    m_picture = QPixmap();
    if (m_fixedHeight >= 0)
        update();
    else
        AutoHeight();
}

void CCtrlCaptionPreview::SetFixedHeight(int height)
{
    if (height == m_fixedHeight)
        return;
    m_fixedHeight = height;
    m_picture = QPixmap();
    if (height < 0)
        AutoHeight();
    else
        SetHeight(height);
}

void CCtrlCaptionPreview::AutoHeight()
{
    // Only -1 lets the height follow the font; a fixed height wins over it.
    if (m_fixedHeight != -1)
        return;
    const int h = std::abs(current().font.height);
    // The sign of a font height is dropped: -11 gives 11 + 12 = 23. Heights below 5 get 17, the
    // same as 5 gives, so the caption never gets lower than that.
    SetHeight(h >= 5 ? h + 12 : 17);
}

// Only stores the limits; the widget moves at the next SetHeight. A negative value on either side
// turns the band off.
void CCtrlCaptionPreview::SetBand(int top, int bottom)
{
    m_bandTop = top;
    m_bandBottom = bottom;
}

void CCtrlCaptionPreview::SetHeight(int h)
{
    const QRect g = geometry();
    int top;
    if (m_bandTop < 0 || m_bandBottom < 0) {
        // Without a band the widget keeps its middle: top 10 and height 20 have the middle 20, so
        // h = 30 gives top 5.
        top = (g.top() + g.top() + g.height()) / 2 - h / 2;
    } else {
        // Centred in the band, then cut to fit. With a band of 10 to 40, h = 23 gives top 25 - 11
        // = 14 and fits; h = 50 gives top 0, raised to 10, and h is cut to 30.
        top = (m_bandTop + m_bandBottom) / 2 - h / 2;
        top = std::max(top, m_bandTop);
        if (top + h > m_bandBottom)
            h = m_bandBottom - top;
    }
    m_picture = QPixmap();
    setGeometry(g.left(), top, g.width(), std::max(0, h));
    update();
}

QPixmap CCtrlCaptionPreview::picture()
{
    // The cache also has to match the size, because a layout or the owner can resize the widget
    // without going through SetHeight.
    if (!m_picture.isNull() && m_picture.size() == size())
        return m_picture;
    const Record &r = current();
    // A painter cannot work on an empty pixmap, so a widget with no width or height still gets one
    // pixel.
    QPixmap pm(size().expandedTo(QSize(1, 1)));
    QPainter p(&pm);
    const QColor bk = r.background == -1
        ? palette().color(m_active ? QPalette::Active : QPalette::Inactive, QPalette::Highlight)
        : colorFromRef(std::uint32_t(r.background));
    // Shows wherever the gradient bands leave a gap.
    p.fillRect(pm.rect(), Qt::black);
    for (const CaptionBand &b : captionGradientBands(
             width(), bk.red(), bk.green(), bk.blue(), r.gradient, r.algorithm, r.type, r.shades))
        p.fillRect(QRect(b.x, 0, b.width, height()), QColor(b.r, b.g, b.b));
    const QString text = windowTitle();
    if (!text.isEmpty()) {
        // A record with neither face nor height falls back to the widget's own font.
        QFont f = r.font.face().isEmpty() && r.font.height == 0 ? font() : pf::ui::fontFromLogFont(r.font);
        p.setFont(f);
        p.setPen(
            r.text == -1 ? palette().color(QPalette::HighlightedText) : colorFromRef(std::uint32_t(r.text)));
        const QRect area = pm.rect().adjusted(1, 0, -1, 0);
        const Qt::TextElideMode mode = r.ellipsis == 1 ? Qt::ElideRight
            : r.ellipsis == 2                          ? Qt::ElideMiddle
                                                       : Qt::ElideNone;
        const QString shown
            = mode == Qt::ElideNone ? text : p.fontMetrics().elidedText(text, mode, area.width());
        p.drawText(area, r.flags, shown);
    }
    p.end();
    m_picture = pm;
    return m_picture;
}

void CCtrlCaptionPreview::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawPixmap(0, 0, picture());
}

CCtrlDragButton::CCtrlDragButton(QWidget *parent)
    : pf::ui::BitmapButton(parent)
{
}

void CCtrlDragButton::mousePressEvent(QMouseEvent *event)
{
    pf::ui::BitmapButton::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        m_press = event->position().toPoint();
        m_tracking = true;
    }
}

void CCtrlDragButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_tracking = false;
    pf::ui::BitmapButton::mouseReleaseEvent(event);
}

void CCtrlDragButton::mouseMoveEvent(QMouseEvent *event)
{
    if (m_tracking) {
        const QPoint d = event->position().toPoint() - m_press;
        // The drag starts two pixels away on either axis: from (5, 5), a move to (6, 6) is still a
        // click, while (7, 5) counts.
        if (std::abs(d.x()) > 1 || std::abs(d.y()) >= 2) {
            // With no handler, or an answer of 0, tracking goes on and the next move beyond the
            // threshold asks again.
            const int answer = notify ? notify(pf::ui::controlId(this), kBeginDrag) : 0;
            if (answer != 0)
                m_tracking = false; // the owner has taken the drag over
        }
    }
    pf::ui::BitmapButton::mouseMoveEvent(event);
}
