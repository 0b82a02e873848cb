// The start wizard in the program's start: a new user is led to a new desktop
// file, the next start opens it directly, Shift brings the wizard back, and a
// file that fails to load leads to it again.

#include "tests/support/GTestQt.h"

#include "tests/desktop/app/ProgramFixture.h"

#include "tests/desktop/app/TestDocument.h"
#include "tests/support/SmallDisk.h"

#include "desktop/app/DesktopApp.h"
#include "desktop/app/DlgNewDesktop.h"
#include "desktop/app/StartWizardSite.h"
#include "desktop/controls/CtrlDropEdits.h"
#include "desktop/controls/WP_PropertySheetEx.h"
#include "desktop/wizard/browser/DefaultBrowser.h"
#include "platform/fs/FileLock.h"
#include "platform/registry/Registry.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <cerrno>
#include <cstring>

using Sheet = CWP_PropertySheetEx;
using namespace pf::ui;

namespace {

// The helpers append a subkey directly to this, so the keys they are given begin with a backslash.
const QString kRoot = QStringLiteral("Software\\Corvana\\Velunor Desktop");

// Fixture for whole program starts with the dialogs answered by code. A test installs answers() in
// a ModalResponderScope, builds an application with makeApp() and calls InitInstance(); the wizard
// and its dialogs then run inside that call. The files and the registry values outlast a single
// application, so a second makeApp() in the same test plays the next start.
class WizardStart : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // The templates folder an installation sets up, with one template.
        m_templates = m_dir.file(QStringLiteral("Templates"));
        QDir().mkpath(m_templates);
        // The temporary QFile closes at the end of the statement and leaves an empty file behind.
        QFile(m_dir.file(QStringLiteral("Templates/Standard.zrd"))).open(QIODevice::WriteOnly);
        // With this value set the wizard offers the folder, which finishWithNewDesktop() checks by
        // the box that must not be ticked.
        writeValue(QStringLiteral("\\Settings"), QStringLiteral("Desktop Templates Path"), m_templates);
        // Just a path so far; the file comes into being when a wizard is finished.
        m_newFile = m_dir.file(QStringLiteral("My Desktop.zrd"));
    }

    // A failed assertion here ends this helper and marks the test as failed, but the test itself
    // runs on.
    void writeValue(const QString &key, const QString &name, const QString &value)
    {
        pf::RegistryKey k;
        ASSERT_EQ(pf::Registry::program().createKey(pf::RegistryRoot::CurrentUser, kRoot + key, &k), 0u);
        k.setString(name, value);
    }
    // Answers "<missing>" when the key cannot be opened or the value cannot be read, so an absent
    // value differs from an empty one.
    QString readValue(const QString &key, const QString &name)
    {
        pf::RegistryKey k;
        QString text;
        if (pf::Registry::program().openKey(
                pf::RegistryRoot::CurrentUser, kRoot + key, pf::RegistryAccess::Read, &k)
                != 0
            || k.readString(name, &text) != 0)
            return QStringLiteral("<missing>");
        return text;
    }

    static DesktopAppEnvironment environment(Qt::KeyboardModifiers modifiers = {})
    {
        DesktopAppEnvironment env;
        env.splashAllowed = false;
        env.instanceChannel = QStringLiteral("-");
        env.defaultBrowserQuestion = [](bool *) { return 2; };
        // Captured by value, because the function is called long after this one has returned.
        env.modifierQuery = [modifiers] { return modifiers; };
        return env;
    }
    std::unique_ptr<CDesktopApp> makeApp(TestDocument **doc, Qt::KeyboardModifiers modifiers = {})
    {
        return makeApp(doc, environment(modifiers));
    }
    // The application takes over the document, and *doc is a borrowed pointer for looking into it.
    // It must not be used once the application is gone.
    std::unique_ptr<CDesktopApp> makeApp(
        TestDocument **doc, DesktopAppEnvironment env, const QStringList &arguments = {})
    {
        auto d = std::make_unique<TestDocument>();
        *doc = d.get();
        return std::make_unique<CDesktopApp>(arguments, std::move(d), std::move(env));
    }

    // Answers the sheet with `drive`, the new-desktop file dialog with
    // m_newFile, and every message box with OK or Yes.
    ModalResponder answers(const std::function<void(Sheet &)> &drive)
    {
        // The responder holds the fixture's pointer and reads m_newFile when a dialog appears, so
        // a test can change the name after creating it. The drive function is copied in. Dialogs
        // are told apart by type, and whatever matches none of the types is treated as a message
        // box.
        return [this, drive](const ModalRequest &r) -> int {
            if (auto *sheet = dynamic_cast<Sheet *>(r.dialog)) {
                // Counted before the sheet is driven, so a sheet that gets cancelled counts as
                // well.
                ++m_sheets;
                drive(*sheet);
                // The result comes from the button that drive pressed, such as Finish or Cancel.
                return sheet->result();
            }
            // The New Desktop dialog: its "..." names the file, then OK.
            if (auto *dlg = qobject_cast<CDlgNewDesktop *>(r.dialog)) {
                auto *edit = dlg->findChild<CCtrlXPDropEditWithIcon *>(QStringLiteral("1715"));
                if (edit)
                    emit edit->buttonCommand(0);
                dlg->accept();
                return dlg->result();
            }
            if (auto *dlg = qobject_cast<QFileDialog *>(r.dialog)) {
                dlg->selectFile(m_newFile);
                // QFileDialog::accept() is protected, while the base class has it public; the call
                // is virtual, so the file dialog's own version still runs.
                static_cast<QDialog *>(dlg)->accept();
                return int(QDialog::Accepted);
            }
            m_messages << r.text;
            // The mask strips the icon and other style bits, so a Yes/No question with an icon is
            // still recognised and gets Yes.
            return (r.style & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
        };
    }

    // Walks the wizard from its first page to Finish, choosing a new desktop. The order of the
    // presses follows the order of the pages. Being static, it can be handed to answers() by its
    // address.
    static void finishWithNewDesktop(Sheet &sheet)
    {
        sheet.PressButton(Sheet::ID_WIZNEXT);
        auto *dontSpecify = findControl<QCheckBox>(&sheet, 6436);
        ASSERT_NE(dontSpecify, nullptr);
        EXPECT_FALSE(dontSpecify->isChecked()) << "the installed templates folder is offered";
        sheet.PressButton(Sheet::ID_WIZNEXT);
        findControl<QRadioButton>(&sheet, 6445)->click();
        // The dialogs behind this button are answered before click() returns, so the next line can
        // already expect Next to be enabled.
        findControl<QToolButton>(&sheet, 51191)->click();
        EXPECT_TRUE(findControl<QPushButton>(&sheet, Sheet::ID_WIZNEXT)->isEnabled());
        sheet.PressButton(Sheet::ID_WIZNEXT);
        sheet.PressButton(Sheet::ID_WIZFINISH);
    }

    QString m_templates;
    // The path the file dialog is answered with, and so the desktop a finished wizard ends up
    // with. A test that wants another desktop sets it before the start.
    QString m_newFile;
    // Wizard sheets seen so far. It runs on across starts, so tests set it to zero before the
    // start they want to count.
    int m_sheets = 0;
    QStringList m_messages;
};

} // namespace

