/*
 * Shows an archive's entries in a sortable list and keeps their marks in step with the selected
 * rows. OnInitDialog builds the widgets, lets fill() turn the entry list into rows, and only then
 * connects the signals. From there a changed selection, whether by mouse, key or tool command,
 * ends in onSelectionChanged(), which rewrites the marks, the counts, the status texts and the
 * state of OK. Rows keep plain pointers to their entries and to the page's sort column, so the
 * entry list must stay alive while the page is in use.
 */
#include "archive/shell/ui/PP_ArchiveContext.h"

#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALStorage.h"
#include "archive/shell/ArchiveFolder.h"
#include "archive/shell/ArchiveHelpers.h"
#include "archive/shell/ArchiveItemId.h"
#include "archive/shell/ui/PP_ZipComment.h"
#include "platform/shell/FileTypes.h"
#include "platform/shell/gui/FileIcons.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/ArchiveShell.h"
#include "strings/VrArchive.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using pf::loadString;
using pf::u32;

namespace {

constexpr int kEntryRole = Qt::UserRole + 1;
// The selection tools beside Select All (2000).
constexpr int kDeselectAll = 40068, kInvertSelection = 40069;

// Ties a list row to the entry whose mark it drives, and to an item ID built from that entry,
// which supplies size, time, ratio and the folder flag. The entry is not owned. The sort column is
// read through a pointer to the page's member, so a new column takes effect in all rows without
// touching them.
class EntryRow : public QTreeWidgetItem
{
public:
    EntryRow(ALEntry *entry, pf::shell::IdList item, const int *sortColumn)
        : m_entry(entry)
        , m_item(std::move(item))
        , m_sortColumn(sortColumn)
    {
    }
    ALEntry *entry() const { return m_entry; }
    const pf::u8 *item() const { return m_item.data(); }
    bool folder() const { return ArchiveItem::isFolder(item()); }

    // Orders folders before files, then files by the sort column, then by name without regard to
    // case. Folders are compared by name whatever the column, since their other cells are mostly
    // blank. A descending sort swaps the operands, so it also moves the folders to the end.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const auto &o = static_cast<const EntryRow &>(other);
        if (folder() != o.folder())
            return folder();
        const int column = *m_sortColumn;
        int c = 0;
        if (!folder()) {
            switch (column) {
            case 1:
                c = compare(pf::i32(ArchiveItem::size(item())), pf::i32(ArchiveItem::size(o.item())));
                break;
            case 3:
                c = compare(ArchiveItem::fileTime(item()), ArchiveItem::fileTime(o.item()));
                break;
            case 4:
                c = compare(ratioValue(), o.ratioValue());
                break;
            // These columns have no number behind them here and are compared by the text they
            // show.
            case 2:
            case 5:
            case 6:
                c = text(column).compare(o.text(column), Qt::CaseInsensitive);
                break;
            default:
                break;
            }
        }
        if (c == 0)
            c = text(0).compare(o.text(0), Qt::CaseInsensitive);
        return c < 0;
    }

private:
    template <class T> static int compare(T a, T b) { return a < b ? -1 : (b < a ? 1 : 0); }
    // Turns the stored ratio round for sorting: 30 becomes 70, and 100 becomes 0. A negative ratio
    // also counts as 0, so such entries sort together with those at 100.
    int ratioValue() const
    {
        const int r = ArchiveItem::ratio(item());
        return r < 0 ? 0 : 100 - r;
    }
    ALEntry *m_entry;
    pf::shell::IdList m_item;
    const int *m_sortColumn; // the page's
};

// The file manager's icon of a name (as a normal file of that name) or of a
// folder.
QIcon entryIcon(const QString &name, bool folder)
{
    pf::shell::FileIcons &icons = pf::shell::FileIcons::instance();
    if (folder)
        return icons.icon(icons.closedFolderIndex());
    pf::shell::FileInfo info;
    icons.fileInfo(name, false, pf::shell::shgfi::ICON | pf::shell::shgfi::USEFILEATTRIBUTES, &info);
    return info.icon;
}

} // namespace

CPP_ArchiveContext::CPP_ArchiveContext()
    : CArchivePage(loadString(IDS_PAGE_CONTENT))
{
    setObjectName(QStringLiteral("225"));
}

