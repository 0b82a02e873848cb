// The address bar in a main window, driven through its box (found by its
// control id 32823): Escape brings back the current address and icon, Enter
// posts 32825 with the text kept selected and the icon dropped, Alt+Enter
// asks for the drop-down, typing sets the typed mark, the box takes no
// drops; the Go button comes and goes at position 2, and in stretch mode
// the box takes the bar's spare width.

#include "tests/desktop/content/LooseContent.h"
#include "tests/support/GTestQt.h"
#include "tests/support/TestDesktopServices.h"

#include "desktop/content/ContentServices.h"
#include "desktop/controls/ShellAutoComplete.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/objects/DesktopServices.h"
#include "desktop/pidl/PidlHelpers.h"
#include "desktop/toolbars/QXHUserCmdDropDownMenuButton.h"
#include "desktop/toolbars/QXHUserTool.h"
#include "desktop/toolbars/QXH_AddressBar.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "desktop/toolbars/ui/AddressBarEdit.h"
#include "desktop/toolbars/ui/MainFrameBars.h"
#include "platform/com/ComPtr.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataHelpers.h"
#include "platform/dnd/DataObject.h"
#include "platform/dnd/ForeignData.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/bars/ToolbarButton.h"
#include "platform/ui/bars/ui/BarWidget.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using namespace pf::ui;

namespace {

using Services = TestDesktopServices;

// Test double for the panel behind the bars: it logs the object menus asked for and the folders
// opened, and answers everything else with an empty list or false.
struct Content : IToolbarContent
{
    std::vector<std::pair<int, int>> objectMenus;
    QStringList openedFolders;
    // The path is logged even though the call reports false, so a test can see what was asked for
    // without any panel being there.
    bool openFolder(const QString &path) override
    {
        openedFolders << path;
        return false;
    }
    // Returning true tells the caller the menu was handled; the kind and index are kept as a pair
    // so a test can check both at once.
    bool showObjectMenu(int kind, int index, QPoint) override
    {
        objectMenus.emplace_back(kind, index);
        return true;
    }
    std::vector<Object> cabinets() const override { return {}; }
    std::vector<Object> drawers(int) const override { return {}; }
    std::vector<Object> sections(int, int) const override { return {}; }
    bool fillPopup(Menu *, unsigned) override { return false; }
    bool updateCommand(unsigned, bool *, bool *) override { return false; }
    bool insertLink(int, const QString &, const QString &, const QString &, bool) override { return false; }
};

// Any non-null icon would do; the tests only ask whether the box has one, never which.
QIcon redIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

class AddressBarTest : public ::testing::Test
{
protected:
    // Builds the bars in dependency order: bitmap store, frame, host, then manager. Each ASSERT
    // ends the set-up at once, so a test body runs only with a visible address bar and valid bar
    // and box pointers.
    void SetUp() override
    {
        ASSERT_TRUE(bitmaps.CreateDefaultBitmap());
        // The store is a global pointer to a fixture member, so TearDown has to clear it before
        // the member is destroyed.
        CZR_BMPManager::setCurrentStore(&bitmaps);
        frame = std::make_unique<QMainWindow>();
        frame->resize(1000, 700);
        frame->setStatusBar(new QStatusBar(frame.get()));
        host = std::make_unique<CMainFrameBars>(frame.get());
        // Commands that the bars hand on to the frame end up in frameCommands, where count()
        // tallies them.
        host->frameCommand = [this](unsigned id) { frameCommands.push_back(id); };
        manager = std::make_unique<CZRO_ToolbarManager>(services);
        // Parent and content are given to the manager before CreateBars, so both are in place when
        // the bars are made.
        manager->AttachToParent(&root);
        manager->setContent(&content);
        manager->CreateBars();
        frame->show();
        // Visibility, focus and geometry checks mean little until the window system has really
        // shown the frame.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        bar = manager->barSet().addressBar();
        ASSERT_NE(bar, nullptr);
        QToolBar *c = frame->findChild<QToolBar *>(QStringLiteral("59451"));
        ASSERT_NE(c, nullptr);
        // The command runs only when the bar starts out hidden; the assert below then demands that
        // it has become visible.
        if (!c->isVisible())
            host->invoke(32832);
        QApplication::processEvents();
        ASSERT_TRUE(c->isVisible());
        box = frame->findChild<CCtrlXPAddressBarEdit *>(QStringLiteral("32823"));
        ASSERT_NE(box, nullptr);
        // The box found by name and the one the host hands out must be the same object, otherwise
        // the tests would drive a box the host does not use.
        ASSERT_EQ(box, host->addressEdit());
        // The bar keeps the current address and the box only displays it. Both get the same values
        // here, so a later difference between them comes from the test's own input.
        bar->setCurrentAddress({ QStringLiteral("/home/user/docs"), redIcon(), 3 });
        box->ShowAddress(bar->currentAddress().text, bar->currentAddress().icon);
        box->setFocus();
        QApplication::processEvents();
    }
    // Takes things down in the reverse order of SetUp: the manager, then the host, then the frame
    // whose child widgets include the box. The store pointer goes last, while the bitmaps member
    // it refers to still exists.
    void TearDown() override
    {
        manager.reset();
        host.reset();
        frame.reset();
        CZR_BMPManager::setCurrentStore(nullptr);
    }
    // Tells how often a command reached the frame since frameCommands was last cleared; 0 if it
    // never did.
    int count(unsigned id) const { return int(std::count(frameCommands.begin(), frameCommands.end(), id)); }

