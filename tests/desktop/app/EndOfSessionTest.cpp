// SIGTERM and SIGHUP (logout, shutdown, kill) end the real program as the end
// of a session does: the desktop file stays whole and no working copy is left
// beside it.

#include "tests/support/GTestQt.h"

#include "tests/desktop/app/ProgramFixture.h"

#include "desktop/app/DesktopApp.h"
#include "desktop/app/DesktopManagerDocument.h"
#include "platform/ui/ModalResponder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <csignal>

namespace {

struct SignalCase
{
    const char *name;
    int signal;
};

void PrintTo(const SignalCase &c, std::ostream *os)
{
    *os << c.name;
}

class EndOfSession : public ProgramFixture, public ::testing::WithParamInterface<SignalCase>
{
protected:
    QStringList workingCopies() const
    {
        return QDir(m_dir.file(QStringLiteral("desk"))).entryList({ QStringLiteral("VD~*") }, QDir::Files);
    }
};

} // namespace

TEST_P(EndOfSession, SignalEndsTheProgramWithoutLeavingAWorkingCopy)
{
    QDir().mkpath(m_dir.file(QStringLiteral("desk")));
    const QString file = m_dir.file(QStringLiteral("desk/Session.zrd"));
    {
        // A desktop saved by the program's own document.
        pf::ui::ModalResponderScope answers([](const pf::ui::ModalRequest &) { return 0; });
        DesktopAppEnvironment env = quietEnvironment();
        env.instanceChannel = QStringLiteral("-");
        env.documentFactory = CDesktopManagerDocument::programFactory();
        CDesktopApp app({}, {}, env);
        ASSERT_TRUE(app.InitInstance());
        ASSERT_TRUE(app.SaveDesktopFile(file, true, true));
        app.CloseDesktop(true);
    }
    const QString ini = m_dir.file(QStringLiteral("session.ini"));
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Velunor_Desktop]\nDesktop_File=" + file.toUtf8() + "\n");
    }
    childProgramAsksNothing();
    QProcess program;
    program.setProgram(QStringLiteral(VR_DESKTOP_PROGRAM));
    program.setArguments({ QStringLiteral("-i"), ini });
    program.setWorkingDirectory(m_dir.path());
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start();
    ASSERT_TRUE(program.waitForStarted());
    // The desktop is open once its working copy exists.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !workingCopies().isEmpty(); }, 30000))
        << "the program did not open its desktop";
    // A program that already ended has no id: kill(0) would end this test's whole process group.
    const pid_t pid = pid_t(program.processId());
    ASSERT_GT(pid, 0) << "the program is not running";
    ::kill(pid, GetParam().signal);
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "the signal is handled, not fatal";
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(workingCopies().isEmpty()) << workingCopies().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(QFileInfo(file).isFile());
}

INSTANTIATE_TEST_SUITE_P(Signals, EndOfSession,
    ::testing::Values(SignalCase { "SIGTERM", SIGTERM }, SignalCase { "SIGHUP", SIGHUP }), vrtest::RowName());

// "--help" prints the switches and starts nothing; a switch the program does
// not know is refused with that text and never taken for a desktop file.
namespace {
class ProgramSwitches : public ProgramFixture
{
};
} // namespace

TEST_F(ProgramSwitches, HelpAndUnknownSwitches_EndTheProgramBeforeItStarts)
{
    const struct
    {
        QStringList arguments;
        int exitCode;
        const char *said; // on the output for 0, on the error output otherwise
    } rows[] = {
        { { QStringLiteral("--help") }, 0, "Usage: vrdesktop" },
        { { QStringLiteral("--new-desktop"), QStringLiteral("made.zrd") }, 2,
            "unknown switch \"--new-desktop\"" },
    };
    for (const auto &r : rows) {
        const QString folder = m_dir.file(QStringLiteral("run-") + QString::number(r.exitCode));
        QDir().mkpath(folder);
        QProcess program;
        program.setProgram(QStringLiteral(VR_DESKTOP_PROGRAM));
        program.setArguments(r.arguments);
        program.setWorkingDirectory(folder);
        // No display: nothing may need one.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        program.setProcessEnvironment(env);
        program.start();
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitCode(), r.exitCode) << r.arguments.join(QLatin1Char(' ')).toStdString();
        const QByteArray out
            = r.exitCode == 0 ? program.readAllStandardOutput() : program.readAllStandardError();
        EXPECT_TRUE(out.contains(r.said)) << out.toStdString();
        EXPECT_TRUE(program.readAllStandardError().isEmpty() || r.exitCode != 0);
        EXPECT_TRUE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
            << QDir(folder)
                   .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                   .join(QLatin1Char(' '))
                   .toStdString();
    }
}
