#pragma once
// The folders the platform serves itself: the desktop, file-system folders,
// My Computer and the empty and URL roots. Private to pf_shell.

#include "platform/com/RefCounted.h"
#include "platform/shell/IPersistFolder.h"
#include "platform/shell/IShellFolder.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/Shell.h"

#include <QByteArray>
#include <QList>

#include <atomic>
#include <dirent.h>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace pf::shell {

// The order of two trusted lists, item by item: root items by sort byte and
// class, file-system items folders first, then names case-insensitively by
// the collator, then bytes; a shorter list first. 0 only for equal bytes.
int compareLists(const u8 *a, const u8 *b);
int compareItems(const u8 *a, const u8 *b);

// The path of a folder joined with a name.
QByteArray joinPath(const QByteArray &folder, QByteArrayView name);

class FolderBase : public IShellFolder, public IPersistFolder, public RefCounted
{
public:
    FolderBase(const Guid &clsid, IdList absolute)
        : RefCounted(1)
        , m_clsid(clsid)
        , m_absolute(std::move(absolute))
    {
    }

    HResult QueryInterface(const Guid &iid, void **out) override;
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }

    HResult GetClassID(Guid *clsid) override;
    HResult Initialize(const u8 *absoluteList) override;

    HResult ParseDisplayName(QWidget *, const QString &, u32 *, IdList *out, u32 *) override;
    HResult EnumObjects(QWidget *, u32, IEnumIDList **out) override;
    HResult BindToObject(const u8 *list, const Guid &iid, void **out) override;
    HResult BindToStorage(const u8 *, const Guid &, void **out) override;
    // Final: ordersAsItemOrder tells callers that sort many items that this
    // is the order of every platform folder.
    HResult CompareIDs(i64 lParam, const u8 *a, const u8 *b) final;
    HResult CreateViewObject(QWidget *, const Guid &, void **out) override;
    HResult GetAttributesOf(u32 count, const u8 *const *lists, u32 *inOut) override;
    HResult GetUIObjectOf(QWidget *, u32, const u8 *const *, const Guid &, void **out) override;
    HResult GetDisplayNameOf(const u8 *list, u32 shgdn, StrRet *name) override;
    HResult SetNameOf(QWidget *, const u8 *, const QString &, u32, IdList *out) override;

    const IdList &absolute() const { return m_absolute; }
    // The handler of the verbs of this folder's menus, handed on to the
    // folders bound from it; null when the binding had none.
    IVerbHandler *verbHandler() const { return m_verbs; }
    void setVerbHandler(IVerbHandler *verbs) { m_verbs = verbs; }

protected:
    // One item of this folder: its folder (bound), attributes and names.
    virtual HResult bindItem(const u8 *item, IShellFolder **out);
    virtual u32 itemAttributes(const u8 *item, u32 mask);
    virtual QString itemName(const u8 *item, u32 shgdn);
    // The name of the folder itself (the empty list).
    virtual QString ownName(u32 shgdn);

    Guid m_clsid;
    IdList m_absolute;
    IVerbHandler *m_verbs = nullptr;
};

// Hands out lists made up front.
class ListEnum final : public IEnumIDList, public RefCounted
{
public:
    explicit ListEnum(std::vector<IdList> items)
        : RefCounted(1)
        , m_items(std::move(items))
    {
    }
    HResult QueryInterface(const Guid &iid, void **out) override;
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }
    HResult Next(IdList *item) override;
    HResult Skip(u32 count) override;
    HResult Reset() override
    {
        m_pos = 0;
        return S_OK;
    }
    HResult Clone(IEnumIDList **out) override;

private:
    std::vector<IdList> m_items;
    size_t m_pos = 0;
};

class FileSystemFolder final : public FolderBase
{
public:
    // `path` is the folder's absolute path; `absolute` its list.
    FileSystemFolder(QByteArray path, IdList absolute, bool remote = false);

    HResult ParseDisplayName(
        QWidget *, const QString &name, u32 *eaten, IdList *out, u32 *attributes) override;
    HResult EnumObjects(QWidget *, u32 shcontf, IEnumIDList **out) override;
    HResult CreateViewObject(QWidget *owner, const Guid &iid, void **out) override;
    HResult GetUIObjectOf(
        QWidget *owner, u32 count, const u8 *const *lists, const Guid &iid, void **out) override;
    HResult SetNameOf(QWidget *owner, const u8 *list, const QString &name, u32 shgdn, IdList *out) override;

    const QByteArray &path() const { return m_path; }
    // What the last attributes call looked up for `item`, when it was that
    // item and not a link.
    std::optional<FsIdentity> lastIdentity(const u8 *item);
    // Whether the sub-folder `item` holds anything an enumeration would
    // list (hidden items only with `hidden`); nullopt when it is no folder.
    std::optional<bool> hasEntries(const u8 *item, bool hidden);
    // hasEntries for many items at once.
    std::vector<std::optional<bool>> haveEntries(const std::vector<const u8 *> &items, bool hidden);

