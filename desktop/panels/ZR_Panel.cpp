/*
 * Shows one cabinet as rows (its drawers) and tabs (their sections) in two tab controls, one for
 * the tree pane and one for the list pane, which must hold the same rows and tabs at the same
 * indexes. Each tab carries a view whose windows are made only when the tab is about to be shown.
 * A selection runs from SelectTab through the controls to the Changing methods, which may refuse
 * it, and then to the Changed methods. Flags for internal, blocked and pending changes keep these
 * steps from running into each other. Changes in the model arrive at OnObjectNotify, which repeats
 * them in both controls.
 */
#include "desktop/panels/ZR_Panel.h"

#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/looks/BuiltInPictures.h"
#include "desktop/objects/DesktopCoreLogging.h"
#include "desktop/panels/IPanelCommandHost.h"
#include "desktop/panels/IPanelOwner.h"
#include "desktop/panels/PanelLooks.h"
#include "desktop/panels/PanelPageTabs.h"
#include "desktop/panels/PanelPreview.h"
#include "desktop/panels/PanelPreviewerSite.h"
#include "desktop/panels/PanelTabRows.h"
#include "desktop/panels/PanelViewCommands.h"
#include "desktop/panels/PanelWindows.h"
#include "desktop/panels/ZR_PanelView.h"
#include "links/core/ILinkView.h"
#include "platform/com/ComPtr.h"
#include "platform/image/ImageList.h"
#include "platform/shell/ShellTypes.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QScopeGuard>

// Needs an owner: the pointer is used here without a test.
ContentServices &CZR_Panel::content() const
{
    return m_owner->panelContent();
}

CZR_Panel::CZR_Panel(IPanelOwner *owner)
    : m_tabRows(std::make_unique<CPanelTabRows>(*this))
    , m_pageTabs(std::make_unique<CPanelPageTabs>(*this))
    , m_looks(std::make_unique<CPanelLooks>(*this))
    , m_viewCommands(std::make_unique<CPanelViewCommands>(*this))
    , m_preview(std::make_unique<CPanelPreview>(*this))
    , m_owner(owner)
    , m_ownTree(std::make_unique<CPanelTabsModel>(this))
    , m_ownList(std::make_unique<CPanelTabsModel>(this))
    , m_openViews(owner ? owner->maxOpenViews() : 0)
{
    // The panel starts on its own two models, so rows and tabs can be built before any windows are
    // attached, or with none at all.
    m_ownTree->controlId = 0x2000;
    m_ownList->controlId = 0x3000;
    m_treeTabs = m_ownTree.get();
    m_listTabs = m_ownList.get();
    m_settings.ResetSettings();
}

CZR_Panel::~CZR_Panel()
{
    // Views release their windows through the windows object: it goes last.
    CloseCabinet();
    m_pageTabs->releasePreviewPages();
}

// Switches the panel to the tab controls of a windows object, or back to its own models where the
// object has none. No cabinet is shown afterwards, so ShowCabinet or OnLoaded has to follow.
void CZR_Panel::AttachWindows(std::unique_ptr<IPanelWindows> windows)
{
    // The old controls must be emptied while the two pointers still lead to them and the windows
    // object their views use still exists.
    CloseCabinet();
    m_windows = std::move(windows);
    m_treeTabs = m_windows && m_windows->treeTabs() ? m_windows->treeTabs() : m_ownTree.get();
    m_listTabs = m_windows && m_windows->listTabs() ? m_windows->listTabs() : m_ownList.get();
    m_treeTabs->setOwner(this);
    m_listTabs->setOwner(this);
    m_pageTabs->AttachPageWindows(m_windows ? m_windows->pageBar(102) : nullptr,
        m_windows ? m_windows->pageBar(101) : nullptr, m_windows ? m_windows->previewFrame() : nullptr);
}

bool CZR_Panel::SetTabLabelWidths(int drawerWidth, int sectionWidth)
{
    return CPanelTabRows::setLabelWidths(drawerWidth, sectionWidth);
}

// Builds each label again from its drawer or section. The tree control's rows and tabs are walked
// for both controls, which works only because the two are kept alike.
void CZR_Panel::RefreshTabTexts()
{
    for (int row = 0; row < m_treeTabs->RowCount(); ++row) {
        const PanelTabItem rowItem = m_tabRows->TabItemOf(m_treeTabs->RowDrawer(row), true);
        m_treeTabs->SetRowItem(row, rowItem);
        m_listTabs->SetRowItem(row, rowItem);
        for (int tab = 0; tab < m_treeTabs->TabCount(row); ++tab) {
            const CZR_PanelView *view = m_treeTabs->TabView(row, tab);
            const PanelTabItem item = m_tabRows->TabItemOf(view ? view->section() : nullptr, false);
            m_treeTabs->SetTabItem(row, tab, item);
            m_listTabs->SetTabItem(row, tab, item);
        }
    }
}

// ---- rows and tabs

int CZR_Panel::InsertDrawerRow(int position, CZRO_Drawer *drawer)
{
    // Gives 1 for a row made and 0 for none; a full panel refuses before either control is
    // touched.
    if (m_treeTabs->RowCount() >= maxDrawers)
        return 0;
    const PanelTabItem item = m_tabRows->TabItemOf(drawer, true);
    const int at = m_treeTabs->InsertRow(position, item, drawer);
    if (at < 0)
        return 0;
    const int listAt = m_listTabs->InsertRow(position, item, drawer);
    // Both controls must put the row at the same index; otherwise it is taken out of each one that
    // has it.
    if (listAt != at) {
        m_treeTabs->RemoveRow(at);
        if (listAt >= 0)
            m_listTabs->RemoveRow(listAt);
        return 0;
    }
    // The current row moves along with an insertion at or before it: with 4 rows and row 2
    // current, a row inserted at 1 makes it 3. The second condition compares with the count before
    // the insertion, so a stored row that does not exist yet is left alone while the rows are
    // being built.
    int &current = m_settings.currentRow;
    if (current >= at && current < m_treeTabs->RowCount() - 1)
        ++current;
    return 1;
}

// The new view comes with one reference, which InsertSectionTab adopts.
CZR_PanelView *CZR_Panel::MakeSectionView(CZRO_Section *)
{
    return new CZR_PanelView(this);
}

