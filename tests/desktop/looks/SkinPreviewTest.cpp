// The skin preview: its miniature panel with the three samples (each built
// once), the captions it paints active or inactive, the looks it takes,
// the button row; and how a skin's pages show, refresh, place and hide it.
// Offscreen, controls found by id.

#include "tests/support/GTestQt.h"
#include "tests/support/TestFiles.h"

#include "desktop/content/ui/SkinEditor.h"
#include "desktop/controls/CtrlPeSplitter.h"
#include "desktop/controls/CtrlPeTab2D.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/looks/SkinFields.h"
#include "desktop/looks/ZRO_Skin.h"
#include "desktop/looks/ui/DP_SkinPage.h"
#include "desktop/looks/ui/DlgSkinSample.h"
#include "desktop/looks/ui/WndSampleTabbedView.h"
#include "desktop/looks/ui/Wnd_WEBSamplePage.h"
#include "desktop/panels/ui/WndViewFrame.h"
#include "platform/registry/Profile.h"
#include "platform/ui/ControlId.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace skinfield;

namespace {

// Checks the skin preview first alone and then beside a skin's pages. PreviewFixture sets the
// preview's public flags, looks and captions by hand; these take effect with the next
// SetSampleType, also when the kind stays the same. SheetWithPreview ties a skin, its editor and a
// tab dialog together, so that an edit goes from the page through ApplyPage into the skin and on
// to the preview. The remembered page, the tree item count and the stored preview place are
// static, so the tests that depend on them set them up first.
struct PreviewFixture
{
    CDlgSkinSample dialog { nullptr, false };
    // In each pair index 0 is the active look and index 1 the inactive one. This pair serves all
    // views when sameCaption is on.
    std::array<CCaptionLook, 2> shared { CCaptionLook::Default(true), CCaptionLook::Default(false) };
    // One pair for each sample kind, indexed by the kind.
    std::array<std::array<CCaptionLook, 2>, 3> views {};

    PreviewFixture()
    {
        for (size_t v = 0; v < 3; ++v) {
            views[v] = shared;
            // Gives 0x100000, 0x200000 and 0x300000 for the three views.
            views[v][0].backColor = 0x100000 * int(v + 1); // active back colour tells the view apart
        }
        // Slot 0 is the shared caption and slots 1 to 3 belong to the kinds 0 to 2, hence the v +
        // 1 below. The captions get pointers into the fixture's arrays, so the arrays must stay in
        // place while the preview draws.
        dialog.captions[0] = { true, 17, true, shared.data() };
        for (size_t v = 0; v < 3; ++v)
            dialog.captions[v + 1] = { true, 17, true, views[v].data() };
        EXPECT_TRUE(dialog.Create());
        dialog.resize(400, 300);
        dialog.show();
        QApplication::processEvents();
    }
    QPushButton *button(int id) { return pf::ui::findControl<QPushButton>(&dialog, id); }
    // Reads the active look of pane 0 whether or not the pane is active at the moment, so a test
    // need not press Active first.
    pf::u32 activeBack() const { return dialog.splitter()->look(0, true).background; }
};

} // namespace

