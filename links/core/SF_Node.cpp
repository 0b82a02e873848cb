/*
 * Implements the common behaviour of nodes in the link tree: the COM calls other code makes on
 * them and the operations that add, rename, edit, search and remove them. Item lists from callers
 * are resolved to child nodes by name, so a node's cached item, its parent's list of child items
 * and the registered views must change together. A rename or property edit sets the fields, builds
 * the new item and asks the host to save; only then do caches, views and listeners follow, and a
 * refused save puts the old fields back. Nodes are reference counted.
 */
#include "links/core/SF_Node.h"
#include "links/core/ILinkView.h"
#include "platform/com/ComPtr.h"

#include "interfaces/IHostBrowser.h"
#include "interfaces/ILinkLibraryHost.h"
#include "links/core/HostStorage.h"
#include "links/core/ILinkFeedChoices.h"
#include "links/core/ILinkSheets.h"
#include "links/core/ILinkWizards.h"
#include "links/core/I_EnumIDList.h"
#include "links/core/I_ExtractIcon.h"
#include "links/core/LinkDataObjects.h"
#include "links/core/LinkItemId.h"
#include "links/core/LinkLibrary.h"
#include "links/core/LinkModule.h"
#include "links/core/LinkPaths.h"
#include "links/core/LinkPidl.h"
#include "links/core/LinkText.h"
#include "links/core/LinkUtilities.h"
#include "links/core/LinksLogging.h"
#include "links/core/NodeTypes.h"
#include "links/core/SF_Folder.h"
#include "links/core/SF_Play.h"
#include "links/core/SF_Virt.h"
#include "links/core/ShellChangeWatcher.h"
#include "links/core/TreeOperationMarker.h"
#include "links/core/TreeOperations.h"
#include "links/core/TreeProgress.h"
#include "links/feeds/FeedCodes.h"
#include "links/feeds/FeedPrompts.h"
#include "links/feeds/LinkSettings.h"
#include "links/feeds/RSS_Feed.h"
#include "platform/core/OleDate.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/notify/ChangeBus.h"
#include "strings/VrLink.h"

#include <cmath>
#include <cstring>

using pf::shell::IdList;
namespace shcne = pf::shell::shcne;
namespace shcnf = pf::shell::shcnf;

