#pragma once
// The 2 x 2 splitter window: up to four panes (child windows of the owner)
// with frames, captions (the pane window's windowTitle and windowIcon, and
// close, maximize/restore, minimize and help buttons), movable bars, a
// maximized pane, panes dragged to another cell, and panes floating in
// frames of their own. The settings, positions and the layout record are
// those of SplitterState, which the splitter is.
//
// Notices: the splitter tells its owner through SplitterNotify records with
// the codes -1000 to -1011 (the owner's nonzero answer refuses where a code
// allows it); the owner is the notify handler when one is set, else the
// parent when it is a SplitterNotifyTarget. Pane windows that are
// SplitterNotifyTargets hear -1010 (active pane) and the floating notice.
//
// Ownership: pane windows are the owner's until a pane is closed (its window
// is then destroyed); floating frames are the splitter's.
// Threading: the UI thread.

#include "desktop/controls/splitter/SplitterState.h"

#include <QFont>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class CCtrlSplitter;
class CCtrlSplitterFrame;

struct SplitterNotify
{
    enum : int {
        closePane = -1000,
        maximized = -1001,
        restored = -1002,
        aboutToFloat = -1004,
        aboutToDock = -1005,
        captionRightDown = -1006,
        captionRightUp = -1007,
        frameContextMenu = -1008,
        panesSwapped = -1009,
        activePaneChanged = -1010,
        barsMoved = -1011,
    };
    QWidget *sender = nullptr; // the splitter, or a floating frame for -1008
    int splitterId = 0;
    int code = 0;
    // The pane, for codes that concern one.
    QWidget *window = nullptr;
    CCtrlSplitterFrame *frame = nullptr;
    WinRect floatRect;
    bool minimized = false;
    int cell = -1;
    QPoint point; // client point (-1006, -1007) or screen point (-1008)
    // -1009: source and target cell; -1010: cell and 1 activated / 0 not.
    int value1 = 0;
    int value2 = 0;
};

class SplitterNotifyTarget
{
public:
    virtual ~SplitterNotifyTarget() = default;
    virtual int OnSplitterNotify(const SplitterNotify &notify) { return 0; }
    // A pane window was put into a floating frame (true) or docked again.
    virtual void OnSplitterPaneFloat(bool floating) { }
};

// What a window answers to the splitter's type question: 1 a floating
// frame, 2 a splitter, 0 anything else.
int SplitterGetType(const QWidget *window);

class CCtrlSplitter : public QWidget, public SplitterState, protected SplitterHost
{
    Q_OBJECT
public:
    explicit CCtrlSplitter(QWidget *parent = nullptr, bool deleteOnDestroy = false);
    ~CCtrlSplitter() override;

    using NotifyHandler = std::function<int(const SplitterNotify &)>;
    void setNotifyHandler(NotifyHandler handler) { m_notifyHandler = std::move(handler); }

    // Covers the parent's client area; keeps the two values for the record.
    bool Create(QWidget *parent, int value1, int value2, int id);

    virtual bool AddPane(int row, int column, QWidget *window);
    virtual int UpdateCaptionHeight();
    virtual int HitTest(int x, int y) const;
    virtual void RecalcLayout();
    virtual bool RemovePaneWindow(QWidget *window, bool destroy);
    virtual bool RemovePane(int row, int column, bool destroy);
    virtual void Refresh();
    virtual void EndCaptionButton(bool accept);
    virtual void OnSwapPanes(int sourceRow, int sourceColumn, int targetRow, int targetColumn) { }
    virtual void DrawPaneCaption(QPainter *painter, int row, int column);
    // Draws the shown buttons of a caption; the width they take.
    int DrawCaptionButtons(QPainter *painter, int row, int column, const WinRect &caption, bool noPushed);
    virtual bool StartPaneDrag(int x, int y);
    virtual void EndPaneDrag(bool accept);
    virtual bool StartTracking(int code);
    virtual void StopTracking(bool accept);

