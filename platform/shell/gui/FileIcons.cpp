/*
 * Answers icon, name and type queries from one list of icons and a hash from string keys to
 * positions in it. Theme names and module icons share both; module keys start with "module:" to
 * keep the two kinds apart. A query by item list reads the attributes from the desktop folder,
 * then goes on to the path query if the list has a path, and otherwise answers with a folder icon
 * and a fixed type name. Callers keep the positions as image indexes, so the list only grows and
 * its entries stay in place.
 */
#include "platform/shell/gui/FileIcons.h"

#include "platform/com/ComPtr.h"
#include "platform/shell/FileTypes.h"
#include "platform/shell/IconLocation_p.h"
#include "platform/shell/Shell.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QPainter>
#include <QPixmap>

namespace pf::shell {

FileIcons &FileIcons::instance()
{
    static FileIcons icons;
    return icons;
}

QIcon FileIcons::makeIcon(const QString &iconName) const
{
    QIcon i = QIcon::fromTheme(iconName);
    if (!i.isNull())
        return i;
    static const QMimeDatabase db;
    for (const QMimeType &t : db.allMimeTypes()) {
        if (t.iconName() == iconName) {
            // The first MIME type with this icon name decides. If the theme lacks its generic icon
            // too, i stays null and the drawing below takes over.
            i = QIcon::fromTheme(t.genericIconName());
            break;
        }
    }
    if (!i.isNull())
        return i;
    // Built in: a sheet with a folded corner, or a folder shape.
    const bool folder
        = iconName.startsWith(QLatin1String("folder")) || iconName == QLatin1String("inode-directory");
    QIcon built;
    for (int size : { 16, 32 }) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // The shapes are laid out on a 16-unit grid. At size 32 s is 2, so the sheet's corner at
        // (13, 15) lands on (26, 30).
        const qreal s = size / 16.0;
        if (folder) {
            p.setBrush(QColor(0xE8, 0xB8, 0x4A));
            p.setPen(QColor(0x9A, 0x70, 0x1C));
            p.drawRect(QRectF(1 * s, 4 * s, 14 * s, 10 * s));
            p.drawRect(QRectF(1 * s, 2.5 * s, 6 * s, 2 * s));
        } else {
            p.setBrush(Qt::white);
            p.setPen(QColor(0x60, 0x60, 0x60));
            const QPolygonF sheet({ QPointF(3 * s, 1 * s), QPointF(10 * s, 1 * s), QPointF(13 * s, 4 * s),
                QPointF(13 * s, 15 * s), QPointF(3 * s, 15 * s) });
            p.drawPolygon(sheet);
            p.drawLine(QPointF(10 * s, 1 * s), QPointF(10 * s, 4 * s));
            p.drawLine(QPointF(10 * s, 4 * s), QPointF(13 * s, 4 * s));
        }
        // Painting ends before the pixmap is handed over, so that no painter is still active on it
        // when the icon takes it.
        p.end();
        built.addPixmap(pm);
    }
    return built;
}

int FileIcons::indexOfIconName(const QString &iconName)
{
    // An empty name shares the entry of the generic text icon, so it gives the same index as
    // documentIndex().
    const QString key = iconName.isEmpty() ? QStringLiteral("text-x-generic") : iconName;
    if (const auto it = m_byName.constFind(key); it != m_byName.constEnd())
        return it.value();
    m_icons.append(makeIcon(key));
    const int index = int(m_icons.size()) - 1;
    m_byName.insert(key, index);
    return index;
}

QIcon FileIcons::icon(int index) const
{
    // This also catches -1, the value of an unset iconIndex and of a failed cachedImageIndex().
    if (index < 0 || index >= m_icons.size())
        return QIcon::fromTheme(QStringLiteral("application-x-executable"));
    return m_icons[index];
}

