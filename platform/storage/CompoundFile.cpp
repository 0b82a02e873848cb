#include "platform/storage/CompoundFile.h"

#include "platform/fs/FileLock.h"
#include "platform/fs/ReplaceFile.h"
#include "platform/storage/CompoundReader_p.h"
#include "platform/storage/CompoundWriter_p.h"
#include "platform/storage/StorageErrors_p.h"
#include "platform/storage/StorageLogging_p.h"
#include "platform/storage/StorageNode_p.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>
#include <vector>

Q_LOGGING_CATEGORY(lcStorage, "vr.platform.storage")

namespace pf {

using storage::OpenElement;
using storage::StorageNode;

namespace {

constexpr Guid kIidUnknown { 0x00000000, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46 };
// A version 3 file cannot hold a longer stream.
constexpr u64 kMaxStreamSize = 0x7FFFFFFF;

u32 accessOf(u32 mode)
{
    return mode & STGM_ACCESS_MASK;
}
bool readable(u32 mode)
{
    return accessOf(mode) != STGM_WRITE;
}
bool writable(u32 mode)
{
    return accessOf(mode) != STGM_READ;
}
bool locks(u32 mode)
{
    const u32 share = mode & STGM_SHARE_MASK;
    return share == STGM_SHARE_EXCLUSIVE || share == STGM_SHARE_DENY_WRITE || share == STGM_SHARE_DENY_READ;
}

HResult checkRootMode(u32 mode, bool create)
{
    const u32 known = STGM_ACCESS_MASK | STGM_SHARE_MASK | (create ? STGM_CREATE : 0);
    if (mode & ~known)
        return STG_E_INVALIDFLAG;
    if (accessOf(mode) > STGM_READWRITE)
        return STG_E_INVALIDFLAG;
    const u32 share = mode & STGM_SHARE_MASK;
    if (share > STGM_SHARE_DENY_NONE)
        return STG_E_INVALIDFLAG;
    if (create && !writable(mode))
        return STG_E_INVALIDFLAG;
    return S_OK;
}

HResult checkElementMode(u32 mode, bool create)
{
    const u32 known = STGM_ACCESS_MASK | STGM_SHARE_MASK | (create ? STGM_CREATE : 0);
    if ((mode & ~known) || accessOf(mode) > STGM_READWRITE)
        return STG_E_INVALIDFLAG;
    if ((mode & STGM_SHARE_MASK) != STGM_SHARE_EXCLUSIVE)
        return STG_E_INVALIDFLAG;
    return S_OK;
}

// A child may have no access its storage lacks.
bool accessWithin(u32 childMode, u32 parentMode)
{
    return (!readable(childMode) || readable(parentMode)) && (!writable(childMode) || writable(parentMode));
}

bool isDirectory(const QByteArray &path)
{
    struct stat st;
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The path the file really lives at: a link is followed, so a write replaces
// the file it names and the link stays.
QString resolvedPath(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QDateTime now()
{
    return QDateTime::fromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch(), Qt::UTC);
}

HResult readWhole(int fd, QByteArray *bytes);

// One open compound file: its tree, its lock and whether it changed.
class Document
{
public:
    Document(QString path, u32 mode, std::unique_ptr<StorageNode> root)
        : m_path(std::move(path))
        , m_mode(mode)
        , m_root(std::move(root))
    {
    }

    const QString &path() const { return m_path; }
    StorageNode *root() const { return m_root.get(); }
    fs::FileLock &lock() { return m_lock; }
    void markChanged() { m_changed = true; }

    HResult commit()
    {
        if (!m_root)
            return STG_E_REVERTED;
        if (!writable(m_mode) || !m_changed)
            return S_OK;
        QByteArray image;
        HResult r = storage::writeCompoundImage(*m_root, &image);
        if (failed(r))
            return r;
        fs::ReplaceOptions options;
        options.lock = locks(m_mode) ? &m_lock : nullptr;
        if (const int err = fs::replaceFile(m_path, image, options))
            return storage::hresultForWriteErrno(err);
        m_changed = false;
        return S_OK;
    }

    // Drops what changed since the file was read or last written: every
    // element open below the root is reverted and the tree is read from the
    // file again; the root stays open.
    HResult discardChanges()
    {
        if (!m_root)
            return STG_E_REVERTED;
        if (!m_changed)
            return S_OK;
        int fd = m_lock.isLocked() ? m_lock.descriptor() : -1;
        const bool own = fd < 0;
        if (own) {
            fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
            if (fd < 0)
                return storage::hresultForOpenErrno(errno, m_path);
        }
        QByteArray image;
        HResult r = readWhole(fd, &image);
        if (own)
            ::close(fd);
        std::unique_ptr<StorageNode> fresh;
        if (succeeded(r))
            r = storage::readCompoundImage(image, &fresh);
        if (failed(r))
            return r;
        for (const auto &child : m_root->children)
            storage::revertOpenElements(child.get());
        m_root->children = std::move(fresh->children);
        for (const auto &child : m_root->children)
            child->parent = m_root.get();
        m_root->clsid = fresh->clsid;
        m_root->stateBits = fresh->stateBits;
        m_root->modified = fresh->modified;
        m_changed = false;
        return S_OK;
    }

    // The root's last reference is gone: write what changed, revert every
    // object still open, let go of the file.
    void close()
    {
        if (!m_root)
            return;
        const HResult r = commit();
        if (failed(r))
            qCWarning(
                lcStorage, "changes to %s were not saved (0x%08X)", qUtf8Printable(m_path), unsigned(r));
        storage::revertOpenElements(m_root.get());
        m_root.reset();
        m_lock.unlock();
    }

private:
    QString m_path;
    u32 m_mode;
    std::unique_ptr<StorageNode> m_root;
    fs::FileLock m_lock;
    bool m_changed = false;
};

// QueryInterface of the objects below: IUnknown and the interfaces named
// answer the object itself with one more reference.
template <typename I, typename T>
HResult answerInterface(T *self, const Guid &iid, void **object, std::initializer_list<Guid> answered)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (iid != kIidUnknown && std::find(answered.begin(), answered.end(), iid) == answered.end())
        return E_NOINTERFACE;
    *object = static_cast<I *>(self);
    self->AddRef();
    return S_OK;
}

class EnumObject final : public IEnumStatStg
{
public:
    explicit EnumObject(std::vector<StatStg> items, size_t position = 0)
        : m_items(std::move(items))
        , m_position(position)
    {
    }

