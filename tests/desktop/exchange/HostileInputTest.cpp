// Damaged input never crashes a reader: seeded byte mutations of a library
// file (with its sum made right again, so the damage reaches the header and
// the content), of a template record and of the manager's record. Each read
// either succeeds or reports a failure.

#include "tests/support/GTestQt.h"

#include "desktop/exchange/LibraryFile.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "tests/support/TestDesktopServices.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

// Makes one to four random changes: a random byte, a 0xFF byte or a cut. Positions stop short of
// the last keepTail bytes; with 100 bytes and keepTail 4 they run from 0 to 95. The loop ends
// early once a cut leaves no more than keepTail bytes, as there is no position left to draw.
QByteArray mutate(QByteArray bytes, QRandomGenerator &random, qsizetype keepTail)
{
    const int changes = 1 + int(random.bounded(4));
    for (int i = 0; i < changes && bytes.size() > keepTail; ++i) {
        const qsizetype at = qsizetype(random.bounded(quint32(bytes.size() - keepTail)));
        switch (random.bounded(3)) {
        case 0:
            bytes[at] = char(random.bounded(256));
            break;
        case 1:
            bytes[at] = char(0xFF);
            break;
        default:
            // A cut removes everything from at onwards, the kept tail included, so the last four
            // bytes are then former content.
            bytes.truncate(at);
            break;
        }
    }
    return bytes;
}

// Adds up all bytes except the last four and stores the sum in those four, lowest byte first: a
// sum of 500 (0x1F4) is written as F4 01 00 00. Fewer than four bytes are left alone.
void fixSum(QByteArray &bytes)
{
    if (bytes.size() < 4)
        return;
    quint32 sum = 0;
    for (qsizetype i = 0; i + 4 < bytes.size(); ++i)
        sum += quint8(bytes[i]);
    for (int i = 0; i < 4; ++i)
        bytes[bytes.size() - 4 + i] = char((sum >> (8 * i)) & 0xFF);
}

// Only pf::Exception counts as a reported failure. Any other exception passes through and fails
// the test. After false the target may be half filled.
template <typename T> bool loadsOrThrows(T &target, const QByteArray &bytes)
{
    try {
        pf::MemFile file;
        file.Attach(bytes);
        pf::Archive ar(&file, pf::Archive::load);
        target.Serialize(ar);
        return true;
    } catch (const pf::Exception &) {
        return false;
    }
}

} // namespace

TEST(HostileInput, LibraryFilesWithDamagedBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("l.tmx"));
    {
        CLibraryFile file;
        file.description = QStringLiteral("d");
        // The long filler gives the mutations plenty of content to hit besides the header.
        QByteArray xml = QByteArray("<LIBRARY>") + QByteArray(2000, 'q') + QByteArray("</LIBRARY>");
        xml.append('\0');
        ASSERT_EQ(file.Save(path, nullptr, xml), 1);
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray good = f.readAll();
    f.close();
    // A fixed seed gives the same damage on every run, so a failing round can be repeated.
    QRandomGenerator random(61);
    int refused = 0;
    for (int round = 0; round < 400; ++round) {
        QByteArray bad = mutate(good, random, 4);
        fixSum(bad);
        const QString p = dir.filePath(QStringLiteral("bad.tmx"));
        QFile out(p);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bad);
        out.close();
        CLibraryFile back;
        // Refuses every password request, so a file that comes to ask for one cannot hold up the
        // loop.
        back.setPasswordAsker([](const QString &, QString *) { return false; });
        const int code = back.Load(p, nullptr, false);
        // Load reports success as 0, whereas Save above returns 1. A refused file must leave no
        // partial content and must say why.
        if (code != 0) {
            ++refused;
            EXPECT_TRUE(back.content().isEmpty());
            EXPECT_FALSE(back.lastError().isEmpty());
        }
    }
    // Guards against a loop that proves nothing because every file was accepted.
    EXPECT_GT(refused, 0);
}

TEST(HostileInput, TemplateAndManagerRecords)
{
    CZRO_ExportImportManager m { vrtest::unpromptedServices() };
    CExportTemplate t;
    t.AttachToManager(nullptr);
    t.SetName(QStringLiteral("T"));
    t.destinationFiles << QStringLiteral("/a") << QStringLiteral("/b");
    CExpImpObjectEntry skin;
    skin.uid = CGuid(1);
    skin.selected = 1;
    t.skins.push_back(skin);
    m.AppendExportTemplate(t);
    m.AppendImportTemplate(CImportTemplate());
    pf::MemFile file;
    {
        pf::Archive ar(&file, pf::Archive::store);
        m.Serialize(ar);
        // The archive is closed before Detach takes the bytes, so that the record is complete.
        ar.Close();
    }
    const QByteArray good = file.Detach();
    QRandomGenerator random(62);
    for (int round = 0; round < 600; ++round) {
        // With no sum at the end to spare, every byte is open to damage.
        const QByteArray bad = mutate(good, random, 0);
        CZRO_ExportImportManager target { vrtest::unpromptedServices() };
        // The result is ignored, since loading and throwing are both acceptable; a new target each
        // round keeps leftovers out of the next.
        loadsOrThrows(target, bad);
        CExportTemplate one;
        one.AttachToManager(nullptr);
        loadsOrThrows(one, bad.mid(1));
    }
}
