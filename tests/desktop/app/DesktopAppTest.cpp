/*
 * Starts whole CDesktopApp objects inside the test process, mostly on a desktop file in a
 * temporary folder, and checks what they ask, save, lock and leave on disk. An Answers object
 * stands before each start, since InitInstance already puts up questions; it records every modal
 * request and replies to it. The usual path is makeDesktopFile to save a payload to m_file,
 * startWithIni to open that file in a new app, then a change, a save or a close, and a look at the
 * files or at a second start. TestDocument takes the place of the real document in most tests and
 * shows what was loaded, saved or emptied. Settings, recent files and working copies left by one
 * app are seen by the next one in the same test, so the order of starts matters.
 */
#include "tests/support/GTestQt.h"

#include "tests/desktop/app/ProgramFixture.h"

#include "tests/desktop/app/ModalAnswers.h"
#include "tests/desktop/app/TestDocument.h"
#include "tests/support/RecordingPrompts.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/WaitFor.h"

#include "desktop/app/DesktopApp.h"
#include "desktop/app/DesktopManagerDocument.h"
#include "desktop/app/DlgNewDesktop.h"
#include "desktop/app/DlgProgress.h"
#include "desktop/app/IDesktopDocument.h"
#include "desktop/app/SettingsLocations.h"
#include "desktop/app/ZR_MainFrame.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/controls/DlgSaveError.h"
#include "desktop/controls/DlgWarningQuestion.h"
#include "desktop/controls/MessageDialogBase.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "platform/fs/FileLock.h"
#include "platform/registry/Profile.h"
#include "platform/registry/Registry.h"
#include "platform/storage/CompoundFile.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/bars/UserTool.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/StartWizard.h"
#include "strings/VrDesktop.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

#include <cstdlib>
#include <cstring>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace pf::ui;

namespace {

// A file that cannot be opened reads as an empty array, just like an empty file, so equal results
// alone do not prove that either file exists.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Loads a string and puts the texts into its "%s" places from left to right: "%s: %s" with a and b
// becomes "a: %s", then "a: b". The string needs at least as many places as there are texts, and a
// text that itself holds "%s" would be filled by the next one.
QString fill(int id, const QStringList &texts = {})
{
    QString t = pf::loadString(id);
    for (const QString &s : texts)
        t.replace(t.indexOf(QLatin1String("%s")), 2, s);
    return t;
}

// Answers every message box and dialog; records what was asked.
class Answers
{
public:
    // One modal request as it was put up; the list keeps them in the order asked, which some tests
    // check by index.
    struct Asked
    {
        // The message of a MessageDialogBase, else the text of the request, which can be empty for
        // other dialogs.
        QString text;
        unsigned style;
        // False for a message box.
        bool dialog;
        // Can be true only for a CDlgWarningQuestion; every other request records false.
        bool okOnly;
        bool yesDefault; // Yes (IDOK) is the default button
    };
    QList<Asked> asked;
    // By default: Yes, OK, No to dialog questions.
    std::function<int(const ModalRequest &)> policy;

    // The callback holds this, so an Answers has to stay where it was constructed and outlive the
    // app whose questions it answers.
    Answers()
        : m_scope([this](const ModalRequest &r) { return answer(r); })
    {
    }
    QStringList texts() const
    {
        QStringList l;
        for (const Asked &a : asked)
            l << a.text;
        return l;
    }

private:
    // Records the request first and then picks the answer, so requests that a policy answers are
    // in the list as well.
    int answer(const ModalRequest &r)
    {
        QString text = r.text;
        // A message dialog carries its wording in its own member, which replaces the request's
        // text so that tests can compare both kinds of question alike.
        if (auto *dlg = dynamic_cast<MessageDialogBase *>(r.dialog))
            text = dlg->m_strMessage;
        auto *question = dynamic_cast<CDlgWarningQuestion *>(r.dialog);
        // A message box has no dialog object, so yes stays null and yesDefault is recorded as
        // false.
        const auto *yes = r.dialog ? pf::ui::findControl<QPushButton>(r.dialog, IDOK) : nullptr;
        asked.append({ text, r.style, r.kind == ModalRequest::Kind::Dialog, question && question->m_bOkOnly,
            yes && yes->isDefault() });
        // A policy that returns 0 passes the request on to the default answers below; any other
        // value is the answer. Tests can therefore single out one question and leave the rest
        // alone.
        if (policy) {
            const int a = policy(r);
            if (a != 0)
                return a;
        }
        if (r.kind != ModalRequest::Kind::Dialog && r.text == pf::loadString(52300))
            return IDNO; // "save elsewhere?" would ask forever
        return agreeingAnswer(r);
    }
    // Declared last so that it is constructed after asked and policy and destroyed before them;
    // its callback uses both.
    ModalResponderScope m_scope;
};

// The fixture of every test here. It replaces the default environment of the base fixture and adds
// helpers that write, fill and open m_file.
class DesktopApp : public DesktopFileFixture
{
protected:
    // The single instance has tests of its own; these tests run several
    // desktops at once, each off the instance channel.
    static DesktopAppEnvironment quietEnvironment()
    {
        // The leading :: picks the free function; without it this member would call itself without
        // end.
        DesktopAppEnvironment env = ::quietEnvironment();
        env.instanceChannel = QStringLiteral("-");
        return env;
    }
    // Hides the base version only to give the environment a default. Tests use *doc as soon as
    // this returns, even before InitInstance, to set up failures.
    std::unique_ptr<CDesktopApp> makeApp(
        const QStringList &args, TestDocument **doc, DesktopAppEnvironment env = quietEnvironment())
    {
        return DesktopFileFixture::makeApp(args, doc, std::move(env));
    }

    // Writes an ini file that names m_file, whether or not that file exists. The extra text lands
    // in the same section and must bring its own line ends, as "Read_Only=TRUE\n" does. Each call
    // overwrites the ini of the one before, and the file is closed on return, before an app reads
    // it.
    QString writeIni(const QByteArray &extra = {})
    {
        const QString ini = m_dir.file(QStringLiteral("portable.ini"));
        QFile f(ini);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Velunor_Desktop]\nDesktop_File=" + m_file.toUtf8() + "\n" + extra);
        return ini;
    }

    // A desktop file holding the payload, saved by an untitled desktop.
    void makeDesktopFile(const QByteArray &payload)
    {
        // Has to be in place before InitInstance, which asks a first-start question in fresh
        // settings. The ASSERT macros used below return without a value, hence the void return
        // type; a failure leaves this helper only, not the calling test.
        Answers answers;
        TestDocument *doc = nullptr;
        auto app = makeApp({}, &doc);
        ASSERT_TRUE(app->InitInstance());
        doc->payload = payload;
        ASSERT_TRUE(app->SaveDesktopFile(m_file, true, true));
        ASSERT_TRUE(QFileInfo(m_file).isFile());
        // Closing gives up the lock on m_file, so the test's own app can open it next.
        app->CloseDesktop(true);
    }

    // Passes "-i" and the path as two arguments. The start is checked with EXPECT, since ASSERT
    // cannot be used in a function that returns a value; the app comes back even if the start
    // failed.
    std::unique_ptr<CDesktopApp> startWithIni(TestDocument **doc, const QByteArray &extra = {})
    {
        auto app = makeApp({ QStringLiteral("-i"), writeIni(extra) }, doc);
        EXPECT_TRUE(app->InitInstance());
        return app;
    }
};

} // namespace

// Runs through a start with no file, no arguments and no earlier settings, then closes by way of
// the main window, so the save question comes up as it does for a user.
TEST_F(DesktopApp, FreshStart_UntitledDesktopAndCloseAsksToSave)
{
    Answers answers;
    // No to saving on close.
    answers.policy = [](const ModalRequest &r) { return r.text == pf::loadString(52311) ? IDNO : 0; };
    TestDocument *doc = nullptr;
    auto app = makeApp({}, &doc);
    ASSERT_TRUE(app->InitInstance());
    ASSERT_TRUE(app->mainFrame());
    EXPECT_TRUE(app->mainFrame()->isVisible());
    EXPECT_EQ(app->session().title(), pf::loadString(52297));
    EXPECT_TRUE(app->session().currentFile().isEmpty());
    // The first-start question came as the warning dialog and was declined.
    ASSERT_FALSE(answers.asked.isEmpty());
    EXPECT_EQ(answers.asked.first().text, pf::loadString(52512));
    EXPECT_FALSE(answers.asked.first().okOnly) << "a question with Yes and No";
    EXPECT_TRUE(answers.asked.first().yesDefault) << "it recommends Yes";
    // Without a desktop to open the new desktop's name is asked; the dialog
    // cancelled, the desktop runs nameless with autosave off.
    EXPECT_TRUE(std::any_of(answers.asked.begin(), answers.asked.end(), [](const auto &a) {
        // The dialog is recognised by being recorded as a dialog without a message text.
        return a.dialog && a.text.isEmpty();
    })) << "the New Desktop dialog";
    EXPECT_TRUE(answers.texts().contains(pf::loadString(52494)));
    EXPECT_EQ(app->session().autosave().mode(), 0);
    // The user tools are enabled with the program's filter for their programs.
    ASSERT_TRUE(pf::ui::BarKit::instance().userTools());
    EXPECT_EQ(pf::ui::BarKit::instance().userTools()->fileFilter, pf::loadString(52061));

    // Closing the frame has to reach the save question and, after No, close the desktop too;
    // CloseDesktop is not called here.
    app->mainFrame()->close();
    EXPECT_TRUE(answers.texts().contains(pf::loadString(52311)));
    EXPECT_TRUE(app->isClosed());
    EXPECT_FALSE(app->mainFrame()->isVisible());
}

// A first start offers the first-start wizards once the desktop shows; the
// next start in the same settings does not.
TEST_F(DesktopApp, FirstStart_OffersItsWizardsOnceAndTheNextStartDoesNot)
{
    Answers answers;
    answers.policy = [](const ModalRequest &r) { return r.text == pf::loadString(52311) ? IDNO : 0; };
    // Counter and environment live outside the loop, so both starts share them; makeApp gets a
    // copy of env each time.
    int offered = 0;
    const IDesktopDocument *offeredTo = nullptr;
    DesktopAppEnvironment env = quietEnvironment();
    env.firstStartWizardRunner = [&](IDesktopDocument &document) {
        ++offered;
        offeredTo = &document;
    };
    for (const int start : { 1, 2 }) {
        SCOPED_TRACE(start);
        TestDocument *doc = nullptr;
        auto app = makeApp({}, &doc, env);
        ASSERT_TRUE(app->InitInstance());
        // The first start takes the counter from 0 to 1 and the second must leave it at 1, so one
        // check serves both passes.
        EXPECT_EQ(offered, 1);
        if (start == 1) {
            EXPECT_EQ(offeredTo, doc);
        }
        app->CloseDesktop(true);
    }
}

