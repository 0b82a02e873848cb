// The library's flat exports, bound by name by the desktop and the viewer,
// and the COM entry points. No exception crosses them.
#include "archive/shell/ArchiveExports.h"
#include "archive/shell/ArchiveItemId.h"
#include "archive/shell/ArchiveModule.h"
#include "archive/shell/ArchiveRegistration.h"
#include "archive/shell/ArchiveUiHooks.h"
#include "archive/shell/CompressOperation.h"
#include "archive/shell/ExtractOperation.h"
#include "platform/com/ComPtr.h"
#include "platform/dnd/DataHelpers.h"
#include "platform/dnd/ForeignData.h"
#include "platform/shell/IdList.h"

#include <QFile>
#include <QMimeData>

#include <cstring>
#include <exception>

using namespace pf;
using pf::shell::IdList;

#define VR_EXPORT __attribute__((visibility("default")))

extern "C" {

VR_EXPORT HResult DllGetClassObject(const Guid *clsid, const Guid *iid, void **out)
{
    if (!clsid || !iid || !out)
        return E_INVALIDARG;
    try {
        return ArchiveModule::getClassObject(*clsid, *iid, out);
    } catch (const std::exception &) {
        return E_OUTOFMEMORY;
    }
}

VR_EXPORT HResult DllCanUnloadNow()
{
    return (ArchiveModule::objectCount() != 0 || ArchiveModule::lockCount() != 0) ? S_FALSE : S_OK;
}

VR_EXPORT int AppendToArchive(QObject *owner, const char *archivePath, QMimeData *data, int move)
{
    if (!archivePath || !*archivePath || !data)
        return 0;
    try {
        QString list;
        int kind = 0;
        if (const auto object = pf::ComPtr<dnd::IDataObject>::adopt(dnd::dataObjectFor(data)))
            kind = dnd::GetDroppedFileList(object.get(), 1, &list);
        QList<QByteArray> sources;
        for (const QString &n : list.split(QChar(0), Qt::SkipEmptyParts))
            sources.push_back(QFile::encodeName(n));
        if (kind == 0 || sources.isEmpty())
            return 0;
        auto op = std::make_unique<CCompressOperation>();
        if (!op->SetupAdd(kind, sources, QByteArray(), QFile::decodeName(archivePath), QString(), move != 0))
            return 0;
        op->SetModeless(true);
        return StartArchiveOperation(owner, std::move(op)) ? 1 : 0;
    } catch (const std::exception &) {
        return 0;
    }
}

VR_EXPORT int ExtractFromArchive(QObject *owner, const char *archivePath, const char *items,
    const char *baseFolder, const char *destination, int move)
{
    try {
        auto op = std::make_unique<CExtractOperation>();
        QList<QByteArray> names;
        if (items)
            for (const char *p = items; *p; p += std::strlen(p) + 1)
                names.push_back(QByteArray(p));
        if (!op->SetupExtract(archivePath ? QFile::decodeName(archivePath) : QString(),
                items ? &names : nullptr, QString(), 1, baseFolder ? QByteArray(baseFolder) : QByteArray(),
                destination ? QFile::decodeName(destination) : QString(), move != 0))
            return 1;
        op->SetModeless(true);
        StartArchiveOperation(owner, std::move(op));
        return 1;
    } catch (const std::exception &) {
        return 0;
    }
}

VR_EXPORT int GetCopyHookData(ArchiveCopyHookRecord *record)
{
    return ArchiveModule::copyHookData(record) ? 1 : 0;
}

VR_EXPORT u8 *GetFQPIDLFromArchivePath(const char *innerPath)
{
    if (!innerPath)
        return nullptr;
    const size_t n = strnlen(innerPath, 260);
    if (n >= 260 || std::strpbrk(innerPath, "\\:*?\"<>|"))
        return nullptr;
    QByteArray path(innerPath, qsizetype(n));
    if (path.startsWith('/'))
        path.remove(0, 1);
    bool lastFolder = false;
    if (path.endsWith('/')) {
        lastFolder = true;
        path.chop(1);
    }
    const QList<QByteArray> parts = path.split('/');
    IdList list = IdList::empty();
    bool made = false;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        ArchiveItem::Fields f;
        f.ratio = 0;
        f.attributes = (i + 1 < parts.size() || lastFolder) ? ArchiveItem::kAttrDirectory : 0;
        const IdList item = ArchiveItem::make(parts[i], f);
        if (item.isNull()) {
            if (!made)
                return nullptr;
            continue;
        }
        made = true;
        list = list.concat(item);
        if (list.isNull())
            return nullptr;
    }
    return list.release();
}

