#include "tests/support/GTestQt.h"

#include "tests/desktop/app/ProgramFixture.h"

#include "tests/desktop/app/TestDocument.h"

#include "desktop/app/DesktopApp.h"
#include "platform/registry/Registry.h"
#include "platform/ui/ModalResponder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <csignal>

namespace {

class SaveCrash : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        QDir().mkpath(m_dir.file(QStringLiteral("desk")));
        m_file = m_dir.file(QStringLiteral("desk/Crash.zrd"));
        m_ini = m_dir.file(QStringLiteral("crash.ini"));
        QFile ini(m_ini);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Velunor_Desktop]\nDesktop_File=" + m_file.toUtf8() + "\n");
        ini.close();
        // The first desktop: generation 0, saved by an untitled desktop.
        pf::ui::ModalResponderScope answers([](const pf::ui::ModalRequest &) { return 0; });
        auto doc = std::make_unique<TestDocument>();
        doc->payload = "generation 0;";
        TestDocument *d = doc.get();
        DesktopAppEnvironment env;
        env.splashAllowed = false;
        // Untitled, without the start wizard a new user would see.
        env.startWizardRunner = [](CStartWizard &, const QString &, int, const QString &) { return true; };
        CDesktopApp app({}, std::move(doc), std::move(env));
        ASSERT_TRUE(app.InitInstance());
        d->setModified(true);
        ASSERT_TRUE(app.SaveDesktopFile(m_file, true, true));
        app.CloseDesktop(true);
    }

    // The generation the desktop file holds, or -1 when it does not load.
    int storedGeneration()
    {
        pf::ui::ModalResponderScope answers([](const pf::ui::ModalRequest &) { return 0; });
        auto doc = std::make_unique<TestDocument>();
        TestDocument *d = doc.get();
        DesktopAppEnvironment env;
        env.splashAllowed = false;
        CDesktopApp app({ QStringLiteral("-i"), m_ini }, std::move(doc), std::move(env));
        if (!app.InitInstance() || app.currentFile() != m_file)
            return -1;
        const QByteArray p = d->loaded;
        app.CloseDesktop(true);
        if (!p.startsWith("generation "))
            return -1;
        return p.mid(11, p.indexOf(';') - 11).toInt();
    }

    QString m_file;
    QString m_ini;
};

struct StepCase
{
    const char *step;
    int generation; // what the file holds after the kill
};

void PrintTo(const StepCase &c, std::ostream *os)
{
    *os << c.step;
}

class SaveCrashAtStep : public SaveCrash, public ::testing::WithParamInterface<StepCase>
{
};

} // namespace

TEST_P(SaveCrashAtStep, FileIsTheOldOrTheNewDesktop)
{
    QProcess child;
    child.start(QStringLiteral(VR_SAVE_LOOP), { m_ini, QString::fromLatin1(GetParam().step) });
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(m_file));
    EXPECT_EQ(storedGeneration(), GetParam().generation);
}

INSTANTIATE_TEST_SUITE_P(Steps, SaveCrashAtStep,
    ::testing::Values(StepCase { "write", 0 }, StepCase { "commit", 0 }, StepCase { "backup", 0 },
        StepCase { "rename", 0 }, StepCase { "renamed", 1 }),
    [](const auto &info) { return std::string(info.param.step); });

TEST_F(SaveCrash, KilledAtRandomMomentsTheFileAlwaysLoads)
{
    int last = 0;
    for (int round = 0; round < 4; ++round) {
        QProcess child;
        child.start(QStringLiteral(VR_SAVE_LOOP), { m_ini });
        ASSERT_TRUE(child.waitForStarted(10000));
        // Let it finish at least one save, then strike somewhere inside a later one.
        ASSERT_TRUE(child.waitForReadyRead(30000)) << child.readAllStandardError().toStdString();
        QThread::usleep(QRandomGenerator::global()->bounded(1000, 40000));
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished(10000);
        const int generation = storedGeneration();
        EXPECT_GE(generation, 1) << "round " << round;
        last = generation;
    }
    EXPECT_GE(last, 1);
}
