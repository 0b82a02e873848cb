// The Toolbar Manager's models without a window: the default bars, the
// object bars and their command ranges, user toolbars, the address-bar
// width, the generated menus, and the "ZR Toolbars" and "ZR UserTools"
// records against hand-made bytes, older versions and damaged data.

#include "tests/support/GTestQt.h"
#include "tests/support/LeBytes.h"
#include "tests/support/TestDesktopServices.h"
#include "tests/support/TestFiles.h"

#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/objects/DesktopServices.h"
#include "desktop/pidl/PidlHelpers.h"
#include "desktop/toolbars/DynamicMenuIds.h"
#include "desktop/toolbars/QXHLogoButton.h"
#include "desktop/toolbars/QXHMenuBar.h"
#include "desktop/toolbars/QXHToolbarButton.h"
#include "desktop/toolbars/QXHToolbarMenuButton.h"
#include "desktop/toolbars/QXHUserCmdDropDownMenuButton.h"
#include "desktop/toolbars/QXHUserTool.h"
#include "desktop/toolbars/QXH_AddressBar.h"
#include "desktop/toolbars/ToolbarOptions.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "platform/shell/SpecialFolders.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/bars/Rebar.h"
#include "platform/ui/bars/ToolBar.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/menu/MenuUtilities.h"
#include "strings/VrToolbars.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <functional>

using namespace pf::ui;
using vrtest::LeBytes;

namespace {

// Runs a write function against a storing archive over memory and returns what it wrote. The
// archive is closed before the file's buffer is detached, so it has finished with the file when
// the bytes are taken away.
template <typename F> QByteArray bytesOf(F write)
{
    pf::MemFile file;
    pf::Archive ar(&file, pf::Archive::store);
    write(ar);
    ar.Close();
    return file.Detach();
}

// Counterpart of bytesOf: hands the bytes to a loading archive. An exception from the read passes
// through to the caller, which the damaged-data tests count on. Bytes left over after the read go
// unnoticed, so a test that cares about a record's length has to check it itself.
template <typename F> void readFrom(const QByteArray &bytes, F read)
{
    pf::MemFile file;
    file.Attach(bytes);
    pf::Archive ar(&file, pf::Archive::load);
    read(ar);
}

struct Content : IToolbarContent
{
    std::vector<Object> cabinetList;
    // The cabinet number is ignored: the first entry answers for every cabinet, and an empty list
    // means no drawers.
    std::vector<std::vector<Object>> drawerList;
    // Indexed by drawer, with the cabinet ignored. Despite the name it holds the section objects
    // themselves; the counts come from the sizes of the inner lists.
    std::vector<std::vector<Object>> sectionCounts; // per drawer
    struct Inserted
    {
        int position;
        QString address, title;
    };
    std::vector<Inserted> inserted;
    // Placeholder ids in the order fillPopup was called with them, so a test can tell which one
    // was chosen and whether the content was asked at all.
    std::vector<unsigned> filled;

    std::vector<Object> cabinets() const override { return cabinetList; }
    std::vector<Object> drawers(int) const override
    {
        return drawerList.empty() ? std::vector<Object>() : drawerList[0];
    }
    std::vector<Object> sections(int, int drawer) const override
    {
        // The cast turns a negative drawer into a huge index, so one comparison covers both ends
        // of the range and gives an empty list.
        return size_t(drawer) < sectionCounts.size() ? sectionCounts[size_t(drawer)] : std::vector<Object>();
    }
    bool fillPopup(Menu *popup, unsigned placeholder) override
    {
        // Noted before the search, so the request is on record even when the pop-up turns out not
        // to hold the placeholder.
        filled.push_back(placeholder);
        const int pos = FindMenuItemByCommand(popup, placeholder);
        if (pos < 0)
            return false;
        // The placeholder goes and item 40001 is appended at the end, not at the old position.
        // Tests look for 40001 to see that the content's own item reached the menu.
        popup->deleteAt(pos);
        popup->append(mf::STRING, 40001, QStringLiteral("Filled"));
        return true;
    }
    bool updateCommand(unsigned, bool *, bool *) override { return false; }
    bool insertLink(
        int position, const QString &address, const QString &title, const QString &, bool) override
    {
        inserted.push_back({ position, address, title });
        return true;
    }
};

// Makes n objects named "Item 0" to "Item n-1". Each has a default-made CGuid, so tests tell them
// apart by position or name and not by their id.
std::vector<IToolbarContent::Object> objects(int n)
{
    std::vector<IToolbarContent::Object> out;
    for (int i = 0; i < n; ++i)
        out.push_back({ QStringLiteral("Item %1").arg(i), CGuid() });
    return out;
}

// Gives each test a fresh manager with its own bitmap store and recorded prompts.
// BarKit::instance() and the static members are shared by the whole process and are not renewed
// here, so a test that changes them puts them back itself.
class ToolbarManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failure here ends SetUp and GoogleTest skips the test body, so no test runs with a
        // null manager. The store becomes current before the manager is made, and TearDown takes
        // it away after the manager is gone, so the manager has a current store for its whole
        // life.
        ASSERT_TRUE(bitmaps.CreateDefaultBitmap());
        CZR_BMPManager::setCurrentStore(&bitmaps);
        manager = std::make_unique<CZRO_ToolbarManager>(services);
    }
    void TearDown() override
    {
        manager.reset();
        // The current store is a static pointer to a member of this fixture; left set, it would
        // point at a destroyed object once the test is over.
        CZR_BMPManager::setCurrentStore(nullptr);
    }
    QByteArray toolbarsRecord()
    {
        return bytesOf([&](pf::Archive &ar) { manager->Serialize(ar); });
    }

    // Declared ahead of the manager, which is built from services, so both still exist whenever
    // the manager is destroyed.
    CZR_BMPManager bitmaps { vrtest::unpromptedServices() };
    TestDesktopServices services;
    std::unique_ptr<CZRO_ToolbarManager> manager;
};

// Lists the command ids of a bar from left to right without its customise button, which is
// recognised by address because its id says nothing to these tests. Other buttons stay in the
// list, so the text label at the start of an object bar shows up as 0.
std::vector<unsigned> commandsOf(const ToolBar *bar)
{
    std::vector<unsigned> out;
    for (int i = 0; i < bar->GetCount(); ++i)
        if (bar->GetButton(i) != bar->customizeButton())
            out.push_back(bar->GetButton(i)->m_id);
    return out;
}

} // namespace

