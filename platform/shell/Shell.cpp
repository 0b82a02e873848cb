/*
 * Holds the shell's process-wide settings and converts between paths and item lists. Registry,
 * volume provider, change notifier and a short-lived volume cache sit in one State under a shared
 * mutex. listFromPath finds the deepest volume root above a path and adds one item for each
 * component left; pathOfList goes the other way by joining the items' names. Display and parsing
 * names of root items come from here too.
 */
#include "platform/shell/Shell.h"

#include "platform/com/ComPtr.h"
#include "platform/fs/Volumes.h"
#include "platform/registry/Registry.h"
#include "platform/shell/Folders_p.h"
#include "platform/shell/ShellLogging.h"
#include "platform/shell/SpecialFolders.h"

#include <QDateTime>
#include <QFile>

#include <mutex>
#include <shared_mutex>

Q_LOGGING_CATEGORY(lcShell, "vr.platform.shell")

namespace pf::shell {

namespace {

// mutex guards every other member. The registry is a plain pointer that is never deleted here, so
// its owner must keep it alive while it is set.
struct State
{
    std::shared_mutex mutex;
    Registry *registry = nullptr;
    std::function<QStringList()> volumeProvider;
    ChangeNotifier notifier;
    // The mounted volumes, read again at most once a second.
    QList<fs::Volume> volumes;
    // -1 means not read yet, which forces the first call to read.
    qint64 volumesRead = -1;
};

State &state()
{
    static State s;
    return s;
}

// Returns a copy, so callers hold no lock while they search it. A list read at 5000 ms is served
// up to 5999; at 6000 it is read again.
QList<fs::Volume> currentVolumes()
{
    State &s = state();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    {
        std::shared_lock lock(s.mutex);
        if (s.volumesRead >= 0 && now - s.volumesRead < 1000)
            return s.volumes;
    }
    // Read with no lock held, so a slow read does not block the other users of State. Two threads
    // may both read; the last one to store wins.
    QList<fs::Volume> v = fs::mountedVolumes();
    std::unique_lock lock(s.mutex);
    s.volumes = v;
    s.volumesRead = now;
    return v;
}

// The result points into v, so the caller must keep that list alive and unchanged while it uses
// the volume.
const fs::Volume *findVolume(const QList<fs::Volume> &v, const QString &root)
{
    for (const fs::Volume &x : v)
        if (x.root == root)
            return &x;
    return nullptr;
}

} // namespace

// The caller receives the reference and has to adopt or release it.
IShellFolder *desktopFolder()
{
    return new DesktopFolder();
}

IShellFolder *desktopFolder(IVerbHandler &verbs)
{
    auto *desktop = new DesktopFolder();
    // The handler is handed on by address, and the desktop passes it to each folder it makes for
    // its entries.
    desktop->setVerbHandler(&verbs);
    return desktop;
}

void setRegistry(Registry *registry)
{
    std::unique_lock lock(state().mutex);
    state().registry = registry;
}

Registry *registry()
{
    std::shared_lock lock(state().mutex);
    return state().registry;
}

void setVolumeRootsProvider(std::function<QStringList()> provider)
{
    std::unique_lock lock(state().mutex);
    state().volumeProvider = std::move(provider);
}

QStringList volumeRoots()
{
    {
        std::shared_lock lock(state().mutex);
        // The provider runs under the shared lock, so it must not call anything that takes the
        // mutex exclusively, such as setRegistry or volumeLabel. It replaces the mounted roots
        // here only; labels and types still come from the mounts.
        if (state().volumeProvider)
            return state().volumeProvider();
    }
    QStringList roots;
    for (const fs::Volume &v : currentVolumes())
        roots.append(v.root);
    return roots;
}

QString volumeLabel(const QString &root)
{
    const QList<fs::Volume> v = currentVolumes();
    const fs::Volume *x = findVolume(v, root);
    return x ? x->label : QString();
}

bool isRemovableRoot(const QString &root)
{
    const QList<fs::Volume> v = currentVolumes();
    const fs::Volume *x = findVolume(v, root);
    return x && (x->type == fs::Volume::Type::Removable || x->type == fs::Volume::Type::CdRom);
}

bool isRemoteRoot(const QString &root)
{
    const QList<fs::Volume> v = currentVolumes();
    const fs::Volume *x = findVolume(v, root);
    return x && x->type == fs::Volume::Type::Remote;
}

namespace {

// Components of an absolute path, "." and ".." taken out lexically.
QList<QByteArray> pathComponents(const QByteArray &path)
{
    QList<QByteArray> parts;
    for (const QByteArray &p : path.split('/')) {
        if (p.isEmpty() || p == ".")
            continue;
        if (p == "..") {
            // ".." at the root is dropped: "/../a//b/../c/" gives a and c.
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts.append(p);
    }
    return parts;
}

// The volume root the components lie under, and how many components it takes.
QByteArray deepestRoot(const QList<QByteArray> &parts, int *taken)
{
    QByteArray best = "/";
    *taken = 0;
    for (const QString &r : volumeRoots()) {
        const QList<QByteArray> rp = pathComponents(QFile::encodeName(r));
        // Roots that are "/" itself, longer than the path or no deeper than the best so far cannot
        // win. For /mnt/usb/a with the roots /mnt and /mnt/usb, the second wins with taken = 2;
        // comparing whole components keeps /mnt/usb from matching /mnt/usb2.
        if (rp.isEmpty() || rp.size() > parts.size() || rp.size() <= *taken)
            continue;
        bool match = true;
        for (qsizetype i = 0; i < rp.size() && match; ++i)
            match = rp[i] == parts[i];
        if (match) {
            best = QFile::encodeName(r);
            *taken = int(rp.size());
        }
    }
    return best;
}

// With a null lastIsFolder every component below the volume root gets its item from fsItemForPath.
// Otherwise the last one is built from its name and the given kind alone, while those before it
// are still looked up. A path that is itself a volume root has no components left and ignores
// lastIsFolder.
IdList buildList(const QByteArray &absolutePath, HResult *result, const bool *lastIsFolder)
{
    if (result)
        *result = S_OK;
    if (!absolutePath.startsWith('/')) {
        if (result)
            *result = E_INVALIDARG;
        return {};
    }
    const QList<QByteArray> parts = pathComponents(absolutePath);
    int taken = 0;
    const QByteArray root = deepestRoot(parts, &taken);
    IdList list = makeRootItem(CLSID_MyComputer).concat(makeFsItem(ItemKind::VolumeRoot, 0, root));
    QByteArray path = root;
    for (qsizetype i = taken; i < parts.size(); ++i) {
        path = joinPath(path, parts[i]);
        IdList item;
        if (lastIsFolder && i == parts.size() - 1) {
            item = makeFsItem(*lastIsFolder ? ItemKind::Folder : ItemKind::File,
                parts[i].startsWith('.') ? DotNameFlag : 0, parts[i]);
        } else {
            HResult r = S_OK;
            item = fsItemForPath(path, parts[i], &r);
            if (item.isNull()) {
                // The last component reports its own error; a failure further up means that the
                // path leading there was not found.
                if (result)
                    *result = (i == parts.size() - 1) ? r : hresultFromWin32(win32::ERROR_PATH_NOT_FOUND);
                return {};
            }
        }
        list = list.concat(item);
    }
    return list;
}

} // namespace

IdList listFromPath(const QByteArray &absolutePath, HResult *result)
{
    return buildList(absolutePath, result, nullptr);
}

// On failure the caller gets only a null list, without a reason.
IdList listFromPathAs(const QByteArray &absolutePath, bool isFolder)
{
    return buildList(absolutePath, nullptr, &isFolder);
}

// Gives no path for a null or empty list, for My Computer alone, for other root classes and for
// lists that contain a URL or a foreign item.
std::optional<QByteArray> pathOfList(const u8 *list)
{
    if (!list || isListEnd(list))
        return std::nullopt;
    QByteArray path;
    const u8 *p = list;
    if (const auto c = rootItemClass(p)) {
        if (*c == CLSID_MyComputer) {
            p = nextItem(p);
            const auto v = isListEnd(p) ? std::nullopt : fsItemData(p);
            if (!v || v->kind != ItemKind::VolumeRoot)
                return std::nullopt;
            path = QByteArray(v->name.data(), v->name.size());
        } else if (*c == CLSID_MyDocuments) {
            path = QFile::encodeName(specialFolderPath(csidl::PERSONAL));
        } else {
            return std::nullopt;
        }
        p = nextItem(p);
    } else {
        // A list without a root item starts in the desktop directory. p is not advanced, so the
        // loop below takes the first item as well.
        path = QFile::encodeName(specialFolderPath(csidl::DESKTOPDIRECTORY));
    }
    for (; !isListEnd(p); p = nextItem(p)) {
        const auto d = fsItemData(p);
        // A volume root is valid only straight after My Computer, where it was consumed above; its
        // name is a full path and must not be joined.
        if (!d || d->kind == ItemKind::Url || d->kind == ItemKind::VolumeRoot)
            return std::nullopt;
        path = joinPath(path, d->name);
    }
    return path;
}

QString parsingNameOf(const u8 *list)
{
    if (!list)
        return {};
    auto desktop = ComPtr<IShellFolder>::adopt(desktopFolder());
    StrRet s;
    if (failed(desktop->GetDisplayNameOf(list, shgdn::FORPARSING, &s)))
        return {};
    // The name describes the list's last item, so that is the item passed along with it.
    return strRetToString(s, lastItem(list));
}

void setChangeNotifier(ChangeNotifier notifier)
{
    std::unique_lock lock(state().mutex);
    state().notifier = std::move(notifier);
}

void notifyChange(u32 event, const u8 *list1, const u8 *list2)
{
    ChangeNotifier n;
    {
        std::shared_lock lock(state().mutex);
        // Copied so that the notifier runs without the lock and may itself call the setters. One
        // that is replaced meanwhile can still get this last call.
        n = state().notifier;
    }
    if (n)
        n(event, list1, list2);
}

QString rootItemName(const Guid &clsid)
{
    // The names a Linux desktop gives these places; the items' identifiers
    // (their class ids) stay the same.
    if (clsid == CLSID_MyDocuments)
        return QStringLiteral("Documents");
    if (clsid == CLSID_MyComputer)
        return QStringLiteral("Computer");
    if (clsid == CLSID_Network)
        return QStringLiteral("Network");
    if (clsid == CLSID_RecycleBin)
        return QStringLiteral("Trash");
    if (clsid == CLSID_Internet)
        return QStringLiteral("Internet");
    if (clsid == CLSID_ControlPanel)
        return QStringLiteral("Control Panel");
    if (clsid == CLSID_Printers)
        return QStringLiteral("Printers");
    // A plug-in: the name its registration gives.
    if (Registry *reg = registry()) {
        RegistryKey key;
        QString name;
        // A missing key, an unreadable value and an empty name all lead to the class id as the
        // name, so the result is not left blank.
        if (reg->openKey(RegistryRoot::ClassesRoot, QLatin1String("CLSID\\") + clsid.toRegistryString(),
                RegistryAccess::Read, &key)
                == 0
            && key.readString(QString(), &name) == 0 && !name.isEmpty())
            return name;
    }
    return clsid.toRegistryString();
}

} // namespace pf::shell
