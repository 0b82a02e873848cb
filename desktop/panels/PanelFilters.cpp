// The panel's filters: the filter or filter group it uses (registered as
// their user), the quick filter typed into the filter bar, the bar lent to
// the active section view, and the filter in force that the views ask
// about every item they list.

#include "desktop/panels/PanelFilters.h"
#include "commands/CommandIds.h"
#include "desktop/objects/DesktopCoreLogging.h"

#include "desktop/panels/IPanelCommandHost.h"
#include "desktop/panels/IPanelOwner.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/panels/ZR_PanelView.h"
#include "desktop/search/FilterBar.h"
#include "desktop/search/ZRO_Filter.h"
#include "desktop/search/ZRO_FilterGroup.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Commands.h"

using pf::ui::Menu;
namespace mf = pf::ui::mf;

namespace {

// Tooltips of this length or more are left off the tabs.
constexpr int tabTooltipLimit = 259;

// Gives the word, a space and the object's display name in double quotes, so a filter named Images
// reads as: Filter "Images", if the word is Filter. A null object gives an empty pair of quotes.
QString quoted(int wordId, const CZRO_BaseObject *object)
{
    return pf::StringTable::text(wordId) + QLatin1String(" \"")
        + (object ? object->GetDisplayName() : QString()) + QLatin1Char('"');
}

} // namespace

CPanelFilters::CPanelFilters(CZR_PanelApp &app)
    : m_app(app)
{
    // The quick filter is built at once, so activeFilter can hand it out from the start. This
    // reads the panel's settings, which must therefore be constructed before this object.
    rebuildQuickFilter();
}

// One set of options serves the whole process: the function's static is returned by reference, so
// a warning switched off through one panel stays off for the others.
CPanelFilters::FilterOptions &CPanelFilters::filterOptions()
{
    static FilterOptions options;
    return options;
}

CZRO_FilterManager *CPanelFilters::filterManager() const
{
    IPanelCommandHost *h = m_app.host();
    return h ? h->filterManager() : nullptr;
}

// Gives the filter in force whether or not filters are switched on; callers test filtersEnabled
// themselves. Quick mode counts only when there is a bar to type into; without one the filter is
// looked up by m_activeGuid. The result may be null.
CZRO_Filter *CPanelFilters::activeFilter() const
{
    if (m_app.m_settings.quickFilterMode && m_filterBar)
        return m_quickFilter.get();
    CZRO_FilterManager *manager = filterManager();
    return manager ? manager->FindFilter(m_activeGuid) : nullptr;
}

// A group in use wins, even if the manager no longer finds it and the result is null. For a single
// filter the answer is the first group that refers to it, or null if no group does.
CZRO_FilterGroup *CPanelFilters::filterGroupForList() const
{
    CZRO_FilterManager *manager = filterManager();
    if (!manager)
        return nullptr;
    if (m_app.m_settings.filterGroupGuid != CGuid())
        return manager->FindGroup(m_app.m_settings.filterGroupGuid);
    if (CZRO_Filter *filter = manager->FindFilter(m_app.m_settings.filterGuid))
        return filter->groupRefs().empty() ? nullptr : filter->groupRefs().front();
    return nullptr;
}

// Translates the selected tab into a filter. In a group the tab's value, not its position, is the
// filter's index, because RebuildFilterBar skips null filters: if filter 1 of three is null, tabs
// 0 and 1 carry the values 0 and 2. Without a group only tab 0 has a meaning.
CZRO_Filter *CPanelFilters::barFilter() const
{
    CZRO_FilterManager *manager = filterManager();
    if (!manager || !m_filterBar)
        return nullptr;
    const int tab = m_filterBar->currentTab();
    if (tab < 0)
        return nullptr;
    if (CZRO_FilterGroup *group = manager->FindGroup(m_app.m_settings.filterGroupGuid))
        return group->GetFilter(int(m_filterBar->GetTabValue(tab)));
    return tab == 0 ? manager->FindFilter(m_app.m_settings.filterGuid) : nullptr;
}

void CPanelFilters::filterNotice(int code, const QString &text)
{
    if (m_app.m_owner)
        m_app.m_owner->panelStatus((&m_app), code, text);
}

// The caller passes one of the shared warning options as shows. When the host answers false the
// option is cleared through the reference, and later calls with that option return early. Without
// a host nothing is shown and the option stays as it was.
void CPanelFilters::filterMessage(int textId, bool quiet, bool &shows)
{
    if (quiet || !shows)
        return;
    IPanelCommandHost *h = m_app.host();
    if (h && !h->showDontShowMessage(textId, pf::StringTable::text(textId)))
        shows = false;
}

// Must run after a change to the quick text or to one of the three folder and shortcut settings,
// since the filter object keeps what it was last given. The object is created once and then
// refilled, so pointers from activeFilter outlive a rebuild.
void CPanelFilters::rebuildQuickFilter()
{
    if (!m_quickFilter)
        m_quickFilter = std::make_unique<CZRO_Filter>();
    m_quickFilter->ParseMaskList(m_app.m_settings.quickFilterText, m_app.m_settings.filterFolders != 0, true);
    m_quickFilter->setShowFolders(m_app.m_settings.showFolders != 0);
    m_quickFilter->setFilterShortcutTargets(m_app.m_settings.filterShortcutTargets != 0);
}

// ---- the bar's events

void CPanelFilters::OnFilterBarEvent(int event, qintptr value, qintptr position)
{
    // The meaning of value depends on the event: the tab index for the menu and the selection, the
    // button number for a button.
    switch (event) {
    case 1:
        // The position packs x in the low and y in the high 16 bits, both signed, so that points
        // left of or above the origin survive. For example 0xFFF60014 gives x = 20 and y = -10.
        ShowFilterBarMenu(int(qint16(position & 0xFFFF)), int(qint16((position >> 16) & 0xFFFF)), int(value));
        break;
    case 3:
        OnFilterBarSelection(int(value), true);
        break;
    case 4:
        OnFilterBarButton(int(value));
        break;
    case 7:
        if (m_app.m_windows)
            m_app.m_windows->focusPane(CZR_Panel::ListPane);
        break;
    default:
        break;
    }
}