CZR_PanelView *CZR_Panel::InsertSectionTab(int row, int position, CZRO_Section *section)
{
    const int count = m_treeTabs->TabCount(row);
    if (row < 0 || row >= m_treeTabs->RowCount() || count >= maxSections)
        return nullptr;
    // Anything outside the existing tabs means the end, so -1 appends and so does a position that
    // is too large.
    if (position < 0 || position >= count)
        position = count;
    // The tabs take over the view's reference once both hold it.
    auto made = pf::ComPtr<CZR_PanelView>::adopt(MakeSectionView(section));
    CZR_PanelView *view = made.get();
    bool inTree = false;
    if (view->AttachSection(section)) {
        const PanelTabItem item = m_tabRows->TabItemOf(section, false);
        inTree = m_treeTabs->InsertTab(row, position, item, view, view->treeWindow()) == position;
        if (inTree && m_listTabs->InsertTab(row, position, item, view, view->listWindow()) == position) {
            // As with rows, the count is the one from before the insertion: with 3 tabs and tab 2
            // current, inserting at 1 makes it 3, while appending at 3 changes nothing.
            int &current = m_settings.currentTab;
            if (row == m_settings.currentRow && current >= position && current < count)
                ++current;
            // One reference stands for the tab in both controls together. CloseCabinet adopts it
            // again from the tree control alone.
            return made.detach();
        }
    }
    // A tab the two controls do not hold alike would leave them out of step.
    qCWarning(lcDesktopCore) << "a section tab could not be inserted in row" << row;
    if (inTree)
        m_treeTabs->RemoveTab(row, position);
    // The adopted reference is still held here, so the view is closed first and released on
    // return.
    view->Close();
    return nullptr;
}

// Fills empty controls from the cabinet's children in their order; children that are no drawers,
// or no sections within a drawer, are passed over. Nothing is selected here, that is left to the
// caller.
void CZR_Panel::BuildTabs()
{
    if (!m_cabinet)
        return;
    m_settings.cabinetGuid = m_cabinet->objectGuid();
    m_treeTabs->SetRedraw(false);
    m_listTabs->SetRedraw(false);
    for (CZRO_BaseObject *child : m_cabinet->children()) {
        auto *drawer = dynamic_cast<CZRO_Drawer *>(child);
        if (!drawer || !InsertDrawerRow(-1, drawer))
            continue;
        // The row was appended, so it is the last one.
        const int row = m_treeTabs->RowCount() - 1;
        for (CZRO_BaseObject *s : drawer->children())
            if (auto *section = dynamic_cast<CZRO_Section *>(s))
                InsertSectionTab(row, -1, section);
    }
    m_treeTabs->SetRedraw(true);
    m_listTabs->SetRedraw(true);
}

// Takes everything of the cabinet off the panel and may be called with none shown; then only the
// looks are set back. The selection goes first, then the active view, the views of the tabs, the
// tabs themselves and last the cabinet's link to this panel.
void CZR_Panel::CloseCabinet()
{
    if (m_cabinet || m_treeTabs->RowCount() > 0) {
        // While this flag is set OnPaneActivated returns at once, so focus moving between closing
        // windows does not activate a pane.
        FlagScope modal(m_inModal, true);
        m_treeTabs->SelectRow(-1, false);
        m_listTabs->SelectRow(-1, false);
        m_settings.currentRow = -1;
        m_settings.currentTab = -1;
        if (m_activeView)
            m_activeView->Activate(false, m_activePane);
        m_activeView = nullptr;
        m_pageTabs->bindPageView(nullptr);
        // The tabs stay in the controls during this walk and go together in RemoveAll, so the
        // indexes hold. Each view leaves the limit list before it is closed, since that list keeps
        // plain pointers.
        for (int row = m_treeTabs->RowCount() - 1; row >= 0; --row)
            for (int tab = m_treeTabs->TabCount(row) - 1; tab >= 0; --tab)
                if (const auto view = pf::ComPtr<CZR_PanelView>::adopt(m_treeTabs->TabView(row, tab))) {
                    // The tab's reference goes with the loop's owner.
                    m_openViews.Remove(view.get());
                    view->Close();
                }
        m_treeTabs->SetRedraw(false);
        m_listTabs->SetRedraw(false);
        m_treeTabs->RemoveAll();
        m_listTabs->RemoveAll();
        m_treeTabs->SetRedraw(true);
        m_listTabs->SetRedraw(true);
        if (m_cabinet)
            m_cabinet->RemovePanel(this);
        m_cabinet = nullptr;
    }
    // Both tab controls go back to the default look; the panel keeps its
    // skin (until Reset) but leaves the skin's list.
    m_treeTabs->SetSkinLook(nullptr);
    m_listTabs->SetSkinLook(nullptr);
    if (CZRO_Skin *skin = m_skinListed ? m_looks->shownSkin() : nullptr)
        m_owner->commandHost()->listPanelInSkin(skin, this, false);
    m_skinListed = false;
    // Shutdown sets m_closing first, and the page and filter bars are then left as they are.
    if (!m_closing) {
        m_looks->ApplyPageBarLook(nullptr);
        m_looks->ApplyFilterBarLook(nullptr);
    }
}

