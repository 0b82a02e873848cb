// The Desktop Wizard's New Section page with the dialog panel's folder
// picker over a real engine: the page shows the tree, and ">>" makes a
// section of the folder chosen in it. VR_WIZARD_PICKER_SHOT=<png> saves a
// picture of the page (under a real display).

#include "tests/desktop/browser/EngineFixture.h"
#include "tests/support/TestCommandUi.h"

#include "desktop/browser/ui/CtrlBrowserTree.h"
#include "desktop/browser/ui/DialogFolderPicker.h"
#include "desktop/browser/ui/WndBrowserView.h"
#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ui/ContentUi.h"
#include "desktop/controls/WP_PropertySheetEx.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "platform/ui/ModalResponder.h"
#include "tests/support/TestDesktopServices.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

using namespace enginetest;

namespace {

// Runs the wizard from inside its own modal call: the fixture makes folders on disk, starts the
// engine, builds the desktop and only then installs the picker, which needs both. The test body
// registers a responder callback and calls RunDesktopWizard; the callback steps through the sheet,
// picks a folder and cancels, and the checks on the cabinet follow once the call returns. Desktop
// lists WithTestCommandUi as its first base because bases are built in order and the manager's
// constructor already takes commandUi.hooks().
class Desktop : private WithTestCommandUi, public CZRO_DesktopManager
{
public:
    Desktop()
        : CZRO_DesktopManager(nullptr, nullptr, vrtest::unpromptedServices(), commandUi.hooks())
    {
        EXPECT_TRUE(CreateManagers(nullptr, nullptr, 2));
    }
    ~Desktop() override { DestroyManagers(); }
};

class WizardPicker : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        for (const char *d : { "Letters", "Reports", "Reports/2026" })
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(d));
        makeEngine();
        installContentUi();
        dm = std::make_unique<Desktop>();
        fillContentUi(dm->managers().content().ui);
        // The picker receives a plain engine pointer, so the engine has to outlive the desktop's
        // content UI.
        InstallDialogFolderPicker(dm->managers().content().ui, engine.get());
    }
    void TearDown() override
    {
        // The desktop goes before the base fixture cleans up, because its content UI was handed
        // the engine pointer.
        dm.reset();
        EngineTest::TearDown();
    }
    std::unique_ptr<Desktop> dm;
};

TEST_F(WizardPicker, NewSectionPageShowsThePickerAndTakesItsFolder)
{
    CZRO_CabinetManager *cabinets = dm->GetCabinetManager();
    ASSERT_FALSE(cabinets->children().empty());
    auto *cabinet = static_cast<CZRO_Cabinet *>(cabinets->children().front());
    bool ran = false;
    // Runs within RunDesktopWizard, once per modal request; a dialog that is no property sheet
    // gets 0 and leaves ran unset.
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
        auto *sheet = dynamic_cast<CWP_PropertySheetEx *>(r.dialog);
        if (!sheet)
            return 0;
        ran = true;
        sheet->resize(640, 480);
        sheet->PressButton(CWP_PropertySheetEx::ID_WIZNEXT);
        // This text becomes the name of the drawer that is looked up after the run.
        sheet->findChild<QLineEdit *>(QStringLiteral("2570"))->setText(QStringLiteral("Picked"));
        sheet->PressButton(CWP_PropertySheetEx::ID_WIZNEXT);
        QApplication::processEvents();
        auto *frame = dynamic_cast<CWndBrowserView *>(sheet->findChild<QWidget *>(QStringLiteral("1")));
        EXPECT_TRUE(frame);
        auto *tree = frame ? dynamic_cast<CCtrlBrowserTree *>(frame->contentWindow()) : nullptr;
        EXPECT_TRUE(tree && tree->isVisible());
        // EXPECT does not leave the lambda, and ASSERT cannot be used in one that returns int, so
        // a missing tree needs its own exit.
        if (!tree)
            return 0;
        // The tree starts at the shell desktop; choose a folder of ours in it.
        const IdList reports = listOf(root + QStringLiteral("/Reports"));
        // The search starts at the root; reports is a named local so that its data outlives the
        // call.
        const qintptr node = engine->views().FindBrowserNode(tree, reports.data(), true, tvi::ROOT);
        EXPECT_GT(node, 0);
        tree->SelectItem(quintptr(node));
        // Lets events queued by the selection run before the button reads the chosen folder.
        QApplication::processEvents();
        if (const QByteArray shot = qgetenv("VR_WIZARD_PICKER_SHOT"); !shot.isEmpty()) {
            sheet->show();
            sheet->raise();
            QApplication::processEvents();
            sheet->grab().save(QString::fromLocal8Bit(shot));
        }
        sheet->findChild<QPushButton *>(QStringLiteral("2580"))->click();
        // Cancelling ends the sheet, yet the drawer and section made so far stay, as the checks
        // below require.
        sheet->PressButton(CWP_PropertySheetEx::IDCANCEL);
        return r.dialog->result();
    });
    cabinets->RunDesktopWizard(cabinet->objectGuid());
    ASSERT_TRUE(ran);
    auto *drawer = dynamic_cast<CZRO_Drawer *>(cabinet->FindChildByName(QStringLiteral("Picked")));
    ASSERT_TRUE(drawer);
    ASSERT_FALSE(drawer->children().empty());
    // The new section is expected as the drawer's last child.
    auto *made = static_cast<CZRO_Section *>(drawer->children().back());
    ASSERT_TRUE(made->link());
    EXPECT_EQ(made->GetName(), QStringLiteral("Reports"));
    EXPECT_EQ(made->link()->GetDisplayPath(true, false),
        QDir::toNativeSeparators(root + QStringLiteral("/Reports")));
}

} // namespace
