/*
 * Runs the three message dialogs through DoModal with a modal responder in the user's place, then
 * checks what they showed, what they answered and how they sized themselves. Most tests go through
 * run(): its responder takes a snapshot() while the dialog is up, performs an Act on it and hands
 * back the dialog's result. Tables of rows cover icon, title, buttons and the do-not-show box;
 * fit() supplies the measurements for the layout tests. The last part plays a caller that keeps
 * the box's answer in the profile, so its test clears the stored entry before each row.
 */
#include "tests/support/GTestQt.h"

#include "desktop/controls/DlgMessageDontShow.h"
#include "desktop/controls/DlgWarningNotice.h"
#include "desktop/controls/DlgWarningQuestion.h"
#include "platform/registry/Profile.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>

using pf::ui::findControl;
using Icon = MessageDialogBase::Icon;

namespace {

// What the dialog showed while it was up.
struct Shown
{
    QString title;
    // Stays empty when the picture shown equals none of the four known ones.
    std::optional<Icon> icon;
    bool checkVisible = false;
    bool yesVisible = false;
    // Also false for a dialog that has no No button at all.
    bool noVisible = false;
    QString yesText;
    int defaultId = 0; // the visible default button
    // 0 when no widget has the focus.
    int focusId = 0;
    int height = 0;
    int textHeight = 0;
    int buttonTop = 0;
    int yesLeft = 0;
    // The OK-only check compares this with yesLeft, so it is read even while No is hidden; 0 if
    // there is no No.
    int noLeft = 0; // in the template
};

// The Tick acts flip the box, so on a box that the caller preset to ticked they clear it.
enum class Act { Enter, Escape, Close, ClickYes, ClickNo, TickThenNo, TickThenYes, TickThenEscape };

// Call this only while the dialog is up: once it has ended, isVisible() is false for its children
// and every visibility field would read false.
Shown snapshot(MessageDialogBase *d)
{
    Shown s;
    s.title = d->windowTitle();
    // The dialog is not asked for its icon kind; the picture in the label is compared, as an
    // image, with the dialog's own picture for each kind.
    const QImage icon = findControl<QLabel>(d, MessageDialogBase::IDC_ICON)->pixmap().toImage();
    for (Icon i : { Icon::Stop, Icon::Exclamation, Icon::Question, Icon::Information }) {
        if (d->iconPixmap(i).toImage() == icon)
            s.icon = i;
    }
    auto *check = findControl<QCheckBox>(d, MessageDialogBase::IDC_DONT_SHOW);
    auto *yes = findControl<QPushButton>(d, MessageDialogBase::IDOK);
    // May be null, since the notice has no such button; the uses below check for it.
    auto *no = findControl<QPushButton>(d, MessageDialogBase::IDC_NO);
    s.checkVisible = check->isVisible();
    s.yesVisible = yes->isVisible();
    s.noVisible = no && no->isVisible();
    s.yesText = yes->text();
    // A hidden button can still carry the default flag, so both conditions are needed.
    for (QPushButton *b : d->findChildren<QPushButton *>()) {
        if (b->isVisible() && b->isDefault())
            s.defaultId = pf::ui::controlId(b);
    }
    s.focusId = d->focusWidget() ? pf::ui::controlId(d->focusWidget()) : 0;
    s.height = d->height();
    s.textHeight = findControl<QLabel>(d, MessageDialogBase::IDC_MESSAGE)->height();
    s.buttonTop = yes->y();
    s.yesLeft = yes->x();
    s.noLeft = no ? no->x() : 0;
    return s;
}

// Performs one user action, which has to end the dialog; run() checks that it did.
void act(MessageDialogBase *d, Act a)
{
    auto *check = findControl<QCheckBox>(d, MessageDialogBase::IDC_DONT_SHOW);
    // Keys go to the focused child as real typing does, and one that the child ignores travels up
    // to the dialog. The dialog gets the key directly only when nothing has the focus.
    auto key = [d](Qt::Key k) { QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, k); };
    switch (a) {
    case Act::Enter:
        key(Qt::Key_Return);
        break;
    case Act::Escape:
        key(Qt::Key_Escape);
        break;
    case Act::Close:
        // Stands for the title bar's close box; the rows expect the same answer as for Escape.
        d->close();
        break;
    case Act::ClickYes:
        QTest::mouseClick(findControl<QPushButton>(d, MessageDialogBase::IDOK), Qt::LeftButton);
        break;
    case Act::ClickNo:
        QTest::mouseClick(findControl<QPushButton>(d, MessageDialogBase::IDC_NO), Qt::LeftButton);
        break;
    case Act::TickThenNo:
        check->toggle();
        QTest::mouseClick(findControl<QPushButton>(d, MessageDialogBase::IDC_NO), Qt::LeftButton);
        break;
    case Act::TickThenYes:
        check->toggle();
        QTest::mouseClick(findControl<QPushButton>(d, MessageDialogBase::IDOK), Qt::LeftButton);
        break;
    case Act::TickThenEscape:
        check->toggle();
        key(Qt::Key_Escape);
        break;
    }
}

