/*
 * Copies and moves nodes within the links tree, by drag and drop or through the clipboard. A drop
 * enters at DropItems, which picks the row's child or this node and then a handler by format; a
 * paste builds a LinkDrop and takes the same way. Dropped nodes go through DropFolderRecords,
 * which runs CopyMoveRecords under the marker shared by all processes, saves, and only then
 * updates the views. A move is a copy first: the data object is told which records arrived, and
 * the originals are removed separately.
 */
#include "links/core/TreeOperations.h"

#include "links/core/HostStorage.h"
#include "links/core/ILinkFileDialogs.h"
#include "links/core/ILinkView.h"
#include "links/core/LinkDataObjects.h"
#include "links/core/LinkItemId.h"
#include "links/core/LinkLibrary.h"
#include "links/core/LinkText.h"
#include "links/core/LinkUtilities.h"
#include "links/core/LinksLogging.h"
#include "links/core/NodeTypes.h"
#include "links/core/SF_Top.h"
#include "links/core/TreeOperationMarker.h"
#include "links/core/TreeProgress.h"
#include "links/feeds/RSS_Feed.h"
#include "platform/com/ComPtr.h"
#include "platform/core/OleDate.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataHelpers.h"
#include "platform/shell/Shell.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/notify/ChangeBus.h"
#include "platform/ui/menu/Menu.h"
#include "strings/VrLink.h"

#include <algorithm>

using pf::shell::IdList;
using namespace pf::dnd;
namespace shcne = pf::shell::shcne;
namespace shcnf = pf::shell::shcnf;

namespace {

// The after-drop menu of a right-button drag of nodes.
constexpr pf::u32 cmdMoveHere = 211;
constexpr pf::u32 cmdCopyHere = 212;
// Shared by both drop menus. A menu closed without a choice gives 0, which has to be treated like
// this command.
constexpr pf::u32 cmdCancel = 2;
// The shell-items drop menu.
constexpr pf::u32 cmdNewVirtualFolder = 32775;

int askReplace(QWidget *owner, const FolderReplaceQuestion &question)
{
    return LinkFileDialogs().askFolderReplace(owner, question);
}

const LinkFormats &formats()
{
    return linkLibrary().formats;
}

// The progress object may be null, as no dialog exists without a factory; this and show accept
// that.
void hide(ITreeProgress *progress)
{
    if (progress)
        progress->SetVisible(false);
}

void show(ITreeProgress *progress)
{
    if (progress)
        progress->SetVisible(true);
}

// The path's components compared without case.
int componentCount(const QString &path)
{
    int n = 0;
    for (qsizetype i = 0; i < path.size(); ++i)
        if (path[i] == u'\\' && i + 1 < path.size())
            ++n;
    return n;
}

void message(QWidget *owner, int id, const QString &name)
{
    ShowErrorMessage(owner, 0, links::fillFields(LoadResString(id), { name }), id);
}

// The drop menu at the point; its command, 0 for none.
pf::u32 trackDropMenu(const pf::ui::Menu &menu, const QPoint &at, QWidget *owner)
{
    return pf::ui::trackPopupMenu(menu,
        pf::ui::tpm::RETURNCMD | pf::ui::tpm::RIGHTBUTTON | pf::ui::tpm::NONOTIFY, at.x(), at.y(), owner);
}

} // namespace

// Runs the work while this process holds the marker, which the local object keeps until the
// return. The work may get a null progress. True only says that it ran, so the work must pass its
// own result out through what it captures.
bool RunTreeOperation(QWidget *owner, const std::function<void(ITreeProgress *)> &work)
{
    TreeOperationMarker marker;
    if (!marker.begin()) {
        ShowErrorMessage(owner, 0, LoadResString(IDS_TREE_IN_USE), IDS_TREE_IN_USE);
        return false;
    }
    std::unique_ptr<ITreeProgress> dialog;
    if (ITreeProgressFactory *factory = LinkViews().treeProgress())
        dialog = factory->CreateProgress(owner);
    work(dialog.get());
    hide(dialog.get());
    return true;
}

