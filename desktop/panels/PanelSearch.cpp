// The panel as the desktop search's source: the cabinets, drawers and
// sections whose chosen texts the query's matcher accepts.

#include "desktop/panels/PanelSearch.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZR_Link.h"
#include "desktop/objects/ObjectTypes.h"
#include "desktop/panels/IPanelCommandHost.h"
#include "desktop/panels/PanelPageTabs.h"
#include "desktop/panels/PanelPreview.h"
#include "desktop/panels/Previewer.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/panels/ZR_PanelView.h"
#include "desktop/search/SearchCriteria.h"
#include "desktop/search/ZR_TextMatcher.h"
#include "desktop/text/Guid.h"
#include "interfaces/ILinkFolder.h"
#include "interfaces/ILinkItemAccess.h"
#include "links/core/ILinkView.h"
#include "platform/com/ComPtr.h"
#include "platform/core/IUserPrompts.h"
#include "platform/shell/IShellFolder.h"
#include "platform/shell/IShellView.h"
#include "platform/shell/Shell.h"
#include "platform/shell/ShellIids.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Commands.h"
#include "strings/Search.h"
#include "strings/VrDesktop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>

#include <optional>

using namespace pf;

namespace {

// Holds copies instead of a pointer to the object, so the worker thread can match it while the
// desktop changes.
struct ObjectCandidate
{
    pf::Guid guid;
    int type = 0;
    QByteArray text;
};

// The cabinets, drawers and sections in the order a search walks them.
template <typename F> void eachSearchObject(CZRO_CabinetManager *cabinets, const pf::Guid &only, F &&f)
{
    if (!cabinets)
        return;
    // Calls back for a cabinet, then for each drawer followed by its sections: cabinet A, drawer
    // A1, the sections of A1, drawer A2. The callback filters by kind and cannot end the walk
    // early.
    for (CZRO_BaseObject *cabinet : cabinets->children()) {
        if (cabinet->GetTypeCode() != ObjectType::Cabinet)
            continue;
        // A null GUID lets all cabinets through; any other limits the walk to one cabinet and what
        // it holds.
        if (!only.isNull() && cabinet->objectGuid().toGuid() != only)
            continue;
        f(cabinet, SearchCriteria::Cabinets);
        for (CZRO_BaseObject *drawer : cabinet->children()) {
            f(drawer, SearchCriteria::Drawers);
            for (CZRO_BaseObject *section : drawer->children())
                f(section, SearchCriteria::Sections);
        }
    }
}

} // namespace

// Sends the request to the object search or the link search by its kind. Missing arguments and
// unknown kinds give E_INVALIDARG.
HResult CZR_PanelApp::Search(const DesktopSearchRequest *request, DesktopSearchResult *result)
{
    if (!request || !result)
        return E_INVALIDARG;
    switch (request->kind) {
    case DesktopSearchRequest::DesktopObjects:
        return m_search.SearchObjects(*request, result);
    case DesktopSearchRequest::LinksUnderFolder:
    case DesktopSearchRequest::LinksUnderSecondFolder:
        return m_search.SearchLinks(*request, result);
    default:
        return E_INVALIDARG;
    }
}

// Searches at once on the calling thread and returns the number of hits as the result code. Three
// hits return 3 and none returns 0, which equals S_OK, so callers should test for failure and not
// for S_OK.
HResult CPanelSearch::SearchObjects(const DesktopSearchRequest &request, DesktopSearchResult *result)
{
    result->marker = 1;
    // Emptied before the query is tested, so a refused query leaves no hits of an earlier search.
    result->objects.clear();
    const pf::ComPtr<CZR_TextMatcher> held(new CZR_TextMatcher);
    CZR_TextMatcher *matcher = held.get();
    // A query the matcher cannot use finds nothing (it would match by its
    // signed words alone).
    if (matcher->SetQuery(request.query.toUtf8().constData()) != S_OK)
        return E_INVALIDARG;
    IPanelCommandHost *h = m_app.host();
    CZRO_CabinetManager *cabinets = h ? h->cabinets() : nullptr;
    const unsigned flags = request.objectFlags;
    auto check = [&](CZRO_BaseObject *object, unsigned kind) {
        // The kind is tested first, which spares collecting the texts of objects nobody asked for.
        if ((flags & kind) && MatchObject(request.textFlags, object, matcher))
            result->objects.push_back(object);
    };
    // Without a cabinet in the request the GUID stays null, and the walk covers them all.
    const pf::Guid only = request.cabinet
        ? static_cast<CZRO_BaseObject *>(request.cabinet)->objectGuid().toGuid()
        : pf::Guid();
    eachSearchObject(cabinets, only, check);
    return HResult(result->count());
}

