/*
 * Checks the prompts a program shows its user, with a ModalResponder answering in the user's
 * place. While a ModalResponderScope lives, each request goes to its responder, which can record
 * it, operate the dialog and return the result. Plain message boxes arrive as data alone, while
 * the don't-show and replace prompts arrive with a real QMessageBox to press. Further tests ask
 * from a worker thread and, on request, save pictures of the boxes.
 */
#include "tests/support/GTestQt.h"

#include "platform/ui/MessageBoxPrompts.h"
#include "platform/ui/ModalResponder.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <atomic>

using namespace pf::ui;

namespace {

// Answers the program's boxes as the user would: ticks the don't-show box
// when asked to, then presses the button (NoButton: leaves without one).
ModalResponder pressing(QMessageBox::StandardButton button, bool tick, ModalRequest *seen = nullptr)
{
    // Captures by value, so the responder can outlive this call; the object behind seen must live
    // as long as the responder does.
    return [=](const ModalRequest &r) {
        if (seen)
            *seen = r;
        auto *box = qobject_cast<QMessageBox *>(r.dialog);
        // Requests without a QMessageBox get 0, as there is no button to press.
        if (!box)
            return 0;
        // Ticked before the click, because the click ends the dialog. The check box is found by
        // its object name, so that name must stay the same in the dialog code.
        if (tick)
            box->findChild<QCheckBox *>(QStringLiteral("dontShowAgain"))->setChecked(true);
        // The box must contain the button asked for, since button() returns null for one it lacks.
        if (button == QMessageBox::NoButton)
            box->done(-1);
        else
            box->button(button)->click();
        return box->result();
    };
}

} // namespace

TEST(MessageBoxPrompts, MessageBox_DefaultsFillOwnerAndCaption)
{
    QWidget mainWindow;
    QWidget other;
    // The second argument is a function that supplies the owner, used when a prompt names none of
    // its own.
    MessageBoxPrompts prompts(QStringLiteral("Program Error"), [&] { return &mainWindow; });
    ModalRequest seen;
    // Serves both prompts below, so seen holds the latest request.
    ModalResponderScope scope([&](const ModalRequest &r) {
        seen = r;
        return IDYES;
    });
    EXPECT_TRUE(prompts.askYesNo({ .text = QStringLiteral("Go on?") }));
    EXPECT_EQ(seen.kind, ModalRequest::Kind::MessageBox);
    EXPECT_EQ(seen.parent, &mainWindow);
    EXPECT_EQ(seen.caption, QStringLiteral("Program Error"));
    EXPECT_EQ(seen.text, QStringLiteral("Go on?"));
    EXPECT_EQ(seen.style, MB_YESNO | MB_ICONQUESTION);

    // Caption and owner given with the prompt take the place of the defaults.
    prompts.error({ .text = QStringLiteral("Failed"), .caption = QStringLiteral("Own"), .owner = &other });
    EXPECT_EQ(seen.parent, &other);
    EXPECT_EQ(seen.caption, QStringLiteral("Own"));
    EXPECT_EQ(seen.style, MB_OK | MB_ICONSTOP);
}

TEST(MessageBoxPrompts, DontShow_ReportsTheBoxAfterAButton)
{
    MessageBoxPrompts prompts(QStringLiteral("Warning"));
    // Shared by the four blocks below, and each starts with the value the one before left: true,
    // false, true, and true again at the end.
    bool dontShow = false;
    ModalRequest seen;
    {
        ModalResponderScope scope(pressing(QMessageBox::Yes, true, &seen));
        EXPECT_EQ(
            prompts.askDontShow(
                { .text = QStringLiteral("Delete it?"), .style = MB_YESNO | MB_ICONQUESTION }, &dontShow),
            IDYES);
        EXPECT_TRUE(dontShow);
        // This prompt is a dialog of its own rather than a plain message box, which is why the
        // responder has a box to work on.
        EXPECT_EQ(seen.kind, ModalRequest::Kind::Dialog);
        EXPECT_EQ(seen.caption, QStringLiteral("Warning"));
    }
    {
        ModalResponderScope scope(pressing(QMessageBox::No, false));
        EXPECT_EQ(prompts.askDontShow({ .style = MB_YESNO }, &dontShow), IDNO);
        EXPECT_FALSE(dontShow);
    }
    {
        // An OK-only notice answers OK.
        ModalResponderScope scope(pressing(QMessageBox::Ok, true));
        EXPECT_EQ(prompts.askDontShow({ .style = MB_OK | MB_ICONINFORMATION }, &dontShow), IDOK);
        // The last block needs this true: were its unticked box read back, the value would turn
        // false there.
        EXPECT_TRUE(dontShow);
    }
    {
        // Closed without a button: Cancel, and the box is not read back.
        ModalResponderScope scope(pressing(QMessageBox::NoButton, false));
        EXPECT_EQ(prompts.askDontShow({ .style = MB_YESNO }, &dontShow), IDCANCEL);
        EXPECT_TRUE(dontShow);
    }
}

