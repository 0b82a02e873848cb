#pragma once
// CWndPulldownTree: a pop-up frame that borrows a tree window while it is
// open. It takes the tree from its parent, fills itself with it, shows the
// current item and gives it the focus; closing hands the tree back where
// it was. The user sizes the frame from the edges it allows, never below
// 150 x 150 pixels.
//
// Threading: the main thread only.

#include <QFrame>
#include <QPointer>
#include <QRect>

class CWndPulldownTree : public QFrame
{
public:
    enum Edge { Left = 1, Right = 2, Top = 4, Bottom = 8 };
    static constexpr int minimumSide = 150;

    // `edges` (Edge bits) are the edges the user may drag.
    CWndPulldownTree(QWidget *tree, int edges, QWidget *parent = nullptr);
    ~CWndPulldownTree() override;

    // Opens at the rectangle (screen co-ordinates) with the tree in it.
    bool Create(const QRect &rect);
    QWidget *tree() const { return m_tree; }

    // The sizing edges (Edge bits) under a point of the frame, only those
    // allowed; 0 for plain border or inside.
    int EdgesAt(const QPoint &point) const;
    // A rectangle dragged by `edges` kept at least 150 x 150: too narrow it
    // grows to the right when a right edge is dragged, else to the left;
    // too low it grows downward when a bottom edge is dragged, else upward.
    static QRect KeepMinimum(const QRect &rect, int edges);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void handBack();

    QPointer<QWidget> m_tree;
    QPointer<QWidget> m_previousParent;
    QRect m_previousGeometry;
    bool m_wasVisible = false;
    int m_edges;
    int m_dragEdges = 0;
    QPoint m_dragStart;
    QRect m_dragRect;
};
