/*
 * Edits the history size, the on/off switch and a tree of event flags in the copies the page was
 * given. The tree comes from a fixed table, where a row's flag is also its index into the copies'
 * events. User input is written to the copies at once and reported through OnDataChanged, while
 * refresh goes the other way and sets the controls from the copies. As refresh raises the same
 * signals as the user, m_filling tells the handlers to ignore them.
 */
#include "desktop/states/ui/DP_Options_History.h"

#include "desktop/states/ui/OptionPageControls.h"
#include "platform/ui/ControlId.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QSpinBox>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int flagRole = Qt::UserRole;
// The low bit is set, so such an event also reads as checked; the whole value is compared to find
// the rows that are locked.
constexpr pf::i32 alwaysOn = 0x00010001;

// One row of the tree. The parent is named by its flag and not by its place in the table, so rows
// can be regrouped without renumbering, as long as a parent stands above its children.
struct EventRow
{
    int parent; // flag of the parent row; -1 at the top
    int flag;
    const char *text;
};
// In the page's order; flags 7 to 9 have no row.
constexpr EventRow eventRows[] = { { -1, 0, "Main Window setup changes" },
    { 0, 1, "State, size and position" }, { 0, 2, "Toolbars, Menu Bar, Status Bar" },
    { -1, 3, "View setup changes" }, { 3, 4, "Caption visibility" },
    { 3, 5, "Size, visibility and position" }, { -1, 6, "Panel setup changes" },
    { 6, 10, "ListView setup changes" }, { 10, 11, "Type" }, { 10, 12, "Changes to/from \"Extended Mode\"" },
    { 10, 13, "Item selection" }, { 6, 14, "Tab setup changes" }, { 14, 17, "Style" }, { 14, 16, "Size" },
    { 14, 15, "Visibility" }, { 6, 18, "Filter setup changes" }, { 18, 19, "Visibility" },
    { 18, 20, "Filters enabled/disabled" }, { 18, 21, "Switch between \"Manual Mode\" and \"Tab Mode\"" },
    { 18, 22, "Change to a Filter or a Filter Group" }, { 18, 23, "Tab selection" },
    { 18, 24, "Filter Bar positions in \"Manual Mode\"" }, { 18, 25, "Manual Filter entries" },
    { -1, 26, "Always enabled (not changeable)" }, { 26, 27, "Cabinet-, Drawer-, Section selections" },
    { 26, 28, "Folder selection" }, { 26, 29, "\"Current Desktop\" dialog changes" },
    { 26, 30, "State selection" } };

} // namespace

// The copies are not owned; the page writes into them for as long as it is in use.
CDP_Options_History::CDP_Options_History(CZRO_HistoryOptions::Copies *copies)
    : CCtrlTab2DDlgPage(templateId, nullptr, true)
    , m_copies(copies)
{
}

bool CDP_Options_History::OnInitDialog()
{
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_size = new QSpinBox;
    pf::ui::setControlId(m_size, IDC_SIZE);
    m_size->setRange(10, 250);
    form->addRow(QStringLiteral("&History size:"), m_size);
    m_on = new QComboBox;
    pf::ui::setControlId(m_on, IDC_ON);
    m_on->addItems({ QStringLiteral("History disabled"), QStringLiteral("History enabled") });
    form->addRow(m_on);
    layout->addLayout(form);
    auto *bar = new QToolBar;
    for (auto [id, text] : { std::pair { int(SelectAll), "Selects all options (Ctrl + S)" },
             { int(DeselectAll), "Deselects all options (Ctrl + U)" },
             { int(CollapseAll), "Collapses the tree (Ctrl + C)" },
             { int(ExpandAll), "Expands the tree (Ctrl + E)" } }) {
        // The button shows the first word of its tooltip, so "Expands the tree (Ctrl + E)" becomes
        // "Expands". Changing the start of a tooltip changes the button too.
        QAction *a = bar->addAction(QString::fromLatin1(text).section(QLatin1Char(' '), 0, 0));
        a->setObjectName(QString::number(id));
        a->setToolTip(QString::fromLatin1(text));
        // The id is copied into a capture of its own, as the loop variable is gone by the time the
        // action is triggered.
        connect(a, &QAction::triggered, this, [this, id = id] { RunCommand(id); });
    }
    layout->addWidget(bar, 0, Qt::AlignRight);
    m_tree = new QTreeWidget;
    pf::ui::setControlId(m_tree, IDC_TREE);
    m_tree->setHeaderHidden(true);
    layout->addWidget(m_tree, 1);
    // Must come before the itemChanged connection: build does not set m_filling, and a half-made
    // row would be handled as a click on flag 0.
    build();
    connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) {
        if (m_filling || !m_copies)
            return;
        const int flag = item->data(0, flagRole).toInt();
        if (item->childCount() > 0 || m_copies->events[size_t(flag)] == alwaysOn)
            return;
        // Only a leaf row that is not locked gets here. The refresh after it works out the check
        // marks of the rows above.
        m_copies->events[size_t(flag)] = item->checkState(0) == Qt::Checked ? 1 : 0;
        refresh();
        OnDataChanged(0);
    });
    connect(m_size, &QSpinBox::valueChanged, this, [this](int size) {
        // Equal values are skipped, so the page is not reported as changed when nothing differs.
        if (m_filling || !m_copies || m_copies->size == size)
            return;
        m_copies->size = size;
        OnDataChanged(0);
    });
    // Unlike currentIndexChanged, activated is raised only by the user's choice. The index is
    // stored as it is: 0 for disabled, 1 for enabled.
    connect(m_on, &QComboBox::activated, this, [this](int index) {
        if (m_filling || !m_copies || m_copies->on == index)
            return;
        m_copies->on = index;
        OnDataChanged(0);
    });
    AddIdToolTips(this, { IDC_ON, IDC_SIZE });
    // Fills the controls under m_filling before the page is marked ready, so opening the page does
    // not count as a change.
    refresh();
    m_bReady = true;
    return true;
}

