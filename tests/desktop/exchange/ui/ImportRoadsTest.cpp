// The import wizard as the program runs it, through the manager's command
// and the registered sheet, choosing object by object: a file exported by
// the engine (a cabinet with two drawers, one of which the second desktop
// holds under another cabinet; a filter group with two filters; images and
// bitmaps) imported with a refined choice brings exactly the chosen objects;
// every Next and Back of the instant, novice and expert roads with the
// buttons shown; the expert tabs showing what the novice pages chose; and a
// cancelled wizard leaving the desktop as it was.
// VR_SHOT_DIR=<dir> saves pictures of the new pages.

#include "tests/desktop/content/ContentTestSupport.h"
#include "tests/support/RecordingPrompts.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestDesktopServices.h"
#include "tests/support/WaitFor.h"

#include "desktop/app/DlgProgressPane.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/controls/CtrlDropEdits.h"
#include "desktop/controls/CtrlImageListBox.h"
#include "desktop/controls/WP_PropertySheetEx.h"
#include "desktop/exchange/ExportRun.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"
#include "desktop/exchange/ui/ImportSelectionPages.h"
#include "desktop/exchange/ui/ImportWizardPages.h"
#include "desktop/looks/ZRO_Skin.h"
#include "desktop/looks/ZRO_SkinManager.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/search/ZRO_Filter.h"
#include "desktop/search/ZRO_FilterGroup.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "platform/image/Dib.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <map>

namespace {

using Sheet = CWP_PropertySheetEx;
// Pages are checked against whole button masks, not single bits, so a page that shows one button
// too many fails just as one that shows too few.
constexpr unsigned N = Sheet::PSWIZB_NEXT, B = Sheet::PSWIZB_BACK, BN = B | N, BF = B | Sheet::PSWIZB_FINISH;

// A desktop's stores, owned.
struct Desktop
{
    // The stores are built by the member initialisers below before this body runs, so the cabinet
    // manager already exists when it is given the content services. The image store has to be
    // created here before any icon is added to it.
    Desktop()
    {
        cabinets->setContentServices(&content.services);
        images.Create(16, 16, 32, 32, 33, 0, 10);
    }
    // The three managers are plain pointers owned by this struct. They are deleted in the
    // destructor body, before the members are destroyed, so the content services, images and
    // bitmaps are still there while the object trees go away.
    ~Desktop()
    {
        CZRO_BaseObject::deleteOwned(cabinets);
        CZRO_BaseObject::deleteOwned(skins);
        CZRO_BaseObject::deleteOwned(filters);
    }
    // The result points into this Desktop and owns nothing, so the Desktop has to outlive every
    // wizard run that uses it. The callback for the looks does nothing, because no window here
    // needs repainting, and the last three fields stay empty until a test fills one in.
    ExchangeDesktop exchange()
    {
        return { cabinets, skins, filters, &images, &bitmaps,
            [](CZR_Images *, CZR_BMPManager *, CZRO_SkinManager *) {}, {}, {}, {} };
    }
    // The desktop's content services, as its Desktop Manager holds them.
    contenttest::LooseContent content;
    CZRO_CabinetManager *cabinets = new CZRO_CabinetManager(vrtest::unpromptedServices());
    CZRO_SkinManager *skins = new CZRO_SkinManager(vrtest::unpromptedServices());
    CZRO_FilterManager *filters = new CZRO_FilterManager(vrtest::unpromptedServices());
    CZR_Images images;
    CZR_BMPManager bitmaps { vrtest::unpromptedServices() };
};

// Makes a child under its parent and gives it a name and a known uid. Callers pass CGuid(1) for a
// fresh uid each time: the tests tell objects made this way apart by uid alone. When the same
// object must exist in two desktops, the uid is stored once and passed to both.
template <typename T> T *newChild(CZRO_BaseObject *parent, const QString &name, const CGuid &uid)
{
    auto *o = new T(parent);
    o->SetName(name, true);
    o->setObjectGuid(uid);
    return o;
}

// Every object below o, one line each: depth, name and uid (a Home section
// the desktop made has its own).
QStringList describe(const CZRO_BaseObject *o, int depth = 0)
{
    QStringList lines;
    for (const CZRO_BaseObject *c : o->children()) {
        // A Home section that a desktop adds on its own gets a uid made there, so two equal
        // imports would differ in it. Its uid is left blank and only its depth and name are
        // compared.
        const auto *section = dynamic_cast<const CZRO_Section *>(c);
        lines << QStringLiteral("%1 %2 %3")
                     .arg(depth)
                     .arg(c->GetName(), section && section->isHome() ? QString() : c->objectGuid().Format());
        // The children follow their parent at once, so the list keeps the order of the tree as
        // well as its content. Comparing two lists therefore also catches a drawer that came in at
        // another place.
        lines << describe(c, depth + 1);
    }
    return lines;
}

// Only the direct children, in stored order. Expectations built on it check the position of an
// object among its siblings too.
QStringList childNames(const CZRO_BaseObject *o)
{
    QStringList names;
    for (const CZRO_BaseObject *c : o->children())
        names << c->GetName();
    return names;
}

// Every test starts from the same two desktops: source has been written to files in a temporary
// folder, and target is what the manager imports into. Source and target share the uids of Old and
// Kept and nothing else, so one file offers new objects, a drawer that sits elsewhere and a
// section that is already in place. Most tests drive the sheet through runWizard and then look at
// target.
class ImportRoads : public contenttest::ContentTest
{
protected:
    // The order matters: source is filled and exported first, then target is filled, and only then
    // is the manager bound to target and the wizard's pages registered.
    void SetUp() override
    {
        ContentTest::SetUp();
        // The source: Work with News (three sections) and Old (one).
        auto *work = newChild<CZRO_Cabinet>(source.cabinets, QStringLiteral("Work"), CGuid(1));
        auto *news = newChild<CZRO_Drawer>(work, QStringLiteral("News"), CGuid(1));
        for (const char *name : { "Site 0", "Site 1", "Feed" }) {
            auto *s = newChild<CZRO_Section>(news, QString::fromLatin1(name), CGuid(1));
            s->SetWebLink(QStringLiteral("http://127.0.0.1/%1").arg(QString::fromLatin1(name)), QString(),
                QString(), CGuid(), true);
        }
        // The uids of Old and Kept are kept in the fixture so that holdOld can give target the
        // same two objects. Without the shared uids the import would treat both as new, and no
        // test would see a move or an update.
        oldUid = CGuid(1);
        auto *old = newChild<CZRO_Drawer>(work, QStringLiteral("Old"), oldUid);
        keptUid = CGuid(1);
        newChild<CZRO_Section>(old, QStringLiteral("Kept"), keptUid)
            ->SetWebLink(QStringLiteral("http://127.0.0.1/kept"), QString(), QString(), CGuid(), true);
        // The group refers to its filters by uid. That link is what later makes the filters page
        // show both filters as used by the group instead of as free choices.
        CZRO_Filter *docs = source.filters->AddFilter(QStringLiteral("Docs"));
        CZRO_Filter *pics = source.filters->AddFilter(QStringLiteral("Pics"));
        docs->ParseMaskList(QStringLiteral("*.txt"), false, true);
        pics->ParseMaskList(QStringLiteral("*.png"), false, true);
        CZRO_FilterGroup *group = source.filters->AddGroup(QStringLiteral("Mine"));
        group->AddFilter(docs->objectGuid());
        group->AddFilter(pics->objectGuid());
        QImage small(16, 16, QImage::Format_ARGB32), large(32, 32, QImage::Format_ARGB32),
            bitmap(8, 8, QImage::Format_RGB32);
        // The colour changes with i, so the three icons and the three bitmaps all differ: the
        // bitmaps' blue is 0, 10 and 20. Each one also gets its own uid.
        for (int i = 0; i < 3; ++i) {
            small.fill(qRgb(10 * i, 20, 30));
            large.fill(qRgb(10 * i, 20, 30));
            bitmap.fill(qRgb(200, 100, 10 * i));
            ASSERT_TRUE(source.images.AddIcon(CGuid(1), small, large, nullptr, false));
            ASSERT_TRUE(source.bitmaps.AddBitmap(CGuid(1), pf::image::Dib::fromImage(bitmap, 24), nullptr));
        }
        // Everything of it into an export file.
        CExportTemplate t;
        t.setDesktop(source.exchange());
        t.AttachToManager(nullptr);
        // The sync fills the template's tree, image list and bitmap list from the desktop set
        // above. The ticks below work on those lists, so they have to come after it.
        ASSERT_TRUE(t.SyncWithDesktop());
        t.root()->SetChecked(true, CExpImpNode::AllLeaves, false);
        // Index 0 is Mine, the only group that source holds.
        t.SetFilterGroupSelected(0, true);
        // Source's sections name no icons and no skin uses its bitmaps, so the images and bitmaps
        // reach the file only because each one is chosen here by its own rule.
        for (CExpImpStoreEntry &e : t.images)
            t.SetImageRule(e.uid, true);
        for (CExpImpStoreEntry &e : t.bitmaps)
            t.SetBitmapRule(e.uid, true);
        writeExport(t, dir.filePath(QStringLiteral("work.zrx")), 0);
        // Its links as a library file beside it.
        writeExport(t, dir.filePath(QStringLiteral("links.tmx")), 1);
        // These two must have their values before holdOld runs. They are stored because another
        // test builds a second desktop that has to start with the same uids as target.
        homeUid = CGuid(1);
        otherUid = CGuid(1);
        holdOld(target);
        // From here on the manager works on target. Source has done its part once the files are
        // written and serves only for comparing uids.
        manager.setDesktop(target.exchange());
        // The tests start with instant import off and in mode 0, the novice mode. A test that
        // needs another road sets it before it opens the wizard.
        manager.SetInstantImportMode(false);
        manager.SetExportWizardMode(0);
        // The file page opens on this folder, so it lists exactly the files that the test has
        // written.
        manager.settings().SetLastImportDirectory(dir.path());
        // runWizard cancels any wizard that a test leaves open, and the question this raises goes
        // to the services' recorder. Without this answer such a run would not be told to close.
        services.recorder.answer(QStringLiteral("Do you really want to cancel"), pf::ui::IDYES);
        // The same pane object is handed over in both places of ExportProgressPane, so what is
        // shown and what is told about the progress are one thing.
        RegisterImportWizard(manager, [](QWidget *page) {
            auto *pane = new CDlgProgressPane(page, false);
            pane->setBackgroundColor(Qt::white);
            return ExportProgressPane { pane, pane };
        });
    }
    void TearDown() override
    {
        // Takes the registered sheets out of the manager before the base class tears down what it
        // set up.
        manager.setSheets({});
        ContentTest::TearDown();
    }