TEST(ToolbarButtonLabel, AmpersandsBecomeText)
{
    // Ampersands are taken in pairs from the left: in "A&&&B" the first two give one "&" and the
    // third is a mnemonic mark that vanishes, leaving "A&B". "&&&&" is two pairs and gives "&&".
    const struct
    {
        const char *in, *out;
    } cases[] = { { "&File", "File" }, { "Save && Close", "Save & Close" }, { "A&&&B", "A&B" }, { "", "" },
        { "Plain", "Plain" }, { "&&&&", "&&" } };
    for (const auto &c : cases)
        EXPECT_EQ(MakeButtonLabel(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(DynamicMenuIds, PlaceholdersAndHistoryCommands)
{
    EXPECT_EQ(GetPlaceholderItemId(32818), 38913u);
    EXPECT_EQ(GetPlaceholderItemId(39369), 38916u);
    EXPECT_EQ(GetPlaceholderItemId(39386), 38906u);
    // A command without a generated menu gives 0, which callers can tell from a real placeholder
    // id.
    EXPECT_EQ(GetPlaceholderItemId(32769), 0u);
    for (unsigned id : { 32818u, 32819u, 34574u, 37621u, 37622u, 37714u })
        EXPECT_TRUE(IsHistoryMenuCommand(id)) << id;
    // 39369 has a placeholder, as checked above, and still is no history command: the two
    // functions answer different questions.
    EXPECT_FALSE(IsHistoryMenuCommand(39369));
}

TEST_F(ToolbarManagerTest, DefaultBarsAndTheirVisibility)
{
    // CreateBars reports success as 1. It may be called again on the same manager, as the end of
    // this test does to apply another image size.
    ASSERT_EQ(manager->CreateBars(), 1);
    for (int id : { 59398, 59455, 59454, 59453, 59452, 59446 }) {
        ToolBar *bar = manager->barSet().barById(id);
        // An ASSERT and not an EXPECT, because the next line would dereference a null bar.
        ASSERT_NE(bar, nullptr) << id;
        EXPECT_TRUE(bar->isVisible()) << id;
    }
    for (int id : { 59445, 59448, 59449, 59450 }) {
        ToolBar *bar = manager->barSet().barById(id);
        ASSERT_NE(bar, nullptr) << id;
        EXPECT_FALSE(bar->isVisible()) << id;
    }
    // The toolbars hold buttons; the address bar is there, locked and empty.
    for (int id : { 59455, 59454, 59453, 59452, 59446 })
        EXPECT_GT(manager->barSet().barById(id)->GetCount(), 0) << id;
    ToolBar *address = manager->barSet().barById(59451);
    ASSERT_NE(address, nullptr);
    EXPECT_TRUE(address->isLocked());
    // The menu bar is a bar of menu buttons made from the main menu.
    ASSERT_NE(manager->barSet().menuBar(), nullptr);
    // Equal counts also mean that the menu bar has no customise button, unlike the default
    // toolbars, which hold one more button than their commands.
    EXPECT_EQ(manager->barSet().menuBar()->GetCount(), manager->barSet().mainMenu()->count());
    EXPECT_TRUE(manager->barSet().menuBar()->IsMenuBar());
    // The rebar has a band per bar, the object bars hidden.
    ASSERT_NE(manager->barSet().rebar(), nullptr);
    // Six bars shown, four object and mini bars hidden, and the address bar make 11. A hidden bar
    // keeps its band, so it can be shown again without being added anew.
    EXPECT_EQ(manager->barSet().rebar()->bandCount(), 11);
    const int sectionBand = manager->barSet().rebar()->findBand(59450);
    ASSERT_GE(sectionBand, 0);
    // A band carries its own hidden style beside the bar's visible state, and the two have to
    // agree.
    EXPECT_TRUE(manager->barSet().rebar()->bands()[size_t(sectionBand)].info.fStyle & rbbs::HIDDEN);
    // Button sizes follow the image size.
    EXPECT_EQ(BarKit::instance().buttonSize, QSize(22, 21));
    // The flag takes effect when the bars are made again. The button size sits in the shared
    // BarKit, so the flag is put back and the bars are made once more; otherwise the 36 x 28 size
    // would outlast this test.
    manager->m_bLargeImages = true;
    manager->CreateBars();
    EXPECT_EQ(BarKit::instance().buttonSize, QSize(36, 28));
    manager->m_bLargeImages = false;
    manager->CreateBars();
}

// The default toolbars: title, buttons in order (0 a separator), which show
// their labels, and the placeholder each menu button's pop-up carries.
TEST_F(ToolbarManagerTest, DefaultToolbarsHoldTheirButtonsInOrder)
{
    struct Button
    {
        unsigned id;
        bool label;
        unsigned placeholder; // 0: a plain button
    };
    struct Row
    {
        int controlId;
        const char *title;
        std::vector<Button> buttons;
    };
    const Row rows[] = {
        { 59455, "Commands",
            { { 32860, false, 0 }, { 37690, false, 0 }, { 37629, false, 0 }, { 32816, false, 0 },
                { 34574, false, 38930 }, { 34575, false, 0 }, { 34571, false, 0 }, { 0, false, 0 },
                { 32850, false, 0 }, { 34601, false, 0 } } },
        { 59454, "Filters", { { 34588, true, 0 }, { 34609, true, 0 }, { 34610, true, 0 } } },
        { 59453, "Navigation",
            { { 32818, false, 38913 }, { 32819, false, 38914 }, { 34561, false, 0 }, { 0, false, 0 },
                { 34563, true, 0 }, { 34589, false, 0 }, { 37625, false, 0 } } },
        { 59452, "Views", { { 34586, true, 0 }, { 34587, true, 0 }, { 34646, true, 0 } } },
        { 59446, "Web Browser",
            { { 37621, false, 38911 }, { 37622, false, 38912 }, { 37623, false, 0 }, { 37624, false, 0 },
                { 34612, false, 0 }, { 37626, false, 0 } } },
    };
    ASSERT_EQ(manager->CreateBars(), 1);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.title);
        ToolBar *bar = manager->barSet().barById(row.controlId);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->title(), QString::fromLatin1(row.title));
        ASSERT_NE(bar->customizeButton(), nullptr);
        // One more than the table lists, for the customise button, which stands last: "Commands"
        // has 10 rows including its separator, so 11 buttons.
        ASSERT_EQ(bar->GetCount(), int(row.buttons.size()) + 1);
        EXPECT_EQ(bar->GetButton(bar->GetCount() - 1), bar->customizeButton());
        for (size_t i = 0; i < row.buttons.size(); ++i) {
            const Button &want = row.buttons[i];
            SCOPED_TRACE(want.id);
            ToolbarButton *b = bar->GetButton(int(i));
            ASSERT_NE(b, nullptr);
            if (want.id == 0) {
                EXPECT_TRUE(b->IsSeparator());
                // Skips the remaining checks: a separator has neither a label nor a placeholder to
                // compare.
                continue;
            }
            EXPECT_EQ(b->m_id, want.id);
            EXPECT_EQ(b->m_showText, want.label);
            auto *menu = dynamic_cast<CQXHToolbarMenuButton *>(b);
            // Works both ways: a button with a placeholder has to be a menu button, and one
            // without has to be plain. The ASSERT also guards the command list read below.
            ASSERT_EQ(menu != nullptr, want.placeholder != 0);
            if (menu) {
                // Until its pop-up opens, a menu button holds a single item, the placeholder that
                // OnShowPopupMenu later swaps for the real entries.
                ASSERT_EQ(menu->commands().size(), 1u);
                EXPECT_EQ(menu->commands().front()->m_id, want.placeholder);
            }
        }
    }
    // The mini bar: cabinets and states, then the web page menu's "Internet"
    // pop-up with its label, its generated sub-menus taking their commands.
    ToolBar *mini = manager->barSet().barById(59445);
    ASSERT_NE(mini, nullptr);
    EXPECT_EQ(mini->title(), QStringLiteral("Navigation MiniBar"));
    ASSERT_EQ(mini->GetCount(), 6);
    // The ids of the first four buttons. The button at index 4 is the pop-up checked further down,
    // which has no command of its own to compare.
    const unsigned miniIds[] = { 39372, 39371, 32816, 34581 };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(mini->GetButton(i)->m_id, miniIds[i]) << i;
    auto *cabinets = dynamic_cast<CQXHToolbarMenuButton *>(mini->GetButton(0));
    ASSERT_NE(cabinets, nullptr);
    ASSERT_EQ(cabinets->commands().size(), 1u);
    EXPECT_EQ(cabinets->commands().front()->m_id, 38919u);
    auto *internet = dynamic_cast<CQXHToolbarMenuButton *>(mini->GetButton(4));
    ASSERT_NE(internet, nullptr);
    // Both values are accepted as a pop-up without a command of its own.
    EXPECT_TRUE(internet->m_id == 0 || internet->m_id == ToolbarButton::noCommand);
    EXPECT_EQ(internet->m_text, QStringLiteral("Internet"));
    EXPECT_TRUE(internet->m_showText);
    const ToolbarMenuButton *favorites = nullptr;
    // Sub-menus are found by command, since their place in the list depends on the web page menu.
    for (const auto &item : internet->commands())
        if (item->m_id == 37627)
            favorites = dynamic_cast<const ToolbarMenuButton *>(item.get());
    ASSERT_NE(favorites, nullptr);
    EXPECT_TRUE(favorites->m_menuOnly);
    // The sub-menu's command has moved up to the button that opens it. Were it still in the list
    // as well, the same entry would be offered twice.
    for (const auto &item : favorites->commands())
        EXPECT_NE(item->m_id, 37627u);
}

TEST_F(ToolbarManagerTest, BarCommandsShowAndHideBars)
{
    manager->CreateBars();
    ToolBar *filters = manager->barSet().barById(59454);
    bool enabled = false, checked = false;
    // The update call reports through its two out parameters; checked says whether the bar is
    // visible at the moment, so it is asked again after each change.
    manager->OnUpdateBarCommand(32837, 0, &enabled, &checked);
    EXPECT_TRUE(checked);
    EXPECT_EQ(manager->OnBarCommand(32837), 1);
    EXPECT_FALSE(filters->isVisible());
    manager->OnUpdateBarCommand(32837, 0, &enabled, &checked);
    EXPECT_FALSE(checked);
    const int band = manager->barSet().rebar()->findBand(59454);
    // Hiding the bar has to reach its band in the rebar too, or an empty band would keep its
    // space.
    EXPECT_TRUE(manager->barSet().rebar()->bands()[size_t(band)].info.fStyle & rbbs::HIDDEN);
    manager->OnBarCommand(32837);
    EXPECT_TRUE(filters->isVisible());
    // The Section Bar's command shows it.
    manager->OnBarCommand(32835);
    EXPECT_TRUE(manager->barSet().barById(59450)->isVisible());
    // The address bar's command shows and hides it like the others.
    manager->OnUpdateBarCommand(32832, 0, &enabled, &checked);
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(checked);

    // A user toolbar's command follows its control id.
    ToolBar *user1 = manager->CreateUserToolBar(QStringLiteral("Mine"));
    ToolBar *user2 = manager->CreateUserToolBar(QStringLiteral("Second"));
    ASSERT_NE(user2, nullptr);
    EXPECT_EQ(user1->controlId(), 59456);
    EXPECT_EQ(user2->controlId(), 59457);
    EXPECT_TRUE(user2->isVisible());
    // User toolbar commands count from 33124 as control ids count from 59456: bar 59457 is one
    // further on, so its command is 33125. Only that bar may change, hence the check on the first
    // one.
    EXPECT_EQ(manager->OnBarCommand(33125), 1);
    EXPECT_FALSE(user2->isVisible());
    EXPECT_TRUE(user1->isVisible());
    // 33134 would belong to bar 59466, which was not created: the command reports 0, and no bar is
    // made for it.
    EXPECT_EQ(manager->OnBarCommand(33124 + 10), 0); // no such bar
}

