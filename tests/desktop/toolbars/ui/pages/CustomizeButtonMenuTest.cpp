// The button menu of the customisation mode: a right click on a bar button
// while customising selects it and offers reset, delete, the appearance
// dialog, image/text and the group separator; the object bars offer
// nothing. The menu is shown through the pop-up tracker, which the tests
// replace to read the items' states and choose one.

#include "tests/support/GTestQt.h"

#include "tests/desktop/toolbars/ui/pages/BarsFrameFixture.h"

#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/objects/DesktopServices.h"
#include "desktop/toolbars/QXHToolbarButton.h"
#include "desktop/toolbars/QXHUserTool.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "desktop/toolbars/ui/MainFrameBars.h"
#include "desktop/toolbars/ui/pages/DlgButtonAppearance.h"
#include "desktop/toolbars/ui/pages/ToolbarPages.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MenuPopup.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/bars/ToolBar.h"
#include "platform/ui/bars/ToolbarButton.h"
#include "platform/ui/bars/ui/BarWidget.h"
#include "platform/ui/menu/Menu.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <set>

using namespace pf::ui;
using M = CZRO_ToolbarManager;

namespace {

// What the tracker saw of the menu.
struct Shown
{
    // Counts up over the whole test, while the three collections below describe the latest menu
    // alone, because the tracker clears them at each call.
    int menus = 0;
    std::vector<unsigned> ids;
    std::set<unsigned> grayed, checked;
};

class CustomizeButtonMenu : public barstest::BarsFrameFixture
{
protected:
    void SetUp() override
    {
        // The base comes first because the bars must exist before the mode is switched on and the
        // commands bar is looked up. The hooks are in place before any click can reach them.
        BarsFrameFixture::SetUp();
        RegisterToolbarPages();
        CToolbarHooks::setBeepHook([this] { ++beeps; });
        // Stands in for showing the menu: it copies the item ids and flags while the menu exists
        // and returns the id in choose at once, as if the user had picked it. Nothing blocks, so a
        // test can read shown as soon as the click returns.
        setPopupTracker([this](const Menu &menu, pf::u32, int, int, QWidget *) {
            ++shown.menus;
            shown.ids.clear();
            shown.grayed.clear();
            shown.checked.clear();
            for (int i = 0; i < menu.count(); ++i) {
                const Menu::Item *item = menu.itemAt(i);
                shown.ids.push_back(item->id);
                // Either flag makes an item unusable, so both count as grayed in the expectations.
                if (item->flags & (mf::GRAYED | mf::DISABLED))
                    shown.grayed.insert(item->id);
                if (item->flags & mf::CHECKED)
                    shown.checked.insert(item->id);
            }
            return choose;
        });
        BarKit::instance().setCustomizeMode(true);
        // A plain pointer into the manager's bar set. It must not be used after the base TearDown,
        // which destroys the manager.
        bar = manager->barSet().barById(M::idCommandsBar);
        ASSERT_NE(bar, nullptr);
        ASSERT_GE(bar->GetCount(), 3);
    }
    void TearDown() override
    {
        BarKit::instance().setCustomizeMode(false);
        // Both hooks captured this fixture, so they are removed before it is destroyed. Otherwise
        // a later menu or beep would call into a dead object.
        setPopupTracker(nullptr);
        CToolbarHooks::setBeepHook(nullptr);
        BarsFrameFixture::TearDown();
    }
    // A bar button of the program's own class at `index` (replacing what
    // is there), with its image and text as given.
    ToolbarButton *put(int index, unsigned command, int image, const QString &text)
    {
        // Removing a separator moves the next button to the same index, so the loop goes on until
        // something else stands there or the bar ends. Without it the new button could land in
        // front of a leftover separator.
        while (bar->GetCount() > index && bar->GetButton(index)->IsSeparator())
            bar->RemoveButton(index);
        // The bar's own customise button is never removed. If it stands at the index, the new
        // button is simply inserted there.
        if (index < bar->GetCount() && bar->GetButton(index) != bar->customizeButton())
            bar->RemoveButton(index);
        // The bar takes ownership, so the button is fetched again by the position InsertButton
        // reports and that pointer is handed to the test.
        const int at = bar->InsertButton(std::make_unique<CQXHToolbarButton>(command, image, text), index);
        bar->AdjustLayout();
        return bar->GetButton(at);
    }
    // A right click on the button as the frame gets it.
    void rightClick(ToolBar *target, int index, unsigned chosen)
    {
        // Set before the event goes out, because the tracker reads it while the event is being
        // handled.
        choose = chosen;
        BarWidget *widget = bars->container(target->controlId())->barWidget();
        // Lets pending layout work finish, so that the rectangle read next is the one the button
        // has on the screen.
        QCoreApplication::processEvents();
        const QRect rect = target->GetButton(index)->m_rect;
        if (rect.isEmpty()) {
            // Nothing to click on (no text, no image): the selected button.
            target->setSelectedIndex(index);
            // Calls the manager's handler without going through the widget, at a point outside the
            // bar, so that the selection set above names the button.
            manager->OnToolbarContextMenu(target, QPoint(-9, -9), QPoint(), false, frame.get());
            return;
        }
        const QPoint at = rect.center();
        // The event wants the point twice, in widget and in screen coordinates. sendEvent delivers
        // it directly, so the menu has been handled when this returns.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QCoreApplication::sendEvent(widget, &event);
    }
    int indexOfFirstPlainButton() const
    {
        // Starts at 1 because the test needs a button before it, and skips one that follows a
        // separator, since that already begins a group. With button, separator, button, button the
        // result is 3. It is -1 when no button fits, which the callers assert against.
        for (int i = 1; i < bar->GetCount(); ++i) {
            const ToolbarButton *b = bar->GetButton(i);
            if (!b->IsSeparator() && b != bar->customizeButton() && !bar->GetButton(i - 1)->IsSeparator())
                return i;
        }
        return -1;
    }

