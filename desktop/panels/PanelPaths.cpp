/*
 * Turns texts and links into clean absolute folder paths and compares such paths by their
 * components. The lookups go through normalFolder, which gives an empty string for anything that
 * is no absolute local path; folderOfLink then asks the disk. isUnder and outermostFolders compare
 * plain strings, so they need cleaned paths.
 */
#include "desktop/panels/PanelPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace panelpaths {

QString normalFolder(const QString &text)
{
    QString path = text.trimmed();
    if (path.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(path);
        if (!url.isLocalFile())
            return {};
        path = url.toLocalFile();
    }
    if (!path.startsWith(QLatin1Char('/')))
        return {};
    return QDir::cleanPath(path);
}

QString folderOfLink(const QString &target)
{
    const QString path = normalFolder(target);
    return !path.isEmpty() && QFileInfo(path).isDir() ? path : QString();
}

QString existingFolder(const QString &text)
{
    return folderOfLink(text);
}

bool isUnder(const QString &root, const QString &folder)
{
    if (root.isEmpty() || folder.isEmpty())
        return false;
    if (root == folder || root == QLatin1String("/"))
        return true;
    // The slash test keeps /home/ab out of /home/a. Equal paths have returned above, so a
    // character follows the root.
    return folder.startsWith(root) && folder.at(root.size()) == QLatin1Char('/');
}

int componentCount(const QString &folder)
{
    return int(folder.split(QLatin1Char('/'), Qt::SkipEmptyParts).size());
}

QStringList outermostFolders(QStringList folders)
{
    // Shorter paths come first, so /a is kept before /a/b is tested and dropped.
    std::stable_sort(folders.begin(), folders.end(),
        [](const QString &a, const QString &b) { return componentCount(a) < componentCount(b); });
    QStringList kept;
    for (const QString &f : std::as_const(folders)) {
        const bool covered
            = std::any_of(kept.cbegin(), kept.cend(), [&f](const QString &k) { return isUnder(k, f); });
        if (!covered)
            kept << f;
    }
    return kept;
}

} // namespace panelpaths
