// The options dialog on the real program: "Customize Desktop Settings..."
// opens the options tree alone, the Options node's page shows the program's
// switches, and Apply, Undo and Cancel reach them as a user expects.

#include "tests/support/GTestQt.h"

#include "tests/desktop/app/ProgramFixture.h"
#include "tests/desktop/app/SavedStreams.h"
#include "tests/support/LeBytes.h"
#include "tests/support/WaitFor.h"

#include "commands/CommandIds.h"
#include "desktop/app/DesktopApp.h"
#include "desktop/app/DesktopManagerDocument.h"
#include "desktop/app/DesktopSession.h"
#include "desktop/app/ZR_MainFrame.h"
#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/content/ZRO_AliasManager.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ui/ContentUi.h"
#include "desktop/content/ui/DP_Object_Children.h"
#include "desktop/content/ui/DP_Object_General.h"
#include "desktop/content/ui/ZR_ObjectManagerWindow.h"
#include "desktop/controls/CtrlSplitter.h"
#include "desktop/controls/CtrlTab2D.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/controls/MessageDialogBase.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"
#include "desktop/looks/ZRO_Skin.h"
#include "desktop/looks/ZRO_SkinManager.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/looks/ui/DP_Images_Bitmaps.h"
#include "desktop/looks/ui/DP_Images_Images.h"
#include "desktop/manager/IDesktopSplitter.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/objects/ObjectTypes.h"
#include "desktop/panels/PageOptions.h"
#include "desktop/panels/PanelNewObjects.h"
#include "desktop/panels/PanelPreview.h"
#include "desktop/panels/PanelTabRows.h"
#include "desktop/panels/PanelTabs.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/search/ZRO_Filter.h"
#include "desktop/search/ZRO_FilterGroup.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "desktop/states/InternetCleanup.h"
#include "desktop/states/OptionNodes.h"
#include "desktop/states/ZRO_DesktopSettings.h"
#include "desktop/states/ZRO_DesktopState.h"
#include "desktop/states/ZRO_GraphicsManager.h"
#include "desktop/states/ZRO_StateHistory.h"
#include "desktop/states/ZRO_StateManager.h"
#include "desktop/states/ui/DP_Options_Desktop.h"
#include "desktop/states/ui/DP_Options_History.h"
#include "desktop/states/ui/DP_Options_Internet.h"
#include "desktop/states/ui/DP_Options_LoadSave.h"
#include "desktop/states/ui/DP_Options_Password.h"
#include "desktop/states/ui/DP_Options_Splitter.h"
#include "desktop/states/ui/DP_Options_Startup.h"
#include "desktop/states/ui/DP_Options_Viewers.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "desktop/toolbars/ui/ShortcutsPage.h"
#include "desktop/web/ZRO_PopupManager.h"
#include "desktop/web/ZRO_RSSManager.h"
#include "interfaces/PreviewerInterfaces.h"
#include "platform/image/Dib.h"
#include "platform/shell/IdList.h"
#include "platform/shell/Shell.h"
#include "platform/ui/MenuPopup.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Options.h"
#include "strings/VrDesktop.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>

using namespace pf::ui;

namespace {

// Every window drawn now, before the screen is grabbed for a picture.
void paintNow()
{
    // Pending show and layout events are handled first, so the repaint draws the final state; the
    // second pass lets the drawn result reach the window system before the grab.
    QCoreApplication::processEvents();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->repaint();
    QCoreApplication::processEvents();
}

CZRO_ToolbarManager::Warnings &bars()
{
    // Returns the shared record itself, not a copy, so the lambdas of the switch table below read
    // the present value at each call.
    return CToolbarHooks::warnings();
}

// Starts the real program for each test and answers its modal requests through the answer
// function. openOptionsPage comes first, since it sets window and dialog, which showNode and
// showPage use unchecked. Choosing a node only starts the window's selection timer, so the helpers
// wait until it has stopped and the page is visible. A test that ends the dialog by accept or
// reject sets window to null, because TearDown closes the window it still finds there.
class OptionsProgram : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        pf::ui::installMenuTracker();
        installContentUi();
        // The lambda looks at answer on each request, so a test may replace it while the program
        // runs. With no answer set the result is 0. The count in asked goes up in both cases, so a
        // test can also prove that nothing was asked.
        scope = std::make_unique<ModalResponderScope>([this](const ModalRequest &r) {
            ++asked;
            return answer ? answer(r) : 0;
        });
        DesktopAppEnvironment environment = quietEnvironment();
        environment.instanceChannel = QStringLiteral("-");
        environment.documentFactory = CDesktopManagerDocument::programFactory();
        app = std::make_unique<CDesktopApp>(QStringList {}, nullptr, environment);
        ASSERT_TRUE(app->InitInstance());
        frame = app->mainFrame();
        dm = dynamic_cast<CDesktopManagerDocument *>(app->document())->manager();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    }
    void TearDown() override
    {
        // Still set only if the test left the Desktop Management window open. It is closed before
        // the desktop whose objects it shows.
        if (window)
            window->Close();
        if (app)
            app->CloseDesktop(true);
        // The app is destroyed while the responder scope still stands, so a question raised during
        // its destruction does not wait for a user.
        app.reset();
        scope.reset();
        ProgramFixture::TearDown();
    }

    // Finds an option node by its type code among the children of the desktop settings, or null.
    // The cast is unchecked: it holds as long as the codes passed in are those of option nodes.
    COptionNode *node(int typeCode) const
    {
        for (CZRO_BaseObject *child : dm->managers().desktopSettings()->children())
            if (child->GetTypeCode() == typeCode)
                return static_cast<COptionNode *>(child);
        return nullptr;
    }

    // The Desktop Management window over the options tree, on the Options
    // node's page.
    CDP_Options_Desktop *openOptionsPage()
    {
        frame->OnCommand(32796, 0);
        window = dynamic_cast<CZR_ObjectManagerWindow *>(dm->GetObjectManager());
        // If the window did not come, dialog becomes null as well and the function returns null,
        // so the caller's assertion fails instead of a later call crashing.
        dialog = window ? window->dialog() : nullptr;
        if (!dialog || !QTest::qWaitForWindowExposed(dialog))
            return nullptr;
        window->SelectObject(node(ObjectType::OptionsNode), false);
        CDP_Options_Desktop *page = nullptr;
        // The page is looked up again on each poll, as it comes into being only when the node's
        // selection is carried out. The stopped timer matters too: while it runs, another page may
        // still replace the one found.
        vrtest::waitUntil(
            [&] {
                page = dialog->findChild<CDP_Options_Desktop *>();
                return page && page->isCreated() && page->isVisible()
                    && !window->selectionTimer()->isActive();
            },
            3000);
        // The wait's own result is not used. After a timeout page may point to a page that is
        // still hidden, and this second look turns that into null.
        return page && page->isVisible() ? page : nullptr;
    }

    // Another node of the open window, once its page shows.
    template <class Page> Page *showNode(int typeCode)
    {
        // Needs a window opened by openOptionsPage. The page is found by its class alone, so Page
        // has to be the class the node shows in its active tab; otherwise the wait runs out and
        // null comes back.
        window->SelectObject(node(typeCode), false);
        Page *page = nullptr;
        vrtest::waitUntil(
            [&] {
                page = dialog->findChild<Page *>();
                return page && page->isVisible() && !window->selectionTimer()->isActive();
            },
            3000);
        return page && page->isVisible() ? page : nullptr;
    }

    // A node's page by its row and tab, once it shows.
    CCtrlTab2DDlgPage *showPage(int typeCode, int row, int tab)
    {
        window->SelectObject(node(typeCode), false);
        // The node's pages have to be in place before a tab is chosen. With the timer still
        // running, SelectTab would act on the rows of the node shown before.
        if (!vrtest::waitUntil([&] { return !window->selectionTimer()->isActive(); }, 3000))
            return nullptr;
        dialog->container()->SelectTab(row, tab);
        CCtrlTab2DDlgPage *page = nullptr;
        vrtest::waitUntil(
            [&] {
                // Row and tab both count from 0, and -1 stands for nothing read yet. Both are
                // compared because the active page may still be the former one just after
                // SelectTab.
                int r = -1, t = -1;
                dialog->GetActivePageIndex(&r, &t);
                page = dialog->GetActivePage();
                return r == row && t == tab && page && page->isVisible();
            },
            3000);
        return page && page->isVisible() ? page : nullptr;
    }

    static void toggle(CDP_Options_Desktop *page, int index)
    {
        // An item the page hides is null here. The assertion then leaves this helper only, so the
        // test itself goes on. A partly checked item counts as unchecked and becomes checked.
        QTreeWidgetItem *item = page->itemOf(index);
        ASSERT_NE(item, nullptr) << index;
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }

    std::unique_ptr<ModalResponderScope> scope;
    std::function<int(const ModalRequest &)> answer;
    int asked = 0;
    std::unique_ptr<CDesktopApp> app;
    CZR_MainFrame *frame = nullptr;
    CZRO_DesktopManager *dm = nullptr;
    CZR_ObjectManagerWindow *window = nullptr;
    CCtrlTab2DDlg *dialog = nullptr;
};

// An item number names a row of the options tree, a slot names a value in the options block, and
// the two differ: item 3 shows slot 2. Tests toggle by item and read the program by slot.
constexpr int deleteSectionItem = 3; // slot 2
// Serves both as the item number on the history page and as the index into the history's event
// flags.
constexpr int listTypeEvent = 11;
constexpr int searchInDrawerItem = 62; // slot 74, bit 16 of the search order

} // namespace

