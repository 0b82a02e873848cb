// The commands of the panels and their states: the panel's own (filters,
// filter lists, page tabs, gestures on the page bars) and the application
// panel's (cabinets, drawers, sections, views, verbs, the generated lists).
// Commands of subsystems not built yet go to their manager's stand-in,
// which answers that it cannot; their items are disabled.

#include "commands/CommandIds.h"
#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/helpers/TextHelpers.h"
#include "desktop/linkclient/LinkLibClient.h"
#include "desktop/objects/DesktopCoreLogging.h"
#include "desktop/objects/DesktopServices.h"
#include "desktop/panels/IPanelCommandHost.h"
#include "desktop/panels/IPanelOwner.h"
#include "desktop/panels/PageOptions.h"
#include "desktop/panels/PanelLooks.h"
#include "desktop/panels/PanelMail.h"
#include "desktop/panels/PanelNewObjects.h"
#include "desktop/panels/PanelPageTabs.h"
#include "desktop/panels/PanelViewCommands.h"
#include "desktop/panels/PanelWindows.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/panels/ZR_PanelView.h"
#include "desktop/search/SearchPage.h"
#include "desktop/search/ZRO_FilterGroup.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "desktop/web/browser/BrowserWindows.h"
#include "desktop/web/recorder/WebRecorderBinding.h"
#include "links/core/ILinkView.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/shell/IVerbHandler.h"
#include "platform/shell/Shell.h"
#include "platform/shell/SpecialFolders.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Commands.h"

#include <QDir>

#include <algorithm>

namespace {

// Paste takes files, or the links library's own items into its folders,
// or an archive's items; text alone is never pasted.
bool clipboardCanPaste(const IPanelCommandHost *h, bool linksFolder)
{
    if (!h)
        return false;
    // Files count for either kind of target. The second format depends on the target: the
    // library's own items for a links folder, an archive's items elsewhere, so neither is accepted
    // in the other's place.
    return h->clipboardOffers(pf::dnd::mimeTypeForFormat(pf::dnd::cf::HDROP))
        || h->clipboardOffers(
            pf::dnd::mimeTypeForName(linksFolder ? QStringLiteral("VrLink:FolderContents")
                                                 : QStringLiteral("Velunor Archive HDROP Format")));
}

bool inRange(unsigned id, unsigned first, unsigned last)
{
    // Both ends belong to the range. Callers subtract the first id afterwards to get an index,
    // which the lower bound keeps from wrapping below 0.
    return id >= first && id <= last;
}

// The panel commands whose subsystem's manager carries them out (filters
// and search, web tools): rows that reach the stand-in.
bool isManagerCommand(unsigned id)
{
    static constexpr unsigned fixed[]
        = { ID_DESKTOP_SEARCH, ID_SEND_SECTION_LINK_BY_MAIL, ID_SEND_ALL_DRAWER_LINKS_BY_MAIL,
              ID_SEND_ALL_CABINET_LINKS_BY_MAIL, ID_LOGIN_SUBMENU, ID_LOGOUT_SUBMENU };
    return std::find(std::begin(fixed), std::end(fixed), id) != std::end(fixed);
}

// Ids without a meaning on Linux (no network drives to map, no system find
// dialog): disabled, refused.
bool isWithoutMeaning(unsigned id)
{
    return inRange(id, ID_MAP_NETWORK_DRIVE, ID_FIND_FILES_OR_FOLDERS) || id == ID_FIND;
}

struct Verb
{
    unsigned id;
    const char *verb;
};
constexpr Verb verbs[] = { { ID_CUT, "cut" }, { ID_COPY, "copy" }, { ID_PASTE_FROM_CLIPBOARD, "paste" },
    { ID_DELETE, "delete" }, { ID_PROPERTIES, "properties" }, { ID_FIND, "find" }, { ID_UNDO, "undo" },
    { ID_NEW_FOLDER, "NewFolder" }, { ID_VIEW_LARGE_ICONS, "ViewLargeIcons" },
    { ID_VIEW_SMALL_ICONS, "ViewSmallIcons" }, { ID_VIEW_LIST, "ViewList" },
    { ID_VIEW_DETAILS, "ViewDetails" } };

const char *verbOf(unsigned id)
{
    // Null says that the id is no verb. OnCommand relies on that null to tell a verb from a
    // command nobody here knows.
    for (const Verb &v : verbs)
        if (v.id == id)
            return v.verb;
    return nullptr;
}

} // namespace

// ---- the panel's own commands

bool CZR_Panel::OnCommand(unsigned id, qintptr lParam)
{
    // A command known here answers true even when it decides to do nothing, for example when the
    // user declines; CZR_PanelApp::OnCommand then stops. False is left to unknown ids, which go on
    // to the application panel's own handlers. Without an owner or host there are no options
    // either, and the commands run without them.
    IPanelCommandHost *h = m_owner ? m_owner->commandHost() : nullptr;
    CPageOptions *options = h ? h->pageOptions() : nullptr;
    // Two different tests. For previewTarget the menu's pane wins and the active pane counts only
    // when no menu pane is set; for previewOfAny either one is enough. With a menu on the list
    // pane while the preview pane is active, the first is false and the second true.
    const bool previewTarget
        = m_menu.pane == PreviewPane || (m_menu.pane == 0 && m_activePane == PreviewPane);
    const bool previewOfAny = m_menu.pane == PreviewPane || m_activePane == PreviewPane;
    switch (id) {
    case ID_PAGE_TABS_ENABLE_DISABLE:
        SetPageTabsEnabled(!m_settings.pageTabsEnabled);
        return true;
    case ID_VIEW_PAGE_TABS:
        // Showing the bar while page tabs are switched off switches them on first. In the other
        // cases just the bar is toggled, so hiding it leaves the page tabs enabled.
        if (!IsPageBarShown() && !m_settings.pageTabsEnabled) {
            SetPageTabsEnabled(true);
            ShowPageTabs(true);
        } else {
            ShowPageTabs(!IsPageBarShown());
        }
        return true;
    case ID_NEW_BLANK_PAGE_TAB:
        Navigate(NavigateBlank, QString(), 0);
        return true;
    case ID_NEW_HOME_PAGE_TAB:
        Navigate(NavigateHome, QString(), 0);
        return true;
    case ID_NEW_CURRENT_PAGE_TAB:
        Navigate(NavigateCurrent, QString(), 0);
        return true;
    case ID_LOCK_PAGE_TAB:
        if (previewOfAny)
            LockPreviewPage(-1, -1); // the preview pane's one page stays locked
        else if (m_activeView)
            m_activeView->LockPage(m_menu.pageIndex > 0 ? m_menu.pageIndex : -1, -1);
        return true;
    case ID_ADD_PAGE_TAB_TO_FAVORITES:
    case ID_ADD_PAGE_TAB_AS_VELUNOR_BOOKMARK_FOLDER:
    case ID_ADD_PAGE_TAB_AS_CABINET_SECTION:
        // Index and page list are passed as a pair and must come from the same pane. Without a
        // page under the menu the preview pane passes -1, while the list pane passes its current
        // page, raised to 0 when there is none.
        if (previewOfAny)
            AddPageAs(m_menu.pageIndex > 0 ? m_menu.pageIndex : -1, id, &m_previewPages);
        else if (m_activeView)
            AddPageAs(m_menu.pageIndex > 0 ? m_menu.pageIndex : qMax(0, m_activeView->currentPage()), id,
                &m_activeView->pages());
        return true;
    case ID_CLOSE_PAGE_TAB: {
        if (previewTarget || !m_activeView)
            return true; // the preview pane's one page is never closed
        if (m_menu.pane == TreePane && m_activePane == PreviewPane)
            return true;
        const int page = m_menu.pageIndex > 0 ? m_menu.pageIndex : m_activeView->currentPage();
        // Page 0 is the section's own content and is not closed here; the upper bound also covers
        // a page number that the list no longer reaches, before it is used as an index.
        if (page < 1 || page >= m_activeView->GetPageCount())
            return true;
        if (options && options->confirmClosePage) {
            bool dontAsk = false;
            const QString title = m_activeView->pages()[std::size_t(page)]->title;
            const bool yes = h
                && h->askQuestion(IDS_REMOVE_PAGE_TAB,
                    pf::StringTable::text(IDS_REMOVE_PAGE_TAB).replace(QLatin1String("%s"), title), &dontAsk);
            // The tick is read before the answer, so it is kept whether the user agreed or not.
            // The next close then goes ahead without a question.
            if (dontAsk)
                options->confirmClosePage = 0;
            if (!yes)
                return true;
        }
        m_activeView->ClosePage(page);
        return true;
    }
    case ID_CLOSE_ALL_PAGE_TABS:
    case ID_CLOSE_ALL_PAGE_TABS_KEEP_CURRENT:
    case ID_CLOSE_ALL_PAGE_TABS_SHOW_LIST:
        // These commands act on the section's pages only, so a menu opened on the tree or the
        // preview pane makes them do nothing; a pane of 0 means that no menu pane is set.
        if (previewTarget || !m_activeView || (m_menu.pane != ListPane && m_menu.pane != 0))
            return true;
        // The list replaces the question.
        m_activeView->CloseAllPages(id == ID_CLOSE_ALL_PAGE_TABS_KEEP_CURRENT,
            id == ID_CLOSE_ALL_PAGE_TABS_SHOW_LIST, id != ID_CLOSE_ALL_PAGE_TABS_SHOW_LIST);
        return true;
    case ID_CLEAR_PAGE_TAB: {
        if (previewTarget) {
            // Page 0 is not taken from the menu here: the pane's current preview page stands in
            // for it.
            const int page = m_menu.pageIndex > 0 ? m_menu.pageIndex : m_currentPreviewPage;
            if (CPreviewerLink *link = GetPreviewPageLink(page))
                previewer_ops::Open(link->previewer(), QStringLiteral("about:blank"));
            return true;
        }
        if (!m_activeView)
            return true;
        // Unlike closing, a page index of 0 counts here, because the section's own page can be
        // blanked though it cannot be closed.
        m_activeView->BlankPage(m_menu.pageIndex >= 0 ? m_menu.pageIndex : m_activeView->currentPage());
        return true;
    }
    case ID_CLOSE_ALL_PAGE_TABS_IN_DRAWER:
    case ID_CLOSE_ALL_PAGE_TABS_IN_PANEL:
        CloseAllPageTabs(id == ID_CLOSE_ALL_PAGE_TABS_IN_DRAWER, true);
        return true;
    default:
        return false;
    }
}

