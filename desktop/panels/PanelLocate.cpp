// Locating folders and opening paths in the application panel: the section
// whose link folder holds a folder most closely shows it, possibly in
// another cabinet; waiting for a view is bounded; ShowObject and the refresh
// of a drawer's open folders.

#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/linkclient/LinkLibClient.h"
#include "desktop/objects/DesktopCoreLogging.h"
#include "desktop/objects/MessageDialogs.h"
#include "desktop/objects/ObjectTypes.h"
#include "desktop/panels/IPanelCommandHost.h"
#include "desktop/panels/IPanelOwner.h"
#include "desktop/panels/PageOptions.h"
#include "desktop/panels/PanelPageTabs.h"
#include "desktop/panels/PanelPaths.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/panels/ZR_PanelView.h"
#include "desktop/text/Guid.h"
#include "desktop/web/recorder/WebRecorderBinding.h"
#include "platform/core/MessageBoxStyle.h"
#include "platform/shell/IdList.h"
#include "platform/shell/Shell.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Commands.h"
#include "strings/VrDesktop.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdlib>

namespace {

// Turns a folder, path or object into a cabinet, row and tab, and makes that section's view show
// it. Both LocateFolder forms fill a FolderTarget and pass it to locate, which tries the section
// feed, active view, drawer, cabinet, all cabinets and home section in that order and stops at the
// first success. OpenPath sends existing folders down that route and other text to the preview,
// the active view or a new page. OpenFolderAndWait adds a nested event loop on top, bounded by
// this limit, which is shared by all panels in the process.
int s_waitLimitMs = 15000;

// Navigation mode 7 of a section view keeps bit 31 of the caller's flags.
unsigned sectionBrowseFlags(unsigned flags)
{
    // The rest of the caller's flags are dropped: 0x80000005 becomes browseSection with bit 31
    // set. The active-view search in locate does not come through here and passes its flags whole.
    return CZR_PanelApp::browseSection | (flags & 0x80000000u);
}

// The best candidate of a search so far. A null cabinet means nothing was found yet, and then row,
// tab and distance carry no meaning.
struct Match
{
    CZRO_Cabinet *cabinet = nullptr;
    int row = -1;
    int tab = -1;
    // Levels between the section's link folder and the folder sought; 0 means they are the same
    // folder.
    int distance = 0;
};

} // namespace

// A folder to locate: by path, or by item list for folders outside the file
// system (the links library's folders among them).
struct CPanelLocator::FolderTarget
{
    // Stays empty for a target given by item list.
    QString path;
    // Borrowed from the caller, so the target must not outlive it. When set, it decides over path
    // in both depthUnder and browse.
    const pf::u8 *list = nullptr;
    QString shown; // the name in the messages

    // How many levels the folder lies under the section's link folder; -1
    // when it does not lie under it.
    int depthUnder(CZR_Link *link) const
    {
        if (!link)
            return -1;
        // Item lists are compared item by item: a link folder of 2 items that begins a list of 5
        // gives 3, and two equal lists give 0.
        if (list) {
            const pf::shell::IdList root = link->GetItemIdList(false, false);
            if (root.isNull() || !pf::shell::listStartsWith(list, root.data()))
                return -1;
            return pf::shell::listCount(list) - root.count();
        }
        // The link's folder must be known before the comparison: an empty root counts as no match,
        // so a link without a folder cannot claim the target. With C:\Work as root, C:\Work\A\B
        // lies at depth 2.
        const QString root = panelpaths::folderOfLink(link->GetDisplayPath(true, false));
        if (root.isEmpty() || !panelpaths::isUnder(root, path))
            return -1;
        return panelpaths::componentCount(path) - panelpaths::componentCount(root);
    }
    bool browse(CZR_PanelView *view, unsigned flags) const
    {
        return list ? view->BrowseToList(list, flags) : view->BrowseToFolder(path, flags);
    }
};

