// The export run on a small desktop: the streams of an export file as
// python3-olefile lists them with their sums, the info record, the old file
// kept whole by a failed or cancelled run, the mail-only file in the private
// folder, and the copies to the destination list with every replace answer.

#include "tests/desktop/content/ContentTestSupport.h"
#include "tests/support/RecordingPrompts.h"

#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZR_Link.h"
#include "desktop/exchange/ExpImpTemplate.h"
#include "desktop/exchange/ExportFileInfo.h"
#include "desktop/exchange/ExportRun.h"
#include "desktop/exchange/ImportTemplate.h"
#include "desktop/exchange/LibraryFile.h"
#include "desktop/file/ChecksumStreamFile.h"
#include "desktop/file/ExportFile.h"
#include "desktop/file/ProgressSink.h"
#include "desktop/helpers/PathHelpers.h"
#include "desktop/looks/ZRO_SkinManager.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/search/ZRO_Filter.h"
#include "desktop/search/ZRO_FilterGroup.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "platform/image/Dib.h"
#include "platform/serial/Archive.h"
#include "platform/shell/Shell.h"
#include "platform/storage/CompoundFile.h"
#include "platform/storage/StorageTypes.h"
#include "tests/support/TestDesktopServices.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Asks to cancel once the bar has moved `after` times.
class Sink : public CProgressSink
{
public:
    void EnableCancel(bool) override { }
    void SetYield(bool) override { }
    int GetUpper() const override { return upper; }
    QString GetLoadCancelText() const override { return QStringLiteral("Stop loading?"); }
    QString GetSaveCancelText() const override { return QStringLiteral("Stop saving?"); }
    bool ConfirmCancel(bool) override { return true; }
    // With reset the request is handed out once: the first call returns true and clears it, the
    // next returns false. Without reset it stays set for later callers.
    bool IsCancelled(bool reset) override
    {
        const bool was = cancel;
        if (reset)
            cancel = false;
        return was;
    }
    void Cancel() override { cancel = true; }
    void Reset() override { }
    void SetAction(const Text &) override { }
    void SetInfo(const Text &t) override { info << t.text(); }
    void SetStepText(const Text &, int) override { }
    void SetOperation(const QString &) override { }
    void SetRange(int, int u) override { upper = u; }
    // A cancelAfter of -1 switches the countdown off; 1 cancels on the first move and 20 on the
    // twentieth. The return value stays true even then, so the running code learns of the cancel
    // only by asking IsCancelled.
    bool SetPos(int) override
    {
        if (cancelAfter >= 0 && ++moves >= cancelAfter)
            cancel = true;
        return true;
    }
    int upper = 0;
    int moves = 0;
    int cancelAfter = -1;
    bool cancel = false;
    QStringList info;
};

// A file that cannot be opened gives an empty array, the same as an empty file, so callers compare
// with known contents or sizes.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ExportRun : public contenttest::ContentTest
{
protected:
    // Builds a desktop of one cabinet, one drawer and the sections S0 and S1, and sets the
    // template to save only S0. Tests change single settings from there.
    void SetUp() override
    {
        ContentTest::SetUp();
        cabinets = new CZRO_CabinetManager(vrtest::unpromptedServices());
        skins = new CZRO_SkinManager(vrtest::unpromptedServices());
        filters = new CZRO_FilterManager(vrtest::unpromptedServices());
        auto *cab = new CZRO_Cabinet(cabinets);
        cab->SetName(QStringLiteral("Work"), true);
        cab->setObjectGuid(CGuid(1));
        auto *dr = new CZRO_Drawer(cab);
        dr->SetName(QStringLiteral("News"), true);
        dr->setObjectGuid(CGuid(1));
        for (int i = 0; i < 2; ++i) {
            auto *s = new CZRO_Section(dr);
            s->SetName(QStringLiteral("S%1").arg(i), true);
            s->setObjectGuid(CGuid(1));
            s->SetWebLink(QStringLiteral("http://127.0.0.1/%1").arg(i), QString(), QString(), CGuid(), true);
        }
        // The template needs its managers before SyncWithDesktop can build the tree from them, and
        // the tree before a node can be ticked. The three childAt(0) steps go through cabinet and
        // drawer to section S0.
        tmpl.setDesktop({ cabinets, skins, filters, &images, &bitmaps, {}, {}, {}, {} });
        tmpl.AttachToManager(nullptr);
        ASSERT_TRUE(tmpl.SyncWithDesktop());
        tmpl.root()->childAt(0)->childAt(0)->childAt(0)->SetChecked(true, CExpImpNode::AllLeaves, false);
        tmpl.SetExportUsedImages(false);
        tmpl.SetExportUsedSkins(false);
        tmpl.description = QStringLiteral("One section");
        tmpl.saveAsFile = 1;
        tmpl.copyToDestinationList = 0;
        // The folder out does not exist yet, so a successful export also shows that the run
        // creates it.
        tmpl.exportPath = dir.filePath(QStringLiteral("out/e.zrx"));
        // Each mail adds two entries, subject then path, so two mails make a list of four.
        host.sendMail = [this](const QString &subject, const QString &path) {
            mails << subject << path;
            return true;
        };
        host.addRecentFile = [this](const QString &path) { recent << path; };
    }
    // The managers are held by plain pointers and are deleted here through deleteOwned, before the
    // base class takes down what it set up.
    void TearDown() override
    {
        CZRO_BaseObject::deleteOwned(cabinets);
        CZRO_BaseObject::deleteOwned(skins);
        CZRO_BaseObject::deleteOwned(filters);
        ContentTest::TearDown();
    }

    CZRO_CabinetManager *cabinets = nullptr;
    CZRO_SkinManager *skins = nullptr;
    CZRO_FilterManager *filters = nullptr;
    CZR_Images images;
    CZR_BMPManager bitmaps { vrtest::unpromptedServices() };
    CExportTemplate tmpl;
    QTemporaryDir dir;
    RecordingPrompts prompts;
    // The host is built from prompts, so prompts has to stay declared above it.
    ExportRunHost host { prompts };
    QStringList mails;
    QStringList recent;
};

} // namespace

