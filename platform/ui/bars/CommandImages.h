#pragma once
// The kit's command manager and shared image collections: the images of
// toolbar commands in five collections (normal, cold, disabled, menu,
// disabled menu) plus the user images, each a list of equal-sized pictures
// cut from strips, and the table command id -> image index (normal and
// user images apart).

#include "platform/core/Types.h"

#include <QHash>
#include <QImage>
#include <QSize>

#include <vector>

class QPainter;
class QPoint;

namespace pf::ui {

class ImageCollection
{
public:
    QSize imageSize() const { return m_size; }
    void setImageSize(QSize size) { m_size = size; }
    int count() const { return int(m_images.size()); }
    bool isEmpty() const { return m_images.empty(); }
    // Cuts a strip into images of the collection's size; answers the index
    // of the first one, or -1 for a strip that holds none.
    int addStrip(const QImage &strip);
    int add(const QImage &image);
    const QImage &at(int index) const { return m_images[size_t(index)]; }
    void clear() { m_images.clear(); }
    // Draws image `index` at `pos`; `disabled` greys it out.
    bool draw(QPainter &p, int index, QPoint pos, bool disabled = false) const;

private:
    QSize m_size { 16, 15 };
    std::vector<QImage> m_images;
};

class CommandImages
{
public:
    enum Collection { Normal, Cold, Disabled, Menu, DisabledMenu, User, CollectionCount };

    ImageCollection &collection(Collection c) { return m_collections[c]; }
    const ImageCollection &collection(Collection c) const { return m_collections[c]; }

    // -1 when the command has no image of that kind.
    int imageOf(u32 command, bool user = false) const;
    void setImage(u32 command, int image, bool user = false);
    void removeImage(u32 command, bool user = false);
    // The kit's default-image table (command -> image of the loaded strips).
    int defaultImageOf(u32 command) const { return m_defaults.value(command, -1); }
    void setDefaultImage(u32 command, int image) { m_defaults.insert(command, image); }
    // Forgets every command's image and takes the default-image table
    // again (the user images stay in their collection).
    void restoreDefaults()
    {
        m_user.clear();
        m_normal = m_defaults;
    }
    // Empties every collection and both tables.
    void clear();
    bool hasUserImages() const { return !m_collections[User].isEmpty(); }

private:
    ImageCollection m_collections[CollectionCount];
    QHash<u32, int> m_normal;
    QHash<u32, int> m_user;
    QHash<u32, int> m_defaults;
};

// A grey form of a colour image (the grey strips and the disabled form).
QImage desaturated(const QImage &image);
QImage disabledForm(const QImage &image);

} // namespace pf::ui
