// "Panel Views": what it lists and that it closes exactly the checked views,
// only after the confirmation when that is on.

#include "tests/support/GTestQt.h"

#include "desktop/states/ui/DlgPanelViews.h"
#include "platform/ui/ControlId.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Two panels with five open views between them; each close is recorded.
struct Fixture
{
    CPanelViewList list;
    std::vector<QString> closed;

    // With viewCount 0 the list holds just the two panels. Otherwise view v lands in dialog row v
    // + 2, after the panels, which is how the tests below pick their rows.
    explicit Fixture(int viewCount = 5)
    {
        for (int p = 1; p <= 2; ++p) {
            PanelViewEntry panel;
            panel.panel = p;
            panel.content = QStringLiteral("/home/user/panel%1").arg(p);
            panel.viewer = p == 1 ? QStringLiteral("Folder View") : QString();
            const QString name = QStringLiteral("panel %1").arg(p);
            // The callback holds this, so it records into the fixture that built it. The fixture
            // has to stay in place for as long as a dialog may call it.
            panel.close = [this, name] { closed.push_back(name); };
            list.panels.push_back(panel);
        }
        for (int v = 0; v < viewCount; ++v) {
            PanelViewEntry view;
            // The views alternate between the panels: 0, 2 and 4 belong to panel 1, 1 and 3 to
            // panel 2.
            view.panel = v % 2 + 1;
            view.drawerName = QStringLiteral("Drawer %1").arg(v);
            view.sectionName = QStringLiteral("Section %1").arg(v);
            view.content = QStringLiteral("/data/%1").arg(v);
            // Only view 2 has page tabs. The zero of the others is expected to show as an empty
            // cell, not as "0".
            view.pageTabs = v == 2 ? 3 : 0;
            // Views 0 and 1 are current, which gives each panel one current view.
            view.current = v < 2;
            // The name is copied into the callback because view itself ends with this pass of the
            // loop, long before the callback runs.
            const QString name = view.sectionName;
            view.close = [this, name] { closed.push_back(name); };
            list.views.push_back(view);
        }
    }
};

// The dialog's controls carry their numeric ids as object names, so the tests find them by the id
// written as text.
QTreeWidget *listOf(QDialog &dlg)
{
    return dlg.findChild<QTreeWidget *>(QStringLiteral("1578"));
}

QPushButton *button(QDialog &dlg, int id)
{
    return dlg.findChild<QPushButton *>(QString::number(id));
}

// Sets the check state on the items without mouse or keys, so the dialog has to follow changes of
// the items themselves to keep its close button right.
void check(QDialog &dlg, std::initializer_list<int> rows)
{
    for (int row : rows)
        listOf(dlg)->topLevelItem(row)->setCheckState(0, Qt::Checked);
}

TEST(PanelViews, ListsBothPanelsThenEveryView)
{
    Fixture f;
    pf::i32 confirmOn = 1;
    CDlgPanelViews dlg(nullptr, f.list, &confirmOn);
    QTreeWidget *list = listOf(dlg);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->topLevelItemCount(), 7);
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("First Panel Viewer"));
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("Second Panel Viewer"));
    EXPECT_EQ(list->topLevelItem(1)->text(4), QString());
    EXPECT_EQ(list->topLevelItem(2)->text(2), QStringLiteral("Section 0"));
    // Row 3 is view 1, and 1 % 2 + 1 makes that panel 2.
    EXPECT_EQ(list->topLevelItem(3)->text(0), QStringLiteral("2"));
    EXPECT_EQ(list->topLevelItem(4)->text(5), QStringLiteral("3"));
    EXPECT_EQ(list->topLevelItem(5)->text(5), QString());
    // The current views stand out, the others not.
    EXPECT_TRUE(list->topLevelItem(2)->font(1).bold());
    EXPECT_FALSE(list->topLevelItem(4)->font(1).bold());
    EXPECT_EQ(list->headerItem()->text(5), QStringLiteral("Page-Tabs"));
}