TEST_F(ExportRun, OneSectionGivesExactlyItsStreams)
{
    CExportRun run(tmpl, host);
    ASSERT_EQ(run.Export(nullptr), 1);
    EXPECT_EQ(recent, QStringList { tmpl.exportPath });
    // The file is read by a separate library, so a mistake shared by the program's own writer and
    // reader would still show. The three checked streams end in four bytes holding the
    // little-endian sum of the bytes before them. In the info record the first byte is the text
    // length: for "One section" it is 11, so the eight counts fill bytes 12 to 43.
    const QString script = QStringLiteral(R"(
import sys, struct, olefile
o = olefile.OleFileIO(sys.argv[1])
names = sorted('/'.join(e) for e in o.listdir())
want = sorted(['Corvana Signature', 'RZ Desktop Version', 'ZR Portals', 'ZR Export Info', 'ZR_ExportTemplate'])
assert names == want, names
for n in ['ZR Portals', 'ZR Export Info', 'ZR_ExportTemplate']:
    d = o.openstream(n).read()
    assert (sum(d[:-4]) & 0xffffffff) == struct.unpack('<I', d[-4:])[0], n
info = o.openstream('ZR Export Info').read()[:-4]
n = info[0]
assert info[1:1 + n] == b'One section', info
assert struct.unpack('<8i', info[1 + n:1 + n + 32]) == (1, 1, 1, 0, 0, 0, 0, 0)
print('ok')
)");
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), script, tmpl.exportPath });
    // A missing interpreter also ends here, since waitForFinished returns false for a process that
    // did not start. A missing olefile module shows as a nonzero exit code with its message.
    ASSERT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // The desktop's objects are all included again after the run.
    EXPECT_TRUE(cabinets->cabinetAt(0)->IsIncluded());
    // Nothing of the run is left beside the file.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("out"))).entryList(QDir::Files),
        QStringList { QStringLiteral("e.zrx") });
}

TEST_F(ExportRun, ACancelledRunKeepsTheOldFileWhole)
{
    // The folder is made by hand here because the old file has to be in place before the run
    // starts.
    QDir().mkpath(dir.filePath(QStringLiteral("out")));
    QFile old(tmpl.exportPath);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the user's old export");
    old.close();
    Sink sink;
    // The first movement of the bar asks for the cancel, so the run stops early, with -3 as its
    // result. The old contents must survive, no working file may stay beside them, and the path
    // must not enter the recent list.
    sink.cancelAfter = 1;
    CExportRun run(tmpl, host);
    EXPECT_EQ(run.Export(&sink), -3);
    EXPECT_EQ(readAll(tmpl.exportPath), QByteArray("the user's old export"));
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("out"))).entryList(QDir::Files),
        QStringList { QStringLiteral("e.zrx") });
    EXPECT_TRUE(recent.isEmpty());
}

TEST_F(ExportRun, MailOnlyGoesToAUniqueFileInThePrivateFolder)
{
    tmpl.saveAsFile = 0;
    tmpl.sendByMail = 1;
    // A bare name is enough when nothing is saved for the user. The run writes the full path it
    // chose back into exportPath, which is why the name is set again before the second run;
    // otherwise that run would start from the first one's path.
    tmpl.exportPath = QStringLiteral("e.zrx");
    CExportRun first(tmpl, host);
    ASSERT_EQ(first.Export(nullptr), 1);
    const QString one = tmpl.exportPath;
    tmpl.exportPath = QStringLiteral("e.zrx");
    CExportRun second(tmpl, host);
    ASSERT_EQ(second.Export(nullptr), 1);
    EXPECT_NE(tmpl.exportPath, one);
    EXPECT_TRUE(one.startsWith(GetTempFolder()));
    // The mask keeps three permission bits, read and write for others and read for the group, and
    // none of them may be set on the folder.
    EXPECT_EQ(
        QFileInfo(GetTempFolder()).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup),
        QFile::Permissions());
    ASSERT_EQ(mails.size(), 4);
    // The subject carries the file name with a part added after "e-", which is what keeps two runs
    // with the same name apart.
    EXPECT_TRUE(mails[0].startsWith(QStringLiteral("Velunor DesktopExport file - e-")));
    EXPECT_EQ(mails[1], one);
    // These files lie outside the test's temporary directory, so its cleanup does not reach them.
    QFile::remove(one);
    QFile::remove(tmpl.exportPath);
}

TEST_F(ExportRun, NothingToDoAndBadPathsFail)
{
    // Saving is still on from SetUp, so the relative path alone makes this run fail. The second
    // run has saving and mail off and an empty destination list, so nothing is left to do.
    tmpl.exportPath = QStringLiteral("relative.zrx");
    EXPECT_EQ(CExportRun(tmpl, host).Export(nullptr), 0);
    tmpl.saveAsFile = 0;
    tmpl.sendByMail = 0;
    tmpl.copyToDestinationList = 1; // an empty list clears the flag
    EXPECT_EQ(CExportRun(tmpl, host).Export(nullptr), 0);
    EXPECT_EQ(tmpl.copyToDestinationList, 0);
}

