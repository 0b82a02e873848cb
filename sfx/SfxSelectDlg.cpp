/*
 * Shows the archive's entries as rows that point back to them, sorts the rows and turns the
 * selection into marks. fill() creates the rows, sorts them by name and selects those already
 * marked. Header clicks reach SortBy(), which stores the column in a property of the list; the
 * rows' operator< reads it there and passes the decision to Compare(). The marks change in
 * accept() alone, so leaving by Cancel needs no undo.
 */
#include "sfx/SfxSelectDlg.h"

#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALStorage.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

bool isFolder(const ALEntry &e)
{
    return e.m_storage && e.m_storage->m_attributes.Directory();
}

QString nameOf(const ALEntry &e)
{
    // The name as the engine decoded it (UTF-8, or CP437 read into UTF-8).
    return e.m_storage ? QString::fromUtf8(e.m_storage->m_name.GetSafeName()) : QString();
}

QString modifiedText(const ALTimeDate &t)
{
    // Seconds are not shown, so two rows with the same text can still sort apart by time.
    const QDateTime when(QDate(t.m_year, t.m_month, t.m_day), QTime(t.m_hour, t.m_minute));
    const QLocale locale;
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + locale.toString(when.time(), QLocale::ShortFormat);
}

// Items compare through the dialog's rule; before the first header click the
// list is in plain name order.
class EntryItem : public QTreeWidgetItem
{
public:
    EntryItem(QTreeWidget *list, ALEntry *entry)
        : QTreeWidgetItem(list)
        , m_entry(entry)
    {
    }
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const auto &o = static_cast<const EntryItem &>(other);
        // Read from the property and not from the tree's sort column: the first sort runs on
        // column 0 too, but must not put folders first as Compare() does.
        const int column = treeWidget()->property("vrSortColumn").toInt();
        if (column < 0)
            return nameOf(*m_entry).compare(nameOf(*o.m_entry), Qt::CaseInsensitive) < 0;
        return CSfxSelectDlg::Compare(*m_entry, *o.m_entry, column) < 0;
    }
    ALEntry *m_entry;
};

} // namespace

CSfxSelectDlg::CSfxSelectDlg(ALEntryList &entries, int &sortColumn, int &sortAscending, QWidget *parent)
    : CSfxDialog(parent, QStringLiteral("Velunor Archive UnZIP - Select files to extract"))
    , m_entries(entries)
    , m_sortColumn(sortColumn)
    , m_sortAscending(sortAscending)
{
    m_list = new QTreeWidget;
    m_list->setObjectName(QStringLiteral("1001"));
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setColumnCount(3);
    m_list->setHeaderLabels(
        { QStringLiteral("File Name"), QStringLiteral("Size"), QStringLiteral("Modified") });
    m_list->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    m_list->header()->setSectionsClickable(true);
    m_list->header()->setStretchLastSection(false);
    // Set before fill() sorts. A missing property would read as 0 and select the folders-first
    // order.
    m_list->setProperty("vrSortColumn", -1);
    m_list->setMinimumSize(440, 340);
    connect(m_list->header(), &QHeaderView::sectionClicked, this, &CSfxSelectDlg::SortBy);

    auto *buttons = new QVBoxLayout;
    auto button = [&](const char *text, const char *name, auto action) {
        auto *b = new QPushButton(QString::fromLatin1(text));
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, action);
        buttons->addWidget(b);
        return b;
    };
    button("OK", "1", [this] { accept(); })->setDefault(true);
    button("Cancel", "2", [this] { reject(); });
    buttons->addStretch(1);
    auto all = [this](int how) {
        for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = m_list->topLevelItem(i);
            // how: 0 deselects, 1 selects, 2 inverts.
            item->setSelected(how == 2 ? !item->isSelected() : how == 1);
        }
        m_list->setFocus();
    };
    // The helper is captured by copy, since the constructor's local is gone when the click comes.
    button("Select All", "1008", [all] { all(1); });
    button("Deselect All", "1010", [all] { all(0); });
    button("Invert Sel", "1009", [all] { all(2); });

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    fill();
    m_list->setFocus();
}

