// The headline list: a flat model over the rows the owner fills, a view
// whose delegate draws the weight and the colour of each row, and the
// delayed selection reports.
#include "links/feeds/ui/HeadlineListCtrl.h"

#include "links/feeds/LinkSettings.h"
#include "links/feeds/RSS_Feed.h"

#include <QAbstractTableModel>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <numeric>

namespace {

// Both waits go through one single-shot timer, and each start begins the wait anew, so a run of
// quick changes ends in one report, timed by the last start.
constexpr int kSingleSettleMs = 500;
constexpr int kCountSettleMs = 100;

// The low byte is red, unlike QRgb: 0x00C08040 gives red 0x40, green 0x80 and blue 0xC0.
QColor colourOf(pf::i32 bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// The images of the states: 1 read, 2 unread, 3 message, 4 unread and
// important, 5 read and important.
QIcon stateIcon(int image, const QWidget *widget)
{
    // Shared by every list of the process and filled on first use. Pixmaps may be painted only on
    // the GUI thread. Slot 0 stays empty, so that an image number is its own index.
    static QIcon icons[6];
    if (image < 1 || image > 5)
        return QIcon();
    if (icons[image].isNull()) {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // Two independent traits: 4 is yellow with the red bar, 5 is grey with the red bar, 1 is
        // grey and 2 yellow without it.
        const bool important = image >= 4;
        const bool read = image == 1 || image == 5;
        if (image == 3) {
            p.setBrush(QColor(0xD0, 0x30, 0x30));
            p.setPen(Qt::NoPen);
            p.drawEllipse(2, 2, 12, 12);
            p.setPen(QPen(Qt::white, 2));
            p.drawLine(8, 4, 8, 9);
            p.drawPoint(8, 12);
        } else {
            p.setPen(QPen(QColor(0x40, 0x40, 0x80), 1));
            p.setBrush(read ? QColor(0xE8, 0xE8, 0xE8) : QColor(0xFF, 0xE0, 0x60));
            p.drawRect(2, 4, 11, 9);
            if (important) {
                p.setPen(QPen(QColor(0xC0, 0x00, 0x00), 2));
                p.drawLine(13, 1, 13, 7);
            }
        }
        icons[image] = QIcon(pixmap);
    }
    Q_UNUSED(widget);
    return icons[image];
}

} // namespace

class HeadlineListModel : public QAbstractTableModel
{
public:
    // What the view shows for one row. The texts and the image are copies taken when the row was
    // written; item is the owner's headline and null for a message row.
    struct Row
    {
        CRSS_Item *item = nullptr;
        // -1 draws no icon, since stateIcon answers an empty one outside 1 to 5.
        int image = -1;
        // The flags the row was drawn with (weight and colour follow them).
        pf::u32 flags = 0;
        std::array<QString, HeadlineColumnCount> texts;
    };

