#include "desktop/panels/ui/PaneDragLoop.h"

#include "desktop/panels/ui/TabDragSource.h"

#include "platform/dnd/DragLook.h"
#include "platform/dnd/ui/DragDrop.h"

#include <QCursor>
#include <QDrag>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QWidget>

using namespace pf::dnd;

// The outlines of the dragged icons over the main frame; the mouse passes
// through it to whatever lies below.
class CPaneDragOverlay final : public QWidget
{
public:
    explicit CPaneDragOverlay(QWidget *frame)
        : QWidget(frame)
    {
        setObjectName(QStringLiteral("paneDragOutlines"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }
    void setOutlines(const QList<DragOutline> &outlines) { m_outlines = outlines; }
    void setShift(QPoint shift)
    {
        m_shift = shift;
        update();
    }
    QPoint shift() const { return m_shift; }
    const QList<DragOutline> &outlines() const { return m_outlines; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // A halftone of the text colour, as an XOR outline looks on most backgrounds.
        const QColor ink = palette().color(QPalette::WindowText);
        QBrush halftone(ink, Qt::Dense4Pattern);
        for (const DragOutline &o : m_outlines) {
            const QRect item = o.item.translated(m_shift);
            p.fillRect(QRect(item.left(), item.top(), item.width(), 1), halftone);
            p.fillRect(QRect(item.left(), item.bottom(), item.width(), 1), halftone);
            p.fillRect(QRect(item.left(), item.top(), 1, item.height()), halftone);
            p.fillRect(QRect(item.right(), item.top(), 1, item.height()), halftone);
            p.fillRect(o.inner.translated(m_shift), halftone);
        }
    }

private:
    QList<DragOutline> m_outlines;
    QPoint m_shift;
};

namespace {

// An arrow with a badge for the picture: a barred circle (C1, no drop), a
// plus (C2, copy), none (C3, move), a bent arrow (C4, link), a small tab
// (C5, the drop would choose a tab), a dotted box (C6, resting would open).
QPixmap drawPicture(int picture)
{
    QPixmap pix(32, 32);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    PaintDragArrow(p);
    const QRect badge(14, 16, 14, 14);
    if (picture >= dragpicture::Copy) {
        p.setBrush(QColor(255, 255, 224));
        p.drawRect(badge);
    }
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::NoBrush);
    switch (picture) {
    case dragpicture::NoDrop:
        p.setPen(QPen(QColor(200, 0, 0), 2));
        p.drawEllipse(badge.adjusted(2, 2, -2, -2));
        p.drawLine(badge.left() + 4, badge.bottom() - 4, badge.right() - 4, badge.top() + 4);
        break;
    case dragpicture::Copy:
        p.drawLine(badge.center().x(), badge.top() + 3, badge.center().x(), badge.bottom() - 3);
        p.drawLine(badge.left() + 3, badge.center().y(), badge.right() - 3, badge.center().y());
        break;
    case dragpicture::Link: {
        QPainterPath bend;
        bend.moveTo(badge.left() + 3, badge.bottom() - 3);
        bend.quadTo(badge.left() + 3, badge.top() + 4, badge.right() - 3, badge.top() + 4);
        p.drawPath(bend);
        p.drawLine(badge.right() - 3, badge.top() + 4, badge.right() - 6, badge.top() + 1);
        p.drawLine(badge.right() - 3, badge.top() + 4, badge.right() - 6, badge.top() + 7);
        break;
    }
    case dragpicture::Kind5:
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(badge.left() + 3, badge.top() + 6, 8, 5);
        p.drawLine(badge.left() + 4, badge.top() + 6, badge.left() + 5, badge.top() + 3);
        p.drawLine(badge.left() + 5, badge.top() + 3, badge.left() + 9, badge.top() + 3);
        p.drawLine(badge.left() + 9, badge.top() + 3, badge.left() + 10, badge.top() + 6);
        break;
    case dragpicture::Kind6:
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawRect(badge.adjusted(3, 3, -3, -3));
        break;
    default: // move and the plain arrow
        break;
    }
    return pix;
}

} // namespace

CPaneDragLoop::CPaneDragLoop(QWidget *mainFrame)
    : m_frame(mainFrame)
{
}

CPaneDragLoop::~CPaneDragLoop()
{
    delete m_overlay.data();
}

QPixmap CPaneDragLoop::cursorPicture(int picture)
{
    static QPixmap pictures[7];
    if (picture < 0 || picture > 6)
        return {};
    if (pictures[picture].isNull())
        pictures[picture] = drawPicture(picture);
    return pictures[picture];
}

QWidget *CPaneDragLoop::overlay() const
{
    return m_overlay;
}

QPoint CPaneDragLoop::outlineShift() const
{
    return m_overlay ? m_overlay->shift() : QPoint();
}

bool CPaneDragLoop::pointerOverFrame(QPoint *framePoint) const
{
    if (!m_frame)
        return false;
    // Our own targets know the pointer's place during a drag (also under test events).
    const QPoint at = m_frame->mapFromGlobal(dragPointerPosition().value_or(QCursor::pos()));
    if (framePoint)
        *framePoint = at;
    return m_frame->isVisible() && m_frame->rect().contains(at);
}

QPoint CPaneDragLoop::toFrame(const QPoint &screen) const
{
    return m_frame ? m_frame->mapFromGlobal(screen) : screen;
}

void CPaneDragLoop::setCursors(int copy, int move, int link)
{
    if (!m_drag)
        return;
    m_drag->setDragCursor(cursorPicture(copy), Qt::CopyAction);
    m_drag->setDragCursor(cursorPicture(move), Qt::MoveAction);
    m_drag->setDragCursor(cursorPicture(link), Qt::LinkAction);
}

pf::HResult CPaneDragLoop::Run(const PaneDragRequest &request, IDropSource *source, pf::u32 *effect)
{
    if (effect)
        *effect = 0;
    if (!m_frame || !request.data)
        return pf::E_FAIL;
    DragLook look;
    if (request.outlineMode) {
        if (!m_overlay)
            m_overlay = new CPaneDragOverlay(m_frame);
        QList<DragOutline> outlines;
        // The request's outlines are in screen co-ordinates.
        for (DragOutline o : request.outlines) {
            o.item.moveTopLeft(toFrame(o.item.topLeft()));
            o.inner.moveTopLeft(toFrame(o.inner.topLeft()));
            outlines << o;
        }
        m_overlay->setOutlines(outlines);
        m_overlay->setShift({});
        m_overlay->setGeometry(m_frame->rect());
        // Only the outlines move with the pointer: the drag itself has an empty picture.
        QPixmap none(1, 1);
        none.fill(Qt::transparent);
        look.pixmap = none;
    } else if (!request.image.isNull()) {
        look.pixmap = QPixmap::fromImage(request.image);
        look.hotSpot = request.hotSpot;
    }
    look.cursors.insert(DROPEFFECT_COPY, cursorPicture(dragpicture::Copy));
    look.cursors.insert(DROPEFFECT_MOVE, cursorPicture(dragpicture::Move));
    look.cursors.insert(DROPEFFECT_LINK, cursorPicture(dragpicture::Link));
    look.begun = [this](QDrag *drag) {
        m_drag = drag;
        if (m_started)
            QTimer::singleShot(0, drag, m_started);
    };
    // The outlines move by the pointer's way from the press point.
    m_start = toFrame(request.startPoint.value_or(QCursor::pos()));
    m_picture = -1;
    pf::u32 done = 0;
    // Link is always offered: a shortcut can be made of anything shown.
    const pf::HResult r = DoDragDrop(request.data, source, request.okEffects | DROPEFFECT_LINK, &done,
        request.source ? request.source : m_frame.data(), look);
    m_drag = nullptr;
    if (m_overlay)
        m_overlay->hide();
    if (effect)
        *effect = done;
    return r;
}

void CPaneDragLoop::setPicture(int picture)
{
    m_picture = picture;
    // The picture becomes the cursor of every action until the next change.
    setCursors(picture, picture, picture);
}

void CPaneDragLoop::showAt(const QPoint &point)
{
    if (!m_overlay || m_overlay->outlines().isEmpty())
        return; // image mode: the drag's own picture follows the pointer
    m_overlay->setShift(point - m_start);
    m_overlay->raise();
    m_overlay->show();
}

void CPaneDragLoop::hide()
{
    if (m_overlay)
        m_overlay->hide();
}

void CPaneDragLoop::restoreCursor()
{
    m_picture = -1;
    setCursors(dragpicture::Copy, dragpicture::Move, dragpicture::Link);
}
