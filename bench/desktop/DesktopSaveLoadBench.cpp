// Saving and loading a whole desktop through the manager streams: a desktop
// of 100 cabinets holding the given number of objects in all, written to a
// new desktop file and read back into a fresh Desktop Manager with
// verification. Prints the times and the file size for 1,000, 10,000 and
// 100,000 objects (or the counts given on the command line).
//
//   bin/desktop_save_load_bench [objects ...]

#include "bench/support/BenchCabinets.h"
#include "bench/support/BenchDesktopFile.h"
#include "bench/support/BenchServices.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "platform/serial/File.h"
#include "tests/support/TestCommandUi.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int cabinetCount = 100;

class BenchDesktop : private WithTestCommandUi, public BenchDesktopManager
{
public:
    BenchDesktop()
        : BenchDesktopManager(nullptr, nullptr, bench::printingServices(), commandUi.hooks())
    {
        CreateManagers(nullptr, nullptr, 2);
        ClearManagers(ClearCabinets, nullptr);
    }
    ~BenchDesktop() override { DestroyManagers(); }

    void fill(int objects) { BenchDesktopManager::fill(cabinetCount, objects); }
};

bool run(int objects, const QString &path)
{
    QElapsedTimer timer;
    qint64 saveMs = 0;
    {
        BenchDesktop desktop;
        desktop.fill(objects);
        timer.start();
        if (!benchdesktop::save(desktop, path))
            return false;
        saveMs = timer.elapsed();
    }
    BenchDesktop desktop;
    timer.restart();
    if (!benchdesktop::load(desktop, path))
        return false;
    const qint64 loadMs = timer.elapsed();
    if (desktop.objectCount() != objects) {
        std::fprintf(stderr, "load failed: %d objects\n", desktop.objectCount());
        return false;
    }
    std::printf("%7d objects in %d cabinets: save %5lld ms, load %5lld ms, file %9lld bytes\n", objects,
        cabinetCount, static_cast<long long>(saveMs), static_cast<long long>(loadMs),
        static_cast<long long>(QFileInfo(path).size()));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QList<int> counts;
    for (int i = 1; i < argc; ++i)
        counts << QString::fromLocal8Bit(argv[i]).toInt();
    if (counts.isEmpty())
        counts = { 1000, 10000, 100000 };
    for (int objects : counts) {
        if (!run(objects, dir.filePath(QStringLiteral("bench-%1.zrd").arg(objects))))
            return 1;
    }
    return 0;
}
