/*
 * Builds two customisation pages: one shows the catalogue's commands by category as drawn buttons
 * that can be dragged out, the other edits the list of basic commands. Both fill their categories
 * from the manager's catalogue and keep raw pointers to its button lists in item data, so the
 * catalogue must outlive the rows. Choosing a category refills the command list, and choosing a
 * command updates the description. On the basic commands page, adding, removing and resetting
 * change the list behind copy() first, then the rows, then call OnDataChanged. Focus decides there
 * which list a key or button acts on.
 */
#include "desktop/toolbars/ui/pages/CommandLibraryPages.h"

#include "commands/CommandIds.h"
#include "desktop/toolbars/DynamicMenuIds.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "desktop/toolbars/ZR_CommandCatalog.h"
#include "desktop/toolbars/ui/QXHToolbarDrop.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/bars/ToolbarButton.h"
#include "platform/ui/bars/ToolbarMenuButton.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Customize.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolBar>

using pf::loadString;
using pf::ui::ToolbarButton;

namespace {

// Both ends of the range count. User and state commands get their description from
// GetCommandPrompt and are left out of the basic commands page.
bool isUserCommand(unsigned id)
{
    return id >= ID_USER_COMMAND_FIRST && id <= ID_USER_COMMAND_LAST;
}
bool isStateCommand(unsigned id)
{
    return id >= ID_STATE_FIRST && id <= ID_STATE_LAST;
}

// Each item is drawn by its button, as in the kit's customisation lists.
class ButtonItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The item data holds the button's address as an integer. An item without one reads back as
    // null and is drawn in the standard way.
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        auto *b = reinterpret_cast<ToolbarButton *>(
            index.data(CQXHCommandsListBox::buttonRole).value<quintptr>());
        if (!b)
            return QStyledItemDelegate::paint(p, option, index);
        const bool selected = option.state & QStyle::State_Selected;
        // OnDrawOnCustomizeList may change the painter's state, so it is saved here and restored
        // before the next row is drawn.
        p->save();
        p->fillRect(option.rect, option.palette.button());
        b->OnDrawOnCustomizeList(*p, option.rect, selected);
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QSize image = pf::ui::BarKit::instance().imageSize;
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        // A row is as tall as its text needs, but at least the image height plus 6: with 16-pixel
        // images and a text row of 17, the row becomes 22 high.
        s.setHeight(std::max(s.height(), image.height() + 6));
        return s;
    }
};

QToolBar *commandBar(QWidget *parent)
{
    auto *bar = new QToolBar(parent);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setIconSize(QSize(16, 15));
    return bar;
}

// The string under the id has two parts split by the first newline: "Add\nAdds the command" gives
// the label "Add" and the tooltip "Adds the command". Without a newline the tooltip is set empty,
// and Qt then shows the label instead.
QAction *addCommand(QToolBar *bar, int id, QStyle::StandardPixmap icon)
{
    const QString text = loadString(id);
    QAction *a = bar->addAction(bar->style()->standardIcon(icon), text.section(QLatin1Char('\n'), 0, 0));
    a->setObjectName(QString::number(id));
    a->setToolTip(text.section(QLatin1Char('\n'), 1));
    return a;
}

// A heading names the control its access key leads to; without one the
// marks are plain text.
QLabel *heading(const QString &text, QWidget *parent, int id, QWidget *buddy = nullptr)
{
    QString shown = text;
    if (!buddy)
        shown.remove(QLatin1Char('&'));
    auto *label = new QLabel(shown, parent);
    label->setBuddy(buddy);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, pal.color(QPalette::Highlight));
    label->setPalette(pal);
    // An id of 0 means the label gets no control id.
    if (id)
        pf::ui::setControlId(label, id);
    return label;
}

} // namespace

// ---- the list

