// Times the namespace over one large folder, for tools/shell-bench:
//   shell_bench names|attrs|sort|memory <folder> [runs]
// prints "<mode> <milliseconds>" (the best of the runs), and for memory the
// bytes each held item costs beyond its name and the growth while nothing is
// held.

#include "platform/com/ComPtr.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/Shell.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <vector>

using namespace pf;
using namespace pf::shell;

namespace {

// Binds a folder by its path, then lists it once per run in the way the mode asks for. forEachItem
// does the listing for all modes and gives each id list away to its callback, which either drops
// it at once or keeps it, as sorting and the memory figure need. The timed modes go round the loop
// and keep the fastest run; the memory mode compares heap readings instead and leaves during the
// first one.
ComPtr<IShellFolder> bindFolder(const QString &path)
{
    auto desk = ComPtr<IShellFolder>::adopt(desktopFolder());
    IdList l;
    // A path that cannot be parsed gives an empty pointer, which main tests before it uses the
    // folder.
    if (failed(desk->ParseDisplayName(nullptr, path, nullptr, &l, nullptr)))
        return {};
    ComPtr<IShellFolder> f;
    desk->BindToObject(l.data(), IID_IShellFolder, reinterpret_cast<void **>(f.put()));
    return f;
}

// Any answer but S_OK from EnumObjects ends the call with no item visited and no error, so a
// folder that cannot be listed looks like an empty one.
template <class Fn> void forEachItem(IShellFolder *f, Fn fn)
{
    IEnumIDList *raw = nullptr;
    if (f->EnumObjects(nullptr, shcontf::FOLDERS | shcontf::NONFOLDERS | shcontf::INCLUDEHIDDEN, &raw)
        != S_OK)
        return;
    auto e = ComPtr<IEnumIDList>::adopt(raw);
    // The same variable is filled again for each item, after fn has taken over its contents by the
    // move.
    for (IdList it; e->Next(&it) == S_OK;)
        fn(std::move(it));
}

// glibc counts blocks mapped on their own, as large ones are, in hblkhd and not in uordblks.
// Without the sum, a large vector buffer could be missing from the figure.
size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: shell_bench names|attrs|sort|memory <folder> [runs]\n");
        return 2;
    }
    const QByteArray mode = argv[1];
    const QString folder = QFile::decodeName(argv[2]);
    const int runs = argc > 3 ? std::max(1, atoi(argv[3])) : 3;
    ComPtr<IShellFolder> f = bindFolder(folder);
    if (!f) {
        std::fprintf(stderr, "shell_bench: cannot bind %s\n", argv[2]);
        return 1;
    }
    // The names are still converted and written, so that work is timed, but no terminal or disk
    // adds to it.
    FILE *sink = std::fopen("/dev/null", "w");
    // -1 means that no run has finished yet; 0 is a possible time for a small folder.
    qint64 best = -1;
    size_t count = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        t.start();
        count = 0;
        if (mode == "names") {
            forEachItem(f.get(), [&](IdList it) {
                StrRet s;
                f->GetDisplayNameOf(it.data(), shgdn::INFOLDER, &s);
                std::fputs(strRetToString(s, it.data()).toUtf8().constData(), sink);
                std::fputc('\n', sink);
                ++count;
            });
        } else if (mode == "attrs") {
            forEachItem(f.get(), [&](IdList it) {
                StrRet s;
                f->GetDisplayNameOf(it.data(), shgdn::INFOLDER, &s);
                // The mask is both question and answer: it goes in with the attributes wanted and
                // is printed as the call leaves it.
                u32 a = sfgao::FOLDER | sfgao::LINK | sfgao::HIDDEN | sfgao::READONLY | sfgao::FILESYSTEM;
                const u8 *l = it.data();
                f->GetAttributesOf(1, &l, &a);
                std::fprintf(sink, "%s %x\n", strRetToString(s, it.data()).toUtf8().constData(), a);
                ++count;
            });
        } else if (mode == "sort") {
            // Items must be held until they are all in, as they can be printed only in sorted
            // order. Collecting, sorting and naming are therefore all part of this time.
            std::vector<IdList> items;
            forEachItem(f.get(), [&](IdList it) { items.push_back(std::move(it)); });
            std::sort(items.begin(), items.end(), [&](const IdList &a, const IdList &b) {
                // compareOrder turns the result of CompareIDs into a signed order, and only "less"
                // may give true: std::sort needs equal items to compare false both ways.
                return compareOrder(f->CompareIDs(0, a.data(), b.data())) < 0;
            });
            for (const IdList &it : items) {
                StrRet s;
                f->GetDisplayNameOf(it.data(), shgdn::INFOLDER, &s);
                std::fputs(strRetToString(s, it.data()).toUtf8().constData(), sink);
                std::fputc('\n', sink);
            }
            count = items.size();
        } else if (mode == "memory") {
            malloc_trim(0);
            const size_t before = heapInUse();
            // In this pass each item is freed as soon as it is counted. Whatever the heap keeps
            // afterwards is growth from listing alone, and since notHeld is read after it, that is
            // not charged to the held items.
            forEachItem(f.get(), [&](IdList) { ++count; });
            malloc_trim(0);
            const size_t notHeld = heapInUse();
            std::vector<IdList> held;
            size_t names = 0;
            forEachItem(f.get(), [&](IdList it) {
                names += fsItemData(it.data())->name.size();
                held.push_back(std::move(it));
            });
            // With 10,000 items, a growth of 900,000 bytes and name sizes adding up to 120,000,
            // the result is 90 - 12 = 78 per item.
            const size_t holding = heapInUse();
            // What holding costs, the vector's slots included, beyond the names.
            const double perItem
                = double(holding - notHeld) / double(held.size()) - double(names) / double(held.size());
            std::printf("memory held_items %zu bytes_per_item_beyond_name %.1f heap_growth_not_held %zd\n",
                held.size(), perItem, ssize_t(notHeld) - ssize_t(before));
            // Returning here means that the number of runs has no effect in this mode.
            return 0;
        } else {
            std::fprintf(stderr, "shell_bench: unknown mode %s\n", argv[1]);
            return 2;
        }
        const qint64 ms = t.elapsed();
        // The fastest run is the one least disturbed by other work on the machine.
        if (best < 0 || ms < best)
            best = ms;
    }
    std::printf("%s %lld ms (%zu items)\n", mode.constData(), static_cast<long long>(best), count);
    return 0;
}
