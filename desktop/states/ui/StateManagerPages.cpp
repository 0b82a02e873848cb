/*
 * Provides two pages over one CZRO_StateManager, a list of its states and an editor for its option
 * sets, and puts them into the dialog as two rows. The state list changes the manager at once and
 * refills itself afterwards. The sets page edits the options in m_working, which belongs to the
 * set at m_current and is written back when another set is shown, when the set is moved or when
 * read is called. Two flags keep the pages from reacting to themselves: m_busy refuses refreshes
 * during the list's own calls, and m_filling mutes signals while widgets are rebuilt.
 */
#include "desktop/states/ui/StateManagerPages.h"

#include "desktop/controls/CtrlCheckTree.h"
#include "desktop/controls/CtrlTab2D.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/objects/ZR_ObjectManager.h"
#include "desktop/states/StateOptionTree.h"
#include "desktop/states/ZRO_DesktopState.h"
#include "desktop/states/ZRO_StateManager.h"
#include "desktop/states/ui/ObjectIcons.h"
#include "desktop/states/ui/StatePageTool.h"
#include "platform/core/IUserPrompts.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/States.h"
#include "strings/VrDesktop.h"

#include <QAbstractItemDelegate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

constexpr int idStateList = 1231;
constexpr int idNewState = 50040;
constexpr int idDeleteState = 50041;
constexpr int idStateUp = 50042;
constexpr int idStateDown = 50043;
constexpr int idCopyState = 50046;
constexpr int idSetList = 4784;
constexpr int idSetTree = 4783;
constexpr int idNewSet = 50140;
constexpr int idDeleteSet = 50141;
constexpr int idSetUp = 50142;
constexpr int idSetDown = 50143;
constexpr int idSelectAll = 50120;
constexpr int idDeselectAll = 50121;
constexpr int idCollapse = 50122;
constexpr int idExpand = 50123;

using statepage::tool;

// Keeps only Shift, Ctrl and Alt, so that the callers can compare for equality. Enter on the
// numeric keypad, for example, arrives with Qt's keypad modifier; masked, it equals NoModifier and
// matches.
Qt::KeyboardModifiers modifiersOf(const QKeyEvent *e)
{
    return e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

} // namespace

// ---- States

CDP_StateList::CDP_StateList(CZRO_StateManager *manager)
    : CCtrlTab2DDlgPage(306, nullptr, true)
    , m_manager(manager)
{
}

// Creates the widgets, so m_list is null until this has run; Refresh, selectedRow and OnKickIdle
// test for that.
bool CDP_StateList::OnInitDialog()
{
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    // The positions are used as plain indices below and in OnKickIdle: 0 new, 1 delete, 2 up, 3
    // down, 4 copy. A new button in the middle would shift them.
    m_buttons = { tool(this, idNewState, QStyle::SP_FileDialogNewFolder, QStringLiteral("New (Ins)")),
        tool(this, idDeleteState, QStyle::SP_TrashIcon, QStringLiteral("Delete (Del)")),
        tool(this, idStateUp, QStyle::SP_ArrowUp, QStringLiteral("Move Up (Alt+Up Arrow)")),
        tool(this, idStateDown, QStyle::SP_ArrowDown, QStringLiteral("Move Down (Alt+Down Arrow)")),
        tool(this, idCopyState, QStyle::SP_FileDialogDetailedView, QStringLiteral("Create Copy (Alt+C)")) };
    for (int i = 0; i < 5; ++i) {
        // Gaps before 1, 2 and 4 give the groups new, delete, up with down, and copy.
        if (i == 1 || i == 2 || i == 4)
            bar->addSpacing(6);
        bar->addWidget(m_buttons[size_t(i)]);
    }
    layout->addLayout(bar);
    m_list = new QTreeWidget(this);
    pf::ui::setControlId(m_list, idStateList);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setHeaderLabels({ QStringLiteral("Pos"), QStringLiteral("Name"), QStringLiteral("Shortcut"),
        QStringLiteral("Caption") });
    m_list->setColumnWidth(0, 40);
    m_list->setColumnWidth(2, 100);
    // The filter sees the keys before the tree does, so Alt with an arrow moves a state and not
    // the selection.
    m_list->installEventFilter(this);
    layout->addWidget(m_list, 1);
    connect(m_buttons[0], &QToolButton::clicked, this, &CDP_StateList::newState);
    connect(m_buttons[1], &QToolButton::clicked, this, &CDP_StateList::deleteState);
    connect(m_buttons[2], &QToolButton::clicked, this, [this] { move(-1); });
    connect(m_buttons[3], &QToolButton::clicked, this, [this] { move(1); });
    connect(m_buttons[4], &QToolButton::clicked, this, &CDP_StateList::copyState);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { chooseInTree(); });
    fill();
    m_bReady = true;
    return true;
}

