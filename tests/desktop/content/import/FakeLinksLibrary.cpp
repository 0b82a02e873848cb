// A stand-in for the links library in the links-data import tests: the two
// exports the desktop binds by name. Data files are judged by their first
// line ("VRT valid", "VRT old", anything else invalid); the conversion writes
// "VR Data" through the host the site hands out:
//   data=<path or -> LF icons=<folder or -> LF <the data file's bytes>
// and one empty stream per *.ico of the icon folder into "VR Icons". A data
// file whose text holds "FAIL" is written all the same and then reported as
// failed, so a caller that keeps a failed conversion shows.

#include "desktop/content/ZR_LinkLibraryHost.h"
#include "interfaces/IHostBrowser.h"
#include "links/core/LinksExports.h"
#include "platform/storage/IStream.h"
#include "platform/storage/StorageTypes.h"

#include <QDir>
#include <QFile>

#include <cstring>

namespace {

QByteArray firstLine(const char *path)
{
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readLine().trimmed();
}

void writeAll(pf::IStream *stream, const QByteArray &bytes)
{
    pf::u32 done = 0;
    stream->Write(bytes.constData(), pf::u32(bytes.size()), &done);
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int ValidateDataFile(const char *path, char *message, pf::u32 size)
{
    const QByteArray line = firstLine(path);
    if (line == "VRT valid")
        return 0;
    if (line == "VRT old")
        return 1;
    std::strncpy(message, "Not a Velunor Bookmark data file", size - 1);
    message[size - 1] = '\0';
    return -1;
}

__attribute__((visibility("default"))) pf::HResult ConvertToStreamVersion(
    const char *dataFile, const char *iconFolder, pf::IUnknown *site, pf::u32 *result)
{
    *result = 0;
    void *raw = nullptr;
    if (pf::failed(static_cast<IHostBrowser *>(site)->QueryService(IID_ILinkLibraryHost, &raw)) || !raw)
        return pf::E_FAIL;
    auto *host = static_cast<ILinkLibraryHost *>(raw);
    QByteArray content;
    if (dataFile) {
        QFile file(QString::fromUtf8(dataFile));
        if (file.open(QIODevice::ReadOnly))
            content = file.readAll();
    }
    const QByteArray text = "data=" + QByteArray(dataFile ? dataFile : "-")
        + "\nicons=" + QByteArray(iconFolder ? iconFolder : "-") + "\n" + content;
    pf::HResult r = pf::E_FAIL;
    pf::IStream *stream = nullptr;
    if (pf::succeeded(host->OpenDataStream(1, &stream)) && stream) {
        writeAll(stream, text);
        stream->Release();
        r = pf::S_OK;
    }
    if (iconFolder && pf::succeeded(r)) {
        pf::IStorage *icons = nullptr;
        if (pf::succeeded(host->OpenIconStorage(&icons)) && icons) {
            const QStringList names
                = QDir(QString::fromUtf8(iconFolder)).entryList({ QStringLiteral("*.ico") }, QDir::Files);
            for (const QString &name : names) {
                pf::IStream *icon = nullptr;
                if (pf::succeeded(icons->CreateStream(
                        name, pf::STGM_CREATE | pf::STGM_WRITE | pf::STGM_SHARE_EXCLUSIVE, &icon)))
                    icon->Release();
            }
            icons->Release();
        }
    }
    host->ReleaseStorage();
    host->Release();
    if (content.contains("FAIL"))
        return pf::E_FAIL;
    return r;
}

} // extern "C"
