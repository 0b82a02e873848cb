// An export file imported by the import wizard into a desktop of the
// Desktop Manager, which is then saved: python3-olefile finds the new
// cabinet's stream, the filters' and the bitmaps' streams with their byte
// sums, and a fresh Desktop Manager reads the imported objects back.

#include "tests/desktop/manager/ManagerTestSupport.h"
#include "tests/support/TestCommandUi.h"
#include "tests/support/TestDesktopServices.h"
#include "tests/support/WaitFor.h"

#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZR_Link.h"
#include "desktop/controls/CtrlImageListBox.h"
#include "desktop/controls/WP_PropertySheetEx.h"
#include "desktop/exchange/ExportRun.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"
#include "desktop/exchange/ui/ImportRulePages.h"
#include "desktop/exchange/ui/ImportWizardPages.h"
#include "desktop/file/DesktopStream.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/search/ZRO_Filter.h"
#include "desktop/search/ZRO_FilterGroup.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "desktop/text/StorageName.h"
#include "platform/image/Dib.h"
#include "platform/ui/ModalResponder.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include <functional>

using namespace mgrtest;

namespace {

// Runs the import wizard against whole desktops built in memory and checks what reaches the saved
// file. writeWorkExport() builds a source desktop and exports it; a second desktop imports that
// file through the wizard, which a ModalResponderScope operates from inside the modal call by
// pressing the sheet's buttons. The target is then saved to a compound file, which is examined
// with python3-olefile or read into a fresh desktop. Desktop is the manager with test command
// hooks, and each one needs its services object to outlive it.
class Desktop : private WithTestCommandUi, public CZRO_DesktopManager
{
public:
    // The hooks come from the commandUi of the first base class. Bases are built in the order
    // listed, so it exists before the manager's constructor receives them; swapping the bases
    // would break this.
    explicit Desktop(const DesktopServices &services)
        : CZRO_DesktopManager(nullptr, nullptr, services, commandUi.hooks())
    {
    }
    // Takes the managers down while the manager base and the command hooks are both still alive;
    // the bases are destroyed only after this body.
    ~Desktop() override { DestroyManagers(); }
};

// A desktop of a cabinet "Work" with a section, a filter group "Mine" with
// its filter and a bitmap, exported whole to path; the cabinet's uid.
CGuid writeWorkExport(const QString &path, const CGuid &bitmapUid)
{
    // Declared before the desktop that uses it, so it is destroyed after it.
    TestDesktopServices sourceServices;
    Desktop source(sourceServices);
    EXPECT_TRUE(source.CreateManagers(nullptr, nullptr, 2));
    CZRO_Cabinet *work = source.GetCabinetManager()->InsertCabinet(INSERT_LAST, nullptr, nullptr, 0);
    if (!work)
        return {};
    work->SetName(QStringLiteral("Work"), true);
    // A newly inserted cabinet already has a drawer, so the section can go straight into drawer 0.
    CZRO_Section *news = work->drawerAt(0)->InsertSection(INSERT_LAST, nullptr, nullptr, 0);
    news->SetName(QStringLiteral("News"), true);
    // Gives the section a link, so the import test has at least one link whose owner it can check.
    news->SetWebLink(QStringLiteral("http://127.0.0.1/news"), QString(), QString(), CGuid(), true);
    CZRO_FilterManager *filters = source.managers().filterManager();
    CZRO_Filter *docs = filters->AddFilter(QStringLiteral("Docs"));
    docs->ParseMaskList(QStringLiteral("*.txt"), false, true);
    CZRO_FilterGroup *group = filters->AddGroup(QStringLiteral("Mine"));
    // The group refers to its filter by uid, so an export of the group has to bring the filter
    // along for the reference to hold.
    group->AddFilter(docs->objectGuid());
    QImage bitmap(8, 8, QImage::Format_RGB32);
    bitmap.fill(qRgb(200, 100, 0));
    EXPECT_TRUE(source.managers().bitmapManager()->AddBitmap(
        bitmapUid, pf::image::Dib::fromImage(bitmap, 24), nullptr));
    {
        CExportTemplate t;
        t.setDesktop(source.managers().exportImportManager()->desktop());
        t.AttachToManager(nullptr);
        // Has to come before the selections below, which look for the cabinet and the groups in
        // what the template took from the desktop.
        EXPECT_TRUE(t.SyncWithDesktop());
        // The new cabinet, the group with its filter and the bitmap.
        for (const auto &cabinet : t.root()->children())
            if (cabinet->name == QLatin1String("Work"))
                cabinet->SetChecked(true, CExpImpNode::AllLeaves, false);
        // Sets every group explicitly, so groups other than "Mine" are switched off whatever their
        // state was after the sync. The import test relies on this when it expects exactly one
        // more group.
        for (int i = 0; i < int(t.filterGroups.size()); ++i)
            t.SetFilterGroupSelected(i, t.filterGroups[size_t(i)].name == QLatin1String("Mine"));
        t.SetBitmapRule(bitmapUid, true);
        t.saveAsFile = 1;
        t.copyToDestinationList = 0;
        t.exportPath = path;
        ExportRunHost host { sourceServices.recorder };
        EXPECT_EQ(CExportRun(t, host).Export(nullptr), 1);
    }
    // The tests look for the cabinet by this uid rather than by its name, as the uid is expected
    // to survive export, import and saving. A null uid comes back if the cabinet could not be
    // inserted.
    return work->objectGuid();
}

} // namespace