// Makes a deep copy that belongs to no folder yet; the caller gets its one reference. If a child
// at any level cannot be copied or added, the whole copy is given up and the answer is null. The
// root cannot be copied.
CSF_Node *CreateFolderObject(CSF_Node *source, int depth, ITreeProgress *progress)
{
    if (!source)
        return nullptr;
    // The low byte decides which fields are copied; the new node is made from the full type.
    const pf::u16 t = source->type() & 0xFF;
    NodeData *made = FolderNodeFactory::instance()->CreateNode(source->type());
    CSF_Node *copy = CSF_Node::fromData(made);
    if (!copy || t == links::nodeRoot) {
        if (made)
            made->release();
        return nullptr;
    }
    // The made node's one reference, handed to the caller at the end.
    auto held = pf::ComPtr<CSF_Node>::adopt(copy);
    copy->m_strName = source->m_strName;
    copy->m_strComment = source->m_strComment;
    copy->m_dtCreated = source->m_dtCreated;
    copy->m_dtModified = source->m_dtModified;
    copy->m_dtThird = source->m_dtThird;
    copy->m_strLocation = source->m_strLocation;
    copy->m_strTitle = source->m_strTitle;
    copy->m_guidIcon = source->m_guidIcon;
    if (t != links::nodePlayback) {
        copy->m_strScript = source->m_strScript;
        // A container's headlines travel in its feed text.
        if (links::isContainerType(t))
            source->PrepareFeedTextForWrite();
        copy->m_strFeedText = source->m_strFeedText;
    } else {
        copy->m_pData = source->m_pData;
    }
    if (links::isFeedType(t)) {
        copy->m_nUpdateInterval = source->m_nUpdateInterval;
        copy->m_nCleanup = source->m_nCleanup;
        copy->m_bFeedAuth = source->m_bFeedAuth;
        copy->m_strFeedUser = source->m_strFeedUser;
        copy->m_strFeedPassword = source->m_strFeedPassword;
    }
    if (t == links::nodeLoginFolder) {
        copy->m_guidLogin = source->m_guidLogin;
        // The copy is one more link using the login.
        TellLoginUse(copy->m_guidLogin, true);
    }
    if (links::isContainerType(t))
        copy->m_nUnread = source->m_nUnread;
    for (NodeData *child : source->children()) {
        // AddChild leaves the new folder holding the child, so the reference from the recursive
        // call can go at the end of each round.
        const auto c
            = pf::ComPtr<CSF_Node>::adopt(CreateFolderObject(CSF_Node::fromData(child), depth + 1, progress));
        if (!c || !copy->AddChild(c.get(), depth + 1, progress, true))
            return nullptr;
    }
    return held.detach();
}

