// The values behind a skin's pages: loading the pages from the look, a
// page's values written back shared or per pane, the view type kept in
// step between the pages that follow the shared switch, and the pages that
// always edit both panes leaving that switch alone.

#include "tests/support/GTestQt.h"

#include "desktop/looks/SkinSheetModel.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "platform/image/Dib.h"
#include "tests/support/TestDesktopServices.h"

namespace {

// Named places of the tab controls' record that the tests set directly.
constexpr size_t drawerBackColor = 8, drawerMargin = 16; // first strip
// The margin has a different index in each strip array: 18 in secondStrip, 16 in firstStrip. The
// two constants must not be swapped.
constexpr size_t sectionMargin = 18; // second strip
constexpr size_t sectionIconPosition = 0; // common words

// The sheet holds a pointer to the look, so look is declared first: it is built before the sheet
// and destroyed after it. The callbacks capture this, so a fixture must not be copied or moved.
struct SheetFixture
{
    CSkinLook look;
    CSkinSheetModel sheet { &look };
    int refreshes = 0;
    int modifications = 0;

    SheetFixture()
    {
        // Sharing is off, and the two panes get different values throughout, so that a test can
        // tell from a number which pane it came from. A section margin of 8, for example, can only
        // be the ListView one.
        look.sameForAllViews = 0;
        look.treeLook.settings.firstStrip[drawerBackColor] = 0x111111;
        look.listLook.settings.firstStrip[drawerBackColor] = 0x222222;
        look.treeLook.settings.firstStrip[drawerMargin] = 3;
        look.listLook.settings.firstStrip[drawerMargin] = 9;
        look.treeLook.settings.secondStrip[sectionMargin] = 4;
        look.listLook.settings.secondStrip[sectionMargin] = 8;
        look.treeLook.settings.secondFont[0] = 11;
        look.listLook.settings.secondFont[0] = 22;
        look.filterBarLook.StripValue3 = 2;
        look.filterBarLook.StripValue4 = 9;
        sheet.refreshPreview = [this] { ++refreshes; };
        // The apply test expects exactly one modification without resetting the counter first, so
        // FillPages must not report one.
        sheet.modified = [this] { ++modifications; };
        // The pages are loaded from the look at this moment, so the values above have to be in
        // place before the call.
        sheet.FillPages();
    }
    CSkinPageState &page(SkinPageKind kind, SkinTabKind tab) { return sheet.page(kind, tab); }
    int index(SkinPageKind kind, SkinTabKind tab) { return sheet.indexOf(kind, tab); }
};

} // namespace

