// Installs a portable desktop whose data tree holds many files onto a
// temporary "drive" and copies the same tree with cp -r in the same run
// (best of five each, the page cache warm for both). While the install runs
// a timer on the caller's thread measures how long its event loop goes
// unanswered; the peak memory beside the tree's size shows the copy streams.

#include "installer/InstallEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMetaObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

// On Linux ru_maxrss is in kB and is a high-water mark, so only the difference between two
// readings tells what the work between them added.
long peakKb()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Passes every report to the caller's thread, as the wizard's page does.
class QueuedProgress : public IInstallProgress
{
public:
    explicit QueuedProgress(QObject *context)
        : m_context(context)
    {
    }
    void setAction(const QString &) override { post(); }
    void setMessage(const QString &) override { post(); }
    void setRange(int, int) override { post(); }
    void setPosition(int) override { post(); }
    void appendLine(const QString &) override { post(); }
    void append(const QString &) override { post(); }
    void clearLog() override { post(); }
    // Changed only by the queued calls, which run on the context object's thread, so it needs no
    // lock. It counts reports delivered, not those still waiting.
    int reports = 0;

private:
    // Can be called from whichever thread reports: the count goes up later, when the context's
    // event loop gets to it. A pending call still points at this object, so it must not be
    // delivered after this object is gone. In main no event loop runs between the end of the
    // progress object and that of its context, whose destruction drops what is still pending.
    void post()
    {
        QMetaObject::invokeMethod(m_context, [this] { ++reports; }, Qt::QueuedConnection);
    }
    QObject *m_context;
};

// Every file gets bytes / files bytes and the remainder is dropped: 200 MB over 5,000 files is
// 41,943 bytes each, 200 bytes short in all. The count divides, so it must not be 0.
void writeTree(const QString &root, int files, qint64 bytes)
{
    // The fixed seed gives the same contents on every run, which keeps the runs comparable.
    std::mt19937 random(7);
    const qint64 each = bytes / files;
    QByteArray block(int(each), '\0');
    for (int i = 0; i < files; ++i) {
        for (char &c : block)
            c = char(random());
        // Each part folder takes 500 files in ten subfolders of 50. File 1234 goes to part2 (1234
        // / 500) and sub4 (1234 / 50 = 24, of which the last digit counts).
        const QString folder = QStringLiteral("%1/part%2/sub%3").arg(root).arg(i / 500).arg(i / 50 % 10);
        QDir().mkpath(folder);
        QFile f(QStringLiteral("%1/file%2.dat").arg(folder).arg(i));
        if (!f.open(QIODevice::WriteOnly) || f.write(block) != block.size())
            std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
    }
}

double timed(const std::function<void()> &run)
{
    QElapsedTimer t;
    t.start();
    run();
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int files = argc > 1 ? std::atoi(argv[1]) : 5000;
    const qint64 megabytes = argc > 2 ? std::atoll(argv[2]) : 200;
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/vr-installer-bench-XXXXXX"));
    const QString source = work.filePath(QStringLiteral("installer"));
    const QString drive = work.filePath(QStringLiteral("drive"));
    const QString copy = work.filePath(QStringLiteral("copy"));

    CInstallEngine engine;
    engine.m_strInstallerFolder = source;
    // The engine is offered a single removable volume, whose root is a folder in the temporary
    // directory. These lambdas hold references to local variables, which are declared before the
    // engine and so outlive it.
    engine.m_volumes = [&] {
        pf::fs::Volume v;
        v.root = drive;
        v.type = pf::fs::Volume::Type::Removable;
        return QList<pf::fs::Volume> { v };
    };
    engine.m_desktopFolder = [&] { return work.filePath(QStringLiteral("Desktop")); };
    engine.m_strTargetRoot = drive;
    for (const QStringList *list : { &engine.m_programFiles, &engine.m_rootFiles })
        for (const QString &name : *list) {
            QFile f(source + QLatin1Char('/') + name);
            QDir().mkpath(QFileInfo(f).path());
            if (f.open(QIODevice::WriteOnly))
                f.write("program");
        }
    const QString data = source + QStringLiteral("/Velunor Data");
    writeTree(data + QStringLiteral("/Templates"), files, megabytes << 20);
    QFile desktop(data + QStringLiteral("/Default_Desktop.zrd"));
    if (desktop.open(QIODevice::WriteOnly))
        desktop.write("desktop");
    // This file object lives until the end of main, so without the close its bytes could still be
    // in the buffer when the copies start.
    desktop.close();
    // Read after the tree is written, so the memory used for making it is already in the mark and
    // the printed growth belongs to the runs.
    const long base = peakKb();

    double copyBest = 1e18, installBest = 1e18, worstGap = 0;
    int status = 1;
    for (int run = 0; run < 5; ++run) {
        // If the target were still there, cp -r would put the tree inside it instead of making it
        // anew.
        QDir(copy).removeRecursively();
        copyBest = std::min(copyBest, timed([&] {
            QProcess::execute(QStringLiteral("cp"), { QStringLiteral("-r"), data, copy });
        }));
        QDir(drive).removeRecursively();
        QDir().mkpath(drive);
        QObject context;
        QueuedProgress progress(&context);
        QElapsedTimer gap;
        double worst = 0;
        QTimer tick;
        // Ticks arrive only while the install lets this thread handle events, so each one measures
        // the time since the last. A free loop shows about 5 ms, while a 40 ms block shows at
        // least 40.
        QObject::connect(&tick, &QTimer::timeout, [&] {
            worst = std::max(worst, double(gap.nsecsElapsed()) / 1e6);
            gap.restart();
        });
        tick.start(5);
        gap.start();
        installBest = std::min(installBest, timed([&] { status = engine.RunInstall(progress); }));
        tick.stop();
        worstGap = std::max(worstGap, worst);
        if (status == 0)
            std::fprintf(stderr, "the installation failed\n");
    }
    std::printf("%d files, %lld MB: install %.0f ms, cp -r %.0f ms (%.2fx), event loop unanswered at most %.1f ms, "
                "peak memory +%ld kB\n",
        files, megabytes, installBest, copyBest, installBest / copyBest, worstGap, peakKb() - base);
    // RunInstall gives 0 for failure, the reverse of a process exit code, so the value is turned
    // round here.
    return status == 0 ? 1 : 0;
}