// Runs the dialog through the modal hook: records what it shows, then acts.
int run(MessageDialogBase &d, Act a, Shown *shown = nullptr)
{
    // The checks sit inside the responder, so a DoModal that never called it would pass unnoticed
    // without this flag.
    bool reached = false;
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
        EXPECT_EQ(r.dialog, &d);
        reached = true;
        // Must come before act(), which ends the dialog and hides its controls.
        if (shown)
            *shown = snapshot(&d);
        act(&d, a);
        // If the dialog were still up, the result returned next would not be an answer.
        EXPECT_FALSE(d.isVisible()) << "the dialog did not end";
        return d.result();
    });
    const int result = d.DoModal();
    EXPECT_TRUE(reached);
    return result;
}

// The layout tests rely on this fitting on one line of the message label.
const QString kShort = QStringLiteral("One line.");

// Builds 40 copies of a 66-character sentence, 2640 characters in all. The wrapped text has to be
// taller than the template's 17 lines, or the dialog would not grow as the long-message test
// expects.
QString longMessage()
{
    QString s;
    for (int i = 0; i < 40; ++i)
        s += QStringLiteral("This sentence is repeated to fill many lines of the message text. ");
    return s;
}

} // namespace

// The edge cases of the three dialogs, one row each.
struct DialogRow
{
    const char *name;
    // A factory and not a dialog, because the table is built when the tests are registered and its
    // rows are copied, while widgets cannot be copied and each test needs a fresh one.
    std::function<std::unique_ptr<MessageDialogBase>()> make;
    Act act;
    // The id that DoModal returns after the act.
    int result;
    QString title;
    Icon icon;
    bool check;
    bool no; // No is shown
    QString yesText;
    // Expected both as the visible default button and as the focused control.
    int defaultId;
};

// Lets GoogleTest print the row's name in failures instead of its bytes. It is found through the
// argument's type, so it has to stay in the same namespace as DialogRow.
void PrintTo(const DialogRow &row, std::ostream *os)
{
    *os << row.name;
}

class MessageDialogs : public ::testing::TestWithParam<DialogRow>
{
};

