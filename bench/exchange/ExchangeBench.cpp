// The export and import engine on a large desktop (offscreen): 10,000
// sections in 20 cabinets of 10 drawers, 500 images used by them. Times
// SyncWithDesktop, the export to ".zrx" and the import into an empty desktop
// (load and run), repeats the export and import on 1,000 sections for the
// time per section, and reports the peak memory against the loaded desktop.
//   bin/exchange_bench [repeats]
// Prints medians in milliseconds against their targets.

#include "bench/support/BenchServices.h"
#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_LinkManager.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/exchange/ExportRun.h"
#include "desktop/exchange/ImportTemplate.h"
#include "desktop/looks/ZRO_SkinManager.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/objects/DesktopServices.h"
#include "desktop/search/ZRO_FilterManager.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

// Measures the same export and import on a small and a large desktop, so that the growth per
// section can be judged as well as the absolute times. For each size a source desktop is filled
// and a template synchronised with it, every section is chosen and the file exported; that file is
// then imported into a new desktop per run. All runs share one icon store accessor, whose target
// is switched between source and import desktop. Results are checked along the way, and a failed
// step or a missed target gives exit code 1.
CGuid newGuid()
{
    CGuid g;
    g.Init(1);
    return g;
}

// Shades repeat after 256, so image 256 looks like image 0; the images stay distinct in the store
// through their guids.
QImage solid(int size, int shade)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(qRgb(shade % 256, (shade * 7) % 256, (shade * 13) % 256));
    return image;
}

// The second field of statm is the resident size in pages: 25,600 pages of 4,096 bytes are 100 MB.
// An unreadable file gives 0.
double residentMb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// Linux reports ru_maxrss in kilobytes. It is the highest value since the process began and does
// not fall when memory is freed.
double peakMb()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// One desktop's stores; the icon accessor answers the import's own store
// while an import asks for it.
struct Desktop
{
    Desktop()
    {
        images.Create(16, 16, 32, 32, 33, 0, 10);
        filters->CreateDefaultFilter();
    }
    // The managers are deleted in the body, while images and bitmaps, being members, are destroyed
    // after it and so still exist during the deletion.
    ~Desktop()
    {
        CZRO_BaseObject::deleteOwned(cabinets);
        CZRO_BaseObject::deleteOwned(skins);
        CZRO_BaseObject::deleteOwned(filters);
    }
    // The returned view keeps this object's address and the pointer passed in, so both must
    // outlive it. Calling its accessor with a null icon store switches back to this desktop's own
    // images.
    ExchangeDesktop view(CZR_Images **current)
    {
        return { cabinets, skins, filters, &images, &bitmaps,
            [this, current](CZR_Images *icons, CZR_BMPManager *, CZRO_SkinManager *) {
                *current = icons ? icons : &images;
            },
            {}, {}, {} };
    }

    CZRO_CabinetManager *cabinets = new CZRO_CabinetManager(bench::printingServices());
    CZRO_SkinManager *skins = new CZRO_SkinManager(bench::printingServices());
    CZRO_FilterManager *filters = new CZRO_FilterManager(bench::printingServices());
    CZR_Images images;
    CZR_BMPManager bitmaps { bench::printingServices() };
};

// A cabinet holds 10 x 50 = 500 sections, so 1,000 sections make 2 cabinets and 10,000 make 20.
// Counts that are not a multiple of 500 are cut down: 1,200 gives 2 cabinets and 1,000 sections.
// Below 500 there is one cabinet, whose last drawers may stay empty.
void fill(Desktop &d, int sections, const std::vector<CGuid> &icons)
{
    const int drawersPerCabinet = 10;
    const int sectionsPerDrawer = 50;
    const int cabinets = std::max(1, sections / (drawersPerCabinet * sectionsPerDrawer));
    int made = 0;
    for (int c = 0; c < cabinets; ++c) {
        auto *cabinet = new CZRO_Cabinet(d.cabinets);
        cabinet->setObjectGuid(newGuid());
        cabinet->SetName(QStringLiteral("Cabinet %1").arg(c + 1), true);
        for (int r = 0; r < drawersPerCabinet; ++r) {
            auto *drawer = new CZRO_Drawer(cabinet);
            drawer->setObjectGuid(newGuid());
            drawer->SetName(QStringLiteral("Drawer %1").arg(r + 1), true);
            for (int s = 0; s < sectionsPerDrawer && made < sections; ++s, ++made) {
                auto *section = new CZRO_Section(drawer);
                section->setObjectGuid(newGuid());
                section->SetName(QStringLiteral("Section %1").arg(made + 1), true);
                section->SetWebLink(QStringLiteral("http://127.0.0.1/page/%1").arg(made), QString(),
                    QString(), CGuid(), true);
                // Icons are handed out in turn, so section 501 gets the first of 500 again and
                // every icon is used from 500 sections on. The list must not be empty because of
                // the modulo.
                section->SetIconGuid(icons[size_t(made) % icons.size()]);
            }
        }
    }
}