TEST(SkinPreview, StartsInactiveAndBuildsEachSampleOnce)
{
    PreviewFixture f;
    EXPECT_TRUE(f.button(CDlgSkinSample::InactiveId)->isChecked());
    EXPECT_FALSE(f.button(CDlgSkinSample::ActiveId)->isChecked());
    EXPECT_EQ(f.dialog.sampleKind(), CDlgSkinSample::None);

    // The first request for a kind builds its sample. The pointer read below is kept, to prove
    // later that the sample was not built again.
    f.dialog.SetSampleType(CDlgSkinSample::TreeView);
    EXPECT_EQ(f.dialog.splitter()->activePane(), -1) << "the pane caption is drawn inactive";
    CCtrlPeTab2D *tree = f.dialog.treeHost()->GetControl();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->objectName(), QStringLiteral("100"));
    EXPECT_EQ(f.dialog.viewFrame()->view(), tree);
    EXPECT_EQ(f.dialog.viewFrame()->windowTitle(), QStringLiteral("TreeView sample"));
    // Two drawers "C 1", "C 2", each with the sections "N 1" and "N 2".
    ASSERT_EQ(f.dialog.treeHost()->GetRowCount(), 2);
    // Indexes start at 0 and captions at 1: row 1 reads C 2, and tab 1 of row 0 reads N 2.
    EXPECT_EQ(tree->GetRowText(1), QStringLiteral("C 2"));
    EXPECT_EQ(tree->GetTabText(0, 1), QStringLiteral("N 2"));

    f.dialog.SetSampleType(CDlgSkinSample::ListView);
    CCtrlPeTab2D *list = f.dialog.listHost()->GetControl();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->objectName(), QStringLiteral("101"));
    // The tree is only hidden, which is what lets it come back below.
    EXPECT_FALSE(tree->isVisible());
    EXPECT_EQ(f.dialog.viewFrame()->windowTitle(), QStringLiteral("ListView sample"));
    auto *tabbed = qobject_cast<CWndSampleTabbedView *>(f.dialog.listHost()->GetTabWindow(1, 1));
    ASSERT_NE(tabbed, nullptr) << "each section holds a list with filter tabs";
    // Row and tab are packed into one number, 16 bits apart: for row 1 and tab 1 that is 65536 + 1
    // = 65537.
    EXPECT_EQ(tabbed->objectName(), QString::number(1 << 16 | 1));

    f.dialog.SetSampleType(CDlgSkinSample::TreeView);
    EXPECT_EQ(f.dialog.treeHost()->GetControl(), tree) << "the same tree host again";
    EXPECT_TRUE(tree->isVisible());

    f.dialog.SetSampleType(CDlgSkinSample::PreView);
    ASSERT_NE(f.dialog.webSample(), nullptr);
    EXPECT_EQ(f.dialog.viewFrame()->view(), f.dialog.webSample());
    EXPECT_EQ(f.dialog.viewFrame()->windowTitle(), QStringLiteral("PreView sample"));
    EXPECT_EQ(f.dialog.listHost()->GetControl(), list) << "kept while another kind shows";
}

TEST(SkinPreview, FilterAndPageTabsFollowTheirFlags)
{
    PreviewFixture f;
    // Set before SetSampleType, which is the call that carries the flags and looks into the
    // sample.
    f.dialog.showFilterTabs = false;
    f.dialog.filterBarLook.Style = 0; // a strip on top
    f.dialog.filterBarLook.BandThickness = 6;
    f.dialog.SetSampleType(CDlgSkinSample::ListView);
    // Two drawers with two sections make four pages. Each has a tab control of its own, so all
    // four are checked and not just the one in front.
    for (int row = 0; row < 2; ++row)
        for (int tab = 0; tab < 2; ++tab) {
            auto *view = qobject_cast<CWndSampleTabbedView *>(f.dialog.listHost()->GetTabWindow(row, tab));
            ASSERT_NE(view, nullptr);
            EXPECT_FALSE(view->tabs().tabsShown());
            EXPECT_EQ(view->content()->geometry(), view->rect()) << "the list takes the whole page";
            EXPECT_EQ(view->tabs().margin(), 6) << "the filter-bar look reached every page";
        }
    f.dialog.showPageTabs = false;
    f.dialog.SetSampleType(CDlgSkinSample::PreView);
    EXPECT_FALSE(f.dialog.webSample()->tabs().tabsShown());
    f.dialog.showPageTabs = true;
    // The sample exists already and the kind is unchanged; the call must still apply the new flag.
    f.dialog.SetSampleType(CDlgSkinSample::PreView);
    EXPECT_TRUE(f.dialog.webSample()->tabs().tabsShown());
}

