#include "archive/shell/ArchiveOperationHelpers_p.h"

#include "archive/engine/ALArchive.h"
#include "archive/shell/ArchiveDocument.h"
#include "archive/shell/ArchiveModule.h"

namespace ArchiveOps {

QString statusText(const ALArchive &archive)
{
    return QString::fromUtf8(archive.m_status.GetStatusDetail());
}

void refreshOpenDocument(const QString &archivePath)
{
    if (CArchiveDocument *doc = FindArchiveDocument(archivePath))
        if (doc->state() == CArchiveDocument::Loaded || doc->state() == CArchiveDocument::NotLoaded)
            doc->Refresh(nullptr);
}

void notifyChanged(unsigned code, const QString &archivePath)
{
    ArchiveModule::notifyShellBrowser(code, 0, archivePath, {});
}

QByteArray doubleZero(const QList<QByteArray> &names)
{
    QByteArray out;
    for (const QByteArray &n : names) {
        out += n;
        out += '\0';
    }
    out += '\0';
    return out;
}

} // namespace ArchiveOps
