/*
 * Turns a shared hotkey table into list rows and carries the user's edits back into it. FillList
 * rebuilds the rows from the table and the filter bits. A row points back by kind and position, so
 * a change that shifts positions must be followed by a refill or a renumbering. OnKickIdle derives
 * the enabled and checked states from the key field, the description and the current row; handlers
 * that act on those states call it first. The filter bits are static, shared between pages, and
 * kept in the program's profile.
 */
#include "desktop/toolbars/ui/AssignedShortcutsPage.h"

#include "commands/CommandIds.h"
#include "desktop/controls/DlgWarningQuestion.h"
#include "desktop/looks/BuiltInPictures.h"
#include "desktop/toolbars/HotkeyTable.h"
#include "desktop/toolbars/ZR_CommandCatalog.h"
#include "desktop/toolbars/ui/ShortcutKeyCtrl.h"
#include "desktop/toolbars/ui/ShortcutListPopup.h"
#include "desktop/toolbars/ui/ShortcutsPage.h"
#include "platform/image/ImageList.h"
#include "platform/registry/Profile.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrToolbars.h"

#include <QAction>
#include <QGridLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QToolBar>
#include <QTreeWidget>

#include <map>
#include <vector>

using pf::loadString;
using pf::ui::Accelerator;

namespace {

// Both values sit in column 0. Read the kind first: it decides which of the table's two lists the
// index refers to.
enum Role { KindRole = Qt::UserRole, IndexRole };

// One picture of a 16-pixel strip on white, white made transparent.
QIcon stripIcon(int resource, int index)
{
    // Each strip is cut up once per resource and kept for the life of the program. The cache holds
    // QImage, which may outlive the application object, where a QPixmap may not.
    static std::map<int, std::vector<QImage>> strips;
    std::vector<QImage> &images = strips[resource];
    if (images.empty()) {
        pf::image::ImageList list(16, 16, pf::image::ImageList::mask, 0, 1);
        list.addMasked(BuiltInPictures::Bitmap(resource), 0xFFFFFF);
        for (int i = 0; i < list.count(); ++i)
            images.push_back(list.icon(i));
    }
    // An index outside the strip gives a null icon. The sign is tested before the cast, which
    // would turn -1 into a huge number.
    return index >= 0 && std::size_t(index) < images.size()
        ? QIcon(QPixmap::fromImage(images[std::size_t(index)]))
        : QIcon();
}

const QString filtersSection = QStringLiteral("Settings");
const QString filtersEntry = QStringLiteral("ReservedHotkeysFilters");

bool s_filtersRead = false;
QSize s_popupSize;

// Yields 4, 5 or 6, because 1 to 3 belong to reserved entries. Kind k is governed by filter bit k
// - 1, so a state command (5) is shown when bit 4 (0x10) is set.
int kindOfCommand(pf::u16 cmd)
{
    if (cmd >= ID_STATE_FIRST && cmd <= ID_STATE_LAST)
        return 5;
    if (cmd >= ID_USER_COMMAND_FIRST && cmd <= ID_USER_COMMAND_LAST)
        return 6;
    return 4;
}

class Row : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override
    {
        // A row that is in no tree has no sort column to ask for and is compared by column 0.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        const int other_column = 1 - column;
        // The sort text has a role of its own, clear of KindRole (UserRole) and IndexRole
        // (UserRole + 1).
        const int a = data(column, Qt::UserRole + 10)
                          .toString()
                          .compare(other.data(column, Qt::UserRole + 10).toString(), Qt::CaseInsensitive);
        if (a != 0)
            return a < 0;
        return text(other_column).compare(other.text(other_column), Qt::CaseInsensitive) < 0;
    }
};

// The sort text of a row's description: a reserved row's full text.
void setSortTexts(QTreeWidgetItem *row, const QString &description, const QString &key)
{
    row->setData(0, Qt::UserRole + 10, description);
    row->setData(1, Qt::UserRole + 10, key);
}

} // namespace

pf::u32 &CAssignedShortcutsPage::filters()
{
    // The reference lets callers change the bits in place. The default 0x3C0007 has bits 0 to 2
    // set and 3 to 5 clear, so with nothing stored the reserved kinds show and the command kinds
    // do not.
    static pf::u32 bits = defaultFilters;
    return bits;
}

