// The panel's filters: the filter or filter group it uses (registered as
// their user), the quick filter typed into the filter bar, the bar lent to
// the active section view, and the filter in force that the views ask
// about every item they list.

#include "commands/CommandIds.h"
#include "desktop/objects/DesktopCoreLogging.h"
#include "desktop/panels/PanelCommandHost.h"
#include "desktop/panels/PanelOwner.h"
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

QString quoted(int wordId, const CZRO_BaseObject *object)
{
    return pf::StringTable::text(wordId) + QLatin1String(" \"")
        + (object ? object->GetDisplayName() : QString()) + QLatin1Char('"');
}

} // namespace

CZR_PanelApp::FilterOptions &CZR_PanelApp::filterOptions()
{
    static FilterOptions options;
    return options;
}

CZRO_FilterManager *CZR_PanelApp::filterManager() const
{
    IPanelCommandHost *h = host();
    return h ? h->filterManager() : nullptr;
}

CZRO_Filter *CZR_PanelApp::activeFilter() const
{
    if (m_settings.quickFilterMode && m_filterBar)
        return m_quickFilter.get();
    CZRO_FilterManager *manager = filterManager();
    return manager ? manager->FindFilter(m_activeGuid) : nullptr;
}

CZRO_FilterGroup *CZR_PanelApp::filterGroupForList() const
{
    CZRO_FilterManager *manager = filterManager();
    if (!manager)
        return nullptr;
    if (m_settings.filterGroupGuid != CGuid())
        return manager->FindGroup(m_settings.filterGroupGuid);
    if (CZRO_Filter *filter = manager->FindFilter(m_settings.filterGuid))
        return filter->groupRefs().empty() ? nullptr : filter->groupRefs().front();
    return nullptr;
}

CZRO_Filter *CZR_PanelApp::barFilter() const
{
    CZRO_FilterManager *manager = filterManager();
    if (!manager || !m_filterBar)
        return nullptr;
    const int tab = m_filterBar->currentTab();
    if (tab < 0)
        return nullptr;
    if (CZRO_FilterGroup *group = manager->FindGroup(m_settings.filterGroupGuid))
        return group->GetFilter(int(m_filterBar->GetTabValue(tab)));
    return tab == 0 ? manager->FindFilter(m_settings.filterGuid) : nullptr;
}

void CZR_PanelApp::filterNotice(int code, const QString &text)
{
    if (m_owner)
        m_owner->panelStatus(this, code, text);
}

void CZR_PanelApp::filterMessage(int textId, bool quiet, bool &shows)
{
    if (quiet || !shows)
        return;
    IPanelCommandHost *h = host();
    if (h && !h->showDontShowMessage(textId, pf::StringTable::text(textId)))
        shows = false;
}

void CZR_PanelApp::rebuildQuickFilter()
{
    if (!m_quickFilter)
        m_quickFilter = std::make_unique<CZRO_Filter>();
    m_quickFilter->ParseMaskList(m_settings.quickFilterText, m_settings.filterFolders != 0, true);
    m_quickFilter->setShowFolders(m_settings.showFolders != 0);
    m_quickFilter->setFilterShortcutTargets(m_settings.filterShortcutTargets != 0);
}

// ---- the bar's events

void CZR_PanelApp::OnFilterBarEvent(int event, qintptr value, qintptr position)
{
    switch (event) {
    case 1:
        ShowFilterBarMenu(int(qint16(position & 0xFFFF)), int(qint16((position >> 16) & 0xFFFF)), int(value));
        break;
    case 3:
        OnFilterBarSelection(int(value), true);
        break;
    case 4:
        OnFilterBarButton(int(value));
        break;
    case 7:
        if (m_windows)
            m_windows->focusPane(ListPane);
        break;
    default:
        break;
    }
}

