// The Toolbar Manager's pages in the Desktop Management window, which runs
// modally as on Windows: the frame under it is disabled, and the
// customisation mode enables its bars again, so a command dragged from the
// General page lands on a toolbar while the window is open.

#include "tests/support/GTestQt.h"

#include "tests/desktop/content/LooseContent.h"
#include "tests/desktop/toolbars/ui/pages/BarsFrameFixture.h"

#include "desktop/content/ui/ObjectEditor.h"
#include "desktop/content/ui/ZR_ObjectManagerWindow.h"
#include "desktop/controls/CtrlTab2D.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/objects/DesktopServices.h"
#include "desktop/toolbars/QXHToolbarButton.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "desktop/toolbars/ui/MainFrameBars.h"
#include "desktop/toolbars/ui/pages/CommandLibraryPages.h"
#include "desktop/toolbars/ui/pages/DlgButtonAppearance.h"
#include "desktop/toolbars/ui/pages/ToolbarPages.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/bars/ToolBar.h"
#include "platform/ui/bars/ToolbarButton.h"
#include "platform/ui/bars/ui/BarWidget.h"
#include "tests/support/TestDesktopServices.h"

#include <QDropEvent>
#include <QListWidget>
#include <QMainWindow>
#include <QMimeData>
#include <QStatusBar>
#include <QTest>

using namespace pf::ui;

