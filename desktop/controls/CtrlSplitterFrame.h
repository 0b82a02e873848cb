#pragma once
// The floating frame of a splitter pane: a top-level tool window titled
// "Parent\Pane" that holds the pane's window below a caption strip of ours.
// "Redock" (its context menu, after the owner's -1008 notice) and a double
// click on the strip dock the pane again; closing the frame any other way
// closes the pane and destroys its window. The window manager owns the title
// bar; the stored rectangle is a placement request.

#include <QPointer>
#include <QWidget>

class CCtrlSplitter;
class QLabel;

class CCtrlSplitterFrame : public QWidget
{
    Q_OBJECT
public:
    CCtrlSplitterFrame(CCtrlSplitter *splitter, int cell);
    ~CCtrlSplitterFrame() override;

    // Shows the pane at the record's rectangle, or over its cell when the
    // record has none yet. False when the frame cannot show.
    bool Create();
    void setPaneWindow(QWidget *window);
    QWidget *paneWindow() const { return m_pane; }
    int cell() const { return m_cell; }
    void setCell(int cell) { m_cell = cell; }
    void updateTitle();
    // Docks the pane; the frame goes when the owner agrees.
    void Redock();
    // Gone without closing the pane (it was docked or handed on).
    void detach() { m_detached = true; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void storeRect();

    QPointer<CCtrlSplitter> m_splitter;
    int m_cell;
    QPointer<QWidget> m_pane;
    QLabel *m_strip = nullptr;
    bool m_detached = false;
};
