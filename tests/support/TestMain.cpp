// Test main: every test process runs in folders of its own, so no test sees
// the user's settings or another test's files.

#include "tests/support/GTestQt.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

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
    for (const char *sub : {"home", "config", "data", "cache", "runtime", "tmp"})
        QDir().mkpath(r + QLatin1Char('/') + QLatin1String(sub));
    qputenv("VR_TEST_ROOT", r.toUtf8());
    qputenv("HOME", (r + QLatin1String("/home")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (r + QLatin1String("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (r + QLatin1String("/data")).toUtf8());
    qputenv("XDG_CACHE_HOME", (r + QLatin1String("/cache")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (r + QLatin1String("/runtime")).toUtf8());
    QFile::setPermissions(r + QLatin1String("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    ::testing::InitGoogleMock(&argc, argv);
    App app(argc, argv);
    return RUN_ALL_TESTS();
}