// Two starts, each in a block of its own so that the first application is gone before the second
// begins. What the second one knows comes from the file and the registry.
TEST_F(WizardStart, NewUserFinishesWithANewDesktopThatTheNextStartOpens)
{
    {
        const ModalResponderScope scope(answers(&finishWithNewDesktop));
        TestDocument *doc = nullptr;
        auto app = makeApp(&doc);
        ASSERT_TRUE(app->InitInstance());
        EXPECT_EQ(m_sheets, 1) << "a new user sees the start wizard";
        EXPECT_EQ(app->session().currentFile(), m_newFile);
        EXPECT_TRUE(QFileInfo(m_newFile).isFile()) << "the new desktop file was made";
        EXPECT_TRUE(app->startWizardSite().pendingNewDesktop().isEmpty());
        EXPECT_EQ(readValue(QStringLiteral("\\Recent File List"), QStringLiteral("File1")), m_newFile);
        EXPECT_EQ(
            readValue(QStringLiteral("\\Settings"), QStringLiteral("Desktop Templates Path")), m_templates);
        // Differs from the document's initial payload "first", so the second start can show that
        // it read the saved stream.
        doc->payload = "my work";
        ASSERT_TRUE(app->SaveDesktopFile({}, true, false));
    }
    m_sheets = 0;
    {
        // Should a wizard appear after all, it is cancelled, so the test fails on its checks and
        // does not wait for input.
        const ModalResponderScope scope(answers([](Sheet &sheet) { sheet.PressButton(Sheet::IDCANCEL); }));
        TestDocument *doc = nullptr;
        auto app = makeApp(&doc);
        ASSERT_TRUE(app->InitInstance());
        EXPECT_EQ(m_sheets, 0) << "the chosen desktop opens directly";
        EXPECT_EQ(app->session().currentFile(), m_newFile);
        // The document fills this while the stream is read, which shows that the file was really
        // loaded and not just named as current.
        EXPECT_EQ(doc->loaded, QByteArray("my work"));
    }
}