TEST_P(MessageDialogs, ShowAndAnswer)
{
    const DialogRow &row = GetParam();
    std::unique_ptr<MessageDialogBase> d = row.make();
    Shown s;
    EXPECT_EQ(run(*d, row.act, &s), row.result);
    EXPECT_EQ(s.title, row.title);
    // Stops the test here, because the next line dereferences the optional.
    ASSERT_TRUE(s.icon.has_value()) << "no known icon shown";
    EXPECT_EQ(*s.icon, row.icon);
    EXPECT_EQ(s.checkVisible, row.check);
    EXPECT_TRUE(s.yesVisible);
    EXPECT_EQ(s.noVisible, row.no);
    EXPECT_EQ(s.yesText, row.yesText);
    EXPECT_EQ(s.defaultId, row.defaultId);
    // The default button is the one with the focus.
    EXPECT_EQ(s.focusId, row.defaultId);
    // With No hidden, OK moves to where No stands in the template. The notice is left out by its
    // text: it says "&OK" and has no No to compare with.
    if (!row.no && row.yesText == QStringLiteral("OK")) {
        EXPECT_EQ(s.yesLeft, s.noLeft) << "OK must stand in No's place";
    }
}

namespace {

// Rows name the dialog type D, which cannot be deduced, and pass a function that sets its options.
// Each call of the returned factory builds a new dialog, gives it a message, applies the options
// and returns it as the base type, so one test body serves all three classes.
template <class D, class F> std::function<std::unique_ptr<MessageDialogBase>()> make(F setUp)
{
    return [setUp] {
        auto d = std::make_unique<D>();
        d->m_strMessage = QStringLiteral("Something happened.");
        setUp(*d);
        return std::unique_ptr<MessageDialogBase>(std::move(d));
    };
}

const QString kWarning = QStringLiteral("Velunor Desktop Warning");
const QString kError = QStringLiteral("Velunor Desktop Error!");
const QString kOk = QStringLiteral("OK");
const QString kYes = QStringLiteral("&Yes");
// Yes and OK are the same button under two texts, so a click on Yes is also answered with kIdOk.
constexpr int kIdOk = MessageDialogBase::IDOK;
constexpr int kIdNo = MessageDialogBase::IDC_NO;
constexpr int kIdCancel = MessageDialogBase::IDCANCEL;

// Takes any of the dialog classes and changes nothing, so these rows show how a dialog looks when
// SetOptions was never called.
auto noOptions = [](auto &) {};

} // namespace

