/*
 * Places a popup beside a control, lends it a child widget and runs a nested event loop until
 * something is chosen or the popup goes away. Result 1 means a choice and 0 a dismissal. Two users
 * build on the frame: a host for a dialog panel and a chooser with the plain folder tree. Both
 * read the choice after the loop and before they tear their widget down, then keep the size the
 * frame was left with. The functions at the end connect this to the engine's hook and to callers
 * that work with paths.
 */
#include "desktop/browser/ui/DropDownFrame.h"
#include "desktop/browser/ui/DropDownFolderTree.h"

#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/browser/ui/ZR_DialogPanel.h"
#include "desktop/browser/ui/ZR_TreeView.h"
#include "desktop/controls/CtrlDropEditBase.h"

#include "platform/shell/Shell.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

using namespace pf;

namespace {

// The border the user drags.
constexpr int kBorder = 4;

// The anchor redraws its drop-down button.
void tellAnchorClosed(QWidget *anchor)
{
    if (!anchor)
        return;
    // sendEvent delivers before it returns, so the event can live on the stack.
    QEvent closed(dropDownClosedEvent);
    QCoreApplication::sendEvent(anchor, &closed);
}

} // namespace

// Tries below the anchor, then above, then the larger side cut to fit. With an anchor 20 high, a
// height of 300 and a screen of 768, an anchor at 100 gives 120 to 420, and one at 700 gives 400
// to 700. On a screen of 400 with the anchor at 250 neither side fits; 130 below is less than 250
// above, so the result is 0 to 250. Coordinates count from the screen's own top.
QRect PlaceDropDown(const QRect &anchor, int height, int screenHeight)
{
    const int anchorTop = anchor.top();
    const int anchorBottom = anchor.top() + anchor.height();
    int top = 0;
    int bottom = 0;
    // Strictly less: a drop-down that would just touch the screen's bottom is tried above instead.
    if (anchorBottom + height < screenHeight) {
        top = anchorBottom;
        bottom = anchorBottom + height;
    } else if (anchorTop - height >= 0) {
        top = anchorTop - height;
        bottom = anchorTop;
    } else if (screenHeight - anchorBottom < anchorTop) {
        top = 0;
        bottom = anchorTop;
    } else {
        top = anchorBottom;
        bottom = screenHeight;
    }
    return QRect(anchor.left(), top, anchor.width(), bottom - top);
}

// Places a panel of its own width and reports which edges the user may drag, namely those away
// from the anchor. On a screen 1000 wide, a panel of 300 at left 100 stays there with its right
// edge free. At left 900 it moves to 700 and its left edge is free.
QRect PlacePanelDropDown(
    const QRect &anchor, int width, int height, const QSize &screen, DropDownEdges *edges)
{
    DropDownEdges e;
    QRect r = PlaceDropDown(anchor, height, screen.height());
    int left = anchor.left();
    // The extra pixel lets both tests hold at once: left 701 with width 300 reaches 1001 on a
    // screen of 1000, so the panel moves to 700 and both side edges are free.
    if (left + width <= screen.width() + 1 || left < 0) {
        if (left < 0)
            left = 0;
        e.right = true;
    }
    if (left + width > screen.width()) {
        left = screen.width() - width;
        e.left = true;
    }
    // setLeft keeps the right edge and so changes the width; the width therefore has to be set
    // after it.
    r.setLeft(left);
    r.setWidth(width);
    const bool below = r.top() >= anchor.top() + anchor.height();
    e.bottom = below;
    e.top = !below;
    if (edges)
        *edges = e;
    return r;
}

// Grows a rectangle that was dragged too small by moving the dragged edge back, so the opposite
// edge stays where it was.
QRect KeepDropDownMinimum(const QRect &rect, bool draggingLeft, bool draggingTop)
{
    QRect r = rect;
    const int side = CWnd_DropDownFrame::kMinimumSide;
    if (r.width() < side) {
        // QRect's right edge is inclusive, hence the + 1: with a minimum of 50 and right at 199,
        // left becomes 150, and 150 to 199 is 50 pixels.
        if (draggingLeft)
            r.setLeft(r.right() + 1 - side);
        else
            r.setWidth(side);
    }
    if (r.height() < side) {
        if (draggingTop)
            r.setTop(r.bottom() + 1 - side);
        else
            r.setHeight(side);
    }
    return r;
}

// ---- the frame

CWnd_DropDownFrame::CWnd_DropDownFrame()
    : QWidget(nullptr, Qt::Popup)
{
    // The users below keep the frame on the stack, so closing it must not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The margin keeps the child off the border strip, so the mouse events there reach the frame
    // and can start a drag.
    setContentsMargins(kBorder, kBorder, kBorder, kBorder);
    setMouseTracking(true);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
}

