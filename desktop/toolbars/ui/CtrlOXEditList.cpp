/*
 * Adds to the kit's editable list a trailing empty row for new entries, editing by typing, and an
 * owner who can refuse moves and deletions. Set-up is put off to the event loop, so the owner can
 * first place the list and set its callbacks. An edit ends through the delegate's closeEditor
 * signal in EndEdit, which renews the empty row.
 */
#include "desktop/toolbars/ui/CtrlOXEditList.h"

#include "platform/ui/ControlId.h"

#include <QAbstractItemDelegate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

CCtrlOXEditList::CCtrlOXEditList(int, bool, bool orderedList, bool addEmptyRow, QWidget *parent)
    : CCtrlEditableList(true, true, false, parent)
    , m_ordered(orderedList)
    , m_addEmptyRow(addEmptyRow)
{
    connect(itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
        [this](QWidget *editor, QAbstractItemDelegate::EndEditHint hint) {
            // Only RevertModelCache, the hint for a cancelled edit, counts as not committed. An
            // editor that is not a QLineEdit yields empty text.
            auto *line = qobject_cast<QLineEdit *>(editor);
            const int row = currentRow();
            EndEdit(row, line ? line->text() : QString(), hint != QAbstractItemDelegate::RevertModelCache);
        });
    // A virtual call in the constructor would not reach a derived SetUp; the timer's call does.
    // m_initialised makes the second call harmless if the owner has already called it.
    QTimer::singleShot(0, this, [this] { SetUp(); });
}

void CCtrlOXEditList::SetUp()
{
    if (m_initialised)
        return;
    m_initialised = true;
    setSelectionMode(
        m_multipleSelection ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    QPalette pal = palette();
    // Without a colour group, setColor sets them all, so an inactive or disabled list keeps the
    // active background.
    pal.setColor(QPalette::Base, pal.color(QPalette::Active, QPalette::Base));
    setPalette(pal);
    if (m_addEmptyRow)
        addItem(QString());
    CCtrlEditableList::SetUp();
    if (QToolBar *bar = buttonBar()) {
        // Placed right after the list, below its bottom-right corner.
        const QSize s = bar->sizeHint();
        const QRect g = geometry();
        // right() is x + width - 1, hence the + 1. A list at x 10, 200 wide, has right() 209; an
        // 80 wide bar starts at 130 and ends flush with it.
        bar->setGeometry(g.right() + 1 - s.width(), g.bottom() + 1, s.width(), s.height());
        bar->stackUnder(this);
        stackUnder(bar);
    }
}

bool CCtrlOXEditList::isEmptyRow(int row) const
{
    // In an empty list count() - 1 is -1, so the test for row >= 0 keeps a current row of -1 from
    // reaching item().
    return m_addEmptyRow && row >= 0 && row == count() - 1 && item(row)->text().isEmpty();
}

bool CCtrlOXEditList::CanDelete() const
{
    const int row = currentRow();
    if (row < 0 || isEmptyRow(row))
        return false;
    if (!parentWidget() || !queryDelete)
        return true;
    return queryDelete(pf::ui::controlId(this)) == 0;
}

bool CCtrlOXEditList::CanMoveUp() const
{
    const int row = currentRow();
    return m_ordered && row > 0 && !isEmptyRow(row);
}

bool CCtrlOXEditList::CanMoveDown() const
{
    const int row = currentRow();
    // The last row that counts for moving. With A, B and the empty row, count() is 3 and last is
    // 1: A may move down, B may not pass the empty row.
    const int last = count() - (m_addEmptyRow && count() > 0 && item(count() - 1)->text().isEmpty() ? 2 : 1);
    return m_ordered && row >= 0 && row < last;
}

// Returns 0 when the move is not possible, the owner's non-zero answer when it refuses, and
// otherwise the answer to the after notification.
int CCtrlOXEditList::move(int before, int after, bool up)
{
    if (!(up ? CanMoveUp() : CanMoveDown()))
        return 0;
    const int row = currentRow();
    if (notify) {
        if (const int r = notify(before, row))
            return r;
    }
    if (!(up ? MoveUpOnePlace() : MoveDownOnePlace()))
        return 0;
    return notify ? notify(after, currentRow()) : 0;
}

int CCtrlOXEditList::OnMoveUp()
{
    return move(NM_BEFOREMOVEUP, NM_AFTERMOVEUP, true);
}

int CCtrlOXEditList::OnMoveDown()
{
    return move(NM_BEFOREMOVEDOWN, NM_AFTERMOVEDOWN, false);
}

void CCtrlOXEditList::EndEdit(int item, const QString &text, bool committed)
{
    // Asked before OnEndLabelEdit, which can change or drop the row.
    const bool wasEmptyRow = isEmptyRow(item);
    if (OnEndLabelEdit(item, text, committed)) {
        // A new entry typed into the empty row: a fresh empty row follows.
        if (wasEmptyRow && m_addEmptyRow)
            addItem(QString());
        return;
    }
    // The empty row was the last one, so a missing item at its number means the row is gone.
    if (wasEmptyRow && this->item(item) == nullptr && m_addEmptyRow)
        addItem(QString()); // the kit dropped the empty row it edited
    if (endEditNotify)
        endEditNotify(item, text);
}

void CCtrlOXEditList::keyPressEvent(QKeyEvent *event)
{
    const QString t = event->text();
    const int k = event->key();
    const bool typed = !t.isEmpty() && t[0].isPrint() && k != Qt::Key_Backspace && k != Qt::Key_Return
        && k != Qt::Key_Enter && k != Qt::Key_Escape
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // The typed character replaces the row's text, and the cursor goes behind it so that the next
    // one is appended. Ctrl and Alt combinations go to the base class.
    if (typed && currentRow() >= 0) {
        StartEdit(currentRow());
        if (auto *line = findChild<QLineEdit *>()) {
            line->setText(t);
            line->setCursorPosition(int(t.size()));
        }
        return;
    }
    CCtrlEditableList::keyPressEvent(event);
}
