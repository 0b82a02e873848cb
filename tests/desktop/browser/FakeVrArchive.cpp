// A stand-in for the archive library, loaded by the engine tests: the nine
// exports, and archive folders under the ZIP and TAR classes over a text
// "archive" (one inner path a line, folders end with "/"). Test-only
// exports let a test fire the library's notices and read what it was asked.

#include "archive/shell/ArchiveExports.h"
#include "archive/shell/IArchiveFolder.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/RefCounted.h"
#include "platform/shell/ArchiveClasses.h"
#include "platform/shell/IPersistFolder.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/Shell.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QPointer>

#include <cstring>
#include <vector>

using namespace pf;
using namespace pf::shell;

namespace {

// Shared by the exports and all archive folders of the loaded library, and not reset between uses,
// so a test should compare counts before and after an action.
struct State
{
    ArchiveNotifyCallback callback = nullptr;
    void *context = nullptr;
    // Turns null by itself when the window is destroyed without being unregistered.
    QPointer<QObject> browser;
    bool hookPending = false;
    ArchiveCopyHookRecord hook {};
    QByteArray lastExtract;
    int reloads = 0;
};
State &state()
{
    static State s;
    return s;
}

// The data is an eight-byte tag, one folder byte and the name. With the two size bytes in front,
// the folder byte is at offset 10 and the name at 11: "a.txt" gives an item of 16 bytes, and 16 -
// 11 = 5 is the name's length. itemName and itemIsFolder rely on these offsets.
IdList makeItem(const QByteArray &name, bool folder)
{
    QByteArray d("ZR_01.00");
    d.append(char(folder ? 1 : 0));
    d.append(name);
    return IdList::fromItemData(d);
}
// Right only for items built by makeItem; a shorter item would give a negative length.
QByteArray itemName(const u8 *item)
{
    return QByteArray(reinterpret_cast<const char *>(item) + 11, itemSize(item) - 11);
}
bool itemIsFolder(const u8 *item)
{
    return item[10] != 0;
}

// Usable only after Initialize, which splits the absolute list into the archive's path on disk and
// the prefix inside it. Listing and naming work from these two, and a subfolder is a new object of
// the same class with a longer list.
class FakeFolder : public IArchiveFolder, public IPersistFolder, public RefCounted
{
public:
    explicit FakeFolder(Guid clsid = CLSID_ZipFolder)
        : RefCounted(1)
        , m_clsid(clsid)
    {
    }
    HResult QueryInterface(const Guid &iid, void **out) override
    {
        // Several bases each bring an IUnknown, so the cast picks one and the object has a single
        // identity.
        return queryInterfaceTable(static_cast<IShellFolder *>(this), iid, out,
            { interfaceEntry<IShellFolder>(IID_IShellFolder, this),
                interfaceEntry<IArchiveFolder>(IID_IArchiveFolder, this),
                interfaceEntry<IPersistFolder>(IID_IPersistFolder, this) });
    }
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }

    HResult GetClassID(Guid *c) override
    {
        *c = m_clsid;
        return S_OK;
    }
    HResult Initialize(const u8 *abs) override
    {
        m_absolute = IdList::copyOf(abs);
        const int n = listCount(abs);
        int fileItems = 0;
        // Items before the first archive item name the file on disk, the rest the folder within. A
        // list for /t/a.zip followed by "docs" and "in" gives the path /t/a.zip and the prefix
        // "docs/in/"; with no archive item the prefix is empty, which is the archive's top.
        while (fileItems < n && !isArchiveItem(listItem(abs, fileItems)))
            ++fileItems;
        const IdList file = IdList::copyFirst(abs, fileItems);
        const auto p = pathOfList(file.data());
        if (!p)
            return E_FAIL;
        m_path = *p;
        m_prefix.clear();
        for (int i = fileItems; i < n; ++i)
            m_prefix += itemName(listItem(abs, i)) + '/';
        return S_OK;
    }

