/*
 * Copies the location kind, type and icon GUID out of the item at construction, so GetIconLocation
 * needs no item bytes later; it tries the cached file first and falls back on a numbered icon of
 * the module.
 */
#include "links/core/I_ExtractIcon.h"

#include "links/core/IconFiles.h"
#include "links/core/LinkItemId.h"
#include "links/core/LinkLibrary.h"
#include "links/core/LinkUtilities.h"

#include <QDir>
#include <QFileInfo>

CI_ExtractIcon::CI_ExtractIcon(const pf::u8 *item)
    : RefCounted(0)
{
    DllAddRef();
    // A null or foreign item keeps the defaults (type 0, kind 0, null GUID), which lead to index
    // 4.
    if (item && IsLinkItemId(item)) {
        m_locationKind = GetLocationKind(GetItemLocation(item));
        m_type = GetItemType(item) & 0xFF;
        GetItemGuid(item, &m_icon);
    }
}

CI_ExtractIcon::~CI_ExtractIcon()
{
    DllRelease();
}

pf::HResult CI_ExtractIcon::QueryInterface(const pf::Guid &iid, void **out)
{
    return pf::queryInterfaceTable(
        this, iid, out, { pf::interfaceEntry<pf::shell::IExtractIconA>(pf::shell::IID_IExtractIconA, this) });
}

pf::HResult CI_ExtractIcon::GetIconLocation(pf::u32, QString *location, int *index, pf::u32 *outFlags)
{
    if (!location || !index)
        return pf::E_INVALIDARG;
    if (outFlags)
        *outFlags = 0;
    if (!m_icon.isNull()) {
        const QString folder = GetIconCacheFolder();
        const QString file = QDir(folder).filePath(IconKeyOf(m_icon) + QStringLiteral(".ico"));
        // An empty folder is ruled out because the path would then be relative to the current
        // directory. An icon whose file is not there falls through to the icon for its type.
        if (!folder.isEmpty() && QFileInfo::exists(file)) {
            *location = file;
            *index = 0;
            return pf::S_OK;
        }
    }
    *location = QString::fromLatin1(kLinkIconModule);
    switch (m_type) {
    case 0:
    // Type 9 with kind 1, for example, gives index 6, and with kind 2 index 5.
    case 9:
        *index = m_locationKind == 0 ? 4 : m_locationKind == 1 ? 6 : 5;
        break;
    case 1:
    case 10:
    case 65:
    case 74:
        *index = 9;
        break;
    case 2:
    case 66:
        *index = 10;
        break;
    case 3:
    case 6:
        *index = 7;
        break;
    case 7:
        *index = 8;
        break;
    default:
        *index = 4;
        break;
    }
    return pf::S_OK;
}

pf::HResult CI_ExtractIcon::Extract(const QString &, pf::u32, void **large, void **small, pf::u32)
{
    if (large)
        *large = nullptr;
    if (small)
        *small = nullptr;
    return pf::S_FALSE;
}
