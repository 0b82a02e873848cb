// The export wizard as the program runs it, through the manager's command
// and the registered sheet, on a small desktop: the pages each Next and Back
// reach on the novice, library, RSS and OPML roads, the files the finish page
// writes (read back by python3-olefile, python3-feedparser and xmllint), the
// destination page's name rules and refusals, the summary with nothing
// chosen, and the finish page's Close and cancelled states.
// VR_SHOT_DIR=<dir> saves pictures of the summary, destination and finish
// pages.

#include "tests/desktop/content/ContentTestSupport.h"
#include "tests/support/TestDesktopServices.h"
#include "tests/support/WaitFor.h"

#include "desktop/app/DlgProgressPane.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZR_Link.h"
#include "desktop/controls/CtrlDropEdits.h"
#include "desktop/controls/CtrlEditList.h"
#include "desktop/controls/CtrlImageListBox.h"
#include "desktop/controls/MailSender.h"
#include "desktop/controls/WP_PropertySheetEx.h"
#include "desktop/controls/password/CtrlPasswordEdit.h"
#include "desktop/exchange/LibraryFile.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"
#include "desktop/exchange/ui/ExportLaterPages.h"
#include "desktop/exchange/ui/ExportSettingsPage.h"
#include "desktop/exchange/ui/ExportWizardPages.h"
#include "desktop/exchange/ui/ImportRulePages.h"
#include "desktop/exchange/ui/ImportWizardPages.h"
#include "desktop/exchange/ui/TemplateListPages.h"
#include "desktop/looks/KindImageLists.h"
#include "desktop/looks/ZRO_SkinManager.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/search/ZRO_Filter.h"
#include "desktop/search/ZRO_FilterGroup.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "platform/image/Dib.h"
#include "platform/image/ImageList.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "platform/ui/ModalResponder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using Sheet = CWP_PropertySheetEx;

// Runs a program to its end and returns its exit code, or -1 when it cannot start or takes longer
// than 60 seconds. In that case the output string is left as it was. Both output channels are
// joined, so a Python traceback lands in the message of the failed check.
int runTool(const QString &program, const QStringList &args, QString *out)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return -1;
    *out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitCode();
}

// The permission bits of a file, and those a new file of the user gets.
mode_t modeOf(const QString &path)
{
    struct stat st
    {
    };
    // The mask keeps the permission bits and drops the file type. When stat fails the result is
    // mode_t(-1), which has bits outside the mask and so cannot equal what userFileMode returns.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

mode_t userFileMode()
{
    // The mask can be read only by setting another, so it is set to 0 and put back at once. With a
    // mask of 022 the result is 0666 without 022, which is 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A umask that leaves a new file readable by others (unlike the private 0600
// of a temporary file), for the test's life.
struct OpenUmask
{
    // umask returns the former mask while it sets the new one, so this one call both saves and
    // changes. The destructor puts the old mask back, also when a failed assertion leaves the test
    // early.
    mode_t saved = ::umask(022);
    ~OpenUmask() { ::umask(saved); }
};

// The fixture holds a desktop with one cabinet, one drawer and three sections, plus three images
// and three bitmaps, and a manager with the export wizard registered. A test hands runWizard a
// function that presses the sheet's buttons, and checks the pages, the working template and the
// files in the temporary folder. The counts in the tests rest on this content.
class ExportRoads : public contenttest::ContentTest
{
protected:
    void SetUp() override
    {
        ContentTest::SetUp();
        cabinets->setContentServices(&content());
        auto *cab = new CZRO_Cabinet(cabinets);
        cab->SetName(QStringLiteral("Work"), true);
        auto *dr = new CZRO_Drawer(cab);
        dr->SetName(QStringLiteral("News"), true);
        // The two web links become rows 0 and 1 of the drawer and the feed below becomes row 2.
        // The RSS and OPML tests address the rows by these numbers, so the order must stay.
        for (int i = 0; i < 2; ++i) {
            auto *s = new CZRO_Section(dr);
            s->SetName(QStringLiteral("Site %1").arg(i), true);
            s->SetWebLink(
                QStringLiteral("http://127.0.0.1/page%1").arg(i), QString(), QString(), CGuid(), true);
            s->setObjectGuid(CGuid(1));
        }
        // The one section that is a feed: the OPML road shows it and the RSS road hides it.
        auto *feed = new CZRO_Section(dr);
        feed->SetName(QStringLiteral("Feed"), true);
        feed->ShareText(
            QStringLiteral("http://127.0.0.1/feed.xml"), LinkKind::RssFeed, QString(), QString(), CGuid());
        // A braced list in a for loop needs one element type, so the three different pointers are
        // cast to their common base.
        for (CZRO_BaseObject *o : { static_cast<CZRO_BaseObject *>(cab), static_cast<CZRO_BaseObject *>(dr),
                 static_cast<CZRO_BaseObject *>(feed) })
            o->setObjectGuid(CGuid(1));
        images.Create(16, 16, 32, 32, 33, 0, 10);
        QImage small(16, 16, QImage::Format_ARGB32), large(32, 32, QImage::Format_ARGB32),
            bitmap(8, 8, QImage::Format_RGB32);
        small.fill(qRgb(10, 20, 30));
        large.fill(qRgb(10, 20, 30));
        bitmap.fill(qRgb(200, 100, 0));
        // Three of each kind: the picture tests work on rows 0 to 2, and the road test expects
        // exactly three rows on the bitmap page. A failed assertion here keeps the test body from
        // running.
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(images.AddIcon(CGuid(1), small, large, nullptr, false));
            ASSERT_TRUE(bitmaps.AddBitmap(CGuid(1), pf::image::Dib::fromImage(bitmap, 24), nullptr));
        }
        // The desktop gets the addresses of the fixture's own images and bitmaps, so these have to
        // live as long as the manager works with them. The trailing empty entries leave the
        // remaining parts of the desktop unset.
        manager.setDesktop({ cabinets, skins, filters, &images, &bitmaps, {}, {}, {}, {} });
        // Every test starts from the same settings: file type 0 is the export file, mode 0 is the
        // novice road, and instant export is off. Tests that want another road choose it on the
        // wizard's pages or through the command.
        manager.SetExportFileType(0);
        manager.SetExportWizardMode(0);
        manager.SetInstantExportMode(false);
        // A name typed without a folder is placed in the last export folder. With this setting "e"
        // ends up as e.zrx inside the temporary folder and not somewhere in the user's home.
        manager.settings().SetLastExportDirectory(dir.path());
        // runWizardOf cancels a sheet that a test leaves open, and the wizard then asks whether to
        // cancel. This stored Yes lets it close.
        services.recorder.answer(QStringLiteral("Do you really want to cancel"), pf::ui::IDYES);
        RegisterExportWizard(manager, whitePane);
    }
    void TearDown() override
    {
        // The registered sheets and pages are dropped before the objects they work on are deleted.
        // The manager itself is a member and lives on until the fixture is destroyed.
        manager.setSheets({});
        manager.setPagesFactory({});
        // The three managers are plain pointers made with the fixture, so nothing else here frees
        // them. They go before the base's TearDown because the cabinets were given the base's
        // content services in SetUp.
        CZRO_BaseObject::deleteOwned(cabinets);
        CZRO_BaseObject::deleteOwned(skins);
        CZRO_BaseObject::deleteOwned(filters);
        ContentTest::TearDown();
    }

    // The program's progress pane on a run page.
    static ExportProgressPane whitePane(QWidget *page)
    {
        // One pane object fills both members of the returned structure.
        auto *pane = new CDlgProgressPane(page, false);
        pane->setBackgroundColor(Qt::white);
        return ExportProgressPane { pane, pane };
    }
    // Runs the command's wizard; the test drives the sheet and presses its
    // last button itself.
    void runWizard(unsigned command, const std::function<void(Sheet &)> &drive)
    {
        runWizardOf(manager, command, drive);
    }
    // Runs one command on the given manager with a responder in place of the user. The wizard's
    // sheet goes to the drive function, message boxes are answered with Yes, and other dialogs go
    // to otherDialog. The responder is in force until this method returns, so prompts raised in
    // the middle of a drive reach it too.
    void runWizardOf(
        CZRO_ExportImportManager &owner, unsigned command, const std::function<void(Sheet &)> &drive)
    {
        // Set once the sheet has really come up. Without this check a command that opens no wizard
        // would pass, because none of the checks inside the drive function would have run.
        bool driven = false;
        pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
            auto *sheet = dynamic_cast<Sheet *>(request.dialog);
            // The progress pane's question whether to stop: Yes.
            if (request.kind == pf::ui::ModalRequest::Kind::MessageBox) {
                // The texts are kept so that a test can count the questions; the cancel test
                // expects exactly one.
                boxes << request.text;
                return int(pf::ui::IDYES);
            }
            // A dialog nobody has prepared an answer for gets 0 as its result.
            if (!sheet)
                return otherDialog ? otherDialog(request.dialog) : 0;
            driven = true;
            drive(*sheet);
            // A failed ASSERT inside the drive function leaves just that function, with the sheet
            // still open. Cancel then ends the wizard, so the command returns and the failure is
            // reported. Tests that stop halfway along a road rely on this as well.
            if (sheet->isVisible())
                sheet->PressButton(Sheet::IDCANCEL);
            return sheet->result();
        });
        ASSERT_TRUE(owner.RunCommand(command, 0));
        EXPECT_TRUE(driven);
    }
    // Gives the id of the page now shown, the value the tests compare with the ExportPage and
    // ImportPage names.
    static int at(Sheet &sheet) { return sheet.GetActivePage()->pageId(); }
    static void next(Sheet &sheet) { sheet.PressButton(Sheet::ID_WIZNEXT); }
    static void back(Sheet &sheet) { sheet.PressButton(Sheet::ID_WIZBACK); }
    // Controls carry their number as object name, so 5306 is found as "5306". The search covers
    // the active page alone and yields null when the number or the type does not fit. Buttons of
    // the sheet itself have to be looked up on the sheet.
    template <typename T> static T *child(Sheet &sheet, int id)
    {
        return sheet.GetActivePage()->findChild<T *>(QString::number(id));
    }
    static void shot(Sheet &sheet, const char *name)
    {
        // Without the variable no picture is taken, so an ordinary run writes none of these files.
        const QByteArray dir = qgetenv("VR_SHOT_DIR");
        if (dir.isEmpty())
            return;
        // Pending layout and paint events are handled first, otherwise the picture could show the
        // page half laid out.
        QApplication::processEvents();
        sheet.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name));
    }
    // Types the name into the destination page's box.
    static void typeName(Sheet &sheet, int boxId, const QString &name)
    {
        // The box is looked up anew on the active page, so the call works only while the
        // destination page is shown. The number is 5306 for export and library files and 2424 for
        // RSS and OPML.
        auto *box = child<QComboBox>(sheet, boxId);
        ASSERT_TRUE(box);
        box->setEditText(name);
        // Whatever the page has queued in answer to the new text runs here, before the caller
        // presses Next or reads the buttons.
        QApplication::processEvents();
    }
    // Presses Finish and waits for the run's end.
    static void finish(Sheet &sheet)
    {
        // The cast doubles as a check that the wizard has really reached the finish page before
        // the button is pressed.
        auto *page = dynamic_cast<CWP_E_17_Finish *>(sheet.GetActivePage());
        ASSERT_TRUE(page);
        sheet.PressButton(Sheet::ID_WIZFINISH);
        // Both conditions are awaited, so a page whose run has not begun does not count as
        // finished. A timeout is a fatal failure, but it leaves this helper alone and the caller
        // goes on.
        ASSERT_TRUE(vrtest::waitUntil([&] { return page->done() && !page->running(); }));
    }
    // The novice road from the welcome page to Finish: every cabinet chosen,
    // the file named "e".
    static void walkToFinish(Sheet &sheet)
    {
        // Four presses lead from Start over the file type, the wizard mode and the template to the
        // cabinets.
        for (int i = 0; i < 4; ++i)
            next(sheet);
        ASSERT_EQ(at(sheet), ExportPage::SelCabinets);
        chooseAll(sheet);
        // Nine presses are enough on the fixture's desktop. The limit of 12 turns a road that
        // never arrives into a failed assertion below instead of an endless loop.
        for (int i = 0; i < 12 && at(sheet) != ExportPage::DestFile; ++i)
            next(sheet);
        ASSERT_EQ(at(sheet), ExportPage::DestFile);
        // Becomes e.zrx in the last export folder, the path that the cancelled and the failed run
        // look for.
        typeName(sheet, 5306, QStringLiteral("e"));
        next(sheet);
    }
    // Selects every row of the cabinet or section page.
    static void chooseAll(Sheet &sheet)
    {
        // The section page of the RSS, OPML and library roads passes this cast too, so one helper
        // serves both kinds of page. The choice is needed to get on: a summary with nothing chosen
        // has no Next.
        auto *page = dynamic_cast<CWP_E_04_SelCabinets *>(sheet.GetActivePage());
        ASSERT_TRUE(page);
        page->SelectAll(true);
    }
    // The status label is on the finish page, so this may be called only while that page is
    // active; elsewhere the lookup gives null.
    static QString status(Sheet &sheet) { return child<QLabel>(sheet, CWP_E_17_Finish::IDC_STATUS)->text(); }
    // The last page just reached, with whatever the page before queued run:
    // Finish shows and can be pressed, Next is gone.
    static void expectFinishOffered(Sheet &sheet)
    {
        QApplication::processEvents();
        // The buttons belong to the sheet and not to the page, so child() would not find them.
        auto *finishButton = sheet.findChild<QPushButton *>(QString::number(Sheet::ID_WIZFINISH));
        auto *nextButton = sheet.findChild<QPushButton *>(QString::number(Sheet::ID_WIZNEXT));
        ASSERT_TRUE(finishButton && nextButton);
        // Exact equality, so a Next flag left over from the page before fails here. The widgets
        // are checked as well, since the flags could be right while the buttons on the screen are
        // not.
        EXPECT_EQ(sheet.wizButtons(), Sheet::PSWIZB_BACK | Sheet::PSWIZB_FINISH);
        EXPECT_TRUE(finishButton->isVisibleTo(&sheet) && finishButton->isEnabled());
        EXPECT_FALSE(nextButton->isVisibleTo(&sheet));
    }

    // Declared before the manager, which takes it in its constructor. Members are destroyed in
    // reverse order, so the manager is gone before its services are.
    TestDesktopServices services;
    CZRO_ExportImportManager manager { services };
    // These three are made with the fixture and freed in TearDown, not by a destructor of the
    // fixture.
    CZRO_CabinetManager *cabinets = new CZRO_CabinetManager(vrtest::unpromptedServices());
    CZRO_SkinManager *skins = new CZRO_SkinManager(vrtest::unpromptedServices());
    CZRO_FilterManager *filters = new CZRO_FilterManager(vrtest::unpromptedServices());
    CZR_Images images;
    CZR_BMPManager bitmaps { vrtest::unpromptedServices() };
    // Each test gets its own folder, removed with the fixture, so files of one test cannot be
    // found by the next.
    QTemporaryDir dir;
    // The message box texts that runWizardOf has answered, in the order they came.
    QStringList boxes;
    // Answers a dialog other than the wizard (the template properties).
    std::function<int(QDialog *)> otherDialog;
};