TEST_F(ExportRun, DestinationCopiesFollowEveryAnswer)
{
    const QString source = dir.filePath(QStringLiteral("src.zrx"));
    QFile s(source);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write(QByteArray(5000, 'n'));
    s.close();
    // Creates or truncates the file and leaves three bytes in it, so a size of 3 later means
    // untouched and 5000 means replaced.
    auto existing = [this](const QString &name) {
        const QString p = dir.filePath(name);
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write("old");
        return p;
    };
    // The destinations are a (present), new (absent), b (present) and one in a folder that does
    // not exist. Yes asks for a and b and copies three; No copies only new and skips two; the "to
    // all" answers ask once. Cancel at a ends the whole list, so even new is not written.
    struct Row
    {
        const char *what;
        QList<pf::ReplaceAnswer> answers;
        int copied, skipped, asked;
    } rows[] = {
        { "yes each", { pf::ReplaceAnswer::Yes }, 3, 0, 2 },
        { "no each", { pf::ReplaceAnswer::No }, 1, 2, 2 },
        { "yes to all", { pf::ReplaceAnswer::YesToAll }, 3, 0, 1 },
        { "no to all", { pf::ReplaceAnswer::NoToAll }, 1, 2, 1 },
        { "cancel", { pf::ReplaceAnswer::Cancel }, 0, 0, 1 },
    };
    for (const Row &r : rows) {
        // The list is set up afresh for each row, since the row before may have overwritten a and
        // b and created new.zrx. With new.zrx left in place, one more question would be asked.
        tmpl.destinationFiles = { existing(QStringLiteral("a.zrx")), dir.filePath(QStringLiteral("new.zrx")),
            existing(QStringLiteral("b.zrx")), dir.filePath(QStringLiteral("missing/c.zrx")) };
        QFile::remove(dir.filePath(QStringLiteral("new.zrx")));
        // Prompts and host belong to one row, so the number of questions starts at zero.
        RecordingPrompts answers;
        answers.answerReplace(r.answers);
        ExportRunHost h(answers);
        CExportRun run(tmpl, h);
        EXPECT_EQ(run.CopyToDestinationFiles(source, nullptr), r.copied) << r.what;
        // The template is shared by the rows, yet its counters are expected per row: the run has
        // to start them again, or the second "no" row would report four skipped.
        EXPECT_EQ(tmpl.skipped, r.skipped) << r.what;
        EXPECT_EQ(int(answers.asked.size()), r.asked) << r.what;
        // The missing folder is noticed only when the list gets that far. After a cancel at the
        // first file the counter stays 0.
        EXPECT_EQ(tmpl.folderMissing, r.answers.first() == pf::ReplaceAnswer::Cancel ? 0 : 1) << r.what;
        EXPECT_EQ(readAll(tmpl.destinationFiles[0]).size(),
            r.answers.first() == pf::ReplaceAnswer::Yes || r.answers.first() == pf::ReplaceAnswer::YesToAll
                ? 5000
                : 3)
            << r.what;
    }
}

TEST_F(ExportRun, ACancelInsideALargeCopyLeavesTheDestination)
{
    const QString source = dir.filePath(QStringLiteral("big.zrx"));
    QFile s(source);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    // Resizing gives a length of 200 MiB without writing the data, which leaves room for many
    // progress steps within one copy.
    ASSERT_TRUE(s.resize(200LL << 20));
    s.close();
    const QString target = dir.filePath(QStringLiteral("t.zrx"));
    tmpl.destinationFiles = { target, dir.filePath(QStringLiteral("second.zrx")) };
    Sink sink;
    // The cancel falls on the twentieth move of the bar, so the copy has to report progress and
    // look for a cancel while inside a file. Checking only between files would leave a finished
    // t.zrx.
    sink.cancelAfter = 20;
    CExportRun run(tmpl, host);
    EXPECT_EQ(run.CopyToDestinationFiles(source, &sink), 0);
    EXPECT_EQ(tmpl.copyCancelled, 1);
    // The interrupted copy counts as failed as well as cancelled, while second.zrx is not begun
    // and adds nothing.
    EXPECT_EQ(tmpl.failed, 1);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("second.zrx"))));
    // The pattern also catches a working file whose name starts with that of the target.
    EXPECT_EQ(QDir(dir.path()).entryList({ QStringLiteral("t.zrx*") }, QDir::Files), QStringList());
}

