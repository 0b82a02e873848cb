// The options dialog on a real desktop (offscreen) of 10,000 sections: how
// long "Customize Desktop Settings..." takes until the dialog shows on
// "* Desktop Settings", and each switch to an option node (its capture and
// pages built and shown).
//   bin/options_bench [repeats]
// Prints medians in milliseconds against their targets.

#include "bench/support/BenchShownDesktop.h"
#include "bench/support/BenchTiming.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ui/ContentUi.h"
#include "desktop/content/ui/ZR_ObjectManagerWindow.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/states/OptionNodes.h"
#include "desktop/states/ZRO_DesktopSettings.h"
#include "desktop/states/ui/OptionPages.h"
#include "platform/ui/MessageBoxPrompts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <vector>

// Drives the real options window through the desktop manager's command, as a user's menu choice
// would, and waits on the window's own state to know when to stop the clock. Every repeat opens
// the window, visits the six node types in the order of the array and closes the window again.
// Opening times and switching times are collected separately, and a window or page that never
// appears ends the program with code 1.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    // At least 3 runs are made, so an argument of 1 or one that is not a number still gives 3.
    const int repeats = argc > 1 ? std::max(3, std::atoi(argv[1])) : 11;

    installContentUi();
    static pf::ui::MessageBoxPrompts prompts(QStringLiteral("Velunor Desktop"));
    RegisterOptionPages(prompts);
    bench::editWithModelPages<COptionNode>();
    bench::ShownDesktop desktop;
    CZRO_DesktopManager *dm = desktop.dm;

    // With the default 11 repeats, opens ends with 11 values and switches with 11 x 6 = 66.
    std::vector<double> opens, switches;
    const int nodeTypes[] = { ObjectType::OptionsNode, ObjectType::HistoryOptions, ObjectType::StartupOptions,
        ObjectType::PasswordOptions, ObjectType::LoadSaveOptions, ObjectType::InternetOptions };
    for (int r = 0; r < repeats; ++r) {
        QElapsedTimer t;
        t.start();
        dm->OnCommand(32796, 0);
        auto *window = dynamic_cast<CZR_ObjectManagerWindow *>(dm->GetObjectManager());
        if (!window || !window->dialog()) {
            std::printf("the options dialog did not open\n");
            return 1;
        }
        // A visible dialog is not enough: the selection timer must also have run out, or the
        // pending selection would spill into the first switch timing.
        bench::settle([&] { return window->dialog()->isVisible() && !window->selectionTimer()->isActive(); });
        opens.push_back(double(t.nsecsElapsed()) / 1e6);
        for (int type : nodeTypes) {
            CZRO_BaseObject *node = nullptr;
            // The loop does not stop at a match, so the last child with the type code would win if
            // there were several.
            for (CZRO_BaseObject *child : dm->managers().desktopSettings()->children())
                if (child->GetTypeCode() == type)
                    node = child;
            QElapsedTimer s;
            s.start();
            window->SelectObject(node, false);
            // Done when the node's own page shows.
            auto *option = static_cast<COptionNode *>(node);
            // The page of the previous node can still be active and visible just after the
            // selection, so the wait also asks whether this node's pages own the active page.
            bench::settle([&] {
                CCtrlTab2DDlgPage *page = window->dialog()->GetActivePage();
                return !window->selectionTimer()->isActive() && page && page->isVisible() && option->pages()
                    && option->pages()->owns(page);
            });
            if (!option->pages()) {
                std::printf("node %d showed no pages\n", type);
                return 1;
            }
            switches.push_back(double(s.nsecsElapsed()) / 1e6);
        }
        // Closing and then processing events comes after the last timing, so the teardown is not
        // counted in either figure.
        window->Close();
        QApplication::processEvents();
    }
    std::printf("options dialog opened on \"* Desktop Settings\": median %.1f ms (target under 300 ms)\n",
        bench::median(opens));
    std::printf("node switch (capture, pages built and shown): median %.1f ms, slowest %.1f ms (target under "
                "100 ms)\n",
        bench::median(switches), *std::max_element(switches.begin(), switches.end()));
    return 0;
}
