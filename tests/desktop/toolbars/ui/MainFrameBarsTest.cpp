// The Toolbar Manager's bars in a main window: the default bars on screen
// in both modes, bar commands showing and hiding them, a click reaching the
// frame, the Toolbars pop-up with its check marks, the drag rules and the
// link dropped on the Section Bar.

#include "tests/support/GTestQt.h"
#include "tests/support/TestDesktopServices.h"

#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/objects/DesktopServices.h"
#include "desktop/text/Guid.h"
#include "desktop/toolbars/DynamicMenuIds.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "desktop/toolbars/ui/MainFrameBars.h"
#include "desktop/toolbars/ui/QXHToolbarDrop.h"
#include "platform/dnd/ForeignData.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/bars/ToolBar.h"
#include "platform/ui/bars/ToolbarButton.h"
#include "platform/ui/bars/ToolbarMenuButton.h"
#include "platform/ui/bars/ui/BarWidget.h"
#include "platform/ui/menu/Menu.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <functional>
#include <memory>

using namespace pf::ui;

namespace {

using Services = TestDesktopServices;

// Toolbar content with no cabinets, drawers or sections, which declines to fill pop-ups or update
// commands. It notes the links and items handed to it, so a test can read back what a drop on the
// Section Bar produced.
struct Content : IToolbarContent
{
    struct Inserted
    {
        int position;
        QString address, title;
        bool copy = false;
        // Set only by insertItem, and only when it got a non-null item. insertLink gives four
        // values for the five members, so this one keeps its false default.
        bool item = false;
    };
    // Records in order of arrival. A drop adds its record some time after the drop call returns,
    // so tests wait for the size they expect before they index into it.
    std::vector<Inserted> inserted;
    // Answer given by sectionDialogOnDrop. It starts as true; a test that needs the other branch
    // changes it between two drops.
    bool dialogSetting = true;
    std::vector<Object> cabinets() const override { return {}; }
    std::vector<Object> drawers(int) const override { return {}; }
    std::vector<Object> sections(int, int) const override { return {}; }
    bool fillPopup(Menu *, unsigned) override { return false; }
    bool updateCommand(unsigned, bool *, bool *) override { return false; }
    bool insertLink(
        int position, const QString &address, const QString &title, const QString &, bool copy) override
    {
        inserted.push_back({ position, address, title, copy });
        return true;
    }
    bool insertItem(int position, const pf::u8 *item, bool copy) override
    {
        // The item pointer is only tested for null and its bytes are not kept. Address and title
        // stay empty, which tells such a record from one made by insertLink.
        inserted.push_back({ position, {}, {}, copy, item != nullptr });
        return true;
    }
    bool sectionDialogOnDrop() const override { return dialogSetting; }
};

// Builds a real main window with the manager's bars in it for each test. Commands that the host
// passes on to the frame end up in frameCommands, so an empty vector there means the host dealt
// with the command itself.
class MainFrameBarsTest : public ::testing::Test
{
protected:
    // The bitmap store is set and the content handed over before CreateBars, so both are in place
    // while the bars are made. The host is made before the manager, which is not given the host as
    // an argument. A failed ASSERT here skips the test body, but TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(bitmaps.CreateDefaultBitmap());
        CZR_BMPManager::setCurrentStore(&bitmaps);
        frame = std::make_unique<QMainWindow>();
        frame->resize(1000, 700);
        frame->setStatusBar(new QStatusBar(frame.get()));
        host = std::make_unique<CMainFrameBars>(frame.get());
        host->frameCommand = [this](unsigned id) { frameCommands.push_back(id); };
        manager = std::make_unique<CZRO_ToolbarManager>(services);
        manager->setContent(&content);
        manager->CreateBars();
        frame->show();
        // The tests read visibility and geometry, which mean little before the window has been
        // laid out on screen, so the set-up waits for it to be exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    }
    // Goes in the reverse order of the set-up: the host was given a plain pointer to the frame, so
    // the frame goes last. After an early failure in SetUp some of these pointers are still null,
    // and resetting a null unique_ptr does nothing.
    void TearDown() override
    {
        manager.reset();
        host.reset();
        frame.reset();
        // The current store is a plain pointer to this fixture's bitmaps member, so it is cleared
        // before that member is destroyed.
        CZR_BMPManager::setCurrentStore(nullptr);
    }
    // Finds the dock container of a bar by its object name, the control id in decimal, such as
    // "59455". Returns null when no tool bar in the frame has that name, which tests use to see
    // that a deleted bar's container is gone.
    QToolBar *container(int id) const { return frame->findChild<QToolBar *>(QString::number(id)); }

    CZR_BMPManager bitmaps { vrtest::unpromptedServices() };
    Services services;
    // Declared before the manager, which gets its address through setContent, so it is destroyed
    // after the manager even if TearDown did not run its course.
    Content content;
    std::unique_ptr<QMainWindow> frame;
    std::unique_ptr<CMainFrameBars> host;
    std::unique_ptr<CZRO_ToolbarManager> manager;
    std::vector<unsigned> frameCommands;
};

// Checks the first group of ids for a visible container holding a BarWidget named "bar" plus the
// id, and the second group for a container that exists but is hidden. An ASSERT that fails in here
// leaves only this helper; the calling test goes on.
void expectDefaultBarsShown(QMainWindow *frame)
{
    for (int id : { 59398, 59455, 59454, 59453, 59452, 59446 }) {
        QToolBar *c = frame->findChild<QToolBar *>(QString::number(id));
        ASSERT_NE(c, nullptr) << id;
        EXPECT_TRUE(c->isVisible()) << id;
        EXPECT_NE(c->findChild<BarWidget *>(QStringLiteral("bar%1").arg(id)), nullptr) << id;
    }
    for (int id : { 59445, 59448, 59449, 59450 }) {
        QToolBar *c = frame->findChild<QToolBar *>(QString::number(id));
        ASSERT_NE(c, nullptr) << id;
        EXPECT_FALSE(c->isVisible()) << id;
    }
}

} // namespace

TEST_F(MainFrameBarsTest, DefaultBarsShowInBothModes)
{
    expectDefaultBarsShown(frame.get());
    // The menu bar is on top, the Navigation bar on the next row.
    EXPECT_LT(container(59398)->geometry().top(), container(59453)->geometry().top());
    EXPECT_FALSE(container(59455)->isFloatable());

    // The set-up created the bars with the setting at its default, where bar 59455 cannot float.
    // Turning it off and creating them again must give the same visible set, now with containers
    // that can float and dock on any side.
    manager->m_bUseReBar = false;
    manager->CreateBars();
    // Deferred deletions are delivered by hand, because processEvents does not deliver those
    // posted at the same event loop level. A container on its way out has the same object name as
    // its successor, and findChild could return the wrong one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    expectDefaultBarsShown(frame.get());
    EXPECT_TRUE(container(59455)->isFloatable());
    EXPECT_EQ(container(59455)->allowedAreas(), Qt::AllToolBarAreas);
}

