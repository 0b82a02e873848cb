/*
 * Presents a directory on disk as a shell folder: it turns names into item lists, enumerates
 * entries, reports attributes, binds children and renames them. An enumeration shares its open
 * directory with the folder, so that queries made while it runs can look names up relative to that
 * directory. With look-ahead on, entries are also looked up in batches, and itemAttributes reuses
 * the result for the entry handed out last. itemAttributes in turn leaves an identity behind for
 * lastIdentity, which therefore has to be asked right after it for the same item. OpenDir's lock
 * guards the batch, and m_openDirLock guards the shared directory and the remembered identity.
 */
#include "platform/shell/Folders_p.h"

#include "platform/com/ComPtr.h"
#include "platform/core/ParallelFor.h"
#include "platform/shell/ArchiveClasses.h"
#include "platform/shell/FileSystemContextMenu_p.h"
#include "platform/shell/IconLocation_p.h"
#include "platform/shell/Shell.h"
#include "platform/shell/ShellLogging.h"
#include "platform/shell/UiObjectHooks.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <stdio.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pf::shell {

namespace {

bool inGroup(gid_t g)
{
    // Tested on its own because getgroups need not list the effective group.
    if (g == ::getegid())
        return true;
    // Read once per thread, so that checking many items costs no system call for each. A thread
    // does not notice later changes of its groups.
    thread_local std::vector<gid_t> groups = [] {
        std::vector<gid_t> v(size_t(std::max(0, ::getgroups(0, nullptr))));
        // The second call can fail, for instance if the set grew since it was counted. The list is
        // then empty and only the effective group matches.
        if (!v.empty() && ::getgroups(int(v.size()), v.data()) < 0)
            v.clear();
        return v;
    }();
    return std::find(groups.begin(), groups.end(), g) != groups.end();
}

// The permission bits that apply to us (owner, group or others), as the
// mode shows them; root's override does not make a file writable here.
bool permits(const struct stat &st, mode_t user, mode_t group, mode_t other)
{
    // The program does not change its user while it runs.
    static const uid_t self = ::geteuid();
    // The first class that matches decides alone, even if a later one would allow more. With mode
    // 0460 the owner may not write, although a member of the group may.
    if (st.st_uid == self)
        return st.st_mode & user;
    if (inGroup(st.st_gid))
        return st.st_mode & group;
    return st.st_mode & other;
}

bool isDotOrDotDot(const char *n)
{
    // Each test runs only if the one before it matched, so nothing is read past the terminator. A
    // name such as "..a" is an ordinary one.
    return n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0));
}

// Whether `take` answers true for an entry of the open directory fd (not
// "." or ".."). The entries are read in small batches straight into a
// buffer on the stack: a look that stops at the first entry reads no more
// and allocates nothing.
template <class Take> bool anyEntry(int fd, Take take)
{
    // The records are read in place as dirent64, so the buffer needs that type's alignment.
    alignas(dirent64) char buf[2048];
    for (;;) {
        const ssize_t n = ::getdents64(fd, buf, sizeof buf);
        // Zero is the end and a negative value an error; both answer false, so a folder that fails
        // while being read looks as if nothing matched.
        if (n <= 0)
            return false;
        for (ssize_t off = 0; off < n;) {
            const auto *e = reinterpret_cast<const dirent64 *>(buf + off);
            // Records differ in length, so the step comes from the record itself and not from the
            // size of the struct.
            off += e->d_reclen;
            if (!isDotOrDotDot(e->d_name) && take(e->d_name, e->d_type))
                return true;
        }
    }
}