// Runs three starts on the same finished desktop. Control is among them to show that not just any
// modifier key brings the wizard.
TEST_F(WizardStart, ShiftAtStartShowsTheWizardAgainAndCancelEndsTheStart)
{
    {
        const ModalResponderScope scope(answers(&finishWithNewDesktop));
        TestDocument *doc = nullptr;
        // The application is a temporary and is destroyed at the end of this statement; doc then
        // points to nothing valid and is not used.
        ASSERT_TRUE(makeApp(&doc)->InitInstance());
    }
    ASSERT_TRUE(QFileInfo(m_newFile).isFile());
    struct Case
    {
        const char *name;
        Qt::KeyboardModifiers modifiers;
        int sheets;
    };
    for (const Case &c : { Case { "no key", Qt::NoModifier, 0 }, Case { "Shift", Qt::ShiftModifier, 1 },
             Case { "Control", Qt::ControlModifier, 0 } }) {
        SCOPED_TRACE(c.name);
        m_sheets = 0;
        const ModalResponderScope scope(answers([](Sheet &sheet) { sheet.PressButton(Sheet::IDCANCEL); }));
        TestDocument *doc = nullptr;
        auto app = makeApp(&doc, c.modifiers);
        // The row's sheet count also gives the expected result: with Shift it is 1, the sheet is
        // cancelled and InitInstance() must answer false; with 0 the desktop opens and it must
        // answer true.
        EXPECT_EQ(app->InitInstance(), c.sheets == 0) << "a cancelled wizard ends the start";
        EXPECT_EQ(m_sheets, c.sheets);
    }
    // The cancelled start must not have pushed the desktop out of the recent list.
    EXPECT_EQ(readValue(QStringLiteral("\\Recent File List"), QStringLiteral("File1")), m_newFile);
}

TEST_F(WizardStart, DesktopThatCannotBeOpenedLeadsToTheWizardNotToAnEmptyDesktop)
{
    {
        const ModalResponderScope scope(answers(&finishWithNewDesktop));
        TestDocument *doc = nullptr;
        ASSERT_TRUE(makeApp(&doc)->InitInstance());
    }
    // A copy of the name, because m_newFile is pointed at another file further down.
    const QString inUse = m_newFile;
    const auto contents = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = contents(inUse);
    // Another program holds the desktop file.
    pf::fs::FileLock other;
    // Zero means the lock was obtained. It is held to the end of the test, so both later starts
    // meet a desktop in use.
    ASSERT_EQ(other.tryLock(inUse), 0);

    m_sheets = 0;
    {
        const ModalResponderScope scope(answers([](Sheet &sheet) { sheet.PressButton(Sheet::IDCANCEL); }));
        TestDocument *doc = nullptr;
        EXPECT_FALSE(makeApp(&doc)->InitInstance()) << "a cancelled wizard ends the start";
        EXPECT_EQ(m_sheets, 1);
    }
    EXPECT_EQ(contents(inUse), before) << "the file in use is left as it was";

    // Finishing with another new desktop goes on with that one.
    m_sheets = 0;
    // Set before the start, so the responder hands the wizard this name in place of the locked
    // file's.
    m_newFile = m_dir.file(QStringLiteral("Second.zrd"));
    const ModalResponderScope scope(answers(&finishWithNewDesktop));
    TestDocument *doc = nullptr;
    auto app = makeApp(&doc);
    ASSERT_TRUE(app->InitInstance());
    EXPECT_EQ(m_sheets, 1);
    EXPECT_EQ(app->session().currentFile(), m_newFile);
    EXPECT_TRUE(QFileInfo(m_newFile).isFile());
    EXPECT_EQ(contents(inUse), before);
}

