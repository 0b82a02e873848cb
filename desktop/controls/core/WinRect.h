#pragma once
// A rectangle as the layout arithmetic of the controls counts it: left and
// top inside, right and bottom just outside (width = right - left). Headless.

#include <QRect>

#include <algorithm>

struct WinRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    WinRect adjusted(int l, int t, int r, int b) const
    {
        return { left + l, top + t, right + r, bottom + b };
    }
    QRect toQRect() const { return QRect(left, top, std::max(0, width()), std::max(0, height())); }
    static WinRect fromQRect(const QRect &r)
    {
        return { r.left(), r.top(), r.left() + r.width(), r.top() + r.height() };
    }

    bool operator==(const WinRect &) const = default;
};
