// The Toolbar Manager's customisation pages by control id: the setup
// page's list, the command library pages, the option pages, the button
// appearance dialog, and the customisation mode around them.

#include "tests/support/GTestQt.h"

#include "tests/desktop/toolbars/ui/pages/BarsFrameFixture.h"

#include "desktop/controls/CtrlColorPickerButton.h"
#include "desktop/controls/CtrlTab2D.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/controls/MessageDialogBase.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/objects/DesktopServices.h"
#include "desktop/objects/ZRO_BaseObject.h"
#include "desktop/toolbars/DynamicMenuIds.h"
#include "desktop/toolbars/QXHMenuBar.h"
#include "desktop/toolbars/QXHToolbarButton.h"
#include "desktop/toolbars/QXHToolbarMenuButton.h"
#include "desktop/toolbars/QXHUserCmdDropDownMenuButton.h"
#include "desktop/toolbars/QXHUserTool.h"
#include "desktop/toolbars/QXH_AddressBar.h"
#include "desktop/toolbars/ToolbarPageMakers.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "desktop/toolbars/ui/MainFrameBars.h"
#include "desktop/toolbars/ui/UserCommandsPage.h"
#include "desktop/toolbars/ui/pages/CommandLibraryPages.h"
#include "desktop/toolbars/ui/pages/DlgButtonAppearance.h"
#include "desktop/toolbars/ui/pages/ToolbarOptionsPages.h"
#include "desktop/toolbars/ui/pages/ToolbarPages.h"
#include "desktop/toolbars/ui/pages/ToolbarSetupPage.h"
#include "platform/registry/Profile.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/bars/Look.h"
#include "platform/ui/bars/Rebar.h"
#include "platform/ui/bars/ToolBar.h"
#include "platform/ui/bars/ui/BarWidget.h"
#include "platform/ui/strings/StringTable.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

using namespace pf::ui;

namespace {

// The manager's questions (through the fixture's prompts), answered and
// counted.
struct Questions
{
    explicit Questions(RecordingPrompts &prompts)
        : m_prompts(prompts)
    {
        m_prompts.clear();
        // The lambda reads yes when a question comes, not when it is installed, so a test can
        // switch from Yes to No half way through.
        m_prompts.fallback = [this](const pf::UserPrompt &, bool *) { return yes ? IDYES : IDNO; };
    }
    // The fallback points at this object, so it has to leave the recorder when the object goes out
    // of scope.
    ~Questions() { m_prompts.clearAnswers(); }
    QStringList asked() const { return m_prompts.texts(); }
    bool yes = true;

private:
    RecordingPrompts &m_prompts;
};

// Message boxes answered with OK, their texts kept.
struct Boxes
{
    QStringList shown;
    // Declared after shown, so the list exists before the responder can write to it and is
    // destroyed after it. A message box gets 1, the value of OK. Other modal requests get 0.
    ModalResponderScope scope { [this](const ModalRequest &r) {
        if (r.kind == ModalRequest::Kind::MessageBox) {
            shown << r.text;
            return 1;
        }
        return 0;
    } };
};

class ToolbarPagesTest : public barstest::BarsFrameFixture
{
protected:
    void SetUp() override
    {
        BarsFrameFixture::SetUp();
        // The page makers must be registered before openDialog, which is where the manager creates
        // its pages.
        RegisterToolbarPages();
    }
    void TearDown() override
    {
        // The pages are released while both the dialog and the manager are still alive. A test
        // that released them itself but kept the dialog comes through here a second time, so
        // releasing has to bear repetition.
        if (dialog)
            manager->ReleasePropertyPages(dialog.get(), false);
        dialog.reset();
        BarsFrameFixture::TearDown();
    }
    // The pages in a properties dialog over the frame, with the manager's
    // hooks as the Desktop Management window sets them.
    void openDialog()
    {
        dialog = std::make_unique<CCtrlTab2DDlg>(frame.get());
        // Both callbacks are set before the pages are created and shown, so an activation during
        // that time already reaches the manager. It is this notice that starts and ends the
        // customisation mode.
        dialog->PageActivateCallback = [this](void *, CCtrlTab2DDlgPage *page, bool on) {
            manager->OnPageNotify(dialog.get(), page, on);
        };
        // Turns the manager's bool into the int the dialog expects: 1 when the page was applied, 0
        // when it was not.
        dialog->ModifiedCallback
            = [this](void *, CCtrlTab2DDlgPage *page) { return manager->ApplyPage(page) ? 1 : 0; };
        manager->CreatePropertyPages(dialog.get(), nullptr);
        // A failed assertion leaves this helper only, and the calling test goes on. Tests that
        // depend on a page therefore check what they use.
        ASSERT_NE(manager->customizing().pages(), nullptr);
        dialog->show();
        QCoreApplication::processEvents();
    }
    // Usable from openDialog until the pages are released. After that the manager holds a null
    // pointer here.
    CToolbarPages *pages() const { return static_cast<CToolbarPages *>(manager->customizing().pages()); }
    void select(int row, int tab)
    {
        // Goes through the container like a click on a tab, so the page being left can refuse. A
        // test that expects a refusal has to ask the dialog which page is active afterwards.
        dialog->container()->SelectTab(row, tab);
        QCoreApplication::processEvents();
    }
    template <class T> T *control(CCtrlTab2DDlgPage *page, int id) { return findControl<T>(page, id); }
    QTreeWidgetItem *row(CDP_Toolbars_Setup *page, const QString &name)
    {
        // Compares the whole text of column 0, case included, and gives null when there is no such
        // row.
        const auto found = page->list()->findItems(name, Qt::MatchExactly, 0);
        return found.isEmpty() ? nullptr : found.first();
    }
    QStringList names(CDP_Toolbars_Setup *page)
    {
        QStringList out;
        for (int i = 0; i < page->list()->topLevelItemCount(); ++i)
            out << page->list()->topLevelItem(i)->text(0);
        return out;
    }

    std::unique_ptr<CCtrlTab2DDlg> dialog;
};

} // namespace

// ---- the setup page

TEST_F(ToolbarPagesTest, Setup_ListsEveryBarSortedWithTypesLabelsAndColours)
{
    openDialog();
    CDP_Toolbars_Setup *page = pages()->setupPage();
    ASSERT_TRUE(page->isCreated());
    QStringList sorted = names(page);
    QStringList expected = sorted;
    // The expectation is built with QString's own comparison, which goes by character code and not
    // by the rules of a language. The page has to sort in the same way.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);
    QTreeWidgetItem *menu = row(page, manager->barSet().menuBar()->title());
    ASSERT_NE(menu, nullptr);
    // Column 0 is the name, 1 the type and 2 the label setting. The menu bar and the address bar
    // have an empty cell in column 2.
    EXPECT_EQ(menu->text(1), QStringLiteral("Menu"));
    EXPECT_EQ(menu->text(2), QString()) << "the menu bar has no label cell";
    QTreeWidgetItem *web
        = row(page, manager->barSet().barById(CZRO_ToolbarManager::idWebBrowserBar)->title());
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->text(1), QStringLiteral("Default"));
    EXPECT_EQ(web->text(2), QStringLiteral("Off"));
    EXPECT_EQ(web->foreground(0).color(), QColor(0, 0, 128));
    EXPECT_EQ(row(page, manager->barSet().addressBar()->title())->text(2), QString());
}