CAssignedShortcutsPage::CAssignedShortcutsPage(
    CHotkeyTable *table, CShortcutsPage *shortcuts, QWidget *parent)
    : CCtrlTab2DDlgPage(templateId, parent)
    , m_table(table)
    , m_shortcuts(shortcuts)
{
    // The profile is read for the first page only; a later page takes over the bits in memory,
    // including toggles not yet written.
    if (!s_filtersRead) {
        s_filtersRead = true;
        filters() = pf::u32(
            pf::Profile::program().GetProfileInt(filtersSection, filtersEntry, int(defaultFilters)));
    }
}

CAssignedShortcutsPage::~CAssignedShortcutsPage()
{
    pf::Profile::program().WriteProfileInt(filtersSection, filtersEntry, int(filters()));
}

bool CAssignedShortcutsPage::OnInitDialog()
{
    CCtrlTab2DDlgPage::OnInitDialog();
    auto *grid = new QGridLayout(this);
    auto *heading = new QLabel(tr("Assigned Shortcuts"), this);
    pf::ui::setControlId(heading, idHeading);
    // OnKickIdle and FillList test only m_list to learn whether the page is built. From here until
    // the filter actions exist, nothing may call OnKickIdle, which uses those actions unchecked.
    m_list = new QTreeWidget(this);
    m_keyField = new CShortcutKeyCtrl(this);
    m_descriptionEdit = new QLineEdit(this);
    m_message = new QLabel(this);
    m_message->setWordWrap(true);
    pf::ui::setControlId(m_list, idList);
    pf::ui::setControlId(m_keyField, idKeyField);
    pf::ui::setControlId(m_descriptionEdit, idDescription);
    pf::ui::setControlId(m_message, idMessage);
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({ loadString(IDS_DESCRIPTION_COLUMN), loadString(IDS_SHORTCUT_COLUMN) });
    m_list->setColumnWidth(0, 260);
    m_list->header()->setStretchLastSection(true);
    // The header's own pictures mark the sort column.
    m_list->header()->setSortIndicatorShown(false);
    // Editing starts only through editItem, which eventFilter calls for F2. This leaves the double
    // click free for jumping to a command.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The same column flips the order, another one starts ascending. FillList first sets column 0
    // ascending, so a first click signal for column 0 gives descending.
    connect(m_list->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        m_ascending = column == m_sortColumn ? !m_ascending : true;
        m_sortColumn = column;
        sortList();
    });
    connect(
        m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *row) { JumpToCommand(row); });
    // itemChanged also fires for icons, flags and role data, not just for typed text. Code that
    // builds rows therefore blocks the list's signals, or it would end up renaming entries.
    connect(m_list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *row, int column) {
        if (column != 0 || row->data(0, KindRole).toInt() != UserReservedShortcut)
            return;
        if (m_table->RenameReservedAt(row->data(0, IndexRole).toInt(), row->text(0))) {
            // Storing the new sort text fires itemChanged once more from inside this handler. The
            // nested pass writes equal values, which QTreeWidgetItem drops without a signal, so
            // the recursion ends there.
            setSortTexts(row, row->text(0), row->text(1));
            changed();
        }
    });

    auto *keyBar = new QToolBar(this);
    auto *listBar = new QToolBar(this);
    auto add = [](QToolBar *bar, int id, const QString &text, const QString &tip) {
        QAction *a = bar->addAction(text);
        a->setObjectName(QString::number(id));
        a->setToolTip(tip);
        return a;
    };
    m_reserve = add(keyBar, idReserve, tr("Reserve"), tr("Assigns Shortcut to selected command"));
    m_pick = add(keyBar, idPick, tr("List"), tr("Select a Shortcut from the list"));
    m_delete = add(listBar, idDelete, tr("Delete"), tr("Delete Reserved Shortcut"));
    const QString filterTexts[6]
        = { tr("System Shortcuts"), tr("Application Shortcuts"), tr("Reserved Shortcuts"),
              tr("Command Shortcuts"), tr("State Shortcuts"), tr("User-defined commands") };
    // Position i stands for filter bit i and kind i + 1. For i = 3 the id is 50184, the bit 0x08,
    // and the kind and picture are 4.
    for (int i = 0; i < 6; ++i) {
        m_filterActions[i] = add(listBar, idFirstFilter + i, filterTexts[i], filterTexts[i]);
        m_filterActions[i]->setIcon(stripIcon(BuiltInPictures::shortcutKindsId, i + 1));
        m_filterActions[i]->setCheckable(true);
        // triggered, not toggled: OnKickIdle's setChecked emits toggled, which would flip the
        // filter straight back.
        connect(m_filterActions[i], &QAction::triggered, this, [this, i] { ToggleFilter(i + 1); });
    }
    keyBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    keyBar->setMinimumWidth(keyBar->sizeHint().width());
    // The filters show their kind's picture; Delete, without one, its text.
    listBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(m_reserve, &QAction::triggered, this, &CAssignedShortcutsPage::OnReserve);
    connect(m_delete, &QAction::triggered, this, &CAssignedShortcutsPage::OnDelete);
    // While the popup is up the action is disabled, so a pickRequested from the key field cannot
    // open a second one. A chosen key is then looked up just like a typed one.
    connect(m_pick, &QAction::triggered, this, [this] {
        m_pick->setEnabled(false);
        const bool chosen = CShortcutListPopup::PickInto(m_keyField, m_table, s_popupSize, this);
        m_pick->setEnabled(true);
        if (chosen)
            onKeyTyped();
    });
    connect(m_keyField, &CShortcutKeyCtrl::keyDown, this, &CAssignedShortcutsPage::onKeyTyped);
    // The enabled state may date from before the last keystroke, so it is refreshed before it
    // decides whether Enter reserves.
    connect(m_keyField, &CShortcutKeyCtrl::enterPressed, this, [this] {
        OnKickIdle();
        if (m_reserve->isEnabled())
            OnReserve();
    });
    connect(m_keyField, &CShortcutKeyCtrl::pickRequested, m_pick, &QAction::trigger);
    connect(m_descriptionEdit, &QLineEdit::returnPressed, this, [this] {
        OnKickIdle();
        if (m_reserve->isEnabled())
            OnReserve();
    });
    m_list->installEventFilter(this);
    m_keyField->setToolTip(tr("Enter new Shortcut"));
    m_descriptionEdit->setToolTip(tr("Description (required):"));

    grid->addWidget(heading, 0, 0, 1, 2);
    grid->addWidget(m_list, 1, 0);
    grid->addWidget(listBar, 1, 1, Qt::AlignTop);
    listBar->setOrientation(Qt::Vertical);
    grid->addWidget(new QLabel(tr("Enter new Shortcut"), this), 2, 0);
    auto *keyRow = new QHBoxLayout;
    keyRow->addWidget(m_keyField, 1);
    keyRow->addWidget(keyBar);
    grid->addLayout(keyRow, 3, 0, 1, 2);
    grid->addWidget(new QLabel(tr("Description (required):"), this), 4, 0);
    grid->addWidget(m_descriptionEdit, 5, 0, 1, 2);
    grid->addWidget(m_message, 6, 0, 1, 2);
    grid->setRowStretch(1, 1);

    FillList();
    OnKickIdle();
    m_bReady = true;
    return true;
}

