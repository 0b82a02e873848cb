// Page tabs and the preview pane of a panel, headless: fake page bars, a
// fake preview frame and a fake previewer class stand in for the widgets
// and the previewer library.

#include "tests/desktop/panels/PanelFixture.h"
#include "tests/desktop/panels/PanelTestPrompts.h"

#include "desktop/content/BackgroundSettings.h"
#include "desktop/content/IDesktopSectionService.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZR_LinkLibraryHost.h"
#include "desktop/looks/ZRO_Skin.h"
#include "desktop/panels/IPanelCommandHost.h"
#include "desktop/panels/PageOptions.h"
#include "desktop/panels/PanelLooks.h"
#include "desktop/panels/PanelPageTabs.h"
#include "desktop/panels/PanelPreview.h"
#include "desktop/panels/PanelWindows.h"
#include "desktop/panels/Previewer.h"
#include "desktop/search/SearchPage.h"
#include "desktop/search/ZRO_SearchManager.h"
#include "desktop/web/browser/BrowserWindows.h"
#include "desktop/web/browser/WebViewInterfaces.h"
#include "interfaces/IPathResolver.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/RefCounted.h"
#include "platform/dnd/DataObject.h"
#include "platform/shell/ArchiveClasses.h"
#include "platform/shell/IdList.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/Shell.h"
#include "platform/storage/CompoundFile.h"
#include "platform/ui/menu/Menu.h"
#include "strings/Search.h"
#include "tests/support/CountedUnknown.h"
#include "tests/support/FakePreviewer.h"
#include "tests/support/TestDesktopServices.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <stdexcept>

#include <gtest/gtest.h>

using namespace paneltest;

namespace {

// What the previewers were asked, program-wide (each test clears it).
QStringList g_calls;
// ShowItem and the file branch of ShowFile run this once the call is logged and kind and location
// are set. The argument is the path, or an empty string from ShowItem; a navigation to an address
// does not run it. PreviewTimer_DelayRetryAndClearModes uses it to call back into the panel in the
// middle of a load. Such a callback captures locals of its test by reference, which is why SetUp
// and TearDown both clear it.
std::function<void(const QString &)> g_onOpen;

// Show and command calls add a line to g_calls, while kind and location hold the state the panel
// reads back through GetActiveViewerType and GetCurrentAddress. A kind of 1 is a web page, 0 a
// file or nothing. Tests also write these fields directly, which puts the previewer in a state
// without logging a call.
class FakePreviewer final : public vrtest::FakePreviewerBase
{
public:
    // A web page's browser, while it has one.
    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override
    {
        // The web interface exists while `browser` is set; otherwise the question goes on to the
        // base class. What is handed out is the IPreviewer pointer with a reference added, which
        // suits an asker that wants to know whether the interface is there and then releases it.
        if (iid == IID_IWebView && out && browser) {
            *out = static_cast<IPreviewer *>(this);
            AddRef();
            return pf::S_OK;
        }
        return FakePreviewerBase::QueryInterface(iid, out);
    }
    int GetActiveViewerType() override { return kind; }
    int GetCurrentAddress(char *buffer, int size) override { return copyAddress(location, buffer, size); }
    pf::HResult Reset() override { return pf::S_OK; }
    pf::HResult SetSite(IPreviewerSite *s) override
    {
        site = s;
        return pf::S_OK;
    }
    pf::HResult CloseViewer(int) override { return pf::S_OK; }
    // Type 64 is refused and every other type accepted. PreviewPane_OwnLockedPageAndItsCommands
    // later expects the features to be 1 and 4, the accepted codes in their order.
    pf::HResult IsValidViewerType(int type) override { return type == 64 ? pf::E_FAIL : pf::S_OK; }
    // Only the count is filled in; viewerTypes in the record stays as the caller left it.
    int GetOptions(PreviewerOptionsRecord *options) override
    {
        options->viewerCount = int(features.size());
        return options->viewerCount;
    }
    void SetOptions(const PreviewerOptionsRecord *options) override
    {
        // A record without a type array changes nothing. With one, viewerCount must be the number
        // of entries in it, since exactly that many are copied.
        if (options->viewerTypes)
            features.assign(options->viewerTypes, options->viewerTypes + options->viewerCount);
    }
    bool Create(pf::u32, pf::u32, const PreviewerRect &, QWidget *, int) override { return true; }
    QWidget *GetWindow() override { return window; }
    // The item list is ignored: this call empties the previewer and logs "open " with nothing
    // after it. The tests of the hidden preview pane recognise an emptied document by that entry.
    int ShowItem(const pf::u8 *, int *) override
    {
        g_calls << QStringLiteral("open ");
        kind = 0;
        location.clear();
        if (g_onOpen)
            g_onOpen(QString());
        return show_result::NotSupported;
    }
    int ShowFile(const char *address, int *) override
    {
        const QString path = QString::fromUtf8(address);
        if (path.contains(QLatin1Char(':')) && !path.startsWith(QLatin1Char('/'))) {
            g_calls << QStringLiteral("navigate ") + path;
            kind = 1;
            location = path;
            return show_result::Shown;
        }
        g_calls << QStringLiteral("open ") + path;
        kind = 0;
        location = path;
        if (g_onOpen)
            g_onOpen(path);
        return show_result::Shown;
    }
    int ShowWithFrames(const ShowWithFramesRecord *r, int *) override
    {
        g_calls << QStringLiteral("frames %1|%2|%3")
                       .arg(QString::fromUtf8(r->address), QString::fromUtf8(r->frameAddresses),
                           QString::fromUtf8(r->appended));
        kind = 1;
        location = QString::fromUtf8(r->address);
        return show_result::Shown;
    }
    pf::HResult GetPageTitle(char *buffer, int size) override
    {
        // The title is cut to size - 1 bytes so that the copy with its terminator fits. "Page"
        // with a size of 5 copies all 5 bytes; with a size of 4 the caller reads "Pag". The size
        // has to be at least 1.
        const QByteArray text = title.toUtf8().left(size - 1);
        std::memcpy(buffer, text.constData(), size_t(text.size()) + 1);
        return pf::S_OK;
    }
    pf::HResult GetFrameAddresses(char separator, char **out) override
    {
        // Tests write `extra` with CR LF between the frames, and each pair becomes the one
        // separator byte the caller asked for: the 14 characters of "frame1\r\nframe2" leave as
        // 13. The buffer comes from the shell allocator and belongs to the caller. Without frames
        // it is an empty string, not a null pointer.
        const QByteArray text = extra.toUtf8().replace("\r\n", QByteArray(1, separator));
        *out = static_cast<char *>(pf::shell::shellAlloc(size_t(text.size()) + 1));
        std::memcpy(*out, text.constData(), size_t(text.size()) + 1);
        return pf::S_OK;
    }
    pf::HResult ExecCommand(int code) override
    {
        g_calls << QStringLiteral("command %1").arg(code);
        return pf::S_OK;
    }
    pf::HResult ExecWebCommand(int command, qintptr value) override
    {
        g_calls << QStringLiteral("web %1 %2").arg(command).arg(value);
        return pf::S_OK;
    }
    qintptr RelayMessage(pf::u32 message, quintptr on, qintptr) override
    {
        // Only the activation message is logged, as "activate" for a nonzero first parameter and
        // "deactivate" for zero. Any other relayed message passes without a trace, so tests can
        // compare the whole list.
        if (message == previewer_message::ActivateApp)
            g_calls << (on ? QStringLiteral("activate") : QStringLiteral("deactivate"));
        return 0;
    }
    pf::HResult AttachStatusBar(QWidget *) override { return pf::S_OK; }

    IPreviewerSite *site = nullptr;
    QWidget *window = nullptr; // compared only
    // Filled by SetOptions with the viewer codes the panel allows, and counted by GetOptions.
    std::vector<int> features;
    QString location;
    QString title;
    // Frame addresses with CR LF between them; empty means a page without frames.
    QString extra;
    int kind = 0;
    bool browser = true;
};

// The web tools' windows as the panel reaches them: a new-window request
// answers `answer` with `made`, and a page's content comes from `content`
// (a new previewer with the caller's reference for 2).
class FakeBrowserWindows final : public IBrowserWindows
{
public:
    bool OpenNewBrowserWindow(bool) override { return false; }
    bool OpenAddressWindow(const QString &) override { return false; }
    QString WebPage(bool search) override { return search ? searchPage : QString(); }
    bool OfferCommandToFocusedFrame(unsigned) override { return false; }
    bool HasFocusedBrowserFrame() override { return false; }
    bool FocusAddressBarOfFocusedFrame() override { return false; }
    int GetBrowserWindowCount() override { return 0; }
    int QueryCloseBrowserWindows() override { return 0; }
    bool CloseAllBrowserWindows() override { return true; }
    int OpenBrowserRequest(QWidget *, int, std::uint32_t route, int *, pf::IUnknown **target) override
    {
        // The route is kept for the test to compare. The window is then handed out with a
        // reference whatever `answer` says, even for a refusal, so the panel must give that
        // reference back whenever it does not pass the window on.
        lastRoute = route;
        made.AddRef();
        *target = &made;
        return answer;
    }
    int CreatePageContent(IPreviewer *parent, QWidget *hostWindow, IPreviewerSite *site, std::uint32_t flags,
        IPreviewer **previewer) override
    {
        // The arguments are noted before the answer is chosen, so a test can look at them after a
        // refusal too. With the default content of 0 no previewer is made and the caller receives
        // null.
        asked = { parent, hostWindow, site, flags };
        *previewer = nullptr;
        if (content != 2)
            return content;
        auto *p = new FakePreviewer;
        // A new previewer starts with no references. This one is the caller's, and the pointer
        // kept in pageContent adds a second, so a page that takes over the handed reference
        // without adding its own leaves the count at 2.
        p->AddRef();
        pageContent = pf::ComPtr<FakePreviewer>(p);
        *previewer = p;
        return 2;
    }
    QString searchPage;
    int answer = 1;
    std::uint32_t lastRoute = 0;
    // Its count starts at 0, and every reference seen on it was added by OpenBrowserRequest or by
    // whoever received it. Tests that loop over several answers rely on it being back at 0 before
    // the next one.
    vrtest::CountedUnknown made;
    int content = 0;
    struct Asked
    {
        IPreviewer *parent = nullptr;
        QWidget *hostWindow = nullptr;
        IPreviewerSite *site = nullptr;
        std::uint32_t flags = 0;
    } asked;
    pf::ComPtr<FakePreviewer> pageContent;
};

// The bar keeps a pointer to the panel's own page list, not a copy. The tests compare that address
// to see which list a bar shows, and Detach must come before the list goes. Nothing is drawn; a
// test plays the user by running the stored callback itself.
class FakePageBar final : public IPageBar
{
public:
    void SetPages(const PageList *p, int current) override
    {
        // While frozen the bar keeps its old list and index. Detach does not look at the flag, so
        // even a frozen bar can be made to let go of its list.
        if (!frozen) {
            list = p;
            index = current;
        }
    }
    void Detach() override
    {
        list = nullptr;
        index = -1;
    }
    const PageList *pages() const override { return list; }
    int currentIndex() const override { return index; }
    int tabCount() const override { return list ? int(list->size()) : 0; }
    void SelectPage(int i) override
    {
        // Choosing the tab already selected reports nothing. This ends the round trip when the
        // panel answers a selection by selecting the same tab on the bar.
        if (i == index)
            return;
        index = i;
        // Event 3 reports a selection. The index is stored first, so a panel that reads
        // currentIndex during the callback sees the new tab. PageMenu_OnAPageTabOfEitherPane sends
        // event 1 by hand to ask for the menu.
        if (callback)
            callback(3, i);
    }
    void RefreshTab(int i) override { refreshed.push_back(i); }
    void RefreshTabTexts() override { }
    bool isBarShown() const override { return shown; }
    void setBarShown(bool s) override { shown = s; }
    QVariant kindIcon(int kind, bool large) const override
    {
        // The value encodes kind and size: kind 7 gives 70 for the small icon and 71 for the large
        // one. Any kind other than 7, 8 and 9 has no icon and gives an empty value, which is what
        // a page of kind 0 is compared with.
        return kind == 7 || kind == 8 || kind == 9 ? QVariant(kind * 10 + (large ? 1 : 0)) : QVariant();
    }
    void setPageCallback(Callback c) override { callback = std::move(c); }
    void setFrozen(bool f) override { frozen = f; }
    QPoint menuPoint() const override { return { 40, 50 }; }
    void setBarLook(const CBackgroundSettings &look) override
    {
        // Three members of the look are enough to tell the skin's colour from the style and option
        // that the panel puts in from its own settings.
        lookStyle = look.Style;
        lookOption = look.StripValue5;
        lookColor = look.ActiveBackColor;
    }

    const PageList *list = nullptr;
    int index = -1;
    bool shown = true;
    bool frozen = false;
    // These start at -1 so that a look with style or option 0 can be told from no look at all.
    int lookStyle = -1;
    int lookOption = -1;
    int lookColor = 0;
    Callback callback;
    std::vector<int> refreshed;
};

// No time passes here. StartTimer notes the request, and the test delivers the tick itself through
// OnPreviewTimer. `starts` keeps every delay asked for, also after the timer was stopped, while
// `running` and `delay` describe the latest state.
class FakeFrame final : public IPreviewFrame
{
public:
    bool StartTimer(int ms) override
    {
        starts.push_back(ms);
        running = true;
        delay = ms;
        return true;
    }
    void StopTimer() override { running = false; }
    bool isTimerRunning() const override { return running; }
    int timerDelay() const override { return delay; }
    QWidget *frameWindow() override { return nullptr; }
    void Layout() override { }

