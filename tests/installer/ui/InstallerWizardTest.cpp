// The installer's wizard offscreen, driven by objectName: its four roads,
// the questions of the mode page, the run on the progress page and the
// finish page; the log and the question box.
#include "tests/installer/InstallerTestSupport.h"
#include "tests/support/GTestQt.h"
#include "tests/support/RecordingPrompts.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestFiles.h"

#include "installer/ui/InstallMessageDlg.h"
#include "installer/ui/InstallerApp.h"
#include "installer/ui/InstallerPages.h"
#include "installer/ui/LogEdit.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/RDInst.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>

#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using pf::fs::Volume;

using Sheet = CWP_PropertySheetEx;

namespace {

class Wizard : public ::testing::Test
{
public:
    // Also called by hand from the mode page's table test, so it must work on a folder that is
    // already filled: mkpath accepts existing folders, and the writes put back source files a row
    // has removed. It does not clear the drive.
    void SetUp() override
    {
        source = tmp.file(QStringLiteral("installer"));
        drive = tmp.file(QStringLiteral("stick"));
        QDir().mkpath(drive);
        QDir().mkpath(tmp.file(QStringLiteral("disk")));
        // Replaces the former app together with its engine, so no choice made in an earlier row
        // survives. It keeps being given the address of the same `prompts`.
        app.emplace(&prompts); // each row of a table starts afresh
        CInstallEngine &e = app->m_engine;
        e.m_strInstallerFolder = source;
        // The order matters: tests pick drives by index, 0 for the fixed disk and 1 for the
        // removable stick.
        e.m_volumes = [this] {
            return QList<Volume> { testVolume(tmp.file(QStringLiteral("disk")), Volume::Type::Fixed),
                testVolume(drive, Volume::Type::Removable) };
        };
        // Shortcuts land below the temporary folder instead of on the real desktop.
        e.m_desktopFolder = [this] { return tmp.file(QStringLiteral("Desktop")); };
        // One small file for each name the engine lists. With one of them gone, the mode page
        // reports missing program files and stops.
        for (const QStringList *list : { &e.m_programFiles, &e.m_rootFiles })
            for (const QString &name : *list)
                vrtest::writeFileBytes(source + QLatin1Char('/') + name, "x");
        // One file at the top and one in a subfolder. Without this data folder the mode page asks
        // whether to go on.
        vrtest::writeFileBytes(source + QStringLiteral("/Velunor Data/Default_Desktop.zrd"), "d");
        vrtest::writeFileBytes(source + QStringLiteral("/Velunor Data/Templates/t.zrd"), "t");
    }

    // Runs the wizard; `drive` works the sheet. Its message boxes go to the
    // recording prompts.
    void run(const std::function<void(Sheet &)> &work)
    {
        // Set from inside the responder. If InitInstance returned without opening the sheet,
        // `work` would never run and the test's checks would be skipped unnoticed.
        bool shown = false;
        // Stands in for the user while the scope lives, that is until `run` returns. `work`
        // therefore runs inside InitInstance, and a failed ASSERT in it leaves just that lambda:
        // `run` and the code after it still go on.
        const pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
            if (auto *sheet = dynamic_cast<Sheet *>(request.dialog)) {
                shown = true;
                work(*sheet);
                return sheet->result();
            }
            ADD_FAILURE() << "unexpected dialog";
            return 0;
        });
        app->InitInstance();
        EXPECT_TRUE(shown);
    }

    static QString page(Sheet &s) { return s.GetActivePage()->objectName(); }
    // Looks on the active page alone, because ids repeat: 1019 is a check box on page 107 and the
    // summary tree on page 108. Call it after the page has been turned. A control that isn't there
    // is recorded as a failure and comes back as null.
    template <class T> static T *control(Sheet &s, const char *id)
    {
        T *c = s.GetActivePage()->findChild<T *>(QLatin1String(id));
        EXPECT_NE(c, nullptr) << id;
        return c;
    }
    static void next(Sheet &s) { s.PressButton(Sheet::ID_WIZNEXT); }
    static void back(Sheet &s) { s.PressButton(Sheet::ID_WIZBACK); }
    // Waits for the progress page's run to end (its message label fills).
    static bool runEnded(Sheet &s)
    {
        // Valid on page 109, where the label lives. The wait keeps events flowing and gives up
        // with false after 20 seconds. A second run can only be awaited this way if the label was
        // emptied when it started.
        QLabel *message = control<QLabel>(s, "1052");
        return message && QTest::qWaitFor([&] { return !message->text().isEmpty(); }, 20000);
    }

    vrtest::TempDir tmp;
    QString source, drive;
    RecordingPrompts prompts;
    // Optional so that SetUp can rebuild it, and declared last so that it is destroyed before the
    // prompts whose address it was given.
    std::optional<CInstallerApp> app;
};