TEST_F(ExportRun, AnExportedDesktopImportsIntoAFreshOne)
{
    CExportRun run(tmpl, host);
    ASSERT_EQ(run.Export(nullptr), 1);

    // A second set of managers stands for another desktop, so whatever turns up in it came through
    // the file.
    auto *freshCabinets = new CZRO_CabinetManager(vrtest::unpromptedServices());
    auto *freshSkins = new CZRO_SkinManager(vrtest::unpromptedServices());
    auto *freshFilters = new CZRO_FilterManager(vrtest::unpromptedServices());
    CZR_Images freshImages;
    CZR_BMPManager freshBitmaps { vrtest::unpromptedServices() };
    int overrides = 0;
    CImportTemplate imp;
    // The sixth entry is called with the image, bitmap and skin stores. Here it only counts, and
    // the run must have called it at least once.
    imp.setDesktop({ freshCabinets, freshSkins, freshFilters, &freshImages, &freshBitmaps,
        [&overrides](CZR_Images *, CZR_BMPManager *, CZRO_SkinManager *) { ++overrides; }, {}, {}, {} });
    imp.AttachToManager(nullptr);
    imp.exportPath = tmpl.exportPath;
    TestDesktopServices desktopServices;
    RecordingPrompts &ui = desktopServices.recorder;
    // Loading fills the template's tree from the file; only RunImport then puts objects into the
    // managers. The checks between the two look at what was read before the desktop is changed.
    ASSERT_EQ(imp.LoadImportFile(desktopServices, nullptr), 1);
    EXPECT_EQ(imp.loadedFile, tmpl.exportPath);
    ASSERT_TRUE(imp.root());
    // The file's tree holds only what was chosen, all of it new here.
    EXPECT_EQ(imp.root()->CountNodes(CExpImpNode::Section, false), 1);
    EXPECT_EQ(imp.root()->childAt(0)->status, 0);
    EXPECT_EQ(imp.RunImport(desktopServices, nullptr), 1);
    EXPECT_GT(overrides, 0);
    ASSERT_EQ(freshCabinets->children().size(), 1u);
    CZRO_BaseObject *cab = freshCabinets->cabinetAt(0);
    EXPECT_EQ(cab->GetName(), QStringLiteral("Work"));
    ASSERT_EQ(cab->children().size(), 1u);
    QStringList names;
    for (CZRO_BaseObject *o : cab->GetChildAt(0)->children())
        names << o->GetName();
    // The chosen section came, the other did not (a new cabinet brings its
    // own Home section).
    EXPECT_TRUE(names.contains(QStringLiteral("S0"))) << names.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(names.contains(QStringLiteral("S1")));
    auto *section = dynamic_cast<CZRO_Section *>(cab->GetChildAt(0)->FindChildByName(QStringLiteral("S0")));
    ASSERT_TRUE(section);
    EXPECT_EQ(section->GetName(), QStringLiteral("S0"));
    // The section keeps its GUID across export and import. The second load below can then find it
    // in the desktop and mark it with status 1, where the first load gave the new cabinet 0.
    EXPECT_EQ(section->objectGuid(), cabinets->cabinetAt(0)->GetChildAt(0)->GetChildAt(0)->objectGuid());
    EXPECT_TRUE(ui.asked.isEmpty());

    // Imported again: now present at the same place.
    CImportTemplate again;
    again.setDesktop(
        { freshCabinets, freshSkins, freshFilters, &freshImages, &freshBitmaps, {}, {}, {}, {} });
    again.AttachToManager(nullptr);
    again.exportPath = tmpl.exportPath;
    ASSERT_EQ(again.LoadImportFile(desktopServices, nullptr), 1);
    EXPECT_EQ(again.root()->childAt(0)->childAt(0)->childAt(0)->status, 1);

    CZRO_BaseObject::deleteOwned(freshCabinets);
    CZRO_BaseObject::deleteOwned(freshSkins);
    CZRO_BaseObject::deleteOwned(freshFilters);
}

// Filters and groups of the file come into another desktop: a chosen one
// replaces the desktop's filter of the same GUID, one only used by a chosen
// group is kept as the desktop has it under the no-replace rule, and the
// new group names the desktop's filters (dropping one the desktop lacks).
TEST_F(ExportRun, FiltersAndGroupsComeInUnderTheNoReplaceRule)
{
    CZRO_Filter *docs = filters->AddFilter(QStringLiteral("Docs"));
    CZRO_Filter *pics = filters->AddFilter(QStringLiteral("Pics"));
    CZRO_Filter *gone = filters->AddFilter(QStringLiteral("Gone"));
    ASSERT_TRUE(docs && pics && gone);
    docs->ParseMaskList(QStringLiteral("*.txt"), false, true);
    pics->ParseMaskList(QStringLiteral("*.png"), false, true);
    CZRO_FilterGroup *group = filters->AddGroup(QStringLiteral("Mine"));
    ASSERT_TRUE(group);
    for (CZRO_Filter *f : { docs, pics, gone })
        group->AddFilter(f->objectGuid());
    // SetUp synced before these filters existed, so the template has to be synced again before it
    // lists them.
    ASSERT_TRUE(tmpl.SyncWithDesktop());
    ASSERT_EQ(tmpl.filters.size(), 3u);
    // Only Docs and the group are chosen. Pics and Gone reach the file because the group uses
    // them, which makes three filters in all.
    tmpl.SetFilterSelected(0, true);
    tmpl.SetFilterGroupSelected(0, true);
    ASSERT_EQ(CExportRun(tmpl, host).Export(nullptr), 1);

    auto *freshCabinets = new CZRO_CabinetManager(vrtest::unpromptedServices());
    auto *freshSkins = new CZRO_SkinManager(vrtest::unpromptedServices());
    auto *freshFilters = new CZRO_FilterManager(vrtest::unpromptedServices());
    CZR_Images freshImages;
    CZR_BMPManager freshBitmaps { vrtest::unpromptedServices() };
    // The desktop already has Docs and Pics (older masks), not Gone.
    CZRO_Filter *oldDocs = freshFilters->AddFilter(QStringLiteral("Docs"));
    CZRO_Filter *oldPics = freshFilters->AddFilter(QStringLiteral("Pictures"));
    // Old and new filters are paired by GUID: Pictures has another name than Pics but counts as
    // the same filter. The differing masks show later which side won.
    oldDocs->setObjectGuid(docs->objectGuid());
    oldPics->setObjectGuid(pics->objectGuid());
    oldDocs->ParseMaskList(QStringLiteral("*.doc"), false, true);
    oldPics->ParseMaskList(QStringLiteral("*.bmp"), false, true);

    std::vector<bool> busyStates;
    bool busy = false;
    int done = 0;
    CImportTemplate imp;
    // The first callback records the busy state and returns the one before it, so the caller can
    // restore it. The second counts the finish and fails if busy is still on. The run must report
    // exactly on, then off, and finish once.
    imp.setDesktop({ freshCabinets, freshSkins, freshFilters, &freshImages, &freshBitmaps, {},
        [&](bool on) {
            busyStates.push_back(on);
            const bool before = busy;
            busy = on;
            return before;
        },
        [&] {
            EXPECT_FALSE(busy) << "the autosave runs once commands run again";
            ++done;
        },
        {} });
    imp.AttachToManager(nullptr);
    imp.exportPath = tmpl.exportPath;
    TestDesktopServices desktopServices;
    ASSERT_EQ(imp.LoadImportFile(desktopServices, nullptr), 1);
    // Only what the export wrote: Docs chosen, Pics and Gone used by Mine.
    ASSERT_EQ(imp.filters.size(), 3u);
    ASSERT_EQ(imp.filterGroups.size(), 1u);
    imp.setRule(CImportTemplate::NoReplaceFilters, 1);
    // Docs stays chosen and the others are cleared, so Pics and Gone now come into question only
    // through the group. This separates a chosen filter from one merely used.
    for (auto &e : imp.filters)
        if (e.uid != docs->objectGuid())
            e.selected = 0;
    imp.filterGroups[0].selected = 1;
    // The marks are worked out again after the rule and the choices were changed by hand.
    imp.MarkExistingEntries();
    ASSERT_EQ(imp.RunImport(desktopServices, nullptr), 1);
    EXPECT_EQ(busyStates, (std::vector<bool> { true, false }));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(imp.importFilters()) << "the run's own filter manager is gone";

    QString mask;
    // The same object must still be there: the replacement fills the desktop's filter with the
    // file's mask and does not swap in a new one, so pointers to it stay valid.
    ASSERT_EQ(freshFilters->FindFilter(docs->objectGuid()), oldDocs);
    oldDocs->GetMaskText(mask, false, false);
    EXPECT_EQ(mask, QStringLiteral("*.txt")) << "a chosen filter replaces the desktop's";
    oldPics->GetMaskText(mask, false, false);
    EXPECT_EQ(mask, QStringLiteral("*.bmp")) << "a used one is kept under no-replace";
    EXPECT_EQ(oldPics->GetName(), QStringLiteral("Pictures"));
    // Gone was used by the group, and is not present: it comes in.
    CZRO_Filter *newGone = freshFilters->FindFilter(gone->objectGuid());
    ASSERT_TRUE(newGone);
    ASSERT_EQ(freshFilters->groupCount(), 1);
    CZRO_FilterGroup *mine = freshFilters->groupAt(0);
    EXPECT_EQ(mine->GetName(), QStringLiteral("Mine"));
    EXPECT_EQ(mine->objectGuid(), group->objectGuid());
    // The group lists its three filters in their original order, whether a filter was replaced,
    // kept or newly added.
    EXPECT_EQ(mine->filterGuids(),
        (std::vector<CGuid> { docs->objectGuid(), pics->objectGuid(), gone->objectGuid() }));
    for (CZRO_Filter *f : { oldDocs, oldPics, newGone })
        EXPECT_TRUE(f->IsReferencedBy(mine)) << f->GetName().toStdString();

    CZRO_BaseObject::deleteOwned(freshCabinets);
    CZRO_BaseObject::deleteOwned(freshSkins);
    CZRO_BaseObject::deleteOwned(freshFilters);
}

