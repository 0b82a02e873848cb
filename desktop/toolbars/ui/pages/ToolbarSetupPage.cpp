/*
 * Lists the manager's bars and the status bar with a tick for visibility, and lets the user
 * create, rename, delete and reset bars. Each row carries its bar's pointer, null for the status
 * bar. A tick goes through onItemChanged and ShowBar to the bar; changes made elsewhere come back
 * through OnBarVisibilityChanged. Two flags keep these directions apart: m_bFilling while code
 * writes to the list, m_bGuard while the page itself shows or hides a bar. Cell edits pass from
 * the item delegate through beginEdit and endEdit, and OnKickIdle matches the buttons to the
 * selection.
 */
#include "desktop/toolbars/ui/pages/ToolbarSetupPage.h"

#include "desktop/toolbars/IToolbarFrame.h"
#include "desktop/toolbars/QXH_AddressBar.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/bars/ToolBar.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Customize.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using pf::loadString;
using pf::ui::ToolBar;

namespace {
constexpr int barRole = Qt::UserRole;
// Needed beside barRole because the status bar's row stores a null bar, and barOf also returns
// null when there is no item.
constexpr int statusRole = Qt::UserRole + 1;
const QColor userColour(0, 96, 0);
const QColor otherColour(0, 0, 128);
} // namespace

// ---- Toolbar Properties