// Writes the manager's record into memory and returns the bytes. The archive is closed before the
// file gives its bytes away, so nothing it may still hold back is lost.
QByteArray stored(CZRO_ExportImportManager &m)
{
    pf::MemFile file;
    pf::Archive ar(&file, pf::Archive::store);
    m.Serialize(ar);
    ar.Close();
    return file.Detach();
}

// The counterpart of stored(): the same Serialize call, this time with a loading archive, fills
// the given manager from the bytes.
void load(CZRO_ExportImportManager &m, const QByteArray &bytes)
{
    pf::MemFile file;
    file.Attach(bytes);
    pf::Archive ar(&file, pf::Archive::load);
    m.Serialize(ar);
}

} // namespace

TEST_F(ExportRoads, TheNoviceRoadWritesAnExportFileThatOlefileLists)
{
    // With a mask of 022 a new file of the user has mode 0644. A file that kept the private 0600
    // of a temporary file would differ, so the mode check after the run has something to tell
    // apart.
    const OpenUmask umask;
    const unsigned kBackNext = Sheet::PSWIZB_BACK | Sheet::PSWIZB_NEXT;
    runWizard(ExchangeCommand::ExportWizard, [&](Sheet &sheet) {
        // Collects the id of the first page and of the page after each Next; the whole list is
        // compared with the expected road in one go.
        QList<int> road { at(sheet) };
        next(sheet); // the file type, export file chosen
        road << at(sheet);
        next(sheet);
        road << at(sheet);
        next(sheet);
        road << at(sheet);
        next(sheet);
        road << at(sheet);
        chooseAll(sheet);
        // Five pages are recorded so far and nine presses remain to the destination page, which
        // gives the fourteen ids expected below. A longer road would stop short and fail the
        // comparison.
        for (int i = 0; i < 9 && at(sheet) != ExportPage::DestFile; ++i) {
            if (at(sheet) == ExportPage::SelImages) {
                shot(sheet, "export-images.png");
                // The long text of the box wraps inside the page, and a click
                // on it is a click on the box.
                QWidget *page = sheet.GetActivePage();
                auto *used = child<QCheckBox>(sheet, CWP_E_09_SelImages::IDC_USED);
                ASSERT_TRUE(used);
                QLabel *text = nullptr;
                // The text of the check box is a separate label. It is recognised by its buddy,
                // the control a label passes its shortcut on to.
                for (QLabel *label : page->findChildren<QLabel *>())
                    if (label->buddy() == used)
                        text = label;
                ASSERT_TRUE(text);
                EXPECT_TRUE(text->text().startsWith(QStringLiteral("&Export all images")));
                // The label's right edge, converted to page coordinates, must not lie beyond the
                // page; a text that did not wrap would stick out.
                EXPECT_LE(text->mapTo(page, QPoint(text->width(), 0)).x(), page->width());
                const bool was = used->isChecked();
                // The first click must change the box and the second must bring it back, which
                // also leaves the choice as it was for the rest of the road.
                QTest::mouseClick(text, Qt::LeftButton);
                EXPECT_NE(used->isChecked(), was);
                QTest::mouseClick(text, Qt::LeftButton);
                EXPECT_EQ(used->isChecked(), was);
            }
            if (at(sheet) == ExportPage::ExpTotal) {
                auto *list = child<QTreeWidget>(sheet, CWP_E_11_ExpTotal::IDC_LIST);
                ASSERT_EQ(list->topLevelItemCount(), 8) << "every kind of an export file";
                EXPECT_EQ(list->topLevelItem(2)->text(0), QStringLiteral("Sections"));
                // Column 2 is the number of chosen objects: the two sites and the feed.
                EXPECT_EQ(list->topLevelItem(2)->text(2), QStringLiteral("3"));
                // Each row shows its kind's picture of the object-kind list.
                const pf::image::ImageList *kinds = KindImageList(true);
                ASSERT_TRUE(kinds);
                for (const auto &[row, image] :
                    { std::pair { 0, 13 }, std::pair { 2, 19 }, std::pair { 3, 16 } })
                    EXPECT_EQ(list->topLevelItem(row)->icon(0).pixmap(16, 16).toImage().convertToFormat(
                                  QImage::Format_ARGB32),
                        kinds->icon(image).convertToFormat(QImage::Format_ARGB32))
                        << row;
                EXPECT_FALSE(child<QLabel>(sheet, CWP_E_11_ExpTotal::IDC_NOTHING)->isVisible());
                // The counts keep 100 pixels each, centred; the name takes
                // the rest at every width.
                const QSize size = sheet.size();
                // Checked at the present width and 240 pixels wider. The two count columns take
                // 200 pixels together, so with a viewport of 500 the name column must be 300.
                for (const int wider : { 0, 240 }) {
                    SCOPED_TRACE(wider);
                    sheet.resize(size.width() + wider, size.height());
                    // A resize reaches the columns through events, so the width is awaited and not
                    // read at once. The other two columns are compared after that wait.
                    EXPECT_TRUE(QTest::qWaitFor([&] {
                        return list->columnWidth(0) == list->viewport()->width() - 200;
                    })) << list->columnWidth(0)
                        << " in " << list->viewport()->width();
                    EXPECT_EQ(list->columnWidth(1), 100);
                    EXPECT_EQ(list->columnWidth(2), 100);
                }
                EXPECT_EQ(list->headerItem()->textAlignment(2), int(Qt::AlignCenter));
                // The former size is restored before the picture is taken and before the next
                // pages are shown.
                sheet.resize(size);
                shot(sheet, "export-summary.png");
            }
            // The cabinet page reached from the template page still has no Back.
            if (at(sheet) != ExportPage::SelCabinets) {
                EXPECT_EQ(sheet.wizButtons() & kBackNext, kBackNext) << at(sheet);
            }
            next(sheet);
            road << at(sheet);
        }
        // The page of the filter groups is missing from the road because the fixture's desktop has
        // no filter group of its own.
        const QList<int> expected { ExportPage::Start, ExportPage::SelFileType, ExportPage::SelWizardMode,
            ExportPage::SelTemplate, ExportPage::SelCabinets, ExportPage::SelSkins, ExportPage::SelFilters,
            ExportPage::SelImages, ExportPage::SelBitmaps, ExportPage::ExpTotal, ExportPage::DestFileList,
            ExportPage::AskSaveTemplate, ExportPage::AskShowExpert, ExportPage::DestFile };
        EXPECT_EQ(road, expected);
        // Back from the destination returns to the question; nothing asked.
        back(sheet);
        EXPECT_EQ(at(sheet), ExportPage::AskShowExpert);
        next(sheet);
        ASSERT_EQ(at(sheet), ExportPage::DestFile);
        EXPECT_FALSE(child<QCheckBox>(sheet, CWP_E_16_Dest::IDC_LIST_OPTION)->isEnabled())
            << "no list, no list option";
        // Saving to a file is on from the start, so typing a name is all that the page needs here.
        EXPECT_TRUE(child<QCheckBox>(sheet, 5307)->isChecked());
        // An absolute path with the extension of a library file. The folder is kept and .tmx
        // becomes .zrx, so the export goes to backup.zrx.
        typeName(sheet, 5306, dir.filePath(QStringLiteral("backup.tmx")));
        shot(sheet, "export-destination.png");
        next(sheet);
        ASSERT_EQ(at(sheet), ExportPage::Finish);
        const QString path = dir.filePath(QStringLiteral("backup.zrx"));
        EXPECT_EQ(manager.workingExportTemplate().exportPath, path) << "the other kind's extension replaced";
        EXPECT_EQ(child<QLabel>(sheet, CWP_E_17_Finish::IDC_TASK)->text(),
            QStringLiteral("Store the export file at:\n%1.").arg(path));
        expectFinishOffered(sheet);
        shot(sheet, "export-last-page.png");
        finish(sheet);
        EXPECT_TRUE(status(sheet).startsWith(QStringLiteral("Exported data written successfully!")))
            << status(sheet).toStdString();
        // The button with Finish's id stays in place after the run but now reads Close, and the
        // next press has to end the wizard instead of exporting again.
        auto *close = sheet.findChild<QPushButton *>(QString::number(Sheet::ID_WIZFINISH));
        EXPECT_EQ(close->text(), QStringLiteral("Close"));
        EXPECT_FALSE(sheet.findChild<QPushButton *>(QString::number(Sheet::IDCANCEL))->isEnabled());
        shot(sheet, "export-finish.png");
        // The file's time is taken before Close is pressed. Were the export run a second time, the
        // file would be written again and the time could change.
        const QDateTime written = QFileInfo(path).lastModified();
        sheet.PressButton(Sheet::ID_WIZFINISH);
        EXPECT_FALSE(sheet.isVisible()) << "Close ends the wizard";
        EXPECT_EQ(QFileInfo(path).lastModified(), written) << "no second run";
    });
    const QString path = dir.filePath(QStringLiteral("backup.zrx"));
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(modeOf(path), userFileMode());
    // Position 0 of the history holds the path just written.
    EXPECT_EQ(manager.settings().exportHistory().value(0), path);
    QString out;
    // In each stream whose name starts with ZR the last four bytes are the little-endian sum of
    // the bytes before them, cut to 32 bits. The info stream begins with a length byte, that many
    // bytes of text, and eight 32-bit counts. With a length of 4 the counts are bytes 5 to 36. The
    // first three must be one cabinet, one drawer and three sections.
    const QString script = QStringLiteral(R"(
import sys, struct, olefile
o = olefile.OleFileIO(sys.argv[1])
names = sorted('/'.join(e) for e in o.listdir())
assert 'ZR Portals' in names and 'ZR Export Info' in names and 'ZR_ExportTemplate' in names, names
for n in names:
    if n.startswith('ZR'):
        d = o.openstream(n).read()
        assert (sum(d[:-4]) & 0xffffffff) == struct.unpack('<I', d[-4:])[0], n
info = o.openstream('ZR Export Info').read()[:-4]
n = info[0]
counts = struct.unpack('<8i', info[1 + n:1 + n + 32])
assert counts[:3] == (1, 1, 3), counts
print('ok')
)");
    // With -c the path after the script becomes its first argument. A failed Python assert gives
    // exit code 1, and its message comes back in the output string.
    EXPECT_EQ(runTool(QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), script, path }, &out), 0)
        << out.toStdString();
}

TEST_F(ExportRoads, ExportToRssWritesAFeedThatFeedparserReads)
{
    // Needed for the same reason as on the novice road: the feed's mode is compared with that of
    // an ordinary new file.
    const OpenUmask umask;
    runWizard(ExchangeCommand::ExportToRss, [&](Sheet &sheet) {
        ASSERT_EQ(at(sheet), ExportPage::SelCabinetsURL) << "the short road starts at the sections";
        // The first page of the short road has nothing before it, so Next stands alone.
        EXPECT_EQ(sheet.wizButtons(), Sheet::PSWIZB_NEXT);
        auto *tree = child<QTreeWidget>(sheet, CWP_E_04a_SelCabinetsURL::IDC_TREE);
        ASSERT_TRUE(tree);
        EXPECT_FALSE(sheet.GetActivePage()->findChild<QWidget *>(
            QString::number(CWP_E_04a_SelCabinetsURL::ID_INTERNET)))
            << "no kind toggles for RSS";
        QTreeWidgetItem *drawer = tree->topLevelItem(0)->child(0);
        // All three sections are in the tree. The feed is hidden and not left out, so the row
        // numbers stay the same as on the OPML road.
        ASSERT_EQ(drawer->childCount(), 3);
        EXPECT_FALSE(drawer->child(0)->isHidden());
        EXPECT_EQ(drawer->child(0)->text(1), QStringLiteral("http://127.0.0.1/page0"));
        EXPECT_TRUE(drawer->child(2)->isHidden()) << "feeds are not RSS items";
        // The hidden feed is not chosen along with the rest: the summary after this counts 2 and
        // not 3.
        chooseAll(sheet);
        next(sheet);
        ASSERT_EQ(at(sheet), ExportPage::ExpTotal);
        auto *list = child<QTreeWidget>(sheet, CWP_E_11_ExpTotal::IDC_LIST);
        // An RSS file holds a single kind of object, so the summary has one row where the export
        // file has eight.
        ASSERT_EQ(list->topLevelItemCount(), 1);
        EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("2"));
        next(sheet);
        ASSERT_EQ(at(sheet), ExportPage::RssHeader);
        EXPECT_EQ(sheet.wizButtons(), Sheet::PSWIZB_BACK) << "the three starred fields first";
        // Filled in one after the other, with the buttons read in between: after two of the three
        // texts Next must still be missing, after the third it is there.
        child<QLineEdit>(sheet, CWP_E_15a_RSSHeader::IDC_TITLE)->setText(QStringLiteral("My links"));
        child<QLineEdit>(sheet, CWP_E_15a_RSSHeader::IDC_LINK)->setText(QStringLiteral("http://127.0.0.1/"));
        EXPECT_EQ(sheet.wizButtons(), Sheet::PSWIZB_BACK);
        child<QLineEdit>(sheet, CWP_E_15a_RSSHeader::IDC_DESCRIPTION)->setText(QStringLiteral("Sites"));
        EXPECT_EQ(sheet.wizButtons(), Sheet::PSWIZB_BACK | Sheet::PSWIZB_NEXT);
        next(sheet);
        ASSERT_EQ(at(sheet), ExportPage::DestRssFile);
        // The extension is compared without regard to case and the typed spelling is kept. The
        // name has no folder, so it goes to the last export folder.
        typeName(sheet, 2424, QStringLiteral("news.XML"));
        next(sheet);
        ASSERT_EQ(at(sheet), ExportPage::Finish);
        EXPECT_EQ(manager.workingExportTemplate().exportPath, dir.filePath(QStringLiteral("news.XML")))
            << "an upper-case XML is the page's own extension";
        expectFinishOffered(sheet);
        shot(sheet, "rss-last-page.png");
        finish(sheet);
        EXPECT_TRUE(status(sheet).startsWith(QStringLiteral("Exported data written successfully!")));
        sheet.PressButton(Sheet::ID_WIZFINISH);
    });
    // The novice road's type was set in SetUp. The RSS command must not leave its own type behind,
    // or the next plain export would start as RSS.
    EXPECT_EQ(manager.settings().exportFileType(), 0) << "the command's type is for its run only";
    EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("news.XML"))), userFileMode())
        << "the feed is made as any new file of the user's";
    QString out;
    // feedparser sets bozo when a feed is not well formed, and the reason is then printed. The
    // title is the one typed on the header page, and the links must be exactly the two web pages,
    // without the feed section.
    const QString script = QStringLiteral(R"(
import sys, feedparser
f = feedparser.parse(sys.argv[1])
assert not f.bozo, f.bozo_exception
assert f.feed.title == 'My links', f.feed
links = sorted(e.link for e in f.entries)
assert links == ['http://127.0.0.1/page0', 'http://127.0.0.1/page1'], links
print('ok')
)");
    EXPECT_EQ(runTool(QStringLiteral("/usr/bin/python3"),
                  { QStringLiteral("-c"), script, dir.filePath(QStringLiteral("news.XML")) }, &out),
        0)
        << out.toStdString();
}

