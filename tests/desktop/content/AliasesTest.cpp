// Placeholder paths and aliases: the resolver's cases on the Linux folders,
// link targets rewritten on whole path components, the alias records and
// file, and removable media followed across mounts on fake volumes.

#include "tests/desktop/content/ContentTestSupport.h"

#include "desktop/content/ZRO_AliasManager.h"
#include "desktop/content/ZR_Link.h"
#include "desktop/content/ZR_PathResolver.h"
#include "desktop/file/OXCompressedFile.h"
#include "desktop/pidl/PidlHelpers.h"
#include "platform/fs/ReplaceFile.h"
#include "platform/shell/SpecialFolders.h"
#include "tests/support/TestDesktopServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/wait.h>
#include <unistd.h>

using namespace contenttest;

namespace {

// Stands in for the machine's mounts. The manager keeps a pointer to it and asks for the list at
// each scan, so a call to set() between two scans is how a test plugs in, moves or removes a
// medium.
class FakeVolumes : public pf::fs::VolumeProvider
{
public:
    QList<pf::fs::VolumeWithSerial> volumes() override { return list; }
    // Replaces the whole list instead of adding to it and puts "/" first with its default type, so
    // set({}) is a machine without removable media. Every medium gets the same label, which leaves
    // only path and serial to tell two of them apart.
    void set(std::initializer_list<std::pair<const char *, pf::u32>> media)
    {
        list.clear();
        pf::fs::VolumeWithSerial root;
        root.volume.root = QStringLiteral("/");
        list << root;
        for (const auto &[path, serial] : media) {
            pf::fs::VolumeWithSerial v;
            v.volume.root = QString::fromLatin1(path);
            v.volume.type = pf::fs::Volume::Type::Removable;
            v.volume.label = QStringLiteral("STICK");
            v.serial = serial;
            list << v;
        }
    }
    QList<pf::fs::VolumeWithSerial> list;
};

class Aliases : public ContentTest
{
protected:
    // The documents folder is made before InitFolderTable, so the table is built while the folder
    // exists. Folder 5 is the one the tests reach as %PERSONAL%.
    void SetUp() override
    {
        ContentTest::SetUp();
        docs = pf::shell::specialFolderPath(5, true);
        QDir().mkpath(docs);
        GetPathResolver()->InitFolderTable();
        contentServices().desktopLoading = [] { return false; };
        volumes.set({});
        aliases = new CZRO_AliasManager(vrtest::unpromptedServices());
        // Volumes, clock and file path are replaced before Init, so whatever Init looks up through
        // them comes from the test and not from the machine.
        aliases->SetVolumeProvider(&volumes);
        // Reads the member at each call, so a test moves time forward by adding to now.
        aliases->SetClock([this] { return now; });
        aliases->SetFilePath(dir.file(QStringLiteral("Aliases.zra")));
        aliases->Init(nullptr);
        // Keeps the calls in order as "name on" or "name off", so a test can check the sequence as
        // well as the names.
        aliases->refreshAliasLinks = [this](const QString &name, bool mounted) {
            refreshed << QStringLiteral("%1 %2").arg(
                name, mounted ? QStringLiteral("on") : QStringLiteral("off"));
        };
        contentServices().aliases = aliases;
    }
    void TearDown() override
    {
        // The manager goes first, while the volume list and the temporary folder it points to,
        // both members of the fixture, are still alive.
        CZRO_BaseObject::deleteOwned(aliases);
        ContentTest::TearDown();
    }
    // Folds result code and text into one string to compare. Success gives the path, and any other
    // code gives "hr " with its hex value, so S_FALSE reads "hr 1" and E_FAIL "hr 80004005". The
    // text starts as "untouched", which would show a success that wrote nothing.
    QString expand(const QString &text, int size = 4096)
    {
        QString out = QStringLiteral("untouched");
        const pf::HResult hr = GetPathResolver()->ExpandPath(text, &out, size);
        return hr == pf::S_OK ? out : QStringLiteral("hr %1").arg(pf::u32(hr), 0, 16);
    }