void CZR_PanelApp::OnFilterBarButton(int button)
{
    if (!m_filterBar)
        return;
    IFilterBar *bar = m_filterBar;
    switch (button) {
    case 1:
        EnableFilters(!AreFiltersEnabled(false), false);
        bar->checkButton(IFilterBar::EnableButton, AreFiltersEnabled(false));
        return;
    case 2:
        m_settings.showFolders = !m_settings.showFolders;
        bar->checkButton(IFilterBar::ShowFoldersButton, m_settings.showFolders);
        bar->enableButton(IFilterBar::FilterFoldersButton, m_settings.showFolders);
        rebuildQuickFilter();
        break;
    case 3:
        m_settings.filterFolders = !m_settings.filterFolders;
        bar->checkButton(IFilterBar::FilterFoldersButton, m_settings.filterFolders);
        rebuildQuickFilter();
        break;
    case 4:
        m_settings.filterShortcutTargets = !m_settings.filterShortcutTargets;
        bar->checkButton(IFilterBar::ShortcutTargetsButton, m_settings.filterShortcutTargets);
        rebuildQuickFilter();
        break;
    default:
        return;
    }
    filterNotice(FilterSettingsStatus);
    if (m_settings.quickFilterMode && m_settings.filtersEnabled && m_filterBarHost)
        OnFilterBarSelection(-1, true);
}

// ---- enabling and showing

void CZR_PanelApp::EnableFilters(bool enable, bool quiet)
{
    if (enable && (!m_activeView || (m_settings.filtersEnabled && !m_activeView->SupportsFiltering()))) {
        filterMessage(m_activeView ? IDS_PAGE_NO_FILTERING : IDS_NO_ACTIVE_LISTVIEW, quiet,
            filterOptions().warnFiltersNotEnabled);
        return;
    }
    if (bool(m_settings.filtersEnabled) == enable)
        return;
    if (!enable && m_settings.quickFilterMode && m_filterBar)
        m_filterBar->closeDropDown();
    if (m_activeView) {
        m_settings.filtersEnabled = enable ? 1 : 0;
        if (!m_activeView->SetFiltering(enable) && enable)
            filterMessage(IDS_PAGE_NO_FILTERING, quiet, filterOptions().warnFiltersNotEnabled);
        filterNotice(FiltersEnabledStatus + m_settings.filtersEnabled);
    }
    if (m_settings.captionFilter && !m_settings.filterBarShown)
        UpdatePaneCaptions();
}

bool CZR_PanelApp::AreFiltersEnabled(bool storedOnly) const
{
    if (storedOnly)
        return m_settings.filtersEnabled != 0;
    return m_settings.filtersEnabled && m_activeView && m_activeView->SupportsFiltering();
}

void CZR_PanelApp::ShowFilterBar(bool show, bool quiet)
{
    if (show && (!m_activeView || (m_settings.filterBarShown && !m_activeView->CanHostFilterBar()))) {
        filterMessage(m_activeView ? IDS_FILTERS_ONLY_FOLDERS : IDS_NO_ACTIVE_LISTVIEW, quiet,
            filterOptions().warnBarNotShown);
        return;
    }
    if (!m_filterBar || IsFilterBarShown(false) == show)
        return;
    if (m_activeView) {
        if (show) {
            m_settings.filterBarShown = 1;
            if (!AttachFilterBar(m_activeView, quiet))
                m_settings.filterBarShown = 0;
        } else {
            TakeBackFilterBar();
            m_settings.filterBarShown = 0;
        }
        if (m_settings.pageTabsShown)
            m_activeView->RelayoutPageBar();
    }
    const FilterOptions &o = filterOptions();
    if (m_settings.filterBarShown && o.enableWithBar)
        EnableFilters(true, quiet);
    else if (!m_settings.filterBarShown && o.disableWithBar)
        EnableFilters(false, true);
    if (m_settings.captionFilter)
        UpdatePaneCaptions();
    filterNotice(FilterBarShownStatus + m_settings.filterBarShown);
}

bool CZR_PanelApp::IsFilterBarShown(bool storedOnly) const
{
    if (storedOnly)
        return m_settings.filterBarShown != 0;
    return m_settings.filterBarShown && m_filterBarHost;
}