TEST_F(MainFrameBarsTest, AReadLayoutKeepsItsRows)
{
    // The record holds the frame's dock state; reading it rebuilds the bars
    // and the state must place the new ones, not those on their way out.
    pf::MemFile file;
    {
        // The storing archive lives in its own block and is closed there, so it has finished with
        // the file before Detach takes the bytes out.
        pf::Archive ar(&file, pf::Archive::store);
        manager->Serialize(ar);
        ar.Close();
    }
    const QByteArray bytes = file.Detach();
    pf::MemFile in;
    in.Attach(bytes);
    pf::Archive ar(&in, pf::Archive::load);
    manager->Serialize(ar);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    // Three rows are expected from top to bottom: 59398, then 59453, then 59446. Bar 59455 shares
    // the row of 59453, so its top must be equal and not just near.
    EXPECT_LT(container(59398)->geometry().top(), container(59453)->geometry().top());
    EXPECT_LT(container(59453)->geometry().top(), container(59446)->geometry().top());
    EXPECT_EQ(container(59453)->geometry().top(), container(59455)->geometry().top());
}

TEST_F(MainFrameBarsTest, BarCommandsShowAndHideContainers)
{
    // Command 32837 toggles bar 59454. Both sides are checked after the first call, the container
    // in the window and the bar in the manager's set, since the two keep their own visible state.
    host->invoke(32837);
    EXPECT_FALSE(container(59454)->isVisible());
    EXPECT_FALSE(manager->barSet().barById(59454)->isVisible());
    host->invoke(32837);
    EXPECT_TRUE(container(59454)->isVisible());
    // Bar 59450 is one of those hidden by default, so here the first call shows it. Up to this
    // point nothing may have reached frameCommands: the host answers bar commands itself.
    host->invoke(32835);
    EXPECT_TRUE(container(59450)->isVisible());
    EXPECT_TRUE(frameCommands.empty());

    // User bars get their containers in order of creation: the first is 59456, the second 59457.
    // Command 33125 toggles the second one, so hiding it must leave 59456 on screen.
    ToolBar *mine = manager->CreateUserToolBar(QStringLiteral("Mine"));
    ToolBar *second = manager->CreateUserToolBar(QStringLiteral("Second"));
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(container(59457), nullptr);
    EXPECT_TRUE(container(59457)->isVisible());
    host->invoke(33125);
    EXPECT_FALSE(second->isVisible());
    EXPECT_FALSE(container(59457)->isVisible());
    EXPECT_TRUE(container(59456)->isVisible());
    manager->DeleteUserToolBar(second, false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(container(59457), nullptr);

    // A Filters button is checked exactly while the Filters bar shows.
    auto filtersButton = std::make_unique<ToolbarButton>(32837, -1, QStringLiteral("Filters"));
    // InsertButton takes over the unique_ptr, so a plain pointer is kept for the checks below. It
    // stays valid as long as the bar keeps the button.
    ToolbarButton *button = filtersButton.get();
    mine->InsertButton(std::move(filtersButton));
    host->updateButtons();
    EXPECT_TRUE(button->m_style & buttonstyle::checked);
    // No updateButtons call follows the two invocations below: running a bar command must bring
    // the check mark up to date on its own.
    host->invoke(32837);
    EXPECT_FALSE(button->m_style & buttonstyle::checked);
    host->invoke(32837);
    EXPECT_TRUE(button->m_style & buttonstyle::checked);

    // Other commands go to the frame.
    host->invoke(32769);
    EXPECT_EQ(frameCommands, std::vector<unsigned> { 32769 });
}

TEST_F(MainFrameBarsTest, AClickOnAButtonRunsItsCommand)
{
    QToolBar *c = container(59455);
    auto *widget = c->findChild<BarWidget *>(QStringLiteral("bar59455"));
    ASSERT_NE(widget, nullptr);
    ToolBar *bar = manager->barSet().barById(59455);
    int index = -1;
    // Looks for the first button that simply runs a command. Separators, the customise button,
    // disabled buttons and menu buttons are passed over, as a click on one of those would not show
    // a plain command arriving at the frame.
    for (int i = 0; i < bar->GetCount(); ++i) {
        ToolbarButton *b = bar->GetButton(i);
        if (!b->IsSeparator() && b != bar->customizeButton() && !(b->m_style & buttonstyle::disabled)
            && !dynamic_cast<ToolbarMenuButton *>(b)) {
            index = i;
            break;
        }
    }
    ASSERT_GE(index, 0);
    const unsigned id = bar->GetButton(index)->m_id;
    // The button rectangle comes in screen coordinates, while mouseClick wants a point inside the
    // widget, so the centre is mapped back first.
    const QPoint at = widget->mapFromGlobal(widget->globalButtonRect(index).center());
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_FALSE(frameCommands.empty());
    EXPECT_EQ(frameCommands.back(), id);
}

TEST_F(MainFrameBarsTest, ToolbarsPopupShowsCheckMarks)
{
    host->invoke(32836); // hide Commands
    Menu model;
    // The model holds a single dummy entry with id 38916. makePopup must put the bar commands in
    // its place: 32837 and 32836 are found in the pop-up and 38916 is not.
    model.append(mf::STRING, 38916, QStringLiteral("dummy"));
    std::unique_ptr<QMenu> popup(host->makePopup(&model, frame.get()));
    // Actions in a pop-up are named after their command id in decimal, so an entry can be found
    // without knowing its text or position.
    auto action = [&popup](unsigned id) { return popup->findChild<QAction *>(QString::number(id)); };
    ASSERT_NE(action(32837), nullptr);
    EXPECT_TRUE(action(32837)->isChecked());
    ASSERT_NE(action(32836), nullptr);
    EXPECT_FALSE(action(32836)->isChecked());
    EXPECT_EQ(action(38916), nullptr);
    // Triggering the entry has the same effect as invoking its command: bar 59455, hidden at the
    // start of the test, is back.
    action(32836)->trigger();
    EXPECT_TRUE(container(59455)->isVisible());
}

// A pop-up's entries show the key of their command after a tab, where the
// menu draws it, and bind no shortcut: a key press reaches only the frame's
// filter.
TEST_F(MainFrameBarsTest, MenuEntriesShowTheKeysOfTheTable)
{
    BarKit &kit = BarKit::instance();
    // The table decides which key is shown, whatever the menu text says. Entry 40001 has no key in
    // its text and gains Ctrl+S, 40002 swaps Ctrl+N for Shift+Ctrl+K, and 40003 is missing from
    // the table, so its F9 is cut off together with the tab.
    kit.keyboard.installTable({ { Accelerator::VirtKey | Accelerator::Control, 0x53, 40001 },
        { Accelerator::VirtKey | Accelerator::Control | Accelerator::Shift, 0x4B, 40002 },
        { Accelerator::VirtKey | Accelerator::Alt, 0x73, 0xF060 } });
    Menu model;
    model.append(mf::STRING, 40001, QStringLiteral("&Save"));
    model.append(mf::STRING, 40002, QStringLiteral("New &Cabinet\tCtrl+N"));
    model.append(mf::STRING, 40003, QStringLiteral("Old key\tF9"));
    model.append(mf::STRING, 0xF060, QStringLiteral("&Close\tAlt+F4"));
    std::unique_ptr<QMenu> popup(host->makePopup(&model, frame.get()));
    struct Row
    {
        unsigned id;
        QString text;
    };
    const Row rows[] = {
        { 40001, QStringLiteral("&Save\tCtrl+S") },
        { 40002, QStringLiteral("New &Cabinet\tShift+Ctrl+K") },
        { 40003, QStringLiteral("Old key") },
        { 0xF060, QStringLiteral("&Close\tAlt+F4") },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.id);
        auto *a = popup->findChild<QAction *>(QString::number(r.id));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), r.text);
        EXPECT_TRUE(a->shortcut().isEmpty());
    }
    // A new table drops the cached texts.
    kit.keyboard.installTable({ { Accelerator::VirtKey | Accelerator::Control, 0x51, 40003 } });
    // The pop-up is built again because its texts are made in makePopup. The new table names only
    // 40003, so that entry gains Ctrl+Q while 40001 falls back to its bare text.
    popup.reset(host->makePopup(&model, frame.get()));
    EXPECT_EQ(popup->findChild<QAction *>(QStringLiteral("40001"))->text(), QStringLiteral("&Save"));
    EXPECT_EQ(
        popup->findChild<QAction *>(QStringLiteral("40003"))->text(), QStringLiteral("Old key\tCtrl+Q"));
    // The kit is one shared instance for the whole process, so a table left installed would show
    // up in the tests that run later.
    kit.keyboard.removeTable();
}

