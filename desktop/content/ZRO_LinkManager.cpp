/*
 * Hands out shared links: a holder asks for a target and gets a pooled link that fits, found or
 * newly made. The sharing methods keep the current link when it already fits; otherwise they
 * release it, search the pool, make a link if none is found and register the user on the result.
 * The caller must put the answer in place of its old pointer. ReadLink sends stored records down
 * the same path. m_pool and its two hash indexes describe the same links and have to change
 * together.
 */
#include "desktop/content/ZRO_LinkManager.h"

#include "desktop/content/ContentServices.h"
#include "desktop/content/ZR_PathResolver.h"
#include "desktop/objects/ObjectTypes.h"
#include "desktop/pidl/PidlHelpers.h"
#include "interfaces/LoginInterfaces.h"
#include "platform/com/ComPtr.h"

#include <algorithm>

namespace {

// Keeps the user's old link alive while the user moves to another: one hold,
// given back when the function returns (also when it throws).
pf::ComPtr<CZR_Link> holdWhileSharing(CZR_Link *link)
{
    // adopt takes over a count that already exists, so the hold is added by hand first. A null
    // link gives an empty pointer.
    if (link)
        link->AddHold();
    return pf::ComPtr<CZR_Link>::adopt(link);
}

// The first of the candidates in pool order that fits.
template <typename Fits> CZR_Link *firstOf(const std::vector<CZR_Link *> *bucket, CZR_Link *best, Fits fits)
{
    // best carries over from an earlier bucket, so the lowest serial wins across several. With
    // best at serial 7 and a bucket of 9 and 4, link 9 is passed over without calling fits, and 4
    // wins if it fits. Buckets are not sorted, because Reindex puts a link back at the end, so the
    // loop cannot stop at the first fit.
    if (!bucket)
        return best;
    for (CZR_Link *link : *bucket)
        if ((!best || link->m_poolSerial < best->m_poolSerial) && fits(link))
            best = link;
    return best;
}

} // namespace

CZRO_LinkManager::CZRO_LinkManager(const DesktopServices &services)
    : CManagerObject(ObjectType::LinkManager, services)
{
}

CZRO_LinkManager::~CZRO_LinkManager()
{
    // Comes before the links are detached: with no store set, nothing that follows can give the
    // same login use back twice.
    setLoginStore(nullptr);
    if (contentOf(this).linkManager == this)
        contentOf(this).linkManager = nullptr;
    // The links belong to their holders; those still pooled lose their
    // owner so they do not reach back into a dead pool.
    for (auto &[serial, link] : m_pool)
        link->detachFromOwner();
    DeleteAllChildren();
}

bool CZRO_LinkManager::Init(CZRO_BaseObject *desktopManager)
{
    // The own icons (GetLinkIcon's IconList::Own) are the pictures of
    // strip 28056, which the windows that show links draw.
    return AttachToParent(desktopManager);
}

int CZRO_LinkManager::GetImageIndex(bool) const
{
    return 2;
}

std::vector<CZR_Link *> CZRO_LinkManager::pool() const
{
    std::vector<CZR_Link *> out;
    out.reserve(m_pool.size());
    for (const auto &[serial, link] : m_pool)
        out.push_back(link);
    return out;
}

// Serial 0 means that a link is not in the pool; the counter starts at 1 and only grows. Refusing
// a link that has a serial keeps it from being indexed twice.
bool CZRO_LinkManager::RegisterLink(CZR_Link *link)
{
    if (!link || link->m_poolSerial)
        return false;
    link->m_poolSerial = m_nextSerial++;
    m_pool.emplace(link->m_poolSerial, link);
    indexAdd(link);
    return true;
}

// Setting the serial back to 0 lets the link be registered again, but with a new serial and so a
// later place in the pool order.
bool CZRO_LinkManager::UnregisterLink(CZR_Link *link)
{
    if (!link || !link->m_poolSerial || !m_pool.erase(link->m_poolSerial))
        return false;
    indexRemove(link);
    link->m_poolSerial = 0;
    return true;
}

