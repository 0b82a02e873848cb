// The panel's filters over a fake filter bar: choosing filters and groups,
// the quick filter, the bar's buttons, enabling and showing, the filters'
// notices to their users, the menus and the command rows.

#include "tests/desktop/panels/PanelFixture.h"
#include "tests/desktop/panels/PanelTestPrompts.h"

#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/panels/IPanelCommandHost.h"
#include "desktop/search/FilterBar.h"
#include "desktop/search/ZRO_Filter.h"
#include "desktop/search/ZRO_FilterGroup.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "platform/ui/menu/Menu.h"
#include "strings/Commands.h"
#include "tests/support/TestDesktopServices.h"

#include <map>

using namespace paneltest;
namespace mf = pf::ui::mf;

namespace {

class FakeFilterBar : public IFilterBar
{
public:
    int InsertTab(int index, const FilterBarTab &tab, bool select, bool) override
    {
        // An index equal to the count is still valid and appends; only a larger one fails. With
        // two tabs, 2 inserts at the end and 3 returns -1.
        if (index > int(tabs.size()))
            return -1;
        // A negative index means append.
        const int at = index < 0 ? int(tabs.size()) : index;
        tabs.insert(tabs.begin() + at, tab);
        // The first tab becomes current even when select is false, so a filled bar has a current
        // tab. onSelect is not called here: inserting tabs raises no selection event, unlike
        // selectTab.
        if (select || current < 0)
            current = at;
        return at;
    }
    void RemoveAllTabs() override
    {
        tabs.clear();
        current = -1;
    }
    int tabCount() const override { return int(tabs.size()); }
    int currentTab() const override { return current; }
    void selectTab(int index) override
    {
        // The index is stored before the callback runs, so a handler that asks currentTab()
        // already sees the new tab.
        current = index;
        if (onSelect)
            onSelect(index);
    }
    qintptr GetTabValue(int index) const override
    {
        // An index outside the tabs, including the -1 of an empty bar, answers 0 instead of
        // reading past the vector.
        return index >= 0 && index < int(tabs.size()) ? tabs[std::size_t(index)].value : 0;
    }
    bool GetComboText(QString &text, int size) const override
    {
        // The size counts a terminator, as in a character buffer, so at most size - 1 characters
        // come back: a size of 5 cuts "*.txt;*.md" to "*.tx". Empty text answers false.
        text = edit.left(size - 1);
        return !text.isEmpty();
    }
    QString comboEditText() const override { return edit; }
    void setComboText(const QString &text) override { edit = text; }
    void clearComboSelection() override { ++selectionClears; }
    void setHistory(const QStringList &entries) override { history = entries; }
    void closeDropDown() override { ++dropDownCloses; }
    bool checkText(QString &text) override
    {
        // The real filter check decides, so tests meet the same rules for typed text as the
        // product code. Zero means accepted; any other code is kept in refusals for the test to
        // count.
        const unsigned refused = CZRO_Filter::CheckFilterText(text, true);
        if (refused)
            refusals.push_back(refused);
        return refused == 0;
    }
    void SetComboForm(bool on) override { comboForm = on; }
    bool isComboForm() const override { return comboForm; }
    int barMode() const override { return mode; }
    void setBarMode(int m) override { mode = m; }
    void SetEnabled(bool e) override { enabled = e; }
    void checkButton(int id, bool c) override { checkedButtons[id] = c; }
    void enableButton(int id, bool e) override { enabledButtons[id] = e; }
    bool isButtonChecked(int id) const override
    {
        // A button that was never set counts as unticked here but as enabled in isButtonEnabled,
        // so a test sees "disabled" only after the panel has said so.
        const auto it = checkedButtons.find(id);
        return it != checkedButtons.end() && it->second;
    }
    bool isButtonEnabled(int id) const override
    {
        const auto it = enabledButtons.find(id);
        return it == enabledButtons.end() || it->second;
    }
    // The combo form replaces the tabs, so the two forms exclude each other.
    bool hasTabWindow() const override { return !comboForm; }
    void hideBar() override { ++hides; }
    QWidget *widget() override { return nullptr; }