namespace {

// The section of the drawer whose link folder is the nearest ancestor of the
// folder (the first of equals wins); home sections are skipped when asked.
template <typename Target>
void matchDrawer(CZRO_Cabinet *cabinet, int row, const Target &folder, bool skipHome, Match *best)
{
    // A missing cabinet or drawer leaves the best match as it was, so a search over several rows
    // simply goes on.
    const CZRO_Drawer *drawer = cabinet ? cabinet->drawerAt(row) : nullptr;
    if (!drawer)
        return;
    const auto &sections = drawer->children();
    for (int tab = 0; tab < int(sections.size()); ++tab) {
        // The cast relies on a drawer's children being sections.
        const auto *section = static_cast<const CZRO_Section *>(sections[tab]);
        if (skipHome && section->isHome())
            continue;
        const int distance = folder.depthUnder(section->link());
        if (distance < 0)
            continue;
        // The strict comparison keeps the first of equals: distances 3, 1, 1 leave the second
        // section chosen. Because the best match carries over from earlier drawers, a caller
        // starting a new search has to clear it first.
        if (!best->cabinet || distance < best->distance)
            *best = { cabinet, row, tab, distance };
    }
}

// Runs matchDrawer over the rows with one shared best match, so the nearest section of the whole
// cabinet wins, not the first drawer with a match. A null cabinet counts as having no drawers.
template <typename Target>
void matchCabinet(CZRO_Cabinet *cabinet, const Target &folder, bool skipHome, Match *best)
{
    const int drawers = cabinet ? int(cabinet->children().size()) : 0;
    for (int row = 0; row < drawers; ++row)
        matchDrawer(cabinet, row, folder, skipHome, best);
}

} // namespace

// Takes effect for waits that start afterwards; a timer already running keeps the limit it was
// started with.
void CPanelLocator::setViewWaitLimit(int ms)
{
    s_waitLimitMs = ms;
}

int CPanelLocator::viewWaitLimit()
{
    return s_waitLimitMs;
}

// Null while the panel has no owner, or when the owner gives no host, so callers have to test the
// result before using it.
IPanelCommandHost *CZR_PanelApp::host() const
{
    return m_owner ? m_owner->commandHost() : nullptr;
}

bool CPanelLocator::showInSection(
    CZRO_Cabinet *cabinet, int row, int tab, const FolderTarget &folder, unsigned flags)
{
    // The cabinet switch comes first because the row and tab below are looked up in m_treeTabs,
    // which has to hold the wanted cabinet by then. Within the same cabinet a tab that is already
    // current is not selected again.
    if (cabinet != m_app.m_cabinet)
        m_app.ShowCabinet(cabinet, row, tab);
    else if (m_app.m_treeTabs->CurRow() != row || m_app.m_treeTabs->CurTab() != tab)
        m_app.SelectTab(row, tab, true, true);
    CZR_PanelView *view = m_app.m_treeTabs->TabView(row, tab);
    // False lets locate go on to its next search, but the panel stays on the tab chosen above.
    if (!view)
        return false;
    // Done before browsing, also for a tab that was already current.
    m_app.CreateTabView(row, tab);
    return folder.browse(view, sectionBrowseFlags(flags));
}