    ToolBar *bar = nullptr;
    Shown shown;
    // The id the tracker returns as the user's choice. 0 stands for a dismissed menu.
    unsigned choose = 0;
    int beeps = 0;
};

} // namespace

TEST_F(CustomizeButtonMenu, TheMenuHoldsItsItemsInOrderAndTheClickSelectsTheButton)
{
    const int index = indexOfFirstPlainButton();
    ASSERT_GT(index, 0);
    rightClick(bar, index, 0);
    ASSERT_EQ(shown.menus, 1);
    // The order matters here as well as the content. The two entries with id 0 are the dividers
    // that part reset and delete, the four appearance items and the group item.
    EXPECT_EQ(shown.ids,
        (std::vector<unsigned> { M::idButtonMenuReset, M::idButtonMenuDelete, 0, M::idButtonMenuAppearance,
            M::idButtonMenuImage, M::idButtonMenuText, M::idButtonMenuImageAndText, 0,
            M::idButtonMenuStartGroup }));
    EXPECT_EQ(bar->selectedIndex(), index);
    // A left click selects as well, and runs nothing while customising.
    unsigned ran = 0;
    BarWidget *widget = bars->container(bar->controlId())->barWidget();
    QObject::connect(widget, &BarWidget::commandInvoked, [&ran](unsigned id) { ran = id; });
    QTest::mouseClick(widget, Qt::LeftButton, {}, bar->GetButton(0)->m_rect.center());
    EXPECT_EQ(bar->selectedIndex(), 0);
    EXPECT_EQ(ran, 0u);
    // A menu of the menu bar still opens (its items are worked on there).
    ToolBar *menus = manager->barSet().barById(M::idMenuBar);
    ASSERT_NE(menus, nullptr);
    BarWidget *menuWidget = bars->container(M::idMenuBar)->barWidget();
    QCoreApplication::processEvents();
    int opened = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&opened] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            ++opened;
            popup->close();
        }
    });
    // The timer runs before the click because an open menu may hold the click until it is closed.
    // Every 20 ms it looks for an active pop-up, counts it and closes it.
    closer.start(20);
    QTest::mouseClick(menuWidget, Qt::LeftButton, {}, menus->GetButton(0)->m_rect.center());
    QTRY_COMPARE_WITH_TIMEOUT(opened, 1, 2000);
    closer.stop();
    EXPECT_EQ(menus->selectedIndex(), 0);
}

