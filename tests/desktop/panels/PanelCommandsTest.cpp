// The application panel's commands, states, context menus, generated lists
// and folder locating, over a small cabinet tree and a recording host.

#include "tests/desktop/panels/PanelFixture.h"
#include "tests/desktop/panels/PanelTestPrompts.h"

#include "commands/CommandIds.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/panels/IPanelCommandHost.h"
#include "desktop/panels/PageOptions.h"
#include "desktop/panels/PageRecord.h"
#include "desktop/panels/PanelLooks.h"
#include "desktop/panels/PanelMail.h"
#include "desktop/panels/PanelPaths.h"
#include "desktop/panels/PanelViewCommands.h"
#include "desktop/web/browser/BrowserWindows.h"
#include "links/core/ILinkView.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/shell/Shell.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/SpecialFolders.h"
#include "platform/ui/menu/Menu.h"
#include "strings/VrToolbars.h"
#include "tests/support/FakeVerbHandler.h"
#include "tests/support/TestDesktopServices.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace paneltest;
namespace mf = pf::ui::mf;

namespace {

// Host and prompts in one object: prompts() returns the host itself, so the messages and questions
// a command raises land beside the calls it makes. Most calls are noted in a list and answered
// from a plain field that a test sets beforehand. The lists grow through a test, so a test that
// checks one step either clears them first or counts on from the earlier entries.
class RecordingHost : public IPanelCommandHost, public PanelTestPrompts
{
public:
    pf::IUserPrompts &prompts() override { return *this; }
    CZRO_CabinetManager *cabinets() const override { return manager; }
    void showObjectManager(CZRO_BaseObject *, CZRO_BaseObject *select, int, int, int titleId) override
    {
        // Of the arguments, the object to select and the title id are kept; the first object and
        // the two numbers between are dropped.
        shown.push_back({ select, titleId });
    }
    bool deleteObject(CZRO_BaseObject *object) override
    {
        deleted.push_back(object);
        // Answers that nothing was deleted, and nothing is: the tree stays whole and the noted
        // pointer stays valid. Tests read the list to see whether the panel got as far as asking.
        return false;
    }
    bool moveObject(CZRO_BaseObject *object, int delta) override
    {
        // Reports success without moving anything, so indexes in the cabinet are the same after
        // the command as before it.
        moved.push_back({ object, delta });
        return true;
    }
    void postCommand(unsigned id, qintptr) override { posted.push_back(id); }
    // An idle engine runs the call at once, inside this function. A busy one stores it, and
    // clearing busy later does not run it: the test has to call waiting[0]() itself, which lets it
    // look at the panel in between.
    void whenEngineIdle(std::function<void()> call) override
    {
        if (busy)
            waiting.push_back(std::move(call));
        else
            call();
    }
    bool isEngineBusy() const override { return busy; }
    void raiseMainWindow() override { ++raised; }
    int raised = 0;
    void showWaitNotice(const QString &text) override { notices << text; }
    QStringList notices;
    // Answers from the real disk, so a folder counts as reachable when SetUp made it in the
    // temporary directory, and a name that was never created is refused.
    bool engineSelectFolder(const QString &folder) override { return QFileInfo(folder).isDir(); }
    void engineRefreshFolder(const QString &folder) override { refreshed << folder; }
    int extendedMenuSetting() const override { return extended; }
    CPageOptions *pageOptions() const override { return options.get(); }
    bool managerCommand(unsigned id, qintptr) override
    {
        // Notes the id and refuses it. Tests that expect this list to stay empty prove that the
        // panel dealt with a command by itself.
        standIns.push_back(id);
        return false;
    }
    bool hasLoginManager() const override { return logins; }
    bool loginCommand(unsigned id, IPreviewer *) override
    {
        loginCommands.push_back(id);
        return logins;
    }
    bool fillLoginMenu(pf::ui::Menu *menu, unsigned first, unsigned last, bool logout) override
    {
        // Without logins the menu is left untouched and false is returned, so whatever text
        // appears then is the panel's own. With logins one item with the first id stands for the
        // list, and the range asked for is noted.
        if (!logins)
            return false;
        menu->clear();
        menu->append(0, first, logout ? QStringLiteral("out") : QStringLiteral("in"));
        menus.push_back({ first, last });
        return true;
    }
    bool logins = false;
    std::vector<unsigned> loginCommands;
    std::vector<std::pair<unsigned, unsigned>> menus;
    CZRO_Skin *findSkin(const CGuid &guid, bool) const override
    {
        // Compares by guid and gives the first match, or null when no skin in the list has it. The
        // list holds plain pointers to skins that the test owns.
        for (CZRO_Skin *skin : skins)
            if (skin->objectGuid() == guid)
                return skin;
        return nullptr;
    }
    std::vector<CZRO_Skin *> skins;
    // An exact, case-sensitive match on the whole MIME name, so a test must put in the very string
    // the panel asks for.
    bool clipboardOffers(const QString &mimeType) const override { return clipboard.contains(mimeType); }
    QStringList clipboard;
    bool desktopEditingAllowed() const override { return editable; }
    void knowMenuCommand(unsigned id) override { known.push_back(id); }
    bool editable = true;
    std::vector<unsigned> known;
    bool sendMailLinks(MailLinkNode &root, int dialog) override
    {
        // Writes one level of the tree as text: the root's name, then name=address for each child.
        // Deeper nodes are not written, so a cabinet whose children are drawers reads like "Work:
        // D0=", with nothing after the equals sign when the drawer node has no address.
        QStringList names;
        for (const auto &child : root.children)
            names << child->name + QLatin1Char('=') + child->address;
        mails.push_back({ dialog, root.name + QStringLiteral(": ") + names.join(QLatin1Char(',')) });
        return true;
    }
    std::vector<std::pair<int, QString>> mails;