void CPanelFilters::OnFilterBarButton(int button)
{
    if (!m_filterBar)
        return;
    IFilterBar *bar = m_filterBar;
    switch (button) {
    case 1:
        EnableFilters(!AreFiltersEnabled(false), false);
        // EnableFilters may refuse, so the button shows the state read back afterwards and not the
        // one asked for. This case returns early because EnableFilters sends its own notice.
        bar->checkButton(IFilterBar::EnableButton, AreFiltersEnabled(false));
        return;
    case 2:
        m_app.m_settings.showFolders = !m_app.m_settings.showFolders;
        bar->checkButton(IFilterBar::ShowFoldersButton, m_app.m_settings.showFolders);
        // Filtering folders matters only while folders are shown, so its button is greyed along
        // with them; the stored filterFolders value is kept for when they come back.
        bar->enableButton(IFilterBar::FilterFoldersButton, m_app.m_settings.showFolders);
        rebuildQuickFilter();
        break;
    case 3:
        m_app.m_settings.filterFolders = !m_app.m_settings.filterFolders;
        bar->checkButton(IFilterBar::FilterFoldersButton, m_app.m_settings.filterFolders);
        rebuildQuickFilter();
        break;
    case 4:
        m_app.m_settings.filterShortcutTargets = !m_app.m_settings.filterShortcutTargets;
        bar->checkButton(IFilterBar::ShortcutTargetsButton, m_app.m_settings.filterShortcutTargets);
        rebuildQuickFilter();
        break;
    default:
        return;
    }
    filterNotice(FilterSettingsStatus);
    // The quick filter was rebuilt above, but the lists still show the old result. In quick mode
    // the selection handler reads the combo's text and ignores the index, hence -1; with unchanged
    // text it just reapplies the filter.
    if (m_app.m_settings.quickFilterMode && m_app.m_settings.filtersEnabled && m_filterBarHost)
        OnFilterBarSelection(-1, true);
}

// ---- enabling and showing

void CPanelFilters::EnableFilters(bool enable, bool quiet)
{
    // Refuses when there is no active view, or when the flag is already on but the view cannot
    // filter. With the flag off, a view that cannot filter gets past this test and is caught by
    // the result of SetFiltering below.
    if (enable
        && (!m_app.m_activeView
            || (m_app.m_settings.filtersEnabled && !m_app.m_activeView->SupportsFiltering()))) {
        filterMessage(m_app.m_activeView ? IDS_PAGE_NO_FILTERING : IDS_NO_ACTIVE_LISTVIEW, quiet,
            filterOptions().warnFiltersNotEnabled);
        return;
    }
    // Asking for the state already stored does nothing and sends no notice.
    if (bool(m_app.m_settings.filtersEnabled) == enable)
        return;
    if (!enable && m_app.m_settings.quickFilterMode && m_filterBar)
        m_filterBar->closeDropDown();
    if (m_app.m_activeView) {
        // The flag is stored before the view is told, because FilterShellItem and FilterNamedItem
        // read it and the view may list its items again during SetFiltering.
        m_app.m_settings.filtersEnabled = enable ? 1 : 0;
        // A view that declines to filter only brings up the message. The stored flag stays on, so
        // it still holds for the next view, while AreFiltersEnabled(false) also asks whether the
        // active view supports filtering.
        if (!m_app.m_activeView->SetFiltering(enable) && enable)
            filterMessage(IDS_PAGE_NO_FILTERING, quiet, filterOptions().warnFiltersNotEnabled);
        // The flag is 0 or 1, so off and on are reported with two neighbouring status codes.
        filterNotice(FiltersEnabledStatus + m_app.m_settings.filtersEnabled);
    }
    // The caption needs updating only while the bar is hidden.
    if (m_app.m_settings.captionFilter && !m_app.m_settings.filterBarShown)
        m_app.UpdatePaneCaptions();
}

// With storedOnly the answer is the user's setting; otherwise the active view must support
// filtering too. The two differ when filters are switched on but the active view cannot use them.
bool CPanelFilters::AreFiltersEnabled(bool storedOnly) const
{
    if (storedOnly)
        return m_app.m_settings.filtersEnabled != 0;
    return m_app.m_settings.filtersEnabled && m_app.m_activeView && m_app.m_activeView->SupportsFiltering();
}

void CPanelFilters::ShowFilterBar(bool show, bool quiet)
{
    // The same pattern as in EnableFilters: without an active view, or with the flag already on
    // and a view that cannot hold the bar, the request ends in a message. In other cases
    // AttachFilterBar finds out and reports.
    if (show
        && (!m_app.m_activeView
            || (m_app.m_settings.filterBarShown && !m_app.m_activeView->CanHostFilterBar()))) {
        filterMessage(m_app.m_activeView ? IDS_FILTERS_ONLY_FOLDERS : IDS_NO_ACTIVE_LISTVIEW, quiet,
            filterOptions().warnBarNotShown);
        return;
    }
    // The comparison uses the real state, stored flag and host together. A bar that is wanted but
    // has no host therefore counts as hidden, and showing it tries the attach again.
    if (!m_filterBar || IsFilterBarShown(false) == show)
        return;
    if (m_app.m_activeView) {
        if (show) {
            m_app.m_settings.filterBarShown = 1;
            // A failed attach takes the flag back, so a bar that could not be placed is not
            // remembered as shown.
            if (!AttachFilterBar(m_app.m_activeView, quiet))
                m_app.m_settings.filterBarShown = 0;
        } else {
            // TakeBackFilterBar leaves filterBarShown alone, as it also serves view changes, so
            // hiding the bar for good has to clear the flag separately.
            TakeBackFilterBar();
            m_app.m_settings.filterBarShown = 0;
        }
        if (m_app.m_settings.pageTabsShown)
            m_app.m_activeView->RelayoutPageBar();
    }
    // Two options tie filtering to the bar. They go by the stored flag as the steps above left it,
    // not by the show argument. Switching filters off along with the bar is done without messages.
    const FilterOptions &o = filterOptions();
    if (m_app.m_settings.filterBarShown && o.enableWithBar)
        EnableFilters(true, quiet);
    else if (!m_app.m_settings.filterBarShown && o.disableWithBar)
        EnableFilters(false, true);
    if (m_app.m_settings.captionFilter)
        m_app.UpdatePaneCaptions();
    filterNotice(FilterBarShownStatus + m_app.m_settings.filterBarShown);
}