TEST_F(ExportRoads, ExportToOpmlWritesOnlyFeedsAndXmllintAcceptsIt)
{
    runWizard(ExchangeCommand::ExportToOpml, [&](Sheet &sheet) {
        ASSERT_EQ(at(sheet), ExportPage::SelCabinetsURL);
        auto *tree = child<QTreeWidget>(sheet, CWP_E_04a_SelCabinetsURL::IDC_TREE);
        QTreeWidgetItem *drawer = tree->topLevelItem(0)->child(0);
        // The mirror image of the RSS road: the web links are hidden and the feed is shown, again
        // with unchanged row numbers.
        EXPECT_TRUE(drawer->child(0)->isHidden()) << "web links are no OPML outlines";
        EXPECT_FALSE(drawer->child(2)->isHidden());
        chooseAll(sheet);
        next(sheet);
        ASSERT_EQ(at(sheet), ExportPage::ExpTotal);
        // OPML has no channel header, so the summary is followed directly by the destination page.
        next(sheet);
        ASSERT_EQ(at(sheet), ExportPage::DestRssFile);
        typeName(sheet, 2424, QStringLiteral("list.xml"));
        next(sheet);
        ASSERT_EQ(at(sheet), ExportPage::Finish);
        // The corrected name is read from the box, which can be seen only by going back to the
        // destination page. Next then leads to Finish with list.opml as the target.
        back(sheet);
        EXPECT_EQ(child<QComboBox>(sheet, 2424)->currentText(), QStringLiteral("list.opml"))
            << "the RSS extension made the OPML one";
        next(sheet);
        finish(sheet);
        sheet.PressButton(Sheet::ID_WIZFINISH);
    });
    const QString path = dir.filePath(QStringLiteral("list.opml"));
    QString out;
    // With --noout xmllint prints nothing but errors. Exit code 0 says the file is well-formed
    // XML; what it contains is checked on the raw bytes afterwards.
    EXPECT_EQ(runTool(QStringLiteral("xmllint"), { QStringLiteral("--noout"), path }, &out), 0)
        << out.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The address of the feed must be in the file. A web link that slipped through would show up
    // as "page0".
    EXPECT_TRUE(text.contains("http://127.0.0.1/feed.xml"));
    EXPECT_FALSE(text.contains("page0"));
}

TEST_F(ExportRoads, ALibraryFileIsProtectedByAPasswordTheRulesAccept)
{
    runWizard(ExchangeCommand::ExportWizard, [&](Sheet &sheet) {
        next(sheet);
        // Row 1 is the library file. This type skips the pages for wizard mode and template, and
        // the next page is already the choice of sections.
        child<QListWidget>(sheet, CWP_E_01a_SelFileType::IDC_LIST)->setCurrentRow(1);
        next(sheet);
        ASSERT_EQ(at(sheet), ExportPage::SelCabinetsURL);
        chooseAll(sheet);
        next(sheet);
        ASSERT_EQ(at(sheet), ExportPage::ExpTotal);
        EXPECT_EQ(child<QTreeWidget>(sheet, CWP_E_11_ExpTotal::IDC_LIST)->topLevelItemCount(), 3)
            << "cabinets, drawers and sections";
        next(sheet);
        ASSERT_EQ(at(sheet), ExportPage::DestLibFile);
        typeName(sheet, 5306, QStringLiteral("books"));
        // click() also sends the clicked signal, as a user's press does, while setChecked() would
        // change the box without it.
        child<QCheckBox>(sheet, CWP_E_16_Dest::IDC_PROTECT)->click();
        // Both boxes get the same text, so the refusal below comes from the length and not from
        // two passwords that differ.
        for (int id : { CWP_E_16_Dest::IDC_PASSWORD, CWP_E_16_Dest::IDC_CONFIRM })
            child<CCtrlPasswordEdit>(sheet, id)->SetPassword(QStringLiteral("abcd"));
        next(sheet);
        EXPECT_EQ(at(sheet), ExportPage::DestLibFile) << "four characters are refused";
        // One character more than before is enough: five are accepted.
        for (int id : { CWP_E_16_Dest::IDC_PASSWORD, CWP_E_16_Dest::IDC_CONFIRM })
            child<CCtrlPasswordEdit>(sheet, id)->SetPassword(QStringLiteral("abcde"));
        next(sheet);
        ASSERT_EQ(at(sheet), ExportPage::Finish);
        finish(sheet);
        EXPECT_TRUE(status(sheet).startsWith(QStringLiteral("Exported data written successfully!")));
        sheet.PressButton(Sheet::ID_WIZFINISH);
    });
    const QString path = dir.filePath(QStringLiteral("books.tmx"));
    // Opens the written file anew with a given password. An empty password makes the asker return
    // false, as if the prompt had been cancelled, and Load then reports -9. A result of 0 means
    // that the file was read.
    auto load = [&](const QString &password) {
        CLibraryFile file;
        file.setPasswordAsker([&](const QString &, QString *out) {
            *out = password;
            return !password.isEmpty();
        });
        return file.Load(path, nullptr, false);
    };
    EXPECT_EQ(load(QStringLiteral("abcde")), 0);
    // This second half keeps the first honest: a file written without protection would open here
    // as well.
    EXPECT_EQ(load(QString()), -9) << "a protected file does not open without its password";
}

TEST_F(ExportRoads, TheDestinationPageMendsNamesAndRefusesBadOnes)
{
    QTemporaryDir other;
    const struct
    {
        unsigned command;
        const char *typed;
        bool save, mail;
        // A positive number is the text id of the prompt that must come up. With -1 there is no
        // prompt at all; the page simply does not offer Next.
        int refusedWith; // 0: accepted
        const char *stored; // relative to the folder
    } cases[] = {
        { ExchangeCommand::ExportToRss, "a.zrx", true, false, 0, "a.xml" },
        { ExchangeCommand::ExportToRss, "b.opml", true, false, 0, "b.xml" },
        { ExchangeCommand::ExportToOpml, "c.OPML", true, false, 0, "c.OPML" },
        { ExchangeCommand::ExportToRss, "missing/d.xml", true, false, 52505, nullptr },
        { ExchangeCommand::ExportToRss, "e?f", false, true, 52602, nullptr },
        { ExchangeCommand::ExportToRss, "", true, false, -1, nullptr },
    };
    for (const auto &c : cases) {
        // The recorder serves the whole table, so each case starts with a clean set of answers.
        // The Yes to the cancel question has to be stored again, because every case leaves its
        // wizard open and runWizardOf cancels it.
        services.recorder.clearAnswers();
        services.recorder.answer(QStringLiteral("Do you really want to cancel"), pf::ui::IDYES);
        runWizard(c.command, [&](Sheet &sheet) {
            chooseAll(sheet);
            // The first press reaches the summary, the second the header page for RSS or the
            // destination page for OPML.
            next(sheet);
            next(sheet);
            if (at(sheet) == ExportPage::RssHeader) {
                // Any text will do here; the three fields must merely not be empty for Next to be
                // offered.
                for (int id : { CWP_E_15a_RSSHeader::IDC_TITLE, CWP_E_15a_RSSHeader::IDC_LINK,
                         CWP_E_15a_RSSHeader::IDC_DESCRIPTION })
                    child<QLineEdit>(sheet, id)->setText(QStringLiteral("x"));
                next(sheet);
            }
            ASSERT_EQ(at(sheet), ExportPage::DestRssFile);
            child<QCheckBox>(sheet, 2421)->setChecked(c.save);
            child<QCheckBox>(sheet, 2422)->setChecked(c.mail);
            // setChecked does not send clicked, the signal of a user's press, so it is sent by
            // hand. For "e?f" this leaves saving off and mailing on, and the name is then judged
            // as that of an attachment.
            emit child<QCheckBox>(sheet, 2422)->clicked(c.mail);
            typeName(sheet, 2424, QString::fromLatin1(c.typed));
            // Counted before Next, so prompts from earlier in the run cannot pass for the refusal
            // expected now.
            const int asked = int(services.recorder.asked.size());
            next(sheet);
            // An accepted name is checked by its full path. "a.zrx" on the RSS road becomes a.xml
            // in the export folder, and "c.OPML" keeps its capitals because the extension already
            // fits.
            if (c.refusedWith == 0) {
                EXPECT_EQ(at(sheet), ExportPage::Finish) << c.typed;
                EXPECT_EQ(
                    manager.workingExportTemplate().exportPath, dir.filePath(QString::fromLatin1(c.stored)));
            } else {
                EXPECT_EQ(at(sheet), ExportPage::DestRssFile) << c.typed;
                if (c.refusedWith > 0) {
                    ASSERT_GT(int(services.recorder.asked.size()), asked) << c.typed;
                    EXPECT_EQ(services.recorder.asked.last().prompt.textId, c.refusedWith) << c.typed;
                } else {
                    EXPECT_EQ(sheet.wizButtons(), Sheet::PSWIZB_BACK) << "no name, no Next";
                }
            }
            // Going back must work with a bad name still in the box, without the prompt that Next
            // brings up. Accepted cases are already on the finish page and press nothing here.
            const int before = int(services.recorder.asked.size());
            if (at(sheet) == ExportPage::DestRssFile)
                back(sheet);
            EXPECT_EQ(int(services.recorder.asked.size()), before) << "Back asks nothing";
        });
    }
}

TEST_F(ExportRoads, ASummaryWithNothingChosenOffersOnlyBack)
{
    runWizard(ExchangeCommand::ExportToRss, [&](Sheet &sheet) {
        // Nothing has been chosen on the section page, yet Next still leads to the summary; it is
        // the summary that stops the road.
        next(sheet);
        ASSERT_EQ(at(sheet), ExportPage::ExpTotal);
        EXPECT_TRUE(child<QLabel>(sheet, CWP_E_11_ExpTotal::IDC_NOTHING)->isVisible());
        EXPECT_TRUE(child<QLabel>(sheet, CWP_E_11_ExpTotal::IDC_GO_BACK)->isVisible());
        EXPECT_EQ(sheet.wizButtons(), Sheet::PSWIZB_BACK);
        // A kind with nothing chosen has a blank count and not "0".
        EXPECT_TRUE(
            child<QTreeWidget>(sheet, CWP_E_11_ExpTotal::IDC_LIST)->topLevelItem(0)->text(2).isEmpty());
        // The press is sent although the button is not offered; the sheet has to stay where it is.
        next(sheet);
        EXPECT_EQ(at(sheet), ExportPage::ExpTotal);
        back(sheet);
        EXPECT_EQ(at(sheet), ExportPage::SelCabinetsURL);
    });
}

