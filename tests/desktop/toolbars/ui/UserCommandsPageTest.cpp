// The User Commands page driven by its control ids: the rows follow the
// user tools, edits go into the selected tool at once, the drop-down box
// only stays on for a folder, a name of blanks brings the old name back,
// a new row left unnamed goes away without a tool, New, Delete and the
// moves change the tools, and Clear Command Line frees the command.

#include "tests/support/GTestQt.h"
#include "tests/support/TestDesktopServices.h"

#include "desktop/content/ContentServices.h"
#include "desktop/content/ZR_PathResolver.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/objects/DesktopServices.h"
#include "desktop/pidl/PidlHelpers.h"
#include "desktop/toolbars/QXHUserTool.h"
#include "desktop/toolbars/ToolbarPageMakers.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "desktop/toolbars/ui/UserCommandsPage.h"
#include "platform/shell/SpecialFolders.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/bars/BarKit.h"
#include "strings/VrToolbars.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace pf::ui;

namespace {

using Services = TestDesktopServices;

class UserCommandsPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(bitmaps.CreateDefaultBitmap());
        CZR_BMPManager::setCurrentStore(&bitmaps);
        manager = std::make_unique<CZRO_ToolbarManager>(services);
        tools()->removeAll();
        // No questions: a deletion goes ahead.
        savedUi = CToolbarHooks::userCommandUi();
        CToolbarHooks::setUserCommandUi({});
        file = dir.filePath(QStringLiteral("notes.txt"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        folderTool = addTool(QStringLiteral("Folder"), dir.path());
        fileTool = addTool(QStringLiteral("File"), file);
        RegisterUserCommandsPage();
        page.reset(MakeToolbarPage(614, manager.get()));
        ASSERT_NE(page, nullptr);
        host.resize(500, 400);
        ASSERT_TRUE(page->ActivatePage(&host, nullptr));
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        list = findControl<CCtrlUserCommandList>(&host, 4981);
        commandLine = findControl<QLineEdit>(&host, 4982);
        dropDown = findControl<QCheckBox>(&host, 4988);
        arguments = findControl<QLineEdit>(&host, 4984);
        ASSERT_TRUE(list && commandLine && dropDown && arguments);
    }
    void TearDown() override
    {
        page.reset();
        tools()->removeAll();
        CToolbarHooks::setUserCommandUi(savedUi);
        manager.reset();
        CZR_BMPManager::setCurrentStore(nullptr);
    }
    static UserToolsManager *tools() { return BarKit::instance().userTools(); }
    CQXHUserTool *addTool(const QString &label, const QString &command)
    {
        auto *tool = dynamic_cast<CQXHUserTool *>(tools()->createNewTool());
        EXPECT_NE(tool, nullptr);
        tool->m_strLabel = label;
        tool->SetCommand(command, false);
        return tool;
    }
    void click(int id)
    {
        auto *button = findControl<QToolButton>(&host, id);
        ASSERT_NE(button, nullptr) << id;
        ASSERT_TRUE(button->isEnabled()) << id;
        button->click();
        QApplication::processEvents();
    }
    // Types a name into the open in-place editor and ends it with Enter.
    void nameInPlace(const QString &name)
    {
        QApplication::processEvents();
        auto *editor = list->viewport()->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        if (name.isEmpty())
            QTest::keyClick(editor, Qt::Key_Delete);
        else
            QTest::keyClicks(editor, name);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        QApplication::processEvents();
    }

    QTemporaryDir dir;
    QString file;
    CZRO_ToolbarManager::UserCommandUi savedUi;
    CZR_BMPManager bitmaps { vrtest::unpromptedServices() };
    Services services;
    std::unique_ptr<CZRO_ToolbarManager> manager;
    CQXHUserTool *folderTool = nullptr;
    CQXHUserTool *fileTool = nullptr;
    QWidget host;
    std::unique_ptr<CCtrlTab2DDlgPage> page;
    CCtrlUserCommandList *list = nullptr;
    QLineEdit *commandLine = nullptr;
    QCheckBox *dropDown = nullptr;
    QLineEdit *arguments = nullptr;
};

} // namespace

TEST(ToolbarPageMakers, UnknownTemplateMakesNoPage)
{
    EXPECT_EQ(MakeToolbarPage(99999, nullptr), nullptr);
}

TEST_F(UserCommandsPageTest, RowsFollowTheToolsAndShowTheSelectedOne)
{
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Folder"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("File"));
    list->setCurrentRow(1);
    EXPECT_EQ(commandLine->text(), file);
    EXPECT_TRUE(commandLine->isEnabled());
    arguments->setFocus();
    QTest::keyClicks(arguments, QStringLiteral("-v"));
    EXPECT_EQ(fileTool->m_strArguments, QStringLiteral("-v"));
}