    CZRO_CabinetManager *manager = nullptr;
    std::vector<std::pair<CZRO_BaseObject *, int>> shown;
    std::vector<CZRO_BaseObject *> deleted;
    std::vector<std::pair<CZRO_BaseObject *, int>> moved;
    std::vector<unsigned> posted;
    std::vector<unsigned> standIns;
    std::vector<std::function<void()>> waiting;
    QStringList refreshed;
    // Read both by isEngineBusy() and by whenEngineIdle(), so the two cannot disagree.
    bool busy = false;
    int extended = 0;
    std::unique_ptr<CPageOptions> options = std::make_unique<CPageOptions>();
};

// Adds the command host to the recording owner through a plain pointer, which is null until SetUp
// fills it. The report field stands for the program's option on unavailable sections and is off
// unless a test turns it on.
class HostedOwner : public RecordingOwner
{
public:
    IPanelCommandHost *commandHost() const override { return host; }
    IPanelCommandHost *host = nullptr;
    bool reportUnavailableSections() const override { return report; }
    bool report = false;
};

// A links-library view that only switches its web-page mode.
class WebModeLinkView : public ILinkView
{
public:
    pf::HResult QueryInterface(const pf::Guid &, void **out) override
    {
        *out = nullptr;
        // The out pointer is cleared before refusing, as COM asks, so a caller that skips the
        // result finds null and not a stray value.
        return pf::E_NOINTERFACE;
    }
    // The count is constant and nothing is ever deleted through it, because these views are locals
    // of a test. The test must therefore set the folder view's links pointer back to null before
    // the local goes away.
    pf::u32 AddRef() override { return 1; }
    pf::u32 Release() override { return 1; }
    pf::u16 GetViewState(pf::u16 selector) override { return selector == linkview::webModeShown ? mode : 0; }
    pf::IUnknown *GetPreviewer() override { return nullptr; }
    pf::u16 SetWebMode(pf::u16 request) override
    {
        // Counts each call, even one that asks for the mode already set, so the tests can tell
        // "not called" from "called without effect".
        ++switches;
        mode = request;
        return mode;
    }
    int CanShowWebMode() override { return 1; }
    pf::HResult Reserved(void *, void *) override { return pf::E_NOTIMPL; }
    pf::u16 mode = 0;
    int switches = 0;
};

// A section view that shows its link folder and browses where it is told;
// ready at once unless told to wait.
class FolderView : public CZR_PanelView
{
public:
    using CZR_PanelView::CZR_PanelView;
    // Until the first browse the view stands at its section's link folder; afterwards at the last
    // folder it was told to show. The pane asked for makes no difference.
    QString CurrentFolder(int) const override { return m_folder.isEmpty() ? LinkFolder() : m_folder; }
    bool BrowseToFolder(const QString &folder, unsigned) override
    {
        // The folder changes at once even when readiness comes later, so CurrentFolder() may
        // already name the new folder while IsViewReady() is still false.
        m_folder = folder;
        browsed << folder;
        if (s_readyLater) {
            m_ready = false;
            // A zero timer fires on a later turn of the event loop, never inside this call. A
            // caller that waits for the view without processing events would wait until its limit.
            QTimer::singleShot(0, [this] {
                // Set before the notice goes out, so a listener that asks IsViewReady() from
                // within ViewReady() gets true.
                m_ready = true;
                ViewReady();
            });
        }
        return true;
    }
    // s_neverReady outranks the view's own flag: even after the timer has run, such a view still
    // says it is not ready.
    bool IsViewReady() const override { return m_ready && !s_neverReady; }
    // A link state of 0 makes the section count as unavailable, whatever its link really is.
    // Otherwise the real state from the base class is used.
    int GetLinkState() const override { return unavailable ? 0 : CZR_PanelView::GetLinkState(); }
    bool unavailable = false;
    void ReloadList() override { ++reloads; }
    bool GetPaneFolderState(int pane, pf::u32 mask, PaneFolderState *state) const override
    {
        // Counted before the early return, so a query that gets no answer counts too. The cache
        // tests compare this number before and after. It is mutable because the query itself is
        // const.
        ++shellQueries;
        if (!hasFolder)
            return false;
        *state = folder;
        // Only the attributes asked for come back. A caller that forgets a bit in its mask sees it
        // as unset even though the test set it.
        state->attributes &= mask;
        askedPane = pane;
        return true;
    }
    bool GetPaneSelectionAttributes(int, pf::u32 mask, pf::u32 *attributes) const override
    {
        // A negative selection means that the view cannot tell. The field is 64 bits wide so that
        // 0, a real answer with no attributes, and every other 32-bit value stay distinct from
        // that.
        if (selection < 0)
            return false;
        *attributes = pf::u32(selection) & mask;
        return true;
    }
    bool GetFolderSettings(pf::u32 *m, pf::u32 *f) const override
    {
        // Mode 0 stands for a view that cannot tell its mode; both outputs are then left as the
        // caller had them.
        if (mode == 0)
            return false;
        *m = mode;
        *f = flags;
        return true;
    }
    bool ApplyViewState(pf::u32 m, pf::u32 f) override
    {
        // Notes the call and also takes the values over, so the view reports the new mode and
        // flags when it is asked next. A mode applied here can therefore travel on to another
        // section when this one is left.
        applied.emplace_back(m, f);
        mode = m;
        flags = f;
        return true;
    }
    bool CanCreateFolderHere() const override { return canMakeFolder; }
    ILinkView *HostedLinkView() const override { return links; }
    ILinkView *links = nullptr;
    pf::u32 mode = 0;
    pf::u32 flags = 0;
    bool canMakeFolder = false;
    bool webPage = false;
    bool HoldsWebPage() const override { return webPage; }
    std::vector<std::pair<pf::u32, pf::u32>> applied;
    bool hasFolder = false;
    PaneFolderState folder;
    qint64 selection = -1;
    mutable int shellQueries = 0;
    mutable int askedPane = 0;
    // Static because the panel creates the views itself: a test can set these before a view
    // exists. They reach all folder views at once and outlast a test, which is why TearDown clears
    // them.
    static inline bool s_readyLater = false;
    static inline bool s_neverReady = false;
    QStringList browsed;
    int reloads = 0;

private:
    QString m_folder;
    bool m_ready = true;
};

// As vrtest::unpromptedServices(), with the folders' verbs a test hands in.
class VerbServices final : public DesktopServices
{
public:
    pf::IUserPrompts &prompts() const override { return m_prompts; }
    CProgressSink *progressSink() const override { return nullptr; }
    pf::shell::IVerbHandler *verbHandler() const override { return verbs; }
    // Null unless a test sets it, which stands for a system without a verb handler. The panel
    // keeps using this services object, so a test can change the pointer while the panel lives.
    pf::shell::IVerbHandler *verbs = nullptr;

private:
    // Mutable because prompts() is const but has to hand out a reference that can be changed.
    mutable vrtest::UnexpectedPrompts m_prompts;
};

// A panel whose sections show in folder views.
class FolderPanel : public CZR_PanelApp
{
public:
    using CZR_PanelApp::CZR_PanelApp;

protected:
    // Every section view of this panel is made here, which is what makes the static casts to
    // FolderView in the tests valid.
    CZR_PanelView *MakeSectionView(CZRO_Section *) override { return new FolderView(this); }
};

// Each test starts with the cabinet "Work" shown on its first section. "Work" has drawer D0 with
// sections A and B and drawer D1 with C, D and E; "Other" has one drawer with O1 and O2. Rows and
// tabs count from 0, so E is row 1, tab 2. The owner declared here hides the base fixture's own,
// and the panel is given this one.
class PanelCommands : public PanelTest
{
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        owner.host = &host;
        ASSERT_TRUE(dir.isValid());
        // mkpath makes the parents too, so "data", "data/docs" and "other" exist as folders in
        // their own right and can be linked to.
        for (const char *sub : { "data/docs/deep", "data/pics", "home", "other/x" })
            QDir().mkpath(dir.filePath(QLatin1String(sub)));
        cabinet = addCabinet(QStringLiteral("Work"), { { "A", "B" }, { "C", "D", "E" } });
        other = addCabinet(QStringLiteral("Other"), { { "O1", "O2" } });
        // The fixture's tree is the base owner's; this owner answers for it.
        owner.cabinets = PanelTest::owner.cabinets;
        owner.content = &content();
        // The manager and the owner list the same cabinets. The panel is made after both are
        // filled, because it reads its cabinets from them as it loads.
        manager = std::make_unique<CZRO_CabinetManager>(vrtest::unpromptedServices());
        for (CZRO_Cabinet *c : owner.cabinets)
            manager->AddChild(c, INSERT_LAST);
        host.manager = manager.get();
        panel = std::make_unique<FolderPanel>(&owner, nullptr, services);
        owner.first = panel.get();
        // Startup is ended by hand before OnLoaded(), as no program start does it here.
        panel->setStartupPending(false);
        panel->OnLoaded();
        panel->ShowCabinet(cabinet, 0, 0);
    }
    void TearDown() override
    {
        // The panel goes first, since it refers to the cabinets, the owner and the manager.
        panel.reset();
        // The cabinets belong to the base fixture's tree, so they are taken out of the manager
        // before it is destroyed and left for PanelTest::TearDown().
        for (CZRO_Cabinet *c : owner.cabinets)
            manager->RemoveChild(c, false);
        manager.reset();
        CZR_PanelApp::setSectionViewMaker(nullptr);
        FolderView::s_readyLater = FolderView::s_neverReady = false;
        // The limit is shared by all panels. One test cuts it to 50 ms, which would make later
        // tests fail on a slow machine if it stayed.
        CPanelLocator::setViewWaitLimit(15000);
        PanelTest::TearDown();
    }
    // The panel's tabs made again from the cabinet (after sections were added).
    void showAgain()
    {
        // Showing the cabinet already on screen does nothing, so the panel goes to the other one
        // and back. That gives new tabs for the changed tree and ends on row 0, tab 0, not where
        // the panel stood before.
        CZRO_Cabinet *shown = panel->cabinet();
        panel->ShowCabinet(shown == other ? cabinet : other, 0, 0);
        panel->ShowCabinet(shown, 0, 0);
    }
    // Cleaned so that the result can be compared as plain text with the paths the panel gives
    // back.
    QString path(const char *sub) const { return QDir::cleanPath(dir.filePath(QLatin1String(sub))); }
    void link(CZRO_Cabinet *c, int drawer, int section, const char *sub)
    {
        c->GetSectionAt(drawer, section)->ShareText(path(sub), 0, {}, {}, CGuid());
    }
    FolderView *viewAt(int row, int tab) const
    {
        // The cast is unchecked. It relies on the panel being a FolderPanel and on the tab having
        // a view.
        return static_cast<FolderView *>(panel->treeTabs()->TabView(row, tab));
    }
    // Lists the ids of the top level in order, without separators and items that have id 0.
    // Sub-menus are not entered, so their items have to be looked for in another way.
    static std::vector<unsigned> ids(const pf::ui::Menu &menu)
    {
        std::vector<unsigned> out;
        for (int i = 0; i < menu.count(); ++i)
            if (!menu.itemAt(i)->isSeparator() && menu.itemAt(i)->id)
                out.push_back(menu.itemAt(i)->id);
        return out;
    }
    static bool holds(pf::ui::Menu &menu, unsigned id)
    {
        pf::ui::Menu *m = nullptr;
        int pos = -1;
        return menu.findCommand(id, &m, &pos);
    }

    QTemporaryDir dir;
    RecordingHost host;
    HostedOwner owner;
    VerbServices services;
    std::unique_ptr<CZRO_CabinetManager> manager;
    std::unique_ptr<CZR_PanelApp> panel;
    CZRO_Cabinet *cabinet = nullptr;
    CZRO_Cabinet *other = nullptr;
};

} // namespace

TEST(PanelPaths, FoldersAreAbsoluteAndComparedByComponents)
{
    EXPECT_EQ(panelpaths::normalFolder(QStringLiteral("file:///data/x/")), QStringLiteral("/data/x"));
    EXPECT_EQ(panelpaths::normalFolder(QStringLiteral("data/x")), QString())
        << "nothing reads the current folder";
    EXPECT_EQ(panelpaths::normalFolder(QStringLiteral("http://a/b")), QString());
    // "/data" is a textual prefix of "/database" but not its parent, which a plain startsWith
    // would get wrong. The root needs care as well, since it already ends in the separator.
    EXPECT_TRUE(panelpaths::isUnder(QStringLiteral("/data"), QStringLiteral("/data/x")));
    EXPECT_FALSE(panelpaths::isUnder(QStringLiteral("/data"), QStringLiteral("/database")));
    EXPECT_TRUE(panelpaths::isUnder(QStringLiteral("/"), QStringLiteral("/data")));
    EXPECT_EQ(panelpaths::outermostFolders(
                  { QStringLiteral("/data"), QStringLiteral("/"), QStringLiteral("/data") }),
        QStringList { QStringLiteral("/") })
        << "\"/\" and \"/data\" refresh \"/\" only";
    // Unrelated folders are both kept and come back sorted, so "/a" moves ahead of "/b/c" although
    // it was given second.
    EXPECT_EQ(panelpaths::outermostFolders({ QStringLiteral("/b/c"), QStringLiteral("/a") }),
        (QStringList { QStringLiteral("/a"), QStringLiteral("/b/c") }));
}

