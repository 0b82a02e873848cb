/*
 * Shows one manager's stored templates as rows, where a row's index is also the template's index
 * in the manager. Toolbar buttons, double clicks and keys meet in OnTemplateCommand, which calls
 * the manager first and changes the rows only after it reports success, so both stay in step
 * without a refill. The properties dialog edits copies of a name and comment, and OK closes it
 * only on a non-empty name that the manager, if set, accepts. RegisterExchangePages hands the
 * manager the factories for both, and a small holder class keeps the two pages and settles who
 * deletes them.
 */
#include "desktop/exchange/ui/TemplateListPages.h"

#include "desktop/controls/CtrlImageListBox.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"
#include "desktop/exchange/ui/ExchangePageBase.h"
#include "desktop/exchange/ui/ExportLaterPages.h"
#include "desktop/exchange/ui/ExportSettingsPage.h"
#include "desktop/exchange/ui/ImportRulePages.h"
#include "desktop/exchange/ui/ImportWizardPages.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Right-aligns the number in four places, so 7 gets three blanks in front and the texts also
// compare in numeric order up to 9999.
QString position(int oneBased)
{
    return QString::asprintf("%4d", oneBased);
}

// Only the front is trimmed: blanks inside or after the text stay, and a text of nothing but
// blanks comes back empty.
QString withoutLeadingBlanks(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    return text.mid(i);
}

} // namespace

// ---- the list page

CDP_TemplateList::CDP_TemplateList(Kind kind, bool autoDelete)
    : CCtrlTab2DDlgPage(IDD, nullptr, autoDelete)
    , m_kind(kind)
{
}

// Without a manager the count is 0, which keeps FillList from reaching nameAt and commentAt; both
// use the manager without a check.
int CDP_TemplateList::templateCount() const
{
    if (!m_pManager)
        return 0;
    return m_kind == Export ? m_pManager->exportTemplateCount() : m_pManager->importTemplateCount();
}

QString CDP_TemplateList::nameAt(int index) const
{
    if (m_kind == Export)
        return m_pManager->exportTemplateAt(index)->GetName();
    return m_pManager->importTemplateAt(index)->GetName();
}

QString CDP_TemplateList::commentAt(int index) const
{
    if (m_kind == Export)
        return m_pManager->exportTemplateAt(index)->GetComment();
    return m_pManager->importTemplateAt(index)->GetComment();
}

bool CDP_TemplateList::OnInitDialog()
{
    CCtrlTab2DDlgPage::OnInitDialog();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    m_title = new QLabel(m_strTitle, this);
    pf::ui::setControlId(m_title, IDC_TITLE);
    top->addWidget(m_title, 1);
    layout->addLayout(top);
    m_list = new CCtrlOXTreeEx(this);
    pf::ui::setControlId(m_list, IDC_LIST);
    m_list->setRootIsDecorated(false);
    // Several rows can be selected at once, so Delete and the moves check for exactly one
    // themselves.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setContextMenuPolicy(Qt::PreventContextMenu);
    m_list->installEventFilter(this);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { OnTemplateCommand(ID_MODIFY); });
    layout->addWidget(m_list, 1);
    // FillList does nothing without m_list, and PlaceToolbar creates the m_toolbar that is then
    // added to the title's row, so both calls belong at this point.
    FillList();
    PlaceToolbar();
    top->addWidget(m_toolbar, 0, Qt::AlignRight | Qt::AlignBottom);
    if (m_strTitle.isEmpty()) {
        m_title->hide();
    } else {
        QPalette pal = m_title->palette();
        pal.setColor(QPalette::WindowText, pal.color(QPalette::Highlight));
        m_title->setPalette(pal);
    }
    m_bReady = true;
    return true;
}

