#pragma once
// What the banner and caption statics paint under their text: the
// background, an etched line along the bottom and the picture at one side.

#include <QRect>

class QColor;
class QIcon;
class QPainter;
class QPixmap;
class QWidget;

struct HeaderPicture
{
    const QIcon *icon = nullptr; // a 32-pixel icon in a 52-pixel column
    const QPixmap *bitmap = nullptr; // when there is no icon
    bool right = false;
};

// Answers what of the widget the picture leaves for the text.
QRect paintHeaderBackdrop(
    QPainter &p, const QWidget &w, const QColor &background, bool bottomEdge, const HeaderPicture &picture);