TEST(SkinPreview, CaptionsOfEachViewOrTheSharedOne)
{
    PreviewFixture f;
    for (int kind = 0; kind < 3; ++kind) {
        // Each kind is shown twice, first with its own caption and then with the shared one, so
        // the second call has to replace a look that is already in use.
        f.dialog.sameCaption = false;
        f.dialog.SetSampleType(kind);
        EXPECT_EQ(f.activeBack(), pf::u32(f.views[size_t(kind)][0].backColor)) << kind;
        EXPECT_TRUE(f.dialog.splitter()->usesLook(0));
        f.dialog.sameCaption = true;
        f.dialog.SetSampleType(kind);
        EXPECT_EQ(f.activeBack(), pf::u32(f.shared[0].backColor))
            << "all views show the shared look " << kind;
    }
    // A fixed caption height is the pane's own.
    f.dialog.captions[0] = { false, 40, true, f.shared.data() };
    // The loop left sameCaption on, so slot 0 is the one that counts. Its first member is now
    // false, which makes the 40 the pane's own height.
    f.dialog.SetSampleType(CDlgSkinSample::TreeView);
    EXPECT_EQ(f.dialog.splitter()->panes[0]->captionHeight, 40);
    // Not painted: the palette's captions.
    f.dialog.captions[0].painted = false;
    f.dialog.SetSampleType(CDlgSkinSample::TreeView);
    EXPECT_FALSE(f.dialog.splitter()->usesLook(0));
}

TEST(SkinPreview, ActiveKeepsThePaneActiveUntilInactive)
{
    PreviewFixture f;
    f.dialog.SetSampleType(CDlgSkinSample::TreeView);
    // A window of its own that can take the focus away from the preview.
    QLineEdit elsewhere;
    elsewhere.show();
    elsewhere.setFocus();
    QTest::mouseClick(f.button(CDlgSkinSample::ActiveId), Qt::LeftButton);
    EXPECT_TRUE(f.dialog.isActive());
    EXPECT_EQ(f.dialog.splitter()->activePane(), 0);
    elsewhere.setFocus();
    // Lets the change of focus arrive, so that the next check sees its effect, if it had one.
    QApplication::processEvents();
    EXPECT_EQ(f.dialog.splitter()->activePane(), 0) << "stays active with the focus elsewhere";
    QTest::mouseClick(f.button(CDlgSkinSample::InactiveId), Qt::LeftButton);
    EXPECT_FALSE(f.dialog.isActive());
    // -1 stands for no active pane.
    EXPECT_EQ(f.dialog.splitter()->activePane(), -1);
}

TEST(SkinPreview, LooksAndBorderStylesReachTheSample)
{
    PreviewFixture f;
    // A reference into the dialog's own look, so the writes below need no copying back.
    CSkinSettings &s = f.dialog.treeLook.settings;
    // Fills the strips with a new skin's values first; called after the three lines below, it
    // could overwrite them.
    SetNewSkinStrips(s);
    // The three values come back from the control under other names: rowActiveColor,
    // tabInactiveColor and pageMarginX.
    s.firstStrip[strip::drawerBackColor] = 0x123456;
    s.secondStrip[second::sectionInactiveColor] = 0x654321;
    s.firstStrip[strip::borderWidthH] = 7;
    // Styles 3 and 4 give the same raised panel.
    struct Case
    {
        int style;
        int shape;
        int shadow;
    } cases[] = {
        { 0, QFrame::NoFrame, QFrame::Plain },
        { 1, QFrame::Box, QFrame::Plain },
        { 2, QFrame::Panel, QFrame::Sunken },
        { 3, QFrame::Panel, QFrame::Raised },
        { 4, QFrame::Panel, QFrame::Raised },
    };
    // All styles go through the same tree sample, so each new style has to reach pages that
    // already exist.
    for (const Case &c : cases) {
        f.dialog.treeBorderStyle = c.style;
        f.dialog.SetSampleType(CDlgSkinSample::TreeView);
        CtrlTab2DAppearance a;
        f.dialog.treeHost()->GetControl()->GetAppearance(&a);
        EXPECT_EQ(a.rowActiveColor, 0x123456);
        EXPECT_EQ(a.tabInactiveColor, 0x654321);
        EXPECT_EQ(a.pageMarginX, 7);
        // Releases what GetAppearance handed out, once the values have been read.
        a.releaseRefs();
        auto *page = qobject_cast<QFrame *>(f.dialog.treeHost()->GetTabWindow(1, 0));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->frameShape(), c.shape) << c.style;
        EXPECT_EQ(page->frameShadow(), c.shadow) << c.style;
    }
}