// Work the shell engine still has queued keeps the desktop open at an
// unforced close; the program's exit closes it anyway.
TEST_F(DesktopApp, CloseDesktop_WaitsForTheEnginesQueuedWorkUnlessForced)
{
    // Each row gives the state of the queue, the way of closing and the expected result: only
    // queued work with an unforced close keeps the desktop open.
    struct Case
    {
        bool queued;
        bool forced;
        bool closes;
    } const cases[] = { { true, false, false }, { true, true, true }, { false, false, true } };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "queued " << c.queued << " forced " << c.forced);
        Answers answers;
        TestDocument *doc = nullptr;
        auto app = makeApp({}, &doc);
        ASSERT_TRUE(app->InitInstance());
        doc->engineWorkQueued = c.queued;
        EXPECT_EQ(app->CloseDesktop(c.forced), c.closes);
        EXPECT_EQ(app->isClosed(), c.closes);
        // The document is still used after a close that succeeded, so it has to outlive
        // CloseDesktop.
        doc->engineWorkQueued = false;
        // In the second and third rows the desktop is closed already, so this also shows that
        // closing it once more returns true.
        EXPECT_TRUE(app->CloseDesktop(false)) << "closes once the work is done";
        EXPECT_TRUE(app->isClosed());
    }
}

// Follows the files around an open desktop: a copy named VD~ in the same folder, a lock on the
// original, and neither of them left after the close.
TEST_F(DesktopApp, IniDesktopFile_OpenedThroughALockedWorkingCopy)
{
    makeDesktopFile("stored");
    Answers answers;
    TestDocument *doc = nullptr;
    auto app = startWithIni(&doc);
    EXPECT_EQ(app->session().currentFile(), m_file);
    EXPECT_EQ(doc->loaded, "stored");
    const QFileInfo copy(app->session().workingCopy());
    EXPECT_EQ(copy.absolutePath(), QFileInfo(m_file).absolutePath());
    EXPECT_TRUE(copy.fileName().startsWith(QLatin1String("VD~")));
    EXPECT_TRUE(copy.isFile());
    // Equal contents mean something only because the line before has shown that the copy exists;
    // readAll gives an empty array for a missing file.
    EXPECT_EQ(readAll(copy.filePath()), readAll(m_file));
    pf::fs::FileLock other;
    // tryLock returns 0 when it gets the lock and an errno value when it does not. EWOULDBLOCK
    // means that the app holds it.
    EXPECT_EQ(other.tryLock(m_file), EWOULDBLOCK);
    EXPECT_EQ(app->recentFiles().value(0), m_file);

    // Unchanged: closing asks nothing and leaves no working copy or lock.
    answers.asked.clear();
    // PrepareToClose puts the questions and CloseDesktop takes the desktop down, so the tests call
    // them in this order.
    EXPECT_TRUE(app->PrepareToClose(false));
    EXPECT_TRUE(app->CloseDesktop(false));
    EXPECT_TRUE(answers.asked.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(copy.filePath()));
    // The same lock object that was refused above now gets the lock, which shows that the app has
    // let go of it.
    EXPECT_EQ(other.tryLock(m_file), 0);
}

// Covers an ini file that does not exist and one that names a missing desktop. Comparing the whole
// list of texts shows that one message came and no other question with it.
TEST_F(DesktopApp, IniErrors_EndTheStartWithTheirMessage)
{
    Answers answers;
    TestDocument *doc = nullptr;
    // Here the path follows "-i" within one argument, while startWithIni passes two; both forms
    // must work.
    auto missing = makeApp({ QStringLiteral("-i") + m_dir.file(QStringLiteral("none.ini")) }, &doc);
    EXPECT_FALSE(missing->InitInstance());
    EXPECT_EQ(answers.texts(), QStringList { fill(52805, { m_dir.file(QStringLiteral("none.ini")) }) });

    answers.asked.clear();
    const QString ini = writeIni(); // names a desktop file that does not exist
    auto invalid = makeApp({ QStringLiteral("-i") + ini }, &doc);
    EXPECT_FALSE(invalid->InitInstance());
    // The message takes the ini's path and a list of errors, each ended by a comma and a line
    // break; here the list has one entry.
    EXPECT_EQ(
        answers.texts(), QStringList { fill(52806, { ini, pf::loadString(52807) + QLatin1String(",\n") }) });
}

// Saves over an opened desktop and checks the whole exchange: the old bytes move to the .bak file,
// the new ones take the old name, and lock and working copy pass to the new file.
TEST_F(DesktopApp, Save_KeepsTheOldFileAsBackupAndLocksTheNewOne)
{
    makeDesktopFile("old");
    const QByteArray oldBytes = readAll(m_file);
    Answers answers;
    TestDocument *doc = nullptr;
    auto app = startWithIni(&doc);
    // Taken before the save, because the save replaces the working copy and the session then names
    // the new one.
    const QString firstCopy = app->session().workingCopy();
    doc->payload = "new";
    // An empty name saves to the session's current file.
    ASSERT_TRUE(app->SaveDesktopFile({}, true, false));

    const QString backup = m_dir.file(QStringLiteral("desk/Work.bak"));
    EXPECT_EQ(readAll(backup), oldBytes);
    // Guards the check above it: had the save changed nothing, the backup would match as well.
    EXPECT_NE(readAll(m_file), oldBytes);
    EXPECT_FALSE(QFileInfo::exists(firstCopy));
    EXPECT_TRUE(QFileInfo(app->session().workingCopy()).isFile());
    pf::fs::FileLock other;
    EXPECT_EQ(other.tryLock(m_file), EWOULDBLOCK);
    EXPECT_EQ(app->CheckDesktopFile(m_file, nullptr, false), -2); // locked against every other opener
    app->CloseDesktop(true);
    // The app object still answers after its desktop is closed. 0 stands for a file that can be
    // opened, so the -2 above came from this app's own lock.
    EXPECT_EQ(app->CheckDesktopFile(m_file, nullptr, false), 0);

    // Reads the file through a second start, which shows that the new payload is really in it and
    // not just that the bytes differ.
    TestDocument *again = nullptr;
    auto second = startWithIni(&again);
    EXPECT_EQ(again->loaded, "new");
}

// Blocks the backup's name with a folder and takes both answers to the question that follows: Yes
// saves without a new backup, No gives up the save.
TEST_F(DesktopApp, Save_BackupThatCannotGoIsAskedAboutAndTheSaveStillReplacesTheFile)
{
    makeDesktopFile("old");
    const QString backup = m_dir.file(QStringLiteral("desk/Work.bak"));
    QDir().mkpath(backup + QStringLiteral("/inside")); // a folder cannot be removed as a file
    Answers answers;
    TestDocument *doc = nullptr;
    auto app = startWithIni(&doc);
    doc->payload = "new";
    // No policy is set, so the question about the backup gets the default Yes and the save goes
    // on.
    EXPECT_TRUE(app->SaveDesktopFile({}, true, true));
    EXPECT_TRUE(answers.texts().contains(fill(52476, { backup })));
    EXPECT_TRUE(QFileInfo(backup).isDir());
    // This save passed true as its last argument and the file is free afterwards, although the app
    // still runs. The test before passes false and finds the file locked, with -2.
    EXPECT_EQ(app->CheckDesktopFile(m_file, nullptr, false), 0);

    // No keeps everything as it was.
    answers.asked.clear();
    answers.policy = [](const ModalRequest &) { return IDNO; };
    // Read after the first save, so it holds "new"; the refused save must leave exactly these
    // bytes.
    const QByteArray before = readAll(m_file);
    CDesktopApp *raw = app.get();
    // Takes the file into use again before the second save, since the save above left it unlocked.
    raw->ReopenDesktopFile(m_file, false, true, {});
    doc->payload = "newer";
    EXPECT_FALSE(raw->SaveDesktopFile({}, true, true));
    EXPECT_EQ(readAll(m_file), before);
}

