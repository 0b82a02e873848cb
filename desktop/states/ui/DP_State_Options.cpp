/*
 * Lets the user choose which components a state saves and which shortcuts start it. The tree's
 * marks point straight at words in m_copy, the page's copy of the state's options; a check, select
 * all or a picked option set changes that copy, which is then written to the state and the marks
 * redrawn. Shortcuts go through the context's hotkeys object, which may be absent, and are
 * assigned or removed at once, while the state type waits for store(). OnKickIdle() keeps the
 * buttons in step with the fields, and handleKey() offers the same commands on the keyboard.
 */
#include "desktop/controls/CtrlCheckTree.h"
#include "desktop/states/StateOptionTree.h"
#include "desktop/states/StateOptions.h"
#include "desktop/states/ZRO_DesktopState.h"
#include "desktop/states/ZRO_StateManager.h"
#include "desktop/states/ui/StatePageTool.h"
#include "desktop/states/ui/StatePages.h"
#include "desktop/toolbars/ui/ShortcutKeyCtrl.h"
#include "desktop/toolbars/ui/ShortcutListPopup.h"
#include "desktop/toolbars/ui/ShortcutsPage.h"
#include "platform/core/IUserPrompts.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/keys/Accelerator.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"
#include "strings/VrToolbars.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace {

// The page's commands (its toolbars' buttons).
constexpr int idAssign = 50100;
constexpr int idRemoveKey = 50101;
constexpr int idRemoveAllKeys = 50102;
constexpr int idPickKey = 50104;
constexpr int idSelectAll = 50120;
constexpr int idDeselectAll = 50121;
constexpr int idCollapse = 50122;
constexpr int idExpand = 50123;
constexpr int idNewOptionSet = 50124;
constexpr int idApplyState = 4751;
constexpr int idSnapshot = 4750;
constexpr int idTree = 4741;
constexpr int idOptionSets = 4749;
constexpr int idAssigned = 4747;
constexpr int idKey = 4744;
constexpr int idAssignedTo = 4746;
constexpr int idStateType = 2304;
constexpr unsigned everything = 2047;

using statepage::tool;

// The stretch goes in first and pushes the buttons to the right. Callers then insert a label at
// index 0, which puts it at the left edge.
QHBoxLayout *barOf(std::initializer_list<QWidget *> buttons)
{
    auto *bar = new QHBoxLayout;
    bar->setSpacing(0);
    bar->addStretch(1);
    for (QWidget *b : buttons)
        bar->addWidget(b);
    return bar;
}

} // namespace

// m_copy is created once and later assigned into, not replaced, because the tree holds addresses
// inside it.
CDP_State_Options::CDP_State_Options(CZRO_DesktopState *state, CZRO_StateManager *manager)
    : CStatePage(454, state, -1)
    , m_manager(manager)
    , m_copy(std::make_unique<StateOptions>())
{
}