// Expects folder.list to be set; locate calls it for list targets only. The feed is shown by
// choosing its section and reloading the list, not by browsing to the folder. A result of 0 tells
// locate to carry on with the ordinary searches.
int CPanelLocator::locateSectionFeed(const FolderTarget &folder)
{
    // A section's own feed folder in the links library is named by the
    // section's GUID; only the folder registered for that GUID counts.
    const qsizetype slash = std::max(folder.shown.lastIndexOf(u'\\'), folder.shown.lastIndexOf(u'/'));
    // Without a slash lastIndexOf gives -1, so mid(0) takes the whole text. A name that is not
    // exactly 32 characters long is not parsed at all.
    const QString name = folder.shown.mid(slash + 1);
    const std::optional<CGuid> guid = name.size() == 32 ? CGuid::ParseText(name) : std::nullopt;
    CLinkLibClient *client = m_app.content().linkLibrary ? m_app.content().linkLibrary->client() : nullptr;
    IPanelCommandHost *h = m_app.host();
    if (!guid || !client || !h || !h->cabinets())
        return 0;
    pf::u8 *raw = nullptr;
    if (client->GetSectionFeedPidl(*guid, &raw) < 0 || !raw)
        return 0;
    // The client hands over a raw list that must be freed here. Copying it first allows the free
    // to happen before the returns below, so none of them leaks it.
    const pf::shell::IdList registered = pf::shell::IdList::copyOf(raw);
    std::free(raw);
    // A GUID-like name alone is not enough: another folder may carry the same last component, so
    // the whole lists must agree.
    if (!pf::shell::listsEqual(registered.data(), folder.list))
        return 0;
    int cabinetIndex = -1;
    int row = -1;
    const int tab = h->cabinets()->FindSection(*guid, cabinetIndex, row);
    auto *cabinet = tab >= 0 ? static_cast<CZRO_Cabinet *>(h->cabinets()->GetChildAt(cabinetIndex)) : nullptr;
    if (!cabinet)
        return 0;
    if (cabinet != m_app.m_cabinet) {
        // The question appears only when the section lies in another cabinet and the user has not
        // waived it for this locator.
        if (!m_switchCabinetsUnasked) {
            bool dontAsk = false;
            const int answer
                = h->prompts().askDontShow({ .text = pf::StringTable::text(IDS_HEADLINE_OTHER_CABINET),
                                               .textId = IDS_HEADLINE_OTHER_CABINET,
                                               .caption = pf::StringTable::text(IDS_CONFIRM_CABINET_SWITCH),
                                               .captionId = IDS_CONFIRM_CABINET_SWITCH,
                                               .style = pf::ui::MB_YESNO | pf::ui::MB_ICONQUESTION,
                                               .dialogId = messagedialog::MessageDontShow },
                    &dontAsk);
            // A refusal gives -1, which makes locate return false without trying other sections or
            // showing its warning. The box's tick is dropped with it; it is remembered only
            // together with a Yes.
            if (answer != pf::ui::IDYES)
                return -1;
            m_switchCabinetsUnasked = dontAsk;
        }
        m_app.ShowCabinet(cabinet, row, tab);
    } else {
        m_app.SelectTab(row, tab, true, true);
    }
    // Read after the switch, since choosing the tab may have changed which view is active.
    if (m_app.m_activeView)
        m_app.m_activeView->ReloadList();
    return 1;
}

// The engine is asked before any section is looked for, and its answer decides whether locate
// searches at all. An empty normalised path is refused without asking it. The text as given is
// kept for the messages.
bool CZR_PanelApp::LocateFolder(const QString &givenFolder, int searchFlags, unsigned browseFlags)
{
    CPanelLocator::FolderTarget target;
    target.path = panelpaths::normalFolder(givenFolder);
    target.shown = givenFolder;
    IPanelCommandHost *h = host();
    const bool selectable = !target.path.isEmpty() && h && h->engineSelectFolder(target.path);
    return m_locator.locate(target, selectable, searchFlags, browseFlags);
}

bool CZR_PanelApp::LocateFolder(const pf::u8 *list, int searchFlags, unsigned browseFlags)
{
    // A list that stands for a file system path is handed to the path form, so list targets remain
    // for folders without one. A null list ends as not selectable and gets the warning in locate.
    if (const auto path = list ? pf::shell::pathOfList(list) : std::nullopt)
        return LocateFolder(QFile::decodeName(*path), searchFlags, browseFlags);
    CPanelLocator::FolderTarget target;
    target.list = list;
    target.shown = list ? pf::shell::parsingNameOf(list) : QString();
    return m_locator.locate(target, list && !target.shown.isEmpty(), searchFlags, browseFlags);
}