    // The template's choice written to path as an export file (type 0) or a
    // library file (1).
    static void writeExport(CExportTemplate &t, const QString &path, int type)
    {
        // Each call sets every field it depends on, so one template can be written twice in a row,
        // first as an export file and then as a library file.
        t.saveAsFile = 1;
        t.copyToDestinationList = 0;
        t.exportPath = path;
        RecordingPrompts prompts;
        ExportRunHost host { prompts };
        host.exportFileType = type;
        CExportRun run(t, host);
        // Both ways of writing report success with 1. An ASSERT in a helper returns from that
        // helper only, so the test that called it carries on and shows its own failures after this
        // one.
        ASSERT_EQ(type == 0 ? run.Export(nullptr) : run.ExportLibraryFile(nullptr), 1) << path.toStdString();
    }
    // The second desktop holds Old (with Kept) under Home, beside Other (a
    // cabinet keeps a drawer when one moves out).
    void holdOld(Desktop &d)
    {
        // Home and Other exist in target alone, so no import may touch them. They show whether
        // objects outside the file are left as they were.
        auto *home = newChild<CZRO_Cabinet>(d.cabinets, QStringLiteral("Home"), homeUid);
        newChild<CZRO_Drawer>(home, QStringLiteral("Other"), otherUid);
        // The file has Old under Work and this desktop has it under Home, which makes it a moved
        // drawer. Kept is under Old in both, so the section counts as being in place although its
        // drawer is not.
        auto *placed = newChild<CZRO_Drawer>(home, QStringLiteral("Old"), oldUid);
        newChild<CZRO_Section>(placed, QStringLiteral("Kept"), keptUid)
            ->SetWebLink(QStringLiteral("http://127.0.0.1/kept"), QString(), QString(), CGuid(), true);
    }
    // Opens the wizard by the manager's command and hands the sheet to drive, where a user would
    // otherwise sit in front of a modal dialog. The responder scope is active only inside this
    // function. By the time it returns the wizard is closed, so pointers to pages taken inside
    // drive must not be used afterwards.
    void runWizard(
        const std::function<void(Sheet &)> &drive, const QString &file = QStringLiteral("work.zrx"))
    {
        // If the wizard never opened, drive would not run and none of its checks could fail. This
        // flag turns that silent pass into a failure.
        bool driven = false;
        pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
            auto *sheet = dynamic_cast<Sheet *>(request.dialog);
            // Message boxes come through the same responder as the sheet and are answered Yes, so
            // none of them can stop the run. Any other dialog that is not the wizard gets 0.
            if (request.kind == pf::ui::ModalRequest::Kind::MessageBox)
                return int(pf::ui::IDYES);
            if (!sheet)
                return 0;
            driven = true;
            drive(*sheet);
            // A drive that ends early, by design or because an ASSERT returned from it, leaves the
            // sheet open. Cancel closes it so that the run ends, and tests that only look at pages
            // rely on this to leave the desktop unchanged.
            if (sheet->isVisible())
                sheet->PressButton(Sheet::IDCANCEL);
            return sheet->result();
        });
        manager.RunImportWizard(dir.filePath(file));
        EXPECT_TRUE(driven);
    }
    // Everything the file's used looks bring: the chosen cabinets with the
    // icons, skins and bitmaps they use.
    static void exportWithUsedLooks(Desktop &d, const QString &path)
    {
        CExportTemplate t;
        t.setDesktop(d.exchange());
        t.AttachToManager(nullptr);
        // No image, skin or bitmap is ticked in this helper, unlike in SetUp. Icons and skins come
        // into the file only through these two flags, and bitmaps only through the skins that
        // paint with them, so whatever nobody uses stays out.
        t.SetExportUsedImages(true);
        t.SetExportUsedSkins(true);
        ASSERT_TRUE(t.SyncWithDesktop());
        // The choice is made on a separate copy of the tree and then applied to the template in
        // one go, in place of ticking the template's own root as SetUp does.
        CExpImpNode page(&t, nullptr);
        page.CopyFrom(*t.root());
        page.SetChecked(true, CExpImpNode::AllLeaves, false);
        t.ApplySelectionTree(page);
        writeExport(t, path, 0);
    }
    // The novice road as the rules choose, from the cabinet page to the end.
    static void noviceAsChosen(Sheet &sheet)
    {
        toCabinetPage(sheet);
        // The limit keeps a page that refuses to move on from hanging the test. Seven presses are
        // enough for the longest road: five further selection pages, the summary and the question.
        // Pages for kinds that the file does not hold are skipped, so the number of presses
        // differs between files.
        for (int i = 0; i < 8 && at(sheet) != ImportPage::AskShowExpert; ++i)
            next(sheet);
        choose(sheet, CWP_I_16_AskShowExpertPage::IDC_IMPORT);
        next(sheet);
        finishImport(sheet);
    }
    // The expert page as the rules choose (the manager in expert mode).
    static void expertAsChosen(Sheet &sheet)
    {
        // No mode is clicked here. The mode page starts with the manager's mode, so the caller has
        // to set mode 1 first, or the next page is not the expert page and the ASSERT below stops
        // the helper.
        toModePage(sheet);
        next(sheet);
        ASSERT_EQ(at(sheet), ImportPage::Expert);
        next(sheet);
        finishImport(sheet);
    }
    // Page ids, not positions in the sheet, identify a page, so the tests do not depend on the
    // order in which pages were added.
    static int at(Sheet &sheet) { return sheet.GetActivePage()->pageId(); }
    static void next(Sheet &sheet) { sheet.PressButton(Sheet::ID_WIZNEXT); }
    static void back(Sheet &sheet) { sheet.PressButton(Sheet::ID_WIZBACK); }
    // Null when another page is active. A caller that cannot be sure where it is should check the
    // result before using it.
    template <typename T> static T *page(Sheet &sheet) { return dynamic_cast<T *>(sheet.GetActivePage()); }
    template <typename T> static T *child(Sheet &sheet, int id)
    {
        // Controls carry their id as decimal text in the object name. Only the active page is
        // searched, at any depth, and a control that is not there gives null.
        return sheet.GetActivePage()->findChild<T *>(QString::number(id));
    }
    static void shot(Sheet &sheet, const char *name) { vrtest::saveScreenshot(sheet, QLatin1String(name)); }
    // From the welcome page past the loading page to the summary the template
    // page leads to.
    static void toSummary(Sheet &sheet)
    {
        next(sheet);
        ASSERT_EQ(at(sheet), ImportPage::ImportFile);
        next(sheet);
        ASSERT_EQ(at(sheet), ImportPage::LoadFile);
        auto *load = page<CWP_I_03_LoadFile>(sheet);
        // Loading goes on after the page appears, so Next has to wait. Both conditions are needed:
        // a page that has not begun loading is not running either, and only the status text tells
        // that the contents have been read.
        ASSERT_TRUE(vrtest::waitUntil([&] {
            return !load->running()
                && child<QLabel>(sheet, CWP_I_03_LoadFile::IDC_STATUS)
                       ->text()
                       .startsWith(QStringLiteral("Loading file contents has"));
        }));
        next(sheet);
        ASSERT_EQ(at(sheet), ImportPage::SelTemplate);
        next(sheet);
        ASSERT_EQ(at(sheet), ImportPage::ImportTotal);
    }
    // On through Refine Selection to the wizard-mode page.
    static void toModePage(Sheet &sheet)
    {
        // The summary comes up twice in the wizard. This is the first time, before the instant
        // import question; the novice road reaches the same page id again after its last selection
        // page.
        toSummary(sheet);
        next(sheet);
        choose(sheet, CWP_I_05_SelInstantImport::IDC_REFINE);
        next(sheet);
        ASSERT_EQ(at(sheet), ImportPage::SelWizardMode);
    }
    // And on in novice mode to the cabinet page.
    static void toCabinetPage(Sheet &sheet)
    {
        toModePage(sheet);
        choose(sheet, CWP_I_06_SelWizardMode::IDC_NOVICE);
        next(sheet);
        ASSERT_EQ(at(sheet), ImportPage::SelCabinets);
    }
    // From a selection page on through the question to the expert page;
    // null when it is not reached.
    static CWP_I_16_Expert *onToExpertPage(Sheet &sheet)
    {
        // Works from any novice selection page, since it presses Next until the question shows up.
        // It returns a value, so it cannot use ASSERT, which needs a void function; it gives null
        // and leaves the check to the caller.
        for (int i = 0; i < 8 && at(sheet) != ImportPage::AskShowExpert; ++i)
            next(sheet);
        if (at(sheet) != ImportPage::AskShowExpert)
            return nullptr;
        choose(sheet, CWP_I_16_AskShowExpertPage::IDC_EXPERT);
        next(sheet);
        return page<CWP_I_16_Expert>(sheet);
    }
    // Finish on the finish page, the run awaited, then Close.
    static void finishImport(Sheet &sheet)
    {
        ASSERT_EQ(at(sheet), ImportPage::Finish);
        auto *finish = page<CWP_I_17_Finish>(sheet);
        // The same button id is pressed twice in this helper: the first press starts the import,
        // and the one at the end closes the sheet once the run is over.
        sheet.PressButton(Sheet::ID_WIZFINISH);
        // Checking only that nothing runs could succeed before the import has begun, so started is
        // asked as well.
        ASSERT_TRUE(vrtest::waitUntil([&] { return finish->started() && !finish->running(); }));
        EXPECT_TRUE(child<QLabel>(sheet, CWP_I_17_Finish::IDC_STATUS)
                        ->text()
                        .startsWith(QStringLiteral("Object import successful!")));
        shot(sheet, "import-finish.png");
        sheet.PressButton(Sheet::ID_WIZFINISH);
    }
    static void choose(Sheet &sheet, int radioId)
    {
        // If the button is not on the active page, the helper reports the id and returns without
        // clicking. The caller still presses Next, and its own page check then fails.
        auto *radio = child<QRadioButton>(sheet, radioId);
        ASSERT_TRUE(radio) << radioId;
        // A real click, not setChecked, so the page handles it as it handles a user's click. The
        // pages store some choices at that moment.
        radio->click();
    }
    static QTreeWidgetItem *row(CWP_I_09_SelCabinets *p, const QString &name)
    {
        // Gives the first row with that name in tree order, or null. The names in the exported
        // file are all different, so the first match is the only one.
        for (QTreeWidgetItemIterator it(p->tree()); *it; ++it)
            if ((*it)->text(0) == name)
                return *it;
        return nullptr;
    }

    // Declared before the manager, which takes it in its constructor, and so destroyed after it.
    TestDesktopServices services;
    CZRO_ExportImportManager manager { services };
    Desktop source;
    Desktop target;
    CGuid homeUid;
    CGuid otherUid;
    CGuid oldUid;
    CGuid keptUid;
    // Set inside the wizard from the bitmap page and read after the wizard has closed, when the
    // page can no longer be asked.
    CGuid keptBitmap;
    QTemporaryDir dir;
};

} // namespace

