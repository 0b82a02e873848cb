/*
 * Lets the user edit filters and filter groups on property pages that write each change straight
 * into the object shown. A page loads its controls in Refresh, and a user's change goes from the
 * control's signal into the filter or group and then to OnDataChanged. The m_filling flags keep
 * such loading from being taken for a user's change. CFilterPages and CFilterGroupPages create the
 * pages, place them in a dialog if there is one, and otherwise delete them themselves.
 * RegisterFilterPages installs the factories and has to run before a filter or group is asked for
 * its pages.
 */
#include "desktop/search/ui/FilterPages.h"

#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/search/ZRO_FilterGroup.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Filters.h"
#include "strings/VrDesktop.h"
#include "strings/VrLooks.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using pf::StringTable;

namespace {

// An object's small icon from the desktop's icon store; none without one.
QIcon smallStoreIcon(const CZRO_BaseObject *object)
{
    // The store may be missing or of another type, and the object may be null; each case ends in
    // an empty icon, which the rows accept.
    const auto *store = dynamic_cast<const CZR_Images *>(CZRO_BaseObject::iconStore());
    const QImage icon = store && object ? store->GetIcon(object->GetIconGuid(), true) : QImage();
    return icon.isNull() ? QIcon() : QIcon(QPixmap::fromImage(icon));
}

} // namespace

// ---- one mask list

CFilterMaskList::CFilterMaskList(QWidget *parent)
    : CCtrlListEditorView(parent)
{
    CreateToolbar();
}

void CFilterMaskList::Fill(const QStringList &masks)
{
    // Silences masksChanged while the rows are replaced. Without it, loading a filter would write
    // half-filled lists back into that filter and mark it modified.
    m_filling = true;
    // The qualified call goes past this class's DeleteItem, which is meant for deletions that have
    // to be reported.
    while (GetItemCount() > 0)
        CCtrlListEditorView::DeleteItem(0);
    for (const QString &mask : masks)
        InsertItem(mask, 0);
    if (GetItemCount() > 0)
        SelectItem(0);
    m_filling = false;
    UpdateButtons();
}

QStringList CFilterMaskList::Masks() const
{
    // Blank rows are left out, so an entry without text does not become a mask of the filter. The
    // result can therefore be shorter than the number of rows.
    QStringList masks;
    for (int i = 0; i < GetItemCount(); ++i)
        if (!GetItemText(i).isEmpty())
            masks << GetItemText(i);
    return masks;
}

// Checks the typed mask before the base class takes it. A refused mask returns early, so neither
// the base class nor masksChanged hears of it. A missing or empty text skips the check and goes
// straight to the base class.
void CFilterMaskList::OnEndEdit(std::optional<QString> text)
{
    if (text && !text->isEmpty()) {
        QString cleaned = *text;
        // A result other than zero is the string id of the reason for refusal. The check gets the
        // local copy, which replaces the typed text once it is accepted.
        if (const unsigned refused = CZRO_Filter::CheckFilterText(cleaned, true)) {
            const QString message = StringTable::text(int(refused));
            // A handler set in refuse takes the place of the message box, so a refusal can be
            // handled without a modal window.
            if (refuse)
                refuse(message);
            else
                pf::ui::messageBox(this, message, StringTable::text(IDS_VELUNOR_DESKTOP_WARNING), 0x30);
            // The row goes back into editing with what was typed.
            const int row = GetSelectedItem();
            // Delayed until control is back in the event loop, so the edit that is ending can
            // finish before a new one starts on the same row. The row is tested again because the
            // list may have changed by then.
            QTimer::singleShot(0, this, [this, row] {
                if (row >= 0 && row < GetItemCount())
                    EditItem(row);
            });
            return;
        }
        text = cleaned;
    }
    CCtrlListEditorView::OnEndEdit(text);
    if (!m_filling)
        emit masksChanged();
}

bool CFilterMaskList::DeleteItem(int index)
{
    // The answer tells whether the selection moved, not whether a row went.
    const int before = GetItemCount();
    const bool answer = CCtrlListEditorView::DeleteItem(index);
    // Comparing the counts reports a deletion exactly when a row has gone, for instance from 3
    // rows to 2, while the base class's answer still goes back to the caller unchanged.
    if (GetItemCount() < before && !m_filling)
        emit masksChanged();
    return answer;
}

// ---- File Options and Folder Options

