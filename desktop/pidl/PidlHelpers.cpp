#include "desktop/pidl/PidlHelpers.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/ComPtr.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataHelpers.h"
#include "platform/registry/IniFile.h"
#include "platform/serial/Archive.h"
#include "platform/shell/ArchiveClasses.h"
#include "platform/shell/IPersistFolder.h"
#include "platform/shell/IShellView.h"
#include "platform/shell/IdListArray.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/Shell.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cstring>

using namespace pf;
using namespace pf::shell;

namespace {

ComPtr<IShellFolder> desktop()
{
    return ComPtr<IShellFolder>::adopt(desktopFolder());
}

// The selection of a view as its "Shell IDList Array"; false when the view,
// its selection object or the format is missing, or the block is damaged.
bool readViewSelection(IShellView *view, IdListArray *out)
{
    if (!view)
        return false;
    dnd::IDataObject *raw = nullptr;
    if (failed(view->GetItemObject(svgio::SELECTION, dnd::IID_IDataObject, reinterpret_cast<void **>(&raw)))
        || !raw)
        return false;
    auto object = ComPtr<dnd::IDataObject>::adopt(raw);
    // The archive folders' views give their own array.
    for (const char *name : { "Shell IDList Array", "Velunor Archive IDList Array" }) {
        const u32 format = dnd::registerFormat(QString::fromLatin1(name));
        QByteArray block;
        if (dnd::DataObjectHasFormat(format, object.get())
            && dnd::GetDataObjectData(object.get(), format, &block))
            return readIdListArray(block, out);
    }
    return false;
}

} // namespace

void *ShellAlloc(size_t size)
{
    return shellAlloc(size);
}

void ShellFree(void *block)
{
    shellFree(block);
}

void *PidlAlloc(size_t size)
{
    void *p = shellAlloc(size);
    if (p)
        std::memset(p, 0, size);
    return p;
}

void PidlFree(void *list)
{
    shellFree(list);
}

int PidlGetItemCount(pidl_t list)
{
    return listCount(list);
}

size_t PidlGetSize(pidl_t list)
{
    return listSize(list);
}

size_t PidlGetSizeOfFirst(pidl_t list, int n)
{
    return list ? prefixBytes(list, n) + 2 : 0;
}

pidl_t PidlFindLastItem(pidl_t list)
{
    return lastItem(list);
}

pidl_t PidlSkipItems(pidl_t list, int n)
{
    if (!list || n < 0 || listCount(list) < n)
        return nullptr;
    return list + prefixBytes(list, n);
}

IdList PidlCopy(pidl_t list)
{
    return IdList::copyOf(list);
}

IdList PidlConcat(pidl_t first, pidl_t second)
{
    return (first ? IdList::copyOf(first) : IdList::empty()).concat(second);
}

IdList PidlCopyFirst(pidl_t list, int n)
{
    if (!list || n <= 0)
        return {};
    return IdList::copyFirst(list, n);
}

IdList PidlCopyLast(pidl_t list, int n)
{
    if (!list || n <= 0)
        return {};
    const int count = listCount(list);
    return IdList::copyOf(list + prefixBytes(list, std::max(0, count - n)));
}

IdList PidlGetParent(pidl_t list)
{
    const int n = listCount(list);
    return n > 1 ? IdList::copyFirst(list, n - 1) : IdList();
}

IdList PidlCopyItemAt(pidl_t list, int index)
{
    const pidl_t item = listItem(list, index);
    return item ? IdList::copyFirst(item, 1) : IdList();
}

bool PidlSplitLast(pidl_t list, IdList *parent, IdList *last)
{
    if ((!parent && !last) || !list)
        return false;
    if (parent)
        *parent = PidlGetParent(list);
    if (last) {
        const pidl_t l = lastItem(list);
        *last = l ? IdList::copyFirst(l, 1) : IdList::empty();
    }
    return true;
}

IdList PidlReplaceHead(pidl_t list, pidl_t head)
{
    if (!head)
        return {};
    const int k = listCount(head);
    if (k >= listCount(list))
        return IdList::copyOf(head);
    return IdList::copyOf(head).concat(list + prefixBytes(list, k));
}

bool PidlIsEqual(pidl_t a, pidl_t b, bool exact)
{
    if (!a || !b)
        return false;
    const int na = listCount(a), nb = listCount(b);
    if (exact && na != nb)
        return false;
    const int n = std::min(na, nb);
    const IdList ca = IdList::copyFirst(a, n), cb = IdList::copyFirst(b, n);
    return desktop()->CompareIDs(0, ca.data(), cb.data()) == S_OK;
}