// Changes to another cabinet, or builds the tabs of the present one again when given null. A
// negative or unknown row or tab leaves the choice to the panel. Gives 0 when a switch is already
// running, when the cabinet is the one shown, or when there is none at all.
int CZR_Panel::ShowCabinet(CZRO_Cabinet *cabinet, int row, int tab)
{
    if (m_switchingCabinet || (cabinet && cabinet == m_cabinet))
        return 0;
    if (!cabinet)
        cabinet = m_cabinet;
    if (!cabinet)
        return 0;
    // The model's changes are made in one go: nothing is left pending here.
    m_rowChangePending = m_tabChangePending = false;
    FlagScope switching(m_switchingCabinet, true);
    IPanelCommandHost *host = m_owner ? m_owner->commandHost() : nullptr;
    if (host)
        host->showWaitNotice(pf::StringTable::text(IDS_SWITCHING_TO_CABINET)
                                 .replace(QLatin1String("%s"), cabinet->GetDisplayName()));
    // Takes the wait notice away on every way out of the method.
    const auto noticeGone = qScopeGuard([host] {
        if (host)
            host->showWaitNotice(QString());
    });
    // The place is tested against the model, as the tabs are not built yet. With 3 drawers, row 5
    // becomes -1 and tab 1 is then tested against drawer 0, the one shown in the end; if that
    // drawer has 2 or more sections, the panel opens on row 0, tab 1.
    const int drawers = int(cabinet->children().size());
    if (row < 0 || row >= drawers)
        row = -1;
    const CZRO_Drawer *drawer = cabinet->drawerAt(row < 0 ? 0 : row);
    const int sections = drawer ? int(drawer->children().size()) : 0;
    if (tab < 0 || tab >= sections)
        tab = -1;
    const int pane = m_activePane;
    {
        // Under this flag the Changing methods agree at once and the Changed methods start no
        // follow-up, so the controls can be rebuilt without creating windows for places that are
        // only passed through.
        FlagScope internal(m_selectingInternally, true);
        EnableTabEvents(false);
        m_treeTabs->SetRedraw(false);
        m_listTabs->SetRedraw(false);
        CloseCabinet();
        m_cabinet = cabinet;
        m_settings.cabinetGuid = cabinet->objectGuid();
        cabinet->AddPanel(this);
        BuildTabs();
        if (m_settings.followCabinetSkin)
            TakeCabinetSkin();
        else
            ApplySkin();
        m_treeTabs->SelectRow(row, false);
        m_listTabs->SelectRow(row, false);
        m_treeTabs->SetRedraw(true);
        m_listTabs->SetRedraw(true);
        if (row >= 0 && tab >= 0) {
            CZR_PanelView *view = m_treeTabs->TabView(row, tab);
            // The user may be asked about the section here. Tab events are still blocked, so a
            // selection made meanwhile is only noted in the settings.
            if (!view || !view->CanShowContent())
                if (!ResolveUnavailableSection(row, tab))
                    tab = 0;
        }
    }
    // Unblocking makes a selection of its own from the place in the settings; ShowPlace below then
    // goes to the row and tab that were asked for.
    EnableTabEvents(true);
    // None chosen, then the first drawer and its first section.
    if (row < 0 && m_treeTabs->RowCount())
        row = 0;
    if (tab < 0 && row >= 0 && m_treeTabs->TabCount(row))
        tab = 0;
    m_tabRows->ShowPlace(row, tab);
    if (pane && m_windows)
        m_windows->focusPane(pane);
    if (m_owner)
        m_owner->panelStatus(this, 0xA0000, cabinet->GetDisplayName());
    UpdatePaneCaptions();
    return 1;
}

// A guid for which the owner has no cabinet passes null on, which rebuilds the tabs of the cabinet
// already shown.
int CZR_Panel::ShowCabinetByGuid(const CGuid &guid)
{
    CZRO_Cabinet *cabinet = m_owner ? m_owner->panelCabinet(guid, false) : nullptr;
    return ShowCabinet(cabinet, -1, -1);
}

// Brings the panel to the state its settings describe: cabinet, skin, view limit, tab strips,
// selected place and the preview page. If the stored guid gives no cabinet, the owner is asked
// once more with an empty guid.
void CZR_Panel::OnLoaded()
{
    CZRO_Cabinet *cabinet = m_owner ? m_owner->panelCabinet(m_settings.cabinetGuid, true) : nullptr;
    if (!cabinet && m_owner)
        cabinet = m_owner->panelCabinet(CGuid(), true);
    // Copied out first, because CloseCabinet sets both stored values to -1 when something is
    // shown.
    int row = m_settings.currentRow;
    int tab = m_settings.currentTab;
    {
        FlagScope internal(m_selectingInternally, true);
        EnableTabEvents(false);
        CloseCabinet();
        if (cabinet) {
            m_cabinet = cabinet;
            cabinet->AddPanel(this);
            BuildTabs();
            // The cabinet's skin, or the panel's own stored one.
            IPanelCommandHost *h = m_owner ? m_owner->commandHost() : nullptr;
            if (m_settings.followCabinetSkin)
                TakeCabinetSkin();
            else
                m_looks->ShowSkin(h ? h->findSkin(m_settings.skinGuid, true) : nullptr);
        }
        // Set before the place is shown, since OnTabChanged puts each selected view into this
        // list.
        m_openViews.SetMaxCount(m_owner ? m_owner->maxOpenViews() : 0);
        m_treeTabs->ShowRowStrip(m_settings.treeRowStripShown != 0);
        m_treeTabs->ShowTabStrip(m_settings.treeTabStripShown != 0);
        m_listTabs->ShowRowStrip(m_settings.listRowStripShown != 0);
        m_listTabs->ShowTabStrip(m_settings.listTabStripShown != 0);
        // Without "keep selection" a loaded desktop opens on the cabinet's
        // home section (none: the first section).
        if (cabinet && !m_settings.keepSelection) {
            row = tab = -1;
            cabinet->FindHomeSection(&row, &tab);
        }
        // A tab index means nothing once its drawer is gone.
        if (row < 0 || row >= m_treeTabs->RowCount()) {
            row = 0;
            tab = 0;
        }
        if (tab < 0 || tab >= m_treeTabs->TabCount(row))
            tab = 0;
        // The place the tab events select once unblocked.
        m_settings.currentRow = row;
        m_settings.currentTab = tab;
    }
    EnableTabEvents(true);
    // Without rows there is no place to show, and -1 stands for both.
    m_tabRows->ShowPlace(m_treeTabs->RowCount() ? row : -1, m_treeTabs->RowCount() ? tab : -1);
    // The preview pane's one page: the panel's own previewer, locked.
    if (m_previewPageBar && m_previewPages.empty() && m_preview->ownPreviewer()) {
        // Reached only while there are no pages, so loading twice does not add a second one.
        CreatePreviewPage(0, m_preview->ownPreviewer());
        LockPreviewPage(0, 1);
        if (m_currentPreviewPage < 0)
            m_currentPreviewPage = 0;
        m_previewPageBar->SetPages(&m_previewPages, m_currentPreviewPage);
        m_previewPageBar->SelectPage(0);
        if (m_previewFrame)
            m_previewFrame->Layout();
    }
    // Deferred: the saved page tabs restored when both flags of the page setting ask for it (the page
    // options' saved pages).
    UpdatePaneCaptions();
}

// ---- availability

bool CZR_Panel::FindViewTab(const CZR_PanelView *view, int *row, int *tab) const
{
    // Compares pointers only and does not look into the view. Either result pointer may be null;
    // when nothing is found both results are -1.
    for (int r = 0; r < m_treeTabs->RowCount(); ++r)
        for (int t = 0; t < m_treeTabs->TabCount(r); ++t)
            if (m_treeTabs->TabView(r, t) == view) {
                if (row)
                    *row = r;
                if (tab)
                    *tab = t;
                return true;
            }
    if (row)
        *row = -1;
    if (tab)
        *tab = -1;
    return false;
}

