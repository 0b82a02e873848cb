#pragma once
// A button that paints nothing: it keeps its place and its id for the
// dialog (toolbar customisation) while showing no face.

#include <QPaintEvent>
#include <QPushButton>

class CCtrlBlankButton : public QPushButton
{
public:
    explicit CCtrlBlankButton(QWidget *parent = nullptr)
        : QPushButton(parent)
    {
    }

protected:
    void paintEvent(QPaintEvent *event) override { event->accept(); }
};