CWnd_DropDownFrame::~CWnd_DropDownFrame()
{
    // Has to happen before the base destructor, which deletes the children a widget still has.
    giveChildBack();
}

bool CWnd_DropDownFrame::Create(QWidget *child, const QRect &rect, QWidget *parent, DropDownEdges edges)
{
    if (!child)
        return false;
    Q_UNUSED(parent);
    m_edges = edges;
    m_child = child;
    // Remembered so that giveChildBack can undo the loan.
    m_previousParent = child->parentWidget();
    child->setParent(this);
    setGeometry(rect);
    child->setGeometry(contentsRect());
    // setParent hides a widget, so it has to be shown again.
    child->show();
    return true;
}

void CWnd_DropDownFrame::giveChildBack()
{
    // A child that someone else has reparented meanwhile is left alone.
    if (m_child && m_child->parentWidget() == this) {
        m_child->hide();
        m_child->setParent(m_previousParent);
    }
    m_child = nullptr;
}

// Blocks until the loop is left and returns the last result given. The result starts as 0, so a
// popup that merely hides counts as nothing chosen.
int CWnd_DropDownFrame::RunModalLoop(unsigned flags)
{
    Q_UNUSED(flags);
    QEventLoop loop;
    m_loop = &loop;
    m_result = 0;
    show();
    raise();
    activateWindow();
    if (m_child)
        m_child->setFocus();
    // Installed on the application, so Return and Escape are seen before the child that has the
    // focus can use them.
    qApp->installEventFilter(this);
    loop.exec();
    qApp->removeEventFilter(this);
    // Cleared before hide(): the hide event and the focus loss that come with it then find no loop
    // and cannot replace the result.
    m_loop = nullptr;
    hide();
    return m_result;
}

void CWnd_DropDownFrame::EndModalLoop(int result)
{
    if (!m_loop)
        return;
    // quit() only asks the loop to end, so a later call made before it returns can still change
    // the result.
    m_result = result;
    m_loop->quit();
}

bool CWnd_DropDownFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (m_loop && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            EndModalLoop(1);
            // True swallows the key, so the child does not act on it as well.
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            EndModalLoop(0);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CWnd_DropDownFrame::hideEvent(QHideEvent *event)
{
    // A popup hides itself on a click outside: nothing chosen, unless a
    // result was given already.
    if (m_loop)
        m_loop->quit();
    QWidget::hideEvent(event);
}

void CWnd_DropDownFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_child)
        m_child->setGeometry(contentsRect());
}

// Gives the free edges under a point; two together make a corner. In a frame 200 wide the left
// edge is x 0 to 3 and the right one 196 to 199.
Qt::Edges CWnd_DropDownFrame::edgesAt(const QPoint &p) const
{
    Qt::Edges e;
    if (m_edges.left && p.x() < kBorder)
        e |= Qt::LeftEdge;
    if (m_edges.right && p.x() >= width() - kBorder)
        e |= Qt::RightEdge;
    if (m_edges.top && p.y() < kBorder)
        e |= Qt::TopEdge;
    if (m_edges.bottom && p.y() >= height() - kBorder)
        e |= Qt::BottomEdge;
    return e;
}

void CWnd_DropDownFrame::mousePressEvent(QMouseEvent *event)
{
    // A press on a free edge is kept from the base class, which handles the closing of a popup on
    // a click outside it.
    m_dragging = edgesAt(event->position().toPoint());
    if (!m_dragging)
        QWidget::mousePressEvent(event);
}

void CWnd_DropDownFrame::mouseMoveEvent(QMouseEvent *event)
{
    // During a drag the edges gripped at the press stay in force, even when the pointer leaves the
    // border.
    const Qt::Edges under = m_dragging ? m_dragging : edgesAt(event->position().toPoint());
    const bool horizontal = under & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = under & (Qt::TopEdge | Qt::BottomEdge);
    // Top-left and bottom-right run one diagonal, the other two corners the other.
    const bool falling = bool(under & Qt::LeftEdge) == bool(under & Qt::TopEdge);
    setCursor(horizontal && vertical ? (falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor)
            : horizontal             ? Qt::SizeHorCursor
            : vertical               ? Qt::SizeVerCursor
                                     : Qt::ArrowCursor);
    if (!m_dragging)
        return;
    // The frame is a top-level window, so its geometry is in global coordinates and is matched
    // with the pointer's global position.
    QRect r = geometry();
    const QPoint at = event->globalPosition().toPoint();
    if (m_dragging & Qt::LeftEdge)
        r.setLeft(at.x());
    if (m_dragging & Qt::RightEdge)
        r.setRight(at.x());
    if (m_dragging & Qt::TopEdge)
        r.setTop(at.y());
    if (m_dragging & Qt::BottomEdge)
        r.setBottom(at.y());
    setGeometry(KeepDropDownMinimum(r, m_dragging & Qt::LeftEdge, m_dragging & Qt::TopEdge));
}

