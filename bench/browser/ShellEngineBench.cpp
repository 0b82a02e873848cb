// Times the shell-namespace engine over a tree under Favorites (a branch
// that lists files, so every file is an item), for tools/shell-engine-bench:
//   shell_engine_bench expand            expands everything: "<ms> <items>"
//   shell_engine_bench changes <script>  expands, watches, runs the script
//                                        (outside changes) and prints the
//                                        ms from its end until the tree is
//                                        current again
//   shell_engine_bench memory            bytes per item, then the heap after
//                                        each of ten refreshes
// The tree is the Favorites folder of the environment's XDG_DATA_HOME.

#include "desktop/browser/ShellBrowserEngine.h"
#include "platform/core/UiThread.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/Shell.h"
#include "platform/shell/SpecialFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QSet>

#include <cstdio>
#include <functional>
#include <malloc.h>

using namespace pf;
using namespace pf::shell;

namespace {

// Adds the blocks glibc maps separately (hblkhd) to those in its arenas (uordblks); without them
// large allocations would be left out of the figures.
size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Gives 0 both when the special folder has no id list and when the tree has no item for it; main
// stops on either.
HTREEITEM favoritesItem(CShellBrowserEngine &e)
{
    const IdList l = specialFolderList(csidl::FAVORITES);
    return l.isNull() ? 0 : e.FindTreeItem(l.data(), true, true, false);
}

// Expands depth first and returns the number of items including the one passed in: a folder with
// three files gives 4. Anything but a file-system folder counts as 1 and is not expanded.
size_t expandAll(CShellBrowserEngine &e, HTREEITEM item)
{
    size_t n = 1;
    const ShellItemData *d = e.tree()->GetItemData(item);
    if (!d || d->kind != KindFileSystemFolder)
        return n;
    e.tree()->Expand(item);
    // Walks a copy of the child list, since the recursive calls expand further items in the same
    // tree during the loop.
    for (HTREEITEM c : std::vector<HTREEITEM>(e.tree()->children(item)))
        n += expandAll(e, c);
    return n;
}

// The last component of the item's path, or an empty string when the list has no path.
QString nameOf(const u8 *list)
{
    const auto p = pathOfList(list);
    return p ? QFile::decodeName(*p).section(QLatin1Char('/'), -1) : QString();
}

// Whether every expanded folder's children are what its folder holds now.
bool isCurrent(CShellBrowserEngine &e, HTREEITEM item, const QHash<QString, QSet<QString>> &disk)
{
    const ShellItemData *d = e.tree()->GetItemData(item);
    // A folder that was never expanded has no shown children to compare, so it counts as current,
    // as does a plain file.
    if (!d || d->kind != KindFileSystemFolder || !e.tree()->WasExpanded(item))
        return true;
    const auto p = pathOfList(d->absolute.data());
    const QString path = p ? QFile::decodeName(*p) : QString();
    QSet<QString> names;
    for (HTREEITEM c : e.tree()->children(item))
        names.insert(nameOf(e.GetItemPidl(c)));
    // Compared as sets, so order does not matter. A folder missing from the snapshot yields an
    // empty set and matches only when the tree shows no children there.
    if (names != disk.value(path))
        return false;
    for (HTREEITEM c : e.tree()->children(item))
        if (!isCurrent(e, c, disk))
            return false;
    return true;
}

// Records one entry per folder, keyed by its path, which must be spelled as pathOfList gives it
// for isCurrent to find it. Hidden entries are left out, as the filter does not ask for them.
void readDisk(const QString &folder, QHash<QString, QSet<QString>> *out)
{
    QSet<QString> names;
    for (const QFileInfo &fi : QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        names.insert(fi.fileName());
        if (fi.isDir())
            readDisk(fi.filePath(), out);
    }
    out->insert(folder, names);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: shell_engine_bench expand|changes <script>|memory\n");
        return 2;
    }
    const QByteArray mode = argv[1];
    // Taken before the engine exists, so its own fixed cost is part of every later figure.
    const size_t heapBefore = heapInUse();
    CShellBrowserEngine engine;
    if (!engine.Create(nullptr)) {
        std::fprintf(stderr, "the engine did not start\n");
        return 1;
    }
    const HTREEITEM fav = favoritesItem(engine);
    if (!fav) {
        std::fprintf(stderr, "no Favorites folder\n");
        return 1;
    }
    QElapsedTimer t;
    t.start();
    const size_t items = expandAll(engine, fav);
    const qint64 expandMs = t.elapsed();
    if (mode == "expand") {
        std::printf("%lld %zu\n", static_cast<long long>(expandMs), items);
        return 0;
    }
    if (mode == "changes" && argc > 2) {
        // Watching begins after the expansion and before the script, so that the script's changes
        // fall within the watch.
        engine.watch().StartWatching();
        if (QProcess::execute(QStringLiteral("/bin/sh"), { QString::fromLocal8Bit(argv[2]) }) != 0)
            return 1;
        QHash<QString, QSet<QString>> disk;
        // The snapshot is taken once, after the script has ended and before the clock restarts, so
        // reading the disk is not part of the printed time.
        readDisk(specialFolderPath(csidl::FAVORITES), &disk);
        t.restart();
        const bool ok = waitPumping([&] { return isCurrent(engine, fav, disk); }, 60000);
        std::printf("%lld %s\n", static_cast<long long>(t.elapsed()), ok ? "current" : "NOT-CURRENT");
        engine.watch().StopWatching(true);
        return ok ? 0 : 1;
    }
    if (mode == "memory") {
        const size_t heapExpanded = heapInUse();
        const size_t count = engine.tree()->itemCount();
        // The max avoids a division by zero. Growth of 3,000,000 bytes over 10,000 items prints
        // 300.
        std::printf("items %zu bytes-per-item %zu\n", count,
            (heapExpanded - heapBefore) / std::max<size_t>(count, 1));
        // Each figure is measured from the same starting point, so a steady rise from one refresh
        // to the next means memory is being kept.
        for (int i = 1; i <= 10; ++i) {
            engine.refresh().RefreshItem(fav, nullptr);
            std::printf("refresh %d heap %zu\n", i, heapInUse() - heapBefore);
        }
        return 0;
    }
    std::fprintf(stderr, "unknown mode\n");
    return 2;
}
