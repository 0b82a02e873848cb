// The export wizard's skin, filter group and filter pages: the state picture
// of every row (2 not chosen, 3 chosen, 5 exported because chosen objects
// use it), clicks and select all leaving the yellow rows alone, the skin
// page's used-skins box, a group's filters listed under it and its choice
// making them yellow on the filter page, and where Next and Back lead.
// VR_SHOT_DIR=<dir> saves a picture of the skin page with a yellow row.

#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/controls/CtrlImageListBox.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"
#include "desktop/exchange/ui/ExportWizardPages.h"
#include "desktop/looks/ZRO_Skin.h"
#include "desktop/looks/ZRO_SkinManager.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/objects/IObjectIconStore.h"
#include "desktop/search/ZRO_Filter.h"
#include "desktop/search/ZRO_FilterGroup.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "tests/support/TestDesktopServices.h"
#include "tests/support/WaitFor.h"

#include <QApplication>
#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks the export wizard's object pages against a small real desktop, without running the wizard
// itself. SetUp fills the managers, syncs the manager's working export template with them and
// marks one skin as used; a test then opens pages on that manager and compares the row codes that
// states() collects. The pages share the working template, so a choice made on one page shows on
// another once that one is activated. Steps inside a test build on the state left by the steps
// before, so reordering them changes the expected codes.
class ObjectPages : public ::testing::Test
{
protected:
    // The order matters: the objects are made first, then handed over with setDesktop, and only
    // then does the template sync. The use count comes last because it is set on an entry the sync
    // made. "Docs" is in the group and "Pics" is not, which lets the filter checks tell a used
    // filter from an unused one.
    void SetUp() override
    {
        for (const char *name : { "Blue", "Green" }) {
            CZRO_Skin *skin = skins->NewSkin(INSERT_LAST, nullptr);
            ASSERT_TRUE(skin);
            skin->SetName(QString::fromLatin1(name), true);
        }
        docs = filters->AddFilter(QStringLiteral("Docs"));
        pics = filters->AddFilter(QStringLiteral("Pics"));
        group = filters->AddGroup(QStringLiteral("Mine"));
        group->SetFilters({ docs->objectGuid() });
        images.Create(16, 16, 32, 32, 33, 0, 10);
        manager.setDesktop({ cabinets, skins, filters, &images, &bitmaps, {}, {}, {}, {} });
        CExportTemplate &t = manager.workingExportTemplate();
        t.setDesktop(manager.desktop());
        t.AttachToManager(&manager);
        ASSERT_TRUE(t.SyncWithDesktop());
        // The use count below is written through skins[0], so a wrong size has to stop the setup
        // here.
        ASSERT_EQ(t.skins.size(), 2u);
        // "Blue" is used by a chosen cabinet.
        t.skins[0].useCount = 1;
    }
    // The three managers are created with new in the member initialisers and are released here;
    // images and bitmaps are plain members and go with the fixture.
    void TearDown() override
    {
        CZRO_BaseObject::deleteOwned(skins);
        CZRO_BaseObject::deleteOwned(filters);
        CZRO_BaseObject::deleteOwned(cabinets);
    }
    // Does the wizard's part for one page: the manager is set first because the page reads its
    // objects through it, then the page is initialised and activated.
    template <typename Page> void open(Page &page)
    {
        page.m_pManager = &manager;
        page.OnInitDialog();
        page.OnSetActive();
    }
    // One code per row in row order, so a single comparison also catches a missing or extra row. {
    // 5, 2 } means Blue is yellow and Green is not chosen.
    static QList<int> states(const CWP_E_ObjectList &page)
    {
        QList<int> codes;
        for (int i = 0; i < page.rowCount(); ++i)
            codes << page.stateOf(i);
        return codes;
    }

    // Declared before manager, which takes it in its constructor: members are initialised in
    // declaration order.
    TestDesktopServices services;
    CZRO_ExportImportManager manager { services };
    CZRO_SkinManager *skins = new CZRO_SkinManager(vrtest::unpromptedServices());
    CZRO_FilterManager *filters = new CZRO_FilterManager(vrtest::unpromptedServices());
    CZRO_CabinetManager *cabinets = new CZRO_CabinetManager(vrtest::unpromptedServices());
    CZR_Images images;
    CZR_BMPManager bitmaps { vrtest::unpromptedServices() };
    CZRO_Filter *docs = nullptr;
    CZRO_Filter *pics = nullptr;
    CZRO_FilterGroup *group = nullptr;
};

} // namespace

