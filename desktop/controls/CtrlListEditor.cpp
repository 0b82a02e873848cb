/*
 * Runs an ordered list of entries under a caption row with a toolbar. Toolbar buttons and list
 * keys both end in OnCommand(), which works through the virtual item methods, so the base class
 * needs no knowledge of the list widget. CCtrlListEditorView supplies those methods with a
 * QListWidget and lays its own line edit over the entry being renamed. An edit starts in
 * EditItem(), which disables the buttons, and finishes through endEdit() in OnEndEdit(), which
 * stores or drops the text and sets the buttons again. Both ends act on the selected entry, so the
 * edited entry must stay selected.
 */
#include "desktop/controls/CtrlListEditor.h"

#include "platform/ui/ControlId.h"
#include "platform/ui/WindowIds.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QShortcut>
#include <QStyle>
#include <QToolBar>

#include <algorithm>

namespace {
struct Button
{
    int id;
    QStyle::StandardPixmap icon;
    const char *tip;
};
// The toolbar shows its buttons in this order; each id travels as the action's data and comes back
// through OnCommand().
const Button kButtons[] = { { CCtrlListEditor::ID_NEW, QStyle::SP_FileDialogNewFolder, "New" },
    { CCtrlListEditor::ID_DELETE, QStyle::SP_TrashIcon, "Delete (Del)" },
    { CCtrlListEditor::ID_MOVEUP, QStyle::SP_ArrowUp, "Move Up (Alt+Up Arrow)" },
    { CCtrlListEditor::ID_MOVEDOWN, QStyle::SP_ArrowDown, "Move Down (Alt+Down Arrow)" } };

// Other modifiers, such as the keypad one, are dropped, so the exact comparisons in
// handleListKey() still match. Alt alone gives 16, Ctrl+Shift gives 12.
int modifierBits(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 4 : 0) | (m & Qt::ControlModifier ? 8 : 0)
        | (m & Qt::AltModifier ? 16 : 0);
}
} // namespace