// A group whose filters the desktop lacks keeps only those it holds, and
// the All filter when none is left; an existing group takes the file's
// membership with its users following.
TEST(FilterMerge, GroupsKeepOnlyTheFiltersTheDesktopHolds)
{
    CZRO_FilterManager source { vrtest::unpromptedServices() };
    CZRO_FilterManager target { vrtest::unpromptedServices() };
    // The All filter, known by CGuid(-1), is what a group falls back to when none of its own
    // filters is present.
    target.CreateDefaultFilter();
    CZRO_Filter *a = source.AddFilter(QStringLiteral("A"));
    CZRO_Filter *b = source.AddFilter(QStringLiteral("B"));
    CZRO_Filter *targetA = target.AddFilter(QStringLiteral("A"));
    // Sharing the GUID makes this the target's own copy of A. B gets no counterpart, so it is the
    // one to be dropped from the groups.
    targetA->setObjectGuid(a->objectGuid());
    CZRO_FilterGroup *onlyB = source.AddGroup(QStringLiteral("OnlyB"));
    onlyB->SetFilters({ b->objectGuid() });
    CZRO_FilterGroup *both = source.AddGroup(QStringLiteral("Both"));
    both->SetFilters({ b->objectGuid(), a->objectGuid() });
    CZRO_FilterGroup *existing = target.AddGroup(QStringLiteral("Both old"));
    existing->setObjectGuid(both->objectGuid());
    ASSERT_FALSE(targetA->IsReferencedBy(existing));
    // Merging takes only included objects, so the whole source is marked first. Further down B
    // alone is taken out, and one filter is merged instead of two.
    source.SetIncluded(true, true);

    struct Case
    {
        bool overwrite;
        std::vector<CGuid> existingAfter;
        int merged;
    };
    // Without overwrite only OnlyB is added, one merge, and the existing group keeps the All
    // filter. With overwrite the existing group counts too, making two, and its list of B and A
    // shrinks to A.
    const Case cases[] = {
        { false, { CGuid(-1) }, 1 },
        { true, { a->objectGuid() }, 2 },
    };
    for (const Case &c : cases) {
        // Takes out the group the round before added, so that OnlyB is new again and the merge
        // counts can be compared. The existing group stays as the first one.
        while (target.groupCount() > 1)
            target.RemoveGroup(target.groupAt(target.groupCount() - 1));
        EXPECT_EQ(target.MergeFilterGroups(target.groupList(), source.groupList(), c.overwrite), c.merged);
        EXPECT_EQ(existing->filterGuids(), c.existingAfter) << c.overwrite;
        // The filter's record of its users has to follow the group's list: A knows the group only
        // once the group has taken A in.
        EXPECT_EQ(targetA->IsReferencedBy(existing), c.overwrite);
        CZRO_FilterGroup *added = target.FindGroup(onlyB->objectGuid());
        ASSERT_TRUE(added);
        EXPECT_EQ(added->filterGuids(), (std::vector<CGuid> { CGuid(-1) })) << "B is not in the desktop";
    }
    // A filter taken out of the source is not merged.
    b->SetIncluded(false, false);
    EXPECT_EQ(target.MergeFilters(target.filterList(), source.filterList(), true), 1);
    EXPECT_FALSE(target.FindFilter(b->objectGuid()));
}

