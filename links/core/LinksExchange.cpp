/*
 * Moves node trees between the program and files: the library's own link files and OPML both ways,
 * "ndf" files in, and containers out as RSS. ImportFileIntoNode picks the reader by extension, and
 * ExportItemsToFile leads from a selection through the file dialog to ExportNodeToLinksFile.
 * Functions return 0 for success and 1 for failure; the link file exports also return 2 when the
 * user cancels or there is nothing to export. Link files hold a header, the tree and perhaps an
 * icon section, so writer and reader must keep the same order. Imports that add nodes end by
 * asking the host to save.
 */
#include "links/core/LinksExchange.h"

#include "desktop/file/ChecksumFile.h"
#include "desktop/file/XmlDocument.h"
#include "links/core/DataFile.h"
#include "links/core/HostStorage.h"
#include "links/core/ILinkFileDialogs.h"
#include "links/core/ILinkView.h"
#include "links/core/LinkFileHeader.h"
#include "links/core/LinkItemId.h"
#include "links/core/LinkLibrary.h"
#include "links/core/LinkModule.h"
#include "links/core/LinkText.h"
#include "links/core/LinkUtilities.h"
#include "links/core/LinksLogging.h"
#include "links/core/NdfReader.h"
#include "links/core/NodeObj.h"
#include "links/core/NodeTypes.h"
#include "links/core/SF_Node.h"
#include "links/core/TreeOperationMarker.h"
#include "links/core/TreeProgress.h"
#include "links/feeds/RSS_Feed.h"
#include "platform/core/CodePage.h"
#include "platform/core/Exception.h"
#include "platform/core/IUserPrompts.h"
#include "platform/core/OleDate.h"
#include "platform/fs/ReplaceFile.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "platform/shell/notify/ChangeBus.h"
#include "strings/VrLink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cstring>
#include <vector>

namespace {

constexpr int kBufferSize = 4096;
// Length of the byte sum at the end of a checksummed file; ImportLinksFile cuts it off before
// parsing.
constexpr int kTrailerBytes = 4;

struct IconEntry
{
    QByteArray key;
    QByteArray data;
};

// The icons the written records used whose cache file is there; a file
// that is empty or cannot be read counts as a failure.
std::vector<IconEntry> iconsOf(const IconKeyMap &keys, bool *failed)
{
    std::vector<IconEntry> icons;
    const QDir cache(GetIconCacheFolder());
    keys.forEach([&](const QString &key, const int &) {
        QFile file(cache.filePath(key + QStringLiteral(".ico")));
        // A key without a cache file is skipped quietly and does not set failed.
        if (!file.exists())
            return;
        if (!file.open(QIODevice::ReadOnly) || file.size() == 0) {
            *failed = true;
            return;
        }
        icons.push_back({ key.toLatin1(), file.readAll() });
    });
    return icons;
}

// The section is the marker, the number of icons, and for each icon its key, its size and its
// bytes; readIcons expects the same order. The icons are collected first because their number is
// written ahead of them.
void writeIcons(pf::Archive &ar, const IconKeyMap &keys, ITreeProgress *progress, QWidget *owner)
{
    bool failed = false;
    const std::vector<IconEntry> icons = iconsOf(keys, &failed);
    if (progress) {
        progress->SetOperationText(LoadResString(IDS_EXPORTING_ICONS));
        progress->SetRange(0, qint64(icons.size()));
    }
    ar << linksfile::iconSectionMarker << pf::u32(icons.size());
    for (std::size_t i = 0; i < icons.size(); ++i) {
        ar.WriteStringBytes(icons[i].key);
        ar << pf::u32(icons[i].data.size());
        ar.Write(icons[i].data.constData(), pf::u32(icons[i].data.size()));
        if (progress)
            progress->SetPos(qint64(i + 1));
    }
    // Unreadable icons do not stop the export. The message comes after the section is complete,
    // and the caller still returns success.
    if (failed)
        ShowErrorMessage(owner, 0, LoadResString(IDS_ICONS_NOT_ALL_EXPORTED), IDS_ICONS_NOT_ALL_EXPORTED);
}

// The key becomes a file name in the icon cache, so a slash or a dot must not get through.
bool isIconKey(const QByteArray &key)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    return hex.match(QString::fromLatin1(key)).hasMatch();
}

