#pragma once
// The program's own message dialogs by their template ids, for the dialogId
// of a pf::UserPrompt: headless code names the dialog a message is shown in,
// the program's prompts (CDesktopPrompts) show it.

namespace messagedialog {
// CDlgWarningQuestion: Yes/No (or OK only) with "Don't show this dialog again".
constexpr int WarningQuestion = 335;
// CDlgWarningNotice: a notice with OK and the box.
constexpr int WarningNotice = 469;
// CDlgMessageDontShow: a message with an icon kind, OK or Yes/No, and the box.
constexpr int MessageDontShow = 27130;
} // namespace messagedialog
