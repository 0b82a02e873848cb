// The desktop file types in the test's own XDG folders, checked with the real
// tools: xdg-mime names our entry, a fresh process's QMimeDatabase knows the
// two types, desktop-file-validate accepts the entry, a second start writes
// nothing and unregistering leaves nothing behind.

#include "tests/support/GTestQt.h"

#include "desktop/app/SystemIntegration.h"
#include "platform/shell/XdgAssociations.h"
#include "tests/desktop/app/XdgSnapshot.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QMimeDatabase>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <iostream>

namespace {

class SystemIntegration : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qunsetenv("XDG_CURRENT_DESKTOP");
        // A program path that needs quoting; xdg-mime takes only entries
        // whose program exists.
        const QString folder = dir.file(QStringLiteral("velunor desktop"));
        QDir().mkpath(folder);
        program = folder + QStringLiteral("/vr$desktop");
        QFile file(program);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    vrtest::TempDir dir;
    QString program;
};

// Run by the test below in a process of its own: prints the type of each
// name in VR_MIME_CHILD.
TEST(MimeChild, PrintsTheTypesItSees)
{
    const QString names = qEnvironmentVariable("VR_MIME_CHILD");
    if (names.isEmpty())
        GTEST_SKIP() << "run by SystemIntegration.FileTypes_KnownToTheToolsAndToAFreshProcess";
    QMimeDatabase db;
    for (const QString &name : names.split(QLatin1Char(',')))
        std::cout << "TYPE " << qPrintable(name) << '='
                  << qPrintable(db.mimeTypeForFile(name, QMimeDatabase::MatchExtension).name()) << '\n';
}

TEST_F(SystemIntegration, FileTypes_KnownToTheToolsAndToAFreshProcess)
{
    const QMap<QString, QByteArray> before = xdgFiles();
    CSystemIntegration integration(program);
    bool wrote = false;
    ASSERT_TRUE(integration.RegisterFileTypes(&wrote));
    EXPECT_TRUE(wrote);

    QByteArray out, err;
    EXPECT_EQ(vrtest::runTool(QStringLiteral("xdg-mime"),
                  { QStringLiteral("query"), QStringLiteral("default"),
                      QStringLiteral("application/x-velunor-desktop") },
                  &out, &err),
        0)
        << err.constData();
    EXPECT_EQ(out.trimmed(), QByteArray("velunor-desktop.desktop"));

    const QString entry = pf::shell::xdg::desktopEntryPath(QStringLiteral("velunor-desktop.desktop"));
    EXPECT_EQ(vrtest::runTool(QStringLiteral("desktop-file-validate"), { entry }, &out, &err), 0)
        << out.constData() << err.constData();
    QFile text(entry);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_THAT(text.readAll().toStdString(),
        ::testing::HasSubstr("Exec=\"" + dir.file(QStringLiteral("velunor desktop")).toStdString()
            + "/vr\\\\$desktop\" %f\n"));

    // A fresh process reads the MIME database from our data folder.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VR_MIME_CHILD"), QStringLiteral("x.zrd,x.zrx"));
    env.insert(QStringLiteral("XDG_DATA_DIRS"),
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QStringLiteral(":/usr/local/share:/usr/share"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--gtest_filter=MimeChild.*") });
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray printed = child.readAllStandardOutput();
    EXPECT_THAT(printed.toStdString(), ::testing::HasSubstr("TYPE x.zrd=application/x-velunor-desktop\n"));
    EXPECT_THAT(
        printed.toStdString(), ::testing::HasSubstr("TYPE x.zrx=application/x-velunor-desktop-export\n"));

    const QMap<QString, QByteArray> registered = xdgFiles();
    CSystemIntegration second(program);
    ASSERT_TRUE(second.RegisterFileTypes(&wrote));
    EXPECT_FALSE(wrote) << "a second start changes nothing";
    EXPECT_EQ(xdgFiles(), registered);

    ASSERT_TRUE(integration.UnregisterFileTypes());
    EXPECT_EQ(xdgFiles().keys(), before.keys()) << "nothing left behind";
}

TEST(XdgExec, ArgumentsQuotedByTheDesktopEntryRules)
{
    using pf::shell::xdg::execArgument;
    EXPECT_EQ(execArgument(QStringLiteral("/usr/bin/vrdesktop")), QStringLiteral("/usr/bin/vrdesktop"));
    EXPECT_EQ(execArgument(QStringLiteral("/opt/a b/vr")), QStringLiteral("\"/opt/a b/vr\""));
    EXPECT_EQ(
        execArgument(QStringLiteral("/opt/\"q\"/`x`")), QStringLiteral("\"/opt/\\\\\"q\\\\\"/\\\\`x\\\\`\""));
    EXPECT_EQ(execArgument(QStringLiteral("/opt/100%f")), QStringLiteral("\"/opt/100%%f\""))
        << "no field code";
}

} // namespace
