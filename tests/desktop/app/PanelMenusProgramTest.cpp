// The panel's context menus in the running program, asked for as the user
// asks: a right click (a press and release of the right button sent to the
// main window) on a drawer tab, on a section tab of the bottom strip and on
// a pane's caption shows the panel's menu for what was hit.

#include "tests/support/GTestQt.h"

#include "tests/desktop/app/ProgramFixture.h"
#include "tests/support/WaitFor.h"

#include "desktop/app/DesktopApp.h"
#include "desktop/app/DesktopManagerDocument.h"
#include "desktop/app/ZR_MainFrame.h"
#include "desktop/controls/CtrlPeTab2D.h"
#include "desktop/controls/CtrlSplitter.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/panels/ui/PanelTabControl.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/menu/Menu.h"

#include <QTest>
#include <QWindow>

using namespace pf::ui;

namespace {

class PanelMenusProgram : public WholeProgramFixture
{
protected:
    void SetUp() override
    {
        WholeProgramFixture::SetUp();
        scope = std::make_unique<ModalResponderScope>([](const ModalRequest &) { return 0; });
        CDesktopManagerDocument *doc = nullptr;
        ASSERT_NO_FATAL_FAILURE(startWholeProgram(&app, &doc));
        frame = app->mainFrame();
        dm = doc->manager();
        setPopupTracker([this](const Menu &menu, pf::u32, int, int, QWidget *) {
            QStringList texts;
            for (int i = 0; i < menu.count(); ++i)
                if (!menu.itemAt(i)->isSeparator())
                    texts << menu.itemAt(i)->text.section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
            shown.push_back(texts);
            return 0u;
        });
    }
    void TearDown() override
    {
        setPopupTracker(nullptr);
        WholeProgramFixture::TearDown();
    }

    // A right click at a point of the screen, through the main window.
    void rightClick(QPoint global)
    {
        QWindow *window = frame->windowHandle();
        const QPoint inWindow = window->mapFromGlobal(global);
        QTest::mousePress(window, Qt::RightButton, {}, inWindow);
        QTest::mouseRelease(window, Qt::RightButton, {}, inWindow);
    }

    // A point of the tab control whose hit test gives `area` (2 a drawer
    // tab, 4 a section tab); (-1, -1) when none.
    static QPoint pointOfArea(CCtrlPeTab2D *tabs, int area)
    {
        for (int y = 1; y < tabs->height(); y += 3)
            for (int x = 1; x < tabs->width(); x += 5) {
                int index = -1, hit = 0;
                if (tabs->HitTest(QPoint(x, y), &index, &hit) && (hit & ~0x1000) == area && index == 0)
                    return QPoint(x, y);
            }
        return QPoint(-1, -1);
    }

    CZR_MainFrame *frame = nullptr;
    CZRO_DesktopManager *dm = nullptr;
    std::vector<QStringList> shown;
};

} // namespace

TEST_F(PanelMenusProgram, ARightClickOnADrawerTabASectionTabOrAPaneCaptionShowsThePanelsMenu)
{
    CZR_PanelApp *panel = dm->GetActivePanel();
    ASSERT_NE(panel, nullptr);
    auto *tabs = dynamic_cast<CPanelTabControl *>(panel->listTabs());
    ASSERT_TRUE(tabs && tabs->control());
    CCtrlPeTab2D *strip = tabs->control();
    ASSERT_TRUE(vrtest::waitUntil([&] { return strip->isVisible() && strip->width() > 50; }));
    struct Row
    {
        const char *name;
        int area;
        const char *firstItem;
    };
    const Row rows[] = {
        { "a drawer tab", 2, "Customize Drawer..." },
        { "a section tab of the bottom strip", 4, "Customize Section..." },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QPoint at = pointOfArea(strip, row.area);
        ASSERT_NE(at, QPoint(-1, -1)) << "the strip shows one";
        shown.clear();
        rightClick(strip->mapToGlobal(at));
        ASSERT_TRUE(vrtest::waitUntil([&] { return !shown.empty(); }));
        EXPECT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown.front().value(0), QString::fromLatin1(row.firstItem))
            << shown.front().join(", ").toStdString();
    }
    // The caption of the list pane, drawn by the splitter over the pane.
    auto *splitter = frame->findChild<CCtrlSplitter *>();
    ASSERT_NE(splitter, nullptr);
    QPoint caption(-1, -1);
    for (int y = 0; y < splitter->height() && caption.x() < 0; y += 2)
        for (int x = 0; x < splitter->width(); x += 4) {
            const int code = splitter->HitTest(x, y);
            if (code >= 256 && code < 256 + 4) {
                caption = splitter->mapClientToGlobal(QPoint(x, y));
                break;
            }
        }
    ASSERT_NE(caption, QPoint(-1, -1)) << "a pane shows its caption";
    shown.clear();
    rightClick(caption);
    ASSERT_TRUE(vrtest::waitUntil([&] { return !shown.empty(); }));
    EXPECT_TRUE(shown.front().contains(QStringLiteral("New Section...")))
        << shown.front().join(", ").toStdString();
}
