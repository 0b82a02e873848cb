// The Export/Import Manager's template list pages and the template
// properties dialog: rows with their "%4d" positions, New, Modify, Delete
// (the row that takes the selection and the renumbering), Create copy,
// moves at the ends, keys only while the list has the focus, the pages in
// the Desktop Management window's dialog, and the dialog's name checks.
// VR_SHOT_DIR=<dir> saves a picture of the export page and the dialog.

#include "desktop/exchange/ui/TemplateListPages.h"
#include "desktop/controls/CtrlImageListBox.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"
#include "platform/ui/ModalResponder.h"
#include "tests/support/TestDesktopServices.h"
#include "tests/support/WaitFor.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the export template list page and compares what it shows with what the manager stores.
// SetUp puts four templates into a real manager, replaces the settings sheet with a callback and
// hosts the page in a plain window; tests then select rows and send commands or keys. Message
// boxes are answered by the recorder in services, which also keeps what was asked. Command tests
// check both the list's columns and the manager, since the two have to stay in step. The later
// tests need no list page and build their own manager.
class TemplateLists : public ::testing::Test
{
protected:
    // The answers are registered before a command can ask, so Delete and the desktop mismatch
    // question go through without a user. The sheet callback is installed before the page is
    // activated.
    void SetUp() override
    {
        for (const char *name : { "Office", "Home", "Travel", "Archive" }) {
            CExportTemplate t;
            t.AttachToManager(nullptr);
            t.SetName(QString::fromLatin1(name));
            t.SetComment(QStringLiteral("about ") + QString::fromLatin1(name));
            manager.AppendExportTemplate(t);
        }
        services.recorder.answer(QStringLiteral("remove an export Template"), pf::ui::IDYES);
        services.recorder.answer(QStringLiteral("does not reflect current desktop"), pf::ui::IDYES);
        // The settings sheet: a new template gets a name, a modified one
        // another comment.
        CZRO_ExportImportManager::Sheets sheets;
        // Records the title before looking at acceptSheet, so a cancelled sheet leaves its title
        // in the list too. Index -1 marks a new template, which needs a name; another index keeps
        // the name and changes only the comment, so the edit can be seen in column 2.
        sheets.exportSettings = [this](CZRO_ExportImportManager &m, int index, const QString &title) {
            titles << title;
            if (!acceptSheet)
                return false;
            m.workingExportTemplate().SetName(
                index == -1 ? QStringLiteral("New one") : m.workingExportTemplate().GetName());
            m.workingExportTemplate().SetComment(QStringLiteral("edited"));
            return true;
        };
        manager.setSheets(sheets);
        page.m_pManager = &manager;
        page.m_strTitle = QStringLiteral("Export Templates");
        host.resize(520, 300);
        ASSERT_TRUE(page.ActivatePage(&host, nullptr));
        // The management window's tab control gives a page its whole area.
        page.setGeometry(host.rect());
        host.show();
    }
    // The callback holds this fixture, so the manager lets go of it before the members are
    // destroyed.
    void TearDown() override { manager.setSheets({}); }

    // The text of one column from top to bottom: 0 the position, 1 the name, 2 the comment.
    QStringList column(int c) const
    {
        QStringList texts;
        for (int i = 0; i < page.list()->topLevelItemCount(); ++i)
            texts << page.list()->topLevelItem(i)->text(c);
        return texts;
    }
    // The order as the manager stores it, to be compared with column(1), which is what the page
    // shows.
    QStringList names() const
    {
        QStringList n;
        for (int i = 0; i < manager.exportTemplateCount(); ++i)
            n << manager.exportTemplateAt(i)->GetName();
        return n;
    }
    // Clears first, so exactly one row is selected afterwards whatever the command before it left.
    void select(int row)
    {
        page.list()->clearSelection();
        page.list()->topLevelItem(row)->setSelected(true);
    }
    // Gives -1 both for no selection and for several rows, so a row number means that this row
    // alone is selected.
    int selected() const
    {
        const auto items = page.list()->selectedItems();
        return items.size() == 1 ? page.list()->indexOfTopLevelItem(items.first()) : -1;
    }

