// The manager streams of the desktop file: what a save writes (checked with
// python3-olefile and our own readers), what a reopen finds, which streams a
// second save rewrites, and how damaged, missing and foreign streams load.

#include "tests/desktop/manager/ManagerTestSupport.h"
#include "tests/support/TestDesktopServices.h"

#include "desktop/file/ChecksumStreamFile.h"
#include "desktop/file/OXCompressedFile.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "desktop/search/ZRO_SearchManager.h"
#include "desktop/states/ZRO_StateManager.h"
#include "desktop/text/StorageName.h"
#include "desktop/web/ZRO_RSSManager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>

#include <functional>

using namespace mgrtest;

namespace {

// Lists every stream of the file with its bytes' sum and its last four bytes.
const char listScript[] = R"(
import json, sys, olefile
ole = olefile.OleFileIO(sys.argv[1])
out = {}
for entry in ole.listdir(streams=True, storages=False):
    data = ole.openstream(entry).read()
    out['/'.join(entry)] = {'size': len(data), 'sum': sum(data[:-4]) & 0xFFFFFFFF,
                            'stored': int.from_bytes(data[-4:], 'little') if len(data) >= 4 else -1}
print(json.dumps(out))
)";

QJsonObject oleStreams(const QString &path)
{
    QByteArray out, err;
    const int rc = vrtest::runTool(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"), QString::fromLatin1(listScript), path }, &out, &err);
    EXPECT_EQ(rc, 0) << err.toStdString();
    return QJsonDocument::fromJson(out).object();
}

// The first archive string of a checksummed, compressed stream.
QString firstString(CDesktopFileStorage *file, const QString &storage, const QString &name)
{
    pf::IStorage *holder = file;
    if (!storage.isEmpty()
        && pf::failed(file->OpenStorageA(storage, pf::STGM_READ | pf::STGM_SHARE_EXCLUSIVE, &holder)))
        return QStringLiteral("<no storage>");
    CChecksumStreamFile stream;
    QString text = QStringLiteral("<no stream>");
    if (stream.OpenStream(holder, name, pf::STGM_READ | pf::STGM_SHARE_EXCLUSIVE)) {
        COXCompressedFile coder;
        coder.Attach(&stream, COXCompressedFile::modeRead);
        pf::Archive ar(&coder, pf::Archive::load);
        ar >> text;
        ar.Close();
        coder.Close();
        stream.Close();
    }
    if (holder != file)
        holder->Release();
    return text;
}

class ManagerStreams : public ::testing::Test
{
protected:
    QString path() const { return m_dir.path() + QStringLiteral("/desk.zrd"); }

    // A desktop of three cabinets saved into a new file.
    std::unique_ptr<TestDesktopManager> saveThree()
    {
        auto dm = makeDesktop(2, m_services);
        dm->makeCabinets({ QStringLiteral("Work"), QStringLiteral("Home"), QStringLiteral("Music") });
        DesktopFile file(path(), true);
        EXPECT_EQ(streamAll(*dm, file.get(), false, false), 1);
        return dm;
    }

    vrtest::TempDir m_dir;
    TestDesktopServices m_services;
};

TEST_F(ManagerStreams, Save_WritesEveryStreamWithItsVersionTextAndSum)
{
    auto dm = saveThree();
    const QJsonObject streams = oleStreams(path());
    QStringList expected;
    for (const StreamRow &row : streamTable())
        expected << QString::fromLatin1(row.name);
    for (int i = 0; i < 3; ++i)
        expected << QStringLiteral("ZR Portals/") + GuidToStorageName(dm->cabinet(i)->objectGuid());
    expected << QStringLiteral("ZR Portals/ZR PortalsRep");
    for (const QString &name : expected) {
        ASSERT_TRUE(streams.contains(name)) << name.toStdString();
        const QJsonObject s = streams.value(name).toObject();
        EXPECT_EQ(s.value(QStringLiteral("sum")).toDouble(), s.value(QStringLiteral("stored")).toDouble())
            << name.toStdString();
    }
    int portals = 0;
    for (const QString &key : streams.keys()) {
        if (key.startsWith(QStringLiteral("ZR Portals/"))) {
            ++portals;
            const QString element = key.mid(11);
            if (element != QStringLiteral("ZR PortalsRep")) {
                EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-V]{26}$")).match(element).hasMatch())
                    << key.toStdString();
            }
        }
    }
    EXPECT_EQ(portals, 4);

    DesktopFile file(path(), false);
    for (const StreamRow &row : streamTable())
        EXPECT_EQ(
            firstString(file.get(), {}, QString::fromLatin1(row.name)), QString::fromLatin1(row.version))
            << row.name;
    EXPECT_EQ(firstString(file.get(), QStringLiteral("ZR Portals"), QStringLiteral("ZR PortalsRep")),
        QStringLiteral("Portals Ver.1.0"));
}

