// The command catalogue and the menus as data: the built-in command menu
// parses into its categories, the main and web-page menus are composed
// from it, the catalogue holds every command once in "All Commands", keeps
// its categories in order, follows the user tools and the states, and the
// text functions answer by id range.

#include "tests/support/GTestQt.h"

#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/toolbars/MenuResources.h"
#include "desktop/toolbars/QXHToolbarButton.h"
#include "desktop/toolbars/QXHToolbarMenuButton.h"
#include "desktop/toolbars/QXHUserCmdDropDownMenuButton.h"
#include "desktop/toolbars/QXHUserTool.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "desktop/toolbars/ZR_CommandCatalog.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/menu/MenuUtilities.h"
#include "tests/support/TestDesktopServices.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <map>

#include <set>

using namespace pf::ui;

namespace {

// Content source that knows nothing but states: each other query answers empty or false, so
// whatever a test puts in list is the whole content the toolbar manager can pass on.
struct States : IToolbarContent
{
    // Tests fill this before Build. An entry gives the command id, the label and the prompt text:
    // 32996 with "Work" and "For work" makes a button labelled "Work" whose prompt is "For work".
    std::vector<State> list;
    std::vector<Object> cabinets() const override { return {}; }
    std::vector<Object> drawers(int) const override { return {}; }
    std::vector<Object> sections(int, int) const override { return {}; }
    bool fillPopup(Menu *, unsigned) override { return false; }
    bool updateCommand(unsigned, bool *, bool *) override { return false; }
    std::vector<State> states() const override { return list; }
    bool insertLink(int, const QString &, const QString &, const QString &, bool) override { return false; }
};

// Returns the category names in the order the catalogue hands them out. The skip flag counts for
// the combo alone; with combo false it is ignored, as FillCategoryList takes no such argument.
QStringList filled(const CZR_CommandCatalog &catalog, bool combo, bool skip = false)
{
    QStringList names;
    // The button list that comes with each name is dropped, so a test that needs the buttons must
    // ask buttons() for them.
    auto sink = [&](const QString &name, const CZR_CommandCatalog::ButtonList *) { names << name; };
    if (combo)
        catalog.FillCategoryCombo(sink, skip);
    else
        catalog.FillCategoryList(sink);
    return names;
}

// Counts the buttons with one command id. A null list counts as 0, so a category without a list
// reads as "does not hold the command" instead of crashing the test.
int countId(const CZR_CommandCatalog::ButtonList *list, pf::u32 id)
{
    if (!list)
        return 0;
    return int(std::count_if(list->begin(), list->end(), [id](const auto &b) { return b->m_id == id; }));
}

// Gives each test its own bitmap store, toolbar manager and empty catalogue. The user tools and
// the current bitmap store are shared by the whole process, so SetUp and TearDown have to put
// those two back by hand.
class CommandCatalogTest : public ::testing::Test
{
protected:
    // The bitmap store is filled and made current before the manager is created, and the manager
    // gets its content before any test calls Build. The catalogue is left unbuilt, because some
    // tests need it empty or must add tools or states first.
    void SetUp() override
    {
        ASSERT_TRUE(bitmaps.CreateDefaultBitmap());
        CZR_BMPManager::setCurrentStore(&bitmaps);
        manager = std::make_unique<CZRO_ToolbarManager>(vrtest::unpromptedServices());
        manager->setContent(&states);
        // BarKit is a single shared instance, so tools left by an earlier test would otherwise
        // turn up as user commands in this one.
        BarKit::instance().userTools()->removeAll();
    }
    // Runs before the members are destroyed. The manager goes while its states and the bitmap
    // store still exist; then the current store is cleared, since the pointer would dangle once
    // bitmaps is destroyed.
    void TearDown() override
    {
        BarKit::instance().userTools()->removeAll();
        manager.reset();
        CZR_BMPManager::setCurrentStore(nullptr);
    }
    // Adds a tool to the shared list and returns it for further setup. Callers do not delete it;
    // the pointer must not be used after removeAll. The catalogue takes no notice until Build or
    // RefreshUserCommands runs.
    UserTool *addTool(const QString &label)
    {
        UserTool *tool = BarKit::instance().userTools()->createNewTool();
        tool->m_strLabel = label;
        return tool;
    }