// In the CDlgWarningQuestion rows, any SetOptions call leaves only OK; its first flag hides the
// box and its second picks the stop icon with the error title. For CDlgMessageDontShow the low
// byte of the kind picks the icon (0 information, 1 stop, 2 exclamation, 3 question), so 0x102
// shows the same as 2. A negative kind asks with Yes and No, and No is then the default. The
// second argument hides the box unless it is false.
INSTANTIATE_TEST_SUITE_P(Rows, MessageDialogs,
    ::testing::Values(
        DialogRow { "QuestionError_EnterIsOk",
            make<CDlgWarningQuestion>([](CDlgWarningQuestion &d) { d.SetOptions(true, true, 0); }),
            Act::Enter, kIdOk, kError, Icon::Stop, false, false, kOk, kIdOk },
        DialogRow { "QuestionPlain_EnterIsNo", make<CDlgWarningQuestion>(noOptions), Act::Enter, kIdNo,
            kWarning, Icon::Question, true, true, kYes, kIdNo },
        DialogRow { "QuestionPlain_ClickYes", make<CDlgWarningQuestion>(noOptions), Act::ClickYes, kIdOk,
            kWarning, Icon::Question, true, true, kYes, kIdNo },
        DialogRow { "QuestionPlain_Escape", make<CDlgWarningQuestion>(noOptions), Act::Escape, kIdCancel,
            kWarning, Icon::Question, true, true, kYes, kIdNo },
        DialogRow { "QuestionPlain_CloseBox", make<CDlgWarningQuestion>(noOptions), Act::Close, kIdCancel,
            kWarning, Icon::Question, true, true, kYes, kIdNo },
        DialogRow { "QuestionOkOnlyWithBox",
            make<CDlgWarningQuestion>([](CDlgWarningQuestion &d) { d.SetOptions(false, false, 0); }),
            Act::Enter, kIdOk, kWarning, Icon::Exclamation, true, false, kOk, kIdOk },
        DialogRow { "QuestionTitleText", make<CDlgWarningQuestion>([](CDlgWarningQuestion &d) {
                       // The title may be a text instead of a string id, and it wins over the
                       // error title that the same two flags give in the first row.
                       d.SetOptions(true, true, QStringLiteral("Own title"));
                   }),
            Act::Enter, kIdOk, QStringLiteral("Own title"), Icon::Stop, false, false, kOk, kIdOk },
        DialogRow { "QuestionTitleId",
            make<CDlgWarningQuestion>([](CDlgWarningQuestion &d) { d.SetOptions(true, false, 54901); }),
            Act::Enter, kIdOk, QStringLiteral("Velunor Desktop Warning!"), Icon::Exclamation, false, false,
            kOk, kIdOk },
        DialogRow { "DontShowKind2_Warning",
            make<CDlgMessageDontShow>([](CDlgMessageDontShow &d) { d.SetOptions(2, true, 0); }), Act::Enter,
            kIdOk, kWarning, Icon::Exclamation, false, false, kOk, kIdOk },
        DialogRow { "DontShowNegativeKind3_Question", make<CDlgMessageDontShow>([](CDlgMessageDontShow &d) {
                       // The top bit makes the kind negative and so asks Yes or No, the low byte 3
                       // picks the question icon, and false keeps the box visible. The literal is
                       // unsigned because it does not fit a signed 32-bit integer.
                       d.SetOptions(pf::i32(0x80000003u), false, 0);
                   }),
            Act::Enter, kIdNo, kWarning, Icon::Question, true, true, kYes, kIdNo },
        DialogRow { "DontShowNegativeKind0_InformationQuestion",
            make<CDlgMessageDontShow>([](CDlgMessageDontShow &d) { d.SetOptions(pf::i32(0x80000000u)); }),
            Act::ClickYes, kIdOk, kWarning, Icon::Information, false, true, kYes, kIdNo },
        DialogRow { "DontShowKind1_ErrorTitle",
            make<CDlgMessageDontShow>([](CDlgMessageDontShow &d) { d.SetOptions(1); }), Act::Enter, kIdOk,
            kError, Icon::Stop, false, false, kOk, kIdOk },
        DialogRow { "DontShowKind1_GivenTitle",
            make<CDlgMessageDontShow>([](CDlgMessageDontShow &d) { d.SetOptions(1, true, 54901); }),
            Act::Enter, kIdOk, QStringLiteral("Velunor Desktop Warning!"), Icon::Stop, false, false, kOk,
            kIdOk },
        // Only kind exactly 1 takes the error title; a question with the stop icon keeps the template's.
        DialogRow { "DontShowNegativeKind1_NoErrorTitle",
            make<CDlgMessageDontShow>([](CDlgMessageDontShow &d) { d.SetOptions(pf::i32(0x80000001u)); }),
            Act::Escape, kIdCancel, kWarning, Icon::Stop, false, true, kYes, kIdNo },
        DialogRow { "DontShowKind0x101_LowByteOnly",
            make<CDlgMessageDontShow>([](CDlgMessageDontShow &d) { d.SetOptions(0x102); }), Act::Enter, kIdOk,
            kWarning, Icon::Exclamation, false, false, kOk, kIdOk },
        DialogRow { "DontShowDefault_Information", make<CDlgMessageDontShow>(noOptions), Act::Enter, kIdOk,
            kWarning, Icon::Information, false, false, kOk, kIdOk },
        DialogRow { "Notice_Enter", make<CDlgWarningNotice>(noOptions), Act::Enter, kIdOk, kWarning,
            Icon::Exclamation, true, false, QStringLiteral("&OK"), kIdOk },
        DialogRow { "Notice_Escape", make<CDlgWarningNotice>(noOptions), Act::Escape, kIdCancel, kWarning,
            Icon::Exclamation, true, false, QStringLiteral("&OK"), kIdOk }),
    [](const auto &info) { return std::string(info.param.name); });