// A button under the mouse asks for its command's prompt, and leaving the
// buttons for the idle prompt.
TEST_F(MainFrameBarsTest, AButtonUnderTheMouseAsksForItsPrompt)
{
    std::vector<unsigned> prompts;
    host->menuPrompt = [&prompts](unsigned id) { prompts.push_back(id); };
    QToolBar *c = container(59455);
    auto *widget = c->findChild<BarWidget *>(QStringLiteral("bar59455"));
    ASSERT_NE(widget, nullptr);
    ToolBar *bar = manager->barSet().barById(59455);
    int index = -1;
    // Disabled buttons and menu buttons are welcome here, unlike in the click test, because the
    // mouse only passes over the button. The index < 0 condition stops at the first match.
    for (int i = 0; i < bar->GetCount() && index < 0; ++i)
        if (!bar->GetButton(i)->IsSeparator() && bar->GetButton(i) != bar->customizeButton())
            index = i;
    ASSERT_GE(index, 0);
    const QPoint at = widget->mapFromGlobal(widget->globalButtonRect(index).center());
    QTest::mouseMove(widget, at);
    // One pixel to the right is still the same button. The move must not ask for the prompt again,
    // so the expected list holds the button's id once.
    QTest::mouseMove(widget, at + QPoint(1, 0));
    // The leave event is sent by hand, so the result does not depend on where the real mouse
    // pointer is.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget, &leave);
    // The callback holds a reference to the local vector, so it is removed before the vector goes
    // out of scope.
    host->menuPrompt = {};
    EXPECT_EQ(prompts, (std::vector<unsigned> { bar->GetButton(index)->m_id, 0xE001 }))
        << "the same button twice asks once";
}

// The entry under the mouse asks for its status-bar prompt; closing the
// menu asks for the idle prompt.
TEST_F(MainFrameBarsTest, MenuEntriesUnderTheMouseAskForTheirPrompt)
{
    std::vector<unsigned> prompts;
    host->menuPrompt = [&prompts](unsigned id) { prompts.push_back(id); };
    Menu model;
    model.append(mf::STRING, 40001, QStringLiteral("&Save"));
    model.append(mf::STRING, 40002, QStringLiteral("&Open"));
    std::unique_ptr<QMenu> popup(host->makePopup(&model, frame.get()));
    // hover() emits the action's signal without a mouse or an open menu. The entries are taken in
    // the opposite order to the menu, so the expected list shows that prompts follow the hovering
    // and not the order of entries.
    for (const char *id : { "40002", "40001" })
        popup->findChild<QAction *>(QLatin1String(id))->hover();
    // The pop-up has to be shown before it can be hidden; it is the hiding that asks for the idle
    // prompt, the last value expected below.
    popup->show();
    popup->hide();
    host->menuPrompt = {};
    EXPECT_EQ(prompts, (std::vector<unsigned> { 40002, 40001, 0xE001 }));
}