// Opens the folder `name` relative to dirFd (or at path when dirFd is -1)
// for reading its entries; -1 when it cannot be read.
int openFolderAt(const QByteArray &path, int dirFd, const char *name)
{
    // O_DIRECTORY makes anything but a folder fail here, and O_CLOEXEC keeps the descriptor out of
    // started programs. The new descriptor has its own read position, so reading it does not move
    // an enumeration that is under way.
    return dirFd >= 0 ? ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                      : ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// `st` is the folder's own stat; `dirFd` and `name` reach it relative to
// its parent when dirFd is not -1.
bool hasSubfolder(const QByteArray &path, const struct stat &st, int dirFd, const char *name)
{
    // A folder's link count is 2 plus its subfolders where the file system
    // counts them (where it does not, folders show 1): more than 2 needs no
    // reading.
    if (st.st_nlink > 2)
        return true;
    const int fd = openFolderAt(path, dirFd, name);
    if (fd < 0)
        return false;
    // A plain folder answers without a system call. Links and entries of unknown type need a
    // lookup, which follows links, so a link to a folder counts as a subfolder.
    const bool found = anyEntry(fd, [fd](const char *n, unsigned char type) {
        if (type == DT_DIR)
            return true;
        struct stat t
        {
        };
        return (type == DT_LNK || type == DT_UNKNOWN) && ::fstatat(fd, n, &t, 0) == 0 && S_ISDIR(t.st_mode);
    });
    ::close(fd);
    return found;
}

// A name as a C string, on the stack for names of a usual length.
class CName
{
public:
    // The view need not end in a null byte, which the system calls require, hence the copy. Names
    // of up to 255 bytes fit the buffer with their terminator; longer ones go to the heap.
    explicit CName(QByteArrayView n)
    {
        if (n.size() < qsizetype(sizeof m_small)) {
            std::memcpy(m_small, n.data(), size_t(n.size()));
            m_small[n.size()] = 0;
            m_p = m_small;
        } else {
            m_big = n.toByteArray();
            m_p = m_big.constData();
        }
    }
    // m_p may point into this object's own m_small, so a copied pointer would refer to the buffer
    // of the other object.
    CName(const CName &) = delete;
    CName &operator=(const CName &) = delete;
    const char *get() const { return m_p; }

private:
    char m_small[256];
    QByteArray m_big;
    const char *m_p;
};

bool isDotName(QByteArrayView name)
{
    return !name.isEmpty() && name[0] == '.';
}

} // namespace

// An item for a directory entry; null when the entry is gone.
IdList fsItemForEntry(int dirFd, const char *name, unsigned char dtype)
{
    const QByteArrayView n(name, qsizetype(std::strlen(name)));
    u8 flags = isDotName(n) ? DotNameFlag : 0;
    ItemKind kind = ItemKind::File;
    if (dtype == DT_UNKNOWN) {
        struct stat st
        {
        };
        // Links are not followed here, so that a link is seen as one. Whatever is neither a link
        // nor a folder, such as a socket, is treated as a regular file.
        if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return {};
        dtype = S_ISLNK(st.st_mode) ? DT_LNK : S_ISDIR(st.st_mode) ? DT_DIR : DT_REG;
    }
    if (dtype == DT_DIR) {
        kind = ItemKind::Folder;
    } else if (dtype == DT_LNK) {
        flags |= SymlinkFlag;
        struct stat st
        {
        };
        // This lookup follows the link. If the target is missing, the item stays a file that
        // carries SymlinkFlag.
        if (::fstatat(dirFd, name, &st, 0) == 0 && S_ISDIR(st.st_mode))
            kind = ItemKind::Folder;
    }
    return makeFsItem(kind, flags, n);
}

// Builds the same item as fsItemForEntry, but from a whole path and with a reason on failure. The
// result pointer may be null and is written only on failure, so callers set it to S_OK beforehand.
IdList fsItemForPath(const QByteArray &path, QByteArrayView name, HResult *result)
{
    struct stat st
    {
    };
    if (::lstat(path.constData(), &st) != 0) {
        // ENOTDIR means that a part before the last one is not a folder, as in "a.txt/b" where
        // "a.txt" is a file.
        if (result)
            *result = hresultFromWin32(
                errno == ENOTDIR ? win32::ERROR_PATH_NOT_FOUND : win32::ERROR_FILE_NOT_FOUND);
        return {};
    }
    u8 flags = isDotName(name) ? DotNameFlag : 0;
    ItemKind kind = S_ISDIR(st.st_mode) ? ItemKind::Folder : ItemKind::File;
    if (S_ISLNK(st.st_mode)) {
        flags |= SymlinkFlag;
        struct stat t
        {
        };
        if (::stat(path.constData(), &t) == 0 && S_ISDIR(t.st_mode))
            kind = ItemKind::Folder;
    }
    return makeFsItem(kind, flags, name);
}

