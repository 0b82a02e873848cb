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

// Fixture whose program path holds both a space and a dollar sign, so a registration in these
// tests has to quote and escape it. GoogleTest builds a new fixture for each test, so no test
// meets the folder of another.
class SystemIntegration : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Desktop environments can have their own defaults list that outranks the general one, and
        // xdg-mime takes a different route for some of them. With the variable unset the answer
        // does not depend on the session the tests run in.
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
        // A newly created file has no execute bit. The call replaces the whole set of permissions,
        // so read and write are named again beside execute.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    vrtest::TempDir dir;
    QString program;
};

// Run by the test below in a process of its own: prints the type of each
// name in VR_MIME_CHILD.
TEST(MimeChild, PrintsTheTypesItSees)
{
    // The variable is set just for the child process, so an ordinary run of the test binary takes
    // the skip below.
    const QString names = qEnvironmentVariable("VR_MIME_CHILD");
    if (names.isEmpty())
        GTEST_SKIP() << "run by SystemIntegration.FileTypes_KnownToTheToolsAndToAFreshProcess";
    QMimeDatabase db;
    // MatchExtension goes by the name alone, so x.zrd and x.zrx need not exist. The TYPE prefix
    // lets the parent find these lines among GoogleTest's own output.
    for (const QString &name : names.split(QLatin1Char(',')))
        std::cout << "TYPE " << qPrintable(name) << '='
                  << qPrintable(db.mimeTypeForFile(name, QMimeDatabase::MatchExtension).name()) << '\n';
}

TEST_F(SystemIntegration, FileTypes_KnownToTheToolsAndToAFreshProcess)
{
    // Taken before anything is registered; the last check compares the paths with these.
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
    // The tool ends its answer with a newline, hence trimmed().
    EXPECT_EQ(out.trimmed(), QByteArray("velunor-desktop.desktop"));

    const QString entry = pf::shell::xdg::desktopEntryPath(QStringLiteral("velunor-desktop.desktop"));
    EXPECT_EQ(vrtest::runTool(QStringLiteral("desktop-file-validate"), { entry }, &out, &err), 0)
        << out.constData() << err.constData();
    QFile text(entry);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    // The literal stands for two backslashes and the dollar sign in the file. Reading the entry's
    // string value turns the two into one, and the quoting rule of Exec then reads
    // backslash-dollar as a plain dollar.
    EXPECT_THAT(text.readAll().toStdString(),
        ::testing::HasSubstr("Exec=\"" + dir.file(QStringLiteral("velunor desktop")).toStdString()
            + "/vr\\\\$desktop\" %f\n"));

    // A fresh process reads the MIME database from our data folder.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VR_MIME_CHILD"), QStringLiteral("x.zrd,x.zrx"));
    // Our data folder comes first in the search path. The system folders stay behind it, as the
    // general MIME types are installed there.
    env.insert(QStringLiteral("XDG_DATA_DIRS"),
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QStringLiteral(":/usr/local/share:/usr/share"));
    child.setProcessEnvironment(env);
    // The child is this same test binary, with the filter leaving just the printing test.
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--gtest_filter=MimeChild.*") });
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray printed = child.readAllStandardOutput();
    // The closing newline matters: application/x-velunor-desktop is also the beginning of the
    // export type's name, so without it the wrong type would match.
    EXPECT_THAT(printed.toStdString(), ::testing::HasSubstr("TYPE x.zrd=application/x-velunor-desktop\n"));
    EXPECT_THAT(
        printed.toStdString(), ::testing::HasSubstr("TYPE x.zrx=application/x-velunor-desktop-export\n"));

    const QMap<QString, QByteArray> registered = xdgFiles();
    // A new object, so nothing the first one remembers can explain that no file is written.
    CSystemIntegration second(program);
    ASSERT_TRUE(second.RegisterFileTypes(&wrote));
    // The flag still holds true from the first call, so this passes only if the second call sets
    // it to false.
    EXPECT_FALSE(wrote) << "a second start changes nothing";
    EXPECT_EQ(xdgFiles(), registered);

    ASSERT_TRUE(integration.UnregisterFileTypes());
    // Paths are compared here, not contents, unlike the check after the second start.
    EXPECT_EQ(xdgFiles().keys(), before.keys()) << "nothing left behind";
}

