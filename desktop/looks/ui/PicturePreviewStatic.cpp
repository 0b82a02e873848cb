/*
 * Draws a picture in a chosen preview mode on a grey face, once as a widget showing its owner's
 * picture and once as a painter function that loads files by path.
 */
#include "desktop/looks/ui/PicturePreviewStatic.h"

#include <QPainter>

#include <memory>

CPicturePreviewStatic::CPicturePreviewStatic(QWidget *parent)
    : QWidget(parent)
{
}

void CPicturePreviewStatic::SetPicture(const pf::image::Dib *picture)
{
    // The pointer is kept without a copy, so the picture must live until another one or null is
    // set.
    m_picture = picture;
    update();
}

void CPicturePreviewStatic::SetMode(int mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    ++m_repaints;
    repaint();
}

namespace {
const QColor previewFace(182, 182, 182);
} // namespace

void CPicturePreviewStatic::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), previewFace);
    if (m_picture)
        DrawPicture(*m_picture, &painter, rect(), m_mode);
}

CFileDialogPicture::PreviewPainter PictureFilePreviewPainter()
{
    struct Loaded
    {
        QString path;
        pf::image::Dib picture;
    };
    // Copies of the returned function share this one loaded picture.
    auto loaded = std::make_shared<Loaded>();
    return [loaded](QPainter &painter, const QRect &target, const QString &path, int mode) {
        if (path != loaded->path) {
            // The path is noted before loading, so a file that fails is not tried again at each
            // paint.
            loaded->path = path;
            loaded->picture = pf::image::Dib();
            if (!LoadPictureFile(loaded->picture, path))
                loaded->picture = pf::image::Dib();
        }
        painter.fillRect(target, previewFace);
        if (!loaded->picture.isNull())
            DrawPicture(loaded->picture, &painter, target, mode);
    };
}