u32 pathAttributes(const QByteArray &path, const FsItemData &item, u32 mask, bool remote)
{
    return pathAttributesAt(path, -1, nullptr, item, mask, remote, nullptr);
}

// Collects attribute bits first and cuts them down to the mask at the end. With a dirFd, lookups
// use the name and the path matters only for a volume root; without one, the path has to be
// complete. A stat passed as known replaces the lookup.
u32 pathAttributesAt(const QByteArray &path, int dirFd, const char *name, const FsItemData &item, u32 mask,
    bool remote, FsIdentity *identity, const struct stat *known)
{
    const bool folder = isFolderKind(item.kind);
    u32 a = sfgao::FILESYSTEM | sfgao::CANCOPY | sfgao::CANMOVE | sfgao::CANLINK | sfgao::CANRENAME
        | sfgao::CANDELETE | sfgao::HASPROPSHEET;
    if (folder)
        a |= sfgao::FOLDER | sfgao::FILESYSANCESTOR;
    if (item.flags & SymlinkFlag)
        a |= sfgao::LINK;
    if (item.flags & DotNameFlag)
        a |= sfgao::HIDDEN | sfgao::GHOSTED;
    // Decided by the name alone. An archive file takes drops like a folder, whether or not the
    // lookup below finds it writable.
    const bool archive = !folder && archiveFolderClass(item.name).has_value();
    if (archive)
        a |= sfgao::STREAM | sfgao::DROPTARGET;
    if (item.kind == ItemKind::VolumeRoot) {
        a &= ~(sfgao::CANRENAME | sfgao::CANDELETE | sfgao::CANMOVE);
        if (isRemovableRoot(QFile::decodeName(path)))
            a |= sfgao::REMOVABLE;
    }
    // Only these three bits need the disk. If the mask has none of them, there is no lookup and
    // identity is left as it was.
    if (mask & (sfgao::READONLY | sfgao::DROPTARGET | sfgao::HASSUBFOLDER)) {
        struct stat st
        {
        };
        // Relative to an open parent the lookup walks one name, not the path.
        const int got = known ? (st = *known, 0)
            : dirFd >= 0      ? ::fstatat(dirFd, name, &st, 0)
                              : ::stat(path.constData(), &st);
        // When the lookup fails, as for a link without a target, the bits known from the item are
        // still returned and READONLY is not set.
        if (got == 0) {
            if (identity)
                *identity = FsIdentity { u64(st.st_dev), u64(st.st_ino) };
            const bool writable = permits(st, S_IWUSR, S_IWGRP, S_IWOTH);
            if (!writable)
                a |= sfgao::READONLY;
            if (folder && writable)
                a |= sfgao::DROPTARGET;
            // The cheap tests come first, since hasSubfolder may have to open and read the folder.
            // Listing needs the read bit and entering needs the execute bit, so a folder of our
            // own with mode 0644 shows no subfolders. For a remote folder the answer is yes
            // without looking.
            if (folder && (mask & sfgao::HASSUBFOLDER) && permits(st, S_IRUSR, S_IRGRP, S_IROTH)
                && permits(st, S_IXUSR, S_IXGRP, S_IXOTH) && (remote || hasSubfolder(path, st, dirFd, name)))
                a |= sfgao::HASSUBFOLDER;
        }
    }
    return a & mask;
}