// Sets autosave through the settings before the start and shortens its minute, so a real timer can
// be watched: it must leave an unchanged desktop alone and save a changed one.
TEST_F(DesktopApp, Autosave_Mode2SavesAfterItsInterval)
{
    makeDesktopFile("old");
    // Works on the same program registry as the app, so the values must be written before
    // InitInstance reads them.
    pf::Profile profile(
        pf::Registry::program(), QStringLiteral("Corvana"), QStringLiteral("Velunor Desktop"));
    profile.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Desktop Autosave"), 2);
    profile.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Desktop Autosave Time"), 1);
    Answers answers;
    TestDocument *doc = nullptr;
    DesktopAppEnvironment env = quietEnvironment();
    // The time setting is 1, so the interval becomes 1 x 40 = 40 ms, which is checked below.
    env.autosaveMinuteMs = 40;
    auto app = makeApp({ QStringLiteral("-i"), writeIni() }, &doc, std::move(env));
    ASSERT_TRUE(app->InitInstance());
    EXPECT_EQ(app->session().autosave().mode(), 2);
    EXPECT_TRUE(app->session().autosave().isTimerActive());
    EXPECT_EQ(app->session().autosave().intervalMs(), 40);

    // Unchanged: the timer saves nothing.
    QElapsedTimer t;
    t.start();
    // 150 ms leaves room for three intervals of 40 ms. The events must be processed here, since
    // the timer fires only from the event loop.
    while (t.elapsed() < 150)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(doc->saves, 0);

    doc->payload = "autosaved";
    // Marks the desktop as changed, which the timer looks for; a new payload by itself does not
    // tell it.
    doc->setModified(true);
    t.restart();
    // Ends with the first save; the five seconds only limit how long a failing run waits.
    while (doc->saves == 0 && t.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(doc->saves, 1);
    // The autosave goes through the same exchange as a save by hand and keeps the old file as
    // backup, without a question.
    EXPECT_TRUE(QFileInfo::exists(m_dir.file(QStringLiteral("desk/Work.bak"))));
    EXPECT_TRUE(answers.asked.isEmpty()) << answers.texts().join(QLatin1String(" | ")).toStdString();

    // Mode 1 runs without the timer, and the change goes to the settings at once.
    app->SetAutosave(1, 1);
    EXPECT_FALSE(app->session().autosave().isTimerActive());
    // The fallback 0 differs from the expected 1, so a value that was not written would be
    // noticed.
    EXPECT_EQ(profile.GetProfileInt(QStringLiteral("Settings"), QStringLiteral("Desktop Autosave"), 0), 1);
}

// Damages one stream of the file and takes both answers to the report: by default the rest loads
// and the damaged part is reset, with No the file is refused.
TEST_F(DesktopApp, BadSum_ReportNamesThePartAndTheRestLoads)
{
    makeDesktopFile("payload");
    // The wrapper ends the test if damageStream fails; a failed ASSERT inside the helper would
    // only leave the helper.
    ASSERT_NO_FATAL_FAILURE(damageStream(m_file, { QStringLiteral("ZR Hotkeys") }));
    Answers answers;
    TestDocument *doc = nullptr;
    auto app = makeApp({}, &doc);
    // The start has no arguments, so it opens the newest entry of the recent list.
    app->addToRecentList(m_file);
    ASSERT_TRUE(app->InitInstance());
    // The report as one text: the heading, a line with a tab and the name of the damaged part, a
    // full stop, and the question in the last line.
    const QString report = pf::loadString(54446) + QLatin1String("\n\t") + pf::loadString(54451)
        + QLatin1String(".\n") + pf::loadString(54458);
    EXPECT_TRUE(answers.texts().contains(report)) << answers.texts().join(QLatin1String(" | ")).toStdString();
    EXPECT_EQ(app->session().currentFile(), m_file);
    // The damaged part must not be handed to the document for reading; the next check shows that
    // the document was told to reset it instead.
    EXPECT_TRUE(doc->readBits.isEmpty());
    EXPECT_EQ(doc->resetBits, QList<pf::u32> { TestDocument::hotkeys });

    // No to the report refuses the file.
    app->CloseDesktop(true);
    answers.policy
        = [](const ModalRequest &r) { return r.text.startsWith(pf::loadString(54446)) ? IDNO : 0; };
    // The mask goes in as the parts wanted and comes back without the damaged ones: all bits in,
    // all but the hotkeys bit out. It is set even though the result, -7, says the user refused.
    // The desktop was closed before, so its own lock is not in the way.
    pf::u32 mask = CDesktopApp::maskAll;
    EXPECT_EQ(app->CheckDesktopFile(m_file, &mask, true), -7);
    EXPECT_EQ(mask, CDesktopApp::maskAll & ~TestDocument::hotkeys);
}

// A damaged desktop named at the start whose damage the user refuses (No)
// does not become the recent desktop, and the next plain start neither
// opens it nor asks about it again.
TEST_F(DesktopApp, BadSumRefusedAtTheStart_IsNoRecentDesktop)
{
    makeDesktopFile("payload");
    ASSERT_NO_FATAL_FAILURE(damageStream(m_file, { QStringLiteral("ZR Hotkeys") }));
    const QString report = pf::loadString(54446);
    // The first pass names the file on the command line, the second starts plainly. The second
    // depends on the first, because it uses the recent list that the first one left.
    for (const QStringList &arguments : { QStringList { m_file }, QStringList {} }) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        Answers answers;
        answers.policy = [&](const ModalRequest &r) { return r.text.startsWith(report) ? IDNO : 0; };
        TestDocument *doc = nullptr;
        auto app = makeApp(arguments, &doc);
        // Puts the file in the list in the first pass only, so the refusal has an entry to remove
        // and the second pass sees the list as it was left.
        if (!arguments.isEmpty())
            app->addToRecentList(m_file);
        app->InitInstance();
        // filter keeps the texts that contain the report's heading, and exactly one has to be
        // there: a second report in the same start counts as wrong too.
        const bool asked = answers.texts().filter(report).size() == 1;
        EXPECT_EQ(asked, !arguments.isEmpty()) << answers.texts().join(QLatin1String(" | ")).toStdString();
        EXPECT_NE(app->session().currentFile(), m_file);
        EXPECT_FALSE(app->recentFiles().contains(m_file)) << app->recentFiles().join(u' ').toStdString();
        app->CloseDesktop(true);
    }
}

// The working copy a killed session left beside the desktop goes at the next
// start, and the user is told that what that session had not saved is lost;
// a start after a normal end says nothing of the kind.
TEST_F(DesktopApp, WorkingCopyLeftByAKilledSession_TheStartSaysTheChangesAreLost)
{
    makeDesktopFile("saved");
    // The name begins with VD~ like the working copies the app makes, which is how the start can
    // know it as a left-over.
    const QString left = m_dir.file(QStringLiteral("desk/VD~k1ll3d.tmp"));
    ASSERT_TRUE(QFile::copy(m_file, left));
    const QString told = fill(IDS_SESSION_ENDED_ABNORMALLY, { m_file });
    // The order matters: the first start finds the left copy and removes it, the second follows
    // the normal close at the end of the first pass and must find nothing to tell.
    for (const bool killed : { true, false }) {
        SCOPED_TRACE(killed ? "after a kill" : "after a normal end");
        Answers answers;
        TestDocument *doc = nullptr;
        auto app = startWithIni(&doc);
        EXPECT_EQ(doc->loaded, "saved");
        EXPECT_FALSE(QFile::exists(left));
        EXPECT_EQ(answers.texts().count(told), killed ? 1 : 0)
            << answers.texts().join(QLatin1String(" | ")).toStdString();
        EXPECT_TRUE(app->PrepareToClose(false));
        EXPECT_TRUE(app->CloseDesktop(false));
    }
}

// Makes one part of the file fail to load and answers the message with Cancel. The session then
// must not be bound to the file, or a later save would write a half-loaded desktop over it.
TEST_F(DesktopApp, CancelledLoad_LeavesAnUntitledDesktopAndTheFileUntouched)
{
    makeDesktopFile("kept");
    const QByteArray before = readAll(m_file);
    Answers answers;
    TestDocument *doc = nullptr;
    auto app = makeApp({}, &doc);
    ASSERT_TRUE(app->InitInstance());
    // Set after InitInstance, so that it applies to the file opened below and not to the start.
    doc->failLoadOf = TestDocument::hotkeys;
    answers.policy = [](const ModalRequest &r) { return r.text == pf::loadString(52223) ? IDCANCEL : 0; };
    // The result is true although the load was cancelled; the untitled session checked below is
    // what shows the cancel.
    EXPECT_TRUE(app->OpenDesktopFile(m_file, false, true, true, false));
    EXPECT_TRUE(answers.texts().contains(pf::loadString(52223)));
    EXPECT_TRUE(app->session().currentFile().isEmpty());
    EXPECT_EQ(app->session().title(), pf::loadString(52297));
    EXPECT_FALSE(app->session().isFileLocked());
    // An autosave now has no file to write over.
    doc->setModified(true);
    // Calls the save of a changed desktop directly with the current mode, so no timer has to be
    // waited for.
    app->SaveDesktopIfModified(app->session().autosave().mode());
    EXPECT_EQ(readAll(m_file), before);
    const QStringList left = QDir(m_dir.file(QStringLiteral("desk"))).entryList(QDir::Files);
    // One file in the folder means that neither a backup nor a working copy was made or left.
    EXPECT_EQ(left, QStringList { QStringLiteral("Work.zrd") });
}

// With Read_Only in the ini the app works on the file itself, without a copy. Closing with changes
// gives a plain notice and no choice.
TEST_F(DesktopApp, ReadOnlyIni_CloseSaysChangesCannotBeSaved)
{
    makeDesktopFile("ro");
    const QByteArray before = readAll(m_file);
    Answers answers;
    TestDocument *doc = nullptr;
    auto app = startWithIni(&doc, "Read_Only=TRUE\n");
    EXPECT_TRUE(app->session().workingCopiesOff());
    // No copy is made, so the session names the desktop file itself as its working copy.
    EXPECT_EQ(app->session().workingCopy(), m_file);
    doc->setModified(true);
    doc->payload = "changed";
    // Drops what was asked during the start, so the count below covers the close alone.
    answers.asked.clear();
    EXPECT_TRUE(app->PrepareToClose(false));
    ASSERT_EQ(answers.asked.size(), 1);
    EXPECT_EQ(answers.asked[0].text,
        QStringLiteral("Desktop \"%1\" is read-only.\nChanges cannot be saved.").arg(m_file));
    // The mask keeps only the bits that choose the buttons, so an icon in the style does not
    // matter.
    EXPECT_EQ(answers.asked[0].style & MB_TYPEMASK, MB_OK);
    EXPECT_EQ(readAll(m_file), before);
}

// Sends command ids straight to the frame and sees who gets them: 0x8001 goes to the document,
// 0x20000 comes out as the kitCommand signal and must not reach the document.
TEST_F(DesktopApp, MainFrame_CommandsAboveTheApplicationRangeStayWithTheFrame)
{
    Answers answers;
    TestDocument *doc = nullptr;
    auto app = makeApp({}, &doc);
    ASSERT_TRUE(app->InitInstance());
    CZR_MainFrame *frame = app->mainFrame();
    int kit = 0;
    QObject::connect(frame, &CZR_MainFrame::kitCommand, [&kit](unsigned id) { kit = int(id); });
    EXPECT_TRUE(frame->OnCommand(0x8001, 0));
    EXPECT_TRUE(frame->OnCommand(0x20000, 0));
    EXPECT_EQ(doc->commands, QList<int> { 0x8001 });
    EXPECT_EQ(kit, 0x20000);
    // A busy application swallows commands.
    app->SetBusy(true);
    // A swallowed command still returns true, so only the unchanged command list shows that the
    // document did not get it.
    EXPECT_TRUE(frame->OnCommand(0x8002, 0));
    app->SetBusy(false);
    EXPECT_EQ(doc->commands, QList<int> { 0x8001 });
    // Full screen on and off again restores the maximised window.
    frame->showMaximized();
    // The window was maximised just before; the frame has to remember that through full screen and
    // return to it, not to its normal size.
    frame->SetFullScreen(true);
    EXPECT_TRUE(frame->isFullScreenMode());
    frame->SetFullScreen(false);
    EXPECT_FALSE(frame->isFullScreenMode());
    EXPECT_TRUE(frame->isMaximized());
}