bool PidlIsEqualBinary(pidl_t a, pidl_t b, bool exact)
{
    if (!a || !b)
        return a == b;
    const int na = listCount(a), nb = listCount(b);
    if (exact && na != nb)
        return false;
    const int n = std::min(na, nb);
    const size_t sa = prefixBytes(a, n), sb = prefixBytes(b, n);
    return sa == sb && std::memcmp(a, b, sa) == 0;
}

bool PidlIsUnder(pidl_t list, pidl_t ancestor)
{
    return list && ancestor && listCount(list) >= listCount(ancestor) && PidlIsEqual(ancestor, list, false);
}

IdList PidlFromPath(const QString &text)
{
    if (text.isEmpty())
        return {};
    IdList out;
    if (failed(desktop()->ParseDisplayName(nullptr, text, nullptr, &out, nullptr)))
        return {};
    return out;
}

IdList PidlFromPathInFolder(IShellFolder *folder, const QString &text, u32 *attributes)
{
    if (!folder || text.isEmpty())
        return {};
    IdList out;
    if (failed(folder->ParseDisplayName(nullptr, text, nullptr, &out, attributes)))
        return {};
    return out;
}

IdList PidlFromPathDeep(const QString &path)
{
    if (path.isEmpty())
        return {};
    if (IdList l = PidlFromPath(path); !l.isNull())
        return l;
    QString parent = path;
    while (parent.size() > 1 && parent.endsWith(QLatin1Char('/')))
        parent.chop(1);
    const qsizetype slash = parent.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {};
    const QString last = parent.mid(slash + 1);
    parent = slash == 0 ? QStringLiteral("/") : parent.left(slash);
    if (last.isEmpty() || parent == path)
        return {};
    const IdList parentList = PidlFromPathDeep(parent);
    if (parentList.isNull())
        return {};
    auto folder = ComPtr<IShellFolder>::adopt(PidlBindToFolder(parentList.data()));
    if (!folder)
        return {};
    IEnumIDList *raw = nullptr;
    if (folder->EnumObjects(nullptr, shcontf::FOLDERS | shcontf::NONFOLDERS | shcontf::INCLUDEHIDDEN, &raw)
            != S_OK
        || !raw)
        return {};
    auto e = ComPtr<IEnumIDList>::adopt(raw);
    for (IdList item; e->Next(&item) == S_OK && !item.isNull();) {
        if (GetFolderItemName(folder.get(), item.data(), shgdn::INFOLDER).compare(last, Qt::CaseInsensitive)
            == 0)
            return parentList.concat(item);
    }
    return {};
}

QString ExpandShortPath(const QString &path)
{
    // Short (8.3) names do not exist here: the path is its long form.
    return path;
}

QString GetFolderItemName(IShellFolder *folder, pidl_t item, u32 shgdn, bool *ok)
{
    if (ok)
        *ok = false;
    if (!item)
        return {};
    ComPtr<IShellFolder> d;
    if (!folder) {
        d = desktop();
        folder = d.get();
    }
    StrRet s;
    if (folder->GetDisplayNameOf(item, shgdn, &s) != S_OK)
        return {};
    if (ok)
        *ok = true;
    return strRetToString(s, lastItem(item));
}

QString GetFolderItemNameString(IShellFolder *folder, pidl_t item, u32 shgdn)
{
    return GetFolderItemName(folder, item, shgdn);
}

QString GetPidlName(pidl_t list, u32 shgdn, bool *ok)
{
    if (ok)
        *ok = false;
    // The empty list is the desktop itself, which has no parent: it names itself.
    if (list && listCount(list) == 0)
        return GetFolderItemName(nullptr, list, shgdn, ok);
    IShellFolder *raw = nullptr;
    IdList last;
    if (!PidlBindToParent(list, &raw, &last))
        return {};
    auto folder = ComPtr<IShellFolder>::adopt(raw);
    return GetFolderItemName(folder.get(), last.data(), shgdn, ok);
}

QString GetPidlAddressName(pidl_t list, bool *ok)
{
    if (ok)
        *ok = false;
    if (!list)
        return {};
    bool good = false;
    QString n = GetPidlName(list, shgdn::FORADDRESSBAR | shgdn::FORPARSING, &good);
    if (!good)
        n = GetPidlName(list, shgdn::NORMAL, &good);
    if (ok)
        *ok = good;
    return n;
}

QString GetPidlShownAddress(pidl_t list, bool *ok)
{
    QString name = GetPidlAddressName(list, ok);
    if (name.startsWith(QLatin1String("::{"))) {
        bool good = false;
        const QString shown = GetPidlName(list, shgdn::NORMAL, &good);
        if (good && !shown.isEmpty())
            name = shown;
    }
    return name;
}

