// The export wizard's pages on a large desktop (offscreen): 10,000 sections
// in 10 cabinets of 10 drawers of 100 sections. Times filling the cabinet
// page, toggling a cabinet of 1,000 sections on it, and switching the expert
// page's tabs (the first visit of a tab builds its panel; later visits only
// bring it up to date).
//   bin/exchange_ui_bench [repeats]
// Prints medians in milliseconds against their targets.

#include "bench/support/BenchServices.h"
#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_LinkManager.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/controls/CtrlImageListBox.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"
#include "desktop/exchange/ui/ExportSettingsPage.h"
#include "desktop/exchange/ui/ExportWizardPages.h"
#include "desktop/looks/ZRO_SkinManager.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/search/ZRO_FilterManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Times run() the given number of times and returns the median in milliseconds. The sort puts the
// samples in order, and index size / 2 picks the third smallest of 5, or the upper of the two
// middle values for an even count. The number of repeats must be at least 1, or there is no
// element to return.
double medianMs(const std::function<void()> &run, int repeats)
{
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        // Showing and repainting are partly done by posted events, so the queue is emptied before
        // the clock is read. Without this, that work would fall outside the sample.
        QApplication::processEvents();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

CGuid newGuid()
{
    CGuid g;
    g.Init(1);
    return g;
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before the QApplication is constructed, because Qt chooses its platform plugin
    // there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Text that is not a number gives 0 from atoi and is raised to 1, so each median has at least
    // one sample.
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    auto *links = new CZRO_LinkManager(bench::printingServices());
    contentServices().linkManager = links;
    auto *cabinets = new CZRO_CabinetManager(bench::printingServices());
    auto *skins = new CZRO_SkinManager(bench::printingServices());
    auto *filters = new CZRO_FilterManager(bench::printingServices());
    CZR_Images images;
    images.Create(16, 16, 32, 32, 33, 0, 10);
    CZR_BMPManager bitmaps { bench::printingServices() };
    // Runs on across drawers and cabinets, so names and links stay unique: section 5 of drawer 2
    // in cabinet 3, all counted from 0, has made = 3205 and is named "Section 3206".
    int made = 0;
    for (int c = 0; c < 10; ++c) {
        auto *cabinet = new CZRO_Cabinet(cabinets);
        cabinet->setObjectGuid(newGuid());
        cabinet->SetName(QStringLiteral("Cabinet %1").arg(c + 1), true);
        for (int r = 0; r < 10; ++r) {
            auto *drawer = new CZRO_Drawer(cabinet);
            drawer->setObjectGuid(newGuid());
            drawer->SetName(QStringLiteral("Drawer %1").arg(r + 1), true);
            for (int s = 0; s < 100; ++s, ++made) {
                auto *section = new CZRO_Section(drawer);
                section->setObjectGuid(newGuid());
                section->SetName(QStringLiteral("Section %1").arg(made + 1), true);
                section->SetWebLink(QStringLiteral("http://127.0.0.1/page/%1").arg(made), QString(),
                    QString(), CGuid(), true);
            }
        }
    }
    {
        CZRO_ExportImportManager manager { bench::printingServices() };
        // These are borrowed pointers: main creates the stores, and the managers among them are
        // deleted by hand at the end.
        manager.setDesktop({ cabinets, skins, filters, &images, &bitmaps, {}, {}, {}, {} });
        CExportTemplate &working = manager.workingExportTemplate();
        working.setDesktop(manager.desktop());
        working.AttachToManager(&manager);
        // Runs once the template has both its desktop and its manager, and before any page is
        // opened on that manager.
        working.SyncWithDesktop();

        double fill = 0;
        double toggle = 0;
        {
            std::vector<double> fills;
            for (int i = 0; i < repeats; ++i) {
                // Each repeat gets a new page, so a fill never meets rows left by an earlier one.
                // Construction and resizing stay outside the timed part.
                CWP_E_04_SelCabinets page;
                page.m_pManager = &manager;
                page.resize(600, 400);
                QElapsedTimer timer;
                timer.start();
                page.OnInitDialog();
                page.show();
                QApplication::processEvents();
                fills.push_back(double(timer.nsecsElapsed()) / 1e6);
                // Toggling needs a filled page, so it is measured on the last one before it is
                // destroyed. Five repeats give 11 toggles of the first top-level row; the odd
                // count gives the median a true middle sample.
                if (i == repeats - 1)
                    toggle = medianMs([&] { page.ToggleRow(page.tree()->topLevelItem(0)); }, repeats * 2 + 1);
            }
            std::sort(fills.begin(), fills.end());
            fill = fills[fills.size() / 2];
        }
        double firstVisit = 0;
        double later = 0;
        {
            CWP_E_15_Expert expert;
            expert.m_pManager = &manager;
            expert.resize(640, 480);
            expert.OnInitDialog();
            expert.show();
            expert.OnSetActive();
            // Empties the event queue left by opening the page, so that its cost is not charged to
            // the first tab switch.
            QApplication::processEvents();
            QTabWidget *tabs = expert.tabs();
            std::vector<double> first;
            // Starts at 1, as a QTabWidget opens on index 0 unless told otherwise. Each tab is
            // timed with a single run, because only one visit can be the first.
            for (int t = 1; t < tabs->count(); ++t)
                first.push_back(medianMs([&] { tabs->setCurrentIndex(t); }, 1));
            // Sorted for the maximum, not the median: back() is the slowest first visit. This
            // needs at least two tabs.
            std::sort(first.begin(), first.end());
            firstVisit = first.back();
            std::vector<double> again;
            // With four tabs the loop above ends on tab 3, and each round here visits 1, 2, 3, 0,
            // so every step really changes the tab. Selecting the current tab again would do
            // nothing and give a sample near zero.
            for (int round = 0; round < repeats; ++round)
                for (int t = 0; t < tabs->count(); ++t)
                    again.push_back(medianMs([&] { tabs->setCurrentIndex((t + 1) % tabs->count()); }, 1));
            std::sort(again.begin(), again.end());
            later = again[again.size() / 2];
            std::printf("export wizard pages, 10,000 sections, median of %d (milliseconds)\n", repeats);
            std::printf("  cabinet page filled                 %8.1f  (target < 500)\n", fill);
            std::printf("  a cabinet of 1,000 sections toggled %8.1f  (target < 100)\n", toggle);
            std::printf("  expert tab switch, median           %8.1f  (target < 100; slowest %.1f)\n", later,
                again.back());
            std::printf("  expert tab, slowest first visit     %8.1f\n", firstVisit);
            // Only the three medians decide the exit code. The slowest switch and the slowest
            // first visit are printed for information.
            const bool met = fill < 500 && toggle < 100 && later < 100;
            std::printf("%s\n", met ? "all targets met" : "a target missed");
            CZRO_BaseObject::deleteOwned(cabinets);
            CZRO_BaseObject::deleteOwned(skins);
            CZRO_BaseObject::deleteOwned(filters);
            // The shared pointer is cleared before the link manager is deleted, so the services
            // never hold a dangling one. The cabinets went earlier, while the link manager still
            // existed.
            contentServices().linkManager = nullptr;
            CZRO_BaseObject::deleteOwned(links);
            return met ? 0 : 1;
        }
    }
}