TEST_F(OptionsProgram, ThePageShowsTheProgramsSwitchesAndApplyReachesThem)
{
    CDP_Options_Desktop *page = openOptionsPage();
    ASSERT_NE(page, nullptr);
    // The owners give access to the values the program itself uses, so reading them shows what
    // Apply really changed, not what the page displays.
    IOptionsOwners *owners = dm->states().optionsOwners();
    // Loading marks nothing; the switches show as the program holds them.
    EXPECT_FALSE(dialog->IsModified());
    EXPECT_EQ(page->itemOf(deleteSectionItem)->checkState(0), Qt::Checked);
    EXPECT_EQ(page->itemOf(searchInDrawerItem)->checkState(0), Qt::Checked);
    // The shell settings the file browser cannot give hide their items.
    EXPECT_EQ(page->itemOf(13), nullptr);
    // Two changes and Apply: the program obeys them at once.
    toggle(page, deleteSectionItem);
    toggle(page, searchInDrawerItem);
    EXPECT_TRUE(dialog->IsModified());
    EXPECT_EQ(owners->programSwitch(2), 1) << "nothing reaches the program before Apply";
    dialog->OnApply();
    EXPECT_EQ(owners->programSwitch(2), 0);
    // All five bits were set before: 0x1F is 31, and without 16 it is 15. The comparison also
    // shows that the four other places of the search order stayed.
    EXPECT_EQ(owners->value(IOptionsOwners::Value::FolderSearchOrder), 0x1F & ~16);
    // Apply also has to mark the settings as changed, or closing the desktop would have no reason
    // to save them.
    EXPECT_TRUE(dm->managers().desktopSettings()->IsModified(true));
    EXPECT_EQ(page->itemOf(deleteSectionItem)->checkState(0), Qt::Unchecked);
    // Undo throws away what was not applied.
    toggle(page, deleteSectionItem);
    ASSERT_TRUE(dialog->IsModified());
    answer = [](const ModalRequest &) { return IDOK; }; // "discard the changes?"
    // The item falls back to the value last applied, unchecked, and not to the checked state the
    // page was opened with.
    dialog->OnUndo();
    EXPECT_EQ(page->itemOf(deleteSectionItem)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(owners->programSwitch(2), 0);
}

// A password the rules refuse is told and keeps the user on the Password
// page with what was typed; a good one protects the desktop file.
TEST_F(OptionsProgram, ARefusedPasswordKeepsTheUserOnThePasswordPage)
{
    ASSERT_NE(openOptionsPage(), nullptr);
    auto *page = showNode<CDP_Options_Password>(ObjectType::PasswordOptions);
    ASSERT_NE(page, nullptr);
    IOptionsOwners *owners = dm->states().optionsOwners();
    ASSERT_FALSE(owners->desktopProtected());
    auto *protect = page->findChild<QCheckBox *>(QStringLiteral("7001"));
    auto *password = page->findChild<QLineEdit *>(QStringLiteral("7002"));
    auto *confirm = page->findChild<QLineEdit *>(QStringLiteral("7004"));
    ASSERT_TRUE(protect && password && confirm);
    EXPECT_TRUE(password->text().isEmpty());
    protect->click();
    // Both entries are the same, so the length is the only thing to refuse: four characters fail
    // here and five pass further down.
    QTest::keyClicks(password, QStringLiteral("abcd"));
    QTest::keyClicks(confirm, QStringLiteral("abcd"));
    QStringList told;
    answer = [&told](const ModalRequest &m) {
        told << m.text;
        return int(IDOK);
    };
    dialog->OnApply();
    EXPECT_EQ(told, QStringList { pf::StringTable::text(IDS_PASSWORD_LENGTH) });
    EXPECT_EQ(dialog->GetActivePage(), page) << "still on the page";
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(dialog->IsModified());
    EXPECT_FALSE(owners->desktopProtected());
    // Choosing another node tells it once more and stays, the entry kept.
    told.clear();
    window->SelectObject(node(ObjectType::HistoryOptions), false);
    // The selection has to be carried out before the checks. While the timer still runs, the
    // absence of the history page would prove nothing.
    ASSERT_TRUE(vrtest::waitUntil([&] { return !window->selectionTimer()->isActive(); }, 3000));
    EXPECT_EQ(told, QStringList { pf::StringTable::text(IDS_PASSWORD_LENGTH) });
    EXPECT_EQ(dialog->GetActivePage(), page);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(dialog->findChild<CDP_Options_History *>(), nullptr) << "the history page never came";
    // Only the length is looked at: four characters still there means the refusal did not clear
    // the entry.
    EXPECT_EQ(password->text().size(), 4);
    // Five characters pass.
    QTest::keyClicks(password, QStringLiteral("e"));
    // The keys go to the end of the text that was kept, so both fields now hold abcde.
    QTest::keyClicks(confirm, QStringLiteral("e"));
    told.clear();
    dialog->OnApply();
    EXPECT_TRUE(told.isEmpty()) << told.join(u'|').toStdString();
    EXPECT_TRUE(owners->desktopProtected());
    EXPECT_FALSE(dialog->IsModified());
    owners->setDesktopPassword(QString());
}

TEST_F(OptionsProgram, TheHistoryPageShowsTheHistoryAndApplyResetsIt)
{
    ASSERT_NE(openOptionsPage(), nullptr);
    auto *page = showNode<CDP_Options_History>(ObjectType::HistoryOptions);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(dialog->IsModified());
    auto *size = page->findChild<QSpinBox *>(QStringLiteral("4842"));
    ASSERT_NE(size, nullptr);
    // The box has to agree with the desktop's own value before it is changed, which shows that the
    // page was loaded from there.
    EXPECT_EQ(size->value(), dm->values().historySize);
    EXPECT_EQ(page->itemOf(listTypeEvent)->checkState(0), Qt::Checked);
    EXPECT_FALSE(page->itemOf(27)->flags() & Qt::ItemIsEnabled) << "always on";
    // An event switched off asks first; Yes resets the history with it.
    page->itemOf(listTypeEvent)->setCheckState(0, Qt::Unchecked);
    // Item 10 is the group above the event: with one event off and others on, it shows neither
    // checked nor unchecked.
    EXPECT_EQ(page->itemOf(10)->checkState(0), Qt::PartiallyChecked);
    size->setValue(120);
    ASSERT_TRUE(dialog->IsModified());
    int questions = 0;
    // A message box takes its result from the button pressed, so Yes is clicked there; for a plain
    // request the returned value counts. Either way it is one question.
    answer = [&questions](const ModalRequest &r) {
        ++questions;
        // Yes, in the question box the program asks with.
        if (auto *box = qobject_cast<QMessageBox *>(r.dialog))
            box->button(QMessageBox::Yes)->click();
        return IDYES;
    };
    // No Apply is called in this test: choosing another node is what has to carry the changes
    // over.
    window->SelectObject(node(ObjectType::OptionsNode), false);
    ASSERT_TRUE(vrtest::waitUntil([&] { return !window->selectionTimer()->isActive(); }, 3000));
    EXPECT_EQ(dm->managers().stateHistory()->eventFlags[listTypeEvent], 0)
        << "leaving the node applies its changes";
    EXPECT_EQ(dm->values().historySize, 120);
    // The size is held twice, as the desktop's setting and as the limit of the living history, and
    // both have to follow.
    EXPECT_EQ(dm->managers().stateHistory()->maxEntries(), 120);
    EXPECT_EQ(questions, 1);
}

TEST_F(OptionsProgram, TheStartupStateIsChosenOnItsPageAndAppliedAfterALoad)
{
    CZRO_DesktopState *state = dm->managers().stateManager()->NewState(INSERT_LAST, nullptr);
    state->SetName(QStringLiteral("Morning"), true);
    state->options().main[stateoption::toolbarVisibility] = 1;
    // The capture comes after the option is switched on, while the status bar is visible. That is
    // what lets the state bring the bar back at the end of the test.
    state->Capture();
    // A stored state that is gone shows the placeholder.
    dm->values().startupState = CGuid(1);
    // Opened after the unknown id was stored, because the page takes the startup state when it
    // loads.
    ASSERT_NE(openOptionsPage(), nullptr);
    auto *page = showNode<CDP_Options_Startup>(ObjectType::StartupOptions);
    ASSERT_NE(page, nullptr);
    QComboBox *combo = page->stateCombo();
    EXPECT_EQ(combo->currentText(), QStringLiteral("-- Invalid State -- Select a different one --"));
    EXPECT_FALSE(dialog->IsModified());
    // Choosing the state takes the placeholder away.
    const int morning = combo->findText(QStringLiteral("Morning"));
    // At least 2, so that row 1 is a different row and can be given the same text without touching
    // the state's own.
    ASSERT_GE(morning, 2);
    // An entry above of the same text: the row chosen is the one kept.
    combo->setItemText(1, QStringLiteral("Morning"));
    combo->setCurrentIndex(morning);
    // Qt sends activated only when a user chooses, not on setCurrentIndex, so the signal is sent
    // by hand for the page to notice the choice.
    emit combo->activated(morning);
    EXPECT_EQ(combo->findText(QStringLiteral("-- Invalid State -- Select a different one --")), -1);
    EXPECT_TRUE(dialog->IsModified());
    // Accept applies the page and ends the window. The pointer is dropped right after it, or
    // TearDown would try to close a window that is gone.
    dialog->accept();
    window = nullptr;
    // Taking the placeholder away may shift the rows, and row 1 has the same text, so neither
    // index nor text would identify the state. The stored id shows that the right one was kept.
    EXPECT_EQ(dm->values().startupState, state->objectGuid());
    // After the next load the state is applied: the status bar comes back.
    frame->statusBar()->setVisible(false);
    // Counted from here, so that only what SelectStartupState asks is seen: nothing for a state
    // that exists, one message for one that does not.
    asked = 0;
    dm->SelectStartupState();
    EXPECT_TRUE(frame->statusBar()->isVisible());
    EXPECT_EQ(asked, 0);
    // One that is gone is told.
    dm->values().startupState = CGuid(1);
    dm->SelectStartupState();
    EXPECT_EQ(asked, 1);
}

TEST_F(OptionsProgram, TheLoadAndSavePageSetsTheAutosaveAtOnce)
{
    ASSERT_NE(openOptionsPage(), nullptr);
    auto *page = showNode<CDP_Options_LoadSave>(ObjectType::LoadSaveOptions);
    ASSERT_NE(page, nullptr);
    auto *every = page->findChild<QRadioButton *>(QStringLiteral("5264"));
    auto *minutes = page->findChild<QSpinBox *>(QStringLiteral("5265"));
    ASSERT_TRUE(every && minutes);
    // The minutes can be entered only while the choice they belong to is selected, so the radio
    // button has to be clicked before a value is set.
    EXPECT_FALSE(minutes->isEnabled());
    every->click();
    EXPECT_TRUE(minutes->isEnabled());
    minutes->setValue(30);
    dialog->accept();
    window = nullptr;
    // Read from the running session and not from the page: the new mode and interval are in force
    // as soon as the dialog is accepted, without a save or a reopen.
    EXPECT_EQ(app->session().autosave().mode(), 2);
    EXPECT_EQ(app->session().autosave().minutes(), 30);
    EXPECT_FALSE(dm->values().askBeforeSaving);
}

// Minutes typed outside 1 to 600 are told once and become the nearer limit;
// each choice and the path explain themselves.
TEST_F(OptionsProgram, TheLoadAndSavePageTellsAndCorrectsMinutesOutOfRange)
{
    ASSERT_NE(openOptionsPage(), nullptr);
    auto *page = showNode<CDP_Options_LoadSave>(ObjectType::LoadSaveOptions);
    ASSERT_NE(page, nullptr);
    // Checked for the six controls one by one, with the number in the failure text, so a missing
    // tooltip can be traced to its control.
    for (const int id : { 5262, 5273, 5263, 5264, 5265, 5268 }) {
        auto *control = page->findChild<QWidget *>(QString::number(id));
        ASSERT_NE(control, nullptr) << id;
        EXPECT_FALSE(control->toolTip().isEmpty()) << id;
    }
    page->findChild<QRadioButton *>(QStringLiteral("5264"))->click();
    auto *minutes = page->findChild<QSpinBox *>(QStringLiteral("5265"));
    auto *path = page->findChild<QLineEdit *>(QStringLiteral("5268"));
    ASSERT_TRUE(minutes && path);
    QStringList told;
    // Caption and text are joined by a bar, so one comparison covers both parts of the warning.
    answer = [&told](const ModalRequest &r) {
        told << r.caption + QLatin1Char('|') + r.text;
        return int(pf::ui::IDOK);
    };
    const struct
    {
        const char *typed;
        int shown;
        bool warned;
    } cases[] = { { "0", 1, true }, { "900", 600, true }, { "45", 45, false } };
    // The cases share one spin box and run in order. 45 comes last because the value left in the
    // box is the one applied when the dialog is accepted.
    for (const auto &c : cases) {
        told.clear();
        // Only an active window gives its children the keyboard focus, and the range check hangs
        // on the focus leaving the box.
        dialog->activateWindow();
        minutes->setFocus();
        ASSERT_TRUE(vrtest::waitUntil([&] { return minutes->hasFocus(); })) << c.typed;
        // The typed digits have to replace the old number. Without the selection, 900 typed into a
        // box showing 1 would be added to that digit.
        minutes->selectAll();
        QTest::keyClicks(minutes, QString::fromLatin1(c.typed));
        // Moving to the path field ends the entry. This is the step that has the typed number
        // looked at, corrected and, if needed, warned about.
        path->setFocus();
        ASSERT_TRUE(vrtest::waitUntil([&] { return path->hasFocus(); })) << c.typed;
        EXPECT_EQ(minutes->value(), c.shown) << c.typed;
        if (c.warned) {
            ASSERT_TRUE(vrtest::waitUntil([&] { return !told.isEmpty(); })) << c.typed;
            EXPECT_EQ(told,
                QStringList { QStringLiteral("Velunor Desktop Warning!|Autosave interval is out of "
                                             "range. It should be between 1 and 600 min.\nInterval "
                                             "value will be adjusted to the range limits.") })
                << c.typed;
        } else {
            // An absent message cannot be waited for, so the pending events are handled once and
            // the list is then expected to be empty.
            QCoreApplication::processEvents();
            EXPECT_TRUE(told.isEmpty()) << c.typed;
        }
    }
    dialog->accept();
    window = nullptr;
    EXPECT_EQ(app->session().autosave().minutes(), 45);
}

// The archive types and the watching of archive files are the shell
// engine's: shown from it and applied to it.
TEST_F(OptionsProgram, TheArchiveSwitchesAreTheShellEnginesOwn)
{
    CShellBrowserEngine *engine = dm->namespaceEngine();
    ASSERT_NE(engine, nullptr);
    // The present settings are read from the engine and not assumed. The test then expects the
    // opposite of each, so it works whichever way they start.
    const bool zip = engine->archives().IsExtensionEnabled(1);
    const bool watching = engine->archives().fileOption() != 0;
    CDP_Options_Desktop *page = openOptionsPage();
    ASSERT_NE(page, nullptr);
    constexpr int traceArchives = 14, zipFiles = 15; // slots 59, 60
    ASSERT_TRUE(page->itemOf(zipFiles) && page->itemOf(traceArchives));
    EXPECT_EQ(page->itemOf(zipFiles)->checkState(0) == Qt::Checked, zip);
    EXPECT_EQ(page->itemOf(traceArchives)->checkState(0) == Qt::Checked, watching);
    toggle(page, zipFiles);
    toggle(page, traceArchives);
    // Both toggles go over in one Apply; afterwards the engine itself is asked, not the page.
    dialog->OnApply();
    EXPECT_EQ(engine->archives().IsExtensionEnabled(1), !zip);
    EXPECT_EQ(engine->archives().fileOption() != 0, !watching);
}

// The Viewer node's order and extension pages work on the first panel's
// previewer: the web page viewer cannot be taken out of use, a move and an
// extension reach the previewer on Apply, a refused extension is told.
TEST_F(OptionsProgram, TheViewerPagesSetTheFirstPanelsPreviewer)
{
    // Without the previewer library there is nothing the pages could act on, so the test is
    // skipped and not failed.
    IPreviewer *previewer = dm->firstPanel()->preview().ownPreviewer();
    if (!previewer)
        GTEST_SKIP() << "no previewer library";
    ASSERT_NE(openOptionsPage(), nullptr);
    auto *order = dynamic_cast<CDP_Options_ViewerOrder *>(showPage(ObjectType::ViewerOptions, 0, 0));
    ASSERT_NE(order, nullptr);
    EXPECT_FALSE(dialog->IsModified());
    auto *list = order->findChild<QTreeWidget *>(QStringLiteral("4621"));
    for (const char *id : { "4621", "4624" })
        EXPECT_FALSE(order->findChild<QWidget *>(QString::fromLatin1(id))->toolTip().isEmpty()) << id;
    ASSERT_TRUE(list && list->topLevelItemCount() >= 2);
    QTreeWidgetItem *web = nullptr;
    // Each row carries its viewer's type as user data. The row is found by type 1, as its place
    // depends on the order the user has set.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->data(0, Qt::UserRole).toInt() == 1)
            web = list->topLevelItem(i);
    ASSERT_NE(web, nullptr);
    // The page puts the check mark back while the change is being handled, so both the mark and
    // the unmodified dialog can be tested straight away.
    web->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(web->checkState(0), Qt::Checked) << "the web page viewer stays in use";
    EXPECT_FALSE(dialog->IsModified());
    // The last viewer in use moves to the top.
    const int first = previewer->GetViewerType(0);
    const int count = previewer->GetViewerCount();
    const int last = previewer->GetViewerType(count - 1);
    // With the same type at both ends, moving the last viewer to the top could not be seen in the
    // result.
    ASSERT_NE(first, last);
    list->setCurrentItem(list->topLevelItem(count - 1));
    // Each move raises the row by one, so count - 1 moves bring it from the last place to the
    // first: with four viewers, three moves from row 3 to row 0.
    for (int i = 0; i < count - 1; ++i)
        order->move(-1);
    dialog->OnApply();
    EXPECT_EQ(previewer->GetViewerType(0), last);
    // Reordering must neither drop nor add a viewer.
    EXPECT_EQ(previewer->GetViewerCount(), count);

    auto *page = dynamic_cast<CDP_Options_Extensions *>(showPage(ObjectType::ViewerOptions, 1, 0));
    ASSERT_NE(page, nullptr);
    auto *extensions = page->findChild<QListWidget *>(QStringLiteral("4644"));
    ASSERT_TRUE(extensions && extensions->count() >= 1);
    // A refused text is told and never stored.
    QListWidgetItem *fresh = extensions->item(extensions->count() - 1);
    // Other questions may have been asked before, so only the difference counts. Setting the text
    // is enough for the page to check it, hence the comparison right after.
    const int before = asked;
    fresh->setText(QStringLiteral(".htm"));
    EXPECT_EQ(asked, before + 1);
    EXPECT_EQ(fresh->text(), QString()) << "the refused text is not kept";
    EXPECT_FALSE(dialog->IsModified());
    // The blanks around the text are deliberate: the list read back below holds the extension
    // without them.
    fresh->setText(QStringLiteral(" velunortest "));
    EXPECT_TRUE(dialog->IsModified());
    dialog->OnApply();
    void *p = nullptr;
    ASSERT_TRUE(pf::succeeded(previewer->QueryInterface(IID_IPreviewerAssociations, &p)));
    // QueryInterface hands over a reference that is already counted. adopt takes it without adding
    // another, so the pointer releases it exactly once.
    auto associations = pf::ComPtr<IPreviewerAssociations>::adopt(static_cast<IPreviewerAssociations *>(p));
    char *registered = nullptr;
    int length = 0;
    // The previewer allocates the text and the caller frees it. It is copied into a string list
    // first, so all stays valid after shellFree.
    ASSERT_EQ(associations->GetExtensionsOfType(1, &registered, &length, '|'), pf::S_OK);
    const QStringList all = QString::fromUtf8(registered, length).split(QLatin1Char('|'));
    pf::shell::shellFree(registered);
    EXPECT_TRUE(all.contains(QStringLiteral("velunortest"))) << all.join(QLatin1Char(' ')).toStdString();
}

// Closing all section views (keeping the current ones) asks first while
// the option is on; Cancel closes nothing, OK goes on to close the other
// views (each view's own question, answered No, keeps them here).
// The previewer settings word of the options is the first panel's
// previewer's own option bits: the script-error bit reaches it and comes
// back, and the viewer order stays as it was.
TEST_F(OptionsProgram, TheScriptErrorBitIsTheFirstPanelsPreviewersOwn)
{
    IPreviewer *previewer = dm->firstPanel()->preview().ownPreviewer();
    if (!previewer)
        GTEST_SKIP() << "no previewer library";
    void *p = nullptr;
    ASSERT_TRUE(pf::succeeded(previewer->QueryInterface(IID_IPreviewerOptions, &p)));
    auto options = pf::ComPtr<IPreviewerOptions>::adopt(static_cast<IPreviewerOptions *>(p));
    const auto bits = [&] {
        // The record needs a buffer for viewer types although only the option bits are wanted. The
        // vector owns that buffer and has to live through the GetOptions call.
        std::vector<int> viewers(16);
        PreviewerOptionsRecord record;
        record.viewerCount = int(viewers.size());
        record.viewerTypes = viewers.data();
        options->GetOptions(&record);
        return record.optionBits;
    };
    std::vector<int> order;
    for (int i = 0; i < previewer->GetViewerCount(); ++i)
        order.push_back(previewer->GetViewerType(i));
    IOptionsOwners *owners = dm->states().optionsOwners();
    ASSERT_TRUE(owners);
    // The bit is switched on and then off, so each direction is proved whatever it was at the
    // start. The word is read anew each time and the other bits are passed on unchanged.
    for (const bool off : { true, false }) {
        const pf::u32 word = owners->previewerSettings();
        owners->setPreviewerSettings(
            off ? word | previewerScriptErrorsOff : word & ~previewerScriptErrorsOff);
        // Read twice, from the previewer and through the options, to show that both look at the
        // same bit.
        EXPECT_EQ((bits() & previewerScriptErrorsOff) != 0, off);
        EXPECT_EQ((owners->previewerSettings() & previewerScriptErrorsOff) != 0, off);
    }
    std::vector<int> after;
    for (int i = 0; i < previewer->GetViewerCount(); ++i)
        after.push_back(previewer->GetViewerType(i));
    // The viewer order is compared as a whole, since writing the option bits uses the same
    // previewer and must not disturb it.
    EXPECT_EQ(after, order);
}

// Switches whose question lives elsewhere are that code's own: switching
// "Delete State" off deletes a state unasked, "Shortcut reassignment" is
// the shortcut pages' flag, and both read back as set.
TEST_F(OptionsProgram, TheStateAndShortcutSwitchesAreTheirCodesOwn)
{
    IOptionsOwners *owners = dm->states().optionsOwners();
    ASSERT_TRUE(owners);
    CZRO_StateManager *states = dm->managers().stateManager();
    for (const int on : { 1, 0 }) {
        owners->setProgramSwitch(optionslot::deleteState, on);
        EXPECT_EQ(owners->programSwitch(optionslot::deleteState), on);
        CZRO_DesktopState *state = states->NewState(INSERT_LAST, nullptr);
        ASSERT_TRUE(state);
        // The delete handler and the modal answer both count in asked, so the difference covers a
        // question by either route: 1 with the switch on, 0 with it off.
        const int before = asked;
        answer = [](const ModalRequest &) { return int(pf::ui::IDYES); };
        CZRO_BaseObject::SetDeleteWarningHandler([this](const QString &, const QString &) {
            ++asked;
            return CZRO_BaseObject::DeleteWarningAnswer { true, false };
        });
        EXPECT_TRUE(states->DeleteChild(state));
        EXPECT_EQ(asked - before, on) << "asked only while the switch is on";
        // The handler is shared by all objects and holds this test's this pointer, so it is
        // removed before anything else can call it.
        CZRO_BaseObject::SetDeleteWarningHandler({});
    }
    // The content kinds' "Delete ..." switches: off, their deletion asks
    // nothing.
    CZRO_Cabinet cabinet;
    CZRO_Drawer drawer;
    CZRO_Section section;
    const std::pair<int, CZRO_BaseObject *> kinds[] = { { optionslot::deleteCabinet, &cabinet },
        { optionslot::deleteDrawer, &drawer }, { optionslot::deleteSection, &section } };
    for (const auto &[slot, object] : kinds)
        for (const int on : { 0, 1 }) {
            owners->setProgramSwitch(slot, on);
            EXPECT_EQ(owners->programSwitch(slot), on);
            int questions = 0;
            CZRO_BaseObject::SetDeleteWarningHandler([&questions](const QString &, const QString &) {
                ++questions;
                return CZRO_BaseObject::DeleteWarningAnswer { true, false };
            });
            // Only the confirmation is run; nothing is deleted. That is why objects on the stack
            // with no parent will do, and why one object serves for both settings.
            EXPECT_TRUE(object->ConfirmDelete());
            EXPECT_EQ(questions, on) << object->GetKindName().toStdString();
            CZRO_BaseObject::SetDeleteWarningHandler({});
        }
    for (const int on : { 0, 1 }) {
        owners->setProgramSwitch(optionslot::shortcutReassignment, on);
        EXPECT_EQ(CShortcutsPage::askBeforeReassigning(), on != 0);
        // The flag is turned round directly, past the options: with on = 0 it becomes true and the
        // switch must read 1. A copy kept by the options would still say 0.
        CShortcutsPage::askBeforeReassigning() = on == 0;
        EXPECT_EQ(owners->programSwitch(optionslot::shortcutReassignment), on == 0 ? 1 : 0);
    }
    // This flag belongs to the class and not to the app, so it would otherwise stay changed for
    // the tests that follow.
    CShortcutsPage::askBeforeReassigning() = true;
    owners->setProgramSwitch(optionslot::deleteState, 1);
}

// The switches the panels and the managers keep: each slot sets the flag
// its question reads, and reads it back.
TEST_F(OptionsProgram, TheManagersSwitchesAreTheFlagsTheirQuestionsRead)
{
    IOptionsOwners *owners = dm->states().optionsOwners();
    ASSERT_TRUE(owners);
    CZRO_ExportImportManager *exchange = dm->managers().exportImportManager();
    CZRO_PopupManager *popups = dm->managers().popupManager();
    CZRO_RSSManager *rss = dm->managers().rssManager();
    ASSERT_TRUE(exchange && popups && rss);
    // One row for each switch. The flag is a function and not a value because it has to be read
    // again after every change; some flags belong to a class, others to a manager of this desktop.
    struct Case
    {
        int slot;
        const char *name;
        std::function<bool()> flag;
    } cases[] = {
        { optionslot::closeSectionView, "Close Section View",
            [] { return CZR_PanelApp::s_confirmCloseSection; } },
        { optionslot::closeDrawerSectionViews, "Close all Section Views in Drawer",
            [] { return CZR_PanelApp::s_confirmCloseDrawer; } },
        { optionslot::deleteExportTemplate, "Delete Export/Import Template",
            [=] { return exchange->settings().confirmDeleteTemplate(); } },
        { optionslot::syncExportTemplate, "Synchronize Export Template",
            [=] { return exchange->settings().confirmTemplateSync(); } },
        { optionslot::cancelExportWizard, "Cancel Export/Import Wizard",
            [=] { return exchange->settings().confirmCancelWizard(); } },
        { optionslot::syncImportSettings, "Synchronize Import Settings",
            [=] { return exchange->settings().confirmUpdateImportSettings(); } },
        { optionslot::removePopupEntry, "Remove entry from Popup Manager",
            [=] { return popups->confirmRemoveEntry(); } },
        { optionslot::closePopupWindow, "Close Web popup window",
            [=] { return popups->confirmClosePopup(); } },
        { optionslot::removeMediaAlias, "Remove media aliases",
            [] { return CZRO_AliasManager::s_askRemoveMedia; } },
        { optionslot::removeUserAlias, "Remove user Alias",
            [] { return CZRO_AliasManager::s_askRemoveUser; } },
        { optionslot::convertPathToAlias, "Convert path to Alias",
            [] { return CZRO_AliasManager::s_askConvert; } },
        { optionslot::undoInDesktopManager, "\"Undo\" in Desktop Manager",
            [] { return CZR_ObjectManagerWindow::s_askBeforeDiscarding; } },
        { optionslot::deleteFilter, "Delete Filter", [] { return CZRO_Filter::confirmDeleteSwitch(); } },
        { optionslot::deleteFilterGroup, "Delete Filter Group",
            [] { return CZRO_FilterGroup::confirmDeleteSwitch(); } },
        { optionslot::deleteSkin, "Delete Skin", [] { return CZRO_Skin::confirmDeleteSwitch(); } },
        { optionslot::deleteToolbar, "Delete Toolbar", [] { return bars().deleteToolbar; } },
        { optionslot::resetToolbar, "Reset Standard Toolbar", [] { return bars().resetToolbar; } },
        { optionslot::resetAllToolbars, "Reset menu and standard toolbars", [] { return bars().resetAll; } },
        { optionslot::hotImages, "Switch Hot Images On/Off", [] { return bars().imageColor; } },
        { optionslot::toolbarStyle, "Change Toolbar style", [] { return bars().rebarStyle; } },
        { optionslot::imageSize, "Change image size", [] { return bars().iconSize; } },
        { optionslot::deleteUserCommand, "Delete user command",
            [] { return CZRO_ToolbarManager::s_bWarnDeleteUserCommand; } },
        { optionslot::reloadDesktop, "Reload Desktop", [] { return bars().reload; } },
        { optionslot::resetBasicCommands, "Reset Basic Commands", [] { return bars().resetBasicCommands; } },
        { optionslot::resetRecentCommands, "Reset recently used commands", [] { return bars().resetUsage; } },
        { optionslot::userCommandSyntax, "User command syntax error",
            [] { return CZRO_ToolbarManager::s_bWarnIncorrectUserCommand; } },
        { optionslot::addUserCommandDialog, "Always show \"Add User Command\" dialog",
            [] { return CZRO_ToolbarManager::s_bAddUserCommandDialogOnDrop; } },
        { optionslot::addSectionDialog, "Always show \"Add New Section\" dialog",
            [] { return CZR_PanelApp::s_newSectionDialogOnDrop; } },
        { optionslot::disableFiltersWithBar, "Deactivate Filters by hiding Filterbar",
            [] { return CPanelFilters::filterOptions().disableWithBar; } },
        { optionslot::enableFiltersWithBar, "Activate Filters by showing Filterbar",
            [] { return CPanelFilters::filterOptions().enableWithBar; } },
        { optionslot::movingHomeSection, "Moving the \"Home\" Section",
            [=, this] { return dm->managers().content().homeHints; } },
        { optionslot::filterBarNotShown, "Filter Bar not shown",
            [] { return CPanelFilters::filterOptions().warnBarNotShown; } },
        { optionslot::filtersNotActivated, "Filters not activated",
            [] { return CPanelFilters::filterOptions().warnFiltersNotEnabled; } },
        { optionslot::invalidHistoryAction, "Invalid History Action",
            [this] { return dm->states().stateContext().showInvalidHistoryEntries; } },
    };
    // Off first and on second, so both directions are tested and each switch is left on.
    for (const Case &c : cases)
        for (const int on : { 0, 1 }) {
            owners->setProgramSwitch(c.slot, on);
            EXPECT_EQ(c.flag(), on != 0) << c.name;
            EXPECT_EQ(owners->programSwitch(c.slot), on) << c.name;
        }
    // The default of -1 would show that nothing was stored. The 1 is what the last pass of the
    // loop wrote.
    EXPECT_EQ(pf::Profile::program().GetProfileInt(
                  QStringLiteral("Settings\\Export_Import"), QStringLiteral("Confirm Cancel Wizard"), -1),
        1)
        << "the Export/Import Manager's own profile value";
    // The feeds' two confirmations are the RSS Manager's, through the block.
    OptionsBlock block {};
    pf::u32 browser = 0;
    // Filled with the present values first: applying writes the whole block, so the slots not
    // meant to change have to hold what they already had.
    CaptureOptionsBlock(*owners, block, &browser);
    // Two different values, 0 and 1, so that exchanging the two confirmations would be noticed.
    block[optionslot::feedConfirmFirst] = 0;
    block[optionslot::feedConfirmFirst + 1] = 1;
    ApplyOptionsBlock(*owners, block, &browser);
    EXPECT_EQ(rss->confirmDeleteHeadline(), 0);
    EXPECT_EQ(rss->confirmRemoveOldHeadlines(), 1);
    OptionsBlock again {};
    // Captured into a fresh block, so the value comes from the manager and not from what the test
    // wrote into the first block.
    CaptureOptionsBlock(*owners, again, &browser);
    EXPECT_EQ(again[optionslot::feedConfirmFirst], 0);
    rss->setFeedConfirms(1, 1);
}

// The deletions of the managers ask while their switch is on, and go
// ahead unasked while it is off.
TEST_F(OptionsProgram, EachDeletionAsksOnlyWhileItsSwitchIsOn)
{
    IOptionsOwners *owners = dm->states().optionsOwners();
    CZRO_FilterManager *filters = dm->managers().filterManager();
    CZRO_SkinManager *skins = dm->managers().skinManager();
    CZRO_ToolbarManager *toolbars = dm->managers().toolbarManager();
    ASSERT_TRUE(owners && filters && skins && toolbars);
    // Each row makes its own object and deletes it at once, so the runs with the switch on and off
    // each begin with something to delete.
    struct Row
    {
        int slot;
        const char *name;
        std::function<bool()> makeAndDelete;
    } rows[] = {
        { optionslot::deleteFilter, "Delete Filter",
            [=] {
                return filters->filterList()->DeleteChild(filters->AddFilter(QStringLiteral("Doomed")));
            } },
        { optionslot::deleteFilterGroup, "Delete Filter Group",
            [=] { return filters->groupList()->DeleteChild(filters->AddGroup(QStringLiteral("Doomed"))); } },
        { optionslot::deleteSkin, "Delete Skin",
            [=] {
                // The new skin is tested before it is deleted, so a failed creation is reported as
                // a failed row and does not pass a null on.
                CZRO_Skin *skin = skins->NewSkin(INSERT_LAST, nullptr);
                return skin && skins->DeleteSkin(skin);
            } },
        { optionslot::deleteToolbar, "Delete Toolbar",
            [=] {
                ToolBar *bar = toolbars->CreateUserToolBar(QStringLiteral("Doomed"));
                return bar && toolbars->DeleteUserToolBar(bar, true);
            } },
    };
    int questions = 0;
    // This handler and the modal answer below raise the same counter, so a row need not know by
    // which of the two its question comes.
    CZRO_BaseObject::SetDeleteWarningHandler([&questions](const QString &, const QString &) {
        ++questions;
        return CZRO_BaseObject::DeleteWarningAnswer { true, false };
    });
    // The toolbar's question is the program's question box; its Yes ends it
    // with IDOK.
    answer = [&questions](const ModalRequest &) {
        ++questions;
        return int(IDOK);
    };
    for (const Row &r : rows)
        for (const int on : { 1, 0 }) {
            owners->setProgramSwitch(r.slot, on);
            // Set back just before the deletion, so the number is that of this one deletion.
            questions = 0;
            EXPECT_TRUE(r.makeAndDelete()) << r.name << " " << on;
            EXPECT_EQ(questions, on) << r.name;
            // Switched on again after each run, so a row does not leave its switch off for the
            // rows and tests after it.
            owners->setProgramSwitch(r.slot, 1);
        }
    // Both functions refer to the local counter, so they have to go before this function returns.
    CZRO_BaseObject::SetDeleteWarningHandler({});
    answer = {};
}

// The cleanup's record (version 2) ends the Desktop Manager's record in
// "ZR Desktop": python3-olefile finds the stream whole, its bytes hold the
// record as made by hand, and a reopen takes the values back.
TEST_F(OptionsProgram, TheCleanupRecordIsSavedInTheDesktopRecordAndReadBack)
{
    // The two lambdas below hold this pointer by reference. After the reopen it is set to the new
    // desktop's cleanup, and they work on that one without being made again.
    CInternetCleanup *cleanup = dm->managers().internetCleanup();
    ASSERT_TRUE(cleanup);
    const auto set = [&cleanup](const std::array<pf::i32, 8> &v) {
        std::tie(cleanup->cleanAll, cleanup->cookies, cleanup->history, cleanup->temporaryFiles,
            cleanup->typedAddresses, cleanup->onlyNewEntries, cleanup->confirmBeforeClosing,
            cleanup->historyWarningOption)
            = std::tuple(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        // Assigning the fields does not tell the program anything, so the cleanup is marked as
        // changed by hand.
        cleanup->SetChanged(true);
    };
    const auto values = [&cleanup] {
        // The same order as in set, so what was written and what is read back can be compared as
        // arrays.
        return std::array<pf::i32, 8> { cleanup->cleanAll, cleanup->cookies, cleanup->history,
            cleanup->temporaryFiles, cleanup->typedAddresses, cleanup->onlyNewEntries,
            cleanup->confirmBeforeClosing, cleanup->historyWarningOption };
    };
    // Nothing is chosen, so closing the program never runs the cleanup; the
    // warning's odd value makes the record's bytes stand out.
    const std::array<pf::i32, 8> stored { 0, 0, 0, 0, 0, 0, 1, 0x5A5A };
    // One byte for the version and eight numbers of four bytes, 33 bytes in all, low byte first:
    // 0x5A5A is written as 5A 5A 00 00.
    const QByteArray record
        = vrtest::LeBytes().u8(2).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(1).i32(0x5A5A).bytes();
    set(stored);
    vrtest::TempDir dir;
    const QString file = dir.file(QStringLiteral("cleanup.zrd"));
    ASSERT_TRUE(app->SaveDesktopFile(file, true, false));
    // Reads the stream with a tool that is not the program's own, so an error shared by our writer
    // and our reader would still come out.
    EXPECT_EQ(oleStreamCheck(file, QStringLiteral("ZR Desktop")), QByteArray("sum ok"));
    // The program holds its file open: our reader takes a copy.
    const QString copy = dir.file(QStringLiteral("copy.zrd"));
    ASSERT_TRUE(QFile::copy(file, copy));
    const auto [version, bytes] = savedStream(copy, QStringLiteral("ZR Desktop"));
    EXPECT_EQ(version, QStringLiteral("Desktop Ver.2.28"));
    // The record is searched for anywhere in the stream, so the test does not depend on the length
    // of what is saved before it.
    EXPECT_TRUE(bytes.contains(record)) << bytes.toHex().toStdString();
    set({ 0, 0, 0, 0, 0, 1, 0, 1 });
    // The values in memory were changed just before, so finding the stored ones afterwards proves
    // that they came from the file.
    ASSERT_TRUE(app->OpenDesktopFile(file, false, false, true, false));
    // Opening a file brings a new document and manager, so dm and everything taken from it has to
    // be fetched again.
    dm = dynamic_cast<CDesktopManagerDocument *>(app->document())->manager();
    cleanup = dm->managers().internetCleanup();
    ASSERT_TRUE(cleanup);
    EXPECT_EQ(values(), stored);
    set({ 0, 0, 0, 0, 0, 1, 1, 1 });
}

// "Convert path to Alias" off: it is still off once the desktop file is
// opened again, and a conversion of fixed texts shows only its report.
TEST_F(OptionsProgram, TheConversionSwitchStaysOffOverAReopen)
{
    OptionsBlock block {};
    pf::u32 browser = 0;
    CaptureOptionsBlock(*dm->states().optionsOwners(), block, &browser);
    // The switch has to be on at the start, or finding it off after the reopen would say nothing.
    ASSERT_EQ(block[optionslot::convertPathToAlias], 1);
    block[optionslot::convertPathToAlias] = 0;
    ApplyOptionsBlock(*dm->states().optionsOwners(), block, &browser);
    vrtest::TempDir dir;
    const QString file = dir.file(QStringLiteral("aliases.zrd"));
    ASSERT_TRUE(app->SaveDesktopFile(file, true, false));
    ASSERT_TRUE(app->OpenDesktopFile(file, false, false, true, false));
    // The reopened desktop has its own manager; the capture below has to ask that one.
    dm = dynamic_cast<CDesktopManagerDocument *>(app->document())->manager();
    OptionsBlock again {};
    CaptureOptionsBlock(*dm->states().optionsOwners(), again, &browser);
    EXPECT_EQ(again[optionslot::convertPathToAlias], 0);

    QStringList shown;
    answer = [&shown](const ModalRequest &r) {
        auto *box = dynamic_cast<MessageDialogBase *>(r.dialog);
        // The text comes from wherever the request keeps it: the program's message dialog has a
        // message, another dialog only its title, and a plain box the request's text. A dialog
        // that should not appear would thus be listed too.
        shown << (box ? box->m_strMessage : r.dialog ? r.dialog->windowTitle() : r.text);
        return IDOK;
    };
    const QString path = dir.file(QStringLiteral("Unused"));
    ASSERT_TRUE(dm->managers().aliasManager());
    // No object of the desktop links to this path, so the only thing to show is the report that
    // nothing was found. A question before it would make a second entry.
    dm->managers().aliasManager()->ConvertPathToAlias(frame, path, QStringLiteral("%PERSONAL%"));
    EXPECT_EQ(shown, QStringList { pf::loadString(IDS_ALIAS_NO_LINKS_FOUND, { path }) });
    // The flag is static and keeps its value after this desktop is closed, so it is switched on
    // again.
    CZRO_AliasManager::s_askConvert = true;
}

// The Desktop Manager's values of the Options page reach what the program
// reads where it acts, and a reopened desktop file has them again.
TEST_F(OptionsProgram, TheDesktopManagersSlotsReachTheProgramAndStayOverAReopen)
{
    namespace os = optionslot;
    // Pairs a slot of the block with the place where the program reads the value when it acts, so
    // a value that is stored but not used would fail.
    struct Row
    {
        const char *what;
        int slot, value;
        std::function<int()> used;
    };
    // The lambdas hold this and not the manager, so after the reopen, when dm is replaced, they
    // read the new desktop.
    const Row rows[] = {
        { "opening files", os::openFiles, 3, [this] { return dm->values().openFilesPolicy; } },
        { "prompt for inaccessible sections", os::desktopSwitchFirst, 0,
            [this] { return dm->panelSide().reportUnavailableSections() ? 1 : 0; } },
        { "select a new cabinet", os::desktopSwitchFirst + 1, 0,
            [] { return newObjectOptions().showNewCabinet ? 1 : 0; } },
        { "switch to a new drawer", os::desktopSwitchFirst + 2, 0,
            [] { return newObjectOptions().selectNewDrawer ? 1 : 0; } },
        { "switch to a new section", os::desktopSwitchFirst + 3, 0,
            [] { return newObjectOptions().selectNewSection ? 1 : 0; } },
        { "external links in a pop-up", os::externalLinksPopup, 0,
            [this] { return dm->values().pathSwitches[0]; } },
        { "address bar", os::addressBarMode, 0, [this] { return dm->values().addressBarMode; } },
    };
    IOptionsOwners *owners = dm->states().optionsOwners();
    OptionsBlock block {};
    pf::u32 browser = 0;
    CaptureOptionsBlock(*owners, block, &browser);
    // A full copy of the starting values. It serves twice: to clear the changes before the reopen
    // and to put everything back at the end.
    const OptionsBlock before = block;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // A new value equal to the present one would pass without anything having been carried
        // over.
        ASSERT_NE(block[size_t(row.slot)], row.value);
        block[size_t(row.slot)] = row.value;
    }
    ApplyOptionsBlock(*owners, block, &browser);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.used(), row.value);
    }
    vrtest::TempDir dir;
    const QString file = dir.file(QStringLiteral("slots.zrd"));
    ASSERT_TRUE(app->SaveDesktopFile(file, true, false));
    // The old values go back in after the save and before the open. If the reopened desktop has
    // the changed ones, they can only come from the file.
    ApplyOptionsBlock(*owners, before, &browser);
    ASSERT_TRUE(app->OpenDesktopFile(file, false, false, true, false));
    dm = dynamic_cast<CDesktopManagerDocument *>(app->document())->manager();
    OptionsBlock again {};
    CaptureOptionsBlock(*dm->states().optionsOwners(), again, &browser);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(again[size_t(row.slot)], row.value);
        // Both sides are read after the reopen: the block shows that the value was loaded, used()
        // that it was handed on to the code that acts on it.
        EXPECT_EQ(row.used(), row.value);
    }
    // Some of these options, such as those for new objects, are shared by the whole program and
    // not held by the desktop, so they have to be restored.
    ApplyOptionsBlock(*dm->states().optionsOwners(), before, &browser);
}