    QStringList texts() const
    {
        QStringList out;
        for (const FilterBarTab &t : tabs)
            out << t.text;
        return out;
    }

    std::vector<FilterBarTab> tabs;
    int current = -1;
    QString edit;
    QStringList history;
    // The non-zero codes from checkText, in the order the texts were refused.
    std::vector<unsigned> refusals;
    std::map<int, bool> checkedButtons;
    std::map<int, bool> enabledButtons;
    // Left empty, selectTab merely records the index; the fixture sets it to play the bar's notice
    // to the panel.
    std::function<void(int)> onSelect;
    bool comboForm = false;
    bool enabled = true;
    int mode = 0;
    int selectionClears = 0;
    int dropDownCloses = 0;
    int hides = 0;
};

// Serves as both command host and prompt recorder, so the messages the panel raises end up in the
// same object a test inspects.
class FilterHost : public IPanelCommandHost, public PanelTestPrompts
{
public:
    pf::IUserPrompts &prompts() override { return *this; }
    CZRO_CabinetManager *cabinets() const override { return cabinetManager; }
    // Only the filters root exists; a request for another root gets null.
    CZRO_BaseObject *root(Root which) const override { return which == FiltersRoot ? filters : nullptr; }
    void showObjectManager(CZRO_BaseObject *, CZRO_BaseObject *select, int, int, int titleId) override
    {
        // No window opens. The object to select and the title id are kept, which is what the
        // Customize Filter check reads.
        shown.push_back({ select, titleId });
    }
    CZRO_FilterManager *filterManager() const override { return filters; }
    QStringList filterHistory() const override { return history; }
    // The newest entry goes first, so history.value(0) is the text applied last.
    void addFilterHistory(const QString &text) override { history.prepend(text); }
    QString commandText(unsigned id) const override
    {
        // The one command with text here. Its last line is the one the menu test expects as the
        // item's caption.
        if (id == 34619)
            return QStringLiteral("Edit the filter\nCustomize Filter\nCustomize Filter...");
        return {};
    }