namespace {

// Reads the folder as the enumeration goes: one entry per Next, no list
// held, so a large folder costs nothing up front.
class FsEnum final : public IEnumIDList, public RefCounted
{
public:
    // m_dir is a borrowed copy of the handle. Holding m_open keeps the OpenDir behind it alive as
    // long as the enumerator.
    FsEnum(std::shared_ptr<FileSystemFolder::OpenDir> dir, u32 flags)
        : RefCounted(1)
        , m_open(std::move(dir))
        , m_dir(m_open->dir)
        , m_flags(flags)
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
        if (!item)
            return E_INVALIDARG;
        // The mode is fixed when the enumeration is opened. Without look-ahead, entries come
        // straight from readdir, and an error there ends the enumeration just as the end does.
        if (m_open->lookUp)
            return nextLookedUp(item);
        while (dirent *e = ::readdir(m_dir)) {
            if (IdList it = itemFor(e->d_name, e->d_type); !it.isNull()) {
                *item = std::move(it);
                return S_OK;
            }
        }
        *item = {};
        return S_FALSE;
    }
    HResult Skip(u32 count) override
    {
        // Counts items that Next would hand out, not raw entries. S_FALSE tells that fewer than
        // count were left.
        for (u32 i = 0; i < count; ++i) {
            IdList skipped;
            if (Next(&skipped) != S_OK)
                return S_FALSE;
        }
        return S_OK;
    }
    HResult Reset() override
    {
        // itemAttributes reads the batch under the same lock, so the entries and the position have
        // to change together. With next back at 0 it finds no last entry to reuse.
        const std::lock_guard<std::mutex> lock(m_open->lock);
        ::rewinddir(m_dir);
        m_open->ahead.clear();
        m_open->next = 0;
        m_open->atEnd = false;
        return S_OK;
    }
    HResult Clone(IEnumIDList **out) override
    {
        if (out)
            *out = nullptr;
        return E_NOTIMPL;
    }

private:
    // Whether the enumeration skips a name whatever its entry is.
    bool skipsName(const char *n) const
    {
        // The two dot entries are skipped even when hidden names are shown.
        return isDotOrDotDot(n) || (n[0] == '.' && !(m_flags & shcontf::INCLUDEHIDDEN));
    }

    // The item an entry gives the enumeration; null when it is skipped.
    IdList itemFor(const char *n, unsigned char type) const
    {
        if (skipsName(n))
            return {};
        IdList it = fsItemForEntry(::dirfd(m_dir), n, type);
        if (it.isNull())
            return {};
        // Byte 10 of the item holds its kind, so this index has to agree with the layout
        // makeFsItem writes. A link to a folder has the kind Folder and is filtered as one.
        const bool folder = it.data()[10] == u8(ItemKind::Folder);
        if (folder ? !(m_flags & shcontf::FOLDERS) : !(m_flags & shcontf::NONFOLDERS))
            return {};
        return it;
    }

    HResult nextLookedUp(IdList *item)
    {
        for (;;) {
            std::unique_lock<std::mutex> lock(m_open->lock);
            // A new batch is read only when the old one is used up, and the lock is held
            // meanwhile. Entries that itemFor rejects send the loop round again.
            if (m_open->next == m_open->ahead.size() && !readAhead())
                break;
            // The position ends up one past the entry handed out; itemAttributes relies on that
            // and looks at next - 1.
            const FileSystemFolder::OpenDir::Entry &e = m_open->ahead[m_open->next++];
            // Released before itemFor, which may make system calls of its own.
            lock.unlock();
            if (IdList it = itemFor(e.name.c_str(), e.type); !it.isNull()) {
                *item = std::move(it);
                return S_OK;
            }
        }
        *item = {};
        return S_FALSE;
    }

    // The next batch of entries, looked up together; false at the end.
    // Entries the enumeration skips by their name or type are not kept.
    bool readAhead()
    {
        constexpr size_t kBatch = 256;
        auto &ahead = m_open->ahead;
        ahead.clear();
        m_open->next = 0;
        const bool files = m_flags & shcontf::NONFOLDERS;
        // Only kept entries count towards the 256, so one batch may read many more from a folder
        // full of skipped names.
        while (!m_open->atEnd && ahead.size() < kBatch) {
            const dirent *e = ::readdir(m_dir);
            if (!e) {
                m_open->atEnd = true;
                break;
            }
            const char *n = e->d_name;
            if (skipsName(n))
                continue;
            // When only folders are wanted, links and unknown types are kept as well, because
            // their type does not tell whether they lead to a folder.
            if (!files && e->d_type != DT_DIR && e->d_type != DT_LNK && e->d_type != DT_UNKNOWN)
                continue;
            ahead.push_back({ std::string(n), e->d_type, false, {} });
        }
        const int fd = ::dirfd(m_dir);
        // Each call writes only to its own entry, and the vector does not change size meanwhile,
        // so no further lock is needed. Links are followed, as in the lookup this replaces. An
        // entry whose lookup fails keeps found false, and itemAttributes then asks again itself.
        parallelFor(ahead.size(), [&ahead, fd](size_t i) {
            ahead[i].found = ::fstatat(fd, ahead[i].name.c_str(), &ahead[i].st, 0) == 0;
        });
        // The loop above stops at a full batch or at the end, so an empty batch can only mean the
        // end.
        return !ahead.empty();
    }