    HResult ParseDisplayName(QWidget *, const QString &, u32 *, IdList *, u32 *) override
    {
        return E_NOTIMPL;
    }
    HResult EnumObjects(QWidget *, u32 flags, IEnumIDList **out) override;
    HResult BindToObject(const u8 *list, const Guid &iid, void **out) override
    {
        *out = nullptr;
        // A file inside the archive cannot be opened as a folder. Only the first item of the list
        // is bound, and any items after it are ignored.
        if (!list || !isArchiveItem(list) || !itemIsFolder(list))
            return E_FAIL;
        auto *f = new FakeFolder(m_clsid);
        const IdList abs = m_absolute.concat(IdList::copyFirst(list, 1));
        const HResult r = f->Initialize(abs.data());
        if (failed(r)) {
            f->Release();
            return r;
        }
        // The query adds the caller's reference and the Release drops the one from construction.
        // If the query fails, that Release ends the object.
        const HResult q = f->QueryInterface(iid, out);
        f->Release();
        return q;
    }
    HResult BindToStorage(const u8 *, const Guid &, void **) override { return E_NOTIMPL; }
    HResult CompareIDs(i64, const u8 *a, const u8 *b) override
    {
        const int fa = itemIsFolder(a), fb = itemIsFolder(b);
        // Folders sort before files: for a folder and a file this is 0 - 1 = -1. Equal kinds are
        // compared by the bytes of their names.
        if (fa != fb)
            return compareResult(fb - fa);
        return compareResult(itemName(a).compare(itemName(b)));
    }
    HResult CreateViewObject(QWidget *, const Guid &, void **) override { return E_NOTIMPL; }
    HResult GetAttributesOf(u32 count, const u8 *const *lists, u32 *inOut) override
    {
        // Starts with all bits set and keeps what every item shares: a folder together with a file
        // leaves COMPRESSED and CANCOPY. With no items the caller's mask comes back unchanged.
        u32 a = 0xFFFFFFFF;
        for (u32 i = 0; i < count; ++i)
            a &= itemIsFolder(lists[i])
                ? (sfgao::FOLDER | sfgao::COMPRESSED | sfgao::HASSUBFOLDER | sfgao::CANCOPY)
                : (sfgao::COMPRESSED | sfgao::CANCOPY);
        *inOut &= a;
        return S_OK;
    }
    HResult GetUIObjectOf(QWidget *, u32, const u8 *const *, const Guid &, void **) override
    {
        return E_NOTIMPL;
    }
    HResult GetDisplayNameOf(const u8 *list, u32 shgdn, StrRet *name) override
    {
        // The full path is given only for parsing outside the folder: prefix "docs/" and item "x"
        // in /t/a.zip give "/t/a.zip/docs/x". In the other cases the answer is "x".
        const QByteArray n = itemName(list);
        *name = StrRet::text((shgdn & shgdn::FORPARSING) && !(shgdn & shgdn::INFOLDER)
                ? QString::fromUtf8(m_path + '/' + m_prefix + n)
                : QString::fromUtf8(n));
        return S_OK;
    }
    HResult SetNameOf(QWidget *, const u8 *, const QString &, u32, IdList *) override { return E_NOTIMPL; }

    HResult AddFilesFromData(QWidget *, u32, QMimeData *) override { return E_NOTIMPL; }
    HResult PasteFromClipboard(QWidget *) override { return E_NOTIMPL; }
    HResult ExtractItems(QWidget *, const char *, const char *, const char *, bool) override
    {
        return E_NOTIMPL;
    }
    HResult DeleteItems(QWidget *, const char *) override { return E_NOTIMPL; }
    HResult NewFolder(QWidget *, const QString &) override { return E_NOTIMPL; }
    HResult RefreshArchive(QWidget *) override
    {
        // One count for all folder objects, whichever archive they show.
        ++state().reloads;
        return S_OK;
    }
    // ZIP is the writable class and any other is read-only, which lets tests reach both cases.
    i32 IsArchiveReadOnly() override { return m_clsid == CLSID_ZipFolder ? 0 : 1; }
    i32 GetArchiveType() override { return m_clsid == CLSID_ZipFolder ? 1 : 2; }
    i32 LoadArchive(QWidget *) override { return 1; }

private:
    Guid m_clsid;
    IdList m_absolute;
    QByteArray m_path;
    QByteArray m_prefix;
};

