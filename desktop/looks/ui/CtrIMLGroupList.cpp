/*
 * Runs an editable list of names whose rows can be renamed, deleted and moved from a button bar,
 * from the keyboard or by direct calls. SetUp builds the bar; its buttons go through
 * OnGroupCommand and the keys call the same methods, so both meet the same checks with the owner.
 * An edit starts in BeginEdit, passes through the delegate and ends in a posted EndEdit, which
 * looks for duplicates before the owner hears the name. The last row can be neither deleted nor
 * moved, and no row can move below it. m_pOwner may be null, in which case nothing is refused on
 * its behalf.
 */
#include "desktop/looks/ui/CtrIMLGroupList.h"

#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolBar>

#include <utility>

namespace {

// Hands the typed text to the list instead of writing it: the list and its
// owner decide what the line keeps.
class GroupEditDelegate : public QStyledItemDelegate
{
public:
    explicit GroupEditDelegate(CCtrIMLGroupList *list)
        : QStyledItemDelegate(list)
        , m_list(list)
    {
        // A cancelled edit never reaches setModelData, so it is caught here. After a commit
        // m_editRow is already -1, and the closing of the editor does not report a second end.
        connect(this, &QAbstractItemDelegate::closeEditor, list,
            [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                if (hint == QAbstractItemDelegate::RevertModelCache && m_editRow >= 0)
                    finish(QString(), false);
            });
    }

    QWidget *createEditor(
        QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Remembered because closeEditor carries no index. The member is mutable since the
        // overridden methods are const.
        m_editRow = index.row();
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        auto *edit = qobject_cast<QLineEdit *>(editor);
        m_editRow = index.row();
        finish(edit ? edit->text().trimmed() : QString(), true);
    }

private:
    void finish(const QString &text, bool committed) const
    {
        // Taking the row and resetting it to -1 in one step makes each edit end once. The list is
        // the timer's context object, so the posted call is dropped if the list is destroyed
        // first.
        const int row = std::exchange(m_editRow, -1);
        // After the editor has gone, so the owner may start another edit.
        QTimer::singleShot(
            0, m_list, [list = m_list, row, text, committed] { list->EndEdit(row, text, committed); });
    }

    CCtrIMLGroupList *m_list;
    mutable int m_editRow = -1;
};

} // namespace

CCtrIMLGroupList::CCtrIMLGroupList(bool newItemLine, QWidget *parent)
    : pf::ui::CCtrlEditableList(true, true, false, parent)
    , m_bNewItemLine(newItemLine)
{
    pf::ui::setControlId(this, controlId);
    setItemDelegate(new GroupEditDelegate(this));
    // Row -1, sent when no row is current any more, is not passed on to the owner.
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_pOwner && row >= 0)
            m_pOwner->OnGroupSelected(row);
    });
}

void CCtrIMLGroupList::SetUp()
{
    if (m_bSetUp)
        return;
    // A second run would add another blank line and a second bar.
    m_bSetUp = true;
    if (m_bNewItemLine)
        addItem(QString());
    // As a child of the list's own parent, the bar shares the coordinates that geometry() gives
    // for the list.
    m_groupBar = new QToolBar(parentWidget() ? parentWidget() : this);
    m_groupBar->setObjectName(QStringLiteral("23000"));
    m_groupBar->setIconSize(QSize(16, 15));
    const struct
    {
        int id;
        QStyle::StandardPixmap icon;
        const char *text;
    } buttons[] = {
        { ID_NEW, QStyle::SP_FileDialogNewFolder, "Create a new item\nNew" },
        { ID_DELETE, QStyle::SP_TrashIcon, "Delete the selected items\nDelete (Delete)" },
        { ID_MOVEUP, QStyle::SP_ArrowUp, "Move the item one up\nMove Up (Alt+Up Arrow)" },
        { ID_MOVEDOWN, QStyle::SP_ArrowDown, "Move the item one down\nMove Down (Alt+Down Arrow)" },
    };
    for (const auto &b : buttons) {
        QAction *a = m_groupBar->addAction(style()->standardIcon(b.icon), QString());
        // The command number doubles as the object name, which is how barAction finds the button
        // again.
        a->setObjectName(QString::number(b.id));
        const QString text = QString::fromLatin1(b.text);
        // Only the part after the line break is shown: "Create a new item\nNew" gives "New".
        // Without a break indexOf returns -1, and mid(0) would keep the whole text.
        a->setToolTip(text.mid(text.indexOf(QLatin1Char('\n')) + 1).left(80));
        a->setData(b.id);
        connect(a, &QAction::triggered, this, [this, id = b.id] { OnGroupCommand(id); });
    }
    m_groupBar->show();
    PlaceBar();
}

