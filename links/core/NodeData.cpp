/*
 * Keeps a tree of reference-counted nodes and moves it between memory, a versioned archive and
 * flat record lists. SerializeTree leads to readTree or writeTree, which recurse over the children
 * and must agree on the order of fields; a new field needs a higher treeVersion and a version test
 * in the reader. A parent holds one reference on each child, while the child's m_parent is a plain
 * pointer that is cleared when the two part. CreateNodesFromList builds the same tree from records
 * by level and path. Feed passwords are plain in memory and converted at the archive's edge.
 */
#include "links/core/NodeData.h"

#include "links/core/IconFiles.h"
#include "links/core/LinkLibrary.h"

#include "links/core/LinkText.h"
#include "links/core/LinkUtilities.h"
#include "links/core/LinksLogging.h"
#include "links/core/NodeObj.h"
#include "links/core/TreeProgress.h"
#include "platform/crypto/DataProtection.h"
#include "platform/serial/Archive.h"
#include "strings/VrLink.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <cctype>
#include <memory>

namespace {

// Goes into the high byte of the word that opens a record: type 2 is written as 0x0C02. The reader
// takes the full set of fields up to this version.
constexpr pf::u16 treeVersion = 0x0C;
// Writers keep 31 levels; a record nested far deeper is damage, and reading
// it would only exhaust the stack.
constexpr int maxNesting = 1024;
constexpr int maxPathLength = 1023;

// Set while the reader makes a child: its record brings the node GUID, and
// drawing a fresh one per node was a third of a large tree's loading.
thread_local bool t_guidFromRecord = false;

// Sets the flag for one scope and clears it on leaving, also when making the node throws;
// otherwise later new nodes on this thread would start with a null GUID.
struct GuidFromRecord
{
    GuidFromRecord() { t_guidFromRecord = true; }
    ~GuidFromRecord() { t_guidFromRecord = false; }
};

// The counted-mode text under the dialog's rule: near the end and every
// tenth item.
void countStep(ITreeProgress *progress, int textId)
{
    const qint64 count = progress->GetPos();
    const qint64 total = progress->GetUpper();
    // With a total of 100 the text changes at 10, 20 and so on to 90, then at every count from 91.
    if (count > total - 10 || (count > 0 && count % 10 == 0))
        progress->SetInfoText(links::formatNumbers(links::linkString(textId), { count, total }));
    progress->SetPos(count + 1);
}

} // namespace

NodeData::NodeData(const NodeFactory *factory, pf::u16 type)
    : m_wType(type)
    , m_guidNode(t_guidFromRecord ? pf::Guid() : pf::Guid::createNew())
    , m_factory(factory)
{
    m_dtCreated = m_dtModified = m_dtThird = pf::oleDateNow();
}

NodeData::~NodeData()
{
    for (NodeData *child : m_children) {
        // A child can outlive its parent through someone else's reference, so its pointer back is
        // cleared before the parent's reference is given up.
        child->m_parent = nullptr;
        child->release();
    }
}

void NodeData::retain()
{
    ++m_refs;
}

void NodeData::release()
{
    // The node may be gone after this, so a caller must not touch it unless it holds another
    // reference.
    if (--m_refs == 0)
        delete this;
}

// writeTree calls this for container types just before m_strFeedText goes out, the last moment at
// which the text can be refreshed.
void NodeData::PrepareFeedTextForWrite()
{
    // Plain records keep no headlines; the folder objects of containers write theirs.
}

// readTree calls this after the child's whole subtree has been read, for records from version 0x09
// on, the first that carry a login GUID.
void NodeData::OnChildLoginRead(NodeData *child)
{
    if (child)
        TellLoginUse(child->m_guidLogin, true);
}

// Called when a child is removed, while its m_parent is still set and the parent's reference still
// keeps it alive; the destructor does not call it.
void NodeData::OnChildLeaving(NodeData *) { }

bool NodeData::hasNodeObject(pf::u16 type, int recordVersion)
{
    // Records before version 0x09 are judged by their own fixed set of folder types, 0 to 2, 9 and
    // 10.
    const bool folder
        = recordVersion >= 0x09 ? links::isLinkFolderType(type) : (type <= 2 || type == 9 || type == 10);
    return folder || links::isVirtualType(type) || type == links::nodePlayback;
}

