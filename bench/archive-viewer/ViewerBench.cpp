// Times the archive viewer on a large archive: from start to the first
// paint, expanding the folder with the most sub-folders, the library's own
// listing of every folder for comparison, refreshing the wide folder after
// another program changed the archive, and the memory after 100 refreshes.
//   viewer_bench ARCHIVE WIDE-FOLDER-NAME CHANGE-COMMAND

#include "archive-viewer/ArchiveFolderTree.h"
#include "archive-viewer/ArchiveViewerApp.h"
#include "archive-viewer/MainFrame.h"
#include "archive/shell/IArchiveFolder.h"
#include "platform/shell/IEnumIDList.h"
#include "platform/shell/ShellTypes.h"

#include "bench/support/ProcStatus.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <string>

using namespace pf;
using namespace pf::shell;

namespace {

// Every folder enumerated through the library, as the folder bench does.
long listAll(IShellFolder *folder)
{
    IEnumIDList *e = nullptr;
    // A folder that cannot be enumerated counts as empty: its parent still counts it as one item,
    // and the walk goes on.
    if (failed(folder->EnumObjects(nullptr, 0xE0, &e)) || !e)
        return 0;
    long n = 0;
    IdList item;
    while (e->Next(&item) == S_OK) {
        ++n;
        void *sub = nullptr;
        // Both a question and an answer: the mask names the attribute asked about, and the call
        // leaves the bits that hold. It is therefore set afresh for each item.
        u32 attrs = sfgao::FOLDER;
        const u8 *items[] = { item.data() };
        folder->GetAttributesOf(1, items, &attrs);
        if ((attrs & sfgao::FOLDER) && succeeded(folder->BindToObject(item.data(), IID_IShellFolder, &sub))
            && sub) {
            // A sub-folder counts once itself, then its contents: two files beside a folder of
            // three files give 3 + 3 = 6. The bound folder is released after the recursion, so one
            // reference is held per level.
            n += listAll(static_cast<IShellFolder *>(sub));
            static_cast<IShellFolder *>(sub)->Release();
        }
    }
    e->Release();
    return n;
}

// Reads the timer without stopping or resetting it, so each measurement needs its own restart
// first. 1,500,000 ns gives 1.5.
double ms(QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt chooses its platform when the QApplication is constructed, so this has to be set before
    // it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: viewer_bench ARCHIVE WIDE-FOLDER CHANGE-COMMAND\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QString wideName = QString::fromLocal8Bit(argv[2]);
    QTemporaryDir channels(QStringLiteral("/tmp/vbXXXXXX"));
    QElapsedTimer t;
    t.start();
    CArchiveViewerApp viewer(nullptr, channels.path());
    if (!viewer.InitInstance(path))
        return 1;
    // Painting waits in the event queue; without this call the start time would leave out the
    // first paint.
    QApplication::processEvents();
    const double startMs = ms(t);
    CArchiveFolderTree *tree = viewer.frame()->tree();
    ArchiveTreeItem *wide = nullptr;
    for (int i = 0; i < tree->rootItem()->childCount(); ++i)
        if (tree->rootItem()->child(i)->text(0) == wideName)
            wide = static_cast<ArchiveTreeItem *>(tree->rootItem()->child(i));
    // Only direct children of the root were searched, so a wide folder deeper in the archive ends
    // here.
    if (!wide) {
        std::fprintf(stderr, "no folder %s\n", argv[2]);
        return 1;
    }
    t.restart();
    wide->setExpanded(true);
    QApplication::processEvents();
    const double expandMs = ms(t);

    // Bound before the timer restarts, so that the listing time covers the enumeration alone.
    ComPtr<IShellFolder> archive = tree->bindFolder(tree->rootItem());
    t.restart();
    const long listed = listAll(archive.get());
    const double listMs = ms(t);

    // Another program adds a sub-folder to the wide folder.
    QProcess::execute(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), QString::fromLocal8Bit(argv[3]) });
    // The command has finished by now, since execute waits for it; its own running time stays out
    // of the figure.
    t.restart();
    tree->archiveFolder()->RefreshArchive(nullptr);
    const double rereadMs = ms(t);
    t.restart();
    tree->RefreshItem(wide, false);
    const double refreshMs = ms(t);
    const int children = wide->childCount();

    // Read after a first refresh, so what that one allocated belongs to the baseline and not to
    // the growth.
    const long before = bench::statusKb("VmRSS:");
    for (int i = 0; i < 100; ++i) {
        tree->RefreshItem(wide, false);
        // Handles queued events on each pass, so that they do not pile up and pass for growth.
        QApplication::processEvents();
    }
    const long after = bench::statusKb("VmRSS:");
    std::printf(
        "start to first paint %.1f ms, expanding %s (%d sub-folders) %.1f ms; the library lists %ld items "
        "in %.1f ms\n",
        startMs, argv[2], children, expandMs, listed, listMs);
    std::printf("ratios to the listing: start %.2f, expand %.2f (target at most 1.5, and under 1 s each)\n",
        startMs / listMs, expandMs / listMs);
    std::printf(
        "after an outside change: the library re-reads the archive in %.1f ms, the tree refreshes the "
        "folder in %.1f ms (target under 300 ms)\n",
        rereadMs, refreshMs);
    // A reading of 0 would divide by zero, so it prints 0.0%. From 50,000 to 52,000 kB is 4.0%.
    std::printf("100 refreshes: resident %ld kB -> %ld kB (%.1f%%, target within 10%%)\n", before, after,
        before ? 100.0 * double(after - before) / double(before) : 0.0);
    viewer.frame()->close();
    // The targets are only printed: a run that misses them still exits with 0.
    return 0;
}