    // Declared first, so it is destroyed after the other members, which may still draw on its
    // bitmaps.
    CZR_BMPManager bitmaps { vrtest::unpromptedServices() };
    Services services;
    Content content;
    contenttest::ServicesRoot root;
    std::unique_ptr<QMainWindow> frame;
    std::unique_ptr<CMainFrameBars> host;
    std::unique_ptr<CZRO_ToolbarManager> manager;
    // Borrowed pointers: the bar comes from the manager's bar set and the box is a child widget of
    // the frame. Neither may be used once TearDown has reset their holders.
    CQXH_AddressBar *bar = nullptr;
    CCtrlXPAddressBarEdit *box = nullptr;
    std::vector<unsigned> frameCommands;
};

} // namespace

// The bar lays out a button that reserves room, and the real edit widget sits on top. Testing the
// box's centre rather than its whole rectangle allows the two to differ in height.
TEST_F(AddressBarTest, BoxLiesOverItsButton)
{
    EXPECT_TRUE(box->isVisible());
    CQXH_AddressBarEditButton *button = bar->GetEditButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->m_rect.width(), bar->boxWidth());
    EXPECT_TRUE(button->m_rect.contains(box->geometry().center()));
    // The ampersand makes d the mnemonic letter, and the trailing space is part of the expected
    // text.
    EXPECT_EQ(bar->GetButton(0)->m_text, QStringLiteral("A&ddress: "));
    EXPECT_FALSE(bar->AllowShowTextLabels());
}

TEST_F(AddressBarTest, EscapeBringsBackTheCurrentAddressAndIcon)
{
    QTest::keyClicks(box, QStringLiteral("xyz"));
    EXPECT_TRUE(box->isTyped());
    // Without this check the Escape part could pass on a box whose text had never changed.
    EXPECT_NE(box->text(), bar->currentAddress().text);
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(box->text(), QStringLiteral("/home/user/docs"));
    EXPECT_TRUE(box->hasIcon());
    // The restored address is fully selected, so the next key typed replaces it.
    EXPECT_EQ(box->selectedText(), box->text());
    EXPECT_TRUE(frameCommands.empty());
}