// The state after an incomplete removal: the user may go back or go on. It is unsigned to compare
// directly with wizButtons().
constexpr unsigned kBackNext = Sheet::PSWIZB_BACK | Sheet::PSWIZB_NEXT;

} // namespace

// Takes the defaults throughout, which leads over pages 103, 105, 104, 107, 108, 109 and 110.
TEST_F(Wizard, InstallRoadFromWelcomeToFinish)
{
    run([&](Sheet &s) {
        EXPECT_EQ(page(s), QStringLiteral("103"));
        EXPECT_EQ(s.wizButtons(), unsigned(Sheet::PSWIZB_NEXT));
        vrtest::saveScreenshot(s, QStringLiteral("installer-welcome.png"));
        next(s);
        EXPECT_EQ(page(s), QStringLiteral("105"));
        // The removable drive is chosen; a fixed one only gets the warning.
        auto *drives = control<QComboBox>(s, "1048");
        EXPECT_EQ(drives->count(), 2);
        EXPECT_EQ(drives->currentText(), drive);
        EXPECT_TRUE(control<QLabel>(s, "1049")->text().isEmpty());
        // Setting the index from code does not make a combo box emit activated(), which Qt keeps
        // for a choice by the user, so the signal is sent by hand.
        drives->setCurrentIndex(0);
        emit drives->activated(0);
        EXPECT_TRUE(control<QLabel>(s, "1049")->text().startsWith(QStringLiteral("Selected drive ")));
        // Back to the removable drive, since the summary and the files checked at the end are
        // expected there.
        drives->setCurrentIndex(1);
        emit drives->activated(1);
        next(s);
        EXPECT_EQ(page(s), QStringLiteral("104"));
        EXPECT_TRUE(control<QRadioButton>(s, "1008")->isChecked());
        next(s);
        EXPECT_EQ(page(s), QStringLiteral("107"));
        EXPECT_TRUE(control<QCheckBox>(s, "1019")->isChecked());
        next(s);
        EXPECT_EQ(page(s), QStringLiteral("108"));
        auto *summary = control<QTreeWidget>(s, "1019");
        // ASSERT because the rows are dereferenced next; a missing row would give a null item.
        ASSERT_EQ(summary->topLevelItemCount(), 2);
        EXPECT_EQ(summary->topLevelItem(0)->text(1), drive + QStringLiteral("/Velunor Desktop"));
        EXPECT_EQ(
            summary->topLevelItem(1)->text(0), QStringLiteral("Use Velunor Archive from mobile device"));
        EXPECT_EQ(summary->topLevelItem(1)->text(1), QStringLiteral("Yes"));
        next(s);
        EXPECT_EQ(page(s), QStringLiteral("109"));
        ASSERT_TRUE(runEnded(s));
        EXPECT_EQ(control<QLabel>(s, "1052")->text(), pf::loadString(IDS_INSTALL_SUCCESS));
        // A successful installation leaves no way back; a failed one offers Back alone.
        EXPECT_EQ(s.wizButtons(), unsigned(Sheet::PSWIZB_NEXT));
        EXPECT_TRUE(
            control<CLogEdit>(s, "1057")->text().contains(QStringLiteral("Copying Program Files\t\t... OK")));
        QProgressBar *bar = control<QProgressBar>(s, "1021");
        EXPECT_EQ(bar->value(), bar->maximum()) << "a finished run shows a full bar";
        vrtest::saveScreenshot(s, QStringLiteral("installer-progress.png"));
        next(s);
        EXPECT_EQ(page(s), QStringLiteral("110"));
        vrtest::saveScreenshot(s, QStringLiteral("installer-finish.png"));
        EXPECT_EQ(s.wizButtons(), unsigned(Sheet::PSWIZB_FINISH));
        control<QCheckBox>(s, "1023")->setChecked(true);
        s.PressButton(Sheet::ID_WIZFINISH);
    });
    EXPECT_TRUE(QFileInfo(drive + QStringLiteral("/Velunor Desktop/vrdesktop")).isFile());
    EXPECT_TRUE(QFileInfo(tmp.file(QStringLiteral("Desktop/Roamdesk - Removable Media.desktop"))).isFile());
    // The stick was empty when the mode page looked, so there was nothing to ask about.
    EXPECT_TRUE(prompts.asked.isEmpty());
}