    // Declared before the manager, so it is built earlier and destroyed later than the manager and
    // the catalogue.
    CZR_BMPManager bitmaps { vrtest::unpromptedServices() };
    States states;
    std::unique_ptr<CZRO_ToolbarManager> manager;
    CZR_CommandCatalog catalog;
};

} // namespace

TEST(MenuResources, CommandMenuHoldsTheCategoriesInOrder)
{
    const auto menu = menures::LoadMenuResource(menures::commandMenu);
    ASSERT_NE(menu, nullptr);
    // An assertion rather than an expectation, because the fixed positions up to 30 are read right
    // after it and need all 31 items to exist.
    ASSERT_EQ(menu->count(), 31);
    EXPECT_EQ(menu->itemAt(0)->text, QStringLiteral("Build-in Menus"));
    EXPECT_EQ(menu->itemAt(30)->text, QStringLiteral("Web Browser Groups"));
    // A nested pop-up: its placeholder, then its sub-menu command.
    const Menu *cabinets = menu->subMenu(1);
    ASSERT_EQ(menu->itemAt(1)->text, QStringLiteral("Cabinets"));
    const Menu *select = cabinets->subMenu(4);
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->itemAt(0)->id, 38919u);
    EXPECT_EQ(select->itemAt(1)->id, 39372u);
    // Plain items take their menu text from the command strings.
    EXPECT_EQ(cabinets->itemAt(0)->id, 34591u);
    EXPECT_EQ(cabinets->itemAt(0)->text, QStringLiteral("New Cabinet"));
    // The feeds run 34745..34767 after their two commands.
    const Menu *feeds = menu->subMenu(17);
    ASSERT_EQ(menu->itemAt(17)->text, QStringLiteral("RSS Feeds"));
    // Two plain commands plus the 23 ids from 34745 to 34767 make 25 items, so the run fills
    // positions 2 to 24 and position 24 holds 34745 + 22.
    ASSERT_EQ(feeds->count(), 25);
    EXPECT_EQ(feeds->itemAt(2)->id, 34745u);
    EXPECT_EQ(feeds->itemAt(24)->id, 34767u);
}

TEST(MenuResources, DamagedTextIsRefusedWithItsLine)
{
    // Each text breaks one rule, and the error names the line where the parser notices it. An
    // unclosed POPUP is noticed at the end: "POPUP, 1" ends with a newline, so the empty third
    // line is the one reported.
    const struct
    {
        const char *text;
        const char *error;
    } cases[] = {
        { "END\n", "line 1: END without POPUP" },
        { "POPUP \"A\"\n  1\n", "line 3: POPUP without END" },
        { "POPUP \"A\"\n  0\nEND\n", "line 2: command id out of range" },
        { "POPUP \"A\"\n  70000\nEND\n", "line 2: command id out of range" },
        { "POPUP \"A\"\n  item\nEND\n", "line 2: not an item, POPUP, SEPARATOR or END" },
        { "POPUP A\nEND\n", "line 1: not an item, POPUP, SEPARATOR or END" },
    };
    for (const auto &c : cases) {
        // Declared inside the loop, so the message of one case cannot satisfy the next.
        QString error;
        EXPECT_EQ(menures::ParseMenuText(QString::fromLatin1(c.text), &error), nullptr) << c.text;
        EXPECT_EQ(error, QString::fromLatin1(c.error)) << c.text;
    }
    QString error;
    // The counterpart to the damaged texts: a comment line, a separator and a labelled item in a
    // closed POPUP must parse. The comment adds no item, so the pop-up is still at position 0.
    const auto ok
        = menures::ParseMenuText(QStringLiteral("# c\nPOPUP \"A\"\n  SEPARATOR\n  5 \"x\"\nEND\n"), &error);
    ASSERT_NE(ok, nullptr) << error.toStdString();
    EXPECT_TRUE(ok->subMenu(0)->itemAt(0)->isSeparator());
    EXPECT_EQ(ok->subMenu(0)->itemAt(1)->text, QStringLiteral("x"));
}