// Reads the icon section that may follow the tree into the icon cache.
void readIcons(pf::Archive &ar, QWidget *owner)
{
    pf::u32 marker = 0;
    // This read has its own try block because a file may simply end after the tree. That is no
    // error, while an exception after the marker is reported to the user.
    try {
        ar >> marker;
    } catch (const pf::Exception &) {
        return; // no icon section
    }
    if (marker != linksfile::iconSectionMarker)
        return;
    const QDir cache(GetIconCacheFolder());
    try {
        pf::u32 count = 0;
        ar >> count;
        for (pf::u32 i = 0; i < count; ++i) {
            const QByteArray key = ar.ReadStringBytes();
            pf::u32 size = 0;
            ar >> size;
            // A key that could name another place, or a size no icon has,
            // ends the section.
            if (!isIconKey(key) || size > linksfile::maxIconBytes) {
                ShowErrorMessage(owner, 0, LoadResString(IDS_CANNOT_IMPORT_ICONS), IDS_CANNOT_IMPORT_ICONS);
                return;
            }
            // The size comes from the file, so the buffer is made only after the limit has been
            // checked. A short read ends the section; icons stored before it stay in the cache.
            QByteArray data(qsizetype(size), '\0');
            if (size && ar.Read(data.data(), size) != size) {
                ShowErrorMessage(owner, 0, LoadResString(IDS_CANNOT_IMPORT_ICONS), IDS_CANNOT_IMPORT_ICONS);
                return;
            }
            if (pf::fs::replaceFile(cache.filePath(QString::fromLatin1(key) + QStringLiteral(".ico")), data)
                != 0) {
                ShowErrorMessage(owner, 0, LoadResString(IDS_CANNOT_IMPORT_ICONS), IDS_CANNOT_IMPORT_ICONS);
                return;
            }
        }
    } catch (const pf::Exception &e) {
        ShowErrorMessage(owner, 0,
            LoadResString(IDS_CANNOT_IMPORT_ICONS) + QStringLiteral("\n") + e.message(),
            IDS_CANNOT_IMPORT_ICONS);
    }
}

// Gives the number for the header and the progress range. With 10 items of which 3 are virtual
// folders, it is 7 unless the virtual ones are included.
int countExported(CSF_Node *node, bool includeVirtual)
{
    int virtualFolders = 0;
    const int all = node->CountItems(true, nullptr, &virtualFolders);
    return includeVirtual ? all : all - virtualFolders;
}

} // namespace

// Returns 2 on cancel. The progress may be null, in which case the export cannot be cancelled.
int ExportNodeToLinksFile(
    CSF_Node *node, const QString &path, pf::u32 flags, ITreeProgress *progress, QWidget *owner)
{
    if (!node || path.isEmpty())
        return 1;
    const bool includeVirtual = flags & linksfile::includeVirtualFolders;
    // Written beside the target and renamed over it once complete.
    const QFileInfo target(path);
    // The part file lies in the target's folder so that the final rename stays on one file system.
    // The object lives until the function returns and removes the file on early exits; after a
    // successful rename nothing is left under its name.
    QTemporaryFile temporary(
        target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!temporary.open()) {
        ShowErrorMessage(owner, 0, links::linkString(IDS_CANNOT_OPEN_FILE, { path }), IDS_CANNOT_OPEN_FILE);
        return 1;
    }
    const QString partPath = temporary.fileName();
    // Only the name is needed from here on: the checksum file opens it again for writing.
    temporary.close();
    if (progress) {
        progress->SetOperationText(LoadResString(IDS_EXPORTING_ITEMS));
        progress->SetMode(ITreeProgress::countedExport);
        progress->EnableCancel(true);
    }
    CLinkFileHeader header;
    // ImportLinksFile recognizes a tree stream by exactly this magic with version 2 and flags 0.
    // Changing one of them here makes it read the file as flat records.
    header.m_magic = CLinkFileHeader::kExportMagic;
    header.m_version = 2;
    header.m_flags = 0;
    // The importer creates its top node from this type, which is kept in the low byte.
    header.m_words[0] = node->type() & 0xFF;
    header.setNodeCount(pf::u32(countExported(node, includeVirtual)));
    header.SetDescription(IDS_EXPORTED_DATA_FILE);
    if (progress)
        progress->SetRange(0, header.nodeCount());
    CChecksumFile file;
    pf::FileException error(pf::FileException::none);
    if (!file.Open(partPath,
            pf::DiskFile::modeCreate | pf::DiskFile::modeWrite | pf::DiskFile::shareDenyWrite, &error)) {
        ShowErrorMessage(
            owner, error.osError(), links::linkString(IDS_CANNOT_OPEN_FILE, { path }), IDS_CANNOT_OPEN_FILE);
        return 1;
    }
    bool cancelled = false;
    try {
        pf::Archive ar(&file, pf::Archive::store, kBufferSize);
        header.Serialize(ar);
        IconKeyMap icons;
        // SerializeTree is handed the icon map, whose keys writeIcons needs, so the tree has to be
        // written before the icon section.
        node->SerializeTree(
            ar, includeVirtual, &icons, progress, 0, nullptr, false, false, NodeData::PasswordForm::omit);
        cancelled = progress && progress->IsCancelled();
        if (!cancelled && (flags & linksfile::withIcons))
            writeIcons(ar, icons, progress, owner);
        // The archive buffers its output, so it is closed before the file below it. A cancelled
        // export ends with Abort instead of Close, as its content is incomplete and the part file
        // is deleted next.
        ar.Close();
        if (cancelled)
            file.Abort();
        else
            file.Close();
    } catch (const pf::Exception &e) {
        file.Abort();
        QFile::remove(partPath);
        ShowErrorMessage(owner, 0, e.message().left(255));
        return 1;
    }
    if (cancelled) {
        QFile::remove(partPath);
        return 2;
    }
    // QFile::rename does not replace an existing file, so the old target has to be removed first.
    if ((QFile::exists(path) && !QFile::remove(path)) || !QFile::rename(partPath, path)) {
        QFile::remove(partPath);
        ShowErrorMessage(owner, 0, links::linkString(IDS_CANNOT_OPEN_FILE, { path }), IDS_CANNOT_OPEN_FILE);
        return 1;
    }
    return 0;
}

