/*
 * Lets the user choose a category and a command, see the command's shortcuts, and add, remove or
 * reset them in the shared hotkey table. A category fills the command list, a command sets
 * m_command and fills its assignments, and a typed or picked combination is looked up to show who
 * holds it. m_command is the state the actions share, with 0 for no command. Edits go straight to
 * the table, then fillAssignments shows the result and changed() marks the page. OnInitDialog
 * makes the controls and must run before the page can be used; OnKickIdle sets which actions are
 * enabled.
 */
#include "desktop/toolbars/ui/ShortcutsPage.h"

#include "commands/CommandIds.h"
#include "desktop/controls/DlgWarningQuestion.h"
#include "desktop/toolbars/DynamicMenuIds.h"
#include "desktop/toolbars/HotkeyTable.h"
#include "desktop/toolbars/ZRO_ShortcutManager.h"
#include "desktop/toolbars/ZR_CommandCatalog.h"
#include "desktop/toolbars/ui/ShortcutKeyCtrl.h"
#include "desktop/toolbars/ui/ShortcutListPopup.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/bars/ToolbarMenuButton.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrToolbars.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QToolBar>

using pf::loadString;
using pf::ui::Accelerator;

namespace {

// ButtonRole holds the command id in the command list; KeyRole holds flags and key packed into one
// number in the assignment list.
enum Role { ButtonRole = Qt::UserRole, KeyRole };

// The pop-up's size when it was last opened from this page.
QSize s_popupSize;

QAction *addBarAction(QToolBar *bar, int id, const QString &text, const QString &tip)
{
    QAction *a = bar->addAction(text);
    a->setObjectName(QString::number(id));
    a->setToolTip(tip);
    return a;
}

// A question with the do-not-show-again box; the switch follows the box when
// the answer is Yes or No.
bool ask(QWidget *parent, const QString &text, bool &askSwitch, bool takeAlways)
{
    CDlgWarningQuestion question(parent);
    question.m_strMessage = text;
    question.m_bDontShow = false;
    const int answer = question.DoModal();
    // With takeAlways false, an answer other than Yes or No leaves the switch alone; with it true,
    // the box counts whatever the answer.
    if (takeAlways || answer == CDlgWarningQuestion::IDOK || answer == CDlgWarningQuestion::IDC_NO)
        askSwitch = !question.m_bDontShow;
    return answer == CDlgWarningQuestion::IDOK;
}

} // namespace

// Fills the "%s" marks from left to right and goes on behind each inserted value, so a "%s" inside
// a value is not filled in turn: "%s to %s" with "a%s" and "b" gives "a%s to b". Values without a
// mark are dropped, and marks without a value stay.
QString fillFormat(QString format, const QStringList &values)
{
    qsizetype at = 0;
    for (const QString &value : values) {
        at = format.indexOf(QStringLiteral("%s"), at);
        if (at < 0)
            break;
        format.replace(at, 2, value);
        at += value.size();
    }
    return format;
}

// Returns the one switch itself, not a copy, so ask() can turn it off for every page until the
// program ends.
bool &CShortcutsPage::askBeforeReassigning()
{
    static bool on = true;
    return on;
}

bool &CShortcutsPage::askBeforeResettingAll()
{
    static bool on = true;
    return on;
}

QString CShortcutsPage::QuotedCommandName(pf::u16 cmd)
{
    QString name;
    // State numbers count from 1: ID_STATE_FIRST + 4 without a name reads as 5.
    if (cmd >= ID_STATE_FIRST && cmd <= ID_STATE_LAST) {
        // The state's name; a command no state holds shows its number.
        if (!GetStateName(cmd, name))
            name = QString::number(cmd - ID_STATE_FIRST + 1);
        return loadString(IDS_STATE_QUOTED).replace(QStringLiteral("%s"), name);
    }
    // A command without a name gives an empty text, which the pop-up shows as an empty use.
    if (!GetCommandName(cmd, name, false))
        return {};
    // The menu text without its access mark and key text.
    name.remove(QLatin1Char('&'));
    // For example "&Save\tCtrl+S" becomes "Save".
    if (const qsizetype tab = name.indexOf(QLatin1Char('\t')); tab >= 0)
        name.truncate(tab);
    const int format = cmd >= ID_USER_COMMAND_FIRST && cmd <= ID_USER_COMMAND_LAST
        ? IDS_USER_DEFINED_COMMAND_QUOTED
        : IDS_COMMAND_QUOTED;
    return loadString(format).replace(QStringLiteral("%s"), name);
}