CDP_FilterOptions::CDP_FilterOptions(bool folders, QWidget *parent)
    : CCtrlTab2DDlgPage(folders ? IDD_FOLDERS : IDD_FILES, parent)
    , m_folders(folders)
{
    auto *grid = new QGridLayout(this);
    m_check = new QCheckBox(
        folders ? QStringLiteral("&Show folders") : QStringLiteral("&Filter Shortcut targets"), this);
    pf::ui::setControlId(m_check, folders ? IDC_SHOW_FOLDERS : IDC_SHORTCUT_TARGETS);
    AddToolTip(m_check, folders ? IDC_SHOW_FOLDERS : IDC_SHORTCUT_TARGETS);
    grid->addWidget(m_check, 0, 0, 1, 2);
    m_include = new CFilterMaskList(this);
    m_include->SetCaption(folders ? QStringLiteral(" &Include folders") : QStringLiteral(" &Include files"));
    pf::ui::setControlId(m_include, folders ? IDC_FOLDER_INCLUDE : IDC_FILE_INCLUDE);
    AddToolTip(m_include, folders ? IDC_FOLDER_INCLUDE : IDC_FILE_INCLUDE);
    m_exclude = new CFilterMaskList(this);
    m_exclude->SetCaption(folders ? QStringLiteral(" &Exclude folders") : QStringLiteral(" &Exclude files"));
    pf::ui::setControlId(m_exclude, folders ? IDC_FOLDER_EXCLUDE : IDC_FILE_EXCLUDE);
    AddToolTip(m_exclude, folders ? IDC_FOLDER_EXCLUDE : IDC_FILE_EXCLUDE);
    grid->addWidget(m_include, 1, 0);
    grid->addWidget(m_exclude, 1, 1);
    grid->setRowStretch(1, 1);
    // clicked, unlike toggled, is not emitted by setChecked, so loading the check box in Refresh
    // does not mark the filter as modified.
    connect(m_check, &QCheckBox::clicked, this, &CDP_FilterOptions::OnCheck);
    connect(m_include, &CFilterMaskList::masksChanged, this, &CDP_FilterOptions::OnMasksChanged);
    connect(m_exclude, &CFilterMaskList::masksChanged, this, &CDP_FilterOptions::OnMasksChanged);
}

void CDP_FilterOptions::SetFilter(CZRO_Filter *filter)
{
    m_filter = filter;
    Refresh();
}

void CDP_FilterOptions::Refresh()
{
    // Without a filter the controls keep what they last showed; OnCheck and OnMasksChanged then
    // write nothing.
    if (!m_filter)
        return;
    m_check->setChecked(m_folders ? m_filter->showFolders() : m_filter->filterShortcutTargets());
    m_include->Fill(m_folders ? m_filter->folderIncludes() : m_filter->fileIncludes());
    m_exclude->Fill(m_folders ? m_filter->folderExcludes() : m_filter->fileExcludes());
    // Comes after the check box is loaded, because the folder lists take their enabled state from
    // it.
    ApplyEnabledState();
    m_bReady = true;
}

void CDP_FilterOptions::ApplyEnabledState()
{
    // The all-filter is shown but cannot be edited, so the check box and both lists are disabled
    // for it.
    const bool writable = m_filter && !m_filter->isAllFilter();
    m_check->setEnabled(writable);
    // On the folder page the masks matter while folders are shown, so clearing the check box greys
    // both lists. On the file page the check box has no influence on them.
    const bool lists = writable && (!m_folders || m_check->isChecked());
    m_include->setEnabled(lists);
    m_exclude->setEnabled(lists);
    m_include->EnableAllButtons(lists);
    m_exclude->EnableAllButtons(lists);
    // Runs after EnableAllButtons, so that for enabled lists the state chosen by UpdateButtons is
    // the one that stays.
    if (lists) {
        m_include->UpdateButtons();
        m_exclude->UpdateButtons();
    }
}

void CDP_FilterOptions::OnCheck()
{
    // The all-filter needs no test here: its check box is disabled and cannot be clicked.
    if (!m_filter)
        return;
    if (m_folders)
        m_filter->setShowFolders(m_check->isChecked());
    else
        m_filter->setFilterShortcutTargets(m_check->isChecked());
    m_filter->SetModified();
    ApplyEnabledState();
    OnDataChanged();
}

