#pragma once
// Owner-drawn pickers of pictures: CCtrlImageListBox shows the icons of an
// image store as a grid, CCtrlBitmapListBox the bitmap manager's bitmaps as
// 3 columns by 4 rows, each optionally with a state image before the
// picture. And CCtrlOXTreeEx: the kit's tree-list with hidden items whose
// rows are rebuilt on request.

#include "platform/ui/TreeList.h"

#include <QIcon>
#include <QListWidget>

#include <functional>

// The caller's record behind each item: the picture's index and what the
// state image shows.
struct ImageListItem
{
    int image = 0;
    bool a = false; // marked
    int b = 0; // count
    bool c = false; // second flag
};

class CCtrlImageListBoxBase : public QListWidget
{
    Q_OBJECT
public:
    explicit CCtrlImageListBoxBase(QWidget *parent = nullptr);
    int AddItem(ImageListItem *data);
    ImageListItem *itemData(int index) const;
    void SetStateImages(const QList<QIcon> &states, QSize size);
    void SetStateOptions(bool showCounts, bool hideCountsOfMarked);
    // 1..8 by the record's flags and the options.
    int StateImageIndex(const ImageListItem &item) const;
    QSize stateSize() const { return m_stateSize; }
    bool hasStateImages() const { return !m_states.isEmpty(); }
    // State image n (1-based; an index past the list gives none).
    QIcon stateIcon(int n) const { return m_states.value(n - 1); }

signals:
    // A click on an item's state image, with the keys held.
    void stateClicked(int index, Qt::KeyboardModifiers keys);
    void selectionNotice();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    QRect stateRect(int index) const;

    QList<QIcon> m_states;
    QSize m_stateSize;
    bool m_showCounts = false;
    bool m_hideMarked = false;
};

class CCtrlImageListBox : public CCtrlImageListBoxBase
{
    Q_OBJECT
public:
    // The store's picture of an index at the small or large size.
    using ImageSource = std::function<QIcon(int index)>;
    explicit CCtrlImageListBox(QWidget *parent = nullptr);
    // No store (empty size): 16 x 16 pictures.
    bool SetImageStore(ImageSource source, QSize imageSize, bool small = true);
    void SetLargeImages(bool large, QSize largeSize);
    QSize cellSize() const { return gridSize(); }

private:
    void relayout();
    ImageSource m_source;
    QSize m_image { 16, 16 };
    bool m_small = true;
};

class CCtrlBitmapListBox : public CCtrlImageListBoxBase
{
    Q_OBJECT
public:
    using BitmapSource = std::function<QPixmap(int index)>;
    explicit CCtrlBitmapListBox(QWidget *parent = nullptr);
    bool SetImageList(BitmapSource source);
    void SetGrid(int columns, int rows);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    BitmapSource m_source;
    int m_columns = 0;
    int m_rows = 0;
};

class CCtrlOXTreeEx : public pf::ui::TreeList
{
    Q_OBJECT
public:
    explicit CCtrlOXTreeEx(QWidget *parent = nullptr);
    bool HideItem(QTreeWidgetItem *item, bool hide);
    // Shows the rows of every item not hidden whose parents are expanded; a
    // hidden selected item passes its selection to its next sibling, else to
    // the item before it.
    void RebuildVisibleItems();
    int redrawOffCount() const { return m_redrawOff; }
    int redrawSwitchedOn() const { return m_redrawOn; }
    // For callers that rebuild inside a rebuild.
    std::function<void()> duringRebuild;

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void apply(QTreeWidgetItem *item, bool parentHidden);
    int m_redrawOff = 0;
    int m_redrawOn = 0;
};
