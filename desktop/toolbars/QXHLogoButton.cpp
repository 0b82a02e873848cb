/*
 * Shows a picture read from disk as a toolbar button, which grows to fit the picture and draws it
 * centred.
 */
#include "desktop/toolbars/QXHLogoButton.h"

#include <QFileInfo>
#include <QPainter>

PF_IMPLEMENT_SERIAL(CQXHLogoButton, ToolbarButton, 1)

CQXHLogoButton::CQXHLogoButton()
    : CQXHLogoButton(0)
{
}

CQXHLogoButton::CQXHLogoButton(unsigned id)
    : ToolbarButton(id, -1)
{
    m_showText = false;
    m_showImage = true;
}

bool CQXHLogoButton::LoadPicture(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    QImage picture;
    if (!picture.load(path))
        return false;
    // Assigned only after a complete load, so a failed call leaves the earlier picture in place.
    m_picture = picture;
    return true;
}

void CQXHLogoButton::CopyFrom(const pf::ui::ToolbarButton &src)
{
    ToolbarButton::CopyFrom(src);
    // A source of another button type passes on just the base part, and this button keeps its
    // picture.
    if (const auto *other = dynamic_cast<const CQXHLogoButton *>(&src))
        m_picture = other->m_picture;
}

void CQXHLogoButton::OnDraw(
    QPainter &p, QRect rect, const pf::ui::ImageCollection *, bool, bool, bool, bool, bool)
{
    if (m_picture.isNull())
        return;
    // Centred by integer halves of the free space.
    const int x = rect.left() + (rect.width() - m_picture.width()) / 2;
    const int y = rect.top() + (rect.height() - m_picture.height()) / 2;
    p.drawImage(QPoint(x, y), m_picture);
}

QSize CQXHLogoButton::OnCalculateSize(QSize defaultSize, bool)
{
    const int width = std::max(m_picture.width(), defaultSize.width());
    // Heights up to 15 become 16, so a button without a picture still has a usable size; a height
    // of 20 stays 20.
    const int height = m_picture.height() > 15 ? m_picture.height() : 16;
    return QSize(width, height);
}
