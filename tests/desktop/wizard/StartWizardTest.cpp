// The start wizard driven page by page as a user would, offscreen, with a
// stand-in for the application.

#include "tests/support/GTestQt.h"

#include "desktop/controls/DlgWarningQuestion.h"
#include "desktop/controls/WP_PropertySheetEx.h"
#include "desktop/wizard/StartWizard.h"
#include "desktop/wizard/StartWizardPages.h"
#include "platform/registry/Registry.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <map>

using Sheet = CWP_PropertySheetEx;
using pf::ui::findControl;

namespace {

// The common start of each registry path in these tests. The helpers append their key text
// directly, so a key has to bring its own leading backslash, as in "\\Settings".
const QString kRoot = QStringLiteral("Software\\Corvana\\Velunor Desktop");

// Answers the wizard's questions from public fields and records what it is told. A test sets the
// fields before a run and reads the records after it; they add up over several runs unless
// cleared.
class FakeApp : public IStartWizardHost
{
public:
    // A path without an entry in codes gets 0, the code of a usable file, so tests only list the
    // files that should fail. The mask is recorded first, whatever the answer.
    int CheckDesktopFile(const QString &path, unsigned mask) override
    {
        masks.push_back(mask);
        const auto it = codes.find(path);
        return it == codes.end() ? 0 : it->second;
    }
    bool ReadPasswordFlag(const QString &path) override { return passwordFiles.contains(path); }
    // templatePath works both ways: on entry it holds where the dialog should start, which is
    // recorded, and on success it returns the chosen template. When the answer is no, both strings
    // stay as they came.
    bool RunNewDesktopDialog(QString *file, QString *templatePath, QWidget *) override
    {
        templateStartSeen = *templatePath;
        if (!newDialogAnswers)
            return false;
        *file = newFile;
        *templatePath = newTemplate;
        return true;
    }
    void SetPendingNewDesktop(const QString &file, const QString &templatePath) override
    {
        pendingFile = file;
        pendingTemplate = templatePath;
        // What the application does with it once the wizard is done.
        QFile::copy(templatePath, file);
    }
    void AddToRecentFileList(const QString &path) override { recentAdded.append(path); }
    void ShowSplash(bool show) override { splash.push_back(show); }
    bool IsShiftHeld() override { return shift; }
    // Reports the same root for every path, which is why the messages about missing space name the
    // drive "/".
    qint64 FreeSpace(const QString &, QString *root) override
    {
        *root = QStringLiteral("/");
        return freeSpace;
    }

    std::map<QString, int> codes;
    QStringList passwordFiles;
    std::vector<unsigned> masks;
    bool shift = false;
    // 2 to the power of 40 bytes, far more than any file made here needs, so space is short only
    // where a test says so.
    qint64 freeSpace = qint64(1) << 40;
    // False plays a user who cancels the new-desktop dialog.
    bool newDialogAnswers = true;
    QString newFile;
    QString newTemplate;
    QString templateStartSeen;
    QString pendingFile;
    QString pendingTemplate;
    QStringList recentAdded;
    // Keeps the order of the calls, so a test can tell "hidden, then shown again" from "hidden
    // only".
    std::vector<bool> splash;
};

// Makes the missing parent folders too. The content is 7 bytes long, and the free-space tests
// depend on that length: twice 7 gives the 14 bytes their message asks for. A failed ASSERT only
// leaves this helper, not the test that called it.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("desktop");
}

class StartWizardTest : public ::testing::Test
{
protected:
    // The marker text tells a value that was never written from one written as an empty string, a
    // difference some tests turn on.
    QString readValue(const QString &key, const QString &name)
    {
        pf::RegistryKey k;
        QString text = QStringLiteral("<missing>");
        if (m_registry.openKey(pf::RegistryRoot::CurrentUser, kRoot + key, pf::RegistryAccess::Read, &k) == 0)
            k.readString(name, &text);
        return text;
    }
    void writeValue(const QString &key, const QString &name, const QString &value)
    {
        pf::RegistryKey k;
        // Creates the key as needed, so tests can write a value without preparing its parents.
        ASSERT_EQ(m_registry.createKey(pf::RegistryRoot::CurrentUser, kRoot + key, &k), 0u);
        k.setString(name, value);
    }