namespace {

// Flat records placed below the node, dated now, counted by the dialog.
bool importRecords(CSF_Node *into, NodeRecordList &records, ITreeProgress *progress)
{
    if (progress) {
        progress->SetOperationText(LoadResString(IDS_IMPORTING_ITEMS));
        progress->SetMode(ITreeProgress::countedImport);
        progress->EnableCancel(true);
        progress->SetRange(0, qint64(records.size()));
    }
    const double now = pf::oleDateNow();
    return into->CreateNodesFromList(records, &now, progress);
}

} // namespace

// Reads the whole file into memory and takes one of two ways. A tree stream is built as a separate
// tree and then moved below the node; flat records are created there directly. Both start only
// after the validator has accepted the file and the node's depth leaves room for a child.
int ImportLinksFile(CSF_Node *into, const QString &path, ITreeProgress *progress, QWidget *owner)
{
    if (!into)
        return 1;
    QString message;
    const pf::u32 validation = ValidateDataFile(path, &message);
    // The result is unsigned, but a set top bit means failure; the cast makes that a test for
    // negative values, and the message comes from the validator.
    if (pf::i32(validation) < 0) {
        ShowErrorMessage(owner, 0, message);
        return 1;
    }
    // A result of 1 is accepted only for a file that begins as a record list. Such a file has no
    // header to read and no trailer to cut, which is why the steps below test for 0.
    if (validation == 1 && !DataFileBeginsAsRecordList(path)) {
        ShowErrorMessage(
            owner, 0, links::linkString(IDS_FILE_INCORRECT_VERSION, { path }), IDS_FILE_INCORRECT_VERSION);
        return 1;
    }
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly)) {
        ShowErrorMessage(owner, 0, links::linkString(IDS_CANNOT_OPEN_FILE, { path }), IDS_CANNOT_OPEN_FILE);
        return 1;
    }
    QByteArray bytes = source.readAll();
    // The byte-sum trailer was checked by the validator.
    if (validation == 0 && bytes.size() >= kTrailerBytes)
        bytes.chop(kTrailerBytes);
    pf::MemFile memory;
    memory.Attach(bytes);
    const int depth = into->GetDepth();
    if (depth >= links::maxTreeDepth) {
        ShowErrorMessage(owner, 0,
            links::fillFields(
                LoadResString(IDS_CANNOT_CREATE_SUBFOLDER), { QString::number(links::maxTreeDepth) }),
            IDS_CANNOT_CREATE_SUBFOLDER);
        return 1;
    }
    // Declared outside the try block so that the handler can release a half-read tree.
    NodeData *made = nullptr;
    try {
        pf::Archive ar(&memory, pf::Archive::load, kBufferSize);
        CLinkFileHeader header;
        if (validation == 0)
            header.Serialize(ar);
        // Only an exported file carries a tree stream; a data file's version-2
        // header, as the data-file maker writes it, is followed by records.
        const bool treeStream = validation == 0 && header.m_magic == CLinkFileHeader::kExportMagic
            && header.m_version == 2 && header.m_flags == 0;
        if (!treeStream) {
            // A list of flat records (older files, and data files).
            NodeRecordList records;
            ReadNodeRecordList(ar, records);
            const bool created = importRecords(into, records, progress);
            // Icons can follow the records only in a file with a header. The read position is
            // right for them because the record list has just been consumed.
            if (validation == 0)
                readIcons(ar, owner);
            if (into->IsItemListBuilt())
                into->RebuildItemIds(true);
            RequestHostSave(HostBrowser());
            return created ? 0 : 1;
        }
        const pf::u16 type = pf::u16(header.m_words[0] & 0xFF);
        // The type comes from the file, so it is checked before the factory is asked to make a
        // node of it.
        if (!links::isLinkFolderType(type) && !links::isVirtualType(type) && type != links::nodeRoot) {
            ShowErrorMessage(owner, 0, links::linkString(IDS_BAD_FORMAT, { path }), IDS_BAD_FORMAT);
            return 1;
        }
        if (progress) {
            progress->SetOperationText(LoadResString(IDS_IMPORTING_ITEMS));
            progress->SetMode(ITreeProgress::countedImport);
            progress->EnableCancel(true);
            progress->SetRange(0, header.nodeCount());
        }
        made = FolderNodeFactory::instance()->CreateNode(type);
        int tooDeep = 0;
        // A whole tree's children take its place, one level below the node.
        made->SerializeTree(
            ar, false, nullptr, progress, type == links::nodeRoot ? depth : depth + 1, &tooDeep, true, false);
        // After a cancel the archive may stand in the middle of the tree, where the next bytes are
        // no icon marker.
        if (!(progress && progress->IsCancelled()))
            readIcons(ar, owner);
        if (tooDeep)
            ShowErrorMessage(owner, 0,
                links::fillFields(
                    LoadResString(IDS_IMPORT_TOO_DEEP), { QString::number(links::maxTreeDepth) }),
                IDS_IMPORT_TOO_DEEP);
    } catch (const pf::Exception &e) {
        if (made)
            made->release();
        ShowErrorMessage(owner, 0, e.message());
        return 1;
    }
    // A whole tree comes in as its children; a node as itself.
    std::vector<NodeData *> incoming;
    if (made->type() == links::nodeRoot) {
        // The children are copied to a list first, because RemoveChildLink changes the parent's
        // own list during the loop below.
        for (NodeData *child : made->children())
            incoming.push_back(child);
    } else {
        incoming.push_back(made);
    }
    const double now = pf::oleDateNow();
    int result = 0;
    for (NodeData *node : incoming) {
        QString name = links::cutName(node->m_strName);
        // Each node is added before the next name is tested, so equal names within the file are
        // told apart too: two nodes "News" become "News" and "Copy of News".
        if (!MakeUniqueName(into, name)) {
            ShowErrorMessage(
                owner, 0, LoadResString(IDS_CANNOT_CREATE_FOLDER_EXISTS), IDS_CANNOT_CREATE_FOLDER_EXISTS);
            result = 1;
            break;
        }
        // Holds the node while it has no parent: taking it out of the imported tree must not free
        // it before AddChild has placed it.
        node->retain();
        if (node->parent())
            node->parent()->RemoveChildLink(node);
        node->m_strName = name;
        node->m_dtCreated = now;
        const bool added = into->AddChild(node, depth + 1, progress, true);
        node->release();
        if (!added) {
            result = 1;
            break;
        }
        CSF_Node *child = CSF_Node::fromData(node);
        if (into->IsItemListBuilt() && child) {
            // The item list is rebuilt before GetItemId is called, so that the new child has its
            // id when the views ask for it.
            into->RebuildItemIds(true);
            for (ILinkNodeView *view : into->views())
                view->AddItem(child->GetItemId().data(), false, false);
        }
    }
    // Drops the reference from CreateNode. For a whole tree this gives up the emptied root; a
    // single node lives on through its new parent.
    made->release();
    // The save is requested after a partial failure too, since nodes added before it remain in the
    // tree. If it fails, the import still returns its own result.
    if (!RequestHostSave(HostBrowser()))
        qCWarning(lcLinks) << "the imported items are not saved yet";
    return result;
}

