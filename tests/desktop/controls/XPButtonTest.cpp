/*
 * Drives a real button with simulated mouse and keyboard input and checks what it reports and
 * paints. Fixture shows a parent with a line edit and the button, so focus can move between the
 * two. Clicks and keys go through Qt's event handling, after which the tests read the check value,
 * the visual state, the recorded signals or the pixels of a grab. The choice of theme library is
 * shared by the whole process, so the test that changes it puts it back.
 */
#include "tests/support/GTestQt.h"

#include "desktop/controls/CtrlXPButton.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

using namespace xpbutton;

namespace {

// The member order matters: before is destroyed ahead of parent and so leaves its child list,
// otherwise the parent would delete a member that was not allocated on its own.
struct Fixture
{
    QWidget parent;
    QLineEdit before;
    CCtrlXPButton *button;

    explicit Fixture(const QString &text, unsigned style)
        : before(&parent)
    {
        button = new CCtrlXPButton(text, style, &parent);
        // The object name serves as the control's number: the command signal carries 4711 as its
        // first argument.
        button->setObjectName(QStringLiteral("4711"));
        before.setGeometry(0, 0, 50, 20);
        button->move(10, 40);
        parent.resize(300, 200);
        parent.show();
        QApplication::setActiveWindow(&parent);
    }
};

TEST(CtrlXPButton, ATwoLineBoxSizesToTwoLinesOfTheBoldUnderlineFont)
{
    Fixture f(QStringLiteral("First line\nSecond, longer line"), BS_AUTOCHECKBOX | BS_MULTILINE);
    QFont bold = f.parent.font();
    bold.setWeight(QFont::Bold);
    QFont boldUnderline = bold;
    boldUnderline.setUnderline(true);
    const int widest = QFontMetrics(bold).horizontalAdvance(QStringLiteral("Second, longer line"));
    const int check = f.button->style()->pixelMetric(QStyle::PM_IndicatorWidth);
    // The width comes from the bold font without underline, the height from the underlined one.
    // The box adds the indicator and 14 pixels to the longer line.
    EXPECT_EQ(f.button->width(), widest + check + 14);
    EXPECT_EQ(f.button->height(), std::max(2 * QFontMetrics(boldUnderline).height() + 2, check));
}

TEST(CtrlXPButton, ASecondClickUnchecksAnAutoRadio)
{
    Fixture f(QStringLiteral("Choice"), BS_AUTORADIOBUTTON);
    QSignalSpy commands(f.button, &CCtrlXPButton::command);
    QTest::mouseClick(f.button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(f.button->GetCheck(), 1);
    QTest::mouseClick(f.button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(f.button->GetCheck(), 0);
    ASSERT_EQ(commands.count(), 2);
    EXPECT_EQ(commands[0][0].toInt(), 4711);
    EXPECT_EQ(commands[0][1].toInt(), 0);
    // A press that began with a double click reports 3.
    QTest::mouseDClick(f.button, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(f.button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(commands.last()[1].toInt(), 3);
}

TEST(CtrlXPButton, SpaceShowsPressedAndSendsOneCommand)
{
    Fixture f(QStringLiteral("Option"), BS_AUTOCHECKBOX);
    QSignalSpy commands(f.button, &CCtrlXPButton::command);
    f.button->setFocus(Qt::TabFocusReason);
    QTest::keyPress(f.button, Qt::Key_Space);
    EXPECT_EQ(f.button->visualState(), 1);
    // The key press changes only the look; check value and command wait for the release.
    EXPECT_EQ(commands.count(), 0);
    QTest::keyRelease(f.button, Qt::Key_Space);
    EXPECT_EQ(f.button->visualState(), 0);
    EXPECT_EQ(f.button->GetCheck(), 1);
    EXPECT_EQ(commands.count(), 1);
}

// The dotted frame: text-coloured pixels every second pixel along a row
// just above the text.
int dottedPixels(CCtrlXPButton *b)
{
    const QImage shot = b->grab().toImage();
    const QRgb text = b->palette().color(QPalette::ButtonText).rgb();
    int dotted = 0;
    const int square = b->style()->pixelMetric(QStyle::PM_IndicatorWidth);
    // The scan starts right of the check square and stops one short of the edge because x + 1 is
    // read too. A solid run counts once, so only alternating pixels give a high count.
    for (int x = square + 3; x < shot.width() - 1; ++x) {
        if (shot.pixel(x, 0) == text && shot.pixel(x + 1, 0) != text)
            ++dotted;
    }
    return dotted;
}

TEST(CtrlXPButton, FocusByTabShowsTheDottedFrameAndByClickNone)
{
    for (bool themed : { true, false }) {
        SetThemeLibraryUsable(themed);
        Fixture f(QStringLiteral("Keyboard choice"), BS_AUTOCHECKBOX);
        f.before.setFocus();
        // Tab reaches the button because the line edit was created first, and Qt's default tab
        // order follows creation.
        QTest::keyClick(&f.before, Qt::Key_Tab);
        ASSERT_TRUE(f.button->hasFocus()) << themed;
        EXPECT_TRUE(f.button->keyboardFocus());
        EXPECT_GT(dottedPixels(f.button), 10) << themed;
        f.before.setFocus();
        // The frame is looked for while the mouse button is still held, so it must vanish on the
        // press and not on the release.
        QTest::mousePress(f.button, Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_FALSE(f.button->keyboardFocus()) << themed;
        EXPECT_EQ(dottedPixels(f.button), 0) << themed;
        QTest::mouseRelease(f.button, Qt::LeftButton, {}, QPoint(3, 3));
    }
    SetThemeLibraryUsable(true);
}

TEST(CtrlXPButton, NotifyStyleReportsEnterAndLeave)
{
    Fixture f(QStringLiteral("Hover"), BS_AUTOCHECKBOX | BS_NOTIFY);
    QSignalSpy notices(f.button, &CCtrlXPButton::notice);
    QTest::mouseMove(f.button, QPoint(4, 4));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.button, &leave);
    ASSERT_EQ(notices.count(), 2);
    EXPECT_EQ(notices[0][1].toInt(), 0x10);
    EXPECT_EQ(notices[1][1].toInt(), 0x20);
}

} // namespace