class Enum final : public IEnumIDList, public RefCounted
{
public:
    explicit Enum(std::vector<IdList> items)
        : RefCounted(1)
        , m_items(std::move(items))
    {
    }
    HResult QueryInterface(const Guid &iid, void **out) override
    {
        return queryInterfaceTable(this, iid, out, { interfaceEntry<IEnumIDList>(IID_IEnumIDList, this) });
    }
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }
    HResult Next(IdList *item) override
    {
        // Also holds after Skip has moved the position past the end, which Skip itself does not
        // check.
        if (m_pos >= m_items.size())
            return S_FALSE;
        *item = m_items[m_pos++];
        return S_OK;
    }
    HResult Skip(u32 n) override
    {
        m_pos += n;
        return S_OK;
    }
    HResult Reset() override
    {
        m_pos = 0;
        return S_OK;
    }
    HResult Clone(IEnumIDList **) override { return E_NOTIMPL; }

private:
    std::vector<IdList> m_items;
    size_t m_pos = 0;
};

HResult FakeFolder::EnumObjects(QWidget *, u32 flags, IEnumIDList **out)
{
    // The file is read anew for each enumeration, so a test can change an archive by rewriting its
    // text.
    QFile f(QFile::decodeName(m_path));
    if (!f.open(QIODevice::ReadOnly))
        return E_FAIL;
    std::vector<IdList> items;
    for (QByteArray line : f.readAll().split('\n')) {
        line = line.trimmed();
        // Drops lines outside this folder and the folder's own line. At the top the prefix is
        // empty, and the same size test drops blank lines.
        if (!line.startsWith(m_prefix) || line.size() == m_prefix.size())
            continue;
        QByteArray rest = line.mid(m_prefix.size());
        const bool folder = rest.endsWith('/');
        // The closing slash must go before the test for inner slashes, or every folder would look
        // like a deeper entry. With the prefix "docs/", "docs/in/" gives the folder "in", while
        // "docs/in/x" is left out; a folder is therefore listed only if it has a line of its own.
        if (folder)
            rest.chop(1);
        if (rest.contains('/'))
            continue;
        if ((folder && (flags & shcontf::FOLDERS)) || (!folder && (flags & shcontf::NONFOLDERS)))
            items.push_back(makeItem(rest, folder));
    }
    *out = new Enum(std::move(items));
    return S_OK;
}

// The two derived classes give the registrations below a constructor without arguments for each
// class id.
struct ZipFolder : FakeFolder
{
    ZipFolder()
        : FakeFolder(CLSID_ZipFolder)
    {
    }
};
struct TarFolder : FakeFolder
{
    TarFolder()
        : FakeFolder(CLSID_TarFolder)
    {
    }
};

// These are static objects, so loading the library is enough to register both classes.
com::ClassRegistration<ZipFolder> zipRegistration(CLSID_ZipFolder);
com::ClassRegistration<TarFolder> tarRegistration(CLSID_TarFolder);

} // namespace