TEST_F(MainFrameBarsTest, DragRulesAndTheSectionBarLink)
{
    CQXHToolbarDrop drop;
    ToolBar *sections = manager->barSet().barById(59450);
    // The Section Bar is hidden by default. It is shown and laid out first, because the drop point
    // is computed from its layout size.
    manager->barSet().setBarVisible(sections, true);
    sections->AdjustLayout();
    // Two pixels short of the right edge at half height, so the drop lands at the far end of the
    // bar.
    const QPoint end(sections->layoutSize().width() - 2, sections->layoutSize().height() / 2);

    // Outside data without Alt is refused and starts nothing.
    QMimeData text;
    text.setText(QStringLiteral("http://a.b/"));
    QDragEnterEvent plain(end, Qt::CopyAction | Qt::LinkAction, &text, Qt::LeftButton, Qt::NoModifier);
    drop.dragEnter(sections, &plain);
    EXPECT_FALSE(plain.isAccepted());
    EXPECT_FALSE(BarKit::instance().isCustomizeMode());

    // With Alt: the temporary customisation mode, which leaving ends.
    QDragEnterEvent alt(end, Qt::CopyAction | Qt::LinkAction, &text, Qt::LeftButton, Qt::AltModifier);
    // The same data as before, with only the Alt key added, now switches the kit to customisation
    // mode. externalDragCustomize tells this temporary mode from one that was switched on by
    // setCustomizeMode, and dragLeave must end it.
    drop.dragEnter(sections, &alt);
    EXPECT_TRUE(BarKit::instance().isCustomizeMode());
    EXPECT_TRUE(CQXHToolbarDrop::externalDragCustomize());
    drop.dragLeave(sections);
    EXPECT_FALSE(BarKit::instance().isCustomizeMode());

    // A link dropped on the Section Bar goes to the active panel.
    QDragEnterEvent again(end, Qt::CopyAction | Qt::LinkAction, &text, Qt::LeftButton, Qt::AltModifier);
    drop.dragEnter(sections, &again);
    // dragEnter works out where the button would go, and a negative index means no place was
    // found. Without a place the drop below would test nothing, so this is an ASSERT.
    ASSERT_GE(sections->insertIndex(), 0);
    QDropEvent dropped(QPointF(end), Qt::CopyAction | Qt::LinkAction, &text, Qt::LeftButton, Qt::AltModifier);
    drop.drop(sections, &dropped);
    EXPECT_TRUE(dropped.isAccepted());
    EXPECT_FALSE(BarKit::instance().isCustomizeMode());
    // The section (and its dialog) is made once the drop is over.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !content.inserted.empty(); }, 2000));
    ASSERT_EQ(content.inserted.size(), 1u);
    EXPECT_EQ(content.inserted[0].address, QStringLiteral("http://a.b/"));
    EXPECT_EQ(content.inserted[0].title, QStringLiteral("a.b"));
    EXPECT_TRUE(content.inserted[0].copy) << "the dialog setting is on";

    // With the setting off, only Shift opens the section's dialog; a local
    // file goes in as a shell item.
    content.dialogSetting = false;
    content.inserted.clear();
    QMimeData file;
    file.setUrls({ QUrl::fromLocalFile(QDir::tempPath()) });
    // Both drops run back to back before any waiting, first with Alt alone and then with Alt and
    // Shift. The records must arrive in that order, so the first has copy false and the second has
    // it true.
    for (Qt::KeyboardModifiers keys :
        { Qt::KeyboardModifiers(Qt::AltModifier), Qt::AltModifier | Qt::ShiftModifier }) {
        QDragEnterEvent enter(end, Qt::CopyAction | Qt::LinkAction, &file, Qt::LeftButton, keys);
        drop.dragEnter(sections, &enter);
        ASSERT_GE(sections->insertIndex(), 0);
        QDropEvent fileDrop(QPointF(end), Qt::CopyAction | Qt::LinkAction, &file, Qt::LeftButton, keys);
        drop.drop(sections, &fileDrop);
    }
    // The insertions happen only when the event loop runs again, so the test waits for both
    // records, for two seconds at most.
    ASSERT_TRUE(QTest::qWaitFor([this] { return content.inserted.size() == 2; }, 2000));
    EXPECT_TRUE(content.inserted[0].item && content.inserted[1].item);
    EXPECT_FALSE(content.inserted[0].copy);
    EXPECT_TRUE(content.inserted[1].copy);

    // The insertion point of the Favorites menu only goes on menus.
    BarKit::instance().setCustomizeMode(true);
    ToolBar *commands = manager->barSet().barById(59455);
    // With customisation mode switched on, a dragged button needs no Alt, so the events below
    // carry no modifier. The count is taken before both drags: it must be the same after the first
    // and one higher after the second.
    const int before = commands->GetCount();
    QMimeData button;
    // A dragged button travels as its command id written in decimal under the kit's own MIME type.
    button.setData(CQXHToolbarDrop::buttonMimeType(), QByteArray("39348"));
    QDragEnterEvent insertion(QPoint(2, 2), Qt::CopyAction, &button, Qt::LeftButton, Qt::NoModifier);
    drop.dragEnter(commands, &insertion);
    EXPECT_FALSE(insertion.isAccepted());
    QDropEvent insertionDrop(QPointF(2, 2), Qt::CopyAction, &button, Qt::LeftButton, Qt::NoModifier);
    // The drop is sent although the enter event was refused. The drop handler has to turn the
    // button away itself, and the unchanged count shows that it does.
    drop.drop(commands, &insertionDrop);
    EXPECT_EQ(commands->GetCount(), before);
    // An ordinary command button is taken.
    QMimeData plainButton;
    plainButton.setData(CQXHToolbarDrop::buttonMimeType(), QByteArray("32769"));
    QDragEnterEvent ordinary(QPoint(2, 2), Qt::CopyAction, &plainButton, Qt::LeftButton, Qt::NoModifier);
    drop.dragEnter(commands, &ordinary);
    QDropEvent ordinaryDrop(QPointF(2, 2), Qt::CopyAction, &plainButton, Qt::LeftButton, Qt::NoModifier);
    drop.drop(commands, &ordinaryDrop);
    EXPECT_EQ(commands->GetCount(), before + 1);
    // The mode belongs to the shared kit and this time was set by hand, so no drag leaving the bar
    // ends it for the test.
    BarKit::instance().setCustomizeMode(false);
}

// What a command dragged out of the command library becomes on a bar.
TEST_F(MainFrameBarsTest, LibraryCommandsDropAsTheirOwnKindOfButton)
{
    // Adds two states to the plain content. The first has an icon id made of non-zero words, the
    // second an empty one, and that difference decides between image and text. Both names carry a
    // key after a tab, which must not end up in the button's text.
    struct StateContent : Content
    {
        std::vector<State> states() const override
        {
            return { { 32996, QStringLiteral("Work\tCtrl+1"), {}, CGuid(pf::Guid::fromWords(1, 2, 3, 4)) },
                { 32997, QStringLiteral("Home\tCtrl+2"), {}, CGuid() } };
        }
    } states;
    manager->setContent(&states);
    // The catalog has its own content pointer, so the manager and the catalog are both switched.
    // Build comes last, so that the two states are there when it makes its entries.
    manager->m_catalog.setContent(&states);
    manager->m_catalog.Build();
    struct Row
    {
        unsigned id;
        bool menuBar;
        const char *text;
        bool menuButton;
        unsigned placeholder; // 0: no pop-up expected
        bool showText, showImage;
    };
    // The ids repeat on purpose. 32769 appears once for a menu bar and once for an ordinary bar,
    // and the same command gives "About Velunor Desktop..." in the first case and "About" in the
    // second.
    const Row rows[] = {
        // A drop-down command: a menu button with its placeholder, the label
        // of the command's fourth line.
        { 32818, false, "Back", true, GetPlaceholderItemId(32818), false, true },
        { 37621, false, "Back", true, GetPlaceholderItemId(37621), false, true },
        // On a menu bar the third line.
        { 32769, true, "About Velunor Desktop...", false, 0, false, true },
        { 32769, false, "About", false, 0, false, true },
        // A state with an icon shows its image only; without one its name.
        { 32996, false, "Work", false, 0, false, true },
        { 32997, false, "Home", false, 0, true, false },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.id);
        std::unique_ptr<ToolbarButton> b = DroppedCommandButton(row.id, row.menuBar);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->m_id, row.id);
        EXPECT_EQ(b->m_text, QString::fromUtf8(row.text));
        EXPECT_FALSE(b->m_fromCollection);
        auto *menu = dynamic_cast<ToolbarMenuButton *>(b.get());
        // A menu button without commands counts as no menu button, so a row with menuButton false
        // also passes for a button of that type whose pop-up is empty.
        EXPECT_EQ(menu != nullptr && !menu->commands().empty(), row.menuButton);
        if (row.placeholder) {
            ASSERT_NE(menu, nullptr);
            ASSERT_EQ(menu->commands().size(), 1u);
            EXPECT_EQ(menu->commands().front()->m_id, row.placeholder);
            EXPECT_EQ(menu->commands().front()->m_text, QStringLiteral("Popup Dummy Item"));
        }
        // The show flags are compared from id 32996 upwards, which covers both states and 37621.
        // For the 32818 and 32769 rows the last two columns are not looked at.
        if (row.id >= 32996) {
            EXPECT_EQ(b->m_showText, row.showText);
            EXPECT_EQ(b->m_showImage, row.showImage);
        }
    }
    // The View type button of the library keeps its pop-up.
    std::unique_ptr<ToolbarButton> viewType = DroppedCommandButton(34574, false);
    auto *viewMenu = dynamic_cast<ToolbarMenuButton *>(viewType.get());
    ASSERT_NE(viewMenu, nullptr);
    EXPECT_FALSE(viewMenu->commands().empty());
    // The states object is local and is destroyed at the end of this test, before TearDown resets
    // the manager. Both pointers go back to the fixture's content while it still exists.
    manager->setContent(&content);
    manager->m_catalog.setContent(&content);
}