TEST_F(ExportRoads, ACancelDuringTheRunKeepsTheWizardAndBackLeadsToAnotherTry)
{
    const QString path = dir.filePath(QStringLiteral("e.zrx"));
    runWizard(ExchangeCommand::ExportWizard, [&](Sheet &sheet) {
        // An ASSERT inside the helper leaves the helper alone. This wrapper notices it and stops
        // the drive function too, so the rest does not run on the wrong page.
        ASSERT_NO_FATAL_FAILURE(walkToFinish(sheet));
        auto *page = dynamic_cast<CWP_E_17_Finish *>(sheet.GetActivePage());
        ASSERT_TRUE(page);
        // Cancel pressed as soon as the run lets events through.
        bool pressedWhileRunning = false;
        // The press starts the run and returns before it is over. The timer set right after it
        // fires when events are handled next, which is while the run is still going on.
        sheet.PressButton(Sheet::ID_WIZFINISH);
        // The timer is bound to the sheet, so it cannot fire once the sheet is gone. The locals it
        // refers to are kept alive by the wait below.
        QTimer::singleShot(0, &sheet, [&] {
            pressedWhileRunning = page->running();
            sheet.PressButton(Sheet::IDCANCEL);
        });
        ASSERT_TRUE(vrtest::waitUntil([&] { return page->done() && !page->running(); }));
        // Had the run been over before the timer fired, the press would have met a finished page,
        // and the checks below would be about something else.
        ASSERT_TRUE(pressedWhileRunning);
        EXPECT_EQ(boxes.size(), 1) << "the pane asks once whether to stop";
        EXPECT_TRUE(sheet.isVisible()) << "Cancel during the run keeps the wizard";
        EXPECT_TRUE(status(sheet).startsWith(QStringLiteral("Export canceled!")))
            << status(sheet).toStdString();
        // Finish stays visible but cannot be pressed; Back is the way to a new try.
        EXPECT_EQ(sheet.wizButtons(), Sheet::PSWIZB_BACK | Sheet::PSWIZB_DISABLEDFINISH);
        // A cancelled run leaves no partly written file under the chosen name.
        EXPECT_FALSE(QFileInfo::exists(path));
        back(sheet);
        EXPECT_EQ(at(sheet), ExportPage::DestFile);
        next(sheet);
        EXPECT_EQ(at(sheet), ExportPage::Finish);
        // Coming from the destination page again gives the finish page a usable Finish, so the
        // earlier cancelled state does not stick.
        EXPECT_EQ(sheet.wizButtons(), Sheet::PSWIZB_BACK | Sheet::PSWIZB_FINISH);
        finish(sheet);
        EXPECT_TRUE(status(sheet).startsWith(QStringLiteral("Exported data written successfully!")));
        sheet.PressButton(Sheet::ID_WIZFINISH);
    });
    EXPECT_TRUE(QFileInfo::exists(path));
}

// A run that cannot write its file says so on the finish page and offers
// Back; once the way is free again the same wizard writes it.
TEST_F(ExportRoads, AFailedRunSaysSoAndBackLeadsToAnotherTry)
{
    const QString path = dir.filePath(QStringLiteral("e.zrx"));
    // Prompts without a stored answer get OK, so whatever the failed write reports is acknowledged
    // and the run can end.
    services.recorder.fallback = [](const pf::UserPrompt &, bool *) { return int(pf::ui::IDOK); };
    runWizard(ExchangeCommand::ExportWizard, [&](Sheet &sheet) {
        ASSERT_NO_FATAL_FAILURE(walkToFinish(sheet));
        ASSERT_EQ(at(sheet), ExportPage::Finish);
        // A folder takes the file's name between the destination page and Finish.
        ASSERT_TRUE(QDir().mkpath(path));
        // A folder in the way makes the write fail for every user. Taking away write permission
        // would not, since root is not held up by it.
        finish(sheet);
        EXPECT_TRUE(status(sheet).startsWith(QStringLiteral("Export failure!")))
            << status(sheet).toStdString();
        EXPECT_EQ(sheet.wizButtons(), Sheet::PSWIZB_BACK | Sheet::PSWIZB_DISABLEDFINISH);
        EXPECT_TRUE(sheet.isVisible()) << "a failed run keeps the wizard";
        // The text that says where the file will be stored would be untrue now, so the label must
        // be empty.
        EXPECT_TRUE(child<QLabel>(sheet, CWP_E_17_Finish::IDC_TASK)->text().isEmpty());
        // The obstacle is removed before the way back, so the second run finds the name free.
        ASSERT_TRUE(QDir(path).removeRecursively());
        back(sheet);
        EXPECT_EQ(at(sheet), ExportPage::DestFile);
        next(sheet);
        EXPECT_EQ(at(sheet), ExportPage::Finish);
        finish(sheet);
        EXPECT_TRUE(status(sheet).startsWith(QStringLiteral("Exported data written successfully!")))
            << status(sheet).toStdString();
        sheet.PressButton(Sheet::ID_WIZFINISH);
    });
    // isFile and not just exists, because the folder that stood in the way would satisfy the
    // latter.
    EXPECT_TRUE(QFileInfo(path).isFile());
}

TEST_F(ExportRoads, PicturesInUseKeepTheirYellowBoxWhateverIsClicked)
{
    runWizard(ExchangeCommand::ExportWizard, [&](Sheet &sheet) {
        // The page lies seven presses from the start on this desktop; the limit just keeps a wrong
        // road from looping for ever.
        for (int i = 0; i < 20 && at(sheet) != ExportPage::SelImages; ++i)
            next(sheet);
        ASSERT_EQ(at(sheet), ExportPage::SelImages);
        auto *imagesPage = dynamic_cast<CWP_E_09_SelImages *>(sheet.GetActivePage());
        QTreeWidget *groups = imagesPage->groups();
        EXPECT_EQ(groups->topLevelItemCount(), images.GetGroupCount() - 2) << "no built-in groups 1 and 2";
        EXPECT_EQ(groups->topLevelItem(0)->data(0, Qt::UserRole).toInt(), 0) << "all images first";
        // A reference to the very template the wizard pages work on, so the test sees what the
        // page changes and can change entries behind its back.
        CExportTemplate &t = manager.workingExportTemplate();
        ASSERT_GE(imagesPage->images()->count(), 3);
        imagesPage->images()->setCurrentRow(0);
        imagesPage->ToggleRow(0);
        // The picture shows the state of a row: 1 is not chosen, 2 is chosen, and 4 is in use by
        // something else that is exported.
        EXPECT_EQ(imagesPage->pictureOf(0), 2) << "chosen";
        // An image in use (as a chosen cabinet's icon makes it) cannot be clicked away.
        CExpImpStoreEntry *used = t.FindImageEntry(imagesPage->uidOf(1));
        ASSERT_TRUE(used);
        // Setting the count by hand stands for an exported object that needs this image. The
        // selected flag stays 0, so "in use" and "chosen by the user" can be told apart.
        used->useCount = 1;
        imagesPage->images()->setCurrentRow(1);
        imagesPage->ToggleRow(1);
        EXPECT_EQ(used->selected, 0);
        EXPECT_EQ(imagesPage->pictureOf(1), 4);
        // Choosing everything and then nothing passes the used row through both commands. Its flag
        // must end at 0, and its picture still comes from the use count.
        imagesPage->SelectAll(true);
        imagesPage->SelectAll(false);
        EXPECT_EQ(used->selected, 0) << "deselect all clears used images too";
        EXPECT_EQ(imagesPage->pictureOf(1), 4) << "and they still show yellow";
        EXPECT_EQ(imagesPage->pictureOf(0), 1);
        next(sheet);
        ASSERT_EQ(at(sheet), ExportPage::SelBitmaps);
        auto *bitmapsPage = dynamic_cast<CWP_E_10_SelBitmaps *>(sheet.GetActivePage());
        QListWidget *list = bitmapsPage->list();
        // One row for each bitmap of the desktop, so a row number can be used with GetBitmapGuid
        // below.
        ASSERT_EQ(list->count(), bitmaps.GetCount());
        CExpImpStoreEntry *inUse = t.FindBitmapEntry(bitmaps.GetBitmapGuid(1));
        ASSERT_TRUE(inUse);
        // The same trick as with the image: a use count without any skin that would cause it.
        inUse->useCount = 1;
        bitmapsPage->ToggleRow(1);
        EXPECT_EQ(inUse->selected, 0) << "a bitmap used by an exported skin does not change";
        EXPECT_EQ(bitmapsPage->pictureOf(1), 4);
        // Several rows selected: a click on an unchosen one chooses them all but the used one.
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setSelected(true);
        // Rows 0 to 2 are selected and the click falls on the unchosen row 2. Rows 0 and 2 become
        // chosen, while row 1 keeps its flag because its use count is 1.
        bitmapsPage->ToggleRow(2);
        EXPECT_EQ(bitmapsPage->pictureOf(0), 2);
        EXPECT_EQ(bitmapsPage->pictureOf(2), 2);
        EXPECT_EQ(inUse->selected, 0);
        bitmapsPage->SelectAll(false);
        EXPECT_EQ(bitmapsPage->pictureOf(0), 1);
        EXPECT_EQ(bitmapsPage->pictureOf(1), 4) << "still used, still yellow";
    });
}

TEST_F(ExportRoads, TheSettingsSheetChecksTheNameAndKeepsWhatItsTabsChose)
{
    // Adds the sheet that EditExportTemplate opens; SetUp has registered the export wizard's
    // sheet.
    RegisterExportTemplateSettings(manager);
    CExportTemplate kept;
    kept.AttachToManager(nullptr);
    kept.SetName(QStringLiteral("Kept"));
    // Takes index 0 and the name "Kept". The new template must therefore get index 1 and may not
    // use that name.
    manager.AppendExportTemplate(kept);
    QStringList warnings;
    // Each prompt without a stored answer leaves its text here, so the refusals can be counted
    // afterwards.
    services.recorder.fallback = [&](const pf::UserPrompt &p, bool *) {
        warnings << p.text;
        return int(pf::ui::IDOK);
    };
    bool driven = false;
    // The sheet is opened by EditExportTemplate and not by a command, so runWizard cannot be used
    // and the test answers the dialog itself.
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
        auto *sheet = dynamic_cast<Sheet *>(request.dialog);
        if (!sheet)
            return 0;
        driven = true;
        auto *page = dynamic_cast<CWP_ETP_Settings *>(sheet->GetActivePage());
        EXPECT_TRUE(page);
        // ASSERT needs a function that returns nothing and cannot be used in this one. Hence an
        // EXPECT followed by a plain return wherever a null pointer would be used next.
        if (!page)
            return 0;
        EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Create New Export Template"));
        QStringList tabs;
        for (int i = 0; i < page->tabs()->count(); ++i)
            tabs << page->tabs()->tabText(i);
        EXPECT_EQ(tabs,
            QStringList(
                { "Cabinets", "Skins", "Groups", "Filters", "Images", "Graphic", "Summary", "Files" }));
        auto *cabinetsPage = dynamic_cast<CWP_E_04_SelCabinets *>(page->panel(0)->page());
        EXPECT_TRUE(cabinetsPage);
        if (cabinetsPage)
            cabinetsPage->SelectAll(true);
        // Tab 6 is the summary. It is opened after the choice on tab 0 and has to count the same
        // template that the cabinets tab has just changed.
        page->tabs()->setCurrentIndex(6);
        auto *summary = dynamic_cast<CWP_E_11_ExpTotal *>(page->panel(6)->page());
        EXPECT_TRUE(summary && summary->list()->topLevelItem(2)->text(2) == QStringLiteral("3"))
            << "the summary counts what the cabinets tab chose";
        page->tabs()->setCurrentIndex(0);
        shot(*sheet, "export-settings.png");
        auto *name = page->findChild<QLineEdit *>(QString::number(CWP_ETP_Settings::IDC_NAME));
        const struct
        {
            const char *typed;
            bool finishes;
        } names[] = { { "  ", false }, { "KEPT", false }, { " Mine ", true } };
        // Blanks alone count as no name, "KEPT" equals the existing "Kept" because case is
        // ignored, and " Mine " is accepted and stored without its blanks. The first two keep the
        // sheet open and give one warning each.
        for (const auto &n : names) {
            name->setText(QString::fromLatin1(n.typed));
            sheet->PressButton(Sheet::ID_WIZFINISH);
            EXPECT_EQ(sheet->isVisible(), !n.finishes) << n.typed;
        }
        return sheet->result();
    });
    // The argument -1 asks for a new template. The result is its index in the list, here 1 behind
    // "Kept".
    const int index = manager.EditExportTemplate(-1);
    ASSERT_TRUE(driven);
    ASSERT_EQ(index, 1);
    ASSERT_EQ(warnings.size(), 2);
    EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("Template name not specified.")));
    EXPECT_EQ(manager.exportTemplateAt(1)->GetName(), QStringLiteral("Mine"));
    EXPECT_EQ(manager.exportTemplateAt(1)->CountObjects(ExchangeKind::Sections, true), 3);
    // A second manager reads the record of the first, so names, order and choices are compared
    // after a full way through the archive and not in the same memory.
    CZRO_ExportImportManager reopened { services };
    load(reopened, stored(manager));
    ASSERT_EQ(reopened.exportTemplateCount(), 2);
    EXPECT_EQ(reopened.exportTemplateAt(0)->GetName(), QStringLiteral("Kept"));
    EXPECT_EQ(reopened.exportTemplateAt(1)->GetName(), QStringLiteral("Mine"));
    EXPECT_EQ(reopened.exportTemplateAt(1)->CountObjects(ExchangeKind::Sections, true), 3)
        << "the choices survive the desktop's record";
}