// The summary the import wizard shows before loading: what the export
// wrote, a library file's header numbers, and nothing at all from a missing
// file, a file of another kind or a damaged summary.
TEST_F(ExportRun, TheFileSummaryReadsBackOrIsRefusedWhole)
{
    ASSERT_EQ(CExportRun(tmpl, host).Export(nullptr), 1);
    const QString library = dir.filePath(QStringLiteral("l.TMX"));
    {
        CLibraryFile lib;
        lib.description = QStringLiteral("Lib");
        lib.books = 2;
        lib.chapters = 3;
        lib.pages = 4;
        // The length 11 takes in the ten characters and the closing zero byte.
        ASSERT_EQ(lib.Save(library, nullptr, QByteArray("<LIBRARY/>", 11)), 1);
    }
    const QString plain = dir.filePath(QStringLiteral("plain.zrx"));
    {
        QFile f(plain);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a compound file");
    }
    // The same export with a negative count in its summary (sum made right).
    const QString damaged = dir.filePath(QStringLiteral("damaged.zrx"));
    // A good export is copied and only its summary stream replaced, so a refusal can come from
    // nothing but that stream.
    ASSERT_TRUE(QFile::copy(tmpl.exportPath, damaged));
    {
        pf::IStorage *root = nullptr;
        ASSERT_EQ(
            pf::openCompoundFile(damaged, pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE, &root), pf::S_OK);
        // Writing through the checksum stream gives the altered record a matching sum. The reader
        // therefore gets past the sum and has to reject the value itself.
        CChecksumStreamFile stream;
        ASSERT_TRUE(stream.CreateStream(root, QStringLiteral("ZR Export Info"),
            pf::STGM_CREATE | pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE));
        {
            pf::Archive ar(&stream, pf::Archive::store);
            // The record is the text and eight counts: 1, -1 and six zeros. It has the full
            // length, so only the negative number is wrong.
            ar << QStringLiteral("D") << pf::i32(1) << pf::i32(-1);
            for (int i = 0; i < 6; ++i)
                ar << pf::i32(0);
            ar.Close();
        }
        stream.Close();
        root->Release();
    }
    struct Case
    {
        QString path;
        bool ok;
        QString description;
        std::array<int, 8> counts;
    };
    // A library file gives its books, chapters and pages as the first three counts and zeros for
    // the rest. The failing cases expect an empty text and eight zeros.
    const Case cases[] = {
        { tmpl.exportPath, true, QStringLiteral("One section"), { 1, 1, 1, 0, 0, 0, 0, 0 } },
        { library, true, QStringLiteral("Lib"), { 2, 3, 4, 0, 0, 0, 0, 0 } },
        { dir.filePath(QStringLiteral("none.zrx")), false, QString(), {} },
        { plain, false, QString(), {} },
        { damaged, false, QString(), {} },
    };
    for (const Case &c : cases) {
        ExportFileInfo info;
        // Old values are put in first. A reader that simply returned false would leave them
        // standing, and the comparisons below would catch it.
        info.description = QStringLiteral("stale");
        info.counts.fill(9);
        RecordingPrompts ui;
        EXPECT_EQ(ReadExportFileInfo(&ui, c.path, &info), c.ok) << c.path.toStdString();
        EXPECT_EQ(info.description, c.description) << c.path.toStdString();
        EXPECT_EQ(info.counts, c.counts) << c.path.toStdString();
    }
}

TEST_F(ExportRun, ANewerFileIsRefusedWithItsMessage)
{
    ASSERT_EQ(CExportRun(tmpl, host).Export(nullptr), 1);
    {
        CExportFile file;
        // The untouched export must open here, which ties the later refusal to the changed version
        // stream.
        ASSERT_TRUE(file.Open(nullptr, tmpl.exportPath));
        file.Close();
    }
    // Rewrite the version stream as 1 2.
    pf::IStorage *root = nullptr;
    ASSERT_EQ(pf::openCompoundFile(tmpl.exportPath, pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE, &root),
        pf::S_OK);
    pf::IStream *s = nullptr;
    // The create flag replaces the stream of that name, and the rest of the export stays as
    // written.
    ASSERT_EQ(root->CreateStream(QStringLiteral("RZ Desktop Version"),
                  pf::STGM_CREATE | pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE, &s),
        pf::S_OK);
    const QByteArray text("Velunor Desktop Export Ver. \t1 2");
    // The stream holds a string with its length in the first byte: 32 characters here, so 33 bytes
    // are written.
    QByteArray bytes = QByteArray(1, char(text.size())) + text;
    bytes.replace("\\t", "\t");
    bytes[0] = char(bytes.size() - 1);
    s->Write(bytes.constData(), pf::u32(bytes.size()), nullptr);
    s->Release();
    root->Commit(0);
    root->Release();

    CImportTemplate imp;
    // The template gets no managers, since the file has to be turned down before anything is put
    // into a desktop. One message is shown and the result is 0.
    imp.AttachToManager(nullptr);
    imp.exportPath = tmpl.exportPath;
    TestDesktopServices desktopServices;
    RecordingPrompts &ui = desktopServices.recorder;
    EXPECT_EQ(imp.LoadImportFile(desktopServices, nullptr), 0);
    ASSERT_EQ(ui.asked.size(), 1);
    EXPECT_TRUE(
        ui.last().text.contains(QStringLiteral("was created with a newer version of Velunor Desktop")))
        << ui.last().text.toStdString();
    // A relative path touches nothing.
    imp.exportPath = QStringLiteral("e.zrx");
    EXPECT_EQ(imp.LoadImportFile(desktopServices, nullptr), 0);
    EXPECT_EQ(imp.RunImport(desktopServices, nullptr), 0);
}