void CDP_FilterOptions::OnMasksChanged()
{
    // Both lists are stored whichever of them changed. The accessors return references, so the
    // assignments below replace the filter's own lists, and the all-filter has to be turned away
    // before them.
    if (!m_filter || m_filter->isAllFilter())
        return;
    (m_folders ? m_filter->folderIncludes() : m_filter->fileIncludes()) = m_include->Masks();
    (m_folders ? m_filter->folderExcludes() : m_filter->fileExcludes()) = m_exclude->Masks();
    m_filter->SetModified();
    OnDataChanged();
}

// ---- the groups that use the filter

CDP_FilterReferences::CDP_FilterReferences(QWidget *parent)
    : CCtrlTab2DDlgPage(IDD, parent)
{
    auto *grid = new QGridLayout(this);
    auto *label = new QLabel(QStringLiteral("This &Filter is used in the following Filter Groups"), this);
    grid->addWidget(label, 0, 0);
    m_list = new QTreeWidget(this);
    label->setBuddy(m_list);
    pf::ui::setControlId(m_list, IDC_LIST);
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels(
        { StringTable::text(IDS_SKIN_CABINETS_POS), StringTable::text(IDS_FILTER_GROUP_NAME_COLUMN) });
    m_list->header()->resizeSection(0, 30);
    m_list->header()->setStretchLastSection(true);
    grid->addWidget(m_list, 1, 0);
}

void CDP_FilterReferences::SetFilter(CZRO_Filter *filter)
{
    m_filter = filter;
    Refresh();
}

void CDP_FilterReferences::Refresh()
{
    // Cleared before the filter is tested, so a null filter leaves an empty list and not the
    // groups of the previous one.
    m_list->clear();
    if (!m_filter)
        return;
    int position = 0;
    for (const CZRO_FilterGroup *group : m_filter->groupRefs()) {
        auto *row = new QTreeWidgetItem(m_list);
        // Positions count from 1 and are padded to five characters, which lines the numbers up on
        // the right: 9 gets four leading spaces, 10 gets three.
        row->setText(0, QString::asprintf("%5d", ++position));
        row->setText(1, group->GetDisplayName());
        row->setIcon(1, smallStoreIcon(group));
    }
    m_bReady = true;
}

// ---- the set of pages

CFilterPages::CFilterPages(CZRO_Filter *filter, CCtrlTab2DDlg *dialog)
{
    m_files = new CDP_FilterOptions(false);
    m_folders = new CDP_FilterOptions(true);
    // Whether there is a references page is settled here by the first filter. A later refresh with
    // another filter neither adds nor drops it.
    if (!filter->isTemplate())
        m_references = new CDP_FilterReferences;
    refresh(filter);
    if (!dialog)
        return;
    m_inDialog = true;
    // New rows go behind those the dialog already has: with none, Settings becomes row 0 and
    // References row 1.
    int row = dialog->rowCount();
    dialog->InsertRow(row, QStringLiteral("Settings"), QStringLiteral("Filter Setup"));
    dialog->InsertPage(
        row, 0, QStringLiteral("File Options"), QStringLiteral("Filter setup for files"), m_files);
    dialog->InsertPage(
        row, 1, QStringLiteral("Folder Options"), QStringLiteral("Filter setup for folders"), m_folders);
    if (m_references) {
        ++row;
        dialog->InsertRow(row, QStringLiteral("References"), QStringLiteral("Usage listing"));
        dialog->InsertPage(
            row, 0, QStringLiteral("Filter Groups"), QStringLiteral("Filter Group listing"), m_references);
    }
}

CFilterPages::~CFilterPages()
{
    // Pages placed in a dialog are left to it. After removeFromDialog the pointers are null, so
    // these deletes do nothing.
    if (!m_inDialog) {
        delete m_files;
        delete m_folders;
        delete m_references;
    }
}

// Points the existing pages at another filter. The two option pages are used without a test, so
// this must not be called after removeFromDialog.
void CFilterPages::refresh(CZRO_Filter *filter)
{
    m_files->SetFilter(filter);
    m_folders->SetFilter(filter);
    if (m_references)
        m_references->SetFilter(filter);
}

void CFilterPages::refreshReferences()
{
    if (m_references)
        m_references->Refresh();
}

void CFilterPages::removeFromDialog(CCtrlTab2DDlg *dialog)
{
    // Does nothing for pages that were not placed in a dialog, so a repeated call has no effect.
    if (!dialog || !m_inDialog)
        return;
    // The dialog holds one object's pages at a time.
    dialog->RemoveAllPages(true);
    // The pages are out of this object's hands now. Dropping the pointers together with the flag
    // keeps the destructor from deleting them.
    m_files = m_folders = nullptr;
    m_references = nullptr;
    m_inDialog = false;
}