// Returns a reference, so callers assign to it to change the remembered folder.
QString &LastExportFolder()
{
    static QString folder; // for the lifetime of the process
    return folder;
}

// One item exports that child; several items export the node that holds them. No icons go out this
// way, because only the virtual folder flag is passed on.
int ExportItemsToFile(CSF_Node *node, const std::vector<pf::shell::IdList> &items, QWidget *owner)
{
    if (!node || items.empty())
        return 2;
    CSF_Node *exported = node;
    if (items.size() == 1)
        exported = CSF_Node::fromData(
            node->FindChildByName(GetItemName(pf::shell::lastItem(items.front().data()))));
    if (!exported)
        return 1;
    ExportFileRequest request;
    request.proposedName = exported->m_strName + QStringLiteral(".vrx");
    if (!LastExportFolder().isEmpty())
        request.proposedName = QDir(LastExportFolder()).filePath(request.proposedName);
    for (const pf::shell::IdList &item : items)
        request.offerVirtualFolders
            |= !links::isVirtualType(GetItemType(pf::shell::lastItem(item.data())) & 0xFF);
    QString path;
    bool includeVirtual = false;
    request.folder = LastExportFolder();
    const bool chosen
        = LinkFileDialogs().askExportFile(owner, request, &path, &includeVirtual) && !path.isEmpty();
    // A folder the dialog reports is remembered even when the user then cancels.
    if (!request.folder.isEmpty())
        LastExportFolder() = request.folder;
    if (!chosen)
        return 2;
    // When the dialog reported no folder, the chosen file's own folder is remembered instead.
    if (request.folder.isEmpty())
        LastExportFolder() = QFileInfo(path).absolutePath();
    // Only virtual folders chosen: they go out, there is no box to ask.
    if (!request.offerVirtualFolders)
        includeVirtual = true;
    // Taken only once the file is chosen, so the tree is not marked while the dialog is open. The
    // marker stays in scope until the export has finished.
    TreeOperationMarker marker;
    if (!marker.begin()) {
        ShowErrorMessage(owner, 0, LoadResString(IDS_TREE_IN_USE), IDS_TREE_IN_USE);
        return 1;
    }
    std::unique_ptr<ITreeProgress> dialog;
    // Without a factory the dialog stays null, and the export runs with no progress and no cancel.
    if (ITreeProgressFactory *factory = LinkViews().treeProgress()) {
        dialog = factory->CreateProgress(owner);
        dialog->SetVisible(true);
    }
    const int result = ExportNodeToLinksFile(
        exported, path, includeVirtual ? linksfile::includeVirtualFolders : 0, dialog.get(), owner);
    if (dialog)
        dialog->SetVisible(false);
    return result;
}

