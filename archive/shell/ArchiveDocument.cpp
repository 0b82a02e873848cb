#include "archive/shell/ArchiveDocument.h"
#include "archive/shell/DeleteOperation.h"

#include "archive/engine/ALArchive.h"
#include "archive/engine/ALDecompressor.h"
#include "archive/engine/ALDir.h"
#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALFile.h"
#include "archive/engine/ALLogging.h"
#include "archive/engine/ALMonitor.h"
#include "archive/engine/ALStorage.h"
#include "archive/engine/arj/ALArjArchive.h"
#include "archive/engine/lzh/ALLzhArchive.h"
#include "archive/engine/rar/ALRar30Archive.h"
#include "archive/engine/tar/ALTarArchive.h"
#include "archive/engine/zip/ALPkArchive.h"
#include "archive/shell/ArchiveHelpers.h"
#include "archive/shell/ArchiveItemId.h"
#include "archive/shell/ArchiveModule.h"
#include "archive/shell/IArchiveUi.h"
#include "platform/com/ComPtr.h"
#include "platform/core/IUserPrompts.h"
#include "platform/core/UiThread.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrArchive.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>

#include <malloc.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

using namespace pf;
using pf::shell::IdList;

// Whether names read one by one may hold duplicates, in eight bytes a name:
// equal names under one case rule have equal folded keys and so equal
// hashes. Names of different case rules, or two equal hashes, answer
// maybe; the whole list then decides.
class StreamedNames
{
public:
    void add(const ALName &name)
    {
        m_mixedRules = m_mixedRules || (!m_hashes.empty() && name.GetCaseMode() != m_mode);
        m_mode = name.GetCaseMode();
        m_key.clear();
        name.appendCompareKey(m_key);
        m_hashes.push_back(std::hash<std::string_view>()(m_key));
    }
    int count() const { return int(m_hashes.size()); }
    bool mayHoldDuplicates()
    {
        if (m_mixedRules)
            return true;
        std::sort(m_hashes.begin(), m_hashes.end());
        return std::adjacent_find(m_hashes.begin(), m_hashes.end()) != m_hashes.end();
    }

private:
    std::vector<size_t> m_hashes;
    std::string m_key;
    ALCase m_mode = AL_MIXED;
    bool m_mixedRules = false;
};

