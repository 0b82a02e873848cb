// One desktop program per user: a second start hands its command line to the
// running one (a real second process of the program) or, without one, waits
// and ends; the first takes the request once its desktop is up.

#include "tests/support/GTestQt.h"
#include "tests/support/RecordingPrompts.h"
#include "tests/support/RefusedPort.h"
#include "tests/support/WaitFor.h"

#include "tests/desktop/app/ProgramFixture.h"

#include "tests/desktop/app/TestDocument.h"

#include "desktop/app/DesktopApp.h"
#include "desktop/app/DesktopManagerDocument.h"
#include "desktop/app/IDesktopRequests.h"
#include "desktop/app/ZR_MainFrame.h"
#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZR_Link.h"
#include "desktop/controls/WP_PropertySheetEx.h"
#include "desktop/exchange/ExportRun.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"
#include "desktop/exchange/ui/ImportWizardPages.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/requests/DesktopRequests.h"
#include "platform/ipc/UserChannel.h"
#include "platform/registry/Registry.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QHostAddress>
#include <QLabel>
#include <QProcess>
#include <QTcpServer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>
#include <vector>

using namespace pf::ui;

namespace {

// Yes or OK to message boxes; dialogs (the name of the untitled desktop) are
// cancelled.
int agree(const ModalRequest &r)
{
    // Dialogs leave here, so the button test below never sees one.
    if (r.kind == ModalRequest::Kind::Dialog)
        return 0;
    // The style word carries the icon and default-button flags beside the set of buttons. The mask
    // keeps just the set, so a Yes/No box with a question icon still compares equal to MB_YESNO.
    const unsigned type = r.style & MB_TYPEMASK;
    // The answer has to name a button the box has: IDYES where there is a Yes button, IDOK
    // otherwise.
    return type == MB_YESNO || type == MB_YESNOCANCEL ? IDYES : IDOK;
}

using vrtest::waitUntil;

// A desktop that records what requests of other processes ask of it.
class RequestDocument : public TestDocument, public IDesktopRequests
{
public:
    // One line for each request, in order of arrival. Tests compare whole lines, so a changed
    // format below needs the same change in their expected strings.
    QStringList log;
    void OpenRequestedPath(const QString &path, bool external) override
    {
        log << QStringLiteral("open %1 %2").arg(path).arg(external);
    }
    void ImportExchangeFile(const QString &path) override { log << QStringLiteral("import ") + path; }
    void AddLink(const QString &address, const QString &title, const QString &script,
        const QString &extraText, bool openProperties) override
    {
        // The four texts go in with one call, so a percent sequence inside one of them is not
        // replaced by the next text. The flag is logged as 0 or 1.
        log << QStringLiteral("link [%1] [%2] [%3] [%4] %5")
                   .arg(address, title, script, extraText)
                   .arg(openProperties);
        // Runs after the line is in the log, so a full log does not mean that the last adding has
        // ended.
        if (whileAdding)
            whileAdding();
    }
    // Empty unless a test sets it. A test can use it to hold AddLink open in an event loop of its
    // own while further requests arrive.
    std::function<void()> whileAdding;
    void AddLinksItem(int kind, const QString &title, const QString &address, const QString &pageAddress,
        QWidget *owner) override
    {
        // A pointer has no value a test could expect, so only its presence is logged: a final 1
        // means that an owner window came with the request.
        log << QStringLiteral("item %1 [%2] [%3] [%4] %5")
                   .arg(kind)
                   .arg(title, address, pageAddress)
                   .arg(owner != nullptr);
    }
};

// Plays both sides of a hand-over. The first desktop lives in this process, on a TestDocument from
// makeApp or on the program's own document, and startProgram launches the real executable as the
// other side. Desktops that only write or read a file get the channel "-"; those a second process
// has to find leave the channel empty.
class InstanceHandOver : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // Needed before the tests save or copy a desktop into it, as QFile::copy does not create
        // folders.
        QDir().mkpath(m_dir.file(QStringLiteral("desk")));
    }

    // An untitled desktop with no wizard and no browser question.
    std::unique_ptr<CDesktopApp> makeApp(const QString &channel, TestDocument **doc = nullptr)
    {
        // The raw pointer is taken while `d` still holds the document; after the move below `d` is
        // empty. The document then belongs to the application, so a caller must not use the
        // pointer once the application is gone.
        auto d = std::make_unique<TestDocument>();
        if (doc)
            *doc = d.get();
        DesktopAppEnvironment env;
        env.splashAllowed = false;
        env.instanceChannel = channel;
        env.startWizardRunner = [](CStartWizard &, const QString &, int, const QString &) { return true; };
        env.defaultBrowserQuestion = [](bool *) { return 2; };
        return std::make_unique<CDesktopApp>(QStringList {}, std::move(d), std::move(env));
    }

    // Runs a whole desktop once to get a real file: start, set the payload, save, close. The path
    // comes back canonical because tests compare it as text with the path the first desktop asks
    // about and opens.
    QString makeDesktopFile(const QString &name, const QByteArray &payload)
    {
        const ModalResponderScope answers(&agree);
        TestDocument *doc = nullptr;
        auto app = makeApp(QStringLiteral("-"), &doc);
        // The function returns a value, which rules out the ASSERT macros; a failure is recorded
        // and the run goes on.
        EXPECT_TRUE(app->InitInstance());
        // Has to precede the save, since this is what the file carries and what a later load shows
        // in `loaded`.
        doc->payload = payload;
        const QString file = m_dir.file(QStringLiteral("desk/") + name);
        EXPECT_TRUE(app->SaveDesktopFile(file, true, true));
        app->CloseDesktop(true);
        // Only after the save: canonicalFilePath gives an empty string for a file that does not
        // exist.
        return QFileInfo(file).canonicalFilePath();
    }

    // The program itself, in the test's folders, started from `cwd`.
    void startProgram(QProcess &program, const QStringList &args, const QString &cwd = {})
    {
        program.setProgram(QStringLiteral(VR_DESKTOP_PROGRAM));
        program.setArguments(args);
        program.setWorkingDirectory(cwd.isEmpty() ? m_dir.path() : cwd);
        // The child's error output shows up in the test's own output, which helps when a start
        // fails.
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start();
        // A failed ASSERT leaves this helper only; the calling test goes on with its next line.
        ASSERT_TRUE(program.waitForStarted());
    }

    // The program's own document in this process, asking nothing, for `work`.
    static void withProgramDesktop(const std::function<void(CDesktopApp &)> &work)
    {
        const ModalResponderScope answers([](const ModalRequest &) { return 0; });
        DesktopAppEnvironment env = quietEnvironment();
        env.instanceChannel = QStringLiteral("-");
        env.documentFactory = CDesktopManagerDocument::programFactory();
        CDesktopApp app({}, {}, env);
        // When the start fails, `work` is never called, so whatever the caller meant to collect
        // stays empty and its later comparison fails too.
        ASSERT_TRUE(app.InitInstance());
        // An ASSERT that fails inside `work` returns from `work` alone, so the desktop is still
        // closed below. Pointers into the desktop must not be kept beyond this call.
        work(app);
        app.CloseDesktop(true);
    }
};

} // namespace