TEST_F(ToolbarManagerTest, ToolbarsMenuListsBarsWithCheckMarks)
{
    manager->CreateBars();
    // The ampersand in the name is there for the text check below: unescaped, a menu would take it
    // as a mnemonic mark and show "RD".
    manager->CreateUserToolBar(QStringLiteral("R&D"));
    manager->OnBarCommand(32836); // hide Commands
    Menu popup;
    popup.append(mf::STRING, 38916, QStringLiteral("dummy"));
    // The second argument is the command of the first user toolbar, so the entry for "R&D" is
    // looked up under 33124.
    manager->BuildToolbarsMenu(&popup, 33124);
    auto flagsOf = [&popup](unsigned id) {
        const int pos = FindMenuItemByCommand(&popup, id);
        return pos < 0 ? ~0u : popup.itemAt(pos)->flags;
    };
    // The placeholder has to be gone once the real list is in; otherwise "dummy" would show among
    // the bars.
    EXPECT_EQ(FindMenuItemByCommand(&popup, 38916), -1);
    EXPECT_FALSE(flagsOf(32836) & mf::CHECKED);
    EXPECT_TRUE(flagsOf(32837) & mf::CHECKED);
    EXPECT_TRUE(flagsOf(32829) & mf::CHECKED);
    EXPECT_FALSE(flagsOf(32835) & mf::CHECKED);
    EXPECT_FALSE(flagsOf(32832) & mf::GRAYED);
    EXPECT_TRUE(flagsOf(33124) & mf::CHECKED);
    const int pos = FindMenuItemByCommand(&popup, 33124);
    // Doubled for the menu, which draws "&&" as one ampersand, while the toolbar's own title keeps
    // the single one.
    EXPECT_EQ(popup.itemAt(pos)->text, QStringLiteral("R&&D"));
    EXPECT_GE(FindMenuItemByCommand(&popup, 32788), 0);
}

TEST_F(ToolbarManagerTest, UserToolbarsEndAtSixtyFour)
{
    // 64 bars take the ids 59456 to 59519. The last of these is also the id that the logo toolbar
    // uses, so a full set leaves no id free.
    manager->CreateBars();
    for (int i = 0; i < 64; ++i)
        ASSERT_NE(manager->CreateUserToolBar(QStringLiteral("Bar %1").arg(i)), nullptr) << i;
    EXPECT_EQ(manager->CreateUserToolBar(QStringLiteral("One too many")), nullptr);
    // The failed attempt tells the user once, and the 64 successful ones before it asked nothing.
    ASSERT_EQ(services.recorder.asked.size(), 1);
    EXPECT_EQ(services.recorder.last().textId, IDS_CANNOT_CREATE_MORE_THAN_USER);
    EXPECT_EQ(services.recorder.last().style, pf::ui::MB_OK | pf::ui::MB_ICONSTOP);
    EXPECT_TRUE(services.recorder.last().text.contains(QStringLiteral("64")));
    // A freed id is taken again (the delete question answered No first).
    ToolBar *third = manager->barSet().barById(59458);
    // With true the manager asks first, and a No leaves the bar standing and returns false. With
    // false it deletes without a question.
    EXPECT_FALSE(manager->DeleteUserToolBar(third, true));
    EXPECT_TRUE(manager->DeleteUserToolBar(third, false));
    ToolBar *again = manager->CreateUserToolBar(QStringLiteral("Again"));
    ASSERT_NE(again, nullptr);
    // The gap in the middle is filled first, so a deleted bar makes room again and the limit
    // counts existing bars, not bars ever made.
    EXPECT_EQ(again->controlId(), 59458);
}

TEST_F(ToolbarManagerTest, AddressBarWidthKeepsItsRange)
{
    // The rows run in order on one manager, each starting from the width the row before left: 100
    // and 1600 are both allowed, so 1601 is refused and 1600 stays.
    const struct
    {
        int asked;
        bool taken;
        int after;
    } cases[] = { { 99, false, 380 }, { 100, true, 100 }, { 1600, true, 1600 }, { 1601, false, 1600 },
        { -5, false, 1600 } };
    EXPECT_EQ(manager->m_nAddressWidth, 380);
    for (const auto &c : cases) {
        // A fresh copy, because SetAddressBarWidth writes the width in force back into its
        // argument: asked for 99, it leaves 380 in the variable, so a caller's edit field can show
        // what really applies.
        int width = c.asked;
        EXPECT_EQ(manager->SetAddressBarWidth(width), c.taken) << c.asked;
        EXPECT_EQ(manager->m_nAddressWidth, c.after) << c.asked;
        EXPECT_EQ(width, c.after) << c.asked;
    }
}

TEST_F(ToolbarManagerTest, ObjectBarsTakeTheirCommandRanges)
{
    Content content;
    // One drawer more than the command range has room for, so the cut at the end of the range can
    // be seen.
    content.drawerList = { objects(31) };
    content.sectionCounts = { objects(4), objects(2), objects(5) };
    content.cabinetList = objects(3);
    manager->setContent(&content);
    manager->CreateBars();

    // Drawers: a label, then one menu button per drawer up to the range end.
    manager->BuildDrawersMenuButton(-1);
    ToolBar *drawers = manager->barSet().barById(59449);
    std::vector<unsigned> ids = commandsOf(drawers);
    // 31 entries are the label and 30 drawers, 35065 to 35094. The 31st drawer gets no button,
    // since its command would lie beyond the drawers' range.
    ASSERT_EQ(ids.size(), 31u);
    EXPECT_EQ(ids[0], 0u);
    EXPECT_EQ(ids[1], 35065u);
    EXPECT_EQ(ids.back(), 35094u);
    // Index 0 is the label, so drawer n (counted from 0) sits at button n + 1.
    auto *firstDrawer = dynamic_cast<ToolbarMenuButton *>(drawers->GetButton(1));
    ASSERT_NE(firstDrawer, nullptr);
    auto popup = firstDrawer->CreateMenu();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->count(), 1);
    // Each drawer's pop-up starts with a placeholder of its own, 38934 plus the drawer's index, so
    // that the opening menu tells which drawer's sections to fetch.
    EXPECT_EQ(popup->itemAt(0)->id, 38934u);
    auto lastDrawer = dynamic_cast<ToolbarMenuButton *>(drawers->GetButton(30))->CreateMenu();
    // Button 30 is drawer index 29, the last one with a command; its placeholder is 38963.
    EXPECT_EQ(lastDrawer->itemAt(0)->id, 38934u + 29);

    // Sections of the third drawer follow the sections before it.
    manager->BuildSectionsMenuButton(-1, 2);
    ids = commandsOf(manager->barSet().barById(59450));
    EXPECT_EQ(ids, (std::vector<unsigned> { 0, 35101, 35102, 35103, 35104, 35105 }));

    // Cabinets open their drawers' placeholder.
    manager->BuildCabinetsMenuButton();
    ToolBar *cabinets = manager->barSet().barById(59448);
    ids = commandsOf(cabinets);
    EXPECT_EQ(ids, (std::vector<unsigned> { 0, 34809, 34810, 34811 }));
    // Button 2 is the second cabinet, so its pop-up holds the second cabinet placeholder, 38994 +
    // 1.
    auto cabinetPopup = dynamic_cast<ToolbarMenuButton *>(cabinets->GetButton(2))->CreateMenu();
    EXPECT_EQ(cabinetPopup->itemAt(0)->id, 38995u);

    // A cabinet's, drawer's or section's name with ampersands shows as typed:
    // the button's text has them doubled.
    const struct
    {
        const char *name, *text;
    } names[] = { { "R&D", "R&&D" }, { "A && B", "A &&&& B" }, { "Trail &", "Trail &&" } };
    for (const auto &n : names) {
        // One object serves as cabinet, drawer and section, so all three builders are checked with
        // the same name. The content was handed over before and is asked again on each build.
        const std::vector<IToolbarContent::Object> one { { QString::fromUtf8(n.name), CGuid() } };
        content.cabinetList = one;
        content.drawerList = { one };
        content.sectionCounts = { one };
        manager->BuildCabinetsMenuButton();
        manager->BuildDrawersMenuButton(-1);
        manager->BuildSectionsMenuButton(-1, 0);
        for (unsigned bar : { 59448u, 59449u, 59450u })
            EXPECT_EQ(manager->barSet().barById(bar)->GetButton(1)->m_text, QString::fromUtf8(n.text))
                << n.name << bar;
    }
}

TEST_F(ToolbarManagerTest, PopupsFillTheirPlaceholdersAsTheyOpen)
{
    Content content;
    manager->setContent(&content);
    manager->CreateBars();
    // The Toolbars placeholder becomes the list of bars.
    Menu toolbars;
    toolbars.append(mf::STRING, 38916, QStringLiteral("dummy"));
    // The return value says whether the pop-up may open; the menu itself is changed in place.
    EXPECT_TRUE(manager->OnShowPopupMenu(&toolbars));
    EXPECT_GE(FindMenuItemByCommand(&toolbars, 32837), 0);
    // A placeholder the content fills.
    Menu sections;
    sections.append(mf::STRING, 38934, QStringLiteral("dummy"));
    EXPECT_TRUE(manager->OnShowPopupMenu(&sections));
    // Exactly one request, with the id found in the menu. The manager finds the placeholder and
    // leaves the filling to the content.
    EXPECT_EQ(content.filled, std::vector<unsigned> { 38934 });
    EXPECT_GE(FindMenuItemByCommand(&sections, 40001), 0);
    // Nothing to fill: the placeholder goes and nothing takes its place.
    manager->setContent(nullptr);
    Menu empty;
    empty.append(mf::STRING, 38934, QStringLiteral("dummy"));
    EXPECT_TRUE(manager->OnShowPopupMenu(&empty));
    EXPECT_EQ(empty.count(), 0);
}

