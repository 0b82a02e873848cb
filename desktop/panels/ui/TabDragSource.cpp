#include "desktop/panels/ui/TabDragSource.h"

#include "desktop/panels/TabDropRules.h"
#include "platform/dnd/DataHelpers.h"

#include <QPainter>
#include <QPainterPath>

using namespace pf::dnd;

void PaintDragArrow(QPainter &p)
{
    QPainterPath arrow;
    arrow.moveTo(1, 1);
    arrow.lineTo(1, 17);
    arrow.lineTo(5, 13);
    arrow.lineTo(8, 19);
    arrow.lineTo(10, 18);
    arrow.lineTo(7, 12);
    arrow.lineTo(12, 12);
    arrow.closeSubpath();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPath(arrow);
}

namespace {

// An arrow with a small badge: a plus for copy, a curved arrow for link,
// nothing for move, a barred circle for "none"; set 1 draws the badge boxed.
QPixmap drawCursor(int id)
{
    QPixmap pix(32, 32);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    PaintDragArrow(p);
    const bool boxed = id >= 499;
    const QRect badge(14, 16, 14, 14);
    if (boxed) {
        p.setBrush(QColor(255, 255, 224));
        p.drawRect(badge);
    }
    p.setPen(QPen(Qt::black, 2));
    switch (id) {
    case 498: // copy or link of set 0
    case 502: // copy of set 1
        p.drawLine(badge.center().x(), badge.top() + 3, badge.center().x(), badge.bottom() - 3);
        p.drawLine(badge.left() + 3, badge.center().y(), badge.right() - 3, badge.center().y());
        break;
    case 499: { // link of set 1
        QPainterPath bend;
        bend.moveTo(badge.left() + 3, badge.bottom() - 3);
        bend.quadTo(badge.left() + 3, badge.top() + 4, badge.right() - 3, badge.top() + 4);
        p.setBrush(Qt::NoBrush);
        p.drawPath(bend);
        p.drawLine(badge.right() - 3, badge.top() + 4, badge.right() - 6, badge.top() + 1);
        p.drawLine(badge.right() - 3, badge.top() + 4, badge.right() - 6, badge.top() + 7);
        break;
    }
    case 496:
    case 501: // none
        p.setPen(QPen(QColor(200, 0, 0), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(badge.adjusted(2, 2, -2, -2));
        p.drawLine(badge.left() + 4, badge.bottom() - 4, badge.right() - 4, badge.top() + 4);
        break;
    default: // move: the plain arrow (boxed in set 1)
        break;
    }
    return pix;
}

} // namespace

CTabDragSource::CTabDragSource() = default;

CTabDragSource &CTabDragSource::instance()
{
    static CTabDragSource source;
    return source;
}

pf::HResult CTabDragSource::QueryInterface(const pf::Guid &iid, void **out)
{
    if (!out)
        return pf::E_POINTER;
    if (iid == pf::IID_IUnknown || iid == IID_IDropSource) {
        *out = static_cast<IDropSource *>(this);
        return pf::S_OK;
    }
    *out = nullptr;
    return pf::E_NOINTERFACE;
}

void CTabDragSource::loadCursors()
{
    if (!m_cursors.isEmpty())
        return;
    for (int id = 496; id <= 502; ++id)
        m_cursors.insert(id, drawCursor(id));
}

void CTabDragSource::OnBeginDrag()
{
    loadCursors();
    m_dragBegun = true;
    m_escapePressed = false;
    m_lastCursor = 0;
}

QPixmap CTabDragSource::cursorPicture(int id)
{
    loadCursors();
    return m_cursors.value(id);
}

pf::HResult CTabDragSource::QueryContinueDrag(bool escapePressed, pf::u32 keyState)
{
    m_escapePressed = escapePressed;
    if (escapePressed)
        return DRAGDROP_S_CANCEL;
    if (!(keyState & (MK_LBUTTON | MK_RBUTTON)))
        return DRAGDROP_S_DROP;
    return pf::S_OK;
}

pf::HResult CTabDragSource::GiveFeedback(pf::u32 effect)
{
    const int id = tabdrop::tabDragCursorFor(effect, m_cursorSet);
    if (cursorPicture(id).isNull())
        return DRAGDROP_S_USEDEFAULTCURSORS;
    m_lastCursor = id;
    return pf::S_OK;
}

DragLook CTabDragSource::look() const
{
    DragLook l;
    const_cast<CTabDragSource *>(this)->loadCursors();
    for (pf::u32 e : { DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_LINK })
        l.cursors.insert(e, m_cursors.value(tabdrop::tabDragCursorFor(e, m_cursorSet)));
    return l;
}
