// The dial-up command over NetworkManager (python3-dbusmock's, on a private
// bus): the entries, the connect dialog's default, dialling and hanging up,
// the watcher, and the question when the desktop closes.

#include "desktop/web/IDialUpDialogs.h"
#include "desktop/web/ZR_RasManager.h"
#include "platform/net/dialup/NetworkConnections.h"
#include "platform/registry/Profile.h"
#include "strings/VrDesktop.h"
#include "tests/desktop/web/NetworkManagerMock.h"
#include "tests/support/RecordingPrompts.h"
#include "tests/support/WaitFor.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

const QString kSection = QStringLiteral("Settings");
const QString kDefault = QStringLiteral("RAS Default Connection");

// The connect dialog as a user answers it: records what it was shown,
// sets the default, then presses Dial on the entry (or Cancel with none).
class FakeDialUpDialogs final : public IDialUpDialogs
{
public:
    bool connectDialog(DialUpChoice &choice, const std::function<bool(const QString &)> &) override
    {
        ++shown;
        offered = choice.entries;
        offeredDefault = choice.defaultName;
        if (!setDefault.isEmpty())
            choice.defaultName = setDefault;
        choice.chosen = dial;
        return !dial.isEmpty();
    }
    int shown = 0;
    QStringList offered;
    QString offeredDefault;
    QString setDefault;
    QString dial;
};

class DialUp : public testing::Test
{
protected:
    void SetUp() override
    {
        pf::Profile::program().deleteEntry(kSection, kDefault);
        ASSERT_TRUE(nm.start()) << "dbus-daemon and python3-dbusmock (tools/setup) are needed";
        ASSERT_FALSE(nm.addDevice().isEmpty());
    }
    std::unique_ptr<CZR_RasManager> make()
    {
        auto ras = std::make_unique<CZR_RasManager>(prompts, pf::Profile::program(), &dialogs,
            std::make_shared<pf::net::NetworkConnections>(nm.bus()));
        ras->Start();
        return ras;
    }

    vrtest::NetworkManagerMock nm;
    RecordingPrompts prompts;
    FakeDialUpDialogs dialogs;
};

} // namespace

// Without NetworkManager (no client, or a bus it is not on) nothing is
// listed, nothing is up, and "Connect..." says there are no connections.
TEST(DialUpWithoutNetworkManager, TheListIsEmptyAndConnectSaysSo)
{
    vrtest::NetworkManagerMock bare;
    ASSERT_TRUE(bare.start(false));
    for (const bool onBus : { false, true }) {
        SCOPED_TRACE(onBus);
        RecordingPrompts prompts;
        FakeDialUpDialogs dialogs;
        CZR_RasManager ras(prompts, pf::Profile::program(), &dialogs,
            onBus ? std::make_shared<pf::net::NetworkConnections>(bare.bus()) : nullptr);
        ras.Start();
        QStringList names;
        EXPECT_EQ(ras.EnumEntries(&names), -1);
        EXPECT_TRUE(names.isEmpty());
        EXPECT_EQ(ras.Connect(true), 0);
        EXPECT_EQ(prompts.textIds(), QList<int> { IDS_NO_DIALUP_CONNECTIONS });
        EXPECT_EQ(prompts.last().captionId, IDS_VELUNOR_DESKTOP_WARNING);
        EXPECT_EQ(dialogs.shown, 0);
        QString name;
        EXPECT_FALSE(ras.GetActiveConnectionName(&name));
        EXPECT_FALSE(ras.HangUp());
        EXPECT_EQ(ras.connection(), 0u);
    }
}

