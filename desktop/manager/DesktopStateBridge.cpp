/*
 * Captures the running desktop into the values of a saved state and applies such values again,
 * reaching the frame, pane layout, panels, managers and hotkeys through m_dm. Most readers have a
 * matching setter that uses the same encoding, so the two must change together. The splitter, the
 * toolbar manager and either panel may be missing; readers then give a fallback value and setters
 * skip that part. The checks tell whether the ids and paths in a state still lead to something
 * before they are used. Layout changes go first into the pane table and the splitter record, from
 * which the Desktop Manager refills the cells.
 */
#include "desktop/manager/DesktopStateBridge.h"

#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZR_Link.h"
#include "desktop/looks/ZRO_SkinManager.h"
#include "desktop/manager/IDesktopSplitter.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/panels/PanelLooks.h"
#include "desktop/panels/PanelTabs.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/panels/ZR_PanelView.h"
#include "desktop/pidl/PidlHelpers.h"
#include "desktop/search/ZRO_Filter.h"
#include "desktop/search/ZRO_FilterGroup.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "desktop/states/ZRO_StateHistory.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "platform/ui/WindowIds.h"
#include "platform/ui/bars/ToolBar.h"

#include <QFileInfo>

namespace {

constexpr int listPane = 0xA000;
constexpr int menuBarId = pf::ui::wid::MenuBar;

const CZRO_BaseObject *childByGuid(const CZRO_BaseObject *parent, const CGuid &guid)
{
    // Accepts a null parent and treats the null GUID as no child. That lets sectionExists nest two
    // lookups: a missing cabinet gives no drawer, and a missing drawer no section.
    return parent && !(guid == CGuid()) ? parent->FindChildByGuid(guid) : nullptr;
}

// The splitter window's own bars: the user moves them there, while the
// Desktop Manager keeps the record it read from the file.
SplitterState *liveSplitter(IDesktopSplitter *s)
{
    // Null for a missing splitter and for one that is not also a SplitterState; callers then use
    // the Desktop Manager's record.
    return dynamic_cast<SplitterState *>(s);
}

QString pathOf(const pf::shell::IdList &list)
{
    return list.isNull() ? QString() : GetPidlPath(list.data());
}

} // namespace

// ---- the main window

QRect CDesktopStateBridge::windowRect() const
{
    return m_dm->wiring().frame().frameNormalGeometry();
}

int CDesktopStateBridge::showState() const
{
    const IDesktopFrame &frame = m_dm->wiring().frame();
    // Full screen is tested first, so a window that is full screen and maximised as well reports 4
    // and not 3.
    if (frame.isFullScreen())
        return 4;
    const int state = frame.frameState();
    return state == IDesktopFrame::Maximised ? 3 : state == IDesktopFrame::Minimised ? 2 : 1;
}

void CDesktopStateBridge::setWindowPlacement(const QRect &rect, int showState)
{
    m_dm->wiring().frame().setFramePlacement(rect, showState);
}

bool CDesktopStateBridge::isFrameVisible() const
{
    return m_dm->wiring().frame().isFrameVisible();
}

void CDesktopStateBridge::setUpdatesEnabled(bool on)
{
    m_dm->wiring().frame().setFrameUpdatesEnabled(on);
}

int CDesktopStateBridge::focusedPane() const
{
    IDesktopSplitter *s = m_dm->paneLayout().splitter();
    return s ? s->ActivePane() : -1;
}

void CDesktopStateBridge::restoreFocus(int pane)
{
    IDesktopSplitter *s = m_dm->paneLayout().splitter();
    // The pane number comes from before a change of layout, so its cell may be empty by now. Then,
    // and for -1, the focus is left alone.
    if (s && pane >= 0 && pane < 4 && s->PaneWindow(pane))
        s->ActivatePane(pane);
}

// ---- bars