// With storedOnly the answer is the setting, otherwise a view must also be holding the bar. The
// setting can be on with no host, for instance while the active view is one that cannot take the
// bar.
bool CPanelFilters::IsFilterBarShown(bool storedOnly) const
{
    if (storedOnly)
        return m_app.m_settings.filterBarShown != 0;
    return m_app.m_settings.filterBarShown && m_filterBarHost;
}

// Lends the bar to the view. The host is recorded only after the view has accepted the bar, so
// m_filterBarHost names a view that must later give it back. A null view or no bar counts as a
// refusal.
bool CPanelFilters::AttachFilterBar(CZR_PanelView *view, bool quiet)
{
    if (!view || !m_filterBar || !view->CanHostFilterBar() || !view->AttachFilterBar(m_filterBar)) {
        filterMessage(IDS_FILTERS_ONLY_FOLDERS, quiet, filterOptions().warnBarNotShown);
        return false;
    }
    // The new host may have been opened or left while filters were in another state, so it is
    // brought in line with the stored flag.
    view->SetFiltering(m_app.m_settings.filtersEnabled != 0);
    m_filterBarHost = view;
    return true;
}

// Ends the loan but keeps the filterBarShown setting, so that the next view able to hold the bar
// gets it again in OnActiveViewChanged. Calling it with no host does nothing.
void CPanelFilters::TakeBackFilterBar()
{
    if (!m_filterBarHost)
        return;
    // The drop-down is closed while the bar still sits in its host, before the host lets go of it.
    if (m_filterBar)
        m_filterBar->closeDropDown();
    m_filterBarHost->ReleaseFilterBar();
    m_filterBarHost = nullptr;
    if (m_filterBar)
        m_filterBar->hideBar();
}

void CPanelFilters::OnActiveViewChanged(CZR_PanelView *previous)
{
    // The host must still be alive here, as taking the bar back calls into it. OnViewClosing
    // covers a host that is about to go.
    if (m_filterBarHost && m_filterBarHost == previous)
        TakeBackFilterBar();
    // m_activeView must already name the new view when this runs. The attach is quiet, so merely
    // switching to another view brings up no message; a view that cannot hold the bar leaves the
    // setting on for the next one.
    if (m_filterBar && m_app.m_settings.filterBarShown && m_app.m_activeView
        && m_app.m_activeView->CanHostFilterBar())
        AttachFilterBar(m_app.m_activeView, true);
}

// ---- modes and the quick filter

void CPanelFilters::SetQuickFilterMode(bool on)
{
    if (!m_filterBar || bool(m_app.m_settings.quickFilterMode) == on)
        return;
    m_app.m_settings.quickFilterMode = on ? 1 : 0;
    if (!on) {
        // On leaving quick mode the filter in force becomes the one of the selected tab, or none.
        // This has to be set before ReapplyFilters below, since activeFilter then looks it up by
        // m_activeGuid.
        CZRO_Filter *filter = barFilter();
        m_activeGuid = filter ? filter->objectGuid() : CGuid();
    }
    if (m_filterBarHost) {
        if (!on)
            m_filterBar->closeDropDown();
        m_filterBarHost->OnFilterModeChanged(on);
    }
    // The flag was changed above and the host told first; only then does the bar swap between its
    // combo and its tabs.
    m_filterBar->SetComboForm(on);
    if (m_app.m_settings.filtersEnabled)
        ReapplyFilters();
    if (m_app.m_settings.captionFilter && !m_app.m_settings.filterBarShown)
        m_app.UpdatePaneCaptions();
    filterNotice(on ? QuickModeOnStatus : QuickModeOffStatus);
}

void CPanelFilters::SetFilterBarMode(int mode)
{
    // The mode is stored even without a bar; ApplyFilterSettings hands it to the bar later.
    m_app.m_settings.filterBarMode = mode;
    if (m_filterBar && m_filterBar->barMode() != mode) {
        m_filterBar->setBarMode(mode);
        if (m_app.m_settings.quickFilterMode && m_filterBarHost)
            m_filterBarHost->RefreshFilterBar();
    }
}

void CPanelFilters::SetQuickFilter(
    const QString &text, bool showFolders, bool filterFolders, bool shortcutTargets)
{
    CZR_PanelSettings &s = m_app.m_settings;
    const bool textChanged = s.quickFilterText != text;
    // The comparison must come before the settings are overwritten. The text is compared with case
    // here, so going from *.TXT to *.txt counts as a change, while OnFilterBarSelection treats the
    // two as equal.
    const bool changed = textChanged || bool(s.showFolders) != showFolders
        || bool(s.filterFolders) != filterFolders || bool(s.filterShortcutTargets) != shortcutTargets;
    s.quickFilterText = text;
    s.showFolders = showFolders;
    s.filterFolders = filterFolders;
    s.filterShortcutTargets = shortcutTargets;
    if (!changed)
        return;
    if (m_filterBar) {
        m_filterBar->checkButton(IFilterBar::ShowFoldersButton, showFolders);
        m_filterBar->enableButton(IFilterBar::FilterFoldersButton, showFolders);
        m_filterBar->checkButton(IFilterBar::FilterFoldersButton, filterFolders);
        m_filterBar->checkButton(IFilterBar::ShortcutTargetsButton, shortcutTargets);
    }
    // The lists ask the filter object and not the settings, so it is rebuilt before they are
    // filtered again.
    rebuildQuickFilter();
    if (s.quickFilterMode && s.filtersEnabled)
        ReapplyFilters();
    // A changed button setting alone adds nothing to the history; only new text does. The bar then
    // gets the host's whole history list again.
    if (textChanged) {
        if (IPanelCommandHost *h = m_app.host())
            h->addFilterHistory(text);
        if (m_filterBar) {
            if (IPanelCommandHost *h = m_app.host())
                m_filterBar->setHistory(h->filterHistory());
            m_filterBar->clearComboSelection();
        }
    }
    filterNotice(FilterSettingsStatus);
}

