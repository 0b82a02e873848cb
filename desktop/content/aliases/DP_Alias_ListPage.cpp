/*
 * Runs a list of aliases with a toolbar, a comment panel and keyboard commands. What differs
 * between pages comes from calls such as aliasCount, fillRow, canConvert, runNew and runDelete,
 * while the shared flow stays here. Buttons, keys and double clicks all end in RunCommand, which
 * carries out the command and then brings the row, the comment and the buttons up to date. Each
 * row stores a plain pointer to its alias and does not own it, so a row must go when its alias
 * goes. Rows stand in the order of aliasAt, and AddRowForNewest depends on that.
 */
#include "desktop/content/aliases/DP_Alias_ListPage.h"

#include "desktop/content/ZRO_AliasManager.h"
#include "desktop/helpers/TextHelpers.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int toolbarId = 0xE800;
constexpr int tipWidth = 50;

QIcon commandIcon(QWidget *w, int command)
{
    QStyle *s = w->style();
    switch (command) {
    case CDP_Alias_ListPage::cmdNew:
        return s->standardIcon(QStyle::SP_FileDialogNewFolder);
    case CDP_Alias_ListPage::cmdProperties:
        return s->standardIcon(QStyle::SP_FileDialogDetailedView);
    case CDP_Alias_ListPage::cmdDelete:
        return s->standardIcon(QStyle::SP_TrashIcon);
    case CDP_Alias_ListPage::cmdRefreshDrives:
        return s->standardIcon(QStyle::SP_DriveFDIcon);
    case CDP_Alias_ListPage::cmdPathToAlias:
        return s->standardIcon(QStyle::SP_ArrowRight);
    case CDP_Alias_ListPage::cmdAliasToPath:
        return s->standardIcon(QStyle::SP_ArrowLeft);
    // Reached by cmdConvert, which has no case of its own.
    default:
        return s->standardIcon(QStyle::SP_BrowserReload);
    }
}

} // namespace

CDP_Alias_ListPage::CDP_Alias_ListPage(CZRO_AliasManager *manager, const Ids &ids, QWidget *parent)
    : CCtrlTab2DDlgPage(ids.templateId, parent)
    , m_manager(manager)
    , m_ids(ids)
{
}

bool CDP_Alias_ListPage::OnInitDialog()
{
    if (!CCtrlTab2DDlgPage::OnInitDialog())
        return false;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);

    auto *head = new QHBoxLayout;
    m_listCaption = new QLabel(listCaption(), this);
    pf::ui::setControlId(m_listCaption, m_ids.listCaption);
    head->addWidget(m_listCaption, 1);
    m_toolbar = new QToolBar(this);
    pf::ui::setControlId(m_toolbar, toolbarId);
    m_toolbar->setIconSize(QSize(16, 16));
    const int commands[] = { cmdNew, cmdProperties, cmdDelete, 0, cmdRefreshDrives, 0, cmdPathToAlias,
        cmdAliasToPath, cmdConvert };
    int index = 0;
    for (int command : commands) {
        ++index;
        // The user-alias page drops the fourth and fifth entries.
        if (!hasRefreshDrives() && (index == 4 || index == 5))
            continue;
        if (command == 0) {
            m_toolbar->addSeparator();
            continue;
        }
        QAction *a = m_toolbar->addAction(commandIcon(this, command), QString());
        // The command number as object name is the key by which action() finds the button again.
        a->setObjectName(QString::number(command));
        // A command's number is also the id of its text in the string table.
        a->setToolTip(pf::commandTooltip(pf::loadString(command)));
        connect(a, &QAction::triggered, this, [this, command] { RunCommand(command); });
    }
    head->addWidget(m_toolbar);
    layout->addLayout(head);

    m_list = new QTreeWidget(this);
    pf::ui::setControlId(m_list, m_ids.list);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setAllColumnsShowFocus(true);
    m_list->setUniformRowHeights(true);
    // The columns must exist before rows are added, because addRow sets a tooltip for each column
    // that the list has at that moment.
    m_list->setHeaderLabels(columnTitles());
    // Both the list and the page itself are watched, so the command keys work whichever of the two
    // has the focus.
    m_list->installEventFilter(this);
    installEventFilter(this);
    layout->addWidget(m_list, 1);

    m_commentCaption = new QLabel(QStringLiteral("Comment"), this);
    pf::ui::setControlId(m_commentCaption, m_ids.commentCaption);
    layout->addWidget(m_commentCaption);
    m_comment = new QLabel(this);
    pf::ui::setControlId(m_comment, m_ids.comment);
    m_comment->setWordWrap(true);
    m_comment->setFrameShape(QFrame::StyledPanel);
    m_comment->setMinimumHeight(40);
    m_comment->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(m_comment);

    action(cmdProperties)->setEnabled(false);
    action(cmdDelete)->setEnabled(false);
    m_comment->clear();

    for (int i = 0; i < aliasCount(); ++i)
        addRow(aliasAt(i));
    // Connected after the rows are in, so filling the list does not run the handler.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &CDP_Alias_ListPage::onSelectionChanged);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { RunCommand(cmdProperties); });
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    fitColumns();
    // Needed for an empty list too, where no row becomes current and no signal would set the
    // comment and the buttons.
    onSelectionChanged();
    m_bReady = true;
    return true;
}

