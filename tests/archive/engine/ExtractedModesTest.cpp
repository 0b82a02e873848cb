// Permission bits of members made on Unix: what Info-ZIP, tar and arj store
// comes back on extraction, and what the engine adds reaches the outside
// extractors.

#include "tests/archive/engine/zip/ZipArchiveSupport.h"

#include "archive/engine/ALExtractPath.h"
#include "archive/engine/arj/ALArjArchive.h"
#include "archive/engine/lzh/ALLzhArchive.h"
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

// No tool here writes LZH with Unix modes (jlha writes none, lhasa only
// reads): lha's level-2 headers as lha on Unix writes them, stored (-lh0-),
// with the Unix permission header (0x50); folders first, as lha walks them.
// Run from the source folder by the "lzh" rows as ../make-lzh.py.
constexpr char kLzhMaker[] = R"(import os, struct, sys, time

def crc16(data):
    crc = 0
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc

def ext(kind, data):
    return bytes([kind]) + data

def member(path):
    st = os.lstat(path)
    folder = os.path.isdir(path)
    data = b'' if folder else open(path, 'rb').read()
    head, name = os.path.split(path.rstrip('/'))
    exts = [ext(0x01, b'' if folder else name.encode()),
            ext(0x02, (path.rstrip('/') + '/' if folder else (head + '/' if head else '')).replace('/', '\xff').encode('latin-1')),
            ext(0x50, struct.pack('<H', st.st_mode & 0o7777))]
    sizes = [len(e) + 2 for e in exts] + [0]
    body = b''
    for i, e in enumerate(exts):
        body += e + struct.pack('<H', sizes[i + 1])
    fixed = struct.pack('<H5sIIIBBHBH', 0, b'-lhd-' if folder else b'-lh0-', len(data), len(data),
                        int(st.st_mtime), 0x20, 2, crc16(data), ord('U'), sizes[0])
    header = fixed + body
    header = struct.pack('<H', len(header)) + header[2:]
    return header + data

out = b''
for top in sys.argv[2:]:
    if os.path.isdir(top):
        for d, ds, fs in os.walk(top):
            out += member(d)
            out += b''.join(member(os.path.join(d, f)) for f in sorted(fs))
    else:
        out += member(top)
open(sys.argv[1], 'wb').write(out + b'\0')
)";

// The format's tool run over the members in src, and what it made extracted
// by the engine into tmp/out; that folder, empty when a step failed.
QString madeAndExtracted(
    const Format &f, const vrtest::TempDir &tmp, const QString &src, const QString &members)
{
    const QString archive = tmp.file(QStringLiteral("made.") + QString::fromUtf8(f.name).remove(u' '));
    vrtest::writeFileBytes(tmp.file(QStringLiteral("make-lzh.py")), kLzhMaker);
    const ToolRun made
        = shell(QStringLiteral("cd '%1' && ").arg(src) + QString::fromUtf8(f.command).arg(archive, members));
    if (made.code != 0) {
        ADD_FAILURE() << made.out.toStdString() << made.err.toStdString();
        return {};
    }
    const std::unique_ptr<ALArchive> reader = f.open(archive.toStdString());
    ALEntryList list;
    if (reader->ReadDirectory(list) <= 0) {
        ADD_FAILURE() << reader->m_status.GetStatusDetail();
        return {};
    }
    const QString out = tmp.file(QStringLiteral("out"));
    QDir().mkpath(out);
    list.SetPathAddOffset(out.toStdString().c_str());
    EXPECT_GT(reader->Extract(list), 0) << reader->m_status.GetStatusDetail();
    return out;
}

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
        { "lzh", "/usr/bin/python3 ../make-lzh.py '%1' %2",
            [](const std::string &p) { return std::make_unique<ALLzhArchive>(p.c_str()); } },
    };
    for (const Format &f : formats) {
        SCOPED_TRACE(f.name);
        vrtest::TempDir tmp;
        const QString src = writeModedFiles(tmp.path());
        const QString out = madeAndExtracted(f, tmp, src, memberList());
        ASSERT_FALSE(out.isEmpty());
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
        // arj stores folders only when it walks them itself (%2 unused).
        { "arj", "arj a -y -r -a1 '%1' '*' >/dev/null # %2",
            [](const std::string &p) { return std::make_unique<ALArjArchive>(p.c_str()); } },
        { "lzh", "/usr/bin/python3 ../make-lzh.py '%1' %2",
            [](const std::string &p) { return std::make_unique<ALLzhArchive>(p.c_str()); } },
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
        const QString out = madeAndExtracted(f, tmp, src, QStringLiteral("private shut"));
        ASSERT_FALSE(out.isEmpty());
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
