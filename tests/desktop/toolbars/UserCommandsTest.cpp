// User commands without a window: how a command starts what it names (a
// program with its arguments split as a command line does, a document as
// one file: URL whatever its name), the whole-component path walks used
// when folders are renamed, and outside data dropped on a bar.

#include "tests/support/GTestQt.h"
#include "tests/support/TestDesktopServices.h"

#include "commands/CommandIds.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/objects/IObjectIconStore.h"
#include "desktop/objects/ZRO_BaseObject.h"
#include "desktop/pidl/PidlHelpers.h"
#include "desktop/toolbars/QXHUserTool.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/bars/ToolBar.h"
#include "platform/ui/bars/ToolbarButton.h"
#include "platform/ui/bars/ToolbarMenuButton.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QUrl>

using namespace pf::ui;

namespace {

// One call to the launcher that SetUp installs, so tests can check what would have been started
// without starting a process.
struct Launch
{
    QString target, verb;
    QStringList args;
    QString dir;
};

// Records the folder openings, link openings and saves the toolbar manager asks for. The other
// calls report nothing or false, except the states and the section icon, which a test fills in
// through stateList and sectionGuid.
struct Content : IToolbarContent
{
    QStringList folders;
    QStringList links;
    int saves = 0;
    std::vector<Object> cabinets() const override { return {}; }
    std::vector<Object> drawers(int) const override { return {}; }
    std::vector<Object> sections(int, int) const override { return {}; }
    bool fillPopup(Menu *, unsigned) override { return false; }
    bool updateCommand(unsigned, bool *, bool *) override { return false; }
    bool insertLink(int, const QString &, const QString &, const QString &, bool) override { return false; }
    // No panel takes a file here, so documents reach the launcher.
    bool openFileInPanel(const QString &) override { return false; }
    bool openFolder(const QString &path) override
    {
        folders << path;
        return true;
    }
    bool openLinkText(const QString &link, const QString &parameters) override
    {
        links << link + QLatin1Char('|') + parameters;
        return true;
    }
    void saveIfModified() override { ++saves; }
    std::vector<State> states() const override { return stateList; }
    // Only command 35100 has a section here; other commands get a default-constructed guid, which
    // the menu test expects to show no image.
    CGuid sectionIcon(unsigned command) const override { return command == 35100 ? sectionGuid : CGuid(); }
    std::vector<State> stateList;
    CGuid sectionGuid;
};

// Paints each icon it holds as a square of its own colour.
struct ColourIcons : IObjectIconStore
{
    QHash<pf::Guid, QColor> colours;
    // Registers this object as the icon store for as long as it lives. The accessor captures this,
    // so the destructor has to clear it.
    ColourIcons()
    {
        CZRO_BaseObject::SetIconStoreAccessor([this] { return this; });
    }
    ~ColourIcons() { CZRO_BaseObject::SetIconStoreAccessor({}); }
    int AddIconRef(const CGuid &) override { return -1; }
    int ReleaseIconRef(const CGuid &) override { return 0; }
    // An unknown guid paints nothing and leaves the painter's surface as it was. Known ones fill
    // 32 by 32 pixels when large and 16 by 16 otherwise.
    void DrawIcon(QPainter *p, const CGuid &guid, int x, int y, unsigned, bool large, bool) override
    {
        if (colours.contains(guid.toGuid()))
            p->fillRect(x, y, large ? 32 : 16, large ? 32 : 16, colours.value(guid.toGuid()));
    }
};

// Fills the 16 bytes with consecutive values, so guidOf(1) holds 1 to 16 and guidOf(40) holds 40
// to 55. Different starting values give different guids.
CGuid guidOf(pf::u8 first)
{
    pf::u8 bytes[16];
    for (int i = 0; i < 16; ++i)
        bytes[i] = pf::u8(first + i);
    return CGuid(pf::Guid::fromBytes(bytes));
}

class UserCommandsTest : public ::testing::Test
{
protected:
    // Much of what is set here is shared by the whole process: the bitmap store, the user tool
    // list, the launcher and the drop setting. The list is emptied first so that tests can count
    // tools from zero.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(bitmaps.CreateDefaultBitmap());
        CZR_BMPManager::setCurrentStore(&bitmaps);
        manager = std::make_unique<CZRO_ToolbarManager>(services);
        manager->setContent(&content);
        BarKit::instance().userTools()->removeAll();
        // The launcher captures the fixture, so it must not stay installed after the test;
        // TearDown replaces it with an empty one.
        CQXHUserTool::setLauncher([this](const QString &target, const QString &verb, const QStringList &args,
                                      const QString &where) {
            launches.push_back({ target, verb, args, where });
            return 42;
        });
        // With the setting off, a drop makes its tool without asking. Tests that want the dialog
        // turn it on themselves and rely on TearDown to put back the value saved here.
        savedAsk = CZRO_ToolbarManager::s_bAddUserCommandDialogOnDrop;
        CZRO_ToolbarManager::s_bAddUserCommandDialogOnDrop = false;
    }
    void TearDown() override
    {
        CZRO_ToolbarManager::s_bAddUserCommandDialogOnDrop = savedAsk;
        CQXHUserTool::setLauncher({});
        BarKit::instance().userTools()->removeAll();
        // The manager goes while the bitmap store is still current; only then is the store pointer
        // cleared, before the bitmaps member itself is destroyed.
        manager.reset();
        CZR_BMPManager::setCurrentStore(nullptr);
    }
    // The content is the same either way; only the execute permission differs. That permission
    // decides whether Invoke treats the file as a program with arguments or as a document.
    QString makeFile(const QString &name, bool executable)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nexit 0\n");
        f.close();
        if (executable)
            f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
        return path;
    }
    // The shared tool list owns the result, so the pointer is dead after removeAll. The cast
    // depends on the list creating CQXHUserTool objects; if it doesn't, the expectation fails and
    // null comes back, which is why callers assert on it.
    CQXHUserTool *newTool(const QString &command, const QString &arguments = QString())
    {
        auto *tool = dynamic_cast<CQXHUserTool *>(BarKit::instance().userTools()->createNewTool());
        EXPECT_NE(tool, nullptr);
        if (tool) {
            tool->m_strLabel = QStringLiteral("Tool");
            tool->SetCommand(command, false);
            tool->m_strArguments = arguments;
        }
        return tool;
    }

    QTemporaryDir dir;
    // The warnings the user was shown (each an OK box with the exclamation
    // icon).
    QStringList warnings() const
    {
        // Every call checks the style of all prompts recorded so far, so reading the warnings also
        // fails the test if some other kind of box was shown.
        for (const RecordingPrompts::Asked &a : services.recorder.asked)
            EXPECT_EQ(a.prompt.style, pf::ui::MB_OK | pf::ui::MB_ICONEXCLAMATION);
        return services.recorder.texts();
    }

    TestDesktopServices services;
    CZR_BMPManager bitmaps { vrtest::unpromptedServices() };
    Content content;
    std::unique_ptr<CZRO_ToolbarManager> manager;
    std::vector<Launch> launches;
    bool savedAsk = true;
};

} // namespace

