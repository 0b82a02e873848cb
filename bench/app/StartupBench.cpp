// Start-up time of the desktop program: from process start to the main
// window shown, offscreen. Each run is a new process ("--child" mode of this
// program) in fresh settings folders; the figure is the median of the runs.
// Three desktops: a new user's untitled one, an empty desktop file, and a
// file of 100 cabinets holding 10,000 objects (cabinets that store their
// objects, see BenchCabinets.h).
// Desktop files given after the runs (such as content_save_load_bench's,
// VR_BENCH_KEEP) are started with the program's own document too, each in
// rounds that alternate with the untitled start.
//
//   startup_bench [runs [desktop.zrd ...]]

#include "bench/support/BenchCabinets.h"
#include "bench/support/ProcStatus.h"

#include "desktop/ProgramServices.h"

#include "desktop/app/DesktopApp.h"
#include "desktop/app/DesktopManagerDocument.h"
#include "desktop/app/ZR_MainFrame.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int benchCabinets = 100;
constexpr int benchObjects = 10000;

// The program's document with cabinets that store their objects.
void giveBenchDocument(DesktopAppEnvironment &env)
{
    env.documentFactory = [](CDesktopApp *app, CZR_MainFrame *frame) -> std::unique_ptr<IDesktopDocument> {
        return std::make_unique<CDesktopManagerDocument>(
            app, frame, [app, frame](const DesktopCommandHooks &hooks) {
                return std::make_unique<BenchDesktopManager>(app, frame, *app, hooks);
            });
    };
}

// The start wizard passes and the default-browser offer is declined without
// a question (where the program has them): the figure is the program's, not
// the user's.
DesktopAppEnvironment quietEnvironment(bool splash, bool benchDocument = true)
{
    DesktopAppEnvironment env;
    env.splashAllowed = splash;
    env.startWizardRunner = [](CStartWizard &, const QString &, int, const QString &) { return true; };
    env.defaultBrowserQuestion = [](bool *) { return 2; };
    // The program's own document: the Desktop Manager with its managers,
    // here with cabinets that store their objects, or as the program has it.
    if (benchDocument)
        giveBenchDocument(env);
    else
        env.documentFactory = CDesktopManagerDocument::programFactory();
    return env;
}

BenchDesktopManager *benchManager(CDesktopApp &app)
{
    auto *document = dynamic_cast<CDesktopManagerDocument *>(app.document());
    return document ? dynamic_cast<BenchDesktopManager *>(document->manager()) : nullptr;
}

// The objects of the desktop shown: the bench cabinets' objects, or the
// sections of a desktop of the program's own document.
int shownObjects(CDesktopApp &app)
{
    if (const BenchDesktopManager *manager = benchManager(app))
        return manager->objectCount();
    auto *document = dynamic_cast<CDesktopManagerDocument *>(app.document());
    if (!document || !document->manager() || !document->manager()->GetCabinetManager())
        return -1;
    int n = 0;
    for (const CZRO_BaseObject *cabinet : document->manager()->GetCabinetManager()->children())
        for (const CZRO_BaseObject *drawer : cabinet->children())
            n += int(drawer->children().size());
    return n;
}

int child(int argc, char **argv)
{
    // As the program's main: the web engine's views need it first.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication qapp(argc, argv);
    QStringList args = QApplication::arguments().mid(2);
    // "--content" starts with the program's own document.
    const bool content = args.value(0) == QLatin1String("--content");
    pf::shell::IVerbHandler *verbs = nullptr;
    if (content) {
        args.removeFirst();
        verbs = &installProgramServices();
    }
    // Questions of a first start are answered at once: the figure is the
    // program's, not the user's.
    pf::ui::ModalResponderScope answers([](const pf::ui::ModalRequest &r) {
        return r.kind == pf::ui::ModalRequest::Kind::Dialog ? 1324 : pf::ui::IDNO;
    });
    DesktopAppEnvironment environment = quietEnvironment(true, !content);
    environment.verbs = verbs;
    CDesktopApp app(args, {}, std::move(environment));
    QObject::connect(&app, &CDesktopApp::desktopShown, [&app] {
        // The objects loaded, so that a desktop that lost them does not pass
        // for a fast one.
        std::printf("shown %d %ld\n", shownObjects(app), bench::statusKb("VmHWM:"));
        std::fflush(stdout);
        _exit(0);
    });
    if (!app.InitInstance())
        return 3;
    return QApplication::exec();
}