namespace {
// readInto's answer when the streamed entries may hold duplicates.
constexpr int kStreamedDuplicates = -1;

// The engine's directory list is about four times the size of the tree built
// from it and is freed as soon as the tree stands; without a trim the
// allocator keeps those pages, so a large archive held the list's memory for
// as long as the program ran.
// Declared before the list, so it runs after the list is gone.
struct TrimAfterList
{
    ~TrimAfterList()
    {
        if (entries >= 5000)
            malloc_trim(0);
    }
    int entries = 0;
};

// Each document in the map holds the map's own reference. The map is never
// destroyed: a document still open when the process ends is not torn down
// after the objects it reaches.
QHash<QString, pf::ComPtr<CArchiveDocument>> &cache()
{
    static auto *map = new QHash<QString, pf::ComPtr<CArchiveDocument>>;
    return *map;
}

// The path a document is cached under (empty when it is not in the map).
QString cacheKeyOf(const CArchiveDocument *doc)
{
    for (auto it = cache().cbegin(); it != cache().cend(); ++it)
        if (it.value().get() == doc)
            return it.key();
    return {};
}

// Keeps the UI thread's other events flowing while a big directory becomes
// the tree; input waits until the tree stands.
class Pump
{
public:
    Pump() { m_timer.start(); }
    void maybe()
    {
        if (m_timer.elapsed() < 50)
            return;
        m_timer.restart();
        if (QCoreApplication::instance() && isUiThread())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    QElapsedTimer m_timer;
};

// The wait cursor while the archive is read.
class WaitCursor
{
public:
    explicit WaitCursor(IArchiveUi &ui)
        : m_ui(ui)
    {
        m_ui.waitCursor(true);
    }
    ~WaitCursor() { m_ui.waitCursor(false); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    IArchiveUi &m_ui;
};

struct BusyFlag
{
    explicit BusyFlag(bool &flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~BusyFlag() { m_flag = false; }
    bool &m_flag;
};
} // namespace

CArchiveDocument::CArchiveDocument(IArchiveUi &ui, const QString &path)
    : m_ui(ui)
    , m_path(path)
    , m_type(GetArchiveTypeFromPath(path))
{
    ArchiveModule::objectCreated();
}

CArchiveDocument::~CArchiveDocument()
{
    ArchiveModule::objectDestroyed();
}

int CArchiveDocument::AddListener(IArchiveDocumentListener *listener)
{
    if (!listener || std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
        return 0;
    m_listeners.push_back(listener);
    AddRef();
    return int(m_listeners.size());
}

int CArchiveDocument::RemoveListener(IArchiveDocumentListener *listener)
{
    auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it == m_listeners.end())
        return -1;
    m_listeners.erase(it);
    const int left = int(m_listeners.size());
    // The listener's reference is counted on the document itself, not held
    // by an owner here: it goes with the listener.
    Release();
    return left;
}

void CArchiveDocument::Release()
{
    if (--m_refCount <= 0)
        delete this;
}

void CArchiveDocument::Notify(int code, ArchiveNode *node, const QByteArray &text)
{
    // A listener may go while it is told; walk a copy.
    const std::vector<IArchiveDocumentListener *> listeners = m_listeners;
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it)
        if (std::find(m_listeners.begin(), m_listeners.end(), *it) != m_listeners.end())
            (*it)->OnDocumentChange(code, node, text);
}

std::unique_ptr<ALArchive> CArchiveDocument::CreateArchiveObject(int type, const QString &path)
{
    const QByteArray p = QFile::encodeName(path);
    switch (type) {
    case ArchiveType::Zip:
    case ArchiveType::Jar:
    case ArchiveType::Ear:
    case ArchiveType::War:
        return std::make_unique<ALPkArchive>(p.constData());
    case ArchiveType::Arj:
        return std::make_unique<ALArjArchive>(p.constData());
    case ArchiveType::Rar:
        return std::make_unique<ALRar30Archive>(p.constData());
    case ArchiveType::Tar:
        return std::make_unique<ALTarArchive>(p.constData());
    case ArchiveType::Lzh:
        return std::make_unique<ALLzhArchive>(p.constData());
    default:
        return nullptr;
    }
}

int CArchiveDocument::stateForCode(int rc) const
{
    if (rc == -1995)
        return ReadError;
    if (rc == -1980 || rc == -1972)
        return Corrupted;
    if (rc == -1974)
        return PasswordRar;
    return UnknownError;
}

int CArchiveDocument::UpdateReadOnly()
{
    const QFileInfo fi(m_path);
    if (!fi.exists()) {
        m_readOnly = 1;
        return 0;
    }
    // The owner's write bit is the file's read-only attribute, whoever asks.
    m_readOnly = (fi.isWritable() && (fi.permissions() & QFileDevice::WriteOwner)) ? 0 : 1;
    return m_readOnly;
}

bool CArchiveDocument::isChangeable()
{
    UpdateReadOnly();
    return m_type == ArchiveType::Zip && !m_spanned && !m_readOnly && m_state == Loaded;
}

// Reads the directory; answers the state it leads to (1, 3-7). With
// streamed names, the entries the reader handed to the list's hook are
// checked for duplicates there; kStreamedDuplicates says there may be
// some, which wants the whole list.
int CArchiveDocument::readInto(ALEntryList &list, bool ask, QWidget *owner, StreamedNames *streamed)
{
    std::unique_ptr<ALArchive> archive = CreateArchiveObject(m_type, m_path);
    if (!archive)
        return UnknownError; // ".cab" and other types without an archive class
    const int rc = archive->ReadDirectory(list);
    if (ALStorage *s = archive->GetStorageObject()) {
        const char *n = s->m_name.GetSafeName();
        m_storageName = n ? QString::fromUtf8(n) : QString();
        m_spanned = s->IsSpanMode();
    }
    if (rc < 0)
        return stateForCode(rc);
    if (streamed && streamed->mayHoldDuplicates())
        return kStreamedDuplicates;
    list.UnmarkDuplicates(list, "");
    if (list.GetUnmarkedCount() == 0)
        return Loaded;
    // Only a ZIP-family archive we may change is offered the fix; every
    // other one stays view-only with duplicates.
    UpdateReadOnly();
    const bool fixable = IsZipFamily(m_type) && !m_spanned && !m_readOnly;
    if (ask && owner && fixable) {
        const QString text = loadString(IDS_DUPLICATES_QUESTION).replace(QLatin1String("%s"), m_path);
        if (m_ui.prompts().messageBox({ .text = text,
                .textId = IDS_DUPLICATES_QUESTION,
                .caption = loadString(IDS_TITLE_WARNING),
                .captionId = IDS_TITLE_WARNING,
                .style = pf::ui::MB_YESNO | pf::ui::MB_ICONWARNING,
                .owner = owner })
                == pf::ui::IDYES
            && FixDuplicates(owner, &list)) {
            list.ToggleMarks();
            return Loaded;
        }
    }
    list.SetMarks();
    return Duplicates;
}

void CArchiveDocument::buildFrom(ALEntryList &list, bool refresh)
{
    Pump pump;
    for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry()) {
        if (!e->GetMark())
            continue;
        if (refresh)
            m_tree->AddOrUpdateEntry(*e);
        else
            m_tree->AddEntry(*e, false);
        pump.maybe();
    }
}

int CArchiveDocument::Load(QWidget *owner, bool reload)
{
    if (m_busy)
        return m_state;
    WaitCursor wait(m_ui);
    if (m_state == Loaded)
        return Loaded;
    BusyFlag busy(m_busy);
    m_state = Loaded;
    if (m_path.isEmpty()) {
        m_state = NotOpenable;
        return m_state;
    }
    UpdateReadOnly();
    ALMonitor monitor;
    monitor.DiscardMouseKbdEvents(1);
    TrimAfterList trim;
    if (m_tree) {
        if (!reload)
            return m_state;
    } else {
        m_tree = std::make_unique<CArchiveTree>();
        // Every folder of every listener lets go of a node that leaves the tree.
        m_tree->setRemoveListener([this](ArchiveNode *gone) { Notify(7, gone); });
    }
    const QByteArray rootText = m_path.toUtf8();
    m_tree->InsertRoot(rootText);
    if (!m_tree->root()) {
        m_state = NotOpenable;
        return m_state;
    }
    {
        // The entries become the tree as the directory gives them, so that
        // a large archive never holds its whole entry list beside its tree.
        // Duplicates, which the user may be asked to fix, want that list:
        // then the directory is read again as a whole.
        StreamedNames names;
        ALEntryList list(&monitor);
        Pump pump;
        list.SetEntryReadHook([&](ALEntry &e) {
            if (!e.GetMark())
                return false;
            names.add(e.m_storage->m_name);
            m_tree->AddEntry(e, false);
            pump.maybe();
            return true;
        });
        m_state = readInto(list, true, owner, &names);
        trim.entries = names.count() + list.GetEntriesCount();
        if (m_state == Loaded || m_state == Duplicates) {
            buildFrom(list, false);
            return m_state;
        }
    }
    m_tree->InsertRoot(rootText);
    if (m_state == kStreamedDuplicates) {
        ALEntryList list(&monitor);
        m_state = readInto(list, true, owner, nullptr);
        if (m_state == Loaded || m_state == Duplicates) {
            buildFrom(list, false);
            return m_state;
        }
    }
    m_tree->ShowError(m_state, m_path);
    return m_state;
}

int CArchiveDocument::Refresh(QWidget *owner)
{
    if (m_busy)
        return m_state;
    if ((m_state != Loaded && m_state != Duplicates) || !m_tree || !m_tree->root()) {
        m_state = NotLoaded;
        Load(owner, true);
    } else {
        reread();
    }
    NotifyReread();
    return m_state;
}

void CArchiveDocument::reread()
{
    WaitCursor wait(m_ui);
    BusyFlag busy(m_busy);
    ALMonitor monitor;
    monitor.DiscardMouseKbdEvents(1);
    TrimAfterList trim;
    ALEntryList list(&monitor);
    m_state = readInto(list, false, nullptr, nullptr);
    trim.entries = list.GetEntriesCount();
    CArchiveTree &t = *m_tree;
    if (m_state == Loaded || m_state == Duplicates) {
        t.ApplyFlags(CArchiveTree::Clear, ArchiveItem::kFlagMarked | ArchiveItem::kFlagChanged, t.root());
        buildFrom(list, true);
        t.PropagateMarks(t.root());
        t.DeleteMarked(false, t.root());
        t.ApplyFlags(CArchiveTree::Clear, ArchiveItem::kFlagMarked | ArchiveItem::kFlagChanged, t.root());
    } else {
        // The archive went bad under us: its one error item replaces the tree.
        t.clear();
        t.ShowError(m_state, m_path);
    }
}

void CArchiveDocument::NotifyReread()
{
    // Open views show what a job or another program changed without a refresh of their own.
    if (m_tree && m_tree->root())
        Notify(6, m_tree->root());
}

bool CArchiveDocument::SetPath(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isAbsolute())
        return false;
    m_path = path;
    m_type = GetArchiveTypeFromPath(path);
    if (m_state != NotLoaded && m_tree)
        m_tree->setRootText(path.toUtf8());
    return true;
}