    // Declared before m_dir, because members are initialised in this order and m_dir is read
    // through m_open.
    std::shared_ptr<FileSystemFolder::OpenDir> m_open;
    DIR *m_dir;
    u32 m_flags;
};

} // namespace

FileSystemFolder::FileSystemFolder(QByteArray path, IdList absolute, bool remote)
    : FolderBase(
        Guid(0xF3364BA0, 0x65B9, 0x11CE, 0xA9, 0xBA, 0x00, 0xAA, 0x00, 0x4A, 0xE8, 0x37), std::move(absolute))
    , m_path(std::move(path))
    , m_remote(remote)
{
}

HResult FileSystemFolder::ParseDisplayName(
    QWidget *, const QString &name, u32 *eaten, IdList *out, u32 *attributes)
{
    if (!out)
        return E_INVALIDARG;
    *out = {};
    // Only names relative to this folder are parsed.
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')))
        return E_INVALIDARG;
    IdList list = IdList::empty();
    QByteArray path = m_path;
    FsItemData last;
    // Empty parts and "." drop out, so "a//./b" gives the two items a and b. A ".." is refused, so
    // the list cannot lead above this folder.
    const QList<QByteArray> parts = QFile::encodeName(name).split('/');
    for (const QByteArray &part : parts) {
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..")
            return E_INVALIDARG;
        path = joinPath(path, part);
        HResult r = S_OK;
        // Each part is looked up on disk, so the first one missing ends the parse with its error
        // and leaves out null.
        IdList item = fsItemForPath(path, part, &r);
        if (item.isNull())
            return r;
        list = list.concat(item);
    }
    // Reached for a name such as "./", which has no real part.
    if (list.isEmpty())
        return E_INVALIDARG;
    if (eaten)
        *eaten = u32(name.size());
    // The value goes both ways: the caller passes the bits it wants, and gets back those that the
    // last item has.
    if (attributes) {
        const auto d = fsItemData(lastItem(list.data()));
        *attributes = pathAttributes(path, *d, *attributes, m_remote);
    }
    *out = std::move(list);
    return S_OK;
}

HResult FileSystemFolder::EnumObjects(QWidget *, u32 shcontf, IEnumIDList **out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    DIR *d = ::opendir(m_path.constData());
    if (!d)
        return hresultFromWin32(errno == EACCES ? win32::ERROR_ACCESS_DENIED : win32::ERROR_PATH_NOT_FOUND);
    auto open = std::make_shared<OpenDir>(d);
    // Reads and clears the request in one step, so that it serves a single enumeration.
    open->lookUp = m_lookUpAhead.exchange(false);
    {
        const std::lock_guard<std::mutex> lock(m_openDirLock);
        // The latest enumeration takes the place of an earlier one. The folder does not keep the
        // directory open by this, which is why users have to call lock() and test the result.
        m_openDir = open;
    }
    *out = new FsEnum(std::move(open), shcontf);
    return S_OK;
}

HResult FileSystemFolder::bindItem(const u8 *item, IShellFolder **out)
{
    *out = nullptr;
    const auto d = fsItemData(item);
    if (!d || d->kind == ItemKind::Url)
        return E_FAIL;
    const QByteArray path = joinPath(m_path, d->name);
    // Only the first item of the list is used; the child's absolute list is this folder's plus
    // that one item.
    IdList abs = m_absolute.concat(IdList::copyFirst(item, 1));
    if (isFolderKind(d->kind)) {
        *out = new FileSystemFolder(path, std::move(abs), m_remote);
        return S_OK;
    }
    // A file binds when it is an archive: through the archive folder class.
    const auto clsid = archiveFolderClass(QFile::decodeName(QByteArray(d->name.data(), d->name.size())));
    // Any other file has nothing inside to bind to.
    if (!clsid)
        return E_FAIL;
    return createFolderByClass(*clsid, abs.data(), out);
}