TEST_F(UserCommandsTest, ProgramGetsItsArgumentsSplitLikeACommandLine)
{
    const QString program = makeFile(QStringLiteral("prog"), true);
    // Double quotes group; anything else (';', single quotes) is plain text.
    CQXHUserTool *tool = newTool(program, QStringLiteral("a \"b c\" d;e 'f'"));
    ASSERT_NE(tool, nullptr);
    tool->m_strInitialDirectory = dir.path();
    ASSERT_TRUE(tool->Invoke());
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].target, program);
    // A program is started with no verb, while a document gets "open".
    EXPECT_TRUE(launches[0].verb.isEmpty());
    // The double quotes are removed after grouping "b c" into one argument, but the single quotes
    // around f stay part of the text, and the semicolon doesn't split d;e. That makes four
    // arguments.
    EXPECT_EQ(launches[0].args,
        (QStringList {
            QStringLiteral("a"), QStringLiteral("b c"), QStringLiteral("d;e"), QStringLiteral("'f'") }));
    EXPECT_EQ(launches[0].dir, dir.path());
    EXPECT_TRUE(warnings().isEmpty());
}

TEST_F(UserCommandsTest, DocumentWithAnOptionLikeNameGoesAsOneFileUrl)
{
    // Names that would be taken for options or shell syntax if they reached a command line as they
    // are: a leading dash, a semicolon, a space, an ampersand and a pipe.
    for (const QString &name :
        { QStringLiteral("-x;rm y"), QStringLiteral("--help"), QStringLiteral("a&b|c.txt") }) {
        launches.clear();
        const QString doc = makeFile(name, false);
        CQXHUserTool *tool = newTool(doc, QStringLiteral("--ignored"));
        ASSERT_NE(tool, nullptr);
        ASSERT_TRUE(tool->Invoke()) << name.toStdString();
        ASSERT_EQ(launches.size(), 1u) << name.toStdString();
        const QUrl url(launches[0].target);
        EXPECT_EQ(url.scheme(), QStringLiteral("file")) << name.toStdString();
        // Converting the URL back must give the exact path, so whatever escaping the target
        // carries has to be reversible for these characters.
        EXPECT_EQ(url.toLocalFile(), doc) << name.toStdString();
        EXPECT_EQ(launches[0].verb, QStringLiteral("open"));
        // A document has no program to take arguments.
        EXPECT_TRUE(launches[0].args.isEmpty());
        // The tool list outlives a loop pass, so it is emptied here, just as the launches are
        // cleared at the top.
        BarKit::instance().userTools()->removeAll();
    }
}

