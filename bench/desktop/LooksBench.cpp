// The looks' stores against their budgets, in one run:
//   a large GIF decoded by ours and by Qt's reader (ours at most 1.0x);
//   "ZR Icons" of N images written and read, and RemoveUnusedImages of
//   half of them (each under 100 ms).
//   bin/looks_bench <gif file> [images]
// Each figure is the best of 5 runs.

#include "bench/support/BenchTiming.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/looks/gif/ZR_GifDecoder.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>

#include <cstdio>
#include <functional>

namespace {

using bench::bestMs;

// Runs two independent comparisons and folds them into one exit code. The GIF bytes are decoded
// repeatedly by both readers; then a store of generated icons is serialized to memory, loaded into
// a second store, and finally refilled for the cleanup timing. The stream kept from writing is the
// input of the reading step, so writing has to come first.
CGuid guidN(pf::u32 n)
{
    return CGuid(pf::Guid::fromWords(n, 0x0BE7C400, 0x12345678, 0x9ABCDEF0));
}

// The diagonal is set to fully transparent pixels, so the icons carry an alpha channel that varies
// and are not one flat colour.
QImage icon(int size, int n)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(qRgba(n % 251, (n * 7) % 253, (n * 13) % 255, 255));
    for (int i = 0; i < size; ++i)
        image.setPixel(i, i, 0);
    return image;
}

// Starts with Reset, so repeated calls give the same number of images and not a growing store.
void fill(CZR_Images &store, int images)
{
    store.Reset();
    for (int i = 0; i < images; ++i)
        store.AddIcon(guidN(pf::u32(i)), icon(16, i), icon(32, i), nullptr, false);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: looks_bench <gif file> [images]\n");
        return 2;
    }
    const QString gifPath = QString::fromLocal8Bit(argv[1]);
    const int images = argc > 2 ? std::atoi(argv[2]) : 5000;
    QFile file(gifPath);
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    const QByteArray gif = file.readAll();

    int width = 0;
    const double ours = bestMs([&] {
        CZR_GifDecoder decoder;
        if (!decoder.ReadData(gif))
            std::abort();
        // Kept outside the lambda because the decoder is gone when the run ends and the width is
        // printed later.
        width = decoder.width();
    });
    const double qt = bestMs([&] {
        QImageReader reader(gifPath, "gif");
        const QImage image = reader.read();
        if (image.isNull())
            std::abort();
    });
    std::printf(
        "gif %d px wide: ours %.1f ms, Qt %.1f ms, ratio %.2f (budget 1.00)\n", width, ours, qt, ours / qt);

    CZR_Images store;
    store.Create(16, 16, 32, 32, 33, 0, 10);
    fill(store, images);
    QByteArray stream;
    const double write = bestMs([&] {
        pf::MemFile f;
        pf::Archive ar(&f, pf::Archive::store);
        store.Serialize(ar);
        ar.Close();
        stream = f.Detach();
    });
    const double read = bestMs([&] {
        CZR_Images back;
        // The loading store is created with the same arguments as the written one.
        back.Create(16, 16, 32, 32, 33, 0, 10);
        pf::MemFile f;
        f.Attach(stream);
        pf::Archive ar(&f, pf::Archive::load);
        back.Serialize(ar);
    });
    double cleanup = 1e18;
    for (int r = 0; r < 3; ++r) {
        // RemoveUnusedImages empties half the store, so it is refilled before the timer starts in
        // each run.
        fill(store, images);
        // Even numbers get a reference and must survive. With 5 images, 0, 2 and 4 stay, which is
        // (5 + 1) / 2 = 3, and 5 / 2 = 2 are removed.
        for (int i = 0; i < images; i += 2)
            store.AddIconRef(guidN(pf::u32(i)));
        QElapsedTimer t;
        t.start();
        store.RemoveUnusedImages(nullptr);
        cleanup = std::min(cleanup, double(t.nsecsElapsed()) / 1e6);
        if (store.GetImageCount() != (images + 1) / 2)
            std::abort();
    }
    std::printf("\"ZR Icons\" of %d images (%lld bytes): write %.1f ms, read %.1f ms; RemoveUnusedImages of "
                "%d: %.1f ms "
                "(budget 100 ms each)\n",
        images, static_cast<long long>(stream.size()), write, read, images / 2, cleanup);
    // All four figures must hold for exit code 0; a GIF time equal to Qt's still passes, while
    // exactly 100 ms fails.
    const bool ok = ours <= qt && write < 100 && read < 100 && cleanup < 100;
    std::printf("%s\n", ok ? "within budget" : "OVER BUDGET");
    return ok ? 0 : 1;
}