// Both flags are left as the caller set them.
void CZR_Panel::UpdateCommandState(unsigned, bool *, bool *) { }

QString CZR_Panel::GetCommandText(unsigned) const
{
    return {};
}

// ---- the application panel's commands

int CPanelMenus::contextPane() const
{
    // The pane the menu was opened on comes before the active one; 0 stands for no menu pane.
    return m_app.m_menu.pane ? m_app.m_menu.pane : m_app.m_activePane;
}

int CPanelMenus::contextSectionIndex() const
{
    // Indices use a negative value for "none", since 0 is a real section. With tab 3 current, a
    // menu on section 0 gives 0, and no menu section gives 3. The drawer index below follows the
    // same rule with the current row.
    return m_app.m_menu.sectionIndex >= 0 ? m_app.m_menu.sectionIndex : m_app.m_treeTabs->CurTab();
}

int CPanelMenus::contextDrawerIndex() const
{
    return m_app.m_menu.drawerIndex >= 0 ? m_app.m_menu.drawerIndex : m_app.m_treeTabs->CurRow();
}

CZR_PanelView *CPanelMenus::contextView() const
{
    // The view is looked up in the current row, whatever drawer the menu was opened on; just the
    // section comes from the menu context. Null when no row is current.
    const int row = m_app.m_treeTabs->CurRow();
    return row < 0 ? nullptr : m_app.m_treeTabs->TabView(row, contextSectionIndex());
}

void CZR_PanelApp::OnMenuClosed()
{
    // Dropping the context makes later commands from keys or toolbars fall back to the active pane
    // and the current section. While the host is blocked the context is kept, so that a command
    // still under way finds its target.
    IPanelCommandHost *h = host();
    if (h && h->isBlocked())
        return;
    m_menu = MenuContext {};
}

bool CZR_PanelApp::showCabinetAt(int index, int row, int tab)
{
    IPanelCommandHost *h = host();
    CZRO_CabinetManager *cabinets = h ? h->cabinets() : nullptr;
    // Without a host or a manager the lookup is skipped and the command still counts as handled.
    // The cast below relies on the manager's children being cabinets.
    CZRO_BaseObject *cabinet = cabinets ? cabinets->GetChildAt(index) : nullptr;
    if (!cabinet) {
        // Past the end: no other cabinet to show.
        return true;
    }
    ShowCabinet(static_cast<CZRO_Cabinet *>(cabinet), row, tab);
    return true;
}

void CZR_PanelApp::selectSectionByNumber(CZRO_Cabinet *cabinet, int number)
{
    // The number counts sections through the whole cabinet, drawer after drawer, and is turned
    // into a row and a tab here. A number that finds no section changes nothing, and neither does
    // the section already current.
    int row = -1, tab = -1;
    if (!cabinet || !cabinet->FindSectionByNumber(0, number, row, tab))
        return;
    // Another cabinet is shown with the wanted section straight away; the checks below are for a
    // section of the cabinet already on screen.
    if (cabinet != m_cabinet) {
        ShowCabinet(cabinet, row, tab);
        return;
    }
    if (row == m_treeTabs->CurRow() && tab == m_treeTabs->CurTab())
        return;
    const CZR_PanelView *view = m_treeTabs->TabView(row, tab);
    // A section that cannot show its content gets one chance to be resolved. The tab's state is
    // set from the result in both cases, so a tab marked unusable earlier recovers when its
    // section works again.
    const bool usable = (view && view->CanShowContent()) || ResolveUnavailableSection(row, tab);
    SetTabState(row, tab, usable);
    if (!usable)
        return;
    IPanelCommandHost *h = host();
    // Status messages are held back while the tab changes, so that the one sent afterwards, with
    // the section's name, is what remains. The two silenceStatus calls must stay paired, with no
    // return between them.
    if (h)
        h->silenceStatus(true);
    SelectTab(row, tab, true, true);
    if (h)
        h->silenceStatus(false);
    if (m_owner && m_activeView)
        m_owner->panelStatus(this, 0xC0000, m_activeView->sectionName());
}

void CZR_PanelApp::selectDesktopHome()
{
    int row = -1, tab = -1;
    if (!m_cabinet || !m_cabinet->FindHomeSection(&row, &tab))
        return;
    // Builds the number that selectSectionByNumber expects: the home section's tab plus the
    // sections of all drawers before its row. With 3 sections in drawer 0 and home at row 1, tab
    // 2, the number is 5.
    int number = tab;
    for (int d = 0; d < row; ++d)
        number += int(m_cabinet->children()[size_t(d)]->children().size());
    selectSectionByNumber(m_cabinet, number);
    // Needed even when the home section was current already: the call above then returns early,
    // and this step is what takes the section back to its start.
    if (m_activeView && m_activeView->GoSectionHome() && m_owner)
        m_owner->panelStatus(this, 0xD0000, m_activeView->sectionName());
}

void CZR_PanelApp::switchStrip(bool rowStrip)
{
    const int pane = m_menus.contextPane();
    pf::i32 *flag = nullptr;
    if (pane == TreePane)
        flag = rowStrip ? &m_settings.treeRowStripShown : &m_settings.treeTabStripShown;
    else if (pane == ListPane)
        flag = rowStrip ? &m_settings.listRowStripShown : &m_settings.listTabStripShown;
    // The flag stays null for the preview pane and for no pane, which have no strips; just the
    // captions are refreshed then. The flag is flipped first, and its new value is what the strip
    // is shown or hidden by.
    if (flag) {
        *flag = !*flag;
        CPanelTabsModel *tabs = pane == TreePane ? m_treeTabs : m_listTabs;
        if (rowStrip)
            tabs->ShowRowStrip(*flag);
        else
            tabs->ShowTabStrip(*flag);
        if (m_owner)
            m_owner->panelStatus(this, 0xF0000, QString());
    }
    UpdatePaneCaptions();
}

bool CZR_PanelApp::runVerb(unsigned id)
{
    const char *verb = verbOf(id);
    // False here means that there was nothing to run the verb on: no active pane, no section view,
    // or an id without a verb.
    if (!m_activePane || !m_activeView || !verb)
        return false;
    const QString text = QString::fromLatin1(verb);
    // A verb that the pane refuses still counts as handled. "find" alone gets a second try on the
    // tree pane, and that answer is not looked at.
    if (m_activeView->InvokeVerb(m_activePane, text) || text != QLatin1String("find"))
        return true;
    m_activeView->InvokeVerb(TreePane, text);
    return true;
}

