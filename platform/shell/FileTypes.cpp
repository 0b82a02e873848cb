/*
 * Names file types through one shared MIME database: the path functions let it look at the file
 * itself, the name functions use only the extension or the folder flag, and undescribed files get
 * a label made from their extension.
 */
#include "platform/shell/FileTypes.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace pf::shell {

namespace {
const QMimeDatabase &db()
{
    static const QMimeDatabase d;
    return d;
}
} // namespace

QString mimeTypeOfPath(const QString &path)
{
    return db().mimeTypeForFile(path).name();
}

QString mimeTypeOfName(const QString &name, bool folder)
{
    if (folder)
        return QStringLiteral("inode/directory");
    return db().mimeTypeForFile(name, QMimeDatabase::MatchExtension).name();
}

namespace {
QString describe(const QMimeType &type, const QString &name)
{
    // An unmatched file gets the database's default type, not an invalid one, so both are tested.
    if (!type.isValid() || type.isDefault() || type.comment().isEmpty())
        return extensionTypeName(name);
    return type.comment();
}
} // namespace

QString extensionTypeName(const QString &name)
{
    // Directories are dropped first, so the dot in "/a.d/file" starts no extension.
    const QString file = QFileInfo(name).fileName();
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    // No dot, only a leading one (".profile") or a trailing one ("a.") means no extension;
    // "a.tar.gz" gives "GZ File".
    if (dot <= 0 || dot == file.size() - 1)
        return QStringLiteral("File");
    return file.mid(dot + 1).toUpper() + QStringLiteral(" File");
}

QString typeNameOfName(const QString &name, bool folder)
{
    if (folder)
        return db().mimeTypeForName(mimeTypeOfName(name, true)).comment();
    return describe(db().mimeTypeForName(mimeTypeOfName(name, false)), name);
}

QString typeNameOfPath(const QString &path)
{
    return describe(db().mimeTypeForFile(path), path);
}

} // namespace pf::shell