std::vector<ToolbarVisibilityEntry> CDesktopStateBridge::toolbarVisibility() const
{
    std::vector<ToolbarVisibilityEntry> list;
    const bool status = m_dm->wiring().frame().isStatusBarVisible();
    // The status bar is always the first entry, even without a toolbar manager. It is not part of
    // the bar set, which is why setToolbarVisible handles its id separately.
    list.push_back(
        { ToolbarVisibilityEntry::statusBarId, status ? ToolbarVisibilityEntry::statusBarVisible : 0 });
    if (CZRO_ToolbarManager *tm = m_dm->managers().toolbarManager()) {
        // Every bar the user shows or hides; the menu bar always shows.
        for (pf::ui::ToolBar *bar : tm->barSet().bars())
            if (bar && bar->controlId() != menuBarId)
                list.push_back({ bar->controlId(), bar->isVisible() ? 1 : 0 });
        // These three may be in the set's list already. The comparison by id prevents a second
        // entry for the same bar.
        for (pf::ui::ToolBar *bar :
            { tm->barSet().cabinetBar(), tm->barSet().drawerBar(), tm->barSet().sectionBar() }) {
            const bool listed = std::any_of(list.begin(), list.end(),
                [bar](const ToolbarVisibilityEntry &e) { return bar && e.barId == bar->controlId(); });
            if (bar && !listed)
                list.push_back({ bar->controlId(), bar->isVisible() ? 1 : 0 });
        }
    }
    return list;
}

QString CDesktopStateBridge::toolbarTitle(int barId) const
{
    CZRO_ToolbarManager *tm = m_dm->managers().toolbarManager();
    pf::ui::ToolBar *bar = tm ? tm->barSet().barById(barId) : nullptr;
    return bar ? bar->title() : QString();
}

void CDesktopStateBridge::setToolbarVisible(int barId, bool visible)
{
    // Handled before the lookup in the bar set. Any other id that the set does not know is
    // ignored.
    if (barId == ToolbarVisibilityEntry::statusBarId) {
        m_dm->ShowControlBar(visible);
        return;
    }
    if (CZRO_ToolbarManager *tm = m_dm->managers().toolbarManager())
        if (pf::ui::ToolBar *bar = tm->barSet().barById(barId))
            tm->barSet().setBarVisible(bar, visible);
}

int CDesktopStateBridge::toolbarLayoutVersion() const
{
    const CZRO_ToolbarManager *tm = m_dm->managers().toolbarManager();
    // The version tells which of the two bar systems wrote a layout. It is stored with the saved
    // bytes, and a layout is accepted only while the same system is in use. Without a toolbar
    // manager the rebar version is given.
    return tm && !tm->barSet().isRebarActive() ? dockingLayoutVersion : rebarLayoutVersion;
}

QByteArray CDesktopStateBridge::saveToolbarLayout() const
{
    return m_dm->wiring().frame().saveFrameDockState(toolbarLayoutVersion());
}

bool CDesktopStateBridge::acceptsToolbarLayout(int version, const QByteArray &layout) const
{
    return version == toolbarLayoutVersion() && !layout.isEmpty();
}

void CDesktopStateBridge::applyToolbarLayout(int version, const QByteArray &layout)
{
    // Checked here as well, so a layout of the other bar system or an empty one leaves the bars as
    // they are, whether or not the caller asked first.
    if (acceptsToolbarLayout(version, layout))
        m_dm->wiring().frame().restoreFrameDockState(layout, version);
}

// ---- the view layout

bool CDesktopStateBridge::captionsVisible() const
{
    IDesktopSplitter *s = m_dm->paneLayout().splitter();
    // Without a splitter the captions count as visible; the splitter record is not consulted.
    return s ? s->ShowsCaptions() : true;
}

void CDesktopStateBridge::setCaptionsVisible(bool visible)
{
    if (IDesktopSplitter *s = m_dm->paneLayout().splitter())
        s->SetPaneCaptions(visible);
}

std::array<pf::u32, 4> CDesktopStateBridge::viewSlots() const
{
    std::array<pf::u32, 4> words {};
    for (int cell = 0; cell < 4; ++cell) {
        const PaneEntry &e = m_dm->paneLayout().paneTable()[cell];
        // The panel goes into the high word and the view into the low word: panel 1 with view 2 is
        // 0x00010002. The cast to 16 bits stops a negative panel from spreading its sign over the
        // upper bits. An empty cell has 0xFFFF as its panel, which applyViewLayout reads as no
        // panel.
        words[size_t(cell)] = e.occupied() ? (pf::u32(pf::u16(e.panel)) << 16) | e.view : 0xFFFF0000u;
    }
    return words;
}

int CDesktopStateBridge::maximizedPane() const
{
    IDesktopSplitter *s = m_dm->paneLayout().splitter();
    return s ? s->MaximizedPane() : -1;
}