TEST_F(ImportRoads, ARefinedNoviceImportBringsExactlyTheChosenObjects)
{
    runWizard([&](Sheet &sheet) {
        toSummary(sheet);
        next(sheet);
        ASSERT_EQ(at(sheet), ImportPage::SelInstantImport);
        choose(sheet, CWP_I_05_SelInstantImport::IDC_REFINE);
        // The setting changes with the click itself. Next has not been pressed at this point.
        EXPECT_FALSE(manager.settings().instantImportMode()) << "stored at once";
        next(sheet);
        ASSERT_EQ(at(sheet), ImportPage::SelWizardMode);
        choose(sheet, CWP_I_06_SelWizardMode::IDC_NOVICE);
        shot(sheet, "import-mode.png");
        next(sheet);

        ASSERT_EQ(at(sheet), ImportPage::SelCabinets);
        auto *cabinets = page<CWP_I_09_SelCabinets>(sheet);
        QTreeWidgetItem *work = row(cabinets, QStringLiteral("Work"));
        QTreeWidgetItem *old = row(cabinets, QStringLiteral("Old"));
        QTreeWidgetItem *site1 = row(cabinets, QStringLiteral("Site 1"));
        ASSERT_TRUE(work && old && site1);
        // The pictures tell how a row relates to the desktop: Work is unknown there, Old is held
        // under another cabinet, and Kept sits where the file has it. All three follow from the
        // uids that target shares with source.
        EXPECT_EQ(CWP_I_09_SelCabinets::pictureOf(*CWP_I_09_SelCabinets::nodeOf(work)), 1) << "a new cabinet";
        EXPECT_EQ(CWP_I_09_SelCabinets::pictureOf(*CWP_I_09_SelCabinets::nodeOf(old)), 5) << "a moved drawer";
        EXPECT_EQ(CWP_I_09_SelCabinets::pictureOf(
                      *CWP_I_09_SelCabinets::nodeOf(row(cabinets, QStringLiteral("Kept")))),
            9)
            << "its section is where the desktop has it";
        EXPECT_EQ(old->text(1), QStringLiteral("Update and Move")) << "the default rules move it";
        EXPECT_EQ(CWP_I_09_SelCabinets::methodsOf(old),
            QStringList({ QStringLiteral("Update Only"), QStringLiteral("Update and Move"),
                QStringLiteral("Ignore") }));
        // A new row that is chosen has state 3 and one that is left out has state 2, so the toggle
        // below takes Site 1 from 3 to 2. Work then holds both chosen and unchosen rows and shows
        // 10.
        EXPECT_EQ(CWP_I_09_SelCabinets::stateOf(site1), 3);
        // Site 1 stays out; Old keeps its place in the desktop.
        cabinets->ToggleRow(site1);
        EXPECT_EQ(CWP_I_09_SelCabinets::stateOf(site1), 2);
        EXPECT_EQ(CWP_I_09_SelCabinets::stateOf(work), 10) << "partly chosen";
        // This sets Old apart from the default move. The check after the import that Old is still
        // under Home depends on this line.
        cabinets->OnMethodChosen(old, QStringLiteral("Update Only"));
        EXPECT_EQ(old->text(1), QStringLiteral("Update Only"));
        shot(sheet, "import-cabinets.png");
        next(sheet);

        ASSERT_EQ(at(sheet), ImportPage::SelFilterGroups) << "no skins in the file";
        auto *groups = page<CWP_I_11_SelFilterGroups>(sheet);
        ASSERT_EQ(groups->list()->topLevelItemCount(), 1);
        EXPECT_EQ(groups->stateOf(0), 3) << "the default rules choose the new group";
        EXPECT_EQ(groups->filterList()->topLevelItemCount(), 2) << "its two filters listed";
        next(sheet);
        ASSERT_EQ(at(sheet), ImportPage::SelFilters);
        auto *filters = page<CWP_I_12_SelFilters>(sheet);
        ASSERT_EQ(filters->list()->topLevelItemCount(), 2);
        // State 5 marks an object that comes in because something chosen uses it. Such a row
        // cannot be switched off by itself; its user has to go first, which is why the toggle
        // leaves the state alone.
        EXPECT_EQ(filters->stateOf(0), 5) << "taken because the chosen group uses it";
        filters->ToggleRow(0);
        EXPECT_EQ(filters->stateOf(0), 5) << "a click on a yellow row changes nothing";
        EXPECT_EQ(filters->list()->topLevelItem(0)->text(1), QStringLiteral("1"));
        shot(sheet, "import-filters.png");
        next(sheet);

        ASSERT_EQ(at(sheet), ImportPage::SelImages);
        auto *images = page<CWP_I_13_SelImages>(sheet);
        ASSERT_GT(images->box()->count(), 0);
        // No section in this file uses an icon, so deselecting really takes every image out. With
        // icons in use the result would be different, as the test with the skin shows.
        images->OnCommand(images->commands().deselect);
        // Each item fills its place in the grid (an empty-width item shows nothing).
        QApplication::processEvents();
        EXPECT_EQ(images->box()->visualItemRect(images->box()->item(0)).size(), images->box()->gridSize());
        for (int i = 0; i < images->box()->count(); ++i)
            EXPECT_EQ(images->pictureOf(i), 1) << i;
        shot(sheet, "import-images.png");
        next(sheet);

        ASSERT_EQ(at(sheet), ImportPage::SelBitmaps);
        auto *bitmaps = page<CWP_I_14_SelBitmaps>(sheet);
        ASSERT_EQ(bitmaps->box()->count(), 3);
        QApplication::processEvents();
        const QSize cell = bitmaps->box()->visualItemRect(bitmaps->box()->item(0)).size();
        EXPECT_EQ(cell, bitmaps->box()->gridSize());
        // Four rows that fill the box take about a quarter of its height each, and a fifth is
        // asked for to leave room for margins. With a viewport of 400, a row is near 100 high and
        // must be at least 80.
        EXPECT_GE(cell.height(), bitmaps->box()->viewport()->height() / 5)
            << "four rows in the box as laid out";
        // Clearing all and then toggling row 1 leaves exactly one bitmap. Its uid is stored so
        // that the end of the test can tell that this bitmap came in and not just some bitmap.
        bitmaps->OnCommand(bitmaps->commands().deselect);
        bitmaps->box()->setCurrentRow(1);
        bitmaps->ToggleCurrent();
        EXPECT_EQ(bitmaps->pictureOf(1), 2);
        keptBitmap = bitmaps->uidOf(1);
        shot(sheet, "import-bitmaps.png");
        next(sheet);

        ASSERT_EQ(at(sheet), ImportPage::ImportTotal);
        auto *total = page<CWP_I_15_ImportTotal>(sheet);
        // Column 2 counts what will be imported. The file has four sections, three under News and
        // one under Old, and Site 1 was left out, which gives 3.
        EXPECT_EQ(total->list()->topLevelItem(2)->text(2), QStringLiteral("3")) << "three of four sections";
        EXPECT_EQ(total->list()->topLevelItem(7)->text(2), QStringLiteral("1")) << "one bitmap";
        EXPECT_EQ(childNames(target.cabinets), QStringList { QStringLiteral("Home") })
            << "nothing before Finish";
        next(sheet);
        ASSERT_EQ(at(sheet), ImportPage::AskShowExpert);
        shot(sheet, "import-ask.png");
        // No button is clicked on the question page here, so this also shows that going straight
        // to the import is its default.
        next(sheet);
        finishImport(sheet);
    });
    // Object by object.
    ASSERT_EQ(childNames(target.cabinets), QStringList({ QStringLiteral("Home"), QStringLiteral("Work") }));
    CZRO_BaseObject *work = target.cabinets->cabinetAt(1);
    // Work was created by the import but keeps the uid it has in the file. Another import of the
    // same file can therefore recognise it.
    EXPECT_EQ(work->objectGuid(), source.cabinets->cabinetAt(0)->objectGuid());
    EXPECT_EQ(childNames(work), QStringList { QStringLiteral("News") })
        << "Old stays where the desktop has it";
    // A cabinet that came without a Home section gets one.
    EXPECT_EQ(childNames(work->GetChildAt(0)),
        QStringList({ QStringLiteral("Home"), QStringLiteral("Site 0"), QStringLiteral("Feed") }));
    // Other comes first because holdOld made it first. The update left Old at its place behind it.
    EXPECT_EQ(childNames(target.cabinets->cabinetAt(0)),
        QStringList({ QStringLiteral("Other"), QStringLiteral("Old") }));
    EXPECT_EQ(target.filters->groupCount(), 1);
    EXPECT_EQ(target.images.GetImageCount(), 0) << "every image deselected";
    EXPECT_EQ(target.bitmaps.GetCount(), 1);
    EXPECT_TRUE(target.bitmaps.HasBitmap(keptBitmap));
}

