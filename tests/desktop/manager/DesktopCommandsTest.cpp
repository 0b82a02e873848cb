// The Desktop Manager's command switch, its states, opening addresses and
// links, and the extended-menu switch, with recording command hooks.

#include "tests/desktop/manager/ManagerTestSupport.h"
#include "tests/desktop/objects/ObjectTestSupport.h"
#include "tests/support/HookedCommandUi.h"
#include "tests/support/TestDesktopServices.h"

#include "commands/CommandIds.h"
#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/looks/ZRO_Skin.h"
#include "desktop/looks/ZRO_SkinManager.h"
#include "desktop/manager/DesktopPanelCommandHost.h"
#include "desktop/manager/IDesktopSplitter.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/panels/ZR_PanelView.h"
#include "desktop/search/ZRO_Filter.h"
#include "desktop/search/ZRO_FilterGroup.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "desktop/toolbars/ZRO_ShortcutManager.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "desktop/toolbars/ZR_CommandCatalog.h"
#include "desktop/web/ZRO_PopupManager.h"
#include "desktop/web/mail/MailLinks.h"
#include "platform/registry/Profile.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "platform/shell/IShellBrowser.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/SpecialFolders.h"
#include "platform/shell/views/IViewCommands.h"
#include "platform/ui/bars/ToolbarButton.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cstdio>

using namespace mgrtest;

namespace {

struct OpenRequest
{
    QString text;
    int flags;
    int mode;
};

// A panel that writes down what it was asked to open or locate.
class RecordingPanel : public CZR_PanelApp
{
public:
    using CZR_PanelApp::CZR_PanelApp;
    bool OpenLink(const QString &text, int flags, int mode, int) override
    {
        opened.push_back({ text, flags, mode });
        return true;
    }
    std::vector<OpenRequest> opened;
};

class CommandsDesktop : public TestDesktopManager
{
public:
    using TestDesktopManager::TestDesktopManager;
    RecordingPanel *panel() const { return static_cast<RecordingPanel *>(firstPanel()); }

protected:
    CZR_PanelApp *NewPanel(CShellBrowserEngine *engine) override
    {
        return new RecordingPanel(&panelSide(), engine, services());
    }
};

class DesktopCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dm = std::make_unique<CommandsDesktop>(services);
        ASSERT_TRUE(dm->CreateManagers(nullptr, nullptr, 2));
        dm->panelSide().ShowPanels();
        dm->OnActivatePanel(dm->panel());
        hooks.on.postCommand = [this](unsigned id, qintptr lParam) { posted.push_back({ id, lParam }); };
        hooks.on.postSystemCommand = [this](unsigned sc) { systemCommands.push_back(sc); };
        hooks.on.frameState = [this] { return frameState; };
        hooks.on.isFullScreen = [this] { return fullScreen; };
        hooks.on.isReadOnly = [this] { return readOnly; };
        hooks.on.saveDesktop = [this] { ++saves; };
        hooks.on.addressText = [this] { return address; };
        hooks.on.selectAddress = [this] { ++selections; };
        hooks.on.addressTyped = [] { return true; };
        hooks.on.openWithDesktop = [this](const QString &target) {
            desktopOpened << target;
            return true;
        };
        dm->wiring().setCommandHooks(hooks.hooks());
    }

    // The hooks' functions may hold the test's locals: they go first.
    void TearDown() override { hooks.on = {}; }

    TestDesktopServices services;
    HookedCommandUi hooks;
    std::unique_ptr<CommandsDesktop> dm;
    // The boxes shown: "text | caption", and their styles.
    QStringList boxes() const
    {
        QStringList list;
        for (const RecordingPrompts::Asked &a : services.recorder.asked)
            list << a.prompt.text + QStringLiteral(" | ") + a.prompt.caption;
        return list;
    }
    std::vector<unsigned> styles() const
    {
        std::vector<unsigned> list;
        for (const RecordingPrompts::Asked &a : services.recorder.asked)
            list.push_back(a.prompt.style);
        return list;
    }
    std::vector<std::pair<unsigned, qintptr>> posted;
    std::vector<unsigned> systemCommands;
    QStringList desktopOpened;
    QString address;
    int frameState = IDesktopFrame::Normal;
    bool fullScreen = false;
    bool readOnly = false;
    int saves = 0;
    int selections = 0;
};

} // namespace

TEST_F(DesktopCommands, Switch_FixedAnswersOfTheTable)
{
    for (unsigned id :
        { 32786u, 32787u, 32799u, 32802u, 32852u, 32856u, 32861u, 32867u, 33380u, 33412u, 38410u, 38537u })
        EXPECT_FALSE(dm->OnCommand(id, 0)) << id;
    EXPECT_TRUE(dm->OnCommand(32792, 0));
    EXPECT_FALSE(dm->OnCommand(48897, 0)) << "beyond every range";
    // Exit posts the close; Maximize/Restore follows the frame.
    EXPECT_TRUE(dm->OnCommand(32768, 0));
    EXPECT_TRUE(dm->OnCommand(32810, 0));
    frameState = IDesktopFrame::Maximised;
    EXPECT_TRUE(dm->OnCommand(32810, 0));
    frameState = IDesktopFrame::Minimised;
    EXPECT_TRUE(dm->OnCommand(32810, 0)) << "nothing while minimised";
    fullScreen = true;
    frameState = IDesktopFrame::Normal;
    EXPECT_TRUE(dm->OnCommand(32810, 0)) << "nothing in full screen";
    EXPECT_EQ(systemCommands,
        (std::vector<unsigned> {
            IDesktopFrame::scClose, IDesktopFrame::scMaximize, IDesktopFrame::scRestore }));
    // The Desktop Wizard runs on its second pass only.
    EXPECT_TRUE(dm->OnCommand(32846, 0));
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].first, 32846u);
    EXPECT_EQ(quint32(posted[0].second), 0xFEFEFEFEu);
    // The second pass runs it for the cabinet the panel shows.
    CZRO_CabinetManager *cabinets = dm->GetCabinetManager();
    ASSERT_NE(cabinets, nullptr);
    ASSERT_NE(cabinets->GetChildAt(0), nullptr);
    const int modal = dm->commandSupport().modalCount();
    EXPECT_TRUE(dm->OnCommand(32846, 0xFEFEFEFE));
    EXPECT_EQ(cabinets->wizardCabinet(), cabinets->GetChildAt(0)->objectGuid());
    EXPECT_EQ(dm->commandSupport().modalCount(), modal);
}