bool CZR_PanelApp::runFixedCommand(unsigned id, int row, int tab, bool *handled)
{
    // Two answers leave this method: handled says whether the id is known here, and the return
    // value is the command's own result. Several known commands return false, so the caller must
    // test handled and not the result. The view comes from the row and tab passed in, while drawer
    // commands use the context drawer, which can be another row.
    IPanelCommandHost *h = host();
    CZR_PanelView *view = row < 0 ? nullptr : m_treeTabs->TabView(row, tab);
    CZRO_Section *section = view ? view->section() : nullptr;
    const int drawerIndex = m_menus.contextDrawerIndex();
    *handled = true;
    switch (id) {
    case ID_FOLDER_UP:
        return m_activeView && m_activeView->GoUpFolder();
    case ID_REFRESH_TV_LV:
        if (m_activeView)
            m_activeView->RefreshView(1, false);
        return true;
    case ID_DESKTOP_HOME:
        selectDesktopHome();
        return true;
    case ID_VIEW_TYPE:
        if (m_listPaneUsed && m_activeView)
            m_activeView->InvokeVerb(ListPane, QStringLiteral("NextViewType"));
        return true;
    case ID_WEB_MODE:
        // Not while page tabs stand beside the section's own page.
        if (ILinkView *links = m_activeView && m_activeView->OtherPageCount() == 0
                ? m_activeView->HostedLinkView()
                : nullptr) {
            // The present state decides the new one: 0 leaves web mode, 1 enters it. The play mode
            // flag is brought up to date afterwards because it follows the view's state.
            links->SetWebMode(links->GetViewState(linkview::webModeShown) ? 0 : 1);
            m_activeView->UpdatePlayModeFlag();
        }
        return true;
    case ID_SECTION_HOME:
        if (m_activeView)
            m_activeView->GoSectionHome();
        return false;
    case ID_VIEW_DRAWERS:
    case ID_VIEW_SECTIONS:
        switchStrip(id == ID_VIEW_DRAWERS);
        return true;
    case ID_VELUNOR_BOOKMARK: {
        // Handled whether or not the folder could be shown.
        const pf::shell::IdList root = h ? h->linksRootList() : pf::shell::IdList();
        if (!root.isNull())
            LocateFolder(root.data(), h->searchOptions(), browseDefault);
        return true;
    }
    case ID_NEW_CABINET:
        NewCabinet(this);
        return true;
    case ID_NEW_DRAWER:
        NewDrawer(this, INSERT_LAST);
        return true;
    case ID_INSERT_DRAWER: {
        // After the drawer before the context drawer: in front of it.
        CZRO_BaseObject *before = drawerIndex > 0 ? m_treeTabs->RowDrawer(drawerIndex - 1) : nullptr;
        // With drawer 2 as context the new drawer goes behind drawer 1 and so takes place 2. With
        // drawer 0, or none, there is no drawer before it and the new one goes first.
        NewDrawer(this, before ? ChildPosition(before) : ChildPosition(INSERT_FIRST));
        return true;
    }
    case ID_NEW_SECTION:
        AddSectionFromItem(this, -1, -1, nullptr, true);
        return true;
    case ID_INSERT_SECTION: {
        const int section = m_menus.contextSectionIndex();
        // Without a context section the place is -1, the same as for ID_NEW_SECTION.
        AddSectionFromItem(this, -1, section < 0 ? -1 : section, nullptr, true);
        return true;
    }
    case ID_DELETE_DRAWER: {
        if (drawerIndex < 0 || !h || !m_cabinet)
            return true;
        CZRO_BaseObject *drawer = m_treeTabs->RowDrawer(drawerIndex);
        if (!drawer)
            return true;
        // Both facts are read before the deletion, since the row numbers and the drawer itself
        // cannot be relied on afterwards.
        const bool wasCurrent = drawerIndex == m_treeTabs->CurRow();
        const auto *d = static_cast<const CZRO_Drawer *>(drawer);
        const bool heldHome = d->FindHomeSection() >= 0;
        // The first section of the first drawer is selected when the deleted drawer was current
        // and held the home section; otherwise the selection is left to the deletion itself.
        if (h->deleteObject(drawer) && wasCurrent && heldHome)
            SelectTab(0, 0, true, true);
        return true;
    }
    case ID_DELETE_SECTION: {
        CZRO_BaseObject *drawer = section ? section->parentObject() : nullptr;
        // A drawer keeps at least one section, and the home section is not deleted. Without a
        // section the drawer is null too, so testing the drawer covers both. UpdateCommandState
        // greys the item by the same rule.
        if (h && drawer && drawer->children().size() > 1 && !section->isHome())
            h->deleteObject(section);
        return true;
    }
    case ID_RESTORE_DELETED_DRAWER:
        // Saving is asked for only when a drawer really came back. The sections' case below works
        // alike.
        if (m_cabinet && m_cabinet->UndoRemoveChild(nullptr) && h)
            h->saveIfModified();
        return false;
    case ID_RESTORE_DELETED_SECTION:
        if (m_cabinet && m_cabinet->RestoreSection() && h)
            h->saveIfModified();
        return false;
    case ID_SHOW_LINK_PROPERTIES:
        if (view && section && section->link())
            section->link()->ShowProperties(GetViewWindow(1));
        return true;
    case ID_CLOSE_SECTION_VIEW:
        if (row >= 0 && view)
            CloseSectionViews(row, tab);
        return true;
    case ID_MOVE_SECTION_BACKWARDS:
    case ID_MOVE_SECTION_FORWARDS:
        // Backwards passes 1 and forwards -1, which agrees with the states: backwards is greyed on
        // the last section, forwards on the first.
        if (section && h)
            h->moveObject(section, id == ID_MOVE_SECTION_BACKWARDS ? 1 : -1);
        return true;
    case ID_MOVE_DRAWER_BACKWARDS:
    case ID_MOVE_DRAWER_FORWARDS:
        if (drawerIndex >= 0 && h)
            if (CZRO_BaseObject *drawer = m_treeTabs->RowDrawer(drawerIndex))
                h->moveObject(drawer, id == ID_MOVE_DRAWER_BACKWARDS ? 1 : -1);
        return true;
    case ID_CLOSE_ALL_SECTION_VIEWS_IN_SELECTED_DRAWER:
        // A tab of -1 stands for every section of the drawer and also chooses the drawer's
        // question instead of the section's.
        if (drawerIndex >= 0)
            CloseSectionViews(drawerIndex, -1);
        return true;
    case ID_SELECT_ROOT_FOLDER:
        if (view && view->HasTreePane())
            view->SelectRootFolder();
        return true;
    case ID_INTERNET_HOME: {
        const pf::shell::IdList root = h ? h->linksRootList() : pf::shell::IdList();
        if (m_activeView && !root.isNull())
            m_activeView->BrowseToList(root.data(), browseHomePage);
        return true;
    }
    case ID_USE_CABINET_SKIN:
        // Switched on, the panel takes the cabinet's skin again; switched
        // off, it keeps the skin it shows.
        if (m_settings.followCabinetSkin)
            m_settings.followCabinetSkin = 0;
        else
            TakeCabinetSkin();
        return true;
    case ID_CUSTOMIZE_CABINET: {
        CZRO_BaseObject *cabinet = m_cabinet;
        // An index of -1 means that the menu named no cabinet, so the shown one is customized. Any
        // other value is looked up in the manager, and a failed lookup opens nothing.
        if (m_menu.cabinetIndex != -1) {
            CZRO_CabinetManager *cabinets = h ? h->cabinets() : nullptr;
            cabinet = cabinets ? cabinets->GetChildAt(m_menu.cabinetIndex) : nullptr;
        }
        if (cabinet && h)
            h->showObjectManager(
                h->root(IPanelCommandHost::CabinetsRoot), cabinet, -1, -1, IDS_CUSTOMIZE_CABINET);
        return true;
    }
    case ID_CUSTOMIZE_DRAWER:
        if (CZRO_BaseObject *drawer = m_listTabs->RowDrawer(drawerIndex); drawer && h)
            h->showObjectManager(
                h->root(IPanelCommandHost::CabinetsRoot), drawer, -1, -1, IDS_CUSTOMIZE_DRAWER);
        return true;
    case ID_CUSTOMIZE_SECTION:
        if (section && h)
            h->showObjectManager(
                h->root(IPanelCommandHost::CabinetsRoot), section, -1, -1, IDS_CUSTOMIZE_SECTION);
        return true;
    case ID_CUSTOMIZE_PANEL:
    case ID_CUSTOMIZE_VIEWS: {
        if (!h)
            return true;
        const int number = m_owner ? m_owner->panelNumber(this) : 0;
        // Views open page 1, panel 1 opens page 2 and panel 2 opens page 3. Any other panel
        // number, including the 0 used without an owner, falls back to page 1.
        const int page = id == ID_CUSTOMIZE_VIEWS ? 1 : number == 1 ? 2 : number == 2 ? 3 : 1;
        CZRO_BaseObject *desktop = h->root(IPanelCommandHost::CurrentDesktopRoot);
        h->showObjectManager(desktop, desktop, page, -1, IDS_CUSTOMIZE_CURRENT_DESKTOP);
        return true;
    }
    case ID_CUSTOMIZE_SKIN:
        if (h)
            h->showObjectManager(
                h->root(IPanelCommandHost::SkinsRoot), m_looks->shownSkin(), -1, -1, IDS_CUSTOMIZE_SKIN);
        return true;
    case ID_OPEN_LINK:
    case ID_SELECT_ITEM:
        // The result list of the search page shown.
        if (CSearchPage *page = m_pageTabs->currentSearchPage())
            id == ID_OPEN_LINK ? page->OpenSelection() : page->GoToSelection();
        return true;
    case ID_VIEW_FILE:
        // The selected file, at once.
        if (!m_pendingPreviewPath.isEmpty() || UpdatePreview())
            ShowPendingPreview();
        return true;
    case ID_CLEAR_PREVIEWER:
        ClearPreview();
        return true;
    case ID_REFRESH_ALL_OPENED_TREE_AND_LIST_VIEWS_IN_SELECTED_DRAWER:
    case ID_REFRESH_ALL_OPENED_SECTION_VIEWS_IN_DRAWER:
        m_locator.RefreshDrawerFolders(m_treeTabs->CurRow(), false);
        return false;
    case ID_REFRESH_ALL_OPENED_TREE_AND_LIST_VIEWS_IN_SELECTED_PANEL:
    case ID_REFRESH_ALL_OPENED_SECTION_VIEWS_IN_PANEL:
        if (h)
            h->engineRefreshTree();
        // Views without windows are skipped, so a section that was not opened is not loaded by a
        // refresh. The tree and list commands ask RefreshView for 1, the section commands for 4
        // and the web page commands below for 2.
        for (int r = 0; r < m_treeTabs->RowCount(); ++r)
            for (int t = 0; t < m_treeTabs->TabCount(r); ++t)
                if (CZR_PanelView *v = m_treeTabs->TabView(r, t); v && v->hasWindows())
                    v->RefreshView(
                        id == ID_REFRESH_ALL_OPENED_TREE_AND_LIST_VIEWS_IN_SELECTED_PANEL ? 1 : 4, true);
        return false;
    case ID_REFRESH_ALL_OPENED_WEB_PAGES_IN_DRAWER:
    case ID_REFRESH_ALL_OPENED_WEB_PAGES_IN_PANEL:
        for (int r = 0; r < m_treeTabs->RowCount(); ++r) {
            // Both commands share the loop; the drawer's command passes over all rows but the
            // current one.
            if (id == ID_REFRESH_ALL_OPENED_WEB_PAGES_IN_DRAWER && r != m_treeTabs->CurRow())
                continue;
            for (int t = 0; t < m_treeTabs->TabCount(r); ++t)
                if (CZR_PanelView *v = m_treeTabs->TabView(r, t); v && v->hasWindows())
                    v->RefreshView(2, true);
        }
        return false;
    case ID_REFRESH_SECTION_VIEW:
        if (m_activeView)
            m_activeView->RefreshView(4, false);
        return false;
    case ID_STOP_LOADING_ALL_WEB_PAGES:
        StopAllPages();
        return true;
    case ID_SHOW_RSS_PROPERTIES:
        // The links library's folder registered for the section's feed.
        if (CLinkLibClient *client = content().linkLibrary ? content().linkLibrary->client() : nullptr;
            client && section)
            client->ShowSectionFeedProperties(GetPaneWnd(ListPane, false), section->objectGuid());
        return false;
    case ID_SEND_RSS_LINKS:
        // Greyed; a key or a user button that still sends it hears why.
        if (h)
            h->prompts().messageBox({ .text = UnavailableReason(id) });
        return true;
    default:
        break;
    }
    *handled = false;
    // With handled false the caller goes on to the numbered ranges.
    return false;
}