bool CZR_PanelApp::AttachFilterBar(CZR_PanelView *view, bool quiet)
{
    if (!view || !m_filterBar || !view->CanHostFilterBar() || !view->AttachFilterBar(m_filterBar)) {
        filterMessage(IDS_FILTERS_ONLY_FOLDERS, quiet, filterOptions().warnBarNotShown);
        return false;
    }
    view->SetFiltering(m_settings.filtersEnabled != 0);
    m_filterBarHost = view;
    return true;
}

void CZR_PanelApp::TakeBackFilterBar()
{
    if (!m_filterBarHost)
        return;
    if (m_filterBar)
        m_filterBar->closeDropDown();
    m_filterBarHost->ReleaseFilterBar();
    m_filterBarHost = nullptr;
    if (m_filterBar)
        m_filterBar->hideBar();
}

void CZR_PanelApp::OnActiveViewChanged(CZR_PanelView *previous)
{
    if (m_filterBarHost && m_filterBarHost == previous)
        TakeBackFilterBar();
    if (m_filterBar && m_settings.filterBarShown && m_activeView && m_activeView->CanHostFilterBar())
        AttachFilterBar(m_activeView, true);
}

// ---- modes and the quick filter

void CZR_PanelApp::SetQuickFilterMode(bool on)
{
    if (!m_filterBar || bool(m_settings.quickFilterMode) == on)
        return;
    m_settings.quickFilterMode = on ? 1 : 0;
    if (!on) {
        CZRO_Filter *filter = barFilter();
        m_activeGuid = filter ? filter->objectGuid() : CGuid();
    }
    if (m_filterBarHost) {
        if (!on)
            m_filterBar->closeDropDown();
        m_filterBarHost->OnFilterModeChanged(on);
    }
    m_filterBar->SetComboForm(on);
    if (m_settings.filtersEnabled)
        ReapplyFilters();
    if (m_settings.captionFilter && !m_settings.filterBarShown)
        UpdatePaneCaptions();
    filterNotice(on ? QuickModeOnStatus : QuickModeOffStatus);
}

void CZR_PanelApp::SetFilterBarMode(int mode)
{
    m_settings.filterBarMode = mode;
    if (m_filterBar && m_filterBar->barMode() != mode) {
        m_filterBar->setBarMode(mode);
        if (m_settings.quickFilterMode && m_filterBarHost)
            m_filterBarHost->RefreshFilterBar();
    }
}

void CZR_PanelApp::SetQuickFilter(
    const QString &text, bool showFolders, bool filterFolders, bool shortcutTargets)
{
    CZR_PanelSettings &s = m_settings;
    const bool textChanged = s.quickFilterText != text;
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
    rebuildQuickFilter();
    if (s.quickFilterMode && s.filtersEnabled)
        ReapplyFilters();
    if (textChanged) {
        if (IPanelCommandHost *h = host())
            h->addFilterHistory(text);
        if (m_filterBar) {
            if (IPanelCommandHost *h = host())
                m_filterBar->setHistory(h->filterHistory());
            m_filterBar->clearComboSelection();
        }
    }
    filterNotice(FilterSettingsStatus);
}

void CZR_PanelApp::OnFilterBarSelection(int index, bool reapply)
{
    if (m_settings.quickFilterMode) {
        if (!m_filterBar)
            return;
        QString text;
        m_filterBar->GetComboText(text, IFilterBar::comboTextSize);
        if (!m_filterBar->checkText(text))
            return;
        if (text != m_filterBar->comboEditText())
            m_filterBar->setComboText(text);
        if (text.compare(m_settings.quickFilterText, Qt::CaseInsensitive) == 0) {
            if (reapply && m_settings.filtersEnabled)
                ReapplyFilters();
        } else {
            m_settings.quickFilterText = text;
            rebuildQuickFilter();
            ReapplyFilters();
            if (IPanelCommandHost *h = host()) {
                h->addFilterHistory(text);
                m_filterBar->setHistory(h->filterHistory());
            }
            filterNotice(FilterSettingsStatus);
        }
    } else {
        const CZRO_Filter *old = activeFilter();
        const QString oldName = old ? old->GetDisplayName() : QString();
        CZRO_Filter *filter = nullptr;
        if (CZRO_FilterManager *manager = filterManager()) {
            if (CZRO_FilterGroup *group = manager->FindGroup(m_settings.filterGroupGuid))
                filter = m_filterBar ? group->GetFilter(int(m_filterBar->GetTabValue(index)))
                                     : group->GetFilter(index);
            else if (index == 0)
                filter = manager->FindFilter(m_settings.filterGuid);
        }
        m_activeGuid = filter ? filter->objectGuid() : CGuid();
        filterNotice(FilterChangedStatus, oldName);
        m_settings.filterGuid = m_activeGuid;
        ReapplyFilters();
    }
    if (m_settings.captionFilter && !m_settings.filterBarShown)
        UpdatePaneCaptions();
}