TEST_F(ExportRoads, TheWizardsChoicesBecomeATemplate)
{
    RegisterExchangePages(manager, whitePane);
    // Plays the user in the template properties, which open on top of the wizard. Other dialogs
    // get 0.
    otherDialog = [](QDialog *dialog) {
        auto *properties = dynamic_cast<CDlgTemplateProperties *>(dialog);
        if (!properties)
            return 0;
        properties->nameEdit()->setText(QStringLiteral("From the wizard"));
        // setText does not send textEdited, which Qt keeps for typing by the user. It is sent by
        // hand so that the dialog learns of the name before OK is clicked.
        emit properties->nameEdit()->textEdited(properties->nameEdit()->text());
        properties->okButton()->click();
        return properties->result();
    };
    runWizard(ExchangeCommand::ExportWizard, [&](Sheet &sheet) {
        for (int i = 0; i < 4; ++i)
            next(sheet);
        chooseAll(sheet);
        // From the cabinets it is seven presses to this question; the limit of 12 just ends the
        // loop on a wrong road.
        for (int i = 0; i < 12 && at(sheet) != ExportPage::AskSaveTemplate; ++i)
            next(sheet);
        ASSERT_EQ(at(sheet), ExportPage::AskSaveTemplate);
        // With this answer Next leads to the page that saves a template. On the plain novice road
        // it goes straight to the question about the expert page.
        child<QRadioButton>(sheet, CWP_E_12_AskSaveTemplate::IDC_SAVE)->click();
        next(sheet);
        ASSERT_EQ(at(sheet), ExportPage::SaveTemplate);
        auto *page = dynamic_cast<CWP_E_13_SaveTemplate *>(sheet.GetActivePage());
        EXPECT_EQ(child<QLineEdit>(sheet, CWP_E_13_SaveTemplate::IDC_NAME)->text(),
            QStringLiteral("<No Template used>"));
        // No template is in use yet, so there is nothing to update and no properties to show;
        // making a new one is the one command that must be open.
        EXPECT_FALSE(page->commandEnabled(CWP_E_13_SaveTemplate::ID_PROPERTIES));
        EXPECT_FALSE(page->commandEnabled(CWP_E_13_SaveTemplate::ID_UPDATE));
        ASSERT_TRUE(page->commandEnabled(CWP_E_13_SaveTemplate::ID_NEW));
        // The key is handed to the page directly. Ctrl+N does what the New command does: it opens
        // the properties dialog, which otherDialog answers at once, so the new name is there when
        // the call returns.
        page->OnCtrlKey(Qt::Key_N);
        EXPECT_EQ(child<QLineEdit>(sheet, CWP_E_13_SaveTemplate::IDC_NAME)->text(),
            QStringLiteral("From the wizard"));
        // The template has just been made from the wizard's choices, so nothing differs from it.
        EXPECT_FALSE(child<QLabel>(sheet, CWP_E_13_SaveTemplate::IDC_MODIFIED)->isVisible());
        EXPECT_TRUE(page->commandEnabled(CWP_E_13_SaveTemplate::ID_PROPERTIES));
        next(sheet);
        EXPECT_EQ(at(sheet), ExportPage::AskShowExpert);
        back(sheet);
        EXPECT_EQ(at(sheet), ExportPage::SaveTemplate) << "Back remembers the answer to save";
    });
    // The wizard is cancelled after the drive function, yet the template stays: it was stored by
    // the New command and not by finishing the export.
    ASSERT_EQ(manager.exportTemplateCount(), 1);
    EXPECT_EQ(manager.exportTemplateAt(0)->GetName(), QStringLiteral("From the wizard"));
    EXPECT_EQ(manager.exportTemplateAt(0)->CountObjects(ExchangeKind::Sections, true), 3);
}

TEST_F(ExportRoads, TheExpertPageSwitchesAndRemovesTemplatesAndKeepsDelForText)
{
    CExportTemplate chosen;
    chosen.setDesktop(manager.desktop());
    chosen.AttachToManager(nullptr);
    // The template's tree is matched with the desktop before the root is checked, so the sections
    // are already there when the check mark goes down to the leaves.
    chosen.SyncWithDesktop();
    chosen.root()->SetChecked(true, CExpImpNode::AllLeaves, false);
    chosen.SetName(QStringLiteral("All sections"));
    manager.AppendExportTemplate(chosen);
    // The answer to the question that comes up when another template is chosen over unsaved
    // changes. No means that the switch is called off.
    services.recorder.answer(52565, pf::ui::IDNO);
    services.recorder.answer(QStringLiteral("Would you like to remove an export Template"), pf::ui::IDYES);
    runWizard(ExchangeCommand::ExportWizard, [&](Sheet &sheet) {
        next(sheet);
        next(sheet);
        // Sends the next press to the expert page instead of the template page.
        child<QRadioButton>(sheet, CWP_E_02_SelWizardMode::IDC_EXPERT)->setChecked(true);
        next(sheet);
        ASSERT_EQ(at(sheet), ExportPage::Expert);
        auto *expert = dynamic_cast<CWP_E_15_Expert *>(sheet.GetActivePage());
        QComboBox *box = expert->templateBox();
        // Entry 0 stands for no template, so an entry of the box is one higher than the index of
        // its template.
        ASSERT_EQ(box->count(), 2);
        EXPECT_EQ(box->itemText(0), QStringLiteral("< No Template in use >"));
        EXPECT_EQ(expert->tabs()->count(), 8);
        // Called directly so that the buttons are brought up to date before they are read.
        expert->UpdateState();
        EXPECT_EQ(sheet.wizButtons(), Sheet::PSWIZB_BACK) << "nothing chosen, no Next";
        EXPECT_FALSE(expert->commandEnabled(CWP_E_15_Expert::ID_REMOVE));
        shot(sheet, "export-expert.png");

        // The template in use chooses the sections; the summary tab shows them.
        expert->OnTemplateChosen(1);
        EXPECT_EQ(expert->templateIndex(), 0);
        expert->UpdateState();
        EXPECT_EQ(sheet.wizButtons(), Sheet::PSWIZB_BACK | Sheet::PSWIZB_NEXT);
        expert->tabs()->setCurrentIndex(6);
        auto *summary = dynamic_cast<CWP_E_11_ExpTotal *>(expert->panel(6)->page());
        ASSERT_TRUE(summary);
        EXPECT_EQ(summary->list()->topLevelItem(2)->text(2), QStringLiteral("3"));

        // A change, then another template: No keeps the changes and the template.
        expert->tabs()->setCurrentIndex(0);
        auto *cabinetsPage = dynamic_cast<CWP_E_04_SelCabinets *>(expert->panel(0)->page());
        ASSERT_TRUE(cabinetsPage);
        // The first section of the first drawer is switched off, so two of three remain and the
        // template in use counts as changed.
        cabinetsPage->ToggleRow(cabinetsPage->tree()->topLevelItem(0)->child(0)->child(0));
        // Entry 0 would drop the template. The stored No calls that off, so the box has to jump
        // back to entry 1 and the two chosen sections stay.
        expert->OnTemplateChosen(0);
        EXPECT_EQ(box->currentIndex(), 1);
        EXPECT_EQ(expert->templateIndex(), 0);
        EXPECT_EQ(manager.workingExportTemplate().CountObjects(ExchangeKind::Sections, true), 2)
            << "the changed choice stays";

        // Del in the combo box edits nothing away; on the tree it removes the template in use.
        QTest::keyClick(box, Qt::Key_Delete);
        EXPECT_EQ(manager.exportTemplateCount(), 1);
        QTest::keyClick(cabinetsPage->tree(), Qt::Key_Delete);
        // The stored Yes answers the question about removing. The box falls back to entry 0, the
        // one entry left.
        EXPECT_EQ(manager.exportTemplateCount(), 0);
        EXPECT_EQ(box->currentIndex(), 0);
        EXPECT_EQ(box->count(), 1);
        EXPECT_EQ(manager.workingExportTemplate().CountObjects(ExchangeKind::Sections, true), 2)
            << "removing the template keeps the selections";
        // Two sections are still chosen, so the page offers Next and the expert road goes straight
        // to the destination page.
        next(sheet);
        ASSERT_EQ(at(sheet), ExportPage::DestFile);
        back(sheet);
        EXPECT_EQ(at(sheet), ExportPage::Expert) << "the expert mode's destination goes back to it";
        back(sheet);
        EXPECT_EQ(at(sheet), ExportPage::SelWizardMode);
    });
}

// Walks the novice road of an export file from the start to the file list.
void toFileList(Sheet &sheet)
{
    // Four presses from Start to the cabinets, as in walkToFinish. This helper stands outside the
    // fixture, so it presses the buttons itself.
    for (int i = 0; i < 4; ++i)
        sheet.PressButton(Sheet::ID_WIZNEXT);
    auto *cabinets = dynamic_cast<CWP_E_04_SelCabinets *>(sheet.GetActivePage());
    ASSERT_TRUE(cabinets);
    cabinets->SelectAll(true);
    // On this desktop the file list comes six presses after the cabinets.
    for (int i = 0; i < 12 && sheet.GetActivePage()->pageId() != ExportPage::DestFileList; ++i)
        sheet.PressButton(Sheet::ID_WIZNEXT);
    // This assertion leaves just the helper. Callers that use the file list afterwards find it by
    // a cast, which gives null on another page.
    ASSERT_EQ(sheet.GetActivePage()->pageId(), ExportPage::DestFileList);
}

// A cell's browse button opens a save dialog in the last export folder; the
// choice fills the cell, and its folder becomes the next browse folder and
// the manager's last export folder. A cancelled dialog changes nothing.
TEST_F(ExportRoads, AFileListCellBrowsesFromTheLastExportFolder)
{
    // The folder must exist, because it is to become the start folder of the second dialog.
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    const QString chosen = dir.filePath(QStringLiteral("sub/picked.zrx"));
    QStringList folders;
    bool accept = true;
    // Stands in for the user in the save dialog: notes the folder it opened in, then either
    // cancels or takes the chosen path.
    otherDialog = [&](QDialog *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        if (!files)
            return 0;
        folders << files->directory().absolutePath();
        if (!accept)
            return int(QDialog::Rejected);
        files->selectFile(chosen);
        // accept() is protected in QFileDialog, but it is a slot and so can be called by name.
        QMetaObject::invokeMethod(files, "accept");
        return files->result();
    };
    runWizard(ExchangeCommand::ExportWizard, [&](Sheet &sheet) {
        toFileList(sheet);
        auto *page = dynamic_cast<CWP_E_12_DestFileList *>(sheet.GetActivePage());
        auto *item = new QListWidgetItem(QString(), page->list());
        // Items of a list widget are not editable by default, and this row is to be edited in
        // place.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        // The accepted round comes first. The cancelled one then shows that the folder chosen
        // before is where the next dialog opens.
        for (const bool take : { true, false }) {
            accept = take;
            ASSERT_NE(page->list()->StartEdit(0), nullptr);
            CCtrlDropEdit *editor = page->list()->editor();
            ASSERT_NE(editor, nullptr);
            // A text of its own before browsing, so that after a cancelled dialog it can be seen
            // that the cell was left alone.
            editor->setText(QStringLiteral("typed"));
            QTest::keyClick(editor, Qt::Key_F4);
            EXPECT_EQ(editor->text(), take ? chosen : QStringLiteral("typed"));
            editor->EndEdit(false);
        }
    });
    // The first dialog opened in the export folder and the second in "sub", the folder of the file
    // taken in between.
    EXPECT_EQ(folders, QStringList({ QDir(dir.path()).absolutePath(), QFileInfo(chosen).absolutePath() }));
    EXPECT_EQ(manager.GetLastExportDirectory(), QFileInfo(chosen).path());
}

