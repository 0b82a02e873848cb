// The export wizard's opening pages in a sheet, by control id: where each
// Next and Back leads for every export file type, mode and template choice,
// the Back button's state, the manager's values the pages store, and a
// template that selects nothing turning to the cabinet page with instant
// export off. The later pages stand in as empty pages with their ids.
// VR_SHOT_DIR=<dir> saves pictures of the start, file type and template pages.

#include "desktop/exchange/ui/ExportWizardPages.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/controls/WP_PropertySheetEx.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"
#include "desktop/looks/ZRO_Skin.h"
#include "desktop/looks/ZRO_SkinManager.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "tests/support/TestDesktopServices.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Drives the wizard's first five pages through a real sheet and checks which page each step
// reaches and what the manager then holds. The fixture builds a small desktop with one skin and
// two saved templates, and hands it to the manager. run() opens the wizard through the manager and
// passes the shown sheet to a test's lambda, which presses Next, finds controls on the active page
// by id and compares page ids. Settings live in the manager, not in the sheet, so they carry over
// from one run() to the next within a test.
class OpeningPages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        skin = skins->NewSkin(INSERT_LAST, nullptr);
        ASSERT_TRUE(skin);
        images.Create(16, 16, 32, 32, 33, 0, 10);
        // Has to come before the templates are built, as each of them takes its desktop from
        // manager.desktop().
        manager.setDesktop({ cabinets, skins, filters, &images, &bitmaps, {}, {}, {}, {} });
        // The tests lean on these starting values: file type 0 leads to the mode page and mode 0
        // on to the template page, so plain Nexts get there. Instant export starts on so that a
        // page turning it off can be seen.
        manager.SetExportFileType(0);
        manager.SetExportWizardMode(0);
        manager.SetInstantExportMode(true);
        // "Chosen" selects the skin, "Empty" nothing.
        for (const char *name : { "Chosen", "Empty" }) {
            CExportTemplate t;
            t.setDesktop(manager.desktop());
            t.AttachToManager(nullptr);
            t.SyncWithDesktop();
            t.SetName(QString::fromLatin1(name));
            if (QLatin1String(name) == QLatin1String("Chosen"))
                t.SetSkinSelected(0, true);
            // The order fixes the rows on the template page: the default is row 0, "Chosen" row 1
            // and "Empty" row 2.
            manager.AppendExportTemplate(t);
        }
    }
    void TearDown() override
    {
        // These three are held by raw pointer and have to be released here; the images and bitmaps
        // are plain members and go with the fixture.
        CZRO_BaseObject::deleteOwned(skins);
        CZRO_BaseObject::deleteOwned(cabinets);
        CZRO_BaseObject::deleteOwned(filters);
    }

    // Runs the pages in a sheet as the manager's wizard does, with stand-ins
    // for the later pages; the test drives it inside.
    void run(const std::function<void(CWP_PropertySheetEx &)> &drive)
    {
        // The callback holds drive by reference, so it is taken out of the manager again before
        // run() returns. A failed ASSERT inside drive leaves only that lambda: the sheet is still
        // hidden and a test's loop goes on to its next case.
        CZRO_ExportImportManager::Sheets sheets;
        sheets.exportWizard = [&](CZRO_ExportImportManager &m, int) {
            CWP_PropertySheetEx sheet(QStringLiteral("Export Wizard"));
            QList<CWP_E_Common *> pages { new CWP_E_01_Start, new CWP_E_01a_SelFileType,
                new CWP_E_02_SelWizardMode, new CWP_E_03_SelTemplate, new CWP_E_04_SelInstantExport };
            // A page answers Next with the id of its target, so each target needs a page with that
            // id in the sheet for at() to report.
            for (int id : { ExportPage::SelCabinets, ExportPage::SelCabinetsURL, ExportPage::Expert,
                     ExportPage::DestFile })
                pages << new CWP_E_Common(id);
            for (CWP_E_Common *p : pages) {
                // Set before the page is added and the sheet shown, so that no page becomes active
                // without its manager.
                p->m_pManager = &m;
                sheet.AddPage(p);
            }
            sheet.show();
            drive(sheet);
            sheet.hide();
            return false;
        };
        manager.setSheets(sheets);
        manager.RunExportWizard(1);
        manager.setSheets({});
    }
    static int at(CWP_PropertySheetEx &sheet) { return sheet.GetActivePage()->pageId(); }
    static void next(CWP_PropertySheetEx &sheet) { sheet.PressButton(CWP_PropertySheetEx::ID_WIZNEXT); }
    // VR_SHOT_DIR=<dir> keeps a picture of the sheet as it is.
    static void shot(CWP_PropertySheetEx &sheet, const char *name)
    {
        // Without the variable nothing is saved. Names are fixed, so a later case overwrites an
        // earlier picture, and a failed save goes unnoticed.
        const QByteArray dir = qgetenv("VR_SHOT_DIR");
        if (dir.isEmpty())
            return;
        // Controls made while the sheet is shown appear once events ran.
        QApplication::processEvents();
        sheet.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name));
    }
    // Controls carry their id in decimal as object name. Only the active page is searched, so go
    // to the page first; a wrong id or a wrong T gives null.
    template <typename T> static T *child(CWP_PropertySheetEx &sheet, int id)
    {
        return sheet.GetActivePage()->findChild<T *>(QString::number(id));
    }

    TestDesktopServices services;
    CZRO_ExportImportManager manager { services };
    CZRO_SkinManager *skins = new CZRO_SkinManager(vrtest::unpromptedServices());
    CZRO_CabinetManager *cabinets = new CZRO_CabinetManager(vrtest::unpromptedServices());
    CZRO_FilterManager *filters = new CZRO_FilterManager(vrtest::unpromptedServices());
    CZR_Images images;
    CZR_BMPManager bitmaps { vrtest::unpromptedServices() };
    CZRO_Skin *skin = nullptr;
};

} // namespace