TEST_F(DesktopCommands, Switch_ReadOnlyFileCommandsDoNothingAndAreDisabled)
{
    readOnly = true;
    for (unsigned id : { 32803u, 32805u, 32806u }) {
        EXPECT_TRUE(dm->OnCommand(id, 0)) << id;
        bool e = true, c = true;
        dm->OnUpdateCommandUI(id, 0, &e, &c);
        EXPECT_FALSE(e) << id;
    }
    EXPECT_EQ(saves, 0);
    readOnly = false;
    EXPECT_TRUE(dm->OnCommand(32803, 0));
    EXPECT_EQ(saves, 1);
}

TEST_F(DesktopCommands, Switch_ManagerRowsOpenTheirWindows)
{
    // The Export/Import and Popup Managers' rows and "Customize Current
    // Desktop..." open their windows like the other managers'; "New WEB
    // Popup window" is offered as its key runs it.
    for (unsigned id : { 32783u, 32781u, 32795u, 32863u }) {
        SCOPED_TRACE(id);
        bool enabled = false, checked = true;
        dm->OnUpdateCommandUI(id, 0, &enabled, &checked);
        EXPECT_TRUE(enabled);
        EXPECT_TRUE(dm->OnCommand(id, 0));
    }
    // The pop-up blocker's switch flips and shows its state.
    bool enabled = false, checked = false;
    dm->OnUpdateCommandUI(32865, 0, &enabled, &checked);
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(dm->OnCommand(32865, 0));
    dm->OnUpdateCommandUI(32865, 0, &enabled, &checked);
    EXPECT_FALSE(checked);
    EXPECT_FALSE(dm->managers().popupManager()->enabled());
    // Start Recording needs a web page to record in; the login rows reach
    // the Login Manager, whose store the program folder holds.
    ASSERT_NE(dm->managers().loginManager(), nullptr);
    const struct
    {
        unsigned id;
        bool done, enabled;
    } rows[] = { { 37712u, false, false }, { 38219u, false, true }, { 38251u, true, true } };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(dm->OnCommand(row.id, 0), row.done) << "no login to play or log out";
        bool e = !row.enabled, c = true;
        dm->OnUpdateCommandUI(row.id, 0, &e, &c);
        EXPECT_EQ(e, row.enabled);
    }
}

// What the web tools' missing browser cannot carry out is greyed; what
// works without it (the favourites, the mail with the program's dialogs and
// sender) is not.
TEST_F(DesktopCommands, States_WebCommandsWithoutABrowserAndTheMailCommands)
{
    auto state = [&](unsigned id) {
        bool e = false, c = true;
        dm->OnUpdateCommandUI(id, 0, &e, &c);
        return e;
    };
    struct Row
    {
        unsigned id;
        bool enabled;
    };
    const Row rows[] = {
        { 37680, true }, // a favourite of the Favorites menu
        { 37627, true }, // the Favorites submenu
        // These work without a page (the panel's own previewer serves).
        { 37626, true }, // Web Search
        { 37673, true }, // Organize Favorites...
        { 37662, false }, // Internet Properties...: the system has no such panel
        { 34608, false }, // Internet Home, without a view
        { 34613, false }, // the mail commands without dialogs and sender
        { 34614, false },
        { 34615, false },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(state(row.id), row.enabled);
    }
    EXPECT_TRUE(dm->OnCommand(34608, 0)) << "without a view it does nothing, handled";
    hooks.on.mailLinksDialog = [](MailLinkNode &, int, int) { return -1; };
    dm->wiring().setCommandHooks(hooks.hooks());
    EXPECT_FALSE(state(34613)) << "a dialog without a sender sends nothing";
    hooks.on.sendMail = [](const QString &, const QString &) { return true; };
    hooks.on.canSendMail = [] { return true; };
    dm->wiring().setCommandHooks(hooks.hooks());
    for (unsigned id : { 34613u, 34614u, 34615u }) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(state(id));
    }
}

// Without a previewer the "Preview" menu holds one disabled "Empty" item.
TEST_F(DesktopCommands, PreviewMenu_WithoutAPreviewerSaysEmpty)
{
    pf::ui::Menu menu;
    menu.append(pf::ui::mf::STRING, ID_PREVIEW_DUMMY, QStringLiteral("Preview Dummy ID"));
    ASSERT_TRUE(dm->commandSupport().FillPopup(&menu, ID_PREVIEW_DUMMY));
    ASSERT_EQ(menu.count(), 1);
    EXPECT_EQ(menu.itemAt(0)->id, 1u);
    EXPECT_EQ(menu.itemAt(0)->text, pf::StringTable::text(54513));
    EXPECT_TRUE(menu.itemAt(0)->flags & pf::ui::mf::GRAYED);
}