// Reads the list again from the manager. There is nothing to write when save is true, since edits
// went to the manager already; the flag then just stays as it was.
bool CDP_StateList::Refresh(bool save)
{
    // The manager is in the middle of a change this page started. The method that started it
    // refills the list when the call is back.
    if (m_busy)
        return false;
    if (!save)
        m_bChanged = false;
    if (m_list)
        fill();
    return true;
}

// Rebuilds all rows and restores the selection by position, not by state. Methods that shift rows
// therefore clear the selection first and select the right row themselves.
void CDP_StateList::fill()
{
    const int selected = selectedRow();
    m_list->clear();
    for (int i = 0; i < m_manager->stateCount(); ++i) {
        CZRO_DesktopState *state = m_manager->stateAt(i);
        // Positions are shown from 1 and padded to four characters, so state 0 reads "   1".
        auto *row = new QTreeWidgetItem(m_list,
            { QStringLiteral("%1").arg(i + 1, 4), state->GetName(), state->GetShortcutText(),
                state->caption() });
        row->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        row->setIcon(1, SmallObjectIcon(state));
    }
    // Guards against -1, meaning no single row was selected, and against a list that has become
    // shorter.
    if (selected >= 0 && selected < m_list->topLevelItemCount()) {
        m_list->topLevelItem(selected)->setSelected(true);
        m_list->setCurrentItem(m_list->topLevelItem(selected));
        m_list->scrollToItem(m_list->topLevelItem(selected));
    }
}

// Gives a row only when exactly one is selected. The list allows several, and then the result is
// -1, just as for none, so the commands don't act on part of a selection.
int CDP_StateList::selectedRow() const
{
    if (!m_list)
        return -1;
    const QList<QTreeWidgetItem *> rows = m_list->selectedItems();
    return rows.size() == 1 ? m_list->indexOfTopLevelItem(rows.front()) : -1;
}

// Called repeatedly to match the buttons to the selection. With three states and row 0 selected,
// down is enabled and up is not; at row 2 it is the other way round. New is left alone, as it
// needs no selection.
void CDP_StateList::OnKickIdle()
{
    if (!m_list)
        return;
    const int row = selectedRow();
    const bool one = m_list->hasFocus() && row >= 0;
    m_buttons[1]->setEnabled(one);
    m_buttons[4]->setEnabled(one);
    m_buttons[2]->setEnabled(one && row > 0);
    m_buttons[3]->setEnabled(one && row < m_list->topLevelItemCount() - 1);
}

// Selects the state in the object tree. Does nothing without a single selected row or without an
// object manager.
void CDP_StateList::chooseInTree()
{
    const int row = selectedRow();
    CZR_ObjectManager *tree = m_manager->GetObjectManager();
    if (row >= 0 && tree)
        tree->SelectObject(m_manager->stateAt(row), true);
}

void CDP_StateList::newState()
{
    m_busy = true;
    // The second argument is the state to copy from; null asks for a plain new one.
    m_manager->NewState(INSERT_LAST, nullptr);
    m_busy = false;
    // The earlier selection comes back by position, so the new state at the end is not selected.
    fill();
    OnDataChanged();
}

void CDP_StateList::deleteState()
{
    const int row = selectedRow();
    if (row < 0) {
        pf::ui::messageBeep(pf::ui::MB_ICONERROR);
        return;
    }
    // Picks the row to select afterwards. Of three rows, deleting 1 gives 1, the row that moves
    // up; deleting 2 gives 1, the row before; deleting the only row gives -1 and nothing is
    // selected.
    const int next = row + 1 < m_list->topLevelItemCount() ? row : row - 1;
    m_busy = true;
    const bool deleted = m_manager->DeleteChild(m_manager->stateAt(row));
    m_busy = false;
    // The manager can refuse the deletion; list, selection and change state then stay as they are.
    if (!deleted)
        return;
    m_list->clearSelection();
    fill();
    if (next >= 0 && next < m_list->topLevelItemCount()) {
        m_list->setCurrentItem(m_list->topLevelItem(next));
        m_list->topLevelItem(next)->setSelected(true);
    }
    OnDataChanged();
}