void CPanelFilters::OnFilterBarSelection(int index, bool reapply)
{
    // Quick mode takes the text from the combo and ignores the index. Otherwise the index is a
    // tab, and reapply plays no part: the lists are always filtered again.
    if (m_app.m_settings.quickFilterMode) {
        if (!m_filterBar)
            return;
        QString text;
        m_filterBar->GetComboText(text, IFilterBar::comboTextSize);
        if (!m_filterBar->checkText(text))
            return;
        // If the checked text differs from what stands in the edit field, the field is updated to
        // show the text that will really be used.
        if (text != m_filterBar->comboEditText())
            m_filterBar->setComboText(text);
        // Text differing only in case is not a new filter: it is neither stored nor added to the
        // history, and the lists are filtered again only if the caller asked and filters are on.
        if (text.compare(m_app.m_settings.quickFilterText, Qt::CaseInsensitive) == 0) {
            if (reapply && m_app.m_settings.filtersEnabled)
                ReapplyFilters();
        } else {
            m_app.m_settings.quickFilterText = text;
            rebuildQuickFilter();
            ReapplyFilters();
            if (IPanelCommandHost *h = m_app.host()) {
                h->addFilterHistory(text);
                m_filterBar->setHistory(h->filterHistory());
            }
            filterNotice(FilterSettingsStatus);
        }
    } else {
        // The name is taken before m_activeGuid changes, because the notice below carries the name
        // of the filter being left.
        const CZRO_Filter *old = activeFilter();
        const QString oldName = old ? old->GetDisplayName() : QString();
        CZRO_Filter *filter = nullptr;
        if (CZRO_FilterManager *manager = filterManager()) {
            // As in barFilter, the tab's value gives the index in the group. Without a bar the
            // given index is used directly, and without a group only index 0 leads to a filter.
            if (CZRO_FilterGroup *group = manager->FindGroup(m_app.m_settings.filterGroupGuid))
                filter = m_filterBar ? group->GetFilter(int(m_filterBar->GetTabValue(index)))
                                     : group->GetFilter(index);
            else if (index == 0)
                filter = manager->FindFilter(m_app.m_settings.filterGuid);
        }
        m_activeGuid = filter ? filter->objectGuid() : CGuid();
        // The owner hears of the change while filterGuid still holds the old choice; activeFilter
        // already gives the new one.
        filterNotice(FilterChangedStatus, oldName);
        m_app.m_settings.filterGuid = m_activeGuid;
        ReapplyFilters();
    }
    if (m_app.m_settings.captionFilter && !m_app.m_settings.filterBarShown)
        m_app.UpdatePaneCaptions();
}

// ---- choosing filters and groups

void CPanelFilters::SelectFilter(int index, bool group)
{
    // The index counts in the manager's own lists of filters or groups, not within the group in
    // use.
    CZRO_FilterManager *manager = filterManager();
    if (!manager)
        return;
    // In quick mode a choice does not change the filter in use or its registration. The masks of
    // the filter, or the combined masks of the group, are put into the combo and run as if typed;
    // text equal to the current one triggers nothing more.
    if (m_app.m_settings.quickFilterMode) {
        QString text;
        if (group) {
            if (CZRO_FilterGroup *g = manager->groupAt(index))
                g->GetCombinedMaskText(text, false, false);
        } else if (CZRO_Filter *f = manager->filterAt(index)) {
            f->GetMaskText(text, false, false);
        }
        if (m_filterBar) {
            m_filterBar->setComboText(text);
            OnFilterBarSelection(-1, false);
        }
        return;
    }
    QString notice;
    if (group) {
        CZRO_FilterGroup *g = manager->groupAt(index);
        if (!g || g->objectGuid() == m_app.m_settings.filterGroupGuid)
            return;
        // The old registration goes first, because ReleaseFilterUsers finds it through the stored
        // GUIDs and then clears them. Setting the new GUIDs before this call would release the
        // wrong object and lose the choice.
        ReleaseFilterUsers();
        g->AddUser((&m_app));
        m_app.m_settings.filterGroupGuid = g->objectGuid();
        CZRO_Filter *first = g->GetFilter(0);
        // A newly chosen group starts with its first filter; an empty group leaves no filter
        // selected.
        m_app.m_settings.filterGuid = first ? first->objectGuid() : CGuid();
        notice = quoted(IDS_FILTER_GROUP_WORD, g);
    } else {
        CZRO_Filter *f = manager->filterAt(index);
        // Choosing the single filter already in use does nothing. The same filter chosen while a
        // group is in use does count, since it replaces the group and its tabs.
        if (!f
            || (f->objectGuid() == m_app.m_settings.filterGuid
                && m_app.m_settings.filterGroupGuid == CGuid()))
            return;
        ReleaseFilterUsers();
        f->AddUser((&m_app));
        m_app.m_settings.filterGuid = f->objectGuid();
        notice = quoted(IDS_FILTER_WORD, f);
    }
    m_activeGuid = m_app.m_settings.filterGuid;
    RebuildFilterBar();
    // The list shows what the new filter lets through.
    if (m_app.m_settings.filtersEnabled)
        ReapplyFilters();
    filterNotice(FilterChosenStatus, notice);
}