TEST_F(OptionsProgram, ClosingAllSectionViewsAsksWhileItsOptionIsOn)
{
    CZR_PanelApp *panel = dm->firstPanel();
    CPanelTabsModel *tabs = panel->treeTabs();
    // The test needs a cabinet and a current drawer row to put its section in; a row of -1 would
    // mean that none is shown.
    ASSERT_TRUE(panel->cabinet() && tabs->CurRow() >= 0);
    // A second section beside the current one, over a folder.
    auto *drawer = panel->cabinet()->GetChildAt(tabs->CurRow());
    ASSERT_NE(drawer, nullptr);
    auto *section = new CZRO_Section(drawer);
    section->SetName(QStringLiteral("Second"), true);
    const pf::shell::IdList folder = pf::shell::listFromPath(QFile::encodeName(QDir::tempPath()));
    // The section needs a folder that exists, because a real view is made over it below. The
    // temporary folder will do, as its contents do not matter.
    ASSERT_TRUE(section->SetLinkFromPidl(folder.data(), false));
    const int row = tabs->CurRow();
    ASSERT_NE(panel->InsertSectionTab(row, -1, section), nullptr);
    // The new tab was added at the end, so its index is the count less one: with two tabs in the
    // row it is tab 1.
    const int tab = tabs->TabCount(row) - 1;
    // The command spares the current views, so a section that was itself current could not show
    // whether closing went ahead.
    ASSERT_NE(tab, tabs->CurTab());
    // Makes this the active panel, so that the command sent to the manager is about the panel that
    // holds the second section.
    dm->panelSide().panelActivated(panel, true);
    struct Row
    {
        const char *what;
        int option, answer;
        int questions;
        bool closing;
    };
    const Row rows[] = {
        { "asked, Cancel", 1, IDCANCEL, 1, false },
        { "asked, OK", 1, IDOK, 1, true },
        { "not asked", 0, IDCANCEL, 0, true },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        // Asked for in each row, so that there is an open view to close whatever the row before
        // did.
        ASSERT_TRUE(panel->CreateTabView(row, tab));
        ASSERT_NE(tabs->TabView(row, tab), nullptr);
        dm->states().optionsOwners()->setProgramSwitch(optionslot::closeAllSectionViews, r.option);
        QStringList questions;
        int viewQuestions = 0;
        answer = [&](const ModalRequest &m) {
            // The question with its do-not-show box answers by its buttons.
            auto *box = qobject_cast<QMessageBox *>(m.dialog);
            // Closing starts with each view's own question ("Close View for
            // Section ..."), answered No here.
            if (!box) {
                ++viewQuestions;
                return 0;
            }
            questions << box->text();
            // The box takes its result from the button pressed, so OK or Cancel is clicked as the
            // row says, and the same value is returned.
            if (QAbstractButton *button
                = box->button(r.answer == IDOK ? QMessageBox::Ok : QMessageBox::Cancel))
                button->click();
            return r.answer;
        };
        EXPECT_TRUE(dm->OnCommand(ID_CLOSE_ALL_SECTION_VIEWS_KEEP_CURRENT, 0));
        EXPECT_EQ(questions.size(), r.questions);
        if (!questions.isEmpty()) {
            EXPECT_EQ(
                questions[0], QStringLiteral("Close opened Views in all Sections and keep the current?"));
        }
        // The single views are asked about only once closing has begun, so their questions show
        // whether it did, even though no view is really closed.
        EXPECT_EQ(viewQuestions > 0, r.closing) << "closing went ahead";
        // The view is still there in every row: either closing was cancelled, or the view's own
        // question was answered with No.
        EXPECT_NE(tabs->TabView(row, tab), nullptr);
    }
}