    // Runs the wizard; `drive` works the sheet and ends it (or not). Error
    // boxes the pages show are answered and collected.
    bool run(const std::function<void(Sheet &)> &drive, const QString &proposed = {}, int reasonFlags = 0,
        const QString &reasonText = {})
    {
        // Replaces the user for every modal dialog during the run. The drive function is called
        // once the sheet is up, and its button presses decide the result that Run sees.
        const pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
            if (auto *sheet = dynamic_cast<Sheet *>(request.dialog)) {
                m_shown = true;
                drive(*sheet);
                return sheet->result();
            }
            // Message boxes are answered with 1 and their text kept, so the page goes on and the
            // test can check the wording later.
            if (auto *box = dynamic_cast<CDlgWarningQuestion *>(request.dialog)) {
                m_errors.append(box->m_strMessage);
                return 1;
            }
            // Any other dialog fails the test, so a new question cannot slip in unnoticed.
            ADD_FAILURE() << "unexpected dialog";
            return 0;
        });
        // Reset for each run because several tests run the wizard more than once. The collected
        // errors are not reset.
        m_shown = false;
        return m_wizard.Run(proposed, false, true, reasonFlags, reasonText);
    }

    // Finds a control by its numeric id and type. A missing one is reported with its id, as EXPECT
    // works in a function that returns a value where ASSERT would not.
    template <class T> static T *control(Sheet &sheet, int id)
    {
        T *c = findControl<T>(&sheet, id);
        EXPECT_NE(c, nullptr) << id;
        return c;
    }
    static bool nextEnabled(Sheet &sheet)
    {
        return control<QPushButton>(sheet, Sheet::ID_WIZNEXT)->isEnabled();
    }
    static QString pageLabel(Sheet &sheet, int id) { return control<QLabel>(sheet, id)->text(); }

    // Order matters from here on: members are built from top to bottom, the registry needs the
    // temporary folder's path, and the wizard is given the application and the registry.
    // Destruction runs the other way round.
    vrtest::TempDir m_tmp;
    pf::Registry m_registry { m_tmp.file(QStringLiteral("registry")) };
    FakeApp m_app;
    CStartWizard m_wizard { m_app, m_registry };
    bool m_shown = false;
    QStringList m_errors;
};

} // namespace

// Runs the same wizard twice on a usable file: first without Shift, when it must return true with
// no sheet shown, then with Shift held, when the sheet must appear all the same.
TEST_F(StartWizardTest, UsableFileAndFolderNeedNoWizardUnlessShiftIsHeld)
{
    const QString file = m_tmp.file(QStringLiteral("Desk.zrd"));
    touch(file);
    // No file is proposed to the run below, so the wizard has to find this one through the first
    // entry of the recent list.
    writeValue(QStringLiteral("\\Recent File List"), QStringLiteral("File1"), file);
    EXPECT_TRUE(run([](Sheet &) { ADD_FAILURE() << "shown"; }));
    EXPECT_FALSE(m_shown);
    EXPECT_EQ(m_wizard.desktopFile(), file);
    // The whole record is compared, so the file must have been checked exactly once, with all 18
    // low bits of the mask set.
    EXPECT_EQ(m_app.masks, std::vector<unsigned> { 0x3FFFF });

    // Shift: shown with no reasons; Cancel writes nothing and leaves the splash hidden.
    m_app.shift = true;
    QString startText;
    EXPECT_FALSE(run([&](Sheet &sheet) {
        startText = pageLabel(sheet, 6403);
        sheet.PressButton(Sheet::IDCANCEL);
    }));
    EXPECT_TRUE(m_shown);
    EXPECT_FALSE(startText.isEmpty());
    // Each reason on the start page begins with "- ", so its absence means that no reason was
    // given.
    EXPECT_FALSE(startText.contains(QLatin1String("- "))) << startText.toStdString();
    // The record covers both runs. Its single entry shows that the first run never touched the
    // splash and that the cancelled one hid it without showing it again.
    EXPECT_EQ(m_app.splash, std::vector<bool> { false });
    EXPECT_EQ(readValue(QStringLiteral("\\Settings"), QStringLiteral("Desktop Templates Path")),
        QStringLiteral("<missing>"));
}