TEST_F(ImportRoads, UpdateAndMoveBringsTheDrawerOverFromItsOldPlace)
{
    // In mode 1 the wizard goes from the mode page straight to the expert page, without any novice
    // selection page between them.
    manager.SetExportWizardMode(1);
    runWizard([&](Sheet &sheet) {
        toModePage(sheet);
        EXPECT_TRUE(child<QRadioButton>(sheet, CWP_I_06_SelWizardMode::IDC_EXPERT)->isChecked())
            << "the mode both wizards share";
        next(sheet);
        ASSERT_EQ(at(sheet), ImportPage::Expert);
        auto *expert = page<CWP_I_16_Expert>(sheet);
        ASSERT_EQ(expert->tabs()->count(), 7);
        // Each tab hosts the same page class that the novice road shows as a page of its own, so
        // the checks can use the same row and state functions in both places.
        auto *cabinets = dynamic_cast<CWP_I_09_SelCabinets *>(expert->panel(0)->page());
        ASSERT_TRUE(cabinets);
        EXPECT_EQ(row(cabinets, QStringLiteral("Old"))->text(1), QStringLiteral("Update and Move"));
        EXPECT_EQ(expert->templateBox()->itemText(0), QStringLiteral("< No Template in use >"));
        // The page is told to work out its buttons before they are read, so the check does not
        // depend on when it would have done so by itself.
        expert->UpdateState();
        EXPECT_EQ(sheet.wizButtons(), BN) << "objects chosen";
        // Each rule tab as the user sees it.
        for (int tab = 0; tab < 6; ++tab) {
            expert->tabs()->setCurrentIndex(tab);
            shot(sheet, qPrintable(QStringLiteral("import-expert-tab%1.png").arg(tab)));
        }
        expert->tabs()->setCurrentIndex(6);
        auto *summary = dynamic_cast<CWP_I_15_ImportTotal *>(expert->panel(6)->page());
        ASSERT_TRUE(summary);
        // Nothing was left out on this road, so all four sections count: Site 0, Site 1, Feed and
        // Kept.
        EXPECT_EQ(summary->list()->topLevelItem(2)->text(2), QStringLiteral("4"));
        EXPECT_TRUE(summary->list()->isVisible()) << "the summary's list shows on its tab";
        shot(sheet, "import-expert.png");
        next(sheet);
        finishImport(sheet);
    });
    manager.SetExportWizardMode(0);
    ASSERT_EQ(childNames(target.cabinets), QStringList({ QStringLiteral("Home"), QStringLiteral("Work") }));
    // The drawer was moved and not copied: it has to be gone from Home as well as present under
    // Work. Home itself stays, with Other still in it.
    EXPECT_EQ(childNames(target.cabinets->cabinetAt(0)), QStringList { QStringLiteral("Other") })
        << "Old left Home";
    EXPECT_EQ(childNames(target.cabinets->cabinetAt(1)),
        QStringList({ QStringLiteral("News"), QStringLiteral("Old") }));
    EXPECT_EQ(target.images.GetImageCount(), 3);
    EXPECT_EQ(target.bitmaps.GetCount(), 3);
}

// The novice road taken as the rules choose and the expert road give the
// same desktop, object by object.
TEST_F(ImportRoads, TheNoviceAndTheExpertRoadGiveTheSameDesktop)
{
    runWizard(&noviceAsChosen);
    // The first run has changed target, so the expert road needs a fresh desktop. holdOld gives it
    // the same uids to start with, because describe compares uids as well as names.
    Desktop second;
    holdOld(second);
    manager.setDesktop(second.exchange());
    manager.SetExportWizardMode(1);
    runWizard(&expertAsChosen);
    manager.SetExportWizardMode(0);
    const QStringList novice = describe(target.cabinets);
    // The ten lines are Home with Other, then Work, then News with its added Home section, Site 0,
    // Site 1 and Feed, and last Old with Kept. The count guards against two empty or equally
    // incomplete lists passing as equal.
    EXPECT_EQ(novice.size(), 10) << novice.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(describe(second.cabinets), novice);
    EXPECT_EQ(second.filters->groupCount(), target.filters->groupCount());
    EXPECT_EQ(second.images.GetImageCount(), target.images.GetImageCount());
    EXPECT_EQ(second.bitmaps.GetCount(), target.bitmaps.GetCount());
    EXPECT_EQ(target.bitmaps.GetCount(), 3);
}

// "My rules", made on the template page, leaves new sections out; it is
// chosen, applied on leaving the page, and kept by the manager's record.
TEST_F(ImportRoads, ATemplateMadeOnTheTemplatePageDecidesWhatComesIn)
{
    // This takes the place of the settings dialog that the template page opens. An index of -1
    // asks for a new template; the working template is changed as a user would change it, and true
    // accepts it. Other indexes are refused.
    manager.sheets().importSettings = [](CZRO_ExportImportManager &m, int index, const QString &) {
        if (index != -1)
            return false;
        m.workingImportTemplate().SetName(QStringLiteral("My rules"));
        m.workingImportTemplate().setRule(CImportTemplate::NewSections, 0);
        return true;
    };
    runWizard([&](Sheet &sheet) {
        toSummary(sheet);
        // The count under the default rules, taken first so that the later 1 can only come from
        // the template.
        EXPECT_EQ(page<CWP_I_15_ImportTotal>(sheet)->list()->topLevelItem(2)->text(2), QStringLiteral("4"));
        back(sheet);
        auto *templates = page<CWP_I_04_SelTemplate>(sheet);
        ASSERT_TRUE(templates);
        templates->OnCommand(CWP_I_04_SelTemplate::ID_CREATE);
        // One row for working without a template and one for the new template, which also becomes
        // the current row.
        ASSERT_EQ(templates->list()->topLevelItemCount(), 2);
        EXPECT_EQ(templates->list()->currentItem()->text(0), QStringLiteral("My rules"));
        next(sheet);
        ASSERT_EQ(at(sheet), ImportPage::ImportTotal);
        // The new rule drops Site 0, Site 1 and Feed. Kept stays because its uid is already in the
        // desktop, which makes it an existing section and not a new one.
        EXPECT_EQ(page<CWP_I_15_ImportTotal>(sheet)->list()->topLevelItem(2)->text(2), QStringLiteral("1"))
            << "only the section the desktop has";
        // Counted among the manager's own templates, so the first one made is 0 although it is the
        // second row of the page's list. The drive ends here without Finish, and runWizard cancels
        // the wizard; the template has to survive that.
        EXPECT_EQ(manager.selectedImportTemplate(), 0);
    });
    manager.sheets().importSettings = {};
    EXPECT_EQ(childNames(target.cabinets), QStringList { QStringLiteral("Home") }) << "cancelled";
    pf::MemFile file;
    {
        // The archive is closed inside this block, before the bytes are taken out of the file
        // below.
        pf::Archive ar(&file, pf::Archive::store);
        manager.Serialize(ar);
        ar.Close();
    }
    const QByteArray bytes = file.Detach();
    // A new manager that has seen nothing of this test, so whatever it knows of the template can
    // only come from the bytes.
    CZRO_ExportImportManager reopened { vrtest::unpromptedServices() };
    pf::MemFile in;
    in.Attach(bytes);
    pf::Archive ar(&in, pf::Archive::load);
    reopened.Serialize(ar);
    ASSERT_EQ(reopened.importTemplateCount(), 1);
    EXPECT_EQ(reopened.importTemplateAt(0)->GetName(), QStringLiteral("My rules"));
    // One rule that was changed and one that was left alone are both checked, so a record that
    // restored only zeros or only defaults would fail.
    EXPECT_EQ(reopened.importTemplateAt(0)->rule(CImportTemplate::NewSections), 0);
    EXPECT_EQ(reopened.importTemplateAt(0)->rule(CImportTemplate::ExistingSections), 1);
}

