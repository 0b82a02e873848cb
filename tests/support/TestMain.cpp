// Test main: every test process runs in folders of its own, so no test sees
// the user's settings or another test's files.

#include "tests/support/GTestQt.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <utility>

#ifdef VR_TEST_GUI
#include <QApplication>
using App = QApplication;
#else
#include <QCoreApplication>
using App = QCoreApplication;
#endif

int main(int argc, char **argv)
{
    QTemporaryDir root(QDir::tempPath() + QLatin1String("/vrtest-XXXXXX"));
    const QString r = root.path();
    for (const char *sub : { "home", "runtime", "tmp" })
        QDir().mkpath(r + QLatin1Char('/') + QLatin1String(sub));
    qputenv("VR_TEST_ROOT", r.toUtf8());
    qputenv("HOME", (r + QLatin1String("/home")).toUtf8());
    // Qt's test locations (below the temporary home) are the XDG folders too,
    // so that the programs a test starts find what the test wrote.
    QStandardPaths::setTestModeEnabled(true);
    for (const auto &[variable, location] :
        { std::pair { "XDG_CONFIG_HOME", QStandardPaths::GenericConfigLocation },
            std::pair { "XDG_DATA_HOME", QStandardPaths::GenericDataLocation },
            std::pair { "XDG_CACHE_HOME", QStandardPaths::GenericCacheLocation } }) {
        const QString folder = QStandardPaths::writableLocation(location);
        QDir().mkpath(folder);
        qputenv(variable, folder.toUtf8());
    }
    qputenv("XDG_RUNTIME_DIR", (r + QLatin1String("/runtime")).toUtf8());
    QFile::setPermissions(r + QLatin1String("/runtime"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // No test reaches the machine's system bus (its NetworkManager): the
    // program's system-bus clients find none; a test that needs a bus starts
    // its own.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + r + QLatin1String("/runtime/no-system-bus")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    ::testing::InitGoogleMock(&argc, argv);
#ifdef VR_TEST_GUI
    // The web engine's views need it set before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#endif
    App app(argc, argv);
    return RUN_ALL_TESTS();
}