// "Mail To Support..." writes to the profile's support address, by default
// the string table's; "New Mail..." to no one.
TEST_F(DesktopCommands, MailCommands_TheSupportAddressComesFromTheProfile)
{
    vrtest::TempDir dir;
    pf::Registry registry(dir.path());
    pf::Profile profile(registry, QStringLiteral("Corvana"), QStringLiteral("Velunor Desktop"));
    dm->setProfile(&profile);
    EXPECT_TRUE(dm->OnCommand(ID_MAIL_TO_SUPPORT, 0));
    profile.WriteProfileString(
        QStringLiteral("Settings"), QStringLiteral("Support Email"), QStringLiteral("help@example.org"));
    EXPECT_TRUE(dm->OnCommand(ID_MAIL_TO_SUPPORT, 0));
    EXPECT_TRUE(dm->OnCommand(ID_NEW_MAIL, 0));
    dm->setProfile(nullptr);
    EXPECT_EQ(desktopOpened,
        QStringList({ QStringLiteral("mailto:") + pf::StringTable::text(IDS_SUPPORT_EMAIL),
            QStringLiteral("mailto:help@example.org"), QStringLiteral("mailto:") }));
    EXPECT_FALSE(pf::StringTable::text(IDS_SUPPORT_EMAIL).isEmpty());
}

// The recent-desktops placeholder gives way to the application's list, in
// its place, with the ids 33413 and on; without the list the menu keeps it.
TEST_F(DesktopCommands, RecentDesktops_FillThePlaceholderInItsPlace)
{
    pf::ui::Menu menu;
    menu.append(pf::ui::mf::STRING, 32804, QStringLiteral("Load Desktop..."));
    menu.append(pf::ui::mf::STRING, 38927, QStringLiteral("Dummy Recent Desktops"));
    menu.append(pf::ui::mf::STRING, 32803, QStringLiteral("Save Desktop"));
    EXPECT_FALSE(dm->commandSupport().FillPopup(&menu, 38927)) << "no recent list: nothing filled";
    EXPECT_EQ(menu.positionOf(38927), 1);
    std::vector<std::pair<pf::u32, pf::u32>> asked;
    hooks.on.buildRecentDesktops = [&](pf::ui::Menu *into, pf::u32 first, pf::u32 last) {
        asked.emplace_back(first, last);
        into->append(pf::ui::mf::CHECKED, first, QStringLiteral("&1 /d/Work"));
        into->append(pf::ui::mf::STRING, first + 1, QStringLiteral("&2 /d/Home"));
        return true;
    };
    dm->wiring().setCommandHooks(hooks.hooks());
    ASSERT_TRUE(dm->commandSupport().FillPopup(&menu, 38927));
    EXPECT_EQ(asked, (std::vector<std::pair<pf::u32, pf::u32>> { { 33413, 33476 } }));
    std::vector<pf::u32> ids;
    for (int i = 0; i < menu.count(); ++i)
        ids.push_back(menu.itemAt(i)->id);
    EXPECT_EQ(ids, (std::vector<pf::u32> { 32804, 33413, 33414, 32803 }));
    EXPECT_TRUE(menu.itemAt(1)->flags & pf::ui::mf::CHECKED);
    EXPECT_EQ(menu.itemAt(2)->text, QStringLiteral("&2 /d/Home"));
}

// A section or drawer the panel deletes is saved at once (the desktop's
// save-if-modified); a refused deletion (the last section) saves nothing.
TEST_F(DesktopCommands, PanelHost_SavesAfterADeletionOnly)
{
    int saves = 0;
    hooks.on.saveIfModified = [&] { ++saves; };
    dm->wiring().setCommandHooks(hooks.hooks());
    IPanelCommandHost *host = dm->panelSide().commandHost();
    CZRO_Cabinet cabinet;
    auto *drawer = new CZRO_Drawer(&cabinet);
    auto *first = new CZRO_Section(drawer);
    auto *second = new CZRO_Section(drawer);
    // No question in a test (sections ask before they are deleted).
    second->SetConfirmDelete(false);
    ASSERT_EQ(drawer->children().size(), 2u);
    EXPECT_TRUE(host->deleteObject(second));
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(host->deleteObject(first)) << "the last section of a drawer stays";
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(drawer->children().size(), 1u);
    first->SetConfirmDelete(true);
}

// The Shortcut Manager has its pages: both of its commands open the
// Desktop Management window on it, the customising one on its first page.
TEST_F(DesktopCommands, ShortcutCommands_OpenTheManagementWindowOnTheShortcutManager)
{
    struct Shown
    {
        CZRO_BaseObject *select;
        int row, tab;
    };
    std::vector<Shown> shown;
    auto &show = dm->managers().content().ui.showObjectManager;
    const auto before = show;
    show = [&](QWidget *, CZRO_BaseObject *, CZRO_BaseObject *select, int row, int tab, const QString &,
               unsigned) -> CZRO_BaseObject * {
        shown.push_back({ select, row, tab });
        return nullptr;
    };
    for (unsigned id : { 32779u, 32789u }) {
        SCOPED_TRACE(id);
        EXPECT_EQ(dm->commandSupport().standInManagerOf(id), nullptr);
        bool e = false, c = true;
        dm->OnUpdateCommandUI(id, 0, &e, &c);
        EXPECT_TRUE(e);
        EXPECT_TRUE(dm->OnCommand(id, 0));
    }
    show = before;
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].select, dm->managers().shortcutManager());
    EXPECT_EQ(shown[1].select, dm->managers().shortcutManager());
    EXPECT_EQ(shown[1].row, 0);
    EXPECT_EQ(shown[1].tab, 0);
}