TEST_F(AddressBarTest, EnterPostsTheCommandAndKeepsTheTextSelected)
{
    // Typing inserts at the cursor, so the old address must be selected first for the new text to
    // replace it.
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("/tmp/new place"));
    QTest::keyClick(box, Qt::Key_Return);
    // Posted, not sent from inside the key press.
    EXPECT_EQ(count(32825), 0);
    EXPECT_EQ(box->selectedText(), QStringLiteral("/tmp/new place"));
    EXPECT_FALSE(box->hasIcon());
    // Running the event loop delivers the posted command, taking the count from 0 to 1.
    QApplication::processEvents();
    EXPECT_EQ(count(32825), 1);
    EXPECT_EQ(box->text(), QStringLiteral("/tmp/new place"));
}

// Enter and Escape with the completion list open close the list; it stayed
// open over the panels after the address was opened.
TEST_F(AddressBarTest, EnterAndEscapeCloseTheCompletionList)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Both names begin with "al", so the typed path matches two folders and is itself the name of
    // neither.
    for (const char *name : { "alpha", "alpine" })
        ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(name)));
    const QString typed = dir.path() + QStringLiteral("/al");
    struct Case
    {
        Qt::Key key;
        int commands; // Enter commands posted
        QString text; // the box's text afterwards
    };
    // Return and keypad Enter must act alike: one command and the typed path kept. Escape posts
    // nothing and restores the address from SetUp.
    const Case cases[] = { { Qt::Key_Return, 1, typed }, { Qt::Key_Enter, 1, typed },
        { Qt::Key_Escape, 0, QStringLiteral("/home/user/docs") } };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.key));
        // Clearing per key keeps the expected counts at 0 or 1 instead of adding up over the
        // rounds.
        frameCommands.clear();
        box->selectAll();
        QTest::keyClicks(box, typed);
        QApplication::processEvents();
        QCompleter *completer = box->completer();
        ASSERT_NE(completer, nullptr);
        // The list must be open before the key is sent, or finding it closed afterwards would
        // prove nothing.
        ASSERT_TRUE(completer->popup()->isVisible()) << "the list shows the two folders";
        QTest::keyClick(box, c.key);
        QApplication::processEvents();
        EXPECT_FALSE(completer->popup()->isVisible());
        EXPECT_EQ(count(32825), c.commands);
        EXPECT_EQ(box->text(), c.text);
    }
}

