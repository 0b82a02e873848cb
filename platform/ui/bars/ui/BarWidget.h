#pragma once
// The widget that shows one bar model: it lays the buttons out, paints the
// model through the current Look, tracks the hot button, runs clicks
// (commands, menu buttons' pop-ups) and passes drags to a handler. A
// BarContainer (a QToolBar used only as the dockable frame) holds it, with
// the bar's control id as objectName.
//
// Threading: the UI thread only. The model is not owned and must outlive
// the widget or be taken away with setModel(nullptr).

#include "platform/core/Types.h"

#include <QPointer>
#include <QToolBar>
#include <QWidget>

#include <functional>

namespace pf::ui {

class ToolBar;
class ToolbarButton;

// What a bar does with drags over it (the program's drop rules).
class BarDropHandler
{
public:
    virtual ~BarDropHandler() = default;
    virtual bool dragEnter(ToolBar *bar, QDragEnterEvent *event) = 0;
    virtual void dragMove(ToolBar *bar, QDragMoveEvent *event) = 0;
    virtual void dragLeave(ToolBar *bar) = 0;
    virtual void drop(ToolBar *bar, QDropEvent *event) = 0;
};

class BarWidget : public QWidget
{
    Q_OBJECT
public:
    explicit BarWidget(ToolBar *model, QWidget *parent = nullptr);
    ~BarWidget() override;

    ToolBar *model() const { return m_model; }
    void setModel(ToolBar *model);
    void setDropHandler(BarDropHandler *handler) { m_drop = handler; }
    // Lays the model out again and repaints.
    void relayout();
    QSize sizeHint() const override;
    // A long bar may be squeezed (its last buttons cut off) so that it never
    // holds the window wider than the screen.
    QSize minimumSizeHint() const override;
    // The button's rectangle in global coordinates.
    QRect globalButtonRect(int index) const;
    // What the tip over the button at `index` says: the bar's own text, else
    // the tooltip part of the command's string, else the label; the key
    // follows in brackets when the kit shows keys in tips.
    QString tooltipOf(int index) const;

signals:
    void commandInvoked(unsigned id);
    // A menu button wants its pop-up under it.
    void popupRequested(pf::ui::ToolbarButton *button, QPoint globalPos);
    // The customise button (or chevron) of a bar too short for its buttons:
    // the list of the hidden ones (ToolBar::overflowButtons) under it.
    void overflowRequested(QPoint globalPos);
    // The mouse came over a button (its command id) or left the bar's
    // buttons (0): the frame shows or clears the command's prompt.
    void hotCommandChanged(unsigned id);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The hot button changes; hotCommandChanged tells when it did.
    void setHot(int index);

    ToolBar *m_model;
    BarDropHandler *m_drop = nullptr;
    int m_pressed = -1;
};

// The dockable frame of one bar.
class BarContainer : public QToolBar
{
    Q_OBJECT
public:
    explicit BarContainer(ToolBar *model, QWidget *parent = nullptr);
    BarWidget *barWidget() const { return m_widget; }
    ToolBar *model() const;
    // The model's visibility, title and layout onto the frame.
    void sync();

private:
    BarWidget *m_widget;
};

} // namespace pf::ui