TEST(PanelViews, CloseIsEnabledOnlyWhileARowIsChecked)
{
    Fixture f(0);
    CDlgPanelViews dlg(nullptr, f.list, nullptr);
    dlg.show();
    QTreeWidget *list = listOf(dlg);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_FALSE(button(dlg, 1)->isEnabled());
    check(dlg, { 1 });
    EXPECT_TRUE(button(dlg, 1)->isEnabled());
    list->setFocus();
    list->setCurrentItem(list->topLevelItem(1));
    // Space toggles the current row, the one checked above, so no row is checked any more and the
    // button goes grey again.
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_FALSE(button(dlg, 1)->isEnabled());
    // Plus on the keypad reaches row 0 too, which was never checked by itself; minus then takes
    // every check away.
    QTest::keyClick(list, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_TRUE(button(dlg, 1)->isEnabled());
    QTest::keyClick(list, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_FALSE(button(dlg, 1)->isEnabled());
    // Starting with nothing checked, this button has to leave at least one row checked.
    dlg.findChild<QToolButton *>(QStringLiteral("51138"))->click();
    EXPECT_TRUE(button(dlg, 1)->isEnabled());
}

TEST(PanelViews, ClosesExactlyTheCheckedRows)
{
    struct Row
    {
        const char *name;
        bool confirmOn;
        bool answerYes;
        bool dontAsk;
        std::vector<QString> closed;
        bool accepted;
        // The switch once the dialog has been answered: only a "yes" with "do not ask" turns it
        // from 1 to 0. The last row starts at 0 and stays there.
        pf::i32 switchAfter;
    };
    // Rows 3 and 6 get checked below; less the two panel rows these are views 1 and 4. The
    // comparison also fixes the order of closing, from top to bottom.
    const std::vector<QString> both { QStringLiteral("Section 1"), QStringLiteral("Section 4") };
    const Row rows[] = {
        { "yes", true, true, false, both, true, 1 },
        { "no keeps the dialog", true, false, false, {}, false, 1 },
        { "yes and do not ask", true, true, true, both, true, 0 },
        { "not asked", false, false, false, both, true, 0 },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        Fixture f;
        pf::i32 confirmSwitch = r.confirmOn ? 1 : 0;
        CDlgPanelViews dlg(nullptr, f.list, &confirmSwitch);
        int asked = 0;
        // Stands in for the question to the user, so no second dialog opens, and counts how often
        // it is asked. With the switch at 0 it must not be called at all.
        dlg.confirm = [&](bool *dontAsk) {
            ++asked;
            *dontAsk = r.dontAsk;
            return r.answerYes;
        };
        dlg.show();
        check(dlg, { 3, 6 });
        button(dlg, 1)->click();
        EXPECT_EQ(asked, r.confirmOn ? 1 : 0);
        EXPECT_EQ(f.closed, r.closed);
        EXPECT_EQ(dlg.isVisible(), !r.accepted);
        // A dialog that was never finished has the result Rejected, so this holds for the refused
        // case too; only isVisible tells that it is still open.
        EXPECT_EQ(dlg.result() == QDialog::Accepted, r.accepted);
        EXPECT_EQ(confirmSwitch, r.switchAfter);
    }
}

TEST(PanelViews, APanelRowClosesOnlyThatPanelsView)
{
    Fixture f;
    CDlgPanelViews dlg(nullptr, f.list, nullptr);
    dlg.show();
    // Row 1 is the second panel. Views 1 and 3 lie in that panel as well, but their callbacks must
    // not run.
    check(dlg, { 1 });
    button(dlg, 1)->click();
    EXPECT_EQ(f.closed, std::vector<QString> { QStringLiteral("panel 2") });
}

TEST(PanelViews, CancelClosesNothing)
{
    Fixture f;
    pf::i32 confirmOn = 1;
    CDlgPanelViews dlg(nullptr, f.list, &confirmOn);
    dlg.show();
    // One panel and two views are checked, so there is something to close if Cancel were to act on
    // the checks.
    check(dlg, { 0, 2, 5 });
    button(dlg, 2)->click();
    EXPECT_TRUE(f.closed.empty());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

// With VR_SHOTS set (under a window manager), the dialog as the user meets it.
TEST(PanelViews, Shots)
{
    const QByteArray shots = qgetenv("VR_SHOTS");
    if (shots.isEmpty())
        GTEST_SKIP() << "VR_SHOTS not set";
    Fixture f;
    CDlgPanelViews dlg(nullptr, f.list, nullptr);
    dlg.move(80, 80);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    check(dlg, { 1, 4 });
    // The window manager's frame is drawn after the exposure; a moment lets it in.
    QTest::qWait(400);
    // Window 0 means the whole screen. Grabbing the dialog widget itself would leave out the frame
    // waited for above.
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QString::fromLocal8Bit(shots) + QStringLiteral("/panel-views.png"));
}

} // namespace
