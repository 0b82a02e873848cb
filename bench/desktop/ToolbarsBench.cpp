// The bars against their budget: a "ZR Toolbars" record with 64 user
// toolbars of 40 buttons each read back, the bars built from it, under
// 300 ms; the record written as a second figure.
//   bin/toolbars_bench [repeats]
// Each figure is the best of the runs (default 5).

#include "bench/support/BenchServices.h"
#include "bench/support/BenchTiming.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/toolbars/QXHToolbarButton.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "platform/ui/bars/ToolBar.h"

#include <QGuiApplication>

#include <cstdio>

namespace {

// A first manager is filled with user toolbars and written to memory several times; the last
// record is then loaded by a new manager in every read run. Both managers work while the bitmap
// store is set as the current one, so it is installed before them and withdrawn after them.
QByteArray store(CZRO_ToolbarManager &manager)
{
    pf::MemFile file;
    pf::Archive ar(&file, pf::Archive::store);
    manager.Serialize(ar);
    ar.Close();
    return file.Detach();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    CZR_BMPManager bitmaps { bench::printingServices() };
    if (!bitmaps.CreateDefaultBitmap())
        return 2;
    CZR_BMPManager::setCurrentStore(&bitmaps);

    QByteArray record;
    {
        // The block ends this manager's life before reading starts; just the record survives it.
        CZRO_ToolbarManager manager { bench::printingServices() };
        manager.CreateBars();
        for (int i = 0; i < 64; ++i) {
            pf::ui::ToolBar *bar = manager.CreateUserToolBar(QStringLiteral("Bar %1").arg(i));
            // The command numbers repeat after 20, so every bar uses 32769 to 32788 twice.
            for (int b = 0; b < 40; ++b)
                bar->InsertButton(std::make_unique<CQXHToolbarButton>(32769 + unsigned(b % 20), -1));
        }
        const double writeMs = bench::bestMs([&] { record = store(manager); }, repeats);
        std::printf("write \"ZR Toolbars\" (64 x 40 buttons, %lld bytes): %.1f ms\n",
            static_cast<long long>(record.size()), writeMs);
    }
    size_t bars = 0;
    const double readMs = bench::bestMs(
        [&] {
            CZRO_ToolbarManager manager { bench::printingServices() };
            pf::MemFile file;
            file.Attach(record);
            pf::Archive ar(&file, pf::Archive::load);
            manager.Serialize(ar);
            bars = manager.barSet().userToolbars().size();
        },
        repeats);
    std::printf("read it and build the bars: %.1f ms (budget 300 ms), %zu user toolbars\n", readMs, bars);
    // Cleared while bitmaps still exists, so the current store does not point to a destroyed
    // object.
    CZR_BMPManager::setCurrentStore(nullptr);
    // The write time is printed but does not affect the exit code.
    return readMs < 300 && bars == 64 ? 0 : 1;
}
