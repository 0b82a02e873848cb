/*
 * Repairs the text after each change instead of relying on the keys alone. keyPressEvent turns
 * away characters that cannot be part of a name and keys that would cross the outer marks. Other
 * ways to change the text, such as paste and undo, end in onTextChanged, which puts normalForm in
 * place and restores the caret. clampSelection follows the keys and mouse events that QLineEdit
 * handles itself. m_fixing keeps the class's own setText calls from being treated as another edit.
 */
#include "desktop/content/aliases/CtrlAliasEdit.h"

#include <QApplication>
#include <QKeyEvent>

CCtrlAliasEdit::CCtrlAliasEdit(QWidget *parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &CCtrlAliasEdit::onTextChanged);
}

// Missing marks are added before the outer two characters are cut off, so "a-b" becomes "%a-b%"
// and then "%AB%". The limit is applied before the filter, so a dropped character still uses up
// one of the 30 places.
QString CCtrlAliasEdit::normalForm(const QString &text)
{
    QString t = text;
    if (t.isEmpty())
        return QStringLiteral("%%");
    if (!t.startsWith(QLatin1Char('%')))
        t.prepend(QLatin1Char('%'));
    // A lone "%" both starts and ends with the mark; only the size test makes it "%%".
    if (t.size() < 2 || !t.endsWith(QLatin1Char('%')))
        t.append(QLatin1Char('%'));
    const QString inner = t.mid(1, t.size() - 2).left(maxInner);
    QString out(QLatin1Char('%'));
    for (QChar c : inner) {
        const char16_t u = c.unicode();
        if (u >= 'a' && u <= 'z')
            out += QChar(char16_t(u - 'a' + 'A'));
        else if ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_')
            out += c;
    }
    return out + QLatin1Char('%');
}

void CCtrlAliasEdit::beep()
{
    QApplication::beep();
    emit beeped();
}

void CCtrlAliasEdit::onTextChanged(const QString &text)
{
    if (m_fixing)
        return;
    if (text != m_lastText) {
        m_lastText = text;
        m_lastLength = int(text.size());
    }
    const QString normal = normalForm(text);
    if (normal == text)
        return;
    // Typing "x" over the whole text leaves "x" with the caret at 1. The mark added in front moves
    // it to 2, the normal form is "%X%" with last = 2, and the caret stands behind the X.
    int start = selectionStart() >= 0 ? selectionStart() : cursorPosition();
    if (!text.startsWith(QLatin1Char('%')))
        ++start; // the opening "%" came in front
    const int length = int(selectedText().size());
    m_fixing = true;
    setText(normal);
    m_fixing = false;
    m_lastText = normal;
    m_lastLength = int(normal.size());
    const int last = int(normal.size()) - 1;
    const int from = std::clamp(start, 1, last);
    const int to = std::clamp(start + length, 1, last);
    setSelection(from, to - from);
    if (to == from)
        setCursorPosition(from);
}

void CCtrlAliasEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    const QString normal = normalForm(text());
    if (normal != text()) {
        m_fixing = true;
        setText(normal);
        m_fixing = false;
    }
    // Selects what is between the marks, so typing replaces the name and keeps the marks. For "%%"
    // the length is 0.
    setSelection(1, int(normal.size()) - 2);
    m_lastText = normal;
    m_lastLength = int(normal.size());
}

void CCtrlAliasEdit::moveTo(int pos, bool select)
{
    if (!select) {
        setCursorPosition(pos);
        return;
    }
    // The anchor is the end of the selection away from the caret. In "%ABC%" with 1 to 3 selected
    // and the caret at 3 it is 1, so moving to 4 selects "ABC". A target left of the anchor gives
    // a negative length, which leaves the caret on the left side.
    const int anchor = hasSelectedText()
        ? (cursorPosition() == selectionStart() ? selectionStart() + int(selectedText().size())
                                                : selectionStart())
        : cursorPosition();
    setSelection(anchor, pos - anchor);
}

void CCtrlAliasEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    const int last = int(text().size()) - 1;
    const int pos = cursorPosition();
    const bool hasSel = hasSelectedText();
    // Positions between the marks: "%AB%" has last = 3, so the caret may stand from 1 to 3. The
    // lower bound of 1 holds even for a text that is too short.
    const int home = 1, end = std::max(1, last);

    switch (key) {
    case Qt::Key_Home:
        moveTo(home, shift);
        return;
    case Qt::Key_End:
        moveTo(end, shift);
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
        if (ctrl) {
            moveTo(home, shift);
            return;
        }
        if (pos <= home)
            return;
        // Up moves one place like Left, but is carried out here; a plain Left goes on to
        // QLineEdit.
        if (key == Qt::Key_Up) {
            moveTo(pos - 1, shift);
            return;
        }
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        if (ctrl) {
            moveTo(end, shift);
            return;
        }
        if (pos >= end)
            return;
        if (key == Qt::Key_Down) {
            moveTo(pos + 1, shift);
            return;
        }
        break;
    case Qt::Key_Delete:
        // At the end, Delete would take the closing mark; Backspace at 1 would take the opening
        // one. With a selection, only the selected text is removed, so the key may pass.
        if (!hasSel && pos >= end)
            return;
        break;
    case Qt::Key_Backspace:
        if (!hasSel && pos <= 1)
            return;
        break;
    default: {
        const QString t = event->text();
        if (ctrl || t.isEmpty() || !t.at(0).isPrint())
            break; // shortcuts (paste, undo, select all) and other keys
        const char16_t u = t.at(0).unicode();
        // Lower-case letters pass because onTextChanged makes them upper case.
        const bool accepted
            = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
        if (!accepted || text().size() >= maxInner + 2) {
            beep();
            return;
        }
        break;
    }
    }
    QLineEdit::keyPressEvent(event);
    clampSelection();
}

void CCtrlAliasEdit::clampSelection()
{
    const int last = int(text().size()) - 1;
    if (last < 1)
        return;
    if (hasSelectedText()) {
        const int start = selectionStart();
        const int stop = start + int(selectedText().size());
        const int from = std::clamp(start, 1, last), to = std::clamp(stop, 1, last);
        // Select All in "%AB%" covers 0 to 4 and is cut to 1 to 3. When the caret was at the left
        // end, the selection is set from the right with a negative length, so a following
        // Shift+arrow still extends the same side.
        if (from != start || to != stop) {
            if (cursorPosition() == start)
                setSelection(to, from - to);
            else
                setSelection(from, to - from);
        }
    } else if (cursorPosition() < 1 || cursorPosition() > last) {
        setCursorPosition(std::clamp(cursorPosition(), 1, last));
    }
}

void CCtrlAliasEdit::mousePressEvent(QMouseEvent *event)
{
    // QLineEdit has to place the caret first: a click before the opening mark gives 0, which is
    // then moved to 1.
    QLineEdit::mousePressEvent(event);
    clampSelection();
}

void CCtrlAliasEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    clampSelection();
}

void CCtrlAliasEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    clampSelection();
}
