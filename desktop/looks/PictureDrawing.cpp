/*
 * Works out where the parts of a picture go in a target rectangle, paints them, and loads picture
 * files into a Dib. PicturePlacement is pure arithmetic without a painter; DrawPicture runs it
 * first and then copies each returned part from one converted image. LoadPictureFile picks its
 * decoder by the file name's extension, and all its branches end in the same Dib form that
 * DrawPicture takes.
 */
#include "desktop/looks/PictureDrawing.h"

#include "desktop/looks/gif/ZR_GifDecoder.h"

#include "platform/core/Exception.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <vector>

std::vector<PictureBlit> PicturePlacement(int w, int h, const QRect &target, int mode)
{
    std::vector<PictureBlit> out;
    if (w <= 0 || h <= 0)
        return out;
    // Edges as the target gives them: right and bottom are exclusive.
    const int L = target.left(), T = target.top();
    // Computed from the width and height because QRect::right() and bottom() lie one less than
    // these edges.
    const int R = L + target.width(), B = T + target.height();
    switch (mode) {
    case PictureNormal: {
        const int cw = std::min(w, R - L), ch = std::min(h, B - T);
        if (cw > 0 && ch > 0)
            out.push_back({ QRect(0, 0, cw, ch), QRect(L, T, cw, ch) });
        break;
    }
    // Each axis is handled alone. A picture that fits is centred: width 30 in a target at 10 of
    // width 101 starts at 10 + 50 - 15 = 45. One that is too large is cropped, not scaled, and
    // shows its left or top part, since the source starts at 0.
    case PictureCenter: {
        QRect src(0, 0, w, h), dst;
        int x = L, dw = w, sw = w;
        if (R - L >= w)
            x = L + (R - L) / 2 - w / 2;
        else
            dw = sw = R - L;
        int y = T, dh = h, sh = h;
        if (B - T >= h)
            y = T + (B - T) / 2 - h / 2;
        else
            dh = sh = B - T;
        if (dw > 0 && dh > 0)
            out.push_back({ QRect(0, 0, sw, sh), QRect(x, y, dw, dh) });
        break;
    }
    // Tiles start at the target's top left corner, and the last column and row are cut at the
    // edge: width 40 in 100 gives pieces of 40, 40 and 20.
    case PictureTile:
        for (int y = T; y < B; y += h) {
            for (int x = L; x < R; x += w) {
                const int cw = std::min(w, R - x), ch = std::min(h, B - y);
                out.push_back({ QRect(0, 0, cw, ch), QRect(x, y, cw, ch) });
            }
        }
        break;
    case PictureStretch:
        if (R > L && B > T)
            out.push_back({ QRect(0, 0, w, h), QRect(L, T, R - L, B - T) });
        break;
    case PictureStretchProportionally: {
        const double rh = double(B - T) / h;
        const double rw = double(R - L) / w;
        // The smaller ratio decides, so the whole picture fits. For 200 x 100 in 100 x 100, rh is
        // 1 and rw is 0.5: the full width is used, the height becomes 50 and starts 25 below the
        // top.
        if (rh > rw) {
            const int dh = int(h * rw);
            out.push_back({ QRect(0, 0, w, h), QRect(L, T + (B - T) / 2 - dh / 2, R - L, dh) });
        } else {
            const int dw = int(w * rh);
            out.push_back({ QRect(0, 0, w, h), QRect(L + (R - L) / 2 - dw / 2, T, dw, B - T) });
        }
        break;
    }
    default:
        break;
    }
    return out;
}

bool DrawPicture(const pf::image::Dib &picture, QPainter *painter, const QRect &target, int mode)
{
    if (!painter || picture.isNull())
        return false;
    // A DIB stored top-down has a negative height, hence the absolute value. Placement comes
    // before toImage, so nothing is converted when there is nothing to draw.
    const std::vector<PictureBlit> blits
        = PicturePlacement(picture.width(), std::abs(picture.height()), target, mode);
    if (blits.empty())
        return false;
    const QImage image = picture.toImage();
    if (image.isNull())
        return false;
    for (const PictureBlit &b : blits)
        painter->drawImage(b.destination, image, b.source);
    return true;
}

bool LoadPictureFile(pf::image::Dib &picture, const QString &path)
{
    // The text from the last dot on, in lower case, so ".BMP" matches too; ".jpeg" does not.
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : path.mid(dot).toLower();
    QFile file(path);
    if (extension == QLatin1String(".bmp")) {
        if (!file.open(QIODevice::ReadOnly))
            return false;
        try {
            // When parse throws, the assignment has not happened, so the caller's picture keeps
            // its old content.
            picture = pf::image::Dib::parse(file.readAll());
            return true;
        } catch (const pf::Exception &) {
            return false;
        }
    }
    if (extension == QLatin1String(".gif")) {
        CZR_GifDecoder decoder;
        if (!decoder.ReadFile(path))
            return false;
        try {
            picture = pf::image::Dib::parse(decoder.Bmp());
            return true;
        } catch (const pf::Exception &) {
            return false;
        }
    }
    if (extension == QLatin1String(".jpg")) {
        QImageReader reader(path, "jpeg");
        const QImage image = reader.read();
        if (image.isNull())
            return false;
        picture = pf::image::Dib::fromImage(image, 24);
        return true;
    }
    return false;
}
