// The feed side of the tree's nodes: their feed store, headline file,
// updates and unread counts.
#include "links/core/ILinkFeedChoices.h"
#include "links/core/ILinkView.h"
#include "links/core/SF_Node.h"
#include "links/core/SF_Top.h"

#include "desktop/text/Guid.h"
#include "interfaces/IHostBrowser.h"
#include "links/core/LinkLibrary.h"
#include "links/core/LinkModule.h"
#include "links/core/LinkPaths.h"
#include "links/core/LinkText.h"
#include "links/core/LinkUtilities.h"
#include "links/core/NodeTypes.h"
#include "links/feeds/FeedCodes.h"
#include "links/feeds/FeedPrompts.h"
#include "links/feeds/FeedServices.h"
#include "links/feeds/LinkSettings.h"
#include "links/feeds/RSS_Feed.h"
#include "platform/core/MessageBoxStyle.h"
#include "platform/core/UiThread.h"
#include "strings/VrLink.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <algorithm>

namespace {

// The type's high byte is ignored: 0x0141 is tested as 0x41. Callers may pass the whole type word
// or one already masked.
bool isFeedNode(pf::u16 type)
{
    return links::isFeedType(type & 0xFF);
}

bool isContainerNode(pf::u16 type)
{
    return links::isContainerType(type & 0xFF);
}

LinkModule *module()
{
    return LinkModule::current();
}

// Sets the flag only. Without a module the changed field stays in memory and nothing records the
// change.
void markTreeDirty()
{
    if (LinkModule *m = module())
        m->g_bTreeDirty = true;
}

// Returns the button the user chose, or 0 when there is no module. A caller that compares with
// IDYES therefore takes a missing module as a refusal.
int showFeedMessage(QWidget *owner, int textId, const QString &text, int captionId, unsigned style)
{
    LinkModule *m = module();
    if (!m)
        return 0;
    pf::UserPrompt prompt;
    prompt.text = text;
    prompt.textId = textId;
    prompt.captionId = captionId;
    prompt.caption = LoadResString(captionId);
    // The low four bits name the buttons. A style with only an icon gets MB_OK added, while the
    // MB_YESNO of ConfirmFeedCredentials passes through unchanged.
    prompt.style = (style & 0xF) ? style : pf::ui::MB_OK | style;
    prompt.owner = owner;
    return m->prompts.messageBox(prompt);
}

// Writes the node's store to its file and brings the valid flag in line with the result. The
// caller holds the node's m_cs and has made sure that m_pFeed exists.
void writeStoreFile(CSF_Node *node)
{
    const QString path = node->GetFeedFilePath(nullptr);
    const int saved = path.isEmpty() ? FeedNothingToWrite : node->m_pFeed->SaveToFile(path);
    if (saved == FeedWriteFailed) {
        // The old file is whole and stays valid. A refresh worker has no
        // window to ask from; the replace itself logged the failure.
        if (pf::isUiThread())
            showFeedMessage(nullptr, IDS_RSS_NOT_SAVED, links::linkString(IDS_RSS_NOT_SAVED),
                IDS_RSS_FEED_ERROR, pf::ui::MB_ICONERROR);
        return;
    }
    // Only FeedOk makes the file valid; an empty path gives FeedNothingToWrite and so clears the
    // flag. The flag is a field of the node record, so the tree is dirty only when it really
    // changes.
    const pf::u32 valid = saved == FeedOk;
    if (valid != node->m_bFeedFileValid) {
        node->m_bFeedFileValid = valid;
        markTreeDirty();
    }
}

// The message of a failed update.
int updateErrorText(int code)
{
    // FeedNothingNew does not come here: it is negative too, but UpdateFeedNow treats it as
    // success and filters it out first.
    switch (code) {
    case -1:
        return IDS_RSS_OUT_OF_MEMORY;
    case -2:
        return IDS_RSS_LINK_INVALID;
    case FeedNoAddress:
        return IDS_RSS_LINK_MISSING;
    case FeedEmptyText:
        return IDS_RSS_LINK_UNREACHABLE;
    case FeedFileMissing:
        return IDS_RSS_FILE_MISSING;
    case FeedAuthRequired:
    case FeedAuthCancelled:
        return IDS_RSS_AUTH_FAILED;
    case FeedCancelled:
        return IDS_RSS_CANCELED;
    case FeedNoData:
        return IDS_RSS_NO_DATA;
    case FeedTooLarge:
        return IDS_RSS_TOO_LARGE;
    case FeedTimedOut:
        return IDS_RSS_TIMED_OUT;
    case FeedWriteFailed:
        return IDS_RSS_NOT_SAVED;
    default:
        return IDS_RSS_UNKNOWN_ERROR;
    }
}

} // namespace

// Expands the placeholder path, falls back to the documents' data folder, and creates the folder
// when it is missing. An empty result means that no location was found.
QString GetRSSFolder(QWidget *owner)
{
    const QString text = linkLibrary().g_bPortable ? QStringLiteral("%EXEDIR%/RSS")
                                                   : QStringLiteral("%APPDATA%/Velunor Data/RSS");
    QString path;
    if (!ExpandPathPlaceholders(text, &path, 259)) {
        // Without the desktop's resolver: the data folder of the user's documents.
        const QString data = GetDataFolder();
        path = data.isEmpty() ? QString() : data + QStringLiteral("/RSS");
    }
    // A failed creation is told only when there is an owner window, and the path is returned all
    // the same. Callers without an owner meet the failure when they write.
    if (!path.isEmpty() && !QFileInfo(path).isDir() && !CreateDirectoryPath(path) && owner)
        showFeedMessage(owner, IDS_RSS_FOLDER_ERROR, links::linkString(IDS_RSS_FOLDER_ERROR, { path }),
            IDS_ERROR, pf::ui::MB_ICONERROR);
    return path;
}