namespace {

using barstest::Content;
using barstest::Services;

// Drags the mime data over the bar widget and drops it at the point.
bool dropOn(BarWidget *widget, QMimeData *data, QPoint at)
{
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
    if (!move.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &drop);
    return drop.isAccepted();
}

// The Toolbar Manager's pages in the window, as the program registers them.
void registerEditor()
{
    static const bool registered = [] {
        addObjectEditorFactory([](CZR_ObjectManagerWindow *window, CZRO_BaseObject *object) {
            return dynamic_cast<CZRO_ToolbarManager *>(object)
                ? std::unique_ptr<CObjectEditor>(std::make_unique<CModelPagesEditor>(window, object))
                : nullptr;
        });
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace

TEST(CustomizeUnderDialog, ACommandDraggedFromTheGeneralPageLandsOnAToolbar)
{
    BarKit::reset();
    CZR_BMPManager bitmaps { vrtest::unpromptedServices() };
    ASSERT_TRUE(bitmaps.CreateDefaultBitmap());
    CZR_BMPManager::setCurrentStore(&bitmaps);
    QMainWindow frame;
    frame.resize(1000, 700);
    frame.setStatusBar(new QStatusBar(&frame));
    auto *panes = new QWidget(&frame);
    frame.setCentralWidget(panes);
    CMainFrameBars host(&frame);
    Services services;
    Content content;
    // The Desktop Management window works with the services of its tree.
    contenttest::ServicesRoot root;
    auto manager = std::make_unique<CZRO_ToolbarManager>(services);
    ASSERT_TRUE(manager->AttachToParent(&root));
    manager->setContent(&content);
    manager->CreateBars();
    frame.show();
    RegisterToolbarPages();
    registerEditor();

    ToolBar *commands = manager->barSet().barById(CZRO_ToolbarManager::idCommandsBar);
    const int before = commands->GetCount();
    bool ran = false;
    ModalResponderScope scope([&](const ModalRequest &r) {
        if (r.kind != ModalRequest::Kind::Dialog)
            return 0;
        ran = true;
        auto *dialog = qobject_cast<CCtrlTab2DDlg *>(r.dialog);
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return 0;
        EXPECT_EQ(ownerModalDepth(), 1) << "counted as modal";
        int row = -1, tab = -1;
        dialog->GetActivePageIndex(&row, &tab);
        EXPECT_EQ(row, 1) << "the General page, as asked";
        EXPECT_EQ(tab, 0);
        // The General page shows: the bars take drags, the panes do not.
        EXPECT_TRUE(manager->customizing().IsCustomizing());
        EXPECT_TRUE(frame.isEnabled());
        EXPECT_FALSE(panes->isEnabled());
        EXPECT_TRUE(dialog->isEnabled());
        auto *list = findControl<QListWidget>(dialog, CDP_Toolbars_GeneralCommands::idCommands);
        EXPECT_NE(list, nullptr);
        if (!list || list->count() == 0)
            return 0;
        list->setCurrentRow(0);
        const unsigned id = CQXHCommandsListBox::buttonOf(list->item(0))->m_id;
        std::unique_ptr<QMimeData> data(
            static_cast<CQXHCommandsListBox *>(list)->mimeData({ list->item(0) }));
        BarContainer *container = host.container(CZRO_ToolbarManager::idCommandsBar);
        BarWidget *widget = container ? container->barWidget() : nullptr;
        EXPECT_NE(widget, nullptr);
        if (!widget)
            return 0;
        EXPECT_TRUE(widget->isEnabled());
        const QRect first = commands->GetButton(0)->m_rect;
        EXPECT_TRUE(dropOn(widget, data.get(), QPoint(first.left() + 2, first.center().y())));
        EXPECT_EQ(commands->GetCount(), before + 1);
        EXPECT_EQ(commands->GetButton(0)->m_id, id);
        // The Menu page ends the mode: the frame is off again under the
        // window, the window itself stays usable.
        dialog->container()->SelectTab(2, 2);
        EXPECT_FALSE(manager->customizing().IsCustomizing());
        EXPECT_FALSE(frame.isEnabled());
        EXPECT_TRUE(dialog->isEnabled());
        EXPECT_FALSE(panes->testAttribute(Qt::WA_ForceDisabled)) << "the panes come back with the frame";
        dialog->reject();
        return dialog->result();
    });
    auto *window = new CZR_ObjectManagerWindow(manager.get());
    window->Open(&frame, manager.get(), 1, 0, QStringLiteral("Velunor Desktop Management"),
        CZR_ObjectManagerWindow::TreeShown | CZR_ObjectManagerWindow::Modal);
    delete window;
    EXPECT_TRUE(ran);
    EXPECT_TRUE(frame.isEnabled()) << "the owner is enabled again when the window ends";
    EXPECT_TRUE(panes->isEnabled());
    EXPECT_FALSE(manager->customizing().IsCustomizing());
    EXPECT_EQ(ownerModalDepth(), 0);
    manager.reset();
    CZR_BMPManager::setCurrentStore(nullptr);
    BarKit::reset();
}

// Pictures of every page in the Desktop Management window and of the
// button appearance dialog, for looking at them (only when VR_SHOT_DIR
// names a folder).
TEST(CustomizeUnderDialog, Pictures_WhenAsked)
{
    const QString folder = qEnvironmentVariable("VR_SHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "VR_SHOT_DIR not set";
    BarKit::reset();
    CZR_BMPManager bitmaps { vrtest::unpromptedServices() };
    ASSERT_TRUE(bitmaps.CreateDefaultBitmap());
    CZR_BMPManager::setCurrentStore(&bitmaps);
    QMainWindow frame;
    frame.resize(1000, 700);
    frame.setStatusBar(new QStatusBar(&frame));
    frame.setCentralWidget(new QWidget(&frame));
    CMainFrameBars host(&frame);
    Services services;
    Content content;
    // The Desktop Management window works with the services of its tree.
    contenttest::ServicesRoot root;
    auto manager = std::make_unique<CZRO_ToolbarManager>(services);
    ASSERT_TRUE(manager->AttachToParent(&root));
    manager->setContent(&content);
    manager->CreateBars();
    manager->CreateUserToolBar(QStringLiteral("My tools"));
    frame.show();
    RegisterToolbarPages();
    registerEditor();
    ModalResponderScope scope([&](const ModalRequest &r) {
        auto *dialog = qobject_cast<CCtrlTab2DDlg *>(r.dialog);
        if (!dialog)
            return 0;
        const int pages[][2]
            = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 2, 0 }, { 2, 1 }, { 2, 2 }, { 2, 3 }, { 2, 4 } };
        for (const auto &p : pages) {
            dialog->container()->SelectTab(p[0], p[1]);
            QTest::qWait(50); // the page laid out and painted before the grab
            dialog->grab().save(QStringLiteral("%1/page-%2-%3.png").arg(folder).arg(p[0]).arg(p[1]));
        }
        frame.grab().save(folder + QStringLiteral("/frame-under-dialog.png"));
        dialog->reject();
        return dialog->result();
    });
    auto *window = new CZR_ObjectManagerWindow(manager.get());
    window->Open(&frame, manager.get(), 0, 0, QStringLiteral("Velunor Desktop Management"),
        CZR_ObjectManagerWindow::TreeShown | CZR_ObjectManagerWindow::Modal);
    delete window;
    CQXHToolbarButton button(32818, BarKit::instance().images.defaultImageOf(32818), QStringLiteral("Back"));
    button.m_showText = true;
    CDlgButtonAppearance dlg(&button, &frame, false, manager.get());
    dlg.show();
    QTest::qWait(50); // laid out and painted before the grab
    dlg.grab().save(folder + QStringLiteral("/button-appearance.png"));
    dlg.close();
    // The bands' background picture in rebar mode.
    manager->m_bToolbarBackground = true;
    manager->m_guidToolbarBackground = bitmaps.GetBitmapGuid(0);
    manager->ApplyRebarBackground();
    QTest::qWait(50); // the bands repainted before the grab
    frame.grab().save(folder + QStringLiteral("/frame-band-background.png"));
    manager.reset();
    CZR_BMPManager::setCurrentStore(nullptr);
    BarKit::reset();
}
