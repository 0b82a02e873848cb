// A stripping install (as the package's) into an empty prefix as a user's
// system sees it: every product
// in lib/velunor with what it reads beside itself, links in bin/, every ELF
// finding our libraries through an $ORIGIN RUNPATH only, the archive library
// still carrying its self-extractor, and the share/ files accepted by the
// desktop's own tools.

#include "tests/support/GTestQt.h"

#include "installer/InstallEngine.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibrary>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace {

class InstallTree : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new vrtest::TempDir;
        QByteArray out, err;
        s_installed = vrtest::runTool(QStringLiteral(VR_CMAKE_COMMAND),
                          { QStringLiteral("--install"), QStringLiteral(VR_BUILD_DIR),
                              QStringLiteral("--strip"), QStringLiteral("--prefix"), prefix() },
                          &out, &err, {}, 240000)
            == 0;
        if (!s_installed)
            s_log = out + err;
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_installed) << s_log.constData(); }

    static QString prefix() { return s_dir->file(QStringLiteral("prefix")); }
    static QString programFolder() { return prefix() + QStringLiteral("/lib/velunor"); }

    // Every ELF file below the prefix.
    static QStringList elfFiles()
    {
        QStringList files;
        QDirIterator it(prefix(), QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly)
                && file.read(4)
                    == QByteArrayLiteral("\x7f"
                                         "ELF"))
                files << file.fileName();
        }
        return files;
    }

    // The dynamic section's entries of one kind ("NEEDED", "RUNPATH", "RPATH").
    static QStringList dynamic(const QString &file, const QString &kind)
    {
        QByteArray out, err;
        EXPECT_EQ(vrtest::runTool(QStringLiteral("readelf"),
                      { QStringLiteral("-d"), QStringLiteral("-W"), file }, &out, &err),
            0)
            << err.constData();
        QStringList values;
        const QRegularExpression line(QStringLiteral("\\(%1\\)\\s+[^\\[]*\\[([^\\]]*)\\]").arg(kind));
        auto matches = line.globalMatch(QString::fromUtf8(out));
        while (matches.hasNext())
            values << matches.next().captured(1);
        return values;
    }

    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    inline static vrtest::TempDir *s_dir = nullptr;
    inline static bool s_installed = false;
    inline static QByteArray s_log;
};