// The caption switches are the panels' own: shown from their record and
// written back into it.
TEST_F(OptionsProgram, ThePanelsCaptionSwitchesAreThePanelsOwn)
{
    CZR_PanelSettings &first = dm->firstPanel()->settings();
    // Set before the page is opened, so the unchecked item can only come from the panel's record.
    first.captionFilter = 0;
    CDP_Options_Desktop *page = openOptionsPage();
    ASSERT_NE(page, nullptr);
    constexpr int filterName = 102, cabinetInTree = 103, sharedListType = 108; // slots 94, 95, 100
    EXPECT_EQ(page->itemOf(filterName)->checkState(0), Qt::Unchecked);
    ASSERT_EQ(page->itemOf(cabinetInTree)->checkState(0), Qt::Checked);
    toggle(page, cabinetInTree);
    toggle(page, sharedListType);
    dialog->OnApply();
    EXPECT_EQ(first.captionCabinetTree, 0);
    EXPECT_EQ(first.shareViewMode, 0);
    // Only the first panel's items were toggled. The second panel's value shows that the two
    // records are not shared.
    EXPECT_EQ(dm->secondPanel()->settings().captionCabinetTree, 1) << "the second panel has its own";
}

// "Graphics Manager..." shows the icon store's pages in the first row and
// the bitmap store's in the second, and comes back to the row last shown
// while the window stays open.
TEST_F(OptionsProgram, TheGraphicsManagerShowsBothStoresAndKeepsTheRowShown)
{
    frame->OnCommand(ID_GRAPHICS_MANAGER, 0);
    window = dynamic_cast<CZR_ObjectManagerWindow *>(dm->GetObjectManager());
    dialog = window ? window->dialog() : nullptr;
    ASSERT_TRUE(dialog && QTest::qWaitForWindowExposed(dialog->window()));
    // The stores' node was chosen by the command itself, so the test waits for its first page as
    // the helpers do after SelectObject.
    ASSERT_TRUE(vrtest::waitUntil(
        [&] {
            auto *page = dialog->findChild<CDP_Images_Images *>();
            return page && page->isVisible() && !window->selectionTimer()->isActive();
        },
        3000));
    // One row for each store. Tabs are addressed as row and tab, so the bitmaps are at (1, 0).
    EXPECT_EQ(dialog->rowCount(), 2);
    EXPECT_FALSE(dialog->IsModified());
    dialog->container()->SelectTab(1, 0);
    ASSERT_TRUE(vrtest::waitUntil(
        [&] {
            auto *page = dialog->findChild<CDP_Images_Bitmaps *>();
            return page && page->isVisible();
        },
        3000));
    // Away to the options tree and back: the bitmaps again.
    window->SelectObject(dm->managers().desktopSettings(), false);
    ASSERT_TRUE(vrtest::waitUntil([&] { return !window->selectionTimer()->isActive(); }, 3000));
    // The manager noted the pair when the window left its node. This is what brings the bitmap
    // page back below without a tab being chosen.
    EXPECT_EQ(CZRO_GraphicsManager::rememberedTab(), std::pair(1, 0));
    window->SelectObject(dm->managers().graphicsManager(), false);
    ASSERT_TRUE(vrtest::waitUntil(
        [&] {
            // The dialog is asked for its active position, because the rows alone look the same
            // whichever of them is shown.
            int row = -1, tab = -1;
            dialog->GetActivePageIndex(&row, &tab);
            return !window->selectionTimer()->isActive() && row == 1;
        },
        3000));
    if (const QByteArray shots = qgetenv("VR_SHOTS"); !shots.isEmpty()) {
        dialog->container()->SelectTab(0, 0);
        paintNow(); // painted for the shot
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QString::fromLocal8Bit(shots) + QStringLiteral("/graphics-manager.png"));
    }
}