void CDP_StateList::move(int delta)
{
    const int row = selectedRow();
    const int target = row + delta;
    // The row needs its own test: with nothing selected, -1 plus 1 gives the valid target 0.
    if (row < 0 || target < 0 || target >= m_list->topLevelItemCount())
        return;
    m_busy = true;
    m_manager->MoveChild(m_manager->stateAt(row), delta);
    m_busy = false;
    // Otherwise fill would select the old position, which now holds the neighbour.
    m_list->clearSelection();
    fill();
    m_list->setCurrentItem(m_list->topLevelItem(target));
    m_list->topLevelItem(target)->setSelected(true);
    OnDataChanged();
}

void CDP_StateList::copyState()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // As in newState, refreshes are held off while the manager inserts the copy at the end.
    m_busy = true;
    m_manager->NewState(INSERT_LAST, m_manager->stateAt(row));
    m_busy = false;
    fill();
    OnDataChanged();
}

// Handles the list's shortcuts; returning true keeps the key from the tree. The commands check the
// selection themselves, so they don't depend on the buttons being enabled.
bool CDP_StateList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods = modifiersOf(key);
        if (mods == Qt::NoModifier && key->key() == Qt::Key_Delete) {
            deleteState();
            return true;
        }
        if (mods == Qt::NoModifier && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            chooseInTree();
            return true;
        }
        if (mods == Qt::AltModifier && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            move(key->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
        if (mods == Qt::AltModifier && key->key() == Qt::Key_C) {
            copyState();
            return true;
        }
    }
    return CCtrlTab2DDlgPage::eventFilter(watched, event);
}

// ---- Option Sets

CDP_OptionSets::CDP_OptionSets(CZRO_StateManager *manager)
    : CCtrlTab2DDlgPage(455, nullptr, true)
    , m_manager(manager)
{
    // Starts every option with the low 16 bits clear and the upper half set to 1, the same value
    // newSet gives an unnamed set.
    for (int i = 0; i < StateOptions::count; ++i)
        m_working.at(i) = 0x10000;
}