// Lets the links library search below a folder and moves its hits into the result. Like
// SearchObjects it returns the number of hits when it succeeds.
HResult CPanelSearch::SearchLinks(const DesktopSearchRequest &request, DesktopSearchResult *result)
{
    result->objects.clear();
    result->links.clear();
    IPanelCommandHost *h = m_app.host();
    pf::ComPtr<ILinkItemAccess> folder = h ? h->linksRoot() : pf::ComPtr<ILinkItemAccess>();
    if (!folder)
        return E_FAIL;
    // Below the folder of the request when it is one of the library's.
    const pf::shell::IdList &under
        = request.kind == DesktopSearchRequest::LinksUnderFolder ? request.folder : request.secondFolder;
    if (!under.isNull()) {
        auto desktop = ComPtr<pf::shell::IShellFolder>::adopt(pf::shell::desktopFolder());
        ComPtr<pf::shell::IShellFolder> bound;
        ComPtr<ILinkItemAccess> inner;
        // Each step depends on the one before. If the folder does not bind or lacks the interface,
        // folder still holds the library's root and the search runs over all of it.
        if (desktop
            && succeeded(desktop->BindToObject(
                under.data(), pf::shell::IID_IShellFolder, reinterpret_cast<void **>(bound.put())))
            && bound && succeeded(bound.queryInterface(IID_ILinkItemAccess, inner)))
            folder = inner;
    }
    const QByteArray text = request.query.toUtf8();
    const pf::ComPtr<CZR_TextMatcher> matcher(new CZR_TextMatcher);
    // A blank query skips the matcher's test and is left to the library's search, while a text
    // that the matcher refuses ends here.
    if (!text.trimmed().isEmpty() && matcher->SetQuery(text.constData()) != S_OK)
        return E_INVALIDARG;
    LinkSearchRequest search;
    search.kind = pf::u32(request.kind);
    // Points into the local array, which has to stay alive and unchanged until Search returns.
    search.text = text.constData();
    // The second kind of request is narrowed to feed folders and their containers.
    if (request.kind == DesktopSearchRequest::LinksUnderSecondFolder)
        search.kindMask = SearchCriteria::RssFolders | SearchCriteria::RssContainers;
    // Zero means that no fields were chosen, and the request then keeps its own default.
    if (request.textFlags)
        search.textFlags = request.textFlags;
    useMatcher(&search, matcher.get());
    LinkSearchResult found;
    const HResult r = folder->Search(&search, &found);
    if (failed(r))
        return r;
    result->links = std::move(found.hits);
    result->headlines = std::move(found.headlines);
    return HResult(result->count());
}

// Translates the choices of a search page into a request for the links library. Text, matcher and
// cancel flag are not set here; PrepareSearch adds them when the job runs.
LinkSearchRequest linkSearchRequest(const SearchCriteria &criteria)
{
    LinkSearchRequest request;
    request.kind = pf::u32(criteria.kind);
    // Folder searches use their own set of fields and leave early, so the headline settings below
    // cannot mix in.
    if (criteria.kind == SearchCriteria::BookmarkFolders) {
        request.kindMask = criteria.folderTypes;
        request.textFlags = criteria.folderFields;
        // The pane's comparisons: 0 after, 1 before, 2 between (days included).
        request.dateKind = criteria.folderDateKind;
        request.dateCompare = criteria.folderDateCompare;
        request.date1 = criteria.folderDate1;
        request.date2 = criteria.folderDate2;
        return request;
    }
    request.kindMask = criteria.headlineFolders;
    request.textFlags = criteria.headlineFields;
    request.subfolders = criteria.includeSubfolders != 0;
    request.unreadOnly = criteria.unreadOnly != 0;
    // Modes other than 1 and 2 leave the date kind at the request's default, although both dates
    // are still copied at the end.
    if (criteria.dateMode == 1) {
        // "Item Age": the first date is now minus the age; "Older Than"
        // keeps what came at or before it, "Newer Than" at or after it.
        request.dateKind = 1;
        // Only 1 is passed on as 1; every other age comparison becomes 0.
        request.dateCompare = criteria.ageCompare == 1 ? 1 : 0;
    } else if (criteria.dateMode == 2) {
        // "Item Posted": At, Before, After, Between by day.
        request.dateKind = 2;
        request.dateCompare = criteria.postedCompare;
    }
    request.date1 = criteria.posted1;
    request.date2 = criteria.posted2;
    return request;
}

namespace {

// Turns the matcher's answer round for the library's callback: 0 accepts the text and 1 rejects
// it.
int matchWithMatcher(void *context, const char *text)
{
    return static_cast<ITextMatcher *>(context)->Match(text, nullptr) == S_OK ? 0 : 1;
}

} // namespace

// The request borrows the matcher. It must outlive every search made with the request.
void useMatcher(LinkSearchRequest *request, ITextMatcher *matcher)
{
    request->match = matchWithMatcher;
    // Stored as an ITextMatcher pointer, the very type matchWithMatcher casts back to. A pointer
    // to the derived class stored here could point elsewhere.
    request->matchContext = matcher;
}

// Blank text does not match, whatever the query is, so an object with none of the chosen fields
// filled is not a hit.
bool CPanelSearch::MatchObject(unsigned textFlags, CZRO_BaseObject *object, ITextMatcher *matcher)
{
    if (!object || !matcher)
        return false;
    const QString text = SearchTextOf(textFlags, object);
    return !text.trimmed().isEmpty() && matcher->Match(text.toUtf8().constData(), nullptr) == S_OK;
}