// Stores the manager and table and makes no controls. Those come with OnInitDialog, which is why
// methods that may be called earlier, such as ResetPage and IsFocusInKeyField, test a control for
// null first.
CShortcutsPage::CShortcutsPage(CZRO_ShortcutManager *manager, CHotkeyTable *table, QWidget *parent)
    : CCtrlTab2DDlgPage(templateId, parent)
    , m_manager(manager)
    , m_table(table)
{
}

bool CShortcutsPage::OnInitDialog()
{
    CCtrlTab2DDlgPage::OnInitDialog();
    auto *grid = new QGridLayout(this);
    m_categories = new QComboBox(this);
    m_commands = new QListWidget(this);
    m_assignments = new QListWidget(this);
    m_keyField = new CShortcutKeyCtrl(this);
    m_description = new QLabel(this);
    m_assignedTo = new QLabel(this);
    m_description->setWordWrap(true);
    m_assignedTo->setWordWrap(true);
    m_description->setMinimumHeight(34);
    m_assignedTo->setMinimumHeight(48);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_assignedTo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pf::ui::setControlId(m_categories, idCategories);
    pf::ui::setControlId(m_commands, idCommands);
    pf::ui::setControlId(m_assignments, idAssignments);
    pf::ui::setControlId(m_keyField, idKeyField);
    pf::ui::setControlId(m_description, idDescription);
    pf::ui::setControlId(m_assignedTo, idAssignedTo);

    m_keyBar = new QToolBar(this);
    m_listBar = new QToolBar(this);
    m_assign = addBarAction(m_keyBar, idAssign, tr("Assign"), tr("Assigns Shortcut to selected command"));
    m_pick = addBarAction(m_keyBar, idPick, tr("List"), tr("Select a Shortcut from the list"));
    m_remove = addBarAction(
        m_listBar, idRemove, tr("Remove"), tr("Removes the selected Shortcut from the command (Del)"));
    m_removeAll = addBarAction(m_listBar, idRemoveAll, tr("Remove all"),
        tr("Removes all Shortcuts for the selected command (Ctrl+Del)"));
    m_resetAll
        = addBarAction(m_listBar, idResetAll, tr("Reset all"), tr("Reset all shortcuts to default (Alt+A)"));
    m_listBar->setOrientation(Qt::Vertical);
    m_listBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_keyBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Measured after the actions and the button style are set; it keeps the stretching key field
    // from squeezing the bar until its buttons are hidden.
    m_keyBar->setMinimumWidth(m_keyBar->sizeHint().width());

    // Two columns that fill from the top: the command's choice on the left,
    // its keys on the right; the description runs under both.
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(tr("Category"), this));
    left->addWidget(m_categories);
    left->addWidget(new QLabel(tr("Commands "), this));
    left->addWidget(m_commands, 1);
    auto *right = new QGridLayout;
    right->addWidget(new QLabel(tr("Assignments"), this), 0, 0);
    right->addWidget(m_assignments, 1, 0);
    right->addWidget(m_listBar, 1, 1, Qt::AlignTop);
    right->addWidget(new QLabel(tr("Enter new Shortcut"), this), 2, 0);
    auto *keyRow = new QHBoxLayout;
    keyRow->addWidget(m_keyField, 1);
    keyRow->addWidget(m_keyBar);
    right->addLayout(keyRow, 3, 0, 1, 2);
    right->addWidget(new QLabel(tr("Currently Assigned To "), this), 4, 0, 1, 2);
    right->addWidget(m_assignedTo, 5, 0, 1, 2);
    right->setRowStretch(1, 1);
    grid->addLayout(left, 0, 0);
    grid->addLayout(right, 0, 1);
    grid->addWidget(new QLabel(tr("Description "), this), 1, 0, 1, 2);
    grid->addWidget(m_description, 2, 0, 1, 2);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    m_categories->setToolTip(tr("Select a Command category"));
    m_commands->setToolTip(tr("Commands from selected category"));
    m_assignments->setToolTip(tr("Assigned shortcuts to the selected command"));
    m_keyField->setToolTip(tr("Enter new shortcut for selected command"));

    // Connected before the combo is filled, so adding the first category can already run
    // onCategory; the lists and fields it touches must exist by now.
    connect(m_categories, &QComboBox::currentIndexChanged, this, &CShortcutsPage::onCategory);
    connect(m_commands, &QListWidget::currentRowChanged, this, [this] { onCommand(); });
    connect(m_keyField, &CShortcutKeyCtrl::keyDown, this, &CShortcutsPage::onKeyTyped);
    connect(m_keyField, &CShortcutKeyCtrl::enterPressed, this, [this] {
        // Brings the Assign action up to date first, so that Enter right after a key judges the
        // combination now in the field.
        OnKickIdle();
        if (m_assign->isEnabled())
            OnAssign();
    });
    connect(m_keyField, &CShortcutKeyCtrl::pickRequested, this, [this] {
        if (m_command)
            OnPick();
    });
    connect(m_assign, &QAction::triggered, this, &CShortcutsPage::OnAssign);
    connect(m_remove, &QAction::triggered, this, &CShortcutsPage::OnRemove);
    connect(m_removeAll, &QAction::triggered, this, &CShortcutsPage::OnRemoveAll);
    connect(m_resetAll, &QAction::triggered, this, &CShortcutsPage::OnResetAll);
    connect(m_pick, &QAction::triggered, this, &CShortcutsPage::OnPick);
    // The filter gives these lists their keys: Del and Ctrl+Del on the assignments, Alt+A on the
    // categories and commands.
    m_assignments->installEventFilter(this);
    m_categories->installEventFilter(this);
    m_commands->installEventFilter(this);

    m_manager->catalog().FillCategoryCombo(
        [this](const QString &name, const CZR_CommandCatalog::ButtonList *) { m_categories->addItem(name); },
        false);
    if (m_categories->count() > 0)
        m_categories->setCurrentIndex(0);
    // Called directly because setCurrentIndex emits nothing when the index is already 0. A second
    // run does no harm, since the lists are cleared first.
    onCategory(m_categories->currentIndex());
    fillAssignments();
    OnKickIdle();
    m_bReady = true;
    return true;
}