    CZRO_CabinetManager *cabinetManager = nullptr;
    CZRO_FilterManager *filters = nullptr;
    std::vector<std::pair<CZRO_BaseObject *, int>> shown;
    QStringList history;
};

// Adds a command host to the recording owner. It stays null until SetUp assigns one.
class HostedOwner : public RecordingOwner
{
public:
    IPanelCommandHost *commandHost() const override { return host; }
    IPanelCommandHost *host = nullptr;
};

// A view of a file list: it filters and hosts the bar unless told not to.
class ListView : public CZR_PanelView
{
public:
    using CZR_PanelView::CZR_PanelView;
    bool SupportsFiltering() const override { return filters; }
    bool CanHostFilterBar() const override { return filters; }
    bool AttachFilterBar(IFilterBar *bar) override
    {
        // Keeps a plain pointer and owns nothing; ReleaseFilterBar clears it, so hosted tells
        // whether this view holds the bar right now.
        hosted = bar;
        return true;
    }
    void ReleaseFilterBar() override { hosted = nullptr; }
    bool SetFiltering(bool on) override
    {
        // The request is recorded even when the view does not filter; only the return value tells
        // the panel that it was turned down.
        filtering = on;
        return filters;
    }
    // One entry per call, so a test can clear the list and then see whether a later step filtered
    // the view again.
    void ApplyFilter(bool current) override { applied.push_back(current); }
    // Static because the panel creates its views itself, through MakeSectionView: a test sets the
    // answer for views it has no pointer to yet. The value outlives the test that changed it.
    static inline bool filters = true;
    IFilterBar *hosted = nullptr;
    bool filtering = false;
    std::vector<bool> applied;
};

class FilterPanel : public CZR_PanelApp
{
public:
    using CZR_PanelApp::CZR_PanelApp;

protected:
    // Each section gets a ListView, which is what makes the static_cast in view() valid.
    CZR_PanelView *MakeSectionView(CZRO_Section *) override { return new ListView(this); }
};

// Holds the whole setup: one cabinet with two tabs, "A" and "B", the All filter, the filters Texts
// and Pictures, and a group of those two. The panel is loaded with the bar attached and the list
// pane active.
class PanelFilters : public PanelTest
{
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        ListView::filters = true;
        // Back to default options, since tests here switch the warnings off and the next one
        // expects to see them.
        CPanelFilters::filterOptions() = {};
        owner.host = &host;
        cabinet = addCabinet(QStringLiteral("Work"), { { "A", "B" } });
        // This owner hides the base fixture's member of the same name. The cabinet was added
        // through the base, so its list is copied over after addCabinet.
        owner.cabinets = PanelTest::owner.cabinets;
        owner.content = &content();
        cabinets = std::make_unique<CZRO_CabinetManager>(vrtest::unpromptedServices());
        for (CZRO_Cabinet *c : owner.cabinets)
            cabinets->AddChild(c, INSERT_LAST);
        host.cabinetManager = cabinets.get();
        filters.CreateDefaultFilter();
        host.filters = &filters;
        texts = filters.AddFilter(QStringLiteral("Texts"));
        texts->ParseMaskList(QStringLiteral("*.txt"), false, true);
        pictures = filters.AddFilter(QStringLiteral("Pictures"));
        pictures->ParseMaskList(QStringLiteral("*.png;*.jpg"), false, true);
        group = filters.AddGroup(QStringLiteral("Work Group"));
        group->AddFilter(texts->objectGuid());
        group->AddFilter(pictures->objectGuid());
        // CGuid(-1) is the id the panel holds when the All filter is current. Without it the group
        // is exactly Texts at 0 and Pictures at 1, the tab positions the tests below count on.
        group->RemoveFilter(CGuid(-1));
        panel = std::make_unique<FilterPanel>(&owner, nullptr, vrtest::unpromptedServices());
        owner.first = panel.get();
        // The bar has to be in place before OnLoaded, because loading fills its tabs.
        panel->filters().setFilterBar(&bar);
        bar.onSelect = [this](int index) { panel->OnFilterBarEvent(3, index, 0); };
        panel->setStartupPending(false);
        panel->OnLoaded();
        panel->ShowCabinet(cabinet, 0, 0);
        panel->OnPaneActivated(CZR_Panel::ListPane, true);
        // Loading and activation may report status too. Clearing last lets a test compare the
        // lists exactly with what its own steps caused.
        owner.statusCodes.clear();
        owner.statusTexts.clear();
    }
    void TearDown() override
    {
        // The panel goes first, while the filters, bar, host and cabinets it refers to still
        // exist.
        panel.reset();
        // The cabinets came from the base fixture, so they leave this manager before it is
        // destroyed and the base tears down last.
        for (CZRO_Cabinet *c : owner.cabinets)
            cabinets->RemoveChild(c, false);
        cabinets.reset();
        PanelTest::TearDown();
    }
    ListView *view() const { return static_cast<ListView *>(panel->activeView()); }
    // Positions are looked up, not fixed, because the group commands are numbered from 37557 by
    // position in this list.
    int groupIndex() const { return filters.groupList()->IndexOfChild(group); }
    int filterIndex(CZRO_Filter *f) const { return filters.indexOfFilter(f->objectGuid()); }
    std::vector<int> codes() const { return owner.statusCodes; }

    FakeFilterBar bar;
    FilterHost host;
    HostedOwner owner;
    CZRO_FilterManager filters { vrtest::unpromptedServices() };
    std::unique_ptr<CZRO_CabinetManager> cabinets;
    std::unique_ptr<CZR_PanelApp> panel;
    CZRO_Cabinet *cabinet = nullptr;
    CZRO_Filter *texts = nullptr;
    CZRO_Filter *pictures = nullptr;
    CZRO_FilterGroup *group = nullptr;
};

