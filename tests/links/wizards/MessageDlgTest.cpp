// The library's message dialog, looked at and answered through its controls.

#include "tests/support/GTestQt.h"
#include "tests/support/WaitFor.h"

#include "links/wizards/MessageDlg.h"
#include "platform/ui/ModalResponder.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

namespace {

// Dialog controls carry their numeric id as object name in decimal, so id 1324 is found under
// "1324". findChild gives null when the name or the widget type does not match, so callers must
// pass an id that exists with exactly that type.
template <typename T> T *control(QWidget *dialog, int id)
{
    return dialog->findChild<T *>(QString::number(id));
}

// Plain values copied out of the dialog while it is up, so a test can compare two dialogs after
// both have closed. The fields result and dontShow are the exception: run() fills them once
// DoModal has returned.
struct Seen
{
    int result = 0;
    int dialogHeight = 0;
    int textHeight = 0;
    int lineHeight = 0;
    int yesTop = 0;
    QPoint yesPos, noPos;
    bool noVisible = false, boxVisible = false;
    QString yesText, caption;
    bool dontShow = false;
};

// Runs the dialog; `act` answers it (its return is the result).
Seen run(CMessageDlg &dialog, const std::function<void(QDialog *)> &act)
{
    Seen seen;
    // The responder has to be in place before DoModal and stay alive through it, because the
    // dialog is measured and answered inside this callback.
    pf::ui::ModalResponderScope responder([&](const pf::ui::ModalRequest &request) {
        QDialog *d = request.dialog;
        seen.dialogHeight = d->height();
        QLabel *text = control<QLabel>(d, CMessageDlg::IDC_TEXT);
        seen.textHeight = text->height();
        // Taken from the label's own font, so the height checks hold whatever font the machine
        // supplies.
        seen.lineHeight = QFontMetrics(text->font()).height();
        QPushButton *yes = control<QPushButton>(d, 1);
        QPushButton *no = control<QPushButton>(d, 1324);
        seen.yesPos = yes->pos();
        seen.noPos = no->pos();
        seen.yesTop = yes->y();
        // isHidden() tells whether the widget itself was hidden; isVisible() would also be false
        // while a parent is not yet on screen.
        seen.noVisible = !no->isHidden();
        seen.boxVisible = !control<QCheckBox>(d, CMessageDlg::IDC_BOX)->isHidden();
        seen.yesText = yes->text();
        seen.caption = d->windowTitle();
        const QString shots = qEnvironmentVariable("VR_SHOTS_DIR");
        // A picture is taken just for the layout with a No button and no check box, and only when
        // a target folder and a display are given. Other runs skip the waiting altogether.
        if (!shots.isEmpty() && qEnvironmentVariableIsSet("DISPLAY") && !seen.boxVisible && seen.noVisible) {
            vrtest::waitUntil([&] { return d->windowHandle() && d->windowHandle()->isExposed(); });
            // Only for the picture: the window manager and the dialog paint a moment after the exposure.
            QEventLoop settle;
            QTimer::singleShot(300, &settle, &QEventLoop::quit);
            settle.exec();
            QProcess::execute(QStringLiteral("import"),
                { QStringLiteral("-window"), QString::number(d->winId()),
                    shots + QStringLiteral("/message-3024.png") });
        }
        // Answering comes last, since it may close the dialog and everything above has to be read
        // from the open one.
        act(d);
        return d->result();
    });
    seen.result = dialog.DoModal();
    // Read after DoModal, so it shows what the answer left in the member and not the state of the
    // check box.
    seen.dontShow = dialog.m_bDontShow;
    return seen;
}

void press(QDialog *d, int id)
{
    control<QPushButton>(d, id)->click();
}

} // namespace

TEST(MessageDlg, TheTextSizesTheDialogWithoutALimit)
{
    CMessageDlg empty;
    const Seen e = run(empty, [](QDialog *d) { press(d, 1); });
    // With a line height of 17 the empty text must be 34 to 38 pixels high: two lines plus at most
    // 4 pixels of slack.
    EXPECT_GE(e.textHeight, 2 * e.lineHeight) << "room for two lines even when empty";
    EXPECT_LE(e.textHeight, 2 * e.lineHeight + 4);
    CMessageDlg tall;
    QStringList lines;
    for (int i = 0; i < 60; ++i)
        lines << QStringLiteral("Line %1 of a long message").arg(i);
    tall.m_strMessage = lines.join(u'\n');
    const Seen t = run(tall, [](QDialog *d) { press(d, 1); });
    EXPECT_GE(t.textHeight, 60 * t.lineHeight);
    // Comparing differences cancels out the fixed parts such as buttons and margins. If the text
    // is 900 pixels taller, the dialog must be 900 taller too, with no cap and no scrolling.
    EXPECT_EQ(t.dialogHeight - e.dialogHeight, t.textHeight - e.textHeight)
        << "the dialog grows with its text";
}

