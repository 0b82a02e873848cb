// The folder view over one folder of N files made here, beside ls -f and
// ls -l of the same folder: first rows, the whole sorted list (types,
// sizes, dates, icons), the event loop's worst lateness while it loads,
// select all, sort by size and back, scroll end to end, 1,000 outside
// changes, and the heap each row costs. One line of figures per run.
//   folder_view_bench <files> <work folder>

#include "platform/com/ComPtr.h"
#include "platform/com/RefCounted.h"
#include "platform/shell/IShellBrowser.h"
#include "tests/support/StubShellBrowser.h"
#include "platform/shell/IShellFolder.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/Shell.h"
#include "platform/shell/views/FolderModel.h"
#include "platform/shell/views/FolderView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

using namespace pf;
using namespace pf::shell;

namespace {

// Fills a folder with small files, opens a FolderView on it in a stub browser's window and times
// one operation after another. Nothing calls exec: waitUntil and the processEvents calls run the
// event loop by hand, and the ticker and the model's signals get through only there. The order
// counts, as the row count after loading is the base against which the outside changes are
// checked. The limits are only printed; the exit code depends on the row counts alone.
class Browser final : public vrtest::StubShellBrowser
{
public:
    Browser()
        : StubShellBrowser(QSize(800, 600))
    {
    }
};

// The condition is tested before the deadline, so one that already holds gives true without
// running any events. Otherwise events are handled between the tests, which is what lets the
// awaited state come about.
template <class Pred> bool waitUntil(Pred pred, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!pred()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// The time includes starting the process. The output goes to the null device, so no terminal slows
// the listing down.
qint64 timeLs(const QString &option, const QString &dir)
{
    QElapsedTimer t;
    t.start();
    QProcess ls;
    ls.setStandardOutputFile(QProcess::nullDevice());
    ls.start(QStringLiteral("ls"), { option, dir });
    ls.waitForFinished(300000);
    return t.elapsed();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: folder_view_bench <files> <work folder>\n");
        return 2;
    }
    const int count = args[1].toInt();
    const QString dir = QDir(args[2]).absoluteFilePath(QStringLiteral("files"));
    QDir().mkpath(dir);
    const QByteArray dirBytes = QFile::encodeName(dir);
    // Every third file is a .png and the rest are .txt; every seventh holds 4 bytes and the others
    // are empty. So file 0 is a .png of 4 bytes and file 7 a .txt of 4 bytes, which gives the sort
    // by size and the icons something to tell apart.
    for (int i = 0; i < count; ++i) {
        const QByteArray name = dirBytes + "/file" + QByteArray::number(i) + (i % 3 ? ".txt" : ".png");
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) {
            if (i % 7 == 0 && ::write(fd, "data", 4) != 4)
                std::fprintf(stderr, "folder_view_bench: a short write\n");
            ::close(fd);
        }
    }
    // The system's tools read it once first, as the view would find it.
    timeLs(QStringLiteral("-f"), dir);
    const qint64 lsF = timeLs(QStringLiteral("-f"), dir);
    const qint64 lsL = timeLs(QStringLiteral("-l"), dir);