TEST_F(UserCommandsPageTest, DropDownBoxStaysOnlyForAFolder)
{
    list->setCurrentRow(1);
    EXPECT_FALSE(dropDown->isEnabled());
    list->setCurrentRow(0);
    ASSERT_TRUE(dropDown->isEnabled());
    dropDown->click();
    EXPECT_TRUE(folderTool->m_bDropDown);
    // A folder is held as an item: its command line is read-only until
    // cleared; cleared, the tool is no folder and the box goes off at once.
    EXPECT_TRUE(commandLine->isReadOnly());
    auto *clear = page->findChild<QAction *>(QString::number(IDS_UC_CLEAR_COMMAND_LINE));
    ASSERT_NE(clear, nullptr);
    clear->trigger();
    EXPECT_FALSE(folderTool->m_bDropDown);
    EXPECT_FALSE(dropDown->isChecked());
    EXPECT_FALSE(dropDown->isEnabled());
    commandLine->setFocus();
    QTest::keyClicks(commandLine, file);
    EXPECT_EQ(folderTool->GetCommand(), file);
    EXPECT_FALSE(dropDown->isEnabled());
    EXPECT_FALSE(folderTool->m_bDropDown);
    // Typed back to the folder, char by char: the text follows every key
    // and the box may go on again; leaving the line makes the folder an
    // item shown read-only.
    commandLine->selectAll();
    QTest::keyClicks(commandLine, dir.path());
    EXPECT_EQ(folderTool->GetCommand(), dir.path());
    EXPECT_TRUE(dropDown->isEnabled());
    EXPECT_FALSE(dropDown->isChecked());
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(commandLine, &out);
    EXPECT_TRUE(folderTool->GetCommand().isEmpty());
    EXPECT_FALSE(folderTool->itemList().isNull());
    EXPECT_TRUE(commandLine->isReadOnly());
    EXPECT_EQ(commandLine->text(), folderTool->GetOpenText());
}

TEST_F(UserCommandsPageTest, NameOfBlanksBringsTheOldNameBack)
{
    list->setCurrentRow(1);
    list->setFocus();
    list->editItem(list->item(1));
    nameInPlace(QStringLiteral("   "));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("File"));
    EXPECT_EQ(fileTool->m_strLabel, QStringLiteral("File"));
    list->editItem(list->item(1));
    nameInPlace(QStringLiteral("Notes"));
    EXPECT_EQ(fileTool->m_strLabel, QStringLiteral("Notes"));
    // A leading blank is the user's: it stays.
    list->editItem(list->item(1));
    nameInPlace(QStringLiteral(" Notes"));
    EXPECT_EQ(fileTool->m_strLabel, QStringLiteral(" Notes"));
}

TEST_F(UserCommandsPageTest, FailedCheckKeepsTheSelectionAndTheFocusOnTheCommandLine)
{
    // The user answers that the command is to be corrected.
    const bool savedWarn = CZRO_ToolbarManager::s_bWarnIncorrectUserCommand;
    CZRO_ToolbarManager::s_bWarnIncorrectUserCommand = true;
    services.recorder.answer(IDS_USER_COMMAND_INCORRECT, IDYES);
    list->setCurrentRow(1);
    commandLine->setFocus();
    commandLine->selectAll();
    QTest::keyClicks(commandLine, dir.filePath(QStringLiteral("missing")));
    list->setCurrentRow(0);
    EXPECT_EQ(services.recorder.textIds(), QList<int> { IDS_USER_COMMAND_INCORRECT });
    EXPECT_EQ(services.recorder.last().dialogId, 335);
    EXPECT_EQ(list->currentRow(), 1) << "the selection stays on the row being corrected";
    EXPECT_EQ(static_cast<CDP_Toolbars_UserCommands *>(page.get())->currentTool(), fileTool);
    page->OnKickIdle();
    EXPECT_TRUE(commandLine->hasFocus());
    EXPECT_FALSE(page->CanDeactivate()) << "the page is not left either";
    CZRO_ToolbarManager::s_bWarnIncorrectUserCommand = savedWarn;
}

TEST_F(UserCommandsPageTest, UnnamedNewRowGoesAwayWithoutATool)
{
    click(CCtrlUserCommandList::idNew);
    EXPECT_EQ(list->count(), 3);
    nameInPlace(QString());
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(tools()->tools().size(), 2u);
    click(CCtrlUserCommandList::idNew);
    nameInPlace(QStringLiteral("Third"));
    ASSERT_EQ(list->count(), 3);
    ASSERT_EQ(tools()->tools().size(), 3u);
    EXPECT_EQ(tools()->tools()[2]->m_strLabel, QStringLiteral("Third"));
    EXPECT_EQ(list->item(2)->data(Qt::UserRole).toUInt(), tools()->tools()[2]->m_uiCmdId);
    EXPECT_EQ(list->currentRow(), 2);
}

