#pragma once
// SHGetFileInfo's icons and the process-wide image lists (small 16, large
// 32) with stable indexes: by path, by name alone (USEFILEATTRIBUTES: the
// extension decides) or by list. Icons come from the theme by the type's
// icon name, then its generic icon, then a built-in drawing, so every name
// has one. UI thread only (QtGui).

#include "platform/shell/IdList.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>

namespace pf::shell {

struct FileInfo
{
    int iconIndex = -1; // in the image lists
    QIcon icon;
    QString displayName;
    QString typeName;
    u32 attributes = 0;
};

namespace shgfi {
constexpr u32 ICON = 0x100;
constexpr u32 DISPLAYNAME = 0x200;
constexpr u32 TYPENAME = 0x400;
constexpr u32 ATTRIBUTES = 0x800;
constexpr u32 SYSICONINDEX = 0x4000;
constexpr u32 SMALLICON = 0x1;
constexpr u32 OPENICON = 0x2;
constexpr u32 USEFILEATTRIBUTES = 0x10;
constexpr u32 PIDL = 0x8;
} // namespace shgfi

class FileIcons
{
public:
    static FileIcons &instance();

    // The index of an icon by its theme name (added on first use).
    int indexOfIconName(const QString &iconName);
    QIcon icon(int index) const;
    int count() const { return int(m_icons.size()); }
    int closedFolderIndex() { return indexOfIconName(QStringLiteral("folder")); }
    int openFolderIndex() { return indexOfIconName(QStringLiteral("folder-open")); }
    int documentIndex() { return indexOfIconName(QStringLiteral("text-x-generic")); }
    // Icons registered by a module (VrArchive, the program) under (module, index).
    int cachedImageIndex(const QString &module, int index);
    void registerModuleIcon(const QString &module, int index, const QIcon &icon);

    // SHGetFileInfo by path (or, with USEFILEATTRIBUTES, by name and folder flag).
    bool fileInfo(const QString &path, bool folder, u32 flags, FileInfo *out);
    bool fileInfo(const u8 *absoluteList, u32 flags, FileInfo *out);

private:
    FileIcons() = default;
    QIcon makeIcon(const QString &iconName) const;

    QList<QIcon> m_icons;
    QHash<QString, int> m_byName;
};

} // namespace pf::shell