// "* Desktop Settings" shows one row, "General", listing the ten option
// nodes (no name to edit), with both strips hidden while it shows.
TEST_F(OptionsProgram, TheDesktopSettingsNodeListsItsTenOptionNodes)
{
    frame->OnCommand(32796, 0);
    window = dynamic_cast<CZR_ObjectManagerWindow *>(dm->GetObjectManager());
    dialog = window ? window->dialog() : nullptr;
    ASSERT_TRUE(dialog && QTest::qWaitForWindowExposed(dialog));
    window->SelectObject(dm->managers().desktopSettings(), false);
    CDP_Object_ChildList *list = nullptr;
    ASSERT_TRUE(vrtest::waitUntil(
        [&] {
            // This list page takes the place of the general page, so it is the one to wait for;
            // that no general page was made is tested after it.
            list = dialog->findChild<CDP_Object_ChildList *>();
            return list && list->isVisible() && !window->selectionTimer()->isActive();
        },
        3000));
    EXPECT_EQ(dialog->rowCount(), 1);
    EXPECT_EQ(dialog->pageCount(0), 1);
    EXPECT_EQ(dialog->GetActivePage(), list);
    EXPECT_EQ(dialog->findChild<CDP_Object_General *>(), nullptr) << "no generic page with a name";
    QStringList names;
    // The names are read from the list as shown, so the comparison covers their order as well as
    // their number.
    for (int i = 0; i < list->list()->topLevelItemCount(); ++i)
        names << list->list()->topLevelItem(i)->text(0);
    EXPECT_EQ(names,
        QStringList({ "Advanced", "Drag&Drop", "History", "Internet", "Load&Save", "Options", "Password",
            "Splitter", "Startup", "Viewer" }));
    EXPECT_FALSE(dialog->container()->isRowStripShown());
    EXPECT_FALSE(dialog->container()->isTabStripShown());
    // An option node of several rows shows the strips again.
    ASSERT_TRUE(showPage(ObjectType::InternetOptions, 1, 0));
    EXPECT_TRUE(dialog->container()->isRowStripShown());
    EXPECT_TRUE(dialog->container()->isTabStripShown());
}