void CDP_TemplateList::PlaceToolbar()
{
    m_toolbar = new QToolBar(this);
    m_toolbar->setIconSize(QSize(16, 15));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // An id of 0 stands for a separator; the order here is the order on the bar.
    const struct
    {
        int id;
        QStyle::StandardPixmap icon;
    } buttons[] = {
        { ID_NEW, QStyle::SP_FileIcon },
        { ID_MODIFY, QStyle::SP_FileDialogDetailedView },
        { ID_DELETE, QStyle::SP_TrashIcon },
        { ID_COPY, QStyle::SP_FileDialogNewFolder },
        { 0, QStyle::SP_CustomBase },
        { ID_MOVE_UP, QStyle::SP_ArrowUp },
        { ID_MOVE_DOWN, QStyle::SP_ArrowDown },
    };
    for (const auto &b : buttons) {
        if (b.id == 0) {
            m_toolbar->addSeparator();
            continue;
        }
        QAction *action = m_toolbar->addAction(style()->standardIcon(b.icon), CWP_E_Common::tipTextOf(b.id));
        action->setToolTip(CWP_E_Common::tipTextOf(b.id));
        // OnKickIdle reads the id back from here. A separator has no data, which reads as 0 and is
        // skipped there.
        action->setData(b.id);
        // The id is captured by value because b refers to the local table, which is gone once the
        // function returns.
        connect(action, &QAction::triggered, this, [this, id = b.id] { OnTemplateCommand(id); });
        if (QWidget *button = m_toolbar->widgetForAction(action))
            pf::ui::setControlId(button, b.id);
    }
}

// Rebuilds the rows from the manager and drops the selection, so after a refill only New is
// enabled until a row is chosen.
void CDP_TemplateList::FillList()
{
    if (!m_list)
        return;
    // A new tree has one column, so this runs on the first fill only, and later fills keep the
    // widths the user has dragged.
    if (m_list->columnCount() < 3) {
        m_list->setColumnCount(3);
        m_list->setHeaderLabels({ QStringLiteral("Pos"), QStringLiteral("Name"), QStringLiteral("Comment") });
        // Built before it is laid out, the list is narrower than it will be.
        const int width = std::max(m_list->viewport()->width(), 480);
        // Name gets half of what is left beside Pos and the scroll bar: at 480 wide with a bar of
        // 16, (480 - 16 - 30) / 2 = 217.
        const int half = (width - m_list->verticalScrollBar()->sizeHint().width() - 30) / 2;
        m_list->setColumnWidth(0, 30);
        m_list->setColumnWidth(1, half);
    }
    m_list->clear();
    for (int i = 0; i < templateCount(); ++i) {
        auto *item = new QTreeWidgetItem(m_list);
        item->setText(0, position(i + 1));
        item->setText(1, nameAt(i));
        item->setText(2, commentAt(i));
    }
    m_list->clearSelection();
    m_list->setCurrentItem(nullptr);
}

// While a deletion runs the list must not be rebuilt, because OnTemplateCommand still holds row
// numbers from before it and takes the row out itself. The argument is not used.
bool CDP_TemplateList::Refresh(bool)
{
    if (m_bDeleting || !m_list)
        return false;
    FillList();
    return true;
}

int CDP_TemplateList::selectedCount() const
{
    return m_list ? int(m_list->selectedItems().size()) : 0;
}

// With several rows selected this gives the first one that selectedItems lists, so code that needs
// exactly one checks selectedCount() as well.
int CDP_TemplateList::selectedRow() const
{
    if (!m_list)
        return -1;
    const QList<QTreeWidgetItem *> items = m_list->selectedItems();
    return items.isEmpty() ? -1 : m_list->indexOfTopLevelItem(items.first());
}

// A row outside the list, such as -1, just clears the selection, because topLevelItem returns null
// for it. Deleting the only template relies on this.
void CDP_TemplateList::selectRow(int row)
{
    m_list->clearSelection();
    if (QTreeWidgetItem *item = m_list->topLevelItem(row)) {
        m_list->setCurrentItem(item);
        item->setSelected(true);
        m_list->scrollToItem(item);
    }
}

// The position text stays as it is, since the number belongs to the row and not to the template.
void CDP_TemplateList::setRow(int row)
{
    if (QTreeWidgetItem *item = m_list->topLevelItem(row)) {
        item->setText(1, nameAt(row));
        item->setText(2, commentAt(row));
    }
}

