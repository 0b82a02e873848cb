/*
 * Edits the user-defined commands: a list that creates, renames, deletes and reorders them, and
 * fields for the selected one. The list widget handles rows and buttons and calls the page, which
 * changes the tool and tells the toolbar manager. Field edits go through StoreEdits into the
 * current tool at once, so there is no separate save step; only the check of a typed command waits
 * until the selection changes or the page is left. Three flags hold this together: one mutes
 * StoreEdits while code fills the fields, one stops nested selection checks, one marks a command
 * not yet checked.
 */
#include "desktop/toolbars/ui/UserCommandsPage.h"

#include "desktop/content/ZR_PathResolver.h"
#include "desktop/controls/FileDialogEx.h"
#include "desktop/controls/ShellAutoComplete.h"
#include "desktop/toolbars/QXHUserTool.h"
#include "desktop/toolbars/ToolbarPageMakers.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "platform/shell/views/BrowseForFolder.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrToolbars.h"

#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolButton>

using pf::loadString;
using pf::ui::UserToolsManager;

namespace {

constexpr int kTemplate = 614;

// A row keeps only its tool's command id, and the tool is looked up afresh on each call, so no row
// holds a pointer that a deletion could leave behind. Null comes back for no row, no tools
// manager, or a tool of another class.
CQXHUserTool *toolOfRow(const QListWidgetItem *row)
{
    UserToolsManager *tools = pf::ui::BarKit::instance().userTools();
    if (!row || !tools)
        return nullptr;
    return dynamic_cast<CQXHUserTool *>(tools->findTool(row->data(Qt::UserRole).toUInt()));
}

QToolButton *barButton(QWidget *bar, int id, const QString &text, const QString &icon)
{
    auto *b = new QToolButton(bar);
    pf::ui::setControlId(b, id);
    b->setToolTip(text);
    // A tool button without an icon shows its text, so this also covers an icon theme that lacks
    // the name.
    b->setText(text);
    b->setIcon(QIcon::fromTheme(icon));
    b->setAutoRaise(true);
    return b;
}

} // namespace

// ---- the list

CCtrlUserCommandList::CCtrlUserCommandList(CDP_Toolbars_UserCommands *page, QWidget *parent)
    : QListWidget(parent)
    , m_page(page)
    , m_bar(new QWidget(parent))
{
    pf::ui::setControlId(this, CDP_Toolbars_UserCommands::idList);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);
    // The bar is a child of the list's parent, not of the list, so that the page can lay it out
    // above the list.
    auto *row = new QHBoxLayout(m_bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_new = barButton(m_bar, idNew, tr("New"), QStringLiteral("document-new"));
    m_delete = barButton(m_bar, idDelete, tr("Delete"), QStringLiteral("edit-delete"));
    m_up = barButton(m_bar, idMoveUp, tr("Move Up"), QStringLiteral("go-up"));
    m_down = barButton(m_bar, idMoveDown, tr("Move Down"), QStringLiteral("go-down"));
    for (QToolButton *b : { m_new, m_delete, m_up, m_down })
        row->addWidget(b);
    row->addStretch(1);
    connect(m_new, &QToolButton::clicked, this, &CCtrlUserCommandList::OnNew);
    connect(m_delete, &QToolButton::clicked, this, &CCtrlUserCommandList::OnDelete);
    connect(m_up, &QToolButton::clicked, this, [this] { OnMove(-1); });
    connect(m_down, &QToolButton::clicked, this, [this] { OnMove(1); });
    connect(itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
        [this](QWidget *, QAbstractItemDelegate::EndEditHint) {
            // The row the editor closed on is the current one.
            QTimer::singleShot(0, this, [this] { editEnded(currentItem()); });
        });
    connect(this, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem *item) { m_nameBeforeEdit = item ? item->text() : QString(); });
}

void CCtrlUserCommandList::UpdateButtons()
{
    const int row = currentRow();
    m_new->setEnabled(true);
    m_delete->setEnabled(row >= 0);
    m_up->setEnabled(row > 0);
    m_down->setEnabled(row >= 0 && row < count() - 1);
}