TEST(MessageDlg, TheHiddenBoxLiftsTheButtons)
{
    CMessageDlg hidden;
    hidden.m_strMessage = QStringLiteral("Remove?");
    // As the checks below show, the second argument hides the check box, the third shows the No
    // button, and a last argument of 0 means no caption id.
    hidden.SetOptions(0, true, true, 0);
    const Seen h = run(hidden, [](QDialog *d) { press(d, 1324); });
    CMessageDlg shown;
    shown.m_strMessage = QStringLiteral("Remove?");
    shown.SetOptions(0, false, true, 0);
    const Seen s = run(shown, [](QDialog *d) { press(d, 1); });
    EXPECT_FALSE(h.boxVisible);
    EXPECT_TRUE(s.boxVisible);
    // Buttons and dialog height shift by the same 26 pixels, so the gap below the buttons is the
    // same with and without the box.
    EXPECT_EQ(s.yesTop - h.yesTop, 26);
    EXPECT_EQ(s.dialogHeight - h.dialogHeight, 26);
    EXPECT_EQ(h.result, 1324);
    EXPECT_EQ(s.result, 1);
    EXPECT_EQ(h.caption, QStringLiteral("Dialog")) << "no caption id keeps the template's caption";
}

TEST(MessageDlg, OkOnlySitsInNosPlace)
{
    CMessageDlg ok;
    ok.m_strMessage = QStringLiteral("Done.");
    ok.SetOptions(1, true, false, 0);
    const Seen seen = run(ok, [](QDialog *d) { press(d, 1); });
    EXPECT_FALSE(seen.noVisible);
    // A hidden button still has a position, which is what allows this comparison after No has been
    // hidden.
    EXPECT_EQ(seen.yesPos, seen.noPos);
    EXPECT_EQ(seen.yesText, QStringLiteral("OK"));
    EXPECT_EQ(seen.caption, QStringLiteral("Error")) << "an error without a caption";
    EXPECT_EQ(seen.result, 1);
}

TEST(MessageDlg, EscapeKeepsTheBoxAsPreset)
{
    // Both rows tick the box before answering. Yes carries the tick into m_bDontShow, while Escape
    // must leave the preset false, so a cancelled dialog changes no setting.
    const struct
    {
        const char *name;
        bool escape;
        int result;
        bool dontShow;
    } rows[] = {
        { "Escape", true, 2, false },
        { "Yes", false, 1, true },
    };
    for (const auto &r : rows) {
        CMessageDlg dialog;
        dialog.m_strMessage = QStringLiteral("Start?");
        dialog.SetOptions(3, false, true, 0);
        dialog.m_bDontShow = false;
        const Seen seen = run(dialog, [&](QDialog *d) {
            control<QCheckBox>(d, CMessageDlg::IDC_BOX)->setChecked(true);
            if (r.escape) {
                // The event goes straight to the dialog and is handled before sendEvent returns,
                // so neither focus nor an active window is needed. The result expected is 2, not
                // the 0 of QDialog's own Rejected.
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(d, &escape);
            } else {
                press(d, 1);
            }
        });
        EXPECT_EQ(seen.result, r.result) << r.name;
        EXPECT_EQ(seen.dontShow, r.dontShow) << r.name;
    }
}

// Each kind shows its own icon; an error without a caption of its own takes
// the library's error caption, the others keep the template's.
TEST(MessageDlg, TheKindPicksTheIconAndAnErrorItsCaption)
{
    using Icon = MessageDialogBase::Icon;
    struct Row
    {
        int kind;
        Icon icon;
        const char *caption;
    };
    // Kind 0 shares the information icon with kind 4, and kind 1 alone changes the caption
    // although every row passes caption id 0.
    const Row rows[] = {
        { 1, Icon::Stop, "Error" },
        { 2, Icon::Exclamation, "Dialog" },
        { 3, Icon::Question, "Dialog" },
        { 4, Icon::Information, "Dialog" },
        { 0, Icon::Information, "Dialog" },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.kind);
        CMessageDlg dialog;
        dialog.SetOptions(row.kind, true, false, 0);
        QImage shown;
        QImage expected;
        const Seen seen = run(dialog, [&](QDialog *d) {
            // Both pictures are taken while the dialog is open and turned into QImage, which
            // compares by content and outlives the label.
            shown = control<QLabel>(d, CMessageDlg::IDC_ICON_BOX)->pixmap().toImage();
            expected = dialog.iconPixmap(row.icon).toImage();
            press(d, 1);
        });
        // Needed beside the comparison below, because two null images would count as equal.
        EXPECT_FALSE(shown.isNull());
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(seen.caption, QLatin1String(row.caption));
    }
}