TEST_F(InstanceHandOver, SecondStartWithADesktopFileHandsItToTheFirst)
{
    const QString other = makeDesktopFile(QStringLiteral("other.zrd"), "other desktop");
    struct Case
    {
        const char *name;
        // Given to the load question only; other requests are answered by agree().
        int answer;
        bool opens;
    };
    for (const Case &c :
        { Case { "OK loads it", IDOK, true }, Case { "Cancel keeps the desktop", IDCANCEL, false } }) {
        SCOPED_TRACE(c.name);
        // Each case starts as a new user.
        const auto registry = pf::Registry::replaceProgram(
            std::make_unique<pf::Registry>(m_dir.file(QStringLiteral("registry-%1").arg(c.answer))));
        QStringList asked;
        bool servedWhileAsking = false;
        CDesktopApp *running = nullptr;
        const ModalResponderScope answers([&](const ModalRequest &r) {
            if (r.kind == ModalRequest::Kind::MessageBox)
                asked << r.text;
            // The loaded string still holds its "%s". Filled with the canonical path, it matches
            // only if the first desktop has turned the relative "other.zrd" of the second process
            // into the full path.
            if (r.text != pf::loadString(52496).replace(QLatin1String("%s"), other))
                return agree(r);
            // A question stays up in an event loop of its own: the desktop
            // must go on taking requests (and painting) meanwhile.
            bool activated = false;
            const QMetaObject::Connection seen = QObject::connect(running->instanceManager(),
                &pf::ipc::InstanceManager::activateRequested, [&activated] { activated = true; });
            // A second manager on the same name and block size plays the other process, so no
            // further program has to be started here.
            pf::ipc::InstanceManager peer(pf::ipc::kDesktopInstanceName, pf::ipc::kDesktopBlockSize);
            peer.activateOtherInstance();
            QEventLoop loop;
            QElapsedTimer timer;
            timer.start();
            // Ends at the first sign of the activation or after 3 seconds. A channel that stays
            // silent therefore leaves the flag false and fails the check further down instead of
            // hanging the test.
            while (!activated && timer.elapsed() < 3000)
                loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
            // The lambda writes to a local of this call. Left connected, a later activation would
            // write to a variable that no longer exists.
            QObject::disconnect(seen);
            servedWhileAsking = activated;
            return c.answer;
        });
        TestDocument *doc = nullptr;
        // Declared after the responder and the registry, so it is destroyed before them and still
        // has both while it shuts down.
        auto first = makeApp({}, &doc);
        // Has to be set before events can bring in the request, because the responder reads the
        // instance manager through this pointer while the load question is up.
        running = first.get();
        ASSERT_TRUE(first->InitInstance());
        ASSERT_NE(first->instanceManager(), nullptr);
        // The Cancel case depends on this: it later takes an empty name as proof that nothing was
        // loaded.
        EXPECT_TRUE(first->session().currentFile().isEmpty());
        asked.clear(); // the start's own word on the nameless desktop

        // Named relative to the second process's own folder.
        QProcess second;
        startProgram(second, { QStringLiteral("other.zrd") }, QFileInfo(other).absolutePath());
        // waitForFinished does not run this process's event loop, so the second process has to end
        // without waiting for the user's answer to the load question.
        ASSERT_TRUE(second.waitForFinished(15000));
        EXPECT_NE(second.exitCode(), 0) << "the second start does not run a desktop";

        const bool handled = waitUntil([&] { return !asked.isEmpty(); }, 5000);
        ASSERT_TRUE(handled) << "the first never asked";
        EXPECT_EQ(asked.first(), pf::loadString(52496).replace(QLatin1String("%s"), other));
        EXPECT_TRUE(servedWhileAsking) << "the channel was deaf while the question was up";
        // The condition is never true, so this runs events for the full 100 ms. The Cancel case
        // expects no change and so has nothing it could wait for.
        waitUntil([] { return false; }, 100);
        if (c.opens) {
            EXPECT_EQ(first->session().currentFile(), other);
            EXPECT_EQ(doc->loaded, QByteArray("other desktop"));
        } else {
            EXPECT_TRUE(first->session().currentFile().isEmpty());
            EXPECT_TRUE(doc->loaded.isEmpty());
        }
        EXPECT_TRUE(first->instanceManager()->block().takeText().isEmpty()) << "the request was consumed";
    }
}