u32 FileSystemFolder::itemAttributes(const u8 *item, u32 mask)
{
    const auto d = fsItemData(item);
    if (!d || d->kind == ItemKind::Url)
        return 0;
    // While an enumeration of this folder is open (a fill asks for each
    // item's attributes as it reads), items are looked up relative to it.
    std::shared_ptr<OpenDir> open;
    {
        const std::lock_guard<std::mutex> lock(m_openDirLock);
        // Holding this pointer until the end keeps the descriptor valid even if the enumerator is
        // released meanwhile.
        open = m_openDir.lock();
        // Forgotten first, so that a lookup that fails or is not needed cannot leave an older
        // identity in place.
        m_lastName.clear();
    }
    const int dirFd = open ? ::dirfd(open->dir) : -1;
    const CName name(d->name);
    // Relative to the open folder only volume roots need the whole path.
    const QByteArray path
        = dirFd < 0 || d->kind == ItemKind::VolumeRoot ? joinPath(m_path, d->name) : QByteArray();
    // The entry the enumeration handed out last was looked up with the others.
    struct stat known;
    bool isKnown = false;
    if (open && open->lookUp && d->kind != ItemKind::VolumeRoot) {
        const std::lock_guard<std::mutex> lock(open->lock);
        // After three entries have been taken, next is 3 and the last one is ahead[2]. At 0
        // nothing has been handed out from this batch.
        if (open->next > 0) {
            const OpenDir::Entry &e = open->ahead[open->next - 1];
            // The caller may ask about any item, so the name has to match; otherwise the item is
            // looked up as usual.
            if (e.found
                && std::string_view(e.name) == std::string_view(d->name.data(), size_t(d->name.size()))) {
                // Copied while the lock is held, because the next batch clears the entries.
                known = e.st;
                isKnown = true;
            }
        }
    }
    // Filled only if the mask led to a lookup that succeeded. An inode of 0 below means there is
    // nothing to remember.
    FsIdentity identity;
    const u32 a = pathAttributesAt(
        path, dirFd, name.get(), *d, mask, m_remote, &identity, isKnown ? &known : nullptr);
    // A link's own identity is not the one its target's stat gave.
    if (identity.inode && !(d->flags & SymlinkFlag)) {
        const std::lock_guard<std::mutex> lock(m_openDirLock);
        m_lastName.assign(d->name.data(), size_t(d->name.size()));
        m_lastIdentity = identity;
    }
    return a;
}

std::optional<FsIdentity> FileSystemFolder::lastIdentity(const u8 *item)
{
    const auto d = fsItemData(item);
    if (!d || d->kind == ItemKind::Url || (d->flags & SymlinkFlag))
        return std::nullopt;
    const std::lock_guard<std::mutex> lock(m_openDirLock);
    // Answers only for the item that itemAttributes saw last. Any other name gives no value
    // instead of a wrong identity.
    if (m_lastName.empty()
        || std::string_view(m_lastName) != std::string_view(d->name.data(), d->name.size()))
        return std::nullopt;
    return m_lastIdentity;
}

namespace {

// Whether the folder `name` relative to dirFd (or at path when dirFd is -1)
// holds what an enumeration would hand out first: hidden names only when
// shown, and an entry of unknown type only while it is still there.
bool holdsEntries(const QByteArray &path, int dirFd, const char *name, bool hidden)
{
    const int fd = openFolderAt(path, dirFd, name);
    // A folder that cannot be opened gives the same answer as an empty one.
    if (fd < 0)
        return false;
    const bool found = anyEntry(fd, [fd, hidden](const char *n, unsigned char type) {
        if (n[0] == '.' && !hidden)
            return false;
        struct stat st
        {
        };
        // Mirrors fsItemForEntry, which looks up an unknown type and gives no item if the entry is
        // gone.
        return type != DT_UNKNOWN || ::fstatat(fd, n, &st, AT_SYMLINK_NOFOLLOW) == 0;
    });
    ::close(fd);
    return found;
}

} // namespace

