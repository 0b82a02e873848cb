/*
 * Opens message boxes, modal dialogs and pop-up menus, answers them as a user would, and compares
 * the integer that comes back. The calls block in an event loop of their own, so whatever is to
 * operate the window is queued on a timer before the call is made. The other way is a
 * ModalResponderScope, which receives the request and supplies the answer for as long as it lives.
 * Control ids, by which a responder finds the button to press, are tested here too.
 */
#include "tests/support/GTestQt.h"

#include "platform/ui/ControlId.h"
#include "platform/ui/MenuPopup.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/menu/Menu.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>

using namespace pf::ui;

namespace {

// What to do with the box once it is up.
enum class Act { Enter, Escape, EscapeThenEnter, ClickNo, ClickIgnore, Close };

struct BoxRow
{
    const char *name;
    // Button set, icon and default button, combined with |.
    unsigned style;
    Act act;
    // The id messageBox() must return.
    int expected;
    QMessageBox::Icon icon;
};

void PrintTo(const BoxRow &row, std::ostream *os)
{
    *os << row.name;
}

// Presses the key or button on a box that is already shown. After Escape or close() the box may
// still be up, because a box without a cancel button ignores both; Return then takes the default
// button. If the box did close, Return is left out and the wrong answer shows up in the test.
void operate(QMessageBox *box, Act act)
{
    switch (act) {
    case Act::Enter:
        QTest::keyClick(box, Qt::Key_Return);
        break;
    case Act::Escape:
        QTest::keyClick(box, Qt::Key_Escape);
        break;
    case Act::EscapeThenEnter:
        QTest::keyClick(box, Qt::Key_Escape);
        if (box->isVisible())
            QTest::keyClick(box, Qt::Key_Return);
        break;
    case Act::ClickNo:
        // button() gives null when the box has no such button, so a row may ask for this only with
        // a style that includes No.
        box->button(QMessageBox::No)->click();
        break;
    case Act::ClickIgnore:
        box->button(QMessageBox::Ignore)->click();
        break;
    case Act::Close:
        box->close();
        if (box->isVisible())
            QTest::keyClick(box, Qt::Key_Return);
        break;
    }
}

class MessageBoxButtons : public ::testing::TestWithParam<BoxRow>
{
};

} // namespace

TEST_P(MessageBoxButtons, AnswerIsTheButtonPressed)
{
    const BoxRow row = GetParam();
    QString seenCaption, seenText;
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    bool seen = false;
    // Queued before messageBox() is called, this runs inside the box's own event loop. Capturing
    // locals by reference works because messageBox() does not return before the box is finished.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // A failed ASSERT here leaves just the lambda, not the test; the check of seen after the
        // call ends the test itself.
        ASSERT_NE(box, nullptr);
        seen = true;
        // Read before the box is operated, while it still stands as the user would see it.
        seenCaption = box->windowTitle();
        seenText = box->text();
        seenIcon = box->icon();
        operate(box, row.act);
        // Never leave the test hanging in the box's loop.
        if (box->isVisible())
            box->done(-1);
    });
    const int answer = messageBox(
        nullptr, QStringLiteral("Text of the box"), QStringLiteral("Caption of the box"), row.style);
    ASSERT_TRUE(seen);
    EXPECT_EQ(answer, row.expected);
    EXPECT_EQ(seenCaption, QStringLiteral("Caption of the box"));
    EXPECT_EQ(seenText, QStringLiteral("Text of the box"));
    EXPECT_EQ(seenIcon, row.icon);
}