// The whole path through all four pages with an empty registry. Texts are copied out while the
// sheet exists and checked after the run, when its controls may be gone.
TEST_F(StartWizardTest, FirstStartFinishesWithANewDesktopFromTheTemplatesFolder)
{
    const QString templates = m_tmp.file(QStringLiteral("Templates"));
    touch(templates + QStringLiteral("/Standard.zrd"));
    m_app.newFile = m_tmp.file(QStringLiteral("Velunor Data/My Desktop.zrd"));
    m_app.newTemplate = templates + QStringLiteral("/Standard.zrd");
    QDir().mkpath(QFileInfo(m_app.newFile).absolutePath());

    QString reasons;
    QString templatesLabel;
    QString fileLabel;
    const bool finished = run([&](Sheet &sheet) {
        reasons = pageLabel(sheet, 6403);
        sheet.PressButton(Sheet::ID_WIZNEXT);
        // Templates: nothing set yet, so "Don't specify" starts checked.
        auto *check = control<QCheckBox>(sheet, 6436);
        EXPECT_TRUE(check->isChecked());
        // A click rather than setChecked, as a user would do it. It clears the box so that a
        // folder can be given.
        check->click();
        control<QLineEdit>(sheet, 6437)->setText(templates);
        // Read directly after the text was set: the page looks at the folder on each change,
        // without waiting for Next.
        templatesLabel = pageLabel(sheet, 6434);
        sheet.PressButton(Sheet::ID_WIZNEXT);
        // Desktop file: a new one.
        control<QRadioButton>(sheet, 6445)->click();
        EXPECT_FALSE(nextEnabled(sheet)) << "no template chosen yet";
        control<QToolButton>(sheet, 51191)->click();
        fileLabel = pageLabel(sheet, 6444);
        EXPECT_TRUE(nextEnabled(sheet));
        sheet.PressButton(Sheet::ID_WIZNEXT);
        // Pages count from 0: start, templates, desktop file, and the last one at 3.
        EXPECT_EQ(sheet.GetActiveIndex(), 3);
        sheet.PressButton(Sheet::ID_WIZFINISH);
    });
    ASSERT_TRUE(finished);
    EXPECT_THAT(reasons.toStdString(), ::testing::HasSubstr("- Current desktop file"));
    EXPECT_EQ(templatesLabel, QStringLiteral("Folder contains 1 template(s)"));
    // The label gives only the template's base name, without folder or extension.
    EXPECT_EQ(fileLabel, QStringLiteral("New desktop template:  \"Standard\""));
    EXPECT_EQ(m_app.templateStartSeen, templates) << "the new-desktop dialog starts in the templates folder";
    EXPECT_EQ(m_app.pendingFile, m_app.newFile);
    EXPECT_EQ(m_app.pendingTemplate, m_app.newTemplate);
    EXPECT_TRUE(QFile::exists(m_app.newFile));
    EXPECT_EQ(readValue(QStringLiteral("\\Settings"), QStringLiteral("Desktop Templates Path")), templates);
    // For a new desktop the wizard only hands over the pending pair; it does not add the file to
    // the recent list itself.
    EXPECT_TRUE(m_app.recentAdded.isEmpty());
    // Hidden while the wizard was up and shown again because it was finished, unlike after Cancel.
    EXPECT_EQ(m_app.splash, (std::vector<bool> { false, true }));
}