TEST_F(AddressBarTest, AltEnterAsksForTheDropDown)
{
    // Alt turns Enter into a request for the list: the frame gets 32823, the same number as the
    // box's control id, and no 32825.
    QTest::keyClick(box, Qt::Key_Return, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(count(32823), 1);
    EXPECT_EQ(count(32825), 0);
    EXPECT_TRUE(box->isDropped());
    // The box still counts as dropped after the command has been delivered; it is EndDropped that
    // returns it to normal.
    box->EndDropped();
    EXPECT_FALSE(box->isDropped());
}

TEST_F(AddressBarTest, ControlKeysDoNotMarkTyping)
{
    // Starts from a known state, since the mark could otherwise be left over from showing the
    // address. Left and Ctrl+A move the cursor or the selection without changing text, while Q
    // inserts a character.
    box->setTyped(false);
    QTest::keyClick(box, Qt::Key_Left);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(box->isTyped());
    QTest::keyClick(box, Qt::Key_Q);
    EXPECT_TRUE(box->isTyped());
}

TEST_F(AddressBarTest, BoxTakesNoDrops)
{
    QMimeData data;
    data.setText(QStringLiteral("dropped"));
    // Plain text offered for copy or link is something a stock QLineEdit accepts, so a refusal
    // here is the box's own doing.
    QDragEnterEvent enter(
        box->rect().center(), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    EXPECT_FALSE(enter.isAccepted());
    EXPECT_EQ(box->text(), QStringLiteral("/home/user/docs"));
}

TEST_F(AddressBarTest, GoButtonComesAndGoesAtPositionTwo)
{
    ASSERT_TRUE(bar->isGoButtonShown());
    const int shown = bar->GetCount();
    // Guards the GetButton(2) calls below, as index 2 exists only with at least three buttons.
    ASSERT_GT(shown, 2);
    EXPECT_EQ(bar->GetButton(2)->m_id, CQXH_AddressBar::goCommand);
    EXPECT_EQ(bar->GetButton(2)->m_text, QStringLiteral("Go"));
    // The same command switches both ways. Hiding removes the button from the list instead of just
    // making it invisible, so the count drops by one and later buttons move up.
    host->invoke(32842);
    EXPECT_FALSE(bar->isGoButtonShown());
    EXPECT_EQ(bar->GetCount(), shown - 1);
    // Every remaining button is looked at, because Go might have been moved to another position
    // rather than removed.
    for (int i = 0; i < bar->GetCount(); ++i)
        EXPECT_NE(bar->GetButton(i)->m_id, CQXH_AddressBar::goCommand);
    host->invoke(32842);
    EXPECT_TRUE(bar->isGoButtonShown());
    ASSERT_EQ(bar->GetCount(), shown);
    // The button returns to its old index and is not appended at the end.
    EXPECT_EQ(bar->GetButton(2)->m_id, CQXH_AddressBar::goCommand);
    // Go reaches the frame like the box's own commands.
    host->invoke(CQXH_AddressBar::goCommand);
    EXPECT_EQ(count(CQXH_AddressBar::goCommand), 1);
}

// The checks use differences from the starting width, so they hold whatever the label and the Go
// button measure in the current font.
TEST_F(AddressBarTest, StretchModeGivesTheBoxTheSpareWidth)
{
    const int before = bar->boxWidth();
    bar->SetStretchMode(true);
    bar->OnSize(before + 600);
    EXPECT_GT(bar->boxWidth(), before);
    // The box gets at most the whole bar width; the other buttons take their share out of the same
    // 600 extra pixels.
    EXPECT_LE(bar->boxWidth(), before + 600);
    const int wide = bar->boxWidth();
    // Widening the frame widens the box by the same amount.
    bar->OnSize(before + 650);
    EXPECT_EQ(bar->boxWidth(), wide + 50);
    EXPECT_EQ(bar->GetEditButton()->width(), wide + 50);
    // Shrinking back must give exactly the earlier width, so repeated resizing cannot make the box
    // drift.
    bar->OnSize(before + 600);
    EXPECT_EQ(bar->boxWidth(), wide);
    bar->SetStretchMode(false);
    // With stretch mode off the last width stays: the bar grows to before + 900 but the box
    // remains at wide.
    bar->OnSize(before + 900);
    EXPECT_EQ(bar->boxWidth(), wide);
}

TEST_F(AddressBarTest, CompletionOffersTheTypedAddresses)
{
    // The source is asked at each completion, so a box made before it was
    // set offers it too; once cleared nothing of it is offered.
    CCtrlXPAddressBarEdit::setHistorySource([] {
        return QStringList { QStringLiteral("https://example.org/a"), QStringLiteral("ftp://other/") };
    });
    ASSERT_NE(box->completion(), nullptr);
    // The completer is asked directly, which checks the candidates without opening a list or
    // depending on the timing of key events.
    pf::shell::Completer *completer = box->completion()->completer();
    ASSERT_NE(completer, nullptr);
    EXPECT_TRUE(completer->candidates(QStringLiteral("https://ex"))
                    .contains(QStringLiteral("https://example.org/a")));
    // The source is set on the class rather than on one box, so it is cleared here to keep these
    // addresses out of later tests.
    CCtrlXPAddressBarEdit::setHistorySource({});
    // An empty result also shows that nothing but the history source had offered anything for this
    // prefix.
    EXPECT_TRUE(completer->candidates(QStringLiteral("https://ex")).isEmpty());
}

TEST_F(AddressBarTest, IconDragGoesToTheDesktopOnceThePointerLeavesTheSquare)
{
    int drags = 0;
    QWidget *source = nullptr;
    // The lambda refers to the locals drags and source and is stored on the class, so it must be
    // cleared before this test returns.
    CCtrlXPAddressBarEdit::setDragCallback([&](QWidget *w) {
        ++drags;
        source = w;
    });
    // An x of 8 lies over the icon at the left of the box; the press position decides whether a
    // drag can start.
    const QPoint icon(8, box->height() / 2);
    QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, icon);
    // Built by hand so that the move carries the held left button. An offset of (3, 3) lies on the
    // limit of a 6 x 6 square centred on the press, which still counts as inside.
    QMouseEvent near(QEvent::MouseMove, QPointF(icon + QPoint(3, 3)),
        box->mapToGlobal(QPointF(icon + QPoint(3, 3))), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &near);
    EXPECT_EQ(drags, 0) << "still inside the 6 x 6 square";
    // One pixel beyond the limit of 3, and in x alone: leaving the square in a single direction is
    // enough.
    QMouseEvent away(QEvent::MouseMove, QPointF(icon + QPoint(4, 0)),
        box->mapToGlobal(QPointF(icon + QPoint(4, 0))), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &away);
    EXPECT_EQ(drags, 1);
    EXPECT_EQ(source, box);
    // Ends the first press, so the press on the text below starts from a clean state.
    QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, icon + QPoint(4, 0));
    // A press on the text starts none.
    QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->width() / 2, box->height() / 2));
    // A move of 20 pixels is far beyond the square, so the count staying at 1 is due to where the
    // press was and not to the distance.
    QMouseEvent textMove(QEvent::MouseMove, QPointF(box->width() / 2 + 20, box->height() / 2),
        box->mapToGlobal(QPointF(box->width() / 2 + 20, box->height() / 2)), Qt::NoButton, Qt::LeftButton,
        Qt::NoModifier);
    QApplication::sendEvent(box, &textMove);
    EXPECT_EQ(drags, 1);
    QTest::mouseRelease(box, Qt::LeftButton);
    // An empty function drops the references to the locals that are about to go out of scope.
    CCtrlXPAddressBarEdit::setDragCallback({});
}