TEST(SkinSheetModel, FillPages_LoadsEachPageKindAsItShowsIt)
{
    SheetFixture f;
    EXPECT_EQ(CSkinSheetModel::pageCount, 26);
    struct Row
    {
        const char *what;
        SkinPageKind kind;
        SkinTabKind tab;
        // The current view is the record being edited: 0 TreeView, 1 ListView, 2 shared. Captions
        // have a third view of their own, which moves their shared record to 3. The filter and
        // page-tab pages work on record 1, since a bar has no separate panes.
        int shared, current, chosen, viewTypes;
    } rows[] = {
        { "drawer background", SkinPageKind::Background, SkinTabKind::Drawer, 0, 0, 0, 1 },
        { "view border", SkinPageKind::ViewBorder, SkinTabKind::None, 0, 0, 0, 1 },
        { "drawer tab colour: always shared", SkinPageKind::TabColor, SkinTabKind::Drawer, 1, 2, 0, 0 },
        { "section icons: always shared", SkinPageKind::Icons, SkinTabKind::Section, 1, 2, 0, 0 },
        { "filter margins", SkinPageKind::Margins, SkinTabKind::Filter, 0, 1, 1, 0 },
        { "page-tab font: the PreView sample", SkinPageKind::TextFont, SkinTabKind::PageTab, 0, 1, 2, 0 },
        { "captions shared", SkinPageKind::Captions, SkinTabKind::None, 1, 3, 0, 1 },
    };
    for (const Row &row : rows) {
        const CSkinPageState &p = f.page(row.kind, row.tab);
        EXPECT_EQ(p.sharedFlag, row.shared) << row.what;
        EXPECT_EQ(p.currentView, row.current) << row.what;
        EXPECT_EQ(p.chosenView, row.chosen) << row.what;
        EXPECT_EQ(p.viewTypesEnabled, row.viewTypes) << row.what;
    }
    const CSkinPageState &back = f.page(SkinPageKind::Background, SkinTabKind::Drawer);
    EXPECT_EQ(back.records[0].color, 0x111111) << "TreeView";
    EXPECT_EQ(back.records[1].color, 0x222222) << "ListView";
    EXPECT_EQ(back.records[2].color, 0x222222) << "the shared record starts as the ListView one";
    // Entry 9 is not set by the fixture, so the expected value is read from the look instead of
    // being written as a number.
    EXPECT_EQ(f.page(SkinPageKind::TabColor, SkinTabKind::Drawer).records[2].color,
        f.look.listLook.settings.firstStrip[9])
        << "the ListView pane's tab colour";
    const CSkinPageState &margins = f.page(SkinPageKind::Margins, SkinTabKind::Filter);
    // These are StripValue3 and StripValue4 of the filter bar, set to 2 and 9 in the fixture.
    EXPECT_EQ(margins.records[1].start, 2);
    EXPECT_EQ(margins.records[1].end, 9);
}

TEST(SkinSheetModel, ApplyPage_SharedIntoBothPanesUnsharedEachItsOwn)
{
    SheetFixture f;
    const int i = f.index(SkinPageKind::Background, SkinTabKind::Drawer);
    // The reference stays usable after the second FillPages below, which refills the page in
    // place.
    CSkinPageState &p = f.sheet.page(i);
    p.records[0].color = 0x444444;
    p.records[1].color = 0x555555;
    f.sheet.ApplyPage(i);
    EXPECT_EQ(f.look.treeLook.settings.firstStrip[drawerBackColor], 0x444444);
    EXPECT_EQ(f.look.listLook.settings.firstStrip[drawerBackColor], 0x555555);
    EXPECT_EQ(p.records[2].color, 0x555555) << "the shared record follows the ListView one";
    EXPECT_EQ(f.sheet.previewViewType, 0) << "the page's current view";
    EXPECT_EQ(f.modifications, 1);

    f.look.sameForAllViews = 1;
    // ApplyPage goes by the page's own shared flag, not the look's, so the pages must be reloaded
    // for the switch set above to take effect.
    f.sheet.FillPages();
    p.records[2].color = 0x666666;
    f.sheet.ApplyPage(i);
    EXPECT_EQ(f.look.treeLook.settings.firstStrip[drawerBackColor], 0x666666);
    EXPECT_EQ(f.look.listLook.settings.firstStrip[drawerBackColor], 0x666666);
    EXPECT_EQ(p.records[0].color, 0x666666) << "every record takes the shared one";
    EXPECT_EQ(f.sheet.previewViewType, 1) << "shared: the ListView sample";
}

