#pragma once
// The button of the "Logo" toolbar: the picture of Logo.bmp in the program's
// folder, drawn at its own size without text. The picture is not stored
// with the bar; the Toolbar Manager loads it again when it refreshes the
// bars.

#include "platform/ui/bars/ToolbarButton.h"

#include <QImage>

class CQXHLogoButton : public pf::ui::ToolbarButton
{
    PF_DECLARE_RUNTIME_CLASS(CQXHLogoButton)
public:
    CQXHLogoButton();
    explicit CQXHLogoButton(unsigned id);

    // False (the picture left empty) when the file is missing or unreadable.
    bool LoadPicture(const QString &path);
    const QImage &picture() const { return m_picture; }

    void CopyFrom(const pf::ui::ToolbarButton &src) override;
    void OnDraw(QPainter &p, QRect rect, const pf::ui::ImageCollection *images, bool horizontal,
        bool customize, bool highlight, bool drawBorder, bool grayDisabled) override;
    QSize OnCalculateSize(QSize defaultSize, bool horizontal) override;

private:
    QImage m_picture;
};