CQXHCommandsListBox::CQXHCommandsListBox(QWidget *parent)
    : QListWidget(parent)
{
    setItemDelegate(new ButtonItemDelegate(this));
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

// Gives null for a null item as well as for an item without a button, so callers can pass
// currentItem() or the argument of a change signal unchecked. The pointer is borrowed; the
// catalogue owns the button.
ToolbarButton *CQXHCommandsListBox::buttonOf(const QListWidgetItem *item)
{
    return item ? reinterpret_cast<ToolbarButton *>(item->data(buttonRole).value<quintptr>()) : nullptr;
}

QStringList CQXHCommandsListBox::mimeTypes() const
{
    return { CQXHToolbarDrop::buttonMimeType() };
}

// The payload is the command id in decimal, so id 614 travels as the text "614", and no pointer
// leaves the list. An empty selection or a row without a button gives null, which makes startDrag
// give up before a drag object exists.
QMimeData *CQXHCommandsListBox::mimeData(const QList<QListWidgetItem *> &items) const
{
    ToolbarButton *b = items.isEmpty() ? nullptr : buttonOf(items.first());
    if (!b)
        return nullptr;
    auto *data = new QMimeData;
    // Marked as coming from the command collection while it is written.
    b->m_fromCollection = true;
    data->setData(CQXHToolbarDrop::buttonMimeType(), QByteArray::number(b->m_id));
    b->m_fromCollection = false;
    return data;
}

// Replaces the stock drag, which would remove the selected rows after a move. The result of exec
// is ignored here, so the collection keeps its row whether the drop copied or moved. The drag
// object takes ownership of the mime data.
void CQXHCommandsListBox::startDrag(Qt::DropActions)
{
    QListWidgetItem *item = currentItem();
    if (!item)
        return;
    QMimeData *data = mimeData({ item });
    if (!data)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

// ---- General

CDP_Toolbars_GeneralCommands::CDP_Toolbars_GeneralCommands(QWidget *parent)
    : CCtrlTab2DDlgPage(templateId, parent)
{
}

bool CDP_Toolbars_GeneralCommands::OnInitDialog()
{
    CCtrlTab2DDlgPage::OnInitDialog();
    // Painting is held back until the page is complete. It is switched on again at the end, so a
    // new early return in between would leave the page blank.
    setUpdatesEnabled(false);
    auto *grid = new QGridLayout(this);
    m_categories = new QListWidget(this);
    m_commands = new CQXHCommandsListBox(this);
    m_description = new QLabel(this);
    m_description->setWordWrap(true);
    m_description->setMinimumHeight(40);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_description->setFrameShape(QFrame::StyledPanel);
    pf::ui::setControlId(m_categories, idCategories);
    pf::ui::setControlId(m_commands, idCommands);
    pf::ui::setControlId(m_description, idDescription);
    grid->addWidget(heading(tr("&Categories:"), this, 4864, m_categories), 0, 0);
    grid->addWidget(heading(tr("Co&mmands:"), this, 4865, m_commands), 0, 1);
    grid->addWidget(m_categories, 1, 0);
    grid->addWidget(m_commands, 1, 1);
    grid->addWidget(heading(tr("Description:"), this, 1750), 2, 0, 1, 2);
    grid->addWidget(m_description, 3, 0, 1, 2);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 3);
    // Without a manager the page still builds, with both lists empty.
    if (m_pManager) {
        m_pManager->m_catalog.FillCategoryList(
            [this](const QString &name, const CZR_CommandCatalog::ButtonList *buttons) {
                auto *item = new QListWidgetItem(name, m_categories);
                // The address of the catalogue's list is kept, not a copy. FillCommands casts it
                // back to the same type, so the two places must change together.
                item->setData(Qt::UserRole, QVariant::fromValue(quintptr(buttons)));
            });
    }
    // Connected after the categories are in, so that FillCommands does not run while they are
    // being added.
    connect(m_categories, &QListWidget::currentRowChanged, this, [this] { FillCommands(); });
    connect(m_commands, &QListWidget::currentItemChanged, this,
        [this](QListWidgetItem *item) { ShowDescription(CQXHCommandsListBox::buttonOf(item)); });
    if (m_categories->count() > 0)
        m_categories->setCurrentRow(0);
    // Needed when there are no categories: no row change fires then, and this call still leaves
    // the list and the description cleared.
    FillCommands();
    AddToolTip(m_categories, IDC_TIP_CATEGORIES);
    AddToolTip(m_commands, IDC_TIP_COMMANDS);
    AddToolTip(m_description, IDC_TIP_DESCRIPTION);
    m_bReady = true;
    setUpdatesEnabled(true);
    return true;
}

// Rebuilds the command list from the current category. With no category, or one without a button
// list, the list ends up empty.
void CDP_Toolbars_GeneralCommands::FillCommands()
{
    if (!m_commands)
        return;
    QListWidgetItem *category = m_categories->currentItem();
    // Override cursors stack, so this one needs the matching restore at the end; nothing between
    // the two may return early.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_commands->setUpdatesEnabled(false);
    m_commands->clear();
    ShowDescription(nullptr);
    const auto *buttons = category ? reinterpret_cast<const CZR_CommandCatalog::ButtonList *>(
                              category->data(Qt::UserRole).value<quintptr>())
                                   : nullptr;
    // The category of all commands is recognised by its shown name, so m_strAllCommands must match
    // the text the catalogue passes. Its rows are sorted, while other categories keep the
    // catalogue's order.
    const bool all = category && category->text() == m_strAllCommands;
    const pf::ui::CommandImages &images = pf::ui::BarKit::instance().images;
    if (buttons) {
        for (const std::unique_ptr<ToolbarButton> &b : *buttons) {
            // A button without an image draws from the user images when the
            // kit has none for its command.
            if (b->GetImage() < 0 && b->m_id != ToolbarButton::noCommand)
                b->m_userButton = images.imageOf(b->m_id) < 0;
            // The default is to append; the sorted case below looks for an earlier place.
            int row = m_commands->count();
            if (all) {
                // Byte-wise, case-sensitive: before the first greater text.
                const QByteArray key = b->m_text.toUtf8();
                // With "Copy" and "Paste" in the list, "Open" stops at "Paste" and goes in at row
                // 1. Lower case sorts after upper case, so "apple" lands behind "Zoom". Equal
                // texts keep their order of arrival because the comparison is strict.
                for (int i = 0; i < m_commands->count(); ++i) {
                    if (m_commands->item(i)->text().toUtf8() > key) {
                        row = i;
                        break;
                    }
                }
            }
            auto *item = new QListWidgetItem(b->m_text);
            item->setData(CQXHCommandsListBox::buttonRole, QVariant::fromValue(quintptr(b.get())));
            m_commands->insertItem(row, item);
        }
    }
    m_commands->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
}

// Chooses the text by kind of id. A button with no real command shows its own label, user and
// state commands are asked for their prompt, and the rest take part 0 of their string resource. A
// null button empties the panel.
void CDP_Toolbars_GeneralCommands::ShowDescription(const ToolbarButton *button)
{
    QString text;
    if (button) {
        const unsigned id = button->m_id;
        if (id == 0 || id == ToolbarButton::noCommand)
            text = button->m_text;
        else if (isUserCommand(id) || isStateCommand(id))
            GetCommandPrompt(id, text);
        else
            text = pf::commandSubString(loadString(int(id)), 0);
    }
    if (m_description)
        m_description->setText(text);
}

// ---- Basic Commands

CDP_Toolbars_BasicCommands::CDP_Toolbars_BasicCommands(QWidget *parent)
    : CCtrlTab2DDlgPage(templateId, parent)
{
}

// Hands out the manager's working list by reference, so changes through it take effect there
// directly. Without a manager callers get a static list that starts empty, which spares them a
// null check.
std::vector<unsigned> &CDP_Toolbars_BasicCommands::copy()
{
    static std::vector<unsigned> none;
    return m_pManager ? m_pManager->customizing().pageData().basicCommands : none;
}

// Creates the controls, fills the category box, connects the signals and then fills both lists.
// The button states are set last because OnKickIdle looks at the rows and the focus.
bool CDP_Toolbars_BasicCommands::OnInitDialog()
{
    CCtrlTab2DDlgPage::OnInitDialog();
    auto *grid = new QGridLayout(this);
    m_category = new QComboBox(this);
    m_commands = new QListWidget(this);
    m_basic = new QListWidget(this);
    m_description = new QLabel(this);
    m_description->setWordWrap(true);
    m_description->setMinimumHeight(40);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_description->setFrameShape(QFrame::StyledPanel);
    pf::ui::setControlId(m_category, idCategory);
    pf::ui::setControlId(m_commands, idCommands);
    pf::ui::setControlId(m_basic, idBasic);
    pf::ui::setControlId(m_description, idDescription);
    QToolBar *addBar = commandBar(this);
    QToolBar *basicBar = commandBar(this);
    m_add = addCommand(addBar, idAdd, QStyle::SP_ArrowRight);
    m_remove = addCommand(basicBar, idRemove, QStyle::SP_TrashIcon);
    m_reset = addCommand(basicBar, idReset, QStyle::SP_DialogResetButton);
    // Focus comes first because AddSelected refuses to work unless its list has it. Gaining focus
    // also lets eventFilter bring back the selection that was cleared when focus left. The remove
    // action below relies on the same order.
    connect(m_add, &QAction::triggered, this, [this] {
        m_commands->setFocus();
        AddSelected();
    });
    connect(m_remove, &QAction::triggered, this, [this] {
        m_basic->setFocus();
        RemoveSelected();
    });
    connect(m_reset, &QAction::triggered, this, [this] { ResetToDefaults(); });

    grid->addWidget(heading(tr("&Category"), this, 5042, m_category), 0, 0);
    grid->addWidget(m_category, 1, 0);
    auto *commandsHead = new QHBoxLayout;
    commandsHead->addWidget(heading(tr("Co&mmands "), this, 5043, m_commands));
    commandsHead->addStretch();
    commandsHead->addWidget(addBar);
    auto *basicHead = new QHBoxLayout;
    basicHead->addWidget(heading(tr("&Basic Commands"), this, 5047, m_basic));
    basicHead->addStretch();
    basicHead->addWidget(basicBar);
    grid->addLayout(commandsHead, 2, 0);
    grid->addLayout(basicHead, 2, 1);
    grid->addWidget(m_commands, 3, 0);
    grid->addWidget(m_basic, 3, 1);
    grid->addWidget(heading(tr("Description "), this, 5045), 4, 0, 1, 2);
    grid->addWidget(m_description, 5, 0, 1, 2);

    m_description->clear();
    if (m_pManager) {
        m_pManager->m_catalog.FillCategoryCombo(
            [this](const QString &name, const CZR_CommandCatalog::ButtonList *buttons) {
                m_category->addItem(name, QVariant::fromValue(quintptr(buttons)));
            },
            true);
    }
    if (m_category->count() > 0)
        m_category->setCurrentIndex(0);
    // Connected only after filling, since the first item added to an empty combo box becomes
    // current and would trigger a refill. That is why fillCommands is called by hand further down.
    connect(m_category, &QComboBox::currentIndexChanged, this, [this] { fillCommands(); });
    // The row is remembered on every change so that eventFilter can restore it. The description
    // follows only the focused list, because both lists share one panel.
    connect(m_commands, &QListWidget::currentRowChanged, this, [this](int row) {
        m_commandIndex = row;
        if (m_commands->hasFocus())
            refreshDescription(m_commands);
    });
    connect(m_basic, &QListWidget::currentRowChanged, this, [this](int row) {
        m_basicIndex = row;
        if (m_basic->hasFocus())
            refreshDescription(m_basic);
    });
    connect(m_commands, &QListWidget::itemDoubleClicked, this, [this] {
        if (!AddSelected())
            pf::ui::messageBeep(0x10);
    });
    connect(m_basic, &QListWidget::itemDoubleClicked, this, [this] {
        if (!RemoveSelected())
            pf::ui::messageBeep(0x10);
    });
    m_commands->installEventFilter(this);
    m_basic->installEventFilter(this);
    fillCommands();
    fillBasic();
    m_bReady = true;
    OnKickIdle();
    return true;
}

// Lists the commands of the chosen category that may become basic commands, in catalogue order.
// Entries without a real command, user commands and state commands are skipped.
void CDP_Toolbars_BasicCommands::fillCommands()
{
    m_commands->clear();
    // Forgets the remembered row, which belonged to the previous category; otherwise gaining focus
    // could select an unrelated command at the same position.
    m_commandIndex = -1;
    const auto *buttons = reinterpret_cast<const CZR_CommandCatalog::ButtonList *>(
        m_category->currentData().value<quintptr>());
    if (buttons) {
        for (const std::unique_ptr<ToolbarButton> &b : *buttons) {
            const unsigned id = b->m_id;
            if (id == 0 || id == ToolbarButton::noCommand || isUserCommand(id) || isStateCommand(id))
                continue;
            // A button that opens a filled menu is skipped, as it stands for a group of commands.
            // History menus stay, and so do menu buttons whose command list is empty or that are
            // not of the ToolbarMenuButton type.
            if (b->IsMenuButton() && !IsHistoryMenuCommand(id)) {
                const auto *menu = dynamic_cast<const pf::ui::ToolbarMenuButton *>(b.get());
                if (menu && !menu->commands().empty())
                    continue;
            }
            // The kit's customisation-list text would stand in for a label
            // that repeats; our bar kit keeps none, so the label shows.
            auto *item = new QListWidgetItem(b->m_text, m_commands);
            item->setData(Qt::UserRole, id);
        }
    }
    m_description->clear();
}

namespace {

// A menu text as a list shows it: the access marks go, "&&" stays one "&".
QString shownMenuText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            // The first mark of a pair writes one "&" and steps over the second, so "Cut && Paste"
            // becomes "Cut & Paste", while "Save &As" becomes "Save As". The length test keeps a
            // single mark at the very end from reading past the text.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += text.at(i);
    }
    return out;
}

} // namespace