void CCtrlUserCommandList::OnNew()
{
    // One unnamed row at a time: until its editor closes, New does nothing.
    if (m_newRow)
        return;
    // The command of the tool being left must pass its check first; a refusal adds no row.
    if (!m_page->OnSelectionChanging())
        return;
    m_newRow = new QListWidgetItem(QString(), this);
    m_newRow->setFlags(m_newRow->flags() | Qt::ItemIsEditable);
    m_nameBeforeEdit.clear();
    {
        // The new row has no tool yet, so the page must not react to it as a selection. It loads
        // the fields once the name is in.
        const QSignalBlocker quiet(this);
        setCurrentItem(m_newRow);
    }
    editItem(m_newRow);
}

void CCtrlUserCommandList::editEnded(QListWidgetItem *item)
{
    if (!item)
        return;
    // The first edit of a new row creates its tool; a later edit only renames it. The marker is
    // cleared before the call, since OnToolNamed may delete the row.
    if (item == m_newRow) {
        m_newRow = nullptr;
        m_page->OnToolNamed(item);
        return;
    }
    m_page->OnToolRenamed(item);
}

void CCtrlUserCommandList::OnDelete()
{
    QListWidgetItem *row = currentItem();
    // The page removes the tool first and may refuse, in which case the row stays. It also drops
    // the mark of an unchecked command, so the row change that takeItem can raise is not held up
    // by a check.
    if (!row || !m_page->OnToolDeleting(row))
        return;
    delete takeItem(this->row(row));
    // Called again once the row is gone, so that the page remembers the final row number and tool.
    m_page->OnSelectionChanged();
}

void CCtrlUserCommandList::OnMove(int delta)
{
    const int from = currentRow();
    const int to = from + delta;
    if (from < 0 || to < 0 || to >= count())
        return;
    // Fetched before the row is taken out, because takeItem changes the current row.
    CQXHUserTool *tool = toolOfRow(currentItem());
    // Taking and inserting a row changes the current row more than once; while this is set the
    // page ignores those signals and keeps its fields.
    const QScopedValueRollback<bool> moving(m_bMoving, true);
    QListWidgetItem *row = takeItem(from);
    // The target needs no correction for the removed row: moving row 2 down gives 3, and taking
    // row 2 shifts the old row 3 to 2, so inserting at 3 lands just below it.
    insertItem(to, row);
    setCurrentRow(to);
    m_page->OnToolMoved(tool, delta);
    // The page skipped its own refresh during the move, so the buttons are brought up to date
    // here, for example Move Up going off at row 0.
    UpdateButtons();
}

// ---- the page

CDP_Toolbars_UserCommands::CDP_Toolbars_UserCommands(CZRO_ToolbarManager *manager, QWidget *parent)
    : CCtrlTab2DDlgPage(kTemplate, parent)
    , m_manager(manager)
{
    setObjectName(QString::number(kTemplate));
}

CDP_Toolbars_UserCommands::~CDP_Toolbars_UserCommands()
{
    // Created without a parent, so no widget deletes it for the page.
    delete m_complete;
}

