// The archive types in a temporary registry and XDG tree, checked with the
// desktop's own tools: desktop-file-validate for the entries, xdg-mime for
// the defaults and the MIME types.

#include "tests/support/GTestQt.h"
#include "tests/support/TestFiles.h"

#include "archive/shell/ArchiveRegistration.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"
#include "platform/registry/RegistryValue.h"
#include "platform/shell/XdgAssociations.h"

#include <QDir>
#include <QStandardPaths>

using namespace pf;
namespace reg = ArchiveRegistration;
namespace xdg = pf::shell::xdg;

namespace {

const QString kUninstall = QStringLiteral("Software\\Corvana\\Velunor Archive\\Uninstall");

class Registration : public testing::Test
{
protected:
    void SetUp() override
    {
        m_previous
            = Registry::replaceProgram(std::make_unique<Registry>(tmp.file(QStringLiteral("registry"))));
        qputenv("XDG_DATA_DIRS", "/usr/share");
        qunsetenv("XDG_CURRENT_DESKTOP");
        dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QDir(dataHome + QStringLiteral("/applications")).removeRecursively();
        QDir(dataHome + QStringLiteral("/mime")).removeRecursively();
        QFile::remove(xdg::userMimeAppsList());
        where = { QStringLiteral("/opt/velunor/bin/libVrArchive.so"), QStringLiteral("/opt/velunor/bin") };
    }
    void TearDown() override
    {
        Registry::replaceProgram(std::move(m_previous));
        QFile::remove(xdg::userMimeAppsList());
    }
    // Every row below a key: "key|value name|data".
    QStringList rowsOf(RegistryRoot root, const QString &path)
    {
        QStringList out;
        RegistryKey key;
        if (Registry::program().openKey(root, path, RegistryAccess::Read, &key) != 0)
            return out;
        RegistryValue v;
        for (u32 i = 0; key.enumValue(i, &v) == 0; ++i)
            out << path + QLatin1Char('|') + v.name + QLatin1Char('|') + v.text();
        for (const QString &sub : key.subKeyNames())
            out += rowsOf(root, path + QLatin1Char('\\') + sub);
        return out;
    }
    QString value(RegistryRoot root, const QString &path, const QString &name = {})
    {
        RegistryKey key;
        QString text;
        if (Registry::program().openKey(root, path, RegistryAccess::Read, &key) != 0
            || key.readString(name, &text) != 0)
            return QStringLiteral("<none>");
        return text;
    }
    void setValue(RegistryRoot root, const QString &path, const QString &name, const QString &text)
    {
        RegistryKey key;
        ASSERT_EQ(Registry::program().createKey(root, path, &key), 0u);
        ASSERT_EQ(key.setString(name, text), 0u);
    }
    QString xdgMime(const QStringList &args)
    {
        QByteArray out;
        EXPECT_EQ(vrtest::runTool(QStringLiteral("xdg-mime"), args, &out), 0)
            << args.join(u' ').toStdString();
        return QString::fromUtf8(out).trimmed();
    }
    // Another program's entry that is the default of `mime`.
    void otherDefault(const QString &id, const QString &mime)
    {
        xdg::writeDesktopEntry(id,
            QStringLiteral("[Desktop Entry]\nType=Application\nName=Other\nExec=true %f\nMimeType=%1;\n")
                .arg(mime));
        ASSERT_TRUE(xdg::updateUserDefaults({ mime }, {}, id));
    }