    TestDesktopServices services;
    CZRO_ExportImportManager manager { services };
    // Declared before page, so page is destroyed first. A QWidget deletes the children it still
    // has, which must not happen to a member.
    QWidget host;
    CDP_ExportTemplateList page { false };
    QStringList titles;
    // Set to false to act as Cancel in the settings sheet.
    bool acceptSheet = true;
};

} // namespace

TEST_F(TemplateLists, RowsShowTheStoredOrderWithTheirPositions)
{
    EXPECT_EQ(column(0), QStringList({ "   1", "   2", "   3", "   4" }));
    EXPECT_EQ(column(1), QStringList({ "Office", "Home", "Travel", "Archive" }));
    EXPECT_EQ(column(2).first(), QStringLiteral("about Office"));
    EXPECT_EQ(selected(), -1) << "no row selected";
    EXPECT_TRUE(page.findChild<QLabel *>(QStringLiteral("1229"))->isVisibleTo(&page));
    if (const QByteArray dir = qgetenv("VR_SHOT_DIR"); !dir.isEmpty())
        host.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/export-templates.png"));
}

TEST_F(TemplateLists, DeleteRenumbersAndSelectsTheNeighbour)
{
    struct Case
    {
        int row;
        QStringList namesAfter;
        int selectedAfter;
    };
    // Each case works on the list the one before left. Deleting row 1 (Home) moves Travel up into
    // row 1, which is selected; deleting row 2 (Archive), then the last, falls back to row 1.
    // Deleting the only row leaves no selection.
    const Case cases[] = {
        { 1, { "Office", "Travel", "Archive" }, 1 },
        { 2, { "Office", "Travel" }, 1 },
        { 0, { "Travel" }, 0 },
        { 0, {}, -1 },
    };
    for (const Case &c : cases) {
        select(c.row);
        page.OnTemplateCommand(CDP_TemplateList::ID_DELETE);
        EXPECT_EQ(names(), c.namesAfter);
        EXPECT_EQ(column(1), c.namesAfter);
        QStringList positions;
        // The positions are built from the remaining count, so a gap left by the deleted row would
        // fail here.
        for (int i = 1; i <= c.namesAfter.size(); ++i)
            positions << QString::asprintf("%4d", i);
        EXPECT_EQ(column(0), positions);
        EXPECT_EQ(selected(), c.selectedAfter) << c.row;
    }
    // Nothing selected: nothing deleted, nothing asked.
    const int asked = int(services.recorder.asked.size());
    page.OnTemplateCommand(CDP_TemplateList::ID_DELETE);
    EXPECT_EQ(services.recorder.asked.size(), asked);
}

TEST_F(TemplateLists, NewModifyCopyAndCancelledSheets)
{
    // The new template goes to the end of the four, so it is row 4 with position 5, and it takes
    // the selection.
    page.OnTemplateCommand(CDP_TemplateList::ID_NEW);
    EXPECT_EQ(column(1).last(), QStringLiteral("New one"));
    EXPECT_EQ(column(0).last(), QStringLiteral("   5"));
    EXPECT_EQ(selected(), 4);
    select(1);
    page.OnTemplateCommand(CDP_TemplateList::ID_MODIFY);
    EXPECT_EQ(column(2)[1], QStringLiteral("edited"));
    select(0);
    page.OnTemplateCommand(CDP_TemplateList::ID_COPY);
    EXPECT_EQ(manager.exportTemplateCount(), 6);
    EXPECT_EQ(column(0).last(), QStringLiteral("   6"));
    // Compared before any sheet is cancelled, because cancelled calls add their titles as well.
    // The copy goes through the same settings sheet as New and Modify, told apart by its title.
    EXPECT_EQ(titles,
        QStringList({ "Create New Export Template", "Modify Export Template Settings",
            "Create Export Template Copy" }));
    acceptSheet = false;
    page.OnTemplateCommand(CDP_TemplateList::ID_NEW);
    select(2);
    // Row 2 is still Travel with its first comment, so an edit that got through in spite of the
    // cancel would show there.
    page.OnTemplateCommand(CDP_TemplateList::ID_MODIFY);
    EXPECT_EQ(page.list()->topLevelItemCount(), 6) << "a cancelled sheet leaves the list";
    EXPECT_EQ(column(2)[2], QStringLiteral("about Travel"));
}