bool CDP_Toolbars_UserCommands::OnInitDialog()
{
    auto *grid = new QGridLayout(this);
    m_list = new CCtrlUserCommandList(this, this);
    grid->addWidget(m_list->buttonBar(), 0, 0, 1, 3);
    grid->addWidget(m_list, 1, 0, 1, 3);

    m_commandLine = new QLineEdit(this);
    pf::ui::setControlId(m_commandLine, idCommandLine);
    m_menuButton = new QToolButton(this);
    pf::ui::setControlId(m_menuButton, idMenu);
    m_menuButton->setText(QStringLiteral(">"));
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    m_menu = new QMenu(m_menuButton);
    m_menu->setObjectName(QStringLiteral("586"));
    QAction *file = m_menu->addAction(loadString(IDS_UC_SELECT_FILE));
    file->setObjectName(QString::number(IDS_UC_SELECT_FILE));
    QAction *object = m_menu->addAction(loadString(IDS_UC_SELECT_OBJECT));
    object->setObjectName(QString::number(IDS_UC_SELECT_OBJECT));
    m_menu->addSeparator();
    QAction *clear = m_menu->addAction(loadString(IDS_UC_CLEAR_COMMAND_LINE));
    clear->setObjectName(QString::number(IDS_UC_CLEAR_COMMAND_LINE));
    connect(file, &QAction::triggered, this, &CDP_Toolbars_UserCommands::SelectFile);
    connect(object, &QAction::triggered, this, &CDP_Toolbars_UserCommands::SelectObject);
    connect(clear, &QAction::triggered, this, &CDP_Toolbars_UserCommands::ClearCommandLine);
    m_menuButton->setMenu(m_menu);
    m_dropDownBox = new QCheckBox(tr("Show as drop-down button"), this);
    pf::ui::setControlId(m_dropDownBox, idDropDown);
    m_arguments = new QLineEdit(this);
    pf::ui::setControlId(m_arguments, idArguments);
    m_initialDir = new QLineEdit(this);
    pf::ui::setControlId(m_initialDir, idInitialDir);

    // Each label's access key moves to its field.
    const auto label = [this](const QString &text, QWidget *field) {
        auto *l = new QLabel(text, this);
        l->setBuddy(field);
        return l;
    };
    grid->addWidget(label(tr("&Command:"), m_commandLine), 2, 0);
    grid->addWidget(m_commandLine, 2, 1);
    grid->addWidget(m_menuButton, 2, 2);
    grid->addWidget(m_dropDownBox, 3, 1, 1, 2);
    grid->addWidget(label(tr("&Arguments:"), m_arguments), 4, 0);
    grid->addWidget(m_arguments, 4, 1, 1, 2);
    grid->addWidget(label(tr("&Initial directory:"), m_initialDir), 5, 0);
    grid->addWidget(m_initialDir, 5, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);

    m_commandLine->setToolTip(tr("Execute Command or Select folder"));
    m_menuButton->setToolTip(tr("Show Command Options Submenu"));
    m_dropDownBox->setToolTip(tr("If checked and command represents a folder button this command represents "
                                 "itself as dropdown button"));
    m_arguments->setToolTip(tr("Extra arguments for command"));
    m_initialDir->setToolTip(tr("Initial directory where command should be executed"));

    // The rows are added before currentRowChanged is connected, so filling the list triggers no
    // page code; the call of OnSelectionChanged below sets the first state.
    if (UserToolsManager *tools = pf::ui::BarKit::instance().userTools()) {
        for (const auto &tool : tools->tools()) {
            auto *row = new QListWidgetItem(tool->m_strLabel, m_list);
            row->setData(Qt::UserRole, tool->m_uiCmdId);
            row->setFlags(row->flags() | Qt::ItemIsEditable);
        }
    }
    m_complete = new CShellAutoComplete;
    m_complete->Attach(m_commandLine, false, GetPathResolver());

    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row changes raised by a move, or while a check is still running, are not selections by
        // the user.
        if (m_bSelectionPending || m_list->isMoving())
            return;
        // A refused command keeps its row: going from row 1 to row 4 with a bad command puts the
        // list back on row 1, with signals blocked so that this handler does not run again.
        if (row != m_previousRow && m_previousRow >= 0 && !OnSelectionChanging()) {
            const QSignalBlocker quiet(m_list);
            m_list->setCurrentRow(m_previousRow);
            return;
        }
        OnSelectionChanged();
    });
    // textEdited and clicked fire for the user's input but not for setText and setChecked, so
    // loading a tool into the fields does not come back as an edit.
    connect(m_commandLine, &QLineEdit::textEdited, this, [this] { StoreEdits(); });
    connect(m_arguments, &QLineEdit::textEdited, this, [this] { StoreEdits(); });
    connect(m_initialDir, &QLineEdit::textEdited, this, [this] { StoreEdits(); });
    connect(m_dropDownBox, &QCheckBox::clicked, this, [this] { StoreEdits(); });
    m_commandLine->installEventFilter(this);
    OnSelectionChanged();
    m_bReady = true;
    return true;
}

