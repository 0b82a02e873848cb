// Times the previewer with its windows (offscreen):
//   preview_bench              the three measurements against their targets
//   preview_bench --show FILE [COMMAND ...]
//                              a window showing FILE (or an address), the
//                              viewer's commands (118 thumbnails, 119 page
//                              and thumbnails, ...) applied; "info:N" opens
//                              the page-information dialog on page N once
//                              the page is loaded, "open:TEXT" the Open
//                              dialog with TEXT typed; it stays until closed.
// Work files go to $TMPDIR.

#include "bench/support/BenchTiming.h"
#include "bench/support/ProcStatus.h"
#include "platform/ui/MenuPopup.h"
#include "view/previewer/Previewer.h"
#include "view/previewer/ViewerWindows.h"
#include "view/previewer/ui/OpenAddressDialog.h"
#include "view/previewer/ui/PreviewerWindows.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// A main window whose central widget is filled by one previewer. The constructor leaves the host
// with a single reference to the previewer, in its window interface, and the destructor gives that
// one back.
struct Host
{
    Host()
    {
        window.resize(900, 640);
        window.setCentralWidget(new QWidget);
        window.setWindowTitle(QStringLiteral("Velunor Viewer"));
        // Shown before the previewer is made, so that the layout has given the central widget its
        // real size by the time Create is passed it.
        window.show();
        void *p = nullptr;
        auto *object = new CPreviewer();
        // The bench's own reference keeps the object alive while it is set up. QueryInterface adds
        // the one that the host keeps, so the Release after the viewers are added doesn't destroy
        // the object.
        object->AddRef();
        object->QueryInterface(IID_IPreviewerWindow, &p);
        object->AddViewer(viewer_type::ImageText, 0);
        object->AddViewer(viewer_type::WebPage, 1);
        object->Release();
        previewer = static_cast<IPreviewerWindow *>(p);
        QWidget *parent = window.centralWidget();
        previewer->Create(
            0, 0x50000000, PreviewerRect { 0, 0, parent->width(), parent->height() }, parent, 1);
        previewer->AttachStatusBar(window.statusBar());
    }
    // A destructor's body runs before the members are destroyed, so the previewer is let go while
    // the window it was created in still exists.
    ~Host() { previewer->Release(); }
    // The UTF-8 bytes are a temporary that lives until the call returns, so the pointer is good
    // for the length of ShowFile only.
    int show(const QString &path) { return previewer->ShowFile(path.toUtf8().constData(), nullptr); }
    QMainWindow window;
    IPreviewerWindow *previewer = nullptr;
};

// Takes the file first and then the commands, which are applied in the order given. Returns 1 when
// there is no viewer for the file, otherwise the event loop's exit code.
int showMode(const QStringList &args)
{
    Host host;
    QObject::connect(qApp, &QApplication::lastWindowClosed, qApp, &QApplication::quit);
    if (host.show(args.value(0)) != show_result::Shown && host.show(args.value(0)) == show_result::NoViewers)
        return 1;
    void *b = nullptr;
    host.previewer->QueryInterface(IID_IPreviewerBrowser, &b);
    auto *browser = static_cast<IPreviewerBrowser *>(b);
    for (int i = 1; i < args.size(); ++i) {
        if (args[i].startsWith(QLatin1String("info:"))) {
            // "info:2" leaves "2" after the five characters of the prefix, so page 2 counted from
            // 0. Text that is no number gives 0, the first page.
            const int tab = args[i].mid(5).toInt();
            // The page loads only while the event loop runs, which is not yet, so a timer looks
            // every 200 ms instead of waiting here. The window owns the timer and deletes it.
            auto *poll = new QTimer(&host.window);
            QObject::connect(poll, &QTimer::timeout, [poll, browser, tab, &host]() {
                if (browser->ExecWebCommand(web_command::ReadyState, 0) != web_command::ReadyStateComplete)
                    return;
                // Stopped before the dialog is opened, so that a later tick can't open a second
                // one even if the command runs an event loop of its own.
                poll->stop();
                // The record's address travels as an integer argument and the record is on the
                // stack, so it is valid only during the call that follows.
                PageInformationRecord record { &host.window, nullptr, 0 };
                browser->ExecWebCommand(4672, reinterpret_cast<qintptr>(&record));
                if (auto *tabs = host.window.findChild<QTabWidget *>(QStringLiteral("1024")))
                    tabs->setCurrentIndex(tab);
            });
            poll->start(200);
        } else if (args[i].startsWith(QLatin1String("open:"))) {
            auto *dialog = new COpenAddressDialog(&host.window);
            dialog->show();
            dialog->box()->lineEdit()->setFocus();
            // The text goes in as key events, so whatever the box does while someone types happens
            // here too; setting the text directly would pass that by.
            QTest::keyClicks(dialog->box()->lineEdit(), args[i].mid(5));
        } else {
            host.previewer->ExecCommand(args[i].toInt());
        }
    }
    const int r = QApplication::exec();
    // Given back before the return, at which the host's destructor drops the other reference.
    browser->Release();
    return r;
}

// Runs a program to its end and tells whether it finished within ten minutes with exit code 0; one
// that can't be started gives false. The time includes starting the process, and it is written on
// failure too.
bool run(const QString &program, const QStringList &args, double *ms = nullptr)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(program, args);
    const bool ok = p.waitForFinished(600000) && p.exitCode() == 0;
    if (ms)
        *ms = double(t.nsecsElapsed()) / 1e6;
    return ok;
}

} // namespace