// Collects the chosen fields of an object into one text, so that the words of a query may be
// spread over several fields. Types other than cabinet, drawer and section give an empty text, as
// does a null object.
QString CPanelSearch::SearchTextOf(unsigned textFlags, CZRO_BaseObject *object)
{
    const int type = object ? object->GetTypeCode() : 0;
    if (type != ObjectType::Cabinet && type != ObjectType::Drawer && type != ObjectType::Section)
        return {};
    QString text;
    auto add = [&text](const QString &part) {
        // The space keeps neighbouring fields apart: the name Tools and the comment Daily become
        // "Tools Daily" and not one word. An empty field can leave blanks behind, which is why
        // callers trim before they test.
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += part;
    };
    if (textFlags & DesktopSearchRequest::Name)
        add(object->GetName());
    if (textFlags & DesktopSearchRequest::DisplayName)
        add(object->GetDisplayName());
    if (textFlags & DesktopSearchRequest::Tooltip)
        add(object->GetTooltip());
    if (textFlags & DesktopSearchRequest::Comment)
        add(object->comment());
    if (type == ObjectType::Section) {
        // The type code tested above is what permits this cast.
        const CZR_Link *link = static_cast<CZRO_Section *>(object)->link();
        if (link && (textFlags & DesktopSearchRequest::LinkTooltipOrPath)) {
            // Links keep no tooltip of their own: the target path stands in
            // (a web link's is its address).
            QString path = link->GetDisplayPath(false, false);
            if (path.isEmpty())
                path = link->GetAddressOrPath();
            add(path);
        }
        if (link && (textFlags & DesktopSearchRequest::LinkComment)) {
            QString name, comment;
            // The comment is added only if the library knows the link; a link outside it
            // contributes nothing.
            if (link->GetLinkLibraryNameAndComment(&name, &comment))
                add(comment);
        }
    }
    return text;
}

// ---- the search pages' host

SearchJob CZR_PanelApp::PrepareSearch(const SearchCriteria &criteria)
{
    // Splits a search in two: all that touches the desktop's objects or binds a folder happens
    // now, and the returned job does the matching. An empty job means that the search cannot
    // start.
    IPanelCommandHost *h = host();
    const QByteArray query = criteria.text;
    if (criteria.kind == SearchCriteria::DesktopObjects) {
        // Read here, on the user-interface thread; the worker sees copies.
        auto candidates = std::make_shared<std::vector<ObjectCandidate>>();
        const unsigned kinds = criteria.objectKinds;
        const unsigned fields = criteria.objectFields;
        eachSearchObject(
            h ? h->cabinets() : nullptr, criteria.cabinet, [&](CZRO_BaseObject *object, unsigned kind) {
                if (!(kinds & kind))
                    return;
                const QString text = m_search.SearchTextOf(fields, object);
                // Blank texts are left out now, the same rule that MatchObject keeps.
                if (!text.trimmed().isEmpty())
                    candidates->push_back(
                        { object->objectGuid().toGuid(), object->GetTypeCode(), text.toUtf8() });
            });
        // The captures are the list and the query. Neither the panel nor its host is reached from
        // the job.
        return [candidates, query](const std::atomic<int> &cancel, SearchResultBlock &out) -> HResult {
            out.kind = SearchCriteria::DesktopObjects;
            // Each run makes its own matcher, so runs share no matching state.
            const pf::ComPtr<CZR_TextMatcher> matcher(new CZR_TextMatcher);
            if (matcher->SetQuery(query.constData()) != S_OK)
                return E_INVALIDARG;
            for (const ObjectCandidate &c : *candidates) {
                // Tested before each object. A cancelled run still returns S_OK with the hits
                // found so far, and the caller knows from its own flag that the list is
                // incomplete.
                if (cancel.load(std::memory_order_relaxed))
                    break;
                if (matcher->Match(c.text.constData(), nullptr) == S_OK)
                    out.objects.push_back({ c.guid, c.type });
            }
            return S_OK;
        };
    }
    if (criteria.kind != SearchCriteria::BookmarkFolders && criteria.kind != SearchCriteria::Headlines)
        return {};
    pf::ComPtr<ILinkItemAccess> folder = h ? h->linksRoot() : pf::ComPtr<ILinkItemAccess>();
    // Without the library's root there is nothing to search, so no job is made.
    if (!folder)
        return {};
    const pf::shell::IdList &start
        = criteria.kind == SearchCriteria::BookmarkFolders ? criteria.folderStart : criteria.headlineStart;
    if (!start.isNull()) {
        auto desktop = ComPtr<pf::shell::IShellFolder>::adopt(pf::shell::desktopFolder());
        ComPtr<pf::shell::IShellFolder> bound;
        ComPtr<ILinkItemAccess> inner;
        // The start folder is bound here, before the job exists. When this fails the search begins
        // at the library's root.
        if (desktop
            && succeeded(desktop->BindToObject(
                start.data(), pf::shell::IID_IShellFolder, reinterpret_cast<void **>(bound.put())))
            && bound && succeeded(bound.queryInterface(IID_ILinkItemAccess, inner)))
            folder = inner;
    }
    LinkSearchRequest request = linkSearchRequest(criteria);
    return
        [folder, request, query](const std::atomic<int> &cancel, SearchResultBlock &out) mutable -> HResult {
            // A query the matcher cannot use searches nothing; no text is
            // allowed only with a condition that decides alone.
            const pf::ComPtr<CZR_TextMatcher> matcher(new CZR_TextMatcher);
            if (!query.trimmed().isEmpty() && matcher->SetQuery(query.constData()) != S_OK)
                return E_INVALIDARG;
            // The pointers are set inside the job because they refer to the job's own copy of the
            // query and to this run's flag and matcher. Set earlier, they would point to objects
            // that may be gone by the time the job runs.
            request.text = query.constData();
            request.cancel = &cancel;
            useMatcher(&request, matcher.get());
            LinkSearchResult found;
            const HResult r = folder->Search(&request, &found);
            // Nothing has been written to out yet, so a failed search leaves it untouched.
            if (failed(r))
                return r;
            out.kind = pf::i32(request.kind);
            out.folders = std::move(found.hits);
            out.headlines = std::move(found.headlines);
            out.missingFeedFiles = found.missingFeedFiles;
            return S_OK;
        };
}