TEST_F(OpeningPages, TheFileTypeDecidesTheRoad)
{
    // The row is also the value stored: row 2 must lead to SelCabinetsURL and leave
    // exportFileType() at 2.
    const struct
    {
        int row;
        int target;
    } cases[] = { { 0, ExportPage::SelWizardMode }, { 1, ExportPage::SelCabinetsURL },
        { 2, ExportPage::SelCabinetsURL }, { 3, ExportPage::SelCabinetsURL } };
    for (const auto &c : cases) {
        run([&](CWP_PropertySheetEx &sheet) {
            ASSERT_EQ(at(sheet), ExportPage::Start);
            shot(sheet, "export-start.png");
            EXPECT_EQ(sheet.wizButtons(), CWP_PropertySheetEx::PSWIZB_NEXT) << "no Back on the welcome page";
            next(sheet);
            ASSERT_EQ(at(sheet), ExportPage::SelFileType);
            // The whole mask is compared, so an extra button fails as well as a missing one.
            EXPECT_EQ(
                sheet.wizButtons(), CWP_PropertySheetEx::PSWIZB_BACK | CWP_PropertySheetEx::PSWIZB_NEXT);
            auto *list = child<QListWidget>(sheet, CWP_E_01a_SelFileType::IDC_LIST);
            ASSERT_TRUE(list);
            ASSERT_EQ(list->count(), 4);
            list->setCurrentRow(c.row);
            shot(sheet, "export-file-type.png");
            EXPECT_FALSE(child<QLabel>(sheet, CWP_E_01a_SelFileType::IDC_DESCRIPTION)->text().isEmpty());
            next(sheet);
            EXPECT_EQ(at(sheet), c.target) << c.row;
            EXPECT_EQ(manager.settings().exportFileType(), c.row);
        });
    }
    // The last case leaves type 3 behind.
    manager.SetExportFileType(0);
}

