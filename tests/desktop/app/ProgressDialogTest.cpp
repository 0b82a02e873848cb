/*
 * Runs the progress displays through CProgressSink and checks what the caller and the user would
 * see. The first tests put the window, splash and pane through the same calls, and the later ones
 * cover what differs: cancelling, deletion, step texts, painting and layout. Each test builds its
 * own dialogs, so none depends on another's state. The cancel tests rest on the order of the Qt
 * event queue: a click is posted first, and the progress calls that follow decide when it is
 * handled.
 */
#include "tests/support/GTestQt.h"

#include "desktop/app/DlgProgress.h"
#include "desktop/app/DlgProgressPane.h"
#include "platform/ui/ControlId.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

using pf::ui::findControl;

namespace {

QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// An absent label yields a marker instead of an empty string, so a check for an empty line cannot
// pass merely because the control is gone.
QString line(const QWidget *dialog, int id)
{
    const QLabel *label = findControl<QLabel>(dialog, id);
    return label ? label->text() : S("<missing>");
}

QProgressBar *bar(const QWidget *dialog)
{
    return findControl<QProgressBar>(dialog, ProgressDialogBase::ProgressBarId);
}

// One row of the shared checks. Each call of make builds a new dialog that the caller owns; the
// rows pass false for auto delete, so the unique_ptr in the tests is the one that deletes it.
struct Kind
{
    const char *name;
    std::function<ProgressDialogBase *()> make;
};

// Both windows share the sink's arithmetic; each row runs the same checks.
const Kind kKinds[] = {
    { "window", [] { return new CDlgProgress(nullptr, nullptr, false); } },
    { "splash", [] { return new CDlgProgress(nullptr, nullptr, false, CDlgProgress::Form::Splash); } },
    { "pane", [] { return new CDlgProgressPane(nullptr, false); } },
};

} // namespace

TEST(ProgressDialogs, Sink_RangePositionAndResetArithmetic)
{
    for (const Kind &kind : kKinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<ProgressDialogBase> dlg(kind.make());
        CProgressSink &sink = *dlg;
        for (int id : { 1319, 1320, 1321 })
            EXPECT_EQ(line(dlg.get(), id), QString()) << id;

        // Setting the range also moves the position to the lower bound, here 10, not to zero.
        sink.SetRange(10, 50);
        EXPECT_EQ(sink.GetUpper(), 50);
        EXPECT_EQ(dlg->position(), 10);
        EXPECT_EQ(bar(dlg.get())->minimum(), 10);
        EXPECT_EQ(bar(dlg.get())->maximum(), 50);
        EXPECT_EQ(bar(dlg.get())->value(), 10);

        // SetPos answers whether the position changed: 10 to 10 is false, 10 to 35 is true.
        EXPECT_FALSE(sink.SetPos(10)) << "the position it already has";
        EXPECT_TRUE(sink.SetPos(35));
        EXPECT_EQ(bar(dlg.get())->value(), 35);
        // An unchanged position leaves the bar alone, even one moved behind
        // the sink's back.
        bar(dlg.get())->setValue(40);
        EXPECT_FALSE(sink.SetPos(35));
        EXPECT_EQ(bar(dlg.get())->value(), 40);

        sink.SetInfo(S("some info"));
        // Here the sink stands at 35 and the bar at 40; Reset brings both back to the lower bound
        // 10 and empties the info line.
        sink.Reset();
        EXPECT_EQ(dlg->position(), 10);
        EXPECT_EQ(bar(dlg.get())->value(), 10);
        EXPECT_EQ(line(dlg.get(), 1321), QString());

        // QProgressBar shows its busy animation when minimum and maximum are both 0. The bar
        // therefore gets a wider range of its own, while GetUpper still reports the 0 that was
        // asked for.
        sink.SetRange(0, 0);
        EXPECT_EQ(sink.GetUpper(), 0);
        EXPECT_GT(bar(dlg.get())->maximum(), bar(dlg.get())->minimum()) << "no busy indicator";
        EXPECT_EQ(bar(dlg.get())->value(), 0);
    }
}

