// The import wizard's pages on a large file (offscreen): a desktop of 10,000
// sections in 10 cabinets of 10 drawers of 100 sections, exported by the
// engine, then read on the loading page of a second, empty desktop. Times the
// load, filling the cabinet page and toggling a cabinet of 1,000 sections.
//   bin/import_ui_bench [repeats]
// Prints medians in milliseconds against their targets.

#include "bench/support/BenchServices.h"
#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_LinkManager.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/controls/CtrlImageListBox.h"
#include "desktop/exchange/ExportRun.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"
#include "desktop/exchange/ui/ImportSelectionPages.h"
#include "desktop/exchange/ui/ImportWizardPages.h"
#include "desktop/looks/ZRO_SkinManager.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/search/ZRO_FilterManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Takes its samples by value, so sorting leaves the caller's vector in its original order. It
// needs at least one sample, and for an even count it returns the upper middle one.
double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Takes one sample in milliseconds. The event pass is inside the timed part, so painting and
// layout posted by run() count too.
double timeMs(const std::function<void()> &run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    QApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}

CGuid newGuid()
{
    CGuid g;
    g.Init(1);
    return g;
}

// One complete desktop: the managers, images and bitmaps that an export or import works on. It
// owns all of them, and its destructor deletes the three managers before the images and bitmaps,
// which are members, are destroyed.
struct Stores
{
    Stores() { images.Create(16, 16, 32, 32, 33, 0, 10); }
    ~Stores()
    {
        CZRO_BaseObject::deleteOwned(cabinets);
        CZRO_BaseObject::deleteOwned(skins);
        CZRO_BaseObject::deleteOwned(filters);
    }
    // Returns borrowed pointers into this object, so the result must not be used after the Stores
    // is gone. The callback given here does nothing.
    ExchangeDesktop desktop()
    {
        return { cabinets, skins, filters, &images, &bitmaps,
            [](CZR_Images *, CZR_BMPManager *, CZRO_SkinManager *) {}, {}, {}, {} };
    }
    CZRO_CabinetManager *cabinets = new CZRO_CabinetManager(bench::printingServices());
    CZRO_SkinManager *skins = new CZRO_SkinManager(bench::printingServices());
    CZRO_FilterManager *filters = new CZRO_FilterManager(bench::printingServices());
    CZR_Images images;
    CZR_BMPManager bitmaps { bench::printingServices() };
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    auto *links = new CZRO_LinkManager(bench::printingServices());
    contentServices().linkManager = links;
    QTemporaryDir dir;
    // The export writes this file and every load reads it. It sits in the temporary directory,
    // which is removed when dir goes out of scope.
    const QString path = dir.filePath(QStringLiteral("large.zrx"));
    {
        // The block destroys the source desktop before any load is timed, so the objects it held
        // are not in memory beside the loaded ones.
        Stores source;
        // Numbers the sections from 0 to 9,999 across all drawers, which keeps each name and link
        // distinct.
        int made = 0;
        for (int c = 0; c < 10; ++c) {
            auto *cabinet = new CZRO_Cabinet(source.cabinets);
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
        CExportTemplate t;
        t.setDesktop(source.desktop());
        // This template works without a manager, unlike the working templates of the import loop,
        // which belong to one.
        t.AttachToManager(nullptr);
        t.SyncWithDesktop();
        // Checks the tree from its root, so that all the sections are exported. The count of
        // 10,000 tested after each load depends on this.
        t.root()->SetChecked(true, CExpImpNode::AllLeaves, false);
        t.saveAsFile = 1;
        t.copyToDestinationList = 0;
        t.exportPath = path;
        // Serves only to lend its prompts to the host, so it is declared first and outlives the
        // run.
        CZRO_ExportImportManager quiet { bench::printingServices() };
        ExportRunHost host { quiet.prompts() };
        // Any result but 1 ends the program with code 2, which keeps a failed setup apart from a
        // missed target, code 1. The export itself is not timed.
        if (CExportRun(t, host).Export(nullptr) != 1) {
            std::printf("the export of the large desktop failed\n");
            return 2;
        }
    }
    // One target serves all the repeats. The loop runs just the loading and cabinet pages on it,
    // with no import step.
    Stores target;
    std::vector<double> loads, fills;
    double toggle = 0;
    for (int i = 0; i < repeats; ++i) {
        // A new manager each time gives every load its own working template, so nothing read in an
        // earlier round is left in it.
        CZRO_ExportImportManager manager { bench::printingServices() };
        manager.setDesktop(target.desktop());
        // The path has to be in the template before the loading page is opened and told to load.
        manager.workingImportTemplate().exportPath = path;
        CWP_I_03_LoadFile load;
        load.m_pManager = &manager;
        load.OnInitDialog();
        loads.push_back(timeMs([&] { load.Load(); }));
        const int sections = manager.workingImportTemplate().CountObjects(ExchangeKind::Sections, false);
        // Checked before the load time can be reported, since a partial read would look fast while
        // measuring less work.
        if (sections != 10000) {
            std::printf("the loading page read %d sections, not 10,000\n", sections);
            return 2;
        }
        CWP_I_09_SelCabinets page;
        page.m_pManager = &manager;
        page.resize(640, 480);
        // Filling covers OnInitDialog, show and the event pass in timeMs, but not the page's
        // construction or resizing.
        fills.push_back(timeMs([&] {
            page.OnInitDialog();
            page.show();
        }));
        // Only the last page is toggled, once it has been filled. With 5 repeats this takes 11
        // samples, always on the first top-level row.
        if (i == repeats - 1) {
            std::vector<double> toggles;
            for (int n = 0; n < repeats * 2 + 1; ++n)
                toggles.push_back(timeMs([&] { page.ToggleRow(page.tree()->topLevelItem(0)); }));
            toggle = median(toggles);
        }
    }
    const double load = median(loads), fill = median(fills);
    std::printf("import wizard pages, a file of 10,000 sections, median of %d (milliseconds)\n", repeats);
    std::printf("  loading page                        %8.1f  (target < 2000)\n", load);
    std::printf("  cabinet page filled                 %8.1f  (target < 500)\n", fill);
    std::printf("  a cabinet of 1,000 sections toggled %8.1f  (target < 100)\n", toggle);
    // A median equal to its limit counts as a miss, because the comparisons are strict.
    const bool met = load < 2000 && fill < 500 && toggle < 100;
    std::printf("%s\n", met ? "all targets met" : "a target missed");
    contentServices().linkManager = nullptr;
    CZRO_BaseObject::deleteOwned(links);
    return met ? 0 : 1;
}