// The caller owns the reference of the returned node. Null means that the type has no object or
// that there is no factory.
NodeData *NodeData::makeChild(pf::u16 type, int recordVersion) const
{
    if (!hasNodeObject(type, recordVersion))
        return nullptr;
    return m_factory ? m_factory->CreateNode(type) : nullptr;
}

// The archive's direction decides which arguments count: tooDeep and scheduleFeeds serve reading;
// includeVirtual, iconMap, includeFeedSide and passwordForm serve writing.
void NodeData::SerializeTree(pf::Archive &ar, bool includeVirtual, IconKeyMap *iconMap,
    ITreeProgress *progress, int depth, int *tooDeep, bool scheduleFeeds, bool includeFeedSide,
    PasswordForm passwordForm)
{
    if (ar.IsLoading())
        readTree(ar, progress, depth, tooDeep, scheduleFeeds);
    else
        writeTree(ar, includeVirtual, iconMap, progress, depth, includeFeedSide, passwordForm);
}

void NodeData::readTree(pf::Archive &ar, ITreeProgress *progress, int depth, int *tooDeep, bool scheduleFeeds)
{
    if (progress && progress->IsCancelled())
        return;
    // Called with depth 0, a node works at depth 1 and passes 1 on, so its children work at depth
    // 2.
    ++depth;
    if (depth > maxNesting)
        throw pf::ArchiveException(pf::ArchiveException::genericException);

    pf::u16 word = 0;
    ar >> word;
    const int version = word >> 8;
    const pf::u16 type = links::typeOf(word);
    // The record's type replaces the one the node was made with, which is why the parent checks
    // the type again after reading.
    m_wType = type;
    m_strName = links::cutName(ar.ReadString());
    m_strComment = ar.ReadString();
    m_strLocation = links::readLocation(ar, type);
    // The root bears the library's fixed name whatever the record says, since paths are compared
    // with that name.
    if (type == links::nodeRoot)
        m_strName = QString::fromUtf16(links::rootName);

    // Other versions end after the location here: they bring no GUIDs, dates or children.
    if (version == 0x07 || (version >= 0x09 && version <= treeVersion)) {
        ar >> m_strScript >> m_strTitle >> m_strFeedText;
        links::readGuid(ar, m_guidNode);
        links::readGuid(ar, m_guidIcon);
        if (version >= 0x09)
            links::readGuid(ar, m_guidLogin);
        ar >> m_dtCreated >> m_dtModified >> m_dtThird;
        pf::u32 length = 0;
        ar >> length;
        // A length beyond the bytes left is damage (readBytes refuses it).
        m_pData = ar.readBytes(length);
        // Fields were added at the end of the block by version, so each test must stay in this
        // order to keep the archive in step.
        if (version >= 0x0A) {
            ar >> m_bFeedFileValid >> m_nUpdateInterval >> m_nCleanup >> m_bFeedAuth;
            m_strFeedUser = ar.ReadString();
            // Memory holds the plain password; writeTree protects it again or leaves it out.
            m_strFeedPassword = ReadFeedPassword(ar.ReadString());
        }
        if (version >= 0x0B)
            ar >> m_dtFeedUpdated.status >> m_dtFeedUpdated.date;
        if (version >= 0x0C)
            ar >> m_nUnread;

        // A zero or negative count reads no children.
        pf::i32 count = 0;
        ar >> count;
        // Children below the depth limit are still read, because the bytes after them belong to
        // other nodes, but they are not attached.
        const bool keep = depth <= links::maxTreeDepth;
        for (pf::i32 i = 0; i < count; ++i) {
            pf::u16 childType = 0;
            // The type stands before the child's record as well as inside it, so that the right
            // object can be made before its fields are read.
            ar >> childType;
            NodeData *child = nullptr;
            bool known = false;
            {
                GuidFromRecord fromRecord;
                child = makeChild(childType, version);
                known = child != nullptr;
                // A type without an object is read into a scratch node and
                // dropped, so the archive stays in step.
                if (!child)
                    child = new NodeData(m_factory, childType);
            }
            // Gives up the maker's reference at the end of the pass. An attached child lives on
            // through the reference AddChild took; a dropped one is deleted, also when reading it
            // throws.
            std::unique_ptr<NodeData, void (*)(NodeData *)> hold(child, [](NodeData *n) { n->release(); });
            child->readTree(ar, progress, depth, tooDeep, scheduleFeeds);
            // The record's own word gives the type; one without an object
            // (a second root, say) would be written under a code no reader
            // keeps, so it is dropped here already.
            known = known && hasNodeObject(child->type(), treeVersion);
            // The child is attached after its subtree is complete, and after a cancel nothing more
            // is attached.
            if (keep && known && !(progress && progress->IsCancelled()))
                AddChild(child, depth, nullptr, scheduleFeeds);
            if (version >= 0x09)
                OnChildLoginRead(child);
        }
        // Set only when children were really dropped and never cleared here, so one flag can serve
        // the whole recursion.
        if (!keep && count > 0 && tooDeep)
            *tooDeep = 1;
    } else if (m_guidNode.isNull()) {
        // The record brought no GUID and the node was made without one, so it gets a fresh one
        // now.
        m_guidNode = pf::Guid::createNew();
    }

    // This runs after the children, so in the counted mode a folder is counted after its contents.
    if (progress) {
        if (progress->GetMode() == ITreeProgress::streamPosition && ar.GetFile())
            progress->SetPos(qint64(ar.GetFile()->GetPosition()));
        else if (progress->GetMode() == ITreeProgress::countedImport)
            countStep(progress, IDS_ITEMS_IMPORTED);
    }
}

