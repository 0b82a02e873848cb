#pragma once
// The routines behind every place that shows a bitmap-store picture: the
// loader of a picture file the user chose (".bmp", ".gif", ".jpg") and the
// painter of a picture into a rectangle in one of five preview modes.
//
// Threading: the main thread (drawing); loading touches only its arguments.
// Errors: false for a file that cannot be read, is damaged or has another
// extension; the picture is then unchanged.

#include "platform/image/Dib.h"

#include <QRect>
#include <QString>

class QPainter;

enum PictureMode : int {
    PictureNormal = 1,
    PictureCenter = 2,
    PictureTile = 4,
    PictureStretch = 8,
    PictureStretchProportionally = 16,
};

// One copy of a picture part onto the device: source part, destination.
struct PictureBlit
{
    QRect source;
    QRect destination;
    friend bool operator==(const PictureBlit &a, const PictureBlit &b)
    {
        return a.source == b.source && a.destination == b.destination;
    }
};

// The copies a mode makes of a w x h picture into the target; none for an
// empty picture or an unknown mode.
std::vector<PictureBlit> PicturePlacement(int width, int height, const QRect &target, int mode);

bool DrawPicture(const pf::image::Dib &picture, QPainter *painter, const QRect &target, int mode);
bool LoadPictureFile(pf::image::Dib &picture, const QString &path);
