/*
 * Answers icon queries for one item with a theme icon name worked out from its path and folder
 * flag, never with an icon itself. GetIconLocation marks the name as not being a file name, and
 * Extract then declines.
 */
#include "platform/shell/IconLocation_p.h"

#include <QMimeDatabase>

namespace pf::shell {

QString iconNameOfPath(const QString &path, bool folder, bool open)
{
    if (folder)
        return open ? QStringLiteral("folder-open") : QStringLiteral("folder");
    static const QMimeDatabase db;
    // Matches by name alone without reading the file, so "a.txt" gives "text-plain".
    const QMimeType t = db.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    return t.iconName();
}

HResult IconLocation::QueryInterface(const Guid &iid, void **out)
{
    return queryInterfaceTable(this, iid, out, { interfaceEntry<IExtractIconA>(IID_IExtractIconA, this) });
}

HResult IconLocation::GetIconLocation(u32 flags, QString *location, int *index, u32 *outFlags)
{
    if (!location || !index || !outFlags)
        return E_INVALIDARG;
    *location = iconNameOfPath(m_path, m_folder, flags & gil::OPENICON);
    *index = 0;
    *outFlags = gil::NOTFILENAME | gil::PERCLASS;
    return S_OK;
}

HResult IconLocation::Extract(const QString &, u32, void **large, void **small, u32)
{
    // Either pointer may be null; those given are cleared.
    if (large)
        *large = nullptr;
    if (small)
        *small = nullptr;
    // The caller extracts from the theme (the icon kit lives in QtGui).
    return S_FALSE;
}

} // namespace pf::shell