// Makes the store without reading headlines, and returns 0 as well when one exists already.
// Callers must test m_loaded before they rely on its items.
int CSF_Node::EnsureFeedStore()
{
    if (!isFeedNode(m_wType))
        return FeedNothingToWrite;
    // m_cs has to be recursive: GetFeed, LoadFeedFile and others call this while they hold it.
    QMutexLocker locker(&m_cs);
    if (!m_pFeed) {
        m_pFeed = std::make_unique<CRSS_Feed>(m_strLocation);
        // In a feed node m_strFeedText is the title, whereas in a container the same field holds
        // the headlines as RSS text.
        m_pFeed->m_title = m_strFeedText;
    }
    return 0;
}

// The file is named by the node's GUID, so changing the node's name or address does not lead to
// another file. An empty result means there is no folder to write to.
QString CSF_Node::GetFeedFilePath(QWidget *owner)
{
    const QString folder = GetRSSFolder(owner);
    if (folder.isEmpty())
        return QString();
    return folder + u'/' + CGuid(m_guidNode).Format() + QStringLiteral(".xml");
}

// Returns the node's store with its headlines read, or null; the node keeps ownership. The create
// argument decides only whether a store may be made: an existing one that is not loaded is read
// either way. For a container no lock is taken here, so the caller holds m_cs, as AddHeadlines
// does.
CRSS_Feed *CSF_Node::GetFeed(QWidget *owner, bool create)
{
    if (isFeedNode(m_wType)) {
        QMutexLocker locker(&m_cs);
        if (!m_pFeed && (!create || EnsureFeedStore() != 0))
            return nullptr;
        if (!m_pFeed->m_loaded) {
            // The null last argument allows LoadFeedFile to turn to the feed's address when the
            // file cannot be used.
            if (LoadFeedFile(owner, false, nullptr) != 0)
                return nullptr;
            // The count in the node record may differ from what the file holds, so it is taken
            // anew once the headlines are in.
            RecountUnread();
        }
        return m_pFeed.get();
    }
    if (isContainerNode(m_wType)) {
        if (!m_pFeed && create) {
            m_pFeed = std::make_unique<CRSS_Feed>();
            // A container has no file: its headlines are parsed from the node's feed text, and
            // PrepareFeedTextForWrite puts them back before the record is stored.
            m_pFeed->ParseText(m_strFeedText);
            // An empty container is still a container that can take headlines.
            m_pFeed->m_loaded = true;
        }
        return m_pFeed.get();
    }
    return nullptr;
}

// Fills the store from the file or, where allowed, through CRSS_Feed::Load. The last argument goes
// both ways: null permits the fallback, a pointer to 0 limits the call to the file, and 1 comes
// back after a successful load.
int CSF_Node::LoadFeedFile(QWidget *owner, bool download, int *downloaded)
{
    QMutexLocker locker(&m_cs);
    if (!m_pFeed) {
        const int made = EnsureFeedStore();
        if (made != 0)
            return made;
    }
    const QString path = GetFeedFilePath(owner);
    bool valid = m_bFeedFileValid != 0;
    // The file is parsed only when the node's flag vouches for it. With the flag at 0 an existing
    // file is not looked at.
    if (valid && !download)
        valid = QFileInfo(path).isFile() && m_pFeed->ParseFile(path) == FeedOk;
    // Example: UpdateFeedNow passes download false and a pointer to 0, so an unusable file skips
    // this block and the method returns -14. GetFeed passes null and comes in here for the same
    // file.
    if (download || (!valid && (!downloaded || *downloaded != 0))) {
        // A fresh store takes the download, so a failure costs nothing.
        CRSS_Feed fresh(m_strLocation);
        if (fresh.Load(LinkFeedHost(), owner, &m_strLocation, m_strFeedUser, m_strFeedPassword, download)
            == FeedOk) {
            // The temporary store carries the node's own title across CopyFrom, so the title stays
            // whatever the downloaded feed calls itself.
            fresh.m_title = m_pFeed->m_title;
            m_pFeed->CopyFrom(&fresh);
            m_pFeed->m_title = fresh.m_title;
            if (downloaded)
                *downloaded = 1;
            valid = !path.isEmpty() && m_pFeed->SaveToFile(path) == FeedOk;
        }
    }
    // -14 says that no usable file stands behind the store. UpdateFeedNow and
    // mergeDownloadedHeadlines accept it and go on; GetFeed and removeHeadlines treat it as a
    // failure.
    if (!valid)
        return -14;
    // Only a change from 0 to 1 can happen here, because the failures have returned above with the
    // flag untouched.
    if (pf::u32(valid) != m_bFeedFileValid) {
        m_bFeedFileValid = valid;
        markTreeDirty();
    }
    return 0;
}