void CPanelFilters::SetFilterAndGroup(const CGuid &groupGuid, const CGuid &filterGuid)
{
    CZRO_FilterManager *manager = filterManager();
    if (!manager)
        return;
    CZR_PanelSettings &s = m_app.m_settings;
    // An empty group GUID asks for a single filter. An empty filter GUID along with it changes
    // nothing, so this method cannot be used to clear the choice.
    if (groupGuid == CGuid()) {
        if (filterGuid == CGuid() || (filterGuid == s.filterGuid && s.filterGroupGuid == CGuid()))
            return;
        CZRO_Filter *filter = manager->FindFilter(filterGuid);
        if (!filter)
            return;
        ReleaseFilterUsers();
        filter->AddUser((&m_app));
        s.filterGuid = filterGuid;
        if (!s.quickFilterMode)
            m_activeGuid = filterGuid;
        RebuildFilterBar();
        return;
    }
    CZRO_FilterGroup *group = manager->FindGroup(groupGuid);
    if (!group)
        return;
    // Changing the group moves the registration and rebuilds the tabs. The wanted filter is kept
    // if the group contains it, otherwise the first one is taken, or none if the group is empty.
    if (groupGuid != s.filterGroupGuid) {
        ReleaseFilterUsers();
        group->AddUser((&m_app));
        s.filterGroupGuid = groupGuid;
        CZRO_Filter *first = group->GetFilter(0);
        s.filterGuid = group->ContainsFilter(filterGuid) ? filterGuid : first ? first->objectGuid() : CGuid();
        if (!s.quickFilterMode)
            m_activeGuid = s.filterGuid;
        RebuildFilterBar();
        return;
    }
    if (filterGuid == s.filterGuid || !group->ContainsFilter(filterGuid))
        return;
    // In quick mode the typed text stays in force, so the filter is only remembered.
    if (s.quickFilterMode) {
        s.filterGuid = filterGuid;
        return;
    }
    const int index = group->IndexOfFilter(filterGuid);
    // Selecting the tab lets the bar run the change as a click would, which ends in
    // OnFilterBarSelection and stores the GUIDs there. Only when there is no such tab are they set
    // by hand and the lists filtered again.
    if (m_filterBar && index < m_filterBar->tabCount()) {
        m_filterBar->selectTab(index);
    } else {
        s.filterGuid = filterGuid;
        m_activeGuid = filterGuid;
        ReapplyFilters();
    }
}

// The panel is registered with the group if one is in use, otherwise with the single filter, and
// the same choice is made here. Both GUIDs are empty afterwards, so a caller sets new ones or lets
// RebuildFilterBar choose a fallback.
void CPanelFilters::ReleaseFilterUsers()
{
    if (CZRO_FilterManager *manager = filterManager()) {
        if (CZRO_FilterGroup *group = manager->FindGroup(m_app.m_settings.filterGroupGuid))
            group->ReleaseUser((&m_app));
        else if (CZRO_Filter *filter = manager->FindFilter(m_app.m_settings.filterGuid))
            filter->ReleaseUser((&m_app));
    }
    m_app.m_settings.filterGroupGuid = CGuid();
    m_app.m_settings.filterGuid = CGuid();
}

// Lets go of the group and of the current filter, then has the bar rebuilt, which falls back to
// the manager's all filter if the stored GUIDs lead to nothing.
void CPanelFilters::DropFilterGroup()
{
    if (CZRO_FilterManager *manager = filterManager()) {
        if (CZRO_FilterGroup *group = manager->FindGroup(m_app.m_settings.filterGroupGuid))
            group->ReleaseUser((&m_app));
        if (CZRO_Filter *filter = manager->FindFilter(m_app.m_settings.filterGuid))
            filter->ReleaseUser((&m_app));
    }
    m_app.m_settings.filterGroupGuid = CGuid();
    m_app.m_settings.filterGuid = CGuid();
    RebuildFilterBar();
}

// Rebuilds the tabs from the stored GUIDs and also repairs those GUIDs, so it matters even without
// a bar. It gives 0 without a manager, the host's own result if a view holds the bar, and
// otherwise 1.
int CPanelFilters::RebuildFilterBar()
{
    CZRO_FilterManager *manager = filterManager();
    if (m_filterBar)
        m_filterBar->RemoveAllTabs();
    if (!manager)
        return 0;
    CZR_PanelSettings &s = m_app.m_settings;
    auto tabOf = [](const CZRO_Filter *filter, qintptr value, bool last) {
        FilterBarTab tab;
        tab.text = filter->GetDisplayName();
        // A tooltip of 258 characters is still set; one of 259 or more is dropped whole, not cut.
        if (filter->GetTooltip().size() < tabTooltipLimit)
            tab.tooltip = filter->GetTooltip();
        tab.value = value;
        tab.last = last;
        return tab;
    };
    if (CZRO_FilterGroup *group = manager->FindGroup(s.filterGroupGuid)) {
        // The remembered filter may have left the group; the first filter then takes its place, or
        // none if the group is empty.
        if (!group->ContainsFilter(s.filterGuid)) {
            CZRO_Filter *first = group->GetFilter(0);
            s.filterGuid = first ? first->objectGuid() : CGuid();
        }
        const int count = group->filterCount();
        for (int i = 0; i < count; ++i) {
            // A null filter gets no tab, yet the value given to the others remains their index in
            // the group.
            const CZRO_Filter *filter = group->GetFilter(i);
            if (filter && m_filterBar)
                m_filterBar->InsertTab(
                    -1, tabOf(filter, i, i == count - 1), filter->objectGuid() == s.filterGuid, false);
        }
    } else {
        CZRO_Filter *filter = manager->FindFilter(s.filterGuid);
        // The fallback filter was not in use before, so the panel registers with it here. A filter
        // found by its GUID is taken as registered already, which is why callers add themselves
        // before rebuilding.
        if (!filter) {
            filter = manager->FindAllFilter();
            if (filter)
                filter->AddUser((&m_app));
        }
        s.filterGuid = filter ? filter->objectGuid() : CGuid();
        if (filter && m_filterBar)
            m_filterBar->InsertTab(-1, tabOf(filter, 0, true), true, false);
    }
    // The filter in force follows the stored one after a rebuild. In quick mode this has no
    // visible effect, as activeFilter gives the quick filter while there is a bar.
    m_activeGuid = s.filterGuid;
    if (m_filterBarHost)
        return m_filterBarHost->RefreshFilterBar();
    return 1;
}