// Copies one node into a folder and leaves the original where it is, for a move too. The name is
// read and may be changed to a unique one. The decision goes in and out: yesToAll skips later
// questions, cancel tells the caller to stop, and any other null result concerns this node alone.
// The node returned is held by its folder, not by the caller.
CSF_Node *CopyNodeToFolder(const QString &sourcePath, const QString &targetPath, QString *name,
    const double *created, bool move, ITreeProgress *progress, int *decision, QWidget *owner)
{
    CSF_Node *root = linkLibrary().g_pRoot;
    CSF_Node *source = root ? CSF_Node::fromData(NodeData::FindNodeByPath(root, sourcePath)) : nullptr;
    if (!source || !name)
        return nullptr;
    // A top-level path has no separator, so lastIndexOf gives -1 and the parent becomes the empty
    // path, which also stands for the root as a target. News\Tech gives News, and News gives the
    // empty path.
    const QString sourceParent = sourcePath.left(std::max<qsizetype>(sourcePath.lastIndexOf(u'\\'), 0));
    const QString target = targetPath.toLower();
    const QString from = sourcePath.toLower();
    if (sourceParent.compare(targetPath, Qt::CaseInsensitive) == 0) {
        // Dropped on its own folder.
        if (move) {
            // The progress is not shown again here, because cancel ends the whole batch.
            hide(progress);
            message(owner, IDS_MOVE_SAME_FOLDER, *name);
            *decision = replaceanswer::cancel;
            return nullptr;
        }
        // A copy beside its original needs a free name, which goes back to the caller through the
        // name argument.
        if (!MakeUniqueName(source->parent(), *name))
            return nullptr;
    } else {
        const int inTarget = componentCount(target);
        const int inSource = componentCount(from);
        // The separator test keeps siblings with a common beginning apart. For source a\b, target
        // a\b\c has a separator at index 3 and is refused, while a\bc\d has the letter c there and
        // is allowed.
        if (inTarget > inSource && target.startsWith(from) && target.size() > from.size()
            && target[from.size()] == u'\\') {
            hide(progress);
            message(owner, IDS_TARGET_INSIDE_SOURCE, *name);
            show(progress);
            return nullptr;
        }
        if (inTarget == inSource && target == from) {
            hide(progress);
            message(owner, IDS_TARGET_IS_SOURCE, *name);
            show(progress);
            return nullptr;
        }
    }
    CSF_Node *folder = CSF_Node::fromData(
        targetPath.isEmpty() ? static_cast<NodeData *>(root) : NodeData::FindNodeByPath(root, targetPath));
    if (!folder)
        return nullptr;
    if (NodeData *existing = folder->FindChildByName(*name)) {
        // The question comes up for each clash until yesToAll is given. The progress is hidden
        // meanwhile so that it does not stand beside the question.
        if (*decision != replaceanswer::yesToAll) {
            hide(progress);
            *decision = askReplace(owner,
                { *name, existing->m_dtModified, source->m_dtModified, existing->m_guidIcon,
                    source->m_guidIcon, existing->m_wType, source->m_wType, existing->m_strLocation,
                    source->m_strLocation });
            show(progress);
        }
        // After no, only this node is left out and the caller goes on with the next; after cancel
        // it stops.
        if (*decision == replaceanswer::cancel || *decision == replaceanswer::no)
            return nullptr;
        // The replaced node must leave the folder before the copy is added under the same name.
        if (existing == source || existing->GetDepth() < 0 || !folder->RemoveChild(existing, true, true))
            return nullptr;
    }
    if (progress) {
        progress->SetRange(0,
            source->CountItems(
                true, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, true));
    }
    const int level = folder->GetDepth() + 1;
    const auto copy = pf::ComPtr<CSF_Node>::adopt(CreateFolderObject(source, level, progress));
    if (!copy)
        return nullptr;
    // The name has to be set before AddChild, since the folder looks its children up by name.
    copy->m_strName = *name;
    // A null pointer, passed for a move, keeps the creation date taken from the source; a copy
    // gets the time of the operation.
    if (created)
        copy->m_dtCreated = *created;
    // The folder holds the copy once added.
    return folder->AddChild(copy.get(), level, progress, true) ? copy.get() : nullptr;
}

// ---- the node's drag and drop

bool CSF_Node::AcceptsFormat(pf::u32 format, QWidget *)
{
    const LinkFormats &f = formats();
    const pf::u16 t = m_wType & 0xFF;
    if (t == 65 || t == 74)
        return false;
    if (t == 66)
        return format == f.headlines || format == f.fileGroupDescriptor;
    // Type 2 takes headlines on top of the common formats in the last return.
    if (t == 2 && format == f.headlines)
        return true;
    return format == f.folderFormat || format == cf::TEXT || format == f.fileGroupDescriptor
        || format == cf::HDROP || format == f.shellIdList;
}

