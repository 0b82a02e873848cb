// The panels' own streams in the desktop file: their element names, where
// they land (checked on disk with python3-olefile), the limit of a hundred
// keys per panel, and the refusals.

#include "tests/support/GTestQt.h"
#include "tests/support/RecordingPrompts.h"
#include "tests/support/TestCommandUi.h"

#include "desktop/file/DesktopFileStorage.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/objects/DesktopServices.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "platform/com/ComPtr.h"
#include "platform/storage/IStorage.h"
#include "platform/storage/IStream.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

namespace {

// The program's services with the container of an open desktop file.
class FileServices : public DesktopServices
{
public:
    pf::IUserPrompts &prompts() const override { return recorder; }
    CProgressSink *progressSink() const override { return nullptr; }
    CDesktopFileStorage *desktopContainer() const override { return container.get(); }
    // Mutable because prompts() is const yet has to hand out a reference that can be written
    // through.
    mutable RecordingPrompts recorder;
    // Owns the reference; desktopContainer() only lends the pointer, which is null once a test
    // empties this. The last test does so after the manager is built, so it relies on the manager
    // asking the services again at each call.
    pf::ComPtr<CDesktopFileStorage> container;
};

class PanelStreams : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.file(QStringLiteral("panels.zrd"));
        services.container = CDesktopFileStorage::OpenFile(path, true, false);
        ASSERT_TRUE(services.container);
        dm = std::make_unique<CZRO_DesktopManager>(nullptr, nullptr, services, commandUi.hooks());
        ASSERT_TRUE(dm->CreateManagers(nullptr, nullptr, 2));
        ASSERT_TRUE(dm->firstPanel());
        ASSERT_TRUE(dm->secondPanel());
        // Every reading is one second later than the one before, starting at 00:00:01, so no two
        // readings tie. The eviction tests need this: a hundred quick writes by the real clock
        // could share a time, and then none would be the oldest.
        dm->streams().setPanelStreamClock([this] { return clock = clock.addSecs(1); });
    }
    void TearDown() override
    {
        // TearDown also runs when an ASSERT in SetUp stopped before the manager was made.
        if (dm)
            dm->DestroyManagers();
        // The clock is declared after dm and would be destroyed before it; resetting here ends the
        // manager while all that it and the clock callback refer to is still alive.
        dm.reset();
    }

    // Mode 1 makes the stream if the key is new; read() passes 0, which fails for a key never
    // written.
    pf::HResult write(CZR_PanelApp *panel, const QString &key, const QByteArray &bytes)
    {
        pf::ComPtr<pf::IStream> stream;
        const pf::HResult r = dm->OpenPanelStream(panel, key, 1, stream.put());
        if (pf::failed(r))
            return r;
        // Cuts off the old bytes first: "1" written over "first" would otherwise read back as
        // "1irst".
        stream->SetSize(0);
        pf::u32 written = 0;
        return stream->Write(bytes.constData(), pf::u32(bytes.size()), &written);
    }
    // Empty bytes can mean a failed open or an empty stream; pass result to tell them apart.
    QByteArray read(CZR_PanelApp *panel, const QString &key, pf::HResult *result = nullptr)
    {
        pf::ComPtr<pf::IStream> stream;
        const pf::HResult r = dm->OpenPanelStream(panel, key, 0, stream.put());
        if (result)
            *result = r;
        if (pf::failed(r))
            return {};
        // One read of at most 4096 bytes, ample for the short texts used here; the buffer is then
        // cut to what arrived, so "first" gives 5 bytes.
        QByteArray bytes(4096, 0);
        pf::u32 got = 0;
        stream->Read(bytes.data(), pf::u32(bytes.size()), &got);
        bytes.truncate(got);
        return bytes;
    }
    // The streams below the storage, as python3-olefile lists the file.
    QStringList streamsOnDisk(const QString &storage)
    {
        // Python opens the file by its path, so pending changes have to be committed before it
        // looks.
        EXPECT_EQ(services.container->Commit(0), pf::S_OK);
        // Each entry is a path in parts: ["First Panel", "bhomebu"] yields "bhomebu", while
        // streams at the root or deeper down are left out.
        static const char script[] = R"(
import json, sys, olefile
ole = olefile.OleFileIO(sys.argv[1])
print(json.dumps(sorted(e[1] for e in ole.listdir(streams=True, storages=False)
                        if len(e) == 2 and e[0] == sys.argv[2])))
)";
        QByteArray out, err;
        const int rc = vrtest::runTool(QStringLiteral("/usr/bin/python3"),
            { QStringLiteral("-c"), QString::fromLatin1(script), path, storage }, &out, &err);
        // If the tool fails, its output does not parse and the list comes back empty, so this
        // check is what separates a failure from an empty storage.
        EXPECT_EQ(rc, 0) << err.toStdString();
        QStringList names;
        for (const QJsonValue &v : QJsonDocument::fromJson(out).array())
            names << v.toString();
        return names;
    }

    // Declared before services, so the container is released before the folder goes.
    vrtest::TempDir dir;
    QString path;
    FileServices services;
    TestCommandUi commandUi;
    std::unique_ptr<CZRO_DesktopManager> dm;
    QDateTime clock = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
};

} // namespace