void CWnd_DropDownFrame::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = {};
    QWidget::mouseReleaseEvent(event);
}

// ---- the folder tree in it

CDropDownPanelHost::CDropDownPanelHost(CShellBrowserEngine *engine, u32 flags)
    : m_engine(engine)
    , m_flags(flags)
{
}

// Runs a prepared panel in the frame and shuts it down on every path. confirmed is called for a
// pick only, and before Shutdown, because it still reads the panel's view.
bool CDropDownPanelHost::runPanel(CZR_DialogPanel &panel, CWnd_DropDownFrame &frame, QWidget *anchor,
    const QRect &anchorRect, bool edges, const std::function<void()> &confirmed)
{
    bool picked = false;
    if (panel.GetViewFrame()) {
        const QScreen *screen
            = anchor && anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
        // The placing functions count from the screen's corner. On a second screen that starts at
        // x = 1920, an anchor at 2000 becomes 80, and the result is moved back by 1920 afterwards.
        const QRect local = anchorRect.translated(-area.topLeft());
        DropDownEdges free;
        QRect r = ownWidth || edges ? PlacePanelDropDown(local, width, height, area.size(), &free)
                                    : PlaceDropDown(local, height, area.height());
        r.translate(area.topLeft());
        frame.Create(panel.GetViewFrame(), r, anchor, free);
        if (onShown) {
            // The call is queued, so it runs inside the modal loop once the frame is up. It works
            // on a copy of the function, and Qt drops it if the frame is gone by then.
            auto shown = onShown;
            QMetaObject::invokeMethod(
                &frame, [shown, &frame] { shown(&frame); }, Qt::QueuedConnection);
        }
        picked = frame.RunModalLoop(CWnd_DropDownFrame::kShowWhenIdle) == 1;
        if (picked)
            confirmed();
        tellAnchorClosed(anchor);
        frame.hide();
        // Keeps the size the user dragged the frame to, for the caller or the next drop-down.
        width = frame.width();
        height = frame.height();
    }
    panel.Shutdown();
    return picked;
}

namespace {
// The picker's end: the frame goes and its loop ends, 1 for a pick.
void endDropDown(int result, void *context)
{
    auto *f = static_cast<CWnd_DropDownFrame *>(context);
    // Hiding makes the hide event quit the loop, but the loop has not returned yet, so the result
    // set on the next line still counts.
    f->hide();
    f->EndModalLoop(result == 1 ? 1 : 0);
}
} // namespace

shell::IdList CDropDownPanelHost::ShowFolderView(
    const u8 *start, const u8 *current, QWidget *anchor, const QRect &anchorRect)
{
    if (!m_engine)
        return {};
    // Declared before the panel, so it is destroyed after it: the panel holds a pointer to the
    // frame as its callback's context.
    CWnd_DropDownFrame frame;
    CZR_DialogPanel panel(endDropDown, &frame, m_engine, nullptr, m_flags, 1);
    shell::IdList chosen;
    if (!panel.CreateView(&frame, start, current)) {
        panel.Shutdown();
        return chosen;
    }
    runPanel(panel, frame, anchor, anchorRect, false, [&] {
        CZR_TreeView *view = panel.folderView();
        // The panel's chosen folder comes first; without one the list of the tree's selected
        // object is used, and without that the answer stays null.
        if (panel.GetChosenFolder())
            chosen = shell::IdList::copyOf(panel.GetChosenFolder());
        else if (view && view->selectedObject())
            chosen = shell::IdList::copyOf(m_engine->GetItemPidl(view->selectedObject()));
    });
    return chosen;
}

bool CDropDownPanelHost::ShowPanel(CZR_Panel *source, QWidget *anchor, const QRect &anchorRect)
{
    if (!m_engine || !source)
        return false;
    CWnd_DropDownFrame frame;
    CZR_DialogPanel panel(endDropDown, &frame, m_engine, nullptr, m_flags, 1);
    if (!panel.CreateFromPanel(&frame, source)) {
        panel.Shutdown();
        return false;
    }
    // The copy hands its choice to the panel's own view.
    return runPanel(panel, frame, anchor, anchorRect, true, [&] {
        if (CZR_TreeView *view = panel.folderView())
            view->ConfirmChoice();
    });
}