TEST_F(TemplateLists, MovesSwapNeighboursButNotPastTheEnds)
{
    struct Case
    {
        int row;
        int command;
        QStringList after;
        int selectedAfter;
    };
    // The first two cases try to leave the list at either end and change nothing. The third swaps
    // Office and Home, and the fourth starts from that result and lifts Travel's neighbour Archive
    // to row 2. The selection goes with the moved template, while the position column keeps
    // counting 1 to 4.
    const Case cases[] = {
        { 0, CDP_TemplateList::ID_MOVE_UP, { "Office", "Home", "Travel", "Archive" }, 0 },
        { 3, CDP_TemplateList::ID_MOVE_DOWN, { "Office", "Home", "Travel", "Archive" }, 3 },
        { 0, CDP_TemplateList::ID_MOVE_DOWN, { "Home", "Office", "Travel", "Archive" }, 1 },
        { 3, CDP_TemplateList::ID_MOVE_UP, { "Home", "Office", "Archive", "Travel" }, 2 },
    };
    for (const Case &c : cases) {
        select(c.row);
        page.OnTemplateCommand(c.command);
        EXPECT_EQ(names(), c.after);
        EXPECT_EQ(column(1), c.after);
        EXPECT_EQ(column(0), QStringList({ "   1", "   2", "   3", "   4" }));
        EXPECT_EQ(selected(), c.selectedAfter);
    }
}