ArchiveNode *CArchiveDocument::FindNodeByPath(QByteArrayView relative) const
{
    return m_tree ? m_tree->FindNodeByPath(relative) : nullptr;
}

QByteArray CArchiveDocument::GetItemPath(const ArchiveNode *node, const u8 *item, bool full) const
{
    QByteArray text;
    if (item) {
        text = ArchiveItem::name(item).toByteArray();
        if (ArchiveItem::isFolder(item))
            text.append('/');
    }
    for (const ArchiveNode *n = node; n && n->item(); n = n->parent())
        text.prepend(n->name().toByteArray() + '/');
    if (full)
        text.prepend(m_path.toUtf8() + '/');
    return text;
}

int CArchiveDocument::GetLongestPathBelow(const ArchiveNode *node, const u8 *item) const
{
    if (!m_tree)
        return -1;
    return m_tree->LongestPath(item ? m_tree->FindChildLike(node, item) : node);
}

bool CArchiveDocument::HasSubFolders(const ArchiveNode *node, const u8 *item) const
{
    return m_tree && m_tree->NodeHasSubFolders(node, item);
}

int CArchiveDocument::BuildEntryList(ALEntryList &list, const QByteArray &relative, const ArchiveNode *node)
{
    if (!node)
        node = FindNodeByPath(relative);
    if (!node || !node->item())
        return -1101;
    const u8 *it = node->item();
    if (node->isFolder()) {
        QByteArray path = relative;
        if (!path.endsWith('/'))
            path.append('/');
        auto *dir = new ALDir(path.constData());
        auto *entry = new ALEntry(list, dir, list.GetToolKit().CreateCompressor(AL_COMPRESSION_COPY),
            list.GetToolKit().CreateDecompressor(AL_COMPRESSION_COPY));
        if (ArchiveItem::encrypted(it))
            entry->SetEncrypted();
        int n = 1;
        for (const auto &c : node->children()) {
            const int r = BuildEntryList(list, path + c->name().toByteArray(), c.get());
            if (r > 0)
                n += r;
        }
        return n;
    }
    auto *file = new ALFile(relative.constData(), 4096);
    const int method = ArchiveItem::method(it);
    auto *entry = new ALEntry(
        list, file, list.GetToolKit().CreateCompressor(method), list.GetToolKit().CreateDecompressor(method));
    file->SetSize(long(ArchiveItem::size(it)));
    ALFileTime ft;
    ft.ticks = ArchiveItem::fileTime(it);
    file->m_timeDate.SetTimeDate(ft);
    const u32 a = ArchiveItem::attributes(it);
    file->m_attributes.SetFromWinOSAttributes(a);
    const i32 ratio = ArchiveItem::ratio(it);
    entry->SetCompressedSize(long(double(ArchiveItem::size(it)) * ratio * 0.01));
    if (ArchiveItem::encrypted(it))
        entry->SetEncrypted();
    return 1;
}

