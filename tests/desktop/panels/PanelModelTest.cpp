// The panel over a cabinet: showing it, the change notices keeping both
// tab controls alike, the open-view limit, the changing/changed protocol,
// the Shift+Alt keys and the pane captions.

#include "tests/desktop/panels/PanelFixture.h"

#include "desktop/content/ContentServices.h"
#include "desktop/panels/PanelTabRows.h"
#include "desktop/panels/ViewLimitList.h"

using namespace paneltest;
using contenttest::guidOf;

namespace {

// Starts each test with one loaded panel over "Work": row 0 holds A, B and C, row 1 holds P and Q,
// and row 2 holds X. The row and tab numbers in the tests below count on this layout.
class PanelModel : public PanelTest
{
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        // The cabinet has to be with the owner before OnLoaded, because the load asks the owner
        // for the cabinet to show.
        cabinet = addCabinet(QStringLiteral("Work"), { { "A", "B", "C" }, { "P", "Q" }, { "X" } });
        makePanel();
        panel->OnLoaded();
    }
    // Counts in the cabinet's own order, not in the panel's rows. Notices sent by hand can reorder
    // the rows, so drawer(i) and row i may differ later in a test.
    CZRO_Drawer *drawer(int i) const { return cabinet->drawerAt(i); }
    CZRO_Cabinet *cabinet = nullptr;
};

} // namespace

TEST_F(PanelModel, Loaded_ShowsDrawersAsRowsAndSectionsAsTabs)
{
    EXPECT_EQ(panel->cabinet(), cabinet);
    EXPECT_EQ(rowNames(), (QStringList { "D0", "D1", "D2" }));
    EXPECT_EQ(panel->treeTabs()->TabCount(0), 3);
    EXPECT_EQ(tabName(1, 1), QStringLiteral("Q"));
    EXPECT_TRUE(controlsEqual());
    EXPECT_EQ(panel->settings().currentRow, 0);
    EXPECT_EQ(panel->settings().currentTab, 0);
    ASSERT_NE(panel->activeView(), nullptr);
    EXPECT_EQ(panel->activeView()->sectionName(), QStringLiteral("A"));
    // The load writes the cabinet it found back into the settings.
    EXPECT_EQ(panel->settings().cabinetGuid, cabinet->objectGuid());
}

// The row is checked before the tab. Row 7 of three gives 0/0, although tab 1 would exist in row
// 0; row 2 with tab 5 keeps the row and only the tab goes back to 0, since that drawer holds just
// X.
TEST_F(PanelModel, StoredPlace_OutOfRangeOrUnknownCabinet_FallsBack)
{
    struct Case
    {
        const char *name;
        CGuid cabinet;
        int row, tab;
        int wantRow, wantTab;
    };
    // Added after the load, so "Work" stays the owner's first cabinet and remains the fallback.
    // For the unknown GUID the owner itself returns nullptr, and the stored tab 1 still counts
    // because "Work" has a tab 1 in row 0.
    CZRO_Cabinet *other = addCabinet(QStringLiteral("Other"), { { "O1", "O2" } });
    const Case cases[] = {
        { "in range", cabinet->objectGuid(), 1, 1, 1, 1 },
        { "drawer too far", cabinet->objectGuid(), 7, 1, 0, 0 },
        { "section too far", cabinet->objectGuid(), 2, 5, 2, 0 },
        { "negative", cabinet->objectGuid(), -3, -9, 0, 0 },
        { "unknown cabinet", guidOf(0x77), 0, 1, 0, 1 },
        { "second cabinet", other->objectGuid(), 0, 1, 0, 1 },
    };
    // Without this the load would ignore the stored row and tab.
    panel->settings().keepSelection = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        panel->settings().cabinetGuid = c.cabinet;
        panel->settings().currentRow = c.row;
        panel->settings().currentTab = c.tab;
        panel->OnLoaded();
        const bool known = c.cabinet == other->objectGuid() || c.cabinet == cabinet->objectGuid();
        EXPECT_EQ(panel->cabinet(), known ? panel->cabinet() : cabinet)
            << "an unknown GUID shows the first cabinet";
        EXPECT_EQ(panel->settings().currentRow, c.wantRow);
        EXPECT_EQ(panel->settings().currentTab, c.wantTab);
        // The row is read from one control and the tab from the other, so a load that placed only
        // one of them fails here.
        EXPECT_EQ(panel->treeTabs()->CurRow(), c.wantRow);
        EXPECT_EQ(panel->listTabs()->CurTab(), c.wantTab);
        EXPECT_TRUE(controlsEqual());
    }
}