// The Graphics Manager answers for the stores: a desktop just opened is
// unchanged, an edit of either store makes it changed (closing asks to
// save it), a save makes it unchanged again; the use counts that move with
// the bars and lists showing images change nothing.
TEST_F(OptionsProgram, TheStoresUnsavedChangesAreTheDesktopsToSave)
{
    const QString file = m_dir.file(QStringLiteral("Stores.zrd"));
    ASSERT_TRUE(app->SaveDesktopFile(file, true, false));
    CZR_Images *icons = dm->iconStore();
    CZR_BMPManager *bitmaps = dm->managers().bitmapManager();
    ASSERT_TRUE(icons && bitmaps);
    const struct
    {
        const char *name;
        std::function<bool()> edit;
    } edits[] = {
        { "an image group added",
            [&] { return icons->AddGroup(CGuid(1), QStringLiteral("Mine"), nullptr); } },
        { "a bitmap added",
            [&] {
                // A small picture of one colour, handed over as a 24-bit bitmap. Only the fact
                // that a bitmap was added matters here.
                QImage picture(8, 8, QImage::Format_RGB32);
                picture.fill(Qt::red);
                return bitmaps->AddBitmap(CGuid(1), pf::image::Dib::fromImage(picture, 24), nullptr);
            } },
    };
    for (const auto &e : edits) {
        SCOPED_TRACE(e.name);
        // Reopened for each edit, so that each starts from an unchanged desktop and the two stores
        // are tested apart from each other.
        ASSERT_TRUE(app->OpenDesktopFile(file, false, false, true, false));
        EXPECT_FALSE(dm->IsDesktopModified());
        const CGuid used = icons->GetGroupImage(nullptr, 0);
        ASSERT_NE(used, CGuid());
        ASSERT_GE(icons->AddIconRef(used), 0);
        // Each reference taken is given back, so the count ends where it began. The desktop is
        // then asked whether that coming and going has marked it as changed.
        icons->ReleaseIconRef(used);
        EXPECT_FALSE(dm->IsDesktopModified()) << "use counts";
        ASSERT_TRUE(e.edit());
        EXPECT_TRUE(dm->IsDesktopModified());
        ASSERT_TRUE(app->SaveDesktopFile({}, true, false));
        // The save has to clear the mark in the store that was edited, or the desktop would go on
        // asking to be saved.
        EXPECT_FALSE(dm->IsDesktopModified());
    }
}

// Each page shows its owner's value without marking the dialog, and one
// change with Apply reaches the owner at once.
TEST_F(OptionsProgram, EachPageLoadsFromItsOwnerAndApplyReachesIt)
{
    using S = CZRO_DesktopManagerBase;
    // The label width is shared by all panels and is not kept by this window, so it is noted here
    // and put back at the end.
    const int sectionWidth = CPanelTabRows::sectionLabelWidth();
    struct Row
    {
        const char *what;
        int node, row, tab, control;
        std::function<int()> owned;
        int change; // the control's new value (an index for a combo box)
    };
    // The splitter box shows the bar's width less 4: the 6 entered for the bar size makes a
    // BarWidth of 10. Hence the subtraction in that row, which lets the box and the owner be
    // compared as the same number.
    const Row rows[] = {
        { "bar size", ObjectType::SplitterOptions, 0, 0, 4382,
            [this] { return dm->splitterState().BarWidth - 4; }, 6 },
        { "margin", ObjectType::SplitterOptions, 0, 0, 4383, [this] { return dm->splitterState().MarginX; },
            0 },
        { "tab delay", ObjectType::DragDropOptions, 0, 0, 4421,
            [this] { return dm->baseSetting(S::TabSwitchDelay); }, 1200 },
        { "on the label", ObjectType::DragDropOptions, 0, 0, 4425,
            [this] { return (dm->baseSetting(S::TreeExpandFlags) & 4) ? 1 : 0; }, 1 },
        { "section text", ObjectType::AdvancedOptions, 0, 0, 4475,
            [] { return CPanelTabRows::sectionLabelWidth(); }, 40 },
        { "queue", ObjectType::AdvancedOptions, 0, 0, 4471, [this] { return dm->values().listViewQueueSize; },
            20 },
        { "most page tabs", ObjectType::InternetOptions, 1, 0, 6545,
            [this] { return dm->managers().pageOptions()->maxPageTabs; }, 20 },
        { "address bar tab", ObjectType::InternetOptions, 1, 1, 6721,
            [this] { return dm->managers().pageOptions()->newPageFromAddressBar; }, 0 },
        { "zoom", ObjectType::InternetOptions, 0, 2, 7012,
            [this] { return dm->baseSetting(S::WebZoomPercent); }, 150 },
        // The switches the link openers read.
        { "user command links in a pop-up", ObjectType::InternetOptions, 0, 1, 6954,
            [this] { return dm->values().pathSwitches[1]; }, 0 },
        { "external links in a pop-up", ObjectType::InternetOptions, 0, 1, 6957,
            [this] { return dm->values().pathSwitches[0]; }, 0 },
        { "preview delay", ObjectType::ViewerOptions, 2, 0, 4705,
            [this] { return dm->baseSetting(S::PreviewDelay); }, 250 },
        { "preview clearing", ObjectType::ViewerOptions, 2, 0, 4704,
            [this] { return dm->baseSetting(S::PreviewClearMode); }, 0 },
        { "middle click", ObjectType::InternetOptions, 1, 2, 6564,
            [this] { return dm->managers().pageOptions()->middleClickAction; }, 4 },
    };
    ASSERT_NE(openOptionsPage(), nullptr);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // Goes through showPage for each row, as neighbouring rows may lie on different nodes.
        // Every change was applied before, so leaving a node raises no question.
        CCtrlTab2DDlgPage *page = showPage(row.node, row.row, row.tab);
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(dialog->IsModified()) << "loading marks nothing";
        QWidget *control = page->findChild<QWidget *>(QString::number(row.control));
        ASSERT_NE(control, nullptr);
        // The control's class decides how it is read and changed. All three kinds give a number,
        // so the owner's value is compared in the same way for each.
        if (auto *spin = qobject_cast<QSpinBox *>(control)) {
            EXPECT_EQ(spin->value(), row.owned());
            spin->setValue(row.change);
        } else if (auto *box = qobject_cast<QCheckBox *>(control)) {
            EXPECT_EQ(box->isChecked() ? 1 : 0, row.owned());
            // A click can only turn the box round, so the row's new value has to be the opposite
            // of what the owner holds at the start.
            box->click();
        } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
            EXPECT_EQ(combo->currentIndex(), row.owned());
            combo->setCurrentIndex(row.change);
            // Sent by hand because setCurrentIndex does not send it, and the page may wait for a
            // user's choice.
            emit combo->activated(row.change);
        }
        EXPECT_TRUE(dialog->IsModified());
        EXPECT_NE(row.owned(), row.change) << "nothing reaches the owner before Apply";
        dialog->OnApply();
        EXPECT_EQ(row.owned(), row.change);
        EXPECT_FALSE(dialog->IsModified());
    }
    // Only the section width was changed by the table; the drawer width is passed as it is, since
    // the call sets both together.
    CZR_Panel::SetTabLabelWidths(CPanelTabRows::drawerLabelWidth(), sectionWidth);
}