TEST_F(ToolbarManagerTest, PopupsStayAsTheyAreWhileADragCustomizesForAMoment)
{
    Content content;
    manager->setContent(&content);
    manager->CreateBars();
    Menu sections;
    sections.append(mf::STRING, 38934, QStringLiteral("dummy"));
    // A static flag shared by all managers. Nothing between setting and clearing it can end the
    // test early, so it cannot stay set for the tests that follow.
    CZRO_ToolbarManager::s_bExternalDragCustomize = true;
    EXPECT_FALSE(manager->OnShowPopupMenu(&sections));
    CZRO_ToolbarManager::s_bExternalDragCustomize = false;
    // The content was not even asked and the placeholder is untouched. That is what lets the same
    // menu be filled by the later call, once the flag is off.
    EXPECT_TRUE(content.filled.empty());
    ASSERT_EQ(sections.count(), 1);
    EXPECT_EQ(sections.itemAt(0)->id, 38934u);
    // Over once the drag has ended.
    EXPECT_TRUE(manager->OnShowPopupMenu(&sections));
    EXPECT_EQ(content.filled, std::vector<unsigned> { 38934 });
}

TEST_F(ToolbarManagerTest, TheFavoritesListMakesItsFolderTheCurrentDropDownFolder)
{
    vrtest::TempDir dir;
    const QString favorites = dir.path() + QStringLiteral("/Favorites");
    QDir().mkpath(favorites + QStringLiteral("/Sub"));
    vrtest::writeFileBytes(
        favorites + QStringLiteral("/Sub/inner.url"), "[InternetShortcut]\nURL=http://a/\n");
    vrtest::writeFileBytes(favorites + QStringLiteral("/top.url"), "[InternetShortcut]\nURL=http://b/\n");
    // Points the Favorites folder of the whole process at the test's own tree, so the user's real
    // favourites play no part.
    pf::shell::setSpecialFolderPath(pf::shell::csidl::FAVORITES, favorites);
    // Cleared first, so a folder found afterwards must have been set by this pop-up and not by an
    // earlier test.
    CQXHUserCmdDropDownMenuButton::setCurrentDropDownFolder(nullptr);
    Menu menu;
    menu.append(mf::STRING, 37679, QStringLiteral("Favorites Dummy ID"));
    EXPECT_TRUE(manager->OnShowPopupMenu(&menu));
    // Put back before the first ASSERT, so that a failure below cannot leave the override behind
    // for other tests.
    pf::shell::setSpecialFolderPath(pf::shell::csidl::FAVORITES, QString());
    // Two entries stand for the folder's own level, the "Sub" folder and top.url. The dummy item
    // has gone, and inner.url belongs to the sub-menu of "Sub".
    ASSERT_EQ(menu.count(), 2);
    pidl_t current = CQXHUserCmdDropDownMenuButton::currentDropDownFolder();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(GetPidlPath(current), favorites);
}

TEST_F(ToolbarManagerTest, PopupPlaceholdersActInTheirOrderAndNotWhileCustomizing)
{
    Content content;
    manager->setContent(&content);
    manager->CreateBars();
    const struct
    {
        // The items are listed in the opposite order to the one in which they are handled, so a
        // row passes only if the manager goes by its own ranking and not by the place in the menu:
        // with 38916 ahead of 38913, the history is still filled.
        const char *what;
        std::vector<unsigned> items;
        // Stands for open customise pages. Lists are then held back, while a pop-up without
        // placeholders opens as usual.
        bool suppressed;
        // What OnShowPopupMenu has to return.
        bool shows;
        std::vector<unsigned> filled; // what the content was asked for
    } cases[] = {
        { "history before the toolbars", { 38916, 38913 }, false, true, { 38913 } },
        { "encodings before the find list", { 38915, 38910 }, false, true, { 38910 } },
        { "states before the cabinets", { 38919, 38918 }, false, true, { 38918 } },
        { "sections of a drawer before drawers of a cabinet", { 38994, 38935 }, false, true, { 38935 } },
        { "the first section placeholder of the range", { 38940, 38936 }, false, true, { 38936 } },
        { "the nothing placeholder", { 38917, 38918 }, false, true, {} },
        { "the skin placeholder is the kit's", { 38924 }, false, false, {} },
        { "a plain pop-up", { 32768 }, false, true, {} },
        { "a list while customizing", { 38918 }, true, false, {} },
        { "the toolbars while customizing", { 38916 }, true, false, {} },
        { "the nothing placeholder while customizing", { 38917 }, true, false, {} },
        { "text sizes while customizing", { 37667 }, true, false, {} },
        { "text sizes otherwise", { 37667 }, false, true, {} },
        { "a plain pop-up while customizing", { 32768 }, true, true, {} },
    };
    for (const auto &c : cases) {
        // One content object serves all rows, so the requests of the row before are dropped first.
        content.filled.clear();
        manager->customizing().setPagesOpen(c.suppressed);
        Menu popup;
        for (unsigned id : c.items)
            popup.append(mf::STRING, id, QStringLiteral("item"));
        EXPECT_EQ(manager->OnShowPopupMenu(&popup), c.shows) << c.what;
        // At most one request per opening: when two placeholders are present, the first in rank is
        // filled and the other is not asked for. An empty list means that the content was left out
        // altogether.
        EXPECT_EQ(content.filled, c.filled) << c.what;
        if (c.suppressed) { // customisation sees only the placeholders
            EXPECT_EQ(popup.count(), int(c.items.size())) << c.what;
        }
    }
    // Customising is switched off again, so the calls below run under normal conditions.
    manager->customizing().setPagesOpen(false);
    // A menu of the frame with the lone state placeholder gains two items.
    Menu states;
    states.append(mf::STRING, 38918, QStringLiteral("State Dummy Item"));
    manager->OnInitMenuPopup(&states);
    // The placeholder stays in the menu; the two commands are at the end, at 2 and 3.
    ASSERT_EQ(states.count(), 4);
    EXPECT_EQ(states.itemAt(2)->id, 32815u);
    EXPECT_EQ(states.itemAt(3)->id, 32776u);
    // The frame calls this each time the menu opens. Without the check for a lone placeholder, the
    // two commands would be added again on every opening.
    manager->OnInitMenuPopup(&states); // no longer alone: unchanged
    EXPECT_EQ(states.count(), 4);
}

TEST_F(ToolbarManagerTest, WebGroupsNeedAWebPage)
{
    // Adds a switch for the kind of active view, so that one content object can play both a file
    // list and a web page.
    struct WebContent : Content
    {
        bool web = false;
        bool activeViewIsWebPage() const override { return web; }
    } content;
    manager->setContent(&content);
    manager->CreateBars();
    // A new menu for each call, because opening replaces the placeholder in the menu itself.
    auto viewGroup = [] {
        auto m = std::make_unique<Menu>();
        m->append(mf::STRING, 32768, QStringLiteral("Exit"));
        m->append(mf::STRING, 39391, QStringLiteral("< WEB VIEW ITEMS >"));
        return m;
    };
    // A file list is active: the placeholder goes, nothing comes.
    auto plain = viewGroup();
    // Still true with no web page: the group drops out, and the rest of the menu has to open.
    EXPECT_TRUE(manager->OnShowPopupMenu(plain.get()));
    ASSERT_EQ(plain->count(), 1);
    EXPECT_EQ(plain->itemAt(0)->id, 32768u);
    // A web page: the group's commands, "Go To" and the zoom sub-menu.
    content.web = true;
    auto web = viewGroup();
    EXPECT_TRUE(manager->OnShowPopupMenu(web.get()));
    EXPECT_EQ(FindMenuItemByCommand(web.get(), 39391), -1);
    // "Go To" takes the place where the placeholder stood, directly after "Exit".
    ASSERT_NE(web->subMenu(1), nullptr);
    EXPECT_EQ(web->itemAt(1)->text, QStringLiteral("Go To"));
    EXPECT_EQ(web->subMenu(1)->itemAt(2)->id, 37625u);
    // Looked up by its command instead of a fixed position, so the number of commands between "Go
    // To" and the zoom sub-menu is free to change.
    const int zoom = FindMenuItemByCommand(web.get(), 37768);
    ASSERT_GE(zoom, 0);
    EXPECT_EQ(web->subMenu(zoom)->count(), 8);
    EXPECT_GE(FindMenuItemByCommand(web.get(), 37677), 0);
}

