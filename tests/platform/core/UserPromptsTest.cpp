/*
 * Checks the prompt shapes of IUserPrompts, such as error and askYesNo, and the RecordingPrompts
 * double that stands in for real boxes. A shape turns its prompt into a style and passes it on;
 * the double records it in asked and picks a reply from the rows set with answer, or a default
 * where none matches. Every test makes its own double, so rows and records do not carry over.
 */
#include "tests/support/GTestQt.h"
#include "tests/support/RecordingPrompts.h"

#include "platform/core/IUserPrompts.h"

using namespace pf::ui;

namespace {

// One call of a shape: the style the caller gives and the style that must reach the box.
struct ShapeRow
{
    const char *name;
    unsigned given;
    // A plain function pointer, so the lambdas in the rows can capture nothing.
    void (*ask)(pf::IUserPrompts &, pf::UserPrompt);
    unsigned shown;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of its raw
// bytes, so it must stay in the same namespace as ShapeRow.
void PrintTo(const ShapeRow &row, std::ostream *os)
{
    *os << row.name;
}

class UserPromptShapes : public ::testing::TestWithParam<ShapeRow>
{
};

} // namespace

// Each shape sets its buttons and, unless the caller names one, its icon;
// the caller's other bits (default button, top-most) stay.
TEST_P(UserPromptShapes, ButtonsAndIcon)
{
    const ShapeRow &row = GetParam();
    RecordingPrompts prompts;
    // The text id is passed along only to show that a shape leaves it unchanged.
    row.ask(prompts, { .text = QStringLiteral("text"), .textId = 52108, .style = row.given });
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked[0].kind, RecordingPrompts::Kind::Box);
    EXPECT_EQ(prompts.last().style, row.shown);
    EXPECT_EQ(prompts.last().textId, 52108);
}