    HeadlineListModel(LinkSettings &colours, QObject *parent)
        : QAbstractTableModel(parent)
        , m_colours(colours)
    {
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A tree view asks for the children of each row too; 0 under a valid parent keeps the list
        // flat.
        return parent.isValid() ? 0 : int(rows.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(titles.size());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
            && section < titles.size())
            return titles.at(section);
        return {};
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // The cast makes the comparison unsigned, matching the vector's size.
        if (!index.isValid() || size_t(index.row()) >= rows.size())
            return {};
        const Row &row = rows[size_t(index.row())];
        const int column = index.column();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            // The number of columns follows the titles, not the text array, so a column past the
            // array must be caught here.
            return column < HeadlineColumnCount ? QVariant(row.texts[size_t(column)]) : QVariant();
        case Qt::DecorationRole:
            return column == 0 ? QVariant(stateIcon(row.image, nullptr)) : QVariant();
        case Qt::ForegroundRole: {
            const QColor colour = textColour(row.item);
            return colour.isValid() ? QVariant(colour) : QVariant();
        }
        case Qt::FontRole: {
            // Reads the headline's present flags, not the row's copy, so a repaint is enough to
            // change the weight. A message row has no headline and stays in normal weight.
            if (!row.item || (row.item->flags & kHeadlineRead))
                return {};
            // Bold is the one attribute set here; the delegate takes family and size from the
            // view's font.
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        default:
            return {};
        }
    }
    // The state's colour; invalid for the list's own.
    QColor textColour(const CRSS_Item *item) const
    {
        if (!item)
            return {};
        int entry = -1;
        if (item->flags & kHeadlineImportant)
            entry = LinkSettings::ColourImportant;
        else if ((item->flags & kHeadlineStateMask) == 0)
            entry = LinkSettings::ColourPlain;
        else if ((item->flags & kHeadlineStateMask) == kHeadlineOld)
            entry = LinkSettings::ColourOld;
        else if ((item->flags & kHeadlineStateMask) == kHeadlineNew)
            entry = LinkSettings::ColourNew;
        if (entry < 0)
            return {};
        const pf::i32 value = m_colours.get(entry);
        return value == -1 ? QColor() : colourOf(value);
    }
    // A model reset makes the selection model drop selection and current row without sending
    // selectionChanged. Callers therefore have to bring their own selection fields up to date.
    void reset(std::vector<Row> newRows)
    {
        beginResetModel();
        rows = std::move(newRows);
        endResetModel();
    }
    void setTitles(const QStringList &newTitles)
    {
        beginResetModel();
        titles = newTitles;
        endResetModel();
    }
    // The position must lie within 0 to the row count; InsertRow clamps it before the call. The
    // change has to sit between the begin and end calls, which let the view move selected and
    // current rows along.
    void insertRowAt(int at, Row row)
    {
        beginInsertRows({}, at, at);
        rows.insert(rows.begin() + at, std::move(row));
        endInsertRows();
    }
    void removeRowAt(int at)
    {
        beginRemoveRows({}, at, at);
        rows.erase(rows.begin() + at);
        endRemoveRows();
    }
    // The sort is stable: rows that compare equal keep their earlier order, so sorting by date and
    // then by title leaves equal titles in date order. The reset loses the selection, which
    // SortByColumn puts back.
    template <typename Less> void sortRows(Less less)
    {
        beginResetModel();
        std::stable_sort(rows.begin(), rows.end(), less);
        endResetModel();
    }

    QStringList titles;
    std::vector<Row> rows;

private:
    LinkSettings &m_colours;
};

CHeadlineListCtrl::CHeadlineListCtrl(LinkSettings &colours, QWidget *parent)
    : QTreeView(parent)
    , m_colours(colours)
    , m_model(new HeadlineListModel(colours, this))
{
    setObjectName(QStringLiteral("1"));
    // Must come before the connections below, because setModel creates the selection model they
    // attach to.
    setModel(m_model);
    setRootIsDecorated(false);
    // Lets the view measure one row for all of them, which matters with long lists; it holds as
    // long as no row needs a height of its own.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setTextElideMode(Qt::ElideRight);
    header()->setObjectName(QStringLiteral("100"));
    // Once the user has moved a column its place on screen differs from its number. Column numbers
    // in this class are the logical ones, which moving does not change.
    header()->setSectionsMovable(true);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
    m_selectionTimer.setSingleShot(true);
    connect(&m_selectionTimer, &QTimer::timeout, this, [this] { onSelectionTimer(); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { onSelectionChanged(); });
    // A click on the sorted column turns the direction round, any other column starts ascending:
    // with column 2 ascending, a click on 2 gives descending and a click on 3 gives 3 ascending.
    // Sorting comes first, so the report carries the new state.
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) {
        const bool ascending = m_sortColumn == column ? !m_sortAscending : true;
        SortByColumn(column, ascending);
        report(-108, m_sortColumn, m_sortAscending ? 1 : 0);
    });
    // Widths set before the header is on screen, such as the defaults from SetColumns, are not the
    // user's doing and go unreported.
    connect(header(), &QHeaderView::sectionResized, this, [this](int, int, int) {
        if (header()->isVisible())
            report(-307, m_sortColumn, m_sortAscending ? 1 : 0);
    });
    connect(header(), &QHeaderView::sectionMoved, this,
        [this](int, int, int) { report(-311, m_sortColumn, m_sortAscending ? 1 : 0); });
}

