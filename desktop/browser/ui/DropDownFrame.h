#pragma once
// The small window that drops down under (or above) a control like a combo
// box's list, holds a borrowed window while it is open and runs a modal loop
// of its own: Enter ends it with 1, Escape or a click outside with 0, and its
// content may end it with a result of its own. Only the edges the placement
// allows can be dragged, never below 150 by 150 pixels.
//
// CDropDownPanelHost fills it with a dialog panel's folder tree over the
// shell-namespace engine and remembers the size the user gave it.
//
// Threading: the UI thread.

#include "platform/shell/IdList.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

class CShellBrowserEngine;
class CZR_DialogPanel;
class CZR_Panel;
class QEventLoop;

struct DropDownEdges
{
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;
};

// Below the anchor when there is room, else above, else the larger side up
// to the screen's edge; the anchor's left and right edges.
QRect PlaceDropDown(const QRect &anchor, int height, int screenHeight);
// A drop-down of its own width from the anchor's left edge, kept on the
// screen; the edges away from the anchor and the screen's side can be
// dragged.
QRect PlacePanelDropDown(
    const QRect &anchor, int width, int height, const QSize &screen, DropDownEdges *edges);
// The rectangle a drag of the given edges leaves: at least 150 by 150,
// growing from the dragged side back.
QRect KeepDropDownMinimum(const QRect &rect, bool draggingLeft, bool draggingTop);

class CWnd_DropDownFrame : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMinimumSide = 150;
    // Run-loop flags.
    static constexpr unsigned kShowWhenIdle = 4;

    CWnd_DropDownFrame();
    ~CWnd_DropDownFrame() override;

    // Borrows the child (its previous parent gets it back when the frame
    // goes) and places the frame; false without a child.
    bool Create(QWidget *child, const QRect &rect, QWidget *parent, DropDownEdges edges = {});
    // 1 chosen, 0 cancelled, or the result EndModalLoop gave.
    int RunModalLoop(unsigned flags);
    void EndModalLoop(int result);
    bool isLooping() const { return m_loop != nullptr; }
    QWidget *child() const { return m_child; }
    DropDownEdges edges() const { return m_edges; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void giveChildBack();
    // Which allowed edges lie under the point (frame coordinates).
    Qt::Edges edgesAt(const QPoint &point) const;

    QPointer<QWidget> m_child;
    QPointer<QWidget> m_previousParent;
    DropDownEdges m_edges;
    QEventLoop *m_loop = nullptr;
    int m_result = 0;
    Qt::Edges m_dragging;
};

class CDropDownPanelHost
{
public:
    // The drop-down's flags go to the dialog panel (the kinds of folders it
    // shows).
    CDropDownPanelHost(CShellBrowserEngine *engine, pf::u32 flags);

    // A folder tree from `start` (null: the shell desktop) with `current`
    // chosen, dropped under the anchor rectangle (screen coordinates); the
    // chosen folder, null when cancelled. The size the frame was left at is
    // kept.
    pf::shell::IdList ShowFolderView(
        const pf::u8 *start, const pf::u8 *current, QWidget *anchor, const QRect &anchorRect);
    // A copy of the panel's active folder tree, dropped the same way with
    // draggable free edges; on a pick the panel's view takes the folder.
    // False when cancelled or when the panel has no view to copy.
    bool ShowPanel(CZR_Panel *source, QWidget *anchor, const QRect &anchorRect);

    int width = 200;
    int height = 300;
    // Its own width (and draggable edges away from the anchor and the
    // screen's side) in place of the anchor's.
    bool ownWidth = false;
    // Called once the frame runs its loop (tests answer it).
    std::function<void(CWnd_DropDownFrame *frame)> onShown;

private:
    bool runPanel(CZR_DialogPanel &panel, CWnd_DropDownFrame &frame, QWidget *anchor, const QRect &anchorRect,
        bool edges, const std::function<void()> &confirmed);

    CShellBrowserEngine *m_engine;
    pf::u32 m_flags;
};

// The tree form: a plain tree of the folders below a root in the frame; a
// click on a folder's name or Return chooses it.
class CDropDownTreeChooser
{
public:
    // The folders below `root` with `current` chosen (when given), dropped
    // under the anchor rectangle (screen coordinates, as wide as it); the
    // chosen folder, null when cancelled. The height is kept.
    pf::shell::IdList Show(
        const pf::u8 *root, const pf::u8 *current, QWidget *anchor, const QRect &anchorRect);

    int height = 300;
    // Called once the frame runs its loop (tests answer it).
    std::function<void(CWnd_DropDownFrame *frame)> onShown;
};

// The engine's folder drop-down (ShowFolderDropDown) through the host above,
// or the tree form for flag 4.
void InstallFolderDropDown(CShellBrowserEngine *engine);
// The same from folder paths (empty root: the shell desktop) hanging from
// the anchor widget's top edge, at its own size; the chosen folder's path,
// empty when none or when it has no path.
QString ShowFolderPathDropDown(CShellBrowserEngine *engine, QWidget *anchor, const QString &root,
    const QString &current, int *width, int *height);
// The engine's own folder drop-down (ShowFolderDropDown, from the shell
// desktop, with its folder-kind flags) under the anchor widget, `height`
// high, `current` chosen; the chosen folder's path, empty when none.
QString ShowEngineFolderDropDown(
    CShellBrowserEngine *engine, QWidget *anchor, const QString &current, int height, pf::u32 flags);