// Dropped buttons become the program's own: which stay, which change class.
TEST(ConvertToOwnButton, KitButtonsBecomeOwnAndOwnOnesStay)
{
    // Lent to several rows by reference, so it has to outlive the loop that calls their make
    // functions. Its single item is what the list check at the end counts.
    Menu popup;
    popup.append(mf::STRING, 38930, QStringLiteral("Change View Type Dummy Item"));
    // The trailing underscore keeps Menu_ apart from the pf::ui class Menu, which is used in this
    // same function.
    enum Kind { Plain, Menu_, UserCommand };
    struct Row
    {
        const char *what;
        // Builds the button when its row is run, since ConvertToOwnButton takes over the pointer
        // and may replace the object.
        std::function<std::unique_ptr<ToolbarButton>()> make;
        // True when the very same object has to come back, false when it is replaced by a new one.
        bool stays;
        Kind becomes;
    };
    const Row rows[] = {
        { "user command without list",
            [] {
                return std::make_unique<CQXHUserCmdDropDownMenuButton>(
                    32868, QStringLiteral("Tool"), nullptr, false, true, false);
            },
            true, UserCommand },
        { "own plain button",
            [] { return std::make_unique<CQXHToolbarButton>(32769, 3, QStringLiteral("About")); }, true,
            Plain },
        { "own menu button with a list",
            [&popup] {
                return std::make_unique<CQXHToolbarMenuButton>(34574, &popup, 2, QStringLiteral("View type"));
            },
            true, Menu_ },
        { "own menu button without a list",
            [] {
                // A menu button with a command but nothing to drop down is of no use as a menu, so
                // it becomes a plain button that runs 34574.
                return std::make_unique<CQXHToolbarMenuButton>(
                    34574, nullptr, 2, QStringLiteral("View type"));
            },
            false, Plain },
        { "own menu button without command",
            [] {
                // Without a command or a list it could do nothing as a plain button either, so it
                // stays the menu button it is.
                return std::make_unique<CQXHToolbarMenuButton>(
                    ToolbarButton::noCommand, nullptr, -1, QStringLiteral("Extra"));
            },
            true, Menu_ },
        { "kit menu button with a list",
            [&popup] {
                auto b = std::make_unique<ToolbarMenuButton>();
                b->m_id = 34574;
                b->m_text = QStringLiteral("View type");
                b->CreateFromMenu(&popup);
                return b;
            },
            false, Menu_ },
        { "kit plain button",
            [] {
                // Starts locked and with its label on, so the checks show that both settings are
                // carried over to the new object.
                auto b = std::make_unique<ToolbarButton>(32769, 3, QStringLiteral("About"));
                b->m_locked = true;
                b->m_showText = true;
                return b;
            },
            false, Plain },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        std::unique_ptr<ToolbarButton> button = row.make();
        // Kept for comparing addresses only: after the conversion the object may be gone and must
        // not be read. For the same reason the values to compare are copied out beforehand.
        const ToolbarButton *before = button.get();
        const unsigned id = button->m_id;
        const QString text = button->m_text;
        const bool locked = button->m_locked, showText = button->m_showText;
        ConvertToOwnButton(button, true);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button.get() == before, row.stays);
        EXPECT_EQ(button->m_id, id);
        EXPECT_EQ(button->m_text, text);
        EXPECT_EQ(button->m_showText, showText);
        switch (row.becomes) {
        case UserCommand:
            EXPECT_NE(dynamic_cast<CQXHUserCmdDropDownMenuButton *>(button.get()), nullptr);
            break;
        case Menu_:
            EXPECT_NE(dynamic_cast<CQXHToolbarMenuButton *>(button.get()), nullptr);
            break;
        case Plain:
            EXPECT_NE(dynamic_cast<CQXHToolbarButton *>(button.get()), nullptr);
            // Compared for plain results alone; the menu kinds make no promise here about the
            // locked state.
            EXPECT_EQ(button->m_locked, locked);
            break;
        }
        // In this table a menu result with command 34574 comes from a row that was given the
        // pop-up, so its one item must have survived. The row without a command has no list to
        // count.
        if (row.becomes == Menu_ && id == 34574) {
            EXPECT_EQ(static_cast<CQXHToolbarMenuButton *>(button.get())->commands().size(), 1u);
        }
    }
}

TEST(MenuButton, CreateFromMenuAndBack)
{
    Menu sub;
    sub.append(mf::STRING, 100, QStringLiteral("&One"));
    sub.appendSeparator();
    sub.append(mf::STRING | mf::GRAYED, 101, QStringLiteral("Two"));
    // The default entry is named by command id and not by position, and it has to survive the way
    // through the button and back.
    sub.setDefaultItem(101);
    CQXHToolbarMenuButton button;
    button.CreateFromMenu(&sub);
    auto back = button.CreateMenu();
    ASSERT_NE(back, nullptr);
    // A separator counts as an entry, which keeps the positions of the items behind it.
    ASSERT_EQ(back->count(), 3);
    EXPECT_EQ(back->itemAt(0)->id, 100u);
    // Entries keep their mnemonic mark, as they go back into a menu; stripping it is for button
    // labels, as MakeButtonLabel does.
    EXPECT_EQ(back->itemAt(0)->text, QStringLiteral("&One"));
    EXPECT_TRUE(back->itemAt(1)->isSeparator());
    EXPECT_EQ(back->itemAt(2)->id, 101u);
    EXPECT_EQ(back->defaultItem(), 101);
    // The copy keeps the list.
    CQXHToolbarMenuButton copy;
    copy.CopyFrom(button);
    EXPECT_EQ(copy.CreateMenu()->count(), 3);
}

// The 156 bytes are 36 bytes of settings followed by two LOGFONTA blocks of 60 bytes each. The
// short read near the end gets 100 bytes, which stop 4 bytes into the second font.
TEST(ToolbarOptionsRecord, Is156BytesAndReadsBack)
{
    BarKit &kit = BarKit::instance();
    // The options live in the shared BarKit, so the test starts from the defaults and returns to
    // them at the end.
    ResetToolbarOptions();
    kit.options.showShortcutKeys = true;
    kit.options.hotTextColor = 0x123456;
    const QByteArray bytes = bytesOf([](pf::Archive &ar) { SerializeToolbarOptions(ar); });
    ASSERT_EQ(bytes.size(), 156);
    LeBytes head;
    head.i32(kit.options.showTooltips).i32(1).i32(kit.options.largeIcons).i32(0x123456);
    EXPECT_EQ(bytes.left(16), head.bytes());
    // The fonts are LOGFONTA: height first, face name at byte 28 of each.
    EXPECT_EQ(bytes.mid(36 + 28, 32).split(0).front(), kit.menuFont.face().toLatin1());
    // Both settings are changed away from what was stored, so the checks below can pass only if
    // the read sets them.
    kit.options.showShortcutKeys = false;
    kit.options.hotTextColor = 0;
    readFrom(bytes, [](pf::Archive &ar) { SerializeToolbarOptions(ar); });
    EXPECT_TRUE(kit.options.showShortcutKeys);
    EXPECT_EQ(kit.options.hotTextColor, 0x123456);
    // Short data fails.
    EXPECT_THROW(
        readFrom(bytes.left(100), [](pf::Archive &ar) { SerializeToolbarOptions(ar); }), pf::Exception);
    ResetToolbarOptions();
}

TEST(RebarLayout, BandRecordsSitAtTheirOffsets)
{
    Rebar rebar(59396);
    rebar.addBand(59398, rbbs::GRIPPERALWAYS);
    RebarBandInfo info;
    // The mask names the fields that setBandInfo has to take from info; a field whose flag is
    // missing is not part of the request.
    info.fMask = rbbim::STYLE | rbbim::CHILDSIZE | rbbim::SIZE | rbbim::IDEALSIZE;
    info.fStyle = rbbs::BREAK;
    info.cxMinChild = 45;
    info.cyMinChild = 22;
    info.cx = 186;
    info.wID = 59398;
    info.cxIdeal = 300;
    rebar.setBandInfo(0, info);
    const QByteArray bytes = bytesOf([&](pf::Archive &ar) { SerializeRebarLayout(ar, { &rebar }); });
    LeBytes head;
    // Twelve bytes stand ahead of the band data: the rebar's id, its number of bands, and the id
    // of the band's child.
    head.i32(59396).i32(1).i32(59398);
    // The header of 12, one band of 80 and the closing number of 4 make 96 bytes.
    ASSERT_EQ(bytes.size(), 12 + 80 + 4);
    EXPECT_EQ(bytes.left(12), head.bytes());
    const QByteArray band = bytes.mid(12, 80);
    // Picks one 32-bit field out of the band. Copying the bytes avoids a read through a pointer
    // that may not be aligned.
    auto at = [&band](int offset) {
        pf::u32 v = 0;
        memcpy(&v, band.constData() + offset, 4);
        return v;
    };
    // The band begins with its own size, as a 32-bit REBARBANDINFO does. The offsets that follow
    // are fixed by that structure and do not depend on the pointer size of the machine running the
    // test.
    EXPECT_EQ(at(0), 80u);
    EXPECT_EQ(at(4), 0x0B61u);
    EXPECT_EQ(at(8), rbbs::BREAK);
    EXPECT_EQ(at(36), 45u);
    EXPECT_EQ(at(40), 22u);
    EXPECT_EQ(at(44), 186u);
    EXPECT_EQ(at(68), 300u);
    // The list of rebars ends with -1 in the place where the next rebar's id would stand.
    EXPECT_EQ(bytes.right(4), LeBytes().i32(-1).bytes());
    // Reading back into a rebar with the same band restores it.
    Rebar other(59396);
    // Added without the break style, so finding it set afterwards shows that it came from the
    // record.
    other.addBand(59398, 0);
    readFrom(bytes, [&](pf::Archive &ar) { SerializeRebarLayout(ar, { &other }); });
    EXPECT_EQ(other.bands()[0].info.cx, 186u);
    EXPECT_EQ(other.bands()[0].info.fStyle & rbbs::BREAK, rbbs::BREAK);
    // A huge band count is refused before anything is allocated.
    LeBytes damaged;
    // Claims over two thousand million bands and then supplies four bytes. Reserving room by that
    // count would exhaust memory long before the data ran out.
    damaged.i32(59396).i32(0x7FFFFFFF).i32(1);
    EXPECT_THROW(readFrom(damaged.bytes(), [&](pf::Archive &ar) { SerializeRebarLayout(ar, { &other }); }),
        pf::Exception);
}