CHeadlineListCtrl::~CHeadlineListCtrl() = default;

// Answers 0 while no callback is set, so the list also works without an owner.
int CHeadlineListCtrl::report(int event, qint64 value, qint64 extra)
{
    return m_callback ? m_callback(this, event, value, extra) : 0;
}

// The titles go first, because the header has no sections to resize until the model has columns.
void CHeadlineListCtrl::SetColumns(const QStringList &titles, const QList<int> &widths)
{
    m_model->setTitles(titles);
    for (int i = 0; i < widths.size(); ++i)
        header()->resizeSection(i, widths.at(i));
}

int CHeadlineListCtrl::columnCountShown() const
{
    int n = 0;
    for (int i = 0; i < m_model->columnCount(); ++i)
        n += !header()->isSectionHidden(i);
    return n;
}

// Any position outside 0 to the row count appends, so the row returned is where the headline
// really went. The item may be null, which makes a message row.
int CHeadlineListCtrl::InsertRow(
    int at, CRSS_Item *item, int image, const QString (&texts)[HeadlineColumnCount])
{
    const int count = rowCount();
    if (at < 0 || at > count)
        at = count;
    HeadlineListModel::Row row;
    row.item = item;
    row.image = image;
    row.flags = item ? item->flags : 0;
    std::copy(std::begin(texts), std::end(texts), row.texts.begin());
    m_model->insertRowAt(at, std::move(row));
    // Keeps the pending number on the same headline: with 3 pending, an insert at 1 makes it 4,
    // while an insert at 5 leaves it.
    if (m_pendingRow >= at)
        ++m_pendingRow;
    return at;
}

int CHeadlineListCtrl::InsertMessageRow(int image, const QString &text)
{
    QString texts[HeadlineColumnCount];
    texts[ColumnTitle] = text;
    return InsertRow(-1, nullptr, image, texts);
}

// The flags are compared as well, since a headline that was just read may have the same texts and
// still need a repaint for its weight and colour. An unchanged row sends no signal and costs no
// painting.
bool CHeadlineListCtrl::UpdateRow(int row, int image, const QString (&texts)[HeadlineColumnCount])
{
    if (row < 0 || row >= rowCount())
        return false;
    HeadlineListModel::Row &r = m_model->rows[size_t(row)];
    const pf::u32 flags = r.item ? r.item->flags : 0;
    bool changed = r.image != image || r.flags != flags;
    r.image = image;
    r.flags = flags;
    for (int c = 0; c < HeadlineColumnCount; ++c) {
        if (r.texts[size_t(c)] != texts[c]) {
            r.texts[size_t(c)] = texts[c];
            changed = true;
        }
    }
    if (changed)
        Q_EMIT m_model->dataChanged(m_model->index(row, 0), m_model->index(row, m_model->columnCount() - 1));
    return changed;
}

void CHeadlineListCtrl::DeleteRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    m_model->removeRowAt(row);
    // With row 5 pending, deleting row 2 makes it 4, deleting row 5 leaves none pending, and
    // deleting row 8 changes nothing.
    if (m_pendingRow == row)
        m_pendingRow = -1;
    else if (m_pendingRow > row)
        --m_pendingRow;
}

void CHeadlineListCtrl::DeleteAllRows()
{
    m_model->reset({});
    // The reset sends no selectionChanged, so onSelectionChanged does not run and these two must
    // be cleared by hand.
    m_pendingRow = -1;
    m_lastCount = 0;
}