// The filters are built: their windows open over the Filter Manager and its
// lists, New Filter makes one and shows it, the panel rows reach the panel.
TEST_F(DesktopCommands, FilterCommands_OpenTheWindowsAndMakeFilters)
{
    std::vector<CZRO_BaseObject *> shown;
    auto &show = dm->managers().content().ui.showObjectManager;
    const auto before = show;
    show = [&](QWidget *, CZRO_BaseObject *, CZRO_BaseObject *select, int, int, const QString &,
               unsigned) -> CZRO_BaseObject * {
        shown.push_back(select);
        return nullptr;
    };
    CZRO_FilterManager *filters = dm->managers().filterManager();
    ASSERT_TRUE(filters);
    for (unsigned id : { 32778u, 32793u, 32794u, 32826u, 32827u }) {
        SCOPED_TRACE(id);
        EXPECT_EQ(dm->commandSupport().standInManagerOf(id), nullptr);
        bool e = false, c = true;
        dm->OnUpdateCommandUI(id, 0, &e, &c);
        EXPECT_TRUE(e);
        EXPECT_TRUE(dm->OnCommand(id, 0));
    }
    show = before;
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0], filters);
    EXPECT_EQ(shown[1], filters->filterList());
    EXPECT_EQ(shown[2], filters->groupList());
    EXPECT_EQ(shown[3], filters->filterAt(filters->filterCount() - 1));
    EXPECT_EQ(shown[4], filters->groupAt(0));
    // The panel's own filter rows: handled there, no stand-in.
    EXPECT_EQ(dm->commandSupport().standInManagerOf(34609), nullptr);
    EXPECT_TRUE(dm->OnCommand(34609, 0));
    bool e = false, c = true;
    dm->OnUpdateCommandUI(34609, 0, &e, &c);
    EXPECT_TRUE(e);
}

// The favourite chosen last in a Favorites menu opens in the active panel:
// an Internet shortcut as its address, a folder or a file as its path; with
// none chosen nothing opens.
TEST_F(DesktopCommands, Favorite_TheOneChosenLastOpensInTheActivePanel)
{
    QTemporaryDir favorites;
    ASSERT_TRUE(favorites.isValid());
    const QString folder = favorites.filePath(QStringLiteral("Projects"));
    QDir().mkpath(folder);
    const QString file = favorites.filePath(QStringLiteral("notes.txt"));
    for (const auto &[name, text] : { std::pair { file, QByteArray("notes") },
             std::pair { favorites.filePath(QStringLiteral("Site.url")),
                 QByteArray("[InternetShortcut]\r\nURL=http://example.org/fav\r\n") } }) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    pf::shell::setSpecialFolderPath(pf::shell::csidl::FAVORITES, favorites.path());
    CZRO_ToolbarManager *bars = dm->managers().toolbarManager();
    ASSERT_TRUE(bars);
    RecordingPanel *panel = dm->panel();
    EXPECT_TRUE(dm->OnCommand(37680, 0));
    EXPECT_TRUE(panel->opened.empty()) << "nothing chosen yet";
    pf::ui::Menu menu;
    menu.append(pf::ui::mf::STRING, 37679, QStringLiteral("Favorites Dummy"));
    ASSERT_TRUE(bars->BuildFavoritesMenu(&menu, 37679, 37680));
    QHash<QString, QString> opened;
    for (int i = 0; i < menu.count(); ++i) {
        const auto *entry = menu.itemAt(i);
        if (entry->id != 37680)
            continue;
        panel->opened.clear();
        bars->menuEntries().SetItemToOpen(entry->data);
        EXPECT_TRUE(dm->OnCommand(37680, 0));
        ASSERT_EQ(panel->opened.size(), 1u) << entry->text.toStdString();
        EXPECT_EQ(panel->opened[0].mode, 1);
        opened.insert(entry->text, panel->opened[0].text);
    }
    pf::shell::setSpecialFolderPath(pf::shell::csidl::FAVORITES, QString());
    EXPECT_EQ(opened.size(), 3) << QStringList(opened.keys()).join(QLatin1Char('|')).toStdString();
    // A shortcut is named without its extension, any other file with it.
    EXPECT_EQ(opened.value(QStringLiteral("Site")), QStringLiteral("http://example.org/fav"));
    EXPECT_EQ(opened.value(QStringLiteral("Projects")), folder);
    EXPECT_EQ(opened.value(QStringLiteral("notes.txt")), file);
}

// The Favorites menu is the folder as it is when the menu opens: a
// favourite added since the last opening is there, one taken away is gone.
TEST_F(DesktopCommands, Favorites_TheMenuFollowsTheFolderEachTimeItOpens)
{
    QTemporaryDir favorites;
    ASSERT_TRUE(favorites.isValid());
    auto add = [&favorites](const char *name) {
        QFile f(favorites.filePath(QString::fromLatin1(name)));
        return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
    };
    ASSERT_TRUE(add("first.txt"));
    pf::shell::setSpecialFolderPath(pf::shell::csidl::FAVORITES, favorites.path());
    CZRO_ToolbarManager *bars = dm->managers().toolbarManager();
    ASSERT_TRUE(bars);
    auto shown = [bars] {
        pf::ui::Menu menu;
        menu.append(pf::ui::mf::STRING, 37679, QStringLiteral("Favorites Dummy"));
        bars->BuildFavoritesMenu(&menu, 37679, 37680);
        QStringList names;
        for (int i = 0; i < menu.count(); ++i)
            if (menu.itemAt(i)->id == 37680)
                names << menu.itemAt(i)->text;
        return names;
    };
    EXPECT_EQ(shown(), QStringList { QStringLiteral("first.txt") });
    ASSERT_TRUE(add("second.txt"));
    ASSERT_TRUE(QFile::remove(favorites.filePath(QStringLiteral("first.txt"))));
    EXPECT_EQ(shown(), QStringList { QStringLiteral("second.txt") });
    pf::shell::setSpecialFolderPath(pf::shell::csidl::FAVORITES, QString());
}

