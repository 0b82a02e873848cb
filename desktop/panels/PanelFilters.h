#pragma once
// The panel's filters: the filter or filter group it uses (the panel is
// registered as their user), the quick filter typed into the filter bar,
// the bar lent to the active section view, and the filter in force that the
// views ask about every item they list. The panel app owns one.
//
// Threading: the main thread only.

#include "desktop/search/ZRO_Filter.h"
#include "desktop/text/Guid.h"
#include "platform/core/HResult.h"

#include <QString>
#include <QStringList>

#include <memory>

class CZR_PanelApp;
class CZR_PanelView;
class CZRO_BaseObject;
class CZRO_FilterGroup;
class CZRO_FilterManager;
class IFilterBar;

namespace pf {
namespace ui {
class Menu;
}
namespace shell {
class IShellFolder;
}
} // namespace pf

class CPanelFilters
{
public:
    // The quick filter is made from the panel's settings at once.
    explicit CPanelFilters(CZR_PanelApp &app);
    CPanelFilters(const CPanelFilters &) = delete;
    CPanelFilters &operator=(const CPanelFilters &) = delete;

    // The program-wide filter switches of the desktop settings.
    struct FilterOptions
    {
        bool enableWithBar = true; // showing the bar enables the filters
        bool disableWithBar = true; // hiding it disables them
        // The don't-show switches of the messages (true: they show): why
        // the bar cannot be shown, and why the filters cannot be enabled.
        bool warnBarNotShown = true;
        bool warnFiltersNotEnabled = true;
    };
    static FilterOptions &filterOptions();
    // Status codes to the owner.
    enum FilterStatus {
        FilterBarShownStatus = 0x110000,
        FiltersEnabledStatus = 0x120000,
        QuickModeOffStatus = 0x130000,
        FilterChosenStatus = 0x140000,
        QuickModeOnStatus = 0x140001,
        FilterChangedStatus = 0x150000,
        FilterSettingsStatus = 0x170000,
    };

    // The bar (not owned) lent to the views; null: the panel has none.
    void setFilterBar(IFilterBar *bar) { m_filterBar = bar; }
    IFilterBar *filterBar() const { return m_filterBar; }
    // The filter in force: the quick filter in quick-filter mode, else the
    // bar's (looked up by GUID, so a cleared Filter Manager leaves none).
    CZRO_Filter *activeFilter() const;
    CZRO_Filter *quickFilter() const { return m_quickFilter.get(); }
    CZR_PanelView *filterBarHost() const { return m_filterBarHost; }
    CZRO_FilterManager *filterManager() const;

    // The bar's callback: 1 menu at the point (x low, y high word) for tab
    // `value`, 3 selection, 4 option button, 7 focus to the list tabs.
    void OnFilterBarEvent(int event, qintptr value, qintptr position);
    void OnFilterBarButton(int button);
    void EnableFilters(bool enable, bool quiet);
    bool AreFiltersEnabled(bool storedOnly) const;
    void ShowFilterBar(bool show, bool quiet);
    bool IsFilterBarShown(bool storedOnly) const;
    bool AttachFilterBar(CZR_PanelView *view, bool quiet);
    void TakeBackFilterBar();
    void SetQuickFilterMode(bool on);
    void SetFilterBarMode(int mode);
    void SetQuickFilter(const QString &text, bool showFolders, bool filterFolders, bool shortcutTargets);
    void OnFilterBarSelection(int index, bool reapply);
    void SelectFilter(int index, bool group);
    void SetFilterAndGroup(const CGuid &group, const CGuid &filter);
    void ReleaseFilterUsers();
    void DropFilterGroup();
    int RebuildFilterBar();
    void ApplyFilterSettings();
    void ReapplyFilters();
    // A notice from a filter or group the panel uses.
    int OnUsedObjectChanged(CZRO_BaseObject *object, int code);
    // Menu 583 adapted to the mode and the tab hit (-1: none).
    bool BuildFilterBarMenu(int filterIndex, pf::ui::Menu *menu);
    void ShowFilterBarMenu(int x, int y, int filterIndex);
    // E_INVALIDARG for a size below 10; the mask text of the filter in force.
    pf::HResult GetQuickFilterText(QString *text, int size) const;
    int FilterShellItem(pf::shell::IShellFolder *folder, const pf::u8 *item);
    int FilterNamedItem(const QString &name);
    void OnActiveViewChanged(CZR_PanelView *previous);
    void OnViewClosing(CZR_PanelView *view);
    // The suffixes (".zip") the engine shows as folders: archives follow the
    // folder masks.
    void setArchiveExtensions(const QStringList &extensions) { m_filterArchiveExtensions = extensions; }
    // The three filter lists of the menus (the Filter Manager's builders).
    void FillFilterChoiceMenu(pf::ui::Menu *menu, unsigned first, unsigned end);
    void FillFilterGroupChoiceMenu(pf::ui::Menu *menu, unsigned first, unsigned end);
    void FillFilterGroupFiltersMenu(pf::ui::Menu *menu, unsigned first, unsigned end, int groupIndex);
    // The filter rows of the panel's commands (34588, 34609, 34610, 34619,
    // 34623, 37301..37620) and of their states (also 39378, 39380, 39381):
    // false for another id.
    bool OnFilterCommand(unsigned id);
    bool UpdateFilterCommandState(unsigned id, bool *enabled, bool *checked);
    // The group in use (filterGroupGuid, else the group holding filterGuid).
    CZRO_FilterGroup *filterGroupForList() const;

private:
    // The filter of the bar's current tab (null without one).
    CZRO_Filter *barFilter() const;
    void filterNotice(int code, const QString &text = {});
    // Shows the message while its switch is on; its box clears the switch.
    void filterMessage(int textId, bool quiet, bool &shows);
    void rebuildQuickFilter();

    CZR_PanelApp &m_app;
    IFilterBar *m_filterBar = nullptr;
    CGuid m_activeGuid;
    std::unique_ptr<CZRO_Filter> m_quickFilter;
    CZR_PanelView *m_filterBarHost = nullptr;
    QStringList m_filterArchiveExtensions;
};
