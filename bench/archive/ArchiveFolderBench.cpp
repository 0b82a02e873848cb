// Times an archive opened as a folder, every folder enumerated and named,
// against the time `unzip -l` took (measured by tools/archive-folder-bench
// in the same run), prints the settled and peak memory per member, and the
// time the view takes to fill with the largest folder.
//   archive_folder_bench ARCHIVE [unzip-seconds]

#include "archive/shell/ArchiveFolder.h"
#include "archive/shell/ArchiveItemId.h"
#include "archive/shell/ui/ArchiveUi.h"
#include "platform/shell/IShellBrowser.h"
#include "platform/shell/IShellView.h"
#include "platform/shell/Shell.h"
#include "tests/support/StubShellBrowser.h"

#include "bench/support/ProcStatus.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QWidget>

#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <string>

using namespace pf;
using namespace pf::shell;

namespace {
// Bytes the heap holds in use. The resident size alone overstates what an
// open archive keeps: the engine's directory list is freed after the tree is
// built, but the allocator keeps those pages for later use.
long heapInUse()
{
    return long(mallinfo2().uordblks);
}

struct Walk
{
    long members = 0;
    long folders = 0;
    long largest = 0;
    IdList largestList;
};

void walk(CArchiveFolder *folder, const IdList &relative, Walk &w)
{
    IEnumIDList *e = nullptr;
    if (failed(folder->EnumObjects(nullptr, 0xE0, &e)) || !e)
        return;
    long here = 0;
    IdList item;
    while (e->Next(&item) == S_OK) {
        ++here;
        StrRet name;
        folder->GetDisplayNameOf(item.data(), 0, &name);
        (void)strRetToString(name, item.data());
        if (ArchiveItem::isFolder(item.data())) {
            ++w.folders;
            void *sub = nullptr;
            if (succeeded(folder->BindToObject(item.data(), IID_IShellFolder, &sub)) && sub) {
                auto *f = static_cast<CArchiveFolder *>(
                    static_cast<IArchiveFolder *>(static_cast<IShellFolder *>(sub)));
                walk(f, relative.concat(item), w);
                f->Release();
            }
        } else {
            ++w.members;
        }
    }
    e->Release();
    if (here > w.largest) {
        w.largest = here;
        w.largestList = relative;
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: archive_folder_bench ARCHIVE [unzip-seconds]\n");
        return 2;
    }
    // The folder's user interface is the widget half's, made here.
    CArchiveUi ui;
    const double unzipSeconds = argc > 2 ? std::atof(argv[2]) : 0;
    const long before = bench::statusKb("VmRSS:");
    const long heapBefore = heapInUse();
    QElapsedTimer t;
    t.start();
    auto *root = new CArchiveFolder(ui);
    root->AddRef();
    const IdList list = listFromPathAs(QFile::encodeName(QString::fromLocal8Bit(argv[1])), false);
    if (failed(root->Initialize(list.data()))) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    Walk w;
    walk(root, IdList::empty(), w);
    const double seconds = double(t.nsecsElapsed()) / 1e9;
    const long settled = bench::statusKb("VmRSS:");
    const long heapSettled = heapInUse();
    const long peak = bench::statusKb("VmHWM:");
    std::printf("folder: %ld members, %ld folders, %.3f s", w.members, w.folders, seconds);
    if (unzipSeconds > 0)
        std::printf(" (unzip -l %.3f s, ratio %.2f, target at most 3)", unzipSeconds, seconds / unzipSeconds);
    const double perMember = w.members ? 1.0 / double(w.members) : 0.0;
    std::printf(
        "\nmemory: settled %.1f bytes per member in use (target at most 256), resident %.1f bytes per "
        "member, peak %ld KB (%ld KB at start)\n",
        double(heapSettled - heapBefore) * perMember, double(settled - before) * 1024.0 * perMember, peak,
        before);

    // The largest folder in a view.
    void *sub = nullptr;
    CArchiveFolder *big = root;
    if (!w.largestList.isEmpty()
        && succeeded(root->BindToObject(w.largestList.data(), IID_IShellFolder, &sub)))
        big = static_cast<CArchiveFolder *>(static_cast<IArchiveFolder *>(static_cast<IShellFolder *>(sub)));
    void *v = nullptr;
    vrtest::StubShellBrowser browser;
    if (succeeded(big->CreateViewObject(nullptr, IID_IShellView, &v)) && v) {
        auto *view = static_cast<IShellView *>(v);
        QElapsedTimer f;
        f.start();
        QWidget *window = nullptr;
        FolderSettings fs;
        fs.viewMode = 4;
        view->CreateViewWindow(nullptr, fs, &browser, QRect(0, 0, 800, 600), &window);
        QApplication::processEvents();
        std::printf("view: %ld rows filled and sorted in %.3f s (target under 1 s)\n", w.largest,
            double(f.nsecsElapsed()) / 1e9);
        view->DestroyViewWindow();
        view->Release();
    }
    if (big != root)
        big->Release();
    root->Release();
    return 0;
}