TEST_F(StartWizardTest, TemplatesPageTellsWhatTheFolderHolds)
{
    const QString two = m_tmp.file(QStringLiteral("two"));
    touch(two + QStringLiteral("/a.zrd"));
    // The capital extension has to count and the text file must not, so the expected number is 2
    // whatever the file system thinks of case.
    touch(two + QStringLiteral("/B.ZRD"));
    touch(two + QStringLiteral("/notes.txt"));
    const QString none = m_tmp.file(QStringLiteral("none"));
    QDir().mkpath(none);
    struct Row
    {
        const char *what;
        QString folder;
        QString label;
        bool blue;
        bool next;
        bool createEnabled;
    };
    // A folder with no templates gets the red warning colour and still lets the user go on.
    // Creating is offered only for a path that is given but does not exist, so the empty path
    // enables neither button.
    const Row rows[] = {
        { "empty path", {}, QStringLiteral("Folder path not specified!"), false, false, false },
        { "two templates", two, QStringLiteral("Folder contains 2 template(s)"), true, true, false },
        { "no templates", none, QStringLiteral("Folder contains 0 template(s)"), false, true, false },
        { "missing", m_tmp.file(QStringLiteral("missing")), QStringLiteral("Folder does not exist!"), false,
            false, true },
    };
    const QString file = m_tmp.file(QStringLiteral("Desk.zrd"));
    touch(file);
    // The file is usable and would need no wizard, so Shift is what brings the sheet up here.
    m_app.shift = true;
    run(
        [&](Sheet &sheet) {
            sheet.PressButton(Sheet::ID_WIZNEXT);
            control<QCheckBox>(sheet, 6436)->setChecked(false);
            // The page object is needed because the label's colour cannot be read from the text of
            // the control.
            auto *page = dynamic_cast<CWP_SW_04_Templates *>(sheet.GetActivePage());
            // A failed ASSERT leaves only this lambda, not the whole test.
            ASSERT_NE(page, nullptr);
            for (const Row &row : rows) {
                SCOPED_TRACE(row.what);
                control<QLineEdit>(sheet, 6437)->setText(row.folder);
                EXPECT_EQ(page->labelText(), row.label);
                // Dark blue marks the good case; everything else the page has to say about a
                // folder is red.
                EXPECT_EQ(page->labelColor(), row.blue ? QColor(0, 0, 0x80) : QColor(0xFF, 0, 0));
                EXPECT_EQ(nextEnabled(sheet), row.next);
                EXPECT_EQ(control<QToolButton>(sheet, 51145)->isEnabled(), row.createEnabled);
            }
            // Checking the box again has to undo everything: the message goes, the path is
            // emptied, the field and its button are disabled and Next is free, although the last
            // row had blocked it.
            control<QCheckBox>(sheet, 6436)->setChecked(true);
            EXPECT_EQ(page->labelText(), QString());
            EXPECT_TRUE(nextEnabled(sheet));
            EXPECT_EQ(control<QLineEdit>(sheet, 6437)->text(), QString());
            EXPECT_FALSE(control<QLineEdit>(sheet, 6437)->isEnabled());
            EXPECT_FALSE(control<QToolButton>(sheet, 51143)->isEnabled());
            sheet.PressButton(Sheet::IDCANCEL);
        },
        file);
}

TEST_F(StartWizardTest, CreatingATemplatesFolderNeedsItsParent)
{
    const QString file = m_tmp.file(QStringLiteral("Desk.zrd"));
    touch(file);
    m_app.shift = true;
    // Two levels are missing here, "no" and "no/such", so the folder's parent does not exist. The
    // other path lies directly in the temporary folder, which does.
    const QString deep = m_tmp.file(QStringLiteral("no/such/Templates"));
    const QString made = m_tmp.file(QStringLiteral("Templates"));
    QString madeLabel;
    run(
        [&](Sheet &sheet) {
            sheet.PressButton(Sheet::ID_WIZNEXT);
            control<QCheckBox>(sheet, 6436)->setChecked(false);
            control<QLineEdit>(sheet, 6437)->setText(deep);
            // This first attempt is refused with a message box, which the responder answers and
            // collects; the sheet stays open for the second attempt.
            control<QToolButton>(sheet, 51145)->click();
            control<QLineEdit>(sheet, 6437)->setText(made);
            control<QToolButton>(sheet, 51145)->click();
            // Read without touching the path again, so the page has to look at the folder anew
            // after creating it.
            madeLabel = pageLabel(sheet, 6434);
            sheet.PressButton(Sheet::IDCANCEL);
        },
        file);
    // Exactly one error: the first click was refused and the second had nothing to report. ASSERT
    // guards the access to the first element below.
    ASSERT_EQ(m_errors.size(), 1);
    // The message names the new folder by its last part only but gives the parent with its full
    // path.
    EXPECT_EQ(m_errors[0],
        QStringLiteral("It is not possible to create directory \"Templates\", because its parent "
                       "directory \"%1\" doesn't exist!\nTo create a directory its parent "
                       "directory must be created first!")
            .arg(m_tmp.file(QStringLiteral("no/such"))));
    EXPECT_FALSE(QFileInfo::exists(deep));
    EXPECT_TRUE(QFileInfo(made).isDir());
    EXPECT_EQ(madeLabel, QStringLiteral("Folder contains 0 template(s)"));
}

