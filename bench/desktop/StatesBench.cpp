// The states on a real desktop (offscreen): 30 cabinets of 30 drawers of 10
// sections, the program's bars with user toolbars added up to 20. Times a history push (a whole
// capture), EqualsLiveDesktop, the State Manager's part with 128 states
// stored and read, and records 10,000 selections, reporting the history's
// length and the memory after 1,000 and after 10,000.
//   bin/states_bench [repeats]
// Prints medians in milliseconds against their targets.

#include "bench/support/BenchSections.h"
#include "bench/support/BenchServices.h"
#include "bench/support/BenchTiming.h"
#include "desktop/app/DesktopManagerDocument.h"
#include "desktop/app/ZR_MainFrame.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/states/ZRO_DesktopState.h"
#include "desktop/states/ZRO_StateHistory.h"
#include "desktop/states/ZRO_StateManager.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "platform/ui/bars/ToolBar.h"
#include "tests/support/HookedCommandUi.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

long residentKb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * 4 : -1;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(3, std::atoi(argv[1])) : 51;

    CZR_MainFrame frame(nullptr);
    CDesktopManagerDocument doc(nullptr, &frame, bench::printingServices());
    CZRO_DesktopManager *dm = doc.manager();
    CZRO_CabinetManager *cabinets = dm->GetCabinetManager();
    cabinets->Clear(nullptr);
    for (int c = 0; c < 30; ++c)
        bench::addCabinet(cabinets, c + 1, 30, 10);
    frame.resize(1200, 900);
    frame.show();
    dm->panelSide().ShowPanels();
    // The program's bars are made once the frame shows.
    QApplication::processEvents();
    // Twenty toolbars: the program's own and user toolbars for the rest, one
    // of them hidden so that the visibility list holds both kinds.
    CZRO_ToolbarManager *toolbars = dm->managers().toolbarManager();
    int barCount = 0;
    for (pf::ui::ToolBar *bar : toolbars->barSet().bars())
        barCount += bar && bar->controlId() != CZRO_ToolbarManager::idMenuBar ? 1 : 0;
    for (int n = 1; barCount < 20; ++n, ++barCount)
        if (pf::ui::ToolBar *bar = toolbars->CreateUserToolBar(QStringLiteral("Bench Bar %1").arg(n)); !bar)
            break;
        else if (n == 1)
            toolbars->barSet().setBarVisible(bar, false);
    QApplication::processEvents();

    // The program's bars and their dock block, as the frame gives them.
    KeepCommandHooks keep(dm->wiring());
    HookedCommandUi hooks(dm->wiring().commandHooks());
    hooks.on.saveFrameDockState = [&frame](int version) { return frame.saveState(version); };
    hooks.on.isFrameVisible = [&frame] { return frame.isVisible(); };
    dm->wiring().setCommandHooks(hooks.hooks());
    CZRO_StateHistory *history = dm->managers().stateHistory();
    history->ResetEventFlags();
    history->SetMaxEntries(50);
    const double push = bench::medianMs([&] { history->PushCurrentState(); }, repeats);
    if (!history->entries().front().state->Capture()) {
        std::printf("the desktop cannot be captured\n");
        return 1;
    }
    std::printf("toolbars: %d (%zu with the menu bar)\n", barCount, toolbars->barSet().bars().size());
    std::printf("history push (whole capture): median %.3f ms (target under 5 ms)\n", push);

    CZRO_DesktopState *state = dm->managers().stateManager()->NewState(INSERT_LAST, nullptr);
    // Every component, the bars' dock layout among them.
    for (pf::i32 &m : state->options().main)
        m = 1;
    for (PanelStateOptions &p : state->options().panel)
        p.SetAll();
    const double capture = bench::medianMs([&] { state->Capture(); }, repeats);
    std::printf("a state of every component captured: median %.3f ms (%zu bars listed, %lld layout bytes)\n",
        capture, state->snapshot().toolbars.size(),
        static_cast<long long>(state->snapshot().toolbarLayout.size()));
    const double equals = bench::medianMs([&] { state->EqualsLiveDesktop(nullptr); }, repeats);
    std::printf("EqualsLiveDesktop: median %.3f ms (target under 5 ms)\n", equals);

    history->Clear(false);
    dm->SetHistoryRecording(true);
    long after1000 = 0;
    for (int i = 0; i < 10000; ++i) {
        history->RecordAction(0xA0000, 0, QStringLiteral("Cabinet %1").arg(i % 30 + 1), nullptr);
        if (i == 999)
            after1000 = residentKb();
    }
    std::printf(
        "10,000 selections: %d entries (maximum %d), resident %ld KB after 1,000, %ld KB after 10,000\n",
        history->entryCount(), history->maxEntries(), after1000, residentKb());

    CZRO_StateManager *states = dm->managers().stateManager();
    while (states->stateCount() < CZRO_StateManager::maxStates)
        states->NewState(INSERT_LAST, nullptr);
    QByteArray stored;
    const double save = bench::medianMs(
        [&] {
            pf::MemFile f;
            pf::Archive ar(&f, pf::Archive::store);
            states->Serialize(ar);
            ar.Close();
            stored = f.Detach();
        },
        std::max(3, repeats / 5));
    const double load = bench::medianMs(
        [&] {
            CZRO_StateManager back { bench::printingServices() };
            pf::MemFile f;
            f.Attach(stored);
            pf::Archive ar(&f, pf::Archive::load);
            back.Serialize(ar);
        },
        std::max(3, repeats / 5));
    std::printf("128 states (%lld bytes): save median %.2f ms, load median %.2f ms (target under 50 ms)\n",
        static_cast<long long>(stored.size()), save, load);
    return 0;
}