TEST_F(UserCommandsPageTest, MovesAndDeleteChangeTheTools)
{
    list->setCurrentRow(0);
    click(CCtrlUserCommandList::idMoveDown);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Folder"));
    EXPECT_EQ(tools()->tools()[1].get(), folderTool);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_FALSE(findControl<QToolButton>(&host, CCtrlUserCommandList::idMoveDown)->isEnabled());
    click(CCtrlUserCommandList::idMoveUp);
    EXPECT_EQ(tools()->tools()[0].get(), folderTool);
    // The delete is confirmed in the program's question box.
    services.recorder.answer(IDS_DELETE_USER_COMMAND, IDYES);
    click(CCtrlUserCommandList::idDelete);
    EXPECT_EQ(services.recorder.textIds(), QList<int> { IDS_DELETE_USER_COMMAND });
    EXPECT_EQ(list->count(), 1);
    ASSERT_EQ(tools()->tools().size(), 1u);
    EXPECT_EQ(tools()->tools()[0].get(), fileTool);
}

TEST_F(UserCommandsPageTest, ClearCommandLineFreesTheCommand)
{
    CQXHUserTool *item = addTool(QStringLiteral("Item"), QString());
    item->SetItem(PidlFromPath(dir.path()).data(), false);
    page.reset(MakeToolbarPage(614, manager.get()));
    ASSERT_TRUE(page->ActivatePage(&host, nullptr));
    list = findControl<CCtrlUserCommandList>(&host, 4981);
    commandLine = findControl<QLineEdit>(&host, 4982);
    ASSERT_TRUE(list && commandLine);
    list->setCurrentRow(2);
    auto *clear = page->findChild<QAction *>(QString::number(IDS_UC_CLEAR_COMMAND_LINE));
    ASSERT_NE(clear, nullptr);
    clear->trigger();
    EXPECT_TRUE(commandLine->text().isEmpty());
    EXPECT_FALSE(commandLine->isReadOnly());
    EXPECT_TRUE(item->itemList().isNull());
    EXPECT_TRUE(item->GetCommand().isEmpty());
}

TEST_F(UserCommandsPageTest, LeavingTheCommandLineShowsThePlaceholderFormTheToolKeeps)
{
    const ContentServices saved = contentServices();
    contentServices().desktopLoading = [] { return false; };
    const QString docs = pf::shell::specialFolderPath(5, true);
    ASSERT_FALSE(docs.isEmpty());
    QDir().mkpath(docs);
    GetPathResolver()->InitFolderTable();
    const QString typed = docs + QStringLiteral("/none.txt");
    QString contracted;
    ASSERT_EQ(GetPathResolver()->ExpandPath(typed, &contracted, 2048), pf::S_OK);
    ASSERT_TRUE(contracted.startsWith(QLatin1Char('%'))) << qPrintable(contracted);

    list->setCurrentRow(1);
    commandLine->setFocus();
    commandLine->selectAll();
    QTest::keyClicks(commandLine, typed);
    // While typing the text stays as typed.
    EXPECT_EQ(fileTool->GetCommand(), typed);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(commandLine, &out);
    EXPECT_EQ(fileTool->GetCommand(), contracted);
    EXPECT_EQ(commandLine->text(), contracted);
    contentServices() = saved;
}

// Select File offers the programs the tool manager's filter names, and the
// chosen file becomes the command line.
TEST_F(UserCommandsPageTest, SelectFileOffersTheToolManagersFilter)
{
    tools()->fileFilter = QStringLiteral("Executable (*.exe)|*.exe|All Files (*.*)|*.*||");
    list->setCurrentRow(1);
    QStringList offered;
    const ModalResponderScope scope([&](const ModalRequest &r) {
        auto *dialog = qobject_cast<QFileDialog *>(r.dialog);
        if (!dialog)
            return 0;
        offered = dialog->nameFilters();
        dialog->selectFile(file);
        return int(QDialog::Accepted);
    });
    auto *select = page->findChild<QAction *>(QString::number(IDS_UC_SELECT_FILE));
    ASSERT_NE(select, nullptr);
    select->trigger();
    EXPECT_EQ(
        offered, (QStringList { QStringLiteral("Executable (*.exe)"), QStringLiteral("All Files (*)") }));
    EXPECT_EQ(commandLine->text(), file);
    tools()->fileFilter.clear();
}