// A second file: a cabinet using a skin whose filter bar shows a bitmap, and
// two sections with icons, one of which the second desktop already has
// (with its own picture). The skin and its bitmap come in because the
// cabinet does; with the images' no-replace rule only the missing icon
// comes in and the desktop keeps its own.
TEST_F(ImportRoads, UsedSkinsBitmapsAndImagesComeInAndNoReplaceKeepsTheDesktopsOwn)
{
    Desktop looks;
    // Sections find their icons through this accessor, which is shared by all objects and not held
    // by one desktop. It points to the store of looks while that desktop is built and exported,
    // and is turned to target before the import.
    CZRO_BaseObject::SetIconStoreAccessor([&looks] { return &looks.images; });
    QImage small(16, 16, QImage::Format_ARGB32), large(32, 32, QImage::Format_ARGB32),
        bitmap(8, 8, QImage::Format_RGB32);
    const CGuid kept(1), missing(1), bitmapUid(1);
    // The icons in the file are green. Target gets a red one under the uid kept, so the colour at
    // the end tells whether the desktop's own picture was replaced.
    small.fill(qRgb(0, 200, 0));
    large.fill(qRgb(0, 200, 0));
    ASSERT_TRUE(looks.images.AddIcon(kept, small, large, nullptr, false));
    ASSERT_TRUE(looks.images.AddIcon(missing, small, large, nullptr, false));
    bitmap.fill(qRgb(10, 20, 30));
    ASSERT_TRUE(looks.bitmaps.AddBitmap(bitmapUid, pf::image::Dib::fromImage(bitmap, 24), nullptr));
    CZRO_Skin *skin = looks.skins->NewSkin(INSERT_LAST, nullptr);
    ASSERT_TRUE(skin);
    // The chain that the test follows: the cabinet names the skin and the skin names the bitmap.
    // Nothing else refers to either of them.
    skin->look().filterBarLook.ActiveBitmap = bitmapUid;
    auto *cabinet = newChild<CZRO_Cabinet>(looks.cabinets, QStringLiteral("Looks"), CGuid(1));
    cabinet->setSkinGuid(skin->objectGuid());
    auto *drawer = newChild<CZRO_Drawer>(cabinet, QStringLiteral("Drawer"), CGuid(1));
    for (const auto &[name, icon] :
        { std::pair { "With kept icon", kept }, std::pair { "With new icon", missing } }) {
        auto *section = newChild<CZRO_Section>(drawer, QString::fromLatin1(name), CGuid(1));
        section->SetWebLink(QStringLiteral("http://127.0.0.1/looks"), QString(), QString(), CGuid(), true);
        section->SetIconGuid(icon);
    }
    exportWithUsedLooks(looks, dir.filePath(QStringLiteral("looks.zrx")));
    // The wizard now has to see the icons of the desktop it imports into. Left on looks, it would
    // keep asking the source's store.
    CZRO_BaseObject::SetIconStoreAccessor([this] { return &target.images; });
    QImage own(16, 16, QImage::Format_ARGB32), ownLarge(32, 32, QImage::Format_ARGB32);
    own.fill(qRgb(200, 0, 0));
    ownLarge.fill(qRgb(200, 0, 0));
    ASSERT_TRUE(target.images.AddIcon(kept, own, ownLarge, nullptr, false));
    bool driven = false;
    {
        // Does the work of runWizard by hand. This scope does not cancel a sheet that is left
        // open, so the steps below go all the way through Finish and Close.
        pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
            auto *sheet = dynamic_cast<Sheet *>(request.dialog);
            if (!sheet)
                return int(pf::ui::IDYES);
            driven = true;
            // The responder must return an int, while ASSERT can only be used in a function that
            // returns nothing. The steps therefore run in an inner lambda that is called at once,
            // and a failed ASSERT leaves only that lambda.
            [&] {
                toCabinetPage(*sheet);
                next(*sheet);
                ASSERT_EQ(at(*sheet), ImportPage::SelSkins);
                auto *skins = page<CWP_I_10_SelSkins>(*sheet);
                ASSERT_EQ(skins->list()->topLevelItemCount(), 1);
                EXPECT_EQ(skins->stateOf(0), 5) << "taken because the chosen cabinet uses it";
                EXPECT_EQ(skins->list()->topLevelItem(0)->text(1), QStringLiteral("1"));
                // Choose the skin by hand: it stays when the cabinet use goes.
                skins->OnCommand(skins->commands().deselect);
                next(*sheet);
                ASSERT_EQ(at(*sheet), ImportPage::SelImages);
                auto *images = page<CWP_I_13_SelImages>(*sheet);
                images->OnCommand(images->commands().deselect);
                ASSERT_EQ(images->box()->count(), 2);
                for (int i = 0; i < 2; ++i) {
                    // The order of the icons in the box is not assumed. Each one is recognised by
                    // its uid, and the expected picture follows from that.
                    const bool isKept = images->uidOf(i) == kept;
                    // The desktop's own icon is not replaced by use (sunken,
                    // unticked); the missing one comes in (yellow).
                    EXPECT_EQ(images->pictureOf(i), isKept ? 5 : 4) << i;
                }
                next(*sheet);
                ASSERT_EQ(at(*sheet), ImportPage::SelBitmaps);
                auto *bitmaps = page<CWP_I_14_SelBitmaps>(*sheet);
                bitmaps->OnCommand(bitmaps->commands().deselect);
                ASSERT_EQ(bitmaps->box()->count(), 1);
                EXPECT_EQ(bitmaps->pictureOf(0), 4) << "used by the skin that comes in";
                bitmaps->box()->setCurrentRow(0);
                bitmaps->ToggleCurrent();
                EXPECT_EQ(bitmaps->pictureOf(0), 4) << "a used bitmap ignores clicks";
                // From the bitmaps page the summary, the question and the finish page lie ahead,
                // which makes three presses.
                for (int i = 0; i < 3 && at(*sheet) != ImportPage::Finish; ++i)
                    next(*sheet);
                finishImport(*sheet);
            }();
            return sheet->result();
        });
        manager.RunImportWizard(dir.filePath(QStringLiteral("looks.zrx")));
    }
    // Cleared before the first ASSERT after the wizard, since that could leave the test early. The
    // lambda refers to this fixture, and the accessor would otherwise live on into the next test.
    CZRO_BaseObject::SetIconStoreAccessor({});
    ASSERT_TRUE(driven);
    EXPECT_TRUE(target.cabinets->FindCabinet(cabinet->objectGuid()) >= 0);
    // The skins page was told to deselect everything, yet the skin is here: its use by the chosen
    // cabinet outweighs the missing tick, and the same holds for the bitmap that the skin uses.
    EXPECT_TRUE(target.skins->FindChildByGuid(skin->objectGuid())) << "the used skin came in";
    EXPECT_TRUE(target.bitmaps.HasBitmap(bitmapUid)) << "and its bitmap";
    // The picture is one plain colour, so a single pixel from the middle is enough to tell the red
    // icon from the green one.
    EXPECT_EQ(target.images.GetIcon(kept, true).pixel(4, 4), own.pixel(4, 4))
        << "the desktop's own icon kept";
    EXPECT_FALSE(target.images.GetIcon(missing, true).isNull()) << "the missing icon came in";
}

// A skin painting with four bitmaps in five places (tree, list, filter bar
// and page bar; one bitmap twice) comes in whole with its cabinet by the
// novice road and by the expert road: the same look, every bitmap with its
// own pixels, and the store's bitmap nobody uses stays out.
TEST_F(ImportRoads, ASkinWithSeveralBitmapsComesInWholeByEitherRoad)
{
    Desktop looks;
    std::vector<std::pair<CGuid, QRgb>> painted;
    // The colours are (0, 200, 0), (40, 160, 7), (80, 120, 14) and (120, 80, 21). As they all
    // differ, a bitmap that arrived under another one's uid would show up in the pixel check
    // below.
    for (int i = 0; i < 4; ++i) {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(qRgb(40 * i, 200 - 40 * i, 7 * i));
        painted.emplace_back(CGuid(1), picture.pixel(0, 0));
        ASSERT_TRUE(
            looks.bitmaps.AddBitmap(painted.back().first, pf::image::Dib::fromImage(picture, 24), nullptr));
    }
    // This fifth bitmap is in the store, but no look names it.
    const CGuid unused(1);
    QImage spare(8, 8, QImage::Format_RGB32);
    spare.fill(qRgb(1, 2, 3));
    ASSERT_TRUE(looks.bitmaps.AddBitmap(unused, pf::image::Dib::fromImage(spare, 24), nullptr));
    CZRO_Skin *skin = looks.skins->NewSkin(INSERT_LAST, nullptr);
    ASSERT_TRUE(skin);
    CSkinLook &look = skin->look();
    // Bitmap 0 is used twice, here and in the page bar, so five places are filled from four
    // bitmaps. The import has to fill both places while storing the bitmap only once.
    look.treeLook.settings.bitmaps[0] = painted[0].first;
    look.treeLook.settings.bitmaps[3] = painted[1].first;
    look.listLook.settings.bitmaps[1] = painted[2].first;
    look.filterBarLook.ActiveBitmap = painted[3].first;
    look.pageBarLook.InactiveBitmap = painted[0].first;
    auto *cabinet = newChild<CZRO_Cabinet>(looks.cabinets, QStringLiteral("Painted"), CGuid(1));
    cabinet->setSkinGuid(skin->objectGuid());
    newChild<CZRO_Section>(
        newChild<CZRO_Drawer>(cabinet, QStringLiteral("Drawer"), CGuid(1)), QStringLiteral("Page"), CGuid(1))
        ->SetWebLink(QStringLiteral("http://127.0.0.1/painted"), QString(), QString(), CGuid(), true);
    exportWithUsedLooks(looks, dir.filePath(QStringLiteral("painted.zrx")));

    struct Road
    {
        const char *name;
        int mode;
        void (*drive)(Sheet &);
    };
    for (const Road &road :
        { Road { "novice", 0, &noviceAsChosen }, Road { "expert", 1, &expertAsChosen } }) {
        SCOPED_TRACE(road.name);
        // A new and empty desktop for each road. Otherwise the second road would find everything
        // already there and would prove nothing.
        Desktop into;
        manager.setDesktop(into.exchange());
        manager.SetExportWizardMode(road.mode);
        runWizard(road.drive, QStringLiteral("painted.zrx"));
        ASSERT_GE(into.cabinets->FindCabinet(cabinet->objectGuid()), 0);
        auto *came = dynamic_cast<CZRO_Skin *>(into.skins->FindChildByGuid(skin->objectGuid()));
        ASSERT_TRUE(came) << "the cabinet's skin";
        // Compares the list of uids that each look paints with. The pixel check further down
        // covers the other half, that each uid still stands for the right picture.
        EXPECT_EQ(came->look().BitmapGuids(), look.BitmapGuids()) << "painting in the same places";
        // Four and not five: the bitmap used twice is counted once, and the unused one is not
        // there.
        EXPECT_EQ(into.bitmaps.GetCount(), 4);
        for (const auto &[uid, pixel] : painted) {
            ASSERT_TRUE(into.bitmaps.HasBitmap(uid));
            EXPECT_EQ(into.bitmaps.GetDib(uid)->toImage().pixel(4, 4), pixel);
        }
        EXPECT_FALSE(into.bitmaps.HasBitmap(unused)) << "no skin uses it";
    }
    manager.SetExportWizardMode(0);
}

