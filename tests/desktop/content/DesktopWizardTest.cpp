// The Desktop Wizard over a real Desktop Manager: drawers are made when the
// New Drawer page is left, sections from the chosen folders at once, Cancel
// keeps what was made, and "Go back" builds another drawer; the refused
// names and removals with their texts.
#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ui/ContentUi.h"
#include "desktop/controls/DlgWarningQuestion.h"
#include "desktop/controls/SmallEditHelpers.h"
#include "desktop/controls/WP_PropertySheetEx.h"
#include "platform/shell/Shell.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "tests/desktop/manager/ManagerTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <functional>

using namespace mgrtest;

namespace {

using Desktop = ReadyDesktopManager;

// Fixture that gives each test a fresh manager and drives the wizard through run(), whose script
// executes while the sheet's modal request is being answered. Boxes, questions and the folder
// chooser are answered from members read at the moment of the call, so a script sets answer or
// nextFolder before the press that needs them.
class DesktopWizard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        installContentUi();
        dm = std::make_unique<Desktop>();
        fillContentUi(content().ui);
        // front() below needs at least one child. A fatal failure in SetUp also keeps the test
        // body from running with a null cabinet.
        ASSERT_GT(cabinets()->children().size(), 0u);
        cabinet = static_cast<CZRO_Cabinet *>(cabinets()->children().front());
        // Set after fillContentUi so that this chooser is the one in place. It ignores the start
        // item and the file flag and reads nextFolder when called, so each press of the button can
        // yield another folder.
        content().ui.chooseItem = [this](QWidget *, const pf::u8 *, bool) {
            return pf::shell::listFromPath(QFile::encodeName(nextFolder));
        };
    }
    // The manager goes here, while the temporary folder still exists. Left to the members' own
    // order it would go last, since dm is declared first. The cabinet pointer is of no use after
    // this.
    void TearDown() override { dm.reset(); }
    CZRO_CabinetManager *cabinets() const { return dm->GetCabinetManager(); }
    ContentServices &content() const { return dm->managers().content(); }

    // Runs the wizard; `script` drives the sheet, boxes are answered with
    // `answer` and their texts kept.
    void run(const std::function<void(CWP_PropertySheetEx *)> &script)
    {
        // The responder gets nested requests too: a box raised by a press inside the script comes
        // back into this same lambda while the sheet's own request is still open. The scope has to
        // live until RunDesktopWizard returns.
        pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
            if (r.kind == pf::ui::ModalRequest::Kind::MessageBox) {
                boxes << r.text;
                return answer;
            }
            // The delete question has its own result numbers, so answer is translated: IDYES gives
            // 1 and everything else gives 2. With the default IDOK a question therefore counts as
            // No.
            if (dynamic_cast<CDlgDeleteWarning *>(r.dialog)) { // "Delete %s?"
                ++questions;
                return answer == pf::ui::IDYES ? 1 : 2; // Yes, No
            }
            // The cast gives null for any other dialog. EXPECT only records that and goes on,
            // hence the test before the script is called.
            auto *sheet = dynamic_cast<CWP_PropertySheetEx *>(r.dialog);
            EXPECT_TRUE(sheet);
            if (sheet)
                script(sheet);
            // A script that simply ends leaves the sheet open, and it is cancelled here. The same
            // happens when an ASSERT fails inside a script, because that returns from the script's
            // lambda only.
            if (r.dialog->isVisible())
                sheet->PressButton(CWP_PropertySheetEx::IDCANCEL);
            return r.dialog->result();
        });
        cabinets()->RunDesktopWizard(cabinet->objectGuid());
    }
    static void next(CWP_PropertySheetEx *sheet)
    {
        sheet->PressButton(CWP_PropertySheetEx::ID_WIZNEXT);
        // Lets queued events run, so that the script finds the new page settled.
        QApplication::processEvents();
    }
    // Gives null when no child has both this object name and this type; most callers use the
    // result unchecked, so a wrong type in the template argument ends in a crash rather than a
    // failed check.
    template <class T> static T *find(CWP_PropertySheetEx *sheet, const char *name)
    {
        return sheet->findChild<T *>(QLatin1String(name));
    }
    // From Start to the New Section page with a drawer of that name.
    static void makeDrawer(CWP_PropertySheetEx *sheet, const QString &name)
    {
        // Steps forward only from the Start page. A script already on page 1, by its own press or
        // by going back, types straight into the field. A refused name leaves the sheet on page 1.
        if (sheet->GetActiveIndex() == 0)
            next(sheet);
        find<QLineEdit>(sheet, "2570")->setText(name);
        next(sheet);
    }
    // Returns a copy of the names in column 1, so a list taken earlier does not follow later
    // changes. Column 0 holds the place numbers.
    QStringList rows(CWP_PropertySheetEx *sheet) const
    {
        QStringList out;
        auto *list = find<QTreeWidget>(sheet, "2582");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(1);
        return out;
    }
    QString addFolder(CWP_PropertySheetEx *sheet, const QString &name)
    {
        // Must be set before the click, which asks the chooser at once.
        nextFolder = dir.filePath(name);
        EXPECT_TRUE(QDir().mkpath(nextFolder));
        find<QPushButton>(sheet, "2580")->click();
        return nextFolder;
    }
    CZRO_Drawer *drawerNamed(const QString &name) const
    {
        // Null both when no child has the name and when the child found is not a drawer.
        return dynamic_cast<CZRO_Drawer *>(cabinet->FindChildByName(name));
    }

    std::unique_ptr<Desktop> dm;
    // Belongs to the manager and is not deleted here.
    CZRO_Cabinet *cabinet = nullptr;
    QTemporaryDir dir;
    QString nextFolder;
    // Texts of message boxes in the order shown. They pile up over several runs, so tests clear
    // the list before a new check.
    QStringList boxes;
    int answer = pf::ui::IDOK;
    // Counts delete questions, which do not add to boxes.
    int questions = 0;
};