// The box is read back on Yes/OK and No, and left as the caller set it on
// Escape and the close box.
struct BoxRow
{
    const char *name;
    // What the caller puts in m_bDontShow before the dialog runs. In UntickThenEscape it is true,
    // the toggle clears the box, and the value must still be true afterwards because Escape reads
    // nothing back.
    bool initial;
    Act act;
    int result;
    bool after;
};

void PrintTo(const BoxRow &row, std::ostream *os)
{
    *os << row.name;
}

class DontShowBox : public ::testing::TestWithParam<BoxRow>
{
};

TEST_P(DontShowBox, ReadBackOnlyWhenAnswered)
{
    const BoxRow &row = GetParam();
    // Each row is run against all three dialog classes, since each must keep the same contract for
    // the box.
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        std::unique_ptr<MessageDialogBase> d;
        if (kind == 0) {
            // Needs no options: as built it already shows Yes, No and the box.
            d = std::make_unique<CDlgWarningQuestion>();
        } else if (kind == 1) {
            auto m = std::make_unique<CDlgMessageDontShow>();
            // Both arguments matter: the negative kind brings the No button that TickThenNo
            // clicks, and false shows the box, which is hidden by default.
            m->SetOptions(pf::i32(0x80000003u), false);
            d = std::move(m);
        } else {
            if (row.act == Act::TickThenNo)
                continue; // the notice has no No
            d = std::make_unique<CDlgWarningNotice>();
        }
        d->m_strMessage = kShort;
        // Input and output in one: it sets the box before DoModal and is compared with the
        // expected value after it.
        d->m_bDontShow = row.initial;
        Shown s;
        EXPECT_EQ(run(*d, row.act, &s), row.result);
        EXPECT_EQ(d->m_bDontShow, row.after);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, DontShowBox,
    ::testing::Values(BoxRow { "TickThenNo", false, Act::TickThenNo, kIdNo, true },
        BoxRow { "TickThenYes", false, Act::TickThenYes, kIdOk, true },
        BoxRow { "UntickThenEscape", true, Act::TickThenEscape, kIdCancel, true },
        BoxRow { "TickThenEscape", false, Act::TickThenEscape, kIdCancel, false },
        BoxRow { "CloseKeepsCallerValue", true, Act::Close, kIdCancel, true }),
    [](const auto &info) { return std::string(info.param.name); });

// Text fitting: the text control takes the message's height, at least two
// lines of the sample "Test", plus 2; the dialog and its buttons follow.
namespace {

struct Fitted
{
    // The dialog's height before DoModal, when it has not yet been fitted to the message.
    int templateHeight;
    Shown shown;
};

Fitted fit(const QString &message, bool hideCheck)
{
    CDlgWarningQuestion d;
    d.m_strMessage = message;
    // This also turns the question into an OK-only warning. The check box test compares just
    // heights and tops, so the missing No button plays no part in it.
    if (hideCheck)
        d.SetOptions(true, false, 0);
    // The template height has to be taken here, before run() fits the dialog; the snapshot is
    // filled in through the pointer.
    Fitted f { d.height(), {} };
    run(d, Act::Escape, &f.shown);
    return f;
}

// Measures the text on its own, wrapped to the label's width in the dialog's font, as an
// independent value to hold the dialog's fitting against. The rectangle's height of 1 << 20 is
// more than any text here needs, so only the width limits it.
int sampleHeight(const QWidget &w, const QString &text)
{
    auto *label = findControl<QLabel>(&w, MessageDialogBase::IDC_MESSAGE);
    return QFontMetrics(w.font())
        .boundingRect(
            QRect(0, 0, label->width(), 1 << 20), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text)
        .height();
}

} // namespace