// Characters that file names may not hold each become one space and are never merged. In "News:
// a/b" the colon's space joins the one already there, giving "News  a b.url". An empty title falls
// back to the address, where "://" turns into three spaces.
TEST(AddressShortcutData, WebAddressBecomesANamedInternetShortcut)
{
    const struct
    {
        const char *title, *name;
    } cases[] = {
        { "News: a/b", "News  a b.url" },
        { "<x>|\"y\"?*\\", " x   y    .url" },
        { "", "https   example.org a.url" },
    };
    for (const auto &c : cases) {
        auto data = pf::ComPtr<pf::dnd::IDataObject>(
            MakeAddressShortcutData(QStringLiteral("https://example.org/a"), QString::fromUtf8(c.title)));
        ASSERT_TRUE(data);
        QByteArray contents, group;
        ASSERT_TRUE(pf::dnd::GetDataObjectData(
            data.get(), pf::dnd::registerFormat(QStringLiteral("FileContents")), &contents));
        ASSERT_TRUE(pf::dnd::GetDataObjectData(
            data.get(), pf::dnd::registerFormat(QStringLiteral("FileGroupDescriptor")), &group));
        // The comparison is byte for byte: CR LF after every line, the last one included, and the
        // address in both sections.
        EXPECT_EQ(contents,
            QByteArray("[DEFAULT]\r\nBASEURL=https://example.org/a\r\n[InternetShortcut]\r\nURL=https://"
                       "example.org/a\r\n"));
        QString url;
        // Reading the address back with the project's own parser shows that the writer and the
        // reader agree on the format.
        EXPECT_TRUE(pf::dnd::internetShortcutUrl(contents, &url, 260));
        EXPECT_EQ(url, QStringLiteral("https://example.org/a"));
        EXPECT_EQ(group.size(), pf::dnd::kFileGroupDescriptorSize);
        // The list must hold exactly one name, as the shortcut is offered as a single file.
        EXPECT_EQ(pf::dnd::fileDescriptorNames(group), QStringList { QString::fromUtf8(c.name) }) << c.title;
    }
}