TEST_F(InstanceHandOver, RequestBeforeTheDesktopIsUpIsTakenOnceItIs)
{
    const QString other = makeDesktopFile(QStringLiteral("later.zrd"), "later");
    QStringList asked;
    const ModalResponderScope answers([&](const ModalRequest &r) {
        if (r.kind == ModalRequest::Kind::MessageBox)
            asked << r.text;
        return agree(r);
    });
    TestDocument *doc = nullptr;
    auto first = makeApp({}, &doc);
    ASSERT_TRUE(first->InitInstance());
    // Drops what the start itself asked, so that the emptiness check below speaks only of the
    // request.
    asked.clear();
    // As if the desktop were still loading when the request came.
    first->SetBusy(true);
    // The text is put into the shared block directly, in place of a second process, which makes it
    // certain that the request arrives during the busy time.
    ASSERT_EQ(first->instanceManager()->block().writeText(pf::ipc::joinCommandLine({ other })),
        pf::ipc::SharedBlock::WriteResult::Written);
    // Announces the text by hand. While busy the desktop has to leave it where it is, since nobody
    // writes it a second time.
    first->OnProcessParam(0);
    // Waits out the whole 300 ms, so that a question put off by a timer or a posted event would
    // show up as well.
    waitUntil([] { return false; }, 300);
    EXPECT_TRUE(asked.isEmpty()) << "nothing is done while busy";
    first->SetBusy(false);
    // OnProcessParam is not called again here: after the busy time the desktop has to come back to
    // the waiting text by itself.
    ASSERT_TRUE(waitUntil([&] { return first->session().currentFile() == other; }, 5000));
    // The load question once (the nameless desktop may be offered for saving first).
    EXPECT_EQ(asked.count(pf::loadString(52496).replace(QLatin1String("%s"), other)), 1)
        << asked.join(u'|').toStdString();
    EXPECT_EQ(doc->loaded, QByteArray("later"));
}