void CShortcutsPage::onCategory(int index)
{
    m_commands->clear();
    m_assignments->clear();
    if (index >= 0) {
        const QString category = m_categories->itemText(index);
        if (const CZR_CommandCatalog::ButtonList *buttons = m_manager->catalog().buttons(category)) {
            for (const auto &button : *buttons) {
                // Id 0 must stay out of the list because m_command uses 0 for no command.
                if (button->m_id == 0 || button->m_id == pf::u32(-1))
                    continue;
                const auto *menu = dynamic_cast<const pf::ui::ToolbarMenuButton *>(button.get());
                // A menu button with commands of its own gets no row, unless it is one of the
                // history menus.
                if (menu && !menu->commands().empty() && !IsHistoryMenuCommand(button->m_id))
                    continue;
                auto *item = new QListWidgetItem(button->m_text, m_commands);
                item->setData(ButtonRole, int(button->m_id));
            }
        }
    }
    m_description->clear();
    m_keyField->setEnabled(false);
    // Nothing is selected after a change of category, so the key field stays disabled until
    // onCommand sees a row.
    m_command = 0;
}

void CShortcutsPage::onCommand()
{
    m_assignments->clear();
    QListWidgetItem *item = m_commands->currentItem();
    // This also happens when the list is cleared and the current row goes away.
    if (!item) {
        m_command = 0;
        m_keyField->setEnabled(false);
        m_description->clear();
        return;
    }
    m_command = pf::u16(item->data(ButtonRole).toInt());
    QString prompt;
    GetCommandPrompt(m_command, prompt);
    m_description->setText(prompt);
    m_keyField->setEnabled(true);
    // Has to come after m_command is set, because it reads the shortcuts of that command.
    fillAssignments();
}