// Works on a bare bar and widget without a main window, so it sets and clears the bitmap store
// itself. The inner block destroys the widget and the bar before the store goes.
TEST(SplitMenuButton, TheArrowOpensThePopupAndTheRestRunsTheCommand)
{
    CZR_BMPManager bitmaps { vrtest::unpromptedServices() };
    ASSERT_TRUE(bitmaps.CreateDefaultBitmap());
    CZR_BMPManager::setCurrentStore(&bitmaps);
    {
        CQXHToolBar bar;
        bar.setControlId(59460);
        bar.InsertButton(std::make_unique<CQXHUserCmdDropDownMenuButton>(
            32870, QStringLiteral("Folder"), nullptr, true, false, false));
        // The layout has to be computed before m_rect is read; the returned size also tells how
        // large the widget must be to show the button.
        const QSize size = bar.AdjustLayout();
        // Declared after the bar it points to, so it is destroyed first.
        BarWidget widget(&bar);
        widget.resize(size + QSize(10, 4));
        widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
        std::vector<unsigned> commands;
        int popups = 0;
        QObject::connect(&widget, &BarWidget::commandInvoked, [&](unsigned id) { commands.push_back(id); });
        QObject::connect(&widget, &BarWidget::popupRequested, [&](ToolbarButton *, QPoint) { ++popups; });
        const QRect r = bar.GetButton(0)->m_rect;
        ASSERT_FALSE(r.isEmpty());
        // Three pixels in from the right edge hits the arrow, which asks for the pop-up and must
        // not run the command as well.
        QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(r.right() - 3, r.center().y()));
        EXPECT_EQ(popups, 1);
        EXPECT_TRUE(commands.empty());
        // Four pixels in from the left edge hits the main part: the command runs once and the
        // pop-up count stays at 1.
        QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(r.left() + 4, r.center().y()));
        EXPECT_EQ(popups, 1);
        EXPECT_EQ(commands, std::vector<unsigned> { 32870 });
    }
    CZR_BMPManager::setCurrentStore(nullptr);
}

TEST_F(AddressBarTest, RightClickOnTheBarOffersTheToolbarsMenuWithTheGoSwitch)
{
    QStringList shown;
    bool goChecked = false;
    // The menu keeps control in its own event loop until it closes. The inspection is therefore
    // queued before the event is sent, and runs inside that loop.
    QTimer::singleShot(0, [&] {
        auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // If no menu came up, shown stays empty and the expectations below fail instead of a null
        // pointer being used.
        if (!popup)
            return;
        for (QAction *a : popup->actions()) {
            if (a->isSeparator())
                continue;
            // Actions are named by command id, so the checks do not depend on the wording of the
            // menu.
            shown << a->objectName();
            if (a->objectName() == QStringLiteral("32842"))
                goChecked = a->isChecked();
        }
        // Closing the menu lets the sendEvent call below return.
        popup->close();
    });
    QWidget *barWidget = frame->findChild<QToolBar *>(QStringLiteral("59451"))->findChild<BarWidget *>();
    ASSERT_NE(barWidget, nullptr);
    const QPoint at(barWidget->width() - 2, barWidget->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, barWidget->mapToGlobal(at));
    QApplication::sendEvent(barWidget, &event);
    EXPECT_TRUE(event.isAccepted());
    EXPECT_TRUE(shown.contains(QStringLiteral("32832"))) << shown.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("32842"))) << "the address bar's own switch";
    EXPECT_TRUE(goChecked);
    EXPECT_FALSE(shown.contains(QStringLiteral("32828"))) << "no text labels on the address bar";
    // The bar being customized is remembered just for the life of the menu and must be null again
    // afterwards.
    EXPECT_EQ(manager->barSet().customizeBar(), nullptr) << "only while the menu is open";
}

