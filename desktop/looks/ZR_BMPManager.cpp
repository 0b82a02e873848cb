#include "desktop/looks/ZR_BMPManager.h"

#include "platform/serial/Archive.h"

namespace {
CZR_BMPManager *s_currentStore = nullptr;
CZR_BMPManager *s_importStore = nullptr;
} // namespace

CZR_BMPManager::CZR_BMPManager() = default;

CZR_BMPManager::~CZR_BMPManager()
{
    if (s_currentStore == this)
        s_currentStore = nullptr;
    if (s_importStore == this)
        s_importStore = nullptr;
}

int CZR_BMPManager::CountExternalUsers(const CGuid &id, int value1, int value2) const
{
    return m_useCount ? m_useCount(id, value1, value2) : 0;
}

bool CZR_BMPManager::InitLastPath()
{
    return true;
}

void CZR_BMPManager::Reset()
{
    m_bitmaps.clear();
    m_modified = true;
}

int CZR_BMPManager::indexOf(const CGuid &id) const
{
    for (size_t i = 0; i < m_bitmaps.size(); ++i) {
        if (m_bitmaps[i].id == id)
            return int(i);
    }
    return -1;
}

bool CZR_BMPManager::AddDefaultBitmap()
{
    const CGuid id(-1);
    if (indexOf(id) < 0)
        m_bitmaps.push_back({ id, 0 });
    m_modified = true;
    return true;
}

bool CZR_BMPManager::HasBitmap(const CGuid &id) const
{
    return indexOf(id) >= 0;
}

int CZR_BMPManager::AddBitmapRef(const CGuid &id)
{
    const int at = indexOf(id);
    return at < 0 ? -1 : ++m_bitmaps[at].uses;
}

void CZR_BMPManager::ReleaseBitmapRef(const CGuid &id)
{
    const int at = indexOf(id);
    if (at >= 0 && m_bitmaps[at].uses > 0)
        --m_bitmaps[at].uses;
}

int CZR_BMPManager::GetBitmapRefCount(const CGuid &id) const
{
    const int at = indexOf(id);
    return at < 0 ? -1 : m_bitmaps[at].uses;
}

QByteArray CZR_BMPManager::GetPicture(const CGuid &id) const
{
    return m_pictures && HasBitmap(id) ? m_pictures(id) : QByteArray();
}

void CZR_BMPManager::Serialize(pf::Archive &)
{
    // The bitmap record belongs to the skins and images subsystem.
}

CZR_BMPManager *CZR_BMPManager::currentStore()
{
    return s_currentStore;
}

void CZR_BMPManager::setCurrentStore(CZR_BMPManager *store)
{
    s_currentStore = store;
}

CZR_BMPManager *CZR_BMPManager::importStore()
{
    return s_importStore;
}

void CZR_BMPManager::setImportStore(CZR_BMPManager *store)
{
    s_importStore = store;
}