TEST(ImportedDesktop, SavedWithTheImportedObjectsInTheirStreams)
{
    vrtest::TempDir dir;
    const QString exported = dir.file(QStringLiteral("work.zrx"));
    const CGuid bitmapUid(1);
    const CGuid workUid = writeWorkExport(exported, bitmapUid);
    TestDesktopServices services;
    Desktop target(services);
    ASSERT_TRUE(target.CreateManagers(nullptr, nullptr, 2));
    // Taken before the import, since a new desktop may already have groups of its own.
    const int groupsBefore = target.managers().filterManager()->groupCount();
    CZRO_ExportImportManager *exchange = target.managers().exportImportManager();
    ASSERT_TRUE(exchange);
    exchange->SetInstantImportMode(true);
    RegisterImportWizard(*exchange);
    bool imported = false;
    {
        // RunImportWizard() does not return until the wizard closes, so the presses are made in
        // this callback. The scope has to be in place before that call. Dialogs other than a
        // property sheet are answered with 0.
        pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
            auto *sheet = dynamic_cast<CWP_PropertySheetEx *>(request.dialog);
            if (!sheet)
                return 0;
            // Two presses lead from the first page over the file page to the loading page.
            for (int i = 0; i < 2; ++i)
                sheet->PressButton(CWP_PropertySheetEx::ID_WIZNEXT);
            auto *load = dynamic_cast<CWP_I_03_LoadFile *>(sheet->GetActivePage());
            EXPECT_TRUE(load);
            if (!load)
                return 0;
            // The load goes on after the page appears. Going on needs both the end of the run and
            // the closing status text, as "not running" is also true before the load has started.
            EXPECT_TRUE(vrtest::waitUntil([&] {
                return !load->running()
                    && load->findChild<QLabel *>(QString::number(CWP_I_03_LoadFile::IDC_STATUS))
                           ->text()
                           .startsWith(QStringLiteral("Loading file contents has"));
            }));
            // Walks through the rule pages with their defaults. The limit of 6 keeps a page that
            // refuses Next from looping forever; the cast below then fails the test.
            for (int i = 0; i < 6 && sheet->GetActivePage()->pageId() != ImportPage::Finish; ++i)
                sheet->PressButton(CWP_PropertySheetEx::ID_WIZNEXT);
            auto *finish = dynamic_cast<CWP_I_17_Finish *>(sheet->GetActivePage());
            EXPECT_TRUE(finish);
            if (!finish)
                return 0;
            // Finish is pressed twice: the first press starts the import, the second, once it has
            // run, closes the sheet.
            sheet->PressButton(CWP_PropertySheetEx::ID_WIZFINISH);
            EXPECT_TRUE(vrtest::waitUntil([&] { return finish->started() && !finish->running(); }));
            sheet->PressButton(CWP_PropertySheetEx::ID_WIZFINISH);
            // Set only at the end of the walk, so any early return above makes the assertion after
            // the wizard fail.
            imported = true;
            return sheet->result();
        });
        exchange->RunImportWizard(exported);
    }
    exchange->setSheets({});
    ASSERT_TRUE(imported);
    CZRO_CabinetManager *cabinets = target.GetCabinetManager();
    const int at = cabinets->FindCabinet(workUid);
    ASSERT_GE(at, 0) << "the cabinet came in";
    // What came in shares its links with the rest of the desktop.
    int linked = 0;
    // Goes down two levels, from the cabinet to its drawers and from these to their sections.
    for (const CZRO_BaseObject *d : cabinets->cabinetAt(at)->children())
        for (const CZRO_BaseObject *s : d->children())
            if (const auto *section = dynamic_cast<const CZRO_Section *>(s); section && section->link()) {
                ++linked;
                EXPECT_EQ(section->link()->owner(), target.managers().linkManager())
                    << section->GetName().toStdString();
            }
    // Without this the owner check would pass unnoticed if no section had a link.
    EXPECT_GT(linked, 0);
    EXPECT_EQ(target.managers().filterManager()->groupCount(), groupsBefore + 1);
    EXPECT_TRUE(target.managers().bitmapManager()->HasBitmap(bitmapUid));

    const QString saved = dir.file(QStringLiteral("target.zrd"));
    {
        // The block ends the DesktopFile before olefile opens the same path.
        DesktopFile file(saved, true);
        // Each bit is streamed by its own call, so a failure names the part that caused it. The
        // two flags are false for saving and true for reading back below.
        for (pf::u32 bit : { streammask::Cabinets, streammask::Filters, streammask::Bitmaps })
            EXPECT_EQ(target.streams().Stream(bit, file.get(), false, false, nullptr), 1) << bit;
    }
    // A cabinet has a stream of its own, named after its uid, while all filters share one stream
    // and all bitmaps another.
    for (const QString &stream : { QStringLiteral("ZR Portals/") + GuidToStorageName(workUid),
             QStringLiteral("ZR Filters"), QStringLiteral("ZR Bitmaps") })
        EXPECT_GT(olefileStreamLength(saved, stream), 4) << stream.toStdString();

    TestDesktopServices readServices;
    Desktop read(readServices);
    ASSERT_TRUE(read.CreateManagers(nullptr, nullptr, 2));
    // Removes the cabinets the new desktop starts with, so that those found afterwards come from
    // the file.
    read.ClearManagers(CZRO_DesktopManager::ClearCabinets, nullptr);
    {
        DesktopFile file(saved, false);
        for (pf::u32 bit : { streammask::Cabinets, streammask::Filters, streammask::Bitmaps })
            EXPECT_EQ(read.streams().Stream(bit, file.get(), true, true, nullptr), 1) << bit;
    }
    const int again = read.GetCabinetManager()->FindCabinet(workUid);
    ASSERT_GE(again, 0);
    CZRO_Cabinet *back = read.GetCabinetManager()->cabinetAt(again);
    EXPECT_EQ(back->GetName(), QStringLiteral("Work"));
    QStringList sections;
    for (const CZRO_BaseObject *d : back->children())
        for (const CZRO_BaseObject *s : d->children())
            sections << s->GetName();
    EXPECT_TRUE(sections.contains(QStringLiteral("News"))) << sections.join(QLatin1Char(',')).toStdString();
    bool mine = false;
    // groupAt() is tested before its name is read, as it may give null for an index within the
    // count.
    for (int g = 0; g < read.managers().filterManager()->groupCount(); ++g)
        mine |= read.managers().filterManager()->groupAt(g)
            && read.managers().filterManager()->groupAt(g)->GetName() == QLatin1String("Mine");
    EXPECT_TRUE(mine);
    EXPECT_TRUE(read.managers().bitmapManager()->HasBitmap(bitmapUid));
}

