/*
 * Stores the export summary as a record and loads it back, and fetches it from a file of either
 * kind. One Serialize serves both directions, so the field order can't drift between writer and
 * reader. ReadExportFileInfo goes by the name's ending to choose between the library reader and
 * the checksummed stream of an export file.
 */
#include "desktop/exchange/ExportFileInfo.h"

#include "desktop/exchange/LibraryFile.h"
#include "desktop/file/ChecksumStreamFile.h"
#include "desktop/file/ExportFile.h"
#include "platform/core/Exception.h"
#include "platform/serial/Archive.h"
#include "platform/storage/StorageTypes.h"

#include <QFileInfo>

void ExportFileInfo::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << description;
        for (int count : counts)
            ar << pf::i32(count);
        return;
    }
    ar >> description;
    for (int &count : counts) {
        pf::i32 value = 0;
        ar >> value;
        // The loop assigns as it goes, so a bad third count leaves two new ones behind; that is
        // why the reader below loads into a local.
        if (value < 0)
            throw pf::ArchiveException(pf::ArchiveException::badIndex);
        count = value;
    }
}

bool ReadExportFileInfo(pf::IUserPrompts *ui, const QString &path, ExportFileInfo *info)
{
    *info = ExportFileInfo();
    if (!QFileInfo(path).isFile())
        return false;
    if (path.endsWith(QLatin1String(".tmx"), Qt::CaseInsensitive)) {
        QString description;
        int books = 0;
        int chapters = 0;
        int pages = 0;
        if (!ReadLibraryFileInfo(path, &description, &books, &chapters, &pages))
            return false;
        info->description = description;
        info->counts[ExportFileInfo::Cabinets] = books;
        info->counts[ExportFileInfo::Drawers] = chapters;
        // The five later counts keep the zeros set at the top.
        info->counts[ExportFileInfo::Sections] = pages;
        return true;
    }
    CExportFile file;
    if (!file.Open(ui, path)) {
        file.Close();
        return false;
    }
    bool ok = false;
    {
        // The inner block ends the stream's life before file.Close() closes the storage it came
        // from.
        CChecksumStreamFile stream;
        if (stream.OpenStream(
                file.root(), QStringLiteral("ZR Export Info"), pf::STGM_READ | pf::STGM_SHARE_EXCLUSIVE)) {
            try {
                ExportFileInfo read;
                pf::Archive ar(&stream, pf::Archive::load);
                read.Serialize(ar);
                ar.Close();
                if (stream.GetErrorCode(nullptr, false) == 1) {
                    *info = read;
                    ok = true;
                }
            } catch (const pf::Exception &) {
                ok = false;
            }
        }
    }
    file.Close();
    return ok;
}