QString GetPidlPath(pidl_t list)
{
    if (!(GetPidlAttributesOf(list, sfgao::FILESYSTEM) & sfgao::FILESYSTEM))
        return {};
    return GetPidlName(list, shgdn::FORPARSING);
}

IdList GetFileSystemPidl(pidl_t list)
{
    const QString path = GetPidlPath(list);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return {};
    return PidlFromPath(path);
}

bool SplitArchivePidl(pidl_t list, IdList *archiveFile, IdList *inside)
{
    if (archiveFile)
        *archiveFile = {};
    if (inside)
        *inside = {};
    if (!list)
        return false;
    const int n = listCount(list);
    int k = 0;
    while (k < n && isArchiveItem(listItem(list, n - 1 - k)))
        ++k;
    if (k == 0 || k == n)
        return false;
    if (inside)
        *inside = PidlCopyLast(list, k);
    if (archiveFile)
        *archiveFile = IdList::copyFirst(list, n - k);
    return true;
}

bool IsArchiveFolderPidl(pidl_t list)
{
    return isArchiveItem(lastItem(list));
}

bool PidlBindToParent(pidl_t list, IShellFolder **folder, IdList *last, IVerbHandler *verbs)
{
    if (folder)
        *folder = nullptr;
    if (last)
        *last = {};
    if (!list || !folder || !last)
        return false;
    IdList file, inside;
    if (SplitArchivePidl(list, &file, &inside)) {
        const QString name = GetPidlName(file.data(), shgdn::FORPARSING);
        if (name.isEmpty())
            return false;
        const auto clsid = archiveFolderClass(name);
        if (!clsid)
            return false;
        ComPtr<IShellFolder> archive;
        if (failed(com::ClassRegistry::instance().createInstance(*clsid, IID_IShellFolder, archive)))
            return false;
        ComPtr<IPersistFolder> persist;
        if (failed(archive.queryInterface(IID_IPersistFolder, persist))
            || failed(persist->Initialize(file.data())))
            return false;
        if (inside.count() < 2) {
            *folder = archive.detach();
            *last = std::move(inside);
            return true;
        }
        IdList head, item;
        PidlSplitLast(inside.data(), &head, &item);
        IShellFolder *sub = nullptr;
        if (failed(archive->BindToObject(head.data(), IID_IShellFolder, reinterpret_cast<void **>(&sub)))
            || !sub)
            return false;
        *folder = sub;
        *last = std::move(item);
        return true;
    }
    IdList head, item;
    if (!PidlSplitLast(list, &head, &item) || item.isEmpty())
        return false;
    auto d = ComPtr<IShellFolder>::adopt(verbs ? desktopFolder(*verbs) : desktopFolder());
    if (head.isNull()) {
        *folder = d.detach();
        *last = std::move(item);
        return true;
    }
    IShellFolder *sub = nullptr;
    if (failed(d->BindToObject(head.data(), IID_IShellFolder, reinterpret_cast<void **>(&sub))) || !sub)
        return false;
    *folder = sub;
    *last = std::move(item);
    return true;
}

IShellFolder *PidlBindToFolder(pidl_t list)
{
    if (!list)
        return nullptr;
    if (isListEnd(list))
        return desktopFolder();
    IShellFolder *parent = nullptr;
    IdList last;
    if (!PidlBindToParent(list, &parent, &last))
        return nullptr;
    auto p = ComPtr<IShellFolder>::adopt(parent);
    IShellFolder *out = nullptr;
    if (failed(p->BindToObject(last.data(), IID_IShellFolder, reinterpret_cast<void **>(&out))))
        return nullptr;
    return out;
}

u32 GetPidlAttributesOf(pidl_t list, u32 mask)
{
    IShellFolder *parent = nullptr;
    IdList last;
    if (!PidlBindToParent(list, &parent, &last))
        return 0;
    auto p = ComPtr<IShellFolder>::adopt(parent);
    u32 a = mask;
    const u8 *l = last.data();
    return succeeded(p->GetAttributesOf(1, &l, &a)) ? a : 0;
}

u32 GetPidlAttributes(pidl_t list)
{
    return GetPidlAttributesOf(list, 0xFFFFFFFF);
}

bool IsPidlFolder(pidl_t list)
{
    return GetPidlAttributesOf(list, sfgao::FOLDER) & sfgao::FOLDER;
}

