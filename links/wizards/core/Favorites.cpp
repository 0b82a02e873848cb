/*
 * Turns a directory of favourites into a flat list of records, one level at a time: a caller that
 * wants a whole tree calls the listing again with a folder record's path. For each entry the
 * listing picks a display name and then a link, reading shortcut files through the small parser
 * above it. Folders and links are gathered and sorted apart, then joined. No state is kept between
 * calls.
 */
#include "links/wizards/core/Favorites.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace {

// A shortcut file is small; a bigger one is not read whole.
constexpr qint64 kShortcutReadLimit = 64 * 1024;

// Only the last suffix of a shortcut is dropped, so "a.b.url" shows as "a.b"; a directory called
// "x.url" keeps its whole name.
QString displayName(const QFileInfo &info)
{
    const QString suffix = info.suffix();
    if (!info.isDir()
        && (suffix.compare(QLatin1StringView("url"), Qt::CaseInsensitive) == 0
            || suffix.compare(QLatin1StringView("lnk"), Qt::CaseInsensitive) == 0))
        return info.completeBaseName();
    return info.fileName();
}

void sortByName(QList<FavoriteItem> &list)
{
    // The sort must be stable because names that differ only in case compare equal and have to
    // keep their listing order.
    std::stable_sort(list.begin(), list.end(), [](const FavoriteItem &a, const FavoriteItem &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
}

} // namespace

QString DefaultFavoritesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Velunor/Favorites");
}

QString ReadInternetShortcut(const QString &path)
{
    // An unreadable file and a file without a URL both give an empty string, so callers cannot
    // tell them apart.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QString text = QString::fromUtf8(file.read(kShortcutReadLimit));
    bool inSection = false;
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        // Any new header ends the section, so a URL key under another heading is ignored.
        if (line.startsWith(u'[')) {
            inSection = line.compare(u"[InternetShortcut]", Qt::CaseInsensitive) == 0;
            continue;
        }
        // The split is at the first "=", so later ones stay in the link: "URL=page?id=5" gives
        // "page?id=5". A line that begins with "=" has no key and fails the eq > 0 test.
        const qsizetype eq = line.indexOf(u'=');
        if (inSection && eq > 0 && line.first(eq).trimmed().compare(u"URL", Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed().left(kShortcutUrlLimit).toString();
    }
    return QString();
}

QList<FavoriteItem> ListFavoritesFolder(const QString &folder)
{
    QList<FavoriteItem> folders;
    QList<FavoriteItem> links;
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QFileInfo &info : entries) {
        FavoriteItem item;
        item.name = displayName(info);
        item.path = info.filePath();
        // This test comes first so that a link to a file, or one whose target is gone, gives its
        // target. A link to a directory falls through to the folder case.
        if (info.isSymLink() && !info.isDir()) {
            item.url = info.symLinkTarget();
        } else if (info.isDir()) {
            item.flags = kFavoriteFolderFlag;
            folders << item;
            continue;
        } else if (!info.isFile()) {
            continue;
        } else if (info.suffix().compare(QLatin1StringView("url"), Qt::CaseInsensitive) == 0) {
            // A shortcut with no URL is still listed, with an empty link.
            item.url = ReadInternetShortcut(item.path);
        } else if (info.suffix().compare(QLatin1StringView("lnk"), Qt::CaseInsensitive) != 0) {
            item.url = item.path;
        }
        links << item;
    }
    sortByName(folders);
    sortByName(links);
    return folders + links;
}