// The entries are the stored connections in order; the dialog gets the
// stored default, and the default it leaves is stored even on Cancel.
TEST_F(DialUp, Connect_OffersTheEntriesAndKeepsTheDefaultTheDialogLeft)
{
    nm.addConnection(QStringLiteral("Work"));
    nm.addConnection(QStringLiteral("Home"), QStringLiteral("gsm"));
    pf::Profile::program().WriteProfileString(kSection, kDefault, QStringLiteral("Home"));
    auto ras = make();
    QStringList names;
    EXPECT_EQ(ras->EnumEntries(&names), 2);
    EXPECT_EQ(names, (QStringList { QStringLiteral("Work"), QStringLiteral("Home") }));
    dialogs.setDefault = QStringLiteral("Work");
    EXPECT_EQ(ras->Connect(true), 0);
    EXPECT_EQ(dialogs.shown, 1);
    EXPECT_EQ(dialogs.offered, names);
    EXPECT_EQ(dialogs.offeredDefault, QStringLiteral("Home"));
    EXPECT_EQ(pf::Profile::program().GetProfileString(kSection, kDefault), QStringLiteral("Work"));
    EXPECT_EQ(ras->connection(), 0u);
    EXPECT_TRUE(prompts.textIds().isEmpty());
}

// Dialling brings the entry up and the watcher sees it; "Connect..." then
// asks before it hangs up: No keeps the connection, Yes takes it down.
TEST_F(DialUp, DialAndHangUp_TheWatcherFollowsAndTheQuestionDecides)
{
    nm.addConnection(QStringLiteral("Work"));
    nm.addConnection(QStringLiteral("Home"));
    auto ras = make();
    EXPECT_TRUE(ras->watching());
    dialogs.dial = QStringLiteral("Home");
    EXPECT_EQ(ras->Connect(true), 1);
    EXPECT_TRUE(ras->dialledHere());
    ASSERT_TRUE(vrtest::waitUntil([&] { return ras->connection() != 0; }));
    QString name;
    ASSERT_TRUE(ras->GetActiveConnectionName(&name));
    EXPECT_EQ(name, QStringLiteral("Home"));

    prompts.answer(IDS_DISCONNECT_CONNECTION_QUESTION, pf::ui::IDNO);
    EXPECT_EQ(ras->Connect(false), 0);
    EXPECT_EQ(prompts.textIds(), QList<int> { IDS_DISCONNECT_CONNECTION_QUESTION });
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("\"Home\"")));
    EXPECT_NE(ras->connection(), 0u);

    prompts.clearAnswers().answer(IDS_DISCONNECT_CONNECTION_QUESTION, pf::ui::IDYES);
    EXPECT_EQ(ras->Connect(false), 1);
    EXPECT_TRUE(vrtest::waitUntil([&] { return ras->connection() == 0; }));
    EXPECT_FALSE(ras->dialledHere());
    EXPECT_FALSE(ras->GetActiveConnectionName(&name));
}

// A connection brought up outside the program is seen, but not offered for
// hang-up when the desktop closes; one dialled here and still up is.
TEST_F(DialUp, DesktopClose_OffersOnlyAConnectionDialledHere)
{
    const QString work = nm.addConnection(QStringLiteral("Work"));
    auto ras = make();
    pf::net::NetworkConnections outside(nm.bus());
    // NetworkManager's signals reach the watcher (no polling here).
    EXPECT_TRUE(outside.watch());
    QSignalSpy changes(&outside, &pf::net::NetworkConnections::changed);
    ASSERT_TRUE(outside.activate(work));
    EXPECT_TRUE(vrtest::waitUntil([&] { return !changes.isEmpty(); }));
    ASSERT_TRUE(vrtest::waitUntil([&] { return ras->connection() != 0; }));
    EXPECT_FALSE(ras->dialledHere());
    ras->OnDesktopClose();
    EXPECT_TRUE(prompts.textIds().isEmpty());
    pf::net::ActiveNetworkConnection up;
    ASSERT_TRUE(outside.activeConnection(&up));
    ASSERT_TRUE(outside.deactivate(up.path));
    ASSERT_TRUE(vrtest::waitUntil([&] { return ras->connection() == 0; }));

    dialogs.dial = QStringLiteral("Work");
    EXPECT_EQ(ras->Connect(true), 1);
    ASSERT_TRUE(vrtest::waitUntil([&] { return ras->connection() != 0; }));
    prompts.answer(IDS_CLOSE_ACTIVE_CONNECTION, pf::ui::IDYES);
    ras->OnDesktopClose();
    EXPECT_EQ(prompts.textIds(), QList<int> { IDS_CLOSE_ACTIVE_CONNECTION });
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("\"Work\"")));
    EXPECT_FALSE(outside.activeConnection(&up));
}