TEST(SkinPreview, ButtonRowAndHide)
{
    // The widths fit three buttons sharing the row less four gaps of 5, with 75 as the most for
    // each: (245 - 20) / 3 = 75, (244 - 20) / 3 = 74 rounded down and (200 - 20) / 3 = 60. A width
    // of 400 would give 126 and is cut to 75.
    struct Case
    {
        int width, expected;
    } cases[] = { { 400, 75 }, { 245, 75 }, { 244, 74 }, { 200, 60 } };
    for (const Case &c : cases)
        EXPECT_EQ(CDlgSkinSample::ButtonWidth(c.width), c.expected) << c.width;

    PreviewFixture f;
    f.dialog.resize(200, 200);
    QApplication::processEvents();
    QPushButton *hide = f.button(CDlgSkinSample::HideId);
    EXPECT_EQ(hide->width(), 60);
    // QRect::right() is the last column inside the rectangle, one less than left plus width. With
    // a margin of 5 that makes 194.
    EXPECT_EQ(hide->geometry().right(), 200 - 5 - 1);
    // The left margin, the first button and one gap put the second button at 70.
    EXPECT_EQ(f.button(CDlgSkinSample::ActiveId)->x(), 5 + 60 + 5);
    EXPECT_EQ(f.dialog.splitter()->height(), 200 - hide->height() - 6);
    // Hide with no callback does nothing; with one it is told.
    QTest::mouseClick(hide, Qt::LeftButton);
    EXPECT_TRUE(f.dialog.isVisible());
    int closed = 0;
    f.dialog.closedCallback = [&closed] { ++closed; };
    QTest::mouseClick(hide, Qt::LeftButton);
    // Only the second click counts, since the first came before the callback was set.
    EXPECT_EQ(closed, 1);
}

// ---- a skin's pages and the preview

namespace {

// A skin with its editor and pages in a real tab dialog. It runs on a program profile of its own
// in a temporary folder, so the stored preview place neither depends on earlier settings nor
// changes them.
struct SheetWithPreview
{
    vrtest::TempDir tmp;
    std::unique_ptr<pf::Registry> registry;
    // The profile that was in force before, kept so that the destructor can put it back.
    std::unique_ptr<pf::Profile> oldProfile;
    CZRO_Skin skin;
    CCtrlTab2DDlg dialog;
    // Held by pointer so that a test can put another editor in its place. The callbacks capture
    // the fixture and look the pointer up at each call, so they reach whichever editor is current.
    std::unique_ptr<CSkinEditor> editor;