// Builds both columns, wires the in-place rename and the check tree, and fills the list last, when
// everything it touches exists.
bool CDP_OptionSets::OnInitDialog()
{
    auto *grid = new QGridLayout(this);
    // Makes a heading with its buttons. The label is returned too, since the list or tree it
    // serves as buddy is created later.
    const auto head = [this](int id, const QString &text, std::initializer_list<QToolButton *> buttons) {
        auto *row = new QHBoxLayout;
        auto *label = new QLabel(text, this);
        pf::ui::setControlId(label, id);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, palette().color(QPalette::Highlight));
        label->setPalette(p);
        row->addWidget(label);
        row->addStretch(1);
        for (QToolButton *b : buttons)
            row->addWidget(b);
        return std::pair { row, label };
    };
    // Indices 0 to 3 act on the sets, 4 to 7 on the tree; OnKickIdle and eventFilter rely on this
    // split.
    m_buttons = { tool(this, idNewSet, QStyle::SP_FileDialogNewFolder,
                      QStringLiteral("Creates a new Option Set (Ins)")),
        tool(this, idDeleteSet, QStyle::SP_TrashIcon, QStringLiteral("Deletes Option Set (Del)")),
        tool(this, idSetUp, QStyle::SP_ArrowUp, QStringLiteral("Move Up (Alt+Up)")),
        tool(this, idSetDown, QStyle::SP_ArrowDown, QStringLiteral("Move Down (Alt+Down)")),
        tool(this, idSelectAll, QStyle::SP_DialogApplyButton,
            QStringLiteral("Selects all options (Ctrl + S)")),
        tool(this, idDeselectAll, QStyle::SP_DialogCancelButton,
            QStringLiteral("Deselects all options (Ctrl + U)")),
        tool(this, idCollapse, QStyle::SP_ArrowUp, QStringLiteral("Collapses the tree (Ctrl + C)")),
        tool(this, idExpand, QStyle::SP_ArrowDown, QStringLiteral("Expands the tree (Ctrl + E)")) };
    auto [setsHead, setsLabel]
        = head(4781, QStringLiteral("&Sets"), { m_buttons[0], m_buttons[1], m_buttons[2], m_buttons[3] });
    auto [treeHead, treeLabel]
        = head(4782, QStringLiteral("&Context"), { m_buttons[4], m_buttons[5], m_buttons[6], m_buttons[7] });
    grid->addLayout(setsHead, 0, 0);
    grid->addLayout(treeHead, 0, 1);
    m_list = new QListWidget(this);
    pf::ui::setControlId(m_list, idSetList);
    m_list->setToolTip(QStringLiteral("List of predefined Option Sets"));
    // Users start a rename with the edit key, not by double-click; newSet and editRow open the
    // editor in code.
    m_list->setEditTriggers(QAbstractItemView::EditKeyPressed);
    setsLabel->setBuddy(m_list);
    m_tree = new CCtrlCheckTree(this);
    pf::ui::setControlId(m_tree, idSetTree);
    m_tree->setHeaderHidden(true);
    m_tree->setToolTip(QStringLiteral("Select components to save"));
    treeLabel->setBuddy(m_tree);
    grid->addWidget(m_list, 1, 0);
    grid->addWidget(m_tree, 1, 1);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 3);
    // Both widgets are watched, but eventFilter acts on the list's keys only and passes the tree's
    // to the base class.
    m_list->installEventFilter(this);
    m_tree->installEventFilter(this);

    // The in-place name edit: committed text, or cancelled.
    auto committed = std::make_shared<std::optional<QString>>();
    QAbstractItemDelegate *delegate = m_list->itemDelegate();
    // An accepted edit sends commitData before closeEditor, a cancelled one sends closeEditor
    // alone. The text is parked here, and an empty optional at closing means cancelled.
    connect(delegate, &QAbstractItemDelegate::commitData, this, [committed](QWidget *editor) {
        if (auto *edit = qobject_cast<QLineEdit *>(editor))
            *committed = edit->text();
    });
    connect(delegate, &QAbstractItemDelegate::closeEditor, this, [this, committed](QWidget *) {
        const std::optional<QString> text = *committed;
        // Emptied at once, so a later cancelled edit can't pick up this text.
        committed->reset();
        const int row = m_list->currentRow();
        // Waits for the next pass of the event loop, because EndNameEdit may delete the row or
        // open a new editor, which must not happen while this one is closing. Row and text are
        // copied into the lambda, so the pointer passed on stays valid during the call.
        QTimer::singleShot(0, this, [this, row, text] { EndNameEdit(row, text ? &*text : nullptr); });
    });
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { follow(); });
    connect(
        m_tree, &CCtrlCheckTree::checkNotify, this, [this](int, int, QTreeWidgetItem *, std::uint32_t *data) {
            // Notices sent while showSet builds the tree are not edits by the user.
            if (m_filling)
                return;
            // The tree reports the address of the value that changed. Items were inserted with
            // addresses inside m_working, so comparing addresses gives back the option's index.
            for (int i = 0; i < StateOptions::count; ++i)
                if (reinterpret_cast<std::uint32_t *>(&m_working.at(i)) == data) {
                    int others[3];
                    m_working.UpdateDependencies(i, others);
                }
            // Dependencies can change options other than the one clicked, so the whole tree is
            // brought up to date.
            m_tree->UpdateCheckStates();
            markChanged();
        });
    connect(m_buttons[0], &QToolButton::clicked, this, &CDP_OptionSets::newSet);
    connect(m_buttons[1], &QToolButton::clicked, this, &CDP_OptionSets::deleteSet);
    connect(m_buttons[2], &QToolButton::clicked, this, [this] { move(-1); });
    connect(m_buttons[3], &QToolButton::clicked, this, [this] { move(1); });
    connect(m_buttons[4], &QToolButton::clicked, this, [this] { selectAll(true); });
    connect(m_buttons[5], &QToolButton::clicked, this, [this] { selectAll(false); });
    connect(m_buttons[6], &QToolButton::clicked, this, [this] { m_tree->ExpandAll(false); });
    connect(m_buttons[7], &QToolButton::clicked, this, [this] { m_tree->ExpandAll(true); });
    fill();
    m_bReady = true;
    return true;
}