    std::vector<int> starts;
    bool running = false;
    int delay = 0;
};

// One object serves as command host and as the user's answers: prompts() returns the host itself.
// Tests therefore read messages and questions from `host`, and set answerYes and tickDontAsk on it
// before the call that asks.
class PageHost : public IPanelCommandHost, public PanelTestPrompts
{
public:
    pf::IUserPrompts &prompts() override { return *this; }
    CPageOptions *pageOptions() const override { return options.get(); }
    PreviewSettings previewSettings() const override { return preview; }
    int handOverPage(const QString &text, bool toLinks) override
    {
        // The prefix keeps the two targets apart in one list. "links:" stands for the links,
        // "desktop:" for the desktop.
        handedOver << (toLinks ? QStringLiteral("links:") : QStringLiteral("desktop:")) + text;
        return 0;
    }
    bool loadSiteIcons(CZR_Panel *, IPreviewer *) override
    {
        ++siteIconLoads;
        return true;
    }
    CZRO_CabinetManager *cabinets() const override { return cabinetManager; }
    CZRO_SearchManager *searchManager() const override { return search; }
    void showPopupMenu(const pf::ui::Menu &menu, int x, int y, int pane) override
    {
        // The argument is a reference that need not outlive this call, and tests examine the menu
        // afterwards, so the host keeps a clone of its own.
        shownMenu = menu.clone();
        menuAt = QPoint(x, y);
        menuPane = pane;
    }
    CZRO_Skin *findSkin(const CGuid &guid, bool firstWhenNull) const override
    {
        // An exact match comes first. Otherwise the null GUID gives the first skin if the caller
        // allows that, and an unknown GUID gives null. With skins 901 and 902, asking for 902
        // finds the second, a null GUID with firstWhenNull the first, and 903 nothing.
        for (CZRO_Skin *skin : skins)
            if (skin->objectGuid() == guid)
                return skin;
        return firstWhenNull && guid == CGuid() && !skins.empty() ? skins.front() : nullptr;
    }
    void listPanelInSkin(CZRO_Skin *skin, ISkinPanel *panel, bool listed) override
    {
        // The skin keeps the list of the panels that show it, and NotifyPanels reaches a panel
        // through that list. Tests read it through shownInPanels to check that a panel is listed
        // with one skin at a time.
        if (listed)
            skin->AddPanel(panel);
        else
            skin->RemovePanel(panel);
    }
    const CZR_LinkLibraryHost::Application *linkLibraryApplication() const override { return &linkLibrary; }

    QStringList handedOver;
    int siteIconLoads = 0;
    // Not owned. Null means there is no manager; a test that sets a local one clears this again
    // before the local ends, because the panel lives until TearDown. The same goes for `search`.
    CZRO_CabinetManager *cabinetManager = nullptr;
    std::unique_ptr<pf::ui::Menu> shownMenu;
    QPoint menuAt;
    int menuPane = 0;
    std::vector<CZRO_Skin *> skins;
    CZR_LinkLibraryHost::Application linkLibrary;
    PreviewSettings preview;
    // The panel both reads and writes these options: a ticked "don't ask" box comes back here as a
    // confirm option set to 0.
    std::unique_ptr<CPageOptions> options = std::make_unique<CPageOptions>();
    CZRO_SearchManager *search = nullptr;
};

class HostOwner : public RecordingOwner
{
public:
    IPanelCommandHost *commandHost() const override { return host; }
    // Must be set before the panel is built, as the panel asks its owner for the command host. It
    // is not owned here.
    IPanelCommandHost *host = nullptr;
};

// A data object that only counts its references.
class CountedData final : public pf::dnd::IDataObject, public pf::RefCounted
{
public:
    // The count starts at 1 for the test that holds the object on its stack, so paired AddRef and
    // Release calls by the panel never bring it to zero. A caller that got a reference shows as 2.
    CountedData()
        : RefCounted(1)
    {
    }
    pf::HResult QueryInterface(const pf::Guid &, void **out) override
    {
        *out = nullptr;
        return pf::E_NOINTERFACE;
    }
    pf::u32 AddRef() override { return addRef(); }
    pf::u32 Release() override { return release(); }
    pf::HResult GetData(const pf::dnd::FormatEtc &, QByteArray *) override { return pf::E_FAIL; }
    pf::HResult QueryGetData(const pf::dnd::FormatEtc &) override { return pf::E_FAIL; }
    pf::HResult SetData(const pf::dnd::FormatEtc &, const QByteArray &) override { return pf::E_FAIL; }
    pf::HResult EnumFormatEtc(pf::u32, pf::dnd::IEnumFORMATETC **) override { return pf::E_FAIL; }
};

// A stand-in view whose list pane has a selected item.
class SelectingView : public CZR_PanelView
{
public:
    using CZR_PanelView::CZR_PanelView;
    // The panel makes its views itself, so the tests steer them through static members shared by
    // all views. SetUp resets selected, selection, hostedClass and shown. It leaves activations,
    // feedCommands and feedView alone, so a test that uses those has to set them up itself.
    QString GetSelectedItemPath() const override { return selected; }
    pf::HResult GetSelectionDataObject(pf::dnd::IDataObject **out) const override
    {
        *out = selection;
        // Without a selection the caller gets null together with the failure, because the out
        // pointer was written before the check.
        if (!selection)
            return pf::E_FAIL;
        selection->AddRef();
        return pf::S_OK;
    }
    static inline pf::dnd::IDataObject *selection = nullptr;
    pf::Guid HostedFolderClass() const override { return hostedClass; }
    void Activate(bool active, int pane) override
    {
        // The sign tells the direction: the pane number for activating, its negative for
        // deactivating. The call is logged before the base class acts and regardless of whether
        // the view's state changes, which lets a test detect a second activation of an already
        // active view.
        activations << (active ? pane : -pane);
        CZR_PanelView::Activate(active, pane);
    }
    static inline QList<int> activations;
    static inline QString selected;
    static inline pf::Guid hostedClass {};
    // A links view's feed commands, recorded; `feedView` says whether one shows.
    bool RunFeedCommand(pf::u32 code, qintptr argument) override
    {
        // The command is logged even when feedView is false; the flag only decides what the panel
        // hears back.
        feedCommands << QPair<int, qintptr>(int(code), argument);
        return feedView;
    }
    bool FeedCommandState(pf::u32 code, bool *enabled, bool *checked) const override
    {
        *enabled = code == 7;
        *checked = false;
        // Code 7 is the one enabled command and no command is checked, so a test can see that the
        // state really came from the view. A false result says the view has no feed to answer for.
        return feedView;
    }
    static inline QList<QPair<int, qintptr>> feedCommands;
    static inline bool feedView = true;
    // The web page the folder page shows (a web section, a bookmark in web mode).
    IPreviewer *ShownPreviewer() const override { return shown; }
    static inline IPreviewer *shown = nullptr;
};

class SelectingPanel : public CZR_PanelApp
{
public:
    using CZR_PanelApp::CZR_PanelApp;

protected:
    // The only difference from the real panel is the class of its section views. Everything else
    // the tests run through is CZR_PanelApp's own code.
    CZR_PanelView *MakeSectionView(CZRO_Section *) override { return new SelectingView(this); }
};

// Each test gets a fresh panel with the cabinet "Work", whose two sections are "A" and "B", and
// the view of the first section active. The panel meets only the fakes of this fixture, so tests
// read its effects from the host, the two bars, the frame and g_calls.
class PanelPages : public PanelTest
{
protected:
    static void SetUpTestSuite()
    {
        // The local static registers the class the first time and keeps it registered until the
        // program ends, so it serves every test of the suite. From then on, asking the registry
        // for the previewer class makes a FakePreviewer, and the casts in pageAt and own hold.
        static pf::com::ClassRegistration<FakePreviewer> registration(CLSID_PreviewerObject);
    }
    void SetUp() override
    {
        PanelTest::SetUp();
        // Cleared before the panel is built. Navigate_OpensFilesAndAddressesAsPages compares the
        // whole list without clearing it first, so the steps below have to leave it empty as well.
        g_calls.clear();
        g_onOpen = nullptr;
        SelectingView::selected.clear();
        SelectingView::selection = nullptr;
        SelectingView::hostedClass = pf::Guid {};
        SelectingView::shown = nullptr;
        owner.host = &host;
        cabinet = addCabinet(QStringLiteral("Work"), { { "A", "B" } });
        // The fixture's own `owner` hides the one of PanelTest. The cabinet was added through the
        // base class, so its list is copied over here, and this must follow addCabinet or the
        // panel would not find "Work".
        owner.cabinets = PanelTest::owner.cabinets;
        owner.content = &content();
        panel = std::make_unique<SelectingPanel>(&owner, nullptr, vrtest::unpromptedServices());
        owner.first = panel.get();
        panel->setStartupPending(false);
        // The bars and the frame are attached before OnLoaded, since loading makes the preview
        // pane's page and shows its list in the preview bar. After this the panel has a cabinet,
        // an active list pane and a view with windows, which the assertion at the end confirms.
        panel->pageTabs().AttachPageWindows(&listBar, &previewBar, &frame);
        panel->OnLoaded();
        panel->ShowCabinet(cabinet, 0, 0);
        panel->OnPaneActivated(CZR_Panel::ListPane, true);
        ASSERT_TRUE(panel->activeView() && panel->activeView()->hasWindows());
    }
    void TearDown() override
    {
        // The callback goes first, as what it captured ended with the test body and taking the
        // panel down may still reach a previewer. The panel then goes before the base class takes
        // down the content it shows.
        g_onOpen = nullptr;
        panel.reset();
        PanelTest::TearDown();
    }
    CZR_PanelView *view() const { return panel->activeView(); }
    FakePreviewer *pageAt(int index) const
    {
        // Null for a page without a link, and also for one whose link holds no previewer. Page 0
        // is the section's own page and has none unless a test gives it one.
        CPreviewerLink *link = view()->GetPageLink(index);
        return link ? static_cast<FakePreviewer *>(link->previewer()) : nullptr;
    }
    // The previewer that belongs to the preview pane itself, as opposed to those of the list
    // pane's pages.
    FakePreviewer *own() const { return static_cast<FakePreviewer *>(panel->preview().ownPreviewer()); }

    PageHost host;
    HostOwner owner;
    FakePageBar listBar;
    FakePageBar previewBar;
    FakeFrame frame;
    // Declared after the host, the owner, the bars and the frame it points to, so that even
    // without TearDown it would be destroyed before them.
    std::unique_ptr<CZR_PanelApp> panel;
    CZRO_Cabinet *cabinet = nullptr;
};

} // namespace

TEST_F(PanelPages, Navigate_OpensFilesAndAddressesAsPages)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("notes.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ASSERT_EQ(view()->GetPageCount(), 1) << "page 0 is the section's own";
    EXPECT_EQ(listBar.list, &view()->pages());

    // Navigate returns the index of the new page, or -1 when it made none. Page 0 is there from
    // the start, so the first file lands at 1 and the following addresses at 2 and 3.
    EXPECT_EQ(panel->Navigate(CZR_Panel::NavigateAddress, file, 0), 1);
    EXPECT_EQ(view()->pages()[1]->title, QStringLiteral("notes.txt"));
    EXPECT_EQ(view()->pages()[1]->address, file);
    EXPECT_EQ(panel->Navigate(CZR_Panel::NavigateAddress, QStringLiteral("http://example.org/a"), 0), 2);
    EXPECT_EQ(view()->pages()[2]->title, QStringLiteral("http://example.org/a"));
    EXPECT_EQ(panel->Navigate(CZR_Panel::NavigateAddress, QStringLiteral("http://x.org"), 0,
                  QStringLiteral("one"), QStringLiteral("two")),
        3);
    EXPECT_EQ(g_calls,
        (QStringList { "open " + file, "navigate http://example.org/a", "frames http://x.org|two|one" }))
        << "a file opens, an address navigates, the extra texts go with the address once";

    // Kind 2 without a current page shows a blank page.
    g_calls.clear();
    panel->menuContext().pageIndex = -2;
    EXPECT_EQ(panel->Navigate(CZR_Panel::NavigateCurrent, QString(), 0), 4);
    EXPECT_EQ(g_calls, QStringList { "navigate about:blank" });
    // The preview pane takes no new pages, and disabled page tabs none at all.
    EXPECT_EQ(panel->Navigate(CZR_Panel::NavigateBlank, QString(), CZR_Panel::PreviewPane), -1);
    panel->settings().pageTabsEnabled = 0;
    EXPECT_EQ(panel->Navigate(CZR_Panel::NavigateBlank, QString(), 0), -1);
    // Both refusals are silent. Reaching the maximum number of pages, in the next test, is the
    // refusal that the user is told about.
    EXPECT_TRUE(host.messages.isEmpty());

    // Stopping reaches every page and the preview pane's previewer.
    g_calls.clear();
    panel->StopAllPages();
    // Pages 1 to 4 have a previewer each and the preview pane has its own, which makes five. Page
    // 0 has none to stop.
    EXPECT_EQ(g_calls.count(QStringLiteral("web 4662 0")), 5);
}

TEST_F(PanelPages, Navigate_RefusesWhileTheLockedPagesFillTheMaximum)
{
    // The limit works against locked pages here. With a maximum of 3 and pages 0 and 1 locked, the
    // next page still opens and gets index 3. Once page 2 is locked as well, three locked pages
    // fill the maximum and the following request fails.
    host.options->maxPageTabs = 3;
    ASSERT_EQ(panel->Navigate(CZR_Panel::NavigateBlank, QString(), 0), 1);
    ASSERT_EQ(panel->Navigate(CZR_Panel::NavigateBlank, QString(), 0), 2);
    ASSERT_TRUE(view()->LockPage(1, 1));
    // Page 0 and page 1 are locked: one fewer than the maximum still opens.
    EXPECT_EQ(panel->Navigate(CZR_Panel::NavigateBlank, QString(), 0), 3);
    ASSERT_TRUE(view()->LockPage(2, 1));
    const int pages = view()->GetPageCount();
    EXPECT_EQ(panel->Navigate(CZR_Panel::NavigateBlank, QString(), 0), -1);
    // A refusal leaves the page list as it was, and the user gets exactly one message for it.
    EXPECT_EQ(view()->GetPageCount(), pages);
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].startsWith(QStringLiteral("It is not possible to create a new Page-Tab")));
    // A new window asked for by a previewer meets the same limit.
    host.options->maxPageTabs = 1;
    // The 1 is a mark, never a real object: it shows that the refusal overwrites the caller's
    // pointer with null. It must not be followed.
    pf::IUnknown *made = reinterpret_cast<pf::IUnknown *>(1);
    // A result of 1 means that no window was made; 0 would mean the caller has one. The messages
    // add up over the test, so each refused request raises the count by one.
    EXPECT_EQ(panel->preview().OnNewWindow(0, &made), 1);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(host.messages.size(), 2);
    // So does one that a hosted view forwards; its flags come back cleared.
    host.options->newPageFromPopupCommand = 1;
    pf::IUnknown *object = reinterpret_cast<pf::IUnknown *>(1);
    pf::u32 flags = 0x100;
    EXPECT_EQ(panel->preview().ForwardNewWindow(&object, &flags), 1);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(flags, 0u);
    EXPECT_EQ(host.messages.size(), 3);
    EXPECT_EQ(view()->GetPageCount(), pages);
}