// "New Skin..." makes a skin from the template at the end of the skins and
// shows it in the Desktop Management window under its own title.
TEST_F(DesktopCommands, NewSkin_MakesATemplateSkinAndShowsIt)
{
    struct Shown
    {
        CZRO_BaseObject *select;
        QString title;
    };
    std::vector<Shown> shown;
    auto &show = dm->managers().content().ui.showObjectManager;
    const auto before = show;
    show = [&](QWidget *, CZRO_BaseObject *, CZRO_BaseObject *select, int, int, const QString &title,
               unsigned) -> CZRO_BaseObject * {
        shown.push_back({ select, title });
        return nullptr;
    };
    CZRO_SkinManager *skins = dm->managers().skinManager();
    ASSERT_TRUE(skins);
    bool e = false, c = true;
    dm->OnUpdateCommandUI(32812, 0, &e, &c);
    EXPECT_TRUE(e);
    EXPECT_FALSE(c);
    const int count = skins->GetChildCount();
    dm->ClearModified(true);
    EXPECT_TRUE(dm->OnCommand(32812, 0));
    EXPECT_TRUE(dm->OnCommand(32812, 0));
    show = before;
    ASSERT_EQ(skins->GetChildCount(), count + 2);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].select, skins->GetChildAt(count));
    EXPECT_EQ(shown[1].select, skins->GetChildAt(count + 1));
    EXPECT_TRUE(shown[0].title.endsWith(QStringLiteral(" - Create New Skin")))
        << shown[0].title.toStdString();
    EXPECT_NE(shown[0].select->objectGuid(), shown[1].select->objectGuid());
    EXPECT_NE(shown[0].select->GetName(), shown[1].select->GetName())
        << "each new skin gets a name of its own";
    // Both are copies of the Template Manager's skin template, made ordinary.
    for (const Shown &s : shown) {
        EXPECT_TRUE(s.select->GetName().startsWith(QStringLiteral("New Skin")))
            << s.select->GetName().toStdString();
        auto *skin = dynamic_cast<CZRO_Skin *>(s.select);
        ASSERT_TRUE(skin);
        EXPECT_FALSE(skin->IsTemplate());
    }
    EXPECT_TRUE(dm->IsModified(true));
}

// A folder opened for another program: only a minimised main window is
// restored before it comes to the top.
TEST_F(DesktopCommands, RaiseMainWindow_RestoresOnlyAMinimisedWindow)
{
    for (const int state :
        { int(IDesktopFrame::Minimised), int(IDesktopFrame::Normal), int(IDesktopFrame::Maximised) }) {
        systemCommands.clear();
        hooks.on.frameState = [state] { return state; };
        int raised = 0;
        hooks.on.raiseFrame = [&raised] { ++raised; };
        dm->wiring().setCommandHooks(hooks.hooks());
        dm->panelSide().commandHost()->raiseMainWindow();
        EXPECT_EQ(raised, 1) << state;
        EXPECT_EQ(systemCommands,
            state == IDesktopFrame::Minimised ? std::vector<unsigned> { IDesktopFrame::scRestore }
                                              : std::vector<unsigned> {})
            << state;
    }
}

TEST_F(DesktopCommands, Switch_RefusesEverythingWhileTheBarsAreCustomised)
{
    // The Desktop Management window's open state is the content's; the bars'
    // customisation is the Toolbar Manager's: both refuse before any row.
    objtest::SpyObjectManager window;
    dm->managers().content().setObjectManager(&window);
    EXPECT_FALSE(dm->OnCommand(32768, 0)) << "not even Exit while the management window is open";
    EXPECT_FALSE(dm->OnCommand(32792, 0));
    dm->managers().content().setObjectManager(nullptr);
    EXPECT_TRUE(dm->OnCommand(32792, 0));
}

// The Toolbar Manager's four commands open the Desktop Management window
// modally on its pages: Toolbar Manager and Customize Toolbars on the setup
// page, Customize Commands on the General page, Customize User Commands on
// the User Commands page. The Toolbar Manager passes the remembered mode
// (the tree pane shown), the three customising commands mode 0 (no tree).
TEST_F(DesktopCommands, ToolbarCommands_OpenTheManagementWindowModallyOnTheToolbarManager)
{
    struct Shown
    {
        CZRO_BaseObject *select;
        int row, tab;
        unsigned flags;
    };
    std::vector<Shown> shown;
    auto &show = dm->managers().content().ui.showObjectManager;
    const auto before = show;
    show = [&](QWidget *, CZRO_BaseObject *, CZRO_BaseObject *select, int row, int tab, const QString &,
               unsigned flags) -> CZRO_BaseObject * {
        shown.push_back({ select, row, tab, flags });
        return nullptr;
    };
    for (unsigned id : { 32771u, 32788u, 32790u, 32791u }) {
        SCOPED_TRACE(id);
        EXPECT_EQ(dm->commandSupport().standInManagerOf(id), nullptr);
        bool e = false, c = true;
        dm->OnUpdateCommandUI(id, 0, &e, &c);
        EXPECT_TRUE(e);
        EXPECT_TRUE(dm->OnCommand(id, 0));
    }
    show = before;
    ASSERT_EQ(shown.size(), 4u);
    const int rows[4][2] = { { 1, 0 }, { 1, 0 }, { 1, 1 }, { 0, 0 } };
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i].select, dm->managers().toolbarManager());
        EXPECT_EQ(shown[i].row, rows[i][0]);
        EXPECT_EQ(shown[i].tab, rows[i][1]);
        EXPECT_TRUE(shown[i].flags & omflag::Modal);
        EXPECT_EQ(bool(shown[i].flags & omflag::TreeShown), i == 0);
    }
}