TEST_F(PanelCommands, LocateFolder_TheNearerSectionWinsAndCabinetSearchesSkipHome)
{
    // In drawer D1, C shows "data", D shows "data/docs" and E shows "home"; O2 in the other
    // cabinet shows "other". So "data/docs/deep" lies under both C and D, and D wins because its
    // folder is closer.
    link(cabinet, 1, 0, "data");
    link(cabinet, 1, 1, "data/docs");
    link(cabinet, 1, 2, "home");
    link(other, 0, 1, "other");
    struct Case
    {
        const char *name;
        const char *folder;
        int flags;
        CZRO_Cabinet *cabinet;
        int row, tab;
    };
    const Case cases[] = {
        { "the nearer of two ancestors, within the drawer", "data/docs/deep", CZR_PanelApp::SearchDrawer,
            cabinet, 1, 1 },
        { "the only ancestor", "data/pics", CZR_PanelApp::SearchCabinet, cabinet, 1, 0 },
        { "another cabinet, with all cabinets", "other/x", CZR_PanelApp::SearchAllCabinets, other, 0, 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The last row leaves the panel in the other cabinet. Going back to "Work" and to C gives
        // each row the same starting point, whatever order the rows are in.
        if (panel->cabinet() != cabinet)
            panel->ShowCabinet(cabinet, 0, 0);
        panel->SelectTab(1, 0, true, true);
        ASSERT_TRUE(panel->LocateFolder(path(c.folder), c.flags, CZR_PanelApp::browseDefault));
        EXPECT_EQ(panel->cabinet(), c.cabinet);
        EXPECT_EQ(panel->treeTabs()->CurRow(), c.row);
        EXPECT_EQ(panel->treeTabs()->CurTab(), c.tab);
        // This is the first folder the view was ever sent to; value(0) gives an empty string if
        // there was none. For "data/pics" the target tab is the starting tab, so this line alone
        // shows that the view really browsed. A new row that lands on a view used by an earlier
        // row would see the earlier folder here.
        EXPECT_EQ(viewAt(c.row, c.tab)->browsed.value(0), path(c.folder));
    }
    // The home section holds every folder but cabinet-wide searches never
    // choose it.
    panel->ShowCabinet(cabinet, 0, 0);
    CZRO_Section *home = cabinet->AddHomeSection(cabinet->drawerAt(0));
    // Linked to the root, the home section is an ancestor of every folder, so it would qualify for
    // any search that did not leave it out.
    home->ShareText(QStringLiteral("/"), 0, {}, {}, CGuid());
    showAgain();
    host.messages.clear();
    // Finding the folder through E, which is linked to it, is allowed. What must not happen is
    // success while the panel stands on the first tab of the first drawer.
    EXPECT_FALSE(panel->LocateFolder(path("home"), CZR_PanelApp::SearchCabinet, CZR_PanelApp::browseDefault)
        && panel->treeTabs()->CurRow() == 0 && panel->treeTabs()->CurTab() == 0)
        << "a cabinet-wide search picked the home section";
}

TEST_F(PanelCommands, LocateFolder_ReportsWhatItCannotShow)
{
    // Two different failures: "nowhere" does not exist on disk, while "data" exists but no section
    // of the drawer is linked to it or to a parent. The messages are counted on, 1 and then 2,
    // without clearing.
    EXPECT_FALSE(panel->LocateFolder(path("nowhere"), 0x1F, CZR_PanelApp::browseDefault));
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].contains(QStringLiteral("is not accessible!")));
    EXPECT_FALSE(panel->LocateFolder(path("data"), CZR_PanelApp::SearchDrawer, CZR_PanelApp::browseDefault));
    ASSERT_EQ(host.messages.size(), 2);
    EXPECT_TRUE(host.messages[1].contains(QStringLiteral("can not be opened in current panel")));
    EXPECT_TRUE(host.messages[1].contains(path("data")));
}

// The shown section's link goes bad: the panel moves to the next section
// and, when the program's option says so, tells the user which one it was.
TEST_F(PanelCommands, AShownSectionThatBecomesUnavailableIsReportedWhenTheOptionIsOn)
{
    for (bool report : { false, true }) {
        SCOPED_TRACE(report);
        owner.report = report;
        host.messages.clear();
        // The previous pass ended on tab 1, so the panel has to be brought back to tab 0 before
        // the section can fail again.
        showAgain();
        ASSERT_EQ(panel->settings().currentTab, 0);
        FolderView *view = viewAt(0, 0);
        ASSERT_TRUE(view);
        view->unavailable = true;
        // The link itself has not changed; the view just claims a state of 0. The notice that
        // makes the panel look again is therefore sent by hand, with the drawer and the section as
        // its arguments.
        panel->OnObjectNotify(cabinet, 14, cabinet->drawerAt(0), qintptr(cabinet->GetSectionAt(0, 0)), 0);
        EXPECT_EQ(panel->settings().currentTab, 1);
        if (report) {
            ASSERT_EQ(host.messages.size(), 1);
            EXPECT_EQ(host.messages[0],
                QStringLiteral("Cabinet \"Work\": Section \"A\" within Drawer \"D0\" is unavailable.\n"
                               "You should remove this Section or update its link!"));
        } else {
            EXPECT_TRUE(host.messages.isEmpty());
        }
        view->unavailable = false;
    }
}

TEST_F(PanelCommands, OpenFolderAndWait_WaitsForTheReadyNoticeWithABound)
{
    link(cabinet, 0, 1, "data");
    // Set before the call, so the view reports itself unready as soon as it has browsed. The call
    // can then succeed only by handling events until the timer's notice arrives.
    FolderView::s_readyLater = true;
    CZR_PanelView *view = panel->OpenFolderAndWait(path("data/pics"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->CurrentFolder(CZR_Panel::ListPane), path("data/pics"));
    EXPECT_EQ(host.raised, 1) << "the main window comes to the top with the folder shown";

    FolderView::s_neverReady = true;
    // The time is cut from 15000 ms to 50 ms. The bound of 5000 ms below leaves room for a slow
    // machine and is still well under the usual limit, so it fails if the new one is ignored.
    CPanelLocator::setViewWaitLimit(50);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(panel->OpenFolderAndWait(path("data/docs")), nullptr) << "a view that never gets ready";
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(host.raised, 1) << "nothing shown, nothing raised";
}

TEST_F(PanelCommands, ShowObject_SwitchesToItsPlaceAndIgnoresOtherKinds)
{
    panel->ShowObject(cabinet->GetSectionAt(1, 2));
    EXPECT_EQ(panel->treeTabs()->CurRow(), 1);
    EXPECT_EQ(panel->treeTabs()->CurTab(), 2);
    // A drawer of a cabinet that is not shown: the panel has to switch cabinets before it can go
    // to the drawer.
    panel->ShowObject(other->drawerAt(0));
    EXPECT_EQ(panel->cabinet(), other);
    panel->ShowObject(static_cast<CZRO_BaseObject *>(manager.get()));
    EXPECT_EQ(panel->cabinet(), other) << "an object of another kind leaves the panel as it was";
}

TEST_F(PanelCommands, RefreshDrawerFolders_RefreshesTheOutermostFoldersOnly)
{
    link(cabinet, 1, 0, "data");
    link(cabinet, 1, 1, "data/docs");
    link(cabinet, 1, 2, "home");
    panel->SelectTab(1, 0, true, true);
    // Makes the view of each tab in the drawer, as sections that were never visited may have none
    // yet. Without them there would be nothing to reload or ask for a folder.
    for (int t = 0; t < 3; ++t)
        ASSERT_TRUE(panel->CreateTabView(1, t));
    panel->locator().RefreshDrawerFolders(1, false);
    // "data/docs" lies inside "data" and gets no refresh of its own. The two that remain come in
    // reverse of their sorted order, "home" before "data".
    EXPECT_EQ(host.refreshed, (QStringList { path("home"), path("data") })) << "last to first";
    EXPECT_EQ(viewAt(1, 0)->reloads, 1);
}

TEST_F(PanelCommands, Commands_ActOnTheMenusContextAndReachTheHost)
{
    // Move Drawer Forwards without a drawer under the menu and no current
    // drawer changes nothing.
    panel->treeTabs()->SelectRow(-1, false);
    // True means handled, not that something happened. The command belongs to the panel even when
    // there is no drawer to move, so it must not be passed on.
    EXPECT_TRUE(panel->OnCommand(34605, 0));
    EXPECT_TRUE(host.moved.empty());
    panel->SelectTab(1, 1, true, true);
    // The index under the menu decides which drawer is meant. Forwards is a step of -1, towards
    // the first drawer.
    panel->menuContext().drawerIndex = 1;
    EXPECT_TRUE(panel->OnCommand(34605, 0));
    ASSERT_EQ(host.moved.size(), 1u);
    EXPECT_EQ(host.moved[0].first, cabinet->drawerAt(1));
    EXPECT_EQ(host.moved[0].second, -1);
    // Closing the menu puts the context back to -1. A context left behind would make the next
    // command, perhaps from a key, act on the wrong drawer.
    panel->OnMenuClosed();
    EXPECT_EQ(panel->menuContext().drawerIndex, -1);
    // Delete Section on the only section of a drawer does nothing.
    panel->ShowCabinet(other, 0, 0);
    CZRO_BaseObject *last = other->GetSectionAt(0, 1);
    // With O2 gone, O1 is the last section of its drawer. The refusal comes before the host is
    // asked, so the list of deleted objects stays empty.
    CZRO_BaseObject::deleteOwned(last);
    showAgain();
    EXPECT_TRUE(panel->OnCommand(34597, 0));
    EXPECT_TRUE(host.deleted.empty());
    // Customize Section opens the window on it with its title.
    panel->ShowCabinet(cabinet, 1, 2);
    // No menu is open, so the command falls back on the current section, E.
    EXPECT_TRUE(panel->OnCommand(34618, 0));
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].first, cabinet->GetSectionAt(1, 2));
    // Customize Skin opens the skins with the panel's own skin selected.
    CZRO_Skin skin;
    skin.setObjectGuid(contenttest::guidOf(903));
    host.skins = { &skin };
    panel->looks().ShowSkin(&skin);
    EXPECT_TRUE(panel->OnCommand(34622, 0));
    ASSERT_EQ(host.shown.size(), 2u);
    EXPECT_EQ(host.shown[1].first, &skin);
    EXPECT_EQ(host.shown[1].second, 52204);
    // The skin is a local of this test, so the panel lets go of it here, before it goes out of
    // scope.
    panel->looks().ShowSkin(nullptr);
    // Select Velunor Bookmark is handled even when the links library has no root to show.
    EXPECT_TRUE(panel->OnCommand(34589, 0));
    // Start Recording goes to the recorder (none here: no page to record);
    // a login or logout command to the Login Manager, with its state.
    host.standIns.clear();
    EXPECT_FALSE(panel->OnCommand(37712, 0));
    for (const bool logins : { false, true }) {
        host.logins = logins;
        host.loginCommands.clear();
        // The first and last ids of two ranges next to each other: 38219 to 38250 log in and 38251
        // to 38282 log out, 32 ids each.
        for (unsigned id : { 38219u, 38250u, 38251u, 38282u }) {
            EXPECT_EQ(panel->OnCommand(id, 0), logins) << id;
            // Both start as the opposite of what is expected, so a state the panel never writes
            // fails the check and does not pass by luck.
            bool enabled = !logins, checked = true;
            panel->UpdateCommandState(id, &enabled, &checked);
            EXPECT_EQ(enabled, logins) << id;
        }
        EXPECT_EQ(host.loginCommands, (std::vector<unsigned> { 38219u, 38250u, 38251u, 38282u }));
    }
    EXPECT_TRUE(host.standIns.empty()) << "no stand-in is asked any more";
    for (const auto &[dummy, first, last] : { std::tuple { unsigned(ID_LOGIN_DUMMY), 38219u, 38250u },
             std::tuple { unsigned(ID_LOGOUT_DUMMY), 38251u, 38282u } }) {
        pf::ui::Menu menu;
        host.menus.clear();
        ASSERT_TRUE(panel->menus().FillPlaceholder(&menu, dummy));
        ASSERT_EQ(host.menus.size(), 1u);
        EXPECT_EQ(host.menus[0], std::make_pair(first, last));
        // The same menu is filled again, now without logins. A count of 1 shows that filling
        // replaces the earlier item and does not add to it. The replacement text carries the first
        // id of the range.
        host.logins = false;
        ASSERT_TRUE(panel->menus().FillPlaceholder(&menu, dummy));
        ASSERT_EQ(menu.count(), 1);
        EXPECT_EQ(menu.itemAt(0)->text, QStringLiteral("Login Manager not active"));
        EXPECT_EQ(menu.itemAt(0)->id, first);
        // The other dummy of this loop starts from a host that fills the menu, so the setting is
        // put back.
        host.logins = true;
    }
    // The filter rows are the panel's own now: handled, no stand-in asked.
    for (unsigned id : { 34609u, 37301u }) {
        host.standIns.clear();
        EXPECT_TRUE(panel->OnCommand(id, 0)) << id;
        EXPECT_TRUE(host.standIns.empty()) << id;
    }
    EXPECT_EQ(CPanelWebCommands::loginIndexOfCommand(38219), 0);
    // The index is the id less the first login id: 38250 - 38219 = 31.
    EXPECT_EQ(CPanelWebCommands::loginIndexOfCommand(38250), 31);
    EXPECT_FALSE(panel->OnCommand(34572, 0)) << "Find has no meaning here";
}