pf::HResult CSF_Node::DragEffect(pf::u32 *format, pf::u32 *effect, const QPoint &screen, pf::u32 keyState,
    IEnumFORMATETC *enumerator, QWidget *target)
{
    if (!format || !effect)
        return pf::E_INVALIDARG;
    // The argument comes in as the effects the source offers and goes out as the one chosen. It is
    // cleared at once, so each early return refuses the drop.
    const pf::u32 offered = *effect;
    *effect = DROPEFFECT_NONE;
    // A drag over the window it started from, or one of this node's own headlines, is refused.
    if ((target && target == m_dragSource) || m_headlineDrag)
        return pf::S_OK;
    const LinkFormats &f = formats();
    bool overList = false;
    bool overHeadlines = false;
    for (ILinkNodeView *view : m_aViews) {
        if (!target)
            break;
        if (view->ListWindow() == target) {
            overList = true;
            const int row = view->RowAtScreen(screen);
            if (row >= 0) {
                const IdList item = view->RowItem(row);
                CSF_Node *child = item.isNull() ? nullptr : fromData(findChild(ItemNameOf(item.data())));
                // The child reads the argument as the offered effects, so the value cleared above
                // has to be put back before it is asked. A row without a child keeps no effect.
                if (child) {
                    *effect = offered;
                    child->DragEffect(format, effect, screen, keyState, enumerator, target);
                }
                // One highlight exists at a time, so the old one goes before the new row is
                // marked. Row and view are remembered for that.
                if (m_dropHighlightView && (m_dropHighlightView != view || m_dropHighlight != row))
                    m_dropHighlightView->SetDropHighlight(m_dropHighlight, false);
                view->SetDropHighlight(row, true);
                m_dropHighlight = row;
                m_dropHighlightView = view;
                return pf::S_OK;
            }
            break;
        }
        if (links::isContainerType(m_wType & 0xFF) && view->HeadlineDropWindow() == target) {
            overHeadlines = true;
            break;
        }
    }
    // The pointer is no longer over a row, so the last highlight is taken away.
    if (m_dropHighlightView) {
        m_dropHighlightView->SetDropHighlight(m_dropHighlight, false);
        m_dropHighlightView = nullptr;
        m_dropHighlight = -1;
    }
    pf::u32 chosen = 0;
    bool idList = false;
    if (enumerator) {
        enumerator->Reset();
        FormatEtc record;
        pf::u32 fetched = 0;
        while (enumerator->Next(1, &record, &fetched) == pf::S_OK && fetched == 1) {
            if (!AcceptsFormat(record.cf, target))
                continue;
            if (record.cf == f.shellIdList) {
                // A shell item list is only remembered and used if nothing else fits, so a file
                // drag that also offers HDROP is taken as HDROP, whatever the order of its
                // formats.
                idList = true;
                continue;
            }
            // Rows have returned already, so this is the list's empty area, where headlines cannot
            // be dropped.
            if (overList && record.cf == f.headlines)
                continue;
            chosen = record.cf;
            break;
        }
    }
    if (!chosen && idList)
        chosen = f.shellIdList;
    *format = chosen;
    const bool control = (keyState & MK_CONTROL) != 0;
    // The headline window takes only shortcuts and headlines; with other formats the effect stays
    // none, although the format is reported.
    if (overHeadlines) {
        if (chosen == f.fileGroupDescriptor)
            *effect = DROPEFFECT_LINK;
        else if (chosen == f.headlines)
            *effect = control                 ? DROPEFFECT_COPY
                : (offered & DROPEFFECT_MOVE) ? DROPEFFECT_MOVE
                                              : DROPEFFECT_COPY;
        return pf::S_OK;
    }
    // Nodes move unless Ctrl is down, whatever the source offers. Headlines move only if the
    // source offers it: with COPY alone offered and no Ctrl, the effect is COPY.
    if (chosen == f.folderFormat)
        *effect = control ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    else if (chosen == cf::TEXT || chosen == f.fileGroupDescriptor || chosen == cf::HDROP
        || chosen == f.shellIdList)
        *effect = DROPEFFECT_LINK;
    else if (chosen == f.headlines)
        *effect = control ? DROPEFFECT_COPY : (offered & DROPEFFECT_MOVE) ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
    return pf::S_OK;
}

// This handler and the three after it do nothing in the base class and answer S_OK. Node classes
// that can take such a drop override them, as CSF_Top does for text, shortcuts and files.
pf::HResult CSF_Node::DropText(const LinkDrop &)
{
    return pf::S_OK;
}