TEST_F(InstanceHandOver, SecondStartWithoutArgumentsWaitsAndEndsWhileTheFirstRuns)
{
    const ModalResponderScope answers(&agree);
    auto first = makeApp({});
    ASSERT_TRUE(first->InitInstance());
    bool activated = false;
    QObject::connect(first->instanceManager(), &pf::ipc::InstanceManager::activateRequested,
        [&activated] { activated = true; });

    // Started before the process, so launch and start-up count towards the 3 seconds checked
    // below. The bound shows that the second start did not give up at once; it does not measure
    // the wait exactly.
    QElapsedTimer timer;
    timer.start();
    QProcess second;
    startProgram(second, {});
    // The first keeps serving while the second waits.
    ASSERT_TRUE(waitUntil([&] { return second.state() == QProcess::NotRunning; }, 15000));
    EXPECT_GE(timer.elapsed(), 3000);
    EXPECT_NE(second.exitCode(), 0);
    EXPECT_TRUE(activated) << "the running desktop is brought forward";

    // Once the first has gone the next start is the instance itself.
    first.reset();
    QProcess third;
    startProgram(third, {});
    pf::ipc::InstanceManager probe(pf::ipc::kDesktopInstanceName, pf::ipc::kDesktopBlockSize);
    // Comparing process ids makes sure that the third start holds the name, and not merely some
    // other instance.
    const bool registered = waitUntil([&] { return probe.otherInstancePid() == third.processId(); }, 15000);
    EXPECT_TRUE(registered) << "the third start runs as the instance";
    // Tells it apart from the second start, which ended by itself because a desktop was already
    // running.
    EXPECT_EQ(third.state(), QProcess::Running);
    third.kill();
    // Waits until the killed process is gone, since destroying a QProcess that still runs prints a
    // warning and blocks.
    third.waitForFinished(5000);
}