// Three runs on two existing files: one with a mistyped name on the way, one that picks the
// proposed file again and one that picks the other. What changes between them is whether the
// recent list is told.
TEST_F(StartWizardTest, DesktopFilePageChecksTheChosenFile)
{
    const QString proposed = m_tmp.file(QStringLiteral("Desk.zrd"));
    touch(proposed);
    const QString other = m_tmp.file(QStringLiteral("Other.zrd"));
    touch(other);
    m_app.shift = true;
    writeValue(QStringLiteral("\\Recent File List"), QStringLiteral("File1"), proposed);
    writeValue(QStringLiteral("\\Recent File List"), QStringLiteral("File2"), other);
    // Proposed without its extension: the page adds it when it validates.
    bool finished = run(
        [&](Sheet &sheet) {
            sheet.PressButton(Sheet::ID_WIZNEXT);
            sheet.PressButton(Sheet::ID_WIZNEXT);
            auto *combo = control<QComboBox>(sheet, 6443);
            // The proposed file is also the first recent entry and must not appear twice, so there
            // are two entries and not three.
            EXPECT_EQ(combo->count(), 2);
            EXPECT_EQ(combo->currentText(), proposed);
            EXPECT_EQ(
                pageLabel(sheet, 6444), QStringLiteral("Velunor Desktop data file exists and is valid!"));
            EXPECT_EQ(m_app.masks.back(), 0x3FFFFu) << "activation checks every stream";
            // A name that does not exist keeps Next disabled.
            combo->setEditText(m_tmp.file(QStringLiteral("Typed")));
            EXPECT_EQ(pageLabel(sheet, 6444), QStringLiteral("File does not exist!"));
            EXPECT_FALSE(nextEnabled(sheet));
            // PressButton is called although Next is disabled, to show that the page itself
            // refuses as well: the index stays at 2.
            sheet.PressButton(Sheet::ID_WIZNEXT);
            EXPECT_EQ(sheet.GetActiveIndex(), 2);
            // The proposed file again.
            combo->setEditText(proposed);
            EXPECT_TRUE(nextEnabled(sheet));
            sheet.PressButton(Sheet::ID_WIZNEXT);
            sheet.PressButton(Sheet::ID_WIZFINISH);
        },
        m_tmp.file(QStringLiteral("Desk")));
    ASSERT_TRUE(finished);
    EXPECT_EQ(m_wizard.desktopFile(), proposed);
    // The wizard was given "Desk" and ended with "Desk.zrd", and the file is reported as recent.
    // The next run is given the full name and reports nothing.
    EXPECT_EQ(m_app.recentAdded, QStringList { proposed });
    m_app.recentAdded.clear();

    finished = run(
        [&](Sheet &sheet) {
            sheet.PressButton(Sheet::ID_WIZNEXT);
            sheet.PressButton(Sheet::ID_WIZNEXT);
            // Picking the proposed file from the list changes nothing.
            auto *combo = control<QComboBox>(sheet, 6443);
            combo->setCurrentIndex(combo->findText(proposed));
            // Qt sends textActivated only when the user picks an entry, not for setCurrentIndex,
            // so the signal is sent by hand to complete the choice.
            Q_EMIT combo->textActivated(proposed);
            sheet.PressButton(Sheet::ID_WIZNEXT);
            sheet.PressButton(Sheet::ID_WIZFINISH);
        },
        proposed);
    ASSERT_TRUE(finished);
    EXPECT_TRUE(m_app.recentAdded.isEmpty()) << "the proposed file again changes no list";

    finished = run(
        [&](Sheet &sheet) {
            sheet.PressButton(Sheet::ID_WIZNEXT);
            sheet.PressButton(Sheet::ID_WIZNEXT);
            auto *combo = control<QComboBox>(sheet, 6443);
            combo->setCurrentIndex(combo->findText(other));
            Q_EMIT combo->textActivated(other);
            sheet.PressButton(Sheet::ID_WIZNEXT);
            sheet.PressButton(Sheet::ID_WIZFINISH);
        },
        proposed);
    ASSERT_TRUE(finished);
    // Holds only the other file, since the run before added nothing.
    EXPECT_EQ(m_app.recentAdded, QStringList { other });
    EXPECT_EQ(m_wizard.desktopFile(), other);
}