// Takes a view's windows out of both controls but leaves its tab and the tab's reference, so
// CreateTabView can make new windows for it later.
void CZR_Panel::RemoveView(CZR_PanelView *view)
{
    int row = -1, tab = -1;
    if (FindViewTab(view, &row, &tab)) {
        m_treeTabs->SetTabWindow(row, tab, nullptr);
        m_listTabs->SetTabWindow(row, tab, nullptr);
    }
    if (view == m_activeView)
        m_commandStateValid = false;
    m_openViews.Remove(view);
}

void CZR_Panel::SetTabState(int row, int tab, bool available)
{
    m_treeTabs->EnableTab(row, tab, available);
    m_listTabs->EnableTab(row, tab, available);
}

// Besides finding the tab, this brings the enabled state of the tabs it passes up to date. If tab
// 0 cannot show its content and tab 1 can, 0 is disabled, 1 enabled, 1 returned, and the tabs from
// 2 on are not touched.
int CZR_Panel::FirstAvailableTab(int row)
{
    for (int tab = 0; tab < m_treeTabs->TabCount(row); ++tab) {
        const CZR_PanelView *view = m_treeTabs->TabView(row, tab);
        const bool available = view && view->CanShowContent();
        SetTabState(row, tab, available);
        if (available)
            return tab;
    }
    return -1;
}

int CZR_Panel::LastAvailableTab(int row) const
{
    for (int tab = m_treeTabs->TabCount(row) - 1; tab >= 0; --tab) {
        const CZR_PanelView *view = m_treeTabs->TabView(row, tab);
        if (view && view->CanShowContent())
            return tab;
    }
    return -1;
}

// Looks to the right of the tab, then starts over from the left. With 4 usable tabs, tab 3 leads
// to 0. When the search only comes back to the tab itself, or finds none, the result is -1, so
// callers can tell that there is nowhere else to go.
int CZR_Panel::NextAvailableTab(int row, int tab)
{
    for (int t = tab + 1; t < m_treeTabs->TabCount(row); ++t) {
        const CZR_PanelView *view = m_treeTabs->TabView(row, t);
        if (view && view->CanShowContent())
            return t;
    }
    const int first = FirstAvailableTab(row);
    return first == tab ? -1 : first;
}

bool CZR_Panel::ActivateSection(int row, int tab)
{
    CZR_PanelView *view = m_treeTabs->TabView(row, tab);
    if (!view)
        return false;
    if (!view->CanShowContent()) {
        ResolveUnavailableSection(row, tab);
        // Fetched again: the section may have been removed during the check, and the old pointer
        // with it.
        view = m_treeTabs->TabView(row, tab);
        if (!view || !view->CanShowContent())
            return false;
    }
    SetTabState(row, tab, true);
    return true;
}

// While events are blocked SelectTab only notes the place in the settings. Unblocking corrects
// that place and selects it for real.
void CZR_Panel::EnableTabEvents(bool enable)
{
    m_tabEventsBlocked = !enable;
    if (!enable)
        return;
    int &row = m_settings.currentRow;
    int &tab = m_settings.currentTab;
    // Both names refer to the settings, so the corrections are stored. With 3 tabs in the row, a
    // stored tab 7 becomes 0; if tab 0 cannot show its content it becomes -1, and
    // FirstAvailableTab then gives perhaps 1.
    if (row < 0)
        row = 0;
    if (row >= m_treeTabs->RowCount())
        return;
    if (tab < -1 || tab >= m_treeTabs->TabCount(row))
        tab = 0;
    if (tab >= 0) {
        const CZR_PanelView *view = m_treeTabs->TabView(row, tab);
        if (!view || !view->CanShowContent())
            tab = -1;
    }
    if (tab == -1)
        tab = FirstAvailableTab(row);
    // The controls and the active view are already at that place, so a new selection would change
    // nothing.
    if (m_treeTabs->CurRow() == row && m_treeTabs->CurTab() == tab && tab >= 0 && m_activeView)
        return;
    const int r = row, t = tab;
    // The Changing methods take a request for the stored place as already done and create no
    // windows, so the place is forgotten before it is selected.
    row = tab = -1;
    SelectTab(r, t, true, false);
    if (m_settings.currentRow < 0) {
        // Nothing could be selected (an empty or wholly greyed row): the
        // place is kept for the tab controls all the same.
        m_settings.currentRow = r;
        m_settings.currentTab = t;
    }
}

// Makes the windows of a tab's view when they are first needed and hands them to both controls.
// True also when they exist already.
bool CZR_Panel::CreateTabView(int row, int tab)
{
    CZR_PanelView *view = m_treeTabs->TabView(row, tab);
    if (!view)
        return false;
    if (view->hasWindows())
        return true;
    // The id holds the row in the upper and the tab in the lower 16 bits, each counted from 1: row
    // 2, tab 4 gives 0x30005.
    if (!view->CreateViewWindows((tab + 1) + ((row + 1) << 16)))
        return false;
    m_treeTabs->SetTabWindow(row, tab, view->treeWindow());
    m_listTabs->SetTabWindow(row, tab, view->listWindow());
    // The page tabs were bound while this view had no windows, so they are bound again.
    if (view == m_activeView)
        m_pageTabs->bindPageView(view);
    return true;
}

// Selects a tab through the tree control, which asks the Changing methods when events are not
// blocked. With open set, a tab that cannot show its content is replaced by the first one in the
// row that can. True means that exactly the tab asked for was selected, so a replacement gives
// false although the selection moved.
bool CZR_Panel::SelectTab(int row, int tab, bool notify, bool open)
{
    // A tab of -1 passes this test, so an empty row can still be selected.
    if (tab >= 0 && m_treeTabs->TabCount(row) == 0)
        return false;
    int chosen = tab;
    if (open && tab >= 0) {
        const CZR_PanelView *view = m_treeTabs->TabView(row, tab);
        const bool available = view && view->CanShowContent();
        SetTabState(row, tab, available);
        if (!available) {
            chosen = -1;
            for (int t = 0; t < m_treeTabs->TabCount(row) && chosen < 0; ++t) {
                const CZR_PanelView *other = m_treeTabs->TabView(row, t);
                if (other && other->CanShowContent())
                    chosen = t;
            }
        }
    }
    if (m_tabEventsBlocked) {
        m_settings.currentRow = row;
        m_settings.currentTab = chosen;
        return false;
    }
    bool ok;
    // Without a tab, a different row is selected as a row; within the same row the tab selection
    // is cleared instead.
    if (chosen == -1 && row != m_treeTabs->CurRow())
        ok = m_treeTabs->SelectRow(row, notify);
    else
        ok = m_treeTabs->SelectTab(row, chosen, notify);
    return ok && chosen == tab;
}

