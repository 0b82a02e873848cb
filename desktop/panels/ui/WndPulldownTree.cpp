#include "desktop/panels/ui/WndPulldownTree.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QTreeView>

namespace {

// How far in from the frame's edge a press sizes it.
constexpr int gripWidth = 4;

} // namespace

CWndPulldownTree::CWndPulldownTree(QWidget *tree, int edges, QWidget *parent)
    : QFrame(parent, Qt::Popup)
    , m_tree(tree)
    , m_edges(edges & (Left | Right | Top | Bottom))
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(gripWidth / 2);
    setMinimumSize(minimumSide, minimumSide);
    setMouseTracking(true);
}

CWndPulldownTree::~CWndPulldownTree()
{
    handBack();
}

bool CWndPulldownTree::Create(const QRect &rect)
{
    if (!m_tree)
        return false;
    m_previousParent = m_tree->parentWidget();
    m_previousGeometry = m_tree->geometry();
    m_wasVisible = m_tree->isVisible();
    m_tree->setParent(this);
    setGeometry(KeepMinimum(rect, Right | Bottom));
    show();
    m_tree->setGeometry(contentsRect());
    m_tree->show();
    if (auto *view = qobject_cast<QTreeView *>(m_tree.data()); view && view->currentIndex().isValid())
        view->scrollTo(view->currentIndex());
    m_tree->setFocus(Qt::PopupFocusReason);
    return true;
}

void CWndPulldownTree::handBack()
{
    // The tree goes back only while both windows are there.
    if (!m_tree || m_tree->parentWidget() != this)
        return;
    m_tree->hide();
    m_tree->setParent(m_previousParent);
    if (m_previousParent) {
        m_tree->setGeometry(m_previousGeometry);
        m_tree->setVisible(m_wasVisible);
    }
}

int CWndPulldownTree::EdgesAt(const QPoint &point) const
{
    int edges = 0;
    if (point.x() < gripWidth)
        edges |= Left;
    else if (point.x() >= width() - gripWidth)
        edges |= Right;
    if (point.y() < gripWidth)
        edges |= Top;
    else if (point.y() >= height() - gripWidth)
        edges |= Bottom;
    // An edge the frame keeps fixed is plain border, corners included.
    return (edges & ~m_edges) ? 0 : edges;
}

QRect CWndPulldownTree::KeepMinimum(const QRect &rect, int edges)
{
    QRect r = rect;
    if (r.width() < minimumSide) {
        if (edges & Right)
            r.setRight(r.left() + minimumSide - 1);
        else
            r.setLeft(r.right() - minimumSide + 1);
    }
    if (r.height() < minimumSide) {
        if (edges & Bottom)
            r.setBottom(r.top() + minimumSide - 1);
        else
            r.setTop(r.bottom() - minimumSide + 1);
    }
    return r;
}

void CWndPulldownTree::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && rect().contains(at)) {
        m_dragEdges = EdgesAt(at);
        if (m_dragEdges) {
            m_dragStart = event->globalPosition().toPoint();
            m_dragRect = geometry();
            return;
        }
    }
    // A press outside closes the pop-up.
    QFrame::mousePressEvent(event);
}

void CWndPulldownTree::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragEdges) {
        const int edges = EdgesAt(event->position().toPoint());
        const bool horizontal = edges & (Left | Right), vertical = edges & (Top | Bottom);
        const bool falling = edges == (Left | Top) || edges == (Right | Bottom);
        setCursor(horizontal && vertical ? (falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor)
                : horizontal             ? Qt::SizeHorCursor
                : vertical               ? Qt::SizeVerCursor
                                         : Qt::ArrowCursor);
        return;
    }
    const QPoint d = event->globalPosition().toPoint() - m_dragStart;
    QRect r = m_dragRect;
    if (m_dragEdges & Left)
        r.setLeft(r.left() + d.x());
    if (m_dragEdges & Right)
        r.setRight(r.right() + d.x());
    if (m_dragEdges & Top)
        r.setTop(r.top() + d.y());
    if (m_dragEdges & Bottom)
        r.setBottom(r.bottom() + d.y());
    setGeometry(KeepMinimum(r, m_dragEdges));
}

void CWndPulldownTree::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragEdges = 0;
    QFrame::mouseReleaseEvent(event);
}

void CWndPulldownTree::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    if (m_tree && m_tree->parentWidget() == this)
        m_tree->setGeometry(contentsRect());
}

void CWndPulldownTree::closeEvent(QCloseEvent *event)
{
    handBack();
    QFrame::closeEvent(event);
}