// Enter takes the default button, so OKCANCEL with DEFBUTTON2 answers IDCANCEL. Escape answers
// IDCANCEL where there is a Cancel button and IDOK where OK stands alone. YESNO and
// ABORTRETRYIGNORE offer no way out by Escape, so their rows go on to the default, IDYES or
// IDABORT.
INSTANTIATE_TEST_SUITE_P(Rows, MessageBoxButtons,
    ::testing::Values(BoxRow { "Ok_Enter", MB_OK, Act::Enter, IDOK, QMessageBox::NoIcon },
        BoxRow { "Ok_Escape", MB_OK | MB_ICONINFORMATION, Act::Escape, IDOK, QMessageBox::Information },
        BoxRow { "OkCancel_Enter", MB_OKCANCEL, Act::Enter, IDOK, QMessageBox::NoIcon },
        BoxRow { "OkCancel_Escape", MB_OKCANCEL | MB_ICONEXCLAMATION, Act::Escape, IDCANCEL,
            QMessageBox::Warning },
        BoxRow {
            "OkCancel_Default2", MB_OKCANCEL | MB_DEFBUTTON2, Act::Enter, IDCANCEL, QMessageBox::NoIcon },
        BoxRow { "YesNo_Enter", MB_YESNO | MB_ICONQUESTION, Act::Enter, IDYES, QMessageBox::Question },
        BoxRow { "YesNo_Default2", MB_YESNO | MB_DEFBUTTON2, Act::Enter, IDNO, QMessageBox::NoIcon },
        BoxRow { "YesNo_EscapeIgnored", MB_YESNO, Act::EscapeThenEnter, IDYES, QMessageBox::NoIcon },
        BoxRow { "YesNo_CloseIgnored", MB_YESNO, Act::Close, IDYES, QMessageBox::NoIcon },
        BoxRow { "YesNo_ClickNo", MB_YESNO, Act::ClickNo, IDNO, QMessageBox::NoIcon },
        BoxRow { "YesNoCancel_Escape", MB_YESNOCANCEL | MB_ICONSTOP, Act::Escape, IDCANCEL,
            QMessageBox::Critical },
        BoxRow { "YesNoCancel_Default3", MB_YESNOCANCEL | MB_DEFBUTTON3, Act::Enter, IDCANCEL,
            QMessageBox::NoIcon },
        BoxRow { "AbortRetryIgnore_Default2", MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, Act::Enter, IDRETRY,
            QMessageBox::NoIcon },
        BoxRow { "AbortRetryIgnore_EscapeIgnored", MB_ABORTRETRYIGNORE, Act::EscapeThenEnter, IDABORT,
            QMessageBox::NoIcon },
        BoxRow { "AbortRetryIgnore_ClickIgnore", MB_ABORTRETRYIGNORE, Act::ClickIgnore, IDIGNORE,
            QMessageBox::NoIcon },
        BoxRow { "RetryCancel_Enter", MB_RETRYCANCEL, Act::Enter, IDRETRY, QMessageBox::NoIcon },
        BoxRow { "RetryCancel_Escape", MB_RETRYCANCEL, Act::Escape, IDCANCEL, QMessageBox::NoIcon },
        // A default past the last button falls back to the first, as Windows does.
        BoxRow { "Ok_Default3", MB_OK | MB_DEFBUTTON3, Act::Enter, IDOK, QMessageBox::NoIcon }),
    [](const auto &info) { return std::string(info.param.name); });

// A short text never makes the title bar cut the caption.
TEST(MessageBox, IsWideEnoughForItsWholeCaption)
{
    const QString caption = QStringLiteral("Velunor Desktop Warning!");
    // Stays 0 if the box is never found, which fails the comparison at the end.
    int width = 0;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        width = box->width();
        box->done(-1);
    });
    messageBox(nullptr, QStringLiteral("Gone."), caption, MB_OK | MB_ICONEXCLAMATION);
    // Measures the caption in the bold title bar font, as the text "Gone." alone would need far
    // less width. captionBarRoom is added on top for the rest of the bar.
    QFont title = QApplication::font("QMdiSubWindowTitleBar");
    title.setBold(true);
    EXPECT_GE(width, QFontMetrics(title).horizontalAdvance(caption) + captionBarRoom);
}

TEST(MessageBox, Responder_GetsTheRequestAndGivesTheAnswer)
{
    QWidget parent;
    ModalRequest seen;
    int calls = 0;
    // While this scope lives no box needs operating: the lambda's return value becomes the answer
    // of messageBox().
    ModalResponderScope scope([&](const ModalRequest &r) {
        seen = r;
        ++calls;
        return IDNO;
    });
    EXPECT_EQ(
        messageBox(&parent, QStringLiteral("Quit?"), QStringLiteral("Warning"), MB_YESNO | MB_ICONQUESTION),
        IDNO);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen.kind, ModalRequest::Kind::MessageBox);
    EXPECT_EQ(seen.parent, &parent);
    EXPECT_EQ(seen.text, QStringLiteral("Quit?"));
    EXPECT_EQ(seen.caption, QStringLiteral("Warning"));
    EXPECT_EQ(seen.style, MB_YESNO | MB_ICONQUESTION);
    // The dialog is set for requests from execModal() alone.
    EXPECT_EQ(seen.dialog, nullptr);
}

TEST(MessageBox, ResponderScopes_Nest)
{
    ModalResponderScope outer([](const ModalRequest &) { return IDOK; });
    {
        // The innermost scope answers; when it ends, the one around it takes over again.
        ModalResponderScope inner([](const ModalRequest &) { return IDCANCEL; });
        EXPECT_EQ(messageBox(nullptr, QString(), QString(), MB_OKCANCEL), IDCANCEL);
    }
    EXPECT_EQ(messageBox(nullptr, QString(), QString(), MB_OKCANCEL), IDOK);
}

TEST(MessageBox, FromWorker_RunsOnUiThreadAndWorkerWaits)
{
    QThread *uiThread = QThread::currentThread();
    QThread *responderThread = nullptr;
    ModalResponderScope scope([&](const ModalRequest &) {
        // Recorded here to show on which thread the request was served, whatever thread asked.
        responderThread = QThread::currentThread();
        return IDRETRY;
    });
    // Atomic: the wait below orders it, but inside Qt, where a race checker
    // does not see it.
    std::atomic<int> answer { 0 };
    std::unique_ptr<QThread> worker(QThread::create(
        [&] { answer = messageBox(nullptr, QStringLiteral("from a worker"), QString(), MB_RETRYCANCEL); }));
    // This thread must keep handling events until the worker is done. If it simply waited, the
    // worker's request would never be served and both threads would stand still.
    worker->start();
    // The UI thread serves the queued box while the worker waits.
    while (!worker->isFinished())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    worker->wait();
    EXPECT_EQ(answer.load(), IDRETRY);
    EXPECT_EQ(responderThread, uiThread);
}