// Brings the registration, the bar and the quick filter in line with newly loaded settings.
// Nothing is released here: an earlier registration has to be dropped while its GUIDs are still
// stored, since ReleaseFilterUsers finds it through them.
void CPanelFilters::ApplyFilterSettings()
{
    CZRO_FilterManager *manager = filterManager();
    CZR_PanelSettings &s = m_app.m_settings;
    if (manager) {
        if (CZRO_FilterGroup *group = manager->FindGroup(s.filterGroupGuid)) {
            group->AddUser((&m_app));
            if (!group->ContainsFilter(s.filterGuid)) {
                CZRO_Filter *first = group->GetFilter(0);
                s.filterGuid = first ? first->objectGuid() : CGuid();
            }
        } else {
            // A group that is no longer found is forgotten, and the stored filter is used on its
            // own, or the all filter if that is gone too.
            s.filterGroupGuid = CGuid();
            CZRO_Filter *filter = manager->FindFilter(s.filterGuid);
            if (!filter)
                filter = manager->FindAllFilter();
            s.filterGuid = filter ? filter->objectGuid() : CGuid();
            if (filter)
                filter->AddUser((&m_app));
        }
    }
    if (m_filterBar) {
        m_filterBar->SetComboForm(s.quickFilterMode != 0);
        m_filterBar->setBarMode(s.filterBarMode);
    }
    // Comes after the registration above: the GUID now leads to a filter if there is one, so the
    // rebuild does not register the panel a second time.
    RebuildFilterBar();
    if (m_filterBar) {
        m_filterBar->checkButton(IFilterBar::EnableButton, s.filtersEnabled);
        m_filterBar->checkButton(IFilterBar::ShowFoldersButton, s.showFolders);
        m_filterBar->enableButton(IFilterBar::FilterFoldersButton, s.showFolders);
        m_filterBar->checkButton(IFilterBar::FilterFoldersButton, s.filterFolders);
        m_filterBar->checkButton(IFilterBar::ShortcutTargetsButton, s.filterShortcutTargets);
    }
    rebuildQuickFilter();
    // Stored quick text is put into the history and the combo directly, without going through
    // OnFilterBarSelection, so loading settings sends no notice and does not filter the lists.
    if (!s.quickFilterText.isEmpty()) {
        if (IPanelCommandHost *h = m_app.host()) {
            h->addFilterHistory(s.quickFilterText);
            if (m_filterBar)
                m_filterBar->setHistory(h->filterHistory());
        }
        if (m_filterBar) {
            m_filterBar->setComboText(s.quickFilterText);
            m_filterBar->clearComboSelection();
        }
    }
}

// Goes through the views of all tabs in all rows, not just the visible one, and tells the active
// view apart by passing true. Tabs without a view are skipped.
void CPanelFilters::ReapplyFilters()
{
    for (int row = 0; row < m_app.m_treeTabs->RowCount(); ++row)
        for (int tab = 0; tab < m_app.m_treeTabs->TabCount(row); ++tab)
            if (CZR_PanelView *view = m_app.m_treeTabs->TabView(row, tab))
                view->ApplyFilter(view == m_app.m_activeView);
}

// Called for the objects the panel is registered with. The codes handled here answer 0.
int CPanelFilters::OnUsedObjectChanged(CZRO_BaseObject *object, int code)
{
    switch (code) {
    case IFilterUser::GroupChanged:
        RebuildFilterBar();
        return 0;
    case IFilterUser::GroupDeleted:
        DropFilterGroup();
        return 0;
    case IFilterUser::FilterChanged: {
        CZRO_FilterManager *manager = filterManager();
        CZRO_FilterGroup *group = manager ? manager->FindGroup(m_app.m_settings.filterGroupGuid) : nullptr;
        // A change concerns the panel only if the filter is in the group in use or is the stored
        // one. The object must not be null here, as its GUID is read without a test.
        const bool inGroup = group && group->ContainsFilter(object->objectGuid());
        if (!inGroup && object->objectGuid() != m_app.m_settings.filterGuid)
            return 0;
        RebuildFilterBar();
        // Asked after the rebuild, which may have moved m_activeGuid. Changing a filter of the
        // group that is not in force updates its tab but leaves the lists alone.
        if (m_app.m_settings.filtersEnabled && !m_app.m_settings.quickFilterMode && activeFilter() == object)
            ReapplyFilters();
        return 0;
    }
    case IFilterUser::FilterDeleted:
        if (auto *filter = dynamic_cast<CZRO_Filter *>(object))
            filter->ReleaseUser((&m_app));
        // With the GUID cleared, the rebuild picks the first filter of the group, or the all
        // filter when no group is in use.
        m_app.m_settings.filterGuid = CGuid();
        RebuildFilterBar();
        return 0;
    default:
        return code - 1;
    }
}

// ---- the bar's menu

