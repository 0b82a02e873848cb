/*
 * Tells the shell which icon an archive item has, and supplies that icon for files.
 * GetIconLocation gives files a made-up "ZIPVIEW::" location that Extract later recognizes, while
 * folders and error items point to numbered icons in this module. The kind and name given at
 * construction decide everything; no file is opened.
 */
#include "archive/shell/ui/ArchiveItemIcon.h"

#include "archive/shell/ArchiveModule.h"
#include "platform/com/Module.h"
#include "platform/shell/gui/FileIcons.h"

#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>

using namespace pf;
using namespace pf::shell;

// The module's object count goes up here and down in the destructor, so the two must stay paired.
CArchiveItemIcon::CArchiveItemIcon(const QString &name, int kind)
    : RefCounted(0)
    , m_name(name.left(260))
    , m_kind(kind)
{
    ArchiveModule::objectCreated();
}

CArchiveItemIcon::~CArchiveItemIcon()
{
    ArchiveModule::objectDestroyed();
}

HResult CArchiveItemIcon::QueryInterface(const Guid &iid, void **out)
{
    return queryInterfaceTable(this, iid, out, { interfaceEntry<IExtractIconA>(IID_IExtractIconA, this) });
}

QString CArchiveItemIcon::modulePath()
{
    const QString p = Module::pathOfAddress(reinterpret_cast<const void *>(&CArchiveItemIcon::modulePath));
    return p.isEmpty() ? QStringLiteral("VrArchive") : p;
}

// Keeps the dot and takes the last part only: "a.tar.gz" gives ".gz". A leading dot doesn't count,
// so ".profile" has no extension.
QString CArchiveItemIcon::extension() const
{
    const qsizetype dot = m_name.lastIndexOf(QLatin1Char('.'));
    return dot <= 0 ? QString() : m_name.mid(dot);
}

// For "a.txt" the location is "ZIPVIEW::.TXT", flagged as no file name so that the caller comes
// back through Extract. An unknown kind succeeds with an empty location and leaves index and flags
// untouched.
HResult CArchiveItemIcon::GetIconLocation(u32 flags, QString *location, int *index, u32 *outFlags)
{
    if (!location || !index || !outFlags)
        return E_INVALIDARG;
    location->clear();
    if (m_kind < 1 || m_kind > 5)
        return S_OK;
    if (m_kind == 1) {
        const QString ext = extension();
        // "Registered class": the MIME database knows the extension.
        if (ext.isEmpty() || QMimeDatabase().mimeTypesForFileName(m_name).isEmpty())
            return E_UNEXPECTED;
        *location = QStringLiteral("ZIPVIEW::") + ext.toUpper();
        *index = int(flags & gil::OPENICON);
        *outFlags = gil::NOTFILENAME | gil::PERCLASS;
        return S_OK;
    }
    *location = modulePath();
    *outFlags = 0;
    if (m_kind == 2)
        *index = (flags & gil::OPENICON) ? 5 : 4;
    else
        *index = m_kind == 4 ? 11 : 10;
    return S_OK;
}

// Accepts only the location this object would give out for its own extension; the comparison
// ignores case because that location is in upper case. Kinds other than 1 return S_FALSE, as their
// icons are found through the module path.
HResult CArchiveItemIcon::Extract(const QString &location, u32 index, void **large, void **small, u32)
{
    if (m_kind != 1)
        return S_FALSE;
    const QString prefix = QStringLiteral("ZIPVIEW::");
    if (!location.startsWith(prefix)
        || location.mid(prefix.size()).compare(extension(), Qt::CaseInsensitive) != 0)
        return E_INVALIDARG;
    if (index > 1)
        return E_INVALIDARG;
    // The lookup goes by name and attributes, since the item lies inside an archive and not on
    // disk. A nonzero index asks for the open form.
    FileInfo info;
    if (!FileIcons::instance().fileInfo(
            m_name, false, shgfi::ICON | shgfi::USEFILEATTRIBUTES | (index ? shgfi::OPENICON : 0), &info)
        || info.icon.isNull())
        return E_UNEXPECTED;
    // Each requested icon is a new QIcon that the caller must delete; a null pointer skips that
    // size.
    if (large)
        *large = new QIcon(info.icon);
    if (small)
        *small = new QIcon(info.icon);
    return S_OK;
}
