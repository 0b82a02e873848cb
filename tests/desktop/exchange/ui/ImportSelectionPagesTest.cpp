// The import selection pages on a small loaded tree and small entry lists:
// each row's object picture, check code and import method for new,
// existing and moved objects; ticking and method choices; the link-type
// boxes; the skin rows' automatic rule; and the expert page's template keys
// (Del, Ctrl+Del, Shift+Del) with Del kept for a cell editor.

#include "tests/support/GTestQt.h"
#include "tests/support/TestDesktopServices.h"
#include "tests/support/WaitFor.h"

#include "desktop/exchange/ImportTemplate.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"
#include "desktop/exchange/ui/ExportSettingsPage.h"
#include "desktop/exchange/ui/ImportRulePages.h"
#include "desktop/exchange/ui/ImportSelectionPages.h"
#include "desktop/looks/BuiltInPictures.h"
#include "desktop/looks/ZRO_Skin.h"
#include "desktop/looks/ZRO_SkinManager.h"

#include "desktop/controls/CtrlImageListBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidgetItemIterator>

namespace {

// Rule and status values are bit sets. A status of 0 makes a new object, 1 an existing one, and 1
// | M an existing one that has moved. For the rule, R | MV shows as "Update and Move", MV alone is
// "Move", and 0 is what "Ignore" leaves behind.
constexpr int M = CExpImpNode::statusMoved;
constexpr int R = CExpImpNode::ruleImport;
constexpr int MV = CExpImpNode::ruleMove;

// Appends a child and returns the raw pointer so calls can be nested, as the new drawer and its
// section are in SetUp. The parent keeps the node. Leaving out checked gives an unticked node,
// which is how the cabinets and drawers are made.
CExpImpNode *add(CExpImpNode *parent, int kind, const char *name, int status, int rule, int checked = 0)
{
    CExpImpNode *n = parent->AddChild();
    n->kind = kind;
    n->name = QString::fromLatin1(name);
    n->status = status;
    n->importRule = rule;
    n->checked = checked;
    // All nodes start with link kind 2, so a test can change one section to another kind and hide
    // that one alone.
    n->linkKind = 2;
    return n;
}

// Builds a fresh manager and tree for each test. Tests address nodes by position: childAt(0) of
// the root is "New cab" and childAt(1) is "Old cab", so adding or reordering nodes in SetUp breaks
// those lookups.
class SelectionPages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The pages read their objects from the manager's working template, so the tree has to be
        // in place there before a page is opened.
        CImportTemplate &t = manager.workingImportTemplate();
        auto root = std::make_unique<CExpImpNode>(&t, nullptr);
        CExpImpNode *fresh = add(root.get(), CExpImpNode::Cabinet, "New cab", 0, R);
        add(add(fresh, CExpImpNode::Drawer, "New drawer", 0, R), CExpImpNode::Section, "New section", 0, R,
            1);
        CExpImpNode *old = add(root.get(), CExpImpNode::Cabinet, "Old cab", 1, R);
        // Under this drawer one section is ticked and the other is not, which gives the tests a
        // partly chosen branch. The drawer and cabinet themselves carry no tick, so their expected
        // states can come from the sections alone.
        CExpImpNode *moved = add(old, CExpImpNode::Drawer, "Moved drawer", 1 | M, R | MV);
        add(moved, CExpImpNode::Section, "Moved section", 1 | M, R | MV, 1);
        add(moved, CExpImpNode::Section, "Same section", 1, R, 0);
        t.setRoot(std::move(root));
        t.exportPath = QStringLiteral("/tmp/small.zrx");
    }
    // Returns the first row with this text, or null. The names in the tree are unique, so the
    // first match is the right one. Tests look a row up again for each use instead of keeping item
    // pointers across changes.
    QTreeWidgetItem *row(CWP_I_09_SelCabinets &page, const char *name)
    {
        // An iterator without flags also visits hidden items, which the link-type test needs to
        // examine rows that have just been hidden.
        for (QTreeWidgetItemIterator it(page.tree()); *it; ++it)
            if ((*it)->text(0) == QLatin1String(name))
                return *it;
        return nullptr;
    }
    // Brings a page up in the order the tests rely on: the manager pointer first, since the page
    // has no other source for its data, then the dialog set-up, then activation.
    void open(CWP_I_09_SelCabinets &page)
    {
        page.m_pManager = &manager;
        page.OnInitDialog();
        page.OnSetActive();
    }

    // Declared before the manager because the manager is built on it. Members are destroyed in
    // reverse order, so the services also outlive the manager.
    TestDesktopServices services;
    CZRO_ExportImportManager manager { services };
};