// columnWidths covers the columns from 1 on; column 0 takes what is left, but at least 60. With a
// viewport of 400, a scroll bar of 16 and widths 100 and 80 it gets 204; with a viewport of 200
// only 4 would be left, so it gets 60. Room for the scroll bar is set aside even while none is
// shown.
void CDP_Alias_ListPage::fitColumns()
{
    if (!m_list)
        return;
    const QList<int> widths = columnWidths();
    int rest = 0;
    for (int i = 0; i < widths.size(); ++i) {
        m_list->setColumnWidth(i + 1, widths[i]);
        rest += widths[i];
    }
    const int scroll = m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_list->setColumnWidth(0, std::max(60, m_list->viewport()->width() - scroll - rest));
}

void CDP_Alias_ListPage::resizeEvent(QResizeEvent *event)
{
    CCtrlTab2DDlgPage::resizeEvent(event);
    // A resize can come before OnInitDialog has made the list; fitColumns then returns at once.
    fitColumns();
}

// Null before the toolbar exists and for a command the page leaves out, such as cmdRefreshDrives.
// Callers must test the result for such a command.
QAction *CDP_Alias_ListPage::action(int command) const
{
    return m_toolbar ? m_toolbar->findChild<QAction *>(QString::number(command)) : nullptr;
}

// Null when nothing is selected or the list is not made yet. The pointer comes from column 0,
// where addRow stored it.
CZR_Alias *CDP_Alias_ListPage::selectedAlias() const
{
    if (!m_list)
        return nullptr;
    const QList<QTreeWidgetItem *> items = m_list->selectedItems();
    return items.isEmpty() ? nullptr
                           : static_cast<CZR_Alias *>(items.first()->data(0, Qt::UserRole).value<void *>());
}

// Compares addresses only and never reads through the alias.
QTreeWidgetItem *CDP_Alias_ListPage::rowOf(CZR_Alias *alias) const
{
    if (!m_list)
        return nullptr;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_list->topLevelItem(i);
        if (item->data(0, Qt::UserRole).value<void *>() == alias)
            return item;
    }
    return nullptr;
}

QTreeWidgetItem *CDP_Alias_ListPage::addRow(CZR_Alias *alias)
{
    auto *item = new QTreeWidgetItem(m_list);
    item->setData(0, Qt::UserRole, QVariant::fromValue<void *>(alias));
    fillRow(item, alias, true);
    QString tip = alias->m_comment;
    // Wraps the local copy, so the comment stored in the alias keeps its own line breaks.
    WrapTextLines(tip, tipWidth);
    for (int c = 0; c < m_list->columnCount(); ++c)
        item->setToolTip(c, tip);
    return item;
}

// Reads the alias only when it has a row here; otherwise just the buttons are updated. The comment
// panel is not touched, so a caller that changed the comment has to set it as well.
void CDP_Alias_ListPage::RefreshRow(CZR_Alias *alias)
{
    if (!m_list)
        return;
    if (QTreeWidgetItem *item = rowOf(alias)) {
        fillRow(item, alias, false);
        QString tip = alias->m_comment;
        WrapTextLines(tip, tipWidth);
        for (int c = 0; c < m_list->columnCount(); ++c)
            item->setToolTip(c, tip);
    }
    UpdateButtons();
}

// The number of rows is the index of the first alias without a row: with 3 rows and 4 aliases,
// aliasAt(3) is added and made current. One call adds one row, and none when the list is already
// complete.
void CDP_Alias_ListPage::AddRowForNewest()
{
    if (!m_list || m_list->topLevelItemCount() >= aliasCount())
        return;
    QTreeWidgetItem *item = addRow(aliasAt(m_list->topLevelItemCount()));
    m_list->setCurrentItem(item);
}

void CDP_Alias_ListPage::onSelectionChanged()
{
    CZR_Alias *alias = selectedAlias();
    if (m_comment)
        m_comment->setText(alias ? alias->m_comment : QString());
    UpdateButtons();
}

void CDP_Alias_ListPage::UpdateButtons()
{
    if (!m_toolbar)
        return;
    // Properties and Delete need a selection, and the two one-way conversions also need
    // canConvert. cmdConvert stays enabled because it can start with empty fields.
    CZR_Alias *alias = selectedAlias();
    action(cmdProperties)->setEnabled(alias);
    action(cmdDelete)->setEnabled(alias);
    action(cmdPathToAlias)->setEnabled(alias && canConvert(alias));
    action(cmdAliasToPath)->setEnabled(alias && canConvert(alias));
    action(cmdConvert)->setEnabled(true);
    // Tested for null because a page without drive refresh has no such button.
    if (QAction *refresh = action(cmdRefreshDrives))
        refresh->setEnabled(true);
}

