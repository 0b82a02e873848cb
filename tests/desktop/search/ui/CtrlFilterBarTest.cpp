// The filter bar offscreen: its tabs and combo, the events it sends, its
// enabled look. With VR_SHOT_DIR set it also writes pictures of both forms.

#include "tests/support/GTestQt.h"

#include "desktop/search/ui/CtrlFilterBar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>
#include <QToolBar>

#include <vector>

namespace {

// Drives a filter bar inside a host widget and records each callback as three integers, which the
// tests then compare with the action just made. The code tells what happened: 1 asks for the menu,
// 3 is a choice of tab or combo text, 4 is an option button. The value names the tab or button,
// and for a menu the extra number packs the screen point. Tests that count events either start
// from an empty record or clear it after their setup.
struct Event
{
    int code;
    qintptr value;
    qintptr extra;
};

class FilterBarTest : public ::testing::Test
{
protected:
    // The bar is a child of the host and is deleted with it, so the fixture has no delete of its
    // own. The callback is set before the bar is shown, so events from showing it would be
    // recorded too.
    void SetUp() override
    {
        host.resize(420, 80);
        bar = new CCtrlFilterBar(&host);
        bar->setCallback([this](int code, qintptr value, qintptr extra) {
            events.push_back({ code, value, extra });
        });
        bar->setGeometry(0, 40, 420, bar->sizeHint().height());
        bar->show();
        host.show();
    }
    QWidget host;
    CCtrlFilterBar *bar = nullptr;
    std::vector<Event> events;
};

TEST_F(FilterBarTest, Combo_TypedTextIsTheComboText)
{
    bar->SetComboForm(true);
    EXPECT_TRUE(bar->combo()->isVisible());
    EXPECT_TRUE(bar->toolBar()->isVisible());
    EXPECT_EQ(bar->sizeHint().height(), 27);
    bar->setHistory({ QStringLiteral("*.doc"), QStringLiteral("*.png") });
    QTest::keyClicks(bar->combo()->lineEdit(), QStringLiteral("*.txt"));
    QString text;
    EXPECT_TRUE(bar->GetComboText(text, 260));
    EXPECT_EQ(text, QStringLiteral("*.txt"));
    // The limit counts one place more than the text can fill: 3 leaves the two characters "*.".
    // Cutting the text short still counts as success.
    EXPECT_EQ(bar->GetComboText(text, 3), true);
    EXPECT_EQ(text, QStringLiteral("*."));
    // Enter in the edit is the selection.
    QTest::keyClick(bar->combo()->lineEdit(), Qt::Key_Return);
    // Only the last event is looked at, because the keystrokes before Enter may have sent events
    // as well. Its value is -1 here, where the typed text equals no history entry.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().code, 3);
    EXPECT_EQ(events.back().value, -1);
    // A history entry is selected by its text.
    bar->setComboText(QStringLiteral("*.PNG"));
    // The search through the history ignores case: "*.PNG" finds "*.png" at index 1. Text that is
    // not in the history, such as "x*" below, goes into the edit as it is.
    EXPECT_EQ(bar->combo()->currentIndex(), 1);
    bar->setComboText(QStringLiteral("x*"));
    EXPECT_EQ(bar->comboEditText(), QStringLiteral("x*"));
}

TEST_F(FilterBarTest, Disabling_GreysTheComboAndTheOptionButtons)
{
    bar->SetComboForm(true);
    // Button 50163 can be enabled only while this one is down, so it is pressed first; otherwise
    // the check after enabling again would fail.
    bar->checkButton(IFilterBar::ShowFoldersButton, true);
    bar->SetEnabled(false);
    EXPECT_FALSE(bar->combo()->isEnabled());
    for (int id : { 50162, 50163, 50164 })
        EXPECT_FALSE(bar->isButtonEnabled(id)) << id;
    // The enable button's pressed look follows SetEnabled, with no call to checkButton.
    EXPECT_FALSE(bar->isButtonChecked(IFilterBar::EnableButton));
    bar->SetEnabled(true);
    EXPECT_TRUE(bar->isButtonEnabled(50163));
    EXPECT_TRUE(bar->isButtonChecked(IFilterBar::EnableButton));
    bar->SetEnabled(false);
    // Changed while the bar is disabled, to show that enabling works out the state of 50163 afresh
    // from this button and does not bring back the state it had before.
    bar->checkButton(IFilterBar::ShowFoldersButton, false);
    bar->SetEnabled(true);
    EXPECT_FALSE(bar->isButtonEnabled(50163)) << "only while Show/hide folders is down";
}

TEST_F(FilterBarTest, Buttons_SendTheirEventsAndLeaveTheirStateToThePanel)
{
    bar->SetComboForm(true);
    bar->button(IFilterBar::ShowFoldersButton)->trigger();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].code, 4);
    EXPECT_EQ(events[0].value, 2);
    // Triggering only reports the press. The button shows as down once checkButton is called, so
    // whoever receives the event has to set it.
    EXPECT_FALSE(bar->isButtonChecked(IFilterBar::ShowFoldersButton));
    bar->button(IFilterBar::ShortcutTargetsButton)->trigger();
    EXPECT_EQ(events.back().value, 4);
    bar->button(IFilterBar::MenuButton)->trigger();
    EXPECT_EQ(events.back().code, 1);
    EXPECT_EQ(events.back().value, -1);
    QWidget *menuButton = bar->toolBar()->widgetForAction(bar->button(IFilterBar::MenuButton));
    const QPoint p = menuButton->mapToGlobal(QPoint(0, menuButton->height()));
    // The point is the menu button's lower left corner on the screen, with x in the low 16 bits
    // and y in the next 16. For example, (300, 67) is packed as 67 * 65536 + 300 = 4391212. Both
    // sides are masked so that negative coordinates compare equal too.
    EXPECT_EQ(events.back().extra & 0xFFFF, p.x() & 0xFFFF);
    EXPECT_EQ((events.back().extra >> 16) & 0xFFFF, p.y() & 0xFFFF);
    EXPECT_EQ(bar->button(50161)->toolTip(), QStringLiteral("Enable/disable Filters"));
}