// The three lists run in parallel and the items decide the length: a missing image becomes -1 and
// missing texts stay empty. One reset replaces a signal per row.
void CHeadlineListCtrl::SetRows(std::vector<CRSS_Item *> items, std::vector<int> images,
    std::vector<std::array<QString, HeadlineColumnCount>> texts)
{
    std::vector<HeadlineListModel::Row> rows(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        rows[i].item = items[i];
        rows[i].image = i < images.size() ? images[i] : -1;
        rows[i].flags = items[i] ? items[i]->flags : 0;
        if (i < texts.size())
            rows[i].texts = std::move(texts[i]);
    }
    m_model->reset(std::move(rows));
    m_pendingRow = -1;
    m_lastCount = 0;
}

int CHeadlineListCtrl::rowCount() const
{
    return int(m_model->rows.size());
}

// Null means either a message row or a row out of range; compare with rowCount where the
// difference matters.
CRSS_Item *CHeadlineListCtrl::itemAt(int row) const
{
    return row >= 0 && row < rowCount() ? m_model->rows[size_t(row)].item : nullptr;
}

int CHeadlineListCtrl::imageAt(int row) const
{
    return row >= 0 && row < rowCount() ? m_model->rows[size_t(row)].image : -1;
}

QString CHeadlineListCtrl::textAt(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= HeadlineColumnCount)
        return QString();
    return m_model->rows[size_t(row)].texts[size_t(column)];
}

QList<int> CHeadlineListCtrl::selectedRowList() const
{
    QList<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows << index.row();
    // The selection model gives the rows in no promised order; firstSelectedRow relies on the
    // topmost being first.
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool CHeadlineListCtrl::isRowSelected(int row) const
{
    return selectionModel()->isRowSelected(row, {});
}

void CHeadlineListCtrl::SetRowSelected(int row, bool selected)
{
    if (row < 0 || row >= rowCount())
        return;
    // The Rows flag spreads the change over every column, which selectedRows needs to count the
    // row. Other rows keep their state, and the change runs through onSelectionChanged like one
    // made by the user.
    selectionModel()->select(m_model->index(row, 0),
        (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows);
}

void CHeadlineListCtrl::SetFocusRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    // NoUpdate moves the focus and leaves the selection as it is.
    selectionModel()->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::NoUpdate);
    scrollTo(m_model->index(row, 0));
}

int CHeadlineListCtrl::focusRow() const
{
    const QModelIndex current = selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// With rows 2 and 5 selected, the answer is 5 while 5 has the focus, and 2 while the focus is on
// an unselected row.
int CHeadlineListCtrl::firstSelectedRow() const
{
    const int focused = focusRow();
    if (focused >= 0 && isRowSelected(focused))
        return focused;
    const QList<int> rows = selectedRowList();
    return rows.isEmpty() ? -1 : rows.first();
}

void CHeadlineListCtrl::SelectAllRows()
{
    selectAll();
}

void CHeadlineListCtrl::SortByColumn(int column, bool ascending)
{
    if (column < 0 || column >= m_model->columnCount())
        return;
    m_sortColumn = column;
    m_sortAscending = ascending;
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    // Without a comparator the sort state and the header's arrow still change, but the rows stay
    // where they are.
    if (!m_comparator)
        return;
    // Selection and focus follow their headlines through the sort.
    QList<CRSS_Item *> selected;
    for (int row : selectedRowList())
        selected << itemAt(row);
    CRSS_Item *focused = itemAt(focusRow());
    // Selecting the rows again would otherwise look like the user's work and start a selection
    // report. The view hears nothing either, hence the explicit repaint at the end.
    const QSignalBlocker quiet(selectionModel());
    // Descending tests for greater instead of negating less, so equal rows never count as ordered,
    // as std::stable_sort requires. The comparator gets a null pointer for a message row.
    m_model->sortRows([&](const HeadlineListModel::Row &a, const HeadlineListModel::Row &b) {
        const int order = m_comparator(a.item, b.item, column);
        return ascending ? order < 0 : order > 0;
    });
    for (int row = 0; row < rowCount(); ++row) {
        CRSS_Item *item = itemAt(row);
        if (item && selected.contains(item))
            SetRowSelected(row, true);
        if (item && item == focused)
            selectionModel()->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::NoUpdate);
    }
    viewport()->update();
}