// Takes focus itself only to pass it on to the list in focusInEvent().
CCtrlListEditor::CCtrlListEditor(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void CCtrlListEditor::SetEtchedLine(bool on)
{
    m_etched = on;
    update();
}

void CCtrlListEditor::SetCaption(const QString &text)
{
    m_text = text;
    // A caption such as "&Names" yields Alt+N. One shortcut object is kept and given the new key
    // when the caption changes; a caption without a mnemonic deletes it.
    const QKeySequence keys = QKeySequence::mnemonic(text);
    if (keys.isEmpty()) {
        delete m_mnemonic;
        m_mnemonic = nullptr;
    } else if (!m_mnemonic) {
        m_mnemonic = new QShortcut(keys, this);
        connect(m_mnemonic, &QShortcut::activated, this, [this] {
            if (QWidget *list = GetListWindow())
                list->setFocus(Qt::ShortcutFocusReason);
        });
    } else {
        m_mnemonic->setKey(keys);
    }
    update();
}

// Null before CreateToolbar() has run, or for an id that no button carries.
QAction *CCtrlListEditor::action(int id) const
{
    if (!m_toolBar)
        return nullptr;
    for (QAction *a : m_toolBar->actions()) {
        if (a->data().toInt() == id)
            return a;
    }
    return nullptr;
}

bool CCtrlListEditor::isButtonEnabled(int id) const
{
    QAction *a = action(id);
    return a && a->isEnabled();
}

// Can be called again without harm: a second call leaves the existing bar alone.
bool CCtrlListEditor::CreateToolbar()
{
    if (m_toolBar)
        return true;
    m_toolBar = new QToolBar(this);
    pf::ui::setControlId(m_toolBar, pf::ui::wid::ToolBar);
    m_toolBar->setIconSize(QSize(16, 15));
    for (const Button &b : kButtons) {
        QAction *a = m_toolBar->addAction(style()->standardIcon(b.icon), QString());
        a->setToolTip(QString::fromLatin1(b.tip));
        a->setData(b.id);
        connect(a, &QAction::triggered, this, [this, id = b.id] { OnCommand(id); });
    }
    m_toolBar->show();
    // These three start disabled even if the list already has a selection; UpdateButtons() sets
    // them by the actual state.
    for (const int id : { int(ID_DELETE), int(ID_MOVEUP), int(ID_MOVEDOWN) })
        action(id)->setEnabled(false);
    // The bar takes width from the caption and may make its row higher, so everything is placed
    // again.
    RecalcLayout();
    return true;
}

// The row is as high as the taller of the bar and four thirds of the font height. In a control 200
// wide with a bar of 92 x 24 and a font 15 high, the row is 24 high, the caption spans x 5 to 107
// and the list starts at y 24. The added 1 is needed because QRect::right() is the last pixel
// inside.
void CCtrlListEditor::RecalcLayout()
{
    const QRect r = rect();
    int right = r.right() + 1;
    int barHeight = 0;
    if (m_toolBar) {
        const QSize s = m_toolBar->sizeHint();
        m_toolBar->setGeometry(r.right() + 1 - s.width(), r.top(), s.width(), s.height());
        right = r.right() + 1 - s.width();
        barHeight = s.height();
    }
    const int textHeight = fontMetrics().height() * 4 / 3;
    const int rowHeight = std::max(barHeight, textHeight);
    m_caption = QRect(QPoint(r.left() + 5, r.top()), QPoint(right - 1, r.top() + rowHeight - 1));
    if (QWidget *list = GetListWindow())
        list->setGeometry(r.left(), r.top() + rowHeight, r.width(), std::max(0, r.height() - rowHeight));
    ResizeColumns();
    update();
}

// With no selection the index is -1 and New alone stays on. With the last of three entries
// selected, Delete and Move Up are on and Move Down is off.
void CCtrlListEditor::UpdateButtons()
{
    if (!m_toolBar)
        return;
    const int s = GetSelectedItem();
    const int n = GetItemCount();
    action(ID_NEW)->setEnabled(true);
    action(ID_DELETE)->setEnabled(s >= 0);
    action(ID_MOVEUP)->setEnabled(s > 0);
    action(ID_MOVEDOWN)->setEnabled(s >= 0 && s < n - 1);
}

void CCtrlListEditor::EnableAllButtons(bool on)
{
    if (!m_toolBar)
        return;
    for (QAction *a : m_toolBar->actions())
        a->setEnabled(on);
}

// List keys come here without passing the buttons, so a disabled button does not block them; each
// command therefore checks the selection itself.
void CCtrlListEditor::OnCommand(int id)
{
    switch (id) {
    case ID_NEW:
        NewItem();
        break;
    case ID_DELETE: {
        const int s = GetSelectedItem();
        // A derived class can refuse the deletion by returning false from OnDeletingItem().
        if (s >= 0 && OnDeletingItem(s))
            DeleteItem(s);
        UpdateButtons();
        break;
    }
    case ID_MOVEUP:
        move(true);
        break;
    case ID_MOVEDOWN:
        move(false);
        break;
    default:
        break;
    }
}

// Moves an entry by deleting it and inserting it again, so only its text and data word go along. A
// move at either end of the list does nothing.
void CCtrlListEditor::move(bool up)
{
    const int s = GetSelectedItem();
    if (s < 0 || (up && s == 0) || (!up && s >= GetItemCount() - 1))
        return;
    OnMoveStarting(s);
    setUpdatesEnabled(false);
    // Both must be read before DeleteItem() removes the entry.
    const QString t = GetItemText(s);
    const quintptr d = GetItemData(s);
    DeleteItem(s);
    // The position counts in the list without the entry: moving B down in A B C D leaves A C D,
    // and inserting at 2 gives A C B D.
    const int n = up ? s - 1 : s + 1;
    InsertItem(t, d, n);
    SelectItem(n);
    setUpdatesEnabled(true);
    update();
    UpdateButtons();
    if (up)
        OnItemMovedUp(n);
    else
        OnItemMovedDown(n);
}

// Adds a blank entry at the end and opens it for editing. It counts as added only when OnEndEdit()
// receives a text.
bool CCtrlListEditor::NewItem()
{
    const int index = InsertItem(QString(), 0, -1);
    if (index < 0)
        return false;
    // Tells OnEndEdit() to report an addition instead of a rename, and to remove the entry if no
    // text comes.
    m_newPending = true;
    return EditItem(index);
}

int CCtrlListEditor::OnListKey(int key, int modifiers)
{
    if ((key == Qt::Key_Space || key == Qt::Key_F2) && modifiers == 0 && GetSelectedItem() >= 0)
        EditItem(GetSelectedItem());
    return 0;
}

// A cancelled edit and an empty text are treated alike: a new entry is deleted, without asking
// OnDeletingItem(), and an existing one keeps its old text. Any other text is stored and reported,
// even if it equals the old one.
void CCtrlListEditor::OnEndEdit(std::optional<QString> text)
{
    const int s = GetSelectedItem();
    if (s >= 0) {
        const QString t = text.value_or(QString());
        if (!t.isEmpty()) {
            SetItemText(s, t);
            if (m_newPending)
                OnItemAdded(s);
            else
                OnItemRenamed(s);
        } else if (m_newPending) {
            DeleteItem(s); // an empty new entry is dropped
        }
    }
    // Cleared on every path, else the next rename would be reported as an addition.
    m_newPending = false;
    UpdateButtons();
}

// Returns true when the list widget must not see the key. Modifiers have to match exactly, so
// Ctrl+Delete is not a delete.
bool CCtrlListEditor::handleListKey(int key, int modifiers)
{
    if (modifiers == 16 && key == Qt::Key_Up) {
        OnCommand(ID_MOVEUP);
        return true;
    }
    if (modifiers == 16 && key == Qt::Key_Down) {
        OnCommand(ID_MOVEDOWN);
        return true;
    }
    if (modifiers == 0 && key == Qt::Key_Insert) {
        OnCommand(ID_NEW);
        return true;
    }
    if (modifiers == 0 && key == Qt::Key_Delete) {
        OnCommand(ID_DELETE);
        return true;
    }
    OnListKey(key, modifiers);
    // Space and F2 are kept from the list even when they started no edit.
    return key == Qt::Key_Space || key == Qt::Key_F2;
}

// For a row 200 x 24 at the origin and centred text of 50 x 15, the text starts at x 75 and y 5.
// The line takes y 11 and 12, in pieces from 0 to 69 and from 131 to 200.
CaptionLayout captionLayout(const QRect &row, QSize textSize, Qt::Alignment alignment, bool etched)
{
    CaptionLayout out;
    const int end = row.left() + row.width();
    // Text wider than the row is cut to it; the pieces beside it then come out empty and are left
    // out.
    const int width = std::min(textSize.width(), row.width());
    const int left = alignment & Qt::AlignHCenter ? row.left() + (row.width() - width) / 2
        : alignment & Qt::AlignRight              ? end - width
                                                  : row.left();
    out.text = QRect(left, row.top() + (row.height() - textSize.height() + 1) / 2, width, textSize.height());
    if (!etched)
        return out;
    out.lineTop = row.top() + (row.height() + 1) / 2 - 1;
    auto piece = [&out](int from, int to) {
        if (from < to)
            out.line.append({ from, to });
    };
    if (textSize.width() <= 0)
        piece(row.left(), end); // no text: the line alone, the whole row
    else if (alignment & Qt::AlignHCenter) {
        piece(row.left(), left - 6);
        piece(left + width + 6, end);
    } else if (alignment & Qt::AlignRight)
        piece(row.left(), left - 6);
    else
        piece(left + width + 6, end);
    return out;
}

void CCtrlListEditor::SetCaptionAlignment(Qt::Alignment alignment)
{
    // Vertical flags are masked off. If no horizontal flag remains, captionLayout() places the
    // text at the left.
    m_alignment = alignment & (Qt::AlignLeft | Qt::AlignHCenter | Qt::AlignRight);
    update();
}

void CCtrlListEditor::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Measured with the same flags as it is drawn, so the mnemonic's '&' adds no width. An empty
    // caption gives an invalid size, which makes the line run the whole row.
    const QSize size
        = m_text.isEmpty() ? QSize() : fontMetrics().size(Qt::TextSingleLine | Qt::TextShowMnemonic, m_text);
    const CaptionLayout layout = captionLayout(m_caption, size, m_alignment, m_etched);
    if (!m_text.isEmpty()) {
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(layout.text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic,
            m_text);
    }
    for (const auto &[from, to] : layout.line) {
        // A 3-D band: the shadow above the highlight.
        p.setPen(palette().color(QPalette::Dark));
        // drawLine() includes its end point, while a piece excludes its second value, hence the 1
        // taken off.
        p.drawLine(from, layout.lineTop, to - 1, layout.lineTop);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(from, layout.lineTop + 1, to - 1, layout.lineTop + 1);
    }
}

