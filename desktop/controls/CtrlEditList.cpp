/*
 * Runs in-place editing, vetoable moves and toolbar placement for an editable list. StartEdit puts
 * a drop-button edit over the row and attaches completion to it; the edit's endLabelEdit signal
 * hands the text back and clears m_editor, so at most one editor is open. Typing a printable
 * character goes the same way, and moves and resizes of the list carry the toolbar along.
 */
#include "desktop/controls/CtrlEditList.h"

#include "desktop/controls/CtrlDropEdits.h"
#include "desktop/controls/ShellAutoComplete.h"
#include "platform/ui/ControlId.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>

CCtrlEditList::CCtrlEditList(bool editable, bool typeToEdit, bool third, bool addEmptyRow, QWidget *parent)
    : CCtrlEditableList(editable, typeToEdit, third, parent)
    , m_addEmptyRow(addEmptyRow)
{
}

CCtrlEditList::~CCtrlEditList()
{
    delete m_complete;
}

void CCtrlEditList::SetUp()
{
    // A second call must not add another empty row.
    if (isSetUp())
        return;
    CCtrlEditableList::SetUp();
    setAutoFillBackground(true);
    if (m_addEmptyRow)
        addItem(QString());
    PlaceToolbar();
}

CCtrlDropEdit *CCtrlEditList::editor() const
{
    return m_editor;
}

QWidget *CCtrlEditList::StartEdit(int item)
{
    QListWidgetItem *it = this->item(item);
    if (!it || !isEditable())
        return nullptr;
    // Commits an edit still open; its signal handler runs inside this call and clears m_editor
    // before the new editor is made.
    if (m_editor)
        m_editor->EndEdit(true);
    const QRect bounds = visualItemRect(it);
    const int right = viewport()->width() - 2;
    m_editor = new CCtrlDropEdit(viewport());
    pf::ui::setControlId(m_editor, IDC_EDITOR);
    // Starts at x 17 and reaches 2 pixels above and below the row. The lower bound of 18 keeps the
    // rectangle valid in a very narrow list.
    m_editor->setGeometry(
        QRect(QPoint(17, bounds.top() - 2), QPoint(std::max(18, right), bounds.bottom() + 2)));
    m_editor->setFont(font());
    if (m_browse)
        m_editor->SetBrowseCallback(m_browse, m_browseData);
    m_editedItem = item;
    // A cancelled edit reports -1, so the row comes from m_editedItem and the sign only tells
    // commit from cancel. The editor deletes itself, so only the pointer is cleared here.
    connect(m_editor, &CCtrlDropEdit::endLabelEdit, this, [this](int edited, const QString &text) {
        m_editor = nullptr;
        OnEndLabelEdit(m_editedItem, text, edited >= 0);
        setFocus();
    });
    m_editor->BeginEdit(item, it->text());
    m_editor->show();
    m_editor->setFocus();
    delete m_complete;
    m_complete = new CShellAutoComplete;
    m_complete->Attach(m_editor, true, nullptr);
    return m_editor;
}

int CCtrlEditList::OnMoveDown()
{
    if (!CanMoveDown())
        return 0;
    const int row = currentItem();
    // A nonzero answer stops the move and becomes the result; the second notification passes the
    // row's new index.
    if (notify) {
        if (const int r = notify(NM_BEFOREMOVEDOWN, row))
            return r;
    }
    if (!MoveDownOnePlace())
        return 0;
    return notify ? notify(NM_AFTERMOVEDOWN, row + 1) : 0;
}

void CCtrlEditList::PlaceToolbar()
{
    QToolBar *bar = buttonBar();
    if (!bar || !parentWidget())
        return;
    const QSize s = bar->sizeHint();
    const QRect g = geometry();
    // QRect::right() is the last pixel inside, hence the + 1: a list at x 10, 200 wide, with a bar
    // 60 wide puts the bar at 150, so both end at 209.
    bar->setGeometry(g.right() + 1 - s.width(), g.top() - s.height(), s.width(), s.height());
}

void CCtrlEditList::keyPressEvent(QKeyEvent *event)
{
    const QString t = event->text();
    const int k = event->key();
    const bool plain = !t.isEmpty() && t[0].isPrint() && k != Qt::Key_Backspace && k != Qt::Key_Return
        && k != Qt::Key_Enter && k != Qt::Key_Escape
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (typeToEdit() && plain) {
        if (currentItem() < 0) {
            QApplication::beep();
            return;
        }
        StartEdit(currentItem());
        // Stays null when the list is not editable. The typed text replaces the item's text in the
        // editor, and Escape still leaves the item unchanged.
        if (m_editor) {
            m_editor->setText(t);
            m_editor->setCursorPosition(int(t.size()));
        }
        return;
    }
    CCtrlEditableList::keyPressEvent(event);
}

void CCtrlEditList::moveEvent(QMoveEvent *event)
{
    CCtrlEditableList::moveEvent(event);
    PlaceToolbar();
}

void CCtrlEditList::resizeEvent(QResizeEvent *event)
{
    CCtrlEditableList::resizeEvent(event);
    PlaceToolbar();
    if (QListWidgetItem *it = item(currentItem()))
        scrollToItem(it);
}
