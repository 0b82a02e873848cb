// "Dial-up Connection": the list with its default, "Set Default", "Dial",
// "Cancel" and "Settings".

#include "desktop/web/IDialUpDialogs.h"
#include "desktop/web/ui/DlgRasConnect.h"
#include "platform/ui/ControlId.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QStringList items(const QComboBox *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

void click(const QWidget *dialog, int id)
{
    auto *button = pf::ui::findControl<QPushButton>(dialog, id);
    ASSERT_TRUE(button);
    button->click();
}

} // namespace

// Two entries with the default Home: Home (Default) is chosen; Set Default
// on Work moves the mark and keeps Work chosen, and Cancel keeps the new
// default but chooses nothing.
TEST(RasConnectDialog, SetDefaultThenCancelKeepsTheNewDefault)
{
    DialUpChoice choice { { QStringLiteral("Work"), QStringLiteral("Home") }, QStringLiteral("Home"), {} };
    CDlgRasConnect dialog(choice, {}, nullptr);
    QComboBox *list = dialog.list();
    EXPECT_EQ(items(list), (QStringList { QStringLiteral("Work"), QStringLiteral("Home (Default)") }));
    EXPECT_EQ(list->currentIndex(), 1);
    EXPECT_FALSE(pf::ui::findControl<QPushButton>(&dialog, 1589)->isEnabled());
    list->setCurrentIndex(0);
    click(&dialog, 1762);
    EXPECT_EQ(items(list), (QStringList { QStringLiteral("Work (Default)"), QStringLiteral("Home") }));
    EXPECT_EQ(list->currentIndex(), 0);
    click(&dialog, 2);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(choice.defaultName, QStringLiteral("Work"));
    EXPECT_TRUE(choice.chosen.isEmpty());
}

// Without a default the first entry is chosen; "Settings" opens the chosen
// entry's, and "Dial" ends the dialog with the chosen entry.
TEST(RasConnectDialog, SettingsAndDialActOnTheChosenEntry)
{
    DialUpChoice choice { { QStringLiteral("Work"), QStringLiteral("Home") }, QStringLiteral("Gone"), {} };
    QStringList opened;
    CDlgRasConnect dialog(
        choice, [&](const QString &entry) { return opened << entry, true; }, nullptr);
    EXPECT_EQ(items(dialog.list()), (QStringList { QStringLiteral("Work"), QStringLiteral("Home") }));
    EXPECT_EQ(dialog.list()->currentIndex(), 0);
    dialog.list()->setCurrentIndex(1);
    click(&dialog, 1589);
    EXPECT_EQ(opened, QStringList { QStringLiteral("Home") });
    click(&dialog, 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(choice.chosen, QStringLiteral("Home"));
    EXPECT_EQ(choice.defaultName, QStringLiteral("Gone"));
}

// The dialog as the user sees it: run with VR_DIALUP_SHOT=<file.png>.
TEST(RasConnectDialog, Picture)
{
    const QString shot = qEnvironmentVariable("VR_DIALUP_SHOT");
    if (shot.isEmpty())
        GTEST_SKIP() << "VR_DIALUP_SHOT not set";
    DialUpChoice choice { { QStringLiteral("Work VPN"), QStringLiteral("Mobile broadband"),
                              QStringLiteral("DSL") },
        QStringLiteral("Mobile broadband"), {} };
    CDlgRasConnect dialog(
        choice, [](const QString &) { return true; }, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.grab().save(shot);
}