// The status-bar prompt: the text given, else the desktop's own text of the
// command, else the command's string; the idle prompt clears it.
TEST_F(DesktopApp, MainFrame_PromptsComeFromTheDesktopThenTheStringTable)
{
    Answers answers;
    TestDocument *doc = nullptr;
    auto app = makeApp({}, &doc);
    ASSERT_TRUE(app->InitInstance());
    CZR_MainFrame *frame = app->mainFrame();
    // Only this command has a text of the document's own, so the rows below can tell the
    // document's text from the string table's.
    doc->commandTexts.insert(34809, QStringLiteral("Select Cabinet \"Work\""));
    // The rows go through the order of precedence: the document's text when none is given, a given
    // text before the document's, the string table for a command the document does not know, and
    // an empty prompt for the idle id.
    const struct
    {
        int id;
        QString given;
        QString shown;
    } rows[] = {
        { 34809, {}, QStringLiteral("Select Cabinet \"Work\"") },
        { 34809, QStringLiteral("Given"), QStringLiteral("Given") },
        { 32803, {}, pf::commandSubString(pf::loadString(32803), 0) },
        { 0xE001, {}, QString() },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.id);
        frame->SetMessageString(row.id, row.given);
        EXPECT_EQ(frame->statusBar()->currentMessage(), row.shown);
    }
    // Guards the third row: if the table's string were empty, that row would pass without showing
    // anything.
    EXPECT_FALSE(pf::commandSubString(pf::loadString(32803), 0).isEmpty());
}

// The desktop hears when the program becomes inactive and active again.
TEST_F(DesktopApp, MainFrame_TellsTheDesktopWhenTheProgramIsActive)
{
    Answers answers;
    TestDocument *doc = nullptr;
    auto app = makeApp({}, &doc);
    ASSERT_TRUE(app->InitInstance());
    // Drops what the start itself reported, so only the two signals below count.
    doc->activations.clear();
    // The signals are sent by hand, so the test does not depend on which window really has the
    // focus.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(doc->activations, (QList<bool> { false, true }));
}

// While the Desktop Management window is open the main window cannot be
// minimised.
TEST_F(DesktopApp, MainFrame_StaysUpWhileTheManagementWindowIsOpen)
{
    Answers answers;
    TestDocument *doc = nullptr;
    auto app = makeApp({}, &doc);
    ASSERT_TRUE(app->InitInstance());
    CZR_MainFrame *frame = app->mainFrame();
    // Gives the window a known state to be minimised from.
    frame->showNormal();
    doc->objectManagerOpen = true;
    frame->showMinimized();
    // Lets the change of state arrive, so that the frame has had its chance to react before the
    // check.
    QApplication::processEvents();
    EXPECT_FALSE(frame->isMinimized());
    doc->objectManagerOpen = false;
    frame->showMinimized();
    QApplication::processEvents();
    // The same request works once the management window is closed, so the refusal above was the
    // frame's doing.
    EXPECT_TRUE(frame->isMinimized());
    frame->showNormal();
}

// Saves a desktop that has no file yet, so the app must ask for a name. The policy works the file
// dialog and gives the name without an extension.
TEST_F(DesktopApp, SaveAs_UntitledDesktopAsksForAName)
{
    Answers answers;
    const QString chosen = m_dir.file(QStringLiteral("desk/Named"));
    answers.policy = [&](const ModalRequest &r) {
        if (auto *dlg = qobject_cast<QFileDialog *>(r.dialog)) {
            dlg->selectFile(chosen);
            // QFileDialog declares accept as protected while it is public in QDialog, hence the
            // cast; the call is virtual and still runs the file dialog's version.
            static_cast<QDialog *>(dlg)->accept();
            return int(QDialog::Accepted);
        }
        return 0;
    };
    TestDocument *doc = nullptr;
    auto app = makeApp({}, &doc);
    ASSERT_TRUE(app->InitInstance());
    ASSERT_TRUE(app->SaveDesktopFile({}, true, false));
    // The dialog returned "Named" without an extension: the save adds .zrd, and the title shows
    // the bare name.
    EXPECT_EQ(app->session().currentFile(), chosen + QLatin1String(".zrd"));
    EXPECT_EQ(app->session().title(), QStringLiteral("Named"));
    EXPECT_TRUE(app->session().isFileLocked());
    app->CloseDesktop(true);
    EXPECT_EQ(app->CheckDesktopFile(chosen + QLatin1String(".zrd"), nullptr, false), 0);
}

// Uses the program's own document in place of TestDocument, to see that a file it has saved opens
// again without a question and with all its parts valid.
TEST_F(DesktopApp, DesktopManager_SavedDesktopOpensAgainWithItsStreams)
{
    DesktopAppEnvironment environment = quietEnvironment();
    environment.documentFactory = CDesktopManagerDocument::programFactory();
    Answers answers;
    {
        // Constructed directly, since makeApp is the way to an app with a TestDocument. The braces
        // end this app before the next one opens the file.
        CDesktopApp app({}, {}, environment);
        ASSERT_TRUE(app.InitInstance());
        ASSERT_NE(dynamic_cast<CDesktopManagerDocument *>(app.document()), nullptr);
        ASSERT_TRUE(app.SaveDesktopFile(m_file, true, true));
        app.CloseDesktop(true);
    }
    // The first start asked its own questions; from here on the list has to stay empty.
    answers.asked.clear();
    {
        CDesktopApp app({ QStringLiteral("-i"), writeIni() }, {}, environment);
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(app.session().currentFile(), m_file);
        EXPECT_TRUE(answers.asked.isEmpty()) << answers.texts().join(QLatin1String(" | ")).toStdString();
        EXPECT_TRUE(app.SaveDesktopFile({}, true, false));
        app.CloseDesktop(true);
        EXPECT_EQ(app.CheckDesktopFile(m_file, nullptr, false), 0);
        pf::u32 mask = CDesktopApp::maskAll;
        EXPECT_EQ(app.CheckDesktopFile(m_file, &mask, false), 0);
        // A full mask back means that no part was found damaged.
        EXPECT_EQ(mask, CDesktopApp::maskAll);
    }
}

namespace {

// Collects what the desktop file's category warns of while it lives.
class FileWarnings
{
public:
    // The handler in use before is kept in a static member, so only one object may live at a time:
    // a second would take handle itself as the previous handler, and handle would then call
    // itself.
    FileWarnings() { s_previous = qInstallMessageHandler(&FileWarnings::handle); }
    ~FileWarnings() { qInstallMessageHandler(s_previous); }
    // The list belongs to the function, not to the object. It keeps its entries after an object is
    // gone, so a test clears it before counting.
    static QStringList &texts()
    {
        static QStringList t;
        return t;
    }

private:
    // Keeps warnings of one logging category and passes each message on to the previous handler,
    // so the test's output loses nothing.
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type == QtWarningMsg && context.category && qstrcmp(context.category, "vr.desktop.file") == 0)
            texts().append(text);
        s_previous(type, context, text);
    }
    static inline QtMessageHandler s_previous = nullptr;
};

// Cabinets, drawers and sections of the desktop the program shows, in order.
QStringList objectTree(CDesktopApp &app)
{
    QStringList tree;
    auto *document = dynamic_cast<CDesktopManagerDocument *>(app.document());
    // With another kind of document the list is empty; callers that compare two lists check that
    // one of them is not.
    if (!document)
        return tree;
    // A named std::function is needed because the lambda calls itself. A cabinet comes in at depth
    // 0, its children at 1 and theirs at 2.
    const std::function<void(CZRO_BaseObject *, int)> add = [&](CZRO_BaseObject *o, int depth) {
        tree.append(QString(depth, QLatin1Char(' ')) + o->GetName());
        for (CZRO_BaseObject *child : o->children())
            add(child, depth + 1);
    };
    for (CZRO_BaseObject *cabinet : document->manager()->GetCabinetManager()->children())
        add(cabinet, 0);
    return tree;
}

} // namespace

// Compares the object tree before the save with the tree after a new start, and takes every
// warning of the file category during the load as a failure, since a part that cannot be read need
// not raise a question.
TEST_F(DesktopApp, DesktopManager_NewDesktopSavedReadsEveryStreamBackWithoutAnError)
{
    DesktopAppEnvironment environment = quietEnvironment();
    environment.documentFactory = CDesktopManagerDocument::programFactory();
    Answers answers;
    QStringList saved;
    {
        CDesktopApp app({}, {}, environment);
        ASSERT_TRUE(app.InitInstance());
        saved = objectTree(app);
        ASSERT_FALSE(saved.isEmpty()); // a new desktop has its default cabinet
        ASSERT_TRUE(app.SaveDesktopFile(m_file, true, true));
        app.CloseDesktop(true);
    }
    // Made after the first app has closed, so only the opening of the saved file is watched.
    FileWarnings warnings;
    FileWarnings::texts().clear();
    CDesktopApp app({ QStringLiteral("-i"), writeIni() }, {}, environment);
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.session().currentFile(), m_file);
    EXPECT_EQ(FileWarnings::texts(), QStringList());
    EXPECT_EQ(objectTree(app), saved);
    app.CloseDesktop(true);
}

// Writes a window rectangle with the file and reads it back with ReadApplicationSettings alone,
// without a full start. Reading gives the stored values; fitting them to the screen is a separate
// step.
TEST_F(DesktopApp, ApplicationStream_WindowPlacementComesBackFittedToTheScreen)
{
    Answers answers;
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    {
        TestDocument *doc = nullptr;
        auto app = makeApp({}, &doc);
        ASSERT_TRUE(app->InitInstance());
        // Partly off the screen's left edge, not maximised.
        app->placement().setWindowRect({ -40, 30, 560, 430 });
        app->placement().SetFullScreen(false);
        ASSERT_TRUE(app->SaveDesktopFile(m_file, true, true));
        app->CloseDesktop(true);
    }
    TestDocument *doc = nullptr;
    auto app = makeApp({}, &doc);
    // InitInstance has not run, so the placement can only come from the file.
    EXPECT_EQ(app->ReadApplicationSettings(m_file, true), 1);
    const DesktopWindowRect stored = app->placement().windowRect();
    EXPECT_EQ(
        std::tuple(stored.left, stored.top, stored.right, stored.bottom), std::tuple(-40, 30, 560, 430));
    const DesktopWindowRect fitted = CDesktopWindowPlacement::FitRectToScreen(stored, screen);
    // The stored rectangle is 560 - (-40) = 600 wide. Fitting moves it right by 40 and keeps the
    // width, which gives 0 to 600.
    EXPECT_EQ(std::tuple(fitted.left, fitted.right), std::tuple(0, 600));

    // A file without the stream starts with the default rectangle.
    {
        pf::IStorage *root = nullptr;
        ASSERT_EQ(pf::openCompoundFile(m_file, 0x12, &root), pf::S_OK);
        ASSERT_EQ(root->DestroyElement(QStringLiteral("ZR Application")), pf::S_OK);
        // The removal has to be committed and the storage released before the app reads the file
        // again.
        ASSERT_EQ(root->Commit(0), pf::S_OK);
        root->Release();
    }
    // Values that are neither stored nor default, so the check below notices a rectangle that was
    // merely left alone.
    app->placement().setWindowRect({ 1, 2, 3, 4 });
    EXPECT_EQ(app->ReadApplicationSettings(m_file, true), 1);
    const DesktopWindowRect d = app->placement().windowRect();
    const DesktopWindowRect expected = CDesktopWindowPlacement::DefaultWindowRect(screen);
    EXPECT_EQ(std::tuple(d.left, d.top, d.right, d.bottom),
        std::tuple(expected.left, expected.top, expected.right, expected.bottom));
    // The default is the maximised state too, not just the default rectangle.
    EXPECT_TRUE(app->placement().isMaximised());
}