// A fixed-size band is stored 4 wider than it is; reading takes the 4 off,
// so saving and loading again and again leaves the band as it was.
TEST(RebarLayout, FixedBandKeepsItsWidthOverSavesAndLoads)
{
    struct Row
    {
        // The width is the band's minimum child width; stored is the number expected in the record
        // for it.
        pf::u32 style, width, stored;
    };
    // The extra 4 depends on the fixed-size style alone: 45 becomes 49, and even a width of 0
    // becomes 4. Without that style, with or without a break, the number is written as it is.
    const Row rows[] = { { rbbs::FIXEDSIZE, 45, 49 }, { rbbs::FIXEDSIZE | rbbs::BREAK, 0, 4 },
        { rbbs::BREAK, 45, 45 }, { 0, 0, 0 } };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.style);
        Rebar rebar(59396);
        rebar.addBand(59398, row.style);
        RebarBandInfo info;
        info.fMask = rbbim::STYLE | rbbim::CHILDSIZE;
        info.fStyle = row.style;
        info.cxMinChild = row.width;
        rebar.setBandInfo(0, info);
        // The same rebar is saved and loaded three times, so an error would add up: if loading
        // left the 4 on, the second round would store 53 in place of 49.
        for (int round = 0; round < 3; ++round) {
            const QByteArray bytes = bytesOf([&](pf::Archive &ar) { SerializeRebarLayout(ar, { &rebar }); });
            ASSERT_EQ(bytes.size(), 12 + 80 + 4);
            pf::u32 stored = 0;
            // Past the 12 header bytes, the minimum child width is at offset 36 of the band.
            memcpy(&stored, bytes.constData() + 12 + 36, 4);
            EXPECT_EQ(stored, row.stored) << round;
            readFrom(bytes, [&](pf::Archive &ar) { SerializeRebarLayout(ar, { &rebar }); });
            EXPECT_EQ(rebar.bands()[0].info.cxMinChild, row.width) << round;
        }
    }
}

TEST_F(ToolbarManagerTest, ToolbarsRecordWritesWhatItReads)
{
    manager->CreateBars();
    // From here on the test moves settings, a bar's visibility, a user toolbar and a button order
    // away from their defaults, so a read that merely makes default bars cannot pass.
    manager->m_nAddressWidth = 512;
    manager->m_bShowGoButton = false;
    manager->OnBarCommand(32837); // hide Filters
    ToolBar *mine = manager->CreateUserToolBar(QStringLiteral("Mine"));
    mine->InsertButton(std::make_unique<CQXHToolbarButton>(32769, -1, QStringLiteral("New")));
    // Move a button of the Commands bar to the end.
    ToolBar *commands = manager->barSet().barById(59455);
    // Read before the button is taken out, as index 0 is a different button afterwards.
    const unsigned moved = commands->GetButton(0)->m_id;
    commands->InsertButton(commands->TakeButton(0));
    const std::vector<unsigned> commandOrder = commandsOf(commands);
    // As after every load: a command of several strips takes its first strip's image.
    manager->RefreshBars();

    const QByteArray first = toolbarsRecord();
    ASSERT_FALSE(first.isEmpty());
    // One version byte, then two 32-bit numbers for the kit's data version, then the address width
    // at offset 9. The older-record tests cut and patch the bytes at these places.
    EXPECT_EQ(pf::u8(first[0]), 8);
    EXPECT_EQ(first.mid(1, 8), LeBytes().i32(100).i32(1).bytes());
    EXPECT_EQ(first.mid(9, 4), LeBytes().i32(512).bytes());

    // The new manager is built before the old one is destroyed, as the assignment happens last;
    // both share BarKit for that moment.
    manager = std::make_unique<CZRO_ToolbarManager>(services);
    readFrom(first, [&](pf::Archive &ar) { manager->Serialize(ar); });
    EXPECT_EQ(manager->m_nAddressWidth, 512);
    EXPECT_FALSE(manager->m_bShowGoButton);
    EXPECT_FALSE(manager->barSet().barById(59454)->isVisible());
    ASSERT_EQ(manager->barSet().userToolbars().size(), 1u);
    ToolBar *read = manager->barSet().barById(59456);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->title(), QStringLiteral("Mine"));
    EXPECT_EQ(commandsOf(read).back(), 32769u);
    EXPECT_EQ(commandsOf(manager->barSet().barById(59455)), commandOrder);
    EXPECT_EQ(commandsOf(manager->barSet().barById(59455)).back(), moved);
    // Writing again has to give the same bytes, which also covers the parts of the record that
    // have no check of their own above.
    EXPECT_EQ(toolbarsRecord(), first);
}

// The record makes the bars before it reaches the Go switch: a bar read back
// still shows the Go button exactly when the switch is on.
TEST_F(ToolbarManagerTest, ReadBackAddressBarFollowsItsGoSwitch)
{
    for (const bool go : { false, true }) {
        SCOPED_TRACE(go);
        manager = std::make_unique<CZRO_ToolbarManager>(services);
        manager->CreateBars();
        manager->m_bShowGoButton = go;
        const QByteArray bytes = toolbarsRecord();
        manager = std::make_unique<CZRO_ToolbarManager>(services);
        // Set to the opposite first. The bars made early in the read then follow the wrong switch,
        // and the test passes only if the address bar is adjusted once the stored value is known.
        manager->m_bShowGoButton = !go;
        readFrom(bytes, [&](pf::Archive &ar) { manager->Serialize(ar); });
        ASSERT_NE(manager->barSet().addressBar(), nullptr);
        // The Go button comes third. With the switch off there may be no third button, so the
        // pointer is tested before its id.
        const ToolbarButton *third = manager->barSet().addressBar()->GetButton(2);
        EXPECT_EQ(third && third->m_id == CQXH_AddressBar::goCommand, go);
    }
}

TEST_F(ToolbarManagerTest, RecordOfAManagerWithoutBarsReadsBack)
{
    // A desktop saved before any bar was made (no frame) holds empty lists.
    manager->m_nAddressWidth = 640;
    const QByteArray bytes = toolbarsRecord();
    manager = std::make_unique<CZRO_ToolbarManager>(services);
    readFrom(bytes, [&](pf::Archive &ar) { manager->Serialize(ar); });
    EXPECT_EQ(manager->m_nAddressWidth, 640);
    // No bars were stored, yet a manager that has read the record must have some, so the defaults
    // are made in their place.
    EXPECT_TRUE(manager->barSet().hasBars());
}

TEST_F(ToolbarManagerTest, OlderToolbarsRecordsReadWhatTheyHold)
{
    manager->CreateBars();
    const QByteArray current = toolbarsRecord();
    // Version 0: nothing but the version; default bars stay, the update is pending.
    manager = std::make_unique<CZRO_ToolbarManager>(services);
    // The whole record is one byte, so nothing may be read after a version of 0.
    readFrom(LeBytes().u8(0).bytes(), [&](pf::Archive &ar) { manager->Serialize(ar); });
    EXPECT_EQ(manager->m_nAddressWidth, 380);
    EXPECT_TRUE(manager->toolbarUpdatePending());

    // A foreign kit's data version: the settings before and after the layout
    // are read, the layout is read past, the default bars stand.
    CZRO_ToolbarManager foreignWriter(services);
    foreignWriter.CreateBars();
    foreignWriter.CreateUserToolBar(QStringLiteral("Mine"));
    // These settings are all changed so that each one found after the read must have come from the
    // record; they lie on both sides of the bar layout.
    foreignWriter.m_nAddressWidth = 520;
    foreignWriter.m_bUserCmdNoAutoSelect = true;
    foreignWriter.m_nMenuBackgroundParam = 77;
    foreignWriter.m_bCheckSubfolderContent = true;
    foreignWriter.m_bShowGoButton = false;
    QByteArray foreign = bytesOf([&](pf::Archive &ar) { foreignWriter.Serialize(ar); });
    // The kit's version is overwritten by numbers of the same length, so everything behind it
    // keeps its offset and the layout can still be stepped over by its stored lengths.
    foreign.replace(1, 8, LeBytes().i32(5).i32(81).bytes());
    manager = std::make_unique<CZRO_ToolbarManager>(services);
    readFrom(foreign, [&](pf::Archive &ar) { manager->Serialize(ar); });
    EXPECT_TRUE(manager->barSet().hasBars());
    // The layout was skipped, so the visible Filters bar is one of the defaults.
    EXPECT_TRUE(manager->barSet().barById(59454)->isVisible());
    EXPECT_EQ(manager->m_nAddressWidth, 520);
    EXPECT_TRUE(manager->m_bUserCmdNoAutoSelect);
    EXPECT_EQ(manager->m_nMenuBackgroundParam, 77);
    EXPECT_TRUE(manager->m_bCheckSubfolderContent);
    EXPECT_FALSE(manager->m_bShowGoButton);
    EXPECT_FALSE(manager->toolbarUpdatePending()) << "the update flag after the layout is read too";
    EXPECT_FALSE(manager->IsModified(false));

    // Version 7 and 6 records: the menu look of version 6 is mapped and
    // noted for the user; version 7 keeps it.
    const struct
    {
        pf::u8 version;
        int storedLook;
        int expectedLook;
        // Goes by the stored look, not by whether the mapping changed it: in version 6 a look of 1
        // stays 1 and is still noted, while 0 is not.
        bool notice;
    } cases[] = { { 7, 5, 5, false }, { 6, 5, 3, true }, { 6, 1, 1, true }, { 6, 0, 0, false } };
    for (const auto &c : cases) {
        CZRO_ToolbarManager writer(services);
        writer.CreateBars();
        writer.m_nMenuLook = c.storedLook;
        QByteArray bytes = bytesOf([&](pf::Archive &ar) { writer.Serialize(ar); });
        // The writer produces version 8, so an older record is made from it by changing the
        // version byte and cutting off what that version did not have.
        bytes[0] = char(c.version);
        bytes.chop(4); // version 8 adds the update flag at the end
        manager = std::make_unique<CZRO_ToolbarManager>(services);
        readFrom(bytes, [&](pf::Archive &ar) { manager->Serialize(ar); });
        EXPECT_EQ(manager->m_nMenuLook, c.expectedLook) << int(c.version) << " " << c.storedLook;
        EXPECT_EQ(manager->lookNoticePending(), c.notice) << int(c.version) << " " << c.storedLook;
        // With no update flag in the record, the update counts as not yet done, just as for
        // version 0.
        EXPECT_TRUE(manager->toolbarUpdatePending());
    }

    // Version 4: no kit data version (an old kit's layout) and no Go-button
    // flag; the settings are read, the default bars stand.
    CZRO_ToolbarManager writer(services);
    writer.CreateBars();
    writer.m_nMenuLook = 5;
    writer.m_nAddressWidth = 700;
    QByteArray v4 = bytesOf([&](pf::Archive &ar) { writer.Serialize(ar); });
    v4[0] = char(4);
    // Takes out the two numbers of the kit's version, which moves the address width up to offset
    // 1, directly behind the version byte.
    v4.remove(1, 8);
    manager = std::make_unique<CZRO_ToolbarManager>(services);
    // The bytes still end with what version 8 writes last. A version 4 read stops before that, and
    // readFrom does not object to leftovers.
    readFrom(v4, [&](pf::Archive &ar) { manager->Serialize(ar); });
    EXPECT_EQ(manager->m_nAddressWidth, 700);
    // The look 5 is mapped to 3, as for version 6.
    EXPECT_EQ(manager->m_nMenuLook, 3);
    EXPECT_TRUE(manager->lookNoticePending());
    EXPECT_TRUE(manager->barSet().hasBars());
    EXPECT_TRUE(manager->toolbarUpdatePending());
}