// ---- the tab controls' protocol

bool CZR_Panel::OnRowChanging(CPanelTabsModel *tabs, int row)
{
    if (m_selectingInternally)
        return true;
    // A change that arrives while another is under way is refused, since both would use the same
    // pending flags.
    if (m_tabEventsBlocked || m_rowChangePending || m_tabChangePending)
        return false;
    if (row < 0 || row == m_settings.currentRow)
        return true;
    // Stays set until OnRowChanged, and both controls are disabled for that time so the user
    // cannot start a second change in between.
    m_rowChangePending = true;
    m_tabRows->setBothEnabled(false);
    // The mode of the view being left is stored before the next view takes the shared one. Without
    // use of the list pane the stored mode stays as it is.
    if (m_activeView && m_listPaneUsed)
        SaveViewState();
    FlagScope internal(m_selectingInternally, true);
    // Each row remembers its own current tab, and that one is tried first.
    int tab = tabs->RowCurTab(row);
    bool usable = tab >= 0 && CreateTabView(row, tab);
    if (usable) {
        CZR_PanelView *view = m_treeTabs->TabView(row, tab);
        usable = view && view->CanShowContent();
        if (!usable)
            m_treeTabs->TabView(row, tab)->CloseContent();
        else
            m_viewCommands->TakeSharedViewMode(view);
    }
    if (!usable) {
        // The replacement is set in both controls before the row comes up. If no tab is usable
        // this is -1, and the row is still allowed to change, with no section shown.
        tab = FirstAvailableTab(row);
        m_treeTabs->SetRowCurTab(row, tab);
        m_listTabs->SetRowCurTab(row, tab);
        // The section shown instead is another section selected: it shares the mode too.
        if (tab >= 0 && CreateTabView(row, tab))
            m_viewCommands->TakeSharedViewMode(m_treeTabs->TabView(row, tab));
    }
    return true;
}

void CZR_Panel::OnRowChanged(CPanelTabsModel *tabs, int row)
{
    if (!m_selectingInternally && !m_tabEventsBlocked)
        m_tabRows->OnRowChosen(tabs, row);
    // Done for internal changes too; otherwise the controls would stay disabled and later changes
    // would be refused.
    if (m_rowChangePending) {
        m_tabRows->setBothEnabled(true);
        m_rowChangePending = false;
    }
}

// Finds the place by guid and selects it. The child indexes serve directly as row and tab, which
// relies on the controls keeping the order of the model's children.
bool CZR_Panel::SelectSection(const CGuid &drawer, const CGuid &section, bool open)
{
    if (!m_cabinet)
        return false;
    const int row = m_cabinet->LastIndexOfChildByGuid(drawer);
    const CZRO_BaseObject *d = row >= 0 ? m_cabinet->GetChildAt(row) : nullptr;
    const int tab = d ? d->LastIndexOfChildByGuid(section) : -1;
    // With the tab controls' notices: the panel's active view follows.
    return tab >= 0 && SelectTab(row, tab, true, open);
}

bool CZR_Panel::IsTabDropActive() const
{
    return m_windows && m_windows->isTabDropActive();
}

bool CZR_Panel::OnTabChanging(CPanelTabsModel *, int row, int tab, bool silent)
{
    if (m_selectingInternally)
        return true;
    if (m_tabEventsBlocked)
        return false;
    if (row >= 0 && tab >= 0 && row == m_settings.currentRow && tab == m_settings.currentTab)
        return true;
    // Having no tab is accepted only within the current row.
    if (tab < 0)
        return row == m_settings.currentRow;
    if (m_rowChangePending || m_tabChangePending)
        return false;
    // A silent change neither disables the controls nor passes on the shared view mode; its view's
    // windows are made all the same.
    if (!silent) {
        m_tabChangePending = true;
        m_tabRows->setBothEnabled(false);
    }
    // Kept for a comparison at the end, because the user may remove the section while its link is
    // being checked.
    const int tabsBefore = m_treeTabs->TabCount(row);
    if (m_activeView && m_listPaneUsed)
        SaveViewState();
    bool result = false;
    if (CreateTabView(row, tab)) {
        CZR_PanelView *view = m_treeTabs->TabView(row, tab);
        if (view && view->CanShowContent()) {
            result = true;
            if (!silent)
                m_viewCommands->TakeSharedViewMode(view);
        } else if (view) {
            view->CloseContent();
            // Neither at start-up nor under a drag, which would ask in the middle of it.
            // Deferred: the Desktop Manager's reopen check (its reopen flag with the option to report
            // unavailable sections), which no desktop-core Part defines yet.
            if (!m_startupPending && !IsTabDropActive())
                result = ResolveUnavailableSection(row, tab) && CreateTabView(row, tab);
        }
    }
    // If a tab has gone meanwhile, this index may belong to a different section, so its state is
    // left alone.
    if (m_treeTabs->TabCount(row) == tabsBefore)
        SetTabState(row, tab, result);
    // A refused change takes back the pending state here instead of in OnTabChanged.
    if (!result && m_tabChangePending) {
        m_tabChangePending = false;
        m_tabRows->setBothEnabled(true);
    }
    return result;
}

void CZR_Panel::OnTabChanged(CPanelTabsModel *tabs, int row, int tab)
{
    if (!m_selectingInternally && !m_tabEventsBlocked)
        m_tabRows->OnTabChosen(tabs, row, tab);
    // Internal changes count as use too. This may close the content of the view used longest ago
    // once the maximum is reached.
    if (tab >= 0)
        m_openViews.Touch(m_treeTabs->TabView(row, tab));
    if (m_tabChangePending) {
        m_tabRows->setBothEnabled(true);
        m_tabChangePending = false;
    }
}

// Moves the selection off a tab that cannot show its content, closes that content and has the
// section check its link. True only when the check answers 1. Callers must fetch the tab's view
// again afterwards, as it may no longer exist.
bool CZR_Panel::ResolveUnavailableSection(int row, int tab)
{
    if (m_treeTabs->RowCurTab(row) == tab) {
        const int next = NextAvailableTab(row, tab);
        if (next >= 0)
            SelectTab(row, next, true, false);
    }
    CZR_PanelView *view = m_treeTabs->TabView(row, tab);
    CZRO_Section *section = view ? view->section() : nullptr;
    if (!section)
        return false;
    view->CloseContent();
    // The user tries again, mends the link or removes the section (the
    // view goes with it then: nothing of it is touched afterwards).
    IPanelCommandHost *h = m_owner ? m_owner->commandHost() : nullptr;
    return section->CheckLinkAvailability(h ? h->previewerWindow() : nullptr) == 1;
}

