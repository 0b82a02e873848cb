/*
 * Stores toolbar pictures cut from strips and looks them up by command id. The tables hold only
 * indices into the collections, so the index addStrip() or add() answers is what setImage()
 * expects, and draw() refuses one that is out of range. The grey forms are computed afresh on
 * every call.
 */
#include "platform/ui/bars/CommandImages.h"

#include <QPainter>

namespace pf::ui {

int ImageCollection::addStrip(const QImage &strip)
{
    if (strip.isNull() || m_size.width() <= 0 || m_size.height() <= 0)
        return -1;
    // Only whole images count: a strip 70 wide cut at 16 gives 4, and the last 6 columns are
    // dropped.
    const int n = strip.width() / m_size.width();
    if (n <= 0)
        return -1;
    const int first = count();
    for (int i = 0; i < n; ++i)
        m_images.push_back(strip.copy(i * m_size.width(), 0, m_size.width(), m_size.height()));
    return first;
}

int ImageCollection::add(const QImage &image)
{
    // The aspect ratio wins over the exact size: 32 x 32 scaled into 16 x 15 becomes 15 x 15.
    m_images.push_back(
        image.size() == m_size ? image : image.scaled(m_size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return count() - 1;
}

bool ImageCollection::draw(QPainter &p, int index, QPoint pos, bool disabled) const
{
    if (index < 0 || index >= count())
        return false;
    p.drawImage(pos, disabled ? disabledForm(m_images[size_t(index)]) : m_images[size_t(index)]);
    return true;
}

int CommandImages::imageOf(u32 command, bool user) const
{
    return (user ? m_user : m_normal).value(command, -1);
}

void CommandImages::setImage(u32 command, int image, bool user)
{
    (user ? m_user : m_normal).insert(command, image);
}

void CommandImages::removeImage(u32 command, bool user)
{
    (user ? m_user : m_normal).remove(command);
}

void CommandImages::clear()
{
    // Tables and collections go together, as an index left behind would point into an empty list.
    for (ImageCollection &c : m_collections)
        c.clear();
    m_normal.clear();
    m_user.clear();
    m_defaults.clear();
}

QImage desaturated(const QImage &image)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int g = qGray(line[x]);
            line[x] = qRgba(g, g, g, qAlpha(line[x]));
        }
    }
    return out;
}

QImage disabledForm(const QImage &image)
{
    // Grey and pale, as the kit's disabled images.
    QImage out = desaturated(image);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // Maps grey 0..255 to 128..255, so black turns mid-grey and white stays white; opaque
            // alpha 255 drops to 127.
            const int g = 128 + qGray(line[x]) / 2;
            line[x] = qRgba(g, g, g, qAlpha(line[x]) / 2);
        }
    }
    return out;
}

} // namespace pf::ui
