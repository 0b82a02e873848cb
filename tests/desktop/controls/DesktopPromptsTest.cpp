/*
 * Runs the desktop's prompts without a user and checks which dialog appears and how its outcome is
 * translated. A ModalResponderScope lambda receives the modal request, inspects or clicks the
 * dialog, and returns the result that the waiting prompt call gets. What the lambda sees is mostly
 * copied to locals and compared after the call returns. The table covers the message forms by
 * dialog id and style, and separate tests cover the plain error box and the replace question.
 */
#include "tests/support/GTestQt.h"

#include "desktop/controls/DesktopPrompts.h"
#include "desktop/controls/DlgMessageDontShow.h"
#include "desktop/controls/DlgWarningNotice.h"
#include "desktop/controls/DlgWarningQuestion.h"
#include "desktop/controls/SmallPrompts.h"
#include "desktop/objects/MessageDialogs.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using namespace pf::ui;

namespace {

// A prompt, how the user answers the dialog it shows, and what comes back.
struct PromptRow
{
    const char *name;
    int dialogId;
    unsigned style;
    bool withBox; // askDontShow, else messageBox
    int press; // the dialog's button (1, 1324) or 0 for Escape
    bool tick;
    const char *dialogClass; // the program's dialog shown
    bool checkShown;
    bool noShown;
    int answer;
    bool dontShowAfter;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its
// bytes.
void PrintTo(const PromptRow &row, std::ostream *os)
{
    *os << row.name;
}

class DesktopPromptForms : public ::testing::TestWithParam<PromptRow>
{
};

} // namespace

TEST_P(DesktopPromptForms, ShowsTheNamedDialogAndMapsItsAnswer)
{
    const PromptRow &row = GetParam();
    QWidget owner;
    CDesktopPrompts prompts([&] { return &owner; });
    QString shownClass;
    bool checkShown = false;
    bool noShown = false;
    QWidget *parent = nullptr;
    ModalResponderScope scope([&](const ModalRequest &r) {
        auto *dialog = dynamic_cast<MessageDialogBase *>(r.dialog);
        // A request that is no message dialog is answered with 0 and leaves shownClass empty, so
        // the class check below fails.
        if (!dialog)
            return 0;
        if (dynamic_cast<CDlgWarningQuestion *>(dialog))
            shownClass = QStringLiteral("CDlgWarningQuestion");
        else if (dynamic_cast<CDlgWarningNotice *>(dialog))
            shownClass = QStringLiteral("CDlgWarningNotice");
        else if (dynamic_cast<CDlgMessageDontShow *>(dialog))
            shownClass = QStringLiteral("CDlgMessageDontShow");
        parent = dialog->parentWidget();
        auto *check = findControl<QCheckBox>(dialog, MessageDialogBase::IDC_DONT_SHOW);
        // Visibility is read while the dialog is up, as isVisible() is false for children of a
        // hidden window.
        checkShown = check->isVisible();
        auto *no = findControl<QPushButton>(dialog, MessageDialogBase::IDC_NO);
        // A null pointer counts as not shown, so a form may lack the No button. The check box must
        // exist in every form used here, even where it is hidden.
        noShown = no && no->isVisible();
        // Ticked before the press, because the press ends the dialog.
        if (row.tick)
            check->setChecked(true);
        // Button 1 is the affirmative one and ends as IDYES or IDOK, depending on the style; 0
        // takes the Escape path. The cast reaches QDialog's public reject(), and the virtual call
        // still runs any override.
        if (row.press)
            findControl<QPushButton>(dialog, row.press)->click();
        else
            static_cast<QDialog *>(dialog)->reject();
        return dialog->result();
    });
    const pf::UserPrompt prompt {
        .text = QStringLiteral("Go on?"), .style = row.style, .dialogId = row.dialogId
    };
    // messageBox() takes no flag, so for its rows this stays false.
    bool dontShow = false;
    const int answer = row.withBox ? prompts.askDontShow(prompt, &dontShow) : prompts.messageBox(prompt);
    EXPECT_EQ(shownClass, QString::fromLatin1(row.dialogClass));
    EXPECT_EQ(parent, &owner);
    EXPECT_EQ(checkShown, row.checkShown);
    EXPECT_EQ(noShown, row.noShown);
    EXPECT_EQ(answer, row.answer);
    EXPECT_EQ(dontShow, row.dontShowAfter);
}

// The tick is returned with No as well as with Yes: MessageDontShow_YesNo presses 1324 with the
// box ticked and expects IDNO and true. Question_EscapeLeavesTheBox ticks it too but rejects the
// dialog, so it expects IDCANCEL and false.
INSTANTIATE_TEST_SUITE_P(Rows, DesktopPromptForms,
    ::testing::Values(
        PromptRow { "Question_YesTicked", messagedialog::WarningQuestion, MB_YESNO | MB_ICONQUESTION, true, 1,
            true, "CDlgWarningQuestion", true, true, IDYES, true },
        PromptRow { "Question_No", messagedialog::WarningQuestion, MB_YESNO, true, 1324, false,
            "CDlgWarningQuestion", true, true, IDNO, false },
        // Escape: Cancel, and the ticked box is not read back.
        PromptRow { "Question_EscapeLeavesTheBox", messagedialog::WarningQuestion, MB_YESNO, true, 0, true,
            "CDlgWarningQuestion", true, true, IDCANCEL, false },
        PromptRow { "QuestionOkOnly_Notice", messagedialog::WarningQuestion, MB_OK | MB_ICONEXCLAMATION, true,
            1, true, "CDlgWarningQuestion", true, false, IDOK, true },
        // A plain box in the question form hides the do-not-show box.
        PromptRow { "QuestionForm_AsPlainError", messagedialog::WarningQuestion, MB_OK | MB_ICONSTOP, false,
            1, false, "CDlgWarningQuestion", false, false, IDOK, false },
        PromptRow { "Notice_OkTicked", messagedialog::WarningNotice, MB_OK, true, 1, true,
            "CDlgWarningNotice", true, false, IDOK, true },
        PromptRow { "MessageDontShow_YesNo", messagedialog::MessageDontShow, MB_YESNO | MB_ICONQUESTION, true,
            1324, true, "CDlgMessageDontShow", true, true, IDNO, true },
        PromptRow { "MessageDontShow_Information", messagedialog::MessageDontShow, MB_OK | MB_ICONINFORMATION,
            true, 1, false, "CDlgMessageDontShow", true, false, IDOK, false }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DesktopPrompts, PlainBox_IsTheMessageBoxWithTheErrorCaption)
{
    QWidget owner;
    CDesktopPrompts prompts([&] { return &owner; });
    ModalRequest seen;
    ModalResponderScope scope([&](const ModalRequest &r) {
        seen = r;
        return IDOK;
    });
    // No dialogId is given, so the request is a message box rather than one of the program's
    // forms, and error() supplies the caption and style.
    prompts.error({ .text = QStringLiteral("Failed") });
    EXPECT_EQ(seen.kind, ModalRequest::Kind::MessageBox);
    EXPECT_EQ(seen.parent, &owner);
    EXPECT_EQ(seen.caption, QStringLiteral("Velunor Desktop Error!"));
    EXPECT_EQ(seen.style, MB_OK | MB_ICONSTOP);
}

TEST(DesktopPrompts, Replace_IsTheConfirmReplaceDialog)
{
    CDesktopPrompts prompts;
    const std::pair<int, pf::ReplaceAnswer> rows[] = {
        { IDOK, pf::ReplaceAnswer::Yes },
        { CDlgConfirmReplace::IDYESTOALL, pf::ReplaceAnswer::YesToAll },
        { IDNO, pf::ReplaceAnswer::No },
        { CDlgConfirmReplace::IDNOTOALL, pf::ReplaceAnswer::NoToAll },
        { IDCANCEL, pf::ReplaceAnswer::Cancel },
    };
    for (const auto &[button, answer] : rows) {
        QString shownText;
        // Built anew for every row, so the lambda works with that row's button and text.
        ModalResponderScope scope([&](const ModalRequest &r) {
            auto *dialog = qobject_cast<CDlgConfirmReplace *>(r.dialog);
            if (!dialog)
                return 0;
            EXPECT_EQ(controlId(dialog), 756);
            // The texts of all labels are joined, so the path is found whichever label holds it.
            for (QLabel *label : dialog->findChildren<QLabel *>())
                shownText += label->text();
            // The buttons carry their answer codes as control ids, so the code from the row also
            // finds the button.
            findControl<QPushButton>(dialog, button)->click();
            return dialog->result();
        });
        EXPECT_EQ(prompts.askReplace({ .path = QStringLiteral("/data/a.txt") }), answer) << button;
        EXPECT_TRUE(shownText.contains(QStringLiteral("/data/a.txt"))) << shownText.toStdString();
    }
}
