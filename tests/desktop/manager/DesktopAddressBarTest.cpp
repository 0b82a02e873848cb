// The address bar following the active panel: a burst of location changes
// ends in one refresh 200 ms after the last, a file: URL shows as its path,
// a web address has its own kind, an address typed over is shown again,
// and a panel that is not the active one starts nothing.

#include "tests/desktop/manager/ManagerTestSupport.h"
#include "tests/support/FakePreviewer.h"
#include "tests/support/HookedCommandUi.h"
#include "tests/support/TestDesktopServices.h"

#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/panels/ZR_PanelView.h"
#include "strings/Commands.h"
#include "tests/support/HookedCommandUi.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

using namespace mgrtest;

namespace {

class LocationView : public CZR_PanelView
{
public:
    using CZR_PanelView::CZR_PanelView;
    QString location;
    QString CurrentFolder(int) const override { return location; }
};

class ViewPanel : public CZR_PanelApp
{
public:
    using CZR_PanelApp::CZR_PanelApp;
    void showView(CZR_PanelView *view) { m_activeView = view; }
    // The preview pane active with the previewer, or the list pane.
    void showPreview(IPreviewer *previewer)
    {
        m_activePane = previewer ? CZR_Panel::PreviewPane : CZR_Panel::ListPane;
        m_activePreview = previewer;
    }
};

// A previewer showing a page (or a document) with its address and title.
class PagePreviewer : public vrtest::FakePreviewerBase
{
public:
    bool web = true;
    QString address = QStringLiteral("https://example.org/news");
    QString title;
    pf::u32 AddRef() override { return 2; }
    pf::u32 Release() override { return 1; }
    int GetActiveViewerType() override { return web ? viewer_type::WebPage : 0; }
    int GetCurrentAddress(char *buffer, int size) override { return copyAddress(address, buffer, size); }
    pf::HResult GetPageTitle(char *buffer, int size) override
    {
        const QByteArray text = title.toUtf8();
        if (text.isEmpty() || size < text.size() + 1)
            return pf::E_FAIL;
        std::memcpy(buffer, text.constData(), size_t(text.size()) + 1);
        return pf::S_OK;
    }
};

class AddressDesktop : public TestDesktopManager
{
public:
    using TestDesktopManager::TestDesktopManager;
    ViewPanel *panel(int i) const { return static_cast<ViewPanel *>(i == 0 ? firstPanel() : secondPanel()); }

protected:
    CZR_PanelApp *NewPanel(CShellBrowserEngine *engine) override
    {
        return new ViewPanel(&panelSide(), engine, services());
    }
};

struct Shown
{
    QString text;
    int kind;
};

class DesktopAddressBar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dm = std::make_unique<AddressDesktop>(services);
        ASSERT_TRUE(dm->CreateManagers(nullptr, nullptr, 2));
        dm->panelSide().ShowPanels();
        view = std::make_unique<LocationView>(dm->panel(0));
        dm->panel(0)->showView(view.get());
        hooks.on.showAddress = [this](const QString &text, int kind) {
            shown.push_back({ text, kind });
            boxText = text;
        };
        hooks.on.addressText = [this] { return boxText; };
        dm->wiring().setCommandHooks(hooks.hooks());
        dm->OnActivatePanel(dm->panel(0));
        waitForRefresh();
        shown.clear();
    }
    void TearDown() override
    {
        dm->panel(0)->showView(nullptr);
        view.reset();
        dm.reset();
    }
    void waitForRefresh() { QTRY_VERIFY_WITH_TIMEOUT(!dm->addressBar().isAddressBarTimerPending(), 2000); }

    TestDesktopServices services;
    HookedCommandUi hooks;
    std::unique_ptr<AddressDesktop> dm;
    std::unique_ptr<LocationView> view;
    std::vector<Shown> shown;
    QString boxText;
};

} // namespace