void CZRO_LinkManager::Reindex(CZR_Link *link)
{
    // Outside the pool there are no entries to renew. The serial is untouched, so a changed text
    // does not cost the link its place in the order.
    if (!link->m_poolSerial)
        return;
    indexRemove(link);
    indexAdd(link);
}

void CZRO_LinkManager::indexAdd(CZR_Link *link)
{
    // The keys are remembered as filed. Once the text or list has changed, listKey and valueKey
    // may answer differently, and indexRemove could not find the old bucket through them.
    link->m_indexedListKey = link->listKey();
    link->m_indexedValueKey = link->valueKey();
    if (!link->m_indexedListKey.isEmpty())
        m_byList[link->m_indexedListKey].push_back(link);
    m_byValue[link->m_indexedValueKey].push_back(link);
    link->m_indexed = true;
}

void CZRO_LinkManager::indexRemove(CZR_Link *link)
{
    if (!link->m_indexed)
        return;
    if (!link->m_indexedListKey.isEmpty())
        removeFrom(m_byList, link->m_indexedListKey, link);
    removeFrom(m_byValue, link->m_indexedValueKey, link);
    link->m_indexed = false;
}

void CZRO_LinkManager::removeFrom(
    QHash<QString, std::vector<CZR_Link *>> &index, const QString &key, CZR_Link *link)
{
    auto it = index.find(key);
    if (it == index.end())
        return;
    std::erase(*it, link);
    // A bucket that runs empty goes with its key, so texts no longer in use do not pile up in the
    // index.
    if (it->empty())
        index.erase(it);
}

void CZRO_LinkManager::removeFrom(
    QHash<QByteArray, std::vector<CZR_Link *>> &index, const QByteArray &key, CZR_Link *link)
{
    auto it = index.find(key);
    if (it == index.end())
        return;
    std::erase(*it, link);
    if (it->empty())
        index.erase(it);
}

// ---- lookups

CZR_Link *CZRO_LinkManager::FindLinkByItemIdList(const pf::u8 *list) const
{
    if (!list)
        return nullptr;
    // A list that stands for a path is looked up by its text. When the path expands, that lookup
    // decides alone: a miss returns null and the bytes are not tried. Other lists go on to the
    // byte index.
    if (pf::shell::listCount(list) >= 1) {
        const QString path
            = IsArchiveFolderPidl(list) ? contentOf(this).shell->ArchiveParsingName(list) : GetPidlPath(list);
        QString contracted;
        if (!path.isEmpty()
            && GetPathResolver()->ExpandPath(path, &contracted, CZR_Link::textBufferSize) == pf::S_OK)
            return FindLinkByValues(contracted, QString(), QString(), 0, CGuid());
    }
    const QByteArray key = IdList::copyOf(list).toByteArray();
    const auto it = m_byList.constFind(key);
    return firstOf(it == m_byList.cend() ? nullptr : &*it, nullptr,
        [list](CZR_Link *link) { return link->HasItemIdList(list); });
}

CZR_Link *CZRO_LinkManager::FindLinkByValues(const QString &text, const QString &script,
    const QString &frames, pf::u32 kind, const CGuid &loginId) const
{
    const auto fits
        = [&](CZR_Link *link) { return link->HasSameValues(text, script, frames, kind, loginId); };
    CZR_Link *best = nullptr;
    // Both key forms are tried with best carried over, so the earliest made fit of the two buckets
    // wins. The keys only narrow the search; HasSameValues decides.
    for (const QString &key :
        { QStringLiteral("t:") + pathKey(text), QStringLiteral("a:") + addressKey(text) }) {
        const auto it = m_byValue.constFind(key);
        best = firstOf(it == m_byValue.cend() ? nullptr : &*it, best, fits);
    }
    // This is how a pooled RSS container can be found, since ShareLink asks for one with an empty
    // text.
    if (text.isEmpty()) {
        const auto it = m_byValue.constFind(QStringLiteral("c:"));
        best = firstOf(it == m_byValue.cend() ? nullptr : &*it, best, fits);
    }
    return best;
}