// A template brings its window place only if its maximised state is that of the running window.
// The frame's geometry is taken at the moment the document loads, so a move after the load would
// not pass.
TEST_F(DesktopApp, TemplateOpen_ItsWindowPlaceComesFirstWhenTheMaximisedStateMatches)
{
    Answers answers;
    const DesktopWindowRect stored { 10, 20, 510, 420 };
    const DesktopWindowRect own { 40, 50, 440, 350 };
    // Brings an app's window to a known normal state. Tracking comes first, so that the placement
    // notes the normal state; the rectangle is set after it, so that r is what the placement then
    // holds.
    const auto normalWindow = [](CDesktopApp &app, const DesktopWindowRect &r) {
        app.mainFrame()->showNormal();
        app.placement().TrackWindowPlacement();
        app.placement().setWindowRect(r);
        app.mainFrame()->setGeometry(r.toQRect());
        return !app.placement().isMaximised();
    };
    // Two templates with the same window place, one maximised, one not.
    const QString maximised = m_dir.file(QStringLiteral("desk/Maximised.zrd"));
    const QString normal = m_dir.file(QStringLiteral("desk/Normal.zrd"));
    for (const QString &file : { maximised, normal }) {
        TestDocument *doc = nullptr;
        auto app = makeApp({}, &doc);
        ASSERT_TRUE(app->InitInstance());
        ASSERT_TRUE(app->mainFrame());
        // Both files store this rectangle. Only the normal one also goes through normalWindow; the
        // other keeps the maximised state of a new start.
        app->placement().setWindowRect(stored);
        if (file == normal) {
            ASSERT_TRUE(normalWindow(*app, stored));
        }
        ASSERT_TRUE(app->SaveDesktopFile(file, true, true));
        app->CloseDesktop(true);
    }
    // atLoad is the place the frame must have when the content loads: the template's if the states
    // match, else its own.
    struct Row
    {
        const char *name;
        QString file;
        DesktopWindowRect atLoad;
    };
    // The window is not maximised: only the template that is not maximised
    // either moves it, and before its content loads.
    for (const Row &row : { Row { "same state", normal, stored }, Row { "other state", maximised, own } }) {
        SCOPED_TRACE(row.name);
        TestDocument *doc = nullptr;
        auto app = makeApp({}, &doc);
        ASSERT_TRUE(app->InitInstance());
        ASSERT_TRUE(normalWindow(*app, own));
        QRect seen;
        // Called during the load; afterwards it would be too late to see whether the window had
        // moved before.
        doc->onLoad = [&] { seen = app->mainFrame()->geometry(); };
        ASSERT_TRUE(app->OpenDesktopFile(row.file, false, false, false, false));
        // In the first row the frame has gone to (10, 20) and in the second it is still at (40,
        // 50), where normalWindow put it.
        EXPECT_EQ(seen, row.atLoad.toQRect());
        app->CloseDesktop(true);
    }
}

// Builds the menu for an empty list and for two files, with 700 as the first command id and 707 as
// the last.
TEST_F(DesktopApp, RecentDesktopsMenu_ListsTheFilesOrSaysThereAreNone)
{
    Answers answers;
    TestDocument *doc = nullptr;
    auto app = makeApp({}, &doc);
    ASSERT_TRUE(app->InitInstance());
    {
        pf::ui::Menu none;
        // An empty list still gives one entry, under the first id but greyed and disabled, so it
        // cannot be chosen.
        ASSERT_TRUE(app->BuildRecentDesktopsMenu(&none, 700, 707));
        ASSERT_EQ(none.count(), 1);
        EXPECT_EQ(none.itemAt(0)->text, pf::loadString(52313));
        EXPECT_EQ(none.itemAt(0)->id, 700u);
        EXPECT_EQ(none.itemAt(0)->flags & (mf::GRAYED | mf::DISABLED), mf::GRAYED | mf::DISABLED);
    }
    // Without a menu to fill the call reports failure.
    EXPECT_FALSE(app->BuildRecentDesktopsMenu(nullptr, 700, 707));

    // Makes m_file the current desktop, which the check mark below depends on.
    ASSERT_TRUE(app->SaveDesktopFile(m_file, true, false));
    const QString ampersand = m_dir.file(QStringLiteral("desk/Tom & Jerry.zrd"));
    // This file does not exist: building the menu does not look for the files. It is added before
    // m_file because the newest entry comes first.
    app->addToRecentList(ampersand);
    app->addToRecentList(m_file);
    pf::ui::Menu menu;
    ASSERT_TRUE(app->BuildRecentDesktopsMenu(&menu, 700, 707));
    ASSERT_EQ(menu.count(), 2);
    // An entry is its number as the access key and the path without its extension.
    EXPECT_EQ(menu.itemAt(0)->text, QStringLiteral("&1 ") + m_dir.file(QStringLiteral("desk/Work")));
    EXPECT_EQ(menu.itemAt(0)->id, 700u);
    EXPECT_TRUE(menu.itemAt(0)->flags & mf::CHECKED) << "the current desktop is marked";
    // In a menu text a single & marks the access key, so one that belongs to the name is doubled.
    EXPECT_EQ(menu.itemAt(1)->text, QStringLiteral("&2 ") + m_dir.file(QStringLiteral("desk/Tom && Jerry")));
    EXPECT_EQ(menu.itemAt(1)->id, 701u);
    EXPECT_FALSE(menu.itemAt(1)->flags & (mf::CHECKED | mf::GRAYED));
    // Both are commands the bar kit knows: its recently-used filter keeps them.
    for (const pf::u32 id : { 700u, 701u })
        EXPECT_TRUE(pf::ui::BarKit::instance().isBasicCommand(id)) << id;
    app->CloseDesktop(true);
}

// Opens an entry whose file is gone and answers the question about it both ways; after either, an
// entry that does exist must still open.
TEST_F(DesktopApp, OpenRecentDesktop_AMissingFileIsOfferedForRemoval)
{
    makeDesktopFile("recent work");
    const QString gone = m_dir.file(QStringLiteral("desk/Gone.zrd"));
    for (const bool remove : { false, true }) {
        SCOPED_TRACE(remove ? "Yes removes it" : "No keeps it");
        Answers answers;
        answers.policy = [&](const ModalRequest &r) {
            return r.text.startsWith(QStringLiteral("Desktop file: \"")) ? (remove ? IDYES : IDNO) : 0;
        };
        TestDocument *doc = nullptr;
        auto app = makeApp({}, &doc);
        ASSERT_TRUE(app->InitInstance());
        const QString running = app->session().currentFile();
        app->addToRecentList(m_file);
        // Added last and therefore entry 0, the one opened next.
        app->addToRecentList(gone);
        app->OpenRecentDesktop(0);
        EXPECT_EQ(answers.texts().filter(fill(52515, { gone, pf::loadString(52457) })).size(), 1)
            << answers.texts().join(QLatin1Char('|')).toStdString();
        // Whether the missing entry stays decides where m_file stands in the list, which is why
        // the next open looks up its index.
        EXPECT_EQ(app->recentFiles().contains(gone), !remove);
        EXPECT_EQ(app->session().currentFile(), running) << "nothing was opened";

        // An entry that opens is opened.
        app->OpenRecentDesktop(app->recentFiles().indexOf(m_file));
        EXPECT_EQ(app->session().currentFile(), m_file);
        EXPECT_EQ(doc->loaded, "recent work");
        app->CloseDesktop(true);
    }
}

// Runs the command twice, once with the dialog cancelled and once with a file chosen. The variable
// pick decides which: empty stands for Cancel.
TEST_F(DesktopApp, OpenDesktopCommand_OpensTheChosenFileAndCancelKeepsTheDesktop)
{
    makeDesktopFile("chosen");
    const QString chosen = m_dir.file(QStringLiteral("desk/Chosen.zrd"));
    ASSERT_TRUE(QFile::copy(m_file, chosen));
    QString pick;
    QStringList titles;
    Answers answers;
    answers.policy = [&](const ModalRequest &r) {
        auto *dlg = qobject_cast<QFileDialog *>(r.dialog);
        // The start has dialogs of its own; those are left to the default answers.
        if (!dlg || dlg->objectName() != QLatin1String("CZR_FileDialogOpenDesktop"))
            return 0;
        titles << dlg->windowTitle();
        EXPECT_EQ(dlg->nameFilters(), QStringList { QStringLiteral("Velunor Desktop Files (*.zrd)") });
        if (pick.isEmpty())
            return int(QDialog::Rejected);
        dlg->selectFile(pick);
        static_cast<QDialog *>(dlg)->accept();
        return int(QDialog::Accepted);
    };
    TestDocument *doc = nullptr;
    auto app = makeApp({}, &doc);
    ASSERT_TRUE(app->InitInstance());
    const QString running = app->session().currentFile();
    // Cancel returns true as well, so a caller has to look at the session to learn whether a
    // desktop was opened.
    EXPECT_TRUE(app->OnOpenDesktop()) << "nothing chosen is no failure";
    EXPECT_EQ(app->session().currentFile(), running);
    pick = chosen;
    EXPECT_TRUE(app->OnOpenDesktop());
    EXPECT_EQ(app->session().currentFile(), chosen);
    EXPECT_EQ(doc->loaded, "chosen");
    // Two entries, one per call: each showed the dialog once, with the same title.
    EXPECT_EQ(titles, QStringList(2, pf::loadString(52025)));
    app->CloseDesktop(true);
}

