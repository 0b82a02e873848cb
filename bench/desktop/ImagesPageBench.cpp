// The images page showing a group of N images (default 5000): the group
// filled into the image box, laid out and painted, against 200 ms. The
// figure is the best of 5 runs.
//   bin/images_page_bench [images]

#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/looks/ui/CtrIMLBox.h"
#include "desktop/looks/ui/DP_Images_Images.h"
#include "platform/ui/ControlId.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

// Builds a store of generated icons, puts them all in one group and shows the images page over
// that store inside a tab dialog. Each run first shows the page with a default-constructed guid,
// outside the timer, and then times the change to the full group, so that change is measured
// afresh.
CGuid guidN(pf::u32 n)
{
    return CGuid(pf::Guid::fromWords(n, 0x0BE7C400, 0x12345678, 0x9ABCDEF0));
}

// The moduli keep every channel below 255: n = 300 gives red 49, green 76, blue 75.
QImage icon(int size, int n)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(qRgba(n % 251, (n * 7) % 253, (n * 13) % 255, 255));
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform while QApplication is constructed, so this has to be set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int images = argc > 1 ? std::atoi(argv[1]) : 5000;
    CZR_Images store;
    store.Create(16, 16, 32, 32, 33, 0, 10);
    int reason = 0;
    const CGuid group = guidN(0xFFFF0000u);
    store.AddGroup(group, QStringLiteral("Many"), &reason);
    for (int i = 0; i < images; ++i) {
        store.AddIcon(guidN(pf::u32(i)), icon(16, i), icon(32, i), nullptr, false);
        store.AddImageToGroup(group, guidN(pf::u32(i)));
    }
    store.SetOptions(0x40);
    CCtrlTab2DDlg dialog;
    auto *page = new CDP_Images_Images(&store);
    dialog.InsertRow(0, QString());
    dialog.InsertPage(0, 0, QString(), QString(), page);
    dialog.show();
    auto *box = pf::ui::findControl<CCtrIMLBox>(page, CCtrIMLBox::controlId);
    const CGuid all;
    double best = 1e18;
    for (int r = 0; r < 5; ++r) {
        page->ShowGroup(&all);
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        page->ShowGroup(&group);
        // Layout and painting are forced here, inside the timing, instead of being left to the
        // event loop.
        box->doItemsLayout();
        box->viewport()->repaint();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
        // A figure for an incompletely filled box would mean nothing, so the run aborts.
        if (box->count() != images)
            std::abort();
    }
    std::printf("images page, a group of %d images shown: %.1f ms (budget 200)\n", images, best);
    return 0;
}