// A shell view's menus at the end of the menu bar take nothing behind or
// among them; in front of them the menu bar takes a file with Alt.
TEST_F(MainFrameBarsTest, NothingDropsAmongTheShellViewsMenus)
{
    Menu shared;
    int widths[6] = {};
    // The manager puts its own menus into the shared menu first and the view's two pop-ups are
    // appended after them. SetMenu then takes the whole, and extraButtonCount must find just those
    // two on top of the manager's own.
    ASSERT_EQ(manager->InsertMenus(&shared, widths), pf::S_OK);
    for (const char *text : { "&Archive", "&Extra" }) {
        auto sub = std::make_unique<Menu>();
        sub->append(mf::STRING, 0x7001, QStringLiteral("Item"));
        shared.append(mf::POPUP, 0, QString::fromLatin1(text), std::move(sub));
    }
    QObject viewWindow;
    manager->SetMenu(&shared, &viewWindow, nullptr);
    ASSERT_EQ(manager->shellMenus().extraButtonCount(), 2);
    ToolBar *menuBar = manager->barSet().barById(59398);
    ASSERT_NE(menuBar, nullptr);
    menuBar->setAvailableExtent(0); // every button laid out, none in the chevron
    menuBar->AdjustLayout();
    // Index of the last real menu. If the bar ends in a customise button, the index steps back
    // over it, so last and last - 1 are the two menus of the view.
    int last = menuBar->GetCount() - 1;
    if (menuBar->GetButton(last) == menuBar->customizeButton())
        --last;
    const QRect first = menuBar->GetButton(0)->m_rect;
    // The first of the view's two menus. A point just inside its right edge is nearest to the gap
    // between them, which makes it the case for dropping among the view's menus.
    const QRect extra = menuBar->GetButton(last - 1)->m_rect;
    const QRect end = menuBar->GetButton(last)->m_rect;
    struct Row
    {
        const char *where;
        QPoint point;
        bool taken;
    };
    const Row rows[] = {
        { "before the first menu", QPoint(first.left() + 1, first.center().y()), true },
        { "between the shell view's menus", QPoint(extra.right() - 1, extra.center().y()), false },
        { "behind the last of them", QPoint(end.right() - 1, end.center().y()), false },
    };
    QMimeData file;
    file.setUrls({ QUrl::fromLocalFile(QDir::tempPath()) });
    CQXHToolbarDrop drop;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.where);
        QDragEnterEvent enter(
            row.point, Qt::CopyAction | Qt::LinkAction, &file, Qt::LeftButton, Qt::AltModifier);
        drop.dragEnter(menuBar, &enter);
        EXPECT_EQ(enter.isAccepted(), row.taken);
        // The refusal must show in both places: the event is not accepted and the bar holds no
        // insertion index that a later drop could use.
        EXPECT_EQ(menuBar->insertIndex() >= 0, row.taken);
        drop.dragLeave(menuBar);
        // Leaving must end the customisation mode for the refused points as well as for the
        // accepted one, or the next row would start in the wrong state.
        EXPECT_FALSE(BarKit::instance().isCustomizeMode());
    }
    // Takes the manager's menus out of the shared menu again while both the menu and the view
    // window object still exist.
    manager->RemoveMenus(&shared);
}

// Saves a picture of the bar for a person to look at. The test only checks that the file could be
// written and does not compare the image with anything; without the folder variable it is skipped.
TEST_F(MainFrameBarsTest, Picture_LibraryDropsOnTheCommandsBar)
{
    const QString folder = qEnvironmentVariable("VR_SHOTS_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "VR_SHOTS_DIR not set";
    manager->m_catalog.Build();
    ToolBar *commands = manager->barSet().barById(59455);
    ASSERT_NE(commands, nullptr);
    // Each button goes in at index 0 and pushes the earlier ones to the right, so the bar begins
    // with 34574, 37622, 32818.
    for (unsigned id : { 32818u, 37622u, 34574u })
        commands->InsertButton(DroppedCommandButton(id, false), 0);
    commands->AdjustLayout();
    // The buttons were added to the bar object directly, so the layout and the notification are
    // asked for here before the window is captured.
    commands->notifyChanged();
    QToolBar *c = container(59455);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([c] { return c->isVisible() && c->width() > 0; }, 2000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame->grab().save(QDir(folder).filePath(QStringLiteral("library-drops.png"))));
}

TEST_F(MainFrameBarsTest, ALongBarDoesNotWidenTheWindowPastItsSize)
{
    ToolBar *bar = nullptr;
    for (ToolBar *b : manager->barSet().bars())
        if (b->controlId() == 59453)
            bar = b;
    ASSERT_NE(bar, nullptr);
    for (int i = 0; i < 150; ++i)
        bar->InsertButton(std::make_unique<ToolbarButton>(40000 + i, 0, QStringLiteral("Command %1").arg(i)));
    QToolBar *c = container(59453);
    ASSERT_NE(c, nullptr);
    c->findChild<BarWidget *>()->relayout();
    // Makes sure the bar really wants far more room than the window has. Were it short enough to
    // fit, the width checks below would pass without proving anything.
    ASSERT_GT(c->findChild<BarWidget *>()->sizeHint().width(), 2000);
    QCoreApplication::processEvents();
    frame->resize(900, 700);
    QCoreApplication::processEvents();
    // A container that claimed the full length of its buttons would raise the frame's minimum
    // width, and the window could then not shrink to 900. So the minimum is checked as well as the
    // width reached.
    EXPECT_LT(frame->minimumSizeHint().width(), 900);
    EXPECT_EQ(frame->width(), 900);
}

// A button's tip is the tooltip part of its command's string (prompt,
// tooltip, menu text, label), the key after it while the kit shows keys in
// tips, the label when the command has no string.
TEST_F(MainFrameBarsTest, AButtonsTipIsItsCommandsTooltipWithItsKey)
{
    BarKit &kit = BarKit::instance();
    BarWidget *widget = nullptr;
    int back = -1, unknown = -1;
    for (ToolBar *bar : manager->barSet().bars()) {
        // The search ends for good at the first button with command 32818: once back is set, the
        // loop condition fails for the bars that follow too.
        for (int i = 0; i < bar->GetCount() && back < 0; ++i)
            if (bar->GetButton(i)->m_id == 32818) {
                back = i;
                widget = container(bar->controlId())->findChild<BarWidget *>();
                // A second button, with an id chosen to have no command string, goes on the same
                // bar so that one widget can answer for both. Its index is then looked up by id
                // and not assumed.
                bar->InsertButton(std::make_unique<ToolbarButton>(40999, 0, QStringLiteral("&Own Label")));
                for (int j = 0; j < bar->GetCount(); ++j)
                    if (bar->GetButton(j)->m_id == 40999)
                        unknown = j;
            }
    }
    ASSERT_GE(back, 0);
    ASSERT_NE(widget, nullptr);
    widget->relayout();
    // The option belongs to the shared kit, so the value found here is put back at the end.
    const bool keys = kit.options.showShortcutKeys;
    kit.keyboard.installTable({ { pf::ui::Accelerator::VirtKey | pf::ui::Accelerator::Alt, 0x25, 32818 } });
    struct Row
    {
        bool showKeys;
        int index;
        QString tip;
    };
    // The same button is asked with keys off and on, so only the option can account for
    // "(Alt+Left)". The other button shows its label without the ampersand and has no key in the
    // table, hence no brackets. Index -1 means no button and gives an empty tip.
    const Row rows[] = {
        { false, back, QStringLiteral("Back") },
        { true, back, QStringLiteral("Back (Alt+Left)") },
        { true, unknown, QStringLiteral("Own Label") },
        { true, -1, QString() },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.index);
        kit.options.showShortcutKeys = r.showKeys;
        EXPECT_EQ(widget->tooltipOf(r.index), r.tip);
    }
    kit.keyboard.removeTable();
    kit.options.showShortcutKeys = keys;
}