CDlgToolbarProperties::CDlgToolbarProperties(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Toolbar Properties"));
    auto *layout = new QGridLayout(this);
    m_name = new QLineEdit(this);
    m_labels = new QCheckBox(tr("Show &button labels"), this);
    auto *buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QDialogButtonBox::Ok);
    QPushButton *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    pf::ui::setControlId(m_name, idName);
    pf::ui::setControlId(m_labels, idLabels);
    pf::ui::setControlId(m_ok, idOk);
    pf::ui::setControlId(cancel, idCancel);
    auto *nameLabel = new QLabel(tr("Toolbar &name:"), this);
    nameLabel->setBuddy(m_name);
    layout->addWidget(nameLabel, 0, 0);
    layout->addWidget(m_name, 0, 1);
    layout->addWidget(m_labels, 1, 0, 1, 2);
    layout->addWidget(buttons, 2, 0, 1, 2);
    // Any change of the text rereads both controls, not just the name, and blocks OK while the
    // name is empty.
    connect(m_name, &QLineEdit::textChanged, this, [this] {
        readControls();
        m_ok->setEnabled(!m_strName.isEmpty());
    });
    connect(m_ok, &QPushButton::clicked, this, [this] {
        readControls();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CDlgToolbarProperties::readControls()
{
    m_strName = m_name->text();
    m_bLabels = m_labels->isChecked() ? 1 : 0;
}

int CDlgToolbarProperties::DoModal()
{
    // Copies are needed because setText fires textChanged, which runs readControls and overwrites
    // m_bLabels with the check box's old state. With m_bLabels 1 and the box still clear, the
    // member drops to 0, yet the copy sets the box right.
    const QString name = m_strName;
    const int labels = m_bLabels;
    m_name->setText(name);
    m_labels->setChecked(labels != 0);
    m_name->setEnabled(!m_bNameReadOnly);
    m_labels->setEnabled(!m_bLabelsFixed);
    // Set here too, since setText with an unchanged text, such as an empty name at first use,
    // sends no signal.
    m_ok->setEnabled(!name.isEmpty());
    const int r = pf::ui::execModal(this);
    if (r != QDialog::Accepted) {
        // Cancel leaves the values as they came.
        m_strName = name;
        m_bLabels = labels;
    }
    return r == QDialog::Accepted ? idOk : idCancel;
}

// ---- the in-place editors

class SetupItemDelegate : public QStyledItemDelegate
{
public:
    SetupItemDelegate(CDP_Toolbars_Setup *page)
        : QStyledItemDelegate(page)
        , m_page(page)
    {
    }
    // Every row is flagged editable, so beginEdit decides for the single cell; returning null
    // makes the view open no editor.
    QWidget *createEditor(
        QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QTreeWidgetItem *item = m_page->m_list->itemFromIndex(index);
        if (!m_page->beginEdit(item, index.column()))
            return nullptr;
        if (index.column() == CDP_Toolbars_Setup::ColLabel) {
            auto *box = new QComboBox(parent);
            box->addItems({ loadString(IDS_LABEL_OFF), loadString(IDS_LABEL_ON) });
            return box;
        }
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            box->setCurrentText(index.data().toString());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    // Does not write to the model: endEdit changes the bar first and then the cell. An editor of
    // another kind leaves the text empty, which endEdit ignores.
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        QString text;
        if (auto *box = qobject_cast<QComboBox *>(editor))
            text = box->currentText();
        else if (auto *line = qobject_cast<QLineEdit *>(editor))
            text = line->text();
        m_page->endEdit(m_page->m_list->itemFromIndex(index), index.column(), text);
    }

private:
    CDP_Toolbars_Setup *m_page;
};

// ---- the page

CDP_Toolbars_Setup::CDP_Toolbars_Setup(QWidget *parent, bool autoDelete)
    : CCtrlTab2DDlgPage(templateId, parent, autoDelete)
{
}

bool CDP_Toolbars_Setup::OnInitDialog()
{
    CCtrlTab2DDlgPage::OnInitDialog();
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *heading = new QLabel(tr("&Toolbar List"), this);
    pf::ui::setControlId(heading, idHeading);
    QPalette pal = heading->palette();
    pal.setColor(QPalette::WindowText, pal.color(QPalette::Highlight));
    heading->setPalette(pal);
    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setIconSize(QSize(16, 15));
    // The position in this array is the index into m_actions that the connections below and
    // OnKickIdle rely on: 1 is Delete, 2 Properties, 3 Reset.
    const int ids[6] = { idNew, idDelete, idProperties, idReset, idResetAll, idResetText };
    const QStyle::StandardPixmap icons[6]
        = { QStyle::SP_FileDialogNewFolder, QStyle::SP_TrashIcon, QStyle::SP_FileDialogInfoView,
              QStyle::SP_BrowserReload, QStyle::SP_DialogResetButton, QStyle::SP_FileDialogContentsView };
    for (int i = 0; i < 6; ++i) {
        // The string holds the button's text before the first line break and its tooltip after it:
        // "New", a break and "Makes a toolbar" would give just these two parts. Without a break
        // the tooltip is empty.
        const QString text = loadString(ids[i]);
        m_actions[i] = bar->addAction(style()->standardIcon(icons[i]), text.section(QLatin1Char('\n'), 0, 0));
        m_actions[i]->setObjectName(QString::number(ids[i]));
        m_actions[i]->setToolTip(text.section(QLatin1Char('\n'), 1));
    }
    connect(m_actions[0], &QAction::triggered, this, [this] { NewToolbar(); });
    connect(m_actions[1], &QAction::triggered, this, [this] { DeleteToolbar(); });
    connect(m_actions[2], &QAction::triggered, this, [this] { ToolbarProperties(); });
    connect(m_actions[3], &QAction::triggered, this, [this] { ResetToolbar(); });
    connect(m_actions[4], &QAction::triggered, this, [this] { ResetAllToolbars(); });
    connect(m_actions[5], &QAction::triggered, this, [this] { ResetCommandText(); });
    // Off until OnKickIdle finds a selected bar that allows them.
    for (int i : { 1, 2, 3 })
        m_actions[i]->setEnabled(false);
    top->addWidget(heading);
    top->addStretch();
    top->addWidget(bar);
    layout->addLayout(top);

    m_list = new QTreeWidget(this);
    pf::ui::setControlId(m_list, idList);
    m_list->setRootIsDecorated(false);
    m_list->setColumnCount(3);
    m_list->setHeaderLabels(
        { loadString(IDS_COL_NAME), loadString(IDS_COL_TYPE), loadString(IDS_COL_LABEL) });
    m_list->setItemDelegate(new SetupItemDelegate(this));
    m_list->setEditTriggers(QAbstractItemView::SelectedClicked);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(ColName, QHeaderView::Stretch);
    heading->setBuddy(m_list);
    m_list->installEventFilter(this);
    layout->addWidget(m_list, 1);
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] { onSelectionChanged(); });
    connect(m_list, &QTreeWidget::itemChanged, this, &CDP_Toolbars_Setup::onItemChanged);
    FillList();
    m_bReady = true;
    return true;
}