HResult CZR_PanelApp::RemovePage(CSearchPage *page)
{
    return m_pageTabs->CloseSearchPage(page) ? S_OK : E_FAIL;
}

// Search results keep a GUID and a type, not a pointer, and the object is looked up again for
// every use. Null means that it has been removed since the search. The first match counts.
CZRO_BaseObject *CPanelSearch::FindSearchHit(const SearchObjectHit &hit) const
{
    IPanelCommandHost *h = m_app.host();
    CZRO_BaseObject *found = nullptr;
    eachSearchObject(h ? h->cabinets() : nullptr, pf::Guid(), [&](CZRO_BaseObject *object, unsigned) {
        if (!found && object->GetTypeCode() == hit.type && object->objectGuid().toGuid() == hit.guid)
            found = object;
    });
    return found;
}

// ---- the result lists of the search pages

namespace {

// The links library's folder interface of an absolute list (none when the
// list does not bind or the folder has none).
pf::ComPtr<ILinkFolder> linkFolderOf(const pf::shell::IdList &list, bool *binds = nullptr)
{
    // Set to false first, so every early return below reports a list that does not bind.
    if (binds)
        *binds = false;
    if (list.isNull())
        return {};
    auto desktop = ComPtr<pf::shell::IShellFolder>::adopt(pf::shell::desktopFolder());
    ComPtr<pf::shell::IShellFolder> bound;
    if (!desktop
        || failed(desktop->BindToObject(
            list.data(), pf::shell::IID_IShellFolder, reinterpret_cast<void **>(bound.put())))
        || !bound)
        return {};
    // Set before the interface is asked for. A caller can thus tell a folder that exists without
    // ILinkFolder from a list that leads nowhere.
    if (binds)
        *binds = true;
    ComPtr<ILinkFolder> folder;
    bound.queryInterface(IID_ILinkFolder, folder);
    return folder;
}

// Accepts null so that a row with a missing parent gets an empty icon.
CGuid iconOf(const CZRO_BaseObject *object)
{
    return object ? object->GetIconGuid() : CGuid();
}

QString linkTextOf(ILinkFolder *folder)
{
    if (!folder)
        return {};
    // Filled with zeros, and read below up to the first zero. A failed call gives an empty text
    // and not part of a buffer.
    QByteArray buffer(2048, '\0');
    pf::u32 size = pf::u32(buffer.size());
    if (failed(folder->GetLocationText(buffer.data(), &size)))
        return {};
    return QString::fromUtf8(buffer.constData());
}

} // namespace

