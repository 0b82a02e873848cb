#pragma once
// Shows one bitmap-store picture on a grey face (RGB 182, 182, 182) in one
// of the five preview modes; the picture is the owner's. The picture open
// dialog's preview draws the same way (PictureFilePreviewPainter).
//
// Threading: the main thread only.

#include "desktop/controls/FileDialogPicture.h"
#include "desktop/looks/PictureDrawing.h"

#include <QWidget>

class CPicturePreviewStatic : public QWidget
{
    Q_OBJECT
public:
    explicit CPicturePreviewStatic(QWidget *parent = nullptr);

    void SetPicture(const pf::image::Dib *picture);
    // Redraws only when the mode changes.
    void SetMode(int mode);
    int mode() const { return m_mode; }
    int repaintRequests() const { return m_repaints; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const pf::image::Dib *m_picture = nullptr;
    int m_mode = PictureStretchProportionally;
    int m_repaints = 0;
};

// The picture open dialog's preview: the chosen file loaded as the store
// loads pictures (read once per file) and drawn on the grey face in the
// dialog's placement mode.
CFileDialogPicture::PreviewPainter PictureFilePreviewPainter();