// The starting point for the other tests: one tab, and the panel registered as a user of the All
// filter.
TEST_F(PanelFilters, Loading_WithNothingStored_TheAllFilterIsCurrentOnOneTab)
{
    ASSERT_TRUE(panel->activeView());
    EXPECT_EQ(bar.texts(), QStringList { QStringLiteral("All") });
    EXPECT_EQ(bar.current, 0);
    EXPECT_EQ(panel->settings().filterGuid, CGuid(-1));
    EXPECT_TRUE(filters.FindAllFilter()->HasUser(panel.get()));
    EXPECT_EQ(panel->filters().activeFilter(), filters.FindAllFilter());
}

TEST_F(PanelFilters, SelectGroup_RegistersTheUserAndShowsItsFilters_TheSameGroupAgainChangesNothing)
{
    ASSERT_TRUE(panel->OnCommand(37557 + unsigned(groupIndex()), 0));
    // The tabs follow the order in which the filters were added to the group, and the first
    // becomes the active one.
    EXPECT_EQ(bar.texts(), (QStringList { QStringLiteral("Texts"), QStringLiteral("Pictures") }));
    EXPECT_EQ(panel->filters().activeFilter(), texts);
    // Use is registered on the group and on each filter shown, not just on the active one, so the
    // panel hears about a change to any of its tabs.
    EXPECT_TRUE(group->HasUser(panel.get()));
    EXPECT_TRUE(pictures->HasUser(panel.get()));
    // The old use of the All filter was given back.
    EXPECT_FALSE(filters.FindAllFilter()->HasUser(panel.get()));
    EXPECT_EQ(codes(), std::vector<int> { 0x140000 });
    EXPECT_EQ(owner.statusTexts.value(0), QStringLiteral("Filter Group \"Work Group\""));

    owner.statusCodes.clear();
    owner.statusTexts.clear();
    const std::vector<FilterBarTab> before = bar.tabs;
    // The second argument says what the index counts: true for groups, false for single filters.
    panel->filters().SelectFilter(groupIndex(), true);
    EXPECT_TRUE(codes().empty());
    EXPECT_EQ(bar.tabs.size(), before.size());

    // A tab chosen by number makes its filter the one in force.
    EXPECT_TRUE(panel->OnCommand(37302, 0));
    EXPECT_EQ(panel->filters().activeFilter(), pictures);
    EXPECT_EQ(codes(), std::vector<int> { 0x150000 });
    EXPECT_EQ(owner.statusTexts.value(0), QStringLiteral("Texts"));
    // A number beyond the tabs: handled, nothing changes.
    EXPECT_TRUE(panel->OnCommand(37303, 0));
    EXPECT_EQ(panel->filters().activeFilter(), pictures);
}

TEST_F(PanelFilters, EnableAndShow_NeedAViewThatFilters)
{
    ListView::filters = false;
    // Tab "B" is opened after the switch is off, so the view now active is one that refuses
    // filtering.
    ASSERT_TRUE(panel->listTabs()->SelectTab(0, 1));
    panel->filters().ShowFilterBar(true, false);
    EXPECT_EQ(host.messages.value(0),
        QStringLiteral("Filters can only be activated when viewing desktop folders!"));
    EXPECT_FALSE(panel->IsFilterBarShown(false));
    // Ticking the don't-show box keeps the message away from then on.
    host.tickDontAsk = true;
    panel->filters().ShowFilterBar(true, false);
    panel->filters().ShowFilterBar(true, false);
    // Three calls, two messages: the first came before the tick, the second carried it, and the
    // third stayed silent.
    EXPECT_EQ(host.messages.size(), 2);

    ListView::filters = true;
    ASSERT_TRUE(panel->listTabs()->SelectTab(0, 0));
    // The command toggles, so the stored state is set to hidden first to make the next call show
    // the bar.
    panel->settings().filterBarShown = 0;
    owner.statusCodes.clear();
    panel->OnCommand(34588, 0);
    EXPECT_TRUE(panel->IsFilterBarShown(false));
    EXPECT_EQ(view()->hosted, &bar);
    // The option on: showing the bar enables the filters too.
    EXPECT_TRUE(panel->AreFiltersEnabled(false));
    EXPECT_TRUE(view()->filtering);
    // The order is part of the check. Hiding below reports the same two codes in the same order,
    // ending in 0 instead of 1.
    EXPECT_EQ(codes(), (std::vector<int> { 0x120001, 0x110001 }));
    bool enabled = false, checked = false;
    panel->UpdateCommandState(34609, &enabled, &checked);
    EXPECT_TRUE(enabled && checked);

    owner.statusCodes.clear();
    panel->OnCommand(34588, 0);
    EXPECT_FALSE(panel->IsFilterBarShown(false));
    EXPECT_EQ(view()->hosted, nullptr);
    EXPECT_GE(bar.hides, 1);
    EXPECT_FALSE(panel->AreFiltersEnabled(true));
    EXPECT_EQ(codes(), (std::vector<int> { 0x120000, 0x110000 }));
}