// The Toolbars pop-up of a right click shows every command and is about
// the bar under the mouse while it is open; afterwards the kit's
// recently-used option and the bar are given back, and the records that
// went stale meanwhile are reset.
TEST_F(MainFrameBarsTest, TheBarsPopupShowsAllCommandsWhileItIsOpen)
{
    BarKit &kit = BarKit::instance();
    ToolBar *bar = manager->barSet().barById(59455);
    ASSERT_NE(bar, nullptr);
    // Both starting values are tried, so giving the option back means restoring what was there,
    // not setting a fixed value.
    for (const bool recent : { true, false }) {
        SCOPED_TRACE(recent);
        kit.options.recentlyUsedMenus = recent;
        // Both flags start at the value that fails the checks below, so a timer that never ran
        // cannot look like success.
        bool seen = false, recentWhileOpen = true;
        ToolBar *about = nullptr;
        // showBarContextMenu returns only after the pop-up has closed, so the timer is armed
        // before the call and runs inside the pop-up's own event loop. It reads the state there
        // and closes the menu, without which the call would not come back.
        QTimer::singleShot(0, [&] {
            QWidget *popup = QApplication::activePopupWidget();
            seen = popup && popup->objectName() == QStringLiteral("barsContextMenu");
            recentWhileOpen = kit.options.recentlyUsedMenus;
            about = manager->barSet().customizeBar();
            // Asks for a reset while the pop-up is still open. Once it has closed,
            // menuRecordsStale must report false, so nothing may be left pending.
            manager->shellMenus().ResetMenuRecords(true);
            if (popup)
                popup->close();
        });
        host->showBarContextMenu(bar, frame->mapToGlobal(QPoint(20, 20)), false);
        EXPECT_TRUE(seen);
        EXPECT_FALSE(recentWhileOpen);
        EXPECT_EQ(about, bar);
        EXPECT_EQ(kit.options.recentlyUsedMenus, recent);
        EXPECT_EQ(manager->barSet().customizeBar(), nullptr);
        EXPECT_FALSE(manager->shellMenus().menuRecordsStale());
    }
    kit.options.recentlyUsedMenus = false;
}

// A bar too short for its buttons hides the last ones; a click on its
// customise button lists them (then the customise command), and an entry
// runs its button's command. With room again nothing is hidden.
TEST_F(MainFrameBarsTest, TheCustomiseButtonOfAShortBarListsAndRunsTheHiddenButtons)
{
    ToolBar *bar = manager->barSet().barById(59455);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->customizeButton(), nullptr);
    // Inserting at one before the end keeps the last button, the customise button, in its place.
    // The count is read anew each time, so 40100 to 40111 stand in rising order in front of it.
    for (int i = 0; i < 12; ++i)
        bar->InsertButton(std::make_unique<ToolbarButton>(40100 + i, -1, QStringLiteral("Extra %1").arg(i)),
            bar->GetCount() - 1);
    // The buttons were inserted behind the host's back, so it is told of the change before the
    // window is made narrow.
    host->barChanged(bar);
    frame->resize(500, 700);
    QApplication::processEvents();
    auto *widget = container(59455)->findChild<BarWidget *>();
    ASSERT_NE(widget, nullptr);
    ASSERT_LT(widget->width(), bar->layoutSize().width());
    const std::vector<int> hidden = bar->overflowButtons();
    ASSERT_FALSE(hidden.empty());
    const ToolbarButton *customize = bar->customizeButton();
    // The customise button itself has to stay inside the visible width, since it is the only way
    // to reach the hidden ones.
    EXPECT_LE(customize->m_rect.right(), widget->width());

    QStringList listed;
    QString popupName;
    unsigned picked = 0;
    // The click below does not return while the pop-up is open, so the pop-up is examined from a
    // timer that its event loop runs. The results go to locals that are still alive, as the click
    // has not returned yet.
    QTimer::singleShot(0, [&] {
        QWidget *popup = QApplication::activePopupWidget();
        if (!popup)
            return;
        popupName = popup->objectName();
        QAction *first = nullptr;
        for (QAction *a : popup->actions())
            if (!a->isSeparator()) {
                listed << a->objectName();
                // Picks the first listed button among the twelve added ones. Their ids are known
                // to be plain commands with no special meaning to the host, so the frame must
                // receive the id unchanged.
                if (!first && a->objectName().toUInt() >= 40100) {
                    first = a;
                    picked = a->objectName().toUInt();
                }
            }
        auto *menu = qobject_cast<QMenu *>(popup);
        if (first && menu) {
            // The entry is made current and chosen with Return, which runs it through the menu's
            // normal path and closes the pop-up.
            menu->setActiveAction(first);
            QTest::keyClick(menu, Qt::Key_Return);
        }
        // If nothing was picked the pop-up is still open here and would keep the click below
        // waiting, so it is closed in that case.
        if (popup->isVisible())
            popup->close();
    });
    frameCommands.clear();
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, customize->m_rect.center());
    EXPECT_EQ(popupName, QStringLiteral("overflow59455"));
    // The list must name the hidden buttons in bar order and end with the customise command.
    // Separators were left out when the entries were gathered.
    QStringList expected;
    for (int index : hidden)
        expected << QString::number(bar->GetButton(index)->m_id);
    expected << QString::number(customize->m_id);
    EXPECT_EQ(listed, expected);
    ASSERT_NE(picked, 0u);
    // Compares the whole vector, so the command must have arrived exactly once; the vector was
    // cleared just before the click.
    EXPECT_EQ(frameCommands, std::vector<unsigned> { picked });

    frame->resize(2400, 700);
    QApplication::processEvents();
    EXPECT_TRUE(bar->overflowButtons().empty());
}

