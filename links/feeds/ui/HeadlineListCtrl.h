#pragma once
// CHeadlineListCtrl, the report list of a feed's headlines: one row per
// headline (or a message row), unread rows in bold, text colours by state
// from the links settings block (the colours are a parameter, so the search
// results' list can take its own), a state image in column 0. It does no
// feed logic: what the user does goes to the owner through one callback,
// and a quick run of selection changes gives one report (500 ms after a
// single row settled, 100 ms after the count changed).
//
// Events (code, value, extra): 1 selection settled (the single row or -1,
// 0 single / 1 several); 3 context menu (the headline under the point or
// null as an integer, the global point packed x low / y high 16 bits); 4
// Ctrl+A; -3 double click (the pending row's headline); -108 header clicked
// after sorting (sort column, ascending); -109 a drag begins; -307 a column
// resized or shown/hidden; -311 columns reordered.
// Rows hold the owner's headlines, not owned; rows are rebuilt when the
// store changes. Threading: the main thread only.

#include "links/feeds/HeadlineRows.h"

#include <QTimer>
#include <QTreeView>

#include <array>
#include <functional>
#include <vector>

class CRSS_Item;
class HeadlineListModel;
struct LinkSettings;

class CHeadlineListCtrl : public QTreeView
{
public:
    using EventCallback = std::function<int(CHeadlineListCtrl *list, int event, qint64 value, qint64 extra)>;
    using Comparator = std::function<int(const CRSS_Item *a, const CRSS_Item *b, int column)>;
    // The colour settings the rows take (entries 4 to 7: plain, old, new, important).
    explicit CHeadlineListCtrl(LinkSettings &colours, QWidget *parent = nullptr);
    ~CHeadlineListCtrl() override;

    void SetEventCallback(EventCallback callback) { m_callback = std::move(callback); }
    void SetComparator(Comparator comparator) { m_comparator = std::move(comparator); }

    // Columns: titles and default widths, in order.
    void SetColumns(const QStringList &titles, const QList<int> &widths);
    int columnCountShown() const;

    // Rows. InsertRow returns the row (-1 at a bad position); at -1 the end.
    int InsertRow(int at, CRSS_Item *item, int image, const QString (&texts)[HeadlineColumnCount]);
    // A message row (image 3 or none) with its text in column 1.
    int InsertMessageRow(int image, const QString &text);
    // Writes only what changed; true when anything did.
    bool UpdateRow(int row, int image, const QString (&texts)[HeadlineColumnCount]);
    void DeleteRow(int row);
    void DeleteAllRows();
    int rowCount() const;
    CRSS_Item *itemAt(int row) const;
    int imageAt(int row) const;
    QString textAt(int row, int column) const;
    // Replaces every row at once (the fast fill of a whole store).
    void SetRows(std::vector<CRSS_Item *> items, std::vector<int> images,
        std::vector<std::array<QString, HeadlineColumnCount>> texts);

    // Selection and focus.
    QList<int> selectedRowList() const;
    bool isRowSelected(int row) const;
    void SetRowSelected(int row, bool selected);
    void SetFocusRow(int row);
    int focusRow() const;
    // The first row that is selected and focused, else the first selected; -1.
    int firstSelectedRow() const;
    void SelectAllRows();

    // Sorting by a column (the header's indicator follows).
    void SortByColumn(int column, bool ascending);
    int sortColumn() const { return m_sortColumn; }
    bool sortAscending() const { return m_sortAscending; }
    void Redraw();

    // The owner reports the row to the view's status and the tests wait on it.
    int pendingRow() const { return m_pendingRow; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    int report(int event, qint64 value, qint64 extra);
    void onSelectionChanged();
    void onSelectionTimer();

    LinkSettings &m_colours;
    HeadlineListModel *m_model = nullptr;
    EventCallback m_callback;
    Comparator m_comparator;
    int m_pendingRow = -1;
    int m_lastCount = 0;
    QTimer m_selectionTimer;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
};