TEST_F(StartWizardTest, NewDesktopWithoutATemplateKeepsNextDisabled)
{
    const QString file = m_tmp.file(QStringLiteral("Desk.zrd"));
    touch(file);
    m_app.shift = true;
    // Makes the new-desktop dialog come back as cancelled, so no template is ever chosen.
    m_app.newDialogAnswers = false;
    run(
        [&](Sheet &sheet) {
            sheet.PressButton(Sheet::ID_WIZNEXT);
            sheet.PressButton(Sheet::ID_WIZNEXT);
            control<QRadioButton>(sheet, 6445)->click();
            // The two choices exclude each other: asking for a new file disables the list and one
            // tool button and enables the button for creating.
            EXPECT_FALSE(control<QComboBox>(sheet, 6443)->isEnabled());
            EXPECT_TRUE(control<QToolButton>(sheet, 51191)->isEnabled());
            EXPECT_FALSE(control<QToolButton>(sheet, 51190)->isEnabled());
            EXPECT_EQ(pageLabel(sheet, 6444),
                QStringLiteral("Please press \"Create new File\" button to create new Desktop file"));
            control<QToolButton>(sheet, 51191)->click(); // cancelled
            EXPECT_FALSE(nextEnabled(sheet));
            // As the page is not valid, even a forced press must not leave it.
            sheet.PressButton(Sheet::ID_WIZNEXT);
            EXPECT_EQ(sheet.GetActiveIndex(), 2);
            // Back to an existing file: valid again.
            control<QRadioButton>(sheet, 6446)->click();
            // The list keeps its text while disabled, so going back to an existing file needs no
            // new choice.
            EXPECT_EQ(control<QComboBox>(sheet, 6443)->currentText(), file);
            EXPECT_TRUE(nextEnabled(sheet));
            sheet.PressButton(Sheet::IDCANCEL);
        },
        file);
    // Neither the cancelled dialog nor the cancelled wizard may hand a file to the application.
    EXPECT_TRUE(m_app.pendingFile.isEmpty());
}

TEST_F(StartWizardTest, DontSpecifyWritesAnEmptyTemplatesPathWhenOneWasSet)
{
    const QString templates = m_tmp.file(QStringLiteral("Templates"));
    QDir().mkpath(templates);
    // With a path stored, the page starts with the box clear and the folder filled in, the
    // opposite of a first start.
    writeValue(QStringLiteral("\\Settings"), QStringLiteral("Desktop Templates Path"), templates);
    const QString file = m_tmp.file(QStringLiteral("Desk.zrd"));
    touch(file);
    m_app.shift = true;
    ASSERT_TRUE(run(
        [&](Sheet &sheet) {
            sheet.PressButton(Sheet::ID_WIZNEXT);
            auto *check = control<QCheckBox>(sheet, 6436);
            EXPECT_FALSE(check->isChecked());
            EXPECT_EQ(control<QLineEdit>(sheet, 6437)->text(), templates);
            // Checking the box drops the path on the page; the registry is only read back after
            // Finish.
            check->click();
            sheet.PressButton(Sheet::ID_WIZNEXT);
            sheet.PressButton(Sheet::ID_WIZNEXT);
            sheet.PressButton(Sheet::ID_WIZFINISH);
        },
        file));
    // The stored value has to be there and empty. Had it been deleted, the helper would return its
    // "<missing>" marker instead.
    EXPECT_EQ(readValue(QStringLiteral("\\Settings"), QStringLiteral("Desktop Templates Path")), QString());
}