TEST_F(ManagerStreams, Reopen_FindsTheSameCabinetTree)
{
    std::unique_ptr<TestDesktopManager> saved = makeDesktop(2, m_services);
    saved->makeCabinets({ QStringLiteral("Work"), QStringLiteral("Home"), QStringLiteral("Music") });
    saved->cabinet(1)->SetIconGuid(saved->managers().builtInIcon(2));
    ASSERT_EQ(saved->cabinet(1)->ownIconGuid(), saved->managers().builtInIcon(2))
        << "the store counts the icon";
    {
        DesktopFile file(path(), true);
        EXPECT_EQ(streamAll(*saved, file.get(), false, false), 1);
    }
    auto dm = makeLoadingDesktop(m_services);
    DesktopFile file(path(), false);
    ASSERT_TRUE(file->IsCurrentFormat());
    // The icon store stores no pictures yet: its built-in images are put back
    // as the load sequence does after reading it.
    EXPECT_EQ(streamAll(*dm, file.get(), true, true, nullptr, [&dm] { dm->LoadBuiltInIcons(); }), 1);
    ASSERT_EQ(dm->cabinetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dm->cabinet(i)->GetName(), saved->cabinet(i)->GetName());
        EXPECT_EQ(dm->cabinet(i)->objectGuid(), saved->cabinet(i)->objectGuid());
        EXPECT_EQ(dm->textCabinet(i)->content, saved->textCabinet(i)->content);
        EXPECT_EQ(dm->cabinet(i)->ownIconGuid(), saved->cabinet(i)->ownIconGuid());
    }
    EXPECT_TRUE(dm->GetCabinetManager()->droppedCabinets().isEmpty());
    EXPECT_TRUE(m_services.recorder.asked.isEmpty());
}

TEST_F(ManagerStreams, SecondSave_RewritesOnlyTheNeverSkippedStreams)
{
    auto dm = saveThree();
    dm->ClearModified(true); // as the save sequence does after a save
    // Garbage in a skipped stream stays; garbage in "ZR PortalsRep" is
    // replaced by the second save.
    damageStream(path(), {}, QStringLiteral("ZR Filters"));
    damageStream(path(), QStringLiteral("ZR Portals"), QStringLiteral("ZR PortalsRep"));
    RecordingSink sink;
    {
        DesktopFile file(path(), false);
        ASSERT_TRUE(file->IsCurrentFormat());
        EXPECT_EQ(streamAll(*dm, file.get(), false, false, &sink), 1);
    }
    EXPECT_EQ(sink.actions, QStringList { QStringLiteral("52280") });

    auto reopened = makeLoadingDesktop(m_services);
    DesktopFile file(path(), false);
    EXPECT_EQ(reopened->streams().Stream(streammask::Cabinets, file.get(), true, true, nullptr), 1);
    EXPECT_EQ(reopened->cabinetCount(), 3);
    EXPECT_EQ(reopened->streams().Stream(streammask::Filters, file.get(), true, true, nullptr), -4);
}