int CDesktopStateBridge::paneFlags() const
{
    // Bits 0 to 3 mark the occupied cells and 0x100 the kept proportions. Panes in cells 0 and 3
    // with the switch on give 1 + 8 + 0x100 = 0x109.
    int flags = 0;
    for (int cell = 0; cell < 4; ++cell)
        if (m_dm->paneLayout().paneTable()[cell].occupied())
            flags |= 1 << cell;
    IDesktopSplitter *s = m_dm->paneLayout().splitter();
    if (s ? s->KeepProportions() : m_dm->splitterState().KeepProportions != 0)
        flags |= 0x100;
    return flags;
}

std::array<double, 4> CDesktopStateBridge::proportions() const
{
    const SplitterState *live = liveSplitter(m_dm->paneLayout().splitter());
    // The live bars are preferred because the record does not follow the user's dragging. The
    // order is both PX values, then both PY values, and applyViewLayout reads them back in that
    // order.
    const SplitterState &s = live ? *live : m_dm->splitterState();
    return { s.PX[0], s.PX[1], s.PY[0], s.PY[1] };
}

void CDesktopStateBridge::applyViewLayout(const std::array<pf::u32, 4> &viewSlots, bool keepProportions,
    const std::array<double, 4> &proportions, int maximizedPane)
{
    std::array<PaneEntry, 4> entries {};
    for (int cell = 0; cell < 4; ++cell) {
        // Undoes the packing of viewSlots. A panel word above 1, such as 0xFFFF, makes an empty
        // cell; the view word is taken over as it is and left to IsValid.
        const pf::u32 w = viewSlots[size_t(cell)];
        const pf::u16 panel = pf::u16(w >> 16);
        entries[size_t(cell)] = panel <= 1 ? PaneEntry { pf::u16(w & 0xFFFF), pf::i16(panel) } : PaneEntry {};
    }
    // A damaged layout (a view twice, a view that is none) keeps the present one.
    if (CDesktopPaneTable::IsValid(entries)
        && std::any_of(entries.begin(), entries.end(), [](const PaneEntry &e) { return e.occupied(); }))
        m_dm->paneLayout().paneTable().entries = entries;
    // The old maximized pane is restored before the cells are refilled, with redrawing off so that
    // the steps in between do not show. If the stored cells were refused, the proportions and the
    // rest are still applied to the present ones.
    IDesktopSplitter *s = m_dm->paneLayout().splitter();
    if (s) {
        s->SetRedraw(false);
        if (s->MaximizedPane() >= 0)
            s->RestoreMaximizedPane();
        s->SetKeepProportions(keepProportions);
    }
    // The record is written with or without a splitter, so the layout is kept even when there is
    // no window to show it. It must be complete before TakeLayout reads it.
    SplitterState &state = m_dm->splitterState();
    state.KeepProportions = keepProportions ? 1 : 0;
    state.PX = { proportions[0], proportions[1] };
    state.PY = { proportions[2], proportions[3] };
    // Refills the cells from the table. The proportions are handed over afterwards, when the panes
    // they divide are in place.
    m_dm->ApplyPaneLayout();
    if (s) {
        s->TakeLayout(state);
        if (SplitterState *live = liveSplitter(s)) {
            // The bars go where the proportions put them, kept or not: the
            // panes are laid out again (as a caption change does) with the
            // proportions kept, then the state's switch is set.
            live->PX = state.PX;
            live->PY = state.PY;
            live->KeepProportions = 1;
            s->SetPaneCaptions(s->ShowsCaptions());
            s->SetKeepProportions(keepProportions);
        }
        // Only a cell that holds a window can be maximized; it also takes the focus. This follows
        // the layout work above, which has to see the normal arrangement.
        if (maximizedPane >= 0 && s->PaneWindow(maximizedPane)) {
            s->MaximizePane(maximizedPane);
            s->ActivatePane(maximizedPane);
        }
        s->SetRedraw(true);
        s->Redraw();
    }
}

// ---- panels

int CDesktopStateBridge::activePanelIndex() const
{
    return m_dm->GetActivePanelIndex();
}