// Loads the known headlines, downloads into a temporary store, merges, saves, recounts and then
// refreshes the views. The result is 1 for success, including nothing new, and 0 for an error; the
// exact code stays in m_lastFeedCode. With quiet no outcome is shown, and with report success is
// shown too.
int CSF_Node::UpdateFeedNow(QWidget *owner, bool quiet, bool report)
{
    int code = 0;
    bool fileLost = false;
    if (!isFeedNode(m_wType)) {
        code = FeedNothingToWrite;
    } else {
        QMutexLocker locker(&m_cs);
        code = EnsureFeedStore();
        const QString path = GetFeedFilePath(owner);
        if (code == 0 && !m_pFeed->m_loaded) {
            const bool exists = QFileInfo(path).isFile();
            // The flag says there is a file but the disk has none. The download below can rebuild
            // it, and the user is told of the loss if the update succeeds.
            fileLost = !exists && m_bFeedFileValid;
            // This is true in every case but the lost file. With the flag at 0 the call below only
            // returns -14, which is accepted, so a feed that was never stored goes straight to the
            // download.
            if ((exists && m_bFeedFileValid) || !m_bFeedFileValid) {
                int noDownload = 0;
                const int loaded = LoadFeedFile(owner, false, &noDownload);
                if (loaded != 0 && loaded != -14)
                    code = loaded;
            }
        }
        if (code == 0) {
            // The download goes into a temporary store: a failure leaves the
            // node's headlines and file as they were.
            CRSS_Feed fresh(m_strLocation);
            code = fresh.LoadAsNew(
                LinkFeedHost(), owner, &m_strLocation, m_strFeedUser, m_strFeedPassword, true);
            // From here on a code of 0 or more is the number of headlines merged in, which the
            // success message shows.
            if (code == 0)
                code = m_pFeed->MergeItems(&fresh);
            // FeedNothingNew leaves the update date, the file and the count as they were, but the
            // store now counts as loaded and the views are still refreshed.
            if (code >= 0 || code == FeedNothingNew) {
                m_pFeed->m_loaded = true;
                if (code >= 0) {
                    m_dtFeedUpdated = m_pFeed->m_updateDate.m_dt;
                    const int saved = path.isEmpty() ? FeedNothingToWrite : m_pFeed->SaveToFile(path);
                    // A failed write left the old file whole: it stays valid,
                    // and the user hears of it.
                    if (saved == FeedWriteFailed)
                        code = FeedWriteFailed;
                    else
                        m_bFeedFileValid = saved == FeedOk;
                    RecountUnread();
                    markTreeDirty();
                }
                for (auto it = m_aViews.rbegin(); it != m_aViews.rend(); ++it)
                    (*it)->NavigatePage();
            }
        }
    }
    m_lastFeedCode = code;
    // The lock has been released by now, so an open message box does not block other users of the
    // node's store.
    if (!quiet && (report || (code < 0 && code != FeedNothingNew))) {
        // Types with bit 0x40, such as 65 (0x41), carry a section's GUID text in m_strName, so the
        // title is shown for them instead.
        const QString name = (m_wType & 0x40) ? m_strTitle : m_strName;
        if (code < 0 && code != FeedNothingNew) {
            const int id = updateErrorText(code);
            showFeedMessage(owner, id, links::linkString(id), IDS_RSS_FEED_ERROR, pf::ui::MB_ICONERROR);
        } else if (fileLost) {
            showFeedMessage(owner, IDS_RSS_FILE_MISSING, links::linkString(IDS_RSS_FILE_MISSING), IDS_SUCCESS,
                pf::ui::MB_ICONINFORMATION);
        } else if (code > 0) {
            showFeedMessage(owner, IDS_RSS_UPDATED,
                links::fillFields(links::linkString(IDS_RSS_UPDATED), { name, QString::number(code) }),
                IDS_SUCCESS, pf::ui::MB_ICONINFORMATION);
        } else {
            showFeedMessage(owner, IDS_RSS_NO_NEW, links::linkString(IDS_RSS_NO_NEW, { name }), IDS_SUCCESS,
                pf::ui::MB_ICONINFORMATION);
        }
    }
    return code >= 0 || code == FeedNothingNew ? 1 : 0;
}

// A negative count asks for the store's own count. When the value changes, the tree is marked
// dirty and the host is asked to redraw the item.
void CSF_Node::SetUnreadCount(int count)
{
    QMutexLocker locker(&m_cs);
    if (count < 0 && m_pFeed)
        count = m_pFeed->GetUnreadCount();
    const pf::u16 t = m_wType & 0xFF;
    const bool feedSide = isFeedNode(t) || isContainerNode(t);
    // With -1 and no store the count is still negative here, so the recorded number stays. Nodes
    // of other types can only be set to 0, and an equal count causes neither a dirty tree nor a
    // host call.
    if (count < 0 || (!feedSide && count != 0) || pf::u32(count) == m_nUnread)
        return;
    m_nUnread = pf::u32(count);
    markTreeDirty();
    // The host shows the count by its display mode, on its own thread.
    const pf::u32 displayMode = linkLibrary().displaySettings[linkfolder::unreadModeWord];
    if (!HostBrowser() || displayMode == 0)
        return;
    pf::shell::IdList self = GetAbsoluteIdList();
    if (self.isNull())
        return;
    const pf::u32 mode = displayMode == 2 ? 1 : 0;
    // The call captures the id list and not the node, so it can run after the node is gone. The
    // host is looked up again because it may have left while the call was queued.
    auto tell = [self, mode]() mutable {
        if (IHostBrowser *host = HostBrowser())
            host->ItemChanged(self.release(), mode);
    };
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        tell();
    else
        QMetaObject::invokeMethod(app, tell, Qt::QueuedConnection);
}