// The runner below stands in for the wizard, so a sheet reaching the responder is a failure. The
// first start asks and registers on Yes; the second finds the registration and must not ask, which
// leaves the count at 1.
TEST_F(WizardStart, StartOffersToBecomeTheDefaultBrowserAndYesRegistersIt)
{
    const ModalResponderScope scope(answers([](Sheet &) { ADD_FAILURE() << "no wizard here"; }));
    int questions = 0;
    for (int start = 0; start < 2; ++start) {
        TestDocument *doc = nullptr;
        DesktopAppEnvironment env = environment();
        env.startWizardRunner = [](CStartWizard &, const QString &, int, const QString &) { return true; };
        // The counter is captured by reference and lies outside the loop, so it adds up over both
        // starts.
        env.defaultBrowserQuestion = [&](bool *) {
            ++questions;
            return int(DefaultBrowser::kYes);
        };
        auto app = makeApp(&doc, std::move(env));
        ASSERT_TRUE(app->InitInstance());
        DefaultBrowser browser(app->profile());
        // Both schemes are asked for in one mask and the answer must equal that mask, so http
        // without https would not pass.
        EXPECT_EQ(browser.GetDefaultBrowserState(DefaultBrowser::kHttp | DefaultBrowser::kHttps),
            DefaultBrowser::kHttp | DefaultBrowser::kHttps)
            << "Yes makes the program the browser of web addresses";
        app->CloseDesktop(true);
    }
    EXPECT_EQ(questions, 1) << "no second offer once it is the default";
}

TEST_F(WizardStart, TheArchiveViewsFileLiesInTheDataFolderOnceStarted)
{
    const ModalResponderScope scope(answers([](Sheet &) {}));
    TestDocument *doc = nullptr;
    DesktopAppEnvironment env = environment();
    env.startWizardRunner = [](CStartWizard &, const QString &, int, const QString &) { return true; };
    auto app = makeApp(&doc, std::move(env));
    // The path is empty until InitInstance() has run.
    EXPECT_TRUE(app->viewsFile().isEmpty());
    ASSERT_TRUE(app->InitInstance());
    EXPECT_EQ(app->viewsFile(), QDir(app->GetDataFolder()).filePath(QStringLiteral("VRAViews.zrv")));
    app->CloseDesktop(true);
}

TEST_F(WizardStart, NewDesktopDialog_StartsInTheDataFolderWithAFreeName)
{
    const QString documents = m_dir.file(QStringLiteral("Documents"));
    QDir().mkpath(documents);
    TestDocument *doc = nullptr;
    auto app = makeApp(&doc);
    const QString data = app->GetDataFolder();
    ASSERT_TRUE(QDir().mkpath(data));
    // Takes the first name in the data folder, which forces the dialog on to "My Desktop 2".
    QFile(QDir(data).filePath(QStringLiteral("My Desktop.zrd"))).open(QIODevice::WriteOnly);
    struct Seen
    {
        QString folder;
        QString name;
        bool okEnabled = false;
    };
    Seen seen;
    const ModalResponderScope scope([&](const ModalRequest &r) -> int {
        auto *dlg = qobject_cast<CDlgNewDesktop *>(r.dialog);
        if (!dlg)
            return 0;
        // The fields are read while the dialog is open, as the strings have to be copied out
        // before it closes.
        seen.folder = dlg->findChild<QLabel *>(QStringLiteral("1716"))->text();
        seen.name = dlg->findChild<QLineEdit *>(QStringLiteral("1715"))->text();
        seen.okEnabled = dlg->findChild<QPushButton *>(QStringLiteral("1"))->isEnabled();
        // Rejecting makes RunNewDesktopDialog() answer false, so no desktop is made and the second
        // round finds the same folder as the first.
        return int(QDialog::Rejected);
    });
    // Once with an existing folder as the proposed file and once with no proposal; both must lead
    // to the data folder and the same free name.
    for (const QString &proposed : { documents, QString() }) {
        SCOPED_TRACE(proposed.toStdString());
        // Cleared for each round, so a dialog that did not appear cannot pass on the values of the
        // round before.
        seen = {};
        QString file = proposed;
        QString templ;
        EXPECT_FALSE(app->RunNewDesktopDialog(&file, &templ, nullptr));
        EXPECT_EQ(seen.folder, QFileInfo(data).absoluteFilePath());
        EXPECT_EQ(seen.name, QStringLiteral("My Desktop 2")) << "a name not taken, never the folder's";
        EXPECT_TRUE(seen.okEnabled);
    }
}