// True where text labels are not the user's to choose. The status bar's row counts as well,
// through its null bar, so its label cell stays blank and cannot be edited.
bool CDP_Toolbars_Setup::labelFixed(const ToolBar *bar) const
{
    return !bar || bar->IsMenuBar() || (m_pManager && bar == m_pManager->barSet().addressBar())
        || (m_pManager && bar == m_pManager->barSet().shortcutBar());
}

// Null for no item and for the status bar's row alike. The pointer is not checked, so a row must
// go when its bar is deleted, as DeleteToolbar sees to.
ToolBar *CDP_Toolbars_Setup::barOf(const QTreeWidgetItem *item) const
{
    return item ? reinterpret_cast<ToolBar *>(item->data(0, barRole).value<quintptr>()) : nullptr;
}

bool CDP_Toolbars_Setup::isStatusRow(const QTreeWidgetItem *item) const
{
    return item && item->data(0, statusRole).toBool();
}

// Call it with m_bFilling set, because changes to an item's text or colour fire itemChanged. A
// null bar means the status bar.
void CDP_Toolbars_Setup::setRowCells(QTreeWidgetItem *item, ToolBar *bar)
{
    const bool user = m_pManager && m_pManager->barSet().isUserToolbar(bar);
    QString name = bar ? bar->title() : loadString(IDS_STATUS_BAR);
    if (name.isEmpty())
        name = loadString(IDS_UNTITLED_TOOLBAR);
    item->setText(ColName, name);
    if (!bar)
        item->setText(ColType, loadString(IDS_STATUS_BAR));
    else if (bar->IsMenuBar())
        item->setText(ColType, loadString(IDS_TYPE_MENU));
    else
        item->setText(ColType, loadString(user ? IDS_TYPE_USER : IDS_TYPE_DEFAULT));
    item->setText(
        ColLabel, labelFixed(bar) ? QString() : loadString(bar->textLabels() ? IDS_LABEL_ON : IDS_LABEL_OFF));
    for (int c = 0; c < 3; ++c)
        item->setForeground(c, user ? userColour : otherColour);
}

QTreeWidgetItem *CDP_Toolbars_Setup::AddBarRow(ToolBar *bar)
{
    // The old value is put back later instead of false, since FillList calls this with the flag
    // already set: clearing it after the first row would expose the rest of the filling to
    // onItemChanged.
    const bool filling = std::exchange(m_bFilling, true);
    auto *item = new QTreeWidgetItem(m_list);
    item->setData(0, barRole, QVariant::fromValue(quintptr(bar)));
    item->setData(0, statusRole, bar == nullptr);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
    setRowCells(item, bar);
    const bool visible = bar ? bar->isVisible() : (m_pStatusBar && !m_pStatusBar->isHidden());
    item->setCheckState(0, visible ? Qt::Checked : Qt::Unchecked);
    m_bFilling = filling;
    return item;
}

void CDP_Toolbars_Setup::FillList()
{
    if (!m_list)
        return;
    m_bFilling = true;
    m_list->clear();
    if (m_pManager) {
        // Every bar of the manager (the kit's list holds also pop-up and
        // temporary bars, which do not belong here).
        for (ToolBar *bar : m_pManager->barSet().bars()) {
            if (bar->IsPopupMenuBar())
                continue;
            AddBarRow(bar);
        }
    }
    if (m_pStatusBar)
        AddBarRow(nullptr);
    m_list->sortItems(ColName, Qt::AscendingOrder);
    // A viewport of 200 or less is taken as not laid out yet, and 420 is used. The 140 is the sum
    // of the two columns below, 80 and 60; with a scroll bar of 16 the name's figure is 420 - 16 -
    // 140 = 264.
    const int width = m_list->viewport()->width() > 200 ? m_list->viewport()->width() : 420;
    m_list->setColumnWidth(
        ColName, std::max(80, width - m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 140));
    m_list->setColumnWidth(ColType, 80);
    m_list->setColumnWidth(ColLabel, 60);
    m_bFilling = false;
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    // Called directly as well, because an empty list selects nothing and m_pSelectedBar must not
    // keep a bar from the earlier filling.
    onSelectionChanged();
}