// Without a store there is nothing to count, and the number from the node record stays.
void CSF_Node::RecountUnread()
{
    QMutexLocker locker(&m_cs);
    if (m_pFeed)
        SetUnreadCount(-1);
}

// Reads the headlines if that has not happened yet. When 0 comes back because there is no feed,
// the four counters have not been written, so callers must initialise them.
int CSF_Node::GetFeedCounts(int *newCount, int *unread, int *old, int *important)
{
    if (!isFeedNode(m_wType) && !isContainerNode(m_wType))
        return 0;
    QMutexLocker locker(&m_cs);
    CRSS_Feed *feed = GetFeed(nullptr, true);
    return feed ? feed->GetCounts(newCount, unread, old, important) : 0;
}

// Works only on a store that exists already: a feed nobody has opened returns 0 and its file is
// left alone. A store that exists but is not loaded is read first.
int CSF_Node::MarkAllHeadlines(int read)
{
    QMutexLocker locker(&m_cs);
    if (!m_pFeed)
        return 0;
    if (isFeedNode(m_wType) && !m_pFeed->m_loaded && !GetFeed(nullptr, false))
        return 0;
    const int changed = m_pFeed->SetAllRead(read);
    if (changed) {
        // This mark is what makes UnregisterView write the feed's file when its last view closes.
        m_pFeed->m_modified = true;
        SetUnreadCount(-1);
    }
    return changed;
}

void CSF_Node::PrepareFeedTextForWrite()
{
    // A container without a store was never parsed, so its feed text is still the stored one and
    // must not be replaced. A failed WriteRss keeps the old text as well.
    if (!isContainerNode(m_wType) || !m_pFeed)
        return;
    QString text;
    if (m_pFeed->WriteRss(&text, true))
        m_strFeedText = text;
}

// A view that is not registered is ignored. Containers are not written here, since their headlines
// travel in the tree record.
void CSF_Node::UnregisterView(ILinkNodeView *view)
{
    QMutexLocker locker(&m_cs);
    const auto it = std::find(m_aViews.begin(), m_aViews.end(), view);
    if (it == m_aViews.end())
        return;
    m_aViews.erase(it);
    // The feed's headlines reach the disk when the last view that could change them closes.
    if (m_aViews.empty() && isFeedNode(m_wType) && m_pFeed && m_pFeed->m_modified)
        writeStoreFile(this);
}

// With an open store the headlines leave the memory copy and the views are refreshed. Without one,
// a temporary store is loaded, emptied, written to the file and dropped again.
int CSF_Node::DeleteAllHeadlines()
{
    if (!isFeedNode(m_wType))
        return 0;
    bool refresh = false;
    int deleted = 0;
    {
        QMutexLocker locker(&m_cs);
        // This must be noted before GetFeed, which creates the store and would make every node
        // look as if it had one.
        const bool existed = m_pFeed != nullptr;
        CRSS_Feed *feed = GetFeed(nullptr, true);
        if (feed) {
            // Going from the end keeps the remaining indexes right: with three items 2, 1 and 0
            // are removed, and no removal shifts an item still to come.
            for (auto i = qsizetype(feed->m_items.size()); i > 0; --i)
                if (feed->RemoveItemAt(i - 1) == 0)
                    ++deleted;
        }
        if (!existed) {
            if (deleted) {
                writeStoreFile(this);
                RecountUnread();
            }
            m_pFeed.reset();
        } else if (deleted) {
            RecountUnread();
            refresh = true;
        }
    }
    // Done outside the block, so that the views are called without m_cs held.
    if (refresh)
        refreshHeadlineViews();
    return deleted;
}

// Gives the headline to the container and returns 1 only when it was taken. With markChanged false
// it is added without marking the tree or refreshing the views.
int CSF_Node::AddHeadlineToContainer(
    std::unique_ptr<CRSS_Item> headline, bool markChanged, ILinkNodeView *view)
{
    if (!isContainerNode(m_wType) || !headline)
        return 0;
    QMutexLocker locker(&m_cs);
    CRSS_Feed *feed = GetFeed(nullptr, true);
    if (!feed)
        return 0;
    // The replace question belongs to the view's headline list.
    QWidget *owner = view ? view->HeadlineWindow() : nullptr;
    // AddItem empties the pointer when it takes the headline over. A pointer that is still set
    // means the headline was not taken, and it is freed on return.
    if (feed->AddItem(headline, owner, LinkFeedHost().replaceConfirm()) <= 0 || headline)
        return 0;
    // Recounted, so a replaced headline does not count twice.
    RecountUnread();
    if (markChanged) {
        feed->m_modified = true;
        markTreeDirty();
        for (auto it = m_aViews.rbegin(); it != m_aViews.rend(); ++it)
            (*it)->NavigatePage();
        if (view)
            view->OnHeadlinesChanged();
    }
    feed->m_loaded = true;
    return 1;
}