// Builds the row shown for one result. A bad index, a vanished object or a kind not handled here
// gives the default info, without an error.
SearchResultInfo CZR_PanelApp::DescribeResult(const SearchResultBlock &results, int index) const
{
    SearchResultInfo info;
    if (index < 0 || index >= results.count())
        return info;
    if (results.kind == SearchCriteria::DesktopObjects) {
        // Looked up anew, so the row shows present names and not those at the time of the search.
        CZRO_BaseObject *object = m_search.FindSearchHit(results.objects[std::size_t(index)]);
        if (!object)
            return info;
        info.exists = true;
        info.type = object->GetTypeCode();
        CZRO_BaseObject *parent = object->parentObject();
        switch (info.type) {
        case ObjectType::Section: {
            QString link;
            if (const CZR_Link *l = static_cast<CZRO_Section *>(object)->link()) {
                // The text for the link is the first that is not empty: its display name, its
                // target text, then the parsing name of its item list.
                link = l->GetDisplayName();
                if (link.isEmpty())
                    link = l->targetText();
                if (link.isEmpty() && !l->itemIdList().isNull())
                    link = pf::shell::parsingNameOf(l->itemIdList().data());
            }
            // A section's parent is its drawer, so the cabinet is one step further up. Either may
            // be null and then gives an empty cell.
            CZRO_BaseObject *cabinet = parent ? parent->parentObject() : nullptr;
            // Four columns from the outside in. A section News in the drawer Daily of the cabinet
            // Work gives Work, Daily, News and the link, while the drawer alone gives Work, Daily
            // and two empty cells.
            info.cells = { cabinet ? cabinet->GetName() : QString(), parent ? parent->GetName() : QString(),
                object->GetName(), link };
            info.icons = { iconOf(cabinet), iconOf(parent), object->GetIconGuid(), CGuid() };
            break;
        }
        case ObjectType::Drawer:
            info.cells = { parent ? parent->GetName() : QString(), object->GetName(), QString(), QString() };
            info.icons = { iconOf(parent), object->GetIconGuid(), CGuid(), CGuid() };
            break;
        default:
            info.cells = { object->GetName(), QString(), QString(), QString() };
            info.icons = { object->GetIconGuid(), CGuid(), CGuid(), CGuid() };
            break;
        }
        return info;
    }
    if (results.kind == SearchCriteria::BookmarkFolders) {
        const pf::shell::IdList &list = results.folders[std::size_t(index)];
        // Whether the result exists depends on binding alone, so a folder without the links
        // interface is still listed as existing, with type 0.
        const ComPtr<ILinkFolder> folder = linkFolderOf(list, &info.exists);
        const QString link = linkTextOf(folder.get());
        // The kind sits in the low 16 bits: 0x1000A gives 10. OpenFolderInPageTab masks it in the
        // same way.
        info.type = folder ? int(folder->GetItemKind() & 0xFFFF) : 0;
        info.hasLink = !link.isEmpty();
        info.cells = { list.isNull() ? QString() : pf::shell::parsingNameOf(list.data()), link };
    }
    return info;
}

// Tells why a section's link cannot open in a page tab, as the string number of the message, or 0
// when nothing speaks against it. Path receives the target even when the link is refused, unless
// the section has no link.
int CPanelSearch::SectionLinkRefusal(CZRO_Section *section, QString *path)
{
    CZR_Link *link = section ? section->link() : nullptr;
    if (!link)
        return IDS_SEARCH_LINK_NOT_SPECIFIED;
    const pf::u32 kind = link->resolvedKind();
    QString target;
    if (kind == LinkKind::Web) {
        // A web address opens as it stands.
        target = link->GetAddressOrPath();
        if (path)
            *path = target;
        return target.isEmpty() ? IDS_SEARCH_LINK_NOT_SPECIFIED : 0;
    }
    target = link->GetDisplayPath(false, false);
    // A leading percent sign marks a path that still holds a variable. The expanded form replaces
    // it only if there is one.
    if (target.startsWith(u'%')) {
        const QString expanded = link->GetDisplayPath(true, false);
        if (!expanded.isEmpty())
            target = expanded;
    }
    if (path)
        *path = target;
    if (target.isEmpty())
        return IDS_SEARCH_LINK_NOT_SPECIFIED;
    // A percent sign still in front means that the variable could not be resolved. Such a text is
    // not tested on disk.
    const bool percent = target.startsWith(u'%');
    const bool folder = !percent && QFileInfo(target).isDir();
    switch (kind) {
    case LinkKind::VirtualFolder:
    case LinkKind::VirtualItem:
        // Virtual targets pass only if they lie in an archive.
        return link->IsArchiveTarget() ? 0 : IDS_SEARCH_LINK_NOT_FOLDER;
    case LinkKind::Folder:
        return folder ? 0 : IDS_SEARCH_DIRECTORY_MISSING;
    case LinkKind::File:
    case LinkKind::AliasFile:
        // A file link passes when its path turns out to be a folder. An unresolved variable has
        // its own message, ahead of the one for plain files.
        return percent ? IDS_SEARCH_PERCENT_MISSING : folder ? 0 : IDS_SEARCH_FILE_LINK;
    case LinkKind::AliasVirtualFolder:
    case LinkKind::AliasVirtualItem:
    case LinkKind::AliasUnresolved:
        if (!percent)
            return IDS_SEARCH_LINK_NOT_FOLDER;
        // A target that is one variable and nothing else, such as %Name%, and has an item list
        // exists but cannot be a page tab. Something like %Name%/x counts as missing. The length
        // test keeps a single percent sign from passing as both ends.
        return target.size() > 1 && target.endsWith(u'%') && !link->GetItemIdList(false, false).isNull()
            ? IDS_SEARCH_NOT_AS_PAGE_TAB
            : IDS_SEARCH_PERCENT_MISSING;
    case LinkKind::AliasFolder:
        return percent ? IDS_SEARCH_PERCENT_MISSING : folder ? 0 : IDS_SEARCH_DIRECTORY_MISSING;
    case LinkKind::AliasArchiveFile:
    case LinkKind::AliasArchiveItem:
    case LinkKind::ArchiveFile:
    case LinkKind::ArchiveItem:
        return IDS_SEARCH_ARCHIVED_LINK;
    default:
        return 0;
    }
}

