/*
 * Turns the icon location named by an item's extractor into an index in a list that only grows, so
 * indexes handed out stay valid. GetIconIndex asks for the location, looks it up by key, and on a
 * miss loads the icon and adds it. The constructor puts the default icon at index 0, which
 * therefore can always be returned.
 */
#include "archive/shell/ui/IconListCache.h"

#include "platform/shell/IExtractIconA.h"

using namespace pf;
using namespace pf::shell;

namespace {
constexpr int kMaxKey = 519; // the key store's line length
} // namespace

CIconListCache::CIconListCache(const QIcon &defaultIcon, FileIconFn fileIcon)
    : m_icons { defaultIcon }
    , m_fileIcon(std::move(fileIcon))
{
}

QString CIconListCache::MakeKey(const QString &file, int index, u32 flags)
{
    // File "a.dll", index 3 and flags 2 give the key "a.dll" 3 00000002, with the quotes as part
    // of it.
    return QStringLiteral("\"%1\" %2 %3")
        .arg(file)
        .arg(index)
        .arg(flags, 8, 16, QLatin1Char('0'))
        .left(kMaxKey);
}

int CIconListCache::Find(const QString &file, int index, u32 flags) const
{
    return m_keys.value(MakeKey(file, index, flags), -1);
}

int CIconListCache::Add(const QIcon &icon, const QString &file, int index, u32 flags)
{
    if (icon.isNull())
        return -1;
    m_icons.append(icon);
    const int at = int(m_icons.size()) - 1;
    m_keys.insert(MakeKey(file, index, flags), at);
    return at;
}

QIcon CIconListCache::icon(int index) const
{
    return index > 0 && index < m_icons.size() ? m_icons[index] : m_icons.front();
}

int CIconListCache::GetIconIndex(IExtractIconA *extractor)
{
    if (!extractor)
        return 0;
    QString file;
    int index = 0;
    u32 flags = 0;
    if (failed(extractor->GetIconLocation(gil::FORSHELL, &file, &index, &flags)))
        return 0;
    if (!(flags & gil::DONTCACHE)) {
        const int hit = Find(file, index, flags);
        if (hit >= 0)
            return hit;
    }
    QIcon icon;
    if (flags & gil::NOTFILENAME) {
        void *large = nullptr;
        if (extractor->Extract(file, u32(index), &large, nullptr, 0) == S_OK && large) {
            // The extractor hands over an icon on the heap: it is copied, then deleted here.
            icon = *static_cast<QIcon *>(large);
            delete static_cast<QIcon *>(large);
        }
    } else if (m_fileIcon) {
        icon = m_fileIcon(file, index);
    }
    // Add answers -1 for a null icon, which becomes 0, the default. Nothing is stored then, so the
    // next request tries to load it again.
    return std::max(0, Add(icon, file, index, flags));
}