    SheetWithPreview()
    {
        registry = std::make_unique<pf::Registry>(tmp.file(QStringLiteral("reg")));
        oldProfile = pf::Profile::replaceProgram(
            std::make_unique<pf::Profile>(*registry, QStringLiteral("Corvana"), QStringLiteral("Test")));
        dialog.ModifiedCallback
            = [this](void *, CCtrlTab2DDlgPage *page) { return editor->ApplyPage(page) ? 1 : 0; };
        dialog.PageActivateCallback = [this](void *, CCtrlTab2DDlgPage *page, bool shown) {
            // The dialog is wired and shown before the editor exists, and it outlives the editor
            // in the destructor, hence the test for null.
            if (editor)
                editor->OnPageNotify(page, shown);
        };
        dialog.move(100, 100);
        dialog.resize(700, 520);
        dialog.show();
        editor = std::make_unique<CSkinEditor>(nullptr, &skin);
        editor->CreatePages(&dialog);
    }
    ~SheetWithPreview()
    {
        if (editor)
            editor->ReleasePages(&dialog);
        // The editor goes before the old profile returns, so whatever it may still store lands in
        // the test's profile. That profile is then handed back by replaceProgram and destroyed at
        // once, before the registry it was made on.
        editor.reset();
        pf::Profile::replaceProgram(std::move(oldProfile));
    }
    // Goes to a page as a click on its tabs would and returns it. The result is null when the
    // active page is not a skin page.
    CDP_SkinPage *show(int row, int tab)
    {
        dialog.container()->SelectTab(row, tab);
        QApplication::processEvents();
        return qobject_cast<CDP_SkinPage *>(dialog.GetActivePage());
    }
    // Looks only in the active page, and the toggle has a different id on different pages, so
    // show() must come first with the page that fits the id.
    QPushButton *toggle(int id) { return pf::ui::findControl<QPushButton>(dialog.GetActivePage(), id); }
};

} // namespace

TEST(SkinSheetPreview, TheToggleShowsItBesideTheDialogAndHideRemembersWhere)
{
    SheetWithPreview f;
    f.show(3, 0); // Drawers, Background
    QPushButton *toggle = f.toggle(5130);
    ASSERT_NE(toggle, nullptr);
    ASSERT_TRUE(toggle->isEnabled());
    QTest::mouseClick(toggle, Qt::LeftButton);
    CDlgSkinSample *preview = f.editor->previewWindow();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Skin Preview"));
    // The preview starts in the column after the dialog's last one, but no further right than its
    // own width of 300 allows. If the frame ended at column 799 on a screen 800 wide, 800 would be
    // cut to 500.
    const int screenWidth = f.dialog.screen()->availableGeometry().width();
    EXPECT_EQ(preview->x(), std::min(f.dialog.frameGeometry().right() + 1, screenWidth - 300))
        << "right of the dialog, inside the screen";
    EXPECT_EQ(preview->width(), 300);
    EXPECT_EQ(preview->sampleKind(), CDlgSkinSample::ListView) << "shared settings: the ListView sample";

    // Another page shows the same state of the toggle.
    f.show(3, 3);
    // This is another button on another page, so its state must come from the preview and not from
    // the click.
    EXPECT_TRUE(f.toggle(5110)->isChecked());

    // Hide: the toggle comes up, the place is kept in the profile.
    preview->move(40, 50);
    QTest::mouseClick(pf::ui::findControl<QPushButton>(preview, CDlgSkinSample::HideId), Qt::LeftButton);
    EXPECT_FALSE(preview->isVisible());
    EXPECT_FALSE(f.toggle(5110)->isChecked());
    // Asked of the class and not of the editor: the shown state is shared by all skins' editors.
    EXPECT_FALSE(CSkinEditor::previewShown());
    const QRect stored = CSkinEditor::storedPreviewRect();
    EXPECT_EQ(stored.topLeft(), QPoint(40, 50));
    EXPECT_EQ(stored.width(), 300);
}

TEST(SkinSheetPreview, AStoredPlaceOffTheScreenIsPulledBack)
{
    SheetWithPreview f;
    // Stored before the preview is first opened, since opening is what reads it. The left edge of
    // -50 must become 0, the width of 400 must become 300, and the top of 20, which fits, must
    // stay.
    CSkinEditor::storePreviewRect(QRect(-50, 20, 400, 200));
    f.show(3, 0);
    QTest::mouseClick(f.toggle(5130), Qt::LeftButton);
    CDlgSkinSample *preview = f.editor->previewWindow();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->x(), 0);
    EXPECT_EQ(preview->width(), 300);
    EXPECT_EQ(preview->y(), 20);
}

