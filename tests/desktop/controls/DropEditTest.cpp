/*
 * Drives the drop edits and the colour picker button with synthetic input and checks what comes
 * back through signals, callbacks and painted pixels. The DropEdits fixture shows a dialog with
 * two edits, which the tests look up by control number, 1001 for the one with an icon and 1002 for
 * the plain one. The picker tests build their own dialogs, and the colour dialog is answered by a
 * modal responder that must be in place before the click that opens it. The caret test alters the
 * application-wide flash time and sets it back at its end.
 */
#include "tests/support/GTestQt.h"

#include "desktop/controls/CtrlColorPickerButton.h"
#include "desktop/controls/CtrlDropEdits.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QDialog>
#include <QGridLayout>
#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using pf::ui::findControl;
using pf::ui::setControlId;

namespace {

class DropEdits : public testing::Test
{
protected:
    // Both edits are children of the dialog member, which deletes them. The dialog is shown here
    // so that focus, key and mouse input reach live widgets.
    void SetUp() override
    {
        dialog.resize(300, 120);
        auto *xp = new CCtrlXPDropEditWithIcon(&dialog);
        setControlId(xp, 1001);
        xp->setGeometry(10, 10, 200, 24);
        auto *drop = new CCtrlDropEdit(&dialog);
        setControlId(drop, 1002);
        drop->setGeometry(10, 50, 200, 24);
        dialog.show();
    }
    QDialog dialog;
};

// One press and its moves. The release comes at the last point of the path, or at the press itself
// when the path is empty, and that last point decides whether a click is due.
struct Drag
{
    const char *name;
    QList<QPoint> path; // relative to the button's centre, after the press
    bool clicks;
};

// GoogleTest finds this through the argument's type and prints the row's name in messages instead
// of its raw bytes.
void PrintTo(const Drag &d, std::ostream *os)
{
    *os << d.name;
}

class ButtonPress : public DropEdits, public testing::WithParamInterface<Drag>
{
};

TEST_P(ButtonPress, ClicksOnlyWhenReleasedOverTheButton)
{
    auto *edit = findControl<CCtrlXPDropEditWithIcon>(&dialog, 1001);
    QSignalSpy clicks(edit, &CCtrlXPDropEditWithIcon::buttonCommand);
    const QPoint c = edit->GetButtonRect().center();
    QTest::mousePress(edit, Qt::LeftButton, {}, c);
    // Two states are at work: isPressed holds from press to release, while looksPushed also needs
    // the pointer to be over the button.
    EXPECT_TRUE(edit->looksPushed());
    QPoint at = c;
    for (const QPoint &d : GetParam().path) {
        at = c + d;
        // Built by hand so that the move carries the left button as held down, which is what makes
        // it part of a drag.
        QMouseEvent move(QEvent::MouseMove, at, edit->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(edit, &move);
        EXPECT_EQ(edit->looksPushed(), edit->HitButton(at));
    }
    QTest::mouseRelease(edit, Qt::LeftButton, {}, at);
    EXPECT_FALSE(edit->isPressed());
    EXPECT_EQ(clicks.size(), GetParam().clicks ? 1 : 0);
    if (GetParam().clicks) {
        // The signal's first argument is the edit's control number, so one receiver can tell
        // several edits apart.
        EXPECT_EQ(clicks.first().first().toInt(), 1001);
    }
}

const Drag kDrags[] = {
    { "StraightClick", {}, true },
    { "MovedOffAndReleased", { QPoint(-60, 0) }, false },
    { "MovedOffAndBack", { QPoint(-60, 0), QPoint(1, 1) }, true },
};
INSTANTIATE_TEST_SUITE_P(Rows, ButtonPress, testing::ValuesIn(kDrags), vrtest::RowName());

// A drop-down that closes tells the edit it hung from: the button ends any
// press and is drawn hot exactly when the pointer is over it now.
TEST_F(DropEdits, AClosedDropDownRedrawsTheButtonAsThePointerIsNow)
{
    auto *edit = findControl<CCtrlXPDropEditWithIcon>(&dialog, 1001);
    const QPoint onButton = edit->mapToGlobal(edit->GetButtonRect().center());
    const QPoint onText = edit->mapToGlobal(QPoint(20, edit->height() / 2));
    // A trial run: the hot state is compared with the real pointer, so the rows would mean nothing
    // on a platform that ignores setPos.
    QCursor::setPos(onButton);
    if (QCursor::pos() != onButton)
        GTEST_SKIP() << "this platform does not move the pointer";
    const struct
    {
        const char *what;
        QPoint pointer;
        bool hot;
    } cases[] = { { "pointer on the button", onButton, true }, { "pointer on the text", onText, false } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each round needs a fresh press, because the closing event of the round before has ended
        // the last one.
        QTest::mousePress(edit, Qt::LeftButton, {}, edit->GetButtonRect().center());
        ASSERT_TRUE(edit->isPressed());
        QCursor::setPos(c.pointer);
        // Sent to the edit directly, so its effect is complete when sendEvent returns. The pointer
        // is moved beforehand because the edit judges hotness from where it is at that moment.
        QEvent closed(dropDownClosedEvent);
        QApplication::sendEvent(edit, &closed);
        EXPECT_FALSE(edit->isPressed());
        EXPECT_EQ(edit->isHot(), c.hot);
    }
}

TEST_F(DropEdits, HotKeysAndThePopupMenu)
{
    auto *edit = findControl<CCtrlXPDropEditWithIcon>(&dialog, 1001);
    QSignalSpy clicks(edit, &CCtrlXPDropEditWithIcon::buttonCommand);
    edit->setFocus();
    // Plain Return must not fire the button, or it would be taken away from ordinary typing in a
    // dialog; with Alt it counts as a click.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(clicks.size(), 0);
    QTest::keyClick(edit, Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(clicks.size(), 1);

    QMenu menu;
    menu.addAction(QStringLiteral("Browse..."));
    edit->SetPopupMenu(&menu);
    QSignalSpy shown(edit, &CCtrlXPDropEditWithIcon::menuShowing);
    // Queued before the key press, so the menu gets closed even if showing it holds up the test
    // until then.
    QTimer::singleShot(0, &menu, [&] { menu.close(); });
    QTest::keyClick(edit, Qt::Key_Return, Qt::AltModifier);
    ASSERT_EQ(shown.size(), 1);
    // The menu is offered at the lower edge of the edit, so y is compared with the global position
    // of its full height.
    EXPECT_EQ(shown.first().first().toPoint().y(), edit->mapToGlobal(QPoint(0, edit->height())).y());
    // Still 1 from before the menu was set: with a menu in place the hot key shows it instead of
    // sending buttonCommand.
    EXPECT_EQ(clicks.size(), 1);
}

TEST_F(DropEdits, NoButtonMeansAPlainEditButTheHotKeyStillBrowses)
{
    auto *edit = findControl<CCtrlDropEdit>(&dialog, 1002);
    edit->setText(QStringLiteral("/old"));
    int calls = 0;
    bool answer = false;
    // The callback gets the text by reference and the number given at registration, here 7. Its
    // return value decides whether the changed text is taken: false leaves "/old", true puts
    // "/new" in.
    edit->SetBrowseCallback(
        [&](QString &text, int data) {
            ++calls;
            EXPECT_EQ(data, 7);
            EXPECT_TRUE(edit->isBrowsing());
            text = QStringLiteral("/new");
            return answer;
        },
        7);
    edit->SetButtonWidth(0);
    EXPECT_TRUE(edit->GetButtonRect().isEmpty());
    // The edit is 200 by 24, so this point lies near its right end, where a button would sit; at
    // width 0 it belongs to the text.
    EXPECT_FALSE(edit->HitButton(QPoint(195, 12)));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_F4);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(edit->text(), QStringLiteral("/old")); // the callback said no
    answer = true;
    QTest::keyClick(edit, Qt::Key_F4);
    EXPECT_EQ(edit->text(), QStringLiteral("/new"));
    // The kind outranks the width: a width of 16 gives no button rectangle while the kind is
    // NoButton.
    edit->SetButtonKind(CCtrlDropEditBase::NoButton);
    edit->SetButtonWidth(16);
    EXPECT_TRUE(edit->GetButtonRect().isEmpty());
}

TEST_F(DropEdits, InPlaceEditReportsOnce)
{
    auto *edit = findControl<CCtrlDropEdit>(&dialog, 1002);
    QSignalSpy ends(edit, &CCtrlDropEdit::endLabelEdit);
    edit->BeginEdit(3, QStringLiteral("item"));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Escape);
    // Losing the focus after Escape is a second occasion to end the edit. The single signal shows
    // that it isn't reported again, and -1 in place of item 3 tells the receiver that the edit was
    // cancelled.
    edit->clearFocus();
    ASSERT_EQ(ends.size(), 1);
    EXPECT_EQ(ends.first().at(0).toInt(), -1);
    EXPECT_TRUE(edit->editEnded());
}

TEST(ColorPicker, FortyColoursInFourRowsAndTheSwatch)
{
    QDialog dialog;
    auto *picker = new CCtrlColorPickerButton(&dialog);
    setControlId(picker, 1003);
    picker->setGeometry(10, 10, 80, 24);
    dialog.show();
    auto *p = findControl<CCtrlColorPickerButton>(&dialog, 1003);
    EXPECT_FALSE(p->color().isValid());
    QMenu *popup = p->popup();
    // The pattern takes names such as color0 or color13 and leaves out the button named custom, so
    // the count covers the palette alone.
    const auto buttons
        = popup->findChildren<QToolButton *>(QRegularExpression(QStringLiteral("^color\\d+$")));
    ASSERT_EQ(buttons.size(), 40);
    EXPECT_EQ(buttons.first()->size(), QSize(18, 18));
    auto *grid = popup->findChild<QGridLayout *>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rowCount(), 4);
    EXPECT_NE(popup->findChild<QToolButton *>(QStringLiteral("custom")), nullptr);
    popup->findChild<QToolButton *>(QStringLiteral("color13"))->click();
    EXPECT_EQ(p->color(), QColor(0, 0, 255));
    QImage img(p->size(), QImage::Format_RGB32);
    // Painting into an image lets the test read the middle of the swatch, which has to match
    // color() while the button is enabled.
    p->render(&img);
    EXPECT_EQ(QColor(img.pixel(p->swatchRect().center())), QColor(0, 0, 255));
    p->setEnabled(false);
    EXPECT_EQ(p->visualState(), -1);
    p->render(&img);
    EXPECT_NE(QColor(img.pixel(p->swatchRect().center())), QColor(0, 0, 255));
}

