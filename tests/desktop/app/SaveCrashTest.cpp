#include "tests/support/GTestQt.h"

#include "tests/desktop/app/ProgramFixture.h"

#include "tests/desktop/app/TestDocument.h"

#include "desktop/app/DesktopApp.h"
#include "platform/fs/FileLock.h"
#include "platform/registry/Registry.h"
#include "platform/ui/ModalResponder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
#include <cstdio>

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
        // The backup of an earlier save.
        ASSERT_TRUE(QFile::copy(m_file, backup()));
    }

    QString backup() const { return m_dir.file(QStringLiteral("desk/Crash.bak")); }
    // What lies beside the desktop but the desktop and its backup.
    QStringList leftOvers() const
    {
        QStringList names = QDir(m_dir.file(QStringLiteral("desk"))).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QStringLiteral("Crash.zrd"));
        names.removeAll(QStringLiteral("Crash.bak"));
        return names;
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
        if (!app.InitInstance() || app.session().currentFile() != m_file)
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
    EXPECT_TRUE(QFile::exists(backup())) << "the old backup stays until the new one is in place";
    EXPECT_EQ(storedGeneration(), GetParam().generation);
    // The start that read it removed what the killed program left.
    EXPECT_EQ(leftOvers(), QStringList());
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
        // A random moment inside a later save: nothing marks one to wait for.
        QThread::usleep(QRandomGenerator::global()->bounded(1000, 40000));
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished(10000);
        const int generation = storedGeneration();
        EXPECT_GE(generation, 1) << "round " << round;
        last = generation;
    }
    EXPECT_GE(last, 1);
}

// kill -9 at thirty moments spread over the steps of several saves: the
// desktop and its backup load every time, and beside them lies at most what
// the killed program was writing (its working copy with the file of its
// commit, or the backup's replacement) until the next start removes it.
TEST_F(SaveCrash, ThirtyKills_DesktopWholeBackupEachTimeOneWorkingCopyAtMost)
{
    CDesktopApp checker({}, std::make_unique<TestDocument>(), DesktopAppEnvironment {});
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < 30; ++round) {
        QProcess child;
        child.start(QStringLiteral(VR_SAVE_LOOP), { m_ini, QStringLiteral("-") });
        ASSERT_TRUE(child.waitForStarted(10000));
        // Strike right after a step of the first, second or third save.
        const int strikeAt = 1 + round % 15;
        int steps = 0;
        QByteArray line;
        while (steps < strikeAt) {
            if (!child.canReadLine()) {
                ASSERT_TRUE(child.waitForReadyRead(30000)) << "round " << round;
            }
            while (steps < strikeAt && child.canReadLine())
                steps += child.readLine().startsWith("step ") ? 1 : 0;
        }
        ::kill(pid_t(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished(10000));

        pf::u32 all = 0x3FFFF;
        EXPECT_EQ(checker.CheckDesktopFile(m_file, &all, false), 0) << "round " << round;
        all = 0x3FFFF;
        EXPECT_EQ(checker.CheckDesktopFile(backup(), &all, false), 0) << "round " << round;
        const QStringList left = leftOvers();
        const QStringList copies = left.filter(QRegularExpression(QStringLiteral("^VD~.{6}\\.tmp$")));
        EXPECT_LE(copies.size(), 1) << left.join(QLatin1Char(' ')).toStdString();
        const QStringList halfBackups
            = left.filter(QRegularExpression(QStringLiteral("^Crash\\.bak\\.tmp-")));
        EXPECT_LE(halfBackups.size(), 1) << left.join(QLatin1Char(' ')).toStdString();
        for (const QString &name : left)
            EXPECT_TRUE(halfBackups.contains(name) || (!copies.isEmpty() && name.startsWith(copies.first())))
                << "round " << round << ": " << name.toStdString();
    }
    std::printf("30 kills in %lld ms\n", static_cast<long long>(clock.elapsed()));
    EXPECT_GE(storedGeneration(), 1);
    EXPECT_EQ(leftOvers(), QStringList());
}

// The start removes the working copies no session holds and leaves alone the
// one another running program holds and a copy kept by a failed save.
TEST_F(SaveCrash, StartRemovesFreeWorkingCopiesOnly)
{
    auto make = [this](const char *name) {
        QFile f(m_dir.file(QStringLiteral("desk/") + QLatin1String(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("copy");
        return f.fileName();
    };
    const QString free = make("VD~abc123.tmp");
    const QString freeCommit = make("VD~abc123.tmp.tmp-x1y2z3");
    const QString held = make("VD~held00.tmp");
    const QString heldCommit = make("VD~held00.tmp.tmp-q1w2e3");
    const QString halfBackup = make("Crash.bak.tmp-k9k9k9");
    const QString kept = make("Crash (kept).zrd");
    const QString foreign = make("VD~notes.txt");
    pf::fs::FileLock other; // another program's session
    ASSERT_EQ(other.tryLock(held), 0);

    EXPECT_EQ(storedGeneration(), 0);
    EXPECT_FALSE(QFile::exists(free));
    EXPECT_FALSE(QFile::exists(freeCommit));
    EXPECT_FALSE(QFile::exists(halfBackup));
    EXPECT_TRUE(QFile::exists(held));
    EXPECT_TRUE(QFile::exists(heldCommit));
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_TRUE(QFile::exists(foreign));
}
