#pragma once
// A child frame that adopts one view window and fills its client area with
// it, with an optional bar along one edge (a page bar lies on its side). Its title
// is the pane caption the splitter paints. The frame tells its owner when
// the focus enters or leaves it.
//
// Threading: the main thread only.

#include <QPointer>
#include <QWidget>

#include <functional>

class CWndViewFrame : public QWidget
{
    Q_OBJECT
public:
    explicit CWndViewFrame(QWidget *parent = nullptr);
    ~CWndViewFrame() override;

    // Hides the previous view and adopts the new one (null only hides).
    void SetView(QWidget *window);
    QWidget *view() const { return m_view; }
    // A bar along an edge (null: none): a tab bar places itself on its
    // side, any other bar lies along the bottom.
    void SetEdgeBar(QWidget *bar);
    QWidget *edgeBar() const { return m_bar; }
    // The frame's text; the splitter paints it as the pane's caption.
    void SetTitle(const QString &text);
    void RecalcLayout();
    // Whether the focus window is the frame or lies inside it.
    bool hasFocusInside() const;

    // (frame, activated): the focus entered or left the frame.
    std::function<void(CWndViewFrame *, bool)> paneFocus;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    QPointer<QWidget> m_view;
    QPointer<QWidget> m_bar;
};