    installFolderViews();
    QElapsedTimer beat;
    qint64 worstLate = 0, lastBeat = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = beat.elapsed();
        // A beat is due 10 ms after the last one, and anything beyond that is lateness: beats at
        // 12 and 47 ms give 47 - 12 - 10 = 25.
        worstLate = std::max(worstLate, now - lastBeat - 10);
        lastBeat = now;
    });

    const IdList abs = listFromPath(dirBytes);
    auto desk = ComPtr<IShellFolder>::adopt(desktopFolder());
    IShellFolder *rawFolder = nullptr;
    desk->BindToObject(abs.data(), IID_IShellFolder, reinterpret_cast<void **>(&rawFolder));
    auto folder = ComPtr<IShellFolder>::adopt(rawFolder);
    IShellView *raw = nullptr;
    if (!folder
        || failed(folder->CreateViewObject(nullptr, IID_IShellView, reinterpret_cast<void **>(&raw)))) {
        std::fprintf(stderr, "folder_view_bench: no view of %s\n", dirBytes.constData());
        return 1;
    }
    // The cast holds only while CreateViewObject hands out a FolderView, as static_cast checks
    // nothing at run time.
    auto view = ComPtr<FolderView>::adopt(static_cast<FolderView *>(raw));
    auto browser = ComPtr<Browser>::adopt(new Browser);
    browser->window.show();
    QCoreApplication::processEvents();

    QElapsedTimer t;
    qint64 firstRows = -1;
    // Read before the view's window is made, so the bytes per row also carry the fixed cost of
    // that window, which matters less the more files there are.
    const size_t heapBefore = ::mallinfo2().uordblks;
    beat.start();
    ticker.start();
    t.start();
    QWidget *w = nullptr;
    FolderSettings fs;
    fs.viewMode = 4;
    view->CreateViewWindow(nullptr, fs, browser.get(), QRect(0, 0, 800, 600), &w);
    // The model is reached through the view once the window has been created, so the signal is
    // connected only now. If it never arrives here, firstRows stays at -1 and takes the time of
    // the whole list below.
    QObject::connect(view->model(), &FolderModel::firstRowsReady, [&] {
        if (firstRows < 0)
            firstRows = t.elapsed();
    });
    waitUntil([&] { return !view->model()->isLoading(); }, 600000);
    const qint64 whole = t.elapsed();
    // The late timer beats of the last rows' painting count too.
    waitUntil([&] { return beat.elapsed() - lastBeat > 30 || t.elapsed() > whole + 100; }, 200);
    // The ticker stops here, so worstLate covers the loading and the short wait after it but none
    // of the operations timed below.
    ticker.stop();
    if (firstRows < 0)
        firstRows = whole;
    const size_t heapAfter = ::mallinfo2().uordblks;
    const int rows = view->model()->rowCount();

    // One round of events is run after the work and counted with it, so that updates the work has
    // only queued are paid for in its own figure.
    auto timed = [&](auto &&work) {
        QElapsedTimer s;
        s.start();
        work();
        QCoreApplication::processEvents();
        return s.elapsed();
    };
    const qint64 selectAll = timed([&] {
        // The key goes straight to the list widget, so the result does not depend on which window
        // has the focus.
        QKeyEvent e(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
        QApplication::sendEvent(view->listWidget(), &e);
    });
    const qint64 sortSize = timed([&] {
        view->model()->sort(FolderModel::SizeColumn);
        // Events run between the two sorts, so the first order is dealt with before the second
        // replaces it.
        QCoreApplication::processEvents();
        view->model()->sort(FolderModel::NameColumn);
    });
    auto *list = qobject_cast<QAbstractItemView *>(view->listWidget());
    const qint64 scroll = timed([&] {
        // If the list widget is not an item view the cast gives null, and the figure then covers
        // only the round of events.
        if (list) {
            list->scrollToBottom();
            QCoreApplication::processEvents();
            list->scrollToTop();
        }
    });
    QElapsedTimer c;
    c.start();
    // The files are made directly on disk, without telling the view, which has to find out for
    // itself. No events run in this loop, and the time to create the files is part of the figure.
    for (int i = 0; i < 1000; ++i) {
        QFile f(dir + QStringLiteral("/new%1.txt").arg(i));
        if (f.open(QIODevice::WriteOnly))
            f.write("n");
    }
    // The count must be exact: a view that had 10,000 rows has to reach 11,000 within 60 seconds.
    const bool shown = waitUntil([&] { return view->model()->rowCount() == rows + 1000; }, 60000);
    const qint64 changes = c.elapsed();
    view->DestroyViewWindow();

    double load[3] = { 0, 0, 0 };
    // getloadavg returns how many samples it got, so -1 is printed when there is none.
    if (::getloadavg(load, 3) < 1)
        load[0] = -1;
    std::printf("files %d, rows %d, load average %.1f\n", count, rows, load[0]);
    std::printf("first rows                %6lld ms   (limit 150 ms)\n", (long long)firstRows);
    std::printf("whole sorted list         %6lld ms   ls -f %lld ms, ls -l %lld ms (limits: %lld ms, below "
                "%lld ms)\n",
        (long long)whole, (long long)lsF, (long long)lsL, (long long)(20 * lsF), (long long)lsL);
    std::printf("event loop late at most   %6lld ms   (limit 50 ms)\n", (long long)worstLate);
    std::printf("select all                %6lld ms   (limit 200 ms)\n", (long long)selectAll);
    std::printf("sort by size and back     %6lld ms   (limit 200 ms)\n", (long long)sortSize);
    std::printf("scroll end to end         %6lld ms   (limit 200 ms)\n", (long long)scroll);
    std::printf("1,000 outside changes     %6lld ms   %s(limit 1000 ms)\n", (long long)changes,
        shown ? "" : "NOT ALL SHOWN ");
    // The sizes are unsigned, so a heap that shrank is taken as 0 before subtracting could wrap
    // round. A growth of 5,120,000 bytes over 10,000 rows prints 512.
    std::printf("bytes per row             %6.0f      (limit 512)\n",
        double(heapAfter > heapBefore ? heapAfter - heapBefore : 0) / std::max(1, rows));
    // The first test holds only if the folder had nothing but the numbered files in it at the
    // start. The 1,000 files added later are not removed.
    return rows == count && shown ? 0 : 1;
}