    HResult QueryInterface(const Guid &iid, void **object) override
    {
        return answerInterface<IEnumStatStg>(this, iid, object, { IID_IEnumSTATSTG });
    }
    u32 AddRef() override { return ++m_refs; }
    u32 Release() override
    {
        if (--m_refs == 0) {
            delete this;
            return 0;
        }
        return m_refs;
    }

    HResult Next(u32 count, StatStg *items, u32 *fetched) override
    {
        if (fetched)
            *fetched = 0;
        if (!items && count > 0)
            return STG_E_INVALIDPOINTER;
        u32 n = 0;
        while (n < count && m_position < m_items.size())
            items[n++] = m_items[m_position++];
        if (fetched)
            *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    HResult Skip(u32 count) override
    {
        const size_t left = m_items.size() - m_position;
        m_position += std::min<size_t>(count, left);
        return count <= left ? S_OK : S_FALSE;
    }
    HResult Reset() override
    {
        m_position = 0;
        return S_OK;
    }
    HResult Clone(IEnumStatStg **enumerator) override
    {
        if (!enumerator)
            return STG_E_INVALIDPOINTER;
        *enumerator = new (std::nothrow) EnumObject(m_items, m_position);
        return *enumerator ? S_OK : STG_E_INSUFFICIENTMEMORY;
    }

private:
    ~EnumObject() = default;
    std::vector<StatStg> m_items;
    size_t m_position;
    u32 m_refs = 1;
};

class StreamObject final : public IStream, public OpenElement
{
public:
    StreamObject(std::shared_ptr<Document> doc, StorageNode *node, u32 mode)
        : m_doc(std::move(doc))
        , m_node(node)
        , m_mode(mode)
    {
        m_node->openedBy = this;
    }