CZR_Link *CZRO_LinkManager::FindRecordingLink(
    const QString &name, const QByteArray &bytes, bool protectedData) const
{
    // Recordings are few; they are found by their start address.
    const auto it = m_byValue.constFind(QStringLiteral("t:"));
    CZR_Link *best = nullptr;
    if (it != m_byValue.cend())
        best = firstOf(
            &*it, best, [&](CZR_Link *l) { return l->HasSameRecording(name, bytes, protectedData); });
    return best;
}

// ---- recorded logins

void CZRO_LinkManager::setLoginStore(ILoginStore *store)
{
    if (store == m_loginStore.get())
        return;
    // Moves the counted uses one call at a time: logins counted 2 and 1 give three RemoveLoginUse
    // and three AddLoginUse calls. The counts themselves stay, and either store may be null.
    for (auto it = m_loginUses.cbegin(); it != m_loginUses.cend(); ++it)
        for (int n = 0; n < it.value(); ++n) {
            if (m_loginStore)
                m_loginStore->RemoveLoginUse(it.key().bytes().data());
            if (store)
                store->AddLoginUse(it.key().bytes().data());
        }
    m_loginStore = pf::ComPtr<ILoginStore>(store);
}

void CZRO_LinkManager::loginUseChanged(const CGuid &login, bool used)
{
    const pf::Guid &id = login.toGuid();
    if (id.isNull())
        return;
    if (used) {
        // Counted even while there is no store, so a store set later receives the uses that began
        // before it.
        ++m_loginUses[id];
        if (m_loginStore)
            m_loginStore->AddLoginUse(id.bytes().data());
        return;
    }
    // A release without a counted use stops here, so the store never loses more uses than were
    // counted. A count of 1 falls to 0 and the entry goes.
    auto it = m_loginUses.find(id);
    if (it == m_loginUses.end())
        return;
    if (--*it <= 0)
        m_loginUses.erase(it);
    if (m_loginStore)
        m_loginStore->RemoveLoginUse(id.bytes().data());
}

// ---- sharing

bool CZRO_LinkManager::ReleaseLink(CZR_Link *link, ILinkUser *user)
{
    // True means that the user was taken off, not that the link is gone. It is deleted only when
    // neither a user nor a hold is left, so after true a caller without a hold must not touch it.
    if (!link || !link->RemoveUser(user))
        return false;
    if (link->holdCount() <= 0 && link->userCount() == 0)
        delete link;
    return true;
}

// Takes over a newly made link. After a failure the link is deleted and null comes back, so no
// user is registered on a half-made link.
CZR_Link *CZRO_LinkManager::fill(CZR_Link *link, bool ok)
{
    if (ok)
        return link;
    delete link;
    return nullptr;
}

CZR_Link *CZRO_LinkManager::ShareLinkFromPidl(const pf::u8 *list, CZR_Link *current, ILinkUser *user)
{
    // The holder is already registered here. Releasing and sharing again could delete the link in
    // between if this is its last user.
    if (current && current->HasItemIdList(list))
        return current;
    ReleaseLink(current, user);
    if (!list)
        return nullptr;
    CZR_Link *result = FindLinkByItemIdList(list);
    if (!result) {
        auto *made = new CZR_Link(this);
        result = fill(made, made->SetFromItemIdList(list, 0, QString()));
    }
    if (result)
        result->AddUser(user);
    return result;
}