// Runs the wizard once per row and reads only the start page before cancelling. Shift is not held,
// so the reasons themselves have to bring the sheet up.
TEST_F(StartWizardTest, StartPageListsWhyItIsShown)
{
    const QString file = m_tmp.file(QStringLiteral("Desk.zrd"));
    touch(file);
    // This folder is never created, so the line about the template directory comes first in every
    // row.
    writeValue(QStringLiteral("\\Settings"), QStringLiteral("Desktop Templates Path"),
        m_tmp.file(QStringLiteral("gone")));
    struct Row
    {
        const char *what;
        int code;
        int flags;
        QString text;
        qint64 freeSpace;
        QStringList expected;
    };
    const QString folderLine = QStringLiteral("- New desktops template directory");
    // The codes -4 and -8 give the same line. A text passed in replaces the one for the
    // wrong-password flag and must come through unchanged, including its "%2", so it cannot be
    // treated as a pattern. With 3 bytes free, the copy of a 7-byte file lacks room.
    const Row rows[] = {
        // The first page names what is missing; the desktop-file page says why.
        { "damaged file", -4, 0, {}, qint64(1) << 40,
            { folderLine, QStringLiteral("- Current desktop file") } },
        { "newer file", -8, 0, {}, qint64(1) << 40,
            { folderLine, QStringLiteral("- Current desktop file") } },
        { "wrong password", 0, CStartWizard::kReasonWrongPassword, {}, qint64(1) << 40,
            { folderLine, QStringLiteral("- Current desktop file (wrong password)") } },
        { "conversion cancelled", 0, CStartWizard::kReasonConversionFailed, {}, qint64(1) << 40,
            { folderLine, QStringLiteral("- Current desktop file (conversion canceled)") } },
        { "given reason", 0, CStartWizard::kReasonWrongPassword, QStringLiteral("- Loading canceled %2"),
            qint64(1) << 40, { folderLine, QStringLiteral("- Loading canceled %2") } },
        { "no space for a copy", 0, 0, {}, 3,
            { folderLine, QStringLiteral("- Not enough free space on drive") } },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // Written for every row, also when it is 0, so that no code from an earlier row stays
        // behind.
        m_app.codes[file] = row.code;
        m_app.freeSpace = row.freeSpace;
        QString text;
        EXPECT_FALSE(run(
            [&](Sheet &sheet) {
                text = pageLabel(sheet, 6403);
                sheet.PressButton(Sheet::IDCANCEL);
            },
            file, row.flags, row.text));
        // Joined with line breaks, so the lines have to follow each other directly and in this
        // order.
        EXPECT_TRUE(text.contains(row.expected.join(QLatin1Char('\n')))) << text.toStdString();
        // The start page must not show the file's full path.
        EXPECT_FALSE(text.contains(file)) << text.toStdString();
    }
}

// Calls the check directly, with no sheet, and compares both its verdict and its text for each
// row.
TEST_F(StartWizardTest, ValidatingADesktopFileGivesTheReason)
{
    const QString file = m_tmp.file(QStringLiteral("Desk.zrd"));
    touch(file);
    struct Row
    {
        const char *what;
        QString path;
        int code;
        bool password;
        qint64 freeSpace;
        bool valid;
        QString message;
    };
    const qint64 plenty = qint64(1) << 40;
    // A message does not mean refusal: the password and corrupted-data rows are valid and still
    // carry a text. The space limit is met from just below, as the 7-byte file needs 14 bytes and
    // 13 are free. A code with no text of its own, such as -42, falls back to the general message.
    const Row rows[] = {
        { "empty path", {}, 0, false, plenty, false, QStringLiteral("File not specified!") },
        { "missing", m_tmp.file(QStringLiteral("x.zrd")), 0, false, plenty, false,
            QStringLiteral("File does not exist!") },
        { "usable", file, 0, false, plenty, true, {} },
        { "password", file, 0, true, plenty, true,
            QStringLiteral(
                "Desktop file is password protected. To open it you have to enter correct password.") },
        { "no room", file, 0, false, 13, false,
            QStringLiteral(
                "There is not enough space on drive \"/\" to make a desktop copy.\n14 bytes free space is "
                "required to make a desktop file copy.\nPlease get more free space on this drive before "
                "continue!") },
        { "access denied", file, -2, false, plenty, false,
            QStringLiteral("Access denied by opening desktop file. Please specify another desktop file!") },
        { "corrupted data", file, -7, false, plenty, true,
            QStringLiteral(
                "Some data in desktop file are corrupted. If you use this desktop file, corrupted data will "
                "be ignored!") },
        { "newer version", file, -8, false, plenty, false,
            QStringLiteral(
                "The desktop file was created with newer version of the Velunor Desktop. To use this desktop "
                "file, please update Velunor Desktop to the newest version") },
        { "unknown", file, -42, false, plenty, false,
            QStringLiteral("Unknown error by accessing desktop file. Please specify another desktop file!") },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // All three answers are set again for each row, so the rows do not depend on their order.
        m_app.codes[file] = row.code;
        m_app.passwordFiles = row.password ? QStringList { file } : QStringList {};
        m_app.freeSpace = row.freeSpace;
        // Fresh for each row, so the usable file's empty message cannot be hidden by text from the
        // row before.
        QString message;
        EXPECT_EQ(m_wizard.ValidateDesktopFile(row.path, true, &message), row.valid);
        EXPECT_EQ(message, row.message);
    }
}