// ---- choosing filters and groups

void CZR_PanelApp::SelectFilter(int index, bool group)
{
    CZRO_FilterManager *manager = filterManager();
    if (!manager)
        return;
    if (m_settings.quickFilterMode) {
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
        if (!g || g->objectGuid() == m_settings.filterGroupGuid)
            return;
        ReleaseFilterUsers();
        g->AddUser(this);
        m_settings.filterGroupGuid = g->objectGuid();
        CZRO_Filter *first = g->GetFilter(0);
        m_settings.filterGuid = first ? first->objectGuid() : CGuid();
        notice = quoted(IDS_FILTER_GROUP_WORD, g);
    } else {
        CZRO_Filter *f = manager->filterAt(index);
        if (!f || (f->objectGuid() == m_settings.filterGuid && m_settings.filterGroupGuid == CGuid()))
            return;
        ReleaseFilterUsers();
        f->AddUser(this);
        m_settings.filterGuid = f->objectGuid();
        notice = quoted(IDS_FILTER_WORD, f);
    }
    m_activeGuid = m_settings.filterGuid;
    RebuildFilterBar();
    // The list shows what the new filter lets through.
    if (m_settings.filtersEnabled)
        ReapplyFilters();
    filterNotice(FilterChosenStatus, notice);
}