CZR_Link *CZRO_LinkManager::ShareLinkFromText(const QString &text, CZR_Link *current, ILinkUser *user,
    pf::u32 kind, const QString &script, const QString &frames, const CGuid &loginId)
{
    if (current && current->HasSameValues(text, script, frames, kind, loginId))
        return current;
    // The texts come in by reference and may belong to the current link. The hold keeps them alive
    // after ReleaseLink has taken off the last user, since the lookup below still reads them.
    const pf::ComPtr<CZR_Link> hold = holdWhileSharing(current);
    ReleaseLink(current, user);
    CZR_Link *result = FindLinkByValues(text, script, frames, kind, loginId);
    if (!result) {
        auto *made = new CZR_Link(this);
        // A container is made from its kind alone, so no step can fail and fill is not needed. The
        // kind affects the key, hence the Reindex.
        if (kind == LinkKind::RssContainer) {
            made->SetKind(kind);
            Reindex(made);
            result = made;
        } else {
            result = fill(made, made->SetFromText(text, script, frames, loginId));
            // Only a links-library kind itself: a damaged stored kind that
            // merely shares a bit would be written back and read otherwise.
            const bool libraryKind
                = kind == LinkKind::RssFeed || kind == LinkKind::RssContainer || kind == LinkKind::NewsQuery;
            // A kind with a FolderLikeMask bit that SetFromText arrived at is kept; otherwise the
            // requested library kind is set and the link is filed anew.
            if (result && libraryKind && !(result->kind() & LinkKind::FolderLikeMask)) {
                result->SetKind(kind);
                Reindex(result);
            }
        }
    }
    if (result)
        result->AddUser(user);
    return result;
}

CZR_Link *CZRO_LinkManager::ShareRecordingLink(
    CZR_Link *current, ILinkUser *user, const QString &name, const QByteArray &bytes, bool protectedData)
{
    if (bytes.isEmpty())
        return nullptr;
    if (current && current->HasSameRecording(name, bytes, protectedData))
        return current;
    const pf::ComPtr<CZR_Link> hold = holdWhileSharing(current);
    ReleaseLink(current, user);
    CZR_Link *result = FindRecordingLink(name, bytes, protectedData);
    if (!result) {
        auto *made = new CZR_Link(this);
        result = fill(made, made->SetRecording(name, bytes, protectedData));
    }
    if (result)
        result->AddUser(user);
    return result;
}

CZR_Link *CZRO_LinkManager::ShareLink(const CZR_Link *source, CZR_Link *current, ILinkUser *user)
{
    if (!source)
        return nullptr;
    const pf::u32 kind = source->kind();
    switch (kind) {
    case LinkKind::VirtualFolder:
    case LinkKind::Folder:
    case LinkKind::VirtualItem:
    case LinkKind::File:
    case LinkKind::ArchiveFile:
    case LinkKind::ArchiveItem: {
        const IdList &list = source->itemIdList();
        if (!list.isNull() && current && current->HasItemIdList(list.data()))
            return current;
        ReleaseLink(current, user);
        CZR_Link *result = nullptr;
        // With a list the pool is searched by the list, without one by the text. A virtual item
        // without a list has nothing to be found or made from and ends as null.
        if (!list.isNull())
            result = FindLinkByItemIdList(list.data());
        else if (kind != LinkKind::VirtualItem)
            result = FindLinkByValues(source->targetText(), QString(), QString(), 0, CGuid());
        if (!result && (!list.isNull() || kind != LinkKind::VirtualItem)) {
            auto *made = new CZR_Link(this);
            const bool ok = list.isNull() ? made->SetFromPath(source->targetText(), kind)
                                          : made->SetFromItemIdList(list.data(), kind, source->targetText());
            result = fill(made, ok);
        }
        if (result)
            result->AddUser(user);
        return result;
    }
    case LinkKind::Web:
    case LinkKind::RssFeed:
        return ShareLinkFromText(source->address().isEmpty() ? source->targetText() : source->address(),
            current, user, kind, source->script(), source->frames(), source->loginId());
    case LinkKind::NewsQuery:
        return ShareLinkFromText(
            source->address(), current, user, kind, source->script(), source->frames(), source->loginId());
    case LinkKind::RssContainer:
        return ShareLinkFromText(QString(), current, user, kind, QString(), QString(), source->loginId());
    case LinkKind::Recording:
        return ShareRecordingLink(
            current, user, source->address(), source->recording(), source->recordingProtected());
    default:
        // Shared by its text with kind 0, so no kind is forced on the link and SetFromText works
        // from the text.
        if (kind & LinkKind::PlaceholderMask)
            return ShareLinkFromText(source->targetText(), current, user, 0, QString(), QString(), CGuid());
        return nullptr;
    }
}