TEST_F(UserCommandsTest, MissingFileIsReportedAndNotStarted)
{
    CQXHUserTool *tool = newTool(dir.filePath(QStringLiteral("gone")));
    ASSERT_NE(tool, nullptr);
    // True means the command was dealt with, not that something started: the user gets one warning
    // and the launcher is never called.
    EXPECT_TRUE(tool->Invoke());
    EXPECT_TRUE(launches.empty());
    ASSERT_EQ(warnings().size(), 1);
    EXPECT_TRUE(warnings()[0].contains(dir.filePath(QStringLiteral("gone"))));
}

// A directory goes to the content's openFolder rather than the launcher. SetCommand is enough to
// make the tool a folder; no flag is set by hand.
TEST_F(UserCommandsTest, FolderCommandOpensTheFolderNotTheLauncher)
{
    CQXHUserTool *tool = newTool(dir.path());
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->IsFolder());
    EXPECT_TRUE(tool->Invoke());
    EXPECT_TRUE(launches.empty());
    EXPECT_EQ(content.folders, QStringList { dir.path() });
}

TEST(UserToolPaths, PrefixesMatchWholeComponents)
{
    // A prefix matches only where a component ends: "/database" begins with the letters of
    // "/data", but the next character is no separator. A trailing slash on the prefix makes no
    // difference, and an empty prefix matches nothing. Placeholder names compare without regard to
    // case, and a lone "%" matches paths that start with a placeholder but not plain ones.
    const struct
    {
        const char *prefix, *path;
        bool under;
    } cases[] = {
        { "/data", "/data", true },
        { "/data", "/data/x", true },
        { "/data", "/data/x/y.txt", true },
        { "/data/", "/data/x", true },
        { "/data", "/database", false },
        { "/data", "/database/x", false },
        { "/data", "/dat", false },
        { "/data/x", "/data", false },
        { "/", "/anything", true },
        { "%HOME%", "%home%/docs", true },
        { "%HOME%", "%HOMEPATH%/docs", false },
        { "%", "%ANY%/x", true },
        { "%", "/plain/x", false },
        { "", "/data", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsUserToolPathUnder(QString::fromLatin1(c.prefix), QString::fromLatin1(c.path)), c.under)
            << c.prefix << " / " << c.path;
}

TEST(UserToolPaths, ReplacingAPrefixKeepsTheRest)
{
    // Slashes at the end of prefix and replacement must not double up or vanish: "/data/x" with
    // "/data/" replaced by "/store/" gives "/store/x". A path outside the prefix comes back
    // unchanged.
    const struct
    {
        const char *path, *prefix, *replacement, *out;
    } cases[] = {
        { "/data", "/data", "/store", "/store" },
        { "/data/x/y", "/data", "/store", "/store/x/y" },
        { "/data/x", "/data/", "/store/", "/store/x" },
        { "/database/x", "/data", "/store", "/database/x" },
        { "/other", "/data", "/store", "/other" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReplaceUserToolPathPrefix(QString::fromLatin1(c.path), QString::fromLatin1(c.prefix),
                      QString::fromLatin1(c.replacement)),
            QString::fromLatin1(c.out))
            << c.path;
}

TEST_F(UserCommandsTest, FolderDroppedTwiceMakesOneToolAndTwoButtons)
{
    ASSERT_EQ(manager->CreateBars(), 1);
    ToolBar *bar = manager->barSet().barById(59455);
    ASSERT_NE(bar, nullptr);
    // The bar may already hold buttons of its own, so the test compares against this count instead
    // of a fixed number.
    const int before = bar->GetCount();
    CZRO_ToolbarManager::DroppedData drop;
    drop.item = PidlFromPath(dir.path());
    ASSERT_FALSE(drop.item.isNull());

    auto first = manager->DropOnToolbar(drop);
    ASSERT_NE(first, nullptr);
    // The id is copied now because the button is moved into the bar below, which leaves first
    // empty.
    const unsigned id = first->m_id;
    EXPECT_TRUE(BarKit::instance().userTools()->isToolCommand(id));
    bar->InsertButton(std::move(first));
    auto second = manager->DropOnToolbar(drop);
    ASSERT_NE(second, nullptr);
    // The second drop finds the tool made by the first and returns a new button with the same
    // command id. DropOnToolbar only hands the button over; inserting it is up to the caller.
    EXPECT_EQ(second->m_id, id);
    bar->InsertButton(std::move(second));

    EXPECT_EQ(BarKit::instance().userTools()->tools().size(), 1u);
    EXPECT_EQ(bar->GetCount(), before + 2);
    EXPECT_EQ(manager->CountCommandButtons(id), 2);
    auto *tool = dynamic_cast<CQXHUserTool *>(BarKit::instance().userTools()->findTool(id));
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->IsFolder());
    // Each drop ends with the desktop saved when it was changed.
    EXPECT_EQ(content.saves, 2);
}

TEST_F(UserCommandsTest, DroppedAddressBecomesAWebLinkOnce)
{
    CZRO_ToolbarManager::DroppedData drop;
    drop.address = QStringLiteral("https://example.org/a?b=c");
    drop.title = QStringLiteral("Example");
    // Neither button is ever inserted into a bar, so the second drop can only recognise the
    // address from the tool list, not from buttons in place.
    auto first = manager->DropOnToolbar(drop);
    ASSERT_NE(first, nullptr);
    auto second = manager->DropOnToolbar(drop);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->m_id, second->m_id);
    ASSERT_EQ(BarKit::instance().userTools()->tools().size(), 1u);
    auto *tool = dynamic_cast<CQXHUserTool *>(BarKit::instance().userTools()->tools()[0].get());
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->m_bWebLink);
    EXPECT_EQ(tool->m_strLabel, QStringLiteral("Example"));
    // Nothing usable: no button.
    EXPECT_EQ(manager->DropOnToolbar({}), nullptr);
}