// No value means the item is not a folder, while false means a folder that shows nothing or cannot
// be read.
std::optional<bool> FileSystemFolder::hasEntries(const u8 *item, bool hidden)
{
    const auto d = fsItemData(item);
    if (!d || !isFolderKind(d->kind))
        return std::nullopt;
    std::shared_ptr<OpenDir> open;
    {
        const std::lock_guard<std::mutex> lock(m_openDirLock);
        open = m_openDir.lock();
    }
    const CName name(d->name);
    return holdsEntries(
        open ? QByteArray() : joinPath(m_path, d->name), open ? ::dirfd(open->dir) : -1, name.get(), hidden);
}

std::vector<std::optional<bool>> FileSystemFolder::haveEntries(
    const std::vector<const u8 *> &items, bool hidden)
{
    // Slot i belongs to items[i]. The calls may write side by side because each optional is an
    // object of its own, and items that are null or no folders keep the empty value.
    std::vector<std::optional<bool>> out(items.size());
    // Opened here, so the result does not depend on an enumeration being under way. If this fails,
    // each item is reached by its whole path.
    const int dirFd = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    parallelFor(items.size(), [&](size_t i) {
        const auto d = items[i] ? fsItemData(items[i]) : std::nullopt;
        if (!d || !isFolderKind(d->kind))
            return;
        const CName name(d->name);
        // Volume roots are reached by their whole path.
        const bool relative = dirFd >= 0 && d->kind != ItemKind::VolumeRoot;
        out[i] = holdsEntries(
            relative ? QByteArray() : joinPath(m_path, d->name), relative ? dirFd : -1, name.get(), hidden);
    });
    // Closed only after parallelFor, as its calls look names up relative to this descriptor.
    if (dirFd >= 0)
        ::close(dirFd);
    return out;
}

std::optional<bool> fsFolderHasEntries(IShellFolder *folder, const u8 *item, bool hidden)
{
    // Gives null for a null pointer and for any other kind of folder, so the caller gets no value
    // in both cases.
    auto *fs = dynamic_cast<FileSystemFolder *>(folder);
    return fs && item ? fs->hasEntries(item, hidden) : std::nullopt;
}

void fsFolderLookUpAhead(IShellFolder *folder)
{
    // The request waits in the folder until the next EnumObjects takes it; other kinds of folder
    // ignore the call.
    if (auto *fs = dynamic_cast<FileSystemFolder *>(folder))
        fs->lookUpAhead();
}

std::vector<std::optional<bool>> fsFoldersHaveEntries(
    IShellFolder *folder, const std::vector<const u8 *> &items, bool hidden)
{
    if (auto *fs = dynamic_cast<FileSystemFolder *>(folder))
        return fs->haveEntries(items, hidden);
    // One empty answer for each item, so that callers can index the result in either case.
    return std::vector<std::optional<bool>>(items.size());
}

std::optional<FsIdentity> fsItemIdentity(IShellFolder *folder, const u8 *item)
{
    auto *fs = dynamic_cast<FileSystemFolder *>(folder);
    return fs && item ? fs->lastIdentity(item) : std::nullopt;
}

QString FileSystemFolder::itemName(const u8 *item, u32 shgdn)
{
    const auto d = fsItemData(item);
    if (!d)
        return {};
    const QByteArray name(d->name.data(), d->name.size());
    // For "b.txt" in "/data", FORPARSING alone gives "/data/b.txt"; together with INFOLDER, or
    // without it, the result is "b.txt".
    if ((shgdn & shgdn::FORPARSING) && !(shgdn & shgdn::INFOLDER))
        return QFile::decodeName(joinPath(m_path, name));
    return QFile::decodeName(name);
}

HResult FileSystemFolder::CreateViewObject(QWidget *owner, const Guid &iid, void **out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    if (iid == IID_IContextMenu || iid == IID_IContextMenu2) {
        // An empty list of names makes this the background menu. QueryInterface takes the caller's
        // reference, and the one from the constructor goes away with the ComPtr.
        auto menu = ComPtr<IContextMenu>::adopt(new FileSystemContextMenu(m_path, m_absolute, {}, m_verbs));
        return menu->QueryInterface(iid, out);
    }
    if (const FsUiObjectMaker &make = fsUiObjectMaker()) {
        const HResult r = make(iid, m_path, {}, out);
        // E_NOINTERFACE passes the request on to the base class. Any other result of the maker,
        // errors included, is final.
        if (r != E_NOINTERFACE)
            return r;
    }
    return FolderBase::CreateViewObject(owner, iid, out);
}