CZR_Link *CZRO_LinkManager::ReadLink(pf::Archive &ar, CZR_Link *current, ILinkUser *user)
{
    // The record is read into a local link without an owner, so the holder's link is not touched
    // until the whole record is in, and the archive stands behind it even when null is returned.
    CZR_Link scratch(nullptr);
    scratch.Serialize(ar);
    if (!scratch.itemIdList().isNull()) {
        IdList moved = contentOf(this).shell->RebaseLinkLibraryPidl(scratch.itemIdList());
        // The moved list replaces the stored one; everything else stays.
        if (!moved.isNull() && !(moved == scratch.itemIdList()))
            scratch.replaceItemIdList(std::move(moved));
    }
    const pf::u32 kind = scratch.resolvedKind();
    CZR_Link *result = nullptr;
    switch (kind) {
    case LinkKind::VirtualFolder:
    case LinkKind::Folder:
    case LinkKind::File:
    case LinkKind::ArchiveFile:
    case LinkKind::ArchiveItem:
        result = ShareLink(&scratch, current, user);
        // The flag belongs to the shared link: if the pool already had it, its other holders see
        // the change too.
        if (result)
            result->setListConfirmed(false);
        break;
    case LinkKind::VirtualItem:
        // A stored virtual item is not brought back: the holder gives up its link and ends with
        // none.
        ReleaseLink(current, user);
        break;
    case LinkKind::Web:
    case LinkKind::RssFeed:
    case LinkKind::NewsQuery:
        result = ShareLinkFromText(scratch.address().isEmpty() ? scratch.targetText() : scratch.address(),
            current, user, kind, scratch.script(), scratch.frames(), scratch.loginId());
        break;
    case LinkKind::Recording:
        result = ShareRecordingLink(
            current, user, scratch.address(), scratch.recording(), scratch.recordingProtected());
        break;
    case LinkKind::RssContainer:
        result = ShareLinkFromText(scratch.address(), current, user, kind, QString(), QString(), CGuid());
        break;
    default:
        // Among the remaining kinds a placeholder goes by its text, a link with a list by that
        // list, and the rest by their text values and the stored kind.
        if (kind & LinkKind::PlaceholderMask) {
            result = ShareLink(&scratch, current, user);
        } else if (!scratch.itemIdList().isNull()) {
            result = ShareLinkFromPidl(scratch.itemIdList().data(), current, user);
            if (result)
                result->setListConfirmed(false);
        } else {
            result = ShareLinkFromText(scratch.targetText(), current, user, kind, scratch.script(),
                scratch.frames(), scratch.loginId());
        }
        break;
    }
    return result;
}

void CZRO_LinkManager::RebaseLinks(const pf::u8 *oldFolder, const pf::u8 *newFolder)
{
    // pool() returns a copy, so the loop does not depend on iterators into m_pool while links
    // change.
    for (CZR_Link *link : pool())
        link->Rebase(oldFolder, newFolder);
}

int CZRO_LinkManager::ReplaceLinkPrefixes(const QString &oldPrefix, const QString &newPrefix)
{
    // Counts links, not holders: one changed link shared by three sections adds 1.
    int count = 0;
    for (CZR_Link *link : pool())
        if (link->ReplacePrefix(oldPrefix, newPrefix))
            ++count;
    return count;
}