TEST_F(UserCommandsTest, CancelledDialogMakesNothing)
{
    CZRO_ToolbarManager::s_bAddUserCommandDialogOnDrop = true;
    int asked = 0;
    // The hooks are shared and the new callback captures a local by reference, so the saved ones
    // must be restored before the test ends.
    auto saved = CToolbarHooks::userCommandUi();
    CZRO_ToolbarManager::UserCommandUi ui;
    ui.addUserCommand = [&](CZRO_ToolbarManager::AddUserCommandRequest &) {
        ++asked;
        // False stands for a cancelled dialog. The drop must then return no button and also leave
        // no half-made tool in the list.
        return false;
    };
    CToolbarHooks::setUserCommandUi(ui);
    CZRO_ToolbarManager::DroppedData drop;
    drop.item = PidlFromPath(dir.path());
    EXPECT_EQ(manager->DropOnToolbar(drop), nullptr);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(BarKit::instance().userTools()->tools().empty());
    CToolbarHooks::setUserCommandUi(saved);
}

TEST(UserToolsManagerOrder, MoveToolStopsAtTheEnds)
{
    // Uses its own manager with its own id range, so the shared tool list isn't touched.
    UserToolsManager tools(100, 110);
    UserTool *a = tools.createNewTool();
    UserTool *b = tools.createNewTool();
    UserTool *c = tools.createNewTool();
    ASSERT_TRUE(a && b && c);
    // A move past either end is refused rather than shortened, and a move by zero also reports
    // false because nothing changes.
    EXPECT_FALSE(tools.moveTool(a, -1));
    EXPECT_FALSE(tools.moveTool(c, 1));
    EXPECT_FALSE(tools.moveTool(b, 0));
    // Starting from a, b, c, moving c by -2 gives c, a, b; moving it by 1 afterwards gives a, c,
    // b.
    EXPECT_TRUE(tools.moveTool(c, -2));
    EXPECT_EQ(tools.tools()[0].get(), c);
    EXPECT_EQ(tools.tools()[1].get(), a);
    EXPECT_EQ(tools.tools()[2].get(), b);
    EXPECT_TRUE(tools.moveTool(c, 1));
    EXPECT_EQ(tools.tools()[1].get(), c);
    EXPECT_FALSE(tools.moveTool(nullptr, 1));
}