TEST(MessageDialogLayout, OneLineMessage_TextIsTwoSampleLinesAndDialogShrinks)
{
    // Never run, so its font and label width are those of the untouched template.
    CDlgWarningQuestion probe;
    const int sample = sampleHeight(probe, QStringLiteral("Test"));
    // If the short message wrapped, its own height could exceed one sample line and the two-line
    // minimum would no longer be what is tested.
    ASSERT_EQ(sampleHeight(probe, kShort), sample) << "the short message must fit on one line";
    const Fitted f = fit(kShort, false);
    EXPECT_EQ(f.shown.textHeight, 2 * sample + 2);
    // 17 template lines down to two: the dialog shrinks by the same amount.
    const int templateText = 17 * QFontMetrics(probe.font()).lineSpacing();
    // With 16 for both the sample height and the line spacing, the text gets 2 * 16 + 2 = 34, the
    // template had 17 * 16 = 272, and the dialog changes by -238.
    EXPECT_EQ(f.shown.height - f.templateHeight, 2 * sample + 2 - templateText);
}

TEST(MessageDialogLayout, LongMessage_EnlargesDialogAndMovesButtonsDown)
{
    const QString text = longMessage();
    CDlgWarningQuestion probe;
    const int needed = sampleHeight(probe, text);
    const Fitted small = fit(kShort, false);
    const Fitted large = fit(text, false);
    EXPECT_EQ(large.shown.textHeight, needed + 2);
    EXPECT_GT(large.shown.height, large.templateHeight);
    // Both dialogs start from the same template, so the whole difference in text height must
    // reappear in the dialog's height and in the buttons' position. With texts of 290 and 34, both
    // differences are 256.
    const int more = large.shown.textHeight - small.shown.textHeight;
    EXPECT_EQ(large.shown.height - small.shown.height, more);
    EXPECT_EQ(large.shown.buttonTop - small.shown.buttonTop, more);
}

TEST(MessageDialogLayout, HiddenCheckBox_ShrinksBy26)
{
    // Tried with a dialog that shrinks and one that grows, because the 26 must not depend on the
    // message.
    for (const QString &text : { kShort, longMessage() }) {
        const Fitted shown = fit(text, false);
        const Fitted hidden = fit(text, true);
        EXPECT_TRUE(shown.shown.checkVisible);
        EXPECT_FALSE(hidden.shown.checkVisible);
        EXPECT_EQ(shown.shown.height - hidden.shown.height, 26);
        EXPECT_EQ(shown.shown.buttonTop - hidden.shown.buttonTop, 26);
        EXPECT_EQ(shown.shown.textHeight, hidden.shown.textHeight);
    }
}

TEST(MessageDialogLayout, MessageIsShownAsPlainText)
{
    CDlgWarningQuestion d;
    // The tag would vanish if the label took the message for rich text, which QLabel's default
    // format does when a text looks like markup.
    d.m_strMessage = QStringLiteral("<b>File</b> & more\nsecond");
    QString shownText;
    // Uses its own responder instead of run(), since a Shown does not hold the message text.
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
        shownText = findControl<QLabel>(r.dialog, MessageDialogBase::IDC_MESSAGE)->text();
        r.dialog->reject();
        return r.dialog->result();
    });
    EXPECT_EQ(d.DoModal(), kIdCancel);
    EXPECT_EQ(shownText, d.m_strMessage);
    EXPECT_EQ(findControl<QLabel>(&d, MessageDialogBase::IDC_MESSAGE)->textFormat(), Qt::PlainText);
}

TEST(MessageDialogLayout, SecondDoModal_StartsFromTheTemplate)
{
    // A second run that fitted the already fitted dialog would shrink it again and shift OK once
    // more. These options hide the box and move OK, so each kind of change has to be undone.
    CDlgWarningQuestion d;
    d.m_strMessage = kShort;
    d.SetOptions(true, true, 0);
    Shown first, second;
    run(d, Act::Enter, &first);
    run(d, Act::Enter, &second);
    EXPECT_EQ(first.height, second.height);
    EXPECT_EQ(first.buttonTop, second.buttonTop);
    EXPECT_EQ(first.yesLeft, second.yesLeft);
}

