// Opening a desktop-shaped compound file with our reader and with the
// libgsf-based reader it replaced, in the same run on the same bytes. The
// file is written through the product's own storage code: the signature and
// version streams, manager streams of all sizes, the portals storage of
// many small streams, the icon storage and two panel storages, about the
// given number of megabytes in all. Prints the median and the fastest of the
// runs for each reader and for a whole open from disk with ours, and checks
// that both readers see the same tree.
//
//   bin/compound_read_bench [megabytes] [runs]      defaults: 5, 15

#include "bench/storage/GsfReader.h"
#include "platform/storage/CompoundFile.h"
#include "platform/storage/CompoundReader_p.h"
#include "platform/storage/IStream.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using pf::storage::StorageNode;

// Writes one compound file with repeatable contents, takes its bytes into memory and requires both
// readers to build equal trees before anything is timed. makeDesktopFile puts the file together
// from put and sub, which pass a failure up as false, while time reports a failure as zero
// figures. The two reader timings share the image in memory, so the disk plays no part in them;
// only the last timing opens the file itself. The create mode is used for the inner streams and
// storages as well as for the file.
constexpr pf::u32 kCreate = pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE | pf::STGM_CREATE;
constexpr pf::u32 kRead = pf::STGM_READ | pf::STGM_SHARE_EXCLUSIVE;

// A xorshift generator: the same size and seed give the same bytes in each run, so that figures
// from different runs can be compared.
QByteArray bytes(qsizetype size, quint32 seed)
{
    QByteArray b(size, Qt::Uninitialized);
    // Adding 1 matters for seed 0, which the first manager stream uses: xorshift started from 0
    // would give nothing but zeros, while this starts it at 1.
    quint32 x = seed * 2654435761u + 1;
    for (qsizetype i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // Text-like bytes, as the coded manager streams hold.
        b[i] = char(0x20 + (x % 90));
    }
    return b;
}

bool put(pf::IStorage *storage, const QString &name, const QByteArray &data)
{
    pf::IStream *s = nullptr;
    if (pf::failed(storage->CreateStream(name, kCreate, &s)))
        return false;
    pf::u32 written = 0;
    // A write that succeeds but takes fewer bytes than given counts as a failure. The stream is
    // released before the result is looked at, so no path leaves it open.
    const bool ok = pf::succeeded(s->Write(data.constData(), pf::u32(data.size()), &written));
    s->Release();
    return ok && written == pf::u32(data.size());
}

// fill only borrows the new storage: it is released here as soon as fill returns, whether that
// worked or not, so fill must not keep the pointer.
bool sub(pf::IStorage *storage, const QString &name, const std::function<bool(pf::IStorage *)> &fill)
{
    pf::IStorage *s = nullptr;
    if (pf::failed(storage->CreateStorage(name, kCreate, &s)))
        return false;
    const bool ok = fill(s);
    s->Release();
    return ok;
}

bool makeDesktopFile(const QString &path, qint64 target)
{
    pf::IStorage *root = nullptr;
    if (pf::failed(pf::createCompoundFile(path, kCreate, &root)))
        return false;
    // From here on ok carries the first failure through all the steps: later ones are skipped by
    // the short circuit, and root is still released at the end.
    bool ok = put(root, QStringLiteral("Corvana Signature"),
                  QByteArray("Corvana Data File").leftJustified(260, '\0'))
        && put(root, QStringLiteral("RZ Desktop Version"), QByteArray("\x1aVelunor_Desktop Ver.\t5 0\tBB"));
    // A fifth each to the icons and the portals, the rest to manager streams.
    const char *managers[] = { "ZR Bitmaps", "ZR ExportImport", "ZR Filters", "ZR Icons", "ZR Hotkeys",
        "ZR RssManager", "ZR SearchManager", "ZR PanelSkins", "ZR States", "ZR Templates", "ZR Toolbars",
        "ZR UserTools", "ZR LoginManager", "ZR PopupManager", "ZR Application", "ZR Desktop", "ZR NameSpace",
        "ZR Extra Data", "VR Data" };
    const qint64 managerBytes = target * 3 / 5;
    // The weights go 1, 2, 5, 10, 17 and round again, which adds up to 123 for the 19 names. At 5
    // MB the managers share 3,145,728 bytes, so the smallest stream gets 25,575 and the largest
    // 434,775.
    qint64 weight = 0;
    for (size_t i = 0; i < std::size(managers); ++i)
        weight += qint64(i % 5) * (i % 5) + 1;
    for (size_t i = 0; ok && i < std::size(managers); ++i) {
        const qint64 size = managerBytes * (qint64(i % 5) * (i % 5) + 1) / weight;
        ok = put(root, QString::fromLatin1(managers[i]), bytes(size, pf::u32(i)));
    }
    ok = ok && sub(root, QStringLiteral("VR Icons"), [&](pf::IStorage *icons) {
        bool good = true;
        // The sizes run from 2,000 to 9,999 bytes, about 6,000 on average, which is why each icon
        // counts as 6,000 towards its fifth. At 5 MB that makes 175 icons.
        for (int i = 0; good && qint64(i) * 6000 < target / 5; ++i)
            good = put(
                icons, QStringLiteral("Icon %1").arg(i), bytes(2000 + (i * 997) % 8000, pf::u32(100 + i)));
        return good;
    });
    ok = ok && sub(root, QStringLiteral("ZR Portals"), [&](pf::IStorage *portals) {
        bool good = true;
        // The streams have 100 to 1,299 bytes and count as 700 each, so 5 MB gives 1,498 of them.
        // All are below the 4,096 bytes under which the compound file format keeps a stream in the
        // shared mini stream, so this part exercises that path.
        for (int i = 0; good && qint64(i) * 700 < target / 5; ++i)
            good = put(portals, QStringLiteral("Portal %1").arg(i),
                bytes(100 + (i * 131) % 1200, pf::u32(5000 + i)));
        return good;
    });
    for (const QString &panel : { QStringLiteral("First Panel"), QStringLiteral("Second Panel") }) {
        // Both panels are filled from the same seeds and so hold equal bytes; only their names
        // differ.
        ok = ok && sub(root, panel, [&](pf::IStorage *p) {
            return put(p, QStringLiteral("State"), bytes(3000, 7))
                && put(p, QStringLiteral("Layout"), bytes(200, 8));
        });
    }
    // The file counts as made only if the commit succeeds as well.
    ok = ok && pf::succeeded(root->Commit(pf::STGC_DEFAULT));
    root->Release();
    return ok;
}