// ---- OPML

namespace {

bool isFeed(const NodeData *node)
{
    // Only the low byte holds the type; the higher bits must not affect the comparison.
    const pf::u16 t = node->type() & 0xFF;
    return t == 1 || t == 10;
}

bool isAddressLink(const NodeData *node)
{
    const pf::u16 t = node->type() & 0xFF;
    return (t == 0 || t == 9) && !node->m_strLocation.isEmpty();
}

// What a node and its subtree offer: feeds, and links with an address
// (for the subtree only web or other addresses, no local files).
void offers(const NodeData *node, bool self, int *feeds, int *links)
{
    if (self) {
        *feeds += isFeed(node) ? 1 : 0;
        *links += isAddressLink(node) ? 1 : 0;
    }
    for (const NodeData *c : node->children()) {
        if (links::isFeedSideType(c->type()))
            continue;
        *feeds += isFeed(c) ? 1 : 0;
        *links += isAddressLink(c) && GetLocationKind(c->m_strLocation) == 2 ? 1 : 0;
        offers(c, false, feeds, links);
    }
}

// Leaves the tag open, so the caller ends it with "/>" or ">". Each attribute is filled in its own
// literal and then joined on; one chained arg() could take a "%1" inside a title for a field.
QString outlineStart(const NodeData *node, bool writeFeeds, bool writeLinks)
{
    QString tag
        = QStringLiteral("<outline title=\"%1\"").arg(CXmlDocument::EncodeText(node->m_strName, true));
    if (writeFeeds && isFeed(node))
        tag += QStringLiteral(" xmlUrl=\"%1\"").arg(CXmlDocument::EncodeText(node->m_strLocation, true));
    else if (writeLinks && isAddressLink(node))
        tag += QStringLiteral(" htmlUrl=\"%1\"").arg(CXmlDocument::EncodeText(node->m_strLocation, true));
    return tag;
}

// Writes the children of a node and what lies below them, and returns how many children were
// written at this level.
int writeOutlines(const NodeData *node, bool writeFeeds, bool writeLinks, QString &out)
{
    int written = 0;
    for (const NodeData *c : node->children()) {
        if (links::isFeedSideType(c->type()))
            continue;
        int feeds = 0, addressLinks = 0;
        // A child is judged by its subtree plus itself, so a folder without an address is still
        // written when a wanted feed or link lies deeper. The child's own address counts whatever
        // its kind, unlike those below it.
        offers(c, false, &feeds, &addressLinks);
        feeds += isFeed(c) ? 1 : 0;
        addressLinks += isAddressLink(c) ? 1 : 0;
        if (!((feeds && writeFeeds) || (addressLinks && writeLinks)))
            continue;
        QString inner;
        writeOutlines(c, writeFeeds, writeLinks, inner);
        out += outlineStart(c, writeFeeds, writeLinks);
        // A child with nothing written below it becomes a self-closing tag.
        out += inner.isEmpty() ? QStringLiteral("/>\r\n")
                               : QStringLiteral(">\r\n") + inner + QStringLiteral("</outline>\r\n");
        ++written;
    }
    return written;
}

// The code page of a declared encoding; -1 when it is not known.
int codePageOfEncoding(const QString &name)
{
    const QString n = name.trimmed().toLower();
    if (n.isEmpty() || n == u"utf-8" || n == u"utf8")
        return 65001;
    if (n == u"iso-8859-1" || n == u"latin1" || n == u"us-ascii")
        return 28591;
    static const QRegularExpression windows(QStringLiteral("^(?:windows-|cp)(125[0-8])$"));
    static const QRegularExpression iso(QStringLiteral("^iso-8859-([2-9])$"));
    if (const auto m = windows.match(n); m.hasMatch())
        return m.captured(1).toInt();
    if (const auto m = iso.match(n); m.hasMatch())
        return 28590 + m.captured(1).toInt();
    if (n == u"koi8-r")
        return 20866;
    return -1;
}

// The document's text by its own declaration (UTF-8 when it has none).
bool decodeDocument(const QByteArray &bytes, QString *text)
{
    static const QRegularExpression declaration(
        QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([A-Za-z0-9._-]+)[\"']"));
    // The declaration is searched in the first 200 bytes read as Latin-1, which accepts any byte.
    // After a UTF-8 byte order mark the pattern does not match, and the document is then read as
    // UTF-8.
    const auto m = declaration.match(QString::fromLatin1(bytes.left(200)));
    const int codePage = codePageOfEncoding(m.hasMatch() ? m.captured(1) : QString());
    if (codePage < 0)
        return false;
    bool ok = true;
    *text = codePage == 65001 ? QString::fromUtf8(bytes) : pf::cp::decode(bytes, codePage, &ok);
    return ok;
}

QString urlHost(const QString &address)
{
    QString host = address.toLower();
    if (host.startsWith(u"http://"))
        host = host.mid(7);
    return host.section(u'/', 0, 0);
}

// Reads the outlines at the document's current level and calls itself for those inside. An outline
// skipped by continue is never entered, so its inner outlines are skipped as well. reportDepth is
// shared by all levels.
void readOutlines(CSF_Node *into, CXmlDocument &doc, bool *reportDepth, QWidget *owner)
{
    while (doc.FindElement(QStringLiteral("outline"))) {
        const int element = doc.currentElement();
        QString title = doc.GetAttribute(element, QStringLiteral("title"));
        if (title.isEmpty())
            title = doc.GetAttribute(element, QStringLiteral("text"));
        const QString feed = doc.GetAttribute(element, QStringLiteral("xmlUrl"));
        const QString address = feed.isEmpty() ? doc.GetAttribute(element, QStringLiteral("htmlUrl")) : feed;
        if (title.isEmpty() && !address.isEmpty())
            title = urlHost(address);
        if (title.isEmpty())
            continue;
        // The depth the new child would have. A node already at the limit takes no outlines, and
        // clearing the flag keeps the message to one per import.
        const int depth = into->GetDepth() + 1;
        if (depth > links::maxTreeDepth) {
            if (*reportDepth) {
                ShowErrorMessage(owner, 0,
                    links::fillFields(
                        LoadResString(IDS_IMPORT_TOO_DEEP), { QString::number(links::maxTreeDepth) }),
                    IDS_IMPORT_TOO_DEEP);
                *reportDepth = false;
            }
            continue;
        }
        QString name = links::cutName(title);
        // A name the tree cannot hold keeps its allowed characters.
        name.remove(QRegularExpression(QStringLiteral("[<>:\"/\\\\|]")));
        if (name.isEmpty())
            continue;
        const QString unique = into->MakeUniqueChildName(name);
        // A free name too long for the tree is made free again among cut ones.
        if (unique.size() <= links::maxNameLength)
            name = unique;
        else if (!MakeUniqueName(into, name))
            continue;
        // An xmlUrl makes a node of type 1. Anything else gets type 0, including an outline that
        // only groups others.
        NodeData *node = FolderNodeFactory::instance()->CreateNode(feed.isEmpty() ? 0 : 1);
        const double now = pf::oleDateNow();
        node->m_strName = name;
        node->m_strComment = doc.GetAttribute(element, QStringLiteral("comment"));
        node->m_strLocation = address;
        node->m_dtCreated = node->m_dtModified = node->m_dtThird = now;
        const bool added = into->AddChild(node, depth, nullptr, true);
        // Gives up the reference from CreateNode. After a successful AddChild the parent keeps the
        // node, so it can still be used below; otherwise it goes away here.
        node->release();
        if (!added)
            return;
        // Every IntoElement that succeeds is matched by OutOfElement, even when the inner call
        // returns early. Without that the loop would go on searching at the wrong level.
        if (doc.IntoElement()) {
            readOutlines(CSF_Node::fromData(node), doc, reportDepth, owner);
            doc.OutOfElement();
        }
    }
}

} // namespace