TEST_F(ExportRoads, AListOfThreeFilesReportsWhatCouldNotBeWritten)
{
    QFile existing(dir.filePath(QStringLiteral("old.zrx")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    // Exactly three bytes, which the size check at the end relies on.
    existing.write("old");
    existing.close();
    // One stored Yes for the one file that is already there.
    services.recorder.answerReplace({ pf::ReplaceAnswer::Yes });
    // Each file stands for one outcome: a new name without extension, a file to be replaced, and a
    // path whose folder does not exist.
    const QStringList files { dir.filePath(QStringLiteral("new")), dir.filePath(QStringLiteral("old.zrx")),
        dir.filePath(QStringLiteral("gone/x.zrx")) };
    runWizard(ExchangeCommand::ExportWizard, [&](Sheet &sheet) {
        toFileList(sheet);
        auto *page = dynamic_cast<CWP_E_12_DestFileList *>(sheet.GetActivePage());
        for (const QString &file : files) {
            auto *item = new QListWidgetItem(file, page->list());
            item->setFlags(item->flags() | Qt::ItemIsEditable);
        }
        QStringList texts;
        QList<int> states;
        for (int row = 0; row < page->list()->count(); ++row) {
            // Does what the end of an edit does: it completes the name and stores the state of the
            // row. "new" becomes new.zrx and gets 2, old.zrx gets 3, and gone/x.zrx gets 1.
            page->OnEndEdit(row);
            texts << page->list()->item(row)->text();
            states << page->list()->item(row)->data(Qt::UserRole).toInt();
        }
        EXPECT_EQ(texts.value(0), files[0] + QStringLiteral(".zrx")) << "an absolute name gets the extension";
        EXPECT_EQ(states, QList<int>({ 2, 3, 1 })) << "new, existing, missing folder";
        // Over the questions about saving a template and about the expert page to the destination
        // page.
        next(sheet);
        next(sheet);
        next(sheet);
        ASSERT_EQ(at(sheet), ExportPage::DestFile);
        auto *listOption = child<QCheckBox>(sheet, CWP_E_16_Dest::IDC_LIST_OPTION);
        EXPECT_TRUE(listOption->isEnabled());
        EXPECT_TRUE(listOption->isChecked()) << "a template with a list starts on it";
        EXPECT_FALSE(child<QComboBox>(sheet, 5306)->isEnabled()) << "the list alone needs no name";
        // Next is offered although no name was typed, because the list supplies the targets.
        EXPECT_EQ(sheet.wizButtons(), Sheet::PSWIZB_BACK | Sheet::PSWIZB_NEXT);
        next(sheet);
        ASSERT_EQ(at(sheet), ExportPage::Finish);
        EXPECT_EQ(child<QLabel>(sheet, CWP_E_17_Finish::IDC_TASK)->text(),
            QStringLiteral("Export the selected objects to all files from predefined list."));
        finish(sheet);
        // Two files are written and one is not, so the run ends with a text of its own instead of
        // plain success or failure.
        EXPECT_EQ(status(sheet),
            QStringLiteral(
                "Not all files from from export file list were created successfully.\n\nCopy result:"));
        // After the run the task label shows the result by kind. The one invalid path is
        // gone/x.zrx.
        EXPECT_EQ(child<QLabel>(sheet, CWP_E_17_Finish::IDC_TASK)->text(),
            QStringLiteral("\tFiles with invalid path \t-   1\n"));
        sheet.PressButton(Sheet::ID_WIZFINISH);
    });
    // The file that could not be written does not hold up the others.
    EXPECT_TRUE(QFileInfo::exists(files[0] + QStringLiteral(".zrx")));
    EXPECT_GT(QFileInfo(files[1]).size(), 3) << "the existing file replaced";
}

TEST_F(ExportRoads, AMailOnlyExportHandsTheMailProgramAFileInThePrivateFolder)
{
    // A stand-in mail program first on PATH records its arguments and whether the file is there.
    QTemporaryDir bin;
    const QString record = bin.filePath(QStringLiteral("record.txt"));
    QFile script(bin.filePath(QStringLiteral("xdg-email")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script writes one argument per line, then walks through them again and adds "present" if
    // the file after --attach exists. It writes to a .part file and renames it at the end, so
    // whoever waits for the record finds it complete.
    script.write(
        QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '%1.part'\n"
                       "while [ $# -gt 0 ]; do if [ \"$1\" = --attach ]; then test -f \"$2\" && echo "
                       "present >> '%1.part'; fi; shift; done\nmv '%1.part' '%1'\n")
            .arg(record)
            .toUtf8());
    script.close();
    // Without the right to execute, the script would be passed over in the search along PATH.
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The folder is put in front, so this script is found before a real xdg-email. The old value
    // is kept and restored after the run.
    qputenv("PATH", bin.path().toLocal8Bit() + ':' + path);
    runWizard(ExchangeCommand::ExportWizard, [&](Sheet &sheet) {
        toFileList(sheet);
        next(sheet);
        next(sheet);
        next(sheet);
        ASSERT_EQ(at(sheet), ExportPage::DestFile);
        // Saving is on at first, so this click turns it off, and the next one turns mailing on.
        child<QCheckBox>(sheet, 5307)->click();
        child<QCheckBox>(sheet, 5308)->click();
        typeName(sheet, 5306, QStringLiteral("mailed"));
        next(sheet);
        ASSERT_EQ(at(sheet), ExportPage::Finish);
        EXPECT_EQ(child<QLabel>(sheet, CWP_E_17_Finish::IDC_TASK)->text(),
            QStringLiteral("Send the export file by e-mail."));
        finish(sheet);
        EXPECT_TRUE(status(sheet).startsWith(QStringLiteral("Exported data written successfully!")));
        sheet.PressButton(Sheet::ID_WIZFINISH);
    });
    // The mail program is started by workers that may outlast the wizard. PATH must not be
    // restored before they are done, or they could start the real program.
    WaitForMailWorkers();
    qputenv("PATH", path);
    ASSERT_TRUE(vrtest::waitUntil([&] { return QFileInfo::exists(record); }));
    QFile recorded(record);
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    const QStringList lines
        = QString::fromUtf8(recorded.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The path of the attachment is the argument right after this switch.
    const qsizetype at = lines.indexOf(QStringLiteral("--attach"));
    ASSERT_GE(at, 0) << lines.join(QLatin1Char(' ')).toStdString();
    const QString attached = lines.value(at + 1);
    EXPECT_TRUE(attached.endsWith(QStringLiteral(".zrx")));
    EXPECT_FALSE(attached.startsWith(dir.path())) << "not beside the user's files";
    // Neither the group nor others may read the folder, so the attachment is out of their reach
    // whatever the file's own mode is.
    EXPECT_EQ(QFileInfo(QFileInfo(attached).path()).permissions()
            & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
        QFileDevice::Permissions())
        << "a private folder";
    EXPECT_EQ(lines.last(), QStringLiteral("present")) << "the file existed when the mail program ran";
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("mailed.zrx")))) << "nothing saved";
}

TEST_F(ExportRoads, ADesktopExportedByOneWizardComesIntoAFreshOneByTheOther)
{
    const QString path = dir.filePath(QStringLiteral("backup.zrx"));
    runWizard(ExchangeCommand::ExportWizard, [&](Sheet &sheet) {
        toFileList(sheet);
        // The same three pages between the file list and the destination as in the list test.
        for (int i = 0; i < 3; ++i)
            next(sheet);
        typeName(sheet, 5306, QStringLiteral("backup"));
        next(sheet);
        finish(sheet);
        sheet.PressButton(Sheet::ID_WIZFINISH);
    });
    ASSERT_TRUE(QFileInfo::exists(path));

    // A second desktop with nothing in it, made from its own managers, images and bitmaps. What
    // turns up there later can have come from the file alone.
    auto *freshCabinets = new CZRO_CabinetManager(vrtest::unpromptedServices());
    freshCabinets->setContentServices(&content());
    auto *freshSkins = new CZRO_SkinManager(vrtest::unpromptedServices());
    auto *freshFilters = new CZRO_FilterManager(vrtest::unpromptedServices());
    CZR_Images freshImages;
    freshImages.Create(16, 16, 32, 32, 33, 0, 10);
    CZR_BMPManager freshBitmaps { vrtest::unpromptedServices() };
    TestDesktopServices freshServices;
    CZRO_ExportImportManager fresh { freshServices };
    // The empty function fills a slot of the desktop that the export tests leave unset; here it
    // does nothing with the images, bitmaps and skins it is given.
    fresh.setDesktop({ freshCabinets, freshSkins, freshFilters, &freshImages, &freshBitmaps,
        [](CZR_Images *, CZR_BMPManager *, CZRO_SkinManager *) {}, {}, {}, {} });
    // The road below passes the instant import page between summary and finish.
    fresh.SetInstantImportMode(true);
    RegisterImportWizard(fresh, whitePane);
    runWizardOf(fresh, ExchangeCommand::ImportWizard, [&](Sheet &sheet) {
        ASSERT_EQ(at(sheet), ImportPage::Start);
        EXPECT_EQ(sheet.wizButtons(), Sheet::PSWIZB_NEXT);
        next(sheet);
        ASSERT_EQ(at(sheet), ImportPage::ImportFile);
        auto *file = dynamic_cast<CWP_I_02_ImportFile *>(sheet.GetActivePage());
        // Lists the folder without choosing a file, so Next must still be missing.
        file->ChangeFolder(dir.path());
        EXPECT_EQ(sheet.wizButtons(), Sheet::PSWIZB_BACK) << "no file chosen yet";
        // The row is looked up by name, so the test does not depend on how the list is sorted or
        // what else is in the folder.
        int row = -1;
        for (int i = 0; i < file->files()->topLevelItemCount(); ++i)
            if (file->files()->topLevelItem(i)->text(0) == QStringLiteral("backup.zrx"))
                row = i;
        ASSERT_GE(row, 0);
        file->files()->setCurrentItem(file->files()->topLevelItem(row));
        // Choosing a file shows its contents by kind before it is loaded: eight rows, with the
        // count set off by blanks and left empty for a kind without objects.
        ASSERT_EQ(file->contents()->topLevelItemCount(), 8);
        EXPECT_EQ(file->contents()->topLevelItem(2)->text(1), QStringLiteral("   3"));
        EXPECT_TRUE(file->contents()->topLevelItem(3)->text(1).isEmpty()) << "no skins: no count";
        shot(sheet, "import-file.png");
        next(sheet);
        ASSERT_EQ(at(sheet), ImportPage::LoadFile);
        auto *load = dynamic_cast<CWP_I_03_LoadFile *>(sheet.GetActivePage());
        auto *status = child<QLabel>(sheet, CWP_I_03_LoadFile::IDC_STATUS);
        // Waiting for the text as well as for the end of the run avoids passing before loading has
        // begun. If it times out, the last text is printed.
        ASSERT_TRUE(vrtest::waitUntil([&] {
            return !load->running() && status->text().startsWith(QStringLiteral("Loading file contents has"));
        })) << status->text().toStdString();
        next(sheet);
        ASSERT_EQ(at(sheet), ImportPage::SelTemplate);
        auto *templates = dynamic_cast<CWP_I_04_SelTemplate *>(sheet.GetActivePage());
        // No import templates are stored on the fresh desktop. The single row is the built-in
        // default, which can be used but not removed.
        ASSERT_EQ(templates->list()->topLevelItemCount(), 1);
        EXPECT_EQ(templates->list()->topLevelItem(0)->text(0), QStringLiteral("Default Template"));
        EXPECT_FALSE(templates->commandEnabled(CWP_I_04_SelTemplate::ID_REMOVE));
        next(sheet);
        ASSERT_EQ(at(sheet), ImportPage::ImportTotal);
        auto *total = child<QTreeWidget>(sheet, CWP_I_15_ImportTotal::IDC_LIST);
        ASSERT_EQ(total->topLevelItemCount(), 8);
        EXPECT_EQ(total->topLevelItem(2)->text(1), QStringLiteral("3"));
        // Column 1 is what the file holds and column 2 what would be imported.
        EXPECT_EQ(total->topLevelItem(2)->text(2), QStringLiteral("3"))
            << "the default rules take every section";
        shot(sheet, "import-summary.png");
        next(sheet);
        ASSERT_EQ(at(sheet), ImportPage::SelInstantImport) << "the summary armed by the template page";
        // The neighbours of the summary are set by the page one comes from, so the road is walked
        // forward, back to the template page and forward again. A summary that kept its first
        // setting would lead to the wrong page on one of these turns.
        back(sheet);
        ASSERT_EQ(at(sheet), ImportPage::ImportTotal);
        back(sheet);
        EXPECT_EQ(at(sheet), ImportPage::SelTemplate) << "armed again by the instant-import page";
        next(sheet);
        next(sheet);
        ASSERT_EQ(at(sheet), ImportPage::SelInstantImport);
        next(sheet);
        ASSERT_EQ(at(sheet), ImportPage::Finish);
        EXPECT_EQ(freshCabinets->children().size(), 0u) << "nothing changes before Finish";
        auto *finishPage = dynamic_cast<CWP_I_17_Finish *>(sheet.GetActivePage());
        sheet.PressButton(Sheet::ID_WIZFINISH);
        // started() must be true as well, since a page that has not begun yet is not running
        // either.
        ASSERT_TRUE(vrtest::waitUntil([&] { return finishPage->started() && !finishPage->running(); }));
        EXPECT_TRUE(child<QLabel>(sheet, CWP_I_17_Finish::IDC_STATUS)
                        ->text()
                        .startsWith(QStringLiteral("Object import successful!")));
        shot(sheet, "import-finish.png");
        sheet.PressButton(Sheet::ID_WIZFINISH);
        EXPECT_FALSE(sheet.isVisible());
    });
    ASSERT_EQ(freshCabinets->children().size(), 1u);
    CZRO_BaseObject *cabinet = freshCabinets->cabinetAt(0);
    EXPECT_EQ(cabinet->GetName(), QStringLiteral("Work"));
    // The identity travels with the object, so the imported cabinet is the same object to the
    // program and not a namesake.
    EXPECT_EQ(cabinet->objectGuid(), cabinets->cabinetAt(0)->objectGuid());
    ASSERT_FALSE(cabinet->children().empty());
    // The names are collected first and then looked up, so the order of the imported sections
    // plays no part.
    QStringList names;
    for (CZRO_BaseObject *o : cabinet->GetChildAt(0)->children())
        names << o->GetName();
    for (const char *name : { "Site 0", "Site 1", "Feed" })
        EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << names.join(QLatin1Char(',')).toStdString();
    // Freed by hand at the end, as these three are plain pointers here too.
    CZRO_BaseObject::deleteOwned(freshCabinets);
    CZRO_BaseObject::deleteOwned(freshSkins);
    CZRO_BaseObject::deleteOwned(freshFilters);
}

// The import wizard of a fresh desktop up to the loading page's outcome:
// the file page's description when it refuses the file, else the loading
// page's status.
struct FreshDesktop
{
    // The same wiring as in the round trip, packed up so that a test can make a new, empty desktop
    // for every case.
    FreshDesktop()
    {
        cabinets->setContentServices(&content.services);
        images.Create(16, 16, 32, 32, 33, 0, 10);
        manager.setDesktop({ cabinets, skins, filters, &images, &bitmaps,
            [](CZR_Images *, CZR_BMPManager *, CZRO_SkinManager *) {}, {}, {}, {} });
        // Tests leave the wizard in the middle of its road, so the cancel question has its Yes
        // ready.
        services.recorder.answer(QStringLiteral("Do you really want to cancel"), pf::ui::IDYES);
    }
    // The body runs before the members are destroyed, so the three managers are freed while the
    // content services, images and bitmaps they work with still exist.
    ~FreshDesktop()
    {
        CZRO_BaseObject::deleteOwned(cabinets);
        CZRO_BaseObject::deleteOwned(skins);
        CZRO_BaseObject::deleteOwned(filters);
    }
    // The desktop's content services, as its Desktop Manager holds them.
    contenttest::LooseContent content;
    // Plain pointers, freed in the destructor above; one desktop must therefore not be copied.
    CZRO_CabinetManager *cabinets = new CZRO_CabinetManager(vrtest::unpromptedServices());
    CZRO_SkinManager *skins = new CZRO_SkinManager(vrtest::unpromptedServices());
    CZRO_FilterManager *filters = new CZRO_FilterManager(vrtest::unpromptedServices());
    CZR_Images images;
    CZR_BMPManager bitmaps { vrtest::unpromptedServices() };
    // Declared before the manager, which is built on it and is destroyed first.
    TestDesktopServices services;
    CZRO_ExportImportManager manager { services };
};

// Walks from the first page to the loading page and returns one line of text. Its prefix says how
// far it got: "file page:" with the description when no file was accepted, "loading page:" with
// the final status otherwise. The caller compares texts, so nothing is asserted here.
QString loadOutcome(Sheet &sheet, const QString &path)
{
    sheet.PressButton(Sheet::ID_WIZNEXT);
    auto *file = dynamic_cast<CWP_I_02_ImportFile *>(sheet.GetActivePage());
    if (!file)
        return QStringLiteral("no file page");
    // The list is filled for the folder of the file; the loop then selects the row with the file's
    // name. If there is no such row, nothing is chosen and the text of the file page is returned.
    file->ChangeFolder(QFileInfo(path).path());
    for (int i = 0; i < file->files()->topLevelItemCount(); ++i)
        if (file->files()->topLevelItem(i)->text(0) == QFileInfo(path).fileName())
            file->files()->setCurrentItem(file->files()->topLevelItem(i));
    if (const QByteArray shots = qgetenv("VR_SHOT_DIR");
        !shots.isEmpty() && path.endsWith(QLatin1String(".tmx"))) {
        QApplication::processEvents();
        sheet.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/import-file-tmx.png"));
    }
    // The page leaves this empty when it does not take the selected file. Pressing Next would then
    // lead nowhere.
    if (file->m_strFile.isEmpty())
        return QStringLiteral("file page: ")
            + file->findChild<QPlainTextEdit *>(QString::number(CWP_I_02_ImportFile::IDC_DESCRIPTION))
                  ->toPlainText();
    sheet.PressButton(Sheet::ID_WIZNEXT);
    auto *load = dynamic_cast<CWP_I_03_LoadFile *>(sheet.GetActivePage());
    if (!load)
        return QStringLiteral("no loading page");
    auto *status = load->findChild<QLabel *>(QString::number(CWP_I_03_LoadFile::IDC_STATUS));
    // The status starts with "File contents" until there is an outcome, so that text must have
    // gone too. The result of the wait is not used: after a timeout the unfinished text is
    // returned and fails the caller's comparison.
    vrtest::waitUntil(
        [&] { return !load->running() && !status->text().startsWith(QStringLiteral("File contents")); });
    return QStringLiteral("loading page: ") + status->text();
}

TEST_F(ExportRoads, DamagedImportFilesAreRefusedAndTheDesktopStaysAsItWas)
{
    // A good export file to damage.
    const QString good = dir.filePath(QStringLiteral("good.zrx"));
    runWizard(ExchangeCommand::ExportWizard, [&](Sheet &sheet) {
        toFileList(sheet);
        for (int i = 0; i < 3; ++i)
            next(sheet);
        typeName(sheet, 5306, QStringLiteral("good"));
        next(sheet);
        finish(sheet);
        sheet.PressButton(Sheet::ID_WIZFINISH);
    });
    QFile goodFile(good);
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    const QByteArray bytes = goodFile.readAll();
    goodFile.close();
    // A copy, so the good bytes remain for the truncated case.
    QByteArray flipped = bytes;
    // The template stream is written last: a byte of the file's second half.
    flipped[flipped.size() * 3 / 4] = char(flipped[flipped.size() * 3 / 4] ^ 0x5A);
    const struct
    {
        const char *name;
        // The four contents are a changed byte, a file cut in half, plain text that is no
        // container at all, and nothing. The last has the library extension, so the other reader
        // is tried as well.
        QByteArray content;
    } cases[] = {
        { "flipped.zrx", flipped },
        { "truncated.zrx", bytes.left(bytes.size() / 2) },
        { "text.zrx", QByteArray("not a compound file at all\n") },
        { "empty.tmx", QByteArray() },
    };
    for (const auto &c : cases) {
        // The file gets a folder of its own, so it is the sole entry in the wizard's list.
        QTemporaryDir bad;
        const QString path = bad.filePath(QString::fromLatin1(c.name));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.content);
        out.close();
        // New for each file; objects left over from one case could otherwise be blamed on the
        // next.
        FreshDesktop fresh;
        RegisterImportWizard(fresh.manager, whitePane);
        // Error messages are acknowledged with OK, so the wizard goes on to show its outcome.
        fresh.services.recorder.fallback = [](const pf::UserPrompt &, bool *) { return int(pf::ui::IDOK); };
        QString outcome;
        runWizardOf(fresh.manager, ExchangeCommand::ImportWizard,
            [&](Sheet &sheet) { outcome = loadOutcome(sheet, path); });
        // The file reader's own message on the file page, or the load's.
        const bool refused
            = outcome.startsWith(QStringLiteral("file page: Error by opening import file: ") + path)
            || outcome.startsWith(QStringLiteral("file page: Invalid export file"))
            || outcome.startsWith(QStringLiteral("loading page: Error loading contents"))
            || outcome.startsWith(QStringLiteral("loading page: Wrong Version"));
        // Either page may refuse the file, depending on how early the damage shows. What counts is
        // that one of the known refusals is shown and that no cabinet has appeared.
        EXPECT_TRUE(refused) << c.name << ": " << outcome.toStdString();
        EXPECT_TRUE(fresh.cabinets->children().empty()) << c.name;
    }
}