ArchiveNode *CArchiveDocument::RenameItem(const QByteArray &oldPath, const QByteArray &newPath)
{
    ArchiveNode *node = FindNodeByPath(oldPath);
    if (!node || !m_tree)
        return nullptr;
    QByteArray n = newPath;
    n.replace('\\', '/');
    while (n.endsWith('/'))
        n.chop(1);
    const qsizetype cut = n.lastIndexOf('/');
    const QByteArray level = cut < 0 ? n : n.mid(cut + 1);
    IdList item = ArchiveItem::rename(node->item(), level);
    if (item.isNull())
        return nullptr;
    m_tree->ReplaceItem(node, std::move(item));
    return node;
}

bool CArchiveDocument::FixDuplicates(QWidget *owner, ALEntryList *given)
{
    if (m_state != Duplicates && given == nullptr)
        return false;
    ALMonitor monitor;
    ALEntryList own(&monitor);
    ALEntryList *list = given;
    if (!list) {
        if (!IsZipFamily(m_type))
            return false;
        list = &own;
        std::unique_ptr<ALArchive> archive = CreateArchiveObject(m_type, m_path);
        const int rc = archive ? archive->ReadDirectory(own) : -1998;
        if (rc < 0) {
            m_state = stateForCode(rc);
            return false;
        }
        own.UnmarkDuplicates(own, "");
        if (own.GetUnmarkedCount() == 0) {
            m_state = Loaded;
            return false;
        }
    }
    for (ALEntry *e = list->GetFirstEntry(); e; e = e->GetNextEntry())
        e->SetMarkState(e->GetMark() ? 1 : -1);
    if (m_ui.duplicatesDialog(owner, m_path, *list) != pf::ui::IDOK)
        return false;
    list->ToggleMarks();
    // The dialog marked the copies to remove; name, time, date and size
    // tell the copies of one name apart.
    CDeleteOperation op(m_ui);
    if (!op.SetupDeleteByEntries(m_path, *list, 0))
        return false;
    RunArchiveOperation(owner, op);
    if (op.jobResult() <= 0)
        return false;
    Load(owner, true);
    return true;
}