void CCtrlListEditor::resizeEvent(QResizeEvent *)
{
    RecalcLayout();
}

void CCtrlListEditor::focusInEvent(QFocusEvent *)
{
    if (QWidget *list = GetListWindow())
        list->setFocus();
}

void CCtrlListEditor::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The caption row's height depends on the font.
    if (event->type() == QEvent::FontChange)
        RecalcLayout();
}

CCtrlListEditorView::CCtrlListEditorView(QWidget *parent)
    : CCtrlListEditor(parent)
    , m_list(new QListWidget(this))
{
    pf::ui::setControlId(m_list, 1);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list's own editing stays off because EditItem() brings its own line edit.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Key presses arrive at the list itself but mouse events at its viewport, so both need the
    // filter.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int) {
        // DeleteItem() sets m_moving to keep passing row changes from reaching
        // OnSelectionChanged().
        if (!m_moving)
            OnSelectionChanged();
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *) {
        if (GetSelectedItem() >= 0)
            EditItem(GetSelectedItem());
    });
    RecalcLayout();
}

// A position below 0 or past the end appends. An entry inserted at the top always becomes the
// current one, not just in an empty list.
int CCtrlListEditorView::InsertItem(const QString &text, quintptr data, int position)
{
    const int at = position < 0 || position > m_list->count() ? m_list->count() : position;
    auto *item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, QVariant::fromValue(data));
    m_list->insertItem(at, item);
    if (at == 0)
        m_list->setCurrentRow(0);
    return at;
}