// With the web tools there, a new page shows in the previewer their page
// factory makes for the list pane (the page keeps the one reference handed
// over); a factory that makes none refuses the page.
TEST_F(PanelPages, Navigate_TheWebToolsMakeThePagesPreviewer)
{
    FakeBrowserWindows windows;
    setBrowserWindows(&windows);
    // The browser windows are set for the whole program. The guard is declared after `windows` and
    // so runs before it is destroyed, also when an assertion leaves the test early.
    const auto forget = qScopeGuard([] { setBrowserWindows(nullptr); });
    const int pages = view()->GetPageCount();
    windows.content = 0;
    // When the factory makes nothing, the page must not stay behind without a previewer: the
    // result is -1 and the count is unchanged.
    EXPECT_EQ(panel->Navigate(CZR_Panel::NavigateBlank, QString(), 0), -1);
    EXPECT_EQ(view()->GetPageCount(), pages);

    windows.content = 2;
    const int index = panel->Navigate(CZR_Panel::NavigateBlank, QString(), 0);
    ASSERT_GE(index, 1);
    // The factory is told who asks: the pane's own previewer as parent, the list window as the
    // place to show, and the panel's site. A page that received another site would report its
    // events elsewhere.
    EXPECT_EQ(windows.asked.parent, panel->preview().ownPreviewer());
    EXPECT_EQ(windows.asked.hostWindow, view()->listWindow());
    EXPECT_EQ(windows.asked.site, panel->preview().site());
    EXPECT_TRUE(windows.asked.flags & IBrowserWindows::kPageContentPreviewer);
    ASSERT_TRUE(windows.pageContent);
    EXPECT_EQ(view()->GetPageLink(index)->previewer(), static_cast<IPreviewer *>(windows.pageContent.get()));
    // Taking a second reference for the page without giving back the one handed over would show as
    // 3 here. Closing the page then gives up the page's reference and leaves the test's.
    EXPECT_EQ(windows.pageContent->refCount(), 2u) << "the page's and the test's";
    ASSERT_TRUE(view()->ClosePage(index));
    EXPECT_EQ(windows.pageContent->refCount(), 1u);
}

// Asking a previewer for one of its interfaces keeps no reference beyond
// what the asker holds: a link keeps exactly one while attached, and an
// object that is no previewer is left as it was.
TEST(PreviewerReferences, QuestionsKeepNothingAndALinkKeepsOne)
{
    const pf::ComPtr<FakePreviewer> previewer(new FakePreviewer);
    ASSERT_EQ(previewer->refCount(), 1u);
    // Both answers are tried, because a successful question hands out a reference that must be
    // released, while a refused one hands out none.
    for (const bool browser : { true, false }) {
        previewer->browser = browser;
        EXPECT_EQ(previewer_ops::HasWebBrowser(previewer.get()), browser);
        EXPECT_EQ(previewer->refCount(), 1u);
    }
    {
        CPreviewerLink link;
        ASSERT_TRUE(link.Attach(static_cast<IPreviewer *>(previewer.get())));
        EXPECT_EQ(previewer->refCount(), 2u);
        // Attaching the same previewer again must not add up. The count stays at 2, the test's
        // reference and the link's.
        ASSERT_TRUE(link.Attach(static_cast<IPreviewer *>(previewer.get())));
        EXPECT_EQ(previewer->refCount(), 2u) << "attached again: the first reference went";
        vrtest::CountedUnknown other;
        // A failed attach still lets go of what the link held: the previewer drops back to 1 and
        // the link is no longer valid. The rejected object ends with the count it began with.
        EXPECT_FALSE(link.Attach(&other));
        EXPECT_EQ(other.refs(), 0);
        EXPECT_EQ(previewer->refCount(), 1u);
        EXPECT_FALSE(link.isValid());
        // Attached once more so that the end of this scope tests the destructor, which has to
        // bring the count from 2 back to 1.
        ASSERT_TRUE(link.Attach(static_cast<IPreviewer *>(previewer.get())));
    }
    EXPECT_EQ(previewer->refCount(), 1u);
}

// The browser windows' answer to a page's new-window request: the window
// they made comes with a reference, which goes to the asker when there is
// one and is given back otherwise, and always when the answer is not a
// browser window.
TEST_F(PanelPages, NewWindow_TheMadeWindowsReferenceGoesToTheAskerOrBack)
{
    FakeBrowserWindows windows;
    setBrowserWindows(&windows);
    const auto forget = qScopeGuard([] { setBrowserWindows(nullptr); });
    // The fake adds a reference in every row, so `held` shows what the panel did with it. In "a
    // previewer instead" the answer is 2: the caller gets the result 1 and no window, and the
    // reference is given back, leaving 0. In "a browser window, taken" the result is 0 and the one
    // reference is the caller's.
    const struct
    {
        const char *name;
        int answer;
        bool forwarded;
        bool asked; // the caller takes the window
        int result;
        int held; // the window's references afterwards
    } rows[] = {
        { "a browser window, taken", 1, false, true, 0, 1 },
        { "a browser window, not taken", 1, false, false, 0, 0 },
        { "forwarded and taken", 1, true, true, 0, 1 },
        { "forwarded, not taken", 1, true, false, 0, 0 },
        { "a previewer instead", 2, false, true, 1, 0 },
        { "refused, a window given all the same", 0, true, true, 1, 0 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        windows.answer = row.answer;
        pf::IUnknown *out = nullptr;
        pf::u32 flags = 0;
        // A null pointer stands for a caller that does not want the window. The request itself
        // still succeeds with 0.
        pf::IUnknown **asked = row.asked ? &out : nullptr;
        const int r = row.forwarded ? panel->preview().ForwardNewWindow(asked, &flags)
                                    : panel->preview().OnNewWindow(0, asked);
        EXPECT_EQ(r, row.result);
        EXPECT_EQ(windows.made.refs(), row.held);
        // The pointer and the count have to agree: whoever receives the window also holds its
        // reference. Releasing it afterwards brings the shared `made` back to 0 for the next row.
        EXPECT_EQ(out, row.held ? &windows.made : nullptr);
        if (out)
            out->Release();
    }
}

// A search page's new-window request is a user's command: it takes that
// route; the window comes with S_OK, a refusal is another success code.
TEST_F(PanelPages, NewWindow_ASearchPagesRequestTakesTheUsersRoute)
{
    FakeBrowserWindows windows;
    setBrowserWindows(&windows);
    const auto forget = qScopeGuard([] { setBrowserWindows(nullptr); });
    const struct
    {
        const char *name;
        int answer;
        pf::HResult result;
        bool window;
    } rows[] = {
        { "a browser window", 1, pf::S_OK, true },
        { "refused", 0, pf::S_FALSE, false },
        { "a previewer instead", 2, pf::S_FALSE, false },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        windows.answer = row.answer;
        // Reset in each row, so that the route checked below was sent by this row's request and is
        // not left over from the previous one.
        windows.lastRoute = 0;
        pf::IUnknown *out = nullptr;
        EXPECT_EQ(panel->OpenBrowserWindow(&out), row.result);
        EXPECT_EQ(windows.lastRoute, 0x10000008u) << "the user's route";
        EXPECT_EQ(out, row.window ? &windows.made : nullptr);
        if (out)
            out->Release();
        // Zero in all three rows: after a browser window because the test just released it, after
        // the other answers because the panel gave it back itself.
        EXPECT_EQ(windows.made.refs(), 0);
    }
}

TEST_F(PanelPages, UpdatePageIcon_KindsOfWebLockedAndBlankPages)
{
    struct Case
    {
        const char *location;
        bool locked;
        bool browser;
        int asked;
        int kind;
        int siteLoads;
    };
    const Case cases[] = {
        { "about:blank", false, true, 7, 9, 0 }, // a blank unlocked page, whatever was asked
        { "ABOUT:BLANK", false, true, 0, 9, 0 },
        { "about:blank", true, true, 7, 8, 0 }, // a locked page is no blank page
        { "http://a.org", false, true, 7, 7, 1 }, // site icons are asked for
        { "http://a.org", false, false, 7, 0, 0 }, // no web browser: no web icon
        { "http://a.org", true, true, 7, 8, 0 }, // locked, not page 0: the locked icon, no site icons
        { "http://a.org", false, true, 8, 8, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 locked %2 asked %3")
                         .arg(QLatin1String(c.location))
                         .arg(c.locked)
                         .arg(c.asked)
                         .toStdString());
        // Every case opens a page of its own. The lock is written straight into the record, since
        // the test is about the icon and not about locking.
        const int index = panel->Navigate(CZR_Panel::NavigateAddress, QLatin1String(c.location), 0);
        ASSERT_GT(index, 0);
        FakePreviewer *p = pageAt(index);
        p->browser = c.browser;
        view()->pages()[std::size_t(index)]->locked = c.locked;
        // No case expects -1, so the kind found afterwards was written by the call below.
        view()->pages()[std::size_t(index)]->iconKind = -1;
        host.siteIconLoads = 0;
        panel->UpdatePageIcon(p, c.asked, &view()->pages(), &listBar);
        const CPageRecord *page = view()->pages()[std::size_t(index)].get();
        EXPECT_EQ(page->iconKind, c.kind);
        EXPECT_EQ(host.siteIconLoads, c.siteLoads);
        EXPECT_EQ(page->smallIcon, listBar.kindIcon(c.kind, false)) << "the bar's pair of the kind";
        // The icons come from the bar and are shared among pages of the kind. The flag becomes
        // true only when a page has site icons of its own, as OnSiteIcons gives it further down.
        EXPECT_FALSE(page->iconsOwned);
    }
    // The preview pane's page 0 is locked and still a web page.
    ASSERT_EQ(panel->previewPages().size(), 1u);
    own()->location = QStringLiteral("http://b.org");
    panel->previewPages()[0]->iconKind = -1;
    host.siteIconLoads = 0;
    // Without a page list the panel looks in the preview pane's pages. The page found there is
    // locked, but at index 0, so it keeps the web icon and site icons are asked for.
    panel->UpdatePageIcon(own(), 7, nullptr, &previewBar);
    EXPECT_EQ(panel->previewPages()[0]->iconKind, 7);
    EXPECT_EQ(host.siteIconLoads, 1);
    // Site icons for a previewer no page shows are dropped; a page's are taken.
    panel->OnSiteIcons(own(), QVariant(1), QVariant(2));
    EXPECT_TRUE(panel->previewPages()[0]->iconsOwned);
    FakePreviewer stray;
    // One reference of the test's own, so that a paired AddRef and Release by the panel does not
    // take the count of this stack object to zero.
    stray.AddRef();
    panel->OnSiteIcons(&stray, QVariant(3), QVariant(4));
    EXPECT_EQ(panel->previewPages()[0]->smallIcon, QVariant(1));
}

// The previewer's Search and its page dialog's messages come through the
// site: the desktop's search page and the panels' prompts.
TEST_F(PanelPages, PreviewerSite_AnswersTheDesktopsSearchPageAndPrompts)
{
    void *asked = nullptr;
    ASSERT_EQ(panel->preview().site()->QueryInterface(IID_IPreviewerHost, &asked), pf::S_OK);
    auto *pages = static_cast<IPreviewerHost *>(asked);
    EXPECT_EQ(pages->UserPrompts(), static_cast<pf::IUserPrompts *>(&host));
    EXPECT_EQ(pages->GetWebPage(1, nullptr, 0), 0) << "no browser windows, no page";
    FakeBrowserWindows windows;
    windows.searchPage = QStringLiteral("http://127.0.0.1:9/find?q=");
    setBrowserWindows(&windows);
    const auto forget = qScopeGuard([] { setBrowserWindows(nullptr); });
    // A null buffer asks for the size needed, in bytes and with the terminator. The address has 26
    // plain ASCII characters, so the answer is 27.
    const int size = pages->GetWebPage(1, nullptr, 0);
    ASSERT_EQ(size, windows.searchPage.size() + 1);
    // Filled with 'x' so that even a single byte written in the refused call would show. One byte
    // short means nothing is copied and the result is 0; there is no truncated address.
    QByteArray page(size, 'x');
    EXPECT_EQ(pages->GetWebPage(1, page.data(), size - 1), 0) << "a buffer too small is left alone";
    EXPECT_EQ(page, QByteArray(size, 'x'));
    EXPECT_EQ(pages->GetWebPage(1, page.data(), size), size);
    EXPECT_EQ(QString::fromUtf8(page.constData()), windows.searchPage);
    // Argument 0 asks for the home page. The fake answers with an empty text, and an empty address
    // counts as no page.
    EXPECT_EQ(pages->GetWebPage(0, nullptr, 0), 0) << "no home page set";
}

TEST_F(PanelPages, PreviewerSite_AnswersTheDesktopsPopupBlocker)
{
    // The web viewer asks its site for the blocker before a page's own
    // window may live: the one the open desktop installed.
    struct Blocker : IPopupBlocker
    {
        // The blocker lives on the stack, so Release only counts down and never deletes. It starts
        // at 1 for the test, and 2 after the question shows the reference handed out with the
        // pointer.
        pf::HResult QueryInterface(const pf::Guid &, void **) override { return pf::E_NOINTERFACE; }
        pf::u32 AddRef() override { return ++refs; }
        pf::u32 Release() override { return --refs; }
        int CheckEvent(int, const QString &) override { return 0; }
        int CheckBars(const QString &, const QString &, bool, bool) override { return 0; }
        int CheckTitle(const QString &, const QString &) override { return 0; }
        int CheckUrl(const QString &, const QString &) override { return 0; }
        bool GetBarOverride(int) override { return false; }
        bool KeepsPopupsResizable() override { return false; }
        pf::u32 refs = 1;
    } blocker;
    setPopupBlocker(&blocker);
    void *asked = nullptr;
    EXPECT_EQ(panel->preview().site()->QueryInterface(IID_IPopupBlocker, &asked), pf::S_OK);
    EXPECT_EQ(asked, static_cast<IPopupBlocker *>(&blocker));
    EXPECT_EQ(blocker.refs, 2u) << "handed out with a reference";
    static_cast<IPopupBlocker *>(asked)->Release();
    // Taken back before the local object ends, as the blocker is set for the whole program.
    setPopupBlocker(nullptr);
    // Without a desktop's blocker the site still answers one that lets
    // every window live.
    ASSERT_EQ(panel->preview().site()->QueryInterface(IID_IPopupBlocker, &asked), pf::S_OK);
    // The fallback answers 1, which lets the window live, where the test's own blocker above
    // answers 0. The difference proves that it is a different object that answers now.
    EXPECT_EQ(static_cast<IPopupBlocker *>(asked)->CheckEvent(0), 1);
    static_cast<IPopupBlocker *>(asked)->Release();
}

// A desktop replaced takes the preview pane's page away with it; the next
// desktop loaded gives the pane a page of its own, as it shows now.
TEST_F(PanelPages, PreviewPane_ResetTakesThePageAwayAndTheNextLoadMakesItAgain)
{
    ASSERT_EQ(panel->previewPages().size(), 1u);
    panel->previewPages()[0]->title = QStringLiteral("Left behind");
    panel->Reset();
    EXPECT_TRUE(panel->previewPages().empty());
    EXPECT_EQ(previewBar.list, nullptr) << "the page bar lets the page go";
    // Reset removed the page record, but the pane's previewer is still there and is given a new
    // state here. OnLoaded has to build the page from that state, so neither "Left behind" nor a
    // fixed default title may appear.
    own()->title = QStringLiteral("Next");
    own()->kind = 1;
    own()->location = QStringLiteral("http://next.example/");
    panel->OnLoaded();
    ASSERT_EQ(panel->previewPages().size(), 1u);
    EXPECT_EQ(panel->previewPages()[0]->title, QStringLiteral("Next"));
    EXPECT_TRUE(panel->previewPages()[0]->locked);
    EXPECT_EQ(previewBar.list, &panel->previewPages());
    EXPECT_TRUE(panel->GetPaneCaption(2, false).endsWith(QStringLiteral(" - Next")))
        << panel->GetPaneCaption(2, false).toStdString();
}

// The preview pane's caption names what it shows: a web page by its title
// (its address while it has none), a file by its path.
TEST_F(PanelPages, PreviewPane_TheCaptionShowsThePagesTitle)
{
    QTemporaryDir files;
    const QString file = files.filePath(QStringLiteral("notes.txt"));
    QFile(file).open(QIODevice::WriteOnly);
    struct Case
    {
        const char *name;
        int kind;
        QString location, title, want;
    };
    // The kind decides which text counts. A web page shows its title and falls back on its address
    // while the title is empty; a file shows its path even though the previewer still reports the
    // title "stale".
    const Case cases[] = {
        { "web page with a title", 1, QStringLiteral("http://b.org/p"), QStringLiteral("Bee Page"),
            QStringLiteral("Bee Page") },
        { "web page still loading", 1, QStringLiteral("http://b.org/p"), QString(),
            QStringLiteral("http://b.org/p") },
        { "a file", 0, file, QStringLiteral("stale"), file },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        own()->kind = c.kind;
        own()->location = c.location;
        own()->title = c.title;
        // Only the end of the caption is compared, with the separator in front. The part before it
        // does not matter to this test.
        EXPECT_TRUE(panel->GetPaneCaption(2, false).endsWith(QStringLiteral(" - ") + c.want))
            << panel->GetPaneCaption(2, false).toStdString();
    }
}

TEST_F(PanelPages, PreviewPane_OwnLockedPageAndItsCommands)
{
    ASSERT_EQ(panel->previewPages().size(), 1u);
    EXPECT_TRUE(panel->previewPages()[0]->locked);
    EXPECT_EQ(panel->previewPages()[0]->title, QStringLiteral("Empty"));
    EXPECT_EQ(previewBar.list, &panel->previewPages());
    // The pane holds exactly one page, so a second one is refused with -1. The lock request that
    // follows must not unlock that page either.
    EXPECT_EQ(panel->CreatePreviewPage(0, own()), -1) << "a second preview page";
    panel->LockPreviewPage(-1, -1);
    EXPECT_TRUE(panel->previewPages()[0]->locked);
    // The previewer was told what it may show: the codes it accepts, in order.
    EXPECT_EQ(own()->features, (std::vector<int> { 1, 4 }));
    // Viewer request 4 asks whether it is the preview pane's first page.
    EXPECT_EQ(panel->preview().site()->OnViewerEvent(own(), 4, nullptr, 0, 0), 1);
    EXPECT_EQ(panel->preview().site()->OnViewerEvent(own(), 3, nullptr, 0, 0), 0);
    int first = 0, last = 0;
    panel->preview().site()->GetHistoryCommandRange(&first, &last);
    // Both ends belong to the range, which makes 150 command ids. The zoom command 37766 that a
    // later test sends lies within it.
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(37621, 37770));
    // A location report from another previewer changes nothing.
    FakePreviewer stranger;
    stranger.AddRef();
    // The result is 0 for a stranger as well as for the pane's own previewer, so the stored path
    // is what tells the two apart.
    EXPECT_EQ(panel->preview().OnLocationChanged(&stranger, QStringLiteral("/x")), 0);
    EXPECT_TRUE(panel->previewPath().isEmpty());
    EXPECT_EQ(panel->preview().OnLocationChanged(own(), QStringLiteral("/x")), 0);
    EXPECT_EQ(panel->previewPath(), QStringLiteral("/x"));
}