TEST_F(DesktopAddressBar, BurstOfChangesEndsInOneRefreshAfterTheLast)
{
    ASSERT_EQ(dm->GetActivePanel(), dm->panel(0));
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 5; ++i) {
        view->location = QStringLiteral("/data/%1").arg(i);
        dm->StartAddressBarTimer(dm->panel(0));
        EXPECT_TRUE(dm->addressBar().isAddressBarTimerPending());
        QTest::qWait(40); // the burst's spacing is what is tested: each change comes 40 ms after the last
    }
    EXPECT_TRUE(shown.empty()) << "nothing before the last change has waited 200 ms";
    waitForRefresh();
    EXPECT_GE(clock.elapsed(), 160 + 200 - 20);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("/data/4"));
    EXPECT_EQ(shown[0].kind, 2);
    // The same place again shows nothing new.
    dm->StartAddressBarTimer(nullptr);
    waitForRefresh();
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(DesktopAddressBar, KindsAndFileUrls)
{
    view->location = QStringLiteral("file:///home/me/My%20Docs");
    dm->addressBar().RefreshAddressBar();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("/home/me/My%20Docs"));
    EXPECT_EQ(shown[0].kind, 2);
    view->location = QStringLiteral("https://example.org/");
    dm->addressBar().RefreshAddressBar();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].kind, 3);
    view->location.clear();
    dm->addressBar().RefreshAddressBar();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_TRUE(shown[2].text.isEmpty());
    EXPECT_EQ(shown[2].kind, 1);
}

TEST_F(DesktopAddressBar, AddressTypedOverIsShownAgain)
{
    view->location = QStringLiteral("/srv");
    dm->addressBar().RefreshAddressBar();
    ASSERT_EQ(shown.size(), 1u);
    boxText = QStringLiteral("/sr");
    dm->addressBar().RefreshAddressBar();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, QStringLiteral("/srv"));
}

TEST_F(DesktopAddressBar, OtherPanelStartsNothing)
{
    ASSERT_NE(dm->panel(1), nullptr);
    dm->StartAddressBarTimer(dm->panel(1));
    EXPECT_FALSE(dm->addressBar().isAddressBarTimerPending());
}

// The box drops its icon when the user presses Enter: an address that opens
// shows its place again (icon and all) even when the place stays the same; a
// refused address stays in the box to be mended.
TEST_F(DesktopAddressBar, AnOpenedAddressShowsItsPlaceAgainARefusedOneStays)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    view->location = dir.path();
    dm->addressBar().RefreshAddressBar();
    ASSERT_EQ(shown.size(), 1u);

    struct Case
    {
        QString typed;
        bool reshown;
    };
    for (const Case &c :
        { Case { dir.path(), true }, Case { dir.filePath(QStringLiteral("gone")), false } }) {
        SCOPED_TRACE(c.typed.toStdString());
        shown.clear();
        services.recorder.clear();
        boxText = c.typed;
        dm->OpenAddress(QString(), 2);
        waitForRefresh();
        ASSERT_EQ(shown.size(), c.reshown ? 1u : 0u);
        if (c.reshown) {
            EXPECT_EQ(shown[0].text, dir.path());
            EXPECT_EQ(shown[0].kind, 2);
        } else {
            EXPECT_EQ(boxText, c.typed);
            EXPECT_EQ(services.recorder.textIds(), QList<int> { IDS_CANNOT_FIND_ITEM });
            EXPECT_EQ(services.recorder.last().captionId, IDS_ADDRESS_BAR_ERROR);
        }
    }
}

// What names the location a drag out of the address bar carries: a page the
// preview pane shows is named by its title; otherwise (no title, another
// document, another pane) the section's name, which this view has none of.
TEST_F(DesktopAddressBar, LocationTitleIsThePreviewedPagesTitle)
{
    const struct
    {
        bool preview;
        bool web;
        const char *title;
        const char *named;
    } cases[] = {
        { true, true, "Example News", "Example News" },
        { true, true, "", "" },
        { true, false, "Example News", "" },
        { false, true, "Example News", "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 %2 %3").arg(c.preview).arg(c.web).arg(QLatin1String(c.title)).toStdString());
        PagePreviewer previewer;
        previewer.web = c.web;
        previewer.title = QString::fromUtf8(c.title);
        dm->panel(0)->showPreview(c.preview ? &previewer : nullptr);
        EXPECT_EQ(dm->panel(0)->GetLocationTitle(), QString::fromUtf8(c.named));
        dm->panel(0)->showPreview(nullptr);
    }
}