// One sheet walks all three actions in turn. Deleting comes last because the other two need the
// installation to be there.
TEST_F(Wizard, ModifyRoadsGoWhereTheirActionLeads)
{
    // An installation to modify.
    QDir().mkpath(drive + QStringLiteral("/Velunor Desktop"));
    // A fresh installation starts with the option on page 107 ticked. With this file on the drive
    // the page must show it unticked, which proves that the value is read from the drive.
    vrtest::writeFileBytes(drive + QStringLiteral("/Start.ini"), "[Velunor Desktop]\r\nParameter = -m\r\n");
    run([&](Sheet &s) {
        next(s);
        next(s);
        // click() behaves like the user and emits clicked(), which setChecked() would not.
        control<QRadioButton>(s, "1009")->click();
        next(s);
        EXPECT_EQ(page(s), QStringLiteral("111"));
        auto *actions = control<QListWidget>(s, "1029");
        ASSERT_EQ(actions->count(), 3);
        EXPECT_EQ(actions->item(1)->text(), QStringLiteral("Delete Roamdesk"));

        // Update: 113, then the summary, back to 113.
        next(s);
        EXPECT_EQ(page(s), QStringLiteral("113"));
        EXPECT_TRUE(control<QRadioButton>(s, "1041")->isChecked());
        control<QRadioButton>(s, "1040")->click();
        next(s);
        EXPECT_EQ(page(s), QStringLiteral("108"));
        auto *summary = control<QTreeWidget>(s, "1019");
        ASSERT_EQ(summary->topLevelItemCount(), 3);
        EXPECT_EQ(summary->topLevelItem(1)->text(1), QStringLiteral("No"));
        EXPECT_EQ(summary->topLevelItem(2)->text(1), QStringLiteral("Yes"));
        // Page 108 is shared between roads: installing reaches it from 107, updating from 113.
        // Back must return along the road that was taken.
        back(s);
        EXPECT_EQ(page(s), QStringLiteral("113"));
        back(s);
        EXPECT_EQ(page(s), QStringLiteral("111"));

        // Change starting parameters: 107 shows the drive's option (off).
        actions->setCurrentRow(2);
        next(s);
        EXPECT_EQ(page(s), QStringLiteral("107"));
        EXPECT_FALSE(control<QCheckBox>(s, "1019")->isChecked());
        back(s);
        EXPECT_EQ(page(s), QStringLiteral("111"));

        // Delete: 112 names the folder, then the run; only Next afterwards.
        actions->setCurrentRow(1);
        next(s);
        EXPECT_EQ(page(s), QStringLiteral("112"));
        EXPECT_EQ(control<QLabel>(s, "1035")->text(),
            QStringLiteral("Program Path:     ") + drive + QStringLiteral("/Velunor Desktop"));
        next(s);
        EXPECT_EQ(page(s), QStringLiteral("109"));
        EXPECT_TRUE(runEnded(s));
        // The drive had no root files: the removal is not complete.
        EXPECT_EQ(control<QLabel>(s, "1052")->text(), pf::loadString(IDS_MODIFY_DONE));
        EXPECT_EQ(s.wizButtons(), kBackNext);
        next(s);
        EXPECT_EQ(page(s), QStringLiteral("110"));
        // The box that the installation road ticks on this page is hidden after a removal.
        EXPECT_FALSE(control<QCheckBox>(s, "1023")->isVisible());
        EXPECT_EQ(control<QLabel>(s, "1025")->text(), pf::loadString(IDS_FINISH_REMOVE_FAILED));
        s.PressButton(Sheet::ID_WIZFINISH);
    });
}