// Keys and double clicks come here without asking commandEnabled, so the cases that work on a row
// check the selection themselves.
void CDP_TemplateList::OnTemplateCommand(int id)
{
    if (!m_pManager || !m_list)
        return;
    const bool exporting = m_kind == Export;
    const int row = selectedRow();
    // Takes the index of the new template; a negative one means there is none and adds no row.
    auto appendRow = [this](int index) {
        if (index < 0)
            return;
        auto *item = new QTreeWidgetItem(m_list);
        // The constructor has already appended the item, so the count includes it and is its
        // one-based position.
        item->setText(0, position(m_list->topLevelItemCount()));
        item->setText(1, nameAt(index));
        item->setText(2, commentAt(index));
        selectRow(m_list->topLevelItemCount() - 1);
    };
    switch (id) {
    case ID_NEW:
        appendRow(exporting ? m_pManager->EditExportTemplate(-1) : m_pManager->EditImportTemplate(-1));
        break;
    case ID_MODIFY:
        // A result of -1 leaves the row as it was; after any other the texts are read again from
        // the manager.
        if (row >= 0
            && (exporting ? m_pManager->EditExportTemplate(row) : m_pManager->EditImportTemplate(row)) != -1)
            setRow(row);
        break;
    case ID_DELETE: {
        if (selectedCount() != 1) {
            QApplication::beep();
            break;
        }
        const int count = m_list->topLevelItemCount();
        // The next row takes the selection, or the one before when the last row goes. Of rows 0 to
        // 2, deleting 1 keeps 2 and deleting 2 keeps 1; deleting a lone row gives -1.
        const int keep = row + 1 < count ? row + 1 : row - 1;
        // Makes Refresh refuse until the manager's call is back, since row, count and keep
        // describe the list as it is now.
        m_bDeleting = true;
        const bool deleted
            = exporting ? m_pManager->DeleteExportTemplate(row) : m_pManager->DeleteImportTemplate(row);
        m_bDeleting = false;
        if (!deleted)
            break;
        // The positions after it move up by one; the row to keep takes the selection.
        for (int i = row + 1; i < count; ++i)
            m_list->topLevelItem(i)->setText(0, position(i));
        // keep counts the rows before the removal, so the selection is set first. takeTopLevelItem
        // hands the item over to the caller, hence the delete.
        selectRow(keep);
        delete m_list->takeTopLevelItem(row);
        break;
    }
    case ID_COPY:
        if (row >= 0)
            appendRow(exporting ? m_pManager->CreateExportTemplate(false, m_pManager->exportTemplateAt(row))
                                : m_pManager->CreateImportTemplate(false, m_pManager->importTemplateAt(row)));
        break;
    case ID_MOVE_UP:
    case ID_MOVE_DOWN:
        if (selectedCount() == 1)
            MoveTemplate(id == ID_MOVE_UP);
        break;
    default:
        break;
    }
}

// Needs m_pManager and m_list to be set, which OnTemplateCommand has checked before it calls.
void CDP_TemplateList::MoveTemplate(bool up)
{
    const int row = selectedRow();
    const int other = up ? row - 1 : row + 1;
    // The first row cannot go up nor the last one down. The test for row < 0 matters by itself:
    // with nothing selected, row is -1 and moving down would give row 0 as the other.
    if (row < 0 || other < 0 || other >= m_list->topLevelItemCount())
        return;
    const bool moved = m_kind == Export ? m_pManager->MoveExportTemplate(row, up)
                                        : m_pManager->MoveImportTemplate(row, up);
    if (!moved)
        return;
    // Moving row 2 up changes rows 2 and 1, so just these two are read again, and the selection
    // follows the template to row 1.
    setRow(row);
    setRow(other);
    selectRow(other);
}

// New needs no selection; the other commands need the focus in the list and exactly one selected
// row.
bool CDP_TemplateList::commandEnabled(int id) const
{
    if (id == ID_NEW)
        return true;
    if (!m_list || !m_list->hasFocus() || selectedCount() != 1)
        return false;
    const int row = selectedRow();
    if (id == ID_MOVE_UP)
        return row > 0;
    if (id == ID_MOVE_DOWN)
        return row + 1 < m_list->topLevelItemCount();
    return id == ID_MODIFY || id == ID_DELETE || id == ID_COPY;
}