TEST(MenuResources, MainAndPageMenusAreComposedWithTheirPlaceholders)
{
    const auto main = menures::LoadMenuResource(menures::mainMenu);
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->count(), 11);
    // Each of the 11 top-level entries has to be a pop-up, which the later subMenu calls on fixed
    // positions rely on.
    for (int pos = 0; pos < main->count(); ++pos)
        EXPECT_NE(main->subMenu(pos), nullptr) << pos;
    // The sub-menu commands 39358..39366 name positions 0..6, 8 and 10.
    const struct
    {
        unsigned command;
        int position;
    } positions[] = { { 39358, 0 }, { 39364, 6 }, { 39365, 8 }, { 39366, 10 }, { 39357, -1 }, { 39367, -1 } };
    for (const auto &p : positions)
        EXPECT_EQ(menures::MainSubMenuPosition(p.command), p.position) << p.command;
    // A category's last command opens nothing ("Drawers" ends with 34586).
    const Menu *view = main->subMenu(2);
    const int drawers = FindMenuItemByCommand(view, 34586);
    // A negative result means the command was not found, so it has to be ruled out before the
    // value serves as a position.
    ASSERT_GE(drawers, 0);
    EXPECT_EQ(view->subMenu(drawers), nullptr);
    EXPECT_EQ(main->subMenu(6)->itemAt(0)->id, 38918u); // States
    EXPECT_EQ(main->subMenu(7)->itemAt(0)->id, 38919u); // Cabinets
    // Generated sub-menus keep their placeholders.
    Menu *holder = nullptr;
    int pos = -1;
    // The search goes down into nested pop-ups from the main menu. holder and pos just receive the
    // place found; the test needs no more than the fact that each id is there.
    for (unsigned placeholder : { 38927u, 38916u, 38930u, 38932u, 38911u, 38910u, 37679u })
        EXPECT_TRUE(main->findCommand(placeholder, &holder, &pos)) << placeholder;
    EXPECT_EQ(main->itemAt(5)->text, QStringLiteral("&Managers"));
    EXPECT_EQ(main->subMenu(5)->count(), 15);

    const auto page = menures::LoadMenuResource(menures::webPageMenu);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->itemAt(0)->text, QStringLiteral("Internet"));
    EXPECT_TRUE(page->findCommand(38911, &holder, &pos));
    // An id that names no menu gives null instead of an empty menu, so callers must test the
    // result.
    EXPECT_EQ(menures::LoadMenuResource(129), nullptr);
}