// ---- icons and choosing

int CZRO_LinkManager::GetLinkIcon(CZR_Link *link, IconList *list) const
{
    *list = IconList::System;
    if (!link)
        return -1;
    const pf::u32 kind = link->resolvedKind();
    CContentShell *shell = contentOf(this).shell;
    switch (kind) {
    case LinkKind::Web:
    case LinkKind::Recording:
        // An Internet shortcut's icon.
        return shell->GetFileIconIndex(QStringLiteral("xxx.url"));
    case LinkKind::RssFeed:
        *list = IconList::Own;
        return feedIcon;
    case LinkKind::NewsQuery:
        *list = IconList::Own;
        return queryIcon;
    case LinkKind::RssContainer:
        return -1;
    default:
        break;
    }
    // Only kinds 1, 2, 4, 8 and those from 32 to 8192 go on to ask the shell; another kind that
    // gets this far, such as 16, gets image 0.
    const bool shellKind = kind == 1 || kind == 2 || kind == 4 || kind == 8 || (kind >= 32 && kind <= 8192);
    if (!shellKind)
        return 0;
    const IdList target = link->GetItemIdList(false, false);
    if (target.isNull())
        return 0;
    // -1 is reserved for "no icon", so a negative answer from the shell becomes image 0.
    return std::max(0, shell->GetIconIndex(target.data()));
}

CZR_Link *CZRO_LinkManager::ModifyLink(CZR_Link *current, ILinkUser *user, pf::u32 kind, QWidget *control)
{
    // The hold keeps the current link alive while the holder moves off it.
    const pf::ComPtr<CZR_Link> hold = holdWhileSharing(current);
    const ContentUiHooks &ui = contentOf(this).ui;
    CZR_Link *answer = current;
    if (!control) {
        if (!ui.modifyLink)
            return current;
        CZR_Link *chosen = current;
        // False with another link in chosen means that the user has already moved. AddUser is
        // enough to go back, because the hold kept the old link from being deleted.
        if (!ui.modifyLink(this, current, user, &chosen) && chosen != current) {
            // Cancel: the holder goes back to the link it had.
            ReleaseLink(chosen, user);
            if (current)
                current->AddUser(user);
            chosen = current;
        }
        answer = chosen;
    } else if (kind & LinkKind::FolderLikeMask) {
        BrowseLink(control, &answer, user, kind);
    } else if (kind == LinkKind::File && ui.openFile) {
        const QString file = ui.openFile(control, current ? current->targetText() : QString());
        if (!file.isEmpty()) {
            const IdList list = PidlFromPath(file);
            if (!list.isNull())
                answer = ShareLinkFromPidl(list.data(), current, user);
        }
    }
    return answer;
}

bool CZRO_LinkManager::BrowseLink(QWidget *control, CZR_Link **link, ILinkUser *user, pf::u32 kind)
{
    const ContentUiHooks &ui = contentOf(this).ui;
    bool files = false;
    // Kinds 8 and 128 choose files, the other listed ones folders. For a kind not listed no
    // chooser opens and the link stays.
    switch (kind) {
    case 1:
    case 2:
    case 32:
    case 64:
    case 1024:
    case 2048:
    case 4096:
    case 8192:
    case LinkKind::FolderLikeMask:
        break;
    case 8:
    case 128:
        files = true;
        break;
    default:
        return false;
    }
    if (!ui.chooseItem)
        return false;
    const IdList start = *link ? (*link)->GetItemIdList(false, false) : IdList();
    const IdList chosen = ui.chooseItem(control, start.data(), files);
    if (chosen.isNull())
        return false;
    // Choosing the item the link already points to is no change. Without a start list there is
    // nothing to compare, so the choice is taken.
    if (!start.isNull() && PidlIsEqualBinary(start.data(), chosen.data(), true))
        return false;
    *link = ShareLinkFromPidl(chosen.data(), *link, user);
    return true;
}