bool CZR_PanelApp::runRangeCommand(unsigned id, qintptr lParam, bool *handled)
{
    // Uses the same pair of answers as runFixedCommand. The position in a generated list is the id
    // minus the first id of its range, so the lists must number their items in the order used
    // here.
    IPanelCommandHost *h = host();
    *handled = true;
    if (inRange(id, ID_FEED_COMMAND_FIRST, ID_FEED_COMMAND_LAST)) {
        if (m_activeView)
            m_activeView->RunFeedCommand(id - ID_FEED_COMMAND_FIRST, lParam);
        return true;
    }
    if (inRange(id, ID_CABINET_FIRST, ID_CABINET_LAST)) {
        // While the engine works, the change of cabinet is put off and the command is answered
        // true at once. The id is captured by value because this call has ended by the time the
        // callback runs.
        if (h && h->isEngineBusy()) {
            // Run once the engine's jobs have ended, not reposted in a loop.
            h->whenEngineIdle([this, id] { showCabinetAt(int(id - ID_CABINET_FIRST), -1, -1); });
            return true;
        }
        return showCabinetAt(int(id - ID_CABINET_FIRST), -1, -1);
    }
    if (inRange(id, ID_OTHER_CABINET_FIRST, ID_OTHER_CABINET_LAST))
        return showCabinetAt(int(id - ID_OTHER_CABINET_FIRST), -1, -1);
    if (inRange(id, ID_DRAWER_FIRST, ID_DRAWER_LAST)) {
        // The strip of the tree pane is used when that pane is active, the list pane's strip in
        // all other cases.
        CPanelTabsModel *tabs = m_activePane == TreePane ? m_treeTabs : m_listTabs;
        tabs->SelectRow(int(id - ID_DRAWER_FIRST));
        return true;
    }
    if (inRange(id, ID_OTHER_DRAWER_FIRST, ID_OTHER_DRAWER_LAST)) {
        const int row = int(id - ID_OTHER_DRAWER_FIRST);
        // A drawer of another cabinet opens that cabinet at the drawer's first section. When the
        // menu names no cabinet, or the shown one, the drawer is chosen like any other.
        if (m_menu.cabinet && m_menu.cabinet != m_cabinet) {
            ShowCabinet(m_menu.cabinet, row, 0);
            return true;
        }
        (m_activePane == TreePane ? m_treeTabs : m_listTabs)->SelectRow(row);
        return true;
    }
    if (inRange(id, ID_SECTION_FIRST, ID_SECTION_LAST)) {
        selectSectionByNumber(m_cabinet, int(id - ID_SECTION_FIRST));
        return true;
    }
    if (inRange(id, ID_OTHER_SECTION_FIRST, ID_OTHER_SECTION_LAST)) {
        selectSectionByNumber(m_menu.cabinet ? m_menu.cabinet : m_cabinet, int(id - ID_OTHER_SECTION_FIRST));
        return true;
    }
    if (inRange(id, ID_WEB_BACK, ID_PREVIEWER_COMMAND_LAST))
        return m_web.RunWebCommand(int(id));
    if (inRange(id, ID_HISTORY_STEP_FIRST, ID_HISTORY_STEP_LAST)) {
        // A step of the web history list last filled (back or forward).
        IPreviewer *target = m_web.FocusedItemPreviewer(true);
        if (!target)
            return false;
        // Steps count from 1: the third entry has the id ID_HISTORY_STEP_FIRST + 2 and gives 3. It
        // is passed on as 3 for history kind 2 and as -3 otherwise, so m_menu.historyKind must
        // still belong to the list the user chose from.
        const int steps = int(id) - (ID_HISTORY_STEP_FIRST - 1);
        previewer_ops::GoHistory(target, m_menu.historyKind == 2 ? steps : -steps);
        return true;
    }
    if (inRange(id, ID_ENCODING_FIRST, ID_ENCODING_LAST)) {
        IPreviewer *target = m_web.FocusedItemPreviewer(true);
        if (!target)
            return false;
        // Encodings are numbered from 1 as well. FillWebMenu hands out the ids with the same base,
        // ID_ENCODING_FIRST - 1, so the two must change together.
        previewer_ops::RunEncoding(target, int(id) - (ID_ENCODING_FIRST - 1));
        return true;
    }
    if (inRange(id, ID_PAGE_TAB_FIRST, ID_PAGE_TAB_LAST)) {
        // The page list: the page of that number is chosen.
        const int page = int(id - ID_PAGE_TAB_FIRST);
        // The preview pane's number is checked against its page list here, and its bar has to
        // exist. For the section the number goes to SelectPage as it is.
        if (m_menus.contextPane() == PreviewPane) {
            if (m_previewPageBar && page < int(m_previewPages.size()))
                m_previewPageBar->SelectPage(page);
        } else if (m_activeView) {
            m_activeView->SelectPage(page);
        }
        return false;
    }
    if (inRange(id, kFirstLoginCommand, kLastLogoutCommand)) {
        // The login of number id - 38219 (or the logout of id - 38251), in
        // the page the command is for.
        Q_UNUSED(lParam);
        return h && h->loginCommand(id, m_web.FocusedItemPreviewer(true));
    }
    *handled = false;
    return false;
}

namespace {

// The program's information box with its do-not-show-again box.
void tellMail(IPanelCommandHost *h, int textId, const QString &name)
{
    // The name takes the place of "%s" in the text; texts without a name are called with an empty
    // one.
    h->showDontShowMessage(textId, pf::StringTable::text(textId).replace(QLatin1String("%s"), name));
}

// The three mail commands: the records are collected here, nothing to send
// is said at once, the rest goes to the web tools' mail sender (with its
// dialog); without one the web tools' stand-in answers.
bool mailLinks(IPanelCommandHost *h, unsigned id, CZRO_Cabinet *cabinet, int currentRow, int drawerRow,
    const CZR_PanelView *view)
{
    if (!h)
        return false;
    std::unique_ptr<MailLinkNode> root;
    int dialog = 800;
    if (id == ID_SEND_ALL_CABINET_LINKS_BY_MAIL || id == ID_SEND_ALL_DRAWER_LINKS_BY_MAIL) {
        // The current row merely tells that the panel shows a drawer at all. The records come from
        // drawerRow, the context drawer, which a menu can set to a different one.
        if (currentRow < 0 || !cabinet)
            return true;
        const CZRO_Drawer *drawer = cabinet->drawerAt(drawerRow);
        root = id == ID_SEND_ALL_CABINET_LINKS_BY_MAIL ? panelmail::cabinetRecord(cabinet)
                                                       : panelmail::drawerRecord(drawer);
        if (!root)
            return true;
        // An empty record is told to the user with the cabinet's or drawer's name, before any
        // dialog opens. A missing record, caught just above, ends the command without a message.
        if (root->children.empty()) {
            tellMail(h,
                id == ID_SEND_ALL_CABINET_LINKS_BY_MAIL ? IDS_MAIL_CABINET_EMPTY : IDS_MAIL_DRAWER_EMPTY,
                root->name);
            return true;
        }
    } else {
        const CZRO_Section *section = view ? view->section() : nullptr;
        if (!section) {
            tellMail(h, IDS_MAIL_NO_SECTION, QString());
            return true;
        }
        panelmail::SectionMail found;
        root = panelmail::sectionRecord(section, &found);
        // The outcome is looked at before the record, because a section whose link leads to no
        // Internet address has nothing to mail. For the other outcomes the record is dereferenced
        // below, so sectionRecord has to supply one.
        if (found == panelmail::SectionMail::NoInternetLink) {
            tellMail(h, IDS_MAIL_NO_INTERNET_LINK, QString());
            return true;
        }
        dialog = 799;
    }
    if (h->sendMailLinks(*root, dialog))
        return true;
    return h->managerCommand(id, 0);
}

} // namespace

bool CZR_PanelApp::OnCommand(unsigned id, qintptr lParam)
{
    // The handlers are asked in a fixed order, and the first one that knows the id ends the
    // search: ids without meaning, mail, managers, filters, page tabs, fixed commands, numbered
    // ranges, verbs and last the section view. UpdateCommandState begins with the same first
    // steps, so an id must be added to both to be greyed and run by the same rule.
    IPanelCommandHost *h = host();
    if (isWithoutMeaning(id)) {
        qCInfo(lcDesktopCore) << "command" << id << "has no meaning here";
        return false;
    }
    // Tested before isManagerCommand, whose table holds the mail ids as well. The other way round,
    // the manager would be asked before mailLinks had collected any records.
    if (inRange(id, ID_SEND_SECTION_LINK_BY_MAIL, ID_SEND_ALL_CABINET_LINKS_BY_MAIL))
        return mailLinks(
            h, id, m_cabinet, m_treeTabs->CurRow(), m_menus.contextDrawerIndex(), m_menus.contextView());
    // The rows of the managers not built here ask them once.
    if (isManagerCommand(id))
        return h && h->managerCommand(id, lParam);
    // A filter command that was carried out ends here; the page tab commands of the base panel
    // come next.
    if (m_filters.OnFilterCommand(id))
        return true;
    if (CZR_Panel::OnCommand(id, lParam))
        return true;
    if (inRange(id, ID_FOLDER_UP, ID_LOGOUT_LAST)) {
        // The row is the current one, while the tab can come from the menu: a section's menu
        // belongs to the drawer on show.
        const int row = m_treeTabs->CurRow();
        const int tab = m_menus.contextSectionIndex();
        bool handled = false;
        const bool result = runFixedCommand(id, row, tab, &handled);
        if (handled)
            return result;
        // The method sets handled anew, so the value left by the fixed commands does not matter.
        // An id in this range that no step knows ends in false and is not offered to the section
        // view.
        const bool ranged = runRangeCommand(id, lParam, &handled);
        if (handled)
            return ranged;
        if (verbOf(id))
            return runVerb(id);
        return false;
    }
    // Low ids outside the desktop's own range go to the view as decimal text, so id 100 arrives as
    // the verb "100". Without an active pane or view the command is refused.
    if (id <= 0x7FFF) {
        // The section view's own commands (a folder view's shell view ids);
        // a view without them declines.
        return m_activePane && m_activeView && m_activeView->InvokeVerb(m_activePane, QString::number(id));
    }
    return false;
}