// Decides whether opening can be offered at all. The refusal test comes first, and then the link's
// kind must be one of those listed; the rest give false even without a refusal.
bool CPanelSearch::SectionOpenAllowed(
    CZRO_Section *section, const std::function<bool(const pf::shell::IdList &)> &listOpens)
{
    CZR_Link *link = section ? section->link() : nullptr;
    if (!link || SectionLinkRefusal(section, nullptr) != 0)
        return false;
    switch (link->resolvedKind()) {
    case LinkKind::VirtualFolder:
    case LinkKind::VirtualItem:
        // For a virtual target the caller's function decides by the item list. Without such a
        // function the answer is no.
        return listOpens && listOpens(link->itemIdList());
    case LinkKind::Web:
    case LinkKind::Folder:
    case LinkKind::AliasFolder:
    case LinkKind::AliasFile:
        return true;
    default:
        return false;
    }
}

// With testOnly it goes through the same checks but shows no message and opens nothing, so that an
// offered command and its execution follow one set of rules. Otherwise true means that the page
// was opened.
bool CPanelSearch::OpenFolderInPageTab(const pf::shell::IdList &list, bool testOnly)
{
    const ComPtr<ILinkFolder> folder = linkFolderOf(list);
    if (!folder)
        return false;
    IPanelCommandHost *h = m_app.host();
    // Returns false in every case, so that a refusal can be returned in one statement. The message
    // appears only in a real run with a host.
    auto refuse = [&](int textId, const QStringList &fields = {}) {
        if (!testOnly && h) {
            pf::UserPrompt prompt;
            prompt.textId = textId;
            prompt.text = pf::loadString(textId, fields);
            prompt.captionId = IDS_SEARCH_WARNING;
            prompt.caption = pf::loadString(IDS_SEARCH_WARNING);
            h->prompts().information(prompt);
        }
        return false;
    };
    const int type = int(folder->GetItemKind() & 0xFFFF);
    switch (type) {
    case 4:
    case 6: {
        // Kinds 4 and 6 open by their location text, so an empty one leaves nothing to open.
        QString path = linkTextOf(folder.get());
        if (path.isEmpty())
            return refuse(IDS_SEARCH_NOT_AS_PAGE_TAB);
        if (path.startsWith(u'%')) {
            // A temporary link does the expanding. The result must be filled and must not begin
            // with a percent sign again, or the message names the original text.
            CZR_Link probe;
            probe.SetFromPath(path, 0);
            const QString expanded = probe.GetDisplayPath(true, false);
            if (expanded.isEmpty() || expanded.startsWith(u'%'))
                return refuse(IDS_SEARCH_PERCENT_NOT_CONVERTED, { path });
            path = expanded;
        }
        // Kind 6 needs an absolute path or something with a scheme: /data/x passes, and so does
        // any text with :// in it, but data/x is refused.
        if (type == 6 && QFileInfo(path).isRelative() && !path.contains(QLatin1String("://")))
            return refuse(IDS_SEARCH_NOT_IN_PAGE_TAB);
        // A test stops before navigating and asks only whether there is a view to open in.
        if (testOnly)
            return m_app.activeView() != nullptr;
        // Navigate reports failure with a negative number, so 0 is a success.
        return m_app.Navigate(CZR_Panel::NavigateAddress, path, CZR_Panel::ListPane) >= 0;
    }
    case 7:
    case 8:
    case 9:
    case 11:
        return refuse(IDS_SEARCH_NOT_AS_PAGE_TAB);
    case 10:
    case 12: {
        // A feed or news query shows through its own view in a page tab.
        auto desktop = ComPtr<pf::shell::IShellFolder>::adopt(pf::shell::desktopFolder());
        ComPtr<pf::shell::IShellFolder> bound;
        void *made = nullptr;
        // The conditions run in order and end at the first failure. Success without a view counts
        // as a failure too.
        if (!desktop
            || failed(desktop->BindToObject(
                list.data(), pf::shell::IID_IShellFolder, reinterpret_cast<void **>(bound.put())))
            || !bound || failed(bound->CreateViewObject(nullptr, pf::shell::IID_IShellView, &made)) || !made)
            return refuse(IDS_SEARCH_NOT_AS_PAGE_TAB);
        // Takes over the reference from CreateViewObject, so the view is released on each return
        // below, the test run included.
        const auto view = ComPtr<pf::shell::IShellView>::adopt(static_cast<pf::shell::IShellView *>(made));
        if (testOnly)
            return m_app.activeView() != nullptr;
        if (!m_app.m_activeView)
            return false;
        QString name;
        ComPtr<ILinkItemAccess> items;
        char buffer[260] = {};
        // The name is optional; if it cannot be read the page is added with an empty one.
        if (succeeded(folder.queryInterface(IID_ILinkItemAccess, items)) && items
            && succeeded(items->GetItemText(list.data(), buffer, sizeof buffer)))
            name = QString::fromUtf8(buffer);
        return m_app.m_activeView->AddShellViewPage(bound.get(), view.get(), name, linkTextOf(folder.get()))
            >= 0;
    }
    default:
        return false;
    }
}