TEST_F(OpeningPages, ModeTemplateAndInstantChoices)
{
    struct Case
    {
        bool expert;
        int templateRow; // 0 the default, 1 "Chosen", 2 "Empty"
        bool instant;
        // The pages reached after the mode page, in order; the mode page itself is not listed.
        QList<int> road;
        bool instantAfter;
    };
    // In the first three cases the instant page is never reached, so their instant value goes
    // unused. With "Empty" the road is SelTemplate, SelCabinets, and the setting falls from true
    // to false without the user being asked.
    const Case cases[] = {
        { true, 0, true, { ExportPage::Expert }, true },
        { false, 0, true, { ExportPage::SelTemplate, ExportPage::SelCabinets }, false },
        { false, 2, true, { ExportPage::SelTemplate, ExportPage::SelCabinets }, false },
        { false, 1, true, { ExportPage::SelTemplate, ExportPage::SelInstantExport, ExportPage::DestFile },
            true },
        { false, 1, false, { ExportPage::SelTemplate, ExportPage::SelInstantExport, ExportPage::SelCabinets },
            false },
    };
    for (const Case &c : cases) {
        // Earlier cases change both values: the expert case leaves mode 1, the default template
        // leaves instant export off.
        manager.SetInstantExportMode(true);
        manager.SetExportWizardMode(0);
        run([&](CWP_PropertySheetEx &sheet) {
            next(sheet);
            next(sheet);
            ASSERT_EQ(at(sheet), ExportPage::SelWizardMode);
            EXPECT_EQ(sheet.wizButtons(), CWP_PropertySheetEx::PSWIZB_NEXT) << "the mode page offers no Back";
            child<QRadioButton>(
                sheet, c.expert ? CWP_E_02_SelWizardMode::IDC_EXPERT : CWP_E_02_SelWizardMode::IDC_NOVICE)
                ->setChecked(true);
            QList<int> road;
            next(sheet);
            road << at(sheet);
            if (at(sheet) == ExportPage::SelTemplate) {
                auto *list = child<QTreeWidget>(sheet, CWP_E_03_SelTemplate::IDC_LIST);
                ASSERT_EQ(list->topLevelItemCount(), 3);
                EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("Default Template"));
                shot(sheet, "export-template.png");
                // Has to be checked before the case picks its own row below.
                EXPECT_EQ(list->currentItem(), list->topLevelItem(0)) << "the default chosen at first";
                EXPECT_EQ(sheet.wizButtons(), CWP_PropertySheetEx::PSWIZB_NEXT) << "still no Back";
                list->setCurrentItem(list->topLevelItem(c.templateRow));
                next(sheet);
                road << at(sheet);
                if (c.templateRow > 0) {
                    EXPECT_EQ(
                        manager.workingExportTemplate().GetName(), list->topLevelItem(c.templateRow)->text(0))
                        << "the template is copied into the working one";
                }
            }
            if (at(sheet) == ExportPage::SelInstantExport) {
                // click() also emits clicked(), as a user's press would; setChecked() would not.
                child<QRadioButton>(sheet,
                    c.instant ? CWP_E_04_SelInstantExport::IDC_START : CWP_E_04_SelInstantExport::IDC_GO_ON)
                    ->click();
                next(sheet);
                road << at(sheet);
            }
            // Comparing the whole list catches a skipped or an extra page, not just a wrong last
            // one.
            EXPECT_EQ(road, c.road) << c.templateRow << c.expert;
            EXPECT_EQ(manager.settings().instantExportMode(), c.instantAfter);
            EXPECT_EQ(manager.settings().exportWizardMode(), c.expert ? 1 : 0);
        });
    }
}

TEST_F(OpeningPages, TheInstantPagesBackAndTheTemplateKeptWhenUnchanged)
{
    run([&](CWP_PropertySheetEx &sheet) {
        next(sheet);
        next(sheet);
        next(sheet);
        auto *list = child<QTreeWidget>(sheet, CWP_E_03_SelTemplate::IDC_LIST);
        list->setCurrentItem(list->topLevelItem(1));
        next(sheet);
        ASSERT_EQ(at(sheet), ExportPage::SelInstantExport);
        EXPECT_EQ(sheet.wizButtons(), CWP_PropertySheetEx::PSWIZB_NEXT)
            << "Back stays off after the mode page";
        // Back is off in the sheet, so the page is asked directly; only the id it returns is
        // checked, and the move is made below.
        EXPECT_EQ(sheet.GetActivePage()->OnWizardBack(), ExportPage::SelTemplate);
        // A change made later to the working template stays when the same row
        // is left again (the template page reached again from a later page).
        manager.workingExportTemplate().SetComment(QStringLiteral("changed later"));
        // SetActivePage() takes a position in the sheet, not a page id.
        sheet.SetActivePage(sheet.IndexOfPageId(ExportPage::SelTemplate));
        ASSERT_EQ(at(sheet), ExportPage::SelTemplate);
        EXPECT_EQ(child<QTreeWidget>(sheet, CWP_E_03_SelTemplate::IDC_LIST)->currentItem()->text(0),
            QStringLiteral("Chosen"));
        // Row 1 is still current, so leaving the page must not copy "Chosen" again; a fresh copy
        // would lose the comment, which the stored template was never given.
        next(sheet);
        EXPECT_EQ(manager.workingExportTemplate().GetComment(), QStringLiteral("changed later"));
    });
}