bool CZR_PanelApp::HandlePageBarGesture(int message, bool shift, bool ctrl, bool alt, int pane, int page)
{
    IPanelCommandHost *h = host();
    if (!h || h->isBlocked())
        return false;
    const CPageOptions *options = h->pageOptions();
    // The gestures have no built-in meaning: without options there is no action to look up, and
    // the bar is told that nothing was done.
    if (!options)
        return false;
    // A gesture counts only with exactly the modifiers it names. Ctrl together with Shift matches
    // neither of the two tests and so finds no action.
    const bool none = !shift && !ctrl && !alt;
    const bool ctrlOnly = ctrl && !shift && !alt;
    int action = 0;
    bool carryOut = true;
    if (message == 513 && ctrlOnly)
        action = options->ctrlLeftClickAction;
    else if (message == 515 && none)
        action = options->doubleClickAction;
    else if (message == 516 && ctrlOnly)
        action = options->ctrlRightClickAction;
    else if (message == 517 && ctrlOnly) {
        action = options->ctrlRightClickAction;
        if (action != 1)
            return true; // consumed, nothing done
    } else if (message == 519 && none)
        action = options->middleClickAction;
    // An option of 0, the default of all four gestures, means no action, and false lets the bar
    // treat the click in its ordinary way. Actions run from 1 to 7; the switch below reaches 7
    // through its default case.
    if (action <= 0 || action > 7 || !carryOut)
        return false;
    if (page < 0 || (pane != ListPane && pane != PreviewPane))
        return false;
    // The command is posted and runs later, when it learns its page from this context. Pane and
    // page must therefore be stored before postCommand.
    m_menu.pane = pane;
    m_menu.pageIndex = page;
    unsigned command = 0;
    switch (action) {
    case 1:
        // Page 0 cannot be closed as a page, so the same gesture closes the section's view there.
        // With page 2 it is the page tab that goes.
        command = page > 0 ? ID_CLOSE_PAGE_TAB : ID_CLOSE_SECTION_VIEW;
        break;
    case 2:
        // The section's own page has no lock, so the gesture is left unhandled.
        if (page == 0)
            return false;
        command = ID_LOCK_PAGE_TAB;
        break;
    case 3:
        command = ID_CLEAR_PAGE_TAB;
        break;
    case 4:
        command = ID_WEB_REFRESH;
        break;
    case 5:
        command = ID_WEB_STOP;
        break;
    case 6:
        command = ID_ADD_PAGE_TAB_AS_CABINET_SECTION;
        break;
    default:
        command = ID_ADD_PAGE_TAB_AS_VELUNOR_BOOKMARK_FOLDER;
        break;
    }
    h->postCommand(command, 0);
    return true;
}

void CZR_PanelApp::CloseSectionViews(int row, int tab)
{
    // A negative tab passes this test on purpose: it stands for all sections of the row.
    if (row < 0 || row >= m_treeTabs->RowCount() || tab >= m_treeTabs->TabCount(row))
        return;
    IPanelCommandHost *h = host();
    // The reference picks which of two settings is asked and changed, one for a whole drawer and
    // one for a single section. Ticking the box for one leaves the other question in place.
    bool &confirm = tab < 0 ? s_confirmCloseDrawer : s_confirmCloseSection;
    if (confirm) {
        const CZRO_BaseObject *object = tab < 0
            ? m_treeTabs->RowDrawer(row)
            : static_cast<const CZRO_BaseObject *>(m_treeTabs->TabView(row, tab)->section());
        const QString name = object ? object->GetName() : QString();
        bool dontAsk = false;
        const int textId = tab < 0 ? IDS_CLOSE_DRAWER_VIEWS : IDS_CLOSE_SECTION_VIEW;
        const QString text = pf::StringTable::text(textId).replace(QLatin1String("%s"), name);
        // Without a host the question cannot be put, which counts as a no. Here the tick is kept
        // only after a yes, since a refusal returns first.
        if (!h || !h->askQuestion(textId, text, &dontAsk))
            return;
        if (dontAsk)
            confirm = false;
    }
    for (int t = m_treeTabs->TabCount(row) - 1; t >= 0; --t)
        if (tab < 0 || t == tab)
            CloseSectionView(m_treeTabs->TabView(row, t));
}

void CZR_PanelApp::CloseSectionView(CZR_PanelView *view)
{
    // A view without windows has nothing to close and leaves the selection alone.
    if (!view || !view->hasWindows())
        return;
    int row = -1, tab = -1;
    if (view == m_activeView && FindViewTab(view, &row, &tab) && row == m_treeTabs->CurRow()) {
        // The row goes on with another section: an open one, else one that can show.
        int other = -1;
        // The first pass looks for a section that is already open, the second for one that could
        // be shown. When section 1 of four is closed, an open section 3 is preferred to a closed
        // section 0; only without an open one is 0 taken.
        for (int pass = 0; pass < 2 && other < 0; ++pass)
            for (int t = 0; t < m_treeTabs->TabCount(row) && other < 0; ++t) {
                CZR_PanelView *v = m_treeTabs->TabView(row, t);
                if (t != tab && v && (pass == 0 ? v->hasWindows() : v->CanShowContent()))
                    other = t;
            }
        // The selection moves before the content is closed, so the panel does not stand on an
        // emptied section when there is another. Without another one the view is closed where it
        // is.
        if (other >= 0)
            SelectTab(row, other, true, true);
    }
    view->CloseContent();
}

// ---- states of the application panel's commands