TEST_F(PanelPages, PreviewTimer_DelayRetryAndClearModes)
{
    // The selection starts the timer with the delay; 0 counts as 1 ms.
    for (int delay : { 0, 250 }) {
        host.preview.delay = delay;
        SelectingView::selected = QStringLiteral("/tmp/a.txt");
        EXPECT_TRUE(panel->UpdatePreview());
        ASSERT_FALSE(frame.starts.empty());
        // Zero milliseconds would ask for no delay at all, and the panel turns it into 1 so that
        // the item still goes through the timer. 250 is passed on unchanged.
        EXPECT_EQ(frame.starts.back(), delay == 0 ? 1 : delay);
    }
    // A tick loads the pending item and stops the timer.
    g_calls.clear();
    panel->OnPreviewTimer(&frame);
    EXPECT_FALSE(frame.running);
    // Before it opens the new item the panel tells the previewer to stop what it was loading, with
    // the same command that StopAllPages sends. The order matters, for a stop that came second
    // would end the new load.
    EXPECT_EQ(g_calls, (QStringList { "web 4662 1", "open /tmp/a.txt" }));
    // A tick while a load runs leaves the timer on; the next tick loads.
    g_calls.clear();
    SelectingView::selected = QStringLiteral("/tmp/b.txt");
    ASSERT_TRUE(panel->UpdatePreview());
    bool nestedTickLeftTimer = false;
    // This runs inside ShowFile for b.txt, so the load is still under way when the selection moves
    // to c.txt and a tick arrives. That tick may neither load nor stop the timer, or c.txt would
    // be lost. Calls for other paths return at once, which keeps the callback from starting a
    // further round.
    g_onOpen = [&](const QString &path) {
        if (path != QStringLiteral("/tmp/b.txt"))
            return;
        SelectingView::selected = QStringLiteral("/tmp/c.txt");
        panel->UpdatePreview();
        panel->OnPreviewTimer(&frame);
        // Noted during the load and checked afterwards, as the state once the outer tick has
        // returned would not show what the nested tick did.
        nestedTickLeftTimer = frame.running && panel->pendingPreviewPath() == QStringLiteral("/tmp/c.txt");
    };
    panel->OnPreviewTimer(&frame);
    EXPECT_TRUE(nestedTickLeftTimer);
    EXPECT_TRUE(frame.running);
    g_onOpen = nullptr;
    panel->OnPreviewTimer(&frame);
    EXPECT_FALSE(frame.running);
    EXPECT_TRUE(g_calls.contains(QStringLiteral("open /tmp/c.txt")));
    // A tick of another frame is not the panel's.
    FakeFrame other;
    other.running = true;
    // Two frames can tick. The panel has to compare the frame with its own before it stops a timer
    // or loads anything.
    panel->OnPreviewTimer(&other);
    EXPECT_TRUE(other.running);

    // Without a previewable item: clear mode 0 clears, 2 keeps a web page
    // but clears a file, 1 never clears.
    struct Case
    {
        int mode;
        const char *shown;
        int kind;
        bool cleared;
    };
    // The kind decides in mode 2: a web page (1) stays and a file (0) goes. Modes 0 and 1 give the
    // same answer for both kinds.
    const Case cases[] = {
        { 0, "http://a.org", 1, true },
        { 0, "file:///tmp/a.txt", 0, true },
        { 2, "http://a.org", 1, false },
        { 2, "file:///tmp/a.txt", 0, true },
        { 1, "http://a.org", 1, false },
        { 1, "file:///tmp/a.txt", 0, false },
    };
    SelectingView::selected.clear();
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("mode %1 %2").arg(c.mode).arg(QLatin1String(c.shown)).toStdString());
        host.preview.clearMode = c.mode;
        own()->location = QLatin1String(c.shown);
        own()->kind = c.kind;
        g_calls.clear();
        // The result is false in every row, as nothing was scheduled. Clearing itself shows only
        // as a navigation to the blank page.
        EXPECT_FALSE(panel->UpdatePreview());
        EXPECT_EQ(g_calls.contains(QStringLiteral("navigate about:blank")), c.cleared);
    }
}

TEST_F(PanelPages, AddPageAs_PostsOnlyATextThatFitsTheBlock)
{
    const int index = panel->Navigate(CZR_Panel::NavigateAddress, QStringLiteral("http://a.org/p"), 0);
    ASSERT_GT(index, 0);
    FakePreviewer *p = pageAt(index);
    p->title = QStringLiteral("Page");
    // Command 34653 hands the page to the desktop and 34652 to the links. The text is the address,
    // a character 8, the title and another character 8. A page with frames puts the frame
    // addresses first and its own address after the last separator.
    panel->AddPageAs(index, 34653, &view()->pages());
    panel->AddPageAs(index, 34652, &view()->pages());
    const QChar bs(8);
    EXPECT_EQ(host.handedOver,
        (QStringList { QStringLiteral("desktop:http://a.org/p") + bs + "Page" + bs,
            QStringLiteral("links:http://a.org/p") + bs + "Page" + bs }));
    p->extra = QStringLiteral("frame1\r\nframe2");
    host.handedOver.clear();
    panel->AddPageAs(index, 34653, &view()->pages());
    EXPECT_EQ(host.handedOver,
        QStringList { "desktop:frame1\r\nframe2" + QString(bs) + "Page" + bs + "http://a.org/p" });
    p->extra.clear();

    // The text counts in bytes with its terminator: 6143 bytes fit, 6144 do
    // not; a text that does not fit is not posted and the user hears of it.
    p->title = QStringLiteral("Page");
    // The fixed part is 14 bytes of address, 4 of title and 2 separators, 20 together. The extra
    // text may therefore have 6123 bytes to reach 6143, and 6124 bytes is the first size refused.
    const int fixed = QStringLiteral("http://a.org/p").size() + 4 + 2;
    struct Case
    {
        int extraBytes;
        bool posted;
    };
    for (const Case c : { Case { 6143 - fixed, true }, Case { 6144 - fixed, false } }) {
        host.handedOver.clear();
        // For 6123 bytes this makes 3061 two-byte characters and one 'x', only 3062 characters in
        // all. The odd byte is needed to hit the limit exactly.
        host.messages.clear();
        // Two-byte characters: a count of characters would let it through.
        p->extra = QString(c.extraBytes / 2, QChar(0xE9)) + QString(c.extraBytes % 2, QLatin1Char('x'));
        panel->AddPageAs(index, 34653, &view()->pages());
        EXPECT_EQ(host.handedOver.size(), c.posted ? 1 : 0) << c.extraBytes;
        // Exactly one of the two happens: the text is handed over, or the user gets one message
        // naming the page by its title.
        ASSERT_EQ(host.messages.size(), c.posted ? 0 : 1) << c.extraBytes;
        if (!c.posted) {
            EXPECT_TRUE(host.messages[0].contains(QStringLiteral("\"Page\"")))
                << host.messages[0].toStdString();
        }
    }
    p->extra.clear();
    // Favourites go to the previewer's own command.
    g_calls.clear();
    panel->AddPageAs(index, 34651, &view()->pages());
    // Nothing is handed to the host for this command; the page's previewer receives it as its own
    // command 51.
    EXPECT_EQ(g_calls, QStringList { "command 51" });
    // A page without a previewer (page 0) hands nothing over.
    host.handedOver.clear();
    panel->AddPageAs(0, 34653, &view()->pages());
    EXPECT_TRUE(host.handedOver.isEmpty());
    // Set to true first, so that the greyed state below is the panel's answer and not the starting
    // value. The second half sets it to false for the same reason.
    bool enabled = true, checked = false;
    view()->SelectPage(0);
    panel->UpdateCommandState(34652, &enabled, &checked);
    EXPECT_FALSE(enabled);

    // The folder page showing a web page is bookmarked as any page, with or
    // without page tabs.
    const pf::ComPtr<FakePreviewer> folderPage(new FakePreviewer);
    folderPage->kind = 1;
    folderPage->location = QStringLiteral("http://b.org/");
    folderPage->title = QStringLiteral("Folder page");
    // This previewer belongs to the folder page itself and not to a page link, so the panel has to
    // ask the view for it. The member is static and takes no reference, which is why it is cleared
    // before folderPage ends.
    SelectingView::shown = folderPage.get();
    for (const bool tabs : { true, false }) {
        SCOPED_TRACE(tabs);
        panel->SetPageTabsEnabled(tabs);
        // Back to page 0, as the folder page is the one meant and an opened page is still in the
        // view from the first half of the test.
        view()->SelectPage(0);
        enabled = false;
        panel->UpdateCommandState(34652, &enabled, &checked);
        EXPECT_TRUE(enabled);
        host.handedOver.clear();
        panel->OnCommand(34652, 0);
        EXPECT_EQ(
            host.handedOver, QStringList { QStringLiteral("links:http://b.org/") + bs + "Folder page" + bs });
    }
    SelectingView::shown = nullptr;
}

