#pragma once
// What the application tests share: a temporary folder with the program's
// registry in it for the length of a test, a start that asks nothing, the
// whole program started as the user starts it, and programs on the test
// document with a desktop file in a folder of its own.

#include "tests/support/GTestQt.h"

#include "tests/desktop/app/TestDocument.h"
#include "tests/support/WaitFor.h"

#include "desktop/app/DesktopApp.h"
#include "desktop/app/DesktopManagerDocument.h"
#include "desktop/app/ZR_MainFrame.h"
#include "platform/registry/Profile.h"
#include "platform/registry/Registry.h"
#include "platform/storage/CompoundFile.h"
#include "platform/storage/IStorage.h"
#include "platform/ui/ModalResponder.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QWindow>

#include <memory>
#include <vector>

class ProgramFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = pf::Registry::replaceProgram(
            std::make_unique<pf::Registry>(m_dir.file(QStringLiteral("registry"))));
    }
    void TearDown() override { pf::Registry::replaceProgram(std::move(m_previous)); }

    vrtest::TempDir m_dir;

private:
    std::unique_ptr<pf::Registry> m_previous;
};

// A fixture whose test runs the whole program: the program goes, its
// desktop closed without a question, before the answers to dialogs do.
class WholeProgramFixture : public ProgramFixture
{
protected:
    void TearDown() override
    {
        if (app)
            app->CloseDesktop(true);
        app.reset();
        scope.reset();
        ProgramFixture::TearDown();
    }

    std::unique_ptr<pf::ui::ModalResponderScope> scope;
    std::unique_ptr<CDesktopApp> app;
};

// The splash, the start wizard and the default-browser offer have tests of
// their own: elsewhere they pass without a question.
inline DesktopAppEnvironment quietEnvironment()
{
    DesktopAppEnvironment env;
    env.splashAllowed = false;
    env.systemIntegration = false;
    env.startWizardRunner = [](CStartWizard &, const QString &, int, const QString &) { return true; };
    env.defaultBrowserQuestion = [](bool *) { return 2; };
    env.firstStartWizardRunner = [](IDesktopDocument &) {};
    return env;
}

// The whole program as the user starts it, with its own document, quiet
// and answering no other instance; started on `args`, its main window shown.
// The folders' menus' verbs go to `verbs` (none: they fail).
inline void startWholeProgram(std::unique_ptr<CDesktopApp> *app, CDesktopManagerDocument **doc,
    const QStringList &args = {}, pf::shell::IVerbHandler *verbs = nullptr)
{
    DesktopAppEnvironment environment = quietEnvironment();
    environment.instanceChannel = QStringLiteral("-");
    environment.verbs = verbs;
    environment.documentFactory = CDesktopManagerDocument::programFactory();
    *app = std::make_unique<CDesktopApp>(args, nullptr, environment);
    ASSERT_TRUE((*app)->InitInstance());
    *doc = dynamic_cast<CDesktopManagerDocument *>((*app)->document());
    ASSERT_NE(*doc, nullptr);
    CZR_MainFrame *frame = (*app)->mainFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(
        vrtest::waitUntil([frame] { return frame->windowHandle() && frame->windowHandle()->isExposed(); }));
}

// The real program started by a test asks nothing: no default-browser offer
// and no first start's wizards in the registry it reads.
inline void childProgramAsksNothing()
{
    pf::Registry childRegistry;
    pf::Profile profile(childRegistry, QStringLiteral("Corvana"), QStringLiteral("Velunor Desktop"));
    profile.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Ask Make Default Browser"), 0);
    profile.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Already started"), 1);
}

// Flips the last byte of a stream of a desktop file, so that its sum fails;
// `path` names the storages below the root, then the stream.
inline void damageStream(const QString &file, const QStringList &path)
{
    std::vector<pf::IStorage *> storages(1, nullptr);
    ASSERT_EQ(pf::openCompoundFile(file, 0x12, &storages[0]), pf::S_OK);
    for (int i = 0; i + 1 < path.size(); ++i) {
        pf::IStorage *next = nullptr;
        ASSERT_EQ(storages.back()->OpenStorage(path[i], 0x12, &next), pf::S_OK) << path[i].toStdString();
        storages.push_back(next);
    }
    pf::IStream *s = nullptr;
    ASSERT_EQ(storages.back()->OpenStream(path.last(), 0x12, &s), pf::S_OK) << path.last().toStdString();
    pf::StatStg st;
    s->Stat(&st, 1);
    unsigned char last = 0;
    s->Seek(pf::i64(st.size) - 1, 0, nullptr);
    s->Read(&last, 1, nullptr);
    last ^= 0x5A;
    s->Seek(pf::i64(st.size) - 1, 0, nullptr);
    s->Write(&last, 1, nullptr);
    s->Release();
    for (auto it = storages.rbegin(); it != storages.rend(); ++it) {
        ASSERT_EQ((*it)->Commit(0), pf::S_OK);
        (*it)->Release();
    }
}

class DesktopFileFixture : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        QDir().mkpath(m_dir.file(QStringLiteral("desk")));
        m_file = m_dir.file(QStringLiteral("desk/Work.zrd"));
    }

    std::unique_ptr<CDesktopApp> makeApp(
        const QStringList &args, TestDocument **doc, DesktopAppEnvironment env = quietEnvironment())
    {
        auto d = std::make_unique<TestDocument>();
        *doc = d.get();
        return std::make_unique<CDesktopApp>(args, std::move(d), std::move(env));
    }

    // The standard desktop (`standard`) as the desktop file, named by a
    // portable ini; `args` opens it.
    void useStandardDesktop(const QString &standard, QStringList *args)
    {
        ASSERT_TRUE(QFile::copy(standard, m_file));
        QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner);
        const QString ini = m_dir.file(QStringLiteral("portable.ini"));
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Velunor_Desktop]\nDesktop_File=" + m_file.toUtf8() + "\n");
        *args = { QStringLiteral("-i"), ini };
    }

    QString m_file;
};