    HResult QueryInterface(const Guid &iid, void **object) override
    {
        return answerInterface<IStream>(this, iid, object, { IID_IStream, IID_ISequentialStream });
    }
    u32 AddRef() override { return ++m_refs; }
    u32 Release() override
    {
        if (--m_refs == 0) {
            if (m_node)
                m_node->openedBy = nullptr;
            delete this;
            return 0;
        }
        return m_refs;
    }

    void revert() override { m_node = nullptr; }

    HResult Read(void *buffer, u32 count, u32 *read) override
    {
        if (read)
            *read = 0;
        if (!m_node)
            return STG_E_REVERTED;
        if (!buffer && count > 0)
            return STG_E_INVALIDPOINTER;
        if (!readable(m_mode))
            return STG_E_ACCESSDENIED;
        const u64 size = u64(m_node->data.size());
        if (m_position >= size)
            return S_OK;
        const u32 n = u32(std::min<u64>(count, size - m_position));
        std::memcpy(buffer, m_node->data.constData() + m_position, n);
        m_position += n;
        if (read)
            *read = n;
        return S_OK;
    }

    HResult Write(const void *data, u32 count, u32 *written) override
    {
        if (written)
            *written = 0;
        if (!m_node)
            return STG_E_REVERTED;
        if (!data && count > 0)
            return STG_E_INVALIDPOINTER;
        if (!writable(m_mode))
            return STG_E_ACCESSDENIED;
        if (count == 0)
            return S_OK;
        if (m_position > kMaxStreamSize || count > kMaxStreamSize - m_position)
            return STG_E_MEDIUMFULL;
        const u64 end = m_position + count;
        QByteArray &bytes = m_node->data;
        try {
            if (end > u64(bytes.size())) {
                const qsizetype old = bytes.size();
                bytes.resize(qsizetype(end));
                // Only the gap before the written range needs zeros.
                if (m_position > u64(old))
                    std::memset(bytes.data() + old, 0, size_t(m_position - u64(old)));
            }
            std::memcpy(bytes.data() + m_position, data, count);
        } catch (const std::bad_alloc &) {
            return STG_E_INSUFFICIENTMEMORY;
        }
        m_position = end;
        m_doc->markChanged();
        if (written)
            *written = count;
        return S_OK;
    }

    HResult Seek(i64 move, u32 origin, u64 *newPosition) override
    {
        if (!m_node)
            return STG_E_REVERTED;
        i64 base = 0;
        switch (origin) {
        case STREAM_SEEK_SET:
            base = 0;
            break;
        case STREAM_SEEK_CUR:
            base = i64(m_position);
            break;
        case STREAM_SEEK_END:
            base = i64(m_node->data.size());
            break;
        default:
            return STG_E_INVALIDFUNCTION;
        }
        i64 target = 0;
        if (__builtin_add_overflow(base, move, &target) || target < 0)
            return STG_E_INVALIDFUNCTION;
        m_position = u64(target);
        if (newPosition)
            *newPosition = m_position;
        return S_OK;
    }

    HResult SetSize(u64 size) override
    {
        if (!m_node)
            return STG_E_REVERTED;
        if (!writable(m_mode))
            return STG_E_ACCESSDENIED;
        if (size > kMaxStreamSize)
            return STG_E_MEDIUMFULL;
        QByteArray &bytes = m_node->data;
        const qsizetype old = bytes.size();
        if (qsizetype(size) == old)
            return S_OK;
        try {
            bytes.resize(qsizetype(size));
        } catch (const std::bad_alloc &) {
            return STG_E_INSUFFICIENTMEMORY;
        }
        if (qsizetype(size) > old)
            std::memset(bytes.data() + old, 0, size_t(qsizetype(size) - old));
        m_doc->markChanged();
        return S_OK;
    }