// ---- change notices

int CZR_Panel::OnContentChanged(
    CZRO_Cabinet *cabinet, int code, CZRO_BaseObject *object, qintptr argument1, qintptr argument2)
{
    // The answer is 0 whatever the notice was.
    OnObjectNotify(cabinet, code, object, argument1, argument2);
    return 0;
}

// Repeats one change of the model in the controls. The meaning of the last two arguments depends
// on the code: for a new drawer, other is the sibling it follows; for a new section, object is the
// drawer, other the section and count the sibling; for moves, count is the new index. Notices for
// a different cabinet, or during Shutdown, are dropped.
void CZR_Panel::OnObjectNotify(
    CZRO_Cabinet *cabinet, int code, CZRO_BaseObject *object, qintptr other, qintptr count)
{
    if (!cabinet)
        cabinet = m_cabinet;
    if (!cabinet || cabinet != m_cabinet || m_closing)
        return;
    // Turns the sibling an object was added after into an index. With 4 entries, a sibling at 1
    // gives 2, an unknown sibling gives 4, and a null reference gives 0.
    auto position = [](qintptr reference, int found, int end) {
        if (reference == 0 || reference == referenceFront)
            return 0;
        if (reference == referenceEnd || found < 0)
            return end;
        return found + 1;
    };
    switch (code) {
    case 1:
        if (m_settings.followCabinetSkin)
            TakeCabinetSkin();
        // Deferred: else the cabinet's per-pane look values for the three
        // panes (the cabinet's look properties).
        UpdatePaneCaptions();
        break;
    case 6:
        // Null stands for the cabinet shown, so all its tabs are built again.
        ShowCabinet(nullptr, -1, -1);
        break;
    case 7: {
        auto *drawer = dynamic_cast<CZRO_Drawer *>(object);
        // A drawer that already has its row is not added twice.
        if (!drawer || m_tabRows->rowOfDrawer(drawer) >= 0)
            break;
        const int at = position(other, m_tabRows->rowOfDrawer(reinterpret_cast<CZRO_BaseObject *>(other)),
            m_treeTabs->RowCount());
        if (!InsertDrawerRow(at, drawer))
            break;
        const int row = m_tabRows->rowOfDrawer(drawer);
        for (CZRO_BaseObject *s : drawer->children())
            if (auto *section = dynamic_cast<CZRO_Section *>(s))
                InsertSectionTab(row, -1, section);
        m_tabRows->followTreeTabs();
        break;
    }
    case 8: {
        const int row = m_tabRows->rowOfDrawer(object);
        if (row >= 0) {
            const PanelTabItem item = m_tabRows->TabItemOf(object, true);
            m_treeTabs->SetRowItem(row, item);
            m_listTabs->SetRowItem(row, item);
        }
        break;
    }
    case 9: {
        const int row = m_tabRows->rowOfDrawer(object);
        if (row < 0)
            break;
        // The selection leaves the row before its views go: removing row 0 selects row 1, removing
        // a later row selects row 0. With a single row there is nowhere to go.
        if (row == m_settings.currentRow) {
            const int next = row == 0 ? 1 : 0;
            if (next < m_treeTabs->RowCount())
                SelectTab(next, m_treeTabs->RowCurTab(next), true, false);
        }
        // From the last tab down, so that dropping one does not shift those still to come.
        for (int tab = m_treeTabs->TabCount(row) - 1; tab >= 0; --tab)
            m_tabRows->dropTab(row, tab);
        m_treeTabs->RemoveRow(row);
        m_listTabs->RemoveRow(row);
        m_tabRows->followTreeTabs();
        if (m_treeTabs->RowCount() == 0)
            m_settings.currentRow = m_settings.currentTab = -1;
        break;
    }
    case 11: {
        const int row = m_tabRows->rowOfDrawer(object);
        // The list control follows only if the tree control made the move, which keeps the two in
        // the same order.
        if (row >= 0 && m_treeTabs->MoveRow(row, int(count)) >= 0)
            m_listTabs->MoveRow(row, int(count));
        m_tabRows->followTreeTabs();
        break;
    }
    case 12: {
        const int row = m_tabRows->rowOfDrawer(object);
        auto *section = reinterpret_cast<CZRO_BaseObject *>(other);
        auto *asSection = dynamic_cast<CZRO_Section *>(section);
        if (row < 0 || !asSection || m_tabRows->tabOfSection(row, section) >= 0)
            break;
        const int at
            = position(count, m_tabRows->tabOfSection(row, reinterpret_cast<CZRO_BaseObject *>(count)),
                m_treeTabs->TabCount(row));
        InsertSectionTab(row, at, asSection);
        // Read back from the control, whose current tab may have been shifted by the insertion.
        if (row == m_settings.currentRow && m_treeTabs->CurRow() == row)
            m_settings.currentTab = m_treeTabs->CurTab();
        break;
    }
    case 13:
    case 14:
    case 15: {
        const int row = m_tabRows->rowOfDrawer(object);
        const int tab = m_tabRows->tabOfSection(row, reinterpret_cast<CZRO_BaseObject *>(other));
        CZR_PanelView *view = m_treeTabs->TabView(row, tab);
        if (!view)
            break;
        if (code == 13) {
            const PanelTabItem item = m_tabRows->TabItemOf(view->section(), false);
            m_treeTabs->SetTabItem(row, tab, item);
            m_listTabs->SetTabItem(row, tab, item);
            view->OnSectionChanged();
        } else {
            view->OnLinkChanged(code == 15);
        }
        // The tab on show needs its windows again if the change took them, and is left with a
        // report if it can no longer show anything. For a tab in the background its enabled state
        // is enough.
        if (row == m_settings.currentRow && tab == m_settings.currentTab) {
            if (!view->hasWindows())
                CreateTabView(row, tab);
            if (!view->CanShowContent())
                LeaveUnavailableView(view, true);
        } else {
            SetTabState(row, tab, view->CanShowContent());
        }
        break;
    }
    case 16: {
        const int row = m_tabRows->rowOfDrawer(object);
        const int tab = m_tabRows->tabOfSection(row, reinterpret_cast<CZRO_BaseObject *>(other));
        if (tab < 0)
            break;
        if (row == m_settings.currentRow && tab == m_settings.currentTab) {
            // Another tab is selected while the old one still exists. With tabs 0 to 3 and tab 1
            // going, tab 2 is selected; after the drop that section sits at 1, which is why the
            // index is read back below.
            const int next = NextAvailableTab(row, tab);
            if (next >= 0)
                SelectTab(row, next, true, false);
        }
        m_tabRows->dropTab(row, tab);
        if (row == m_settings.currentRow)
            m_settings.currentTab = m_treeTabs->RowCurTab(row);
        break;
    }
    case 18: {
        const int row = m_tabRows->rowOfDrawer(object);
        const int tab = m_tabRows->tabOfSection(row, reinterpret_cast<CZRO_BaseObject *>(other));
        if (tab >= 0 && m_treeTabs->MoveTab(row, tab, int(count)) >= 0)
            m_listTabs->MoveTab(row, tab, int(count));
        if (row == m_settings.currentRow)
            m_settings.currentTab = m_treeTabs->RowCurTab(row);
        break;
    }
    default:
        // 2-5 change nothing here; 19 refreshes the tree panes, which the
        // application panel holds.
        break;
    }
    // The toolbar's drawer and section menus follow the rows and tabs.
    const bool menus = code == 7 || code == 10 || code == 11 || code == 12 || code == 18
        || (code == 17 && object && object == m_tabRows->drawerOfRow(m_settings.currentRow));
    // Codes 10 and 17 have no case above and matter only here, 17 just for the drawer of the
    // current row.
    if (menus && m_owner)
        m_owner->panelMenusChanged(this);
}