TEST_F(CustomizeButtonMenu, TheObjectBarsShowNothing)
{
    for (int id : { M::idCabinetBar, M::idDrawerBar, M::idSectionBar }) {
        ToolBar *objects = manager->barSet().barById(id);
        ASSERT_NE(objects, nullptr);
        // Handled is the result although no menu comes up: the click is used up, and the count
        // below stays 0.
        EXPECT_EQ(manager->OnToolbarContextMenu(objects, QPoint(2, 2), QPoint(2, 2), false, frame.get()),
            M::ContextMenuResult::Handled);
    }
    EXPECT_EQ(shown.menus, 0);
}

// One row of the state table. setUp changes the new button or its bar before the layout, and both
// sets are compared in full, so an unexpected extra item fails the row as much as a missing one.
struct StateCase
{
    const char *name;
    std::function<void(ToolbarButton *, ToolBar *)> setUp;
    std::set<unsigned> grayed, checked;
    // Puts the button at index 0 instead of 1. No group can start in front of the first button, so
    // that is where the group item is grayed.
    bool first = false;
};

TEST_F(CustomizeButtonMenu, ItemStatesFollowTheButton)
{
    const int image = BarKit::instance().images.defaultImageOf(32818);
    // The rows expect a button that has an image. Without one the checked items would differ for a
    // reason that has nothing to do with the row.
    ASSERT_GE(image, 0);
    const std::vector<StateCase> cases = {
        { "image only", [](ToolbarButton *, ToolBar *) {}, {}, { M::idButtonMenuImage } },
        { "image and text", [](ToolbarButton *b, ToolBar *) { b->m_showText = true; }, {},
            { M::idButtonMenuImageAndText } },
        { "text only",
            [](ToolbarButton *b, ToolBar *) {
                b->m_showText = true;
                b->m_showImage = false;
            },
            {}, { M::idButtonMenuText } },
        { "text below on a horizontal bar", [](ToolbarButton *b, ToolBar *) { b->m_textBelow = true; },
            { M::idButtonMenuImage }, { M::idButtonMenuImageAndText } },
        { "locked", [](ToolbarButton *b, ToolBar *) { b->m_locked = true; }, { M::idButtonMenuReset },
            { M::idButtonMenuImage } },
        { "a system placeholder", [](ToolbarButton *b, ToolBar *) { b->m_id = 39350; },
            { M::idButtonMenuReset, M::idButtonMenuAppearance }, { M::idButtonMenuImage } },
        { "after a separator", [](ToolbarButton *, ToolBar *t) { t->InsertSeparator(1); }, {},
            { M::idButtonMenuImage, M::idButtonMenuStartGroup } },
        { "the first button", [](ToolbarButton *, ToolBar *) {}, { M::idButtonMenuStartGroup },
            { M::idButtonMenuImage }, true },
    };
    for (const StateCase &c : cases) {
        SCOPED_TRACE(c.name);
        const int index = c.first ? 0 : 1;
        // Each row gets a new button in place of the last row's, so flags set by one row do not
        // reach the next.
        ToolbarButton *b = put(index, 32818, image, QStringLiteral("Back"));
        c.setUp(b, bar);
        bar->AdjustLayout();
        // Looked up again because the separator row inserts at index 1 and so pushes the button
        // from 1 to 2.
        rightClick(bar, bar->ButtonToIndex(b), 0);
        EXPECT_EQ(shown.grayed, c.grayed);
        EXPECT_EQ(shown.checked, c.checked);
    }
}

TEST_F(CustomizeButtonMenu, AStateButtonWithoutAnIconOffersNoAppearanceChoice)
{
    content.stateList = { { 32996, QStringLiteral("Work"), QString(), CGuid() } };
    bar->InsertButton(std::make_unique<CQXHToolbarZRButton>(32996, QString(), CGuid()), 1);
    bar->GetButton(1)->m_showText = true;
    bar->AdjustLayout();
    // One click serves both halves of the test: shown holds the states from when the menu was
    // built, and the reset it returns has been carried out by the time the button is read below.
    rightClick(bar, 1, M::idButtonMenuReset);
    EXPECT_EQ(shown.grayed,
        (std::set<unsigned> { M::idButtonMenuImage, M::idButtonMenuText, M::idButtonMenuImageAndText }));
    EXPECT_EQ(shown.checked, std::set<unsigned> { M::idButtonMenuText }) << "treated as imageless";
    // Its reset takes the state's name and shows image and text.
    EXPECT_EQ(bar->GetButton(1)->m_text, QStringLiteral("Work"));
    EXPECT_TRUE(bar->GetButton(1)->m_showText);
    EXPECT_TRUE(bar->GetButton(1)->m_showImage);
}