TEST_F(DesktopCommands, States_OfTheDesktopWideCommands)
{
    struct Case
    {
        const char *name;
        unsigned id;
        int frame;
        bool fullScreen;
        bool enabled, checked;
    };
    const Case cases[] = {
        { "maximise: checked when maximised", 32810, IDesktopFrame::Maximised, false, true, true },
        { "maximise: disabled in full screen", 32810, IDesktopFrame::Maximised, true, false, false },
        { "restore: only while maximised or minimised", 32811, IDesktopFrame::Normal, false, false, false },
        { "restore while minimised", 32811, IDesktopFrame::Minimised, false, true, false },
        { "full screen checked", 32817, IDesktopFrame::Normal, true, true, true },
        { "the Find list's commands have no meaning here", 32822, IDesktopFrame::Normal, false, false,
            false },
        { "no network drive to map", 34564, IDesktopFrame::Normal, false, false, false },
        { "nor one to disconnect", 34565, IDesktopFrame::Normal, false, false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frameState = c.frame;
        fullScreen = c.fullScreen;
        bool e = !c.enabled, k = !c.checked;
        dm->OnUpdateCommandUI(c.id, 0, &e, &k);
        EXPECT_EQ(e, c.enabled);
        EXPECT_EQ(k, c.checked);
    }
    // Recent desktops follow their button's style.
    bool e = true, k = false;
    dm->OnUpdateCommandUI(33413, 0x40000 | 2 | 0x10000, &e, &k);
    EXPECT_FALSE(e);
    EXPECT_TRUE(k);
}

TEST_F(DesktopCommands, OpenAddress_Table)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir().mkpath(dir.filePath(QStringLiteral("folder")));
    auto touch = [&](const char *name) {
        QFile f(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        return f.fileName();
    };
    const QString page = touch("PAGE.HTM");
    const QString program = touch("tool.exe");
    const QString text = touch("notes.txt");
    RecordingPanel *panel = dm->panel();
    dm->values().panelOpenFlags = 31;

    // Empty text: nothing, the opening flag clear.
    address.clear();
    dm->OpenAddress(QString(), 2);
    EXPECT_FALSE(dm->addressBar().isOpeningAddress());
    EXPECT_TRUE(panel->opened.empty());
    EXPECT_TRUE(boxes().isEmpty());
    // An unknown placeholder: 52531, the text selected.
    address = QStringLiteral("%NO_SUCH_PLACE%/x");
    dm->OpenAddress(QString(), 2);
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes()[0].startsWith(QStringLiteral("Address contains percent variable")));
    EXPECT_TRUE(boxes()[0].endsWith(QStringLiteral("Address Bar Error")));
    EXPECT_EQ(selections, 1);
    EXPECT_FALSE(dm->addressBar().isOpeningAddress());
    // A Windows network path: 52516 with the text in quotes.
    dm->OpenAddress(QStringLiteral("\\\\srv\\x"), 2);
    ASSERT_EQ(boxes().size(), 2);
    EXPECT_TRUE(boxes()[1].contains(QStringLiteral("\"\\\\srv\\x\"")));
    // Web text: the panel opens it with flag 4 cleared.
    dm->OpenAddress(QStringLiteral("example.org/page"), 2);
    ASSERT_EQ(panel->opened.size(), 1u);
    EXPECT_EQ(panel->opened[0].text, QStringLiteral("example.org/page"));
    EXPECT_EQ(panel->opened[0].flags, 31 & ~4);
    // Files under each open-files policy.
    struct Case
    {
        int policy;
        QString file;
        bool inPanel;
    };
    const Case cases[] = {
        { 0, page, false },
        { 1, page, true }, // ".HTM" in capitals is a web document
        { 1, text, false },
        { 2, text, true },
        { 2, program, false }, // a program never opens in a panel
        { 3, text, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("policy %1, %2").arg(c.policy).arg(c.file).toStdString());
        panel->opened.clear();
        desktopOpened.clear();
        dm->values().openFilesPolicy = c.policy;
        dm->OpenAddress(c.file, 2);
        EXPECT_EQ(panel->opened.size(), c.inPanel ? 1u : 0u);
        if (!c.inPanel) {
            ASSERT_EQ(desktopOpened.size(), 1);
            EXPECT_EQ(desktopOpened[0], QUrl::fromLocalFile(c.file).toString(QUrl::FullyEncoded))
                << "the desktop's opener gets one file: URL";
        }
    }
}

TEST_F(DesktopCommands, OpenLinkText_ScriptsRunOnlyInAWebPage)
{
    RecordingPanel *panel = dm->panel();
    EXPECT_FALSE(dm->OpenLinkText(QString(), QString()));
    EXPECT_FALSE(dm->OpenLinkText(QStringLiteral("JavaScript:alert(1)"), QStringLiteral("a b")))
        << "no view shows a web page to run it in";
    EXPECT_TRUE(panel->opened.empty()) << "a script is never opened as an address";
    EXPECT_TRUE(dm->OpenLinkText(QStringLiteral("http://example.org"), QStringLiteral("q=1")));
    ASSERT_EQ(panel->opened.size(), 1u);
    EXPECT_EQ(panel->opened[0].text, QStringLiteral("http://example.org q=1"));
}

TEST_F(DesktopCommands, ExtendedMenu_TogglesAndANegativeValueCountsAsOff)
{
    pf::RegistryKey key;
    ASSERT_EQ(pf::Registry::program().createKey(
                  pf::RegistryRoot::CurrentUser, QStringLiteral("Software\\Corvana\\Velunor Desktop"), &key),
        0u);
    key.deleteValue(QStringLiteral("Panel Extended Menu"));
    EXPECT_EQ(dm->keys().ToggleExtendedMenu(), 1);
    EXPECT_EQ(dm->keys().ToggleExtendedMenu(), 0) << "twice restores the first value";
    key.setDword(QStringLiteral("Panel Extended Menu"), 0xFFFFFFFF);
    EXPECT_EQ(dm->keys().ToggleExtendedMenu(), 1);
    EXPECT_EQ(dm->keys().extendedMenuSetting(), 1);
    key.deleteValue(QStringLiteral("Panel Extended Menu"));
}

