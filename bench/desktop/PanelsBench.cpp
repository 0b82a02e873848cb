// The panels' speed with real windows (offscreen): showing a cabinet of 30
// drawers of 30 sections in a panel, and a desktop of 10,800 sections (12
// such cabinets) shown in both panels from the moment its content exists.
//   bin/panels_bench [repeats]
// Prints the median and the worst time of each in milliseconds.

#include "bench/support/BenchServices.h"
#include "desktop/app/DesktopManagerDocument.h"
#include "desktop/app/ZR_MainFrame.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/panels/ZR_PanelApp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Each repeat builds a new frame, document and content, so no run profits from windows made by an
// earlier one. The content is complete and the frame already visible before the clock starts;
// ShowPanels is timed first, and the panel it leaves behind is then told to show another cabinet.
// The two series are summarised at the end.
CGuid newGuid()
{
    CGuid g;
    g.Init(1);
    return g;
}

// The cabinet is inserted explicitly, while drawers and sections receive their parent in the
// constructor. One call makes 30 x 30 = 900 sections, so the twelve calls in main give 10,800.
CZRO_Cabinet *addCabinet(CZRO_CabinetManager *cabinets, int number)
{
    auto *cabinet = new CZRO_Cabinet;
    cabinet->setObjectGuid(newGuid());
    cabinet->SetName(QStringLiteral("Cabinet %1").arg(number), true);
    cabinets->AddChild(cabinet, INSERT_LAST);
    for (int d = 0; d < 30; ++d) {
        auto *drawer = new CZRO_Drawer(cabinet);
        drawer->setObjectGuid(newGuid());
        drawer->SetName(QStringLiteral("Drawer %1").arg(d + 1), true);
        for (int s = 0; s < 30; ++s) {
            auto *section = new CZRO_Section(drawer);
            section->setObjectGuid(newGuid());
            section->SetName(QStringLiteral("Section %1-%2").arg(d + 1).arg(s + 1), true);
            section->SetWebLink(QStringLiteral("https://example.org/%1/%2/%3").arg(number).arg(d).arg(s), {},
                {}, CGuid(), true);
        }
    }
    return cabinet;
}

// Takes the vector by value, so sorting leaves the caller's order alone. It must not be empty. For
// an even count the upper middle value is printed: of 4 times, the third smallest.
void report(const char *what, std::vector<double> times, double limit)
{
    std::sort(times.begin(), times.end());
    std::printf("%s: median %.1f ms, worst %.1f ms (target under %.0f ms)\n", what, times[times.size() / 2],
        times.back(), limit);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    // The lower bound of 1 keeps both vectors non-empty for report.
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    std::vector<double> show, open;
    for (int r = 0; r < repeats; ++r) {
        // Declared before the document, which receives its address, so the frame is destroyed
        // after it.
        CZR_MainFrame frame(nullptr);
        CDesktopManagerDocument doc(nullptr, &frame, bench::printingServices());
        CZRO_DesktopManager *dm = doc.manager();
        CZRO_CabinetManager *cabinets = dm->GetCabinetManager();
        cabinets->Clear(nullptr);
        std::vector<CZRO_Cabinet *> made;
        for (int c = 0; c < 12; ++c)
            made.push_back(addCabinet(cabinets, c + 1));
        frame.resize(1200, 900);
        frame.show();
        QElapsedTimer t;
        t.start();
        dm->panelSide().ShowPanels();
        // Events posted by ShowPanels are handled inside the timing, so the work it defers counts
        // too.
        QApplication::processEvents();
        open.push_back(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        // Index 1 is the cabinet named "Cabinet 2".
        dm->firstPanel()->ShowCabinet(made[1], 10, 10);
        QApplication::processEvents();
        show.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    report("ShowCabinet, 30 drawers of 30 sections", show, 250);
    report("desktop of 10,800 sections to its panels", open, 1500);
    return 0;
}
