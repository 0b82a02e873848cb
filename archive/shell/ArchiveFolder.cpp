/*
 * Presents one level of an archive's tree as a shell folder. The root folder opens the document
 * from the archive's item list and closes it; sub-folders borrow document and node, hold their
 * parent, and are entered in one flat list at the root. Initialize has to succeed first, and the
 * tree is read on first need through EnsureLoaded. Methods that change the archive check their
 * input, set up an operation, run it and read its job result. Document changes come in through
 * OnDocumentChange, which finds the folder showing the node and has it edit the rows of its views.
 */
#include "archive/shell/ArchiveFolder.h"

#include "archive/engine/ALCopyCompressor.h"
#include "archive/engine/ALDir.h"
#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALPathHelpers.h"
#include "archive/engine/ALStorage.h"
#include "archive/engine/zip/ALPkArchive.h"
#include "archive/shell/ArchiveDataObject.h"
#include "archive/shell/ArchiveDropTarget.h"
#include "archive/shell/ArchiveHelpers.h"
#include "archive/shell/ArchiveItemEnum.h"
#include "archive/shell/ArchiveItemId.h"
#include "archive/shell/ArchiveItemMenu.h"
#include "archive/shell/ArchiveJob.h"
#include "archive/shell/ArchiveModule.h"
#include "archive/shell/CompressOperation.h"
#include "archive/shell/DeleteOperation.h"
#include "archive/shell/ExtractOperation.h"
#include "archive/shell/IArchiveUi.h"
#include "archive/shell/IArchiveViewSink.h"
#include "platform/core/ByteSize.h"
#include "platform/core/MessageBoxStyle.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataHelpers.h"
#include "platform/dnd/ForeignData.h"
#include "platform/shell/ArchiveClasses.h"
#include "platform/shell/FileTypes.h"
#include "platform/shell/IExtractIconA.h"
#include "platform/shell/IShellView.h"
#include "platform/shell/ItemOrder.h"
#include "platform/shell/Shell.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrArchive.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimeZone>

#include <algorithm>
#include <cstring>
#include <functional>

using namespace pf;
using namespace pf::shell;