// Needs at least one repeat, which main ensures. An even count yields the upper of the two middle
// values.
double medianMs(const std::function<void()> &run, int repeats)
{
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Times are medians in milliseconds; both memory values are in MB above the base taken at program
// start. Once ok is false it stays false, and failed names the first step that went wrong.
struct Figures
{
    double sync = 0;
    double exportMs = 0;
    double importMs = 0;
    double loadedMb = 0;
    double peakMb = 0;
    bool ok = true;
    QString failed;
};

Figures measure(int sections, int repeats, double baseMb)
{
    Figures f;
    QTemporaryDir dir;
    CZR_Images *current = nullptr;
    // The accessor holds a reference to the local variable current, so it has to be replaced
    // before this function returns.
    CZRO_BaseObject::SetIconStoreAccessor([&current] { return current; });
    auto source = std::make_unique<Desktop>();
    current = &source->images;
    std::vector<CGuid> icons;
    for (int i = 0; i < 500; ++i) {
        icons.push_back(newGuid());
        source->images.AddIcon(icons.back(), solid(16, i), solid(32, i), nullptr, false);
    }
    fill(*source, sections, icons);
    // Taken before the template exists, so it covers the filled desktop without any export or
    // import data.
    f.loadedMb = residentMb() - baseMb;

    CExportTemplate tmpl;
    tmpl.setDesktop(source->view(&current));
    tmpl.AttachToManager(nullptr);
    // Records a failure without stopping the run; later failures do not overwrite the first name.
    auto expect = [&f](bool ok, const char *what) {
        if (!ok && f.ok)
            f.failed = QString::fromLatin1(what);
        f.ok = ok && f.ok;
    };
    f.sync = medianMs([&] { expect(tmpl.SyncWithDesktop(), "SyncWithDesktop"); }, repeats);
    {
        // Every section chosen, as the cabinet page hands its tree over.
        CExpImpNode chosen(&tmpl, nullptr);
        // The choice is made on a copy of the template's tree and then handed back, which needs
        // the tree that SyncWithDesktop has filled.
        chosen.CopyFrom(*tmpl.root());
        chosen.SetChecked(true, CExpImpNode::AllLeaves, false);
        expect(tmpl.ApplySelectionTree(chosen), "choosing every section");
    }
    tmpl.saveAsFile = 1;
    tmpl.copyToDestinationList = 0;
    tmpl.exportPath = dir.filePath(QStringLiteral("large.zrx"));
    const DesktopServices &services = bench::printingServices();
    ExportRunHost host(services.prompts());
    f.exportMs
        = medianMs([&] { expect(CExportRun(tmpl, host).Export(nullptr) == 1, "the export"); }, repeats);

    f.importMs = medianMs(
        [&] {
            // Declared before the import template, so the desktop outlives the template that holds
            // a view of it.
            Desktop target;
            // Icon lookups must reach the desktop being filled during the import, not the source.
            current = &target.images;
            CImportTemplate imp;
            imp.setDesktop(target.view(&current));
            imp.AttachToManager(nullptr);
            imp.exportPath = tmpl.exportPath;
            expect(imp.LoadImportFile(services, nullptr) == 1, "the load");
            imp.ApplyTemplateRules(nullptr);
            expect(imp.RunImport(services, nullptr) == 1, "the import");
            expect(target.cabinets->children().size() == source->cabinets->children().size(), "the cabinets");
            // All 500 source images are used by sections at both measured sizes, so the same
            // number must arrive.
            expect(target.images.GetImageCount() == 500, "the images");
            imp.Clear();
            // Set back before target is destroyed at the end of the run, otherwise current would
            // point to a dead store.
            current = &source->images;
        },
        repeats);
    f.peakMb = peakMb() - baseMb;
    tmpl.Clear();
    // The source is deleted while the accessor is still installed; the accessor is dropped
    // afterwards.
    source.reset();
    CZRO_BaseObject::SetIconStoreAccessor({});
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // Created before the base memory is read, so the link manager's initial size is not charged to
    // the desktops.
    auto *links = new CZRO_LinkManager(bench::printingServices());
    contentServices().linkManager = links;
    const double baseMb = residentMb();

    // The small size has to come first: the process peak never falls, so a large run before it
    // would show up in the small figures.
    const Figures small = measure(1000, repeats, baseMb);
    const Figures large = measure(10000, repeats, baseMb);
    // Compares milliseconds per section: 2,400 ms for 10,000 is 0.24, 200 ms for 1,000 is 0.20,
    // and the ratio is 1.2, within the limit of 1.3.
    const double exportRatio = (large.exportMs / 10000) / (small.exportMs / 1000);
    const double importRatio = (large.importMs / 10000) / (small.importMs / 1000);
    // The divisor is at least 1 MB, so a loaded size of zero or below cannot spoil the ratio.
    const double memoryRatio = large.peakMb / std::max(1.0, large.loadedMb);
    std::printf("exchange bench, median of %d (milliseconds)\n", repeats);
    std::printf("  SyncWithDesktop, 10,000 sections   %8.1f  (target < 200)\n", large.sync);
    std::printf("  export to .zrx, 10,000 sections    %8.1f  (target < 3000)\n", large.exportMs);
    std::printf("  import into an empty desktop       %8.1f  (target < 3000)\n", large.importMs);
    std::printf("  export, 1,000 sections             %8.1f\n", small.exportMs);
    std::printf("  import, 1,000 sections             %8.1f\n", small.importMs);
    std::printf("  time per section 10,000 / 1,000    export %.2f, import %.2f  (target <= 1.3)\n",
        exportRatio, importRatio);
    std::printf("  memory: loaded desktop %.1f MB, peak %.1f MB, ratio %.2f  (target <= 3)\n", large.loadedMb,
        large.peakMb, memoryRatio);
    const bool met = small.ok && large.ok && large.sync < 200 && large.exportMs < 3000
        && large.importMs < 3000 && exportRatio <= 1.3 && importRatio <= 1.3 && memoryRatio <= 3;
    // When both sizes failed, the small run's step is the one named.
    if (!small.ok || !large.ok)
        std::printf("a run failed: %s\n", qPrintable(small.ok ? large.failed : small.failed));
    else
        std::printf("%s\n", met ? "all targets met" : "a target missed");
    // The shared pointer is cleared before the manager is deleted, so the services do not keep a
    // dangling address.
    contentServices().linkManager = nullptr;
    CZRO_BaseObject::deleteOwned(links);
    return met ? 0 : 1;
}