// The untyped pointer must lead to an array of count QByteArray objects, each one packed headline.
// E_FAIL also comes back when not one headline was added, for instance with a count of 0.
pf::HResult CSF_Node::AddHeadlines(const void *records, pf::u32 count)
{
    if (!isContainerNode(m_wType) || !records)
        return pf::E_FAIL;
    const auto *blocks = static_cast<const QByteArray *>(records);
    // The blocks are unpacked into a local store before the lock is taken, so m_cs covers only the
    // merge.
    CRSS_Feed fresh;
    for (pf::u32 i = 0; i < count; ++i) {
        auto item = std::make_unique<CRSS_Item>();
        item->UnpackHeadline(blocks[i]);
        fresh.m_items.push_back(std::move(item));
    }
    QMutexLocker locker(&m_cs);
    CRSS_Feed *feed = GetFeed(nullptr, true);
    if (!feed)
        return pf::E_FAIL;
    // Equal headlines ask before they replace; the state bits start afresh.
    if (feed->AddItems(&fresh, 0xFF, nullptr, LinkFeedHost().replaceConfirm()) <= 0)
        return pf::E_FAIL;
    feed->m_loaded = true;
    feed->m_modified = true;
    RecountUnread();
    markTreeDirty();
    // NavigatePage may lead back into this node or change the list of views, so the loop runs over
    // a copy and without the lock.
    const std::vector<ILinkNodeView *> views = m_aViews;
    locker.unlock();
    for (auto it = views.rbegin(); it != views.rend(); ++it)
        (*it)->NavigatePage();
    return pf::S_OK;
}

// The title and link only prefill the dialog. If it is cancelled, the new item is freed and 0 is
// returned.
int CSF_Node::AddHeadlineByDialog(
    QWidget *owner, ILinkNodeView *view, const QString &title, const QString &link)
{
    if (!isContainerNode(m_wType))
        return 0;
    auto item = std::make_unique<CRSS_Item>();
    item->title() = title;
    item->link() = link;
    if (!LinkFeedChoices().newHeadline(owner, item.get()))
        return 0;
    // Set after the dialog, so the date is the moment of adding and no state bits set before
    // remain.
    item->received.setNow();
    item->flags = 0;
    return AddHeadlineToContainer(std::move(item), true, view);
}

int CSF_Node::ExportContainerHeadlines(const std::vector<CRSS_Item *> *selected)
{
    if (!isContainerNode(m_wType))
        return 0;
    return LinkFeedChoices().exportContainer(this, MarkedHeadlinesCopy(selected)) ? 1 : 0;
}

// Returns a copy of the store in which mergeMark tells the chosen headlines from the rest. The
// exporter can work on it without holding the node's lock.
CRSS_Feed CSF_Node::MarkedHeadlinesCopy(const std::vector<CRSS_Item *> *selected)
{
    CRSS_Feed copy;
    {
        // The selection points into the store: it is read under the lock.
        QMutexLocker locker(&m_cs);
        const CRSS_Feed *store = GetFeed(nullptr, true);
        if (store)
            copy = *store;
        // No selection, whether null or empty, means all headlines.
        const bool all = !selected || selected->empty();
        for (const auto &item : copy.m_items) {
            if (!item)
                continue;
            // The copy's items have other addresses than the selected ones, so they are matched by
            // content. With one of three headlines chosen one item is marked; a second item equal
            // to it would be marked too.
            item->mergeMark = all
                || std::any_of(selected->begin(), selected->end(),
                    [&](const CRSS_Item *chosen) { return chosen && chosen->IsEqual(*item); });
        }
    }
    copy.m_loaded = true;
    return copy;
}

// Returns 1 only when new credentials were stored. Unchanged ones are not asked about, and a
// refusal keeps the old ones.
int CSF_Node::ConfirmFeedCredentials(const QString &user, const QString &password)
{
    if (user == m_strFeedUser && password == m_strFeedPassword)
        return 0;
    if (showFeedMessage(nullptr, IDS_RSS_SAVE_AUTH, links::linkString(IDS_RSS_SAVE_AUTH),
            IDS_RSS_SAVE_AUTH_CAPTION, pf::ui::MB_YESNO | pf::ui::MB_ICONQUESTION)
        != pf::ui::IDYES)
        return 0;
    m_strFeedUser = user;
    m_strFeedPassword = password;
    // Either part alone is enough to turn authentication on; clearing both turns it off.
    m_bFeedAuth = !user.isEmpty() || !password.isEmpty();
    markTreeDirty();
    return 1;
}

int CSF_Node::IsDesktopSectionFeed()
{
    const pf::u16 t = m_wType & 0xFF;
    if (t != 65 && t != 66 && t != 74)
        return 0;
    LinkModule *m = module();
    if (!m || !m->g_pHostBrowser)
        return 0;
    // A feed-side node is named by its section's GUID text.
    return m->g_pHostBrowser->HasSection(QStringLiteral("VD_Sections"), m_strName) == pf::S_OK ? 1 : 0;
}

// ---- what the feed services use

QString CSF_Node::feedNodeKey() const
{
    return CGuid(m_guidNode).Format();
}

// Hands out copies taken together under the lock, so a download can run without m_cs and does not
// mix an old address with a new password.
FeedNodeRequest CSF_Node::feedRequest()
{
    QMutexLocker locker(&m_cs);
    return { m_strLocation, m_strFeedUser, m_strFeedPassword };
}

// Returns 0 for a feed without a valid update date.
double CSF_Node::feedLastUpdate()
{
    QMutexLocker locker(&m_cs);
    return m_dtFeedUpdated.status == pf::OleDate::valid ? m_dtFeedUpdated.date : 0;
}

void CSF_Node::setFeedLastUpdate(double when)
{
    QMutexLocker locker(&m_cs);
    m_dtFeedUpdated = { pf::OleDate::valid, when };
    markTreeDirty();
}