// Enough after a change of flags or colour settings, which are read while painting. Texts and
// images are copies in the row and need UpdateRow.
void CHeadlineListCtrl::Redraw()
{
    viewport()->update();
}

// ---- selection reports

void CHeadlineListCtrl::onSelectionChanged()
{
    const QList<int> rows = selectedRowList();
    const int count = int(rows.size());
    // The pending row is set at once and only its report waits. With row 4 pending, adding row 6
    // makes the count 2 and starts the short wait; going back to row 4 alone takes the short wait
    // again, because the row is the pending one and just the count differs.
    if (count == 1 && rows.first() != m_pendingRow) {
        m_pendingRow = rows.first();
        m_selectionTimer.start(kSingleSettleMs);
    } else if (count != m_lastCount) {
        m_selectionTimer.start(kCountSettleMs);
    }
    m_lastCount = count;
}

void CHeadlineListCtrl::onSelectionTimer()
{
    if (!m_callback)
        return;
    if (m_lastCount == 1) {
        // One row is selected but its number was dropped, for example by a delete, so it is looked
        // up again.
        if (m_pendingRow == -1)
            m_pendingRow = firstSelectedRow();
        if (m_pendingRow != -1) {
            report(1, m_pendingRow, 0);
            return;
        }
    }
    // Several rows and no row at all end here alike; the owner tells them apart by asking for the
    // selection.
    report(1, -1, 1);
}

// ---- the user's keys and clicks

void CHeadlineListCtrl::keyPressEvent(QKeyEvent *event)
{
    // Kept from the base class, which would select everything itself; here the owner decides and
    // can call SelectAllRows.
    if (event->key() == Qt::Key_A && (event->modifiers() & Qt::ControlModifier)) {
        report(4, 0, 1);
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void CHeadlineListCtrl::contextMenuEvent(QContextMenuEvent *event)
{
    QPoint global = event->globalPos();
    QPoint local = viewport()->mapFromGlobal(global);
    // A menu opened by key belongs at the selected row, not at the mouse: a row at left 0 and top
    // 40 with height 20 puts it at (10, 50).
    if (event->reason() == QContextMenuEvent::Keyboard) {
        const int row = firstSelectedRow();
        if (row >= 0) {
            const QRect r = visualRect(m_model->index(row, 0));
            local = QPoint(r.left() + r.height() / 2, r.top() + r.height() / 2);
        } else {
            local = QPoint(0, 0);
        }
        global = viewport()->mapToGlobal(local);
    }
    const QModelIndex hit = indexAt(local);
    // A point beside the rows or an empty selection gives null, which the owner receives as 0.
    CRSS_Item *item = hit.isValid() && !selectedRowList().isEmpty() ? itemAt(hit.row()) : nullptr;
    // Point (300, 200) packs to 200 * 65536 + 300 = 13107500. Screens left of or above the primary
    // one have negative coordinates, so the receiver must sign-extend each 16-bit half.
    const qint64 packed = (qint64(global.y() & 0xFFFF) << 16) | qint64(global.x() & 0xFFFF);
    report(3, qint64(reinterpret_cast<quintptr>(item)), packed);
    event->accept();
}

void CHeadlineListCtrl::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The row the earlier click settled on; a double click that only now
    // selects a row opens nothing.
    const int pending = m_pendingRow;
    QTreeView::mouseDoubleClickEvent(event);
    // Tested after the base class has handled the click, because the signals it sends may run code
    // that changes the rows.
    if (pending >= 0 && pending < rowCount())
        report(-3, qint64(reinterpret_cast<quintptr>(itemAt(pending))), 0);
}

void CHeadlineListCtrl::startDrag(Qt::DropActions)
{
    // The owner makes the data object and runs the drag.
    if (m_pendingRow >= 0)
        report(-109, 0, 0);
}