TEST_F(PanelPages, PageTabsOffAndBulkClosing_AskAsTheOptionsSay)
{
    // No open pages: disabling asks nothing.
    panel->SetPageTabsEnabled(false);
    EXPECT_TRUE(host.questions.isEmpty());
    // With only page 0 present there is nothing to lose, so the switch happens without asking.
    EXPECT_FALSE(panel->ArePageTabsOn());
    panel->SetPageTabsEnabled(true);
    ASSERT_EQ(panel->Navigate(CZR_Panel::NavigateBlank, QString(), 0), 1);
    ASSERT_EQ(panel->Navigate(CZR_Panel::NavigateBlank, QString(), 0), 2);
    // Page 0 is not counted as an open page, and the question speaks of 2 Page-Tabs for the same
    // reason.
    EXPECT_EQ(panel->CountOpenPages(), 2);
    // Answered No: nothing changes.
    host.answerYes = false;
    panel->SetPageTabsEnabled(false);
    ASSERT_EQ(host.questions.size(), 1);
    EXPECT_TRUE(host.questions[0].startsWith(QStringLiteral("There are 2 Page-Tabs")));
    EXPECT_TRUE(panel->settings().pageTabsEnabled);
    // A No stops the whole change: the setting stays on and both pages stay open.
    EXPECT_EQ(panel->CountOpenPages(), 2);
    // Close all asks once; the box ticked turns the question off.
    host.answerYes = true;
    host.tickDontAsk = true;
    panel->CloseAllPageTabs(false, true);
    EXPECT_EQ(panel->CountOpenPages(), 0);
    // The ticked box is stored as 0 in the options. The pages are still closed, because the answer
    // to this question was Yes.
    EXPECT_EQ(host.options->confirmCloseAll, 0);
    EXPECT_EQ(view()->GetPageCount(), 1) << "page 0 stays";
    // Closing the current last page selects the one before it.
    ASSERT_EQ(panel->Navigate(CZR_Panel::NavigateBlank, QString(), 0), 1);
    ASSERT_EQ(panel->Navigate(CZR_Panel::NavigateBlank, QString(), 0), 2);
    view()->SelectPage(2);
    EXPECT_EQ(listBar.index, 2);
    EXPECT_TRUE(view()->ClosePage(2));
    // Page 2 was the last, so the selection falls back to 1. Page 0 belongs to the section and
    // refuses to close.
    EXPECT_EQ(view()->currentPage(), 1);
    EXPECT_FALSE(view()->ClosePage(0));
}

TEST_F(PanelPages, QueryService_GivesTheLinksHostOnlyToOurOwnLibrariesViews)
{
    CZRO_CabinetManager cabinets { vrtest::unpromptedServices() };
    cabinets.setContentServices(&content());
    host.cabinetManager = &cabinets;
    QTemporaryDir dir;
    pf::IStorage *raw = nullptr;
    ASSERT_TRUE(pf::succeeded(pf::createCompoundFile(dir.filePath(QStringLiteral("d.vrd")), 0x1012, &raw)));
    // createCompoundFile already handed out a reference, and adopt takes it over without adding
    // another.
    const auto file = pf::ComPtr<pf::IStorage>::adopt(raw);
    int changed = 0;
    host.linkLibrary.desktopStorage = [&file]() -> pf::IStorage * {
        // The callback hands out a pointer together with a reference, and the links host that asks
        // gives it back. The counter next to it records how often a host reports a change.
        file->AddRef();
        return file.get();
    };
    host.linkLibrary.markChanged = [&changed] { ++changed; };

    // A mark that shows whether a failed question wrote to the pointer. It is compared and never
    // followed.
    void *out = reinterpret_cast<void *>(0x1);
    // A missing out pointer is refused before the service is looked up, so even a known one gives
    // the invalid argument result.
    EXPECT_EQ(view()->QueryService(IID_IPathResolver, nullptr), pf::E_INVALIDARG);
    const pf::Guid unknown { 0x12345678, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 };
    EXPECT_EQ(view()->QueryService(unknown, &out), pf::E_NOINTERFACE);
    EXPECT_EQ(out, reinterpret_cast<void *>(0x1)) << "an unknown service leaves out as it was";

    out = nullptr;
    ASSERT_EQ(view()->QueryService(IID_IPathResolver, &out), pf::S_OK);
    static_cast<IPathResolver *>(out)->Release();
    out = nullptr;
    ASSERT_EQ(view()->QueryService(IID_IDesktopSectionService, &out), pf::S_OK);
    // The service handed out is the one the cabinet manager holds, not a new object, and it comes
    // with a reference that the test releases.
    EXPECT_EQ(out, static_cast<void *>(static_cast<IDesktopSectionService *>(cabinets.sectionService())));
    static_cast<IDesktopSectionService *>(out)->Release();

    // A file-system folder's view (or none) gets no links-library host.
    for (const pf::Guid &foreign : { pf::Guid {}, pf::shell::CLSID_MyComputer, unknown }) {
        // The class of the hosted folder decides. The null class stands for a view that hosts
        // nothing, and a refusal leaves the out pointer as it was.
        SelectingView::hostedClass = foreign;
        out = reinterpret_cast<void *>(0x1);
        EXPECT_EQ(view()->QueryService(IID_ILinkLibraryHost, &out), pf::E_NOINTERFACE);
        EXPECT_EQ(out, reinterpret_cast<void *>(0x1));
    }
    // The links library's view and an archive's do, over the desktop file.
    for (const pf::Guid &own : { pf::shell::CLSID_LinksRoot, pf::shell::CLSID_ZipFolder }) {
        SelectingView::hostedClass = own;
        out = nullptr;
        ASSERT_EQ(view()->QueryService(IID_ILinkLibraryHost, &out), pf::S_OK);
        auto *links = static_cast<ILinkLibraryHost *>(out);
        pf::IStream *stream = nullptr;
        // The stream is opened inside the desktop's storage and must be released before
        // ReleaseStorage lets that storage go. Letting go is the step that marks the desktop as
        // changed.
        EXPECT_EQ(links->OpenDataStream(1, &stream), pf::S_OK);
        if (stream)
            stream->Release();
        links->ReleaseStorage();
        links->Release();
    }
    // Two hosts were made, one for each class in the loop, and each reported once. The refused
    // questions before them report nothing.
    EXPECT_EQ(changed, 2) << "each host marks the desktop changed when it lets the file go";
    // The manager is a local of this test while the host lives on, so the pointer is taken away
    // first.
    host.cabinetManager = nullptr;
}

TEST_F(PanelPages, Skins_TheCabinetsSkinPaintsBothTabControls)
{
    CZRO_Skin first;
    CZRO_Skin second;
    first.setObjectGuid(contenttest::guidOf(901));
    second.setObjectGuid(contenttest::guidOf(902));
    const CGuid treeBack = contenttest::guidOf(911);
    const CGuid listBack = contenttest::guidOf(912);
    // The two looks use different slots, 0 for the tree and 1 for the list. A panel that mixed up
    // the looks would show the wrong GUID in the slot checked.
    first.look().treeLook.settings.bitmaps[0] = treeBack;
    first.look().listLook.settings.bitmaps[1] = listBack;
    first.look().pageBarLook.ActiveBackColor = 0x123456;
    first.look().pageBarLook.Style = 3;
    // The panel has a page bar style of its own. The bars are expected to get 24 from here and not
    // the 3 of the skin, while the colour still comes from the skin.
    panel->settings().pageBarTabStyle = 24;
    panel->settings().pageBarStyleValue = 2;
    host.skins = { &first, &second };
    auto *app = static_cast<CZR_PanelApp *>(panel.get());
    const auto listed = [](const CZRO_Skin &skin) { return int(skin.shownInPanels().size()); };

    // A cabinet without a skin of its own shows the first skin.
    panel->OnObjectNotify(cabinet, 1, cabinet, 0, 0);
    ASSERT_TRUE(panel->treeTabs()->hasSkinLook());
    EXPECT_EQ(panel->treeTabs()->skinBitmaps()[0], treeBack) << "the tree pane takes the first tab look";
    EXPECT_EQ(panel->listTabs()->skinBitmaps()[1], listBack) << "the list pane the second";
    EXPECT_EQ(listed(first), 1);
    EXPECT_EQ(app->CountBitmapUsers(treeBack, 0, 0), 1);
    // Slots without a bitmap hold the null GUID. It must not count as a bitmap in use, whatever
    // the number of empty slots.
    EXPECT_EQ(app->CountBitmapUsers(CGuid(), 0, 0), 0);
    for (const FakePageBar *bar : { &listBar, &previewBar }) {
        EXPECT_EQ(bar->lookColor, 0x123456) << "both page bars take the skin's page bar look";
        EXPECT_EQ(bar->lookStyle, 24) << "with the panel's own style";
        EXPECT_EQ(bar->lookOption, 2);
    }

    // The cabinet names another skin: the panel moves over, listed once.
    cabinet->setSkinGuid(second.objectGuid());
    panel->OnObjectNotify(cabinet, 1, cabinet, 0, 0);
    EXPECT_EQ(listed(first), 0);
    EXPECT_EQ(listed(second), 1);
    EXPECT_EQ(app->CountBitmapUsers(treeBack, 0, 0), 0);

    // "Use Cabinet Skin" off: the panel keeps its skin; on again: it follows.
    ASSERT_TRUE(panel->OnCommand(34611, 0));
    cabinet->setSkinGuid(first.objectGuid());
    panel->OnObjectNotify(cabinet, 1, cabinet, 0, 0);
    EXPECT_EQ(listed(second), 1);
    ASSERT_TRUE(panel->OnCommand(34611, 0));
    EXPECT_EQ(listed(first), 1);
    EXPECT_EQ(listed(second), 0);

    // A change of the shown skin repaints; another skin's change does not.
    const CGuid newBack = contenttest::guidOf(913);
    // The look is changed in place, behind the panel's back. The panel goes on showing its copy
    // until the skin it is listed with sends the notice; one from the second skin, which no longer
    // lists it, does not arrive.
    first.look().treeLook.settings.bitmaps[0] = newBack;
    second.NotifyPanels();
    EXPECT_EQ(panel->treeTabs()->skinBitmaps()[0], treeBack);
    first.NotifyPanels();
    EXPECT_EQ(panel->treeTabs()->skinBitmaps()[0], newBack);

    // Closing the cabinet gives the default look and leaves the skin's list.
    panel->CloseCabinet();
    EXPECT_FALSE(panel->treeTabs()->hasSkinLook());
    EXPECT_FALSE(panel->listTabs()->hasSkinLook());
    EXPECT_EQ(listed(first), 0);
    EXPECT_EQ(app->CountBitmapUsers(newBack, 0, 0), 0);
    EXPECT_EQ(listBar.lookColor, -1) << "the page bars keep their style but lose the skin's colours";
    EXPECT_EQ(listBar.lookStyle, 24);

    // Skins that went away leave the default look, nothing dangling.
    host.skins.clear();
    panel->ShowCabinet(cabinet, 0, 0);
    EXPECT_FALSE(panel->treeTabs()->hasSkinLook());
    EXPECT_EQ(panel->looks().shownSkin(), nullptr);
    panel->CloseCabinet();
}

// Resetting the look takes the skin's tab looks off both tab controls and
// gives back a new panel's styles, while the cabinet stays open.
TEST_F(PanelPages, ResetLook_GivesTheDefaultsAndTheDefaultTabLook)
{
    CZRO_Skin skin;
    skin.setObjectGuid(contenttest::guidOf(921));
    skin.look().treeLook.settings.bitmaps[0] = contenttest::guidOf(922);
    host.skins = { &skin };
    panel->OnObjectNotify(cabinet, 1, cabinet, 0, 0);
    ASSERT_TRUE(panel->treeTabs()->hasSkinLook());
    // A reference to the live settings, so the values read after ResetLook are the panel's own.
    // The values set here are moved off what a new panel would have.
    CZR_PanelSettings &s = panel->settings();
    s.treeRowStyle = 4;
    s.listTabStyle = 12;
    s.listRowStyleValue = 7;
    s.captionPathTree = 1;
    s.captionItemList = 0;
    s.followCabinetSkin = 0;

    panel->ResetLook();
    // A default-built settings object supplies the expected values, so the test stays right when a
    // default changes.
    const CZR_PanelSettings fresh;
    EXPECT_EQ(s.treeRowStyle, fresh.treeRowStyle);
    EXPECT_EQ(s.listTabStyle, fresh.listTabStyle);
    EXPECT_EQ(s.listRowStyleValue, fresh.listRowStyleValue);
    EXPECT_EQ(s.captionPathTree, fresh.captionPathTree);
    EXPECT_EQ(s.captionItemList, fresh.captionItemList);
    EXPECT_EQ(s.followCabinetSkin, fresh.followCabinetSkin);
    EXPECT_FALSE(panel->treeTabs()->hasSkinLook());
    EXPECT_FALSE(panel->listTabs()->hasSkinLook());
    EXPECT_EQ(panel->treeTabs()->skinBitmaps()[0], CGuid());
    // Rows in the tree tabs show that only the look was reset. The skin is a local of this test,
    // so the cabinet is closed before it ends and the panel leaves the skin's list in time.
    EXPECT_GT(panel->treeTabs()->RowCount(), 0) << "the cabinet stays shown";
    panel->CloseCabinet();
}

namespace {

// The ids of a menu and its sub-menus, in order.
QList<unsigned> menuIds(const pf::ui::Menu &menu)
{
    QList<unsigned> ids;
    for (int i = 0; i < menu.count(); ++i) {
        // A sub-menu is replaced by its contents in place, and its own entry adds no id. An item
        // 1, a separator, a sub-menu with 2 and 3 and an item 4 give 1, 2, 3, 4.
        const pf::ui::Menu::Item *item = menu.itemAt(i);
        if (item->subMenu)
            ids += menuIds(*item->subMenu);
        else if (!item->isSeparator())
            ids << item->id;
    }
    return ids;
}

} // namespace