namespace {
// {000214E6-...} IShellFolder and the drop target's IID for the deferred hook.
inline constexpr Guid IID_IDropTargetLocal { 0x00000122, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x46 };
inline constexpr Guid IID_IDataObjectLocal { 0x0000010E, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x46 };

// A millisecond has 10000 ticks, and the rest is dropped. 116444736000000000 ticks give 0 ms, the
// start of 1970 in UTC, which is then turned into local time for display.
QDateTime fromFileTime(u64 ticks)
{
    // 100 ns ticks since 1601 to ms since 1970.
    const i64 ms = i64(ticks / 10000) - 11644473600000LL;
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toLocalTime();
}

int signum(i64 v)
{
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

// A one-item list from outside that we may read as ours.
const u8 *archiveItem(const u8 *list)
{
    // Looks at the first item alone and returns the same pointer, not a copy. Null, an empty list
    // and an item of another kind all come back as null, so callers need a single test.
    return (list && !isListEnd(list) && ArchiveItem::isItem(list)) ? list : nullptr;
}
// The names of a NUL-separated list.
QList<QByteArray> splitNulList(const QString &list)
{
    QList<QByteArray> out;
    // Skipping empty parts drops the one that the closing zero would add: a, zero, b, zero gives
    // two names.
    for (const QString &n : list.split(QChar(0), Qt::SkipEmptyParts))
        out.push_back(QFile::encodeName(n));
    return out;
}

} // namespace

// The count starts at 0, so a new folder belongs to nobody until its first AddRef, which comes
// from QueryInterface or from BindToObject.
CArchiveFolder::CArchiveFolder(IArchiveUi &ui)
    : RefCounted(0)
    , m_ui(ui)
{
    m_folderType = typeNameOfName(QStringLiteral("folder"), true).left(63);
    ArchiveModule::objectCreated();
}

CArchiveFolder::~CArchiveFolder()
{
    // The root's list holds plain pointers, so a sub-folder has to take itself out before it goes.
    // The walk to the root comes before m_parent is let go, since that may be the last reference
    // to the parents above.
    if (m_parent) {
        CArchiveFolder *root = m_parent.get();
        while (root->m_parent)
            root = root->m_parent.get();
        root->RemoveSubFolder(this);
        m_parent = nullptr;
    } else {
        // The root alone closes the document. Sub-folders hold their parent, so none of them is
        // left with the borrowed pointer by now.
        if (m_document)
            CloseArchiveDocument(m_document, this);
    }
    ArchiveModule::objectDestroyed();
}

HResult CArchiveFolder::QueryInterface(const Guid &iid, void **out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    // The object has two interface bases, so the pointer handed out must be the cast to the base
    // asked for. IUnknown is answered through IArchiveFolder each time, which keeps the identity
    // comparison of COM valid.
    void *p = nullptr;
    if (iid == IID_IUnknown || iid == IID_IShellFolder || iid == IID_IArchiveFolder)
        p = static_cast<IArchiveFolder *>(this);
    else if (iid == IID_IPersistFolder)
        p = static_cast<IPersistFolder *>(this);
    if (!p)
        return E_NOINTERFACE;
    addRef();
    *out = p;
    return S_OK;
}

HResult CArchiveFolder::GetClassID(Guid *clsid)
{
    if (!clsid)
        return E_INVALIDARG;
    *clsid = CLSID_ZipFolder;
    return S_OK;
}

// The first call opens the archive. A later call on an open folder means that the archive now lies
// elsewhere: the document stays and gets the new path. Sub-folders refuse, as InitSubFolder sets
// them up.
HResult CArchiveFolder::Initialize(const u8 *absoluteList)
{
    if (m_parent)
        return E_UNEXPECTED;
    if (!absoluteList)
        return E_INVALIDARG;
    const bool hasList = !m_ownList.isNull();
    if (hasList && m_document) {
        IdList copy = IdList::copyOf(absoluteList);
        const auto path = pathOfList(copy.data());
        if (copy.isNull() || !path)
            return E_UNEXPECTED;
        m_ownList = std::move(copy);
        m_archiveList = m_ownList.data();
        // The sub-folders point into the block that the assignment above has just replaced, so
        // each must be given the new one before anything reads its list.
        for (CArchiveFolder *sub : m_subFolders)
            sub->m_archiveList = m_archiveList;
        RenameArchiveDocument(m_document, this, QFile::decodeName(*path));
        return S_OK;
    }
    if (hasList || m_document)
        return E_UNEXPECTED;
    IdList copy = IdList::copyOf(absoluteList);
    if (copy.isNull())
        return E_OUTOFMEMORY;
    const auto path = pathOfList(copy.data());
    if (!path || path->isEmpty())
        return E_UNEXPECTED;
    // The members are set only after the document has opened, so a failed call leaves the folder
    // as it was and Initialize can be called again.
    CArchiveDocument *doc = OpenArchiveDocument(m_ui, QFile::decodeName(*path), this);
    if (!doc)
        return E_UNEXPECTED;
    m_ownList = std::move(copy);
    m_archiveList = m_ownList.data();
    m_document = doc;
    return S_OK;
}

// Holding the parent keeps the whole chain up to the root alive, and with it the document and the
// list whose plain pointers are copied here. The node is borrowed from the tree and is cleared by
// change code 7. However deep the folder lies, it is entered at the root, where changes are handed
// out.
void CArchiveFolder::InitSubFolder(CArchiveFolder *parent, ArchiveNode *node)
{
    m_parent = pf::ComPtr<CArchiveFolder>(parent);
    m_archiveList = parent->m_archiveList;
    m_document = parent->m_document;
    m_node = node;
    CArchiveFolder *root = parent;
    while (root->m_parent)
        root = root->m_parent.get();
    root->m_subFolders.push_back(this);
}

void CArchiveFolder::RemoveSubFolder(CArchiveFolder *sub)
{
    m_subFolders.erase(std::remove(m_subFolders.begin(), m_subFolders.end(), sub), m_subFolders.end());
}

// Once this returns true, m_node is set, and callers use it without a further test. The root reads
// the archive on the first call that needs it; a sub-folder got its node from InitSubFolder and
// loads nothing itself.
bool CArchiveFolder::EnsureLoaded(QWidget *owner)
{
    if (m_node)
        return true;
    if (m_parent || !m_document)
        return false; // a sub-folder whose node went stays empty
    m_document->Load(owner, false);
    CArchiveTree *tree = m_document->tree();
    if (!tree)
        return false;
    m_node = tree->root();
    return m_node != nullptr;
}

HResult CArchiveFolder::ParseDisplayName(QWidget *, const QString &, u32 *, IdList *out, u32 *)
{
    if (out)
        *out = {};
    return E_NOTIMPL;
}

HResult CArchiveFolder::EnumObjects(QWidget *owner, u32 shcontf, IEnumIDList **out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    if (!EnsureLoaded(owner))
        return E_FAIL;
    return pf::answerNewObject(new (std::nothrow) CArchiveItemEnum(this, m_node, shcontf), IID_IEnumIDList,
        reinterpret_cast<void **>(out));
}

// Opens the first level here and leaves the rest to the folder found. For docs and img, the root
// binds docs, and the docs folder then binds img with the remaining list.
HResult CArchiveFolder::BindToObject(const u8 *list, const Guid &iid, void **out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    if (iid != IID_IShellFolder)
        return E_NOINTERFACE;
    if (!EnsureLoaded(nullptr))
        return E_FAIL;
    const u8 *first = archiveItem(list);
    if (!first || !ArchiveItem::isFolder(first))
        return E_NOINTERFACE;
    ArchiveNode *child = m_document->tree()->FindFolderChild(m_node, ArchiveItem::name(first));
    if (!child)
        return E_FAIL;
    CArchiveFolder *root = this;
    while (root->m_parent)
        root = root->m_parent.get();
    CArchiveFolder *sub = nullptr;
    // A node has one folder object, which is looked for among the open ones first. folderShowing
    // stops at the first match, so the views of a second object for the same node would get no
    // changes.
    for (CArchiveFolder *s : root->m_subFolders)
        if (s->m_node == child)
            sub = s;
    ComPtr<IShellFolder> hold;
    if (!sub) {
        sub = new (std::nothrow) CArchiveFolder(m_ui);
        if (!sub)
            return E_OUTOFMEMORY;
        sub->InitSubFolder(this, child);
    }
    // A new folder has a count of 0, so it needs this reference before use. The holder gives it
    // back on return: if the calls below fail, a fresh folder is destroyed and leaves the root's
    // list, and if they succeed, the caller's reference or the deeper folder keeps it.
    sub->AddRef();
    hold = ComPtr<IShellFolder>::adopt(static_cast<IArchiveFolder *>(sub));
    const u8 *rest = nextItem(first);
    if (!isListEnd(rest))
        return sub->BindToObject(rest, iid, out);
    return sub->QueryInterface(iid, out);
}

HResult CArchiveFolder::BindToStorage(const u8 *, const Guid &, void **out)
{
    if (out)
        *out = nullptr;
    return E_NOTIMPL;
}

// The low 16 bits of lParam choose the column, and column 0 or an unknown one goes straight to the
// names. Equal values in a column fall back to the names as well.
HResult CArchiveFolder::CompareIDs(i64 lParam, const u8 *a, const u8 *b)
{
    const bool aEmpty = !a || isListEnd(a);
    const bool bEmpty = !b || isListEnd(b);
    // An empty list sorts before one with items, and two empty ones are equal.
    if (aEmpty || bEmpty)
        return compareResult(aEmpty && bEmpty ? 0 : aEmpty ? -1 : 1);
    const u8 *x = archiveItem(a);
    const u8 *y = archiveItem(b);
    // Lists that are not an archive's come before those that are, and two of them tie.
    if (!x || !y)
        return compareResult(x ? 1 : y ? -1 : 0);
    const QString nx = QString::fromUtf8(ArchiveItem::name(x));
    const QString ny = QString::fromUtf8(ArchiveItem::name(y));
    const int column = int(lParam & 0xFFFF);
    int order = 0;
    switch (column) {
    case 1:
        // The difference is taken in 64 bits, so sizes more than 2 GB apart still give the right
        // sign.
        order = signum(i64(ArchiveItem::size(x)) - i64(ArchiveItem::size(y)));
        break;
    case 2:
        order = QString::localeAwareCompare(
            typeNameOfName(nx, ArchiveItem::isFolder(x)), typeNameOfName(ny, ArchiveItem::isFolder(y)));
        break;
    case 3:
        order = ArchiveItem::fileTime(x) < ArchiveItem::fileTime(y) ? -1
            : ArchiveItem::fileTime(x) > ArchiveItem::fileTime(y)   ? 1
                                                                    : 0;
        break;
    // A stored ratio of 80, shown as 20 %, comes before one of 30, shown as 70 %, because 30 - 80
    // is negative.
    case 4:
        // Unsigned: -1 (unknown) sorts as the largest stored ratio... first by
        // the saving, so the larger stored ratio comes first.
        order = signum(i64(u32(ArchiveItem::ratio(y))) - i64(u32(ArchiveItem::ratio(x))));
        if (ArchiveItem::ratio(x) == -1 || ArchiveItem::ratio(y) == -1)
            order = ArchiveItem::ratio(x) == ArchiveItem::ratio(y) ? 0 : ArchiveItem::ratio(x) == -1 ? -1 : 1;
        break;
    case 5:
    case 6:
        // The method and attribute columns sort by the text the user sees.
        order = columnText(x, column).compare(columnText(y, column), Qt::CaseSensitive);
        order = signum(order);
        break;
    default:
        break;
    }
    // Names compare in natural order first, and the plain comparison without case decides only
    // where that gives a tie.
    if (order == 0)
        order = signum(naturalSortText(nx).compare(naturalSortText(ny), Qt::CaseInsensitive));
    if (order == 0)
        order = signum(nx.compare(ny, Qt::CaseInsensitive));
    const bool fx = ArchiveItem::isFolder(x);
    const bool fy = ArchiveItem::isFolder(y);
    // Folders go ahead of files whatever the column said, so under the size column a folder
    // precedes even the smallest file.
    if (order != 0 && fx != fy)
        order = fx ? -1 : 1;
    return compareResult(order);
}

// Copies the first level of each list. Null entries are left out, so the result can be shorter
// than count and its indexes need not match those of the input; a null array gives an empty
// result.
QList<IdList> CArchiveFolder::CopyItemLevels(u32 count, const u8 *const *items)
{
    QList<IdList> out;
    for (u32 i = 0; items && i < count; ++i)
        if (items[i])
            out.push_back(IdList::copyFirst(items[i], 1));
    return out;
}

HResult CArchiveFolder::CreateViewObject(QWidget *owner, const Guid &iid, void **out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    if (iid == IID_IShellView) {
        return m_ui.makeView(this, iid, out);
    }
    if (iid == IID_IDropTargetLocal) {
        return pf::answerNewObject(new (std::nothrow) CArchiveDropTarget(owner, this), iid, out);
    }
    return E_NOINTERFACE;
}

HResult CArchiveFolder::GetAttributesOf(u32 count, const u8 *const *lists, u32 *inOut)
{
    if (!inOut)
        return E_INVALIDARG;
    if (!m_document)
        return E_UNEXPECTED;
    // The read-only state is brought up to date first, as the answer below depends on it.
    m_document->UpdateReadOnly();
    const bool changeable = m_document->type() == ArchiveType::Zip && !m_document->spanned()
        && !m_document->readOnly() && m_document->state() == CArchiveDocument::Loaded;
    // The two masks differ in the bits 0x32, which a changeable archive alone gets: a loaded ZIP
    // that is neither spanned nor read-only.
    u32 attrs = changeable ? 0x4000073u : 0x4000041u;
    // Taken before *inOut is overwritten with the answer. The question about sub-folders may load
    // the archive, so it is looked into just when the caller asks.
    const bool askSub = (*inOut & sfgao::HASSUBFOLDER) != 0;
    if (count > 0) {
        if (!lists || !lists[0])
            return E_INVALIDARG;
        const u8 *item = archiveItem(lists[0]);
        if (!item)
            return E_INVALIDARG;
        if (ArchiveItem::isFolder(item))
            attrs |= 0x20000100u;
        if (ArchiveItem::attributes(item) & ArchiveItem::kAttrReadOnly)
            attrs |= sfgao::READONLY;
        if (askSub && ArchiveItem::isFolder(item) && EnsureLoaded(nullptr)
            && m_document->HasSubFolders(m_node, item))
            attrs |= sfgao::HASSUBFOLDER;
        *inOut = attrs | sfgao::COMPRESSED;
        return S_OK;
    }
    // With no items the question is about this folder itself, and sub-folders are the one thing
    // answered for it.
    if (!askSub)
        return E_FAIL;
    // A folder not read yet claims to have sub-folders instead of loading the archive just to find
    // out.
    if (!m_node || m_document->HasSubFolders(m_node, nullptr))
        *inOut = sfgao::HASSUBFOLDER;
    else
        *inOut = 0;
    return S_OK;
}

HResult CArchiveFolder::GetUIObjectOf(
    QWidget *owner, u32 count, const u8 *const *lists, const Guid &iid, void **out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    if (count == 0 || !lists)
        return E_INVALIDARG;
    if (iid == IID_IExtractIconA) {
        if (count != 1)
            return E_INVALIDARG;
        const u8 *item = archiveItem(lists[0]);
        if (!item)
            return E_INVALIDARG;
        int kind = 1;
        // Items that stand for a failure carry an error code in the method field and get icon
        // kinds 3 to 5. The others get 2 for a folder and 1 for a file.
        switch (ArchiveItem::method(item)) {
        case ArchiveItem::kErrorUnknown:
            kind = 3;
            break;
        case ArchiveItem::kErrorRead:
            kind = 4;
            break;
        case ArchiveItem::kErrorCorrupted:
            kind = 5;
            break;
        default:
            kind = ArchiveItem::isFolder(item) ? 2 : 1;
        }
        return m_ui.makeItemIcon(QString::fromUtf8(ArchiveItem::name(item)), kind, iid, out);
    }
    if (iid == IID_IContextMenu || iid == IID_IContextMenu2) {
        auto *menu = new (std::nothrow) CArchiveItemMenu(this, owner, count, lists);
        if (!menu)
            return E_OUTOFMEMORY;
        return menu->QueryInterface(iid, out);
    }
    if (iid == IID_IDataObjectLocal) {
        // The data object needs the tree, so a failed load ends here, before the object is made.
        if (!EnsureLoaded(owner))
            return E_FAIL;
        auto *object = new (std::nothrow) CArchiveDataObject(this, owner, count, lists);
        if (!object)
            return E_OUTOFMEMORY;
        return object->QueryInterface(iid, out);
    }
    return E_NOINTERFACE;
}

HResult CArchiveFolder::GetDisplayNameOf(const u8 *list, u32 shgdn, StrRet *name)
{
    if (!list || !name)
        return E_INVALIDARG;
    const u8 *item = archiveItem(list);
    if (!item)
        return E_INVALIDARG;
    if (!isListEnd(nextItem(item))) {
        // A deeper item: its own folder names it, so a parsing name holds
        // the whole path and not only the first level.
        ComPtr<IShellFolder> sub;
        // Binds one level and passes the remaining list on, so each folder on the way takes off
        // its own item until a single one is left.
        const IdList first = IdList::copyFirst(item, 1);
        if (const HResult r
            = BindToObject(first.data(), IID_IShellFolder, reinterpret_cast<void **>(sub.put()));
            failed(r))
            return r;
        const HResult r = sub->GetDisplayNameOf(nextItem(item), shgdn, name);
        // An offset counts from the start of the list given to the inner folder, while our caller
        // would apply it to the longer list it passed in. The name is therefore turned into text
        // here, where the right item is known.
        if (succeeded(r) && name->type != StrRet::WStr)
            *name = StrRet::text(strRetToString(*name, lastItem(item)));
        return r;
    }
    if (shgdn == shgdn::FORPARSING || shgdn == (shgdn::FORPARSING | shgdn::FORADDRESSBAR)) {
        if (!m_document)
            return E_FAIL;
        QByteArray full = m_document->GetItemPath(m_node, item, true);
        // A sub-folder whose node has left the tree can no longer tell where its items lie. A root
        // that is not loaded yet may answer, since its items lie at the top.
        if (!m_node && m_parent)
            return E_FAIL;
        if (full.size() > 259)
            full = full.right(259);
        *name = StrRet::text(QString::fromUtf8(full));
        return S_OK;
    }
    if (ArchiveItem::isFolder(item)) {
        // A folder's name is not copied: the answer says where in the caller's own item it starts,
        // right behind the header.
        StrRet r;
        r.type = StrRet::Offset;
        r.offset = ArchiveItem::kHeaderSize;
        *name = r;
        return S_OK;
    }
    // The stored name as it stands: on Linux names are case-sensitive, and
    // "readme.txt" and "README.TXT" are two members.
    *name = StrRet::text(QString::fromUtf8(ArchiveItem::name(item)));
    return S_OK;
}

// Checks the new name, rewrites the archive through a job, then renames the node in the loaded
// tree to match. Checks on the name show a message to the user; the later failures just return a
// code.
HResult CArchiveFolder::SetNameOf(QWidget *owner, const u8 *list, const QString &newName, u32, IdList *out)
{
    if (out)
        *out = {};
    if (!EnsureLoaded(owner))
        return E_FAIL;
    const u8 *item = archiveItem(list);
    if (!item)
        return E_INVALIDARG;
    const QString title = loadString(IDS_RENAME_TITLE);
    const unsigned style = pf::ui::MB_OK | pf::ui::MB_ICONERROR;
    const QByteArray name = newName.toUtf8().left(260);
    if (name.isEmpty()) {
        m_ui.prompts().messageBox({ .text = loadString(IDS_RENAME_EMPTY),
            .textId = IDS_RENAME_EMPTY,
            .caption = title,
            .style = style,
            .owner = owner });
        return E_INVALIDARG;
    }
    // A slash of either kind would turn the name into a path and move the item to another level.
    if (!Path_IsValidFileName(name.constData()) || name.contains('/') || name.contains('\\')) {
        m_ui.prompts().messageBox({ .text = loadString(IDS_RENAME_BAD_CHARS),
            .textId = IDS_RENAME_BAD_CHARS,
            .caption = title,
            .style = style,
            .owner = owner });
        return E_INVALIDARG;
    }
    const QByteArrayView current = ArchiveItem::name(item);
    // A change of case alone renames the same item.
    for (const auto &c : m_node->children()) {
        // An exact match is refused, also with the item's own present name. A match that differs
        // in case is refused unless it is the item itself: readme.txt may become README.TXT, but
        // a.txt may not while readme.txt lies beside it.
        if (c->name() == QByteArrayView(name)
            || (NamesEqualNoCase(c->name(), name) && c->name() != current)) {
            m_ui.prompts().messageBox({ .text
                = loadString(IDS_RENAME_EXISTS).replace(QLatin1String("%s"), QString::fromUtf8(current)),
                .textId = IDS_RENAME_EXISTS,
                .caption = title,
                .style = style,
                .owner = owner });
            return E_INVALIDARG;
        }
    }
    const bool folder = ArchiveItem::isFolder(item);
    const int longest = m_document->GetLongestPathBelow(m_node, item);
    const QByteArray oldPath = m_document->GetItemPath(m_node, item, false);
    QByteArray newPath = oldPath;
    // The last level goes and the separator before it stays, as the new name is appended directly:
    // docs/a.txt becomes docs/ and then docs/b.txt.
    StripLastPathLevel(newPath, false);
    newPath += name;
    if (folder)
        newPath += '/';
    // Renaming a folder changes the path of everything below it, so the longest of those counts
    // too. A new path of 200 bytes with a longest of 60 and a current name of 4 gives 255 and
    // passes; a longest of 61 gives 256 and is refused.
    if (newPath.size() + longest - current.size() - 1 >= 256) {
        m_ui.prompts().messageBox(
            { .text = loadString(folder ? IDS_RENAME_FOLDER_TOO_LONG : IDS_RENAME_ENTRY_TOO_LONG),
                .textId = (folder ? IDS_RENAME_FOLDER_TOO_LONG : IDS_RENAME_ENTRY_TOO_LONG),
                .caption = title,
                .style = style,
                .owner = owner });
        return E_FAIL;
    }
    if (!m_document->isChangeable())
        return E_ACCESSDENIED;
    CCompressOperation op(m_ui);
    if (!op.SetupRename(oldPath, newPath, m_document->path()))
        return E_FAIL;
    RunArchiveOperation(owner, op);
    if (op.jobResult() < 0)
        return E_FAIL;
    // The archive on disk has its new name by now, and the tree in memory follows without being
    // read again. Should no node come back, the rename has still happened, so the method returns
    // S_OK without notices.
    ArchiveNode *node = m_document->RenameItem(oldPath, newPath);
    if (node && node->item()) {
        // The views show the new name, and the host hears of it.
        m_document->Notify(2, node, current.toByteArray());
        // The caller's item still bears the old name and the node's item the new one, which gives
        // the two lists that the rename notice needs.
        const IdList folderList = GetAbsoluteList(true);
        NotifyArchiveChange(shcne::RENAMEFOLDER, folderList.concat(IdList::copyFirst(item, 1)).data(),
            folderList.concat(node->item()).data());
        if (out)
            *out = IdList::copyOf(node->item());
    }
    return S_OK;
}

HResult CArchiveFolder::AddFilesFromData(QWidget *owner, u32 effect, QMimeData *data)
{
    if (!data || !m_document || !EnsureLoaded(owner))
        return E_INVALIDARG;
    // The reference that comes back is taken over, not added to, so the wrapper is released at the
    // end of this method.
    const auto object = pf::ComPtr<dnd::IDataObject>::adopt(dnd::dataObjectFor(data));
    if (!object)
        return E_FAIL;
    return AddFilesFromObject(owner, effect, object.get());
}

// The common way in for added files: AddFilesFromData wraps its mime data and ends up here. The
// files go to this folder's level of the archive, not to its top.
HResult CArchiveFolder::AddFilesFromObject(QWidget *owner, u32 effect, dnd::IDataObject *object)
{
    if (!object || !m_document || !EnsureLoaded(owner))
        return E_INVALIDARG;
    if (IsArchiveReadOnly())
        return E_ACCESSDENIED;
    QString list;
    const int kind = dnd::GetDroppedFileList(object, 1, &list);
    const QList<QByteArray> sources = splitNulList(list);
    // Kind 0 means that the object holds nothing usable as files; an empty list is treated the
    // same way.
    if (kind == 0 || sources.isEmpty())
        return E_FAIL;
    CCompressOperation op(m_ui);
    if (!op.SetupAdd(
            kind, sources, relativePath(), m_document->path(), QString(), effect == dnd::DROPEFFECT_MOVE))
        return E_FAIL;
    RunArchiveOperation(owner, op);
    // A result of 0 counts as success here, while NewFolder asks for at least 1.
    return op.jobResult() < 0 ? E_FAIL : S_OK;
}

HResult CArchiveFolder::PasteFromClipboard(QWidget *owner)
{
    QMimeData *data = m_ui.clipboardData();
    if (!data)
        return E_FAIL;
    u32 effect = dnd::DROPEFFECT_COPY;
    if (const auto object = pf::ComPtr<dnd::IDataObject>::adopt(dnd::dataObjectFor(data))) {
        // Reads the first four bytes of a format as a little-endian number, whatever the byte
        // order of the machine: 02 00 00 00 gives 2. A missing or shorter block returns false and
        // leaves the value alone.
        auto firstWord = [&](const char *format, u32 *value) {
            QByteArray block;
            if (!dnd::GetDataObjectData(object.get(), dnd::registerFormat(QLatin1String(format)), &block)
                || block.size() < 4)
                return false;
            *value = u32(u8(block[0])) | u32(u8(block[1])) << 8 | u32(u8(block[2])) << 16
                | u32(u8(block[3])) << 24;
            return true;
        };
        // Both formats are read in this order so that the second can overrule the first. A
        // preferred effect with both the copy and the move bit set, 3, counts as a copy.
        u32 value = 0;
        // An archive's cut says move; the drop effect, when there, decides instead.
        if (firstWord("Velunor Archive Private", &value) && value != 0)
            effect = dnd::DROPEFFECT_MOVE;
        if (firstWord("Preferred DropEffect", &value))
            effect = (value & 3) == dnd::DROPEFFECT_MOVE ? dnd::DROPEFFECT_MOVE : dnd::DROPEFFECT_COPY;
    }
    const HResult rc = AddFilesFromData(owner, effect, data);
    // What was moved is no longer there to paste again.
    if (rc == S_OK && effect == dnd::DROPEFFECT_MOVE)
        m_ui.emptyClipboard();
    return rc;
}

HResult CArchiveFolder::ExtractItems(
    QWidget *owner, const char *items, const char *innerFolder, const char *destination, bool move)
{
    if (!m_document)
        return E_UNEXPECTED;
    // The whole archive: the user chooses where, in the decompress sheet.
    if (!items) {
        m_ui.extractWholeArchive(owner, m_document->path());
        return S_OK;
    }
    QList<QByteArray> names;
    // Each step goes past a name and its zero, and the empty name at the end stops the loop. A
    // list without that end would be read beyond its block, so callers must supply it.
    if (items)
        for (const char *p = items; *p; p += std::strlen(p) + 1)
            names.push_back(QByteArray(p));
    CExtractOperation op(m_ui);
    // The names stay owned by this method, so the operation is set up and run before they go out
    // of scope.
    if (!op.SetupExtract(m_document->path(), items ? &names : nullptr, QString(), 1,
            innerFolder ? QByteArray(innerFolder) : QByteArray(),
            destination ? QFile::decodeName(destination) : QString(), move))
        return E_INVALIDARG;
    RunArchiveOperation(owner, op);
    return op.jobResult() < 0 ? E_FAIL : S_OK;
}

// Takes paths inside the archive, zero-separated and ended by an empty one. They are collected
// before the operation is set up.
HResult CArchiveFolder::DeleteItems(QWidget *owner, const char *items)
{
    if (!items || !m_document || !EnsureLoaded(owner))
        return E_INVALIDARG;
    if (!m_document->isChangeable())
        return E_ACCESSDENIED;
    QList<QByteArray> paths;
    for (const char *p = items; *p; p += std::strlen(p) + 1)
        paths.push_back(QByteArray(p));
    // Nothing to delete is no error, but S_FALSE lets the caller see that no job ran.
    if (paths.isEmpty())
        return S_FALSE;
    CDeleteOperation op(m_ui);
    if (!op.SetupDeleteByPaths(m_document->path(), paths))
        return E_FAIL;
    RunArchiveOperation(owner, op);
    return op.jobResult() < 0 ? E_FAIL : S_OK;
}

HResult CArchiveFolder::NewFolder(QWidget *owner, const QString &name)
{
    if (!m_document || m_document->state() == CArchiveDocument::Duplicates || !EnsureLoaded(owner))
        return E_FAIL;
    const QByteArray level = name.toUtf8();
    // One level at a time: a name with a separator would stand for a nested path.
    if (level.isEmpty() || level.contains('/') || level.contains('\\'))
        return E_INVALIDARG;
    if (!m_document->isChangeable())
        return E_ACCESSDENIED;
    // Compared without case, so Docs is refused beside docs, and beside a file of that name as
    // well, since all children are looked at.
    for (const auto &c : m_node->children())
        if (NamesEqualNoCase(c->name(), level))
            return E_INVALIDARG;
    CCompressOperation op(m_ui);
    if (!op.SetupNewFolder(level, relativePath(), m_document->path(), QDateTime::currentDateTime()))
        return E_FAIL;
    RunArchiveOperation(owner, op);
    if (op.jobResult() < 1)
        return E_FAIL;
    // The new folder has no item until the tree has been read again, so the lookup and the notice
    // come after this. If the lookup finds nothing, the notice is left out and the call still
    // succeeds.
    m_document->Refresh(owner);
    if (const u8 *made = FindItemByName(level))
        NotifyArchiveChange(shcne::MKDIR, GetAbsoluteList(true).concat(made).data(), nullptr);
    return S_OK;
}

HResult CArchiveFolder::RefreshArchive(QWidget *owner)
{
    // Not while a job changes the archive: the caller asks again later.
    if (ArchiveJobRunning())
        return S_FALSE;
    ArchiveModule::setRootEnumerationFlag(false);
    if (!m_archiveList || !m_document)
        return E_UNEXPECTED;
    // An archive that was never read has nothing to renew; the first EnsureLoaded will read it as
    // it is then.
    if (m_node)
        m_document->Refresh(owner);
    return S_OK;
}

// Answers 1 without a document. An archive not loaded yet counts as writable, so the question does
// not force a load; GetAttributesOf is stricter and wants it loaded.
i32 CArchiveFolder::IsArchiveReadOnly()
{
    if (!m_document)
        return 1;
    m_document->UpdateReadOnly();
    const int s = m_document->state();
    return (m_document->type() != ArchiveType::Zip || m_document->spanned() || m_document->readOnly()
               || (s != CArchiveDocument::NotLoaded && s != CArchiveDocument::Loaded))
        ? 1
        : 0;
}

i32 CArchiveFolder::GetArchiveType()
{
    return m_document ? m_document->type() : 0;
}

i32 CArchiveFolder::LoadArchive(QWidget *owner)
{
    if (!m_document)
        return CArchiveDocument::NotOpenable;
    // The result can be ignored, because the document's state tells the caller more than success
    // or failure.
    EnsureLoaded(owner);
    return m_document->state();
}

// This folder's own path within the archive, used as the target of added files and new folders. It
// is empty while no node is set, so callers load first.
QByteArray CArchiveFolder::relativePath() const
{
    return m_document && m_node ? m_document->GetItemPath(m_node, nullptr, false) : QByteArray();
}

// Climbs to the root and appends one item on the way back down. For docs/img, withRoot gives the
// archive's list, docs and img; without it the list starts at docs.
IdList CArchiveFolder::GetAbsoluteList(bool withRoot) const
{
    if (!m_parent)
        return withRoot ? IdList::copyOf(m_archiveList) : IdList::empty();
    IdList parentList = m_parent->GetAbsoluteList(withRoot);
    // A null list reports that a node on the way has gone. It differs from the empty list, which
    // the root returns when withRoot is false.
    if (!m_node || parentList.isNull())
        return {};
    return parentList.concat(m_node->item());
}

const u8 *CArchiveFolder::FindItemByName(QByteArrayView name) const
{
    return (m_document && m_document->tree()) ? m_document->tree()->FindChildItemByName(m_node, name)
                                              : nullptr;
}

QString CArchiveFolder::columnText(const u8 *item, int column) const
{
    QString t;
    GetColumnText(item, column, &t);
    return t;
}

bool CArchiveFolder::GetColumnText(const u8 *item, int column, QString *text) const
{
    return ItemColumnText(item, column, m_folderType, text);
}

// Needs no folder object, as the folder's type text is passed in. The text is cleared first, so a
// blank column is a valid answer; false is returned for a null item alone.
bool CArchiveFolder::ItemColumnText(const u8 *item, int column, const QString &folderType, QString *text)
{
    text->clear();
    if (!item)
        return false;
    // Error items have no figures to show, so their columns stay blank.
    if (ArchiveItem::isError(item))
        return true;
    const bool folder = ArchiveItem::isFolder(item);
    switch (column) {
    case 1:
        // The size text of the desktop's own file lists, so that a folder and
        // an archive beside it read alike.
        if (!folder)
            *text = pf::formatByteSize(qint64(ArchiveItem::size(item)));
        break;
    case 2:
        if (folder) {
            *text = folderType;
        } else {
            *text = typeNameOfName(QString::fromUtf8(ArchiveItem::name(item)), false);
            // A file type without a name of its own gets the general text for files.
            if (text->isEmpty())
                *text = loadString(IDS_TYPE_FILE);
        }
        break;
    case 3: {
        const QDateTime t = fromFileTime(ArchiveItem::fileTime(item));
        const QLocale l = QLocale::system();
        QString timeFormat = l.timeFormat(QLocale::ShortFormat);
        // The list shows minutes, so the seconds that some locales keep in their short time format
        // are cut out.
        timeFormat.remove(QLatin1String(":ss"));
        *text = l.toString(t.date(), QLocale::ShortFormat) + QLatin1Char(' ')
            + l.toString(t.time(), timeFormat);
        break;
    }
    case 4: {
        if (folder)
            break;
        // The item stores the packed size as a share of the original, and the column shows the
        // saving: 30 is shown as "70 %". Values outside 0 to 100, such as -1 for unknown, show "0
        // %".
        const i32 r = ArchiveItem::ratio(item);
        *text = (r < 0 || r > 100) ? QStringLiteral("0 %") : QStringLiteral("%1 %").arg(100 - r);
        break;
    }
    case 5:
        // An asterisk in front of the method name marks an encrypted entry.
        if (!folder)
            *text = (ArchiveItem::encrypted(item) ? QStringLiteral("*") : QString())
                + GetMethodName(ArchiveItem::method(item));
        break;
    case 6:
        *text = GetAttributeText(ArchiveItem::attributes(item));
        break;
    default:
        *text = loadString(IDS_COL_ERROR);
    }
    return true;
}

// The view is not held, so it has to call RemoveView before it goes, or later changes would reach
// a dead pointer.
void CArchiveFolder::AddView(IArchiveViewSink *view)
{
    m_views.push_back(view);
}

void CArchiveFolder::RemoveView(IArchiveViewSink *view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

// Sub-folders of every depth are entered at the root, so the search covers the archive when it
// starts there. Null means that no open folder shows the node, and the change then has no rows to
// touch.
CArchiveFolder *CArchiveFolder::folderShowing(ArchiveNode *node)
{
    if (!node)
        return nullptr;
    if (m_node == node)
        return this;
    for (CArchiveFolder *sub : m_subFolders)
        if (sub->m_node == node)
            return sub;
    return nullptr;
}

void CArchiveFolder::OnDocumentChange(int code, ArchiveNode *node, const QByteArray &text)
{
    // The folder object may outlive its node while somebody holds it. With the pointer cleared,
    // EnsureLoaded returns false for it and nothing reaches into the removed node.
    if (code == 7) {
        // Sub-folders whose node leaves the tree let go of it.
        for (CArchiveFolder *sub : m_subFolders)
            if (sub->m_node == node)
                sub->m_node = nullptr;
        return;
    }
    if (code == 6) {
        // Read again: every open folder of the archive fills its views anew.
        std::vector<CArchiveFolder *> folders { this };
        // Folders and views are both walked as copies, so a Refill that opens or closes one does
        // not disturb the loops.
        folders.insert(folders.end(), m_subFolders.begin(), m_subFolders.end());
        for (CArchiveFolder *f : folders)
            if (f->m_node)
                for (IArchiveViewSink *v : std::vector<IArchiveViewSink *>(f->m_views))
                    v->Refill();
        return;
    }
    if (code < 1 || code > 4 || !node)
        return;
    // Codes 1 and 2 name the item that was added or renamed, whose row stands in its parent's
    // list. Codes 3 and 4 name the folder whose children changed.
    ArchiveNode *target = (code == 1 || code == 2) ? node->parent() : node;
    if (CArchiveFolder *f = folderShowing(target))
        f->applyChange(code, node, text);
}

// Changed attributes concern the views of this folder alone, so they skip the search in
// OnDocumentChange. A null node stands for the folder's own.
void CArchiveFolder::ApplyAttributesChanged(ArchiveNode *node)
{
    applyChange(5, node ? node : m_node, {});
}

void CArchiveFolder::applyChange(int code, ArchiveNode *node, const QByteArray &text)
{
    // A copy, because a view may add or remove itself while it handles the change.
    const std::vector<IArchiveViewSink *> views = m_views;
    for (IArchiveViewSink *v : views) {
        switch (code) {
        case 1: {
            // The view the user is working in drops its selection before the new row arrives; the
            // other views keep theirs.
            if (v->ListHasFocus())
                v->ClearSelection();
            v->InsertRow(IdList::copyOf(node->item()), v->ListHasFocus());
            break;
        }
        case 2:
            // The text holds the old name, which the row still bears, while the node already has
            // the new one. The comparison is exact, so a neighbour that differs only in case is
            // not replaced.
            for (int r = 0; r < v->RowCount(); ++r) {
                if (ArchiveItem::name(v->RowItem(r)) == QByteArrayView(text)) {
                    v->ReplaceRowItem(r, IdList::copyOf(node->item()));
                    break;
                }
            }
            break;
        case 3:
            // Runs from the end, as deleting a row moves up those behind it and a forward loop
            // would skip one.
            for (int r = v->RowCount() - 1; r >= 0; --r) {
                const u8 *row = v->RowItem(r);
                bool stays = false;
                // A row stays if a child of the same name also has the same head. The name alone
                // would not do, since a row could then outlive its own entry thanks to another
                // child of that name.
                if (ArchiveNode *c = m_document->tree()->FindChildByName(node, ArchiveItem::name(row))) {
                    // Several children may share the name; any same one keeps the row.
                    for (const auto &k : node->children())
                        if (NamesEqualNoCase(k->name(), ArchiveItem::name(row))
                            && ArchiveItem::sameHead(k->item(), row))
                            stays = true;
                    (void)c;
                }
                if (!stays)
                    v->DeleteRow(r);
            }
            break;
        case 4: {
            bool cleared = false;
            // Marked children are new and get a row, while changed ones have a row already and get
            // new figures in it.
            for (const auto &c : node->children()) {
                const u32 f = ArchiveItem::flags(c->item());
                if (f & ArchiveItem::kFlagMarked) {
                    // Cleared once, ahead of the first new row. A view without new rows keeps its
                    // selection.
                    if (!cleared) {
                        v->ClearSelection();
                        cleared = true;
                    }
                    IdList copy = IdList::copyOf(c->item());
                    // The mark is taken off the copy and left on the tree's item, because the next
                    // view in the loop still has to find it there.
                    ArchiveItem::setFlags(const_cast<u8 *>(copy.data()), f & ~ArchiveItem::kFlagMarked);
                    v->InsertRow(std::move(copy), false);
                } else if (f & ArchiveItem::kFlagChanged) {
                    for (int r = 0; r < v->RowCount(); ++r) {
                        if (NamesEqualNoCase(ArchiveItem::name(v->RowItem(r)), c->name())) {
                            // Starts from the row's item and takes over just the figures, so the
                            // row keeps the name it has been showing.
                            IdList copy = IdList::copyOf(v->RowItem(r));
                            ArchiveItem::copyNumbers(const_cast<u8 *>(copy.data()), c->item());
                            v->ReplaceRowItem(r, std::move(copy));
                            break;
                        }
                    }
                }
            }
            break;
        }
        case 5:
            for (const auto &c : node->children()) {
                for (int r = 0; r < v->RowCount(); ++r) {
                    const u8 *row = v->RowItem(r);
                    // Rows whose attributes are already right are left alone, which spares the
                    // view needless replacements. There is no break, so every row of that name is
                    // brought up to date.
                    if (NamesEqualNoCase(ArchiveItem::name(row), c->name())
                        && ArchiveItem::attributes(row) != ArchiveItem::attributes(c->item())) {
                        IdList copy = IdList::copyOf(row);
                        ArchiveItem::copyNumbers(const_cast<u8 *>(copy.data()), c->item());
                        v->ReplaceRowItem(r, std::move(copy));
                    }
                }
            }
            break;
        default:
            break;
        }
    }
}
