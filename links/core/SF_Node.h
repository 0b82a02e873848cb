#pragma once
// CSF_Node, the node folder object: one node of the links tree
// that is the node record (NodeData), the shell folder (IPersistFolder,
// IShellFolder) and the desktop's partner (ILinkFolder, ILinkItemAccess),
// with one reference count that starts at 0. The folder classes derive from
// it: CSF_Folder (link folders), CSF_Top (the root), CSF_Virt (virtual
// folders).
//
// Lists handed in are trusted only as far as IdList::parse vouches: every own
// item is read through the bounded accessors of LinkItemId.h, so a hostile
// item gives a failure code, never a read outside it.
//
// Errors: HRESULTs and the library's small result codes; messages through the
// host's prompts (LinkUtilities.h). Threading: the tree's thread.

#include "interfaces/ILinkFolder.h"
#include "interfaces/ILinkItemAccess.h"
#include "links/core/NodeData.h"
#include "links/feeds/FeedNode.h"
#include "platform/shell/IPersistFolder.h"
#include "platform/shell/IShellFolder.h"

#include "links/feeds/RSS_Feed.h"

#include <QHash>
#include <QPoint>
#include <QRecursiveMutex>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class CRSS_Feed;

// The item a new child is made from (the sheets' item source).
struct NewItemSource
{
    QString name, comment, location, script, title, feedText;
    pf::Guid icon {};
    pf::Guid login {};
    double created = 0;
    double modified = 0;
    // The feed pages' values (feeds and queries).
    bool hasFeedSettings = false;
    pf::u32 interval = 0, keep = 0, useAuthentication = 0;
    QString user, password;
    // A container's channel.
    std::optional<CRSS_Channel> containerChannel;
    // A playback folder's recorded block.
    QByteArray recorded;
    // Headlines the new feed or container starts with (not owned; none).
    const CRSS_Feed *feedStore = nullptr;
};

// What a property sheet hands a node it edits (the sheet's node values).
struct NodeProperties
{
    pf::u16 type = 0;
    QString name, comment, location, script, title, frames;
    pf::Guid icon {};
    pf::Guid login {};
    // The feed pages' values (feeds and queries only).
    bool hasFeedSettings = false;
    pf::u32 interval = 0, keep = 0, useAuthentication = 0;
    QString user, password;
    // A container's channel (containers only).
    std::optional<CRSS_Channel> containerChannel;
    // A playback folder's rewritten recorded block (playback folders only).
    std::optional<QByteArray> recorded;
};

class CRSS_Item;
class ILinkNodeView;
class ITreeProgress;
struct FolderFormatBlock;
namespace pf::dnd {
class IDataObject;
class IEnumFORMATETC;
} // namespace pf::dnd

// A drop or paste on a node: the window it happened over (none for a
// paste), the key state (MK_*; bit 31 a caller's mark), the effect, the
// screen point, the chosen format and the data.
struct LinkDrop
{
    QWidget *owner = nullptr;
    pf::u32 keyState = 0;
    pf::u32 effect = 0;
    QPoint screen;
    pf::u32 format = 0;
    pf::dnd::IDataObject *data = nullptr;
    bool paste = false;
};

// The feed folder of headline files (made when missing; the failure is told
// over an owner window). Its path is returned also when it could not be made.
QString GetRSSFolder(QWidget *owner);