// The counterpart of UpdateFeedNow for headlines that are downloaded already. It returns the
// merged count, FeedNothingNew or an error code. A node without a store gets one only for the
// duration of the call.
int CSF_Node::mergeDownloadedHeadlines(CRSS_Feed &fresh)
{
    if (!isFeedNode(m_wType))
        return FeedNothingToWrite;
    QMutexLocker locker(&m_cs);
    const bool hadStore = m_pFeed != nullptr;
    int merged = EnsureFeedStore();
    if (merged == 0 && !m_pFeed->m_loaded) {
        // The stored headlines first, so the merge tells new from known; a
        // feed never read has none (-14) and takes the download as it is.
        int noDownload = 0;
        const int read = LoadFeedFile(nullptr, false, &noDownload);
        if (read != 0 && read != -14)
            merged = read;
    }
    if (merged == 0) {
        merged = m_pFeed->MergeItems(&fresh);
        if (merged >= 0 || merged == FeedNothingNew) {
            m_pFeed->m_loaded = true;
            m_dtFeedUpdated = m_pFeed->m_updateDate.m_dt;
            markTreeDirty();
            RecountUnread();
        }
    }
    if (!hadStore && m_pFeed) {
        // With FeedNothingNew there is nothing to add to the file, so it is not written. The write
        // has to come before the reset, because it reads the store.
        if (merged >= 0)
            writeStoreFile(this);
        m_pFeed.reset();
    }
    return merged;
}

// Removes the headlines the predicate picks and returns how many went. The second argument tells
// the caller that a store was open already, so views may need a refresh; it is not set for nodes
// of other types.
int CSF_Node::removeHeadlines(const std::function<bool(const CRSS_Item &)> &isOld, bool *viewsHoldStore)
{
    if (!isFeedNode(m_wType))
        return 0;
    QMutexLocker locker(&m_cs);
    const bool hadStore = m_pFeed != nullptr;
    if (viewsHoldStore)
        *viewsHoldStore = hadStore;
    int noDownload = 0;
    // Unlike in a merge, -14 ends the work here, since without stored headlines there is nothing
    // to remove. A store made for this call is dropped again.
    if (EnsureFeedStore() != 0 || (!m_pFeed->m_loaded && LoadFeedFile(nullptr, false, &noDownload) != 0)) {
        if (!hadStore)
            m_pFeed.reset();
        return 0;
    }
    int removed = 0;
    for (auto i = qsizetype(m_pFeed->m_items.size()); i > 0; --i) {
        const CRSS_Item *item = m_pFeed->m_items[size_t(i - 1)].get();
        if (item && isOld(*item) && m_pFeed->RemoveItemAt(i - 1) == 0)
            ++removed;
    }
    if (removed)
        RecountUnread();
    if (!hadStore) {
        if (removed)
            writeStoreFile(this);
        m_pFeed.reset();
    }
    return removed;
}

void CSF_Node::refreshHeadlineViews()
{
    QMutexLocker locker(&m_cs);
    // The copy lets a view unregister itself while it is being refreshed.
    const std::vector<ILinkNodeView *> views = m_aViews;
    locker.unlock();
    for (auto it = views.rbegin(); it != views.rend(); ++it)
        (*it)->NavigatePage();
}

// Walks the nodes from this one down, depth first with its own stack, and adds the packed matches
// to the result. Returns the number of headlines found.
int CSF_Node::SearchHeadlines(const LinkSearchRequest &request, LinkSearchResult *result)
{
    HeadlineSearchCriteria criteria;
    criteria.text = QString::fromUtf8(request.text ? request.text : "");
    criteria.fields = request.textFlags;
    criteria.unreadOnly = request.unreadOnly;
    criteria.dateKind = request.dateKind;
    criteria.comparison = request.dateCompare;
    criteria.date1 = request.date1;
    criteria.date2 = request.date2;
    // No text with no date condition (only unread): every headline passes
    // the text test.
    const HeadlineMatcher matcher = [&request, &criteria](const QString &text, int) {
        if (criteria.text.isEmpty())
            return 0;
        if (request.match)
            return request.match(request.matchContext, text.toUtf8().constData());
        return text.contains(criteria.text, Qt::CaseInsensitive) ? 0 : 1;
    };
    const auto cancelled = [&request] { return request.cancel && request.cancel->load() != 0; };

    // The root keeps the stores read here for the next search.
    NodeData *top = this;
    while (top->parent())
        top = top->parent();
    // If the topmost node is not a CSF_Top, the search runs without the cache and reads each
    // closed feed's file anew.
    auto *root = dynamic_cast<CSF_Top *>(fromData(top));
    HeadlineStoreCache *stores = root ? &root->headlineStores() : nullptr;

    int found = 0;
    std::vector<NodeData *> stack { this };
    while (!stack.empty() && !cancelled()) {
        NodeData *n = stack.back();
        stack.pop_back();
        CSF_Node *node = fromData(n);
        const pf::u16 type = n->type() & 0xFF;
        // Bit 8 of the mask asks for feeds and bit 16 for containers, so 24 searches both.
        const bool feed = isFeedNode(type) && (request.kindMask & 8);
        const bool container = isContainerNode(type) && (request.kindMask & 16);
        if (node && (feed || container)) {
            ++result->visitedFeeds;
            QList<QByteArray> blocks;
            if (!node->searchOwnHeadlines(criteria, matcher, &blocks, stores))
                ++result->missingFeedFiles;
            for (QByteArray &b : blocks)
                result->headlines.push_back(std::move(b));
            found += int(blocks.size());
        }
        // The start node is always expanded. Without subfolders the search therefore covers it and
        // its direct children, but nothing deeper.
        if (n == this || request.subfolders) {
            const auto &kids = n->children();
            // Pushed in reverse so that they are popped in tree order: for children A and B, B
            // goes in first and A is searched first.
            for (auto it = kids.rbegin(); it != kids.rend(); ++it)
                stack.push_back(*it);
        }
    }
    return found;
}