TEST(SkinSheetPreview, AChangeOnAPageShowsAtOnceAndPagesPickTheirSample)
{
    SheetWithPreview f;
    f.skin.look().sameForAllViews = 1;
    // The look was changed directly in the skin, so the pages are filled again to agree with it.
    f.editor->sheet().FillPages();
    CDP_SkinPage *page = f.show(3, 0);
    f.editor->ShowPreview(true);
    CDlgSkinSample *preview = f.editor->previewWindow();
    ASSERT_NE(preview, nullptr);
    // Changes the page's state as an edit would. The skin and the preview learn of it only through
    // ApplyPage.
    page->state().records[2].color = 0x00336699;
    f.editor->ApplyPage(page);
    CtrlTab2DAppearance a;
    // The settings are shared by all views, so the ListView sample is the one showing and the one
    // to read.
    preview->listHost()->GetControl()->GetAppearance(&a);
    EXPECT_EQ(a.rowActiveColor, 0x00336699) << "the drawer background in the preview";
    a.releaseRefs();

    struct Case
    {
        int row, tab, kind;
    } cases[] = {
        { 5, 0, CDlgSkinSample::ListView }, // Filters: the filter tabs sit in the ListView
        { 6, 2, CDlgSkinSample::PreView }, // Page-Tabs: the PreView sample
        { 4, 1, CDlgSkinSample::ListView }, // Sections, Tab Color: shared
    };
    // The preview stays open throughout; going to a page is enough to change its sample.
    for (const Case &c : cases) {
        f.show(c.row, c.tab);
        EXPECT_EQ(preview->sampleKind(), c.kind) << c.row << "/" << c.tab;
    }
    // A colour of the page bar reaches the PreView sample's strip band.
    CDP_SkinPage *bar = f.show(6, 0);
    bar->state().records[1].color = 0x00112233;
    f.editor->ApplyPage(bar);
    EXPECT_EQ(preview->sampleKind(), CDlgSkinSample::PreView);
    EXPECT_EQ(f.skin.look().pageBarLook.ActiveBackColor, 0x00112233);
}

TEST(SkinSheetPreview, TheNextSkinTakesThePagesAndThePreview)
{
    // Before the sheet: its editor shows this skin until the sheet goes.
    CZRO_Skin second;
    SheetWithPreview f;
    f.show(3, 0);
    f.editor->ShowPreview(true);
    CDlgSkinSample *preview = f.editor->previewWindow();
    ASSERT_NE(preview, nullptr);
    // Index 1 is the list view and index 0 its active look. Separate captions and a painted list
    // caption are both needed for this colour to show.
    second.look().viewCaptions[1][0].backColor = 0x0000FF;
    second.look().sameCaptionForAllViews = 0;
    second.look().listCaptionPainted = 1;
    auto next = std::make_unique<CSkinEditor>(nullptr, &second);
    // The old editor must still be alive here, because the pages and the open preview are taken
    // from it.
    next->TakeOverPages(f.editor.get());
    // Destroys the old editor. From now on the dialog's callbacks and the fixture's destructor
    // work with the new one.
    f.editor = std::move(next);
    EXPECT_EQ(f.editor->previewWindow(), preview) << "the open preview stays";
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->splitter()->look(0, true).background, 0x0000FFu) << "now the second skin";
    std::array<CCaptionLook, 2> pair {};
    // The caption pair can also be read back through the editor, with the active look first again.
    EXPECT_TRUE(f.editor->CopyPreviewCaption(pair));
    EXPECT_EQ(pair[0].backColor, 0x0000FF);
}