// True means that a neighbour took over the selection. False also follows a successful deletion
// that left nothing selected, so it does not show that the entry is still there.
bool CCtrlListEditorView::DeleteItem(int index)
{
    if (index < 0 || index >= m_list->count())
        return false;
    const bool wasSelected = index == GetSelectedItem();
    m_moving = true;
    delete m_list->takeItem(index);
    // Removing a row can make Qt pick another one. Going back to none first makes the choice below
    // a real change, which is then signalled.
    m_list->setCurrentRow(-1);
    m_moving = false;
    if (wasSelected && m_list->count() > 0) {
        // The next entry moves up into the freed index; after deleting row 2 of three, the new
        // last row 1 is taken.
        m_list->setCurrentRow(std::min(index, m_list->count() - 1));
        return true;
    }
    OnSelectionChanged();
    return false;
}

int CCtrlListEditorView::GetItemCount() const
{
    return m_list->count();
}

// Reads the selection rather than the current row; in single-selection mode there is at most one
// entry, and -1 stands for none.
int CCtrlListEditorView::GetSelectedItem() const
{
    const auto sel = m_list->selectedItems();
    return sel.isEmpty() ? -1 : m_list->row(sel.first());
}

void CCtrlListEditorView::SelectItem(int index)
{
    m_list->setCurrentRow(index);
    if (QListWidgetItem *item = m_list->item(index))
        m_list->scrollToItem(item);
}

QString CCtrlListEditorView::GetItemText(int index) const
{
    QListWidgetItem *item = m_list->item(index);
    return item ? item->text() : QString();
}

void CCtrlListEditorView::SetItemText(int index, const QString &text)
{
    if (QListWidgetItem *item = m_list->item(index))
        item->setText(text);
}

quintptr CCtrlListEditorView::GetItemData(int index) const
{
    QListWidgetItem *item = m_list->item(index);
    return item ? item->data(Qt::UserRole).value<quintptr>() : 0;
}

void CCtrlListEditorView::SetItemData(int index, quintptr data)
{
    if (QListWidgetItem *item = m_list->item(index))
        item->setData(Qt::UserRole, QVariant::fromValue(data));
}

bool CCtrlListEditorView::EditItem(int index)
{
    QListWidgetItem *item = m_list->item(index);
    if (!item)
        return false;
    // OnEndEdit() writes to the selected entry, so the one being edited has to be selected.
    m_list->setCurrentRow(index);
    m_list->setFocus();
    if (m_editor)
        m_editor->deleteLater();
    // As a child of the viewport, the editor can use the item's visual rectangle directly.
    m_editor = new QLineEdit(m_list->viewport());
    const QRect r = m_list->visualItemRect(item);
    m_editor->setGeometry(r.left(), r.top(), width() - 10, r.height());
    m_editor->setText(item->text());
    m_editor->selectAll();
    m_editor->installEventFilter(this);
    m_editor->show();
    m_editor->setFocus();
    EnableAllButtons(false);
    return true;
}

void CCtrlListEditorView::endEdit(bool commit)
{
    if (!m_editor)
        return;
    QLineEdit *e = m_editor;
    // Cleared before hide(), because hiding a focused editor makes it lose focus; the filter would
    // otherwise end the same edit a second time.
    m_editor.clear();
    const QString text = e->text();
    e->hide();
    // The call may come from the editor's own event, so the object must live until that event is
    // finished.
    e->deleteLater();
    OnEndEdit(commit ? std::optional<QString>(text) : std::nullopt);
    m_list->setFocus();
}

QWidget *CCtrlListEditorView::GetListWindow() const
{
    return m_list;
}

bool CCtrlListEditorView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor.data()) {
        if (event->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(event);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                endEdit(true);
                return true;
            }
            if (k->key() == Qt::Key_Escape) {
                endEdit(false);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving the editor stores the text just as Return does; only Escape discards it.
            endEdit(true);
        }
        return false;
    }
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        return handleListKey(k->key(), modifierBits(k->modifiers()));
    }
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // A double-click creates an entry only with the style flag set and nothing selected;
        // otherwise it goes on to the list.
        if ((m_styleFlags & StyleNewOnDoubleClick) && GetSelectedItem() < 0) {
            NewItem();
            return true;
        }
    }
    return false;
}