// The states are worked out afresh on each idle call, so no selection or focus handler has to
// update the buttons.
void CDP_TemplateList::OnKickIdle()
{
    if (!m_toolbar)
        return;
    for (QAction *action : m_toolbar->actions())
        if (const int id = action->data().toInt(); id != 0)
            action->setEnabled(commandEnabled(id));
}

bool CDP_TemplateList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Drops other flags such as the keypad one, so Enter on the keypad still matches. The
        // comparisons below are exact: Alt+Shift+Up is left to the list.
        const Qt::KeyboardModifiers mods = key->modifiers()
            & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        int command = 0;
        if (mods == Qt::AltModifier) {
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                command = ID_MODIFY;
                break;
            case Qt::Key_Up:
                command = ID_MOVE_UP;
                break;
            case Qt::Key_Down:
                command = ID_MOVE_DOWN;
                break;
            case Qt::Key_C:
                command = ID_COPY;
                break;
            default:
                break;
            }
        } else if (mods == Qt::NoModifier) {
            if (key->key() == Qt::Key_Insert)
                command = ID_NEW;
            else if (key->key() == Qt::Key_Delete)
                command = ID_DELETE;
        }
        // A matched key stops here even when the command finds nothing to do, so the list does not
        // act on it as well.
        if (command != 0) {
            OnTemplateCommand(command);
            return true;
        }
    }
    return CCtrlTab2DDlgPage::eventFilter(watched, event);
}

// ---- the properties dialog