TEST_F(CustomizeButtonMenu, DeleteAndStartGroupChangeTheBar)
{
    const int index = indexOfFirstPlainButton();
    ASSERT_GT(index, 0);
    const unsigned command = bar->GetButton(index)->m_id;
    const int count = bar->GetCount();

    // Starting a group puts a separator in front of the button. A button at index 3 is then at 4,
    // with the separator at 3 and the count one higher, which is why the next click goes to index
    // + 1.
    rightClick(bar, index, M::idButtonMenuStartGroup);
    ASSERT_EQ(bar->GetCount(), count + 1);
    EXPECT_TRUE(bar->GetButton(index)->IsSeparator());
    EXPECT_EQ(bar->GetButton(index + 1)->m_id, command);
    EXPECT_TRUE(manager->IsModified(false));

    rightClick(bar, index + 1, M::idButtonMenuStartGroup);
    EXPECT_EQ(shown.checked.count(M::idButtonMenuStartGroup), 1u) << "the group shows as checked";
    ASSERT_EQ(bar->GetCount(), count) << "a second time takes the separator away";
    EXPECT_EQ(bar->GetButton(index)->m_id, command);

    rightClick(bar, index, M::idButtonMenuDelete);
    EXPECT_EQ(bar->GetCount(), count - 1);
    // Looking up by id shows that the right button went, which the count alone would not. It
    // relies on the command standing once on this bar.
    EXPECT_EQ(bar->CommandToIndex(command), -1);

    // A dismissed menu changes nothing.
    const int left = bar->GetCount();
    rightClick(bar, index, 0);
    EXPECT_EQ(bar->GetCount(), left);
}

TEST_F(CustomizeButtonMenu, ResetAndTextTakeTheCatalogueForm)
{
    const int image = BarKit::instance().images.defaultImageOf(32818);
    ToolbarButton *b = put(1, 32818, image, QString());
    rightClick(bar, 1, M::idButtonMenuText);
    EXPECT_EQ(b->m_text, QStringLiteral("Back")) << "an empty text takes the catalogue's";
    EXPECT_TRUE(b->m_showText);
    EXPECT_FALSE(b->m_showImage);

    b->m_text = QStringLiteral("Mine");
    // Text and image are both spoiled, so the reset has to bring back both to pass.
    b->m_image = -1;
    rightClick(bar, 1, M::idButtonMenuReset);
    EXPECT_EQ(b->m_text, QStringLiteral("Back"));
    EXPECT_EQ(b->m_image, image);
    EXPECT_TRUE(b->m_showImage);

    rightClick(bar, 1, M::idButtonMenuImageAndText);
    EXPECT_TRUE(b->m_showImage);
    EXPECT_TRUE(b->m_showText);
}

// The dialog opens when the chosen form lacks its image or text; what the
// user does there decides.
struct DialogCase
{
    const char *name;
    unsigned item;
    unsigned command; // 40000: no image and no text of its own
    bool pressOk;
    // What is expected after the click: how many dialogs opened, the two display flags of the
    // button and the number of beeps.
    int dialogs;
    bool showImage, showText;
    int beeps;
};