TEST_F(UserCommandsTest, TooltipsNameWhatACommandOpensAndWhereGoGoes)
{
    CQXHUserTool *folder = newTool(dir.path());
    CQXHUserTool *program = newTool(QStringLiteral("/usr/bin/env"), QStringLiteral("-i"));
    ASSERT_TRUE(folder && program);
    QString tip;
    // A temporary button carrying just the command id is enough, since the tooltip is looked up
    // from the id and the button need not be on a bar.
    EXPECT_TRUE(manager->GetCommandTooltip(ToolbarButton(folder->m_uiCmdId, -1), &tip));
    EXPECT_EQ(tip, dir.path());
    EXPECT_TRUE(manager->GetCommandTooltip(ToolbarButton(program->m_uiCmdId, -1), &tip));
    // The tip is the command alone; the "-i" argument is left out.
    EXPECT_EQ(tip, QStringLiteral("/usr/bin/env"));
    // A user-command id without a tool has no tooltip of its own.
    EXPECT_FALSE(manager->GetCommandTooltip(ToolbarButton(program->m_uiCmdId + 1, -1), &tip));
    manager->m_addressText = [] { return QStringLiteral("/srv/a b"); };
    EXPECT_TRUE(manager->GetCommandTooltip(ToolbarButton(32809, -1), &tip));
    EXPECT_EQ(tip, QStringLiteral("Go to \"/srv/a b\""));
    manager->m_addressText = nullptr;
    EXPECT_FALSE(manager->GetCommandTooltip(ToolbarButton(32769, -1), &tip));
    // "Connect..." offers the hang-up only while a connection is up.
    auto &connection = CToolbarHooks::dialUpHooks().activeConnectionName;
    QString up;
    connection = [&up](QString *name) {
        *name = up;
        // An empty name plays the part of no connection, so changing up switches between the two
        // states without installing another callback.
        return !up.isEmpty();
    };
    EXPECT_FALSE(manager->GetCommandTooltip(ToolbarButton(ID_CONNECT, -1), &tip));
    up = QStringLiteral("Work");
    EXPECT_TRUE(manager->GetCommandTooltip(ToolbarButton(ID_CONNECT, -1), &tip));
    EXPECT_EQ(tip, QStringLiteral("Hang up open Internet connection to \"Work\""));
    connection = nullptr;
}