// ---- the cache

CArchiveDocument *FindArchiveDocument(const QString &path)
{
    const auto it = cache().constFind(path);
    return it == cache().cend() ? nullptr : it.value().get();
}

namespace {
// The cached document of the path, made and cached when none is; `made`
// says which.
CArchiveDocument *cachedDocument(IArchiveUi &ui, const QString &path, bool &made)
{
    CArchiveDocument *doc = FindArchiveDocument(path);
    made = !doc;
    if (made) {
        doc = new CArchiveDocument(ui, path);
        cache().insert(path, pf::ComPtr<CArchiveDocument>(doc));
    }
    return doc;
}

// The cache lets a document go once it holds the last reference.
void uncacheIfUnused(const QString &key, const CArchiveDocument *doc)
{
    if (doc->listenerCount() == 0 && doc->refCount() == 1)
        cache().remove(key);
}
} // namespace

pf::ComPtr<CArchiveDocument> OpenArchiveDocument(IArchiveUi &ui, const QString &path)
{
    if (path.isEmpty())
        return {};
    bool made = false;
    return pf::ComPtr<CArchiveDocument>(cachedDocument(ui, path, made));
}

CArchiveDocument *OpenArchiveDocument(IArchiveUi &ui, const QString &path, IArchiveDocumentListener *listener)
{
    if (path.isEmpty() || !listener)
        return nullptr;
    bool made = false;
    CArchiveDocument *doc = cachedDocument(ui, path, made);
    if (doc->AddListener(listener) == 0) {
        if (made)
            cache().remove(path);
        return nullptr;
    }
    return doc;
}

bool CloseArchiveDocument(pf::ComPtr<CArchiveDocument> document)
{
    const CArchiveDocument *doc = document.get();
    const QString key = doc ? cacheKeyOf(doc) : QString();
    // A cached document outlives the reference: the cache holds one.
    document.reset();
    if (key.isEmpty())
        return false;
    uncacheIfUnused(key, doc);
    return true;
}

bool CloseArchiveDocument(CArchiveDocument *doc, IArchiveDocumentListener *listener)
{
    if (!doc || !listener)
        return false;
    const QString key = cacheKeyOf(doc);
    if (key.isEmpty() || doc->RemoveListener(listener) < 0)
        return false;
    uncacheIfUnused(key, doc);
    return true;
}

bool RenameArchiveDocument(CArchiveDocument *doc, IArchiveDocumentListener *listener, const QString &newPath)
{
    if (!doc || !listener || newPath.isEmpty())
        return false;
    const QString key = cacheKeyOf(doc);
    if (key.isEmpty())
        return false;
    if (!doc->SetPath(newPath))
        return false;
    cache().insert(newPath, cache().take(key));
    return true;
}

int openArchiveDocumentCount()
{
    return int(cache().size());
}