// Why the bar cannot show and why the filters cannot be enabled are two
// switches of the options ("Filter Bar not shown", "Filters not
// activated"): a box ticked under one message quiets only its own kind.
TEST_F(PanelFilters, EachKindOfMessageHasItsOwnDontShowSwitch)
{
    ListView::filters = false;
    ASSERT_TRUE(panel->listTabs()->SelectTab(0, 1));
    const QString foldersOnly = QStringLiteral("Filters can only be activated when viewing desktop folders!");
    const QString noFiltering
        = QStringLiteral("The active Page doesn't support filtering.\nFilters cannot be enabled!");
    host.tickDontAsk = true;
    panel->filters().ShowFilterBar(true, false);
    // The tick was given under the bar's message, so only that option flips; the other must still
    // be true for EnableFilters to speak below.
    EXPECT_FALSE(CPanelFilters::filterOptions().warnBarNotShown);
    EXPECT_TRUE(CPanelFilters::filterOptions().warnFiltersNotEnabled);
    host.tickDontAsk = false;
    panel->filters().ShowFilterBar(true, false);
    panel->filters().EnableFilters(true, false);
    // The exact list also proves that the second ShowFilterBar was silent: foldersOnly appears
    // once, and noFiltering comes from EnableFilters.
    EXPECT_EQ(host.messages, QStringList({ foldersOnly, noFiltering }));
    // Switched off as the options page does, the filters' message stays away.
    CPanelFilters::filterOptions().warnFiltersNotEnabled = false;
    panel->filters().EnableFilters(true, false);
    EXPECT_EQ(host.messages.size(), 2);
}

// There is one bar for all tabs, so a tab change must release it from the old view and attach it
// to the new one, with filterBarHost() following.
TEST_F(PanelFilters, TheBarFollowsTheActiveView)
{
    panel->settings().filterBarShown = 0;
    panel->filters().ShowFilterBar(true, true);
    ListView *first = view();
    ASSERT_EQ(first->hosted, &bar);
    ASSERT_TRUE(panel->listTabs()->SelectTab(0, 1));
    EXPECT_EQ(first->hosted, nullptr);
    EXPECT_EQ(view()->hosted, &bar);
    EXPECT_EQ(panel->filters().filterBarHost(), view());
}

TEST_F(PanelFilters, Buttons_ShowFoldersCarriesFilterFoldersWithIt)
{
    panel->settings().showFolders = 1;
    // Event 4 is a button press, with the button in the second argument: 1 enables, 2 shows
    // folders, 3 filters folders, 4 filters shortcut targets. Filtering folders has no effect to
    // offer while folders are hidden, so its button is disabled with them.
    panel->OnFilterBarEvent(4, 2, 0);
    EXPECT_FALSE(bar.isButtonChecked(IFilterBar::ShowFoldersButton));
    EXPECT_FALSE(bar.isButtonEnabled(IFilterBar::FilterFoldersButton));
    EXPECT_FALSE(panel->quickFilter()->showFolders());
    panel->OnFilterBarEvent(4, 2, 0);
    EXPECT_TRUE(bar.isButtonChecked(IFilterBar::ShowFoldersButton));
    EXPECT_TRUE(bar.isButtonEnabled(IFilterBar::FilterFoldersButton));
    EXPECT_TRUE(panel->quickFilter()->showFolders());
    EXPECT_EQ(codes(), (std::vector<int> { 0x170000, 0x170000 }));

    // Filter folders rebuilds the quick filter's folder masks.
    panel->settings().quickFilterText = QStringLiteral("*.c");
    panel->OnFilterBarEvent(4, 3, 0);
    EXPECT_EQ(panel->quickFilter()->folderIncludes(), QStringList { QStringLiteral("*.c") });
    panel->OnFilterBarEvent(4, 4, 0);
    EXPECT_TRUE(panel->quickFilter()->filterShortcutTargets());
    // The enable button follows the answer.
    panel->OnFilterBarEvent(4, 1, 0);
    EXPECT_TRUE(bar.isButtonChecked(IFilterBar::EnableButton));
}