TEST_F(ManagerStreams, SecondSave_WritesWhatChanged)
{
    auto dm = saveThree();
    dm->ClearModified(true);
    dm->textCabinet(1)->content = QStringLiteral("changed");
    dm->cabinet(1)->SetModified();
    dm->managers().filterManager()->SetModified();
    RecordingSink sink;
    DesktopFile file(path(), false);
    EXPECT_EQ(streamAll(*dm, file.get(), false, false, &sink), 1);
    EXPECT_EQ(sink.actions,
        (QStringList {
            QStringLiteral("52260"), QStringLiteral("52280"), QStringLiteral("Saving Cabinet 2 of 3") }));
}

// The ZOZ Ivuravo takes the links library's settings before its save is
// decided: settings changed there make the next save write its stream, the
// same settings do not.
TEST_F(ManagerStreams, SecondSave_WritesTheFeedStreamWhenTheLinksLibraryChangedItsSettings)
{
    for (const bool changed : { false, true }) {
        SCOPED_TRACE(changed);
        auto dm = saveThree();
        dm->ClearModified(true);
        CZRO_RSSManager *feeds = dm->managers().rssManager();
        ASSERT_NE(feeds, nullptr);
        RssSettings theirs = feeds->settings();
        if (changed)
            theirs.setWord(0, theirs.word(0) + 1);
        RssLinkHooks hooks;
        hooks.read = [theirs](pf::u32 *block) {
            std::copy(theirs.words.begin(), theirs.words.end(), block);
            return true;
        };
        feeds->setLinkHooks(hooks);
        RecordingSink sink;
        DesktopFile file(path(), false);
        EXPECT_EQ(dm->streams().Stream(streammask::ZozIvuravo, file.get(), false, false, &sink), 1);
        EXPECT_EQ(sink.actions, changed ? QStringList { QStringLiteral("53068") } : QStringList {});
    }
}

TEST_F(ManagerStreams, LinksData_IsMadeOnceAndThenLeftAlone)
{
    auto dm = makeDesktop(2, m_services);
    {
        DesktopFile file(path(), true);
        EXPECT_EQ(dm->streams().ensureLinksDataStream(file.get()), 1);
    }
    QJsonObject streams = oleStreams(path());
    ASSERT_TRUE(streams.contains(QStringLiteral("VR Data")));
    EXPECT_EQ(streams.value(QStringLiteral("VR Data")).toObject().value(QStringLiteral("size")).toInt(), 0);

    withStream(path(), {}, QStringLiteral("VR Data"), [](pf::IStream *stream) {
        pf::u32 written = 0;
        ASSERT_EQ(stream->Write("tree", 4, &written), pf::S_OK);
    });
    {
        DesktopFile file(path(), false);
        EXPECT_EQ(dm->streams().ensureLinksDataStream(file.get()), 1);
    }
    streams = oleStreams(path());
    EXPECT_EQ(streams.value(QStringLiteral("VR Data")).toObject().value(QStringLiteral("size")).toInt(), 4)
        << "the links library's data stay";
}

// Writes a stream without a sum, as files of old versions hold them.
template <typename F> void writeLegacy(pf::IStorage *storage, const QString &name, bool compressed, F body)
{
    CChecksumStreamFile stream;
    ASSERT_TRUE(
        stream.CreateStream(storage, name, pf::STGM_CREATE | pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE));
    stream.ClearChecksum();
    COXCompressedFile coder;
    pf::File *target = &stream;
    if (compressed) {
        ASSERT_TRUE(coder.Attach(&stream, COXCompressedFile::modeWrite));
        target = &coder;
    }
    pf::Archive ar(target, pf::Archive::store);
    body(ar);
    ar.Close();
    if (compressed)
        coder.Close();
    stream.Close();
}