    vrtest::TempDir dir;
    QString docs;
    FakeVolumes volumes;
    // Fake time in milliseconds.
    pf::u64 now = 10000;
    CZRO_AliasManager *aliases = nullptr;
    QStringList refreshed;
};

TEST_F(Aliases, Resolver_ExpandsAndContractsOnTheLinuxFolders)
{
    // ExpandPath works in both directions: a text that opens with a placeholder is expanded, and a
    // plain absolute path is contracted. Placeholder names match in any case.
    EXPECT_EQ(expand(QStringLiteral("%PERSONAL%/Reports")), docs + QStringLiteral("/Reports"));
    EXPECT_EQ(expand(QStringLiteral("%personal%\\Reports")), docs + QStringLiteral("/Reports"));
    EXPECT_EQ(expand(QStringLiteral("%FOO%/x")), QStringLiteral("hr 80004005")) << "no folder, no /x";
    EXPECT_EQ(expand(QStringLiteral("%RECENT%/x")), QStringLiteral("hr 80004005")) << "no Linux folder";
    EXPECT_EQ(expand(QStringLiteral("%TMP%/x"), 3), QStringLiteral("hr 80004005"))
        << "too long for the buffer";
    EXPECT_EQ(expand(QStringLiteral("Reports/x")), QStringLiteral("hr 80070057"));
    // Only placeholder texts get their backslashes turned into slashes. In a plain Linux path the
    // backslash may belong to a file name, and changing it would name another file.
    EXPECT_EQ(expand(docs + QStringLiteral("/a\\b")), QStringLiteral("hr 1")) << "a name with \\ stays plain";

    EXPECT_EQ(expand(docs + QStringLiteral("/a/b.txt")), QStringLiteral("%PERSONAL%/a/b.txt"));
    // A sibling whose name merely begins with the folder's name. With /home/u/Documents as the
    // folder this is /home/u/Documentsx/y, and a match on characters alone would give
    // %PERSONAL%x/y. Another placeholder, such as one for a parent folder, may still apply, hence
    // the condition below.
    const QString beside = docs + QStringLiteral("x/y");
    const QString contracted = expand(beside);
    EXPECT_FALSE(contracted.startsWith(QStringLiteral("%PERSONAL%"))) << qPrintable(contracted);
    if (contracted.startsWith(QLatin1Char('%'))) {
        EXPECT_EQ(expand(contracted), beside) << "a placeholder form reads back as the same path";
    }

    contentServices().desktopLoading = [] { return true; };
    EXPECT_EQ(expand(docs + QStringLiteral("/a")), QStringLiteral("hr 1"))
        << "nothing while the file is read";
    contentServices().desktopLoading = [] { return false; };

    // An alias on the same folder wins over the table's entry.
    ASSERT_TRUE(aliases->AddUserAlias(nullptr, QStringLiteral("%UA_1%"), docs, QString()));
    // The same folder contracted to %PERSONAL% further up, so the alias has to be added after
    // those checks.
    EXPECT_EQ(expand(docs + QStringLiteral("/a")), QStringLiteral("%UA_1%/a"));
    EXPECT_EQ(expand(QStringLiteral("%ua_1%/a")), docs + QStringLiteral("/a"));

    CZR_PathResolver *r = GetPathResolver();
    // A placeholder needs a name between two percent signs. "%%x" has an empty name, "%x" has no
    // closing sign and a null text has neither, so all three count as plain.
    EXPECT_EQ(r->IsPlainPath(QStringLiteral("%%x")), 1);
    EXPECT_EQ(r->IsPlainPath(QStringLiteral("%x")), 1);
    EXPECT_EQ(r->IsPlainPath(QString()), 1);
    EXPECT_EQ(r->IsPlainPath(QStringLiteral("%A%")), 0);
    pf::shell::IdList list;
    EXPECT_EQ(r->ParsePath(QStringLiteral("%CONTROLS%/x"), &list), pf::S_OK)
        << "a virtual folder gives its own list";
    // The result is the list of the folder itself; the "/x" behind the placeholder adds nothing to
    // it.
    EXPECT_EQ(list, pf::shell::specialFolderList(3));
    EXPECT_TRUE(IsPredefinedPlaceholder(QStringLiteral("%Personal%")));
    // The alias exists in the manager at this point, yet only the table's own names count as
    // predefined.
    EXPECT_FALSE(IsPredefinedPlaceholder(QStringLiteral("%UA_1%")));
}

TEST_F(Aliases, Resolver_CountsAndNamesTheAliasesAfterTheTable)
{
    volumes.set({ { "/media/a", 1 }, { "/media/b", 2 } });
    // With both actions at 0 the scan leaves the new media alone and the calls below add them.
    // With the defaults an unknown medium becomes an alias by itself, as the test of the mounts
    // shows.
    aliases->actionAdded = aliases->actionInserted = 0;
    aliases->ScanDrives(true);
    // An empty name lets the manager choose the next free %RM_n%, so this one becomes %RM_1%.
    ASSERT_TRUE(aliases->AddRemovableMedia(nullptr, QString(), QStringLiteral("/media/a"), QString()));
    ASSERT_TRUE(aliases->AddRemovableMedia(nullptr, QString(), QStringLiteral("/media/b"), QString()));
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(aliases->AddUserAlias(
            nullptr, QStringLiteral("%UA_%1%").arg(i), QStringLiteral("/u%1").arg(i), {}));
    // The table fills the indexes 0 to 20, and 2 media and 3 user aliases follow: 21 + 2 + 3 = 26.
    // Index 21 is therefore the first medium, and 26 is one past the end.
    EXPECT_EQ(GetPathResolver()->GetPlaceholderCount(true), 26);
    QString name;
    ASSERT_EQ(GetPathResolver()->GetPlaceholderName(21, &name, true), pf::S_OK);
    EXPECT_EQ(name, QStringLiteral("%RM_1%"));
    EXPECT_EQ(GetPathResolver()->GetPlaceholderName(26, &name, true), pf::E_FAIL);
}

TEST_F(Aliases, Links_RebaseAndReplacePrefixOnWholeComponents)
{
    struct User : ILinkUser
    {
        void OnLinkChanged(CZR_Link *, int c) override { codes.push_back(c); }
        std::vector<int> codes;
    } user;
    CZR_Link file, database;
    file.SetFromPath(QStringLiteral("/data/x.doc"), LinkKind::File);
    database.SetFromPath(QStringLiteral("/database/x"), LinkKind::File);
    file.AddUser(&user);
    // "/data" also begins "/database/x", but there it ends in the middle of a component, so only
    // /data/x.doc is changed.
    EXPECT_TRUE(file.ReplacePrefix(QStringLiteral("/data"), QStringLiteral("/d2")));
    EXPECT_FALSE(database.ReplacePrefix(QStringLiteral("/data"), QStringLiteral("/d2")));
    EXPECT_EQ(file.targetText(), QStringLiteral("/d2/x.doc"));
    EXPECT_EQ(file.kind(), pf::u32(LinkKind::File));
    EXPECT_EQ(database.targetText(), QStringLiteral("/database/x"));

    QDir().mkpath(docs + QStringLiteral("/Old"));
    QDir().mkpath(docs + QStringLiteral("/New"));
    CZR_Link placed;
    placed.SetFromPath(QStringLiteral("%PERSONAL%/Old/a.txt"), LinkKind::AliasFile);
    placed.AddUser(&user);
    // Rebase takes item lists, so both folders are made on disk before their lists are built.
    const IdList oldFolder = PidlFromPath(docs + QStringLiteral("/Old"));
    const IdList newFolder = PidlFromPath(docs + QStringLiteral("/New"));
    ASSERT_FALSE(oldFolder.isNull());
    EXPECT_TRUE(placed.Rebase(oldFolder.data(), newFolder.data()));
    // The folder was given as a real path and the link holds a placeholder; the new target keeps
    // the placeholder form instead of the expanded path.
    EXPECT_EQ(placed.targetText(), QStringLiteral("%PERSONAL%/New/a.txt"));
    // One user watches both links: 3 comes from ReplacePrefix and 1 from Rebase. The SetFromPath
    // calls left no code because the user was added after them.
    EXPECT_EQ(user.codes, (std::vector<int> { 3, 1 }));
    file.RemoveUser(&user);
    placed.RemoveUser(&user);
}

TEST_F(Aliases, Names_TokensAndNewNames)
{
    // Asking for a name does not reserve it, as the next line can still add an alias under it.
    EXPECT_EQ(aliases->MakeAliasName(1), QStringLiteral("%RM_1%"));
    ASSERT_TRUE(aliases->AddUserAlias(nullptr, QStringLiteral("%RM_1%"), QStringLiteral("/r1"), {}));
    ASSERT_TRUE(aliases->AddUserAlias(nullptr, QStringLiteral("%RM_3%"), QStringLiteral("/r3"), {}));
    // The lowest free number is taken, not the highest plus one: with 1 and 3 in use the gap at 2
    // is filled. User aliases count here too, since both kinds share one set of names.
    EXPECT_EQ(aliases->MakeAliasName(1), QStringLiteral("%RM_2%"));
    EXPECT_EQ(aliases->MakeAliasName(2), QStringLiteral("%UA_1%"));
    EXPECT_EQ(aliases->MakeAliasName(3), QString());
    // Name and path must each be new. This call repeats a name with a fresh path, and the next one
    // repeats a path with a fresh name.
    EXPECT_FALSE(aliases->AddUserAlias(nullptr, QStringLiteral("%RM_1%"), QStringLiteral("/other"), {}));
    EXPECT_FALSE(aliases->AddUserAlias(nullptr, QStringLiteral("%X%"), QStringLiteral("/r1"), {}))
        << "path in use";
    QString token, rest;
    // The token comes back as the alias was stored, not as it was typed, and the rest keeps its
    // leading separator as a slash.
    EXPECT_NE(aliases->ParseAliasToken(QStringLiteral("%rm_1%\\Sub"), &token, &rest), nullptr);
    EXPECT_EQ(token, QStringLiteral("%RM_1%"));
    EXPECT_EQ(rest, QStringLiteral("/Sub"));
    EXPECT_EQ(aliases->ParseAliasToken(QStringLiteral("%%RM_1%"), &token, &rest), nullptr);
    EXPECT_EQ(aliases->ParseAliasToken(QStringLiteral("%RM_1"), &token, &rest), nullptr);
    // Contractions are plain prefixes here; the resolver keeps to components.
    QStringList names, values;
    // /r1 matches the first three characters of /r1x/y and /r3 does not, which gives one entry. A
    // caller has to check the component boundary itself.
    EXPECT_EQ(aliases->CollectContractions(QStringLiteral("/r1x/y"), names, values), 1);
}

TEST_F(Aliases, Records_GoldenBytesOfTheAliasesAndTheirPool)
{
    // The serial has its top bit set, so a reader that treated it as signed would show up in the
    // checks below.
    volumes.set({ { "/media/a", 0x80000000u } });
    aliases->actionAdded = aliases->actionInserted = 0;
    aliases->ScanDrives(true);
    // The call passes only name, path and comment; the label and serial in the record come from
    // the volume list.
    ASSERT_TRUE(aliases->AddRemovableMedia(
        nullptr, QStringLiteral("%RM_7%"), QStringLiteral("/media/a"), QStringLiteral("c")));
    ASSERT_TRUE(aliases->AddUserAlias(
        nullptr, QStringLiteral("%UA_1%"), QStringLiteral("/srv"), QStringLiteral("d")));
    Bytes expected;
    expected.u8(1).i32(1).i32(1).i32(0).i32(0).i32(1);
    expected.i32(1).u8(1).str("%RM_7%").str("c").str("/media/a").u8(1).str("STICK").i32(0x80000000u);
    // 1000 is written twice, once in four bytes and once as E8 03, which is 0x03E8 with the low
    // byte first. Then come 1000 bytes of which only the first is set.
    expected.u8(1).i32(1000).u8(0xE8).u8(0x03).raw(QByteArray(1, '\1') + QByteArray(999, '\0'));
    expected.i32(1).u8(1).str("%UA_1%").str("d").str("/srv").u8(1);
    // A and B unknown, C the fixed root, D the medium, E to Y no drive, Z
    // never scanned.
    QByteArray drives(26, '\1');
    // The index is the letter's distance from A. Letters follow the order of the volume list, so
    // "/" gets C and /media/a gets D, whatever its path says.
    drives[0] = drives[1] = drives[25] = char(0);
    drives[2] = char(3);
    drives[3] = char(2);
    expected.raw(drives);
    const QByteArray bytes = store([&](pf::Archive &ar) { aliases->Serialize(ar); });
    EXPECT_EQ(bytes.toHex().toStdString(), expected.b.toHex().toStdString());

    // This manager has no volume list of its own, so what it holds after the load can only come
    // from the record.
    CZRO_AliasManager read { vrtest::unpromptedServices() };
    load(bytes, [&](pf::Archive &ar) { read.Serialize(ar); });
    EXPECT_EQ(store([&](pf::Archive &ar) { read.Serialize(ar); }).toHex(), bytes.toHex());
    ASSERT_EQ(read.media().size(), 1u);
    EXPECT_EQ(read.media()[0]->m_serial, 0x80000000u);
    ASSERT_NE(read.FindAlias(QStringLiteral("%UA_1%")), nullptr);
}

TEST_F(Aliases, File_RoundTripBadSumBadHeaderAndAKillBeforeTheRename)
{
    ASSERT_TRUE(aliases->AddUserAlias(nullptr, QStringLiteral("%UA_1%"), QStringLiteral("/srv"), {}));
    const QString path = aliases->filePath();
    // The argument false saves and true loads.
    ASSERT_EQ(aliases->LoadSaveFile(false), CZRO_AliasManager::FileOk);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray good = f.readAll();
    f.close();
    pf::u32 sum = 0;
    // The file ends with the sum of all bytes before it. The cast matters because char may be
    // signed, and a byte above 0x7F would then be subtracted.
    for (int i = 0; i < good.size() - 4; ++i)
        sum += pf::u8(good[i]);
    EXPECT_EQ(good.right(4), QByteArray(reinterpret_cast<const char *>(&sum), 4));
    {
        pf::MemFile payload;
        // The sum covers the packed bytes, so it is cut off before the rest is unpacked. The
        // header is the first thing in the unpacked stream.
        payload.Attach(good.left(good.size() - 4));
        COXCompressedFile coder;
        ASSERT_TRUE(coder.Attach(&payload, COXCompressedFile::modeRead));
        pf::Archive ar(&coder, pf::Archive::load);
        QString header;
        ar >> header;
        EXPECT_EQ(header, QStringLiteral("Alias Data Ver.1.1"));
    }
    EXPECT_EQ(aliases->LoadSaveFile(false), CZRO_AliasManager::FileOk) << "nothing changed, nothing written";

    CZRO_AliasManager reread { vrtest::unpromptedServices() };
    reread.SetVolumeProvider(&volumes);
    reread.SetFilePath(path);
    EXPECT_EQ(reread.LoadSaveFile(true), CZRO_AliasManager::FileOk);
    ASSERT_EQ(reread.users().size(), 1u);
    EXPECT_EQ(reread.users()[0]->m_value, QStringLiteral("/srv"));

    // A wrong sum loads nothing and leaves the file.
    QByteArray badSum = good;
    // Flipping bits in the last byte changes only the stored sum, whatever its value was; the data
    // in front of it remain good.
    badSum[badSum.size() - 1] = char(badSum[badSum.size() - 1] ^ 0x55);
    auto write = [&](const QByteArray &b) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(b);
    };
    write(badSum);
    CZRO_AliasManager summed { vrtest::unpromptedServices() };
    summed.SetVolumeProvider(&volumes);
    summed.SetFilePath(path);
    EXPECT_EQ(summed.LoadSaveFile(true), CZRO_AliasManager::FileBadSum);
    EXPECT_TRUE(summed.users().empty());
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), badSum);
    kept.close();

    // A wrong header: 52715, the file kept aside, nothing in memory.
    const QByteArray header = store([](pf::Archive &ar) { ar << QStringLiteral("Alias Data Ver.9.9"); });
    pf::MemFile packed;
    {
        COXCompressedFile coder;
        ASSERT_TRUE(coder.Attach(&packed, COXCompressedFile::modeWrite));
        coder.Write(header.constData(), pf::u32(header.size()));
        coder.Close();
    }
    QByteArray wrong = packed.Detach();
    // The sum has to be right here. Otherwise the load would end in FileBadSum and never get as
    // far as the header.
    pf::u32 s2 = 0;
    for (char c : wrong)
        s2 += pf::u8(c);
    wrong.append(reinterpret_cast<const char *>(&s2), 4);
    write(wrong);
    CZRO_AliasManager versioned { vrtest::unpromptedServices() };
    versioned.SetVolumeProvider(&volumes);
    versioned.SetFilePath(path);
    RecordingPrompts shown;
    // The recorder is a local, so the earlier prompts are put back right after the call.
    pf::IUserPrompts *savedPrompts = std::exchange(contentServices().prompts, &shown);
    EXPECT_EQ(versioned.LoadSaveFile(true, nullptr, reinterpret_cast<QWidget *>(this)),
        CZRO_AliasManager::FileWrongVersion);
    contentServices().prompts = savedPrompts;
    EXPECT_EQ(shown.texts().value(0),
        QStringLiteral("Wrong version of Alias data file. All Aliases will be removed!"));
    EXPECT_EQ(shown.last().captionId, IDS_VELUNOR_DESKTOP_ERROR);
    EXPECT_FALSE(QFileInfo::exists(path));
    // The end of the name varies, so the copy is looked up by pattern. It has to match the
    // rejected file byte for byte.
    const QStringList aside = QDir(dir.path()).entryList({ QStringLiteral("Aliases.zra.unreadable-*") });
    ASSERT_EQ(aside.size(), 1);
    QFile asideFile(dir.file(aside[0]));
    ASSERT_TRUE(asideFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(asideFile.readAll(), wrong);

    // A save killed before its rename leaves the old file.
    write(good);
    // Without a change the save would write nothing and the hook in the child would not be
    // reached.
    aliases->SetModified();
    // The child works on a copy of the manager, so the hook and %UA_2% never reach this process.
    // The file on disk is what both share.
    const pid_t child = ::fork();
    if (child == 0) {
        pf::fs::setReplaceHook([](pf::fs::ReplaceStage stage) {
            // _exit runs no destructors and no exit handlers, so the process stops as if killed
            // and the fixture's folder stays in place. Code 0 means that the stage was reached,
            // and code 1 that the save ran through to its end.
            if (stage == pf::fs::ReplaceStage::TemporaryWritten)
                ::_exit(0);
        });
        aliases->AddUserAlias(nullptr, QStringLiteral("%UA_2%"), QStringLiteral("/other"), {});
        aliases->LoadSaveFile(false);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), good);
}