// What one row must show. The code is the value of stateOf: in the tree cases 2 and 3 are a new
// object unticked and ticked, 6 and 7 an existing one unticked and ticked, and 11 an existing one
// that is partly ticked.
struct RowCase
{
    const char *name;
    int picture;
    int code;
    const char *method;
    QStringList methods; // empty: the cell is not editable
};

// Checks the rows named in the cases and ignores the rest of the tree. The lookup is passed in
// because this free function cannot reach the fixture's row().
void expectRows(CWP_I_09_SelCabinets &page, const std::vector<RowCase> &cases,
    const std::function<QTreeWidgetItem *(const char *)> &row)
{
    for (const RowCase &c : cases) {
        SCOPED_TRACE(c.name);
        QTreeWidgetItem *item = row(c.name);
        // A missing row ends this function, not the calling test, so the remaining cases are
        // skipped while the test carries on after the call. The trace above names the row in the
        // failure text.
        ASSERT_TRUE(item);
        EXPECT_EQ(CWP_I_09_SelCabinets::pictureOf(*CWP_I_09_SelCabinets::nodeOf(item)), c.picture);
        EXPECT_EQ(CWP_I_09_SelCabinets::stateOf(item), c.code);
        EXPECT_EQ(item->text(1), QString::fromLatin1(c.method));
        EXPECT_EQ(CWP_I_09_SelCabinets::methodsOf(item), c.methods);
        // The edit flag and the method list must agree: a row that offers no methods must not open
        // an editor, even when its method cell shows a text such as "Import".
        EXPECT_EQ((item->flags() & Qt::ItemIsEditable) != 0, !c.methods.isEmpty());
    }
}

// A moved drawer and a moved section share their first two methods and differ in the third: the
// drawer offers "Ignore", the section "Move".
const QStringList kMovedDrawer { QStringLiteral("Update Only"), QStringLiteral("Update and Move"),
    QStringLiteral("Ignore") };
const QStringList kMovedSection { QStringLiteral("Update Only"), QStringLiteral("Update and Move"),
    QStringLiteral("Move") };
const QStringList kExisting { QStringLiteral("Update"), QStringLiteral("Ignore") };

} // namespace

TEST_F(SelectionPages, EachRowShowsItsObjectCheckAndMethod)
{
    CWP_I_09_SelCabinets page;
    open(page);
    auto find = [&](const char *name) { return row(page, name); };
    // The expected pictures run in threes by kind: cabinet, drawer, section are 1, 2, 3 when new,
    // moved ones add 3 and existing ones add 6. So a moved drawer is 2 + 3 = 5 and an existing
    // section 3 + 6 = 9.
    expectRows(page,
        {
            { "New cab", 1, 3, "Import", {} },
            { "New drawer", 2, 3, "Import", {} },
            { "New section", 3, 3, "Import", {} },
            // Partly chosen: a red tick; methods offered while anything below is.
            { "Old cab", 7, 11, "Update", kExisting },
            { "Moved drawer", 5, 11, "Update and Move", kMovedDrawer },
            { "Moved section", 6, 7, "Update and Move", kMovedSection },
            // Nothing chosen: no method.
            { "Same section", 9, 6, "", {} },
        },
        find);
}