CDlgTemplateProperties::CDlgTemplateProperties(QWidget *parent)
    : QDialog(parent)
{
    pf::ui::setControlId(this, IDD);
    setWindowTitle(QStringLiteral("Export Template Properties"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_name = new QLineEdit(this);
    pf::ui::setControlId(m_name, IDC_NAME);
    m_comment = new QLineEdit(this);
    pf::ui::setControlId(m_comment, IDC_COMMENT);
    form->addRow(QStringLiteral("&Name:"), m_name);
    form->addRow(QStringLiteral("&Comment:"), m_comment);
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    pf::ui::setControlId(m_ok, IDOK);
    pf::ui::setControlId(buttons->button(QDialogButtonBox::Cancel), IDCANCEL);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgTemplateProperties::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // textEdited fires for typing but not for setText, so showEvent calls takeTexts itself. The
    // comment edit needs no signal, as accept reads it again.
    connect(m_name, &QLineEdit::textEdited, this, [this] { takeTexts(); });
    resize(360, sizeHint().height());
}

int CDlgTemplateProperties::DoModal()
{
    return pf::ui::execModal(this);
}

void CDlgTemplateProperties::showEvent(QShowEvent *event)
{
    // Done on the first show only: the caller can set the public fields after construction, and a
    // later show keeps what was typed.
    if (!m_started) {
        m_started = true;
        // A given title wins, index -1 means a new template, and otherwise the constructor's title
        // stays.
        if (!m_strTitle.isEmpty())
            setWindowTitle(m_strTitle);
        else if (m_nIndex == -1)
            setWindowTitle(QStringLiteral("Create a New Export Template"));
        // Both edits are filled before takeTexts, which overwrites m_strName and m_strComment from
        // them.
        m_name->setText(m_strName);
        m_comment->setText(m_strComment);
        takeTexts();
        m_name->setFocus();
    }
    QDialog::showEvent(event);
}

// The comment is taken as typed, while a name of blanks alone counts as empty and disables OK.
void CDlgTemplateProperties::takeTexts()
{
    m_strName = withoutLeadingBlanks(m_name->text());
    m_strComment = m_comment->text();
    m_ok->setEnabled(!m_strName.isEmpty());
}

void CDlgTemplateProperties::accept()
{
    takeTexts();
    if (m_strName.isEmpty())
        return;
    // Without a manager any non-empty name passes. Kind 0 is export, as in CDP_TemplateList::Kind;
    // other values ask about import templates.
    const bool free = !m_pManager
        || (m_nKind == 0 ? m_pManager->CheckExportTemplateName(m_nIndex, m_strName)
                         : m_pManager->CheckImportTemplateName(m_nIndex, m_strName));
    if (free) {
        QDialog::accept();
        return;
    }
    // A refused name leaves the dialog open with the whole name selected, ready to be typed over.
    m_name->selectAll();
    m_name->setFocus();
}

// ---- the manager's pages and dialog

namespace {

// Holds the two list pages for one manager. Given a dialog, it hands them over to two new tab
// rows; without one it owns them itself.
class CExchangeListPages : public IExchangeListPages
{
public:
    CExchangeListPages(CZRO_ExportImportManager *manager, CCtrlTab2DDlg *dialog)
        : m_dialog(dialog)
    {
        m_export = new CDP_ExportTemplateList(true);
        m_import = new CDP_ImportTemplateList(true);
        m_export->m_pManager = manager;
        m_export->m_strTitle = QStringLiteral("Export Templates");
        m_import->m_pManager = manager;
        m_import->m_strTitle = QStringLiteral("Import Templates");
        if (!dialog)
            return;
        // The new rows go after those the dialog already has, so the count is taken before the
        // first insert.
        const int row = dialog->rowCount();
        dialog->InsertRow(row, QStringLiteral("Export"), QStringLiteral("Export Templates"));
        dialog->InsertPage(row, 0, QStringLiteral("Export"), QStringLiteral("Export Templates"), m_export);
        dialog->InsertRow(row + 1, QStringLiteral("Import"), QStringLiteral("Import templates"));
        dialog->InsertPage(
            row + 1, 0, QStringLiteral("Import"), QStringLiteral("Import templates"), m_import);
    }
    ~CExchangeListPages() override
    {
        // Pages inserted into a dialog are left to it. After removeFromDialog both page pointers
        // are null, and deleting them does nothing.
        if (!m_dialog) {
            delete m_export;
            delete m_import;
        }
    }
    void refresh() override
    {
        if (m_export)
            m_export->Refresh(false);
        if (m_import)
            m_import->Refresh(false);
    }
    void removeFromDialog(CCtrlTab2DDlg *dialog) override
    {
        if (dialog && m_dialog)
            dialog->RemoveAllPages(true);
        // The pages may be gone after the removal, so the pointers are cleared and a later refresh
        // skips them.
        m_dialog = nullptr;
        m_export = nullptr;
        m_import = nullptr;
    }

private:
    CCtrlTab2DDlg *m_dialog;
    CDP_TemplateList *m_export = nullptr;
    CDP_TemplateList *m_import = nullptr;
};

} // namespace

void RegisterExchangePages(
    CZRO_ExportImportManager &manager, std::function<ExportProgressPane(QWidget *parent)> pane)
{
    manager.setPagesFactory([](CZRO_ExportImportManager *manager, CCtrlTab2DDlg *dialog) {
        return std::unique_ptr<IExchangeListPages>(std::make_unique<CExchangeListPages>(manager, dialog));
    });
    // name and comment carry values both ways: they fill the edits and are written back only on
    // OK, so a cancelled dialog leaves the caller's strings alone.
    manager.sheets().templateProperties = [](CZRO_ExportImportManager &manager, int kind, int index,
                                              const QString &title, QString *name, QString *comment) {
        CDlgTemplateProperties dialog(QApplication::activeWindow());
        dialog.m_strTitle = title;
        dialog.m_nIndex = index;
        dialog.m_nKind = kind;
        dialog.m_pManager = &manager;
        dialog.m_strName = *name;
        dialog.m_strComment = *comment;
        if (dialog.DoModal() != QDialog::Accepted)
            return false;
        *name = dialog.m_strName;
        *comment = dialog.m_strComment;
        return true;
    };
    // pane is still needed by the import wizard, which takes it by move, so the export wizard must
    // be registered first.
    RegisterExportWizard(manager, pane);
    RegisterExportTemplateSettings(manager);
    RegisterImportWizard(manager, std::move(pane));
    RegisterImportTemplateSettings(manager);
}