TEST_F(CommandCatalogTest, BuildFillsOnceAndKeepsEveryCommandOnceInAllCommands)
{
    catalog.Build();
    const QStringList categories = catalog.categories();
    ASSERT_FALSE(categories.isEmpty());
    EXPECT_EQ(categories.first(), QStringLiteral("New Menu"));
    // The "All Commands" list is reached through buttons() but is not one of the categories, so
    // code that walks categories() does not meet it.
    EXPECT_FALSE(categories.contains(catalog.allCommandsName()));
    std::map<QString, size_t> sizes;
    // buttons() can return null for a name, so just the categories that have a list are recorded
    // and compared after the second Build.
    for (const QString &c : categories)
        if (const auto *list = catalog.buttons(c))
            sizes[c] = list->size();
    const size_t all = catalog.buttons(catalog.allCommandsName())->size();

    // Build may be called again at any time. If it filled twice, the recorded sizes would grow
    // here or the categories would be listed again.
    catalog.Build(); // the second time changes nothing
    EXPECT_EQ(catalog.categories(), categories);
    for (const auto &[c, n] : sizes)
        EXPECT_EQ(catalog.buttons(c)->size(), n) << c.toStdString();
    EXPECT_EQ(catalog.buttons(catalog.allCommandsName())->size(), all);

    // 34617 in two categories, once in "All Commands".
    EXPECT_EQ(countId(catalog.buttons(QStringLiteral("Customize")), 34617), 1);
    EXPECT_EQ(countId(catalog.buttons(QStringLiteral("Drawers")), 34617), 1);
    EXPECT_EQ(countId(catalog.buttons(catalog.allCommandsName()), 34617), 1);
    // No command twice in "All Commands" (menu buttons without one aside).
    std::set<pf::u32> seen;
    for (const auto &b : *catalog.buttons(catalog.allCommandsName())) {
        // Menu buttons without a command share the one value noCommand, so they would look like
        // duplicates of each other and are passed over.
        if (b->m_id != ToolbarButton::noCommand) {
            // The insert reports false in second when the id was already in the set, which is how
            // a repeated command shows itself.
            EXPECT_TRUE(seen.insert(b->m_id).second) << b->m_id;
        }
    }
    // "Use Cabinet Skin" and the "Select Skin" sub-menu are left out.
    for (const auto &[c, n] : sizes) {
        for (const auto &b : *catalog.buttons(c)) {
            EXPECT_NE(b->m_id, 34611u) << c.toStdString();
            EXPECT_NE(b->m_id, 39376u) << c.toStdString();
        }
    }
    EXPECT_TRUE(seen.count(32768));
}

TEST_F(CommandCatalogTest, SubMenuCommandsBecomeMenuButtons)
{
    manager->CreateBars();
    // The main menu must exist and be handed over before Build: the "Build-in Menus" buttons take
    // their commands from its pop-ups, and a later Build would not fill them in.
    catalog.setMainMenu(manager->barSet().mainMenu());
    catalog.Build();
    const auto *builtIn = catalog.buttons(QStringLiteral("Build-in Menus"));
    ASSERT_NE(builtIn, nullptr);
    // "File" stands for the main menu's first pop-up: no command of its own.
    const auto &file = *builtIn->front();
    // Checked with an assertion because the static cast further down is valid for menu buttons
    // alone.
    ASSERT_TRUE(file.IsMenuButton());
    EXPECT_EQ(file.m_id, ToolbarButton::noCommand);
    EXPECT_EQ(file.m_text, QStringLiteral("File"));
    EXPECT_EQ(static_cast<const ToolbarMenuButton &>(file).commands().size(),
        size_t(manager->barSet().mainMenu()->subMenu(0)->count()));
    // "Select Cabinet" is its command with the placeholder as its pop-up.
    const auto *cabinets = catalog.buttons(QStringLiteral("Cabinets"));
    const auto it
        = std::find_if(cabinets->begin(), cabinets->end(), [](const auto &b) { return b->m_id == 39372; });
    ASSERT_NE(it, cabinets->end());
    const auto &select = static_cast<const ToolbarMenuButton &>(**it);
    ASSERT_EQ(select.commands().size(), 1u);
    EXPECT_EQ(select.commands().front()->m_id, 38919u);
    // The catalogue copies carry the labels without access marks.
    for (const auto &b : *catalog.buttons(catalog.allCommandsName()))
        EXPECT_FALSE(b->m_text.contains(QLatin1Char('&')) && !b->m_text.contains(QStringLiteral("&&")))
            << b->m_text.toStdString();
}