TEST_F(DesktopWizard, DrawerIsMadeWhenTheNewDrawerPageIsLeft)
{
    const size_t before = cabinet->children().size();
    run([&](CWP_PropertySheetEx *sheet) {
        // The New Drawer page's controls carry their tips.
        next(sheet);
        const struct
        {
            const char *id;
            const char *tip;
        } tips[] = {
            { "2570", "Name as it appears on the tab" },
            { "2571", "Mouse-over text" },
            { "2573", "Small Icon" },
            { "2574", "Large Icon" },
            { "2305",
                "When checked default icon associated with drawer will be used, otherwise you can select "
                "drawer icon from icon pool." },
        };
        for (const auto &t : tips) {
            auto *control = sheet->findChild<QWidget *>(QLatin1String(t.id));
            // Stops the script at a missing control, before its tip is read through a null
            // pointer.
            ASSERT_TRUE(control) << t.id;
            EXPECT_EQ(control->toolTip(), QString::fromLatin1(t.tip)) << t.id;
        }
        // The sheet is on page 1 already, so this enters the name and presses Next once, which
        // lands on page 2.
        makeDrawer(sheet, QStringLiteral("Projects"));
        EXPECT_EQ(sheet->GetActiveIndex(), 2);
        CZRO_Drawer *made = drawerNamed(QStringLiteral("Projects"));
        ASSERT_TRUE(made);
        EXPECT_EQ(cabinet->children().back(), made);
        EXPECT_EQ(cabinets()->wizardDrawer(), made->objectGuid());
        // The list shows the new drawer's sections.
        EXPECT_EQ(rows(sheet).size(), int(made->children().size()));
    });
    // Counted after run() has cancelled the sheet, so this also shows that Cancel does not take
    // the drawer back.
    EXPECT_EQ(cabinet->children().size(), before + 1);
    EXPECT_TRUE(boxes.isEmpty());
}

// The program holds its idle work while the sheet shows, and keeps what the
// wizard made at once afterwards, whether it was finished or cancelled.
TEST_F(DesktopWizard, RunsInsideTheModalScopeAndSavesAfterwards)
{
    QStringList events;
    content().modalScope = [&events](bool open) { events << (open ? "open" : "closed"); };
    content().saveIfModified = [&events] { events << "save"; };
    run([&](CWP_PropertySheetEx *sheet) {
        events << "sheet";
        makeDrawer(sheet, QStringLiteral("Kept"));
    });
    // Both callbacks hold a reference to the local events list. They are emptied before it dies,
    // so that nothing during TearDown can write to it.
    content().modalScope = {};
    content().saveIfModified = {};
    // The order matters: saving comes only after the modal scope has closed, and a cancelled sheet
    // saves as well.
    EXPECT_EQ(events, (QStringList { "open", "sheet", "closed", "save" }));
    EXPECT_TRUE(drawerNamed(QStringLiteral("Kept"))) << "a cancelled wizard keeps its drawer";
}