// Adds a row only; the caller keeps the list behind copy() in step and rules out duplicates.
void CDP_Toolbars_BasicCommands::insertSorted(unsigned id)
{
    // Sorted as shown: "&Back" among the B's, not before every letter.
    const QString text = shownMenuText(pf::commandSubString(loadString(int(id)), 2));
    int row = 0;
    // Searches from the bottom for the first row that does not sort after the new text and goes in
    // below it. With "Back", "Copy" and "Paste", "Cut" passes "Paste", stops at "Copy" and gets
    // row 2. In an empty list, or when every row sorts later, it gets row 0.
    for (int i = m_basic->count() - 1; i >= 0; --i) {
        if (QString::compare(text, m_basic->item(i)->text(), Qt::CaseInsensitive) >= 0) {
            row = i + 1;
            break;
        }
    }
    auto *item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, id);
    m_basic->insertItem(row, item);
}

// Rebuilds the rows from the working list. That list keeps the order in which ids were added, so a
// row number is not an index into it; rows and ids are matched by the id in the item data.
void CDP_Toolbars_BasicCommands::fillBasic()
{
    m_basic->clear();
    m_basicIndex = -1;
    for (unsigned id : copy())
        insertSorted(id);
}

// Returns the labels in shown order, or an empty list if the page has not been initialised.
QStringList CDP_Toolbars_BasicCommands::basicTexts() const
{
    QStringList out;
    for (int i = 0; m_basic && i < m_basic->count(); ++i)
        out << m_basic->item(i)->text();
    return out;
}