TEST_F(CustomizeButtonMenu, AMissingImageOrTextOpensTheDialog)
{
    // Every row starts from a text-only button. In the text row the label is empty and stays so
    // after Cancel, so there is nothing to show as text: it beeps and falls back to image only.
    // The other cancelled rows keep text only.
    const std::vector<DialogCase> cases = {
        { "image, none, cancelled: as before", M::idButtonMenuImage, 40000, false, 1, false, true, 0 },
        { "both, none, cancelled: as before", M::idButtonMenuImageAndText, 40000, false, 1, false, true, 0 },
        { "text, none left: beep, image only", M::idButtonMenuText, 40000, false, 1, true, false, 1 },
        { "image it has: no dialog", M::idButtonMenuImage, 32818, false, 0, true, false, 0 },
        { "appearance, ok", M::idButtonMenuAppearance, 32818, true, 1, false, true, 0 },
    };
    for (const DialogCase &c : cases) {
        SCOPED_TRACE(c.name);
        const bool hasOwn = c.command == 32818;
        // Command 40000 gets image -1, meaning none, and the text is left empty for the text item
        // alone, so each row lacks just what its chosen item needs.
        ToolbarButton *b = put(1, c.command, hasOwn ? BarKit::instance().images.defaultImageOf(32818) : -1,
            c.item == M::idButtonMenuText ? QString() : QStringLiteral("Label"));
        b->m_showText = true;
        b->m_showImage = false;
        bar->AdjustLayout();
        beeps = 0;
        int dialogs = 0;
        // Answers the dialog from inside the click below. It is made anew in each round, so it
        // never outlives the counter and the row it refers to.
        ModalResponderScope scope([&](const ModalRequest &r) {
            auto *dialog = qobject_cast<CDlgButtonAppearance *>(r.dialog);
            if (!dialog)
                return 0;
            ++dialogs;
            if (c.pressOk) {
                // Text only for the appearance item: the user picks it.
                if (c.item == M::idButtonMenuAppearance) {
                    // setCurrentIndex does not emit activated, which Qt keeps for choices by the
                    // user, so the signal is sent by hand.
                    auto *display = findControl<QComboBox>(dialog, CDlgButtonAppearance::idDisplay);
                    display->setCurrentIndex(1);
                    emit display->activated(1);
                }
                findControl<QPushButton>(dialog, CDlgButtonAppearance::idOk)->click();
            } else {
                findControl<QPushButton>(dialog, CDlgButtonAppearance::idCancel)->click();
            }
            return dialog->result();
        });
        rightClick(bar, 1, c.item);
        EXPECT_EQ(dialogs, c.dialogs);
        EXPECT_EQ(b->m_showImage, c.showImage);
        EXPECT_EQ(b->m_showText, c.showText);
        EXPECT_EQ(beeps, c.beeps);
    }
}

// Pictures of the menu over the bars and of the appearance dialog of a user
// command, for a look by eye (run under a real display with VR_SHOT_DIR).
TEST_F(CustomizeButtonMenu, Pictures_WhenAsked)
{
    const QString folder = qEnvironmentVariable("VR_SHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "VR_SHOT_DIR not set";
    // Puts the real tracker in place of the fixture's recording one, so that a menu window
    // actually appears.
    installMenuTracker();
    const int index = indexOfFirstPlainButton();
    ASSERT_GT(index, 0);
    // Started before the click so that it can fire while the menu is up. It grabs the whole
    // screen, because the menu is a window of its own and would be missing from a grab of the
    // frame.
    QTimer::singleShot(300, [&] {
        frame->screen()->grabWindow(0).save(folder + QStringLiteral("/customize-button-menu.png"));
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    });
    BarWidget *widget = bars->container(bar->controlId())->barWidget();
    const QPoint at = bar->GetButton(index)->m_rect.center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QCoreApplication::sendEvent(widget, &event);

    SetItemIconFallback([](const QString &, bool folder) {
        return QApplication::style()->standardIcon(folder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
    });
    CQXHUserTool *tool = manager->NewUserTool();
    ASSERT_NE(tool, nullptr);
    tool->m_strLabel = QStringLiteral("Notes");
    tool->SetCommand(QStringLiteral("/usr/share/doc/notes.txt"), false);
    tool->SetToolIcon();
    ToolbarButton button(tool->m_uiCmdId, -1, QStringLiteral("Notes"));
    button.m_showText = true;
    CDlgButtonAppearance dlg(&button, frame.get(), false, manager.get());
    dlg.show();
    QTest::qWait(100); // laid out and painted before the grab
    dlg.grab().save(folder + QStringLiteral("/button-appearance-user-command.png"));
    dlg.close();
    // The fallback is shared by the whole program, so it is taken out again for the tests that
    // follow.
    SetItemIconFallback(nullptr);
}