TEST(ExecModal, Responder_SeesTheShownDialogAndItsResult)
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Title"));
    auto *button = new QPushButton(QStringLiteral("&No"), &dialog);
    setControlId(button, 1324);
    // The dialog's result is the id of the button pressed, here 1324.
    QObject::connect(button, &QPushButton::clicked, &dialog, [&] { dialog.done(1324); });
    bool wasVisible = false;
    ModalRequest seen;
    ModalResponderScope scope([&](const ModalRequest &r) {
        seen = r;
        // The dialog must already be shown when the responder is called, so that its controls can
        // be used as on screen.
        wasVisible = r.dialog->isVisible();
        findControl<QPushButton>(r.dialog, 1324)->click();
        // The click has ended the dialog through done(1324), so its result is ready to be passed
        // on.
        return r.dialog->result();
    });
    EXPECT_EQ(execModal(&dialog), 1324);
    EXPECT_TRUE(wasVisible);
    EXPECT_EQ(seen.kind, ModalRequest::Kind::Dialog);
    EXPECT_EQ(seen.dialog, &dialog);
    EXPECT_EQ(seen.caption, QStringLiteral("Title"));
    EXPECT_FALSE(dialog.isVisible());
}

TEST(ExecModal, WithoutResponder_RunsTheModalLoop)
{
    QDialog dialog;
    // Without a responder the dialog runs its own loop, and this timer fires inside it to end it
    // with 7.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
        dialog.done(7);
    });
    EXPECT_EQ(execModal(&dialog), 7);
}

TEST(ControlId, SetFindAndRead)
{
    QWidget root;
    auto *inner = new QWidget(&root);
    auto *box = new QCheckBox(inner);
    auto *label = new QLabel(&root);
    setControlId(box, 4905);
    setControlId(label, 1);
    // The id is kept as the object name in decimal, so giving the widget another object name would
    // lose it.
    EXPECT_EQ(box->objectName(), QStringLiteral("4905"));
    EXPECT_EQ(controlId(box), 4905);
    // A widget that was never given an id answers 0.
    EXPECT_EQ(controlId(inner), 0);
    EXPECT_EQ(findControl(&root, 4905), box); // found at any depth
    EXPECT_EQ(findControl<QCheckBox>(&root, 4905), box);
    EXPECT_EQ(findControl<QPushButton>(&root, 4905), nullptr); // wrong kind
    EXPECT_EQ(findControl<QLabel>(&root, 1), label);
    EXPECT_EQ(findControl(&root, 2), nullptr);
}

// An entry that opens a sub-menu and has a command of its own answers that
// command when clicked; a plain entry answers its own as before.
TEST(MenuTracker, AClickOnASubMenuEntryWithItsOwnCommandChoosesIt)
{
    pf::ui::installMenuTracker();
    // trackPopupMenu() blocks, so the click is prepared beforehand. A timer looks every 10 ms for
    // a visible pop-up and clicks the middle of the given row, counted from 0.
    const auto clickWhenShown = [](int row) {
        auto *poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll, row] {
            auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!popup || !popup->isVisible())
                return;
            // Stopped before the click, so that no later tick clicks again. deleteLater() is used
            // because the timer is still inside its own signal.
            poll->stop();
            poll->deleteLater();
            QTest::mouseClick(
                popup, Qt::LeftButton, {}, popup->actionGeometry(popup->actions()[row]).center());
            // Nothing chosen: the menu goes, and the answer is 0.
            if (QWidget *still = QApplication::activePopupWidget())
                still->close();
        });
        poll->start(10);
    };
    pf::ui::Menu menu;
    auto drawers = std::make_unique<pf::ui::Menu>();
    drawers->append(pf::ui::mf::STRING, 38994, QStringLiteral("Drawer"));
    // The POPUP entry has both a sub-menu, whose ownership passes to the menu here, and the
    // command 34809. Clicking it must answer 34809, neither 0 nor the 38994 inside the sub-menu.
    menu.append(pf::ui::mf::POPUP, 34809, QStringLiteral("Work"), std::move(drawers));
    menu.append(pf::ui::mf::STRING, 34591, QStringLiteral("New Cabinet"));
    clickWhenShown(0);
    EXPECT_EQ(pf::ui::trackPopupMenu(menu, pf::ui::tpm::RETURNCMD, 100, 100, nullptr), 34809u);
    clickWhenShown(1);
    EXPECT_EQ(pf::ui::trackPopupMenu(menu, pf::ui::tpm::RETURNCMD, 100, 100, nullptr), 34591u);
}