// When the flags match nothing below the node, the file is still written, with an empty body, and
// the result is 0.
int ExportNodeToOpml(CSF_Node *node, const QString &path, pf::u32 flags, QWidget *owner)
{
    if (!node)
        return 1;
    const bool writeFeeds = flags & opmlfile::feeds;
    const bool writeLinks = flags & opmlfile::links;
    QString body;
    int feeds = 0, addressLinks = 0;
    // The node itself is counted only when it is to be written as the outermost outline.
    offers(node, flags & opmlfile::withNode, &feeds, &addressLinks);
    if ((feeds && writeFeeds) || (addressLinks && writeLinks)) {
        if (flags & opmlfile::withNode) {
            QString inner;
            writeOutlines(node, writeFeeds, writeLinks, inner);
            body = outlineStart(node, writeFeeds, writeLinks) + QStringLiteral(">\r\n") + inner
                + QStringLiteral("</outline>\r\n");
        } else {
            writeOutlines(node, writeFeeds, writeLinks, body);
        }
    }
    const QString text
        = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<opml version=\"1.0\">\r\n"
                         "<head/>\r\n<body>\r\n")
        + body + QStringLiteral("</body>\r\n</opml>\r\n");
    // The text is encoded as UTF-8 because the declaration above says so.
    if (pf::fs::replaceFile(path, text.toUtf8()) != 0) {
        ShowErrorMessage(owner, 0, links::linkString(IDS_CANNOT_OPEN_FILE, { path }), IDS_CANNOT_OPEN_FILE);
        return 1;
    }
    return 0;
}