// Gives the first usable tab of the view's row, or -1 when there is no other or the view has no
// tab. The selection moves only if this view is the one shown, and it moves before the message box
// opens.
int CZR_Panel::LeaveUnavailableView(CZR_PanelView *view, bool notify)
{
    int row = -1, tab = -1;
    if (!FindViewTab(view, &row, &tab))
        return -1;
    int first = FirstAvailableTab(row);
    if (first == tab)
        first = -1;
    if (row == m_settings.currentRow && tab == m_settings.currentTab && first >= 0)
        SelectTab(row, first, true, false);
    if (notify && m_owner && m_owner->reportUnavailableSections())
        ReportUnavailableSection(row, tab);
    return first;
}

void CZR_Panel::ReportUnavailableSection(int row, int tab)
{
    IPanelCommandHost *host = m_owner ? m_owner->commandHost() : nullptr;
    const PanelTabItem *section = m_treeTabs->TabItem(row, tab);
    const PanelTabItem *drawer = m_treeTabs->RowItem(row);
    if (!host || !m_cabinet || !section || !drawer)
        return;
    // A cabinet without a display name is reported by its plain name; each of the three names is
    // cut to 259 characters.
    const QString cabinet
        = m_cabinet->GetDisplayName().isEmpty() ? m_cabinet->GetName() : m_cabinet->GetDisplayName();
    host->prompts().messageBox(
        { .text = pf::loadString(IDS_SECTION_UNAVAILABLE,
              { cabinet.left(259), section->caption.left(259), drawer->caption.left(259) }),
            .textId = IDS_SECTION_UNAVAILABLE,
            .caption = pf::StringTable::text(IDS_VELUNOR_DESKTOP_WARNING),
            .captionId = IDS_VELUNOR_DESKTOP_WARNING,
            .style = pf::ui::MB_OK | pf::ui::MB_ICONQUESTION });
}

// ---- panes

QWidget *CZR_Panel::GetViewWindow(int view) const
{
    // Views count 0 for the tree, 1 for the list and 2 for the preview; other numbers give null.
    return m_windows && view >= 0 && view <= 2 ? m_windows->frame(view) : nullptr;
}

QString CZR_Panel::GetPaneTypeName(int type)
{
    static constexpr int ids[] = { IDS_PANE_TREEVIEW, IDS_PANE_LISTVIEW, IDS_PANE_PREVIEW };
    return type >= 0 && type <= 2 ? pf::StringTable::text(ids[type]) : QString();
}

void CZR_Panel::ReleaseView(int view)
{
    // A pane out of its cell is no longer the active one: its next
    // activation (a reload puts it back) marks it used again.
    static constexpr int panes[3] = { TreePane, ListPane, PreviewPane };
    if (view >= 0 && view <= 2 && m_activePane == panes[view]) {
        m_activePane = 0;
        m_commandStateValid = false;
    }
    // Clearing the list pane's flag also stops GetViewMode and the tab changes from reading a mode
    // out of it until it is activated again.
    if (view == 0)
        m_treePaneUsed = false;
    else if (view == 1)
        m_listPaneUsed = false;
    else if (view == 2)
        HidePane(2);
}

QString CZR_Panel::GetPaneCaption(int, bool) const
{
    return {};
}

void CZR_Panel::OnViewNavigated(const CZR_PanelView *view, bool showPath)
{
    // Navigation in a view that is not the active one changes nothing on show.
    if (!view || view != m_activeView)
        return;
    m_commandStateValid = false;
    UpdatePaneCaptions();
    if (!showPath || !m_owner)
        return;
    QString folder = m_activeView->CurrentFolder(ListPane).left(2048);
    if (folder.isEmpty())
        return;
    // A long path is shortened to its last part: 150 characters ending in "/plans/drafts" become
    // ".../drafts". Without a slash the last 128 characters are kept.
    if (folder.size() > 128) {
        const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
        folder = QStringLiteral("...") + (slash >= 0 ? folder.mid(slash) : folder.right(128));
    }
    m_owner->panelStatus(this, 0xD0000, folder);
}

void CZR_Panel::UpdatePaneCaptions()
{
    if (m_closing || !m_cabinet || !m_windows)
        return;
    for (int view = 0; view < 3; ++view) {
        const QString caption = GetPaneCaption(view, false);
        // Titles are written only where they differ, but the owner is told each time.
        if (caption != m_windows->frameTitle(view))
            m_windows->setFrameTitle(view, caption);
    }
    if (m_owner)
        m_owner->panelCaptionsChanged(this);
}