// With keepChanges the rows and the changed mark stay as they are. Otherwise the rows are read
// again from the working list and the page counts as unchanged. Before initialisation there is
// nothing to do, since OnInitDialog fills the rows itself.
void CDP_Toolbars_BasicCommands::Reload(bool keepChanges)
{
    if (!m_basic)
        return;
    m_bReady = false;
    if (!keepChanges) {
        fillBasic();
        m_bChanged = false;
    }
    m_bReady = true;
}

bool CDP_Toolbars_BasicCommands::AddSelected()
{
    QListWidgetItem *item = m_commands ? m_commands->currentItem() : nullptr;
    // A current row is not enough: after focus has left, the row is still current but no longer
    // selected.
    if (!item || !m_commands->hasFocus() || !item->isSelected())
        return false;
    const unsigned id = item->data(Qt::UserRole).toUInt();
    std::vector<unsigned> &list = copy();
    // An id may appear once. A second attempt returns false, which the double-click and Insert
    // handlers answer with a beep.
    if (std::find(list.begin(), list.end(), id) != list.end())
        return false;
    list.push_back(id);
    insertSorted(id);
    OnDataChanged();
    return true;
}

// Looks the command up by id, as the sorted rows and the working list differ in order. It fails
// under the same focus and selection conditions as AddSelected.
bool CDP_Toolbars_BasicCommands::RemoveSelected()
{
    QListWidgetItem *item = m_basic ? m_basic->currentItem() : nullptr;
    if (!item || !m_basic->hasFocus() || !item->isSelected())
        return false;
    const unsigned id = item->data(Qt::UserRole).toUInt();
    std::vector<unsigned> &list = copy();
    const auto it = std::find(list.begin(), list.end(), id);
    if (it == list.end())
        return false;
    list.erase(it);
    // takeItem gives up ownership, so the row has to be deleted here. The item must not be used
    // after this line; its id was read earlier.
    delete m_basic->takeItem(m_basic->row(item));
    OnDataChanged();
    // Another row may be current now, or none, so the old description has to go.
    refreshDescription(m_basic);
    return true;
}