// Runs the searches from the narrowest to the widest, those after the feed only when their flag is
// set. A search whose view fails to browse does not end the attempt; the next one follows.
bool CPanelLocator::locate(const FolderTarget &folder, bool selectable, int searchFlags, unsigned browseFlags)
{
    IPanelCommandHost *h = m_app.host();
    const QString &givenFolder = folder.shown;
    const QString warning = pf::StringTable::text(IDS_VELUNOR_DESKTOP_WARNING);
    // Without a host there is nobody to show the message, so the failure is silent. Past this
    // point h is not null, and the code below relies on that.
    if (!selectable || !h) {
        if (h) {
            h->prompts().messageBox({ .text
                = pf::StringTable::text(IDS_FOLDER_NOT_ACCESSIBLE).replace(QLatin1String("%s"), givenFolder),
                .textId = IDS_FOLDER_NOT_ACCESSIBLE,
                .caption = warning,
                .captionId = IDS_VELUNOR_DESKTOP_WARNING,
                .style = pf::ui::MB_ICONWARNING });
        }
        return false;
    }
    if (const int shown = folder.list ? locateSectionFeed(folder) : 0; shown != 0)
        return shown > 0;
    // The active view takes the folder wherever its section's link points; no depth is checked
    // here.
    if ((searchFlags & CZR_PanelApp::SearchActiveView) && m_app.m_activeView
        && folder.browse(m_app.m_activeView, browseFlags)) {
        return true;
    }
    Match best;
    if (searchFlags & CZR_PanelApp::SearchDrawer) {
        // Home sections take part in the drawer search, while the wider searches skip them and
        // leave them to the last step.
        matchDrawer(m_app.m_cabinet, m_app.m_treeTabs->CurRow(), folder, false, &best);
        if (best.cabinet && showInSection(best.cabinet, best.row, best.tab, folder, browseFlags))
            return true;
    }
    if (searchFlags & CZR_PanelApp::SearchCabinet) {
        // Cleared because a drawer match that failed to browse would otherwise stay: left at
        // distance 1, it would beat a cabinet match at distance 2 and be tried again.
        best = {};
        matchCabinet(m_app.m_cabinet, folder, true, &best);
        if (best.cabinet && showInSection(best.cabinet, best.row, best.tab, folder, browseFlags))
            return true;
    }
    if (searchFlags & CZR_PanelApp::SearchAllCabinets) {
        // The current cabinet is searched again along with the others; the nearest section of them
        // all wins, and among equals the first cabinet's.
        best = {};
        if (const CZRO_CabinetManager *cabinets = h->cabinets())
            for (CZRO_BaseObject *c : cabinets->children())
                matchCabinet(static_cast<CZRO_Cabinet *>(c), folder, true, &best);
        if (best.cabinet && showInSection(best.cabinet, best.row, best.tab, folder, browseFlags))
            return true;
    }
    if ((searchFlags & CZR_PanelApp::SearchHomeSection) && m_app.m_cabinet) {
        int row = -1, tab = -1;
        // The home section is the fallback: it need not hold the folder under its link.
        if (m_app.m_cabinet->FindHomeSection(&row, &tab)
            && showInSection(m_app.m_cabinet, row, tab, folder, browseFlags))
            return true;
    }
    h->prompts().messageBox(
        { .text = pf::StringTable::text(IDS_FOLDER_NOT_IN_PANEL).replace(QLatin1String("%s"), givenFolder),
            .textId = IDS_FOLDER_NOT_IN_PANEL,
            .caption = warning,
            .captionId = IDS_VELUNOR_DESKTOP_WARNING,
            .style = pf::ui::MB_ICONWARNING });
    return false;
}

// Returns the active view once its list shows the folder, or null when the folder was not located,
// no view is active or the limit ran out. Events are handled during the wait, so panel state the
// caller read earlier may have changed on return.
CZR_PanelView *CZR_PanelApp::OpenFolderAndWait(const QString &folder)
{
    IPanelCommandHost *h = host();
    const QString wanted = panelpaths::normalFolder(folder);
    if (!LocateFolder(folder, h ? h->searchOptions() : 0x1F, browseDefault))
        return nullptr;
    CZR_PanelView *view = m_activeView;
    auto shows = [&] {
        // The comparison with m_activeView comes before any use of the view: if another view
        // became active during the wait, this one is not touched and the wait counts as failed.
        return view == m_activeView && view && view->IsViewReady()
            && panelpaths::normalFolder(view->CurrentFolder(ListPane)) == wanted;
    };
    if (!view)
        return nullptr;
    if (!shows()) {
        // Woken by the view's ready notice or the limit; never a polling loop.
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        // A ready notice alone does not end the wait; one that arrives while the list shows
        // another folder leaves the loop running until the next notice or the limit.
        view->setReadyListener([&] {
            if (shows())
                loop.quit();
        });
        limit.start(s_waitLimitMs);
        loop.exec();
        if (view == m_activeView)
            view->setReadyListener({});
        // Checked again rather than asking what ended the loop, so a folder that appeared just as
        // the limit ran out still counts.
        if (!shows()) {
            qCWarning(lcDesktopCore) << "the view did not show" << folder << "in" << s_waitLimitMs << "ms";
            return nullptr;
        }
    }
    if (h)
        h->raiseMainWindow();
    return view;
}