TEST_F(SelectionPages, TicksAndMethodChoicesKeepTreeAndTemplateInStep)
{
    CWP_I_09_SelCabinets page;
    open(page);
    auto find = [&](const char *name) { return row(page, name); };
    // "Ignore" on an existing drawer sets its method alone.
    page.OnMethodChosen(find("Moved drawer"), QStringLiteral("Ignore"));
    // "Move" on a moved section keeps it ticked.
    page.OnMethodChosen(find("Moved section"), QStringLiteral("Move"));
    // A new section set to "Ignore" is unticked.
    page.OnMethodChosen(find("New section"), QStringLiteral("Ignore"));
    // A text that is no method changes nothing.
    page.OnMethodChosen(find("Old cab"), QStringLiteral("Delete"));
    // This was the one unticked section under "Old cab". With it ticked the branch is complete, so
    // the drawer and cabinet go from 11 to 7. The row shows "Update" but still offers no methods
    // to choose from.
    page.ToggleRow(find("Same section"));
    expectRows(page,
        {
            { "New cab", 1, 2, "", {} },
            { "New section", 3, 2, "", {} },
            { "Old cab", 7, 7, "Update", kExisting },
            { "Moved drawer", 5, 7, "Ignore", kMovedDrawer },
            { "Moved section", 6, 7, "Move", kMovedSection },
            { "Same section", 9, 7, "Update", {} },
        },
        find);
    // A mixed row is ticked whole by a click, a ticked one cleared.
    page.ToggleRow(find("New cab"));
    // "New cab" stood at 2 after its section was set to "Ignore", so the click on the cabinet has
    // to carry the tick down through the drawer to the section.
    EXPECT_EQ(CWP_I_09_SelCabinets::stateOf(find("New section")), 3);
    page.ToggleRow(find("Old cab"));
    // "Old cab" stood at 7, so the click clears everything below it. The next click ticks it all
    // again, which is why the template is expected to hold "Same section" as ticked at the end.
    EXPECT_EQ(CWP_I_09_SelCabinets::stateOf(find("Same section")), 6);
    page.ToggleRow(find("Old cab"));
    // Checked while the page is still active: the mark for choices made by hand does not wait for
    // OnKillActive.
    EXPECT_TRUE(manager.workingImportTemplate().GetKindRule(1)) << "the cabinet choices changed by hand";
    // The template takes the tree when the page is left.
    page.OnKillActive();
    // Read from the template's root after the page is left, not from the page's rows. This is
    // "Moved drawer" under "Old cab"; its rule of 0 is the "Ignore" chosen above, while its two
    // sections keep their own values.
    const CExpImpNode *moved = manager.workingImportTemplate().root()->childAt(1)->childAt(0);
    EXPECT_EQ(moved->importRule, 0);
    EXPECT_EQ(moved->childAt(0)->importRule, MV);
    EXPECT_EQ(moved->childAt(1)->checked, 1);
}

TEST_F(SelectionPages, LinkTypeBoxesHideSectionsAndTheirEmptyParents)
{
    // Gives "New section" link kind 1 while all other nodes stay at 2. It is changed before the
    // page opens so that the page loads it with the tree.
    manager.workingImportTemplate().root()->childAt(0)->childAt(0)->childAt(0)->linkKind = 1;
    CWP_I_09_SelCabinets page;
    open(page);
    auto find = [&](const char *name) { return row(page, name); };
    // Controls are found by object name, which is the control id written in decimal. This box
    // governs link type 1, as the option read back at the end shows.
    auto *internet = page.findChild<QCheckBox *>(QString::number(CWP_I_09_SelCabinets::boxIds[0]));
    ASSERT_TRUE(internet);
    internet->click();
    EXPECT_TRUE(find("New section")->isHidden());
    EXPECT_TRUE(find("New drawer")->isHidden());
    EXPECT_TRUE(find("New cab")->isHidden()) << "a cabinet with nothing to show";
    EXPECT_FALSE(find("Old cab")->isHidden());
    // Ticking all skips the hidden section, which keeps its tick.
    page.OnCommand(CWP_I_09_SelCabinets::ID_DESELECT);
    // ID_DESELECT clears the visible rows only. The hidden section keeps its tick of 1, while "Old
    // cab" drops from 11, partly ticked, to 6.
    EXPECT_EQ(CWP_I_09_SelCabinets::nodeOf(find("New section"))->checked, 1);
    EXPECT_EQ(CWP_I_09_SelCabinets::stateOf(find("Old cab")), 6);
    page.OnKillActive();
    EXPECT_EQ(manager.workingImportTemplate().GetLinkTypeOption(1), 0) << "written when the page is left";
    // Hiding is recorded in its own field, apart from the tick, so a section can be ticked and
    // disabled at once.
    EXPECT_EQ(manager.workingImportTemplate().root()->childAt(0)->childAt(0)->childAt(0)->disabled, 1);
}

