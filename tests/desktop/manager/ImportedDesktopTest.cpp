// An export file imported by the import wizard into a desktop of the
// Desktop Manager, which is then saved: python3-olefile finds the new
// cabinet's stream, the filters' and the bitmaps' streams with their byte
// sums, and a fresh Desktop Manager reads the imported objects back.

#include "tests/desktop/manager/ManagerTestSupport.h"
#include "tests/support/TestDesktopServices.h"
#include "tests/support/WaitFor.h"

#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/controls/WP_PropertySheetEx.h"
#include "desktop/exchange/ExportRun.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"
#include "desktop/exchange/ui/ImportWizardPages.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/search/ZRO_Filter.h"
#include "desktop/search/ZRO_FilterGroup.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "desktop/text/StorageName.h"
#include "platform/image/Dib.h"
#include "platform/ui/ModalResponder.h"

#include <QImage>
#include <QLabel>

using namespace mgrtest;

namespace {

class Desktop : public CZRO_DesktopManager
{
public:
    explicit Desktop(const DesktopServices *services)
        : CZRO_DesktopManager(nullptr, nullptr, services)
    {
    }
    ~Desktop() override { DestroyManagers(); }
};

} // namespace

TEST(ImportedDesktop, SavedWithTheImportedObjectsInTheirStreams)
{
    vrtest::TempDir dir;
    const QString exported = dir.file(QStringLiteral("work.zrx"));
    TestDesktopServices sourceServices;
    Desktop source(&sourceServices);
    ASSERT_TRUE(source.CreateManagers(nullptr, nullptr, 2));
    CZRO_Cabinet *work = source.GetCabinetManager()->InsertCabinet(INSERT_LAST, nullptr, nullptr, 0);
    ASSERT_TRUE(work);
    work->SetName(QStringLiteral("Work"), true);
    CZRO_Section *news = work->drawerAt(0)->InsertSection(INSERT_LAST, nullptr, nullptr, 0);
    news->SetName(QStringLiteral("News"), true);
    news->SetWebLink(QStringLiteral("http://127.0.0.1/news"), QString(), QString(), CGuid(), true);
    CZRO_FilterManager *filters = source.filterManager();
    CZRO_Filter *docs = filters->AddFilter(QStringLiteral("Docs"));
    docs->ParseMaskList(QStringLiteral("*.txt"), false, true);
    CZRO_FilterGroup *group = filters->AddGroup(QStringLiteral("Mine"));
    group->AddFilter(docs->objectGuid());
    QImage bitmap(8, 8, QImage::Format_RGB32);
    bitmap.fill(qRgb(200, 100, 0));
    const CGuid bitmapUid(1);
    ASSERT_TRUE(source.bitmapManager()->AddBitmap(bitmapUid, pf::image::Dib::fromImage(bitmap, 24), nullptr));
    {
        CExportTemplate t;
        t.setDesktop(source.exportImportManager()->desktop());
        t.AttachToManager(nullptr);
        ASSERT_TRUE(t.SyncWithDesktop());
        // The new cabinet, the group with its filter and the bitmap.
        for (const auto &cabinet : t.root()->children())
            if (cabinet->name == QLatin1String("Work"))
                cabinet->SetChecked(true, CExpImpNode::AllLeaves, false);
        for (int i = 0; i < int(t.filterGroups.size()); ++i)
            t.SetFilterGroupSelected(i, t.filterGroups[size_t(i)].name == QLatin1String("Mine"));
        t.SetBitmapRule(bitmapUid, true);
        t.saveAsFile = 1;
        t.copyToDestinationList = 0;
        t.exportPath = exported;
        ExportRunHost host { sourceServices.recorder };
        ASSERT_EQ(CExportRun(t, host).Export(nullptr), 1);
    }

    TestDesktopServices services;
    Desktop target(&services);
    ASSERT_TRUE(target.CreateManagers(nullptr, nullptr, 2));
    const int groupsBefore = target.filterManager()->groupCount();
    CZRO_ExportImportManager *exchange = target.exportImportManager();
    ASSERT_TRUE(exchange);
    exchange->SetInstantImportMode(true);
    RegisterImportWizard();
    bool imported = false;
    {
        pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
            auto *sheet = dynamic_cast<CWP_PropertySheetEx *>(request.dialog);
            if (!sheet)
                return 0;
            for (int i = 0; i < 2; ++i)
                sheet->PressButton(CWP_PropertySheetEx::ID_WIZNEXT);
            auto *load = dynamic_cast<CWP_I_03_LoadFile *>(sheet->GetActivePage());
            EXPECT_TRUE(load);
            if (!load)
                return 0;
            EXPECT_TRUE(vrtest::waitUntil([&] {
                return !load->running()
                    && load->findChild<QLabel *>(QString::number(CWP_I_03_LoadFile::IDC_STATUS))
                           ->text()
                           .startsWith(QStringLiteral("Loading file contents has"));
            }));
            for (int i = 0; i < 6 && sheet->GetActivePage()->pageId() != ImportPage::Finish; ++i)
                sheet->PressButton(CWP_PropertySheetEx::ID_WIZNEXT);
            auto *finish = dynamic_cast<CWP_I_17_Finish *>(sheet->GetActivePage());
            EXPECT_TRUE(finish);
            if (!finish)
                return 0;
            sheet->PressButton(CWP_PropertySheetEx::ID_WIZFINISH);
            EXPECT_TRUE(vrtest::waitUntil([&] { return finish->started() && !finish->running(); }));
            sheet->PressButton(CWP_PropertySheetEx::ID_WIZFINISH);
            imported = true;
            return sheet->result();
        });
        exchange->RunImportWizard(exported);
    }
    CZRO_ExportImportManager::setSheets({});
    ASSERT_TRUE(imported);
    CZRO_CabinetManager *cabinets = target.GetCabinetManager();
    const int at = cabinets->FindCabinet(work->objectGuid());
    ASSERT_GE(at, 0) << "the cabinet came in";
    EXPECT_EQ(target.filterManager()->groupCount(), groupsBefore + 1);
    EXPECT_TRUE(target.bitmapManager()->HasBitmap(bitmapUid));

    const QString saved = dir.file(QStringLiteral("target.zrd"));
    {
        DesktopFile file(saved, true);
        for (pf::u32 bit : { streammask::Cabinets, streammask::Filters, streammask::Bitmaps })
            EXPECT_EQ(target.Stream(bit, file.get(), false, false, nullptr), 1) << bit;
    }
    for (const QString &stream : { QStringLiteral("ZR Portals/") + GuidToStorageName(work->objectGuid()),
             QStringLiteral("ZR Filters"), QStringLiteral("ZR Bitmaps") })
        EXPECT_GT(olefileStreamLength(saved, stream), 4) << stream.toStdString();

    TestDesktopServices readServices;
    Desktop read(&readServices);
    ASSERT_TRUE(read.CreateManagers(nullptr, nullptr, 2));
    read.ClearManagers(CZRO_DesktopManager::ClearCabinets, nullptr);
    {
        DesktopFile file(saved, false);
        for (pf::u32 bit : { streammask::Cabinets, streammask::Filters, streammask::Bitmaps })
            EXPECT_EQ(read.Stream(bit, file.get(), true, true, nullptr), 1) << bit;
    }
    const int again = read.GetCabinetManager()->FindCabinet(work->objectGuid());
    ASSERT_GE(again, 0);
    CZRO_Cabinet *back = read.GetCabinetManager()->cabinetAt(again);
    EXPECT_EQ(back->GetName(), QStringLiteral("Work"));
    QStringList sections;
    for (const CZRO_BaseObject *d : back->children())
        for (const CZRO_BaseObject *s : d->children())
            sections << s->GetName();
    EXPECT_TRUE(sections.contains(QStringLiteral("News"))) << sections.join(QLatin1Char(',')).toStdString();
    bool mine = false;
    for (int g = 0; g < read.filterManager()->groupCount(); ++g)
        mine |= read.filterManager()->groupAt(g)
            && read.filterManager()->groupAt(g)->GetName() == QLatin1String("Mine");
    EXPECT_TRUE(mine);
    EXPECT_TRUE(read.bitmapManager()->HasBitmap(bitmapUid));
}