TEST(SkinSheetModel, TurningSharingOn_SyncsTheFollowingPagesOnce)
{
    SheetFixture f;
    const int i = f.index(SkinPageKind::Background, SkinTabKind::Drawer);
    CSkinPageState &p = f.sheet.page(i);
    int reloads = 0;
    // The counter is hooked to all pages, including the one being applied. The total of six
    // therefore also shows that the applied page does not reload itself.
    for (int k = 0; k < CSkinSheetModel::pageCount; ++k)
        f.sheet.page(k).reload = [&reloads] { ++reloads; };
    // Sharing is asked for on this page alone. The look still says 0 until ApplyPage writes the
    // flag into it and carries it to the pages that follow.
    p.sharedFlag = 1;
    p.currentView = 2;
    p.chosenView = 1;
    p.records[2].color = 0x777777;
    // Refreshes from filling the pages are dropped, so the count at the end belongs to ApplyPage.
    f.refreshes = 0;
    f.sheet.ApplyPage(i);
    EXPECT_EQ(f.look.sameForAllViews, 1);
    EXPECT_EQ(reloads, 6) << "view border, drawer font and margins, section background, font and margins";
    const CSkinPageState &sectionMargins = f.page(SkinPageKind::Margins, SkinTabKind::Section);
    EXPECT_EQ(sectionMargins.sharedFlag, 1);
    EXPECT_EQ(sectionMargins.currentView, 2);
    EXPECT_EQ(sectionMargins.chosenView, 1);
    // The TreeView pane had 4. The section margins page had its shared record seeded with the
    // ListView value 8, and applying it writes 8 to both panes. The drawer margin goes from 3 to 9
    // in the same way.
    EXPECT_EQ(f.look.treeLook.settings.secondStrip[sectionMargin], 8)
        << "applied: the TreeView pane takes the shared";
    EXPECT_EQ(f.look.treeLook.settings.firstStrip[drawerMargin], 9);
    // The section font page is reloaded with the new flag, but its values are not written to the
    // look, so the TreeView pane keeps 11 and not the ListView's 22.
    EXPECT_EQ(f.look.treeLook.settings.secondFont[0], 11) << "the section font page is not applied";
    // This page does not follow the switch, yet it takes over the chosen sample, while the
    // drawer's page stays at 0.
    EXPECT_EQ(f.page(SkinPageKind::TabColor, SkinTabKind::Section).chosenView, 1);
    EXPECT_EQ(f.page(SkinPageKind::TabColor, SkinTabKind::Drawer).chosenView, 0) << "the others keep theirs";
    EXPECT_EQ(f.refreshes, 1) << "one refresh at the end, none from the pages applied in between";
}

TEST(SkinSheetModel, BothPanePagesLeaveTheSharedSwitchAlone)
{
    // Applying a Tab Color, Text Colors or Icons page while the panes
    // differ must not turn sharing on and overwrite the TreeView pane.
    for (SkinPageKind kind : { SkinPageKind::TabColor, SkinPageKind::TextColors, SkinPageKind::Icons }) {
        // A new fixture for each kind keeps one page's changes from hiding or causing a failure in
        // the next.
        SheetFixture f;
        const int i = f.index(kind, SkinTabKind::Section);
        CSkinPageState &p = f.sheet.page(i);
        // All three kinds get the same three edits, whichever of them the page shows. The Icons
        // page is the one whose edit is checked in the look.
        p.records[2].color = 0x0A0B0C;
        p.records[2].inactiveText = 0x0D0E0F;
        p.records[2].iconPosition = 6;
        f.sheet.ApplyPage(i);
        // Such a page always carries a shared flag of 1. If ApplyPage copied that into the look as
        // it does for a Background page, this would become 1.
        EXPECT_EQ(f.look.sameForAllViews, 0) << int(kind);
        // A sync of the panes would have put the ListView value 9 here.
        EXPECT_EQ(f.look.treeLook.settings.firstStrip[drawerMargin], 3)
            << int(kind) << ": the TreeView pane's own";
        EXPECT_EQ(f.look.treeLook.settings.firstStrip[drawerBackColor], 0x111111) << int(kind);
        if (kind == SkinPageKind::Icons) {
            EXPECT_EQ(f.look.treeLook.settings.common[sectionIconPosition], 6);
            EXPECT_EQ(f.look.listLook.settings.common[sectionIconPosition], 6) << "both panes alike";
        }
    }
}