// A drive is listed by its volume's label and root, as the file manager
// names it; the choice is still the root (the label was not shown).
TEST_F(Wizard, TheDriveListNamesLabelledVolumes)
{
    // Replaced before `run`, so the drive page is already filled from this list. The fixed disk
    // stays without a label to show the plain form beside the labelled one.
    app->m_engine.m_volumes = [this] {
        Volume stick = testVolume(drive, Volume::Type::Removable);
        stick.label = QStringLiteral("STICK");
        return QList<Volume> { testVolume(tmp.file(QStringLiteral("disk")), Volume::Type::Fixed), stick };
    };
    run([&](Sheet &s) {
        next(s);
        ASSERT_EQ(page(s), QStringLiteral("105"));
        auto *drives = control<QComboBox>(s, "1048");
        ASSERT_EQ(drives->count(), 2);
        EXPECT_EQ(drives->itemText(0), tmp.file(QStringLiteral("disk")));
        EXPECT_EQ(drives->itemText(1), QStringLiteral("STICK (%1)").arg(drive));
        EXPECT_EQ(drives->currentIndex(), 1);
        // The engine already holds the preselected drive before anything is clicked, and holds it
        // as a bare root, because target paths are built from it.
        EXPECT_EQ(app->m_engine.m_strTargetRoot, drive);
        vrtest::saveScreenshot(s, QStringLiteral("installer-drives.png"));
        drives->setCurrentIndex(0);
        emit drives->activated(0);
        EXPECT_EQ(app->m_engine.m_strTargetRoot, tmp.file(QStringLiteral("disk")));
        EXPECT_TRUE(control<QLabel>(s, "1049")->text().contains(tmp.file(QStringLiteral("disk"))))
            << "the warning names the root";
        s.PressButton(Sheet::IDCANCEL);
    });
}

// Each row prepares the folders, presses Next on the mode page and compares the questions asked,
// in order, and whether the page was left. Answers pair with `asked` by index; a row that expects
// a plain message has none.
TEST_F(Wizard, TheModePageAsksBeforeItGoesOn)
{
    const struct
    {
        const char *name;
        std::function<void(Wizard &)> arrange;
        bool modify;
        QList<int> asked;
        QList<int> answers; // IDYES / IDNO per question
        bool movesOn;
    } rows[] = {
        { "modify without an installation", [](Wizard &) {}, true, { IDS_NO_INSTALLATION }, {}, false },
        { "missing program files", [](Wizard &t) { QFile::remove(t.source + QStringLiteral("/vrdesktop")); },
            false, { IDS_LOCAL_FILES_MISSING }, {}, false },
        { "missing data, then an installation: both asked",
            [](Wizard &t) {
                // Yes to the missing data leads on to the second question, and No to that one
                // keeps the wizard on page 104.
                QDir(t.source + QStringLiteral("/Velunor Data")).removeRecursively();
                QDir().mkpath(t.drive + QStringLiteral("/Velunor Desktop"));
            },
            false, { IDS_LOCAL_DATA_MISSING, IDS_ALREADY_INSTALLED }, { pf::ui::IDYES, pf::ui::IDNO },
            false },
        { "an installation there, Yes",
            [](Wizard &t) { QDir().mkpath(t.drive + QStringLiteral("/Velunor Desktop")); }, false,
            { IDS_ALREADY_INSTALLED }, { pf::ui::IDYES }, true },
        { "nothing to ask", [](Wizard &) {}, false, {}, {}, true },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Rows leave a program folder on the drive and SetUp does not remove it. Without this, the
        // last row would be asked about an existing installation.
        QDir(drive).removeRecursively();
        QDir().mkpath(drive);
        SetUp();
        // Must follow SetUp, which would otherwise write back the files that the row removes.
        row.arrange(*this);
        // Assigned in place, so the app's pointer to the prompts stays valid.
        prompts = RecordingPrompts();
        // Runs over the answers, not the questions: a row may expect one message and have no
        // answer to give.
        for (int i = 0; i < row.answers.size(); ++i)
            prompts.answer(row.asked[i], row.answers[i]);
        run([&](Sheet &s) {
            next(s);
            next(s);
            if (row.modify)
                control<QRadioButton>(s, "1009")->click();
            // Back never checks.
            back(s);
            // The presses so far went 103, 105, 104 and back to 105. The next two return to 104
            // and then try to leave it, and that last one is what triggers the checks.
            EXPECT_TRUE(prompts.asked.isEmpty());
            next(s);
            next(s);
            EXPECT_EQ(page(s) != QStringLiteral("104"), row.movesOn) << page(s).toStdString();
            s.PressButton(Sheet::IDCANCEL);
        });
        // Compares the whole list, so a repeated or extra question fails as well as a missing one.
        EXPECT_EQ(prompts.textIds(), row.asked);
        for (const auto &a : prompts.asked)
            EXPECT_FALSE(a.prompt.text.contains(QStringLiteral("%s")));
    }
}