void CDP_OptionSets::markChanged()
{
    m_bChanged = true;
    OnDataChanged();
}

// With store, writes the working options into the current set and leaves the widgets alone.
// Without it, drops the change flag and fills the page again from the manager.
void CDP_OptionSets::Reload(bool store)
{
    if (store) {
        // Skips the write when no set is shown or the manager now has fewer sets.
        if (m_current >= 0 && m_current < int(m_manager->optionSets().size()))
            m_manager->optionSets()[size_t(m_current)].options = m_working;
        return;
    }
    m_bChanged = false;
    if (m_list)
        fill();
}

void CDP_OptionSets::fill()
{
    // Clearing and adding rows can change the current row; the flag keeps follow from showing a
    // set while the list is incomplete.
    m_filling = true;
    m_tree->clear();
    m_treeBuilt = false;
    m_tree->setEnabled(false);
    // Must be reset before follow runs, or showSet would write the old working options over a set
    // just read from the manager.
    m_current = -1;
    m_list->clear();
    for (const OptionSet &set : m_manager->optionSets()) {
        auto *row = new QListWidgetItem(set.name, m_list);
        row->setFlags(row->flags() | Qt::ItemIsEditable);
    }
    m_filling = false;
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    // Usually the signal from setCurrentRow has done this already and nothing happens. It counts
    // when row 0 was current before and no signal came. For an empty list both sides are -1.
    follow();
}

// Switches the tree to another set, or empties and disables it when the index is out of range.
void CDP_OptionSets::showSet(int index)
{
    std::vector<OptionSet> &sets = m_manager->optionSets();
    // Saves the edits of the set being left: going from set 0 to set 2 first stores m_working in
    // set 0.
    if (m_current >= 0 && m_current < int(sets.size()))
        sets[size_t(m_current)].options = m_working;
    m_filling = true;
    if (index >= 0 && index < int(sets.size())) {
        m_working = sets[size_t(index)].options;
        // The items point into m_working, so the tree is built once and later sets only replace
        // the values behind it. This needs the elements of m_working to keep their addresses.
        if (!m_treeBuilt) {
            std::vector<std::pair<int, QTreeWidgetItem *>> items;
            for (const StateOptionEntry &e : StateOptionTreeEntries(0)) {
                QTreeWidgetItem *parent = nullptr;
                // Looks up the parent among the items inserted so far. An entry must therefore
                // come after its parent; if none is found it goes to the top level.
                for (const auto &[at, item] : items)
                    if (at == e.parent)
                        parent = item;
                items.emplace_back(e.index,
                    m_tree->InsertItem(
                        e.caption, reinterpret_cast<std::uint32_t *>(&m_working.at(e.index)), parent));
            }
            m_tree->ExpandAll(true);
            m_treeBuilt = true;
        }
        // Assigning m_working doesn't tell the tree anything, so its checks are updated by hand.
        m_tree->UpdateCheckStates();
    } else {
        m_tree->clear();
        m_treeBuilt = false;
        index = -1;
    }
    m_filling = false;
    m_current = index;
    m_tree->setEnabled(index >= 0);
}

// Brings the page in line with the list's current row. It runs on the row signal and again from
// OnKickIdle, and does nothing when both already agree.
void CDP_OptionSets::follow()
{
    if (!m_list || m_filling)
        return;
    int row = m_list->currentRow();
    // Nothing is shown although sets exist: take the last one, row 2 of three. Setting the row
    // sends the signal that calls this method again, and that call shows the set.
    if (m_current < 0 && row < 0 && m_list->count() > 0) {
        row = m_list->count() - 1;
        m_list->setCurrentRow(row);
        return;
    }
    // The list has lost its current row while a set is still shown, so the row is put back.
    if (row < 0 && m_current >= 0) {
        m_list->setCurrentRow(m_current);
        return;
    }
    if (row != m_current)
        showSet(row);
}

void CDP_OptionSets::OnKickIdle()
{
    if (!m_list)
        return;
    // Catches changes of row that came without a signal or while m_filling was set.
    follow();
    const int row = m_list->currentRow();
    // While a new set waits for its name, all eight buttons are off, so the unnamed set stays the
    // last one.
    m_buttons[0]->setEnabled(!m_pending);
    m_buttons[1]->setEnabled(row >= 0 && !m_pending);
    m_buttons[2]->setEnabled(row > 0 && !m_pending);
    m_buttons[3]->setEnabled(row >= 0 && row < m_list->count() - 1 && !m_pending);
    for (int i = 4; i < 8; ++i)
        m_buttons[size_t(i)]->setEnabled(m_current >= 0 && !m_pending);
}

