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
    ::kill(pid_t(program.processId()), GetParam().signal);
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "the signal is handled, not fatal";
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(workingCopies().isEmpty()) << workingCopies().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(QFileInfo(file).isFile());
}

INSTANTIATE_TEST_SUITE_P(Signals, EndOfSession,
    ::testing::Values(SignalCase { "SIGTERM", SIGTERM }, SignalCase { "SIGHUP", SIGHUP }), vrtest::RowName());