void NodeData::DeletePendingFiles()
{
    for (const QString &path : std::as_const(m_filesToDelete)) {
        // A file that cannot be removed is logged and forgotten, since the list is cleared in any
        // case.
        if (QFile::exists(path) && !QFile::remove(path))
            qCWarning(lcLinks) << "cannot delete" << path;
    }
    m_filesToDelete.clear();
    for (NodeData *child : m_children)
        child->DeletePendingFiles();
}

// writeTree asks this both when counting and when writing the children; the two answers must
// match, or the reader would lose its place.
bool NodeData::isWritten(const NodeData *child, bool includeVirtual, bool includeFeedSide) const
{
    if (!includeVirtual && links::isVirtualType(child->type()))
        return false;
    return includeFeedSide || !links::isFeedSideType(child->type());
}

void NodeData::writeTree(pf::Archive &ar, bool includeVirtual, IconKeyMap *iconMap, ITreeProgress *progress,
    int depth, bool includeFeedSide, PasswordForm passwordForm)
{
    // A cancel leaves the record incomplete, so the caller has to discard what was written.
    if (progress && progress->IsCancelled())
        return;

    const pf::u16 type = m_wType & 0xFF;
    ar << pf::u16(type | (treeVersion << 8)) << m_strName << m_strComment;
    links::writeLocation(ar, type, m_strLocation);
    ar << m_strScript << m_strTitle;
    // Has to come before the feed text is written, because it may change that text.
    if (links::isContainerType(type))
        PrepareFeedTextForWrite();
    ar << m_strFeedText;
    links::writeGuid(ar, m_guidNode);
    links::writeGuid(ar, m_guidIcon);
    links::writeGuid(ar, m_guidLogin);
    ar << m_dtCreated << m_dtModified << m_dtThird;
    ar << pf::u32(m_pData.size());
    ar.Write(m_pData.constData(), pf::u32(m_pData.size()));
    ar << m_bFeedFileValid << m_nUpdateInterval << m_nCleanup << m_bFeedAuth;
    ar << m_strFeedUser;
    // When the password is left out an empty string still takes its place, so the record keeps its
    // layout.
    ar << (passwordForm == PasswordForm::protect ? ProtectFeedPassword(m_strFeedPassword) : QString());
    ar << m_dtFeedUpdated.status << m_dtFeedUpdated.date;
    ar << m_nUnread;

    // The map serves as a set: the icon's key matters and the value is 0, so an icon shared by
    // several nodes appears once.
    if (iconMap && !m_guidIcon.isNull())
        iconMap->setAt(IconKeyOf(m_guidIcon), 0);

    // The count precedes the children in the archive, so the children that will be written are
    // counted in a pass of their own.
    pf::u32 count = 0;
    for (const NodeData *child : m_children)
        count += isWritten(child, includeVirtual, includeFeedSide) ? 1 : 0;
    ar << count;
    for (NodeData *child : m_children) {
        if (!isWritten(child, includeVirtual, includeFeedSide))
            continue;
        // readTree takes this code before the child's record to choose the object to make.
        ar << pf::u16(child->type() & 0xFF);
        child->writeTree(ar, includeVirtual, iconMap, progress, depth + 1, includeFeedSide, passwordForm);
    }

    if (progress && progress->GetMode() == ITreeProgress::countedExport)
        countStep(progress, IDS_ITEMS_EXPORTED);
}