// Carries out a command on one result and returns whether it was done. Commands are tied to the
// kind of result: one meant for folders is refused for a desktop object and the other way round.
bool CZR_PanelApp::RunResultCommand(unsigned command, const SearchResultBlock &results, int index)
{
    if (index < 0 || index >= results.count())
        return false;
    IPanelCommandHost *h = host();
    if (results.kind == SearchCriteria::DesktopObjects) {
        // The object may have been deleted since the search, in which case no command applies.
        CZRO_BaseObject *object = m_search.FindSearchHit(results.objects[std::size_t(index)]);
        if (!object)
            return false;
        switch (command) {
        case searchcmd::OpenObjectLink: {
            if (object->GetTypeCode() != ObjectType::Section)
                return false;
            auto *section = static_cast<CZRO_Section *>(object);
            QString path;
            // Any number but 0 is the message to show. Path is filled by the same call and used
            // further down.
            if (const int refusal = m_search.SectionLinkRefusal(section, &path)) {
                if (h) {
                    pf::UserPrompt prompt;
                    prompt.textId = refusal;
                    prompt.text = pf::loadString(refusal);
                    prompt.captionId = IDS_VELUNOR_DESKTOP_WARNING;
                    prompt.caption = pf::loadString(IDS_VELUNOR_DESKTOP_WARNING);
                    h->prompts().information(prompt);
                }
                return false;
            }
            // A virtual target inside an archive opens through its list only.
            const pf::u32 kind = section->link()->resolvedKind();
            if (kind == LinkKind::VirtualFolder || kind == LinkKind::VirtualItem)
                return m_search.OpenFolderInPageTab(section->link()->itemIdList(), false);
            return !path.isEmpty() && Navigate(NavigateAddress, path, ListPane) >= 0;
        }
        case searchcmd::ObjectProperties:
            if (h)
                h->showObjectManager(h->cabinets(), object, -1, -1, IDS_CUSTOMIZE_SECTION);
            // Without a host there is no object manager to open, and the command reports that it
            // was not done.
            return h != nullptr;
        case searchcmd::SelectObject:
            ShowObject(object);
            return true;
        default:
            return false;
        }
    }
    if (results.kind != SearchCriteria::BookmarkFolders)
        return false;
    const pf::shell::IdList &list = results.folders[std::size_t(index)];
    switch (command) {
    case searchcmd::OpenFolderLink:
        return m_search.OpenFolderInPageTab(list, false);
    case searchcmd::SelectFolder:
        // The library is addressed by the parsing name here, while the properties command takes
        // the item list itself.
        return h && !list.isNull() && h->engineSelectFolder(pf::shell::parsingNameOf(list.data()));
    case searchcmd::FolderProperties:
        return h && !list.isNull() && h->engineInvokeVerb(list.data(), QByteArrayLiteral("properties"));
    default:
        return false;
    }
}

// Answers whether RunResultCommand could open the result, without opening anything or showing a
// message.
bool CZR_PanelApp::CanOpenResult(const SearchResultBlock &results, int index) const
{
    if (index < 0 || index >= results.count())
        return false;
    if (results.kind == SearchCriteria::DesktopObjects) {
        CZRO_BaseObject *object = m_search.FindSearchHit(results.objects[std::size_t(index)]);
        // The cast is needed because OpenFolderInPageTab is not const. Passing true for testOnly
        // keeps it from navigating.
        auto *self = const_cast<CZR_PanelApp *>(this);
        return object && object->GetTypeCode() == ObjectType::Section
            && m_search.SectionOpenAllowed(
                static_cast<CZRO_Section *>(object), [self](const pf::shell::IdList &list) {
                    return self->m_search.OpenFolderInPageTab(list, true);
                });
    }
    if (results.kind == SearchCriteria::BookmarkFolders)
        return const_cast<CZR_PanelApp *>(this)->m_search.OpenFolderInPageTab(
            results.folders[std::size_t(index)], true);
    return false;
}

QString CZR_PanelApp::HeadlineLocationText(const QString &location) const
{
    // A section's feed folder is named by the section's GUID.
    const QString last = location.section(u'\\', -1);
    const std::optional<CGuid> guid = last.size() == 32 ? CGuid::ParseText(last) : std::nullopt;
    IPanelCommandHost *h = host();
    CZRO_CabinetManager *cabinets = h ? h->cabinets() : nullptr;
    if (!guid || !cabinets)
        return {};
    int cabinetIndex = -1, drawerIndex = -1;
    // Returns the section's index in its drawer and fills in the indexes of cabinet and drawer. A
    // negative number means that no section has this GUID.
    const int tab = cabinets->FindSection(*guid, cabinetIndex, drawerIndex);
    // Each step is taken only if the one before gave an object, so a section in hand proves that
    // its drawer and cabinet are there for the text below.
    CZRO_BaseObject *cabinet = tab >= 0 ? cabinets->GetChildAt(cabinetIndex) : nullptr;
    CZRO_BaseObject *drawer = cabinet ? cabinet->GetChildAt(drawerIndex) : nullptr;
    CZRO_BaseObject *section = drawer ? drawer->GetChildAt(tab) : nullptr;
    if (!section)
        return {};
    return pf::loadString(
        IDS_SECTION_2, { cabinet->GetDisplayName(), drawer->GetDisplayName(), section->GetDisplayName() });
}

