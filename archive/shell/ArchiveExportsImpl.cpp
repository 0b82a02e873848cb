// The library's flat exports, bound by name by the desktop and the viewer,
// and the COM entry points. No exception crosses them. The exports that
// run operations or ask the user are the widget half's (ArchiveUiSetup.cpp).
#include "archive/shell/ArchiveExports.h"
#include "archive/shell/ArchiveItemId.h"
#include "archive/shell/ArchiveModule.h"
#include "archive/shell/ArchiveRegistration.h"
#include "platform/com/ComPtr.h"
#include "platform/shell/IdList.h"

#include <QFile>

#include <cstring>
#include <exception>

using namespace pf;
using pf::shell::IdList;

// Marks a function as visible in the library's symbol table, so that a lookup by name finds it
// even when the build hides symbols by default.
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
    // The library may go when no object and no lock is left. Each CArchiveFolder counts itself in
    // its constructor and out in its destructor, so one open folder is enough for S_FALSE.
    return (ArchiveModule::objectCount() != 0 || ArchiveModule::lockCount() != 0) ? S_FALSE : S_OK;
}

VR_EXPORT int GetCopyHookData(ArchiveCopyHookRecord *record)
{
    return ArchiveModule::copyHookData(record) ? 1 : 0;
}

// Builds an item list from a path inside an archive, without opening one. "/docs/a.txt" loses its
// leading slash and becomes two items, docs with the directory attribute and a.txt without it. The
// caller owns the returned block.
VR_EXPORT u8 *GetFQPIDLFromArchivePath(const char *innerPath)
{
    if (!innerPath)
        return nullptr;
    // The bounded count comes first: a text of 260 bytes or more is refused before strpbrk, which
    // needs the terminating zero, gets to run.
    const size_t n = strnlen(innerPath, 260);
    if (n >= 260 || std::strpbrk(innerPath, "\\:*?\"<>|"))
        return nullptr;
    QByteArray path(innerPath, qsizetype(n));
    if (path.startsWith('/'))
        path.remove(0, 1);
    bool lastFolder = false;
    // A trailing slash says that the last level is a folder too: "docs/" gives one directory item,
    // "docs" one file item.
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
        // A level that yields no item fails the call while nothing has been made yet; after the
        // first made item it is passed over.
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
    // Every flag value but 0x8000 asks for the name of the last item alone. A name of 5 bytes
    // needs a size of at least 6.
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
    // Joins the names of all levels with a slash after each, the last one included: docs and a.txt
    // give "docs/a.txt/", 11 bytes that need a size of 12. An item that is not an archive's adds
    // just its slash.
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
        // An exception reads like an empty bit set to the caller.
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
