// Start-up time of the desktop program: from process start to the main
// window shown, offscreen. Each run is a new process ("--child" mode of this
// program) in fresh settings folders; the figure is the median of the runs.
//
//   startup_bench [runs]

#include "desktop/core/DesktopApp.h"
#include "desktop/core/DesktopOpenManager.h"
#include "desktop/core/ZR_MainFrame.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

int child(int argc, char **argv)
{
    QApplication qapp(argc, argv);
    QStringList args = QApplication::arguments().mid(2);
    // Questions of a first start are answered at once: the figure is the
    // program's, not the user's.
    pf::ui::ModalResponderScope answers([](const pf::ui::ModalRequest &r) {
        return r.kind == pf::ui::ModalRequest::Kind::Dialog ? 1324 : pf::ui::IDNO;
    });
    CDesktopApp app(args);
    QObject::connect(&app, &CDesktopApp::desktopShown, [] {
        std::printf("shown\n");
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

// Milliseconds from the start of the process to the "shown" line; -1 on failure.
double runOnce(const QString &self, const QStringList &args, const QString &root)
{
    QProcess p;
    p.setProcessEnvironment(freshEnvironment(root));
    QElapsedTimer t;
    t.start();
    p.start(self, QStringList { QStringLiteral("--child") } + args);
    while (p.waitForReadyRead(20000)) {
        if (p.readAllStandardOutput().contains("shown")) {
            const double ms = double(t.nsecsElapsed()) / 1e6;
            p.waitForFinished(5000);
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

// Makes a desktop file holding an empty desktop and an .ini naming it.
QString emptyDesktopIni(const QString &self, const QString &folder)
{
    const QString file = folder + QLatin1String("/Empty.zrd");
    QProcess p;
    p.setProcessEnvironment(freshEnvironment(folder + QLatin1String("/make")));
    p.start(self, { QStringLiteral("--make"), file });
    p.waitForFinished(30000);
    const QString ini = folder + QLatin1String("/empty.ini");
    QFile f(ini);
    if (f.open(QIODevice::WriteOnly))
        f.write("[Velunor_Desktop]\nDesktop_File=" + file.toUtf8() + "\n");
    return QFile::exists(file) ? ini : QString();
}

int make(int argc, char **argv)
{
    QApplication qapp(argc, argv);
    pf::ui::ModalResponderScope answers([](const pf::ui::ModalRequest &r) {
        return r.kind == pf::ui::ModalRequest::Kind::Dialog ? 1324 : pf::ui::IDNO;
    });
    CDesktopApp app;
    app.setSplashAllowed(false);
    if (!app.InitInstance())
        return 3;
    return app.SaveDesktopFile(QString::fromLocal8Bit(argv[2]), true, true) ? 0 : 4;
}

} // namespace

int main(int argc, char **argv)
{
    // The program's own document: the Desktop Manager with its managers.
    CDesktopManagerDocument::installAsProgramDocument();
    if (argc > 1 && std::string(argv[1]) == "--child")
        return child(argc, argv);
    if (argc > 2 && std::string(argv[1]) == "--make")
        return make(argc, argv);
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const QString self = QCoreApplication::applicationFilePath();
    QTemporaryDir tmp;

    std::vector<double> fresh, empty;
    const QString ini = emptyDesktopIni(self, tmp.path());
    for (int i = 0; i < runs; ++i) {
        fresh.push_back(runOnce(self, {}, tmp.path() + QStringLiteral("/fresh%1").arg(i)));
        if (!ini.isEmpty())
            empty.push_back(
                runOnce(self, { QStringLiteral("-i"), ini }, tmp.path() + QStringLiteral("/empty%1").arg(i)));
    }
    std::printf("start-up to main window shown (median of %d, offscreen):\n", runs);
    std::printf("  new user, untitled desktop:      %8.1f ms (target < 1000)\n", median(fresh));
    std::printf("  empty desktop file (-i .ini):    %8.1f ms (target < 1000)\n", median(empty));
    // The 10,000-object desktop waits for cabinets that store their objects.
    std::printf("  10,000-object desktop:           not measured: cabinets do not store their objects yet\n");
    return 0;
}