// A portable program keeps the switch under its own portable key and leaves
// the installed program's value alone.
TEST_F(DesktopCommands, ExtendedMenu_APortableProgramUsesItsOwnKey)
{
    const QString installed = QStringLiteral("Software\\Corvana\\Velunor Desktop");
    const QString portable = QStringLiteral("Software\\Corvana\\Velunor Desktop Roamix");
    const QString value = QStringLiteral("Panel Extended Menu");
    pf::RegistryKey installedKey, portableKey;
    ASSERT_EQ(pf::Registry::program().createKey(pf::RegistryRoot::CurrentUser, installed, &installedKey), 0u);
    ASSERT_EQ(pf::Registry::program().createKey(pf::RegistryRoot::CurrentUser, portable, &portableKey), 0u);
    installedKey.setDword(value, 1);
    portableKey.deleteValue(value);
    services.portable = true;
    EXPECT_EQ(dm->keys().ToggleExtendedMenu(), 1) << "the portable key had no value";
    pf::u32 stored = 0;
    EXPECT_EQ(portableKey.readDword(value, &stored), 0u);
    EXPECT_EQ(stored, 1u);
    EXPECT_EQ(dm->keys().ToggleExtendedMenu(), 0);
    EXPECT_EQ(installedKey.readDword(value, &stored), 0u);
    EXPECT_EQ(stored, 1u) << "the installed program's value stays";
    services.portable = false;
    installedKey.deleteValue(value);
    portableKey.deleteValue(value);
}

TEST_F(DesktopCommands, PanelHost_RunsCabinetCommandsWhenTheEngineIsIdle)
{
    auto *host = static_cast<CDesktopPanelCommandHost *>(dm->panelSide().commandHost());
    bool busy = true;
    host->setEngineBusyTest([&busy] { return busy; });
    int runs = 0;
    host->whenEngineIdle([&runs] { ++runs; });
    EXPECT_EQ(runs, 0);
    host->RunEngineIdleCalls();
    EXPECT_EQ(runs, 0) << "still busy";
    busy = false;
    host->RunEngineIdleCalls();
    EXPECT_EQ(runs, 1);
    host->RunEngineIdleCalls();
    EXPECT_EQ(runs, 1) << "each call runs once";
}

// A view with four view modes in its View group, the checked one its mode.
class ModesView final : public pf::shell::IViewCommands
{
public:
    pf::HResult QueryInterface(const pf::Guid &, void **) override { return pf::E_NOINTERFACE; }
    pf::u32 AddRef() override { return 1; }
    pf::u32 Release() override { return 1; }
    pf::HResult execCommand(pf::u32) override { return pf::S_OK; }
    bool isCommandEnabled(pf::u32) override { return true; }
    bool isCommandChecked(pf::u32 id) override { return id == mode; }
    void initMenuPopup(pf::ui::Menu *menu, int) override
    {
        for (int i = 0; i < menu->count(); ++i)
            if (menu->itemAt(i)->id >= 28713 && menu->itemAt(i)->id <= 28716)
                menu->itemAt(i)->flags = menu->itemAt(i)->id == mode ? pf::ui::mf::CHECKED : 0;
    }
    pf::u32 mode = 28714;
};

// "Change View type" with a merged shell view posts the view's next mode
// to the frame; without one the panel steps its own view.
TEST_F(DesktopCommands, ChangeViewType_AMergedViewGetsItsNextModePosted)
{
    CZRO_ToolbarManager *bars = dm->managers().toolbarManager();
    ASSERT_NE(bars, nullptr);
    posted.clear();
    EXPECT_TRUE(dm->OnCommand(34574, 0));
    EXPECT_TRUE(posted.empty()) << "nothing merged: the panel's own stepping";

    pf::ui::Menu shared;
    int widths[6] = {};
    ASSERT_EQ(bars->InsertMenus(&shared, widths), pf::S_OK);
    pf::ui::Menu *view = shared.subMenu(shared.positionOf(pf::shell::menugroup::VIEW));
    ASSERT_NE(view, nullptr);
    for (pf::u32 id = 28713; id <= 28716; ++id)
        view->append(pf::ui::mf::STRING, id, QStringLiteral("Mode %1").arg(id));
    QObject window;
    ModesView modes;
    ASSERT_EQ(bars->SetMenu(&shared, &window, &modes), pf::S_OK);
    EXPECT_TRUE(dm->OnCommand(34574, 0));
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].first, 28715u);
    bars->RemoveMenus(&shared);
}

// The folder drop-down's size goes with the desktop: the Desktop Manager's
// record keeps it, and a new desktop starts from 200 x 250 again.
TEST_F(DesktopCommands, FolderDropDown_ItsSizeIsKeptInTheRecord)
{
    hooks.on.folderDropDown = [](QWidget *, const QString &, const QString &, int *width, int *height) {
        *width = 333;
        *height = 222;
        return QString();
    };
    dm->wiring().setCommandHooks(hooks.hooks());
    dm->ShowAddressFolderDropDown();
    ASSERT_EQ(dm->values().folderDropDownSize(), QSize(333, 222));
    pf::MemFile out;
    {
        pf::Archive ar(&out, pf::Archive::store);
        dm->Serialize(ar);
        ar.Close();
    }
    auto other = makeDesktop();
    ASSERT_EQ(other->values().folderDropDownSize(), QSize(200, 250));
    pf::MemFile in;
    in.Attach(out.Detach());
    pf::Archive ar(&in, pf::Archive::load);
    other->Serialize(ar);
    EXPECT_EQ(other->values().folderDropDownSize(), QSize(333, 222));
    other->ResetDesktopSettings(false);
    EXPECT_EQ(other->values().folderDropDownSize(), QSize(200, 250));
}