void CDP_Options_History::build()
{
    std::map<int, QTreeWidgetItem *> byFlag;
    for (const EventRow &row : eventRows) {
        // Looks up a row made earlier in this loop. A parent missing from the map would give a
        // null pointer, and the new item would belong to no tree.
        auto *item = row.parent < 0 ? new QTreeWidgetItem(m_tree) : new QTreeWidgetItem(byFlag[row.parent]);
        item->setText(0, QString::fromUtf8(row.text));
        item->setData(0, flagRole, row.flag);
        byFlag[row.flag] = item;
    }
    m_tree->expandAll();
}

// Flags without a row, such as 7 to 9, give null. Flag 0 is a real row here, the first one.
QTreeWidgetItem *CDP_Options_History::itemOf(int flag) const
{
    if (!m_tree)
        return nullptr;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if ((*it)->data(0, flagRole).toInt() == flag)
            return *it;
    return nullptr;
}

void CDP_Options_History::refresh()
{
    // The tree is the last control OnInitDialog creates, so once it exists the size and on/off
    // controls exist too.
    if (!m_tree || !m_copies)
        return;
    m_filling = true;
    // Only the display is limited: a stored size outside the range stays in the copies until the
    // user changes the number.
    m_size->setValue(CZRO_HistoryOptions::clampSize(m_copies->size));
    m_on->setCurrentIndex(m_copies->on ? 1 : 0);
    // Leaves first, then each parent from its children.
    const std::function<Qt::CheckState(QTreeWidgetItem *)> update = [&](QTreeWidgetItem *item) {
        const int flag = item->data(0, flagRole).toInt();
        const pf::i32 value = m_copies->events[size_t(flag)];
        // Automatic tristate is not among the flags, so Qt does not pass check marks between
        // parents and children; this function sets each of them.
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
        // A disabled row can't be toggled, which is what keeps the locked events on.
        if (value == alwaysOn)
            flags &= ~Qt::ItemIsEnabled;
        item->setFlags(flags);
        if (item->childCount() == 0) {
            // Only the lowest bit decides, so both 1 and the locked value 0x00010001 show as
            // checked.
            const Qt::CheckState s = (value & 1) ? Qt::Checked : Qt::Unchecked;
            item->setCheckState(0, s);
            return s;
        }
        int on = 0, off = 0;
        for (int i = 0; i < item->childCount(); ++i) {
            const Qt::CheckState s = update(item->child(i));
            on += s == Qt::Checked;
            off += s == Qt::Unchecked;
        }
        const Qt::CheckState s = off == 0 ? Qt::Checked : on == 0 ? Qt::Unchecked : Qt::PartiallyChecked;
        item->setCheckState(0, s);
        return s;
    };
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        update(m_tree->topLevelItem(i));
    m_filling = false;
}

void CDP_Options_History::LoadFromCopies()
{
    // Restored afterwards and not simply set, as the copies may be loaded before the controls
    // exist; refresh then returns at once.
    const bool ready = m_bReady;
    m_bReady = false;
    refresh();
    m_bChanged = false;
    m_bReady = ready;
}

// Shared by the toolbar buttons and the keyboard. Selecting and deselecting change the copies and
// report it; collapsing and expanding only alter the view and report nothing.
void CDP_Options_History::RunCommand(int command)
{
    if (!m_copies || !m_tree)
        return;
    switch (command) {
    case SelectAll:
    case DeselectAll:
        // Covers every flag from 0 to 25, including parents and the flags without a row.
        for (int i = 0; i < 26; ++i)
            m_copies->events[size_t(i)] = command == SelectAll ? 1 : 0;
        // Flags 26 to 30 get the locked value for both commands, so "Deselects all" can't turn
        // them off.
        for (int i = 26; i < 31; ++i)
            m_copies->events[size_t(i)] = alwaysOn;
        refresh();
        OnDataChanged(0);
        break;
    case CollapseAll:
        m_tree->collapseAll();
        break;
    case ExpandAll:
        m_tree->expandAll();
        break;
    default:
        break;
    }
}

void CDP_Options_History::keyPressEvent(QKeyEvent *event)
{
    // The modifiers must be Ctrl alone; Ctrl+Shift+S goes on to the base class. A key gets here
    // only if the focused control did not use it.
    if (event->modifiers() == Qt::ControlModifier) {
        const int command = event->key() == Qt::Key_S ? SelectAll
            : event->key() == Qt::Key_U               ? DeselectAll
            : event->key() == Qt::Key_C               ? CollapseAll
            : event->key() == Qt::Key_E               ? ExpandAll
                                                      : 0;
        // 0 stands for no match, so no command id may be 0.
        if (command) {
            RunCommand(command);
            event->accept();
            return;
        }
    }
    CCtrlTab2DDlgPage::keyPressEvent(event);
}