bool CDP_Toolbars_BasicCommands::ResetToDefaults()
{
    // The manager rewrites the working list in place. If it reports failure, or there is no
    // manager, the rows and the changed mark are left alone.
    if (!m_pManager || !m_pManager->ResetBasicCommands(&copy(), true))
        return false;
    fillBasic();
    OnDataChanged();
    return true;
}

// Shows the prompt of the selected row, and empties the panel when the current row is not
// selected.
void CDP_Toolbars_BasicCommands::refreshDescription(QListWidget *list)
{
    QListWidgetItem *item = list->currentItem();
    QString text;
    if (item && item->isSelected())
        GetCommandPrompt(item->data(Qt::UserRole).toUInt(), text);
    m_description->setText(text);
}

// Works out the button states from the present focus and selection instead of tracking each
// change. It returns early until OnInitDialog has made the actions.
void CDP_Toolbars_BasicCommands::OnKickIdle()
{
    if (!m_add)
        return;
    bool canAdd = false;
    if (QListWidgetItem *item = m_commands->currentItem();
        item && m_commands->hasFocus() && item->isSelected()) {
        const unsigned id = item->data(Qt::UserRole).toUInt();
        // Add is offered only for a command that is not yet in the list, the same test AddSelected
        // makes.
        canAdd = std::find(copy().begin(), copy().end(), id) == copy().end();
    }
    m_add->setEnabled(canAdd);
    QListWidgetItem *basic = m_basic->currentItem();
    // No focus test is needed here, because eventFilter clears this list's selection when its
    // focus goes.
    m_remove->setEnabled(basic && basic->isSelected());
    m_reset->setEnabled(true);
}