// Takes the headlines from the first source at hand: the container's text, an open and loaded
// store, the cache, or the file. Returns false when none of them can be used.
bool CSF_Node::searchOwnHeadlines(const HeadlineSearchCriteria &criteria, const HeadlineMatcher &matcher,
    QList<QByteArray> *out, HeadlineStoreCache *stores)
{
    QMutexLocker locker(&m_cs);
    const bool hadStore = m_pFeed != nullptr;
    bool usable = true;
    if (isContainerNode(m_wType)) {
        // Containers keep their headlines in the tree itself (their text).
        usable = GetFeed(nullptr, true) != nullptr;
    } else if (!hadStore || !m_pFeed->m_loaded) {
        const QString path = GetFeedFilePath(nullptr);
        if (!hadStore && stores) {
            if (const std::shared_ptr<const CRSS_Feed> kept = stores->find(path)) {
                kept->FindHeadlines(criteria, matcher, out, GetFullPath());
                return true;
            }
        }
        // The stamp is taken before the file is read, so a write in between cannot give the older
        // headlines the newer stamp.
        const HeadlineStoreCache::Stamp stamp = HeadlineStoreCache::stampOf(path);
        int noDownload = 0;
        usable = stamp.valid() && EnsureFeedStore() == 0 && LoadFeedFile(nullptr, false, &noDownload) == 0;
        if (usable && !hadStore && stores) {
            // The store made for the search leaves the node for the cache.
            std::shared_ptr<const CRSS_Feed> read(std::move(m_pFeed));
            read->FindHeadlines(criteria, matcher, out, GetFullPath());
            stores->keep(path, stamp, std::move(read));
            return true;
        }
    }
    if (usable)
        m_pFeed->FindHeadlines(criteria, matcher, out, GetFullPath());
    // A store made only for the search goes again.
    if (!hadStore)
        m_pFeed.reset();
    return usable;
}

void CSF_Node::OnChildLeaving(NodeData *child)
{
    // The services are given pointers to the nodes, so the whole subtree is taken out of them
    // before it leaves the tree.
    UnregisterSubtreeFeeds(child);
    // The logins its links used are no longer used by them.
    const std::function<void(NodeData *)> forget = [&forget](NodeData *node) {
        TellLoginUse(node->m_guidLogin, false);
        for (NodeData *c : node->children())
            forget(c);
    };
    if (child)
        forget(child);
}

// ---- the feed services over the tree

namespace {

// Visits a node before its children and skips those without a folder object. The visitor must not
// change the child lists, because the loop runs over them directly.
void walkFeeds(NodeData *node, const std::function<void(CSF_Node *)> &visit)
{
    if (!node)
        return;
    if (isFeedNode(node->type()))
        if (CSF_Node *feed = CSF_Node::fromData(node))
            visit(feed);
    for (NodeData *child : node->children())
        walkFeeds(child, visit);
}

} // namespace

// Without a module the answer is no, so nothing is removed unasked. No is also the default button.
int ConfirmOldHeadlineRemoval(bool *dontShowAgain)
{
    LinkModule *m = module();
    if (!m)
        return pf::ui::IDNO;
    pf::UserPrompt prompt;
    prompt.textId = IDS_REMOVE_OLD_START;
    prompt.text = links::linkString(IDS_REMOVE_OLD_START);
    prompt.captionId = IDS_CONFIRM_OPERATION;
    prompt.caption = LoadResString(IDS_CONFIRM_OPERATION);
    prompt.style = pf::ui::MB_YESNO | pf::ui::MB_DEFBUTTON2;
    return m->prompts.askDontShow(prompt, dontShowAgain);
}

namespace {
// The started library's feed services; null before its start and after its
// end, when no download runs and no feed is registered.
FeedServices *libraryFeedServices()
{
    return linkLibrary().feedServices.get();
}
} // namespace

void RegisterSubtreeFeeds(NodeData *node, bool withRemoval)
{
    FeedServices *services = libraryFeedServices();
    // Before the start there is nothing to do, since StartFeedServices registers every feed of the
    // tree itself.
    if (!services || !services->update.IsStarted())
        return;
    walkFeeds(node, [&](CSF_Node *feed) {
        services->update.Register(feed);
        if (withRemoval)
            services->clearOld.Register(feed);
    });
}

void UnregisterSubtreeFeeds(NodeData *node)
{
    FeedServices *services = libraryFeedServices();
    // Does not ask whether the services are started, and takes the feeds out of both services
    // whatever they were registered with.
    if (!services)
        return;
    walkFeeds(node, [&](CSF_Node *feed) {
        services->update.Unregister(feed);
        services->clearOld.Unregister(feed);
    });
}

void StartFeedServices(CSF_Node *root)
{
    FeedServices *services = libraryFeedServices();
    // A return of 0 from the update service means it did not start; then no feed is registered and
    // the removal service stays idle too.
    if (!root || !services || services->update.Start(LinkFeedHost()) == 0)
        return;
    int feeds = 0;
    walkFeeds(root, [&](CSF_Node *feed) {
        ++feeds;
        services->update.Register(feed);
        services->clearOld.Register(feed);
    });
    // Started last, because it needs the number of feeds and should find them registered.
    services->clearOld.Start(feeds, ConfirmOldHeadlineRemoval);
}