// A save puts a new file in the old one's place, and a new file would get the mode of the umask.
// The test gives the old file a different mode and expects it on the new one.
TEST_F(DesktopApp, Save_KeepsTheModeAndGroupOfTheFileItReplaces)
{
    // The umask belongs to the whole process, so the old one is kept and put back at the end. With
    // 022 a file made with 0666 becomes 0644, which the first check expects.
    const mode_t previousMask = ::umask(022);
    makeDesktopFile("first");
    struct stat st
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(m_file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u) << "a new file gets the user's usual mode";
    // Must differ from the 0644 of a new file, or a lost mode would go unnoticed.
    ASSERT_EQ(::chmod(QFile::encodeName(m_file).constData(), 0640), 0);
    const gid_t group = st.st_gid;
    {
        Answers answers;
        TestDocument *doc = nullptr;
        auto app = startWithIni(&doc);
        ASSERT_EQ(app->session().currentFile(), m_file);
        // Makes sure that the app works with a copy, so that the save really replaces the file.
        ASSERT_NE(app->session().workingCopy(), m_file);
        doc->payload = "second";
        doc->setModified(true);
        ASSERT_TRUE(app->SaveDesktopFile({}, true, false));
        app->CloseDesktop(true);
    }
    ASSERT_EQ(::stat(QFile::encodeName(m_file).constData(), &st), 0);
    // The wider mask takes in the set-id and sticky bits too, so none of these may have appeared.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_gid, group);
    ::umask(previousMask);
}

// Opens a file without write permission and takes both answers. No must leave the session on its
// former desktop, Yes opens the file for reading only.
TEST_F(DesktopApp, OpeningAReadOnlyFile_AsksInTheWarningDialogWithoutItsBox)
{
    makeDesktopFile("read only");
    const QString other = m_dir.file(QStringLiteral("desk/ReadOnly.zrd"));
    ASSERT_TRUE(QFile::copy(m_file, other));
    ASSERT_TRUE(QFile::setPermissions(other, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    for (const bool yes : { false, true }) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        QStringList asked;
        bool boxHidden = false;
        Answers answers;
        answers.policy = [&](const ModalRequest &r) {
            auto *dlg = dynamic_cast<CDlgWarningQuestion *>(r.dialog);
            // Other dialogs get the default answers; this question is known by the beginning of
            // its message.
            if (!dlg || !dlg->m_strMessage.startsWith(QStringLiteral("Desktop \"")))
                return 0;
            asked << dlg->m_strMessage;
            boxHidden = dlg->m_bHideCheck && !dlg->m_bOkOnly;
            // Yes is the IDOK button of this dialog and No has an id of its own, unlike a message
            // box with IDYES and IDNO.
            return yes ? int(IDOK) : int(MessageDialogBase::IDC_NO);
        };
        TestDocument *doc = nullptr;
        auto app = makeApp({}, &doc);
        ASSERT_TRUE(app->InitInstance());
        // The result follows the answer: false after No, true after Yes.
        EXPECT_EQ(app->OpenDesktopFile(other, false, false, true, false), yes);
        EXPECT_EQ(asked, QStringList { fill(52296, { other }) });
        EXPECT_TRUE(boxHidden) << "a Yes/No question without the do-not-show box";
        EXPECT_EQ(app->session().currentFile() == other, yes);
        if (yes) {
            EXPECT_TRUE(app->session().isReadOnlyUse());
            EXPECT_EQ(doc->loaded, "read only");
        }
        app->CloseDesktop(true);
    }
}

// Opens the desktop that is already open, which would throw away its changes. This question is a
// message box, so the policy passes dialogs by.
TEST_F(DesktopApp, OpeningTheCurrentDesktopAsksBeforeReloadingAndNoGivesTheFocusBack)
{
    makeDesktopFile("on disk");
    for (const bool yes : { false, true }) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        QStringList asked;
        Answers answers;
        answers.policy = [&](const ModalRequest &r) {
            if (r.kind == ModalRequest::Kind::Dialog
                || !r.text.contains(QStringLiteral("Reloading will discard")))
                return 0;
            asked << r.text;
            return yes ? int(IDYES) : int(IDNO);
        };
        TestDocument *doc = nullptr;
        auto app = makeApp({}, &doc);
        ASSERT_TRUE(app->InitInstance());
        // The first opening has nothing to ask about; only the second one, of the same file, puts
        // the question.
        ASSERT_TRUE(app->OpenDesktopFile(m_file, false, false, true, false));
        doc->payload = "changed, not saved";
        // Emptied so that a second read shows: it stays empty after No and holds the file's
        // payload after Yes.
        doc->loaded.clear();
        // focusedPane counts over the document's life, so only the difference across the call is
        // compared.
        const int focusedBefore = doc->focusedPane;
        EXPECT_EQ(app->OpenDesktopFile(m_file, true, false, true, false), yes);
        EXPECT_EQ(asked, QStringList { fill(52312, { m_file }) });
        EXPECT_EQ(doc->focusedPane - focusedBefore, yes ? 0 : 1) << "No hands the keyboard back to the pane";
        EXPECT_EQ(doc->loaded, yes ? QByteArray("on disk") : QByteArray()) << "Yes reads the file again";
        app->CloseDesktop(true);
    }
}

// Leads the New Desktop command through a cancel, a template, a blank desktop and two states of
// the window. The policy fills in the dialog from two variables that the test changes between the
// steps.
TEST_F(DesktopApp, NewDesktopCommand_AsksForTheNameAndStartsFromTheTemplateChosen)
{
    makeDesktopFile("from the template");
    const QString templates = m_dir.file(QStringLiteral("templates"));
    ASSERT_TRUE(QDir().mkpath(templates));
    const QString office = QDir(templates).filePath(QStringLiteral("Office.zrd"));
    ASSERT_TRUE(QFile::copy(m_file, office));
    // Kept to show later that the new desktop was written to its own file and not to the template.
    const QByteArray templateBytes = readAll(office);

    // The dialog's answer: nothing (Cancel), else the template row and name.
    QString pickTemplate;
    QString name;
    int dialogs = 0;
    Answers answers;
    answers.policy = [&](const ModalRequest &r) {
        auto *dlg = dynamic_cast<CDlgNewDesktop *>(r.dialog);
        if (!dlg)
            return 0;
        ++dialogs;
        if (name.isEmpty())
            return int(QDialog::Rejected);
        dlg->m_strFolder = m_dir.file(QStringLiteral("desk"));
        findControl<QLineEdit>(dlg, CDlgNewDesktop::IDC_NAME)->setText(name);
        auto *list = findControl<QListWidget>(dlg, CDlgNewDesktop::IDC_LIST);
        // The row is looked up by its exact name, and one match is required, so a template that is
        // missing or listed twice fails the test.
        const QList<QListWidgetItem *> rows = list->findItems(pickTemplate, Qt::MatchExactly);
        EXPECT_EQ(rows.size(), 1) << qPrintable(pickTemplate);
        if (!rows.isEmpty())
            list->setCurrentItem(rows.first());
        dlg->accept();
        // Returns what the dialog itself decided, so an entry that accept refuses is not passed
        // off as accepted.
        return dlg->result();
    };
    TestDocument *doc = nullptr;
    auto app = makeApp({}, &doc);
    ASSERT_TRUE(app->InitInstance());
    app->SetTemplatesPath(templates);
    doc->payload = "running";
    const QString running = m_dir.file(QStringLiteral("desk/Running.zrd"));
    ASSERT_TRUE(app->SaveDesktopFile(running, true, false));
    // Gives the session a file of its own, so that the cancel below has something to leave
    // unchanged.
    ASSERT_EQ(app->session().currentFile(), running);
    EXPECT_EQ(dialogs, 1) << "a start without a desktop asks for the new one's name";
    dialogs = 0;

    EXPECT_FALSE(app->NewDesktop(false)) << "cancelled";
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(app->session().currentFile(), running);
    EXPECT_TRUE(doc->loaded.isEmpty()) << "nothing was loaded";

    pickTemplate = QStringLiteral("Office");
    name = QStringLiteral("Fresh");
    ASSERT_TRUE(app->NewDesktop(false));
    // Two since the counter was reset: one for the cancelled dialog and one for this one.
    EXPECT_EQ(dialogs, 2);
    const QString fresh = m_dir.file(QStringLiteral("desk/Fresh.zrd"));
    EXPECT_EQ(app->session().currentFile(), fresh);
    EXPECT_EQ(doc->loaded, "from the template");
    // The new desktop is saved under its name right away and does not wait for the first save by
    // the user.
    EXPECT_TRUE(QFileInfo(fresh).isFile());
    EXPECT_EQ(readAll(office), templateBytes) << "the template stays as it was";
    EXPECT_EQ(app->session().title(), QStringLiteral("Fresh"));

    // A blank desktop is made under the monitor window, which goes at the end.
    pickTemplate = pf::loadString(IDS_SW_BLANK_DESKTOP);
    name = QStringLiteral("Blank");
    QStringList shown;
    // Looks for the monitor window from inside the call, at the moment the document is emptied,
    // because it is gone again when NewDesktop returns.
    doc->onEmpty = [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *monitor = qobject_cast<CDlgProgress *>(w); monitor && monitor->isVisible()) {
                QStringList lines;
                for (const QLabel *label : monitor->findChildren<QLabel *>())
                    if (!label->text().isEmpty())
                        lines << label->text();
                shown << monitor->windowTitle() + u'|' + lines.join(u'|');
            }
    };
    ASSERT_TRUE(app->NewDesktop(false));
    EXPECT_EQ(shown, QStringList { QStringLiteral("Loading new Velunor Desktop Data...|Please wait!") });
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Checks visibility only; the window object may still exist.
    EXPECT_TRUE(std::none_of(windows.cbegin(), windows.cend(),
        [](QWidget *w) { return qobject_cast<CDlgProgress *>(w) && w->isVisible(); }));

    // The frame is out of sight and not drawn while the desktop is emptied,
    // and shows itself again later as it was.
    CZR_MainFrame *frame = app->mainFrame();
    ASSERT_TRUE(frame);
    // The frame comes back some time after NewDesktop has returned, so the test waits; otherwise
    // it could be hidden already for another reason when the passes below begin.
    ASSERT_TRUE(vrtest::waitUntil([&] { return frame->isVisible(); }, 10000));
    for (const bool maximised : { false, true }) {
        SCOPED_TRACE(maximised ? "maximised" : "normal");
        // Each pass needs a name of its own, as each makes a new desktop file in the same folder.
        name = maximised ? QStringLiteral("Wide") : QStringLiteral("Plain");
        if (maximised)
            frame->showMaximized();
        else
            frame->showNormal();
        // Starts as false, so the check also fails if the document is not emptied at all.
        bool hiddenWhileEmptied = false;
        doc->onEmpty = [&] { hiddenWhileEmptied = !frame->isVisible() && !frame->updatesEnabled(); };
        ASSERT_TRUE(app->NewDesktop(false));
        EXPECT_TRUE(hiddenWhileEmptied);
        // Drawing is on again when NewDesktop returns, while the window itself may take longer to
        // show.
        EXPECT_TRUE(frame->updatesEnabled());
        EXPECT_TRUE(vrtest::waitUntil([&] { return frame->isVisible(); }, 10000));
        EXPECT_EQ(frame->isMaximized(), maximised);
    }
    // The callback refers to a variable of the loop body that no longer exists, so it is removed
    // before the desktop closes.
    doc->onEmpty = {};
    app->CloseDesktop(true);
}

