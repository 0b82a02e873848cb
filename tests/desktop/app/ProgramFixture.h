#pragma once
// What the application tests share: a temporary folder with the program's
// registry in it for the length of a test, and a start that asks nothing.

#include "tests/support/GTestQt.h"

#include "platform/registry/Registry.h"

#include <QString>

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
