// Saving and loading a whole desktop through the manager streams: a desktop
// of 100 cabinets holding the given number of objects in all, written to a
// new desktop file and read back into a fresh Desktop Manager with
// verification. Prints the times and the file size for 1,000, 10,000 and
// 100,000 objects (or the counts given on the command line).
//
//   bin/desktop_save_load_bench [objects ...]

#include "bench/support/BenchCabinets.h"
#include "desktop/file/DesktopFileStorage.h"
#include "desktop/manager/DesktopStreamTable.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "platform/serial/File.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int cabinetCount = 100;

class BenchDesktop : public BenchDesktopManager
{
public:
    BenchDesktop()
        : BenchDesktopManager(nullptr, nullptr)
    {
        CreateManagers(nullptr, nullptr, 2);
        ClearManagers(ClearCabinets, nullptr);
    }
    ~BenchDesktop() override { DestroyManagers(); }

    void fill(int objects) { BenchDesktopManager::fill(cabinetCount, objects); }

    // Every manager stream; the first code other than 1.
    int streamAll(CDesktopFileStorage *file, bool load)
    {
        int result = 1;
        for (const DesktopStreamRow *row : desktopstreams::saveOrder()) {
            const int code = Stream(row->bit, file, load, true, nullptr);
            if (code != 1 && result == 1)
                result = code;
        }
        return result;
    }
};

bool run(int objects, const QString &path)
{
    QElapsedTimer timer;
    qint64 saveMs = 0;
    {
        BenchDesktop desktop;
        desktop.fill(objects);
        timer.start();
        auto *file = new CDesktopFileStorage;
        if (pf::failed(file->Open(path, true, false)) || !file->WriteVersion()) {
            std::fprintf(stderr, "cannot create %s\n", qPrintable(path));
            delete file;
            return false;
        }
        file->SetCurrentFormat();
        const int code = desktop.streamAll(file, false);
        const bool committed = pf::succeeded(file->Commit(0));
        file->Release();
        saveMs = timer.elapsed();
        if (code != 1 || !committed) {
            std::fprintf(stderr, "save failed: %d\n", code);
            return false;
        }
    }
    BenchDesktop desktop;
    timer.restart();
    auto *file = new CDesktopFileStorage;
    if (pf::failed(file->Open(path, false, true))) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        delete file;
        return false;
    }
    file->CheckVersion();
    const int code = desktop.streamAll(file, true);
    file->Release();
    const qint64 loadMs = timer.elapsed();
    if (code != 1 || desktop.objectCount() != objects) {
        std::fprintf(stderr, "load failed: %d, %d objects\n", code, desktop.objectCount());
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
