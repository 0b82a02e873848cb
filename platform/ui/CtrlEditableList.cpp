/*
 * Runs a list whose rows can be added, renamed, deleted and moved. The toolbar buttons and the
 * keyboard shortcuts both end in OnCommand, which picks the handler for the id. OnNew adds an
 * empty row and opens its editor, and OnEndLabelEdit decides whether the typed text is kept;
 * m_newPending links the two, marking a row that has not yet been given a name.
 */
#include "platform/ui/CtrlEditableList.h"

#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QKeyEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

namespace pf::ui {

CCtrlEditableList::CCtrlEditableList(bool editable, bool typeToEdit, bool third, QWidget *parent)
    : QListWidget(parent)
    , m_editable(editable)
    , m_typeToEdit(typeToEdit)
    , m_third(third)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // With no triggers set the user's clicks and keys do not open an editor; editing starts
    // through StartEdit.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void CCtrlEditableList::SetUp()
{
    if (m_setUp)
        return;
    m_setUp = true;
    // The bar belongs to the list's parent so that it can stand outside the list; a list without a
    // parent holds the bar itself.
    m_bar = new QToolBar(parentWidget() ? parentWidget() : this);
    m_bar->setIconSize(QSize(16, 15));
    const struct
    {
        int id;
        QStyle::StandardPixmap icon;
        const char *tip;
    } buttons[] = { { ID_NEW, QStyle::SP_FileDialogNewFolder, "New" },
        { ID_DELETE, QStyle::SP_TrashIcon, "Delete (Del)" },
        { ID_MOVEUP, QStyle::SP_ArrowUp, "Move Up (Alt+Up Arrow)" },
        { ID_MOVEDOWN, QStyle::SP_ArrowDown, "Move Down (Alt+Down Arrow)" } };
    for (const auto &b : buttons) {
        QAction *a = m_bar->addAction(style()->standardIcon(b.icon), QString());
        a->setToolTip(QString::fromLatin1(b.tip));
        a->setData(b.id);
        if (QWidget *button = m_bar->widgetForAction(a))
            button->setObjectName(QString::number(b.id));
        // The id is captured by value because b refers to an array that is gone when SetUp
        // returns.
        connect(a, &QAction::triggered, this, [this, id = b.id] { OnCommand(id); });
    }
    m_bar->show();
}

QWidget *CCtrlEditableList::StartEdit(int item)
{
    QListWidgetItem *it = this->item(item);
    if (!it || !m_editable)
        return nullptr;
    // List items are not editable by default, and editItem opens no editor on an item without this
    // flag.
    it->setFlags(it->flags() | Qt::ItemIsEditable);
    editItem(it);
    return nullptr;
}

bool CCtrlEditableList::MoveDownOnePlace()
{
    if (!CanMoveDown())
        return false;
    const int row = currentRow();
    QListWidgetItem *it = takeItem(row);
    // Taking the item out shifts later rows up by one, so row + 1 is counted in the shortened
    // list: moving B down in A, B, C leaves A, C, and inserting at 2 gives A, C, B.
    insertItem(row + 1, it);
    setCurrentRow(row + 1);
    return true;
}

bool CCtrlEditableList::MoveUpOnePlace()
{
    if (!CanMoveUp())
        return false;
    const int row = currentRow();
    QListWidgetItem *it = takeItem(row);
    insertItem(row - 1, it);
    setCurrentRow(row - 1);
    return true;
}

// Answers 0 when the row cannot move, the owner's non-zero code when it cancels, and otherwise the
// owner's answer to the second notification, which carries the new row.
int CCtrlEditableList::OnMoveUp()
{
    const int row = currentRow();
    if (!CanMoveUp())
        return 0;
    if (notify) {
        if (const int r = notify(NM_BEFOREMOVEUP, row))
            return r;
    }
    QListWidgetItem *it = takeItem(row);
    insertItem(row - 1, it);
    setCurrentRow(row - 1);
    return notify ? notify(NM_AFTERMOVEUP, row - 1) : 0;
}

int CCtrlEditableList::OnMoveDown()
{
    MoveDownOnePlace();
    return 0;
}

void CCtrlEditableList::OnNew()
{
    addItem(QString());
    setCurrentRow(count() - 1);
    // Set before the editor opens, so that the end of this edit is recognised as that of a new
    // row.
    m_newPending = true;
    StartEdit(count() - 1);
}

void CCtrlEditableList::OnDelete()
{
    const int row = currentRow();
    if (row < 0 || !CanDelete())
        return;
    delete takeItem(row);
    // The row that followed becomes current, or the new last one: deleting row 2 of three selects
    // min(2, 1) = 1.
    if (count() > 0)
        setCurrentRow(std::min(row, count() - 1));
}

bool CCtrlEditableList::OnEndLabelEdit(int item, const QString &text, bool committed)
{
    // Reading the flag also clears it, so a later edit of another row is not taken for a new one.
    const bool wasNew = std::exchange(m_newPending, false);
    QListWidgetItem *it = this->item(item);
    if (!committed || item < 0 || !it || text.isEmpty()) {
        if (wasNew && it && it->text().isEmpty())
            delete takeItem(item); // an empty new row goes
        return false;
    }
    for (int i = 0; i < count(); ++i) {
        // The row itself is skipped, so changing its "work" to "Work" is accepted, while "Work" is
        // refused when another row holds "work".
        if (i != item && this->item(i)->text().compare(text, Qt::CaseInsensitive) == 0) {
            messageBox(this, QStringLiteral("This item is already part of the list, please use another name"),
                QString(), MB_OK | MB_ICONEXCLAMATION);
            // The row is still unnamed, so the mark goes back; giving up the next attempt then
            // removes it.
            m_newPending = wasNew;
            // The editor is reopened from the event loop, after the current end-of-edit handling
            // has returned. Having the list as context drops the call if the list is destroyed
            // first.
            QTimer::singleShot(0, this, [this, item] { StartEdit(item); });
            return false;
        }
    }
    it->setText(text);
    return true;
}

void CCtrlEditableList::OnCommand(int id)
{
    switch (id) {
    case ID_NEW:
        OnNew();
        break;
    case ID_DELETE:
        OnDelete();
        break;
    case ID_MOVEUP:
        OnMoveUp();
        break;
    case ID_MOVEDOWN:
        OnMoveDown();
        break;
    default:
        break;
    }
}

void CCtrlEditableList::keyPressEvent(QKeyEvent *event)
{
    // Masking leaves out the keypad modifier, so the keypad's arrows, Insert and Delete match as
    // well.
    const Qt::KeyboardModifiers m
        = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (m == Qt::AltModifier && event->key() == Qt::Key_Up) {
        OnCommand(ID_MOVEUP);
        return;
    }
    if (m == Qt::AltModifier && event->key() == Qt::Key_Down) {
        OnCommand(ID_MOVEDOWN);
        return;
    }
    if (m == Qt::NoModifier && event->key() == Qt::Key_Insert) {
        OnCommand(ID_NEW);
        return;
    }
    if (m == Qt::NoModifier && event->key() == Qt::Key_Delete) {
        OnCommand(ID_DELETE);
        return;
    }
    QListWidget::keyPressEvent(event);
}

} // namespace pf::ui