TEST_F(OptionsProgram, TheSplitterSampleShowsAChangeAtOnceAndApplyReachesTheDesktopView)
{
    ASSERT_NE(openOptionsPage(), nullptr);
    auto *page = dynamic_cast<CDP_Options_Splitter *>(showPage(ObjectType::SplitterOptions, 0, 0));
    ASSERT_NE(page, nullptr);
    // The splitter on the screen, as distinct from splitterState(), which is the record kept for
    // the desktop file. Both are read at the end, since Apply has to reach the two of them.
    auto *live = dynamic_cast<SplitterState *>(dm->paneLayout().splitter());
    ASSERT_NE(live, nullptr);
    const int before = live->BarWidth;
    page->findChild<QSpinBox *>(QStringLiteral("4382"))->setValue(9);
    // The box counts without the 4 that belong to the bar, so 9 gives 13. Only the sample has it
    // yet; the splitter in use is tested next.
    EXPECT_EQ(page->sample()->BarWidth, 13) << "the sample follows at once";
    EXPECT_EQ(live->BarWidth, before);
    // A position the bar cannot take stays with the page only.
    auto *horizontal = page->findChild<QSpinBox *>(QStringLiteral("4384"));
    const int percent = page->sample()->PercentX;
    // The box would not let 150 through with its own limits. They are widened so that the value
    // reaches the sample, which has to refuse it.
    horizontal->setRange(0, 150);
    horizontal->setValue(150);
    EXPECT_EQ(page->sample()->PercentX, percent);
    page->findChild<QCheckBox *>(QStringLiteral("4401"))->click();
    dialog->accept();
    window = nullptr;
    EXPECT_EQ(live->BarWidth, 13);
    EXPECT_EQ(dm->splitterState().BarWidth, 13) << "the desktop file keeps it";
    EXPECT_EQ(live->CaptionIcons, 1);
    // The refused position must not reach the splitter in use either: it still has the percentage
    // from before.
    EXPECT_EQ(live->PercentX, percent);
}

TEST_F(OptionsProgram, ThePageTabPagesKeepTheSiteIconsWhileGreyedAndCancelLeavesTheOptions)
{
    ASSERT_NE(openOptionsPage(), nullptr);
    CCtrlTab2DDlgPage *page = showPage(ObjectType::InternetOptions, 1, 0);
    ASSERT_NE(page, nullptr);
    auto *icons = page->findChild<QCheckBox *>(QStringLiteral("6549"));
    auto *site = page->findChild<QCheckBox *>(QStringLiteral("6548"));
    ASSERT_TRUE(icons && site);
    // Both boxes have to be on at the start, or the greyed box could not show that it keeps its
    // mark.
    ASSERT_TRUE(icons->isChecked() && site->isChecked() && site->isEnabled());
    icons->click();
    EXPECT_FALSE(site->isEnabled());
    EXPECT_TRUE(site->isChecked());
    // Leaves without applying. The owner is read afterwards to see that the click on the first box
    // stayed with the page.
    dialog->reject();
    window = nullptr;
    EXPECT_EQ(dm->managers().pageOptions()->showPageIcons, 1);
}

// The mouse shortcuts page says what its four boxes are for above them.
TEST_F(OptionsProgram, TheMouseShortcutsPageExplainsItsBoxes)
{
    ASSERT_NE(openOptionsPage(), nullptr);
    CCtrlTab2DDlgPage *page = showPage(ObjectType::InternetOptions, 1, 2);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->findChild<QComboBox *>(QStringLiteral("6562")), nullptr);
    QStringList texts;
    // All labels of the page are collected, as the text's own label has no number to find it by.
    for (const QLabel *label : page->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("We have reserved four pre-defined shortcuts for Page Tab "
                                              "commands.  Please make your selections below.")))
        << texts.join(u'|').toStdString();
    // VR_SHOT_DIR=<dir> on a display with a window manager: the whole screen with the page shown.
    if (const QString shots = qEnvironmentVariable("VR_SHOT_DIR"); !shots.isEmpty()) {
        dialog->raise();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        QTest::qWait(400); // Fixed wait: the window manager's frame has no signal to wait for.
        QProcess::execute(QStringLiteral("import"),
            { QStringLiteral("-window"), QStringLiteral("root"),
                shots + QStringLiteral("/mouse-shortcuts.png") });
    }
    dialog->reject();
    window = nullptr;
}

namespace {

// Stands in for the removal of the user's traces, so closing the program in a test deletes nothing
// real. Cookies and cache are written down in the order they are asked for; the other removals
// just report success.
struct CloseTraces : ICleanupTraces
{
    QStringList done;
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
    bool removeCookies(const std::optional<QDateTime> &) override
    {
        done.append(QStringLiteral("cookies"));
        return true;
    }
    bool clearCache() override
    {
        done.append(QStringLiteral("cache"));
        return true;
    }
    bool clearHistory() override { return true; }
    std::optional<QByteArray> takeTypedAddresses() override { return QByteArray(); }
    bool restoreTypedAddresses(const QByteArray &) override { return true; }
    bool removeTypedAddresses(QString *) override { return true; }
};

// Stands in for the cleanup dialog. It keeps the text of the Cancel button it was given, one entry
// for each time it is shown, and returns answer; an empty answer means the cleanup is skipped.
struct CloseUi : ICleanupUi
{
    QStringList cancelTexts;
    std::optional<Choice> answer;
    std::optional<Choice> askCleanup(const Choice &, const QString &cancelText) override
    {
        cancelTexts.append(cancelText);
        return answer;
    }
};

} // namespace

// Closes the program with cookies and the cache chosen for the cleanup:
// what was removed and the Cancel texts the dialog was shown with.
std::pair<QStringList, QStringList> closeWithCleanup(
    CDesktopApp *app, CZRO_DesktopManager *dm, int confirm, bool skip)
{
    CloseTraces traces;
    CloseUi ui;
    ICleanupUi::Choice chosen;
    chosen.cookies = chosen.temporaryFiles = 1;
    // Without this the answer stays empty, which is how the dialog reports that the user chose to
    // skip.
    if (!skip)
        ui.answer = chosen;
    dm->wiring().setCleanupHost({ &traces, &ui, {} });
    // The same choice is stored as the setting, so with confirm at 0 the cleanup has something to
    // remove without asking.
    dm->managers().internetCleanup()->SetSettings(chosen, confirm);
    // This is the part of closing that runs the cleanup. The app itself stays, so TearDown can
    // close it in the usual way.
    EXPECT_TRUE(app->PrepareToClose(true));
    // The host points to two locals of this function. It is taken out before they go, since
    // TearDown closes the program once more.
    dm->wiring().setCleanupHost({});
    return { traces.done, ui.cancelTexts };
}

TEST_F(OptionsProgram, ClosingWithoutConfirmRemovesWhatWasChosenWithoutAQuestion)
{
    const auto [done, dialogs] = closeWithCleanup(app.get(), dm, 0, false);
    // The order is part of the comparison: cookies are removed before the cache.
    EXPECT_EQ(done, QStringList({ "cookies", "cache" }));
    EXPECT_TRUE(dialogs.isEmpty());
}

TEST_F(OptionsProgram, ClosingAsksAndSkipCleanupRemovesNothing)
{
    const auto [done, dialogs] = closeWithCleanup(app.get(), dm, 1, true);
    EXPECT_TRUE(done.isEmpty());
    EXPECT_EQ(dialogs, QStringList { QStringLiteral("&Skip Cleanup") });
}

TEST_F(OptionsProgram, ClosingAsksAndDoCleanupRemovesWhatWasChosen)
{
    const auto [done, dialogs] = closeWithCleanup(app.get(), dm, 1, false);
    EXPECT_EQ(done, QStringList({ "cookies", "cache" }));
    // Only the number is tested here: the dialog was shown once, and what was removed came from
    // its answer.
    EXPECT_EQ(dialogs.size(), 1);
}