// Returns false only for a command that is missing, disabled or unknown. A command that ran but
// was given up by the user still returns true.
bool CDP_Alias_ListPage::RunCommand(int command)
{
    // Keys and double clicks come here without passing through the button, so the disabled state
    // has to be checked again.
    QAction *a = action(command);
    if (!a || !a->isEnabled())
        return false;
    CZR_Alias *alias = selectedAlias();
    switch (command) {
    case cmdNew:
        if (runNew())
            AddRowForNewest();
        break;
    case cmdProperties:
        if (alias && runProperties(alias)) {
            RefreshRow(alias);
            // RefreshRow leaves the comment panel alone, so an edited comment is shown from here.
            m_comment->setText(alias->m_comment);
        }
        break;
    case cmdDelete: {
        // The row is looked up before runDelete, and after it succeeds the code works only with
        // the row, not with the alias.
        QTreeWidgetItem *item = rowOf(alias);
        if (!alias || !item || !runDelete(alias))
            break;
        const int row = m_list->indexOfTopLevelItem(item);
        delete item;
        const int count = m_list->topLevelItemCount();
        // Selects the row above the removed one: after row 3 goes, row 2 is current; after row 0
        // goes, the new row 0 is.
        if (count > 0)
            m_list->setCurrentItem(m_list->topLevelItem(row > 0 ? row - 1 : 0));
        // When the last row is gone nothing can be made current, so this call clears the comment
        // and disables the buttons.
        onSelectionChanged();
        break;
    }
    case cmdRefreshDrives:
        m_manager->ScanDrives();
        break;
    case cmdPathToAlias:
        // Asks canConvert again at the moment of use, since the button shows only what was true at
        // the last update.
        if (alias && canConvert(alias)) {
            m_manager->ConvertPathToAlias(this, conversionValue(alias), alias->m_name);
            RefreshRow(alias);
        }
        break;
    case cmdAliasToPath:
        if (alias && canConvert(alias)) {
            m_manager->ConvertAliasToPath(this, alias->m_name, conversionValue(alias));
            RefreshRow(alias);
        }
        break;
    case cmdConvert: {
        // Without a selection both fields start empty.
        QString source = alias ? alias->m_name : QString();
        QString target = alias ? conversionValue(alias) : QString();
        const int count = m_manager->RunConversion(this, source, target, false, false);
        if (alias)
            RefreshRow(alias);
        // A negative count ends without a message. Zero reports that no links were found, and a
        // positive count is shown with the source and target.
        if (count < 0)
            break;
        if (IAliasManagerUi *u = m_manager->ui())
            u->Message(this,
                count > 0
                    ? pf::loadString(IDS_ALIAS_REPLACEMENTS_DONE, { QString::number(count), source, target })
                    : pf::loadString(IDS_ALIAS_NO_LINKS_FOUND, { source }),
                pf::loadString(IDS_SUCCESS), pf::ui::MB_OK | pf::ui::MB_ICONINFORMATION);
        break;
    }
    default:
        return false;
    }
    return true;
}

bool CDP_Alias_ListPage::handleKey(QKeyEvent *event)
{
    // The mask drops other modifiers such as the keypad flag, so Alt+Enter on the number pad
    // counts as plain Alt.
    const Qt::KeyboardModifiers mods
        = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool plain = mods == Qt::NoModifier;
    const bool alt = mods == Qt::AltModifier;
    int command = 0;
    switch (event->key()) {
    case Qt::Key_Insert:
        command = plain ? cmdNew : 0;
        break;
    case Qt::Key_Delete:
        command = plain ? cmdDelete : 0;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter without Alt is not taken here and goes on to the usual handling.
        command = alt ? cmdProperties : 0;
        break;
    case Qt::Key_R:
        command = alt && hasRefreshDrives() ? cmdRefreshDrives : 0;
        break;
    case Qt::Key_A:
        command = alt ? cmdPathToAlias : 0;
        break;
    case Qt::Key_P:
        command = alt ? cmdAliasToPath : 0;
        break;
    case Qt::Key_C:
        command = alt ? cmdConvert : 0;
        break;
    default:
        break;
    }
    if (!command)
        return false;
    // The key counts as handled even when RunCommand refuses it, so Delete with nothing selected
    // has no other effect.
    RunCommand(command);
    return true;
}

bool CDP_Alias_ListPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent *>(event)))
        return true;
    if (event->type() == QEvent::ShortcutOverride) {
        // The page's keys win over the dialog's shortcuts.
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & Qt::AltModifier) {
            // Accepting this event makes Qt deliver the combination as an ordinary key press,
            // which then comes back to this filter and reaches handleKey. It is done for each key
            // pressed with Alt, not only for the page's own commands.
            event->accept();
            return false;
        }
    }
    return CCtrlTab2DDlgPage::eventFilter(watched, event);
}