TEST_F(PanelPages, PageMenu_OnAPageTabOfEitherPane)
{
    ASSERT_EQ(panel->Navigate(CZR_Panel::NavigateAddress, QStringLiteral("http://example.org/a"), 0), 1);
    ASSERT_TRUE(listBar.callback);
    // The test plays the bar: event 1 on tab 1 asks for the page menu. The panel takes the
    // position from the bar's menuPoint, remembers the page as the one its commands are meant for
    // and hands the menu to the host.
    listBar.callback(1, 1);
    ASSERT_TRUE(host.shownMenu);
    EXPECT_EQ(host.menuAt, QPoint(40, 50)) << "the menu shows where it was asked for";
    EXPECT_EQ(host.menuPane, int(CZR_Panel::ListPane));
    EXPECT_EQ(panel->menuContext().pageIndex, 1);
    QList<unsigned> ids = menuIds(*host.shownMenu);
    for (unsigned id : { 34647u, 34648u, 34649u, 34650u, 37623u, 37624u, 34658u, 34646u, 34645u, 34652u,
             34653u, 34655u, 34656u, 34657u, 34659u, 34660u, 34654u, 34601u, 34612u })
        EXPECT_TRUE(ids.contains(id)) << id;
    // One id for each page of the list pane, page 0 and the one opened above, counted up from
    // 38155.
    EXPECT_TRUE(ids.contains(38155u) && ids.contains(38156u)) << "the list pane's two pages to select";
    EXPECT_FALSE(ids.contains(38909u)) << "the placeholder gives way to the pages";

    // The preview pane's own page lacks "Close Page-Tab", another page "Close Section View".
    ASSERT_TRUE(previewBar.callback);
    previewBar.callback(1, 0);
    ids = menuIds(*host.shownMenu);
    EXPECT_EQ(host.menuPane, int(CZR_Panel::PreviewPane));
    EXPECT_FALSE(ids.contains(34654u));
    EXPECT_TRUE(ids.contains(34601u));
    // The preview pane has a single page here, yet the menu goes by the index it is given. Index 0
    // is the section's view and can be closed as such; any other index is a page tab. Tab 1 of the
    // list pane above offers both commands.
    previewBar.callback(1, 1);
    ids = menuIds(*host.shownMenu);
    EXPECT_TRUE(ids.contains(34654u));
    EXPECT_FALSE(ids.contains(34601u));
}

TEST_F(PanelPages, ClosePageShowing_AsksFirstWhenThePageOptionsSaySo)
{
    ASSERT_EQ(panel->Navigate(CZR_Panel::NavigateAddress, QStringLiteral("http://example.org/a"), 0), 1);
    ASSERT_EQ(panel->Navigate(CZR_Panel::NavigateAddress, QStringLiteral("http://example.org/b"), 0), 2);
    FakePreviewer *second = pageAt(2);
    ASSERT_TRUE(second);
    second->title = QStringLiteral("Bee");
    // The question quotes the page record and not the previewer. The new title has to be carried
    // over first, or "Bee" would not appear in the text.
    panel->pageTabs().FollowPageTexts(second);
    host.options->confirmClosePage = 1;
    host.answerYes = false;
    EXPECT_EQ(panel->ClosePageShowing(second), 0) << "No keeps the page";
    EXPECT_EQ(view()->GetPageCount(), 3);
    // The question is put once, and the answer No returns 0 with all three pages still open.
    ASSERT_EQ(host.questions.size(), 1);
    EXPECT_EQ(host.questions[0], QStringLiteral("Remove Page-Tab:\n\"Bee\" ?"));
    host.answerYes = true;
    host.tickDontAsk = true;
    EXPECT_EQ(panel->ClosePageShowing(second), 1);
    EXPECT_EQ(view()->GetPageCount(), 2);
    EXPECT_EQ(host.options->confirmClosePage, 0) << "the box turns the question off";
    // Only pages of the view are searched. The preview pane's own previewer and a null pointer
    // both give 0 and close nothing.
    EXPECT_EQ(panel->ClosePageShowing(own()), 0) << "the preview pane's previewer is no page of a view";
    EXPECT_EQ(panel->ClosePageShowing(nullptr), 0);
}

TEST_F(PanelPages, SetPageFromPath_TakesTheFileNameWithoutItsExtension)
{
    ASSERT_EQ(panel->Navigate(CZR_Panel::NavigateAddress, QStringLiteral("http://example.org/a"), 0), 1);
    FakePreviewer *page = pageAt(1);
    // Two dots, to show that only the last extension goes: the title becomes "report.final". The
    // address keeps the whole path.
    const QString path = QStringLiteral("/data/report.final.txt");
    listBar.refreshed.clear();
    EXPECT_TRUE(panel->SetPageFromPath(page, path, &view()->pages(), &listBar));
    EXPECT_EQ(view()->pages()[1]->title, QStringLiteral("report.final"));
    EXPECT_EQ(view()->pages()[1]->address, path);
    EXPECT_FALSE(listBar.refreshed.empty()) << "the tab shows the new texts";
    // No page shows this previewer, so the call returns false without changing a page.
    FakePreviewer stranger;
    EXPECT_FALSE(panel->SetPageFromPath(&stranger, path, &view()->pages(), &listBar));
}

TEST_F(PanelPages, FindPageByWindow_AndASearchPageTurnsThePageTabsOn)
{
    ASSERT_EQ(panel->Navigate(CZR_Panel::NavigateAddress, QStringLiteral("http://example.org/a"), 0), 1);
    ASSERT_EQ(panel->Navigate(CZR_Panel::NavigateAddress, QStringLiteral("http://example.org/b"), 0), 2);
    // Made-up addresses serve as windows. They are only compared, never used, so no widget is
    // needed; the second page is asked for first to show that the order does not matter.
    auto *first = reinterpret_cast<QWidget *>(quintptr(0x1000));
    auto *second = reinterpret_cast<QWidget *>(quintptr(0x2000));
    pageAt(1)->window = first;
    pageAt(2)->window = second;
    EXPECT_EQ(panel->FindPageByWindow(second, &view()->pages()), 2);
    EXPECT_EQ(panel->FindPageByWindow(first, &view()->pages()), 1);
    EXPECT_EQ(panel->FindPageByWindow(nullptr, &view()->pages()), -1);
    EXPECT_EQ(panel->FindPageByWindow(first), -1) << "the preview pane's pages by default";

    // Two pages are open, so switching the tabs off asks first, and the Yes lets it through.
    host.answerYes = true;
    panel->SetPageTabsEnabled(false);
    ASSERT_FALSE(panel->settings().pageTabsEnabled);
    // The result is not checked: what counts is that the tabs are switched on, whether or not a
    // window could be made for the page.
    panel->OpenSearchPage(QStringLiteral("velunor"), 0);
    EXPECT_TRUE(panel->settings().pageTabsEnabled) << "a search page turns the page tabs on first";
    EXPECT_TRUE(panel->ArePageTabsOn());
}

// "Move all Search Pages to the new selection": the search pages go with
// the page tabs to the newly selected section, in their order (at the
// end, or after page 0 when new pages open first); off, they stay.
TEST_F(PanelPages, SearchPages_MoveWithTheSelectionWhenTheManagerSaysSo)
{
    CZRO_SearchManager manager { vrtest::unpromptedServices() };
    host.search = &manager;
    // The panel outlives this test body (the fixture ends it): it must not meet the manager then.
    const auto forgetManager = qScopeGuard([&] { host.search = nullptr; });
    int made = 0;
    std::vector<CSearchPage *> pages;
    // The maker stands in for the search window. It takes a reference on the page, and the destroy
    // function gives that reference back when the tab closes. The page list it fills and the
    // counter are locals, so the maker has to be removed at the end of the test.
    CPanelPageTabs::setSearchPageMaker([&](CSearchPage *page, QWidget *, int, const QString &) {
        page->AddRef();
        pages.push_back(page);
        CZR_Panel::SearchPageWindow w;
        // A different made-up address for each window, so that no two pages share one.
        w.window = reinterpret_cast<QWidget *>(quintptr(0x1000 * ++made));
        w.destroy = [page] { page->Release(); };
        return w;
    });
    // Returns a list of its own, in tab order. The loops that close search pages run over that
    // copy and are not disturbed when the view's pages change underneath.
    auto searchPagesOf = [](CZR_PanelView *v) {
        std::vector<const CSearchPage *> found;
        for (const auto &p : v->pages())
            if (p->pageType == 2)
                found.push_back(p->searchPage);
        return found;
    };
    const struct
    {
        const char *name;
        int move;
        int openFirst;
    } rows[] = { { "moved to the end", 1, 0 }, { "moved first", 1, 1 }, { "kept", 0, 0 } };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(panel->treeTabs()->SelectTab(0, 0));
        panel->OnPaneActivated(CZR_Panel::ListPane, true);
        CZR_PanelView *first = view();
        // Pages left over from the previous row are closed first, so that exactly the two opened
        // below are in play.
        for (const CSearchPage *p : searchPagesOf(first))
            panel->pageTabs().CloseSearchPage(p);
        // The first value decides whether the pages move, the second how many may be open at once,
        // and the fourth whether new pages open first.
        manager.ApplyOptions({ row.move, 4, 500, row.openFirst, 1 });
        pages.clear();
        ASSERT_GE(panel->OpenSearchPage(QStringLiteral("a"), 0), 1);
        ASSERT_GE(panel->OpenSearchPage(QStringLiteral("b"), 0), 1);
        // Read from the view and not taken from the order of opening. With openFirst each new page
        // goes to position 1, so "b" stands before "a", and that is the order which has to survive
        // the move.
        const std::vector<const CSearchPage *> opened = searchPagesOf(first);
        ASSERT_EQ(opened.size(), 2u);

        ASSERT_TRUE(panel->treeTabs()->SelectTab(0, 1));
        panel->OnPaneActivated(CZR_Panel::ListPane, true);
        CZR_PanelView *second = view();
        ASSERT_NE(second, first);
        if (row.move) {
            EXPECT_TRUE(searchPagesOf(first).empty());
            EXPECT_EQ(searchPagesOf(second), opened) << "in their order";
            // The second section has no other pages, so the search pages start at index 1 whether
            // they go to the end or to the front. Page 0 stays in its place in both cases.
            EXPECT_EQ(second->pages().at(1)->pageType, 2) << "after page 0";
        } else {
            EXPECT_EQ(searchPagesOf(first), opened);
            EXPECT_TRUE(searchPagesOf(second).empty());
        }
        // Back again: the pages come along once more.
        ASSERT_TRUE(panel->treeTabs()->SelectTab(0, 0));
        panel->OnPaneActivated(CZR_Panel::ListPane, true);
        EXPECT_EQ(searchPagesOf(first), opened);
    }
    for (const CSearchPage *p : searchPagesOf(view()))
        panel->pageTabs().CloseSearchPage(const_cast<CSearchPage *>(p));
    // The maker is shared by all panels and refers to locals of this test, so it must not outlast
    // them.
    CPanelPageTabs::setSearchPageMaker({});
}

// The feed headline commands (34741-34781) go to the active view as codes
// from 0, with their argument, and take their state from it; a view that
// shows no links folder leaves them greyed.
TEST_F(PanelPages, FeedCommands_ReachTheActiveViewAsCodes)
{
    // SetUp does not reset the feed members, so they get a known state here and feedView is put
    // back at the end for the tests that follow.
    SelectingView::feedCommands.clear();
    SelectingView::feedView = true;
    // The code is the command id less 34741: the eighth command gives 7, and the last one, 34781,
    // gives 40. The argument passes through unchanged.
    ASSERT_TRUE(panel->OnCommand(34741 + 7, 5));
    ASSERT_TRUE(panel->OnCommand(34781, 0));
    EXPECT_EQ(SelectingView::feedCommands, (QList<QPair<int, qintptr>> { { 7, 5 }, { 40, 0 } }));
    bool enabled = false, checked = true;
    panel->UpdateCommandState(34741 + 7, &enabled, &checked);
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(checked);
    // The view enables code 7 alone, so a state that was not asked for with the right code would
    // show here. `checked` started as true to prove that it is written too.
    panel->UpdateCommandState(34741 + 8, &enabled, &checked);
    EXPECT_FALSE(enabled);
    SelectingView::feedView = false;
    panel->UpdateCommandState(34741 + 7, &enabled, &checked);
    EXPECT_FALSE(enabled) << "no links view";
    SelectingView::feedView = true;
}

// Only the active view's changes reach the captions, and the list pane's
// selection is handed out only while the list pane was the one used.
TEST_F(PanelPages, ViewChanges_AndTheListSelection_OfTheActiveViewOnly)
{
    // The first section's view stays alive in the background after the switch, which makes it a
    // real source of late path reports.
    CZR_PanelView *other = view();
    ASSERT_TRUE(panel->treeTabs()->SelectTab(0, 1));
    panel->OnPaneActivated(CZR_Panel::ListPane, true);
    ASSERT_TRUE(view() && view() != other) << "the second section's view is the active one";
    const int before = owner.captionChanges;
    // A report from a background view or from no view is dropped. Only the active view's report
    // below raises the count, and by one.
    panel->OnViewPathChanged(other, QStringLiteral("/elsewhere"));
    panel->OnViewPathChanged(nullptr, QStringLiteral("/elsewhere"));
    EXPECT_EQ(owner.captionChanges, before) << "a view in the background changes no caption";
    panel->OnViewPathChanged(view(), QStringLiteral("/here"));
    EXPECT_EQ(owner.captionChanges, before + 1);
    EXPECT_TRUE(panel->statusText().isEmpty());

    CountedData data;
    SelectingView::selection = &data;
    pf::dnd::IDataObject *out = reinterpret_cast<pf::dnd::IDataObject *>(1);
    // The selection is handed out while the list pane is the one in use, so it is activated before
    // the question.
    panel->OnPaneActivated(CZR_Panel::ListPane, true);
    ASSERT_EQ(panel->GetListSelectionObject(&out), pf::S_OK);
    EXPECT_EQ(out, &data);
    EXPECT_EQ(data.refCount(), 2u) << "the caller gets a reference of its own";
    out->Release();
    SelectingView::selection = nullptr;
    out = reinterpret_cast<pf::dnd::IDataObject *>(1);
    // On failure the caller's mark is replaced with null. The static pointer was cleared first, so
    // no view still refers to the local object when it ends.
    EXPECT_EQ(panel->GetListSelectionObject(&out), pf::E_FAIL) << "no selection";
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(panel->GetListSelectionObject(nullptr), pf::E_INVALIDARG);
    EXPECT_EQ(data.refCount(), 1u);
}