// ---- a group's Filters page

CDP_FilterGroup_Filters::CDP_FilterGroup_Filters(QWidget *parent)
    : CCtrlTab2DDlgPage(IDD, parent)
{
    auto *grid = new QGridLayout(this);
    auto *availableLabel = new QLabel(QStringLiteral("&Available filters"), this);
    grid->addWidget(availableLabel, 0, 0);
    m_available = new QListWidget(this);
    availableLabel->setBuddy(m_available);
    pf::ui::setControlId(m_available, IDC_AVAILABLE);
    m_available->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_available->setToolTip(QStringLiteral("List of  unassigned Filters "));
    grid->addWidget(m_available, 1, 0, 3, 1);
    m_add = new QPushButton(QStringLiteral("&>>"), this);
    pf::ui::setControlId(m_add, IDC_ADD);
    m_add->setToolTip(QStringLiteral("Adds selected unassigned Filters to the Filter Group"));
    m_remove = new QPushButton(QStringLiteral("&<<"), this);
    pf::ui::setControlId(m_remove, IDC_REMOVE);
    m_remove->setToolTip(QStringLiteral("Removes selected assigned Filters from Filter Group"));
    grid->addWidget(m_add, 1, 1, Qt::AlignBottom);
    grid->addWidget(m_remove, 2, 1, Qt::AlignTop);
    auto *header = new QHBoxLayout;
    auto *assignedLabel = new QLabel(QStringLiteral("A&ssigned filters"), this);
    header->addWidget(assignedLabel, 1);
    m_up = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_up->setToolTip(QStringLiteral("Move Up"));
    m_up->setAutoRaise(true);
    m_down = new QToolButton(this);
    m_down->setArrowType(Qt::DownArrow);
    m_down->setToolTip(QStringLiteral("Move Down"));
    m_down->setAutoRaise(true);
    header->addWidget(m_up);
    header->addWidget(m_down);
    grid->addLayout(header, 0, 2);
    m_assigned = new QListWidget(this);
    assignedLabel->setBuddy(m_assigned);
    pf::ui::setControlId(m_assigned, IDC_ASSIGNED);
    m_assigned->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_assigned->setToolTip(QStringLiteral("List of assigned Filters"));
    grid->addWidget(m_assigned, 1, 2, 3, 1);
    grid->setRowStretch(3, 1);
    connect(m_add, &QPushButton::clicked, this, &CDP_FilterGroup_Filters::OnAdd);
    connect(m_remove, &QPushButton::clicked, this, &CDP_FilterGroup_Filters::OnRemove);
    connect(m_up, &QToolButton::clicked, this, [this] { OnMove(-1); });
    connect(m_down, &QToolButton::clicked, this, [this] { OnMove(1); });
    // A choice in one list clears the other's.
    connect(m_available, &QListWidget::itemSelectionChanged, this, [this] {
        // Clearing the other list fires that list's own signal, but with an empty selection, so
        // the test for emptiness ends the exchange there. During a refill neither list touches the
        // other.
        if (!m_filling && !m_available->selectedItems().isEmpty())
            m_assigned->clearSelection();
        OnKickIdle();
    });
    connect(m_assigned, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_filling && !m_assigned->selectedItems().isEmpty())
            m_available->clearSelection();
        OnKickIdle();
    });
    connect(m_available, &QListWidget::itemDoubleClicked, this, [this] { OnAdd(); });
    connect(m_assigned, &QListWidget::itemDoubleClicked, this, [this] {
        if (m_assigned->count() >= 2)
            OnRemove();
    });
    // The page sees the lists' key presses first, which is how eventFilter gives Space and Alt
    // with an arrow key a meaning of their own.
    m_available->installEventFilter(this);
    m_assigned->installEventFilter(this);
}

void CDP_FilterGroup_Filters::SetGroup(CZRO_FilterGroup *group)
{
    m_group = group;
    Refresh();
}