TEST(ProgressDialogs, Lines_TakeTextsResourceIdsOrNothing)
{
    for (const Kind &kind : kKinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<ProgressDialogBase> dlg(kind.make());
        CProgressSink &sink = *dlg;
        sink.SetOperation(S("Open <b>Desktop</b>"));
        sink.SetAction(52255);
        sink.SetInfo(S("C:/data/file.zrd"));
        EXPECT_EQ(line(dlg.get(), 1319), S("Open <b>Desktop</b>"));
        // text() returns the markup unchanged whatever the format, so only this check proves that
        // the tags are shown literally and not rendered as bold.
        EXPECT_EQ(findControl<QLabel>(dlg.get(), 1319)->textFormat(), Qt::PlainText);
        EXPECT_EQ(line(dlg.get(), 1320), S("Loading Bitmaps..."));
        EXPECT_EQ(line(dlg.get(), 1321), S("C:/data/file.zrd"));
        sink.SetAction(nullptr);
        EXPECT_EQ(line(dlg.get(), 1320), QString());
        // Fills the line again, so that the null QString has something to clear and does not pass
        // on the emptiness left by nullptr.
        sink.SetAction(52255);
        sink.SetAction(QString());
        EXPECT_EQ(line(dlg.get(), 1320), QString());
        // An id without a text, and a number that is no resource id, clear the line.
        sink.SetInfo(51999);
        EXPECT_EQ(line(dlg.get(), 1321), QString());
        sink.SetInfo(S("x"));
        // 0x10000 is 65536, one above the largest 16-bit value.
        sink.SetInfo(0x10000);
        EXPECT_EQ(line(dlg.get(), 1321), QString());
    }
}

TEST(ProgressDialogs, CancelQuestions_AreEachWindowsOwn)
{
    CDlgProgress window(nullptr, nullptr, false);
    CDlgProgressPane pane(nullptr, false);
    EXPECT_EQ(window.GetLoadCancelText(), S("Cancel \"Load Desktop\"?"));
    EXPECT_EQ(window.GetSaveCancelText(), S("Cancel \"Save Desktop\"?"));
    EXPECT_EQ(pane.GetLoadCancelText(), S("Would you like to cancel loading import data?"));
    EXPECT_EQ(pane.GetSaveCancelText(), S("Would you like to cancel saving export data?"));
}

TEST(ProgressDialogs, Window_HasItsCaptionAndNumberedControls)
{
    CDlgProgress dlg(nullptr, nullptr, false);
    EXPECT_EQ(dlg.windowTitle(), S("Velunor Desktop"));
    for (int id : { 1319, 1320, 1321, 1008, 2, 3980, 3981, 3982 })
        EXPECT_NE(findControl(&dlg, id), nullptr) << id;
    CDlgProgressPane pane(nullptr, false);
    EXPECT_EQ(findControl(&pane, 2), nullptr) << "the pane has no Cancel button";
    CDlgProgress splash(nullptr, nullptr, false, CDlgProgress::Form::Splash);
    EXPECT_EQ(findControl(&splash, 2), nullptr);
}