void CCtrIMLGroupList::PlaceBar()
{
    if (!m_groupBar)
        return;
    const QSize s = m_groupBar->sizeHint();
    const QRect r = geometry();
    // QRect::right() is the last pixel inside, hence the + 1. A list at x 10 with width 200 has
    // right() 209; a bar 92 wide then starts at 118 and ends flush with the list.
    m_groupBar->setGeometry(r.right() + 1 - s.width(), r.top() - 3 - s.height(), s.width(), s.height());
}

void CCtrIMLGroupList::resizeEvent(QResizeEvent *event)
{
    CCtrlEditableList::resizeEvent(event);
    PlaceBar();
}

void CCtrIMLGroupList::moveEvent(QMoveEvent *event)
{
    CCtrlEditableList::moveEvent(event);
    PlaceBar();
}

QAction *CCtrIMLGroupList::barAction(int id) const
{
    return m_groupBar ? m_groupBar->findChild<QAction *>(QString::number(id)) : nullptr;
}

int CCtrIMLGroupList::selectedRow() const
{
    const QList<QListWidgetItem *> sel = selectedItems();
    return sel.isEmpty() ? -1 : row(sel.first());
}

// Local rules come first, so the owner is only asked about a row that could go at all. The last
// row is refused because the new-item line sits there.
bool CCtrIMLGroupList::CanDeleteItem()
{
    const int r = selectedRow();
    if (r < 0 || r == count() - 1)
        return false;
    return !(m_pOwner && m_pOwner->OnGroupListAsk(IImageGroupListOwner::mayDelete));
}

bool CCtrIMLGroupList::CanMoveUp()
{
    const int r = selectedRow();
    if (r <= 0 || r == count() - 1)
        return false;
    return !(m_pOwner && m_pOwner->OnGroupListAsk(IImageGroupListOwner::mayMoveUp));
}

bool CCtrIMLGroupList::CanMoveDown()
{
    // The row above the last one has nowhere to go, as it would pass the last line. With 4 rows
    // only rows 0 and 1 can move down.
    const int r = selectedRow();
    if (r < 0 || r >= count() - 2)
        return false;
    return !(m_pOwner && m_pOwner->OnGroupListAsk(IImageGroupListOwner::mayMoveDown));
}

// Taking one row out and putting it back swaps it with its neighbour: A, B, C from 2 to 1 gives A,
// C, B. The blocked signals also keep OnGroupSelected from being called halfway through.
bool CCtrIMLGroupList::swapRows(int from, int to)
{
    if (from < 0 || to < 0 || from >= count() || to >= count())
        return false;
    const QSignalBlocker block(this); // the same group stays selected
    QListWidgetItem *it = takeItem(from);
    insertItem(to, it);
    setCurrentRow(to);
    it->setSelected(true);
    return true;
}

bool CCtrIMLGroupList::MoveUp()
{
    if (!CanMoveUp())
        return false;
    const int r = currentRow();
    // The notice before the move carries the old row and the one after it the new row: moving row
    // 2 up sends 2, then 1.
    if (m_pOwner && m_pOwner->OnGroupListNotify(NM_BEFOREMOVEUP, r))
        return false;
    if (!swapRows(r, r - 1))
        return false;
    if (m_pOwner)
        m_pOwner->OnGroupListNotify(NM_AFTERMOVEUP, r - 1);
    return true;
}

bool CCtrIMLGroupList::MoveDown()
{
    if (!CanMoveDown())
        return false;
    const int r = currentRow();
    if (m_pOwner && m_pOwner->OnGroupListNotify(NM_BEFOREMOVEDOWN, r))
        return false;
    if (!swapRows(r, r + 1))
        return false;
    if (m_pOwner)
        m_pOwner->OnGroupListNotify(NM_AFTERMOVEDOWN, r + 1);
    return true;
}

void CCtrIMLGroupList::DeleteSelected()
{
    if (!CanDeleteItem())
        return;
    const int r = selectedRow();
    // The owner can refuse twice: in the question asked by CanDeleteItem, and here, right before
    // the row goes.
    if (m_pOwner && m_pOwner->OnGroupDeleteItem(r))
        return;
    // takeItem hands ownership to the caller, so the item must be deleted here.
    delete takeItem(r);
    if (count() > 0) {
        // The row that slid into the gap is selected next. Deleting row 1 of 4 selects row 1
        // again, which was row 2 before.
        setCurrentRow(std::min(r, count() - 1));
        item(currentRow())->setSelected(true);
    }
}

void CCtrIMLGroupList::EditNewItem()
{
    if (count() == 0)
        return;
    setFocus(Qt::OtherFocusReason);
    setCurrentRow(count() - 1);
    item(count() - 1)->setSelected(true);
    BeginEdit(count() - 1);
}