TEST_F(InstanceHandOver, PagesFromOtherProcessesReachTheDesktopWhole)
{
    const ModalResponderScope answers(&agree);
    auto d = std::make_unique<RequestDocument>();
    RequestDocument *doc = d.get();
    DesktopAppEnvironment env;
    env.splashAllowed = false;
    env.startWizardRunner = [](CStartWizard &, const QString &, int, const QString &) { return true; };
    env.defaultBrowserQuestion = [](bool *) { return 2; };
    CDesktopApp app(QStringList {}, std::move(d), std::move(env));
    ASSERT_TRUE(app.InitInstance());

    // As the browser helper and the links library post them.
    pf::ipc::InstanceManager helper(pf::ipc::kDesktopInstanceName, pf::ipc::kDesktopBlockSize);
    struct Case
    {
        const char *name;
        pf::ipc::AddUrlRequest request;
        int links; // -1: to the desktop, else the links library's kind
        QString expected;
    };
    // Query separators and a letter outside ASCII show that the page address crosses the channel
    // unchanged; the script and links library cases have it in their expected line.
    const QString page = QStringLiteral("https://example.org/a?b=c&d=\u00e9");
    // In the first title the no-break space becomes a plain one, the line break becomes one space
    // and the ends are trimmed, hence two spaces after "Title". A script is split at its line
    // break into script and extra text, and the page takes the address's place. A blank title
    // falls back to the address with its colon turned into an underscore.
    const Case cases[] = {
        { "page", { QStringLiteral("https://example.org/x"), QStringLiteral(" Title\u00a0 of\r\nit "), page },
            -1, QStringLiteral("link [https://example.org/x] [Title  of it] [] [] 0") },
        { "script with a second line",
            { QStringLiteral("javascript:go()\r\nsecond"), QStringLiteral("Run"), page }, -1,
            QStringLiteral("link [%1] [Run] [javascript:go()] [second] 0").arg(page) },
        { "blank title", { QStringLiteral("ftp://host/f"), QStringLiteral(" \r\n "), page }, -1,
            QStringLiteral("link [ftp://host/f] [ftp_//host/f] [] [] 0") },
        { "links library", { QStringLiteral("https://example.org/y"), QStringLiteral("Y"), page }, 2,
            QStringLiteral("item 2 [Y] [https://example.org/y] [%1] 1").arg(page) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the wait below would end at once on the line of the case before.
        doc->log.clear();
        const pf::ipc::RequestResult posted = c.links < 0
            ? pf::ipc::postAddUrlToDesktop(helper, c.request)
            : pf::ipc::postAddUrlToLinks(helper, c.request, c.links);
        // Posted says only that the request was handed over; its arrival is what the next line
        // waits for.
        ASSERT_EQ(posted, pf::ipc::RequestResult::Posted);
        ASSERT_TRUE(waitUntil([&] { return !doc->log.isEmpty(); }, 5000));
        // The whole list is compared, so a request delivered twice fails as well.
        EXPECT_EQ(doc->log, QStringList { c.expected });
        // A desktop left busy would put off the next case's request, as the busy test above shows.
        EXPECT_FALSE(app.IsBusy());
    }
}

// The browser helper's command, as another program runs it, adds a section
// to the running desktop.
TEST_F(InstanceHandOver, TheBrowserHelpersCommandAddsASection)
{
    const ModalResponderScope answers(&agree);
    auto d = std::make_unique<RequestDocument>();
    RequestDocument *doc = d.get();
    DesktopAppEnvironment env;
    env.splashAllowed = false;
    env.startWizardRunner = [](CStartWizard &, const QString &, int, const QString &) { return true; };
    env.defaultBrowserQuestion = [](bool *) { return 2; };
    CDesktopApp app(QStringList {}, std::move(d), std::move(env));
    ASSERT_TRUE(app.InitInstance());

    QProcess helper;
    helper.setProcessChannelMode(QProcess::ForwardedChannels);
    helper.start(QStringLiteral(VR_VRAXINT_PROGRAM),
        { QStringLiteral("https://example.org/a%20page"), QStringLiteral(" A\u00a0page "),
            QStringLiteral("https://example.org/") });
    ASSERT_TRUE(helper.waitForStarted());
    // The desktop lives in this process, so its events have to run while the helper works; a
    // blocking wait would keep it from serving the channel.
    ASSERT_TRUE(waitUntil([&] { return helper.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(helper.exitCode(), 0);
    ASSERT_TRUE(waitUntil([&] { return !doc->log.isEmpty(); }, 5000));
    // The address arrives with "%20" decoded to a space, and the title with its no-break space
    // made plain and its ends trimmed. The third argument leaves no trace in the line, as the
    // address is not a script.
    EXPECT_EQ(doc->log, QStringList { QStringLiteral("link [https://example.org/a page] [A page] [] [] 0") });
}

// The browser's helper against the real program: the page becomes a section
// of the running desktop, and the desktop file holds it after the program ends.
TEST_F(InstanceHandOver, TheBrowserHelperAddsASectionToTheRunningProgram)
{
    const QString file = m_dir.file(QStringLiteral("desk/Pages.zrd"));
    // The standard desktop, so a drawer is there to take the page.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VR_STANDARD_DESKTOP), file));
    // QFile::copy takes over the permissions of its source; a read-only original would give the
    // program a desktop it could not save.
    ASSERT_TRUE(QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    const QString ini = m_dir.file(QStringLiteral("pages.ini"));
    {
        // The inner block closes the file, so its text is on disk before the program reads it.
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Velunor_Desktop]\nDesktop_File=" + file.toUtf8() + "\n");
    }
    childProgramAsksNothing();
    // Read before the program starts, as the later wait takes a different time stamp as the sign
    // of a save.
    const QDateTime saved = QFileInfo(file).lastModified();
    QProcess program;
    startProgram(program, { QStringLiteral("-i"), ini });
    ASSERT_TRUE(waitUntil(
        [&] {
            return !QDir(m_dir.file(QStringLiteral("desk")))
                        .entryList({ QStringLiteral("VD~*") }, QDir::Files)
                        .isEmpty();
        },
        30000))
        << "the program did not open its desktop";

    // The program asks the page whether it is a feed: a port on this machine that nothing
    // listens on answers at once and keeps the test off the network.
    const RefusedPort refused;
    ASSERT_NE(refused.port(), 0);
    // Also serves as the mark by which the new section is found among those of the standard
    // desktop at the end.
    const QString site = QStringLiteral("http://%1/").arg(refused.hostAndPort());
    QProcess helper;
    helper.setProcessChannelMode(QProcess::ForwardedChannels);
    helper.start(QStringLiteral(VR_VRAXINT_PROGRAM),
        { site + QStringLiteral("added"), QStringLiteral("Added page"), site });
    // Here the desktop is a process of its own, so blocking this one does not hold it up.
    ASSERT_TRUE(helper.waitForFinished(20000));
    EXPECT_EQ(helper.exitCode(), 0);
    // The new section is saved as the autosave would.
    EXPECT_TRUE(waitUntil([&] { return QFileInfo(file).lastModified() != saved; }, 20000));
    // A program that already ended has no id: kill(0) would end this test's whole process group.
    const pid_t pid = pid_t(program.processId());
    ASSERT_GT(pid, 0) << "the program is not running";
    ::kill(pid, SIGTERM);
    // The program has to be gone before this process opens the same desktop file below.
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 0);

    QStringList links;
    withProgramDesktop([&](CDesktopApp &app) {
        ASSERT_TRUE(app.OpenDesktopFile(file, false, false, true, false));
        ASSERT_NE(app.document()->content(), nullptr);
        CZRO_CabinetManager *cabinets = app.document()->content()->cabinets;
        ASSERT_NE(cabinets, nullptr);
        // Goes down from cabinet to drawer to child. The cast passes over children that are not
        // sections, and the prefix test passes over sections that were there before.
        for (CZRO_BaseObject *cabinet : cabinets->children())
            for (CZRO_BaseObject *drawer : cabinet->children())
                for (CZRO_BaseObject *child : drawer->children())
                    if (auto *section = dynamic_cast<CZRO_Section *>(child);
                        section && section->link() && section->link()->address().startsWith(site))
                        links << section->link()->address() + QLatin1Char(' ') + section->GetName();
    });
    EXPECT_EQ(links, QStringList { site + QStringLiteral("added Added page") });
}

// Thirty helpers at once: each page becomes a section, also those that come
// while another is being added (adding one waits for the network, and the
// program's events run meanwhile, as they do when a web address is
// classified).
TEST_F(InstanceHandOver, ThirtyQuickHelpersMakeThirtySections)
{
    const ModalResponderScope answers(&agree);
    auto d = std::make_unique<RequestDocument>();
    RequestDocument *doc = d.get();
    int adding = 0, mostAtOnce = 0;
    // Each call counts itself in, runs events for 20 ms and counts itself out. If a second request
    // were handled within those 20 ms, `adding` would reach 2 and mostAtOnce would keep that
    // value.
    doc->whileAdding = [&] {
        mostAtOnce = std::max(mostAtOnce, ++adding);
        QEventLoop network;
        QTimer::singleShot(20, &network, &QEventLoop::quit);
        network.exec();
        --adding;
    };
    DesktopAppEnvironment env;
    env.splashAllowed = false;
    env.startWizardRunner = [](CStartWizard &, const QString &, int, const QString &) { return true; };
    env.defaultBrowserQuestion = [](bool *) { return 2; };
    CDesktopApp app(QStringList {}, std::move(d), std::move(env));
    ASSERT_TRUE(app.InitInstance());

    constexpr int kHelpers = 30;
    // Held by pointer because a QProcess can be neither copied nor moved.
    std::vector<std::unique_ptr<QProcess>> helpers;
    for (int i = 0; i < kHelpers; ++i) {
        auto helper = std::make_unique<QProcess>();
        helper->setProcessChannelMode(QProcess::ForwardedChannels);
        // Nothing waits for a helper inside this loop, so their runs overlap.
        helper->start(QStringLiteral(VR_VRAXINT_PROGRAM),
            { QStringLiteral("https://example.org/p%1").arg(i), QStringLiteral("Page %1").arg(i),
                QStringLiteral("https://example.org/") });
        helpers.push_back(std::move(helper));
    }
    const auto ended = [&] {
        for (const auto &h : helpers)
            if (h->state() != QProcess::NotRunning)
                return false;
        return true;
    };
    ASSERT_TRUE(waitUntil(ended, 60000));
    for (const auto &h : helpers)
        EXPECT_EQ(h->exitCode(), 0);
    // A line is logged before its 20 ms begin, so with the thirtieth line there `adding` can still
    // be 1. The size is tested with >= so that a surplus line ends the wait and then fails the
    // comparison.
    ASSERT_TRUE(waitUntil([&] { return doc->log.size() >= kHelpers && adding == 0; }, 20000))
        << doc->log.size();
    QStringList expected;
    for (int i = 0; i < kHelpers; ++i)
        expected << QStringLiteral("link [https://example.org/p%1] [Page %1] [] [] 0").arg(i);
    QStringList got = doc->log;
    // The helpers may finish in any order. Sorting as text puts "p10" before "p2", which does no
    // harm as both lists are sorted alike.
    got.sort();
    expected.sort();
    EXPECT_EQ(got, expected);
    EXPECT_EQ(mostAtOnce, 1) << "one at a time, in turn";
}

// An export file handed over reaches the program's import wizard.
TEST_F(InstanceHandOver, AnExportFileHandedOverOpensTheImportWizard)
{
    QStringList opened;
    CZRO_ExportImportManager::Sheets sheets;
    sheets.importWizard = [&](CZRO_ExportImportManager &, const QString &path) {
        opened << path;
        return true;
    };
    withProgramDesktop([&](CDesktopApp &app) {
        // The program gives its desktop its own wizards; the stand-in comes after.
        auto *document = dynamic_cast<CDesktopManagerDocument *>(app.document());
        ASSERT_NE(document, nullptr);
        CZRO_ExportImportManager *exchange = document->manager()->managers().exportImportManager();
        ASSERT_NE(exchange, nullptr);
        ASSERT_TRUE(exchange->sheets().importWizard) << "the program's own import wizard";
        // A copy, because setSheets replaces the set that sheets() returns.
        CZRO_ExportImportManager::Sheets saved = exchange->sheets();
        exchange->setSheets(sheets);
        auto *requests = dynamic_cast<IDesktopRequests *>(app.document());
        ASSERT_NE(requests, nullptr);
        requests->ImportExchangeFile(QStringLiteral("/stick/Work.zrx"));
        // Put back before withProgramDesktop closes the desktop, so that closing runs with the
        // program's own wizards.
        exchange->setSheets(saved);
    });
    EXPECT_EQ(opened, QStringList { QStringLiteral("/stick/Work.zrx") });
}

// The real program started with an export file while a desktop runs: the
// running one opens its import wizard with that file chosen, and the file
// loads there.
TEST_F(InstanceHandOver, ASecondStartWithAnExportFileOpensTheImportWizardOnIt)
{
    using Sheet = CWP_PropertySheetEx;
    // Filled by the responder while the wizard is up and checked after it has closed. A text that
    // is still empty means that its page was not reached.
    struct Seen
    {
        int wizards = 0;
        QString chosen;
        QString row;
        QString loaded;
        QString status;
    } seen;
    // Null until the desktop is up. The responder uses it only on the load page, which comes after
    // the second process has handed over its file.
    CZRO_ExportImportManager *exchange = nullptr;
    const ModalResponderScope answers([&](const ModalRequest &r) {
        auto *sheet = dynamic_cast<Sheet *>(r.dialog);
        if (!sheet)
            return r.kind == ModalRequest::Kind::Dialog ? 0 : agree(r);
        ++seen.wizards;
        // Leaves the opening page. Each cast below checks which page is now active, so a wizard
        // that stops early skips the rest and is still cancelled at the end.
        sheet->PressButton(Sheet::ID_WIZNEXT);
        if (auto *file = dynamic_cast<CWP_I_02_ImportFile *>(sheet->GetActivePage())) {
            seen.chosen = file->m_strFile;
            if (QTreeWidgetItem *current = file->files()->currentItem())
                seen.row = current->text(0);
            sheet->PressButton(Sheet::ID_WIZNEXT);
        }
        if (auto *load = dynamic_cast<CWP_I_03_LoadFile *>(sheet->GetActivePage())) {
            // The label is looked up by its object name, which is the control's number written as
            // text.
            auto *status = load->findChild<QLabel *>(QString::number(CWP_I_03_LoadFile::IDC_STATUS));
            // The text is tested along with running(), so that the status read next is the outcome
            // and not the waiting message.
            waitUntil([&] { return !load->running() && status && !status->text().contains(u"Please wait"); });
            seen.status = status ? status->text() : QString();
            seen.loaded = exchange->workingImportTemplate().loadedFile;
        }
        // Closes the sheet once its state has been noted, so that its run ends and the request
        // that opened it can finish.
        sheet->PressButton(Sheet::IDCANCEL);
        return sheet->result();
    });
    // The instance channel is left as quietEnvironment sets it, not replaced with "-" as in
    // withProgramDesktop, because a second process has to reach this desktop.
    DesktopAppEnvironment env = quietEnvironment();
    env.documentFactory = CDesktopManagerDocument::programFactory();
    CDesktopApp first({}, {}, env);
    ASSERT_TRUE(first.InitInstance());
    ASSERT_NE(first.instanceManager(), nullptr);
    auto *document = dynamic_cast<CDesktopManagerDocument *>(first.document());
    ASSERT_NE(document, nullptr);
    exchange = document->manager()->managers().exportImportManager();
    ASSERT_NE(exchange, nullptr);

    // An export file of the running desktop's own cabinet.
    auto *cabinet = new CZRO_Cabinet(document->manager()->managers().content().cabinets);
    cabinet->SetName(QStringLiteral("Handed"), true);
    const QString file = m_dir.file(QStringLiteral("desk/Handed.zrx"));
    {
        CExportTemplate t;
        t.setDesktop(exchange->desktop());
        t.AttachToManager(nullptr);
        // Brings the tree in line with the desktop before its leaves are checked, so that the
        // cabinet just added is among them.
        ASSERT_TRUE(t.SyncWithDesktop());
        t.root()->SetChecked(true, CExpImpNode::AllLeaves, false);
        // With the file switched on and the destination list off, the export goes to exportPath
        // alone.
        t.saveAsFile = 1;
        t.copyToDestinationList = 0;
        t.exportPath = file;
        RecordingPrompts prompts;
        ExportRunHost host { prompts };
        CExportRun run(t, host);
        ASSERT_EQ(run.Export(nullptr), 1);
    }

    // Named relative to the second process's own folder.
    QProcess second;
    startProgram(second, { QStringLiteral("Handed.zrx") }, QFileInfo(file).absolutePath());
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_NE(second.exitCode(), 0) << "the second start does not run a desktop";
    // The count rises as soon as the wizard opens, but the status comes only from the load page.
    // Waiting for both makes a wizard that never got that far run into the time limit.
    ASSERT_TRUE(waitUntil([&] { return seen.wizards > 0 && !seen.status.isEmpty(); }, 10000))
        << "no import wizard ran";
    EXPECT_EQ(seen.wizards, 1);
    const QString canonical = QFileInfo(file).canonicalFilePath();
    EXPECT_EQ(seen.chosen, canonical);
    EXPECT_EQ(seen.row, QStringLiteral("Handed.zrx")) << "the file's row is the chosen one";
    EXPECT_EQ(seen.status, QStringLiteral("Loading file contents has been successful!"));
    EXPECT_EQ(seen.loaded, canonical);
    EXPECT_TRUE(first.instanceManager()->block().takeText().isEmpty()) << "the request was consumed";
    first.CloseDesktop(true);
}

// A second start activates the first while one of its questions is up: the
// question must stay in front of the frame it blocks.
TEST_F(InstanceHandOver, ActivationKeepsAnOpenQuestionInFront)
{
    const ModalResponderScope answers(&agree);
    auto first = makeApp(QStringLiteral("-"));
    ASSERT_TRUE(first->InitInstance());
    ASSERT_NE(first->mainFrame(), nullptr);
    // Declared after `first`, so it is destroyed before the frame that is its parent. The other
    // way round the frame would delete a dialog that lives on the stack.
    QDialog question(first->mainFrame());
    question.setModal(true);
    // show() returns at once, unlike exec(), so the test can go on while the modal dialog is up.
    question.show();
    // The dialog has to be active beforehand; otherwise the check at the end could not tell
    // staying in front from coming there late.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&question));
    first->BringMainFrameOnTop();
    // The window system reports a change of activation later, through events. Checked at once, the
    // old state would still show and the test would prove nothing.
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(QApplication::activeWindow(), &question);
    question.close();
    first->CloseDesktop(true);
}