int ImportOpmlFile(CSF_Node *into, const QString &path, QWidget *owner)
{
    if (!into)
        return 1;
    const QFileInfo info(path);
    if (!info.exists() || info.isDir()) {
        ShowErrorMessage(
            owner, 0, links::linkString(IDS_FILE_DOES_NOT_EXIST, { path }), IDS_FILE_DOES_NOT_EXIST);
        return 1;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowErrorMessage(owner, 0, links::linkString(IDS_CANNOT_OPEN_FILE, { path }), IDS_CANNOT_OPEN_FILE);
        return 1;
    }
    QString text;
    CXmlDocument doc;
    // The order matters: each FindElement searches the level that the IntoElement before it
    // opened, and the first failure stops the chain. At the end the document stands inside body,
    // where readOutlines starts.
    if (!decodeDocument(file.readAll(), &text) || !doc.SetDoc(text)
        || !doc.FindElement(QStringLiteral("opml")) || !doc.IntoElement()
        || !doc.FindElement(QStringLiteral("body")) || !doc.IntoElement()) {
        ShowErrorMessage(owner, 0, links::linkString(IDS_OPML_INVALID, { path }), IDS_OPML_INVALID);
        return 1;
    }
    const std::size_t before = into->children().size();
    bool reportDepth = true;
    readOutlines(into, doc, &reportDepth, owner);
    // Each imported outline lies at or below a new direct child, so comparing the number of direct
    // children shows whether anything came in. An import that adds nothing also returns 0.
    if (into->children().size() != before) {
        if (into->IsItemListBuilt())
            into->RebuildItemIds(true);
        RequestHostSave(HostBrowser());
    }
    return 0;
}