void CZR_PanelApp::UpdateCommandState(unsigned id, bool *enabled, bool *checked)
{
    // The answer goes out through the two pointers, and set writes both at once. An id that no
    // branch knows leaves them as the caller set them, so the caller has to start with sensible
    // values.
    IPanelCommandHost *h = host();
    const int pane = m_menus.contextPane();
    // Page commands of the list need a menu on the list pane, or no menu and an active pane other
    // than the preview. A menu on the tree pane makes this false even while the list is active.
    const bool listCounts = m_menu.pane == ListPane || (m_menu.pane == 0 && m_activePane != PreviewPane);
    const int row = m_treeTabs->CurRow();
    CZR_PanelView *view = m_menus.contextView();
    CZRO_Section *section = view ? view->section() : nullptr;
    const int drawers = m_cabinet ? int(m_cabinet->children().size()) : 0;
    const bool tabsOn = m_settings.pageTabsEnabled != 0;
    auto set = [&](bool e, bool c = false) {
        *enabled = e;
        *checked = c;
    };
    if (isWithoutMeaning(id))
        return set(false);
    // Enabled when either of the two senders that mailLinks tries can take the links.
    if (inRange(id, ID_SEND_SECTION_LINK_BY_MAIL, ID_SEND_ALL_CABINET_LINKS_BY_MAIL))
        return set(h && (h->canSendMailLinks() || h->canManagerCommand(id)));
    if (isManagerCommand(id))
        return set(h && h->canManagerCommand(id));
    if (inRange(id, kFirstLoginCommand, kLastLogoutCommand))
        return set(h && h->hasLoginManager());
    if (m_filters.UpdateFilterCommandState(id, enabled, checked))
        return;
    switch (id) {
    case ID_FOLDER_UP:
        // Going up stops at the folder the section links to: there, and where the list has no
        // folder, the item is greyed.
        return set(m_listPaneUsed && m_activeView && !m_activeView->CurrentFolder(ListPane).isEmpty()
            && m_activeView->CurrentFolder(ListPane) != m_activeView->LinkFolder());
    case ID_REFRESH_TV_LV:
    case ID_SECTION_HOME:
        return set(m_activeView != nullptr);
    case ID_CUT:
        return set(m_viewCommands->viewCommandState().canCut);
    case ID_COPY:
        return set(m_viewCommands->viewCommandState().canCopy);
    case ID_PASTE_FROM_CLIPBOARD:
        // The sixth cached value tells a target of the links library's items.
        return set(m_viewCommands->viewCommandState().canPaste
            && clipboardCanPaste(h, m_viewCommands->viewCommandState().isStartFolder));
    case ID_DELETE:
        return set(m_viewCommands->viewCommandState().canDelete);
    case ID_PROPERTIES:
        return set(m_viewCommands->viewCommandState().canShowProperties);
    case ID_NEW_FOLDER:
        return set(m_listPaneUsed && m_activeView && m_activeView->CanCreateFolderHere());
    case ID_VIEW_LARGE_ICONS:
    case ID_VIEW_SMALL_ICONS:
    case ID_VIEW_LIST:
    case ID_VIEW_DETAILS:
        // The check mark relies on the four ids following one another: large icons are mode 1,
        // small icons 2, list 3 and details 4.
        return set(m_activeView && !m_activeView->HoldsWebPage(),
            GetViewMode(true) == int(id - ID_VIEW_LARGE_ICONS) + 1);
    case ID_VIEW_TYPE: {
        // Not beside page tabs; a list showing a web page of its own only
        // when it is a links-library view in its web mode (to leave it).
        ILinkView *links = m_activeView ? m_activeView->HostedLinkView() : nullptr;
        const bool webOwn = m_activeView && m_activeView->HoldsWebPage()
            && !(links && links->GetViewState(linkview::webModeShown) == 1);
        return set(m_listPaneUsed && m_activeView && !m_activeView->CurrentFolder(ListPane).isEmpty()
            && m_activeView->OtherPageCount() == 0 && !webOwn);
    }
    case ID_WEB_MODE: {
        // The conditions of ID_WEB_MODE in runFixedCommand, with the list pane in use as one more:
        // no other pages beside the section's own, and a links view to switch.
        ILinkView *links = m_listPaneUsed && m_activeView && m_activeView->OtherPageCount() == 0
            ? m_activeView->HostedLinkView()
            : nullptr;
        return set(links != nullptr, links && links->GetViewState(linkview::webModeShown) == 1);
    }
    case ID_VIEW_DRAWERS:
    case ID_VIEW_SECTIONS: {
        // The preview pane has no strips, so the item is greyed there; for the other panes the
        // check mark shows the very flag that switchStrip flips.
        const bool known = pane == TreePane || pane == ListPane;
        const pf::i32 flag = pane == TreePane
            ? (id == ID_VIEW_DRAWERS ? m_settings.treeRowStripShown : m_settings.treeTabStripShown)
            : pane == ListPane
            ? (id == ID_VIEW_DRAWERS ? m_settings.listRowStripShown : m_settings.listTabStripShown)
            : 0;
        return set(known, flag != 0);
    }
    case ID_VELUNOR_BOOKMARK:
        return set(h && !h->linksRootList().isNull());
    case ID_NEW_CABINET:
    case ID_NEW_DRAWER:
    case ID_NEW_SECTION:
    case ID_INSERT_DRAWER:
    case ID_INSERT_SECTION:
        return set(true);
    case ID_DELETE_DRAWER:
        // The last drawer of a cabinet stays.
        return set(drawers > 1);
    case ID_DELETE_SECTION: {
        const CZRO_BaseObject *drawer = m_cabinet ? m_cabinet->drawerAt(row) : nullptr;
        // The same rule that runFixedCommand applies again when the command runs, so a key press
        // cannot go round the greyed item.
        return set(drawer && drawer->children().size() > 1 && section && !section->isHome());
    }
    case ID_RESTORE_DELETED_DRAWER:
        return set(m_cabinet && m_cabinet->CanRestoreDrawer());
    case ID_RESTORE_DELETED_SECTION:
        return set(m_cabinet && m_cabinet->CanRestoreSection());
    case ID_SHOW_LINK_PROPERTIES:
        return set(section && section->link() && section->link()->HasPropertiesVerb());
    case ID_CLOSE_SECTION_VIEW:
        return set(view && view->hasWindows());
    case ID_MOVE_SECTION_BACKWARDS: {
        // Backwards means towards the end of the row. With four sections, index 2 can still move
        // and index 3 cannot; an index of -1 is refused as well.
        const int index = m_menu.sectionIndex >= 0 ? m_menu.sectionIndex : m_listTabs->CurTab();
        return set(index >= 0 && index < m_treeTabs->TabCount(row) - 1);
    }
    case ID_MOVE_SECTION_FORWARDS: {
        const int index = m_menu.sectionIndex >= 0 ? m_menu.sectionIndex : m_listTabs->CurTab();
        // Index 0 is the first place already, and a negative index means no section.
        return set(index > 0);
    }
    case ID_MOVE_DRAWER_BACKWARDS: {
        const int index = m_menus.contextDrawerIndex();
        // Drawers follow the rule of the sections: the last row cannot go further back, and the
        // first cannot go forward.
        return set(index >= 0 && index < m_listTabs->RowCount() - 1);
    }
    case ID_MOVE_DRAWER_FORWARDS:
        return set(m_menus.contextDrawerIndex() > 0);
    case ID_CLOSE_ALL_SECTION_VIEWS_IN_SELECTED_DRAWER:
        return set(true);
    case ID_SELECT_ROOT_FOLDER:
        // Greyed when the tree already stands on the section's own link folder.
        return set(view && view->HasTreePane() && view->CurrentFolder(TreePane) != view->LinkFolder());
    case ID_USE_CABINET_SKIN:
        return set(true, m_settings.followCabinetSkin != 0);
    case ID_CUSTOMIZE_CABINET:
    case ID_CUSTOMIZE_DRAWER:
    case ID_CUSTOMIZE_SECTION:
    case ID_CUSTOMIZE_PANEL:
    case ID_CUSTOMIZE_VIEWS:
    case ID_CUSTOMIZE_SKIN:
        return set(true);
    case ID_SEND_RSS_LINKS:
        return set(false);
    case ID_OPEN_LINK: {
        const CSearchPage *page = m_pageTabs->currentSearchPage();
        return set(page && !page->IsSelectionOpenDisabled());
    }
    case ID_SELECT_ITEM: {
        const CSearchPage *page = m_pageTabs->currentSearchPage();
        return set(page && page->results() && page->results()->count() > 0);
    }
    case ID_SHOW_RSS_PROPERTIES:
        // Offered wherever it is listed: the section tab's menu lists it
        // only for a feed section.
        return set(true);
    case ID_INTERNET_HOME:
        // Greyed while it cannot be carried out.
        return set(m_activeView && h && !h->linksRootList().isNull());
    case ID_VIEW_FILE:
        // With automatic preview on, the pending file needs no command, so the item is offered
        // only when the host previews nothing by itself and a file is waiting.
        return set(!(h && h->autoPreview()) && !m_pendingPreviewPath.isEmpty());
    case ID_CLEAR_PREVIEWER: {
        QString location;
        // A preview counts as showing something when its location can be read.
        const bool shows
            = m_activePreview && pf::succeeded(previewer_ops::Location(m_activePreview, &location));
        const bool blankWeb = m_activePreview && previewer_ops::ContentKind(m_activePreview) == 1
            && location.compare(QLatin1String("about:blank"), Qt::CaseInsensitive) == 0;
        const int mode = h ? h->previewSettings().mode : 0;
        // A web preview that is already blank has nothing to clear, except in preview mode 0,
        // where the item stays enabled.
        return set(shows && !(blankWeb && mode != 0));
    }
    case ID_STOP_LOADING_ALL_WEB_PAGES:
        return set(CountOpenPages() > 0 || !m_previewPages.empty());
    case ID_REFRESH_ALL_OPENED_TREE_AND_LIST_VIEWS_IN_SELECTED_DRAWER:
    case ID_REFRESH_ALL_OPENED_TREE_AND_LIST_VIEWS_IN_SELECTED_PANEL:
    case ID_REFRESH_ALL_OPENED_WEB_PAGES_IN_DRAWER:
    case ID_REFRESH_ALL_OPENED_WEB_PAGES_IN_PANEL:
    case ID_REFRESH_SECTION_VIEW:
    case ID_REFRESH_ALL_OPENED_SECTION_VIEWS_IN_DRAWER:
    case ID_REFRESH_ALL_OPENED_SECTION_VIEWS_IN_PANEL:
        return set(true);
    case ID_PAGE_TABS_ENABLE_DISABLE:
        return set(true, tabsOn);
    case ID_VIEW_PAGE_TABS:
        return set(m_activeView != nullptr, IsPageBarShown() && m_activeView);
    case ID_NEW_BLANK_PAGE_TAB:
    case ID_NEW_HOME_PAGE_TAB:
        return set(tabsOn && listCounts);
    case ID_NEW_CURRENT_PAGE_TAB:
        // Needs a link on the page now shown, since the new tab starts from that page.
        return set(
            tabsOn && listCounts && m_activeView && m_activeView->GetPageLink(m_activeView->currentPage()));
    case ID_LOCK_PAGE_TAB:
    case ID_CLOSE_PAGE_TAB: {
        // A menu on the section's own page gives 0 and not the current page, so closing and
        // locking are greyed there. Without a view the value is -1, which keeps the page tests
        // below from touching one.
        const int page = !m_activeView ? -1
            : m_menu.pageIndex >= 0    ? m_menu.pageIndex
                                       : m_activeView->currentPage();
        CPreviewerLink *link = m_activeView ? m_activeView->GetPageLink(page) : nullptr;
        if (id == ID_CLOSE_PAGE_TAB)
            return set(tabsOn && listCounts && m_activeView && page > 0);
        const bool web = link && previewer_ops::ContentKind(link->previewer()) == 1;
        // The test for a page above 0 comes first on purpose: it guards the index into the page
        // list and, because the page is -1 without a view, the view pointer too.
        return set(tabsOn && listCounts && page > 0 && web,
            page > 0 && m_activeView->pages()[std::size_t(page)]->locked);
    }
    case ID_ADD_PAGE_TAB_TO_FAVORITES:
    case ID_ADD_PAGE_TAB_AS_VELUNOR_BOOKMARK_FOLDER:
    case ID_ADD_PAGE_TAB_AS_CABINET_SECTION: {
        const int page = !m_activeView ? -1
            : m_menu.pageIndex >= 0    ? m_menu.pageIndex
                                       : m_activeView->currentPage();
        // The folder page counts too when it shows a web page (a web
        // section, a bookmark in web mode), page tabs or not.
        IPreviewer *shown = m_web.ActiveViewPage(page < 0 ? 0 : page);
        // With page tabs switched off just the section's own page qualifies: page 0 passes and
        // page 2 does not. In both cases the page has to show web content.
        return set((tabsOn || page <= 0) && listCounts && shown && previewer_ops::ContentKind(shown) == 1);
    }
    case ID_CLEAR_PAGE_TAB: {
        const int page = !m_activeView ? -1
            : m_menu.pageIndex >= 0    ? m_menu.pageIndex
                                       : m_activeView->currentPage();
        return set(tabsOn && listCounts && m_activeView && m_activeView->GetPageLink(page));
    }
    case ID_CLOSE_ALL_PAGE_TABS:
    case ID_CLOSE_ALL_PAGE_TABS_KEEP_CURRENT:
    case ID_CLOSE_ALL_PAGE_TABS_SHOW_LIST:
        return set(tabsOn && listCounts);
    case ID_CLOSE_ALL_PAGE_TABS_IN_DRAWER:
    case ID_CLOSE_ALL_PAGE_TABS_IN_PANEL:
        return set(tabsOn);
    case ID_SELECT_PAGE_TAB_SUBMENU:
        return set(tabsOn && listCounts);
    default:
        break;
    }
    if (inRange(id, ID_FEED_COMMAND_FIRST, ID_FEED_COMMAND_LAST)) {
        // These two locals hide the parameters of the same names. The answer still reaches the
        // caller, because set writes through the outer pointers.
        bool enabled = false, checked = false;
        if (!m_activeView || !m_activeView->FeedCommandState(id - ID_FEED_COMMAND_FIRST, &enabled, &checked))
            return set(false);
        return set(enabled, checked);
    }
    if (inRange(id, ID_CABINET_FIRST, ID_CABINET_LAST)
        || inRange(id, ID_OTHER_CABINET_FIRST, ID_OTHER_CABINET_LAST)) {
        // One formula serves both ranges and picks the base by comparing with the start of the
        // second, which therefore has to lie above the first. ID_OTHER_CABINET_FIRST + 2 gives
        // number 2, checked when the shown cabinet is the manager's child 2.
        const int number
            = int(id) - (id >= ID_OTHER_CABINET_FIRST ? ID_OTHER_CABINET_FIRST : ID_CABINET_FIRST);
        CZRO_CabinetManager *cabinets = h ? h->cabinets() : nullptr;
        return set(true, cabinets && m_cabinet && cabinets->IndexOfChild(m_cabinet) == number);
    }
    if (inRange(id, ID_DRAWER_FIRST, ID_DRAWER_LAST))
        return set(true, int(id - ID_DRAWER_FIRST) == row);
    if (inRange(id, ID_OTHER_DRAWER_FIRST, ID_OTHER_DRAWER_LAST)) {
        // The current row belongs to the shown cabinet, so a list made for another cabinet has no
        // checked drawer, even where the numbers agree.
        const bool other = m_menu.cabinet && m_menu.cabinet != m_cabinet;
        return set(true, !other && int(id - ID_OTHER_DRAWER_FIRST) == row);
    }
    if (inRange(id, ID_SECTION_FIRST, ID_SECTION_LAST)
        || inRange(id, ID_OTHER_SECTION_FIRST, ID_OTHER_SECTION_LAST)) {
        const bool other = inRange(id, ID_OTHER_SECTION_FIRST, ID_OTHER_SECTION_LAST) && m_menu.cabinet
            && m_menu.cabinet != m_cabinet;
        int r = -1, t = -1;
        const int number
            = int(id) - (id >= ID_OTHER_SECTION_FIRST ? ID_OTHER_SECTION_FIRST : ID_SECTION_FIRST);
        // The number is turned back into row and tab and compared with the current ones. A number
        // past the last section, like a section of another cabinet, is merely not checked.
        const bool current = !other && m_cabinet && m_cabinet->FindSectionByNumber(0, number, r, t)
            && r == row && t == m_treeTabs->CurTab();
        return set(true, current);
    }
    if (inRange(id, ID_HISTORY_STEP_FIRST, ID_HISTORY_STEP_LAST))
        return set(true);
    if (inRange(id, ID_WEB_BACK, ID_PREVIEWER_COMMAND_LAST)) {
        constexpr unsigned kWebSearch = ID_WEB_SEARCH, kInternetProperties = ID_WEB_INTERNET_PROPERTIES,
                           kOrganizeFavorites = ID_WEB_ORGANIZE_FAVORITES, kOpenDocument = ID_WEB_OPEN,
                           kZoomFirst = ID_WEB_25_PERCENT, kZoomLast = ID_WEB_ZOOM_PAGE,
                           kEncoding = ID_WEB_ENCODING;
        // These work without a page to act on, so they are answered before a target is looked for.
        if (id == ID_WEB_FAVORITES || id == ID_OPEN_FAVORITE || id == kWebSearch || id == kOrganizeFavorites)
            return set(true);
        if (id == kInternetProperties)
            return set(false);
        IPreviewer *target = m_web.FocusedItemPreviewer(true);
        // One recording at a time, in a page of the web viewer.
        if (id == ID_WEB_START_RECORDING || id == ID_WEB_STOP_RECORDING) {
            // Stopping depends on a running recording alone, so it stays possible after the focus
            // has left the recorded page. Starting needs a web page as target and no recording
            // under way.
            const CWebRecorderBinding *binding = webRecorderBinding();
            const bool recording = binding && binding->isRecording();
            if (id == ID_WEB_STOP_RECORDING)
                return set(recording);
            return set(binding && !recording && target
                && previewer_ops::ContentKind(target) == viewer_type::WebPage);
        }
        // Without a page to travel in, Go Back and Go Forward (Alt+Left and
        // Alt+Right) step through the desktop's history, folders among it.
        if (!target && (id == ID_WEB_BACK || id == ID_WEB_FORWARD))
            return set(h && h->desktopHistoryStep(id == ID_WEB_FORWARD, false));
        if (!target)
            return set(false);
        // The previewer knows its commands by their distance from ID_WEB_BACK, the same number
        // RunWebCommand sends. Its answer is taken when it gives one; the lines below are for
        // commands it does not report on.
        int e = 0, c = 0;
        if (pf::succeeded(previewer_ops::CommandState(target, int(id) - ID_WEB_BACK, &e, &c)))
            return set(e != 0, c != 0);
        if (id == kOpenDocument || (id >= kZoomFirst && id <= kZoomLast))
            return set(true);
        if (id == kEncoding)
            return set(previewer_ops::ContentKind(target) == viewer_type::WebPage);
        // No rule applies, so the caller's values stand.
        return;
    }
}