TEST(ColorPicker, CustomTakesTheColourDialogsChoiceAndCancelKeepsTheColour)
{
    QDialog dialog;
    auto *picker = new CCtrlColorPickerButton(&dialog);
    dialog.show();
    QMenu *popup = picker->popup();
    popup->findChild<QToolButton *>(QStringLiteral("color13"))->click();
    const QColor blue(0, 0, 255);
    ASSERT_EQ(picker->color(), blue);
    // Captured by reference and changed for each row, so one responder covers both picking and
    // cancelling.
    QColor answer; // the colour the user picks; invalid: Cancel
    QColor offered;
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
        auto *colours = qobject_cast<QColorDialog *>(request.dialog);
        if (!colours)
            return 0;
        offered = colours->currentColor();
        if (answer.isValid()) {
            colours->setCurrentColor(answer);
            colours->accept();
        } else {
            colours->reject();
        }
        return colours->result();
    });
    // Order matters: Cancel comes first and must leave blue, then the pick replaces it.
    const struct
    {
        QColor answer, after;
        int changes;
    } rows[] = {
        { QColor(), blue, 0 },
        { QColor(0x12, 0x34, 0x56), QColor(0x12, 0x34, 0x56), 1 },
    };
    for (const auto &row : rows) {
        answer = row.answer;
        // Cleared for each row, so a colour left from the row before can't pass for one offered
        // now.
        offered = QColor();
        const QColor before = picker->color();
        QSignalSpy changed(picker, &pf::ui::ColorPickerButton::colorChanged);
        popup->findChild<QToolButton *>(QStringLiteral("custom"))->click();
        EXPECT_EQ(offered, before) << "the dialog starts at the colour shown";
        EXPECT_EQ(picker->color(), row.after) << row.answer.name().toStdString();
        EXPECT_EQ(changed.count(), row.changes);
    }
}

} // namespace