bool CPanelFilters::BuildFilterBarMenu(int filterIndex, Menu *menu)
{
    if (!menu)
        return false;
    menu->clear();
    // Makes a popup holding one placeholder item with an id of its own. The popup is handed over
    // to the menu by its unique pointer.
    auto sub = [](unsigned dummy, const char *text) {
        auto m = std::make_unique<Menu>();
        m->append(mf::STRING, dummy, QString::fromUtf8(text));
        return m;
    };
    menu->append(mf::STRING, ID_FILTERS, QStringLiteral("Filter Bar On/Off"));
    menu->append(mf::STRING, ID_FILTERS_ENABLE, QStringLiteral("Enable/Disable Filters"));
    menu->append(mf::STRING, ID_FILTERS_TOGGLE_MODE, QStringLiteral("Toggle Filter mode"));
    menu->appendSeparator();
    menu->append(
        mf::POPUP, 0, QStringLiteral("Select Filter"), sub(ID_SELECT_FILTER_DUMMY, "Select Filter Dummy"));
    menu->append(
        mf::POPUP, 0, QStringLiteral("Change To Filter"), sub(ID_CHANGE_TO_FILTER_DUMMY, "Change To Filter"));
    menu->append(mf::POPUP, 0, QStringLiteral("Change To Filter Group"),
        sub(ID_CHANGE_TO_FILTER_GROUP_DUMMY, "Change To Filter Group"));
    menu->appendSeparator();
    menu->append(mf::STRING, ID_NEW_FILTER, QStringLiteral("Customize Filters..."));
    menu->append(mf::STRING, ID_NEW_FILTER_GROUP, QStringLiteral("Customize Filter Groups..."));
    const bool quick = m_app.m_settings.quickFilterMode != 0;
    const bool withGroup = m_app.m_settings.filterGroupGuid != CGuid() && !quick;
    // Position 4 is the Select Filter popup, after three commands and a separator. Quick mode has
    // no tabs to select from. The removal must come before the inserts at position 0 below, which
    // shift the positions.
    if (quick)
        menu->deleteAt(4);
    if (withGroup || filterIndex >= 0)
        menu->insert(0, mf::SEPARATOR, 0, QString());
    IPanelCommandHost *h = m_app.host();
    // Uses part 2 of the command's text from the host; without a host, or if that part is empty,
    // the built-in English text is used.
    auto third = [h](unsigned id, const char *fallback) {
        const QString text = h ? pf::commandSubString(h->commandText(id), 2) : QString();
        return text.isEmpty() ? QString::fromUtf8(fallback) : text;
    };
    // Inserting at position 0 builds the top from the bottom up: separator, then group, then
    // filter. The finished menu starts with Customize Filter, Customize Filter Group and the
    // separator.
    if (withGroup)
        menu->insert(0, mf::STRING, ID_CUSTOMIZE_FILTER_GROUP,
            third(ID_CUSTOMIZE_FILTER_GROUP, "Customize Filter Group..."));
    if (filterIndex >= 0) {
        menu->insert(0, mf::STRING, ID_CUSTOMIZE_FILTER, third(ID_CUSTOMIZE_FILTER, "Customize Filter..."));
        // The clicked tab is remembered for the command, which arrives with nothing but its id.
        // OnFilterCommand uses it once and sets it back to -1.
        m_app.m_menu.filterIndex = filterIndex;
    }
    m_app.m_menu.pane = CZR_Panel::ListPane;
    return true;
}

void CPanelFilters::ShowFilterBarMenu(int x, int y, int filterIndex)
{
    Menu menu;
    if (!BuildFilterBarMenu(filterIndex, &menu))
        return;
    // The menu is a local object and goes away on return, so the host must be done with it by
    // then.
    if (IPanelCommandHost *h = m_app.host())
        h->showPopupMenu(menu, x, y, CZR_Panel::ListPane);
}

// ---- asked by the views

pf::HResult CPanelFilters::GetQuickFilterText(QString *text, int size) const
{
    // Despite the name this gives the masks of whichever filter is in force, in either mode. With
    // filters off the text is empty and the call still succeeds.
    if (!text || size < 10)
        return pf::E_INVALIDARG;
    text->clear();
    if (!m_app.m_settings.filtersEnabled)
        return pf::S_OK;
    if (const CZRO_Filter *filter = activeFilter()) {
        filter->GetMaskText(*text, false, false);
        // The size leaves room for a terminator: a size of 10, the smallest accepted, keeps at
        // most 9 characters.
        text->truncate(size - 1);
    }
    return pf::S_OK;
}

int CPanelFilters::FilterShellItem(pf::shell::IShellFolder *folder, const pf::u8 *item)
{
    // With filters off or no filter in force the answer is 0 and the item is shown; 1 hides it.
    const CZRO_Filter *filter = m_app.m_settings.filtersEnabled ? activeFilter() : nullptr;
    if (!filter)
        return 0;
    const pf::HResult hr = filter->TestShellItem(folder, item, m_filterArchiveExtensions);
    // A failing attribute query shows the item rather than hiding it.
    return hr == 1 ? 1 : 0;
}

int CPanelFilters::FilterNamedItem(const QString &name)
{
    const CZRO_Filter *filter = m_app.m_settings.filtersEnabled ? activeFilter() : nullptr;
    return filter ? filter->TestNamedItem(name) : 0;
}

// ---- the filter lists of the menus

void CPanelFilters::FillFilterChoiceMenu(Menu *menu, unsigned first, unsigned end)
{
    if (CZRO_FilterManager *manager = filterManager())
        manager->FillGroupSubmenuMenu(menu, first, end, m_app.m_settings.filterGuid);
}

void CPanelFilters::FillFilterGroupChoiceMenu(Menu *menu, unsigned first, unsigned end)
{
    if (CZRO_FilterManager *manager = filterManager())
        manager->FillGroupMenu(menu, first, end,
            m_app.m_settings.quickFilterMode ? CGuid() : m_app.m_settings.filterGroupGuid, true);
}

void CPanelFilters::FillFilterGroupFiltersMenu(Menu *menu, unsigned first, unsigned end, int groupIndex)
{
    if (CZRO_FilterManager *manager = filterManager())
        manager->FillFilterMenu(menu, first, end, m_app.m_settings.filterGuid, groupIndex);
}

// ---- the filter commands and their states

