// The system check: a missing sibling library, or a previewer library that
// lacks GetPreviewerInstance, fails it with 52177 and its dialog; with the
// libraries the build makes it passes without a word.

#include "tests/support/GTestQt.h"

#include "desktop/app/DlgSystemCheck.h"
#include "desktop/app/SystemCheck.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QLabel>

namespace {

struct Shown
{
    QStringList results;
    pf::ui::ModalResponderScope scope { [this](const pf::ui::ModalRequest &r) {
        if (auto *label = pf::ui::findControl<QLabel>(r.dialog, CDlgSystemCheck::IDC_RESULT))
            results << label->text();
        return 0;
    } };
};

// A required sibling that is absent or cannot give its class fails the check
// and shows the dialog; the archive folder, absent, decides nothing.
TEST(SystemCheck, SiblingLibraries_DecideTheResult)
{
    struct Case
    {
        const char *what;
        int extension;
        const char *library;
        CSystemCheck::State state;
        bool result;
    } const cases[] = {
        { "previewer library without its export", 0, "VrTestModule.dll", CSystemCheck::State::Failed, false },
        { "previewer library missing", 0, "VrNoSuchView.dll", CSystemCheck::State::NotInstalled, false },
        { "links library missing", 1, "VrNoSuchLink.dll", CSystemCheck::State::NotInstalled, false },
        { "archive library missing", 2, "VrNoSuchArchive.dll", CSystemCheck::State::NotInstalled, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Shown shown;
        CSystemCheck check;
        ASSERT_EQ(check.m_extensions.size(), 3);
        check.m_extensions[c.extension].library = QString::fromLatin1(c.library);
        EXPECT_EQ(check.Run(false, true, nullptr), c.result);
        EXPECT_EQ(check.m_extensions[c.extension].state, c.state);
        EXPECT_EQ(shown.results,
            c.result ? QStringList() : QStringList { pf::loadString(IDS_SYSTEM_CHECK_FAILED) });
    }
}

TEST(SystemCheck, WithTheBuiltLibraries_PassesSilently)
{
    Shown shown;
    EXPECT_TRUE(RunSystemCheck(false, true));
    EXPECT_TRUE(shown.results.isEmpty());
    CSystemCheck check;
    EXPECT_TRUE(check.Run(true, true, nullptr));
    EXPECT_EQ(shown.results, QStringList { pf::loadString(IDS_SYSTEM_CHECK_OK) }) << "shown when asked";
    for (const CSystemCheck::Extension &e : check.m_extensions)
        EXPECT_NE(e.state, CSystemCheck::State::Failed) << qPrintable(e.name);
}

} // namespace