TEST_F(ToolbarPagesTest, Setup_UntitledUserToolbarIsSortedUnderItsPlaceholderText)
{
    ToolBar *bar = manager->CreateUserToolBar(QString());
    ASSERT_NE(bar, nullptr);
    // A second toolbar with a name that sorts last, so that both ends of the list can be checked.
    manager->CreateUserToolBar(QStringLiteral("Zzz"));
    openDialog();
    CDP_Toolbars_Setup *page = pages()->setupPage();
    QTreeWidgetItem *item = row(page, QStringLiteral("<Untitled>"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(1), QStringLiteral("User"));
    EXPECT_EQ(item->foreground(2).color(), QColor(0, 96, 0));
    const QStringList all = names(page);
    EXPECT_EQ(all.first(), QStringLiteral("<Untitled>")) << "'<' sorts before the letters";
    EXPECT_EQ(all.last(), QStringLiteral("Zzz"));
}

TEST_F(ToolbarPagesTest, Setup_RenamingAFloatingToolbarRenamesItsFrameAndAClickRightAfterOpensNoEditor)
{
    ToolBar *bar = manager->CreateUserToolBar(QStringLiteral("Mine"));
    // A floating bar has a window of its own whose title shows the name, so the rename can be
    // followed that far.
    bar->setFloating(true);
    openDialog();
    CDP_Toolbars_Setup *page = pages()->setupPage();
    QTreeWidgetItem *item = row(page, QStringLiteral("Mine"));
    ASSERT_NE(item, nullptr);
    page->list()->setCurrentItem(item);
    page->list()->editItem(item, 0);
    // The view makes its editor as a child line edit. Finding one, or none, is how these tests
    // tell whether an edit has started.
    auto *editor = page->list()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Renamed"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the view commits from a queued call
    // A closed editor is deleted later, and processEvents alone does not carry out such deletions
    // here. Without this line the old editor would still be found by the searches below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(bar->title(), QStringLiteral("Renamed"));
    BarContainer *frameOfBar = bars->container(bar->controlId());
    ASSERT_NE(frameOfBar, nullptr);
    EXPECT_EQ(frameOfBar->windowTitle(), QStringLiteral("Renamed"));
    // A finished rename sets the guard to 20. While it is above 0 an edit does not open but uses
    // the guard up: the first editItem sets it to 0, the second opens an editor.
    EXPECT_EQ(page->editStartGuard(), 20);
    // The click that follows does not start a new edit, the next one does.
    page->list()->editItem(item, 0);
    EXPECT_EQ(page->list()->findChild<QLineEdit *>(), nullptr);
    EXPECT_EQ(page->editStartGuard(), 0);
    page->list()->editItem(item, 0);
    EXPECT_NE(page->list()->findChild<QLineEdit *>(), nullptr);
}

TEST_F(ToolbarPagesTest, Setup_EmptyNameIsRefusedAndDefaultBarsKeepTheirNames)
{
    ToolBar *bar = manager->CreateUserToolBar(QStringLiteral("Mine"));
    openDialog();
    CDP_Toolbars_Setup *page = pages()->setupPage();
    QTreeWidgetItem *item = row(page, QStringLiteral("Mine"));
    page->list()->editItem(item, 0);
    auto *editor = page->list()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->clear();
    // Return on an empty field ends the edit like any other, but neither the bar nor the row takes
    // the empty text.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the view commits from a queued call
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(bar->title(), QStringLiteral("Mine"));
    EXPECT_EQ(item->text(0), QStringLiteral("Mine"));
    // Twenty-two idle calls in all, more than the value of 20 that the guard has after a rename.
    page->OnKickIdle();
    page->OnKickIdle();
    for (int i = 0; i < 20; ++i)
        page->OnKickIdle();
    QTreeWidgetItem *web
        = row(page, manager->barSet().barById(CZRO_ToolbarManager::idWebBrowserBar)->title());
    page->list()->editItem(web, 0);
    EXPECT_EQ(page->list()->findChild<QLineEdit *>(), nullptr) << "default bars cannot be renamed";
}

TEST_F(ToolbarPagesTest, Setup_VisibilityFollowsTheBarAndTheCheckBoxOnce)
{
    openDialog();
    CDP_Toolbars_Setup *page = pages()->setupPage();
    ToolBar *web = manager->barSet().barById(CZRO_ToolbarManager::idWebBrowserBar);
    QTreeWidgetItem *item = row(page, web->title());
    // The row starts checked, so the change to unchecked below must come from the bar and not from
    // the starting state.
    ASSERT_EQ(item->checkState(0), Qt::Checked);
    // Hidden elsewhere (a bar's context menu, a command): the row follows.
    manager->barSet().setBarVisible(web, false);
    EXPECT_EQ(item->checkState(0), Qt::Unchecked);
    // Shown from the page: the bar follows, and the notice it causes does
    // not touch the row a second time.
    int changes = 0;
    // Connected after the first change, so it counts the second one alone. setCheckState itself
    // causes one signal. Two would mean that the notice from the bar had written to the row as
    // well.
    QObject::connect(page->list(), &QTreeWidget::itemChanged, [&] { ++changes; });
    item->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(web->isVisible());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(item->checkState(0), Qt::Checked);
}

TEST_F(ToolbarPagesTest, Setup_StatusBarRowHasNoLabelAndDisablesItsCommands)
{
    openDialog();
    CDP_Toolbars_Setup *page = pages()->setupPage();
    QTreeWidgetItem *status = row(page, QStringLiteral("Status Bar"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(1), QStringLiteral("Status Bar"));
    EXPECT_EQ(status->text(2), QString());
    page->list()->setCurrentItem(status);
    // The commands are enabled or disabled in the idle call, according to the current row. Without
    // it the test would see the state for the row before.
    page->OnKickIdle();
    for (int id : { 50061, 50062, 50063 }) {
        // The page's actions carry their command number as object name, which is how the tests
        // reach them.
        QAction *a = page->findChild<QAction *>(QString::number(id));
        ASSERT_NE(a, nullptr) << id;
        EXPECT_FALSE(a->isEnabled()) << id;
    }
    EXPECT_TRUE(page->findChild<QAction *>(QStringLiteral("50064"))->isEnabled());
    // Its check box hides the frame's status bar.
    status->setCheckState(0, Qt::Unchecked);
    // isHidden tells whether the status bar itself was hidden, whatever the state of the window
    // around it.
    EXPECT_TRUE(frame->statusBar()->isHidden());
    // A default toolbar enables Properties and Reset, not Delete.
    page->list()->setCurrentItem(
        row(page, manager->barSet().barById(CZRO_ToolbarManager::idViewsBar)->title()));
    page->OnKickIdle();
    EXPECT_FALSE(page->findChild<QAction *>(QStringLiteral("50061"))->isEnabled());
    EXPECT_TRUE(page->findChild<QAction *>(QStringLiteral("50062"))->isEnabled());
    EXPECT_TRUE(page->findChild<QAction *>(QStringLiteral("50063"))->isEnabled());
}

TEST_F(ToolbarPagesTest, Setup_NewAndDeleteByKeys)
{
    openDialog();
    CDP_Toolbars_Setup *page = pages()->setupPage();
    // Two ways of asking are served here: the deletion's question goes to the recorder, which
    // answers Yes, and the properties dialog goes to the responder below.
    Questions questions(services.recorder);
    ModalResponderScope scope([](const ModalRequest &r) {
        if (auto *props = dynamic_cast<CDlgToolbarProperties *>(r.dialog)) {
            auto *name = findControl<QLineEdit>(props, CDlgToolbarProperties::idName);
            auto *ok = findControl<QPushButton>(props, CDlgToolbarProperties::idOk);
            name->clear();
            EXPECT_FALSE(ok->isEnabled()) << "no OK without a name";
            name->setText(QStringLiteral("Tools of mine"));
            EXPECT_TRUE(ok->isEnabled());
            ok->click();
            return props->result();
        }
        return 1; // the deletion's question
    });
    page->list()->setFocus();
    // Insert opens the properties dialog and the responder finishes it within this call, so the
    // new toolbar can be counted straight away.
    QTest::keyClick(page->list(), Qt::Key_Insert);
    ASSERT_EQ(manager->barSet().userToolbars().size(), 1u);
    // The new row has become the current one. The Delete key further down acts on it without
    // another selection.
    QTreeWidgetItem *item = page->list()->currentItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(0), QStringLiteral("Tools of mine"));
    const int before = page->list()->topLevelItemCount();
    QTest::keyClick(page->list(), Qt::Key_Delete);
    EXPECT_TRUE(manager->barSet().userToolbars().empty());
    EXPECT_EQ(page->list()->topLevelItemCount(), before - 1);
    EXPECT_NE(page->list()->currentItem(), nullptr) << "the next row is selected";
}

// ---- the customisation mode and the reset operations

TEST_F(ToolbarPagesTest, Mode_ToolbarsPageStartsItMenuPageEndsItClosingEndsItAlways)
{
    openDialog();
    select(0, 0);
    EXPECT_TRUE(manager->customizing().IsCustomizing());
    EXPECT_FALSE(dialog->container()->isTabStripShown()) << "the lone tab's strip is hidden";
    select(2, 2);
    EXPECT_FALSE(manager->customizing().IsCustomizing());
    EXPECT_TRUE(dialog->container()->isTabStripShown());
    select(1, 0);
    EXPECT_TRUE(manager->customizing().IsCustomizing()) << "the General page drags commands";
    // Released while the General page is active and the mode is therefore on, so this shows that
    // closing ends it without a change of page.
    manager->ReleasePropertyPages(dialog.get(), false);
    EXPECT_FALSE(manager->customizing().IsCustomizing());
    EXPECT_EQ(manager->customizing().pages(), nullptr);
    // Row and tab of the page that was last active, 1 and 0, are remembered outside the dialog and
    // so outlast it.
    EXPECT_EQ(CToolbarHooks::rememberedRow(), 1);
    EXPECT_EQ(CToolbarHooks::rememberedTab(), 0);
}

TEST_F(ToolbarPagesTest, Options_StyleChangeAsksOnceAndNotOnTheWayBack)
{
    openDialog();
    select(2, 0);
    CCtrlTab2DDlgPage *page = pages()->page(ToolbarPage::ToolbarOptions);
    auto *style = control<QComboBox>(page, 4884);
    ASSERT_EQ(style->currentIndex(), 2) << "rebar mode";
    Questions questions(services.recorder);
    // Going from 2 to 0 differs from the style the bars are running in, so it asks, and the Yes
    // switches the manager's setting at once.
    style->setCurrentIndex(0);
    EXPECT_EQ(questions.asked().size(), 1);
    EXPECT_TRUE(questions.asked().value(0).startsWith(QStringLiteral("The toolbar style will be changed")));
    EXPECT_FALSE(manager->m_bUseReBar);
    style->setCurrentIndex(2);
    EXPECT_EQ(questions.asked().size(), 1) << "back to the style in effect: no question";
    EXPECT_TRUE(manager->m_bUseReBar);
}

TEST_F(ToolbarPagesTest, Options_RefusedStyleChangeShowsTheOldValueAgain)
{
    openDialog();
    select(2, 0);
    CCtrlTab2DDlgPage *page = pages()->page(ToolbarPage::ToolbarOptions);
    auto *style = control<QComboBox>(page, 4884);
    Questions questions(services.recorder);
    // Has to be set before the selection changes, since the question comes from within that call.
    questions.yes = false;
    style->setCurrentIndex(0);
    EXPECT_EQ(questions.asked().size(), 1);
    EXPECT_TRUE(manager->m_bUseReBar);
    // Putting the box back is a change of selection too, yet the count above stays at 1: the way
    // back raises no question of its own.
    EXPECT_EQ(style->currentIndex(), 2);
}

TEST_F(ToolbarPagesTest, Options_IconSizeAndLargeIconsTogetherAskOnce)
{
    openDialog();
    select(2, 0);
    CCtrlTab2DDlgPage *page = pages()->page(ToolbarPage::ToolbarOptions);
    auto *size = control<QComboBox>(page, 4885);
    Questions questions(services.recorder);
    // This one entry changes two settings, the icon size and the large-icons switch. Asking per
    // setting would give two questions instead of one.
    size->setCurrentIndex(3); // 22 x 20 Large: both at once
    EXPECT_EQ(questions.asked().size(), 1);
    EXPECT_TRUE(questions.asked().value(0).startsWith(QStringLiteral("The size change of Toolbar icons")));
    EXPECT_TRUE(manager->m_bLargeImages);
    EXPECT_TRUE(manager->m_bKitLargeIconsAtBuild);
    EXPECT_TRUE(manager->AskReloadAfterChanges());
}

TEST_F(ToolbarPagesTest, Options_CancelPutsTheSnapshotBackAndReloadsThePages)
{
    openDialog();
    select(2, 0);
    CCtrlTab2DDlgPage *page = pages()->page(ToolbarPage::ToolbarOptions);
    Questions questions(services.recorder);
    control<QComboBox>(page, 4884)->setCurrentIndex(1); // Normal Look 2000
    // click() is used because it sends the signals of a real click, which the page reacts to.
    control<QCheckBox>(page, 4887)->click(); // tooltips off
    EXPECT_FALSE(BarKit::instance().options.showTooltips) << "taken at once";
    EXPECT_FALSE(control<QCheckBox>(page, 4886)->isEnabled());
    // This is the Cancel path. The options were already in effect, so it has to put back the kit's
    // switches and the look as well as the manager's members, and then load the pages again from
    // them.
    manager->RestoreEditState(nullptr);
    EXPECT_TRUE(BarKit::instance().options.showTooltips);
    EXPECT_TRUE(manager->m_bUseReBar);
    EXPECT_FALSE(Look::current().look2000());
    EXPECT_EQ(control<QComboBox>(page, 4884)->currentIndex(), 2);
    EXPECT_TRUE(control<QCheckBox>(page, 4887)->isChecked());
    // Reloading fills the controls and so changes them, but that must not count as an edit by the
    // user.
    EXPECT_FALSE(page->m_bChanged);
}

TEST_F(ToolbarPagesTest, Reset_WebBrowserToolbarGetsItsSixButtonsWithoutLabels)
{
    ToolBar *web = manager->barSet().barById(CZRO_ToolbarManager::idWebBrowserBar);
    // Takes a button away and gives the next one a label, so the reset has both a missing button
    // and a wrong display form to repair.
    web->RemoveButton(0);
    web->GetButton(0)->m_showText = true;
    Questions questions(services.recorder);
    // Returns 1 when the bar was reset, and 0 when the question was refused or the bar is of a
    // kind that cannot be reset, as below.
    EXPECT_EQ(manager->ResetToolbar(web, false), 1);
    ASSERT_EQ(questions.asked().size(), 1);
    EXPECT_EQ(questions.asked()[0],
        QStringLiteral("All your changes will be lost! Do you really want to reset toolbar \"%1\"?")
            .arg(web->title()));
    int buttons = 0;
    for (int i = 0; i < web->GetCount(); ++i) {
        const ToolbarButton *b = web->GetButton(i);
        // Separators and the bar's customise button are not commands, so the six are counted
        // without them.
        if (b == web->customizeButton() || b->IsSeparator())
            continue;
        ++buttons;
        EXPECT_FALSE(b->m_showText) << i;
    }
    EXPECT_EQ(buttons, 6);
    // The object bars and the address bar cannot be reset; the menu asks
    // with its own text.
    EXPECT_EQ(manager->ResetToolbar(manager->barSet().addressBar(), true), 0);
    EXPECT_EQ(manager->ResetToolbar(manager->barSet().sectionBar(), true), 0);
    questions.yes = false;
    // The 0 comes from the refused question here. The menu bar can be reset, as the question put
    // to the user shows.
    EXPECT_EQ(manager->ResetToolbar(manager->barSet().menuBar(), false), 0);
    EXPECT_TRUE(questions.asked().last().startsWith(
        QStringLiteral("All your changes will be lost! Do you really want to reset the menu")));
}

TEST_F(ToolbarPagesTest, Reset_CountingTextsOfAnotherLanguageChangesNothing)
{
    ToolBar *views = manager->barSet().barById(CZRO_ToolbarManager::idViewsBar);
    ToolBar *filters = manager->barSet().barById(CZRO_ToolbarManager::idFiltersBar);
    // Two texts on two different bars, so the expected count of 2 shows that more than one bar is
    // searched.
    views->GetButton(0)->m_text = QStringLiteral("Ansicht");
    filters->GetButton(1)->m_text = QStringLiteral("Filtre");
    int total = 0;
    // With true as first argument it counts and leaves the texts alone, as the next check
    // confirms. The return value is the number of differing texts, and total receives the number
    // looked at.
    EXPECT_EQ(manager->ResetCommandTexts(true, &total, false), 2);
    EXPECT_EQ(views->GetButton(0)->m_text, QStringLiteral("Ansicht"));
    int all = 0;
    for (ToolBar *bar : manager->barSet().bars())
        for (int i = 0; i < bar->GetCount(); ++i)
            if (!bar->GetButton(i)->IsSeparator() && bar->GetButton(i) != bar->customizeButton())
                ++all;
    // The loop above sees just the buttons standing on the bars. The items inside menus come on
    // top of that, so total may be larger but not smaller.
    EXPECT_GE(total, all) << "every button counts, menu items too";
    Questions questions(services.recorder);
    // The same call with false does the work. It asks once for both texts together, and a further
    // count then gives 0.
    EXPECT_EQ(manager->ResetCommandTexts(false, nullptr, false), 2);
    EXPECT_EQ(questions.asked().size(), 1);
    EXPECT_NE(views->GetButton(0)->m_text, QStringLiteral("Ansicht"));
    EXPECT_EQ(manager->ResetCommandTexts(true, nullptr, false), 0);
}

TEST_F(ToolbarPagesTest, Reset_CommandUsageAsksAndTheBoxSwitchesTheQuestionOff)
{
    BarKit::instance().usage.addCommandUsage(32818);
    // The answer is laid down before the call because the question is put and answered inside it.
    services.recorder.answer(QString(), IDYES, true); // the box ticked
    EXPECT_EQ(manager->ResetCommandUsage(true), 1);
    EXPECT_EQ(BarKit::instance().usage.usage(32818), 0u);
    // The tick clears a switch kept in the hooks and not in the manager. It would outlast this
    // test if SetUp did not reset the warnings.
    EXPECT_FALSE(CToolbarHooks::warnings().resetUsage);
    // Empties the record of questions, so the check below sees those of the second call alone.
    services.recorder.clear();
    EXPECT_EQ(manager->ResetCommandUsage(true), 1);
    EXPECT_TRUE(services.recorder.asked.isEmpty());
    // Takes back the prepared answer, so that it does not stay on as a reply to some other
    // question.
    services.recorder.clearAnswers();
}

// ---- the command library

// The Commands row: General, then User Commands when the program has that
// page, then Basic Commands.
TEST_F(ToolbarPagesTest, Commands_UserCommandsStandBetweenGeneralAndBasic)
{
    for (const bool withUserPage : { true, false }) {
        SCOPED_TRACE(withUserPage ? "with the page" : "without it");
        if (withUserPage)
            RegisterUserCommandsPage();
        else
            SetToolbarPageMaker(614, nullptr);
        openDialog();
        CCtrlTab2DDlgPage *user = pages()->page(ToolbarPage::UserCommands);
        EXPECT_EQ(user != nullptr, withUserPage);
        select(1, 0);
        EXPECT_EQ(dialog->GetActivePage(), pages()->page(ToolbarPage::GeneralCommands));
        select(1, 1);
        // Tab numbers depend on which pages are there. With the user page the row is General 0,
        // User 1, Basic 2. Without it Basic moves up to 1, which is the tab the tests for that
        // page select.
        EXPECT_EQ(dialog->GetActivePage(), withUserPage ? user : pages()->page(ToolbarPage::BasicCommands));
        if (withUserPage) {
            select(1, 2);
            EXPECT_EQ(dialog->GetActivePage(), pages()->page(ToolbarPage::BasicCommands));
        }
        // The set of pages is fixed when they are created, so each round needs a dialog of its
        // own. The second round leaves the page maker taken out.
        manager->ReleasePropertyPages(dialog.get(), false);
        dialog.reset();
    }
}

// Menu texts carry access marks; the list shows and sorts them without.
TEST_F(ToolbarPagesTest, Basic_MenuTextsShowWithoutTheirAccessMarks)
{
    openDialog();
    select(1, 1);
    auto *page = pages()->basicPage();
    // Fields are parted by line breaks and the third is the menu text. A single & marks the next
    // letter and is dropped, while && stands for a real one, so Save && E&xit shows as Save &
    // Exit.
    static const pf::StringTable::Entry words[] = { { 40001, "p\nt\n&Back\nB" },
        { 40002, "p\nt\nAbout...\na" }, { 40003, "p\nt\nSave && E&xit\nS" }, { 40004, "p\nt\nC&opy\nC" } };
    pf::StringTable::registerTable(u"AccessMarks", words, 4);
    // Writes to the working copy the pages edit, not to the manager's own list, and Reload then
    // fills the list box from it.
    manager->customizing().pageData().basicCommands = { 40001, 40002, 40003, 40004 };
    page->Reload(false);
    // The order shows that the marks are gone before sorting: compared with its mark, &Back would
    // come ahead of About..., because & has a lower code than A.
    EXPECT_EQ(page->basicTexts(),
        (QStringList { QStringLiteral("About..."), QStringLiteral("Back"), QStringLiteral("Copy"),
            QStringLiteral("Save & Exit") }));
    // The table is registered for the whole program, and its ids 40001 to 40003 are used again by
    // the next test with other words.
    pf::StringTable::unregisterTable(u"AccessMarks");
}

TEST_F(ToolbarPagesTest, Basic_AddingZetaAlphaBetaListsThemAlphaBetaZeta)
{
    openDialog();
    select(1, 1);
    auto *page = pages()->basicPage();
    manager->customizing().pageData().basicCommands.clear();
    page->Reload(false);
    // Three commands whose menu texts are only these words.
    static const pf::StringTable::Entry words[]
        = { { 40001, "p\nt\nZeta\nZ" }, { 40002, "p\nt\nalpha\na" }, { 40003, "p\nt\nBeta\nB" } };
    pf::StringTable::registerTable(u"ZetaAlphaBeta", words, 3);
    // Added as Zeta, alpha, Beta, which is neither the order expected nor its reverse, so a list
    // left unsorted is noticed.
    for (unsigned id : { 40001u, 40002u, 40003u })
        manager->customizing().pageData().basicCommands.push_back(id);
    page->Reload(false);
    // Upper and lower case count as the same. By character code the capitals would come first and
    // the list would read Beta, Zeta, alpha.
    EXPECT_EQ(page->basicTexts(),
        (QStringList { QStringLiteral("alpha"), QStringLiteral("Beta"), QStringLiteral("Zeta") }));
    pf::StringTable::unregisterTable(u"ZetaAlphaBeta");
}

TEST_F(ToolbarPagesTest, Basic_InsertAddsOnceAndFocusTakesTheSelectionAlong)
{
    openDialog();
    select(1, 1);
    auto *page = pages()->basicPage();
    auto *commands = control<QListWidget>(page, CDP_Toolbars_BasicCommands::idCommands);
    auto *basic = control<QListWidget>(page, CDP_Toolbars_BasicCommands::idBasic);
    ASSERT_GT(commands->count(), 0);
    // A command not yet basic.
    int row = -1;
    // Stops at the first command whose id is not in the working copy. Adding one that is already
    // there is refused, so the test needs a new one. If there is none, row stays -1 and the
    // assertion below ends the test.
    for (int i = 0; i < commands->count() && row < 0; ++i) {
        const unsigned id = commands->item(i)->data(Qt::UserRole).toUInt();
        const auto &list = manager->customizing().pageData().basicCommands;
        if (std::find(list.begin(), list.end(), id) == list.end())
            row = i;
    }
    ASSERT_GE(row, 0);
    // Focus comes before the selection because a list gives up its selection when the focus leaves
    // it, as the end of this test shows.
    commands->setFocus();
    commands->setCurrentRow(row);
    // The idle call brings the Add action up to date with the selection. It is needed again after
    // the insertion, when the same command must no longer be offered.
    page->OnKickIdle();
    QAction *add = page->findChild<QAction *>(QStringLiteral("51122"));
    EXPECT_TRUE(add->isEnabled());
    const int before = basic->count();
    QTest::keyClick(commands, Qt::Key_Insert);
    EXPECT_EQ(basic->count(), before + 1);
    EXPECT_TRUE(page->m_bChanged);
    page->OnKickIdle();
    EXPECT_FALSE(add->isEnabled()) << "already a basic command";
    // Calls the method itself, past the disabled action, to show that the duplicate is refused
    // there too and the list does not grow.
    EXPECT_FALSE(page->AddSelected());
    EXPECT_EQ(basic->count(), before + 1);
    // Away and back: the selection goes and comes back.
    basic->setFocus();
    EXPECT_TRUE(commands->selectedItems().isEmpty());
    commands->setFocus();
    ASSERT_EQ(commands->selectedItems().size(), 1);
    EXPECT_EQ(commands->row(commands->selectedItems().first()), row);
    // Apply takes the copy over, Cancel would have reloaded it.
    manager->SaveEditState(0);
    // Until the save, the insertion was in the working copy alone. Saving carries it to the
    // manager's list and clears the page's change mark.
    EXPECT_EQ(manager->m_lstBasicCommands.size(), manager->customizing().pageData().basicCommands.size());
    EXPECT_FALSE(page->m_bChanged);
}

TEST_F(ToolbarPagesTest, General_AllCommandsAreSortedByLabelOtherCategoriesKeepTheirOrder)
{
    openDialog();
    select(1, 0);
    auto *page = pages()->generalPage();
    auto *categories = control<QListWidget>(page, CDP_Toolbars_GeneralCommands::idCategories);
    auto *commands = control<QListWidget>(page, CDP_Toolbars_GeneralCommands::idCommands);
    ASSERT_GT(categories->count(), 1);
    EXPECT_EQ(categories->item(categories->count() - 1)->text(), QStringLiteral("All Commands"));
    // Taken as UTF-8 bytes, so the comparison below goes byte by byte. Capitals then stand before
    // small letters, unlike in the list of basic commands, which ignores case.
    const auto texts = [&] {
        QList<QByteArray> out;
        for (int i = 0; i < commands->count(); ++i)
            out << commands->item(i)->text().toUtf8();
        return out;
    };
    categories->setCurrentRow(categories->count() - 1);
    QList<QByteArray> all = texts();
    QList<QByteArray> sorted = all;
    std::stable_sort(sorted.begin(), sorted.end());
    EXPECT_EQ(all, sorted);
    categories->setCurrentRow(0);
    const auto *buttons = manager->m_catalog.buttons(categories->item(0)->text());
    ASSERT_NE(buttons, nullptr);
    // A single category is shown just as the catalogue holds it, entry for entry, so it is
    // compared by position and not sorted.
    ASSERT_EQ(commands->count(), int(buttons->size()));
    for (int i = 0; i < commands->count(); ++i)
        EXPECT_EQ(commands->item(i)->text(), (*buttons)[size_t(i)]->m_text) << i;
    commands->setCurrentRow(0);
    EXPECT_FALSE(control<QLabel>(page, CDP_Toolbars_GeneralCommands::idDescription)->text().isEmpty());
}

// ---- the option pages

TEST_F(ToolbarPagesTest, Appearance_BackgroundNeedsRebarInEffectAndTheBitmapLookItsBitmap)
{
    manager->m_bUseReBar = false; // chosen, but the bars were built in rebar mode
    // CreateBars runs after the setting was changed and before the dialog opens, so the page finds
    // the bars in their new form.
    manager->CreateBars();
    openDialog();
    select(2, 1);
    CCtrlTab2DDlgPage *page = pages()->page(ToolbarPage::Appearance);
    EXPECT_FALSE(control<QCheckBox>(page, 4902)->isEnabled());
    // The pages and the dialog go before CreateBars runs again, so no page is open on bars that
    // are being replaced.
    manager->ReleasePropertyPages(dialog.get(), false);
    dialog.reset();
    manager->m_bUseReBar = true;
    manager->CreateBars();
    openDialog();
    select(2, 1);
    page = pages()->page(ToolbarPage::Appearance);
    auto *use = control<QCheckBox>(page, 4902);
    EXPECT_TRUE(use->isEnabled());
    // The picture box follows the check box whichever state it starts in, so the two are compared
    // with each other and not with a fixed value.
    EXPECT_EQ(control<QComboBox>(page, 4903)->isEnabled(), use->isChecked());
    auto *look = control<QComboBox>(page, 4905);
    // Entry 6 is the look that needs a bitmap, so its picture box opens up. Entry 3 needs none and
    // closes it again, both at once and without applying.
    look->setCurrentIndex(6);
    EXPECT_TRUE(control<QComboBox>(page, 4906)->isEnabled());
    EXPECT_TRUE(page->m_bChanged);
    look->setCurrentIndex(3);
    EXPECT_FALSE(control<QComboBox>(page, 4906)->isEnabled());
    EXPECT_FALSE(control<QPushButton>(page, 1576)->isEnabled()) << "no skin file kind exists";
}

TEST_F(ToolbarPagesTest, Appearance_TheBackgroundPictureGoesBehindEveryBandAndAwayAgain)
{
    manager->m_bUseReBar = true;
    manager->CreateBars();
    ASSERT_NE(manager->barSet().rebar(), nullptr);
    openDialog();
    select(2, 1);
    CCtrlTab2DDlgPage *page = pages()->page(ToolbarPage::Appearance);
    auto *use = control<QCheckBox>(page, 4902);
    auto *picture = control<QComboBox>(page, 4903);
    ASSERT_TRUE(use->isEnabled());
    ASSERT_GT(picture->count(), 0);
    // Names a picture from the fixture's bitmap store. The working copy is written directly, and
    // the save below carries it to the manager and on to the bars.
    manager->customizing().pageData().background = bitmaps.GetBitmapGuid(0);
    // click() flips the box, so it is used only when the box is off. The state afterwards is on in
    // either case.
    if (!use->isChecked())
        use->click();
    manager->SaveEditState(0);
    ASSERT_TRUE(manager->m_bToolbarBackground);
    std::vector<ToolBar *> banded;
    // A band knows its child by id alone. An id that belongs to no toolbar of the set gives null
    // and is left out.
    for (const Rebar::Band &band : manager->barSet().rebar()->bands())
        if (ToolBar *bar = manager->barSet().barById(band.childId))
            banded.push_back(bar);
    ASSERT_FALSE(banded.empty());
    for (ToolBar *bar : banded)
        EXPECT_FALSE(bar->bandBackground().isNull()) << bar->controlId();
    // The second half uses the bar pointers gathered above, so saving a background must change the
    // bars in place and not build new ones.
    use->click();
    manager->SaveEditState(0);
    for (ToolBar *bar : banded)
        EXPECT_TRUE(bar->bandBackground().isNull()) << bar->controlId();
}

TEST_F(ToolbarPagesTest, Appearance_DefaultHighlightStoresTheSystemColourAndShowsAsDefault)
{
    openDialog();
    select(2, 1);
    CCtrlTab2DDlgPage *page = pages()->page(ToolbarPage::Appearance);
    auto *colour = control<CCtrlColorPickerButton>(page, 4910);
    ASSERT_NE(colour, nullptr);
    colour->setColor(QColor(10, 20, 30));
    // Red is in the lowest byte, then green, then blue: 10 + 20 * 256 + 30 * 65536 = 1971210.
    EXPECT_EQ(manager->customizing().pageData().highlight, 10 | (20 << 8) | (30 << 16));
    colour->chooseDefault();
    // Choosing the default stores the actual highlight colour of the palette and no special
    // marker.
    const QColor system = page->palette().color(QPalette::Highlight);
    EXPECT_EQ(manager->customizing().pageData().highlight,
        system.red() | (system.green() << 8) | (system.blue() << 16));
    manager->SaveEditState(0);
    manager->ReleasePropertyPages(dialog.get(), false);
    dialog.reset();
    // A new dialog has nothing but the saved number to go by. It must find that this equals the
    // system's highlight colour and show it as the default.
    openDialog();
    select(2, 1);
    EXPECT_TRUE(
        control<CCtrlColorPickerButton>(pages()->page(ToolbarPage::Appearance), 4910)->isDefaultChosen());
}

TEST_F(ToolbarPagesTest, Menu_UncheckingRecentlyUsedDisablesTheDelayAtOnce)
{
    openDialog();
    select(2, 2);
    CCtrlTab2DDlgPage *page = pages()->page(ToolbarPage::MenuOptions);
    auto *recent = control<QCheckBox>(page, 4926);
    auto *delay = control<QCheckBox>(page, 4927);
    ASSERT_TRUE(recent->isChecked());
    EXPECT_TRUE(delay->isEnabled());
    recent->click();
    // Checked before any save: the dependence between the two boxes lives in the page, while the
    // kit's option is looked at after saving.
    EXPECT_FALSE(delay->isEnabled());
    EXPECT_TRUE(dialog->IsModified());
    manager->SaveEditState(0);
    EXPECT_FALSE(BarKit::instance().options.recentlyUsedMenus);
}

TEST_F(ToolbarPagesTest, Bars_TheDrawersInstantSelectionRebuildsTheDrawerBarForTheActivePanel)
{
    openDialog();
    select(2, 3);
    CCtrlTab2DDlgPage *page = pages()->page(ToolbarPage::BarOptions);
    auto *drawer = control<QCheckBox>(page, 4947);
    ASSERT_NE(drawer, nullptr);
    // Building the bars has asked for drawers already. Clearing the log leaves just the request
    // that the save causes.
    content.drawersAsked.clear();
    drawer->click();
    manager->SaveEditState(0);
    EXPECT_TRUE(manager->m_bDrawerNoInstantSelect);
    // Comparing the whole list also proves that there was a single request, so the drawer bar was
    // rebuilt once and not several times.
    EXPECT_EQ(content.drawersAsked, std::vector<int> { -1 }) << "the active panel's cabinet";
}

// What the Bars page applies reaches the address bar itself: its box takes
// the width and its Go button goes and comes back at its place.
TEST_F(ToolbarPagesTest, Bars_TheAddressBarTakesItsWidthAndGoButton)
{
    openDialog();
    select(2, 3);
    CCtrlTab2DDlgPage *page = pages()->page(ToolbarPage::BarOptions);
    auto *edit = control<QLineEdit>(page, 4942);
    auto *go = control<QCheckBox>(page, 4950);
    ASSERT_TRUE(edit && go);
    CQXH_AddressBar *address = manager->barSet().addressBar();
    ASSERT_NE(address, nullptr);
    auto goAt = [address](int position) {
        // Position 2 may lie past the last button once Go is gone, so the pointer is tested before
        // its id is read.
        const pf::ui::ToolbarButton *b = address->GetButton(position);
        return b && b->m_id == CQXH_AddressBar::goCommand;
    };
    ASSERT_TRUE(goAt(2));
    edit->setFocus();
    edit->setText(QStringLiteral("500"));
    go->click();
    // Leaving the page is what makes it check and take over the typed width. Without this step the
    // text would still be sitting in the field when the save comes.
    select(2, 4);
    manager->SaveEditState(0);
    EXPECT_EQ(manager->m_nAddressWidth, 500);
    EXPECT_EQ(address->boxWidth(), 500);
    // The box is also asked for its size as the layout would ask it, which shows that the new
    // width reaches the layout and is not just stored.
    EXPECT_EQ(address->GetEditButton()->OnCalculateSize(QSize(), true).width(), 500);
    EXPECT_FALSE(manager->m_bShowGoButton);
    EXPECT_FALSE(goAt(2));
    select(2, 3);
    go->click();
    manager->SaveEditState(0);
    // The button has to come back at position 2, between its old neighbours, and not at the end of
    // the bar.
    EXPECT_TRUE(goAt(2));
    EXPECT_EQ(address->GetButton(2)->m_text, QStringLiteral("Go"));
}

// The address box dragged wider while the bars are customised: the width is
// kept, the Bars page shows it, and applying that page later keeps it.
TEST_F(ToolbarPagesTest, Bars_AWidthDraggedWhileCustomisingIsShownOnTheBarsPageAndKept)
{
    openDialog();
    select(0, 0);
    ASSERT_TRUE(manager->customizing().IsCustomizing());
    CQXH_AddressBar *address = manager->barSet().addressBar();
    ASSERT_NE(address, nullptr);
    // Clears the mark first, so that the one found below can come from the new width alone.
    manager->ClearModified(false);
    address->SetBoxWidth(640);
    // A width set on the bar reaches the manager at once, with no page applied, unlike one typed
    // on the page.
    EXPECT_EQ(manager->m_nAddressWidth, 640);
    EXPECT_TRUE(manager->IsModified(false));

    select(2, 3);
    CCtrlTab2DDlgPage *page = pages()->page(ToolbarPage::BarOptions);
    auto *edit = control<QLineEdit>(page, 4942);
    auto *go = control<QCheckBox>(page, 4950);
    ASSERT_TRUE(edit && go);
    EXPECT_EQ(edit->text(), QStringLiteral("640"));
    // Changes something else on the same page, so that the page is applied and writes its width
    // field too. A field still holding the old width would overwrite the 640 here.
    go->click();
    select(2, 4);
    manager->SaveEditState(0);
    EXPECT_EQ(manager->m_nAddressWidth, 640);
    EXPECT_EQ(address->boxWidth(), 640);
    EXPECT_FALSE(manager->m_bShowGoButton);
}

TEST_F(ToolbarPagesTest, Options_SelectingTheSameEntryAgainDoesNotMarkTheDialog)
{
    openDialog();
    select(2, 2);
    CCtrlTab2DDlgPage *page = pages()->page(ToolbarPage::MenuOptions);
    auto *animation = control<QComboBox>(page, 4923);
    // Sends the signal with the index already in effect, as choosing the same entry would. The
    // page has to compare values, not just react to the signal.
    emit animation->currentIndexChanged(animation->currentIndex());
    EXPECT_FALSE(dialog->IsModified());
    select(2, 4);
    auto *open = control<QComboBox>(pages()->page(ToolbarPage::LinkButtons), 4962);
    emit open->currentIndexChanged(open->currentIndex());
    EXPECT_FALSE(dialog->IsModified());
    open->setCurrentIndex(1);
    EXPECT_TRUE(dialog->IsModified());
    manager->SaveEditState(0);
    EXPECT_TRUE(manager->m_bOpenFoldersInWindow);
}

// A user-command drop-down already on a bar follows the Links page's
// "no automatic selection" at once, both ways.
TEST_F(ToolbarPagesTest, Links_NoAutomaticSelectionReachesTheDropDownsOnTheBars)
{
    ToolBar *bar = manager->CreateUserToolBar(QStringLiteral("Tools"));
    ASSERT_NE(bar, nullptr);
    bar->InsertButton(std::make_unique<CQXHUserCmdDropDownMenuButton>(
        dynmenu::userCommandFirst, QStringLiteral("Folder"), nullptr, true, false, false));
    CQXHUserCmdDropDownMenuButton *dropDown = nullptr;
    // The insertion gave no index, so the button is found by its type, wherever the bar has put
    // it.
    for (int i = 0; i < bar->GetCount() && !dropDown; ++i)
        dropDown = dynamic_cast<CQXHUserCmdDropDownMenuButton *>(bar->GetButton(i));
    ASSERT_TRUE(dropDown && dropDown->hasPopup());
    ASSERT_FALSE(dropDown->m_menuOnly);

    openDialog();
    select(2, 4);
    auto *noAutoSelect = control<QCheckBox>(pages()->page(ToolbarPage::LinkButtons), 4963);
    ASSERT_NE(noAutoSelect, nullptr);
    // The box starts unchecked, so the first click turns it on and the second off. The expected
    // values run true, false in step with that.
    for (const bool on : { true, false }) {
        noAutoSelect->click();
        ASSERT_EQ(noAutoSelect->isChecked(), on);
        manager->SaveEditState(0);
        EXPECT_EQ(manager->m_bUserCmdNoAutoSelect, on);
        // Read through the pointer found before the dialog was opened: the setting has to reach
        // buttons that already exist, not just new ones.
        EXPECT_EQ(dropDown->m_menuOnly, on) << "the drop-down opens its list only while the switch is on";
    }
}

struct WidthCase
{
    // Typed into the field as it stands, and also the last part of the test's name.
    const char *text;
    bool accepted;
};

class AddressWidth : public ToolbarPagesTest, public ::testing::WithParamInterface<WidthCase>
{
};

TEST_P(AddressWidth, OutOfRangeKeepsThePageWithItsMessage)
{
    openDialog();
    select(2, 3);
    CCtrlTab2DDlgPage *page = pages()->page(ToolbarPage::BarOptions);
    auto *edit = control<QLineEdit>(page, 4942);
    // Has to exist before the page is left, because the message box comes up within that change of
    // page.
    Boxes boxes;
    // The text goes into the field that has the focus, and select then leaves the page with the
    // entry still open, as a user would.
    edit->setFocus();
    edit->setText(QString::fromLatin1(GetParam().text));
    select(2, 4);
    int r = -1, t = -1;
    dialog->GetActivePageIndex(&r, &t);
    // Both limits belong to the range: 100 and 1600 pass, 99 and 1601 are refused. A refusal keeps
    // tab 3 active and shows its message once.
    if (GetParam().accepted) {
        EXPECT_EQ(t, 4);
        EXPECT_TRUE(boxes.shown.isEmpty());
    } else {
        EXPECT_EQ(t, 3) << "the page is kept";
        EXPECT_EQ(boxes.shown,
            QStringList { QStringLiteral(
                "Address Bar width should be between 100 and 1600. Please enter the correct value!") });
        // The refused entry is selected as a whole, so the next key typed replaces it.
        EXPECT_EQ(edit->selectedText(), edit->text());
    }
}

INSTANTIATE_TEST_SUITE_P(ToolbarPages, AddressWidth,
    ::testing::Values(WidthCase { "99", false }, WidthCase { "1601", false }, WidthCase { "100", true },
        WidthCase { "1600", true }),
    [](const auto &info) { return std::string("w") + info.param.text; });

// ---- the button appearance dialog

TEST_F(ToolbarPagesTest, Appearance_AMenuButtonCanOnlyChangeItsText)
{
    CQXHToolbarButton button(32818, 0, QStringLiteral("Back"));
    // The third argument, true here and false in the other tests, marks a button inside a menu. It
    // locks the choice of image and display form and leaves the text open.
    CDlgButtonAppearance dlg(&button, frame.get(), true, manager.get());
    EXPECT_FALSE(findControl<QComboBox>(&dlg, CDlgButtonAppearance::idDisplay)->isEnabled());
    EXPECT_FALSE(findControl<QRadioButton>(&dlg, CDlgButtonAppearance::idUseDefault)->isEnabled());
    EXPECT_FALSE(findControl<QRadioButton>(&dlg, CDlgButtonAppearance::idUseUser)->isEnabled());
    EXPECT_FALSE(findControl<QPushButton>(&dlg, CDlgButtonAppearance::idChoose)->isEnabled());
    EXPECT_TRUE(findControl<QLineEdit>(&dlg, CDlgButtonAppearance::idVisibleText)->isEnabled());
}

TEST_F(ToolbarPagesTest, Appearance_ATextBelowButtonIsNeverImageOnly)
{
    CQXHToolbarButton button(32818, 0, QStringLiteral("Back"));
    // m_showText is not set here. The text below is enough for the dialog to treat the button as
    // image and text.
    button.m_textBelow = true;
    button.m_showImage = true;
    CDlgButtonAppearance dlg(&button, frame.get(), false, manager.get());
    auto *display = findControl<QComboBox>(&dlg, CDlgButtonAppearance::idDisplay);
    EXPECT_EQ(display->count(), 2);
    EXPECT_EQ(display->itemText(0), QStringLiteral("Text only"));
    EXPECT_EQ(display->currentText(), QStringLiteral("Image and Text"));
    // The mode is not the index in the box. With the image-only entry left out, Image and Text is
    // at index 1 but its mode is still 2. Code that reads the box must allow for that shift.
    EXPECT_EQ(dlg.displayMode(), 2);
}

TEST_F(ToolbarPagesTest, Appearance_TheKeyNameAfterATabComesBack)
{
    CQXHToolbarButton button(32818, 0, QStringLiteral("Back\tCtrl+B"));
    button.m_showText = true;
    ModalResponderScope scope([](const ModalRequest &r) {
        auto *text = findControl<QLineEdit>(r.dialog, CDlgButtonAppearance::idVisibleText);
        // The field shows just the part before the tab. Back, tab, Ctrl+B is edited as Back, and
        // OK joins the new text to the kept rest, giving Go back, tab, Ctrl+B.
        EXPECT_EQ(text->text(), QStringLiteral("Back"));
        text->setText(QStringLiteral("Go back"));
        findControl<QPushButton>(r.dialog, CDlgButtonAppearance::idOk)->click();
        return r.dialog->result();
    });
    CDlgButtonAppearance dlg(&button, frame.get(), false, manager.get());
    EXPECT_EQ(dlg.DoModal(), CDlgButtonAppearance::idOk);
    EXPECT_EQ(button.m_text, QStringLiteral("Go back\tCtrl+B"));
}

TEST_F(ToolbarPagesTest, Appearance_TextOnlyWithoutTextIsRefused)
{
    CQXHToolbarButton button(32818, 0, QStringLiteral("Back"));
    QStringList boxes;
    int dialogs = 0;
    ModalResponderScope scope([&](const ModalRequest &r) {
        // The one responder serves two requests, one inside the other: the click on OK below
        // raises the message box while the dialog is still being answered.
        if (r.kind == ModalRequest::Kind::MessageBox) {
            boxes << r.text;
            return 1;
        }
        ++dialogs;
        auto *display = findControl<QComboBox>(r.dialog, CDlgButtonAppearance::idDisplay);
        display->setCurrentIndex(1);
        // activated is sent for a choice by the user and not by setCurrentIndex, so the test sends
        // it itself.
        emit display->activated(1);
        findControl<QLineEdit>(r.dialog, CDlgButtonAppearance::idVisibleText)->clear();
        findControl<QPushButton>(r.dialog, CDlgButtonAppearance::idOk)->click();
        EXPECT_TRUE(r.dialog->isVisible()) << "the dialog stays open";
        // The dialog has refused OK and is still open. Cancel is needed to end it, or DoModal
        // would have no result to give.
        findControl<QPushButton>(r.dialog, CDlgButtonAppearance::idCancel)->click();
        return r.dialog->result();
    });
    CDlgButtonAppearance dlg(&button, frame.get(), false, manager.get());
    EXPECT_EQ(dlg.DoModal(), CDlgButtonAppearance::idCancel);
    EXPECT_EQ(boxes, QStringList { QStringLiteral("Please enter text!") });
    EXPECT_EQ(button.m_text, QStringLiteral("Back"));
    EXPECT_TRUE(button.m_showImage) << "Cancel changes nothing";
}

TEST_F(ToolbarPagesTest, Appearance_UserImageThenDefaultClearsTheIconOnOk)
{
    CQXHToolbarButton button(32818, BarKit::instance().images.defaultImageOf(32818), QStringLiteral("Back"));
    const CGuid chosen(1); // a new unique identifier
    // The chooser is a replaceable function shared by all such dialogs. This one gives a fixed
    // icon without opening a window and is removed at the end of the test.
    CDlgButtonAppearance::imageChooser() = [chosen](QWidget *, const QString &title, CGuid *icon) {
        EXPECT_EQ(title, QStringLiteral("Select Button Image"));
        *icon = chosen;
        return true;
    };
    ModalResponderScope scope([](const ModalRequest &r) {
        findControl<QRadioButton>(r.dialog, CDlgButtonAppearance::idUseUser)->click();
        auto *choose = findControl<QPushButton>(r.dialog, CDlgButtonAppearance::idChoose);
        EXPECT_TRUE(choose->isEnabled());
        choose->click();
        // Going back to the default comes after an icon was really chosen, so OK has something to
        // throw away. Without the choice the empty icon at the end would prove nothing.
        findControl<QRadioButton>(r.dialog, CDlgButtonAppearance::idUseDefault)->click();
        EXPECT_FALSE(choose->isEnabled());
        findControl<QPushButton>(r.dialog, CDlgButtonAppearance::idOk)->click();
        return r.dialog->result();
    });
    CDlgButtonAppearance dlg(&button, frame.get(), false, manager.get());
    // The button must have a default image, since the responder goes back to it as a choice.
    ASSERT_TRUE(dlg.hasDefaultImage());
    EXPECT_EQ(dlg.DoModal(), CDlgButtonAppearance::idOk);
    EXPECT_EQ(button.GetIconGuid(), CGuid());
    CDlgButtonAppearance::imageChooser() = nullptr;
}

// A state with its own icon shows that icon as the default image, centred in
// the default-image area.
TEST_F(ToolbarPagesTest, Appearance_AStatesOwnIconIsItsDefaultImage)
{
    CZR_Images store;
    ASSERT_TRUE(store.Create(16, 16, 32, 32, 33, 0, 10));
    const CGuid icon(pf::Guid::fromWords(0x4321, 0x11, 0x22, 0x33));
    QImage small(16, 16, QImage::Format_ARGB32), large(32, 32, QImage::Format_ARGB32);
    // The two sizes get different colours, so one pixel tells which of them was painted.
    small.fill(Qt::red);
    large.fill(Qt::blue);
    ASSERT_TRUE(store.AddIcon(icon, small, large, nullptr, false));
    // The accessor is shared and refers to a local store, so it is cleared at the end, before the
    // store is destroyed.
    CZRO_BaseObject::SetIconStoreAccessor([&store] { return &store; });
    content.stateList = { { 32996, QStringLiteral("Work"), QString(), icon },
        { 32997, QStringLiteral("Plain"), QString(), CGuid() } };
    auto centre = [&](unsigned command) {
        // A new dialog for every look, so it sees the bar image size that is set at that moment.
        // The pixel at 20, 20 lies inside the centred icon.
        CQXHToolbarButton button(command, -1, QStringLiteral("State"));
        CDlgButtonAppearance dlg(&button, frame.get(), false, manager.get());
        if (command == 32996) {
            EXPECT_TRUE(dlg.hasDefaultImage());
        }
        auto *area = findControl<QWidget>(&dlg, CDlgButtonAppearance::idDefaultImage);
        return area ? area->grab().toImage().pixelColor(20, 20) : QColor();
    };
    EXPECT_EQ(centre(32996), QColor(Qt::red)) << "the small icon with small bar images";
    EXPECT_NE(centre(32997), QColor(Qt::red)) << "a state without an icon paints none";
    // Set on the shared kit, whose reset in TearDown puts the size back.
    BarKit::instance().imageSize = QSize(32, 32);
    EXPECT_EQ(centre(32996), QColor(Qt::blue)) << "the large one with large bar images";
    CZRO_BaseObject::SetIconStoreAccessor({});
}

// A locked button's image is its bar's own: the button paints itself there,
// image only, and keeps its own display flags.
TEST_F(ToolbarPagesTest, Appearance_ALockedButtonPaintsItsOwnImage)
{
    const unsigned command = 40000; // no default image of its own
    ASSERT_LT(BarKit::instance().images.defaultImageOf(command), 0);
    auto area = [&](ToolbarButton &button) {
        CDlgButtonAppearance dlg(&button, frame.get(), false, manager.get());
        auto *widget = findControl<QWidget>(&dlg, CDlgButtonAppearance::idDefaultImage);
        return widget ? widget->grab().toImage() : QImage();
    };
    ToolbarButton plain(command, 3, QStringLiteral("Plain"));
    // Differs from the button above in its text and in the last argument, which locks it. The
    // image index is 3 for both, so the difference in the pictures comes from the locking.
    ToolbarButton locked(command, 3, QStringLiteral("Locked"), false, true);
    locked.m_showText = true;
    const QImage unlockedArea = area(plain), lockedArea = area(locked);
    ASSERT_FALSE(lockedArea.isNull());
    EXPECT_NE(lockedArea, unlockedArea) << "the locked button drew its image";
    // The label is on, but the dialog paints the image alone. Whatever it does for that, both
    // flags must read as before when it is done.
    EXPECT_TRUE(locked.m_showText);
    EXPECT_TRUE(locked.m_showImage);
    // Nothing but the image: the same picture whatever its text.
    locked.m_text = QStringLiteral("A much longer text than before");
    // A longer text would widen or shift the drawing if it were painted, so equal pictures show
    // that it is not.
    EXPECT_EQ(area(locked), lockedArea);
}

// A user command's default image is the tool's own icon, in the bars' icon
// size.
TEST_F(ToolbarPagesTest, Appearance_AUserCommandShowsItsToolsIcon)
{
    SetItemIconFallback([](const QString &, bool) {
        // A single 32-pixel picture. An icon can be drawn smaller than its pixmap but is not
        // enlarged beyond it, so this serves both sizes.
        QPixmap red(32, 32);
        red.fill(Qt::red);
        return QIcon(red);
    });
    CQXHUserTool *tool = manager->NewUserTool();
    ASSERT_NE(tool, nullptr);
    tool->m_bWebLink = true;
    tool->SetCommand(QStringLiteral("https://example.org/"), false);
    // Called after the link flag and the address are set, since the icon is made for the command
    // the tool then has.
    tool->SetToolIcon();
    ToolbarButton button(tool->m_uiCmdId, -1, QStringLiteral("Example"));
    // The centre, and a point only a 32-pixel icon reaches.
    auto colours = [&] {
        CDlgButtonAppearance dlg(&button, frame.get(), false, manager.get());
        EXPECT_TRUE(dlg.hasDefaultImage());
        auto *area = findControl<QWidget>(&dlg, CDlgButtonAppearance::idDefaultImage);
        const QImage picture = area->grab().toImage();
        const QPoint centre = area->contentsRect().center();
        // A 16-pixel icon reaches about 8 pixels from the centre and a 32-pixel one about 16. A
        // point 12 away in both directions is therefore outside the first and inside the second.
        return std::pair(picture.pixelColor(centre), picture.pixelColor(centre + QPoint(12, 12)));
    };
    auto [small, outside] = colours();
    EXPECT_EQ(small, QColor(Qt::red));
    EXPECT_NE(outside, QColor(Qt::red)) << "16 pixels with small bar images";
    BarKit::instance().imageSize = QSize(32, 32);
    auto [large, reached] = colours();
    EXPECT_EQ(large, QColor(Qt::red));
    EXPECT_EQ(reached, QColor(Qt::red)) << "32 pixels with large ones";
    SetItemIconFallback(nullptr);
}

// ---- after a desktop was loaded

// The bars' texts against the program's language: a word only when fewer
// than half the buttons carry the program's texts, and only while the
// setting is on; ticking the box turns the setting off.
TEST_F(ToolbarPagesTest, Loaded_TheLanguageNoticeNeedsMostTextsForeign)
{
    pf::Profile &profile = pf::Profile::program();
    const QString section = QStringLiteral("Settings"), entry = QStringLiteral("Check TB Language");
    ToolBar *commands = manager->barSet().barById(CZRO_ToolbarManager::idCommandsBar);
    // Every text of a bar, the menu buttons' lists included.
    std::function<void(ToolbarButton *)> rename = [&rename](ToolbarButton *b) {
        b->m_text = QStringLiteral("Fremd");
        if (auto *menu = dynamic_cast<ToolbarMenuButton *>(b))
            for (auto &item : menu->commands())
                rename(item.get());
    };
    const auto foreign = [&](bool all) {
        for (ToolBar *bar : BarKit::instance().allToolbars())
            for (int i = 0; i < bar->GetCount(); ++i)
                if (all || bar == commands)
                    rename(bar->GetButton(i));
    };
    struct Case
    {
        const char *name;
        int setting;
        bool allForeign, someForeign, tickBox, shown;
        int settingAfter;
    };
    // With the setting on, one foreign bar is too little for a notice, while foreign texts
    // everywhere bring it. The tick then changes the setting from 1 to 0, and a setting of 0 keeps
    // the notice away from the start.
    const Case cases[] = {
        { "the program's texts", 1, false, false, false, false, 1 },
        { "one bar foreign", 1, false, true, false, false, 1 },
        { "all foreign", 1, true, false, false, true, 1 },
        { "all foreign, box ticked", 1, true, false, true, true, 0 },
        { "all foreign, setting off", 0, true, false, false, false, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the renaming of the row before, menus and bar buttons alike, so every row starts
        // from the program's own texts.
        manager->ResetAllToolbars(true);
        manager->ResetCommandTexts(false, nullptr, true);
        if (c.allForeign || c.someForeign)
            foreign(c.allForeign);
        profile.WriteProfileInt(section, entry, c.setting);
        services.recorder.clear();
        services.recorder.clearAnswers().answer(QString(), IDOK, c.tickBox);
        // The result says whether the notice was shown, not whether foreign texts were found: the
        // last row has them everywhere and still gives false.
        EXPECT_EQ(manager->CheckToolbarLanguage(), c.shown);
        const QStringList asked = services.recorder.texts();
        EXPECT_EQ(asked.size(), c.shown ? 1 : 0);
        if (c.shown) {
            EXPECT_TRUE(asked.first().startsWith(QStringLiteral("Toolbars and menus in this desktop")));
            // A notice: OK only, in the program's question box.
            EXPECT_EQ(services.recorder.last().style & MB_TYPEMASK, MB_OK);
            EXPECT_EQ(services.recorder.last().dialogId, 335);
        }
        EXPECT_EQ(profile.GetProfileInt(section, entry, 1), c.settingAfter);
        // Both foreign cases rename the commands bar, so its second button must still read Fremd
        // after the check, and in the first row it must not.
        EXPECT_EQ(commands->GetButton(1)->m_text == QStringLiteral("Fremd"), c.allForeign || c.someForeign)
            << "the check changes no text";
    }
    services.recorder.clearAnswers();
    // The profile outlives the fixture, so the setting is written back to 1.
    profile.WriteProfileInt(section, entry, 1);
}

// Bars of an older record are offered their update once: Yes resets them,
// No with the box ticked stops the offer, No alone offers it again.
TEST_F(ToolbarPagesTest, Loaded_AnOlderRecordsBarsAreOfferedTheUpdate)
{
    struct Case
    {
        const char *name;
        bool yes, tickBox;
        int result;
        bool pendingAfter, reset;
    };
    const Case cases[] = {
        { "yes", true, false, 1, false, true },
        { "no", false, false, 0, true, false },
        { "no, box ticked", false, true, 0, false, false },
    };
    ToolBar *commands = manager->barSet().barById(CZRO_ToolbarManager::idCommandsBar);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A version 0 record: nothing but its version, the update pending.
        pf::MemFile file;
        file.Attach(QByteArray(1, '\0'));
        pf::Archive in(&file, pf::Archive::load);
        // Loading this record is what marks the update as pending, so it is repeated for each row,
        // whatever the row before left behind.
        manager->Serialize(in);
        ASSERT_TRUE(manager->toolbarUpdatePending());
        // Taken before a button is removed, and anew in each row. If the bar has n buttons, it has
        // n - 1 after the removal, and n again only if the answer led to a reset.
        const int count = commands->GetCount();
        commands->RemoveButton(1);
        services.recorder.clear();
        // The answer is tied to the opening words of the question, together with whether the box
        // is ticked.
        services.recorder.clearAnswers().answer(
            QStringLiteral("We have added new commands"), c.yes ? IDYES : IDNO, c.tickBox);
        EXPECT_EQ(manager->OfferToolbarUpdate(), c.result);
        EXPECT_EQ(services.recorder.asked.size(), 1);
        EXPECT_EQ(manager->toolbarUpdatePending(), c.pendingAfter);
        EXPECT_EQ(commands->GetCount() == count, c.reset);
        // Offered once: a second call asks nothing more once it was done.
        services.recorder.clear();
        manager->OfferToolbarUpdate();
        // After a plain No the update is still pending and the second call asks again. After Yes,
        // or No with the tick, it is settled and the record stays empty.
        EXPECT_EQ(services.recorder.asked.size(), c.pendingAfter ? 1 : 0);
    }
    services.recorder.clearAnswers();
}