// True for a tool that stands for a shell item alone: it has an item list and no command text.
// Such a tool has no command to type, so its line is read-only and its arguments and directory are
// disabled.
bool CDP_Toolbars_UserCommands::isItemOnly(CQXHUserTool *tool) const
{
    return tool && !tool->itemList().isNull() && tool->GetCommand().isEmpty();
}

// For an item the line shows its open text, which is not a command; StoreEdits must therefore
// never write it back as one.
QString CDP_Toolbars_UserCommands::displayText(CQXHUserTool *tool) const
{
    if (!tool)
        return {};
    if (!isItemOnly(tool))
        return tool->GetCommand();
    return tool->GetOpenText();
}

void CDP_Toolbars_UserCommands::loadControls()
{
    // Keeps StoreEdits out while the fields hold a mix of old and new values.
    const QScopedValueRollback<bool> updating(m_bUpdating, true);
    if (!m_commandLine)
        return;
    m_commandLine->setText(m_strCommandLine);
    m_arguments->setText(m_strArguments);
    m_initialDir->setText(m_strInitialDir);
    m_dropDownBox->setChecked(m_bDropDown);
}

void CDP_Toolbars_UserCommands::readControls()
{
    if (!m_commandLine)
        return;
    m_strCommandLine = m_commandLine->text();
    m_strArguments = m_arguments->text();
    m_strInitialDir = m_initialDir->text();
    m_bDropDown = m_dropDownBox->isChecked();
}

// Takes the selected row's tool as the current one and loads the fields from it, or empties them
// when there is none. Pending state of the former tool is dropped, so a check of its command has
// to come before this call.
void CDP_Toolbars_UserCommands::OnSelectionChanged()
{
    CQXHUserTool *tool = m_list ? toolOfRow(m_list->currentItem()) : nullptr;
    m_pCurrentTool = tool;
    if (tool) {
        m_strCommandLine = displayText(tool);
        m_strArguments = tool->m_strArguments;
        m_strInitialDir = tool->m_strInitialDirectory;
        m_bDropDown = tool->m_bDropDown;
    } else {
        m_strCommandLine.clear();
        m_strArguments.clear();
        m_strInitialDir.clear();
        m_bDropDown = false;
    }
    m_previousRow = m_list ? m_list->currentRow() : -1;
    m_bCommandLineChanged = false;
    loadControls();
    UpdateControls();
    if (m_list)
        m_list->UpdateButtons();
}

bool CDP_Toolbars_UserCommands::OnSelectionChanging()
{
    // A nested call passes, as the outer one is already deciding; otherwise a focus or row change
    // caused by the check would start a second check.
    if (m_bSelectionPending)
        return true;
    const QScopedValueRollback<bool> pending(m_bSelectionPending, true);
    if (m_list && !m_list->hasFocus() && !m_commandLine->hasFocus())
        m_list->setFocus();
    return ValidateCurrentCommand();
}

void CDP_Toolbars_UserCommands::StoreEdits()
{
    if (m_bUpdating)
        return;
    readControls();
    CQXHUserTool *tool = m_pCurrentTool;
    // Without a tool there is nowhere to store the input, so the fields are emptied again.
    if (!tool) {
        m_strCommandLine.clear();
        m_strArguments.clear();
        m_strInitialDir.clear();
        m_bDropDown = false;
        loadControls();
        UpdateControls();
        return;
    }
    const bool itemOnly = isItemOnly(tool);
    // The mark stays once set. Each keystroke is stored at once, so on the next call the text
    // already equals the tool's command although nothing has checked it yet.
    m_bCommandLineChanged = m_bCommandLineChanged || (!itemOnly && m_strCommandLine != tool->GetCommand());
    if (m_bCommandLineChanged || m_strArguments != tool->m_strArguments
        || m_strInitialDir != tool->m_strInitialDirectory || m_bDropDown != tool->m_bDropDown)
        if (m_manager)
            m_manager->SetUserToolsModified(true);
    tool->m_strArguments = m_strArguments;
    tool->m_strInitialDirectory = m_strInitialDir;
    // Compared before the command is written, since the result also decides below whether the
    // manager is told.
    const bool commandChanged = !itemOnly && m_strCommandLine != tool->GetCommand();
    if (!m_commandLine->isReadOnly() && !itemOnly && commandChanged) {
        // While typing the text stays as it is; leaving the line makes a
        // folder an item and contracts a path a placeholder covers.
        if (m_bResolveAliases)
            tool->SetCommand(m_strCommandLine, true);
        else
            tool->SetCommandText(m_strCommandLine);
    }
    // Asked after the command is stored, because the new command decides whether the tool is a
    // folder. Changing a folder command to a program thus also takes the drop-down state away.
    const bool dropDown = m_bDropDown && tool->IsFolder();
    const bool dropChanged = dropDown != tool->m_bDropDown;
    tool->m_bDropDown = dropDown;
    // Arguments and directory only mark the tools as modified; a new command or drop-down state is
    // also reported to the manager.
    if ((dropChanged || commandChanged) && m_manager)
        m_manager->OnUserToolChanged(5, tool->m_uiCmdId);
    if (m_bDropDown != tool->m_bDropDown) {
        // Not a folder: the box goes off again at once.
        m_bDropDown = tool->m_bDropDown;
        const QScopedValueRollback<bool> updating(m_bUpdating, true);
        m_dropDownBox->setChecked(m_bDropDown);
    }
    UpdateControls();
}