TEST_F(SelectionPages, SkinRowsFollowTheAutomaticRule)
{
    CZRO_SkinManager *skins = new CZRO_SkinManager(vrtest::unpromptedServices());
    CZRO_Skin *present = skins->NewSkin(INSERT_LAST, nullptr);
    ASSERT_TRUE(present);
    // One skin entry with the two template options that act on it, and the result for its row. The
    // last field tells whether a click may change the state; rows brought in by the automatic rule
    // must stay as they are.
    struct Case
    {
        const char *name;
        // Decides whether the entry points to a real skin; a null object is what makes an entry
        // new.
        bool exists;
        int selected, useCount, excluded;
        bool associated, noReplace;
        int code;
        const char *method;
        bool clickChanges;
    };
    // With the associated option on, a use count of 1 is enough to bring in a new skin unselected
    // (code 5, "Import"). Turning the option off gives 2 and no method. For an existing skin the
    // same count gives 9, the no-replace rule turns that into 6, and an exclusion into 8, which
    // still shows "Update" and still resists a click.
    const Case cases[] = {
        { "new", false, 0, 0, 0, true, false, 2, "", true },
        { "new chosen", false, 1, 0, 0, true, false, 3, "Import", true },
        { "new used", false, 0, 1, 0, true, false, 5, "Import", false },
        { "new used, associated off", false, 0, 1, 0, false, false, 2, "", true },
        { "existing used", true, 0, 1, 0, true, false, 9, "Update", false },
        { "existing used, no replace", true, 0, 1, 0, true, true, 6, "", true },
        { "existing used, excluded", true, 0, 1, 1, true, false, 8, "Update", false },
        { "existing chosen", true, 1, 0, 0, true, false, 7, "Update", true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CImportTemplate &t = manager.workingImportTemplate();
        // Leaves a single entry, so row 0 is the case under test.
        t.skins.clear();
        CExpImpObjectEntry e;
        e.name = QString::fromLatin1(c.name);
        e.object = c.exists ? present : nullptr;
        e.selected = c.selected;
        e.useCount = c.useCount;
        e.importFlag = c.excluded;
        t.skins.push_back(e);
        t.SetExportUsedSkins(c.associated);
        // Both options are written in every round, also when off, because the template is shared
        // by all cases. Otherwise the no-replace rule of one case would carry over into the
        // excluded case after it.
        t.setRule(CImportTemplate::NoReplaceSkins, c.noReplace ? 1 : 0);
        // A new page for each case, so that its state is computed from the entry and options just
        // set and not left over from an earlier round.
        CWP_I_10_SelSkins page;
        page.m_pManager = &manager;
        page.OnInitDialog();
        page.OnSetActive();
        EXPECT_EQ(page.stateOf(0), c.code);
        // The skin list has the use count in column 1 and the method in column 2, unlike the
        // cabinet tree, which has its method in column 1.
        EXPECT_EQ(page.list()->topLevelItem(0)->text(2), QString::fromLatin1(c.method));
        EXPECT_EQ(page.list()->topLevelItem(0)->text(1), QString::number(c.useCount));
        page.ToggleRow(0);
        EXPECT_EQ(page.stateOf(0) != c.code, c.clickChanges);
    }
    CZRO_BaseObject::deleteOwned(skins);
}

TEST_F(SelectionPages, TheExpertPageTakesDelOnlyOutsideCellEditors)
{
    CImportTemplate mine;
    mine.SetName(QStringLiteral("Mine"));
    manager.AppendImportTemplate(mine);
    ASSERT_TRUE(manager.SelectImportTemplate(0));
    // Prepares a yes for the removal question, so the Del key further down can go through without
    // a user.
    services.recorder.answer(QStringLiteral("Would you like to remove an import Template"), pf::ui::IDYES);
    CZRO_ExportImportManager::Sheets sheets;
    // Stands in for the settings sheet: it names the working template and returns true as if the
    // sheet had been accepted. Ctrl+Del can then create a template without opening a dialog.
    sheets.importSettings = [](CZRO_ExportImportManager &m, int, const QString &) {
        m.workingImportTemplate().SetName(QStringLiteral("My rules"));
        return true;
    };
    manager.setSheets(sheets);
    CWP_I_16_Expert expert;
    expert.m_pManager = &manager;
    expert.resize(700, 500);
    expert.OnInitDialog();
    // The page has to be really on screen, because the key checks below depend on keyboard focus
    // and a hidden window cannot take it.
    expert.show();
    expert.OnSetActive();
    EXPECT_EQ(expert.templateBox()->currentText(), QStringLiteral("Mine"));
    auto *cabinets = dynamic_cast<CWP_I_09_SelCabinets *>(expert.panel(0)->page());
    ASSERT_TRUE(cabinets);
    QTreeWidgetItem *moved = nullptr;
    for (QTreeWidgetItemIterator it(cabinets->tree()); *it; ++it)
        if ((*it)->text(0) == QLatin1String("Moved drawer"))
            moved = *it;
    ASSERT_TRUE(moved);
    // Del in the method cell's editor is the editor's.
    cabinets->tree()->setCurrentItem(moved);
    // Opens the method cell in column 1. "Moved drawer" is used because it is partly ticked and so
    // offers methods; a row without methods is not editable and would give no combo box to find.
    cabinets->tree()->editItem(moved, 1);
    auto *editor = cabinets->tree()->findChild<QComboBox *>();
    ASSERT_TRUE(editor);
    expert.activateWindow();
    editor->setFocus();
    // Focus may arrive some time after setFocus, so the test waits for it. A key sent too early
    // would not prove that the editor keeps Del for itself.
    ASSERT_TRUE(vrtest::waitUntil([&] { return editor->hasFocus(); }));
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_EQ(manager.importTemplateCount(), 1);
    // The editor is closed before the tree takes focus, so that the following keys are tried with
    // no cell editor open.
    cabinets->tree()->closePersistentEditor(moved, 1);
    cabinets->tree()->setFocus();
    ASSERT_TRUE(vrtest::waitUntil([&] { return cabinets->tree()->hasFocus(); }));
    // Shift+Del does nothing; Del on the tree removes the template in use.
    QTest::keyClick(cabinets->tree(), Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(manager.importTemplateCount(), 1);
    QTest::keyClick(cabinets->tree(), Qt::Key_Delete);
    // The prepared yes lets the removal through. With the last template gone, the box falls back
    // to its no-template text, the index to -1, and the remove command is disabled.
    EXPECT_EQ(manager.importTemplateCount(), 0);
    EXPECT_EQ(expert.templateBox()->currentText(), QStringLiteral("< No Template in use >"));
    EXPECT_EQ(expert.templateIndex(), -1);
    EXPECT_FALSE(expert.commandEnabled(CWP_I_16_Expert::ID_REMOVE));
    // Ctrl+Del creates one.
    QTest::keyClick(cabinets->tree(), Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(manager.importTemplateCount(), 1);
    EXPECT_EQ(manager.importTemplateAt(0)->GetName(), QStringLiteral("My rules"));
    EXPECT_EQ(expert.templateBox()->currentText(), QStringLiteral("My rules"));
    manager.setSheets({});
}

// Each selection page's toolbar buttons say what they show or select for
// that page's objects, and each option box explains its rule in full.
TEST_F(SelectionPages, ToolbarAndOptionBoxesCarryTheirOwnTips)
{
    // One entry per page class, with control ids and expected tips. It holds a function that makes
    // the page, since the classes differ and each page is built only when its turn comes.
    const struct
    {
        std::function<std::unique_ptr<CWP_I_Selection>()> make;
        std::vector<std::pair<int, const char *>> buttons;
        std::vector<std::pair<int, const char *>> boxes;
    } pages[] = {
        { [] { return std::make_unique<CWP_I_09_SelCabinets>(); },
            { { 51195, "Show New Sections (Ctrl+N)" }, { 51197, "Show moved Sections (Ctrl+V)" },
                { 51200, "Show Tools Menu (Ctrl+M)" } },
            { { 6045,
                  "If checked, Sections with links to the Internet will be visible in tree and can be "
                  "exported" },
                { 6048,
                    "If checked, Sections with links to system folders (My Computer, Control Panel, "
                    "Printers,...) will be visible in tree and can be exported" },
                { 6062,
                    "If checked, Sections with links to recorded Web links will be visible in tree and can "
                    "be exported" } } },
        { [] { return std::make_unique<CWP_I_10_SelSkins>(); },
            { { 51210, "Show New Skins (Ctrl+N)" }, { 51213, "Deselect all visible Skins (Ctrl+D)" } },
            { { 6164, "If checked all skins associated with Cabinets will be imported automatically" },
                { 6165,
                    "If checked, Skins associated with the selected Cabinets must be manually selected for "
                    "import" } } },
        { [] { return std::make_unique<CWP_I_12_SelFilters>(); },
            { { 51222, "Select all visible Filters (Ctrl+S)" } },
            { { 6124,
                "If checked all existing Filters which are used with the selected Filter Groups will not be "
                "imported automatically" } } },
        { [] { return std::make_unique<CWP_I_13_SelImages>(); },
            { { 51226, "Show Existing Images (Ctrl+E)" } },
            { { 6147,
                "If checked all images associated with the selected Cabinets, Drawers, Sections, Skins, "
                "Filtergroups and Filters will be imported automatically" } } },
        { [] { return std::make_unique<CWP_I_14_SelBitmaps>(); }, { { 51236, "Show Tools Menu (Ctrl+M)" } },
            { { 6084,
                "If checked existing bitmaps which are used in the selected skins will not be imported "
                "automatically" } } },
    };
    for (const auto &p : pages) {
        std::unique_ptr<CWP_I_Selection> page = p.make();
        page->m_pManager = &manager;
        // The pages are not activated here: the tips must already be in place after the dialog
        // set-up.
        page->OnInitDialog();
        for (const auto &[id, tip] : p.buttons) {
            auto *action = page->findChild<QAction *>(QString::number(id));
            // A missing control ends the whole test, as the pointer is used next, while a wrong
            // tip is reported and the loop goes on.
            ASSERT_TRUE(action) << id;
            EXPECT_EQ(action->toolTip(), QString::fromLatin1(tip)) << id;
        }
        for (const auto &[id, tip] : p.boxes) {
            auto *box = page->findChild<QCheckBox *>(QString::number(id));
            ASSERT_TRUE(box) << id;
            EXPECT_EQ(box->toolTip(), QString::fromLatin1(tip)) << id;
        }
    }
}

// Each expert page tab shows its own picture of the tab strip, on a clear
// ground: the export's eight (the files tab takes picture 9) and the
// import's seven.
TEST_F(SelectionPages, ExpertPageTabsShowTheirPicturesOfTheTabStrip)
{
    const QImage strip = BuiltInPictures::Bitmap(BuiltInPictures::exchangeTabsId);
    // The strip is one row of square cells, 22 pixels each way. The cell arithmetic below depends
    // on this.
    ASSERT_EQ(strip.size(), QSize(22 * BuiltInPictures::exchangeTabCount, 22));
    CWP_E_15_Expert exportPage;
    exportPage.m_pManager = &manager;
    exportPage.OnInitDialog();
    CWP_I_16_Expert importPage;
    importPage.m_pManager = &manager;
    importPage.OnInitDialog();
    // The pictures are listed in tab order, so the position in the list is the tab and the value
    // is its cell in the strip. Both pages are held through their common base class.
    const struct
    {
        CWP_E_Common *page;
        std::vector<int> pictures;
    } pages[] = {
        { &exportPage, { 0, 1, 2, 3, 4, 5, 6, 9 } },
        { &importPage, { 0, 1, 2, 3, 4, 5, 6 } },
    };
    for (const auto &p : pages) {
        auto *tabs = p.page->findChild<QTabWidget *>();
        ASSERT_TRUE(tabs);
        // Must stop the test on a mismatch, because the tab number is used as an index into the
        // list of pictures.
        ASSERT_EQ(tabs->count(), int(p.pictures.size()));
        for (int tab = 0; tab < tabs->count(); ++tab) {
            const QImage icon
                = tabs->tabIcon(tab).pixmap(22, 22).toImage().convertToFormat(QImage::Format_ARGB32);
            // An icon may return a pixmap of another size than asked for, such as on a
            // high-density screen, and the pixel positions below would then miss the cell's
            // centre.
            ASSERT_EQ(icon.size(), QSize(22, 22)) << tab;
            // Left edge of the cell in the strip. Picture 9 starts at 9 * 22 = 198, so its centre
            // is compared at x = 209.
            const int cell = p.pictures[size_t(tab)] * 22;
            // The strip's pixel is forced to full alpha, so the icon must match its colour at the
            // centre and be opaque there. The corner check that follows covers the clear ground.
            EXPECT_EQ(icon.pixel(11, 11), strip.pixel(cell + 11, 11) | 0xFF000000u)
                << tabs->tabText(tab).toStdString();
            EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << tabs->tabText(tab).toStdString();
        }
        // Saves a picture of each page for viewing when the variable names a directory. No check
        // depends on it; the directory must already exist, since saving does not create it and the
        // result is not tested.
        if (const QByteArray dir = qgetenv("VR_SHOT_DIR"); !dir.isEmpty()) {
            p.page->resize(760, 520);
            p.page->show();
            // Lets pending layout and paint events run before the page is grabbed.
            QApplication::processEvents();
            p.page->grab().save(QString::fromLocal8Bit(dir)
                + QStringLiteral("/expert-tabs-%1.png").arg(p.page == &exportPage ? "export" : "import"));
        }
    }
}

// The import template's rule tabs each show a picture, and the sections tab
// explains its link-type boxes as the cabinet page does, which still set the
// template's link types.
TEST_F(SelectionPages, RuleTabsShowPicturesAndTheLinkTypeBoxesTheirTips)
{
    CImportTemplate &t = manager.workingImportTemplate();
    CWP_ITP_Settings page;
    page.m_pManager = &manager;
    // The page edits the template it is given. Here that is the manager's working one, so the
    // clicks below can be read back through t.
    page.m_pTemplate = &t;
    page.OnInitDialog();
    ASSERT_EQ(page.tabs()->count(), 7);
    for (int tab = 0; tab < page.tabs()->count(); ++tab)
        EXPECT_FALSE(page.tabs()->tabIcon(tab).isNull()) << tab;
    // Brings the tab with the link-type boxes to the front before they are clicked.
    page.tabs()->setCurrentIndex(2);
    // Pairs each box with the link type it sets. In these rows the type is the id less 6004: 6005
    // gives 1, 6009 gives 5 and 6011 gives 7.
    const struct
    {
        int id;
        int type;
        const char *tip;
    } boxes[] = {
        { 6005, 1,
            "If checked, Sections with links to the Internet will be visible in tree and can be exported" },
        { 6009, 5,
            "If checked, Sections with links using percent variables (%PERSONAL%, %FAVORITES%,...) will be "
            "visible in tree and can be exported" },
        { 6011, 7,
            "If checked, Sections with links to archive files or folders in archive files will be visible in "
            "tree and can be exported" },
    };
    for (const auto &b : boxes) {
        auto *box = page.findChild<QCheckBox *>(QString::number(b.id));
        ASSERT_TRUE(box) << b.id;
        EXPECT_EQ(box->toolTip(), QString::fromLatin1(b.tip)) << b.id;
        box->click();
        // One click switches the type off in the template at once. The cabinet page, by contrast,
        // is checked for this after OnKillActive.
        EXPECT_EQ(t.GetLinkTypeOption(b.type), 0) << b.id;
    }
}