    // The next enumeration looks its entries up ahead, many at once, for
    // the attributes its caller asks of each item as it reads.
    void lookUpAhead() { m_lookUpAhead.store(true); }

    // A directory an enumeration reads, closed when the last holder lets go.
    struct OpenDir
    {
        explicit OpenDir(DIR *d)
            : dir(d)
        {
        }
        ~OpenDir() { ::closedir(dir); }
        OpenDir(const OpenDir &) = delete;
        OpenDir &operator=(const OpenDir &) = delete;
        DIR *dir;
        // Entries read ahead, each with what its stat (following links)
        // found, when the enumeration looks up ahead; `next` is the next
        // to hand out.
        struct Entry
        {
            std::string name;
            unsigned char type = 0;
            bool found = false;
            struct stat st;
        };
        bool lookUp = false;
        std::mutex lock; // the entries, for attributes asked from another thread
        std::vector<Entry> ahead;
        size_t next = 0;
        bool atEnd = false; // the directory has no more entries
    };

protected:
    HResult bindItem(const u8 *item, IShellFolder **out) override;
    u32 itemAttributes(const u8 *item, u32 mask) override;
    QString itemName(const u8 *item, u32 shgdn) override;

private:
    QByteArray m_path;
    bool m_remote;
    std::atomic<bool> m_lookUpAhead { false };
    // The directory of the enumeration last made, while it is open.
    std::mutex m_openDirLock;
    std::weak_ptr<OpenDir> m_openDir;
    // The item the last attributes call looked up and what it found.
    std::string m_lastName;
    FsIdentity m_lastIdentity;
};

class MyComputerFolder final : public FolderBase
{
public:
    explicit MyComputerFolder(IdList absolute);
    HResult EnumObjects(QWidget *, u32 shcontf, IEnumIDList **out) override;
    HResult ParseDisplayName(
        QWidget *, const QString &name, u32 *eaten, IdList *out, u32 *attributes) override;

protected:
    HResult bindItem(const u8 *item, IShellFolder **out) override;
    u32 itemAttributes(const u8 *item, u32 mask) override;
    QString itemName(const u8 *item, u32 shgdn) override;
};

// Roots with nothing listed (Network, Recycle Bin, Control Panel, Printers)
// and the Internet root, whose items are URLs.
class VirtualFolder final : public FolderBase
{
public:
    using FolderBase::FolderBase;
    HResult ParseDisplayName(
        QWidget *, const QString &name, u32 *eaten, IdList *out, u32 *attributes) override;

protected:
    u32 itemAttributes(const u8 *item, u32 mask) override;
    QString itemName(const u8 *item, u32 shgdn) override;
};

class DesktopFolder final : public FolderBase
{
public:
    DesktopFolder();
    HResult ParseDisplayName(
        QWidget *, const QString &name, u32 *eaten, IdList *out, u32 *attributes) override;
    HResult EnumObjects(QWidget *, u32 shcontf, IEnumIDList **out) override;
    HResult GetUIObjectOf(
        QWidget *owner, u32 count, const u8 *const *lists, const Guid &iid, void **out) override;
    HResult SetNameOf(QWidget *owner, const u8 *list, const QString &name, u32 shgdn, IdList *out) override;

protected:
    HResult bindItem(const u8 *item, IShellFolder **out) override;
    u32 itemAttributes(const u8 *item, u32 mask) override;
    QString itemName(const u8 *item, u32 shgdn) override;
    QString ownName(u32 shgdn) override;

private:
    FileSystemFolder *desktopEntries();
};

// Items for a folder entry (null when it is gone) and for a path (null with
// *result set when it is missing).
IdList fsItemForEntry(int dirFd, const char *name, unsigned char dtype);
IdList fsItemForPath(const QByteArray &path, QByteArrayView name, HResult *result);

// The attributes of a file-system path; `item` gives kind and flags.
u32 pathAttributes(const QByteArray &path, const FsItemData &item, u32 mask, bool remote);
// The same with the item reached as `name` relative to the open folder
// dirFd (path still names it for the checks that need it).
// `identity`, when given, gets the device and inode the item's stat showed.
// `known`, when given, is that stat already made.
u32 pathAttributesAt(const QByteArray &path, int dirFd, const char *name, const FsItemData &item, u32 mask,
    bool remote, FsIdentity *identity, const struct stat *known = nullptr);
// Plug-in folders registered under a NameSpace key.
QList<Guid> registeredPlugins();
// A plug-in or archive folder made by class and initialised with its list.
HResult createFolderByClass(const Guid &clsid, const u8 *absolute, IShellFolder **out);

} // namespace pf::shell