shell::IdList CDropDownTreeChooser::Show(
    const u8 *root, const u8 *current, QWidget *anchor, const QRect &anchorRect)
{
    const shell::IdList rootList = root ? shell::IdList::copyOf(root) : shell::IdList();
    auto *tree = new CDropDownFolderTree(nullptr, CDropDownFolderTree::chooseFolders);
    tree->setObjectName(QStringLiteral("1000"));
    tree->setHotTracking(false);
    // A null root cannot be bound, so it ends here with a null list. The tree has no parent yet
    // and must be deleted by hand.
    if (!tree->Fill(rootList)) {
        delete tree;
        return {};
    }
    if (current)
        tree->SelectList(shell::IdList::copyOf(current));
    CWnd_DropDownFrame frame;
    const QScreen *screen = anchor && anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    QRect r = PlaceDropDown(anchorRect.translated(-area.topLeft()), height, area.height());
    r.translate(area.topLeft());
    frame.Create(tree, r, anchor);
    tree->setFocus();
    if (onShown) {
        auto shown = onShown;
        QMetaObject::invokeMethod(
            &frame, [shown, &frame] { shown(&frame); }, Qt::QueuedConnection);
    }
    shell::IdList chosen;
    if (frame.RunModalLoop(CWnd_DropDownFrame::kShowWhenIdle) == 1)
        chosen = tree->GetItemIdList(tree->currentItem());
    tellAnchorClosed(anchor);
    frame.hide();
    height = frame.height();
    // Comes after the choice was read from the tree. Deleting a widget takes it out of its parent,
    // so the frame does not delete it again.
    delete tree;
    return chosen;
}

void InstallFolderDropDown(CShellBrowserEngine *engine)
{
    if (!engine)
        return;
    engine->uiHooks().setFolderDropDown([engine](const u8 *root, const u8 *select, QWidget *window,
                                            const QRectLike &rect, int height, u32 flags) {
        // The engine's rectangle excludes its right and bottom, QRect's corners are inclusive:
        // left 10 and right 110 become 10 to 109, a width of 100.
        const QRect anchor(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
        // This bit selects the plain folder tree, which is given none of the flags; otherwise they
        // all go on to the panel. A height of zero or less keeps the default.
        if (flags & 4) {
            CDropDownTreeChooser chooser;
            if (height > 0)
                chooser.height = height;
            return chooser.Show(root, select, window, anchor);
        }
        CDropDownPanelHost host(engine, flags);
        if (height > 0)
            host.height = height;
        return host.ShowFolderView(root, select, window, anchor);
    });
}

namespace {
// An empty string stands both for no list and for an item without a file-system path.
QString pathOf(const shell::IdList &list)
{
    const auto path = list.data() ? shell::pathOfList(list.data()) : std::nullopt;
    return path ? QFile::decodeName(*path) : QString();
}
} // namespace

QString ShowEngineFolderDropDown(
    CShellBrowserEngine *engine, QWidget *anchor, const QString &current, int height, u32 flags)
{
    if (!engine || !anchor)
        return {};
    const QRect r(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    // Adds back the 1 that QRect's inclusive corners leave out, the reverse of the conversion in
    // the hook.
    const QRectLike rect { r.left(), r.top(), r.right() + 1, r.bottom() + 1 };
    // Without a current path the list stays null, so nothing is preselected.
    const shell::IdList select
        = current.isEmpty() ? shell::IdList() : shell::listFromPath(QFile::encodeName(current));
    shell::IdList chosen;
    if (failed(engine->hostBrowser().ShowFolderDropDown(
            nullptr, select.data(), anchor, rect, height, flags, &chosen)))
        return {};
    return pathOf(chosen);
}

QString ShowFolderPathDropDown(CShellBrowserEngine *engine, QWidget *anchor, const QString &root,
    const QString &current, int *width, int *height)
{
    // width and height work both ways: positive values set the starting size, and the size at the
    // end is written back even when nothing was chosen.
    CDropDownPanelHost host(engine, 0);
    host.ownWidth = true;
    if (width && *width > 0)
        host.width = *width;
    if (height && *height > 0)
        host.height = *height;
    const shell::IdList rootList
        = root.isEmpty() ? shell::IdList() : shell::listFromPath(QFile::encodeName(root));
    const shell::IdList currentList
        = current.isEmpty() ? shell::IdList() : shell::listFromPath(QFile::encodeName(current));
    QRect anchorRect(0, 0, 200, 0);
    // The rectangle has no height, so a drop-down placed below starts at the widget's top edge and
    // covers it.
    if (anchor)
        anchorRect = QRect(anchor->mapToGlobal(QPoint(0, 0)), QSize(anchor->width(), 0));
    const shell::IdList chosen = host.ShowFolderView(rootList.data(), currentList.data(), anchor, anchorRect);
    if (width)
        *width = host.width;
    if (height)
        *height = host.height;
    return pathOf(chosen);
}