TEST_F(ManagerStreams, LegacyFile_ReadsWithoutSumsAndMarksTheManagersForRewriting)
{
    auto saved = makeDesktop(2, m_services);
    saved->makeCabinets({ QStringLiteral("Old"), QStringLiteral("Older") });
    {
        DesktopFile file(path(), true);
        writeLegacy(file.get(), QStringLiteral("RZ Desktop Version"), false,
            [](pf::Archive &ar) { ar << QStringLiteral("Velunor Desktop Ver.1.1"); });
        for (const StreamRow &row : streamTable()) {
            writeLegacy(file.get(), QString::fromLatin1(row.name), true, [&row](pf::Archive &ar) {
                ar << QString::fromLatin1(row.version);
                // The records that begin with a version byte: version 0,
                // nothing more.
                for (const char *name :
                    { "ZR Templates", "ZR Icons", "ZR Bitmaps", "ZR Panel Skins", "ZR Toolbars", "ZR Filters",
                        "ZR ExportImport", "ZR Search Manager", "ZR ZOZ Ivuravo", "ZR Popup Manager" }) {
                    if (QLatin1String(row.name) == QLatin1String(name))
                        ar << pf::u8(0);
                }
                // The login store's state: none.
                if (QLatin1String(row.name) == QLatin1String("ZR Login Manager"))
                    ar << pf::u32(0);
                // The user tools begin with their count.
                if (QLatin1String(row.name) == QLatin1String("ZR UserTools"))
                    ar << pf::u16(0);
                // The shortcuts: one empty table, no reserved keys.
                if (QLatin1String(row.name) == QLatin1String("ZR Hotkeys"))
                    ar << pf::u32(1) << pf::u32(0) << pf::u8(0);
            });
        }
        pf::IStorage *portals = nullptr;
        ASSERT_EQ(file->CreateStorageA(QStringLiteral("ZR Portals"),
                      pf::STGM_CREATE | pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE, &portals),
            pf::S_OK);
        writeLegacy(portals, QStringLiteral("ZR PortalsRep"), true, [&saved](pf::Archive &ar) {
            ar << QStringLiteral("Portals Ver.1.0");
            saved->GetCabinetManager()->Serialize(ar);
        });
        for (int i = 0; i < 2; ++i) {
            writeLegacy(portals, GuidToStorageName(saved->cabinet(i)->objectGuid()), true,
                [&saved, i](pf::Archive &ar) { saved->cabinet(i)->Serialize(ar); });
        }
        portals->Release();
    }

    auto dm = makeLoadingDesktop(m_services);
    dm->ClearModified(true);
    {
        DesktopFile file(path(), false);
        ASSERT_FALSE(file->IsCurrentFormat());
        EXPECT_EQ(streamAll(*dm, file.get(), true, true), 1);
        ASSERT_EQ(dm->cabinetCount(), 2);
        EXPECT_EQ(dm->textCabinet(1)->content, QStringLiteral("content of Older"));
        EXPECT_TRUE(dm->cabinet(0)->IsModified(false));
        EXPECT_TRUE(dm->managers().filterManager()->IsModified(false));
        EXPECT_TRUE(dm->iconStore()->IsModified());
        EXPECT_FALSE(dm->managers().rssManager()->IsModified(true)) << "the feed manager is cleared instead";

        // Converting: with the flag clear every stream is written.
        dm->ClearModified(true);
        RecordingSink sink;
        EXPECT_EQ(streamAll(*dm, file.get(), false, false, &sink), 1);
        EXPECT_EQ(sink.actions.size(), qsizetype(streamTable().size() + 2));
        EXPECT_TRUE(sink.actions.contains(QStringLiteral("Saving Cabinet 2 of 2")));
    }
    // Now every stream ends in its sum.
    const QJsonObject streams = oleStreams(path());
    for (const StreamRow &row : streamTable()) {
        const QJsonObject st = streams.value(QString::fromLatin1(row.name)).toObject();
        EXPECT_EQ(st.value(QStringLiteral("sum")).toDouble(), st.value(QStringLiteral("stored")).toDouble())
            << row.name;
    }
}

struct DamageCase
{
    const char *label;
    QStringList cabinets;
    int damaged;
    QStringList remaining;
};

class CabinetDamage : public ManagerStreams, public ::testing::WithParamInterface<DamageCase>
{
};

