/*
 * Paints one centred line of text as a stack of shifted copies over an optional background. The
 * constructor takes its colours from the palette as fixed values, while kSystemColor is looked up
 * at each paint. The colour and offset fields are public and do not repaint by themselves, so a
 * caller that changes them must call update().
 */
#include "desktop/controls/CtrlEmbossStatic.h"

#include "platform/ui/ColorRef.h"
#include "platform/ui/ControlId.h"

#include <QPainter>

CCtrlEmbossStatic::CCtrlEmbossStatic(bool autoDelete, QWidget *parent)
    : QWidget(parent)
    , m_clrBackground(colorToRef(palette().color(QPalette::Button)))
    , m_clrText(colorToRef(palette().color(QPalette::ButtonText)))
{
    if (autoDelete)
        setAttribute(Qt::WA_DeleteOnClose);
}

bool CCtrlEmbossStatic::Create(const QString &text, const QRect &rect, QWidget *parent, int id)
{
    setParent(parent);
    setGeometry(rect);
    pf::ui::setControlId(this, id);
    setText(text);
    show();
    return true;
}

void CCtrlEmbossStatic::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_clrBackground != kNoBackground)
        p.fillRect(rect(),
            m_clrBackground == kSystemColor ? palette().color(QPalette::Button)
                                            : colorFromRef(m_clrBackground));
    m_copies.clear();
    const int d = m_nEmbossOffset;
    // Later copies cover earlier ones, so the order matters. Offset 2 gives light at (2, 2), dark
    // at (1, 1), then the text at (0, 0); offset 1 gives light and text, and 0 the text alone.
    if (d != 0)
        m_copies.push_back({ QPoint(d, d), palette().color(QPalette::Light) });
    if (d == 2)
        m_copies.push_back({ QPoint(1, 1), palette().color(QPalette::Dark) });
    else if (d == -2)
        m_copies.push_back({ QPoint(-1, -1), palette().color(QPalette::Dark) });
    m_copies.push_back({ QPoint(0, 0),
        m_clrText == kSystemColor ? palette().color(QPalette::ButtonText) : colorFromRef(m_clrText) });
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    for (const Copy &c : m_copies) {
        p.setPen(c.color);
        p.drawText(rect().translated(c.offset), flags, m_text);
    }
}