// The order matters: fill() writes to the list and finds the status labels by object name, so all
// of them must exist before it runs.
void CPP_ArchiveContext::OnInitDialog()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(heading(1230, loadString(IDS_CONTENT_HEADING)), 1);
    struct Tool
    {
        int id;
        const char *tip;
        Qt::Key key;
    };
    for (const Tool &t : { Tool { 2000, "Select All (Ctrl+A)", Qt::Key_A },
             Tool { kDeselectAll, "Deselect All (Ctrl+D)", Qt::Key_D },
             Tool { kInvertSelection, "Switch Selection (Ctrl+S)", Qt::Key_S } }) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::number(t.id));
        b->setAutoRaise(true);
        b->setToolTip(QLatin1String(t.tip));
        // The button text is the tip up to the bracket: "Select All (Ctrl+A)" gives "Select All".
        b->setText(QLatin1String(t.tip).left(QLatin1String(t.tip).indexOf(QLatin1Char('('))).trimmed());
        const int id = t.id;
        connect(b, &QToolButton::clicked, this, [this, id] { OnCommand(id); });
        auto *s = new QShortcut(QKeySequence(Qt::CTRL | t.key), this);
        // Limits the keys to the time when the focus is in this page or one of its children, so
        // the other pages of the sheet keep their own Ctrl+A, Ctrl+D and Ctrl+S.
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, [this, id] { OnCommand(id); });
        top->addWidget(b);
    }
    layout->addLayout(top);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("1229"));
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setHeaderLabels({ loadString(IDS_COL_FILE_NAME), loadString(IDS_COL_SIZE),
        loadString(IDS_COL_TYPE), loadString(IDS_COL_MODIFIED), loadString(IDS_COL_RATIO),
        loadString(IDS_COL_METHOD), loadString(IDS_COL_ATTRIBUTES) });
    // The widget's own sorting stays off; the header only shows the arrow and reports clicks, and
    // SortBy() does the work.
    m_list->header()->setSortIndicatorShown(true);
    m_list->header()->setSectionsClickable(true);
    layout->addWidget(m_list, 1);
    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("1"));
    m_status->setSizeGripEnabled(false);
    auto *part0 = new QLabel(this);
    part0->setObjectName(QStringLiteral("part0"));
    auto *part1 = new QLabel(this);
    part1->setObjectName(QStringLiteral("part1"));
    m_status->addWidget(part0, 1);
    m_status->addWidget(part1, 1);
    layout->addWidget(m_status);
    // Filled before the connections below, so selecting the marked rows does not come back as a
    // change and rewrite the marks it was read from.
    fill();
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { onSelectionChanged(); });
    connect(m_list->header(), &QHeaderView::sectionClicked, this, [this](int c) { SortBy(c); });
    QApplication::restoreOverrideCursor();
}