// An existing folder goes to LocateFolder whatever the mode; with folderOnly anything else is
// refused. The remaining text goes to the preview, the active view's own page or a new page, in
// that order.
bool CZR_PanelApp::OpenPath(const QString &path, int searchFlags, int mode, bool folderOnly)
{
    const QString folder = panelpaths::existingFolder(path);
    if (!folder.isEmpty())
        return LocateFolder(folder, searchFlags, browseDefault);
    if (folderOnly)
        return false;
    IPanelCommandHost *h = host();
    const IPanelCommandHost::PreviewSettings preview
        = h ? h->previewSettings() : IPanelCommandHost::PreviewSettings();
    CPageOptions *options = m_pageTabs->pageOptions();
    const bool previewActive = m_activePane == PreviewPane;
    // With mode 2 and page tabs enabled this block is skipped and the address goes to the pages
    // below, unless the preview pane is active and previewing is on.
    if (mode != 2 || !m_settings.pageTabsEnabled || (previewActive && preview.mode != 0)) {
        // The preview must be shown, switched on and present. It then takes the address if its
        // pane is active, if there is no active view, or in preview mode 2 if the current page has
        // no link.
        const bool usePreview = m_previewPaneShown && preview.mode != 0 && m_activePreview
            && (previewActive || !m_activeView
                || (preview.mode == 2 && !m_activeView->GetPageLink(m_activeView->currentPage())));
        if (usePreview) {
            QString location;
            previewer_ops::Location(m_activePreview, &location);
            const bool blank = location.compare(QLatin1String("about:blank"), Qt::CaseInsensitive) == 0;
            // A web login being recorded keeps its page: the address goes there.
            const CWebRecorderBinding *recorder = webRecorderBinding();
            const bool recording = recorder && recorder->isRecording();
            // A preview already showing something keeps it and the address opens as a new page,
            // provided page tabs are on and a view is active. Missing page options count as
            // allowing new pages.
            if (!blank && !recording && (!options || options->newPageFromAddressBar)
                && m_settings.pageTabsEnabled && m_activeView) {
                Navigate(NavigateAddress, path, ListPane);
                if (!options || !options->activateNewPage)
                    m_pageTabs->requestCaptionUpdate();
                return true;
            }
            const QFileInfo info(path);
            if (info.exists() && !info.isDir())
                previewer_ops::Open(m_activePreview, path);
            else if (previewer_ops::ContentKind(m_activePreview) == 1 || !info.exists())
                previewer_ops::Open(m_activePreview, path);
            else
                previewer_ops::Open(m_activePreview, path);
            if (m_windows)
                m_windows->focusPane(PreviewPane);
            UpdatePaneCaptions();
            return true;
        }
        // The active view's own web page (a preview view, a playing links
        // view, its web item) takes it; a view without one opens a page.
        if (!folderOnly && m_activeView && m_activeView->OpenLocation(path)) {
            m_pageTabs->requestCaptionUpdate();
            return true;
        }
    }
    if (!m_activeView)
        return false;
    // For mode 2 with new pages switched off, the active view is asked to open the address in
    // place; if it declines, a page is opened after all.
    if (mode == 2 && options && !options->newPageFromAddressBar && m_activeView->OpenLocation(path)) {
        m_pageTabs->requestCaptionUpdate();
        return true;
    }
    const int index = Navigate(NavigateAddress, path, ListPane);
    // A typed address is the user's own request: its page comes to front.
    if (mode == 2 && index > 0 && options && !options->activateNewPage)
        m_activeView->SelectPage(index);
    // A negative index means no page was opened; index 0 is a success too, though it is not
    // selected above.
    return index >= 0;
}