// Pop-up entries without a kit image: a user tool shows its icon, a state
// and a section the icon-store icon of their object, anything else none.
TEST_F(UserCommandsTest, MenuEntriesShowTheirObjectsIcons)
{
    ColourIcons icons;
    // Each object gets its own colour, so the pixel read back tells which object's icon was drawn,
    // not merely that there was one.
    icons.colours.insert(guidOf(1).toGuid(), Qt::red);
    icons.colours.insert(guidOf(40).toGuid(), Qt::blue);
    content.stateList = { { 32997, QStringLiteral("Work"), QString(), guidOf(1) },
        { 32998, QStringLiteral("Plain"), QString(), CGuid() } };
    content.sectionGuid = guidOf(40);
    // Folders look green wherever the icon theme has none.
    SetItemIconFallback([](const QString &, bool isFolder) {
        QPixmap green(16, 16);
        green.fill(isFolder ? Qt::green : Qt::gray);
        return QIcon(green);
    });
    CQXHUserTool *folder = newTool(dir.path());
    ASSERT_NE(folder, nullptr);
    // Samples the middle of the 16 by 16 image. A missing icon gives an invalid QColor, so
    // QColor() in the table below means that no image may be shown.
    auto centre = [this](unsigned id) {
        const QIcon icon = manager->menuEntries().MenuImage(id);
        return icon.isNull() ? QColor() : icon.pixmap(16, 16).toImage().pixelColor(8, 8);
    };
    // The tool's own icon (the theme's folder where there is one).
    if (QIcon::fromTheme(QStringLiteral("folder")).isNull())
        EXPECT_EQ(centre(folder->m_uiCmdId), QColor(Qt::green));
    else
        EXPECT_FALSE(manager->menuEntries().MenuImage(folder->m_uiCmdId).isNull());
    const struct
    {
        unsigned id;
        QColor colour;
    } rows[] = {
        { 32997, Qt::red }, // a state with an icon
        { 32998, QColor() }, // a state without one
        { 32999, QColor() }, // no such state
        { 35100, Qt::blue }, // the active cabinet's section
        { 35101, QColor() }, // no section for the command
        { folder->m_uiCmdId + 1, QColor() }, // a user-command id without a tool
        { 37621, QColor() },
        { 32803, QColor() },
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.id);
        EXPECT_EQ(centre(r.id), r.colour);
    }
    // The fallback is set through a free function and would otherwise stay in force after this
    // test.
    SetItemIconFallback({});
}

TEST_F(UserCommandsTest, UnknownPlaceholderIsReportedAndStartsNothing)
{
    CQXHUserTool *tool = newTool(QStringLiteral("%NO_SUCH_PLACE%/tool"));
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->isPlaceholderText());
    // As with a missing file, Invoke returns true once the user has been warned, and nothing is
    // launched.
    EXPECT_TRUE(tool->Invoke());
    EXPECT_TRUE(launches.empty());
    ASSERT_EQ(warnings().size(), 1);
    // The message quotes the command as it was entered, with the placeholder unexpanded, so the
    // user can see which name is wrong.
    EXPECT_EQ(warnings()[0], QStringLiteral("Invalid path with percent variable:\n\"%NO_SUCH_PLACE%/tool\""));
}

TEST_F(UserCommandsTest, WebLinkGoesToTheDesktopsLinkHandlingWithItsArguments)
{
    CQXHUserTool *tool = newTool(QStringLiteral("https://example.org/search"), QStringLiteral("q=1"));
    ASSERT_NE(tool, nullptr);
    // The flag is set by hand because this test skips ValidateUserCommand, which can set it. With
    // it on, Invoke hands command and arguments to the content and leaves the launcher alone.
    tool->m_bWebLink = true;
    EXPECT_TRUE(tool->Invoke());
    EXPECT_TRUE(launches.empty());
    EXPECT_EQ(content.links, QStringList { QStringLiteral("https://example.org/search|q=1") });
}

TEST_F(UserCommandsTest, MovedPrefixRewritesWholeComponentsOnly)
{
    CQXHUserTool *inside = newTool(QStringLiteral("/nonexistent-data/Docs/a.txt"));
    CQXHUserTool *exact = newTool(QStringLiteral("/nonexistent-data"));
    CQXHUserTool *lookalike = newTool(QStringLiteral("/nonexistent-database/x"));
    ASSERT_TRUE(inside && exact && lookalike);
    const QString target = QStringLiteral("/nonexistent-stuff");
    // A null target makes this a dry run: it returns how many tools would change, here inside and
    // exact, and the next check proves that the command text was left alone.
    EXPECT_EQ(manager->RenameUserToolPaths(QStringLiteral("/nonexistent-data"), nullptr), 2)
        << "counting only";
    EXPECT_EQ(inside->GetCommand(), QStringLiteral("/nonexistent-data/Docs/a.txt"));
    EXPECT_EQ(manager->RenameUserToolPaths(QStringLiteral("/nonexistent-data"), &target), 2);
    EXPECT_EQ(inside->GetCommand(), QStringLiteral("/nonexistent-stuff/Docs/a.txt"));
    EXPECT_EQ(exact->GetCommand(), QStringLiteral("/nonexistent-stuff"));
    // "/nonexistent-database" starts with the same characters as the old prefix but is a different
    // component, so it is neither counted nor rewritten.
    EXPECT_EQ(lookalike->GetCommand(), QStringLiteral("/nonexistent-database/x"));
}