TEST_F(FilterBarTest, Tabs_FollowTheRecordsAndAChoiceIsSent)
{
    // Position 3 does not exist in an empty bar, so nothing is inserted and the answer is -1.
    // Passed as the position, -1 appends.
    EXPECT_EQ(bar->InsertTab(3, { QStringLiteral("x"), {}, 0, false }, false, false), -1);
    bar->InsertTab(-1, { QStringLiteral("Texts"), QStringLiteral("*.txt"), 7, false }, false, true);
    bar->InsertTab(-1, { QStringLiteral("Pictures"), {}, 9, true }, true, true);
    EXPECT_EQ(bar->tabCount(), 2);
    EXPECT_EQ(bar->currentTab(), 1);
    EXPECT_EQ(bar->GetTabValue(0), 7);
    // An index past the end answers 0, which a caller cannot tell from a tab whose stored value is
    // 0.
    EXPECT_EQ(bar->GetTabValue(5), 0);
    EXPECT_TRUE(bar->hasTabWindow());
    EXPECT_EQ(bar->strip()->count(), 2);
    // Drops whatever the inserts sent, so that the count below belongs to selectTab alone.
    events.clear();
    bar->selectTab(0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].code, 3);
    EXPECT_EQ(events[0].value, 0);
    EXPECT_EQ(bar->strip()->GetCurSel(), 0);
    // The combo form keeps the records; back in tab form they are shown again.
    bar->SetComboForm(true);
    EXPECT_EQ(bar->strip()->count(), 0);
    bar->SetComboForm(false);
    EXPECT_EQ(bar->strip()->count(), 2);
    bar->RemoveAllTabs();
    EXPECT_EQ(bar->currentTab(), -1);
    EXPECT_EQ(bar->strip()->count(), 0);
}

// A filter's name with "&" shows as typed in both the insert and the
// rebuild after the combo form: the strip's text has it doubled and no
// mnemonic.
TEST_F(FilterBarTest, Tabs_NamesWithAmpersandsShowAsTyped)
{
    // Each ampersand is doubled on its own, so the two in "A && B" become four.
    const struct
    {
        const char *name, *tabText;
    } cases[] = { { "Tom & Jerry", "Tom && Jerry" }, { "A && B", "A &&&& B" }, { "Trail &", "Trail &&" } };
    for (const auto &c : cases) {
        bar->RemoveAllTabs();
        bar->InsertTab(-1, { QString::fromUtf8(c.name), {}, 1, true }, true, true);
        // The second round rebuilds the strip from the kept records. If a record held the doubled
        // text, "Trail &" would come back with four ampersands instead of two.
        for (const bool rebuilt : { false, true }) {
            if (rebuilt) {
                bar->SetComboForm(true);
                bar->SetComboForm(false);
            }
            const QString shown = bar->strip()->GetTabText(0);
            EXPECT_EQ(shown, QString::fromUtf8(c.tabText)) << c.name << rebuilt;
            // Qt reads "&&" as a plain ampersand, whereas a single one would turn the character
            // after it into an Alt shortcut.
            EXPECT_TRUE(QKeySequence::mnemonic(shown).isEmpty()) << c.name << rebuilt;
        }
    }
}