void CDP_Toolbars_Setup::onSelectionChanged()
{
    QTreeWidgetItem *item = m_list ? m_list->currentItem() : nullptr;
    m_pSelectedBar = barOf(item);
    m_bStatusSelected = isStatusRow(item);
}

void CDP_Toolbars_Setup::barChanged(ToolBar *bar)
{
    if (IToolbarFrame *frame = CZRO_ToolbarManager::frame())
        frame->barChanged(bar);
    bar->notifyChanged();
}

// A null bar stands for the status bar. False means nothing was done: the bar cannot be closed, or
// the manager or status bar is missing.
bool CDP_Toolbars_Setup::ShowBar(ToolBar *bar, bool show)
{
    // A visibility report that arrives during the call must leave the list alone, since the user's
    // tick is already in the row.
    m_bGuard = true;
    bool acted = false;
    if (bar) {
        if (bar->CanBeClosed() && m_pManager) {
            m_pManager->barSet().setBarVisible(bar, show);
            acted = true;
        }
    } else if (m_pStatusBar) {
        m_pStatusBar->setVisible(show);
        acted = true;
    }
    m_bGuard = false;
    return acted;
}

void CDP_Toolbars_Setup::onItemChanged(QTreeWidgetItem *item, int column)
{
    if (m_bFilling || column != ColName || !item)
        return;
    ToolBar *bar = barOf(item);
    const bool visible = bar ? bar->isVisible() : (m_pStatusBar && !m_pStatusBar->isHidden());
    const bool wanted = item->checkState(0) == Qt::Checked;
    // itemChanged comes for text and colour changes in this column too; comparing with the real
    // state lets those pass without effect.
    if (visible == wanted)
        return;
    // A refused change takes the tick back: for a visible bar that cannot be closed, unticking
    // makes wanted false, ShowBar returns false, and the row is ticked again.
    if (!ShowBar(bar, wanted)) {
        m_bFilling = true;
        item->setCheckState(0, visible ? Qt::Checked : Qt::Unchecked);
        m_bFilling = false;
    }
}

void CDP_Toolbars_Setup::OnBarVisibilityChanged(ToolBar *bar, bool visible)
{
    if (m_bGuard || !m_list)
        return;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_list->topLevelItem(i);
        // The status bar's row is ruled out first, since its null pointer would match a null bar.
        if (!isStatusRow(item) && barOf(item) == bar) {
            m_bFilling = true;
            item->setCheckState(0, visible ? Qt::Checked : Qt::Unchecked);
            m_bFilling = false;
        }
    }
}

// Tells the delegate whether a cell may be edited: the name just for user bars, the label unless
// labelFixed forbids it, the type never.
bool CDP_Toolbars_Setup::beginEdit(QTreeWidgetItem *item, int column)
{
    // The click that ended an edit does not start the next one.
    if (m_nEditGuard != 0) {
        // One refusal uses up the guard, so the next attempt counts again even before the idle
        // countdown ends.
        m_nEditGuard = 0;
        return false;
    }
    if (!item || isStatusRow(item))
        return false;
    ToolBar *bar = barOf(item);
    if (column == ColName)
        return m_pManager && m_pManager->barSet().isUserToolbar(bar);
    if (column == ColLabel)
        return !labelFixed(bar);
    return false;
}