// The index must be valid in reserved(); it is not checked. The row goes to the end of the list,
// and sorting is left to the caller.
QTreeWidgetItem *CAssignedShortcutsPage::addReservedRow(int index)
{
    const ReservedShortcut &r = m_table->reserved()[std::size_t(index)];
    // Without the block, storing the user-reserved kind would fire itemChanged while IndexRole is
    // still unset. That reads as 0, and entry 0 would be renamed to this row's text.
    QSignalBlocker block(m_list);
    auto *row = new Row(m_list);
    row->setText(0, CShortcutListPopup::FirstLine(r.name));
    row->setText(1, m_table->GetKeyText(r.fVirt, r.key));
    row->setData(0, KindRole, int(r.kind));
    row->setIcon(0, stripIcon(BuiltInPictures::shortcutKindsId, int(r.kind)));
    row->setData(0, IndexRole, index);
    // Text after the first line break goes to the tooltip. For "Copy\nCopies text" the break is at
    // 4 and the tooltip is "Copies text".
    const qsizetype nl = r.name.indexOf(QLatin1Char('\n'));
    if (nl >= 0)
        row->setToolTip(0, CShortcutListPopup::Wrapped(r.name.mid(nl + 1), 50));
    if (r.kind == UserReservedShortcut)
        row->setFlags(row->flags() | Qt::ItemIsEditable);
    setSortTexts(row, r.name, row->text(1));
    return row;
}