TEST_F(PanelFilters, QuickFilter_TypedTextBecomesTheFilterAndABarIsRefused)
{
    // Filters are on beforehand, so that applying the typed text reaches the view.
    panel->filters().EnableFilters(true, true);
    panel->OnCommand(34610, 0);
    ASSERT_TRUE(panel->settings().quickFilterMode);
    EXPECT_TRUE(bar.comboForm);
    EXPECT_EQ(panel->filters().activeFilter(), panel->quickFilter());
    EXPECT_EQ(codes().back(), 0x140001);

    // The stray spaces test the clean-up: the tidied text goes to the settings, back into the bar
    // and into the history.
    bar.edit = QStringLiteral(" *.txt ; *.md ");
    view()->applied.clear();
    // An index of -1 in event 3 means no tab was chosen, and the panel takes the combo's text
    // instead.
    panel->OnFilterBarEvent(3, -1, 0);
    EXPECT_EQ(panel->settings().quickFilterText, QStringLiteral("*.txt;*.md"));
    EXPECT_EQ(bar.edit, QStringLiteral("*.txt;*.md"));
    EXPECT_TRUE(panel->quickFilter()->MatchFileName(QStringLiteral("a.md")));
    EXPECT_FALSE(panel->quickFilter()->MatchFileName(QStringLiteral("a.doc")));
    EXPECT_EQ(host.history.value(0), QStringLiteral("*.txt;*.md"));
    EXPECT_FALSE(view()->applied.empty());
    QString text;
    // The text has 10 characters. A size of 9 cannot hold it, and the call fails rather than
    // handing back a shortened filter.
    EXPECT_EQ(panel->filters().GetQuickFilterText(&text, 9), pf::E_INVALIDARG);
    EXPECT_EQ(panel->filters().GetQuickFilterText(&text, 260), pf::S_OK);
    EXPECT_EQ(text, QStringLiteral("*.txt;*.md"));

    bar.edit = QStringLiteral("*.c|*.h");
    owner.statusCodes.clear();
    panel->OnFilterBarEvent(3, -1, 0);
    ASSERT_EQ(bar.refusals.size(), 1u);
    // A refusal keeps the earlier filter whole: the stored text, the matching and the status all
    // stay as they were.
    EXPECT_EQ(panel->settings().quickFilterText, QStringLiteral("*.txt;*.md"));
    EXPECT_TRUE(panel->quickFilter()->MatchFileName(QStringLiteral("a.md")));
    EXPECT_TRUE(codes().empty());

    // Back to the tabs: the bar's filter is in force again.
    panel->OnCommand(34610, 0);
    EXPECT_EQ(panel->filters().activeFilter(), filters.FindAllFilter());
    EXPECT_EQ(codes().back(), 0x130000);
}

TEST_F(PanelFilters, FilterItems_AskTheFilterInForceOnlyWhileFiltersAreOn)
{
    panel->filters().SelectFilter(filterIndex(texts), false);
    // The result 0 keeps an item and 1 filters it out. "a.doc" does not match *.txt, yet it is
    // kept until filters are enabled.
    EXPECT_EQ(panel->FilterNamedItem(QStringLiteral("a.doc")), 0);
    panel->filters().EnableFilters(true, true);
    EXPECT_EQ(panel->FilterNamedItem(QStringLiteral("a.doc")), 1);
    EXPECT_EQ(panel->FilterNamedItem(QStringLiteral("a.txt")), 0);
}