// Overwrites one file with five kinds of damage and opens each over a running desktop. The running
// session, its file and the damaged file must all stay as they are.
TEST_F(DesktopApp, DamagedFile_OpeningItSaysTheFormatIsInvalidAndKeepsTheRunningDesktop)
{
    makeDesktopFile("running");
    const QByteArray whole = readAll(m_file);
    // With more than 2048 bytes, half of the file is more than 1024, so the three cut versions
    // differ from each other and from the whole.
    ASSERT_GT(whole.size(), 2048);
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        { "half", whole.left(whole.size() / 2) },
        { "header only", whole.left(512) },
        { "two sectors", whole.left(1024) },
        { "empty", {} },
        { "text", QByteArray("not a desktop\n").repeated(64) },
    };
    Answers answers;
    TestDocument *doc = nullptr;
    auto app = startWithIni(&doc);
    ASSERT_EQ(app->session().currentFile(), m_file);
    const QString damaged = m_dir.file(QStringLiteral("desk/Damaged.zrd"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        // Closing writes the bytes out before the app reads the file.
        f.close();
        // -4 is the result for a file whose format is not valid; the damage shows here before any
        // opening is tried.
        EXPECT_EQ(app->CheckDesktopFile(damaged, nullptr, false), -4);
        answers.asked.clear();
        const int focusedBefore = doc->focusedPane;
        EXPECT_FALSE(app->OpenDesktopFile(damaged, true, false, true, false));
        // One message and nothing else, with the path and the reason filled in.
        EXPECT_EQ(answers.texts(), QStringList { fill(52882, { damaged, pf::loadString(52460) }) });
        EXPECT_EQ(doc->focusedPane - focusedBefore, 1) << "the keyboard goes back to the pane";
        EXPECT_EQ(readAll(damaged), c.bytes);
        EXPECT_EQ(app->session().currentFile(), m_file);
        // Still the payload of the first load, so the damaged file did not reach the document.
        EXPECT_EQ(doc->loaded, "running");
    }
    app->CloseDesktop(true);
    // Closing the running desktop has not written to its file either.
    EXPECT_EQ(readAll(m_file), whole);
}

// The end of a session (a signal, the user's logout) closes the desktop
// forced: a save that fails then asks nothing, and the next start tells the
// user what became of the changes.
TEST_F(DesktopApp, SessionEndSave_OnAFullDiskAsksNothingAndTheNextStartSaysTheChangesAreLost)
{
    vrtest::SmallDisk disk(m_dir.file(QStringLiteral("desk")), 4 << 20);
    ASSERT_TRUE(disk.isMounted()) << disk.error().toStdString();
    // Comes after the disk is mounted on the folder, so that the desktop file lies on the small
    // disk.
    makeDesktopFile("old");
    const QByteArray before = readAll(m_file);
    {
        Answers answers;
        TestDocument *doc = nullptr;
        auto app = startWithIni(&doc);
        // The disk is made with 4 << 20 and the payload below has 1 << 20 bytes, so it is this
        // filling that leaves the save no room.
        ASSERT_TRUE(disk.fill(8192));
        // More than the disk holds, and nothing the coder can shrink.
        doc->payload = QByteArray(1 << 20, Qt::Uninitialized);
        for (char &c : doc->payload)
            c = char(std::rand());
        doc->setModified(true);
        // The forced form of both calls, as at the end of a session. They return true although the
        // save fails, so the close is not held up.
        EXPECT_TRUE(app->PrepareToClose(true));
        EXPECT_TRUE(app->CloseDesktop(true));
        EXPECT_EQ(answers.texts(), QStringList()) << "nobody is there to answer";
    }
    // A save that runs out of space must not have touched the old file, nor may it leave its
    // working copy, as the next check shows.
    EXPECT_EQ(readAll(m_file), before);
    EXPECT_EQ(QDir(m_dir.file(QStringLiteral("desk"))).entryList({ QStringLiteral("VD~*") }, QDir::Files),
        QStringList());
    // Frees the space again, so that the starts below work under normal conditions.
    ASSERT_TRUE(disk.empty());

    for (int start = 0; start < 2; ++start) {
        Answers answers;
        TestDocument *doc = nullptr;
        auto app = startWithIni(&doc);
        EXPECT_EQ(doc->loaded, "old");
        // The reason is set into a longer sentence and loses its last character for that.
        const QString told = fill(61951, { m_file, pf::loadString(52474).chopped(1) });
        // The first start tells it, the second must not: the note about the lost changes is used
        // up once it has been shown.
        EXPECT_EQ(answers.texts().count(told), start == 0 ? 1 : 0)
            << "told once: " << answers.texts().join(QLatin1String(" | ")).toStdString();
    }
}

// A read-only desktop with changes at the end of a session: the question
// whether to save them elsewhere is not asked (nobody would answer it), and
// the next start says the changes are lost.
TEST_F(DesktopApp, SessionEndSave_OfAReadOnlyDesktopAsksNothing)
{
    makeDesktopFile("old");
    ASSERT_TRUE(QFile::setPermissions(m_file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // The text of the question that a close by the user would bring, so that a failure names it.
    const QString elsewhere = fill(52309, { m_file });
    {
        Answers answers;
        TestDocument *doc = nullptr;
        auto app = startWithIni(&doc);
        ASSERT_TRUE(app->session().isReadOnlyUse());
        // Clears what the start asked, so the lists below hold only what the close brings.
        answers.asked.clear();
        doc->setModified(true);
        EXPECT_TRUE(app->PrepareToClose(true));
        EXPECT_TRUE(app->CloseDesktop(true));
        EXPECT_FALSE(answers.texts().contains(elsewhere))
            << answers.texts().join(QLatin1String(" | ")).toStdString();
        EXPECT_EQ(answers.texts(), QStringList()) << "nobody is there to answer";
    }
    // Makes the file writable again, so the next start has nothing to say about it being
    // read-only.
    ASSERT_TRUE(QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner));
    Answers answers;
    TestDocument *doc = nullptr;
    auto app = startWithIni(&doc);
    EXPECT_EQ(doc->loaded, "old");
    EXPECT_EQ(answers.texts().filter(QStringLiteral("could not be saved and are lost")).size(), 1)
        << answers.texts().join(QLatin1String(" | ")).toStdString();
}

// Lets the save succeed up to the exchange of the files and fail there. The finished copy is then
// kept under a name of its own, the next start tells where it is, and the last part shows that it
// really holds the changes.
TEST_F(DesktopApp, SessionEndSave_ASwapThatFailsKeepsTheChangesBesideTheDesktopAndTheNextStartSaysWhere)
{
    makeDesktopFile("old");
    const QByteArray before = readAll(m_file);
    const QString backup = m_dir.file(QStringLiteral("desk/Work.bak"));
    const QString kept = m_dir.file(QStringLiteral("desk/Work (kept).zrd"));
    {
        Answers answers;
        TestDocument *doc = nullptr;
        DesktopAppEnvironment env = quietEnvironment();
        // The backup's place is taken by a folder just before the swap.
        env.saveStepHook = [&](const char *step) {
            // The hook is called with the name of the step about to run. Making the folder only
            // now gets past any earlier check, and since it has a folder inside, it cannot simply
            // be removed or replaced by a file.
            if (std::strcmp(step, "backup") == 0)
                QDir().mkpath(backup + QStringLiteral("/taken"));
        };
        // startWithIni takes no environment, so the same arguments are given here by hand.
        auto app = makeApp({ QStringLiteral("-i"), writeIni() }, &doc, std::move(env));
        ASSERT_TRUE(app->InitInstance());
        doc->payload = "changed";
        doc->setModified(true);
        EXPECT_TRUE(app->PrepareToClose(true));
        EXPECT_TRUE(app->CloseDesktop(true));
        EXPECT_EQ(answers.texts(), QStringList());
    }
    EXPECT_EQ(readAll(m_file), before) << "the desktop stays as it was";
    ASSERT_TRUE(QFileInfo(kept).isFile());
    // Takes the obstacle away, so the next start is judged on the kept copy alone.
    ASSERT_TRUE(QDir(backup).removeRecursively());

    {
        Answers answers;
        TestDocument *doc = nullptr;
        auto app = startWithIni(&doc);
        EXPECT_EQ(doc->loaded, "old");
        EXPECT_TRUE(answers.texts().contains(fill(61950, { m_file, kept })))
            << answers.texts().join(QLatin1String(" | ")).toStdString();
        EXPECT_TRUE(QFileInfo(kept).isFile()) << "the start's clean-up leaves a kept copy alone";
        app->CloseDesktop(true);
    }
    // The kept copy is a desktop that holds the changes.
    QFile::remove(m_file);
    // QFile::rename does not overwrite, so the old desktop was removed first.
    ASSERT_TRUE(QFile::rename(kept, m_file));
    Answers answers;
    TestDocument *doc = nullptr;
    auto app = startWithIni(&doc);
    EXPECT_EQ(doc->loaded, "changed");
}

// The reason of a failed save names a full medium as the container does, with
// one full stop.
TEST_F(DesktopApp, SaveOnAFullDisk_TheSaveErrorSaysTheDiskIsFullWithOneFullStop)
{
    // As in the test of the session's end, the small disk has to be mounted before the desktop
    // file is made in its folder.
    vrtest::SmallDisk disk(m_dir.file(QStringLiteral("desk")), 4 << 20);
    ASSERT_TRUE(disk.isMounted()) << disk.error().toStdString();
    makeDesktopFile("old");
    Answers answers;
    QString shown;
    answers.policy = [&shown](const ModalRequest &r) {
        if (auto *dlg = qobject_cast<CDlgSaveError *>(r.dialog)) {
            // Read while the dialog exists; it may be gone once the answer has been returned.
            shown = findControl<QLabel>(dlg, CDlgSaveError::IDC_MESSAGE)->text();
            // Gives up the save, which is why SaveDesktopFile returns false below.
            return int(CDlgSaveError::IDCANCEL_);
        }
        return 0;
    };
    TestDocument *doc = nullptr;
    auto app = startWithIni(&doc);
    ASSERT_TRUE(disk.fill(8192));
    doc->payload = QByteArray(1 << 20, Qt::Uninitialized);
    for (char &c : doc->payload)
        c = char(std::rand());
    doc->setModified(true);
    EXPECT_FALSE(app->SaveDesktopFile({}, true, true));
    EXPECT_EQ(shown, CDlgSaveError::MessageText(QStringLiteral("Work.zrd"), pf::loadString(52474)));
    EXPECT_TRUE(shown.contains(QLatin1String("try again.\nChoose:"))) << shown.toStdString();
    // The reason has a full stop and so has the sentence around it; two in a row would mean that
    // both were kept.
    EXPECT_FALSE(shown.contains(QLatin1String(".."))) << shown.toStdString();
}

// A damaged settings file is set aside; the start says so, and where the old
// file is, before it asks the first start's question.
TEST_F(DesktopApp, DamagedSettings_TheUserIsToldWhereTheOldFileIsBeforeTheFirstStartQuestion)
{
    // Asks the registry where it keeps the user's settings, so the damaged file lies where the
    // start will read it.
    const QString hive = pf::Registry::program().hiveFilePath(pf::RegistryRoot::CurrentUser);
    QDir().mkpath(QFileInfo(hive).path());
    QFile f(hive);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A proper header and key, then a value whose closing quote is missing, so the file breaks off
    // in the middle of an entry.
    f.write("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Corvana]\n\"a\"=\"unfinished");
    f.close();

    Answers answers;
    // Both questions are recorded whatever the answer; this one only declines the first start's
    // offer.
    answers.policy = [](const ModalRequest &r) { return r.text == pf::loadString(52512) ? IDNO : 0; };
    TestDocument *doc = nullptr;
    auto app = makeApp({}, &doc);
    app->InitInstance();
    const QStringList told = answers.texts();
    // Must stop the test when it fails, because the checks below take the first two entries by
    // index.
    ASSERT_GE(told.size(), 2) << told.join(QLatin1String(" | ")).toStdString();
    EXPECT_TRUE(told[0].contains(QLatin1String("is damaged"))) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(hive + QLatin1String(".damaged"))) << told[0].toStdString();
    EXPECT_TRUE(QFileInfo(hive + QLatin1String(".damaged")).isFile());
    EXPECT_EQ(told[1], pf::loadString(52512)) << "then the first start's question";
}