void CDesktopStateBridge::capturePanel(int index, PanelStateRecord &r) const
{
    CZR_PanelApp *panel = m_dm->paneLayout().panelAt(index);
    // A missing panel leaves the record exactly as the caller passed it.
    if (!panel)
        return;
    const CZR_PanelSettings &s = panel->settings();
    r.tabStyle = { s.treeRowStyle, s.treeTabStyle, s.listRowStyle, s.listTabStyle, s.filterBarTabStyle,
        s.pageBarTabStyle };
    r.tabSize = { s.treeRowStyleValue, s.treeTabStyleValue, s.listRowStyleValue, s.listTabStyleValue,
        s.filterBarStyleValue, s.pageBarStyleValue };
    // The fifth place belongs to the filter bar and is always 0; whether that bar shows is kept in
    // filterBarVisible.
    r.tabVisible = { s.treeRowStripShown, s.treeTabStripShown, s.listRowStripShown, s.listTabStripShown, 0,
        s.pageTabsShown };
    r.pageTabsEnabled = s.pageTabsEnabled;
    r.useCabinetSkin = s.followCabinetSkin;
    r.skinId = s.skinGuid;
    const CZRO_Cabinet *cabinet = panel->cabinet();
    r.cabinetId = cabinet ? cabinet->objectGuid() : CGuid();
    // The selected tabs give positions, which are turned into objects here and stored as GUIDs, so
    // the state still finds them after the order has changed. With no cabinet or drawer, the
    // levels below get the null GUID.
    const CZRO_BaseObject *drawer = cabinet ? cabinet->GetChildAt(panel->treeTabs()->CurRow()) : nullptr;
    const CZRO_BaseObject *section = drawer ? drawer->GetChildAt(panel->treeTabs()->CurTab()) : nullptr;
    r.drawerId = drawer ? drawer->objectGuid() : CGuid();
    r.sectionId = section ? section->objectGuid() : CGuid();
    const CZR_PanelView *view = panel->activeView();
    const QString folder = view ? view->CurrentFolder(0x9000) : QString();
    r.folder = folder.isEmpty() ? pf::shell::IdList() : PidlFromPath(folder);
    const QString item = view ? view->GetSelectedItemPath() : QString();
    r.listItem = item.isEmpty() ? pf::shell::IdList() : PidlFromPath(item);
    pf::u32 mode = 0, flags = 0;
    // The mode of the live view counts; the panel's setting steps in when there is no view or it
    // gives no folder settings.
    r.listViewType = view && view->GetFolderSettings(&mode, &flags) ? pf::i32(mode) : s.viewMode;
    r.listViewExtended = 0;
    r.filterBarVisible = s.filterBarShown;
    r.filtersActive = s.filtersEnabled;
    r.filterMode = s.filterBarMode;
    r.filterGroupId = s.filterGroupGuid;
    // The same filter is stored twice. When the state is applied, filterGroupId decides which is
    // read: groupFilterId with a group, filterId without one.
    r.filterId = s.filterGuid;
    r.groupFilterId = s.filterGuid;
    // A state keeps the expression tidied, and none that the filter bar
    // would refuse.
    r.filterExpression = s.quickFilterText;
    if (CZRO_Filter::CheckFilterText(r.filterExpression, true) != 0)
        r.filterExpression.clear();
    r.expressionFlags = { s.showFolders, s.filterFolders, s.filterShortcutTargets };
}