pf::HResult CSF_Node::DropShortcut(const LinkDrop &)
{
    return pf::S_OK;
}

pf::HResult CSF_Node::DropFiles(const LinkDrop &)
{
    return pf::S_OK;
}

pf::HResult CSF_Node::DropHeadlines(const LinkDrop &)
{
    return pf::S_OK;
}

// Turns the first dropped item into a new virtual folder. A right-button drop asks first, and
// S_FALSE says that the user declined.
pf::HResult CSF_Node::DropShellItems(const LinkDrop &drop)
{
    if (drop.keyState & MK_RBUTTON) {
        pf::ui::Menu menu;
        menu.append(
            pf::ui::mf::STRING, cmdNewVirtualFolder, QStringLiteral("New Desktop Shortcut (&VFolder)"));
        menu.appendSeparator();
        menu.append(pf::ui::mf::STRING, cmdCancel, QStringLiteral("Cancel"));
        menu.setDefaultItem(cmdNewVirtualFolder);
        const pf::u32 command = trackDropMenu(menu, drop.screen, drop.owner);
        if (command == 0 || command == cmdCancel)
            return pf::S_FALSE;
    }
    // The virtual folder's target is the first dropped item.
    const IdList first = GetDroppedItemPidl(drop.data);
    QString location;
    if (!first.isNull())
        location = pf::shell::parsingNameOf(first.data());
    CreateNewItem(links::nodeVirtualFolder, drop.owner, {}, location, {}, {}, 1);
    return pf::S_OK;
}

pf::HResult CSF_Node::DropItems(const LinkDrop &given)
{
    // Worked on as a copy, because the paste flag and the effect may change below.
    LinkDrop drop = given;
    const LinkFormats &f = formats();
    if (!drop.data)
        return pf::E_FAIL;
    // Over a row the row's child takes the drop.
    if (drop.owner) {
        // A paste comes with a null owner and so skips this search and lands in this node. For a
        // drop on a list's empty area the loop ends and this node takes it as well.
        for (ILinkNodeView *view : m_aViews) {
            if (view->ListWindow() != drop.owner)
                continue;
            const int row = view->RowAtScreen(drop.screen);
            if (row < 0)
                break;
            const IdList item = view->RowItem(row);
            CSF_Node *child = item.isNull() ? nullptr : fromData(findChild(ItemNameOf(item.data())));
            if (!child)
                return pf::E_FAIL;
            drop.paste = false;
            // Holds the child while it handles the drop, during which the tree may change.
            const pf::ComPtr<CSF_Node> keep(child);
            return child->DropItems(drop);
        }
    }
    if (drop.format == f.shellIdList)
        return DropShellItems(drop);
    if (drop.format == cf::TEXT)
        return DropText(drop);
    if (drop.format == f.fileGroupDescriptor)
        return DropShortcut(drop);
    if (drop.format == cf::HDROP)
        return DropFiles(drop);
    if (drop.format == f.headlines)
        return DropHeadlines(drop);
    if (drop.format != f.folderFormat)
        return pf::E_FAIL;
    if (drop.keyState & MK_RBUTTON) {
        pf::ui::Menu menu;
        menu.append(pf::ui::mf::STRING, cmdMoveHere, QStringLiteral("&Move Here"));
        menu.append(pf::ui::mf::STRING, cmdCopyHere, QStringLiteral("&Copy Here"));
        menu.appendSeparator();
        menu.append(pf::ui::mf::STRING, cmdCancel, QStringLiteral("Cancel"));
        menu.setDefaultItem((drop.keyState & MK_CONTROL) ? cmdCopyHere : cmdMoveHere);
        // The menu choice replaces the effect found while dragging. Ctrl only sets the default
        // entry, and anything but the two commands ends the drop.
        const pf::u32 command = trackDropMenu(menu, drop.screen, drop.owner);
        if (command == cmdMoveHere)
            drop.effect = DROPEFFECT_MOVE;
        else if (command == cmdCopyHere)
            drop.effect = DROPEFFECT_COPY;
        else
            return pf::E_FAIL;
    }
    return DropFolderRecords(drop);
}