TEST_F(ExportRoads, AProtectedLibraryFileAsksForItsPasswordOnTheLoadingPage)
{
    runWizard(ExchangeCommand::ExportWizard, [&](Sheet &sheet) {
        next(sheet);
        // The library file type, as in the password test, which leads to its own destination page
        // with the password boxes.
        child<QListWidget>(sheet, CWP_E_01a_SelFileType::IDC_LIST)->setCurrentRow(1);
        next(sheet);
        chooseAll(sheet);
        next(sheet);
        next(sheet);
        typeName(sheet, 5306, QStringLiteral("books"));
        child<QCheckBox>(sheet, CWP_E_16_Dest::IDC_PROTECT)->click();
        // Six characters, above the four that the page refuses, typed alike in both boxes.
        for (int id : { CWP_E_16_Dest::IDC_PASSWORD, CWP_E_16_Dest::IDC_CONFIRM })
            child<CCtrlPasswordEdit>(sheet, id)->SetPassword(QStringLiteral("secret"));
        next(sheet);
        finish(sheet);
        sheet.PressButton(Sheet::ID_WIZFINISH);
    });
    const QString path = dir.filePath(QStringLiteral("books.tmx"));
    ASSERT_TRUE(QFileInfo::exists(path));
    const struct
    {
        // The passwords are given out one per prompt. When they run out, the prompt is cancelled,
        // so an empty list cancels the first one.
        QStringList typed; // empty: Cancel
        const char *outcome;
        int asked;
    } cases[] = {
        { {}, "loading page: Error loading contents", 1 },
        { { "wrong", "secret" }, "loading page: Loading file contents has been successful!", 2 },
    };
    for (const auto &c : cases) {
        FreshDesktop fresh;
        RegisterImportWizard(fresh.manager, whitePane);
        fresh.services.recorder.fallback = [](const pf::UserPrompt &, bool *) { return int(pf::ui::IDOK); };
        int asked = 0;
        QString outcome;
        // One responder takes both dialogs. The sheet's request is still being answered inside
        // loadOutcome when the password prompt arrives as a second request, so the counter is
        // shared between the two calls.
        pf::ui::ModalResponderScope passwords([&](const pf::ui::ModalRequest &request) {
            auto *sheet = dynamic_cast<Sheet *>(request.dialog);
            if (sheet) {
                outcome = loadOutcome(*sheet, path);
                sheet->PressButton(Sheet::IDCANCEL);
                return sheet->result();
            }
            auto *input = dynamic_cast<QInputDialog *>(request.dialog);
            if (!input)
                return 0;
            // The cancelled prompt is counted too, which gives 1 for the first case. In the
            // second, "wrong" brings the prompt up again and "secret" is taken, which makes 2.
            if (asked >= c.typed.size()) {
                ++asked;
                input->reject();
                return int(QDialog::Rejected);
            }
            input->setTextValue(c.typed.value(asked++));
            input->accept();
            return int(QDialog::Accepted);
        });
        fresh.manager.RunCommand(ExchangeCommand::ImportWizard, 0);
        // Compared over the length of the expected text alone, so whatever the status says after
        // it does not matter.
        EXPECT_EQ(outcome.left(int(qstrlen(c.outcome))), QString::fromLatin1(c.outcome))
            << outcome.toStdString();
        EXPECT_EQ(asked, c.asked);
        // Even a successful load just reads the file; objects would come with the import run,
        // which is not started here.
        EXPECT_TRUE(fresh.cabinets->children().empty()) << "loading changes nothing";
    }
}

TEST_F(ExportRoads, TheImportTemplatePageRemovesTheChosenTemplateByDelOnTheList)
{
    const QString path = dir.filePath(QStringLiteral("t.zrx"));
    runWizard(ExchangeCommand::ExportWizard, [&](Sheet &sheet) {
        toFileList(sheet);
        for (int i = 0; i < 3; ++i)
            next(sheet);
        typeName(sheet, 5306, QStringLiteral("t"));
        next(sheet);
        finish(sheet);
        sheet.PressButton(Sheet::ID_WIZFINISH);
    });
    FreshDesktop fresh;
    // They get the indexes 0 and 1. In the page's list they follow the default settings, so
    // "First" is row 1 and "Second" row 2.
    for (const char *name : { "First", "Second" }) {
        CImportTemplate t;
        t.AttachToManager(nullptr);
        t.SetName(QString::fromLatin1(name));
        fresh.manager.AppendImportTemplate(t);
    }
    // The question before a template is removed is answered with Yes.
    fresh.services.recorder.fallback = [](const pf::UserPrompt &, bool *) { return int(pf::ui::IDYES); };
    RegisterImportWizard(fresh.manager, whitePane);
    runWizardOf(fresh.manager, ExchangeCommand::ImportWizard, [&](Sheet &sheet) {
        ASSERT_TRUE(
            loadOutcome(sheet, path).startsWith(QStringLiteral("loading page: Loading file contents has")));
        next(sheet);
        ASSERT_EQ(at(sheet), ImportPage::SelTemplate);
        auto *page = dynamic_cast<CWP_I_04_SelTemplate *>(sheet.GetActivePage());
        QTreeWidget *list = page->list();
        ASSERT_EQ(list->topLevelItemCount(), 3);
        EXPECT_EQ(list->currentItem(), list->topLevelItem(0)) << "the default settings in use";
        // Row 0, the default settings, cannot be removed, so the command opens only with this row.
        list->setCurrentItem(list->topLevelItem(1));
        EXPECT_TRUE(page->commandEnabled(CWP_I_04_SelTemplate::ID_REMOVE));
        // The key is sent to the list itself, the place where Del means removing the template.
        QTest::keyClick(list, Qt::Key_Delete);
        ASSERT_EQ(fresh.manager.importTemplateCount(), 1);
        EXPECT_EQ(fresh.manager.importTemplateAt(0)->GetName(), QStringLiteral("Second"));
        ASSERT_EQ(list->topLevelItemCount(), 2);
        // Each row carries the index of its template. With "First" gone, "Second" moves from index
        // 1 to 0, and its row must say so, or later choices would hit the wrong template.
        EXPECT_EQ(list->topLevelItem(1)->data(0, Qt::UserRole).toInt(), 0) << "the row follows its template";
        EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
        list->setCurrentItem(list->topLevelItem(1));
        next(sheet);
        // Row 1 is now "Second" with index 0, and it is Next that hands this index to the manager.
        EXPECT_EQ(fresh.manager.selectedImportTemplate(), 0) << "leaving the page takes the chosen template";
    });
}

TEST(ImportTemplateSettings, TheRulePanelsShowAndWriteEveryRuleFlagBothWays)
{
    using R = CImportTemplate;
    // One line for each control: the tab it is on, its number, the rule it stands for, and whether
    // it is a check box or a drop-down list. A new rule needs a line here to be tested.
    const struct
    {
        int tab;
        int id;
        int rule;
        bool box;
    } flags[] = {
        { 0, 6002, R::NewCabinets, false },
        { 0, 6003, R::ExistingCabinets, false },
        { 1, 5922, R::NewDrawers, false },
        { 1, 5923, R::ExistingDrawers, false },
        { 1, 5924, R::MovedDrawers, false },
        { 2, 6014, R::NewSections, false },
        { 2, 6015, R::ExistingSections, false },
        { 2, 6016, R::MovedSections, false },
        { 3, 6022, R::NewSkins, false },
        { 3, 6023, R::ExistingSkins, false },
        { 3, 6025, R::NoReplaceSkins, true },
        { 4, 5962, R::NewFilters, false },
        { 4, 5963, R::ExistingFilters, false },
        { 4, 5964, R::NoReplaceFilters, true },
        { 5, 5982, R::NewImages, false },
        { 5, 5983, R::ExistingImages, false },
        { 5, 5985, R::NoReplaceImages, true },
        { 6, 5952, R::NewBitmaps, false },
        { 6, 5953, R::ExistingBitmaps, false },
        { 6, 5954, R::NoReplaceBitmaps, true },
    };
    TestDesktopServices services;
    CZRO_ExportImportManager manager { services };
    RegisterImportTemplateSettings(manager);
    bool driven = false;
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
        auto *sheet = dynamic_cast<Sheet *>(request.dialog);
        auto *page = sheet ? dynamic_cast<CWP_ITP_Settings *>(sheet->GetActivePage()) : nullptr;
        // Covers both a dialog that is not the sheet and a sheet with another page; either way
        // driven stays false and the test fails at the end.
        if (!page)
            return 0;
        driven = true;
        // The template the panels show and write, changed here directly to set up each step.
        CImportTemplate &t = manager.workingImportTemplate();
        EXPECT_EQ(page->tabs()->count(), 7);
        if (const QByteArray dir = qgetenv("VR_SHOT_DIR"); !dir.isEmpty()) {
            page->tabs()->setCurrentIndex(2);
            QApplication::processEvents();
            sheet->grab().save(
                QString::fromLocal8Bit(dir) + QStringLiteral("/import-template-properties.png"));
        }
        for (const auto &f : flags) {
            page->tabs()->setCurrentIndex(f.tab);
            CWP_ITP_Rules *panel = page->panel(f.tab);
            // Both values are tried: with the rule at 0 the control must show 0 and its change
            // must store 1, and the other way round. A control that is stuck or reversed fails in
            // one of the two rounds.
            for (int v : { 0, 1 }) {
                t.setRule(f.rule, v);
                // Clears the marks left by setRule and by the round before, so IsModified below
                // speaks for this one change.
                t.setChangeFlags(false, false);
                // Shown again, the panel reads the template.
                page->tabs()->setCurrentIndex((f.tab + 1) % 7);
                page->tabs()->setCurrentIndex(f.tab);
                if (f.box) {
                    QCheckBox *box = panel->box(f.id);
                    EXPECT_EQ(box->isChecked(), v == 1) << f.id;
                    box->click();
                } else {
                    QComboBox *list = panel->list(f.id);
                    EXPECT_EQ(list->currentIndex(), v) << f.id;
                    list->setCurrentIndex(1 - v);
                    // Changing the index in code does not send activated, the signal of a choice
                    // by the user, so it is sent by hand.
                    emit list->activated(1 - v);
                }
                EXPECT_EQ(t.rule(f.rule), 1 - v) << f.id;
                EXPECT_TRUE(t.IsModified()) << f.id;
            }
        }
        // A template without a name would be refused and the sheet would stay open.
        page->findChild<QLineEdit *>(QString::number(CWP_ITP_Settings::IDC_NAME))
            ->setText(QStringLiteral("Rules"));
        sheet->PressButton(Sheet::ID_WIZFINISH);
        return sheet->result();
    });
    // The first template of an empty list gets index 0.
    EXPECT_EQ(manager.EditImportTemplate(-1), 0);
    EXPECT_TRUE(driven);
    ASSERT_EQ(manager.importTemplateCount(), 1);
    EXPECT_EQ(manager.importTemplateAt(0)->GetName(), QStringLiteral("Rules"));
    // The registered sheet is dropped while the services the manager was made with still exist.
    manager.setSheets({});
}