// A right click on a tab, or on the strip beside the tabs, asks for the
// filter bar's menu: code 1 with that tab (or -1) and the screen point.
TEST_F(FilterBarTest, RightClick_AsksForTheMenuOfTheTabUnderIt)
{
    bar->InsertTab(-1, { QStringLiteral("Texts"), {}, 7, false }, true, true);
    bar->InsertTab(-1, { QStringLiteral("Pictures"), {}, 9, true }, false, true);
    // Lets pending layout and resize work finish before the tab rectangles are read.
    QApplication::processEvents();
    CCtrlSftTab *strip = bar->strip();
    ASSERT_EQ(strip->count(), 2);
    struct Case
    {
        const char *label;
        QPoint at;
        qintptr tab;
    };
    // The last point lies three pixels from the strip's right edge and must fall past the second
    // tab; much longer names or a narrower host would put it on a tab.
    const Case cases[] = {
        { "first tab", strip->tabRect(0).center(), 0 },
        { "second tab", strip->tabRect(1).center(), 1 },
        { "beside the tabs", QPoint(strip->width() - 3, strip->height() / 2), -1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        events.clear();
        const QPoint global = strip->mapToGlobal(c.at);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, c.at, global);
        QApplication::sendEvent(strip, &menu);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].code, 1);
        EXPECT_EQ(events[0].value, c.tab);
        // The cast brings the sign back for screens left of or above the origin: x = -5 is packed
        // as 65531 and reads as -5 again.
        EXPECT_EQ(qint16(events[0].extra & 0xFFFF), global.x());
        EXPECT_EQ(qint16((events[0].extra >> 16) & 0xFFFF), global.y());
    }
}

TEST_F(FilterBarTest, HideBar_GoesBackHome)
{
    QWidget other;
    bar->setParent(&other);
    // Home is the parent given to the constructor. The bar has to be back there before "other"
    // goes out of scope, since a widget deletes its children.
    bar->hideBar();
    EXPECT_EQ(bar->parentWidget(), &host);
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(FilterBarTest, Pictures)
{
    const QString dir = qEnvironmentVariable("VR_SHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "VR_SHOT_DIR not set";
    QMainWindow window;
    auto *list = new QWidget;
    // A plain widget paints no background of its own; with the Base role it looks like the list
    // the bar normally sits under.
    list->setAutoFillBackground(true);
    list->setBackgroundRole(QPalette::Base);
    window.setCentralWidget(list);
    window.resize(520, 160);
    auto *shown = new CCtrlFilterBar(list);
    shown->InsertTab(
        -1, { QStringLiteral("All"), QStringLiteral("All files and folders"), 0, false }, false, true);
    shown->InsertTab(-1, { QStringLiteral("Texts"), QStringLiteral("*.txt;*.md"), 1, false }, true, true);
    shown->InsertTab(-1, { QStringLiteral("Pictures"), {}, 2, true }, false, true);
    shown->setGeometry(0, 160 - shown->sizeHint().height(), 520, shown->sizeHint().height());
    shown->show();
    window.show();
    QTest::qWait(100); // laid out and painted before the grab: nothing signals it
    window.grab().save(dir + QStringLiteral("/filterbar-tabs.png"));
    shown->SetComboForm(true);
    shown->setHistory({ QStringLiteral("*.txt;*.md"), QStringLiteral("*.png") });
    shown->setComboText(QStringLiteral("*.cpp;*.h"));
    shown->checkButton(IFilterBar::EnableButton, true);
    shown->checkButton(IFilterBar::ShowFoldersButton, true);
    // The bar is kept at the bottom of the 160 pixel window, so it is placed again after the form
    // changes its height: a hint of 27 puts it at y = 133.
    shown->setGeometry(0, 160 - shown->sizeHint().height(), 520, shown->sizeHint().height());
    QTest::qWait(100); // laid out and painted before the grab: nothing signals it
    window.grab().save(dir + QStringLiteral("/filterbar-combo.png"));
    shown->SetEnabled(false);
    QTest::qWait(50); // repainted before the grab
    window.grab().save(dir + QStringLiteral("/filterbar-disabled.png"));
}

} // namespace