// Takes nodes in four steps: read and check the block, copy the records, save, then tell views and
// source. If the save fails the copies are removed, no record is reported as moved, and the answer
// is E_FAIL.
pf::HResult CSF_Node::DropFolderRecords(const LinkDrop &drop)
{
    const LinkFormats &f = formats();
    QByteArray raw;
    if (!GetDataObjectData(drop.data, f.folderFormat, &raw))
        return pf::E_FAIL;
    FolderFormatBlock block;
    if (!ReadFolderFormatBlock(raw, &block)) {
        // A block that lies about its sizes is refused whole.
        qCWarning(lcLinks) << "a dropped folder block of" << raw.size() << "bytes is damaged";
        ShowErrorMessage(drop.owner, 0,
            links::fillFields(LoadResString(IDS_BAD_FORMAT), { QStringLiteral("VrLink:FolderFormat") }),
            IDS_BAD_FORMAT);
        return pf::E_FAIL;
    }
    // A paste moves what was cut: the library's own object of a cut takes
    // the folder format back.
    bool move = drop.effect == DROPEFFECT_MOVE;
    if (drop.paste) {
        FormatEtc probe = formatEtcFor(f.folderFormat);
        move = drop.data->SetData(probe, QByteArray()) == pf::S_OK;
    }
    // CopyMoveRecords finds the row of a replaced child in this list, so it must be built before
    // the copying starts.
    if (!m_bChildrenBuilt)
        RebuildItemIds(false);
    // The data object lives until the source was told.
    pf::ComPtr<IDataObject> keep(drop.data);
    std::vector<IdList> added, replaced;
    std::vector<pf::u32> moved, failed;
    pf::HResult result = pf::E_FAIL;
    const bool ran = RunTreeOperation(drop.owner, [&](ITreeProgress *progress) {
        result = CopyMoveRecords(block, move, drop.owner, progress, &added, &replaced, &moved, &failed);
    });
    // Another operation holds the marker; the user has been told, and nothing was copied.
    if (!ran)
        return pf::E_FAIL;
    bool undone = false;
    if (result == pf::S_OK && !RequestHostSave(HostBrowser())) {
        // Not saved: the copies go again.
        for (const IdList &id : added)
            RemoveItem(ItemNameOf(id.data()), false);
        undone = true;
    }
    if (!undone && !added.empty()) {
        for (ILinkNodeView *view : m_aViews) {
            // Redrawing stays off until all rows are in and is turned on again below for the same
            // views.
            view->SetViewRedraw(false);
            view->DeselectAll();
        }
        for (std::size_t i = 0; i < added.size(); ++i) {
            const IdList &id = added[i];
            // The vectors added and replaced run in step: a null entry at the same index means a
            // new row, any other is the old id whose row is renamed to the new one.
            if (!replaced[i].isNull()) {
                // The replaced row takes the copy's item.
                if (m_bChildrenBuilt)
                    m_aChildIds.push_back(id);
                if (CSF_Node *child = fromData(findChild(ItemNameOf(id.data()))))
                    child->NotifyShellChange(
                        id.data(), replaced[i].data(), shcne::RENAMEFOLDER, shcnf::FLUSHNOWAIT);
                continue;
            }
            if (m_bChildrenBuilt)
                m_aChildIds.push_back(id);
            for (ILinkNodeView *view : m_aViews)
                view->AddItem(id.data(), true, i == 0);
        }
        for (ILinkNodeView *view : m_aViews) {
            view->SetViewRedraw(true);
            view->RefreshStatusCounts();
        }
        const IdList self = GetAbsoluteIdList();
        if (!self.isNull())
            AnnounceShellChange(shcne::UPDATEDIR, shcnf::IDLIST, self.data(), nullptr);
    }
    m_aReplaced.clear();
    if (move) {
        // Failed records are reported one by one with effect 0, moved ones together. If record 1
        // of 0, 1, 2 failed, the reports are 0 with {1}, then MOVE with {0, 2}.
        for (const pf::u32 index : failed)
            drop.data->SetData(formatEtcFor(f.pasteSucceeded), MakePasteReport(0, { index }));
        if (!undone && !moved.empty())
            drop.data->SetData(formatEtcFor(f.pasteSucceeded), MakePasteReport(DROPEFFECT_MOVE, moved));
    }
    // What was cut can be pasted once, so the clipboard is emptied after a successful move.
    if (drop.paste && move && result == pf::S_OK && !undone) {
        LinkViews().setClipboard(nullptr);
    }
    return undone ? pf::E_FAIL : result;
}