    vrtest::TempDir tmp;
    QString dataHome, configHome;
    reg::Location where;

private:
    std::unique_ptr<Registry> m_previous;
};

TEST_F(Registration, ServerRowsEntriesAndNoTakeOver)
{
    ASSERT_EQ(reg::registerServer(where), S_OK);
    const QString zipClass = QStringLiteral("{667C12A5-243C-11D1-9447-0000C0548064}");
    QStringList want {
        QStringLiteral("CLSID\\%1||Velunor Archive (.ZIP)").arg(zipClass),
        QStringLiteral("CLSID\\%1\\InProcServer32||/opt/velunor/bin/libVrArchive.so").arg(zipClass),
        QStringLiteral("CLSID\\%1\\InProcServer32|ThreadingModel|Apartment").arg(zipClass),
    };
    QStringList got = rowsOf(RegistryRoot::ClassesRoot, QStringLiteral("CLSID\\") + zipClass);
    EXPECT_EQ(got, want);
    want = {
        QStringLiteral("VelunorArchive.ZIP||Velunor Archive ZIP Archive"),
        QStringLiteral("VelunorArchive.ZIP\\DefaultIcon||/opt/velunor/bin/libVrArchive.so,2"),
        QStringLiteral("VelunorArchive.ZIP\\shell||explore"),
        QStringLiteral("VelunorArchive.ZIP\\shell\\open||&Extract"),
        QStringLiteral("VelunorArchive.ZIP\\shell\\open\\command||/opt/velunor/bin/vrarchive extract \"%1\""),
        QStringLiteral("VelunorArchive.ZIP\\shell\\explore||&Explore"),
        QStringLiteral("VelunorArchive.ZIP\\shell\\explore\\command||/opt/velunor/bin/VrAViewer \"%1\""),
        QStringLiteral("VelunorArchive.ZIP\\ShellEx\\PropertySheetHandlers||"),
        QStringLiteral("VelunorArchive.ZIP\\ShellEx\\PropertySheetHandlers\\%1||").arg(zipClass),
        QStringLiteral("VelunorArchive.ZIP\\ShellEx\\DropHandler||%1").arg(zipClass),
    };
    got = rowsOf(RegistryRoot::ClassesRoot, QStringLiteral("VelunorArchive.ZIP"));
    got.sort();
    want.sort();
    EXPECT_EQ(got, want);
    EXPECT_EQ(value(RegistryRoot::ClassesRoot, QStringLiteral("VelunorArchive.TAR\\DefaultIcon")),
        QStringLiteral("/opt/velunor/bin/libVrArchive.so,17"));
    EXPECT_EQ(value(RegistryRoot::ClassesRoot, QStringLiteral("VelunorArchive.TAR\\ShellEx\\DropHandler")),
        QStringLiteral("<none>"))
        << "only ZIP takes drops";
    for (const char *key : { "*\\shellex\\ContextMenuHandlers\\VelunorArchive",
             "Directory\\shellex\\DragDropHandlers\\VelunorArchive",
             "Drive\\shellex\\DragDropHandlers\\VelunorArchive",
             "Folder\\shellex\\ContextMenuHandlers\\VelunorArchive" })
        EXPECT_EQ(value(RegistryRoot::ClassesRoot, QLatin1String(key)), zipClass) << key;

    // Entries the desktop's validator accepts, one per ProgID and the compress one.
    QStringList entries;
    for (const reg::ArchiveType &t : reg::types())
        entries << xdg::desktopEntryPath(reg::desktopId(QLatin1String(t.extension)));
    entries << xdg::desktopEntryPath(reg::compressDesktopId());
    for (const QString &e : std::as_const(entries)) {
        ASSERT_TRUE(QFile::exists(e)) << e.toStdString();
        QByteArray out, err;
        EXPECT_EQ(vrtest::runTool(QStringLiteral("desktop-file-validate"), { e }, &out, &err), 0)
            << e.toStdString() << out.toStdString() << err.toStdString();
        EXPECT_TRUE(out.trimmed().isEmpty()) << out.toStdString();
    }
    const QString zipEntry = QString::fromUtf8(vrtest::fileBytes(entries.first()));
    EXPECT_TRUE(zipEntry.contains(QLatin1String("\nExec=/opt/velunor/bin/VrAViewer %f\n")))
        << zipEntry.toStdString();
    EXPECT_TRUE(zipEntry.contains(QLatin1String("\nMimeType=application/zip;\n")));
    EXPECT_TRUE(zipEntry.contains(QLatin1String("Exec=/opt/velunor/bin/vrarchive extract-here %f")));
    EXPECT_FALSE(QString::fromUtf8(vrtest::fileBytes(entries.last())).contains(QLatin1String("MimeType")))
        << "the compress entry is nobody's default";

    // Nothing is taken over.
    EXPECT_EQ(value(RegistryRoot::ClassesRoot, QStringLiteral(".zip")), QStringLiteral("<none>"));
    EXPECT_EQ(reg::registeredExtensions(), 0u);
    // (xdg-mime still answers an entry of ours for a type nobody else opens:
    // that is its fallback, not a default.)
    EXPECT_TRUE(xdg::defaultApplication(QStringLiteral("application/zip")).isEmpty());
    EXPECT_FALSE(QFile::exists(xdg::userMimeAppsList()));
}

// From an installed prefix the package carries the entries and the MIME
// package: the classes-root records are written, no per-user copies.
TEST_F(Registration, FromAnInstalledPrefix_RecordsOnly)
{
    const QString prefix = tmp.file(QStringLiteral("usr"));
    ASSERT_TRUE(QDir().mkpath(prefix + QStringLiteral("/lib/velunor")));
    ASSERT_TRUE(QDir().mkpath(prefix + QStringLiteral("/share/applications")));
    const reg::Location installed { prefix + QStringLiteral("/lib/velunor/libVrArchive.so"),
        prefix + QStringLiteral("/lib/velunor") };
    ASSERT_EQ(reg::registerServer(installed), S_OK);
    EXPECT_EQ(value(RegistryRoot::ClassesRoot, QStringLiteral("VelunorArchive.ZIP\\DefaultIcon")),
        installed.library + QStringLiteral(",2"));
    EXPECT_FALSE(QFileInfo::exists(dataHome + QStringLiteral("/applications")));
    EXPECT_FALSE(QFileInfo::exists(xdg::mimePackagePath(reg::mimePackageName())));
}

TEST_F(Registration, TakeOverAnswersOurEntriesAndGivesBackTheOthers)
{
    ASSERT_EQ(reg::registerServer(where), S_OK);
    otherDefault(QStringLiteral("other-zip.desktop"), QStringLiteral("application/zip"));
    setValue(RegistryRoot::ClassesRoot, QStringLiteral(".zip"), QString(), QStringLiteral("OtherZip.File"));

    EXPECT_EQ(reg::registerFileExtensions(463, false, true), 463u);
    for (const reg::ArchiveType &t : reg::types())
        EXPECT_EQ(xdgMime({ QStringLiteral("query"), QStringLiteral("default"), QLatin1String(t.mimeType) }),
            reg::desktopId(QLatin1String(t.extension)))
            << t.mimeType;
    vrtest::writeFileBytes(tmp.file(QStringLiteral("a.war")), "PK\x05\x06" + QByteArray(18, '\0'));
    EXPECT_EQ(
        xdgMime({ QStringLiteral("query"), QStringLiteral("filetype"), tmp.file(QStringLiteral("a.war")) }),
        QStringLiteral("application/x-velunor-war"));
    EXPECT_EQ(reg::registeredExtensions(), 463u);
    EXPECT_EQ(value(RegistryRoot::CurrentUser, kUninstall, QStringLiteral(".zip")),
        QStringLiteral("OtherZip.File"));
    EXPECT_EQ(value(RegistryRoot::CurrentUser, kUninstall, QStringLiteral("Progid.zip")),
        QStringLiteral("other-zip.desktop"));
    EXPECT_EQ(value(RegistryRoot::CurrentUser, kUninstall, QStringLiteral(".tar")), QStringLiteral("<none>"));

    EXPECT_EQ(reg::registerFileExtensions(463, false, true), 0u) << "all ours already";
    EXPECT_EQ(
        value(RegistryRoot::CurrentUser, kUninstall, QStringLiteral(".zip")), QStringLiteral("OtherZip.File"))
        << "the second call keeps the first record";

    EXPECT_EQ(reg::unregisterFileExtensions(463, true), 463u);
    EXPECT_EQ(xdg::defaultApplication(QStringLiteral("application/zip")), QStringLiteral("other-zip.desktop"))
        << vrtest::fileBytes(xdg::userMimeAppsList()).toStdString();
    EXPECT_EQ(
        xdgMime({ QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("application/zip") }),
        QStringLiteral("other-zip.desktop"));
    EXPECT_EQ(value(RegistryRoot::ClassesRoot, QStringLiteral(".zip")), QStringLiteral("OtherZip.File"));
    EXPECT_EQ(value(RegistryRoot::ClassesRoot, QStringLiteral(".tar")), QStringLiteral("<none>"))
        << "a key that had nothing goes";
    EXPECT_TRUE(xdg::defaultApplication(QStringLiteral("application/x-tar")).isEmpty());
    EXPECT_EQ(reg::registeredExtensions(), 0u);

    ASSERT_EQ(reg::unregisterServer(), S_OK);
    EXPECT_TRUE(rowsOf(RegistryRoot::ClassesRoot, QStringLiteral("VelunorArchive.ZIP")).isEmpty());
    EXPECT_TRUE(
        rowsOf(RegistryRoot::ClassesRoot, QStringLiteral("CLSID\\{667C12A5-243C-11D1-9447-0000C0548064}"))
            .isEmpty());
    EXPECT_TRUE(rowsOf(RegistryRoot::CurrentUser, kUninstall).isEmpty());
    EXPECT_EQ(
        value(RegistryRoot::ClassesRoot, QStringLiteral("*\\shellex\\ContextMenuHandlers\\VelunorArchive")),
        QStringLiteral("<none>"));
    EXPECT_FALSE(QFile::exists(xdg::desktopEntryPath(QStringLiteral("VelunorArchive.ZIP.desktop"))));
    EXPECT_FALSE(QFile::exists(xdg::desktopEntryPath(reg::compressDesktopId())));
    EXPECT_FALSE(QFile::exists(xdg::mimePackagePath(reg::mimePackageName())));
    EXPECT_FALSE(QString::fromUtf8(vrtest::fileBytes(xdg::userMimeAppsList()))
                     .contains(QLatin1String("VelunorArchive")));
    EXPECT_EQ(
        xdgMime({ QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("application/zip") }),
        QStringLiteral("other-zip.desktop"));
}

struct ExtensionRow
{
    const char *name;
    u32 mask;
    bool recordOnly;
    const char *before; // default value of ".zip" before, null for none
    bool zipDefaultIsOurs; // the XDG default of application/zip is ours before
    u32 result;
    const char *after; // ".zip" after
    const char *recorded; // uninstall ".zip" after
};

const ExtensionRow kExtensionRows[] = {
    { "NothingBefore", 1, false, nullptr, false, 1, "VelunorArchive.ZIP", nullptr },
    { "AnotherProgram", 1, false, "WinZip", false, 1, "VelunorArchive.ZIP", "WinZip" },
    { "RecordOnlyTakesNothing", 1, true, "WinZip", false, 1, "WinZip", "WinZip" },
    { "OursInBothPlaces", 1, false, "VelunorArchive.ZIP", true, 0, "VelunorArchive.ZIP", nullptr },
    { "OursInLowerCaseIsOurs", 1, false, "velunorarchive.zip", true, 0, "velunorarchive.zip", nullptr },
    { "OursOnlyInTheKey", 1, false, "VelunorArchive.ZIP", false, 1, "VelunorArchive.ZIP", nullptr },
    { "BitsWithoutExtension", 0x30, false, "WinZip", false, 0, "WinZip", nullptr },
    { "TarBitLeavesZip", 8, false, "WinZip", false, 8, "WinZip", nullptr },
};

class ExtensionSteps : public Registration, public testing::WithParamInterface<ExtensionRow>
{
};

TEST_P(ExtensionSteps, TakeOver)
{
    const ExtensionRow &row = GetParam();
    ASSERT_EQ(reg::registerServer(where), S_OK);
    if (row.before)
        setValue(RegistryRoot::ClassesRoot, QStringLiteral(".zip"), QString(), QLatin1String(row.before));
    if (row.zipDefaultIsOurs) {
        ASSERT_TRUE(xdg::updateUserDefaults(
            { QStringLiteral("application/zip") }, {}, QStringLiteral("VelunorArchive.ZIP.desktop")));
    }
    EXPECT_EQ(reg::registerFileExtensions(row.mask, row.recordOnly, true), row.result);
    EXPECT_EQ(value(RegistryRoot::ClassesRoot, QStringLiteral(".zip")),
        QLatin1String(row.after ? row.after : "<none>"));
    EXPECT_EQ(value(RegistryRoot::CurrentUser, kUninstall, QStringLiteral(".zip")),
        QLatin1String(row.recorded ? row.recorded : "<none>"));
    // Only an exact ProgID counts as registered.
    EXPECT_EQ(reg::registeredExtensions() & 1,
        value(RegistryRoot::ClassesRoot, QStringLiteral(".zip")) == QLatin1String("VelunorArchive.ZIP") ? 1u
                                                                                                        : 0u);
}

INSTANTIATE_TEST_SUITE_P(Rows, ExtensionSteps, testing::ValuesIn(kExtensionRows), vrtest::RowName());

TEST_F(Registration, GiveBackWithoutRecordDeletesOurs)
{
    ASSERT_EQ(reg::registerServer(where), S_OK);
    EXPECT_EQ(reg::registerFileExtensions(1, false, true), 1u);
    EXPECT_EQ(xdg::defaultApplication(QStringLiteral("application/zip")),
        QStringLiteral("VelunorArchive.ZIP.desktop"));
    EXPECT_EQ(reg::unregisterFileExtensions(1, true), 1u);
    EXPECT_EQ(value(RegistryRoot::ClassesRoot, QStringLiteral(".zip")), QStringLiteral("<none>"));
    EXPECT_TRUE(xdg::defaultApplication(QStringLiteral("application/zip")).isEmpty());
    EXPECT_EQ(reg::unregisterFileExtensions(1, true), 0u) << "nothing of ours is left";
}

} // namespace