// The address bar's item: in the preview pane a web page's shown path, the
// pending one, or the previewer's location; otherwise a relative status text
// over a page, or what the view says.
TEST_F(PanelPages, CurrentItemInfo_ForTheAddressBar)
{
    CPanelPageTabs::setFileIcons(
        [](const QString &name, bool large) { return QVariant(large ? QString() : name); });
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("shown.htm"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QString text;
    QVariant icon;

    // The list pane: the view answers, unless a relative status text stands
    // over a page with a previewer (given once).
    panel->setStatusText(QStringLiteral("next.html"));
    EXPECT_EQ(panel->GetCurrentItemInfo(&text, &icon), CZR_Panel::ItemPlain) << "page 0 holds no previewer";
    EXPECT_EQ(text, view()->GetLocationText());
    ASSERT_EQ(panel->Navigate(CZR_Panel::NavigateBlank, QString(), 0), 1);
    view()->SelectPage(1);
    ASSERT_EQ(view()->currentPage(), 1);
    // An absolute path is no relative status text, so the view still answers. The relative one
    // that follows is used as the address, and the empty status text afterwards shows that it was
    // used up.
    panel->setStatusText(QStringLiteral("/abs/next.html"));
    EXPECT_EQ(panel->GetCurrentItemInfo(&text, &icon), CZR_Panel::ItemPlain);
    panel->setStatusText(QStringLiteral("next.html"));
    EXPECT_EQ(panel->GetCurrentItemInfo(&text, &icon), CZR_Panel::ItemAddress);
    EXPECT_EQ(text, QStringLiteral("next.html"));
    EXPECT_EQ(icon.toString(), QStringLiteral("xxx.url"));
    EXPECT_TRUE(panel->statusText().isEmpty());

    // The preview pane showing a web page.
    SelectingView::selected = QStringLiteral("/tmp/pending.txt");
    ASSERT_TRUE(panel->UpdatePreview());
    // Entering the preview pane makes it the source of the answer. Its previewer has neither a
    // shown path nor a location yet, so the pending path is given.
    panel->OnPaneActivated(CZR_Panel::PreviewPane, true);
    own()->kind = 1;
    own()->location.clear();
    EXPECT_EQ(panel->GetCurrentItemInfo(&text, &icon), CZR_Panel::ItemAddress);
    EXPECT_EQ(text, QStringLiteral("/tmp/pending.txt"));
    EXPECT_EQ(icon.toString(), QStringLiteral("/tmp/pending.txt"));
    struct Case
    {
        const char *shown;
        const char *location;
        int kind;
        QString text;
        const char *icon;
    };
    // With everything empty the item is plain. A location alone is an address. A shown path is an
    // address when no such file exists, and a path when it names the real file made above.
    const Case cases[] = {
        { "", "", CZR_Panel::ItemPlain, QString(), "" },
        { "", "http://example.org/", CZR_Panel::ItemAddress, QStringLiteral("http://example.org/"),
            "x~x~x~x~x.htm" },
        { "/no/such/page.htm", "", CZR_Panel::ItemAddress, QStringLiteral("/no/such/page.htm"),
            "x~x~x~x~x.htm" },
        { "file", "", CZR_Panel::ItemPath, file, "x~x~x~x~x.htm" },
    };
    for (const Case &c : cases) {
        // The tick opens the pending file, which turns the previewer's kind to 0 and sets its
        // location. Kind and location are therefore written after it, further down in the loop.
        panel->OnPreviewTimer(&frame); // takes the pending path
        const QString shown
            = QLatin1String(c.shown) == QLatin1String("file") ? file : QString::fromLatin1(c.shown);
        panel->preview().OnLocationChanged(own(), shown);
        own()->kind = 1;
        own()->location = QString::fromLatin1(c.location);
        EXPECT_EQ(panel->GetCurrentItemInfo(&text, &icon), c.kind) << c.shown << " " << c.location;
        EXPECT_EQ(text, c.text) << c.shown;
        EXPECT_EQ(icon.toString(), QString::fromLatin1(c.icon)) << c.shown;
    }
    // Not a web page: the view answers.
    own()->kind = 0;
    EXPECT_EQ(panel->GetCurrentItemInfo(&text, &icon), CZR_Panel::ItemPlain);
    EXPECT_EQ(text, view()->GetLocationText());
    CPanelPageTabs::setFileIcons(nullptr);
}

TEST_F(PanelPages, PanelActivation_ThePreviewPanesPreviewerFollowsWhileThePaneIsShown)
{
    ASSERT_TRUE(own());
    // The previewer hears of activation only when two things hold: the pane is shown, and it is
    // the active pane. The steps below switch on one after the other.
    panel->preview().setPaneShown(false);
    g_calls.clear();
    panel->OnPanelActivated();
    panel->OnPanelDeactivated();
    EXPECT_TRUE(g_calls.isEmpty()) << "a hidden preview pane's previewer is left alone";
    panel->preview().setPaneShown(true);
    panel->OnPanelActivated();
    EXPECT_TRUE(g_calls.isEmpty()) << "only while the preview pane is the active pane";
    panel->OnPaneActivated(CZR_Panel::PreviewPane, true);
    // Cleared after the pane change, which may tell the previewer something itself. Only the
    // panel's own activation is compared.
    g_calls.clear();
    panel->OnPanelActivated();
    panel->OnPanelDeactivated();
    EXPECT_EQ(g_calls, (QStringList { "activate", "deactivate" }));
}

TEST_F(PanelPages, PanelActivation_TheActiveSectionViewFollowsOnceAndOnlyWithAPane)
{
    const int list = CZR_Panel::ListPane;
    ASSERT_TRUE(view()->isActive()) << "the list pane's focus activated it";
    // Cleared because the set-up already activated the view, and SetUp does not reset this list.
    SelectingView::activations.clear();
    panel->OnPanelActivated();
    EXPECT_TRUE(SelectingView::activations.isEmpty()) << "an active view is not activated twice";
    panel->OnPanelDeactivated();
    EXPECT_FALSE(view()->isActive());
    // A second deactivation of a view that is inactive must not reach it. The list at the end
    // holds one entry for leaving and one for coming back.
    panel->OnPanelDeactivated();
    panel->OnPanelActivated();
    EXPECT_TRUE(view()->isActive());
    EXPECT_EQ(SelectingView::activations, (QList<int> { -list, list }));

    // The pane gone (the focus left the panel): the view stays inactive.
    panel->OnPaneActivated(CZR_Panel::ListPane, false);
    ASSERT_FALSE(view()->isActive());
    SelectingView::activations.clear();
    panel->OnPanelActivated();
    EXPECT_FALSE(view()->isActive());
    EXPECT_TRUE(SelectingView::activations.isEmpty());
}

TEST_F(PanelPages, PreviewPane_HiddenItPreviewsNothingShownAgainItPreviewsTheSelection)
{
    ASSERT_TRUE(own());
    SelectingView::selected = QStringLiteral("/tmp/a.txt");
    ASSERT_TRUE(panel->UpdatePreview());
    ASSERT_TRUE(frame.running);
    g_calls.clear();
    // There is no pane 5. The call reports false and changes nothing, so the waiting item is still
    // there for the next step.
    EXPECT_FALSE(panel->HidePane(5));
    // Leaving its cell, the preview pane drops what waited and its previewer
    // is deactivated; with the content kept the document stays.
    EXPECT_TRUE(panel->HidePane(2));
    EXPECT_FALSE(panel->preview().isPaneShown());
    EXPECT_TRUE(panel->pendingPreviewPath().isEmpty());
    EXPECT_FALSE(frame.running);
    EXPECT_EQ(g_calls, (QStringList { "deactivate" }));
    // Hidden, a new selection is not previewed.
    EXPECT_FALSE(panel->UpdatePreview());
    // A tick that arrives late finds nothing waiting, because the selection made while the pane
    // was hidden was not taken up.
    panel->OnPreviewTimer(&frame);
    EXPECT_FALSE(g_calls.contains(QStringLiteral("open /tmp/a.txt")));
    // Without kept content the document is emptied.
    panel->GetPaneWnd(2, true);
    host.preview.keepContent = false;
    g_calls.clear();
    panel->ReleaseView(2);
    EXPECT_FALSE(panel->preview().isPaneShown());
    // The document is emptied first, seen as the "open " entry without a path, and the previewer
    // is deactivated after that.
    EXPECT_EQ(g_calls, (QStringList { "open ", "deactivate" }));
    // Back in a cell: activated, and the selection waits for the timer.
    g_calls.clear();
    SelectingView::selected = QStringLiteral("/tmp/b.txt");
    panel->GetPaneWnd(2, true);
    EXPECT_TRUE(panel->preview().isPaneShown());
    // Only the first entry is fixed: activation has to come before anything else the panel tells
    // the previewer. The selection is not loaded at once but waits as the pending path with the
    // timer running.
    EXPECT_EQ(g_calls.value(0), QStringLiteral("activate"));
    EXPECT_EQ(panel->pendingPreviewPath(), QStringLiteral("/tmp/b.txt"));
    EXPECT_TRUE(frame.running);
    // Shown already, it only hands out its frame.
    g_calls.clear();
    panel->GetPaneWnd(2, true);
    EXPECT_TRUE(g_calls.isEmpty());
}

// The focused preview pane's page takes the web commands while the pane is
// shown; once hidden it takes none, though the pane was the last one focused.
TEST_F(PanelPages, WebCommands_AHiddenPreviewPanesPageIsNoTarget)
{
    ASSERT_TRUE(own());
    panel->GetPaneWnd(2, true);
    panel->OnPaneActivated(CZR_Panel::ListPane, false);
    panel->OnPaneActivated(CZR_Panel::PreviewPane, true);
    ASSERT_EQ(panel->activePreview(), own());
    // The command id reaches the previewer as a web command with its own number and a value of 10,
    // as the expected entry below shows.
    constexpr unsigned zoomIn = 37766;
    const QString zoomed = QStringLiteral("web 4633 10");
    g_calls.clear();
    EXPECT_TRUE(panel->OnCommand(zoomIn, 0));
    EXPECT_TRUE(g_calls.contains(zoomed)) << g_calls.join(QStringLiteral(", ")).toStdString();

    ASSERT_TRUE(panel->HidePane(2));
    // Hiding the pane does not change which pane counts as active. The command therefore has to
    // check that the pane is shown as well, and both its state and its execution must refuse.
    ASSERT_EQ(panel->activePane(), CZR_Panel::PreviewPane);
    g_calls.clear();
    bool enabled = true, checked = true;
    panel->UpdateCommandState(zoomIn, &enabled, &checked);
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(panel->OnCommand(zoomIn, 0));
    EXPECT_FALSE(g_calls.contains(zoomed)) << g_calls.join(QStringLiteral(", ")).toStdString();
}

TEST_F(PanelPages, PreviewPane_EnteringItShowsTheWaitingItemOnlyWithPreviewOnActivation)
{
    ASSERT_TRUE(own());
    struct Case
    {
        const char *name;
        bool onSelect, onActivate, opened;
    };
    // Entering the pane loads the item itself only if preview on activation is set and preview on
    // selection is not. With both set the selection already has the timer, and loading here too
    // would open the item twice.
    const Case cases[] = {
        { "on activation", false, true, true },
        { "neither", false, false, false },
        { "on select waits for the timer", true, true, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        panel->OnPaneActivated(CZR_Panel::ListPane, true);
        host.preview.onSelect = c.onSelect;
        host.preview.onActivate = c.onActivate;
        SelectingView::selected = QStringLiteral("/tmp/chosen.txt");
        panel->UpdatePreview();
        // In all three rows the item is pending before the pane is entered, so the rows differ
        // only in what entering does.
        ASSERT_EQ(panel->pendingPreviewPath(), QStringLiteral("/tmp/chosen.txt"));
        g_calls.clear();
        panel->OnPaneActivated(CZR_Panel::ListPane, false);
        panel->OnPaneActivated(CZR_Panel::PreviewPane, true);
        EXPECT_EQ(g_calls.contains(QStringLiteral("open /tmp/chosen.txt")), c.opened);
        // Opening and waiting exclude each other: an item that was opened is no longer pending,
        // and one that was not opened stays for later.
        EXPECT_EQ(panel->pendingPreviewPath().isEmpty(), c.opened);
        // The pane is left again so that the next row really enters it.
        panel->OnPaneActivated(CZR_Panel::PreviewPane, false);
    }
}

TEST_F(PanelPages, Skins_PaneBordersFollowTheShownSkin)
{
    EXPECT_EQ(panel->GetPaneBorderStyle(CZR_Panel::TreePane), 0u);
    EXPECT_EQ(panel->GetPaneBorderExStyle(CZR_Panel::ListPane), 0u) << "no skin, no border";
    CZRO_Skin skin;
    skin.setObjectGuid(contenttest::guidOf(903));
    // The tree pane a plain border; the list and the preview the sunken edge.
    skin.look().treeBorderStyle = 1;
    skin.look().listBorderStyle = 2;
    host.skins = { &skin };
    panel->OnObjectNotify(cabinet, 1, cabinet, 0, 0);
    ASSERT_EQ(panel->looks().shownSkin(), &skin);
    EXPECT_EQ(panel->GetPaneBorderStyle(CZR_Panel::TreePane), BorderStyleToWindowStyle(1));
    EXPECT_EQ(panel->GetPaneBorderExStyle(CZR_Panel::TreePane), BorderStyleToExStyle(1));
    // Both panes take the list's border style, while the tree pane has its own.
    for (int pane : { int(CZR_Panel::ListPane), int(CZR_Panel::PreviewPane) }) {
        EXPECT_EQ(panel->GetPaneBorderStyle(pane), BorderStyleToWindowStyle(2));
        EXPECT_EQ(panel->GetPaneBorderExStyle(pane), BorderStyleToExStyle(2));
    }
    // If both styles mapped to the same window style, the checks above would pass with the panes
    // mixed up.
    EXPECT_NE(BorderStyleToWindowStyle(1), BorderStyleToWindowStyle(2)) << "the cases tell the panes apart";
    // The skin ends with this test while the panel lives on, so the host forgets it and closing
    // the cabinet takes the panel off its list.
    host.skins.clear();
    panel->CloseCabinet();
}

// A section whose link is kept in placeholder form (the program's drive on
// Linux is "/", so every path can take one) shows the real path in the list
// caption, not the placeholder.
TEST_F(PanelPages, APlaceholderLinkShowsTheRealPathInTheListCaption)
{
    panel->settings().captionItemList = 1;
    content().desktopLoading = [] { return false; };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("notes.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    CZRO_Section *section = view()->section();
    ASSERT_TRUE(section);
    // The temporary id list lives until the end of this statement, so its data is valid during the
    // call.
    ASSERT_TRUE(section->SetLinkFromPidl(pf::shell::listFromPath(QFile::encodeName(file)).data(), false));
    // The precondition of the test: unless the stored text starts with a placeholder, the two
    // checks below would say nothing about resolving one.
    ASSERT_TRUE(section->link()->targetText().startsWith(QLatin1Char('%')))
        << section->link()->targetText().toStdString();
    EXPECT_EQ(view()->GetLocationText(), file);
    EXPECT_TRUE(panel->GetPaneCaption(1, false).endsWith(QStringLiteral(" - ") + file))
        << panel->GetPaneCaption(1, false).toStdString();
}

TEST_F(PanelPages, PageTabs_TheListCaptionFollowsThePageShown)
{
    panel->settings().captionItemList = 1;
    // The location the view reports for its own page, taken before any page opens. It is the text
    // expected whenever the shown page has no address.
    const QString own = view()->GetLocationText();
    ASSERT_GT(panel->Navigate(CZR_Panel::NavigateAddress, QStringLiteral("https://example.org/news"), 0), 0);
    ASSERT_GT(panel->Navigate(CZR_Panel::NavigateBlank, QString(), 0), 0);
    struct Case
    {
        int page;
        QString item;
    };
    // The blank page has no address of its own yet: the view's location stands.
    const Case cases[] = { { 1, QStringLiteral("https://example.org/news") }, { 0, own }, { 2, own },
        { 1, QStringLiteral("https://example.org/news") } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page);
        // The blank page's address is emptied in each row, so that the caption has to fall back on
        // the view's location.
        view()->pages()[2]->address.clear();
        const int before = owner.captionChanges;
        view()->SelectPage(c.page);
        EXPECT_EQ(view()->GetPresentItemText(), c.item);
        EXPECT_TRUE(panel->GetPaneCaption(1, false).endsWith(QStringLiteral(" - ") + c.item))
            << panel->GetPaneCaption(1, false).toStdString();
        EXPECT_GT(owner.captionChanges, before) << "the address bar is asked to follow";
    }
    // Choosing the page already shown asks nothing.
    const int before = owner.captionChanges;
    view()->SelectPage(1);
    EXPECT_EQ(owner.captionChanges, before);
}

// Search pages: "Search" tabs of type 2 where the Search Manager says, the
// window going with the tab, and a lower simultaneous count closing the
// pages shown least recently.
TEST_F(PanelPages, SearchPages_OpenWhereTheManagerSaysAndALowerCountClosesExtras)
{
    CZRO_SearchManager manager { vrtest::unpromptedServices() };
    host.search = &manager;
    // The panel outlives this test body (the fixture ends it): it must not meet the manager then.
    const auto forgetManager = qScopeGuard([&] { host.search = nullptr; });
    int made = 0, destroyed = 0;
    std::vector<CSearchPage *> pages;
    // The maker also checks what it is told: every page in this test is opened with kind 0 and the
    // same text.
    CPanelPageTabs::setSearchPageMaker([&](CSearchPage *page, QWidget *, int kind, const QString &text) {
        EXPECT_EQ(kind, 0);
        EXPECT_EQ(text, QStringLiteral("velunor"));
        page->AddRef();
        pages.push_back(page);
        ++made;
        CZR_Panel::SearchPageWindow w;
        w.window = reinterpret_cast<QWidget *>(quintptr(0x1000 * made));
        w.destroy = [&destroyed, page] {
            ++destroyed;
            page->Release();
        };
        return w;
    });
    auto searchPages = [&] {
        int n = 0;
        for (const auto &p : view()->pages())
            n += p->pageType == 2;
        return n;
    };
    for (int i = 0; i < 4; ++i)
        ASSERT_GE(panel->OpenSearchPage(QStringLiteral("velunor"), 0), 1) << i;
    EXPECT_EQ(searchPages(), 4);
    EXPECT_EQ(view()->pages().back()->title, QStringLiteral("Search"));
    EXPECT_EQ(view()->pages().back()->address, QStringLiteral("Velunor Desktop Search"));
    EXPECT_EQ(view()->GetPresentItemText(), QStringLiteral("Velunor Desktop Search Page"))
        << "shown, it is named";
    EXPECT_EQ(panel->pageTabs().currentSearchPage(), pages.back());
    // No options are applied yet and the new page went to the end, so its index is the number of
    // pages less one.
    EXPECT_EQ(panel->pageTabs().FindSearchPage(pages.back()), int(view()->pages().size()) - 1);

    manager.ApplyOptions({ 1, 4, 500, 1, 1 });
    ASSERT_EQ(panel->OpenSearchPage(QStringLiteral("velunor"), 0), 1) << "first page: position 1";
    // Four pages were open and four are allowed, so the fifth opens and one old page goes. Its
    // window is destroyed with it, which is the first call counted.
    EXPECT_EQ(searchPages(), 4) << "a fifth closes the one shown least recently";
    EXPECT_EQ(destroyed, 1);

    // The hook carries a changed count from the manager to the panel. Lowering it from 4 to 2
    // closes two more pages at once and brings the destroyed windows to 3.
    manager.setSearchCountHook([&](int count) { panel->pageTabs().SetSearchPageLimit(count); });
    manager.ApplyOptions({ 1, 2, 500, 1, 1 });
    EXPECT_EQ(searchPages(), 2);
    EXPECT_EQ(destroyed, 3);

    // The page's Close button closes its own tab.
    CSearchPage *shown = pages.back();
    const int before = searchPages();
    EXPECT_EQ(shown->RemoveFromHost(), pf::S_OK);
    EXPECT_EQ(searchPages(), before - 1);
    EXPECT_EQ(panel->pageTabs().FindSearchPage(shown), -1);
    CPanelPageTabs::setSearchPageMaker({});
    // Done inside the test body because the destroy functions count in a local. Removing the maker
    // does not affect them, and in the end each window made has been destroyed once.
    view()->CloseAllPages(false);
    EXPECT_EQ(destroyed, made);
}

// The panel's own reference on a new search page goes on every way out of
// opening it: a window keeps the page with its one reference, a maker that
// makes no window or throws leaves the page with the test's alone.
TEST_F(PanelPages, SearchPages_TheOpeningReferenceGoesOnEveryWayOut)
{
    CZRO_SearchManager manager { vrtest::unpromptedServices() };
    host.search = &manager;
    const auto forgetManager = qScopeGuard([&] { host.search = nullptr; });
    const auto forgetMaker = qScopeGuard([] { CPanelPageTabs::setSearchPageMaker({}); });
    const struct
    {
        const char *name;
        bool window;
        bool throws;
        int held; // the references after opening, the test's included
    } rows[] = { { "shown", true, false, 2 }, { "no window", false, false, 1 },
        { "maker throws", false, true, 1 } };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        pf::ComPtr<CSearchPage> seen;
        CPanelPageTabs::setSearchPageMaker([&](CSearchPage *page, QWidget *, int, const QString &) {
            // The test's own reference, taken inside the maker since this is where the page first
            // appears. It keeps the page alive after a refused opening, so that its count can be
            // read.
            seen = pf::ComPtr<CSearchPage>(page);
            if (row.throws)
                throw std::runtime_error("no window");
            CZR_Panel::SearchPageWindow w;
            if (row.window) {
                page->AddRef();
                w.window = reinterpret_cast<QWidget *>(quintptr(0x1000));
                w.destroy = [page] { page->Release(); };
            }
            return w;
        });
        if (row.throws)
            EXPECT_THROW(panel->OpenSearchPage(QStringLiteral("velunor"), 0), std::runtime_error);
        else
            EXPECT_EQ(panel->OpenSearchPage(QStringLiteral("velunor"), 0) >= 1, row.window);
        ASSERT_TRUE(seen);
        // A window gives 2, its own reference and the test's. If the panel kept the one it opened
        // the page with, every row would be one higher.
        EXPECT_EQ(seen->refCount(), row.held);
        if (row.window) {
            // Closing the tab runs the destroy function, which releases the window's reference,
            // and leaves no page behind for the next row.
            ASSERT_TRUE(panel->pageTabs().CloseSearchPage(seen.get()));
            EXPECT_EQ(seen->refCount(), 1) << "the window gave its own back";
        }
    }
}

// "Open Link" of a section result: the messages by link type, and whether
// the search frame offers Open at all.
TEST_F(PanelPages, SectionLinkRefusal_ByLinkType)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("notes.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    CZRO_Drawer *drawer = static_cast<CZRO_Drawer *>(cabinet->children().front());
    struct Row
    {
        const char *name;
        QString target;
        pf::u32 kind;
        int want;
        bool open = false;
    } rows[] = {
        { "folder", dir.path(), LinkKind::Folder, 0, true },
        { "missing folder", dir.path() + QStringLiteral("/gone"), LinkKind::Folder,
            IDS_SEARCH_DIRECTORY_MISSING },
        { "file", file, LinkKind::File, IDS_SEARCH_FILE_LINK },
        { "file link naming a folder", dir.path(), LinkKind::File, 0, false },
        { "alias folder", dir.path(), LinkKind::AliasFolder, 0, true },
        { "archive", file + QStringLiteral("/a.zip"), LinkKind::ArchiveFile, IDS_SEARCH_ARCHIVED_LINK },
        { "virtual", QStringLiteral("::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"), LinkKind::VirtualFolder,
            IDS_SEARCH_LINK_NOT_FOLDER },
        { "recording", dir.path(), LinkKind::Recording, 0, false },
    };
    for (const Row &r : rows) {
        auto *section = new CZRO_Section(drawer);
        // A private link first, then the target of the row.
        section->SetWebLink(QStringLiteral("http://example.org/"), {}, {}, CGuid(), true);
        ASSERT_TRUE(section->link());
        // This replaces the web target while the link object stays the same, so each row differs
        // only in its target and link type.
        section->link()->SetFromPath(r.target, r.kind);
        QString path;
        EXPECT_EQ(CPanelSearch::SectionLinkRefusal(section, &path), r.want) << r.name;
        EXPECT_EQ(CPanelSearch::SectionOpenAllowed(section), r.open) << r.name;
        // Each section is made under the cabinet's first drawer and deleted within its row, so the
        // rows do not affect each other.
        CZRO_BaseObject::deleteOwned(section);
    }
    auto *web = new CZRO_Section(drawer);
    web->SetWebLink(QStringLiteral("http://example.org/x"), {}, {}, CGuid(), true);
    QString path;
    EXPECT_EQ(CPanelSearch::SectionLinkRefusal(web, &path), 0);
    EXPECT_TRUE(CPanelSearch::SectionOpenAllowed(web));
    // For a web link the path returned is the address itself.
    EXPECT_EQ(path, QStringLiteral("http://example.org/x"));
    CZRO_BaseObject::deleteOwned(web);
}

// A virtual target is no page tab unless it lies inside an archive; then Open
// goes by its list, as far as the list would open.
TEST_F(PanelPages, SectionLinkRefusal_AVirtualTargetOnlyOpensInsideAnArchive)
{
    QTemporaryDir dir;
    const pf::shell::IdList folder = pf::shell::listFromPath(QFile::encodeName(dir.path()));
    // One hand-made list entry: 2 length bytes, the 8 characters "ZR_01.00" and the 5 of "inner"
    // make 15 bytes, and that number goes into the first byte with the second left at 0. The two
    // zero bytes added afterwards end the list and are not part of the length.
    QByteArray entry(2, '\0');
    entry += "ZR_01.00";
    entry += "inner";
    entry[0] = char(entry.size());
    entry += QByteArray(2, '\0');
    const pf::shell::IdList inside
        = folder.concat(pf::shell::IdList::copyOf(reinterpret_cast<const pf::u8 *>(entry.constData())));
    CZRO_Drawer *drawer = static_cast<CZRO_Drawer *>(cabinet->children().front());
    // What the test for opening does: absent, answering no, or answering yes.
    enum Opens { NoTest, Refuses, Accepts };
    struct Row
    {
        const char *name;
        const pf::shell::IdList *list;
        Opens opens;
        int want;
        bool open;
    } rows[] = {
        { "plain folder list", &folder, Accepts, IDS_SEARCH_LINK_NOT_FOLDER, false },
        { "inside an archive, list opens", &inside, Accepts, 0, true },
        { "inside an archive, list refused", &inside, Refuses, 0, false },
        { "inside an archive, nothing to ask", &inside, NoTest, 0, false },
    };
    for (const Row &r : rows) {
        auto *section = new CZRO_Section(drawer);
        section->SetWebLink(QStringLiteral("http://example.org/"), {}, {}, CGuid(), true);
        ASSERT_TRUE(section->link());
        ASSERT_TRUE(section->link()->SetFromItemIdList(
            r.list->data(), LinkKind::VirtualFolder, QStringLiteral("entry")))
            << r.name;
        std::vector<QByteArray> asked;
        // Left empty for NoTest, which stands for a caller with nothing to ask. Open is then not
        // offered, even inside an archive.
        std::function<bool(const pf::shell::IdList &)> opens;
        if (r.opens != NoTest)
            opens = [&asked, &r](const pf::shell::IdList &list) {
                asked.push_back(list.toByteArray());
                return r.opens == Accepts;
            };
        QString path;
        // Being inside an archive removes the message; whether Open is offered then depends on the
        // answer about the list. A plain folder list keeps the message even though its test would
        // accept.
        EXPECT_EQ(CPanelSearch::SectionLinkRefusal(section, &path), r.want) << r.name;
        EXPECT_EQ(CPanelSearch::SectionOpenAllowed(section, opens), r.open) << r.name;
        if (r.want == 0 && r.opens != NoTest) {
            // Asked exactly once per link, and with the complete list including the folder part,
            // so the answer is about the item the link really names.
            ASSERT_EQ(asked.size(), 1u) << r.name;
            EXPECT_EQ(asked[0], r.list->toByteArray()) << r.name << ": the link's own list is asked";
        }
        CZRO_BaseObject::deleteOwned(section);
    }
}