// A desktop in a folder where no file can be made (no working copy beside
// it) leads to the wizard, which says why the desktop could not be opened.
TEST_F(WizardStart, DesktopWhoseFolderTakesNoFile_TheWizardSaysWhy)
{
    // A disk of its own, so that filling it up affects no other folder of the test.
    vrtest::SmallDisk disk(m_dir.file(QStringLiteral("full")), 1 << 20, 6);
    ASSERT_TRUE(disk.isMounted()) << disk.error().toStdString();
    // Moved onto the small disk before the first start, which must still find room for the new
    // desktop.
    m_newFile = m_dir.file(QStringLiteral("full/My Desktop.zrd"));
    {
        const ModalResponderScope scope(answers(&finishWithNewDesktop));
        TestDocument *doc = nullptr;
        ASSERT_TRUE(makeApp(&doc)->InitInstance());
    }
    ASSERT_TRUE(QFileInfo(m_newFile).isFile());
    // Every file the folder can take is taken.
    for (int i = 0;; ++i) {
        QFile f(m_dir.file(QStringLiteral("full/taken%1").arg(i)));
        if (!f.open(QIODevice::WriteOnly))
            break;
        // Stops a disk that does not fill up: the loop normally ends at the first file that cannot
        // be opened, and an eleventh success, with i at 10, fails the test.
        ASSERT_LT(i, 10);
    }
    QString shown;
    m_sheets = 0;
    // The texts have to be gathered before Cancel closes the sheet. Hidden labels are left out, so
    // a message on a page the user does not see would not count.
    const ModalResponderScope scope(answers([&shown](Sheet &sheet) {
        for (QLabel *label : sheet.findChildren<QLabel *>())
            if (label->isVisible())
                shown += label->text() + QLatin1Char('\n');
        sheet.PressButton(Sheet::IDCANCEL);
    }));
    TestDocument *doc = nullptr;
    EXPECT_FALSE(makeApp(&doc)->InitInstance());
    EXPECT_EQ(m_sheets, 1);
    // The system's own words for a full disk, taken at run time because they depend on the
    // platform and locale. The check below also accepts a text with "space" in it.
    const QString reason = QString::fromLocal8Bit(std::strerror(ENOSPC));
    EXPECT_TRUE(shown.contains(QLatin1String("Error by creating desktop file copy."))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(reason, Qt::CaseInsensitive) || shown.contains(QLatin1String("space")))
        << shown.toStdString();
}

// A damaged desktop named on the command line that the user turned down for
// a new one does not become the recent desktop: the next plain start opens
// the new one.
TEST_F(WizardStart, DamagedDesktopTurnedDownForANewOne_IsNotOfferedAgain)
{
    const QString damaged = m_dir.file(QStringLiteral("Damaged.zrd"));
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("not a desktop\n").repeated(64));
    }
    {
        const ModalResponderScope scope(answers(&finishWithNewDesktop));
        TestDocument *doc = nullptr;
        auto app = makeApp(&doc, environment(), { damaged });
        ASSERT_TRUE(app->InitInstance());
        EXPECT_EQ(m_sheets, 1);
        EXPECT_EQ(app->session().currentFile(), m_newFile);
        // This looks at the running program's list; the registry value checked after the block is
        // what the next start goes by.
        EXPECT_FALSE(app->recentFiles().contains(damaged)) << app->recentFiles().join(u' ').toStdString();
        app->CloseDesktop(true);
    }
    EXPECT_EQ(readValue(QStringLiteral("\\Recent File List"), QStringLiteral("File1")), m_newFile);
    m_sheets = 0;
    // No file is named this time, so the start depends on the recent list. A wizard would be
    // cancelled and make InitInstance() answer false.
    const ModalResponderScope scope(answers([](Sheet &sheet) { sheet.PressButton(Sheet::IDCANCEL); }));
    TestDocument *doc = nullptr;
    auto app = makeApp(&doc);
    ASSERT_TRUE(app->InitInstance());
    EXPECT_EQ(m_sheets, 0) << "the new desktop opens directly";
    EXPECT_EQ(app->session().currentFile(), m_newFile);
}