HResult FileSystemFolder::GetUIObjectOf(
    QWidget *, u32 count, const u8 *const *lists, const Guid &iid, void **out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    if (!count || !lists)
        return E_INVALIDARG;
    QList<FsItemData> items;
    // All items are checked before an object is made, so a single unusable one fails the whole
    // call.
    for (u32 i = 0; i < count; ++i) {
        const auto d = lists[i] ? fsItemData(lists[i]) : std::nullopt;
        if (!d || d->kind == ItemKind::Url)
            return E_INVALIDARG;
        items.append(*d);
    }
    if (iid == IID_IContextMenu || iid == IID_IContextMenu2) {
        QList<QByteArray> names;
        // Makes a deep copy of the bytes, so the menu does not depend on the caller's lists after
        // this call.
        for (const FsItemData &d : items)
            names.append(QByteArray(d.name.data(), d.name.size()));
        auto menu
            = ComPtr<IContextMenu>::adopt(new FileSystemContextMenu(m_path, m_absolute, names, m_verbs));
        return menu->QueryInterface(iid, out);
    }
    // An icon belongs to exactly one item; a request for several goes on to the maker below.
    if (iid == IID_IExtractIconA && count == 1) {
        const FsItemData &d = items.first();
        auto icon = ComPtr<IExtractIconA>::adopt(
            new IconLocation(QFile::decodeName(joinPath(m_path, d.name)), isFolderKind(d.kind)));
        return icon->QueryInterface(iid, out);
    }
    if (const FsUiObjectMaker &make = fsUiObjectMaker()) {
        QList<QByteArray> names;
        for (const FsItemData &d : items)
            names.append(QByteArray(d.name.data(), d.name.size()));
        const HResult r = make(iid, m_path, names, out);
        if (r != E_NOINTERFACE)
            return r;
    }
    return E_NOINTERFACE;
}

HResult FileSystemFolder::SetNameOf(QWidget *, const u8 *list, const QString &name, u32, IdList *out)
{
    if (out)
        *out = {};
    const auto d = list ? fsItemData(list) : std::nullopt;
    // Volume roots are refused here to match pathAttributesAt, which takes CANRENAME away from
    // them.
    if (!d || d->kind == ItemKind::Url || d->kind == ItemKind::VolumeRoot)
        return E_INVALIDARG;
    const QByteArray newName = QFile::encodeName(name);
    // A slash would move the item to another folder instead of renaming it.
    if (newName.isEmpty() || newName.contains('/') || newName == "." || newName == "..")
        return E_INVALIDARG;
    const QByteArray from = joinPath(m_path, d->name);
    const QByteArray to = joinPath(m_path, newName);
    // An unchanged name succeeds without a notice. Without this test, the check below would find
    // the item itself and report that the name is taken.
    if (from == to) {
        if (out)
            *out = IdList::copyFirst(list, 1);
        return S_OK;
    }
    struct stat st
    {
    };
    // rename would silently replace an existing file, so the target is tested first. lstat also
    // notices a link whose own target is missing.
    if (::lstat(to.constData(), &st) == 0)
        return hresultFromWin32(win32::ERROR_ALREADY_EXISTS);
    if (::rename(from.constData(), to.constData()) != 0)
        return hresultFromWin32(
            errno == EACCES || errno == EPERM ? win32::ERROR_ACCESS_DENIED : win32::ERROR_FILE_NOT_FOUND);
    // The item is built anew because its flags can change with the name: renaming "a" to ".a" adds
    // DotNameFlag.
    IdList item = fsItemForPath(to, newName, nullptr);
    const IdList oldAbs = m_absolute.concat(IdList::copyFirst(list, 1));
    const IdList newAbs = m_absolute.concat(item);
    // The notice carries both absolute lists, so they are put together before item is moved to the
    // caller.
    notifyChange(
        isFolderKind(d->kind) ? shcne::RENAMEFOLDER : shcne::RENAMEITEM, oldAbs.data(), newAbs.data());
    if (out)
        *out = std::move(item);
    return S_OK;
}

} // namespace pf::shell