void CDP_Toolbars_Setup::endEdit(QTreeWidgetItem *item, int column, const QString &text)
{
    // Set before the early returns, so an edit that changes nothing guards too. OnKickIdle takes 1
    // off per call, so after 20 calls without a new attempt the guard is gone.
    m_nEditGuard = 20;
    if (!item || text.isEmpty())
        return;
    ToolBar *bar = barOf(item);
    if (!bar)
        return;
    if (column == ColName && text != item->text(ColName)) {
        bar->setTitle(text);
        // A floating bar's frame takes the caption from the bar.
        barChanged(bar);
        m_bFilling = true;
        item->setText(ColName, text);
        m_bFilling = false;
        sortAndSelect(item);
        if (m_pManager)
            m_pManager->SetModified();
    } else if (column == ColLabel && text != item->text(ColLabel)) {
        bar->setTextLabels(text == loadString(IDS_LABEL_ON));
        bar->AdjustLayout();
        barChanged(bar);
        m_bFilling = true;
        item->setText(ColLabel, text);
        m_bFilling = false;
        if (m_pManager)
            m_pManager->SetModified();
    }
}

// For use after a name was set or changed: the row can move in the sort, so it is scrolled into
// view and made current, which also updates m_pSelectedBar through onSelectionChanged.
void CDP_Toolbars_Setup::sortAndSelect(QTreeWidgetItem *item)
{
    m_list->sortItems(ColName, Qt::AscendingOrder);
    m_list->scrollToItem(item);
    m_list->setCurrentItem(item);
}

bool CDP_Toolbars_Setup::NewToolbar()
{
    if (!m_pManager)
        return false;
    CDlgToolbarProperties dialog(this);
    // The suggested number is the count of user bars plus one: with two of them the edit opens
    // with "Custom 3".
    dialog.m_strName = tr("Custom %1").arg(m_pManager->barSet().userToolbars().size() + 1);
    if (dialog.DoModal() != CDlgToolbarProperties::idOk)
        return false;
    ToolBar *bar = m_pManager->CreateUserToolBar(dialog.m_strName);
    if (!bar)
        return false;
    // Comes before AddBarRow, which reads the bar's label setting for the new row's cell.
    bar->setTextLabels(dialog.m_bLabels != 0);
    QTreeWidgetItem *item = AddBarRow(bar);
    sortAndSelect(item);
    return true;
}

bool CDP_Toolbars_Setup::DeleteToolbar()
{
    QTreeWidgetItem *item = m_list->currentItem();
    ToolBar *bar = barOf(item);
    if (!item || !m_pManager || !m_pManager->barSet().isUserToolbar(bar))
        return false;
    // The row goes only after the manager has deleted the bar; if that returns false, the list
    // stays as it is.
    if (!m_pManager->DeleteUserToolBar(bar, true))
        return false;
    const int row = m_list->indexOfTopLevelItem(item);
    delete m_list->takeTopLevelItem(row);
    const int count = m_list->topLevelItemCount();
    // Selects the row that moved up, or else the new last one: of 5 rows, deleting row 1 selects
    // the new row 1, while deleting row 4 leaves 4 rows and selects row 3.
    if (count > 0)
        m_list->setCurrentItem(m_list->topLevelItem(row < count ? row : count - 1));
    onSelectionChanged();
    return true;
}

// The status bar's row has a null bar and so no properties. True means that something was changed,
// not just that OK was pressed.
bool CDP_Toolbars_Setup::ToolbarProperties()
{
    QTreeWidgetItem *item = m_list->currentItem();
    ToolBar *bar = barOf(item);
    if (!bar || !m_pManager)
        return false;
    CDlgToolbarProperties dialog(this);
    dialog.m_strName = bar->title();
    dialog.m_bLabels = bar->textLabels() ? 1 : 0;
    dialog.m_bNameReadOnly = m_pManager->barSet().isUserToolbar(bar) ? 0 : 1;
    dialog.m_bLabelsFixed = labelFixed(bar) ? 1 : 0;
    if (dialog.DoModal() != CDlgToolbarProperties::idOk)
        return false;
    // Compared before anything is written, so OK without a change does not mark the manager as
    // modified.
    const bool changed = dialog.m_strName != bar->title() || (dialog.m_bLabels != 0) != bar->textLabels();
    if (!changed)
        return false;
    if (!dialog.m_bNameReadOnly)
        bar->setTitle(dialog.m_strName);
    if (!dialog.m_bLabelsFixed)
        bar->setTextLabels(dialog.m_bLabels != 0);
    bar->AdjustLayout();
    barChanged(bar);
    m_pManager->SetModified();
    m_bFilling = true;
    setRowCells(item, bar);
    m_bFilling = false;
    sortAndSelect(item);
    return true;
}