void CDP_Toolbars_UserCommands::UpdateControls()
{
    if (!m_commandLine)
        return;
    CQXHUserTool *tool = m_pCurrentTool;
    const bool itemOnly = isItemOnly(tool);
    m_commandLine->setEnabled(tool != nullptr);
    m_arguments->setEnabled(tool && !itemOnly);
    m_initialDir->setEnabled(tool && !itemOnly);
    m_menuButton->setEnabled(tool && !tool->m_strLabel.isEmpty());
    m_dropDownBox->setEnabled(tool && tool->IsFolder());
    // The read-only state is left alone while the user is in the line, so it does not lock under
    // the caret; the focus-out handling sets it afterwards.
    if (!m_commandLine->hasFocus())
        m_commandLine->setReadOnly(itemOnly);
}

// Checks the current tool's command if it was edited since the last check, and returns whether the
// user may move on. Without a manager every command passes. On refusal the text is selected for
// retyping and the mark stays, so the next attempt to leave checks again.
bool CDP_Toolbars_UserCommands::ValidateCurrentCommand()
{
    if (!m_bCommandLineChanged)
        return true;
    if (!m_pCurrentTool)
        return false;
    const bool ok = !m_manager || m_manager->ValidateUserCommand(m_pCurrentTool);
    if (ok) {
        m_bCommandLineChanged = false;
        return true;
    }
    m_commandLine->setFocus();
    m_commandLine->selectAll();
    // The click that led here may still move the focus elsewhere after this call, so OnKickIdle
    // sets it once more.
    m_bFocusBack = true;
    return false;
}

void CDP_Toolbars_UserCommands::OnKickIdle()
{
    if (!m_bFocusBack)
        return;
    // Cleared first: the focus is brought back once for each refusal, and the user can then move
    // freely.
    m_bFocusBack = false;
    if (m_commandLine && !m_commandLine->hasFocus())
        m_commandLine->setFocus();
}

CQXHUserTool *CDP_Toolbars_UserCommands::CreateTool()
{
    return m_manager ? m_manager->NewUserTool() : nullptr;
}

// Turns a freshly named row into a tool. A blank name or a failed creation removes the row again,
// and in both cases the page reloads from whatever row is then current.
void CDP_Toolbars_UserCommands::OnToolNamed(QListWidgetItem *row)
{
    QString name = row->text();
    if (name.trimmed().isEmpty()) {
        // No name, no user command.
        delete m_list->takeItem(m_list->row(row));
        OnSelectionChanged();
        return;
    }
    CQXHUserTool *tool = CreateTool();
    if (!tool) {
        delete m_list->takeItem(m_list->row(row));
        OnSelectionChanged();
        return;
    }
    tool->m_strLabel = name;
    // The id must be in the row before OnSelectionChanged runs, which finds the tool through it.
    row->setData(Qt::UserRole, tool->m_uiCmdId);
    {
        // The current row may have changed while the name was typed; it is set back quietly, and
        // the fields are then loaded once by the call below.
        const QSignalBlocker quiet(m_list);
        m_list->setCurrentItem(row);
    }
    OnSelectionChanged();
    if (m_manager)
        m_manager->OnUserToolAdded(tool);
}