TEST(MessageBoxPrompts, Replace_EachButtonItsAnswer)
{
    MessageBoxPrompts prompts;
    // The last row closes the box without a button, which must count as Cancel so that nothing is
    // replaced by accident.
    const std::pair<QMessageBox::StandardButton, pf::ReplaceAnswer> rows[] = {
        { QMessageBox::Yes, pf::ReplaceAnswer::Yes },
        { QMessageBox::YesToAll, pf::ReplaceAnswer::YesToAll },
        { QMessageBox::No, pf::ReplaceAnswer::No },
        { QMessageBox::NoToAll, pf::ReplaceAnswer::NoToAll },
        { QMessageBox::Cancel, pf::ReplaceAnswer::Cancel },
        { QMessageBox::NoButton, pf::ReplaceAnswer::Cancel },
    };
    for (const auto &[button, answer] : rows) {
        // A new scope per row, gone before the next button's responder is installed.
        ModalResponderScope scope(pressing(button, false));
        EXPECT_EQ(prompts.askReplace({ .path = QStringLiteral("/tmp/a.txt") }), answer) << int(button);
    }
}

TEST(MessageBoxPrompts, FromWorker_AsksOnTheUiThread)
{
    MessageBoxPrompts prompts;
    QThread *uiThread = QThread::currentThread();
    QThread *askedOn = nullptr;
    // Notes the thread it runs on, then passes the request to the usual responder.
    ModalResponderScope scope([&](const ModalRequest &r) {
        askedOn = QThread::currentThread();
        return pressing(QMessageBox::NoToAll, false)(r);
    });
    // Atomic: the worker writes it and the test reads it after QThread::wait,
    // whose hand-over is inside Qt where the thread sanitizer cannot see it.
    std::atomic<pf::ReplaceAnswer> answer = pf::ReplaceAnswer::Yes;
    // The worker starts from Yes in answer, so NoToAll at the end proves that the reply came back
    // across the threads.
    std::unique_ptr<QThread> worker(
        QThread::create([&] { answer = prompts.askReplace({ .path = QStringLiteral("/tmp/b") }); }));
    worker->start();
    // The UI thread serves the queued question while the worker waits.
    EXPECT_TRUE(QTest::qWaitFor([&] { return worker->isFinished(); }, 10000));
    // Comes after qWaitFor, which keeps handling events. Calling wait first would block this
    // thread, and the question queued for it could not be answered.
    worker->wait();
    EXPECT_EQ(answer.load(), pf::ReplaceAnswer::NoToAll);
    EXPECT_EQ(askedOn, uiThread);
}

// VR_PROMPT_SHOTS=<folder> keeps the don't-show and the replace boxes as
// pictures (run under a display to look at them).
TEST(MessageBoxPrompts, Shots_DontShowAndReplaceBoxes)
{
    // Without the variable the test is skipped, so an ordinary run writes no files.
    const QString folder = qEnvironmentVariable("VR_PROMPT_SHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "VR_PROMPT_SHOTS not set";
    MessageBoxPrompts prompts(QStringLiteral("Velunor Desktop"), [] { return nullptr; });
    int shot = 0;
    ModalResponderScope scope([&](const ModalRequest &r) {
        auto *box = qobject_cast<QMessageBox *>(r.dialog);
        if (!box)
            return 0;
        // Shown and exposed before the grab, so the picture is taken of a box that is really on
        // screen. The files are numbered in the order of the prompts, prompt-1.png and
        // prompt-2.png.
        box->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
        box->grab().save(QStringLiteral("%1/prompt-%2.png").arg(folder).arg(++shot));
        // Leaves without a button, which ends the prompt as Cancel.
        box->done(-1);
        return box->result();
    });
    bool dontShow = false;
    prompts.askDontShow(
        { .text = QStringLiteral("Remove the page tab \"Notes\"?"), .style = MB_YESNO | MB_ICONQUESTION },
        &dontShow);
    prompts.askReplace(
        { .text = QStringLiteral("The file \"/home/user/notes.txt\" already exists.\nReplace it?") });
    // Both prompts must have reached the responder with a box; a request without one returns early
    // and is not counted.
    EXPECT_EQ(shot, 2);
}
