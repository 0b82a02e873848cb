#pragma once
// The header of the links library's report lists: columns the user may hide
// and show again at their saved width, hidden columns kept behind the
// visible ones in the display order, and divider drags that resize the
// visible column before a hidden one, never the hidden one itself.
//
// A hidden column is a section of width 0 (not a hidden section), so the
// order and the widths stay what the lists store. Each column has a record:
// its saved width, whether the user may hide it, whether it shows. Records
// come with the sections the list inserts (the saved width is the width the
// column is inserted with) and go with them. Divider drags resize at once,
// as the system's full-window drag does (no tracking line).
//
// Signals stand for the library's two posted messages: after the user drags
// a column to a new place the order is applied again (hidden columns go
// back behind the visible ones), and columnLayoutChanged() is queued to the
// list at the end of a divider drag. Threading: the GUI thread.

#include <QHeaderView>
#include <QPoint>

#include <vector>

class CColumnHeaderCtrl : public QHeaderView
{
    Q_OBJECT

public:
    explicit CColumnHeaderCtrl(QWidget *parent = nullptr);

    bool IsColumnVisible(int column) const;
    void SetColumnVisible(int column, bool visible);
    // Columns 0 to count - 1 in column order.
    std::vector<bool> GetVisibleFlags(int count) const;
    void SetVisibleFlags(const std::vector<bool> &flags);
    int GetVisibleCount() const;
    int GetWidth(int column) const;
    void SetWidth(int column, int width);
    bool IsHideable(int column) const;
    void SetHideable(int column, bool hideable);
    // The visible columns first in the order given, the hidden ones from the
    // end backwards (the first hidden one ends up last).
    void ApplyOrder(const std::vector<int> &order);
    // The display order: the column at each place.
    std::vector<int> DisplayOrder() const;

    // The column whose divider a press at the point would drag (the visible
    // column before a hidden one's divider); -1 when none.
    int DividerColumnAt(const QPoint &point, bool *dividerOpen = nullptr) const;
    int trackedColumn() const { return m_tracked; }

signals:
    // The column layout changed (a divider drag ended).
    void columnLayoutChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct ColumnRecord
    {
        int savedWidth = 0;
        bool hideable = true;
        bool visible = true;
    };
    // The records follow the sections: one for each, made with the width
    // the section has when it is first seen.
    ColumnRecord &record(int column) const;
    void endTracking(bool accept);
    void reapplyOrder();

    mutable std::vector<ColumnRecord> m_records;
    int m_tracked = -1;
    QPoint m_pressed;
    int m_pressedWidth = 0;
    bool m_reapplyQueued = false;
};