bool CPanelFilters::OnFilterCommand(unsigned id)
{
    // The result says whether the id belongs to the filters, not whether something happened: a tab
    // number beyond the last tab still gives true.
    IPanelCommandHost *h = m_app.host();
    CZRO_FilterManager *manager = filterManager();
    if (id >= ID_FILTER_FIRST && id <= ID_FILTER_LAST) {
        const int number = int(id - ID_FILTER_FIRST);
        if (!m_filterBar || number >= m_filterBar->tabCount())
            return true;
        // The bar's selection runs the choice as the user's click would.
        m_filterBar->selectTab(number);
        return true;
    }
    if (id >= ID_FILTER_CHOICE_FIRST && id <= ID_FILTER_CHOICE_LAST) {
        SelectFilter(int(id - ID_FILTER_CHOICE_FIRST), false);
        return true;
    }
    if (id >= ID_FILTER_GROUP_CHOICE_FIRST && id <= ID_FILTER_GROUP_CHOICE_LAST) {
        SelectFilter(int(id - ID_FILTER_GROUP_CHOICE_FIRST), true);
        return true;
    }
    switch (id) {
    case ID_FILTERS:
        ShowFilterBar(!IsFilterBarShown(false), false);
        return true;
    case ID_FILTERS_ENABLE:
        EnableFilters(!AreFiltersEnabled(false), false);
        if (m_filterBar)
            m_filterBar->checkButton(IFilterBar::EnableButton, AreFiltersEnabled(false));
        return true;
    case ID_FILTERS_TOGGLE_MODE:
        SetQuickFilterMode(!m_app.m_settings.quickFilterMode);
        return true;
    case ID_CUSTOMIZE_FILTER: {
        CZRO_Filter *filter = nullptr;
        CZRO_FilterGroup *group = manager ? manager->FindGroup(m_app.m_settings.filterGroupGuid) : nullptr;
        // Turns a tab into its filter as barFilter does, but for a given tab and also without a
        // bar, where the tab number itself is the index in the group.
        auto filterOfTab = [&](int tab) -> CZRO_Filter * {
            if (!manager || tab < 0)
                return nullptr;
            if (group)
                return group->GetFilter(m_filterBar ? int(m_filterBar->GetTabValue(tab)) : tab);
            return tab == 0 ? manager->FindFilter(m_app.m_settings.filterGuid) : nullptr;
        };
        // The tab clicked for the menu goes first. Clearing the index lets the next call from
        // elsewhere use the current tab, which is done only with filters on and quick mode off.
        if (m_app.m_menu.filterIndex != -1) {
            filter = filterOfTab(m_app.m_menu.filterIndex);
            m_app.m_menu.filterIndex = -1;
        } else if (!m_app.m_settings.quickFilterMode && m_app.m_settings.filtersEnabled) {
            filter = filterOfTab(m_filterBar ? m_filterBar->currentTab() : 0);
        }
        if (filter && h)
            h->showObjectManager(
                h->root(IPanelCommandHost::FiltersRoot), filter, -1, -1, IDS_CUSTOMIZE_FILTER);
        return true;
    }
    case ID_CUSTOMIZE_FILTER_GROUP:
        if (CZRO_FilterGroup *group
            = manager ? manager->FindGroup(m_app.m_settings.filterGroupGuid) : nullptr;
            group && h)
            h->showObjectManager(
                h->root(IPanelCommandHost::FiltersRoot), group, -1, -1, IDS_CUSTOMIZE_FILTER);
        return true;
    default:
        return false;
    }
}

bool CPanelFilters::UpdateFilterCommandState(unsigned id, bool *enabled, bool *checked)
{
    const CZR_PanelSettings &s = m_app.m_settings;
    // Fills both results and returns true to say the id was recognised. For other ids the method
    // gives false and leaves the two values untouched.
    auto set = [&](bool e, bool c = false) {
        *enabled = e;
        *checked = c;
        return true;
    };
    const bool enabledFilters = s.filtersEnabled != 0;
    const bool quick = s.quickFilterMode != 0;
    if (id >= ID_FILTER_FIRST && id <= ID_FILTER_LAST) {
        // The filters of the group in use; a single filter is shown, checked
        // and greyed while filters are on (nothing else to choose).
        const bool withGroup = s.filterGroupGuid != CGuid();
        const int current = m_filterBar ? m_filterBar->currentTab() : 0;
        const bool isCurrent = int(id - ID_FILTER_FIRST) == current;
        return withGroup ? set(enabledFilters, isCurrent) : set(!enabledFilters, isCurrent);
    }
    if (id >= ID_FILTER_CHOICE_FIRST && id <= ID_FILTER_CHOICE_LAST) {
        const CZRO_FilterManager *manager = filterManager();
        const CZRO_Filter *f = manager ? manager->filterAt(int(id - ID_FILTER_CHOICE_FIRST)) : nullptr;
        return set(f != nullptr, f && f->objectGuid() == s.filterGuid);
    }
    if (id >= ID_FILTER_GROUP_CHOICE_FIRST && id <= ID_FILTER_GROUP_CHOICE_LAST) {
        const CZRO_FilterManager *manager = filterManager();
        const CZRO_FilterGroup *g
            = manager ? manager->groupAt(int(id - ID_FILTER_GROUP_CHOICE_FIRST)) : nullptr;
        // An empty group cannot be chosen. In quick mode no group is checked, as the typed text is
        // in force.
        return set(g && g->filterCount() > 0, g && !quick && g->objectGuid() == s.filterGroupGuid);
    }
    switch (id) {
    case ID_FILTERS:
        return set(m_app.m_listPaneUsed && m_app.m_activeView, IsFilterBarShown(false));
    case ID_FILTERS_ENABLE:
        return set(true, AreFiltersEnabled(false));
    case ID_FILTERS_TOGGLE_MODE:
        return set(m_app.m_activeView && IsFilterBarShown(false), quick);
    case ID_CUSTOMIZE_FILTER:
        // A tab remembered from the bar's menu is enough to enable the command, even with no
        // stored filter.
        return set(enabledFilters && !quick && (m_app.m_menu.filterIndex != -1 || s.filterGuid != CGuid()));
    case ID_CUSTOMIZE_FILTER_GROUP:
        return set(enabledFilters && !quick && s.filterGroupGuid != CGuid());
    case ID_CHANGE_TO_FILTER_SUBMENU:
    case ID_CHANGE_TO_FILTER_GROUP_SUBMENU:
        // In quick mode a choice is written into the bar's combo, so these submenus then need the
        // bar to be shown.
        return set(enabledFilters && (!quick || IsFilterBarShown(false)));
    case ID_SELECT_FILTER_SUBMENU:
        return set(enabledFilters && !quick);
    default:
        return false;
    }
}

// ---- the panel's life

void CPanelFilters::OnViewClosing(CZR_PanelView *view)
{
    // Must be called while the view still exists, because taking the bar back calls into it.
    // Otherwise m_filterBarHost would go on pointing to a destroyed view.
    if (view && view == m_filterBarHost)
        TakeBackFilterBar();
}

void CZR_PanelApp::Reset()
{
    // The bar is taken back while its host still exists, and the registration released while the
    // GUIDs still lead to it, both before the base class resets. The rebuild comes last and, where
    // the stored GUIDs lead to nothing, registers the panel with the all filter.
    m_filters.TakeBackFilterBar();
    m_filters.ReleaseFilterUsers();
    CZR_Panel::Reset();
    m_filters.RebuildFilterBar();
}
