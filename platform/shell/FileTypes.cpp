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

QString typeNameOfName(const QString &name, bool folder)
{
    return db().mimeTypeForName(mimeTypeOfName(name, folder)).comment();
}

QString typeNameOfPath(const QString &path)
{
    return db().mimeTypeForFile(path).comment();
}

} // namespace pf::shell