void StopFeedServices()
{
    if (FeedServices *services = libraryFeedServices()) {
        services->update.Stop();
        services->clearOld.Stop();
    }
}

// With ask the dialog's answer picks the scope, and the method calls itself with ask false so that
// the question comes once. Without ask it updates this node now or only marks it for a refresh,
// then goes down when recurse is set.
void CSF_Node::UpdateFeeds(QWidget *owner, bool recurse, bool ask, bool now, bool report)
{
    if (ask) {
        switch (LinkFeedChoices().updateAllFeeds(owner, this)) {
        case 3:
            UpdateFeedNow(owner, recurse, report);
            return;
        case 4: {
            // A single feed below is updated at once rather than scheduled.
            int feeds = 0;
            CountItems(false, nullptr, nullptr, nullptr, &feeds, nullptr, nullptr, nullptr, nullptr, true);
            // Example: one feed below, hidden ones included, gives true and downloads directly;
            // five give false and are only marked. This node itself is not part of this choice.
            now = feeds == 1;
            for (NodeData *child : children())
                if (CSF_Node *c = fromData(child))
                    c->UpdateFeeds(owner, true, false, now, report);
            break;
        }
        case 5:
            UpdateFeeds(owner, true, false, false, report);
            break;
        case 6: {
            if (CheckInternetConnection(owner, QString()) != 2)
                return;
            // This choice covers the whole tree, so the walk starts again from the topmost node.
            NodeData *top = this;
            while (top->parent())
                top = top->parent();
            if (CSF_Node *root = fromData(top))
                root->UpdateFeeds(owner, true, false, false, report);
            break;
        }
        default:
            return;
        }
        // Set after the nodes were marked, and left out when the single feed was updated on the
        // spot.
        if (FeedServices *services = libraryFeedServices(); services && !now)
            services->update.SetRefreshAll(true);
        return;
    }
    if (now)
        UpdateFeedNow(owner, false, report);
    else
        m_bForceRefresh = isFeedNode(m_wType);
    if (recurse) {
        for (NodeData *child : children())
            if (CSF_Node *c = fromData(child))
                c->UpdateFeeds(owner, true, false, now, report);
    }
}

// With a dialogId of 0 nothing is asked, and recurse and ageClass count as passed. Otherwise the
// dialog replaces both.
void CSF_Node::RemoveOldHeadlines(QWidget *owner, bool recurse, int dialogId, int ageClass)
{
    int scope = 3;
    if (dialogId) {
        if (!LinkFeedChoices().removeOldHeadlines(owner, this, dialogId, &scope, &ageClass))
            return;
        // Scope 3 is this node alone, 4 only the nodes below, and 5 both, as the test before
        // ClearOldHeadlines shows.
        recurse = scope == 4 || scope == 5;
    }
    // The age class runs from -1 to 7; a value outside ends the call before a headline is touched.
    if (ageClass < -1 || ageClass > 7)
        return;
    FeedServices *services = libraryFeedServices();
    if (services && isFeedNode(m_wType) && (scope == 3 || scope == 5))
        services->clearOld.ClearOldHeadlines(this, ageClass, false);
    if (recurse) {
        for (NodeData *child : children())
            if (CSF_Node *c = fromData(child))
                c->RemoveOldHeadlines(owner, true, 0, ageClass);
    }
}

// Clears the refresh marks of this node and, with recurse, of those below. A confirmed stop also
// aborts running downloads; without ask only the refresh of all feeds is called off.
void CSF_Node::StopFeedUpdates(QWidget *owner, bool recurse, bool ask)
{
    if (ask) {
        LinkModule *m = module();
        if (!m)
            return;
        pf::UserPrompt prompt;
        prompt.textId = IDS_STOP_UPDATING_ALL;
        prompt.text = links::linkString(IDS_STOP_UPDATING_ALL);
        prompt.captionId = IDS_BOOKMARK;
        prompt.caption = LoadResString(IDS_BOOKMARK);
        prompt.owner = owner;
        if (!m->prompts.askYesNo(prompt))
            return;
    }
    if (FeedServices *services = libraryFeedServices()) {
        services->update.SetRefreshAll(false);
        if (ask)
            services->update.AbortDownloads();
    }
    m_bForceRefresh = false;
    if (recurse) {
        for (NodeData *child : children())
            if (CSF_Node *c = fromData(child))
                c->StopFeedUpdates(owner, true, false);
    }
}

bool IsRefreshingAllFeeds()
{
    const FeedServices *services = libraryFeedServices();
    return services && services->update.IsRefreshingAll();
}

// Any node of the tree will do, since the walk starts at its topmost ancestor. With null only the
// notification window is recoloured.
void RecolourFeedViews(NodeData *anyNode)
{
    NodeData *top = anyNode;
    while (top && top->parent())
        top = top->parent();
    const std::function<void(NodeData *)> walk = [&](NodeData *node) {
        if (CSF_Node *n = CSF_Node::fromData(node)) {
            const pf::u16 t = n->type() & 0xFF;
            if (links::isFeedType(t) || links::isContainerType(t))
                for (ILinkNodeView *view : n->views())
                    view->RedrawHeadlines();
        }
        for (NodeData *child : node->children())
            walk(child);
    };
    if (top)
        walk(top);
    if (FeedServices *services = libraryFeedServices())
        if (IFeedNotifyWindow *window = services->update.notifyWindow())
            window->Recolour();
}