// The file page lists both kinds of file with their sizes; each chosen file
// shows what it holds.
TEST_F(ImportRoads, TheFilePageListsExportAndLibraryFilesWithWhatTheyHold)
{
    runWizard([&](Sheet &sheet) {
        next(sheet);
        auto *file = page<CWP_I_02_ImportFile>(sheet);
        ASSERT_TRUE(file);
        QStringList names;
        for (int i = 0; i < file->files()->topLevelItemCount(); ++i)
            names << file->files()->topLevelItem(i)->text(0);
        EXPECT_EQ(names, QStringList({ QStringLiteral("links.tmx"), QStringLiteral("work.zrx") }));
        const struct
        {
            const char *name;
            const char *sections;
            const char *filterGroups;
        } cases[] = { { "work.zrx", "4", "1" }, { "links.tmx", "4", "" } };
        // The rows are looked up by name, so the cases do not depend on the order of the list. For
        // the library file the filter group count is expected to be blank and not 0.
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            file->files()->setCurrentItem(
                file->files()->topLevelItem(int(names.indexOf(QString::fromLatin1(c.name)))));
            EXPECT_FALSE(file->files()->currentItem()->text(1).isEmpty()) << "a size";
            EXPECT_EQ(file->contents()->topLevelItem(2)->text(1).trimmed(), QString::fromLatin1(c.sections));
            EXPECT_EQ(
                file->contents()->topLevelItem(4)->text(1).trimmed(), QString::fromLatin1(c.filterGroups));
            if (QLatin1String(c.name) == QLatin1String("links.tmx"))
                shot(sheet, "import-file-both.png");
        }
    });
}

// The folder edit shows the folder's icon beside a combo arrow; the arrow and
// a plain Space drop the engine's folder tree under it at the current folder,
// and a chosen folder is listed.
TEST_F(ImportRoads, TheFolderEditsArrowAndSpaceDropTheFolderTree)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("other")));
    const QString other = dir.filePath(QStringLiteral("other"));
    // A copy under another name, so the listing of the second folder cannot be mistaken for that
    // of the first.
    QFile(dir.filePath(QStringLiteral("work.zrx"))).copy(other + QStringLiteral("/moved.zrx"));
    struct Asked
    {
        QWidget *anchor;
        QString current;
        int height;
        pf::u32 flags;
    };
    std::vector<Asked> asked;
    QString answer;
    // A copy of target's exchange data with only the folder drop-down replaced. The replacement
    // notes what it was asked and returns answer, where an empty string stands for a cancelled
    // drop-down. It refers to locals of this test, so they have to outlive the wizard run.
    ExchangeDesktop desktop = target.exchange();
    desktop.folderDropDown = [&](QWidget *anchor, const QString &current, int height, pf::u32 flags) {
        asked.push_back({ anchor, current, height, flags });
        return answer;
    };
    manager.setDesktop(desktop);
    runWizard([&](Sheet &sheet) {
        next(sheet);
        auto *file = page<CWP_I_02_ImportFile>(sheet);
        ASSERT_TRUE(file);
        CCtrlXPDropEditWithIcon *edit = file->folderEdit();
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->buttonKind(), int(CCtrlDropEditBase::ComboArrow));
        EXPECT_EQ(edit->buttonWidth(), 18);
        EXPECT_FALSE(edit->icon().isNull()) << "the folder's icon";
        // The cases build on each other: each starts in the folder where the one before it ended.
        // The cancelled drop-down stays in the first folder, the third case moves to the other
        // one, and the last comes back.
        const struct
        {
            const char *what;
            std::function<void()> act;
            QString answer;
            bool drops;
            QString folder; // after
        } cases[] = {
            { "Space, cancelled", [&] { QTest::keyClick(edit, Qt::Key_Space); }, QString(), true,
                dir.path() },
            { "Shift+Space types", [&] { QTest::keyClick(edit, Qt::Key_Space, Qt::ShiftModifier); }, other,
                false, dir.path() },
            { "Space, a folder chosen", [&] { QTest::keyClick(edit, Qt::Key_Space); }, other, true, other },
            { "the arrow, back up", [&] { emit edit->buttonCommand(CWP_I_02_ImportFile::IDC_FOLDER); },
                dir.path(), true, dir.path() },
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.what);
            asked.clear();
            answer = c.answer;
            // Read before the key or click, since the drop-down has to open at the folder that was
            // current then and not at the one chosen in it.
            const QString before = file->folder();
            edit->setFocus();
            c.act();
            ASSERT_EQ(asked.size(), c.drops ? 1u : 0u);
            if (c.drops) {
                EXPECT_EQ(asked[0].anchor, edit);
                EXPECT_EQ(asked[0].current, before);
                EXPECT_EQ(asked[0].height, 270);
                EXPECT_EQ(asked[0].flags, 3u);
            }
            EXPECT_EQ(file->folder(), c.folder);
            if (c.drops) {
                EXPECT_EQ(edit->text(), c.folder);
            } else {
                // Shift+Space has typed into the edit without changing the page's folder. The text
                // is set back so that the next case starts with the edit and the folder in
                // agreement.
                edit->setText(file->folder());
            }
        }
        // The chosen folder's files were listed on the way.
        answer = other;
        // Goes to the other folder once more, because the last case returned to the first one. The
        // single file found there shows that the list follows the folder.
        emit edit->buttonCommand(CWP_I_02_ImportFile::IDC_FOLDER);
        ASSERT_EQ(file->files()->topLevelItemCount(), 1);
        EXPECT_EQ(file->files()->topLevelItem(0)->text(0), QStringLiteral("moved.zrx"));
        shot(sheet, "import-file-folder-edit.png");
    });
}

// Every road: the page each press reaches and the buttons it shows.
TEST_F(ImportRoads, EveryNextAndBackReachesItsPageWithItsButtons)
{
    // One press of a road. The radio button, if there is one, is clicked on the page that is about
    // to be left; page and buttons describe the page that is reached.
    struct Step
    {
        char press; // 'N' Next, 'B' Back
        int radio; // clicked before the press (0 none)
        int page; // reached
        unsigned buttons;
    };
    struct Road
    {
        const char *name;
        bool instant;
        int mode;
        std::vector<Step> steps;
    };
    const int refine = CWP_I_05_SelInstantImport::IDC_REFINE, start = CWP_I_05_SelInstantImport::IDC_START,
              novice = CWP_I_06_SelWizardMode::IDC_NOVICE, expert = CWP_I_06_SelWizardMode::IDC_EXPERT,
              askImport = CWP_I_16_AskShowExpertPage::IDC_IMPORT,
              askExpert = CWP_I_16_AskShowExpertPage::IDC_EXPERT;
    // Each road starts at the summary, where toSummary stops. Going back from the template page
    // leads to the file page and not to the loading page, so a step back does not stop at a page
    // that only shows progress.
    const Road roads[] = {
        { "instant import", true, 0,
            { { 'N', 0, ImportPage::SelInstantImport, BN }, { 'N', start, ImportPage::Finish, BF },
                { 'B', 0, ImportPage::SelInstantImport, BN },
                // Back through the armed summary to the template page.
                { 'B', 0, ImportPage::ImportTotal, BN }, { 'B', 0, ImportPage::SelTemplate, BN },
                { 'B', 0, ImportPage::ImportFile, BN } } },
        { "novice, every kind the file holds", false, 0,
            { { 'N', 0, ImportPage::SelInstantImport, BN }, { 'N', refine, ImportPage::SelWizardMode, BN },
                { 'N', novice, ImportPage::SelCabinets, BN }, { 'N', 0, ImportPage::SelFilterGroups, BN },
                { 'N', 0, ImportPage::SelFilters, BN }, { 'N', 0, ImportPage::SelImages, BN },
                { 'N', 0, ImportPage::SelBitmaps, BN }, { 'N', 0, ImportPage::ImportTotal, BN },
                { 'N', 0, ImportPage::AskShowExpert, BN }, { 'N', askImport, ImportPage::Finish, BF },
                { 'B', 0, ImportPage::AskShowExpert, BN }, { 'B', 0, ImportPage::ImportTotal, BN },
                { 'B', 0, ImportPage::SelBitmaps, BN }, { 'B', 0, ImportPage::SelImages, BN },
                { 'B', 0, ImportPage::SelFilters, BN }, { 'B', 0, ImportPage::SelFilterGroups, BN },
                { 'B', 0, ImportPage::SelCabinets, BN }, { 'B', 0, ImportPage::SelWizardMode, BN },
                { 'B', 0, ImportPage::SelInstantImport, BN }, { 'B', 0, ImportPage::ImportTotal, BN },
                { 'B', 0, ImportPage::SelTemplate, BN } } },
        { "novice, then the expert page", false, 0,
            { { 'N', 0, ImportPage::SelInstantImport, BN }, { 'N', refine, ImportPage::SelWizardMode, BN },
                { 'N', novice, ImportPage::SelCabinets, BN }, { 'N', 0, ImportPage::SelFilterGroups, BN },
                { 'N', 0, ImportPage::SelFilters, BN }, { 'N', 0, ImportPage::SelImages, BN },
                { 'N', 0, ImportPage::SelBitmaps, BN }, { 'N', 0, ImportPage::ImportTotal, BN },
                { 'N', 0, ImportPage::AskShowExpert, BN }, { 'N', askExpert, ImportPage::Expert, BN },
                { 'N', 0, ImportPage::Finish, BF }, { 'B', 0, ImportPage::Expert, BN },
                { 'B', 0, ImportPage::AskShowExpert, BN } } },
        // The mode page's choice is the mode both wizards share.
        { "expert", false, 0,
            { { 'N', 0, ImportPage::SelInstantImport, BN }, { 'N', refine, ImportPage::SelWizardMode, BN },
                { 'N', expert, ImportPage::Expert, BN }, { 'N', 0, ImportPage::Finish, BF },
                { 'B', 0, ImportPage::Expert, BN }, { 'B', 0, ImportPage::SelWizardMode, BN },
                { 'B', 0, ImportPage::SelInstantImport, BN } } },
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        // Both modes are set for each road, because the clicks of the road before it have changed
        // them.
        manager.SetInstantImportMode(road.instant);
        manager.SetExportWizardMode(road.mode);
        runWizard([&](Sheet &sheet) {
            EXPECT_EQ(sheet.wizButtons(), N) << "the welcome page";
            toSummary(sheet);
            EXPECT_EQ(sheet.wizButtons(), BN);
            for (size_t i = 0; i < road.steps.size(); ++i) {
                const Step &step = road.steps[i];
                if (step.radio)
                    choose(sheet, step.radio);
                if (step.press == 'N')
                    next(sheet);
                else
                    back(sheet);
                // The road stops at the first wrong page, since each later step depends on this
                // one. A wrong set of buttons is only noted, and the road goes on.
                ASSERT_EQ(at(sheet), step.page) << "step " << i;
                // The expert page is the one page here that is asked to refresh its buttons before
                // they are compared.
                if (step.page == ImportPage::Expert)
                    page<CWP_I_16_Expert>(sheet)->UpdateState();
                EXPECT_EQ(sheet.wizButtons(), step.buttons) << "step " << i << " at " << step.page;
            }
        });
        // The road began in mode 0 and only clicked the expert button on the mode page. Finding 1
        // in the settings afterwards shows that the click was stored, even though the wizard was
        // cancelled.
        if (QLatin1String(road.name) == QLatin1String("expert")) {
            EXPECT_EQ(manager.settings().exportWizardMode(), 1)
                << "the export wizard starts in expert mode too";
        }
    }
    manager.SetExportWizardMode(0);
    EXPECT_EQ(childNames(target.cabinets), QStringList { QStringLiteral("Home") })
        << "no road imported anything";
}

