#pragma once
// The small pop-up list windows (the shortcut list, the URL history): a
// Qt::Popup frame around one list control that runs its own loop until the
// user picks a row (1) or leaves (0: Escape, a click outside, the list losing
// the focus). The selection follows the mouse as in a menu. The frame keeps a
// minimum size; its placement under or over an anchor is PlaceBelowAnchor.
//
// Threading: the UI thread.

#include <QEventLoop>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QTreeWidget;

class PopupListFrame : public QWidget
{
    Q_OBJECT
public:
    explicit PopupListFrame(QWidget *parent = nullptr);
    ~PopupListFrame() override;

    // The WMSZ codes of the border being dragged.
    enum Edge {
        Left = 1,
        Right = 2,
        Top = 3,
        TopLeft = 4,
        TopRight = 5,
        Bottom = 6,
        BottomLeft = 7,
        BottomRight = 8
    };
    // Keeps the rectangle at least the minimum size, moving the dragged edge.
    static void OnSizing(int edge, QRect &rect, int minimumWidth, int minimumHeight);
    // Below the anchor when it fits the screen, else above it, else on the
    // side with more room clipped to the screen; moved right or left so it
    // stays on the screen horizontally.
    static QRect PlaceBelowAnchor(const QRect &anchor, QSize size, const QRect &screen);

    int minimumListWidth = 200;
    int minimumListHeight = 100;
    // Whether every resize (the frame's own sizing too) keeps the minimum;
    // off, only the user's resizing is bound by it.
    bool minimumOnEveryResize = true;

    bool isLoopRunning() const { return m_loop.isRunning(); }
    // Ends the loop with the result (nothing when it is not running).
    void endLoop(int result);
    QTreeWidget *list() const { return m_list; }

protected:
    // Shows the frame at the rectangle and runs the loop; the result.
    int runLoop(const QRect &where);
    // Enter ends with 1 and Escape with 0 unless a derived frame eats them.
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    QTreeWidget *m_list;

private:
    QEventLoop m_loop;
    int m_result = 0;
};