// Builds the rows, sorts them and selects those whose entries are already marked. Without an entry
// list the page stays empty with zero totals.
void CPP_ArchiveContext::fill()
{
    m_bFilling = true;
    m_nTotalBytes = m_nSelectedBytes = 0;
    m_nSelectedCount = 0;
    const QString folderType = pf::shell::typeNameOfName(QStringLiteral("folder"), true);
    // Rows go in at once and are selected by one range list: row by row, a
    // list of thousands of entries took seconds.
    QList<QTreeWidgetItem *> rows;
    if (m_pEntries) {
        for (ALEntry *e = m_pEntries->GetFirstEntry(); e; e = e->GetNextEntry()) {
            const QByteArray name(e->m_storage->m_name.GetSafeName());
            auto *row = new EntryRow(e, ArchiveItem::fromEntry(*e, QByteArrayView(name)), &m_nSortColumn);
            row->setText(0, QString::fromUtf8(name));
            // A folder row shows its type only.
            for (int c = 1; c < 7; ++c) {
                QString t;
                if (!row->folder() || c == 2)
                    CArchiveFolder::ItemColumnText(row->item(), c, folderType, &t);
                row->setText(c, t);
            }
            row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            row->setTextAlignment(6, Qt::AlignRight | Qt::AlignVCenter);
            row->setIcon(0, entryIcon(QString::fromUtf8(name), row->folder()));
            rows.append(row);
            // Every row counts as selected until the selection first changes.
            ++m_nSelectedCount;
            if (!row->folder()) {
                m_nTotalBytes += ArchiveItem::size(row->item());
                m_nSelectedBytes += ArchiveItem::size(row->item());
            }
        }
    }
    m_list->addTopLevelItems(rows);
    // A negative column means that nothing has been sorted yet; the first filling starts with
    // ascending names.
    if (m_nSortColumn < 0) {
        m_nSortColumn = 0;
        m_bAscending = true;
    }
    sort();
    // Runs after the sort, so the ranges follow the order shown and neighbouring marked rows merge
    // into few ranges.
    selectRows([](QTreeWidgetItem *row) { return static_cast<EntryRow *>(row)->entry()->GetMark() != 0; });
    m_bFilling = false;
    // The columns are at least as wide as their titles and texts need, so
    // dates and titles are not cut; a long name may take up to half the list.
    const int widths[] = { 120, 60, 110, 108, 70, 80, 65 };
    for (int c = 0; c < 7; ++c) {
        m_list->resizeColumnToContents(c);
        int w = std::max(widths[c], m_list->columnWidth(c));
        // The cap for the name column is 2 * 120 + 60 = 300: a name needing 450 gets 300, one
        // needing 90 gets the minimum of 120.
        if (c == 0)
            w = std::min(w, std::max(widths[0], 2 * widths[0] + widths[1]));
        m_list->setColumnWidth(c, w);
    }
    // NoUpdate gives the keyboard a starting row without replacing the selection just made.
    if (m_list->topLevelItemCount())
        m_list->setCurrentItem(m_list->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    updateStatus();
}

// Collects neighbouring wanted rows into ranges and replaces the selection in one step: with rows
// 0, 1 and 3 wanted the ranges are 0-1 and 3-3. All answers are gathered before the selection
// changes, which is what lets the invert command ask for isSelected(). The row that ends a run is
// asked twice, so `wanted` must have no side effects.
void CPP_ArchiveContext::selectRows(const std::function<bool(QTreeWidgetItem *)> &wanted)
{
    QItemSelection selection;
    QAbstractItemModel *model = m_list->model();
    const int count = m_list->topLevelItemCount();
    for (int i = 0; i < count;) {
        if (!wanted(m_list->topLevelItem(i))) {
            ++i;
            continue;
        }
        int end = i;
        while (end + 1 < count && wanted(m_list->topLevelItem(end + 1)))
            ++end;
        // The range covers all columns, so whole rows are selected and not just the name cells.
        selection.append(
            QItemSelectionRange(model->index(i, 0), model->index(end, model->columnCount() - 1)));
        i = end + 1;
    }
    m_list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void CPP_ArchiveContext::sort()
{
    m_list->sortItems(m_nSortColumn, m_bAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    m_list->header()->setSortIndicator(
        m_nSortColumn, m_bAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void CPP_ArchiveContext::SortBy(int column)
{
    // Must be worked out before the column is stored. A click on the current column flips the
    // direction, and a click on another starts ascending: from column 1 ascending, clicking 1
    // gives descending, clicking 3 gives ascending.
    m_bAscending = column != m_nSortColumn || !m_bAscending;
    m_nSortColumn = column;
    sort();
}

// Walks all rows and recounts from zero instead of tracking differences, so marks, count and bytes
// cannot drift from the selection. Folders add to the count but not to the bytes.
void CPP_ArchiveContext::onSelectionChanged()
{
    if (m_bFilling)
        return;
    m_nSelectedCount = 0;
    m_nSelectedBytes = 0;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        auto *row = static_cast<EntryRow *>(m_list->topLevelItem(i));
        const bool on = row->isSelected();
        if (on) {
            row->entry()->SetMark();
            ++m_nSelectedCount;
            if (!row->folder())
                m_nSelectedBytes += ArchiveItem::size(row->item());
        } else {
            row->entry()->ClearMark();
        }
    }
    updateStatus();
    // The page may be without a sheet or the sheet without this button; the marks are updated
    // either way.
    if (sheet())
        if (QPushButton *ok = sheet()->button(1))
            ok->setEnabled(m_nSelectedCount > 0);
}

void CPP_ArchiveContext::OnCommand(int id)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (id == 2000) {
        m_list->selectAll();
    } else if (id == kDeselectAll) {
        m_list->clearSelection();
    } else if (id == kInvertSelection) {
        selectRows([](QTreeWidgetItem *row) { return !row->isSelected(); });
    }
    // The list signals only a real change. Calling the handler here also covers a command that
    // alters nothing, such as Select All with all rows already selected, so marks and counts still
    // get written.
    onSelectionChanged();
    m_list->setFocus();
    QApplication::restoreOverrideCursor();
}

QString CPP_ArchiveContext::selectedText() const
{
    return fillText(loadString(IDS_CONTENT_SELECTED),
        { GroupThousands(QString::number(m_nSelectedCount)),
            GroupThousands(QString::number(m_nSelectedBytes)) });
}

// Can be asked before the page is initialised; the count is then 0.
QString CPP_ArchiveContext::totalText() const
{
    const int count = m_list ? m_list->topLevelItemCount() : 0;
    return fillText(loadString(IDS_CONTENT_TOTAL),
        { GroupThousands(QString::number(count)), GroupThousands(QString::number(m_nTotalBytes)) });
}

// Finds the labels by the names given in OnInitDialog; a renamed label would silently stop
// updating.
void CPP_ArchiveContext::updateStatus()
{
    if (auto *l = m_status->findChild<QLabel *>(QStringLiteral("part0")))
        l->setText(selectedText());
    if (auto *l = m_status->findChild<QLabel *>(QStringLiteral("part1")))
        l->setText(totalText());
}