    void UpdateLayout();
    void RepositionPanes();
    void InitBarPositions();
    void SetCaptionButtons(bool close, bool maximize, bool minimize, bool help);
    bool SetCaptionFont(const pf::ui::LogFont *font);
    void SetCaptionHeightFromFont(bool on);
    void SetAlignedBars(bool on);
    void SetPrimaryDivision(bool columns);
    bool MaximizePane(int row, int column);
    bool MaximizePaneByIndex(int cell);
    int RestoreMaximizedPane();
    bool MinimizePane(int row, int column);
    bool RestoreMinimizedPane(int row, int column);
    QWidget *ReplacePaneWindow(int row, int column, QWidget *window);
    QWidget *GetPane(int row, int column) const;
    int PaneFromWindow(const QWidget *window) const;
    int PaneIndexOfWindow(const QWidget *window) const;
    void SetActivePane(int row, int column);
    // Forgets the focus window last seen and follows the focus at once.
    void RefreshFocus();
    int activePane() const { return m_activePane; }
    // The active pane as the focus tracking found it, without moving the
    // focus; -1 for none.
    void setActivePaneSilently(int cell);

    // Floating: false when floating is off, the pane floats already, the
    // owner refuses, or no frame can be made (the pane then stays docked).
    bool Float(int cell);
    // False when the pane does not float here or the owner refuses (the
    // pane then keeps floating in its frame).
    bool Dock(int cell);
    CCtrlSplitterFrame *frameOf(int cell) const { return cell >= 0 && cell < 4 ? m_frames[cell] : nullptr; }

    void Serialize(pf::Archive &ar);

    int notify(int code, int cell, QPoint point = {}, int value1 = 0, int value2 = 0);
    // The client area lies inside the non-client border (NcBorderX/Y).
    QPoint mapClientToGlobal(QPoint client) const { return mapToGlobal(client + ncOffset()); }
    QRect toWidget(const WinRect &client) const { return client.toQRect().translated(ncOffset()); }
    const QFont &captionFont() const { return m_captionFont; }
    bool isTracking() const { return m_tracking; }
    bool isDragging() const { return m_dragging; }

protected:
    bool floatPane(int cell) override;
    void removePane(int cell) override;
    void captionFontChanged() override;

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

    // The caption colours for a pane's state.
    QColor captionColor(bool active) const;
    QColor captionTextColor(bool active) const;
    // The tracker and drag-frame overlay repaints with these.
    friend class SplitterOverlay;
    void paintOverlay(QPainter &p);

    QPoint ncOffset() const { return QPoint(NcBorderX, NcBorderY); }
    void syncClient() { setClientSize(width() - 2 * NcBorderX, height() - 2 * NcBorderY); }

private:
    void onFocusChanged(QWidget *old, QWidget *now);
    void trackFocus(bool force);
    void setHitCursor(int code);
    int dragTargetAt(QPoint global, WinRect *rect) const;
    void drawFrame(QPainter &p, int style, const WinRect &r);
    void watch(QWidget *window);

    std::array<QPointer<QWidget>, 4> m_windows;
    std::array<CCtrlSplitterFrame *, 4> m_frames { nullptr, nullptr, nullptr, nullptr };
    NotifyHandler m_notifyHandler;
    bool m_deleteOnDestroy = false;
    QFont m_captionFont;
    int m_activePane = -1;
    QPointer<QWidget> m_lastFocus;
    QWidget *m_overlay = nullptr;
    // Bar tracking.
    bool m_tracking = false;
    int m_trackCode = -1;
    QPoint m_trackPos;
    // Pane dragging.
    bool m_dragging = false;
    int m_dragSource = -1;
    int m_dragTarget = -1;
    WinRect m_dragFrame;
    QPoint m_grabOffset;
    bool m_dragThick = false;
    // Caption-button press.
    bool m_pressed = false;
    int m_pressedCode = 0;
    bool m_shownPressed = false;
    // Right-button press.
    bool m_rightDown = false;
    int m_rightCode = -1;
};