TEST_F(ImportRoads, TheExpertTabsShowWhatTheNovicePagesChose)
{
    runWizard([&](Sheet &sheet) {
        toCabinetPage(sheet);
        auto *cabinets = page<CWP_I_09_SelCabinets>(sheet);
        ASSERT_TRUE(cabinets);
        // One section and one filter group are left out on the novice pages, so two different tabs
        // can be checked against two different pages.
        cabinets->ToggleRow(row(cabinets, QStringLiteral("Site 1")));
        next(sheet);
        auto *groups = page<CWP_I_11_SelFilterGroups>(sheet);
        ASSERT_TRUE(groups);
        groups->ToggleRow(0);
        EXPECT_EQ(groups->stateOf(0), 2);
        auto *expert = onToExpertPage(sheet);
        ASSERT_TRUE(expert);
        auto *tabTree = dynamic_cast<CWP_I_09_SelCabinets *>(expert->panel(0)->page());
        ASSERT_TRUE(tabTree);
        // The tab has a page object of its own. Equal states in both therefore come from the
        // choice they share and not from looking at the same widget twice.
        EXPECT_NE(tabTree, cabinets);
        EXPECT_EQ(CWP_I_09_SelCabinets::stateOf(row(tabTree, QStringLiteral("Site 1"))), 2);
        EXPECT_EQ(CWP_I_09_SelCabinets::stateOf(row(tabTree, QStringLiteral("Site 0"))), 3);
        expert->tabs()->setCurrentIndex(2);
        auto *tabGroups = dynamic_cast<CWP_I_11_SelFilterGroups *>(expert->panel(2)->page());
        ASSERT_TRUE(tabGroups);
        EXPECT_EQ(tabGroups->stateOf(0), 2) << "the group left out on the novice page";
        // A choice on a tab shows on the novice page when it is reached again.
        tabGroups->ToggleRow(0);
        expert->tabs()->setCurrentIndex(0);
        tabTree->ToggleRow(row(tabTree, QStringLiteral("Site 1")));
        // Back from the expert page leads to the question. The selection pages are then opened
        // directly by id, which makes each of them active again without walking the road
        // backwards.
        back(sheet);
        sheet.SetActivePage(sheet.IndexOfPageId(ImportPage::SelCabinets));
        // The pointer from the start of the test still holds, because the sheet keeps its pages.
        // The row is looked up anew, so the check does not rely on an item that may have been
        // replaced.
        EXPECT_EQ(CWP_I_09_SelCabinets::stateOf(row(cabinets, QStringLiteral("Site 1"))), 3);
        sheet.SetActivePage(sheet.IndexOfPageId(ImportPage::SelFilterGroups));
        EXPECT_EQ(groups->stateOf(0), 3);
    });
}

// The images, "Graphic" and "Summary" tabs are dialogs of their own: their
// controls carry the tab's ids (none of the novice pages'), with the tab's
// labels, and the tab's option boxes the tips of the boxes they stand for.
TEST_F(ImportRoads, TheLastExpertTabsCarryTheirOwnIdsAndLabels)
{
    runWizard([&](Sheet &sheet) {
        toCabinetPage(sheet);
        auto *expert = onToExpertPage(sheet);
        ASSERT_TRUE(expert);
        const struct
        {
            int tab;
            int id;
            const char *text; // a label's or box's text; null: any
            int tipOf; // the string whose text is the tip (0: not looked at)
        } controls[] = {
            { 4, 6201, "Image Groups", 0 },
            { 4, 6202, "Images for Import", 0 },
            { 4, 6203, nullptr, 0 },
            { 4, 6204, nullptr, 0 },
            { 4, 6205, nullptr, 6147 },
            { 4, 6206, nullptr, 6146 },
            { 5, 6171, "Bitmaps", 0 },
            { 5, 6172, nullptr, 0 },
            { 5, 6173, nullptr, 6084 },
            { 6, 6251, "Summary of Imported Objects", 0 },
            { 6, 6252, nullptr, 0 },
            { 6, 6253, "No objects for import selected!", 0 },
        };
        // The ids that the novice pages give to the same kinds of controls. None may be found on
        // the tab, as a lookup by id would otherwise be unclear about which dialog it belongs to.
        const std::map<int, std::vector<int>> noviceIds { { 4, { 6142, 6143, 6144, 6145, 6146, 6147 } },
            { 5, { 6082, 6083, 6084 } }, { 6, { 5881, 5882, 5883, 5884, 5885 } } };
        for (const auto &[tab, ids] : noviceIds) {
            expert->tabs()->setCurrentIndex(tab);
            QWidget *panel = expert->panel(tab)->page();
            ASSERT_TRUE(panel) << tab;
            for (int id : ids)
                EXPECT_FALSE(panel->findChild<QWidget *>(QString::number(id)))
                    << "tab " << tab << ", id " << id;
        }
        for (const auto &c : controls) {
            SCOPED_TRACE(c.id);
            QWidget *control = expert->panel(c.tab)->page()->findChild<QWidget *>(QString::number(c.id));
            ASSERT_TRUE(control);
            if (c.text) {
                const auto *label = qobject_cast<QLabel *>(control);
                const auto *button = qobject_cast<QAbstractButton *>(control);
                // A text can belong to a label or to a button, and these are read in different
                // ways. Any other kind of control with an expected text is a mistake in the table.
                ASSERT_TRUE(label || button);
                EXPECT_EQ(label ? label->text() : button->text(), QString::fromLatin1(c.text));
            }
            if (c.tipOf) {
                // Makes sure that the string exists before the tips are compared. Otherwise an
                // empty tip could match an empty text and pass. In the table, box 6205 is expected
                // to show string 6147, for example.
                ASSERT_TRUE(pf::StringTable::contains(c.tipOf));
                EXPECT_EQ(control->toolTip(), pf::StringTable::text(c.tipOf));
            }
        }
        expert->tabs()->setCurrentIndex(6);
        shot(sheet, "import-expert-summary-tab.png");
    });
}

// Every visible row deselected on each selection page: the summary counts
// nothing to import, says so in red and offers only Back.
TEST_F(ImportRoads, NothingChosenShowsTheSummarysWarningAndNoWayOn)
{
    runWizard([&](Sheet &sheet) {
        toCabinetPage(sheet);
        // For this file the loop clears five pages: cabinets, filter groups, filters, images and
        // bitmaps. The order helps, because once the group is out its filters are no longer held
        // in by use and can be cleared as well.
        for (int i = 0; i < 8 && at(sheet) != ImportPage::ImportTotal; ++i) {
            // All selection pages share this base class, so one loop can clear them without
            // knowing which page it is on. Any other page gives null and stops the test.
            auto *selection = page<CWP_I_Selection>(sheet);
            ASSERT_TRUE(selection) << at(sheet);
            selection->OnCommand(selection->commands().deselect);
            next(sheet);
        }
        ASSERT_EQ(at(sheet), ImportPage::ImportTotal);
        auto *total = page<CWP_I_15_ImportTotal>(sheet);
        for (int row = 0; row < total->list()->topLevelItemCount(); ++row)
            EXPECT_EQ(total->list()->topLevelItem(row)->text(2), QString())
                << "nothing to import, row " << row;
        auto *nothing = child<QLabel>(sheet, CWP_I_15_ImportTotal::IDC_NOTHING);
        ASSERT_TRUE(nothing);
        EXPECT_TRUE(nothing->isVisible());
        EXPECT_EQ(nothing->text(), QStringLiteral("No objects for import selected!"));
        // Next is gone, so an import of nothing cannot be started from here. Back stays, to let
        // the user choose again.
        EXPECT_EQ(sheet.wizButtons(), B);
    });
    EXPECT_EQ(childNames(target.cabinets), QStringList { QStringLiteral("Home") });
}