namespace {

constexpr pf::u32 SFGAO_FOLDER = 0x20000000;
constexpr pf::u32 SFGAO_HASPROPSHEET = 0x40;
constexpr pf::u32 SFGAO_HIDDEN = 0x80000;
constexpr pf::u32 SFGAO_EDITS = 0x133; // copy, move, rename, delete, drop target
constexpr pf::u32 SFGAO_HASSUBFOLDER = 0x80000000;

// Null becomes an empty string, so the optional text arguments of the public calls may be null.
QString fromUtf8(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

bool hasSubfolderType(pf::u16 t)
{
    return links::isLinkFolderType(t) || t == links::nodePlayback;
}

// An own single item with the node's texts (record version 7).
IdList buildItem(pf::u16 type, const NodeData &node, const QString &name)
{
    // The high byte of the node word is the record version, the low byte the type: a feed-side
    // container, type 66 (0x42), is written as 0x0742. The name is a parameter of its own so that
    // Rename can build the item for a new name while the node still carries the old one.
    ItemHeader h;
    h.nodeWord = pf::u16(0x0700 | (type & 0xFF));
    h.node = node.m_guidNode;
    h.icon = node.m_guidIcon;
    h.created = node.m_dtCreated;
    h.modified = node.m_dtModified;
    h.third = node.m_dtThird;
    return CreateItemId(
        h.toBytes(), name, node.m_strComment, node.m_strLocation, node.m_strScript, node.m_strTitle);
}

void showInvalidBrowser(QWidget *owner)
{
    ShowErrorMessage(owner, 0, LoadResString(IDS_INVALID_BROWSER), IDS_INVALID_BROWSER);
}

} // namespace

// A null or foreign item yields an empty name instead of an error, which lets callers compare and
// look up without checking first.
QString ItemNameOf(const pf::u8 *item)
{
    return item && IsLinkItemId(item) ? GetItemName(item) : QString();
}

// Each living node counts as a use of the module; the destructor gives that count back.
CSF_Node::CSF_Node(pf::u16 type)
    : NodeData(FolderNodeFactory::instance(), type)
{
    DllAddRef();
}

CSF_Node::~CSF_Node()
{
    RemoveAllChildren(true);
    DllRelease();
}

// The tree links plain NodeData pointers, so the step back to CSF_Node is checked at run time. The
// result is null for a null pointer or a node of another class, and callers test for that.
CSF_Node *CSF_Node::fromData(NodeData *node)
{
    return dynamic_cast<CSF_Node *>(node);
}

// The base offers no interface at all. A concrete node overrides this and goes through queryNode,
// saying there whether it has item access.
pf::HResult CSF_Node::QueryInterface(const pf::Guid &iid, void **out)
{
    if (!out)
        return pf::E_INVALIDARG;
    *out = nullptr;
    return pf::E_NOINTERFACE;
}

// Each interface needs its own cast, because with several bases the pointers may differ. IUnknown
// and IShellFolder share one pointer, so a node always shows the same identity. With
// withItemAccess false, a request for ILinkItemAccess ends in E_NOINTERFACE like an unknown one.
pf::HResult CSF_Node::queryNode(const pf::Guid &iid, void **out, bool withItemAccess)
{
    if (!out)
        return pf::E_INVALIDARG;
    *out = nullptr;
    if (iid == pf::IID_IUnknown || iid == pf::shell::IID_IShellFolder)
        *out = static_cast<pf::shell::IShellFolder *>(this);
    else if (iid == pf::shell::IID_IPersistFolder)
        *out = static_cast<pf::shell::IPersistFolder *>(this);
    else if (iid == IID_ILinkFolder)
        *out = static_cast<ILinkFolder *>(this);
    else if (withItemAccess && iid == IID_ILinkItemAccess)
        *out = static_cast<ILinkItemAccess *>(this);
    else
        return pf::E_NOINTERFACE;
    // The caller owns this reference and has to release it. Failed requests leave *out null and
    // the count as it was.
    AddRef();
    return pf::S_OK;
}

pf::u32 CSF_Node::AddRef()
{
    return ++m_cRef;
}

pf::u32 CSF_Node::Release()
{
    // The count is kept in a local because the member is gone once the node has deleted itself.
    const pf::u32 left = --m_cRef;
    if (left == 0)
        delete this;
    return left;
}

pf::HResult CSF_Node::GetClassID(pf::Guid *clsid)
{
    if (!clsid)
        return pf::E_INVALIDARG;
    *clsid = CLSID_VelunorLink;
    return pf::S_OK;
}

pf::HResult CSF_Node::Initialize(const pf::u8 *)
{
    return pf::E_NOTIMPL;
}

// ---- IShellFolder of the base

pf::HResult CSF_Node::ParseDisplayName(QWidget *, const QString &, pf::u32 *, IdList *, pf::u32 *)
{
    return pf::E_NOTIMPL;
}

// Success with a null enumerator stands for a node that has nothing to list.
pf::HResult CSF_Node::EnumObjects(QWidget *, pf::u32, pf::shell::IEnumIDList **out)
{
    if (out)
        *out = nullptr;
    return pf::S_OK;
}

// Resolves the first item of the list to a child by name and goes on into that child with what
// remains. For a list of two items the first call finds the child, and its BindToObject finds the
// grandchild, which answers the interface request.
pf::HResult CSF_Node::bindChild(const pf::u8 *list, const pf::Guid &iid, void **out)
{
    CSF_Node *child = fromData(findChild(GetItemName(list)));
    if (!child)
        return pf::E_NOINTERFACE;
    // A child that has no item yet takes over a copy of the caller's, so that GetItemId need not
    // build one.
    if (child->m_pidlSelf.isNull())
        child->m_pidlSelf = IdList::copyFirst(list, 1);
    // Holds the child for the length of the call, since the deeper binding runs on it.
    const pf::ComPtr<CSF_Node> keep(child);
    const pf::u8 *rest = pf::shell::nextItem(list);
    return pf::shell::isListEnd(rest) ? child->QueryInterface(iid, out) : child->BindToObject(rest, iid, out);
}

// Takes two kinds of list: one relative to this node, which starts with a link item, and an
// absolute one that leads through this node. Only IShellFolder can be asked for; a caller that
// wants another interface binds first and then queries the result, as SetNameOf does.
pf::HResult CSF_Node::BindToObject(const pf::u8 *list, const pf::Guid &iid, void **out)
{
    if (!out)
        return pf::E_INVALIDARG;
    *out = nullptr;
    if (!IsHostAttached() || !EnsureTreeLoaded() || iid != pf::shell::IID_IShellFolder)
        return pf::E_NOINTERFACE;
    if (!list || pf::shell::isListEnd(list))
        return pf::E_NOINTERFACE;
    if (IsLinkItemId(list))
        return bindChild(list, iid, out);
    // An absolute list through this node.
    const IdList own = GetAbsoluteIdList();
    // A node outside a complete tree has no absolute list, so there is no prefix to compare with.
    if (own.isNull())
        return pf::E_NOINTERFACE;
    // The list must be longer than this node's own. With an own list of 3 items and a given one of
    // 5, the first 3 have to match byte for byte and binding goes on at the fourth. A list of
    // exactly 3 names this node itself and is refused.
    const int n = pf::shell::listCount(own.data());
    if (pf::shell::listCount(list) <= n)
        return pf::E_NOINTERFACE;
    const size_t prefix = pf::shell::prefixBytes(own.data(), n);
    // The size test, with 2 bytes for the list terminator, comes first and keeps the comparison
    // inside the given list.
    if (pf::shell::listSize(list) < prefix + 2 || std::memcmp(list, own.data(), prefix) != 0)
        return pf::E_NOINTERFACE;
    const pf::u8 *rest = list + prefix;
    if (!IsLinkItemId(rest))
        return pf::E_NOINTERFACE;
    return bindChild(rest, iid, out);
}

pf::HResult CSF_Node::BindToStorage(const pf::u8 *, const pf::Guid &, void **out)
{
    if (out)
        *out = nullptr;
    return pf::E_NOTIMPL;
}

// Orders by the names of the last items alone, ignoring case; earlier levels are not compared. A
// null list or a foreign last item counts as an empty name and so sorts before named ones.
pf::HResult CSF_Node::CompareIDs(pf::i64, const pf::u8 *a, const pf::u8 *b)
{
    const pf::u8 *la = a ? pf::shell::lastItem(a) : nullptr;
    const pf::u8 *lb = b ? pf::shell::lastItem(b) : nullptr;
    const int c = QString::compare(ItemNameOf(la), ItemNameOf(lb), Qt::CaseInsensitive);
    // Cut to 16 bits and sign-extended, as callers expect it.
    const pf::i16 order = pf::i16(c < 0 ? -1 : c > 0 ? 1 : 0);
    // The value is an order and not a status: -1, 0 or 1, where -1 has all 32 bits set after the
    // sign extension.
    return pf::HResult(pf::i32(order));
}

pf::HResult CSF_Node::CreateViewObject(QWidget *, const pf::Guid &, void **out)
{
    if (out)
        *out = nullptr;
    return pf::E_NOTIMPL;
}

// Judges the last item of the first list only. *inOut is written on success alone and then
// replaced as a whole, while a foreign item is an argument error.
pf::HResult CSF_Node::GetAttributesOf(pf::u32 count, const pf::u8 *const *lists, pf::u32 *inOut)
{
    if (!count || !lists || !lists[0] || !inOut)
        return pf::E_INVALIDARG;
    const pf::u8 *item = pf::shell::lastItem(lists[0]);
    if (!item || !IsLinkItemId(item))
        return pf::E_INVALIDARG;
    const pf::u16 t = GetItemType(item);
    pf::u32 attributes;
    // Feed-side nodes are reported hidden and without any edit bits, whether or not the library is
    // read-only. For the others the read-only state takes away copying, moving, renaming, deleting
    // and dropping.
    if (links::isFeedSideType(t)) {
        attributes = SFGAO_FOLDER | SFGAO_HIDDEN | SFGAO_HASPROPSHEET;
    } else {
        attributes = SFGAO_FOLDER | SFGAO_HASPROPSHEET;
        if (!linkLibrary().g_bReadOnly)
            attributes |= SFGAO_EDITS;
    }
    // A virtual node claims subfolders without a look at the tree. The other types claim them only
    // while the matching child really has children of its own.
    if (links::isVirtualType(t)) {
        attributes |= SFGAO_HASSUBFOLDER;
    } else if (hasSubfolderType(t)) {
        const NodeData *child = findChild(GetItemName(item));
        if (child && !child->children().empty())
            attributes |= SFGAO_HASSUBFOLDER;
    }
    *inOut = attributes;
    return pf::S_OK;
}

pf::HResult CSF_Node::GetUIObjectOf(QWidget *, pf::u32, const pf::u8 *const *, const pf::Guid &, void **out)
{
    if (out)
        *out = nullptr;
    return pf::E_NOTIMPL;
}

// Sums the node's own count and those of its whole subtree. A child of another class adds its own
// count but is not searched deeper.
pf::u32 CSF_Node::GetUnreadCount() const
{
    pf::u32 total = m_nUnread;
    for (const NodeData *child : children()) {
        if (const auto *c = dynamic_cast<const CSF_Node *>(child))
            total += c->GetUnreadCount();
        else
            total += child->m_nUnread;
    }
    return total;
}

// Builds the name shown to the user, with unread counts as the display mode asks. Mode 0 shows the
// bare name, mode 1 the node's own count, and mode 2 the own count together with that of the
// levels below. An item without a matching child keeps its plain name, as do virtual nodes.
QString CSF_Node::displayNameOf(const pf::u8 *item)
{
    const QString name = GetItemName(item);
    CSF_Node *child = fromData(findChild(name));
    if (!child)
        return name;
    const pf::u16 t = child->type();
    if (links::isVirtualType(t))
        return name;
    const pf::u32 mode = linkLibrary().displaySettings[linkfolder::unreadModeWord];
    const QString one = LoadResString(IDS_UNREAD_ONE_COUNT);
    // Feed-side feeds, containers and queries go by their title instead of their name, and show
    // only their own count in either mode.
    if (t == 65 || t == 66 || t == 74) {
        const QString title = GetItemTitle(item);
        if ((mode == 1 || mode == 2) && child->m_nUnread > 0)
            return links::fillFields(one, { title, QString::number(child->m_nUnread) });
        return title;
    }
    if (mode == 0)
        return name;
    int feeds = 0, containers = 0;
    // The comma expression runs CountItems only when the type is neither feed nor container. An
    // ordinary folder is thus decorated only if feeds or containers are found in it.
    const bool decorated = links::isFeedType(t) || links::isContainerType(t)
        || (child->CountItems(false, nullptr, nullptr, nullptr, &feeds, &containers), feeds + containers > 0);
    if (!decorated)
        return name;
    const pf::u32 own = child->m_nUnread;
    if (mode == 1)
        return own > 0 ? links::fillFields(one, { name, QString::number(own) }) : name;
    if (mode == 2) {
        // With 3 unread of its own and 10 in the whole subtree, the node shows 3 and 7. With none
        // of its own the first field is a dash, and when the subtree adds nothing the single-count
        // text serves.
        const pf::u32 total = child->GetUnreadCount();
        if (total == own)
            return own > 0 ? links::fillFields(one, { name, QString::number(own) }) : name;
        if (total > own) {
            const QString u = own > 0 ? QString::number(own) : QStringLiteral("-");
            return links::fillFields(
                LoadResString(IDS_UNREAD_TWO_COUNTS), { name, u, QString::number(total - own) });
        }
    }
    return name;
}

// The two flags lead to three answers: both together give the plain item name, FORPARSING alone
// the full path, and anything else the decorated display name. The decorated form changes with the
// unread count, so it does not serve as a key.
pf::HResult CSF_Node::GetDisplayNameOf(const pf::u8 *list, pf::u32 shgdn, pf::shell::StrRet *name)
{
    if (!list || !name || pf::shell::isListEnd(list))
        return pf::E_INVALIDARG;
    const pf::u8 *item = pf::shell::lastItem(list);
    if (!item || !IsLinkItemId(item))
        return pf::E_INVALIDARG;
    QString text;
    if (shgdn & pf::shell::shgdn::INFOLDER && shgdn & pf::shell::shgdn::FORPARSING) {
        text = GetItemName(item);
    } else if (shgdn & pf::shell::shgdn::FORPARSING) {
        // Every level of a deeper list, not only the last.
        text = GetFullPath();
        const int levels = pf::shell::listCount(list);
        for (int i = 0; i < levels; ++i) {
            const pf::u8 *level = pf::shell::listItem(list, i);
            if (!level || !IsLinkItemId(level))
                return pf::E_INVALIDARG;
            text += u'\\' + GetItemName(level);
        }
    } else {
        text = displayNameOf(item);
    }
    *name = pf::shell::StrRet::text(text);
    return pf::S_OK;
}

// Looks a child up by name, ignoring case, through an index that is made again when the child
// list's version has moved on. The index is only a shortcut: a hit is checked against the child's
// present name, and a miss is settled by the list.
NodeData *CSF_Node::findChild(const QString &name)
{
    const auto rebuild = [this] {
        m_nameIndex.clear();
        m_nameIndex.reserve(qsizetype(children().size()));
        // Walked from the last, so the first child of a name is the one kept.
        for (auto it = children().rbegin(); it != children().rend(); ++it)
            m_nameIndex.insert((*it)->m_strName.toCaseFolded(), *it);
        m_indexVersion = childrenVersion();
    };
    if (m_indexVersion != childrenVersion())
        rebuild();
    const auto it = m_nameIndex.constFind(name.toCaseFolded());
    // The check of the current name catches a child that was renamed while the version stayed the
    // same, whose old key still leads to it.
    if (it != m_nameIndex.constEnd() && (*it)->m_strName.compare(name, Qt::CaseInsensitive) == 0)
        return *it;
    // A child renamed since the index was made: the list decides.
    NodeData *found = FindChildByName(name);
    // The index is rebuilt only if it proved stale, that is, if the list knew the name or the old
    // key led to a child now named otherwise. A name that neither knows leaves the index alone.
    if (found || it != m_nameIndex.constEnd())
        rebuild();
    return found;
}

// The length is counted in UTF-16 units, so a character outside the basic plane takes two of the
// 64. Both slashes are refused, among others; the backslash separates the levels of a path in
// FindByPath and GetDisplayNameOf.
bool CSF_Node::IsValidName(const QString &name)
{
    if (name.isEmpty() || name.size() > links::maxNameLength)
        return false;
    for (QChar c : name) {
        if (c == u'<' || c == u'>' || c == u':' || c == u'"' || c == u'/' || c == u'\\' || c == u'|')
            return false;
    }
    return true;
}

// The list may lead several levels down: it is bound first and the rename then runs on the node
// found, not on this one. The name is checked before the binding, so a bad name is reported even
// if the list leads nowhere.
pf::HResult CSF_Node::SetNameOf(QWidget *owner, const pf::u8 *list, const QString &name, pf::u32, IdList *)
{
    if (!list || pf::shell::isListEnd(list))
        return pf::E_INVALIDARG;
    if (!IsValidName(name)) {
        ShowErrorMessage(owner, 0, LoadResString(IDS_INVALID_NAME), IDS_INVALID_NAME);
        return pf::E_FAIL;
    }
    void *bound = nullptr;
    const pf::HResult r = BindToObject(list, pf::shell::IID_IShellFolder, &bound);
    if (pf::failed(r))
        return r;
    // BindToObject returned an owned reference; adopting it makes sure it is released on each way
    // out.
    const auto folder
        = pf::ComPtr<pf::shell::IShellFolder>::adopt(static_cast<pf::shell::IShellFolder *>(bound));
    const pf::ComPtr<ILinkFolder> link = folder.queryInterface<ILinkFolder>(IID_ILinkFolder);
    auto *node = static_cast<CSF_Node *>(link.get());
    // Rename gives 0 for an unchanged name too, so setting the same name again ends in E_FAIL.
    const int renamed = node ? node->Rename(name) : 0;
    return renamed ? pf::S_OK : pf::E_FAIL;
}

// ---- ILinkFolder of the base

pf::u32 CSF_Node::GetItemKind()
{
    pf::u32 kind;
    switch (m_wType) {
    case 8:
        return linkfolder::kindRoot;
    case 0:
    case 9:
    case 64:
        kind = linkfolder::kindLink;
        break;
    case 1:
    case 65:
        kind = linkfolder::kindFeed;
        break;
    case 2:
    case 66:
        kind = linkfolder::kindContainer;
        break;
    case 3:
    case 6:
        kind = linkfolder::kindVirtual;
        break;
    case 5:
        kind = linkfolder::kindForeign;
        break;
    case 7:
        kind = linkfolder::kindPlayback;
        break;
    case 10:
    case 12:
        kind = linkfolder::kindNewsQuery;
        break;
    default:
        kind = linkfolder::kindOther;
        break;
    }
    pf::u32 size = 0;
    // With no buffer GetLocationText only reports a size. The base's answer of 0 leaves the bit
    // off.
    if (pf::succeeded(GetLocationText(nullptr, &size)) && size > 0)
        kind |= linkfolder::hasLocation;
    return kind;
}

// The base has no location: the buffer is emptied if it has room for the terminator, and the size
// is set to 0.
pf::HResult CSF_Node::GetLocationText(char *buffer, pf::u32 *size)
{
    if (!size)
        return pf::E_INVALIDARG;
    if (buffer && *size > 0)
        buffer[0] = 0;
    *size = 0;
    return pf::S_OK;
}

pf::HResult CSF_Node::GetTargetIdList(const pf::u8 *, IdList *)
{
    return pf::E_NOTIMPL;
}

// Sorts the text of an added link into location, script and title. "javascript:a()", a line break
// and "x" give the script "javascript:a()" and the title "x". Other text with a line break goes
// whole into the title. In both cases the location comes from extra, while text on a single line
// without a script is itself the location and extra is not used.
void SplitAddedLink(const QString &name, const QString &text, const QString &extra, QString *cleaned,
    QString *location, QString *script, QString *title)
{
    // Only the carriage return and line feed pair divides the text, and only the first one does;
    // later pairs stay in the title.
    const qsizetype pair = text.indexOf(QStringLiteral("\r\n"));
    script->clear();
    title->clear();
    if (text.trimmed().startsWith(QStringLiteral("javascript:"), Qt::CaseInsensitive)) {
        *script = pair < 0 ? text : text.left(pair);
        *title = pair < 0 ? QString() : text.mid(pair + 2);
        *location = extra;
    } else if (pair >= 0) {
        *location = extra;
        *title = text;
    } else {
        *location = text;
    }
    *cleaned = name.isEmpty() ? *location : name;
    MakeValidName(*cleaned);
}

// Answers 1 without a host or a loaded tree, else 0. The 0 says that the request was taken, not
// that a node was made, because the outcomes of the sheet and of CreateNewItem are not passed on.
pf::i32 CSF_Node::AddItem(pf::u32 kind, const char *name, const char *text, const char *extra, QWidget *owner)
{
    if (!IsHostAttached()) {
        showInvalidBrowser(owner);
        return 1;
    }
    if (!EnsureTreeLoaded())
        return 1;
    QString cleaned, location, script, title;
    SplitAddedLink(fromUtf8(name), fromUtf8(text), fromUtf8(extra), &cleaned, &location, &script, &title);
    // The top bit is masked off before the kind is compared: 0x80000001 is handled as 1.
    const pf::u32 what = kind & 0x7FFFFFFF;
    if (what == 2) {
        LinkFeedChoices().addHeadline(fromUtf8(name), location);
        return 0;
    }
    // Kind 1 becomes a feed, 3 a container and the rest a link folder. Kind 2 has already left as
    // a headline, which makes no node here.
    const pf::u16 sheetKind = what == 1 ? 1 : what == 3 ? 2 : 0;
    if (owner) {
        LinkSheets().runAddSheet(this, owner, sheetKind, cleaned, location, script, title);
        return 0;
    }
    // With no owner window CreateNewItem takes over and is given the name as it came, not the
    // cleaned one that the sheet is opened with.
    CreateNewItem(sheetKind, nullptr, fromUtf8(name), location, script, title, 1);
    return 0;
}

pf::i32 CSF_Node::RunImportExportWizard(pf::u32 flags)
{
    if (!IsHostAttached()) {
        showInvalidBrowser(nullptr);
        return 1;
    }
    if (!EnsureTreeLoaded())
        return 1;
    // The first-start page is the quick favourites import.
    const int argument = (flags & linkfolder::wizardFirstStart) ? 100 : -1;
    if (LinkWizards().importExportWizard(this, argument))
        return 0;
    qCInfo(lcLinks) << "the import/export wizard cannot show" << argument;
    return 1;
}

pf::i32 CSF_Node::OpenImportExportWizard(int startPage)
{
    if (!IsHostAttached()) {
        showInvalidBrowser(nullptr);
        return 1;
    }
    if (!EnsureTreeLoaded())
        return 1;
    // A container hands over its headlines, every one chosen, and starts
    // at the first page.
    if (links::isContainerType(m_wType & 0xFF)) {
        // The local copy lives until the wizard call returns, and the wizard is given a pointer to
        // it, not a copy. The requested start page is not used on this path.
        const CRSS_Feed headlines = MarkedHeadlinesCopy(nullptr);
        return LinkWizards().importExportWizard(this, -1, &headlines) ? 0 : 1;
    }
    return LinkWizards().importExportWizard(this, startPage) ? 0 : 1;
}

// A small command channel whose codes give argument different meanings. Being dirty is answered
// with S_OK or S_FALSE, both of them successes, so callers must compare with S_OK and not merely
// test for failure. Without a module the tree counts as not dirty.
pf::HResult CSF_Node::Command(pf::u32 code, void *argument, void *)
{
    LinkModule *module = LinkModule::current();
    if (code == linkfolder::commandIsDirty)
        return module && module->g_bTreeDirty ? pf::S_OK : pf::S_FALSE;
    if (code == linkfolder::commandSave) {
        // Nothing is written without a host, a loaded tree, or after a load
        // that failed or was not supported: the desktop keeps its stream.
        if (!argument || !module || !IsHostAttached() || !module->g_bTreeLoaded || module->saveRefused)
            return pf::E_FAIL;
        // The pointer arrives as void, so the caller must have passed exactly an ILinkLibraryHost
        // pointer; the cast cannot adjust one of another base.
        return SaveTreeToHostStorage(static_cast<ILinkLibraryHost *>(argument), HostBrowser()) ? pf::S_OK
                                                                                               : pf::E_FAIL;
    }
    // One code both sets and reads the question: with an argument the new value is stored first,
    // and the answer then always reports the value in force.
    if (code == linkfolder::commandHeadlineDeleteQuestion) {
        if (argument)
            LinkModule::s_confirmHeadlineDelete = *static_cast<const pf::i32 *>(argument) != 0;
        return LinkModule::s_confirmHeadlineDelete ? pf::S_OK : pf::S_FALSE;
    }
    return pf::E_NOTIMPL;
}

// Only detaching does any work. With a null host the node and its whole subtree forget their owner
// windows, so none of them keeps a pointer to a window as message owner.
pf::HResult CSF_Node::AttachHost(pf::IUnknown *host, pf::u32 flags)
{
    if (host)
        return pf::S_OK;
    m_owner = nullptr;
    for (NodeData *child : children()) {
        if (CSF_Node *c = fromData(child))
            c->AttachHost(nullptr, flags);
    }
    return pf::S_OK;
}

// The block must have room for the whole settings array; no size is passed along, and the full
// array is copied.
pf::HResult CSF_Node::GetDisplaySettings(pf::u32 *block)
{
    if (!block)
        return pf::E_INVALIDARG;
    std::memcpy(block, linkLibrary().displaySettings, sizeof linkLibrary().displaySettings);
    return pf::S_OK;
}

pf::HResult CSF_Node::SetDisplaySettings(const pf::u32 *block)
{
    if (!block)
        return pf::E_INVALIDARG;
    pf::u32 *kept = linkLibrary().displaySettings;
    // Both comparisons have to come before the copy below, which overwrites the values they
    // compare with.
    const bool modeChanged = kept[linkfolder::unreadModeWord] != block[linkfolder::unreadModeWord];
    const bool coloursChanged = std::memcmp(kept + LinkSettings::ColourPlain,
                                    block + LinkSettings::ColourPlain, 4 * sizeof(pf::u32))
        != 0;
    std::memcpy(kept, block, sizeof linkLibrary().displaySettings);
    // The feed services read the block from any thread.
    static_assert(sizeof linkLibrary().displaySettings == LinkSettings::Count * sizeof(pf::i32));
    linkSettings().write(reinterpret_cast<const pf::i32 *>(block));
    // Views are recoloured only after both copies of the settings hold the new values, and only if
    // one of the four colours has changed.
    if (coloursChanged)
        RecolourFeedViews(this);
    if (modeChanged) {
        if (IHostBrowser *browser = HostBrowser()) {
            // Every item's display: the host refreshes the whole namespace.
            IdList all = GetAbsoluteIdList();
            if (!all.isNull())
                browser->ItemChanged(all.release(), 0);
        }
    }
    return pf::S_OK;
}

// ---- ILinkItemAccess of the base

pf::HResult CSF_Node::AddItemFromSource(const LinkItemSource *source)
{
    if (!IsHostAttached()) {
        showInvalidBrowser(nullptr);
        return pf::E_FAIL;
    }
    if (!EnsureTreeLoaded())
        return pf::E_FAIL;
    // A null source is a success that adds nothing, though only once the host and the tree have
    // been found ready.
    if (!source)
        return pf::S_OK;
    pf::u16 type;
    switch (source->kind) {
    case 4:
        type = 0;
        break;
    case 8:
        type = 7;
        break;
    case 10:
        type = 1;
        break;
    case 11:
        type = 2;
        break;
    case 12:
        type = 10;
        break;
    default:
        type = pf::u16(source->kind);
        break;
    }
    NewItemSource s;
    s.name = fromUtf8(source->name);
    s.comment = fromUtf8(source->comment);
    s.location = fromUtf8(source->location);
    s.script = fromUtf8(source->script);
    s.title = fromUtf8(source->title);
    s.feedText = fromUtf8(source->feedText);
    s.icon = source->icon;
    s.created = source->created;
    s.modified = source->modified;
    // Recorded bytes are taken for a playback node only, and only if both the pointer and the
    // length are set. The array holds a copy, so the caller keeps its own buffer.
    if (type == links::nodePlayback && source->data && source->dataLength)
        s.recorded = QByteArray(source->data, qsizetype(source->dataLength));
    // The flags ask for a free name on a clash, a save, a shell notice and a message if the tree
    // gets too deep. An existing child of the same name is therefore no error here.
    return AddChildFromSource(nullptr, s, type, true, true, true, true) == 0 ? pf::S_OK : pf::E_FAIL;
}

// Visits this node and its subtree from the top down and passes on each location that starts with
// the prefix, ignoring case. The walk keeps plain node pointers, so the callback must not remove
// nodes.
pf::HResult CSF_Node::EnumLocations(const char *prefix, LocationCallback callback, void *userData)
{
    if (!callback)
        return pf::E_INVALIDARG;
    EnsureTreeLoaded();
    QString p = fromUtf8(prefix);
    if (p.isEmpty())
        p = QStringLiteral("%");
    const QString upper = p.toUpper();
    std::vector<NodeData *> stack { this };
    while (!stack.empty()) {
        NodeData *n = stack.back();
        stack.pop_back();
        if (n->m_strLocation.toUpper().startsWith(upper))
            callback(n->m_strLocation.toUtf8().constData(), userData);
        const auto &kids = n->children();
        // Children are pushed from last to first, so the stack yields them in tree order.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push_back(*it);
    }
    return pf::S_OK;
}

// A success carries the number of changed nodes as its value, so it can be greater than zero.
pf::HResult CSF_Node::ReplaceLocationPrefix(const char *oldPrefix, const char *newPrefix)
{
    if (!oldPrefix || !newPrefix)
        return pf::E_INVALIDARG;
    EnsureTreeLoaded();
    return pf::HResult(ReplacePathPrefix(fromUtf8(oldPrefix), fromUtf8(newPrefix), true));
}

// Gives the title of a feed-side item or the name of any other as UTF-8. The buffer needs at least
// 10 bytes and is zeroed first, which terminates the text and leaves it empty for a foreign item.
pf::HResult CSF_Node::GetItemText(const pf::u8 *list, char *buffer, pf::u32 length)
{
    if (!list || pf::shell::isListEnd(list) || !buffer || length < 10)
        return pf::E_INVALIDARG;
    std::memset(buffer, 0, length);
    const pf::u8 *item = pf::shell::lastItem(list);
    if (!item || !IsLinkItemId(item))
        return pf::S_OK;
    const QString text = links::isFeedSideType(GetItemType(item)) ? GetItemTitle(item) : GetItemName(item);
    QByteArray bytes = text.toUtf8();
    // Cut on a character boundary.
    qsizetype n = qMin<qsizetype>(bytes.size(), length - 1);
    // Eight plain letters and an "é" make 10 bytes. A buffer of 10 leaves room for 9, but the byte
    // at index 9 continues the "é", so n falls to 8 and the character is dropped whole.
    while (n > 0 && n < bytes.size() && (pf::u8(bytes[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(buffer, bytes.constData(), size_t(n));
    return pf::S_OK;
}

// Both answers are off until a case switches them on. Without a view the codes are those of the
// node and the library; with one they concern the headlines selected in that view.
pf::HResult CSF_Node::QueryCommandState(pf::u32 code, pf::IUnknown *view, bool *enabled, bool *checked)
{
    if (!enabled || !checked)
        return pf::E_INVALIDARG;
    *enabled = *checked = false;
    if (!view) {
        switch (code) {
        case 26:
            *enabled = true;
            *checked = linkLibrary().displaySettings[LinkSettings::ShowNotifyWindow] != 0;
            return pf::S_OK;
        case 23:
        case 24:
        case 34:
        case 35:
        case 36:
        case 37:
        case 38:
        case commandImportExportWizard:
        case 40:
            *enabled = true;
            return pf::S_OK;
        default:
            return pf::E_INVALIDARG;
        }
    }
    if (code < 1 || code > 29)
        return pf::E_INVALIDARG;
    ILinkNodeView *target = headlineViewOf(view);
    int selected = 0, important = 0, read = 0;
    // A view that this node does not know, or one without a selection state, is no error: the
    // command is simply reported as disabled.
    if (!target || !target->HeadlineSelectionState(&selected, &important, &read))
        return pf::S_OK;
    switch (code) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 19:
    case 27:
    case 28:
        *enabled = selected > 0;
        break;
    // The pairs 5 and 6, and 7 and 8, set and clear a mark. Setting is offered while some selected
    // headline lacks the mark, clearing while some has it. With 3 selected and 1 important, 5 and
    // 6 are both enabled; with none selected neither is.
    case 5:
        *enabled = important < selected;
        break;
    case 6:
        *enabled = important > 0;
        break;
    case 7:
        *enabled = read < selected;
        break;
    case 8:
        *enabled = read > 0;
        break;
    case 20:
    case 21:
    case 22:
        *enabled = selected == 1;
        break;
    // These stay disabled next to a view; DoCommand refuses them there too.
    case 23:
    case 24:
    case 26:
        break;
    default:
        *enabled = true;
        break;
    }
    return pf::S_OK;
}

// Finds the registered view that has the given identity, but only on a feed or container node. The
// last registered view is tried first, and null means that the view is not one of this node's.
ILinkNodeView *CSF_Node::headlineViewOf(pf::IUnknown *view)
{
    const pf::u16 t = m_wType & 0xFF;
    if (!view || !(links::isFeedType(t) || links::isContainerType(t)))
        return nullptr;
    for (auto it = m_aViews.rbegin(); it != m_aViews.rend(); ++it)
        if ((*it)->ViewIdentity() == view)
            return *it;
    return nullptr;
}

// With a view the code is passed on to it as a headline command; without one it acts on the node
// or the library. The meaning of argument depends on the code: a flag, a start page or a pointer
// to text.
pf::HResult CSF_Node::DoCommand(pf::u32 code, pf::IUnknown *view, pf::i64 argument)
{
    if (view) {
        // The view codes and the headline commands they stand for.
        static const int commands[30] = { 0, -1, -1, -1, 257, 250, 251, 252, 253, 254, 255, 263, 268, 265,
            266, 269, 264, 270, 267, 256, 258, 259, 261, 0, 0, 249, 0, 277, 276, 273 };
        ILinkNodeView *target = headlineViewOf(view);
        // The range check has to come before the table is read. An entry of 0 is refused, while
        // -1, as for codes 1 to 3, is accepted and does nothing.
        if (!target || code < 1 || code > 29 || commands[code] == 0)
            return pf::E_INVALIDARG;
        if (commands[code] > 0)
            target->RunViewHeadlineCommand(commands[code]);
        return pf::S_OK;
    }
    switch (code) {
    case 34:
    case 35:
    case 36:
    case 37:
    case 38: {
        static const pf::u16 types[] = { 0, 1, 2, 10, 3 };
        // Codes 34 to 38 pick the type by position: 34 a link folder, 35 a feed, 36 a container,
        // 37 a news query and 38 a virtual folder.
        const pf::u16 type = types[code - 34];
        // A nonzero argument opens the add sheet, and a query then has to be edited beforehand to
        // get its location. On the other path CreateNewItem starts the query editor itself.
        if (argument) {
            QString location;
            if (code == 37 && !LinkWizards().editNewsQuery(nullptr, location))
                return pf::E_FAIL;
            LinkSheets().runAddSheet(this, nullptr, type, QString(), location, QString(), QString());
            return pf::S_OK;
        }
        CreateNewItem(type, nullptr, QString(), QString(), QString(), QString(), 1);
        return pf::S_OK;
    }
    case commandImportExportWizard: {
        // A container starts at the wizard's own first page (-1).
        const int action = links::isContainerType(m_wType & 0xFF) ? -1 : int(argument);
        return LinkWizards().importExportWizard(this, action) ? pf::S_OK : pf::E_FAIL;
    }
    case 40:
        // The links of a page, one a line, in the text the argument points to.
        if (!argument)
            return pf::E_FAIL;
        LinkWizards().discoverFeeds(QString::fromUtf8(reinterpret_cast<const char *>(argument)));
        return pf::S_OK;
    // Updates this feed or query; any other type is a success without effect.
    case 23:
        if (links::isFeedType(m_wType & 0xFF))
            UpdateFeedNow(nullptr, false, true);
        return pf::S_OK;
    case 24:
        UpdateFeeds(nullptr, true, true, false, true);
        return pf::S_OK;
    case 26: {
        // The setting is kept twice, in the library block and in the settings that the feed
        // services read, so both are changed together. The tree is then marked dirty, and no save
        // is asked for here.
        pf::u32 *kept = linkLibrary().displaySettings;
        kept[LinkSettings::ShowNotifyWindow] = kept[LinkSettings::ShowNotifyWindow] ? 0 : 1;
        linkSettings().set(LinkSettings::ShowNotifyWindow, pf::i32(kept[LinkSettings::ShowNotifyWindow]));
        if (LinkModule *m = LinkModule::current())
            m->g_bTreeDirty = true;
        return pf::S_OK;
    }
    default:
        return pf::E_INVALIDARG;
    }
}

// Walks the subtree from this node down and adds the absolute list of each match to the result. A
// node has to pass the kind mask, then the date, then the text; one that fails still has its
// children searched.
int CSF_Node::SearchLinks(const LinkSearchRequest &request, const QString &text, LinkSearchResult *result)
{
    int matches = 0;
    // Types without a bit, such as the root, login folders and the feed-side twins, never match
    // themselves, whatever the mask says.
    const auto kindBit = [](pf::u16 t) -> pf::u32 {
        if (t == 0)
            return 1;
        if (t == 3 || t == 6)
            return 2;
        if (t == 7)
            return 4;
        if (t == 1 || t == 10)
            return 8;
        if (t == 2)
            return 16;
        return 0;
    };
    // Dates are compared by day; a node without a valid date passes.
    const auto dayOf = [](double d) { return std::floor(d); };
    const auto datePasses = [&](const NodeData *n) {
        const double d = request.dateKind == 1 ? n->m_dtCreated : n->m_dtModified;
        if (d == 0)
            return true;
        const double day = dayOf(d);
        switch (request.dateCompare) {
        case 0:
            return day >= dayOf(request.date1);
        case 1:
            return day <= dayOf(request.date1);
        case 2:
            return day >= dayOf(request.date1) && day <= dayOf(request.date2);
        default:
            return true;
        }
    };
    const bool dated = request.dateKind == 1 || request.dateKind == 2;
    // Blank text never matches. A match callback, where there is one, replaces the plain search
    // and accepts by returning 0.
    const auto accepts = [&](const QString &joined) {
        if (joined.trimmed().isEmpty())
            return false;
        if (request.match)
            return request.match(request.matchContext, joined.toUtf8().constData()) == 0;
        return joined.contains(text, Qt::CaseInsensitive);
    };
    std::vector<NodeData *> stack { this };
    // The cancel flag is read once per node, and a cancelled search keeps the hits found so far.
    while (!stack.empty() && !(request.cancel && request.cancel->load())) {
        NodeData *n = stack.back();
        stack.pop_back();
        if ((kindBit(n->type()) & request.kindMask) && (!dated || datePasses(n))) {
            QStringList parts;
            if (request.textFlags & 1)
                parts << n->m_strName;
            if (request.textFlags & 4)
                parts << n->m_strTitle;
            if (request.textFlags & 8)
                parts << n->m_strComment;
            if (request.textFlags & 16)
                parts << n->m_strLocation;
            if (request.textFlags & 32)
                parts << n->m_strScript;
            // With a date condition and no text, the date decides.
            if ((dated && text.isEmpty()) || accepts(parts.join(u' '))) {
                if (CSF_Node *c = fromData(n)) {
                    IdList list = c->GetAbsoluteIdList();
                    // A node without an absolute list could not be opened from the result, so it
                    // is neither listed nor counted.
                    if (!list.isNull()) {
                        result->hits.push_back(std::move(list));
                        ++matches;
                    }
                }
            }
        }
        const auto &kids = n->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push_back(*it);
    }
    return matches;
}

// Kind 2 searches the nodes and kind 3 the headlines. The old result is cleared once the request
// is accepted, and a success carries the number of matches as its value.
pf::HResult CSF_Node::Search(const LinkSearchRequest *request, LinkSearchResult *result)
{
    if (!request || !result)
        return pf::E_INVALIDARG;
    if (request->kind != 2 && request->kind != 3)
        return pf::E_FAIL;
    EnsureTreeLoaded();
    result->hits.clear();
    result->headlines.clear();
    result->visitedFeeds = 0;
    result->missingFeedFiles = 0;
    if (request->kind == 3)
        return pf::HResult(SearchHeadlines(*request, result));
    return pf::HResult(SearchLinks(*request, fromUtf8(request->text), result));
}

// Finds a node by names divided by backslashes, ignoring case. The first name is that of the
// starting node, not of a child, and after a leading backslash it must be the root's.
pf::HResult CSF_Node::FindByPath(const char *path, IdList *out)
{
    if (!out)
        return pf::E_INVALIDARG;
    *out = IdList();
    const QString p = fromUtf8(path);
    if (p.isEmpty())
        return pf::E_INVALIDARG;
    if (p.startsWith(u'\\')) {
        CSF_Node *root = reinterpret_cast<CSF_Node *>(linkLibrary().g_pRoot);
        if (!root)
            return pf::E_FAIL;
        const QByteArray rest = p.mid(1).toUtf8();
        return rest.isEmpty() ? pf::E_FAIL : root->FindByPath(rest.constData(), out);
    }
    // Walk down without recursion: the head must name this node, the rest its
    // descendants (children searched from the last).
    CSF_Node *node = this;
    QString rest = p;
    // For "News\Daily" the first round matches "News" with this node and moves to the child
    // "Daily". The second round matches that name with the child and finds nothing left. A
    // trailing backslash leaves an empty tail and is thus ignored.
    for (;;) {
        const qsizetype slash = rest.indexOf(u'\\');
        const QString head = slash < 0 ? rest : rest.left(slash);
        const QString tail = slash < 0 ? QString() : rest.mid(slash + 1);
        if (head.compare(node->m_strName, Qt::CaseInsensitive) != 0)
            return pf::E_FAIL;
        if (tail.isEmpty()) {
            *out = node->GetAbsoluteIdList();
            return out->isNull() ? pf::E_FAIL : pf::S_OK;
        }
        const qsizetype next = tail.indexOf(u'\\');
        const QString childName = next < 0 ? tail : tail.left(next);
        CSF_Node *found = nullptr;
        const auto &kids = node->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            if ((*it)->m_strName.compare(childName, Qt::CaseInsensitive) == 0) {
                found = fromData(*it);
                break;
            }
        }
        if (!found)
            return pf::E_FAIL;
        node = found;
        rest = tail;
    }
}

// Neither headline call is a node's: the base folder answers both with
// E_NOTIMPL, and a node keeps that answer.

pf::HResult CSF_Node::SelectHeadline(pf::IUnknown *view, const char *title)
{
    // A null title, a view not registered here and a headline that is not found all end in the
    // same E_FAIL.
    ILinkNodeView *target = title ? headlineViewOf(view) : nullptr;
    return target && target->SelectHeadlineBySummary(fromUtf8(title)) ? pf::S_OK : pf::E_FAIL;
}

// ---- own operations

bool CSF_Node::AddChild(NodeData *child, int depth, ITreeProgress *progress, bool scheduleFeeds)
{
    const bool counted = progress && progress->GetMode() == ITreeProgress::countedAdd;
    if (depth > links::maxTreeDepth) {
        if (counted)
            ShowTooDeepMessage(IDS_COPY_MOVE_TOO_DEEP);
        return false;
    }
    if (!NodeData::AddChild(child, depth, progress, scheduleFeeds))
        return false;
    // A copy moves the bar by one node (the dialog takes its events then).
    if (counted) {
        // When the position has reached the end, the range grows by one first, so there is room
        // for the step that follows.
        if (progress->GetPos() >= progress->GetUpper())
            progress->SetRange(progress->GetLower(), progress->GetUpper() + 1);
        progress->SetPos(progress->GetPos() + 1);
    }
    // Runs after the linking, so the feeds are registered as part of the tree.
    if (scheduleFeeds)
        RegisterSubtreeFeeds(child, true);
    return true;
}

// Removes the children that the items name, after a question if confirm is set. Items that match
// no child are passed over, and the result is true as soon as one was removed.
bool CSF_Node::RemoveItems(const std::vector<IdList> &items, QWidget *owner, bool confirm)
{
    if (items.empty() || linkLibrary().g_bReadOnly)
        return false;
    if (confirm && !ConfirmDelete(items, owner))
        return false;
    // RemoveItem also strikes the entry from the child item list, so that list is built
    // beforehand.
    if (!m_bChildrenBuilt)
        RebuildItemIds(true);
    const int count = int(items.size());
    bool removed = false;
    const auto removeAll = [&](ITreeProgress *progress) {
        if (progress) {
            progress->SetVisible(true);
            progress->SetOperationText(LoadResString(IDS_REMOVING_ITEMS));
            progress->SetMode(ITreeProgress::removal);
            progress->EnableCancel(false);
            progress->SetRange(0, count);
        }
        for (int i = 0; i < count; ++i) {
            if (progress)
                progress->SetActionText(
                    links::fillFields(LoadResString(IDS_REMOVING_ITEM), { QString::number(i + 1) }));
            // Each removal is told not to save; a single request after the loop covers them all.
            if (!RemoveItem(ItemNameOf(pf::shell::lastItem(items[std::size_t(i)].data())), false))
                continue;
            removed = true;
            if (progress) {
                progress->SetInfoText(links::fillFields(
                    LoadResString(IDS_ITEMS_REMOVED), { QString::number(i + 1), QString::number(count) }));
                progress->SetPos(i + 1);
            }
        }
    };
    // Asked for by the user: one tree operation of the machine, behind the
    // progress dialog; a removal that follows a move runs at once.
    if (confirm) {
        if (!RunTreeOperation(owner, removeAll))
            return false;
    } else {
        removeAll(nullptr);
    }
    if (removed)
        RequestHostSave(HostBrowser());
    return removed;
}

// Null and a view already listed are ignored. A second entry would make that view receive every
// change twice.
void CSF_Node::RegisterView(ILinkNodeView *view)
{
    if (view && std::find(m_aViews.begin(), m_aViews.end(), view) == m_aViews.end())
        m_aViews.push_back(view);
}

// Asks one question for the whole removal: by name and with a text that fits the type for a single
// item, by number for several. Without a module nobody can be asked, and the answer is no.
bool CSF_Node::ConfirmDelete(const std::vector<IdList> &items, QWidget *owner)
{
    LinkModule *module = LinkModule::current();
    if (!module)
        return false;
    pf::UserPrompt prompt;
    prompt.owner = owner;
    if (items.size() <= 1) {
        const pf::u8 *item = items.empty() ? nullptr : pf::shell::lastItem(items.front().data());
        const pf::u16 t = item && IsLinkItemId(item) ? GetItemType(item) : 0;
        const QString name = ItemNameOf(item);
        int text = IDS_CONFIRM_FOLDER_DELETE, caption = IDS_CONFIRM_FOLDER_DELETE_CAPTION;
        if (links::isVirtualType(t)) {
            text = IDS_CONFIRM_SHORTCUT_DELETE;
            caption = IDS_CONFIRM_SHORTCUT_DELETE_CAPTION;
        } else if (t == links::nodePlayback) {
            text = IDS_CONFIRM_PLAYBACK_DELETE;
            caption = IDS_CONFIRM_PLAYBACK_DELETE_CAPTION;
        }
        // The types that have no text of their own (64, 65, 66, 74) take the folder question.
        prompt.text = links::fillFields(LoadResString(text), { name });
        prompt.textId = text;
        prompt.caption = LoadResString(caption);
        prompt.captionId = caption;
    } else {
        prompt.text = links::fillFields(
            LoadResString(IDS_CONFIRM_MULTIPLE_DELETE), { QString::number(items.size()) });
        prompt.textId = IDS_CONFIRM_MULTIPLE_DELETE;
        prompt.caption = LoadResString(IDS_CONFIRM_MULTIPLE_DELETE_CAPTION);
        prompt.captionId = IDS_CONFIRM_MULTIPLE_DELETE_CAPTION;
    }
    return module->prompts.askYesNo(prompt);
}

// Returns 1 if the sheet made the item and 2 in all other cases: tree not loaded, too deep, type
// not offered, or cancelled.
int CSF_Node::CreateNewItem(pf::u16 type, QWidget *owner, const QString &name, const QString &location,
    const QString &script, const QString &frames, pf::u32 flags)
{
    if (!EnsureTreeLoaded())
        return 2;
    if (owner)
        m_owner = owner;
    // A node at level 30 can take no child, while one at level 29 still can, as its child lands on
    // level 30.
    if (GetDepth() >= links::maxTreeDepth) {
        ShowErrorMessage(owner, 0,
            links::fillFields(
                LoadResString(IDS_CANNOT_CREATE_SUBFOLDER), { QString::number(links::maxTreeDepth) }),
            IDS_CANNOT_CREATE_SUBFOLDER);
        return 2;
    }
    // Playback nodes, desktop shortcuts and feed-side nodes are not made this way.
    if (!(type <= 3 || type == 9 || type == 10))
        return 2;
    QString link = location;
    if (type == links::nodeNewsQuery) {
        // A query is built first; its link is the new node's location.
        if (!LinkWizards().editNewsQuery(owner, link))
            return 2;
    }
    return LinkSheets().runForNewItem(this, owner, type, name, link, script, frames, flags & 1) == 1 ? 1 : 2;
}

int CSF_Node::ShowNodeProperties(QWidget *owner, bool feedOnly)
{
    ILinkSheets &sheets = LinkSheets();
    if (links::typeOf(m_wType) == links::nodeRoot)
        return sheets.showRootProperties(owner);
    return sheets.showForNode(this, owner, feedOnly);
}

// Applies the values of a property sheet as a whole or not at all: 1 if they were saved, 0 if a
// sibling has the name, no item can be built or the host refuses the save. On the last two the
// saved fields are restored.
int CSF_Node::ApplyProperties(QWidget *owner, const NodeProperties &v)
{
    if (NodeData *p = parent()) {
        for (NodeData *sibling : p->children()) {
            if (sibling != this && sibling->m_strName.compare(v.name, Qt::CaseInsensitive) == 0) {
                ShowErrorMessage(owner, 0, LoadResString(IDS_CANNOT_RENAME_FOLDER_EXISTS),
                    IDS_CANNOT_RENAME_FOLDER_EXISTS);
                return 0;
            }
        }
    }
    struct Kept
    {
        pf::u16 type;
        QString name, comment, location, script, title, feedText;
        pf::Guid icon, login;
        double modified;
        pf::u32 interval, keep, auth;
        QString user, password;
        QByteArray recorded;
    };
    const Kept kept { m_wType, m_strName, m_strComment, m_strLocation, m_strScript, m_strTitle, m_strFeedText,
        m_guidIcon, m_guidLogin, m_dtModified, m_nUpdateInterval, m_nCleanup, m_bFeedAuth, m_strFeedUser,
        m_strFeedPassword, m_pData };
    const auto restore = [&] {
        m_wType = kept.type;
        m_strName = kept.name;
        m_strComment = kept.comment;
        m_strLocation = kept.location;
        m_strScript = kept.script;
        m_strTitle = kept.title;
        m_strFeedText = kept.feedText;
        m_guidIcon = kept.icon;
        m_guidLogin = kept.login;
        m_dtModified = kept.modified;
        m_nUpdateInterval = kept.interval;
        m_nCleanup = kept.keep;
        m_bFeedAuth = kept.auth;
        m_strFeedUser = kept.user;
        m_strFeedPassword = kept.password;
        m_pData = kept.recorded;
    };
    // Taken before any field changes, because the notice at the end has to name the item as others
    // still know it.
    const IdList oldId = GetItemId();
    QString location = v.location;
    // File URLs and path aliases are resolved for ordinary links. The location of a virtual or
    // playback node is left exactly as given.
    if (!links::isVirtualType(v.type) && v.type != links::nodePlayback) {
        FileUrlToPath(location);
        ResolvePathAliasesInPlace(location);
    }
    m_wType = v.type;
    m_strName = v.name;
    m_strComment = v.comment;
    m_strLocation = location;
    m_strScript = v.script;
    m_strTitle = v.title;
    // Only these two types keep frames in the feed text; for a feed or container that field is
    // left untouched.
    if (v.type == links::nodeLinkFolder || v.type == links::nodeLoginFolder)
        m_strFeedText = v.frames;
    m_guidIcon = v.icon;
    if (m_guidLogin != v.login) {
        // The link now uses another login (or none).
        TellLoginUse(m_guidLogin, false);
        TellLoginUse(v.login, true);
    }
    m_guidLogin = v.login;
    if (v.hasFeedSettings) {
        m_nUpdateInterval = v.interval;
        m_nCleanup = v.keep;
        m_bFeedAuth = v.useAuthentication;
        m_strFeedUser = v.user;
        m_strFeedPassword = v.password;
    }
    if (v.recorded && v.type == links::nodePlayback)
        m_pData = *v.recorded;
    m_dtModified = pf::oleDateNow();
    // Built directly, since GetItemId would hand back the cached old item. The cache itself is
    // replaced only after the save has been accepted.
    const IdList newId = buildItem(m_wType, *this, m_strName);
    if (newId.isNull()) {
        restore();
        return 0;
    }
    if (!RequestHostSave(HostBrowser())) {
        restore();
        return 0;
    }
    m_pidlSelf = newId;
    if (v.containerChannel && links::isContainerType(m_wType)) {
        // The container publishes the channel the sheet edited.
        const QMutexLocker<QRecursiveMutex> lock(&m_cs);
        if (CRSS_Feed *store = GetFeed(owner, true)) {
            if (!store->m_channel.IsEqual(*v.containerChannel)) {
                store->m_channel = *v.containerChannel;
                store->m_modified = true;
                if (LinkModule *module = LinkModule::current())
                    module->g_bTreeDirty = true;
            }
        }
    }
    // Feed-side nodes are not announced to the shell; their parent's item list and views are
    // updated directly. For the others NotifyShellChange does that parent update itself.
    if (!links::isFeedSideType(m_wType))
        NotifyShellChange(newId.data(), oldId.data(), shcne::RENAMEFOLDER, shcnf::FLUSHNOWAIT);
    else if (CSF_Node *p = fromData(parent()))
        p->ReplaceChildItemId(newId.data(), oldId.data(), shcne::RENAMEFOLDER);
    return 1;
}

// Builds the item on first use and keeps it. Code that changes a packed field, such as the name,
// location or modified date, has to clear or replace m_pidlSelf, or the old item lives on. The
// result refers to the cache, so take a copy if it must survive a change.
const IdList &CSF_Node::GetItemId()
{
    if (m_pidlSelf.isNull())
        m_pidlSelf = buildItem(m_wType, *this, m_strName);
    return m_pidlSelf;
}

// Joins the parent's absolute list with this node's item, level by level upwards. One level
// without a list makes the whole result null, so a detached node has none, and callers have to
// test for it.
IdList CSF_Node::GetAbsoluteIdList()
{
    CSF_Node *parentNode = fromData(parent());
    if (!parentNode)
        return IdList();
    const IdList above = parentNode->GetAbsoluteIdList();
    const IdList &own = GetItemId();
    if (above.isNull() || own.isNull())
        return IdList();
    return ConcatPidls(above.data(), own.data());
}

// The watches on virtual children are ended before the entries go, because the entries are needed
// to name what is watched.
void CSF_Node::ClearItemList()
{
    CShellChangeWatcher *watcher = linkLibrary().g_pShellNotify;
    if (watcher) {
        IdList self;
        for (const IdList &entry : m_aChildIds) {
            if (!IsLinkItemId(entry.data()) || !links::isVirtualType(GetItemType(entry.data())))
                continue;
            // The absolute list is fetched only when the first virtual child turns up, and is then
            // used for the rest.
            if (self.isNull())
                self = GetAbsoluteIdList();
            if (!self.isNull())
                watcher->Unwatch(ConcatPidls(self.data(), entry.data()).data());
        }
    }
    m_aChildIds.clear();
}

// Lists the items of all children again in tree order and watches the virtual ones. Clearing first
// also ends the earlier watches, so none is set twice. A child without an item stops the work with
// 0.
int CSF_Node::RebuildItemIds(bool)
{
    ClearItemList();
    m_bChildrenBuilt = true;
    const IdList self = GetAbsoluteIdList();
    CShellChangeWatcher *watcher = linkLibrary().g_pShellNotify;
    m_aChildIds.reserve(children().size());
    for (NodeData *child : children()) {
        CSF_Node *c = fromData(child);
        if (!c)
            return 0;
        const IdList &id = c->GetItemId();
        if (id.isNull())
            return 0;
        if (watcher && links::isVirtualType(c->type()) && !self.isNull())
            watcher->Watch(ConcatPidls(self.data(), id.data()).data());
        m_aChildIds.push_back(id);
    }
    return 1;
}

// Which node to call this on depends on the event. For MKDIR and RMDIR it is the parent, with the
// child's item; for a rename or update it is the changed node itself, and its parent's lists are
// corrected first. The caller's flags apply only to the first group; the others go out with FLUSH.
void CSF_Node::NotifyShellChange(const pf::u8 *newId, const pf::u8 *oldId, pf::u32 event, pf::u32 flags)
{
    if (event & (shcne::MKDIR | shcne::RMDIR)) {
        const IdList self = GetAbsoluteIdList();
        if (self.isNull() || !newId)
            return;
        const IdList full = ConcatPidls(self.data(), newId);
        AnnounceShellChange(event, flags, full.data(), nullptr);
        // A removed virtual child must not stay watched, so RMDIR ends its watch as well.
        if ((event & shcne::RMDIR) && IsLinkItemId(newId) && links::isVirtualType(GetItemType(newId)))
            if (CShellChangeWatcher *watcher = linkLibrary().g_pShellNotify)
                watcher->Unwatch(full.data());
        return;
    }
    CSF_Node *parentNode = fromData(parent());
    if (!parentNode)
        return;
    if (event & (shcne::RENAMEFOLDER | shcne::UPDATEDIR)) {
        parentNode->ReplaceChildItemId(newId, oldId, event);
        const IdList above = parentNode->GetAbsoluteIdList();
        if (above.isNull() || !newId || !oldId)
            return;
        const IdList before = ConcatPidls(above.data(), oldId);
        const IdList after = ConcatPidls(above.data(), newId);
        AnnounceShellChange(event, shcnf::FLUSH, before.data(), after.data());
        return;
    }
    if (event & shcne::LINKS_LIBRARY) {
        const IdList above = parentNode->GetAbsoluteIdList();
        if (above.isNull() || !newId)
            return;
        const IdList full = ConcatPidls(above.data(), newId);
        AnnounceShellChange(event, shcnf::FLUSH, full.data(), full.data());
    }
}

// Puts the new item in place of each entry with exactly the old name and then tells every view of
// this node. The views hear of it even if no entry matched, for instance while the list is not
// built yet.
void CSF_Node::ReplaceChildItemId(const pf::u8 *newId, const pf::u8 *oldId, pf::u32 event)
{
    if (!(event & (shcne::UPDATEDIR | shcne::UPDATEITEM | shcne::RENAMEFOLDER)) || !newId || !oldId)
        return;
    const QString oldName = ItemNameOf(oldId);
    for (IdList &entry : m_aChildIds) {
        if (ItemNameOf(entry.data()) == oldName)
            entry = IdList::copyFirst(newId, 1);
    }
    for (ILinkNodeView *view : m_aViews)
        view->UpdateItem(newId, oldId);
}

// Makes a child node from the source, links it in, saves and then tells views and listeners. The
// result is 0 on success, 1 if a tree operation is running or the adding or saving fails, 2 if the
// tree gets too deep, 3 for a name clash and 4 if no node or item could be made.
int CSF_Node::AddChildFromSource(QWidget *owner, const NewItemSource &source, pf::u16 type,
    bool renameOnClash, bool save, bool notify, bool reportDepth)
{
    if (TreeOperationMarker::isRunning()) {
        ShowErrorMessage(owner, 0, LoadResString(IDS_TREE_IN_USE), IDS_TREE_IN_USE);
        return 1;
    }
    const int level = GetDepth() + 1;
    if (level > links::maxTreeDepth) {
        if (reportDepth)
            ShowErrorMessage(owner, 0,
                links::fillFields(
                    LoadResString(IDS_CANNOT_CREATE_SUBFOLDER), { QString::number(links::maxTreeDepth) }),
                IDS_CANNOT_CREATE_SUBFOLDER);
        return 2;
    }
    if (!renameOnClash && FindChildByName(source.name)) {
        ShowErrorMessage(
            owner, 0, LoadResString(IDS_CANNOT_CREATE_FOLDER_EXISTS), IDS_CANNOT_CREATE_FOLDER_EXISTS);
        return 3;
    }
    NodeData *made = FolderNodeFactory::instance()->CreateNode(type);
    CSF_Node *child = fromData(made);
    if (!child) {
        if (made)
            made->release();
        return 4;
    }
    // The made node's one reference, until the parent holds it.
    auto held = pf::ComPtr<CSF_Node>::adopt(child);
    const double now = pf::oleDateNow();
    // A date of 0 counts as missing and becomes the present time.
    child->m_dtCreated = source.created ? source.created : now;
    child->m_dtModified = source.modified ? source.modified : now;
    child->m_dtThird = now;
    child->m_guidIcon = source.icon;
    QString name = source.name;
    // With renameOnClash the wanted name is changed to a free one, and the call fails only if none
    // can be found.
    if (renameOnClash && !MakeUniqueName(this, name)) {
        ShowErrorMessage(
            owner, 0, LoadResString(IDS_CANNOT_CREATE_FOLDER_EXISTS), IDS_CANNOT_CREATE_FOLDER_EXISTS);
        return 3;
    }
    QString location = source.location;
    if (!links::isVirtualType(type) && type != links::nodePlayback) {
        FileUrlToPath(location);
        ResolvePathAliasesInPlace(location);
    }
    child->m_strName = name;
    child->m_strComment = source.comment;
    child->m_strLocation = location;
    child->m_strScript = source.script;
    child->m_strTitle = source.title;
    child->m_strFeedText = source.feedText;
    child->m_guidLogin = source.login;
    if (source.hasFeedSettings) {
        child->m_nUpdateInterval = source.interval;
        child->m_nCleanup = source.keep;
        child->m_bFeedAuth = source.useAuthentication;
        child->m_strFeedUser = source.user;
        child->m_strFeedPassword = source.password;
    }
    // The item packs the name, comment, location, script, title, icon and dates, so it is built
    // after they are set. The result refers to the child's own cache.
    const IdList &id = child->GetItemId();
    if (id.isNull())
        return 4;
    if (links::typeOf(type) == links::nodePlayback)
        child->m_pData = source.recorded;
    if (!AddChild(child, level, nullptr, true))
        return 1;
    if (links::isFeedType(type) && source.feedStore) {
        // The source's headlines come in as new and unread, in their file.
        const QMutexLocker<QRecursiveMutex> lock(&child->m_cs);
        // Made without reading a file: the new feed has none yet.
        if (child->EnsureFeedStore() == 0 && child->m_pFeed) {
            CRSS_Feed *store = child->m_pFeed.get();
            store->CopyFrom(source.feedStore);
            // The copied headlines start as new and unread whatever they were in the source, which
            // is why the unread count below is simply their number.
            store->MarkAllNew();
            store->SetAllRead(0);
            if (!store->m_items.empty()) {
                const QString file = child->GetFeedFilePath(owner);
                // The file counts as valid only if it was really written. With no headlines there
                // is nothing to save and the flag stays as it was.
                if (!file.isEmpty())
                    child->m_bFeedFileValid = store->SaveToFile(file) == FeedOk ? 1 : 0;
            }
            child->m_strFeedText = store->m_channel.texts[CRSS_Channel::Title];
            child->m_nUnread = pf::u32(store->m_items.size());
        }
    }
    if (links::isContainerType(type) && (source.containerChannel || source.feedStore)) {
        const QMutexLocker<QRecursiveMutex> lock(&child->m_cs);
        if (CRSS_Feed *store = child->GetFeed(owner, true)) {
            // The order matters: copying the store brings its channel along, and a channel given
            // separately then replaces it.
            if (source.feedStore)
                store->CopyFrom(source.feedStore);
            if (source.containerChannel)
                store->m_channel = *source.containerChannel;
            store->m_modified = true;
            QString rss;
            if (store->WriteRss(&rss, true))
                child->m_strFeedText = rss;
            child->m_nUnread = 0;
        }
    }
    // A copy, because id refers to the child's cache, which can change while the views and
    // listeners below are told.
    const IdList itemId = id;
    held = nullptr; // the parent holds it now
    if (m_bChildrenBuilt)
        m_aChildIds.push_back(itemId);
    // A refused save undoes the adding: the entry just appended is the last one, so it is popped,
    // and the child is removed along with its feed file. Views and listeners have heard nothing by
    // then.
    if (save && !RequestHostSave(HostBrowser())) {
        if (m_bChildrenBuilt)
            m_aChildIds.pop_back();
        RemoveChild(child, true, true);
        return 1;
    }
    if (!links::isFeedSideType(type)) {
        for (ILinkNodeView *view : m_aViews) {
            view->DeselectAll();
            view->AddItem(itemId.data(), true, true);
        }
    }
    if (!links::isFeedSideType(type) && notify)
        NotifyShellChange(itemId.data(), nullptr, shcne::MKDIR, shcnf::FLUSHNOWAIT);
    // RebuildItemIds sets the watches for virtual children already in the tree; one added later
    // gets its watch here.
    if (links::isVirtualType(type)) {
        if (CShellChangeWatcher *watcher = linkLibrary().g_pShellNotify) {
            const IdList self = GetAbsoluteIdList();
            if (!self.isNull())
                watcher->Watch(ConcatPidls(self.data(), itemId.data()).data());
        }
    }
    // The login is told of its new user only once the child is there to stay.
    TellLoginUse(child->m_guidLogin, true);
    return 0;
}

// The base cannot renew its item and says so with 0, on which a location rewrite puts the old
// location back.
int CSF_Node::RefreshOwnItemId(int, pf::u16)
{
    return 0;
}

// Gives 1 if the new name was saved and 0 otherwise, also for an unchanged name. The node itself
// is left out of the clash test, so a change of case alone, "news" to "News", is possible.
int CSF_Node::Rename(const QString &newName)
{
    if (newName == m_strName)
        return 0;
    if (NodeData *p = parent()) {
        for (NodeData *sibling : p->children()) {
            if (sibling != this && sibling->m_strName.compare(newName, Qt::CaseInsensitive) == 0) {
                ShowErrorMessage(m_owner, 0, LoadResString(IDS_CANNOT_RENAME_FOLDER_EXISTS),
                    IDS_CANNOT_RENAME_FOLDER_EXISTS);
                return 0;
            }
        }
    }
    const IdList oldId = GetItemId();
    const double oldModified = m_dtModified;
    // The modified date is part of the item, so it is set before the item is built and put back on
    // either failure.
    m_dtModified = pf::oleDateNow();
    const IdList newId = buildItem(m_wType, *this, newName);
    if (newId.isNull()) {
        m_dtModified = oldModified;
        return 0;
    }
    const QString oldName = m_strName;
    // The name has to be in place when the host is asked to save. The cached item follows only
    // after the save is accepted.
    m_strName = newName;
    if (!RequestHostSave(HostBrowser())) {
        m_strName = oldName;
        m_dtModified = oldModified;
        return 0;
    }
    m_pidlSelf = newId;
    if (!links::isFeedSideType(m_wType))
        NotifyShellChange(newId.data(), oldId.data(), shcne::RENAMEFOLDER, shcnf::FLUSHNOWAIT);
    else if (CSF_Node *p = fromData(parent()))
        p->ReplaceChildItemId(newId.data(), oldId.data(), shcne::RENAMEFOLDER);
    return 1;
}

int CSF_Node::RenameChild(const pf::u8 *childId, const QString &newName)
{
    if (!IsValidName(newName)) {
        ShowErrorMessage(m_owner, 0, LoadResString(IDS_INVALID_NAME), IDS_INVALID_NAME);
        return 0;
    }
    if (!childId || !IsLinkItemId(childId))
        return 0;
    CSF_Node *child = fromData(FindChildByName(GetItemName(childId)));
    return child ? child->Rename(newName) : 0;
}

// Refuses a node that is not a child of this one. Items, views and listeners are not touched here;
// RemoveItem takes care of them.
bool CSF_Node::RemoveChild(NodeData *child, bool includeHidden, bool queueFiles)
{
    if (!child || child->parent() != this)
        return false;
    // The file path is asked for while the child is still linked and alive; the file is only noted
    // for deletion.
    if (queueFiles && links::isFeedType(child->type() & 0xFF))
        m_filesToDelete << fromData(child)->GetFeedFilePath(nullptr);
    child->RemoveAllChildren(includeHidden);
    // The child may be gone after this, so nothing may use the pointer any more.
    return RemoveChildLink(child);
}

bool CSF_Node::RemoveChildByName(const QString &name)
{
    NodeData *child = FindChildByName(name);
    return child && RemoveChildLink(child);
}

// Moves the entries with this name, ignoring case, from the child item list to m_aReplaced, so the
// lists are kept and not freed. Tells whether there were any.
bool CSF_Node::ForgetReplacedItems(const pf::u8 *newId)
{
    if (!newId)
        return false;
    const QString name = GetItemName(newId);
    bool any = false;
    for (auto it = m_aChildIds.begin(); it != m_aChildIds.end();) {
        if (GetItemName(it->data()).compare(name, Qt::CaseInsensitive) == 0) {
            m_aReplaced.push_back(std::move(*it));
            it = m_aChildIds.erase(it);
            any = true;
        } else {
            ++it;
        }
    }
    return any;
}

// Tries the numbered candidates from 1 on and returns the first that no child has; an empty base
// becomes "Folder".
QString CSF_Node::MakeUniqueChildName(const QString &base) const
{
    const QString name = base.isEmpty() ? QStringLiteral("Folder") : base;
    // The counting ends at the largest number the candidate texts take.
    constexpr int kLast = 268435455 + 1;
    for (int n = 1; n < kLast; ++n) {
        const QString candidate = UniqueNameCandidate(name, n);
        if (!FindChildByName(candidate))
            return candidate;
    }
    return UniqueNameCandidate(name, kLast);
}

// Removes one child completely: its list entry, its rows in the views, its subtree and its feed
// file. With save off the caller has to ask for the save, as RemoveItems does once for a whole
// group.
bool CSF_Node::RemoveItem(const QString &name, bool save)
{
    NodeData *child = FindChildByName(name);
    CSF_Node *c = fromData(child);
    if (!c)
        return false;
    // The item is copied and the type read before the removal, because both are needed for the
    // notice after the child may be gone.
    const IdList id = c->GetItemId();
    for (auto it = m_aChildIds.begin(); it != m_aChildIds.end(); ++it) {
        if (ItemNameOf(it->data()).compare(name, Qt::CaseInsensitive) == 0) {
            m_aChildIds.erase(it);
            break;
        }
    }
    const pf::u16 t = c->type();
    if (!id.isNull()) {
        for (ILinkNodeView *view : m_aViews)
            view->RemoveItem(id.data());
    }
    RemoveChild(c, true, true);
    if (save)
        RequestHostSave(HostBrowser());
    if (!links::isFeedSideType(t) && !id.isNull())
        NotifyShellChange(id.data(), nullptr, shcne::RMDIR, shcnf::FLUSHNOWAIT);
    return true;
}

namespace {

// The location a rewrite examines: the shell path of a type-3 target.
QString examinedLocation(NodeData *n)
{
    if (n->type() == links::nodeVirtualFolder) {
        const IdList target = PidlFromText(n->m_strLocation.toLatin1());
        QString path;
        if (!target.isNull() && GetAbsolutePidlName(target.data(), pf::shell::shgdn::FORPARSING, &path))
            return path;
        // A target that cannot be resolved yields an empty text, which matches no prefix, so that
        // node is left alone.
        return QString();
    }
    return n->m_strLocation;
}

// The prefix matches a whole leading part: the location ends there or goes
// on with a separator ("C:\Database" stays when "C:\Data" moves).
bool matchesPrefix(const QString &text, const QString &prefix)
{
    if (prefix.isEmpty() || !text.startsWith(prefix, Qt::CaseInsensitive))
        return false;
    if (text.size() == prefix.size())
        return true;
    // A prefix that ends with a separator already stops at a full part, so "C:\Data\" matches
    // "C:\Data\x" with no further look.
    const QChar last = prefix.back();
    if (last == u'\\' || last == u'/')
        return true;
    const QChar next = text.at(prefix.size());
    return next == u'\\' || next == u'/';
}

// Rewrites the matching locations of a whole subtree and returns how many nodes took the change.
// With "C:\Data" moved to "D:\Store", "C:\Data\img" leaves the rest "img" and becomes
// "D:\Store\img". Children are visited whether or not their parent matched.
int rewriteTree(NodeData *n, const QString &oldPrefix, const QString &newPrefix)
{
    int count = 0;
    const QString text = examinedLocation(n);
    if (matchesPrefix(text, oldPrefix)) {
        QString rest = text.mid(oldPrefix.size());
        while (rest.startsWith(u'\\') || rest.startsWith(u'/'))
            rest.remove(0, 1);
        // One separator at the join, and only there: a doubled one inside
        // the rest ("https://") is part of it.
        const QChar sep = newPrefix.contains(u'/') || !newPrefix.contains(u'\\') ? u'/' : u'\\';
        const bool joined = newPrefix.endsWith(u'\\') || newPrefix.endsWith(u'/');
        const QString result = rest.isEmpty() ? newPrefix
            : joined                          ? newPrefix + rest
                                              : newPrefix + sep + rest;
        const QString old = n->m_strLocation;
        n->m_strLocation = result;
        CSF_Node *c = CSF_Node::fromData(n);
        // A virtual folder's location was the text of an item list and is now a plain path, so the
        // type asked for is that of a desktop shortcut.
        const pf::u16 newType
            = n->type() == links::nodeVirtualFolder ? pf::u16(links::nodeDesktopShortcut) : n->type();
        // The new location must be in place first, as the item is built from it. A node that
        // cannot renew its item gets the old location back and is not counted.
        if (c && c->RefreshOwnItemId(0, newType))
            ++count;
        else
            n->m_strLocation = old;
    }
    for (NodeData *child : n->children())
        count += rewriteTree(child, oldPrefix, newPrefix);
    return count;
}

} // namespace

// Returns the number of changed nodes. If nothing matched no save is asked for, and a refused save
// is reported as E_UNEXPECTED.
int CSF_Node::ReplacePathPrefix(const QString &oldPrefix, const QString &newPrefix, bool save)
{
    const int count = rewriteTree(this, oldPrefix, newPrefix);
    if (save && count > 0 && !RequestHostSave(HostBrowser())) {
        rewriteTree(this, newPrefix, oldPrefix);
        return int(pf::E_UNEXPECTED);
    }
    return count;
}

// ---- the factory

NodeData *FolderNodeFactory::CreateNode(pf::u16 type) const
{
    CSF_Node *node = nullptr;
    if (links::isVirtualType(type))
        node = new CSF_Virt(type);
    else if (type == links::nodePlayback)
        node = new CSF_Play;
    else if (links::isLinkFolderType(type) || type == links::nodeRoot)
        node = new CSF_Folder(type);
    if (node)
        node->AddRef();
    return node;
}

const FolderNodeFactory *FolderNodeFactory::instance()
{
    static const FolderNodeFactory factory;
    return &factory;
}

// The child items are built on the first listing and kept for later ones; the owner window is
// remembered for messages.
pf::HResult CSF_Node::enumChildren(QWidget *owner, bool requireHost, pf::shell::IEnumIDList **out)
{
    if (!out)
        return pf::E_INVALIDARG;
    *out = nullptr;
    m_owner = owner;
    if (!m_bChildrenBuilt)
        RebuildItemIds(requireHost);
    return CI_EnumIDList::create(this, out);
}

// Hands out the object that the shell wants for a set of children. The menu and the data object
// cover all of them, while the folder, drop target and icon are made for the first one only.
pf::HResult CSF_Node::childUIObjectOf(
    QWidget *owner, pf::u32 count, const pf::u8 *const *lists, const pf::Guid &iid, void **out)
{
    if (!out)
        return pf::E_INVALIDARG;
    *out = nullptr;
    if (!count || !lists)
        return pf::E_INVALIDARG;
    // Each item is checked before anything is created, so one foreign or unknown item fails the
    // whole call and leaves *out null.
    for (pf::u32 i = count; i-- > 0;) {
        const pf::u8 *item = lists[i] ? pf::shell::lastItem(lists[i]) : nullptr;
        if (!item || !IsLinkItemId(item) || !FindChildByName(GetItemName(item)))
            return pf::E_INVALIDARG;
    }
    m_owner = owner;
    if (iid == IID_ILinkFolder) {
        void *folder = nullptr;
        if (pf::failed(BindToObject(pf::shell::lastItem(lists[0]), pf::shell::IID_IShellFolder, &folder)))
            return pf::E_NOTIMPL;
        // The bound folder is held only for the query; what remains afterwards is the reference
        // given to the caller.
        const auto f
            = pf::ComPtr<pf::shell::IShellFolder>::adopt(static_cast<pf::shell::IShellFolder *>(folder));
        return f->QueryInterface(iid, out);
    }
    if (iid == pf::shell::IID_IContextMenu) {
        return LinkViews().createItemObject(this, count, lists, iid, out);
    }
    if (iid == pf::dnd::IID_IDataObject) {
        std::vector<IdList> items;
        for (pf::u32 i = 0; i < count; ++i)
            items.push_back(IdList::copyFirst(pf::shell::lastItem(lists[i]), 1));
        auto *object = new CI_DataObject(this, items);
        return object->QueryInterface(iid, out);
    }
    if (iid == pf::dnd::IID_IDropTarget) {
        // Feed-side feeds and queries take no drops. Other children are bound, and their own
        // CreateViewObject supplies the target.
        const pf::u16 t = GetItemType(pf::shell::lastItem(lists[0])) & 0xFF;
        if (t == 65 || t == 74)
            return pf::E_NOTIMPL;
        void *folder = nullptr;
        if (pf::failed(BindToObject(pf::shell::lastItem(lists[0]), pf::shell::IID_IShellFolder, &folder)))
            return pf::E_NOINTERFACE;
        const auto f
            = pf::ComPtr<pf::shell::IShellFolder>::adopt(static_cast<pf::shell::IShellFolder *>(folder));
        return f->CreateViewObject(owner, iid, out);
    }
    if (iid == pf::shell::IID_IExtractIconA) {
        // Type 64, the feed-side link folder, is not in this list and so gets no icon object.
        static constexpr pf::u16 withIcon[] = { 0, 1, 2, 3, 6, 7, 9, 10, 65, 66, 74 };
        const pf::u8 *first = pf::shell::lastItem(lists[0]);
        if (std::find(std::begin(withIcon), std::end(withIcon), GetItemType(first) & 0xFF)
            == std::end(withIcon))
            return pf::E_INVALIDARG;
        auto *icon = new CI_ExtractIcon(first);
        return icon->QueryInterface(iid, out);
    }
    return pf::E_NOTIMPL;
}