// Shows a headline's folder and tries to select the headline in it. The result speaks of the
// folder alone: it is true even if the headline was not found.
bool CZR_PanelApp::ShowHeadlineLocation(const QString &location, const QString &summary)
{
    IPanelCommandHost *h = host();
    const ComPtr<ILinkFolder> root = h ? linkFolderOf(h->linksRootList()) : ComPtr<ILinkFolder>();
    ComPtr<ILinkItemAccess> items;
    pf::shell::IdList folder;
    const QByteArray path = location.toUtf8();
    if (!root || failed(root.queryInterface(IID_ILinkItemAccess, items)) || !items
        || failed(items->FindByPath(path.constData(), &folder)) || folder.isNull())
        return false;
    ComPtr<pf::IUnknown> view;
    // Without a summary there is no headline to select, so no view is asked for and ShowLinkFolder
    // does not wait for one.
    if (!m_search.ShowLinkFolder(folder.data(), summary.isEmpty() ? nullptr : &view))
        return false;
    const ComPtr<ILinkFolder> shown = linkFolderOf(folder);
    ComPtr<ILinkItemAccess> access;
    if (!view || !shown || failed(shown.queryInterface(IID_ILinkItemAccess, access)) || !access)
        return true;
    const QByteArray text = summary.toUtf8();
    // The list may still be filling, so selecting is retried up to 100 times with pending events
    // handled in between. User input is held back, so that a click cannot change the page during
    // the wait.
    for (int round = 0; round < 100 && access->SelectHeadline(view.get(), text.constData()) != S_OK; ++round)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
}

// Navigates to a folder of the library and, if asked, waits for its view. A null view pointer
// means that the caller needs only the navigation.
bool CPanelSearch::ShowLinkFolder(const pf::u8 *folder, ComPtr<pf::IUnknown> *view)
{
    IPanelCommandHost *h = m_app.host();
    if (!h || !folder || !m_app.LocateFolder(folder, h->searchOptions(), CZR_PanelApp::browseDefault))
        return false;
    // The section's own page shows the folder, not the search page.
    if (m_app.m_activeView && m_app.m_activeView->currentPage() != 0)
        m_app.m_activeView->SelectPage(0);
    if (!view)
        return true;
    // The folder's view comes up a few messages later; a feed's view lists
    // its headlines in web mode. The folder knows its views by their
    // shell-view interface.
    auto shown = [&] {
        ILinkView *link = m_app.m_activeView ? m_app.m_activeView->HostedLinkView() : nullptr;
        // Web mode is switched on only while it is off. The check runs in every round, and later
        // rounds must not switch it again.
        if (link && !link->GetViewState(linkview::webModeShown)) {
            link->SetWebMode(1);
            m_app.m_activeView->UpdatePlayModeFlag();
        }
        void *shell = nullptr;
        // Links that have no shell view yet give false, and the loop tries again. The adopted
        // pointer takes over the reference QueryInterface added.
        if (!link || failed(link->QueryInterface(pf::shell::IID_IShellView, &shell)) || !shell)
            return false;
        *view = ComPtr<pf::IUnknown>::adopt(static_cast<pf::shell::IShellView *>(shell));
        return true;
    };
    // Gives up after 100 rounds and still returns true, since the folder itself was reached. The
    // caller then finds its view pointer unchanged and has to test it.
    for (int round = 0; round < 100 && !shown(); ++round)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
}

bool CZR_PanelApp::AddLinkAsFolder(const QString &url, const QString &title, QWidget *owner)
{
    IPanelCommandHost *h = host();
    const ComPtr<ILinkFolder> root = h ? linkFolderOf(h->linksRootList()) : ComPtr<ILinkFolder>();
    if (!root)
        return false;
    // Named arrays keep both texts alive for the whole call; AddItem receives bare pointers into
    // them.
    const QByteArray name = title.toUtf8(), text = url.toUtf8();
    // A link of the root itself, through its add sheet.
    return root->AddItem(0x80000000u, name.constData(), text.constData(), nullptr, owner) == 0;
}

bool CZR_PanelApp::AddLinkAsSection(const QString &url, const QString &title)
{
    return AddLink(-1, -1, url, title, {}, {}, false) != nullptr;
}

// Goes through the same method as a previewer's request, so the page limit and the browser routing
// apply here too. A refusal comes back as S_FALSE, which is no failure code.
pf::HResult CZR_PanelApp::OpenBrowserWindow(pf::IUnknown **window)
{
    // As a page's own request from a user's command: the panel answers as
    // it does its previewers.
    constexpr unsigned userCommandWindow = 0x100;
    return m_preview->OnNewWindow(userCommandWindow, window) == 0 ? pf::S_OK : pf::S_FALSE;
}

bool CZR_PanelApp::OpenWebLink(const QString &url)
{
    if (url.isEmpty())
        return false;
    // The current page's browser takes the link; a view without a web page
    // opens it as a page tab.
    IPreviewer *page = m_web.ActiveViewPage(m_activeView ? m_activeView->currentPage() : -1);
    // A browser that refuses the address is no end: the link then opens through Navigate like one
    // without a page.
    if (page && pf::succeeded(previewer_ops::Navigate(page, url)))
        return true;
    return Navigate(NavigateAddress, url, ListPane) >= 0;
}