TEST_F(InstallTree, HoldsTheProgramsTheirLibrariesAndTheirData)
{
    const char *const files[] = {
        "lib/velunor/vrdesktop",
        "lib/velunor/vrarchive",
        "lib/velunor/VrAViewer",
        "lib/velunor/RDInst",
        "lib/velunor/vraxint",
        "lib/velunor/ZipSelfExtractor",
        "lib/velunor/libVrArchive.so",
        "lib/velunor/libVrLink.so",
        "lib/velunor/libVrView.so",
        "lib/velunor/libVrAxInt.so",
        "lib/velunor/libpf_com.so",
        "lib/velunor/Start",
        "lib/velunor/Autorun.inf",
        "lib/velunor/Roamdesk.ico",
        "lib/velunor/VrDesktop.htm",
        "lib/velunor/VrLinkRSSCont.htm",
        "lib/velunor/browser-extension/manifest.json",
        "lib/velunor/browser-extension/background.js",
        "lib/velunor/browser-extension/entries.json",
        "lib/velunor/Velunor Data/Standard.zrd",
        "lib/velunor/Velunor Data/Default_Desktop.zrd",
        "lib/velunor/Velunor Data/Templates/Standard.zrd",
        "lib/velunor/Velunor Data/Aliases/Aliases.zra",
        "share/applications/velunor-desktop.desktop",
        "share/applications/VelunorArchive.ZIP.desktop",
        "share/applications/VelunorArchive.WAR.desktop",
        "share/applications/velunor-archive-compress.desktop",
        "share/applications/velunor-archive-viewer.desktop",
        "share/applications/velunor-roamdesk-installer.desktop",
        "share/mime/packages/velunor-desktop.xml",
        "share/mime/packages/velunor-archive.xml",
        "share/icons/hicolor/scalable/apps/velunor-desktop.svg",
        "share/icons/hicolor/scalable/mimetypes/application-x-velunor-desktop.svg",
        "share/icons/hicolor/scalable/mimetypes/application-x-velunor-desktop-export.svg",
        "share/metainfo/com.corvana.velunordesktop.metainfo.xml",
    };
    for (const char *file : files)
        EXPECT_TRUE(QFileInfo(prefix() + QLatin1Char('/') + QLatin1String(file)).isFile()) << file;

    // The programs a user starts, by relative links into the program folder.
    for (const char *program : { "vrdesktop", "vrarchive", "VrAViewer", "RDInst", "vraxint" }) {
        const QFileInfo link(prefix() + QStringLiteral("/bin/") + QLatin1String(program));
        EXPECT_TRUE(link.isSymLink()) << program;
        EXPECT_EQ(link.symLinkTarget(), programFolder() + QLatin1Char('/') + QLatin1String(program));
        EXPECT_TRUE(QFile::symLinkTarget(link.filePath()).startsWith(programFolder()));
    }
    // The browsers' host manifests name the installed vraxint.
    for (const char *manifest : { "etc/chromium/native-messaging-hosts/org.velunor.vraxint.json",
             "lib/mozilla/native-messaging-hosts/org.velunor.vraxint.json" }) {
        QFile file(prefix() + QLatin1Char('/') + QLatin1String(manifest));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << manifest;
        const QJsonObject m = QJsonDocument::fromJson(file.readAll()).object();
        EXPECT_EQ(m.value(QLatin1String("name")).toString(), QStringLiteral("org.velunor.vraxint"))
            << manifest;
        EXPECT_EQ(m.value(QLatin1String("path")).toString(), programFolder() + QStringLiteral("/vraxint"))
            << manifest;
    }
    // Nothing outside the prefix's usual folders.
    EXPECT_EQ(QDir(prefix()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        (QStringList {
            QStringLiteral("bin"), QStringLiteral("etc"), QStringLiteral("lib"), QStringLiteral("share") }));
}

TEST_F(InstallTree, EveryBinaryFindsOurLibrariesBesideItself)
{
    const QStringList elves = elfFiles();
    ASSERT_FALSE(elves.isEmpty());
    const QString built = QStringLiteral(VR_BUILD_DIR) + QStringLiteral("/bin/");
    for (const QString &file : elves) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(dynamic(file, QStringLiteral("RPATH")), QStringList()) << "RUNPATH, not the old RPATH";
        const QStringList runpath = dynamic(file, QStringLiteral("RUNPATH"));
        bool needsOurs = false;
        for (const QString &needed : dynamic(file, QStringLiteral("NEEDED"))) {
            if (!QFile::exists(built + needed))
                continue; // a system library
            needsOurs = true;
            EXPECT_TRUE(QFile::exists(programFolder() + QLatin1Char('/') + needed))
                << needed.toStdString() << " is not installed";
        }
        if (needsOurs || !runpath.isEmpty()) {
            EXPECT_EQ(runpath, QStringList { QStringLiteral("$ORIGIN") });
        }
    }
}

TEST_F(InstallTree, ArchiveLibraryEndsInTheSelfExtractor)
{
    const QString installed = programFolder() + QStringLiteral("/libVrArchive.so");
    const QByteArray library = bytesOf(installed);
    const QByteArray stub = bytesOf(QStringLiteral(VR_BUILD_DIR) + QStringLiteral("/bin/ZipSelfExtractor"));
    ASSERT_EQ(stub.size(), VR_SFX_SIZE);
    ASSERT_GT(library.size(), stub.size());
    EXPECT_TRUE(library.endsWith(stub)) << "stripping must keep the stub at the end";
    EXPECT_EQ(bytesOf(programFolder() + QStringLiteral("/ZipSelfExtractor")), stub);

    // Its ELF part is stripped all the same, and still loads with its exports.
    QByteArray out, err;
    ASSERT_EQ(vrtest::runTool(QStringLiteral("readelf"),
                  { QStringLiteral("-S"), QStringLiteral("-W"), installed }, &out, &err),
        0)
        << err.constData();
    EXPECT_THAT(out.toStdString(), ::testing::Not(::testing::HasSubstr(".symtab")));
    QLibrary loaded(installed);
    ASSERT_TRUE(loaded.load()) << loaded.errorString().toStdString();
    EXPECT_NE(loaded.resolve("DllRegisterServer"), nullptr);
}