    HResult CopyTo(IStream *destination, u64 count, u64 *read, u64 *written) override
    {
        if (read)
            *read = 0;
        if (written)
            *written = 0;
        if (!m_node)
            return STG_E_REVERTED;
        if (!destination)
            return STG_E_INVALIDPOINTER;
        if (!readable(m_mode))
            return STG_E_ACCESSDENIED;
        u64 done = 0;
        u64 put = 0;
        while (done < count && m_node && m_position < u64(m_node->data.size())) {
            const u32 n
                = u32(std::min<u64>({ count - done, u64(m_node->data.size()) - m_position, 1u << 16 }));
            // Copied first: the destination may be this very stream.
            const QByteArray chunk = m_node->data.mid(qsizetype(m_position), n);
            m_position += n;
            done += n;
            u32 w = 0;
            const HResult r = destination->Write(chunk.constData(), n, &w);
            put += w;
            if (failed(r)) {
                if (read)
                    *read = done;
                if (written)
                    *written = put;
                return r;
            }
        }
        if (read)
            *read = done;
        if (written)
            *written = put;
        return S_OK;
    }

    HResult Commit(u32) override { return m_node ? S_OK : STG_E_REVERTED; }
    HResult Revert() override { return m_node ? S_OK : STG_E_REVERTED; }
    HResult LockRegion(u64, u64, u32) override { return STG_E_INVALIDFUNCTION; }
    HResult UnlockRegion(u64, u64, u32) override { return STG_E_INVALIDFUNCTION; }

    HResult Stat(StatStg *stat, u32 flags) override
    {
        if (!stat)
            return STG_E_INVALIDPOINTER;
        if (!m_node)
            return STG_E_REVERTED;
        *stat = StatStg {};
        if (!(flags & STATFLAG_NONAME))
            stat->name = m_node->name;
        stat->type = STGTY_STREAM;
        stat->size = u64(m_node->data.size());
        stat->modified = m_node->modified;
        stat->stateBits = m_node->stateBits;
        stat->mode = m_mode;
        return S_OK;
    }

    HResult Clone(IStream **stream) override
    {
        if (stream)
            *stream = nullptr;
        return STG_E_UNIMPLEMENTEDFUNCTION;
    }

private:
    ~StreamObject() = default;
    std::shared_ptr<Document> m_doc;
    StorageNode *m_node;
    u32 m_mode;
    u64 m_position = 0;
    u32 m_refs = 1;
};

StatStg describe(const StorageNode &node)
{
    StatStg s;
    s.name = node.name;
    s.type = node.isStorage ? STGTY_STORAGE : STGTY_STREAM;
    s.size = node.isStorage ? 0 : u64(node.data.size());
    s.modified = node.modified;
    s.clsid = node.clsid;
    s.stateBits = node.stateBits;
    return s;
}

class StorageObject final : public IStorage, public OpenElement
{
public:
    StorageObject(std::shared_ptr<Document> doc, StorageNode *node, u32 mode, bool isRoot)
        : m_doc(std::move(doc))
        , m_node(node)
        , m_mode(mode)
        , m_isRoot(isRoot)
    {
        m_node->openedBy = this;
    }

    HResult QueryInterface(const Guid &iid, void **object) override
    {
        return answerInterface<IStorage>(this, iid, object, { IID_IStorage });
    }
    u32 AddRef() override { return ++m_refs; }
    u32 Release() override
    {
        if (--m_refs > 0)
            return m_refs;
        if (m_isRoot)
            m_doc->close();
        else if (m_node)
            m_node->openedBy = nullptr;
        delete this;
        return 0;
    }