// Damaged export files meet the wizard: each is refused with the engine's
// message, the one the file reader gives on the file page (Next stays off)
// or the load's on the loading page; the wizard stays usable (the good file
// beside them still loads), and the desktop, saved again, holds every
// stream byte for byte as before.
TEST(ImportedDesktop, DamagedExportFilesAreRefusedAndTheSavedDesktopStaysTheSame)
{
    vrtest::TempDir dir;
    const QString good = dir.file(QStringLiteral("good.zrx"));
    writeWorkExport(good, CGuid(1));
    QFile goodFile(good);
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    // Kept in memory because the truncated file is cut from these bytes.
    const QByteArray bytes = goodFile.readAll();
    goodFile.close();
    const auto copyOfGood = [&](const QString &name) {
        const QString path = dir.file(name);
        QFile::copy(good, path);
        // QFile::copy() carries the permissions over. The copies are changed afterwards, so they
        // must be writable whatever the source allowed.
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return path;
    };
    const QString flipped = copyOfGood(QStringLiteral("flipped.zrx"));
    damageStream(flipped, QString(), QString::fromLatin1(CExportTemplate::templateStreamName));
    // A template stream in a version this program does not know.
    const QString newer = copyOfGood(QStringLiteral("newer.zrx"));
    {
        pf::IStorage *root = nullptr;
        // Opened for exclusive use, so the root has to be released at the end of this block before
        // the wizard can open the file.
        ASSERT_EQ(
            pf::openCompoundFile(newer, pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE, &root), pf::S_OK);
        CDesktopStream s(
            root, QString::fromLatin1(CExportTemplate::templateStreamName), CDesktopStream::Save, nullptr);
        s.open();
        // The version is written ahead of the body, so a reader can refuse the stream before it
        // meets contents it cannot interpret.
        s.version(QStringLiteral("ExportTemplate Ver.2.00"));
        s.body([](pf::Archive &ar) { ar << pf::i32(7); });
        ASSERT_EQ(s.close(), 1);
        // The stream is closed first and the root committed after it, so that the commit takes in
        // the finished stream.
        ASSERT_EQ(root->Commit(0), pf::S_OK);
        root->Release();
    }
    const auto written = [&](const QString &name, const QByteArray &content) {
        const QString path = dir.file(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        return path;
    };
    const QString truncated = written(QStringLiteral("truncated.zrx"), bytes.left(bytes.size() / 2));
    const QString text = written(QStringLiteral("text.zrx"), "not a compound file at all\n");
    const auto openFailed = [](const QString &path) {
        return QStringLiteral("file page: Error by opening import file: %1").arg(path);
    };
    // The outcome is the page where the wizard stops plus the start of its message. The flipped
    // and the newer file still open as compound files and fail at the load; the truncated file and
    // the text fail when opened.
    const struct
    {
        QString path;
        QString outcome;
    } cases[] = {
        { flipped, QStringLiteral("loading page: Error loading contents") },
        { newer, QStringLiteral("loading page: Wrong Version of the import file!") },
        { truncated, openFailed(truncated) },
        { text, openFailed(text) },
    };

    TestDesktopServices services;
    services.recorder.answer(QStringLiteral("Do you really want to cancel"), pf::ui::IDYES);
    // Any prompt without a prepared answer gets OK, so an error message cannot hold up the run.
    services.recorder.fallback = [](const pf::UserPrompt &, bool *) { return int(pf::ui::IDOK); };
    Desktop target(services);
    ASSERT_TRUE(target.CreateManagers(nullptr, nullptr, 2));
    CZRO_ExportImportManager *exchange = target.managers().exportImportManager();
    RegisterImportWizard(*exchange);
    // Every stream of the saved desktop and its bytes' digest, as
    // python3-olefile reads them (the file's own dates differ per save).
    const auto save = [&](const QString &name) {
        const QString path = dir.file(name);
        {
            DesktopFile file(path, true);
            streamAll(target, file.get(), false, false);
        }
        QByteArray out, err;
        // Prints one line per stream, its path and the SHA-256 of its bytes, sorted by path so
        // that the order in the directory does not matter. A changed, added or missing stream
        // therefore shows as a different list.
        EXPECT_EQ(vrtest::runTool(QStringLiteral("/usr/bin/python3"),
                      { QStringLiteral("-c"),
                          QStringLiteral(
                              "import sys, hashlib, olefile\n"
                              "o = olefile.OleFileIO(sys.argv[1])\n"
                              "for e in sorted(o.listdir()):\n"
                              "    print('/'.join(e), hashlib.sha256(o.openstream(e).read()).hexdigest())\n"),
                          path },
                      &out, &err),
            0)
            << err.toStdString();
        return QString::fromLatin1(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
    const QStringList before = save(QStringLiteral("before.zrd"));
    // A nearly empty list would make the later comparisons pass without proving much.
    ASSERT_GT(before.size(), 10) << before.join(QLatin1Char('\n')).toStdString();
    // Saving must be repeatable first; otherwise a difference after a refused import would say
    // nothing about the import.
    ASSERT_EQ(save(QStringLiteral("again.zrd")), before) << "two saves of one desktop hold the same streams";
    using Sheet = CWP_PropertySheetEx;
    const auto loadStatus = [](Sheet &sheet) {
        auto *load = dynamic_cast<CWP_I_03_LoadFile *>(sheet.GetActivePage());
        if (!load)
            return QStringLiteral("no loading page");
        auto *status = load->findChild<QLabel *>(QString::number(CWP_I_03_LoadFile::IDC_STATUS));
        // Until the load it posts itself has run, the page shows its last outcome.
        const QString last = status->text();
        // The result of the wait is not used. If the time runs out, the text shown at that moment
        // is returned and the caller's comparison reports it.
        vrtest::waitUntil([&] {
            return !load->running() && status->text() != last
                && !status->text().startsWith(QStringLiteral("File contents"));
        });
        return status->text();
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Both are filled in while the wizard runs and compared after it has closed, so they live
        // outside the responder's block.
        QString outcome;
        QString goodAfterwards;
        {
            pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
                auto *sheet = dynamic_cast<Sheet *>(request.dialog);
                if (!sheet)
                    return int(pf::ui::IDOK);
                sheet->PressButton(Sheet::ID_WIZNEXT);
                auto *file = dynamic_cast<CWP_I_02_ImportFile *>(sheet->GetActivePage());
                // An empty m_strFile marks a file the page refused; its message is then in the
                // description field. For text.zrx the outcome becomes "file page: Error by opening
                // import file: " and the path.
                if (!file) {
                    outcome = QStringLiteral("no file page");
                } else if (file->m_strFile.isEmpty()) {
                    outcome = QStringLiteral("file page: ")
                        + file->findChild<QPlainTextEdit *>(
                                  QString::number(CWP_I_02_ImportFile::IDC_DESCRIPTION))
                              ->toPlainText();
                    EXPECT_EQ(sheet->wizButtons(), unsigned(Sheet::PSWIZB_BACK)) << "no way on";
                    // Pictures of the refused page are saved only if VR_SHOT_DIR is set. The
                    // events are processed first so that the page is up to date when grabbed.
                    if (const QByteArray shots = qgetenv("VR_SHOT_DIR"); !shots.isEmpty()) {
                        QApplication::processEvents();
                        sheet->grab().save(QString::fromLocal8Bit(shots) + QLatin1Char('/')
                            + QFileInfo(c.path).completeBaseName() + QStringLiteral("-file-page.png"));
                    }
                    // Presses the button although it is off, to prove that the page itself does
                    // not let go either.
                    sheet->PressButton(Sheet::ID_WIZNEXT);
                    EXPECT_EQ(sheet->GetActivePage(), file) << "Next does nothing";
                } else {
                    sheet->PressButton(Sheet::ID_WIZNEXT);
                    outcome = QStringLiteral("loading page: ") + loadStatus(*sheet);
                    // Returns to the file page, where the good file can be chosen; the step below
                    // is skipped if the wizard is on any other page.
                    sheet->PressButton(Sheet::ID_WIZBACK);
                }
                // The good file beside the damaged one still loads.
                if (file && sheet->GetActivePage() == file) {
                    QTreeWidget *files = file->files();
                    // Picks the row by file name, as its position depends on what else lies in the
                    // folder. Selecting it must update m_strFile, which is checked next.
                    for (int i = 0; i < files->topLevelItemCount(); ++i)
                        if (files->topLevelItem(i)->text(0) == QLatin1String("good.zrx"))
                            files->setCurrentItem(files->topLevelItem(i));
                    EXPECT_EQ(file->m_strFile, good);
                    sheet->PressButton(Sheet::ID_WIZNEXT);
                    // After a failed load this is the second visit to the loading page, which
                    // still shows the earlier failure; loadStatus() waits until that text has
                    // changed.
                    goodAfterwards = loadStatus(*sheet);
                }
                // Cancelling raises the question that was given the answer Yes above, so the good
                // file is loaded but never imported.
                sheet->PressButton(Sheet::IDCANCEL);
                return sheet->result();
            });
            exchange->RunImportWizard(c.path);
        }
        EXPECT_TRUE(outcome.startsWith(c.outcome)) << outcome.toStdString();
        EXPECT_EQ(goodAfterwards, QStringLiteral("Loading file contents has been successful!"));
        // One desktop serves all the cases and is always compared with the first save, so changes
        // could not add up unseen from case to case.
        EXPECT_EQ(save(QStringLiteral("after.zrd")), before) << "the desktop changed";
    }
    exchange->setSheets({});
}

namespace {

// The import wizard on a desktop up to the summary with the template of
// this name chosen on the template page ("" keeps the row the page shows
// first); createRules first makes one on the page. The summary's sections
// count, or a reason.
QString sectionsWithTemplate(CZRO_ExportImportManager &exchange, const QString &exported, const QString &name,
    const std::function<void(CWP_ITP_Settings &)> &createRules = {})
{
    using Sheet = CWP_PropertySheetEx;
    // Every failure text starts with "no" ("no wizard", "not loaded", "no row", "no summary"),
    // which lets a caller tell a reason from a count by its first letters.
    QString outcome = QStringLiteral("no wizard");
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
        auto *sheet = dynamic_cast<Sheet *>(request.dialog);
        if (!sheet)
            return int(pf::ui::IDOK);
        // Pressing Create further down opens the settings sheet while the wizard is still open,
        // and that request arrives in this same callback. It is told apart by its active page.
        // createRules is called unchecked, since Create is sent only when it is set.
        if (auto *settings = dynamic_cast<CWP_ITP_Settings *>(sheet->GetActivePage())) {
            createRules(*settings);
            sheet->PressButton(Sheet::ID_WIZFINISH);
            return sheet->result();
        }
        for (int i = 0; i < 2; ++i)
            sheet->PressButton(Sheet::ID_WIZNEXT);
        auto *load = dynamic_cast<CWP_I_03_LoadFile *>(sheet->GetActivePage());
        if (!load || !vrtest::waitUntil([&] {
                return !load->running()
                    && load->findChild<QLabel *>(QString::number(CWP_I_03_LoadFile::IDC_STATUS))
                           ->text()
                           .startsWith(QStringLiteral("Loading file contents has"));
            })) {
            outcome = QStringLiteral("not loaded");
        } else {
            sheet->PressButton(Sheet::ID_WIZNEXT);
            auto *templates = dynamic_cast<CWP_I_04_SelTemplate *>(sheet->GetActivePage());
            if (!templates)
                return 0;
            if (createRules)
                templates->OnCommand(CWP_I_04_SelTemplate::ID_CREATE);
            if (!name.isEmpty()) {
                // Selects only a unique match. With no match or several, the current row stays,
                // and the check below reports "no row" unless that row already has the name.
                const QList<QTreeWidgetItem *> rows = templates->list()->findItems(name, Qt::MatchExactly);
                if (rows.size() == 1)
                    templates->list()->setCurrentItem(rows.front());
            }
            const QTreeWidgetItem *row = templates->list()->currentItem();
            if (!name.isEmpty() && (!row || row->text(0) != name)) {
                outcome = QStringLiteral("no row ") + name;
            } else {
                sheet->PressButton(Sheet::ID_WIZNEXT);
                auto *total = dynamic_cast<CWP_I_15_ImportTotal *>(sheet->GetActivePage());
                // The third row of the summary is the one for sections, and its third column holds
                // the count.
                outcome = total ? total->list()->topLevelItem(2)->text(2).trimmed()
                                : QStringLiteral("no summary");
            }
        }
        // Stops at the summary, so the desktop gets no imported objects and the same file can be
        // run through again.
        sheet->PressButton(Sheet::IDCANCEL);
        return sheet->result();
    });
    exchange.RunImportWizard(exported);
    return outcome;
}

} // namespace