QProcessEnvironment freshEnvironment(const QString &root)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *sub : { "home", "config", "data", "cache", "runtime" })
        QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));
    QFile::setPermissions(root + QLatin1String("/runtime"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("HOME"), root + QLatin1String("/home"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QLatin1String("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root + QLatin1String("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root + QLatin1String("/cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QLatin1String("/runtime"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// Milliseconds from the start of the process to the "shown" line; -1 on
// failure or when the desktop shown holds another number of objects than
// `objects` (-1: not counted; -2: any but none). The peak memory of the run
// goes to *peakKb.
double runOnce(const QString &self, const QStringList &args, const QString &root, int objects = -1,
    long *peakKb = nullptr)
{
    QProcess p;
    p.setProcessEnvironment(freshEnvironment(root));
    QElapsedTimer t;
    t.start();
    p.start(self, QStringList { QStringLiteral("--child") } + args);
    QByteArray out;
    while (p.waitForReadyRead(60000)) {
        out += p.readAllStandardOutput();
        const qsizetype at = out.indexOf("shown");
        if (at >= 0 && out.indexOf('\n', at) > at) {
            const double ms = double(t.nsecsElapsed()) / 1e6;
            p.waitForFinished(5000);
            const QList<QByteArray> fields
                = out.mid(at + 5, out.indexOf('\n', at) - at - 5).simplified().split(' ');
            const int shown = fields.value(0).toInt();
            if (peakKb)
                *peakKb = fields.value(1).toLong();
            if ((objects >= 0 && shown != objects) || (objects == -2 && shown <= 0)) {
                std::fprintf(stderr, "the desktop shown holds %d objects, not %d\n", shown, objects);
                return -1;
            }
            return ms;
        }
    }
    p.kill();
    p.waitForFinished();
    return -1;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

// Makes a desktop file (empty, or with the bench's objects when `objects`)
// and an .ini naming it.
// An .ini naming the desktop file.
QString iniFor(const QString &folder, const QString &name, const QString &file)
{
    const QString ini = folder + QLatin1Char('/') + name + QLatin1String(".ini");
    QFile f(ini);
    if (f.open(QIODevice::WriteOnly))
        f.write("[Velunor_Desktop]\nDesktop_File=" + file.toUtf8() + "\n");
    return QFile::exists(file) ? ini : QString();
}

QString desktopIni(const QString &self, const QString &folder, const QString &name, bool objects)
{
    const QString file = folder + QLatin1Char('/') + name + QLatin1String(".zrd");
    QProcess p;
    p.setProcessEnvironment(freshEnvironment(folder + QLatin1String("/make-") + name));
    p.start(self, { QString::fromLatin1(objects ? "--make-objects" : "--make"), file });
    p.waitForFinished(60000);
    return iniFor(folder, name, file);
}

int make(int argc, char **argv)
{
    QApplication qapp(argc, argv);
    pf::ui::ModalResponderScope answers([](const pf::ui::ModalRequest &r) {
        return r.kind == pf::ui::ModalRequest::Kind::Dialog ? 1324 : pf::ui::IDNO;
    });
    CDesktopApp app({}, {}, quietEnvironment(false));
    if (!app.InitInstance())
        return 3;
    BenchDesktopManager *manager = benchManager(app);
    if (!manager)
        return 5;
    // A new desktop's default cabinet is a clone of the program's template,
    // stored in the program's cabinet format, which the bench's manager would
    // read back as one of its own cabinets: every cabinet saved here is one.
    if (std::string(argv[1]) == "--make-objects")
        manager->fill(benchCabinets, benchObjects);
    else
        manager->fill(1, 0);
    return app.SaveDesktopFile(QString::fromLocal8Bit(argv[2]), true, true) ? 0 : 4;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::string(argv[1]) == "--child")
        return child(argc, argv);
    if (argc > 2 && (std::string(argv[1]) == "--make" || std::string(argv[1]) == "--make-objects"))
        return make(argc, argv);
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const QString self = QCoreApplication::applicationFilePath();
    QTemporaryDir tmp;

    std::vector<double> fresh, empty, full;
    const QString ini = desktopIni(self, tmp.path(), QStringLiteral("Empty"), false);
    const QString fullIni = desktopIni(self, tmp.path(), QStringLiteral("Objects"), true);
    // The desktop files given, each with its runs and peaks.
    struct Given
    {
        QString file, ini;
        std::vector<double> ms, peakKb;
    };
    std::vector<Given> given;
    for (int a = 2; a < argc; ++a) {
        const QString file = QFileInfo(QString::fromLocal8Bit(argv[a])).absoluteFilePath();
        given.push_back({ file, iniFor(tmp.path(), QStringLiteral("Given%1").arg(a), file), {}, {} });
    }
    for (int i = 0; i < runs; ++i) {
        for (Given &g : given) {
            if (g.ini.isEmpty())
                continue;
            long kb = 0;
            g.ms.push_back(runOnce(self, { QStringLiteral("--content"), QStringLiteral("-i"), g.ini },
                tmp.path() + QStringLiteral("/given%1-%2").arg(&g - given.data()).arg(i), -2, &kb));
            g.peakKb.push_back(double(kb));
        }
        fresh.push_back(runOnce(self, {}, tmp.path() + QStringLiteral("/fresh%1").arg(i)));
        if (!ini.isEmpty())
            empty.push_back(runOnce(
                self, { QStringLiteral("-i"), ini }, tmp.path() + QStringLiteral("/empty%1").arg(i), 0));
        if (!fullIni.isEmpty())
            full.push_back(runOnce(self, { QStringLiteral("-i"), fullIni },
                tmp.path() + QStringLiteral("/objects%1").arg(i), benchObjects));
    }
    const qint64 fullSize = QFileInfo(tmp.path() + QStringLiteral("/Objects.zrd")).size();
    std::printf("start-up to main window shown (median of %d, offscreen):\n", runs);
    std::printf("  new user, untitled desktop:      %8.1f ms (target < 1000)\n", median(fresh));
    std::printf("  empty desktop file (-i .ini):    %8.1f ms (target < 1000)\n", median(empty));
    std::printf("  10,000 objects, 100 cabinets:    %8.1f ms (target < 1500; file %lld bytes)\n",
        median(full), static_cast<long long>(fullSize));
    for (const Given &g : given)
        std::printf("  %s: %8.1f ms, peak %.0f kB (target < 1500 ms)\n",
            qPrintable(QFileInfo(g.file).fileName()), median(g.ms), median(g.peakKb));
    // A failed run counts as -1 and sinks the median: say so.
    const bool failed = std::any_of(fresh.begin(), fresh.end(), [](double v) { return v < 0; })
        || std::any_of(empty.begin(), empty.end(), [](double v) { return v < 0; })
        || std::any_of(full.begin(), full.end(), [](double v) { return v < 0; }) || ini.isEmpty()
        || fullIni.isEmpty() || std::any_of(given.begin(), given.end(), [](const Given &g) {
               return g.ini.isEmpty()
                   || std::any_of(g.ms.begin(), g.ms.end(), [](double v) { return v < 0; });
           });
    if (failed)
        std::printf("  (some runs failed: their figures are -1)\n");
    return failed ? 1 : 0;
}