TEST_F(Wizard, AFailedInstallationGoesBackAndRunsAgain)
{
    // A file where the program folder must go fails the run itself.
    const QString blocker = drive + QStringLiteral("/Velunor Desktop");
    // A folder cannot be created where a file has the same name. The mode page does not take the
    // file for an installation, so the five presses still reach page 109.
    vrtest::writeFileBytes(blocker, "x");
    run([&](Sheet &s) {
        for (int i = 0; i < 5; ++i)
            next(s);
        EXPECT_EQ(page(s), QStringLiteral("109"));
        ASSERT_TRUE(runEnded(s));
        EXPECT_EQ(control<QLabel>(s, "1052")->text(), pf::loadString(IDS_INSTALL_FAILED));
        EXPECT_TRUE(
            control<CLogEdit>(s, "1057")->text().contains(QStringLiteral("Creating Roamdesk directory")));
        EXPECT_EQ(s.wizButtons(), unsigned(Sheet::PSWIZB_BACK));
        back(s);
        EXPECT_EQ(page(s), QStringLiteral("108"));
        // With the obstacle gone, Next from the summary must start a new run rather than show the
        // old result.
        QFile::remove(blocker);
        next(s);
        ASSERT_TRUE(runEnded(s));
        EXPECT_EQ(control<QLabel>(s, "1052")->text(), pf::loadString(IDS_INSTALL_SUCCESS));
        EXPECT_FALSE(
            control<CLogEdit>(s, "1057")->text().contains(QStringLiteral("Creating Roamdesk directory")))
            << "the log starts again with each run";
        s.PressButton(Sheet::IDCANCEL);
    });
}

TEST_F(Wizard, CancelAndEscapeWaitWhileTheWorkRuns)
{
    // A program file that is a pipe holds the copy until the test writes.
    const QString pipe = source + QStringLiteral("/vrdesktop");
    // mkfifo fails if the path exists, and SetUp has put an ordinary file there.
    QFile::remove(pipe);
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    bool closed = false;
    run([&](Sheet &s) {
        // Four presses stop at the summary, so the timer can be armed before the fifth starts the
        // run.
        for (int i = 0; i < 4; ++i)
            next(s);
        // The run spins its own event loop; a timer looks in from there.
        QTimer probe;
        bool probed = false;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            // The timer may fire before the run has begun; it then simply tries again 10 ms later.
            if (app->m_engine.runStatus() != CInstallEngine::kRunning)
                return;
            // Stopped before the wait below, which handles events and would otherwise let the
            // timer enter this lambda a second time.
            probe.stop();
            probed = true;
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return control<QLabel>(s, "1051")->text() == pf::loadString(IDS_STEP_PROGRAM_FILES); },
                5000));
            EXPECT_FALSE(s.findChild<QPushButton *>(QStringLiteral("2"))->isEnabled());
            // Both ways of leaving are tried, the button's command and the key. Neither may turn
            // the page or set a result while the copy is held.
            s.PressButton(Sheet::IDCANCEL);
            QTest::keyClick(&s, Qt::Key_Escape);
            EXPECT_EQ(page(s), QStringLiteral("109"));
            EXPECT_EQ(s.result(), 0);
            EXPECT_EQ(s.wizButtons(), 0u);
            // The copy goes on once the pipe has its bytes.
            const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY);
            ASSERT_GE(fd, 0);
            EXPECT_EQ(::write(fd, "program", 7), 7);
            ::close(fd);
        });
        probe.start(10);
        next(s);
        ASSERT_TRUE(runEnded(s));
        // Without this the test could pass with none of the checks in the timer having run.
        EXPECT_TRUE(probed);
        EXPECT_TRUE(s.findChild<QPushButton *>(QStringLiteral("2"))->isEnabled());
        s.PressButton(Sheet::IDCANCEL);
        // Kept in a local because the sheet can be reached only inside `run`. The same Cancel that
        // was ignored during the work must now close it.
        closed = s.result() == Sheet::IDCANCEL;
    });
    EXPECT_TRUE(closed);
    // The seven bytes arrived whole, so the ignored Cancel did not cut the copy short either.
    EXPECT_EQ(vrtest::fileBytes(drive + QStringLiteral("/Velunor Desktop/vrdesktop")), "program");
}