TEST_F(UserCommandsTest, BareProgramNameOnTheSearchPathIsValid)
{
    CQXHUserTool *tool = newTool(QStringLiteral("sh"));
    ASSERT_NE(tool, nullptr);
    // Validation does more than answer yes or no: it can change the tool, as the second half shows
    // by finding m_bWebLink switched on.
    EXPECT_TRUE(manager->ValidateUserCommand(tool));
    EXPECT_FALSE(tool->m_bWebLink);
    // A bare word nothing finds is taken for a web address.
    CQXHUserTool *word = newTool(QStringLiteral("no-such-program-here"));
    ASSERT_NE(word, nullptr);
    EXPECT_TRUE(manager->ValidateUserCommand(word));
    EXPECT_TRUE(word->m_bWebLink);
}

TEST_F(UserCommandsTest, DroppedAddressAsksOnlyWithShiftWhenTheSettingIsOff)
{
    int asked = 0;
    auto saved = CToolbarHooks::userCommandUi();
    CZRO_ToolbarManager::UserCommandUi ui;
    ui.addUserCommand = [&](CZRO_ToolbarManager::AddUserCommandRequest &request) {
        ++asked;
        // The text offered to the user is built from the dropped title, and an address may not be
        // given a drop-down, unlike what the request might allow for other items.
        EXPECT_EQ(request.commandText, QStringLiteral("Open site \"Example\""));
        EXPECT_FALSE(request.dropDownAllowed);
        return true;
    };
    CToolbarHooks::setUserCommandUi(ui);
    CZRO_ToolbarManager::DroppedData drop;
    drop.address = QStringLiteral("https://example.org/");
    drop.title = QStringLiteral("Example");
    EXPECT_NE(manager->DropOnToolbar(drop), nullptr);
    EXPECT_EQ(asked, 0);
    drop.shift = true;
    // Shift brings up the dialog even though the setting is off and the first drop has already
    // made a tool for this address.
    EXPECT_NE(manager->DropOnToolbar(drop), nullptr);
    EXPECT_EQ(asked, 1);
    CToolbarHooks::setUserCommandUi(saved);
}

TEST_F(UserCommandsTest, DropDownSwitchGivesEveryButtonThePlaceholderPopupAndTakesItAway)
{
    ASSERT_EQ(manager->CreateBars(), 1);
    CQXHUserTool *tool = newTool(dir.path());
    ASSERT_NE(tool, nullptr);
    ToolBar *first = manager->barSet().barById(59455);
    ToolBar *second = manager->barSet().barById(59454);
    ASSERT_TRUE(first && second);
    first->InsertButton(manager->CreateUserCommandButton(tool->m_uiCmdId, QStringLiteral("Tool")));
    second->InsertButton(manager->CreateUserCommandButton(tool->m_uiCmdId, QStringLiteral("Tool")));
    // Collects the buttons from both bars afresh on each call, so no pointer taken before
    // OnUserToolChanged is used after it, even if the change swaps button objects. A button of
    // another type would appear as null.
    auto buttonsOf = [&] {
        std::vector<ToolbarMenuButton *> out;
        for (ToolBar *bar : { first, second })
            for (int i = 0; i < bar->GetCount(); ++i)
                if (bar->GetButton(i)->m_id == tool->m_uiCmdId)
                    out.push_back(dynamic_cast<ToolbarMenuButton *>(bar->GetButton(i)));
        return out;
    };
    ASSERT_EQ(buttonsOf().size(), 2u);
    for (ToolbarMenuButton *b : buttonsOf())
        ASSERT_TRUE(b && b->commands().empty());
    tool->m_bDropDown = true;
    // Setting the flag doesn't touch the buttons by itself; this notification carries the change
    // to the tool's buttons on both bars.
    manager->OnUserToolChanged(5, tool->m_uiCmdId);
    for (ToolbarMenuButton *b : buttonsOf())
        EXPECT_FALSE(b->commands().empty());
    tool->m_bDropDown = false;
    manager->OnUserToolChanged(5, tool->m_uiCmdId);
    // Checked before the loop because an empty result would let the loop below pass without
    // testing anything.
    ASSERT_EQ(buttonsOf().size(), 2u) << "the buttons stay";
    for (ToolbarMenuButton *b : buttonsOf())
        EXPECT_TRUE(b->commands().empty());
}