void CShortcutsPage::fillAssignments()
{
    m_assignments->clear();
    for (const Accelerator &a : m_table->ShortcutsOf(m_command)) {
        auto *item = new QListWidgetItem(m_table->GetKeyText(a.fVirt, a.key), m_assignments);
        // Flags go above the 16 key bits: flags 9 with key 0x41 are stored as 0x90041, and
        // OnRemove takes them apart the same way.
        item->setData(KeyRole, int((a.fVirt << 16) | a.key));
    }
    // Clearing the field emits no keyDown, so the text of its holder is cleared by hand. Anything
    // typed but not assigned is lost with each refill.
    m_keyField->clearCombination();
    m_assignedTo->clear();
}

bool CShortcutsPage::ActivatePage(QWidget *parent, CCtrlTab2D *tabCtrl)
{
    const bool ok = CCtrlTab2DDlgPage::ActivatePage(parent, tabCtrl);
    // The other page works on the same table, so the list is read again whenever this page comes
    // up; before OnInitDialog there is no list to fill.
    if (ok && m_assignments)
        fillAssignments();
    return ok;
}

void CShortcutsPage::onKeyTyped()
{
    if (!m_keyField->hasCombination()) {
        m_assignedTo->clear();
        return;
    }
    QString message;
    // A refusal wins over the lookup: its message is shown and the holder is not looked for.
    if (!m_table->CheckShortcut(m_keyField->flags(), m_keyField->key(), &message, false)) {
        m_assignedTo->setText(message);
        return;
    }
    const pf::u16 cmd = m_table->FindCommand(m_keyField->flags(), m_keyField->key());
    m_assignedTo->setText(cmd ? QuotedCommandName(cmd) : loadString(IDS_SHORTCUT_UNASSIGNED));
}

// Works out the enabled state of the actions from m_command, the key field and the lists. Call it
// after changing any of them when the state is needed at once, as the Enter handler and OnPick do.
void CShortcutsPage::OnKickIdle()
{
    if (!m_keyField)
        return;
    const bool command = m_command != 0;
    m_keyField->setEnabled(command);
    m_pick->setEnabled(command);
    bool assign = command && m_keyField->hasCombination();
    if (assign) {
        // No message is wanted here, just the answer. A combination the selected command already
        // holds leaves Assign disabled, as there would be nothing to change.
        assign = m_table->CheckShortcut(m_keyField->flags(), m_keyField->key(), nullptr, false)
            && m_table->FindCommand(m_keyField->flags(), m_keyField->key()) != m_command;
    }
    m_assign->setEnabled(assign);
    m_remove->setEnabled(m_assignments->currentItem() != nullptr);
    m_removeAll->setEnabled(m_assignments->count() > 0);
    m_resetAll->setEnabled(true);
}

void CShortcutsPage::changed()
{
    OnDataChanged();
    m_bChanged = true;
}

void CShortcutsPage::OnAssign()
{
    if (!m_command || !m_keyField->hasCombination())
        return;
    const pf::u8 flags = m_keyField->flags();
    const pf::u16 key = m_keyField->key();
    const pf::u16 old = m_table->FindCommand(flags, key);
    // The question comes up just when another command would lose the combination; with the switch
    // off it is moved without asking.
    if (old && old != m_command && askBeforeReassigning()) {
        const QString filled = fillFormat(loadString(IDS_SHORTCUT_REASSIGN),
            { m_table->GetKeyText(flags, key), QuotedCommandName(old), QuotedCommandName(m_command) });
        // The switch is passed by reference and may change here even when the answer is No and
        // nothing is assigned.
        if (!ask(this, filled, askBeforeReassigning(), false))
            return;
    }
    // Leaves before changed(), so assigning a combination to its present holder does not mark the
    // page.
    if (old == m_command)
        return;
    if (m_table->AddShortcut(flags, key, m_command, true)) {
        fillAssignments();
        changed();
    }
}