TEST_F(InstallTree, ShareFilesPassTheDesktopsTools)
{
    QByteArray out, err;
    QDirIterator entries(prefix() + QStringLiteral("/share/applications"), { QStringLiteral("*.desktop") });
    while (entries.hasNext()) {
        const QString entry = entries.next();
        EXPECT_EQ(vrtest::runTool(QStringLiteral("desktop-file-validate"), { entry }, &out, &err), 0)
            << entry.toStdString() << out.constData() << err.constData();
        // Started by name from bin/, so a copied prefix still works.
        EXPECT_THAT(bytesOf(entry).toStdString(),
            ::testing::ContainsRegex("\nExec=(vrdesktop|vrarchive|VrAViewer|RDInst)( |\n)"));
    }

    // The file types by the installed MIME packages, as a file manager asks.
    const QString data = s_dir->file(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/mime/packages")));
    for (const char *package : { "velunor-desktop.xml", "velunor-archive.xml" })
        ASSERT_TRUE(QFile::copy(prefix() + QStringLiteral("/share/mime/packages/") + QLatin1String(package),
            data + QStringLiteral("/mime/packages/") + QLatin1String(package)));
    ASSERT_EQ(vrtest::runTool(
                  QStringLiteral("update-mime-database"), { data + QStringLiteral("/mime") }, &out, &err),
        0)
        << err.constData();
    const QString saved = s_dir->file(QStringLiteral("Saved.zrd"));
    ASSERT_TRUE(QFile::copy(programFolder() + QStringLiteral("/Velunor Data/Standard.zrd"), saved));
    qputenv("XDG_DATA_DIRS", (data + QStringLiteral(":/usr/share")).toUtf8());
    qputenv("XDG_DATA_HOME", data.toUtf8());
    const struct
    {
        QString file;
        QByteArray type;
    } cases[] = {
        { saved, "application/x-velunor-desktop" },
        { s_dir->file(QStringLiteral("x.zrx")), "application/x-velunor-desktop-export" },
        { s_dir->file(QStringLiteral("x.war")), "application/x-velunor-war" },
    };
    for (const auto &c : cases) {
        QFile file(c.file);
        if (!file.exists()) {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.close();
        }
        EXPECT_EQ(vrtest::runTool(QStringLiteral("xdg-mime"),
                      { QStringLiteral("query"), QStringLiteral("filetype"), c.file }, &out, &err),
            0)
            << err.constData();
        EXPECT_EQ(out.trimmed(), c.type) << c.file.toStdString();
    }
}

// The tree copied to another path starts there: nothing in it names the
// build or the first prefix.
TEST_F(InstallTree, CopiedElsewhereStillStarts)
{
    const QString copy = s_dir->file(QStringLiteral("elsewhere"));
    QByteArray out, err;
    ASSERT_EQ(vrtest::runTool(QStringLiteral("cp"), { QStringLiteral("-a"), prefix(), copy }, &out, &err), 0)
        << err.constData();
    EXPECT_EQ(
        vrtest::runTool(copy + QStringLiteral("/bin/vrdesktop"), { QStringLiteral("--help") }, &out, &err), 0)
        << err.constData();
    EXPECT_THAT(out.toStdString() + err.toStdString(), ::testing::HasSubstr("vrdesktop"));
}

// The portable installer copies from its own folder: the installed one holds
// every name of its lists, and its program files alone start the desktop.
TEST_F(InstallTree, HoldsWhatThePortableInstallerCopies)
{
    CInstallEngine engine;
    engine.m_strInstallerFolder = programFolder();
    QStringList missing;
    EXPECT_TRUE(engine.CheckLocalFiles(missing)) << missing.join(QLatin1Char(' ')).toStdString();
    missing.clear();
    EXPECT_TRUE(engine.CheckLocalDataFiles(missing)) << missing.join(QLatin1Char(' ')).toStdString();
    // The help files are installed as far as the build makes them.
    for (const QString &help : engine.m_helpFiles)
        EXPECT_EQ(QFile::exists(programFolder() + QLatin1Char('/') + help),
            QFile::exists(QStringLiteral(VR_BUILD_DIR) + QStringLiteral("/bin/") + help))
            << help.toStdString();

    const QString alone = s_dir->file(QStringLiteral("program files"));
    ASSERT_TRUE(QDir().mkpath(alone));
    for (const QString &file : engine.m_programFiles)
        ASSERT_TRUE(QFile::copy(programFolder() + QLatin1Char('/') + file, alone + QLatin1Char('/') + file))
            << file.toStdString();
    QByteArray out, err;
    EXPECT_EQ(
        vrtest::runTool(alone + QStringLiteral("/vrdesktop"), { QStringLiteral("--help") }, &out, &err), 0)
        << err.constData();
}

} // namespace