TEST_F(PanelFilters, UsedObjects_ARemovedFilterLeavesThePanelOnTheDefault)
{
    panel->filters().SelectFilter(filterIndex(pictures), false);
    ASSERT_EQ(panel->filters().activeFilter(), pictures);
    ASSERT_TRUE(pictures->HasUser(panel.get()));
    // Removed from the group first, so only the panel's own use remains.
    group->RemoveFilter(pictures->objectGuid());
    // Removal notifies the users of the filter, which is how the panel learns of it; no panel
    // method is called here.
    ASSERT_TRUE(filters.RemoveFilter(pictures));
    EXPECT_EQ(bar.texts(), QStringList { QStringLiteral("All") });
    EXPECT_EQ(panel->filters().activeFilter(), filters.FindAllFilter());

    // A group going takes the panel back to the default filter too.
    panel->filters().SelectFilter(groupIndex(), true);
    ASSERT_TRUE(filters.RemoveGroup(group));
    // An empty id stands for "no group", so the settings no longer name the removed one.
    EXPECT_EQ(panel->settings().filterGroupGuid, CGuid());
    EXPECT_EQ(bar.texts(), QStringList { QStringLiteral("All") });
    // Codes the panel does not know answer the code minus 1.
    EXPECT_EQ(panel->OnUsedObjectChanged(texts, 9), 8);
}

TEST_F(PanelFilters, SetFilterAndGroup_FromAState)
{
    panel->filters().SetFilterAndGroup(group->objectGuid(), pictures->objectGuid());
    EXPECT_EQ(panel->settings().filterGroupGuid, group->objectGuid());
    EXPECT_EQ(panel->filters().activeFilter(), pictures);
    // Pictures is the second filter of the group, hence tab 1; Texts below is tab 0.
    EXPECT_EQ(bar.current, 1);
    // Same group, other filter: the bar's tab is selected.
    panel->filters().SetFilterAndGroup(group->objectGuid(), texts->objectGuid());
    EXPECT_EQ(bar.current, 0);
    EXPECT_EQ(panel->filters().activeFilter(), texts);
    // An unknown group leaves everything.
    CGuid unknown;
    unknown.Init(1);
    // Pictures is a valid filter, but the unknown group makes the whole request void. With Texts
    // in force beforehand, a half-applied change would show.
    panel->filters().SetFilterAndGroup(unknown, pictures->objectGuid());
    EXPECT_EQ(panel->filters().activeFilter(), texts);
}

TEST_F(PanelFilters, Menus_TheBarsMenuAndTheFilterLists)
{
    pf::ui::Menu menu;
    // An index of -1 means the click hit no tab, so the menu starts with the command that shows or
    // hides the bar.
    panel->filters().BuildFilterBarMenu(-1, &menu);
    ASSERT_TRUE(menu.itemAt(0));
    EXPECT_EQ(menu.itemAt(0)->id, 34588u);
    EXPECT_GE(menu.positionOf(32826), 0);
    EXPECT_EQ(panel->menuContext().pane, CZR_Panel::ListPane);
    // A group in use and a tab hit: both customise items on top.
    panel->filters().SelectFilter(groupIndex(), true);
    panel->filters().BuildFilterBarMenu(1, &menu);
    EXPECT_EQ(menu.itemAt(0)->id, 34619u);
    EXPECT_EQ(menu.itemAt(0)->text, QStringLiteral("Customize Filter..."));
    EXPECT_EQ(menu.itemAt(1)->id, 34623u);
    EXPECT_TRUE(menu.itemAt(2)->isSeparator());
    EXPECT_EQ(panel->menuContext().filterIndex, 1);
    // In quick-filter mode the "Select Filter" sub-menu goes.
    panel->settings().quickFilterMode = 1;
    panel->filters().BuildFilterBarMenu(-1, &menu);
    int popups = 0;
    // Sub-menus are counted rather than looked up, so a change to the menu's set of sub-menus also
    // changes the expected 2.
    for (int i = 0; i < menu.count(); ++i)
        popups += menu.itemAt(i)->subMenu ? 1 : 0;
    EXPECT_EQ(popups, 2);
    // The lists below describe the tabs, so quick-filter mode is left first.
    panel->settings().quickFilterMode = 0;

    // The group's filters, greyed while filters are off, the bar's current
    // one checked.
    panel->menus().FillPlaceholder(&menu, 38928);
    ASSERT_EQ(menu.count(), 2);
    EXPECT_EQ(menu.itemAt(0)->text, QStringLiteral("Texts"));
    EXPECT_TRUE(menu.itemAt(0)->flags & mf::CHECKED);
    EXPECT_TRUE(menu.itemAt(1)->flags & mf::GRAYED);
    panel->menus().FillPlaceholder(&menu, 38929);
    ASSERT_EQ(menu.count(), 1);
    EXPECT_TRUE(menu.itemAt(0)->flags & mf::CHECKED);

    // Customize Filter opens the window on the tab's filter.
    panel->menuContext().filterIndex = 1;
    panel->OnCommand(34619, 0);
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].first, pictures);
    EXPECT_EQ(host.shown[0].second, IDS_CUSTOMIZE_FILTER);
    EXPECT_EQ(panel->menuContext().filterIndex, -1);
}