// Without "keep selection" a load opens on the home section, wherever the
// panel was; with no home section, on the first one.
TEST_F(PanelModel, LoadWithoutKeepSelection_OpensOnTheHomeSection)
{
    panel->settings().keepSelection = 0;
    panel->settings().currentRow = 2;
    panel->settings().currentTab = 0;
    panel->OnLoaded();
    EXPECT_EQ(panel->settings().currentRow, 0);
    EXPECT_EQ(panel->settings().currentTab, 0);

    // Q becomes the home section: drawer 1, section 1. The load must then give 1/1, although the
    // settings say row 2 and still hold tab 0 from the load before.
    drawer(1)->sectionAt(1)->setHome(true);
    panel->settings().currentRow = 2;
    panel->OnLoaded();
    EXPECT_EQ(panel->settings().currentRow, 1);
    EXPECT_EQ(panel->settings().currentTab, 1);
    ASSERT_NE(panel->activeView(), nullptr);
    EXPECT_EQ(panel->activeView()->sectionName(), QStringLiteral("Q"));
    EXPECT_TRUE(controlsEqual());
}

// The section a load opens on shows its content, wherever the panel was
// left: the section the desktop was saved on is not the one shown without
// "keep selection".
TEST_F(PanelModel, Load_TheSectionOpenedOnShowsItsContent)
{
    // After the name come keepSelection, the place the panel was left at, and the place expected.
    // "Left in another drawer" thus reads: do not keep, left at 1/1, opens at 0/0.
    struct Case
    {
        const char *name;
        int keepSelection;
        int row, tab;
        int wantRow, wantTab;
    };
    const Case cases[] = {
        { "left on the home section", 0, 0, 0, 0, 0 },
        { "left on another section of its drawer", 0, 0, 2, 0, 0 },
        { "left in another drawer", 0, 1, 1, 0, 0 },
        { "kept: another section", 1, 0, 2, 0, 2 },
        { "kept: another drawer", 1, 1, 1, 1, 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new panel for each case, so that windows opened by an earlier case cannot make this
        // one pass.
        makePanel();
        panel->settings().cabinetGuid = cabinet->objectGuid();
        panel->settings().keepSelection = c.keepSelection;
        panel->settings().currentRow = c.row;
        panel->settings().currentTab = c.tab;
        panel->OnLoaded();
        EXPECT_EQ(panel->treeTabs()->CurRow(), c.wantRow);
        EXPECT_EQ(panel->treeTabs()->CurTab(), c.wantTab);
        ASSERT_NE(panel->activeView(), nullptr);
        // The active view must be the very view behind the selected tab, and hasWindows shows that
        // its content was opened as well, not just the tab chosen.
        EXPECT_EQ(panel->activeView(), panel->treeTabs()->TabView(c.wantRow, c.wantTab));
        EXPECT_TRUE(panel->activeView()->hasWindows());
    }
}

// Sends the drawer notices by hand: code 7 inserts, 11 moves, 9 removes and 10 says that the
// drawers changed. The steps build on each other, so each expected row list starts from the one
// before, and a new step in the middle changes all lists after it.
TEST_F(PanelModel, Notices_KeepBothControlsAlike)
{
    struct Step
    {
        const char *name;
        std::function<void()> change;
        QStringList rows;
        // The toolbar's drawer menus are made again.
        bool menus;
    };
    // Shared by the steps that insert, move and remove the same drawer. The lambdas capture it by
    // reference because it gets its value only when the first step runs.
    CZRO_Drawer *fresh = nullptr;
    // In the move step the last argument is the final row: N0 goes from row 1 to row 5 of seven,
    // so D0, D1, R and D2 each move up by one and E stays last.
    const std::vector<Step> steps = {
        { "drawer inserted at the front (reference 0)",
            [&] {
                // The row's place comes from the notice's reference, not from the drawer's place
                // in the cabinet. That is why drawer(1) is still D1 in the later step that inserts
                // R after it.
                fresh = addDrawer(cabinet, QStringLiteral("N0"), { "n1", "n2" });
                panel->OnObjectNotify(cabinet, 7, fresh, 0, 0);
            },
            { "N0", "D0", "D1", "D2" }, true },
        { "drawer inserted with -0xFFFF goes to the front",
            [&] {
                // A drawer without sections gets a row too.
                panel->OnObjectNotify(cabinet, 7, addDrawer(cabinet, "F", {}), CZR_Panel::referenceFront, 0);
            },
            { "F", "N0", "D0", "D1", "D2" }, true },
        { "drawer inserted with -0xFFFE goes to the end",
            [&] {
                panel->OnObjectNotify(
                    cabinet, 7, addDrawer(cabinet, "E", { "e" }), CZR_Panel::referenceEnd, 0);
            },
            { "F", "N0", "D0", "D1", "D2", "E" }, true },
        { "drawer inserted after a reference drawer",
            [&] { panel->OnObjectNotify(cabinet, 7, addDrawer(cabinet, "R", {}), qintptr(drawer(1)), 0); },
            { "F", "N0", "D0", "D1", "R", "D2", "E" }, true },
        { "drawer moved", [&] { panel->OnObjectNotify(cabinet, 11, fresh, 0, 5); },
            { "F", "D0", "D1", "R", "D2", "N0", "E" }, true },
        { "drawer removed", [&] { panel->OnObjectNotify(cabinet, 9, fresh, 0, 0); },
            { "F", "D0", "D1", "R", "D2", "E" }, false },
        { "drawers changed without a change of rows",
            [&] { panel->OnObjectNotify(cabinet, 10, nullptr, 0, 0); }, { "F", "D0", "D1", "R", "D2", "E" },
            true },
        { "another cabinet's notice is ignored",
            [&] {
                // The notice names D0, which this panel does show, so a panel that did not compare
                // the cabinet would remove that row.
                CZRO_Cabinet *other = addCabinet("Other", {});
                panel->OnObjectNotify(other, 9, drawer(0), 0, 0);
            },
            { "F", "D0", "D1", "R", "D2", "E" }, false },
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        // Taken anew for each step, so only the rebuilds of this step count: exactly one or none.
        const int rebuilds = owner.menuRebuilds;
        s.change();
        EXPECT_EQ(owner.menuRebuilds - rebuilds, s.menus ? 1 : 0);
        EXPECT_EQ(rowNames(), s.rows);
        EXPECT_TRUE(controlsEqual());
        // Rows come and go around the current one; whichever row is current afterwards, the
        // settings and the control must agree on it.
        EXPECT_EQ(panel->settings().currentRow, panel->treeTabs()->CurRow());
    }
}

TEST_F(PanelModel, SectionNotices_InsertMoveRemove)
{
    const int row = 0;
    CZRO_Section *s = addSection(drawer(0), QStringLiteral("S"));
    int rebuilds = owner.menuRebuilds;
    // In section notices the drawer comes first, then the section as a number, then the reference.
    // In the drawer notices the reference stands where the section stands here.
    panel->OnObjectNotify(cabinet, 12, drawer(0), qintptr(s), 0);
    EXPECT_EQ(tabName(row, 0), QStringLiteral("S")) << "reference 0: the front";
    // The increment moves the expected count along, so this asks for exactly one more rebuild and
    // leaves the variable ready for the next check.
    EXPECT_EQ(owner.menuRebuilds, ++rebuilds) << "a section inserted: the section menus again";
    CZRO_Section *e = addSection(drawer(0), QStringLiteral("End"));
    panel->OnObjectNotify(cabinet, 12, drawer(0), qintptr(e), CZR_Panel::referenceEnd);
    // The tabs are now S, A, B, C, End.
    EXPECT_EQ(tabName(row, 4), QStringLiteral("End"));
    CZRO_Section *after = addSection(drawer(0), QStringLiteral("AfterB"));
    // The fixture's drawer still has B at index 1, though B is tab 2 in the panel. The tabs become
    // S, A, B, AfterB, C, End.
    panel->OnObjectNotify(cabinet, 12, drawer(0), qintptr(after), qintptr(drawer(0)->sectionAt(1)));
    EXPECT_TRUE(controlsEqual());
    // Read again, because the two inserts since the last check were not counted.
    rebuilds = owner.menuRebuilds;
    // Code 18 moves a section. End goes to the front, which pushes S to tab 1, where it is
    // selected further down.
    panel->OnObjectNotify(cabinet, 18, drawer(0), qintptr(e), 0);
    EXPECT_EQ(tabName(row, 0), QStringLiteral("End"));
    EXPECT_TRUE(controlsEqual());
    EXPECT_EQ(owner.menuRebuilds, ++rebuilds) << "a section moved";
    panel->OnObjectNotify(cabinet, 17, drawer(0), 0, 0);
    EXPECT_EQ(owner.menuRebuilds, ++rebuilds) << "the current drawer's sections changed";
    // Row 0 is current, so a change in drawer 1 leaves the section menus as they are.
    panel->OnObjectNotify(cabinet, 17, drawer(1), 0, 0);
    EXPECT_EQ(owner.menuRebuilds, rebuilds) << "another drawer's sections changed";
    // Removing the current section chooses the next available one first.
    panel->treeTabs()->SelectTab(row, 1);
    ASSERT_EQ(panel->activeView()->sectionName(), QStringLiteral("S"));
    panel->OnObjectNotify(cabinet, 16, drawer(0), qintptr(s), 0);
    EXPECT_TRUE(controlsEqual());
    EXPECT_EQ(panel->treeTabs()->TabCount(row), 5);
    ASSERT_NE(panel->activeView(), nullptr);
    // The notice only takes the tab away; the section itself still belongs to the fixture's
    // drawer, so its pointer can be compared.
    EXPECT_NE(panel->activeView()->section(), s);
    EXPECT_EQ(panel->settings().currentTab, panel->treeTabs()->CurTab());
}

// Covers both directions: removing the first row selects the one below it, and removing the last
// row has to go back to the one above.
TEST_F(PanelModel, RemovingCurrentDrawer_SelectsAnotherFirst)
{
    panel->treeTabs()->SelectRow(0);
    panel->OnObjectNotify(cabinet, 9, drawer(0), 0, 0);
    EXPECT_EQ(rowNames(), (QStringList { "D1", "D2" }));
    EXPECT_EQ(panel->settings().currentRow, 0) << "drawer 1 became current, then moved up";
    ASSERT_NE(panel->activeView(), nullptr);
    EXPECT_EQ(panel->activeView()->sectionName(), QStringLiteral("P"));
    panel->treeTabs()->SelectRow(1);
    // The notice does not change the fixture's cabinet, so D2 is still its third drawer.
    panel->OnObjectNotify(cabinet, 9, drawer(2), 0, 0);
    EXPECT_EQ(rowNames(), (QStringList { "D1" }));
    EXPECT_EQ(panel->settings().currentRow, 0);
    EXPECT_TRUE(controlsEqual());
}

TEST_F(PanelModel, Limits_ThirtyDrawersOfThirtySections)
{
    // The same drawer may be inserted repeatedly. Three rows exist, so 27 of the 40 inserts
    // succeed and 13 are refused.
    for (int i = 0; i < 40; ++i)
        panel->InsertDrawerRow(-1, drawer(0));
    EXPECT_EQ(panel->treeTabs()->RowCount(), 30);
    // Row 2 starts with one tab, so 29 inserts fit and the other 11 are refused.
    for (int i = 0; i < 40; ++i)
        panel->InsertSectionTab(2, -1, drawer(2)->sectionAt(0));
    EXPECT_EQ(panel->treeTabs()->TabCount(2), 30);
    // A full row refuses at any position, and the refusal shows as nullptr.
    EXPECT_EQ(panel->InsertSectionTab(2, 0, drawer(2)->sectionAt(0)), nullptr);
    EXPECT_TRUE(controlsEqual());
    // A drawer inserted into a full cabinet gets no row and its sections no tabs.
    CZRO_Drawer *late = addDrawer(cabinet, QStringLiteral("Late"), { "l" });
    panel->OnObjectNotify(cabinet, 7, late, CZR_Panel::referenceEnd, 0);
    EXPECT_EQ(panel->treeTabs()->RowCount(), 30);
    EXPECT_TRUE(controlsEqual());
}

// A choice in either control is copied to the other. The copy must not be reported as a second
// choice, which is what the counts of status codes check.
TEST_F(PanelModel, ChoosingInOneControl_ChoosesInTheOtherWithOneNotice)
{
    owner.statusCodes.clear();
    ASSERT_TRUE(panel->listTabs()->SelectTab(0, 2));
    EXPECT_EQ(panel->treeTabs()->CurTab(), 2);
    EXPECT_EQ(panel->settings().currentTab, 2);
    EXPECT_EQ(std::count(owner.statusCodes.begin(), owner.statusCodes.end(), 0xC0000), 1);
    // The texts were not cleared with the codes, so only the last one is looked at.
    EXPECT_EQ(owner.statusTexts.last(), QStringLiteral("C"));
    owner.statusCodes.clear();
    ASSERT_TRUE(panel->treeTabs()->SelectRow(1));
    EXPECT_EQ(panel->listTabs()->CurRow(), 1);
    EXPECT_EQ(panel->settings().currentRow, 1);
    EXPECT_EQ(panel->activeView()->sectionName(), QStringLiteral("P"));
    // Choosing a row also chooses a section in it, here P, but the owner hears only of the row.
    EXPECT_EQ(owner.statusCodes, (std::vector<int> { 0xB0000 })) << "the section notice is silenced";
    EXPECT_TRUE(controlsEqual());
}

// A change has two halves: the changing call may refuse it, and the changed call completes it. In
// between the panel is pending and the control disabled, so a refusal must undo that state just as
// completion does.
TEST_F(PanelModel, Protocol_RefusesWhilePendingAndGreysUnavailable)
{
    CZRO_Section *dead = addSection(drawer(0), QStringLiteral("Dead!"));
    // Goes behind A, B and C, hence tab 3.
    panel->OnObjectNotify(cabinet, 12, drawer(0), qintptr(dead), CZR_Panel::referenceEnd);
    const int deadTab = 3;
    EXPECT_FALSE(panel->treeTabs()->SelectTab(0, deadTab)) << "a section without a link is refused";
    EXPECT_FALSE(panel->treeTabs()->IsTabEnabled(0, deadTab));
    EXPECT_FALSE(panel->listTabs()->IsTabEnabled(0, deadTab));
    EXPECT_EQ(panel->settings().currentTab, 0);
    EXPECT_FALSE(panel->isTabChangePending()) << "a refusal ends the pending change";
    EXPECT_TRUE(panel->treeTabs()->isEnabled());

    // While a change is pending every other change is refused.
    CPanelTabsModel *tree = panel->treeTabs();
    // The handler is called directly in the control's place, so the change stays pending until
    // OnTabChanged is called below.
    EXPECT_TRUE(panel->OnTabChanging(tree, 0, 1, false));
    EXPECT_TRUE(panel->isTabChangePending());
    EXPECT_FALSE(tree->isEnabled());
    EXPECT_FALSE(panel->OnTabChanging(tree, 0, 2, false));
    EXPECT_FALSE(panel->OnRowChanging(tree, 1));
    // Tab 0 is still current, because the pending change to tab 1 has not been completed.
    EXPECT_TRUE(panel->OnTabChanging(tree, 0, 0, false)) << "the current tab is always allowed";
    panel->OnTabChanged(tree, 0, 1);
    EXPECT_FALSE(panel->isTabChangePending());
    EXPECT_TRUE(tree->isEnabled());
    // Blocked tab events refuse everything.
    panel->EnableTabEvents(false);
    // Nothing is pending any more, so these refusals come from the blocked events alone.
    EXPECT_FALSE(panel->OnTabChanging(tree, 0, 2, false));
    EXPECT_FALSE(panel->OnRowChanging(tree, 2));
    panel->EnableTabEvents(true);
}

// A section that cannot show asks the user through its unavailable-link
// dialog: mended, it is shown; given up or removed, it is not (and a removed
// section's view is not touched again).
TEST_F(PanelModel, UnavailableSection_TheUsersAnswerDecides)
{
    CZRO_Section *dead = addSection(drawer(0), QStringLiteral("Dead!"));
    panel->OnObjectNotify(cabinet, 12, drawer(0), qintptr(dead), CZR_Panel::referenceEnd);
    const int deadTab = 3;
    enum Answer { GiveUp, Mend, Remove };
    Answer answer = GiveUp;
    QList<CZRO_Section *> asked;
    auto &ask = content().ui.checkLinkAvailability;
    // The replacement captures locals of this test by reference, so the saved function has to be
    // put back before they go out of scope.
    const auto saved = ask;
    ask = [&](CZRO_Section *section, QWidget *) {
        asked << section;
        if (answer == Mend) {
            section->SetWebLink(QStringLiteral("http://example.org/mended"), {}, {}, CGuid(), true);
            // Reports success only after the link is set, since the panel goes on to show the
            // section.
            return 1;
        }
        if (answer == Remove) {
            // The drawer is read while the section still belongs to it. Then the section leaves
            // the drawer, the panel is told, and only after that is the section deleted, because
            // the notice carries its pointer.
            CZRO_Drawer *d = section->drawer();
            d->RemoveChild(section, false);
            panel->OnObjectNotify(cabinet, 16, d, qintptr(section), 0);
            CZRO_BaseObject::deleteOwned(section);
        }
        return 0;
    };
    EXPECT_FALSE(panel->ActivateSection(0, deadTab));
    // The user is asked exactly once for one attempt.
    EXPECT_EQ(asked, QList<CZRO_Section *> { dead });
    answer = Mend;
    EXPECT_TRUE(panel->ActivateSection(0, deadTab));
    // Once mended, the tab is no longer greyed.
    EXPECT_TRUE(panel->treeTabs()->IsTabEnabled(0, deadTab));
    // Another section without a link, removed by the user.
    CZRO_Section *gone = addSection(drawer(0), QStringLiteral("Gone!"));
    panel->OnObjectNotify(cabinet, 12, drawer(0), qintptr(gone), CZR_Panel::referenceEnd);
    // Five tabs: A, B, C, Dead and Gone, so the new one is at index 4.
    const int tabs = panel->treeTabs()->TabCount(0);
    answer = Remove;
    // The section is deleted while this call is still running, so the panel has to notice the
    // removal before using the section or its view again.
    EXPECT_FALSE(panel->ActivateSection(0, tabs - 1));
    EXPECT_EQ(panel->treeTabs()->TabCount(0), tabs - 1);
    ask = saved;
}

TEST_F(PanelModel, OpenViews_TheFourthSectionClosesTheOldest)
{
    CZRO_Drawer *d = addDrawer(cabinet, QStringLiteral("Four"), { "A4", "B4", "C4", "D4" });
    panel->OnObjectNotify(cabinet, 7, d, CZR_Panel::referenceEnd, 0);
    // Set before the row is chosen, so the limit applies from the first view of this drawer.
    panel->openViews().SetMaxCount(3);
    const int row = 3;
    // Choosing the row opens A4, and the loop then opens B4, C4 and D4. The fourth exceeds the
    // limit of three and A4, the oldest, closes.
    panel->treeTabs()->SelectRow(row);
    for (int tab = 1; tab < 4; ++tab)
        panel->treeTabs()->SelectTab(row, tab);
    auto view = [&](int tab) { return panel->treeTabs()->TabView(row, tab); };
    EXPECT_FALSE(view(0)->hasWindows()) << "A closed when D opened";
    EXPECT_TRUE(view(1)->hasWindows());
    EXPECT_TRUE(view(3)->hasWindows());
    EXPECT_EQ(panel->treeTabs()->TabCount(row), 4) << "its tab stays";
    // B4, C4 and D4 are open at this point, so B4 is now the oldest.
    panel->treeTabs()->SelectTab(row, 0);
    EXPECT_TRUE(view(0)->hasWindows());
    EXPECT_FALSE(view(1)->hasWindows()) << "showing A again closes B";
}

TEST(ViewLimitList, Maximum_LockAndLowering)
{
    // Views that are not in a panel: closing only takes them out.
    struct Views
    {
        CViewLimitList list { 3 };
        std::vector<CZR_PanelView *> views;
        Views()
        {
            for (int i = 0; i < 5; ++i)
                views.push_back(new CZR_PanelView(nullptr));
        }
        ~Views()
        {
            // The lock is given up before the views are released, so the list does not hold on to
            // one of them.
            list.Unlock();
            for (CZR_PanelView *v : views)
                v->Release();
        }
    };
    {
        Views v;
        // Touching views 0 to 3 with room for three pushes out view 0, the least recently touched.
        for (int i = 0; i < 4; ++i)
            v.list.Touch(v.views[i]);
        EXPECT_EQ(v.list.count(), 3);
        EXPECT_FALSE(v.list.contains(v.views[0]));
    }
    {
        Views v;
        v.list.SetMaxCount(5);
        for (CZR_PanelView *view : v.views)
            v.list.Touch(view);
        // Lowering the maximum takes effect at once: of five views the three oldest go, and views
        // 3 and 4 stay.
        v.list.SetMaxCount(2);
        EXPECT_EQ(v.list.count(), 2);
        EXPECT_TRUE(v.list.contains(v.views[3]));
        EXPECT_TRUE(v.list.contains(v.views[4]));
    }
    {
        Views v;
        v.list.SetMaxCount(0);
        for (CZR_PanelView *view : v.views)
            v.list.Touch(view);
        EXPECT_EQ(v.list.count(), 0) << "maximum 0 tracks nothing";
        // Remove succeeds for a view that was never listed.
        EXPECT_TRUE(v.list.Remove(v.views[0]));
    }
    {
        Views v;
        for (int i = 0; i < 3; ++i)
            v.list.Touch(v.views[i]);
        // Locking keeps a view from being closed, not from leaving the list. View 3 takes the
        // place of view 0, yet view 0 stays the locked view until Unlock.
        ASSERT_TRUE(v.list.Lock(v.views[0]));
        v.list.Touch(v.views[3]);
        EXPECT_FALSE(v.list.contains(v.views[0])) << "the locked oldest is only dropped";
        EXPECT_EQ(v.list.lockedView(), v.views[0]);
        EXPECT_TRUE(v.list.Unlock());
        EXPECT_EQ(v.list.lockedView(), nullptr);
        // View 0 left the list above, and unlocking did not bring it back.
        EXPECT_FALSE(v.list.Lock(v.views[0])) << "only a listed view can be locked";
    }
}

TEST_F(PanelModel, ShiftAltKeys_MoveOverDrawersAndAvailableSections)
{
    CZRO_Section *dead = addSection(drawer(0), QStringLiteral("Dead!"));
    // The reference is A, so the greyed section lands between two available ones, where left and
    // right have to step over it.
    panel->OnObjectNotify(cabinet, 12, drawer(0), qintptr(dead), qintptr(drawer(0)->sectionAt(0)));
    // Row 0: A, Dead (greyed), B, C.
    struct Case
    {
        const char *name;
        int startRow, startTab, key;
        int wantRow, wantTab;
    };
    // After the name come the starting row and tab, the key code, and the place expected. Right
    // from 0/0 meets the greyed tab 1 and stops at 2; Page Down goes straight to the last drawer,
    // row 2.
    const Case cases[] = {
        { "Right skips the greyed section", 0, 0, 39, 0, 2 },
        { "Left skips it too", 0, 2, 37, 0, 0 },
        { "Right on the last does nothing", 0, 3, 39, 0, 3 },
        { "End", 0, 0, 35, 0, 3 },
        { "Home", 0, 3, 36, 0, 0 },
        { "Down", 0, 0, 40, 1, 0 },
        { "Up", 1, 0, 38, 0, 0 },
        { "Up on the first does nothing", 0, 2, 38, 0, 2 },
        { "Page Down", 0, 0, 34, 2, 0 },
        { "Page Up", 2, 0, 33, 0, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        panel->treeTabs()->SelectTab(c.startRow, c.startTab);
        // The start is asserted first, so a failed selection is not mistaken for a wrong key move.
        ASSERT_EQ(panel->settings().currentRow, c.startRow);
        ASSERT_EQ(panel->settings().currentTab, c.startTab);
        // This holds for the cases without a move too: a handled key counts as used even at the
        // edge.
        EXPECT_TRUE(panel->OnShiftAltKey(c.key)) << "the key is used up";
        EXPECT_EQ(panel->settings().currentRow, c.wantRow);
        EXPECT_EQ(panel->settings().currentTab, c.wantTab);
    }
    // A key that is not one of the moving keys returns false and is left to the caller.
    EXPECT_FALSE(panel->OnShiftAltKey(65));
}

TEST_F(PanelModel, PaneCaptions_FollowTheSettings)
{
    CZR_PanelSettings &s = panel->settings();
    // Q in D1 is the place that the captions below spell out.
    panel->treeTabs()->SelectTab(1, 1);
    struct Case
    {
        const char *name;
        int view;
        bool full;
        std::function<void()> set;
        QString want;
    };
    const QString section = QStringLiteral("http://example.org/Q");
    // The cases run in order and their settings stay in force. The list case that turns off number
    // and cabinet does not affect the preview cases after it, which still begin with "#1".
    const std::vector<Case> cases = {
        { "tree: number and cabinet, strips hidden give the place", 0, false,
            [&] {
                // With both strips hidden the user cannot see the current drawer and section, so
                // the caption adds them: "Work / D1 / Q". With the strips shown it stops at the
                // cabinet.
                s.treeRowStripShown = s.treeTabStripShown = 0;
                s.captionPathTree = 1;
            },
            QStringLiteral("#1 Work / D1 / Q") },
        { "tree: both strips shown end after the cabinet", 0, false,
            [&] { s.treeRowStripShown = s.treeTabStripShown = 1; }, QStringLiteral("#1 Work") },
        { "tree: full ignores the number", 0, true, [] {}, QStringLiteral("Work") },
        { "list: the present item", 1, false, [] {}, QStringLiteral("#1 Work - ") + section },
        { "list: without number and cabinet", 1, false,
            [&] { s.captionNumberList = s.captionCabinetList = 0; }, section },
        { "preview: nothing to preview", 2, false, [] {}, QStringLiteral("#1 Work - Nothing to preview") },
        { "cabinet prefix", 2, false,
            [&] { cabinet->setPaneCaption(CZR_Panel::PreviewPane, QStringLiteral("P:")); },
            QStringLiteral("#1 P: Work - Nothing to preview") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        EXPECT_EQ(panel->GetPaneCaption(c.view, c.full), c.want);
    }
    panel->CloseCabinet();
    EXPECT_EQ(panel->GetPaneCaption(0, true), QString()) << "empty without a cabinet";
}

// ShowCabinet returns 1 when it switches and 0 when the cabinet is already shown. A row that does
// not exist in the new cabinet is not carried over.
TEST_F(PanelModel, ShowCabinet_SwitchesOnceAndClampsThePlace)
{
    CZRO_Cabinet *other = addCabinet(QStringLiteral("Other"), { { "O1", "O2" }, { "O3" } });
    EXPECT_EQ(panel->ShowCabinet(cabinet, 0, 0), 0) << "already shown";
    EXPECT_EQ(panel->ShowCabinet(other, 1, 0), 1);
    EXPECT_EQ(panel->cabinet(), other);
    EXPECT_EQ(rowNames(), (QStringList { "D0", "D1" }));
    EXPECT_EQ(panel->settings().currentRow, 1);
    EXPECT_EQ(panel->activeView()->sectionName(), QStringLiteral("O3"));
    EXPECT_EQ(owner.statusCodes.back() == 0xA0000 || owner.statusCodes.back() == 0xC0000, true);
    EXPECT_TRUE(
        std::find(owner.statusCodes.begin(), owner.statusCodes.end(), 0xA0000) != owner.statusCodes.end());
    EXPECT_EQ(panel->ShowCabinet(cabinet, 5, 0), 1);
    EXPECT_EQ(panel->settings().currentRow, 0) << "row 5 of three drawers selects none, then the first";
    EXPECT_TRUE(controlsEqual());
    // The cabinet knows which panels show it.
    EXPECT_TRUE(cabinet->isActive());
    EXPECT_FALSE(other->isActive());
    // A rebuild (code 6) keeps the cabinet.
    panel->OnObjectNotify(nullptr, 6, nullptr, 0, 0);
    EXPECT_EQ(panel->cabinet(), cabinet);
    EXPECT_EQ(panel->treeTabs()->RowCount(), 3);
}

// A section tooltip saved as a placeholder path ("%EXEDRIVE%" is "/" here)
// shows the real path on its tab, whether the tab text is cut or not.
TEST_F(PanelModel, TabTooltips_ShowAPlaceholderPathAsTheRealPath)
{
    // When the name fits the label, the tooltip is the section's own text; when it is cut, the
    // full name comes first. The last row has percent signs around text that is no placeholder, so
    // it must come through unchanged.
    const struct
    {
        const char *name;
        const char *tooltip;
        const char *shown;
    } rows[] = {
        { "Data", "%EXEDRIVE%/srv/data", "/srv/data" },
        { "A very long section name indeed", "%EXEDRIVE%/srv/data",
            "A very long section name indeed\n\r/srv/data" },
        { "Sale", "%50 off% today", "%50 off% today" },
    };
    // The label widths belong to the class, not to this panel, so they are put back at the end to
    // keep other tests from seeing them.
    const int old = CPanelTabRows::sectionLabelWidth();
    ASSERT_TRUE(CZR_Panel::SetTabLabelWidths(CPanelTabRows::drawerLabelWidth(), 10));
    // Drawer 2 holds only X, so the first new tab is 1. The counter goes up with each section
    // added in the loop.
    int tab = drawer(2)->GetChildCount();
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        CZRO_Section *section = addSection(drawer(2), QString::fromLatin1(r.name));
        section->SetTooltip(QString::fromLatin1(r.tooltip));
        panel->OnObjectNotify(cabinet, 12, drawer(2), qintptr(section), CZR_Panel::referenceEnd);
        panel->RefreshTabTexts();
        const PanelTabItem *item = panel->listTabs()->TabItem(2, tab++);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->tooltip, QString::fromLatin1(r.shown));
        // The placeholder is replaced only in the tab's text; the section keeps it.
        EXPECT_EQ(section->GetTooltip(), QString::fromLatin1(r.tooltip)) << "what is stored stays";
    }
    CZR_Panel::SetTabLabelWidths(CPanelTabRows::drawerLabelWidth(), old);
}

TEST_F(PanelModel, TabTexts_CutToTheLabelWidth)
{
    // One bad width is enough for the whole call to be refused.
    EXPECT_FALSE(CZR_Panel::SetTabLabelWidths(5, 300)) << "out of range changes nothing";
    CZRO_Section *longOne = addSection(drawer(2), QStringLiteral("A very long section name indeed"));
    panel->OnObjectNotify(cabinet, 12, drawer(2), qintptr(longOne), CZR_Panel::referenceEnd);
    const int old = CPanelTabRows::sectionLabelWidth();
    ASSERT_TRUE(CZR_Panel::SetTabLabelWidths(CPanelTabRows::drawerLabelWidth(), 10));
    // The tab got its text under the old width, so it has to be made again after the change.
    panel->RefreshTabTexts();
    const PanelTabItem *item = panel->listTabs()->TabItem(2, 1);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->caption.startsWith(QStringLiteral("A very"))) << item->caption.toStdString();
    EXPECT_TRUE(item->caption.endsWith(QStringLiteral("...")));
    // The limit of 10 includes the three dots, which leaves at most seven characters of the name.
    EXPECT_LE(item->caption.size(), 10);
    // What the caption loses can still be read in the tooltip.
    EXPECT_TRUE(item->tooltip.contains(QStringLiteral("A very long section name indeed")));
    CZR_Panel::SetTabLabelWidths(CPanelTabRows::drawerLabelWidth(), old);
}
