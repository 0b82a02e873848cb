// Saving and loading a desktop full of real content through the manager
// streams: 128 cabinets of 30 drawers of 30 sections (or a fraction of
// them), the sections' targets mixed (folders shared by many sections,
// placeholder paths, web addresses of their own, web addresses that many
// share). Each size runs in a child process so that its peak memory is its
// own. Prints save and load time, file size and peak memory.
//
//   bin/content_save_load_bench [eighths ...]     (default: 1 2 4 8)
//   VR_BENCH_KEEP=FOLDER keeps the desktops made, as Content<eighths>.zrd.

#include "bench/support/BenchDesktopFile.h"
#include "bench/support/BenchServices.h"
#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/pidl/PidlHelpers.h"
#include "platform/shell/SpecialFolders.h"
#include "tests/support/TestCommandUi.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// WithTestCommandUi comes first among the bases so that commandUi is already built when its hooks
// are passed to the manager's constructor, and outlives the manager on destruction.
class Desktop : private WithTestCommandUi, public CZRO_DesktopManager
{
public:
    Desktop()
        : CZRO_DesktopManager(nullptr, nullptr, bench::printingServices(), commandUi.hooks())
    {
        CreateManagers(nullptr, nullptr, 2);
        ClearManagers(ClearCabinets, nullptr);
    }
    ~Desktop() override { DestroyManagers(); }

    // Sections are the third level, so the child counts of the drawers are added up. A full
    // desktop gives 128 * 30 * 30 = 115,200.
    int sectionCount() const
    {
        int n = 0;
        for (const CZRO_BaseObject *c : GetCabinetManager()->children())
            for (const CZRO_BaseObject *d : c->children())
                n += int(d->children().size());
        return n;
    }
};

// Only the number of cabinets scales with eighths; each always gets 30 drawers of 30 sections. The
// same arguments give the same names and targets, while the GUIDs are set up anew for each object.
void fill(Desktop &desktop, int eighths, const QStringList &folders)
{
    CZRO_CabinetManager *cabinets = desktop.GetCabinetManager();
    // Multiplying before dividing keeps the fraction: 1 gives 128 / 8 = 16 cabinets, or 14,400
    // sections. Zero gives an empty desktop.
    const int cabinetCount = 128 * eighths / 8;
    int serial = 0;
    for (int c = 0; c < cabinetCount; ++c) {
        auto *cabinet = new CZRO_Cabinet;
        CGuid guid;
        guid.Init(1);
        cabinet->setObjectGuid(guid);
        cabinet->SetName(QStringLiteral("Cabinet %1").arg(c), true);
        cabinets->AddChild(cabinet, INSERT_LAST);
        for (int d = 0; d < 30; ++d) {
            auto *drawer = new CZRO_Drawer(cabinet);
            guid.Init(1);
            drawer->setObjectGuid(guid);
            drawer->SetName(QStringLiteral("Drawer %1").arg(d), true);
            for (int s = 0; s < 30; ++s, ++serial) {
                // The last argument is true for just one section, the first of the first drawer in
                // the first cabinet.
                auto *section = new CZRO_Section(drawer, false, c == 0 && d == 0 && s == 0);
                guid.Init(1);
                section->setObjectGuid(guid);
                section->SetName(QStringLiteral("Section %1").arg(s), true);
                // The serial runs on across drawers and cabinets, so each of the four kinds of
                // target gets a quarter of the sections.
                switch (serial % 4) {
                case 0: {
                    // Serials here are multiples of 4, so with 64 folders the index takes the
                    // values 0, 4, ... 60: 16 folders, each shared by many sections.
                    const IdList list = PidlFromPath(folders[serial % folders.size()]);
                    section->SetLinkFromPidl(list.data(), true);
                    break;
                }
                case 1: {
                    // arg replaces only %1, so %PERSONAL% stays in the path as a placeholder.
                    // Serials 1, 5, 9 ... modulo 500 give 125 different paths.
                    CZR_Link placed;
                    placed.SetFromPath(
                        QStringLiteral("%PERSONAL%/Reports/%1.txt").arg(serial % 500), LinkKind::AliasFile);
                    section->ShareFrom(&placed);
                    break;
                }
                case 2:
                    // The whole serial is in the address, so no two sections share one.
                    section->SetWebLink(QStringLiteral("http://example.com/page/%1").arg(serial), QString(),
                        QString(), CGuid(), true);
                    break;
                default:
                    // Serials 3, 7, 11 ... modulo 100 give 25 different addresses, shared by all
                    // the sections of this kind.
                    section->SetWebLink(QStringLiteral("http://example.com/shared/%1").arg(serial % 100),
                        QString(), QString(), CGuid(), true);
                    break;
                }
            }
        }
    }
}