QString CZR_PanelApp::GetCommandText(unsigned id) const
{
    IPanelCommandHost *h = host();
    // A missing object gives an empty text, so the lookups below can pass on a null without a test
    // of their own.
    auto description = [](const CZRO_BaseObject *o) { return o ? o->GetDescription() : QString(); };
    auto sectionText = [&](CZRO_Cabinet *cabinet, int number) {
        int r = -1, t = -1;
        if (!cabinet || !cabinet->FindSectionByNumber(0, number, r, t))
            return QString();
        return description(cabinet->GetSectionAt(r, t));
    };
    // The lists for another cabinet describe the menu's cabinet and fall back to the shown one, as
    // the commands of these lists do.
    CZRO_Cabinet *menuCabinet = m_menu.cabinet ? m_menu.cabinet : m_cabinet;
    if (inRange(id, ID_DRAWER_FIRST, ID_DRAWER_LAST))
        return description(m_cabinet ? m_cabinet->drawerAt(int(id - ID_DRAWER_FIRST)) : nullptr);
    if (inRange(id, ID_SECTION_FIRST, ID_SECTION_LAST))
        return sectionText(m_cabinet, int(id - ID_SECTION_FIRST));
    if (inRange(id, ID_OTHER_DRAWER_FIRST, ID_OTHER_DRAWER_LAST))
        return description(menuCabinet ? menuCabinet->drawerAt(int(id - ID_OTHER_DRAWER_FIRST)) : nullptr);
    if (inRange(id, ID_OTHER_SECTION_FIRST, ID_OTHER_SECTION_LAST))
        return sectionText(menuCabinet, int(id - ID_OTHER_SECTION_FIRST));
    if (inRange(id, ID_FILTER_FIRST, ID_FILTER_LAST)) {
        // Filters of the list are numbered within the group the panel uses at the moment; the two
        // choice ranges further down number the manager's whole lists instead.
        const CZRO_FilterGroup *group = m_filters.filterGroupForList();
        return description(group ? group->GetFilter(int(id - ID_FILTER_FIRST)) : nullptr);
    }
    CZRO_FilterManager *filters = m_filters.filterManager();
    if (inRange(id, ID_FILTER_CHOICE_FIRST, ID_FILTER_CHOICE_LAST))
        return description(filters ? filters->filterAt(int(id - ID_FILTER_CHOICE_FIRST)) : nullptr);
    if (inRange(id, ID_FILTER_GROUP_CHOICE_FIRST, ID_FILTER_GROUP_CHOICE_LAST))
        return description(filters ? filters->groupAt(int(id - ID_FILTER_GROUP_CHOICE_FIRST)) : nullptr);
    Q_UNUSED(h);
    return {};
}

CZRO_Section *CZR_PanelApp::GetSectionOfCommand(unsigned id) const
{
    // Covers the shown cabinet's sections only; the second section range, which can mean another
    // cabinet, gives null. The test for the range comes first, because the subtraction would wrap
    // for a smaller id.
    int r = -1, t = -1;
    if (!inRange(id, ID_SECTION_FIRST, ID_SECTION_LAST) || !m_cabinet
        || !m_cabinet->FindSectionByNumber(0, int(id - ID_SECTION_FIRST), r, t))
        return nullptr;
    return m_cabinet->GetSectionAt(r, t);
}

IPreviewer *CPanelWebCommands::ActiveViewPage(int index) const
{
    if (!m_app.m_activeView || index < 0)
        return nullptr;
    // A page's own link is asked first. Page 0 may have none and still show a web page, and then
    // the view's previewer answers; for the other pages a missing previewer means null.
    CPreviewerLink *link = m_app.m_activeView->GetPageLink(index);
    if (link && link->previewer())
        return link->previewer();
    // The folder page's own web page.
    return index == 0 ? m_app.m_activeView->ShownPreviewer() : nullptr;
}