bool CDP_Toolbars_Setup::ResetToolbar()
{
    ToolBar *bar = m_pSelectedBar;
    return bar && m_pManager && m_pManager->ResetToolbar(bar, false) != 0;
}

bool CDP_Toolbars_Setup::ResetAllToolbars()
{
    return m_pManager && m_pManager->ResetAllToolbars(false) != 0;
}

bool CDP_Toolbars_Setup::ResetCommandText()
{
    return m_pManager && m_pManager->ResetCommandTexts(false, nullptr, false) > 0;
}

// Counts the edit guard down and sets the buttons from the cached selection; before OnInitDialog
// m_actions[0] is null and there is nothing to set.
void CDP_Toolbars_Setup::OnKickIdle()
{
    if (m_nEditGuard > 0)
        --m_nEditGuard;
    if (!m_actions[0])
        return;
    ToolBar *bar = m_pSelectedBar;
    m_actions[1]->setEnabled(m_pManager && m_pManager->barSet().isUserToolbar(bar));
    m_actions[2]->setEnabled(bar != nullptr);
    m_actions[3]->setEnabled(bar && bar->CanBeRestored());
}

// True for the list and for an editor inside it, whereas editingInList leaves out the list itself.
bool CDP_Toolbars_Setup::focusInList() const
{
    QWidget *focus = QApplication::focusWidget();
    return m_list && focus && (focus == m_list || m_list->isAncestorOf(focus));
}

bool CDP_Toolbars_Setup::editingInList() const
{
    // The in-place editor is a child of the list that takes the focus.
    QWidget *focus = QApplication::focusWidget();
    return m_list && focus && focus != m_list && m_list->isAncestorOf(focus);
}

// Returning true keeps a key from the list's own handling; a key or modifier not handled here goes
// on to the base class.
bool CDP_Toolbars_Setup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Other modifiers, such as the keypad's, are dropped, so Insert on the keypad still
        // compares equal to NoModifier.
        const Qt::KeyboardModifiers mods
            = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        QTreeWidgetItem *item = m_list->currentItem();
        switch (key->key()) {
        case Qt::Key_Insert:
            if (mods == Qt::NoModifier) {
                NewToolbar();
                return true;
            }
            break;
        case Qt::Key_Delete:
            if (mods == Qt::NoModifier) {
                DeleteToolbar();
                return true;
            }
            break;
        case Qt::Key_P:
        case Qt::Key_S:
        case Qt::Key_A:
        case Qt::Key_L:
            if (mods == Qt::AltModifier) {
                if (key->key() == Qt::Key_P)
                    ToolbarProperties();
                else if (key->key() == Qt::Key_S)
                    ResetToolbar();
                else if (key->key() == Qt::Key_A)
                    ResetAllToolbars();
                else
                    ResetCommandText();
                return true;
            }
            break;
        case Qt::Key_Space:
            // The new state reaches the bar through onItemChanged. Left to the list as well, the
            // key would flip the tick a second time.
            if (item)
                item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            return true;
        case Qt::Key_F2:
            if (item) {
                // Shift+F2 edits the label, F2 with any other modifiers the name; beginEdit can
                // still refuse either.
                const int column = mods == Qt::ShiftModifier ? int(ColLabel) : int(ColName);
                m_list->editItem(item, column);
            }
            return true;
        default:
            break;
        }
    }
    return CCtrlTab2DDlgPage::eventFilter(watched, event);
}