TEST_P(CabinetDamage, OneChangedByteDropsExactlyThatCabinet)
{
    const DamageCase &c = GetParam();
    CGuid damagedGuid;
    {
        auto dm = makeDesktop(2, m_services);
        dm->makeCabinets(c.cabinets);
        damagedGuid = dm->cabinet(c.damaged)->objectGuid();
        DesktopFile file(path(), true);
        ASSERT_EQ(dm->streams().Stream(streammask::Cabinets, file.get(), false, false, nullptr), 1);
    }
    damageStream(path(), QStringLiteral("ZR Portals"), GuidToStorageName(damagedGuid));

    auto dm = makeLoadingDesktop(m_services);
    DesktopFile file(path(), false);
    // The check holds whether or not verification was asked for.
    EXPECT_EQ(dm->streams().Stream(streammask::Cabinets, file.get(), true, false, nullptr), 1);
    QStringList names;
    for (int i = 0; i < dm->cabinetCount(); ++i)
        names << dm->cabinet(i)->GetName();
    if (c.remaining.isEmpty()) {
        EXPECT_EQ(dm->cabinetCount(), 1) << "a default cabinet";
        EXPECT_NE(dm->cabinet(0)->objectGuid(), damagedGuid);
    } else {
        EXPECT_EQ(names, c.remaining);
    }
    const int n = int(c.cabinets.size());
    const int k = n - c.damaged;
    const QString named = QStringLiteral("Cabinet %1 of %2 {%3}").arg(k).arg(n).arg(damagedGuid.Format());
    EXPECT_EQ(dm->GetCabinetManager()->droppedCabinets(), QStringList { named });
    ASSERT_EQ(m_services.recorder.asked.size(), 1);
    EXPECT_TRUE(m_services.recorder.last().text.contains(named))
        << m_services.recorder.last().text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cabinets, CabinetDamage,
    ::testing::Values(DamageCase { "first", { "A", "B", "C" }, 0, { "B", "C" } },
        DamageCase { "middle", { "A", "B", "C" }, 1, { "A", "C" } },
        DamageCase { "last", { "A", "B", "C" }, 2, { "A", "B" } }, DamageCase { "only", { "A" }, 0, {} }),
    [](const auto &info) { return std::string(info.param.label); });

TEST_F(ManagerStreams, MissingCabinetStream_DropsThatCabinetAlone)
{
    auto saved = saveThree();
    {
        pf::IStorage *root = nullptr;
        ASSERT_EQ(
            pf::openCompoundFile(path(), pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE, &root), pf::S_OK);
        pf::IStorage *portals = nullptr;
        ASSERT_EQ(root->OpenStorage(
                      QStringLiteral("ZR Portals"), pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE, &portals),
            pf::S_OK);
        ASSERT_EQ(portals->DestroyElement(GuidToStorageName(saved->cabinet(0)->objectGuid())), pf::S_OK);
        portals->Release();
        ASSERT_EQ(root->Commit(0), pf::S_OK);
        root->Release();
    }
    auto dm = makeLoadingDesktop(m_services);
    DesktopFile file(path(), false);
    EXPECT_EQ(dm->streams().Stream(streammask::Cabinets, file.get(), true, true, nullptr), 1);
    ASSERT_EQ(dm->cabinetCount(), 2);
    EXPECT_EQ(dm->cabinet(0)->GetName(), QStringLiteral("Home"));
    EXPECT_EQ(dm->GetCabinetManager()->droppedCabinets().size(), 1);
}