class CSF_Node : public NodeData,
                 public pf::shell::IPersistFolder,
                 public pf::shell::IShellFolder,
                 public ILinkFolder,
                 public ILinkItemAccess,
                 public IFeedNode
{
public:
    explicit CSF_Node(pf::u16 type);
    ~CSF_Node() override;

    // The object's identity (its IUnknown).
    pf::IUnknown *identity() { return static_cast<pf::shell::IShellFolder *>(this); }
    static CSF_Node *fromData(NodeData *node);

    // IUnknown, shared by the four tables.
    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::u32 AddRef() override;
    pf::u32 Release() override;
    void retain() override { AddRef(); }
    void release() override { Release(); }
    pf::u32 refCount() const { return m_cRef.load(); }

    // IPersistFolder
    pf::HResult GetClassID(pf::Guid *clsid) override;
    pf::HResult Initialize(const pf::u8 *absoluteList) override;

    // IShellFolder
    pf::HResult ParseDisplayName(QWidget *owner, const QString &name, pf::u32 *eaten, pf::shell::IdList *out,
        pf::u32 *attributes) override;
    pf::HResult EnumObjects(QWidget *owner, pf::u32 shcontf, pf::shell::IEnumIDList **out) override;
    pf::HResult BindToObject(const pf::u8 *list, const pf::Guid &iid, void **out) override;
    pf::HResult BindToStorage(const pf::u8 *list, const pf::Guid &iid, void **out) override;
    pf::HResult CompareIDs(pf::i64 lParam, const pf::u8 *a, const pf::u8 *b) override;
    pf::HResult CreateViewObject(QWidget *owner, const pf::Guid &iid, void **out) override;
    pf::HResult GetAttributesOf(pf::u32 count, const pf::u8 *const *lists, pf::u32 *inOut) override;
    pf::HResult GetUIObjectOf(
        QWidget *owner, pf::u32 count, const pf::u8 *const *lists, const pf::Guid &iid, void **out) override;
    pf::HResult GetDisplayNameOf(const pf::u8 *list, pf::u32 shgdn, pf::shell::StrRet *name) override;
    pf::HResult SetNameOf(QWidget *owner, const pf::u8 *list, const QString &name, pf::u32 shgdn,
        pf::shell::IdList *out) override;

    // ILinkFolder
    pf::u32 GetItemKind() override;
    pf::HResult GetLocationText(char *buffer, pf::u32 *size) override;
    pf::HResult GetTargetIdList(const pf::u8 *item, pf::shell::IdList *out) override;
    pf::HResult Reserved4(void *) override { return pf::E_NOTIMPL; }
    pf::i32 AddItem(
        pf::u32 kind, const char *name, const char *text, const char *extra, QWidget *owner) override;
    pf::i32 RunImportExportWizard(pf::u32 flags) override;
    // The wizard for the library's own menus and views at the start page
    // (-1: its first); 0 shown, 1 refused.
    pf::i32 OpenImportExportWizard(int startPage);
    pf::HResult Command(pf::u32 code, void *argument, void *reserved) override;
    pf::HResult Reserved8(void *, void *) override { return pf::E_NOTIMPL; }
    pf::HResult Reserved9(void *, void *) override { return pf::E_NOTIMPL; }
    pf::HResult Reserved10(void *, void *, void *) override { return pf::E_NOTIMPL; }
    pf::HResult Reserved11(void *, void *, void *) override { return pf::E_NOTIMPL; }
    pf::HResult AttachHost(pf::IUnknown *host, pf::u32 flags) override;
    pf::HResult GetDisplaySettings(pf::u32 *block) override;
    pf::HResult SetDisplaySettings(const pf::u32 *block) override;

    // ILinkItemAccess
    pf::HResult Reserved1() override { return pf::E_NOTIMPL; }
    pf::HResult AddItemFromSource(const LinkItemSource *source) override;
    pf::HResult EnumLocations(const char *prefix, LocationCallback callback, void *userData) override;
    pf::HResult ReplaceLocationPrefix(const char *oldPrefix, const char *newPrefix) override;
    pf::HResult GetItemText(const pf::u8 *list, char *buffer, pf::u32 length) override;
    pf::HResult QueryCommandState(pf::u32 code, pf::IUnknown *view, bool *enabled, bool *checked) override;
    pf::HResult DoCommand(pf::u32 code, pf::IUnknown *view, pf::i64 argument) override;
    pf::HResult Search(const LinkSearchRequest *request, LinkSearchResult *result) override;
    pf::HResult FindByPath(const char *path, pf::shell::IdList *out) override;
    pf::HResult AddHeadlines(const void *records, pf::u32 count) override;
    pf::HResult SelectHeadline(pf::IUnknown *view, const char *title) override;

    // Own operations.
    bool AddChild(NodeData *child, int depth, ITreeProgress *progress, bool scheduleFeeds) override;
    bool ConfirmDelete(const std::vector<pf::shell::IdList> &items, QWidget *owner);
    // Takes the named children out after the question (with `confirm`),
    // saving once at the end; false when nothing was taken out.
    bool RemoveItems(const std::vector<pf::shell::IdList> &items, QWidget *owner, bool confirm);
    // The views that show the node (not referenced: a view leaves before it goes).
    void RegisterView(ILinkNodeView *view);
    void UnregisterView(ILinkNodeView *view);
    const std::vector<ILinkNodeView *> &views() const { return m_aViews; }
    int CreateNewItem(pf::u16 type, QWidget *owner, const QString &name, const QString &location,
        const QString &script, const QString &frames, pf::u32 flags);
    // The kept own item (a single-item list), built on first need.
    const pf::shell::IdList &GetItemId();
    virtual pf::shell::IdList GetAbsoluteIdList();
    virtual int RebuildItemIds(bool requireHost);
    bool IsItemListBuilt() const { return m_bChildrenBuilt; }
    void ClearItemList();
    // The kept item IDs go and the next listing builds them again.
    void ForgetItemList()
    {
        ClearItemList();
        m_bChildrenBuilt = false;
    }
    const std::vector<pf::shell::IdList> &childIds() const { return m_aChildIds; }
    void NotifyShellChange(const pf::u8 *newId, const pf::u8 *oldId, pf::u32 event, pf::u32 flags);
    // 0 added, 1 refused, 2 too deep, 3 name clash, 4 no object.
    int AddChildFromSource(QWidget *owner, const NewItemSource &source, pf::u16 type, bool renameOnClash,
        bool save, bool notify, bool reportDepth);
    void ReplaceChildItemId(const pf::u8 *newId, const pf::u8 *oldId, pf::u32 event);
    // Takes what the sheet changed, saves and tells the shell; the old
    // values come back when the host does not save. 0 when refused (a
    // sibling has the name: message 112) or not saved.
    virtual int ApplyProperties(QWidget *owner, const NodeProperties &values);
    // The node's own property sheet (the root's for the root; only the feed
    // pages with feedOnly); 0 when none can be shown.
    int ShowNodeProperties(QWidget *owner, bool feedOnly);
    virtual int RefreshOwnItemId(int flag, pf::u16 newType);
    virtual int Rename(const QString &newName);
    int RenameChild(const pf::u8 *childId, const QString &newName);
    bool RemoveChild(NodeData *child, bool includeHidden, bool queueFiles);
    // The first child of the name (any case) taken out with the login and
    // feed list clean-up, its headline file kept; false when none.
    bool RemoveChildByName(const QString &name);
    // Every child item named as newId (any case) moved from the child item
    // list to the replaced list; false when none was.
    bool ForgetReplacedItems(const pf::u8 *newId);
    const std::vector<pf::shell::IdList> &replacedItems() const { return m_aReplaced; }
    void ClearReplacedItems() { m_aReplaced.clear(); }
    // The first name no child carries (any case), for the base ("Folder"
    // when empty): the base, "Copy of " base, "Copy (2) of " base, ...
    QString MakeUniqueChildName(const QString &base) const;
    // Takes the named child out with its item, saves and tells the shell.
    bool RemoveItem(const QString &name, bool save);
    int ReplacePathPrefix(const QString &oldPrefix, const QString &newPrefix, bool save);
    int SearchLinks(const LinkSearchRequest &request, const QString &text, LinkSearchResult *result);
    // Kind 3: the headlines of this node's feeds and containers (and, with
    // the subfolders flag, those below) that meet the request, packed into
    // the result with the node's path; the number found. A feed whose
    // headline file is missing or unreadable counts as missing and is never
    // downloaded here. Safe on a worker: each store is used under its lock.
    int SearchHeadlines(const LinkSearchRequest &request, LinkSearchResult *result);
    // The unread total of the subtree (own count included, stored counts).
    pf::u32 GetUnreadCount() const;

    // FindChildByName through an index of the child names (kept while the
    // child list is unchanged), so naming a child costs no walk of the list.
    NodeData *findChild(const QString &name);

    // A valid node name: 1 to 64 characters without < > : " / \ |.
    static bool IsValidName(const QString &name);

    // --- drag and drop and the clipboard (TreeOperations.cpp; the link
    // folders' and the root's drops in FolderDrops.cpp).
    // Whether a drop of the format may land on the node.
    virtual bool AcceptsFormat(pf::u32 format, QWidget *window);
    // The format and effect of a drag over the node or over a list of one of
    // its views (rows decide for their child). S_OK.
    virtual pf::HResult DragEffect(pf::u32 *format, pf::u32 *effect, const QPoint &screen, pf::u32 keyState,
        pf::dnd::IEnumFORMATETC *formats, QWidget *target);
    // The drop and paste entry: the row's child under the point takes it,
    // else the format's own operation or the copy or move of dropped nodes.
    virtual pf::HResult DropItems(const LinkDrop &drop);
    // Shell items: a virtual folder (the right button asks first).
    virtual pf::HResult DropShellItems(const LinkDrop &drop);
    // The formats' own operations; the plain node takes nothing (S_OK).
    virtual pf::HResult DropText(const LinkDrop &drop);
    virtual pf::HResult DropShortcut(const LinkDrop &drop);
    virtual pf::HResult DropFiles(const LinkDrop &drop);
    virtual pf::HResult DropHeadlines(const LinkDrop &drop);
    // The clipboard's nodes, shortcut or files pasted into the node.
    void PasteFromClipboard(QWidget *owner);
    void PasteIntoChildren(const std::vector<pf::shell::IdList> &items, QWidget *owner);
    // The items' data object on the clipboard; true when it holds it. A cut
    // marks the rows in every view until the paste or another program's copy.
    bool CopyToClipboard(const std::vector<pf::shell::IdList> &items, bool noFlush);
    bool CutToClipboard(const std::vector<pf::shell::IdList> &items);
    // A paste target reported on the items: cut marks go, moved items leave.
    int OnPasteCompleted(const std::vector<pf::shell::IdList> &items, pf::u32 effect, pf::u32 format);
    // The data object of the last cut (not referenced; compare only).
    const pf::dnd::IDataObject *cutObject() const { return m_cutObject; }
    // The view list a drag of this node's rows starts from (drops on it are
    // refused), and the headline drag of its view.
    void SetDragSourceWindow(QWidget *window) { m_dragSource = window; }
    const QWidget *dragSourceWindow() const { return m_dragSource; }
    void SetHeadlineDrag(bool on) { m_headlineDrag = on; }

    // --- the feed side: feeds (1, 10, 65, 74) and containers (2, 66) hold
    // headlines in a feed store made on demand, used under m_cs.
    // The store (made when missing with create; a feed's headlines loaded
    // from its file, or downloaded); null when it cannot be had.
    CRSS_Feed *GetFeed(QWidget *owner, bool create);
    // Feeds: 0, or -1 when the store cannot be made; -6 for other types.
    int EnsureFeedStore();
    // The headline file: the feed folder and the node GUID with ".xml".
    QString GetFeedFilePath(QWidget *owner);
    // 0 or a feed code; -14 when there are no headlines, neither read nor
    // downloaded. *downloaded (when given) says whether it downloaded.
    int LoadFeedFile(QWidget *owner, bool download, int *downloaded);
    // Downloads and merges now; 1 when the update ended with code 0 or
    // more. The message goes to the host's prompts unless quiet (and, for
    // success, unless report is clear).
    int UpdateFeedNow(QWidget *owner, bool quiet, bool report);
    // The code of the last UpdateFeedNow (tests and callers that report).
    int lastFeedUpdateCode() const { return m_lastFeedCode; }
    // Marks the feeds for the refresh of all feeds (recursively with
    // recurse) and starts it, or with `now` updates them at once; with ask
    // the user chooses first. StopFeedUpdates ends it (asking with ask).
    void UpdateFeeds(QWidget *owner, bool recurse, bool ask, bool now, bool report);
    void StopFeedUpdates(QWidget *owner, bool recurse, bool ask);
    // Clears the old headlines of this feed and, as the dialog (3042 or
    // 29522; 0 for none) or recurse says, of the feeds below.
    void RemoveOldHeadlines(QWidget *owner, bool recurse, int dialogId, int ageClass);
    // A negative count takes the store's unread count.
    void SetUnreadCount(int count);
    void RecountUnread();
    // The store's four counts and its number of headlines (0 for others).
    int GetFeedCounts(int *newCount, int *unread, int *old, int *important);
    // Containers: the export wizard over a copy of the store in which the
    // given headlines (those equal to one of them), or all when none are
    // given, are marked; 0 when it could not be shown.
    int ExportContainerHeadlines(const std::vector<CRSS_Item *> *selected);
    // A copy of the container's store with the selected headlines (all
    // for none) marked.
    CRSS_Feed MarkedHeadlinesCopy(const std::vector<CRSS_Item *> *selected);
    // Sets or clears the Read bit of an existing store's headlines.
    int MarkAllHeadlines(int read);
    // Containers: the store's headlines as RSS into the feed text.
    void PrepareFeedTextForWrite() override;
    // Feeds: deletes every headline (a store made for it is written and
    // freed); the number deleted.
    int DeleteAllHeadlines();
    // Containers: 1 when the store took the headline (it may ask to replace
    // an equal one), else 0 and the headline is deleted.
    int AddHeadlineToContainer(std::unique_ptr<CRSS_Item> headline, bool markChanged, ILinkNodeView *view);
    // Containers: a headline the user fills in "New Feed Item"; 1 when added.
    // (the dialog starts with the given title and address).
    int AddHeadlineByDialog(
        QWidget *owner, ILinkNodeView *view, const QString &title = {}, const QString &link = {});
    // Asks to keep changed sign-in texts; 1 when they were stored.
    int ConfirmFeedCredentials(const QString &user, const QString &password);
    // Hidden feed-side nodes: 1 while the host has the section they are named by.
    int IsDesktopSectionFeed();

    // IFeedNode: what the refresh and removal services use (NodeFeeds.cpp).
    void retainFeedNode() override { AddRef(); }
    void releaseFeedNode() override { Release(); }
    pf::u16 feedNodeType() const override { return m_wType; }
    QString feedNodeKey() const override;
    QRecursiveMutex &feedNodeLock() override { return m_cs; }
    std::atomic<bool> &feedForceRefresh() override { return m_bForceRefresh; }
    FeedNodeRequest feedRequest() override;
    pf::i32 feedIntervalCode() override { return pf::i32(m_nUpdateInterval); }
    pf::i32 feedAgeCode() override { return pf::i32(m_nCleanup); }
    double feedLastUpdate() override;
    void setFeedLastUpdate(double when) override;
    QString feedHeadlineFile() override { return GetFeedFilePath(nullptr); }
    bool feedSectionStillThere() override { return IsDesktopSectionFeed() != 0; }
    int mergeDownloadedHeadlines(CRSS_Feed &fresh) override;
    int removeHeadlines(const std::function<bool(const CRSS_Item &)> &isOld, bool *viewsHoldStore) override;
    void refreshHeadlineViews() override;

    std::unique_ptr<CRSS_Feed> m_pFeed;
    QRecursiveMutex m_cs;
    // Set for the refresh of all feeds the user asked for; never stored.
    std::atomic<bool> m_bForceRefresh { false };

protected:
    // This node's headlines that pass (false when its store cannot be had
    // without a download).
    // A feed's store read from its file is kept in `stores` (when given) for
    // the next search.
    bool searchOwnHeadlines(const HeadlineSearchCriteria &criteria, const HeadlineMatcher &matcher,
        QList<QByteArray> *out, class HeadlineStoreCache *stores = nullptr);
    // The registered view of a feed or container the host names, or null.
    ILinkNodeView *headlineViewOf(pf::IUnknown *view);
    // Feeds of a subtree that leaves the tree leave the feed services.
    void OnChildLeaving(NodeData *child) override;
    pf::HResult queryNode(const pf::Guid &iid, void **out, bool withItemAccess);
    // The display name of a child (decorated by the unread-count mode).
    QString displayNameOf(const pf::u8 *item);
    pf::HResult bindChild(const pf::u8 *list, const pf::Guid &iid, void **out);
    // What the link folder and the root share: the children's enumerator
    // (their ids built first when needed) and the UI objects of children,
    // of which only a child's ILinkFolder exists yet.
    pf::HResult enumChildren(QWidget *owner, bool requireHost, pf::shell::IEnumIDList **out);
    pf::HResult childUIObjectOf(
        QWidget *owner, pf::u32 count, const pf::u8 *const *lists, const pf::Guid &iid, void **out);

    pf::shell::IdList m_pidlSelf;
    std::vector<pf::shell::IdList> m_aChildIds;
    // Child items a drop replaced or a removal took out (the operation's own).
    std::vector<pf::shell::IdList> m_aReplaced;
    bool m_bChildrenBuilt = false;
    QWidget *m_owner = nullptr;
    std::vector<ILinkNodeView *> m_aViews;
    // Drop state: the highlighted row (-1 none) and the view that holds it,
    // the list a drag of rows started from, the headline drag.
    int m_dropHighlight = -1;
    ILinkNodeView *m_dropHighlightView = nullptr;
    QWidget *m_dragSource = nullptr;
    bool m_headlineDrag = false;
    const pf::dnd::IDataObject *m_cutObject = nullptr;

    // The copy or move of the dropped records into this node behind the
    // progress dialog; 0 or E_FAIL. `added` receives the new children's item
    // ids, `replaced` their replaced predecessors' (by position, null when
    // none), `moved` and `failed` the records' indexes.
    pf::HResult CopyMoveRecords(const FolderFormatBlock &block, bool move, QWidget *owner,
        ITreeProgress *progress, std::vector<pf::shell::IdList> *added,
        std::vector<pf::shell::IdList> *replaced, std::vector<pf::u32> *moved, std::vector<pf::u32> *failed);
    // The dropped folder-format block copied or moved in (steps of the drop).
    pf::HResult DropFolderRecords(const LinkDrop &drop);

private:
    std::atomic<pf::u32> m_cRef { 0 };
    int m_lastFeedCode = 0;
    QHash<QString, NodeData *> m_nameIndex;
    quint64 m_indexVersion = ~quint64(0);
};