// Show Link Properties: the shell's "properties" verb on the target of the
// section the menu was opened on.
TEST_F(PanelCommands, ShowLinkProperties_RunsThePropertiesVerbOnTheContextSectionsTarget)
{
    struct VerbShell final : CContentShell
    {
        bool InvokeVerb(QWidget *, const pf::u8 *list, const QByteArray &verb) override
        {
            // Notes "path verb" as one string. An item list that is no file path gives an empty
            // path, not a failure.
            invoked << QFile::decodeName(pf::shell::pathOfList(list).value_or(QByteArray()))
                    + QLatin1Char(' ') + QString::fromLatin1(verb);
            return true;
        }
        // Only the documents folder offers the verb.
        bool HasVerb(const pf::u8 *list, const QByteArray &verb) override
        {
            return verb == "properties"
                && QFile::decodeName(pf::shell::pathOfList(list).value_or(QByteArray()))
                       .endsWith(QLatin1String("docs"));
        }
        QStringList invoked;
    } shell;
    // The shell is a local of this test while the content outlives it, so the old pointer is kept
    // and put back before the test ends.
    CContentShell *saved = content().shell;
    content().shell = &shell;
    link(cabinet, 1, 1, "data/docs");
    link(cabinet, 1, 2, "data/pics");
    showAgain();
    // Asks the state as an open menu would: it sets the section under the menu, asks, then closes
    // the menu so that the context does not reach the next check. The flag starts false, so true
    // must come from the panel.
    auto offered = [&](int index) {
        panel->menuContext().sectionIndex = index;
        bool e = false, k = false;
        panel->UpdateCommandState(34600, &e, &k);
        panel->OnMenuClosed();
        return e;
    };
    // A section never opened has no view: nothing to show.
    panel->ShowCabinet(cabinet, 1, 2);
    EXPECT_FALSE(offered(1)) << "no view";
    panel->menuContext().sectionIndex = 1;
    EXPECT_TRUE(panel->OnCommand(34600, 0));
    panel->OnMenuClosed();
    EXPECT_TRUE(shell.invoked.isEmpty());
    // Opens D and then goes back to E. Both now have views, and the current section differs from
    // the one the menu is set on.
    panel->SelectTab(1, 1, true, true);
    panel->SelectTab(1, 2, true, true);
    EXPECT_TRUE(offered(1)) << "the documents offer the verb";
    EXPECT_FALSE(offered(2)) << "the pictures do not";
    panel->menuContext().sectionIndex = 1;
    EXPECT_TRUE(panel->OnCommand(34600, 0));
    panel->OnMenuClosed();
    content().shell = saved;
    EXPECT_EQ(shell.invoked, QStringList { path("data/docs") + QStringLiteral(" properties") })
        << "the section under the menu, not the current one";
}

TEST_F(PanelCommands, CabinetList_WhileTheEngineIsBusy_RunsWhenItsJobsEnd)
{
    host.busy = true;
    // The ids count cabinets from 34809, so one more means the second cabinet, "Other".
    EXPECT_TRUE(panel->OnCommand(34809 + 1, 0));
    EXPECT_EQ(panel->cabinet(), cabinet) << "not while the engine is busy";
    ASSERT_EQ(host.waiting.size(), 1u);
    EXPECT_TRUE(host.posted.empty()) << "no reposting loop";
    host.busy = false;
    // The stored call is run by hand, as the engine would when its jobs end, and performs the
    // switch that was put off.
    host.waiting[0]();
    EXPECT_EQ(panel->cabinet(), other);
}

TEST_F(PanelCommands, States_EditCommandsFollowTheViewsShellStateAndTheClipboard)
{
    using namespace pf::shell::sfgao;
    panel->SelectTab(0, 0, true, true);
    FolderView *view = viewAt(0, 0);
    ASSERT_EQ(panel->activeView(), view);
    const QString files = QStringLiteral("text/uri-list");
    const QString archiveItems = pf::dnd::mimeTypeForName(QStringLiteral("Velunor Archive HDROP Format"));
    const QString linkItems = pf::dnd::mimeTypeForName(QStringLiteral("VrLink:FolderContents"));
    // One view is given many shapes. The folder fields describe what the pane shows and the
    // selection describes the chosen items, with -1 for no answer. In the second row the folder
    // takes drops and files are on the clipboard, so Paste is on; Cut, Copy and Delete need a
    // selection and stay off; Properties falls back on the folder itself.
    struct Case
    {
        const char *name;
        bool hasFolder;
        pf::u32 folderAttributes;
        bool desktop, startFolder, archive, archiveAdds;
        qint64 selection;
        QStringList clipboard;
        // Cut, Copy, Paste, Delete, Properties
        bool expected[5];
    } cases[] = {
        { "nothing told", false, 0, false, false, false, false, -1, { files }, { 0, 0, 0, 0, 0 } },
        { "a writable folder, files on the clipboard", true, DROPTARGET, false, false, false, false, -1,
            { files }, { 0, 0, 1, 0, 1 } },
        { "only text on the clipboard", true, DROPTARGET, false, false, false, false, -1,
            { QStringLiteral("text/plain") }, { 0, 0, 0, 0, 1 } },
        { "an archive's items outside the links library", true, DROPTARGET, false, false, false, false, -1,
            { archiveItems }, { 0, 0, 1, 0, 1 } },
        { "links-library items need its folder", true, DROPTARGET, false, false, false, false, -1,
            { linkItems }, { 0, 0, 0, 0, 1 } },
        { "...which takes them", true, DROPTARGET, false, true, false, false, -1, { linkItems },
            { 0, 0, 1, 0, 1 } },
        { "an archive that takes no additions", true, DROPTARGET, false, false, true, false, -1, { files },
            { 0, 0, 0, 0, 1 } },
        { "the desktop has no properties", true, 0, true, false, false, false, -1, { files },
            { 0, 0, 0, 0, 0 } },
        { "movable, deletable items with sheets", true, 0, false, false, false, false,
            CANCOPY | CANMOVE | CANDELETE | HASPROPSHEET, {}, { 1, 1, 0, 1, 1 } },
        { "copy-only items without sheets", true, 0, false, false, false, false, CANCOPY, {},
            { 0, 1, 0, 0, 0 } },
        { "the start folder always has properties", true, 0, true, true, false, false, CANCOPY, {},
            { 0, 1, 0, 0, 1 } },
    };
    // In the order of the expected flags: Cut, Copy, Paste, Delete, Properties.
    const unsigned ids[] = { 34567, 34568, 34569, 34570, 34571 };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        view->hasFolder = c.hasFolder;
        view->folder = {};
        view->folder.attributes = c.folderAttributes;
        view->folder.desktop = c.desktop;
        view->folder.startFolder = c.startFolder;
        view->folder.archive = c.archive;
        view->folder.archiveAcceptsAdditions = c.archiveAdds;
        view->selection = c.selection;
        host.clipboard = c.clipboard;
        // The panel keeps the state it last worked out. The fields were changed behind its back,
        // so without this call each row would get the answers of the row before.
        panel->viewCommands().invalidate();
        for (int i = 0; i < 5; ++i) {
            bool e = !c.expected[i], k = true;
            panel->UpdateCommandState(ids[i], &e, &k);
            EXPECT_EQ(e, c.expected[i]) << ids[i];
            EXPECT_FALSE(k);
        }
    }

    // The state is kept until the view, the pane or the selection changes.
    const int queries = view->shellQueries;
    bool e = false, k = false;
    panel->UpdateCommandState(34567, &e, &k);
    panel->UpdateCommandState(34570, &e, &k);
    EXPECT_EQ(view->shellQueries, queries);
    panel->OnPaneActivated(CZR_Panel::TreePane, true);
    panel->UpdateCommandState(34567, &e, &k);
    EXPECT_EQ(view->shellQueries, queries + 1);
    EXPECT_EQ(view->askedPane, int(CZR_Panel::TreePane));
    panel->SelectTab(0, 1, true, true);
    // Choosing another section drops the kept state at once; it is worked out again when it is
    // next asked for.
    EXPECT_FALSE(panel->viewCommands().isValid());
}

// New Folder and the four view modes follow the active view: New Folder
// once the list pane was used and the view can make one there, the mode
// that the view reports checked; a section switched to takes the mode of
// the one left while the panel shares it.
// Web Page Mode switches a links-library view's page on and off, and is
// neither offered nor carried out while page tabs stand beside the
// section's own page.
TEST_F(PanelCommands, WebPageMode_OnlyWithoutPageTabs)
{
    panel->SelectTab(0, 0, true, true);
    FolderView *view = viewAt(0, 0);
    ASSERT_EQ(panel->activeView(), view);
    WebModeLinkView links;
    view->links = &links;
    // Marks the list pane as used, because commands that follow the active view look at the pane
    // the user was last in.
    panel->OnPaneActivated(CZR_Panel::ListPane, true);
    auto state = [&] {
        bool e = false, k = false;
        panel->UpdateCommandState(34581, &e, &k);
        return std::make_pair(e, k);
    };
    EXPECT_EQ(state(), std::make_pair(true, false));
    EXPECT_TRUE(panel->OnCommand(34581, 0));
    EXPECT_EQ(links.mode, 1);
    EXPECT_EQ(state(), std::make_pair(true, true));

    const auto page = newPageRecord();
    page->pageType = 2;
    // A result above 0 means that the page got a place after the section's own, which is page 0.
    // That is what puts the view into the state with page tabs.
    ASSERT_GT(view->AddSearchPage(-1, page), 0);
    EXPECT_FALSE(state().first);
    // Still handled, so no one else is offered the command, but the count below stays at 1 because
    // the view is not asked to switch.
    EXPECT_TRUE(panel->OnCommand(34581, 0));
    EXPECT_EQ(links.switches, 1) << "not switched beside page tabs";
    // The links view is a local, so the folder view must forget it before this test ends.
    view->links = nullptr;
}