// The first failing cabinet decides the result even when later ones are
// saved; the failed stream carries no sum, so the next load drops it alone.
TEST_F(ManagerStreams, FailingCabinetSave_DecidesTheResultAndTheOthersAreSaved)
{
    auto dm = makeDesktop(2, m_services);
    dm->makeCabinets({ QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") });
    dm->textCabinet(1)->failSave = true;
    RecordingSink sink;
    {
        DesktopFile file(path(), true);
        EXPECT_EQ(dm->streams().Stream(streammask::Cabinets, file.get(), false, false, &sink), 0);
    }
    EXPECT_TRUE(sink.actions.contains(QStringLiteral("Saving Cabinet 3 of 3")));

    auto loaded = makeLoadingDesktop(m_services);
    DesktopFile file(path(), false);
    EXPECT_EQ(loaded->streams().Stream(streammask::Cabinets, file.get(), true, true, nullptr), 1);
    QStringList names;
    for (int i = 0; i < loaded->cabinetCount(); ++i)
        names << loaded->cabinet(i)->GetName();
    EXPECT_EQ(names, (QStringList { QStringLiteral("A"), QStringLiteral("C") }));
    EXPECT_EQ(loaded->GetCabinetManager()->droppedCabinets().size(), 1);
}

TEST_F(ManagerStreams, DamagedPortalsRep_WithVerifyIsAChecksumError)
{
    saveThree();
    damageStream(path(), QStringLiteral("ZR Portals"), QStringLiteral("ZR PortalsRep"));
    auto dm = makeDesktop(2, m_services);
    DesktopFile file(path(), false);
    EXPECT_EQ(dm->streams().Stream(streammask::Cabinets, file.get(), true, true, nullptr), -4);
}

struct LoadCase
{
    const char *label;
    const char *stream;
    enum Change { Remove, Damage } change;
    Routine routine;
    bool verify;
    int expected;
};

class StreamLoad : public ManagerStreams, public ::testing::WithParamInterface<LoadCase>
{
};

TEST_P(StreamLoad, AnswersItsCode)
{
    const LoadCase &c = GetParam();
    saveThree();
    if (c.change == LoadCase::Remove)
        destroyElement(path(), QString::fromLatin1(c.stream));
    else
        damageStream(path(), {}, QString::fromLatin1(c.stream));
    auto dm = makeDesktop(2, m_services);
    DesktopFile file(path(), false);
    EXPECT_EQ(dm->streams().Stream(c.routine, file.get(), true, c.verify, nullptr), c.expected);
}

using D = CZRO_DesktopManager;
INSTANTIATE_TEST_SUITE_P(Streams, StreamLoad,
    ::testing::Values(
        LoadCase { "FiltersMissing", "ZR Filters", LoadCase::Remove, streammask::Filters, true, 0 },
        LoadCase {
            "ExportImportMissing", "ZR ExportImport", LoadCase::Remove, streammask::ExportImport, true, -2 },
        LoadCase { "RssMissing", "ZR ZOZ Ivuravo", LoadCase::Remove, streammask::ZozIvuravo, true, -2 },
        LoadCase {
            "SearchMissing", "ZR Search Manager", LoadCase::Remove, streammask::SearchManager, true, -2 },
        LoadCase { "LoginMissing", "ZR Login Manager", LoadCase::Remove, streammask::LoginManager, true, -2 },
        LoadCase { "PopupMissing", "ZR Popup Manager", LoadCase::Remove, streammask::PopupManager, true, -2 },
        LoadCase { "ToolbarsMissing", "ZR Toolbars", LoadCase::Remove, streammask::Toolbars, true, 0 },
        LoadCase { "StatesDamagedVerified", "ZR States", LoadCase::Damage, streammask::States, true, -4 },
        LoadCase { "IconsDamagedVerified", "ZR Icons", LoadCase::Damage, streammask::Icons, true, -4 }),
    [](const auto &info) { return std::string(info.param.label); });

// A stream of another version is not read: -1, and its manager goes back
// to its defaults (the Filter Manager to its default filter alone, the
// Search Manager to its options, marked modified).
TEST_F(ManagerStreams, ForeignVersion_ResetsTheManager)
{
    const struct
    {
        const char *stream, *version;
        int routine;
        std::function<void(CZRO_DesktopManager &)> change;
        std::function<void(CZRO_DesktopManager &)> check;
    } rows[] = {
        { "ZR Filters", "Filters Ver.0.9", streammask::Filters,
            [](CZRO_DesktopManager &dm) {
                ASSERT_NE(dm.managers().filterManager()->AddFilter(QStringLiteral("Pictures")), nullptr);
            },
            [](CZRO_DesktopManager &dm) {
                EXPECT_TRUE(dm.managers().filterManager()->hasDefaultFilter());
                EXPECT_EQ(dm.managers().filterManager()->filterCount(), 1);
            } },
        { "ZR Search Manager", "Search Manager Ver.1.02", streammask::SearchManager,
            [](CZRO_DesktopManager &dm) {
                dm.managers().searchManager()->ApplyOptions({ 0, 7, 1200, 1, 0 });
                dm.managers().searchManager()->ClearModified(true);
            },
            [](CZRO_DesktopManager &dm) {
                EXPECT_EQ(dm.managers().searchManager()->options(), CZRO_SearchManager::Options());
                EXPECT_TRUE(dm.managers().searchManager()->IsModified(false));
            } },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.stream);
        saveThree();
        {
            DesktopFile file(path(), false);
            CChecksumStreamFile stream;
            ASSERT_TRUE(stream.CreateStream(file.get(), QString::fromLatin1(row.stream),
                pf::STGM_CREATE | pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE));
            COXCompressedFile coder;
            coder.Attach(&stream, COXCompressedFile::modeWrite);
            pf::Archive ar(&coder, pf::Archive::store);
            ar << QString::fromLatin1(row.version);
            ar.Close();
            coder.Close();
            stream.Close();
        }
        auto dm = makeDesktop(2, m_services);
        row.change(*dm);
        DesktopFile file(path(), false);
        EXPECT_EQ(dm->streams().Stream(row.routine, file.get(), true, true, nullptr), -1);
        row.check(*dm);
    }
}

// A stream whose sum is wrong is not read when the load checks: -4, and its
// manager gets the state it takes for a damaged stream.
TEST_F(ManagerStreams, DamagedStreamWithVerify_GivesTheManagerItsFallback)
{
    using Dm = CZRO_DesktopManager;
    const struct
    {
        const char *stream;
        int routine;
        std::function<void(Dm &)> empty;
        std::function<bool(Dm &)> restored;
    } rows[] = {
        { "ZR Filters", streammask::Filters, [](Dm &dm) { dm.managers().filterManager()->Clear(nullptr); },
            [](Dm &dm) { return dm.managers().filterManager()->hasDefaultFilter(); } },
        { "ZR Bitmaps", streammask::Bitmaps, [](Dm &dm) { dm.managers().bitmapManager()->Clear(); },
            [](Dm &dm) {
                return dm.managers().bitmapManager()->HasBitmap(CZR_BMPManager::DefaultBitmapId());
            } },
        { "ZR Icons", streammask::Icons, [](Dm &dm) { dm.iconStore()->Reset(); },
            [](Dm &dm) { return dm.iconStore()->GetImageCount() > 0; } },
        { "ZR Hotkeys", streammask::Hotkeys, [](Dm &dm) { dm.keys().hotkeys().SetShortcuts(nullptr, 0); },
            [](Dm &dm) { return dm.keys().hotkeys().shortcuts().size() == 27; } },
        { "ZR States", streammask::States,
            [](Dm &dm) { ASSERT_NE(dm.managers().stateManager()->NewState(INSERT_LAST, nullptr), nullptr); },
            [](Dm &dm) { return dm.managers().stateManager()->children().empty(); } },
    };
    saveThree();
    for (const auto &row : rows)
        damageStream(path(), {}, QString::fromLatin1(row.stream));
    for (const auto &row : rows) {
        SCOPED_TRACE(row.stream);
        auto dm = makeDesktop(2, m_services);
        row.empty(*dm);
        ASSERT_FALSE(row.restored(*dm));
        DesktopFile file(path(), false);
        EXPECT_EQ(dm->streams().Stream(row.routine, file.get(), true, true, nullptr), -4);
        EXPECT_TRUE(row.restored(*dm));
    }
}

// A Filters record that holds no filter at all (as a desktop made from an
// empty template has) loads with the built-in "All" filter, which the
// panels' filter bars show.
TEST_F(ManagerStreams, RecordWithoutTheAllFilter_LoadsWithIt)
{
    {
        auto saved = makeDesktop(2, m_services);
        saved->managers().filterManager()->Clear(nullptr);
        ASSERT_FALSE(saved->managers().filterManager()->hasDefaultFilter());
        DesktopFile file(path(), true);
        ASSERT_EQ(streamAll(*saved, file.get(), false, false), 1);
    }
    auto dm = makeDesktop(2, m_services);
    dm->managers().filterManager()->Clear(nullptr);
    DesktopFile file(path(), false);
    EXPECT_EQ(dm->streams().Stream(streammask::Filters, file.get(), true, true, nullptr), 1);
    EXPECT_TRUE(dm->managers().filterManager()->hasDefaultFilter());
    EXPECT_EQ(dm->managers().filterManager()->filterCount(), 1);
}

TEST_F(ManagerStreams, CancelledLoad_IsMinusThreeAndResetsTheManager)
{
    saveThree();
    auto dm = makeDesktop(2, m_services);
    dm->managers().filterManager()->Clear(nullptr);
    RecordingSink sink;
    sink.confirmCancel = true;
    sink.cancelRequested = true;
    DesktopFile file(path(), false);
    EXPECT_EQ(dm->streams().Stream(streammask::Filters, file.get(), true, true, &sink), -3);
    EXPECT_EQ(sink.cancelQuestions, 1);
    EXPECT_TRUE(dm->managers().filterManager()->hasDefaultFilter());

    // Answering No goes on.
    sink.confirmCancel = false;
    sink.cancelRequested = true;
    EXPECT_EQ(dm->streams().Stream(streammask::Filters, file.get(), true, true, &sink), 1);
}

TEST_F(ManagerStreams, CancelledSave_LeavesNoStreamThatPassesVerification)
{
    auto dm = makeDesktop(2, m_services);
    RecordingSink sink;
    sink.confirmCancel = true;
    sink.cancelRequested = true;
    {
        DesktopFile file(path(), true);
        EXPECT_EQ(dm->streams().Stream(streammask::Filters, file.get(), false, false, &sink), -3);
    }
    auto other = makeDesktop(2, m_services);
    DesktopFile file(path(), false);
    EXPECT_EQ(other->streams().Stream(streammask::Filters, file.get(), true, true, nullptr), -4);
}

TEST_F(ManagerStreams, MissingHotkeys_GiveTheDefaultShortcuts)
{
    saveThree();
    destroyElement(path(), QStringLiteral("ZR Hotkeys"));
    auto dm = makeDesktop(2, m_services);
    dm->keys().hotkeys().SetShortcuts(nullptr, 0);
    DesktopFile file(path(), false);
    EXPECT_EQ(dm->streams().Stream(streammask::Hotkeys, file.get(), true, true, nullptr), 0);
    ASSERT_EQ(dm->keys().hotkeys().shortcuts().size(), 27u);
    EXPECT_EQ(dm->keys().hotkeys().shortcuts()[0], (pf::ui::Accelerator { 0x0D, 'F', 32864 }));
}

TEST_F(ManagerStreams, Hotkeys_ComeBackAndRunAfterTheLoad)
{
    auto dm = makeDesktop(2, m_services);
    ASSERT_TRUE(dm->keys().hotkeys().AddShortcut(0x09, 'Q', 32803, false));
    ASSERT_GE(dm->keys().hotkeys().AddReserved(0x19, 'K', QStringLiteral("Keep")), 0);
    {
        DesktopFile file(path(), true);
        EXPECT_EQ(streamAll(*dm, file.get(), false, false), 1);
    }
    EXPECT_FALSE(dm->keys().hotkeys().IsModified()) << "a save clears the save flag";

    auto other = makeDesktop(2, m_services);
    DesktopFile file(path(), false);
    EXPECT_EQ(other->streams().Stream(streammask::Hotkeys, file.get(), true, true, nullptr), 1);
    EXPECT_EQ(other->keys().hotkeys().FindCommand(0x09, 'Q'), 32803);
    ASSERT_EQ(other->keys().hotkeys().reserved().size(), 69u);
    EXPECT_EQ(other->keys().hotkeys().reserved().back().name, QStringLiteral("Keep"));
    EXPECT_FALSE(other->keys().hotkeys().IsModified());
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(other->keys().hotkeys().TranslateKey(&press), std::optional<pf::u16>(32803))
        << "built after the load";
}

} // namespace