VR_EXPORT int GetArchiveItemName(const u8 *list, u32 flags, char *buffer, u32 size)
{
    if (!list)
        return 0;
    if (!buffer || size == 0)
        return 0;
    buffer[0] = 0;
    if (shell::isListEnd(list))
        return 0;
    if (flags != 0x8000) {
        const u8 *last = shell::lastItem(list);
        if (!last || !ArchiveItem::isItem(last))
            return 0;
        const QByteArrayView name = ArchiveItem::name(last);
        if (u32(name.size()) >= size)
            return 0;
        std::memcpy(buffer, name.data(), size_t(name.size()));
        buffer[name.size()] = 0;
        return 1;
    }
    size_t used = 0;
    for (const u8 *it = list; !shell::isListEnd(it); it = shell::nextItem(it)) {
        const QByteArrayView name = ArchiveItem::isItem(it) ? ArchiveItem::name(it) : QByteArrayView();
        if (used + size_t(name.size()) + 1 >= size)
            return 0;
        std::memcpy(buffer + used, name.data(), size_t(name.size()));
        used += size_t(name.size());
        buffer[used++] = '/';
        buffer[used] = 0;
    }
    return 1;
}

VR_EXPORT int RegisterSHBrowser(QObject *window)
{
    return ArchiveModule::registerBrowser(window) ? 1 : 0;
}

VR_EXPORT int UnregisterSHBrowser(QObject *window)
{
    ArchiveModule::unregisterBrowser(window);
    return 0;
}

VR_EXPORT int RegisterNotifyCallback(ArchiveNotifyCallback callback, void *context)
{
    ArchiveModule::registerCallback(callback, context);
    return 1;
}

VR_EXPORT int UnregisterNotifyCallback(ArchiveNotifyCallback callback)
{
    return ArchiveModule::unregisterCallback(callback) ? 1 : 0;
}

// The typed password, UTF-8, in a buffer of the library that the next call
// overwrites; null when the user cancelled.
VR_EXPORT const char *TestPassword()
{
    static char buffer[128];
    std::memset(buffer, 0, sizeof buffer);
    try {
        QString text;
        const auto &ask = archiveUiHooks().askPassword;
        if (!ask || !ask(&text))
            return nullptr;
        QByteArray bytes = text.toUtf8();
        // At most 127 bytes, never half a character.
        qsizetype n = text.size();
        while (bytes.size() > qsizetype(sizeof buffer) - 1 && n > 0) {
            --n;
            if (n > 0 && text.at(n - 1).isHighSurrogate())
                --n;
            bytes = text.left(n).toUtf8();
        }
        std::memcpy(buffer, bytes.constData(), size_t(bytes.size()));
        return buffer;
    } catch (const std::exception &) {
        return nullptr;
    }
}

VR_EXPORT int CheckFullPath()
{
    return 0;
}

VR_EXPORT HResult DllRegisterServer()
{
    try {
        return ArchiveRegistration::registerServer(ArchiveRegistration::libraryLocation());
    } catch (const std::exception &) {
        return E_FAIL;
    }
}

VR_EXPORT HResult DllUnregisterServer()
{
    try {
        return ArchiveRegistration::unregisterServer();
    } catch (const std::exception &) {
        return S_OK;
    }
}

VR_EXPORT u32 RegisterFileExtensions(u32 mask, int recordOnly, int perUser)
{
    try {
        return ArchiveRegistration::registerFileExtensions(mask, recordOnly != 0, perUser != 0);
    } catch (const std::exception &) {
        return 0;
    }
}

VR_EXPORT u32 UnregisterFileExtensions(u32 mask, int perUser)
{
    try {
        return ArchiveRegistration::unregisterFileExtensions(mask, perUser != 0);
    } catch (const std::exception &) {
        return 0;
    }
}

VR_EXPORT u32 GetRegisteredExtensions()
{
    try {
        return ArchiveRegistration::registeredExtensions();
    } catch (const std::exception &) {
        return 0;
    }
}

} // extern "C"