// The two unnamed arguments are ignored. Since folderOnly is false, text that names no existing
// folder can still end up in a page or the preview.
bool CZR_PanelApp::OpenLink(const QString &text, int, int mode, int)
{
    IPanelCommandHost *h = host();
    return OpenPath(text, h ? h->searchOptions() : 0x1F, mode, false);
}

// Works out cabinet, row and tab by climbing from the object through its parents. An index that
// does not apply stays at -1, and the steps below use that to tell a cabinet, a drawer and a
// section apart.
void CZR_PanelApp::ShowObject(CZRO_BaseObject *object)
{
    if (!object)
        return;
    CZRO_Cabinet *cabinet = nullptr;
    int row = -1, tab = -1;
    CZRO_BaseObject *parent = object->parentObject();
    switch (object->GetTypeCode()) {
    case ObjectType::Cabinet:
        cabinet = static_cast<CZRO_Cabinet *>(object);
        break;
    case ObjectType::Drawer:
        cabinet = static_cast<CZRO_Cabinet *>(parent);
        row = cabinet ? cabinet->IndexOfChild(object) : -1;
        break;
    case ObjectType::Section: {
        CZRO_BaseObject *drawer = parent;
        cabinet = drawer ? static_cast<CZRO_Cabinet *>(drawer->parentObject()) : nullptr;
        row = cabinet ? cabinet->IndexOfChild(drawer) : -1;
        tab = drawer ? drawer->IndexOfChild(object) : -1;
        break;
    }
    default:
        // Another kind would leave the panel without a cabinet: ignored.
        return;
    }
    // A drawer or section that is not attached to a cabinet ends here.
    if (!cabinet)
        return;
    if (cabinet != m_cabinet) {
        // The missing indexes become 0: a cabinet opens at row 0, tab 0, and its drawer 2 at row
        // 2, tab 0.
        ShowCabinet(cabinet, std::max(row, 0), std::max(tab, 0));
        return;
    }
    if (row < 0)
        return;
    // For a drawer already in front the current tab is kept; another drawer opens at its first
    // tab.
    if (tab < 0) {
        if (row != m_treeTabs->CurRow())
            SelectTab(row, 0, true, true);
        return;
    }
    if (row != m_treeTabs->CurRow() || tab != m_treeTabs->CurTab())
        SelectTab(row, tab, true, true);
}

// Works in two steps: the engine refreshes the tree folders of the drawer's open views, then the
// lists are reloaded unless keepLists is set. Views without windows are passed over in both.
void CPanelLocator::RefreshDrawerFolders(int row, bool keepLists)
{
    IPanelCommandHost *h = m_app.host();
    QStringList folders;
    for (int tab = 0; tab < m_app.m_treeTabs->TabCount(row); ++tab) {
        const CZR_PanelView *view = m_app.m_treeTabs->TabView(row, tab);
        if (view && view->hasWindows()) {
            const QString f = panelpaths::normalFolder(view->CurrentFolder(CZR_Panel::TreePane));
            if (!f.isEmpty())
                folders << f;
        }
    }
    // Tabs may show the same or nested folders, so the list is reduced before the engine is asked.
    const QStringList roots = panelpaths::outermostFolders(folders);
    if (h)
        for (auto it = roots.crbegin(); it != roots.crend(); ++it)
            h->engineRefreshFolder(*it);
    if (keepLists)
        return;
    for (int tab = m_app.m_treeTabs->TabCount(row) - 1; tab >= 0; --tab) {
        CZR_PanelView *view = m_app.m_treeTabs->TabView(row, tab);
        // Only a list still showing its section's link folder is reloaded; one the user has
        // browsed elsewhere is left alone. Both sides are normalised so that spelling differences
        // do not matter.
        if (view && view->hasWindows()
            && panelpaths::normalFolder(view->CurrentFolder(CZR_Panel::ListPane))
                == panelpaths::normalFolder(view->LinkFolder()))
            view->ReloadList();
    }
}
