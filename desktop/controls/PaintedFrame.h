#pragma once
// A frame whose contents an owner paints: the frame draws its edge, then
// hands the painter and the contents rectangle to `paint` when one is set.

#include <QFrame>
#include <QPainter>

#include <functional>

class CPaintedFrame : public QFrame
{
public:
    using QFrame::QFrame;
    std::function<void(QPainter &, const QRect &)> paint;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QFrame::paintEvent(event);
        QPainter p(this);
        if (paint)
            paint(p, contentsRect());
    }
};