IPreviewer *CPanelWebCommands::FocusedItemPreviewer(bool focus) const
{
    // An index outside the list and an empty entry both give null, so callers can pass the menu's
    // index unchecked.
    auto pageOf = [](const PageList &pages, int index) -> IPreviewer * {
        return index >= 0 && index < int(pages.size()) && pages[size_t(index)]
            ? pages[size_t(index)]->link.previewer()
            : nullptr;
    };
    auto viewPage
        = [this] { return ActiveViewPage(m_app.m_activeView ? m_app.m_activeView->currentPage() : -1); };
    // A page bar menu decides the target alone. An index of -1, the bar outside its tabs, gives no
    // target and does not fall back to the page with the focus; values below -1 let the search go
    // on.
    if (m_app.m_menu.pane == CZR_Panel::PreviewPane && m_app.m_menu.pageIndex >= -1)
        return pageOf(m_app.m_previewPages, m_app.m_menu.pageIndex);
    if (m_app.m_menu.pane == CZR_Panel::ListPane && m_app.m_menu.pageIndex >= -1) {
        // The list pane's menu follows the same rule, but goes through the section view's links
        // instead of a page list.
        if (!m_app.m_activeView || m_app.m_menu.pageIndex < 0)
            return nullptr;
        CPreviewerLink *link = m_app.m_activeView->GetPageLink(m_app.m_menu.pageIndex);
        return link ? link->previewer() : nullptr;
    }
    // A hidden preview pane's page is no target, focused or not.
    IPreviewer *preview = m_app.m_previewPaneShown ? m_app.m_activePreview : nullptr;
    // With focus asked for, the active pane decides: tree and list stand for the section's current
    // page, the preview pane for its own page, and no active pane for nothing.
    if (focus) {
        if (m_app.m_activePane == CZR_Panel::TreePane || m_app.m_activePane == CZR_Panel::ListPane)
            return viewPage();
        return m_app.m_activePane == CZR_Panel::PreviewPane ? preview : nullptr;
    }
    // Without the focus rule the section's page comes first and the preview steps in when there is
    // none.
    IPreviewer *page = viewPage();
    return page ? page : preview;
}

bool CPanelWebCommands::RunWebCommand(int id)
{
    constexpr int kInternetProperties = ID_WEB_INTERNET_PROPERTIES,
                  kOrganizeFavorites = ID_WEB_ORGANIZE_FAVORITES, kPageHome = ID_WEB_HOME,
                  kOpenDocument = ID_WEB_OPEN, kZoomFirst = ID_WEB_25_PERCENT, kZoomLast = ID_WEB_200_PERCENT,
                  kZoomIn = ID_WEB_ZOOM_IN_10_PERCENT, kZoomOut = ID_WEB_ZOOM_OUT_10_PERCENT,
                  kFirstWebCommand = ID_WEB_BACK;
    constexpr int kGoHome = 9, kZoomStep = 4633, kZoomTo = 4680;
    static const int zooms[] = { 25, 50, 100, 150, 200 };
    // Looked up once, before anything runs, and allowed to be null: the commands above the later
    // null test either need no page or check for one themselves.
    IPreviewer *target = FocusedItemPreviewer(true);
    if (id == int(ID_WEB_STOP_RECORDING)) {
        CWebRecorderBinding *binding = webRecorderBinding();
        return binding && binding->StopRecording(nullptr);
    }
    if (id == int(ID_WEB_START_RECORDING)) {
        CWebRecorderBinding *binding = webRecorderBinding();
        return binding && target && binding->StartRecording(target);
    }
    if (id == kOrganizeFavorites)
        return OrganizeFavorites();
    if (id == int(ID_WEB_SEARCH))
        return RunWebSearch();
    if (id == kInternetProperties) {
        if (IPanelCommandHost *h = m_app.host())
            h->prompts().messageBox({ .text = m_app.UnavailableReason(unsigned(id)) });
        return true;
    }
    if (!target && (id == ID_WEB_BACK || id == ID_WEB_FORWARD)) {
        IPanelCommandHost *h = m_app.host();
        // The true carries the step out; UpdateCommandState makes the same call with false to
        // learn whether there is a step to take.
        return h && h->desktopHistoryStep(id == ID_WEB_FORWARD, true);
    }
    if (!target)
        return false;
    // The home page has a command number of its own and is therefore kept apart from the general
    // case, which would send the distance from ID_WEB_BACK.
    if (id == kPageHome) {
        previewer_ops::RunCommand(target, kGoHome);
    } else if (id == kOpenDocument) {
        previewer_ops::OpenAddressDialog(target);
    } else if (id >= kZoomFirst && id <= kZoomLast) {
        // The distance from the first zoom id is the place in the table, so the five ids must
        // follow one another in its order: the third id gives 100. The upper bound used here ends
        // at 200 percent and keeps the index below 5.
        previewer_ops::WebCommand(target, kZoomTo, zooms[id - kZoomFirst]);
    } else if (id == kZoomIn || id == kZoomOut) {
        // Zooming in and out changes the present size by 10 up or down, in contrast to the fixed
        // sizes above.
        previewer_ops::WebCommand(target, kZoomStep, id == kZoomIn ? 10 : -10);
    } else {
        // What is left is a command the previewer runs itself, by its distance from ID_WEB_BACK.
        // The result is not looked at, so the answer is true once there was a target.
        previewer_ops::RunCommand(target, id - kFirstWebCommand);
    }
    return true;
}

bool CPanelWebCommands::RunWebSearch()
{
    IBrowserWindows *windows = browserWindows();
    // Three ways are tried in turn: a page of the panel, a browser window of its own, and last a
    // message to the user. WebSearchPage may open a new tab, so it is called once and its result
    // kept.
    if (IPreviewer *page = WebSearchPage()) {
        // Has to be set before the search page is opened, because it concerns the first address
        // the previewer goes to.
        previewer_ops::WebCommand(page, web_command::FirstAddressIsHome, 1);
        // The previewer's own search knows no page of the desktop's: the
        // desktop's search page is opened in it where the web tools are.
        if (windows)
            previewer_ops::Navigate(page, windows->WebPage(true));
        else
            previewer_ops::RunCommand(page, previewer_command::Search);
        return true;
    }
    // A folder shows no web page to search in: the search page opens in a
    // browser window of its own.
    if (windows && windows->OpenAddressWindow(windows->WebPage(true)))
        return true;
    if (IPanelCommandHost *h = m_app.host())
        h->prompts().error(
            { .text = QStringLiteral("The search page cannot be opened: no web page or browser "
                                     "window can be shown.") });
    return false;
}

bool CPanelWebCommands::OrganizeFavorites()
{
    IPanelCommandHost *h = m_app.host();
    const QString folder = pf::shell::specialFolderPath(pf::shell::csidl::FAVORITES, true);
    // The system's file manager shows the folder; when none takes it, the
    // open hook tells the user itself.
    pf::shell::IVerbHandler *verbs = m_app.services().verbHandler();
    // The path is made when it does not exist yet; one that is there already counts as success. An
    // empty path, a failed creation and a missing handler all lead to the message below.
    if (!folder.isEmpty() && QDir().mkpath(folder) && verbs) {
        // True says that the folder was handed over, not that a window has opened.
        verbs->execute(folder, QStringLiteral("open"), QString(), QString());
        return true;
    }
    if (h)
        h->prompts().error(
            { .text = QStringLiteral("The Favorites folder \"%1\" cannot be opened.").arg(folder) });
    return false;
}

QString CZR_PanelApp::UnavailableReason(unsigned id)
{
    // The text is shown to the user as it stands by the handlers that refuse these ids. Any other
    // id gives an empty string, so a further command refused with a message needs a case here.
    switch (id) {
    case ID_SEND_RSS_LINKS:
        return QStringLiteral(
            "Send RSS Links by Mail is not available from the section tab: select the "
            "headlines in the feed's list and send them with its Send Links by Mail command.");
    case ID_WEB_INTERNET_PROPERTIES:
        return QStringLiteral(
            "Internet Properties are not available: this system has no Internet options "
            "panel. The desktop's own Internet settings are in its Options, under Internet.");
    default:
        return {};
    }
}

IPreviewer *CPanelWebCommands::WebSearchPage()
{
    IPreviewer *page = nullptr;
    if ((m_app.m_activePane == CZR_Panel::TreePane || m_app.m_activePane == CZR_Panel::ListPane)
        && m_app.m_activeView) {
        // The options may be missing, and then the search stays in the current page.
        const CPageOptions *options = m_app.m_pageTabs->pageOptions();
        int index = m_app.m_activeView->currentPage();
        // Asking for the search page can change the panel: with page tabs on and the option set, a
        // blank tab is opened and its index taken.
        if (m_app.m_settings.pageTabsEnabled && options && options->newPageFromWebSearch)
            index = m_app.Navigate(CZR_Panel::NavigateBlank, {}, CZR_Panel::ListPane);
        // A negative index, from a panel without a page or a tab that could not be opened, gives
        // null here and lets the preview pane have its turn.
        page = ActiveViewPage(index);
    }
    if (!page && m_app.m_previewPaneShown && m_app.m_activePreview) {
        const IPanelCommandHost *h = m_app.host();
        const int mode = h ? h->previewSettings().mode : 0;
        // In preview mode 2 the preview page serves whichever pane is active, in mode 1 only while
        // its own pane is. In any other mode it is not used for searching.
        if (mode == 2 || (mode == 1 && m_app.m_activePane == CZR_Panel::PreviewPane))
            page = m_app.m_activePreview;
    }
    // The shell-browser engine keeps no current folder to locate and show
    // in web-page mode, so without such a page nothing searches.
    return page;
}

bool CPanelWebCommands::FillWebMenu(pf::ui::Menu *menu, bool encodings, bool back)
{
    // The base lies one below the first encoding id, so that the entry numbered 1 gets
    // ID_ENCODING_FIRST itself and RunEncoding later receives 1 again.
    constexpr pf::u32 kEncodingFirst = ID_ENCODING_FIRST - 1, kEncodingLast = ID_ENCODING_LAST;
    IPreviewer *target = FocusedItemPreviewer(true);
    if (!menu || !target)
        return false;
    // New entries go behind those the menu already has, and the previewer's own success is the
    // answer.
    if (encodings)
        return pf::succeeded(previewer_ops::MergeEncodings(
            target, menu, menu->count(), int(kEncodingFirst), int(kEncodingLast)));
    m_app.m_menus.FillHistoryMenu(menu, back, previewer_ops::HistoryList(target, back));
    // Counts the whole menu: an empty history gives false unless the menu held entries before.
    return menu->count() > 0;
}
