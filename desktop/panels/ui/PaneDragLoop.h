#pragma once
// The window side of drags out of the panes: Qt's drag loop with the
// items' picture under the pointer (image mode) or, for several icons, their
// outlines drawn by an overlay of the main frame that the mouse passes
// through (outline mode); the cursor shows the drop effect the Desktop
// Manager's feedback chooses (C1 none, C2 copy, C3 move, C4 link, C5 and C6
// the panels' own drop kinds). Our own drawings, not system cursors.
// Threading: the main thread only.

#include "desktop/manager/PaneDrag.h"

#include <QDrag>
#include <QPixmap>
#include <QPointer>

class QWidget;
class CPaneDragOverlay;

class CPaneDragLoop final : public IPaneDragLoop, public IDragPicture
{
public:
    explicit CPaneDragLoop(QWidget *mainFrame);
    ~CPaneDragLoop() override;

    // IPaneDragLoop
    IDragPicture *picture() override { return this; }
    bool pointerOverFrame(QPoint *framePoint) const override;
    QPoint toFrame(const QPoint &screen) const override;
    pf::HResult Run(const PaneDragRequest &request, pf::dnd::IDropSource *source, pf::u32 *effect) override;

    // IDragPicture
    void setPicture(int picture) override;
    void showAt(const QPoint &point) override;
    void hide() override;
    void restoreCursor() override;

    // The drawing of a cursor picture (0 the plain arrow, 1 .. 6 C1 .. C6).
    static QPixmap cursorPicture(int picture);
    int shownPicture() const { return m_picture; }
    QWidget *overlay() const;
    // How far the outlines moved from where the drag began.
    QPoint outlineShift() const;
    QDrag *runningDrag() const { return m_drag; }
    // Called once the drag loop runs (tests move the pointer and drop from here).
    void setLoopStarted(std::function<void()> call) { m_started = std::move(call); }

private:
    void setCursors(int copy, int move, int link);

    QPointer<QWidget> m_frame;
    QPointer<CPaneDragOverlay> m_overlay;
    QPointer<QDrag> m_drag;
    QPoint m_start;
    int m_picture = -1;
    std::function<void()> m_started;
};
