// The system check: a previewer library that lacks GetPreviewerInstance fails
// it with 52177 and its dialog; with only the libraries the build makes it
// passes without a word.

#include "tests/support/GTestQt.h"

#include "desktop/app/DlgSystemCheck.h"
#include "desktop/app/SystemCheck.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/StringTable.h"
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

TEST(SystemCheck, PreviewerLibraryWithoutItsExport_FailsWithTheDialog)
{
    Shown shown;
    CSystemCheck check;
    ASSERT_FALSE(check.m_extensions.isEmpty());
    // A library of ours that loads but exports no GetPreviewerInstance.
    check.m_extensions[0].library = QStringLiteral("VrTestModule.dll");
    EXPECT_FALSE(check.Run(false, true, nullptr));
    EXPECT_EQ(check.m_extensions[0].state, CSystemCheck::State::Failed);
    EXPECT_EQ(shown.results, QStringList { pf::loadString(IDS_SYSTEM_CHECK_FAILED) });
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