// Change View type is offered for a folder list without page tabs; a list
// showing a web page of its own only as a links-library view in web mode.
TEST_F(PanelCommands, ViewType_NotBesidePageTabsNorOnAWebPage)
{
    panel->SelectTab(0, 0, true, true);
    FolderView *view = viewAt(0, 0);
    ASSERT_EQ(panel->activeView(), view);
    panel->OnPaneActivated(CZR_Panel::ListPane, true);
    // Section A is linked to a web address, so the view is first sent to a real folder and has a
    // list whose type could be changed.
    view->BrowseToFolder(QDir::tempPath(), 0);
    WebModeLinkView links;
    struct Row
    {
        const char *name;
        bool webPage, linksView;
        int linksMode;
        bool enabled;
    };
    // A web page switches the command off unless a links view is showing it in web mode. The last
    // row shows that a links view in list mode counts as an ordinary list.
    const Row rows[] = {
        { "a folder list", false, false, 0, true },
        { "a web page of its own", true, false, 0, false },
        { "a links view showing its page", true, true, 1, true },
        { "a links view's list", false, true, 0, true },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        view->webPage = r.webPage;
        view->links = r.linksView ? &links : nullptr;
        links.mode = r.linksMode;
        bool e = !r.enabled, k = true;
        panel->UpdateCommandState(34574, &e, &k);
        EXPECT_EQ(e, r.enabled);
        EXPECT_FALSE(k);
    }
    // Back to the plain folder list, which was enabled in the first row. The page added next is
    // then the one reason left for the command to be off.
    view->webPage = false;
    view->links = nullptr;
    const auto page = newPageRecord();
    page->pageType = 2;
    ASSERT_GT(view->AddSearchPage(-1, page), 0);
    bool e = true, k = true;
    panel->UpdateCommandState(34574, &e, &k);
    EXPECT_FALSE(e) << "not beside page tabs";
}

TEST_F(PanelCommands, States_ViewModesAndNewFolderFollowTheActiveView)
{
    panel->SelectTab(0, 0, true, true);
    FolderView *view = viewAt(0, 0);
    ASSERT_EQ(panel->activeView(), view);
    // The ids 34576 to 34579 follow the modes 1 to 4, so with mode 2 the second of them, 34577, is
    // the one to be checked.
    view->mode = 2;
    view->canMakeFolder = true;
    auto state = [&](unsigned id) {
        bool e = false, k = false;
        panel->UpdateCommandState(id, &e, &k);
        return std::make_pair(e, k);
    };
    EXPECT_FALSE(state(34575).first) << "the list pane was not used";
    // Until the list pane has been used the panel reports no mode, even though the view has one:
    // the items are enabled and none is checked.
    EXPECT_EQ(panel->GetViewMode(true), 0);
    EXPECT_EQ(state(34577), std::make_pair(true, false));

    panel->OnPaneActivated(CZR_Panel::ListPane, true);
    EXPECT_TRUE(state(34575).first);
    const std::pair<bool, bool> modes[] = { state(34576), state(34577), state(34578), state(34579) };
    EXPECT_EQ(modes[0], std::make_pair(true, false));
    EXPECT_EQ(modes[1], std::make_pair(true, true));
    EXPECT_EQ(modes[2], std::make_pair(true, false));
    EXPECT_EQ(modes[3], std::make_pair(true, false));
    view->webPage = true;
    for (unsigned id = 34576; id <= 34579; ++id)
        EXPECT_FALSE(state(id).first) << id << ": a web page of the view's own has no view modes";
    view->webPage = false;
    view->canMakeFolder = false;
    EXPECT_FALSE(state(34575).first);

    view->mode = 4;
    view->flags = 1;
    // With sharing on, leaving A takes its mode and flags and applies them to B. B therefore has
    // exactly one entry, 4 with 1, which also shows that they are not applied twice.
    panel->settings().shareViewMode = 1;
    panel->SelectTab(0, 1, true, true);
    FolderView *next = viewAt(0, 1);
    ASSERT_EQ(panel->activeView(), next);
    EXPECT_EQ(next->applied, (std::vector<std::pair<pf::u32, pf::u32>> { { 4u, 1u } }));

    // With sharing off nothing is applied to A on return, but the panel still remembers the mode
    // of B, the section it left.
    panel->settings().shareViewMode = 0;
    next->mode = 3;
    view->applied.clear();
    panel->SelectTab(0, 0, true, true);
    EXPECT_TRUE(view->applied.empty());
    EXPECT_EQ(panel->settings().viewMode, 3) << "the mode of the section left is kept";
}

// A links view left shows its page or its list: the panel keeps that (and
// says so when it changed); the next section keeps its own page or list,
// shared view modes or not.
TEST_F(PanelCommands, ViewMode_ALinksViewsPageOrListIsKeptWhenItsSectionIsLeft)
{
    // Visits both sections, so that both have views to hang the links views on, and ends on the
    // first.
    panel->SelectTab(0, 1, true, true);
    panel->SelectTab(0, 0, true, true);
    panel->OnPaneActivated(CZR_Panel::ListPane, true);
    WebModeLinkView left, next;
    left.mode = 1;
    viewAt(0, 0)->links = &left;
    viewAt(0, 1)->links = &next;
    panel->settings().shareViewMode = 1;
    // Drops the codes sent while setting up, so the counts below start from zero.
    owner.statusCodes.clear();

    panel->SelectTab(0, 1, true, true);
    EXPECT_EQ(panel->settings().linkViewState, 1);
    EXPECT_EQ(std::count(owner.statusCodes.begin(), owner.statusCodes.end(), 0x90000), 1);
    EXPECT_EQ(next.switches, 0) << "the next view keeps its own";

    // B is now in web mode as well, the state already kept from A. Leaving B changes nothing and
    // sends no code, so the count stays at 1.
    next.mode = 1;
    panel->SelectTab(0, 0, true, true);
    EXPECT_EQ(std::count(owner.statusCodes.begin(), owner.statusCodes.end(), 0x90000), 1)
        << "an unchanged state is no news";
    // A now shows its list. Leaving it changes the kept state from 1 to 0, which sends the second
    // code.
    left.mode = 0;
    panel->SelectTab(0, 1, true, true);
    EXPECT_EQ(panel->settings().linkViewState, 0);
    EXPECT_EQ(std::count(owner.statusCodes.begin(), owner.statusCodes.end(), 0x90000), 2);
    // Neither view was ever told to switch: the state is read from the section left and not pushed
    // onto the next one.
    EXPECT_EQ(left.switches + next.switches, 0);
    viewAt(0, 0)->links = nullptr;
    viewAt(0, 1)->links = nullptr;
}

// The section a desktop opens on, or a cabinet switched to, shows in the
// view mode the panel holds (the stored one), as a chosen tab does; the
// desktop was left on another section than the one a load opens on.
TEST_F(PanelCommands, ViewMode_TheSectionShownOnLoadOrSwitchTakesThePanelsMode)
{
    struct Case
    {
        const char *name;
        int share;
        bool switchCabinet;
        std::vector<std::pair<pf::u32, pf::u32>> want;
    };
    // An empty wanted list means that no mode may be applied at all, not that an empty one is.
    const Case cases[] = {
        { "loaded, shared", 1, false, { { 2u, 0x41u } } },
        { "loaded, not shared", 0, false, {} },
        { "cabinet switched, shared", 1, true, { { 2u, 0x41u } } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.switchCabinet) {
            // A panel just made, as at start-up: no cabinet shown yet.
            panel = std::make_unique<FolderPanel>(&owner, nullptr, vrtest::unpromptedServices());
            // The owner still points at the panel just replaced, so it has to be given the new one
            // before OnLoaded() runs.
            owner.first = panel.get();
            panel->setStartupPending(false);
        }
        panel->settings().shareViewMode = c.share;
        panel->settings().viewMode = 2;
        panel->settings().viewFlags = 0x41;
        // With the selection not kept, the panel must open on row 0, tab 0 and pass over the
        // stored row 1, tab 1. Storing a different place is what makes the two outcomes
        // distinguishable.
        panel->settings().keepSelection = 0;
        panel->settings().currentRow = 1;
        panel->settings().currentTab = 1;
        // Goes to whichever cabinet is not shown, since asking for the current one would switch
        // nothing and apply nothing.
        if (c.switchCabinet)
            panel->ShowCabinet(panel->cabinet() == other ? cabinet : other, 0, 0);
        else
            panel->OnLoaded();
        auto *shown = static_cast<FolderView *>(panel->activeView());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(panel->treeTabs()->CurRow(), 0);
        EXPECT_EQ(panel->treeTabs()->CurTab(), 0);
        EXPECT_EQ(shown->applied, c.want);
        if (!c.switchCabinet) {
            EXPECT_FALSE(viewAt(1, 1)->hasWindows()) << "the section left is not opened";
        }
    }
}