void CDesktopStateBridge::applyPanel(
    int index, const PanelStateRecord &r, const PanelStateOptions &o, bool quiet)
{
    namespace po = paneloption;
    CZR_PanelApp *panel = m_dm->paneLayout().panelAt(index);
    if (!panel)
        return;
    // Options that are off leave their setting untouched. The values are written into the panel's
    // own settings first, and the calls that follow make the panel show them.
    CZR_PanelSettings &s = panel->settings();
    // Tab bars: the six styles and sizes, the visibility of five.
    pf::i32 *styles[6] = { &s.treeRowStyle, &s.treeTabStyle, &s.listRowStyle, &s.listTabStyle,
        &s.filterBarTabStyle, &s.pageBarTabStyle };
    pf::i32 *sizes[6] = { &s.treeRowStyleValue, &s.treeTabStyleValue, &s.listRowStyleValue,
        &s.listTabStyleValue, &s.filterBarStyleValue, &s.pageBarStyleValue };
    pf::i32 *shown[6] = { &s.treeRowStripShown, &s.treeTabStripShown, &s.listRowStripShown,
        &s.listTabStripShown, nullptr, &s.pageTabsShown };
    for (int t = 0; t < 6; ++t) {
        if (o.isOn(po::tabStyle[t]))
            *styles[t] = r.tabStyle[size_t(t)];
        if (o.isOn(po::tabSize[t]))
            *sizes[t] = r.tabSize[size_t(t)];
    }
    // Five options face six places, because place 4, the filter bar, has no visibility option and
    // a null pointer in shown. Option 4 therefore maps to place 5, the page tabs.
    const int visibleBar[5] = { 0, 1, 2, 3, 5 };
    for (int t = 0; t < 5; ++t)
        if (o.isOn(po::tabVisible[t]))
            *shown[visibleBar[t]] = r.tabVisible[size_t(visibleBar[t])];
    if (o.isOn(po::pageTabsEnabled))
        s.pageTabsEnabled = r.pageTabsEnabled;
    panel->ApplyTabSettings();

    // Skin: a stored skin only when the store knows it.
    CZRO_Skin *stored
        = o.isOn(po::skinId) && !(r.skinId == CGuid()) ? m_dm->FindSkin(r.skinId, false) : nullptr;
    // A stored skin that is not found leaves the panel's skin GUID alone. If the panel follows its
    // cabinet, the cabinet's skin wins even over a stored one; otherwise the stored skin is shown,
    // or the one already set for the panel.
    if (o.isOn(po::useCabinetSkin) || stored) {
        if (stored)
            s.skinGuid = r.skinId;
        if (o.isOn(po::useCabinetSkin))
            s.followCabinetSkin = r.useCabinetSkin;
        if (s.followCabinetSkin)
            panel->TakeCabinetSkin();
        else
            panel->looks().ShowSkin(stored ? stored : m_dm->FindSkin(s.skinGuid, true));
    }

    // Cabinet, drawer, section, then folder and item.
    if (o.isOn(po::selection)) {
        CZRO_Cabinet *cabinet = m_dm->FindCabinet(r.cabinetId, false);
        // The null GUID is excluded explicitly, so a state without a cabinet does not switch the
        // panel.
        if (cabinet && !(r.cabinetId == CGuid())) {
            bool placed;
            // Another cabinet has to be shown as a whole, with the row and tab worked out
            // beforehand. Within the same cabinet it is enough to select the section. In both
            // cases placed decides whether the folder is tried at all.
            if (cabinet != panel->cabinet()) {
                // The last drawer and section of the GUIDs, as the panel itself finds them.
                const int row = cabinet->LastIndexOfChildByGuid(r.drawerId);
                const CZRO_BaseObject *drawer = cabinet->GetChildAt(row);
                const int tab = drawer ? drawer->LastIndexOfChildByGuid(r.sectionId) : -1;
                placed = panel->ShowCabinet(cabinet, row, tab) > 0;
            } else {
                placed = panel->SelectSection(r.drawerId, r.sectionId, true);
            }
            // Fetched after the switch, since a different section may bring a different view. Each
            // step needs the one before it: no folder without the section, no item without the
            // folder, no action without the item step.
            CZR_PanelView *view = panel->activeView();
            if (placed && view && o.isOn(po::folder) && !r.folder.isNull()
                && view->BrowseToFolder(pathOf(r.folder), CZR_PanelApp::browseSection) && o.isOn(po::listItem)
                && !r.listItem.isNull()) {
                // Only the file name is passed, as the folder has just been opened.
                view->BrowseToNamedItem(QFileInfo(pathOf(r.listItem)).fileName());
                static const char *const verbs[] = { "open", "find", "copy", "rename", "properties" };
                // Actions count from 1, so 3 runs "copy"; 0 and values above 5 run nothing.
                if (o.isOn(po::itemAction) && r.itemAction >= 1 && r.itemAction <= 5)
                    view->InvokeVerb(listPane, QString::fromLatin1(verbs[r.itemAction - 1]));
            }
        }
    }

    // The list's view type.
    if (CZR_PanelView *view = panel->activeView();
        view && o.isOn(po::listViewType) && r.listViewType >= 1 && r.listViewType <= 4) {
        // The present flags are read and handed back with the new mode, so only the mode changes.
        // If it is the same already, the view is left alone and just the setting is written.
        pf::u32 mode = 0, flags = 0;
        view->GetFolderSettings(&mode, &flags);
        if (mode != pf::u32(r.listViewType))
            view->ApplyViewState(pf::u32(r.listViewType), flags);
        s.viewMode = r.listViewType;
    }

    // The filter bar.
    if (o.isOn(po::filterExpression)) {
        s.quickFilterText = r.filterExpression;
        s.showFolders = r.expressionFlags[0];
        s.filterFolders = r.expressionFlags[1];
        s.filterShortcutTargets = r.expressionFlags[2];
    }
    if (o.isOn(po::filterTab)) {
        s.filterGroupGuid = r.filterGroupId;
        // A null group means the filter stands alone. This is the counterpart to capturePanel,
        // which fills both filter ids.
        s.filterGuid = r.filterGroupId == CGuid() ? r.filterId : r.groupFilterId;
    }
    if (o.isOn(po::filterMode))
        panel->filters().SetFilterBarMode(r.filterMode);
    // Called only when the state really differs. Both sides are compared as yes or no, so 1 and
    // another nonzero value count as equal.
    if (o.isOn(po::filterBarVisible) && (r.filterBarVisible != 0) != (s.filterBarShown != 0))
        panel->filters().ShowFilterBar(r.filterBarVisible != 0, quiet);
    if (o.isOn(po::filtersActive) && (r.filtersActive != 0) != (s.filtersEnabled != 0))
        panel->filters().EnableFilters(r.filtersActive != 0, quiet);
    // Rebuilt once, after the expression, filter and mode are all in place.
    if (o.isOn(po::filterTab) || o.isOn(po::filterExpression) || o.isOn(po::filterMode))
        panel->filters().RebuildFilterBar();
    panel->RefreshTabTexts();
}