// Keeps track of the one active pane. When a second pane is activated before the first reports its
// end, that late report no longer matches m_activePane and is ignored, so it cannot switch off the
// new pane.
void CZR_Panel::OnPaneActivated(int pane, bool activated)
{
    if (m_inModal)
        return;
    // Any other pane counts as none.
    if (pane != TreePane && pane != ListPane && pane != PreviewPane)
        pane = 0;
    if (activated) {
        if (pane == m_activePane)
            return;
        m_activePane = pane;
        m_commandStateValid = false;
        if (pane == TreePane)
            m_treePaneUsed = true;
        else if (pane == ListPane)
            m_listPaneUsed = true;
        if (m_activeView)
            m_activeView->Activate(true, pane);
        if (pane == PreviewPane && !m_pendingPreviewPath.isEmpty()) {
            // Without preview on select, the chosen item shows once the
            // preview pane is entered (when that is asked for).
            IPanelCommandHost *h = m_owner ? m_owner->commandHost() : nullptr;
            const IPanelCommandHost::PreviewSettings s
                = h ? h->previewSettings() : IPanelCommandHost::PreviewSettings();
            if (!s.onSelect && s.onActivate)
                ShowPendingPreview();
        }
        if (m_owner)
            m_owner->panelActivated(this, true);
    } else if (pane == m_activePane) {
        // The view hands back what it lent the main window (its status).
        if (m_activeView)
            m_activeView->Activate(false, pane);
        // A page still loading writes no more into the next pane's status.
        if (pane == PreviewPane && m_boundPreview) {
            previewer_ops::AttachStatusBar(m_boundPreview, nullptr);
            m_boundPreview = nullptr;
        }
        m_activePane = 0;
        m_commandStateValid = false;
        if (m_owner)
            m_owner->panelActivated(this, false);
    }
}

// With refresh the mode is read from the active view and stored; 0 then means it could not be
// read, and the stored mode is kept. Without refresh the stored mode is given as it is.
int CZR_Panel::GetViewMode(bool refresh)
{
    if (refresh) {
        if (!m_listPaneUsed || !m_activeView)
            return 0;
        pf::u32 mode = 0;
        pf::u32 flags = 0;
        if (!m_activeView->GetFolderSettings(&mode, &flags))
            return 0;
        m_settings.viewMode = pf::i32(mode);
        m_settings.viewFlags = pf::i32(flags);
    }
    return m_settings.viewMode;
}

// If the view cannot tell its mode, the values stored before remain. The web mode state is taken
// only from a view that hosts a link view.
void CZR_Panel::SaveViewState()
{
    pf::u32 mode = 0;
    pf::u32 flags = 0;
    if (m_activeView && m_activeView->GetFolderSettings(&mode, &flags)) {
        m_settings.viewMode = pf::i32(mode);
        m_settings.viewFlags = pf::i32(flags);
    }
    if (ILinkView *links = m_activeView ? m_activeView->HostedLinkView() : nullptr)
        SetLinkViewState(links->GetViewState(linkview::webModeShown));
}

void CZR_Panel::OnViewModeChanged(pf::u32 mode, pf::u32 flags)
{
    // Compared before the new mode is stored, so the status text appears only on a real change.
    // Mode 4 picks names[3], the details view; a mode outside 1 to 5 gives an empty text.
    if (pf::i32(mode) != m_settings.viewMode && m_owner) {
        static constexpr int names[] = { IDS_VIEW_MODE_LARGE_ICONS, IDS_VIEW_MODE_SMALL_ICONS,
            IDS_VIEW_MODE_LIST, IDS_VIEW_MODE_DETAILS, IDS_VIEW_MODE_THUMBNAILS };
        m_owner->panelStatus(
            this, 0x80000, mode >= 1 && mode <= 5 ? pf::StringTable::text(names[mode - 1]) : QString());
    }
    m_settings.viewMode = pf::i32(mode);
    m_settings.viewFlags = pf::i32(flags);
}

void CZR_Panel::Reset()
{
    // Stopped first, so no delayed preview fires while its page is being taken apart.
    KillPreviewTimer();
    // The preview pane's first page is of the desktop left: the next one
    // makes its own when it is loaded.
    if (!m_previewPages.empty()) {
        // This reference keeps the record alive after it leaves the list, for the steps below.
        const pf::ComPtr<CPageRecord> first = m_previewPages.front();
        m_previewPages.erase(m_previewPages.begin());
        if (m_previewPageBar)
            m_previewPageBar->Detach();
        IPreviewer *own = m_preview->ownPreviewer();
        // The page's link is released below, so nothing may go on pointing at its previewer; the
        // panel's own one takes its place.
        if (m_boundPreview == first->link.previewer())
            m_boundPreview = own;
        m_activePreview = own;
        m_currentPreviewPage = -1;
        first->pageWnd = nullptr;
        first->link.reset();
    }
    CloseCabinet();
    m_hasSkin = false;
    m_skinId = CGuid();
    // After CloseCabinet, which writes -1 into the current row and tab; the defaults must be what
    // remains.
    m_settings.ResetSettings();
    ConfigurePreviewer();
}

void CZR_Panel::Shutdown()
{
    // Set before anything is closed: from here on model notices and caption updates are ignored.
    m_closing = true;
    if (m_activeView)
        m_activeView->Activate(false, m_activePane);
    // Cleared so that CloseCabinet does not deactivate the same view a second time.
    m_activeView = nullptr;
    CloseCabinet();
    KillPreviewTimer();
    m_pageTabs->releasePreviewPages();
}

// Gives the main window's bars to the active pane, or takes them back. View and previewer exclude
// each other: binding one lets go of the other. A call that binds neither releases the previewer
// if it has the bars, else the view.
bool CZR_Panel::BindAddressBar(bool bind)
{
    constexpr int treePane = 0x9000, listPane = 0xA000, previewPane = 0xD000;
    const auto unbindPreview = [this] {
        if (m_boundPreview)
            previewer_ops::AttachStatusBar(m_boundPreview, nullptr);
        m_boundPreview = nullptr;
    };
    if (bind && (m_activePane == treePane || m_activePane == listPane)) {
        unbindPreview();
        m_addressBarOnPreview = false;
        m_attachedView = m_activeView;
    } else if (bind && m_activePane == previewPane) {
        // The preview pane's previewer takes the main window's bars (its
        // status parts written again over the view's).
        m_attachedView = nullptr;
        m_addressBarOnPreview = true;
        if (m_activePreview) {
            m_boundPreview = m_activePreview;
            UpdatePreviewStatusWindow();
        }
    } else if (m_boundPreview || m_addressBarOnPreview) {
        unbindPreview();
        m_addressBarOnPreview = false;
    } else {
        m_attachedView = nullptr;
    }
    // With the preview pane active a bind counts as done even when there is no previewer yet; for
    // the other two panes it needs an active view.
    return m_attachedView || m_addressBarOnPreview || (bind && m_activePane == previewPane);
}