// One size, in this process; false on a failure.
bool run(int eighths, const QString &path, const QStringList &folders)
{
    QElapsedTimer timer;
    qint64 saveMs = 0;
    int made = 0;
    {
        // This scope destroys the saved desktop before the loading one is made, so the peak memory
        // never holds both at once. The timer starts after the filling, which is not measured.
        Desktop desktop;
        fill(desktop, eighths, folders);
        made = desktop.sectionCount();
        timer.start();
        if (!benchdesktop::save(desktop, path))
            return false;
        saveMs = timer.elapsed();
    }
    Desktop desktop;
    timer.restart();
    if (!benchdesktop::load(desktop, path))
        return false;
    const qint64 loadMs = timer.elapsed();
    // A load that reports success but brings back another number of sections still fails the run.
    if (desktop.sectionCount() != made) {
        std::fprintf(stderr, "load failed: %d of %d sections\n", desktop.sectionCount(), made);
        return false;
    }
    // VR_BENCH_KEEP=FOLDER keeps each size's desktop there (for a start-up run on it).
    if (const QString keep = qEnvironmentVariable("VR_BENCH_KEEP"); !keep.isEmpty())
        QFile::copy(path, keep + QStringLiteral("/Content%1.zrd").arg(eighths));
    // The line is left without its end: the parent adds the peak memory, known only once this
    // process has exited.
    std::printf("%d/8: %6d sections: save %6lld ms, load %6lld ms, file %10lld bytes", eighths, made,
        static_cast<long long>(saveMs), static_cast<long long>(loadMs),
        static_cast<long long>(QFileInfo(path).size()));
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QStringList folders;
    for (int i = 0; i < 64; ++i) {
        // Made in the parent before any fork, so every size links to the same existing folders.
        folders << dir.filePath(QStringLiteral("folders/f%1").arg(i));
        QDir().mkpath(folders.last());
    }
    QDir().mkpath(pf::shell::specialFolderPath(5, true) + QStringLiteral("/Reports"));
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QString::fromLocal8Bit(argv[i]).toInt();
    if (sizes.isEmpty())
        sizes = { 1, 2, 4, 8 };
    for (int eighths : sizes) {
        // Text still in the buffer at the fork would be copied into the child and printed twice.
        std::fflush(stdout);
        const pid_t child = ::fork();
        if (child == 0) {
            const bool ok
                = run(eighths, dir.filePath(QStringLiteral("content-%1.zrd").arg(eighths)), folders);
            // _exit does not flush stdio, hence this call. It also skips destructors, so the
            // child's copy of the QTemporaryDir does not delete the folder that later sizes still
            // use.
            std::fflush(stdout);
            ::_exit(ok ? 0 : 1);
        }
        int status = 0;
        // wait4 fills in the usage of this one child, whereas the total over all children would
        // carry the largest peak on to later sizes.
        rusage usage {};
        ::wait4(child, &status, 0, &usage);
        // A crash or a failed size ends the whole run, and the remaining sizes are not tried.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return 1;
        std::printf(", peak memory %7ld kB\n", usage.ru_maxrss);
    }
    return 0;
}
