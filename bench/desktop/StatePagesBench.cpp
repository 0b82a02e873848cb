// A state's pages on a real desktop (offscreen) of 10,000 sections and 128
// states: how long opening the state's properties takes until its first
// page shows, and each switch between its panel pages.
//   bin/state_pages_bench [repeats]
// Prints medians in milliseconds against their targets.

#include "bench/support/BenchShownDesktop.h"
#include "bench/support/BenchTiming.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ui/ContentUi.h"
#include "desktop/content/ui/ZR_ObjectManagerWindow.h"
#include "desktop/controls/CtrlTab2D.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/states/ZRO_DesktopState.h"
#include "desktop/states/ZRO_StateManager.h"
#include "desktop/states/ui/StatePages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// Fills the state manager up to its limit, takes the state in the middle and repeatedly opens its
// properties through the State Manager's window. While that window is open, the tabs of the last
// two rows are selected in turn and timed one by one. This pointer links the page registration to
// the desktop: it stays null until the desktop exists, and the registered callback reads it.
CZRO_StateManager *g_states = nullptr;
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(3, std::atoi(argv[1])) : 11;

    installContentUi();
    // The callback reads g_states when it is called, so registering before the desktop is built is
    // possible, and the later assignment is seen.
    CStatePages::Register([] { return g_states; }, [] { return true; });
    bench::editWithModelPages<CZRO_DesktopState>();
    bench::ShownDesktop desktop;
    CZRO_DesktopManager *dm = desktop.dm;
    g_states = dm->managers().stateManager();
    // The break matters: if NewState returns null the count may no longer grow, and the loop would
    // not end.
    while (g_states->stateCount() < CZRO_StateManager::maxStates)
        if (!g_states->NewState(INSERT_LAST, nullptr))
            break;
    // With 128 states this is index 64.
    CZRO_DesktopState *state = g_states->stateAt(g_states->stateCount() / 2);

    std::vector<double> opens, switches;
    for (int r = 0; r < repeats; ++r) {
        QElapsedTimer t;
        t.start();
        // The clock already runs here, so the figure covers opening the window, selecting the
        // state and showing its first page.
        dm->OnCommand(32776, 0);
        auto *window = dynamic_cast<CZR_ObjectManagerWindow *>(dm->GetObjectManager());
        if (!window || !window->dialog()) {
            std::printf("the State Manager's window did not open\n");
            return 1;
        }
        window->SelectObject(state, true);
        // Ends when the selection timer has run out and the visible active page belongs to this
        // state's pages; another object's page does not count.
        bench::settle([&] {
            CCtrlTab2DDlgPage *page = window->dialog()->GetActivePage();
            return !window->selectionTimer()->isActive() && state->pages() && page && page->isVisible()
                && state->pages()->owns(page);
        });
        opens.push_back(double(t.nsecsElapsed()) / 1e6);
        auto *pages = static_cast<CStatePages *>(state->pages());
        if (!pages) {
            std::printf("the state showed no pages\n");
            return 1;
        }
        CCtrlTab2DDlg *dialog = window->dialog();
        // The panel rows follow the Splitter row; each holds General,
        // Selected, Filters and the two Tabs pages.
        for (int p = 0; p < 2; ++p)
            for (int tab = 0; tab < 5; ++tab) {
                // Counted from the end, so rows in front do not matter: with 5 rows, p = 0 gives
                // row 3 and p = 1 gives row 4.
                const int row = dialog->rowCount() - 2 + p;
                // A row with fewer than five pages is passed over without adding a timing.
                if (tab >= dialog->pageCount(row))
                    continue;
                QElapsedTimer s;
                s.start();
                dialog->container()->SelectTab(row, tab);
                const auto shown = [&] {
                    CCtrlTab2DDlgPage *page = dialog->GetActivePage();
                    return page && page->isVisible() && pages->owns(page);
                };
                bench::settle(shown);
                switches.push_back(double(s.nsecsElapsed()) / 1e6);
                // The same condition is tested again after the wait, so a page that did not show
                // ends the program before any median is printed.
                if (!shown()) {
                    std::printf("a panel page did not show\n");
                    return 1;
                }
            }
        window->Close();
        QApplication::processEvents();
    }
    std::printf(
        "a state's properties opened (10,000 sections, %d states): median %.1f ms (target under 300 ms)\n",
        g_states->stateCount(), bench::median(opens));
    std::printf("switch between panel pages: median %.1f ms, slowest %.1f ms (target under 50 ms)\n",
        bench::median(switches), *std::max_element(switches.begin(), switches.end()));
    return 0;
}