extern "C" {

__attribute__((visibility("default"))) int AppendToArchive(QObject *, const char *, QMimeData *, int)
{
    return 0;
}

__attribute__((visibility("default"))) int ExtractFromArchive(
    QObject *, const char *archive, const char *items, const char *base, const char *dest, int move)
{
    // Records the request as text for FakeArchive_LastExtract. Archive /t/a.zip, items "a" and
    // "b", base "docs/", destination /o and move 0 give "/t/a.zip|a;b;|docs/|/o|0". A null base
    // gets a marker of its own, while a null destination looks like an empty one.
    QByteArray r = QByteArray(archive) + '|';
    // The items are strings laid end to end, each with its terminator, and an empty string closes
    // the list. A null pointer counts as no items.
    for (const char *p = items; p && *p; p += std::strlen(p) + 1)
        r += QByteArray(p) + ';';
    r += '|' + QByteArray(base ? base : "<none>") + '|' + QByteArray(dest ? dest : "") + '|'
        + QByteArray::number(move);
    state().lastExtract = r;
    return 1;
}

__attribute__((visibility("default"))) int GetCopyHookData(ArchiveCopyHookRecord *record)
{
    // There is a record only while FakeArchive_SendCopyHook is sending its event, so a handler
    // must ask before it returns.
    if (!state().hookPending)
        return 0;
    *record = state().hook;
    return 1;
}

__attribute__((visibility("default"))) u8 *GetFQPIDLFromArchivePath(const char *inner)
{
    IdList list = IdList::empty();
    const QByteArray text(inner);
    const QList<QByteArray> parts = text.split('/');
    for (int i = 0; i < parts.size(); ++i) {
        if (parts[i].isEmpty())
            continue;
        // A part is a folder if anything follows it, even the empty text after a closing slash: in
        // "a/b" the "b" is a file, in "a/b/" a folder. Empty parts add no item.
        const bool folder = i + 1 < parts.size();
        list = list.concat(makeItem(parts[i], folder));
    }
    // The list is handed over to the caller, who has to free it.
    return list.release();
}

__attribute__((visibility("default"))) int GetArchiveItemName(
    const u8 *list, u32 flags, char *buffer, u32 size)
{
    QByteArray name;
    for (const u8 *it = list; !isListEnd(it); it = nextItem(it)) {
        // With this bit set the names are joined, as in "a/b"; without it each round replaces the
        // last, leaving "b".
        if (flags & 0x8000)
            name += (name.isEmpty() ? QByteArray() : QByteArray("/")) + itemName(it);
        else
            name = itemName(it);
    }
    // The terminator needs room too: a name of 4 bytes takes a buffer of 5. If it does not fit,
    // nothing is written.
    if (u32(name.size()) + 1 > size)
        return 0;
    std::memcpy(buffer, name.constData(), size_t(name.size()) + 1);
    return 1;
}

__attribute__((visibility("default"))) int RegisterSHBrowser(QObject *window)
{
    state().browser = window;
    return 1;
}

__attribute__((visibility("default"))) int UnregisterSHBrowser(QObject *window)
{
    // Another window's call leaves the registered one in place. The answer is 0 either way.
    if (state().browser == window)
        state().browser = nullptr;
    return 0;
}

__attribute__((visibility("default"))) int RegisterNotifyCallback(ArchiveNotifyCallback cb, void *context)
{
    // There is one slot, so a second registration replaces the first.
    state().callback = cb;
    state().context = context;
    return 1;
}

__attribute__((visibility("default"))) int UnregisterNotifyCallback(ArchiveNotifyCallback cb)
{
    // Only the registered callback can take itself out; any other gets 0 and changes nothing.
    if (state().callback != cb)
        return 0;
    state().callback = nullptr;
    return 1;
}

// --- For the tests ---

__attribute__((visibility("default"))) void FakeArchive_FireChange(u32 event, const u8 *l1, const u8 *l2)
{
    // Runs the callback directly on the calling thread, and does nothing when none is registered.
    if (state().callback)
        state().callback(event, l1, l2, state().context);
}

__attribute__((visibility("default"))) void FakeArchive_SendCopyHook(
    QObject *window, u32 operation, const char *path)
{
    ArchiveCopyHookRecord r {};
    r.operation = operation;
    // The record starts out zeroed and the last byte is never written, so a path that is too long
    // is cut but still terminated.
    std::strncpy(r.firstPath, path, sizeof r.firstPath - 1);
    state().hook = r;
    state().hookPending = true;
    QEvent e(QEvent::Type(QEvent::User + kArchiveCopyHookEvent));
    // sendEvent returns only after the window has handled the event. That is why the event may
    // live on the stack and the pending mark can be taken back right after.
    QCoreApplication::sendEvent(window, &e);
    state().hookPending = false;
}

__attribute__((visibility("default"))) void FakeArchive_PostDone(QObject *window)
{
    // Posted, not sent: the queue takes ownership of the event, and the window sees it once its
    // event loop runs.
    QCoreApplication::postEvent(window, new QEvent(QEvent::Type(QEvent::User + kArchiveOperationDoneEvent)));
}

__attribute__((visibility("default"))) const char *FakeArchive_LastExtract()
{
    // Points into the stored text and is good only until the next extraction replaces it, so a
    // caller should copy it.
    return state().lastExtract.constData();
}

__attribute__((visibility("default"))) int FakeArchive_Reloads()
{
    return state().reloads;
}
}