// A channel that cannot be had (here a folder other users may enter) ends the
// start with the reason, not silently.
TEST_F(DesktopApp, InstanceChannelThatCannotBeHad_TheStartSaysWhy)
{
    const QString open = m_dir.file(QStringLiteral("open-channel"));
    // The mode that mkpath gives depends on the umask, so the chmod after it sets 0755 outright:
    // other users may read and enter the folder.
    QDir().mkpath(open);
    ::chmod(QFile::encodeName(open).constData(), 0755);
    Answers answers;
    TestDocument *doc = nullptr;
    DesktopAppEnvironment env = quietEnvironment();
    // A folder in place of the "-" of the other tests turns the channel on for this app.
    env.instanceChannel = open;
    auto app = makeApp({}, &doc, std::move(env));
    EXPECT_FALSE(app->InitInstance());
    ASSERT_EQ(answers.texts().size(), 1);
    // Only the first line of the string is compared; the reason filled in further on is checked
    // separately.
    EXPECT_TRUE(answers.texts().first().startsWith(pf::loadString(61952).section(QLatin1Char('\n'), 0, 0)))
        << answers.texts().first().toStdString();
    EXPECT_TRUE(answers.texts().first().contains(QLatin1String("open to other users")))
        << answers.texts().first().toStdString();
}

// A start that cannot make its desktop ends with the message of what failed,
// and leaves nothing of the desktop behind.
TEST_F(DesktopApp, StartThatCannotMakeTheDesktop_EndsWithItsMessage)
{
    const struct
    {
        const char *name;
        bool namespaceFails; // else the empty desktop throws as it is made
        int text;
    } cases[] = { { "namespace engine", true, 54104 }, { "exception while building", false, 54951 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Answers answers;
        QStringList captions;
        // Notes the caption of the expected message and returns 0, so it is answered by default
        // like the others.
        answers.policy = [&](const ModalRequest &r) {
            if (r.kind == ModalRequest::Kind::MessageBox && r.text == pf::loadString(c.text))
                captions << r.caption;
            return 0;
        };
        DesktopAppEnvironment env = quietEnvironment();
        std::unique_ptr<CDesktopApp> app;
        if (c.namespaceFails) {
            // The factory itself throws, so this start fails before there is a document at all.
            env.documentFactory = [](CDesktopApp *, CZR_MainFrame *) -> std::unique_ptr<IDesktopDocument> {
                throw NamespaceInitError("no namespace");
            };
            // Built directly, since makeApp would supply a TestDocument in place of this factory.
            app = std::make_unique<CDesktopApp>(QStringList {}, nullptr, std::move(env));
        } else {
            TestDocument *doc = nullptr;
            app = makeApp({}, &doc, std::move(env));
            // Here a document exists and fails later, while it is being emptied for the new
            // desktop. InitInstance has to catch both kinds of exception and return false.
            doc->onEmpty = [] { throw std::runtime_error("broken"); };
        }
        EXPECT_FALSE(app->InitInstance());
        EXPECT_EQ(captions, QStringList { pf::loadString(54900) }) << "asked once, as an error";
        EXPECT_FALSE(app->mainFrame()) << "the frame goes with the start";
    }
}

// Closing keeps its window up until the program has ended: the desktop's
// teardown says "Please wait!" and the last steps say the program unloads.
TEST_F(DesktopApp, Closing_TheClosingWindowStaysUntilTheProgramHasEnded)
{
    Answers answers;
    TestDocument *doc = nullptr;
    auto app = makeApp({}, &doc);
    ASSERT_TRUE(app->InitInstance());
    // Finds the closing window among the visible top-level windows. The cast of the null pointer
    // gives both returns the same type, which the lambda's deduced return type requires.
    const auto closingWindow = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = dynamic_cast<CDlgProgress *>(w); d && d->isVisible())
                return d;
        return static_cast<CDlgProgress *>(nullptr);
    };
    const auto line = [](CDlgProgress *d, int id) { return findControl<QLabel>(d, id)->text(); };
    // Already brings up the closing window, before CloseDesktop has begun.
    ASSERT_TRUE(app->PrepareToClose(true));
    // A QPointer turns null when its window is deleted, so the end of the test can check for that
    // without touching a dead object.
    QPointer<CDlgProgress> window = closingWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), pf::loadString(52289));
    ASSERT_TRUE(app->CloseDesktop(true));
    EXPECT_EQ(line(window, CDlgProgress::OperationLabelId), pf::loadString(52282));
    // Deletes the main window on purpose while the closing window is up; were it a child of the
    // main window, it would go too.
    delete app->mainFrame();
    ASSERT_TRUE(window) << "the window outlives the main window";
    QStringList lastSteps;
    // Runs when ExitInstance next handles events, while the window is still there. With the window
    // as context it is dropped if the window goes first; lastSteps then stays empty and the check
    // below fails.
    QTimer::singleShot(0, window, [&] {
        lastSteps << line(window, CDlgProgress::ActionLabelId) << line(window, CDlgProgress::InfoLabelId);
    });
    app->ExitInstance();
    EXPECT_EQ(lastSteps, (QStringList { pf::loadString(52738), pf::loadString(52282) }));
    EXPECT_FALSE(window) << "gone once the program has ended";
}

// The first start copies the default desktop files under the copy's own
// progress window; a copy that fails is told, with why, and the start goes on.
TEST_F(DesktopApp, FirstStartPreparation_CopiesTheDefaultFilesWithProgressAndTellsAFailedCopy)
{
    // Builds a small program folder with two files, one of them in a subfolder, so the copy has to
    // create folders as well.
    const QString program = m_dir.file(QStringLiteral("program"));
    const QString data = program + QStringLiteral("/Velunor Data");
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/Templates")));
    // 14 bytes repeated 20000 times, so 280,000 bytes per file.
    const QByteArray standard = QByteArray("desktop bytes ").repeated(20000);
    for (const QString &name : { QStringLiteral("Standard.zrd"), QStringLiteral("Templates/Blank.zrd") }) {
        QFile f(data + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(standard);
    }
    const QString destination = CSettingsLocations::documentsFolder() + QStringLiteral("/Velunor Data");
    const struct
    {
        const char *name;
        bool fileInTheWay; // a file where the folder must go
    } cases[] = { { "copied", false }, { "a file in the way", true } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // One of the two calls applies to a folder and the other to a file. The second pass has to
        // get rid of the folder copied by the first before it can put a file there.
        QDir(destination).removeRecursively();
        QFile::remove(destination);
        if (c.fileInTheWay) {
            QFile f(destination);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        Answers answers;
        answers.policy = [](const ModalRequest &r) {
            return dynamic_cast<MessageDialogBase *>(r.dialog) ? int(MessageDialogBase::IDOK) : 0;
        };
        QStringList progressTitles;
        QTimer watch;
        // An interval of 0 fires whenever events are handled, so the titles are collected while
        // the copy runs; afterwards its window would be gone.
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (dynamic_cast<CDlgProgress *>(w) && w->isVisible()
                    && !progressTitles.contains(w->windowTitle()))
                    progressTitles << w->windowTitle();
        });
        watch.start();
        RecordingPrompts prompts;
        // A registry of its own for each case, so the second pass is a first start again.
        pf::Registry registry(m_dir.file(QStringLiteral("registry-") + QLatin1String(c.name)));
        // The result is true in both cases: a failed copy is told to the user and does not stop
        // the start.
        EXPECT_TRUE(CSettingsLocations::PrepareDefaultEnvironment(registry, false, prompts, program));
        watch.stop();
        if (!c.fileInTheWay) {
            EXPECT_EQ(progressTitles, QStringList { pf::loadString(52514) });
            EXPECT_TRUE(prompts.asked.isEmpty());
            // The copies are compared by content, so a file that was merely created would not
            // pass.
            EXPECT_EQ(readAll(destination + QStringLiteral("/Standard.zrd")), standard);
            EXPECT_EQ(readAll(destination + QStringLiteral("/Templates/Blank.zrd")), standard);
            continue;
        }
        ASSERT_EQ(prompts.asked.size(), 1);
        const pf::UserPrompt &told = prompts.asked.first().prompt;
        EXPECT_EQ(told.caption, pf::loadString(52514));
        // The mask leaves only the icon bits, so the buttons play no part in the comparison.
        EXPECT_EQ(told.style & MB_ICONMASK, unsigned(MB_ICONSTOP));
        EXPECT_FALSE(told.text.isEmpty());
        EXPECT_TRUE(QFileInfo(destination).isFile()) << "the file in the way is left alone";
    }
    // Clears the documents folder for whatever runs next, whether a folder or a file was left
    // there.
    QDir(destination).removeRecursively();
    QFile::remove(destination);
}