TEST_F(PanelFilters, CommandTexts_DescribeFiltersAndGroups)
{
    panel->filters().SelectFilter(groupIndex(), true);
    EXPECT_EQ(panel->GetCommandText(37302), QStringLiteral("Select Filter \"Pictures\""));
    // Index 2 is beyond the two tabs, so there is no text; a group number beyond the list, like
    // 37620 below, gives the same empty answer.
    EXPECT_EQ(panel->GetCommandText(37303), QString());
    // Taken from the manager's filters, not the bar, which shows just the group's two. A filter
    // with a comment gets it after a dash; Pictures has none and ends at its name.
    EXPECT_EQ(panel->GetCommandText(37429),
        QStringLiteral("Select Filter \"All\" - ") + filters.FindAllFilter()->comment());
    EXPECT_EQ(panel->GetCommandText(37557 + unsigned(groupIndex())),
        QStringLiteral("Select Filter Group \"Work Group\""));
    EXPECT_EQ(panel->GetCommandText(37620), QString());
}

TEST_F(PanelFilters, States_FollowTheFilterSettings)
{
    struct Row
    {
        unsigned id;
        bool enabled;
        bool checked;
    };
    // Both answers start as false, so a command the panel leaves untouched reads as disabled and
    // unchecked. The label and id identify the failing row.
    auto check = [&](std::initializer_list<Row> rows, const char *when) {
        for (const Row &r : rows) {
            bool e = false, c = false;
            panel->UpdateCommandState(r.id, &e, &c);
            EXPECT_EQ(e, r.enabled) << when << " " << r.id;
            EXPECT_EQ(c, r.checked) << when << " " << r.id;
        }
    };
    // 34609 is the switch for the filters themselves, so it stays enabled while they are off; the
    // commands that act on a group are not available yet.
    check({ { 34609, true, false }, { 34619, false, false }, { 34623, false, false }, { 39378, false, false },
              { 39380, false, false } },
        "filters off");
    panel->filters().SelectFilter(groupIndex(), true);
    panel->filters().EnableFilters(true, true);
    // With the group selected, Texts is the current tab, so 37301 is checked and 37302 is merely
    // enabled.
    check({ { 34609, true, true }, { 34619, true, false }, { 34623, true, false }, { 39378, true, false },
              { 39380, true, false }, { 37301, true, true }, { 37302, true, false } },
        "group, filters on");
    // Only the setting changes and the group stays selected, so the states must be worked out from
    // the settings each time they are asked for.
    panel->settings().quickFilterMode = 1;
    check({ { 34619, false, false }, { 34623, false, false }, { 39380, false, false } }, "quick mode");
}

} // namespace