    void revert() override { m_node = nullptr; }

    HResult CreateStream(const QString &name, u32 mode, IStream **stream) override
    {
        return createElement(name, mode, stream);
    }
    HResult OpenStream(const QString &name, u32 mode, IStream **stream) override
    {
        return openElement(name, mode, stream);
    }
    HResult CreateStorage(const QString &name, u32 mode, IStorage **storage) override
    {
        return createElement(name, mode, storage);
    }
    HResult OpenStorage(const QString &name, u32 mode, IStorage **storage) override
    {
        return openElement(name, mode, storage);
    }

    HResult CopyTo(const QList<Guid> &, const QStringList &, IStorage *) override
    {
        return STG_E_UNIMPLEMENTEDFUNCTION;
    }
    HResult MoveElementTo(const QString &, IStorage *, const QString &, u32) override
    {
        return STG_E_UNIMPLEMENTEDFUNCTION;
    }

    HResult Commit(u32) override
    {
        if (!m_node)
            return STG_E_REVERTED;
        return m_isRoot ? m_doc->commit() : S_OK;
    }
    HResult Revert() override
    {
        if (!m_node)
            return STG_E_REVERTED;
        return m_isRoot ? m_doc->discardChanges() : S_OK;
    }

    HResult EnumElements(IEnumStatStg **enumerator) override
    {
        if (!enumerator)
            return STG_E_INVALIDPOINTER;
        *enumerator = nullptr;
        if (!m_node)
            return STG_E_REVERTED;
        try {
            std::vector<StatStg> items;
            items.reserve(m_node->children.size());
            for (const auto &c : m_node->children)
                items.push_back(describe(*c));
            *enumerator = new EnumObject(std::move(items));
        } catch (const std::bad_alloc &) {
            return STG_E_INSUFFICIENTMEMORY;
        }
        return S_OK;
    }

    HResult DestroyElement(const QString &name) override
    {
        if (!m_node)
            return STG_E_REVERTED;
        if (const HResult r = storage::checkElementName(name); failed(r))
            return r;
        if (!writable(m_mode))
            return STG_E_ACCESSDENIED;
        StorageNode *node = m_node->child(name);
        if (!node)
            return STG_E_FILENOTFOUND;
        storage::revertOpenElements(node);
        m_node->take(node);
        m_doc->markChanged();
        return S_OK;
    }

    HResult RenameElement(const QString &oldName, const QString &newName) override
    {
        if (!m_node)
            return STG_E_REVERTED;
        if (const HResult r = storage::checkElementName(oldName); failed(r))
            return r;
        if (const HResult r = storage::checkElementName(newName); failed(r))
            return r;
        if (!writable(m_mode))
            return STG_E_ACCESSDENIED;
        StorageNode *node = m_node->child(oldName);
        if (!node)
            return STG_E_FILENOTFOUND;
        const StorageNode *other = m_node->child(newName);
        if ((other && other != node) || node->openedBy)
            return STG_E_ACCESSDENIED;
        std::unique_ptr<StorageNode> taken = m_node->take(node);
        taken->name = newName;
        m_node->insert(std::move(taken));
        m_doc->markChanged();
        return S_OK;
    }

    HResult SetElementTimes(
        const QString &name, const QDateTime &, const QDateTime &, const QDateTime &modified) override
    {
        if (!m_node)
            return STG_E_REVERTED;
        StorageNode *node = m_node;
        if (!name.isEmpty()) {
            if (const HResult r = storage::checkElementName(name); failed(r))
                return r;
            node = m_node->child(name);
        }
        if (!writable(m_mode))
            return STG_E_ACCESSDENIED;
        if (!node)
            return STG_E_FILENOTFOUND;
        if (modified.isValid()) {
            node->modified = modified.toUTC();
            m_doc->markChanged();
        }
        return S_OK;
    }