// An import template made on the template page, its rules edited on its
// properties sheet, is in the desktop file once saved: a fresh Desktop
// Manager that reads the file offers it, and choosing it there gives the
// summary it gave before.
TEST(ImportedDesktop, ATemplateMadeInTheWizardSurvivesSavingAndReopeningTheDesktop)
{
    vrtest::TempDir dir;
    const QString exported = dir.file(QStringLiteral("work.zrx"));
    writeWorkExport(exported, CGuid(1));
    const QString rules = QStringLiteral("My rules");
    const QString saved = dir.file(QStringLiteral("rules.zrd"));
    QString withRules;
    QString withDefaults;
    {
        TestDesktopServices services;
        services.recorder.answer(QStringLiteral("Do you really want to cancel"), pf::ui::IDYES);
        Desktop target(services);
        ASSERT_TRUE(target.CreateManagers(nullptr, nullptr, 2));
        CZRO_ExportImportManager &exchange = *target.managers().exportImportManager();
        RegisterImportWizard(exchange);
        RegisterImportTemplateSettings(exchange);
        // Taken before the template exists, so it is the count under the rules the wizard offers
        // by itself.
        withDefaults = sectionsWithTemplate(exchange, exported, QString());
        // No new section comes in under the new rules.
        withRules = sectionsWithTemplate(exchange, exported, rules, [&](CWP_ITP_Settings &settings) {
            settings.findChild<QLineEdit *>(QString::number(CWP_ITP_Settings::IDC_NAME))->setText(rules);
            settings.tabs()->setCurrentIndex(2);
            QComboBox *newSections = settings.panel(2)->list(6014);
            newSections->setCurrentIndex(0);
            // setCurrentIndex() does not emit activated(), which Qt sends only for a choice by the
            // user, so the signal is emitted by hand for the page to take the new rule.
            emit newSections->activated(0);
        });
        ASSERT_EQ(exchange.importTemplateCount(), 1);
        EXPECT_NE(withRules, withDefaults) << withRules.toStdString();
        // Needed beside the comparison above: a text such as "no row My rules" would differ from
        // the default count as well.
        EXPECT_FALSE(withRules.startsWith(QLatin1String("no"))) << withRules.toStdString();
        // The one cabinet is the desktop's own; two cancelled wizard runs have added none.
        EXPECT_EQ(target.GetCabinetManager()->children().size(), 1u) << "nothing imported";
        DesktopFile file(saved, true);
        EXPECT_EQ(streamAll(target, file.get(), false, false), 1);
    }
    EXPECT_GT(olefileStreamLength(saved, QStringLiteral("ZR ExportImport")), 4);

    TestDesktopServices readServices;
    readServices.recorder.answer(QStringLiteral("Do you really want to cancel"), pf::ui::IDYES);
    Desktop reopened(readServices);
    ASSERT_TRUE(reopened.CreateManagers(nullptr, nullptr, 2));
    reopened.ClearManagers(CZRO_DesktopManager::ClearCabinets, nullptr);
    {
        DesktopFile file(saved, false);
        EXPECT_EQ(streamAll(reopened, file.get(), true, true), 1);
    }
    CZRO_ExportImportManager &exchange = *reopened.managers().exportImportManager();
    RegisterImportWizard(exchange);
    RegisterImportTemplateSettings(exchange);
    // This desktop never opened the settings sheet, so its single template can only come from the
    // file.
    ASSERT_EQ(exchange.importTemplateCount(), 1);
    EXPECT_EQ(exchange.importTemplateAt(0)->GetName(), rules);
    // 0 is the list index chosen on the page. The rule for existing sections was not touched there
    // and comes back as 1, so the two values are not mixed up in the stream.
    EXPECT_EQ(exchange.importTemplateAt(0)->rule(CImportTemplate::NewSections), 0);
    EXPECT_EQ(exchange.importTemplateAt(0)->rule(CImportTemplate::ExistingSections), 1);
    // Equal rules must also act equally: the same export has to give the same section count as
    // before the desktop was saved.
    EXPECT_EQ(sectionsWithTemplate(exchange, exported, rules), withRules);
    exchange.setSheets({});
}