TEST(ImportTemplateSettings, NamesAreCheckedAndTheDefaultSettingsHaveNone)
{
    TestDesktopServices services;
    CZRO_ExportImportManager manager { services };
    CImportTemplate garden;
    garden.AttachToManager(nullptr);
    garden.SetName(QStringLiteral("Garden"));
    // The existing template has index 0, so a new one that is accepted gets 1.
    manager.AppendImportTemplate(garden);
    RegisterImportTemplateSettings(manager);
    QStringList told;
    services.recorder.fallback = [&](const pf::UserPrompt &p, bool *) {
        told << p.text;
        return int(pf::ui::IDOK);
    };
    struct Case
    {
        // A value of 0 or more edits that template, -1 makes a new one and -2 opens the default
        // settings, which have no name.
        int index;
        QStringList typed;
        bool namesEnabled;
        int result;
        int told;
    };
    // For the new template "  " and "GARDEN" are refused with one prompt each and " Mine " is
    // taken, so the result is 1 with two prompts. "garden" may replace "Garden" because a template
    // does not clash with itself. The default settings have nothing to type and end with 0.
    const Case cases[] = {
        { -1, { "  ", "GARDEN", " Mine " }, true, 1, 2 },
        { 0, { "garden" }, true, 0, 0 },
        { -2, {}, false, 0, 0 },
    };
    for (const Case &c : cases) {
        // Prompts are counted for one case at a time.
        told.clear();
        // Set up anew for each case, as it refers to that case's data, and withdrawn at the end of
        // the round.
        pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
            auto *sheet = dynamic_cast<Sheet *>(request.dialog);
            if (!sheet)
                return 0;
            auto *name = sheet->findChild<QLineEdit *>(QString::number(CWP_ITP_Settings::IDC_NAME));
            EXPECT_EQ(name->isEnabled(), c.namesEnabled) << c.index;
            if (!c.namesEnabled) {
                EXPECT_TRUE(name->text().isEmpty());
            }
            for (const QString &typed : c.typed) {
                name->setText(typed);
                sheet->PressButton(Sheet::ID_WIZFINISH);
            }
            // Without a name to type the loop above presses nothing, so Finish is pressed once
            // here.
            if (c.typed.isEmpty())
                sheet->PressButton(Sheet::ID_WIZFINISH);
            // The last name of each case is one that is accepted, so the sheet must be closed by
            // now.
            EXPECT_FALSE(sheet->isVisible()) << c.index;
            return sheet->result();
        });
        EXPECT_EQ(manager.EditImportTemplate(c.index), c.result) << c.index;
        EXPECT_EQ(told.size(), c.told) << c.index << told.join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(manager.importTemplateAt(0)->GetName(), QStringLiteral("garden"))
        << "its own name in other case";
    // Stored without the blanks around it.
    EXPECT_EQ(manager.importTemplateAt(1)->GetName(), QStringLiteral("Mine"));
    manager.setSheets({});
}

// Every Next and Back of the novice road on a desktop with and without
// filter groups and bitmaps, and of the RSS and OPML commands' short road:
// the page reached and the buttons it shows, forward to the finish page and
// then back to the first page.
TEST_F(ExportRoads, EveryNextAndBackReachesItsPageWithItsButtons)
{
    // Short names for the button sets, so the tables below stay readable. Sets are compared as a
    // whole, so a button too many is an error like a missing one.
    constexpr unsigned N = Sheet::PSWIZB_NEXT, B = Sheet::PSWIZB_BACK, BN = B | N,
                       BF = B | Sheet::PSWIZB_FINISH;
    struct Stop
    {
        int page;
        unsigned forward; // the buttons when reached by Next
        unsigned backward; // and by Back
    };
    struct Road
    {
        const char *name;
        unsigned command;
        // Whether a filter group is added for this road; the page of the filter groups appears
        // with one and is skipped without.
        bool filterGroup;
        bool bitmaps;
        std::vector<Stop> stops;
    };
    const std::vector<Stop> noviceHead { { ExportPage::Start, N, N }, { ExportPage::SelFileType, BN, BN },
        // The mode page offers no Back: the way back ends there.
        { ExportPage::SelWizardMode, N, N }, { ExportPage::SelTemplate, N, BN },
        // The cabinet page after the mode page offers no Back until a later
        // page gave it back.
        { ExportPage::SelCabinets, N, BN }, { ExportPage::SelSkins, BN, BN } };
    // The part after the skins, the same with and without filter groups.
    const std::vector<Stop> noviceTail { { ExportPage::SelFilters, BN, BN },
        { ExportPage::SelImages, BN, BN }, { ExportPage::SelBitmaps, BN, BN },
        { ExportPage::ExpTotal, BN, BN }, { ExportPage::DestFileList, BN, BN },
        { ExportPage::AskSaveTemplate, BN, BN }, { ExportPage::AskShowExpert, BN, BN },
        // A destination page offers Next once a name is typed.
        { ExportPage::DestFile, B, BN }, { ExportPage::Finish, BF, BF } };
    // Puts the road together. The page of the filter groups, when there is one, comes between the
    // skins and the filters.
    auto novice = [&](bool withGroups) {
        std::vector<Stop> road = noviceHead;
        if (withGroups)
            road.push_back({ ExportPage::SelFilterGroups, BN, BN });
        road.insert(road.end(), noviceTail.begin(), noviceTail.end());
        return road;
    };
    const Road roads[] = {
        { "novice, no filter groups, no bitmaps", ExchangeCommand::ExportWizard, false, false,
            novice(false) },
        { "novice, a filter group and bitmaps", ExchangeCommand::ExportWizard, true, true, novice(true) },
        { "RSS", ExchangeCommand::ExportToRss, false, true,
            { { ExportPage::SelCabinetsURL, N, N }, { ExportPage::ExpTotal, BN, BN },
                // The channel's starred texts are empty at first.
                { ExportPage::RssHeader, B, BN }, { ExportPage::DestRssFile, B, BN },
                { ExportPage::Finish, BF, BF } } },
        { "OPML", ExchangeCommand::ExportToOpml, false, true,
            { { ExportPage::SelCabinetsURL, N, N }, { ExportPage::ExpTotal, BN, BN },
                { ExportPage::DestRssFile, B, BN }, { ExportPage::Finish, BF, BF } } },
    };
    // Stands in for the desktop's bitmaps on a road without any. The bitmap page must still be
    // shown then, just with no rows.
    CZR_BMPManager noBitmaps { vrtest::unpromptedServices() };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        // Null on roads without a group. The group is removed after its road, so it does not add a
        // page to the next one.
        CZRO_FilterGroup *group = road.filterGroup ? filters->AddGroup(QStringLiteral("Mine")) : nullptr;
        // The desktop is set anew for each road, because the bitmaps differ.
        manager.setDesktop(
            { cabinets, skins, filters, &images, road.bitmaps ? &bitmaps : &noBitmaps, {}, {}, {}, {} });
        // Brings the wizard back to the novice road and to no instant export, so a road does not
        // depend on the one before.
        manager.SetExportWizardMode(0);
        manager.SetInstantExportMode(false);
        runWizard(road.command, [&](Sheet &sheet) {
            for (size_t i = 0; i < road.stops.size(); ++i) {
                const Stop &stop = road.stops[i];
                // A wrong page ends this road at once, since every stop after it would be compared
                // with the wrong entry.
                ASSERT_EQ(at(sheet), stop.page) << "Next " << i;
                EXPECT_EQ(sheet.wizButtons(), stop.forward) << "reached by Next: " << stop.page;
                // Without a choice the summary would not offer Next and the road would end there.
                if (stop.page == ExportPage::SelCabinets || stop.page == ExportPage::SelCabinetsURL)
                    chooseAll(sheet);
                if (stop.page == ExportPage::SelBitmaps) {
                    EXPECT_EQ(dynamic_cast<CWP_E_10_SelBitmaps *>(sheet.GetActivePage())->list()->count(),
                        road.bitmaps ? 3 : 0)
                        << "a desktop without bitmaps shows the page empty";
                }
                if (stop.page == ExportPage::RssHeader) {
                    child<QLineEdit>(sheet, CWP_E_15a_RSSHeader::IDC_TITLE)->setText(QStringLiteral("T"));
                    child<QLineEdit>(sheet, CWP_E_15a_RSSHeader::IDC_LINK)
                        ->setText(QStringLiteral("http://127.0.0.1/"));
                    child<QLineEdit>(sheet, CWP_E_15a_RSSHeader::IDC_DESCRIPTION)
                        ->setText(QStringLiteral("D"));
                }
                if (stop.page == ExportPage::DestFile)
                    typeName(sheet, 5306, dir.filePath(QStringLiteral("roads.zrx")));
                // The OPML road gets the same name; the destination page changes its extension, as
                // the OPML test shows.
                if (stop.page == ExportPage::DestRssFile)
                    typeName(sheet, 2424, QStringLiteral("roads.xml"));
                // No press at the last stop, so Finish is reached but the export is not started.
                if (i + 1 < road.stops.size())
                    next(sheet);
            }
            // Back until a page offers none; then a press changes nothing.
            size_t i = road.stops.size() - 1;
            for (; i > 0 && (sheet.wizButtons() & B); --i) {
                back(sheet);
                const Stop &stop = road.stops[i - 1];
                ASSERT_EQ(at(sheet), stop.page) << "Back from " << road.stops[i].page;
                EXPECT_EQ(sheet.wizButtons(), stop.backward) << "reached by Back: " << stop.page;
            }
            EXPECT_EQ(road.stops[i].page,
                road.command == ExchangeCommand::ExportWizard ? int(ExportPage::SelWizardMode)
                                                              : int(ExportPage::SelCabinetsURL));
            // Pressed although it is not offered, and the page must stay the same.
            back(sheet);
            EXPECT_EQ(at(sheet), road.stops[i].page);
        });
        if (group)
            filters->RemoveGroup(group);
    }
    // The roads were walked to the finish page and cancelled there.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("roads.zrx")))) << "nothing written";
}

// "Used in Groups" counts the filter groups that hold a filter, not the
// views that filter by it.
TEST_F(ExportRoads, TheFilterPageCountsTheGroupsThatHoldAFilter)
{
    // The least that can be entered as a user of a filter. Two of them are needed for a count that
    // differs from the groups'.
    struct View : IFilterUser
    {
        int OnUsedObjectChanged(CZRO_BaseObject *, int) override { return 0; }
    } view, otherView;
    CZRO_Filter *held = filters->AddFilter(QStringLiteral("Held twice"));
    CZRO_Filter *used = filters->AddFilter(QStringLiteral("Used by views"));
    ASSERT_TRUE(held && used);
    // Two groups hold the first filter and none holds the second. The second has two users
    // instead, so a page that counted users would show 2 in the wrong row.
    for (const char *name : { "First", "Second" })
        filters->AddGroup(QLatin1String(name))->AddFilter(held->objectGuid());
    used->AddUser(&view);
    used->AddUser(&otherView);
    // The page is shown in a sheet of its own, without the wizard, so the manager has to be given
    // to it before it is added.
    CWP_PropertySheetEx sheet(QStringLiteral("Export Wizard"));
    auto *page = new CWP_E_08_SelFilters;
    page->m_pManager = &manager;
    sheet.AddPage(page);
    sheet.show();
    QApplication::processEvents();
    auto *list = child<QTreeWidget>(sheet, CWP_E_08_SelFilters::IDC_LIST);
    ASSERT_TRUE(list);
    // Collected by name, so further rows and their order do not matter.
    QMap<QString, QString> counts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        counts.insert(list->topLevelItem(i)->text(0), list->topLevelItem(i)->text(1));
    EXPECT_EQ(counts.value(QStringLiteral("Held twice")), QStringLiteral("2"));
    EXPECT_EQ(counts.value(QStringLiteral("Used by views")), QStringLiteral("0"));
    // The filter lives until TearDown, but the two views end with this test. They are taken off
    // its list first, so the filter does not keep pointers to them.
    used->ReleaseUser(&view);
    used->ReleaseUser(&otherView);
}

TEST(ExportFinishText, SaysWhatTheRunWillDo)
{
    const struct
    {
        bool save, mail, list;
        // The number of entries in the template's file list. It is separate from the list option
        // because a chosen list with no files gives no sentence of its own: just the final full
        // stop is left.
        int listFiles;
        const char *text;
    } cases[] = {
        { true, false, false, 0, "Store the export file at:\n/x/e.zrx." },
        { false, true, false, 0, "Send the export file by e-mail." },
        { true, true, false, 0, "Store the export file at:\n/x/e.zrx,\n\nSend the export file by e-mail." },
        { false, false, true, 2, "Export the selected objects to all files from predefined list." },
        { false, false, true, 0, "." },
    };
    for (const auto &c : cases) {
        // A bare template is enough, as the text depends on nothing but the path, the three
        // options and the file list. With both saving and mailing on, the two sentences are joined
        // by a comma and an empty line.
        CExportTemplate t;
        t.exportPath = QStringLiteral("/x/e.zrx");
        t.saveAsFile = c.save;
        t.sendByMail = c.mail;
        t.copyToDestinationList = c.list;
        for (int i = 0; i < c.listFiles; ++i)
            t.destinationFiles << QStringLiteral("/x/%1.zrx").arg(i);
        EXPECT_EQ(CWP_E_17_Finish::TaskText(t), QString::fromLatin1(c.text));
    }
}
