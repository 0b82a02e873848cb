#include "tests/support/GTestQt.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

namespace vrtest {

namespace {
QString rootDir()
{
    return qEnvironmentVariable("VR_TEST_ROOT");
}
} // namespace

TempDir::TempDir()
{
    m_path = rootDir() + QLatin1String("/t-") + QUuid::createUuid().toString(QUuid::Id128);
    QDir().mkpath(m_path);
}

TempDir::~TempDir()
{
    QDir(m_path).removeRecursively();
}

QString sourceDir() { return QStringLiteral(VR_SOURCE_DIR); }
QString binDir() { return QStringLiteral(VR_BIN_DIR); }
QString dataFile(const QString &relative) { return sourceDir() + QLatin1String("/tests/data/") + relative; }

int runTool(const QString &program, const QStringList &args, QByteArray *out, QByteArray *err,
            const QByteArray &input, int timeoutMs)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(10000)) {
        ADD_FAILURE() << "could not start " << program.toStdString()
                      << " (tools/setup installs it)";
        return -1;
    }
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " timed out";
        return -1;
    }
    if (out)
        *out = p.readAllStandardOutput();
    if (err)
        *err = p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace vrtest