// Deletes all rows, so a row pointer held across this call dangles and the current row is lost.
// Before OnInitDialog it does nothing.
void CAssignedShortcutsPage::FillList()
{
    if (!m_list)
        return;
    // addReservedRow sets a blocker too; on leaving it restores the blocked state it found, so
    // signals stay off until this function ends.
    QSignalBlocker block(m_list);
    m_list->clear();
    const pf::u32 bits = filters();
    const auto &reserved = m_table->reserved();
    for (std::size_t i = 0; i < reserved.size(); ++i) {
        const int kind = reserved[i].kind;
        // The range test comes before the shift, as a kind of 0 would shift by a wrapped-around
        // count. Kind 3 tests bit 2, value 4.
        if (kind >= 1 && kind <= 3 && (bits & (1u << (kind - 1))))
            addReservedRow(int(i));
    }
    // 0x38 is bits 3 to 5, the command kinds 4 to 6. With all three off the shortcut table is not
    // walked.
    if (bits & 0x38) {
        const auto &table = m_table->shortcuts();
        for (std::size_t i = 0; i < table.size(); ++i) {
            const Accelerator &a = table[i];
            // Entries without a command get no row but still count in i, so the stored index
            // remains the true place in the table.
            if (!a.cmd)
                continue;
            const int kind = kindOfCommand(a.cmd);
            if (!(bits & (1u << (kind - 1))))
                continue;
            auto *row = new Row(m_list);
            const QString name = CShortcutsPage::QuotedCommandName(a.cmd);
            row->setText(0, name);
            row->setText(1, m_table->GetKeyText(a.fVirt, a.key));
            row->setData(0, KindRole, kind);
            row->setIcon(0, stripIcon(BuiltInPictures::shortcutKindsId, kind));
            // Entry 5 is stored as 0x10000005, which cannot be mistaken for reserved entry 5.
            // JumpToCommand strips the flag again.
            row->setData(0, IndexRole, int(i | tableRowFlag));
            QString prompt;
            if (GetCommandPrompt(a.cmd, prompt))
                row->setToolTip(0, CShortcutListPopup::Wrapped(prompt, 50));
            setSortTexts(row, name, row->text(1));
        }
    }
    // Only the first fill picks a sort column; later fills keep the user's choice.
    if (m_sortColumn < 0) {
        m_sortColumn = 0;
        m_ascending = true;
    }
    sortList();
}

