#pragma once
// What the application tests share: a temporary folder with the program's
// registry in it for the length of a test, a start that asks nothing, and
// programs on the test document with a desktop file in a folder of its own.

#include "tests/support/GTestQt.h"

#include "tests/desktop/app/TestDocument.h"

#include "desktop/app/DesktopApp.h"
#include "platform/registry/Registry.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <memory>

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

// The splash, the start wizard and the default-browser offer have tests of
// their own: elsewhere they pass without a question.
inline DesktopAppEnvironment quietEnvironment()
{
    DesktopAppEnvironment env;
    env.splashAllowed = false;
    env.startWizardRunner = [](CStartWizard &, const QString &, int, const QString &) { return true; };
    env.defaultBrowserQuestion = [](bool *) { return 2; };
    return env;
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

    QString m_file;
};