TEST_F(TemplateLists, KeysActOnlyInTheListAndButtonsFollowTheFocus)
{
    QLabel *title = page.findChild<QLabel *>(QStringLiteral("1229"));
    select(1);
    // keyClick sends the key straight to the given widget, so this reaches the label whatever has
    // the focus.
    QTest::keyClick(title, Qt::Key_Delete);
    EXPECT_EQ(manager.exportTemplateCount(), 4) << "Delete outside the list";
    QTest::keyClick(page.list(), Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(manager.exportTemplateCount(), 4) << "Ctrl+Insert does nothing";
    select(1);
    QTest::keyClick(page.list(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(names()[2], QStringLiteral("Home"));
    // There is no new select() here: Alt+Down took the selection along with Home to row 2, and
    // Alt+Up acts on that row.
    QTest::keyClick(page.list(), Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(names()[1], QStringLiteral("Home"));
    QTest::keyClick(page.list(), Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(manager.exportTemplateCount(), 5);
    QTest::keyClick(page.list(), Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(titles.last(), QStringLiteral("Modify Export Template Settings"));
    QTest::keyClick(page.list(), Qt::Key_Insert);
    EXPECT_EQ(manager.exportTemplateCount(), 6);
    // Six templates are stored now, so row 5 is the last one.
    select(5);
    QTest::keyClick(page.list(), Qt::Key_Delete);
    EXPECT_EQ(manager.exportTemplateCount(), 5);

    // The buttons look at the real focus, which keyClick does not need. Focus can arrive late from
    // the window system, so the test waits for it before asking.
    host.activateWindow();
    page.list()->setFocus();
    ASSERT_TRUE(vrtest::waitUntil([&] { return page.list()->hasFocus(); }));
    select(0);
    EXPECT_TRUE(page.commandEnabled(CDP_TemplateList::ID_MODIFY));
    EXPECT_FALSE(page.commandEnabled(CDP_TemplateList::ID_MOVE_UP));
    EXPECT_TRUE(page.commandEnabled(CDP_TemplateList::ID_MOVE_DOWN));
    // Adds a second row to the selection without clearing the first, which select() would do.
    page.list()->topLevelItem(1)->setSelected(true);
    EXPECT_FALSE(page.commandEnabled(CDP_TemplateList::ID_DELETE)) << "two rows";
    title->setFocus();
    ASSERT_TRUE(vrtest::waitUntil([&] { return !page.list()->hasFocus(); }));
    // One row is selected again, so only the lost focus can explain the disabled copy. New needs
    // neither focus nor selection.
    select(0);
    EXPECT_FALSE(page.commandEnabled(CDP_TemplateList::ID_COPY));
    EXPECT_TRUE(page.commandEnabled(CDP_TemplateList::ID_NEW));
}

TEST(TemplateListPages, TheManagerPutsBothPagesIntoTheDialog)
{
    TestDesktopServices services;
    CZRO_ExportImportManager manager(services);
    // Has to come before CreatePropertyPages, which gets its pages from the factory registered
    // here.
    RegisterExchangePages(manager, {});
    CImportTemplate rules;
    rules.SetName(QStringLiteral("My rules"));
    manager.AppendImportTemplate(rules);
    CCtrlTab2DDlg dialog;
    manager.CreatePropertyPages(&dialog, nullptr);
    ASSERT_EQ(dialog.rowCount(), 2);
    EXPECT_EQ(dialog.pageCount(0), 1);
    EXPECT_EQ(dialog.pageCount(1), 1);
    // Releasing has to take both rows out of the dialog again, while the dialog itself lives on.
    manager.ReleasePropertyPages(&dialog, false);
    EXPECT_EQ(dialog.rowCount(), 0);
    manager.setPagesFactory({});
}

TEST(TemplateProperties, NameChecksKeepTheDialogOpen)
{
    TestDesktopServices services;
    CZRO_ExportImportManager manager(services);
    RegisterExchangePages(manager, {});
    for (const char *name : { "Office", "Home" }) {
        CExportTemplate t;
        t.AttachToManager(nullptr);
        t.SetName(QString::fromLatin1(name));
        manager.AppendExportTemplate(t);
    }
    struct Case
    {
        int index;
        QString typed;
        bool okEnabled;
        bool closes;
        QString stored;
    };
    // A blank name disables OK. "HOME" matches the other template without regard to case and is
    // refused, but "office" differs from its own old name only in case and is taken. "  Garden" is
    // stored without its leading spaces. The third case renames template 0 for good, so the order
    // counts.
    const Case cases[] = {
        { 0, QStringLiteral("   "), false, false, QStringLiteral("Office") },
        { 0, QStringLiteral("HOME"), true, false, QStringLiteral("Office") },
        { 0, QStringLiteral("office"), true, true, QStringLiteral("office") },
        { 1, QStringLiteral("  Garden"), true, true, QStringLiteral("Garden") },
    };
    int shot = 0;
    for (const Case &c : cases) {
        bool okEnabled = false;
        bool selectedAll = false;
        // Runs in place of the user while the modal dialog is up. It refers to this round's case
        // and flags, so a new scope is made for each case. A request for another dialog, such as
        // the message about a taken name, is answered with OK.
        pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
            auto *dialog = dynamic_cast<CDlgTemplateProperties *>(r.dialog);
            if (!dialog)
                return pf::ui::IDOK;
            dialog->nameEdit()->setText(c.typed);
            // setText does not emit textEdited, so the signal is sent by hand to make the dialog
            // react as it does to typing.
            emit dialog->nameEdit()->textEdited(c.typed);
            okEnabled = dialog->okButton()->isEnabled();
            if (const QByteArray dir = qgetenv("VR_SHOT_DIR"); !dir.isEmpty() && shot++ == 0)
                dialog->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/template-properties.png"));
            // A click on a disabled button does nothing, so the blank name gets no further than
            // this.
            dialog->okButton()->click();
            selectedAll = dialog->nameEdit()->selectedText() == dialog->nameEdit()->text();
            // A refused name leaves the dialog open, so it is rejected here to let the edit call
            // return.
            if (dialog->result() != QDialog::Accepted)
                dialog->reject();
            return dialog->result();
        });
        EXPECT_EQ(manager.EditExportTemplateProperties(c.index), c.closes) << c.typed.toStdString();
        EXPECT_EQ(okEnabled, c.okEnabled) << c.typed.toStdString();
        EXPECT_EQ(manager.exportTemplateAt(c.index)->GetName(), c.stored);
        // True only for "HOME", the one name that OK let through and the check then refused.
        if (c.okEnabled && !c.closes) {
            EXPECT_TRUE(selectedAll) << "the taken name is selected again";
        }
    }
    EXPECT_EQ(services.recorder.asked.size(), 1) << "only the taken name was told";
    manager.setSheets({});
    manager.setPagesFactory({});
}
