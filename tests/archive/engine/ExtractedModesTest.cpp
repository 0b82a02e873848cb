// Permission bits of members made on Unix: what Info-ZIP, tar and arj store
// comes back on extraction, and what the engine adds reaches the outside
// extractors.

#include "tests/archive/engine/zip/ZipArchiveSupport.h"

#include "archive/engine/ALExtractPath.h"
#include "archive/engine/arj/ALArjArchive.h"
#include "archive/engine/tar/ALTarArchive.h"

#include <functional>
#include <memory>
#include <sys/stat.h>

using namespace ziptest;

namespace {

struct Moded
{
    const char *name;
    mode_t mode;
};

// "locked.txt" has no write bit for anyone; tools made on Unix leave its DOS
// read-only bit clear, and the Unix bits still hold.
const Moded kFiles[] = { { "run.sh", 0755 }, { "secret.txt", 0600 }, { "plain.txt", 0644 },
    { "sub/tool", 0750 }, { "locked.txt", 0444 } };

// The sample files with their modes, in root/src; that folder.
QString writeModedFiles(const QString &root)
{
    const QString src = root + QStringLiteral("/src");
    for (const Moded &f : kFiles) {
        const QString path = src + QLatin1Char('/') + QString::fromUtf8(f.name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        vrtest::writeFileBytes(path, QByteArray("content of ") + f.name);
        ::chmod(path.toUtf8().constData(), f.mode);
    }
    return src;
}

mode_t modeOf(const QString &path)
{
    struct stat st
    {
    };
    return ::stat(path.toUtf8().constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(-1);
}

void expectModes(const QString &folder, const char *what)
{
    for (const Moded &f : kFiles) {
        const QString path = folder + QLatin1Char('/') + QString::fromUtf8(f.name);
        EXPECT_EQ(modeOf(path), f.mode) << what << ": " << f.name;
        EXPECT_EQ(vrtest::fileBytes(path), QByteArray("content of ") + f.name) << what;
    }
}

QString memberList()
{
    QStringList names;
    for (const Moded &f : kFiles)
        names << QString::fromUtf8(f.name);
    return names.join(QLatin1Char(' '));
}

struct Format
{
    const char *name;
    const char *command; // run in the source folder; %1: the archive, %2: the members
    std::function<std::unique_ptr<ALArchive>(const std::string &)> open;
};

} // namespace

TEST(ExtractedModes, MembersMadeOnUnixKeepTheirPermissionBits)
{
    const Format formats[] = {
        { "zip", "zip -q '%1' %2",
            [](const std::string &p) { return std::make_unique<ALPkArchive>(p.c_str()); } },
        { "python zip",
            "/usr/bin/python3 -c 'import sys, zipfile; z = zipfile.ZipFile(sys.argv[1], \"w\"); "
            "[z.write(n) for n in sys.argv[2:]]; z.close()' '%1' %2",
            [](const std::string &p) { return std::make_unique<ALPkArchive>(p.c_str()); } },
        { "tar", "tar -cf '%1' %2",
            [](const std::string &p) { return std::make_unique<ALTarArchive>(p.c_str()); } },
        { "arj", "arj a -y '%1' %2 >/dev/null",
            [](const std::string &p) { return std::make_unique<ALArjArchive>(p.c_str()); } },
    };
    for (const Format &f : formats) {
        SCOPED_TRACE(f.name);
        vrtest::TempDir tmp;
        const QString src = writeModedFiles(tmp.path());
        const QString archive = tmp.file(QStringLiteral("made.") + QString::fromUtf8(f.name));
        const ToolRun made = shell(
            QStringLiteral("cd '%1' && ").arg(src) + QString::fromUtf8(f.command).arg(archive, memberList()));
        ASSERT_EQ(made.code, 0) << made.out.toStdString() << made.err.toStdString();
        const std::unique_ptr<ALArchive> reader = f.open(archive.toStdString());
        ALEntryList list;
        ASSERT_GT(reader->ReadDirectory(list), 0) << reader->m_status.GetStatusDetail();
        const QString out = tmp.file(QStringLiteral("out"));
        QDir().mkpath(out);
        list.SetPathAddOffset(out.toStdString().c_str());
        EXPECT_GT(reader->Extract(list), 0) << reader->m_status.GetStatusDetail();
        expectModes(out, f.name);
    }
}

TEST(ExtractedModes, TheEngineStoresTheModesOfWhatItAdds)
{
    vrtest::TempDir tmp;
    const QString src = writeModedFiles(tmp.path());
    const QString zip = tmp.file(QStringLiteral("ours.zip"));
    {
        std::vector<Item> items;
        for (const Moded &f : kFiles)
            items.push_back({ QString::fromUtf8(f.name), {} });
        ALEntryList list;
        addItems(list, src, items);
        ALPkArchive archive(zip.toStdString().c_str());
        ASSERT_EQ(archive.Create(list), 5) << archive.m_status.GetStatusDetail();
    }
    const QString byUnzip = tmp.file(QStringLiteral("unzip"));
    const ToolRun u
        = run(QStringLiteral("unzip"), { QStringLiteral("-q"), zip, QStringLiteral("-d"), byUnzip });
    ASSERT_EQ(u.code, 0) << u.out.toStdString() << u.err.toStdString();
    expectModes(byUnzip, "unzip");

    ALPkArchive again(zip.toStdString().c_str());
    ALEntryList list;
    ASSERT_EQ(again.ReadDirectory(list), 5);
    const QString ours = tmp.file(QStringLiteral("ours"));
    EXPECT_EQ(extractTo(again, list, ours), 5) << again.m_status.GetStatusDetail();
    expectModes(ours, "engine");
}

// A JAR's folders are entries whose names end in '/', with no folder
// attribute and made on DOS: they are folders, and what is in them extracts.
TEST(ExtractedModes, AJarsFolderEntriesAreFolders)
{
    vrtest::TempDir tmp;
    const QString jar = tmp.file(QStringLiteral("app.jar"));
    const ToolRun made = run(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"),
            QStringLiteral("import zipfile, sys\n"
                           "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
                           "for name, data in (('META-INF/', b''), ('META-INF/MANIFEST.MF', "
                           "b'Manifest-Version: 1.0\\n'),"
                           " ('app/', b''), ('app/Main.class', b'\\xca\\xfe\\xba\\xbe')):\n"
                           "    i = zipfile.ZipInfo(name, (2020, 1, 1, 0, 0, 0))\n"
                           "    i.create_system = 0\n"
                           "    i.external_attr = 0\n"
                           "    z.writestr(i, data)\n"
                           "z.close()\n"),
            jar });
    ASSERT_EQ(made.code, 0) << made.err.toStdString();
    ALPkArchive archive(jar.toStdString().c_str());
    ALEntryList list;
    ASSERT_EQ(archive.ReadDirectory(list), 4) << archive.m_status.GetStatusDetail();
    const auto e = byName(list);
    EXPECT_TRUE(e.at("META-INF/")->m_storage->m_attributes.Directory());
    EXPECT_FALSE(e.at("META-INF/MANIFEST.MF")->m_storage->m_attributes.Directory());
    const QString out = tmp.file(QStringLiteral("out"));
    EXPECT_GE(extractTo(archive, list, out), 2) << archive.m_status.GetStatusDetail();
    EXPECT_EQ(vrtest::fileBytes(out + QStringLiteral("/META-INF/MANIFEST.MF")), "Manifest-Version: 1.0\n");
    EXPECT_EQ(vrtest::fileBytes(out + QStringLiteral("/app/Main.class")), QByteArray("\xca\xfe\xba\xbe"));
}

// Folders made on Unix keep their modes too (less what the umask takes), a
// folder closed to writing also once what is in it has been written.
TEST(ExtractedModes, FoldersMadeOnUnixKeepTheirPermissionBits)
{
    const Moded folders[] = { { "private", 0700 }, { "shut", 0555 }, { "shut/inner", 0750 } };
    const Format formats[] = {
        { "zip", "zip -qr '%1' %2",
            [](const std::string &p) { return std::make_unique<ALPkArchive>(p.c_str()); } },
        { "python zip",
            "/usr/bin/python3 -c 'import os, sys, zipfile; z = zipfile.ZipFile(sys.argv[1], \"w\"); "
            "[z.write(os.path.join(d, n)) for top in sys.argv[2:] for d, ds, fs in os.walk(top) "
            "for n in [\"\"] + fs]; z.close()' '%1' %2",
            [](const std::string &p) { return std::make_unique<ALPkArchive>(p.c_str()); } },
        { "tar", "tar -cf '%1' %2",
            [](const std::string &p) { return std::make_unique<ALTarArchive>(p.c_str()); } },
    };
    const unsigned umask = ALProcessUmask();
    for (const Format &f : formats) {
        SCOPED_TRACE(f.name);
        vrtest::TempDir tmp;
        const QString src = tmp.file(QStringLiteral("src"));
        for (const Moded &d : folders) {
            const QString folder = src + QLatin1Char('/') + QString::fromUtf8(d.name);
            QDir().mkpath(folder);
            vrtest::writeFileBytes(folder + QStringLiteral("/file.txt"), QByteArray("in ") + d.name);
        }
        // Deepest first, so that the closed folder was filled before.
        for (auto d = std::rbegin(folders); d != std::rend(folders); ++d)
            ::chmod((src + QLatin1Char('/') + QString::fromUtf8(d->name)).toUtf8().constData(), d->mode);
        const QString archive = tmp.file(QStringLiteral("made.") + QString::fromUtf8(f.name).remove(u' '));
        const ToolRun made = shell(QStringLiteral("cd '%1' && ").arg(src)
            + QString::fromUtf8(f.command).arg(archive, QStringLiteral("private shut")));
        ASSERT_EQ(made.code, 0) << made.out.toStdString() << made.err.toStdString();
        const std::unique_ptr<ALArchive> reader = f.open(archive.toStdString());
        ALEntryList list;
        ASSERT_GT(reader->ReadDirectory(list), 0) << reader->m_status.GetStatusDetail();
        const QString out = tmp.file(QStringLiteral("out"));
        QDir().mkpath(out);
        list.SetPathAddOffset(out.toStdString().c_str());
        EXPECT_GT(reader->Extract(list), 0) << reader->m_status.GetStatusDetail();
        for (const Moded &d : folders) {
            const QString folder = out + QLatin1Char('/') + QString::fromUtf8(d.name);
            EXPECT_EQ(modeOf(folder), d.mode & ~umask) << d.name;
            EXPECT_EQ(vrtest::fileBytes(folder + QStringLiteral("/file.txt")), QByteArray("in ") + d.name)
                << d.name;
        }
        // The temporary folder goes: open what was closed.
        for (const QString &root : { src, out })
            for (const Moded &d : folders)
                ::chmod((root + QLatin1Char('/') + QString::fromUtf8(d.name)).toUtf8().constData(), 0700);
    }
}