    HResult SetClass(const Guid &clsid) override
    {
        if (!m_node)
            return STG_E_REVERTED;
        if (!writable(m_mode))
            return STG_E_ACCESSDENIED;
        if (m_node->clsid != clsid) {
            m_node->clsid = clsid;
            m_doc->markChanged();
        }
        return S_OK;
    }

    HResult SetStateBits(u32, u32) override { return STG_E_UNIMPLEMENTEDFUNCTION; }

    HResult Stat(StatStg *stat, u32 flags) override
    {
        if (!stat)
            return STG_E_INVALIDPOINTER;
        if (!m_node)
            return STG_E_REVERTED;
        *stat = describe(*m_node);
        stat->name = (flags & STATFLAG_NONAME) ? QString() : m_isRoot ? m_doc->path() : m_node->name;
        stat->mode = m_mode;
        return S_OK;
    }

private:
    ~StorageObject() = default;

    // The object an element is handed out through: a stream or a storage.
    template <typename Out> Out *objectFor(StorageNode *node, u32 mode)
    {
        if constexpr (std::is_same_v<Out, IStream>)
            return new StreamObject(m_doc, node, mode);
        else
            return new StorageObject(m_doc, node, mode, false);
    }

    template <typename Out> HResult createElement(const QString &name, u32 mode, Out **out)
    {
        constexpr bool asStorage = std::is_same_v<Out, IStorage>;
        if (!out)
            return STG_E_INVALIDPOINTER;
        *out = nullptr;
        if (!m_node)
            return STG_E_REVERTED;
        if (const HResult r = checkElementMode(mode, true); failed(r))
            return r;
        if (const HResult r = storage::checkElementName(name); failed(r))
            return r;
        if (!writable(m_mode) || !accessWithin(mode, m_mode))
            return STG_E_ACCESSDENIED;
        StorageNode *existing = m_node->child(name);
        if (existing && !(mode & STGM_CREATE))
            return STG_E_FILEALREADYEXISTS;
        try {
            auto node = std::make_unique<StorageNode>();
            node->name = name;
            node->isStorage = asStorage;
            if (asStorage)
                node->modified = now();
            if (existing) {
                storage::revertOpenElements(existing);
                m_node->take(existing);
            }
            StorageNode *made = node.get();
            m_node->insert(std::move(node));
            *out = objectFor<Out>(made, mode);
        } catch (const std::bad_alloc &) {
            return STG_E_INSUFFICIENTMEMORY;
        }
        m_doc->markChanged();
        return S_OK;
    }

    template <typename Out> HResult openElement(const QString &name, u32 mode, Out **out)
    {
        constexpr bool asStorage = std::is_same_v<Out, IStorage>;
        if (!out)
            return STG_E_INVALIDPOINTER;
        *out = nullptr;
        if (!m_node)
            return STG_E_REVERTED;
        if (const HResult r = checkElementMode(mode, false); failed(r))
            return r;
        if (const HResult r = storage::checkElementName(name); failed(r))
            return r;
        if (!accessWithin(mode, m_mode))
            return STG_E_ACCESSDENIED;
        StorageNode *node = m_node->child(name);
        if (!node || node->isStorage != asStorage)
            return STG_E_FILENOTFOUND;
        if (node->openedBy)
            return STG_E_ACCESSDENIED;
        try {
            *out = objectFor<Out>(node, mode);
        } catch (const std::bad_alloc &) {
            return STG_E_INSUFFICIENTMEMORY;
        }
        return S_OK;
    }