// In a narrow window the menu bar, which has no customise button, hides its
// last menus behind a chevron that lists them; the address bar keeps its
// box (cut at the end) rather than hiding it.
TEST_F(MainFrameBarsTest, TheMenuBarListsItsHiddenMenusAndTheAddressBarKeepsItsBox)
{
    frame->resize(300, 700);
    QApplication::processEvents();
    ToolBar *menuBar = manager->barSet().barById(CZRO_ToolbarManager::idMenuBar);
    ASSERT_NE(menuBar, nullptr);
    ASSERT_EQ(menuBar->customizeButton(), nullptr);
    auto *widget = container(CZRO_ToolbarManager::idMenuBar)->findChild<BarWidget *>();
    ASSERT_NE(widget, nullptr);
    const std::vector<int> hidden = menuBar->overflowButtons();
    ASSERT_FALSE(hidden.empty());
    // With no customise button to click, the bar reserves a rectangle of its own for the chevron.
    // It has to lie inside the visible width to be of use.
    const QRect chevron = menuBar->overflowRect();
    EXPECT_LE(chevron.right(), widget->width());

    QStringList listed;
    QString popupName;
    QTimer::singleShot(0, [&] {
        QWidget *popup = QApplication::activePopupWidget();
        if (!popup)
            return;
        popupName = popup->objectName();
        // Menus are compared by text here and not by object name as on the Commands bar, because
        // the entries stand for whole menus of the bar.
        for (QAction *a : popup->actions())
            if (!a->isSeparator())
                listed << a->text();
        popup->close();
    });
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, chevron.center());
    EXPECT_EQ(popupName, QStringLiteral("overflow%1").arg(CZRO_ToolbarManager::idMenuBar));
    QStringList expected;
    for (int index : hidden)
        expected << menuBar->GetButton(index)->m_text;
    EXPECT_EQ(listed, expected);

    ToolBar *address = manager->barSet().barById(CZRO_ToolbarManager::idAddressBar);
    ASSERT_NE(address, nullptr);
    ASSERT_TRUE(address->isVisible());
    // The layout is wider than its container, which on another bar would move buttons to the
    // overflow list. Here the list must stay empty and the box must keep a valid rectangle.
    ASSERT_GT(address->layoutSize().width(), container(CZRO_ToolbarManager::idAddressBar)->width());
    EXPECT_TRUE(address->overflowButtons().empty());
    EXPECT_TRUE(address->GetButton(1)->m_rect.isValid());
}

// Alt and a menu's access key opens that menu of the menu bar, a menu hidden
// for lack of room too; other combinations open nothing.
TEST_F(MainFrameBarsTest, AltAndAMenusAccessKeyOpensThatMenu)
{
    ToolBar *menuBar = manager->barSet().barById(CZRO_ToolbarManager::idMenuBar);
    ASSERT_NE(menuBar, nullptr);
    // The texts a menu's pop-up shows, as the bar's click would show them.
    auto textsOf = [](QMenu *menu) {
        QStringList texts;
        for (QAction *a : menu->actions())
            texts << a->text();
        return texts;
    };
    // Works out the texts a menu should show by making its pop-up without opening it. Returns an
    // empty list when the button is not a menu button or makes no menu. The menu is declared
    // before the pop-up built from it and so outlives it.
    auto expectedFor = [&](int index) {
        auto *button = dynamic_cast<ToolbarMenuButton *>(menuBar->GetButton(index));
        std::unique_ptr<Menu> menu = button ? button->CreateMenu() : nullptr;
        if (!menu)
            return QStringList();
        std::unique_ptr<QMenu> popup(host->makePopup(menu.get(), frame.get()));
        const QStringList texts = textsOf(popup.get());
        // Called when the texts have been read and before the key press opens the same menu in
        // earnest, so the trial pop-up's entries are not carried over.
        manager->menuEntries().ForgetMenuItems();
        return texts;
    };
    auto press = [&](Qt::Key key, Qt::KeyboardModifiers mods) {
        QStringList shown;
        bool opened = false;
        QTimer::singleShot(0, [&] {
            if (auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                opened = true;
                shown = textsOf(popup);
                popup->close();
            }
        });
        // The key goes to the widget with the focus, as a real key press would, and to the frame
        // only when nothing has the focus.
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : frame.get(), key, mods);
        // If the key opened no menu, the timer has not fired yet. It refers to locals of this
        // function, so it must run here, before they are gone.
        QApplication::processEvents();
        return opened ? shown : QStringList { QStringLiteral("<none>") };
    };
    auto indexOf = [&](const QString &text) {
        for (int i = 0; i < menuBar->GetCount(); ++i)
            if (menuBar->GetButton(i)->m_text == text)
                return i;
        return -1;
    };
    // A text field in the frame (as the address box): it must get no letter.
    auto *edit = new QLineEdit(frame.get());
    edit->setObjectName(QStringLiteral("field"));
    edit->setGeometry(10, 200, 100, 20);
    edit->show();
    struct Case
    {
        int width;
        bool inEdit;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char *menu; // null: nothing opens
    };
    // Alt+H is tried three times: in a wide window, in one of 300 pixels where the Help menu is
    // behind the chevron, and with the focus in the text field. The rows without a menu change one
    // thing at a time: an added Shift, Ctrl in place of Alt, no modifier, and a letter no menu
    // uses.
    const Case cases[] = {
        { 1000, false, Qt::Key_F, Qt::AltModifier, "&File" },
        { 1000, false, Qt::Key_E, Qt::AltModifier, "&Edit" },
        { 1000, false, Qt::Key_H, Qt::AltModifier, "&Help" },
        { 300, false, Qt::Key_H, Qt::AltModifier, "&Help" }, // hidden behind the chevron
        { 1000, true, Qt::Key_H, Qt::AltModifier, "&Help" },
        { 1000, false, Qt::Key_F, Qt::AltModifier | Qt::ShiftModifier, nullptr },
        { 1000, false, Qt::Key_F, Qt::ControlModifier, nullptr },
        { 1000, false, Qt::Key_F, Qt::NoModifier, nullptr },
        { 1000, false, Qt::Key_Q, Qt::AltModifier, nullptr },
    };
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4")
                         .arg(c.width)
                         .arg(c.inEdit)
                         .arg(int(c.key))
                         .arg(int(c.mods))
                         .toStdString());
        frame->resize(c.width, 700);
        QApplication::processEvents();
        host->updateButtons();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        // Sets the starting focus afresh for each case, since the field may still have it from the
        // one before. With the focus cleared, press falls back to the frame.
        if (c.inEdit)
            edit->setFocus();
        else if (QApplication::focusWidget())
            QApplication::focusWidget()->clearFocus();
        edit->clear();
        if (!c.menu) {
            EXPECT_EQ(press(c.key, c.mods), QStringList { QStringLiteral("<none>") });
            continue;
        }
        const int index = indexOf(QString::fromLatin1(c.menu));
        ASSERT_GE(index, 0);
        // A button that did not fit has an invalid rectangle. The widths in the table are 1000 and
        // 300, so any limit between them would do for the comparison below.
        const bool hidden = !menuBar->GetButton(index)->m_rect.isValid();
        EXPECT_EQ(hidden, c.width < 500);
        const QStringList expected = expectedFor(index);
        // An empty expectation could not show that the right menu opened, so the case stops here
        // if the trial pop-up had no entries.
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(press(c.key, c.mods), expected);
        // The access key must not also be typed into the field; this matters for the row that puts
        // the focus there.
        EXPECT_EQ(edit->text(), QString());
    }
}