QListWidgetItem *CDP_FilterGroup_Filters::AddRow(QListWidget *list, const CGuid &guid)
{
    // A guid the manager does not know still gets a row, without text or icon. That keeps the rows
    // of the assigned list in step with the group's guids, and OnMove relies on it when it passes
    // a row number to the group.
    CZRO_Filter *filter = m_group && m_group->owner() ? m_group->owner()->FindFilter(guid) : nullptr;
    auto *row = new QListWidgetItem(filter ? filter->GetDisplayName() : QString(), list);
    row->setData(Qt::UserRole, guid.Format());
    if (filter) {
        row->setToolTip(filter->GetTooltip());
        row->setIcon(smallStoreIcon(filter));
    }
    return row;
}

void CDP_FilterGroup_Filters::FillAssigned()
{
    m_assigned->clear();
    if (m_group)
        for (const CGuid &guid : m_group->filterGuids())
            AddRow(m_assigned, guid);
}

void CDP_FilterGroup_Filters::FillAvailable()
{
    m_available->clear();
    CZRO_FilterManager *manager = m_group ? m_group->owner() : nullptr;
    if (!manager)
        return;
    // Offers the manager's filters that the group lacks, in the manager's order. This is why a
    // removed filter returns to its usual place and not to the end.
    for (int i = 0; i < manager->filterCount(); ++i) {
        const CGuid guid = manager->filterAt(i)->objectGuid();
        if (!m_group->ContainsFilter(guid))
            AddRow(m_available, guid);
    }
}

void CDP_FilterGroup_Filters::Refresh()
{
    m_filling = true;
    FillAssigned();
    FillAvailable();
    m_filling = false;
    m_bReady = true;
    // The buttons are set once more after the refill, since the selection may be gone.
    OnKickIdle();
}

namespace {

CGuid guidOf(const QListWidgetItem *row)
{
    // A row whose text does not parse yields a default guid instead of failing.
    return CGuid::ParseText(row->data(Qt::UserRole).toString()).value_or(CGuid());
}

// Returns the selected rows in ascending order, which selectedItems() does not promise. OnAdd
// counts on that order when it takes rows out from the back.
QList<int> selectedRowsOf(const QListWidget *list)
{
    QList<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            rows << i;
    return rows;
}

} // namespace

void CDP_FilterGroup_Filters::OnAdd()
{
    const QList<int> rows = selectedRowsOf(m_available);
    if (!m_group || rows.isEmpty())
        return;
    m_filling = true;
    m_assigned->clearSelection();
    // Goes from the last row to the first, because takeItem shifts the rows behind it. With rows 1
    // and 3 selected, row 3 goes first and row 1 keeps its number. The group receives the filters
    // in this same order.
    for (auto i = rows.size(); i-- > 0;) {
        QListWidgetItem *row = m_available->item(rows[i]);
        const CGuid guid = guidOf(row);
        m_group->AddFilter(guid);
        // takeItem hands the item over to the caller, so it has to be deleted here; its guid was
        // read before that.
        delete m_available->takeItem(rows[i]);
    }
    // The assigned list as the group holds it now.
    FillAssigned();
    // Selects as many rows at the end as were added, taking new filters to be at the end of the
    // group. With 2 filters assigned and 2 added, rows 2 and 3 are selected. The test of i covers
    // a group that ended up with fewer rows than were chosen.
    for (int i = m_assigned->count() - int(rows.size()); i < m_assigned->count(); ++i)
        if (i >= 0)
            m_assigned->item(i)->setSelected(true);
    m_filling = false;
    m_available->setFocus();
    OnDataChanged();
    OnKickIdle();
}

void CDP_FilterGroup_Filters::OnRemove()
{
    const QList<int> rows = selectedRowsOf(m_assigned);
    // A single assigned filter cannot be removed, whichever way the command comes: button, Space
    // or double click.
    if (!m_group || m_assigned->count() < 2 || rows.isEmpty())
        return;
    std::vector<CGuid> removed;
    for (auto i = rows.size(); i-- > 0;) {
        const CGuid guid = guidOf(m_assigned->item(rows[i]));
        // The guids are collected before the refill, which destroys the rows they are read from.
        // They are needed afterwards to find the same filters in the available list and select
        // them.
        removed.push_back(guid);
        m_group->RemoveFilter(guid);
    }
    m_filling = true;
    FillAssigned();
    FillAvailable();
    for (int i = 0; i < m_available->count(); ++i)
        if (std::find(removed.begin(), removed.end(), guidOf(m_available->item(i))) != removed.end())
            m_available->item(i)->setSelected(true);
    m_filling = false;
    m_assigned->setFocus();
    OnDataChanged();
    OnKickIdle();
}