TEST(ProgressDialogs, Cancel_ButtonRecordsOneRequestUntilAskedWithReset)
{
    CDlgProgress dlg(nullptr, nullptr, false);
    dlg.show();
    auto *cancel = findControl<QPushButton>(&dlg, CDlgProgress::CancelButtonId);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), S("Cancel"));
    // Disabled until cancelling is allowed.
    EXPECT_FALSE(cancel->isEnabled());
    // A disabled button emits no click, so no request may be waiting when cancelling is allowed
    // later.
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_FALSE(dlg.IsCancelled(false));

    dlg.EnableCancel(true);
    EXPECT_TRUE(cancel->isEnabled());
    QTest::mouseClick(cancel, Qt::LeftButton);
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible()) << "Cancel only records the request";
    // IsCancelled(false) only looks, while IsCancelled(true) also clears the request. After two
    // clicks the answers are true, true, false: the request is a flag, and a count of two would
    // make the last one true.
    EXPECT_TRUE(dlg.IsCancelled(false));
    EXPECT_TRUE(dlg.IsCancelled(true));
    EXPECT_FALSE(dlg.IsCancelled(true));

    // Escape is a request too, and leaves the window open.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.IsCancelled(true));

    dlg.EnableCancel(false);
    EXPECT_FALSE(cancel->isEnabled());
    // Escape obeys the same permission as the button.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.IsCancelled(true));
}

// The worker runs on the window's thread: each update lets the click
// through, so the worker sees the request at its next step.
TEST(ProgressDialogs, Cancel_ReachesAWorkerOnTheSameThread)
{
    for (bool yield : { true, false }) {
        SCOPED_TRACE(yield ? "yield" : "no yield");
        CDlgProgress dlg(nullptr, nullptr, false);
        dlg.show();
        dlg.EnableCancel(true);
        dlg.SetYield(yield);
        auto *cancel = findControl<QPushButton>(&dlg, CDlgProgress::CancelButtonId);
        // Posted before the work starts, the click runs only when something on this thread
        // processes events.
        QMetaObject::invokeMethod(
            cancel, [cancel] { cancel->click(); }, Qt::QueuedConnection);
        dlg.SetRange(0, 1000);
        int steps = 0;
        // The condition is tested before each step, so a click handled inside SetPos(1) ends the
        // loop with steps at 1. Reading with true also clears the request.
        for (int i = 1; i <= 1000 && !dlg.IsCancelled(true); ++i, ++steps)
            dlg.SetPos(i);
        if (yield) {
            EXPECT_LT(steps, 5) << "the queued click came through at the first update";
        } else {
            EXPECT_EQ(steps, 1000) << "without yield nothing is let through";
            // Delivers the click that is still queued, which shows it was held back and not lost.
            QCoreApplication::processEvents();
            EXPECT_TRUE(dlg.IsCancelled(true));
        }
    }
}

// Past its first moments the work lets events through once a frame; the
// step right after cancelling becomes allowed still lets them through, so a
// cancellable stretch shorter than a frame hears of the user.
TEST(ProgressDialogs, Cancel_TheFirstStepItIsAllowedInLetsTheUserThrough)
{
    CDlgProgress dlg(nullptr, nullptr, false);
    dlg.show();
    dlg.SetRange(0, 1000);
    QElapsedTimer since;
    since.start();
    while (since.elapsed() < 150)
        dlg.SetPos(int(since.elapsed()));
    auto *cancel = findControl<QPushButton>(&dlg, CDlgProgress::CancelButtonId);
    // Steps until a frame's turn has just been taken: the next steps within
    // the frame would let nothing through.
    bool turned = false;
    // This call sits in the queue until a SetPos processes events, so the loop below stops right
    // after such a turn.
    QMetaObject::invokeMethod(
        &dlg, [&] { turned = true; }, Qt::QueuedConnection);
    // The modulo keeps positions within 0 to 999 however long the wait, and makes each step differ
    // from the one before.
    for (int i = 0; !turned; ++i)
        dlg.SetPos(i % 1000);
    // Must precede the queued click being handled, since click() does nothing on a disabled
    // button.
    dlg.EnableCancel(true);
    QMetaObject::invokeMethod(
        cancel, [cancel] { cancel->click(); }, Qt::QueuedConnection);
    dlg.SetPos(1);
    EXPECT_TRUE(dlg.IsCancelled(true)) << "the click came through at the first step";
    dlg.EnableCancel(false);
}