// AppendLine puts a line break before its text unless the log is still empty: an empty line on an
// empty log gives nothing, while "a" and then an empty line gives "a" and one CR LF.
TEST(InstallerLog, LinesAndPieces)
{
    const struct
    {
        const char *name;
        QStringList lines;
        const char *log;
    } rows[] = {
        { "bare line feeds", { QStringLiteral("a\nb\nc") }, "a\r\nb\r\nc" },
        { "CR LF kept", { QStringLiteral("a\r\nb") }, "a\r\nb" },
        { "empty on empty", { QString() }, "" },
        { "empty line after text", { QStringLiteral("a"), QString() }, "a\r\n" },
    };
    for (const auto &row : rows) {
        CLogEdit log;
        for (const QString &l : row.lines)
            log.AppendLine(l);
        EXPECT_EQ(log.text(), QString::fromUtf8(row.log)) << row.name;
        // text() returns CR LF, the widget's own text has bare line feeds. A carriage return left
        // in the document would show up here.
        EXPECT_EQ(log.toPlainText(), QString::fromUtf8(row.log).remove(QLatin1Char('\r')));
    }
    CLogEdit log;
    // Append continues the current line, which is how a step's name and its later result come to
    // share one.
    log.AppendLine(QStringLiteral("Copying\t\t"));
    log.Append(QStringLiteral("... OK"));
    EXPECT_EQ(log.text(), QStringLiteral("Copying\t\t... OK"));
    log.Clear();
    EXPECT_TRUE(log.toPlainText().isEmpty());
}

TEST(InstallerLog, StepResultsStandInOneColumn)
{
    // The step names carry two or three tabs each, as the string table has them.
    CLogEdit log;
    // Pixel positions are compared below, so the log needs a fixed size and a layout.
    log.resize(520, 200);
    log.show();
    for (const int id :
        { IDS_STEP_PROGRAM_FILES, IDS_STEP_DATA_FILES, IDS_STEP_START_FILES, IDS_STEP_DELETE }) {
        log.AppendLine(pf::loadString(id));
        // One step gets the failed text, so that both kinds of result are held to the same column.
        log.Append(pf::loadString(id == IDS_STEP_DATA_FILES ? IDS_STEP_FAILED : IDS_STEP_OK));
    }
    const QTextDocument *doc = log.document();
    ASSERT_EQ(doc->blockCount(), 4);
    QList<int> columns;
    for (int b = 0; b < doc->blockCount(); ++b) {
        const QTextBlock block = doc->findBlockByNumber(b);
        QTextCursor at(block);
        // The block's start plus the offset of the dots in it. For "Copying Program Files" that
        // offset is 23: 21 characters and two tabs.
        at.setPosition(block.position() + int(block.text().indexOf(QStringLiteral("..."))));
        columns << log.cursorRect(at).left();
    }
    for (int c : columns)
        EXPECT_EQ(c, columns.first()) << columns.size();
    EXPECT_LT(columns.first(), log.viewport()->width()) << "the results are on the line, not wrapped";
    EXPECT_TRUE(log.text().contains(QStringLiteral("Copying Program Files\t\t... OK")))
        << "the log keeps its text";
}

// Uses the real prompts and their dialog, where the wizard tests record the questions instead.
// `answered` starts at -1, becomes 1 for the question form and 0 for the error form, so each check
// also proves that its box was shown.
TEST(InstallerBox, QuestionAndErrorForms)
{
    int answered = -1;
    const pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
        auto *box = dynamic_cast<CInstallMessageDlg *>(r.dialog);
        EXPECT_NE(box, nullptr);
        auto *text = box->findChild<QLabel *>(QStringLiteral("1060"));
        // A one-line message still gets two lines of height.
        EXPECT_GE(text->minimumHeight(), 2 * text->fontMetrics().height());
        // The two forms share one dialog class and are told apart by whether this button is
        // visible.
        answered = box->findChild<QPushButton *>(QStringLiteral("1058"))->isVisible() ? 1 : 0;
        if (answered) {
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Warning"));
            // This is the button that makes askYesNo return false. It has the focus, so a key
            // pressed without thinking declines.
            EXPECT_EQ(box->focusWidget(), box->findChild<QPushButton *>(QStringLiteral("1058")));
            box->findChild<QPushButton *>(QStringLiteral("1058"))->click();
        } else {
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Error"));
            EXPECT_EQ(box->findChild<QPushButton *>(QStringLiteral("1"))->text(), QStringLiteral("&OK"));
            // The error form has nothing to decide, so Escape is enough to close it.
            QTest::keyClick(box, Qt::Key_Escape);
        }
        return box->result();
    });
    CInstallerPrompts prompts;
    pf::UserPrompt question;
    question.text = QStringLiteral("One line?");
    EXPECT_FALSE(prompts.askYesNo(question));
    EXPECT_EQ(answered, 1);
    pf::UserPrompt error;
    error.text = QStringLiteral("Broken.");
    prompts.error(error);
    EXPECT_EQ(answered, 0);
}