void CZR_PanelApp::SetFilterAndGroup(const CGuid &groupGuid, const CGuid &filterGuid)
{
    CZRO_FilterManager *manager = filterManager();
    if (!manager)
        return;
    CZR_PanelSettings &s = m_settings;
    if (groupGuid == CGuid()) {
        if (filterGuid == CGuid() || (filterGuid == s.filterGuid && s.filterGroupGuid == CGuid()))
            return;
        CZRO_Filter *filter = manager->FindFilter(filterGuid);
        if (!filter)
            return;
        ReleaseFilterUsers();
        filter->AddUser(this);
        s.filterGuid = filterGuid;
        if (!s.quickFilterMode)
            m_activeGuid = filterGuid;
        RebuildFilterBar();
        return;
    }
    CZRO_FilterGroup *group = manager->FindGroup(groupGuid);
    if (!group)
        return;
    if (groupGuid != s.filterGroupGuid) {
        ReleaseFilterUsers();
        group->AddUser(this);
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
    if (s.quickFilterMode) {
        s.filterGuid = filterGuid;
        return;
    }
    const int index = group->IndexOfFilter(filterGuid);
    if (m_filterBar && index < m_filterBar->tabCount()) {
        m_filterBar->selectTab(index);
    } else {
        s.filterGuid = filterGuid;
        m_activeGuid = filterGuid;
        ReapplyFilters();
    }
}

void CZR_PanelApp::ReleaseFilterUsers()
{
    if (CZRO_FilterManager *manager = filterManager()) {
        if (CZRO_FilterGroup *group = manager->FindGroup(m_settings.filterGroupGuid))
            group->ReleaseUser(this);
        else if (CZRO_Filter *filter = manager->FindFilter(m_settings.filterGuid))
            filter->ReleaseUser(this);
    }
    m_settings.filterGroupGuid = CGuid();
    m_settings.filterGuid = CGuid();
}

void CZR_PanelApp::DropFilterGroup()
{
    if (CZRO_FilterManager *manager = filterManager()) {
        if (CZRO_FilterGroup *group = manager->FindGroup(m_settings.filterGroupGuid))
            group->ReleaseUser(this);
        if (CZRO_Filter *filter = manager->FindFilter(m_settings.filterGuid))
            filter->ReleaseUser(this);
    }
    m_settings.filterGroupGuid = CGuid();
    m_settings.filterGuid = CGuid();
    RebuildFilterBar();
}

int CZR_PanelApp::RebuildFilterBar()
{
    CZRO_FilterManager *manager = filterManager();
    if (m_filterBar)
        m_filterBar->RemoveAllTabs();
    if (!manager)
        return 0;
    CZR_PanelSettings &s = m_settings;
    auto tabOf = [](const CZRO_Filter *filter, qintptr value, bool last) {
        FilterBarTab tab;
        tab.text = filter->GetDisplayName();
        if (filter->GetTooltip().size() < tabTooltipLimit)
            tab.tooltip = filter->GetTooltip();
        tab.value = value;
        tab.last = last;
        return tab;
    };
    if (CZRO_FilterGroup *group = manager->FindGroup(s.filterGroupGuid)) {
        if (!group->ContainsFilter(s.filterGuid)) {
            CZRO_Filter *first = group->GetFilter(0);
            s.filterGuid = first ? first->objectGuid() : CGuid();
        }
        const int count = group->filterCount();
        for (int i = 0; i < count; ++i) {
            const CZRO_Filter *filter = group->GetFilter(i);
            if (filter && m_filterBar)
                m_filterBar->InsertTab(
                    -1, tabOf(filter, i, i == count - 1), filter->objectGuid() == s.filterGuid, false);
        }
    } else {
        CZRO_Filter *filter = manager->FindFilter(s.filterGuid);
        if (!filter) {
            filter = manager->FindAllFilter();
            if (filter)
                filter->AddUser(this);
        }
        s.filterGuid = filter ? filter->objectGuid() : CGuid();
        if (filter && m_filterBar)
            m_filterBar->InsertTab(-1, tabOf(filter, 0, true), true, false);
    }
    m_activeGuid = s.filterGuid;
    if (m_filterBarHost)
        return m_filterBarHost->RefreshFilterBar();
    return 1;
}

void CZR_PanelApp::ApplyFilterSettings()
{
    CZRO_FilterManager *manager = filterManager();
    CZR_PanelSettings &s = m_settings;
    if (manager) {
        if (CZRO_FilterGroup *group = manager->FindGroup(s.filterGroupGuid)) {
            group->AddUser(this);
            if (!group->ContainsFilter(s.filterGuid)) {
                CZRO_Filter *first = group->GetFilter(0);
                s.filterGuid = first ? first->objectGuid() : CGuid();
            }
        } else {
            s.filterGroupGuid = CGuid();
            CZRO_Filter *filter = manager->FindFilter(s.filterGuid);
            if (!filter)
                filter = manager->FindAllFilter();
            s.filterGuid = filter ? filter->objectGuid() : CGuid();
            if (filter)
                filter->AddUser(this);
        }
    }
    if (m_filterBar) {
        m_filterBar->SetComboForm(s.quickFilterMode != 0);
        m_filterBar->setBarMode(s.filterBarMode);
    }
    RebuildFilterBar();
    if (m_filterBar) {
        m_filterBar->checkButton(IFilterBar::EnableButton, s.filtersEnabled);
        m_filterBar->checkButton(IFilterBar::ShowFoldersButton, s.showFolders);
        m_filterBar->enableButton(IFilterBar::FilterFoldersButton, s.showFolders);
        m_filterBar->checkButton(IFilterBar::FilterFoldersButton, s.filterFolders);
        m_filterBar->checkButton(IFilterBar::ShortcutTargetsButton, s.filterShortcutTargets);
    }
    rebuildQuickFilter();
    if (!s.quickFilterText.isEmpty()) {
        if (IPanelCommandHost *h = host()) {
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

void CZR_PanelApp::ReapplyFilters()
{
    for (int row = 0; row < m_treeTabs->RowCount(); ++row)
        for (int tab = 0; tab < m_treeTabs->TabCount(row); ++tab)
            if (CZR_PanelView *view = m_treeTabs->TabView(row, tab))
                view->ApplyFilter(view == m_activeView);
}

int CZR_PanelApp::OnUsedObjectChanged(CZRO_BaseObject *object, int code)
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
        CZRO_FilterGroup *group = manager ? manager->FindGroup(m_settings.filterGroupGuid) : nullptr;
        const bool inGroup = group && group->ContainsFilter(object->objectGuid());
        if (!inGroup && object->objectGuid() != m_settings.filterGuid)
            return 0;
        RebuildFilterBar();
        if (m_settings.filtersEnabled && !m_settings.quickFilterMode && activeFilter() == object)
            ReapplyFilters();
        return 0;
    }
    case IFilterUser::FilterDeleted:
        if (auto *filter = dynamic_cast<CZRO_Filter *>(object))
            filter->ReleaseUser(this);
        m_settings.filterGuid = CGuid();
        RebuildFilterBar();
        return 0;
    default:
        return code - 1;
    }
}

// ---- the bar's menu

bool CZR_PanelApp::BuildFilterBarMenu(int filterIndex, Menu *menu)
{
    if (!menu)
        return false;
    menu->clear();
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
    const bool quick = m_settings.quickFilterMode != 0;
    const bool withGroup = m_settings.filterGroupGuid != CGuid() && !quick;
    if (quick)
        menu->deleteAt(4);
    if (withGroup || filterIndex >= 0)
        menu->insert(0, mf::SEPARATOR, 0, QString());
    IPanelCommandHost *h = host();
    auto third = [h](unsigned id, const char *fallback) {
        const QString text = h ? pf::commandSubString(h->commandText(id), 2) : QString();
        return text.isEmpty() ? QString::fromUtf8(fallback) : text;
    };
    if (withGroup)
        menu->insert(0, mf::STRING, ID_CUSTOMIZE_FILTER_GROUP,
            third(ID_CUSTOMIZE_FILTER_GROUP, "Customize Filter Group..."));
    if (filterIndex >= 0) {
        menu->insert(0, mf::STRING, ID_CUSTOMIZE_FILTER, third(ID_CUSTOMIZE_FILTER, "Customize Filter..."));
        m_menu.filterIndex = filterIndex;
    }
    m_menu.pane = ListPane;
    return true;
}

void CZR_PanelApp::ShowFilterBarMenu(int x, int y, int filterIndex)
{
    Menu menu;
    if (!BuildFilterBarMenu(filterIndex, &menu))
        return;
    if (IPanelCommandHost *h = host())
        h->showPopupMenu(menu, x, y, ListPane);
}

// ---- asked by the views

pf::HResult CZR_PanelApp::GetQuickFilterText(QString *text, int size) const
{
    if (!text || size < 10)
        return pf::E_INVALIDARG;
    text->clear();
    if (!m_settings.filtersEnabled)
        return pf::S_OK;
    if (const CZRO_Filter *filter = activeFilter()) {
        filter->GetMaskText(*text, false, false);
        text->truncate(size - 1);
    }
    return pf::S_OK;
}

int CZR_PanelApp::FilterShellItem(pf::shell::IShellFolder *folder, const pf::u8 *item)
{
    const CZRO_Filter *filter = m_settings.filtersEnabled ? activeFilter() : nullptr;
    if (!filter)
        return 0;
    const pf::HResult hr = filter->TestShellItem(folder, item, m_filterArchiveExtensions);
    // A failing attribute query shows the item rather than hiding it.
    return hr == 1 ? 1 : 0;
}

int CZR_PanelApp::FilterNamedItem(const QString &name)
{
    const CZRO_Filter *filter = m_settings.filtersEnabled ? activeFilter() : nullptr;
    return filter ? filter->TestNamedItem(name) : 0;
}

// ---- the filter lists of the menus

void CZR_PanelApp::FillFilterChoiceMenu(Menu *menu, unsigned first, unsigned end)
{
    if (CZRO_FilterManager *manager = filterManager())
        manager->FillGroupSubmenuMenu(menu, first, end, m_settings.filterGuid);
}

void CZR_PanelApp::FillFilterGroupChoiceMenu(Menu *menu, unsigned first, unsigned end)
{
    if (CZRO_FilterManager *manager = filterManager())
        manager->FillGroupMenu(
            menu, first, end, m_settings.quickFilterMode ? CGuid() : m_settings.filterGroupGuid, true);
}

void CZR_PanelApp::FillFilterGroupFiltersMenu(Menu *menu, unsigned first, unsigned end, int groupIndex)
{
    if (CZRO_FilterManager *manager = filterManager())
        manager->FillFilterMenu(menu, first, end, m_settings.filterGuid, groupIndex);
}

// ---- the filter commands and their states

bool CZR_PanelApp::OnFilterCommand(unsigned id)
{
    IPanelCommandHost *h = host();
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
        SetQuickFilterMode(!m_settings.quickFilterMode);
        return true;
    case ID_CUSTOMIZE_FILTER: {
        CZRO_Filter *filter = nullptr;
        CZRO_FilterGroup *group = manager ? manager->FindGroup(m_settings.filterGroupGuid) : nullptr;
        auto filterOfTab = [&](int tab) -> CZRO_Filter * {
            if (!manager || tab < 0)
                return nullptr;
            if (group)
                return group->GetFilter(m_filterBar ? int(m_filterBar->GetTabValue(tab)) : tab);
            return tab == 0 ? manager->FindFilter(m_settings.filterGuid) : nullptr;
        };
        if (m_menu.filterIndex != -1) {
            filter = filterOfTab(m_menu.filterIndex);
            m_menu.filterIndex = -1;
        } else if (!m_settings.quickFilterMode && m_settings.filtersEnabled) {
            filter = filterOfTab(m_filterBar ? m_filterBar->currentTab() : 0);
        }
        if (filter && h)
            h->showObjectManager(
                h->root(IPanelCommandHost::FiltersRoot), filter, -1, -1, IDS_CUSTOMIZE_FILTER);
        return true;
    }
    case ID_CUSTOMIZE_FILTER_GROUP:
        if (CZRO_FilterGroup *group = manager ? manager->FindGroup(m_settings.filterGroupGuid) : nullptr;
            group && h)
            h->showObjectManager(
                h->root(IPanelCommandHost::FiltersRoot), group, -1, -1, IDS_CUSTOMIZE_FILTER);
        return true;
    default:
        return false;
    }
}