namespace {

// A drop edit that tells where its caret goes.
class CaretEdit : public CCtrlDropEdit
{
public:
    using CCtrlDropEdit::CCtrlDropEdit;
    // cursorRect is protected in QLineEdit, so the test reaches it through this wrapper.
    QRect caretRect() const { return cursorRect(); }
};

// Pixels in the text colour at the caret's place in the focused, empty
// text: the caret, when one is drawn (flash time 0 keeps it on).
int caretPixels(CaretEdit *edit)
{
    const QImage image = edit->grab().toImage();
    // Clipped to the image, so no pixel outside it is read. The text has to be empty, since
    // letters in the text colour would be counted too.
    const QRect area = edit->caretRect() & image.rect();
    const QRgb text = edit->palette().color(QPalette::Text).rgb();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) == text;
    return n;
}

TEST_F(DropEdits, ReadOnlyShowsNoCaretWhileFocused)
{
    const int flash = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    auto *edit = new CaretEdit(&dialog);
    edit->setGeometry(10, 85, 200, 24);
    // A child added after its dialog was shown stays hidden until it is shown itself.
    edit->show();
    // The caret is drawn in a focused edit of an active window, so activation is awaited before
    // the focus is set and checked.
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_GT(caretPixels(edit), 0); // an editable one shows it
    edit->SetReadOnly(true);
    EXPECT_EQ(caretPixels(edit), 0);
    edit->SetReadOnly(false);
    // Counting again after read-only is lifted shows that the caret was held back, not lost for
    // good.
    EXPECT_GT(caretPixels(edit), 0);
    QApplication::setCursorFlashTime(flash);
}

} // namespace