// The node keeps its own GUID. Types outside the two branches below receive just the name,
// comment, type and dates.
bool NodeData::CopyFromNodeRecord(const CNodeObj &record)
{
    m_strName = record.m_strName;
    m_strComment = record.m_strComment;
    m_wType = record.type();
    m_dtCreated = record.m_dtCreated;
    m_dtModified = record.m_dtModified;
    m_dtThird = record.m_dtThird;
    const pf::u16 type = m_wType;
    if (links::isLinkFolderType(type) || links::isVirtualType(type)) {
        m_strLocation = record.m_strLocation;
        m_strScript = record.m_strScript;
        m_strTitle = record.m_strTitle;
        m_strFeedText = record.m_strFeedText;
        m_guidIcon = record.m_guidIcon;
    } else if (type == links::nodePlayback) {
        m_pData = record.m_data;
        m_strLocation = record.m_strLocation;
        m_strTitle = record.m_strTitle;
        m_guidIcon = record.m_guidIcon;
    }
    return true;
}

bool NodeData::AddChild(NodeData *child, int depth, ITreeProgress *progress, bool scheduleFeeds)
{
    Q_UNUSED(depth);
    Q_UNUSED(progress);
    Q_UNUSED(scheduleFeeds);
    // A node stands in one child list at a time; it must be removed from its old parent before it
    // can be added elsewhere.
    if (!child || child->m_parent)
        return false;
    // The list's own reference; the caller keeps its own and still has to release it.
    child->retain();
    child->m_parent = this;
    m_children.push_back(child);
    ++m_childrenVersion;
    return true;
}

void NodeData::RemoveAllChildren(bool includeHidden)
{
    std::vector<NodeData *> kept;
    for (NodeData *child : m_children) {
        // Feed-side children stay, in their old order, unless the caller asks for hidden ones as
        // well.
        if (!includeHidden && links::isFeedSideType(child->type())) {
            kept.push_back(child);
            continue;
        }
        OnChildLeaving(child);
        child->m_parent = nullptr;
        child->release();
    }
    m_children = std::move(kept);
    ++m_childrenVersion;
}

bool NodeData::RemoveChildLink(NodeData *child)
{
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        if (*it != child)
            continue;
        // A reverse iterator's base lies one past its element, so the next one's base is the
        // element itself.
        m_children.erase(std::next(it).base());
        ++m_childrenVersion;
        // The child is already out of the list here, unlike in RemoveAllChildren, but is still
        // alive through the parent's reference.
        OnChildLeaving(child);
        child->m_parent = nullptr;
        child->release();
        return true;
    }
    return false;
}

// Names run from the root down: for C in B in A the result is "A\B". A node without a parent gives
// an empty text.
QString NodeData::GetParentPath() const
{
    QStringList names;
    for (const NodeData *n = m_parent; n; n = n->m_parent)
        names.prepend(n->m_strName);
    return names.join(u'\\');
}

QString NodeData::GetFullPath() const
{
    const QString parentPath = GetParentPath();
    return parentPath.isEmpty() ? m_strName : parentPath + u'\\' + m_strName;
}

int NodeData::GetDepth() const
{
    int depth = 0;
    for (const NodeData *n = m_parent; n; n = n->m_parent)
        ++depth;
    return depth;
}

NodeData *NodeData::FindChildByName(const QString &name) const
{
    // Case is ignored, and of several children with the same name the first in the list wins.
    for (NodeData *child : m_children) {
        if (child->m_strName.compare(name, Qt::CaseInsensitive) == 0)
            return child;
    }
    return nullptr;
}

NodeData *NodeData::FindNodeByPath(NodeData *start, const QString &path)
{
    if (!start)
        return nullptr;
    QString rest = path;
    // From the root the path is absolute and its first part stands for the root itself: "R\A\B"
    // goes on as "A\B". From any other node the path is relative to that node.
    if (!start->m_parent) {
        const qsizetype slash = rest.indexOf(u'\\');
        if (slash < 0)
            return rest.compare(QString::fromUtf16(links::rootName), Qt::CaseInsensitive) == 0 ? start
                                                                                               : nullptr;
        rest = rest.mid(slash + 1);
    }
    NodeData *node = start;
    for (;;) {
        const qsizetype slash = rest.indexOf(u'\\');
        NodeData *child = node->FindChildByName(slash < 0 ? rest : rest.left(slash));
        // At the last part the child found, or null, is the answer; a missing part earlier ends
        // the search with null.
        if (!child || slash < 0)
            return child;
        node = child;
        rest = rest.mid(slash + 1);
    }
}