TEST_F(ExportRun, OlefileListsTheStreamsOfEachChosenKindWithTheirCounts)
{
    // The section's icon is an image of the store; one skin, one bitmap, two
    // filters of which a chosen group uses one.
    ASSERT_TRUE(images.Create(16, 16, 32, 32, 33, 0, 10));
    QImage icon(16, 16, QImage::Format_ARGB32), large(32, 32, QImage::Format_ARGB32),
        bitmap(4, 4, QImage::Format_RGB32);
    icon.fill(qRgb(1, 2, 3));
    large.fill(qRgb(1, 2, 3));
    bitmap.fill(qRgb(9, 8, 7));
    const CGuid iconId(1);
    ASSERT_TRUE(images.AddIcon(iconId, icon, large, nullptr, false));
    CZRO_BaseObject::SetIconStoreAccessor([this] { return &images; });
    cabinets->cabinetAt(0)->children().at(0)->children().at(0)->SetIconGuid(iconId);
    ASSERT_TRUE(skins->NewSkin(INSERT_LAST, nullptr));
    // The bitmap is handed over as a 24-bit image, without an alpha channel.
    ASSERT_TRUE(bitmaps.AddBitmap(CGuid(1), pf::image::Dib::fromImage(bitmap, 24), nullptr));
    CZRO_Filter *docs = filters->AddFilter(QStringLiteral("Docs"));
    CZRO_Filter *pics = filters->AddFilter(QStringLiteral("Pics"));
    CZRO_FilterGroup *group = filters->AddGroup(QStringLiteral("Mine"));
    ASSERT_TRUE(docs && pics && group);
    // Only Docs joins the group. Choosing the group must then export one filter and leave Pics
    // out.
    group->AddFilter(docs->objectGuid());
    // Skins, filters and bitmaps were added after SetUp, so a new sync is needed before they can
    // be chosen by index.
    ASSERT_TRUE(tmpl.SyncWithDesktop());
    tmpl.root()->childAt(0)->childAt(0)->childAt(0)->SetChecked(true, CExpImpNode::AllLeaves, false);

    // choose runs just before the export and turns on one thing beyond the section. Each choice
    // should add one stream and raise only its own counts.
    struct Case
    {
        const char *name;
        std::function<void()> choose;
        const char *streams; // beside the three every file has
        const char *counts; // cabinets, drawers, sections, skins, groups, filters, images, bitmaps
    };
    const Case cases[] = {
        { "sections only", [] {}, "", "1,1,1,0,0,0,0,0" },
        { "the section's icon",
            [&] {
                // As the cabinet page hands its tree over, which counts the icon's use.
                tmpl.SetExportUsedImages(true);
                tmpl.SyncWithDesktop();
                tmpl.root()->ClearChecked();
                CExpImpNode page(&tmpl, nullptr);
                // The page is a tree of its own: ticking a node in it leaves the template alone
                // until ApplySelectionTree carries the choice back.
                page.CopyFrom(*tmpl.root());
                page.childAt(0)->childAt(0)->childAt(0)->SetChecked(true, CExpImpNode::AllLeaves, false);
                tmpl.ApplySelectionTree(page);
            },
            "ZR ImageLists", "1,1,1,0,0,0,1,0" },
        { "a skin", [&] { tmpl.SetSkinSelected(0, true); }, "ZR Panel Skins", "1,1,1,1,0,0,0,0" },
        { "a group brings its filter", [&] { tmpl.SetFilterGroupSelected(0, true); }, "ZR Filters",
            "1,1,1,0,1,1,0,0" },
        { "a bitmap", [&] { tmpl.SetBitmapRule(bitmaps.GetBitmapGuid(0), true); }, "ZR Bitmaps",
            "1,1,1,0,0,0,0,1" },
    };
    // The second argument lists additional streams separated by semicolons, and empty parts are
    // dropped, so "" adds none. The sum is checked for each stream whose name starts with ZR, and
    // the third argument is the eight counts joined by commas.
    const QString script = QStringLiteral(R"(
import sys, struct, olefile
o = olefile.OleFileIO(sys.argv[1])
names = sorted('/'.join(e) for e in o.listdir())
want = sorted(['Corvana Signature', 'RZ Desktop Version', 'ZR Portals', 'ZR Export Info', 'ZR_ExportTemplate']
              + [s for s in sys.argv[2].split(';') if s])
assert names == want, names
for n in names:
    if n.startswith('ZR'):
        d = o.openstream(n).read()
        assert (sum(d[:-4]) & 0xffffffff) == struct.unpack('<I', d[-4:])[0], n
info = o.openstream('ZR Export Info').read()[:-4]
n = info[0]
counts = ','.join(str(c) for c in struct.unpack('<8i', info[1 + n:1 + n + 32]))
assert counts == sys.argv[3], counts
print('ok')
)");
    for (const Case &c : cases) {
        // Undoes the choices of the case before, which would otherwise add their streams and
        // counts to this one. The section stays ticked, hence the 1,1,1 at the start of each row.
        tmpl.SetExportUsedImages(false);
        tmpl.SetExportUsedSkins(false);
        tmpl.SetSkinSelected(0, false);
        tmpl.SetFilterGroupSelected(0, false);
        tmpl.SetBitmapRule(bitmaps.GetBitmapGuid(0), false);
        c.choose();
        // Each case writes to its own name, such as a-skin.zrx, so a file from an earlier case
        // cannot be read by mistake.
        tmpl.exportPath
            = dir.filePath(QStringLiteral("%1.zrx").arg(QString::fromLatin1(c.name).replace(' ', '-')));
        ASSERT_EQ(CExportRun(tmpl, host).Export(nullptr), 1) << c.name;
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
            { QStringLiteral("-c"), script, tmpl.exportPath, QString::fromLatin1(c.streams),
                QString::fromLatin1(c.counts) });
        ASSERT_TRUE(python.waitForFinished(60000));
        EXPECT_EQ(python.exitCode(), 0) << c.name << ": " << python.readAllStandardError().toStdString();
    }
}

