/*
 * Small look-ups on top of the shared FileIcons object, which does the caching and holds the
 * indexes. Two of them run a file query and reduce its answer to an icon or to a pair of indexes.
 * The third turns a module's file name into the name its icons were registered under and asks for
 * the index.
 */
#include "platform/shell/gui/ShellIconHelpers.h"

#include "platform/shell/SystemVersion.h"

#include <QPixmap>

#include <algorithm>
#include <cstring>

using pf::shell::FileIcons;
using pf::shell::FileInfo;
namespace shgfi = pf::shell::shgfi;

QIcon GetFileIcon(const QString &path, bool small)
{
    FileInfo info;
    const pf::u32 flags = shgfi::ICON | shgfi::SYSICONINDEX | (small ? shgfi::SMALLICON : 0);
    if (path.isEmpty() || !FileIcons::instance().fileInfo(path, false, flags, &info) || info.icon.isNull())
        return {};
    const int size = small ? 16 : 32;
    // Reduced to one pixmap of the wanted size, so the result carries no other sizes.
    return QIcon(info.icon.pixmap(size, size));
}

FileIcons *GetPidlSysIconIndexes(const pf::u8 *absoluteList, int *normal, int *open, bool large)
{
    // Set before the look-ups, so that whatever fails leaves its -1 behind.
    if (normal)
        *normal = -1;
    if (open)
        *open = -1;
    FileIcons &icons = FileIcons::instance();
    const pf::u32 size = large ? 0 : shgfi::SMALLICON;
    FileInfo closedInfo;
    const bool first = icons.fileInfo(absoluteList, shgfi::SYSICONINDEX | size, &closedInfo);
    if (first && normal)
        *normal = closedInfo.iconIndex;
    FileInfo openInfo;
    if (icons.fileInfo(absoluteList, shgfi::SYSICONINDEX | shgfi::OPENICON | size, &openInfo) && open)
        *open = openInfo.iconIndex;
    // Only the closed icon decides the answer; *open can still be -1 beside a non-null result.
    return first ? &icons : nullptr;
}

QString moduleNameOfFile(const QString &filePath)
{
    // Without a separator both searches give -1, and the name starts at 0.
    QString name = filePath.mid(std::max(filePath.lastIndexOf(u'/'), filePath.lastIndexOf(u'\\')) + 1);
    for (const char *suffix : { ".so", ".dll", ".exe" }) {
        if (name.endsWith(QLatin1StringView(suffix), Qt::CaseInsensitive)) {
            name.chop(qsizetype(std::strlen(suffix)));
            // The prefix goes only together with ".so": "/opt/libVrArchive.so" gives "VrArchive",
            // while "libVrArchive.dll" gives "libVrArchive".
            if (std::strcmp(suffix, ".so") == 0 && name.startsWith(QLatin1StringView("lib")))
                name.remove(0, 3);
            break;
        }
    }
    return name;
}

int GetCachedImageIndex(const QString &filePath, int iconIndex, pf::u32 flags)
{
    // The NT family (from NT 4.0) and the 9x family look the icon up alike.
    if (!IsWindowsVersion(88, true) && !IsWindowsVersion(35, false))
        return flags == 0 ? -1 : 0;
    return FileIcons::instance().cachedImageIndex(moduleNameOfFile(filePath), iconIndex);
}