void CDP_State_Options::build()
{
    auto *grid = new QGridLayout(this);
    // The component tree with its toolbar.
    auto *context = new QLabel(QStringLiteral("&Context"), this);
    auto *selectAllButton = tool(
        this, idSelectAll, QStyle::SP_DialogApplyButton, QStringLiteral("Selects all options (Ctrl + S)"));
    auto *deselectAll = tool(this, idDeselectAll, QStyle::SP_DialogCancelButton,
        QStringLiteral("Deselects all options (Ctrl + U)"));
    auto *collapse
        = tool(this, idCollapse, QStyle::SP_ArrowUp, QStringLiteral("Collapses the tree (Ctrl + C)"));
    auto *expand = tool(this, idExpand, QStyle::SP_ArrowDown, QStringLiteral("Expands the tree (Ctrl + E)"));
    m_newSet = tool(this, idNewOptionSet, QStyle::SP_FileDialogNewFolder,
        QStringLiteral("Creates a new Option Set (Ins)"));
    auto *treeHead = barOf({ selectAllButton, deselectAll, collapse, expand, m_newSet });
    treeHead->insertWidget(0, context);
    grid->addLayout(treeHead, 0, 0);
    m_tree = new CCtrlCheckTree(this);
    pf::ui::setControlId(m_tree, idTree);
    m_tree->setHeaderHidden(true);
    m_tree->setToolTip(QStringLiteral("Select components to save"));
    context->setBuddy(m_tree);
    grid->addWidget(m_tree, 1, 0, 7, 1);

    // Option sets, apply and snapshot.
    auto *setsLabel = new QLabel(QStringLiteral("&Option Sets"), this);
    grid->addWidget(setsLabel, 0, 1);
    auto *setsRow = new QHBoxLayout;
    m_sets = combo(idOptionSets, {});
    m_sets->setToolTip(QStringLiteral("Select a predefined Option Set"));
    setsLabel->setBuddy(m_sets);
    m_apply = new QPushButton(QStringLiteral("&Assign"), this);
    pf::ui::setControlId(m_apply, idApplyState);
    m_apply->setToolTip(QStringLiteral("Apply this State to the Desktop"));
    m_snapshot = snapshotButton(
        idSnapshot, QStringLiteral("Take a snapshot of the Current Desktop Settings"), everything);
    setsRow->addWidget(m_sets, 1);
    setsRow->addWidget(m_apply);
    setsRow->addWidget(m_snapshot);
    grid->addLayout(setsRow, 1, 1);

    auto *typeLabel = new QLabel(QStringLiteral("State &Type"), this);
    grid->addWidget(typeLabel, 2, 1);
    m_type = combo(idStateType,
        { QStringLiteral("Panel #1 / Panel #2 oriented"),
            QStringLiteral("Active / Inactive Panel oriented") });
    m_type->setToolTip(QStringLiteral("When \"Panel independent\" is selected \"Active Panel\" settings will "
                                      "be applied to panel with focus and "
                                      "\"Inactive Pane'\" settings will be applied to the other panel."));
    typeLabel->setBuddy(m_type);
    grid->addWidget(m_type, 3, 1);

    // Shortcuts.
    m_keyButtons[1] = tool(this, idRemoveKey, QStyle::SP_TrashIcon,
        QStringLiteral("Removes the selected Shortcut from the command (Del)"));
    m_keyButtons[2] = tool(this, idRemoveAllKeys, QStyle::SP_DialogDiscardButton,
        QStringLiteral("Removes all Shortcuts for the selected command (Ctrl+Del)"));
    auto *assignedLabel = new QLabel(QStringLiteral("Assi&gned"), this);
    auto *assignedHead = barOf({ m_keyButtons[1], m_keyButtons[2] });
    assignedHead->insertWidget(0, assignedLabel);
    grid->addLayout(assignedHead, 4, 1);
    m_assigned = new QListWidget(this);
    pf::ui::setControlId(m_assigned, idAssigned);
    m_assigned->setToolTip(QStringLiteral("Display all Shortcuts associated with this State"));
    assignedLabel->setBuddy(m_assigned);
    grid->addWidget(m_assigned, 5, 1);
    // Slots of m_keyButtons: 0 assigns, 1 removes the selected key, 2 removes all, 3 opens the
    // list of keys. OnKickIdle() and handleKey() use these numbers.
    m_keyButtons[0]
        = tool(this, idAssign, QStyle::SP_ArrowRight, QStringLiteral("Assigns Shortcut to selected command"));
    m_keyButtons[3] = tool(
        this, idPickKey, QStyle::SP_FileDialogListView, QStringLiteral("Select a Shortcut from the list"));
    auto *keyLabel = new QLabel(QStringLiteral("Enter new &Shortcut"), this);
    auto *keyHead = barOf({ m_keyButtons[0], m_keyButtons[3] });
    keyHead->insertWidget(0, keyLabel);
    grid->addLayout(keyHead, 6, 1);
    auto *keyBox = new QVBoxLayout;
    m_key = new CShortcutKeyCtrl(this);
    pf::ui::setControlId(m_key, idKey);
    m_key->setToolTip(QStringLiteral("Use the keyboard to enter the Shortcut combination"));
    keyLabel->setBuddy(m_key);
    keyBox->addWidget(m_key);
    auto *assignedToLabel = new QLabel(QStringLiteral("Currently assigned to "), this);
    pf::ui::setControlId(assignedToLabel, 4745);
    keyBox->addWidget(assignedToLabel);
    m_assignedTo = new QLabel(this);
    pf::ui::setControlId(m_assignedTo, idAssignedTo);
    m_assignedTo->setWordWrap(true);
    keyBox->addWidget(m_assignedTo);
    keyBox->addStretch(1);
    grid->addLayout(keyBox, 7, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setRowStretch(5, 1);

    connect(m_tree, &CCtrlCheckTree::checkNotify, this,
        [this](int, int, QTreeWidgetItem *item, std::uint32_t *data) { onCheck(item, data); });
    connect(selectAllButton, &QToolButton::clicked, this, [this] { selectAll(true); });
    connect(deselectAll, &QToolButton::clicked, this, [this] { selectAll(false); });
    connect(collapse, &QToolButton::clicked, this, [this] { m_tree->ExpandAll(false); });
    connect(expand, &QToolButton::clicked, this, [this] { m_tree->ExpandAll(true); });
    connect(m_newSet, &QToolButton::clicked, this, &CDP_State_Options::newOptionSet);
    connect(m_sets, &QComboBox::activated, this, [this](int index) {
        // Rows stand in the order of the manager's sets, as fillOptionSets() adds them, so a row
        // is also an index there. The range is checked in case the two have drifted apart.
        if (!m_manager || index < 0 || index >= int(m_manager->optionSets().size()))
            return;
        *m_copy = m_manager->optionSets()[size_t(index)].options;
        m_state->options() = *m_copy;
        // The marks are redrawn as in afterOptionsChange(), but no matching set is looked up,
        // since the box already shows the one just picked.
        m_tree->UpdateCheckStates();
        m_optionsChanged = true;
        changed();
    });
    connect(m_type, &QComboBox::activated, this, [this](int index) {
        // Picking the same type again would rebuild the tree and report a change for nothing.
        if (index == m_type0)
            return;
        m_type0 = index;
        // The entries depend on the type, so the tree is built anew. The checks survive because
        // they live in m_copy and not in the items.
        fillTree();
        changed();
    });
    connect(m_apply, &QPushButton::clicked, this, [this] { m_state->Apply(false, false); });
    connect(m_key, &CShortcutKeyCtrl::keyDown, this, &CDP_State_Options::onKeyTyped);
    connect(m_key, &CShortcutKeyCtrl::enterPressed, this, [this] {
        // Enter obeys the button, so a combination that is refused cannot be assigned from the
        // keyboard.
        if (m_keyButtons[0]->isEnabled())
            assign();
    });
    connect(m_key, &CShortcutKeyCtrl::pickRequested, m_keyButtons[3], &QToolButton::click);
    connect(m_keyButtons[0], &QToolButton::clicked, this, &CDP_State_Options::assign);
    connect(m_keyButtons[1], &QToolButton::clicked, this, &CDP_State_Options::removeSelected);
    connect(m_keyButtons[2], &QToolButton::clicked, this, &CDP_State_Options::removeAll);
    connect(m_keyButtons[3], &QToolButton::clicked, this, [this] {
        StateContext *c = m_state->context();
        CHotkeyTable *table = c && c->hotkeys ? c->hotkeys->hotkeyTable() : nullptr;
        // Static, so the popup's size lasts from one opening to the next and is shared by all
        // pages of this kind.
        static QSize size;
        // Both buttons are off while the list is open. The assign button is not turned on again
        // here; OnKickIdle() does that once the combination has passed its check.
        m_keyButtons[0]->setEnabled(false);
        m_keyButtons[3]->setEnabled(false);
        if (table && CShortcutListPopup::PickInto(m_key, table, size, this))
            onKeyTyped();
        m_keyButtons[3]->setEnabled(true);
    });
    // The tree and the list would otherwise get the page's keys first, such as Delete or Ctrl+C.
    for (QWidget *w : { static_cast<QWidget *>(m_tree), static_cast<QWidget *>(m_assigned) })
        w->installEventFilter(this);
    if (!m_state->isPlainState()) {
        // The template's keys are no command's; it holds only its options,
        // so it is neither applied nor takes a snapshot, and makes no set.
        for (QWidget *w : { static_cast<QWidget *>(m_assigned), static_cast<QWidget *>(m_key),
                 static_cast<QWidget *>(m_apply), static_cast<QWidget *>(m_snapshot),
                 static_cast<QWidget *>(m_sets), static_cast<QWidget *>(m_newSet) })
            w->setEnabled(false);
        for (QToolButton *b : m_keyButtons)
            b->setEnabled(false);
    }
}

void CDP_State_Options::fill()
{
    // Must be set before fillTree(), which picks its entries by it. The copy of the options has to
    // be in place by then too, since the marks and the matching set are read from it.
    m_type0 = m_state->orientation() == 1 ? 1 : 0;
    m_type->setCurrentIndex(m_type0);
    *m_copy = m_state->options();
    fillTree();
    fillAssigned();
    fillOptionSets();
}

void CDP_State_Options::fillTree()
{
    // The old value is put back at the end instead of false, so a call made during a longer
    // loading does not end that loading early.
    const bool quiet = m_loading;
    m_loading = true;
    m_tree->setUpdatesEnabled(false);
    m_tree->clear();
    std::vector<std::pair<int, QTreeWidgetItem *>> items;
    for (const StateOptionEntry &e : StateOptionTreeEntries(m_type0)) {
        // The parent is looked for among the items already inserted, so an entry must come after
        // its parent. One whose parent is not found gets a null parent.
        QTreeWidgetItem *parent = nullptr;
        for (const auto &[index, item] : items)
            if (index == e.parent)
                parent = item;
        // The item is given the address of the option itself, so checking it changes m_copy
        // directly. onCheck() later uses the same address to find out which option it was.
        auto *word = reinterpret_cast<std::uint32_t *>(&m_copy->at(e.index));
        items.emplace_back(e.index, m_tree->InsertItem(e.caption, word, parent));
    }
    m_tree->UpdateCheckStates();
    m_tree->ExpandAll(true);
    m_tree->setUpdatesEnabled(true);
    m_loading = quiet;
}

// Lists the shortcuts of the state's command and empties the entry field, which makes it ready for
// the next key after an assignment. For a template, or a state without a command, the list stays
// empty.
void CDP_State_Options::fillAssigned()
{
    m_assigned->clear();
    StateContext *c = m_state->context();
    if (m_state->isPlainState() && c && c->hotkeys && m_state->hasCommand()) {
        for (const pf::ui::Accelerator &a : c->hotkeys->shortcutsOf(m_state->GetCommandId())) {
            auto *line = new QListWidgetItem(
                pf::ui::keyText(a.fVirt, a.key, pf::ui::KeyTextForm::Pages), m_assigned);
            // Flags go above bit 16 and the key below: flags 3 with key 0x41 give 0x30041.
            // removeSelected() splits the number the same way.
            line->setData(Qt::UserRole, int(a.fVirt) << 16 | a.key);
        }
    }
    m_key->clearCombination();
    m_assignedTo->clear();
}

void CDP_State_Options::fillOptionSets()
{
    m_sets->clear();
    if (m_manager)
        for (const OptionSet &set : m_manager->optionSets())
            m_sets->addItem(set.name);
    m_sets->setEnabled(m_state->isPlainState() && m_sets->count() > 0);
    selectMatchingSet();
}

void CDP_State_Options::selectMatchingSet()
{
    // An index of -1 leaves the box without a choice, and OnKickIdle() takes a negative index as
    // the sign that a new set may be made.
    m_sets->setCurrentIndex(m_manager ? m_manager->FindMatchingOptionSet(*m_copy) : -1);
}

// The common end of a change to m_copy. The marks are redrawn in full because UpdateDependencies()
// may have altered options other than the one clicked.
void CDP_State_Options::afterOptionsChange()
{
    m_state->options() = *m_copy;
    m_tree->UpdateCheckStates();
    selectMatchingSet();
    m_optionsChanged = true;
    changed();
}

void CDP_State_Options::onCheck(QTreeWidgetItem *, std::uint32_t *data)
{
    // Marks set while the tree is being filled are not the user's.
    if (m_loading)
        return;
    // Which value the mark belongs to.
    for (int i = 0; i < StateOptions::count; ++i)
        if (reinterpret_cast<std::uint32_t *>(&m_copy->at(i)) == data) {
            // A buffer the call asks for; nothing here reads it, as all marks are redrawn
            // afterwards.
            int others[3];
            m_copy->UpdateDependencies(i, others);
            break;
        }
    afterOptionsChange();
}

void CDP_State_Options::selectAll(bool on)
{
    // Selecting replaces the low half and keeps the high one: 0x50003 becomes 0x50001. Deselecting
    // clears the whole word, high half included.
    for (int i = 0; i < StateOptions::count; ++i)
        m_copy->at(i) = on ? pf::i32((pf::u32(m_copy->at(i)) & 0xFFFF0000u) | 1u) : 0;
    // Select all leaves toolbar visibility off; its high half is kept.
    if (on)
        m_copy->main[stateoption::toolbarVisibility] &= pf::i32(0xFFFF0000u);
    // The loop wrote the words without the dependency step that a single check goes through in
    // onCheck(), so it is made up for here, for both panels and the toolbar layout.
    int others[3];
    for (int p = 0; p < 2; ++p)
        for (int r : { paneloption::selection, paneloption::folder, paneloption::listItem })
            m_copy->UpdateDependencies(PanelOptionIndex(p, r), others);
    m_copy->UpdateDependencies(stateoption::toolbarLayout, others);
    afterOptionsChange();
}

// Only the state type is left to write. Options have reached the state in afterOptionsChange() or
// the set handler, and shortcuts when they were assigned or removed.
void CDP_State_Options::store()
{
    const int orientation = m_type->currentIndex() == 1 ? 1 : 0;
    if (orientation != m_state->orientation())
        m_state->setOrientation(orientation);
}

void CDP_State_Options::onKeyTyped()
{
    StateContext *c = m_state->context();
    if (!m_key->hasCombination() || !c || !c->hotkeys) {
        m_assignedTo->clear();
        return;
    }
    // A non-empty answer is the reason for a refusal and is shown in place of the owner, so no
    // owner is looked up for such a key.
    const QString refused = c->hotkeys->checkShortcut(m_key->flags(), m_key->key());
    if (!refused.isEmpty()) {
        m_assignedTo->setText(refused);
        return;
    }
    const pf::u16 command = c->hotkeys->findCommand(m_key->flags(), m_key->key());
    // Command 0 means that the key is free.
    m_assignedTo->setText(command ? c->hotkeys->commandText(command) : QStringLiteral("Unassigned"));
}

// Gives the typed key to this state's command, asking first if another command has it. Without a
// prompts object, or with asking turned off, the key is taken over without a question.
void CDP_State_Options::assign()
{
    StateContext *c = m_state->context();
    if (!m_key->hasCombination() || !c || !c->hotkeys)
        return;
    const pf::u8 flags = m_key->flags();
    const pf::u16 key = m_key->key();
    const pf::u16 now = c->hotkeys->findCommand(flags, key);
    // The key already belongs to this state, so there is nothing to ask or change.
    if (now == m_state->GetCommandId())
        return;
    // A reference, so clearing it below also changes the setting for the shortcuts page and lasts
    // beyond this call.
    bool &ask = CShortcutsPage::askBeforeReassigning();
    if (now != 0 && ask && c->prompts) {
        const QString text = fillFormat(pf::StringTable::text(IDS_SHORTCUT_REASSIGN),
            { pf::ui::keyText(flags, key, pf::ui::KeyTextForm::Pages), c->hotkeys->commandText(now),
                QStringLiteral("This Shortcut") });
        bool dontShow = false;
        const int answer
            = c->prompts->askDontShow({ .text = text,
                                          .textId = IDS_SHORTCUT_REASSIGN,
                                          .caption = pf::StringTable::text(IDS_VELUNOR_DESKTOP_WARNING),
                                          .captionId = IDS_VELUNOR_DESKTOP_WARNING,
                                          .style = pf::ui::MB_YESNO | pf::ui::MB_ICONQUESTION,
                                          .owner = this },
                &dontShow);
        // The box counts only with a Yes or a No; after any other answer the setting stays as it
        // was.
        if (answer == pf::ui::IDYES || answer == pf::ui::IDNO)
            ask = !dontShow;
        if (answer != pf::ui::IDYES)
            return;
    }
    if (!m_state->AssignShortcut(flags, key))
        return;
    fillAssigned();
    changed();
}

void CDP_State_Options::removeSelected()
{
    const QListWidgetItem *line = m_assigned->currentItem();
    // A list can have a current row that is not selected, and such a row must not be removed.
    if (!line || !line->isSelected())
        return;
    const int data = line->data(Qt::UserRole).toInt();
    if (m_state->RemoveShortcut(pf::u8(data >> 16), pf::u16(data & 0xFFFF))) {
        fillAssigned();
        changed();
    }
}

void CDP_State_Options::removeAll()
{
    // With nothing to remove, no change is reported.
    if (m_assigned->count() == 0)
        return;
    m_state->RemoveShortcuts();
    fillAssigned();
    changed();
}

void CDP_State_Options::newOptionSet()
{
    if (!m_manager)
        return;
    // Read before the new name is added. fillOptionSets() disables an empty box, so the first set
    // has to enable it.
    const bool wasEmpty = m_sets->count() == 0;
    const int index = m_manager->CreateOptionSet(*m_copy);
    if (index < 0)
        return;
    m_sets->addItem(m_manager->optionSets()[size_t(index)].name);
    // addItem() puts the name last, so this relies on the manager's index being the last one too.
    // Setting the index does not send activated, so the options are not loaded again.
    m_sets->setCurrentIndex(index);
    if (wasEmpty)
        m_sets->setEnabled(true);
}

void CDP_State_Options::OnKickIdle()
{
    // A template leaves here, so the buttons that build() disabled for it stay off.
    if (!m_built || !m_state->isPlainState())
        return;
    StateContext *c = m_state->context();
    // The same check as in onKeyTyped(), so the button is on just when no refusal applies.
    const bool keyOk = m_key->hasCombination() && c && c->hotkeys
        && c->hotkeys->checkShortcut(m_key->flags(), m_key->key()).isEmpty();
    m_keyButtons[0]->setEnabled(keyOk);
    m_keyButtons[1]->setEnabled(m_assigned->currentItem() && m_assigned->currentItem()->isSelected());
    m_keyButtons[2]->setEnabled(m_assigned->count() > 0);
    m_newSet->setEnabled(m_sets->currentIndex() < 0);
    // A minimized window is no arrangement to take.
    m_snapshot->setEnabled(m_state->snapshot().showState != 2);
}

bool CDP_State_Options::DeactivatePage()
{
    if (m_built) {
        // A combination typed but not assigned is dropped when the user leaves the page.
        m_key->clearCombination();
        m_assignedTo->clear();
    }
    return CStatePage::DeactivatePage();
}

// Returns true when the key is used up. It is reached from eventFilter() for the tree and the
// list, and from keyPressEvent() with the page as target, which is why focus is tested as well.
bool CDP_State_Options::handleKey(QKeyEvent *event, const QObject *target)
{
    // The mask drops the keypad flag, so Delete and Enter on the keypad work like the others.
    const Qt::KeyboardModifiers mods
        = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool inKey = target == m_key || m_key->hasFocus();
    const bool inList = target == m_assigned || m_assigned->hasFocus();
    // Reports the key as used even when the button is disabled, so it does not go on to the
    // widget.
    const auto click = [](QToolButton *b) {
        if (b->isEnabled())
            b->click();
        return true;
    };
    // Skipped in the key field, where Ctrl+S is a combination being entered and not a command.
    if (!inKey && mods == Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_S:
            return selectAll(true), true;
        case Qt::Key_U:
            return selectAll(false), true;
        case Qt::Key_C:
            return m_tree->ExpandAll(false), true;
        case Qt::Key_E:
            return m_tree->ExpandAll(true), true;
        default:
            break;
        }
    }
    if (!inKey && mods == Qt::NoModifier && event->key() == Qt::Key_Insert)
        return click(m_newSet);
    // Other modifiers fall through, so Shift+Delete removes nothing here.
    if (inList && event->key() == Qt::Key_Delete) {
        if (mods == Qt::ControlModifier)
            return removeAll(), true;
        if (mods == Qt::NoModifier)
            return removeSelected(), true;
    }
    // Ctrl+Enter opens the list of keys and, unlike the commands above, works inside the key field
    // too.
    if (m_state->isPlainState() && mods == Qt::ControlModifier
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
        return click(m_keyButtons[3]);
    return false;
}

bool CDP_State_Options::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent *>(event), watched))
        return true;
    return CStatePage::eventFilter(watched, event);
}

void CDP_State_Options::keyPressEvent(QKeyEvent *event)
{
    // Keys without a use here go on to the base class.
    if (!handleKey(event, this))
        CStatePage::keyPressEvent(event);
}