// The last row shows why the button bits are replaced and not merged: MB_OK is 0 on Windows, so
// OR-ing it onto MB_OKCANCEL would leave both buttons, while MB_TOPMOST has to stay. The names
// become part of the test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Rows, UserPromptShapes,
    ::testing::Values(ShapeRow { "Error", 0, [](pf::IUserPrompts &p, pf::UserPrompt u) { p.error(u); },
                          MB_OK | MB_ICONSTOP },
        ShapeRow { "Warning", 0, [](pf::IUserPrompts &p, pf::UserPrompt u) { p.warning(u); },
            MB_OK | MB_ICONEXCLAMATION },
        ShapeRow { "Information", 0, [](pf::IUserPrompts &p, pf::UserPrompt u) { p.information(u); },
            MB_OK | MB_ICONINFORMATION },
        ShapeRow { "YesNo", 0, [](pf::IUserPrompts &p, pf::UserPrompt u) { p.askYesNo(u); },
            MB_YESNO | MB_ICONQUESTION },
        ShapeRow { "YesNoCancel", 0, [](pf::IUserPrompts &p, pf::UserPrompt u) { p.askYesNoCancel(u); },
            MB_YESNOCANCEL | MB_ICONQUESTION },
        // The Part's own icon and default button win over the shape's.
        ShapeRow { "YesNo_WarningIconDefaultNo", MB_ICONEXCLAMATION | MB_DEFBUTTON2,
            [](pf::IUserPrompts &p, pf::UserPrompt u) { p.askYesNo(u); },
            MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2 },
        // Buttons the caller left in the style are the shape's.
        ShapeRow { "Error_OverOkCancel", MB_OKCANCEL | MB_TOPMOST,
            [](pf::IUserPrompts &p, pf::UserPrompt u) { p.error(u); }, MB_OK | MB_ICONSTOP | MB_TOPMOST }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(UserPrompts, AskYesNo_TrueOnlyForYes)
{
    RecordingPrompts prompts;
    // IDCANCEL for a yes/no question stands for a closed box; askYesNo folds it into false, while
    // askYesNoCancel hands it back as it is.
    prompts.answer(1, IDYES).answer(2, IDNO).answer(3, IDCANCEL);
    EXPECT_TRUE(prompts.askYesNo({ .textId = 1 }));
    EXPECT_FALSE(prompts.askYesNo({ .textId = 2 }));
    EXPECT_FALSE(prompts.askYesNo({ .textId = 3 }));
    EXPECT_EQ(prompts.askYesNoCancel({ .textId = 3 }), IDCANCEL);
    // Id 3 was asked twice and got the same reply, so a row is not used up by a match, and textIds
    // keeps repeats in the order asked.
    EXPECT_EQ(prompts.textIds(), (QList<int> { 1, 2, 3, 3 }));
}

TEST(RecordingPrompts, UnmatchedPrompts_GetTheSafeAnswer)
{
    // With no rows set, a box that has only OK gets IDOK; the others get Cancel where the style
    // has it and No where it does not.
    RecordingPrompts prompts;
    EXPECT_EQ(prompts.messageBox({ .style = MB_OK }), IDOK);
    EXPECT_EQ(prompts.messageBox({ .style = MB_YESNO }), IDNO);
    EXPECT_EQ(prompts.messageBox({ .style = MB_YESNOCANCEL }), IDCANCEL);
    EXPECT_EQ(prompts.messageBox({ .style = MB_OKCANCEL }), IDCANCEL);
    EXPECT_EQ(prompts.askReplace({ .path = QStringLiteral("/tmp/a") }), pf::ReplaceAnswer::No);
    EXPECT_EQ(prompts.asked.size(), 5);
    EXPECT_EQ(prompts.asked.last().kind, RecordingPrompts::Kind::Replace);
    EXPECT_EQ(prompts.last().path, QStringLiteral("/tmp/a"));
}

TEST(RecordingPrompts, RowsMatchByIdOrTextPiece_FirstRowWins)
{
    RecordingPrompts prompts;
    prompts.answer(QStringLiteral("already exists"), IDYES).answer(7, IDCANCEL).answer(7, IDOK);
    EXPECT_EQ(
        prompts.messageBox({ .text = QStringLiteral("a.txt already exists"), .style = MB_YESNO }), IDYES);
    // Both rows for id 7 match, and the earlier one gives IDCANCEL; the later IDOK row is not
    // reached.
    EXPECT_EQ(prompts.messageBox({ .textId = 7, .style = MB_OKCANCEL }), IDCANCEL);
    // A row with an id never matches by text.
    EXPECT_EQ(prompts.messageBox({ .text = QStringLiteral("7"), .style = MB_OK }), IDOK);
}

TEST(RecordingPrompts, DontShow_BoxStateOnlyAfterAButton)
{
    RecordingPrompts prompts;
    // The third argument is the state of the check box as the user leaves it; row 3 names none.
    prompts.answer(1, IDYES, true).answer(2, IDCANCEL, true).answer(3, IDNO);
    bool dontShow = false;
    EXPECT_EQ(prompts.askDontShow({ .textId = 1, .style = MB_YESNO }, &dontShow), IDYES);
    EXPECT_TRUE(dontShow);
    // Escape: the box was not read back.
    EXPECT_EQ(prompts.askDontShow({ .textId = 2, .style = MB_YESNO }, &dontShow), IDCANCEL);
    // The variable already held true from the first call.
    EXPECT_TRUE(dontShow);
    EXPECT_EQ(prompts.askDontShow({ .textId = 3, .style = MB_YESNO }, &dontShow), IDNO);
    // A button writes the state back even when the box is unticked, so the earlier true is
    // replaced.
    EXPECT_FALSE(dontShow);
    EXPECT_EQ(prompts.asked[0].kind, RecordingPrompts::Kind::DontShow);
}

TEST(RecordingPrompts, ReplaceAnswers_InOrderThenTheLast)
{
    RecordingPrompts prompts;
    // Replies are taken in turn, and the last one repeats once the list runs out, so the third
    // question gets YesToAll again.
    prompts.answerReplace({ pf::ReplaceAnswer::No, pf::ReplaceAnswer::YesToAll });
    EXPECT_EQ(prompts.askReplace({}), pf::ReplaceAnswer::No);
    EXPECT_EQ(prompts.askReplace({}), pf::ReplaceAnswer::YesToAll);
    EXPECT_EQ(prompts.askReplace({}), pf::ReplaceAnswer::YesToAll);
}
