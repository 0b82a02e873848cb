#pragma once
// What the application tests share: a temporary folder with the program's
// registry in it for the length of a test, a start that asks nothing, and
// programs on the test document with a desktop file in a folder of its own.

#include "tests/support/GTestQt.h"

#include "tests/desktop/app/TestDocument.h"

#include "desktop/core/DesktopApp.h"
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
// their own: elsewhere they pass without a question (where the program has
// them).
template <class App> void quietStart(App &app)
{
    app.setSplashAllowed(false);
    if constexpr (requires { app.setStartWizardRunner(nullptr); })
        app.setStartWizardRunner([](auto &, const QString &, int, const QString &) { return true; });
    if constexpr (requires { app.setDefaultBrowserQuestion(nullptr); })
        app.setDefaultBrowserQuestion([](bool *) { return 2; });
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

    std::unique_ptr<CDesktopApp> makeApp(const QStringList &args, TestDocument **doc)
    {
        auto d = std::make_unique<TestDocument>();
        *doc = d.get();
        auto app = std::make_unique<CDesktopApp>(args, std::move(d));
        quietStart(*app);
        return app;
    }

    QString m_file;
};