int NodeData::CountItems(bool countSelf, int *links, int *virtualFolders, int *playback, int *feeds,
    int *containers, int *emptyLocations, int *addresses, int *localFiles, bool includeHidden) const
{
    // Callers pass null for the counters they do not need.
    const auto add = [](int *counter) {
        if (counter)
            ++*counter;
    };
    int result = countSelf ? 1 : 0;
    for (const NodeData *child : m_children) {
        const pf::u16 t = child->type();
        const bool hidden = links::isFeedSideType(t);
        // Skips the hidden child's whole subtree too.
        if (hidden && !includeHidden)
            continue;
        ++result;
        if (t == 0 || t == 9) {
            add(links);
            switch (GetLocationKind(child->m_strLocation)) {
            case 0:
                add(emptyLocations);
                break;
            case 1:
                add(localFiles);
                break;
            default:
                add(addresses);
                break;
            }
        } else if (links::isVirtualType(t)) {
            add(virtualFolders);
        } else if (t == links::nodePlayback) {
            add(playback);
        } else if (links::isFeedType(t)) {
            add(feeds);
        } else if (links::isContainerType(t)) {
            add(containers);
        }
        // The child was counted above, so it is not counted again: two folders holding one link
        // each give 4, or 5 with the node itself.
        result += child->CountItems(false, links, virtualFolders, playback, feeds, containers, emptyLocations,
            addresses, localFiles, includeHidden);
    }
    return result;
}

// Records are placed level by level, so every parent exists before its
// children come; names clashing at the top get the first free copy name,
// and the records below follow the renamed folder.
bool NodeData::CreateNodesFromList(NodeRecordList &records, const double *created, ITreeProgress *progress)
{
    static const QString rootComponent = QString::fromUtf16(links::rootName);
    // Maps a top-level name from the records to the name its node really received.
    QHash<QString, QString> renamed;
    bool reportedTooDeep = false;
    NodeData *root = this;
    while (root->m_parent)
        root = root->m_parent;
    const QString ownPath = GetFullPath();

    for (int level = 0; !records.empty(); ++level) {
        NodeRecordList later;
        for (auto &record : records) {
            if (record->m_nLevel != 0) {
                const QString &path = record->m_strPath;
                if (path.startsWith(rootComponent, Qt::CaseInsensitive)
                    && (path.size() == rootComponent.size() || path.at(rootComponent.size()) == u'\\')) {
                    // Paths may start with the root's name; that part is dropped and the level
                    // lowered, so with a root named R "R\News" at level 1 becomes "News" at level
                    // 0.
                    record->m_strPath = path.mid(rootComponent.size() + 1);
                    --record->m_nLevel;
                }
            }
            if (record->m_nLevel > level) {
                later.push_back(std::move(record));
                continue;
            }
            if (record->m_nLevel < level)
                continue; // a level already passed: nowhere to put it

            QString name = links::cutName(record->m_strName);
            NodeData *parentNode = nullptr;
            if (level == 0) {
                if (!MakeUniqueName(this, name))
                    continue;
                // A name that was merely shortened is noted as well, because the paths below still
                // carry the long one.
                if (name != record->m_strName)
                    renamed.insert(record->m_strName, name);
                parentNode = this;
            } else {
                QString path = record->m_strPath;
                if (!renamed.isEmpty()) {
                    // The first part alone is exchanged, since names are made unique just at the
                    // top: if News became News2, "News\Today" becomes "News2\Today".
                    const qsizetype slash = path.indexOf(u'\\');
                    const QString first = slash < 0 ? path : path.left(slash);
                    const auto it = renamed.constFind(first);
                    if (it != renamed.constEnd())
                        path = *it + (slash < 0 ? QString() : path.mid(slash));
                }
                const qsizetype last = path.lastIndexOf(u'\\');
                // The last part is the record's own name, so "A\B\C" looks for "A\B", prefixed
                // with this node's path because the search starts at the root.
                const QString parentPath = links::cutText(
                    ownPath + u'\\' + (last < 0 ? QString() : path.left(last)), maxPathLength);
                parentNode = last < 0 ? this : FindNodeByPath(root, parentPath);
            }

            // Folders, feeds, containers and queries; virtual folders and
            // shortcuts; playback folders. Anything else ends the import.
            const pf::u16 type = record->type();
            // This ends the import at once; nodes placed before it stay in the tree.
            if (!(type <= 3 || type == 6 || type == 7 || type == 9 || type == 10))
                return false;
            // When a parent was not placed, the records below it find no parent either and are
            // passed over in turn.
            if (!parentNode)
                continue;
            if (parentNode->GetDepth() >= links::maxTreeDepth) {
                if (!reportedTooDeep) {
                    // The message appears once per import, however many records are too deep.
                    reportedTooDeep = true;
                    ShowTooDeepMessage(IDS_IMPORT_TOO_DEEP);
                }
                continue;
            }
            // Made outside GuidFromRecord, so the node starts with a GUID of its own.
            NodeData *node = m_factory ? m_factory->CreateNode(type) : nullptr;
            if (!node)
                return false;
            std::unique_ptr<NodeData, void (*)(NodeData *)> hold(node, [](NodeData *n) { n->release(); });
            node->CopyFromNodeRecord(*record);
            // The copy brought the record's name back, so the shortened or unique name is set
            // after it.
            node->m_strName = name;
            if (created)
                node->m_dtCreated = *created;
            // The node is filled before it is attached, so AddChild sees its final name, type and
            // location.
            if (!parentNode->AddChild(node, parentNode->GetDepth() + 1, nullptr, true))
                return false;
            if (progress) {
                // Placed nodes alone move the progress; skipped records do not.
                progress->SetPos(progress->GetPos() + 1);
                const qint64 pos = progress->GetPos();
                const qint64 end = progress->GetUpper();
                if (pos % 10 == 0 || pos > end - 10) {
                    const int textId = progress->GetMode() == ITreeProgress::countedConversion
                        ? IDS_ITEMS_CONVERTED
                        : IDS_ITEMS_IMPORTED;
                    progress->SetInfoText(links::formatNumbers(links::linkString(textId), { pos, end }));
                }
            }
        }
        // The deeper records form the next pass, and the loop ends when none are left.
        records = std::move(later);
    }
    return true;
}