// A drawer with no usable section chosen in it opens on its first section
// that can show, and that section takes the panel's view mode as a chosen one would.
TEST_F(PanelCommands, ViewMode_ADrawerOpenedOnAnotherSectionSharesTheMode)
{
    struct Case
    {
        const char *name;
        bool firstUnavailable;
        int wantTab;
    };
    const Case cases[] = {
        { "no section chosen in it yet", false, 0 },
        { "the section chosen in it cannot show", true, 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Back to drawer D0, so that choosing row 1 below is a real change in both passes.
        panel->SelectTab(0, 0, true, true);
        viewAt(1, 0)->unavailable = c.firstUnavailable;
        // The view stays from one pass to the next, so what an earlier pass applied is cleared.
        viewAt(1, c.wantTab)->applied.clear();
        // Set after the return to A, because leaving a section can write its own mode into these
        // settings.
        panel->settings().shareViewMode = 1;
        panel->settings().viewMode = 3;
        panel->settings().viewFlags = 0x5;
        panel->treeTabs()->SelectRow(1, true);
        ASSERT_EQ(panel->settings().currentRow, 1);
        // The first pass left C as the chosen section of the drawer. In the second C cannot show,
        // so the row passes on to D, tab 1.
        EXPECT_EQ(panel->settings().currentTab, c.wantTab);
        EXPECT_EQ(viewAt(1, c.wantTab)->applied, (std::vector<std::pair<pf::u32, pf::u32>> { { 3u, 5u } }));
        viewAt(1, 0)->unavailable = false;
    }
}

// A section found unavailable (its tabs greyed) is greyed in the sections
// list as well; the others, and another cabinet's, stay as they are.
TEST_F(PanelCommands, SectionsMenu_GreysTheSectionsFoundUnavailable)
{
    panel->SelectTab(0, 0, true, true);
    viewAt(1, 0)->unavailable = true;
    // Opening the drawer is what makes the panel find out that C cannot show: it greys the tab and
    // moves to D.
    panel->treeTabs()->SelectRow(1, true);
    ASSERT_EQ(panel->settings().currentTab, 1);
    ASSERT_FALSE(panel->treeTabs()->IsTabEnabled(1, 0));
    pf::ui::Menu menu;
    panel->FillSectionsMenu(&menu, 35095, 36118, 1);
    ASSERT_EQ(menu.count(), 3);
    // C is greyed, D is current and so checked, E is neither. The mask below leaves other flags
    // out of the comparison.
    const pf::u32 want[] = { mf::GRAYED, mf::CHECKED, 0 };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(menu.itemAt(i)->flags & (mf::GRAYED | mf::CHECKED), want[i]) << i;
    viewAt(1, 0)->unavailable = false;
}

// Close Section View asks first (as long as the user has not ticked the box
// away), and the active section hands its row to another section before its
// view closes; the drawer's command closes every view of the drawer but the
// one the row goes on with.
TEST_F(PanelCommands, CloseSectionViews_AskAndLetTheRowGoOnWithAnotherSection)
{
    struct Case
    {
        const char *name;
        bool yes, tick;
        int tab; // -1: the whole drawer
        bool wantClosedCurrent;
        int wantCurrentTab;
        const char *question;
    };
    const Case cases[] = {
        { "declined", false, false, 0, false, 0, "Close View for Section: \"C\"?" },
        { "the active one, another is open", true, false, 0, true, 1, "Close View for Section: \"C\"?" },
        { "ticked away, then not asked", true, true, 0, true, 1, "Close View for Section: \"C\"?" },
        { "the whole drawer", true, false, -1, true, 1,
            "Close opened Views in all Sections in Drawer: \"D1\"?" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Static flags shared by all panels. The third row ticks one of them off, and the row
        // after it would then not be asked if they were not set again here.
        CZR_PanelApp::s_confirmCloseSection = CZR_PanelApp::s_confirmCloseDrawer = true;
        // Opens D and then C, so C is active and D is an open section that the row can go on with.
        panel->SelectTab(1, 1, true, true);
        panel->SelectTab(1, 0, true, true);
        ASSERT_TRUE(viewAt(1, 0)->hasWindows());
        ASSERT_TRUE(viewAt(1, 1)->hasWindows());
        host.questions.clear();
        host.answerYes = c.yes;
        host.tickDontAsk = c.tick;
        panel->CloseSectionViews(1, c.tab);
        // Exactly one question, even for the whole drawer: the user is not asked again for each
        // view.
        EXPECT_EQ(host.questions, QStringList { QString::fromUtf8(c.question) });
        EXPECT_EQ(!viewAt(1, 0)->hasWindows(), c.wantClosedCurrent);
        EXPECT_EQ(panel->settings().currentTab, c.wantCurrentTab);
        EXPECT_TRUE(viewAt(1, c.wantCurrentTab)->hasWindows()) << "the row shows a section";
        if (c.tab < 0) {
            EXPECT_FALSE(viewAt(1, 2)->hasWindows());
        }
        if (c.tick) {
            EXPECT_FALSE(CZR_PanelApp::s_confirmCloseSection);
            // Opens C again so that there is something to close. With the flag off it closes
            // without a question, although the rest of the setup is the same.
            panel->SelectTab(1, 0, true, true);
            host.questions.clear();
            panel->CloseSectionViews(1, 0);
            EXPECT_TRUE(host.questions.isEmpty()) << "the question was ticked away";
            EXPECT_FALSE(viewAt(1, 0)->hasWindows());
        }
    }
    // Put back for the tests that run after this one in the same process.
    CZR_PanelApp::s_confirmCloseSection = CZR_PanelApp::s_confirmCloseDrawer = true;
}

// A cabinet switch shows the wait notice with the cabinet's name while it
// runs and takes it away when the new cabinet is up; showing the cabinet
// already shown switches nothing and shows nothing.
TEST_F(PanelCommands, CabinetSwitch_ShowsItsWaitNoticeWhileItRuns)
{
    host.notices.clear();
    // Returns 1 for a real switch and 0, below, when the cabinet is already shown.
    ASSERT_EQ(panel->ShowCabinet(other, 0, 0), 1);
    // Two notices in this order: the text, then an empty one that takes it away. Were the second
    // missing, the notice would stay on screen after the switch.
    EXPECT_EQ(host.notices,
        (QStringList {
            QStringLiteral("Switching to\n\n%1\n\nCabinet. Please wait...").arg(other->GetDisplayName()),
            QString() }));
    host.notices.clear();
    EXPECT_EQ(panel->ShowCabinet(other, 0, 0), 0);
    EXPECT_TRUE(host.notices.isEmpty());
}

TEST_F(PanelCommands, States_FollowTheContext)
{
    struct Case
    {
        const char *name;
        int drawerIndex, sectionIndex;
        unsigned id;
        bool enabled, checked;
    };
    panel->SelectTab(1, 0, true, true);
    // An index of -1 means nothing under the menu, so the current drawer or section is used.
    // Drawers are numbered from 35065, so D1 is 35065 + 1. Sections run on through the whole
    // cabinet from 35095: A is 0, B is 1, and C, the current one, is 2.
    const Case cases[] = {
        { "last drawer: backwards disabled", 1, -1, 34604, false, false },
        { "last drawer: forwards enabled", 1, -1, 34605, true, false },
        { "first section: forwards disabled", -1, 0, 34603, false, false },
        { "Delete Drawer with two drawers", -1, -1, 34596, true, false },
        { "the current drawer checked", -1, -1, 35065 + 1, true, true },
        { "the current section checked (running number)", -1, -1, 35095 + 2, true, true },
        { "Use Cabinet Skin shows followCabinetSkin", -1, -1, 34611, true, true },
        { "Enable/Disable Filters is always offered", -1, -1, 34609, true, false },
        { "Show RSS Properties is always offered", -1, 0, 34642, true, false },
        { "Paste: a view that cannot tell offers nothing", -1, -1, 34569, false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        panel->menuContext().drawerIndex = c.drawerIndex;
        panel->menuContext().sectionIndex = c.sectionIndex;
        // Both flags start reversed, so a command whose state is left unset fails its row.
        bool e = !c.enabled, k = !c.checked;
        panel->UpdateCommandState(c.id, &e, &k);
        EXPECT_EQ(e, c.enabled);
        EXPECT_EQ(k, c.checked);
    }
    panel->OnMenuClosed();
    // The home section's Delete Section is disabled even with siblings.
    CZRO_Section *home = cabinet->AddHomeSection(cabinet->drawerAt(1));
    home->ShareText(path("home"), 0, {}, {}, CGuid());
    showAgain();
    // The cabinet decides where the home section goes in its drawer, so its index is looked up and
    // not assumed. The two checks below make sure that it really is the current one.
    panel->SelectTab(1, cabinet->drawerAt(1)->IndexOfChild(home), true, true);
    ASSERT_EQ(panel->treeTabs()->CurTab(), cabinet->drawerAt(1)->IndexOfChild(home));
    ASSERT_EQ(panel->treeTabs()->TabView(1, panel->treeTabs()->CurTab())->section(), home);
    bool e = true, k = true;
    panel->UpdateCommandState(34597, &e, &k);
    EXPECT_FALSE(e);
    host.deleted.clear();
    // A key can send the command although its item is disabled, so the command itself has to
    // refuse as well, before the host is asked.
    EXPECT_TRUE(panel->OnCommand(34597, 0));
    EXPECT_TRUE(host.deleted.empty()) << "the home section is never deleted";
}

TEST_F(PanelCommands, Gestures_PostTheirActionsCommand)
{
    // The two gestures get different actions, so the test can tell which option the panel read.
    host.options->ctrlLeftClickAction = 1;
    host.options->ctrlRightClickAction = 3;
    EXPECT_TRUE(panel->HandlePageBarGesture(513, false, true, false, CZR_Panel::ListPane, 0));
    EXPECT_EQ(host.posted, std::vector<unsigned> { 34601 }) << "action 1 on page 0 closes the section view";
    // The same action on another page posts a different command, because page 0 is the section's
    // own and the others are tabs beside it.
    EXPECT_TRUE(panel->HandlePageBarGesture(513, false, true, false, CZR_Panel::ListPane, 2));
    EXPECT_EQ(host.posted.back(), 34654u);
    // Cleared so that the empty list below shows that this gesture posted nothing.
    host.posted.clear();
    EXPECT_TRUE(panel->HandlePageBarGesture(517, false, true, false, CZR_Panel::ListPane, 1))
        << "Ctrl with a right button up of another action is consumed";
    EXPECT_TRUE(host.posted.empty());
    EXPECT_FALSE(panel->HandlePageBarGesture(517, false, false, false, CZR_Panel::ListPane, 1))
        << "without Ctrl it reaches the tab window";
    EXPECT_FALSE(panel->HandlePageBarGesture(519, false, false, false, CZR_Panel::ListPane, 1)) << "action 0";
}

TEST_F(PanelCommands, ContextMenus_HoldTheItemsOfWhatWasHit)
{
    pf::ui::Menu menu;
    // A section tab: plain set.
    ASSERT_TRUE(panel->menus().BuildPanelMenu(CZR_Panel::ListPane, 4, 1, &menu));
    // The exact items in their order, not just their presence; a new item in this menu has to be
    // added here too.
    EXPECT_EQ(
        ids(menu), (std::vector<unsigned> { 34618, 34597, 34595, 34601, 34600, 34607, 34613, 34603, 34602 }))
        << "a web link loses the feed items";
    // Building the menu also records what was hit. The commands chosen from it find their section
    // through this index, so a menu built without it would act on the current section.
    EXPECT_EQ(panel->menuContext().sectionIndex, 1);
    EXPECT_FALSE(holds(menu, 32770));
    // A drawer tab: its "Select Section" list shows that drawer's sections.
    ASSERT_TRUE(panel->menus().BuildPanelMenu(CZR_Panel::ListPane, 2, 1, &menu));
    // The list belongs to the drawer that was hit: 38934 plus its index, 1. The general item 38923
    // must have been replaced by it.
    EXPECT_TRUE(holds(menu, 38934 + 1));
    EXPECT_FALSE(holds(menu, 38923));
    for (unsigned id : { 34617u, 34596u, 34606u, 34614u, 34594u, 34593u, 34605u, 34604u, 32847u, 32862u })
        EXPECT_TRUE(holds(menu, id)) << id;
    // Past the drawers: no menu.
    EXPECT_FALSE(panel->menus().BuildPanelMenu(CZR_Panel::ListPane, 2, 7, &menu));
    // The extended set (value 2) adds "Desktop Manager..."; a frame menu
    // (index -1) has no "Customize Cabinet...".
    host.extended = 2;
    ASSERT_TRUE(panel->menus().BuildPanelMenu(CZR_Panel::ListPane, 1, -1, &menu));
    EXPECT_TRUE(holds(menu, 32770));
    EXPECT_TRUE(holds(menu, 32804));
    EXPECT_FALSE(menu.positionOf(34616) >= 0);
    // A feed link (0x8000) shows the feed items and loses Link Properties.
    cabinet->GetSectionAt(0, 0)->ShareText(QStringLiteral("feed://example.org/rss"), 0x8000, {}, {}, CGuid());
    ASSERT_TRUE(panel->menus().BuildPanelMenu(CZR_Panel::ListPane, 4, 0, &menu));
    // The feed items are checked if the section took the link over with the 0x8000 bit; otherwise
    // these two lines are skipped.
    if (cabinet->GetSectionAt(0, 0)->link()->kind() & 0x8000) {
        EXPECT_FALSE(holds(menu, 34600));
        EXPECT_TRUE(holds(menu, 34642));
    }
}

TEST_F(PanelCommands, ContextMenus_RestoreItems_TheRemovedSectionWins)
{
    CZRO_Drawer *drawer = cabinet->drawerAt(1);
    // Both parents are told not to ask, as no one is there to answer, and get their own settings
    // back once the deletions are done.
    const bool cabinetAsks = cabinet->GetConfirmDelete(), drawerAsks = drawer->GetConfirmDelete();
    cabinet->SetConfirmDelete(false);
    drawer->SetConfirmDelete(false);
    // A section of one drawer and then another whole drawer are removed, so the cabinet may have
    // one of each kind to bring back.
    drawer->DeleteChild(drawer->sectionAt(0));
    cabinet->DeleteChild(cabinet->drawerAt(0));
    cabinet->SetConfirmDelete(cabinetAsks);
    drawer->SetConfirmDelete(drawerAsks);
    showAgain();
    // At least one kind must be restorable, or the branches below would prove nothing.
    ASSERT_TRUE(cabinet->CanRestoreSection() || cabinet->CanRestoreDrawer());
    pf::ui::Menu menu;
    ASSERT_TRUE(panel->menus().BuildPanelMenu(CZR_Panel::ListPane, 1, -1, &menu));
    if (cabinet->CanRestoreSection()) {
        EXPECT_TRUE(holds(menu, 34599));
        EXPECT_FALSE(holds(menu, 34598)) << "both removed kinds offer only the section";
    } else {
        EXPECT_TRUE(holds(menu, 34598));
    }
}

TEST_F(PanelCommands, GeneratedLists)
{
    // 35 sections in drawer 3: its list starts after the sections of drawers
    // 0 to 2 and stays below 36117.
    CZRO_Drawer *d2 = addDrawer(cabinet, QStringLiteral("D2"), { "F" });
    std::vector<QString> many;
    for (int i = 0; i < 35; ++i)
        many.push_back(QStringLiteral("S%1").arg(i));
    addDrawer(cabinet, QStringLiteral("D3"), many);
    Q_UNUSED(d2);
    showAgain();
    pf::ui::Menu menu;
    // The ids run through the whole cabinet: D0 has 2 sections, D1 has 3 and D2 has 1, so the
    // first section of D3 is 35095 + 6 = 35101 and the last of its 35 is 35135.
    panel->FillSectionsMenu(&menu, 35095, 36118, 3);
    ASSERT_EQ(menu.count(), 35);
    EXPECT_EQ(menu.itemAt(0)->id, 35095u + 2 + 3 + 1);
    // The range now starts so late that the first section of D3 would get 36110 + 6 = 36116. That
    // leaves room for one item at most; the rest are dropped and do not run past the limit.
    panel->FillSectionsMenu(&menu, 36110, 36118, 3);
    EXPECT_TRUE(menu.count() == 0 || menu.itemAt(menu.count() - 1)->id < 36117);
    // The drawers list: the current one checked; none without a cabinet.
    panel->FillDrawersMenu(&menu, 35065, 35094);
    EXPECT_EQ(menu.count(), 4);
    EXPECT_TRUE(menu.itemAt(0)->flags & mf::CHECKED);
    // Back history: each entry at the top, 37773, 37772, 37771.
    panel->menus().FillHistoryMenu(
        &menu, true, { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
    // The ids read the same from top to bottom in both directions, but the texts do not. Going
    // back, "a" is put in first and pushed down to the last place; going forward it stays on top.
    EXPECT_EQ(ids(menu), (std::vector<unsigned> { 37771, 37772, 37773 }));
    EXPECT_EQ(menu.itemAt(2)->text, QStringLiteral("a"));
    panel->menus().FillHistoryMenu(
        &menu, false, { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
    EXPECT_EQ(ids(menu), (std::vector<unsigned> { 37771, 37772, 37773 }));
    EXPECT_EQ(menu.itemAt(0)->text, QStringLiteral("a"));
    panel->menus().FillHistoryMenu(&menu, true, { QStringLiteral("Tom & Jerry") });
    // A single ampersand in a menu text marks the access key and is not drawn, so it has to be
    // doubled in titles that come from the user.
    EXPECT_EQ(menu.itemAt(0)->text, QStringLiteral("Tom && Jerry")) << "an ampersand shows as typed";
    // No filter group and no filter: "Filters Inactive", disabled.
    panel->FillFiltersMenu(&menu, 37301);
    ASSERT_EQ(menu.count(), 1);
    EXPECT_EQ(menu.itemAt(0)->text, QStringLiteral("Filters Inactive"));
    EXPECT_TRUE(menu.itemAt(0)->flags & mf::GRAYED);
    // Cabinets with their sub-menus, then New Cabinet and the Duzeved Oruzoza.
    panel->FillCabinetsMenu(&menu, 36119, 36246, false);
    // The sub-menu holds a placeholder with id 38994 at this point, not the drawers of the
    // cabinet.
    EXPECT_EQ(menu.itemAt(0)->subMenu->itemAt(0)->id, 38994u);
    EXPECT_EQ(menu.itemAt(menu.count() - 1)->id, 32777u);
}

TEST_F(PanelCommands, GeneratedLists_ItemsAreBoundToTheirObjectsAndKnownToTheBars)
{
    // B gets an icon of its own. If the icons were all alike, the image check would also pass for
    // a list that gave each item the first one.
    cabinet->drawerAt(0)->GetChildAt(1)->SetIconGuid(CGuid(1));
    pf::ui::Menu menu;
    panel->FillSectionsMenu(&menu, 35095, 36118, 0);
    ASSERT_GE(menu.count(), 2);
    for (int i = 0; i < menu.count(); ++i) {
        const CZRO_BaseObject *section = cabinet->drawerAt(0)->GetChildAt(i);
        EXPECT_EQ(menu.itemAt(i)->object, section->objectGuid().toGuid()) << i;
        EXPECT_EQ(menu.itemAt(i)->image, section->GetIconGuid().toGuid()) << i;
    }
    EXPECT_NE(menu.itemAt(1)->image, menu.itemAt(0)->image);
    // Filling the list tells the host about each id, in the order of the items, so the list and
    // the host's record must match exactly.
    EXPECT_EQ(host.known, ids(menu));
    // Drawers and cabinets carry theirs too, sub-menus and all.
    panel->menus().FillDrawerSectionsMenu(&menu, 35065, 35094, nullptr);
    EXPECT_EQ(menu.itemAt(0)->object, cabinet->drawerAt(0)->objectGuid().toGuid());
    panel->FillCabinetsMenu(&menu, 36119, 36246, false);
    EXPECT_EQ(menu.itemAt(0)->object, manager->GetChildAt(0)->objectGuid().toGuid());
    // The item in the sub-menu stands for a list still to be filled, so it must not carry the guid
    // of any object.
    EXPECT_TRUE(menu.itemAt(0)->subMenu->itemAt(0)->object.isNull()) << "a placeholder is no object's";
}

TEST_F(PanelCommands, GeneratedLists_AnEmptyListAddsNothingOfItsOwn)
{
    // A drawer without sections: the list is empty, no "Empty" item.
    addDrawer(cabinet, QStringLiteral("Bare"), {});
    showAgain();
    pf::ui::Menu menu;
    // The menu starts with the dummy item that the filling replaces. The new drawer is the third,
    // hence the index 2. The dummy must go although there is nothing to put in its place.
    menu.append(mf::STRING, 38934 + 2, QStringLiteral("Section in Drawer Dummy"));
    EXPECT_TRUE(panel->menus().FillPlaceholder(&menu, 38934 + 2));
    EXPECT_EQ(menu.count(), 0);
}

TEST_F(PanelCommands, AddAsSectionItem_FollowsWhetherTheDesktopMayChange)
{
    const struct
    {
        bool editable, separator;
    } cases[] = { { true, false }, { false, false }, { true, true } };
    for (const auto &c : cases) {
        // When the desktop may not be changed the item is still added, only greyed, so the menu
        // keeps the same number of items.
        host.editable = c.editable;
        pf::ui::Menu menu;
        menu.append(mf::STRING, 1, QStringLiteral("before"));
        panel->menus().AppendAddAsSectionItem(&menu, 4242, c.separator);
        // One item was there before, so the count is 2, or 3 with a separator between the two.
        ASSERT_EQ(menu.count(), c.separator ? 3 : 2);
        if (c.separator) {
            EXPECT_TRUE(menu.itemAt(1)->isSeparator());
        }
        const pf::ui::Menu::Item *item = menu.itemAt(menu.count() - 1);
        EXPECT_EQ(item->id, 4242u);
        EXPECT_EQ(item->text, QStringLiteral("&Add as Section"));
        EXPECT_EQ(bool(item->flags & mf::GRAYED), !c.editable);
    }
    EXPECT_EQ(host.known.back(), 4242u);
}

TEST_F(PanelCommands, Mail_CollectsTheWebSectionsAndSaysWhenThereAreNone)
{
    // Drawer D0 holds A (web) and B (a folder); D1 only folders.
    link(cabinet, 0, 1, "data");
    // Links every section of D1 to a folder, so that drawer has no web address to send.
    for (int t = 0; t < 3; ++t)
        link(cabinet, 1, t, "home");
    panel->SelectTab(1, 0, true, true);
    EXPECT_TRUE(panel->OnCommand(34614, 0));
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_EQ(host.messages[0],
        QStringLiteral("Drawer \"D1\" contain no sections which links can be send by mail!"));
    EXPECT_TRUE(host.mails.empty()) << "no dialog without links";
    // The current drawer is still D1, but the one under the menu wins, and D0 has A with a web
    // link.
    panel->menuContext().drawerIndex = 0;
    EXPECT_TRUE(panel->OnCommand(34614, 0));
    ASSERT_EQ(host.mails.size(), 1u);
    EXPECT_EQ(host.mails[0].first, 800);
    EXPECT_EQ(host.mails[0].second, QStringLiteral("D0: A=http://example.org/A"))
        << "the folder section is left out";
    panel->OnMenuClosed();
    // The cabinet: drawer D1 is left out.
    EXPECT_TRUE(panel->OnCommand(34615, 0));
    ASSERT_EQ(host.mails.size(), 2u);
    // D0 itself has no address, so nothing follows the equals sign; the recording host does not
    // write the sections below it. D1 does not appear, as it would have been empty.
    EXPECT_EQ(host.mails[1].second, QStringLiteral("Work: D0="));
    // A cabinet of folders only: 53086 and no dialog.
    link(cabinet, 0, 0, "data");
    EXPECT_TRUE(panel->OnCommand(34615, 0));
    EXPECT_EQ(host.mails.size(), 2u);
    ASSERT_EQ(host.messages.size(), 2);
    EXPECT_EQ(host.messages[1],
        QStringLiteral("Cabinet \"Work\" contain no sections which links can be send by mail!"));
    // One section: a folder has no internet link.
    EXPECT_TRUE(panel->OnCommand(34613, 0));
    ASSERT_EQ(host.messages.size(), 3);
    EXPECT_TRUE(host.messages[2].startsWith(QStringLiteral("This section contain no internet link!")));
    EXPECT_EQ(host.mails.size(), 2u);
}

TEST_F(PanelCommands, Mail_OneWebSectionGoesToTheSendersDialog)
{
    panel->SelectTab(0, 0, true, true);
    EXPECT_TRUE(panel->OnCommand(34613, 0));
    ASSERT_EQ(host.mails.size(), 1u);
    // The single section goes to dialog 799, while the drawer command in the test above used 800.
    EXPECT_EQ(host.mails[0].first, 799);
    EXPECT_TRUE(host.messages.isEmpty());
    panelmail::SectionMail found;
    // Asked directly, without a command: the record carries the address, and the second argument
    // tells what kind of link was found.
    const auto record = panelmail::sectionRecord(cabinet->GetSectionAt(0, 0), &found);
    EXPECT_EQ(found, panelmail::SectionMail::Address);
    EXPECT_EQ(record->address, QStringLiteral("http://example.org/A"));
    EXPECT_EQ(record->linkKind, 1);
    EXPECT_EQ(record->chosen, 1);
}

// VR_BENCH=1 times an open menu of the 1,024 section commands: the
// drawers' section lists filled and every item's state asked, median of 21
// passes, target 10 ms.
TEST_F(PanelCommands, Bench_UpdateOfAMenuOf1024Sections)
{
    // Skipped unless it is asked for, because a time limit depends on the machine and would make
    // ordinary runs unreliable.
    if (qEnvironmentVariableIsEmpty("VR_BENCH"))
        GTEST_SKIP() << "VR_BENCH not set";
    std::vector<std::vector<QString>> drawers(32);
    for (int d = 0; d < 32; ++d)
        for (int s = 0; s < 32; ++s)
            drawers[size_t(d)].push_back(QStringLiteral("S%1.%2").arg(d).arg(s));
    CZRO_Cabinet *big = addCabinet(QStringLiteral("Big"), drawers);
    // The owner's list was copied in SetUp, so a cabinet added later has to be entered here.
    // TearDown also goes by this list when it takes the cabinets out of the manager.
    owner.cabinets.push_back(big);
    manager->AddChild(big, INSERT_LAST);
    panel->ShowCabinet(big, 0, 0);
    std::vector<qint64> times;
    int items = 0;
    // An odd number of passes, so that after sorting the entry at index 10 is the true median and
    // one slow pass does not decide the result.
    for (int pass = 0; pass < 21; ++pass) {
        QElapsedTimer clock;
        clock.start();
        items = 0;
        // The lists of 30 drawers are filled, at most 960 items, while the loop below asks the
        // state of all 1,024 ids, 35095 to 36118 inclusive.
        for (unsigned d = 0; d < 30; ++d) {
            pf::ui::Menu menu;
            panel->menus().FillPlaceholder(&menu, 38934 + d);
            items += menu.count();
        }
        for (unsigned id = 35095; id <= 36118; ++id) {
            bool e = true, k = false;
            panel->UpdateCommandState(id, &e, &k);
        }
        times.push_back(clock.nsecsElapsed());
    }
    std::sort(times.begin(), times.end());
    const double ms = double(times[times.size() / 2]) / 1e6;
    std::printf("menu of 1,024 sections (%d listed): median %.3f ms, worst %.3f ms (target 10 ms)\n", items,
        ms, double(times.back()) / 1e6);
    EXPECT_LT(ms, 10.0);
}

namespace {

// Browser windows that only note the addresses they are asked to show.
class AddressWindows : public IBrowserWindows
{
public:
    bool OpenNewBrowserWindow(bool) override { return false; }
    bool OpenAddressWindow(const QString &address) override
    {
        // Notes the address and says it was opened, so the panel has no reason to report a
        // failure.
        opened << address;
        return true;
    }
    QString WebPage(bool search) override
    {
        // The search page has a fixed address that the test can look for; any other page is
        // reported as not set.
        return search ? QStringLiteral("http://127.0.0.1/search") : QString();
    }
    bool OfferCommandToFocusedFrame(unsigned) override { return false; }
    bool HasFocusedBrowserFrame() override { return false; }
    bool FocusAddressBarOfFocusedFrame() override { return false; }
    int GetBrowserWindowCount() override { return 0; }
    int QueryCloseBrowserWindows() override { return 0; }
    bool CloseAllBrowserWindows() override { return true; }
    int OpenBrowserRequest(QWidget *, int, std::uint32_t, int *, pf::IUnknown **) override { return 0; }
    int CreatePageContent(IPreviewer *, QWidget *, IPreviewerSite *, std::uint32_t, IPreviewer **) override
    {
        return 0;
    }
    QStringList opened;
};

} // namespace

TEST_F(PanelCommands, MenuItemsThatCannotWorkHereAreGreyedAndSayWhy_TheOthersAct)
{
    // Greyed for good, with the reason as their prompt; sent anyway (a
    // key), they say it rather than nothing or "Not implemented yet".
    for (const unsigned id : { unsigned(ID_SEND_RSS_LINKS), unsigned(ID_WEB_INTERNET_PROPERTIES) }) {
        SCOPED_TRACE(id);
        bool e = true, k = true;
        panel->UpdateCommandState(id, &e, &k);
        EXPECT_FALSE(e);
        const QString why = CZR_PanelApp::UnavailableReason(id);
        EXPECT_TRUE(why.contains(QStringLiteral("not available"))) << why.toStdString();
        host.messages.clear();
        // Sent although the item is greyed. The message has to be the very text of the reason, so
        // the prompt and the message cannot drift apart.
        panel->OnCommand(id, 0);
        EXPECT_EQ(host.messages, QStringList { why });
    }
    // An empty reason is how a command that does work here is told from one that does not.
    EXPECT_TRUE(CZR_PanelApp::UnavailableReason(ID_PROPERTIES).isEmpty());

    // Organize Favorites hands the Favorites folder to the system's open,
    // which tells its own failures; without one the panel tells it.
    QStringList opened;
    FakeVerbHandler verbs;
    // Stands in for the system's open: it notes the verb and the target and answers 33, after
    // which the panel is expected to say nothing.
    verbs.onExecute = [&](const QString &target, const QString &verb, const QString &, const QString &) {
        opened << verb + QLatin1Char(' ') + target;
        return 33;
    };
    services.verbs = &verbs;
    host.messages.clear();
    EXPECT_TRUE(panel->OnCommand(ID_WEB_ORGANIZE_FAVORITES, 0));
    const QString favorites = pf::shell::specialFolderPath(pf::shell::csidl::FAVORITES, false);
    EXPECT_EQ(opened, QStringList { QStringLiteral("open ") + favorites });
    EXPECT_TRUE(QFileInfo(favorites).isDir());
    EXPECT_TRUE(host.messages.isEmpty());
    // The handler is a local, so the services must let go of it before the test ends. This also
    // sets up the case in which the panel has to tell the failure itself.
    services.verbs = nullptr;
    panel->OnCommand(ID_WEB_ORGANIZE_FAVORITES, 0);
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages.first().contains(QStringLiteral("Favorites")))
        << host.messages.first().toStdString();

    // Web Search in a folder section: no page to search in, so the search
    // page opens in a browser window; with no windows at all it says so.
    AddressWindows windows;
    // The browser windows are one pointer for the whole program, so the earlier value is kept and
    // put back at the end.
    IBrowserWindows *previous = browserWindows();
    setBrowserWindows(&windows);
    host.messages.clear();
    EXPECT_TRUE(panel->OnCommand(ID_WEB_SEARCH, 0));
    EXPECT_EQ(windows.opened, QStringList { QStringLiteral("http://127.0.0.1/search") });
    // With no windows the command can open nothing, and the list was empty before, so exactly one
    // message is expected.
    setBrowserWindows(nullptr);
    panel->OnCommand(ID_WEB_SEARCH, 0);
    EXPECT_EQ(host.messages.size(), 1);
    setBrowserWindows(previous);
}
