/*
 * Gives every test a fresh main window with the manager's bars built into it. SetUp goes from
 * process-wide state (the bar kit, the remembered warnings, the current bitmap store) to the
 * window, then the bars host, then the manager, which gets its content before CreateBars. TearDown
 * takes them down in reverse, because each was built on the one before. The content answers with
 * empty lists except for states, which a test may fill in through stateList, and it records which
 * cabinets were asked for their drawers.
 */
#pragma once
// The Toolbar Manager's bars in a main window, for the page and
// customisation tests: services and content that answer nothing, the
// default bitmap store, the frame with its status bar and the bars host.

#include "tests/support/GTestQt.h"
#include "tests/support/TestDesktopServices.h"

#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/objects/DesktopServices.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "desktop/toolbars/ui/MainFrameBars.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/menu/Menu.h"

#include <QMainWindow>
#include <QStatusBar>
#include <QWidget>

#include <memory>
#include <vector>

namespace barstest {

using Services = TestDesktopServices;

struct Content : IToolbarContent
{
    // Mutable because drawers() is const and still has to log the cabinet it was asked about.
    mutable std::vector<int> drawersAsked;
    std::vector<Object> cabinets() const override { return {}; }
    std::vector<Object> drawers(int cabinet) const override
    {
        drawersAsked.push_back(cabinet);
        return {};
    }
    std::vector<Object> sections(int, int) const override { return {}; }
    std::vector<State> stateList;
    std::vector<State> states() const override { return stateList; }
    bool fillPopup(pf::ui::Menu *, unsigned) override { return false; }
    bool updateCommand(unsigned, bool *, bool *) override { return false; }
    bool insertLink(int, const QString &, const QString &, const QString &, bool) override { return false; }
};

class BarsFrameFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pf::ui::BarKit::reset();
        CToolbarHooks::warnings() = {};
        ASSERT_TRUE(bitmaps.CreateDefaultBitmap());
        CZR_BMPManager::setCurrentStore(&bitmaps);
        frame = std::make_unique<QMainWindow>();
        frame->resize(1000, 700);
        frame->setStatusBar(new QStatusBar(frame.get()));
        frame->setCentralWidget(new QWidget(frame.get()));
        bars = std::make_unique<CMainFrameBars>(frame.get());
        manager = std::make_unique<CZRO_ToolbarManager>(services);
        manager->setContent(&content);
        manager->CreateBars();
        frame->show();
    }
    void TearDown() override
    {
        manager.reset();
        bars.reset();
        frame.reset();
        // The current store is a static pointer to the bitmaps member, so it is cleared before the
        // fixture and that member go away.
        CZR_BMPManager::setCurrentStore(nullptr);
        pf::ui::BarKit::reset();
    }

    CZR_BMPManager bitmaps { vrtest::unpromptedServices() };
    Services services;
    Content content;
    std::unique_ptr<QMainWindow> frame;
    std::unique_ptr<CMainFrameBars> bars;
    std::unique_ptr<CZRO_ToolbarManager> manager;
};

} // namespace barstest