TEST_F(ObjectPages, SkinRowsAndTheUsedSkinsBox)
{
    CWP_E_06_SelSkins page;
    open(page);
    ASSERT_EQ(page.rowCount(), 2);
    EXPECT_EQ(page.list()->topLevelItem(0)->text(0), QStringLiteral("Blue"));
    struct Case
    {
        const char *step;
        std::function<void()> act;
        QList<int> codes;
    };
    // The steps run on one page and add up. Ctrl+S turns Green to 3 and also sets Blue's own
    // choice, hidden under the 5; Space takes back Green only. That is why Blue reads 3 once the
    // box is off, and 2 after one more click.
    const Case cases[] = {
        { "at first", [] {}, { 5, 2 } },
        { "a yellow row clicked", [&] { page.ToggleRow(0); }, { 5, 2 } },
        { "the other row clicked", [&] { page.ToggleRow(1); }, { 5, 3 } },
        { "deselect all", [&] { page.SelectAll(false); }, { 5, 2 } },
        { "Ctrl+S", [&] { QTest::keyClick(page.list(), Qt::Key_S, Qt::ControlModifier); }, { 5, 3 } },
        { "Space on the second row",
            [&] {
                // Space acts on the current row, so Green has to be made current before the key is
                // sent.
                page.list()->setCurrentItem(page.list()->topLevelItem(1));
                QTest::keyClick(page.list(), Qt::Key_Space);
            },
            { 5, 2 } },
        // Select all chose the yellow row too: without the box it reads chosen.
        { "used skins off", [&] { page.findChild<QCheckBox *>(QStringLiteral("5704"))->click(); }, { 3, 2 } },
        { "the first row clicked now", [&] { page.ToggleRow(0); }, { 2, 2 } },
    };
    for (const Case &c : cases) {
        c.act();
        EXPECT_EQ(states(page), c.codes) << c.step;
    }
    // Read from the template and not from the page, to show that the box and the clicks reach the
    // stored settings.
    EXPECT_FALSE(manager.workingExportTemplate().GetExportUsedSkins());
    EXPECT_EQ(manager.workingExportTemplate().skins[0].selected, 0) << "chosen by Ctrl+S, then cleared";
    EXPECT_EQ(page.OnWizardNext(), ExportPage::SelFilterGroups);
    EXPECT_EQ(page.OnWizardBack(), ExportPage::SelCabinets);
    if (const QByteArray dir = qgetenv("VR_SHOT_DIR"); !dir.isEmpty()) {
        // The steps above left the box off; this click turns it on again so that the picture has
        // its yellow row. It changes the template, so it comes after the checks.
        page.findChild<QCheckBox *>(QStringLiteral("5704"))->click();
        page.resize(600, 400);
        page.show();
        QApplication::processEvents();
        page.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/export-skins.png"));
    }
}

// Skin, filter group, group member and filter rows show their objects'
// icons from the desktop's icon store.
TEST_F(ObjectPages, RowsShowTheirObjectsIcons)
{
    // Both sizes get one solid colour, so the middle pixel identifies the icon whichever size is
    // drawn.
    QImage small(16, 16, QImage::Format_ARGB32), large(32, 32, QImage::Format_ARGB32);
    small.fill(qRgb(10, 200, 30));
    large.fill(qRgb(10, 200, 30));
    ASSERT_TRUE(images.AddIcon(CGuid(7), small, large, nullptr, false));
    // The accessor is static and its lambda holds this fixture, so it has to be cleared before
    // images is destroyed.
    CZRO_BaseObject::SetIconStoreAccessor([this]() -> IObjectIconStore * { return &images; });
    skins->children().front()->SetIconGuid(CGuid(7));
    group->SetIconGuid(CGuid(7));
    docs->SetIconGuid(CGuid(7));
    CWP_E_06_SelSkins skinPage;
    CWP_E_07_SelFilterGroups groupPage;
    CWP_E_08_SelFilters filterPage;
    open(skinPage);
    open(groupPage);
    open(filterPage);
    const struct
    {
        const char *list;
        CCtrlOXTreeEx *tree;
    } lists[] = { { "skins", skinPage.list() }, { "filter groups", groupPage.list() },
        { "filters in the group", groupPage.filterList() }, { "filters", filterPage.list() } };
    // Only the first row is looked at: Blue, Mine, Docs and Docs again, the objects given icon 7
    // above.
    for (const auto &l : lists) {
        ASSERT_GT(l.tree->topLevelItemCount(), 0) << l.list;
        const QImage icon = l.tree->topLevelItem(0)->icon(0).pixmap(16, 16).toImage();
        ASSERT_FALSE(icon.isNull()) << l.list;
        EXPECT_EQ(QColor(icon.pixel(8, 8)), QColor(10, 200, 30)) << l.list;
    }
    if (const QByteArray dir = qgetenv("VR_SHOT_DIR"); !dir.isEmpty()) {
        groupPage.resize(600, 400);
        groupPage.show();
        QApplication::processEvents();
        groupPage.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/export-groups-icons.png"));
    }
    CZRO_BaseObject::SetIconStoreAccessor({});
}