void CShortcutsPage::OnRemove()
{
    QListWidgetItem *item = m_assignments->currentItem();
    if (!item || !m_command)
        return;
    // The row's data names the shortcut, not its text, so the wording of the key text does not
    // matter here.
    const int packed = item->data(KeyRole).toInt();
    if (m_table->RemoveShortcut(pf::u8(packed >> 16), pf::u16(packed & 0xFFFF), m_command)) {
        fillAssignments();
        changed();
    }
}

void CShortcutsPage::OnRemoveAll()
{
    // The page is refilled and marked just when the table reports that something was removed.
    if (m_command && m_table->RemoveKey(m_command, false)) {
        fillAssignments();
        changed();
    }
}

void CShortcutsPage::OnResetAll()
{
    // With the switch off the question is skipped and the reset goes ahead. The last argument
    // makes the box count even when the question is cancelled.
    if (askBeforeResettingAll()
        && !ask(this, loadString(IDS_RESET_ALL_SHORTCUTS), askBeforeResettingAll(), true))
        return;
    if (m_manager->ResetShortcuts()) {
        fillAssignments();
        changed();
    }
}

void CShortcutsPage::OnPick()
{
    if (!m_command)
        return;
    // Both actions are off while the pop-up runs its loop, so neither can be triggered in the
    // middle of a pick; OnKickIdle below sets them again.
    m_pick->setEnabled(false);
    m_assign->setEnabled(false);
    // The pop-up fills the field without a keyDown, so the holder's text is brought up to date by
    // hand.
    if (CShortcutListPopup::PickInto(m_keyField, m_table, s_popupSize, this))
        onKeyTyped();
    OnKickIdle();
}

// Shows a command by selecting the first category that holds it and then its row. Returns false
// when no category holds the id, or when that category's list left the button out, as onCategory
// does with menu buttons that have commands; later categories are not tried then.
bool CShortcutsPage::SelectCommand(pf::u16 cmd)
{
    for (int c = 0; c < m_categories->count(); ++c) {
        const CZR_CommandCatalog::ButtonList *buttons
            = m_manager->catalog().buttons(m_categories->itemText(c));
        if (!buttons)
            continue;
        const bool holds = std::any_of(
            buttons->begin(), buttons->end(), [cmd](const auto &b) { return b->m_id == pf::u32(cmd); });
        if (!holds)
            continue;
        m_categories->setCurrentIndex(c);
        // Fills the list even when the category was already the current one and the combo emits
        // nothing.
        onCategory(c);
        for (int i = m_commands->count() - 1; i >= 0; --i) {
            if (m_commands->item(i)->data(ButtonRole).toInt() == cmd) {
                // The new current row runs onCommand through the connection, which sets m_command
                // and the assignments.
                m_commands->setCurrentRow(i);
                return true;
            }
        }
        return false;
    }
    return false;
}

// Shows the table's present state again and drops the changed mark; the table itself is not
// touched. With keep set, or before the controls exist, it does nothing.
void CShortcutsPage::ResetPage(bool keep)
{
    if (keep || !m_assignments)
        return;
    fillAssignments();
    m_keyField->clearCombination();
    m_bChanged = false;
}

bool CShortcutsPage::IsFocusInKeyField() const
{
    return m_keyField && m_keyField->hasFocus();
}

bool CShortcutsPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The mask leaves out the keypad modifier, so Del on the keypad works like the other Del
        // key.
        const Qt::KeyboardModifiers mods
            = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        if (watched == m_assignments && key->key() == Qt::Key_Delete) {
            if (mods == Qt::NoModifier) {
                // Called whether or not the action is enabled; OnRemove and OnRemoveAll do their
                // own tests and do nothing when no row or command fits.
                OnRemove();
                return true;
            }
            if (mods == Qt::ControlModifier) {
                OnRemoveAll();
                return true;
            }
        }
        if ((watched == m_categories || watched == m_commands) && key->key() == Qt::Key_A
            && mods == Qt::AltModifier) {
            OnResetAll();
            // Returning true ends the key here, so the list does not also take Alt+A as input of
            // its own.
            return true;
        }
    }
    return CCtrlTab2DDlgPage::eventFilter(watched, event);
}