// Watches both lists, so that one selection at most is visible and the editing keys work in
// either. Keys handled here return true and do not reach the list; other events go on to the base
// class.
bool CDP_Toolbars_BasicCommands::eventFilter(QObject *watched, QEvent *event)
{
    auto *list = qobject_cast<QListWidget *>(watched);
    if (list && event->type() == QEvent::FocusOut) {
        // The selection goes with the focus and comes back with it.
        const int keep = list == m_commands ? m_commandIndex : m_basicIndex;
        // The remembered row is read before this call and written back after it, so a row change
        // signalled meanwhile cannot lose it.
        list->clearSelection();
        m_description->clear();
        if (list == m_commands)
            m_commandIndex = keep;
        else
            m_basicIndex = keep;
    } else if (list && event->type() == QEvent::FocusIn) {
        const int keep = list == m_commands ? m_commandIndex : m_basicIndex;
        // The remembered row can be -1, or past the end if the list has become shorter; in both
        // cases nothing is selected.
        if (keep >= 0 && keep < list->count()) {
            list->setCurrentRow(keep);
            // Selecting is done explicitly because the row may already be current without being
            // selected, and the add, remove and description code all test for selection.
            list->item(keep)->setSelected(true);
        }
        refreshDescription(list);
    } else if (list && event->type() == QEvent::KeyPress) {
        // Masking drops flags such as the keypad modifier, so the comparison with Alt is exact:
        // Alt+A resets the list, Ctrl+Alt+A does not.
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods
            = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (key->key() == Qt::Key_A && mods == Qt::AltModifier) {
            ResetToDefaults();
            return true;
        }
        // Insert pressed in the basic list fails AddSelected's focus test and beeps; Delete in the
        // command list does the same through RemoveSelected.
        if (key->key() == Qt::Key_Insert) {
            if (!AddSelected())
                pf::ui::messageBeep(0x10);
            return true;
        }
        if (key->key() == Qt::Key_Delete) {
            if (!RemoveSelected())
                pf::ui::messageBeep(0x10);
            return true;
        }
    }
    return CCtrlTab2DDlgPage::eventFilter(watched, event);
}

// Covers Alt+A when the key reaches the page itself, for example from a child control that did not
// use it. The two lists handle it in eventFilter.
void CDP_Toolbars_BasicCommands::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods
        = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (event->key() == Qt::Key_A && mods == Qt::AltModifier) {
        ResetToDefaults();
        return;
    }
    CCtrlTab2DDlgPage::keyPressEvent(event);
}