TEST_F(CommandCatalogTest, DuplicatesAndUnlabelledButtonsStayOut)
{
    // Buttons without a command cannot be told apart by id, so their text decides. The access mark
    // is removed first: "&Same" and "Same" are the same entry, while "Other" is a new one.
    CQXHToolbarMenuButton first(ToolbarButton::noCommand, nullptr, -1, QStringLiteral("&Same"));
    CQXHToolbarMenuButton second(ToolbarButton::noCommand, nullptr, -1, QStringLiteral("Same"));
    CQXHToolbarMenuButton other(ToolbarButton::noCommand, nullptr, -1, QStringLiteral("Other"));
    CQXHToolbarButton unlabelled(61999, -1, QString()); // no string, no label
    // The shortcut after the tab is not part of the name: "Open\tCtrl+O" is stored as "Open".
    CQXHToolbarButton tabbed(40001, -1, QStringLiteral("Open\tCtrl+O"));
    const QString c = QStringLiteral("Mine");
    for (const ToolbarButton *b :
        std::initializer_list<const ToolbarButton *> { &first, &second, &other, &unlabelled, &tabbed })
        catalog.AddButton(c, *b);
    const auto *list = catalog.buttons(c);
    ASSERT_NE(list, nullptr);
    // Five buttons are offered and three stay: the second "Same" is a duplicate and the unlabelled
    // one has no text from any source.
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ((*list)[0]->m_text, QStringLiteral("Same"));
    EXPECT_EQ((*list)[1]->m_text, QStringLiteral("Other"));
    EXPECT_EQ((*list)[2]->m_text, QStringLiteral("Open"));
    // An index puts the copy before that element; past the end at the end.
    CQXHToolbarButton front(40002, -1, QStringLiteral("Front"));
    CQXHToolbarButton far(40003, -1, QStringLiteral("Far"));
    // The list pointer taken earlier stays in use here, so AddButton has to change the category's
    // list in place. Index 0 goes to the front, and 99 is beyond the four elements, so that copy
    // goes last.
    catalog.AddButton(c, front, 0);
    catalog.AddButton(c, far, 99);
    EXPECT_EQ(list->front()->m_id, 40002u);
    EXPECT_EQ(list->back()->m_id, 40003u);
    // A command the kit keeps out of customisation never enters.
    BarKit::instance().nonCustomizable.insert(40004);
    CQXHToolbarButton fixed(40004, -1, QStringLiteral("Fixed"));
    catalog.AddButton(c, fixed);
    BarKit::instance().nonCustomizable.erase(40004);
    EXPECT_EQ(countId(list, 40004), 0);
    // The three accepted buttons plus "Front" and "Far" make 5. Refused buttons must not slip into
    // "All Commands" either.
    EXPECT_EQ(catalog.buttons(catalog.allCommandsName())->size(), 5u);
    // The count compares the whole text and respects case, so "same" finds nothing.
    EXPECT_EQ(CountButtonsWithText(QStringLiteral("Same"), *list), 1);
    EXPECT_EQ(CountButtonsWithText(QStringLiteral("same"), *list), 0);
}

TEST_F(CommandCatalogTest, UserCommandsComeAndGoInTheirPlace)
{
    addTool(QStringLiteral("&Editor"));
    catalog.Build();
    const QString user = catalog.userCommandsName();
    ASSERT_TRUE(catalog.categories().contains(user));
    const auto *list = catalog.buttons(user);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->front()->m_text, QStringLiteral("Editor"));
    // Remembered so that the category can be checked for returning to the same position after it
    // has been empty for a while.
    const int place = int(filled(catalog, false).indexOf(user));
    ASSERT_GE(place, 0);

    BarKit::instance().userTools()->removeAll();
    // Removing the tools does not change the catalogue by itself; this call carries it over. The
    // category name stays in categories() to hold its place, while the fill functions leave an
    // empty category out.
    catalog.RefreshUserCommands();
    EXPECT_TRUE(catalog.categories().contains(user));
    EXPECT_FALSE(filled(catalog, false).contains(user));
    EXPECT_FALSE(filled(catalog, true).contains(user));
    EXPECT_EQ(filled(catalog, false).last(), catalog.allCommandsName());

    addTool(QStringLiteral("Mail"));
    catalog.RefreshUserCommands();
    EXPECT_EQ(filled(catalog, false).indexOf(user), place);
    // The combo leaves the user commands out on request.
    EXPECT_TRUE(filled(catalog, true, false).contains(user));
    EXPECT_FALSE(filled(catalog, true, true).contains(user));

    // A folder command that is no drop-down still carries its folder, without a pop-up.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The list hands out the base type. The cast proves that it creates CQXHUserTool objects,
    // whose item list is needed below.
    auto *tool = dynamic_cast<CQXHUserTool *>(addTool(QStringLiteral("Folder")));
    ASSERT_NE(tool, nullptr);
    tool->SetCommand(folder.path());
    // Giving the tool an existing folder as its command must fill its item list; without that the
    // button would have no folder to carry.
    ASSERT_FALSE(tool->itemList().isNull());
    catalog.RefreshUserCommands();
    // Asked for again because the user commands were rebuilt since the pointer was taken. The
    // folder tool was added last, so its button is at the back.
    list = catalog.buttons(user);
    ASSERT_NE(list, nullptr);
    const auto *button = dynamic_cast<const CQXHUserCmdDropDownMenuButton *>(list->back().get());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->m_text, QStringLiteral("Folder"));
    ASSERT_NE(button->item(), nullptr);
    EXPECT_EQ(GetPidlPath(button->item()), folder.path());
    EXPECT_FALSE(button->hasPopup());
}