void CAssignedShortcutsPage::sortList()
{
    m_list->sortItems(m_sortColumn, m_ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    // With column 1 sorted descending, column 0 gets picture 0 and column 1 picture 2.
    for (int column = 0; column < 2; ++column)
        m_list->headerItem()->setIcon(column,
            stripIcon(BuiltInPictures::sortMarksId,
                column != m_sortColumn ? 0
                    : m_ascending      ? 1
                                       : 2));
}

bool CAssignedShortcutsPage::ActivatePage(QWidget *parent, CCtrlTab2D *tabCtrl)
{
    const bool ok = CCtrlTab2DDlgPage::ActivatePage(parent, tabCtrl);
    // The table is not the page's own and can change while another page is in front, which would
    // leave the rows' positions stale.
    if (ok)
        FillList();
    return ok;
}

void CAssignedShortcutsPage::onKeyTyped()
{
    if (!m_keyField->hasCombination()) {
        m_message->clear();
        return;
    }
    // Reserved entries are looked up before commands, so a combination found there is reported as
    // reserved whatever it is bound to.
    const int index = m_table->FindReserved(m_keyField->flags(), m_keyField->key());
    if (index >= 0) {
        // A filter may be hiding the matching row. The loop then selects nothing, and the message
        // still tells the user.
        for (int i = m_list->topLevelItemCount() - 1; i >= 0; --i) {
            QTreeWidgetItem *row = m_list->topLevelItem(i);
            if (row->data(0, KindRole).toInt() <= 3 && row->data(0, IndexRole).toInt() == index) {
                m_list->setCurrentItem(row);
                m_list->scrollToItem(row);
                break;
            }
        }
        m_message->setText(loadString(IDS_SHORTCUT_ALREADY_RESERVED));
        return;
    }
    // With no current row, Delete cannot act on a reservation that has nothing to do with the
    // typed combination.
    m_list->clearSelection();
    m_list->setCurrentItem(nullptr);
    const pf::u16 cmd = m_table->FindCommand(m_keyField->flags(), m_keyField->key());
    m_message->setText(cmd
            ? fillFormat(loadString(IDS_SHORTCUT_ASSIGNED_TO), { CShortcutsPage::QuotedCommandName(cmd) })
            : loadString(IDS_SHORTCUT_NOT_IN_USE));
}

void CAssignedShortcutsPage::OnKickIdle()
{
    if (!m_list)
        return;
    // A combination bound to a command does not disable Reserve, since OnReserve can release that
    // binding. One already reserved does.
    m_reserve->setEnabled(m_keyField->hasCombination() && !m_descriptionEdit->text().isEmpty()
        && m_table->FindReserved(m_keyField->flags(), m_keyField->key()) < 0);
    QTreeWidgetItem *row = m_list->currentItem();
    // A row can stay current after its selection is cleared, so both are tested.
    m_delete->setEnabled(row && row->isSelected() && row->data(0, KindRole).toInt() == UserReservedShortcut);
    for (int i = 0; i < 6; ++i)
        m_filterActions[i]->setChecked(filters() & (1u << i));
}

void CAssignedShortcutsPage::changed()
{
    OnDataChanged();
    m_bChanged = true;
}

// Takes the combination from the command that holds it, if there is one, then records it as
// reserved with the typed description. A declined question or a refused release ends it before
// anything is reserved.
void CAssignedShortcutsPage::OnReserve()
{
    if (!m_keyField->hasCombination())
        return;
    const pf::u8 flags = m_keyField->flags();
    const pf::u16 key = m_keyField->key();
    if (const pf::u16 cmd = m_table->FindCommand(flags, key)) {
        if (CShortcutsPage::askBeforeReassigning()) {
            CDlgWarningQuestion question(this);
            question.m_strMessage = fillFormat(loadString(IDS_SHORTCUT_CLEAR_AND_RESERVE),
                { m_table->GetKeyText(flags, key), CShortcutsPage::QuotedCommandName(cmd) });
            const int answer = question.DoModal();
            // The "don't show" choice is kept for OK and No; any other way out of the question
            // leaves the setting alone. Once asking is off, the binding is released without a
            // question.
            if (answer == CDlgWarningQuestion::IDOK || answer == CDlgWarningQuestion::IDC_NO)
                CShortcutsPage::askBeforeReassigning() = !question.m_bDontShow;
            if (answer != CDlgWarningQuestion::IDOK)
                return;
        }
        if (!m_table->releaseBinding(flags, key, cmd))
            return;
        // Command rows hold positions in the table that has just changed. If their filters are all
        // off there are none to refresh.
        if (filters() & 0x38)
            FillList();
    }
    const int index = m_table->AddReserved(flags, key, m_descriptionEdit->text());
    if (index < 0)
        return;
    // The new row appears whatever the filters say; they apply again at the next FillList.
    QTreeWidgetItem *row = addReservedRow(index);
    m_list->setCurrentItem(row);
    m_list->scrollToItem(row);
    m_keyField->clearCombination();
    m_descriptionEdit->clear();
    m_message->clear();
    changed();
}

void CAssignedShortcutsPage::OnDelete()
{
    QTreeWidgetItem *row = m_list->currentItem();
    if (!row || row->data(0, KindRole).toInt() != UserReservedShortcut)
        return;
    const int index = row->data(0, IndexRole).toInt();
    if (!m_table->RemoveReservedAt(index))
        return;
    // Taken while the row is still in the list; deleting the item also removes it from the tree.
    const int position = m_list->indexOfTopLevelItem(row);
    delete row;
    // The entries behind the removed one have moved up: after deleting 7, stored 8 becomes 7 and 9
    // becomes 8. Command rows index the other list and are left alone. setData reaches the
    // itemChanged handler, so the table entry must be gone before this loop, or a row's text would
    // go to a neighbouring entry.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *other = m_list->topLevelItem(i);
        const int otherIndex = other->data(0, IndexRole).toInt();
        if (other->data(0, KindRole).toInt() <= 3 && otherIndex > index)
            other->setData(0, IndexRole, otherIndex - 1);
    }
    // The row that moved into the gap becomes current, or the last one. Deleting position 4 of 5
    // rows leaves 4, and min(4, 3) selects position 3.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(std::min(position, m_list->topLevelItemCount() - 1)));
    changed();
}