bool CDP_FilterGroup_Filters::OnMove(int delta)
{
    const QList<int> rows = selectedRowsOf(m_assigned);
    // MoveFilter changes the group as part of this test and is reached with exactly one row
    // selected. If it refuses, the list stays as it was and the user hears a beep.
    if (!m_group || rows.size() != 1 || !m_group->MoveFilter(rows.first(), delta)) {
        pf::ui::messageBeep(pf::ui::MB_ICONASTERISK);
        return false;
    }
    const int to = rows.first() + delta;
    m_filling = true;
    QListWidgetItem *row = m_assigned->takeItem(rows.first());
    // The position counts after the row has been taken out, so the same sum works both ways: row 1
    // moved by 1 goes in at 2, moved by -1 at 0. Moving the one item keeps its text, icon and guid
    // without a refill.
    m_assigned->insertItem(to, row);
    m_assigned->clearSelection();
    row->setSelected(true);
    m_assigned->setCurrentItem(row);
    m_filling = false;
    OnDataChanged();
    OnKickIdle();
    return true;
}

// Derives the state of all four buttons from the current selections, so it can be called at any
// time. With three assigned filters and the first selected, Up is off while Down and Remove are
// on. With a single assigned filter, Up, Down and Remove are all off.
void CDP_FilterGroup_Filters::OnKickIdle()
{
    const QList<int> rows = selectedRowsOf(m_assigned);
    m_up->setEnabled(rows.size() == 1 && rows.first() > 0);
    m_down->setEnabled(rows.size() == 1 && rows.first() < m_assigned->count() - 1);
    m_add->setEnabled(!m_available->selectedItems().isEmpty());
    m_remove->setEnabled(!rows.isEmpty() && m_assigned->count() >= 2);
}

bool CDP_FilterGroup_Filters::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Other modifier bits are masked out, since arrow keys may carry the keypad bit on some
        // platforms and would then fail the exact comparison below.
        const Qt::KeyboardModifiers mods
            = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (watched == m_assigned && mods == Qt::AltModifier
            && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            OnMove(key->key() == Qt::Key_Up ? -1 : 1);
            // The key counts as handled even if the move was refused, so the list does not also
            // change its current row.
            return true;
        }
        if (mods == Qt::NoModifier && key->key() == Qt::Key_Space) {
            if (watched == m_available)
                OnAdd();
            else
                OnRemove();
            return true;
        }
    }
    return CCtrlTab2DDlgPage::eventFilter(watched, event);
}

CFilterGroupPages::CFilterGroupPages(CZRO_FilterGroup *group, CCtrlTab2DDlg *dialog)
{
    // Ownership follows the same rule as in CFilterPages: the page belongs to the dialog once
    // inserted, and to this object otherwise.
    m_filters = new CDP_FilterGroup_Filters;
    refresh(group);
    if (!dialog)
        return;
    m_inDialog = true;
    const int row = dialog->rowCount();
    dialog->InsertRow(row, QStringLiteral("Settings"), QStringLiteral("Filter Group setup"));
    dialog->InsertPage(row, 0, QStringLiteral("Filters"), QStringLiteral("Filter Group setup"), m_filters);
}

CFilterGroupPages::~CFilterGroupPages()
{
    if (!m_inDialog)
        delete m_filters;
}

void CFilterGroupPages::refresh(CZRO_FilterGroup *group)
{
    // Needs the page, so it must not be called after removeFromDialog.
    m_filters->SetGroup(group);
}

void CFilterGroupPages::removeFromDialog(CCtrlTab2DDlg *dialog)
{
    if (!dialog || !m_inDialog)
        return;
    dialog->RemoveAllPages(true);
    // With the pointer null and the flag reset, the destructor has nothing left to delete.
    m_filters = nullptr;
    m_inDialog = false;
}

void RegisterFilterPages()
{
    // The factory passes the dialog on as it comes, and a null dialog gives pages that stand
    // alone. The caller owns the returned object.
    CZRO_FilterGroup::setPagesFactory([](CZRO_FilterGroup *group, CCtrlTab2DDlg *dialog) {
        return std::unique_ptr<IFilterGroupPages>(std::make_unique<CFilterGroupPages>(group, dialog));
    });
    CZRO_Filter::setPagesFactory([](CZRO_Filter *filter, CCtrlTab2DDlg *dialog) {
        return std::unique_ptr<IFilterPages>(std::make_unique<CFilterPages>(filter, dialog));
    });
}