TEST_F(CommandCatalogTest, StatesMakeTheirCategory)
{
    // Set before Build, since the "Defined States" category is made from what the content reports
    // at that time. The second state has an empty prompt text and must still get a button.
    states.list = { { 32996, QStringLiteral("Work"), QStringLiteral("For work"), CGuid() },
        { 32997, QStringLiteral("Home"), QString(), CGuid() } };
    catalog.Build();
    const auto *list = catalog.buttons(QStringLiteral("Defined States"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_NE(dynamic_cast<const CQXHToolbarZRButton *>(list->front().get()), nullptr);
    EXPECT_EQ(list->front()->m_text, QStringLiteral("Work"));
    EXPECT_TRUE(filled(catalog, true).contains(QStringLiteral("Defined States")));
    // The combo's skip flag leaves out the states as well as the user commands.
    EXPECT_FALSE(filled(catalog, true, true).contains(QStringLiteral("Defined States")));

    QString text;
    EXPECT_TRUE(GetCommandPrompt(32996, text));
    EXPECT_EQ(text, QStringLiteral("For work"));
    // No state has the id 32998. The text still holds "For work" from the call above, so finding
    // it empty proves that a failed lookup clears it.
    EXPECT_FALSE(GetCommandPrompt(32998, text));
    EXPECT_TRUE(text.isEmpty());
}

TEST_F(CommandCatalogTest, EmptyCatalogueStillEndsWithAllCommands)
{
    // Before Build there are no categories and no buttons, yet both fill functions still give the
    // "All Commands" name, so a list filled from them is never blank.
    EXPECT_EQ(filled(catalog, false), QStringList { catalog.allCommandsName() });
    EXPECT_EQ(filled(catalog, true), QStringList { catalog.allCommandsName() });
    catalog.Build();
    catalog.RemoveAll();
    EXPECT_TRUE(catalog.categories().isEmpty());
    // RemoveAll drops the "All Commands" list too, so callers must expect null here and not an
    // empty list.
    EXPECT_EQ(catalog.buttons(catalog.allCommandsName()), nullptr);
}

TEST_F(CommandCatalogTest, ListableCommands)
{
    // The raw pointers pass into the list's smart pointers, so the buttons created in the table
    // below are freed with it.
    auto listOf = [](std::initializer_list<ToolbarButton *> buttons) {
        CZR_CommandCatalog::ButtonList list;
        for (ToolbarButton *b : buttons)
            list.emplace_back(b);
        return list;
    };
    // Declared before the table, so it outlives the menu buttons that are given its address. It
    // needs an item, because the cases are about pop-ups that have a list.
    Menu popup;
    popup.append(mf::STRING, 38913, QStringLiteral("Back Dummy Item"));
    // One listable button is enough for true. Ids 0 and -1, the two insertion points and a menu
    // button with a filled pop-up do not count. 32818 has the same pop-up as 39372 but does count,
    // as a history command.
    const struct
    {
        const char *what;
        CZR_CommandCatalog::ButtonList list;
        bool listable;
    } cases[] = {
        { "empty", listOf({}), false },
        { "ids 0 and -1",
            listOf({ new CQXHToolbarButton(0, -1, QStringLiteral("a")),
                new CQXHToolbarButton(ToolbarButton::noCommand, -1, QStringLiteral("b")) }),
            false },
        { "insertion points",
            listOf({ new CQXHToolbarButton(39348, -1, QStringLiteral("a")),
                new CQXHToolbarButton(39409, -1, QStringLiteral("b")) }),
            false },
        { "a menu with a list", listOf({ new CQXHToolbarMenuButton(39372, &popup, -1, QStringLiteral("a")) }),
            false },
        { "a history command with a list",
            listOf({ new CQXHToolbarMenuButton(32818, &popup, -1, QStringLiteral("a")) }), true },
        { "a plain command", listOf({ new CQXHToolbarButton(39410, -1, QStringLiteral("a")) }), true },
    };
    for (const auto &c : cases)
        EXPECT_EQ(CZR_CommandCatalog::HasListableCommand(c.list), c.listable) << c.what;
}

// The bars' texts name what each command does, and the two managers whose
// names read as gibberish show as the names a user knows.
TEST_F(CommandCatalogTest, CommandPromptsNameWhatTheCommandDoes)
{
    const std::pair<unsigned, const char *> rows[] = {
        { 34601, "Close Section View" },
        { 32850, "Close Section Views - Show List" },
        { 32777, "Cabinet Manager" },
        { 32784, "RSS Manager" },
    };
    for (const auto &[id, prompt] : rows) {
        QString text;
        EXPECT_TRUE(GetCommandPrompt(id, text)) << id;
        EXPECT_EQ(text, QString::fromUtf8(prompt)) << id;
    }
}

// No text a user sees carries the two replaced manager names; the stored
// stream names and version texts are not in the string tables.
TEST(MenuResources, NoStringTableTextCarriesTheReplacedManagerNames)
{
    QDirIterator it(
        vrtest::sourceDir(), { QStringLiteral("*.strings") }, QDir::Files, QDirIterator::Subdirectories);
    int tables = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        // Tables under a path that contains "/build" are passed over, so output in a build folder
        // inside the source tree is not checked.
        if (path.contains(QStringLiteral("/build")))
            continue;
        ++tables;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        int line = 0;
        while (!f.atEnd()) {
            const QByteArray text = f.readLine();
            // Raised before the comment test, so skipped lines count too and a failure message
            // gives the real line number, starting at 1.
            ++line;
            if (text.startsWith('#'))
                continue;
            // The text column: after the id and the symbol.
            const QByteArray shown = text.mid(text.lastIndexOf('\t') + 1);
            for (const char *name : { "Duzeved", "Oruzoza", "Ivuravo" })
                EXPECT_FALSE(shown.contains(name))
                    << path.toStdString() << ":" << line << ": " << shown.toStdString();
        }
    }
    // Without this the test would pass when the directory is wrong and no table is found.
    EXPECT_GT(tables, 0);
}

// The desktop program's tables share one id space: an id two tables give
// must carry one text, or a lookup shows whichever table answers first.
TEST(MenuResources, AnIdInTwoOfTheDesktopsTablesHasOneText)
{
    QDirIterator it(
        vrtest::sourceDir() + QStringLiteral("/desktop/res"), { QStringLiteral("*.strings") }, QDir::Files);
    std::map<QByteArray, std::pair<QByteArray, QString>> seen; // id -> text, table
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        while (!f.atEnd()) {
            const QByteArray line = f.readLine().trimmed();
            // The line was trimmed first, which also removes a trailing tab: an entry with an
            // empty text splits into two columns and is skipped by the next test.
            const QList<QByteArray> cols = line.split('\t');
            if (line.startsWith('#') || cols.size() < 3)
                continue;
            const QByteArray text = line.mid(line.lastIndexOf('\t') + 1);
            // try_emplace keeps the first entry for an id and returns it, so a later table is
            // compared with the first text seen, and the message can name both tables.
            const auto [at, fresh] = seen.try_emplace(cols[0], text, QFileInfo(path).fileName());
            if (!fresh) {
                EXPECT_EQ(at->second.first, text)
                    << cols[0].toStdString() << " in " << at->second.second.toStdString() << " and "
                    << QFileInfo(path).fileName().toStdString();
            }
        }
    }
    // Guards against a run that read few or no entries and so compared nothing.
    EXPECT_GT(seen.size(), 1000u);
}