bool CZR_PanelApp::UpdateFilterCommandState(unsigned id, bool *enabled, bool *checked)
{
    const CZR_PanelSettings &s = m_settings;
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
        return set(g && g->filterCount() > 0, g && !quick && g->objectGuid() == s.filterGroupGuid);
    }
    switch (id) {
    case ID_FILTERS:
        return set(m_listPaneUsed && m_activeView, IsFilterBarShown(false));
    case ID_FILTERS_ENABLE:
        return set(true, AreFiltersEnabled(false));
    case ID_FILTERS_TOGGLE_MODE:
        return set(m_activeView && IsFilterBarShown(false), quick);
    case ID_CUSTOMIZE_FILTER:
        return set(enabledFilters && !quick && (m_menu.filterIndex != -1 || s.filterGuid != CGuid()));
    case ID_CUSTOMIZE_FILTER_GROUP:
        return set(enabledFilters && !quick && s.filterGroupGuid != CGuid());
    case ID_CHANGE_TO_FILTER_SUBMENU:
    case ID_CHANGE_TO_FILTER_GROUP_SUBMENU:
        return set(enabledFilters && (!quick || IsFilterBarShown(false)));
    case ID_SELECT_FILTER_SUBMENU:
        return set(enabledFilters && !quick);
    default:
        return false;
    }
}

// ---- the panel's life

void CZR_PanelApp::OnViewClosing(CZR_PanelView *view)
{
    if (view && view == m_filterBarHost)
        TakeBackFilterBar();
}

void CZR_PanelApp::Reset()
{
    TakeBackFilterBar();
    ReleaseFilterUsers();
    CZR_Panel::Reset();
    RebuildFilterBar();
}