TEST_F(DesktopWizard, RefusedDrawerNamesKeepThePage)
{
    const QString existing = cabinet->children().front()->GetName();
    struct Case
    {
        QString name;
        QString text;
    };
    // The last case needs a spelling that differs from the existing name in case alone. A name
    // such as "Work" is tried as "WORK", while one already in capitals is tried in small letters,
    // as upper case would only repeat the case before it.
    const Case cases[] = {
        { QString(), QStringLiteral("Drawer name must be specified.\nPlease enter new Drawer name.") },
        { QStringLiteral("   "),
            QStringLiteral("Drawer name must be specified.\nPlease enter new Drawer name.") },
        { existing,
            QStringLiteral("Drawer with this name already exists!\nDrawer name must be unique in Cabinet.") },
        { existing.toUpper() == existing ? existing.toLower() : existing.toUpper(),
            QStringLiteral("Drawer with this name already exists!\nDrawer name must be unique in Cabinet.") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        boxes.clear();
        const size_t before = cabinet->children().size();
        // Every case opens a new wizard, so makeDrawer starts from page 0 each time.
        run([&](CWP_PropertySheetEx *sheet) {
            makeDrawer(sheet, c.name);
            EXPECT_EQ(sheet->GetActiveIndex(), 1);
        });
        // Comparing the whole list also proves that a refusal shows exactly one box.
        EXPECT_EQ(boxes, QStringList { c.text });
        EXPECT_EQ(cabinet->children().size(), before);
    }
}

TEST_F(DesktopWizard, SectionsComeFromChosenFoldersAndCancelKeepsThem)
{
    run([&](CWP_PropertySheetEx *sheet) {
        makeDrawer(sheet, QStringLiteral("Work"));
        // A new drawer may come with sections of its own, so positions are counted from here. With
        // one such section, "Reports" is expected at index 1 of three rows.
        const int first = rows(sheet).size();
        const QString path = addFolder(sheet, QStringLiteral("Reports.d"));
        addFolder(sheet, QStringLiteral("Letters"));
        const QStringList shown = rows(sheet);
        ASSERT_EQ(shown.size(), first + 2);
        // The folder is "Reports.d", but the section's name drops what follows the dot.
        EXPECT_EQ(shown.at(first), QStringLiteral("Reports"));
        EXPECT_EQ(shown.last(), QStringLiteral("Letters"));
        // Rows and children share one order, so the row index also finds the section. The size
        // check above keeps at() in range.
        auto *section
            = static_cast<CZRO_Section *>(drawerNamed(QStringLiteral("Work"))->children().at(first));
        ASSERT_TRUE(section->link());
        // The link keeps the full folder path, with the ending that the section's name lost.
        EXPECT_EQ(section->link()->GetDisplayPath(true, false), QDir::toNativeSeparators(path));
        // Cancel here: what was made stays.
    });
    CZRO_Drawer *work = drawerNamed(QStringLiteral("Work"));
    ASSERT_TRUE(work);
    EXPECT_EQ(work->children().back()->GetName(), QStringLiteral("Letters"));
}

TEST_F(DesktopWizard, RemovingSections)
{
    run([&](CWP_PropertySheetEx *sheet) {
        makeDrawer(sheet, QStringLiteral("Few"));
        CZRO_Drawer *few = drawerNamed(QStringLiteral("Few"));
        ASSERT_TRUE(few);
        auto *list = find<QTreeWidget>(sheet, "2582");
        auto *remove = find<QPushButton>(sheet, "2581");
        // Has to be Yes before the loop: with the default answer no section would go and the loop
        // would never end.
        answer = pf::ui::IDYES;
        // Stops at one row because the last section is refused, as checked at the end of this
        // test.
        while (list->topLevelItemCount() > 1) {
            list->setCurrentItem(list->topLevelItem(0));
            remove->click();
        }
        addFolder(sheet, QStringLiteral("Extra"));
        ASSERT_EQ(list->topLevelItemCount(), 2);
        // Each row shows its section's place in the drawer.
        EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("1"));
        EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("2"));
        EXPECT_EQ(list->topLevelItem(1)->text(1), few->children().back()->GetDisplayName());
        // Answered No: nothing goes.
        boxes.clear();
        // The loop above has already raised the count, so it starts again from zero.
        questions = 0;
        answer = pf::ui::IDNO;
        remove->click();
        EXPECT_EQ(questions, 1);
        EXPECT_EQ(list->topLevelItemCount(), 2);
        EXPECT_EQ(few->children().size(), 2u);
        answer = pf::ui::IDYES;
        list->setCurrentItem(list->topLevelItem(0));
        remove->click();
        EXPECT_EQ(list->topLevelItemCount(), 1);
        EXPECT_EQ(few->children().size(), 1u);
        EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("1")) << "the rows after it move up";
        boxes.clear();
        // One section is left, and the refusal arrives as a message box, so its text lands in
        // boxes.
        remove->click();
        EXPECT_EQ(boxes, QStringList { QStringLiteral("Last Section in Drawer can not be removed!") });
        EXPECT_EQ(few->children().size(), 1u);
    });
}