TEST(SkinSheetModel, BarPagesAndCaptions)
{
    SheetFixture f;
    const int margins = f.index(SkinPageKind::Margins, SkinTabKind::PageTab);
    // The fixture does not set this value, so it is saved to show afterwards that the filter bar
    // was not touched.
    const pf::i32 filterMargin = f.look.filterBarLook.BandThickness;
    f.sheet.page(margins).records[1].margin = 12;
    f.sheet.ApplyPage(margins);
    EXPECT_EQ(f.look.pageBarLook.BandThickness, 12);
    EXPECT_EQ(f.look.filterBarLook.BandThickness, filterMargin) << "only the page bar";
    EXPECT_EQ(f.sheet.previewViewType, 2) << "the PreView sample shows the page tabs";
    const int filterColor = f.index(SkinPageKind::TabColor, SkinTabKind::Filter);
    // The page is applied without an edit, because only the change of sample from 2 to 1 matters
    // here.
    f.sheet.ApplyPage(filterColor);
    EXPECT_EQ(f.sheet.previewViewType, 1) << "the ListView sample shows the filter tabs";

    const int captions = f.index(SkinPageKind::Captions, SkinTabKind::None);
    CSkinPageState &c = f.sheet.page(captions);
    // The captions page starts out shared, on record 3. Clearing the flag and moving to record 0
    // makes the per-view records 0 to 2 count.
    c.sharedFlag = 0;
    c.currentView = 0;
    // The two edits go to different views, TreeView and ListView, so a mix-up of the records would
    // show.
    c.records[0].painted = 0;
    c.records[1].captions[0].backColor = 0x123456;
    f.sheet.ApplyPage(captions);
    EXPECT_EQ(f.look.sameCaptionForAllViews, 0);
    EXPECT_EQ(f.look.treeCaptionPainted, 0);
    EXPECT_EQ(f.look.viewCaptions[1][0].backColor, 0x123456);
    // This is the rule the background page follows too: while sharing is off, the shared values
    // copy the ListView ones.
    EXPECT_EQ(f.look.allViewsCaption[0].backColor, 0x123456) << "the shared fields take the ListView record";

    c.sharedFlag = 1;
    // With sharing back on, record 3 is the source, and its text colour must reach all three
    // views.
    c.records[3].captions[1].textColor = 0x00FF00;
    f.sheet.ApplyPage(captions);
    for (size_t v = 0; v < 3; ++v)
        EXPECT_EQ(f.look.viewCaptions[v][1].textColor, 0x00FF00) << v;
    EXPECT_EQ(f.look.sameCaptionForAllViews, 1);
}

TEST(SkinSheetModel, BitmapReferencesMoveWithTheAppliedPicture)
{
    CZR_BMPManager store { vrtest::unpromptedServices() };
    // The look finds its pictures through the current store, so the store must be set before the
    // fixture is made. The inner block destroys the fixture, and with it the look, while the store
    // is still current.
    CZR_BMPManager::setCurrentStore(&store);
    const CGuid picture(pf::Guid::fromWords(5, 1, 2, 3));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(store.AddBitmap(picture, pf::image::Dib::fromImage(image, 24), nullptr));
    {
        SheetFixture f;
        const int i = f.index(SkinPageKind::Background, SkinTabKind::Filter);
        f.sheet.page(i).records[1].useBitmap = 1;
        f.sheet.page(i).records[1].bitmap = picture;
        // The count is taken after the page's record is filled in and before it is applied, so the
        // difference is what applying adds, whatever was held already.
        const int before = store.GetBitmapRefCount(picture);
        f.sheet.ApplyPage(i);
        EXPECT_EQ(store.GetBitmapRefCount(picture), before + 1) << "the filter bar holds it";
        // Applying the same picture again must release the old reference as it takes the new one,
        // or the count would grow with each apply.
        f.sheet.ApplyPage(i);
        EXPECT_EQ(store.GetBitmapRefCount(picture), before + 1) << "applied again, still one";
    }
    // The store is local to this test, so the global pointer has to be cleared before it goes out
    // of scope, or later tests would use a dangling pointer.
    CZR_BMPManager::setCurrentStore(nullptr);
}