// Exit code 0 means that the judged targets were met, 2 that one was missed, and 1 that a tool
// needed for the first measurement failed.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    installPreviewerWindows();
    QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--show")) {
        pf::ui::installMenuTracker();
        return showMode(args.mid(1));
    }

    QTemporaryDir dir;
    bool allMet = true;
    // Declared after the work folder and so destroyed before it: the previewer is gone when the
    // folder and its files are removed.
    Host host;

    // A 24-megapixel JPEG, shown against djpeg decoding it.
    const QString jpeg = dir.filePath(QStringLiteral("big.jpg"));
    // The noise keeps the smooth gradient from compressing to almost nothing, so that decoding the
    // picture is real work.
    if (!run(QStringLiteral("convert"),
            { QStringLiteral("-size"), QStringLiteral("6000x4000"), QStringLiteral("gradient:navy-orange"),
                QStringLiteral("-attenuate"), QStringLiteral("0.3"), QStringLiteral("+noise"),
                QStringLiteral("Uniform"), QStringLiteral("-quality"), QStringLiteral("90"), jpeg })) {
        std::printf("cannot make the JPEG (convert)\n");
        return 1;
    }
    // Starts above any possible time, so the first run replaces it. The best of three is kept, as
    // for the previewer, which makes the two figures comparable.
    double djpeg = 1e18;
    for (int i = 0; i < 3; ++i) {
        double ms = 0;
        if (!run(QStringLiteral("djpeg"), { QStringLiteral("-outfile"), QStringLiteral("/dev/null"), jpeg },
                &ms)) {
            std::printf("djpeg missing (libjpeg-turbo-progs)\n");
            return 1;
        }
        djpeg = std::min(djpeg, ms);
    }
    const QString small = dir.filePath(QStringLiteral("small.png"));
    QImage(4, 4, QImage::Format_RGB32).save(small);
    const double shown = bench::bestMs(
        [&] {
            host.show(small); // another file, so the JPEG is read again
            host.show(jpeg);
        },
        3);
    const bool jpegMet = shown <= 1.5 * djpeg;
    allMet = allMet && jpegMet;
    std::printf("24-megapixel JPEG shown: %.0f ms, djpeg %.0f ms, ratio %.2f (target 1.5) %s\n", shown, djpeg,
        shown / djpeg, jpegMet ? "met" : "MISSED");

    // The first page of a 500 MB text file.
    const QString text = dir.filePath(QStringLiteral("huge.txt"));
    {
        QFile f(text);
        f.open(QIODevice::WriteOnly);
        QByteArray block;
        // The numbers have 88,890 digits in all and the rest of a line is 56 bytes, so the block
        // is 1,208,890 bytes. Writing stops at the first size of 524,288,000 or more: 434 blocks,
        // 524,658,260 bytes.
        for (int i = 0; i < 20000; ++i)
            block += "A line of the huge text file, number " + QByteArray::number(i) + ", with some words.\n";
        while (f.size() < 500LL * 1024 * 1024)
            f.write(block);
    }
    const long before = bench::statusKb("VmRSS:");
    const double page = bench::bestMs(
        [&] {
            // Moves the previewer off the text file, so that each run opens it anew.
            host.show(small);
            host.show(text);
        },
        3);
    // Printed for information only: the result depends on the time alone. The figure is negative
    // if resident memory shrank.
    const long grown = bench::statusKb("VmRSS:") - before;
    const bool pageMet = page < 100;
    allMet = allMet && pageMet;
    std::printf("first page of a 500 MB text file: %.1f ms (target 100), memory grown %ld KB %s\n", page,
        grown, pageMet ? "met" : "MISSED");
    QFile::remove(text);

    // A thousand files previewed in turn: memory stays flat.
    QStringList files;
    // Each round adds a picture and a text, so the list alternates between them. Its 40 files are
    // each shown 25 times in 1000 previews.
    for (int i = 0; i < 20; ++i) {
        const QString png = dir.filePath(QStringLiteral("p%1.png").arg(i));
        QImage image(640, 480, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 17, 200, 200));
        image.save(png);
        files << png;
        const QString txt = dir.filePath(QStringLiteral("t%1.txt").arg(i));
        QFile f(txt);
        f.open(QIODevice::WriteOnly);
        // Replaces the one byte at position 70, which leaves a line of 70 characters, a line break
        // and a line of 19,929: still 20,000 bytes.
        f.write(QByteArray(20000, 'x').replace(70, 1, "\n"));
        files << txt;
    }
    long at100 = 0;
    for (int i = 0; i < 1000; ++i) {
        host.show(files[i % files.size()]);
        // As the event loop does between two selections: windows let go are deleted.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        // Index 99 is the hundredth preview. By then each of the 40 files has been shown at least
        // twice, so what a first showing allocates is already in the base figure.
        if (i == 99)
            at100 = bench::statusKb("VmRSS:");
    }
    const long at1000 = bench::statusKb("VmRSS:");
    const bool flat = at1000 - at100 < 8 * 1024;
    allMet = allMet && flat;
    std::printf("1000 previews: %ld KB after 100, %ld KB after 1000 (growth %ld KB, target under 8192) %s\n",
        at100, at1000, at1000 - at100, flat ? "met" : "MISSED");
    return allMet ? 0 : 2;
}