// Copies the records one by one and sorts their indexes into moved and failed for a move. The
// answer is S_OK once a record has been copied, even if later ones are refused or the user
// cancels. A copy without an item id ends the batch with E_FAIL. Records after a break are in
// neither list.
pf::HResult CSF_Node::CopyMoveRecords(const FolderFormatBlock &block, bool move, QWidget *owner,
    ITreeProgress *progress, std::vector<IdList> *added, std::vector<IdList> *replaced,
    std::vector<pf::u32> *moved, std::vector<pf::u32> *failed)
{
    const double now = pf::oleDateNow();
    m_aReplaced.clear();
    if (progress) {
        // Shown first: its first showing clears the texts.
        progress->SetVisible(true);
        progress->SetOperationText(LoadResString(move ? IDS_MOVING_ITEMS : IDS_COPYING_ITEMS));
        progress->SetMode(ITreeProgress::countedAdd);
        progress->EnableCancel(false);
    }
    const QString target = GetFullPath();
    const int count = int(block.records.size());
    // Lives outside the loop so that yesToAll holds for the remaining records.
    int decision = replaceanswer::yes;
    pf::HResult exit = pf::E_FAIL;
    bool any = false;
    for (int i = 0; i < count; ++i) {
        const QByteArray &record = block.records[std::size_t(i)];
        const auto *node = reinterpret_cast<const pf::u8 *>(record.constData());
        QString name = GetNodeName(node, std::size_t(record.size())).left(64);
        // An empty source path means the records come from the top level, where the name is the
        // whole path. Otherwise News and Tech give News\Tech.
        const QString source = block.sourcePath.isEmpty() ? name : block.sourcePath + u'\\' + name;
        if (progress)
            progress->SetActionText(links::fillFields(
                LoadResString(move ? IDS_MOVING_ITEM : IDS_COPYING_ITEM), { QString::number(i + 1) }));
        if (GetDepth() >= links::maxTreeDepth) {
            hide(progress);
            ShowTooDeepMessage(IDS_COPY_MOVE_TOO_DEEP, owner);
            exit = pf::E_FAIL;
            break;
        }
        const QString incoming = name;
        // The old child and its id are looked up now, since CopyNodeToFolder removes a replaced
        // child before it returns.
        NodeData *before = FindChildByName(name);
        IdList oldId;
        if (before && m_bChildrenBuilt)
            for (const IdList &entry : m_aChildIds)
                if (ItemNameOf(entry.data()).compare(name, Qt::CaseInsensitive) == 0)
                    oldId = entry;
        CSF_Node *copy = CopyNodeToFolder(
            source, target, &name, move ? nullptr : &now, move, progress, &decision, owner);
        if (copy) {
            const IdList id = copy->GetItemId();
            if (id.isNull()) {
                RemoveChildByName(name);
                if (move)
                    failed->push_back(pf::u32(i));
                exit = pf::E_FAIL;
                break;
            }
            // A replaced child keeps its row for the copy of the same name.
            const bool replacing = name.compare(incoming, Qt::CaseInsensitive) == 0 && !oldId.isNull();
            if (replacing)
                ForgetReplacedItems(id.data());
            added->push_back(id);
            replaced->push_back(replacing ? oldId : IdList());
            if (move)
                moved->push_back(pf::u32(i));
            exit = pf::S_OK;
            any = true;
            if (progress)
                progress->SetInfoText(
                    links::fillFields(LoadResString(move ? IDS_ITEMS_MOVED : IDS_ITEMS_COPIED),
                        { QString::number(i + 1), QString::number(count) }));
            continue;
        }
        if (move)
            failed->push_back(pf::u32(i));
        // Cancel keeps what has been copied so far: after two copies and a cancel at the third the
        // answer is still S_OK, so the two are saved and shown.
        if (decision == replaceanswer::cancel) {
            exit = any ? pf::S_OK : pf::E_FAIL;
            break;
        }
        if (!any)
            exit = pf::E_FAIL;
    }
    return exit;
}