void CAssignedShortcutsPage::ToggleFilter(int kind)
{
    // kind must be 1 to 6; kind 4 flips 0x08. The bits are shared, so another page follows at its
    // next fill.
    filters() ^= 1u << (kind - 1);
    FillList();
    // A filter switched from the keyboard did not go through its action, so the check mark is set
    // here.
    OnKickIdle();
}

void CAssignedShortcutsPage::JumpToCommand(QTreeWidgetItem *row)
{
    if (!row || m_list->selectedItems().size() != 1 || row->data(0, KindRole).toInt() < 4)
        return;
    const int index = row->data(0, IndexRole).toInt() & ~int(tableRowFlag);
    const auto &table = m_table->shortcuts();
    // The table may have become shorter since the row was made, so the stored position is checked
    // before use.
    if (index < 0 || std::size_t(index) >= table.size() || !m_shortcuts)
        return;
    // The command is selected first, and the switch of page is requested only if that succeeded
    // and a callback is set.
    if (m_shortcuts->SelectCommand(table[std::size_t(index)].cmd) && showShortcutsPage)
        showShortcutsPage();
}

void CAssignedShortcutsPage::ResetPage(bool keep)
{
    if (keep)
        return;
    FillList();
    m_bChanged = false;
}

bool CAssignedShortcutsPage::IsFocusInKeyField() const
{
    // The pointer is null until OnInitDialog has run; the question is then answered with false.
    return m_keyField && m_keyField->hasFocus();
}

bool CAssignedShortcutsPage::IsFocusInDescription() const
{
    return m_descriptionEdit && m_descriptionEdit->hasFocus();
}

bool CAssignedShortcutsPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Other modifiers are masked out, so Delete on the numeric keypad, which carries
        // KeypadModifier, matches too.
        const Qt::KeyboardModifiers mods
            = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        if (key->key() == Qt::Key_Delete && mods == Qt::NoModifier) {
            OnKickIdle();
            if (m_delete->isEnabled())
                OnDelete();
            // The key is consumed even when nothing could be deleted.
            return true;
        }
        if (key->key() == Qt::Key_F2 && mods == Qt::NoModifier) {
            QTreeWidgetItem *row = m_list->currentItem();
            if (row && row->data(0, KindRole).toInt() == UserReservedShortcut)
                m_list->editItem(row, 0);
            else
                pf::ui::messageBeep(0);
            return true;
        }
        if (mods == Qt::ControlModifier) {
            // In filter order: Ctrl+C is at 3 and toggles kind 4. These keys are taken before the
            // list sees them, so its own Ctrl+A and Ctrl+C do not run.
            const int keys[6] = { Qt::Key_S, Qt::Key_A, Qt::Key_R, Qt::Key_C, Qt::Key_T, Qt::Key_U };
            for (int i = 0; i < 6; ++i) {
                if (key->key() == keys[i]) {
                    ToggleFilter(i + 1);
                    return true;
                }
            }
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return true; // Enter in the list deletes nothing
    }
    return CCtrlTab2DDlgPage::eventFilter(watched, event);
}