void CDP_Toolbars_UserCommands::OnToolRenamed(QListWidgetItem *row)
{
    CQXHUserTool *tool = toolOfRow(row);
    if (!tool)
        return;
    // This copy, stripped of leading spaces, only serves to detect a blank name, which brings the
    // old label back. The label itself takes the row's text.
    QString name = row->text();
    while (!name.isEmpty() && name.at(0).isSpace())
        name.remove(0, 1);
    if (name.isEmpty()) {
        const QSignalBlocker quiet(m_list);
        row->setText(tool->m_strLabel);
        return;
    }
    if (row->text() == tool->m_strLabel)
        return;
    tool->m_strLabel = row->text();
    if (m_manager)
        m_manager->OnUserToolRenamed(tool);
    UpdateControls();
}

bool CDP_Toolbars_UserCommands::OnToolDeleting(QListWidgetItem *row)
{
    CQXHUserTool *tool = toolOfRow(row);
    // A row without a tool has nothing to remove, so the list may simply drop it.
    if (!tool)
        return true;
    if (m_manager && !m_manager->OnUserToolDeleting(tool))
        return false;
    // Read now, because the manager is still told about this id after the tool has left the tools
    // manager.
    const unsigned id = tool->m_uiCmdId;
    if (m_manager)
        m_manager->RemoveCommandFromToolbars(id);
    if (UserToolsManager *tools = pf::ui::BarKit::instance().userTools())
        tools->removeTool(tool);
    // Must not outlive the removal: StoreEdits and the focus handling work on this pointer.
    m_pCurrentTool = nullptr;
    m_bCommandLineChanged = false;
    if (m_manager)
        m_manager->OnUserToolChanged(2, id);
    return true;
}

void CDP_Toolbars_UserCommands::OnToolMoved(CQXHUserTool *tool, int delta)
{
    UserToolsManager *tools = pf::ui::BarKit::instance().userTools();
    if (!tool || !tools)
        return;
    // Keeps the order of the tools in step with the order of the rows.
    tools->moveTool(tool, delta);
    if (m_manager) {
        m_manager->SetUserToolsModified(true);
        m_manager->OnUserToolChanged(3, tool->m_uiCmdId);
    }
}

void CDP_Toolbars_UserCommands::SelectFile()
{
    if (!m_pCurrentTool)
        return;
    const UserToolsManager *tools = pf::ui::BarKit::instance().userTools();
    CFileDialogEx dialog(true, tools ? tools->defaultExtension : QString(), QString(),
        CFileDialogEx::OFN_FILEMUSTEXIST, tools ? tools->fileFilter : QString(), this);
    // Cancelling leaves the tool as it was, so nothing may be changed before this point.
    if (dialog.DoModal() != 1)
        return;
    // The item has to go first: StoreEdits stores no command text for a tool that is only an item.
    m_pCurrentTool->SetItem(nullptr, false);
    m_strCommandLine = dialog.GetPathName();
    // StoreEdits reads its values from the fields, so the chosen path has to be in the line before
    // it runs. The line must be writable too, or the path would not be stored.
    loadControls();
    m_commandLine->setReadOnly(false);
    m_bCommandLineChanged = true;
    StoreEdits();
    UpdateControls();
}