TEST(PanelStreamNames, KeepTheLast31CharactersWithPathCharactersReplaced)
{
    const struct
    {
        const char *key;
        const char *element;
    } cases[] = {
        { "/home/u/Pictures", "bhomebubPictures" },
        { "C:\\x.y!z", "Ccaxdyez" },
        { "0123456789012345678901234567890", "0123456789012345678901234567890" }, // 31: kept whole
        { "ab0123456789012345678901234567890", "0123456789012345678901234567890" }, // 33: the tail
        { "", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(CDesktopManagerStreams::panelStreamElement(QString::fromUtf8(c.key)),
            QString::fromUtf8(c.element))
            << c.key;
    // Keys that differ only in the replaced characters share an element.
    EXPECT_EQ(CDesktopManagerStreams::panelStreamElement(QStringLiteral("/a.b")),
        CDesktopManagerStreams::panelStreamElement(QStringLiteral("badb")));
}

TEST_F(PanelStreams, EachPanelKeepsItsOwnStreamsInTheDesktopFile)
{
    ASSERT_EQ(write(dm->firstPanel(), QStringLiteral("/home/u"), "first"), pf::S_OK);
    ASSERT_EQ(write(dm->secondPanel(), QStringLiteral("/home/u"), "second"), pf::S_OK);
    EXPECT_EQ(read(dm->firstPanel(), QStringLiteral("/home/u")), "first");
    EXPECT_EQ(read(dm->secondPanel(), QStringLiteral("/home/u")), "second");
    // A rewrite replaces what the stream held.
    ASSERT_EQ(write(dm->firstPanel(), QStringLiteral("/home/u"), "1"), pf::S_OK);
    EXPECT_EQ(read(dm->firstPanel(), QStringLiteral("/home/u")), "1");
    // Still a single name after two writes: the rewrite reused the element. The second panel has
    // the same element name, kept apart by its own storage.
    EXPECT_EQ(streamsOnDisk(QStringLiteral("First Panel")), QStringList { QStringLiteral("bhomebu") });
    EXPECT_EQ(streamsOnDisk(QStringLiteral("Second Panel")), QStringList { QStringLiteral("bhomebu") });
}

TEST_F(PanelStreams, TheHundredAndFirstKeyEvictsTheOneWrittenLongestAgo)
{
    // Fills the panel exactly to its limit, so nothing is evicted yet.
    for (int i = 0; i < CDesktopManagerStreams::maxPanelStreams; ++i)
        ASSERT_EQ(write(dm->firstPanel(), QStringLiteral("/k%1").arg(i), "x"), pf::S_OK) << i;
    // Writing key 0 again makes key 1 the oldest.
    ASSERT_EQ(write(dm->firstPanel(), QStringLiteral("/k0"), "again"), pf::S_OK);
    ASSERT_EQ(write(dm->firstPanel(), QStringLiteral("/new"), "n"), pf::S_OK);
    const QStringList names = streamsOnDisk(QStringLiteral("First Panel"));
    // The exact count also shows that no bookkeeping stream sits beside the keys' streams in this
    // storage.
    EXPECT_EQ(names.size(), CDesktopManagerStreams::maxPanelStreams);
    // Key 0 was made first but survives, so age counts from the last write and not from creation.
    EXPECT_TRUE(names.contains(QStringLiteral("bk0")));
    EXPECT_FALSE(names.contains(QStringLiteral("bk1")));
    EXPECT_TRUE(names.contains(QStringLiteral("bnew")));
    EXPECT_EQ(read(dm->firstPanel(), QStringLiteral("/k0")), "again");
}

TEST_F(PanelStreams, AMarkWithoutItsStreamStillMakesRoom)
{
    for (int i = 0; i < CDesktopManagerStreams::maxPanelStreams; ++i)
        ASSERT_EQ(write(dm->firstPanel(), QStringLiteral("/k%1").arg(i), "x"), pf::S_OK) << i;
    // The oldest key's stream is gone, its mark is left (a damaged file).
    pf::ComPtr<pf::IStorage> panel;
    ASSERT_EQ(services.container->OpenStorage(
                  QStringLiteral("First Panel"), pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE, panel.put()),
        pf::S_OK);
    // "/k0" is stored as "bk0". Being the oldest, it is the one the next new key has to push out,
    // although there is no stream left to destroy.
    ASSERT_EQ(panel->DestroyElement(QStringLiteral("bk0")), pf::S_OK);
    // The storage was opened for exclusive use, so it is let go before write() makes the manager
    // use it again.
    panel = {};
    EXPECT_EQ(write(dm->firstPanel(), QStringLiteral("/new"), "n"), pf::S_OK);
    EXPECT_EQ(read(dm->firstPanel(), QStringLiteral("/new")), "n");
}

TEST_F(PanelStreams, RefusesWithoutAFileAnotherPanelOrAMissingKey)
{
    pf::HResult r = pf::S_OK;
    EXPECT_TRUE(read(dm->firstPanel(), QStringLiteral("/never"), &r).isEmpty());
    EXPECT_EQ(r, pf::STG_E_FILENOTFOUND);
    // Checked while the file is still open, so the refusal can only come from the panel.
    EXPECT_EQ(write(nullptr, QStringLiteral("/a"), "x"), pf::E_UNEXPECTED);
    services.container = {};
    EXPECT_EQ(write(dm->firstPanel(), QStringLiteral("/a"), "x"), pf::E_FAIL);
}