TEST_F(DesktopWizard, GoingBackBuildsAnotherDrawer)
{
    run([&](CWP_PropertySheetEx *sheet) {
        makeDrawer(sheet, QStringLiteral("First"));
        addFolder(sheet, QStringLiteral("Alpha"));
        next(sheet);
        ASSERT_EQ(sheet->GetActiveIndex(), 3);
        EXPECT_TRUE(find<QRadioButton>(sheet, "2591")->isChecked());
        EXPECT_TRUE(sheet->wizButtons() & CWP_PropertySheetEx::PSWIZB_FINISH);
        // The choice on page 3 decides the button: 2591, checked at first, offers Finish, while
        // 2590 offers Next, which leads back to page 1.
        find<QRadioButton>(sheet, "2590")->click();
        EXPECT_TRUE(sheet->wizButtons() & CWP_PropertySheetEx::PSWIZB_NEXT);
        next(sheet);
        ASSERT_EQ(sheet->GetActiveIndex(), 1);
        EXPECT_TRUE(find<QLineEdit>(sheet, "2570")->text().isEmpty());
        makeDrawer(sheet, QStringLiteral("Second"));
        // The list now belongs to the second drawer, so the first one's section must not show.
        EXPECT_FALSE(rows(sheet).contains(QStringLiteral("Alpha")));
        next(sheet);
        sheet->PressButton(CWP_PropertySheetEx::ID_WIZFINISH);
    });
    ASSERT_TRUE(drawerNamed(QStringLiteral("First")));
    ASSERT_TRUE(drawerNamed(QStringLiteral("Second")));
    EXPECT_EQ(drawerNamed(QStringLiteral("First"))->children().back()->GetName(), QStringLiteral("Alpha"));
    // The manager remembers the drawer made last, not the first one of the run.
    EXPECT_EQ(cabinets()->wizardDrawer(), drawerNamed(QStringLiteral("Second"))->objectGuid());
}

// The four pages as a developer sees them: VR_SHOT_DIR names where the
// pictures go (run under Xvfb for a real window system).
TEST_F(DesktopWizard, Screenshots_OfThePages)
{
    // When the variable is empty no picture is written, but the pages are still walked and the
    // last index checked.
    const QString dirName = qEnvironmentVariable("VR_SHOT_DIR");
    run([&](CWP_PropertySheetEx *sheet) {
        const auto shot = [&](const char *file) {
            sheet->resize(560, 420);
            // Layout and painting after the resize have to happen before the sheet is grabbed.
            QApplication::processEvents();
            if (!dirName.isEmpty()) {
                EXPECT_TRUE(sheet->grab().save(QDir(dirName).filePath(QLatin1String(file))));
            }
        };
        shot("wizard-start.png");
        next(sheet);
        // Typed by hand instead of through makeDrawer, because a picture is wanted between the
        // name and Next.
        find<QLineEdit>(sheet, "2570")->setText(QStringLiteral("Projects"));
        shot("wizard-new-drawer.png");
        next(sheet);
        addFolder(sheet, QStringLiteral("Reports"));
        shot("wizard-new-section.png");
        next(sheet);
        shot("wizard-next-step.png");
        EXPECT_EQ(sheet->GetActiveIndex(), 3);
    });
}

} // namespace