TEST_F(ToolbarManagerTest, DamagedToolbarsRecordFailsWithoutHarm)
{
    manager->CreateBars();
    manager->CreateUserToolBar(QStringLiteral("Mine"));
    const QByteArray good = toolbarsRecord();
    // Every cut of the record throws (or reads what it can) without a crash.
    for (int cut : { 1, 5, 20, 60, 200, int(good.size()) / 2, int(good.size()) - 3 }) {
        manager = std::make_unique<CZRO_ToolbarManager>(services);
        // Either outcome is accepted, but an exception of another type is not caught here and
        // fails the test.
        try {
            readFrom(good.left(cut), [&](pf::Archive &ar) { manager->Serialize(ar); });
        } catch (const pf::Exception &) {
        }
    }
    // A huge blob length is refused before it is read.
    QByteArray huge = good;
    // Finds the first stored bar by its id, 59398. The search starts at offset 170, so equal bytes
    // in the settings ahead of the layout are not taken for it. The length of the bar's data
    // follows the id, four bytes further on.
    const int layout = int(huge.indexOf(LeBytes().i32(59398).bytes(), 170));
    ASSERT_GT(layout, 0);
    huge.replace(layout + 4, 4, LeBytes().u32(0x7FFFFFF0).bytes());
    manager = std::make_unique<CZRO_ToolbarManager>(services);
    EXPECT_THROW(readFrom(huge, [&](pf::Archive &ar) { manager->Serialize(ar); }), pf::Exception);
    // A bar id out of range refuses the layout.
    QByteArray badId = good;
    // Same offset as before, which holds because it was found in a copy of the good record with
    // nothing inserted or removed.
    badId.replace(layout, 4, LeBytes().i32(12345).bytes());
    manager = std::make_unique<CZRO_ToolbarManager>(services);
    EXPECT_THROW(readFrom(badId, [&](pf::Archive &ar) { manager->Serialize(ar); }), pf::Exception);
}

TEST_F(ToolbarManagerTest, UserToolsRecordIsTheHandMadeList)
{
    UserToolsManager *tools = BarKit::instance().userTools();
    ASSERT_NE(tools, nullptr);
    // The tools belong to the shared BarKit, so any left by other tests go first; the expected
    // bytes allow for exactly two.
    tools->removeAll();
    UserTool *a = tools->createNewTool();
    a->m_strLabel = QStringLiteral("Editor");
    a->SetCommand(QStringLiteral("/usr/bin/editor"));
    a->m_strArguments = QStringLiteral("-n");
    UserTool *b = tools->createNewTool();
    b->m_strLabel = QStringLiteral("Web");
    b->SetCommand(QStringLiteral("http://a.b/"));
    static_cast<CQXHUserTool *>(b)->m_bWebLink = true;

    // Builds one tool by hand: a version byte of 3, four strings, the command id, and three 32-bit
    // numbers, the last of which is the web link flag. The command id is taken from the tool
    // because the manager assigns it.
    auto toolBytes = [](const UserTool *t, bool web) {
        LeBytes r;
        r.u8(3)
            .str(t->m_strLabel.toLatin1())
            .str(t->GetCommand().toLatin1())
            .str(t->m_strArguments.toLatin1());
        r.str(t->m_strInitialDirectory.toLatin1()).i32(pf::i32(t->m_uiCmdId)).i32(0).i32(0).i32(web ? 1 : 0);
        return r.bytes();
    };
    LeBytes expected;
    // The list starts with its count. The first object introduces its class with 0xFFFF, a schema
    // of 1 and the 12 letters of the name.
    expected.u16(2).u16(0xFFFF).u16(1).u16(12).raw("CQXHUserTool").raw(toolBytes(a, false));
    // The class was introduced by the first tool, so the second refers back to it: 0x8000 marks a
    // class reference and 1 is its index in the archive.
    expected.u16(0x8001).raw(toolBytes(b, true));
    const QByteArray bytes = bytesOf([&](pf::Archive &ar) { manager->SerializeUserTools(ar); });
    // Compared as hex, so that a failure prints readable bytes.
    EXPECT_EQ(bytes.toHex(), expected.bytes().toHex());

    // Emptied first, so the two tools found below can only come from the record.
    tools->removeAll();
    readFrom(bytes, [&](pf::Archive &ar) { manager->SerializeUserTools(ar); });
    ASSERT_EQ(tools->tools().size(), 2u);
    EXPECT_EQ(tools->tools()[0]->m_strLabel, QStringLiteral("Editor"));
    EXPECT_EQ(tools->tools()[0]->GetCommand(), QStringLiteral("/usr/bin/editor"));
    EXPECT_TRUE(static_cast<CQXHUserTool *>(tools->tools()[1].get())->m_bWebLink);
    EXPECT_EQ(bytesOf([&](pf::Archive &ar) { manager->SerializeUserTools(ar); }), bytes);

    // Version 1 tools have no flags.
    LeBytes v1;
    v1.u16(1).u16(0xFFFF).u16(1).u16(12).raw("CQXHUserTool");
    // A version 1 tool ends after the command id and one further number; the two numbers that
    // version 3 adds behind them are absent.
    v1.u8(1).str("Old").str("/bin/old").str("").str("").i32(32870).i32(0);
    readFrom(v1.bytes(), [&](pf::Archive &ar) { manager->SerializeUserTools(ar); });
    // One tool, though two were there before: reading replaces the list and does not add to it.
    ASSERT_EQ(tools->tools().size(), 1u);
    auto *old = static_cast<CQXHUserTool *>(tools->tools()[0].get());
    EXPECT_EQ(old->m_strLabel, QStringLiteral("Old"));
    EXPECT_FALSE(old->m_bDropDown);
    EXPECT_FALSE(old->m_bWebLink);

    // A huge count fails before anything is made; the list stays.
    LeBytes huge;
    // A 16-bit count of 0xFFFF says that the real count follows in 32 bits. Hardly any data comes
    // after it, so the count cannot be true.
    huge.u16(0xFFFF).u32(0x7FFFFFFF).u16(0xFFFF);
    EXPECT_THROW(
        readFrom(huge.bytes(), [&](pf::Archive &ar) { manager->SerializeUserTools(ar); }), pf::Exception);
    EXPECT_EQ(tools->tools().size(), 1u);
    // Leaves the shared list empty for the tests that follow.
    tools->removeAll();
}