// The feed services over the tree of an attached host: every feed below
// the root registered and both services started (the removal asks through
// the host's prompts); and stopped, every download ended, at detach.
void StartFeedServices(CSF_Node *root);
// The question before the removal run (36008 with its don't-show box).
int ConfirmOldHeadlineRemoval(bool *dontShowAgain);
void StopFeedServices();
// The headline colours changed: every open feed view of the tree and the
// notify window take them.
void RecolourFeedViews(NodeData *anyNode);
// While the user's refresh of all feeds runs.
bool IsRefreshingAllFeeds();
// Registers (or unregisters) the feeds of a subtree with the running services.
void RegisterSubtreeFeeds(NodeData *node, bool withRemoval);
void UnregisterSubtreeFeeds(NodeData *node);

// Makes the folder object for a node type (one reference for the caller);
// the factory of the tree that the loader uses.
class FolderNodeFactory final : public NodeFactory
{
public:
    NodeData *CreateNode(pf::u16 type) const override;
    static const FolderNodeFactory *instance();
};

// What an added link's three texts give (the add-URL requests): the script
// and the title when the text is a script (its "\r\n" divides them), the
// location, and the name made valid (the location when no name is given).
void SplitAddedLink(const QString &name, const QString &text, const QString &extra, QString *cleaned,
    QString *location, QString *script, QString *title);

// A copy of a child item's name as the tree keeps it (empty for a bad item).
QString ItemNameOf(const pf::u8 *item);
