#pragma once
// The icons of one archive view, one image per icon location: keyed by the
// text "\"file\" index flags" (flags as eight hex digits) so that items with
// the same location share an index. Index 0 is the default icon, the answer
// whenever an icon cannot be had. UI thread only.

#include "platform/core/Types.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>

#include <functional>

namespace pf::shell {
class IExtractIconA;
}

class CIconListCache
{
public:
    // The icon of a location that is a file name (icon `index` within it);
    // a null icon when the file has none.
    using FileIconFn = std::function<QIcon(const QString &file, int index)>;

    CIconListCache(const QIcon &defaultIcon, FileIconFn fileIcon);

    // The image index of the icon an item's extractor names; 0 on failure.
    int GetIconIndex(pf::shell::IExtractIconA *extractor);
    QIcon icon(int index) const;
    int keyCount() const { return int(m_keys.size()); }

    static QString MakeKey(const QString &file, int index, pf::u32 flags);
    int Find(const QString &file, int index, pf::u32 flags) const;
    // -1 for a null icon.
    int Add(const QIcon &icon, const QString &file, int index, pf::u32 flags);

private:
    QList<QIcon> m_icons;
    QHash<QString, int> m_keys;
    FileIconFn m_fileIcon;
};