TEST_F(ToolbarManagerTest, SixtyFourUserToolbarsOfFortyButtonsSaveAndLoadQuickly)
{
    manager->CreateBars();
    for (int i = 0; i < 64; ++i) {
        ToolBar *bar = manager->CreateUserToolBar(QStringLiteral("Bar %1").arg(i));
        // Twenty commands, 32769 to 32788, each placed twice on a bar: 64 bars of 40 make 2560
        // buttons in all.
        for (int b = 0; b < 40; ++b)
            bar->InsertButton(std::make_unique<CQXHToolbarButton>(32769 + unsigned(b % 20), -1));
    }
    // Started after the bars are made, so the time covers saving, building a new manager and
    // loading.
    QElapsedTimer timer;
    timer.start();
    const QByteArray bytes = toolbarsRecord();
    manager = std::make_unique<CZRO_ToolbarManager>(services);
    readFrom(bytes, [&](pf::Archive &ar) { manager->Serialize(ar); });
    const qint64 ms = timer.elapsed();
    EXPECT_EQ(manager->barSet().userToolbars().size(), 64u);
    // A wide limit, meant to catch work that grows out of proportion with the number of buttons
    // and not small differences between machines.
    EXPECT_LT(ms, 3000) << "save and load took " << ms << " ms";
    // Puts the time into GoogleTest's result report, where it can be followed even while the test
    // passes.
    RecordProperty("save_load_ms", int(ms));
}

TEST_F(ToolbarManagerTest, ResettingTheBasicCommandsAsksWithItsDoNotShowBox)
{
    // A reference to shared settings, so the manager's changes show through w, while saved is a
    // copy that puts them back at the end.
    CZRO_ToolbarManager::Warnings &w = CToolbarHooks::warnings();
    const CZRO_ToolbarManager::Warnings saved = w;
    // One command where the basic set has 58, so the size alone tells whether the list was reset.
    std::vector<unsigned> list { 32769 };
    // No (the unscripted answer of a Yes/No box) keeps the list.
    EXPECT_EQ(manager->ResetBasicCommands(&list, true), 0);
    EXPECT_EQ(list, std::vector<unsigned> { 32769 });
    ASSERT_EQ(services.recorder.asked.size(), 1);
    EXPECT_EQ(services.recorder.asked.constLast().kind, RecordingPrompts::Kind::DontShow);
    // A No must leave the question switched on, or the next reset would go through without asking.
    EXPECT_TRUE(w.resetBasicCommands);
    // Yes with the box ticked resets and switches the question off.
    services.recorder.answer(IDS_RESET_BASIC_COMMANDS, pf::ui::IDYES, true);
    EXPECT_EQ(manager->ResetBasicCommands(&list, true), 1);
    EXPECT_EQ(list.size(), 58u);
    EXPECT_FALSE(w.resetBasicCommands);
    // Off: the next reset asks nothing.
    list = { 32769 };
    EXPECT_EQ(manager->ResetBasicCommands(&list, true), 1);
    EXPECT_EQ(list.size(), 58u);
    // Still two questions after three resets: the third one went straight through.
    EXPECT_EQ(services.recorder.asked.size(), 2);
    w = saved;
}

// The "Logo" toolbar stands while Logo.bmp is in the program's folder: made
// with the picture's button and no customise button, sized by the picture
// (120 x 10 gives a button 120 wide and 16 high), and asked about before it
// goes with its file.
TEST_F(ToolbarManagerTest, TheLogoToolbarFollowsLogoBmp)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Set before the bars are made, so the program's real folder is not searched for a picture.
    manager->setLogoFolder(folder.path());
    manager->CreateBars();
    // With neither a picture nor a logo bar there is nothing to do and nothing to ask: the result
    // is 0.
    EXPECT_EQ(manager->UpdateLogoBar(), 0);
    EXPECT_EQ(manager->barSet().barById(59519), nullptr);

    QImage picture(120, 10, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    const QString file = folder.filePath(QStringLiteral("Logo.bmp"));
    ASSERT_TRUE(picture.save(file, "BMP"));
    // Refreshing the bars is enough to pick up the new file; UpdateLogoBar need not be called
    // separately.
    manager->RefreshBars();
    ToolBar *logo = manager->barSet().barById(59519);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->title(), QStringLiteral("Logo"));
    EXPECT_EQ(logo->customizeButton(), nullptr);
    ASSERT_EQ(logo->GetCount(), 1);
    auto *button = dynamic_cast<CQXHLogoButton *>(logo->GetButton(0));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->picture().size(), QSize(120, 10));
    // The width is the picture's 120 and not the 23 passed in. The picture's height of 10 is below
    // the least height, so 16 is used.
    EXPECT_EQ(button->OnCalculateSize(QSize(23, 22), true), QSize(120, 16));
    // Asking again with the bar in place keeps it and reports 1. The logo is counted among the
    // user toolbars, so a second one would raise the size below to 2.
    EXPECT_EQ(manager->UpdateLogoBar(), 1);
    EXPECT_EQ(manager->barSet().userToolbars().size(), 1u) << "one logo toolbar";
    // A user toolbar made meanwhile does not take the logo's id.
    ToolBar *user = manager->CreateUserToolBar(QStringLiteral("Mine"));
    ASSERT_NE(user, nullptr);
    // The logo sits at the far end of the user range, so the first ordinary toolbar still gets the
    // first id.
    EXPECT_EQ(user->controlId(), 59456);
    // Kept with the bars: read back, the toolbar has its button and the picture again.
    const QByteArray record = toolbarsRecord();
    manager = std::make_unique<CZRO_ToolbarManager>(services);
    // The folder is not part of what the new manager knows by itself, so it is given before the
    // read that brings the logo bar back.
    manager->setLogoFolder(folder.path());
    readFrom(record, [&](pf::Archive &ar) { manager->Serialize(ar); });
    // Fetched anew, as the earlier pointers belonged to the manager that has just been replaced.
    logo = manager->barSet().barById(59519);
    ASSERT_NE(logo, nullptr);
    ASSERT_EQ(logo->GetCount(), 1);
    button = dynamic_cast<CQXHLogoButton *>(logo->GetButton(0));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->picture().size(), QSize(120, 10));
    // No question so far, which is also what makes the count of one after the file is removed
    // meaningful.
    EXPECT_TRUE(services.recorder.asked.isEmpty());

    ASSERT_TRUE(QFile::remove(file));
    services.recorder.answer(IDS_DO_YOU_REALLY_WANT_DELETE_TOOLBAR, pf::ui::IDNO);
    // With the file gone the result is 0 even though the user's No keeps the bar: it reports on
    // the picture, not on the bar.
    EXPECT_EQ(manager->UpdateLogoBar(), 0);
    ASSERT_EQ(services.recorder.asked.size(), 1);
    EXPECT_TRUE(services.recorder.last().text.contains(QStringLiteral("\"Logo\"")));
    EXPECT_NE(manager->barSet().barById(59519), nullptr) << "kept on No";
    // The earlier No for this question is cleared first, so the Yes is the one answer left for it.
    services.recorder.clearAnswers().answer(IDS_DO_YOU_REALLY_WANT_DELETE_TOOLBAR, pf::ui::IDYES);
    manager->RefreshBars();
    EXPECT_EQ(manager->barSet().barById(59519), nullptr);
    // Removing the logo leaves the user's own toolbar in place.
    EXPECT_NE(manager->barSet().barById(59456), nullptr);
}

// Refreshing the bars after a load puts the command table's images back on
// the buttons: a stale image index is put right, and a command the table has
// no image for shows its label in place of the picture.
TEST_F(ToolbarManagerTest, RefreshingTheBarsPutsTheCommandImagesBack)
{
    manager->CreateBars();
    CommandImages &images = BarKit::instance().images;
    const int right = images.imageOf(32769);
    // The stale index used below is 0, so the right one has to be something else for the repair to
    // be visible.
    ASSERT_GT(right, 0);
    ToolBar *mine = manager->CreateUserToolBar(QStringLiteral("Mine"));
    ASSERT_NE(mine, nullptr);
    // Buttons as a record of other strips left them: the kit's table went with them.
    mine->InsertButton(std::make_unique<CQXHToolbarButton>(32769, 0, QStringLiteral("Help")), 0);
    mine->InsertButton(std::make_unique<CQXHToolbarButton>(34598, 3, QStringLiteral("Restore")), 1);
    ASSERT_EQ(images.imageOf(32769), 0);
    // Kept across the refresh, which therefore has to correct the buttons in place and not replace
    // them.
    const ToolbarButton *stale = mine->GetButton(0);
    const ToolbarButton *none = mine->GetButton(1);
    ASSERT_FALSE(none->m_showText);

    manager->RefreshBars();
    EXPECT_EQ(images.imageOf(32769), right);
    EXPECT_EQ(stale->m_image, right);
    // A command with an image keeps its label off; the label is turned on solely where there is no
    // picture to show.
    EXPECT_FALSE(stale->m_showText);
    // -1 stands for no image. The 3 that the button came with is dropped too, as it would show the
    // picture of some other command.
    EXPECT_EQ(images.imageOf(34598), -1);
    EXPECT_EQ(none->m_image, -1);
    EXPECT_TRUE(none->m_showText);
    EXPECT_FALSE(none->m_showImage);

    // The toolbar background chosen meanwhile goes behind every band.
    manager->m_bToolbarBackground = true;
    // Any bitmap of the store will do; the default one made in SetUp is at index 0.
    manager->m_guidToolbarBackground = bitmaps.GetBitmapGuid(0);
    manager->RefreshBars();
    ASSERT_NE(manager->barSet().rebar(), nullptr);
    for (const Rebar::Band &band : manager->barSet().rebar()->bands()) {
        // A band whose child is not one of the set's bars is passed over.
        if (ToolBar *bar = manager->barSet().barById(band.childId)) {
            EXPECT_FALSE(bar->bandBackground().isNull()) << bar->controlId();
        }
    }
}