void CDP_Toolbars_UserCommands::SelectObject()
{
    if (!m_pCurrentTool)
        return;
    pf::shell::BrowseInfo info;
    info.owner = this;
    info.flags = pf::shell::bif::BROWSEINCLUDEFILES | pf::shell::bif::BROWSEINCLUDEURLS
        | pf::shell::bif::NEWDIALOGSTYLE;
    const IdList chosen = pf::shell::browseForFolder(info);
    if (chosen.isNull())
        return;
    m_pCurrentTool->SetItem(chosen.data(), true);
    {
        // Without this the half-changed fields could be stored over the item just set.
        const QScopedValueRollback<bool> updating(m_bUpdating, true);
        m_commandLine->setText(displayText(m_pCurrentTool));
        m_arguments->clear();
        m_initialDir->clear();
    }
    // A chosen item leaves no typed command to check.
    m_bCommandLineChanged = false;
    if (m_manager) {
        m_manager->SetUserToolsModified(true);
        m_manager->OnUserToolChanged(5, m_pCurrentTool->m_uiCmdId);
    }
    m_commandLine->setReadOnly(isItemOnly(m_pCurrentTool));
    UpdateControls();
    // Stores the emptied arguments and directory, and takes the drop-down state away if the chosen
    // item is not a folder.
    StoreEdits();
}

void CDP_Toolbars_UserCommands::ClearCommandLine()
{
    if (!m_pCurrentTool)
        return;
    m_pCurrentTool->SetItem(nullptr, false);
    {
        const QScopedValueRollback<bool> updating(m_bUpdating, true);
        m_commandLine->clear();
        m_arguments->clear();
        m_initialDir->clear();
    }
    // An item had locked the line; it is opened before StoreEdits, which ignores the text of a
    // read-only line.
    m_commandLine->setReadOnly(false);
    UpdateControls();
    StoreEdits();
}

bool CDP_Toolbars_UserCommands::CanDeactivate()
{
    // A refusal here also puts the focus back into the command line.
    return !m_bCommandLineChanged || ValidateCurrentCommand();
}

// While a name is being edited in the list, the Tab key is claimed for the page.
bool CDP_Toolbars_UserCommands::HandlesTabKey()
{
    return m_list && m_list->isEditing();
}

bool CDP_Toolbars_UserCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_commandLine) {
        // The completion list taking the focus is no leaving of the line.
        if (event->type() == QEvent::FocusOut && m_pCurrentTool
            && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
            // Leaving the command line stores it in its final form: a path a
            // placeholder covers in the placeholder's form, a folder as its
            // item; the line then shows what the tool holds.
            {
                const QScopedValueRollback<bool> resolve(m_bResolveAliases, true);
                StoreEdits();
                if (!isItemOnly(m_pCurrentTool) && !m_commandLine->isReadOnly()) {
                    // Needed besides StoreEdits: typing has already stored the same text as it
                    // stood, so StoreEdits sees no change and would not convert it.
                    m_pCurrentTool->SetCommand(m_pCurrentTool->GetCommand(), true);
                    // The conversion may have turned a folder path into an item, which StoreEdits
                    // could not report.
                    if (isItemOnly(m_pCurrentTool) && m_manager)
                        m_manager->OnUserToolChanged(5, m_pCurrentTool->m_uiCmdId);
                }
            }
            if (!isItemOnly(m_pCurrentTool) && m_pCurrentTool->GetCommand() != m_commandLine->text()) {
                const QScopedValueRollback<bool> updating(m_bUpdating, true);
                m_commandLine->setText(displayText(m_pCurrentTool));
            }
            if (isItemOnly(m_pCurrentTool)) {
                const QScopedValueRollback<bool> updating(m_bUpdating, true);
                m_commandLine->setText(displayText(m_pCurrentTool));
                // Typing is over, so the line can now be locked for an item.
                m_commandLine->setReadOnly(true);
            }
            m_dropDownBox->setEnabled(m_pCurrentTool->IsFolder());
        } else if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Enter stores the text as typed, without the conversion done on leaving; the key
            // still goes on to the base class.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                && key->modifiers() == Qt::NoModifier)
                StoreEdits();
        }
    }
    return CCtrlTab2DDlgPage::eventFilter(watched, event);
}

// The page is made without a parent, so the caller has to take ownership.
CCtrlTab2DDlgPage *MakeUserCommandsPage(CZRO_ToolbarManager *manager)
{
    return new CDP_Toolbars_UserCommands(manager);
}

void RegisterUserCommandsPage()
{
    // After this call the toolbar dialog code can make the page from its template number alone,
    // without knowing the class.
    SetToolbarPageMaker(
        kTemplate, [](CZRO_ToolbarManager *manager) { return MakeUserCommandsPage(manager); });
}