TEST_F(CommandCatalogTest, CommandTexts)
{
    QString text;
    // The last argument chooses between the quoted form with its prefix and the bare name. The
    // prompt, further down, is a text of its own and lacks the dots.
    EXPECT_TRUE(GetCommandName(34622, text, true));
    EXPECT_EQ(text, QStringLiteral("Command \"Customize Skin...\""));
    EXPECT_TRUE(GetCommandName(34622, text, false));
    EXPECT_EQ(text, QStringLiteral("Customize Skin..."));
    EXPECT_TRUE(GetCommandPrompt(34622, text));
    EXPECT_EQ(text, QStringLiteral("Customize Skin"));
    EXPECT_FALSE(GetCommandName(61999, text, true));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_FALSE(GetCommandPrompt(61999, text));

    // User tools: none, a plain tool, an existing file reduced in the prompt.
    EXPECT_FALSE(GetCommandName(32868, text, false));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("run.sh"));
    // Opening for writing and closing leaves an empty file; its existence is what matters, not its
    // content.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    UserTool *tool = addTool(QStringLiteral("Run"));
    tool->SetCommand(file);
    EXPECT_TRUE(GetCommandName(tool->m_uiCmdId, text, true));
    EXPECT_EQ(text, QStringLiteral("User-defined command \"Run\""));
    // The prompt cuts an existing file down to "run.sh", while the description below keeps the
    // full path.
    EXPECT_TRUE(GetCommandPrompt(tool->m_uiCmdId, text));
    EXPECT_EQ(text, QStringLiteral("Open: \"run.sh\""));
    EXPECT_TRUE(GetCommandDescription(tool->m_uiCmdId, text));
    EXPECT_EQ(text, QStringLiteral("Open: \"%1\"").arg(file));

    // A control panel applet: the text after the arguments' last comma; none
    // gives an empty prompt that still counts.
    const QString applet = dir.filePath(QStringLiteral("desk.cpl"));
    QFile a(applet);
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    a.close();
    UserTool *cpl = addTool(QStringLiteral("Desk"));
    cpl->SetCommand(QStringLiteral("rundll32.EXE"));
    cpl->m_strArguments
        = QStringLiteral("shell32.dll,Control_RunDLL ") + applet + QStringLiteral(",@0,Display");
    // No control panel applets here: the RunDLL32 form is an ordinary
    // command.
    EXPECT_FALSE(static_cast<CQXHUserTool *>(cpl)->IsControlPanelApplet());
    // The prompt comes from the command alone. The arguments end in ",Display", but that word does
    // not appear.
    EXPECT_TRUE(GetCommandPrompt(cpl->m_uiCmdId, text));
    EXPECT_EQ(text, QStringLiteral("Open: \"rundll32.EXE\""));
    // The arguments now hold no comma at all, and the prompt stays the same.
    cpl->m_strArguments = QStringLiteral("shell32.dll Control_RunDLL ") + applet;
    EXPECT_TRUE(GetCommandPrompt(cpl->m_uiCmdId, text));
    EXPECT_EQ(text, QStringLiteral("Open: \"rundll32.EXE\""));

    // Both ranges include their ends: 32768 to 33880 and 34561 to 38282. The rows test each end
    // and its outer neighbour, so 33881 and 34560 fall in the gap between them.
    const struct
    {
        unsigned id;
        bool in;
    } ranges[] = { { 32767, false }, { 32768, true }, { 33880, true }, { 33881, false }, { 34560, false },
        { 34561, true }, { 38282, true }, { 38283, false } };
    for (const auto &r : ranges)
        EXPECT_EQ(IsCommandInMainRanges(r.id), r.in) << r.id;
}