// In an open menu of the menu bar Left and Right open its neighbours (round
// the ends); other keys stay the menu's own.
TEST_F(MainFrameBarsTest, LeftAndRightInAMenuOfTheMenuBarOpenItsNeighbours)
{
    ToolBar *menuBar = manager->barSet().barById(CZRO_ToolbarManager::idMenuBar);
    ASSERT_NE(menuBar, nullptr);
    // The menu bar's menus in order, by the first entry of each pop-up.
    QStringList menus;
    for (int i = 0; i < menuBar->GetCount(); ++i) {
        auto *button = dynamic_cast<ToolbarMenuButton *>(menuBar->GetButton(i));
        // Hidden buttons and those that are not menu buttons are skipped, so positions in the list
        // count only the menus that the arrow keys can reach.
        std::unique_ptr<Menu> menu = button && button->m_visible ? button->CreateMenu() : nullptr;
        if (!menu)
            continue;
        std::unique_ptr<QMenu> popup(host->makePopup(menu.get(), frame.get()));
        manager->menuEntries().ForgetMenuItems();
        menus << (popup->actions().isEmpty() ? QString() : popup->actions().first()->text());
    }
    // The first case walks from index 0 to index 2, so three menus are the least that can hold it.
    ASSERT_GE(menus.size(), 3);
    struct Case
    {
        Qt::Key start;
        std::vector<Qt::Key> keys; // pressed in each menu in turn, then Escape
        std::vector<int> opened; // indexes into `menus`; -1: the last
    };
    // In the first row File is open and Right, Right, Left visit 1, 2 and 1. Left from File goes
    // round to the last menu, and Right from Help goes round to the first. Down opens no other
    // menu, so only File is noted.
    const Case cases[] = {
        { Qt::Key_F, { Qt::Key_Right, Qt::Key_Right, Qt::Key_Left }, { 0, 1, 2, 1 } },
        { Qt::Key_F, { Qt::Key_Left }, { 0, -1 } },
        { Qt::Key_H, { Qt::Key_Right }, { -1, 0 } },
        { Qt::Key_F, { Qt::Key_Down }, { 0 } },
    };
    host->updateButtons();
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.start));
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        QStringList seen;
        size_t next = 0;
        // Runs once for each menu that opens and arms its own next run; it is a std::function
        // because the body has to refer to itself. A run with no pop-up open ends the chain.
        std::function<void()> step = [&] {
            auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!popup)
                return;
            seen << (popup->actions().isEmpty() ? QString() : popup->actions().first()->text());
            if (next < c.keys.size()) {
                const Qt::Key key = c.keys[next++];
                // The next run is queued before the key is sent, because the neighbour may open
                // inside keyClick and only its event loop can then run the step.
                QTimer::singleShot(0, step);
                QTest::keyClick(popup, key);
                // Any other key leaves the same menu open, so it is closed here. The run already
                // queued then finds no pop-up and adds nothing to the list.
                if (key != Qt::Key_Left && key != Qt::Key_Right)
                    popup->close();
            } else {
                popup->close();
            }
        };
        QTimer::singleShot(0, step);
        QTest::keyClick(frame.get(), c.start, Qt::AltModifier);
        // Lets a run that is still queued finish now, since it refers to locals of this loop pass.
        QApplication::processEvents();
        QStringList expected;
        // A negative index stands for the last menu, so the table does not depend on how many
        // menus the bar has: with eight menus, -1 becomes 7.
        for (int index : c.opened)
            expected << menus.at(index < 0 ? menus.size() - 1 : index);
        EXPECT_EQ(seen, expected);
    }
}

namespace {

// One kind of dropped data and the section expected from it. make builds the data when the test
// runs, and the caller owns the result. The three strings are expected to be empty where nothing
// applies.
struct SectionDropCase
{
    const char *name;
    std::function<QMimeData *()> make;
    bool item;
    const char *address, *title, *script;
};
// Used by GoogleTest to show the parameter by name in messages. It sits in the same namespace as
// the type so that it is found by argument-dependent lookup.
void PrintTo(const SectionDropCase &c, std::ostream *os)
{
    *os << c.name;
}
// Needs no window or manager, because the function under test is given its data and page address
// as arguments.
class SectionBarDropData : public testing::TestWithParam<SectionDropCase>
{
};

// The caller takes ownership of the returned object.
QMimeData *textData(const char *text)
{
    auto *m = new QMimeData;
    m->setText(QString::fromLatin1(text));
    return m;
}

} // namespace

// The page address is the same for the whole table but turns up in one row only: a script shortcut
// puts its own text in script and takes the page as its address.
TEST_P(SectionBarDropData, ReadsWhatTheSectionIsMadeOf)
{
    const SectionDropCase &c = GetParam();
    std::unique_ptr<QMimeData> data(c.make());
    const SectionBarDrop d = DroppedSectionBarData(data.get(), QStringLiteral("http://page.example/"));
    EXPECT_EQ(!d.item.isNull(), c.item);
    EXPECT_EQ(d.address, QString::fromLatin1(c.address));
    EXPECT_EQ(d.title, QString::fromLatin1(c.title));
    EXPECT_EQ(d.script, QString::fromLatin1(c.script));
}

// The table separates where a title comes from: web text loses its scheme and closing slash, plain
// text is its own title, and a shortcut uses the name it was given. The script row is written
// "JavaScript:" in mixed case, so the scheme must be recognised whatever its case. The names
// become part of the test names, which allow only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, SectionBarDropData,
    testing::Values(SectionDropCase { "web_text", [] { return textData("http://a.b/c/"); }, false,
                        "http://a.b/c/", "a.b/c", "" },
        SectionDropCase { "plain_text", [] { return textData("notes"); }, false, "notes", "notes", "" },
        SectionDropCase { "shortcut_titled_by_its_file",
            [] { return pf::dnd::makeLinkMimeData(QStringLiteral("http://x.y/"), QStringLiteral("News")); },
            false, "http://x.y/", "News", "" },
        SectionDropCase { "script_shortcut_takes_the_page",
            [] { return pf::dnd::makeLinkMimeData(QStringLiteral("JavaScript:go()"), QStringLiteral("Go")); },
            false, "http://page.example/", "Go", "JavaScript:go()" },
        SectionDropCase { "local_file",
            [] {
                // A local file must come out as a shell item alone, with address, title and script
                // left empty.
                auto *m = new QMimeData;
                m->setUrls({ QUrl::fromLocalFile(QDir::tempPath()) });
                return m;
            },
            true, "", "", "" }),
    [](const testing::TestParamInfo<SectionDropCase> &i) { return std::string(i.param.name); });