// The extension is compared in lower case. Link files and OPML have their own importers; the code
// after them handles "ndf" alone, including the update of the views.
int ImportFileIntoNode(CSF_Node *into, const QString &path, ITreeProgress *progress, QWidget *owner)
{
    if (!into)
        return 1;
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == u"vrt" || extension == u"vrx")
        return ImportLinksFile(into, path, progress, owner);
    if (extension == u"opml")
        return ImportOpmlFile(into, path, owner);
    if (extension != u"ndf") {
        ShowErrorMessage(owner, 0, links::linkString(IDS_BAD_FORMAT, { path }), IDS_BAD_FORMAT);
        return 1;
    }
    CNdfReader reader;
    NodeRecordList records;
    // The reader tells the user why a file cannot be read.
    if (!reader.Open(owner, path))
        return 1;
    const bool read = reader.ReadNodes(records);
    // The reader is closed before the result is looked at, so a failed read closes it too.
    reader.Close();
    if (!read)
        return 1;
    if (records.empty()) {
        ShowErrorMessage(owner, 0, links::linkString(IDS_BAD_FORMAT, { path }), IDS_BAD_FORMAT);
        return 1;
    }
    if (into->GetDepth() >= links::maxTreeDepth) {
        ShowTooDeepMessage(IDS_CANNOT_CREATE_SUBFOLDER, owner);
        return 1;
    }
    // The item list must exist before the import, because its length marks where the new children
    // begin.
    if (!into->IsItemListBuilt())
        into->RebuildItemIds(true);
    const std::size_t before = into->childIds().size();
    const bool created = importRecords(into, records, progress);
    into->RebuildItemIds(true);
    // The views show the new children, the first of them focused.
    const std::vector<pf::shell::IdList> &ids = into->childIds();
    for (ILinkNodeView *view : into->views()) {
        // Redrawing is held back until all items are in, so the view does not repaint for each
        // one.
        view->SetViewRedraw(false);
        view->DeselectAll();
        // With 5 ids before and 8 after, the items 5 to 7 are added to each view and item 5 gets
        // the focus. This counts on new children following the old ones in the list.
        for (std::size_t i = before; i < ids.size(); ++i)
            view->AddItem(ids[i].data(), true, i == before);
        view->SetViewRedraw(true);
        view->RefreshStatusCounts();
    }
    if (ids.size() > before) {
        const pf::shell::IdList self = into->GetAbsoluteIdList();
        if (!self.isNull())
            AnnounceShellChange(pf::shell::shcne::UPDATEDIR, pf::shell::shcnf::IDLIST, self.data(), nullptr);
    }
    RequestHostSave(HostBrowser());
    return created ? 0 : 1;
}

// Accepts only container types. The feed is turned into text first, and the file is opened only
// when all the bytes are ready.
int ExportRssContainer(CSF_Node *container, const QString &path, ITreeProgress *progress, QWidget *owner)
{
    if (!container || !links::isContainerType(container->type() & 0xFF))
        return 1;
    QString text;
    {
        // The lock covers fetching the feed and writing it to text. It ends with the block, so the
        // slower file work does not hold up others that need the container.
        const QMutexLocker lock(&container->m_cs);
        CRSS_Feed *store = container->GetFeed(owner, true);
        if (store)
            store->WriteRss(&text, false);
    }
    // The text goes out as UTF-8, so its declaration says so.
    static const QRegularExpression declared(QStringLiteral("^(<\\?xml[^>]*encoding=\")[^\"]*(\")"));
    // Only the name between the quotes changes: encoding="windows-1252" becomes encoding="UTF-8".
    // Text without such a declaration at its start is left as it is.
    text.replace(declared, QStringLiteral("\\1UTF-8\\2"));
    const QByteArray bytes = text.toUtf8();
    // Returns 1 after the message, so a caller can report and leave in one statement. Without a
    // module the message is dropped, but the 1 still comes back.
    const auto fail = [&](const QString &error) {
        pf::UserPrompt prompt;
        prompt.textId = IDS_CONTAINER_EXPORT_ERROR;
        prompt.text = links::fillFields(LoadResString(IDS_CONTAINER_EXPORT_ERROR), { path, error });
        prompt.captionId = IDS_ERROR;
        prompt.caption = LoadResString(IDS_ERROR);
        prompt.style = pf::ui::MB_OK | pf::ui::MB_ICONSTOP;
        prompt.owner = owner;
        if (LinkModule *module = LinkModule::current())
            module->prompts.messageBox(prompt);
        return 1;
    };
    // Written beside the target and put in its place only when complete.
    pf::fs::ReplacingFile file(path);
    // The file calls return 0 or a system error number, which becomes the text shown after the
    // path.
    const auto failed = [&](int err) { return fail(QString::fromLocal8Bit(std::strerror(err))); };
    if (const int err = file.open())
        return failed(err);
    constexpr qsizetype piece = 512;
    if (progress) {
        progress->SetOperationText(LoadResString(IDS_EXPORTING_CONTAINER));
        progress->SetMode(0);
        progress->SetRange(0, bytes.size() / piece);
    }
    // The last piece may be shorter: 1300 bytes go out as 512, 512 and 276. Writing in pieces lets
    // the progress move during a long export.
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        if (const int err
            = file.write(QByteArrayView(bytes.constData() + at, std::min(piece, bytes.size() - at))))
            return failed(err);
        if (progress)
            progress->SetPos((at + piece) / piece);
    }
    if (const int err = file.commit())
        return failed(err);
    return 0;
}