// Cancel asks once (No stays in the wizard); a tick in the question's box
// switches it off, and the next wizard cancels without asking.
TEST_F(ImportRoads, CancelLeavesTheDesktopAsItWas)
{
    const QString question = QStringLiteral("Do you really want to cancel Import Wizard?");
    // Counts only the cancel question, so other prompts that the wizard may raise do not disturb
    // the numbers. It counts over the whole test, which is why the second wizard is checked
    // against 2 and not 0.
    const auto askedCount = [&] {
        int asked = 0;
        for (const RecordingPrompts::Asked &a : services.recorder.asked)
            asked += a.prompt.text.contains(question) ? 1 : 0;
        return asked;
    };
    // The Yes from SetUp has to go first, or the first Cancel could be answered with it and close
    // the wizard.
    services.recorder.clearAnswers().answer(question, pf::ui::IDNO);
    runWizard([&](Sheet &sheet) {
        toCabinetPage(sheet);
        auto *cabinets = page<CWP_I_09_SelCabinets>(sheet);
        ASSERT_TRUE(cabinets);
        // Everything is chosen before Cancel, so the unchanged desktop at the end comes from
        // cancelling and not from an empty choice.
        cabinets->OnCommand(CWP_I_09_SelCabinets::ID_SELECT);
        next(sheet);
        sheet.PressButton(Sheet::IDCANCEL);
        EXPECT_TRUE(sheet.isVisible()) << "No keeps the wizard";
        EXPECT_EQ(askedCount(), 1);
        // The last argument ticks the question's box. The next Cancel therefore closes the wizard
        // and also stores that the question is no longer wanted.
        services.recorder.clearAnswers().answer(question, pf::ui::IDYES, true);
        sheet.PressButton(Sheet::IDCANCEL);
        EXPECT_FALSE(sheet.isVisible());
        EXPECT_EQ(askedCount(), 2) << "asked once for each press";
    });
    EXPECT_FALSE(manager.settings().confirmCancelWizard()) << "the box switched the question off";
    // A second wizard on the same manager. It closes at the first Cancel, and the count stays at
    // 2.
    runWizard([&](Sheet &sheet) {
        toSummary(sheet);
        sheet.PressButton(Sheet::IDCANCEL);
        EXPECT_FALSE(sheet.isVisible());
    });
    EXPECT_EQ(askedCount(), 2) << "not asked with the question switched off";
    EXPECT_EQ(childNames(target.cabinets), QStringList { QStringLiteral("Home") });
    EXPECT_EQ(childNames(target.cabinets->cabinetAt(0)),
        QStringList({ QStringLiteral("Other"), QStringLiteral("Old") }));
    EXPECT_EQ(target.filters->groupCount(), 0);
    EXPECT_EQ(target.images.GetImageCount(), 0);
    EXPECT_EQ(target.bitmaps.GetCount(), 0);
}

// The page rules on the loaded file: the show flags, the keys and the
// tools menu's classes.
TEST_F(ImportRoads, ShowFlagsKeysAndToolsMenuActOnTheVisibleRows)
{
    runWizard([&](Sheet &sheet) {
        toCabinetPage(sheet);
        auto *cabinets = page<CWP_I_09_SelCabinets>(sheet);
        ASSERT_TRUE(cabinets);
        sheet.activateWindow();
        cabinets->tree()->setFocus();
        // Keys reach the tree only when it has the focus, and a window may become active a little
        // after it is asked to. The key presses below would otherwise go astray.
        ASSERT_TRUE(vrtest::waitUntil([&] { return cabinets->tree()->hasFocus(); }));
        // The file has no moved section: Ctrl+V hides nothing; Ctrl+E hides
        // the existing section and with it the drawer that holds only it.
        QTest::keyClick(cabinets->tree(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_FALSE(cabinets->commandChecked(CWP_I_09_SelCabinets::ID_SHOW_MOVED));
        EXPECT_FALSE(row(cabinets, QStringLiteral("Old"))->isHidden());
        // Each key switches its flag over, so pressing it twice brings the rows back. The moved
        // rows are shown again here before the existing ones are hidden.
        QTest::keyClick(cabinets->tree(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(cabinets->tree(), Qt::Key_E, Qt::ControlModifier);
        EXPECT_TRUE(row(cabinets, QStringLiteral("Old"))->isHidden());
        EXPECT_FALSE(row(cabinets, QStringLiteral("News"))->isHidden());
        QTest::keyClick(cabinets->tree(), Qt::Key_E, Qt::ControlModifier);
        EXPECT_FALSE(row(cabinets, QStringLiteral("Old"))->isHidden());
        // Ctrl+Shift+N does nothing; Ctrl+N hides every new section.
        QTest::keyClick(cabinets->tree(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        // The flag is still on, so the press with Shift was not taken for Ctrl+N. The same key
        // without Shift then switches it off.
        EXPECT_TRUE(cabinets->commandChecked(CWP_I_09_SelCabinets::ID_SHOW_NEW));
        QTest::keyClick(cabinets->tree(), Qt::Key_N, Qt::ControlModifier);
        EXPECT_FALSE(cabinets->commandChecked(CWP_I_09_SelCabinets::ID_SHOW_NEW));
        EXPECT_TRUE(row(cabinets, QStringLiteral("News"))->isHidden());
        // Ctrl+M pops the tools menu up: only the existing class is offered.
        QStringList offered;
        // Replaces the real popup, which would wait for the user. It notes the texts without the
        // shortcut marks, adds whether an entry is grey, and returns 0 for nothing chosen.
        pf::ui::setPopupTracker([&](const pf::ui::Menu &menu, pf::u32, int, int, QWidget *) {
            for (int i = 0; i < menu.count(); ++i)
                if (!menu.itemAt(i)->isSeparator())
                    offered << QString(menu.itemAt(i)->text).remove(QLatin1Char('&'))
                            + ((menu.itemAt(i)->flags & pf::ui::mf::GRAYED) ? QStringLiteral(" (grey)")
                                                                            : QString());
            return pf::u32(0);
        });
        QTest::keyClick(cabinets->tree(), Qt::Key_M, Qt::ControlModifier);
        // The tracker refers to the local list above, so it is removed as soon as the menu has
        // been read.
        pf::ui::setPopupTracker({});
        // New is grey because the new sections are hidden at this point, and moved is grey because
        // the file has none. A class is offered only when it has visible rows to act on.
        EXPECT_EQ(offered,
            QStringList({ QStringLiteral("Select all new (grey)"), QStringLiteral("Unselect all new (grey)"),
                QStringLiteral("Select all existing"), QStringLiteral("Unselect all existing"),
                QStringLiteral("Select all moved (grey)"), QStringLiteral("Unselect all moved (grey)") }));
        // Shows the new sections again, since the commands below act on visible rows only.
        QTest::keyClick(cabinets->tree(), Qt::Key_N, Qt::ControlModifier);
        // The tools menu clears the new sections alone.
        cabinets->OnCommand(CWP_I_Selection::ID_UNSELECT_NEW);
        EXPECT_EQ(CWP_I_09_SelCabinets::stateOf(row(cabinets, QStringLiteral("Site 0"))), 2);
        // The existing section keeps its state while Site 0 next to it in the file goes to 2. The
        // command looked at the class of each row and not only at whether it was visible.
        EXPECT_EQ(CWP_I_09_SelCabinets::stateOf(row(cabinets, QStringLiteral("Kept"))), 7);
        // Space toggles the current row; Ctrl+S chooses every visible one.
        cabinets->tree()->setCurrentItem(row(cabinets, QStringLiteral("Site 0")));
        QTest::keyClick(cabinets->tree(), Qt::Key_Space);
        EXPECT_EQ(CWP_I_09_SelCabinets::stateOf(row(cabinets, QStringLiteral("Site 0"))), 3);
        QTest::keyClick(cabinets->tree(), Qt::Key_S, Qt::ControlModifier);
        // Work is back to 3: with every row below it chosen again, it no longer shows as partly
        // chosen.
        EXPECT_EQ(CWP_I_09_SelCabinets::stateOf(row(cabinets, QStringLiteral("Work"))), 3);
        next(sheet);
        auto *groups = page<CWP_I_11_SelFilterGroups>(sheet);
        ASSERT_TRUE(groups);
        // Both flags off: no row, select and the menu off.
        groups->OnCommand(51215);
        groups->OnCommand(51216);
        EXPECT_TRUE(groups->list()->topLevelItem(0)->isHidden());
        EXPECT_FALSE(groups->commandEnabled(51217));
        // The menu is built here without being shown, and the test owns it. With no row visible,
        // all its commands have to be grey.
        const std::unique_ptr<pf::ui::Menu> menu = groups->MakeToolsMenu();
        ASSERT_EQ(menu->count(), 5) << "no moved class on a list page";
        for (int i = 0; i < menu->count(); ++i)
            EXPECT_TRUE(menu->itemAt(i)->isSeparator() || (menu->itemAt(i)->flags & pf::ui::mf::GRAYED))
                << menu->itemAt(i)->text.toStdString();
        // Switches one of the two flags on again, so the group is visible and the key below has a
        // row to act on.
        groups->OnCommand(51215);
        // Ctrl+D with the focus on the members list deselects the visible group.
        groups->filterList()->setFocus();
        // The key is sent to the list of the group's filters, yet the group itself changes. The
        // page's keys work from whichever of its two lists has the focus.
        QTest::keyClick(groups->filterList(), Qt::Key_D, Qt::ControlModifier);
        EXPECT_EQ(groups->stateOf(0), 2);
    });
}