// The root itself is not counted. The nodes still to visit are kept in a vector, so a deep tree
// does not use up the call stack.
int countElements(const StorageNode &root)
{
    int count = 0;
    std::vector<const StorageNode *> pending { &root };
    while (!pending.empty()) {
        const StorageNode *n = pending.back();
        pending.pop_back();
        for (const auto &c : n->children) {
            ++count;
            pending.push_back(c.get());
        }
    }
    return count;
}

// Children are compared by position, so two readers that give the same elements in a different
// order count as different. The numbers of children are compared first, which keeps the index
// within both lists.
bool alike(const StorageNode &a, const StorageNode &b)
{
    std::vector<std::pair<const StorageNode *, const StorageNode *>> pending { { &a, &b } };
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        if (x->name != y->name || x->isStorage != y->isStorage || x->data != y->data || x->clsid != y->clsid
            || x->children.size() != y->children.size())
            return false;
        for (size_t i = 0; i < x->children.size(); ++i)
            pending.emplace_back(x->children[i].get(), y->children[i].get());
    }
    return true;
}

struct Figures
{
    double median = 0;
    double fastest = 0;
};

// One failed run gives up all the figures and returns zeros, which main takes as the sign of
// failure. runs must be at least 1, as main makes sure, because front needs an element.
Figures time(int runs, const std::function<bool()> &work)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        if (!work())
            return {};
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    // With 15 runs this takes index 7, the eighth fastest. For an even number it is the upper of
    // the two middle times: index 2 of 4.
    return { ms[ms.size() / 2], ms.front() };
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const double megabytes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 5.0;
    const int runs = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 15;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.zrd"));
    if (!makeDesktopFile(path, qint64(megabytes * 1024 * 1024))) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return 1;
    }
    const QByteArray image = f.readAll();
    f.close();

    std::unique_ptr<StorageNode> ours;
    std::unique_ptr<StorageNode> theirs;
    // The order protects the dereferencing: alike is reached only when both readers have succeeded
    // and filled their trees.
    if (pf::failed(pf::storage::readCompoundImage(image, &ours))
        || pf::failed(bench::readCompoundImageWithGsf(image, &theirs)) || !alike(*ours, *theirs)) {
        std::fprintf(stderr, "the two readers disagree on %s\n", qPrintable(path));
        return 1;
    }
    std::printf("desktop-shaped file: %.2f MB, %d elements; %d runs each\n",
        double(image.size()) / (1024 * 1024), countElements(*ours), runs);

    // The check above has read the image once with each reader, warming both.
    const Figures gsf = time(runs, [&] {
        // The tree is local to the work, so the time includes freeing it again. The other reader's
        // timing is built the same way, which keeps the two comparable.
        std::unique_ptr<StorageNode> tree;
        return pf::succeeded(bench::readCompoundImageWithGsf(image, &tree));
    });
    const Figures own = time(runs, [&] {
        std::unique_ptr<StorageNode> tree;
        return pf::succeeded(pf::storage::readCompoundImage(image, &tree));
    });
    const Figures open = time(runs, [&] {
        pf::IStorage *root = nullptr;
        if (pf::failed(pf::openCompoundFile(path, kRead, &root)))
            return false;
        // Closing the file belongs to the timed work, and each run has to let go of it before the
        // next opens it for exclusive use.
        root->Release();
        return true;
    });
    if (own.median == 0 || gsf.median == 0 || open.median == 0) {
        std::fprintf(stderr, "a timed read failed\n");
        return 1;
    }
    std::printf("image -> tree, libgsf reader: median %8.2f ms, fastest %8.2f ms\n", gsf.median, gsf.fastest);
    std::printf("image -> tree, our reader:    median %8.2f ms, fastest %8.2f ms\n", own.median, own.fastest);
    std::printf(
        "whole open from disk, ours:   median %8.2f ms, fastest %8.2f ms\n", open.median, open.fastest);
    // Below 1 our reader is the faster one: 3 ms against 12 ms prints 0.250. The check for zero
    // medians above also keeps this division valid.
    std::printf("ours / libgsf (median): %.3f\n", own.median / gsf.median);
    return 0;
}