TEST_F(ObjectPages, AChosenGroupMakesItsFiltersYellow)
{
    CWP_E_07_SelFilterGroups groups;
    open(groups);
    ASSERT_EQ(groups.rowCount(), 1);
    EXPECT_EQ(states(groups), QList<int>({ 2 }));
    ASSERT_EQ(groups.filterList()->topLevelItemCount(), 1);
    EXPECT_EQ(groups.filterList()->topLevelItem(0)->text(0), QStringLiteral("Docs"));
    // The choice is stored in the shared template, which is how the filter page opened next finds
    // Docs in use.
    groups.ToggleRow(0);
    EXPECT_EQ(states(groups), QList<int>({ 3 }));

    CWP_E_08_SelFilters list;
    open(list);
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(states(list), QList<int>({ 5, 2 })) << "Docs is used by the chosen group";
    list.SelectAll(true);
    EXPECT_EQ(states(list), QList<int>({ 5, 3 }));
    list.SelectAll(false);
    EXPECT_EQ(states(list), QList<int>({ 5, 2 }));
    groups.SelectAll(false);
    // The group was cleared on the other page, so the filter page is activated again before its
    // codes are read.
    list.OnSetActive();
    EXPECT_EQ(states(list), QList<int>({ 2, 2 }));
    EXPECT_EQ(list.OnWizardBack(), ExportPage::SelFilterGroups);
    // The list page is not reopened after this, so its next Back answer shows that the target is
    // worked out at the call.
    filters->RemoveGroup(group);
    EXPECT_EQ(list.OnWizardBack(), ExportPage::SelSkins) << "no groups: back to the skins";
    CWP_E_06_SelSkins skinPage;
    // Setting the manager is enough for Next; the page is not initialised here.
    skinPage.m_pManager = &manager;
    EXPECT_EQ(skinPage.OnWizardNext(), ExportPage::SelFilters);
    CWP_E_05_SelFiles files;
    EXPECT_EQ(files.OnWizardNext(), ExportPage::SelSkins);
    EXPECT_EQ(files.OnWizardBack(), ExportPage::SelCabinets);
}

TEST_F(ObjectPages, AClickOnTheStatePictureTogglesAndOneOnTheNameDoesNot)
{
    CWP_E_06_SelSkins page;
    open(page);
    page.resize(600, 400);
    page.show();
    // The row rectangles used below need a page that is shown and laid out.
    ASSERT_TRUE(vrtest::waitUntil([&] { return page.list()->viewport()->isVisible(); }));
    // Green is used because a click on yellow Blue would change nothing.
    QTreeWidgetItem *green = page.list()->topLevelItem(1);
    const QRect row = page.list()->visualItemRect(green);
    QStyleOptionViewItem opt;
    opt.initFrom(page.list());
    opt.rect = row;
    // Without this feature flag the style reserves no place for a check indicator and gives no
    // usable rectangle.
    opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box
        = page.list()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, page.list());
    ASSERT_TRUE(box.isValid());
    QTest::mouseClick(page.list()->viewport(), Qt::LeftButton, {}, box.center());
    EXPECT_EQ(page.stateOf(1), 3);
    // 60 pixels right of the box lands beyond the picture but still on the same row, so the code
    // must stay 3.
    QTest::mouseClick(
        page.list()->viewport(), Qt::LeftButton, {}, QPoint(box.right() + 60, box.center().y()));
    EXPECT_EQ(page.stateOf(1), 3) << "a click on the name only selects the row";
    QTest::mouseClick(page.list()->viewport(), Qt::LeftButton, {}, box.center());
    EXPECT_EQ(page.stateOf(1), 2);
}
