/*
 * Turns a click on the shared drop button into a popup menu, a command signal or a browse callback
 * that may replace the text. The in-place mode starts with BeginEdit; until then Enter, Escape and
 * focus loss act as in the base edit. Afterwards each of them leads to EndEdit, which reports the
 * result once and deletes the control.
 */
#include "desktop/controls/CtrlDropEdits.h"

#include "platform/ui/ControlId.h"

#include <QKeyEvent>
#include <QMenu>

CCtrlXPDropEditWithIcon::CCtrlXPDropEditWithIcon(QWidget *parent)
    : CCtrlDropEditBase(parent)
{
    SetIconAreaWidth(22);
    SetHotKey(Qt::Key_Return, ModAlt);
}

void CCtrlXPDropEditWithIcon::OnButtonClicked()
{
    if (!m_menu) {
        emit buttonCommand(pf::ui::controlId(this));
        return;
    }
    const QRect button = GetButtonRect();
    // True for a button at x 0 that does not fill the control, such as 0 to 19 of 200; the menu
    // then lines up with the left edge, otherwise with the right.
    const bool left = button.left() == 0 && !button.isEmpty() && button.right() < width() - 1;
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (!left)
        at.setX(mapToGlobal(QPoint(width(), 0)).x() - m_menu->sizeHint().width());
    emit menuShowing(at);
    m_menu->exec(at);
    setFocus();
}

CCtrlDropEdit::CCtrlDropEdit(QWidget *parent)
    : CCtrlDropEditBase(parent)
{
    SetHotKey(Qt::Key_F4, 0);
}

void CCtrlDropEdit::OnButtonClicked()
{
    if (!m_browse)
        return;
    // The callback may open a dialog that takes the focus; the flag keeps focusOutEvent from
    // ending the edit meanwhile.
    m_browsing = true;
    QString buffer = text().left(259);
    if (m_browse(buffer, m_browseData))
        setText(buffer.left(259));
    m_browsing = false;
}

void CCtrlDropEdit::BeginEdit(int item, const QString &text)
{
    m_item = item;
    m_ended = false;
    m_inPlace = true;
    setText(text);
    selectAll();
}

void CCtrlDropEdit::EndEdit(bool commit)
{
    if (m_ended)
        return;
    // Set before the signal and hide(), because hiding a focused edit sends a focus-out that calls
    // EndEdit again.
    m_ended = true;
    emit endLabelEdit(commit ? m_item : -1, text());
    hide();
    deleteLater();
}

void CCtrlDropEdit::keyPressEvent(QKeyEvent *event)
{
    if (m_inPlace && !m_ended) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            CCtrlDropEditBase::keyPressEvent(event);
            EndEdit(true);
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            EndEdit(false);
            return;
        }
    }
    CCtrlDropEditBase::keyPressEvent(event);
}

void CCtrlDropEdit::focusOutEvent(QFocusEvent *event)
{
    CCtrlDropEditBase::focusOutEvent(event);
    if (m_inPlace && !m_browsing)
        EndEdit(true);
}