NodeData *PlainNodeFactory::CreateNode(pf::u16 type) const
{
    // The node keeps this factory for making its own children, so the factory must outlive the
    // nodes.
    return new NodeData(this, type);
}

QString ProtectFeedPassword(const QString &password)
{
    if (password.isEmpty())
        return {};
    const std::optional<QByteArray> blob = pf::crypto::protectData(password.toUtf8());
    if (!blob) {
        // Never stored in the clear: the user types it again.
        qCWarning(lcLinks) << "a feed password cannot be protected and is not stored";
        return {};
    }
    // Hexadecimal digits let the blob travel in a text field and let ReadFeedPassword recognise
    // it.
    return QString::fromLatin1(blob->toHex().toUpper());
}

// Our own protected values open with the user's key; a value protected on
// Windows, or ours failing to open, is lost (an empty password); any other
// value was stored in the clear by an older writer.
QString ReadFeedPassword(const QString &stored)
{
    if (stored.isEmpty())
        return {};
    const QByteArray text = stored.toLatin1();
    // Digits alone prove nothing: a clear password such as "cafe" passes here, and the blob tests
    // below decide. The limit of 128 keeps isxdigit within its valid range.
    const bool hex = stored.size() % 2 == 0 && std::all_of(stored.cbegin(), stored.cend(), [](QChar c) {
        return c.unicode() < 128 && std::isxdigit(c.unicode());
    });
    if (hex) {
        const QByteArray blob = QByteArray::fromHex(text);
        if (pf::crypto::isProtectedBlob(blob)) {
            const std::optional<QByteArray> plain = pf::crypto::unprotectData(blob);
            if (!plain)
                qCWarning(lcLinks) << "a protected feed password does not open; it reads as empty";
            return plain ? QString::fromUtf8(*plain) : QString();
        }
        if (pf::crypto::isWindowsBlob(blob)) {
            qCInfo(lcLinks) << "a feed password protected on Windows cannot be opened; it reads as empty";
            return {};
        }
    }
    // The clear text is returned unchanged and is protected when the tree is next written with
    // PasswordForm::protect.
    return stored;
}