TEST(SkinSheetPages, OnePageRowsHideTheTabStrip)
{
    SheetWithPreview f;
    // Row 4 comes last on purpose: after row 7 has hidden the strip, it has to appear again.
    struct Case
    {
        int row;
        bool stripShown;
    } cases[] = { { 0, false }, { 1, false }, { 2, false }, { 3, true }, { 7, false }, { 4, true } };
    for (const Case &c : cases) {
        f.show(c.row, 0);
        EXPECT_EQ(f.dialog.container()->tabStrip()->isVisible(), c.stripShown) << "row " << c.row;
    }
}

TEST(SkinSheetPages, TheRememberedPageHoldsWhileSkinsAreListed)
{
    // The remembered page is static and may be left from an earlier test.
    CSkinEditor::ForgetRememberedPage();
    // Counts one skin as listed in a tree; the page is remembered only while that count is above
    // zero.
    CSkinEditor::OnTreeItemAdded();
    {
        SheetWithPreview f;
        // The fixture ends right after this, so the page has to outlive its dialog and editor.
        f.show(4, 3); // Sections, Text Font
    }
    {
        SheetWithPreview f;
        // Starts at -1, which is no page, so an index that was not written fails the checks. No
        // page is chosen here: the constructor alone must have restored it.
        int row = -1, tab = -1;
        f.dialog.GetActivePageIndex(&row, &tab);
        EXPECT_EQ(row, 4);
        EXPECT_EQ(tab, 3);
    }
    // Takes the last listed skin away again, which must drop the remembered page before the next
    // sheet opens.
    CSkinEditor::OnTreeItemRemoved();
    EXPECT_EQ(CSkinEditor::treeItemCount(), 0);
    SheetWithPreview f;
    int row = -1, tab = -1;
    f.dialog.GetActivePageIndex(&row, &tab);
    EXPECT_EQ(row, 0) << "no tree shows skins: the first tab";
    EXPECT_EQ(tab, 0);
}

// A picture of the preview beside the sheet for the developer to look at:
// written only when VR_SHOTS_DIR names a folder.
TEST(SkinSheetPreviewShots, SavesTheSheetWithItsPreviewWhenAsked)
{
    const QString folder = qEnvironmentVariable("VR_SHOTS_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "VR_SHOTS_DIR not set";
    SheetWithPreview f;
    f.show(3, 0);
    // The window server has placed and sized the sheet before the preview goes beside it.
    QTest::qWait(300);
    f.editor->ShowPreview(true);
    CDlgSkinSample *preview = f.editor->previewWindow();
    ASSERT_NE(preview, nullptr);
    for (int kind = 0; kind < 3; ++kind) {
        // Choosing the view on the sheet does not redraw anything yet; RefreshPreview brings it to
        // the window.
        f.editor->sheet().previewViewType = kind;
        f.editor->RefreshPreview();
        QApplication::processEvents();
        EXPECT_TRUE(preview->grab().save(folder + QStringLiteral("/looks-skin-preview-%1.png").arg(kind)));
    }
    QTest::mouseClick(pf::ui::findControl<QPushButton>(preview, CDlgSkinSample::ActiveId), Qt::LeftButton);
    // Lets the active caption be painted before the picture is taken.
    QApplication::processEvents();
    EXPECT_TRUE(preview->grab().save(folder + QStringLiteral("/looks-skin-preview-active.png")));
    // The sheet and the preview beside it, as the screen shows them.
    f.show(4, 0);
    QTest::qWait(300); // placed by the window server: nothing signals it
    // The smallest rectangle that holds both windows with their frames, in screen coordinates.
    const QRect both = f.dialog.frameGeometry().united(preview->frameGeometry());
    // Window 0 stands for the whole screen. Grabbing a single widget would leave out the other
    // window and the frames.
    EXPECT_TRUE(f.dialog.screen()
                    ->grabWindow(0, both.x(), both.y(), both.width(), both.height())
                    .save(folder + QStringLiteral("/looks-skin-sheet-with-preview.png")));
}