// Compares without regard to case. The row in except is left out, so a set may keep its name or
// change only its case: "Full" can become "full", unless another set is called "FULL".
bool CDP_OptionSets::nameTaken(const QString &name, int except) const
{
    const std::vector<OptionSet> &sets = m_manager->optionSets();
    for (int i = 0; i < int(sets.size()); ++i)
        if (i != except && sets[size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void CDP_OptionSets::newSet()
{
    if (m_pending)
        return;
    OptionSet set;
    set.name.clear();
    for (int i = 0; i < StateOptions::count; ++i)
        set.options.at(i) = 0x10000;
    // The unnamed set enters the manager at once, so that list rows and set indices keep matching.
    // EndNameEdit later names it or takes it out again.
    m_manager->optionSets().push_back(set);
    auto *row = new QListWidgetItem(QString(), m_list);
    row->setFlags(row->flags() | Qt::ItemIsEditable);
    // Set before the editor opens, since EndNameEdit uses it to tell a new set from a rename.
    m_pending = true;
    m_list->setCurrentItem(row);
    m_list->editItem(row);
}

void CDP_OptionSets::editRow(int row, const QString &text)
{
    QListWidgetItem *item = m_list->item(row);
    if (!item)
        return;
    // The refused text comes back into the edit, marked as changed.
    item->setText(text);
    m_list->setCurrentItem(item);
    m_list->editItem(item);
}

// Finishes a name edit; null text means it was cancelled. A rename only changes the name, while a
// new set also gets its starting options here.
void CDP_OptionSets::EndNameEdit(int row, const QString *text)
{
    std::vector<OptionSet> &sets = m_manager->optionSets();
    // The call is delayed, so the row may be gone by now.
    if (row < 0 || row >= int(sets.size()))
        return;
    // "  Work " becomes "Work", and a name of blanks alone counts as empty.
    const QString name = text ? text->trimmed() : QString();
    // A pending set is always the last, so both conditions together identify it.
    const bool isNew = m_pending && row == int(sets.size()) - 1;
    if (name.isEmpty()) {
        if (isNew) {
            // A new set without a name leaves no trace.
            sets.pop_back();
            // takeItem hands the item over to the caller, which has to delete it.
            delete m_list->takeItem(row);
            m_pending = false;
            if (m_current == row)
                m_current = -1;
            // Falls back to the set before. For row 0 this is -1, as no set is left.
            m_list->setCurrentRow(row - 1);
            follow();
        } else {
            // A cancelled or blank rename puts the stored name back.
            m_list->item(row)->setText(sets[size_t(row)].name);
        }
        return;
    }
    if (nameTaken(name, row)) {
        // Without a context or prompts there is no message, but the name is still refused.
        if (pf::IUserPrompts *prompts = m_manager->context() ? m_manager->context()->prompts : nullptr)
            prompts->warning(
                { .text = pf::StringTable::text(IDS_OPTION_SET_EXISTS).replace(QLatin1String("%s"), name),
                    .textId = IDS_OPTION_SET_EXISTS,
                    .caption = pf::StringTable::text(IDS_VELUNOR_DESKTOP_WARNING),
                    .captionId = IDS_VELUNOR_DESKTOP_WARNING,
                    .owner = this });
        // m_pending is left set, so a new set stays unfinished until a free name is given or the
        // edit is cancelled.
        editRow(row, name);
        return;
    }
    sets[size_t(row)].name = name;
    m_list->item(row)->setText(name);
    if (isNew) {
        // A named new set starts with every component but the toolbar
        // visibility.
        OptionSet fresh;
        m_working = fresh.options;
        m_working.main[stateoption::toolbarVisibility] = 0;
        sets[size_t(row)].options = m_working;
        m_pending = false;
        // Keeps showSet from writing back first and makes it load the set as if none had been
        // shown.
        m_current = -1;
        showSet(row);
    }
    markChanged();
}

void CDP_OptionSets::deleteSet()
{
    const int row = m_list->currentRow();
    // The question comes last, so the user is asked only when the deletion can go ahead.
    if (row < 0 || m_pending || !m_manager->ConfirmDeleteOptionSet(row))
        return;
    std::vector<OptionSet> &sets = m_manager->optionSets();
    // Between these two removals the list and the sets differ in length, so follow must not run.
    m_filling = true;
    delete m_list->takeItem(row);
    sets.erase(sets.begin() + row);
    // m_working still holds the deleted set's options. With the old index, showSet would write
    // them over the set that moved into its place.
    m_current = -1;
    m_filling = false;
    if (m_list->count() == 0) {
        m_tree->clear();
        m_treeBuilt = false;
        m_tree->setEnabled(false);
    } else {
        // Keeps the position where possible: of three sets, deleting row 0 selects 0, and deleting
        // row 2 selects min(2, 1) = 1.
        m_list->setCurrentRow(std::min(row, m_list->count() - 1));
        // Needed when taking the row had already made this one current, since no signal follows
        // then.
        follow();
    }
    markChanged();
}

void CDP_OptionSets::move(int delta)
{
    const int row = m_current;
    const int target = row + delta;
    std::vector<OptionSet> &sets = m_manager->optionSets();
    if (row < 0 || target < 0 || target >= int(sets.size()) || m_pending)
        return;
    // The newest edits are only in m_working; they must be in the set before it changes places.
    sets[size_t(row)].options = m_working;
    // The callers pass -1 or 1, so swapping with the neighbour is the whole move.
    std::swap(sets[size_t(row)], sets[size_t(target)]);
    m_list->item(row)->setText(sets[size_t(row)].name);
    m_list->item(target)->setText(sets[size_t(target)].name);
    m_current = target;
    // m_working already belongs to the moved set, so the change of row must not lead to another
    // showSet.
    m_filling = true;
    m_list->setCurrentRow(target);
    m_filling = false;
    markChanged();
}

void CDP_OptionSets::selectAll(bool on)
{
    if (m_current < 0)
        return;
    // Switching on keeps the upper 16 bits and makes the low half 1, so 0x00010000 becomes
    // 0x00010001. Switching off clears the whole value, upper half included.
    for (int i = 0; i < StateOptions::count; ++i)
        m_working.at(i) = on ? pf::i32((pf::u32(m_working.at(i)) & 0xFFFF0000u) | 1u) : 0;
    // Selecting everything still leaves the toolbar visibility off, as for a newly named set; only
    // its low half is cleared.
    if (on)
        m_working.main[stateoption::toolbarVisibility] &= pf::i32(0xFFFF0000u);
    m_tree->UpdateCheckStates();
    markChanged();
}

bool CDP_OptionSets::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_list || event->type() != QEvent::KeyPress)
        return CCtrlTab2DDlgPage::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers mods = modifiersOf(key);
    // Goes through the button, so a shortcut obeys the same enabled state. The key is used up even
    // when the button is off.
    const auto run = [](QToolButton *b) {
        if (b->isEnabled())
            b->click();
        return true;
    };
    // move, newSet and deleteSet check range and pending state themselves, so they are called
    // directly.
    if (mods == Qt::AltModifier && key->key() == Qt::Key_Up)
        return move(-1), true;
    if (mods == Qt::AltModifier && key->key() == Qt::Key_Down)
        return move(1), true;
    if (mods == Qt::NoModifier && key->key() == Qt::Key_Insert)
        return newSet(), true;
    if (mods == Qt::NoModifier && key->key() == Qt::Key_Delete)
        return deleteSet(), true;
    if (mods == Qt::NoModifier && key->key() == Qt::Key_F2) {
        // Only a selected current item is edited, but F2 is consumed in either case.
        if (QListWidgetItem *item = m_list->currentItem(); item && item->isSelected())
            m_list->editItem(item);
        return true;
    }
    if (mods == Qt::ControlModifier) {
        switch (key->key()) {
        case Qt::Key_S:
            return run(m_buttons[4]);
        case Qt::Key_U:
            return run(m_buttons[5]);
        case Qt::Key_C:
            return run(m_buttons[6]);
        case Qt::Key_E:
            return run(m_buttons[7]);
        default:
            break;
        }
    }
    return CCtrlTab2DDlgPage::eventFilter(watched, event);
}

// ---- both pages

CStateManagerPages::CStateManagerPages(CZRO_StateManager *manager)
    : m_states(new CDP_StateList(manager))
    , m_sets(new CDP_OptionSets(manager))
{
}

// Deletes a page only if no dialog or parent has it. The casts give both pointers one common type
// for the list.
CStateManagerPages::~CStateManagerPages()
{
    for (CCtrlTab2DDlgPage *page : { static_cast<CCtrlTab2DDlgPage *>(m_states.data()),
             static_cast<CCtrlTab2DDlgPage *>(m_sets.data()) })
        if (page && !page->m_pDlg && !page->parent())
            delete page;
}

// Appends two rows with one page each: in a dialog with three rows, the states get row 3 and the
// option sets row 4.
bool CStateManagerPages::insert(CCtrlTab2DDlg *dialog)
{
    int at = dialog->rowCount();
    dialog->InsertRow(at, QStringLiteral("States"), QStringLiteral("State listing"));
    dialog->InsertPage(at, 0, QStringLiteral("States"), QStringLiteral("State listing"), m_states);
    ++at;
    dialog->InsertRow(at, QStringLiteral("Option Sets"), QStringLiteral("State Option Settings"));
    dialog->InsertPage(at, 0, QStringLiteral("Option Sets"), QStringLiteral("State Option Settings"), m_sets);
    return true;
}

bool CStateManagerPages::owns(const CCtrlTab2DDlgPage *page) const
{
    // Without the null test, a null argument would match a page that has been destroyed.
    return page && (page == m_states || page == m_sets);
}

// Takes both pages back to what the manager holds; unsaved edits in the working options are
// dropped.
void CStateManagerPages::load()
{
    if (m_states)
        m_states->Refresh(false);
    if (m_sets)
        m_sets->Reload(false);
}

// Only the option sets have something to store. The flag is cleared here because Reload(true)
// leaves it set.
bool CStateManagerPages::read()
{
    if (m_sets) {
        m_sets->Reload(true);
        m_sets->m_bChanged = false;
    }
    return true;
}

// Counts the option sets alone, since changes to the states are in the manager already.
bool CStateManagerPages::changed() const
{
    return m_sets && m_sets->m_bChanged;
}

void CStateManagerPages::activeTab(CCtrlTab2DDlg *dialog, int *row, int *tab) const
{
    dialog->GetActivePageIndex(row, tab);
}

// Stores the tab for a dialog still to open, and selects it right away when one is visible.
void CStateManagerPages::openOnTab(CCtrlTab2DDlg *dialog, int row, int tab)
{
    dialog->InitialRow = row;
    dialog->InitialTab = tab;
    if (dialog->isVisible() && dialog->container() && row < dialog->rowCount())
        dialog->container()->SelectTab(row, tab);
}

// The row strip argument is ignored: a request for that strip alone changes nothing.
void CStateManagerPages::showStrips(CCtrlTab2DDlg *dialog, bool tabStrip, bool, bool show)
{
    if (dialog && dialog->container() && tabStrip)
        dialog->container()->ShowTabStrip(show);
}

void CStateManagerPages::removeAll(CCtrlTab2DDlg *dialog)
{
    // The active page is deactivated first, but only if it was created and is one of these two.
    if (CCtrlTab2DDlgPage *active = dialog->GetActivePage(); active && active->isCreated() && owns(active))
        active->DeactivatePage();
    for (CCtrlTab2DDlgPage *page : { static_cast<CCtrlTab2DDlgPage *>(m_states.data()),
             static_cast<CCtrlTab2DDlgPage *>(m_sets.data()) })
        if (page)
            dialog->RemovePage(page, true);
}

void CStateManagerPages::whenClosed(CCtrlTab2DDlg *dialog, std::function<void()> gone)
{
    // The signal comes from the QObject destructor, so gone must not use the dialog as a
    // CCtrlTab2DDlg any more.
    QObject::connect(dialog, &QObject::destroyed, [gone = std::move(gone)] { gone(); });
}

// Installs the factory that makes one pair of pages per call; it has to run before a manager is
// asked for its pages.
void CStateManagerPages::Register()
{
    CZRO_StateManager::setPagesFactory([](CZRO_StateManager *manager) -> std::unique_ptr<IOptionPages> {
        return std::make_unique<CStateManagerPages>(manager);
    });
}
