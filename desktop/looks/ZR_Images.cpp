#include "desktop/looks/ZR_Images.h"

#include "platform/serial/Archive.h"

CZR_Images::CZR_Images() = default;
CZR_Images::~CZR_Images() = default;

bool CZR_Images::Create(int smallWidth, int smallHeight, int largeWidth, int largeHeight, unsigned, int, int)
{
    if (smallWidth <= 0 || smallHeight <= 0 || largeWidth <= 0 || largeHeight <= 0)
        return false;
    m_images.clear();
    m_created = true;
    return true;
}

void CZR_Images::Reset()
{
    m_images.clear();
    m_created = true;
    m_modified = true;
}

int CZR_Images::indexOf(const CGuid &id) const
{
    for (size_t i = 0; i < m_images.size(); ++i) {
        if (m_images[i].id == id)
            return int(i);
    }
    return -1;
}

bool CZR_Images::add(const CGuid &id, int smallPicture, int largePicture, int stripIndex)
{
    if (!m_created || id.toGuid().isNull())
        return false;
    const int at = indexOf(id);
    if (at >= 0) {
        Image &image = m_images[at];
        image.smallPicture = smallPicture;
        image.largePicture = largePicture;
        image.stripIndex = stripIndex;
    } else {
        m_images.push_back({ id, smallPicture, largePicture, stripIndex, 0 });
    }
    m_modified = true;
    return true;
}

bool CZR_Images::AddIcon(const CGuid &id, int smallIcon, int largeIcon)
{
    return add(id, smallIcon, largeIcon, -1);
}

bool CZR_Images::AddStrip(int count, const CGuid *ids, int smallStrip, int largeStrip, pf::u32, bool)
{
    if (!m_created || count < 0 || (count > 0 && !ids))
        return false;
    for (int i = 0; i < count; ++i) {
        if (!add(ids[i], smallStrip, largeStrip, i))
            return false;
    }
    return true;
}

void CZR_Images::RemoveImage(const CGuid &id)
{
    const int at = indexOf(id);
    if (at >= 0) {
        m_images.erase(m_images.begin() + at);
        m_modified = true;
    }
}

int CZR_Images::GetImageIndex(const CGuid &id) const
{
    return indexOf(id);
}

int CZR_Images::AddIconRef(const CGuid &guid)
{
    const int at = guid.toGuid().isNull() ? -1 : indexOf(guid);
    if (at < 0)
        return -1;
    return ++m_images[at].uses;
}

int CZR_Images::ReleaseIconRef(const CGuid &guid)
{
    const int at = indexOf(guid);
    if (at < 0)
        return 0;
    Image &image = m_images[at];
    if (image.uses > 0)
        --image.uses;
    return image.uses;
}

void CZR_Images::DrawIcon(QPainter *, const CGuid &, int, int, unsigned, bool, bool) { }

void CZR_Images::Serialize(pf::Archive &)
{
    // The image record belongs to the skins and images subsystem.
}