// What the links library reports of a section's item becomes an Internet
// address or nothing: a ".url" file is followed, file-system targets and
// items the library does not know give no address.
TEST_F(ExportRun, LinkFolderTarget_FollowsUrlFilesAndDropsFileSystemTargets)
{
    const QString shortcut = dir.filePath(QStringLiteral("site.url"));
    {
        QFile f(shortcut);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[InternetShortcut]\r\nURL=https://example.org/from-file\r\n");
    }
    auto *section = static_cast<CZRO_Section *>(cabinets->GetChildAt(0)->GetChildAt(0)->GetChildAt(0));
    ASSERT_TRUE(
        section->SetLinkFromPidl(pf::shell::listFromPath(QFile::encodeName(dir.path())).data(), false));
    // The node stands alone, without template or parent; only the kind and the object it points to
    // are filled in for the lookup.
    CExpImpNode node(nullptr, nullptr);
    node.kind = CExpImpNode::Section;
    node.object = section;
    // found and url are separate answers: a known item that points to a folder, a local file or
    // nothing is found but has an empty address. The long address has 8 + 3000 characters and is
    // cut to 2048.
    const struct
    {
        bool known;
        QString target;
        bool found;
        QString url;
    } cases[] = {
        { true, QStringLiteral("https://example.org/page"), true,
            QStringLiteral("https://example.org/page") },
        { true, shortcut, true, QStringLiteral("https://example.org/from-file") },
        { true, dir.path(), true, QString() },
        { true, QStringLiteral("file:///home/user/notes.txt"), true, QString() },
        { true, QString(), true, QString() },
        { true, QStringLiteral("https://") + QString(3000, u'a'), true,
            (QStringLiteral("https://") + QString(3000, u'a')).left(2048) },
        { false, QStringLiteral("https://example.org/page"), false, QString() },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target.left(60).toStdString());
        ExchangeDesktop desktop;
        int asked = 0;
        // Stands in for the links library and checks that it is asked with the section's own item
        // list. It fills kind and target even when it returns false, so the last row shows that
        // both are ignored for an unknown item and the kind stays 0.
        desktop.linkFolder = [&](const pf::u8 *list, pf::u32 *kind, QString *target) {
            ++asked;
            EXPECT_TRUE(pf::shell::listsEqual(list, section->link()->GetItemIdList(false, false).data()));
            *kind = 0x10004;
            *target = c.target;
            return c.known;
        };
        const LinkFolderTarget got = LinkFolderTargetOf(desktop, node);
        // One question per lookup, also for the shortcut: its address is read from the file and
        // not asked of the library again.
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(got.found, c.found);
        EXPECT_EQ(got.url, c.url);
        EXPECT_EQ(got.kind, c.known ? 0x10004u : 0u);
    }
    // An empty desktop has no lookup function set, and the call must cope with that by reporting
    // nothing found.
    EXPECT_FALSE(LinkFolderTargetOf(ExchangeDesktop(), node).found) << "no library, nothing found";
}

// Reading a library file for the wizard counts its objects first: the bar
// runs over books, chapters and pages, and the counter line says how many
// of them were made.
TEST(LibraryImportProgress, TheBarRunsOverEveryBookChapterAndPage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shelf.tmx"));
    {
        QByteArray xml("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<LIBRARY>");
        // Makes 2 books with 2 chapters each and 3 pages in each chapter: 2 + 4 + 12 = 18 objects.
        for (int b = 0; b < 2; ++b) {
            xml += "<BOOK name=\"b\">";
            for (int c = 0; c < 2; ++c) {
                xml += "<CHAPTER name=\"c\">";
                for (int p = 0; p < 3; ++p)
                    xml += "<PAGE name=\"p\"><LINK><PAGEURL>http://127.0.0.1/</PAGEURL></LINK></PAGE>";
                xml += "</CHAPTER>";
            }
            xml += "</BOOK>";
        }
        xml += "</LIBRARY>";
        // The text is saved with a closing zero byte, as with the small library in the summary
        // test.
        xml.append('\0');
        CLibraryFile file;
        ASSERT_EQ(file.Save(path, nullptr, xml), 1);
    }
    // Replaces the base class's SetPos, so this sink does not count towards a cancel. It keeps the
    // highest position and each step text with its number.
    struct CountingSink : Sink
    {
        void SetStepText(const Text &format, int step) override { steps << qMakePair(format.text(), step); }
        bool SetPos(int position) override
        {
            last = std::max(last, position);
            return true;
        }
        QList<QPair<QString, int>> steps;
        int last = 0;
    } sink;
    CImportTemplate imp;
    imp.AttachToManager(nullptr);
    imp.exportPath = path;
    TestDesktopServices desktopServices;
    ASSERT_EQ(imp.LoadImportFile(desktopServices, &sink), 1);
    ASSERT_TRUE(imp.root());
    // Pages become sections in the tree, so 12 of them are expected, while the bar also counts
    // books and chapters and ends at 18.
    EXPECT_EQ(imp.root()->CountNodes(CExpImpNode::Section, false), 12);
    EXPECT_EQ(sink.upper, 18);
    EXPECT_EQ(sink.last, 18);
    ASSERT_FALSE(sink.steps.isEmpty());
    // The total is already written into the text while the running number travels separately for
    // the %d. The first report comes at ten objects, not at the first one.
    EXPECT_EQ(sink.steps.first(), qMakePair(QStringLiteral("Created %d objects from 18"), 10));
    EXPECT_EQ(sink.steps.last().second, 0) << "the counter line is cleared afterwards";
}