TEST_F(DesktopCommands, FolderDropDown_OpensOnceKeepsItsSizeAndOpensTheChoice)
{
    QStringList asked;
    QString answer;
    hooks.on.folderDropDown
        = [&](QWidget *, const QString &root, const QString &current, int *width, int *height) {
              asked << root + QLatin1Char('|') + current + QLatin1Char('|') + QString::number(*width)
                      + QLatin1Char('x') + QString::number(*height);
              EXPECT_TRUE(dm->addressBar().isFolderDropDownOpen());
              dm->ShowAddressFolderDropDown(); // not twice at once
              *width = 320;
              *height = 280;
              return answer;
          };
    dm->wiring().setCommandHooks(hooks.hooks());
    EXPECT_EQ(dm->values().folderDropDownSize(), QSize(200, 250));
    dm->OnCommand(32823, 0);
    EXPECT_EQ(asked, QStringList({ QStringLiteral("||200x250") })) << "no section shown: the shell desktop";
    EXPECT_FALSE(dm->addressBar().isFolderDropDownOpen());
    EXPECT_EQ(dm->values().folderDropDownSize(), QSize(320, 280));
    dm->ShowAddressFolderDropDown();
    EXPECT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked.last().endsWith(QStringLiteral("320x280")));

    // With an address bar shown it hangs from the bar's edit.
    int editStandIn = 0;
    QWidget *const edit = reinterpret_cast<QWidget *>(&editStandIn);
    QWidget *anchor = nullptr;
    hooks.on.addressEdit = [edit](QRect *) { return edit; };
    hooks.on.folderDropDown = [&](QWidget *at, const QString &, const QString &, int *, int *) {
        anchor = at;
        return QString();
    };
    dm->wiring().setCommandHooks(hooks.hooks());
    dm->ShowAddressFolderDropDown();
    EXPECT_EQ(anchor, edit);
}

TEST_F(DesktopCommands, PanelHost_MailsWhatTheDialogsConfirmAndKeepsTheCommentChoice)
{
    auto *host = static_cast<CDesktopPanelCommandHost *>(dm->panelSide().commandHost());
    MailLinkNode one(QStringLiteral("Home"), QStringLiteral("http://h"), QString());
    one.kind = MailLinkNode::LinkRecord;
    EXPECT_FALSE(host->sendMailLinks(one, 799)) << "no dialogs: the stand-in answers";
    int answer = 0;
    std::vector<int> offered;
    QStringList mails;
    hooks.on.mailLinksDialog = [&](MailLinkNode &, int dialog, int includeComment) {
        offered.push_back(dialog * 10 + includeComment);
        return answer;
    };
    hooks.on.sendMail = [&](const QString &subject, const QString &text) {
        mails << subject + QStringLiteral(": ") + text;
        return true;
    };
    hooks.on.canSendMail = [] { return true; };
    dm->wiring().setCommandHooks(hooks.hooks());

    // Without a comment the box's state is not kept.
    EXPECT_TRUE(host->sendMailLinks(one, 799));
    EXPECT_EQ(host->mailIncludeComment(), 1);
    one.comment = QStringLiteral("Start page");
    answer = 1;
    EXPECT_TRUE(host->sendMailLinks(one, 799));
    answer = 0;
    EXPECT_TRUE(host->sendMailLinks(one, 799));
    EXPECT_EQ(host->mailIncludeComment(), 0);

    MailLinkNode drawer(QStringLiteral("News"), QString(), QStringLiteral("Daily"));
    drawer.kind = MailLinkNode::DrawerRecord;
    MailLinkNode *link = drawer.add(std::make_unique<MailLinkNode>(one.name, one.address, one.comment));
    link->kind = MailLinkNode::LinkRecord;
    link->chosen = 1;
    answer = -1;
    EXPECT_TRUE(host->sendMailLinks(drawer, 800)) << "cancelled: handled, nothing sent";
    EXPECT_EQ(host->mailIncludeComment(), 0);
    answer = 1;
    EXPECT_TRUE(host->sendMailLinks(drawer, 800));
    EXPECT_EQ(host->mailIncludeComment(), 1);

    EXPECT_EQ(offered, (std::vector<int> { 7991, 7991, 7991, 8000, 8000 }));
    EXPECT_EQ(mails,
        QStringList({
            QStringLiteral("Velunor Desktop Links: Home\n\r\thttp://h\n\r\n\r"),
            QStringLiteral("Velunor Desktop Links: Home\n\rStart page\n\r\thttp://h\n\r\n\r"),
            QStringLiteral("Velunor Desktop Links: Home\n\r\thttp://h\n\r\n\r"),
            QStringLiteral(
                "Velunor Desktop Links: News\n\rDaily\n\r\tHome\n\r\tStart page\n\r\t\thttp://h\n\r\n\r"),
        }));
}

// VR_BENCH=1 times the update-UI of every button of the command catalogue
// (what the bars ask on each idle turn): median of 21 passes, target 10 ms.
TEST_F(DesktopCommands, Bench_UpdateOfAllBarButtons)
{
    if (qEnvironmentVariableIsEmpty("VR_BENCH"))
        GTEST_SKIP() << "VR_BENCH not set";
    CZR_CommandCatalog catalog;
    catalog.Build();
    const CZR_CommandCatalog::ButtonList *buttons = catalog.buttons(catalog.allCommandsName());
    ASSERT_NE(buttons, nullptr);
    std::vector<qint64> times;
    for (int pass = 0; pass < 21; ++pass) {
        QElapsedTimer clock;
        clock.start();
        for (const auto &b : *buttons) {
            bool e = true, k = false;
            dm->OnUpdateCommandUI(b->m_id, b->m_style, &e, &k);
        }
        times.push_back(clock.nsecsElapsed());
    }
    std::sort(times.begin(), times.end());
    const double ms = double(times[times.size() / 2]) / 1e6;
    std::printf("update-UI of %zu bar buttons: median %.3f ms, worst %.3f ms (target 10 ms)\n",
        buttons->size(), ms, double(times.back()) / 1e6);
    EXPECT_LT(ms, 10.0);
}

TEST_F(DesktopCommands, AutoPreview_DecidesWhetherThePanelsPreviewTheirSelection)
{
    IPanelCommandHost *host = dm->panelSide().commandHost();
    ASSERT_NE(host, nullptr);
    const bool before = host->previewSettings().onSelect;
    EXPECT_EQ(before, host->autoPreview());
    EXPECT_TRUE(dm->OnCommand(32824, 0));
    EXPECT_NE(host->previewSettings().onSelect, before);
    EXPECT_TRUE(dm->OnCommand(32824, 0));
    EXPECT_EQ(host->previewSettings().onSelect, before);
}