bool CDesktopStateBridge::hasFolderView(int index) const
{
    const CZR_PanelApp *panel = m_dm->paneLayout().panelAt(index);
    const CZR_PanelView *view = panel ? panel->activeView() : nullptr;
    // No panel, no active view and an empty folder path all count as having no folder view.
    return view && !view->CurrentFolder(0x9000).isEmpty();
}

bool CDesktopStateBridge::hasListSelection(int index) const
{
    const CZR_PanelApp *panel = m_dm->paneLayout().panelAt(index);
    const CZR_PanelView *view = panel ? panel->activeView() : nullptr;
    return view && !view->GetSelectedItemPath().isEmpty();
}

void CDesktopStateBridge::updatePaneCaptions()
{
    for (int p = 0; p < 2; ++p)
        if (CZR_PanelApp *panel = m_dm->paneLayout().panelAt(p))
            panel->UpdatePaneCaptions();
}

void CDesktopStateBridge::refreshPreview()
{
    for (int p = 0; p < 2; ++p)
        if (CZR_PanelApp *panel = m_dm->paneLayout().panelAt(p))
            panel->UpdatePreview();
}

// ---- checks

bool CDesktopStateBridge::skinKnown(const CGuid &skin) const
{
    return m_dm->FindSkin(skin, false) != nullptr;
}

bool CDesktopStateBridge::cabinetExists(const CGuid &cabinet) const
{
    // The null GUID never names a cabinet, whatever the lookup might return for it.
    return !(cabinet == CGuid()) && m_dm->FindCabinet(cabinet, false);
}

bool CDesktopStateBridge::drawerExists(const CGuid &cabinet, const CGuid &drawer) const
{
    return childByGuid(m_dm->FindCabinet(cabinet, false), drawer) != nullptr;
}

bool CDesktopStateBridge::sectionExists(const CGuid &cabinet, const CGuid &drawer, const CGuid &section) const
{
    return childByGuid(childByGuid(m_dm->FindCabinet(cabinet, false), drawer), section) != nullptr;
}