    std::shared_ptr<Document> m_doc;
    StorageNode *m_node;
    u32 m_mode;
    bool m_isRoot;
    u32 m_refs = 1;
};

HResult readWhole(int fd, QByteArray *bytes)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return STG_E_READFAULT;
    if (!S_ISREG(st.st_mode))
        return STG_E_ACCESSDENIED;
    try {
        bytes->resize(qsizetype(st.st_size));
    } catch (const std::bad_alloc &) {
        return STG_E_INSUFFICIENTMEMORY;
    }
    qsizetype done = 0;
    while (done < bytes->size()) {
        const ssize_t n = ::pread(fd, bytes->data() + done, size_t(bytes->size() - done), off_t(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            qCWarning(lcStorage, "reading a compound file failed: %s", std::strerror(errno));
            return STG_E_READFAULT;
        }
        if (n == 0)
            break; // cut short while we read: what is there is judged as it is
        done += n;
    }
    bytes->resize(done);
    return S_OK;
}

HResult hand(std::shared_ptr<Document> doc, u32 mode, IStorage **out)
{
    try {
        StorageNode *root = doc->root();
        *out = new StorageObject(std::move(doc), root, mode, true);
    } catch (const std::bad_alloc &) {
        return STG_E_INSUFFICIENTMEMORY;
    }
    return S_OK;
}

} // namespace

HResult openCompoundFile(const QString &path, u32 mode, IStorage **storage)
{
    if (!storage)
        return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    if (const HResult r = checkRootMode(mode, false); failed(r))
        return r;
    if (path.isEmpty())
        return STG_E_INVALIDNAME;

    const QString file = resolvedPath(path);
    fs::FileLock lock;
    int fd = -1;
    if (locks(mode)) {
        const auto access = writable(mode) ? fs::FileLock::Access::ReadWrite : fs::FileLock::Access::ReadOnly;
        if (const int err = lock.tryLock(file, access))
            return storage::hresultForOpenErrno(err, file);
        fd = lock.descriptor();
    } else {
        const int flags = (writable(mode) ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NOCTTY;
        fd = ::open(QFile::encodeName(file).constData(), flags);
        if (fd < 0)
            return storage::hresultForOpenErrno(errno, file);
    }
    QByteArray image;
    HResult r = readWhole(fd, &image);
    if (!lock.isLocked())
        ::close(fd);
    if (failed(r))
        return r;

    std::unique_ptr<StorageNode> root;
    r = storage::readCompoundImage(image, &root);
    if (failed(r))
        return r;
    image.clear();
    auto doc = std::make_shared<Document>(file, mode, std::move(root));
    doc->lock() = std::move(lock);
    return hand(std::move(doc), mode, storage);
}

HResult createCompoundFile(const QString &path, u32 mode, IStorage **storage)
{
    if (!storage)
        return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    if (const HResult r = checkRootMode(mode, true); failed(r))
        return r;
    if (path.isEmpty())
        return STG_E_INVALIDNAME;

    const QString file = resolvedPath(path);
    const QByteArray name = QFile::encodeName(file);
    if (!isDirectory(QFile::encodeName(QFileInfo(file).absolutePath())))
        return STG_E_PATHNOTFOUND;

    // The file we replace must not be held by another opener, whatever our
    // own share mode; the lock then carries over to the new file.
    fs::FileLock lock;
    struct stat st;
    if (::stat(name.constData(), &st) == 0) {
        if (!(mode & STGM_CREATE))
            return STG_E_FILEALREADYEXISTS;
        if (S_ISDIR(st.st_mode))
            return STG_E_ACCESSDENIED;
        if (const int err = lock.tryLock(file, fs::FileLock::Access::ReadWrite))
            return storage::hresultForOpenErrno(err, file);
    }

    std::shared_ptr<Document> doc;
    try {
        auto root = std::make_unique<StorageNode>();
        root->isStorage = true;
        doc = std::make_shared<Document>(file, mode, std::move(root));
    } catch (const std::bad_alloc &) {
        return STG_E_INSUFFICIENTMEMORY;
    }
    doc->lock() = std::move(lock);
    doc->markChanged();
    const HResult r = doc->commit();
    if (failed(r))
        return r;
    if (!locks(mode))
        doc->lock().unlock();
    return hand(std::move(doc), mode, storage);
}

} // namespace pf