// A program in an installed prefix: the package holds the MIME package and
// the entry, so the start writes only the user's defaults, and naming the
// installed entry is enough for xdg-mime.
TEST_F(SystemIntegration, FromAnInstalledPrefix_WritesOnlyTheUsersDefaults)
{
    const QString prefix = dir.file(QStringLiteral("usr"));
    ASSERT_TRUE(QDir().mkpath(prefix + QStringLiteral("/lib/velunor")));
    ASSERT_TRUE(QDir().mkpath(prefix + QStringLiteral("/share/applications")));
    const QString installed = prefix + QStringLiteral("/lib/velunor/vrdesktop");
    // QFile::copy takes the permissions along, so the copy is executable too.
    ASSERT_TRUE(QFile::copy(program, installed));
    const QMap<QString, QByteArray> before = xdgFiles();

    CSystemIntegration integration(installed);
    ASSERT_TRUE(integration.RegisterFileTypes());
    EXPECT_FALSE(QFile::exists(pf::shell::xdg::mimePackagePath(QStringLiteral("velunor-desktop"))));
    EXPECT_FALSE(QFile::exists(pf::shell::xdg::desktopEntryPath(QStringLiteral("velunor-desktop.desktop"))));
    const auto defaults = pf::shell::xdg::readMimeDefaults(pf::shell::xdg::userMimeAppsList());
    EXPECT_EQ(defaults.value(QStringLiteral("application/x-velunor-desktop")),
        QStringList { QStringLiteral("velunor-desktop.desktop") });
    QStringList added;
    for (const QString &path : xdgFiles().keys())
        if (!before.contains(path))
            added << path;
    // Holds only when the user's list did not exist before; its removal is then part of the last
    // check.
    EXPECT_EQ(added, QStringList { pf::shell::xdg::userMimeAppsList() });

    ASSERT_TRUE(integration.UnregisterFileTypes());
    EXPECT_EQ(xdgFiles().keys(), before.keys()) << "nothing left behind";
}

// Folders are really created, because the answer depends on what lies beside them and not just on
// the path's text.
TEST(XdgInstalledFolder, OnlyLibVelunorWithShareBesideIt)
{
    vrtest::TempDir dir;
    for (const char *folder : { "usr/lib/velunor", "usr/share/applications", "opt/lib/velunor", "build/bin",
             "drive/Velunor Desktop", "other/lib/velunor" })
        ASSERT_TRUE(QDir().mkpath(dir.file(QLatin1String(folder))));
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("opt/share/applications"))));
    // build gets a share folder as well, so build/bin is turned down for its own name and not for
    // a missing neighbour.
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("build/share/applications"))));
    // The trailing slash and the ".." row name the same kind of folder in other spellings, so a
    // plain comparison of the text's end would miss them.
    const struct
    {
        const char *folder;
        bool installed;
    } cases[] = {
        { "usr/lib/velunor", true },
        { "opt/lib/velunor/", true },
        { "usr/lib/velunor/../velunor", true },
        { "other/lib/velunor", false }, // no share/ beside it
        { "build/bin", false },
        { "drive/Velunor Desktop", false },
        { "usr/lib", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(pf::shell::xdg::isInstalledProgramFolder(dir.file(QLatin1String(c.folder))), c.installed)
            << c.folder;
    EXPECT_FALSE(pf::shell::xdg::isInstalledProgramFolder(QString()));
}

// Two layers of escaping apply: a quote inside the argument gets a backslash, and that backslash
// is doubled for the entry's string value. A path without special characters comes back unchanged
// and unquoted.
TEST(XdgExec, ArgumentsQuotedByTheDesktopEntryRules)
{
    using pf::shell::xdg::execArgument;
    EXPECT_EQ(execArgument(QStringLiteral("/usr/bin/vrdesktop")), QStringLiteral("/usr/bin/vrdesktop"));
    EXPECT_EQ(execArgument(QStringLiteral("/opt/a b/vr")), QStringLiteral("\"/opt/a b/vr\""));
    EXPECT_EQ(
        execArgument(QStringLiteral("/opt/\"q\"/`x`")), QStringLiteral("\"/opt/\\\\\"q\\\\\"/\\\\`x\\\\`\""));
    // A percent sign begins a field code in Exec, and %f would be replaced by a file name;
    // doubled, it stands for itself.
    EXPECT_EQ(execArgument(QStringLiteral("/opt/100%f")), QStringLiteral("\"/opt/100%%f\""))
        << "no field code";
}

} // namespace