// The do-not-show-again contract as a caller keeps it: the toolbar-language
// notice (54464) with its show flag in the profile, "Settings" /
// "Check TB Language" (1 = show, default 1), written when the box changed it.
namespace {

const QString kSection = QStringLiteral("Settings");
const QString kEntry = QStringLiteral("Check TB Language");

// Answers whether the notice was shown.
bool checkToolbarLanguage(Act a, QString *text = nullptr)
{
    pf::Profile &profile = pf::Profile::program();
    // A missing entry reads as 1, so the notice is shown until someone turns it off.
    const bool show = profile.GetProfileInt(kSection, kEntry, 1) != 0;
    if (!show)
        return false;
    CDlgWarningQuestion d;
    d.m_strMessage = pf::loadString(54464);
    // Keeps the box and leaves only OK, as the checks after the run expect.
    d.SetOptions(false, false, 0);
    d.m_bDontShow = false;
    Shown s;
    // The answer itself is ignored: Escape and the close box leave m_bDontShow alone, so the box's
    // value tells all that is needed.
    run(d, a, &s);
    EXPECT_TRUE(s.checkVisible);
    EXPECT_FALSE(s.noVisible);
    if (text)
        *text = findControl<QLabel>(&d, MessageDialogBase::IDC_MESSAGE)->text();
    // The flag and the box have opposite senses: a ticked box means 0 in the profile. Since show
    // is true by this point, a write happens only when the box ended ticked, and an untouched
    // missing entry stays missing.
    const bool newShow = !d.m_bDontShow;
    if (newShow != show) {
        EXPECT_TRUE(profile.WriteProfileInt(kSection, kEntry, newShow ? 1 : 0));
    }
    return true;
}

} // namespace

TEST(DontShowAgain, ProfileFlag_FollowsTheBox)
{
    struct Row
    {
        const char *name;
        Act act;
        int stored; // the profile value afterwards; -1 = not written
        bool shownAgain;
    };
    const Row rows[] = {
        { "tick and OK silences", Act::TickThenYes, 0, false },
        { "OK without tick keeps showing", Act::Enter, -1, true },
        { "tick and Escape keeps showing", Act::TickThenEscape, -1, true },
        { "tick and close box keeps showing", Act::Close, -1, true },
    };
    pf::Profile &profile = pf::Profile::program();
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // Each row must start without an entry, otherwise the row before it would decide whether
        // the notice appears.
        ASSERT_TRUE(profile.deleteEntry(kSection, kEntry));
        QString text;
        EXPECT_TRUE(checkToolbarLanguage(r.act, &text)); // missing value: shown
        EXPECT_TRUE(
            text.startsWith(QStringLiteral("Toolbars and menus in this desktop were probably created")));
        EXPECT_TRUE(text.endsWith(QStringLiteral("the button \"Reset Command Text to Program Language\".")));
        // The default of -1 is never written by the caller above, so reading it back proves that
        // no entry was stored.
        EXPECT_EQ(profile.GetProfileInt(kSection, kEntry, -1), r.stored);
        // Enter without a tick writes nothing, so this second call only reveals whether the first
        // one silenced the notice.
        EXPECT_EQ(checkToolbarLanguage(Act::Enter), r.shownAgain);
    }
    // A flag set to 0 elsewhere (the options pages) silences it too; 1 shows it again.
    ASSERT_TRUE(profile.WriteProfileInt(kSection, kEntry, 0));
    EXPECT_FALSE(checkToolbarLanguage(Act::Enter));
    ASSERT_TRUE(profile.WriteProfileInt(kSection, kEntry, 1));
    EXPECT_TRUE(checkToolbarLanguage(Act::Enter));
}