TEST_F(AddressBarTest, RightClickOnAnObjectBarAsksThePanelForItsMenu)
{
    ToolBar *drawers = manager->barSet().barById(CZRO_ToolbarManager::idDrawerBar);
    ASSERT_NE(drawers, nullptr);
    // The point (-100, -100) lies over no button and the last argument stands for Shift being up,
    // so the request goes to the content with kind 1 and index -1.
    host->showBarContextMenu(drawers, QPoint(-100, -100), false);
    ASSERT_EQ(content.objectMenus.size(), 1u);
    EXPECT_EQ(content.objectMenus[0], (std::pair<int, int>(1, -1)))
        << "the label or no button: the cabinet level";
    // With Shift the Toolbars pop-up comes instead.
    QTimer::singleShot(0, [] {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    });
    host->showBarContextMenu(drawers, QPoint(-100, -100), true);
    // The count is still 1 from the first call, so with Shift the content was not asked again.
    EXPECT_EQ(content.objectMenus.size(), 1u);
}

// A command run from the menu leaves the item shown in the panel; a menu
// closed without one asks the panel nothing.
TEST_F(AddressBarTest, ShiftRightClickOnAUserCommandShowsItsItemsShellMenu)
{
    // Replaces the shell menu: it logs the window and the item's path, and answers with ran, which
    // says whether a command was chosen.
    struct RecordingShell : CContentShell
    {
        QStringList tracked;
        QWidget *owner = nullptr;
        bool ran = true;
        bool TrackItemContextMenu(QWidget *window, const pf::u8 *list, int, int) override
        {
            owner = window;
            tracked << GetPidlPath(list);
            return ran;
        }
    } shell;
    // The services get a pointer to a local object, so the old one is kept and must be put back
    // before this test ends.
    CContentShell *saved = root.content.services.shell;
    root.content.services.shell = &shell;
    QTemporaryDir dir;
    // The tool list belongs to the BarKit singleton, which outlives this test; removeAll at the
    // end keeps the tool out of other tests.
    auto *tool = dynamic_cast<CQXHUserTool *>(BarKit::instance().userTools()->createNewTool());
    ASSERT_NE(tool, nullptr);
    tool->m_strLabel = QStringLiteral("Dir");
    tool->SetCommand(dir.path(), false);
    ToolBar *bar = manager->barSet().barById(59455);
    ASSERT_NE(bar, nullptr);
    // The button is tied to the tool by its command id. The returned index is what the later
    // lookups use, and a negative one means the insertion failed.
    const int at
        = bar->InsertButton(manager->CreateUserCommandButton(tool->m_uiCmdId, QStringLiteral("Dir")));
    ASSERT_GE(at, 0);
    host->barChanged(bar);
    // Room for the whole bar: a button past the end would be hidden.
    frame->resize(1800, 700);
    QApplication::processEvents();
    auto *widget = frame->findChild<QToolBar *>(QStringLiteral("59455"))->findChild<BarWidget *>();
    ASSERT_NE(widget, nullptr);
    // A button in the overflow has no place on the bar, so there would be nothing to right-click.
    ASSERT_TRUE(bar->overflowButtons().empty());
    ASSERT_FALSE(widget->globalButtonRect(at).isEmpty());
    // The host takes screen coordinates and finds the button under the point by itself.
    const QPoint global = widget->globalButtonRect(at).center();
    struct Case
    {
        bool ran;
        QStringList shown;
    };
    // The menu is asked for in both rounds; only the answer differs. With true the folder is
    // opened in the panel, with false openedFolders must stay empty.
    for (const Case &c : { Case { true, { dir.path() } }, Case { false, {} } }) {
        SCOPED_TRACE(c.ran ? "a command ran" : "no command");
        shell.ran = c.ran;
        // Both logs grow with each call, so they are emptied to make each round's exact comparison
        // valid.
        shell.tracked.clear();
        content.openedFolders.clear();
        host->showBarContextMenu(bar, global, true);
        EXPECT_EQ(shell.tracked, QStringList { dir.path() });
        EXPECT_EQ(shell.owner, frame.get());
        EXPECT_EQ(content.openedFolders, c.shown);
    }
    // Must happen while the local shell still exists, since the fixture and its services live on
    // after the test body.
    root.content.services.shell = saved;
    BarKit::instance().userTools()->removeAll();
}