QString CSfxSelectDlg::SizeText(long size)
{
    if (size <= 0)
        return QStringLiteral("0 bytes");
    // With a comma as separator, 1263000 bytes give 1233 + 1 = 1234; at i = 1 three digits remain,
    // so the text is "1,234 KB".
    const QString digits = QString::number(size / 1024 + 1);
    QString separator = QLocale().groupSeparator();
    if (separator.isEmpty())
        separator = QStringLiteral(",");
    QString text;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += separator;
        text += digits[i];
    }
    return text + QStringLiteral(" KB");
}

int CSfxSelectDlg::Compare(const ALEntry &a, const ALEntry &b, int column)
{
    const bool fa = isFolder(a);
    const bool fb = isFolder(b);
    if (column < 0 || column > 2)
        return 0;
    if (fa != fb)
        return fa ? -1 : 1;
    auto byName = [&] {
        const int c = nameOf(a).compare(nameOf(b), Qt::CaseInsensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    };
    // fa equals fb here, so two folders compare by name whichever column is asked for.
    if (column == 0 || fa)
        return byName();
    if (column == 1) {
        const long sa = a.m_storage->GetSize();
        const long sb = b.m_storage->GetSize();
        // Compared rather than subtracted, as a difference of two longs may not fit the int
        // result.
        return sa != sb ? (sa < sb ? -1 : 1) : byName();
    }
    const int c = a.m_storage->m_timeDate.Compare(b.m_storage->m_timeDate);
    return c != 0 ? (c < 0 ? -1 : 1) : byName();
}

void CSfxSelectDlg::fill()
{
    for (ALEntry *e = m_entries.GetFirstEntry(); e; e = e->GetNextEntry()) {
        auto *item = new EntryItem(m_list, e);
        item->setText(0, nameOf(*e));
        if (!isFolder(*e)) {
            item->setText(1, SizeText(e->m_storage->GetSize()));
            item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            item->setText(2, modifiedText(e->m_storage->m_timeDate));
        }
    }
    m_list->sortItems(0, Qt::AscendingOrder);
    m_list->header()->setSortIndicatorShown(false);
    // Selection after sorting: the items keep their entries.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        auto *item = static_cast<EntryItem *>(m_list->topLevelItem(i));
        item->setSelected(item->m_entry->GetMark() != 0);
    }
    // Gives the keyboard a starting row without changing the selection just restored.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    // 440 - 168 - 4 = 268 pixels for the name; 168 is the 60 + 108 of the other two columns.
    const int width = std::max(120, m_list->minimumWidth() - 168 - 4);
    m_list->setColumnWidth(0, width);
    m_list->setColumnWidth(1, 60);
    m_list->setColumnWidth(2, 108);
}

void CSfxSelectDlg::SortBy(int column)
{
    // The state outlives the dialog, so the first click on the column used last time already turns
    // the order.
    if (column == m_sortColumn) {
        m_sortAscending = !m_sortAscending;
    } else {
        m_sortColumn = column;
        m_sortAscending = 1;
    }
    // Has to precede sortItems(), whose comparisons read it.
    m_list->setProperty("vrSortColumn", column);
    const Qt::SortOrder order = m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder;
    // Descending reverses the whole comparison, so folders then come last.
    m_list->sortItems(column, order);
    m_list->header()->setSortIndicatorShown(true);
    m_list->header()->setSortIndicator(column, order);
}

void CSfxSelectDlg::accept()
{
    // Clearing must come before the loop, or it would wipe the marks just set.
    m_entries.ClearMarks(nullptr);
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        auto *item = static_cast<EntryItem *>(m_list->topLevelItem(i));
        if (item->isSelected())
            item->m_entry->SetMark();
    }
    CSfxDialog::accept();
}