namespace {

QString httpHandler()
{
    // The desktop's own tool is asked, so this is the handler other programs would get. Its output
    // ends with a line break, which is trimmed so that results can be compared.
    QByteArray out;
    vrtest::runTool(QStringLiteral("xdg-mime"),
        { QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/http") },
        &out);
    return QString::fromUtf8(out).trimmed();
}

} // namespace

TEST_F(OptionsProgram, TheDefaultBrowserPageRegistersOnlyOnApply)
{
    const QString before = httpHandler();
    // The cancelled run has to come first: it compares with the handler from before the test,
    // which the applied run then changes.
    for (bool apply : { false, true }) {
        SCOPED_TRACE(apply ? "apply" : "cancel");
        ASSERT_NE(openOptionsPage(), nullptr);
        auto *page = showNode<CDP_Options_DefaultBrowser>(ObjectType::InternetOptions);
        ASSERT_NE(page, nullptr);
        auto *http = page->findChild<QCheckBox *>(QStringLiteral("6976"));
        ASSERT_NE(http, nullptr);
        // In the second run this also shows that the tick of the cancelled run was not kept.
        EXPECT_FALSE(http->isChecked());
        http->click();
        apply ? dialog->accept() : dialog->reject();
        window = nullptr;
        if (!apply) {
            EXPECT_EQ(httpHandler(), before) << "a cancelled page registers nothing";
        }
    }
    EXPECT_NE(httpHandler(), before);
    EXPECT_TRUE(httpHandler().endsWith(QLatin1String(".desktop"))) << httpHandler().toStdString();
}

// Every control of the four browser pages, the page-tab settings and
// new-tab pages, and the other option pages listed explains itself in a
// tooltip of its own (no two controls share a text).
TEST_F(OptionsProgram, TheBrowserPagesShowATooltipOnEveryControl)
{
    // Pages are given as node, row and tab, each with the numbers of its controls; the first
    // number of a list is also the one pictured with its tip.
    constexpr int internet = ObjectType::InternetOptions;
    const struct
    {
        int node;
        int row, tab;
        std::vector<int> controls;
    } pages[] = {
        { internet, 0, 0, { 6972, 6973, 6975, 6976, 6977, 6974 } },
        { internet, 0, 1, { 6954, 6955, 6956, 6957 } },
        { internet, 0, 2, { 7011 } },
        { internet, 1, 0, { 6547, 6543, 6549, 6548, 6545, 6550, 6551, 6552, 6553 } },
        { internet, 1, 1, { 6721, 6723, 6726, 6727, 6722, 6724, 6725, 6729 } },
        { ObjectType::HistoryOptions, 0, 0, { 4846, 4842 } },
        { ObjectType::ViewerOptions, 2, 0, { 4710, 4705, 4706, 4701, 4702, 4703, 4704, 4712 } },
        { internet, 2, 0, { 6602, 6604, 6605, 6606, 6607, 6608, 6609, 6611 } },
        { ObjectType::SplitterOptions, 0, 0, { 4381, 4382, 4383, 4384, 4385, 4401, 4402, 4403 } },
        { ObjectType::DragDropOptions, 0, 0, { 4421, 4422, 4423, 4424, 4425, 4429, 4430 } },
    };
    ASSERT_NE(openOptionsPage(), nullptr);
    // Kept over all pages and not begun anew for each, so a text used on two different pages is
    // found as well.
    QSet<QString> seen;
    for (const auto &p : pages) {
        CCtrlTab2DDlgPage *page = showPage(p.node, p.row, p.tab);
        ASSERT_NE(page, nullptr) << p.row << p.tab;
        for (const int id : p.controls) {
            auto *control = page->findChild<QWidget *>(QString::number(id));
            ASSERT_NE(control, nullptr) << id;
            EXPECT_FALSE(control->toolTip().isEmpty()) << id;
            EXPECT_FALSE(seen.contains(control->toolTip())) << id;
            seen.insert(control->toolTip());
        }
        // VR_SHOT_DIR=<dir> on a display with a window manager: each page
        // with its first control's tip up.
        if (const QString shots = qEnvironmentVariable("VR_SHOT_DIR"); !shots.isEmpty()) {
            auto *first = page->findChild<QWidget *>(QString::number(p.controls.front()));
            dialog->raise();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
            QToolTip::showText(first->mapToGlobal(first->rect().center()), first->toolTip(), first);
            EXPECT_TRUE(vrtest::waitUntil([] { return QToolTip::isVisible(); }, 3000));
            // The window manager's frame is there once the frame reaches past the client area.
            vrtest::waitUntil([&] { return dialog->frameGeometry() != dialog->geometry(); }, 3000);
            // The shown page drawn before the screen is read.
            vrtest::waitUntil([&] { return page->isVisible(); }, 3000);
            dialog->repaint();
            QCoreApplication::processEvents();
            QProcess::execute(QStringLiteral("import"),
                { QStringLiteral("-window"), QStringLiteral("root"),
                    shots + QStringLiteral("/browser-tips-%1-%2-%3.png").arg(p.node).arg(p.row).arg(p.tab) });
            QToolTip::hideText();
        }
    }
}

TEST_F(OptionsProgram, CancelLeavesTheProgramAsItWas)
{
    CDP_Options_Desktop *page = openOptionsPage();
    ASSERT_NE(page, nullptr);
    // The item is toggled but not applied, and reject has to drop it. The switch is then read from
    // the program itself.
    toggle(page, deleteSectionItem);
    dialog->reject();
    window = nullptr;
    EXPECT_EQ(dm->states().optionsOwners()->programSwitch(2), 1);
}

// Every group row of the options tree shows its group's picture: groups
// that share a bitmap share the picture, others differ.
TEST_F(OptionsProgram, TheOptionGroupsShowTheirPictures)
{
    CDP_Options_Desktop *page = openOptionsPage();
    ASSERT_NE(page, nullptr);
    auto *tree = page->findChild<QTreeWidget *>(QStringLiteral("4441"));
    ASSERT_NE(tree, nullptr);
    std::map<QString, QImage> pictures;
    int groups = 0;
    // Walks the whole tree at every depth. Rows with the id 0 are the groups; those with another
    // id are single options and are passed over.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->data(0, CDP_Options_Desktop::idRole).toUInt() != 0)
            continue;
        ++groups;
        // Turned into an image of a fixed size, since images can be compared by their pixels and
        // icons cannot.
        const QImage picture = (*it)->icon(0).pixmap(16, 16).toImage();
        EXPECT_FALSE(picture.isNull()) << (*it)->text(0).toStdString();
        pictures.emplace((*it)->text(0), picture);
    }
    // Without a single group the loop would have tested nothing and still passed.
    ASSERT_GT(groups, 0);
    const struct
    {
        const char *first, *second;
        bool same;
    } pairs[] = {
        { " Panel #1 ", " Panel #2 ", true },
        { "Dialogs", "Desktop Options", false },
        { "Folder Search Order", "Miscellaneous", false },
        { "Confirmation Dialogs", "Warning Dialogs", false },
    };
    for (const auto &pair : pairs) {
        // The names are looked up exactly as the tree shows them, including the blanks around the
        // two panel names.
        const auto a = pictures.find(QString::fromUtf8(pair.first));
        const auto b = pictures.find(QString::fromUtf8(pair.second));
        ASSERT_NE(a, pictures.end()) << pair.first;
        ASSERT_NE(b, pictures.end()) << pair.second;
        EXPECT_EQ(a->second == b->second, pair.same) << pair.first << " / " << pair.second;
    }
}

TEST_F(OptionsProgram, RestoreDefaultsAsksAndARadioItemCannotBeUnchecked)
{
    // "Switch immediately to new Drawer" off, as its default has it.
    newObjectOptions().selectNewDrawer = false;
    CDP_Options_Desktop *page = openOptionsPage();
    ASSERT_NE(page, nullptr);
    // Turned on first, so that the defaults have something to change back.
    toggle(page, 28);
    ASSERT_EQ(page->itemOf(28)->checkState(0), Qt::Checked);
    answer = [](const ModalRequest &) { return IDNO; };
    // The answer is No, so the toggled item has to stay as it is; the same click with Yes then
    // puts it back to off.
    page->findChild<QPushButton *>(QStringLiteral("4442"))->click();
    EXPECT_EQ(page->itemOf(28)->checkState(0), Qt::Checked);
    answer = [](const ModalRequest &) { return IDYES; };
    page->findChild<QPushButton *>(QStringLiteral("4442"))->click();
    EXPECT_EQ(page->itemOf(28)->checkState(0), Qt::Unchecked);
    // The address bar's radio pair: unchecking the chosen one keeps it.
    QTreeWidgetItem *always = page->itemOf(56);
    ASSERT_NE(always, nullptr);
    ASSERT_EQ(always->checkState(0), Qt::Checked);
    // A radio item can only be given up by choosing the other one, so the page sets the mark
    // again. Choosing item 55 then clears this one.
    always->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(always->checkState(0), Qt::Checked);
    page->itemOf(55)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(always->checkState(0), Qt::Unchecked);
    // These options belong to the program and not to the desktop, so the value from before the
    // test is put back.
    newObjectOptions().selectNewDrawer = true;
}

TEST_F(OptionsProgram, Shots)
{
    const QByteArray shots = qgetenv("VR_SHOTS");
    if (shots.isEmpty())
        GTEST_SKIP() << "VR_SHOTS not set";
    CDP_Options_Desktop *page = openOptionsPage();
    ASSERT_NE(page, nullptr);
    // The first group is taken in case none is called Dialogs, so the pointer is valid in any
    // event for the calls below.
    QTreeWidgetItem *dialogs = page->tree()->topLevelItem(0);
    for (int i = 0; i < page->tree()->topLevelItemCount(); ++i)
        if (page->tree()->topLevelItem(i)->text(0) == QLatin1String("Dialogs"))
            dialogs = page->tree()->topLevelItem(i);
    dialogs->setExpanded(true);
    // A group without children has no first child to open, so the inner step is left out for it.
    if (dialogs->childCount() > 0) {
        dialogs->child(0)->setExpanded(true);
        page->tree()->setCurrentItem(dialogs->child(0)->child(0));
    }
    QTest::qWait(500); // painted and framed by the window manager for the shot
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QString::fromLocal8Bit(shots) + QStringLiteral("/options-tree.png"));
    // Each picture is named after its page. The node's type code, row and tab are those showPage
    // takes.
    const std::tuple<int, int, int, const char *> pages[] = {
        { ObjectType::SplitterOptions, 0, 0, "options-splitter" },
        { ObjectType::DragDropOptions, 0, 0, "options-switching" },
        { ObjectType::AdvancedOptions, 0, 0, "options-advanced" },
        { ObjectType::ViewerOptions, 0, 0, "options-viewer-order" },
        { ObjectType::ViewerOptions, 1, 0, "options-extensions" },
        { ObjectType::ViewerOptions, 2, 0, "options-panel-previewer" },
        { ObjectType::InternetOptions, 0, 1, "options-popups" },
        { ObjectType::InternetOptions, 0, 2, "options-zoom" },
        { ObjectType::InternetOptions, 1, 0, "options-page-tabs" },
        { ObjectType::InternetOptions, 1, 1, "options-new-tabs" },
        { ObjectType::InternetOptions, 1, 2, "options-tab-mouse" },
    };
    for (const auto &[type, row, tab, name] : pages) {
        ASSERT_NE(showPage(type, row, tab), nullptr) << name;
        paintNow(); // painted for the shot
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QString::fromLocal8Bit(shots) + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
    }
    // The options tree's root: its list of the ten nodes.
    window->SelectObject(dm->managers().desktopSettings(), false);
    // showPage works on option nodes and cannot reach their root, so the same waiting is written
    // out here for the list page.
    ASSERT_TRUE(vrtest::waitUntil(
        [&] {
            auto *list = dialog->findChild<CDP_Object_ChildList *>();
            return list && list->isVisible() && !window->selectionTimer()->isActive();
        },
        3000));
    paintNow(); // painted for the shot
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QString::fromLocal8Bit(shots) + QStringLiteral("/options-desktop-settings.png"));
}

namespace {

// Grabs the screen once the "Internet Cleanup" window shows, inside the run.
class ShotOnShow : public QObject
{
public:
    explicit ShotOnShow(QString path)
        : m_path(std::move(path))
    {
    }
    bool taken = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The flag is set at once, so a second show event does not start a second picture. The
        // dialog is known by its object name, 423.
        if (!taken && event->type() == QEvent::Show && watched->objectName() == QLatin1String("423")) {
            taken = true;
            // Put off to the event loop, as the window is not drawn yet while its show event is
            // being delivered. The path is copied, so the call does not need this object.
            QTimer::singleShot(0, [path = m_path] {
                QTest::qWait(400); // painted and framed by the window manager for the shot
                QGuiApplication::primaryScreen()->grabWindow(0).save(path);
            });
        }
        // The event is only watched: true would keep it from the window it is meant for.
        return false;
    }

private:
    QString m_path;
};

} // namespace

TEST_F(OptionsProgram, CleanupShots)
{
    const QByteArray shots = qgetenv("VR_SHOTS");
    if (shots.isEmpty())
        GTEST_SKIP() << "VR_SHOTS not set";
    // The dialogs really show.
    scope.reset();
    ICleanupUi::Choice choice;
    choice.cookies = choice.temporaryFiles = 1;
    dm->managers().internetCleanup()->SetSettings(choice, 1);
    // Started before the command, which does not return until its dialogs are closed. The timer
    // goes off inside the first dialog, takes its picture and presses its OK, so that the next one
    // can appear.
    QTimer::singleShot(800, [shots] {
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QString::fromLocal8Bit(shots) + QStringLiteral("/cleanup-system.png"));
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String("27124"))
                if (auto *ok = w->findChild<QPushButton *>(QStringLiteral("1")))
                    ok->click();
    });
    ShotOnShow shot(QString::fromLocal8Bit(shots) + QStringLiteral("/internet-cleanup.png"));
    // Set on the application, because the dialog to watch for does not exist yet and is made
    // during the command.
    qApp->installEventFilter(&shot);
    frame->OnCommand(32857, 0);
    // The filter is a local object, so it is taken off the application before it goes out of
    // scope.
    qApp->removeEventFilter(&shot);
    // Only shows that the second dialog came up and its picture was started; the file itself is
    // not looked at.
    EXPECT_TRUE(shot.taken);
}