int FileIcons::cachedImageIndex(const QString &module, int index)
{
    // Module "VrArchive" with index 3 gives the key "module:VrArchive:3"; registerModuleIcon() has
    // to build it the same way.
    const QString key = QStringLiteral("module:%1:%2").arg(module).arg(index);
    return m_byName.value(key, -1);
}

void FileIcons::registerModuleIcon(const QString &module, int index, const QIcon &icon)
{
    const QString key = QStringLiteral("module:%1:%2").arg(module).arg(index);
    // The first registration wins: an index already given out keeps its picture.
    if (m_byName.contains(key))
        return;
    m_icons.append(icon);
    m_byName.insert(key, int(m_icons.size()) - 1);
}

// Fields of out that the flags do not ask for are left as they were, which lets the list overload
// fill in attributes before it calls this one.
bool FileIcons::fileInfo(const QString &path, bool folder, u32 flags, FileInfo *out)
{
    if (!out)
        return false;
    // By name, the caller's folder flag is taken as it is and the path need not exist. Otherwise
    // the disk decides and the flag is overwritten.
    const bool byName = flags & shgfi::USEFILEATTRIBUTES;
    if (!byName) {
        const QFileInfo fi(path);
        // A link whose target is gone does not "exist" for QFileInfo, yet it is an item of its
        // folder and still gets an answer.
        if (!fi.exists() && !fi.isSymLink())
            return false;
        folder = fi.isDir();
    }
    const bool open = flags & shgfi::OPENICON;
    const QString iconName = byName && !folder
        ? QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).iconName()
        : iconNameOfPath(path, folder, open);
    // ICON alone needs the index as well, because the icon is fetched through it below.
    if (flags & (shgfi::SYSICONINDEX | shgfi::ICON))
        out->iconIndex = indexOfIconName(
            folder ? (open ? QStringLiteral("folder-open") : QStringLiteral("folder")) : iconName);
    if (flags & shgfi::ICON)
        out->icon = icon(out->iconIndex);
    if (flags & shgfi::DISPLAYNAME)
        out->displayName = QFileInfo(path).fileName();
    if (flags & shgfi::TYPENAME)
        out->typeName = folder ? QStringLiteral("Folder")
                               : (byName ? typeNameOfName(path, false) : typeNameOfPath(path));
    return true;
}

bool FileIcons::fileInfo(const u8 *absoluteList, u32 flags, FileInfo *out)
{
    if (!absoluteList || !out)
        return false;
    const auto path = pathOfList(absoluteList);
    auto desktop = ComPtr<IShellFolder>::adopt(desktopFolder());
    // All bits go in as the question; the call leaves those that the item has.
    u32 attributes = 0xFFFFFFFF;
    // The empty list is the desktop itself. It has no item to ask about, so it counts as a plain
    // folder.
    if (!isListEnd(absoluteList))
        desktop->GetAttributesOf(1, &absoluteList, &attributes);
    else
        attributes = sfgao::FOLDER;
    if (flags & shgfi::ATTRIBUTES)
        out->attributes = attributes;
    // USEFILEATTRIBUTES is taken out so that a real path is looked up on disk, and the path query
    // then finds out for itself whether it is a folder.
    if (path)
        return fileInfo(
            QFile::decodeName(*path), attributes & sfgao::FOLDER, flags & ~shgfi::USEFILEATTRIBUTES, out);
    // Namespace items that are no files: the folder icon, their own name.
    const bool open = flags & shgfi::OPENICON;
    out->iconIndex = open ? openFolderIndex() : closedFolderIndex();
    if (flags & shgfi::ICON)
        out->icon = icon(out->iconIndex);
    if (flags & shgfi::DISPLAYNAME) {
        StrRet s;
        if (succeeded(desktop->GetDisplayNameOf(absoluteList, shgdn::NORMAL, &s)))
            out->displayName = strRetToString(s, lastItem(absoluteList));
    }
    if (flags & shgfi::TYPENAME)
        out->typeName = QStringLiteral("System Folder");
    return true;
}

} // namespace pf::shell