TEST_F(AddressBarTest, RightClickInAnOpenFolderListShowsTheEntrysShellMenu)
{
    // menuOpen starts as true, so the final check also fails if the shell menu was never asked
    // for. The call then records whether a pop-up was still active at that moment.
    struct RecordingShell : CContentShell
    {
        QStringList tracked;
        bool menuOpen = true;
        bool TrackItemContextMenu(QWidget *, const pf::u8 *list, int, int) override
        {
            menuOpen = QApplication::activePopupWidget() != nullptr;
            tracked << GetPidlPath(list);
            return true;
        }
    } shell;
    CContentShell *saved = root.content.services.shell;
    root.content.services.shell = &shell;
    QTemporaryDir dir;
    const QString note = dir.filePath(QStringLiteral("note.txt"));
    {
        // The surrounding block closes the file at its end, so it exists on disk, empty, before
        // the folder is listed.
        QFile f(note);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    auto *tool = dynamic_cast<CQXHUserTool *>(BarKit::instance().userTools()->createNewTool());
    ASSERT_NE(tool, nullptr);
    tool->m_strLabel = QStringLiteral("Dir");
    tool->SetCommand(dir.path(), false);
    // Set before the button is created from the tool, so that the button is made for a tool that
    // drops down its folder.
    tool->m_bDropDown = true;
    ToolBar *bar = manager->barSet().barById(59455);
    ASSERT_NE(bar, nullptr);
    const int at
        = bar->InsertButton(manager->CreateUserCommandButton(tool->m_uiCmdId, QStringLiteral("Dir")));
    ASSERT_GE(at, 0);
    // Computes the button rectangles used below to place the list, then notifyChanged tells the
    // bar's listeners.
    bar->AdjustLayout();
    bar->notifyChanged();
    QApplication::processEvents();
    auto *widget = frame->findChild<QToolBar *>(QStringLiteral("59455"))->findChild<BarWidget *>();
    ASSERT_NE(widget, nullptr);
    QStringList entries;
    bool closed = false;
    // Runs inside the open list's event loop: it finds the entry, right-clicks it and notes
    // whether the list closed in response.
    QTimer::singleShot(0, [&] {
        auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!popup)
            return;
        QAction *entry = nullptr;
        for (QAction *a : popup->actions()) {
            entries << a->text();
            if (a->text() == QStringLiteral("note.txt"))
                entry = a;
        }
        // Without the entry there is nothing to click, but the list must still be closed or the
        // emit below would not return.
        if (!entry) {
            popup->close();
            return;
        }
        // The event goes to the list itself at the middle of the entry, as a context menu event is
        // sent to the widget and not to an action.
        const QPoint inside = popup->actionGeometry(entry).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, inside, popup->mapToGlobal(inside));
        QApplication::sendEvent(popup, &event);
        // Read right after the event, before the fallback close, so closed is true only if the
        // right-click itself ended the list.
        closed = !popup->isVisible();
        if (!closed)
            popup->close();
    });
    // Emitting the signal directly stands for a click on the arrow; the list opens below the
    // button, and the call returns once the list is closed.
    emit widget->popupRequested(bar->GetButton(at), widget->globalButtonRect(at).bottomLeft());
    EXPECT_TRUE(entries.contains(QStringLiteral("note.txt"))) << entries.join(QLatin1Char(' ')).toStdString();
    // The path handed over is that of the entry under the pointer, not of the folder the button
    // stands for.
    EXPECT_EQ(shell.tracked, QStringList { note });
    EXPECT_FALSE(shell.menuOpen) << "the list stops before the shell menu shows";
    EXPECT_TRUE(closed);
    root.content.services.shell = saved;
    BarKit::instance().userTools()->removeAll();
}