TEST_F(Aliases, RemovableMedia_FollowedAcrossMountsWithOneScanPerTwoSeconds)
{
    volumes.set({ { "/media/a", 0x1234 } });
    // The actions keep their defaults here, so the first scan makes the alias without a call to
    // AddRemovableMedia.
    aliases->Start();
    ASSERT_EQ(aliases->media().size(), 1u) << "an unknown medium became the next %RM_n%";
    EXPECT_EQ(aliases->media()[0]->m_name, QStringLiteral("%RM_1%"));
    EXPECT_EQ(aliases->GetAliasValue(QStringLiteral("%RM_1%")), QStringLiteral("/media/a"));

    const int scans = aliases->scanCount();
    now += 500;
    aliases->GetAliasValue(QStringLiteral("%RM_1%"));
    aliases->GetAliasValue(QStringLiteral("%RM_1%"));
    EXPECT_EQ(aliases->scanCount(), scans) << "within 2 s no new scan";

    // The medium moves to another mount.
    refreshed.clear();
    // Same serial, other path: the serial is what ties the alias to its medium.
    volumes.set({ { "/media/b", 0x1234 } });
    now += 2000;
    // The lookup itself starts the scan once 2000 ms have passed. It accepts a path behind the
    // alias but returns the mount point alone.
    EXPECT_EQ(aliases->GetAliasValue(QStringLiteral("%RM_1%/x")), QStringLiteral("/media/b"));
    EXPECT_EQ(aliases->scanCount(), scans + 1);
    // The links leave the old mount before they are told of the new one.
    EXPECT_EQ(refreshed, (QStringList { QStringLiteral("%RM_1% off"), QStringLiteral("%RM_1% on") }));
    // The move changed the existing alias and did not add a second one.
    EXPECT_EQ(aliases->media().size(), 1u);

    // Unplugged: the alias names nothing until it returns.
    volumes.set({});
    now += 2000;
    EXPECT_EQ(aliases->GetAliasValue(QStringLiteral("%RM_1%")), QString());
    // The result is null and not "/x", which would name an unrelated path at the root.
    EXPECT_TRUE(aliases->ExpandAliasPath(QStringLiteral("%RM_1%/x")).isNull());
    aliases->Shutdown();
    // The known medium is back, so an event that was still handled would give the alias its value
    // again.
    volumes.set({ { "/media/a", 0x1234 } });
    aliases->OnDriveEvent(CZRO_AliasManager::DriveAdded, QChar(u'D'), false);
    EXPECT_EQ(aliases->media()[0]->m_value, QString()) << "after Shutdown events are ignored";
}

} // namespace