void CSF_Node::PasteFromClipboard(QWidget *owner)
{
    auto data = pf::ComPtr<IDataObject>::adopt(LinkViews().clipboard());
    if (!data)
        return;
    const LinkFormats &f = formats();
    pf::u32 format = 0;
    // The order is the preference: nodes of the tree come before shortcuts, and shortcuts before
    // files.
    for (const pf::u32 candidate : { f.folderFormat, f.fileGroupDescriptor, pf::u32(cf::HDROP) }) {
        if (DataObjectHasFormat(candidate, data.get())) {
            format = candidate;
            break;
        }
    }
    // Text alone is not pasted.
    if (!format)
        return;
    LinkDrop drop;
    drop.format = format;
    drop.data = data.get();
    drop.paste = true;
    // Left null so that DropItems does not look for a row under a screen point that a paste does
    // not have. The window for messages goes into m_owner instead.
    drop.owner = nullptr;
    m_owner = owner ? owner : m_owner;
    DropItems(drop);
}

void CSF_Node::PasteIntoChildren(const std::vector<IdList> &items, QWidget *owner)
{
    for (const IdList &item : items) {
        // Each child takes the whole clipboard content. After a successful paste of cut nodes the
        // clipboard is empty, so the children that follow get nothing. The pointer holds the child
        // during its paste.
        if (const pf::ComPtr<CSF_Node> child {
                fromData(findChild(ItemNameOf(pf::shell::lastItem(item.data())))) })
            child->PasteFromClipboard(owner);
    }
}

bool CSF_Node::CopyToClipboard(const std::vector<IdList> &items, bool noFlush)
{
    if (items.empty())
        return false;
    ILinkViews &views = LinkViews();
    auto *object = new CI_DataObject(this, items);
    object->SetFlushed(!noFlush);
    // Keeps the object alive until the last line has compared it with what the clipboard holds.
    pf::ComPtr<IDataObject> hold(static_cast<IDataObject *>(object));
    const pf::HResult r = views.setClipboard(object);
    if (pf::failed(r)) {
        ShowErrorMessage(m_owner, r);
        return false;
    }
    // True only if the clipboard really holds this object, which CutToClipboard relies on before
    // it marks anything as cut.
    return views.clipboardHolds(object);
}

// Removes nothing: the items are put on the clipboard and marked in the views, and they stay in
// the tree until a paste is reported.
bool CSF_Node::CutToClipboard(const std::vector<IdList> &items)
{
    if (!CopyToClipboard(items, true))
        return false;
    {
        auto held = pf::ComPtr<IDataObject>::adopt(LinkViews().clipboard());
        m_cutObject = held.get();
    }
    for (ILinkNodeView *view : m_aViews)
        view->MarkCut(items);
    return true;
}

// The cut marks go in any case. The items are removed only after a move in the library's own
// format, so a report with effect 0 leaves them in place, unmarked.
int CSF_Node::OnPasteCompleted(const std::vector<IdList> &items, pf::u32 effect, pf::u32 format)
{
    for (ILinkNodeView *view : m_aViews)
        view->UnmarkCut(items);
    if ((effect & DROPEFFECT_MOVE) && format == formats().folderFormat) {
        m_cutObject = nullptr;
        RemoveItems(items, nullptr, false);
    }
    return 0;
}