bool CCtrIMLGroupList::BeginEdit(int row)
{
    if (!m_bEditable || row < 0 || row >= count())
        return false;
    if (m_pOwner && !m_pOwner->OnGroupBeginEdit(row))
        return false;
    QListWidgetItem *it = item(row);
    // A QListWidgetItem is not editable by default, and editItem would open no editor without this
    // flag.
    it->setFlags(it->flags() | Qt::ItemIsEditable);
    editItem(it);
    return true;
}

// Called from the event loop after the editor has closed, so the row may no longer exist; item()
// then returns null.
void CCtrIMLGroupList::EndEdit(int row, const QString &text, bool committed)
{
    QListWidgetItem *it = item(row);
    if (!it)
        return;
    // The delegate wrote nothing into the row, so its old text still stands and only the owner
    // needs to be told. An empty text is treated like a cancelled edit.
    if (!committed || text.isEmpty()) {
        if (m_pOwner)
            m_pOwner->OnGroupEndEdit(row, QString());
        return;
    }
    for (int i = 0; i < count(); ++i) {
        // Case is ignored, so "Trees" clashes with "trees". The row itself is skipped, which lets
        // an unchanged name be confirmed.
        if (i != row && item(i)->text().compare(text, Qt::CaseInsensitive) == 0) {
            pf::ui::messageBox(this, m_duplicateText, pf::loadString(IDS_VELUNOR_DESKTOP_WARNING),
                pf::ui::MB_OK | pf::ui::MB_ICONEXCLAMATION);
            // The owner gets no OnGroupEndEdit for the refused name; BeginEdit asks it again
            // before the editor reopens.
            QTimer::singleShot(0, this, [this, row] { BeginEdit(row); });
            return;
        }
    }
    it->setText(text);
    // Worked out before the owner is called, since the owner may add rows and change count(). The
    // text is read again below because the owner may also have blanked it.
    const bool wasNewLine = m_bNewItemLine && row == count() - 1;
    if (m_pOwner)
        m_pOwner->OnGroupEndEdit(row, text);
    // A name taken on the new-item line makes a new last line.
    if (wasNewLine && !item(row)->text().isEmpty())
        addItem(QString());
}

void CCtrIMLGroupList::OnGroupCommand(int id)
{
    switch (id) {
    case ID_NEW:
        EditNewItem();
        break;
    case ID_DELETE:
        DeleteSelected();
        break;
    case ID_MOVEUP:
        MoveUp();
        break;
    case ID_MOVEDOWN:
        MoveDown();
        break;
    default:
        break;
    }
}

// The Can methods put their questions to the owner, so refreshing the bar can call OnGroupListAsk
// up to three times.
void CCtrIMLGroupList::UpdateBar()
{
    if (!m_groupBar)
        return;
    if (QAction *a = barAction(ID_NEW))
        a->setEnabled(m_bEditable);
    if (QAction *a = barAction(ID_DELETE))
        a->setEnabled(CanDeleteItem());
    if (QAction *a = barAction(ID_MOVEUP))
        a->setEnabled(CanMoveUp());
    if (QAction *a = barAction(ID_MOVEDOWN))
        a->setEnabled(CanMoveDown());
}

void CCtrIMLGroupList::keyPressEvent(QKeyEvent *event)
{
    // Other modifiers, such as the keypad one, are masked out so that keypad keys work as well.
    const Qt::KeyboardModifiers m
        = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (m == Qt::AltModifier && event->key() == Qt::Key_Up) {
        MoveUp();
        return;
    }
    if (m == Qt::AltModifier && event->key() == Qt::Key_Down) {
        MoveDown();
        return;
    }
    if (m == Qt::NoModifier && event->key() == Qt::Key_Insert) {
        if (m_bEditable)
            EditNewItem();
        return;
    }
    // The key is consumed even when editing is off, so the base class never sees a plain Insert or
    // Delete.
    if (m == Qt::NoModifier && event->key() == Qt::Key_Delete) {
        if (m_bEditable)
            DeleteSelected();
        return;
    }
    if (m == Qt::NoModifier && event->key() == Qt::Key_F2) {
        BeginEdit(currentRow());
        return;
    }
    QListWidget::keyPressEvent(event);
}

void CCtrIMLGroupList::mousePressEvent(QMouseEvent *event)
{
    // The base class goes first, so the selection is already up to date when the owner hears of
    // the click.
    QListWidget::mousePressEvent(event);
    const QModelIndex under = indexAt(event->position().toPoint());
    if (!under.isValid())
        clearSelection();
    if (m_pOwner && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton))
        m_pOwner->OnGroupClicked(under.isValid() ? under.row() : -1);
}

void CCtrIMLGroupList::contextMenuEvent(QContextMenuEvent *event)
{
    emit contextMenuAsked(event->globalPos(), event->reason() == QContextMenuEvent::Keyboard);
    event->accept();
}