dnd::IDataObject *GetPidlDataObject(pidl_t list)
{
    IShellFolder *parent = nullptr;
    IdList last;
    if (!PidlBindToParent(list, &parent, &last))
        return nullptr;
    auto p = ComPtr<IShellFolder>::adopt(parent);
    const u8 *l = last.data();
    void *out = nullptr;
    if (failed(p->GetUIObjectOf(nullptr, 1, &l, dnd::IID_IDataObject, &out)))
        return nullptr;
    return static_cast<dnd::IDataObject *>(out);
}

int GetShellViewSelCount(IShellView *view)
{
    IdListArray selection;
    return readViewSelection(view, &selection) ? int(selection.items.size()) : 0;
}

IdList GetShellViewSelItem(IShellView *view, int index, bool absolute)
{
    IdListArray selection;
    if (index < 0 || !readViewSelection(view, &selection) || index >= selection.items.size())
        return {};
    const IdList &item = selection.items.at(index);
    return absolute ? PidlConcat(selection.parent.data(), item.data()) : PidlCopy(item.data());
}

bool IsShellFolderEmpty(pidl_t list, bool includeHidden)
{
    if (!list)
        return true;
    auto folder = ComPtr<IShellFolder>::adopt(PidlBindToFolder(list));
    if (!folder)
        return true;
    IEnumIDList *raw = nullptr;
    const u32 flags = shcontf::FOLDERS | shcontf::NONFOLDERS | (includeHidden ? shcontf::INCLUDEHIDDEN : 0);
    if (folder->EnumObjects(nullptr, flags, &raw) != S_OK || !raw)
        return true;
    auto e = ComPtr<IEnumIDList>::adopt(raw);
    IdList first;
    return e->Next(&first) != S_OK || first.isNull();
}

namespace {
// The shortcuts of this system: a symbolic link's canonical target, or the
// local target of a ".desktop" link ("Type=Link" with a file URL or an
// absolute path); empty for anything else and for a target that is gone
// (".lnk" files are plain files here).
QString symlinkTarget(const QString &path)
{
    const QFileInfo fi(path);
    if (fi.isSymLink())
        return fi.canonicalFilePath();
    if (!fi.isFile() || !path.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive))
        return {};
    const IniFile entry(path);
    const QString group = QStringLiteral("Desktop Entry");
    if (entry.readString(group, QStringLiteral("Type")) != QLatin1String("Link"))
        return {};
    const QString url = entry.readString(group, QStringLiteral("URL")).trimmed();
    const QString local = url.startsWith(QLatin1Char('/')) ? url : QUrl(url).toLocalFile();
    if (local.isEmpty())
        return {};
    const QFileInfo target(local);
    return target.exists() ? target.canonicalFilePath() : QString();
}
} // namespace

QString GetShortcutTargetName(IShellFolder *folder, pidl_t item, bool *ok)
{
    if (ok)
        *ok = false;
    const QString path = GetFolderItemName(folder, item, shgdn::FORPARSING);
    const QString target = symlinkTarget(path);
    if (target.isEmpty())
        return {};
    const IdList t = PidlFromPath(target);
    if (t.isNull())
        return {};
    return GetPidlName(t.data(), shgdn::NORMAL, ok);
}

QString GetShortcutPidlTarget(pidl_t list)
{
    return symlinkTarget(GetPidlName(list, shgdn::FORPARSING));
}

QString ResolveShortcutPath(const QString &linkPath)
{
    return symlinkTarget(linkPath);
}

QString ReadInternetShortcutUrl(const QString &urlFilePath)
{
    if (!QFileInfo(urlFilePath).isFile())
        return {};
    return IniFile(urlFilePath)
        .readString(QStringLiteral("InternetShortcut"), QStringLiteral("URL"))
        .left(2048);
}

bool WritePidl(Archive &archive, pidl_t list)
{
    if (!list)
        return false;
    const u32 size = u32(listSize(list));
    archive << size;
    archive.Write(list, size);
    return true;
}

IdList ReadPidl(Archive &archive)
{
    u32 size = 0;
    archive >> size;
    // The bytes are read against what the archive still holds, then checked
    // as a list: a damaged size never allocates more than is there.
    const QByteArray bytes = archive.readBytes(size);
    if (!PidlCheckSize(reinterpret_cast<const u8 *>(bytes.constData()), size_t(bytes.size())))
        return {};
    return IdList::parse(bytes);
}

bool PidlCheckSize(pidl_t list, size_t size)
{
    if (!list || size == 0)
        return false;
    size_t used = 0;
    const IdList l = IdList::parse(list, size, &used);
    return !l.isNull() && used == size;
}