TEST(ProgressDialogs, AutoDelete_GoesWithItsWindowAndClearsTheOwner)
{
    CDlgProgress *owner = nullptr;
    owner = new CDlgProgress(nullptr, &owner, true);
    // Observes the deletion independently of the owner pointer, which the dialog clears through
    // the address it was given.
    QPointer<CDlgProgress> watch(owner);
    owner->show();
    owner->close();
    // No event loop runs here, so deferred deletions have to be sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(owner, nullptr);

    CDlgProgress *kept = nullptr;
    kept = new CDlgProgress(nullptr, &kept, false);
    kept->show();
    kept->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(kept, nullptr) << "without auto delete the creator deletes it";
    delete kept;
    // Destruction clears the owner's pointer without auto delete too.
    EXPECT_EQ(kept, nullptr);
}

TEST(ProgressDialogs, Pane_ShowsEveryStepThroughItsFormat)
{
    struct Row
    {
        const char *format;
        int step;
        QStringList shown;
    };
    // Positions run from 1 to 35, so a step of 10 shows 10, 20 and 30, and a step of 15 shows 15
    // and 30. An empty format gives the bare number, and a step of 0 shows nothing. Only the first
    // %d is replaced, and %% becomes one percent sign.
    const Row rows[] = {
        { "%d", 10, { S("10"), S("20"), S("30") } },
        { "", 10, { S("10"), S("20"), S("30") } },
        { "Item %d of many (100%%)", 15, { S("Item 15 of many (100%)"), S("Item 30 of many (100%)") } },
        // Nothing but the number is taken from the format.
        { "%s %d %d %n", 30, { S("%s 30 %d %n") } },
        { "%d", 0, {} },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.format);
        CDlgProgressPane pane(nullptr, false);
        pane.SetStepText(S(r.format), r.step);
        pane.SetRange(0, 100);
        QStringList shown;
        for (int i = 1; i <= 35; ++i) {
            pane.SetPos(i);
            const QString info = line(&pane, 1321);
            // Collapses repeats, because a text may stay on the line between two steps.
            if (!info.isEmpty() && (shown.isEmpty() || shown.last() != info))
                shown << info;
        }
        EXPECT_EQ(shown, r.shown);
    }
    // The desktop's own window has no steps.
    CDlgProgress dlg(nullptr, nullptr, false);
    dlg.SetStepText(S("%d"), 10);
    dlg.SetRange(0, 100);
    dlg.SetPos(10);
    EXPECT_EQ(line(&dlg, 1321), QString());
}

TEST(ProgressDialogs, Pane_TakesNoInputAndPaintsItsBackground)
{
    QWidget page;
    page.resize(400, 200);
    // The page is the parent and deletes the pane.
    auto *pane = new CDlgProgressPane(&page, false);
    pane->setBackgroundColor(QColor(10, 20, 30));
    pane->resize(300, 120);
    page.show();
    EXPECT_FALSE(pane->isWindow());
    EXPECT_TRUE(pane->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(pane->isEnabled()) << "its lines must not grey out";
    const QImage image = pane->grab().toImage();
    // Samples near the lower left corner, using the image's own height because a grab may be
    // scaled by the device pixel ratio.
    EXPECT_EQ(image.pixelColor(2, image.height() - 2), QColor(10, 20, 30));
}

TEST(ProgressDialogs, Splash_LinesKeep20PixelsFromBothSides)
{
    QWidget splash;
    splash.resize(600, 300);
    auto *dlg = new CDlgProgress(&splash, nullptr, false, CDlgProgress::Form::Splash);
    splash.show();
    // Resized after being shown, so the lines have to follow: 500 less 20 on each side leaves 460.
    dlg->resize(500, 110);
    EXPECT_FALSE(dlg->isWindow());
    for (int id : { 1319, 1320, 1321, 1008 }) {
        const QWidget *w = findControl(dlg, id);
        ASSERT_NE(w, nullptr) << id;
        EXPECT_EQ(w->x(), 20) << id;
        EXPECT_EQ(w->width(), 460) << id;
    }
}