bool CDesktopStateBridge::folderValid(const CGuid &sectionId, const pf::shell::IdList &folder) const
{
    // No stored folder means there is nothing to check, so the state stays usable.
    if (folder.isNull())
        return true;
    // Under the section's folder when the section shows one.
    if (const CZRO_CabinetManager *cabinets = m_dm->GetCabinetManager(); cabinets && !(sectionId == CGuid()))
        for (const CZRO_BaseObject *cabinet : cabinets->children())
            for (const CZRO_BaseObject *drawer : cabinet->children())
                if (const auto *section
                    = dynamic_cast<const CZRO_Section *>(childByGuid(drawer, sectionId))) {
                    // The folder must be the section's own folder or lie below it. A section
                    // without a link, or one whose target is no folder, sets no such limit, and
                    // neither does a section id that is not found; then only the test on disk
                    // remains.
                    const CZR_Link *link = section->link();
                    const pf::u8 *root = link ? link->itemIdList().data() : nullptr;
                    if (root && IsPidlFolder(root) && !PidlIsEqual(folder.data(), root, false)
                        && !PidlIsUnder(folder.data(), root))
                        return false;
                }
    // The folder must also exist and be readable at this moment, so the same state can pass at one
    // time and fail at another.
    const QFileInfo info(pathOf(folder));
    return info.isDir() && info.isReadable();
}

bool CDesktopStateBridge::itemExists(const pf::shell::IdList &folder, const pf::shell::IdList &item) const
{
    Q_UNUSED(folder);
    // The item's list leads to a full path by itself, so the folder is not needed. A list that
    // gives no path counts as missing.
    const QString path = pathOf(item);
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool CDesktopStateBridge::filterValid(const CGuid &filter, const CGuid &group, const CGuid &groupFilter) const
{
    const CZRO_FilterManager *fm = m_dm->managers().filterManager();
    if (!fm)
        return false;
    // The group and the single filter are checked separately, and both must hold. A group without
    // a chosen filter is valid, and so is a state that names neither; without a filter manager
    // nothing is.
    if (!(group == CGuid())) {
        const CZRO_FilterGroup *g = fm->FindGroup(group);
        if (!g || (!(groupFilter == CGuid()) && !g->ContainsFilter(groupFilter)))
            return false;
    }
    return filter == CGuid() || fm->FindFilter(filter) != nullptr;
}

bool CDesktopStateBridge::setHistoryRecording(bool on)
{
    return m_dm->SetHistoryRecording(on);
}

bool CDesktopStateBridge::recordHistoryAction(
    pf::u32 code, int panel, const QString &text, const StateOptions *options)
{
    return m_dm->states().RecordHistoryAction(code, panel, text, options);
}

// ---- shortcuts

bool CDesktopStateBridge::addShortcut(const pf::ui::Accelerator &a, bool replace)
{
    return m_dm->keys().hotkeys().AddShortcut(a, replace);
}

bool CDesktopStateBridge::removeShortcut(pf::u8 flags, pf::u16 key, pf::u16 command)
{
    return m_dm->keys().hotkeys().RemoveShortcut(flags, key, command);
}

void CDesktopStateBridge::removeKey(pf::u16 command)
{
    m_dm->keys().hotkeys().RemoveKey(command, false);
}

pf::u16 CDesktopStateBridge::findCommand(pf::u8 flags, pf::u16 key) const
{
    return m_dm->keys().hotkeys().FindCommand(flags, key);
}

std::vector<pf::ui::Accelerator> CDesktopStateBridge::shortcutsOf(pf::u16 command) const
{
    return m_dm->keys().hotkeys().ShortcutsOf(command);
}

QString CDesktopStateBridge::shortcutText(pf::u16 command) const
{
    return m_dm->keys().hotkeys().GetShortcutText(command, 0);
}

bool CDesktopStateBridge::releaseBinding(pf::u8 flags, pf::u16 key, pf::u16 command)
{
    return m_dm->keys().hotkeys().releaseBinding(flags, key, command);
}

QString CDesktopStateBridge::checkShortcut(pf::u8 flags, pf::u16 key) const
{
    QString message;
    // An empty result means the shortcut is accepted; otherwise it is the message that
    // CheckShortcut filled in.
    return m_dm->keys().hotkeys().CheckShortcut(flags, key, &message, false) ? QString() : message;
}

QString CDesktopStateBridge::commandText(pf::u16 command) const
{
    QString text;
    m_dm->commandSupport().GetStateCommandText(command, true, &text);
    return text;
}

CHotkeyTable *CDesktopStateBridge::hotkeyTable() const
{
    // Points at the Desktop Manager's own table, so it is never null and the caller must not
    // delete it.
    return &m_dm->keys().hotkeys();
}
