#pragma once
// The links library's item access interface: what the desktop
// reaches in the links tree beyond IShellFolder: adding items it describes,
// finding and rewriting locations, an item's text, the links toolbar's
// commands, searching and finding a node by its path. Every node object but
// the virtual folders answers it. Methods in the interface's slot order after
// IUnknown's three.
//
// Texts cross as zero-terminated UTF-8. Threading: the tree's thread.

#include "platform/com/IUnknown.h"
#include "platform/core/HResult.h"
#include "platform/core/Types.h"
#include "platform/shell/IdList.h"

#include <QByteArray>

#include <atomic>
#include <vector>

// Not inline: internal linkage, so no library exports these ids.
// {48A31AC1-BE9D-11D6-B6EF-0080C6FF3928}
constexpr pf::Guid IID_ILinkItemAccess { 0x48A31AC1, 0xBE9D, 0x11D6, 0xB6, 0xEF, 0x00, 0x80, 0xC6, 0xFF, 0x39,
    0x28 };

// DoCommand's code that runs the import/export wizard on the node; the
// argument is the wizard's start argument (102: the news service's feeds).
inline constexpr pf::u32 commandImportExportWizard = 39;

// The host's description of a new item (AddItemFromSource). kind is an item
// kind code of ILinkFolder::GetItemKind (4 link folder, 8 playback, 10 feed,
// 11 container, 12 news query) or else the node type itself. Null texts are
// empty; zero dates mean now. A playback folder's title is its tooltip.
struct LinkItemSource
{
    pf::u32 kind = 4;
    const char *name = nullptr;
    const char *comment = nullptr;
    const char *location = nullptr;
    const char *script = nullptr;
    const char *title = nullptr;
    const char *feedText = nullptr;
    pf::Guid icon {};
    double created = 0;
    double modified = 0;
    // A playback folder's recorded block (copied during the call).
    const char *data = nullptr;
    pf::u32 dataLength = 0;
};

// A search's hits: absolute lists of the nodes (kind 2), or packed
// headlines (kind 3: `CRSS_Item::PackHeadline` with the feed's encoding and
// the node's path), with the feeds searched and those whose headline file
// is missing.
struct LinkSearchResult
{
    std::vector<pf::shell::IdList> hits;
    std::vector<QByteArray> headlines;
    int visitedFeeds = 0;
    int missingFeedFiles = 0;
};

// A link or headline search (the desktop's request). Kind 2: the text,
// kinds (1 link folders, 2 virtual folders, 4 playback, 8 feeds, 16
// containers) and the text fields (1 name, 4 title, 8 comment, 16
// location, 32 script). Kind 3: feeds and containers of the kind mask, the
// headline fields (16 link, 64 title, 128 description, 256 author), only
// unread, a date kind (1 moment: comparison 0 at or before, 1 at or after
// date1; 2 day: 0 same day, 1 before, 2 after, 3 between date1 and date2;
// automation dates) and the subfolders flag. `match` (may be null: the text
// is then looked for case-insensitively) answers 0 for a matching UTF-8
// text; `cancel` (may be null) is polled between nodes.
struct LinkSearchRequest
{
    pf::u32 kind = 2; // 2 links, 3 headlines
    const char *text = nullptr;
    pf::u32 kindMask = 0x1F;
    pf::u32 textFlags = 1;
    bool subfolders = true;
    bool unreadOnly = false;
    pf::i32 dateKind = 0;
    pf::i32 dateCompare = 0;
    double date1 = 0;
    double date2 = 0;
    int (*match)(void *context, const char *text) = nullptr;
    void *matchContext = nullptr;
    const std::atomic<int> *cancel = nullptr;
};

class ILinkItemAccess : public pf::IUnknown
{
public:
    using LocationCallback = void (*)(const char *location, void *userData);

    virtual pf::HResult Reserved1() = 0;
    // S_OK when the node was made (and for a null source), E_FAIL otherwise.
    virtual pf::HResult AddItemFromSource(const LinkItemSource *source) = 0;
    // Calls back for every node of this subtree whose location begins with
    // the prefix (upper case; empty means "%"). E_INVALIDARG without callback.
    virtual pf::HResult EnumLocations(const char *prefix, LocationCallback callback, void *userData) = 0;
    // The number of nodes rewritten, or E_UNEXPECTED when the save failed and
    // the rewrite was undone.
    virtual pf::HResult ReplaceLocationPrefix(const char *oldPrefix, const char *newPrefix) = 0;
    // The last item's name (title for feed-side items), cut to length - 1
    // bytes. E_INVALIDARG for an empty list, null buffer or length below 10.
    virtual pf::HResult GetItemText(const pf::u8 *list, char *buffer, pf::u32 length) = 0;
    virtual pf::HResult QueryCommandState(pf::u32 code, pf::IUnknown *view, bool *enabled, bool *checked) = 0;
    virtual pf::HResult DoCommand(pf::u32 code, pf::IUnknown *view, pf::i64 argument) = 0;
    // The number of hits (kind 2 nodes, kind 3 headlines); E_FAIL for
    // another kind.
    virtual pf::HResult Search(const LinkSearchRequest *request, LinkSearchResult *result) = 0;
    // "Velunor Bookmark\A\B" or "\Velunor Bookmark\A\B": S_OK with the node's
    // absolute list; E_FAIL when none; E_INVALIDARG for an empty path or null out.
    virtual pf::HResult FindByPath(const char *path, pf::shell::IdList *out) = 0;
    // Containers: `records` is an array of `count` QByteArray, each a packed
    // headline (CRSS_Item::PackHeadline); they join the container's
    // headlines (an equal one replaced only when the user agrees) with their
    // state bits cleared. S_OK when any came in, else E_FAIL.
    virtual pf::HResult AddHeadlines(const void *records, pf::u32 count) = 0;
    virtual pf::HResult SelectHeadline(pf::IUnknown *view, const char *title) = 0;

protected:
    ~ILinkItemAccess() = default;
};
